#pragma once

#include "platform/data/DataPacket.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variant.h"

#include <QDateTime>
#include <QVariant>

// Conversions between the runtime's values and what Qt SQL binds and returns. Date-times travel
// to both engines as 'YYYY-MM-DD HH:MM:SS' text, which SQLite compares as text and PostgreSQL
// reads as a timestamp, so bounds compare alike on both.
QDateTime toQDateTime(TDateTime value); // in UTC, so that no time zone moves it
TDateTime fromQDateTime(const QDateTime &value);
QString sqlDateTimeText(TDateTime value);
// From a timestamp as either engine returns it; raises EConvertError for anything else.
TDateTime dateTimeFromSql(const QVariant &value);

// A parameter value for binding; a declared date type makes the value a date-time. Raises
// EDatabaseError, naming the parameter, for an array or a date outside the years 100 to 9999
// (NaN and the infinities included).
QVariant toSqlValue(const Variant &value, TFieldType declaredType, const QString &name);
