/*
 * Sums the payroll to one row of figures per contract, joins those rows to the contracts and their
 * employees, and aggregates the result into report lines. Each public computation builds its FROM
 * and WHERE text once and runs it twice, first grouped for the lines and then ungrouped for the
 * totals, so both cover the same contracts. The column order is shared: the label columns come
 * first, then the two head counts and five figures of countsAndSums, which linesOf reads by
 * position. lineTexts turns such lines into strings for comparison with what a report printed.
 */
#include "GroupBySql.h"

#include "suite/appserver/SqlConnection.h"

#include <QSqlQuery>

#include <utility>

namespace {

// The five figures of each contract of company 1 in March 2024; billed from NM_FASOP by the
// cost-centre report, from the accumulation table by the level reports.
QString contractFigures(bool billedFromBilling)
{
    // Both variants return the same four columns, so the outer query need not know which table was
    // billed from. The upper bound is midnight of 31 March: a row dated that day without a time is
    // in, a row with a later time is not.
    const QString billing = billedFromBilling
                                ? QStringLiteral("SELECT a.cod_empr, a.cod_empl, a.nro_cont, a.val_acum AS fact FROM NM_FASOP a, "
                                                 "NM_PROTO b WHERE a.cod_empr = b.cod_empr AND a.cod_conc = b.cod_conc "
                                                 "AND a.cod_empr = 1 AND b.cod_prot = 10 AND a.fec_proc >= '2024-03-01 00:00:00' "
                                                 "AND a.fec_proc <= '2024-03-31 00:00:00'")
                                : QStringLiteral("SELECT a.cod_empr, a.cod_empl, a.nro_cont, a.val_acum AS fact FROM NM_ACUMU a, "
                                                 "NM_PROTO b WHERE a.cod_empr = b.cod_empr AND a.cod_conc = b.cod_conc "
                                                 "AND a.cod_empr = 1 AND b.cod_prot = 10 AND a.fec_acum >= '2024-03-01 00:00:00' "
                                                 "AND a.fec_acum <= '2024-03-31 00:00:00'");
    // Each branch fills its own figures and puts zeros in the others, so the sums do not mix.
    // UNION ALL matters, because UNION would merge equal rows: two overtime entries of 4 hours for
    // one contract must give 8, not 4. The outer GROUP BY leaves at most one row per contract, so
    // joining it later cannot count a person twice.
    return QStringLiteral(
               "SELECT cod_empr, cod_empl, nro_cont, SUM(fact) AS fact, SUM(sueldo) AS sueldo, SUM(hoor) AS hoor,"
               " SUM(hoex) AS hoex, SUM(hodo) AS hodo FROM ("
               " SELECT cod_empr, cod_empl, nro_cont, fact, 0 AS sueldo, 0 AS hoor, 0 AS hoex, 0 AS hodo FROM (%1)"
               " UNION ALL"
               " SELECT a.cod_empr, a.cod_empl, a.nro_cont, 0,"
               " CASE WHEN b.cod_prot = 20 THEN a.val_acum ELSE 0 END, CASE WHEN b.cod_prot = 30 THEN a.can_acum ELSE 0 END,"
               " CASE WHEN b.cod_prot = 40 THEN a.can_acum ELSE 0 END, CASE WHEN b.cod_prot = 50 THEN a.can_acum ELSE 0 END"
               " FROM NM_ACUMU a, NM_PROTO b WHERE a.cod_empr = b.cod_empr AND a.cod_conc = b.cod_conc"
               " AND a.cod_empr = 1 AND b.cod_prot IN (20, 30, 40, 50) AND a.fec_acum >= '2024-03-01 00:00:00'"
               " AND a.fec_acum <= '2024-03-31 00:00:00') t GROUP BY cod_empr, cod_empl, nro_cont")
        .arg(billing);
}

// The text relies on the aliases B and F that contractsFrom sets. A contract whose sex is null
// fails the test for 'M' and counts with the women, so the two counts add up to the number of
// contracts. COALESCE covers groups in which no contract has payroll, where SUM gives null.
const QString countsAndSums = QStringLiteral(
    "SUM(CASE WHEN B.SEX_EMPL = 'M' THEN 1 ELSE 0 END), SUM(CASE WHEN B.SEX_EMPL = 'M' THEN 0 ELSE 1 END),"
    " COALESCE(SUM(F.fact), 0), COALESCE(SUM(F.sueldo), 0), COALESCE(SUM(F.hoor), 0), COALESCE(SUM(F.hoex), 0),"
    " COALESCE(SUM(F.hodo), 0)");

// The contracts of company 1 with their employee, figures and, for a level, their node there.
QString contractsFrom(bool billedFromBilling, int level = 0)
{
    // The LEFT JOIN keeps contracts without payroll in March: they add nothing to the figures but
    // still count as a man or a woman.
    QString from = QStringLiteral(" FROM NM_CONTR A JOIN BI_EMPLE B ON B.COD_EMPR = A.COD_EMPR AND B.COD_EMPL = A.COD_EMPL"
                                  " LEFT JOIN (%1) F ON F.cod_empr = A.COD_EMPR AND F.cod_empl = A.COD_EMPL"
                                  " AND F.nro_cont = A.NRO_CONT")
                       .arg(contractFigures(billedFromBilling));
    // This join is an inner one, so a contract without a node at the level drops out of the lines
    // and the totals alike. One arg call fills both markers: level 2 gives C.NUM_NIVE = 2 and
    // A.COD_NIV2.
    if (level > 0)
        from += QStringLiteral(" JOIN GN_NIVEL C ON C.COD_EMPR = A.COD_EMPR AND C.COD_ARBO = A.COD_ARBO"
                               " AND C.IDE_ARBO = A.IDE_ARBO AND C.NUM_NIVE = %1 AND C.COD_NIVE = A.COD_NIV%1")
                    .arg(level);
    // The WHERE clause comes last so that a caller can append further AND conditions to the text.
    return from + QStringLiteral(" WHERE A.COD_EMPR = 1");
}

// Runs a statement that returns labelColumns text columns followed by exactly seven numbers. Zero
// label columns mean an ungrouped totals row, which gets the fixed label instead.
QVector<ReportLine> linesOf(SqlConnection &sql, const QString &statement, int labelColumns)
{
    QVector<ReportLine> lines;
    QSqlQuery &rows = sql.run(statement);
    while (rows.next()) {
        ReportLine line;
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

} // namespace

// The name comes from a subquery and not from a join, so a cost centre missing from GN_CCOST keeps
// its line, with an empty name after its code.
QVector<ReportLine> costCentreLines(SqlConnection &sql)
{
    const QString from = contractsFrom(true);
    QVector<ReportLine> lines = linesOf(
        sql,
        QStringLiteral("SELECT A.COD_CCOS, COALESCE((SELECT MAX(G.NOM_CCOS) FROM GN_CCOST G WHERE G.COD_EMPR = 1"
                       " AND G.COD_CCOS = A.COD_CCOS), ''), %1 %2 GROUP BY A.COD_CCOS ORDER BY A.COD_CCOS")
            .arg(countsAndSums, from),
        2);
    lines += linesOf(sql, QStringLiteral("SELECT %1 %2").arg(countsAndSums, from), 0);
    return lines;
}

// The first arg call replaces %1 and %2 together; the second then puts the level into every %3.
// MAX supplies the node's name because only its code is grouped on.
QVector<ReportLine> levelLines(SqlConnection &sql, int level)
{
    const QString from = contractsFrom(false, level);
    QVector<ReportLine> lines = linesOf(sql,
                                  QStringLiteral("SELECT A.COD_NIV%3, MAX(C.NOM_NIVE), %1 %2 GROUP BY A.COD_NIV%3"
                                                 " ORDER BY A.COD_NIV%3")
                                      .arg(countsAndSums, from)
                                      .arg(level),
                                  2);
    lines += linesOf(sql, QStringLiteral("SELECT %1 %2").arg(countsAndSums, from), 0);
    return lines;
}

// Totals are per client within a city, with no line over all clients. Without contracts the result
// is empty, whereas the other two computations still return a totals line.
QVector<ReportLine> cityClientLines(SqlConnection &sql, int city, int client, int level)
{
    const QString from = contractsFrom(false, level);
    QVector<ReportLine> lines;
    QSqlQuery &clients = sql.run(QStringLiteral("SELECT DISTINCT A.COD_NIV%1, A.COD_NIV%2 %3 ORDER BY 1, 2")
                                     .arg(city)
                                     .arg(client)
                                     .arg(from));
    // The keys are copied out and the query finished before the loop runs more statements on the
    // same connection.
    QVector<std::pair<int, int>> keys;
    while (clients.next())
        keys.append({clients.value(0).toInt(), clients.value(1).toInt()});
    clients.finish();
    for (const auto &[cityCode, clientCode] : keys) {
        // Each arg call fills the lowest marker left, so the order of the calls counts: city level
        // 2 with code 1 and client level 3 with code 10 give A.COD_NIV2 = 1 AND A.COD_NIV3 = 10.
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


// The index handed to number starts at the first figure and does not count the label, so 0 is the
// men whatever the label holds.
QStringList lineTexts(const QVector<ReportLine> &lines, const std::function<QString(double, int)> &number)
{
    QStringList out;
    for (const ReportLine &line : lines) {
        QStringList cells{line.label};
        for (int i = 0; i < line.numbers.size(); ++i)
            cells << number(line.numbers[i], i);
        out << cells.join(u' ');
    }
    return out;
}
