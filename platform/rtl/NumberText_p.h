#pragma once

#include <QChar>
#include <QString>

#include <cstdint>

// Number scanning and digit rounding shared by the conversions, the number formats and Variant.

// The integer reading of the original runtime: leading blanks, a sign, decimal digits or hex
// after '$', 'x' or "0x"; nothing may follow. Hex takes the full unsigned range and wraps
// ($FFFFFFFF is -1 as a 32-bit integer).
bool scanInt32(const QString &text, int32_t &result);
bool scanInt64(const QString &text, int64_t &result);

// Decimal text with the given decimal separator and an optional exponent; blanks before and
// after are skipped, as the original runtime's float reading does. Thousands separators are not
// accepted. Fails for values outside the double range.
bool scanFloat(const QString &text, QChar decimalSeparator, double &result);

// |value| rounded half away from zero to `decimals` places (0..18), from its 18-significant-digit
// decimal form: the rounding the original runtime's number formats show.
struct RoundedDigits
{
    QString integerDigits;  // no leading zeros; "0" when the integer part is zero
    QString fractionDigits; // exactly `decimals` digits
    bool isZero = true;     // every digit shown is zero
};
RoundedDigits roundDigits(double value, int decimals);

// "1234567" -> "1.234.567" with separator '.'.
QString groupThousands(const QString &digits, QChar separator);

// Text of NaN and the infinities, as the original runtime writes them; empty for a finite value.
QString nonFiniteText(double value);
