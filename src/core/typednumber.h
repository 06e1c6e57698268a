#pragma once
// A number a command takes from its user, typed by the field it is read through: as an id has a
// type of its own, a figure carries the field (its name, its range, whole or not) that its box
// reads it with, so a command cannot hold a figure no field declares. It reads as its value:
//   Typed<kMiscIncomeField> miscIncome = 0;
//   Values values() const { return {miscIncome.declared()}; }
// A field must be a namespace-scope `inline const NumberField`, one object for every file.
#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <optional>
#include <tuple>
#include <type_traits>

#include "core/declared.h"
#include "core/numberbox.h"

namespace vt {

template <const NumberField& F, class T = double>
    requires std::is_arithmetic_v<T> && (!std::same_as<T, bool>)
class Typed {
public:
    using value_type = T;
    constexpr Typed() = default;
    // Built from what the window read, as a command is.
    constexpr Typed(T v) : value_(v) {}  // NOLINT(google-explicit-constructor)
    constexpr operator T() const { return value_; }  // NOLINT(google-explicit-constructor)
    constexpr T value() const { return value_; }
    static const NumberField& field() { return F; }
    // The figure itself, for what alters it as a forged command would (the tests' walk).
    T& held() { return value_; }
    // The figure as run checks it against its range.
    DeclaredValue declared() const { return {&F, static_cast<double>(value_)}; }

private:
    T value_{};
};

// The figures of a row of boxes, each read through its own field of a table of them:
//   TypedTable<kMaxChanceFields, int32_t> maxima{};
template <const auto& Fields, class T = double>
    requires std::is_arithmetic_v<T> && (!std::same_as<T, bool>)
class TypedTable {
public:
    static constexpr std::size_t count = std::tuple_size_v<std::remove_cvref_t<decltype(Fields)>>;
    using Array = std::array<T, count>;
    static constexpr std::size_t size() { return count; }
    constexpr TypedTable() = default;
    constexpr TypedTable(const Array& v) : values_(v) {}  // NOLINT(google-explicit-constructor)
    constexpr TypedTable(std::initializer_list<T> v) {  // NOLINT(google-explicit-constructor)
        std::copy_n(v.begin(), std::min(v.size(), count), values_.begin());
    }
    constexpr operator const Array&() const { return values_; }  // NOLINT(google-explicit-constructor)
    constexpr const Array& values() const { return values_; }
    constexpr Array& values() { return values_; }
    constexpr T operator[](std::size_t i) const { return values_[i]; }
    constexpr T& operator[](std::size_t i) { return values_[i]; }
    Array& held() { return values_; }
    Values declared() const {
        Values out;
        for (std::size_t i = 0; i < count; ++i) out.push_back({&Fields[i], static_cast<double>(values_[i])});
        return out;
    }

private:
    Array values_{};
};

// A figure the box may leave without one (an empty box): declared as NaN then, which its range refuses.
template <const NumberField& F, class T>
DeclaredValue declared(const std::optional<Typed<F, T>>& v) {
    return v ? v->declared() : DeclaredValue{&F, std::numeric_limits<double>::quiet_NaN()};
}

}  // namespace vt
