#pragma once

#include "AccountStore.h"
#include "ClientStatement.h"
#include "DatabaseLocation.h"
#include "RowSink.h"
#include "platform/data/Param.h"
#include "platform/rtl/Exceptions.h"

#include <QVariantList>
#include <QVector>

#include <functional>
#include <memory>

// What a session's client SQL may do: how long one statement may run, how large its reply may
// grow, whose rows it sees, and for which session it runs.
struct ClientSqlLimits
{
    int statementTimeoutMs = 0;
    qint64 replyLimitBytes = 0;
    QVector<int> companies;           // rows of every other company are hidden
    std::function<bool()> clientGone; // a statement is cancelled once this answers true
    QString userCode;                 // the session's user
    QString tokenHash;                // and the hash of its token
};

// Raised instead of running a statement once the session's token is no longer kept or its user
// is blocked.
ZORVAN_DECLARE_EXCEPTION(ESessionEnded, EDatabaseError)

// A session's own connection for client SQL: each text is checked to be one SELECT, prepared
// once and kept by its text, and run read-only with its parameters bound by name, after a look
// at the session's standing as the statement reads the database (ESessionEnded when it ended).
// Rows go to the sink as the engine yields them; after a failure the sink holds part of them.
// Failures raise EDatabaseError with the database's message, or one of ours for a cancelled
// statement or a reply over the limit.
class ClientSql
{
public:
    virtual ~ClientSql() = default;

    virtual void run(const QString &text, const TParams &params, RowSink &rows) = 0;
    // True once the connection to the database was lost; the session then opens a new one.
    virtual bool isLost() const = 0;
    // Told when the session's client has gone quiet: gives back what a burst of statements shared.
    virtual void release() {}

    // Raises EDatabaseError when the database cannot be opened.
    static std::unique_ptr<ClientSql> open(const DatabaseLocation &location, const ClientSqlLimits &limits);
};

// The values to bind for a checked statement, in its bind order; EDatabaseError for a missing
// parameter or a date that is not a number.
QVariantList boundValues(const ClientStatement &statement, const TParams &params);

// Counts the bytes of a reply as its rows come, and refuses it once it passes the limit.
class ReplyBudget
{
public:
    explicit ReplyBudget(qint64 limit) : m_limit(limit) {}
    void spend(qint64 bytes)
    {
        m_used += bytes;
        if (m_used > m_limit)
            refuse(m_limit);
    }
    [[noreturn]] static void refuse(qint64 limit);

private:
    qint64 m_limit;
    qint64 m_used = 0;
};

// The messages of a statement the server stopped.
QString statementTimeoutMessage(int timeoutMs);
QString clientGoneMessage();
QString connectionLostMessage(const QString &reason);
QString sessionEndedMessage(SessionStanding standing, const QString &userCode);
