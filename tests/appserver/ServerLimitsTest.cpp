#include "ContractsSql.h"
#include "LoginHelpers.h"
#include "ServerProcess.h"
#include "TestDatabase.h"

#include "platform/data/ClientDataSet.h"
#include "suite/appserver/AccountStore.h"
#include "suite/appserver/TcpChannel.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSqlQuery>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

namespace {

// Stops the process and waits until the system has stopped it: the signal arrives a moment after
// kill() returns, time enough for a quick answer.
void stopProcess(pid_t pid)
{
    ::kill(pid, SIGSTOP);
    for (QDeadlineTimer deadline(5000); !deadline.hasExpired(); QThread::msleep(5)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return;
        const QByteArray fields = stat.readAll();
        // The state follows the command name, which stands in parentheses.
        const qsizetype end = fields.lastIndexOf(')');
        if (end >= 0 && fields.mid(end + 2, 1) == "T")
            return;
    }
}

// A TCP connection to the server from a loopback address of our choice, so that many peers
// can be told apart.
class RawConnection
{
public:
    RawConnection(const QString &source, quint16 port)
    {
        m_descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, source.toLatin1().constData(), &local.sin_addr);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(port);
        server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(m_descriptor, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0
            || ::connect(m_descriptor, reinterpret_cast<sockaddr *>(&server), sizeof server) != 0)
            throw Exception(QStringLiteral("no connection from %1").arg(source));
    }
    ~RawConnection() { ::close(m_descriptor); }
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;

    void send(const QByteArray &bytes) { ::send(m_descriptor, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL); }
    // True when the server has closed the connection by then; what it sent before is read.
    bool closedWithin(int ms, QByteArray *received = nullptr)
    {
        const QDeadlineTimer deadline(ms);
        for (;;) {
            pollfd entry{m_descriptor, POLLIN, 0};
            if (::poll(&entry, 1, int(qMax<qint64>(0, deadline.remainingTime()))) <= 0)
                return false;
            char buffer[4096];
            const ssize_t got = ::recv(m_descriptor, buffer, sizeof buffer, 0);
            if (got <= 0)
                return true;
            if (received)
                received->append(buffer, got);
        }
    }

private:
    int m_descriptor = -1;
};

QString peer(int index)
{
    return QStringLiteral("127.0.%1.%2").arg(1 + index / 250).arg(1 + index % 250);
}

int contractsThrough(SDCOMConnection &connection)
{
    TClientDataSet contracts;
    contracts.SetRemoteServer(&connection);
    contracts.SetProviderName(QStringLiteral("DtsPNmContr"));
    for (const QString &line : contractsLines)
        contracts.SQL().Add(line);
    contracts.Open();
    return contracts.RecordCount();
}

class ServerLimitsTest : public testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT(GetParam());
        m_database = std::make_unique<TestDatabase>(GetParam(), 30);
    }

    void set(const QString &name, const QString &value) { AccountStore(m_database->admin()).setSetting(name, value); }

    void startServer(int sessions) { m_server = std::make_unique<ServerProcess>(*m_database, sessions); }

    void logIn(SDCOMConnection &connection)
    {
        connection.ComputerName = m_server->computerName();
        ASSERT_EQ(programLogin(connection, QStringLiteral("ADMIN"), m_database->tokenOf("ADMIN")).code, 0);
    }

    // Backends open on the test database, the test's own included.
    int backends()
    {
        QSqlQuery &count = m_database->admin().run(
            QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database()"));
        count.next();
        const int result = count.value(0).toInt();
        count.finish();
        return result;
    }

    std::unique_ptr<TestDatabase> m_database;
    std::unique_ptr<ServerProcess> m_server;
};

// Idle, half-sent and trickling connections that never log in neither lock anyone out nor
// open a database connection, and are closed once the log-in time has passed.
TEST_P(ServerLimitsTest, ConnectionsThatDoNotLogInHoldNothingAndAreClosedSoon)
{
    set(Setting::loginTimeoutSeconds, QStringLiteral("2"));
    startServer(2);
    const int backendsBefore = GetParam() == Engine::PostgreSQL ? backends() : 0;
    std::vector<std::unique_ptr<RawConnection>> hostile;
    for (int i = 0; i < 500; ++i) {
        hostile.push_back(std::make_unique<RawConnection>(peer(i), m_server->port()));
        if (i % 3 == 1)
            hostile.back()->send(QByteArray("\0\0", 2)); // half a header
        if (i % 3 == 2)
            hostile.back()->send(QByteArray("\0", 1)); // the start of a frame that trickles
    }
    for (int i = 2; i < 500; i += 3)
        hostile[size_t(i)]->send(QByteArray("\0", 1));

    SDCOMConnection client;
    logIn(client);
    EXPECT_EQ(contractsThrough(client), 30);
    if (GetParam() == Engine::PostgreSQL) {
        // The client's session holds two; the 500 others none.
        EXPECT_LE(backends(), backendsBefore + 2);
    }
    int closed = 0;
    for (auto &connection : hostile)
        closed += connection->closedWithin(4000) ? 1 : 0;
    EXPECT_EQ(closed, 500);
    // A session that has logged in is not bound by the log-in time.
    EXPECT_EQ(contractsThrough(client), 30);
}

TEST_P(ServerLimitsTest, OneAddressHoldsFewConnectionsBeforeLogIn)
{
    set(Setting::connectionsPerAddress, QStringLiteral("2"));
    startServer(4);
    RawConnection first(QStringLiteral("127.0.0.9"), m_server->port());
    RawConnection second(QStringLiteral("127.0.0.9"), m_server->port());
    RawConnection third(QStringLiteral("127.0.0.9"), m_server->port());
    QByteArray refusal;
    ASSERT_TRUE(third.closedWithin(3000, &refusal));
    ASSERT_GT(refusal.size(), 4);
    const Wire::Reply reply = Wire::decodeReply(QByteArrayView(refusal).sliced(4));
    EXPECT_FALSE(reply.ok);
    EXPECT_TRUE(reply.errorMessage.contains(QStringLiteral("desde 127.0.0.9"))) << reply.errorMessage.toStdString();
    EXPECT_FALSE(first.closedWithin(200));
    // Other addresses are not concerned.
    SDCOMConnection client;
    logIn(client);
    EXPECT_EQ(contractsThrough(client), 30);
}

// After log-in every frame must still come whole within the frame time.
TEST_P(ServerLimitsTest, APartialFrameOfALoggedInSessionClosesItAfterTheFrameTime)
{
    set(Setting::frameTimeoutSeconds, QStringLiteral("0.5"));
    startServer(2);
    FrameSocket socket = FrameSocket::connectTo(QStringLiteral("127.0.0.1"), m_server->port(), 5000);
    ASSERT_TRUE(logInRaw(socket, QStringLiteral("ADMIN"), m_database->tokenOf("ADMIN")));
    ASSERT_EQ(::send(socket.descriptor(), "\0\0", 2, MSG_NOSIGNAL), 2);
    QDeadlineTimer deadline(3000);
    while (!socket.peerClosed() && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_TRUE(socket.peerClosed());
}

const QString endless = QStringLiteral("SELECT (WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) "
                                       "SELECT COUNT(*) FROM r) AS n");

TEST_P(ServerLimitsTest, AStatementOverTheTimeLimitIsStoppedAndTheSessionGoesOn)
{
    set(Setting::statementTimeoutSeconds, QStringLiteral("1"));
    startServer(2);
    SDCOMConnection client;
    logIn(client);
    QStringList statements = {endless};
    if (GetParam() == Engine::PostgreSQL)
        statements << QStringLiteral("SELECT pg_sleep(600)");
    for (const QString &sql : statements) {
        SCOPED_TRACE(sql.toStdString());
        TClientDataSet query;
        query.SetRemoteServer(&client);
        query.SetProviderName(QStringLiteral("DtsPTemporal"));
        query.SetCommandText(sql);
        try {
            query.Open();
            ADD_FAILURE() << "the statement ended by itself";
        } catch (const EDatabaseError &error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("tiempo límite de 1 s"))) << error.message().toStdString();
        }
        EXPECT_EQ(contractsThrough(client), 30);
    }
}

// A client that leaves while its statement runs frees its session slot at once: the statement
// is cancelled, not left to run out its time.
TEST_P(ServerLimitsTest, AStatementWhoseClientLeftIsCancelled)
{
    startServer(1);
    QStringList statements = {endless};
    if (GetParam() == Engine::PostgreSQL)
        statements << QStringLiteral("SELECT pg_sleep(600)");
    for (const QString &sql : statements) {
        SCOPED_TRACE(sql.toStdString());
        {
            FrameSocket leaving = FrameSocket::connectTo(QStringLiteral("127.0.0.1"), m_server->port(), 5000);
            ASSERT_TRUE(logInRaw(leaving, QStringLiteral("ADMIN"), m_database->tokenOf("ADMIN")));
            ASSERT_TRUE(leaving.write(Wire::encodeRecords(QStringLiteral("DtsPTemporal"), sql, TParams()), 5000));
            QThread::msleep(300);
        }
        bool served = false;
        for (QDeadlineTimer deadline(10000); !served && !deadline.hasExpired(); QThread::msleep(50)) {
            FrameSocket next = FrameSocket::connectTo(QStringLiteral("127.0.0.1"), m_server->port(), 5000);
            served = logInRaw(next, QStringLiteral("ADMIN"), m_database->tokenOf("ADMIN"));
        }
        EXPECT_TRUE(served);
    }
}

// The client waits for a statement that runs longer than its call time, since the server tells
// it that it works, but takes a server that sends nothing for that long for frozen.
TEST_P(ServerLimitsTest, AFrozenServerIsReportedAfterTheCallTimeAndALongStatementIsNot)
{
    set(Setting::statementTimeoutSeconds, QStringLiteral("3"));
    startServer(2);
    TcpChannel channel(QStringLiteral("127.0.0.1"), m_server->port(), 1500);
    const VariantList values = {m_database->tokenOf("ADMIN"), QStringLiteral("ADMIN"), QString(), QStringLiteral("A"),
                                int32_t(1), QStringLiteral("ROzuzuve"), QStringLiteral("127.0.0.1"), QStringLiteral("DCOM")};
    VariantList login = {Variant(values), Variant(VariantList()), QString()};
    ASSERT_EQ(channel.call(QStringLiteral("ProgramLogin"), login).toInt(), 0);
    try {
        channel.getRecords(QStringLiteral("DtsPTemporal"), endless, TParams());
        ADD_FAILURE() << "the statement ended by itself";
    } catch (const EDatabaseError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("tiempo límite de 3 s"))) << error.message().toStdString();
    }
    stopProcess(pid_t(m_server->pid()));
    VariantList date = {Variant(), Variant(), QString()};
    try {
        channel.call(QStringLiteral("FechaServidor"), date);
        ADD_FAILURE() << "a frozen server answered";
    } catch (const Exception &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("no respondió a tiempo"))) << error.message().toStdString();
    }
    ::kill(pid_t(m_server->pid()), SIGCONT);
}

// Stopping the server closes its connections, ends the statements they run and waits for them.
TEST_P(ServerLimitsTest, StopEndsEveryConnectionAndItsStatement)
{
    startServer(4);
    SDCOMConnection idle;
    logIn(idle);
    FrameSocket busy = FrameSocket::connectTo(QStringLiteral("127.0.0.1"), m_server->port(), 5000);
    ASSERT_TRUE(logInRaw(busy, QStringLiteral("ADMIN"), m_database->tokenOf("ADMIN")));
    ASSERT_TRUE(busy.write(Wire::encodeRecords(QStringLiteral("DtsPTemporal"), endless, TParams()), 5000));
    QThread::msleep(300);
    EXPECT_TRUE(m_server->stopsWithin(5000));
}

INSTANTIATE_TEST_SUITE_P(Engines, ServerLimitsTest, testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return std::string(engineName(info.param)); });

} // namespace
