// Page, bands and cells of the three DANE layouts, in 1/96 inch from each band's top left corner.
#include "LayoutVrik.h"

namespace {

constexpr double rowHeight = 20;
// Thousands separators and two decimals: 1234.5 prints as 1,234.50 where the separators are comma
// and point.
const DisplayFormat figureFormat{DisplayFormatKind::Numeric, QStringLiteral("%2.2n")};

// Filled by position in the calls below, so the order of the fields matters: {12, true,
// PageHAlign::Center} gives a bold centred text of height 12 and leaves vAlign at Top.
struct CellStyle
{
    double fontHeight = 11;
    bool bold = false;
    PageHAlign hAlign = PageHAlign::Left;
    PageVAlign vAlign = PageVAlign::Top;
};

LayoutObject cell(const QString &name, QRectF rect, const QString &text, CellStyle style,
                  FrameSides rules = FrameSide::None, DisplayFormat format = {})
{
    TextObject content;
    content.text = text;
    content.font.height = style.fontHeight;
    content.font.bold = style.bold;
    content.hAlign = style.hAlign;
    content.vAlign = style.vAlign;
    content.frame.sides = rules;
    content.format = std::move(format);
    return LayoutObject{name, rect, true, content};
}

// The object must hold text: std::get throws std::bad_variant_access when it is given a picture.
LayoutObject growing(LayoutObject object)
{
    std::get<TextObject>(object.content).canGrow = true;
    return object;
}

LayoutBand band(const QString &name, BandKind kind, double height, QVector<LayoutObject> objects = {})
{
    LayoutBand result;
    result.name = name;
    result.kind = kind;
    result.height = height;
    result.objects = std::move(objects);
    return result;
}

// With height 0 the header prints nothing and just marks where the field changes value. Rows with
// the same value must therefore arrive together, or one node would split into several groups; for
// levels 1 to 7 GenerarSQL orders by the city and client columns, if chosen, and then by node.
LayoutBand groupHeader(const QString &name, const QString &dataSet, const QString &field)
{
    LayoutBand result = band(name, BandKind::GroupHeader, 0);
    result.conditionDataSet = dataSet;
    result.conditionField = field;
    return result;
}

// The header argument is the name of the group header band that this footer closes, so renaming
// one means renaming the other.
LayoutBand groupFooter(const QString &name, const QString &header, double height, QVector<LayoutObject> objects = {})
{
    LayoutBand result = band(name, BandKind::GroupFooter, height, std::move(objects));
    result.groupHeader = header;
    return result;
}

// The column headings from top T; in the page header they carry rules above and below.
QVector<LayoutObject> columnHeadings(VrikLayout kind, double top, bool rules)
{
    const auto ruled = [rules](FrameSides sides) { return rules ? sides : FrameSides(FrameSide::None); };
    const FrameSides both = FrameSide::Top | FrameSide::Bottom;
    const CellStyle centred{12, true, PageHAlign::Center};
    const QString code = kind == VrikLayout::CostCentre ? QStringLiteral("Centro de Costos") : QStringLiteral("Nivel");
    // The columns share their positions with figureCells: 0 to 400 for the code, then seven
    // columns of 80 ending at 960. "Cantidad Personas" spans the first two in the upper 20, with
    // "Hombres" and "Mujeres" in the lower 20, so these three carry one rule each while the
    // full-height titles carry both.
    return {
        cell(QStringLiteral("TitCodigo"), QRectF(0, top, 400, 40), code, {12, true, PageHAlign::Left, PageVAlign::Center},
             ruled(both)),
        cell(QStringLiteral("TitPersonas"), QRectF(400, top, 160, 20), QStringLiteral("Cantidad Personas"), centred,
             ruled(FrameSide::Top)),
        cell(QStringLiteral("TitHombres"), QRectF(400, top + 20, 80, 20), QStringLiteral("Hombres"), centred,
             ruled(FrameSide::Bottom)),
        cell(QStringLiteral("TitMujeres"), QRectF(480, top + 20, 80, 20), QStringLiteral("Mujeres"), centred,
             ruled(FrameSide::Bottom)),
        cell(QStringLiteral("TitValFact"), QRectF(560, top, 80, 40), QStringLiteral("Valor Facturado"), centred, ruled(both)),
        cell(QStringLiteral("TitValSueldo"), QRectF(640, top, 80, 40), QStringLiteral("Valor Sueldos"), centred, ruled(both)),
        cell(QStringLiteral("TitCanHoOr"), QRectF(720, top, 80, 40), QStringLiteral("Cantidad Horas Ordinarias"),
             {11, true, PageHAlign::Center}, ruled(both)),
        cell(QStringLiteral("TitCanHoEx"), QRectF(800, top, 80, 40), QStringLiteral("Cantidad Horas Extras"), centred,
             ruled(both)),
        cell(QStringLiteral("TitCanHoDo"), QRectF(880, top, 80, 40), QStringLiteral("Cantidad Dominicales"), centred,
             ruled(both)),
    };
}

LayoutBand pageHeader(VrikLayout kind)
{
    // Indexed by the numeric value of kind, so a change in the order or number of VrikLayout's
    // values needs the same change here. The headings end at 140 or 144, inside all three heights.
    const double heights[] = {155.62, 160.06, 159.62};
    // Left edge of the page, date and time cells. At 860.52 they end at 958.79, just within the
    // columns' right edge of 960; at 642.52 they still clear the title block, which ends at
    // 604.72.
    const double sideLeft = kind == VrikLayout::Level ? 642.52 : 860.52;
    const double sideTop = kind == VrikLayout::LevelCity ? 32.24 : 30.24;
    const CellStyle side{8, true, PageHAlign::Left, PageVAlign::Center};
    const CellStyle heading{11, true};

    // No image is stored in the layout: the logo is read from the company row, and the dataset
    // name has to match the one buildReports registers with setDataSet.
    PictureObject logo;
    logo.dataSet = QStringLiteral("QryGnEmpre");
    logo.field = QStringLiteral("BMP_REPO");
    logo.mode = PagePictureMode::Center;
    QVector<LayoutObject> objects{
        LayoutObject{QStringLiteral("PicLogo"), QRectF(0, 0, 151.18, 94.49), true, logo},
        growing(cell(QStringLiteral("MemNomEmpr"), QRectF(151.18, 11.34, 453.54, 18.90),
                     QStringLiteral("[QryGnEmpre.\"NOM_EMPR\"]"), {13, true})),
        cell(QStringLiteral("MemNitEmpr"), QRectF(415.75, 30.24, 188.98, 15.12),
             QStringLiteral("NIT: [QryGnEmpre.\"NIT_EMPR\"]"), heading),
        growing(cell(QStringLiteral("MemEncabezado"), QRectF(151.18, 45.24, 453.54, 15.12),
                     QStringLiteral("NOMINA - Reporte DANE"), heading)),
        growing(cell(QStringLiteral("MemTitulo"), QRectF(151.18, 60.35, 453.54, 15.12), QStringLiteral("[gStTitulo]"),
                     heading)),
        cell(QStringLiteral("MemPagina"), QRectF(sideLeft, sideTop, 98.27, 15.12), QStringLiteral("Página: [Page#]"), side),
        cell(QStringLiteral("MemFecha"), QRectF(sideLeft, sideTop + 15.11, 98.27, 15.12), QStringLiteral("Fecha: [Date]"),
             side),
        cell(QStringLiteral("MemHora"), QRectF(sideLeft, sideTop + 30.23, 98.27, 15.12), QStringLiteral("Hora: [Time]"),
             side),
    };
    objects += columnHeadings(kind, kind == VrikLayout::CostCentre ? 100 : 104, true);
    return band(QStringLiteral("PageHeader1"), BandKind::PageHeader, heights[int(kind)], objects);
}

// Head counts and the five figures from left 400, 80 wide each; the last two columns' alignment
// differs by layout.
QVector<LayoutObject> figureCells(const QString &prefix, const QStringList &variables, bool bold,
                                  const QVector<PageHAlign> &alignments)
{
    QVector<LayoutObject> cells;
    // The two lists run in parallel, so alignments needs at least as many entries as variables.
    // For i = 2 the cell is numbered 3, starts at 400 + 160 = 560 under "Valor Facturado" and uses
    // figureFormat; the first two, the head counts, keep the default format.
    for (int i = 0; i < variables.size(); ++i) {
        const CellStyle style{11, bold, alignments[i]};
        cells.append(cell(prefix + QString::number(i + 1), QRectF(400 + 80 * i, 0, 80, rowHeight),
                          QStringLiteral("[%1]").arg(variables[i]), style, FrameSide::None,
                          i < 2 ? DisplayFormat{} : figureFormat));
    }
    return cells;
}

// The line is a footer because the running values are complete after the group's last row has been
// added; printed in the header they would still be zero.
LayoutBand groupLine(VrikLayout kind)
{
    const bool city = kind == VrikLayout::LevelCity;
    const PageHAlign centre = PageHAlign::Center;
    const PageHAlign right = PageHAlign::Right;
    const PageHAlign last = city ? PageHAlign::Left : centre;
    const QString code = kind == VrikLayout::CostCentre
                             ? QStringLiteral("[QryNmContr.\"COD_CCOS\"] [QryNmContr.\"DtfNomCCos\"]")
                             : QStringLiteral("[QryContrNive.\"COD_NIVE\"] [gStNomNiv]");
    QVector<LayoutObject> objects{cell(QStringLiteral("MemGrupo"), QRectF(0, 0, 400, rowHeight), code, {})};
    objects += figureCells(QStringLiteral("MemGrupo"),
                           {QStringLiteral("gInHomb"), QStringLiteral("gInMuje"), QStringLiteral("gExValFact"),
                            QStringLiteral("gExValSueldo"), QStringLiteral("gExCanHoOr"), QStringLiteral("gExCanHoEx"),
                            QStringLiteral("gExCanHoDo")},
                           false, {centre, centre, right, right, centre, last, last});
    return groupFooter(QStringLiteral("GroupFooter1"), QStringLiteral("GroupHeader1"), rowHeight, objects);
}

// The caller passes an empty band and this fills it: a report summary for two layouts, the footer
// of the client group for LevelCity, where the totals therefore belong to a client and not to the
// whole report.
LayoutBand totalsLine(VrikLayout kind, LayoutBand frame)
{
    const bool city = kind == VrikLayout::LevelCity;
    const PageHAlign centre = PageHAlign::Center;
    const PageHAlign right = PageHAlign::Right;
    const PageHAlign last = city ? PageHAlign::Left : centre;
    CellStyle title{11, true, PageHAlign::Right};
    if (kind == VrikLayout::Level)
        title.hAlign = PageHAlign::Left;
    if (city)
        title = {11, true, PageHAlign::Center, PageVAlign::Center};
    frame.objects = {cell(QStringLiteral("MemTotales"), QRectF(320, 0, 80, rowHeight), QStringLiteral("TOTALES:"), title)};
    frame.objects += figureCells(QStringLiteral("MemTotal"),
                                 {QStringLiteral("gInHombTot"), QStringLiteral("gInMujeTot"),
                                  QStringLiteral("gExValFactTot"), QStringLiteral("gExValSueldoTot"),
                                  QStringLiteral("gExCanHoOrTot"), QStringLiteral("gExCanHoExTot"),
                                  QStringLiteral("gExCanHoDoTot")},
                                 true, {centre, centre, right, right, city ? right : centre, last, last});
    return frame;
}

LayoutBand pageFooter()
{
    const CellStyle centred{11, false, PageHAlign::Center};
    LayoutObject mark = cell(QStringLiteral("MemVelquist"), QRectF(720.72, 0, 240.06, 15.12), QStringLiteral("Velquist"),
                             centred);
    std::get<TextObject>(mark.content).font.italic = true;
    return band(QStringLiteral("PageFooter1"), BandKind::PageFooter, 15.12,
                {cell(QStringLiteral("MemPrograma"), QRectF(0, 0, 240, 15.12), QStringLiteral("ZorvaN: [gStNomProg]"),
                      centred),
                 cell(QStringLiteral("MemUsuario"), QRectF(240, 0, 240, 15.12), QStringLiteral("Usuario: [gStCodUsua]"),
                      centred),
                 mark});
}

// Names that begin with a space are category headings for the entries after them, so the order of
// the appends matters.
QVector<LayoutVariable> variables(VrikLayout kind)
{
    QVector<LayoutVariable> list{{QStringLiteral(" Globales"), Variant::null()}};
    if (kind != VrikLayout::LevelCity)
        list.append({QStringLiteral("gStTitulo"), Variant(QString())});
    for (const char *name : {"gStCodUsua", "gStNomProg", "gStDateFormat"})
        list.append({QString::fromLatin1(name), Variant::null()});
    // Matches the levelOnly mark of the same name in the report variables table.
    if (kind != VrikLayout::CostCentre)
        list.append({QStringLiteral("gStNomNiv"), Variant::null()});
    for (const char *name : {"gExValFact", "gExValSueldo", "gExCanHoOr", "gExCanHoEx", "gExCanHoDo"})
        list.append({QString::fromLatin1(name), Variant::null()});
    list.append({QStringLiteral(" Reporte"), Variant::null()});
    list.append({QStringLiteral("gSmCodEmpr"), Variant::null()});
    return list;
}

} // namespace

// The group conditions, the master band and the registration in buildReports take the name from
// here, so they agree.
QString vrikMasterDataSet(VrikLayout kind)
{
    return kind == VrikLayout::CostCentre ? QStringLiteral("QryNmContr") : QStringLiteral("QryContrNive");
}

ReportLayout vrikLayout(VrikLayout kind)
{
    const QString data = vrikMasterDataSet(kind);
    ReportLayout layout;
    layout.units = LayoutUnits::Pixels;
    // Letter paper in millimetres, given upright. Landscape puts the 279.4 side across: less two
    // margins of 10 that is 259.4 mm, about 980 units of 1/96 inch, which leaves room for columns
    // that end at 960.
    layout.page.width = 215.9;
    layout.page.height = 279.4;
    layout.page.landscape = true;
    const double margin = kind == VrikLayout::CostCentre ? 10.00125 : 10;
    layout.page.marginLeft = layout.page.marginTop = layout.page.marginRight = layout.page.marginBottom = margin;
    // Without this a period with no contracts could give no pages, which prepareAfresh reports as
    // a failure.
    layout.printIfEmpty = true;

    LayoutBand headings = band(QStringLiteral("Header1"), BandKind::ColumnHeader, 40, columnHeadings(kind, 0, false));
    headings.reprintOnNewPage = false;
    LayoutBand inner = groupHeader(QStringLiteral("GroupHeader1"), data,
                                   kind == VrikLayout::CostCentre ? QStringLiteral("COD_CCOS") : QStringLiteral("COD_NIVE"));
    // The band has no height and no cells, yet it makes the report walk the rows, and that walk
    // fires the AfterScroll handlers that add up the figures.
    LayoutBand master = band(QStringLiteral("MasterData1"), BandKind::MasterData, 0);
    master.dataSet = data;

    layout.bands = {pageHeader(kind), headings};
    if (kind == VrikLayout::LevelCity) {
        // Set before inner is copied into the list below; a later change would not reach the band
        // in the layout.
        inner.startNewPage = true;
        // Groups nest in the order of their headers, city, client, node, and the footers close
        // them in reverse. A title that is not a level option is the literal 0 in GenerarSQL, so
        // its column is the same in all rows and the group does not break.
        layout.bands += {groupHeader(QStringLiteral("GroupHeader2"), data, QStringLiteral("COD_CIUD")),
                         groupHeader(QStringLiteral("GroupHeader3"), data, QStringLiteral("COD_CLIE")),
                         inner,
                         master,
                         groupLine(kind),
                         totalsLine(kind, groupFooter(QStringLiteral("GroupFooter3"), QStringLiteral("GroupHeader3"), rowHeight)),
                         groupFooter(QStringLiteral("GroupFooter2"), QStringLiteral("GroupHeader2"), 0)};
    } else {
        layout.bands += {inner, master, groupLine(kind),
                         totalsLine(kind, band(QStringLiteral("ReportSummary1"), BandKind::ReportSummary, rowHeight))};
    }
    layout.bands.append(pageFooter());
    layout.variables = variables(kind);
    return layout;
}
