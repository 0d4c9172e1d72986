#pragma once

#include "Schema.h"

#include <QString>

// Where a database lives: a SQLite file or a PostgreSQL database.
struct DatabaseLocation
{
    Engine engine = Engine::SQLite;
    QString path; // SQLite
    QString host; // PostgreSQL, with the fields below; a password may also come from libpq's own files
    int port = 5432;
    QString databaseName;
    QString userName;
    QString password;

    // "sqlite:PATH", a plain path, or "postgresql://[user[:password]@]host[:port]/dbname".
    // Raises Exception for an empty or malformed text.
    static DatabaseLocation parse(const QString &text);
    static bool isDatabaseText(const QString &text); // has one of the two prefixes

    // PostgreSQL role that client SQL runs as: it may read the suite's tables and none of the
    // server's own. Its password, when the server needs one, is ZORVAN_PG_READER_PASSWORD.
    QString clientReaderName() const;
    static QString clientReaderPassword();

    // Database name and server as the log-in answer reports them.
    QString databaseLabel() const;
    QString serverLabel() const;
};
