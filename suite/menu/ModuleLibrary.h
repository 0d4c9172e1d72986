#pragma once

#include "HostArguments.h"

#include <QLibrary>
#include <QString>

#include <cstdint>

// A report module file loaded into the host, with the entry points the host calls.
class ModuleLibrary
{
public:
    // Loads the file; raises Exception naming the file and the reason when it cannot, or when
    // an entry point is missing.
    explicit ModuleLibrary(const QString &fileName);
    // Unloads the module first when it is still loaded.
    ~ModuleLibrary();
    ModuleLibrary(const ModuleLibrary &) = delete;
    ModuleLibrary &operator=(const ModuleLibrary &) = delete;

    // ZulLoadDllW with the nine arguments; the window id of the module's form.
    quintptr load(const HostArguments &arguments);
    // ZulUnLoadDll, once after a load; later calls do nothing.
    void unload();
    bool isLoaded() const { return m_loaded; }
    // CambiarTamanoW with the client area's height and width as decimal texts.
    void resize(int height, int width);

private:
    using LoadProc = quintptr (*)(int32_t, const char16_t *, const char16_t *, const char16_t *, const char16_t *,
                                  const char16_t *, const char16_t *, const char16_t *, const char16_t *);
    using UnloadProc = void (*)();
    using ResizeProc = void (*)(const char16_t *, const char16_t *);

    void *entryPoint(const char *name);

    QLibrary m_library;
    LoadProc m_load = nullptr;
    UnloadProc m_unload = nullptr;
    ResizeProc m_resize = nullptr;
    bool m_loaded = false;
};
