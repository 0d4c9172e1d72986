/*
 * Turns a layout and its open datasets into finished pages in one pass. The run sorts the bands
 * into slots, binds groups to fields, then walks the master rows, and what is printed goes through
 * printBand, which runs the events, has the builder lay the band out and places the result on the
 * last page. The vertical position m_y, the lower limit m_bodyBottom and the flag m_pageHasBody
 * carry the page state between bands. The layout, events and dataset hash are held by reference
 * and the slots point into the layout, so these must outlive the object and stay unchanged during
 * the run.
 */
#include "ReportPreparer.h"

#include "TextTemplate.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"

#include <cmath>

namespace {

PageBandKind pageBandKind(BandKind kind)
{
    switch (kind) {
    case BandKind::PageHeader: return PageBandKind::PageHeader;
    case BandKind::ColumnHeader: return PageBandKind::ColumnHeader;
    case BandKind::GroupHeader: return PageBandKind::GroupHeader;
    case BandKind::MasterData: return PageBandKind::MasterData;
    case BandKind::GroupFooter: return PageBandKind::GroupFooter;
    case BandKind::ReportSummary: return PageBandKind::ReportSummary;
    case BandKind::PageFooter: return PageBandKind::PageFooter;
    }
    return PageBandKind::MasterData;
}

// Tolerance in 1/96 inch: rounding in the millimetre conversion must not push a band that exactly
// fills the page onto the next one, and heights up to this count as zero.
constexpr double epsilon = 0.001;

} // namespace

ReportPreparer::ReportPreparer(const ReportLayout &layout, const ReportEvents &events,
                               const QHash<QString, TDataSet *> &dataSets)
    : m_layout(layout)
    , m_events(events)
    , m_dataSets(dataSets)
    , m_builder(layout.unitScale())
{
}

ReportPages ReportPreparer::run()
{
    m_started = Now();
    // Bands are collected before the start event because collecting writes the layout's own
    // visibility into m_visible; done later, it would overwrite what a handler set with
    // setBandVisible.
    collectBands();
    bindGroups();
    bool print = true;
    if (m_events.onReportStart)
        m_events.onReportStart(*this, print);
    if (!print)
        return {};
    const int rows = m_masterData ? m_masterData->RecordCount() : 0;
    if (m_masterData && rows == 0 && !m_layout.printIfEmpty)
        return {};
    startPage();
    walkRows();
    if (m_summary)
        printBand(*m_summary);
    endPage();
    // The pages are moved out of the member, so one object serves one run.
    return std::move(m_pages);
}

void ReportPreparer::collectBands()
{
    for (const LayoutBand &band : m_layout.bands) {
        m_visible.insert(band.name, band.visible);
        const LayoutBand **slot = nullptr;
        switch (band.kind) {
        case BandKind::PageHeader: slot = &m_pageHeader; break;
        case BandKind::PageFooter: slot = &m_pageFooter; break;
        case BandKind::ColumnHeader: slot = &m_columnHeader; break;
        case BandKind::MasterData: slot = &m_master; break;
        case BandKind::ReportSummary: slot = &m_summary; break;
        case BandKind::GroupHeader: m_groups.append({&band}); break;
        case BandKind::GroupFooter: break;
        }
        if (slot && *slot)
            throw Exception(QStringLiteral("The layout has two bands of the kind of \"%1\"").arg(band.name));
        if (slot)
            *slot = &band;
    }
    // A layout without a master band is allowed: no rows are walked, and the page bands and the
    // summary still print.
    if (!m_master)
        return;
    m_masterData = dataSet(m_master->dataSet);
    if (!m_masterData)
        throw Exception(QStringLiteral("Band \"%1\": no dataset named \"%2\"").arg(m_master->name, m_master->dataSet));
    if (!m_masterData->Active())
        throw Exception(QStringLiteral("Band \"%1\": dataset \"%2\" is not open").arg(m_master->name, m_master->dataSet));
}

void ReportPreparer::bindGroups()
{
    for (Group &group : m_groups) {
        if (!m_master || group.header->conditionDataSet != m_master->dataSet)
            throw Exception(QStringLiteral("Group \"%1\": its condition must be a field of the master dataset")
                                .arg(group.header->name));
        group.field = m_masterData->FieldByName(group.header->conditionField);
        // If several footers name the same header, the last one in the layout is used.
        for (const LayoutBand &band : m_layout.bands) {
            if (band.kind == BandKind::GroupFooter && band.groupHeader == group.header->name)
                group.footer = &band;
        }
    }
    for (const LayoutBand &band : m_layout.bands) {
        if (band.kind == BandKind::GroupFooter && !m_layout.findBand(band.groupHeader))
            throw Exception(QStringLiteral("Group footer \"%1\": no group header named \"%2\"")
                                .arg(band.name, band.groupHeader));
    }
}

void ReportPreparer::walkRows()
{
    if (!m_masterData)
        return;
    const int rows = m_masterData->RecordCount();
    // With no rows, neither group bands nor a column header without reprintOnNewPage print; the
    // page still gets its page bands and the summary.
    if (rows == 0)
        return;
    // Data-aware controls on the walked dataset (a grid) follow it once, when the walk is over.
    struct ControlsOff
    {
        TDataSet &data;
        explicit ControlsOff(TDataSet &dataSet) : data(dataSet) { data.DisableControls(); }
        // Runs on exceptions too, so a handler that throws does not leave the controls switched
        // off.
        ~ControlsOff() { data.EnableControls(); }
    } controlsOff(*m_masterData);
    if (m_columnHeader && !m_columnHeader->reprintOnNewPage)
        printBand(*m_columnHeader);
    openGroups(0, 0, groupValuesAt(0));
    m_masterData->First();
    for (int row = 0; row < rows; ++row) {
        ++m_detailCount;
        printBand(*m_master);
        // Leaving before Next keeps the dataset on the last row, so the closing group footers read
        // that row.
        if (row + 1 == rows)
            break;
        const QVector<Variant> next = groupValuesAt(row + 1);
        // With two groups, going from (A, 1) to (A, 2) gives level 1 and renews only the inner
        // group. Going from (A, 1) to (B, 1) gives level 0: the inner group is renewed as well,
        // although its own value stayed the same.
        const int level = firstChangedLevel(next);
        if (level >= 0) {
            closeGroups(level);
            openGroups(level, row + 1, next);
        }
        m_masterData->Next();
    }
    closeGroups(0);
}

QVector<Variant> ReportPreparer::groupValuesAt(int row) const
{
    QVector<Variant> values;
    values.reserve(m_groups.size());
    for (const Group &group : m_groups)
        values.append(m_masterData->valueAt(row, group.field));
    return values;
}

int ReportPreparer::firstChangedLevel(const QVector<Variant> &next) const
{
    for (int level = 0; level < next.size(); ++level) {
        if (next[level] != m_groupValues[level])
            return level;
    }
    return -1;
}

void ReportPreparer::openGroups(int fromLevel, int row, const QVector<Variant> &values)
{
    m_groupValues = values;
    for (int level = fromLevel; level < m_groups.size(); ++level) {
        const LayoutBand &header = *m_groups[level].header;
        // The forced break comes before m_openingRow is set, so the page footer it prints still
        // reads the row the dataset stands on. Without body content on the page no break is made,
        // which keeps nested groups that both start a page from leaving an empty one.
        if (header.startNewPage && m_pageHasBody)
            breakPage();
        m_openingRow = row;
        try {
            printBand(header);
        } catch (...) {
            // A stale row here would make later field reads return that row instead of the current
            // one.
            m_openingRow = -1;
            throw;
        }
        m_openingRow = -1;
    }
}

void ReportPreparer::closeGroups(int fromLevel)
{
    // Footers close from the innermost group outward, the reverse of the order in which headers
    // open.
    for (int level = m_groups.size() - 1; level >= fromLevel; --level) {
        if (m_groups[level].footer)
            printBand(*m_groups[level].footer);
    }
}

void ReportPreparer::startPage()
{
    ReportPage page;
    page.size = sheetSize();
    page.landscape = m_layout.page.landscape;
    m_pages.append(std::move(page));
    m_y = m_layout.page.marginTop * pixelsPerMillimetre;
    m_pageHasBody = false;
    // Clearing the request here merges it with any other break: a newPage call followed by a group
    // that starts a page gives one new page, not two.
    m_breakPending = false;
    if (m_events.onPageBeforePrint)
        m_events.onPageBeforePrint(*this);
    // Measured after the page event, so a footer hidden or shown there already counts for this
    // page. On portrait Letter with 10 mm margins the body ends at 1056 - 37.8 = 1018.2 without a
    // footer, and at 980.4 with one of 10 mm.
    const double footer = isShown(m_pageFooter) ? m_pageFooter->height * m_layout.unitScale() : 0;
    m_bodyBottom = m_pages.last().size.height() - m_layout.page.marginBottom * pixelsPerMillimetre - footer;
    if (m_pageHeader)
        printBand(*m_pageHeader, Placement::PageTop);
    if (m_columnHeader && m_columnHeader->reprintOnNewPage)
        printBand(*m_columnHeader, Placement::PageTop);
}

void ReportPreparer::endPage()
{
    if (m_pageFooter)
        printBand(*m_pageFooter, Placement::PageBottom);
}

void ReportPreparer::breakPage()
{
    // The footer must print before the new page is appended, since placing and page numbering both
    // work on the last page.
    endPage();
    startPage();
}

bool ReportPreparer::isShown(const LayoutBand *band) const
{
    return band && m_visible.value(band->name, band->visible);
}

bool ReportPreparer::printBand(const LayoutBand &band, Placement placement)
{
    // Page bands may not ask for page breaks, from either of their events.
    struct PageBandScope
    {
        bool &flag;
        const bool outer;
        PageBandScope(bool &inPageBand, bool pageBand) : flag(inPageBand), outer(inPageBand) { flag = pageBand || outer; }
        ~PageBandScope() { flag = outer; }
    };
    const bool pageBand = placement != Placement::Flow;
    BandPrint print{*this, band};
    // The event works on a copy of the band, so its changes hold for this printing only. It runs
    // for hidden bands too, and a handler can show one by setting this flag.
    print.band.visible = isShown(&band);
    {
        PageBandScope scope(m_inPageBand, pageBand);
        runEvent(m_events.beforePrint, print);
    }
    if (!print.print || !print.band.visible)
        return false;
    // A break asked for earlier, or by this band's own beforePrint, happens only now that a flow
    // band really prints. A request after the last band therefore adds no empty page.
    if (!pageBand && m_breakPending)
        breakPage();
    const BandBuilder::Result built = m_builder.build(print.band, *this);
    // With the body ending at 1018.2, a band of 40 at 990 would reach 1030 and moves to a new
    // page. A band taller than the whole body stays on a fresh page and runs over, since breaking
    // again would gain no room.
    if (!pageBand && built.height > epsilon && m_pageHasBody && m_y + built.height > m_bodyBottom + epsilon)
        breakPage();
    placeBand(print, built, placement);
    PageBandScope scope(m_inPageBand, pageBand);
    runEvent(m_events.afterPrint, print);
    return true;
}

void ReportPreparer::placeBand(const BandPrint &print, const BandBuilder::Result &built, Placement placement)
{
    ReportPage &page = m_pages.last();
    if (built.height <= epsilon && built.items.isEmpty())
        return; // a zero-height band prints nothing
    double top = m_y;
    // The footer hangs from the bottom margin by its built height, and it leaves m_y alone.
    if (placement == Placement::PageBottom)
        top = page.size.height() - m_layout.page.marginBottom * pixelsPerMillimetre - built.height;
    PageBand placed{print.band.name, pageBandKind(print.band.kind), top, built.height,
                    int(page.items.size()), int(built.items.size())};
    appendTranslated(page.items, built.items, QPointF(m_layout.page.marginLeft * pixelsPerMillimetre, top));
    page.bands.append(placed);
    if (placement == Placement::PageBottom)
        return;
    m_y += built.height;
    // Column headings belong to the start of a page: a group that starts a new page does not
    // leave them alone on the page before.
    if (placement == Placement::Flow && built.height > epsilon && print.band.kind != BandKind::ColumnHeader)
        m_pageHasBody = true;
}

void ReportPreparer::runEvent(const QHash<QString, BandEvent> &events, BandPrint &print)
{
    const auto handler = events.constFind(print.band.name);
    if (handler != events.constEnd() && *handler)
        (*handler)(print);
}

QSizeF ReportPreparer::sheetSize() const
{
    const LayoutPage &page = m_layout.page;
    const QSizeF portrait(page.width * pixelsPerMillimetre, page.height * pixelsPerMillimetre);
    // Paper sizes are stored as portrait: Letter gives 816 by 1056, and landscape swaps them to
    // 1056 by 816.
    return page.landscape ? portrait.transposed() : portrait;
}

int ReportPreparer::pageNumber() const
{
    // Counts from 1, as startPage appends the page before its event and bands run; during the
    // start event it is still 0.
    return int(m_pages.size());
}

int ReportPreparer::detailCount() const
{
    return m_detailCount;
}

void ReportPreparer::newPage()
{
    // Only records the wish; printBand carries it out before the next flow band.
    if (!m_inPageBand)
        m_breakPending = true;
}

void ReportPreparer::setBandVisible(const QString &bandName, bool visible)
{
    if (!m_layout.findBand(bandName))
        throw Exception(QStringLiteral("The layout has no band named \"%1\"").arg(bandName));
    // Takes effect from the next printing of the band. A band whose beforePrint is running has
    // already taken its flag, so there the handler must change the flag in its BandPrint.
    m_visible.insert(bandName, visible);
}

bool ReportPreparer::bandVisible(const QString &bandName) const
{
    return m_visible.value(bandName, false);
}

TDataSet *ReportPreparer::dataSet(const QString &userName) const
{
    return m_dataSets.value(userName, nullptr);
}

Variant ReportPreparer::value(const QString &name)
{
    if (const auto field = parseFieldReference(name))
        return fieldValue(field->dataSet, field->field);
    if (name == QLatin1String("Page#") || name == QLatin1String("Page"))
        return Variant(int32_t(pageNumber()));
    // The whole part of a TDateTime is the day and the fraction the time: 45000.75 gives day 45000
    // and 0.75, which is 18:00. Both come from the start of the run, so they agree on all pages.
    if (name == QLatin1String("Date"))
        return Variant::fromDate(std::floor(m_started));
    if (name == QLatin1String("Time"))
        return Variant::fromDate(m_started - std::floor(m_started));
    if (name == QLatin1String("DetailCount"))
        return Variant(int32_t(m_detailCount));
    return variableValue(name);
}

Variant ReportPreparer::fieldValue(const QString &dataSetName, const QString &fieldName) const
{
    TDataSet *data = dataSet(dataSetName);
    if (!data)
        throw Exception(QStringLiteral("No dataset named \"%1\"").arg(dataSetName));
    if (!data->Active())
        throw Exception(QStringLiteral("Dataset \"%1\" is not open").arg(dataSetName));
    const TField *field = data->FieldByName(fieldName);
    // While a group header opens, the dataset still stands on the previous group's last row, so
    // the new group's first row is read without moving.
    if (data == m_masterData && m_openingRow >= 0)
        return data->valueAt(m_openingRow, field);
    // A dataset without rows (a company without its header row) reads as Null.
    if (data->IsEmpty())
        return Variant::null();
    return field->Value();
}

Variant ReportPreparer::variableValue(const QString &name)
{
    Variant result;
    bool declared = false;
    for (const LayoutVariable &variable : m_layout.variables) {
        if (variable.name == name) {
            result = variable.value;
            declared = true;
            break;
        }
    }
    // The handler receives the declared value and may replace it. An undeclared name is accepted
    // only if the handler supplies a value, while a declared variable may stay empty.
    if (m_events.onGetValue)
        m_events.onGetValue(name, result);
    if (result.isEmpty() && !declared)
        throw Exception(QStringLiteral("Unknown report variable \"%1\"").arg(name));
    return result;
}
