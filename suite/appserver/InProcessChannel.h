#pragma once

#include "ServerChannel.h"
#include "ServerSession.h"

// The server running inside the client's process, on the client's thread.
class InProcessChannel : public ServerChannel
{
public:
    explicit InProcessChannel(const DatabaseLocation &location) : m_session(location) {}

    Variant call(const QString &method, VariantList &args) override { return m_session.call(method, args); }
    DataPacket getRecords(const QString &providerName, const QString &commandText, const TParams &params) override
    {
        return m_session.getRecords(providerName, commandText, params);
    }
    bool isOpen() const override { return true; }

private:
    ServerSession m_session;
};
