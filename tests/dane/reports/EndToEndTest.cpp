// The three DANE reports as a user asks for them on the loaded module, against an independent
// computation of every group and totals line with plain GROUP BY SQL on the same database.
#include "ReportsFixture.h"

#include "TestDatabase.h"
#include "XlsReadBack.h"

#include "dane/DTovrike.h"
#include "dane/UTovrike.h"
#include "report/Report.h"
#include "report/ReportPreview.h"
#include "report/ReportPrinter.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/ScriptedDialogs.h"
#include "vcl/StdCtrls.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTimer>

#include <freexl.h>

namespace {

// The five figures of each contract of company 1 in March 2024; billed from NM_FASOP by the
// cost-centre report, from the accumulation table by the level reports.
QString contractFigures(bool billedFromBilling)
{
    const QString billing = billedFromBilling
                                ? QStringLiteral("SELECT a.cod_empr, a.cod_empl, a.nro_cont, a.val_acum AS fact FROM NM_FASOP a, "
                                                 "NM_PROTO b WHERE a.cod_empr = b.cod_empr AND a.cod_conc = b.cod_conc "
                                                 "AND b.cod_prot = 10 AND a.fec_proc >= '2024-03-01 00:00:00' "
                                                 "AND a.fec_proc <= '2024-03-31 00:00:00'")
                                : QStringLiteral("SELECT a.cod_empr, a.cod_empl, a.nro_cont, a.val_acum AS fact FROM NM_ACUMU a, "
                                                 "NM_PROTO b WHERE a.cod_empr = b.cod_empr AND a.cod_conc = b.cod_conc "
                                                 "AND b.cod_prot = 10 AND a.fec_acum >= '2024-03-01 00:00:00' "
                                                 "AND a.fec_acum <= '2024-03-31 00:00:00'");
    return QStringLiteral(
               "SELECT cod_empr, cod_empl, nro_cont, SUM(fact) AS fact, SUM(sueldo) AS sueldo, SUM(hoor) AS hoor,"
               " SUM(hoex) AS hoex, SUM(hodo) AS hodo FROM ("
               " SELECT cod_empr, cod_empl, nro_cont, fact, 0 AS sueldo, 0 AS hoor, 0 AS hoex, 0 AS hodo FROM (%1)"
               " UNION ALL"
               " SELECT a.cod_empr, a.cod_empl, a.nro_cont, 0,"
               " CASE WHEN b.cod_prot = 20 THEN a.val_acum ELSE 0 END, CASE WHEN b.cod_prot = 30 THEN a.can_acum ELSE 0 END,"
               " CASE WHEN b.cod_prot = 40 THEN a.can_acum ELSE 0 END, CASE WHEN b.cod_prot = 50 THEN a.can_acum ELSE 0 END"
               " FROM NM_ACUMU a, NM_PROTO b WHERE a.cod_empr = b.cod_empr AND a.cod_conc = b.cod_conc"
               " AND b.cod_prot IN (20, 30, 40, 50) AND a.fec_acum >= '2024-03-01 00:00:00'"
               " AND a.fec_acum <= '2024-03-31 00:00:00') t GROUP BY cod_empr, cod_empl, nro_cont")
        .arg(billing);
}

const QString countsAndSums = QStringLiteral(
    "SUM(CASE WHEN B.SEX_EMPL = 'M' THEN 1 ELSE 0 END), SUM(CASE WHEN B.SEX_EMPL = 'M' THEN 0 ELSE 1 END),"
    " COALESCE(SUM(F.fact), 0), COALESCE(SUM(F.sueldo), 0), COALESCE(SUM(F.hoor), 0), COALESCE(SUM(F.hoex), 0),"
    " COALESCE(SUM(F.hodo), 0)");

// The contracts of company 1 with their employee, figures and, for a level, their node there.
QString contractsFrom(bool billedFromBilling, int level = 0)
{
    QString from = QStringLiteral(" FROM NM_CONTR A JOIN BI_EMPLE B ON B.COD_EMPR = A.COD_EMPR AND B.COD_EMPL = A.COD_EMPL"
                                  " LEFT JOIN (%1) F ON F.cod_empr = A.COD_EMPR AND F.cod_empl = A.COD_EMPL"
                                  " AND F.nro_cont = A.NRO_CONT")
                       .arg(contractFigures(billedFromBilling));
    if (level > 0)
        from += QStringLiteral(" JOIN GN_NIVEL C ON C.COD_EMPR = A.COD_EMPR AND C.COD_ARBO = A.COD_ARBO"
                               " AND C.IDE_ARBO = A.IDE_ARBO AND C.NUM_NIVE = %1 AND C.COD_NIVE = A.COD_NIV%1")
                    .arg(level);
    return from + QStringLiteral(" WHERE A.COD_EMPR = 1");
}

struct Line
{
    QString label; // the code and name, or "TOTALES:"
    QVector<double> numbers; // men, women and the five figures
};

QVector<Line> linesOf(SqlConnection &sql, const QString &statement, int labelColumns)
{
    QVector<Line> lines;
    QSqlQuery &rows = sql.run(statement);
    while (rows.next()) {
        Line line;
        QStringList label;
        for (int i = 0; i < labelColumns; ++i)
            label << rows.value(i).toString().trimmed();
        line.label = labelColumns > 0 ? label.join(u' ') : QStringLiteral("TOTALES:");
        for (int i = labelColumns; i < labelColumns + 7; ++i)
            line.numbers << rows.value(i).toDouble();
        lines << line;
    }
    rows.finish();
    return lines;
}

// Every line the cost-centre report must show.
QVector<Line> costCentreLines(SqlConnection &sql)
{
    const QString from = contractsFrom(true);
    QVector<Line> lines = linesOf(
        sql,
        QStringLiteral("SELECT A.COD_CCOS, COALESCE((SELECT MAX(G.NOM_CCOS) FROM GN_CCOST G WHERE G.COD_EMPR = 1"
                       " AND G.COD_CCOS = A.COD_CCOS), ''), %1 %2 GROUP BY A.COD_CCOS ORDER BY A.COD_CCOS")
            .arg(countsAndSums, from),
        2);
    lines += linesOf(sql, QStringLiteral("SELECT %1 %2").arg(countsAndSums, from), 0);
    return lines;
}

QVector<Line> levelLines(SqlConnection &sql, int level)
{
    const QString from = contractsFrom(false, level);
    QVector<Line> lines = linesOf(sql,
                                  QStringLiteral("SELECT A.COD_NIV%3, MAX(C.NOM_NIVE), %1 %2 GROUP BY A.COD_NIV%3"
                                                 " ORDER BY A.COD_NIV%3")
                                      .arg(countsAndSums, from)
                                      .arg(level),
                                  2);
    lines += linesOf(sql, QStringLiteral("SELECT %1 %2").arg(countsAndSums, from), 0);
    return lines;
}

// By level within client within city: the level lines of each client, then its totals.
QVector<Line> cityClientLines(SqlConnection &sql, int city, int client, int level)
{
    const QString from = contractsFrom(false, level);
    QVector<Line> lines;
    QSqlQuery &clients = sql.run(QStringLiteral("SELECT DISTINCT A.COD_NIV%1, A.COD_NIV%2 %3 ORDER BY 1, 2")
                                     .arg(city)
                                     .arg(client)
                                     .arg(from));
    QVector<std::pair<int, int>> keys;
    while (clients.next())
        keys.append({clients.value(0).toInt(), clients.value(1).toInt()});
    clients.finish();
    for (const auto &[cityCode, clientCode] : keys) {
        const QString where = QStringLiteral(" AND A.COD_NIV%1 = %2 AND A.COD_NIV%3 = %4")
                                  .arg(city)
                                  .arg(cityCode)
                                  .arg(client)
                                  .arg(clientCode);
        lines += linesOf(sql,
                         QStringLiteral("SELECT A.COD_NIV%3, MAX(C.NOM_NIVE), %1 %2 GROUP BY A.COD_NIV%3 ORDER BY A.COD_NIV%3")
                             .arg(countsAndSums, from + where)
                             .arg(level),
                         2);
        lines += linesOf(sql, QStringLiteral("SELECT %1 %2").arg(countsAndSums, from + where), 0);
    }
    return lines;
}

QString joined(const QVector<Line> &lines, const std::function<QString(double, int)> &number)
{
    QStringList out;
    for (const Line &line : lines) {
        QStringList cells{line.label};
        for (int i = 0; i < line.numbers.size(); ++i)
            cells << number(line.numbers[i], i);
        out << cells.join(u' ');
    }
    return out.join(u'\n');
}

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
QVector<Line> sheetLines(const QString &path)
{
    FreeXlBook book(path);
    QVector<Line> lines;
    for (int row = 0; row < book.rowCount(); ++row) {
        Line line;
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
QStringList printedLines(const QVector<Line> &lines)
{
    return joined(lines, printedNumber).remove(u' ').split(u'\n');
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
    std::function<QVector<Line>(SqlConnection &)> expected;
    std::function<Report *()> report;
};

class EndToEnd : public LoadedModule, public testing::WithParamInterface<ReportCase>
{
protected:
    void TearDown() override
    {
        ReportPrinter::setFactory({});
        LoadedModule::TearDown();
    }
};

TEST_P(EndToEnd, EveryLineOfTheSheetAndThePdfEqualsTheGroupByComputation)
{
    const ReportCase &c = GetParam();
    const QVector<Line> expected = c.expected(database->admin());
    ASSERT_GT(expected.size(), 1);
    DaneUser::selectAllContracts();
    c.choose();
    ScriptedDialogs dialogs;

    const QString sheet = output.filePath(QStringLiteral("dane.xls"));
    DaneUser::requestOutput(2, sheet, dialogs);
    EXPECT_EQ(joined(sheetLines(sheet), plainNumber), joined(expected, plainNumber));

    const QString pdf = samplePath(QString::fromLatin1(c.sample));
    DaneUser::requestOutput(1, pdf, dialogs);
    const QString text = pdfLines(pdf);
    for (const QString &line : printedLines(expected))
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("NOMINA-ReporteDANE")));
    // Printed on a printer that writes a PDF: the same lines.
    const QString printed = output.filePath(QStringLiteral("impreso.pdf"));
    ReportPrinter::setFactory([printed] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(printed);
        return printer;
    });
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
