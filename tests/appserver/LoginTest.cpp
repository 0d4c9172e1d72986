/*
 * Logs in through ProgramLogin against a demo database, on each engine in turn, and checks what
 * the session may do afterwards. A test gets its own database and connection from SetUp, takes a
 * token from the database, and mostly uses openHeader to find out whether the session is served.
 * Changes made through the admin connection, before or after the login, bring about the expired,
 * old, blocked and revoked states. The account store is also called directly, for notes written
 * from several threads and for signing in with a password.
 */
#include "LoginHelpers.h"
#include "TestDatabase.h"

#include "platform/data/ClientDataSet.h"
#include "suite/appserver/AccountStore.h"
#include "platform/rtl/Exceptions.h"

#include <QSqlQuery>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace {

// googletest builds a new fixture object for each test, so no login, block or changed row carries
// over from one test to the next.
class Login : public testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT(GetParam());
        m_database = std::make_unique<TestDatabase>(GetParam(), 40);
        m_connection.ComputerName = m_database->computerName();
    }

    // Opens the company header, which needs a logged-in session.
    void openHeader(int company)
    {
        // A refusal leaves Open as an EDatabaseError, which is what the callers assert on. The
        // rows are not looked at and go away with the local data set.
        TClientDataSet header;
        header.SetRemoteServer(&m_connection);
        header.SetProviderName(QStringLiteral("DtsGnEmpre"));
        header.Params().CreateParam(ftSmallint, QStringLiteral("PSM_COD_EMPR"), ptInput).SetAsSmallInt(int16_t(company));
        header.Open();
    }

    // The argument list is taken by value, so anything the server writes back into it is lost to
    // the caller. Tests that need those outputs call AppServer() with a list of their own.
    Variant callMethod(const QString &method, VariantList args)
    {
        return m_connection.AppServer().call(method, args);
    }

    // Declared before the connection because members are destroyed in reverse order: the
    // connection goes first, while its database object still exists.
    std::unique_ptr<TestDatabase> m_database;
    SDCOMConnection m_connection;
};

TEST_P(Login, FreshTokenGivesTheResultLayout)
{
    const LoginAnswer answer = programLogin(m_connection, QStringLiteral("ADMIN"), m_database->tokenOf("ADMIN"), 1);
    ASSERT_EQ(answer.code, 0) << answer.errorText.toStdString();
    const Variant &r = answer.results;
    ASSERT_TRUE(r.isArray());
    EXPECT_EQ(r.lowBound(), 0);
    // Bounds 0 to 15 make sixteen entries; the indexes used below depend on the lower bound being
    // 0.
    EXPECT_EQ(r.highBound(), 15);
    EXPECT_EQ(r[0].toString(), GetParam() == Engine::SQLite ? "SQLITE" : "PG");
    EXPECT_EQ(r[1].toString(), m_database->location().databaseLabel());
    EXPECT_FALSE(r[2].toString().isEmpty());
    EXPECT_FALSE(r[4].toBool());
    EXPECT_TRUE(r[6].toBool());
    // Entries 7 and 8 run in parallel: the codes of the user's companies, then their names, each
    // in double quotes, both separated by commas.
    EXPECT_EQ(r[7].toString(), "1,2,3");
    EXPECT_EQ(r[8].toString(), QString::fromUtf8("\"Industrias Andinas S.A.S.\",\"Comercializadora del Caribe Ltda.\","
                                                 "\"Servicios Integrales del Pacífico S.A.\""));
    EXPECT_FALSE(r[9].toString().isEmpty());
    EXPECT_FALSE(r[10].toString().isEmpty());
    EXPECT_EQ(r[11].toString(), "1ASSSSS");
    EXPECT_EQ(r[13].toString(), "dd/mm/yyyy");
    // The kind is checked besides the number, since toInt() alone would also accept 8 in another
    // integer width.
    EXPECT_EQ(r[14].kind(), Variant::Kind::Smallint);
    EXPECT_EQ(r[14].toInt(), 8);
    EXPECT_FALSE(r[15].toBool());
    EXPECT_TRUE(answer.errorText.isEmpty());
    EXPECT_NO_THROW(openHeader(1));
}

TEST_P(Login, PermissionStringCarriesTheCompanyOfTheLogin)
{
    const LoginAnswer answer = programLogin(m_connection, QStringLiteral("CONSULTA"), m_database->tokenOf("CONSULTA"), 1);
    ASSERT_EQ(answer.code, 0);
    // The text splits into 1, C and SNNNS: the company of the login, then a letter and five flags
    // in the form saveUser takes them further down.
    EXPECT_EQ(answer.results[11].toString(), "1CSNNNS");
    EXPECT_EQ(answer.results[7].toString(), "1");
}

TEST_P(Login, RefusalsServeNothing)
{
    SqlConnection &admin = m_database->admin();
    const QString expiredToken = m_database->tokenOf("DIRECTOR");
    // Only the expiry moves into the past. The token stays the one that was issued, so this case
    // differs from a wrong token in nothing but time.
    admin.run(QStringLiteral("UPDATE srv_session SET expires_at = ? WHERE user_code = ?"),
              {QStringLiteral("2020-01-01 00:00:00"), QStringLiteral("DIRECTOR")});
    struct Case
    {
        const char *label;
        QString user;
        QString token;
    };
    // Each case spoils one thing. The unknown user brings a token that is valid for ADMIN, while
    // ADMIN in turn brings one that is valid for CONSULTA, so neither half is enough without the
    // other.
    const Case cases[] = {
        {"unknown user", QStringLiteral("NADIE"), m_database->tokenOf("ADMIN")},
        {"missing token", QStringLiteral("ADMIN"), QString()},
        {"wrong token", QStringLiteral("ADMIN"), QStringLiteral("not-a-token")},
        {"token of another user", QStringLiteral("ADMIN"), m_database->tokenOf("CONSULTA")},
        {"expired token", QStringLiteral("DIRECTOR"), expiredToken},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Closing first gives each case a connection of its own, so a refusal can't come from what
        // the case before left behind.
        m_connection.Close();
        const LoginAnswer answer = programLogin(m_connection, c.user, c.token);
        EXPECT_EQ(answer.code, 1);
        EXPECT_FALSE(answer.errorText.isEmpty());
        // Both ways into the server are tried after the refusal, the data provider here and the
        // method call below, as each has to notice the missing login.
        EXPECT_THROW(openHeader(1), EDatabaseError);
        EXPECT_THROW(callMethod(QStringLiteral("AsignaEmpresa"), {Variant(VariantList{int32_t(1)})}), Exception);
    }
}

TEST_P(Login, OldSessionIsNotConfirmedButServed)
{
    // Only issued_at is moved and expires_at is left alone, so the session is old but not expired.
    // That gives code 2 instead of 1, and a caller must treat 2 as logged in: the full result
    // arrives and the header opens.
    m_database->admin().run(QStringLiteral("UPDATE srv_session SET issued_at = ? WHERE user_code = ?"),
                            {QStringLiteral("2000-01-01 00:00:00"), QStringLiteral("ADMIN")});
    const LoginAnswer answer = programLogin(m_connection, QStringLiteral("ADMIN"), m_database->tokenOf("ADMIN"));
    EXPECT_EQ(answer.code, 2);
    EXPECT_EQ(answer.results.highBound(), 15);
    EXPECT_NO_THROW(openHeader(1));
}

TEST_P(Login, BlockedUserReadsTheMessageOnly)
{
    m_database->admin().run(QStringLiteral("UPDATE srv_user SET blocked = 1, block_message = ? WHERE user_code = ?"),
                            {QStringLiteral("Usuario retirado"), QStringLiteral("ADMIN")});
    const LoginAnswer answer = programLogin(m_connection, QStringLiteral("ADMIN"), m_database->tokenOf("ADMIN"));
    // A block is not reported as code 1, so a caller that looks only for 1 would miss it. Entry 4
    // tells of the block and entry 3 holds the stored message.
    EXPECT_NE(answer.code, 1);
    EXPECT_TRUE(answer.results[4].toBool());
    EXPECT_EQ(answer.results[3].toString(), "Usuario retirado");
    EXPECT_THROW(openHeader(1), EDatabaseError);
}

// A block or a revocation committed while a session's statements share one read of the database
// ends the session at its very next statement.
TEST_P(Login, BlockAndRevokeReachTheNextStatementOfABurst)
{
    const QString admin = QStringLiteral("ADMIN");
    // Opens the header twice. The first refusal must name the reason, and the second shows that
    // the session has really ended and was not just refused once.
    const auto refusedWith = [this](const QString &reason) {
        try {
            openHeader(1);
            ADD_FAILURE() << "served";
        } catch (const EDatabaseError &error) {
            EXPECT_TRUE(error.message().contains(reason)) << error.message().toStdString();
        }
        EXPECT_THROW(openHeader(1), EDatabaseError) << "still logged in";
    };
    ASSERT_EQ(programLogin(m_connection, admin, m_database->tokenOf("ADMIN")).code, 0);
    // This statement has to run before the update, so that the session has already read the
    // database when the block is committed.
    openHeader(1);
    m_database->admin().run(QStringLiteral("UPDATE srv_user SET blocked = 1 WHERE user_code = ?"), {admin});
    refusedWith(QStringLiteral("El usuario ADMIN está bloqueado"));

    m_database->admin().run(QStringLiteral("UPDATE srv_user SET blocked = 0 WHERE user_code = ?"), {admin});
    // Lifting the block doesn't bring the ended session back, so the second half needs a new login
    // before it can test the revocation.
    ASSERT_EQ(programLogin(m_connection, admin, m_database->tokenOf("ADMIN")).code, 0);
    openHeader(1);
    m_database->admin().run(QStringLiteral("DELETE FROM srv_session WHERE user_code = ?"), {admin});
    refusedWith(QStringLiteral("La sesión del usuario ADMIN ya no es válida"));
}

// The session's user travels to the database with the client connection, blanks and all.
TEST_P(Login, AUserCodeWithBlanksAndBackslashesIsServed)
{
    const QString code = QStringLiteral("ANA M\\ 2");
    AccountStore accounts(m_database->admin());
    accounts.saveUser({code, QStringLiteral("Ana"), false, QString(), QStringLiteral("C"), QStringLiteral("SNNNS")});
    // programLogin asks for company 1 unless told otherwise, so the new user needs that company
    // before logging in.
    accounts.setCompanies(code, {1});
    ASSERT_EQ(programLogin(m_connection, code, accounts.createSession(code)).code, 0);
    EXPECT_NO_THROW(openHeader(1));
}

TEST_P(Login, CompanyChangeAndHeaderStayWithinTheUsersCompanies)
{
    ASSERT_EQ(programLogin(m_connection, QStringLiteral("CONSULTA"), m_database->tokenOf("CONSULTA")).code, 0);
    EXPECT_NO_THROW(callMethod(QStringLiteral("AsignaEmpresa"), {Variant(VariantList{int32_t(1)})}));
    EXPECT_THROW(callMethod(QStringLiteral("AsignaEmpresa"), {Variant(VariantList{int32_t(2)})}), Exception);
    // The refused change to company 2 just above must not cost the session its access to company
    // 1.
    EXPECT_NO_THROW(openHeader(1));
    EXPECT_THROW(openHeader(2), EDatabaseError);
}

TEST_P(Login, ProgramExitIsRecorded)
{
    ASSERT_EQ(programLogin(m_connection, QStringLiteral("ADMIN"), m_database->tokenOf("ADMIN")).code, 0);
    // The call passes the program code alone. The user and address expected in the row therefore
    // have to come from what the server kept of the session.
    callMethod(QStringLiteral("ActualizarSalidas"), {QStringLiteral("ROzuzuve")});
    QSqlQuery &exits = m_database->admin().run(
        QStringLiteral("SELECT user_code, program_code, address FROM srv_program_exit"));
    ASSERT_TRUE(exits.next());
    EXPECT_EQ(exits.value(0).toString(), "ADMIN");
    EXPECT_EQ(exits.value(1).toString(), "ROzuzuve");
    EXPECT_EQ(exits.value(2).toString(), "127.0.0.1");
    EXPECT_FALSE(exits.next());
    exits.finish();
}

TEST_P(Login, NamedServerFunctions)
{
    ASSERT_EQ(programLogin(m_connection, QStringLiteral("ADMIN"), m_database->tokenOf("ADMIN")).code, 0);
    struct Case
    {
        const char *function;
        const char *form;
        Variant expected;
    };
    const Case cases[] = {
        {"ExistenNotas", "FrmTovrike", true},
        {"ExistenNotas", "OtraForma", false},
        {"LeerNotas", "FrmTovrike", QStringLiteral("Revisar los cinco prototipos antes de generar el reporte.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.function) + " " + c.form);
        // The empty second slot is filled by the server and read after the call; the return value
        // is only a status, 0 even when the answer is false.
        VariantList args = {Variant(VariantList{QStringLiteral("ROzuzuve"), QString::fromLatin1(c.form)}), Variant(),
                            QString()};
        EXPECT_EQ(m_connection.AppServer().call(QString::fromLatin1(c.function), args).toInt(), 0);
        EXPECT_EQ(args[1], c.expected);
    }
}

TEST_P(Login, UnknownMethodIsNamed)
{
    try {
        // There is no login before this call, so the name has to be reported to a connection
        // without a session too.
        callMethod(QStringLiteral("BorrarTodo"), {});
        FAIL() << "no error";
    } catch (const Exception &error) {
        EXPECT_TRUE(error.message().contains("BorrarTodo")) << error.message().toStdString();
    }
}

// Sessions adding notes to one form at the same time each get a number of their own.
TEST_P(Login, NotesAddedAtOnceAllKeepTheirOwnNumber)
{
    constexpr int sessions = 4, notesEach = 15;
    std::vector<std::thread> writers;
    std::atomic<int> failures = 0;
    for (int s = 0; s < sessions; ++s) {
        // s is copied because the loop goes on changing it while the thread runs. The other locals
        // are shared by reference, which holds because every thread is joined before they go out
        // of scope.
        writers.emplace_back([&, s] {
            try {
                // Each thread opens its own connection, as a Qt SQL connection may only be used
                // from the thread that created it.
                SqlConnection connection(m_database->location(), SqlConnection::Access::ReadWrite);
                AccountStore accounts(connection);
                for (int n = 0; n < notesEach; ++n)
                    accounts.addNote(QStringLiteral("ROzuzuve"), QStringLiteral("FrmPrueba"), QStringLiteral("ADMIN"),
                                     QStringLiteral("nota %1.%2").arg(s).arg(n));
            } catch (const Exception &) {
                // An exception leaving a thread function would end the whole process, so it is
                // counted here and asserted on after the joins.
                ++failures;
            }
        });
    }
    for (std::thread &writer : writers)
        writer.join();
    EXPECT_EQ(failures, 0);
    const QVector<NoteRecord> notes =
        AccountStore(m_database->admin()).noteRecords(QStringLiteral("ROzuzuve"), QStringLiteral("FrmPrueba"));
    ASSERT_EQ(notes.size(), sessions * notesEach);
    // Four sessions with 15 notes each must give exactly 1 to 60 in order: a number used twice or
    // left out shifts the rest and fails. The form must have no notes beforehand, or the count
    // would not start at 1.
    for (int i = 0; i < notes.size(); ++i)
        EXPECT_EQ(notes[i].number, i + 1);
}

TEST(SignIn, PasswordIsCheckedAndOpensASession)
{
    TestDatabase database(Engine::SQLite, 5);
    AccountStore accounts(database.admin());
    accounts.setPassword(QStringLiteral("DIRECTOR"), QStringLiteral("clave segura"));
    QSqlQuery &stored = database.admin().run(QStringLiteral("SELECT password_hash FROM srv_user WHERE user_code = 'DIRECTOR'"));
    ASSERT_TRUE(stored.next());
    // The stored column must not contain even part of the password in readable form.
    EXPECT_FALSE(stored.value(0).toString().contains(QStringLiteral("clave")));
    stored.finish();
    EXPECT_THROW(accounts.signIn(QStringLiteral("DIRECTOR"), QStringLiteral("otra")), Exception);
    EXPECT_THROW(accounts.signIn(QStringLiteral("NADIE"), QStringLiteral("clave segura")), Exception);
    const QString token = accounts.signIn(QStringLiteral("DIRECTOR"), QStringLiteral("clave segura"));
    // The token from signIn is good for checkSession as it stands, and a new session counts as
    // Confirmed, unlike the old one in the login tests.
    EXPECT_EQ(accounts.checkSession(QStringLiteral("DIRECTOR"), token), SessionState::Confirmed);
}

// googletest appends the returned text to the test name, so engineName must give a different name
// for each engine, made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Engines, Login, testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return std::string(engineName(info.param)); });

} // namespace
