#pragma once

class SqlConnection;

// On PostgreSQL client SQL logs in as a role of its own (DatabaseLocation::clientReaderName):
// it may read the suite's tables, and of each only the rows of the companies its connection
// names; it may not create anything, temporary objects and large objects included, nor call a
// function that writes, changes a session setting, runs SQL text or signals another backend. Of
// the server's tables it sees only its own session's standing, through ownSessionView.
// Made in the owner's transaction; raises Exception when the owner could not take a right away
// (revoking what PUBLIC holds on the catalogue's functions takes a superuser).
void setUpClientReaderRole(SqlConnection &connection);

// The view through which a client connection reads its own session's standing, and the settings
// through which the connection names that session.
inline constexpr const char *ownSessionView = "zorvan_own_session";
inline constexpr const char *tokenHashSetting = "zorvan.token_hash";
inline constexpr const char *userCodeSetting = "zorvan.user_code";

// The setting through which a client connection names its session's companies.
inline constexpr const char *companiesSetting = "zorvan.companies";
