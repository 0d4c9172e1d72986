/*
 * Carries each call or record request to the application server as one blocking exchange: the
 * request is encoded by Wire, sent through the framed socket, and its reply is decoded and
 * returned or raised as the server's error. Failures of the transport itself go through fail(),
 * which closes the socket, so later exchanges are refused at once.
 */
#include "TcpChannel.h"

#include "Wire.h"
#include "platform/rtl/Exceptions.h"

TcpChannel::TcpChannel(const QString &host, quint16 port, int callTimeoutMs)
    : m_address(QStringLiteral("%1:%2").arg(host).arg(port)), m_callTimeoutMs(callTimeoutMs),
      m_socket(FrameSocket::connectTo(host, port, connectTimeoutMs))
{
}

void TcpChannel::fail(const QString &reason)
{
    // Closed before raising, because a late reply left in the stream would be taken for the answer
    // to the next request.
    m_socket.close();
    throw Exception(QStringLiteral("Servidor de aplicaciones en %1: %2").arg(m_address, reason));
}

Wire::Reply TcpChannel::exchange(const QByteArray &request)
{
    if (!m_socket.isOpen())
        fail(QStringLiteral("la conexión está cerrada"));
    if (!m_socket.write(request, m_callTimeoutMs))
        fail(QStringLiteral("la conexión se perdió al enviar la llamada"));
    QByteArrayView body;
    switch (m_socket.readReply(FrameSocket::replyLimit, m_callTimeoutMs, transferTimeoutMs, body)) {
    case FrameSocket::Status::Ok:
        break;
    case FrameSocket::Status::Closed:
        fail(QStringLiteral("el servidor cerró la conexión durante la llamada"));
    case FrameSocket::Status::TimedOut:
        fail(QStringLiteral("el servidor no respondió a tiempo"));
    case FrameSocket::Status::TooLarge:
        fail(QStringLiteral("la respuesta excede el tamaño permitido"));
    }
    Wire::Reply reply;
    try {
        reply = Wire::decodeReply(body);
    } catch (const Wire::EMalformedMessage &) {
        fail(QStringLiteral("respuesta mal formada"));
    }
    // An error reported by the server leaves the connection open, since its reply was read whole.
    if (!reply.ok)
        reply.error()->raise();
    return reply;
}

Variant TcpChannel::call(const QString &method, VariantList &args)
{
    Wire::Reply reply = exchange(Wire::encodeCall(method, args));
    // Arguments go back by position, up to the shorter of the two lists.
    for (qsizetype i = 0; i < reply.args.size() && i < args.size(); ++i)
        args[i] = std::move(reply.args[i]);
    return reply.result;
}

DataPacket TcpChannel::getRecords(const QString &providerName, const QString &commandText, const TParams &params)
{
    return std::move(exchange(Wire::encodeRecords(providerName, commandText, params)).packet);
}
