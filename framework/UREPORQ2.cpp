/*
 * Builds a report form in code: one page layout with header, column header, detail, summary and
 * footer bands, plus the datasets and export filters that go with it. The constructor does all the
 * work, first creating the objects and then attaching the event handlers. Small file-local helpers
 * turn a position and a font into a placed text element, so the band builders read as tables of
 * millimetre coordinates. Data binding comes last, because it needs both the header elements and
 * the company query to exist. Only the company logo, name and NIT are bound to fields here; the
 * detail columns stay open for derived forms.
 */
#include "UREPORQ2.h"

#include "suite/mendrel/SClientDataSet.h"

#include "platform/report/ExportFilter.h"
#include "platform/report/ReportForm.h"

#include <cmath>

namespace {

// One font choice for a text element. The same value sets the element's height in textRect and its
// typeface in withFont, so the box and the text cannot drift apart.
struct ElementFont
{
    // Points at a string literal, which lives as long as the program; withFont reads it as
    // Latin-1.
    const char *family;
    // In typographic points, 72 to the inch; textRect relies on that unit when it converts to
    // millimetres.
    double points;
    // Entries that leave this out, such as arial7, are regular weight.
    bool bold = false;
};

const ElementFont timesBold11{"Times New Roman", 11, true};
const ElementFont timesBold9{"Times New Roman", 9, true};
const ElementFont timesBold8{"Times New Roman", 8, true};
const ElementFont arial7{"Arial", 7};
const ElementFont arial10{"Arial", 10};
const ElementFont sansSerif8{"MS Sans Serif", 8};
const ElementFont courier8{"Courier New", 8};

// A text element is one line high: its font's line height, rounded up to a tenth of a millimetre.
QRectF textRect(double left, double top, double width, const ElementFont &font)
{
    // Line height is taken as 1.2 times the font size, and 25.4 / 72 turns points into
    // millimetres. Multiplying by 10 before ceil and dividing after rounds up to a tenth: 11
    // points gives 4.657 and so 4.7 mm, 7 points gives 2.963 and so 3.0 mm.
    const double lineHeight = std::ceil(font.points * 1.2 * 25.4 / 72.0 * 10.0) / 10.0;
    return QRectF(left, top, width, lineHeight);
}

// Returns the element with its concrete type, so a new label, field text or system value can be
// styled and assigned to its typed member in one expression. Any class with these three setters
// will do.
template <class Element>
Element *withFont(Element *element, const ElementFont &font)
{
    element->SetFontName(QString::fromLatin1(font.family));
    element->SetFontSize(font.points);
    element->SetBold(font.bold);
    return element;
}

FormLabel *newLabel(FormBand *band, const QString &name, double left, double top, double width,
                    const ElementFont &font, const QString &caption)
{
    return withFont(new FormLabel(band, name, textRect(left, top, width, font), caption), font);
}

FormDBText *newDBText(FormBand *band, const QString &name, double left, double top, double width,
                      const ElementFont &font)
{
    return withFont(new FormDBText(band, name, textRect(left, top, width, font)), font);
}

FormSysData *newSysData(FormBand *band, const QString &name, double left, double top, double width,
                        const ElementFont &font, SysDataKind data)
{
    return withFont(new FormSysData(band, name, textRect(left, top, width, font), data), font);
}

// Horizontal lines run through the middle of their rectangle: a thin one keeps the line at the
// stored top.
FormShape *newHorizontalLine(FormBand *band, const QString &name, double top, double width)
{
    // With a 0.5 mm box the line runs 0.25 mm below the given top, so a top of 0.3 draws at 0.55.
    // A taller box would push the line further down.
    constexpr double lineBoxHeight = 0.5;
    auto *line = new FormShape(band, name, QRectF(0, top, width, lineBoxHeight), ShapeKind::HorizontalLine);
    line->SetPenWidth(3);
    return line;
}

} // namespace

// The order matters: bindEvents dereferences QCKReporte, which buildLayout creates.
TRptReporteMaestro::TRptReporteMaestro(QObject *owner)
    : TForm(owner)
{
    buildLayout();
    bindEvents();
}

// Nothing is deleted by hand. The report, datasets and filters were created with this form as
// their owner, the bands with the report, and the elements with their band.
TRptReporteMaestro::~TRptReporteMaestro() = default;

void TRptReporteMaestro::FormCreate(TObject *)
{
}

// Leaves the flag as it arrived, so by itself this handler never changes the decision to print.
void TRptReporteMaestro::QCKReporteBeforePrint(ReportForm *, bool &)
{
}

// buildReport has to run before buildDataSets, which binds header elements through pointers that
// buildPageHeader fills in.
void TRptReporteMaestro::buildLayout()
{
    setObjectName(QStringLiteral("RptReporteMaestro"));
    SetCaption(QStringLiteral("RptReporteMaestro"));
    // This is the form's own font, sized in pixels. Report text does not depend on it, since each
    // text element gets its font from an ElementFont.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);

    buildReport();
    buildDataSets();
    buildExportFilters();
}

void TRptReporteMaestro::buildReport()
{
    // Comes before the band builders, because each of them passes this pointer to its new band.
    QCKReporte = new ReportForm(this, QStringLiteral("QCKReporte"));
    // A Letter page in millimetres with 10 on every side, which leaves 215.9 - 20 = 195.9 across
    // for the bands.
    QCKReporte->Page() = LayoutPage{215.9, 279.4, false, 10, 10, 10, 10};
    QCKReporte->SetPrintIfEmpty(false);
    buildPageHeader();
    buildColumnHeader();
    buildDetail();
    buildSummary();
    buildPageFooter();
}

void TRptReporteMaestro::buildPageHeader()
{
    PageHeaderBand1 = new FormBand(QCKReporte, QStringLiteral("PageHeaderBand1"), FormBandType::PageHeader, 24.6);
    QRDBImgBMP_REPO = new FormDBImage(PageHeaderBand1, QStringLiteral("QRDBImgBMP_REPO"), QRectF(0.5, 0.3, 19.6, 22.8));
    QRDBTxtNOM_EMPR = newDBText(PageHeaderBand1, QStringLiteral("QRDBTxtNOM_EMPR"), 21.2, 4.0, 24.3, timesBold11);
    QRSysDatReportTitle = newSysData(PageHeaderBand1, QStringLiteral("QRSysDatReportTitle"), 21.2, 9.3, 18.3,
                                     timesBold9, SysDataKind::ReportTitle);
    QRLblDescripcion = newLabel(PageHeaderBand1, QStringLiteral("QRLblDescripcion"), 21.2, 13.8, 31.5, timesBold8,
                                QStringLiteral("Descripcion Informe    "));
    QRLblNIT = newLabel(PageHeaderBand1, QStringLiteral("QRLblNIT"), 116.7, 4.8, 6.1, timesBold8, QStringLiteral("NIT:"));
    QRDBTxtNIT_EMPR = newDBText(PageHeaderBand1, QStringLiteral("QRDBTxtNIT_EMPR"), 124.4, 4.8, 14.8, timesBold8);
    QRLblPagina = newLabel(PageHeaderBand1, QStringLiteral("QRLblPagina"), 174.9, 1.3, 8.5, arial7,
                           QStringLiteral("Página:"));
    QRSysDatPagina = newSysData(PageHeaderBand1, QStringLiteral("QRSysDatPagina"), 183.9, 1.3, 8.7, arial7,
                                SysDataKind::PageNumber);
    QRLblFecha = newLabel(PageHeaderBand1, QStringLiteral("QRLblFecha"), 174.9, 5.3, 7.9, arial7, QStringLiteral("Fecha:"));
    QRSysDatFecha = newSysData(PageHeaderBand1, QStringLiteral("QRSysDatFecha"), 183.9, 5.3, 7.1, arial7, SysDataKind::Date);
    QRLblHora = newLabel(PageHeaderBand1, QStringLiteral("QRLblHora"), 174.9, 9.3, 6.3, arial7, QStringLiteral("Hora:"));
    QRSysDatHora = newSysData(PageHeaderBand1, QStringLiteral("QRSysDatHora"), 183.9, 9.3, 7.1, arial7, SysDataKind::Time);
}

// The captions sit between the two rules: they start at 3.7 and are 3.4 high, so they end at 7.1,
// clear of the lower rule at 9.5.
void TRptReporteMaestro::buildColumnHeader()
{
    ColumnHeaderBand1 = new FormBand(QCKReporte, QStringLiteral("ColumnHeaderBand1"), FormBandType::ColumnHeader, 13.2);
    QRShpLineaSuperior = newHorizontalLine(ColumnHeaderBand1, QStringLiteral("QRShpLineaSuperior"), 0.3, 198.4);
    QRShpLineaInferior = newHorizontalLine(ColumnHeaderBand1, QStringLiteral("QRShpLineaInferior"), 9.5, 198.4);
    QRLblACT_USUA = newLabel(ColumnHeaderBand1, QStringLiteral("QRLblACT_USUA"), 136.5, 3.7, 9.8, sansSerif8,
                             QStringLiteral("Usuario"));
    QRLblACT_HORA = newLabel(ColumnHeaderBand1, QStringLiteral("QRLblACT_HORA"), 156.4, 3.7, 6.3, sansSerif8,
                             QStringLiteral("Hora"));
    QRLblACT_ESTA = newLabel(ColumnHeaderBand1, QStringLiteral("QRLblACT_ESTA"), 190.2, 3.7, 4.8, sansSerif8,
                             QStringLiteral("Op."));
}

// The audit columns are left unbound: a derived form binds them or moves them away.
void TRptReporteMaestro::buildDetail()
{
    // The three columns nearly touch: 136.0 + 19.6 ends at 155.6 before the next at 155.8, and
    // 155.8 + 34.4 ends exactly at 190.2, where the last begins. Widening one means shifting its
    // neighbours. The last ends at 195.2, within the 195.9 available.
    DetailBand1 = new FormBand(QCKReporte, QStringLiteral("DetailBand1"), FormBandType::Detail, 6.1);
    QRDBTxtACT_USUA = newDBText(DetailBand1, QStringLiteral("QRDBTxtACT_USUA"), 136.0, 0.3, 19.6, arial10);
    QRDBTxtACT_HORA = newDBText(DetailBand1, QStringLiteral("QRDBTxtACT_HORA"), 155.8, 0.3, 34.4, arial10);
    QRDBTxtACT_ESTA = newDBText(DetailBand1, QStringLiteral("QRDBTxtACT_ESTA"), 190.2, 0.3, 5.0, arial10);
}

// Caption and count are separate elements. The caption ends at 113.8 + 50.0 = 163.8, so a longer
// text has only 2.4 mm before it meets the number at 166.2.
void TRptReporteMaestro::buildSummary()
{
    SmmBndResumen = new FormBand(QCKReporte, QStringLiteral("SmmBndResumen"), FormBandType::Summary, 7.1);
    QRLblRegistros = newLabel(SmmBndResumen, QStringLiteral("QRLblRegistros"), 113.8, 1.3, 50.0, arial10,
                              QStringLiteral("Número de Registros de Detalle:"));
    QRSysDatRegistros = newSysData(SmmBndResumen, QStringLiteral("QRSysDatRegistros"), 166.2, 1.3, 20.6, arial10,
                                   SysDataKind::DetailCount);
}

// The program, user and date-format captions are placeholders that stay as designed.
void TRptReporteMaestro::buildPageFooter()
{
    PageFooterBand1 = new FormBand(QCKReporte, QStringLiteral("PageFooterBand1"), FormBandType::PageFooter, 10.8);
    QRLblZorvaN = newLabel(PageFooterBand1, QStringLiteral("QRLblZorvaN"), 3.2, 1.9, 13.2, courier8, QStringLiteral("ZorvaN:"));
    QRLblNomProg = newLabel(PageFooterBand1, QStringLiteral("QRLblNomProg"), 17.5, 1.9, 16.9, courier8,
                            QStringLiteral("Programa "));
    QRLblUsuario = newLabel(PageFooterBand1, QStringLiteral("QRLblUsuario"), 40.5, 1.9, 15.1, courier8,
                            QStringLiteral("Usuario:"));
    QRLblNomUsua = newLabel(PageFooterBand1, QStringLiteral("QRLblNomUsua"), 56.6, 1.9, 26.2, courier8,
                            QStringLiteral("Nombre Usuario"));
    QRLblFFecha = newLabel(PageFooterBand1, QStringLiteral("QRLblFFecha"), 95.2, 1.9, 26.2, courier8,
                           QStringLiteral("Formato Fecha:"));
    QRLblForFecha = newLabel(PageFooterBand1, QStringLiteral("QRLblForFecha"), 123.0, 1.9, 24.3, courier8,
                             QStringLiteral("Formato Fecha"));
}

// No remote server is assigned: whoever prints a derived form connects and opens them.
void TRptReporteMaestro::buildDataSets()
{
    QryEmpresa = new SClientDataSet(this, QStringLiteral("QryEmpresa"));
    QryEmpresa->SetProviderName(QStringLiteral("DtsPEmpresa"));
    // Goes in before the ParamByName call below, as the parameter comes from parsing this text.
    // The three selected columns are the ones the header elements name at the end of this method,
    // so a renamed column must change in both places. CODEMPR gets no value here and needs one
    // before the query is opened.
    QryEmpresa->SQL().Add(QStringLiteral(" SELECT NOM_EMPR, NIT_EMPR, BMP_REPO  FROM GN_EMPRE  WHERE COD_EMPR = :CODEMPR "));
    // Stored with neither type nor direction; the parser makes markers input parameters.
    QryEmpresa->ParamByName(QStringLiteral("CODEMPR")).SetParamType(ptUnknown);
    QryEmpresa->SetCompany(0);
    QryEmpresa->SetSAuditFields(true);

    // Receives a provider but no SQL text here, and no report element is bound to it.
    QryTemp = new SClientDataSet(this, QStringLiteral("QryTemp"));
    QryTemp->SetProviderName(QStringLiteral("DtsPTemporal"));
    QryTemp->SetCompany(0);
    QryTemp->SetSAuditFields(true);

    // These elements were created by buildPageHeader; each needs both its dataset and its field
    // name to point at a column of the company row.
    QRDBImgBMP_REPO->SetDataSet(QryEmpresa);
    QRDBImgBMP_REPO->SetDataField(QStringLiteral("BMP_REPO"));
    QRDBTxtNOM_EMPR->SetDataSet(QryEmpresa);
    QRDBTxtNOM_EMPR->SetDataField(QStringLiteral("NOM_EMPR"));
    QRDBTxtNIT_EMPR->SetDataSet(QryEmpresa);
    QRDBTxtNIT_EMPR->SetDataField(QStringLiteral("NIT_EMPR"));
}

// Each filter lists its format in the engine's export list while it lives.
void TRptReporteMaestro::buildExportFilters()
{
    QRTextFilter1 = new TextExportFilter(this, QStringLiteral("QRTextFilter1"));
    QRHTMLFilter1 = new HtmlExportFilter(this, QStringLiteral("QRHTMLFilter1"));
    QRCSVFilter1 = new CsvExportFilter(this, QStringLiteral("QRCSVFilter1"));
    QRCSVFilter1->SetSeparator(QLatin1Char(','));
}

void TRptReporteMaestro::bindEvents()
{
    OnCreate = bind(this, &TRptReporteMaestro::FormCreate);
    // The lambda holds a plain pointer to this form, so it may run only while the form lives. The
    // flag is passed on by reference, which lets a value set in the handler reach the report.
    QCKReporte->BeforePrint = [this](ReportForm *sender, bool &printReport) {
        QCKReporteBeforePrint(sender, printReport);
    };
}
