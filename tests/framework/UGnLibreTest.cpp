/*
 * Tests AbrirConsulta, which writes a list of values into a query's parameters and opens it, and
 * PrimerDiaMes, which gives the first day of a date's month. The query is served by an in-memory
 * provider that records its requests, so the tests can count fetches and see the parameter values
 * that were sent. Repeating the same values only goes back to the first row, while a changed
 * value, a null or an empty list fetches again. A table of cases then checks how the declared
 * parameter type and the type of the value decide what is stored.
 */
#include "framework/UGnLibre.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "platform/data/InMemoryProvider.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

// A prototype query as the module declares it: two 16-bit input parameters.
class AbrirConsultaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DataPacket rows({{QStringLiteral("cod_prot"), ftSmallint, 0, false},
                         {QStringLiteral("nom_prot"), ftFixedChar, 40, false}});
        rows.appendRow({Variant(int16_t(7)), Variant(QStringLiteral("Sueldos"))});
        rows.appendRow({Variant(int16_t(8)), Variant(QStringLiteral("Horas extra"))});
        server.setRows(QStringLiteral("DtsPNmTProt"), rows);
        query.SetProviderName(QStringLiteral("DtsPNmTProt"));
        query.SetRemoteServer(&server);
        query.SQL().Add(QStringLiteral("select cod_prot, nom_prot from nm_tprot"));
        query.SQL().Add(QStringLiteral("where cod_empr = :codempr and cod_prot = :codprot"));
        // The parameters come from the :names in the SQL, so their types can be set only after the
        // text has been added.
        for (int i = 0; i < query.Params().Count(); ++i) {
            query.Params()[i].SetDataType(ftSmallint);
            query.Params()[i].SetParamType(ptInput);
        }
    }

    int fetches() const { return server.requests().size(); }

    InMemoryProvider server;
    TClientDataSet query{nullptr, QStringLiteral("QryNmTProt")};
};

TEST_F(AbrirConsultaTest, SameValuesAgainOnlyReturnToTheFirstRow)
{
    AbrirConsulta(query, {Variant(3), Variant(7)});
    // Moves to row 2, so that RecNo() shows whether the second call went back to the first row.
    query.Next();
    AbrirConsulta(query, {Variant(3), Variant(7)});
    EXPECT_EQ(fetches(), 1);
    EXPECT_EQ(query.RecNo(), 1);
}

TEST_F(AbrirConsultaTest, ChangedValueReopensWithEveryValueWritten)
{
    AbrirConsulta(query, {Variant(3), Variant(7)});
    AbrirConsulta(query, {Variant(3), Variant(8)});
    ASSERT_EQ(fetches(), 2);
    // The values are passed as plain integers and arrive as 16-bit ones, because the declared
    // ftSmallint decides. The unchanged 3 is sent along with the new 8.
    EXPECT_EQ(server.requests().last().paramValues, (VariantList{Variant(int16_t(3)), Variant(int16_t(8))}));
    EXPECT_EQ(query.Params()[1].DataType(), ftSmallint);
}

TEST_F(AbrirConsultaTest, NullValueReopensAndKeepsTheFormerValue)
{
    AbrirConsulta(query, {Variant(3), Variant(7)});
    AbrirConsulta(query, {Variant(3), Variant::null()});
    EXPECT_EQ(fetches(), 2);
    // A null does not overwrite the parameter: the second fetch goes out with the 7 of the first
    // call.
    EXPECT_EQ(query.Params()[1].Value(), Variant(int16_t(7)));
}

TEST_F(AbrirConsultaTest, EmptyListRefreshesEveryTime)
{
    // An empty list leaves the parameters to the caller, so they are set here by hand; with
    // nothing to compare, each call fetches.
    query.Params()[0].SetAsSmallInt(3);
    query.Params()[1].SetAsSmallInt(7);
    AbrirConsulta(query, {});
    AbrirConsulta(query, {});
    EXPECT_EQ(fetches(), 2);
    EXPECT_TRUE(query.Active());
}

TEST_F(AbrirConsultaTest, UnassignedInputParameterIsNamedByPositionAndQuery)
{
    try {
        AbrirConsulta(query, {Variant(3)});
        FAIL() << "no exception";
    } catch (const Exception &e) {
        // Positions count from 1, so the missing second value is named as 2. The class name is
        // compared too, because this catch would also accept any derived exception.
        EXPECT_EQ(e.message(), QStringLiteral("No se ha asignado el parámetro 2 de la consulta QryNmTProt"));
        EXPECT_EQ(e.className(), QStringLiteral("Exception"));
    }
    EXPECT_FALSE(query.Active());
    EXPECT_EQ(fetches(), 0);
}

TEST_F(AbrirConsultaTest, NullOutputParametersRaiseNothing)
{
    // The check for unassigned values concerns input parameters, so an output one may stay null.
    query.Params()[1].SetParamType(ptOutput);
    AbrirConsulta(query, {Variant(3)});
    EXPECT_TRUE(query.Active());
}

TEST_F(AbrirConsultaTest, EmptyResultStaysOpenWithNullFields)
{
    server.setRows(QStringLiteral("DtsPNmTProt"),
                   DataPacket({{QStringLiteral("nom_prot"), ftFixedChar, 40, false}}));
    AbrirConsulta(query, {Variant(3), Variant(9)});
    EXPECT_TRUE(query.Active());
    EXPECT_TRUE(query.IsEmpty());
    EXPECT_TRUE(query.FieldByName(QStringLiteral("nom_prot"))->IsNull());
}

TEST_F(AbrirConsultaTest, TextThatIsNoNumberRaisesTheVariantError)
{
    // The text cannot become a 16-bit number, and the error comes before the query opens.
    EXPECT_THROW(AbrirConsulta(query, {Variant(3), Variant(QStringLiteral("siete"))}), EVariantError);
    EXPECT_FALSE(query.Active());
}

TEST_F(AbrirConsultaTest, MoreValuesThanParametersIsAListError)
{
    // The third value has no parameter to go to, as the statement names just two.
    EXPECT_THROW(AbrirConsulta(query, {Variant(3), Variant(7), Variant(1)}), EListError);
}

struct WriteCase
{
    const char *name;
    TFieldType declared;
    Variant value;
    TFieldType expectedType;
    Variant expectedValue;
};

// googletest finds this by argument lookup, so it has to stay in the namespace of WriteCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const WriteCase &c, std::ostream *os)
{
    *os << c.name;
}

class ParamWriteTest : public ::testing::TestWithParam<WriteCase>
{
};

TEST_P(ParamWriteTest, WritesByDeclaredTypeOrByTheValuesOwnType)
{
    const WriteCase &c = GetParam();
    InMemoryProvider server;
    server.setRows(QStringLiteral("P"), DataPacket({{QStringLiteral("x"), ftInteger, 0, false}}));
    TClientDataSet query(nullptr, QStringLiteral("Qry"));
    query.SetProviderName(QStringLiteral("P"));
    query.SetRemoteServer(&server);
    query.SetCommandText(QStringLiteral("select x from t where x = :p"));
    query.Params()[0].SetDataType(c.declared);
    query.Params()[0].SetParamType(ptInput);

    AbrirConsulta(query, {c.value});

    EXPECT_EQ(query.Params()[0].DataType(), c.expectedType);
    EXPECT_EQ(query.Params()[0].Value().type(), c.expectedValue.type());
    EXPECT_EQ(query.Params()[0].Value(), c.expectedValue);
}

// A smallint keeps the low 16 bits: 70000 - 65536 = 4464, and 40000 - 65536 = -25536. Word
// parameters are written as integers and change their type to ftInteger. For extended, BCD and
// unknown parameters the value's own type decides, so a double turns them into ftFloat and a date
// turns an unknown one into ftDateTime. A date parameter keeps the time part, the .5 in 45322.5.
// The case names end up in the test names and must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Tables, ParamWriteTest,
    ::testing::Values(
        WriteCase{"SmallintNarrows70000", ftSmallint, Variant(70000), ftSmallint, Variant(int16_t(4464))},
        WriteCase{"SmallintNarrows40000", ftSmallint, Variant(40000), ftSmallint, Variant(int16_t(-25536))},
        WriteCase{"IntegerFromText", ftInteger, Variant(QStringLiteral("42")), ftInteger, Variant(42)},
        WriteCase{"WordAsInteger", ftWord, Variant(int16_t(5)), ftInteger, Variant(5)},
        WriteCase{"StringFromNumber", ftString, Variant(12), ftString, Variant(QStringLiteral("12"))},
        WriteCase{"FloatFromInteger", ftFloat, Variant(2), ftFloat, Variant(2.0)},
        WriteCase{"DateFromDate", ftDate, Variant::fromDate(45322.5), ftDate, Variant::fromDate(45322.5)},
        WriteCase{"ExtendedGivenDoubleIsFloat", ftExtended, Variant(1.5), ftFloat, Variant(1.5)},
        WriteCase{"BcdGivenDoubleIsFloat", ftBCD, Variant(1.5), ftFloat, Variant(1.5)},
        WriteCase{"LargeintGivenInt64KeepsIt", ftLargeint, Variant(int64_t(1) << 40), ftLargeint,
                  Variant(int64_t(1) << 40)},
        WriteCase{"UnknownGivenSmallint", ftUnknown, Variant(int16_t(9)), ftSmallint, Variant(int16_t(9))},
        WriteCase{"UnknownGivenDateIsDateTime", ftUnknown, Variant::fromDate(45000), ftDateTime,
                  Variant::fromDate(45000)},
        WriteCase{"UnknownGivenBooleanKeepsIt", ftUnknown, Variant(true), ftBoolean, Variant(true)}),
    [](const ::testing::TestParamInfo<WriteCase> &info) { return std::string(info.param.name); });

TEST(PrimerDiaMes, GivesTheFirstOfTheMonthAtMidnight)
{
    // The time of day is dropped: 31 January 15:30 gives 1 January at midnight. The last case lies
    // below day zero of a TDateTime, 30 December 1899: its value is -1 + 0.25 = -0.75, and the
    // expected first of the month is -29.
    struct Case { TDateTime date; TDateTime expected; } cases[] = {
        {EncodeDate(2024, 1, 31) + EncodeTime(15, 30, 0, 0), EncodeDate(2024, 1, 1)},
        {EncodeDate(2024, 2, 29), EncodeDate(2024, 2, 1)},
        {EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 1)},
        {EncodeDate(1899, 12, 29) + 0.25, EncodeDate(1899, 12, 1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(PrimerDiaMes(c.date), c.expected);
    }
}

} // namespace
