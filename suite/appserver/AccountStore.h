#pragma once

#include "SqlConnection.h"

#include <QDateTime>
#include <QString>
#include <QVector>

#include <optional>

struct UserAccount
{
    QString code;
    QString name;
    bool blocked = false;
    QString blockMessage;
    QString typeLetter;      // "A", "D" or "C"
    QString permissionFlags; // the flags that follow the type letter in the permission string
};

struct CompanyEntry
{
    int code = 0;
    QString name;
};

struct NoteRecord
{
    int number = 0;
    QString userCode;
    QString writtenAt; // 'YYYY-MM-DD HH:MM'
    QString text;
};

// The state of a session token presented at log-in.
enum class SessionState { Confirmed, Unconfirmed, Expired, Unknown };

// Whether an open session may go on.
enum class SessionStanding { Active, Revoked, Blocked };

// The server's own tables: users, their companies, sessions, program exits, notes, settings.
class AccountStore
{
public:
    explicit AccountStore(SqlConnection &connection) : m_connection(connection) {}

    std::optional<UserAccount> findUser(const QString &code);
    // Creates the user or updates everything but the password.
    void saveUser(const UserAccount &user);
    // Raises Exception, changing nothing, when a company does not exist.
    void setCompanies(const QString &userCode, const QVector<int> &companyCodes);
    // The user's companies that exist, by code.
    QVector<CompanyEntry> companies(const QString &userCode);
    bool mayUseCompany(const QString &userCode, int companyCode);
    void setPassword(const QString &userCode, const QString &password);

    // A new token for the user, valid for the configured hours; only its hash is kept.
    QString createSession(const QString &userCode);
    // Checks the password and opens a session; raises Exception for an unknown user, a blocked
    // one or a wrong password, with one message for the first and the last.
    QString signIn(const QString &userCode, const QString &password);
    // A token is confirmed while it is younger than the confirmation window.
    SessionState checkSession(const QString &userCode, const QString &token);
    // One look-up for every request of a logged-in session: its token still kept (neither
    // revoked nor cleared away) and its user not blocked since.
    SessionStanding sessionStanding(const QString &userCode, const QString &token);
    // Raises Exception when no session has that token.
    void revokeSession(const QString &token);

    void recordExit(const QString &userCode, const QString &programCode, const QString &address);
    QStringList notes(const QString &programCode, const QString &formName);
    void addNote(const QString &programCode, const QString &formName, const QString &userCode, const QString &text);
    // The form's notes with their numbers, oldest first.
    QVector<NoteRecord> noteRecords(const QString &programCode, const QString &formName);
    // False when the form has no note of that number.
    bool deleteNote(const QString &programCode, const QString &formName, int number);

    // Settings by name; a missing one reads as its default.
    QString setting(const QString &name);
    void setSetting(const QString &name, const QString &value);
    // Writes every setting that is missing with its default.
    void writeDefaultSettings();

private:
    SqlConnection &m_connection;
};

namespace Setting {
inline const QString shortDateFormat = QStringLiteral("short_date_format");
inline const QString version = QStringLiteral("version");
inline const QString date = QStringLiteral("date");
inline const QString threadCount = QStringLiteral("thread_count");
inline const QString trace = QStringLiteral("trace");
inline const QString sessionHours = QStringLiteral("session_hours");
inline const QString confirmMinutes = QStringLiteral("confirm_minutes");
// The limits of ServerLimits.
inline const QString loginTimeoutSeconds = QStringLiteral("login_timeout_seconds");
inline const QString frameTimeoutSeconds = QStringLiteral("frame_timeout_seconds");
inline const QString idleTimeoutMinutes = QStringLiteral("idle_timeout_minutes");
inline const QString connectionsPerAddress = QStringLiteral("connections_per_address");
inline const QString pendingConnections = QStringLiteral("pending_connections");
inline const QString statementTimeoutSeconds = QStringLiteral("statement_timeout_seconds");
inline const QString replyLimitMegabytes = QStringLiteral("reply_limit_megabytes");
} // namespace Setting
