#pragma once

#include "DatabaseLocation.h"
#include "ServerLimits.h"

#include <QHash>
#include <QTcpServer>

#include <list>
#include <mutex>
#include <thread>

class FrameSocket;

// The TCP server: each connection is one session served on its own thread. A connection only
// takes one of the session slots once it has logged in; until then it has a short time to do
// so, and each peer address may hold only a few such connections. A connection beyond a limit
// is told so and closed; a malformed, oversized or stalled frame closes its own connection only.
// Destroying the listener closes every connection and waits for its thread.
class Listener : public QTcpServer
{
    Q_OBJECT

public:
    Listener(const DatabaseLocation &location, int maxSessions, const ServerLimits &limits, QObject *parent = nullptr);
    ~Listener() override;

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    struct Worker
    {
        int descriptor = -1; // -1 once the worker has closed its socket
        QString address;
        bool pending = true; // not logged in yet
        bool holdsSlot = false;
        bool done = false;
        std::thread thread;
    };

    // Why a new connection from this address is refused; empty when it is accepted.
    QString refusalFor(const QString &address) const;
    void serve(Worker &worker);
    // Moves a connection that has logged in from the pending ones to a session slot; false when
    // every slot is taken.
    bool takeSlot(Worker &worker);
    void finish(Worker &worker, FrameSocket &socket);
    void joinFinished();

    DatabaseLocation m_location;
    int m_maxSessions;
    ServerLimits m_limits;
    mutable std::mutex m_mutex;
    std::list<Worker> m_workers;
    QHash<QString, int> m_pendingByAddress;
    int m_pending = 0;
    int m_sessions = 0;
};
