/*
 * Works out the date, time and number settings from the locale environment variables.
 * fromSystemLocale starts from the invariant settings and overwrites only the parts whose locale
 * category is not C, so dates and numbers can follow different locales. The date pattern of
 * QLocale is rewritten into the letters DateTimeFormatter understands, and the date and time
 * separators are picked out of the patterns. global() keeps one result, which the date conversions
 * share when the caller gives no settings.
 */
#include "FormatSettings.h"

#include <QLocale>

#include <cstdlib>

namespace {

// The locale named for one category: LC_ALL, then the category's variable, then LANG.
QLocale localeFor(const char *category)
{
    for (const char *variable : {"LC_ALL", category, "LANG"}) {
        const char *value = std::getenv(variable);
        // An empty variable counts as unset, and the next one is tried.
        if (value && *value) {
            const QString name = QString::fromLocal8Bit(value);
            if (name == u"C" || name == u"POSIX" || name.startsWith(u"C."))
                return QLocale::c();
            return QLocale(name);
        }
    }
    return QLocale::c();
}

QChar firstSeparator(const QString &pattern, QChar fallback)
{
    for (QChar c : pattern) {
        // Letters, quotes and blanks are passed over: d. M. yyyy gives the dot.
        if (!c.isLetter() && c != u'\'' && !c.isSpace())
            return c;
    }
    return fallback;
}

// The locale's short date in the runtime's pattern letters. The year is always written with four
// digits: a two-digit year read back would depend on the century window.
QString shortDateFormatOf(const QLocale &locale)
{
    QString pattern = locale.dateFormat(QLocale::ShortFormat);
    QString result;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        // A run of y of any length becomes four, so d/M/yy turns into d/M/yyyy. Letters other than
        // y, d and M are dropped.
        if (c == u'y')
            result += QStringLiteral("yyyy");
        else if (c == u'd' || c == u'M')
            result += QString(run, c);
        else if (!c.isLetter())
            result += QString(run, c);
        i += run;
    }
    return result.isEmpty() ? QStringLiteral("M/d/yyyy") : result;
}

QString longTimeFormatOf(QChar separator, bool twelveHour)
{
    QString format = QStringLiteral("hh") + separator + QStringLiteral("nn") + separator + QStringLiteral("ss");
    if (twelveHour)
        format += QStringLiteral(" AM/PM");
    return format;
}

} // namespace

FormatSettings FormatSettings::fromSystemLocale()
{
    const QLocale time = localeFor("LC_TIME");
    const QLocale numeric = localeFor("LC_NUMERIC");
    if (time.language() == QLocale::C && numeric.language() == QLocale::C)
        return invariant();

    FormatSettings settings = invariant();
    if (time.language() != QLocale::C) {
        settings.shortDateFormat = shortDateFormatOf(time);
        settings.dateSeparator = firstSeparator(settings.shortDateFormat, u'/');
        const QString timePattern = time.timeFormat(QLocale::ShortFormat);
        settings.timeSeparator = firstSeparator(timePattern, u':');
        // Only the separator and the presence of an am/pm marker come from the locale; hours,
        // minutes and seconds are always written with two digits.
        settings.longTimeFormat = longTimeFormatOf(settings.timeSeparator, timePattern.contains(u'a', Qt::CaseInsensitive));
    }
    if (numeric.language() != QLocale::C) {
        const QString decimal = numeric.decimalPoint();
        const QString group = numeric.groupSeparator();
        settings.decimalSeparator = decimal.isEmpty() ? QChar(u'.') : decimal.front();
        settings.thousandSeparator = group.isEmpty() ? QChar(u',') : group.front();
    }
    return settings;
}

FormatSettings FormatSettings::invariant()
{
    FormatSettings settings;
    settings.shortDateFormat = QStringLiteral("M/d/yyyy");
    settings.longTimeFormat = QStringLiteral("hh:nn:ss");
    settings.dateSeparator = u'/';
    settings.timeSeparator = u':';
    settings.decimalSeparator = u'.';
    settings.thousandSeparator = u',';
    return settings;
}

FormatSettings &FormatSettings::global()
{
    // The environment is read once, at the first call; the returned reference lets callers change
    // the shared object afterwards.
    static FormatSettings settings = fromSystemLocale();
    return settings;
}
