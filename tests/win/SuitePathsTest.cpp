/*
 * Checks which folder holds the version files and how Windows paths below c:\Zorvan\Version are
 * mapped into it.
 */
#include "platform/win/SuitePaths.h"

#include "platform/rtl/Exceptions.h"

#include <QStandardPaths>

#include "QtPrinters.h"

#include <gtest/gtest.h>

TEST(SuitePaths, TheVersionFolderIsTheSettingOrADefaultInTheUsersDataFolder)
{
    qunsetenv("ZORVAN_VERSION_DIR");
    EXPECT_EQ(versionFolder(), QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Zorvan/Version"));
    // The trailing slash is dropped, so callers can append "/name" to the result.
    qputenv("ZORVAN_VERSION_DIR", "/srv/zorvan/version/");
    EXPECT_EQ(versionFolder(), QStringLiteral("/srv/zorvan/version"));
}

TEST(SuitePaths, PathsInTheOriginalVersionFolderMapIntoIt)
{
    qputenv("ZORVAN_VERSION_DIR", "/srv/zorvan/version");
    struct Case
    {
        const char *windows;
        const char *mapped;
    };
    // The folder matches in any case and with either slash, while the rest of the path keeps its
    // own case.
    const Case cases[] = {
        {"c:\\Zorvan\\Version\\help.ini", "/srv/zorvan/version/help.ini"},
        {"C:\\ZORVAN\\VERSION\\textos.ini", "/srv/zorvan/version/textos.ini"},
        {"c:/Zorvan/Version/Ayudas/Nomina.hlp", "/srv/zorvan/version/Ayudas/Nomina.hlp"},
        {"c:\\Zorvan\\Version", "/srv/zorvan/version"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.windows);
        EXPECT_EQ(mapSuitePath(QString::fromUtf8(c.windows)), QString::fromUtf8(c.mapped));
    }
    // "Versiones" begins with "Version", so comparing bare prefixes would wrongly accept it.
    // Another drive and a relative name are refused too.
    for (const char *outside : {"c:\\Zorvan\\Versiones\\help.ini", "d:\\Zorvan\\Version\\help.ini", "help.ini"}) {
        SCOPED_TRACE(outside);
        EXPECT_THROW(mapSuitePath(QString::fromUtf8(outside)), Exception);
    }
    qunsetenv("ZORVAN_VERSION_DIR");
}
