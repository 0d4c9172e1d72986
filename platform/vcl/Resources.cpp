#include "Resources.h"

#include "platform/rtl/Exceptions.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

QStringList &folders()
{
    static QStringList registered;
    return registered;
}

QString findResource(const QString &name)
{
    for (const QString &folder : folders()) {
        const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files);
        for (const QFileInfo &entry : entries) {
            if (entry.completeBaseName().compare(name, Qt::CaseInsensitive) == 0)
                return entry.filePath();
        }
    }
    throw EResNotFound(QStringLiteral("Resource %1 not found").arg(name));
}

} // namespace

void registerResourceFolder(const QString &folder)
{
    if (!folders().contains(folder))
        folders().append(folder);
}

QPixmap LoadBitmapResource(const QString &name)
{
    const QString path = findResource(name);
    QPixmap bitmap(path);
    if (bitmap.isNull())
        throw EResNotFound(QStringLiteral("Resource %1 is not a readable bitmap (%2)").arg(name, path));
    return bitmap;
}

QCursor LoadCursorResource(const QString &name)
{
    const QString path = findResource(name);
    QPixmap picture(path);
    if (picture.isNull())
        throw EResNotFound(QStringLiteral("Resource %1 is not a readable cursor (%2)").arg(name, path));
    return QCursor(picture);
}
