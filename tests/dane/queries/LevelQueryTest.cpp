// The level query: its SQL line by line, and the contracts it holds on both engines.
#include "QueriesFixture.h"

#include "tests/appserver/TestDatabase.h"

#include "dane/DTovrike.h"
#include "dane/UTovrike.h"
#include "suite/mendrel/QbeDialog.h"
#include "suite/mendrel/SClientDataSet.h"
#include "suite/mendrel/TZNDBQbe.h"

#include <QSet>

namespace {

// "employee/contract" of every row.
QSet<QString> contractKeys(TDataSet &dataSet)
{
    QSet<QString> keys;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
        keys.insert(dataSet.FieldByName(QStringLiteral("COD_EMPL"))->AsString() + u'/'
                    + dataSet.FieldByName(QStringLiteral("NRO_CONT"))->AsString().trimmed());
    return keys;
}

// Splitting "a\r\nb\r\n" yields "a", "b" and an empty tail, which is taken off here. A text
// without the final CR LF would lose its last real line and fail the expectation. A lone LF stays
// inside its line, so it shows up as a mismatch.
QStringList linesOf(const QString &commandText)
{
    QStringList lines = commandText.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.takeLast(), QString()) << "every line ends with CR LF";
    return lines;
}

// The state of the contracts query before the level query is built: its stored text, the stored
// text with " order by A.COD_CCOS" appended, or a dialog selection on COD_INTE ordered by
// B.APE_EMPL descending. The level query takes over the contracts' WHERE text, so each state
// changes the expected lines.
enum class Contracts { Stored, AfterCostCentreReport, SelectionWithOrdering };

// One setup with the exact lines it must produce. Levels count from 1, and level 8 stands for the
// RMT report. A title's level matters only with Title::Nivel; otherwise the column is the constant
// 0, whatever level is set.
struct SqlCase
{
    const char *name;
    int16_t level;
    Title city;
    int cityLevel;
    Title client;
    int clientLevel;
    Contracts contracts;
    QStringList lines;
};

const QStringList storedWhere = {"WHERE A.COD_EMPR = B.COD_EMPR", "  AND A.COD_EMPL = B.COD_EMPL"};
// The company takes :qbe1, so the condition chosen in the dialog arrives as :qbe2, compared in
// upper case on both sides.
const QStringList selectionWhere =
    storedWhere + QStringList{" AND A.COD_EMPR = :qbe1", " AND UPPER(B.COD_INTE) = UPPER(:qbe2)"};
// Blanks at the start and end of these lines count, because the comparison with the generated text
// is exact. The RMT lines further down differ from these in just such blanks.
const QStringList level3Columns = {" A.COD_NIV3 AS COD_NIVE,", "A.COD_EMPL, A.NRO_CONT, B.SEX_EMPL, A.COD_ARBO, A.IDE_ARBO",
                                   "FROM NM_CONTR A, BI_EMPLE B, GN_NIVEL C"};
// An inner join on company, tree and node: a contract whose node GN_NIVEL lacks at this level
// drops out. The lines begin with AND, so they need the contracts' WHERE text in front of them.
const QStringList level3Join = {"  AND A.COD_EMPR = C.COD_EMPR", "  AND A.COD_ARBO = C.COD_ARBO",
                                "  AND A.IDE_ARBO = C.IDE_ARBO", "  AND A.COD_NIV3 = C.COD_NIVE",
                                "  AND C.NUM_NIVE = 3",          "ORDER BY "};
// RMT reads the node from the contract itself and joins no level table, so contracts on unknown
// nodes stay in.
const QStringList rmtColumns = {" A.RMT_NIVE AS COD_NIVE, ", " A.COD_EMPL, A.NRO_CONT, B.SEX_EMPL, A.COD_ARBO, A.IDE_ARBO ",
                                " FROM NM_CONTR A, BI_EMPLE B "};

// Sort keys follow the grouping: city, client, node, then cost centre on levels 1 to 7. City on 1
// and client on 2 at level 3 sort by A.COD_NIV1, A.COD_NIV2, A.COD_NIV3, A.COD_CCOS. An ordering
// already in the contracts' text is cut down to a single blank on levels 1 to 7, since a second
// ORDER BY follows the join; RMT keeps it and continues it with a comma, so there the cost centre
// or surname sorts before the title and node keys.
const SqlCase sqlCases[] = {
    {"level 3, neither title a level option", 3, Title::No, 1, Title::No, 1, Contracts::Stored,
     {"SELECT 0 AS COD_CIUD,", "0 AS COD_CLIE,", " A.COD_NIV3 AS COD_NIVE,",
      "A.COD_EMPL, A.NRO_CONT, B.SEX_EMPL, A.COD_ARBO, A.IDE_ARBO", "FROM NM_CONTR A, BI_EMPLE B, GN_NIVEL C",
      "WHERE A.COD_EMPR = B.COD_EMPR", "  AND A.COD_EMPL = B.COD_EMPL", "", "  AND A.COD_EMPR = C.COD_EMPR",
      "  AND A.COD_ARBO = C.COD_ARBO", "  AND A.IDE_ARBO = C.IDE_ARBO", "  AND A.COD_NIV3 = C.COD_NIVE",
      "  AND C.NUM_NIVE = 3", "ORDER BY ", "A.COD_NIV3", ",A.COD_CCOS "}},
    {"level 3, Fijo gives what No Incluir gives", 3, Title::Fijo, 5, Title::Fijo, 6, Contracts::Stored,
     QStringList{"SELECT 0 AS COD_CIUD,", "0 AS COD_CLIE,"} + level3Columns + storedWhere + QStringList{""} + level3Join
         + QStringList{"A.COD_NIV3", ",A.COD_CCOS "}},
    {"level 3, city on level 1 and client on level 2", 3, Title::Nivel, 1, Title::Nivel, 2, Contracts::Stored,
     QStringList{"SELECT A.COD_NIV1 AS COD_CIUD,", "A.COD_NIV2 AS COD_CLIE,"} + level3Columns + storedWhere
         + QStringList{""} + level3Join + QStringList{"A.COD_NIV1,", "A.COD_NIV2,", "A.COD_NIV3", ",A.COD_CCOS "}},
    {"level 3, client on level 2 only", 3, Title::No, 4, Title::Nivel, 2, Contracts::Stored,
     QStringList{"SELECT 0 AS COD_CIUD,", "A.COD_NIV2 AS COD_CLIE,"} + level3Columns + storedWhere + QStringList{""}
         + level3Join + QStringList{"A.COD_NIV2,", "A.COD_NIV3", ",A.COD_CCOS "}},
    {"level 3, city and client on the report's level", 3, Title::Nivel, 3, Title::Nivel, 3, Contracts::Stored,
     QStringList{"SELECT A.COD_NIV3 AS COD_CIUD,", "A.COD_NIV3 AS COD_CLIE,"} + level3Columns + storedWhere
         + QStringList{""} + level3Join + QStringList{"A.COD_NIV3,", "A.COD_NIV3,", "A.COD_NIV3", ",A.COD_CCOS "}},
    {"level 3 after a cost-centre report: one blank line where the ordering stood", 3, Title::No, 1, Title::No, 1,
     Contracts::AfterCostCentreReport,
     QStringList{"SELECT 0 AS COD_CIUD,", "0 AS COD_CLIE,"} + level3Columns + storedWhere + QStringList{" "} + level3Join
         + QStringList{"A.COD_NIV3", ",A.COD_CCOS "}},
    {"level 3 after a selection with an ordering of its own", 3, Title::No, 1, Title::No, 1,
     Contracts::SelectionWithOrdering,
     QStringList{"SELECT 0 AS COD_CIUD,", "0 AS COD_CLIE,"} + level3Columns + selectionWhere + QStringList{" "}
         + level3Join + QStringList{"A.COD_NIV3", ",A.COD_CCOS "}},
    {"level 7, client on level 7", 7, Title::No, 1, Title::Nivel, 7, Contracts::Stored,
     {"SELECT 0 AS COD_CIUD,", "A.COD_NIV7 AS COD_CLIE,", " A.COD_NIV7 AS COD_NIVE,",
      "A.COD_EMPL, A.NRO_CONT, B.SEX_EMPL, A.COD_ARBO, A.IDE_ARBO", "FROM NM_CONTR A, BI_EMPLE B, GN_NIVEL C",
      "WHERE A.COD_EMPR = B.COD_EMPR", "  AND A.COD_EMPL = B.COD_EMPL", "", "  AND A.COD_EMPR = C.COD_EMPR",
      "  AND A.COD_ARBO = C.COD_ARBO", "  AND A.IDE_ARBO = C.IDE_ARBO", "  AND A.COD_NIV7 = C.COD_NIVE",
      "  AND C.NUM_NIVE = 7", "ORDER BY ", "A.COD_NIV7,", "A.COD_NIV7", ",A.COD_CCOS "}},
    {"RMT, city on level 1", 8, Title::Nivel, 1, Title::No, 1, Contracts::Stored,
     {"SELECT A.COD_NIV1 AS COD_CIUD, ", "0 AS COD_CLIE, ", " A.RMT_NIVE AS COD_NIVE, ",
      " A.COD_EMPL, A.NRO_CONT, B.SEX_EMPL, A.COD_ARBO, A.IDE_ARBO ", " FROM NM_CONTR A, BI_EMPLE B ",
      "WHERE A.COD_EMPR = B.COD_EMPR", "  AND A.COD_EMPL = B.COD_EMPL", "", " ORDER BY ", "A.COD_NIV1,",
      " A.RMT_NIVE "}},
    {"RMT, neither title a level option", 8, Title::Fijo, 1, Title::No, 1, Contracts::Stored,
     QStringList{"SELECT 0 AS COD_CIUD, ", "0 AS COD_CLIE, "} + rmtColumns + storedWhere
         + QStringList{"", " ORDER BY A.RMT_NIVE "}},
    {"RMT after a cost-centre report keeps that ordering first", 8, Title::No, 1, Title::No, 1,
     Contracts::AfterCostCentreReport,
     QStringList{"SELECT 0 AS COD_CIUD, ", "0 AS COD_CLIE, "} + rmtColumns + storedWhere
         + QStringList{" order by A.COD_CCOS", "", ", A.RMT_NIVE "}},
    {"RMT after a cost-centre report, city on 1 and client on 2", 8, Title::Nivel, 1, Title::Nivel, 2,
     Contracts::AfterCostCentreReport,
     QStringList{"SELECT A.COD_NIV1 AS COD_CIUD, ", "A.COD_NIV2 AS COD_CLIE, "} + rmtColumns + storedWhere
         + QStringList{" order by A.COD_CCOS", "", " , ", "A.COD_NIV1,", "A.COD_NIV2,", " A.RMT_NIVE "}},
    {"RMT after a selection with an ordering of its own", 8, Title::No, 1, Title::No, 1,
     Contracts::SelectionWithOrdering,
     QStringList{"SELECT 0 AS COD_CIUD, ", "0 AS COD_CLIE, "} + rmtColumns + selectionWhere
         + QStringList{" order by B.APE_EMPL desc", "", ", A.RMT_NIVE "}},
};

class LevelQuery : public DaneQueriesTest
{
protected:
    // The cases share one form and module, so each must undo what the previous one left. The empty
    // Kquery brings back the stored text; without it a cost-centre line would land behind an
    // earlier selection or ordering. A dialog selection replaces the text itself and needs no
    // reset.
    void prepareContracts(Contracts contracts)
    {
        switch (contracts) {
        case Contracts::Stored:
            form().DBQbe1->Kquery(QString());
            return;
        case Contracts::AfterCostCentreReport:
            form().DBQbe1->Kquery(QString());
            orderByCostCentre();
            return;
        case Contracts::SelectionWithOrdering:
            // The label "Apellidos" becomes " order by B.APE_EMPL desc" in the contracts' text.
            selectOwnContracts({QStringLiteral("Apellidos")});
            return;
        }
    }

    // The rows' group keys in the order the layouts need: city and client when they are level
    // options, then the node.
    static bool inGroupOrder(TDataSet &rows, bool city, bool client)
    {
        // Starts empty, and an empty vector is less than any other, so the first row passes. No
        // rows at all also count as ordered, which is why the callers check the record count too.
        QVector<int> previous;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            QVector<int> keys;
            if (city)
                keys << rows.FieldByName(QStringLiteral("COD_CIUD"))->AsInteger();
            if (client)
                keys << rows.FieldByName(QStringLiteral("COD_CLIE"))->AsInteger();
            keys << rows.FieldByName(QStringLiteral("COD_NIVE"))->AsInteger();
            // Vectors compare element by element from the left, so a later key counts only while
            // the earlier ones are equal. After {1, 2}, the row {2, 1} is fine but {1, 1} fails;
            // equal keys pass, as several contracts share a group.
            if (keys < previous)
                return false;
            previous = keys;
        }
        return true;
    }
};

using SentenciaWhereTest = DaneQueriesTest;

} // namespace

// Covers SentenciaWhere alone: it returns everything from the first "where" on, unchanged apart
// from the closing CR LF, or an empty string when there is none.
TEST_P(SentenciaWhereTest, TakesTheContractsTextFromItsFirstWhereInItsOwnLetterCase)
{
    struct Case
    {
        const char *name;
        QString contractsText;
        QString where;
    };
    // The "ß" case guards the search position: upper-casing turns "ß" into "SS", one letter
    // longer. A position of 24 found in an upper-cased copy would cut the original, where the word
    // starts at 23, to "here a". The nested case shows that the outer "where" wins and the inner
    // one is carried along.
    const Case cases[] = {
        {"the stored text", form().DBQbe1->StoredSQL(),
         "WHERE A.COD_EMPR = B.COD_EMPR\r\n  AND A.COD_EMPL = B.COD_EMPL\r\n"},
        {"lower case", "select x from t\r\nwhere a = 1", "where a = 1\r\n"},
        {"mixed case", "SELECT x FROM t WhErE a = 1", "WhErE a = 1\r\n"},
        {"the first of two", "select x from t where a in (select b from u where c)", "where a in (select b from u where c)\r\n"},
        {"letters beyond a to z before it keep their places", QString::fromUtf8("select 'straße' from t where a"),
         "where a\r\n"},
        {"no where", "select x from t", ""},
    };
    SClientDataSet &contracts = *dtm().QryNmContr;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The query is closed before its text changes and the test does not reopen it, so the
        // made-up tables need not exist.
        contracts.Close();
        contracts.SetCommandText(c.contractsText);
        EXPECT_EQ(dtm().SentenciaWhere(), c.where);
    }
}

TEST_P(LevelQuery, SqlLineByLineOpensOnTheServer)
{
    for (const SqlCase &c : sqlCases) {
        SCOPED_TRACE(c.name);
        prepareContracts(c.contracts);
        setReportParameters(c.level);
        setTitles(c.city, c.cityLevel, c.client, c.clientLevel);
        // GenerarSQL reads the contracts' text, the parameters and the title buttons, so all three
        // are set before it. It also opens the query: Active() right after the call shows that the
        // engine accepted the SQL, which comparing lines cannot prove.
        dtm().GenerarSQL();
        EXPECT_EQ(linesOf(dtm().QryContrNive->CommandText()), c.lines);
        EXPECT_TRUE(dtm().QryContrNive->Active());
        EXPECT_GT(dtm().QryContrNive->RecordCount(), 0);
    }
}

TEST_P(LevelQuery, EveryTitleCombinationOpensWithTheSelectedContractsInGroupOrder)
{
    // Accepting the dialog without a condition selects the contracts unfiltered. More than three
    // rows means that demo contracts take part beside the tests' own.
    select([](TFrmQbeSeleccion &dialog) { press(dialog, QStringLiteral("BtnAceptar")); });
    const int selected = dtm().QryNmContr->RecordCount();
    ASSERT_GT(selected, 3);
    const Title titles[] = {Title::No, Title::Fijo, Title::Nivel};
    for (int16_t level = 1; level <= 8; ++level) {
        setReportParameters(level);
        // Over the report levels the city and the client each take every level item.
        const int cityLevel = level % 7 + 1, clientLevel = (level + 3) % 7 + 1;
        // Level 1 pairs city level 2 with client level 5, level 7 pairs 1 with 4, and level 8
        // wraps round to 2 and 5. The two always lie three apart modulo 7, so they never coincide
        // here; the line-by-line cases cover equal levels.
        for (Title city : titles) {
            for (Title client : titles) {
                SCOPED_TRACE(testing::Message() << "level " << level << ", city " << int(city) << '/' << cityLevel
                                                << ", client " << int(client) << '/' << clientLevel);
                setTitles(city, cityLevel, client, clientLevel);
                dtm().GenerarSQL();
                // Fatal, because counting or walking the rows of a closed query would say nothing
                // about the combination.
                ASSERT_TRUE(dtm().QryContrNive->Active());
                // Only QT-C lies on a node that the level table lacks.
                EXPECT_EQ(dtm().QryContrNive->RecordCount(), level == 8 ? selected : selected - 1);
                // The exact count above also rules out rows doubled by the join. A title that is
                // not a level option yields a constant 0 and is left out of the order check.
                EXPECT_TRUE(inGroupOrder(*dtm().QryContrNive, city == Title::Nivel, client == Title::Nivel));
            }
        }
    }
}

TEST_P(LevelQuery, AfterASelectionWithConditionsAndOrderingHoldsTheContractsOfTheContractsQuery)
{
    select([](TFrmQbeSeleccion &dialog) {
        chooseCondition(dialog, QStringLiteral("COD_CCOS"), QbeOperator::Equal, QStringLiteral("10"));
        // Both "F" and "M" differ from "X", so this second condition keeps the tests' own rows,
        // while the cost centre 10 keeps QT-A and QT-C and drops QT-B.
        chooseCondition(dialog, QStringLiteral("SEX_EMPL"), QbeOperator::NotEqual, QStringLiteral("X"));
        chooseOrdering(dialog, QStringLiteral("Apellidos"), true);
        chooseOrdering(dialog, QStringLiteral("Nro. Contrato"), false);
        press(dialog, QStringLiteral("BtnAceptar"));
    });
    const QSet<QString> selected = contractKeys(*dtm().QryNmContr);
    const QString unknownNode = QStringLiteral("990003/QT-C");
    // These checks make the later comparison meaningful: without QT-C in the selection, removing
    // it from the expected set would change nothing.
    ASSERT_TRUE(selected.contains(unknownNode));
    ASSERT_TRUE(selected.contains(QStringLiteral("990001/QT-A")));
    ASSERT_FALSE(selected.contains(QStringLiteral("990002/QT-B"))); // another cost centre
    const QString contractsText = dtm().QryNmContr->CommandText();

    for (int16_t level = 1; level <= 8; ++level) {
        SCOPED_TRACE(level);
        setReportParameters(level);
        setTitles(Title::Nivel, 1, Title::Nivel, 2);
        dtm().GenerarSQL();
        // A fresh copy for each level, since the removal below must not carry over to level 8,
        // where QT-C belongs.
        QSet<QString> expected = selected;
        if (level != 8)
            expected.remove(unknownNode);
        EXPECT_EQ(contractKeys(*dtm().QryContrNive), expected);
    }
    // The contracts query is only read.
    EXPECT_EQ(dtm().QryNmContr->CommandText(), contractsText);
    EXPECT_EQ(contractKeys(*dtm().QryNmContr), selected);
}

// Runs each LevelQuery test once per engine, with the engine's printed value as the suffix of the
// test name.
INSTANTIATE_TEST_SUITE_P(Engines, LevelQuery, testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         testing::PrintToStringParamName());
// These cases compare text that the test never sends to a server, so a single engine is enough.
INSTANTIATE_TEST_SUITE_P(Engines, SentenciaWhereTest, testing::Values(Engine::SQLite), testing::PrintToStringParamName());
