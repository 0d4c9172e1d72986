#pragma once

#include "ServerChannel.h"

#include <QCborMap>
#include <QTcpSocket>

// A session with a server over TCP: one connection, one request at a time.
class TcpChannel : public ServerChannel
{
public:
    static constexpr int connectTimeoutMs = 5000;
    static constexpr int defaultCallTimeoutMs = 120000;

    // Raises Exception when the server cannot be reached.
    TcpChannel(const QString &host, quint16 port, int callTimeoutMs = defaultCallTimeoutMs);
    ~TcpChannel() override;

    Variant call(const QString &method, VariantList &args) override;
    DataPacket getRecords(const QString &providerName, const QString &commandText, const TParams &params) override;
    bool isOpen() const override { return m_socket.state() == QAbstractSocket::ConnectedState; }

private:
    QCborMap exchange(const QCborMap &request);
    [[noreturn]] void fail(const QString &reason);

    QString m_address;
    int m_callTimeoutMs;
    QTcpSocket m_socket;
};
