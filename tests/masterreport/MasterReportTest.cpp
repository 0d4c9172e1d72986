/*
 * Tests the master report form through small forms derived from it, with data held in memory. A
 * test creates a form over a report dataset, gives its company query an in-memory server and opens
 * it, then calls Prepare and reads the resulting pages. The page checks look up bands by name and
 * texts by content, and compare positions in pixels converted from millimetres. Other tests cover
 * what creating a form may touch, which export filters are listed, how the start handler can stop
 * a report, and the text of an exported PDF.
 */
#include "tests/report/ReportTestSupport.h"

#include "framework/UREPORQ2.h"
#include "suite/mendrel/SClientDataSet.h"

#include "platform/report/ExportFilter.h"
#include "platform/report/PdfExport.h"
#include "platform/report/ReportForm.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Lets a unique_ptr end a form through Free, so a failed assertion that leaves a test early still
// releases it.
struct FreeForm
{
    void operator()(TForm *form) const { form->Free(); }
};
template <class Form>
using FormPtr = std::unique_ptr<Form, FreeForm>;

// A report form on the master layout as the module's forms are: its creation handler calls the
// master's, then binds the report's dataset and sets the title and description.
class TRptPrueba : public TRptReporteMaestro
{
public:
    // The dataset is only pointed to, not owned, so it has to outlive the form.
    explicit TRptPrueba(TDataSet *reportData, QObject *owner = nullptr)
        : TRptReporteMaestro(owner)
        , m_reportData(reportData)
    {
    }

    void FormCreate(TObject *sender) override
    {
        TRptReporteMaestro::FormCreate(sender);
        // Counted so that a test can tell that creation runs this handler once, not twice or
        // never.
        ++formCreateRuns;
        QCKReporte->SetDataSet(m_reportData);
        QCKReporte->SetReportTitle(QStringLiteral("NOMINA - Informe para el DANE"));
        QRLblDescripcion->SetCaption(QStringLiteral("Por Centro de Costos"));
    }

    int formCreateRuns = 0;

private:
    TDataSet *m_reportData;
};

// A form that takes over the report's start: the master's handler first, then its own decision.
class TRptCancela : public TRptPrueba
{
public:
    using TRptPrueba::TRptPrueba;

    void QCKReporteBeforePrint(ReportForm *sender, bool &printReport) override
    {
        // Names the master's handler explicitly, so the master's part runs before the flag is
        // decided.
        TRptReporteMaestro::QCKReporteBeforePrint(sender, printReport);
        ++beforePrintRuns;
        // The flag is only ever cleared here. With cancel false, whatever the master's handler
        // left in it stands.
        if (cancel)
            printReport = false;
    }

    bool cancel = true;
    int beforePrintRuns = 0;
};

// A derived layout that adds a group on the cost centre with a footer, created after the master's
// bands.
class TRptGrupos : public TRptPrueba
{
public:
    // The base constructors have already built QCKReporte and the master's bands when this body
    // runs, so the group and its footer come last in creation order.
    explicit TRptGrupos(TDataSet *reportData)
        : TRptPrueba(reportData)
    {
        QRGroup1 = new FormGroup(QCKReporte, QStringLiteral("QRGroup1"), 5.0);
        // The expression names the dataset as well as the field, so it applies to a report dataset
        // called QryNmContr with a COD_CCOS column.
        QRGroup1->SetExpression(QStringLiteral("QryNmContr.COD_CCOS"));
        QRBndFooterCcos = new FormBand(QCKReporte, QStringLiteral("QRBndFooterCcos"), FormBandType::GroupFooter, 4.8);
        // Ties the footer to the group, so it prints when the group's value changes and after the
        // last row.
        QRGroup1->SetFooterBand(QRBndFooterCcos);
    }

    FormGroup *QRGroup1;
    FormBand *QRBndFooterCcos;
};

// Builds a real PNG in memory, so the logo field has a picture to decode and the tests need no
// image file.
QByteArray smallLogo()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(0, 94, 160));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// What a printing caller does first: gives QryEmpresa a server and opens it for company 1.
void openCompany(TRptReporteMaestro &form, InMemoryProvider &server)
{
    // The columns are those the company query selects, so the form's elements find their fields.
    DataPacket company({{"NOM_EMPR", ftString, 80}, {"NIT_EMPR", ftFloat}, {"BMP_REPO", ftBlob}});
    company.appendRow({QStringLiteral("Compañía Año"), 900123456.0, smallLogo()});
    server.setRows(QStringLiteral("DtsPEmpresa"), company);
    form.QryEmpresa->SetRemoteServer(&server);
    // The parameter needs its value before Open, because opening sends the query together with its
    // parameters.
    form.QryEmpresa->ParamByName(QStringLiteral("CODEMPR")).SetValue(Variant(int32_t(1)));
    form.QryEmpresa->Open();
}

// Numbers the rows from 1, so each row is a cost centre of its own; a count of 0 gives an empty
// dataset.
QVector<VariantList> costCentreRows(int count)
{
    QVector<VariantList> rows;
    for (int i = 0; i < count; ++i)
        rows.append({Variant(int32_t(i + 1))});
    return rows;
}

// A derived form over rows of the report's dataset, with its company open.
class PrintableForm
{
public:
    // After construction only Prepare is left to call: the report's rows are in place and the
    // company query is open.
    explicit PrintableForm(int rows)
        : contracts(memory.open(QStringLiteral("QryNmContr"), {{"COD_CCOS", ftInteger}}, costCentreRows(rows)))
        , form(TForm::Create<TRptPrueba>(contracts.get()))
    {
        openCompany(*form, server);
    }

    // The order of these members matters. The dataset is made from memory and the form from the
    // dataset, and destruction runs backwards, so the form goes first.
    MemoryData memory;
    InMemoryProvider server;
    std::unique_ptr<TClientDataSet> contracts;
    FormPtr<TRptPrueba> form;
};

// Returns the first cell whose text matches exactly, or null. The result points into the page and
// is good only as long as the page is.
const PageText *findText(const ReportPage &page, const QString &text)
{
    for (const PageItem &item : page.items) {
        const auto *cell = std::get_if<PageText>(&item);
        if (cell && cell->text == text)
            return cell;
    }
    return nullptr;
}

// Returns the first band of that name, so for a band that repeats, such as a detail band, it gives
// the topmost entry in the list.
const PageBand *findBand(const ReportPage &page, const QString &name)
{
    for (const PageBand &band : page.bands) {
        if (band.name == name)
            return &band;
    }
    return nullptr;
}

// Counts instead of asking whether the name exists, so a format listed twice is noticed.
qsizetype formatCount(const QString &name)
{
    const auto &formats = ExportFilterLibrary::instance().formats();
    return std::count_if(formats.cbegin(), formats.cend(), [&name](const auto &f) { return f.name == name; });
}

const QStringList filterFormats{"Text", "HTML", "CSV"};

} // namespace

TEST(MasterReport, CreatingADerivedFormOpensNothingCallsNoServerAndShowsNoWindow)
{
    InMemoryProvider server;
    TClientDataSet contracts(nullptr, QStringLiteral("QryNmContr"));
    // With a server and a provider name set, an accidental opening would leave a request on the
    // server, which the empty request list below rules out.
    contracts.SetRemoteServer(&server);
    contracts.SetProviderName(QStringLiteral("DtsPNmContr"));

    FormPtr<TRptPrueba> form(TForm::Create<TRptPrueba>(&contracts));

    EXPECT_EQ(form->formCreateRuns, 1);
    EXPECT_EQ(form->QCKReporte->DataSet(), &contracts);
    EXPECT_EQ(form->QCKReporte->ReportTitle(), "NOMINA - Informe para el DANE");
    EXPECT_EQ(form->QRLblDescripcion->Caption(), "Por Centro de Costos");
    EXPECT_FALSE(contracts.Active());
    EXPECT_TRUE(server.requests().isEmpty());
    // The master's own two datasets must be closed and without a server after creation; the
    // printing caller supplies one later.
    for (SClientDataSet *dataSet : {form->QryEmpresa, form->QryTemp}) {
        SCOPED_TRACE(dataSet->Name().toStdString());
        EXPECT_FALSE(dataSet->Active());
        EXPECT_EQ(dataSet->RemoteServer(), nullptr);
        EXPECT_TRUE(dataSet->SAuditFields());
    }
    ASSERT_EQ(form->QryEmpresa->Params().Count(), 1);
    const TParam &code = form->QryEmpresa->Params()[0];
    EXPECT_EQ(code.Name(), "CODEMPR");
    EXPECT_EQ(code.DataType(), ftUnknown);
    EXPECT_EQ(code.ParamType(), ptUnknown);
    EXPECT_FALSE(form->isVisible());
    for (QWidget *window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
}

TEST(MasterReport, TheCompanyQuerySendsItsStoredTextWithTheCompanyCode)
{
    PrintableForm printable(1);
    // The report's rows come from memory and not from this server, so the company query is its
    // only request.
    ASSERT_EQ(printable.server.requests().size(), 1);
    const InMemoryProvider::Request &request = printable.server.requests().first();
    EXPECT_EQ(request.providerName, "DtsPEmpresa");
    // Compared character by character, with the leading blank, the double blanks and the closing
    // line break, so tidying the stored text would fail here.
    EXPECT_EQ(request.commandText, " SELECT NOM_EMPR, NIT_EMPR, BMP_REPO  FROM GN_EMPRE  WHERE COD_EMPR = :CODEMPR \r\n");
    EXPECT_EQ(request.paramValues, VariantList({Variant(int32_t(1))}));
    EXPECT_EQ(printable.form->QryTemp->ProviderName(), "DtsPTemporal");
    EXPECT_TRUE(printable.form->QryTemp->CommandText().isEmpty());
}

TEST(MasterReport, ExportFiltersListEachFormatOnce)
{
    {
        // Declared before both forms, so the dataset is destroyed after them.
        TClientDataSet none;
        FormPtr<TRptPrueba> first(TForm::Create<TRptPrueba>(&none));
        FormPtr<TRptPrueba> second(TForm::Create<TRptPrueba>(&none));
        for (const QString &name : filterFormats) {
            SCOPED_TRACE(name.toStdString());
            // Two living forms still give one entry per format, not two.
            EXPECT_EQ(formatCount(name), 1);
        }
    }
    // Both forms have ended with the block above, and their formats must have left the shared
    // library with them.
    for (const QString &name : filterFormats)
        EXPECT_EQ(formatCount(name), 0) << name.toStdString() << " stays listed after its filters are gone";

    TClientDataSet none;
    FormPtr<TRptPrueba> again(TForm::Create<TRptPrueba>(&none));
    for (const QString &name : filterFormats)
        EXPECT_EQ(formatCount(name), 1) << name.toStdString() << " is listed again by a new form";
}

// Where the engine places the master's elements on the sheet: 10 mm margins, bands stacked from
// the top margin (the page footer against the bottom one), elements at their offsets in the band.
TEST(MasterReport, ElementsStandWhereTheLayoutPutsThem)
{
    // Two rows are enough to fix the summary's position and to give the record count a value, 2,
    // that differs from the page number, 1.
    PrintableForm printable(2);
    ASSERT_TRUE(printable.form->QCKReporte->Prepare());
    const ReportPages &pages = printable.form->QCKReporte->PreparedPages();
    ASSERT_EQ(pages.size(), 1);
    const ReportPage &page = pages.first();
    EXPECT_FALSE(page.landscape);
    EXPECT_NEAR(page.size.width(), 215.9 * pixelsPerMillimetre, 0.01);
    EXPECT_NEAR(page.size.height(), 279.4 * pixelsPerMillimetre, 0.01);

    // The tops add up from the bands above: 10 + 24.6 = 34.6 for the column header, and 34.6 +
    // 13.2 + two detail rows of 6.1 = 60.0 for the summary. The footer is measured from below:
    // 279.4 - 10 - 10.8 = 258.6.
    const struct {
        const char *band;
        double height;
        double top; // from the sheet's top edge, in millimetres
    } bands[] = {
        {"PageHeaderBand1", 24.6, 10},
        {"ColumnHeaderBand1", 13.2, 10 + 24.6},
        {"SmmBndResumen", 7.1, 10 + 24.6 + 13.2 + 2 * 6.1},
        {"PageFooterBand1", 10.8, 279.4 - 10 - 10.8},
    };
    for (const auto &b : bands) {
        SCOPED_TRACE(b.band);
        const PageBand *band = findBand(page, b.band);
        ASSERT_NE(band, nullptr);
        EXPECT_NEAR(band->top, b.top * pixelsPerMillimetre, 0.01);
        EXPECT_NEAR(band->height, b.height * pixelsPerMillimetre, 0.01);
    }

    // Left and top are millimetres inside the band. "NIT:" at 116.7 therefore stands 126.7 from
    // the sheet's edge once the margin of 10 is added.
    const struct {
        const char *text;
        const char *band;
        double left;
        double top;
        const char *family;
        double points;
        bool bold;
    } elements[] = {
        {"Compañía Año", "PageHeaderBand1", 21.2, 4.0, "Times New Roman", 11, true},
        {"NOMINA - Informe para el DANE", "PageHeaderBand1", 21.2, 9.3, "Times New Roman", 9, true},
        {"Por Centro de Costos", "PageHeaderBand1", 21.2, 13.8, "Times New Roman", 8, true},
        {"NIT:", "PageHeaderBand1", 116.7, 4.8, "Times New Roman", 8, true},
        {"Página:", "PageHeaderBand1", 174.9, 1.3, "Arial", 7, false},
        {"1", "PageHeaderBand1", 183.9, 1.3, "Arial", 7, false},
        {"Hora:", "PageHeaderBand1", 174.9, 9.3, "Arial", 7, false},
        {"Op.", "ColumnHeaderBand1", 190.2, 3.7, "MS Sans Serif", 8, false},
        {"Número de Registros de Detalle:", "SmmBndResumen", 113.8, 1.3, "Arial", 10, false},
        {"2", "SmmBndResumen", 166.2, 1.3, "Arial", 10, false},
        {"ZorvaN:", "PageFooterBand1", 3.2, 1.9, "Courier New", 8, false},
        {"Formato Fecha", "PageFooterBand1", 123.0, 1.9, "Courier New", 8, false},
    };
    for (const auto &e : elements) {
        SCOPED_TRACE(e.text);
        const PageBand *band = findBand(page, e.band);
        ASSERT_NE(band, nullptr);
        // The expected texts hold accented letters in UTF-8, so they are converted explicitly
        // before the comparison.
        const PageText *cell = findText(page, QString::fromUtf8(e.text));
        ASSERT_NE(cell, nullptr);
        EXPECT_NEAR(cell->rect.left(), (10 + e.left) * pixelsPerMillimetre, 0.01);
        EXPECT_NEAR(cell->rect.top(), band->top + e.top * pixelsPerMillimetre, 0.01);
        EXPECT_EQ(cell->font.family, e.family);
        // Points become pixels at 96 per inch: 11 points are 11 * 96 / 72, about 14.67 pixels.
        EXPECT_NEAR(cell->font.height, e.points * 96.0 / 72.0, 1e-9);
        EXPECT_EQ(cell->font.bold, e.bold);
        EXPECT_EQ(cell->hAlign, PageHAlign::Left);
        EXPECT_EQ(cell->background, QColor(Qt::white));
    }

    // Takes the first picture on the page. Its expected place is the margin of 10 plus 0.5 to the
    // right and 0.3 down, inside the page header.
    const auto logo = std::find_if(page.items.cbegin(), page.items.cend(),
                                   [](const PageItem &item) { return std::holds_alternative<PagePicture>(item); });
    ASSERT_NE(logo, page.items.cend());
    const QRectF logoRect = std::get<PagePicture>(*logo).rect;
    EXPECT_NEAR(logoRect.left(), 10.5 * pixelsPerMillimetre, 0.01);
    EXPECT_NEAR(logoRect.top(), 10.3 * pixelsPerMillimetre, 0.01);
    EXPECT_NEAR(logoRect.height(), 22.8 * pixelsPerMillimetre, 0.01);
}

TEST(MasterReport, EveryPageHasTheCompanyHeaderAndTheProductFooter)
{
    // 80 rows of 6.1 mm need 488 mm, more than one sheet of 279.4 mm can hold.
    PrintableForm printable(80);
    ASSERT_TRUE(printable.form->QCKReporte->Prepare());
    const ReportPages &pages = printable.form->QCKReporte->PreparedPages();
    // Without a second page the loop below would prove nothing about repetition.
    ASSERT_GT(pages.size(), 1);
    for (int i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const QStringList names = bandNames(pages[i]);
        EXPECT_EQ(names.first(), "PageHeaderBand1");
        EXPECT_EQ(names.last(), "PageFooterBand1");
        // Looks for a cell holding just the page's own number, counted from 1.
        EXPECT_NE(findText(pages[i], QString::number(i + 1)), nullptr) << "page number";
    }
    EXPECT_TRUE(bandNames(pages.last()).contains("SmmBndResumen"));
}

TEST(MasterReport, BandsADerivedLayoutAddsPrintInTheirPlace)
{
    MemoryData memory;
    // Two rows of centre 10 and one of 20 make two groups. The first footer must come between
    // them, and the second before the summary.
    const auto contracts = memory.open(QStringLiteral("QryNmContr"), {{"COD_CCOS", ftInteger}},
                                       {{Variant(int32_t(10))}, {Variant(int32_t(10))}, {Variant(int32_t(20))}});
    FormPtr<TRptGrupos> form(TForm::Create<TRptGrupos>(contracts.get()));
    InMemoryProvider server;
    openCompany(*form, server);
    ASSERT_TRUE(form->QCKReporte->Prepare());
    EXPECT_EQ(bandNames(form->QCKReporte->PreparedPages().first()),
              QStringList({"PageHeaderBand1", "ColumnHeaderBand1", "QRGroup1", "DetailBand1", "DetailBand1",
                           "QRBndFooterCcos", "QRGroup1", "DetailBand1", "QRBndFooterCcos", "SmmBndResumen",
                           "PageFooterBand1"}));
}

// The report's start event must reach the override of the form actually created, even though the
// master connects it. Prepare returns false both when the override clears the flag and when there
// are no rows.
TEST(MasterReport, TheReportStartRunsTheHandlerTheActualFormPublishes)
{
    const struct {
        const char *name;
        bool overrides;
        bool cancel;
        int rows;
        bool prepared;
    } cases[] = {
        {"the master's handler changes nothing", false, false, 1, true},
        {"an override that calls the master's and keeps the flag", true, false, 1, true},
        {"an override that clears the flag", true, true, 1, false},
        {"no rows: nothing prints", false, false, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MemoryData memory;
        const auto contracts = memory.open(QStringLiteral("QryNmContr"), {{"COD_CCOS", ftInteger}}, costCentreRows(c.rows));
        // Owns the form through its master type, whichever class is created; the second pointer
        // only gives access to the override's flag and counter while the form lives.
        FormPtr<TRptReporteMaestro> form;
        TRptCancela *overriding = nullptr;
        if (c.overrides) {
            overriding = TForm::Create<TRptCancela>(contracts.get());
            overriding->cancel = c.cancel;
            form.reset(overriding);
        } else {
            form.reset(TForm::Create<TRptPrueba>(contracts.get()));
        }
        InMemoryProvider server;
        openCompany(*form, server);
        EXPECT_EQ(form->QCKReporte->Prepare(), c.prepared);
        if (overriding) {
            // Once means that the override was reached and that a single preparation does not
            // raise the event again.
            EXPECT_EQ(overriding->beforePrintRuns, 1);
        }
    }
}

TEST(MasterReport, PrintsThroughTheEngineIntoAPdf)
{
    PrintableForm printable(3);
    ASSERT_TRUE(printable.form->QCKReporte->Prepare());
    QTemporaryDir dir;
    PdfExport pdf;
    pdf.fileName = dir.filePath(QStringLiteral("maestro.pdf"));
    ASSERT_TRUE(printable.form->QCKReporte->Export(pdf));
    // The pdftotext program must be installed. The layout option keeps a label and its value on
    // one line, and the final dash sends the text to standard output.
    const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf.fileName, QStringLiteral("-")});
    for (const char *expected : {"Compañía Año", "NOMINA - Informe para el DANE", "Por Centro de Costos",
                                 "Número de Registros de Detalle:", "ZorvaN:"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    }
    // The white space required after the 3 keeps a count such as 30 from matching.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Detalle:\\s+3\\s")))) << "three detail rows counted";
}
