#include "HostArguments.h"

#include "suite/appserver/AccountStore.h"
#include "suite/appserver/ServerChannel.h"
#include "suite/appserver/SqlConnection.h"

#include "platform/rtl/Exceptions.h"

#include <QCoreApplication>
#include <QDateTime>

void completeFromEmbeddedServer(HostArguments &arguments)
{
    if (!arguments.loginValue0.isEmpty() && !arguments.permissions.isEmpty())
        return;
    const ServerAddress address = ServerAddress::fromComputerName(arguments.server);
    if (address.kind != ServerAddress::Kind::InProcess)
        throw Exception(QStringLiteral("Con un servidor por TCP indique --token y --permissions"));
    SqlConnection connection(address.database, SqlConnection::Access::ReadWrite);
    AccountStore accounts(connection);
    const std::optional<UserAccount> user = accounts.findUser(arguments.user);
    if (!user)
        throw Exception(QStringLiteral("El usuario %1 no existe en el servidor").arg(arguments.user));
    if (arguments.permissions.isEmpty()) {
        const QVector<CompanyEntry> companies = accounts.companies(user->code);
        const QString company = companies.isEmpty() ? QString() : QString::number(companies.first().code);
        arguments.permissions = company + user->typeLetter + user->permissionFlags;
    }
    if (arguments.loginValue0.isEmpty())
        arguments.loginValue0 = accounts.createSession(user->code);
}

QString menuVersionAndDate()
{
    return QCoreApplication::applicationVersion() + u';'
           + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
}
