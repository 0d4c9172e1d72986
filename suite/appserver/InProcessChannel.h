#pragma once

#include "ServerChannel.h"
#include "ServerSession.h"

#include <QAbstractEventDispatcher>
#include <QTimer>

// The server running inside the client's process, on the client's thread. When that thread runs
// an event loop, the session is told it went quiet once a burst of requests has ended.
class InProcessChannel : public ServerChannel
{
public:
    explicit InProcessChannel(const DatabaseLocation &location) : m_session(location)
    {
        m_quiet.setSingleShot(true);
        m_quiet.setInterval(quietMs);
        QObject::connect(&m_quiet, &QTimer::timeout, [this] { m_session.idle(); });
    }

    Variant call(const QString &method, VariantList &args) override
    {
        noteRequest();
        return m_session.call(method, args);
    }
    DataPacket getRecords(const QString &providerName, const QString &commandText, const TParams &params) override
    {
        noteRequest();
        return m_session.getRecords(providerName, commandText, params);
    }
    bool isOpen() const override { return true; }

private:
    static constexpr int quietMs = 50;

    // Starting the timer once a burst, not at every request, keeps requests cheap: a request
    // within its time finds the session's snapshot still young or renews it itself.
    void noteRequest()
    {
        if (!m_quiet.isActive() && QAbstractEventDispatcher::instance())
            m_quiet.start();
    }

    ServerSession m_session;
    QTimer m_quiet;
};
