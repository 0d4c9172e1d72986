#include "Listener.h"

#include "Frames.h"
#include "ServerSession.h"
#include "Wire.h"

#include <QCborArray>

#include <QTcpSocket>
#include <QThread>

namespace {

constexpr int replyTimeoutMs = 60000;

QCborMap handle(ServerSession &session, const QCborMap &request)
{
    try {
        const QString op = request.value(QStringLiteral("op")).toString();
        if (op == QLatin1String("call")) {
            VariantList args;
            for (const QCborValue &arg : request.value(QStringLiteral("args")).toArray())
                args.append(Wire::toVariant(arg));
            const Variant result = session.call(request.value(QStringLiteral("method")).toString(), args);
            return Wire::callReply(result, args);
        }
        if (op == QLatin1String("records")) {
            return Wire::recordsReply(session.getRecords(request.value(QStringLiteral("provider")).toString(),
                                                         request.value(QStringLiteral("text")).toString(),
                                                         Wire::toParams(request.value(QStringLiteral("params")))));
        }
        return Wire::errorReply(Exception(QStringLiteral("Operación desconocida: %1").arg(op)));
    } catch (const Exception &error) {
        return Wire::errorReply(error);
    } catch (const std::exception &error) {
        return Wire::errorReply(Exception(QString::fromLocal8Bit(error.what())));
    }
}

void serve(qintptr descriptor, const DatabaseLocation &location)
{
    QTcpSocket socket;
    if (!socket.setSocketDescriptor(descriptor))
        return;
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    std::unique_ptr<ServerSession> session;
    try {
        session = std::make_unique<ServerSession>(location);
    } catch (const Exception &error) {
        Frames::write(socket, Wire::errorReply(error), replyTimeoutMs);
        return;
    }
    for (;;) {
        QCborMap request;
        if (Frames::read(socket, Frames::requestLimit, Listener::idleTimeoutMs, Listener::frameTimeoutMs, request)
            != Frames::Status::Ok)
            break;
        if (!Frames::write(socket, handle(*session, request), replyTimeoutMs))
            break;
    }
    socket.abort();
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
        QTcpSocket socket;
        socket.setSocketDescriptor(socketDescriptor);
        Frames::write(socket,
                      Wire::errorReply(Exception(QStringLiteral("El servidor de aplicaciones no admite más conexiones"))),
                      1000);
        socket.abort();
        return;
    }
    QThread *thread = QThread::create([this, socketDescriptor] {
        serve(socketDescriptor, m_location);
        m_active.fetchAndAddOrdered(-1);
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}
