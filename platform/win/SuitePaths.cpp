#include "SuitePaths.h"

#include "platform/rtl/Exceptions.h"

#include <QDir>
#include <QStandardPaths>

QString versionFolder()
{
    const QString configured = qEnvironmentVariable("ZORVAN_VERSION_DIR");
    if (!configured.isEmpty())
        return QDir::cleanPath(configured);
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Zorvan/Version");
}

QString mapSuitePath(const QString &windowsPath)
{
    static const QString kOriginal = QStringLiteral("c:/zorvan/version");
    QString path = windowsPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.startsWith(kOriginal, Qt::CaseInsensitive)
        || (path.size() > kOriginal.size() && path.at(kOriginal.size()) != QLatin1Char('/')))
        throw Exception(QStringLiteral("The path %1 is not in the suite's version folder").arg(windowsPath));
    return QDir::cleanPath(versionFolder() + path.mid(kOriginal.size()));
}
