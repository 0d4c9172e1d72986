#pragma once

#include <QString>

// The suite's version folder ("c:\Zorvan\Version" on the original platform): the folder named by
// ZORVAN_VERSION_DIR, else "Zorvan/Version" in the user's data folder.
QString versionFolder();
// A file path under the original version folder, in this platform's terms:
// "c:\Zorvan\Version\help.ini" -> "<versionFolder()>/help.ini" (letter case of the folder part
// ignored). Any other path raises Exception naming it.
QString mapSuitePath(const QString &windowsPath);
