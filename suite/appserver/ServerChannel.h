#pragma once

#include "DatabaseLocation.h"
#include "platform/data/DataPacket.h"
#include "platform/data/Param.h"
#include "platform/rtl/Variant.h"

#include <QString>

#include <memory>

// Where a computer name points: the server in this process on a database, or a server over TCP.
// The rule: "tcp://HOST:PORT" or "HOST:PORT" (a name or address, a colon, digits only) is TCP;
// anything else is a database location for the in-process server ("sqlite:PATH", a path,
// "postgresql://..."); an empty name is the default database, ZORVAN_DB when set, else
// zorvan.sqlite in the user's data folder.
struct ServerAddress
{
    enum class Kind { InProcess, Tcp };
    Kind kind = Kind::InProcess;
    DatabaseLocation database;
    QString host;
    quint16 port = 0;

    // Raises Exception for a name that matches neither form.
    static ServerAddress fromComputerName(const QString &computerName);
    static QString defaultDatabase();
};

// One session with an application server. Calls block until the answer comes; failures raise
// the server's error with its class, or Exception when the server cannot be reached, refuses,
// or goes away during a call.
class ServerChannel
{
public:
    virtual ~ServerChannel() = default;
    virtual Variant call(const QString &method, VariantList &args) = 0;
    virtual DataPacket getRecords(const QString &providerName, const QString &commandText, const TParams &params) = 0;
    // False once the transport has failed; the session is then gone.
    virtual bool isOpen() const = 0;

    // Connects to what the computer name points at.
    static std::unique_ptr<ServerChannel> open(const QString &computerName);
};
