/*
 * Holds one value of a dozen kinds in a std::variant and converts it on request. The index of the
 * stored alternative is the kind, and the conversions branch on it. Text goes through scanInt64
 * and scanFloat, which textToDouble and textToInt64 combine; fractional numbers become integers in
 * roundToInteger or currencyToInt64. A conversion that has no result throws EVariantError. Arrays
 * sit behind a shared pointer, so copying a value is cheap, and the writing operator[] separates
 * the copies.
 */
#include "Variant.h"

#include "Exceptions.h"
#include "FormatSettings.h"
#include "NumberText_p.h"
#include "SysUtils.h"

#include <cmath>
#include <limits>

namespace {

QString kindName(Variant::Kind kind)
{
    switch (kind) {
    case Variant::Kind::Empty: return QStringLiteral("Empty");
    case Variant::Kind::Null: return QStringLiteral("Null");
    case Variant::Kind::Smallint: return QStringLiteral("Smallint");
    case Variant::Kind::Integer: return QStringLiteral("Integer");
    case Variant::Kind::Int64: return QStringLiteral("Int64");
    case Variant::Kind::Double: return QStringLiteral("Double");
    case Variant::Kind::Currency: return QStringLiteral("Currency");
    case Variant::Kind::Date: return QStringLiteral("Date");
    case Variant::Kind::String: return QStringLiteral("String");
    case Variant::Kind::Boolean: return QStringLiteral("Boolean");
    case Variant::Kind::Bytes: return QStringLiteral("Array Byte");
    case Variant::Kind::Array: return QStringLiteral("Array Variant");
    }
    return QString();
}

// The target is the type the caller asked for, not a step on the way: toInt passes Integer down
// through textToInt64, so a failing text names Integer and not Int64.
[[noreturn]] void raiseConversion(const Variant &value, const QString &target)
{
    QString message = QStringLiteral("Could not convert variant of type (%1) into type (%2)").arg(kindName(value.kind()), target);
    // Only a String may be asked for its text here. toString itself calls this function for Bytes
    // and arrays, so calling it back for those kinds would recurse without end.
    if (value.kind() == Variant::Kind::String)
        message += QStringLiteral(": '%1' is not a number").arg(value.toString());
    throw EVariantError(message);
}

[[noreturn]] void raiseOverflow(const Variant &value, const QString &target)
{
    // The three-argument arg() fills its markers in one pass, so a text value that contains %1 is
    // shown as it is.
    throw EVariantError(QStringLiteral("Overflow while converting variant of type (%1) into type (%2): %3 is out of range")
                            .arg(kindName(value.kind()), target, debugText(value)));
}

// Doubles become integers by rounding half to even, as the runtime's variant conversion does.
template<typename Integer>
Integer roundToInteger(double value, const Variant &source, const QString &target)
{
    // nearbyint follows the current rounding mode, by default half to even: 2.5 gives 2 and 3.5
    // gives 4. Rounding comes before the range test, so for int32_t 2147483647.5 becomes
    // 2147483648 and raises, while 2147483647.4 still fits.
    const double rounded = std::nearbyint(value);
    // The bounds are powers of two, so both comparisons are exact in double.
    constexpr double lower = -double(uint64_t(1) << (std::numeric_limits<Integer>::digits));
    // Infinity and NaN are refused here too. The upper test is >= because -lower is one above the
    // largest Integer, and casting a double outside the range is undefined behaviour.
    if (!std::isfinite(rounded) || rounded < lower || rounded >= -lower)
        raiseOverflow(source, target);
    return static_cast<Integer>(rounded);
}

// Currency holds value * 10000; whole units come out rounded half to even.
int64_t currencyToInt64(int64_t scaled)
{
    // Division truncates toward zero and the remainder takes the sign of the amount, hence the
    // mirrored branches. 25000 has whole 2 and rest 5000 and stays 2; 35000 gives 4; -35000 has
    // whole -3 and rest -5000 and gives -4.
    int64_t whole = scaled / 10000;
    const int64_t rest = scaled % 10000;
    if (rest > 5000 || (rest == 5000 && whole % 2 != 0))
        ++whole;
    else if (rest < -5000 || (rest == -5000 && whole % 2 != 0))
        --whole;
    return whole;
}

// Text to a number: an integer reading first (leading blanks allowed, trailing ones not), then a
// float reading under the global settings (blanks on both sides allowed), as the runtime tries.
bool textToDouble(const QString &text, double &result)
{
    int64_t integer = 0;
    if (scanInt64(text, integer)) {
        result = double(integer);
        return true;
    }
    return scanFloat(text, FormatSettings::global().decimalSeparator, result);
}

int64_t textToInt64(const Variant &source, const QString &text, const QString &target)
{
    // The exact integer reading comes first because doubles hold every whole number only up to
    // 2^53: 9007199254740993 would come back as 9007199254740992 from the float path.
    int64_t integer = 0;
    if (scanInt64(text, integer))
        return integer;
    double number = 0;
    if (!scanFloat(text, FormatSettings::global().decimalSeparator, number))
        raiseConversion(source, target);
    return roundToInteger<int64_t>(number, source, target);
}

} // namespace

// Each constructor stores the alternative of its own type, which fixes the kind: an int16_t stays
// Smallint and is not widened to Integer.
Variant::Variant(int16_t value) : m_value(value) {}
Variant::Variant(int32_t value) : m_value(value) {}
Variant::Variant(int64_t value) : m_value(value) {}
Variant::Variant(double value) : m_value(value) {}
Variant::Variant(bool value) : m_value(value) {}
Variant::Variant(const QString &value) : m_value(value) {}
// A null pointer is empty text, as a null automation string is.
Variant::Variant(const char16_t *value) : m_value(value ? QString::fromUtf16(value) : QString()) {}
// Without this overload a narrow string literal would become a Boolean, since the built-in
// conversion from pointer to bool beats one through QString.
Variant::Variant(const char *value) : m_value(value ? QString::fromUtf8(value) : QString()) {}
Variant::Variant(const QByteArray &bytes) : m_value(bytes) {}
Variant::Variant(const VariantList &elements)
    : m_value(std::make_shared<ArrayValue>(ArrayValue{0, elements}))
{
}

// A default-constructed variant is Empty, so Null needs a tag of its own; operator== treats the
// two as unequal.
Variant Variant::null()
{
    Variant value;
    value.m_value = NullTag{};
    return value;
}

// The wrapper keeps a date apart from Kind::Double, although both hold a double.
Variant Variant::fromDate(TDateTime value)
{
    Variant result;
    result.m_value = DateValue{value};
    return result;
}

Variant Variant::fromCurrency(double value)
{
    // 12.34567 is stored as 123457 and reads back as 12.3457.
    const double scaled = std::nearbyint(value * 10000.0);
    constexpr double limit = 9223372036854775808.0; // 2^63
    // 2^63 itself is excluded because it is one more than int64_t can hold, while -2^63 fits. The
    // test must precede the cast, which is undefined for NaN, infinity and values out of range.
    if (!std::isfinite(scaled) || scaled < -limit || scaled >= limit)
        throw EVariantError(QStringLiteral("Overflow while converting %1 into type (Currency)").arg(value, 0, 'g', 17));
    Variant result;
    result.m_value = CurrencyValue{static_cast<int64_t>(scaled)};
    return result;
}

Variant Variant::array(int lowBound, int highBound)
{
    // A high bound one below the low bound gives an array without elements, so 1..0 passes and
    // 1..-1 raises. The 64-bit arithmetic keeps the subtraction from overflowing at the lowest
    // int.
    if (int64_t(highBound) < int64_t(lowBound) - 1)
        throw EVariantError(QStringLiteral("Invalid variant array bounds %1..%2").arg(lowBound).arg(highBound));
    Variant result;
    auto array = std::make_shared<ArrayValue>();
    array->lowBound = lowBound;
    // Bounds 1..3 give 3 - 1 + 1 = 3 elements, and resize default-constructs each one, which makes
    // it Empty.
    array->elements.resize(qsizetype(int64_t(highBound) - lowBound + 1));
    result.m_value = std::move(array);
    return result;
}

// The cast works only while Kind lists its values in the order of Storage's alternatives: QString
// is alternative 8 and Kind::String is 8. Insert or move a kind in both places together.
Variant::Kind Variant::kind() const
{
    return static_cast<Kind>(m_value.index());
}

// Texts report varOleStr: the values travel as automation strings.
TVarType Variant::type() const
{
    switch (kind()) {
    case Kind::Empty: return varEmpty;
    case Kind::Null: return varNull;
    case Kind::Smallint: return varSmallint;
    case Kind::Integer: return varInteger;
    case Kind::Int64: return varInt64;
    case Kind::Double: return varDouble;
    case Kind::Currency: return varCurrency;
    case Kind::Date: return varDate;
    case Kind::String: return varOleStr;
    case Kind::Boolean: return varBoolean;
    // The codes combine to 0x2011 for bytes and 0x200C for an array of variants.
    case Kind::Bytes: return varArray | varByte;
    case Kind::Array: return varArray | varVariant;
    }
    return varEmpty;
}

// Date and Boolean also convert to numbers but do not count here; operator== uses the wider
// isNumberLike.
bool Variant::isNumeric() const
{
    switch (kind()) {
    case Kind::Smallint:
    case Kind::Integer:
    case Kind::Int64:
    case Kind::Double:
    case Kind::Currency:
        return true;
    default:
        return false;
    }
}

// Empty reads as 0, but Null, Bytes and arrays raise. True gives -1, as automation Booleans do.
int32_t Variant::toInt() const
{
    const QString target = QStringLiteral("Integer");
    switch (kind()) {
    case Kind::Empty: return 0;
    case Kind::Smallint: return std::get<int16_t>(m_value);
    case Kind::Integer: return std::get<int32_t>(m_value);
    case Kind::Boolean: return std::get<bool>(m_value) ? -1 : 0;
    case Kind::String: {
        // The text is read in 64 bits first, so 3000000000 raises as an overflow and not as a text
        // that is no number.
        const int64_t wide = textToInt64(*this, std::get<QString>(m_value), target);
        if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max())
            raiseOverflow(*this, target);
        return static_cast<int32_t>(wide);
    }
    case Kind::Int64:
    case Kind::Currency: {
        const int64_t wide = toInt64();
        if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max())
            raiseOverflow(*this, target);
        return static_cast<int32_t>(wide);
    }
    case Kind::Double: return roundToInteger<int32_t>(std::get<double>(m_value), *this, target);
    case Kind::Date: return roundToInteger<int32_t>(std::get<DateValue>(m_value).value, *this, target);
    default: raiseConversion(*this, target);
    }
}

// Text, rounding and range follow toInt, so 2147483648 raises although 40000 is narrowed without
// an error.
int16_t Variant::toSmallint() const
{
    return static_cast<int16_t>(toInt());
}

int64_t Variant::toInt64() const
{
    const QString target = QStringLiteral("Int64");
    switch (kind()) {
    case Kind::Empty: return 0;
    case Kind::Smallint: return std::get<int16_t>(m_value);
    case Kind::Integer: return std::get<int32_t>(m_value);
    case Kind::Int64: return std::get<int64_t>(m_value);
    case Kind::Boolean: return std::get<bool>(m_value) ? -1 : 0;
    // Works on the scaled integer alone, so a large amount loses no digits in a double.
    case Kind::Currency: return currencyToInt64(std::get<CurrencyValue>(m_value).scaled);
    case Kind::Double: return roundToInteger<int64_t>(std::get<double>(m_value), *this, target);
    case Kind::Date: return roundToInteger<int64_t>(std::get<DateValue>(m_value).value, *this, target);
    case Kind::String: return textToInt64(*this, std::get<QString>(m_value), target);
    default: raiseConversion(*this, target);
    }
}

double Variant::toDouble() const
{
    switch (kind()) {
    case Kind::Empty: return 0.0;
    case Kind::Smallint: return std::get<int16_t>(m_value);
    case Kind::Integer: return std::get<int32_t>(m_value);
    // Beyond 2^53 the result may be the nearest double and not the exact integer.
    case Kind::Int64: return double(std::get<int64_t>(m_value));
    case Kind::Double: return std::get<double>(m_value);
    case Kind::Currency: return double(std::get<CurrencyValue>(m_value).scaled) / 10000.0;
    case Kind::Date: return std::get<DateValue>(m_value).value;
    case Kind::Boolean: return std::get<bool>(m_value) ? -1.0 : 0.0;
    case Kind::String: {
        double number = 0;
        if (!textToDouble(std::get<QString>(m_value), number))
            raiseConversion(*this, QStringLiteral("Double"));
        return number;
    }
    default: raiseConversion(*this, QStringLiteral("Double"));
    }
}

// A text converts as a date (and time) by the global settings, or failing that as a number.
TDateTime Variant::toDate() const
{
    if (kind() == Kind::String) {
        const QString &text = std::get<QString>(m_value);
        TDateTime result = 0;
        // The order decides for a text that fits both readings: it is taken as a date. A text that
        // reads only as a number becomes the date value unchanged.
        if (TryStrToDateTime(text, result) || textToDouble(text, result))
            return result;
        throw EVariantError(QStringLiteral("Could not convert variant of type (String) into type (Date): '%1' is not a date").arg(text));
    }
    switch (kind()) {
    case Kind::Empty:
    case Kind::Smallint:
    case Kind::Integer:
    case Kind::Int64:
    case Kind::Double:
    case Kind::Currency:
    case Kind::Date:
    case Kind::Boolean:
        return toDouble();
    default:
        raiseConversion(*this, QStringLiteral("Date"));
    }
}

// Null reads as empty text, as the runtime's VarToStr gives it; Empty too.
QString Variant::toString() const
{
    switch (kind()) {
    case Kind::Empty:
    case Kind::Null:
        return QString();
    case Kind::Smallint: return QString::number(std::get<int16_t>(m_value));
    case Kind::Integer: return QString::number(std::get<int32_t>(m_value));
    case Kind::Int64: return QString::number(std::get<int64_t>(m_value));
    case Kind::Double: return FloatToStr(std::get<double>(m_value));
    case Kind::Currency: return FloatToStr(toDouble());
    case Kind::Date: return DateTimeToStr(std::get<DateValue>(m_value).value);
    case Kind::String: return std::get<QString>(m_value);
    case Kind::Boolean: return std::get<bool>(m_value) ? QStringLiteral("True") : QStringLiteral("False");
    default: raiseConversion(*this, QStringLiteral("String"));
    }
}

// The words come before the number reading and match in any letter case. Other texts are true when
// they read as a number other than zero: "2" gives true, "0" gives false. Null, Bytes and arrays
// raise.
bool Variant::toBool() const
{
    if (kind() == Kind::Boolean)
        return std::get<bool>(m_value);
    if (kind() == Kind::String) {
        const QString &text = std::get<QString>(m_value);
        if (text.compare(u"True", Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(u"False", Qt::CaseInsensitive) == 0)
            return false;
        double number = 0;
        if (!textToDouble(text, number))
            throw EVariantError(QStringLiteral("Could not convert variant of type (String) into type (Boolean): '%1' is not a Boolean").arg(text));
        return number != 0.0;
    }
    if (kind() == Kind::Empty)
        return false;
    if (isNumeric() || kind() == Kind::Date)
        return toDouble() != 0.0;
    raiseConversion(*this, QStringLiteral("Boolean"));
}

// Text becomes its UTF-8 bytes, the encoding the const char constructor reads. Empty gives no
// bytes, while Null, numbers, dates, Booleans and arrays of variants raise.
QByteArray Variant::toBytes() const
{
    switch (kind()) {
    case Kind::Empty: return QByteArray();
    case Kind::Bytes: return std::get<QByteArray>(m_value);
    case Kind::String: return std::get<QString>(m_value).toUtf8();
    default: raiseConversion(*this, QStringLiteral("Array Byte"));
    }
}

namespace {

[[noreturn]] void raiseNotArray()
{
    throw EVariantError(QStringLiteral("Variant is not an array"));
}

[[noreturn]] void raiseIndexOutOfBounds(int index, int low, int high)
{
    throw EVariantError(QStringLiteral("Variant or safe array index out of bounds (%1 not in %2..%3)").arg(index).arg(low).arg(high));
}

} // namespace

int Variant::lowBound() const
{
    if (!isArray())
        raiseNotArray();
    return std::get<std::shared_ptr<ArrayValue>>(m_value)->lowBound;
}

int Variant::highBound() const
{
    if (!isArray())
        raiseNotArray();
    const auto &array = std::get<std::shared_ptr<ArrayValue>>(m_value);
    // Bounds 1..3 give 1 + 3 - 1 = 3. An array without elements gives one less than its low bound,
    // so a loop from lowBound() to highBound() runs zero times.
    return int(int64_t(array->lowBound) + array->elements.size() - 1);
}

const Variant &Variant::operator[](int index) const
{
    if (!isArray())
        raiseNotArray();
    const auto &array = std::get<std::shared_ptr<ArrayValue>>(m_value);
    // With bounds 1..3, index 3 is offset 2 and index 0 is offset -1, which raises. In 64 bits the
    // subtraction cannot overflow.
    const int64_t offset = int64_t(index) - array->lowBound;
    if (offset < 0 || offset >= array->elements.size())
        raiseIndexOutOfBounds(index, lowBound(), highBound());
    return array->elements[qsizetype(offset)];
}

// Copies share their array until one of them is written through this operator.
Variant &Variant::operator[](int index)
{
    if (!isArray())
        raiseNotArray();
    // This is a reference to the stored pointer, so replacing it below moves this variant to a new
    // array while the other copies keep the old one.
    auto &array = std::get<std::shared_ptr<ArrayValue>>(m_value);
    const int64_t offset = int64_t(index) - array->lowBound;
    if (offset < 0 || offset >= array->elements.size())
        raiseIndexOutOfBounds(index, lowBound(), highBound());
    // Runs after the bounds test, so a failed access copies nothing. The copy is one level deep:
    // nested arrays stay shared until they are written through their own operator[].
    if (array.use_count() > 1)
        array = std::make_shared<ArrayValue>(*array);
    return array->elements[qsizetype(offset)];
}

// Positions here count from 0 whatever the bounds are: position 0 is the element at lowBound().
const VariantList &Variant::elements() const
{
    if (!isArray())
        raiseNotArray();
    return std::get<std::shared_ptr<ArrayValue>>(m_value)->elements;
}

namespace {

bool isNumberLike(Variant::Kind kind)
{
    switch (kind) {
    case Variant::Kind::Smallint:
    case Variant::Kind::Integer:
    case Variant::Kind::Int64:
    case Variant::Kind::Double:
    case Variant::Kind::Currency:
    case Variant::Kind::Date:
    case Variant::Kind::Boolean:
        return true;
    default:
        return false;
    }
}

// These are the kinds toInt64 converts exactly, Boolean as -1 or 0. Currency is left out because
// it may carry a fraction.
bool isIntegral(Variant::Kind kind)
{
    return kind == Variant::Kind::Smallint || kind == Variant::Kind::Integer || kind == Variant::Kind::Int64
        || kind == Variant::Kind::Boolean;
}

} // namespace

// The order of the tests matters: each one removes kinds the later ones cannot take, until exactly
// one text and one number-like value remain.
bool Variant::operator==(const Variant &other) const
{
    const Kind left = kind();
    const Kind right = other.kind();
    if (left == Kind::Empty || right == Kind::Empty || left == Kind::Null || right == Kind::Null)
        return left == right;
    if (left == Kind::String && right == Kind::String)
        return std::get<QString>(m_value) == std::get<QString>(other.m_value);
    if (left == Kind::Bytes || right == Kind::Bytes)
        return left == right && std::get<QByteArray>(m_value) == std::get<QByteArray>(other.m_value);
    // Bounds count, so equal elements under 0..2 and 1..3 are unequal. The elements are compared
    // by this same operator, which makes nested arrays recurse.
    if (left == Kind::Array || right == Kind::Array)
        return left == right && lowBound() == other.lowBound() && elements() == other.elements();
    if (left == Kind::Currency && right == Kind::Currency)
        return std::get<CurrencyValue>(m_value).scaled == std::get<CurrencyValue>(other.m_value).scaled;
    // Compared as 64-bit integers because as doubles 9007199254740993 and 9007199254740992 would
    // be equal. True counts as -1, so it equals Integer -1 and not 1.
    if (isIntegral(left) && isIntegral(right))
        return toInt64() == other.toInt64();
    if (isNumberLike(left) && isNumberLike(right))
        return toDouble() == other.toDouble();
    // A text against a number: equal when the text reads as that number.
    const QString &text = std::get<QString>(left == Kind::String ? m_value : other.m_value);
    const Variant &number = left == Kind::String ? other : *this;
    double value = 0;
    // A text that is no number gives unequal instead of raising. The text "-1" equals True, which
    // reads as -1.
    return textToDouble(text, value) && value == number.toDouble();
}

// Takes every kind, Null and arrays included, where toString would raise for arrays and Bytes.
QString debugText(const Variant &value)
{
    switch (value.kind()) {
    case Variant::Kind::Empty:
    case Variant::Kind::Null:
        return kindName(value.kind());
    case Variant::Kind::String:
        return QStringLiteral("String '%1'").arg(value.toString());
    case Variant::Kind::Double:
    case Variant::Kind::Date:
        // 17 significant digits tell any two different doubles apart; a date shows its raw number,
        // independent of the format settings.
        return QStringLiteral("%1 %2").arg(kindName(value.kind())).arg(value.toDouble(), 0, 'g', 17);
    case Variant::Kind::Bytes:
        return QStringLiteral("Bytes %1").arg(QString::fromLatin1(value.toBytes().toHex()));
    case Variant::Kind::Array: {
        QStringList items;
        for (const Variant &element : value.elements())
            items.append(debugText(element));
        // The joined elements are filled in last, so a percent marker inside an element's text is
        // not taken for one of this pattern.
        return QStringLiteral("Array [%1..%2] (%3)").arg(value.lowBound()).arg(value.highBound()).arg(items.join(QStringLiteral(", ")));
    }
    default:
        return QStringLiteral("%1 %2").arg(kindName(value.kind()), value.toString());
    }
}
