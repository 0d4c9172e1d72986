#pragma once

#include "DatabaseLocation.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>

#include <functional>
#include <memory>

// One Qt SQL connection, usable only on the thread that opened it, with its prepared
// statements kept by their text.
class SqlConnection
{
public:
    enum class Access {
        ReadWrite,      // the server's own statements; the database must exist
        Create,         // as ReadWrite, and a missing SQLite file is created
    };

    // Raises EDatabaseError with the database's message when it cannot open.
    SqlConnection(const DatabaseLocation &location, Access access);
    ~SqlConnection();
    SqlConnection(const SqlConnection &) = delete;
    SqlConnection &operator=(const SqlConnection &) = delete;

    Engine engine() const { return m_location.engine; }
    // True once the database server has closed the connection.
    bool isLost() const;
    const DatabaseLocation &location() const { return m_location; }

    // The statement prepared for this text, prepared on first use.
    QSqlQuery &prepared(const QString &sql);
    // Prepares (once per text), binds the values in order and runs the statement.
    QSqlQuery &run(const QString &sql, const QVariantList &values = {});
    // Runs a statement without preparing it (schema, transaction control).
    void execute(const QString &sql);
    // Loads rows into a PostgreSQL table with COPY: the values of each row in column order, row
    // after row. Texts, numbers, booleans, bytes and nulls only.
    void copyRows(const QString &table, const QStringList &columns, const QVariantList &values);
    // Runs the work in one transaction: committed when it returns, rolled back when it throws.
    // Nested calls join the outer transaction.
    void transaction(const std::function<void()> &work);

private:
    void open(Access access);

    DatabaseLocation m_location;
    QString m_connectionName;
    QSqlDatabase m_database;
    QHash<QString, std::shared_ptr<QSqlQuery>> m_statements;
    int m_transactionDepth = 0;
};

// Raises EDatabaseError when a SQLite file cannot be opened there with that access: it is missing
// (unless created), a folder, or its folder is missing.
void requireSqlitePlace(const QString &path, SqlConnection::Access access);
// Creates the file, readable and writable by its owner only, unless it exists.
void createOwnerOnlyFile(const QString &path);

// The database's own message for a failed statement, as EDatabaseError.
[[noreturn]] void raiseDatabaseError(const QSqlError &error);
