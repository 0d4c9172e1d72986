/*
 * Builds a new database through a function the caller supplies, and checks that an existing one
 * has the objects a complete build leaves. For SQLite the build runs in a locked working file
 * beside the target; that file is then taken out of write-ahead logging, closed, synced and
 * renamed into place. For PostgreSQL the build runs in one transaction, on a database whose public
 * schema has no tables yet. The check compares lower-cased catalogue names with the schema's, so
 * it notices missing objects but not changed columns.
 */
#include "DatabaseInit.h"

#include "ClientReaderRole.h"
#include "platform/rtl/Exceptions.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemReason()
{
    return QString::fromLocal8Bit(strerror(errno));
}

// SQLite finds these files by name, so a stale one beside a new database would be taken as
// belonging to it. Files that don't exist are simply passed over.
void removeSqliteCompanions(const QString &path)
{
    for (const char *suffix : {"-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

// The working file of a SQLite init, locked while a build runs in it. A working file left by a
// killed init is no longer locked and is started afresh, with whatever write-ahead log it left.
class WorkingFile
{
public:
    explicit WorkingFile(const QString &target) : m_path(target + QStringLiteral(".init"))
    {
        // There is no O_TRUNC here because another init may be building in this very file; it is
        // emptied further down, once the lock is held. O_CLOEXEC keeps child processes from
        // inheriting the descriptor and, with it, the lock.
        m_descriptor = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_descriptor < 0)
            throw Exception(QStringLiteral("No se puede crear la base de datos %1: %2").arg(m_path, systemReason()));
        // LOCK_NB makes a second init fail at once instead of waiting. The kernel drops the lock
        // when the process ends, so a killed init can't block the next one.
        if (::flock(m_descriptor, LOCK_EX | LOCK_NB) != 0) {
            ::close(m_descriptor);
            throw Exception(QStringLiteral("Otro init está creando la base de datos %1").arg(target));
        }
        // This comes after the lock, when the leftovers can no longer belong to a running build.
        // An old journal or log left in place could be replayed into the emptied file.
        removeSqliteCompanions(m_path);
        // The mode given to open applies just to a file it creates, so a leftover file gets its
        // permissions reset here. The rename keeps them: the finished database is readable and
        // writable by its owner alone.
        if (::ftruncate(m_descriptor, 0) != 0 || ::fchmod(m_descriptor, 0600) != 0) {
            ::close(m_descriptor);
            throw Exception(QStringLiteral("No se puede crear la base de datos %1: %2").arg(m_path, systemReason()));
        }
    }
    // Closed only after every SQLite connection to the file: closing any descriptor of a file
    // drops the process's SQLite locks on it.
    ~WorkingFile()
    {
        // Without a successful place the file is an unfinished build and goes away with its
        // companions. After the rename m_path no longer names this file, so nothing is removed.
        if (!m_placed) {
            QFile::remove(m_path);
            removeSqliteCompanions(m_path);
        }
        ::close(m_descriptor);
    }
    // A copy would close the descriptor twice and delete the working file while the other object
    // still uses it.
    WorkingFile(const WorkingFile &) = delete;
    WorkingFile &operator=(const WorkingFile &) = delete;

    const QString &path() const { return m_path; }

    // Renames the complete file into place, never over a file that appeared meanwhile.
    void place(const QString &target)
    {
        // The sync comes first so that a crash after the rename can't leave the target name on
        // half-written content. RENAME_NOREPLACE makes the existence test and the rename one
        // atomic step, which a separate check beforehand can't do.
        if (::fsync(m_descriptor) != 0
            || ::renameat2(AT_FDCWD, QFile::encodeName(m_path).constData(), AT_FDCWD,
                           QFile::encodeName(target).constData(), RENAME_NOREPLACE)
                   != 0) {
            if (errno == EEXIST)
                throw Exception(QStringLiteral("La base de datos %1 ya existe").arg(target));
            throw Exception(QStringLiteral("No se puede crear la base de datos %1: %2").arg(target, systemReason()));
        }
        m_placed = true;
    }

private:
    QString m_path;
    int m_descriptor = -1;
    bool m_placed = false;
};

void initSqlite(const DatabaseLocation &location, const std::function<void(SqlConnection &)> &build)
{
    // An early answer that saves a long build for nothing; the deciding check is the rename in
    // place.
    if (QFileInfo(location.path).isFile())
        throw Exception(QStringLiteral("La base de datos %1 ya existe").arg(location.path));
    requireSqlitePlace(location.path, SqlConnection::Access::Create);
    WorkingFile working(location.path);
    DatabaseLocation workingLocation = location;
    workingLocation.path = working.path();
    {
        // The inner scope closes the connection before the rename. If build throws, unwinding also
        // destroys the connection first and the working file after it.
        SqlConnection connection(workingLocation, SqlConnection::Access::Create);
        build(connection);
        // The file alone then holds the whole database: nothing stays behind in a WAL.
        QSqlQuery &mode = connection.run(QStringLiteral("PRAGMA journal_mode=DELETE"));
        const bool alone = mode.next() && mode.value(0).toString() == QLatin1String("delete");
        mode.finish();
        if (!alone)
            throw EDatabaseError(QStringLiteral("No se puede terminar la base de datos %1").arg(location.path));
    }
    working.place(location.path);
}

// Lower case makes the names comparable across engines: PostgreSQL folds an unquoted GN_EMPRE to
// gn_empre, while SQLite keeps it as written.
QSet<QString> catalogueNames(SqlConnection &connection, const QString &sql)
{
    QSqlQuery &query = connection.run(sql);
    QSet<QString> names;
    while (query.next())
        names.insert(query.value(0).toString().toLower());
    query.finish();
    return names;
}

QSet<QString> tableNames(SqlConnection &connection)
{
    return catalogueNames(connection, connection.engine() == Engine::SQLite
                                          ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")
                                          : QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = 'public'"));
}

QSet<QString> indexNames(SqlConnection &connection)
{
    return catalogueNames(connection, connection.engine() == Engine::SQLite
                                          ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'")
                                          : QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = 'public'"));
}

void initPostgres(const DatabaseLocation &location, const std::function<void(SqlConnection &)> &build)
{
    SqlConnection connection(location, SqlConnection::Access::Create);
    if (!tableNames(connection).isEmpty())
        throw Exception(QStringLiteral("La base de datos %1 ya tiene tablas").arg(location.databaseName));
    // PostgreSQL can roll back CREATE TABLE like any other statement, so a failing build takes its
    // tables with it and the emptiness check passes on the next run.
    connection.transaction([&] { build(connection); });
}

} // namespace

void initDatabase(const DatabaseLocation &location, const std::function<void(SqlConnection &)> &build)
{
    if (location.engine == Engine::SQLite)
        initSqlite(location, build);
    else
        initPostgres(location, build);
}

// Stops at the first missing object and names it. Extra tables or indexes are accepted.
void requireCompleteDatabase(SqlConnection &connection)
{
    const QString where = connection.engine() == Engine::SQLite ? connection.location().path
                                                                : connection.location().databaseName;
    const QSet<QString> tables = tableNames(connection);
    const QSet<QString> indexes = indexNames(connection);
    for (const TableSpec &table : Schema::tables()) {
        if (!tables.contains(table.name.toLower()))
            throw EDatabaseError(QStringLiteral("La base de datos %1 no está completa: le falta la tabla %2 "
                                                "(créela de nuevo con init)")
                                     .arg(where, table.name));
        for (const IndexSpec &index : table.indexes) {
            if (!indexes.contains(index.name.toLower()))
                throw EDatabaseError(QStringLiteral("La base de datos %1 no está completa: le falta el índice %2 "
                                                    "(créela de nuevo con init)")
                                         .arg(where, index.name));
        }
    }
    // The engine test comes first because SQLite has no pg_views. The names in the set are
    // lower-cased but ownSessionView is not, so that constant has to be in lower case to match.
    if (connection.engine() == Engine::PostgreSQL
        && !catalogueNames(connection, QStringLiteral("SELECT viewname FROM pg_views WHERE schemaname = 'public'"))
                 .contains(QLatin1String(ownSessionView)))
        throw EDatabaseError(QStringLiteral("La base de datos %1 no está completa: le falta la vista %2 "
                                            "(créela de nuevo con init)")
                                 .arg(where, QLatin1String(ownSessionView)));
}
