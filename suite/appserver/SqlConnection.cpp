/*
 * Opens one database, SQLite or PostgreSQL, through Qt SQL and runs statements on it, turning
 * failures into EDatabaseError. The constructor opens the connection at once, so a constructed
 * object is ready for use. Statement text leads through prepared to a cached query, which run
 * binds and executes; execute goes around that cache. A depth counter lets nested transaction
 * calls share the outermost one. The bulk load and the check for a lost connection go below Qt, to
 * the libpq handle held by the driver.
 */
#include "SqlConnection.h"

#include "platform/rtl/Exceptions.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>

#include <libpq-fe.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

// On reaching this many texts the whole cache is emptied, not just its oldest entry.
constexpr int statementCacheLimit = 256;

QString nextConnectionName()
{
    // Qt registers connections by name for the whole process, so two objects must not share one.
    // The atomic counter keeps names distinct across threads.
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("zorvan-appserver-%1").arg(++counter);
}

// One value in COPY's text format.
void appendCopyValue(QByteArray &line, const QVariant &value)
{
    // Tested before the type, because a null QVariant can still carry one: a null Int would
    // otherwise be written as 0.
    if (value.isNull()) {
        line += "\\N";
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        line += QByteArray::number(value.toLongLong());
        return;
    case QMetaType::Double:
        // 17 significant digits are enough for a double to read back as exactly the same value.
        line += QByteArray::number(value.toDouble(), 'g', 17);
        return;
    case QMetaType::Bool:
        line += value.toBool() ? 't' : 'f';
        return;
    case QMetaType::QByteArray:
        // bytea's hex form, its backslash doubled for COPY.
        line += "\\\\x" + value.toByteArray().toHex();
        return;
    default:
        break;
    }
    // COPY splits rows at line ends and fields at tabs, so these bytes must be escaped within a
    // value. Going byte by byte is sound in UTF-8, where no byte of a multibyte character equals
    // one of these four.
    for (const char c : value.toString().toUtf8()) {
        switch (c) {
        case '\\':
            line += "\\\\";
            break;
        case '\t':
            line += "\\t";
            break;
        case '\n':
            line += "\\n";
            break;
        case '\r':
            line += "\\r";
            break;
        default:
            line += c;
        }
    }
}

QString reasonOf(const QSqlError &error)
{
    const QString reason = error.databaseText().trimmed();
    return reason.isEmpty() ? error.text().trimmed() : reason;
}

// The database as a person would look for it: the file, or the server and database (no password).
QString whereIs(const DatabaseLocation &location)
{
    if (location.engine == Engine::SQLite)
        return location.path;
    return QStringLiteral("%1 en %2:%3").arg(location.databaseName, location.host).arg(location.port);
}

} // namespace

void requireSqlitePlace(const QString &path, SqlConnection::Access access)
{
    const QFileInfo file(path);
    if (access != SqlConnection::Access::Create && !file.exists())
        throw EDatabaseError(QStringLiteral("La base de datos %1 no existe").arg(path));
    // Also reached with Create, where the test above lets an existing folder pass.
    if (file.isDir())
        throw EDatabaseError(QStringLiteral("La base de datos %1 es una carpeta, no un archivo").arg(path));
    if (!file.absoluteDir().exists())
        throw EDatabaseError(QStringLiteral("No se puede crear la base de datos %1: la carpeta %2 no existe")
                                 .arg(path, file.absolutePath()));
}

void createOwnerOnlyFile(const QString &path)
{
    // SQLite gives its journal, WAL and SHM files the mode of the database file.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    // Without O_EXCL or O_TRUNC an existing file opens normally and keeps its contents and mode.
    if (descriptor < 0)
        throw EDatabaseError(QStringLiteral("No se puede crear la base de datos %1: %2")
                                 .arg(path, QString::fromLocal8Bit(strerror(errno))));
    ::close(descriptor);
}

void raiseDatabaseError(const QSqlError &error)
{
    throw EDatabaseError(reasonOf(error));
}

SqlConnection::SqlConnection(const DatabaseLocation &location, Access access)
    : m_location(location), m_connectionName(nextConnectionName())
{
    open(access);
}

SqlConnection::~SqlConnection()
{
    // The order matters: queries and the QSqlDatabase copy must be gone before removeDatabase,
    // which otherwise finds the connection still in use.
    m_statements.clear();
    m_database.close();
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

void SqlConnection::open(Access access)
{
    if (engine() == Engine::SQLite) {
        // Must come before opening, since SQLite itself would create a missing file instead of
        // failing.
        requireSqlitePlace(m_location.path, access);
        if (access == Access::Create)
            createOwnerOnlyFile(m_location.path);
        m_database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        m_database.setDatabaseName(m_location.path);
        // Milliseconds here, so a locked database is waited for up to 10 seconds; connect_timeout
        // below counts in seconds.
        m_database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    } else {
        m_database = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
        m_database.setHostName(m_location.host);
        m_database.setPort(m_location.port);
        m_database.setDatabaseName(m_location.databaseName);
        m_database.setUserName(m_location.userName);
        m_database.setPassword(m_location.password);
        m_database.setConnectOptions(QStringLiteral("connect_timeout=10"));
    }
    if (!m_database.open())
        throw EDatabaseError(QStringLiteral("No se puede abrir la base de datos %1: %2")
                                 .arg(whereIs(m_location), reasonOf(m_database.lastError())));
    if (engine() == Engine::SQLite)
        execute(QStringLiteral("PRAGMA journal_mode=WAL"));
}

bool SqlConnection::isLost() const
{
    if (engine() != Engine::PostgreSQL)
        return false;
    // The QVariant holds a PGconn pointer, so constData points to that pointer and needs one more
    // dereference. PQstatus sends nothing: it tells the state libpq last noticed, so a dropped
    // link shows only after some call has failed on it.
    const QVariant handle = m_database.driver()->handle();
    const PGconn *connection = handle.isValid() ? *static_cast<PGconn *const *>(handle.constData()) : nullptr;
    return !connection || PQstatus(connection) != CONNECTION_OK;
}

QSqlQuery &SqlConnection::prepared(const QString &sql)
{
    auto it = m_statements.find(sql);
    if (it != m_statements.end())
        return *it.value();
    // Destroys the cached queries, so a reference returned earlier by prepared or run must not be
    // kept across a call with a new text.
    if (m_statements.size() >= statementCacheLimit)
        m_statements.clear();
    auto query = std::make_shared<QSqlQuery>(m_database);
    // Rows can only be read onwards with next, which spares the result from being cached for going
    // back.
    query->setForwardOnly(true);
    if (!query->prepare(sql))
        raiseDatabaseError(query->lastError());
    return *m_statements.insert(sql, std::move(query)).value();
}

QSqlQuery &SqlConnection::run(const QString &sql, const QVariantList &values)
{
    // The same text gives the same query object: running it again while its rows are still being
    // read replaces that result.
    QSqlQuery &query = prepared(sql);
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    if (!query.exec()) {
        // Copied first, because removing the entry destroys the query that holds the error.
        const QSqlError error = query.lastError();
        // A statement that failed may be left unusable by the driver.
        m_statements.remove(sql);
        raiseDatabaseError(error);
    }
    return query;
}

void SqlConnection::execute(const QString &sql)
{
    QSqlQuery query(m_database);
    if (!query.exec(sql))
        raiseDatabaseError(query.lastError());
}

void SqlConnection::transaction(const std::function<void()> &work)
{
    // Inside another transaction the work simply joins it.
    if (m_transactionDepth > 0) {
        // An exception from nested work undoes everything only if it reaches the outermost call.
        // Caught on the way, it leaves the nested changes in the transaction.
        work();
        return;
    }
    if (!m_database.transaction())
        raiseDatabaseError(m_database.lastError());
    ++m_transactionDepth;
    try {
        work();
    } catch (...) {
        --m_transactionDepth;
        m_database.rollback();
        throw;
    }
    // Lowered before the commit, so that a failed commit does not make the next call believe it is
    // nested.
    --m_transactionDepth;
    if (!m_database.commit())
        raiseDatabaseError(m_database.lastError());
}

void SqlConnection::copyRows(const QString &table, const QStringList &columns, const QVariantList &values)
{
    if (engine() != Engine::PostgreSQL)
        throw EDatabaseError(QStringLiteral("COPY sólo existe en PostgreSQL"));
    const QVariant handle = m_database.driver()->handle();
    PGconn *connection = handle.isValid() ? *static_cast<PGconn *const *>(handle.constData()) : nullptr;
    if (!connection)
        throw EDatabaseError(QStringLiteral("La conexión con PostgreSQL no está abierta"));
    const auto fail = [connection](PGresult *result) {
        const QString message = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
        if (result)
            PQclear(result);
        throw EDatabaseError(message);
    };
    const QByteArray command = QStringLiteral("COPY %1 (%2) FROM STDIN").arg(table, columns.join(u',')).toUtf8();
    PGresult *started = PQexec(connection, command.constData());
    if (PQresultStatus(started) != PGRES_COPY_IN)
        fail(started);
    PQclear(started);
    QByteArray data;
    // With 3 columns and 6 values, i = 2 and i = 5 end a row and the others get a tab. The number
    // of values must therefore be a multiple of the number of columns.
    for (qsizetype i = 0; i < values.size(); ++i) {
        appendCopyValue(data, values[i]);
        data += (i + 1) % columns.size() == 0 ? '\n' : '\t';
    }
    if (PQputCopyData(connection, data.constData(), int(data.size())) != 1 || PQputCopyEnd(connection, nullptr) != 1)
        fail(nullptr);
    // Sending only hands over the data; the server's verdict on the rows, such as a broken
    // constraint, arrives with this result.
    PGresult *finished = PQgetResult(connection);
    if (PQresultStatus(finished) != PGRES_COMMAND_OK)
        fail(finished);
    PQclear(finished);
    // The command's end: COPY leaves no further result, but libpq needs to be asked.
    while (PGresult *rest = PQgetResult(connection))
        PQclear(rest);
}
