#include "TcpChannel.h"

#include "Frames.h"
#include "Wire.h"
#include "rtl/Exceptions.h"

#include <QCborArray>

TcpChannel::TcpChannel(const QString &host, quint16 port, int callTimeoutMs)
    : m_address(QStringLiteral("%1:%2").arg(host).arg(port)), m_callTimeoutMs(callTimeoutMs)
{
    m_socket.connectToHost(host, port);
    m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    if (!m_socket.waitForConnected(connectTimeoutMs)) {
        throw Exception(QStringLiteral("No se pudo conectar con el servidor de aplicaciones en %1: %2")
                            .arg(m_address, m_socket.errorString()));
    }
}

TcpChannel::~TcpChannel()
{
    m_socket.abort();
}

void TcpChannel::fail(const QString &reason)
{
    m_socket.abort();
    throw Exception(QStringLiteral("Servidor de aplicaciones en %1: %2").arg(m_address, reason));
}

QCborMap TcpChannel::exchange(const QCborMap &request)
{
    if (m_socket.state() != QAbstractSocket::ConnectedState)
        fail(QStringLiteral("la conexión está cerrada"));
    if (!Frames::write(m_socket, request, m_callTimeoutMs))
        fail(QStringLiteral("la conexión se perdió al enviar la llamada"));
    QCborMap reply;
    switch (Frames::read(m_socket, Frames::replyLimit, m_callTimeoutMs, m_callTimeoutMs, reply)) {
    case Frames::Status::Ok:
        break;
    case Frames::Status::Closed:
        fail(QStringLiteral("el servidor cerró la conexión durante la llamada"));
    case Frames::Status::TimedOut:
        fail(QStringLiteral("el servidor no respondió a tiempo"));
    case Frames::Status::TooLarge:
        fail(QStringLiteral("la respuesta excede el tamaño permitido"));
    case Frames::Status::Malformed:
        fail(QStringLiteral("respuesta mal formada"));
    }
    if (!reply.value(QStringLiteral("ok")).toBool())
        Wire::errorOf(reply)->raise();
    return reply;
}

Variant TcpChannel::call(const QString &method, VariantList &args)
{
    const QCborMap reply = exchange(Wire::callRequest(method, args));
    const QCborArray returned = reply.value(QStringLiteral("args")).toArray();
    for (qsizetype i = 0; i < returned.size() && i < args.size(); ++i)
        args[i] = Wire::toVariant(returned.at(i));
    return Wire::toVariant(reply.value(QStringLiteral("result")));
}

DataPacket TcpChannel::getRecords(const QString &providerName, const QString &commandText, const TParams &params)
{
    return Wire::toPacket(exchange(Wire::recordsRequest(providerName, commandText, params))
                              .value(QStringLiteral("packet")));
}
