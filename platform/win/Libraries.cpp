#include "Libraries.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <dlfcn.h>
#include <link.h>

QString sharedLibraryName(const QString &windowsName)
{
    QString base = windowsName.mid(windowsName.lastIndexOf(QRegularExpression(QStringLiteral("[\\\\/]"))) + 1);
    if (base.endsWith(QStringLiteral(".dll"), Qt::CaseInsensitive))
        base.chop(4);
    return QStringLiteral("lib") + base + QStringLiteral(".so");
}

QStringList librarySearchFolders()
{
    return qEnvironmentVariable("ZORVAN_LIBRARY_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

namespace {

QString callerFolder(const void *address)
{
    Dl_info info{};
    if (!address || dladdr(address, &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

HMODULE openLibrary(const QString &path, QStringList &failures)
{
    dlerror();
    void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        failures.append(QString::fromLocal8Bit(dlerror()));
    return reinterpret_cast<HMODULE>(handle);
}

} // namespace

// Not inlined: the return address must lie in the caller's binary.
__attribute__((noinline)) HMODULE LoadLibrary(const QString &name, QString *error)
{
    const QString fileName = sharedLibraryName(name);
    QStringList folders = librarySearchFolders();
    const QString own = callerFolder(__builtin_extract_return_addr(__builtin_return_address(0)));
    if (!own.isEmpty())
        folders.prepend(own);
    QStringList failures;
    for (const QString &folder : folders) {
        const QString path = QDir(folder).filePath(fileName);
        if (!QFileInfo::exists(path))
            continue;
        if (HMODULE module = openLibrary(path, failures))
            return module;
    }
    if (HMODULE module = openLibrary(fileName, failures))
        return module;
    if (error) {
        *error = QStringLiteral("The library %1 (%2) could not be loaded from %3 or the system's folders: %4")
                     .arg(name, fileName, folders.join(QStringLiteral(", ")), failures.join(QStringLiteral("; ")));
    }
    return 0;
}

void *GetProcAddress(HMODULE module, const char *symbol, QString *error)
{
    if (!module) {
        if (error)
            *error = QStringLiteral("No library is loaded to look up %1").arg(QLatin1String(symbol));
        return nullptr;
    }
    dlerror();
    void *address = dlsym(reinterpret_cast<void *>(module), symbol);
    if (!address && error) {
        *error = QStringLiteral("The library %1 has no symbol %2").arg(libraryFileName(module), QLatin1String(symbol));
    }
    return address;
}

void FreeLibrary(HMODULE module)
{
    if (module)
        dlclose(reinterpret_cast<void *>(module));
}

QString libraryFileName(HMODULE module)
{
    link_map *map = nullptr;
    if (!module || dlinfo(reinterpret_cast<void *>(module), RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name)
        return {};
    return QString::fromLocal8Bit(map->l_name);
}
