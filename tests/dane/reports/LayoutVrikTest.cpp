// The three DANE layouts driven over rows held in memory, with a stand-in for the data module's
// running values: each row move adds the row's figures, as the module's row handlers do.
#include "tests/report/ReportTestSupport.h"

#include "dane/LayoutVrik.h"
#include "platform/data/Field.h"
#include "platform/report/Report.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// What the data module hands the layouts: running values raised by every row move, the level
// name of the current row, the title, the user and the spreadsheet switch.
class ModuleStandIn
{
public:
    long double fact = 0, salary = 0, ordinary = 0, overtime = 0, sunday = 0;
    QString levelName;
    bool sheet = false;

    // Each figure grows by its own factor, so a value printed in the wrong column shows up in the
    // text. A row with VALOR 1000 adds 1000 billed, 2000 salary, 1 ordinary hour, 0.5 overtime and
    // 0.25 Sunday. The hour steps are exact in binary, so their sums carry no rounding.
    void rowMoved(TDataSet &data)
    {
        const double value = data.FieldByName("VALOR")->AsFloat();
        fact += value;
        salary += 2 * value;
        ordinary += 1;
        overtime += 0.5;
        sunday += 0.25;
        // Only the level rows have COD_NIVE; over cost-centre rows the level name stays empty.
        if (data.FindField("COD_NIVE"))
            levelName = "Nombre " + data.FieldByName("COD_NIVE")->AsString();
    }

    // The table is built anew on each call, so the layout gets the figures as they stand at that
    // moment. A name that is not in it leaves value as it was.
    void answer(const QString &name, Variant &value) const
    {
        const QHash<QString, Variant> values{
            {"gExValFact", double(fact)},      {"gExValSueldo", double(salary)}, {"gExCanHoOr", double(ordinary)},
            {"gExCanHoEx", double(overtime)},  {"gExCanHoDo", double(sunday)},   {"gStNomNiv", levelName},
            {"gStTitulo", "Título del año"},   {"gStCodUsua", "ADMIN"},          {"gStNomProg", "ROzuzuve"},
            {"gBoShowBand", sheet}};
        if (values.contains(name))
            value = values.value(name);
    }

    // Clears the figures only. The sheet switch must survive, as a test sets it before the run
    // that calls this.
    void reset() { fact = salary = ordinary = overtime = sunday = 0; }
};

// Rows are given by position, so their values must follow these column lists: a level row {1, 20,
// 8, "M", -50.0} is city 1, client 20, level node 8, a man, VALOR -50.
const QVector<ColumnDef> companyColumns{{"NOM_EMPR", ftString, 80}, {"NIT_EMPR", ftFloat}, {"BMP_REPO", ftBlob}};
const QVector<ColumnDef> contractColumns{
    {"COD_CCOS", ftInteger}, {"DtfNomCCos", ftString, 100}, {"SEX_EMPL", ftString, 1}, {"VALOR", ftFloat}};
const QVector<ColumnDef> levelColumns{{"COD_CIUD", ftInteger}, {"COD_CLIE", ftInteger}, {"COD_NIVE", ftInteger},
                                      {"SEX_EMPL", ftString, 1}, {"VALOR", ftFloat}};

class VrikRun
{
public:
    // With companyRow false the company dataset is still opened and registered, but holds no row.
    VrikRun(VrikLayout kind, const QVector<VariantList> &rows, bool companyRow = true)
        : settings(FormatSettings::invariant())
        , company(memory.open("QryGnEmpre", companyColumns,
                              companyRow ? QVector<VariantList>{{"Compañía Demo", 900123456.0, QByteArray()}}
                                         : QVector<VariantList>{}))
        , data(memory.open(vrikMasterDataSet(kind), kind == VrikLayout::CostCentre ? contractColumns : levelColumns, rows))
    {
        report.layout() = vrikLayout(kind);
        report.setDataSet("QryGnEmpre", company.get());
        report.setDataSet(vrikMasterDataSet(kind), data.get());
        bindVrikScript(report, kind, [this](const QString &name, Variant &value) { module.answer(name, value); },
                       [this] { module.reset(); });
        // Attached only after memory.open has returned, so row moves made while opening are not
        // added to the figures.
        data->AfterScroll = [this](TDataSet *moved) { module.rowMoved(*moved); };
        // Moves outside a run (the grid, an earlier run) leave figures the run must not show.
        module.fact = 999;
    }

    // Runs the whole report again on each call. The check is an EXPECT because a gtest ASSERT
    // cannot be used in a function that returns a value.
    const ReportPages &prepare()
    {
        EXPECT_TRUE(report.PrepareReport());
        return report.PreparedPages();
    }

    // Each page's group and totals lines, cells joined by blanks, lines by " / ".
    QStringList lines()
    {
        // A page without such a line still gives an entry, an empty string, so the size of the
        // result is the number of pages.
        QStringList result;
        for (const ReportPage &page : prepare()) {
            QStringList body;
            for (int i = 0; i < page.bands.size(); ++i) {
                const PageBandKind kind = page.bands[i].kind;
                if (kind == PageBandKind::GroupFooter || kind == PageBandKind::ReportSummary)
                    body << bandTexts(page, i).join(' ');
            }
            result << body.join(" / ");
        }
        return result;
    }

    // The order of the members matters: memory must exist before the two datasets opened from it,
    // and report comes last so that it is destroyed before the datasets and the module it was
    // bound to.
    FormatSettingsScope settings;
    MemoryData memory;
    std::unique_ptr<TClientDataSet> company;
    std::unique_ptr<TClientDataSet> data;
    ModuleStandIn module;
    Report report;
};

// One set of rows and the text expected from it.
struct LinesCase
{
    // Becomes part of the gtest name, so it must be unique and made of letters, digits and
    // underscores.
    const char *name;
    VrikLayout kind;
    // In the order of contractColumns or levelColumns, depending on kind.
    QVector<VariantList> rows;
    // One string per page, in the form VrikRun::lines returns.
    QStringList pages;
};

class VrikLines : public testing::TestWithParam<LinesCase>
{
};

// Comparing whole lists checks the page breaks too: a line that lands on another page changes the
// entries even when its text is right.
TEST_P(VrikLines, GroupAndTotalsLinesFollowTheRowsInTheirOrder)
{
    const LinesCase &c = GetParam();
    VrikRun run(c.kind, c.rows);
    EXPECT_EQ(run.lines(), c.pages);
}

const LinesCase linesCases[] = {
    {"CostCentreNoRowsGivesZeroTotals", VrikLayout::CostCentre, {}, {"TOTALES: 0 0 0.00 0.00 0.00 0.00 0.00"}},
    {"LevelNoRowsGivesZeroTotals", VrikLayout::Level, {}, {"TOTALES: 0 0 0.00 0.00 0.00 0.00 0.00"}},
    {"LevelCityNoRowsGivesHeaderAndFooterOnly", VrikLayout::LevelCity, {}, {""}},
    {"RunsOfOneCostCentreSeparatedByAnotherAreTwoGroups",
     VrikLayout::CostCentre,
     {{10, "Ventas", "M", 1000.0}, {10, "Ventas", "F", 2000.0}, {20, "Planta", "F", 500.0}, {10, "Ventas", "M", 1.5}},
     {"10 Ventas 1 1 3,000.00 6,000.00 2.00 1.00 0.50 / 20 Planta 0 1 500.00 1,000.00 1.00 0.50 0.25 / "
      "10 Ventas 1 0 1.50 3.00 1.00 0.50 0.25 / TOTALES: 2 2 3,501.50 7,003.00 4.00 2.00 1.00"}},
    {"OnlyACapitalMCountsAsAMan",
     VrikLayout::CostCentre,
     {{10, "Ventas", "F", 1.0}, {10, "Ventas", "m", 1.0}, {10, "Ventas", "", 1.0}, {10, "Ventas", Variant::null(), 1.0}},
     {"10 Ventas 0 4 4.00 8.00 4.00 2.00 1.00 / TOTALES: 0 4 4.00 8.00 4.00 2.00 1.00"}},
    {"LevelLinesNameTheirNode",
     VrikLayout::Level,
     {{1, 10, 7, "M", 100.0}, {1, 10, 7, "F", 100.0}, {1, 20, 8, "M", -50.0}},
     {"7 Nombre 7 1 1 200.00 400.00 2.00 1.00 0.50 / 8 Nombre 8 1 0 -50.00 -100.00 1.00 0.50 0.25 / "
      "TOTALES: 2 1 150.00 300.00 3.00 1.50 0.75"}},
    {"OneClientEveryLevelOnItsOwnPageTotalsAfterTheLast",
     VrikLayout::LevelCity,
     {{1, 10, 1, "M", 10.0}, {1, 10, 2, "F", 20.0}, {1, 10, 2, "M", 30.0}, {1, 10, 3, "F", 40.0}},
     {"1 Nombre 1 1 0 10.00 20.00 1.00 0.50 0.25", "2 Nombre 2 1 1 50.00 100.00 2.00 1.00 0.50",
      "3 Nombre 3 0 1 40.00 80.00 1.00 0.50 0.25 / TOTALES: 2 2 100.00 200.00 4.00 2.00 1.00"}},
    {"TwoClientsTheSecondTotalsAreItsOwn",
     VrikLayout::LevelCity,
     {{1, 10, 1, "M", 10.0}, {1, 10, 2, "M", 20.0}, {1, 20, 1, "F", 5.0}},
     {"1 Nombre 1 1 0 10.00 20.00 1.00 0.50 0.25",
      "2 Nombre 2 1 0 20.00 40.00 1.00 0.50 0.25 / TOTALES: 2 0 30.00 60.00 2.00 1.00 0.50",
      "1 Nombre 1 0 1 5.00 10.00 1.00 0.50 0.25 / TOTALES: 0 1 5.00 10.00 1.00 0.50 0.25"}},
    {"AClientUnderTwoCitiesIsTwoClientGroups",
     VrikLayout::LevelCity,
     {{1, 10, 1, "M", 10.0}, {2, 10, 1, "F", 20.0}},
     {"1 Nombre 1 1 0 10.00 20.00 1.00 0.50 0.25 / TOTALES: 1 0 10.00 20.00 1.00 0.50 0.25",
      "1 Nombre 1 0 1 20.00 40.00 1.00 0.50 0.25 / TOTALES: 0 1 20.00 40.00 1.00 0.50 0.25"}},
};

INSTANTIATE_TEST_SUITE_P(DaneLayouts, VrikLines, testing::ValuesIn(linesCases),
                         [](const testing::TestParamInfo<LinesCase> &info) { return std::string(info.param.name); });

// One string per page with its band names in printing order, so a single comparison covers bands
// and page breaks.
QStringList pageBandNames(const ReportPages &pages)
{
    QStringList names;
    for (const ReportPage &page : pages)
        names << bandNames(page).join(',');
    return names;
}

// Gives three pages: client 10 takes two, one per level, and client 20 takes the third. Pages two
// and three end with their client's totals.
const QVector<VariantList> twoClients{{1, 10, 1, "M", 10.0}, {1, 10, 2, "M", 20.0}, {1, 20, 1, "F", 5.0}};

TEST(DaneLayouts, EveryPageHasTheCompanyHeaderAndTheFooterOutsideASheet)
{
    VrikRun run(VrikLayout::LevelCity, twoClients);
    const ReportPages &pages = run.prepare();
    // Fatal on a mismatch, since pages[1] is read further down.
    ASSERT_EQ(pages.size(), 3);
    for (const ReportPage &page : pages) {
        const QStringList texts = cellTexts(page);
        EXPECT_EQ(bandNames(page).first(), "PageHeader1");
        EXPECT_EQ(bandNames(page).last(), "PageFooter1");
        for (const char *text : {"Compañía Demo", "NIT: 900123456", "NOMINA - Reporte DANE", "Título del año", "Nivel",
                                 "ZorvaN: ROzuzuve", "Usuario: ADMIN", "Velquist"})
            EXPECT_TRUE(texts.contains(text)) << text;
        EXPECT_FALSE(bandNames(page).contains("Header1"));
    }
    EXPECT_TRUE(cellTexts(pages[1]).contains("Página: 2"));
}

// Without a company row the tax label keeps its trailing blank and no number follows, and the
// report still prints its lines.
TEST(DaneLayouts, ACompanyWithoutItsHeaderRowPrintsTheTaxLabelAlone)
{
    VrikRun run(VrikLayout::CostCentre, {{10, "Ventas", "M", 1.0}}, false);
    const ReportPage &page = run.prepare().first();
    const QStringList header = bandTexts(page, 0);
    EXPECT_TRUE(header.contains("NIT: ")) << header.join('|').toStdString();
    EXPECT_TRUE(header.contains("")); // the company name
    // lines() prepares the report a second time, which is why the header texts were copied out
    // first.
    EXPECT_EQ(run.lines(), QStringList{"10 Ventas 1 0 1.00 2.00 1.00 0.50 0.25 / TOTALES: 1 0 1.00 2.00 1.00 0.50 0.25"});
}

// For a sheet: no page header or footer, the unframed headings once above the first line, the
// page breaks as they are in print.
TEST(DaneLayouts, SpreadsheetModeDropsPageBandsAndKeepsTheBreaks)
{
    VrikRun print(VrikLayout::LevelCity, twoClients);
    VrikRun sheet(VrikLayout::LevelCity, twoClients);
    // Set after construction and before the first prepare; answer reads the switch when the layout
    // asks for it.
    sheet.module.sheet = true;
    EXPECT_EQ(sheet.lines(), print.lines());
    // The headings band stands on the first page only. GroupFooter1 is the level line and
    // GroupFooter3 the client's totals, which close pages two and three.
    EXPECT_EQ(pageBandNames(sheet.prepare()),
              (QStringList{"Header1,GroupFooter1", "GroupFooter1,GroupFooter3", "GroupFooter1,GroupFooter3"}));

    // With the page header gone, band 0 is the headings band.
    const ReportPage &first = sheet.prepare().first();
    const QStringList headings = bandTexts(first, 0);
    EXPECT_EQ(headings, (QStringList{"Nivel", "Cantidad Personas", "Hombres", "Mujeres", "Valor Facturado",
                                     "Valor Sueldos", "Cantidad Horas Ordinarias", "Cantidad Horas Extras",
                                     "Cantidad Dominicales"}));
    // A page mixes kinds of items; get_if passes over those that are not text.
    for (const PageItem &item : first.items) {
        if (const auto *text = std::get_if<PageText>(&item)) {
            EXPECT_EQ(text->frame.sides, FrameSides(FrameSide::None)) << text->text.toStdString();
        }
    }
    // The count over the printed page equals the nine headings listed above, so no other text
    // there, such as a level line, has a rule.
    const ReportPage &printed = print.prepare().first();
    int ruled = 0;
    for (const PageItem &item : printed.items) {
        if (const auto *text = std::get_if<PageText>(&item); text && text->frame.sides != FrameSide::None)
            ++ruled;
    }
    EXPECT_EQ(ruled, 9); // the page header's headings, each with its rules
}

// Moving the dataset between the runs goes through rowMoved and may raise the figures, so equal
// lines show that the second run starts from zero and from the first row. The page count shows
// that the pages of the first run are replaced, not added to.
TEST(DaneLayouts, ASecondRunPreparesFromNothing)
{
    VrikRun run(VrikLayout::CostCentre, {{10, "Ventas", "M", 1000.0}, {20, "Planta", "F", 2.0}});
    const QStringList first = run.lines();
    run.data->Last(); // the grid moved meanwhile
    EXPECT_EQ(run.lines(), first);
    EXPECT_EQ(run.report.PreparedPages().size(), 1);
}

// Reduces each text of the group line to a mark: "-" when its value is not a number, "n" for a
// number without a format, otherwise the format itself. The line has eight texts, because code and
// name share the first one.
TEST(DaneLayouts, FiguresAreNumbersWithTheirFormatAndCountsPlainNumbers)
{
    VrikRun run(VrikLayout::CostCentre, {{10, "Ventas", "M", 1234.5}});
    const ReportPage &page = run.prepare().first();
    QStringList formats;
    for (const PageBand &band : page.bands) {
        if (band.kind != PageBandKind::GroupFooter)
            continue;
        // A band owns a consecutive slice of the page's items. std::get throws on an item that is
        // not text, so such an item fails the test.
        for (int i = band.firstItem; i < band.firstItem + band.itemCount; ++i) {
            const auto &text = std::get<PageText>(page.items[i]);
            formats << (text.value.isNumeric() ? text.displayFormat.isEmpty() ? "n" : text.displayFormat : "-");
        }
    }
    EXPECT_EQ(formats, (QStringList{"-", "n", "n", "%2.2n", "%2.2n", "%2.2n", "%2.2n", "%2.2n"}));
}

} // namespace
