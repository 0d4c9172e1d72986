#include "Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

QString normalisedKey(const QString &key)
{
    QString path = key;
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    while (path.startsWith(QLatin1Char('\\')))
        path.remove(0, 1);
    while (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    return path;
}

} // namespace

TRegistry::TRegistry() = default;

TRegistry::~TRegistry() = default;

QString TRegistry::storeFileName()
{
    QString folder = qEnvironmentVariable("ZORVAN_SETTINGS_DIR");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Zorvan");
    return QDir(folder).filePath(QStringLiteral("current-user.json"));
}

// The store maps each key path to an object of its values.
QJsonObject TRegistry::load() const
{
    const QString fileName = storeFileName();
    QFile file(fileName);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw ERegistryException(QStringLiteral("The settings file %1 cannot be read: %2").arg(fileName, file.errorString()));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw ERegistryException(QStringLiteral("The settings file %1 is malformed: %2")
                                     .arg(fileName, error.error != QJsonParseError::NoError ? error.errorString()
                                                                                          : QStringLiteral("not an object")));
    return document.object();
}

void TRegistry::save(const QJsonObject &store) const
{
    const QString fileName = storeFileName();
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QJsonDocument(store).toJson()) < 0 || !file.commit())
        throw ERegistryException(QStringLiteral("The settings file %1 cannot be written: %2").arg(fileName, file.errorString()));
}

QString TRegistry::storedKeyName(const QJsonObject &store, const QString &key) const
{
    const QString wanted = normalisedKey(key);
    for (auto it = store.begin(); it != store.end(); ++it) {
        if (it.key().compare(wanted, Qt::CaseInsensitive) == 0)
            return it.key();
    }
    return {};
}

bool TRegistry::KeyExists(const QString &key) const
{
    const QJsonObject store = load();
    const QString wanted = normalisedKey(key) + QLatin1Char('\\');
    for (auto it = store.begin(); it != store.end(); ++it) {
        // A key exists when it is stored or a key below it is.
        if ((it.key() + QLatin1Char('\\')).startsWith(wanted, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool TRegistry::OpenKey(const QString &key, bool canCreate)
{
    QJsonObject store = load();
    QString stored = storedKeyName(store, key);
    if (stored.isEmpty()) {
        const bool exists = KeyExists(key);
        if (!exists && !canCreate)
            return false;
        stored = normalisedKey(key);
        if (!exists) {
            store.insert(stored, QJsonObject());
            save(store);
        }
    }
    m_currentKey = stored;
    return true;
}

void TRegistry::CloseKey()
{
    m_currentKey.clear();
}

bool TRegistry::ValueExists(const QString &name) const
{
    if (m_currentKey.isEmpty())
        return false;
    const QJsonObject values = load().value(m_currentKey).toObject();
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString TRegistry::ReadString(const QString &name) const
{
    if (m_currentKey.isEmpty())
        return {};
    const QJsonObject values = load().value(m_currentKey).toObject();
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (!it.value().isString())
            throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
        return it.value().toString();
    }
    return {};
}

void TRegistry::WriteString(const QString &name, const QString &value)
{
    if (m_currentKey.isEmpty())
        throw ERegistryException(QStringLiteral("Failed to set data for '%1': no key is open").arg(name));
    QJsonObject store = load();
    QJsonObject values = store.value(m_currentKey).toObject();
    QString storedName = name;
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            storedName = it.key();
    }
    values.insert(storedName, value);
    store.insert(m_currentKey, values);
    save(store);
}
