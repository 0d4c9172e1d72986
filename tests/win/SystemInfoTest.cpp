/*
 * Compares the reported user name, computer name and local addresses with what the system calls
 * and Qt give for the same machine.
 */
#include "platform/win/SystemInfo.h"

#include <QHostInfo>
#include <QSysInfo>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// The IPv4 addresses of the local host name as the resolver lists them.
QStringList resolverIPv4Addresses()
{
    char name[256] = {};
    // Holding back one byte of the zeroed buffer keeps the name terminated even if it is cut
    // short.
    gethostname(name, sizeof name - 1);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *result = nullptr;
    QStringList addresses;
    // A failed lookup gives an empty list and leaves nothing to free.
    if (getaddrinfo(name, nullptr, &hints, &result) != 0)
        return addresses;
    for (addrinfo *entry = result; entry; entry = entry->ai_next) {
        // The query asks for every address family and IPv6 is filtered out here, keeping the
        // resolver's order; a repeated address counts once, at its first place.
        if (entry->ai_family != AF_INET)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in *>(entry->ai_addr)->sin_addr, text, sizeof text);
        if (!addresses.contains(QString::fromLatin1(text)))
            addresses.append(QString::fromLatin1(text));
    }
    freeaddrinfo(result);
    return addresses;
}

} // namespace

TEST(SystemInfo, UserAndComputerNames)
{
    EXPECT_EQ(userName(), QString::fromLocal8Bit(getpwuid(geteuid())->pw_name));
    EXPECT_EQ(computerName(), QSysInfo::machineHostName());
    EXPECT_FALSE(computerName().isEmpty());
}

TEST(SystemInfo, LocalAddressesAreTheResolversIPv4AddressesInItsOrder)
{
    EXPECT_EQ(localIPv4Addresses(), resolverIPv4Addresses());
}
