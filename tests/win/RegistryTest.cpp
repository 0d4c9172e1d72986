/*
 * Checks TRegistry, which keeps its keys and values in a JSON file in the folder named by
 * ZORVAN_SETTINGS_DIR. The fixture points that variable at a new temporary folder for each test,
 * so no test sees another's values. Tests open a key, read or write values in it and close it,
 * sometimes reading back through a new TRegistry; others plant a bad store first and expect
 * ERegistryException.
 */
#include "platform/win/Registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

class Registry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test works without its own
        // folder.
        ASSERT_TRUE(folder.isValid());
        qputenv("ZORVAN_SETTINGS_DIR", folder.path().toLocal8Bit());
    }
    void TearDown() override { qunsetenv("ZORVAN_SETTINGS_DIR"); }

    // Bypasses TRegistry, so a test can plant content that the class itself would not write.
    void writeStore(const QByteArray &content)
    {
        QFile file(TRegistry::storeFileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QTemporaryDir folder;
};

} // namespace

TEST_F(Registry, TheStoreLivesInTheFolderTheEnvironmentNames)
{
    EXPECT_EQ(TRegistry::storeFileName(), QDir(folder.path()).filePath(QStringLiteral("current-user.json")));
}

TEST_F(Registry, AnAbsentKeyIsNotCreatedByOpeningItWithoutCreate)
{
    TRegistry registry;
    EXPECT_FALSE(registry.KeyExists(QStringLiteral("VoZadAzozEdo")));
    EXPECT_FALSE(registry.OpenKey(QStringLiteral("VoZadAzozEdo"), false));
    EXPECT_FALSE(QFile::exists(TRegistry::storeFileName()));
    // With no key open a read gives an empty string, whereas a write throws.
    EXPECT_EQ(registry.ReadString(QStringLiteral("CusVerZ")), QString());
}

TEST_F(Registry, AHandOffValueIsReadOnceAndClearedForTheNextStart)
{
    {
        // The writer is destroyed at the end of this block, so the value read below has to come
        // from the store.
        TRegistry menu;
        ASSERT_TRUE(menu.OpenKey(QStringLiteral("VoZadAzozEdo"), true));
        menu.WriteString(QStringLiteral("CusVerZ"), QStringLiteral("sesion-123"));
        menu.CloseKey();
    }
    // The first pass reads "sesion-123" and overwrites it with an empty string; the second finds
    // the key and value still present, but empty. Clearing does not delete.
    for (const QString &expected : {QStringLiteral("sesion-123"), QString()}) {
        SCOPED_TRACE(expected.toStdString());
        TRegistry registry;
        ASSERT_TRUE(registry.KeyExists(QStringLiteral("vozadazozedo")));
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("VoZadAzozEdo"), false));
        EXPECT_TRUE(registry.ValueExists(QStringLiteral("cusverz")));
        EXPECT_EQ(registry.ReadString(QStringLiteral("CusVerZ")), expected);
        registry.WriteString(QStringLiteral("CusVerZ"), QString());
        registry.CloseKey();
    }
}

TEST_F(Registry, KeysArePathsAndAParentOfAStoredKeyExists)
{
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Zorvan\\Menu"), true));
    registry.WriteString(QStringLiteral("Version"), QStringLiteral("9.1"));
    registry.CloseKey();
    // Nothing was written to this key itself; it exists because a stored path runs through it.
    EXPECT_TRUE(registry.KeyExists(QStringLiteral("Software")));
    EXPECT_TRUE(registry.KeyExists(QStringLiteral("\\software\\zorvan\\")));
    // Matching goes by whole path parts: "Zorv" is only the beginning of "Zorvan", so it is no
    // key.
    EXPECT_FALSE(registry.KeyExists(QStringLiteral("Software\\Zorv")));
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("SOFTWARE\\ZORVAN\\MENU"), false));
    EXPECT_EQ(registry.ReadString(QStringLiteral("version")), QStringLiteral("9.1"));
    EXPECT_FALSE(registry.ValueExists(QStringLiteral("Otro")));
}

TEST_F(Registry, WritingWithoutAnOpenKeyIsAnError)
{
    TRegistry registry;
    EXPECT_THROW(registry.WriteString(QStringLiteral("CusVerZ"), QString()), ERegistryException);
}

TEST_F(Registry, AMalformedOrUnreadableStoreIsReportedNamingTheFile)
{
    struct Case
    {
        const char *name;
        std::function<void()> spoil;
        const char *reason;
    };
    const Case cases[] = {
        {"not JSON", [this] { writeStore("{\"VoZadAzozEdo\": {"); }, "is malformed"},
        {"not an object", [this] { writeStore("[1, 2]"); }, "is malformed"},
        {"a folder in its place", [] { QDir().mkpath(TRegistry::storeFileName()); }, "cannot be read"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left: remove() takes a file and rmdir() an empty folder,
        // and the call that does not apply just returns false.
        QFile::remove(TRegistry::storeFileName());
        QDir().rmdir(TRegistry::storeFileName());
        c.spoil();
        TRegistry registry;
        try {
            registry.KeyExists(QStringLiteral("VoZadAzozEdo"));
            // Unlike FAIL, this does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << "no exception";
        } catch (const ERegistryException &error) {
            EXPECT_TRUE(error.message().contains(TRegistry::storeFileName())) << error.what();
            EXPECT_TRUE(error.message().contains(QLatin1String(c.reason))) << error.what();
        }
    }
}

TEST_F(Registry, AValueThatIsNoTextIsAnError)
{
    // The value is a JSON number. The key still opens; the error comes only when the value is read
    // as text.
    writeStore("{\"VoZadAzozEdo\": {\"CusVerZ\": 12}}");
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("VoZadAzozEdo"), false));
    EXPECT_THROW(registry.ReadString(QStringLiteral("CusVerZ")), ERegistryException);
}
