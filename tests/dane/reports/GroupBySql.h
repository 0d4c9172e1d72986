#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class SqlConnection;

// The lines of the DANE reports computed independently, with plain GROUP BY SQL over the
// contracts of company 1 and their payroll of March 2024 (the demo's prototypes 10 to 50).
struct ReportLine
{
    QString label;           // the code and name, or "TOTALES:"
    QVector<double> numbers; // men, women and the five figures
};

// By cost centre: a line per cost centre, then the totals.
QVector<ReportLine> costCentreLines(SqlConnection &sql);
// By the nodes of one level of the tree, then the totals.
QVector<ReportLine> levelLines(SqlConnection &sql, int level);
// By level within client within city (each a level of the tree): the level lines of each
// client, then its totals.
QVector<ReportLine> cityClientLines(SqlConnection &sql, int city, int client, int level);

// Each line as its label and its numbers, blank-separated; number turns the value of a column
// (0 and 1 the head counts) into text.
QStringList lineTexts(const QVector<ReportLine> &lines, const std::function<QString(double value, int column)> &number);
