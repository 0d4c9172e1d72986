#pragma once

#include "SqlConnection.h"

#include <functional>

// Makes a database all at once: a SQLite file is built under a working name beside its place
// and renamed into place when complete; a PostgreSQL database is built in one transaction. A
// build that fails or is killed leaves no database, and a rerun starts afresh. Raises Exception
// when the database already exists.
void initDatabase(const DatabaseLocation &location, const std::function<void(SqlConnection &)> &build);

// Raises EDatabaseError, saying what is missing, unless the database has every table and index
// that a complete init makes.
void requireCompleteDatabase(SqlConnection &connection);
