#include "ModuleLibrary.h"

#include "platform/rtl/Exceptions.h"

namespace {

const char16_t *wide(const QString &text)
{
    return reinterpret_cast<const char16_t *>(text.utf16());
}

} // namespace

ModuleLibrary::ModuleLibrary(const QString &fileName)
    : m_library(fileName)
{
    if (!m_library.load())
        throw Exception(QStringLiteral("No se puede cargar el módulo %1: %2").arg(fileName, m_library.errorString()));
    m_load = reinterpret_cast<LoadProc>(entryPoint("ZulLoadDllW"));
    m_unload = reinterpret_cast<UnloadProc>(entryPoint("ZulUnLoadDll"));
    m_resize = reinterpret_cast<ResizeProc>(entryPoint("CambiarTamanoW"));
}

ModuleLibrary::~ModuleLibrary()
{
    unload();
    // The module stays mapped (QLibrary unmaps only on request): what it registered with Qt
    // and the runtime lives until the process ends.
}

void *ModuleLibrary::entryPoint(const char *name)
{
    void *address = reinterpret_cast<void *>(m_library.resolve(name));
    if (!address)
        throw Exception(QStringLiteral("El módulo %1 no tiene la función %2")
                            .arg(m_library.fileName(), QString::fromLatin1(name)));
    return address;
}

quintptr ModuleLibrary::load(const HostArguments &arguments)
{
    // What a failed load created is freed by the unload all the same.
    m_loaded = true;
    return m_load(0, wide(arguments.protocol), wide(arguments.loginValue0), wide(arguments.server),
                  wide(arguments.user), wide(arguments.menuValue), wide(arguments.permissions),
                  wide(arguments.filter), wide(arguments.versionAndDate));
}

void ModuleLibrary::unload()
{
    if (!m_loaded)
        return;
    m_loaded = false;
    m_unload();
}

void ModuleLibrary::resize(int height, int width)
{
    const QString alto = QString::number(height);
    const QString ancho = QString::number(width);
    m_resize(wide(alto), wide(ancho));
}
