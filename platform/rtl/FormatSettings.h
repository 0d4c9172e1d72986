#pragma once

#include <QChar>
#include <QString>

// The locale settings that reading and writing dates and numbers follow.
struct FormatSettings
{
    QString shortDateFormat; // "dd/MM/yyyy"
    QString longTimeFormat;  // "hh:nn:ss"
    QChar dateSeparator;
    QChar timeSeparator;
    QChar decimalSeparator;
    QChar thousandSeparator;
    int twoDigitYearCenturyWindow = 50;

    // Settings taken from the system locale (LC_ALL / LC_NUMERIC / LC_TIME, then LANG).
    static FormatSettings fromSystemLocale();
    // Settings of the "C" locale: "M/d/yyyy", '.' decimals, ',' thousands.
    static FormatSettings invariant();

    // The application-wide settings, initialised from the system locale on first use and
    // assignable at run time.
    static FormatSettings &global();
};
