#pragma once

#include "suite/appserver/DatabaseLocation.h"
#include "suite/appserver/DemoData.h"
#include "suite/appserver/SqlConnection.h"

#include <QTemporaryDir>

#include <ostream>

#include <memory>

// A fresh database for one test: a SQLite file in a temporary folder, or a new database on the
// PostgreSQL of ZORVAN_TEST_PG, dropped again at the end.
class TestDatabase
{
public:
    // False for PostgreSQL when ZORVAN_TEST_PG is not set.
    static bool available(Engine engine);

    // Tables and indexes; with demo data when contracts > 0.
    TestDatabase(Engine engine, int contracts);
    ~TestDatabase();

    const DatabaseLocation &location() const { return m_location; }
    // The computer name that runs the in-process server on this database.
    QString computerName() const { return computerNameOf(m_location); }
    static QString computerNameOf(const DatabaseLocation &location);
    // A read-write connection for the test's own statements.
    SqlConnection &admin() { return *m_admin; }
    const QVector<DemoSession> &sessions() const { return m_sessions; }
    QString tokenOf(const QString &userCode) const;

    // The PostgreSQL server ZORVAN_TEST_PG names ("host=... port=... dbname=... user=..."), on
    // its own database.
    static DatabaseLocation postgresBase();
    // Drops a PostgreSQL database and its client reader role, whoever still uses them.
    static void dropPostgres(const DatabaseLocation &location);

private:
    QTemporaryDir m_folder;
    DatabaseLocation m_location;
    std::unique_ptr<SqlConnection> m_admin;
    QVector<DemoSession> m_sessions;
};

inline const char *engineName(Engine engine)
{
    return engine == Engine::SQLite ? "SQLite" : "PostgreSQL";
}

inline void PrintTo(Engine engine, std::ostream *out)
{
    *out << engineName(engine);
}

#define SKIP_WITHOUT(engine)                                                                         \
    if (!TestDatabase::available(engine))                                                            \
    GTEST_SKIP() << "ZORVAN_TEST_PG is not set"
