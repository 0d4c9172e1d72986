#pragma once

#include "ClientSql.h"

#include <QHash>

#include <ctime>

struct sqlite3;
struct sqlite3_stmt;

// Client SQL on SQLite: a read-only connection of its own whose authorizer lets a statement read
// the suite's tables only through per-connection views that hold the rows of the session's
// companies, and call only the functions the suite's SQL uses and the ordinary scalar, aggregate
// and window ones. A progress handler stops a statement that runs too long or whose client left.
class SqliteClientSql : public ClientSql
{
public:
    SqliteClientSql(const DatabaseLocation &location, const ClientSqlLimits &limits);
    ~SqliteClientSql() override;

    DataPacket run(const QString &text, const TParams &params) override;
    bool isLost() const override { return false; }

private:
    struct Statement
    {
        ClientStatement parsed;
        sqlite3_stmt *handle = nullptr;
        QVector<ColumnDef> columns;
        bool columnsKnown = false; // false while a column's kind came from a run without rows
    };
    enum class Stop { None, Timeout, ClientGone };

    void createCompanyViews();
    Statement &statementFor(const QString &text);
    void bind(Statement &statement, const QVariantList &values);
    DataPacket fetch(Statement &statement);
    void describeColumns(Statement &statement, bool hasRow);
    [[noreturn]] void raise(int code);
    static int authorize(void *self, int action, const char *first, const char *second, const char *database,
                         const char *view);
    static int progress(void *self);

    ClientSqlLimits m_limits;
    sqlite3 *m_db = nullptr;
    bool m_trusted = true; // while the connection sets itself up
    QHash<QString, Statement> m_statements;
    timespec m_deadline{};
    int m_progressCalls = 0;
    Stop m_stop = Stop::None;
};
