#include "SqlValues.h"

#include "rtl/Exceptions.h"

#include <cmath>

namespace {
const QDate epoch(1899, 12, 30);
constexpr qint64 msecsPerDay = 86400000;
} // namespace

QDateTime toQDateTime(TDateTime value)
{
    // The fraction is the time of day on either side of the epoch.
    const double days = std::trunc(value);
    const qint64 msecs = std::llround(std::abs(value - days) * msecsPerDay);
    return QDateTime(epoch.addDays(static_cast<qint64>(days)), QTime(0, 0)).addMSecs(msecs);
}

TDateTime fromQDateTime(const QDateTime &value)
{
    const qint64 days = epoch.daysTo(value.date());
    const double fraction = value.time().msecsSinceStartOfDay() / double(msecsPerDay);
    return days >= 0 ? days + fraction : days - fraction;
}

QString sqlDateTimeText(TDateTime value)
{
    return toQDateTime(value).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

TDateTime dateTimeFromSql(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QDateTime)
        return fromQDateTime(value.toDateTime());
    const QString text = value.toString();
    QDateTime parsed = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!parsed.isValid())
        parsed = QDateTime(QDate::fromString(text, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    if (!parsed.isValid())
        throw EConvertError(QStringLiteral("'%1' no es una fecha válida").arg(text));
    return fromQDateTime(parsed);
}

QVariant toSqlValue(const Variant &value, TFieldType declaredType)
{
    if (value.isEmptyOrNull())
        return QVariant();
    if (declaredType == ftDate || declaredType == ftDateTime || declaredType == ftTimeStamp)
        return sqlDateTimeText(value.toDate());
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
        return sqlDateTimeText(value.toDate());
    case Variant::Kind::Boolean:
        return value.toBool() ? 1 : 0;
    case Variant::Kind::Bytes:
        return value.toBytes();
    case Variant::Kind::String:
        return value.toString();
    case Variant::Kind::Array:
    case Variant::Kind::Empty:
    case Variant::Kind::Null:
        break;
    }
    throw EDatabaseError(QStringLiteral("Un arreglo no puede ser valor de un parámetro"));
}

Variant fromSqlValue(const QVariant &value, const ColumnDef &column)
{
    if (value.isNull())
        return Variant::null();
    switch (column.dataType) {
    case ftFixedChar:
        return value.toString().leftJustified(column.size, u' ');
    case ftSmallint:
        return static_cast<int16_t>(value.toInt());
    case ftInteger:
        return static_cast<int32_t>(value.toInt());
    case ftLargeint:
        return static_cast<int64_t>(value.toLongLong());
    case ftFloat:
        return value.toDouble();
    case ftDateTime:
        return Variant::fromDate(dateTimeFromSql(value));
    case ftBlob:
        return value.toByteArray();
    case ftBoolean:
        return value.toBool();
    default:
        return value.toString();
    }
}
