#pragma once

#include "DatabaseLocation.h"

#include <QAtomicInt>
#include <QTcpServer>

// The TCP server: each connection is one session served on its own thread. A connection beyond
// the limit is told so and closed; a malformed, oversized or stalled frame closes its own
// connection only.
class Listener : public QTcpServer
{
    Q_OBJECT

public:
    static constexpr int idleTimeoutMs = 8 * 3600 * 1000; // between two requests
    static constexpr int frameTimeoutMs = 30000;          // for the rest of a frame once begun

    Listener(const DatabaseLocation &location, int maxConnections, QObject *parent = nullptr);

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    DatabaseLocation m_location;
    int m_maxConnections;
    QAtomicInt m_active;
};
