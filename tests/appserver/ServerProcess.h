#pragma once

#include "TestDatabase.h"

#include "platform/rtl/Exceptions.h"
#include "suite/appserver/FrameSocket.h"
#include "suite/appserver/Wire.h"

#include <QProcess>

struct ProgramRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// One zorvan-appserver command run to its end, with this standard input.
inline ProgramRun runProgram(const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    process.start(QStringLiteral(ZORVAN_APPSERVER_PROGRAM), arguments);
    process.waitForStarted();
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(120000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// The zorvan-appserver program serving a test database on a free loopback port.
class ServerProcess
{
public:
    ServerProcess(const TestDatabase &database, int connections)
    {
        m_process.setProgram(QStringLiteral(ZORVAN_APPSERVER_PROGRAM));
        m_process.setArguments({"serve", "--listen", "127.0.0.1:0", "--db", database.computerName(), "--connections",
                                QString::number(connections)});
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        if (!m_process.waitForStarted(10000) || !m_process.waitForReadyRead(20000))
            throw Exception(QStringLiteral("the server did not start"));
        const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
        m_port = line.section(u':', -1).toUShort();
        if (m_port == 0)
            throw Exception(QStringLiteral("unexpected first line: ") + line);
    }
    ~ServerProcess()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    QString computerName() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    quint16 port() const { return m_port; }
    qint64 pid() const { return m_process.processId(); }
    void waitUntilGone() { m_process.waitForFinished(10000); }
    // Asks the server to stop as a service manager would; true when it ended by itself, with 0.
    bool stopsWithin(int ms)
    {
        m_process.terminate();
        return m_process.waitForFinished(ms) && m_process.exitStatus() == QProcess::NormalExit
               && m_process.exitCode() == 0;
    }

private:
    QProcess m_process;
    quint16 m_port = 0;
};

// One request over a raw connection, as the TCP channel sends it; the reply, or a reply with
// ok false and errorClass "closed" when the server answers nothing.
inline Wire::Reply exchange(FrameSocket &socket, const QByteArray &request, int timeoutMs = 10000)
{
    Wire::Reply reply;
    QByteArrayView body;
    if (!socket.write(request, timeoutMs)
        || socket.readReply(FrameSocket::replyLimit, timeoutMs, timeoutMs, body) != FrameSocket::Status::Ok) {
        reply.errorClass = QStringLiteral("closed");
        return reply;
    }
    return Wire::decodeReply(body);
}

// The log-in of a raw connection; true when the server accepted it.
inline bool logInRaw(FrameSocket &socket, const QString &user, const QString &token)
{
    const VariantList values = {token, user, QString(), QStringLiteral("A"), int32_t(1), QStringLiteral("ROzuzuve"),
                                QStringLiteral("127.0.0.1"), QStringLiteral("DCOM")};
    const Wire::Reply reply =
        exchange(socket, Wire::encodeCall(QStringLiteral("ProgramLogin"), {Variant(values), Variant(VariantList()), QString()}));
    return reply.ok && reply.result.toInt() != 1;
}
