#pragma once
// A field value as the database layer hands it out: empty, null, whole number, real, text,
// Yes/No or date. Conversions follow the rules the game code relies on (half-even rounding
// to whole numbers, "True"/"False" texts, Empty converting to 0 / "" / false).
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace vt {

class Variant {
public:
    enum class Type { Empty, Null, Integer, Real, Text, Bool, Date };

    Variant() = default;
    Variant(int v) : type_(Type::Integer), i_(v) {}
    Variant(long v) : type_(Type::Integer), i_(v) {}
    Variant(long long v) : type_(Type::Integer), i_(v) {}
    Variant(double v) : type_(Type::Real), d_(v) {}
    Variant(float v) : type_(Type::Real), d_(v) {}
    Variant(bool v) : type_(Type::Bool), i_(v ? 1 : 0) {}
    Variant(const char* s) : type_(Type::Text), s_(s) {}
    Variant(std::string s) : type_(Type::Text), s_(std::move(s)) {}
    Variant(std::string_view s) : type_(Type::Text), s_(s) {}
    // A command's typed number (core/typednumber.h) is stored as the figure it holds.
    template <class N>
        requires requires(const N& n) { n.declared().field; n.value(); }
    Variant(const N& n) : Variant(n.value()) {}

    static Variant null() { Variant v; v.type_ = Type::Null; return v; }
    static Variant date(std::string iso) { Variant v(std::move(iso)); v.type_ = Type::Date; return v; }

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isEmpty() const { return type_ == Type::Empty; }
    bool isNumeric() const;  // a number, a Yes/No, or a text that reads as a number

    // Strict conversions: a Null raises error 94, an unreadable text error 13,
    // a whole number outside 32 bits error 6.
    int32_t toLong() const;
    int64_t toLongLong() const;
    int16_t toInteger() const;
    double toDouble() const;
    float toSingle() const;
    bool toBool() const;
    std::string toText() const;

    // Lenient forms for columns that may be Null.
    int32_t toLongOr(int32_t dflt) const { return isNull() ? dflt : toLong(); }
    double toDoubleOr(double dflt) const { return isNull() ? dflt : toDouble(); }
    std::string toTextOr(const std::string& dflt) const { return isNull() ? dflt : toText(); }
    bool toBoolOr(bool dflt) const { return isNull() ? dflt : toBool(); }

    // Raw access for the database layer.
    int64_t rawInt() const { return i_; }
    double rawReal() const { return d_; }
    const std::string& rawText() const { return s_; }

    bool operator==(const Variant& o) const;
    bool operator!=(const Variant& o) const { return !(*this == o); }

private:
    Type type_ = Type::Empty;
    int64_t i_ = 0;
    double d_ = 0;
    std::string s_;
};

using Params = std::vector<Variant>;

// Whole number nearest to v, an exact half going to the even neighbour.
double roundHalfEven(double v);

}  // namespace vt
