/*
 * Runs the server program as a process of its own and checks its exit codes, its messages and what
 * it leaves behind. runProgram is for commands that end by themselves, serveBriefly for serve,
 * which would go on listening. What a command stored is read back here through SqlConnection,
 * AccountStore or a client log-in, so the checks do not rest on the program's output alone. The
 * tests work in temporary folders or on databases of their own, and a command that needs a
 * database finds one made earlier in the same test.
 */
#include "LoginHelpers.h"
#include "ServerProcess.h"
#include "TestDatabase.h"

#include "platform/rtl/Exceptions.h"
#include "suite/appserver/AccountStore.h"
#include "suite/appserver/DatabaseInit.h"
#include "suite/appserver/Schema.h"
#include "suite/appserver/ServerSession.h"
#include "suite/appserver/SqlConnection.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A digest of every row of the demo tables, whatever order the rows are stored in.
QByteArray contentDigest(const QString &path)
{
    DatabaseLocation location;
    location.path = path;
    SqlConnection connection(location, SqlConnection::Access::ReadWrite);
    QCryptographicHash digest(QCryptographicHash::Sha256);
    // The order of this list is part of the digest, since the tables are fed in one after the
    // other.
    for (const char *table : {"GN_EMPRE", "GN_CCOST", "GN_NIVEL", "GN_ANIVE", "BI_EMPLE", "NM_CONTR", "NM_TPROT",
                              "NM_PROTO", "NM_ACUMU", "NM_PRENO", "NM_FASOP"}) {
        QSqlQuery &rows = connection.run(QStringLiteral("SELECT * FROM %1").arg(table));
        QStringList lines;
        while (rows.next()) {
            QString line;
            // The bar after each value keeps column borders in the text, so "ab", "c" and "a",
            // "bc" give different lines. NULL and an empty text look the same here.
            for (int i = 0; i < rows.record().count(); ++i)
                line += rows.value(i).toString() + u'|';
            lines << line;
        }
        rows.finish();
        // Sorting the lines takes the storage order out of the result.
        lines.sort();
        digest.addData(lines.join(u'\n').toUtf8());
    }
    return digest.result();
}

// Mistakes a new user makes: each is refused, in Spanish, naming what and where, with the
// system's own reason after it; nothing is created on the way.
TEST(Commands, MistakesAreRefusedClearly)
{
    QTemporaryDir folder;
    // A sound database for the serve cases, so that the refusal can come just from the option or
    // the port under test.
    const QString made = folder.filePath(QStringLiteral("hecha.sqlite"));
    ASSERT_EQ(runProgram({"init", "--db", made}).exitCode, 0);
    const QString fresh = folder.filePath(QStringLiteral("nueva.sqlite"));
    const QString noFolder = folder.filePath(QStringLiteral("falta/nueva.sqlite"));
    // Stays open until the test ends and so keeps its port taken while serve tries to listen on
    // it.
    QTcpServer occupied;
    ASSERT_TRUE(occupied.listen(QHostAddress::LocalHost));
    const QString busy = QStringLiteral("127.0.0.1:%1").arg(occupied.serverPort());
    struct Case
    {
        QStringList arguments;
        // A part of the expected message; whatever the system adds after it is left open.
        QString error;
    };
    const Case cases[] = {
        {{"init", "--db", noFolder},
         QStringLiteral("No se puede crear la base de datos %1: la carpeta %2 no existe")
             .arg(noFolder, folder.filePath(QStringLiteral("falta")))},
        {{"init", "--db", folder.path()}, QStringLiteral("La base de datos %1 es una carpeta").arg(folder.path())},
        {{"session", "--db", folder.path(), "--user", "ADMIN"}, QStringLiteral("es una carpeta, no un archivo")},
        {{"init", "--db", fresh, "extra", "args"}, QStringLiteral("Sobran argumentos: extra args")},
        {{"init", "--db", fresh, "--contracts", "5"}, QStringLiteral("--contracts y --seed solo valen con --demo")},
        {{"init", "--db", fresh, "--demo", "--contracts", "-1"}, QStringLiteral("--contracts espera al menos 0, no -1")},
        {{"serve", "--listen", "127.0.0.1:0", "--db", made, "--connections", "0"},
         QStringLiteral("La opción --connections espera al menos 1, no 0")},
        {{"serve", "--listen", "127.0.0.1:0", "--db", made, "--connections", "-3"},
         QStringLiteral("La opción --connections espera al menos 1, no -3")},
        {{"serve", "--listen", busy, "--db", made},
         QStringLiteral("No se puede escuchar en %1 (el puerto ya está en uso): ").arg(busy)},
        {{"session", "--db", "postgresql://nadie@127.0.0.1:1/zorvan", "--user", "ADMIN"},
         QStringLiteral("No se puede abrir la base de datos zorvan en 127.0.0.1:1: ")},
        {{"init", "--bogus"}, QStringLiteral("Opciones no válidas: Unknown option 'bogus'.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const ProgramRun run = runProgram(c.arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(c.error)) << run.err.toStdString();
        // Checked after each case: a refused init must not leave a file under the name it was
        // given.
        EXPECT_FALSE(QFileInfo::exists(fresh));
    }
}

TEST(Commands, DemoDataDependsOnlyOnTheSeed)
{
    QTemporaryDir folder;
    const QString first = folder.filePath("a.sqlite"), second = folder.filePath("b.sqlite"),
                  third = folder.filePath("c.sqlite");
    // a and b share seed 5, and c differs from them in the seed alone, so a difference in content
    // can come from nothing else.
    const ProgramRun a = runProgram({"init", "--db", first, "--demo", "--contracts", "150", "--seed", "5"});
    const ProgramRun b = runProgram({"init", "--db", second, "--demo", "--contracts", "150", "--seed", "5"});
    const ProgramRun c = runProgram({"init", "--db", third, "--demo", "--contracts", "150", "--seed", "6"});
    ASSERT_EQ(a.exitCode, 0) << a.err.toStdString();
    ASSERT_EQ(b.exitCode, 0) << b.err.toStdString();
    ASSERT_EQ(c.exitCode, 0) << c.err.toStdString();
    // Equal content is asked of the tables in the digest; the tokens printed by the two runs must
    // differ all the same.
    EXPECT_EQ(contentDigest(first), contentDigest(second));
    EXPECT_NE(contentDigest(first), contentDigest(third));
    // One fresh session per demo user, never the same token twice.
    EXPECT_EQ(a.out.split(u'\n', Qt::SkipEmptyParts).size(), 3);
    EXPECT_NE(a.out, b.out);
    // An existing database is never overwritten.
    EXPECT_NE(runProgram({"init", "--db", first, "--demo"}).exitCode, 0);
}

TEST(Commands, UserSessionAndPassword)
{
    QTemporaryDir folder;
    const QString db = folder.filePath("u.sqlite");
    ASSERT_EQ(runProgram({"init", "--db", db, "--demo", "--contracts", "10"}).exitCode, 0);
    // The new user gets companies 2 and 3 but not 1, so the log-in below has to name one of these.
    ASSERT_EQ(runProgram({"user", "--db", db, "--user", "NUEVO", "--type", "C", "--name", "Usuario nuevo", "--flags",
                          "SNNNS", "--companies", "2,3"})
                  .exitCode,
              0);
    const ProgramRun session = runProgram({"session", "--db", db, "--user", "NUEVO"});
    ASSERT_EQ(session.exitCode, 0) << session.err.toStdString();
    SDCOMConnection connection;
    // A file path as computer name makes the connection use that database directly.
    connection.ComputerName = db;
    const LoginAnswer answer = programLogin(connection, QStringLiteral("NUEVO"), session.out.trimmed(), 2);
    ASSERT_EQ(answer.code, 0) << answer.errorText.toStdString();
    EXPECT_EQ(answer.results[7].toString(), "2,3");
    // The text ends with the type letter C and the five flags as they were given to the user
    // command.
    EXPECT_EQ(answer.results[11].toString(), "2CSNNNS");

    // The password comes from standard input, never from the command line.
    const ProgramRun passwd = runProgram({"passwd", "--db", db, "--user", "NUEVO"}, "secreto del usuario\n");
    ASSERT_EQ(passwd.exitCode, 0) << passwd.err.toStdString();
    EXPECT_FALSE(passwd.out.contains("secreto") || passwd.err.contains("secreto"));
    DatabaseLocation location;
    location.path = db;
    SqlConnection admin(location, SqlConnection::Access::ReadWrite);
    // signIn raises an error for a wrong password. The line end sent after the password must not
    // have become part of it.
    EXPECT_NO_THROW(AccountStore(admin).signIn(QStringLiteral("NUEVO"), QStringLiteral("secreto del usuario")));
    // The user X does not exist yet, and an unknown type letter must not create it.
    EXPECT_NE(runProgram({"user", "--db", db, "--user", "X", "--type", "Z"}).exitCode, 0);
}

TEST(Commands, SettingIsReadChangedAndCheckedForLimits)
{
    QTemporaryDir folder;
    const QString db = folder.filePath("s.sqlite");
    ASSERT_EQ(runProgram({"init", "--db", db}).exitCode, 0);
    // 300 is the value a new database starts with, before anybody has set one.
    EXPECT_EQ(runProgram({"setting", "--db", db, "--name", "statement_timeout_seconds"}).out.trimmed(), "300");
    EXPECT_EQ(runProgram({"setting", "--db", db, "--name", "statement_timeout_seconds", "--value", "30"}).exitCode, 0);
    // Zero, a negative number and a word: the setting takes whole numbers from 1 up.
    for (const char *bad : {"0", "-5", "pronto"}) {
        SCOPED_TRACE(bad);
        const ProgramRun refused = runProgram({"setting", "--db", db, "--name", "statement_timeout_seconds", "--value", bad});
        EXPECT_NE(refused.exitCode, 0);
        EXPECT_TRUE(refused.err.contains("statement_timeout_seconds")) << refused.err.toStdString();
    }
    // Still the 30 stored before the loop, so the refused values changed nothing.
    EXPECT_EQ(runProgram({"setting", "--db", db, "--name", "statement_timeout_seconds"}).out.trimmed(), "30");
}

// An empty PostgreSQL database of its own on the server of ZORVAN_TEST_PG, dropped at the end.
class EmptyPostgres
{
public:
    EmptyPostgres() : m_location(TestDatabase::postgresBase())
    {
        // Sixteen as the base gives lower-case hexadecimal digits, and the prefix makes the name
        // start with a letter, so it needs no quotes in SQL. The random number keeps test runs on
        // the same server apart.
        m_location.databaseName = QStringLiteral("zt_%1").arg(QRandomGenerator::system()->generate64(), 0, 16);
        // The new database is made from a connection to the base one, which is a temporary and
        // closes at the end of the statement.
        SqlConnection(TestDatabase::postgresBase(), SqlConnection::Access::ReadWrite)
            .execute(QStringLiteral("CREATE DATABASE %1").arg(m_location.databaseName));
    }
    ~EmptyPostgres() { TestDatabase::dropPostgres(m_location); }
    // A copy would drop the same database a second time.
    EmptyPostgres(const EmptyPostgres &) = delete;
    EmptyPostgres &operator=(const EmptyPostgres &) = delete;

    // The form in which a command takes the database after --db.
    QString text() const { return TestDatabase::computerNameOf(m_location); }

private:
    DatabaseLocation m_location;
};

// The first lines serve writes before it listens; empty when it ended first.
ProgramRun serveBriefly(const QString &db)
{
    QProcess process;
    // Port 0 lets the system pick a free one, so runs cannot collide.
    process.start(QStringLiteral(ZORVAN_APPSERVER_PROGRAM), {"serve", "--listen", "127.0.0.1:0", "--db", db});
    process.waitForStarted();
    // Waits up to 20 seconds for the first output. It also returns, with false, when the process
    // ends without writing any.
    const bool listening = process.waitForReadyRead(20000);
    process.kill();
    process.waitForFinished();
    // A server that was listening has just been killed, so its own exit code says nothing and 0 is
    // reported; otherwise the code is the one it ended with.
    return {listening ? 0 : process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Carries just the engine, as these tests need databases in different states and make them
// themselves.
class InitTest : public ::testing::TestWithParam<Engine>
{
};

// An init killed while it loads leaves nothing that serve takes, and a rerun makes the database.
TEST_P(InitTest, KilledInitLeavesNoDatabaseAndARerunWorks)
{
    SKIP_WITHOUT(GetParam());
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("k.sqlite"));
    // Stays null on SQLite and so doubles as the test for the engine below. On PostgreSQL it drops
    // the database when the test ends.
    std::unique_ptr<EmptyPostgres> postgres;
    if (GetParam() == Engine::PostgreSQL)
        postgres = std::make_unique<EmptyPostgres>();
    const QString db = postgres ? postgres->text() : file;
    QProcess init;
    init.start(QStringLiteral(ZORVAN_APPSERVER_PROGRAM), {"init", "--db", db, "--demo", "--contracts", "400000"});
    ASSERT_TRUE(init.waitForStarted());
    // Killed once it has written for a while, long before 400,000 contracts are in.
    QThread::msleep(1500);
    // If init had already finished, killing it would show nothing about an interrupted load.
    ASSERT_EQ(init.state(), QProcess::Running);
    init.kill();
    init.waitForFinished();
    // On SQLite the load goes into a side file ending in .init, which the kill leaves behind. On
    // PostgreSQL it goes into the server, so no such file may appear.
    EXPECT_EQ(QFileInfo::exists(file + QStringLiteral(".init")), !postgres);

    // The two engines fail differently: the SQLite file does not exist under its final name, while
    // the PostgreSQL database was there before init and lacks its tables.
    const ProgramRun refused = serveBriefly(db);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(postgres ? QStringLiteral("no está completa: le falta la tabla")
                                              : QStringLiteral("no existe")))
        << refused.err.toStdString();

    // Run without any tidying up, so init itself has to cope with what the killed one left.
    const ProgramRun rerun = runProgram({"init", "--db", db, "--demo", "--contracts", "20"});
    ASSERT_EQ(rerun.exitCode, 0) << rerun.err.toStdString();
    EXPECT_EQ(rerun.out.split(u'\n', Qt::SkipEmptyParts).size(), 3);
    const ProgramRun served = serveBriefly(db);
    EXPECT_TRUE(served.out.startsWith(QStringLiteral("Escuchando en"))) << served.err.toStdString();
    // The .init file must be gone as well, and serve must not have left files of its own beside
    // the database.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), postgres ? QStringList() : QStringList{"k.sqlite"});
    // A complete database is never built again.
    const ProgramRun again = runProgram({"init", "--db", db});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains(postgres ? QStringLiteral("ya tiene tablas") : QStringLiteral("ya existe")))
        << again.err.toStdString();
}

// A database without one of its indexes (a disk that filled while they were made) is refused by
// serve and by the server in the client's process, naming what is missing.
TEST_P(InitTest, IncompleteDatabaseIsRefused)
{
    SKIP_WITHOUT(GetParam());
    TestDatabase database(GetParam(), 10);
    QString missing;
    // Ends with the first index of the last table that has any, so the test needs no fixed index
    // name and follows the schema.
    for (const TableSpec &table : Schema::tables()) {
        if (!table.indexes.isEmpty())
            missing = table.indexes.constFirst().name;
    }
    ASSERT_FALSE(missing.isEmpty());
    database.admin().execute(QStringLiteral("DROP INDEX %1").arg(missing));
    const QString reason = QStringLiteral("no está completa: le falta el índice %1").arg(missing);

    const ProgramRun refused = serveBriefly(database.computerName());
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(reason)) << refused.err.toStdString();

    // Made outside the try block: the error is expected from the call, not from creating the
    // session.
    ServerSession session(database.location());
    // Empty values will do for the log-in, because the missing index has to be reported before
    // they matter.
    VariantList args = {Variant(VariantList(8)), Variant(VariantList()), QString()};
    try {
        session.call(QStringLiteral("ProgramLogin"), args);
        ADD_FAILURE() << "an incomplete database was opened";
    } catch (const EDatabaseError &error) {
        EXPECT_TRUE(error.message().contains(reason)) << error.message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, InitTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return std::string(engineName(info.param)); });

// The database, its write-ahead log and its shared memory file are the owner's alone.
TEST(Commands, NewDatabaseFilesAreTheOwnersOnly)
{
    QTemporaryDir folder;
    const QString db = folder.filePath(QStringLiteral("p.sqlite"));
    ASSERT_EQ(runProgram({"init", "--db", db}).exitCode, 0);
    DatabaseLocation location;
    location.path = db;
    SqlConnection connection(location, SqlConnection::Access::ReadWrite);
    // A write makes SQLite create the -wal and -shm files. The connection must stay open during
    // the checks, since closing the last one normally removes them.
    AccountStore(connection).setSetting(Setting::trace, QStringLiteral("0"));
    for (const QString &path : {db, db + QStringLiteral("-wal"), db + QStringLiteral("-shm")}) {
        SCOPED_TRACE(path.toStdString());
        struct stat status{};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
        // The mask drops the bits for the file type; 0600 is read and write for the owner and
        // nothing for group and others.
        EXPECT_EQ(status.st_mode & 0777, 0600u);
    }
}

// The user command changes only what it is given and refuses what it cannot take, changing
// nothing then.
TEST(Commands, UserChangesOnlyWhatItIsGiven)
{
    QTemporaryDir folder;
    const QString db = folder.filePath(QStringLiteral("g.sqlite"));
    ASSERT_EQ(runProgram({"init", "--db", db, "--demo", "--contracts", "10"}).exitCode, 0);
    struct Case
    {
        QStringList arguments;
        QString error;
    };
    // SNNNC has the right length but a wrong letter, and SN the right letters but a wrong length.
    // In "1,99" the first company is valid, so a command that stored codes as it went would leave
    // a trace.
    const Case refused[] = {
        {{"--user", "NADIE"}, QStringLiteral("El usuario NADIE no existe: para crearlo falta --type")},
        {{"--user", "CONSULTA", "--flags", "SNNNC"}, QStringLiteral("--flags espera cinco letras S o N")},
        {{"--user", "CONSULTA", "--flags", "SN"}, QStringLiteral("--flags espera cinco letras S o N")},
        {{"--user", "CONSULTA", "--companies", "1,99"}, QStringLiteral("La empresa 99 no existe")},
        {{"--user", "CONSULTA", "--companies", "1,dos"}, QStringLiteral("--companies espera códigos")},
        {{"--user", "CONSULTA", "--type", "X"}, QStringLiteral("--type espera A, D o C")},
        {{"--user", "CONSULTA", "--blocked", "No", "--unblock"}, QStringLiteral("no van juntas")},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const ProgramRun run = runProgram(QStringList{"user", "--db", db} + c.arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(c.error)) << run.err.toStdString();
    }
    DatabaseLocation location;
    location.path = db;
    // Opens a new connection at each call and so reads what the separate process has stored. The
    // user must exist, because the result of findUser is used without a check.
    const auto consulta = [&] {
        SqlConnection connection(location, SqlConnection::Access::ReadWrite);
        AccountStore accounts(connection);
        const UserAccount user = *accounts.findUser(QStringLiteral("CONSULTA"));
        QStringList companies;
        for (const CompanyEntry &company : accounts.companies(user.code))
            companies << QString::number(company.code);
        return QStringList{user.name,         user.typeLetter, user.permissionFlags, user.blocked ? "S" : "N",
                           user.blockMessage, companies.join(u',')};
    };
    const QStringList demo = {"Analista de consulta", "C", "SNNNS", "N", "", "1"};
    // Compared after all the refusals, so a single change by one of them would show here.
    EXPECT_EQ(consulta(), demo);

    // The text after --blocked is both the switch and the message: the user becomes blocked and
    // the text is kept as the reason.
    ASSERT_EQ(runProgram({"user", "--db", db, "--user", "CONSULTA", "--blocked", "De vacaciones"}).exitCode, 0);
    EXPECT_EQ(consulta(), (QStringList{"Analista de consulta", "C", "SNNNS", "S", "De vacaciones", "1"}));
    // The list replaces the old one: company 1 is gone and not joined by 2 and 3. The block from
    // the step before has to survive.
    ASSERT_EQ(runProgram({"user", "--db", db, "--user", "CONSULTA", "--companies", "2,3", "--flags", "NNNNN"}).exitCode, 0);
    EXPECT_EQ(consulta(), (QStringList{"Analista de consulta", "C", "NNNNN", "S", "De vacaciones", "2,3"}));
    ASSERT_EQ(runProgram({"user", "--db", db, "--user", "CONSULTA", "--unblock"}).exitCode, 0);
    // Unblocking clears the message too, while flags and companies stay as last set.
    EXPECT_EQ(consulta(), (QStringList{"Analista de consulta", "C", "NNNNN", "N", "", "2,3"}));
}

// A session is revoked by its token, read from standard input; an unknown token is refused.
TEST(Commands, SessionIsRevokedByItsToken)
{
    QTemporaryDir folder;
    const QString db = folder.filePath(QStringLiteral("r.sqlite"));
    ASSERT_EQ(runProgram({"init", "--db", db}).exitCode, 0);
    // This init ran without --demo, so the test makes its own user first.
    ASSERT_EQ(runProgram({"user", "--db", db, "--user", "U", "--type", "A"}).exitCode, 0);
    const QString token = runProgram({"session", "--db", db, "--user", "U"}).out.trimmed();
    ASSERT_FALSE(token.isEmpty());
    DatabaseLocation location;
    location.path = db;
    // Asks the database anew at each call, because the revocation happens in another process.
    const auto state = [&] {
        SqlConnection connection(location, SqlConnection::Access::ReadWrite);
        return AccountStore(connection).checkSession(QStringLiteral("U"), token);
    };
    EXPECT_EQ(state(), SessionState::Confirmed);
    // The line end after the token must not count as part of it, or the session would not be
    // found.
    const ProgramRun revoked = runProgram({"session", "--db", db, "--revoke"}, token.toUtf8() + '\n');
    ASSERT_EQ(revoked.exitCode, 0) << revoked.err.toStdString();
    EXPECT_EQ(state(), SessionState::Unknown);
    // The same token a second time is now an unknown one, and the command has to say so instead of
    // reporting success.
    const ProgramRun again = runProgram({"session", "--db", db, "--revoke"}, token.toUtf8() + '\n');
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("No hay ninguna sesión con ese token"))) << again.err.toStdString();
}

} // namespace
