// The report request: validation, output choice, save dialog, dispatch and the success message,
// driven through the form's controls.
#include "tests/dane/support/DaneModuleTest.h"
#include "tests/appserver/TestDatabase.h"

#include "dane/DTovrike.h"
#include "dane/UTovrike.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportPrinter.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "suite/mendrel/SClientDataSet.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

namespace {

// The trailing blank is part of the expected text. The message box is compared with the whole
// string, so trimming it here would fail the cases that wait for the message.
const QString successText = QStringLiteral("Reporte Generado exitosamente ");

// Puts the form into a state where a click on a print control succeeds: contracts selected and all
// parameters valid. A test then changes only what it is about. Every report start is noted in
// m_runs and printed pages land in m_output, so the outcome can be read without a printer.
class ReportRequest : public DaneModuleTest
{
protected:
    void SetUp() override
    {
        DaneModuleTest::SetUp();
        // A fatal assertion only leaves the function it stands in. Without this check the lines
        // below would go on with a form and module that the base set-up may not have finished.
        if (HasFatalFailure())
            return;
        // The dates typed in these tests are day first; 15/03/2024 has no reading with the month
        // in front, so another format would fail as a validation error far from its cause.
        ASSERT_EQ(FormatSettings::global().shortDateFormat, QStringLiteral("dd/mm/yyyy"));
        // Prints go to a file.
        const QString printed = m_output.filePath(QStringLiteral("impreso.pdf"));
        // The path is captured by value because the factory is called long after SetUp has
        // returned. Each call builds a new printer on the same file, so a later print replaces an
        // earlier one.
        ReportPrinter::setFactory([printed] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(printed);
            return printer;
        });
        for (Report *report : {dtm().frxVrikC, dtm().frxVrikN, dtm().frxVrikNCiudad}) {
            // The handler in place is copied before it is replaced. The wrapper calls that copy,
            // so the report's own start work still happens; calling the event through the report
            // instead would make the wrapper call itself without end.
            ReportStartEvent script = report->events().onReportStart;
            report->events().onReportStart = [this, report, script](ReportContext &context, bool &print) {
                // The name is noted before the script runs, so a report whose script throws still
                // counts as started.
                m_runs << report->Name();
                if (script)
                    script(context, print);
            };
        }
        // The row count is asserted so that a database without contracts in cost centre 10 stops
        // here and not later as an empty report.
        selectWhere(QStringLiteral("COD_CCOS"), QbeOperator::Equal, QStringLiteral("10"));
        ASSERT_GT(dtm().QryNmContr->RecordCount(), 0);
        fillValidParameters();
    }

    void TearDown() override
    {
        // The factory is set for the whole process and points into this fixture's temporary
        // directory, which goes away with the fixture. It has to be reset, or a later test would
        // print to a path that no longer exists.
        ReportPrinter::setFactory(nullptr);
        DaneModuleTest::TearDown();
    }

    // Also used between the cases of a loop to mend the edits an earlier case spoiled. The five
    // codes differ from one another, so a code stored in the wrong field shows. Radio groups and
    // title options are left as they are.
    void fillValidParameters()
    {
        TFrmTovrike &f = form();
        f.EdtFecProc->SetText(QStringLiteral("15/03/2024"));
        f.EdtFecInic->SetText(QStringLiteral("01/03/2024"));
        f.EdtFecFina->SetText(QStringLiteral("31/03/2024"));
        f.EdtCodProtFact->SetText(QStringLiteral("10"));
        f.EdtCodProtSuel->SetText(QStringLiteral("20"));
        f.EdtCodProtHoOr->SetText(QStringLiteral("30"));
        f.EdtCodProtHoEx->SetText(QStringLiteral("40"));
        f.EdtCodProtHoDo->SetText(QStringLiteral("50"));
    }

    // The reports the runner prepared since the last call.
    QStringList takeRuns()
    {
        QStringList runs;
        // The swap hands over the names and leaves m_runs empty in one step, so each check sees
        // only the starts since the previous call.
        runs.swap(m_runs);
        return runs;
    }

    QString printedFile() const { return m_output.filePath(QStringLiteral("impreso.pdf")); }
    QString outputFile(const QString &name) const { return m_output.filePath(name); }

    QTemporaryDir m_output;
    // Report names in the order they started, repeats included: a report that starts twice gives
    // two entries and fails a comparison with a single name.
    QStringList m_runs;
};

// One spoiled parameter set and how far the validation gets with it. The two counts work as
// prefixes: fields are stored in a fixed order, and those before the count must have been written
// while the rest keep their markers.
struct ValidationCase
{
    const char *label;
    std::function<void(TFrmTovrike &)> spoil;
    QString message;
    int datesWritten; // of process, initial, final
    // A code is stored between its format check and its existence check. An empty first code
    // therefore leaves 0 written, while 77, well formed but unknown to the company, leaves 1.
    int codesWritten; // of the five prototypes
};

// Shows that the checks run in order (three dates, then each code's format and existence) and that
// the first failure ends the request before any report, dialog or contracts query.
TEST_F(ReportRequest, TheFirstFailingCheckDecidesTheMessageAndStopsTheRequest)
{
    // Taking a pointer to member lets the case table name an edit without a form at hand; the form
    // is supplied when the case runs. The captured value pointer stays valid because the callers
    // pass string literals.
    const auto text = [](TEdit *TFrmTovrike::*edit, const char *value) {
        return [edit, value](TFrmTovrike &f) { (f.*edit)->SetText(QString::fromUtf8(value)); };
    };
    // Prototype 77 exists in company 2 only.
    sql().run(QStringLiteral("INSERT INTO NM_TPROT (COD_EMPR, COD_PROT, NOM_PROT) VALUES (2, 77, 'Ajeno')"));
    // Codes must fit a signed 16-bit number. 70000 fails the format of the second code, so three
    // dates and one code are stored. -32768 is the lowest value that fits: it passes the format,
    // is stored as the fifth code and fails only on existence. "3O" ends in a letter, and
    // 31/02/2024 has the right shape but is no calendar day.
    const ValidationCase cases[] = {
        {"31 February", text(&TFrmTovrike::EdtFecProc, "31/02/2024"), "Formato de Fecha de Proceso no Válida", 0, 0},
        {"initial date", text(&TFrmTovrike::EdtFecInic, "2024-03-01"), "Formato de Fecha Inicial no Válida", 1, 0},
        {"final date", text(&TFrmTovrike::EdtFecFina, ""), "Formato de Fecha Final no Válida", 2, 0},
        {"empty code", text(&TFrmTovrike::EdtCodProtFact, ""), "Formato de Prototipo de Valor Facturado no Válido", 3, 0},
        {"code of another company", text(&TFrmTovrike::EdtCodProtFact, "77"),
         "Prototipo de Valor Facturado no Existe", 3, 1},
        {"70000", text(&TFrmTovrike::EdtCodProtSuel, "70000"), "Formato de Prototipo de Valor Sueldos no Válido", 3, 1},
        {"65536 + 20 would be 20 in 16 bits", text(&TFrmTovrike::EdtCodProtSuel, "65556"),
         "Formato de Prototipo de Valor Sueldos no Válido", 3, 1},
        {"letters", text(&TFrmTovrike::EdtCodProtHoOr, "3O"), "Formato de Prototipo de Horas Ordinarias no Válido", 3, 2},
        {"missing", text(&TFrmTovrike::EdtCodProtHoEx, "99"), "Prototipo de Horas Extras no Existe", 3, 4},
        {"last row", text(&TFrmTovrike::EdtCodProtHoDo, "-32768"), "Prototipo de Horas Dominicales no Existe", 3, 5},
        {"bad date and bad code",
         [](TFrmTovrike &f) {
             f.EdtFecInic->SetText(QStringLiteral("32/01/2024"));
             f.EdtCodProtFact->SetText(QStringLiteral("x"));
         },
         "Formato de Fecha Inicial no Válida", 1, 0},
    };
    TDtmTovrike &d = dtm();
    for (const ValidationCase &c : cases) {
        SCOPED_TRACE(c.label);
        fillValidParameters();
        // Item 1 of the origin gives the table nm_acumu, and item 4 of the levels gives level 5.
        // Both differ from the values reset below, so a write by the click is visible.
        form().RGOrigen->SetItemIndex(1);
        form().RGNiveles->SetItemIndex(4);
        // Markers that no case enters: a date in 1999 and the code -1. A field that still holds
        // its marker after the click was not written.
        const TDateTime unwritten = EncodeDate(1999, 1, 1);
        d.gDtFecProc = d.gDtFecInic = d.gDtFecFina = unwritten;
        d.gSmCodProtFact = d.gSmCodProtSuel = d.gSmCodProtHoOr = d.gSmCodProtHoEx = d.gSmCodProtHoDo = -1;
        d.gSmNumNive = 0;
        d.gStTabla.clear();
        c.spoil(form());
        // Cleared last, so that the absence of a contracts request below speaks of the click
        // alone.
        server().clear();

        form().BitBtnImprimir->click(); // a request that passed would print, not wait for a preview
        EXPECT_EQ(takeErrors(), QStringList{c.message});
        EXPECT_TRUE(dialogs.requests().isEmpty());
        EXPECT_EQ(takeRuns(), QStringList());
        EXPECT_TRUE(server().requestsOf(QStringLiteral("DtsPNmContr")).isEmpty());
        EXPECT_EQ(d.gStTabla, QStringLiteral("nm_acumu")); // the first step always runs
        const TDateTime dates[] = {d.gDtFecProc, d.gDtFecInic, d.gDtFecFina};
        // With a count of 2, the process and initial dates must have left the marker and the final
        // date must still hold it.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(dates[i] != unwritten, i < c.datesWritten) << "date " << i;
        const int16_t codes[] = {d.gSmCodProtFact, d.gSmCodProtSuel, d.gSmCodProtHoOr, d.gSmCodProtHoEx,
                                 d.gSmCodProtHoDo};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(codes[i] != -1, i < c.codesWritten) << "code " << i;
        EXPECT_EQ(d.gSmNumNive, 0); // only a complete validation writes the level
    }
    // Each existence check asks for the company's prototype by its code.
    fillValidParameters();
    // The same click with nothing spoiled, which proves that the failures above came from the
    // spoiled edits and not from the set-up.
    form().BitBtnImprimir->click();
    EXPECT_EQ(takeErrors(), QStringList());
    EXPECT_EQ(d.gDtFecProc, EncodeDate(2024, 3, 15));
    EXPECT_EQ(d.gSmCodProtHoDo, 50);
    // The level is the item index plus one: item 4, still chosen from the loop, gives 5.
    EXPECT_EQ(d.gSmNumNive, 5);
}

struct SenderCase
{
    const char *label;
    bool previewControl;
    bool menu;
    int output;          // item of RgpGenerar
    // Doubles as the switch for the whole dialog check: when it is empty, the case expects a
    // printed file and not a saved one.
    QString filter;      // of the save dialog; empty: no dialog
    QString defaultExt;
    bool successMessage;
};

// The save dialog opens only for a preview control combined with PDF or Excel. A print control
// prints whatever the output choice is, but that choice still decides the message: items 1 and 2
// show it, item 0 does not.
TEST_F(ReportRequest, TheSenderAndTheOutputChoiceDecideTheDialogTheRunAndTheMessage)
{
    const SenderCase cases[] = {
        {"preview button, PDF", true, false, 1, "PDF|*.pdf", "pdf", true},
        {"preview menu item, Excel", true, true, 2, "Libro de Excel|*.xls", "xls", true},
        {"print button, Excel", false, false, 2, {}, {}, true},
        {"print menu item, PDF", false, true, 1, {}, {}, true},
        {"print button, preview", false, false, 0, {}, {}, false},
    };
    for (const SenderCase &c : cases) {
        SCOPED_TRACE(c.label);
        form().RgpGenerar->SetItemIndex(c.output);
        // Given without an extension, as a user would type it. The file is looked for with the
        // default one added: salida becomes salida.pdf or salida.xls.
        const QString path = outputFile(QStringLiteral("salida"));
        // The cases share their file names, so a file left by an earlier case would satisfy the
        // size checks below even if this one wrote nothing.
        QFile::remove(path + u'.' + c.defaultExt);
        QFile::remove(printedFile());
        // The dialogs open inside the click, so their answers have to be ready before it, in the
        // order the dialogs appear: first the file, then the message box.
        if (!c.filter.isEmpty())
            dialogs.answerFile(path);
        if (c.successMessage)
            dialogs.answer(mrOk);
        // The record of dialogs grows over all the cases; this mark cuts out the ones that belong
        // to the current click.
        const int shownBefore = dialogs.requests().size();

        if (c.menu)
            (c.previewControl ? form().PresentacinPreliminar1 : form().Imprimir1)->Click();
        else
            (c.previewControl ? form().BitBtnPrelimin : form().BitBtnImprimir)->click();

        EXPECT_EQ(takeErrors(), QStringList());
        const QVector<DialogRequest> shown = dialogs.requests().mid(shownBefore);
        // The two conditions add up: 2 dialogs for the preview button with PDF, 1 for the print
        // button with Excel, 0 for the print button with preview. The assertion is fatal because
        // the lines below index the list.
        ASSERT_EQ(shown.size(), int(!c.filter.isEmpty()) + int(c.successMessage));
        if (!c.filter.isEmpty()) {
            EXPECT_EQ(shown[0].kind, DialogRequest::Kind::SaveFile);
            EXPECT_EQ(shown[0].filter, c.filter);
            EXPECT_EQ(shown[0].defaultExt, c.defaultExt);
            EXPECT_TRUE(shown[0].overwritePrompt);
            EXPECT_TRUE(shown[0].fileName.isEmpty());
            // The size of a file that does not exist is 0, so this one check covers both a missing
            // and an empty file.
            EXPECT_TRUE(QFileInfo(path + u'.' + c.defaultExt).size() > 0) << "no file written at the chosen path";
        } else {
            EXPECT_TRUE(QFileInfo(printedFile()).size() > 0) << "nothing printed";
        }
        if (c.successMessage) {
            EXPECT_EQ(shown.last().kind, DialogRequest::Kind::MessageBox);
            EXPECT_EQ(shown.last().text, successText);
            EXPECT_EQ(shown.last().caption, QStringLiteral("Reporte DANE"));
            EXPECT_EQ(shown.last().icon, DialogRequest::Icon::Information);
            EXPECT_EQ(shown.last().buttons, QList<TModalResult>{mrOk});
        }
        EXPECT_EQ(takeRuns(), QStringList{"frxVrikC"});
    }
}

TEST_F(ReportRequest, APreviewShowsThePagesAndNoMessage)
{
    // Stays false when no preview opens at all, so the single check after the click covers both
    // the opening and the pages.
    bool previewed = false;
    // Registered before the click because the preview is modal and holds the click until it
    // closes; the handler must therefore close it itself.
    whenModal<ReportPreview>([&](ReportPreview &preview) {
        previewed = preview.pageCount() > 0;
        preview.Close();
    });
    form().BitBtnPrelimin->click();
    EXPECT_TRUE(previewed);
    EXPECT_EQ(takeErrors(), QStringList());
    EXPECT_TRUE(dialogs.requests().isEmpty());
}

// Places the save dialog in the sequence: after the validation, which has already stored the
// level, and before the contracts query is changed or a report is started.
TEST_F(ReportRequest, CancellingTheSaveDialogEndsTheRequestSilently)
{
    form().RgpGenerar->SetItemIndex(1);
    // A cost-centre request adds an order line to this text, so an unchanged copy shows that the
    // cancelled request ended before that step.
    const QStringList sqlBefore = dtm().QryNmContr->SQL().lines();
    server().clear();
    dialogs.answer(mrCancel);
    form().BitBtnPrelimin->click();
    EXPECT_EQ(takeErrors(), QStringList());
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].kind, DialogRequest::Kind::SaveFile);
    EXPECT_EQ(takeRuns(), QStringList());
    EXPECT_EQ(dtm().QryNmContr->SQL().lines(), sqlBefore);
    EXPECT_TRUE(server().requestsOf(QStringLiteral("DtsPNmContr")).isEmpty());
    EXPECT_EQ(dtm().gSmNumNive, 1); // the validation had run
}

struct DispatchCase
{
    const char *label;
    int level; // item of RGNiveles; -1: a cost-centre request
    // Pointers to members, so each case can name the button to check before a form exists.
    TRadioButton *TFrmTovrike::*ciudad;
    TRadioButton *TFrmTovrike::*cliente;
    QString title;
    QString report;
};

// A cost-centre request uses frxVrikC whatever the title options say. A level request uses
// frxVrikNCiudad as soon as the city or the client goes by level, and frxVrikN otherwise; a fixed
// title counts like none here. The title shows item index plus one, so item 7 reads Nivel 8, and
// takes the initial and final dates, not the process date.
TEST_F(ReportRequest, TheReportTypeAndTitleOptionsChooseTheTitleAndTheLayout)
{
    const DispatchCase cases[] = {
        {"cost centre", -1, &TFrmTovrike::RBNivelCiudad, &TFrmTovrike::RBNivelCliente,
         "Por Centro de Costos. Desde 01/03/2024 Hasta 31/03/2024", "frxVrikC"},
        {"level 3", 2, &TFrmTovrike::RBNoCiudad, &TFrmTovrike::RBNoCliente,
         "Por Nivel 3 Desde 01/03/2024 Hasta 31/03/2024", "frxVrikN"},
        {"RMT", 7, &TFrmTovrike::RBNoCiudad, &TFrmTovrike::RBNoCliente,
         "Por Nivel 8 Desde 01/03/2024 Hasta 31/03/2024", "frxVrikN"},
        {"city by level", 2, &TFrmTovrike::RBNivelCiudad, &TFrmTovrike::RBNoCliente,
         "Por Nivel 3 Desde 01/03/2024 Hasta 31/03/2024", "frxVrikNCiudad"},
        {"client by level", 2, &TFrmTovrike::RBFijoCiudad, &TFrmTovrike::RBNivelCliente,
         "Por Nivel 3 Desde 01/03/2024 Hasta 31/03/2024", "frxVrikNCiudad"},
        {"both fixed", 2, &TFrmTovrike::RBFijoCiudad, &TFrmTovrike::RBFijoCliente,
         "Por Nivel 3 Desde 01/03/2024 Hasta 31/03/2024", "frxVrikN"},
    };
    for (const DispatchCase &c : cases) {
        SCOPED_TRACE(c.label);
        // Both groups keep their state between cases, so the type is set every time. A cost-centre
        // case leaves the level group alone.
        form().RGTipo->SetItemIndex(c.level < 0 ? 0 : 1);
        if (c.level >= 0)
            form().RGNiveles->SetItemIndex(c.level);
        (form().*c.ciudad)->SetChecked(true);
        (form().*c.cliente)->SetChecked(true);
        server().clear();
        form().BitBtnImprimir->click();
        EXPECT_EQ(takeErrors(), QStringList());
        EXPECT_EQ(takeRuns(), QStringList{c.report});
        EXPECT_EQ(gStTitulo, c.title);
        // A level request rebuilds and opens the level query.
        EXPECT_EQ(server().requestsOf(QStringLiteral("DtsPContrNive")).isEmpty(), c.level < 0);
    }
}

TEST_F(ReportRequest, CostCentreRequestsAddOneOrderLineOnceAndKeepAnOrderingOfTheSelection)
{
    SClientDataSet &contracts = *dtm().QryNmContr;
    // The search is case-sensitive and finds only the lower-case spelling. Both iterators come
    // from one local list, as they must belong to the same container.
    const auto orderLines = [&contracts] {
        const QStringList lines = contracts.SQL().lines();
        return std::count_if(lines.begin(), lines.end(),
                             [](const QString &line) { return line.contains(QStringLiteral("order by")); });
    };
    server().clear();
    form().BitBtnImprimir->click();
    EXPECT_EQ(takeErrors(), QStringList());
    EXPECT_EQ(contracts.SQL().lines().last(), QStringLiteral(" order by A.COD_CCOS"));
    EXPECT_EQ(orderLines(), 1);
    // Adding the line changes the query text, so the contracts are fetched once more, with the
    // ordering as the last line of the command.
    EXPECT_EQ(server().requestsOf(QStringLiteral("DtsPNmContr")).size(), 1);
    EXPECT_TRUE(server().requestsOf(QStringLiteral("DtsPNmContr"))[0].commandText.endsWith(
        QStringLiteral(" order by A.COD_CCOS\r\n")));

    // The second request starts from another row with the order line already present. The recorded
    // requests are not cleared in between, so the 1 below is still the fetch of the first click.
    contracts.Last();
    form().BitBtnImprimir->click();
    EXPECT_EQ(takeErrors(), QStringList());
    EXPECT_EQ(orderLines(), 1);
    EXPECT_EQ(server().requestsOf(QStringLiteral("DtsPNmContr")).size(), 1); // not reopened

    // A selection that orders writes its own lower-case ordering: no line is added to it.
    select([](TFrmQbeSeleccion &dialog) {
        chooseCondition(dialog, QStringLiteral("COD_CCOS"), QbeOperator::Equal, QStringLiteral("10"));
        chooseOrdering(dialog, QStringLiteral("Apellidos"), false);
        press(dialog, QStringLiteral("BtnAceptar"));
    });
    // Taken after the dialog has closed, so it holds the ordering the selection wrote; the click
    // must leave every line as it is.
    const QStringList selected = contracts.SQL().lines();
    EXPECT_EQ(orderLines(), 1);
    // The selection itself fetched the contracts. Without clearing that request, the check for no
    // reopening would fail.
    server().clear();
    form().BitBtnImprimir->click();
    EXPECT_EQ(takeErrors(), QStringList());
    EXPECT_EQ(contracts.SQL().lines(), selected);
    EXPECT_TRUE(server().requestsOf(QStringLiteral("DtsPNmContr")).isEmpty());
}

} // namespace
