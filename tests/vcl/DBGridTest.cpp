/*
 * Tests the data grid and the data-aware text against a real client dataset fed from memory. Rows
 * go from the provider to the dataset when it opens, and the data source passes the dataset's
 * state and position on to the controls; clicks and keys in the grid travel the other way and move
 * the dataset. Dataset records count from 1 and grid rows from 0, so the checks differ by one.
 */
#include "VclTestSupport.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/ScriptedDialogs.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "platform/data/DataSource.h"
#include "platform/data/InMemoryProvider.h"

#include <QHeaderView>
#include <QTest>

namespace {

// Joins provider, dataset, source and grid into one chain with three rows. The dataset is left
// closed, so a test can add fields or handlers before it opens.
class DataGrid : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DataPacket rows({{QStringLiteral("COD_EMPL"), ftInteger},
                         {QStringLiteral("NOM_EMPL"), ftString, 20},
                         {QStringLiteral("COD_EMPR"), ftSmallint}});
        rows.appendRow({Variant(int32_t(10)), Variant("ANA"), Variant(int16_t(1))});
        rows.appendRow({Variant(int32_t(20)), Variant("LUIS"), Variant(int16_t(1))});
        rows.appendRow({Variant(int32_t(30)), Variant(QString()), Variant(int16_t(1))});
        // The rows are stored under the same name the dataset asks for as its provider name; the
        // two must match.
        provider.setRows(QStringLiteral("DtsContratos"), rows);
        contracts.SetRemoteServer(&provider);
        contracts.SetProviderName(QStringLiteral("DtsContratos"));
        source.SetDataSet(&contracts);
        grid.SetDataSource(&source);
        grid.resize(400, 200);
        grid.show();
    }

    QString cell(int row, int column) const { return grid.model()->index(row, column).data().toString(); }

    // Destruction runs in reverse order, so the grid goes before its source, the source before the
    // dataset, and the dataset before the provider.
    InMemoryProvider provider;
    TClientDataSet contracts{nullptr, QStringLiteral("QryNmContr")};
    TDataSource source{nullptr, QStringLiteral("DtsFrm")};
    TDBGrid grid{nullptr, QStringLiteral("DBGFrm")};
};

} // namespace

TEST_F(DataGrid, ColumnsAreTheVisibleFieldsTitledByTheirDisplayLabels)
{
    auto *code = new TIntegerField(&contracts, QStringLiteral("QryNmContrCOD_EMPL"));
    code->SetFieldName(QStringLiteral("COD_EMPL"));
    code->SetDisplayLabel(QStringLiteral("Empleado"));
    code->SetDataSet(&contracts);
    auto *name = new TStringField(&contracts, QStringLiteral("QryNmContrNOM_EMPL"), 20);
    name->SetFieldName(QStringLiteral("NOM_EMPL"));
    name->SetDataSet(&contracts);
    auto *company = new TSmallintField(&contracts, QStringLiteral("QryNmContrCOD_EMPR"));
    company->SetFieldName(QStringLiteral("COD_EMPR"));
    // An invisible field stays in the dataset but gets no column, so three fields give two titles.
    // The second field has no display label and falls back to its field name.
    company->SetVisible(false);
    company->SetDataSet(&contracts);
    EXPECT_EQ(grid.model()->rowCount(), 0); // closed dataset: empty grid
    contracts.Open();
    EXPECT_EQ(grid.columnTitles(), QStringList({"Empleado", "NOM_EMPL"}));
    EXPECT_EQ(grid.model()->rowCount(), 3);
    EXPECT_EQ(cell(1, 1), QStringLiteral("LUIS"));
    EXPECT_EQ(cell(2, 1), QString());

    // A column list given by name wins over the field settings: COD_EMPR appears although its
    // field is invisible.
    grid.SetColumns({QStringLiteral("NOM_EMPL"), QStringLiteral("COD_EMPR")});
    EXPECT_EQ(grid.columnTitles(), QStringList({"NOM_EMPL", "COD_EMPR"}));
    contracts.Close();
    EXPECT_EQ(grid.model()->rowCount(), 0);
}

TEST_F(DataGrid, TheGridFollowsTheDatasetAndMovingInTheGridMovesTheDataset)
{
    QList<int> scrolls;
    contracts.AfterScroll = [&](TDataSet *dataSet) { scrolls << dataSet->RecNo(); };
    contracts.Open();
    EXPECT_EQ(grid.currentIndex().row(), 0);
    contracts.Last();
    EXPECT_EQ(grid.currentIndex().row(), 2);
    // The arrow in the row header marks the dataset's current record; other rows have an empty
    // header.
    EXPECT_EQ(grid.model()->headerData(2, Qt::Vertical).toString(), QStringLiteral("\u25B6"));
    EXPECT_EQ(grid.model()->headerData(0, Qt::Vertical).toString(), QString());

    const QRect second = grid.visualRect(grid.model()->index(1, 0));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(contracts.RecNo(), 2);
    EXPECT_EQ(contracts.FieldByName(QStringLiteral("NOM_EMPL"))->AsString(), QStringLiteral("LUIS"));
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(contracts.RecNo(), 3);
    // One scroll for each step, the opening included: open gives 1, Last gives 3, the click gives
    // 2 and the Down key gives 3. A grid that answered the dataset's move with a move of its own
    // would add entries.
    EXPECT_EQ(scrolls, QList<int>({1, 3, 2, 3}));
}

TEST_F(DataGrid, AFailingScrollHandlerIsReportedAndTheGridStaysOnTheDatasetsRow)
{
    ScriptedDialogs dialogs;
    contracts.Open();
    // Set after opening, because opening scrolls as well and would already raise the error.
    contracts.AfterScroll = [](TDataSet *) { throw EDatabaseError(QStringLiteral("sin servidor")); };
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(2, 0)).center());
    EXPECT_EQ(dialogs.texts(), QStringList({"sin servidor"}));
    // Compared with the dataset's own position, not with a fixed row: whichever record it ends on,
    // the grid has to show the same one.
    EXPECT_EQ(grid.currentIndex().row(), contracts.RecNo() - 1);
}

TEST_F(DataGrid, ADataAwareTextShowsTheCurrentRowsField)
{
    TDBText text(nullptr, QStringLiteral("dbtEmpresa"));
    text.SetDataSource(&source);
    text.SetDataField(QStringLiteral("NOM_EMPL"));
    EXPECT_EQ(text.text(), QString());
    contracts.Open();
    EXPECT_EQ(text.text(), QStringLiteral("ANA"));
    contracts.Next();
    EXPECT_EQ(text.text(), QStringLiteral("LUIS"));
    contracts.Close();
    // Closing must empty the text, not leave the last value standing.
    EXPECT_EQ(text.text(), QString());

    ScriptedDialogs dialogs;
    // None of the rows has this field. The error has to arrive as a single dialog naming the
    // field, not as an exception out of Open.
    text.SetDataField(QStringLiteral("INI_EMPR"));
    contracts.Open();
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_TRUE(dialogs.texts().first().contains(QStringLiteral("INI_EMPR")));
}

TEST_F(DataGrid, OptionsShowTitlesIndicatorAndLines)
{
    struct Case
    {
        const char *name;
        TDBGridOptions options;
        bool titles, indicator, lines, tabs;
    };
    // Qt has one grid flag for lines in both directions, so row lines alone are expected to switch
    // it on.
    const Case cases[] = {
        {"capture dialog grid", dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs, true, true, true, true},
        {"bare", 0, false, false, false, false},
        {"row lines only", dgRowLines, false, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share the fixture's grid, so each call must also switch off what the case
        // before it switched on.
        grid.SetOptions(c.options);
        EXPECT_EQ(grid.horizontalHeader()->isVisible(), c.titles);
        EXPECT_EQ(grid.verticalHeader()->isVisible(), c.indicator);
        EXPECT_EQ(grid.showGrid(), c.lines);
        EXPECT_EQ(grid.tabKeyNavigation(), c.tabs);
    }
}
