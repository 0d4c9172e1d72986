/*
 * Converts between the runtime's day-count date-times, Qt's date-times and the SQL text form, and
 * turns Variants into bindable values. Both outward conversions go through split, which separates
 * a day count into whole days and milliseconds; fromQDateTime is its inverse. toSqlValue sends
 * dates through a range check before they become text, and dateTimeFromSql reads such text back.
 */
#include "SqlValues.h"

#include "platform/rtl/Exceptions.h"

#include <cmath>

namespace {
// Day 0 of a TDateTime.
const QDate epoch(1899, 12, 30);
constexpr qint64 msecsPerDay = 86400000;
} // namespace

namespace {

// Days and milliseconds of a date-time; the fraction is the time of day on either side of the epoch.
void split(TDateTime value, qint64 &days, qint64 &msecs)
{
    // Truncation goes towards zero, so -1.25 gives day -1 and a fraction of 0.25: 29 December 1899
    // at 06:00, not an earlier day.
    const double whole = std::trunc(value);
    days = static_cast<qint64>(whole);
    msecs = std::llround(std::abs(value - whole) * msecsPerDay);
    // Rounding can reach a full day: 1.9999999999 rounds to 86400000 ms, which becomes day 2 at 0
    // ms. QTime would not accept the full day.
    if (msecs >= msecsPerDay) {
        days += 1;
        msecs -= msecsPerDay;
    }
}

// Digits of text[from, from + count), or -1 when one is not a digit.
int digits(const QString &text, int from, int count)
{
    // The caller must have checked that the text is long enough.
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

} // namespace

QDateTime toQDateTime(TDateTime value)
{
    qint64 days = 0, msecs = 0;
    split(value, days, msecs);
    return QDateTime(epoch.addDays(days), QTime::fromMSecsSinceStartOfDay(int(msecs)), Qt::UTC);
}

TDateTime fromQDateTime(const QDateTime &value)
{
    const qint64 days = epoch.daysTo(value.date());
    const double fraction = value.time().msecsSinceStartOfDay() / double(msecsPerDay);
    // Before the epoch the time is subtracted, as split expects: day -1 at 06:00 gives -1.25.
    return days >= 0 ? days + fraction : days - fraction;
}

QString sqlDateTimeText(TDateTime value)
{
    qint64 days = 0, msecs = 0;
    split(value, days, msecs);
    int year = 0, month = 0, day = 0;
    epoch.addDays(days).getDate(&year, &month, &day);
    // Milliseconds are dropped, not rounded: 12:00:00.999 is written as 12:00:00.
    const int seconds = int(msecs / 1000);
    char16_t text[19] = {};
    // Fills the digits from right to left with leading zeros: put(5, 3, 2) writes 03 at positions
    // 5 and 6. Digits beyond the width are lost, so a year needs to fit in four.
    const auto put = [&text](int at, int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            text[at + i] = char16_t(u'0' + value % 10);
    };
    put(0, year, 4);
    text[4] = u'-';
    put(5, month, 2);
    text[7] = u'-';
    put(8, day, 2);
    text[10] = u' ';
    put(11, seconds / 3600, 2);
    text[13] = u':';
    put(14, seconds / 60 % 60, 2);
    text[16] = u':';
    put(17, seconds % 60, 2);
    return QString(reinterpret_cast<const QChar *>(text), 19);
}

TDateTime dateTimeFromSql(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QDateTime)
        return fromQDateTime(value.toDateTime());
    const QString text = value.toString();
    // Anything after the 19th character, such as fractions of a second, is ignored, and the
    // separator at position 10 may be any character.
    const bool hasTime = text.size() >= 19;
    if ((text.size() == 10 || hasTime) && text[4] == u'-' && text[7] == u'-') {
        const QDate date(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2));
        const QTime time = hasTime ? QTime(digits(text, 11, 2), digits(text, 14, 2), digits(text, 17, 2)) : QTime(0, 0);
        if (date.isValid() && time.isValid())
            return fromQDateTime(QDateTime(date, time, Qt::UTC));
    }
    throw EConvertError(QStringLiteral("'%1' no es una fecha válida").arg(text));
}

namespace {

QString checkedDateText(TDateTime value, const QString &name)
{
    // 1 January 100 to 31 December 9999, as the runtime's dates go.
    if (!(value >= -657434.0 && value < 2958466.0))
        throw EDatabaseError(QStringLiteral("El parámetro %1 no tiene una fecha válida").arg(name));
    return sqlDateTimeText(value);
}

} // namespace

QVariant toSqlValue(const Variant &value, TFieldType declaredType, const QString &name)
{
    // An invalid QVariant stands for SQL null, whatever the declared type.
    if (value.isEmptyOrNull())
        return QVariant();
    // The declared type goes before the value's own kind, so a number or a text given for a date
    // parameter is converted to a date first.
    if (declaredType == ftDate || declaredType == ftDateTime || declaredType == ftTimeStamp)
        return checkedDateText(value.toDate(), name);
    switch (value.kind()) {
    case Variant::Kind::Smallint:
    case Variant::Kind::Integer:
        return value.toInt();
    case Variant::Kind::Int64:
        return qlonglong(value.toInt64());
    case Variant::Kind::Double:
    case Variant::Kind::Currency:
        return value.toDouble();
    case Variant::Kind::Date:
        return checkedDateText(value.toDate(), name);
    case Variant::Kind::Boolean:
        // Bound as an integer, not as a bool.
        return value.toBool() ? 1 : 0;
    case Variant::Kind::Bytes:
        return value.toBytes();
    case Variant::Kind::String:
        return value.toString();
    // Empty and Null have already returned above, so of these three only an array gets as far as
    // the exception.
    case Variant::Kind::Array:
    case Variant::Kind::Empty:
    case Variant::Kind::Null:
        break;
    }
    throw EDatabaseError(QStringLiteral("El parámetro %1 no puede tomar un arreglo como valor").arg(name));
}
