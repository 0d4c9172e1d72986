/*
 * Reads the signed-on user from the password database, the host name from QSysInfo and the
 * addresses from the resolver, afresh on each call.
 */
#include "SystemInfo.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

QString userName()
{
    // The effective user id decides; USER is read only when that id has no entry or no name.
    if (const passwd *entry = getpwuid(geteuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

QString computerName()
{
    return QSysInfo::machineHostName();
}

QStringList localIPv4Addresses()
{
    QStringList addresses;
    const QHostInfo host = QHostInfo::fromName(QHostInfo::localHostName());
    for (const QHostAddress &address : host.addresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !addresses.contains(address.toString()))
            addresses.append(address.toString());
    }
    return addresses;
}
