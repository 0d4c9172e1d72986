/*
 * Turns text into integers and doubles, and doubles into rounded decimal digits for display. The
 * integer scanners share one template, which first collects sign, base and magnitude in unsigned
 * form and then applies the range of the target type. Float text is first copied into plain ASCII
 * with a point as separator, which std::from_chars then converts. Scanners return false on failure
 * and write their result just on success. Nothing here keeps state between calls.
 */
#include "NumberText_p.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

// Compares with the ASCII range, so digits of other scripts, which QChar::isDigit accepts, count
// as invalid. This also makes the narrowing to char in scanFloat lossless.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

int hexValue(QChar c)
{
    if (isAsciiDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// Sign and magnitude stay apart so that the magnitude can hold the whole unsigned range before
// scanSigned decides what fits. scanInteger builds on these defaults and needs a fresh object.
struct ScannedInteger
{
    bool negative = false;
    bool hex = false;
    uint64_t magnitude = 0;
};

// Only the blank itself is skipped before the number; tabs and trailing blanks make the text
// invalid, as in the original runtime's integer reading.
bool scanInteger(const QString &text, uint64_t limit, ScannedInteger &scanned)
{
    qsizetype pos = 0;
    const qsizetype size = text.size();
    while (pos < size && text[pos] == u' ')
        ++pos;
    if (pos < size && (text[pos] == u'-' || text[pos] == u'+')) {
        scanned.negative = text[pos] == u'-';
        ++pos;
    }
    // The sign comes before the prefix: "-$10" is accepted, "$-10" is not.
    if (pos < size && (text[pos] == u'$' || text[pos] == u'x' || text[pos] == u'X')) {
        scanned.hex = true;
        ++pos;
    } else if (pos + 1 < size && text[pos] == u'0' && (text[pos + 1] == u'x' || text[pos + 1] == u'X')) {
        scanned.hex = true;
        pos += 2;
    }
    const unsigned base = scanned.hex ? 16 : 10;
    const qsizetype firstDigit = pos;
    for (; pos < size; ++pos) {
        const int digit = scanned.hex ? hexValue(text[pos]) : (isAsciiDigit(text[pos]) ? text[pos].unicode() - u'0' : -1);
        if (digit < 0)
            return false;
        // Tests for overflow before multiplying. With the limit 4294967295 and base 10, a
        // magnitude of 429496729 accepts the digit 5, as (4294967295 - 5) / 10 is 429496729, but
        // refuses 6, where the quotient drops to 429496728.
        if (scanned.magnitude > (limit - unsigned(digit)) / base)
            return false;
        scanned.magnitude = scanned.magnitude * base + unsigned(digit);
    }
    // Fails when no digit was read: empty text, a lone sign, or a prefix such as "$" with nothing
    // behind it.
    return pos > firstDigit;
}

template<typename Signed>
bool scanSigned(const QString &text, Signed &result)
{
    using Unsigned = std::make_unsigned_t<Signed>;
    constexpr uint64_t maxPositive = uint64_t(std::numeric_limits<Signed>::max());
    ScannedInteger scanned;
    if (!scanInteger(text, std::numeric_limits<Unsigned>::max(), scanned))
        return false;
    if (scanned.hex) {
        // Hex digits are a bit pattern, and a minus negates it modulo the width of the type: "-$1"
        // in 32 bits is 0 - 1 = $FFFFFFFF, which reads as -1.
        Unsigned bits = static_cast<Unsigned>(scanned.magnitude);
        if (scanned.negative)
            bits = Unsigned(0) - bits;
        result = static_cast<Signed>(bits);
        return true;
    }
    // The negative range reaches one further: in 32 bits "-2147483648" passes and "2147483648"
    // does not.
    if (scanned.magnitude > maxPositive + (scanned.negative ? 1 : 0))
        return false;
    // Negating in the unsigned type avoids the signed overflow that the smallest value would
    // cause.
    const Unsigned bits = static_cast<Unsigned>(scanned.magnitude);
    result = static_cast<Signed>(scanned.negative ? Unsigned(0) - bits : bits);
    return true;
}

// For a well-formed number that does not fit a double: whether it lies below 1.
bool isUnderflow(const std::string &ascii)
{
    const std::size_t exponentAt = ascii.find('e');
    const std::string mantissa = ascii.substr(0, exponentAt);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t firstNonZero = mantissa.find_first_of("123456789");
    if (firstNonZero == std::string::npos)
        return true;
    // Power of ten of the leading digit, then the written exponent (saturated).
    long long power = firstNonZero < point ? (long long)(point - firstNonZero) - 1 : -(long long)(firstNonZero - point);
    // For "0.001" the point is at 1 and the first nonzero digit at 4, so power is -3; for "123" it
    // is 3 - 0 - 1 = 2. "1e-400" ends at 0 - 400 and counts as underflow.
    if (exponentAt != std::string::npos) {
        const bool negative = exponentAt + 1 < ascii.size() && ascii[exponentAt + 1] == '-';
        long long exponent = 0;
        for (std::size_t i = exponentAt + 1; i < ascii.size(); ++i) {
            if (ascii[i] >= '0' && ascii[i] <= '9')
                exponent = std::min(exponent * 10 + (ascii[i] - '0'), 1000000000LL);
        }
        power += negative ? -exponent : exponent;
    }
    return power < 0;
}

} // namespace

bool scanInt32(const QString &text, int32_t &result)
{
    return scanSigned(text, result);
}

bool scanInt64(const QString &text, int64_t &result)
{
    return scanSigned(text, result);
}

bool scanFloat(const QString &text, QChar decimalSeparator, double &result)
{
    qsizetype pos = 0;
    qsizetype size = text.size();
    while (pos < size && text[pos] == u' ')
        ++pos;
    while (size > pos && text[size - 1] == u' ')
        --size;
    std::string ascii;
    if (pos < size && (text[pos] == u'-' || text[pos] == u'+')) {
        // A plus is dropped because std::from_chars accepts one in the exponent but not in front
        // of the number.
        if (text[pos] == u'-')
            ascii += '-';
        ++pos;
    }
    // Counts digits on both sides of the separator, so with a comma "5," and ",5" pass while a
    // lone "," fails.
    int mantissaDigits = 0;
    for (; pos < size && isAsciiDigit(text[pos]); ++pos, ++mantissaDigits)
        ascii += char(text[pos].unicode());
    if (pos < size && text[pos] == decimalSeparator) {
        ascii += '.';
        for (++pos; pos < size && isAsciiDigit(text[pos]); ++pos, ++mantissaDigits)
            ascii += char(text[pos].unicode());
    }
    if (mantissaDigits == 0)
        return false;
    if (pos < size && (text[pos] == u'e' || text[pos] == u'E')) {
        ascii += 'e';
        ++pos;
        if (pos < size && (text[pos] == u'-' || text[pos] == u'+'))
            ascii += char(text[pos++].unicode());
        const qsizetype firstExponentDigit = pos;
        for (; pos < size && isAsciiDigit(text[pos]); ++pos)
            ascii += char(text[pos].unicode());
        if (pos == firstExponentDigit)
            return false;
    }
    if (pos != size)
        return false;
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (end != ascii.data() + ascii.size())
        return false;
    // std::from_chars reports too large and too small with the same code and leaves value
    // untouched, so isUnderflow has to tell them apart.
    if (error == std::errc::result_out_of_range) {
        // Too small a number reads as zero; too large a one is no valid value.
        if (!isUnderflow(ascii))
            return false;
        value = 0.0;
    } else if (error != std::errc() || !std::isfinite(value)) {
        return false;
    }
    result = value;
    return true;
}

// Rounds on decimal digits, not by scaling the value: 0.125 at two decimals gives 0.13, while
// 1.005, whose 18 digits are 1.00499999999999989, gives 1.00.
RoundedDigits roundDigits(double value, int decimals)
{
    decimals = std::clamp(decimals, 0, 18);
    RoundedDigits rounded;
    const double magnitude = std::fabs(value);
    if (magnitude == 0.0 || !std::isfinite(magnitude)) {
        rounded.integerDigits = QStringLiteral("0");
        rounded.fractionDigits = QString(decimals, u'0');
        return rounded;
    }
    // d.ddddddddddddddddde±x: 18 significant digits.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 17);
    const std::string text(buffer, result.ptr);
    const std::size_t ePos = text.find('e');
    std::string significant = text.substr(0, 1) + text.substr(2, ePos - 2);
    const int exponent = std::stoi(text.substr(ePos + 1));

    // Fixed digits from the power `top` down to -decimals; significant[k] has the power exponent - k.
    const int top = std::max(exponent, 0);
    std::string fixed(std::size_t(top + decimals + 1), '0');
    for (int k = 0; k < int(significant.size()); ++k) {
        const int power = exponent - k;
        if (power <= top && power >= -decimals)
            fixed[std::size_t(top - power)] = significant[std::size_t(k)];
    }
    // Index of the first dropped digit. It can be 0: 0.007 at two decimals has exponent -3, and
    // its leading 7 rounds up to 0.01. A negative index means the number starts even lower and
    // stays zero.
    const int roundingIndex = exponent + decimals + 1;
    if (roundingIndex >= 0 && roundingIndex < int(significant.size()) && significant[std::size_t(roundingIndex)] >= '5') {
        int i = int(fixed.size()) - 1;
        for (; i >= 0 && fixed[std::size_t(i)] == '9'; --i)
            fixed[std::size_t(i)] = '0';
        if (i >= 0)
            ++fixed[std::size_t(i)];
        else
            fixed.insert(fixed.begin(), '1');
    }
    // Counted from the end because a carry may have lengthened the string: 9.996 at two decimals
    // goes from "999" to "1000", which splits into "10" and "00".
    const std::size_t integerLength = fixed.size() - std::size_t(decimals);
    std::string integerPart = fixed.substr(0, integerLength);
    const std::size_t firstNonZero = integerPart.find_first_not_of('0');
    integerPart = firstNonZero == std::string::npos ? "0" : integerPart.substr(firstNonZero);
    rounded.integerDigits = QString::fromLatin1(integerPart);
    rounded.fractionDigits = QString::fromLatin1(fixed.substr(integerLength));
    rounded.isZero = fixed.find_first_not_of('0') == std::string::npos;
    return rounded;
}

QString groupThousands(const QString &digits, QChar separator)
{
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // The test i > 0 keeps "123456" from starting with a separator. Positions are counted from
        // the end of the text, so it must hold integer digits alone.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += separator;
        grouped += digits[i];
    }
    return grouped;
}

QString nonFiniteText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    return QString();
}
