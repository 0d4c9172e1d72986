/*
 * Checks how Windows library names turn into shared library names, and how such libraries are
 * found, loaded and asked for symbols. The loading tests use the built libZulPrueba.so, either in
 * place or copied under another name. Failures are expected as a zero handle or null pointer plus
 * an error text, not as exceptions.
 */
#include "platform/win/Libraries.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

TEST(Libraries, WindowsNamesMapToSharedLibraryNames)
{
    struct Case
    {
        const char *windows;
        const char *shared;
    };
    // Folder and extension are dropped, the extension in either case, before "lib" and ".so" are
    // added; the name itself keeps its case.
    const Case cases[] = {
        {"ZulError.dll", "libZulError.so"},
        {"ZulParams.DLL", "libZulParams.so"},
        {"ZulParams", "libZulParams.so"},
        {"c:\\Zorvan\\ZulError.dll", "libZulError.so"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.windows);
        EXPECT_EQ(sharedLibraryName(QString::fromUtf8(c.windows)), QString::fromUtf8(c.shared));
    }
}

TEST(Libraries, ALibraryBesideTheCallerLoadsAndItsSymbolsResolve)
{
    QString error;
    const HMODULE module = LoadLibrary(QStringLiteral("ZulPrueba.dll"), &error);
    ASSERT_NE(module, 0u) << error.toStdString();
    EXPECT_EQ(libraryFileName(module), QDir(QStringLiteral(ZORVAN_BINARY_DIR "/bin")).filePath(QStringLiteral("libZulPrueba.so")));
    // The returned address carries no signature, so the cast must match the exported function
    // exactly.
    auto *answer = reinterpret_cast<int (*)()>(GetProcAddress(module, "ZulPruebaRespuesta", &error));
    ASSERT_NE(answer, nullptr) << error.toStdString();
    EXPECT_EQ(answer(), 42);

    // An unknown symbol gives null, and the message names both the symbol and the library.
    EXPECT_EQ(GetProcAddress(module, "PGnMostrarError", &error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("PGnMostrarError"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("libZulPrueba.so"))) << error.toStdString();
    FreeLibrary(module);
}

TEST(Libraries, TheFoldersOfTheSettingAreSearchedNext)
{
    QTemporaryDir folder;
    // The copy has a name found nowhere else, so the first load must fail; that proves the setting
    // is what makes the second one work.
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZORVAN_BINARY_DIR "/bin/libZulPrueba.so"), folder.filePath(QStringLiteral("libZulOtra.so"))));
    QString error;
    EXPECT_EQ(LoadLibrary(QStringLiteral("ZulOtra.dll"), &error), 0u);
    // Folders are separated by colons; one that does not exist stays in the list and does not stop
    // the search.
    qputenv("ZORVAN_LIBRARY_PATH", ("/nonexistent:" + folder.path()).toLocal8Bit());
    EXPECT_EQ(librarySearchFolders(), QStringList({"/nonexistent", folder.path()}));
    const HMODULE module = LoadLibrary(QStringLiteral("ZulOtra.dll"), &error);
    // Unset before the next ASSERT, which could leave the test early with the variable still set.
    qunsetenv("ZORVAN_LIBRARY_PATH");
    ASSERT_NE(module, 0u) << error.toStdString();
    EXPECT_EQ(libraryFileName(module), folder.filePath(QStringLiteral("libZulOtra.so")));
    FreeLibrary(module);
}

TEST(Libraries, AMissingLibraryIsReportedNotFatal)
{
    QString error;
    EXPECT_EQ(LoadLibrary(QStringLiteral("ZulNoExiste.dll"), &error), 0u);
    EXPECT_TRUE(error.contains(QStringLiteral("ZulNoExiste.dll"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("libZulNoExiste.so"))) << error.toStdString();
    EXPECT_EQ(LoadLibrary(QStringLiteral("ZulNoExiste.dll")), 0u); // the error is optional
    EXPECT_EQ(GetProcAddress(0, "PGnMostrarError", &error), nullptr);
}
