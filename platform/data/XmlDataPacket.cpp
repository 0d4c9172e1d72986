/*
 * Writes a dataset as an XML data packet: METADATA describes the data fields, then ROWDATA holds
 * one ROW element per record with the values as attributes. Attribute names are settled before
 * anything is written, because the field descriptions and the rows must agree on them. The
 * declared type and the text of a value are both chosen through storageOf, so fieldTypeText and
 * valueText have to change together.
 */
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
        // Date storage covers several types, so the data type decides between them; ftTimeStamp
        // ends up as dateTime.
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
    // The parts run together with leading zeros: 5 March 2024 gives 20240305.
    return QStringLiteral("%1%2%3").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0'));
}

QString timeText(TDateTime value)
{
    int hour, minute, second, millisecond;
    DecodeTime(value, hour, minute, second, millisecond);
    // Milliseconds follow the seconds directly, padded to three digits: 9:05:07 and 30
    // milliseconds gives 09:05:07030.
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
    // Writes the fewest digits that read back as the same double, with a decimal point whatever
    // the user's locale.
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
    // A size of 0 counts as 1. With size 10 and a longest value of 14 characters the result is 14.
    // The width stands ahead of the rows in the packet, so each text field costs a pass over all
    // records beforehand.
    int width = std::max(field.Size(), 1);
    for (int record = 0; record < dataSet.RecordCount(); ++record) {
        const Variant value = dataSet.valueAt(record, &field);
        if (!value.isEmptyOrNull())
            width = std::max(width, int(value.toString().size()));
    }
    return width;
}

bool isXmlNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.';
}

bool isXmlName(const QString &name)
{
    // A digit, hyphen or point may follow but not lead, so "x2" passes and "2x" does not.
    return !name.isEmpty() && (name.front().isLetter() || name.front() == u'_')
           && std::all_of(name.begin(), name.end(), isXmlNameChar);
}

// The attribute name each field's values travel under in a row: the field name when it is an XML
// name, otherwise (an unaliased "sum(x)", say) that name made into one that no other field uses.
QStringList attributeNames(const QVector<const TField *> &fields)
{
    QStringList names;
    // Usable names are entered first and the others left empty, so that a made-up name is also
    // checked against the usable names of later fields.
    for (const TField *field : fields)
        names << (isXmlName(field->FieldName()) ? field->FieldName() : QString());
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (!names[i].isEmpty())
            continue;
        QString base = fields[i]->FieldName();
        for (QChar &c : base)
            if (!isXmlNameChar(c))
                c = u'_';
        // "2x" becomes "_2x", and an empty name becomes "_".
        if (base.isEmpty() || !(base.front().isLetter() || base.front() == u'_'))
            base.prepend(u'_');
        QString name = base;
        // "sum(x)" gives the base "sum_x_"; if that is taken, "sum_x_2" is tried, then "sum_x_3".
        // Names that differ only in letter case count as taken.
        for (int suffix = 2; names.contains(name, Qt::CaseInsensitive); ++suffix)
            name = base + QString::number(suffix);
        names[i] = name;
    }
    return names;
}

void writeField(QXmlStreamWriter &xml, const TDataSet &dataSet, const TField &field, const QString &attributeName)
{
    xml.writeEmptyElement(QStringLiteral("FIELD"));
    xml.writeAttribute(QStringLiteral("attrname"), attributeName);
    // The field's own name is added only when the attribute had to be renamed, so that a reader
    // can map it back.
    if (attributeName != field.FieldName())
        xml.writeAttribute(QStringLiteral("fieldname"), field.FieldName());
    xml.writeAttribute(QStringLiteral("fieldtype"), fieldTypeText(field));
    const ValueStorage storage = storageOf(field.DataType());
    if (storage == ValueStorage::Text || storage == ValueStorage::Any)
        xml.writeAttribute(QStringLiteral("WIDTH"), QString::number(textWidth(dataSet, field)));
    // At most one SUBTYPE is written, and the fixed-width flag is tested ahead of storage and
    // type.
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
    // Calculated and lookup fields are left out of both the description and the rows.
    for (const TField *field : dataSet.Fields())
        if (field->FieldKind() == fkData)
            fields.append(field);

    // Entry i belongs to fields[i]; both loops below rely on that pairing.
    const QStringList attributes = attributeNames(fields);

    QXmlStreamWriter xml(&device);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeStartElement(QStringLiteral("DATAPACKET"));
    xml.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    xml.writeStartElement(QStringLiteral("METADATA"));
    xml.writeStartElement(QStringLiteral("FIELDS"));
    for (qsizetype i = 0; i < fields.size(); ++i)
        writeField(xml, dataSet, *fields[i], attributes[i]);
    xml.writeEndElement(); // FIELDS
    xml.writeEmptyElement(QStringLiteral("PARAMS"));
    xml.writeEndElement(); // METADATA
    xml.writeStartElement(QStringLiteral("ROWDATA"));
    for (int record = 0; record < dataSet.RecordCount(); ++record) {
        xml.writeEmptyElement(QStringLiteral("ROW"));
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const Variant value = dataSet.valueAt(record, fields[i]);
            // A null is shown by leaving its attribute out. A record with nothing but nulls still
            // gets its ROW element, so the number of rows is kept.
            if (!value.isEmptyOrNull())
                xml.writeAttribute(attributes[i], valueText(*fields[i], value));
        }
    }
    xml.writeEndElement(); // ROWDATA
    xml.writeEndElement(); // DATAPACKET
    xml.writeEndDocument();
    // A failed write does not end the loops above; the writer remembers the error and it is
    // reported once, here.
    return !xml.hasError();
}
