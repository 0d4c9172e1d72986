/*
 * Builds a report with its data, layout and events in memory, for tests to prepare, print and
 * export. The constructor loads two datasets through an in-memory provider, lays out the bands and
 * then attaches the callbacks. While the report runs, scrolling the contract dataset adds to the
 * running sums, header events zero the sums of a new group, and onGetValue hands the figures to
 * the bracketed names in the cell texts. Rows have to arrive grouped by city and client.
 */
#include "DemoReport.h"

#include "platform/data/DataPacket.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace {

// Builds a text object centred vertically in its rectangle. Parts of the text in square brackets
// are expressions, filled in when the report is prepared.
LayoutObject cell(const QString &name, double left, double top, double width, double height, const QString &text,
                  double fontHeight = 11, bool bold = false, PageHAlign align = PageHAlign::Left,
                  DisplayFormat format = {})
{
    TextObject content;
    content.text = text;
    content.font.height = fontHeight;
    content.font.bold = bold;
    content.hAlign = align;
    content.vAlign = PageVAlign::Center;
    content.format = format;
    return LayoutObject{name, QRectF(left, top, width, height), true, content};
}

LayoutBand makeBand(const QString &name, BandKind kind, double height, QVector<LayoutObject> objects = {})
{
    LayoutBand band;
    band.name = name;
    band.kind = kind;
    band.height = height;
    band.objects = std::move(objects);
    return band;
}

// Thousands separators and two decimals: 7407 prints as 7.407,00 under Colombian settings.
const DisplayFormat money{DisplayFormatKind::Numeric, "%2.2n"};

} // namespace

QByteArray demoLogo()
{
    QImage image(140, 90, QImage::Format_RGB32);
    image.fill(QColor(0, 94, 160));
    QPainter painter(&image);
    painter.setBrush(QColor(250, 200, 0));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(20, 10, 70, 70));
    // Painting has to end before the image is encoded.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// The order matters: bindEvents uses the contracts dataset that openData creates. Attaching the
// scroll event after the dataset is opened also keeps any scroll during Open out of the sums.
DemoReport::DemoReport(int clients, int rowsPerClient)
{
    openData(clients, rowsPerClient);
    buildLayout();
    bindEvents();
}

void DemoReport::openData(int clients, int rowsPerClient)
{
    DataPacket header({{"NOM_EMPR", ftString, 60}, {"NIT_EMPR", ftString, 20}, {"BMP_REPO", ftBlob}});
    header.appendRow({"Compañía del Señor Núñez S.A.", "900.123.456-7", demoLogo()});
    m_provider.setRows("QryGnEmpre", header);
    DataPacket rows({{"COD_CIUD", ftString, 10}, {"COD_CLIE", ftInteger}, {"VALOR", ftFloat}});
    rows.reserve(clients * rowsPerClient);
    for (int client = 0; client < clients; ++client) {
        // The first half of the clients, rounded up, goes to the first city: 6 clients give 3 and
        // 3, 5 give 3 and 2. Rows of one city and client are appended together, so no group
        // appears twice.
        const QString city = client < (clients + 1) / 2 ? QStringLiteral("Bogotá") : QStringLiteral("Medellín");
        // Client 0 gets 1234.5, 2469 and 3703.5, in sum 7407. Adding the client number gives
        // clients different totals: client 1 comes to 7410.
        for (int row = 0; row < rowsPerClient; ++row)
            rows.appendRow({city, Variant(int32_t(1000 + client)), Variant(1234.5 * (row + 1) + client)});
    }
    m_provider.setRows("QryContrNive", rows);
    company = std::make_unique<TClientDataSet>(nullptr, "QryGnEmpre");
    contracts = std::make_unique<TClientDataSet>(nullptr, "QryContrNive");
    // One name serves as dataset name, provider name and prefix in the cell expressions, so the
    // three have to change together.
    for (TClientDataSet *data : {company.get(), contracts.get()}) {
        data->SetRemoteServer(&m_provider);
        data->SetProviderName(data->Name());
        data->Open();
        report.setDataSet(data->Name(), data);
    }
}

// The zero-height bands are still needed: the client header carries the group condition and the
// event that zeroes the client sums, and the data band names the dataset whose rows are run
// through.
void DemoReport::buildLayout()
{
    ReportLayout &layout = report.layout();
    layout.page.landscape = true;
    PictureObject logo;
    logo.dataSet = "QryGnEmpre";
    logo.field = "BMP_REPO";
    ShapeObject rule;
    rule.kind = ShapeKind::HorizontalLine;
    LayoutObject name = cell("NomEmpr", 151.18, 11.34, 453.54, 18.9, "[QryGnEmpre.\"NOM_EMPR\"]", 13, true);
    std::get<TextObject>(name.content).canGrow = true;
    layout.bands = {
        makeBand("PageHeader1", BandKind::PageHeader, 130,
                 {LayoutObject{"Logo", QRectF(0, 0, 151.18, 94.49), true, logo}, name,
                  cell("Nit", 415.75, 30.24, 188.98, 15.12, "NIT: [QryGnEmpre.\"NIT_EMPR\"]", 11, true),
                  cell("Titulo", 151.18, 45.24, 453.54, 15.12, "Informe del Año [gStAnio] para el Señor Gerente", 11, true),
                  cell("Pagina", 860.52, 30.24, 98.27, 15.12, "Página: [Page#]", 8, true),
                  cell("Fecha", 860.52, 45.35, 98.27, 15.12, "Fecha: [Date]", 8, true),
                  cell("Hora", 860.52, 60.47, 98.27, 15.12, "Hora: [Time]", 8, true),
                  cell("ColCliente", 0, 104, 400, 20, "Cliente", 12, true),
                  cell("ColValor", 560, 104, 160, 20, "Valor Facturado", 12, true, PageHAlign::Right),
                  LayoutObject{"Regla", QRectF(0, 124, 960, 2), true, rule}}),
        makeBand("GroupHeader1", BandKind::GroupHeader, 20,
                 {cell("Ciudad", 0, 0, 400, 20, "Ciudad: [QryContrNive.\"COD_CIUD\"]", 11, true)}),
        makeBand("GroupHeader2", BandKind::GroupHeader, 0),
        makeBand("MasterData1", BandKind::MasterData, 0),
        makeBand("GroupFooter2", BandKind::GroupFooter, 20,
                 {cell("Cliente", 20, 0, 380, 20, "Cliente [QryContrNive.\"COD_CLIE\"]"),
                  cell("Filas", 400, 0, 80, 20, "[gInFilas]", 11, false, PageHAlign::Center),
                  cell("Valor", 560, 0, 160, 20, "[gExValCliente]", 11, false, PageHAlign::Right, money)}),
        makeBand("GroupFooter1", BandKind::GroupFooter, 20,
                 {cell("TotCiudad", 320, 0, 160, 20, "Total de la ciudad:", 11, true, PageHAlign::Right),
                  cell("ValCiudad", 560, 0, 160, 20, "[gExValCiudad]", 11, true, PageHAlign::Right, money)}),
        makeBand("ReportSummary1", BandKind::ReportSummary, 20,
                 {cell("Totales", 320, 0, 80, 20, "TOTALES:", 11, true, PageHAlign::Right),
                  cell("ValTotal", 560, 0, 160, 20, "[gExValTotal]", 11, true, PageHAlign::Right, money)}),
        makeBand("PageFooter1", BandKind::PageFooter, 15.12,
                 {cell("Programa", 0, 0, 240, 15.12, "ZorvaN: ROzuzuve", 11, false, PageHAlign::Center),
                  cell("Usuario", 240, 0, 240, 15.12, "Usuario: señor", 11, false, PageHAlign::Center)}),
    };
    // These indexes follow the list above: 1 and 2 are the city and client headers, 3 the data
    // band, 4 and 5 the footers, inner group first. A band inserted before them shifts the
    // numbers.
    layout.bands[1].conditionDataSet = "QryContrNive";
    layout.bands[1].conditionField = "COD_CIUD";
    layout.bands[2].conditionDataSet = "QryContrNive";
    layout.bands[2].conditionField = "COD_CLIE";
    layout.bands[3].dataSet = "QryContrNive";
    layout.bands[4].groupHeader = "GroupHeader2";
    layout.bands[5].groupHeader = "GroupHeader1";
}

void DemoReport::bindEvents()
{
    // For the sums to be right, each row must be scrolled to once after its group headers have
    // zeroed them. A row added earlier would be lost, one visited twice counted double.
    contracts->AfterScroll = [this](TDataSet *data) {
        const double value = data->FieldByName("VALOR")->AsFloat();
        m_clientSum += value;
        m_citySum += value;
        m_total += value;
        ++m_clientRows;
    };
    ReportEvents &events = report.events();
    // Zeroed per run, so preparing the report again does not add to the last total.
    events.onReportStart = [this](ReportContext &, bool &) { m_total = 0; };
    events.beforePrint.insert("GroupHeader1", [this](BandPrint &) { m_citySum = 0; });
    events.beforePrint.insert("GroupHeader2", [this](BandPrint &) {
        m_clientSum = 0;
        m_clientRows = 0;
    });
    // Names not listed here leave value untouched. A sum is read when a cell asks for it, so it
    // covers the rows added up to then.
    events.onGetValue = [this](const QString &name, Variant &value) {
        if (name == "gExValCliente")
            value = Variant(m_clientSum);
        else if (name == "gExValCiudad")
            value = Variant(m_citySum);
        else if (name == "gExValTotal")
            value = Variant(m_total);
        else if (name == "gInFilas")
            value = Variant(int32_t(m_clientRows));
        else if (name == "gStAnio")
            value = Variant(QStringLiteral("2026"));
    };
}
