#pragma once

#include <QString>
#include <QStringList>

// A library loaded at run time; 0 when none.
using HMODULE = quintptr;

// The platform's file name of a Windows library name: "ZulError.dll" -> "libZulError.so".
QString sharedLibraryName(const QString &windowsName);
// Folders searched after the caller's own: those of ZORVAN_LIBRARY_PATH (separated by ':').
QStringList librarySearchFolders();

// Loads a library by its Windows name, searching the folder of the binary that calls this
// function, then librarySearchFolders(), then the system's search path. Returns 0 when it cannot,
// with error (when given) naming the library and why. The library stays loaded until freed.
HMODULE LoadLibrary(const QString &name, QString *error = nullptr);
// The address of an exported symbol, or nullptr with error naming the symbol and library.
void *GetProcAddress(HMODULE module, const char *symbol, QString *error = nullptr);
void FreeLibrary(HMODULE module);
// The file a loaded library came from.
QString libraryFileName(HMODULE module);
