#pragma once

#include <QString>

// The nine arguments a host passes to a module's load entry point (the first, ignored, is not
// kept here), as texts.
struct HostArguments
{
    QString protocol = QStringLiteral("DCOM");
    QString loginValue0;   // the server's session value: the session token
    QString server;        // the server computer; empty: the embedded server on the default database
    QString user;
    QString menuValue;
    QString permissions;   // company code, user-type letter, flags
    QString filter;
    QString versionAndDate; // "version;date"
};

// What the host fills in for the embedded server: a fresh session token for the user when
// loginValue0 is empty, and the user's permission string (first company, type letter, flags)
// when permissions is empty. Raises Exception when the server is not in this process, the
// database cannot be opened, or the user is unknown there.
void completeFromEmbeddedServer(HostArguments &arguments);

// The menu's version and the current date and time, as the host hands them over.
QString menuVersionAndDate();
