#pragma once

#include "DateTime.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstdint>
#include <memory>
#include <variant>

// Type codes of the original runtime's variants. A value's type() is one of these; arrays carry
// varArray ORed with the element type (varVariant for arrays of variants, varByte for bytes).
using TVarType = uint16_t;
inline constexpr TVarType varEmpty = 0x0000;
inline constexpr TVarType varNull = 0x0001;
inline constexpr TVarType varSmallint = 0x0002;
inline constexpr TVarType varInteger = 0x0003;
inline constexpr TVarType varSingle = 0x0004;
inline constexpr TVarType varDouble = 0x0005;
inline constexpr TVarType varCurrency = 0x0006;
inline constexpr TVarType varDate = 0x0007;
inline constexpr TVarType varOleStr = 0x0008;
inline constexpr TVarType varBoolean = 0x000B;
inline constexpr TVarType varVariant = 0x000C;
inline constexpr TVarType varDecimal = 0x000E;
inline constexpr TVarType varShortInt = 0x0010;
inline constexpr TVarType varByte = 0x0011;
inline constexpr TVarType varWord = 0x0012;
inline constexpr TVarType varLongWord = 0x0013;
inline constexpr TVarType varInt64 = 0x0014;
inline constexpr TVarType varUInt64 = 0x0015;
inline constexpr TVarType varStrArg = 0x0048;
inline constexpr TVarType varUStrArg = 0x0049;
inline constexpr TVarType varString = 0x0100;
inline constexpr TVarType varUString = 0x0102;
inline constexpr TVarType varTypeMask = 0x0FFF;
inline constexpr TVarType varArray = 0x2000;
inline constexpr TVarType varByRef = 0x4000;

class Variant;
using VariantList = QVector<Variant>;

// A value of one of the runtime's kinds: Empty, Null, Smallint, Integer, Int64, Double, Currency,
// Date, String, Boolean, Bytes, or a one-dimensional array of variants with bounds.
// Conversions follow the original runtime; a failed one raises EVariantError.
class Variant
{
public:
    enum class Kind { Empty, Null, Smallint, Integer, Int64, Double, Currency, Date, String, Boolean, Bytes, Array };

    Variant() = default; // Empty
    Variant(int16_t value);
    Variant(int32_t value);
    Variant(int64_t value);
    Variant(double value);
    Variant(bool value);
    Variant(const QString &value);
    Variant(const char16_t *value);
    Variant(const char *value); // UTF-8
    Variant(const QByteArray &bytes);
    Variant(const VariantList &elements); // array with low bound 0

    static Variant null();
    static Variant fromDate(TDateTime value);
    // Currency is a fixed-point number with four decimals; the argument is rounded to them.
    static Variant fromCurrency(double value);
    // An array of the given bounds, every element Empty.
    static Variant array(int lowBound, int highBound);

    Kind kind() const;
    TVarType type() const;
    bool isEmpty() const { return kind() == Kind::Empty; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isEmptyOrNull() const { return isEmpty() || isNull(); }
    bool isArray() const { return kind() == Kind::Array; }
    bool isNumeric() const; // Smallint, Integer, Int64, Double, Currency

    int32_t toInt() const;
    // toInt() narrowed to its low 16 bits as a signed number: 70000 gives 4464, 40000 gives -25536.
    int16_t toSmallint() const;
    int64_t toInt64() const;
    double toDouble() const;
    TDateTime toDate() const;
    QString toString() const;
    bool toBool() const;
    QByteArray toBytes() const;

    // Array access; an index outside the bounds raises EVariantError ("Variant or safe array index out of bounds").
    int lowBound() const;
    int highBound() const;
    const Variant &operator[](int index) const;
    Variant &operator[](int index);
    const VariantList &elements() const;

    // Equality as variants: Empty equals Empty, Null equals Null, numbers (dates and currency
    // included) compare by value, texts exactly; a text against a number compares as numbers when
    // the text converts, otherwise unequal.
    bool operator==(const Variant &other) const;
    bool operator!=(const Variant &other) const { return !(*this == other); }

private:
    struct NullTag { bool operator==(const NullTag &) const = default; };
    struct DateValue { double value; };
    struct CurrencyValue { int64_t scaled; }; // value * 10000
    struct ArrayValue { int lowBound = 0; VariantList elements; };
    using Storage = std::variant<std::monostate, NullTag, int16_t, int32_t, int64_t, double, CurrencyValue,
                                 DateValue, QString, bool, QByteArray, std::shared_ptr<ArrayValue>>;
    Storage m_value;
};

// Text for diagnostics and test output: the kind and the value.
QString debugText(const Variant &value);
