/*
 * Keeps users, sessions, notes and settings in the srv_ tables through one borrowed SqlConnection,
 * which must outlive the store. A session starts in signIn or createSession, which hands out a
 * token and stores its hash; later look-ups hash the presented token again and search by that. The
 * session's lifetime and confirmation window come from setting(), so a changed value takes effect
 * at the next call. Reads copy their values out and finish the query before another statement runs
 * on the connection.
 */
#include "AccountStore.h"

#include "Passwords.h"
#include "SqlValues.h"
#include "platform/rtl/Exceptions.h"

#include <QHash>
#include <QSqlQuery>

namespace {

// Local time, in the same text form that createSession gives expires_at, so that its DELETE can
// compare the two.
QString nowText()
{
    return sqlDateTimeText(fromQDateTime(QDateTime::currentDateTime()));
}

const QHash<QString, QString> &defaultSettings()
{
    static const QHash<QString, QString> defaults = {
        {Setting::shortDateFormat, QStringLiteral("dd/mm/yyyy")},
        {Setting::version, QStringLiteral("1.0.0")},
        {Setting::date, QStringLiteral("01/01/2027")},
        {Setting::threadCount, QStringLiteral("8")},
        {Setting::trace, QStringLiteral("0")},
        {Setting::sessionHours, QStringLiteral("12")},
        {Setting::confirmMinutes, QStringLiteral("10")},
        {Setting::loginTimeoutSeconds, QStringLiteral("10")},
        {Setting::frameTimeoutSeconds, QStringLiteral("10")},
        {Setting::idleTimeoutMinutes, QStringLiteral("480")},
        {Setting::connectionsPerAddress, QStringLiteral("8")},
        {Setting::pendingConnections, QStringLiteral("1000")},
        {Setting::statementTimeoutSeconds, QStringLiteral("300")},
        {Setting::replyLimitMegabytes, QStringLiteral("256")},
    };
    return defaults;
}

} // namespace

// An unknown code gives an empty optional, not an exception; createSession relies on this to raise
// its own message.
std::optional<UserAccount> AccountStore::findUser(const QString &code)
{
    QSqlQuery &query = m_connection.run(
        QStringLiteral("SELECT user_code, user_name, blocked, block_message, type_letter, permission_flags "
                       "FROM srv_user WHERE user_code = ?"),
        {code});
    std::optional<UserAccount> user;
    if (query.next()) {
        user = UserAccount{query.value(0).toString(), query.value(1).toString(), query.value(2).toInt() != 0,
                           query.value(3).toString(), query.value(4).toString(), query.value(5).toString()};
    }
    query.finish();
    return user;
}

// Updates first and inserts only when no row matched. Neither statement names password_hash, so an
// existing password survives and a new user has none set here until setPassword.
void AccountStore::saveUser(const UserAccount &user)
{
    // One list serves both statements: the user code stands last because it is the UPDATE's WHERE
    // value, and the INSERT names its columns in the same order.
    const QVariantList values = {user.name, user.blocked ? 1 : 0, user.blockMessage, user.typeLetter,
                                 user.permissionFlags, user.code};
    QSqlQuery &update = m_connection.run(
        QStringLiteral("UPDATE srv_user SET user_name = ?, blocked = ?, block_message = ?, type_letter = ?, "
                       "permission_flags = ? WHERE user_code = ?"),
        values);
    // SQLite and PostgreSQL count matched rows even when the values stay the same, so saving an
    // unchanged user does not fall through to the INSERT.
    if (update.numRowsAffected() > 0)
        return;
    m_connection.run(QStringLiteral("INSERT INTO srv_user (user_name, blocked, block_message, type_letter, "
                                    "permission_flags, user_code) VALUES (?, ?, ?, ?, ?, ?)"),
                     values);
}

// Replaces the whole list, so an empty one leaves the user without companies. The transaction is
// what makes a failure harmless: a user with 1 and 2 who is given {2, 99} loses both, gains 2, and
// then the exception for 99 undoes it all.
void AccountStore::setCompanies(const QString &userCode, const QVector<int> &companyCodes)
{
    m_connection.transaction([&] {
        m_connection.run(QStringLiteral("DELETE FROM srv_user_company WHERE user_code = ?"), {userCode});
        for (int code : companyCodes) {
            QSqlQuery &company = m_connection.run(QStringLiteral("SELECT 1 FROM GN_EMPRE WHERE COD_EMPR = ?"), {code});
            const bool exists = company.next();
            company.finish();
            if (!exists)
                throw Exception(QStringLiteral("La empresa %1 no existe").arg(code));
            m_connection.run(QStringLiteral("INSERT INTO srv_user_company (user_code, company_code) VALUES (?, ?)"),
                             {userCode, code});
        }
    });
}

// The join leaves out a linked code whose GN_EMPRE row is gone. Names lose their leading and
// trailing blanks.
QVector<CompanyEntry> AccountStore::companies(const QString &userCode)
{
    QSqlQuery &query = m_connection.run(
        QStringLiteral("SELECT e.COD_EMPR, e.NOM_EMPR FROM srv_user_company u, GN_EMPRE e "
                       "WHERE u.user_code = ? AND e.COD_EMPR = u.company_code ORDER BY e.COD_EMPR"),
        {userCode});
    QVector<CompanyEntry> result;
    while (query.next())
        result.append({query.value(0).toInt(), query.value(1).toString().trimmed()});
    query.finish();
    return result;
}

// Asks the link table alone; unlike companies(), it does not look at GN_EMPRE.
bool AccountStore::mayUseCompany(const QString &userCode, int companyCode)
{
    QSqlQuery &query = m_connection.run(
        QStringLiteral("SELECT 1 FROM srv_user_company WHERE user_code = ? AND company_code = ?"),
        {userCode, companyCode});
    const bool found = query.next();
    query.finish();
    return found;
}

void AccountStore::setPassword(const QString &userCode, const QString &password)
{
    QSqlQuery &query = m_connection.run(QStringLiteral("UPDATE srv_user SET password_hash = ? WHERE user_code = ?"),
                                        {hashPassword(password), userCode});
    // No matched row means that the user does not exist: the password never creates an account.
    if (query.numRowsAffected() < 1)
        throw Exception(QStringLiteral("El usuario %1 no existe").arg(userCode));
}

// Checks the user, sweeps expired sessions, then stores the new one. The plain token exists only
// in the return value, so a caller that loses it must open another session.
QString AccountStore::createSession(const QString &userCode)
{
    if (!findUser(userCode))
        throw Exception(QStringLiteral("El usuario %1 no existe").arg(userCode));
    const QDateTime now = QDateTime::currentDateTime();
    // Fractions of an hour are allowed and cut to whole seconds: "12" gives 43200 s and "0.5"
    // gives 1800 s.
    const QDateTime expires = now.addSecs(qint64(setting(Setting::sessionHours).toDouble() * 3600));
    const QString token = newSessionToken();
    // Clears the expired sessions of all users, not just this one. After the sweep checkSession
    // reports such a token as Unknown instead of Expired.
    m_connection.run(QStringLiteral("DELETE FROM srv_session WHERE expires_at < ?"), {nowText()});
    m_connection.run(
        QStringLiteral("INSERT INTO srv_session (token_hash, user_code, issued_at, expires_at) VALUES (?, ?, ?, ?)"),
        {tokenHash(token), userCode, sqlDateTimeText(fromQDateTime(now)), sqlDateTimeText(fromQDateTime(expires))});
    return token;
}

QString AccountStore::signIn(const QString &userCode, const QString &password)
{
    QSqlQuery &query =
        m_connection.run(QStringLiteral("SELECT password_hash, blocked FROM srv_user WHERE user_code = ?"), {userCode});
    const bool found = query.next();
    // Both columns are copied before finish(), since the row can no longer be read after it and
    // createSession runs more statements on this connection.
    const QString storedHash = found ? query.value(0).toString() : QString();
    const bool blocked = found && query.value(1).toInt() != 0;
    query.finish();
    if (!found || !verifyPassword(password, storedHash))
        throw Exception(QStringLiteral("Usuario o contraseña no válidos"));
    // Tested after the password, so the message about a blocked user appears only to someone who
    // gave the right one.
    if (blocked)
        throw Exception(QStringLiteral("El usuario %1 está bloqueado").arg(userCode));
    return createSession(userCode);
}

// Looks the token up together with its user, so a token presented under another user's code is
// Unknown. Expiry is tested before confirmation, so an expired session is never Confirmed, however
// long the window.
SessionState AccountStore::checkSession(const QString &userCode, const QString &token)
{
    QSqlQuery &query = m_connection.run(
        QStringLiteral("SELECT issued_at, expires_at FROM srv_session WHERE token_hash = ? AND user_code = ?"),
        {tokenHash(token), userCode});
    if (!query.next()) {
        query.finish();
        return SessionState::Unknown;
    }
    const TDateTime issued = dateTimeFromSql(query.value(0));
    const TDateTime expires = dateTimeFromSql(query.value(1));
    query.finish();
    const TDateTime now = fromQDateTime(QDateTime::currentDateTime());
    if (now >= expires)
        return SessionState::Expired;
    // TDateTime differences count in days, so the minutes are divided by 1440: "10" gives about
    // 0.00694. A session issued at 10:00 is Confirmed at 10:05 and Unconfirmed at 10:11.
    const double confirmDays = setting(Setting::confirmMinutes).toDouble() / (24 * 60);
    return now - issued <= confirmDays ? SessionState::Confirmed : SessionState::Unconfirmed;
}

// No row means that the token was deleted or belongs to another user; both count as Revoked. The
// expiry time is not compared here: it shows once createSession's sweep has removed the row.
SessionStanding AccountStore::sessionStanding(const QString &userCode, const QString &token)
{
    QSqlQuery &query = m_connection.run(QStringLiteral("SELECT u.blocked FROM srv_session s, srv_user u "
                                                       "WHERE s.token_hash = ? AND s.user_code = ? "
                                                       "AND u.user_code = s.user_code"),
                                        {tokenHash(token), userCode});
    const bool kept = query.next();
    const bool blocked = kept && query.value(0).toInt() != 0;
    query.finish();
    if (!kept)
        return SessionStanding::Revoked;
    return blocked ? SessionStanding::Blocked : SessionStanding::Active;
}

void AccountStore::revokeSession(const QString &token)
{
    QSqlQuery &deleted = m_connection.run(QStringLiteral("DELETE FROM srv_session WHERE token_hash = ?"), {tokenHash(token)});
    // The token's hash is the whole key here, so no user code is needed; a second call with the
    // same token raises.
    if (deleted.numRowsAffected() < 1)
        throw Exception(QStringLiteral("No hay ninguna sesión con ese token"));
}

void AccountStore::recordExit(const QString &userCode, const QString &programCode, const QString &address)
{
    m_connection.run(QStringLiteral("INSERT INTO srv_program_exit (user_code, program_code, exited_at, address) "
                                    "VALUES (?, ?, ?, ?)"),
                     {userCode, programCode, nowText(), address});
}

QStringList AccountStore::notes(const QString &programCode, const QString &formName)
{
    QSqlQuery &query = m_connection.run(QStringLiteral("SELECT note_text FROM srv_note WHERE program_code = ? "
                                                       "AND form_name = ? ORDER BY note_number"),
                                        {programCode, formName});
    QStringList result;
    while (query.next())
        result << query.value(0).toString();
    query.finish();
    return result;
}

void AccountStore::addNote(const QString &programCode, const QString &formName, const QString &userCode,
                           const QString &text)
{
    // The number is taken in the insert itself, so two sessions adding at once never take the
    // same one: one statement is atomic on SQLite; on PostgreSQL the lock makes the second insert
    // wait and read the number the first one wrote.
    m_connection.transaction([&] {
        // This lock conflicts with itself and lasts until the transaction ends, so it has to be
        // taken before the INSERT reads MAX. Plain reads of the notes are not held up.
        if (m_connection.engine() == Engine::PostgreSQL)
            m_connection.execute(QStringLiteral("LOCK TABLE srv_note IN SHARE ROW EXCLUSIVE MODE"));
        // MAX without GROUP BY yields one row even for a form with no notes, and COALESCE turns
        // its NULL into 0, so the first note gets 1. Notes 1, 2 and 5 lead to 6. Program and form
        // are bound twice: as values to store and as the filter for MAX.
        m_connection.run(QStringLiteral("INSERT INTO srv_note (program_code, form_name, note_number, user_code, "
                                        "written_at, note_text) SELECT ?, ?, COALESCE(MAX(note_number), 0) + 1, ?, ?, ? "
                                        "FROM srv_note WHERE program_code = ? AND form_name = ?"),
                         {programCode, formName, userCode, nowText(), text, programCode, formName});
    });
}

QVector<NoteRecord> AccountStore::noteRecords(const QString &programCode, const QString &formName)
{
    QSqlQuery &query = m_connection.run(QStringLiteral("SELECT note_number, user_code, written_at, note_text FROM srv_note "
                                                       "WHERE program_code = ? AND form_name = ? ORDER BY note_number"),
                                        {programCode, formName});
    QVector<NoteRecord> result;
    while (query.next()) {
        const QVariant writtenAt = query.value(2);
        // A null written_at becomes an empty text; otherwise the value passes through TDateTime
        // and is shown to the minute.
        result.append({query.value(0).toInt(), query.value(1).toString(),
                       writtenAt.isNull() ? QString()
                                          : toQDateTime(dateTimeFromSql(writtenAt)).toString(QStringLiteral("yyyy-MM-dd hh:mm")),
                       query.value(3).toString()});
    }
    query.finish();
    return result;
}

// The remaining notes keep their numbers. If the highest one is deleted, addNote gives its number
// out again: after 1, 2, 3 without 3, the next is 3.
bool AccountStore::deleteNote(const QString &programCode, const QString &formName, int number)
{
    QSqlQuery &deleted = m_connection.run(
        QStringLiteral("DELETE FROM srv_note WHERE program_code = ? AND form_name = ? AND note_number = ?"),
        {programCode, formName, number});
    return deleted.numRowsAffected() > 0;
}

QString AccountStore::setting(const QString &name)
{
    QSqlQuery &query = m_connection.run(QStringLiteral("SELECT value FROM srv_setting WHERE name = ?"), {name});
    // The default stands in for a missing row only; a row that holds an empty text is returned as
    // it is.
    const QString value = query.next() ? query.value(0).toString() : defaultSettings().value(name);
    query.finish();
    return value;
}

// Accepts names that have no default too. As in saveUser, the row is inserted only when the UPDATE
// matched none.
void AccountStore::setSetting(const QString &name, const QString &value)
{
    QSqlQuery &update = m_connection.run(QStringLiteral("UPDATE srv_setting SET value = ? WHERE name = ?"), {value, name});
    if (update.numRowsAffected() > 0)
        return;
    m_connection.run(QStringLiteral("INSERT INTO srv_setting (name, value) VALUES (?, ?)"), {name, value});
}

void AccountStore::writeDefaultSettings()
{
    // Writes back what setting() reads, so a configured value is stored unchanged: session_hours
    // stays "8" if it was "8" and becomes "12" if the row was missing.
    for (auto it = defaultSettings().cbegin(); it != defaultSettings().cend(); ++it)
        setSetting(it.key(), setting(it.key()));
}
