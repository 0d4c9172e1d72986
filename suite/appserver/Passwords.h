#pragma once

#include <QByteArray>
#include <QString>

// Salted password hashes (PBKDF2 with HMAC-SHA-256) in one self-describing text:
// "pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>".
QString hashPassword(const QString &password);
bool verifyPassword(const QString &password, const QString &storedHash);

// A new session token: 32 random bytes from the system's generator, as URL-safe base64.
QString newSessionToken();
// What the database keeps of a token: its SHA-256, in hex.
QString tokenHash(const QString &token);
