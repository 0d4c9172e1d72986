#pragma once

#include <QtGlobal>

class AccountStore;

// The limits that keep one client, or many, from taking the server. They are settings of the
// database (see Setting), so that an administrator, or a test, can change them.
struct ServerLimits
{
    int loginTimeoutMs = 0;        // from accepting a connection to its log-in
    int frameTimeoutMs = 0;        // from a frame's first byte to its last
    int idleTimeoutMs = 0;         // between two requests of a logged-in session
    int connectionsPerAddress = 0; // connections not yet logged in, from one peer address
    int pendingConnections = 0;    // connections not yet logged in, from everyone
    int statementTimeoutMs = 0;    // one client statement
    qint64 replyLimitBytes = 0;    // one reply to a client

    // Raises Exception naming a setting that is not a positive number.
    static ServerLimits fromSettings(AccountStore &accounts);
};
