/*
 * Runs a report with three nested groups on the rows of each case and compares the resulting
 * pages, each reduced to one string of its footer lines. The data band prints nothing, but its
 * event counts men, women and rows. Level footers show the counts and add them to the client's
 * totals; client footers show those and start a new page unless every row has been counted. Rows
 * must come grouped by city, client and level.
 */
#include "ReportTestSupport.h"

#include "platform/report/Report.h"

#include <gtest/gtest.h>

namespace {

// The shape of the level-within-client-within-city layout: zero-height city, client and level
// headers (the level one starting a new page), a counted data band, level lines, client totals
// with a page break after every client but the last, all expressed with the engine's callbacks.
class LevelLayout
{
public:
    explicit LevelLayout(const QVector<VariantList> &rows)
        : data(memory.open("QryContrNive", {{"COD_CIUD", ftInteger}, {"COD_CLIE", ftInteger},
                                            {"COD_NIVE", ftString, 10}, {"SEX_EMPL", ftString, 1}}, rows))
    {
        report.setDataSet("QryContrNive", data.get());
        buildLayout();
        bindEvents();
    }

    // Each page's body lines (level and totals lines), cells joined by blanks.
    QStringList pages()
    {
        // Only group footers are collected, so a page with level N3 and its client's totals reads
        // "N3 0 1 / TOTALES: 2 2".
        report.PrepareReport();
        QStringList result;
        for (const ReportPage &page : report.PreparedPages()) {
            QStringList lines;
            for (int i = 0; i < page.bands.size(); ++i) {
                if (page.bands[i].kind == PageBandKind::GroupFooter)
                    lines << bandTexts(page, i).join(' ');
            }
            EXPECT_EQ(bandNames(page).first(), "PageHeader1");
            EXPECT_EQ(bandNames(page).last(), "PageFooter1");
            result << lines.join(" / ");
        }
        return result;
    }

    // The order of these members matters: data is opened from memory in the initializer list, and
    // report, which is given a plain pointer to the dataset, is destroyed first.
    MemoryData memory;
    std::unique_ptr<TClientDataSet> data;
    Report report;

private:
    void buildLayout()
    {
        const auto cell = [](const QString &name, double left, const QString &text) {
            return textCell(name, QRectF(left, 0, 80, 20), text);
        };
        LayoutBand level = groupHeader("GroupHeader1", "QryContrNive", "COD_NIVE");
        // The client footer also asks for a new page. By the expected pages, the two requests
        // together must not leave an empty page between clients.
        level.startNewPage = true;
        LayoutBand master = band("MasterData1", BandKind::MasterData, 0);
        master.dataSet = "QryContrNive";
        report.layout().page.landscape = true;
        // Position sets the nesting, not the numbers in the names: city is outermost, then client,
        // then level, and the footers close in reverse.
        report.layout().bands = {
            band("PageHeader1", BandKind::PageHeader, 160, {cell("Pagina", 860, "Página: [Page#]")}),
            groupHeader("GroupHeader2", "QryContrNive", "COD_CIUD"),
            groupHeader("GroupHeader3", "QryContrNive", "COD_CLIE"),
            level,
            master,
            groupFooter("GroupFooter1", "GroupHeader1", 20,
                        {cell("Nivel", 0, "[QryContrNive.\"COD_NIVE\"]"), cell("H", 400, "[gInHomb]"), cell("M", 480, "[gInMuje]")}),
            groupFooter("GroupFooter3", "GroupHeader3", 20,
                        {cell("Tot", 320, "TOTALES:"), cell("HT", 400, "[gInHombTot]"), cell("MT", 480, "[gInMujeTot]")}),
            groupFooter("GroupFooter2", "GroupHeader2", 0),
            band("PageFooter1", BandKind::PageFooter, 15.12),
        };
    }

    void bindEvents()
    {
        ReportEvents &events = report.events();
        events.onReportStart = [this](ReportContext &, bool &) { m_rows = m_men = m_women = m_menTotal = m_womenTotal = 0; };
        events.onGetValue = [this](const QString &name, Variant &value) {
            // Built anew on each request, so it reads the counters as they stand at that moment.
            const QHash<QString, int> counters{{"gInHomb", m_men}, {"gInMuje", m_women},
                                               {"gInHombTot", m_menTotal}, {"gInMujeTot", m_womenTotal}};
            if (counters.contains(name))
                value = Variant(int32_t(counters.value(name)));
        };
        events.beforePrint.insert("MasterData1", [this](BandPrint &) {
            // The conditional picks the counter to increment. Just an exact M counts as a man; m,
            // an empty text and null go to the women.
            ++(data->FieldByName("SEX_EMPL")->AsString() == "M" ? m_men : m_women);
            ++m_rows;
        });
        // The level's counts join the client's totals here but are zeroed only after printing,
        // since the footer's own cells still read them.
        events.beforePrint.insert("GroupFooter1", [this](BandPrint &) {
            m_menTotal += m_men;
            m_womenTotal += m_women;
        });
        events.afterPrint.insert("GroupFooter1", [this](BandPrint &) { m_men = m_women = 0; });
        events.afterPrint.insert("GroupFooter3", [this](BandPrint &print) {
            // m_rows runs on over all clients. With 3 rows, 2 of them for the first client, 2 < 3
            // breaks the page after that client; after the second, 3 < 3 is false and no empty
            // page follows.
            if (m_rows < print.context.dataSet("QryContrNive")->RecordCount())
                print.context.newPage();
            m_menTotal = m_womenTotal = 0;
        });
    }

    int m_rows = 0;
    int m_men = 0;
    int m_women = 0;
    int m_menTotal = 0;
    int m_womenTotal = 0;
};

} // namespace

TEST(LevelLayout, LevelsClientsAndCitiesShapeThePages)
{
    // Lines give level, men and women. In the one-client case N2 has an F and an M row, hence "N2
    // 1 1", and the four rows total 2 and 2. An empty string stands for a page without footer
    // lines.
    const struct {
        const char *name;
        QVector<VariantList> rows;
        QStringList pages;
    } cases[] = {
        {"no rows: header and footer only", {}, {""}},
        {"one client: every level on its own page, totals after the last, no page after them",
         {{1, 10, "N1", "M"}, {1, 10, "N2", "F"}, {1, 10, "N2", "M"}, {1, 10, "N3", "F"}},
         {"N1 1 0", "N2 1 1", "N3 0 1 / TOTALES: 2 2"}},
        {"two clients: the second's totals are its own",
         {{1, 10, "N1", "M"}, {1, 10, "N2", "M"}, {1, 20, "N1", "F"}},
         {"N1 1 0", "N2 1 0 / TOTALES: 2 0", "N1 0 1 / TOTALES: 0 1"}},
        {"a client under two cities gives two client groups",
         {{1, 10, "N1", "M"}, {2, 10, "N1", "M"}},
         {"N1 1 0 / TOTALES: 1 0", "N1 1 0 / TOTALES: 1 0"}},
        {"only a capital M counts as a man",
         {{1, 10, "N1", "M"}, {1, 10, "N1", "m"}, {1, 10, "N1", ""}, {1, 10, "N1", Variant::null()}},
         {"N1 1 3 / TOTALES: 1 3"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LevelLayout layout(c.rows);
        EXPECT_EQ(layout.pages(), c.pages);
    }
}
