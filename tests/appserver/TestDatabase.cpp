#include "TestDatabase.h"

#include "platform/rtl/Exceptions.h"

#include <QRandomGenerator>

bool TestDatabase::available(Engine engine)
{
    return engine == Engine::SQLite || !qEnvironmentVariableIsEmpty("ZORVAN_TEST_PG");
}

DatabaseLocation TestDatabase::postgresBase()
{
    DatabaseLocation location;
    location.engine = Engine::PostgreSQL;
    for (const QString &pair : qEnvironmentVariable("ZORVAN_TEST_PG").split(u' ', Qt::SkipEmptyParts)) {
        const QString key = pair.section(u'=', 0, 0);
        const QString value = pair.section(u'=', 1);
        if (key == QLatin1String("host"))
            location.host = value;
        else if (key == QLatin1String("port"))
            location.port = value.toInt();
        else if (key == QLatin1String("dbname"))
            location.databaseName = value;
        else if (key == QLatin1String("user"))
            location.userName = value;
        else if (key == QLatin1String("password"))
            location.password = value;
    }
    return location;
}

TestDatabase::TestDatabase(Engine engine, int contracts)
{
    if (engine == Engine::SQLite) {
        m_location.path = m_folder.filePath(QStringLiteral("test.sqlite"));
    } else {
        const DatabaseLocation base = postgresBase();
        m_location = base;
        m_location.databaseName = QStringLiteral("zt_%1").arg(QRandomGenerator::system()->generate64(), 0, 16);
        SqlConnection(base, SqlConnection::Access::ReadWrite)
            .execute(QStringLiteral("CREATE DATABASE %1").arg(m_location.databaseName));
    }
    m_admin = std::make_unique<SqlConnection>(m_location, SqlConnection::Access::Create);
    createTables(*m_admin);
    if (contracts > 0)
        m_sessions = generateDemoData(*m_admin, {contracts, 7});
    createIndexes(*m_admin);
}

TestDatabase::~TestDatabase()
{
    m_admin.reset();
    if (m_location.engine == Engine::PostgreSQL) {
        try {
            dropPostgres(m_location);
        } catch (const Exception &) {
            // A database left behind dies with the throw-away server.
        }
    }
}

void TestDatabase::dropPostgres(const DatabaseLocation &location)
{
    SqlConnection server(postgresBase(), SqlConnection::Access::ReadWrite);
    server.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(location.databaseName));
    server.execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(location.clientReaderName()));
}

QString TestDatabase::computerNameOf(const DatabaseLocation &location)
{
    if (location.engine == Engine::SQLite)
        return QStringLiteral("sqlite:") + location.path;
    return QStringLiteral("postgresql://%1@%2:%3/%4")
        .arg(location.userName, location.host)
        .arg(location.port)
        .arg(location.databaseName);
}

QString TestDatabase::tokenOf(const QString &userCode) const
{
    for (const DemoSession &session : m_sessions) {
        if (session.userCode == userCode)
            return session.token;
    }
    return {};
}
