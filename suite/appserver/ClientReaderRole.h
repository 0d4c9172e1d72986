#pragma once

class SqlConnection;

// On PostgreSQL client SQL logs in as a role of its own (DatabaseLocation::clientReaderName):
// it may read the suite's tables, and of each only the rows of the companies its connection
// names; it may not create anything, temporary objects and large objects included, nor call a
// function that writes, changes a session setting, runs SQL text or signals another backend. Of
// the server's tables it may only ask a session's standing, through standingFunction.
// Made in the owner's transaction; raises Exception when the owner could not take a right away
// (revoking what PUBLIC holds on the catalogue's functions takes a superuser).
void setUpClientReaderRole(SqlConnection &connection);

// The function through which a client connection reads its session's standing.
inline constexpr const char *standingFunction = "zorvan_session_standing";

// The setting through which a client connection names its session's companies.
inline constexpr const char *companiesSetting = "zorvan.companies";
