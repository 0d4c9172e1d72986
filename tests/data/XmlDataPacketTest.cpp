/*
 * Saves a client data set to XML with SaveToFile and reads the file back with a plain XML stream
 * reader, so the format is judged apart from the code that wrote it. The fixture puts two rows
 * into a provider; the tests open the data set, save into a temporary folder and compare the
 * attributes of the FIELD and ROW elements. They cover types, widths, nulls, number and date
 * texts, calculated fields, column names that XML does not allow, and failed saves. The data set
 * has to be open before it is saved.
 */
#include "DataTestSupport.h"

#include "platform/rtl/DateTime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

// Both attribute lists keep document order, so a test can address a column or a row by its index.
// The element names come from start tags at any depth, without their nesting.
struct ReadPacket
{
    QList<QXmlStreamAttributes> fields;
    QList<QXmlStreamAttributes> rows;
    QStringList elements;
};

// EXPECT is used here because the ASSERT macros return without a value, which a function returning
// a packet does not allow. A file that cannot be opened therefore records failures and still gives
// back an empty packet.
ReadPacket readPacket(const QString &fileName)
{
    QFile file(fileName);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    ReadPacket packet;
    QXmlStreamReader xml(&file);
    // atEnd() also turns true after a parse error, so a malformed file ends the loop early; the
    // hasError() check below tells that apart from a real end of document.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        packet.elements << xml.name().toString();
        if (xml.name() == u"FIELD")
            packet.fields << xml.attributes();
        else if (xml.name() == u"ROW")
            packet.rows << xml.attributes();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return packet;
}

class XmlDataPacket : public ::testing::Test
{
protected:
    XmlDataPacket()
    {
        // DESCR has size 0, so the width in the file has to come from the data: the longest text,
        // "longer than six", has 15 characters, hence the WIDTH of 15 expected below.
        const QVector<ColumnDef> columns = {
            {QStringLiteral("COD_EMPR"), ftSmallint, 0, true},
            {QStringLiteral("NOM_EMPL"), ftFixedChar, 6},
            {QStringLiteral("DESCR"), ftString, 0},
            {QStringLiteral("COD_EMPL"), ftFloat},
            {QStringLiteral("FEC_INGR"), ftDateTime},
            {QStringLiteral("IND_ACTI"), ftBoolean},
        };
        // The first row carries markup characters, quotes and a non-ASCII letter, which must
        // survive escaping and encoding. The second has nulls in NOM_EMPL and FEC_INGR.
        served.provider.setRows(QStringLiteral("Rows"),
                                makePacket(columns, {
            {Variant(int16_t(1)), Variant("Ana   "), Variant("<a & \"b\"> ñ"), Variant(1234.5),
             Variant::fromDate(EncodeDate(2024, 3, 15) + EncodeTime(10, 30, 5, 7)), Variant(true)},
            {Variant(int16_t(2)), Variant::null(), Variant("longer than six"), Variant(-0.1), Variant::null(), Variant(false)},
        }));
        // The calculated field is merely prepared here. It joins the data set when a test calls
        // SetDataSet on it.
        costName.SetFieldName(QStringLiteral("DtfNomCCos"));
        costName.SetFieldKind(fkCalculated);
        ds.OnCalcFields = [this](TDataSet *) { costName.SetAsString(QStringLiteral("calc")); };
    }

    QString target(const QString &name) const { return dir.filePath(name); }

    ServedDataSet served{DataPacket()};
    // Bound to a member of served, so served has to stay declared before it.
    TClientDataSet &ds = served.dataSet;
    TStringField costName{nullptr, QStringLiteral("calc"), 10};
    QTemporaryDir dir;
};

TEST_F(XmlDataPacket, FieldsAndRowsReadBack)
{
    ds.Open();
    ds.SaveToFile(target(QStringLiteral("rows.xml")));
    const ReadPacket packet = readPacket(target(QStringLiteral("rows.xml")));

    EXPECT_EQ(packet.elements.mid(0, 3), (QStringList{"DATAPACKET", "METADATA", "FIELDS"}));
    ASSERT_EQ(packet.fields.size(), 6);
    // An empty string here means that the attribute is absent or empty, as value() gives an empty
    // text for a missing name.
    const struct
    {
        const char *name, *type, *width, *subtype, *required;
    } expected[] = {
        {"COD_EMPR", "i2", "", "", "true"},   {"NOM_EMPL", "string", "6", "FixedChar", ""},
        {"DESCR", "string", "15", "", ""},    {"COD_EMPL", "r8", "", "", ""},
        {"FEC_INGR", "dateTime", "", "", ""}, {"IND_ACTI", "boolean", "", "", ""},
    };
    for (int i = 0; i < packet.fields.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        const QXmlStreamAttributes &field = packet.fields[i];
        EXPECT_EQ(field.value(QLatin1String("attrname")), QString::fromUtf8(expected[i].name));
        EXPECT_EQ(field.value(QLatin1String("fieldtype")), QString::fromUtf8(expected[i].type));
        EXPECT_EQ(field.value(QLatin1String("WIDTH")), QString::fromUtf8(expected[i].width));
        EXPECT_EQ(field.value(QLatin1String("SUBTYPE")), QString::fromUtf8(expected[i].subtype));
        EXPECT_EQ(field.value(QLatin1String("required")), QString::fromUtf8(expected[i].required));
    }

    ASSERT_EQ(packet.rows.size(), 2);
    const QXmlStreamAttributes &first = packet.rows[0];
    EXPECT_EQ(first.value(QLatin1String("COD_EMPR")), QStringLiteral("1"));
    EXPECT_EQ(first.value(QLatin1String("NOM_EMPL")), QStringLiteral("Ana   "));
    EXPECT_EQ(first.value(QLatin1String("DESCR")), QStringLiteral("<a & \"b\"> ñ"));
    EXPECT_EQ(first.value(QLatin1String("COD_EMPL")), QStringLiteral("1234.5"));
    // The date has no hyphens and the milliseconds follow the seconds without a separator: 5
    // seconds and 7 milliseconds become 05007.
    EXPECT_EQ(first.value(QLatin1String("FEC_INGR")), QStringLiteral("20240315T10:30:05007"));
    EXPECT_EQ(first.value(QLatin1String("IND_ACTI")), QStringLiteral("TRUE"));
    const QXmlStreamAttributes &second = packet.rows[1];
    EXPECT_FALSE(second.hasAttribute(QLatin1String("NOM_EMPL"))) << "null values are left out";
    EXPECT_FALSE(second.hasAttribute(QLatin1String("FEC_INGR")));
    EXPECT_EQ(second.value(QLatin1String("COD_EMPL")), QStringLiteral("-0.1"));
    EXPECT_EQ(second.value(QLatin1String("IND_ACTI")), QStringLiteral("FALSE"));
}

TEST_F(XmlDataPacket, CalculatedFieldsStayOut)
{
    // With fields attached by hand before Open, the data set has just these two instead of one for
    // each of the six columns. The calculated one is left out, and the attribute takes the field's
    // own spelling, cod_empr, not the column's COD_EMPR.
    TSmallintField company(nullptr, QStringLiteral("company"));
    company.SetFieldName(QStringLiteral("cod_empr"));
    company.SetDataSet(&ds);
    costName.SetDataSet(&ds);
    ds.Open();
    ds.SaveToFile(target(QStringLiteral("rows.xml")));
    const ReadPacket packet = readPacket(target(QStringLiteral("rows.xml")));
    ASSERT_EQ(packet.fields.size(), 1);
    EXPECT_EQ(packet.fields[0].value(QLatin1String("attrname")), QStringLiteral("cod_empr"));
    EXPECT_EQ(packet.rows[1].value(QLatin1String("cod_empr")), QStringLiteral("2"));
    EXPECT_EQ(packet.rows[1].size(), 1);
}

// Column names a statement gives without an alias are no XML names; the file must still read.
TEST_F(XmlDataPacket, ColumnNamesThatAreNoXmlNamesStillMakeAFile)
{
    // Characters that XML names do not allow become underscores, so sum(a.val_acum) turns into
    // sum_a.val_acum_, which is already the real name of the second column. An element may not
    // carry the same attribute twice, so the first column gets the suffix 2, although it comes
    // earlier. A name may not begin with a digit either, hence _1_total. The fieldname attribute
    // keeps the original name where it had to change.
    ServedDataSet sums(makePacket({{QStringLiteral("sum(a.val_acum)"), ftFloat},
                                   {QStringLiteral("sum_a.val_acum_"), ftFloat},
                                   {QStringLiteral("1 total"), ftInteger}},
                                  {{Variant(10.5), Variant(2.0), Variant(int32_t(3))}}));
    sums.dataSet.Open();
    sums.dataSet.SaveToFile(target(QStringLiteral("sums.xml")));
    const ReadPacket packet = readPacket(target(QStringLiteral("sums.xml")));
    ASSERT_EQ(packet.fields.size(), 3);
    const struct
    {
        const char *attribute, *fieldName;
    } expected[] = {{"sum_a.val_acum_2", "sum(a.val_acum)"}, {"sum_a.val_acum_", ""}, {"_1_total", "1 total"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(packet.fields[i].value(QLatin1String("attrname")), QString::fromUtf8(expected[i].attribute));
        EXPECT_EQ(packet.fields[i].value(QLatin1String("fieldname")), QString::fromUtf8(expected[i].fieldName));
    }
    ASSERT_EQ(packet.rows.size(), 1);
    EXPECT_EQ(packet.rows[0].value(QLatin1String("sum_a.val_acum_2")), QStringLiteral("10.5"));
    EXPECT_EQ(packet.rows[0].value(QLatin1String("sum_a.val_acum_")), QStringLiteral("2"));
    EXPECT_EQ(packet.rows[0].value(QLatin1String("_1_total")), QStringLiteral("3"));
}

TEST_F(XmlDataPacket, FailuresLeaveNothingHalfWritten)
{
    EXPECT_FALSE(messageOf<EDatabaseError>([&] { ds.SaveToFile(target(QStringLiteral("closed.xml"))); }).isEmpty());
    EXPECT_FALSE(QFile::exists(target(QStringLiteral("closed.xml"))));

    ds.Open();
    const QString missingFolder = target(QStringLiteral("no/such/folder/rows.xml"));
    EXPECT_TRUE(messageOf<Exception>([&] { ds.SaveToFile(missingFolder); }).contains(missingFolder));

    const QString existing = target(QStringLiteral("old.xml"));
    {
        // The inner block closes the file before the save. Its 100000 bytes are far more than the
        // saved packet needs, so writing over it without truncating would leave a tail of x that
        // the reader reports as an error.
        QFile old(existing);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(100000, 'x'));
    }
    // XML 1.0 cannot carry this control character, not even as a character reference, so the save
    // has to fail on the data after the target has been chosen.
    ServedDataSet control(makePacket({{QStringLiteral("T"), ftString, 5}}, {{Variant("a\x01b")}}));
    control.dataSet.Open();
    EXPECT_TRUE(messageOf<Exception>([&] { control.dataSet.SaveToFile(existing); }).contains(QStringLiteral("control character")));
    EXPECT_EQ(QFileInfo(existing).size(), 100000) << "a failed save keeps the old file";

    ds.SaveToFile(existing);
    EXPECT_EQ(readPacket(existing).rows.size(), 2) << "the old file is replaced whole";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.xml")}) << "no temporary file left";
}

} // namespace
