#pragma once

#include "platform/data/DataPacket.h"

#include <QString>
#include <QStringList>
#include <QVector>

enum class Engine { SQLite, PostgreSQL };

// Kinds of column the schema uses; each engine spells them its own way.
enum class ColumnKind { FixedText, Text, LongText, Smallint, Integer, Float, DateTime, Blob };

struct ColumnSpec
{
    QString name;
    ColumnKind kind;
    int size = 0; // characters of a text column
    bool required = false;
};

struct IndexSpec
{
    QString name;
    QStringList keys;
    QStringList covered; // carried in the index so that sums read no table row
};

struct TableSpec
{
    QString name;
    QVector<ColumnSpec> columns;
    QStringList primaryKey;
    QVector<IndexSpec> indexes;
};

// The tables of the database: the suite's tables the module reads and the server's own tables
// (prefixed "srv_"), the same on both engines.
class Schema
{
public:
    static const QVector<TableSpec> &tables();
    // CREATE TABLE statements for the engine; the indexes come apart, so that data can be
    // loaded before them.
    static QStringList createTableStatements(Engine engine);
    static QStringList createIndexStatements(Engine engine);
    // The field a result column of this name gets (letter case ignored); nullptr for a name
    // that no table has. A name has one kind in every table that holds it.
    static const ColumnDef *columnDef(const QString &columnName);
    // True for the tables client SQL must never read.
    static bool isServerTable(const QString &tableName);
};
