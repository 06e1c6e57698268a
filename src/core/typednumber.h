#pragma once
// A number a command takes from its user, typed by the field it is read through: as an id has a
// type of its own, a figure carries the field (its name, its range, whole or not) that its box
// reads it with, and who may type it, so a command cannot hold a figure no field declares. It
// reads as its value. A command names its typed members once, and run checks what that list says:
//   Typed<kMiscIncomeField> miscIncome = 0;
//   Typed<kCostField, double, TypedBy::Referee> cost = 0;   // a player's is worked out, not typed
//   auto typedNumbers() const { return typedMembers(miscIncome, when(buildsCraft(), number), cost); }
// A field must be a namespace-scope `inline constexpr NumberField`, one object for every file, so
// the member's type is held to it when it compiles (a whole field an integer, a fraction's floating).
#include <algorithm>
#include <array>
#include <concepts>
#include <cstdint>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <optional>
#include <tuple>
#include <type_traits>

#include "core/declared.h"
#include "core/numberbox.h"

namespace vt {

// Who types a figure: whoever may run the command, or the referee alone (a player's command
// carries a figure its window worked out, which check() holds to the rows; run reads it only
// under the referee's access).
enum class TypedBy : std::uint8_t { Anyone, Referee };

template <const NumberField& F, class T = double, TypedBy By = TypedBy::Anyone>
    requires std::is_arithmetic_v<T> && (!std::same_as<T, bool>)
class Typed {
    // The member holds what the box can give: a whole field's figure an integer, a fraction's a
    // floating type (an integer would cut what the user typed before the runner saw it).
    static_assert(!F.whole || std::is_integral_v<T>, "a whole field's figure is held by an integer type");
    static_assert(F.whole || std::is_floating_point_v<T>, "a field that allows fractions is held by a floating type");

public:
    using value_type = T;
    static constexpr TypedBy typedBy = By;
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
    static constexpr bool agrees() {
        for (const NumberField& f : Fields)
            if (f.whole != std::is_integral_v<T>) return false;
        return true;
    }
    static_assert(agrees(), "a table's figures are held by an integer type where its fields are whole, a floating one where they allow fractions");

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
template <const NumberField& F, class T, TypedBy By>
DeclaredValue declared(const std::optional<Typed<F, T, By>>& v) {
    return v ? v->declared() : DeclaredValue{&F, std::numeric_limits<double>::quiet_NaN()};
}

// ---- a command's list of its typed members --------------------------------------------------

// A figure whose field another member chooses (which of a window's choices it sets): a table says
// the field each kind names, the last one any other kind's,
//   inline constexpr auto kYardChoiceFields = fieldChoices(FieldChoice{YardChoice::Sort, &kYardSortField}, ...);
//   auto typedNumbers() const { return typedMembers(chosenBy<kYardChoiceFields>(which, value)); }
// and the member holds what each of its fields can give: an integer where all are whole, a floating
// type where one allows fractions (the runner refuses a fraction where the kind's field is whole).
template <class K>
struct FieldChoice {
    K kind;
    const NumberField* field;
};
template <class K, std::size_t N>
struct FieldChoices {
    using Kind = K;
    std::array<FieldChoice<K>, N> choices;
    constexpr const NumberField& of(K kind) const {
        for (const FieldChoice<K>& c : choices)
            if (c.kind == kind) return *c.field;
        return *choices.back().field;
    }
    constexpr bool anyFraction() const {
        for (const FieldChoice<K>& c : choices)
            if (!c.field->whole) return true;
        return false;
    }
};
template <class K, class... More>
constexpr FieldChoices<K, 1 + sizeof...(More)> fieldChoices(FieldChoice<K> first, More... more) {
    return {{first, FieldChoice<K>(more)...}};
}

template <const auto& Choices, class T>
    requires std::is_arithmetic_v<T> && (!std::same_as<T, bool>)
struct ChosenNumber {
    static_assert(Choices.anyFraction() || std::is_integral_v<T>, "a figure whose fields are all whole is held by an integer type");
    static_assert(!Choices.anyFraction() || std::is_floating_point_v<T>, "a figure one of whose fields allows fractions is held by a floating type");
    static constexpr TypedBy typedBy = TypedBy::Anyone;
    typename std::remove_cvref_t<decltype(Choices)>::Kind kind;
    const T* value = nullptr;
    const NumberField& field() const { return Choices.of(kind); }
    DeclaredValue declared() const { return {&field(), static_cast<double>(*value)}; }
};
template <const auto& Choices, class T>
ChosenNumber<Choices, T> chosenBy(typename std::remove_cvref_t<decltype(Choices)>::Kind kind, const T& value) {
    return {kind, &value};
}
template <class M>
struct IsChosenNumber : std::false_type {};
template <const auto& Choices, class T>
struct IsChosenNumber<ChosenNumber<Choices, T>> : std::true_type {};

// Each figure of a list the window filled (a figure by ship, by star): every element a typed
// number or a part that lists its own; a map's by its values.
//   auto typedNumbers() const { return typedMembers(turn, each(shots)); }
template <class C>
struct EachTyped {
    const C* items = nullptr;
    template <class F>
    void forEach(F&& f) const {
        for (const auto& e : *items) {
            if constexpr (requires { e.second; }) f(e.second);
            else f(e);
        }
    }
};
template <class C>
EachTyped<C> each(const C& items) {
    return {&items};
}
template <class M>
struct IsEachTyped : std::false_type {};
template <class C>
struct IsEachTyped<EachTyped<C>> : std::true_type {};
// What a list holds as it was made: it names the members it reads.
template <class M>
concept HeldByValue = IsChosenNumber<M>::value || IsEachTyped<M>::value;

// A member of the list, and whether it applies now (a figure the command asks only for some kinds,
// or once its place is chosen). A chosen figure and each() are held as they were made (each names
// the members it reads).
template <class M>
struct TypedMember {
    bool applies = true;
    const M* member = nullptr;
    const M& item() const { return *member; }
    // The member the list names.
    const void* address() const { return member; }
};
template <HeldByValue M>
struct TypedMember<M> {
    bool applies = true;
    M made;
    const M& item() const { return made; }
    const void* address() const {
        if constexpr (IsChosenNumber<M>::value) return made.value;
        else return made.items;
    }
};
template <class M>
TypedMember<M> when(bool applies, const M& member) {
    if constexpr (HeldByValue<M>) return {applies, member};
    else return {applies, &member};
}

template <class M>
TypedMember<M> asTypedMember(const M& m) {
    return when(true, m);
}
template <class M>
TypedMember<M> asTypedMember(const TypedMember<M>& m) {
    return m;
}
template <class M>
struct TypedMemberOf {
    using type = M;
};
template <class M>
struct TypedMemberOf<TypedMember<M>> {
    using type = M;
};

// What a list names: a Typed number, an optional one (an empty box), a table of them, a chosen
// figure, each of a list of them, or a part of the command that lists its own (a place read from
// three boxes).
template <class M>
struct IsTypedNumber : std::false_type {};
template <const NumberField& F, class T, TypedBy By>
struct IsTypedNumber<Typed<F, T, By>> : std::true_type {};
template <const NumberField& F, class T, TypedBy By>
struct IsTypedNumber<std::optional<Typed<F, T, By>>> : std::true_type {};
template <const auto& Fields, class T>
struct IsTypedNumber<TypedTable<Fields, T>> : std::true_type {};

template <class M>
concept ListsTypedNumbers = requires(const M& m) { m.typedNumbers(); };
template <class M>
concept TypedListable = IsTypedNumber<M>::value || HeldByValue<M> || ListsTypedNumbers<M>;

// The list: each member by reference, or wrapped by when().
template <class... M>
    requires(TypedListable<typename TypedMemberOf<M>::type> && ...)
auto typedMembers(const M&... m) {
    return std::tuple<TypedMember<typename TypedMemberOf<M>::type>...>{asTypedMember(m)...};
}

template <class M>
void appendDeclared(Values& out, const M& m, bool referee);
template <class List>
void appendTypedList(Values& out, const List& list, bool referee) {
    std::apply([&](const auto&... item) { ((item.applies ? appendDeclared(out, item.item(), referee) : void()), ...); }, list);
}
template <class M>
void appendDeclared(Values& out, const M& m, bool referee) {
    if constexpr (ListsTypedNumbers<M>) {
        appendTypedList(out, m.typedNumbers(), referee);
    } else if constexpr (IsEachTyped<M>::value) {
        m.forEach([&](const auto& e) { appendDeclared(out, e, referee); });
    } else if constexpr (requires { m.declared().begin(); }) {
        const Values v = m.declared();
        out.insert(out.end(), v.begin(), v.end());
    } else if constexpr (requires { m->declared(); }) {
        using T = typename M::value_type;
        if (T::typedBy == TypedBy::Anyone || referee) out.push_back(declared(m));
    } else {
        if (M::typedBy == TypedBy::Anyone || referee) out.push_back(m.declared());
    }
}

// The figures a list declares for an access: the referee's own only under his.
template <class List>
Values typedValues(const List& list, bool referee) {
    Values out;
    appendTypedList(out, list, referee);
    return out;
}

}  // namespace vt
