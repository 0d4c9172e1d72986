/*
 * Checks the fields, searches and bookmarks of a client dataset over three contract rows. Fields
 * are tested both as made from the columns on opening and as persistent objects attached
 * beforehand, with null values, conversions, calculated values and display text. The persistent
 * ones come from a fixture whose field order and types differ from the columns. The Locate tests
 * run a table of keys and options from a fixed starting row, and the bookmark test follows a mark
 * until its rows are gone.
 */
#include "DataTestSupport.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"

namespace {

// Rows as a server hands them back: lower-case column names, CHAR columns padded.
DataPacket contractRows()
{
    const QVector<ColumnDef> columns = {
        {QStringLiteral("cod_empl"), ftFloat},
        {QStringLiteral("nom_empl"), ftFixedChar, 10},
        {QStringLiteral("ciudad"), ftString, 20},
        {QStringLiteral("cod_ccos"), ftInteger},
        {QStringLiteral("fec_ingr"), ftDateTime},
    };
    // The cases below depend on these values: the names mix upper and lower case and are padded to
    // ten characters, row 2 has no city and no date, and COD_CCOS is 20 in two rows, so a search
    // for it together with "Bogotá" has to go past the first 20.
    return makePacket(columns, {
        {Variant(101.0), Variant("Ana       "), Variant("Cali"), Variant(20), Variant::fromDate(EncodeDate(2020, 1, 31))},
        {Variant(102.0), Variant("andres    "), Variant::null(), Variant(30), Variant::null()},
        {Variant(103.0), Variant("Beatriz   "), Variant("Bogotá"), Variant(20), Variant::fromDate(EncodeDate(2021, 6, 1))},
    });
}

TEST(DataSetFields, DefaultFieldsFollowTheColumnsAndIgnoreLetterCase)
{
    ServedDataSet served(contractRows());
    TClientDataSet &ds = served.dataSet;
    // No field objects are attached, so there are none until Open makes one for each of the five
    // columns.
    EXPECT_EQ(ds.FieldCount(), 0);
    ds.Open();
    ASSERT_EQ(ds.FieldCount(), 5);
    // Lookup ignores letter case, but the field keeps the column's own spelling as its FieldName.
    TField *name = ds.FieldByName(QStringLiteral("NOM_EMPL"));
    EXPECT_EQ(name, ds.FindField(QStringLiteral("Nom_Empl")));
    EXPECT_EQ(name->FieldName(), QStringLiteral("nom_empl"));
    EXPECT_EQ(name->Index(), 1);
    EXPECT_TRUE(name->FixedChar());
    EXPECT_EQ(name->Size(), 10);
    EXPECT_EQ(name->AsString(), QStringLiteral("Ana       ")) << "fixed text keeps the server's padding";
    EXPECT_EQ(ds.FieldByName(QStringLiteral("COD_EMPL"))->AsFloat(), 101.0);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("fec_ingr"))->AsDateTime(), EncodeDate(2020, 1, 31));
    // For an unknown name FindField gives null, whereas FieldByName raises.
    EXPECT_EQ(ds.FindField(QStringLiteral("missing")), nullptr);
    EXPECT_EQ(messageOf<EDatabaseError>([&] { ds.FieldByName(QStringLiteral("missing")); }),
              QStringLiteral("QryTest: Field 'missing' not found"));
    ds.Close();
    EXPECT_EQ(ds.FieldCount(), 0) << "fields made from the columns go with the rows";
}

// A reopened dataset's fields are those of its new columns, whatever was done to the fields of
// the last opening.
TEST(DataSetFields, ReopenedDataSetFieldsAreAsNew)
{
    ServedDataSet served(contractRows());
    TClientDataSet &ds = served.dataSet;
    ds.Open();
    // Valid only for this opening: default fields go with the rows, so the pointer is not used
    // after Close.
    TField *name = ds.FieldByName(QStringLiteral("nom_empl"));
    // Each property is moved away from the value the loop below expects of a new field, so
    // anything carried over to the next opening shows up.
    name->SetDisplayLabel(QStringLiteral("Nombre"));
    name->SetDisplayFormat(QStringLiteral("0.00"));
    name->SetVisible(false);
    name->SetFixedChar(false);
    name->SetName(QStringLiteral("QryTestNOM_EMPL"));
    ds.Close();

    // The first opening had five columns; these have two, six and none. In the first case nom_empl
    // comes back at the same index 1, but as varying text of size 6 and required, so a field
    // matched by name or position alone would show its old type.
    const struct {
        const char *name;
        QVector<ColumnDef> columns;
    } cases[] = {
        {"fewer columns", {{QStringLiteral("A"), ftInteger}, {QStringLiteral("nom_empl"), ftString, 6, true}}},
        {"more columns",
         {{QStringLiteral("A"), ftInteger}, {QStringLiteral("B"), ftFixedChar, 3}, {QStringLiteral("C"), ftFloat},
          {QStringLiteral("D"), ftDateTime}, {QStringLiteral("E"), ftBoolean}, {QStringLiteral("F"), ftLargeint}}},
        {"no columns", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Rows are not needed, since the fields come from the columns. The new packet is seen at
        // the next Open.
        served.provider.setRows(QStringLiteral("Rows"), DataPacket(c.columns));
        ds.Open();
        // Has to stop the test on a mismatch, because the loop uses the field index to read
        // c.columns as well.
        ASSERT_EQ(ds.FieldCount(), c.columns.size());
        for (int i = 0; i < ds.FieldCount(); ++i) {
            const TField *field = ds.Fields()[i];
            const ColumnDef &column = c.columns[i];
            EXPECT_EQ(field->FieldName(), column.name);
            EXPECT_EQ(field->DataType(), column.dataType);
            EXPECT_EQ(field->Size(), column.size);
            EXPECT_EQ(field->Required(), column.required);
            // The flag follows the new column's type: true for "B", false for nom_empl, which is
            // no longer fixed text.
            EXPECT_EQ(field->FixedChar(), column.dataType == ftFixedChar);
            EXPECT_EQ(field->DisplayLabel(), column.name);
            EXPECT_TRUE(field->DisplayFormat().isEmpty());
            EXPECT_TRUE(field->Visible());
            EXPECT_TRUE(field->Name().isEmpty());
            EXPECT_EQ(field->DataSet(), &ds);
            EXPECT_EQ(field->Index(), i);
        }
        ds.Close();
    }
}

TEST(DataSetFields, NullValuesReadAsEmptyAndZero)
{
    ServedDataSet served(contractRows());
    served.dataSet.Open();
    // Row 2 is the one with null in both CIUDAD and FEC_INGR.
    served.dataSet.Next();
    const TField *city = served.dataSet.FieldByName(QStringLiteral("CIUDAD"));
    const TField *date = served.dataSet.FieldByName(QStringLiteral("FEC_INGR"));
    EXPECT_TRUE(city->IsNull());
    EXPECT_TRUE(city->Value().isNull());
    EXPECT_EQ(city->AsString(), QString());
    // The typed getters turn null into zero or empty text, so only IsNull or Value can tell a
    // missing date from the date 0.
    EXPECT_EQ(date->AsDateTime(), 0.0);
    EXPECT_EQ(date->AsInteger(), 0);
    EXPECT_EQ(date->DisplayText(), QString());
}

TEST(DataSetFields, FieldsOfAnEmptyResultReadNull)
{
    ServedDataSet served(DataPacket({{QStringLiteral("nom_ccos"), ftString, 90}}));
    served.dataSet.Open();
    EXPECT_TRUE(served.dataSet.IsEmpty());
    // The field exists because the packet has the column, and without a current row it reads as
    // null. On a closed dataset, reading a field raises instead.
    EXPECT_TRUE(served.dataSet.FieldByName(QStringLiteral("NOM_CCOS"))->IsNull());
}

// Three fields attached while the dataset is closed. They stand in another order than the columns,
// centre is a Smallint field over an integer column, and CIUDAD and FEC_INGR have no field at all.
class PersistentFields : public ::testing::Test
{
protected:
    PersistentFields()
    {
        employee.SetFieldName(QStringLiteral("COD_EMPL"));
        centre.SetFieldName(QStringLiteral("COD_CCOS"));
        name.SetFieldName(QStringLiteral("NOM_EMPL"));
        name.SetFixedChar(true);
        // The order of attaching gives the indexes: centre 0, employee 1, name 2. The casts are
        // needed because a braced list must have one element type.
        for (TField *field : {static_cast<TField *>(&centre), static_cast<TField *>(&employee), static_cast<TField *>(&name)})
            field->SetDataSet(&ds);
    }

    // The dataset's name is the prefix of the error messages expected below.
    ServedDataSet served{contractRows(), QStringLiteral("QryNmContr")};
    TClientDataSet &ds = served.dataSet;
    TSmallintField centre{nullptr, QStringLiteral("QryNmContrCOD_CCOS")};
    TFloatField employee{nullptr, QStringLiteral("QryNmContrCOD_EMPL")};
    TStringField name{nullptr, QStringLiteral("QryNmContrNOM_EMPL"), 10};
};

TEST_F(PersistentFields, BindToTheirColumnsInDeclaredOrder)
{
    ds.Open();
    EXPECT_EQ(ds.Fields(), (QVector<TField *>{&centre, &employee, &name}));
    EXPECT_EQ(centre.Index(), 0);
    EXPECT_EQ(centre.Value().kind(), Variant::Kind::Smallint) << "a Smallint field over an integer column converts";
    EXPECT_EQ(centre.AsInteger(), 20);
    EXPECT_EQ(name.AsString(), QStringLiteral("Ana       "));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("cod_empl")), &employee);
    // The set of fields is fixed while the dataset is open, so detaching one is refused.
    EXPECT_EQ(messageOf<EDatabaseError>([&] { name.SetDataSet(nullptr); }),
              QStringLiteral("QryNmContr: Cannot perform this operation on an open dataset"));
}

// One persistent field without a column fails the whole open, although the other three would bind.
// The exception comes before AfterOpen.
TEST_F(PersistentFields, MissingColumnKeepsTheDataSetClosed)
{
    TIntegerField level(nullptr, QStringLiteral("QryNmContrRMT_NIVE"));
    level.SetFieldName(QStringLiteral("RMT_NIVE"));
    level.SetDataSet(&ds);
    bool afterOpen = false;
    ds.AfterOpen = [&](TDataSet *) { afterOpen = true; };
    EXPECT_EQ(messageOf<EDatabaseError>([&] { ds.Open(); }), QStringLiteral("QryNmContr: Field 'RMT_NIVE' not found"));
    EXPECT_FALSE(ds.Active());
    EXPECT_FALSE(afterOpen);
    EXPECT_EQ(messageOf<EDatabaseError>([&] { level.Value(); }),
              QStringLiteral("QryNmContr: Cannot perform this operation on a closed dataset"));

    // Detaching is allowed here because the failed open left the dataset closed; the fixture's own
    // three fields then bind as usual.
    level.SetDataSet(nullptr);
    ds.Open();
    EXPECT_EQ(ds.FieldCount(), 3);
}

TEST_F(PersistentFields, SmallintOutOfRangeIsAnError)
{
    served.provider.setRows(QStringLiteral("Rows"),
                            makePacket({{QStringLiteral("COD_CCOS"), ftInteger}, {QStringLiteral("COD_EMPL"), ftFloat},
                                        {QStringLiteral("NOM_EMPL"), ftFixedChar, 10}},
                                       {{Variant(70000), Variant(1.0), Variant("x")}}));
    // 70000 is above 32767, the largest 16-bit value, yet opening succeeds; the error comes only
    // when the field's value is read. A Smallint parameter given the same number keeps its low 16
    // bits instead.
    ds.Open();
    EXPECT_FALSE(messageOf<EVariantError>([&] { centre.Value(); }).isEmpty());
}

TEST_F(PersistentFields, WritingIsOnlyForCalculatedFieldsWhileTheyAreCalculated)
{
    TStringField costName(nullptr, QStringLiteral("QryNmContrDtfNomCCos"), 100);
    costName.SetFieldName(QStringLiteral("DtfNomCCos"));
    costName.SetFieldKind(fkCalculated);
    costName.SetDataSet(&ds);
    // The dsCalcFields state holds while the handler runs, and it is what lets the write to
    // costName through.
    ds.OnCalcFields = [&](TDataSet *dataSet) {
        EXPECT_EQ(dataSet->State(), dsCalcFields);
        // Row 1 has 20 and gets "Ventas"; row 2 has 30 and gets null, which the check after Next
        // relies on.
        costName.SetValue(centre.AsInteger() == 20 ? Variant("Ventas") : Variant::null());
    };
    ds.Open();
    EXPECT_EQ(costName.AsString(), QStringLiteral("Ventas"));
    EXPECT_TRUE(costName.Calculated());
    // Two refusals for different reasons: a calculated field cannot be written outside its
    // calculation, and a data field cannot be written while the dataset is only browsing.
    EXPECT_EQ(messageOf<EDatabaseError>([&] { costName.SetAsString(QStringLiteral("x")); }),
              QStringLiteral("Field 'DtfNomCCos' cannot be modified"));
    EXPECT_EQ(messageOf<EDatabaseError>([&] { centre.SetAsInteger(1); }),
              QStringLiteral("QryNmContr: Dataset not in edit or insert mode"));
    ds.Next();
    EXPECT_TRUE(costName.IsNull());
}

// valueAt counts rows from 0 while RecNo counts from 1, so valueAt(1, ...) reads the row with
// RecNo 2.
TEST_F(PersistentFields, ValueAtReadsOtherRowsWithoutMoving)
{
    TStringField costName(nullptr, QStringLiteral("QryNmContrDtfNomCCos"), 100);
    costName.SetFieldName(QStringLiteral("DtfNomCCos"));
    costName.SetFieldKind(fkCalculated);
    costName.SetDataSet(&ds);
    int calculations = 0;
    int scrolls = 0;
    ds.OnCalcFields = [&](TDataSet *) {
        ++calculations;
        // Built from two other fields, so the text shows which row's values the handler saw.
        costName.SetAsString(QStringLiteral("centre %1 of %2").arg(centre.AsInteger()).arg(employee.AsFloat()));
    };
    ds.AfterScroll = [&](TDataSet *) { ++scrolls; };
    ds.Open();
    // Open has already calculated and scrolled for the first row; the counts below are to cover
    // valueAt alone.
    calculations = scrolls = 0;

    // The value comes converted to the field's Smallint kind, not in the column's integer kind.
    EXPECT_EQ(ds.valueAt(1, &centre), Variant(int16_t(30)));
    EXPECT_EQ(ds.valueAt(2, &name).toString(), QStringLiteral("Beatriz   "));
    // Reading data fields of other rows does not run the handler; only a calculated field of
    // another row does.
    EXPECT_EQ(calculations, 0);
    EXPECT_EQ(ds.valueAt(1, &costName).toString(), QStringLiteral("centre 30 of 102"));
    EXPECT_EQ(calculations, 1) << "the other row is calculated with that row standing in";
    EXPECT_EQ(ds.valueAt(0, &costName).toString(), QStringLiteral("centre 20 of 101"));
    EXPECT_EQ(calculations, 1) << "the current row's values are already calculated";

    // Calculating for another row must leave no trace: position, state and the current row's own
    // values, calculated ones included, are as before.
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(ds.State(), dsBrowse);
    EXPECT_EQ(centre.AsInteger(), 20);
    EXPECT_EQ(costName.AsString(), QStringLiteral("centre 20 of 101"));

    EXPECT_EQ(messageOf<EDatabaseError>([&] { ds.valueAt(3, &centre); }),
              QStringLiteral("QryNmContr: Record 3 is out of range (0 to 2)"));
    // A field that was never attached to this dataset is refused even though the row exists.
    TIntegerField stranger(nullptr, QStringLiteral("stranger"));
    EXPECT_FALSE(messageOf<EDatabaseError>([&] { ds.valueAt(0, &stranger); }).isEmpty());
}

TEST(DataSetFields, DisplayTextAppliesTheFormatByKind)
{
    ServedDataSet served(contractRows());
    TClientDataSet &ds = served.dataSet;
    ds.Open();
    TField *employee = ds.FieldByName(QStringLiteral("COD_EMPL"));
    TField *date = ds.FieldByName(QStringLiteral("FEC_INGR"));
    TField *name = ds.FieldByName(QStringLiteral("NOM_EMPL"));
    // The name field keeps the numeric format, so the check that its text is unchanged shows the
    // format being ignored. The date gets a date pattern of its own on the next line.
    for (TField *field : {employee, date, name})
        field->SetDisplayFormat(QStringLiteral("0.00"));
    date->SetDisplayFormat(QStringLiteral("yyyy"));
    // The expected text comes from FormatFloat and not from a literal, so the check holds for
    // whichever decimal separator that function writes.
    EXPECT_EQ(employee->DisplayText(), FormatFloat(QStringLiteral("0.00"), 101.0));
    EXPECT_EQ(date->DisplayText(), QStringLiteral("2020"));
    EXPECT_EQ(name->DisplayText(), name->AsString()) << "text has no display format";
    employee->SetDisplayFormat(QString());
    EXPECT_EQ(employee->DisplayText(), employee->AsString());
}

TEST(DataSetFields, FieldValuesOfSeveralFields)
{
    ServedDataSet served(contractRows());
    served.dataSet.Open();
    // Names are separated by semicolons, and the blank after one is skipped. Several names give an
    // array in the order asked for; a single name gives the plain value.
    const Variant values = served.dataSet.FieldValues(QStringLiteral("COD_CCOS; ciudad"));
    ASSERT_TRUE(values.isArray());
    EXPECT_EQ(values.elements(), (VariantList{Variant(20), Variant("Cali")}));
    EXPECT_EQ(served.dataSet.FieldValues(QStringLiteral("cod_ccos")), Variant(20));
}

struct LocateCase
{
    const char *name;
    const char *fields;
    // A plain value for one field, or an array with one element per field in the order of fields.
    Variant key;
    TLocateOptions options;
    int recNo; // 0: not found
};

TEST(DataSetLocate, Options)
{
    ServedDataSet served(contractRows());
    TClientDataSet &ds = served.dataSet;
    // Padding is disregarded for fixed text only: "Beatriz" finds "Beatriz   ", while "Cali " does
    // not find the varying text "Cali". The options concern text, so the number 30 given as "30"
    // is still found with both of them set.
    const LocateCase cases[] = {
        {"exact text ignores the padding", "NOM_EMPL", Variant("Beatriz"), {}, 3},
        {"letter case counts", "NOM_EMPL", Variant("ANA"), {}, 0},
        {"case-insensitive", "NOM_EMPL", Variant("ANA"), loCaseInsensitive, 1},
        {"partial key", "NOM_EMPL", Variant("Bea"), loPartialKey, 3},
        {"partial key keeps case", "NOM_EMPL", Variant("be"), loPartialKey, 0},
        {"partial and case-insensitive", "NOM_EMPL", Variant("AND"), loPartialKey | loCaseInsensitive, 2},
        {"a longer key is no prefix", "NOM_EMPL", Variant("Beatriz   x"), loPartialKey, 0},
        {"non-ASCII text", "ciudad", Variant("BOGOTÁ"), loCaseInsensitive, 3},
        {"varying text keeps its blanks", "CIUDAD", Variant("Cali "), {}, 0},
        {"number", "cod_ccos", Variant(30), {}, 2},
        {"number given as text", "COD_CCOS", Variant("30"), loCaseInsensitive | loPartialKey, 2},
        {"float against integer key", "COD_EMPL", Variant(103), {}, 3},
        {"date", "FEC_INGR", Variant::fromDate(EncodeDate(2021, 6, 1)), {}, 3},
        {"null key finds a null", "CIUDAD", Variant::null(), {}, 2},
        {"several fields", "COD_CCOS;CIUDAD", Variant(VariantList{Variant(20), Variant("Bogotá")}), {}, 3},
        {"several fields, one differs", "COD_CCOS;CIUDAD", Variant(VariantList{Variant(30), Variant("Cali")}), {}, 0},
        {"one field given as an array", "COD_CCOS", Variant(VariantList{Variant(30)}), {}, 2},
    };
    for (const LocateCase &c : cases) {
        SCOPED_TRACE(c.name);
        ds.Close();
        ds.Open();
        // Starting on row 2 shows that rows before the current one are searched too, as "ANA"
        // finds row 1, and that a failed search does not go back to the first row.
        ds.Next();
        EXPECT_EQ(ds.Locate(QString::fromUtf8(c.fields), c.key, c.options), c.recNo != 0);
        EXPECT_EQ(ds.RecNo(), c.recNo != 0 ? c.recNo : 2) << "not found leaves the current row";
    }
}

TEST(DataSetLocate, BadArguments)
{
    ServedDataSet served(contractRows());
    served.dataSet.Open();
    EXPECT_EQ(messageOf<EDatabaseError>([&] { served.dataSet.Locate(QStringLiteral("NOPE"), Variant(1)); }),
              QStringLiteral("QryTest: Field 'NOPE' not found"));
    // Two fields need a key with two elements; a single plain value raises an error and is not
    // treated as "not found".
    EXPECT_FALSE(messageOf<EDatabaseError>([&] { served.dataSet.Locate(QStringLiteral("COD_CCOS;CIUDAD"), Variant(20)); }).isEmpty());
}

TEST(DataSetBookmarks, ValidUntilTheRowsGo)
{
    ServedDataSet served(contractRows());
    TClientDataSet &ds = served.dataSet;
    // Asking a closed dataset for a bookmark gives an invalid one and does not raise.
    EXPECT_FALSE(ds.GetBookmark().isValid());
    ds.Open();
    ds.Last();
    const TBookmark mark = ds.GetBookmark();
    EXPECT_TRUE(ds.BookmarkValid(mark));
    ds.First();
    ds.GotoBookmark(mark);
    EXPECT_EQ(ds.RecNo(), 3);
    EXPECT_FALSE(ds.Eof()) << "a loop that goes on after a bookmark must not stop at once";
    // Has the current opening but a row number outside the three rows, so it is refused for its
    // row alone.
    const TBookmark beyond{7, mark.opening};
    EXPECT_FALSE(ds.BookmarkValid(beyond));
    EXPECT_EQ(messageOf<EDatabaseError>([&] { ds.GotoBookmark(beyond); }), QStringLiteral("QryTest: Record not found"));
    // Record numbers run from 1, so with three rows 4 is the first one too high.
    EXPECT_EQ(messageOf<EDatabaseError>([&] { ds.SetRecNo(4); }), QStringLiteral("QryTest: Record 4 is out of range (1 to 3)"));
    ds.Close();
    EXPECT_FALSE(ds.BookmarkValid(mark));
    // The same row number in new rows is another row.
    ds.Open();
    // Row 3 exists again after reopening, so the opening stored in the mark is what tells the old
    // rows from the new.
    EXPECT_FALSE(ds.BookmarkValid(mark));
    EXPECT_THROW(ds.GotoBookmark(mark), EDatabaseError);
}

} // namespace
