/*
 * Builds the same report pages on every run, entirely in memory, as input for tests. samplePages()
 * walks the groups page by page, and its helpers open a band through PageBuilder before adding
 * cells, so the items of a band are contiguous in the page's item list. The figures and their text
 * come from two public functions, which a test can call again to work out what to expect. Vertical
 * positions are absolute, while horizontal ones are relative to the left margin that textCell()
 * adds.
 */
#include "SamplePages.h"

namespace {

constexpr double margin = 37.8; // 10 mm
constexpr double lineHeight = 20;

PageText textCell(double left, double top, double width, double height, const QString &text,
                  double fontHeight = 11, bool bold = false, PageHAlign align = PageHAlign::Left)
{
    PageText cell;
    cell.rect = QRectF(margin + left, top, width, height);
    cell.text = text;
    cell.font.height = fontHeight;
    cell.font.bold = bold;
    cell.hAlign = align;
    return cell;
}

// Holds the figure twice, as text with a decimal comma and as the raw double, and in regular
// weight even on the totals line.
PageText numberCell(double left, double top, double value, PageHAlign align)
{
    PageText cell = textCell(left, top, 80, lineHeight, shownFigure(value), 11, false, align);
    cell.value = value;
    cell.displayFormat = QStringLiteral("%2.2n");
    return cell;
}

PageText countCell(double left, double top, int value)
{
    PageText cell = textCell(left, top, 80, lineHeight, QString::number(value), 11, false, PageHAlign::Center);
    cell.value = int32_t(value);
    return cell;
}

class PageBuilder
{
public:
    explicit PageBuilder(ReportPage &page)
        : m_page(page)
    {
    }

    // Records the index of the next item as the band's start, with a count of zero that add()
    // raises.
    void beginBand(const QString &name, PageBandKind kind, double top, double height)
    {
        m_page.bands.append({name, kind, top, height, int(m_page.items.size()), 0});
    }
    // Needs an earlier beginBand() on this page, as the item is counted in the last band.
    void add(PageItem item)
    {
        m_page.items.append(std::move(item));
        ++m_page.bands.last().itemCount;
    }

private:
    ReportPage &m_page;
};

void addHeadings(PageBuilder &page, double top, bool framed)
{
    struct Heading { double left, top, width, height; const char *text; double font; };
    static const Heading headings[] = {
        {0, 0, 400, 40, "Centro de Costos", 12},       {400, 0, 160, 20, "Cantidad Personas", 12},
        {400, 20, 80, 20, "Hombres", 12},              {480, 20, 80, 20, "Mujeres", 12},
        {560, 0, 80, 40, "Valor Facturado", 12},       {640, 0, 80, 40, "Valor Sueldos", 12},
        {720, 0, 80, 40, "Cantidad Horas Ordinarias", 11}, {800, 0, 80, 40, "Cantidad Horas Extras", 12},
        {880, 0, 80, 40, "Cantidad Dominicales", 12},
    };
    for (const Heading &h : headings) {
        PageText cell = textCell(h.left, top + h.top, h.width, h.height, QString::fromUtf8(h.text), h.font, true,
                                 h.left == 0 ? PageHAlign::Left : PageHAlign::Center);
        if (h.left == 0)
            cell.vAlign = PageVAlign::Center;
        // The block is 40 high, so "Cantidad Personas" (0 to 20) gets just the top line, "Hombres"
        // (20 to 40) just the bottom one, and full-height headings both.
        if (framed) {
            if (h.top == 0)
                cell.frame.sides |= FrameSide::Top;
            if (h.top + h.height == 40)
                cell.frame.sides |= FrameSide::Bottom;
        }
        page.add(cell);
    }
}

void addPageHeader(PageBuilder &page, int pageNumber)
{
    // samplePages() moves down by the same 155.62; the headings take 100 to 140 of it.
    page.beginBand(QStringLiteral("PageHeader1"), PageBandKind::PageHeader, margin, 155.62);
    const double top = margin;
    page.add(textCell(151.18, top + 11.34, 453.54, 18.9, QStringLiteral("Empresa de Prueba S.A."), 13, true));
    page.add(textCell(415.75, top + 30.24, 188.98, 15.12, QStringLiteral("NIT: 900123456"), 11, true));
    page.add(textCell(151.18, top + 45.24, 453.54, 15.12, QStringLiteral("NOMINA - Reporte DANE"), 11, true));
    page.add(textCell(151.18, top + 60.35, 453.54, 15.12,
                      QStringLiteral("Por Centro de Costos. Desde 01/05/2026 Hasta 31/05/2026"), 11, true));
    page.add(textCell(860.52, top + 30.24, 98.27, 15.12, QStringLiteral("Página: %1").arg(pageNumber), 8, true));
    addHeadings(page, top + 100, true);
}

void addPageFooter(PageBuilder &page, double pageHeight)
{
    // 816 - 37.8 - 15.12 = 763.08, so the footer ends on the bottom margin.
    const double top = pageHeight - margin - 15.12;
    page.beginBand(QStringLiteral("PageFooter1"), PageBandKind::PageFooter, top, 15.12);
    page.add(textCell(0, top, 240, 15.12, QStringLiteral("ZorvaN: ROzuzuve"), 11, false, PageHAlign::Center));
    page.add(textCell(240, top, 240, 15.12, QStringLiteral("Usuario: ADMIN"), 11, false, PageHAlign::Center));
}

void addFigureLine(PageBuilder &page, double top, const QString &name, int men, int women,
                   const double (&figures)[5], bool bold)
{
    // Bold marks the totals line, whose label takes 320 to 400 and is right-aligned against the
    // first count column.
    page.add(textCell(bold ? 320 : 0, top, bold ? 80 : 400, lineHeight, name, 11, bold,
                      bold ? PageHAlign::Right : PageHAlign::Left));
    page.add(countCell(400, top, men));
    page.add(countCell(480, top, women));
    for (int f = 0; f < 5; ++f)
        page.add(numberCell(560 + 80 * f, top, figures[f], f < 2 ? PageHAlign::Right : PageHAlign::Center));
}

} // namespace

// Group 2, figure 1 gives 3 * 1234.56 + 1000.25 + 0.02 = 4703.95.
double groupFigure(int group, int figure)
{
    return (group + 1) * 1234.56 + figure * 1000.25 + (group % 7) * 0.01;
}

QString shownFigure(double value)
{
    QString text = QString::number(value, 'f', 2);
    const int point = int(text.indexOf(QLatin1Char('.')));
    text[point] = QLatin1Char(',');
    // Works leftwards, so an insertion does not shift the positions still to come: 1234567,89 gets
    // a dot at 4, then at 1. The bound keeps a dot from landing first or right after a minus sign.
    for (int i = point - 3; i > (text.startsWith(QLatin1Char('-')) ? 1 : 0); i -= 3)
        text.insert(i, QLatin1Char('.'));
    return text;
}

ReportPages samplePages(int groups, int groupsPerPage, bool withPageBands)
{
    const QSizeF letterLandscape(1056, 816);
    ReportPages pages;
    double totals[5] = {};
    int menTotal = 0;
    int womenTotal = 0;
    // The isEmpty() test gives zero groups one page with zero totals. groupsPerPage must be at
    // least 1, since first advances by it.
    for (int first = 0; first < groups || pages.isEmpty(); first += groupsPerPage) {
        // The reference and its builder serve one pass; the next emplace_back() may move the
        // pages.
        ReportPage &page = pages.emplace_back();
        page.size = letterLandscape;
        page.landscape = true;
        PageBuilder builder(page);
        double top = margin;
        if (withPageBands) {
            addPageHeader(builder, int(pages.size()));
            top += 155.62;
        } else if (first == 0) {
            builder.beginBand(QStringLiteral("Header1"), PageBandKind::ColumnHeader, top, 40);
            addHeadings(builder, top, false);
            top += 40;
        }
        for (int g = first; g < std::min(groups, first + groupsPerPage); ++g) {
            builder.beginBand(QStringLiteral("GroupFooter1"), PageBandKind::GroupFooter, top, lineHeight);
            double figures[5];
            for (int f = 0; f < 5; ++f) {
                figures[f] = groupFigure(g, f);
                totals[f] += figures[f];
            }
            const int men = g % 5;
            const int women = g % 3 + 1;
            menTotal += men;
            womenTotal += women;
            // arg() replaces both markers, so group 0 reads "100 Centro 100".
            addFigureLine(builder, top, QStringLiteral("%1 Centro %1").arg(100 + g), men, women, figures, false);
            top += lineHeight;
        }
        // True on the last page alone: 25 groups at 10 a page give first = 0, 10, 20, and 20 + 10
        // reaches 25.
        if (first + groupsPerPage >= groups) {
            builder.beginBand(QStringLiteral("ReportSummary1"), PageBandKind::ReportSummary, top, lineHeight);
            addFigureLine(builder, top, QStringLiteral("TOTALES:"), menTotal, womenTotal, totals, true);
        }
        if (withPageBands)
            addPageFooter(builder, letterLandscape.height());
    }
    return pages;
}
