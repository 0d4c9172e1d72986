#include "DemoReport.h"
#include "ReportTestSupport.h"

#include "platform/report/ExportFilter.h"
#include "platform/report/ReportForm.h"
#include "platform/report/ReportPrinter.h"
#include "platform/rtl/SysUtils.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A form like the cost-centre form on the master layout: group lines filled in by the footer's
// handler from values the detail handler sums, totals in the summary.
class CostCentreForm
{
public:
    explicit CostCentreForm(const QVector<VariantList> &rows)
        : contracts(memory.open("QryNmContr", {{"COD_CCOS", ftInteger}, {"SEX_EMPL", ftString, 1}, {"VALOR", ftFloat}}, rows))
        , company(memory.open("QryEmpresa", {{"NOM_EMPR", ftString, 40}, {"BMP_REPO", ftBlob}},
                              {{"Compañía Año", demoLogo()}}))
        , form(nullptr, "QCKReporte")
    {
        form.Page() = LayoutPage{215.9, 279.4, true, 10, 10, 10, 10}; // Letter, landscape
        form.SetDataSet(contracts.get());
        form.SetReportTitle("NOMINA - Informe para el DANE");
        buildBands();
        bindHandlers();
    }

    void buildBands()
    {
        auto *header = new FormBand(&form, "PageHeaderBand1", FormBandType::PageHeader, 24.6);
        auto *logo = new FormDBImage(header, "QRDBImgBMP_REPO", QRectF(0.5, 0.3, 19.6, 22.8));
        logo->SetDataSet(company.get());
        logo->SetDataField("BMP_REPO");
        auto *name = new FormDBText(header, "QRDBTxtNOM_EMPR", QRectF(21.2, 4.0, 100.3, 9.8));
        name->SetDataSet(company.get());
        name->SetDataField("NOM_EMPR");
        name->SetFontName("Times New Roman");
        name->SetBold(true);
        new FormSysData(header, "QRSysDatReportTitle", QRectF(21.2, 15.3, 80, 4), SysDataKind::ReportTitle);
        new FormLabel(header, "QRLblPagina", QRectF(174.9, 1.3, 8.5, 4), "Página:");
        new FormSysData(header, "QRSysDatPagina", QRectF(183.9, 1.3, 8.7, 4), SysDataKind::PageNumber);
        auto *titles = new FormBand(&form, "ColumnHeaderBand1", FormBandType::ColumnHeader, 13.2);
        new FormShape(titles, "QRShpLineaSuperior", QRectF(0, 0.3, 258.8, 1), ShapeKind::HorizontalLine);
        new FormLabel(titles, "QRLabel1", QRectF(2.6, 3.2, 40, 4), "Centro de Costos");
        new FormLabel(titles, "QRLabel3", QRectF(128.9, 5.3, 5, 4), "H");
        group = new FormGroup(&form, "QRGroup1", 5.0);
        group->SetExpression("QryNmContr.COD_CCOS");
        new FormBand(&form, "DetailBand1", FormBandType::Detail, 6.1);
        footer = new FormBand(&form, "QRBndFooterCcos", FormBandType::GroupFooter, 4.8);
        group->SetFooterBand(footer);
        auto *code = new FormDBText(footer, "QRDBText1", QRectF(1.1, 0.3, 15.3, 4));
        code->SetDataSet(contracts.get());
        code->SetDataField("COD_CCOS");
        men = new FormLabel(footer, "QRLblHomb", QRectF(125.9, 0.3, 9.3, 4));
        value = new FormLabel(footer, "QRLblValorFact", QRectF(151.3, 0.3, 21.2, 4));
        auto *summary = new FormBand(&form, "SmmBndResumen", FormBandType::Summary, 12.4);
        total = new FormLabel(summary, "QRLblValorFactTot", QRectF(151.3, 0.3, 21.2, 4));
        new FormLabel(summary, "QRLblRegistros", QRectF(113.8, 7.7, 50, 4), "Número de Registros de Detalle:");
        new FormSysData(summary, "QRSysDatRegistros", QRectF(166.2, 7.7, 20.6, 4), SysDataKind::DetailCount);
        auto *pageFooter = new FormBand(&form, "PageFooterBand1", FormBandType::PageFooter, 10.8);
        new FormLabel(pageFooter, "QRLblZorvaN", QRectF(3.2, 1.9, 13.2, 4), "ZorvaN:");
    }

    void bindHandlers()
    {
        form.BeforePrint = [this](ReportForm *, bool &) { groupTotal = 0; };
        group->BeforePrint = [this](FormBand *, bool &print) {
            print = false;
            menCount = 0;
            groupValue = 0;
        };
        form.findChild<FormBand *>("DetailBand1")->BeforePrint = [this](FormBand *, bool &print) {
            if (contracts->FieldByName("SEX_EMPL")->AsString() == "M")
                ++menCount;
            groupValue += contracts->FieldByName("VALOR")->AsFloat();
            print = false;
        };
        footer->BeforePrint = [this](FormBand *, bool &) {
            men->SetCaption(QString::number(menCount));
            value->SetCaption(FormatFloat("#,##0.00", groupValue, FormatSettings::global()));
            groupTotal += groupValue;
        };
        form.findChild<FormBand *>("SmmBndResumen")->BeforePrint = [this](FormBand *, bool &) {
            total->SetCaption(FormatFloat("#,##0.00", groupTotal, FormatSettings::global()));
        };
    }

    QStringList lines()
    {
        QStringList result;
        for (const ReportPage &page : form.PreparedPages()) {
            for (int i = 0; i < page.bands.size(); ++i)
                result << page.bands[i].name + ": " + bandTexts(page, i).join('|');
        }
        return result;
    }

    MemoryData memory;
    std::unique_ptr<TClientDataSet> contracts;
    std::unique_ptr<TClientDataSet> company;
    ReportForm form;
    FormGroup *group = nullptr;
    FormBand *footer = nullptr;
    FormLabel *men = nullptr;
    FormLabel *value = nullptr;
    FormLabel *total = nullptr;
    int menCount = 0;
    double groupValue = 0;
    double groupTotal = 0;
};

const QVector<VariantList> fiveRows{{10, "M", 1000.5}, {10, "F", 2000}, {20, "M", 1500}, {20, "m", 1}, {10, "M", 4}};

} // namespace

TEST(ReportForm, PreparesBandsInMillimetresThroughTheEngine)
{
    FormatSettingsScope settings(FormatSettings::invariant());
    CostCentreForm cost(fiveRows);
    ASSERT_TRUE(cost.form.Prepare());
    EXPECT_EQ(cost.lines(), QStringList({
        "PageHeaderBand1: Compañía Año|NOMINA - Informe para el DANE|Página:|1",
        "ColumnHeaderBand1: Centro de Costos|H",
        "QRBndFooterCcos: 10|1|3,000.50",
        "QRBndFooterCcos: 20|1|1,501.00",
        "QRBndFooterCcos: 10|1|4.00",
        "SmmBndResumen: 4,505.50|Número de Registros de Detalle:|5",
        "PageFooterBand1: ZorvaN:",
    }));
    const ReportPage &page = cost.form.PreparedPages().first();
    EXPECT_TRUE(page.landscape);
    const PageBand &columns = page.bands[1];
    EXPECT_NEAR(columns.top, (10 + 24.6) * pixelsPerMillimetre, 0.01);
    EXPECT_NEAR(columns.height, 13.2 * pixelsPerMillimetre, 0.01);
    const auto &title = std::get<PageText>(page.items[page.bands[0].firstItem + 2]);
    EXPECT_NEAR(title.font.height, 10 * 96.0 / 72.0, 1e-9) << "10 points";
    EXPECT_EQ(title.background, QColor(Qt::white));
}

TEST(ReportForm, TheColumnHeaderRepeatsOnEveryPage)
{
    QVector<VariantList> rows;
    for (int i = 0; i < 60; ++i)
        rows.append({Variant(int32_t(i)), "F", 1.0});
    CostCentreForm cost(rows);
    cost.form.Prepare();
    const ReportPages &pages = cost.form.PreparedPages();
    ASSERT_GT(pages.size(), 1);
    for (const ReportPage &page : pages)
        EXPECT_EQ(bandNames(page).mid(0, 2), QStringList({"PageHeaderBand1", "ColumnHeaderBand1"}));
}

TEST(ReportForm, TheBeforePrintFlagsCancelTheRunOrLeaveABandOut)
{
    CostCentreForm cancelled(fiveRows);
    cancelled.form.BeforePrint = [](ReportForm *, bool &print) { print = false; };
    EXPECT_FALSE(cancelled.form.Prepare());

    CostCentreForm empty({});
    empty.form.SetPrintIfEmpty(false);
    EXPECT_FALSE(empty.form.Prepare());

    CostCentreForm noFooter(fiveRows);
    noFooter.footer->BeforePrint = [](FormBand *, bool &print) { print = false; };
    noFooter.form.Prepare();
    EXPECT_FALSE(noFooter.lines().join('\n').contains("QRBndFooterCcos"));
}

TEST(ReportForm, PrintsOnTheInstalledPrinterAndForgetsAFreedDataset)
{
    QTemporaryDir dir;
    const QString output = dir.filePath("form.pdf");
    ReportPrinter::setFactory([output] {
        auto printer = std::make_unique<QPrinter>();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(output);
        return printer;
    });
    CostCentreForm cost(fiveRows);
    cost.form.Prepare();
    EXPECT_TRUE(cost.form.Print());
    ReportPrinter::setFactory(nullptr);
    const QString text = runTool("pdftotext", {output, "-"});
    EXPECT_TRUE(text.contains(QString::fromUtf8("Número de Registros de Detalle:"))) << text.toStdString();

    cost.contracts.reset();
    EXPECT_EQ(cost.form.DataSet(), nullptr);
}

TEST(ExportFilters, RegisterTheirFormatOnceAndWithdrawItWhenDestroyed)
{
    auto &library = ExportFilterLibrary::instance();
    {
        TextExportFilter first;
        TextExportFilter second;
        HtmlExportFilter html;
        CsvExportFilter csv;
        const auto count = std::count_if(library.formats().cbegin(), library.formats().cend(),
                                         [](const auto &f) { return f.name == "Text"; });
        EXPECT_EQ(count, 1);
        EXPECT_TRUE(library.contains("HTML"));
        EXPECT_TRUE(library.contains("CSV"));
    }
    EXPECT_FALSE(library.contains("Text"));
    EXPECT_FALSE(library.contains("HTML"));
    EXPECT_FALSE(library.contains("CSV"));
}

TEST(ExportFilters, WriteTheLinesOfThePreparedPages)
{
    FormatSettingsScope settings(FormatSettings::invariant());
    CostCentreForm cost(fiveRows);
    cost.form.Prepare();
    QTemporaryDir dir;
    TextExportFilter text;
    HtmlExportFilter html;
    CsvExportFilter csv;
    const struct {
        ExportFilter *filter;
        QByteArray expected;
    } cases[] = {
        {&text, QString::fromUtf8("10 1 3,000.50\n").toUtf8()},
        {&html, "<tr><td>10</td><td>1</td><td>3,000.50</td></tr>"},
        {&csv, "10,1,\"3,000.50\"\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.filter->format().name.toStdString());
        c.filter->SetFileName(dir.filePath("out." + c.filter->format().extension));
        ASSERT_TRUE(cost.form.Export(*c.filter));
        QFile file(c.filter->FileName());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        EXPECT_TRUE(written.contains(c.expected)) << written.toStdString();
    }
    QFile page(html.FileName());
    page.open(QIODevice::ReadOnly);
    EXPECT_TRUE(page.readAll().contains("N\xFAmero de Registros")) << "HTML is written in the ANSI code page";
}
