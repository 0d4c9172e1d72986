#pragma once

#include "platform/rtl/Exceptions.h"

#include <QJsonObject>
#include <QString>

ZORVAN_DECLARE_EXCEPTION(ERegistryException, Exception)

// The current user's settings store, in place of the registry hive: keys are paths ("A\B",
// letter case ignored) holding text values. It lives in one file, current-user.json, in the
// folder named by ZORVAN_SETTINGS_DIR, else in the user's configuration folder under "Zorvan".
// A file that cannot be read or is malformed raises ERegistryException naming it.
class TRegistry
{
public:
    TRegistry();
    ~TRegistry();
    TRegistry(const TRegistry &) = delete;
    TRegistry &operator=(const TRegistry &) = delete;

    static QString storeFileName();

    bool KeyExists(const QString &key) const;
    // Opens a key; without canCreate an absent key is not created and false is returned.
    bool OpenKey(const QString &key, bool canCreate);
    void CloseKey();
    QString CurrentPath() const { return m_currentKey; }

    // Values of the open key. An absent value reads as empty text; writing without an open key
    // raises ERegistryException. Writes reach the file at once.
    bool ValueExists(const QString &name) const;
    QString ReadString(const QString &name) const;
    void WriteString(const QString &name, const QString &value);

private:
    QJsonObject load() const;
    void save(const QJsonObject &store) const;
    QString storedKeyName(const QJsonObject &store, const QString &key) const;

    QString m_currentKey; // as stored; empty when no key is open
};
