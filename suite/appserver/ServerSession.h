#pragma once

#include "AccountStore.h"
#include "ClientSql.h"
#include "DatabaseLocation.h"
#include "ServerLimits.h"
#include "SqlConnection.h"
#include "platform/data/DataPacket.h"
#include "platform/data/Param.h"
#include "platform/rtl/Variant.h"

#include <functional>
#include <memory>

// One client's session with the application server, on the thread that created it: log-in
// state, current company, and the providers. Nothing but ProgramLogin is served before a
// successful log-in, and the database is not opened before the first request.
//
// Methods are called by name (letter case ignored) with their arguments by reference; a method
// may replace its arguments, and answers with its result (Empty when it has none):
//   ProgramLogin(values, results, errorText) -> code: values is the array of the eight log-in
//     values (value 0 carries the session token, value 1 the user, value 4 the company);
//     results receives the array of results 0 to 15, errorText the reason of a refusal. Code 1
//     refuses (unknown user, missing, wrong or expired token), 2 accepts a session that is no
//     longer confirmed, 0 accepts; a company that is not one of the user's is not taken.
//   AsignaEmpresa(array of one company code) -> Empty; the company must be one of the user's.
//   ActualizarSalidas(programCode) -> Empty; records the program's exit.
//   ExistenNotas, LeerNotas, ListarNotas, AgregarNota, BorrarNota, FechaServidor (dataIn, dataOut,
//     errorText) -> 0, or 1 with errorText: the named server functions. dataIn of the note
//     functions is [programCode, formName], an empty program standing for the one of the log-in;
//     ListarNotas answers an array of [number, writer, written at, text]; AgregarNota takes the
//     text as a third value and records the session's user as the writer; BorrarNota takes the
//     note's number.
// An unknown method raises Exception naming it.
class ServerSession
{
public:
    explicit ServerSession(const DatabaseLocation &location);
    ~ServerSession();

    // Asked while a client statement runs; once it answers true the statement is cancelled.
    void setClientGone(std::function<bool()> clientGone) { m_clientGone = std::move(clientGone); }

    // Raise EDatabaseError when the database cannot be opened.
    Variant call(const QString &method, VariantList &args);
    // Rows of a provider: the server's own statement, or the client's SELECT with its
    // parameters bound by name. Raises EDatabaseError. The rows go to the sink as the engine
    // yields them, or are gathered into a packet.
    void getRecords(const QString &providerName, const QString &commandText, const TParams &params, RowSink &rows);
    DataPacket getRecords(const QString &providerName, const QString &commandText, const TParams &params);

    bool isLoggedIn() const { return m_loggedIn; }
    // The client has gone quiet: what its burst of statements shared is given back.
    void idle();

private:
    AccountStore &accounts();
    // Runs a request; a loss of the server's own connection is told clearly, and the next
    // request opens a new one.
    template<typename Work>
    auto guarded(Work work) -> decltype(work());
    Variant dispatch(const QString &method, VariantList &args);
    void providerRecords(const QString &providerName, const QString &commandText, const TParams &params,
                         RowSink &rows);
    Variant programLogin(VariantList &args);
    Variant assignCompany(VariantList &args);
    Variant recordExit(VariantList &args);
    Variant serverFunction(const QString &name, VariantList &args);
    Variant noteFunction(const QString &name, const Variant &dataIn, VariantList &args);
    Variant loginResults(const UserAccount &user, int companyCode);
    void requireLoggedIn() const;
    // Refuses the request unless the session is logged in, its token still kept and its user
    // not blocked; a refused session is logged out.
    void requireLogin();
    // Logs the session out and refuses the request with the reason.
    [[noreturn]] void endSession(const QString &reason);

    void runStatement(const QString &text, const TParams &params, RowSink &rows);
    ClientSql &clientSql();

    DatabaseLocation m_location;
    std::unique_ptr<SqlConnection> m_admin;
    std::unique_ptr<AccountStore> m_accounts;
    std::unique_ptr<ClientSql> m_clientSql;
    std::function<bool()> m_clientGone;
    ServerLimits m_limits;
    QVector<int> m_companies; // the user's, at log-in
    bool m_loggedIn = false;
    QString m_user;
    QString m_token;
    int m_company = 0;
    QString m_address;
    QString m_program;
};
