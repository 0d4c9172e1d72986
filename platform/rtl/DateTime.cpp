/*
 * Converts between calendar dates, clock times, text and the day count TDateTime. Reading goes
 * through DateTimeScanner, which moves a cursor through the text and hands the numbers to
 * TryEncodeDate or EncodeTime; writing goes through DateTimeFormatter, which splits the value once
 * and expands a pattern piece by piece. Decoding and formatting share splitDateTime, so their
 * range check and their rounding to milliseconds agree. The Try functions answer bad input with
 * false and leave the caller's result alone, while their counterparts raise EConvertError.
 */
#include "DateTime.h"

#include "Exceptions.h"
#include "FormatSettings.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <cmath>

namespace {

constexpr int64_t msecsPerDay = 86400000;
// 1 January 0001 and 31 December 9999, the range the runtime's dates cover.
constexpr double minDateTime = -693593.0;
// Exclusive upper limit: day 2958465 is 31 December 9999, so the times of that day are still below
// it.
constexpr double maxDateTime = 2958466.0;

const QDate &dateZero()
{
    static const QDate zero(1899, 12, 30);
    return zero;
}

// The sign of the value is kept in days alone; msOfDay runs from 0 to 86399999. A value between -1
// and 0 therefore has days 0 and falls on 30 December 1899, as its positive twin does.
struct DateTimeParts
{
    int64_t days = 0;    // whole days since 30 December 1899, truncated towards zero
    int64_t msOfDay = 0; // the fraction in milliseconds, rounded
};

// The time of a negative value is its fraction taken without sign: -1.25 is 29 December 1899, 06:00.
DateTimeParts splitDateTime(TDateTime value)
{
    // The lower limit is one day looser because the time moves a negative value further from zero:
    // -693593.75 is 18:00 on 1 January 0001. Writing the test as a negated range also refuses NaN,
    // for which the comparisons are false.
    if (!(value > minDateTime - 1.0 && value < maxDateTime))
        throw EConvertError(QStringLiteral("%1 is not a valid date and time value").arg(value, 0, 'g', 17));
    // Days and time are rounded as one total, so a fraction that rounds up to 24 hours carries
    // into the day: 1.999999999999 becomes 172800000 ms, which is day 2 at 00:00. For -1.25 the
    // total is 108000000 ms, giving 1 day and 21600000 ms, or 06:00; the day then takes its sign
    // back.
    const int64_t totalMs = std::llround(std::fabs(value) * double(msecsPerDay));
    DateTimeParts parts;
    parts.days = totalMs / msecsPerDay;
    parts.msOfDay = totalMs % msecsPerDay;
    if (value < 0)
        parts.days = -parts.days;
    return parts;
}

bool isTimeOfDayZero(TDateTime value)
{
    return splitDateTime(value).msOfDay == 0;
}

int currentYear()
{
    return QDate::currentDate().year();
}

enum class DateOrder { DayMonthYear, MonthDayYear, YearMonthDay };

// The first of the letters d, m and y in the short date format decides the order.
DateOrder dateOrderOf(const QString &shortDateFormat)
{
    for (QChar c : shortDateFormat) {
        switch (c.toLower().unicode()) {
        case u'd': return DateOrder::DayMonthYear;
        case u'm': return DateOrder::MonthDayYear;
        case u'y': return DateOrder::YearMonthDay;
        default: break;
        }
    }
    // A format with none of the three letters reads as month first.
    return DateOrder::MonthDayYear;
}

// A year written with one or two digits lies in the window of years starting `window` years
// before the current one (with the default 50: from 1977 to 2076 in 2027). A window of 0 puts it
// in the current century.
int expandTwoDigitYear(int year, int window)
{
    // centuryBase is the first year of the window. In 2027 with a window of 50 it is 1977: 76
    // first becomes 1976, which lies before the window, and moves to 2076, while 77 stays at 1977.
    // With a window of 0 the base is 2027, and 76 becomes 2076 without a further shift.
    const int centuryBase = currentYear() - window;
    year += centuryBase / 100 * 100;
    if (window > 0 && year < centuryBase)
        year += 100;
    return year;
}

// Reads dates and times the way the original runtime scans them: blanks are allowed before each
// number and separator, numbers have at most four digits.
class DateTimeScanner
{
public:
    DateTimeScanner(const QString &text, const FormatSettings &settings)
        : m_text(text), m_settings(settings)
    {
    }

    // Reads two or three numbers and leaves the cursor after trailing blanks, where a time may
    // follow. After a failure the cursor may already have moved, so the caller must rewind before
    // trying another reading.
    bool scanDate(TDateTime &result)
    {
        int n1 = 0, n2 = 0, n3 = 0, length1 = 0, length3 = 0, unused = 0;
        if (!scanNumber(n1, length1) || !scanChar(m_settings.dateSeparator) || !scanNumber(n2, unused))
            return false;
        const DateOrder order = dateOrderOf(m_settings.shortDateFormat);
        int year = 0, month = 0, day = 0;
        if (scanChar(m_settings.dateSeparator)) {
            if (!scanNumber(n3, length3))
                return false;
            // The century rule goes by the digits written, not by the value: 05 is moved into the
            // window, 0005 stays year 5. Only a year-first format takes the length from the first
            // number.
            int yearLength = length3;
            switch (order) {
            case DateOrder::DayMonthYear: day = n1; month = n2; year = n3; break;
            case DateOrder::MonthDayYear: month = n1; day = n2; year = n3; break;
            case DateOrder::YearMonthDay: year = n1; month = n2; day = n3; yearLength = length1; break;
            }
            if (yearLength <= 2)
                year = expandTwoDigitYear(year, m_settings.twoDigitYearCenturyWindow);
        } else {
            // Without a second separator the text has no year and the current one is used; a
            // year-first format then reads the two numbers as month and day.
            year = currentYear();
            if (order == DateOrder::DayMonthYear) {
                day = n1;
                month = n2;
            } else {
                month = n1;
                day = n2;
            }
        }
        skipBlanks();
        return TryEncodeDate(year, month, day, result);
    }

    bool scanTime(TDateTime &result)
    {
        int hour = 0, minute = 0, second = 0, millisecond = 0, length = 0;
        if (!scanNumber(hour, length) || !scanChar(m_settings.timeSeparator) || !scanNumber(minute, length))
            return false;
        if (scanChar(m_settings.timeSeparator)) {
            if (!scanNumber(second, length))
                return false;
            if (scanChar(m_settings.decimalSeparator) && !scanNumber(millisecond, length))
                return false;
        }
        skipBlanks();
        int baseHour = -1;
        if (scanWord(u"AM"))
            baseHour = 0;
        else if (scanWord(u"PM"))
            baseHour = 12;
        if (baseHour >= 0) {
            // A twelve-hour time has hours 1 to 12. Since 12 % 12 is 0, 12 AM becomes hour 0 and
            // 12 PM hour 12, while 3 PM becomes 15.
            if (hour == 0 || hour > 12)
                return false;
            hour = hour % 12 + baseHour;
        }
        skipBlanks();
        // Checked here because EncodeTime raises EConvertError for such values, and the scanner
        // has to report bad text by returning false.
        if (hour > 23 || minute > 59 || second > 59 || millisecond > 999)
            return false;
        result = EncodeTime(hour, minute, second, millisecond);
        return true;
    }

    bool atEnd() const { return m_pos == m_text.size(); }
    void rewind() { m_pos = 0; }

private:
    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos] == u' ')
            ++m_pos;
    }

    // The four-digit cap keeps value at 9999 or less, so it cannot overflow. In 12/05/20245 the
    // year is read as 2024 and the 5 stays behind, so TryStrToDate finds text left over and
    // refuses it.
    bool scanNumber(int &value, int &digits)
    {
        skipBlanks();
        value = 0;
        digits = 0;
        while (m_pos < m_text.size() && digits < 4 && m_text[m_pos] >= u'0' && m_text[m_pos] <= u'9') {
            value = value * 10 + (m_text[m_pos].unicode() - u'0');
            ++digits;
            ++m_pos;
        }
        return digits > 0;
    }

    bool scanChar(QChar c)
    {
        skipBlanks();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    bool scanWord(QStringView word)
    {
        if (QStringView(m_text).mid(m_pos).startsWith(word, Qt::CaseInsensitive)) {
            m_pos += word.size();
            return true;
        }
        return false;
    }

    const QString &m_text;
    const FormatSettings &m_settings;
    qsizetype m_pos = 0;
};

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QChar(u'0'));
}

// Writes a date-time by the runtime's pattern letters; month and day names come in the system
// locale's language. A letter is read without regard to case; "m" right after an hour means minutes.
class DateTimeFormatter
{
public:
    DateTimeFormatter(TDateTime value, const FormatSettings &settings)
        : m_settings(settings)
    {
        const DateTimeParts parts = splitDateTime(value);
        const QDate date = dateZero().addDays(parts.days);
        m_year = date.year();
        m_month = date.month();
        m_day = date.day();
        m_dayOfWeek = date.dayOfWeek();
        m_hour = int(parts.msOfDay / 3600000);
        m_minute = int(parts.msOfDay / 60000 % 60);
        m_second = int(parts.msOfDay / 1000 % 60);
        m_millisecond = int(parts.msOfDay % 1000);
        m_hasTime = parts.msOfDay != 0;
    }

    QString format(const QString &pattern)
    {
        append(pattern, 0);
        return m_result;
    }

private:
    static bool usesTwelveHourClock(const QString &pattern)
    {
        return pattern.contains(u"am/pm", Qt::CaseInsensitive) || pattern.contains(u"a/p", Qt::CaseInsensitive)
            || pattern.contains(u"ampm", Qt::CaseInsensitive);
    }

    // Nested formats (the short date inside "c" or "ddddd") are expanded two levels deep at most,
    // so a format that names itself cannot recurse without end.
    void append(const QString &pattern, int depth)
    {
        if (depth > 1)
            return;
        // The clock is chosen for the whole pattern before its first letter is written, since the
        // marker can stand after the hour. A nested pattern decides again for itself.
        const bool twelveHour = usesTwelveHourClock(pattern);
        QChar lastToken;
        qsizetype i = 0;
        while (i < pattern.size()) {
            const QChar starter = pattern[i];
            QChar token = starter.toUpper();
            const bool isLetter = token >= u'A' && token <= u'Z';
            if (isLetter) {
                // Non-letters leave lastToken alone, so the separator in hh:mm does not break the
                // link between hour and minutes. Once that run of m has become N, a later m means
                // the month again unless another hour comes right before it: hh:mm dd/mm ends with
                // the month.
                if (token == u'M' && lastToken == u'H')
                    token = u'N';
                lastToken = token;
            }
            qsizetype count = 1;
            // A run of one letter is a single token, counted by the starter because token may have
            // changed from M to N. An A keeps the count of one, as appendAmPm measures the marker
            // itself.
            if (isLetter && token != u'A') {
                while (i + count < pattern.size() && pattern[i + count].toUpper() == starter.toUpper())
                    ++count;
            }
            i += appendToken(pattern, i, token, count, twelveHour, depth);
        }
    }

    // Returns the number of pattern characters consumed.
    qsizetype appendToken(const QString &pattern, qsizetype i, QChar token, qsizetype count, bool twelveHour, int depth)
    {
        switch (token.unicode()) {
        case u'Y':
            m_result += count <= 2 ? twoDigits(m_year % 100) : QStringLiteral("%1").arg(m_year, 4, 10, QChar(u'0'));
            return count;
        case u'M':
            if (count <= 2)
                m_result += count == 1 ? QString::number(m_month) : twoDigits(m_month);
            else
                m_result += QLocale::system().monthName(m_month, count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            return count;
        case u'D':
            if (count <= 2)
                m_result += count == 1 ? QString::number(m_day) : twoDigits(m_day);
            else if (count <= 4)
                m_result += QLocale::system().dayName(m_dayOfWeek, count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            else
                append(m_settings.shortDateFormat, depth + 1);
            return count;
        case u'H': {
            int hour = m_hour;
            if (twelveHour) {
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            m_result += count == 1 ? QString::number(hour) : twoDigits(hour);
            return count;
        }
        case u'N':
            m_result += count == 1 ? QString::number(m_minute) : twoDigits(m_minute);
            return count;
        case u'S':
            m_result += count == 1 ? QString::number(m_second) : twoDigits(m_second);
            return count;
        case u'Z':
            m_result += count < 3 ? QString::number(m_millisecond) : QStringLiteral("%1").arg(m_millisecond, 3, 10, QChar(u'0'));
            return count;
        case u'C':
            append(m_settings.shortDateFormat, depth + 1);
            if (m_hasTime) {
                m_result += u' ';
                append(m_settings.longTimeFormat, depth + 1);
            }
            return count;
        case u'A':
            return appendAmPm(pattern, i);
        case u'/':
            m_result += m_settings.dateSeparator;
            return 1;
        case u':':
            m_result += m_settings.timeSeparator;
            return 1;
        case u'\'':
        case u'"':
            return appendQuoted(pattern, i);
        default:
            m_result += QStringView(pattern).mid(i, count);
            return count;
        }
    }

    qsizetype appendAmPm(const QString &pattern, qsizetype i)
    {
        const QStringView rest = QStringView(pattern).mid(i);
        const bool afternoon = m_hour >= 12;
        if (rest.startsWith(u"am/pm", Qt::CaseInsensitive)) {
            // The marker is copied from the pattern to keep its letter case: at 15:00, am/pm gives
            // pm and AM/PM gives PM. The full marker length is returned so that the half not
            // written is skipped as well.
            m_result += rest.mid(afternoon ? 3 : 0, 2);
            return 5;
        }
        if (rest.startsWith(u"a/p", Qt::CaseInsensitive)) {
            m_result += rest.mid(afternoon ? 2 : 0, 1);
            return 3;
        }
        if (rest.startsWith(u"ampm", Qt::CaseInsensitive)) {
            m_result += afternoon ? QStringLiteral("PM") : QStringLiteral("AM");
            return 4;
        }
        m_result += pattern[i];
        return 1;
    }

    // A literal in single or double quotes; an unclosed quote runs to the end of the pattern.
    qsizetype appendQuoted(const QString &pattern, qsizetype i)
    {
        const QChar quote = pattern[i];
        qsizetype end = pattern.indexOf(quote, i + 1);
        if (end < 0)
            end = pattern.size();
        // For 'de' at index 0 the closing quote is at 3: two characters are written and 4
        // consumed. Without the closing quote, end is the pattern size 3, and the min keeps the
        // count at 3 instead of running one past the end.
        m_result += QStringView(pattern).mid(i + 1, end - i - 1);
        return std::min(end + 1, pattern.size()) - i;
    }

    const FormatSettings &m_settings;
    QString m_result;
    int m_year = 0, m_month = 0, m_day = 0, m_dayOfWeek = 0;
    int m_hour = 0, m_minute = 0, m_second = 0, m_millisecond = 0;
    bool m_hasTime = false;
};

} // namespace

bool IsLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        throw EConvertError(QStringLiteral("%1 is not a valid month").arg(month));
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime &result)
{
    // The order matters: DaysInMonth raises for a month out of range, so the month is tested
    // before the call.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    result = double(dateZero().daysTo(QDate(year, month, day)));
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime result = 0;
    if (!TryEncodeDate(year, month, day, result))
        throw EConvertError(QStringLiteral("Invalid argument to date encode: year %1, month %2, day %3").arg(year).arg(month).arg(day));
    return result;
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 || millisecond > 999)
        throw EConvertError(QStringLiteral("Invalid argument to time encode: %1:%2:%3.%4")
                                .arg(hour).arg(minute).arg(second).arg(millisecond));
    // The sum is made in whole milliseconds and divided once: 18:00 is 64800000 / 86400000 = 0.75.
    // The largest time, 23:59:59.999, is still less than a whole day.
    return double(((int64_t(hour) * 60 + minute) * 60 + second) * 1000 + millisecond) / double(msecsPerDay);
}

void DecodeDate(TDateTime value, int &year, int &month, int &day)
{
    const QDate date = dateZero().addDays(splitDateTime(value).days);
    year = date.year();
    month = date.month();
    day = date.day();
}

void DecodeTime(TDateTime value, int &hour, int &minute, int &second, int &millisecond)
{
    const int64_t ms = splitDateTime(value).msOfDay;
    hour = int(ms / 3600000);
    minute = int(ms / 60000 % 60);
    second = int(ms / 1000 % 60);
    millisecond = int(ms % 1000);
}

TDateTime Date()
{
    const QDate today = QDate::currentDate();
    return EncodeDate(today.year(), today.month(), today.day());
}

TDateTime Now()
{
    // One clock reading supplies both halves; two separate readings around midnight could pair a
    // date with the other day's time.
    const QDateTime now = QDateTime::currentDateTime();
    const QTime time = now.time();
    return double(dateZero().daysTo(now.date())) + EncodeTime(time.hour(), time.minute(), time.second(), time.msec());
}

bool TryStrToDate(const QString &text, TDateTime &result, const FormatSettings &settings)
{
    DateTimeScanner scanner(text, settings);
    TDateTime value = 0;
    if (!scanner.scanDate(value) || !scanner.atEnd())
        return false;
    result = value;
    return true;
}

bool TryStrToDate(const QString &text, TDateTime &result)
{
    return TryStrToDate(text, result, FormatSettings::global());
}

TDateTime StrToDate(const QString &text, const FormatSettings &settings)
{
    TDateTime result = 0;
    if (!TryStrToDate(text, result, settings))
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
    return result;
}

TDateTime StrToDate(const QString &text)
{
    return StrToDate(text, FormatSettings::global());
}

// A date, optionally followed by a time, or a time alone.
bool TryStrToDateTime(const QString &text, TDateTime &result)
{
    const FormatSettings &settings = FormatSettings::global();
    DateTimeScanner scanner(text, settings);
    TDateTime date = 0;
    TDateTime time = 0;
    if (scanner.scanDate(date)) {
        if (!scanner.atEnd() && !scanner.scanTime(time))
            return false;
    } else {
        // For 10:30 the date scan has already consumed the 10 before missing the date separator,
        // so the time scan must start again from the beginning.
        scanner.rewind();
        if (!scanner.scanTime(time))
            return false;
    }
    if (!scanner.atEnd())
        return false;
    // The time has to point away from zero: for 29 December 1899 at 06:00 the date is -1 and the
    // time 0.25, and the subtraction gives -1.25, as splitDateTime expects. Adding would give
    // -0.75, which is 18:00 on 30 December.
    result = date < 0 ? date - time : date + time;
    return true;
}

TDateTime StrToDateTime(const QString &text)
{
    TDateTime result = 0;
    if (!TryStrToDateTime(text, result))
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
    return result;
}

QString DateToStr(TDateTime value, const FormatSettings &settings)
{
    return FormatDateTime(settings.shortDateFormat, value, settings);
}

QString DateToStr(TDateTime value)
{
    return DateToStr(value, FormatSettings::global());
}

QString DateTimeToStr(TDateTime value, const FormatSettings &settings)
{
    if (isTimeOfDayZero(value))
        return DateToStr(value, settings);
    return DateToStr(value, settings) + u' ' + FormatDateTime(settings.longTimeFormat, value, settings);
}

QString DateTimeToStr(TDateTime value)
{
    return DateTimeToStr(value, FormatSettings::global());
}

QString FormatDateTime(const QString &format, TDateTime value, const FormatSettings &settings)
{
    // A new formatter is built for each call because its result text is never cleared.
    return DateTimeFormatter(value, settings).format(format);
}

QString FormatDateTime(const QString &format, TDateTime value)
{
    return FormatDateTime(format, value, FormatSettings::global());
}
