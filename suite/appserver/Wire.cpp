#include "Wire.h"

#include <QCborArray>
#include <QCborValue>

#include <cmath>

namespace Wire {
namespace {

// Kinds CBOR cannot tell apart on its own travel under tags of this transport.
enum Tag : quint64 {
    SmallintTag = 0x5A00,
    Int64Tag = 0x5A01,
    CurrencyTag = 0x5A02,
    DateTag = 0x5A03,
    BoundedArrayTag = 0x5A04,
};

QCborValue tagged(Tag tag, const QCborValue &value)
{
    return QCborValue(QCborTag(tag), value);
}

QCborArray fromList(const VariantList &values)
{
    QCborArray array;
    for (const Variant &value : values)
        array.append(fromVariant(value));
    return array;
}

VariantList toList(const QCborArray &array)
{
    VariantList values;
    values.reserve(array.size());
    for (const QCborValue &value : array)
        values.append(toVariant(value));
    return values;
}

Variant fromTagged(const QCborValue &value)
{
    const QCborValue inner = value.taggedValue();
    switch (quint64(value.tag())) {
    case SmallintTag:
        return static_cast<int16_t>(inner.toInteger());
    case Int64Tag:
        return static_cast<int64_t>(inner.toInteger());
    case CurrencyTag:
        return Variant::fromCurrency(double(inner.toInteger()) / 10000.0);
    case DateTag:
        return Variant::fromDate(inner.toDouble());
    case BoundedArrayTag: {
        const QCborArray pair = inner.toArray();
        const int low = int(pair.at(0).toInteger());
        const QCborArray elements = pair.at(1).toArray();
        Variant array = Variant::array(low, low + int(elements.size()) - 1);
        for (qsizetype i = 0; i < elements.size(); ++i)
            array[low + int(i)] = toVariant(elements.at(i));
        return array;
    }
    default:
        throw EVariantError(QStringLiteral("Valor desconocido en el mensaje del servidor"));
    }
}

ColumnDef toColumn(const QCborArray &array)
{
    ColumnDef column;
    column.name = array.at(0).toString();
    column.dataType = static_cast<TFieldType>(array.at(1).toInteger());
    column.size = int(array.at(2).toInteger());
    column.required = array.at(3).toBool();
    return column;
}

} // namespace

QCborValue fromVariant(const Variant &value)
{
    switch (value.kind()) {
    case Variant::Kind::Empty:
        return QCborValue(QCborSimpleType::Undefined);
    case Variant::Kind::Null:
        return QCborValue(nullptr);
    case Variant::Kind::Smallint:
        return tagged(SmallintTag, value.toInt());
    case Variant::Kind::Integer:
        return value.toInt();
    case Variant::Kind::Int64:
        return tagged(Int64Tag, qint64(value.toInt64()));
    case Variant::Kind::Double:
        return value.toDouble();
    case Variant::Kind::Currency:
        return tagged(CurrencyTag, qint64(std::llround(value.toDouble() * 10000.0)));
    case Variant::Kind::Date:
        return tagged(DateTag, value.toDate());
    case Variant::Kind::String:
        return value.toString();
    case Variant::Kind::Boolean:
        return value.toBool();
    case Variant::Kind::Bytes:
        return value.toBytes();
    case Variant::Kind::Array:
        if (value.lowBound() == 0)
            return fromList(value.elements());
        return tagged(BoundedArrayTag, QCborArray{value.lowBound(), fromList(value.elements())});
    }
    return {};
}

Variant toVariant(const QCborValue &value)
{
    switch (value.type()) {
    case QCborValue::Undefined:
        return {};
    case QCborValue::Null:
        return Variant::null();
    case QCborValue::Integer: {
        const qint64 number = value.toInteger();
        if (number >= INT32_MIN && number <= INT32_MAX)
            return static_cast<int32_t>(number);
        return static_cast<int64_t>(number);
    }
    case QCborValue::Double:
        return value.toDouble();
    case QCborValue::String:
        return value.toString();
    case QCborValue::True:
    case QCborValue::False:
        return value.toBool();
    case QCborValue::ByteArray:
        return value.toByteArray();
    case QCborValue::Array:
        return Variant(toList(value.toArray()));
    case QCborValue::Tag:
        return fromTagged(value);
    default:
        throw EVariantError(QStringLiteral("Valor desconocido en el mensaje del servidor"));
    }
}

QCborValue fromParams(const TParams &params)
{
    QCborArray array;
    for (int i = 0; i < params.Count(); ++i) {
        const TParam &param = params[i];
        array.append(QCborArray{param.Name(), int(param.DataType()), fromVariant(param.Value())});
    }
    return array;
}

TParams toParams(const QCborValue &value)
{
    TParams params;
    for (const QCborValue &entry : value.toArray()) {
        const QCborArray fields = entry.toArray();
        TParam &param =
            params.CreateParam(static_cast<TFieldType>(fields.at(1).toInteger()), fields.at(0).toString(), ptInput);
        param.SetValue(toVariant(fields.at(2)));
    }
    return params;
}

QCborValue fromPacket(const DataPacket &packet)
{
    QCborArray columns;
    for (const ColumnDef &column : packet.columns())
        columns.append(QCborArray{column.name, int(column.dataType), column.size, column.required});
    QCborArray rows;
    for (int row = 0; row < packet.rowCount(); ++row) {
        QCborArray values;
        for (int column = 0; column < packet.columnCount(); ++column)
            values.append(fromVariant(packet.value(row, column)));
        rows.append(values);
    }
    return QCborMap{{QStringLiteral("columns"), columns}, {QStringLiteral("rows"), rows}};
}

DataPacket toPacket(const QCborValue &value)
{
    QVector<ColumnDef> columns;
    for (const QCborValue &column : value[QStringLiteral("columns")].toArray())
        columns.append(toColumn(column.toArray()));
    DataPacket packet(columns);
    const QCborArray rows = value[QStringLiteral("rows")].toArray();
    packet.reserve(int(rows.size()));
    VariantList values(columns.size());
    for (const QCborValue &row : rows) {
        const QCborArray cells = row.toArray();
        if (cells.size() != columns.size())
            throw EDatabaseError(QStringLiteral("Respuesta del servidor mal formada"));
        for (qsizetype i = 0; i < cells.size(); ++i)
            values[i] = toVariant(cells.at(i));
        packet.appendRow(values);
    }
    return packet;
}

QCborMap callRequest(const QString &method, const VariantList &args)
{
    return {{QStringLiteral("op"), QStringLiteral("call")},
            {QStringLiteral("method"), method},
            {QStringLiteral("args"), fromList(args)}};
}

QCborMap recordsRequest(const QString &provider, const QString &commandText, const TParams &params)
{
    return {{QStringLiteral("op"), QStringLiteral("records")},
            {QStringLiteral("provider"), provider},
            {QStringLiteral("text"), commandText},
            {QStringLiteral("params"), fromParams(params)}};
}

QCborMap callReply(const Variant &result, const VariantList &args)
{
    return {{QStringLiteral("ok"), true},
            {QStringLiteral("result"), fromVariant(result)},
            {QStringLiteral("args"), fromList(args)}};
}

QCborMap recordsReply(const DataPacket &packet)
{
    return {{QStringLiteral("ok"), true}, {QStringLiteral("packet"), fromPacket(packet)}};
}

QCborMap errorReply(const Exception &error)
{
    return {{QStringLiteral("ok"), false},
            {QStringLiteral("class"), error.className()},
            {QStringLiteral("message"), error.message()}};
}

std::unique_ptr<Exception> errorOf(const QCborMap &reply)
{
    const QString className = reply.value(QStringLiteral("class")).toString();
    const QString message = reply.value(QStringLiteral("message")).toString();
    if (className == QLatin1String("EDatabaseError"))
        return std::make_unique<EDatabaseError>(message);
    if (className == QLatin1String("EConvertError"))
        return std::make_unique<EConvertError>(message);
    if (className == QLatin1String("EVariantError"))
        return std::make_unique<EVariantError>(message);
    if (className == QLatin1String("EListError"))
        return std::make_unique<EListError>(message);
    return std::make_unique<Exception>(message);
}

} // namespace Wire
