// The three DANE reports as a user asks for them on the loaded module, against an independent
// computation of every group and totals line with plain GROUP BY SQL on the same database.
#include "ReportsFixture.h"

#include "DaneUser.h"
#include "GroupBySql.h"

#include "tests/appserver/TestDatabase.h"
#include "tests/xls/XlsReadBack.h"

#include "dane/DTovrike.h"
#include "dane/UTovrike.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportPrinter.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/vcl/StdCtrls.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTimer>

#include <freexl.h>

namespace {

QString plainNumber(double value, int)
{
    return QString::number(value, 'f', 2);
}

// As the layouts print: head counts whole, figures with "%2.2n".
QString printedNumber(double value, int column)
{
    if (column < 2)
        return QString::number(qRound(value));
    return Format(QStringLiteral("%2.2n"), {Variant(value)});
}

// The sheet's rows that carry numbers: their text cells joined, then each number.
QVector<ReportLine> sheetLines(const QString &path)
{
    FreeXlBook book(path);
    QVector<ReportLine> lines;
    for (int row = 0; row < book.rowCount(); ++row) {
        ReportLine line;
        QStringList texts;
        for (int column = 0; column < book.columnCount(); ++column) {
            if (const std::optional<double> number = book.number(row, column))
                line.numbers << *number;
            else if (const QString text = book.cell(row, column).text.trimmed(); !text.isEmpty())
                texts << text;
        }
        line.label = texts.join(u' ');
        if (!line.numbers.isEmpty())
            lines << line;
    }
    return lines;
}

// The PDF's lines without blanks: cells that touch (a right-aligned figure beside a left-aligned
// one) come out of pdftotext without a blank between them.
QString pdfLines(const QString &path)
{
    return pdfText(path).remove(QRegularExpression(QStringLiteral("[ \\t]")));
}

// The lines as the layouts print them, without blanks.
QStringList printedLines(const QVector<ReportLine> &lines)
{
    return lineTexts(lines, printedNumber).join(u'\n').remove(u' ').split(u'\n');
}

QString samplePath(const QString &name)
{
    const QString folder = QStringLiteral(ZORVAN_BINARY_DIR "/samples");
    QDir().mkpath(folder);
    return folder + u'/' + name;
}

struct ReportCase
{
    const char *name;
    const char *sample;
    std::function<void()> choose;
    std::function<QVector<ReportLine>(SqlConnection &)> expected;
    std::function<Report *()> report;
};

class EndToEnd : public LoadedModule, public testing::WithParamInterface<ReportCase>
{
};

TEST_P(EndToEnd, EveryLineOfTheSheetAndThePdfEqualsTheGroupByComputation)
{
    const ReportCase &c = GetParam();
    const QVector<ReportLine> expected = c.expected(database->admin());
    ASSERT_GT(expected.size(), 1);
    DaneUser::selectAllContracts();
    c.choose();
    ScriptedDialogs dialogs;

    const QString sheet = output.filePath(QStringLiteral("dane.xls"));
    DaneUser::requestOutput(2, sheet, dialogs);
    EXPECT_EQ(lineTexts(sheetLines(sheet), plainNumber), lineTexts(expected, plainNumber));

    const QString pdf = samplePath(QString::fromLatin1(c.sample));
    DaneUser::requestOutput(1, pdf, dialogs);
    const QString text = pdfLines(pdf);
    for (const QString &line : printedLines(expected))
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("NOMINA-ReporteDANE")));
    // Printed on a printer that writes a PDF: the same lines.
    const QString printed = output.filePath(QStringLiteral("impreso.pdf"));
    printIntoPdf(printed);
    dialogs.answer(mrOk); // "PDF" is still the chosen output
    FrmTovrike->BitBtnImprimir->click();
    const QString printedText = pdfLines(printed);
    for (const QString &line : printedLines(expected))
        EXPECT_TRUE(printedText.contains(line)) << line.toStdString();

    // The preview shows the same pages.
    PreviewWatch preview;
    preview.watch();
    DaneUser::requestOutput(0, QString(), dialogs);
    EXPECT_EQ(preview.pages, c.report()->PreparedPages().size());
    EXPECT_GT(preview.pages, 0);
    EXPECT_EQ(dialogs.texts().count(QStringLiteral("Reporte Generado exitosamente ")), 3);
    EXPECT_EQ(dialogs.unscripted(), 0);
}

const ReportCase reportCases[] = {
    {"ByCostCentre", "dane-centro-costos.pdf", [] { DaneUser::fillParameters(0, 0); }, costCentreLines,
     [] { return DtmTovrike->frxVrikC; }},
    {"ByLevel", "dane-nivel.pdf", [] { DaneUser::fillParameters(1, 1); },
     [](SqlConnection &sql) { return levelLines(sql, 2); }, [] { return DtmTovrike->frxVrikN; }},
    {"ByLevelWithinClientWithinCity", "dane-nivel-ciudad-cliente.pdf",
     [] {
         DaneUser::fillParameters(1, 4);
         FrmTovrike->RBNivelCiudad->click();
         FrmTovrike->RGCiudad->SetItemIndex(1);
         FrmTovrike->RBNivelCliente->click();
         FrmTovrike->RGCliente->SetItemIndex(2);
     },
     [](SqlConnection &sql) { return cityClientLines(sql, 2, 3, 5); }, [] { return DtmTovrike->frxVrikNCiudad; }},
};

INSTANTIATE_TEST_SUITE_P(DaneReports, EndToEnd, testing::ValuesIn(reportCases),
                         [](const testing::TestParamInfo<ReportCase> &info) { return std::string(info.param.name); });

} // namespace
