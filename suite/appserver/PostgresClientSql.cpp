/*
 * Runs client statements on one libpq connection and hands their rows to a RowSink. run() finds or
 * prepares the statement, sends it behind the standing query, then reads both sets of results in
 * that order and decides at the end whether to throw. While results are read, errors and stop
 * reasons are only recorded in m_error, m_errorState, m_stop and m_rowFailure, because the
 * pipeline has to be drained before the connection can serve another statement. A lost connection
 * is the exception: it throws at once and sets m_lost, after which the object is fit only for
 * destruction.
 */
#include "PostgresClientSql.h"

#include "ClientReaderRole.h"
#include "Schema.h"
#include "SqlValues.h"
#include "platform/rtl/Exceptions.h"

#include <QRegularExpression>
#include <QStringList>

#include <libpq-fe.h>
#include <poll.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Counts the entries of m_statements; the standing statement is prepared besides them.
constexpr int statementLimit = 256;
// How often a wait for the database looks at the client's socket.
constexpr int watchIntervalMs = 100;
// PostgreSQL's own statement_timeout stops a statement first; this is for a server that hangs.
constexpr int deadlineGraceMs = 5000;
// Cannot clash with the names statementFor gives, which are "s" and a number.
constexpr const char *standingStatement = "standing";

// Type identifiers of the catalogue's built-in types.
enum : Oid {
    boolType = 16,
    byteaType = 17,
    int8Type = 20,
    int2Type = 21,
    int4Type = 23,
    oidType = 26,
    float4Type = 700,
    float8Type = 701,
    bpcharType = 1042,
    varcharType = 1043,
    dateType = 1082,
    timestampType = 1114,
    timestampTzType = 1184,
    numericType = 1700,
};

// A PostgreSQL result names unquoted columns in lower case; the text's own spelling is kept.
QString spellingInText(const QString &name, const QString &text)
{
    // Lookarounds take the place of \b because $ may be part of a name. For cod_empl, the text
    // "SELECT COD_EMPL" gives COD_EMPL, while COD_EMPLE does not match. The first match sets the
    // spelling.
    const QRegularExpression word(QStringLiteral("(?<![\\w$])%1(?![\\w$])").arg(QRegularExpression::escape(name)),
                                  QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = word.match(text);
    return match.hasMatch() ? match.captured() : name;
}

// The name stays empty for describe() to fill in. VARCHAR(20) comes with modifier 24 and gives
// size 20; a column without a declared length has modifier -1 and gives 0. Types not listed, such
// as text, are read as strings.
ColumnDef columnOfType(Oid type, int modifier)
{
    // Text types carry their length plus four in the modifier.
    const int size = modifier > 4 ? modifier - 4 : 0;
    switch (type) {
    case int2Type:
        return {{}, ftSmallint};
    case int4Type:
        return {{}, ftInteger};
    case int8Type:
    case oidType:
        return {{}, ftLargeint};
    case float4Type:
    case float8Type:
    case numericType:
        return {{}, ftFloat};
    case boolType:
        return {{}, ftBoolean};
    case byteaType:
        return {{}, ftBlob};
    case dateType:
    case timestampType:
    case timestampTzType:
        return {{}, ftDateTime};
    case bpcharType:
        return {{}, ftFixedChar, size};
    case varcharType:
        return {{}, ftString, size};
    default:
        return {{}, ftString};
    }
}

// A value in PostgreSQL's text form for its column, to the sink; read during the call only.
void giveValue(const char *text, int length, const ColumnDef &column, RowSink &rows)
{
    // libpq ends each value with a zero byte, so the strto functions can do without the length.
    // The formats read here depend on settingsOption: ISO dates, hex bytes and full float digits.
    switch (column.dataType) {
    case ftSmallint:
        rows.value(static_cast<int16_t>(std::strtol(text, nullptr, 10)));
        return;
    case ftInteger:
        rows.value(static_cast<int32_t>(std::strtol(text, nullptr, 10)));
        return;
    case ftLargeint:
        rows.value(static_cast<int64_t>(std::strtoll(text, nullptr, 10)));
        return;
    case ftFloat:
        rows.value(std::strtod(text, nullptr));
        return;
    case ftBoolean:
        rows.value(text[0] == 't');
        return;
    case ftBlob:
        // bytea_output is hex: "\x" and two digits a byte.
        rows.hexBytes(QByteArrayView(text + 2, qMax(0, length - 2)));
        return;
    case ftDateTime:
        rows.value(Variant::fromDate(dateTimeFromSql(QString::fromLatin1(text, length))));
        return;
    default:
        rows.text(QByteArrayView(text, length));
    }
}

// Writes a parameter in the text form PostgreSQL reads; send() deals with nulls before it gets
// here. Booleans and strings take the default branch.
QByteArray textOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QByteArray::number(value.toLongLong());
    case QMetaType::Double: {
        const double number = value.toDouble();
        if (std::isnan(number))
            return "NaN";
        if (std::isinf(number))
            return number > 0 ? "Infinity" : "-Infinity";
        // 17 significant digits bring any finite double back unchanged: 0.1 is sent as
        // 0.10000000000000001.
        return QByteArray::number(number, 'g', 17);
    }
    case QMetaType::QByteArray:
        return "\\x" + value.toByteArray().toHex();
    default:
        return value.toString().toUtf8();
    }
}

// One "-c name=value" of the options parameter, whose blanks separate arguments unless escaped.
QString settingArgument(const QString &setting)
{
    QString escaped = setting;
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u' ', QStringLiteral("\\ "));
    return QStringLiteral("-c ") + escaped;
}

QByteArray settingsOption(const ClientSqlLimits &limits)
{
    QStringList companies;
    for (int company : limits.companies)
        companies << QString::number(company);
    const QString timeout = QString::number(limits.statementTimeoutMs);
    // giveValue() relies on DateStyle, bytea_output and extra_float_digits, so a change to one of
    // these needs a matching change there. The time-outs carry no unit, which PostgreSQL takes as
    // milliseconds. Companies 1, 2 and 5 are passed as "1,2,5".
    const QStringList settings = {
        "standard_conforming_strings=on", "search_path=public", "DateStyle=ISO", "IntervalStyle=postgres",
        "bytea_output=hex", "TimeZone=UTC", "extra_float_digits=3", "default_transaction_read_only=on",
        "row_security=on", "statement_timeout=" + timeout, "lock_timeout=" + timeout,
        "idle_in_transaction_session_timeout=" + timeout,
        QLatin1String(companiesSetting) + u'=' + companies.join(u','),
        QLatin1String(tokenHashSetting) + u'=' + limits.tokenHash,
        QLatin1String(userCodeSetting) + u'=' + limits.userCode,
    };
    QStringList arguments;
    for (const QString &setting : settings)
        arguments << settingArgument(setting);
    return arguments.join(u' ').toUtf8();
}

} // namespace

PostgresClientSql::PostgresClientSql(const DatabaseLocation &location, const ClientSqlLimits &limits)
    : m_limits(limits)
{
    // These arrays own the bytes that the values below point to, so they must live until
    // PQconnectdbParams returns.
    const QByteArray host = location.host.toUtf8(), port = QByteArray::number(location.port),
                     database = location.databaseName.toUtf8(), user = location.clientReaderName().toUtf8(),
                     password = DatabaseLocation::clientReaderPassword().toUtf8(), options = settingsOption(limits);
    // Keys and values are matched by position and both end with a null pointer; an entry added to
    // one list needs its partner at the same place in the other.
    std::vector<const char *> keys = {"host", "port", "dbname", "user", "connect_timeout", "client_encoding",
                                      "application_name", "options"};
    std::vector<const char *> values = {host.constData(), port.constData(), database.constData(), user.constData(),
                                        "10", "UTF8", "zorvan-appserver", options.constData()};
    if (!password.isEmpty()) {
        keys.push_back("password");
        values.push_back(password.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // The last argument, 0, makes libpq take dbname literally instead of expanding it as a
    // connection string.
    m_conn = PQconnectdbParams(keys.data(), values.data(), 0);
    if (PQstatus(m_conn) != CONNECTION_OK) {
        // A failed attempt still returns a connection object, which holds the message; the text is
        // copied before PQfinish frees it.
        const QString reason = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
        PQfinish(m_conn);
        throw EDatabaseError(reason);
    }
    // The destructor does not run when a constructor throws, so the connection is closed here by
    // hand.
    try {
        prepareStanding();
    } catch (...) {
        PQfinish(m_conn);
        throw;
    }
}

// Needed after connecting and again after DEALLOCATE ALL, since send() refers to this statement by
// name on every run.
void PostgresClientSql::prepareStanding()
{
    const QByteArray sql = QByteArray("SELECT blocked FROM public.") + ownSessionView;
    PGresult *prepared = PQprepare(m_conn, standingStatement, sql.constData(), 0, nullptr);
    const bool done = PQresultStatus(prepared) == PGRES_COMMAND_OK;
    const QString message = QString::fromUtf8(PQresultErrorMessage(prepared)).trimmed();
    PQclear(prepared);
    if (!done)
        throw EDatabaseError(message);
}

PostgresClientSql::~PostgresClientSql()
{
    PQfinish(m_conn);
}

// Leaves the connection open for the destructor to close; isLost() tells the owner to stop using
// the object.
void PostgresClientSql::raiseLost()
{
    m_lost = true;
    throw EDatabaseError(connectionLostMessage(QString::fromUtf8(PQerrorMessage(m_conn)).trimmed()));
}

void PostgresClientSql::raise(const QString &message, const QByteArray &state)
{
    // A broken connection outranks the other reasons. SQLSTATE class 08 is a connection failure,
    // and 57P01 to 57P03 mean that the server is shutting down or not accepting connections.
    if (PQstatus(m_conn) != CONNECTION_OK || state.startsWith("08") || state.startsWith("57P"))
        raiseLost();
    // Comes before the test of the state, because a statement cancelled from here also ends with
    // 57014 and would otherwise be reported as a time-out whatever the cause.
    switch (m_stop) {
    case Stop::ClientGone:
        throw EDatabaseError(clientGoneMessage());
    case Stop::RowFailed:
        std::rethrow_exception(m_rowFailure);
    case Stop::Timeout:
        throw EDatabaseError(statementTimeoutMessage(m_limits.statementTimeoutMs));
    case Stop::None:
        break;
    }
    if (state == "57014") // cancelled by the server's own statement_timeout
        throw EDatabaseError(statementTimeoutMessage(m_limits.statementTimeoutMs));
    throw EDatabaseError(message);
}

// The key is the caller's text, while the SQL prepared is the parsed form. The reference points
// into m_statements and holds until that hash next changes. A text that fails to parse or prepare
// is not kept, so it is tried again next time.
PostgresClientSql::Statement &PostgresClientSql::statementFor(const QString &text)
{
    auto it = m_statements.find(text);
    if (it != m_statements.end())
        return it.value();
    if (m_statements.size() >= statementLimit) {
        // Drops the standing statement as well, hence the call to prepareStanding(). The counter
        // runs on, so names are not used twice on a connection.
        PQclear(PQexec(m_conn, "DEALLOCATE ALL"));
        m_statements.clear();
        prepareStanding();
    }
    Statement statement;
    statement.parsed = parseClientStatement(text, Engine::PostgreSQL);
    statement.name = "s" + QByteArray::number(++m_statementCount);
    const QByteArray sql = statement.parsed.sql.toUtf8();
    // No parameter types are given; the server infers them from where the parameters stand in the
    // SQL.
    PGresult *prepared = PQprepare(m_conn, statement.name.constData(), sql.constData(), 0, nullptr);
    if (PQresultStatus(prepared) != PGRES_COMMAND_OK) {
        const QString message = QString::fromUtf8(PQresultErrorMessage(prepared)).trimmed();
        const QByteArray state = PQresultErrorField(prepared, PG_DIAG_SQLSTATE);
        PQclear(prepared);
        raise(message, state);
    }
    PQclear(prepared);
    return m_statements.insert(text, std::move(statement)).value();
}

void PostgresClientSql::send(const Statement &statement, const QVariantList &values)
{
    std::vector<QByteArray> texts(size_t(values.size()));
    // Entries start as null pointers, which libpq sends as SQL NULL, so a null value is simply
    // skipped. texts owns the bytes until they have been handed to libpq.
    std::vector<const char *> pointers(size_t(values.size()));
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (values[i].isNull())
            continue;
        texts[size_t(i)] = textOf(values[i]);
        pointers[size_t(i)] = texts[size_t(i)].constData();
    }
    // The standing goes first so that its result is known before the rows arrive. Up to the sync
    // both queries share one implicit transaction, and if the first fails the server skips the
    // second.
    if (!PQenterPipelineMode(m_conn) || !PQsendQueryPrepared(m_conn, standingStatement, 0, nullptr, nullptr, nullptr, 0)
        || !PQsendQueryPrepared(m_conn, statement.name.constData(), int(values.size()), pointers.data(), nullptr,
                                nullptr, 0)
        || !PQpipelineSync(m_conn))
        raiseLost();
}

PGresult *PostgresClientSql::next()
{
    // Poll wakes for data or after 100 ms, and each turn then checks the client and the deadline.
    // After a cancel the loop keeps waiting, since the server still has to answer; m_stop ensures
    // that only one request is sent. A null return ends the results of one query and is not an
    // error.
    while (PQisBusy(m_conn)) {
        pollfd entry{PQsocket(m_conn), POLLIN, 0};
        const int ready = ::poll(&entry, 1, watchIntervalMs);
        if (ready > 0 && !PQconsumeInput(m_conn))
            raiseLost();
        if (m_stop == Stop::None && m_limits.clientGone && m_limits.clientGone())
            cancel(Stop::ClientGone);
        if (m_stop == Stop::None && m_deadline.hasExpired())
            cancel(Stop::Timeout);
    }
    return PQgetResult(m_conn);
}

// Only asks the server to stop. The statement may still complete, so the results have to be read
// on, and run() throws because m_stop is set even when no error comes back.
void PostgresClientSql::cancel(Stop why)
{
    m_stop = why;
    char reason[256];
    if (PGcancel *request = PQgetCancel(m_conn)) {
        PQcancel(request, reason, sizeof reason);
        PQfreeCancel(request);
    }
}

void PostgresClientSql::describe(Statement &statement, const PGresult *result, const QString &text)
{
    statement.columns.clear();
    for (int i = 0; i < PQnfields(result); ++i) {
        const QString name = spellingInText(QString::fromUtf8(PQfname(result, i)), text);
        ColumnDef column;
        // The schema's definition wins over the type in the result, so COD_EMPR is a small integer
        // with its catalogue entry. A name the schema lacks, such as an alias for COUNT(*), takes
        // the type PostgreSQL reports, here a 64-bit integer.
        if (const ColumnDef *known = Schema::columnDef(name))
            column = *known;
        else
            column = columnOfType(PQftype(result, i), PQfmod(result, i));
        column.name = name;
        statement.columns.append(column);
    }
    // The columns stay with the prepared statement, so later runs skip the name search and type
    // lookup.
    statement.described = true;
}

void PostgresClientSql::run(const QString &text, const TParams &params, RowSink &rows)
{
    // Preparing and binding come before send(), so a bad text or parameter throws while the
    // connection is still outside pipeline mode.
    Statement &statement = statementFor(text);
    const QVariantList values = boundValues(statement.parsed, params);
    m_stop = Stop::None;
    m_rowFailure = nullptr;
    m_error.clear();
    m_errorState.clear();
    // Covers the whole run, reading included: a limit of 30000 ms gives 35000 ms here.
    m_deadline = QDeadlineTimer(m_limits.statementTimeoutMs + deadlineGraceMs);
    send(statement, values);
    // Reads up to the null that closes the first query. Single-row mode applies to one query and
    // must be set exactly there, before the first result of the second is fetched.
    const std::optional<SessionStanding> standing = readStanding();
    // Rows come one at a time from here on.
    PQsetSingleRowMode(m_conn);
    readRows(statement, text, rows);
    // The sync marker follows the null of the last query. Until it has been taken,
    // PQexitPipelineMode fails and the connection cannot be reused.
    PGresult *sync = next();
    const bool synced = PQresultStatus(sync) == PGRES_PIPELINE_SYNC;
    PQclear(sync);
    if (!synced || !PQexitPipelineMode(m_conn) || PQstatus(m_conn) != CONNECTION_OK)
        raiseLost();
    // Without a standing the error kept is that of the standing query, as the first to arrive.
    if (!standing)
        raise(m_error, m_errorState);
    // An ended session outranks an error of the statement itself. Rows may already have reached
    // the sink by now, so a caller must not use them when run() throws.
    if (*standing != SessionStanding::Active)
        throw ESessionEnded(sessionEndedMessage(*standing, m_limits.userCode));
    // m_stop is tested too: when a row fails on the last result, the statement may have finished
    // without a server error.
    if (!m_error.isEmpty() || m_stop != Stop::None)
        raise(m_error, m_errorState);
}

void PostgresClientSql::takeResult(PGresult *result)
{
    const ExecStatusType status = PQresultStatus(result);
    // A query skipped after an earlier failure has the status PGRES_PIPELINE_ABORTED, which is not
    // recorded, so the original cause remains.
    if ((status == PGRES_FATAL_ERROR || status == PGRES_NONFATAL_ERROR) && m_error.isEmpty()) {
        m_error = QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
        m_errorState = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        if (m_error.isEmpty())
            m_error = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
    }
    PQclear(result);
}

std::optional<SessionStanding> PostgresClientSql::readStanding()
{
    std::optional<SessionStanding> standing;
    for (PGresult *result = next(); result; result = next()) {
        // The view has no row once the session's token is gone.
        if (PQresultStatus(result) == PGRES_TUPLES_OK) {
            // No row gives Revoked, a row with 1 gives Blocked and a row with 0 gives Active.
            standing = PQntuples(result) == 0           ? SessionStanding::Revoked
                       : std::atoi(PQgetvalue(result, 0, 0)) != 0 ? SessionStanding::Blocked
                                                                  : SessionStanding::Active;
        }
        takeResult(result);
        if (PQstatus(m_conn) != CONNECTION_OK)
            raiseLost();
    }
    return standing;
}

void PostgresClientSql::readRows(Statement &statement, const QString &text, RowSink &rows)
{
    bool started = false;
    ReplyBudget budget(m_limits.replyLimitBytes);
    for (PGresult *result = next(); result; result = next()) {
        const ExecStatusType status = PQresultStatus(result);
        // Once an error or stop is recorded, further results are only freed. In single-row mode a
        // result carries one row and a last one without rows closes the set, so an empty answer
        // still reaches rows.start() with its columns.
        if ((status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK) && m_error.isEmpty() && m_stop == Stop::None) {
            if (!statement.described)
                describe(statement, result, text);
            if (!started)
                rows.start(statement.columns);
            started = true;
            const int count = int(statement.columns.size());
            const int tuples = PQntuples(result);
            for (int r = 0; r < tuples; ++r) {
                // The rest of the statement's results are read and dropped after a failure, so
                // that the connection is ready for the next one.
                try {
                    // The whole row is charged before its values are passed on. Each value costs
                    // its length plus 5, and a null just 5: lengths 3 and 10 make 18 + 5 = 23 with
                    // one null beside them.
                    qint64 bytes = 0;
                    for (int i = 0; i < count; ++i)
                        bytes += PQgetlength(result, r, i) + 5;
                    budget.spend(bytes);
                    for (int i = 0; i < count; ++i) {
                        if (PQgetisnull(result, r, i))
                            rows.value(Variant::null());
                        else
                            giveValue(PQgetvalue(result, r, i), PQgetlength(result, r, i), statement.columns[i], rows);
                    }
                    // The result's copy of a large value goes before the row is taken.
                    if (r == tuples - 1)
                        takeResult(std::exchange(result, nullptr));
                    rows.endRow();
                } catch (...) {
                    // The exception is held until the pipeline is drained; raise() rethrows it.
                    m_rowFailure = std::current_exception();
                    cancel(Stop::RowFailed);
                    break;
                }
            }
        }
        // Null when the last row has already handed its result to takeResult(), which avoids
        // freeing it twice.
        if (result)
            takeResult(result);
        if (PQstatus(m_conn) != CONNECTION_OK)
            raiseLost();
    }
}
