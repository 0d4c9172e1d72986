#pragma once

#include "ClientSql.h"

#include <QDeadlineTimer>
#include <QHash>

#include <ctime>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

// Client SQL on SQLite: a read-only connection of its own whose authorizer lets a statement read
// the suite's tables only through per-connection views that hold the rows of the session's
// companies, and call only the functions the suite's SQL uses and the ordinary scalar, aggregate
// and window ones. A progress handler stops a statement that runs too long or whose client left.
// Statements that follow one another share one read transaction, which spares each of them the
// file locks of a transaction of its own, for a few milliseconds at most and only while nobody
// has written to the database: while a reader holds its snapshot, every commit grows the
// write-ahead log or at least changes its time; release() ends it. The session's standing is
// read once in each snapshot, by the server's own statement on the server's tables.
class SqliteClientSql : public ClientSql
{
public:
    SqliteClientSql(const DatabaseLocation &location, const ClientSqlLimits &limits);
    ~SqliteClientSql() override;

    void run(const QString &text, const TParams &params, RowSink &rows) override;
    bool isLost() const override { return false; }
    void release() override;

    // How long statements may share one snapshot of the database.
    static constexpr int snapshotMs = 50;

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
    void execTrusted(const char *sql);
    void beginSnapshot();
    // Ends a snapshot that has expired or that a commit since has made stale.
    void dropStaleSnapshot();
    // Raises ESessionEnded unless the session stands in the current snapshot.
    void requireStanding();
    // The write-ahead log's size and time, or the database file's when it has none.
    std::pair<qint64, timespec> fileState() const;
    Statement &statementFor(const QString &text);
    void bind(Statement &statement, const QVariantList &values);
    void fetch(Statement &statement, RowSink &rows);
    void describeColumns(Statement &statement, bool hasRow);
    [[noreturn]] void raise(int code);
    static int authorize(void *self, int action, const char *first, const char *second, const char *database,
                         const char *view);
    static int progress(void *self);

    ClientSqlLimits m_limits;
    sqlite3 *m_db = nullptr;
    bool m_trusted = true; // while the connection sets itself up
    QHash<QString, Statement> m_statements;
    sqlite3_stmt *m_standing = nullptr;
    bool m_standingKnown = false; // read in the current snapshot
    QDeadlineTimer m_deadline;
    QDeadlineTimer m_snapshotEnds;
    std::pair<qint64, timespec> m_snapshotFiles{};
    QByteArray m_path;
    bool m_inSnapshot = false;
    int m_progressCalls = 0;
    Stop m_stop = Stop::None;
};
