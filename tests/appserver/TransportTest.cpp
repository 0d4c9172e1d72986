/*
 * Runs the application server as a process of its own over a small test database and checks what a
 * client sees of it through TCP: rows, refusals, errors and broken connections. In most tests a
 * connection logs in, then openRows fetches a packet through a client data set; the packet is
 * compared or counted, or the exception that escapes is matched by its text. The fixture gives
 * each test a fresh database and server, and its tests run once for SQLite and once for
 * PostgreSQL. The two tests at the end use neither: they cover a port where nobody listens and the
 * parsing of computer names.
 */
#include "LoginHelpers.h"
#include "ServerProcess.h"
#include "TestDatabase.h"

#include "platform/data/ClientDataSet.h"
#include "platform/rtl/Exceptions.h"
#include "suite/appserver/AccountStore.h"
#include "suite/appserver/ServerChannel.h"

#include <QCborValue>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

namespace {

// The join gives one row per contract, 60 in the fixture's database, and the order by contract
// number lets two results be compared row by row.
QString contractsText()
{
    return QStringLiteral("SELECT A.COD_EMPR, A.COD_EMPL, B.NOM_EMPL, A.NRO_CONT, A.FEC_INGR, B.SEX_EMPL\r\n"
                          "FROM NM_CONTR A, BI_EMPLE B\r\nWHERE A.COD_EMPR = B.COD_EMPR\r\n  AND A.COD_EMPL = B.COD_EMPL\r\n"
                          "ORDER BY A.NRO_CONT\r\n");
}

// Opens the query in a data set that lives only for this call and returns its rows by value. What
// Open throws passes through to the caller, and the refusal tests depend on that.
DataPacket openRows(SDCOMConnection &connection, const QString &provider, const QString &text)
{
    TClientDataSet rows;
    rows.SetRemoteServer(&connection);
    rows.SetProviderName(provider);
    rows.SetCommandText(text);
    rows.Open();
    return rows.rows();
}

DataPacket openContracts(SDCOMConnection &connection)
{
    return openRows(connection, QStringLiteral("DtsPNmContr"), contractsText());
}

// Compares column definitions and then cells, column by column. The two size checks come first
// because the loops index both packets by the counts of got. The first differing cell ends the
// comparison, so a large packet reports one failure and not hundreds of thousands.
void expectSamePackets(const DataPacket &got, const DataPacket &expected)
{
    ASSERT_EQ(got.rowCount(), expected.rowCount());
    ASSERT_EQ(got.columnCount(), expected.columnCount());
    for (int c = 0; c < got.columnCount(); ++c) {
        EXPECT_EQ(got.columns()[c].name, expected.columns()[c].name);
        EXPECT_EQ(got.columns()[c].dataType, expected.columns()[c].dataType);
        EXPECT_EQ(got.columns()[c].size, expected.columns()[c].size);
        for (int r = 0; r < got.rowCount(); ++r) {
            if (got.value(r, c) != expected.value(r, c)) {
                ADD_FAILURE() << "differs at " << r << "," << c;
                return;
            }
        }
    }
}

class Transport : public testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT(GetParam());
        m_database = std::make_unique<TestDatabase>(GetParam(), 60);
        // The 4 is the session limit that RefusalsAreClear fills: four logins are served and the
        // fifth is refused. A test that needs more sessions at once must raise it here and there.
        m_server = std::make_unique<ServerProcess>(*m_database, 4);
    }

    // Points the connection at the server process and logs in with the token the test database
    // holds for that user. Code 0 means the login was accepted.
    void loginOver(SDCOMConnection &connection, const QString &user = QStringLiteral("ADMIN"))
    {
        connection.ComputerName = m_server->computerName();
        ASSERT_EQ(programLogin(connection, user, m_database->tokenOf(user)).code, 0);
    }

    // Declared before the server, so that destruction in reverse order ends the server object
    // while its database still exists.
    std::unique_ptr<TestDatabase> m_database;
    std::unique_ptr<ServerProcess> m_server;
};

TEST_P(Transport, TcpGivesWhatTheInProcessServerGives)
{
    SDCOMConnection remote;
    loginOver(remote);
    SDCOMConnection local;
    // The database's own name, not the server's, makes this connection run the server code in
    // process, which gives the result that TCP has to match.
    local.ComputerName = m_database->computerName();
    ASSERT_EQ(programLogin(local, QStringLiteral("ADMIN"), m_database->tokenOf("ADMIN")).code, 0);
    const DataPacket overTcp = openContracts(remote);
    ASSERT_EQ(overTcp.rowCount(), 60);
    expectSamePackets(overTcp, openContracts(local));

    // Some 10 MB, far more than the socket takes at once: the reply leaves in many parts.
    const QString large = QStringLiteral("SELECT A.NRO_CONT, B.NOM_EMPL, C.COD_EMPL FROM NM_CONTR A, BI_EMPLE B, NM_CONTR C "
                                         "ORDER BY A.NRO_CONT, B.NOM_EMPL, C.COD_EMPL");
    // Without a WHERE the three tables multiply to 60 * 60 * 60 = 216,000 rows. The ORDER BY names
    // all three selected columns, so both runs must give the rows in the same order.
    const DataPacket largeOverTcp = openRows(remote, QStringLiteral("DtsPTemporal"), large);
    ASSERT_EQ(largeOverTcp.rowCount(), 60 * 60 * 60);
    expectSamePackets(largeOverTcp, openRows(local, QStringLiteral("DtsPTemporal"), large));
}

TEST_P(Transport, SetAppserverRepointsTheConnection)
{
    SDCOMConnection connection;
    connection.ComputerName = m_database->computerName();
    // The connection starts on the in-process name. The server's TCP address has to be set before
    // the login, since the session belongs to the server that accepted it.
    VariantList args = {QStringLiteral("NET"), m_server->computerName()};
    connection.AppServer().call(QStringLiteral("Set_Appserver"), args);
    ASSERT_EQ(programLogin(connection, QStringLiteral("ADMIN"), m_database->tokenOf("ADMIN")).code, 0);
    EXPECT_EQ(openContracts(connection).rowCount(), 60);
}

// Raw frames sent to the server; each must close that connection and no other.
TEST_P(Transport, BadFramesCloseOnlyTheirConnection)
{
    SDCOMConnection bystander;
    loginOver(bystander);
    // A frame starts with the length of its body as four bytes, highest first: header(200) gives
    // 00 00 00 C8.
    const auto header = [](quint32 size) {
        QByteArray bytes(4, '\0');
        qToBigEndian(size, bytes.data());
        return bytes;
    };
    struct Case
    {
        const char *label;
        QByteArray bytes;
        // True where the client ends the connection itself because its frame is incomplete; in the
        // other cases the server has to close it.
        bool closeAfterSending;
    };
    // The oversized case sends only the header, announcing 64 * 1,048,576 = 67,108,864 bytes, so
    // the refusal has to come from the length alone. The case that is not a map carries a
    // well-formed CBOR integer, so it gets past the framing and fails on its content. The
    // truncated case sends 10 of 200 announced bytes.
    const Case cases[] = {
        {"garbage", header(8) + QByteArray(8, '\xff'), false},
        {"not a map", header(1) + QCborValue(7).toCbor(), false},
        {"oversized", header(64u << 20), false},
        {"truncated", header(200) + QByteArray(10, 'a'), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), m_server->port());
        ASSERT_TRUE(socket.waitForConnected(5000));
        socket.write(c.bytes);
        socket.waitForBytesWritten(5000);
        if (c.closeAfterSending) {
            socket.disconnectFromHost();
        } else {
            // The result of the wait is not needed: the state tells a close by the server from a
            // timeout. No bytes to read means that the server closed without sending a reply.
            socket.waitForDisconnected(5000);
            EXPECT_EQ(socket.state(), QAbstractSocket::UnconnectedState);
            EXPECT_EQ(socket.bytesAvailable(), 0);
        }
        // Asked after each case, so that a bystander who lost its connection is reported under the
        // label of the frame that did it.
        EXPECT_EQ(openContracts(bystander).rowCount(), 60);
    }
    // A new login shows that the server still accepts connections, beyond keeping the one it had.
    SDCOMConnection newcomer;
    loginOver(newcomer);
    EXPECT_EQ(openContracts(newcomer).rowCount(), 60);
}

TEST_P(Transport, ServerKilledInTheMiddleOfACall)
{
    SDCOMConnection connection;
    loginOver(connection);
    TClientDataSet slow;
    slow.SetRemoteServer(&connection);
    slow.SetProviderName(QStringLiteral("DtsPTemporal"));
    // The triple product keeps the server busy well past the 300 ms after which it is killed, so
    // the connection breaks while the client waits for its reply.
    slow.SetCommandText(QStringLiteral("SELECT COUNT(*) FROM NM_ACUMU a, NM_ACUMU b, NM_ACUMU c"));
    // Read before the thread starts and captured by value, so the thread does not touch the
    // fixture.
    const qint64 pid = m_server->pid();
    std::thread killer([pid] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::kill(pid_t(pid), SIGKILL);
    });
    try {
        slow.Open();
        // Records the failure without returning, unlike FAIL. A return here would skip the join,
        // and destroying a thread that is still joinable ends the whole program.
        ADD_FAILURE() << "the call returned";
    } catch (const Exception &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("cerró la conexión"))) << error.message().toStdString();
    }
    killer.join();
    EXPECT_FALSE(connection.Connected());
    // The process has to be gone before the next Open, which could otherwise still reach its port.
    m_server->waitUntilGone();
    EXPECT_THROW(connection.Open(), Exception);
}

TEST_P(Transport, RefusalsAreClear)
{
    // No session yet: nothing is served.
    SDCOMConnection anonymous;
    anonymous.ComputerName = m_server->computerName();
    // The type matters too: the refusal arrives over TCP as the same exception class the server
    // raised.
    EXPECT_THROW(openContracts(anonymous), EDatabaseError);

    // Beyond the session limit the server says so; a connection that has not logged in holds
    // no session.
    std::vector<std::unique_ptr<SDCOMConnection>> held;
    // The vector keeps the four connections alive, and with them their sessions, until the test
    // ends.
    for (int i = 0; i < 4; ++i) {
        held.push_back(std::make_unique<SDCOMConnection>());
        loginOver(*held.back());
    }
    SDCOMConnection extra;
    extra.ComputerName = m_server->computerName();
    try {
        programLogin(extra, QStringLiteral("ADMIN"), m_database->tokenOf("ADMIN"));
        ADD_FAILURE() << "served beyond the limit";
    } catch (const Exception &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("no admite más conexiones"))) << error.message().toStdString();
    }
}

// Blocking a user and revoking a session reach connections that are already logged in: their
// next request is refused, while other users go on.
TEST_P(Transport, BlockAndRevokeReachOpenConnections)
{
    SDCOMConnection admin;
    loginOver(admin);
    SDCOMConnection director;
    loginOver(director, QStringLiteral("DIRECTOR"));
    ASSERT_GT(openContracts(director).rowCount(), 0);
    const QString db = m_database->computerName();
    // Expects the next request to fail with a message that contains the reason. Parts of messages
    // are matched, so the text around them may change.
    const auto refusedWith = [](SDCOMConnection &connection, const QString &reason) {
        try {
            openContracts(connection);
            ADD_FAILURE() << "served";
        } catch (const Exception &error) {
            EXPECT_TRUE(error.message().contains(reason)) << error.message().toStdString();
        }
    };

    // The block is written to the database by another program, not through the server, which has
    // to notice it at the director's next request.
    ASSERT_EQ(runProgram({"user", "--db", db, "--user", "DIRECTOR", "--blocked", "Fuera"}).exitCode, 0);
    // The order of these two matters: the first refusal gives the reason and ends the session, so
    // the second request finds no session at all.
    refusedWith(director, QStringLiteral("El usuario DIRECTOR está bloqueado"));
    refusedWith(director, QStringLiteral("No ha iniciado sesión"));
    EXPECT_EQ(openContracts(admin).rowCount(), 60);

    const ProgramRun revoked = runProgram({"session", "--db", db, "--revoke"}, m_database->tokenOf("ADMIN").toUtf8() + '\n');
    ASSERT_EQ(revoked.exitCode, 0) << revoked.err.toStdString();
    refusedWith(admin, QStringLiteral("La sesión del usuario ADMIN ya no es válida"));
}

// A statement that fails after some of its rows, halfway through a row, or whose reply grows
// past the limit, is answered with its error alone, and the session goes on.
TEST_P(Transport, RowsThatFailPartWayGiveTheirErrorAndTheSessionGoesOn)
{
    // With the limit at 1 MB, a single value of 2,000,000 bytes is already too large.
    AccountStore(m_database->admin()).setSetting(Setting::replyLimitMegabytes, QStringLiteral("1"));
    SDCOMConnection connection;
    loginOver(connection);
    const bool postgres = GetParam() == Engine::PostgreSQL;
    // In the first case the order by employee puts the valid dates of codes below 30 ahead of the
    // first 'ayer', so good rows come before the failure. The second passes the limit inside one
    // value, the third by adding up many small rows.
    const struct
    {
        QString sql;
        QString error;
    } failures[] = {
        {QStringLiteral("SELECT NOM_EMPL, CASE WHEN COD_EMPL < 30 THEN '2024-01-31' ELSE 'ayer' END AS FEC_INGR "
                        "FROM BI_EMPLE ORDER BY COD_EMPL"),
         QStringLiteral("'ayer' no es una fecha válida")},
        {postgres ? QStringLiteral("SELECT repeat('x', 2000000) AS t") : QStringLiteral("SELECT zeroblob(2000000) AS t"),
         QStringLiteral("supera el límite de 1 MB")},
        {QStringLiteral("SELECT a.*, b.* FROM NM_ACUMU a, NM_ACUMU b"), QStringLiteral("supera el límite de 1 MB")},
    };
    for (const auto &failure : failures) {
        SCOPED_TRACE(failure.sql.toStdString());
        try {
            openRows(connection, QStringLiteral("DtsPTemporal"), failure.sql);
            ADD_FAILURE() << "served";
        } catch (const Exception &error) {
            EXPECT_TRUE(error.message().contains(failure.error)) << error.message().toStdString();
        }
        // The same connection must then give a whole result: leftovers of the failed reply would
        // be read as part of this one.
        EXPECT_EQ(openContracts(connection).rowCount(), 60);
    }
}

// The engine's name becomes the suffix of the test name, where GoogleTest accepts only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Engines, Transport, testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return std::string(engineName(info.param)); });

TEST(TransportDown, NoServerListening)
{
    // Port 0 lets the system pick a free port. The number is read before the probe closes, as a
    // closed server has none, and afterwards nobody listens there.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    SDCOMConnection connection;
    connection.ComputerName = QStringLiteral("tcp://127.0.0.1:%1").arg(port);
    try {
        connection.Open();
        FAIL() << "connected";
    } catch (const Exception &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("No se pudo conectar"))) << error.message().toStdString();
    }
    EXPECT_FALSE(connection.Connected());
}

TEST(ComputerName, OneRuleChoosesTheServer)
{
    struct Case
    {
        const char *name;
        ServerAddress::Kind kind;
        const char *detail; // host, or database path/name
    };
    // A host with a port means TCP even without a scheme, and a bare path or file name means a
    // SQLite database in process.
    const Case cases[] = {
        {"127.0.0.1:4100", ServerAddress::Kind::Tcp, "127.0.0.1"},
        {"tcp://servidor.local:4100", ServerAddress::Kind::Tcp, "servidor.local"},
        {"sqlite:/data/demo.sqlite", ServerAddress::Kind::InProcess, "/data/demo.sqlite"},
        {"/data/demo.sqlite", ServerAddress::Kind::InProcess, "/data/demo.sqlite"},
        {"demo.sqlite", ServerAddress::Kind::InProcess, "demo.sqlite"},
        {"postgresql://zorvan@db:5433/nomina", ServerAddress::Kind::InProcess, "nomina"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ServerAddress address = ServerAddress::fromComputerName(QString::fromLatin1(c.name));
        EXPECT_EQ(address.kind, c.kind);
        // Which field holds the detail depends on the kind and, in process, on the engine: SQLite
        // has a path, PostgreSQL a database name.
        const QString detail = address.kind == ServerAddress::Kind::Tcp ? address.host
                               : address.database.engine == Engine::SQLite ? address.database.path
                                                                           : address.database.databaseName;
        EXPECT_EQ(detail, QString::fromLatin1(c.detail));
    }
    // A null name falls back to this variable, which is removed again so that later tests in the
    // same program do not see it.
    qputenv("ZORVAN_DB", "/tmp/elegida.sqlite");
    EXPECT_EQ(ServerAddress::fromComputerName(QString()).database.path, "/tmp/elegida.sqlite");
    qunsetenv("ZORVAN_DB");
    // The largest TCP port is 65535.
    EXPECT_THROW(ServerAddress::fromComputerName(QStringLiteral("tcp://127.0.0.1:99999")), Exception);
}

} // namespace
