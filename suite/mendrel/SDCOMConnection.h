#pragma once

#include "platform/data/ProviderServer.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Variant.h"

#include <memory>

class SDCOMConnection;
class ServerChannel;

// The connection's late-bound server object. call() runs the server's method of that name
// (letter case ignored) with the arguments by reference: the server may replace any of them,
// and its answer is the result (Empty when the method has none). The methods are those of the
// application server (ProgramLogin, AsignaEmpresa, ActualizarSalidas and the named server
// functions, see suite/appserver/ServerSession.h), and Set_Appserver(protocol, computer),
// answered here: a computer that is not empty re-points the connection by the computer-name
// rule (suite/appserver/ServerChannel.h), ending the session it had.
// Failures raise the server's error with its class, or Exception when the server cannot be
// reached or goes away.
class AppServerObject
{
public:
    Variant call(const QString &method, VariantList &args);

private:
    friend class SDCOMConnection;
    explicit AppServerObject(SDCOMConnection &connection) : m_connection(connection) {}
    SDCOMConnection &m_connection;
};

// The connection to the application server. ComputerName chooses the server: a database
// location runs it in this process (empty: the default database), HOST:PORT reaches it over
// TCP. The other identity texts are kept as the module sets them; they choose nothing.
// Asking for AppServer or for rows connects first when the connection is closed.
class SDCOMConnection : public TComponent, public IProviderServer
{
    Q_OBJECT

public:
    explicit SDCOMConnection(QObject *owner = nullptr, const QString &name = QString());
    ~SDCOMConnection() override;

    // The identity texts under their names in the suite's package; SetServerGUID and
    // SetServerName are the connection's own identity of the second server.
    QString ComputerName;
    QString ServerGUID;
    QString ServerName;
    QString SetServerGUID;
    QString SetServerName;
    QString PublicKeyToken;

    bool Connected() const;
    // Connecting opens a session with the server ComputerName names (raises Exception when it
    // cannot); disconnecting ends it.
    void SetConnected(bool connected);
    void Open() { SetConnected(true); }
    void Close() { SetConnected(false); }

    AppServerObject &AppServer();

    DataPacket getRecords(const QString &providerName, const QString &commandText,
                          const TParams &params) override;

private:
    friend class AppServerObject;
    ServerChannel &channel();
    void repoint(const QString &computerName);
    // Forgets a channel whose transport failed, so that the next call connects again.
    void dropIfBroken();

    std::unique_ptr<ServerChannel> m_channel;
    AppServerObject m_appServer;
};
