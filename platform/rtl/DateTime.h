#pragma once

#include <QString>

#include <cstdint>

struct FormatSettings;

// Days since 30 December 1899; the time of day is the fraction.
using TDateTime = double;

// Raise EConvertError for a date or time that does not exist.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
bool TryEncodeDate(int year, int month, int day, TDateTime &result);
void DecodeDate(TDateTime value, int &year, int &month, int &day);
void DecodeTime(TDateTime value, int &hour, int &minute, int &second, int &millisecond);
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

TDateTime Date(); // today at 00:00
TDateTime Now();

// Conversions by the format settings (the global ones unless given). The short date format gives
// the order of day, month and year; impossible dates (31/02, 29/02 of a common year) are rejected.
// A two-digit year is placed in the century window the original runtime uses (50 years either
// side of the current year).
TDateTime StrToDate(const QString &text);
TDateTime StrToDate(const QString &text, const FormatSettings &settings);
bool TryStrToDate(const QString &text, TDateTime &result);
bool TryStrToDate(const QString &text, TDateTime &result, const FormatSettings &settings);
TDateTime StrToDateTime(const QString &text);
bool TryStrToDateTime(const QString &text, TDateTime &result);
QString DateToStr(TDateTime value);
QString DateToStr(TDateTime value, const FormatSettings &settings);
// Short date, then the long time when the value is not at midnight.
QString DateTimeToStr(TDateTime value);
QString DateTimeToStr(TDateTime value, const FormatSettings &settings);
// Patterns of the original runtime: d dd ddd dddd m mm mmm mmmm (MM as month), yy yyyy, h hh n nn
// s ss z zzz, am/pm, "/" and ":" as the settings' separators, quoted literals.
QString FormatDateTime(const QString &format, TDateTime value);
QString FormatDateTime(const QString &format, TDateTime value, const FormatSettings &settings);
