/*
 * Turns a database text into an engine with its fields, and derives from them the reader role's
 * name and the labels shown to clients. Text without a known prefix is taken as a SQLite path.
 */
#include "DatabaseLocation.h"

#include "platform/rtl/Exceptions.h"

#include <QFileInfo>
#include <QSysInfo>
#include <QUrl>

namespace {
const QLatin1String sqlitePrefix("sqlite:");
const QLatin1String postgresPrefix("postgresql://");
} // namespace

// A plain path gives false here, although parse accepts it.
bool DatabaseLocation::isDatabaseText(const QString &text)
{
    return text.startsWith(sqlitePrefix, Qt::CaseInsensitive) || text.startsWith(postgresPrefix, Qt::CaseInsensitive);
}

DatabaseLocation DatabaseLocation::parse(const QString &text)
{
    DatabaseLocation location;
    if (text.startsWith(postgresPrefix, Qt::CaseInsensitive)) {
        const QUrl url(text, QUrl::StrictMode);
        location.engine = Engine::PostgreSQL;
        location.host = url.host();
        location.port = url.port(5432);
        // The URL path keeps its leading slash: "/nomina" becomes "nomina".
        location.databaseName = url.path().mid(1);
        location.userName = url.userName();
        location.password = url.password();
        // The message shows the URL without its password.
        if (!url.isValid() || location.host.isEmpty() || location.databaseName.isEmpty())
            throw Exception(QStringLiteral("Ubicación de base de datos no válida: %1")
                                .arg(url.toString(QUrl::RemovePassword)));
        return location;
    }
    location.path = text.startsWith(sqlitePrefix, Qt::CaseInsensitive) ? text.mid(sqlitePrefix.size()) : text;
    if (location.path.isEmpty())
        throw Exception(QStringLiteral("Falta la ubicación de la base de datos"));
    return location;
}

// "Nomina" gives "nomina_lectura"; 63 is PostgreSQL's usual limit for identifiers.
QString DatabaseLocation::clientReaderName() const
{
    // Roles belong to the whole cluster: one per database.
    return (databaseName.toLower() + QStringLiteral("_lectura")).left(63);
}

QString DatabaseLocation::clientReaderPassword()
{
    return qEnvironmentVariable("ZORVAN_PG_READER_PASSWORD");
}

QString DatabaseLocation::databaseLabel() const
{
    return engine == Engine::SQLite ? QFileInfo(path).fileName() : databaseName;
}

QString DatabaseLocation::serverLabel() const
{
    // A SQLite file has no server, so this machine's name stands in.
    return engine == Engine::SQLite ? QSysInfo::machineHostName() : host;
}
