// The report runner's five modes and the report variables, on the loaded module.
#include "ReportsFixture.h"

#include "tests/appserver/ContractsSql.h"

#include "tests/xls/XlsReadBack.h"

#include "dane/DTovrike.h"
#include "dane/UTovrike.h"
#include "platform/report/PdfExport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportPrinter.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "suite/mendrel/SClientDataSet.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ExtCtrls.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QTimer>

#include <freexl.h>

namespace {

using Handler = void (TDtmTovrike::*)(const QString &, Variant &);

// The flag tells whether the handler answers gStNomNiv; the other names are expected from all
// three handlers.
const struct
{
    const char *name;
    Handler handler;
    bool levels;
} handlers[] = {
    {"frxVrikCGetValue", &TDtmTovrike::frxVrikCGetValue, false},
    {"frxVrikNGetValue", &TDtmTovrike::frxVrikNGetValue, true},
    {"frxVrikNCiudadGetValue", &TDtmTovrike::frxVrikNCiudadGetValue, true},
};

// Marks a value no handler has written: a name the handler does not know leaves it in place, which
// an empty or null answer would not.
const Variant untouched(QStringLiteral("sin tocar"));

Variant ask(Handler handler, const QString &name)
{
    Variant value = untouched;
    (DtmTovrike->*handler)(name, value);
    return value;
}

// Reopens the contracts query with one more condition (none: every contract of company 1).
void selectContracts(const QString &condition = QString())
{
    // Closed first, because a dataset refuses a new command text while it is open. The condition
    // is glued onto the line that restricts the company, so it has to bring its own leading "
    // AND", and the ordering must come last.
    SClientDataSet &contracts = *DtmTovrike->QryNmContr;
    contracts.Close();
    contracts.SQL().Clear();
    for (const QString &line : contractsLines)
        contracts.SQL().Add(line);
    contracts.SQL().Add(QStringLiteral("  AND A.COD_EMPR = 1") + condition);
    contracts.SQL().Add(QStringLiteral("ORDER BY A.COD_CCOS"));
    contracts.Open();
}

// Starts each test with a title for the report and an open but empty contracts query, so that the
// texts found in the output come from the fixed bands and not from contract rows.
class Runner : public LoadedModule
{
protected:
    void SetUp() override
    {
        LoadedModule::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function. Without this check the
        // lines below would go on with a module that may not be loaded.
        if (HasFatalFailure())
            return;
        gStTitulo = QStringLiteral("Del 01/03/2024 al 31/03/2024");
        // No row satisfies 1 = 0, yet the query is open, which preparing the report needs.
        selectContracts(QStringLiteral(" AND 1 = 0"));
    }

    QString path(const char *name) const { return output.filePath(QString::fromLatin1(name)); }

    // The letter picks the mode: P writes a PDF, E a spreadsheet, R prints, V previews and D
    // designs. The file stays empty for the modes that are given none.
    void run(const char *letter, const QString &file = QString())
    {
        DtmTovrike->GenerarReporte(DtmTovrike->frxVrikC, QString::fromLatin1(letter), file);
    }

    QString printIntoPdf()
    {
        // The leading :: below is needed because this member hides the free function of the same
        // name.
        const QString file = path("impreso.pdf");
        ::printIntoPdf(file);
        return file;
    }
};

TEST_F(Runner, EachHandlerAnswersItsNamesExactly)
{
    gStNomNiv = QStringLiteral("Sección Norte");
    gExValFact = 1234.5L;
    gExValSueldo = 2;
    gExCanHoOr = 3;
    gExCanHoEx = 4;
    gExCanHoDo = 5;
    // Choice 2 is the one that turns gBoShowBand on; the loop at the end checks that 0 and 1 turn
    // it off.
    FrmTovrike->RgpGenerar->SetItemIndex(2);
    for (const auto &h : handlers) {
        SCOPED_TRACE(h.name);
        // Every question starts again from the untouched value, so an answer cannot be left over
        // from the name asked before.
        EXPECT_EQ(ask(h.handler, "gStDateFormat"), Variant(FormatSettings::global().shortDateFormat));
        EXPECT_EQ(ask(h.handler, "gSmCodEmpr"), Variant(int32_t(Application().Tag())));
        EXPECT_EQ(ask(h.handler, "gStCodUsua"), Variant("ADMIN"));
        EXPECT_EQ(ask(h.handler, "gStNomProg"), Variant("ROzuzuve"));
        EXPECT_EQ(ask(h.handler, "gStNomNiv"), h.levels ? Variant("Sección Norte") : untouched);
        EXPECT_EQ(ask(h.handler, "gExValFact"), Variant(1234.5));
        EXPECT_EQ(ask(h.handler, "gExValSueldo"), Variant(2.0));
        EXPECT_EQ(ask(h.handler, "gExCanHoOr"), Variant(3.0));
        EXPECT_EQ(ask(h.handler, "gExCanHoEx"), Variant(4.0));
        EXPECT_EQ(ask(h.handler, "gExCanHoDo"), Variant(5.0));
        EXPECT_EQ(ask(h.handler, "gStTitulo"), Variant("Del 01/03/2024 al 31/03/2024"));
        EXPECT_EQ(ask(h.handler, "gBoShowBand"), Variant(true));
        // Names that differ only in case, an unknown name and the empty name must all stay
        // unanswered, so the handlers have to compare names exactly.
        for (const char *other : {"gsttitulo", "GSTNOMPROG", "gExValfact", "gBoShowband", "gInHomb", ""})
            EXPECT_EQ(ask(h.handler, other), untouched) << other;
    }
    // The company was compared above with the tag itself, which would hold for any number; this
    // pins it to company 1.
    EXPECT_EQ(Application().Tag(), 1);
    for (int choice : {0, 1}) {
        FrmTovrike->RgpGenerar->SetItemIndex(choice);
        EXPECT_EQ(ask(&TDtmTovrike::frxVrikNGetValue, "gBoShowBand"), Variant(false));
    }
}

TEST_F(Runner, PdfAndSpreadsheetOverwriteAnExistingFileWithoutAQuestion)
{
    for (const char *name : {"dane.pdf", "dane.xls"}) {
        // Each QFile closes at the end of its pass, so the old content is on disk before the
        // runner has to replace it.
        QFile old(path(name));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("archivo anterior");
    }
    // With choice 1 the page header and footer are part of the report, so their texts are expected
    // in the PDF as well as the totals.
    FrmTovrike->RgpGenerar->SetItemIndex(1);
    run("P", path("dane.pdf"));
    const QString text = pdfText(path("dane.pdf"));
    for (const char *line : {"NOMINA - Reporte DANE", "Del 01/03/2024 al 31/03/2024", "Industrias Andinas S.A.S.",
                             "Centro de Costos", "TOTALES:", "ZorvaN: ROzuzuve", "Usuario: ADMIN", "Velquist"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
    EXPECT_EQ(DtmTovrike->frxPDFExport1->fileName, path("dane.pdf"));

    // With choice 2 the page bands drop out. The title and footer texts must then be absent from
    // all cells, while the totals remain.
    FrmTovrike->RgpGenerar->SetItemIndex(2);
    run("E", path("dane.xls"));
    FreeXlBook book(path("dane.xls"));
    ASSERT_TRUE(book.isOpen());
    QStringList texts;
    for (int row = 0; row < book.rowCount(); ++row) {
        for (int column = 0; column < book.columnCount(); ++column) {
            // Gathers the non-empty cells whatever their position, so the checks below do not
            // depend on the sheet's layout.
            if (const FreeXlBook::Cell cell = book.cell(row, column); !cell.text.isEmpty())
                texts << cell.text;
        }
    }
    // A sheet has neither page header nor page footer.
    EXPECT_TRUE(texts.contains(QStringLiteral("TOTALES:")));
    EXPECT_FALSE(texts.contains(QStringLiteral("NOMINA - Reporte DANE")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Velquist")));
}

TEST_F(Runner, AFailureToPrepareOrToWriteRaisesAndLeavesTheOldFile)
{
    QFile old(path("dane.pdf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("archivo anterior");
    // Closing writes the old content out and lets the same object be opened again for reading
    // further down.
    old.close();
    // With its query closed the report cannot be prepared. Both modes are given the same file, so
    // its unchanged content shows that neither of them touched it.
    DtmTovrike->QryNmContr->Close();
    EXPECT_THROW(run("P", path("dane.pdf")), Exception);
    EXPECT_THROW(run("E", path("dane.pdf")), Exception);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "archivo anterior");

    // Written in full, the file cannot take the place of what holds its name (a folder here, as
    // a file the user may not replace would be): the folder stays as it was.
    selectContracts(QStringLiteral(" AND 1 = 0"));
    // Preparing works again from here on, so the exceptions in the loop come from writing the
    // file.
    ASSERT_TRUE(QDir().mkpath(path("ocupado.out")));
    QFile inside(path("ocupado.out/dentro.txt"));
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.close();
    for (const char *letter : {"P", "E"}) {
        SCOPED_TRACE(letter);
        // The parent folder does not exist: the run must raise, and must not create the folder on
        // the way.
        EXPECT_THROW(run(letter, path("no-existe/dane.out")), Exception);
        EXPECT_FALSE(QFileInfo::exists(path("no-existe")));
        EXPECT_THROW(run(letter, path("ocupado.out")), Exception);
        EXPECT_TRUE(QFileInfo(path("ocupado.out")).isDir());
        EXPECT_TRUE(QFileInfo::exists(path("ocupado.out/dentro.txt")));
    }
}

TEST_F(Runner, PrintingWithExcelChosenGivesTheSheetBands)
{
    // One factory serves the three runs and names the same PDF, so the text read in each pass is
    // that of the latest run.
    const QString file = printIntoPdf();
    const struct
    {
        // Choices 0 and 1 print the page header and footer. Choice 2 leaves them out even on
        // paper, because the bands follow the choice and not the mode.
        int choice;
        bool pageBands;
    } cases[] = {{0, true}, {1, true}, {2, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.choice);
        FrmTovrike->RgpGenerar->SetItemIndex(c.choice);
        run("R");
        const QString text = pdfText(file);
        EXPECT_EQ(text.contains(QStringLiteral("NOMINA - Reporte DANE")), c.pageBands) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("Velquist")), c.pageBands);
        EXPECT_TRUE(text.contains(QStringLiteral("TOTALES:")));
    }
}

TEST_F(Runner, PrintingWithoutAPrinterIsAnError)
{
    // No factory is set in this test, so the run turns to the default printer. On a machine that
    // has one the expected exception would not come, hence the skip.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a default printer";
    EXPECT_THROW(run("R"), Exception);
}

TEST_F(Runner, ASecondRunPreparesFromNothing)
{
    printIntoPdf();
    run("R");
    // The empty query gives one page. If the second run added to the pages of the first instead of
    // starting over, the count would be 2.
    const qsizetype pages = DtmTovrike->frxVrikC->PreparedPages().size();
    run("R");
    EXPECT_EQ(DtmTovrike->frxVrikC->PreparedPages().size(), pages);
    EXPECT_EQ(pages, 1);
}

TEST_F(Runner, PreviewAndDesignShowTheReportInThePreviewWindow)
{
    FrmTovrike->RgpGenerar->SetItemIndex(0);
    PreviewWatch preview;
    // Armed before the run, because the preview has to be closed from inside it.
    preview.watch();
    run("V");
    EXPECT_EQ(preview.shown, 1);
    EXPECT_EQ(preview.caption, QStringLiteral("Reporte DANE"));
    EXPECT_TRUE(preview.onlySystemMenu);

    // Design mode loads a layout file when there is one and shows it; a missing file is no error.
    const QString layout = path("frxVrikC.fr3");
    // Saving the report's own layout gives the first pass a real file to load; the second pass
    // names one that does not exist.
    DtmTovrike->frxVrikC->SaveToFile(layout);
    for (const QString &file : {layout, path("no-existe.fr3")}) {
        // A fresh watch for each file, so that shown counts the windows of this run alone.
        PreviewWatch design;
        design.watch();
        run("D", file);
        EXPECT_EQ(design.shown, 1);
    }
}

TEST_F(Runner, AnotherLetterOrNoneDoesNothing)
{
    DtmTovrike->QryNmContr->Close(); // any run would raise
    // The lowercase v and p are here because the letters are matched by case: only V and P are
    // modes.
    for (const char *letter : {"", "X", "v", "p"})
        EXPECT_NO_THROW(run(letter, path("dane.pdf"))) << letter;
    EXPECT_FALSE(QFileInfo::exists(path("dane.pdf")));
}

} // namespace
