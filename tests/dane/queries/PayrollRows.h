#pragma once

#include "suite/appserver/SqlConnection.h"

#include <QString>

// Contracts and payroll history of the tests' own, written into a demo database beside its
// rows (company 1, tree 1 "ORG"). The contracts "QT-A" and "QT-C" have history: for each of the five
// figure prototypes 901..905 (concepts 901..905) one row on each of 29 February, 1, 15 and
// 16 March 2024 at midnight, worth 1, 10, 100 and 1000 times the figure's number (1..5) in
// NM_PRENO, 10000 times that in NM_ACUMU, and 7 times that in NM_FASOP (by FEC_PROC); every
// quantity is three times its value.
namespace PayrollRows {

constexpr int figurePrototypes[5] = {901, 902, 903, 904, 905};
inline const QString selectedCode = QStringLiteral("QTEST"); // COD_INTE of the tests' employees

struct OwnContract
{
    double employee;
    const char *number;
    const char *sex;
    int costCentre;
    int node;    // its node at every level 1 to 7
    int rmtNode; // its RMT node
};

// "QT-A" and "QT-B" sit on demo nodes (QT-B has no history); "QT-C" on node 99 and RMT node
// 9999, which neither GN_NIVEL nor GN_ANIVE knows.
inline const OwnContract contracts[] = {
    {990001, "QT-A", "F", 10, 1, 301},
    {990002, "QT-B", "M", 20, 1, 301},
    {990003, "QT-C", "M", 10, 99, 9999},
};

// The weight of each history date: 29 February, 1, 15 and 16 March 2024.
struct HistoryDate
{
    const char *stamp;
    double weight;
};
inline const HistoryDate historyDates[] = {{"2024-02-29 00:00:00", 1},
                                           {"2024-03-01 00:00:00", 10},
                                           {"2024-03-15 00:00:00", 100},
                                           {"2024-03-16 00:00:00", 1000}};

void insert(SqlConnection &admin);

} // namespace PayrollRows
