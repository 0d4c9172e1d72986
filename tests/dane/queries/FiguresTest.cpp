// The five figures of each contracts row and level row, and the level names.
#include "PayrollRows.h"
#include "QueriesFixture.h"

#include "tests/appserver/TestDatabase.h"

#include "dane/DTovrike.h"
#include "dane/UTovrike.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "suite/mendrel/SClientDataSet.h"

#include <QSqlQuery>

namespace {

// The provider through which the five figures are summed; counting its requests tells how many
// sums a move onto a row asked for.
const QString sums = QStringLiteral("DtsPTemporal");

// The figures are added to running values whenever a data set moves onto a row, and opening a
// query is already such a move. A test therefore sets the report parameters first, zeroes the
// running values next and opens the query last; another order would add figures for the wrong
// period or leave old ones in.
class Figures : public DaneQueriesTest
{
protected:
    // Reopens the contracts query on one of the tests' contracts; the open moves onto its row.
    void selectContract(const char *number)
    {
        selectEqual(QStringLiteral("NRO_CONT"), QString::fromLatin1(number));
        // With exactly one row, the open adds the figures once and the expected values need no
        // factor.
        ASSERT_EQ(dtm().QryNmContr->RecordCount(), 1);
    }

    // A level report over the selected contracts; its open moves onto the first row.
    void openLevelQuery(int16_t level, const QString &table = QStringLiteral("nm_preno"))
    {
        // Needs the contracts selected beforehand. That selection may itself have added figures
        // and sent requests, so both records are emptied just before GenerarSQL and afterwards
        // cover the level query alone.
        setReportParameters(level, table);
        setTitles(Title::No, 1, Title::No, 1);
        zeroRunningValues();
        server().clear();
        dtm().GenerarSQL();
    }

    // The name as the server gives it: fixed text padded to its 40 characters.
    QString nodeName(int level, int node)
    {
        QSqlQuery &name = sql().run(
            QStringLiteral("SELECT NOM_NIVE FROM GN_NIVEL WHERE COD_EMPR = 1 AND COD_ARBO = 1 AND NUM_NIVE = ? "
                           "AND COD_NIVE = ?"),
            {level, node});
        EXPECT_TRUE(name.next());
        // Trimming before padding gives the same 40 characters whether or not the engine returns
        // the trailing blanks.
        const QString result = name.value(0).toString().trimmed().leftJustified(40);
        // Ends the read on the query object, which is held by reference and not owned here, so no
        // half-read result stays open.
        name.finish();
        return result;
    }
};

void expectValues(const RunningValues &actual, const RunningValues &expected)
{
    // Compared without a tolerance, which works because the expected figures are whole numbers.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(actual[i], expected[i]) << "figure " << i + 1;
}

// QT-A over 1 to 15 March 2024 (weights 10 and 100) in the history tables of the fixture.
constexpr long double preno(int figure, bool quantity)
{
    // The factor per figure and the 3 for quantities keep the sums apart: figure 2 as a value is
    // 220, figure 3 as a quantity is 990. A swapped column or prototype cannot give the right
    // number.
    return 110.0L * figure * (quantity ? 3 : 1);
}
constexpr long double acumu(int figure, bool quantity)
{
    // The same rows scaled by 10000: figure 2 becomes 2200000, so reading the wrong accumulation
    // table is plain from the size.
    return 10000 * preno(figure, quantity);
}
// 770, unlike the 110 that the first figure has in nm_preno, so the two sources of the billed
// value can be told apart.
constexpr long double billed = 7 * 110.0L;

} // namespace

// Each date carries its own decimal digit: 29 February 1, 1 March 10, 15 March 100, 16 March 1000.
// The sum therefore names the dates that were included: 110 is the 1st and the 15th, 1110 adds the
// 16th.
TEST_P(Figures, PeriodRunsFromTheFirstOfTheProcessMonthToTheProcessDateBothIncluded)
{
    struct Case
    {
        const char *name;
        TDateTime processDate;
        long double salaries; // weights of the summed dates, times 2 for the salaries figure
    };
    const Case cases[] = {
        {"15 March sums 1 and 15 March, not 29 February or 16 March", EncodeDate(2024, 3, 15), 2 * 110.0L},
        {"the first of the month gives a one-day period", EncodeDate(2024, 3, 1), 2 * 10.0L},
        {"the day before the 15th", EncodeDate(2024, 3, 14), 2 * 10.0L},
        {"16 March", EncodeDate(2024, 3, 16), 2 * 1110.0L},
        {"29 February: February only", EncodeDate(2024, 2, 29), 2 * 1.0L},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setReportParameters(3);
        // Set after the common parameters, so that it replaces their process date, and before the
        // selection, whose open already sums with it.
        dtm().gDtFecProc = c.processDate;
        zeroRunningValues();
        selectContract("QT-A");
        // Index 1 is the salaries figure, the second of the five.
        EXPECT_EQ(runningValues()[1], c.salaries);
    }
}

// The report type decides the source of the first figure: cost centres take it from NM_FASOP
// whatever the table, levels from the chosen table. The other four follow the table in both types,
// the second as a value and the last three as quantities.
TEST_P(Figures, EachFigureFromItsTableColumnAndPrototype)
{
    struct Case
    {
        const char *name;
        int16_t level; // 0: the cost-centre report over the contracts query
        const char *table;
        RunningValues expected;
    };
    const Case cases[] = {
        {"cost centres, Prenómina: billed from NM_FASOP", 0, "nm_preno",
         {billed, preno(2, false), preno(3, true), preno(4, true), preno(5, true)}},
        {"cost centres, Acumulados changes only the accumulation sums", 0, "nm_acumu",
         {billed, acumu(2, false), acumu(3, true), acumu(4, true), acumu(5, true)}},
        {"levels, Prenómina: billed is a value sum of the accumulation table", 3, "nm_preno",
         {preno(1, false), preno(2, false), preno(3, true), preno(4, true), preno(5, true)}},
        {"levels, Acumulados", 5, "nm_acumu",
         {acumu(1, false), acumu(2, false), acumu(3, true), acumu(4, true), acumu(5, true)}},
        {"RMT, Acumulados", 8, "nm_acumu",
         {acumu(1, false), acumu(2, false), acumu(3, true), acumu(4, true), acumu(5, true)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // For cost centres the open of the contracts is itself the move under test, so zeroing
        // comes before it. For levels the contracts are only the starting point, and
        // openLevelQuery zeroes afterwards.
        if (c.level == 0) {
            setReportParameters(3, QString::fromLatin1(c.table));
            zeroRunningValues();
            server().clear();
            selectContract("QT-A");
        } else {
            selectContract("QT-A");
            openLevelQuery(c.level, QString::fromLatin1(c.table));
        }
        expectValues(runningValues(), c.expected);
        // One request per figure; a sixth would mean that a row was visited twice or that the
        // contracts sums were counted too.
        EXPECT_EQ(requestsOf(sums), 5);
    }
}

// Compares the commands character for character, so the blanks before the line breaks and the
// missing one after >= count as well.
TEST_P(Figures, SumsGoOutAsTheirTextPieceByPieceWithSixTypedParameters)
{
    setReportParameters(3);
    server().clear();
    selectContract("QT-A");
    const auto sumRequests = server().requestsOf(sums);
    ASSERT_EQ(sumRequests.size(), 5);
    const auto text = [](const QString &select, const QString &table, const QString &dateColumn) {
        return select + "\r\n from " + table + " a, nm_proto b \r\n where a.cod_empr = b.cod_empr \r\n"
               + "  and a.cod_conc = b.cod_conc \r\n  and a.cod_empr = :codempr  \r\n"
               + "  and a.cod_empl = :codempl  \r\n  and a.nro_cont = :nrocont  \r\n"
               + "  and b.cod_prot = :codprot  \r\n  and a." + dateColumn + " >=:fecinic  \r\n  and a." + dateColumn
               + " <=:fecfina  \r\n";
    };
    // The billed sum differs from the others in three places: its table, its date column fec_proc,
    // and the upper-case column name followed by a blank.
    EXPECT_EQ(sumRequests[0].commandText, text(" select sum(a.VAL_ACUM) as VAL_ACUM ", "NM_FASOP", "fec_proc"));
    EXPECT_EQ(sumRequests[1].commandText, text(" select sum(a.val_acum) as val_acum", "nm_preno", "fec_acum"));
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(sumRequests[i].commandText, text(" select sum(a.can_acum) as can_acum", "nm_preno", "fec_acum"));

    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(testing::Message() << "sum " << i + 1);
        const TParams &params = sumRequests[i].params;
        // Fatal because the loop below reads the parameters by position up to index 5.
        ASSERT_EQ(params.Count(), 6);
        struct Expected
        {
            const char *name;
            TFieldType type;
            Variant value;
        };
        // Order and types matter as well as values. The contract number travels padded to 12
        // characters, and the first date is derived from the process date: 15 March gives 1 March.
        const Expected expected[] = {
            {"codempr", ftInteger, int32_t(1)},
            {"codempl", ftFloat, 990001.0},
            {"nrocont", ftString, QStringLiteral("QT-A").leftJustified(12)},
            {"codprot", ftSmallint, int16_t(PayrollRows::figurePrototypes[i])},
            {"fecinic", ftDateTime, Variant::fromDate(EncodeDate(2024, 3, 1))},
            {"fecfina", ftDateTime, Variant::fromDate(EncodeDate(2024, 3, 15))},
        };
        for (int p = 0; p < 6; ++p) {
            SCOPED_TRACE(expected[p].name);
            EXPECT_EQ(params[p].Name(), QString::fromLatin1(expected[p].name));
            EXPECT_EQ(params[p].DataType(), expected[p].type);
            EXPECT_EQ(params[p].Value(), expected[p].value);
        }
    }
}

// Only the capital V selects values: prototype 902 gives 220 with it and 660 with C or with a
// small v. An unknown kind is thus no error but a quantity sum.
TEST_P(Figures, KindVSumsValuesAndAnyOtherCharacterQuantities)
{
    setReportParameters(3);
    const TDateTime from = EncodeDate(2024, 3, 1), to = EncodeDate(2024, 3, 15);
    EXPECT_EQ(dtm().ValorPrototipo(990001, QStringLiteral("QT-A"), from, to, 902, u'V'), preno(2, false));
    EXPECT_EQ(dtm().ValorPrototipo(990001, QStringLiteral("QT-A"), from, to, 902, u'C'), preno(2, true));
    EXPECT_EQ(dtm().ValorPrototipo(990001, QStringLiteral("QT-A"), from, to, 902, u'v'), preno(2, true));
    // The billed value ignores the kind and the table.
    dtm().gStTabla = QStringLiteral("no_such_table");
    EXPECT_EQ(dtm().ValorFacturado(990001, QStringLiteral("QT-A"), from, to, 901, u'C'), billed);
    // A contract, prototype or period without rows adds 0.
    dtm().gStTabla = QStringLiteral("nm_preno");
    EXPECT_EQ(dtm().ValorPrototipo(990002, QStringLiteral("QT-B"), from, to, 902, u'V'), 0);
    EXPECT_EQ(dtm().ValorPrototipo(990001, QStringLiteral("QT-A"), from, to, 20, u'V'), 0);
    EXPECT_EQ(dtm().ValorFacturado(990001, QStringLiteral("QT-A"), EncodeDate(2024, 4, 1), EncodeDate(2024, 4, 2),
                                   901, u'V'),
              0);
}

// The handler does not remember which rows it has counted. The open adds the figures once and
// First adds them again although the row is the same: the billed value goes from 770 to 1540.
TEST_P(Figures, EveryMoveOntoARowAddsItsFiguresAgain)
{
    setReportParameters(3);
    selectContract("QT-A");
    dtm().QryNmContr->First();
    expectValues(runningValues(),
                 {2 * billed, 2 * preno(2, false), 2 * preno(3, true), 2 * preno(4, true), 2 * preno(5, true)});
}

// The five sums are fetched and added one at a time, without undoing. If the third fails, the
// first two stay in the running values and the last three remain 0.
TEST_P(Figures, AFailingSumLeavesTheEarlierFiguresOfItsRowAdded)
{
    struct Case
    {
        const char *name;
        int16_t level; // 0: the contracts row
        RunningValues figures;
    };
    const Case cases[] = {
        {"contracts row", 0, {billed, preno(2, false), preno(3, true), preno(4, true), preno(5, true)}},
        {"level row", 3, {preno(1, false), preno(2, false), preno(3, true), preno(4, true), preno(5, true)}},
    };
    for (const Case &c : cases) {
        selectContract("QT-A");
        if (c.level != 0)
            openLevelQuery(c.level);
        else
            setReportParameters(3);
        for (int failing = 1; failing <= 5; ++failing) {
            SCOPED_TRACE(testing::Message() << c.name << ", sum " << failing << " fails");
            // Each round starts from zero because the failed one before it left part of the row
            // added.
            zeroRunningValues();
            // The last argument is the number of sums to let through first: failing 3 passes two
            // requests and refuses the third.
            server().failNext(sums, QStringLiteral("sin conexión"), failing - 1);
            // The handler is called directly, so the exception reaches the test and the query
            // stays on its row for the next round.
            if (c.level == 0)
                EXPECT_THROW(dtm().QryNmContrAfterScroll(dtm().QryNmContr), EDatabaseError);
            else
                EXPECT_THROW(dtm().QryContrNiveAfterScroll(dtm().QryContrNive), EDatabaseError);
            RunningValues expected{};
            for (int i = 0; i < failing - 1; ++i)
                expected[i] = c.figures[i];
            expectValues(runningValues(), expected);
        }
    }
}

// The name is fetched before the sums, so a failure there stops the row with no figure added and
// no sum requested. The earlier name stays in place, unlike for a node that is simply not found.
TEST_P(Figures, AFailingLevelNameFetchAddsNoneOfTheRowsFigures)
{
    for (int16_t level : {int16_t(3), int16_t(8)}) {
        SCOPED_TRACE(level);
        selectContract("QT-A");
        openLevelQuery(level);
        // Level 8, the RMT report, takes its names from a provider of its own; the other levels
        // share one.
        const QString provider = level == 8 ? QStringLiteral("DtsPNiveles") : QStringLiteral("DtsPGnNivel");
        gStNomNiv = QStringLiteral("anterior");
        zeroRunningValues();
        server().clear();
        server().failNext(provider, QStringLiteral("sin conexión"));
        EXPECT_THROW(dtm().QryContrNiveAfterScroll(dtm().QryContrNive), EDatabaseError);
        expectValues(runningValues(), {});
        EXPECT_EQ(requestsOf(sums), 0);
        EXPECT_EQ(gStNomNiv, QStringLiteral("anterior"));
    }
}

// A node without a name is not an error: the name becomes empty and the five figures are added as
// usual.
TEST_P(Figures, LevelNameOfTheRowsNodeComesBeforeItsFigures)
{
    struct Case
    {
        const char *name;
        const char *contract;
        int16_t level;
        QString expected;
    };
    const Case cases[] = {
        {"level 2 from the level table", "QT-A", 2, nodeName(2, 1)},
        {"RMT node 301 is node 1 of level 3", "QT-A", 8, nodeName(3, 1)},
        {"an RMT node the tree lacks: empty, the figures still add", "QT-C", 8, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        selectContract(c.contract);
        // A marker that the open must overwrite; without it, the empty name expected for QT-C
        // could not be told from a name never written.
        gStNomNiv = QStringLiteral("anterior");
        openLevelQuery(c.level);
        ASSERT_EQ(dtm().QryContrNive->RecordCount(), 1);
        EXPECT_EQ(gStNomNiv, c.expected);
        EXPECT_EQ(requestsOf(c.level == 8 ? QStringLiteral("DtsPNiveles") : QStringLiteral("DtsPGnNivel")), 1);
        expectValues(runningValues(),
                     {preno(1, false), preno(2, false), preno(3, true), preno(4, true), preno(5, true)});
    }
    // Guards the expected values: if the test data held a blank name, the comparison above would
    // pass with nothing but padding.
    EXPECT_FALSE(nodeName(2, 1).trimmed().isEmpty());
}

// Names are not kept from row to row: a second row on the same node fetches the name again. Two
// rows thus cost 2 name requests and 10 sums.
TEST_P(Figures, TwoRowsOfOneNodeAskForItsNameTwice)
{
    selectOwnContracts();
    openLevelQuery(3); // QT-A and QT-B on node 1; QT-C is not in the level table
    TDataSet &rows = *dtm().QryContrNive;
    ASSERT_EQ(rows.RecordCount(), 2);
    // The open has already moved onto the first row and set the name, so it has to be copied
    // before Next writes it anew.
    const QString first = gStNomNiv;
    rows.Next();
    EXPECT_EQ(rows.FieldByName(QStringLiteral("COD_NIVE"))->AsInteger(), 1);
    EXPECT_EQ(gStNomNiv, first);
    EXPECT_EQ(first, nodeName(3, 1));
    EXPECT_EQ(requestsOf(QStringLiteral("DtsPGnNivel")), 2);
    EXPECT_EQ(requestsOf(sums), 10);
    for (const RecordingServer::Request &request : server().requestsOf(QStringLiteral("DtsPGnNivel"))) {
        const TParams &params = request.params;
        for (const char *name : {"codempr", "codarbo", "numnive", "codnive"})
            EXPECT_EQ(params.ParamByName(QString::fromLatin1(name)).DataType(), ftSmallint) << name;
        // The tree identifier is sent padded to four characters.
        EXPECT_EQ(params.ParamByName(QStringLiteral("idearbo")).Value(), Variant(QStringLiteral("ORG ")));
        EXPECT_EQ(params.ParamByName(QStringLiteral("numnive")).Value(), Variant(int16_t(3)));
        EXPECT_EQ(params.ParamByName(QStringLiteral("codnive")).Value(), Variant(int16_t(1)));
    }
}

// A level greater than the report's own gives an empty name without asking the server, as for
// level 5 in a level 3 report. A repeated question is answered by the query that is still open.
TEST_P(Figures, NombreNivelAsksNothingAboveTheReportLevel)
{
    struct Case
    {
        const char *name;
        int16_t reportLevel;
        int16_t level;
        int32_t node;
        QString expected;
        int requests;
    };
    // The order matters: the third case sends no request only because the second has just opened
    // the query for the same node.
    const Case cases[] = {
        {"level 5 in a level 3 report", 3, 5, 1, QString(), 0},
        {"level 2 in a level 3 report", 3, 2, 1, nodeName(2, 1), 1},
        {"the same node again: the open query serves", 3, 2, 1, nodeName(2, 1), 0},
        {"the report's own level", 3, 3, 1, nodeName(3, 1), 1},
        {"level 7 in an RMT report", 8, 7, 1, nodeName(7, 1), 1},
        {"a node the level lacks", 8, 7, 99, QString(), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dtm().gSmNumNive = c.reportLevel;
        server().clear();
        EXPECT_EQ(dtm().NombreNivel(c.level, 1, QStringLiteral("ORG"), c.node), c.expected);
        // Counts the requests of all providers, so a fetch through another one would not go
        // unnoticed.
        EXPECT_EQ(int(server().requests().size()), c.requests);
    }
}

TEST_P(Figures, BeforeTheFirstRequestTheContractsRowAsksForNoFigures)
{
    // The first selection opens the contracts query before its click names the table.
    ASSERT_TRUE(dtm().gStTabla.isEmpty());
    server().clear();
    // Moves onto a contracts row with no table named yet; the figures are skipped as a whole, the
    // billed value included, although that one does not depend on the table.
    selectOwnContracts();
    ASSERT_EQ(dtm().QryNmContr->RecordCount(), 3);
    EXPECT_EQ(requestsOf(sums), 0);
    expectValues(runningValues(), {});
}

// Runs each test of the suite on both engines against the same expected figures, so a difference
// between the two shows as the failure of one instance.
INSTANTIATE_TEST_SUITE_P(Engines, Figures, testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         testing::PrintToStringParamName());
