#include "Listener.h"

#include "FrameSocket.h"
#include "ServerSession.h"
#include "Wire.h"

#include <QThread>

namespace {

constexpr int replyTimeoutMs = 60000;

QByteArray handle(ServerSession &session, Wire::Request &request)
{
    try {
        if (request.op == QLatin1String("call")) {
            const Variant result = session.call(request.method, request.args);
            return Wire::encodeCallReply(result, request.args);
        }
        if (request.op == QLatin1String("records"))
            return Wire::encodeRecordsReply(session.getRecords(request.provider, request.text, request.params));
        return Wire::encodeError(Exception(QStringLiteral("Operación desconocida: %1").arg(request.op)));
    } catch (const Exception &error) {
        return Wire::encodeError(error);
    } catch (const std::exception &error) {
        return Wire::encodeError(Exception(QString::fromLocal8Bit(error.what())));
    }
}

void serve(qintptr descriptor, const DatabaseLocation &location)
{
    FrameSocket socket{int(descriptor)};
    std::unique_ptr<ServerSession> session;
    try {
        session = std::make_unique<ServerSession>(location);
    } catch (const Exception &error) {
        socket.write(Wire::encodeError(error), replyTimeoutMs);
        return;
    }
    for (;;) {
        QByteArrayView body;
        if (socket.read(FrameSocket::requestLimit, Listener::idleTimeoutMs, Listener::frameTimeoutMs, body)
            != FrameSocket::Status::Ok)
            break;
        Wire::Request request;
        try {
            request = Wire::decodeRequest(body);
        } catch (const Wire::EMalformedMessage &) {
            break; // a peer that does not speak this transport gets nothing more
        }
        if (!socket.write(handle(*session, request), replyTimeoutMs))
            break;
    }
}

} // namespace

Listener::Listener(const DatabaseLocation &location, int maxConnections, QObject *parent)
    : QTcpServer(parent), m_location(location), m_maxConnections(maxConnections)
{
}

void Listener::incomingConnection(qintptr socketDescriptor)
{
    if (m_active.fetchAndAddOrdered(1) >= m_maxConnections) {
        m_active.fetchAndAddOrdered(-1);
        FrameSocket(int(socketDescriptor))
            .write(Wire::encodeError(Exception(QStringLiteral("El servidor de aplicaciones no admite más conexiones"))),
                   1000);
        return;
    }
    QThread *thread = QThread::create([this, socketDescriptor] {
        serve(socketDescriptor, m_location);
        m_active.fetchAndAddOrdered(-1);
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}
