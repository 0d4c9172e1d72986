#pragma once

#include "FrameSocket.h"
#include "ServerChannel.h"
#include "Wire.h"

// A session with a server over TCP: one connection, one request at a time.
class TcpChannel : public ServerChannel
{
public:
    static constexpr int connectTimeoutMs = 5000;
    // A server that sends nothing for this long during a call is taken for frozen; one working
    // on a long statement sends keep-alive frames.
    static constexpr int defaultCallTimeoutMs = 30000;
    // Time a reply has, from its first byte, to arrive whole.
    static constexpr int transferTimeoutMs = 120000;

    // Raises Exception when the server cannot be reached.
    TcpChannel(const QString &host, quint16 port, int callTimeoutMs = defaultCallTimeoutMs);

    Variant call(const QString &method, VariantList &args) override;
    DataPacket getRecords(const QString &providerName, const QString &commandText, const TParams &params) override;
    bool isOpen() const override { return m_socket.isOpen(); }

private:
    Wire::Reply exchange(const QByteArray &request);
    [[noreturn]] void fail(const QString &reason);

    QString m_address;
    int m_callTimeoutMs;
    FrameSocket m_socket;
};
