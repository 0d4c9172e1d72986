/*
 * Runs client SQL on a read-only SQLite connection and passes the rows to a sink, showing only the
 * rows of the session's companies. The constructor builds temporary views over the suite's tables,
 * prepares the session check and then clears m_trusted, after which the authorizer judges what
 * each client statement touches. A run finds or compiles its statement, renews the read snapshot
 * if it is stale, checks the session, binds and fetches. The progress handler stops long
 * statements and leaves the reason in m_stop, from which raise picks the message. A failure in
 * those later steps ends the snapshot, so the next run starts a new one.
 */
#include "SqliteClientSql.h"

#include "Schema.h"
#include "SqlValues.h"
#include "platform/rtl/Exceptions.h"

#include <QSet>
#include <QStringList>

#include <sqlite3.h>
#include <sys/stat.h>

namespace {

constexpr int statementLimit = 256;
// Virtual-machine steps between two calls of the progress handler: a sum never gets there.
constexpr int progressSteps = 1000;
// Calls of the progress handler between two looks at the client's socket.
constexpr int clientChecks = 16;

// The functions client SQL may call: the ordinary scalar, aggregate, date and window functions.
const QSet<QString> &allowedFunctions()
{
    // Names are in lower case because authorize lowers the name before looking it up. A function
    // missing here makes the statement fail when it is prepared.
    static const QSet<QString> names = [] {
        QSet<QString> set;
        for (const char *name :
             {"abs", "avg", "ceil", "ceiling", "char", "coalesce", "concat", "concat_ws", "count", "cume_dist",
              "current_date", "current_time", "current_timestamp", "date", "datetime", "dense_rank", "first_value",
              "floor", "format", "glob", "group_concat", "hex", "ifnull", "iif", "instr", "julianday", "lag",
              "last_value", "lead", "length", "like", "likelihood", "likely", "lower", "ltrim", "max", "min", "mod",
              "nth_value", "ntile", "nullif", "octet_length", "percent_rank", "pow", "power", "printf", "quote",
              "rank", "replace", "round", "row_number", "rtrim", "sign", "sqrt", "strftime", "string_agg", "substr",
              "substring", "sum", "time", "total", "trim", "trunc", "typeof", "unhex", "unicode", "unixepoch",
              "unlikely", "upper", "random", "randomblob", "zeroblob"})
            set.insert(QString::fromLatin1(name));
        return set;
    }();
    return names;
}

// The suite's tables by name in upper case: the only ones client SQL reads, through their views.
const QSet<QString> &suiteTables()
{
    // Tables that isServerTable picks out get neither an entry here nor a view in
    // createCompanyViews; the two conditions must stay alike.
    static const QSet<QString> names = [] {
        QSet<QString> set;
        for (const TableSpec &table : Schema::tables()) {
            if (!Schema::isServerTable(table.name))
                set.insert(table.name.toUpper());
        }
        return set;
    }();
    return names;
}

bool isSuiteTable(const char *name)
{
    return name && suiteTables().contains(QString::fromUtf8(name).toUpper());
}

QString text(sqlite3_stmt *statement, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                             sqlite3_column_bytes(statement, column));
}

// The kind of a column that no table of the schema names, from its declared type, else from the
// first row's value; ftUnknown when neither tells.
ColumnDef columnOfDeclaredType(const char *declared, int valueType)
{
    ColumnDef column;
    const QString type = QString::fromUtf8(declared).toUpper();
    // For VARCHAR(40) the parenthesis is at 7, and the two characters from 8 on give 40. Without
    // parentheses the size is 0.
    const qsizetype open = type.indexOf(u'(');
    const int size = open < 0 ? 0 : type.mid(open + 1, type.indexOf(u')') - open - 1).toInt();
    if (!type.isEmpty()) {
        // The exact test must come first, since SMALLINT also contains INT.
        if (type == QLatin1String("SMALLINT"))
            column.dataType = ftSmallint;
        else if (type.contains(QLatin1String("INT")))
            column.dataType = ftInteger;
        else if (type.contains(QLatin1String("DOUBLE")) || type.contains(QLatin1String("FLOAT"))
                 || type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("NUMERIC")))
            column.dataType = ftFloat;
        else if (type.contains(QLatin1String("TIMESTAMP")) || type.startsWith(QLatin1String("DATE")))
            column.dataType = ftDateTime;
        else if (type.contains(QLatin1String("BLOB")))
            column.dataType = ftBlob;
        else if (type.startsWith(QLatin1String("CHAR")))
            column = {{}, ftFixedChar, size};
        else
            column = {{}, ftString, size};
        return column;
    }
    // Reached for expressions, which have no declared type: COUNT(*) gives an integer and so
    // ftLargeint. A null first value, or no row at all, ends in ftUnknown.
    switch (valueType) {
    case SQLITE_INTEGER:
        column.dataType = ftLargeint;
        break;
    case SQLITE_FLOAT:
        column.dataType = ftFloat;
        break;
    case SQLITE_BLOB:
        column.dataType = ftBlob;
        break;
    case SQLITE_TEXT:
        column.dataType = ftString;
        break;
    default:
        column.dataType = ftUnknown;
    }
    return column;
}

// What a result value adds to the reply.
qint64 replyBytes(sqlite3_stmt *statement, int i, const ColumnDef &column)
{
    // The cases below go by the column's kind and would charge a null as a full value.
    if (sqlite3_column_type(statement, i) == SQLITE_NULL)
        return 1;
    switch (column.dataType) {
    case ftSmallint:
        return 3;
    case ftInteger:
        return 5;
    case ftLargeint:
    case ftFloat:
    case ftDateTime:
        return 9;
    case ftBoolean:
        return 1;
    default:
        // Texts, blobs and the remaining kinds cost their own length plus 5.
        return sqlite3_column_bytes(statement, i) + 5;
    }
}

// A result value for its column, to the sink. Texts and blobs are the engine's own, valid until
// the next step.
void giveValue(sqlite3_stmt *statement, int i, const ColumnDef &column, RowSink &rows)
{
    // Must come first: SQLite's numeric reads turn a null into 0, which the client could not tell
    // from a real zero.
    if (sqlite3_column_type(statement, i) == SQLITE_NULL) {
        rows.value(Variant::null());
        return;
    }
    switch (column.dataType) {
    case ftSmallint:
        rows.value(static_cast<int16_t>(sqlite3_column_int(statement, i)));
        return;
    case ftInteger:
        rows.value(static_cast<int32_t>(sqlite3_column_int(statement, i)));
        return;
    case ftLargeint:
        rows.value(static_cast<int64_t>(sqlite3_column_int64(statement, i)));
        return;
    case ftFloat:
        rows.value(sqlite3_column_double(statement, i));
        return;
    case ftBoolean:
        rows.value(sqlite3_column_int(statement, i) != 0);
        return;
    case ftBlob: {
        const void *data = sqlite3_column_blob(statement, i);
        rows.bytes(QByteArrayView(static_cast<const char *>(data), sqlite3_column_bytes(statement, i)));
        return;
    }
    case ftDateTime:
        // Raises EConvertError when the stored text is not a date, which ends the whole statement.
        rows.value(Variant::fromDate(dateTimeFromSql(text(statement, i))));
        return;
    default: {
        // Fetched before its length, because the fetch may convert the value to UTF-8 and the
        // length then counts the converted bytes.
        const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(statement, i));
        rows.text(QByteArrayView(data, sqlite3_column_bytes(statement, i)));
    }
    }
}

} // namespace

SqliteClientSql::SqliteClientSql(const DatabaseLocation &location, const ClientSqlLimits &limits)
    : m_limits(limits), m_path(location.path.toUtf8())
{
    // NOMUTEX leaves out SQLite's own locking, so this object must not be used by two threads at
    // once.
    const int opened = sqlite3_open_v2(m_path.constData(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails, and it must still be closed; it
        // is null only when memory ran out. The message is copied first because closing frees it.
        const QString reason = QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(opened));
        sqlite3_close(m_db);
        throw EDatabaseError(QStringLiteral("No se pudo abrir la base de datos %1: %2").arg(location.path, reason));
    }
    // Result codes now carry detail above the low byte, which raise masks off before comparing.
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, 10000);
    // Functions that hand out addresses or load code stay off whatever the library's defaults.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_limit(m_db, SQLITE_LIMIT_ATTACHED, 0);
    // No text or blob a statement makes may grow past what a reply may carry.
    sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, int(qMin<qint64>(m_limits.replyLimitBytes, 1000000000)));
    // The authorizer is consulted while a statement is compiled, the progress handler while it
    // runs. Both get this object as their context pointer, so it must stay at the same address
    // while the connection is open.
    sqlite3_set_authorizer(m_db, &SqliteClientSql::authorize, this);
    sqlite3_progress_handler(m_db, progressSteps, &SqliteClientSql::progress, this);
    try {
        createCompanyViews();
        // Gives one row with the blocked flag while the session exists and belongs to this user,
        // otherwise none. It reads server tables, so it has to be prepared before m_trusted is
        // cleared below.
        const char *standing = "SELECT u.blocked FROM main.srv_session s, main.srv_user u "
                               "WHERE s.token_hash = ?1 AND s.user_code = ?2 AND u.user_code = s.user_code";
        if (sqlite3_prepare_v3(m_db, standing, -1, SQLITE_PREPARE_PERSISTENT, &m_standing, nullptr) != SQLITE_OK)
            raise(sqlite3_extended_errcode(m_db));
        const QByteArray token = m_limits.tokenHash.toUtf8(), user = m_limits.userCode.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, as both arrays end with this block. Bound
        // only once: sqlite3_reset keeps bindings, so requireStanding can step the statement again
        // and again.
        sqlite3_bind_text(m_standing, 1, token.constData(), int(token.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(m_standing, 2, user.constData(), int(user.size()), SQLITE_TRANSIENT);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the handles are released here.
        sqlite3_finalize(m_standing);
        sqlite3_close_v2(m_db);
        throw;
    }
    // From here on authorize applies its rules, except where a method sets the flag for its own
    // statement.
    m_trusted = false;
}

SqliteClientSql::~SqliteClientSql()
{
    // Finalized before closing, since sqlite3_close_v2 keeps the connection alive while any
    // statement remains.
    for (Statement &statement : m_statements)
        sqlite3_finalize(statement.handle);
    sqlite3_finalize(m_standing);
    sqlite3_close_v2(m_db);
}

// Each suite table is hidden behind a temporary view of the same name with the session's
// companies' rows; unqualified names find the temporary schema first.
void SqliteClientSql::createCompanyViews()
{
    // A CASE, unlike IN, builds no temporary index at each run of a statement.
    QString filter = QStringLiteral("CASE COD_EMPR");
    // Companies 3 and 7 give CASE COD_EMPR WHEN 3 THEN 1 WHEN 7 THEN 1 ELSE 0 END. A row of
    // another company, or with a null one, gets 0 and is left out.
    for (int company : m_limits.companies)
        filter += QStringLiteral(" WHEN %1 THEN 1").arg(company);
    filter += QStringLiteral(" ELSE 0 END");
    for (const TableSpec &table : Schema::tables()) {
        if (Schema::isServerTable(table.name))
            continue;
        // Temporary views live outside the database file, so a read-only connection can create
        // them, and they vanish when it closes.
        execTrusted(QStringLiteral("CREATE TEMP VIEW \"%1\" AS SELECT * FROM main.\"%1\" WHERE %2")
                        .arg(table.name, filter)
                        .toUtf8()
                        .constData());
    }
}

void SqliteClientSql::execTrusted(const char *sql)
{
    // The earlier value is put back, not simply false, because the constructor also comes through
    // here and still has a server query to prepare.
    const bool trusted = m_trusted;
    m_trusted = true;
    const int done = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    m_trusted = trusted;
    if (done != SQLITE_OK)
        raise(sqlite3_extended_errcode(m_db));
}

// The snapshot is taken by the first statement after BEGIN; rows committed later are seen once
// it is renewed, at most snapshotMs later.
std::pair<qint64, timespec> SqliteClientSql::fileState() const
{
    // In WAL mode a commit writes to the -wal file and may leave the main file untouched, so the
    // main file is looked at only when there is no -wal. Size -1 means that neither could be read.
    struct stat file{};
    if (::stat((m_path + "-wal").constData(), &file) != 0 && ::stat(m_path.constData(), &file) != 0)
        return {-1, {}};
    return {qint64(file.st_size), file.st_mtim};
}

void SqliteClientSql::beginSnapshot()
{
    // Taken before the snapshot, so that a commit in between is seen as a change.
    m_snapshotFiles = fileState();
    execTrusted("BEGIN");
    m_inSnapshot = true;
    // A new snapshot may show a session revoked or a user blocked in the meantime, so the check
    // has to be made again.
    m_standingKnown = false;
    m_snapshotEnds = QDeadlineTimer(snapshotMs);
}

void SqliteClientSql::dropStaleSnapshot()
{
    if (!m_inSnapshot)
        return;
    // While the time has not run out and the file looks the same, following statements share the
    // snapshot and its session check. Any difference in size or time counts as a commit, even if
    // no row a client sees has changed.
    const std::pair<qint64, timespec> files = fileState();
    if (m_snapshotEnds.hasExpired() || files.first != m_snapshotFiles.first
        || files.second.tv_sec != m_snapshotFiles.second.tv_sec || files.second.tv_nsec != m_snapshotFiles.second.tv_nsec)
        release();
}

void SqliteClientSql::requireStanding()
{
    // One check per snapshot is enough: within it the session's row cannot change.
    if (m_standingKnown)
        return;
    // The server's tables are no client's to read: the statement runs trusted, even when the
    // library prepares it again.
    m_trusted = true;
    const int stepped = sqlite3_step(m_standing);
    const bool kept = stepped == SQLITE_ROW;
    // Read before the reset, after which the row's values are no longer available.
    const bool blocked = kept && sqlite3_column_int(m_standing, 0) != 0;
    sqlite3_reset(m_standing);
    m_trusted = false;
    // Judged only after the reset and with m_trusted cleared, so that an exception leaves neither
    // behind.
    if (stepped != SQLITE_ROW && stepped != SQLITE_DONE)
        raise(stepped);
    // No row means the session is gone or belongs to another user, and counts as Revoked; a row
    // with the flag set means Blocked.
    if (!kept || blocked)
        throw ESessionEnded(sessionEndedMessage(blocked ? SessionStanding::Blocked : SessionStanding::Revoked,
                                                m_limits.userCode));
    m_standingKnown = true;
}

void SqliteClientSql::release()
{
    if (!m_inSnapshot)
        return;
    m_inSnapshot = false;
    // SQLite can end a transaction by itself after some errors, and a COMMIT without one would
    // fail.
    if (!sqlite3_get_autocommit(m_db))
        execTrusted("COMMIT");
}

int SqliteClientSql::authorize(void *self, int action, const char *first, const char *second, const char *database,
                               const char *view)
{
    // The static callback gets the object through the pointer given to sqlite3_set_authorizer.
    if (static_cast<SqliteClientSql *>(self)->m_trusted)
        return SQLITE_OK;
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_FUNCTION:
        // For this action SQLite passes the function's name in the second argument; the first is
        // not used.
        return second && allowedFunctions().contains(QString::fromUtf8(second).toLower()) ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_READ:
        // No schema: a common table expression or a subquery of the statement itself.
        if (!database)
            return SQLITE_OK;
        // Names outside the suite's tables are refused in whichever schema they are found,
        // temporary or main.
        if (!isSuiteTable(first))
            return SQLITE_DENY;
        // The view itself, or the table read from inside its view (a statement cannot name the
        // main schema, so nothing else reaches the table under the view's name).
        if (qstricmp(database, "temp") == 0)
            return SQLITE_OK;
        return view && qstricmp(view, first) == 0 ? SQLITE_OK : SQLITE_DENY;
    default:
        return SQLITE_DENY;
    }
}

int SqliteClientSql::progress(void *self)
{
    auto *sql = static_cast<SqliteClientSql *>(self);
    // A nonzero return makes SQLite break off the statement with SQLITE_INTERRUPT. That code does
    // not say why, so the reason is stored for raise.
    if (sql->m_deadline.hasExpired()) {
        sql->m_stop = Stop::Timeout;
        return 1;
    }
    // The client is looked at on every 16th call, about every 16000 steps, because asking costs
    // more than counting. The null test comes first, as the callback is optional.
    if (sql->m_limits.clientGone && ++sql->m_progressCalls % clientChecks == 0 && sql->m_limits.clientGone()) {
        sql->m_stop = Stop::ClientGone;
        return 1;
    }
    return 0;
}

void SqliteClientSql::raise(int code)
{
    // The low byte is the primary code: SQLITE_BUSY_SNAPSHOT, 517, becomes 5, SQLITE_BUSY.
    const int primary = code & 0xff;
    if (primary == SQLITE_INTERRUPT && m_stop == Stop::Timeout)
        throw EDatabaseError(statementTimeoutMessage(m_limits.statementTimeoutMs));
    if (primary == SQLITE_INTERRUPT && m_stop == Stop::ClientGone)
        throw EDatabaseError(clientGoneMessage());
    if (primary == SQLITE_TOOBIG)
        ReplyBudget::refuse(m_limits.replyLimitBytes);
    // The message is that of the connection's latest failed call, so raise must be called before
    // anything else is done on it.
    throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(m_db)));
}

SqliteClientSql::Statement &SqliteClientSql::statementFor(const QString &text)
{
    // The key is the text as the client sent it, so a repeated statement skips both parsing and
    // compiling.
    auto it = m_statements.find(text);
    if (it != m_statements.end())
        return it.value();
    Statement statement;
    statement.parsed = parseClientStatement(text, Engine::SQLite);
    const QByteArray sql = statement.parsed.sql.toUtf8();
    if (sqlite3_prepare_v3(m_db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement.handle, nullptr)
        != SQLITE_OK)
        raise(sqlite3_extended_errcode(m_db));
    // SQLite reports success with no handle when the text holds only blanks or comments.
    if (!statement.handle)
        throw EDatabaseError(QStringLiteral("Sentencia rechazada: no contiene ninguna consulta"));
    // Emptied only once the new statement has compiled, and before it is stored, so a rejected
    // text costs no cached entry and the new one survives. The reference returned holds only until
    // the next call, which may clear or move the entries.
    if (m_statements.size() >= statementLimit) {
        for (Statement &old : m_statements)
            sqlite3_finalize(old.handle);
        m_statements.clear();
    }
    return m_statements.insert(text, std::move(statement)).value();
}

void SqliteClientSql::bind(Statement &statement, const QVariantList &values)
{
    sqlite3_stmt *handle = statement.handle;
    // SQLite numbers parameters from 1, the list from 0.
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &value = values[i];
        int bound = SQLITE_OK;
        switch (value.typeId()) {
        // The invalid QVariant that toSqlValue returns for null.
        case QMetaType::UnknownType:
            bound = sqlite3_bind_null(handle, i + 1);
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
            bound = sqlite3_bind_int64(handle, i + 1, value.toLongLong());
            break;
        case QMetaType::Double:
            bound = sqlite3_bind_double(handle, i + 1, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // Copied by SQLite, since the array ends with this case. An empty array binds as an
            // empty blob and not as null, because constData never returns a null pointer.
            bound = sqlite3_bind_blob64(handle, i + 1, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        // Dates also come this way, already turned into text by toSqlValue.
        default: {
            const QByteArray utf8 = value.toString().toUtf8();
            bound = sqlite3_bind_text64(handle, i + 1, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT,
                                        SQLITE_UTF8);
        }
        }
        if (bound != SQLITE_OK)
            raise(bound);
    }
}

// Kinds and sizes come from the schema by column name; other columns take their declared type,
// else the kind of the first row's value.
void SqliteClientSql::describeColumns(Statement &statement, bool hasRow)
{
    sqlite3_stmt *handle = statement.handle;
    const int count = sqlite3_column_count(handle);
    statement.columns.clear();
    statement.columnsKnown = true;
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(handle, i));
        ColumnDef column;
        // The lookup uses the result's name, so an alias equal to a schema column takes that
        // column's kind, whatever expression stands behind it.
        if (const ColumnDef *known = Schema::columnDef(name)) {
            column = *known;
        } else {
            column = columnOfDeclaredType(sqlite3_column_decltype(handle, i),
                                          hasRow ? sqlite3_column_type(handle, i) : SQLITE_NULL);
            // Sent as text for this run only. With columnsKnown false the next run describes the
            // columns again, when its first row may have a value that tells the kind.
            if (column.dataType == ftUnknown) {
                column.dataType = ftString;
                statement.columnsKnown = false;
            }
        }
        column.name = name;
        statement.columns.append(column);
    }
}

void SqliteClientSql::fetch(Statement &statement, RowSink &rows)
{
    sqlite3_stmt *handle = statement.handle;
    // The first step precedes start, because describing the columns may need a row. It also means
    // that a statement failing here has sent nothing to the sink.
    int stepped = sqlite3_step(handle);
    if (stepped != SQLITE_ROW && stepped != SQLITE_DONE)
        raise(stepped);
    if (!statement.columnsKnown)
        describeColumns(statement, stepped == SQLITE_ROW);
    rows.start(statement.columns);
    const int count = int(statement.columns.size());
    ReplyBudget budget(m_limits.replyLimitBytes);
    while (stepped == SQLITE_ROW) {
        qint64 bytes = 0;
        for (int i = 0; i < count; ++i)
            bytes += replyBytes(handle, i, statement.columns[i]);
        // Charged before any value of the row is handed over.
        budget.spend(bytes);
        for (int i = 0; i < count; ++i)
            giveValue(handle, i, statement.columns[i], rows);
        rows.endRow();
        // Invalidates the pointers given to the sink for the previous row, which must have used or
        // copied them by now.
        stepped = sqlite3_step(handle);
    }
    // An error can still come after rows have been delivered, so the sink may hold a partial
    // result when this raises.
    if (stepped != SQLITE_DONE)
        raise(stepped);
}

void SqliteClientSql::run(const QString &text, const TParams &params, RowSink &rows)
{
    // Text and parameters are dealt with before the snapshot, so a rejected statement or a missing
    // value leaves the current one as it is.
    Statement &statement = statementFor(text);
    const QVariantList values = boundValues(statement.parsed, params);
    dropStaleSnapshot();
    if (!m_inSnapshot)
        beginSnapshot();
    // Both are set before requireStanding, whose query already runs under the progress handler and
    // counts towards the time allowed.
    m_stop = Stop::None;
    m_deadline = QDeadlineTimer(m_limits.statementTimeoutMs);
    // However run is left, the cached statement ends up rewound and without values. Left unreset
    // it would keep its read open, and old bindings would hold memory and could reach a later run.
    struct Reset
    {
        sqlite3_stmt *handle;
        ~Reset()
        {
            sqlite3_reset(handle);
            sqlite3_clear_bindings(handle);
        }
    } reset{statement.handle};
    try {
        requireStanding();
        bind(statement, values);
        fetch(statement, rows);
    } catch (...) {
        // The next statement starts afresh, whatever the failure did to the transaction.
        sqlite3_reset(statement.handle);
        m_inSnapshot = false;
        if (!sqlite3_get_autocommit(m_db)) {
            m_trusted = true;
            // The result is not looked at: the exception being rethrown is the one the caller
            // needs.
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            m_trusted = false;
        }
        throw;
    }
}
