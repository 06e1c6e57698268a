#include "core/db/variant.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "core/db/sqltext.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "core/text.h"

namespace vt {

namespace {

[[noreturn]] void typeMismatch() { throw VtError(err::TypeMismatch, kProgramSource, "Type mismatch"); }
[[noreturn]] void invalidNull() { throw VtError(err::InvalidUseOfNull, kProgramSource, "Invalid use of Null"); }
[[noreturn]] void overflow() { throw VtError(err::Overflow, kProgramSource, "Overflow"); }

std::string formatReal(double d) {
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) {
        return std::to_string(static_cast<long long>(d));
    }
    // Shortest text that reads back as the same single or double value.
    float f = static_cast<float>(d);
    return GeneralText(d, static_cast<double>(f) == d ? 7 : 15);
}

}  // namespace

double roundHalfEven(double v) { return std::nearbyint(v); }

bool Variant::isNumeric() const {
    switch (type_) {
        case Type::Integer: case Type::Real: case Type::Bool: case Type::Empty: return true;
        case Type::Text: { double d; return parseNumber(s_, d); }
        default: return false;
    }
}

double Variant::toDouble() const {
    switch (type_) {
        case Type::Empty: return 0;
        case Type::Null: invalidNull();
        case Type::Integer: case Type::Bool: return static_cast<double>(i_);
        case Type::Real: return d_;
        case Type::Text: case Type::Date: {
            if (iequals(Trim(s_), "true")) return 1;
            if (iequals(Trim(s_), "false")) return 0;
            double d;
            if (!parseNumber(s_, d)) typeMismatch();
            return d;
        }
    }
    typeMismatch();
}

int64_t Variant::toLongLong() const {
    if (type_ == Type::Integer || type_ == Type::Bool) return i_;
    double d = roundHalfEven(toDouble());
    if (!(d >= -9.2e18 && d <= 9.2e18)) overflow();
    return static_cast<int64_t>(d);
}

int32_t Variant::toLong() const {
    int64_t v = toLongLong();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) overflow();
    return static_cast<int32_t>(v);
}

int16_t Variant::toInteger() const {
    int64_t v = toLongLong();
    if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max()) overflow();
    return static_cast<int16_t>(v);
}

float Variant::toSingle() const { return static_cast<float>(toDouble()); }

bool Variant::toBool() const {
    switch (type_) {
        case Type::Empty: return false;
        case Type::Null: invalidNull();
        case Type::Integer: case Type::Bool: return i_ != 0;
        case Type::Real: return d_ != 0;
        case Type::Text: case Type::Date: {
            std::string t = Trim(s_);
            if (iequals(t, "true") || iequals(t, "yes") || iequals(t, "on")) return true;
            if (iequals(t, "false") || iequals(t, "no") || iequals(t, "off")) return false;
            double d;
            if (!parseNumber(t, d)) typeMismatch();
            return d != 0;
        }
    }
    typeMismatch();
}

std::string Variant::toText() const {
    switch (type_) {
        case Type::Empty: return {};
        case Type::Null: invalidNull();
        case Type::Integer: return std::to_string(i_);
        case Type::Real: return formatReal(d_);
        case Type::Bool: return i_ ? "True" : "False";
        case Type::Text: case Type::Date: return s_;
    }
    return {};
}

bool Variant::operator==(const Variant& o) const {
    if (type_ != o.type_) {
        bool an = type_ == Type::Integer || type_ == Type::Real || type_ == Type::Bool;
        bool bn = o.type_ == Type::Integer || o.type_ == Type::Real || o.type_ == Type::Bool;
        if (an && bn) return toDouble() == o.toDouble();
        return false;
    }
    switch (type_) {
        case Type::Empty: case Type::Null: return true;
        case Type::Integer: case Type::Bool: return i_ == o.i_;
        case Type::Real: return d_ == o.d_;
        default: return s_ == o.s_;
    }
}

}  // namespace vt
