#pragma once

#include "SqlConnection.h"

#include <QString>
#include <QVector>

#include <cstdint>

struct DemoOptions
{
    int contracts = 2000;
    uint64_t seed = 1;
};

struct DemoSession
{
    QString userCode;
    QString typeLetter;
    QString token;
};

// Makes the tables in an empty database and writes the server's default settings; the indexes
// come after the data, which loads faster without them.
void createTables(SqlConnection &connection);
void createIndexes(SqlConnection &connection);

// Fills the tables made by createTables with a demo data set that depends only on the
// options: companies with logos, cost centres, a seven-level organisational tree and its RMT
// tree, employees and contracts, payroll concepts and prototypes, three months of history
// (January to March 2024) and one user of each type with a fresh session.
QVector<DemoSession> generateDemoData(SqlConnection &connection, const DemoOptions &options);
