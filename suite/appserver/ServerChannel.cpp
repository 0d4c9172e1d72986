/*
 * Turns a computer name into a channel: the name is parsed into an address, whose kind decides
 * between a TCP channel and one served in this process. A malformed TCP name raises before any
 * channel is made.
 */
#include "ServerChannel.h"

#include "InProcessChannel.h"
#include "TcpChannel.h"
#include "platform/rtl/Exceptions.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

ServerAddress ServerAddress::fromComputerName(const QString &computerName)
{
    const QString name = computerName.trimmed();
    static const QRegularExpression hostPort(QStringLiteral("^(?:tcp://)?([A-Za-z0-9._-]+|\\[[0-9A-Fa-f:.]+\\]):(\\d{1,5})$"));
    ServerAddress address;
    const QRegularExpressionMatch match = hostPort.match(name);
    if (match.hasMatch()) {
        const uint port = match.captured(2).toUInt();
        // The pattern lets through numbers up to 99999, so the range is checked before the
        // narrowing to quint16, which would turn 70000 into 4464.
        if (port == 0 || port > 65535)
            throw Exception(QStringLiteral("Puerto no válido en %1").arg(name));
        address.kind = Kind::Tcp;
        // Brackets only set an IPv6 address apart from its port: [::1]:5000 gives the host ::1.
        address.host = match.captured(1).remove(u'[').remove(u']');
        address.port = quint16(port);
        return address;
    }
    // A TCP address the pattern did not accept, such as one without a port, must not pass for a
    // database path.
    if (name.startsWith(QLatin1String("tcp://"), Qt::CaseInsensitive))
        throw Exception(QStringLiteral("Dirección de servidor no válida: %1").arg(name));
    address.database = DatabaseLocation::parse(name.isEmpty() ? defaultDatabase() : name);
    return address;
}

QString ServerAddress::defaultDatabase()
{
    const QString configured = qEnvironmentVariable("ZORVAN_DB");
    if (!configured.isEmpty())
        return configured;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("zorvan/zorvan.sqlite"));
}

std::unique_ptr<ServerChannel> ServerChannel::open(const QString &computerName)
{
    const ServerAddress address = ServerAddress::fromComputerName(computerName);
    if (address.kind == ServerAddress::Kind::Tcp)
        return std::make_unique<TcpChannel>(address.host, address.port);
    return std::make_unique<InProcessChannel>(address.database);
}
