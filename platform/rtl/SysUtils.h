#pragma once

#include "Variant.h"

#include <QString>

#include <initializer_list>

struct FormatSettings;

// Removes leading and trailing characters whose code is 32 or less.
QString Trim(const QString &text);
QString TrimLeft(const QString &text);
QString TrimRight(const QString &text);
// Changes only the letters a to z (A to Z), so positions and other characters stay.
QString UpperCase(const QString &text);
QString LowerCase(const QString &text);

// Decimal (or $hex) text to integer; leading blanks accepted as the original runtime does,
// anything else raises EConvertError ("'x' is not a valid integer value").
int32_t StrToInt(const QString &text);
bool TryStrToInt(const QString &text, int32_t &result);
int64_t StrToInt64(const QString &text);
QString IntToStr(int64_t value);
double StrToFloat(const QString &text);
double StrToFloat(const QString &text, const FormatSettings &settings);
bool TryStrToFloat(const QString &text, double &result);
bool TryStrToFloat(const QString &text, double &result, const FormatSettings &settings);
QString FloatToStr(double value);
QString FloatToStr(double value, const FormatSettings &settings);

// Number patterns of the original runtime ("#,##0.00", "0.00", sections with ';').
QString FormatFloat(const QString &format, double value);
QString FormatFloat(const QString &format, double value, const FormatSettings &settings);

// printf-like formatting of the original runtime: %d, %s, %f, %n (thousands separators),
// with width and precision ("%2.2n"), under the settings' separators. A mismatched or missing
// argument raises EConvertError.
QString Format(const QString &format, std::initializer_list<Variant> args);
QString Format(const QString &format, const VariantList &args);
QString Format(const QString &format, const VariantList &args, const FormatSettings &settings);
