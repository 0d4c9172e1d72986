/*
 * Turns passwords into salted texts and checks them, and makes session tokens and their digests.
 * hashPassword draws a new salt on each call, so one password gives different texts;
 * verifyPassword derives the key again with the salt and round count read from the stored text,
 * then compares the two. tokenHash is a single unsalted digest, so the same token gives the same
 * text and can be looked up by it.
 */
#include "Passwords.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

namespace {

// For new hashes only: verifyPassword reads the count from the stored text, so a change here
// leaves older texts verifiable.
constexpr int iterations = 120000;
constexpr int saltBytes = 16;
constexpr int hashBytes = 32;

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    // fillRange counts 32-bit words, so count must be a multiple of 4: 16 bytes are 4 words, 32
    // bytes are 8.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), count / 4);
    return bytes;
}

QByteArray pbkdf2(const QByteArray &password, const QByteArray &salt, int rounds)
{
    // One block is enough for a 32-byte key with SHA-256.
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    mac.addData(salt);
    mac.addData(QByteArray::fromHex("00000001"));
    QByteArray block = mac.result();
    QByteArray result = block;
    for (int i = 1; i < rounds; ++i) {
        // reset() drops the message but keeps the key, so each further round is the HMAC of the
        // block before it.
        mac.reset();
        mac.addData(block);
        block = mac.result();
        for (int j = 0; j < result.size(); ++j)
            result[j] = char(result[j] ^ block[j]);
    }
    return result.left(hashBytes);
}

bool equalInConstantTime(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (int i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

QString hashPassword(const QString &password)
{
    const QByteArray salt = randomBytes(saltBytes);
    const QByteArray hash = pbkdf2(password.toUtf8(), salt, iterations);
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

bool verifyPassword(const QString &password, const QString &storedHash)
{
    const QStringList parts = storedHash.split(u'$');
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256"))
        return false;
    bool ok = false;
    const int rounds = parts[1].toInt(&ok);
    if (!ok || rounds < 1)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    return equalInConstantTime(pbkdf2(password.toUtf8(), salt, rounds), expected);
}

QString newSessionToken()
{
    return QString::fromLatin1(
        randomBytes(32).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString tokenHash(const QString &token)
{
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}
