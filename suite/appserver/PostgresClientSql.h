#pragma once

#include "ClientSql.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHash>

#include <exception>
#include <optional>


struct pg_conn;
struct pg_result;

// Client SQL on PostgreSQL, straight through libpq as the reader role: each text becomes one
// prepared statement of the extended protocol (which refuses a text of several statements), and
// each run is one round trip: a pipeline of the session's standing (the one view of the server's
// tables the reader may read) and the statement, in the transaction the protocol gives them,
// which the connection's default_transaction_read_only makes read-only. That setting, the
// others a statement depends on, the statement time-out, the session's companies (which the
// tables' row policies read) and the session itself (which the view reads) are fixed at
// connection; the reader may not change them (set_config and every function that runs SQL text
// are refused it). Rows come one at a time, so that an oversized reply is stopped as it grows.
class PostgresClientSql : public ClientSql
{
public:
    PostgresClientSql(const DatabaseLocation &location, const ClientSqlLimits &limits);
    ~PostgresClientSql() override;

    void run(const QString &text, const TParams &params, RowSink &rows) override;
    bool isLost() const override { return m_lost; }

private:
    struct Statement
    {
        ClientStatement parsed;
        QByteArray name;
        QVector<ColumnDef> columns;
        bool described = false;
    };
    // Why the server stopped a statement; RowFailed: a row could not be taken (over the reply's
    // limit, a value that does not convert), m_rowFailure says why.
    enum class Stop { None, Timeout, ClientGone, RowFailed };

    Statement &statementFor(const QString &text);
    void send(const Statement &statement, const QVariantList &values);
    void prepareStanding();
    // The results of the pipeline, in their order: the standing (none when it failed), then the
    // statement's rows; the first error is kept.
    std::optional<SessionStanding> readStanding();
    void readRows(Statement &statement, const QString &text, RowSink &rows);
    // Keeps the result's error when it is the first, and frees the result.
    void takeResult(pg_result *result);
    // The next result of the pipeline, waiting for it while watching the client and the time.
    pg_result *next();
    void describe(Statement &statement, const pg_result *result, const QString &text);
    void cancel(Stop why);
    [[noreturn]] void raiseLost();
    [[noreturn]] void raise(const QString &message, const QByteArray &state);

    ClientSqlLimits m_limits;
    pg_conn *m_conn = nullptr;
    QHash<QString, Statement> m_statements;
    int m_statementCount = 0;
    QDeadlineTimer m_deadline;
    Stop m_stop = Stop::None;
    QString m_error;
    QByteArray m_errorState;
    std::exception_ptr m_rowFailure;
    bool m_lost = false;
};
