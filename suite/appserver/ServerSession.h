#pragma once

#include "AccountStore.h"
#include "ClientStatement.h"
#include "DatabaseLocation.h"
#include "SqlConnection.h"
#include "platform/data/DataPacket.h"
#include "platform/data/Param.h"
#include "platform/rtl/Variant.h"

#include <QHash>

#include <memory>

// One client's session with the application server, on the thread that created it: log-in
// state, current company, and the providers. Nothing but ProgramLogin is served before a
// successful log-in.
//
// Methods are called by name (letter case ignored) with their arguments by reference; a method
// may replace its arguments, and answers with its result (Empty when it has none):
//   ProgramLogin(values, results, errorText) -> code: values is the array of the eight log-in
//     values (value 0 carries the session token, value 1 the user, value 4 the company);
//     results receives the array of results 0 to 15, errorText the reason of a refusal. Code 1
//     refuses (unknown user, missing, wrong or expired token), 2 accepts a session that is no
//     longer confirmed, 0 accepts.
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
    // Raises EDatabaseError when the database cannot be opened.
    explicit ServerSession(const DatabaseLocation &location);
    ~ServerSession();

    Variant call(const QString &method, VariantList &args);
    // Rows of a provider: the server's own statement, or the client's SELECT with its
    // parameters bound by name. Raises EDatabaseError.
    DataPacket getRecords(const QString &providerName, const QString &commandText, const TParams &params);

    bool isLoggedIn() const { return m_loggedIn; }

private:
    // A client text as it was checked, prepared and described at its first run.
    struct Statement
    {
        ClientStatement parsed;
        std::shared_ptr<QSqlQuery> query;
        QVector<ColumnDef> columns;
        bool columnsKnown = false; // false while a column's kind came from a run without rows
    };

    Variant programLogin(VariantList &args);
    Variant assignCompany(VariantList &args);
    Variant recordExit(VariantList &args);
    Variant serverFunction(const QString &name, VariantList &args);
    Variant noteFunction(const QString &name, const Variant &dataIn, VariantList &args);
    Variant loginResults(const UserAccount &user, int companyCode);
    void requireLogin() const;

    DataPacket runStatement(const QString &text, const TParams &params);
    Statement &statementFor(const QString &text);
    void describeColumns(Statement &statement, const QString &text) const;
    SqlConnection &reader();

    DatabaseLocation m_location;
    std::unique_ptr<SqlConnection> m_admin;
    std::unique_ptr<SqlConnection> m_reader;
    AccountStore m_accounts;
    QHash<QString, Statement> m_statements;
    bool m_loggedIn = false;
    QString m_user;
    int m_company = 0;
    QString m_address;
    QString m_program;
};
