/*
 * Sends SQL through a client dataset as a logged-in user and checks what the server answers, on
 * SQLite and on PostgreSQL. A test logs in, then sends its statements through open or firstValue
 * when it wants a result and through refusalOf when it wants the error. adminCount reads the same
 * database over the admin connection and gives the figure to compare with. Settings and role
 * changes meant to reach a session are made before its log-in. Tests about the behaviour of one
 * engine skip the other.
 */
#include "LoginHelpers.h"
#include "TestDatabase.h"

#include "platform/data/ClientDataSet.h"
#include "platform/rtl/Exceptions.h"
#include "suite/appserver/AccountStore.h"
#include "suite/appserver/Schema.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Client SQL as a hostile user would send it, in-process on both engines.
class ClientSqlTest : public testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT(GetParam());
        // The expected figures below rest on these 60 contracts: ADMIN counts all 60, CONSULTA the
        // 30 of company 1.
        m_database = std::make_unique<TestDatabase>(GetParam(), 60);
    }

    bool postgres() const { return GetParam() == Engine::PostgreSQL; }

    void logIn(const QString &user, int company = 1)
    {
        // Closed first so that a test can log in again as another user on the same connection.
        m_connection.Close();
        m_connection.ComputerName = m_database->computerName();
        // Code 1 alone counts as failure, so a log-in with another non-zero code goes on. A failed
        // ASSERT leaves this helper, not the test that called it.
        ASSERT_NE(programLogin(m_connection, user, m_database->tokenOf(user), company).code, 1);
    }

    // Opens the statement as a client module would, by command text on a named provider. An error
    // of the server comes out of Open as an exception, and the dataset keeps a pointer to
    // m_connection, so it must not outlive the fixture.
    std::unique_ptr<TClientDataSet> open(const QString &sql)
    {
        auto dataset = std::make_unique<TClientDataSet>();
        dataset->SetRemoteServer(&m_connection);
        dataset->SetProviderName(QStringLiteral("DtsPTemporal"));
        dataset->SetCommandText(sql);
        dataset->Open();
        return dataset;
    }

    // The dataset is a temporary that lives until the Variant to be returned has been made. The
    // statement must yield a row, as nothing here checks for one.
    Variant firstValue(const QString &sql) { return open(sql)->Fields()[0]->Value(); }

    // The message of the error the statement raises; empty when it runs.
    QString refusalOf(const QString &sql)
    {
        try {
            open(sql);
        } catch (const EDatabaseError &error) {
            return error.message().isEmpty() ? QStringLiteral("(empty message)") : error.message();
        }
        return {};
    }

    int adminCount(const QString &sql)
    {
        // The query is used by reference, so it is finished once its number is taken and leaves no
        // open result on the admin connection.
        QSqlQuery &count = m_database->admin().run(sql);
        count.next();
        const int result = count.value(0).toInt();
        count.finish();
        return result;
    }

    // Declared before m_connection and therefore destroyed after it: the client connection goes
    // while its database still exists.
    std::unique_ptr<TestDatabase> m_database;
    SDCOMConnection m_connection;
};

TEST_P(ClientSqlTest, EverySuiteTableShowsOnlyTheRowsOfTheUsersCompanies)
{
    // CONSULTA may use company 1 only; the log-in names company 3, which grants nothing.
    logIn(QStringLiteral("CONSULTA"), 3);
    for (const TableSpec &table : Schema::tables()) {
        if (Schema::isServerTable(table.name))
            continue;
        SCOPED_TRACE(table.name.toStdString());
        // Rows of other companies must exist, or the zero expected next would prove nothing. The
        // third check makes sure that the filter does not hide rows of company 1 as well.
        EXPECT_GT(adminCount(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE COD_EMPR <> 1").arg(table.name)), 0);
        EXPECT_EQ(firstValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE COD_EMPR <> 1").arg(table.name)).toInt(), 0);
        EXPECT_EQ(firstValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table.name)).toInt(),
                  adminCount(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE COD_EMPR = 1").arg(table.name)));
    }
    // Another user's session sees its own companies.
    logIn(QStringLiteral("DIRECTOR"));
    EXPECT_EQ(firstValue(QStringLiteral("SELECT COUNT(DISTINCT COD_EMPR) FROM NM_CONTR")).toInt(), 2);
}

TEST_P(ClientSqlTest, TheTablesUnderTheCompanyViewsCannotBeNamed)
{
    if (postgres())
        GTEST_SKIP() << "PostgreSQL filters the tables themselves";
    logIn(QStringLiteral("CONSULTA"));
    // The same table is named plainly, in quotes and with a comment and spaces around the dot, and
    // once inside a WITH that reuses the view's name. The last two ask for SQLite's own catalogue,
    // which lists the tables.
    for (const char *sql : {"SELECT COUNT(*) FROM main.NM_CONTR", "SELECT COUNT(*) FROM \"main\".\"NM_CONTR\"",
                            "SELECT COUNT(*) FROM MAIN /* x */ . NM_CONTR",
                            "WITH NM_CONTR AS (SELECT * FROM main.NM_CONTR) SELECT COUNT(*) FROM NM_CONTR",
                            "SELECT name FROM sqlite_master", "SELECT name FROM sqlite_temp_master"}) {
        SCOPED_TRACE(sql);
        EXPECT_FALSE(refusalOf(QString::fromLatin1(sql)).isEmpty());
    }
}

TEST_P(ClientSqlTest, OnlyOrdinaryFunctionsMayBeCalled)
{
    if (postgres())
        GTEST_SKIP() << "on PostgreSQL the reader role's rights decide";
    logIn(QStringLiteral("ADMIN"));
    for (const char *sql : {"SELECT fts3_tokenizer('simple')", "SELECT load_extension('/tmp/x.so')",
                            "SELECT sqlite_compileoption_get(0)", "SELECT readfile('/etc/passwd')"}) {
        SCOPED_TRACE(sql);
        EXPECT_FALSE(refusalOf(QString::fromLatin1(sql)).isEmpty());
    }
    // The pieces in order are A, b, c, 1, 1.0, 3, 2024-03-01, z, integer and 2. round gives a real
    // number, hence "1.0" in the joined text.
    EXPECT_EQ(firstValue(QStringLiteral("SELECT upper(trim(' a ')) || coalesce(NULL, 'b') || substr('xcx', 2, 1) || "
                                        "abs(-1) || round(1.4) || length('abc') || date('2024-03-01') || "
                                        "ifnull(NULL, 'z') || typeof(1) || max(1, 2) FROM NM_CONTR LIMIT 1"))
                  .toString(),
              "Abc11.032024-03-01zinteger2");
    // row_number makes x run from 1 to 60, so SUM and TOTAL are 60 * 61 / 2 = 1830, AVG is 30.5,
    // and the whole adds up to 3811.5.
    EXPECT_EQ(firstValue(QStringLiteral("SELECT SUM(x) + COUNT(*) + MIN(x) + MAX(x) + AVG(x) + TOTAL(x) FROM "
                                        "(SELECT row_number() OVER (ORDER BY COD_EMPL) AS x FROM NM_CONTR)"))
                  .toDouble(),
              1830 + 60 + 1 + 60 + 30.5 + 1830);
}

// Functions every role may call by default would let client SQL write, change the settings its
// statements rely on, run SQL text of its own or stop other sessions.
TEST_P(ClientSqlTest, TheReaderRoleMayNotWriteChangeSettingsOrSignal)
{
    if (!postgres())
        GTEST_SKIP() << "SQLite refuses these functions by name";
    logIn(QStringLiteral("CONSULTA"));
    const char *refused[] = {
        "SELECT lo_from_bytea(0, 'datos'::bytea)",
        "SELECT lo_create(0)",
        "SELECT lo_put(1, 0, 'x'::bytea)",
        "SELECT set_config('standard_conforming_strings', 'off', false)",
        "SELECT set_config('zorvan.companies', '1,2,3', false)",
        "SELECT query_to_xml('SET search_path = nowhere', true, false, '')",
        "SELECT ts_stat('SELECT 1')",
        "SELECT pg_advisory_lock(1)",
        "SELECT pg_notify('canal', 'x')",
        "SELECT pg_terminate_backend(pg_backend_pid())",
        "SELECT pg_cancel_backend(pg_backend_pid())",
    };
    for (const char *sql : refused) {
        SCOPED_TRACE(sql);
        // The text is compared because a syntax error or an unknown function would also raise an
        // error without showing that the right is missing. The statement is sent a second time
        // just when the check fails, to print its message.
        EXPECT_TRUE(refusalOf(QString::fromLatin1(sql)).contains(QStringLiteral("permission denied")))
            << refusalOf(QString::fromLatin1(sql)).toStdString();
    }
    // Read as admin: the calls that create large objects must have left none behind.
    EXPECT_EQ(adminCount(QStringLiteral("SELECT COUNT(*) FROM pg_largeobject_metadata")), 0);
}

TEST_P(ClientSqlTest, SessionSettingsAreTheServersWhateverTheRoleSaved)
{
    if (!postgres())
        GTEST_SKIP() << "SQLite has no session settings";
    const QString reader = m_database->location().clientReaderName();
    // PostgreSQL applies settings saved on a role when a session starts, so these three are stored
    // before the log-in opens the reader's connection.
    m_database->admin().execute(QStringLiteral("ALTER ROLE \"%1\" SET search_path = nowhere").arg(reader));
    m_database->admin().execute(QStringLiteral("ALTER ROLE \"%1\" SET statement_timeout = 0").arg(reader));
    m_database->admin().execute(QStringLiteral("ALTER ROLE \"%1\" SET standard_conforming_strings = off").arg(reader));
    logIn(QStringLiteral("CONSULTA"));
    auto settings = open(QStringLiteral("SELECT current_setting('search_path') AS a, current_setting('statement_timeout') "
                                        "AS b, current_setting('standard_conforming_strings') AS c, "
                                        "current_setting('transaction_read_only') AS d"));
    EXPECT_EQ(settings->Fields()[0]->AsString(), "public");
    // PostgreSQL prints a timeout of 300 seconds as 5min; the 0 saved on the role would mean no
    // limit.
    EXPECT_EQ(settings->Fields()[1]->AsString(), "5min");
    EXPECT_EQ(settings->Fields()[2]->AsString(), "on");
    EXPECT_EQ(settings->Fields()[3]->AsString(), "on");
    // A text that looks like several statements to a lexer without standard strings is one.
    EXPECT_EQ(firstValue(QStringLiteral("SELECT '\\'' ; COMMIT; BEGIN READ WRITE; CREATE TABLE zz (a INTEGER); "
                                        "COMMIT; --' AS t"))
                  .toString()
                  .left(2),
              "\\'");
    EXPECT_EQ(adminCount(QStringLiteral("SELECT COUNT(*) FROM pg_class WHERE relname = 'zz'")), 0);
}

TEST_P(ClientSqlTest, ARepliesOverTheLimitIsRefusedAndTheSessionGoesOn)
{
    // Stored before the log-in, so that the session starts with the 1 MB limit.
    AccountStore(m_database->admin()).setSetting(Setting::replyLimitMegabytes, QStringLiteral("1"));
    logIn(QStringLiteral("ADMIN"));
    const QString large = postgres() ? QStringLiteral("SELECT repeat('x', 2000000) AS t")
                                     : QStringLiteral("SELECT zeroblob(2000000) AS t");
    // The first statement passes the limit with a single value of 2,000,000 bytes, the second with
    // a great many small rows, so the size has to be added up across rows too.
    for (const QString &sql : {large, QStringLiteral("SELECT a.*, b.* FROM NM_ACUMU a, NM_ACUMU b")}) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_TRUE(refusalOf(sql).contains(QStringLiteral("supera el límite de 1 MB"))) << refusalOf(sql).toStdString();
    }
    EXPECT_EQ(firstValue(QStringLiteral("SELECT COUNT(*) FROM NM_CONTR")).toInt(), 60);
    // A value below the limit can still be built, and just its length travels back.
    EXPECT_EQ(firstValue(postgres() ? QStringLiteral("SELECT length(repeat('x', 500000))")
                                    : QStringLiteral("SELECT length(zeroblob(500000))"))
                  .toInt(),
              500000);
}

TEST_P(ClientSqlTest, DatesThatAreNoDatesAreRefused)
{
    logIn(QStringLiteral("ADMIN"));
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // The first three are not finite. 1e12 is, but as a count of days it lies some 2.7 billion
    // years away, so a test for finite numbers alone would let it pass.
    for (const double day : {nan, inf, -inf, 1e12}) {
        SCOPED_TRACE(day);
        TClientDataSet sum;
        sum.SetRemoteServer(&m_connection);
        sum.SetProviderName(QStringLiteral("DtsPTemporal"));
        sum.SetCommandText(QStringLiteral("SELECT COUNT(*) FROM NM_ACUMU WHERE FEC_ACUM >= :fecinic"));
        sum.ParamByName(QStringLiteral("fecinic")).SetValue(Variant::fromDate(day));
        try {
            sum.Open();
            // Without this line a date that was accepted would let the test pass unnoticed.
            ADD_FAILURE() << "the date was bound";
        } catch (const EDatabaseError &error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("fecinic no tiene una fecha válida")))
                << error.message().toStdString();
        }
    }
}

// The database server closing a session's connections: the request that meets the loss says so,
// the next one is served on new connections.
TEST_P(ClientSqlTest, ALostDatabaseConnectionIsOpenedAgainAtTheNextRequest)
{
    if (!postgres())
        GTEST_SKIP() << "a SQLite file is not lost";
    logIn(QStringLiteral("CONSULTA"));
    EXPECT_EQ(firstValue(QStringLiteral("SELECT COUNT(*) FROM NM_CONTR")).toInt(), 30);
    // Ends the other sessions on this database. The admin connection leaves itself out by its own
    // process id, so it can be used again for the second round.
    const auto terminateSessions = [this] {
        m_database->admin().run(QStringLiteral("SELECT COUNT(pg_terminate_backend(pid)) FROM pg_stat_activity "
                                               "WHERE datname = current_database() AND pid <> pg_backend_pid()"));
    };
    terminateSessions();
    EXPECT_TRUE(refusalOf(QStringLiteral("SELECT COUNT(*) FROM NM_CONTR")).contains(QStringLiteral("Se perdió la conexión")));
    // The count is 30 again and not 60, so the new connection has the user's companies set as the
    // lost one had.
    EXPECT_EQ(firstValue(QStringLiteral("SELECT COUNT(*) FROM NM_CONTR")).toInt(), 30);
    terminateSessions();
    // This time a method call, not a dataset, meets the loss. The same arguments serve for the
    // repeat, which has to succeed.
    VariantList args = {Variant(VariantList{int32_t(1)})};
    try {
        m_connection.AppServer().call(QStringLiteral("AsignaEmpresa"), args);
        ADD_FAILURE() << "the lost connection went unnoticed";
    } catch (const EDatabaseError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("Se perdió la conexión"))) << error.message().toStdString();
    }
    EXPECT_NO_THROW(m_connection.AppServer().call(QStringLiteral("AsignaEmpresa"), args));
}

INSTANTIATE_TEST_SUITE_P(Engines, ClientSqlTest, testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return std::string(engineName(info.param)); });

} // namespace
