#include "DemoReport.h"
#include "ReportTestSupport.h"

#include "platform/report/Report.h"
#include "platform/rtl/Exceptions.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// A report over one dataset "Q" with a group footer that shows the group's value and the rows
// summed by the dataset's after-scroll event, zeroed by the group header event: the way the
// module's figures reach its group lines.
class GroupedReport
{
public:
    explicit GroupedReport(const QVector<VariantList> &rows,
                           const QVector<ColumnDef> &columns = {{"G", ftString, 10}})
        : data(memory.open("Q", columns, rows))
    {
        report.setDataSet("Q", data.get());
        report.layout().units = LayoutUnits::Pixels;
        data->AfterScroll = [this](TDataSet *) {
            ++scrolls;
            ++rowsInGroup;
        };
        report.events().onGetValue = [this](const QString &name, Variant &value) {
            if (name == "gRows")
                value = Variant(int32_t(rowsInGroup));
        };
        report.events().onReportStart = [this](ReportContext &, bool &) {
            scrolls = 0;
            rowsInGroup = 0;
        };
    }

    void addGroup(const QString &field, double headerHeight = 0)
    {
        const QString header = "GH_" + field;
        report.layout().bands.append(groupHeader(header, "Q", field, headerHeight));
        report.events().beforePrint.insert(header, [this, header](BandPrint &) {
            rowsInGroup = 0;
            log << header + "@" + QString::number(data->RecNo());
        });
        footers.prepend(groupFooter("GF_" + field, header, 20,
                                    {textCell("t", QRectF(0, 0, 200, 20),
                                              QStringLiteral("[Q.\"%1\"]:[gRows]").arg(field))}));
    }

    void finish(double dataHeight = 0)
    {
        report.layout().bands.append(band("Data", BandKind::MasterData, dataHeight));
        report.layout().bands.last().dataSet = "Q";
        report.layout().bands += footers;
        for (const LayoutBand &footer : footers) {
            report.events().beforePrint.insert(footer.name, [this, name = footer.name](BandPrint &) {
                log << name + "@" + QString::number(data->RecNo());
            });
        }
    }

    // The footer lines of all pages.
    QStringList footerLines() const
    {
        QStringList lines;
        for (const ReportPage &page : report.PreparedPages()) {
            for (int i = 0; i < page.bands.size(); ++i) {
                if (page.bands[i].kind == PageBandKind::GroupFooter)
                    lines << bandTexts(page, i);
            }
        }
        return lines;
    }

    MemoryData memory;
    std::unique_ptr<TClientDataSet> data;
    Report report;
    QVector<LayoutBand> footers;
    QStringList log;
    int scrolls = 0;
    int rowsInGroup = 0;
};

QVector<VariantList> column(const QVector<Variant> &values)
{
    QVector<VariantList> rows;
    for (const Variant &value : values)
        rows.append({value});
    return rows;
}

struct GroupingCase
{
    const char *name;
    QVector<Variant> values;
    QStringList footers;
};

} // namespace

TEST(Preparation, GroupsAreRunsOfEqualValuesInDatasetOrder)
{
    const GroupingCase cases[] = {
        {"two runs", {"A", "A", "B", "B"}, {"A:2", "B:2"}},
        {"a run separated by others forms its own group", {"A", "A", "B", "A"}, {"A:2", "B:1", "A:1"}},
        {"one row", {"A"}, {"A:1"}},
        {"every row its own group", {"A", "B", "C"}, {"A:1", "B:1", "C:1"}},
        {"null values group together", {Variant::null(), Variant::null(), "A"}, {":2", "A:1"}},
    };
    for (const GroupingCase &c : cases) {
        SCOPED_TRACE(c.name);
        GroupedReport grouped(column(c.values));
        grouped.addGroup("G");
        grouped.finish();
        ASSERT_TRUE(grouped.report.PrepareReport());
        EXPECT_EQ(grouped.footerLines(), c.footers);
        EXPECT_EQ(grouped.scrolls, c.values.size()) << "each row is moved onto once per run";
    }
}

TEST(Preparation, NestedGroupsCloseInnermostFirstAndOpenOutermostFirst)
{
    GroupedReport grouped({{"C1", "K1"}, {"C1", "K1"}, {"C1", "K2"}, {"C2", "K2"}},
                          {{"CITY", ftString, 10}, {"CLIENT", ftString, 10}});
    grouped.addGroup("CITY");
    grouped.addGroup("CLIENT");
    grouped.finish();
    grouped.report.PrepareReport();

    EXPECT_EQ(grouped.footerLines(), QStringList({"K1:2", "K2:1", "C1:1", "K2:1", "C2:1"}))
        << "the outer footer shows what the inner header left in the running value";
    // Headers run before the move onto their first row; footers while on the group's last row.
    EXPECT_EQ(grouped.log, QStringList({"GH_CITY@1", "GH_CLIENT@1", "GF_CLIENT@2", "GH_CLIENT@2", "GF_CLIENT@3",
                                        "GF_CITY@3", "GH_CITY@3", "GH_CLIENT@3", "GF_CLIENT@4", "GF_CITY@4"}));
}

TEST(Preparation, GroupHeaderTextsShowTheRowTheirGroupStartsWith)
{
    GroupedReport grouped(column({"A", "B"}));
    grouped.addGroup("G", 20);
    grouped.report.layout().bands.last().objects = {textCell("h", QRectF(0, 0, 100, 20), "head [Q.\"G\"]")};
    grouped.finish();
    grouped.report.PrepareReport();

    QStringList heads;
    for (const QString &text : cellTexts(grouped.report.PreparedPages().first())) {
        if (text.startsWith("head"))
            heads << text;
    }
    EXPECT_EQ(heads, QStringList({"head A", "head B"}));
}

TEST(Preparation, ZeroHeightBandsPrintNothingButRunTheirEvents)
{
    GroupedReport grouped(column({"A", "A", "B"}));
    grouped.addGroup("G");
    grouped.finish(0);
    int dataEvents = 0;
    grouped.report.events().beforePrint.insert("Data", [&](BandPrint &) { ++dataEvents; });
    grouped.report.PrepareReport();

    EXPECT_EQ(dataEvents, 3);
    const ReportPage &page = grouped.report.PreparedPages().first();
    EXPECT_EQ(bandNames(page), QStringList({"GF_G", "GF_G"}));
}

// A grid on the walked dataset is told once, after the walk, not at every row; a failed walk
// gives the controls back as well.
TEST(Preparation, ControlsOfTheWalkedDatasetFollowOnceTheWalkIsOver)
{
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "a band event raises" : "the walk completes");
        GroupedReport grouped(column({"A", "A", "B"}));
        grouped.addGroup("G");
        grouped.finish(0);
        if (fails)
            grouped.report.events().beforePrint.insert("GF_G", [](BandPrint &) { throw Exception("falla"); });
        int rowMoves = 0;
        int changes = 0;
        QObject::connect(grouped.data.get(), &TDataSet::recordChanged, [&rowMoves] { ++rowMoves; });
        QObject::connect(grouped.data.get(), &TDataSet::dataChanged, [&changes] { ++changes; });
        if (fails)
            EXPECT_THROW(grouped.report.PrepareReport(), Exception);
        else
            grouped.report.PrepareReport();
        EXPECT_EQ(rowMoves, 0);
        EXPECT_EQ(changes, 1);
        EXPECT_FALSE(grouped.data->ControlsDisabled());
        EXPECT_EQ(grouped.scrolls, fails ? 2 : 3); // the row events still run
    }
}

TEST(Preparation, EmptyDatasetGivesOnePageWithHeaderSummaryAndFooter)
{
    GroupedReport grouped({});
    grouped.addGroup("G");
    grouped.finish();
    grouped.report.layout().bands.append(band("Summary", BandKind::ReportSummary, 20,
                                              {textCell("s", QRectF(0, 0, 100, 20), "TOTALES:")}));
    grouped.report.layout().bands.append(band("PH", BandKind::PageHeader, 20));
    grouped.report.layout().bands.append(band("PF", BandKind::PageFooter, 20));
    ASSERT_TRUE(grouped.report.PrepareReport());
    ASSERT_EQ(grouped.report.PreparedPages().size(), 1);
    EXPECT_EQ(bandNames(grouped.report.PreparedPages().first()), QStringList({"PH", "Summary", "PF"}));

    grouped.report.layout().printIfEmpty = false;
    EXPECT_FALSE(grouped.report.PrepareReport());
    EXPECT_TRUE(grouped.report.PreparedPages().isEmpty());
}

namespace {

// A page 100 mm high with 10 mm margins: 302.4 units of body; less a 40-unit header and a
// 20-unit footer leaves room for eight 30-unit rows.
class PagedReport
{
public:
    explicit PagedReport(int rows)
    {
        QVector<VariantList> values;
        for (int i = 1; i <= rows; ++i)
            values.append({Variant(int32_t(i))});
        data = memory.open("Q", {{"N", ftInteger}}, values);
        report.setDataSet("Q", data.get());
        ReportLayout &layout = report.layout();
        layout.page.height = 100;
        layout.bands = {band("PH", BandKind::PageHeader, 40, {textCell("p", QRectF(0, 0, 100, 20), "Page [Page#]")}),
                        band("Data", BandKind::MasterData, 30, {textCell("n", QRectF(0, 0, 50, 30), "[Q.\"N\"]")}),
                        band("PF", BandKind::PageFooter, 20)};
        layout.bands[1].dataSet = "Q";
    }

    const ReportPages &prepare()
    {
        report.PrepareReport();
        return report.PreparedPages();
    }

    MemoryData memory;
    std::unique_ptr<TClientDataSet> data;
    Report report;
};

} // namespace

TEST(Paging, ABandThatDoesNotFitStartsANewPage)
{
    const struct {
        int rows;
        int pages;
    } cases[] = {{1, 1}, {8, 1}, {9, 2}, {16, 2}, {17, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rows);
        PagedReport paged(c.rows);
        const ReportPages &pages = paged.prepare();
        ASSERT_EQ(pages.size(), c.pages);
        for (int i = 0; i < pages.size(); ++i) {
            const QStringList names = bandNames(pages[i]);
            EXPECT_EQ(names.first(), "PH");
            EXPECT_EQ(names.last(), "PF");
            EXPECT_EQ(cellTexts(pages[i]).first(), QStringLiteral("Page %1").arg(i + 1));
            const PageBand &footer = pages[i].bands.last();
            EXPECT_NEAR(footer.top + footer.height, pages[i].size.height() - 10 * pixelsPerMillimetre, 0.01)
                << "the page footer stands at the bottom margin";
        }
    }
}

TEST(Paging, APageCallbackHidesHeaderAndFooterAndShowsTheColumnHeadingsOnce)
{
    PagedReport paged(12);
    paged.report.layout().bands.insert(1, band("Header1", BandKind::ColumnHeader, 30, {textCell("c", QRectF(0, 0, 50, 30), "Nivel")}));
    paged.report.layout().bands[1].visible = false;
    paged.report.events().onPageBeforePrint = [](ReportContext &context) {
        context.setBandVisible("PH", false);
        context.setBandVisible("PF", false);
        context.setBandVisible("Header1", true);
    };
    const ReportPages &pages = paged.prepare();
    // 302.4 units of body hold ten 30-unit bands: the headings and nine rows, then three rows.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(bandNames(pages[0]).first(), "Header1");
    EXPECT_EQ(bandNames(pages[0]).size(), 10);
    EXPECT_EQ(bandNames(pages[1]), QStringList({"Data", "Data", "Data"}));
}

TEST(Paging, ColumnHeaderWithReprintStandsUnderThePageHeaderOfEveryPage)
{
    PagedReport paged(9);
    paged.report.layout().bands.insert(1, band("Titles", BandKind::ColumnHeader, 30));
    paged.report.layout().bands[1].reprintOnNewPage = true;
    const ReportPages &pages = paged.prepare();
    ASSERT_EQ(pages.size(), 2);
    for (const ReportPage &page : pages)
        EXPECT_EQ(bandNames(page).mid(0, 2), QStringList({"PH", "Titles"}));
}

TEST(Paging, StartOnNewPageAndCallbackBreaksGiveOneBreakBetweenGroups)
{
    const struct {
        const char *name;
        bool breakAfterEveryFooter;
        bool startNewPage;
        bool columnHeadings;
    } cases[] = {
        {"group header starts a new page", false, true, false},
        {"footer asks for a new page", true, false, false},
        {"both at the same point give one break", true, true, false},
        {"headings before the first group stay with it", false, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        GroupedReport grouped(column({"A", "A", "B", "C"}));
        grouped.addGroup("G");
        grouped.report.layout().bands.last().startNewPage = c.startNewPage;
        if (c.columnHeadings)
            grouped.report.layout().bands.prepend(band("Header1", BandKind::ColumnHeader, 20,
                                                       {textCell("h", QRectF(0, 0, 100, 20), "Nivel")}));
        grouped.finish();
        if (c.breakAfterEveryFooter) {
            // Also after the last footer: a break that no band follows is dropped.
            grouped.report.events().afterPrint.insert("GF_G", [](BandPrint &print) { print.context.newPage(); });
        }
        grouped.report.PrepareReport();
        const ReportPages &pages = grouped.report.PreparedPages();
        ASSERT_EQ(pages.size(), 3);
        EXPECT_EQ(cellTexts(pages[0]), c.columnHeadings ? QStringList({"Nivel", "A:2"}) : QStringList({"A:2"}));
        EXPECT_EQ(cellTexts(pages[1]), QStringList({"B:1"}));
        EXPECT_EQ(cellTexts(pages[2]), QStringList({"C:1"}));
    }
}

TEST(Preparation, GrowingCellPushesTheCellsBelowItAndTheBand)
{
    MemoryData memory;
    auto data = memory.open("Q", {{"NAME", ftString, 200}}, {{QString(40, 'x').replace("xxxx", "word ")}});
    Report report;
    report.setDataSet("Q", data.get());
    LayoutObject name = textCell("name", QRectF(0, 0, 60, 15), "[Q.\"NAME\"]");
    std::get<TextObject>(name.content).canGrow = true;
    report.layout().bands = {band("Data", BandKind::MasterData, 40,
                                  {name, textCell("below", QRectF(10, 20, 60, 15), "below"),
                                   textCell("beside", QRectF(100, 20, 60, 15), "beside")})};
    report.layout().bands[0].dataSet = "Q";
    report.PrepareReport();

    const ReportPage &page = report.PreparedPages().first();
    const auto &grown = std::get<PageText>(page.items[0]);
    const auto &below = std::get<PageText>(page.items[1]);
    const auto &beside = std::get<PageText>(page.items[2]);
    const double growth = grown.rect.height() - 15;
    ASSERT_GT(growth, 15) << "ten words do not fit on one line of 60 units";
    EXPECT_DOUBLE_EQ(below.rect.top() - beside.rect.top(), growth);
    EXPECT_DOUBLE_EQ(page.bands[0].height, below.rect.bottom() - page.bands[0].top);
}

TEST(Preparation, ReportStartEventCanCancelAndRepreparingStartsAfresh)
{
    GroupedReport grouped(column({"A", "B"}));
    grouped.addGroup("G");
    grouped.finish();
    ASSERT_TRUE(grouped.report.PrepareReport());
    ASSERT_TRUE(grouped.report.PrepareReport(true));
    EXPECT_EQ(grouped.footerLines(), QStringList({"A:1", "B:1"})) << "the last result is cleared";
    grouped.report.PrepareReport(false);
    EXPECT_EQ(grouped.report.PreparedPages().size(), 2) << "asked to add, the new pages follow";

    grouped.report.events().onReportStart = [](ReportContext &, bool &print) { print = false; };
    EXPECT_FALSE(grouped.report.PrepareReport());
    EXPECT_TRUE(grouped.report.PreparedPages().isEmpty());
}

TEST(Preparation, LayoutFaultsAreReportedByName)
{
    const struct {
        const char *name;
        std::function<void(ReportLayout &)> change;
        const char *message;
    } cases[] = {
        {"unknown dataset", [](ReportLayout &l) { l.bands[0].dataSet = "Other"; }, "Band \"Data\": no dataset named \"Other\""},
        {"condition on another dataset", [](ReportLayout &l) { l.bands.prepend(groupHeader("GH", "Other", "G")); },
         "Group \"GH\": its condition must be a field of the master dataset"},
        {"footer of no group", [](ReportLayout &l) { l.bands.append(groupFooter("GF", "Missing", 10)); },
         "Group footer \"GF\": no group header named \"Missing\""},
        {"unknown field", [](ReportLayout &l) { l.bands[0].objects = {textCell("t", QRectF(0, 0, 10, 10), "[Q.\"NOPE\"]")}; l.bands[0].height = 10; },
         "t: Q: Field 'NOPE' not found"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MemoryData memory;
        auto data = memory.open("Q", {{"G", ftString, 5}}, {{"A"}});
        Report report;
        report.setDataSet("Q", data.get());
        report.layout().bands = {band("Data", BandKind::MasterData, 0)};
        report.layout().bands[0].dataSet = "Q";
        c.change(report.layout());
        try {
            report.PrepareReport();
            ADD_FAILURE() << "no exception";
        } catch (const Exception &error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(c.message));
        }
    }
}

TEST(Preparation, PicturesComeFromBlobFieldsInTheUsualFormats)
{
    const QImage logo = QImage::fromData(demoLogo());
    const auto encoded = [&logo](const char *format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        logo.save(&buffer, format);
        return bytes;
    };
    const struct {
        const char *name;
        QVector<VariantList> rows;
        bool shown;
    } cases[] = {
        {"PNG", {{encoded("PNG")}}, true},
        {"JPEG", {{encoded("JPEG")}}, true},
        {"BMP", {{encoded("BMP")}}, true},
        {"not a picture", {{QByteArray("not a picture")}}, false},
        {"empty blob", {{QByteArray()}}, false},
        {"null blob", {{Variant::null()}}, false},
        {"no row (a company without its header row)", {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MemoryData memory;
        auto data = memory.open("QryGnEmpre", {{"BMP_REPO", ftBlob}}, c.rows);
        Report report;
        report.setDataSet("QryGnEmpre", data.get());
        PictureObject picture;
        picture.dataSet = "QryGnEmpre";
        picture.field = "BMP_REPO";
        report.layout().bands = {band("PageHeader1", BandKind::PageHeader, 100,
                                      {LayoutObject{"Logo", QRectF(0, 0, 151.18, 94.49), true, picture}})};
        report.PrepareReport();
        const auto &placed = std::get<PagePicture>(report.PreparedPages().first().items.first());
        EXPECT_EQ(!placed.image.isNull(), c.shown);
        if (c.shown) {
            EXPECT_EQ(placed.image.size(), logo.size());
        }
    }
}
