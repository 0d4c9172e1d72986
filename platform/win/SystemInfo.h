#pragma once

#include <QString>
#include <QStringList>

// The signed-on user's login name.
QString userName();
// The computer's host name.
QString computerName();
// IPv4 addresses of the local host name, in the resolver's order; empty when it has none.
QStringList localIPv4Addresses();
