#include "XmlDataPacket_p.h"

#include "DataSet.h"
#include "ValueStorage_p.h"

#include <QLocale>
#include <QXmlStreamWriter>

#include <algorithm>

namespace {

QString fieldTypeText(const TField &field)
{
    switch (storageOf(field.DataType())) {
    case ValueStorage::Int16: return QStringLiteral("i2");
    case ValueStorage::Int32: return QStringLiteral("i4");
    case ValueStorage::Int64: return QStringLiteral("i8");
    case ValueStorage::Double: return QStringLiteral("r8");
    case ValueStorage::Date:
        if (field.DataType() == ftDate)
            return QStringLiteral("date");
        if (field.DataType() == ftTime)
            return QStringLiteral("time");
        return QStringLiteral("dateTime");
    case ValueStorage::Boolean: return QStringLiteral("boolean");
    case ValueStorage::Bytes: return QStringLiteral("bin.hex");
    case ValueStorage::Text:
    case ValueStorage::Any: return QStringLiteral("string");
    }
    return QStringLiteral("string");
}

QString dateText(TDateTime value)
{
    int year, month, day;
    DecodeDate(value, year, month, day);
    return QStringLiteral("%1%2%3").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0'));
}

QString timeText(TDateTime value)
{
    int hour, minute, second, millisecond;
    DecodeTime(value, hour, minute, second, millisecond);
    return QStringLiteral("%1:%2:%3%4")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'))
        .arg(second, 2, 10, QLatin1Char('0'))
        .arg(millisecond, 3, 10, QLatin1Char('0'));
}

QString valueText(const TField &field, const Variant &value)
{
    switch (storageOf(field.DataType())) {
    case ValueStorage::Int16:
    case ValueStorage::Int32:
    case ValueStorage::Int64: return QString::number(value.toInt64());
    case ValueStorage::Double: return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case ValueStorage::Date:
        if (field.DataType() == ftDate)
            return dateText(value.toDate());
        if (field.DataType() == ftTime)
            return timeText(value.toDate());
        return dateText(value.toDate()) + u'T' + timeText(value.toDate());
    case ValueStorage::Boolean: return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case ValueStorage::Bytes: return QString::fromLatin1(value.toBytes().toBase64());
    case ValueStorage::Text:
    case ValueStorage::Any: return value.toString();
    }
    return value.toString();
}

// Width of a text field: its size, or the longest value when that is longer (no value is cut).
int textWidth(const TDataSet &dataSet, const TField &field)
{
    int width = std::max(field.Size(), 1);
    for (int record = 0; record < dataSet.RecordCount(); ++record) {
        const Variant value = dataSet.valueAt(record, &field);
        if (!value.isEmptyOrNull())
            width = std::max(width, int(value.toString().size()));
    }
    return width;
}

void writeField(QXmlStreamWriter &xml, const TDataSet &dataSet, const TField &field)
{
    xml.writeEmptyElement(QStringLiteral("FIELD"));
    xml.writeAttribute(QStringLiteral("attrname"), field.FieldName());
    xml.writeAttribute(QStringLiteral("fieldtype"), fieldTypeText(field));
    const ValueStorage storage = storageOf(field.DataType());
    if (storage == ValueStorage::Text || storage == ValueStorage::Any)
        xml.writeAttribute(QStringLiteral("WIDTH"), QString::number(textWidth(dataSet, field)));
    if (field.FixedChar())
        xml.writeAttribute(QStringLiteral("SUBTYPE"), QStringLiteral("FixedChar"));
    else if (storage == ValueStorage::Bytes)
        xml.writeAttribute(QStringLiteral("SUBTYPE"), QStringLiteral("Binary"));
    else if (field.DataType() == ftCurrency)
        xml.writeAttribute(QStringLiteral("SUBTYPE"), QStringLiteral("Money"));
    if (field.Required())
        xml.writeAttribute(QStringLiteral("required"), QStringLiteral("true"));
}

} // namespace

bool writeXmlDataPacket(QIODevice &device, const TDataSet &dataSet)
{
    QVector<const TField *> fields;
    for (const TField *field : dataSet.Fields())
        if (field->FieldKind() == fkData)
            fields.append(field);

    QXmlStreamWriter xml(&device);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeStartElement(QStringLiteral("DATAPACKET"));
    xml.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    xml.writeStartElement(QStringLiteral("METADATA"));
    xml.writeStartElement(QStringLiteral("FIELDS"));
    for (const TField *field : fields)
        writeField(xml, dataSet, *field);
    xml.writeEndElement(); // FIELDS
    xml.writeEmptyElement(QStringLiteral("PARAMS"));
    xml.writeEndElement(); // METADATA
    xml.writeStartElement(QStringLiteral("ROWDATA"));
    for (int record = 0; record < dataSet.RecordCount(); ++record) {
        xml.writeEmptyElement(QStringLiteral("ROW"));
        for (const TField *field : fields) {
            const Variant value = dataSet.valueAt(record, field);
            if (!value.isEmptyOrNull())
                xml.writeAttribute(field->FieldName(), valueText(*field, value));
        }
    }
    xml.writeEndElement(); // ROWDATA
    xml.writeEndElement(); // DATAPACKET
    xml.writeEndDocument();
    return !xml.hasError();
}
