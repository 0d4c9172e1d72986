/*
 * Reaches the application server through one ServerChannel, opened on first need and shared by
 * method calls and row requests. When either fails, the channel is dropped if it is no longer
 * open, and the error goes on to the caller.
 */
#include "SDCOMConnection.h"

#include "suite/appserver/ServerChannel.h"

Variant AppServerObject::call(const QString &method, VariantList &args)
{
    if (method.compare(QLatin1String("Set_Appserver"), Qt::CaseInsensitive) == 0) {
        // The computer is the second argument; without it the current session stays.
        const QString computer = args.size() > 1 ? args[1].toString() : QString();
        if (!computer.isEmpty())
            m_connection.repoint(computer);
        return {};
    }
    ServerChannel &channel = m_connection.channel();
    try {
        return channel.call(method, args);
    } catch (...) {
        // An error raised by the server over a channel still open leaves the session in place.
        m_connection.dropIfBroken();
        throw;
    }
}

SDCOMConnection::SDCOMConnection(QObject *owner, const QString &name) : TComponent(owner, name), m_appServer(*this)
{
}

// Defined here because unique_ptr needs the complete ServerChannel to delete it.
SDCOMConnection::~SDCOMConnection() = default;

bool SDCOMConnection::Connected() const
{
    return m_channel != nullptr;
}

void SDCOMConnection::SetConnected(bool connected)
{
    if (!connected)
        m_channel.reset();
    else if (!m_channel)
        m_channel = ServerChannel::open(ComputerName);
}

AppServerObject &SDCOMConnection::AppServer()
{
    channel();
    return m_appServer;
}

ServerChannel &SDCOMConnection::channel()
{
    SetConnected(true);
    return *m_channel;
}

void SDCOMConnection::repoint(const QString &computerName)
{
    // The old session ends first, so a failed open leaves the connection closed.
    m_channel.reset();
    m_channel = ServerChannel::open(computerName);
}

void SDCOMConnection::dropIfBroken()
{
    if (m_channel && !m_channel->isOpen())
        m_channel.reset();
}

DataPacket SDCOMConnection::getRecords(const QString &providerName, const QString &commandText, const TParams &params)
{
    ServerChannel &server = channel();
    try {
        return server.getRecords(providerName, commandText, params);
    } catch (...) {
        dropIfBroken();
        throw;
    }
}
