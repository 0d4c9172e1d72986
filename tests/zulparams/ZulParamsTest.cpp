/*
 * Loads ZulParams.dll and checks that text stored with SetParams comes back from GetParams until
 * an empty or null text replaces it, even when another process stored it. Each test gets its own
 * temporary settings directory, so no text carries over from one test to the next.
 */
#include "suite/zulparams/ZulParams.h"

#include "platform/rtl/Bstr.h"
#include "platform/win/Libraries.h"
#include "platform/win/Registry.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The library as the module uses it, on a settings store of the test's own.
class HandOff : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settings.isValid());
        // Set before the library loads, and inherited by child processes, so the writer program
        // started below uses the same store.
        qputenv("ZORVAN_SETTINGS_DIR", settings.path().toLocal8Bit());
        QString error;
        library = LoadLibrary(QStringLiteral("ZulParams.dll"), &error);
        ASSERT_NE(library, 0u) << error.toStdString();
        getParams = reinterpret_cast<GetParamsProc>(GetProcAddress(library, "GetParams", &error));
        setParams = reinterpret_cast<SetParamsProc>(GetProcAddress(library, "SetParams", &error));
        ASSERT_NE(getParams, nullptr) << error.toStdString();
        ASSERT_NE(setParams, nullptr) << error.toStdString();
    }

    void TearDown() override
    {
        FreeLibrary(library);
        qunsetenv("ZORVAN_SETTINGS_DIR");
    }

    // The caller owns the returned BSTR, so it is copied into a QString before being freed.
    QString get() const
    {
        const BSTR text = getParams();
        const QString result = bstrToString(text);
        SysFreeString(text);
        return result;
    }

    void set(const QString &text) const { setParams(reinterpret_cast<const char16_t *>(text.utf16())); }

    // What the module's start-up does: read the hand-off, then consume it.
    QString consume() const
    {
        // The read has to come first, since storing the empty text wipes what was there.
        const QString text = get();
        set(QString());
        return text;
    }

    QTemporaryDir settings;
    HMODULE library = 0;
    GetParamsProc getParams = nullptr;
    SetParamsProc setParams = nullptr;
};

} // namespace

TEST_F(HandOff, NoneIsEmpty)
{
    // Calls the library directly, because a QString comparison treats null and empty as equal and
    // would hide the difference.
    EXPECT_EQ(getParams(), nullptr);
    EXPECT_EQ(consume(), QString());
}

TEST_F(HandOff, IsReadUntilConsumedAndConsumedOnce)
{
    const QString text = QStringLiteral("ROzuzuve|ADMIN|Nómina ñ €|\"1,2\"");
    set(text);
    EXPECT_EQ(get(), text) << "reading leaves it";
    EXPECT_EQ(consume(), text);
    EXPECT_EQ(consume(), QString()) << "a second start finds none";

    set(QStringLiteral("otra"));
    setParams(nullptr); // a null text consumes too
    EXPECT_EQ(get(), QString());
}

TEST_F(HandOff, OutlivesTheProcessThatWroteIt)
{
    QProcess writer;
    writer.start(QStringLiteral(ZULPARAMS_WRITER), {QStringLiteral("desde el menú")});
    // The writer must have ended before the text is read, which shows that it does not depend on
    // the writer's process staying alive.
    ASSERT_TRUE(writer.waitForFinished(30000));
    ASSERT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
    EXPECT_EQ(consume(), QStringLiteral("desde el menú"));
    EXPECT_EQ(get(), QString());
}

TEST_F(HandOff, LeavesTheRegistryHandOffAlone)
{
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("VoZadAzozEdo"), true));
    registry.WriteString(QStringLiteral("CusVerZ"), QStringLiteral("del registro"));
    registry.CloseKey();
    set(QStringLiteral("de la librería"));
    // The two stores hold different texts, so reading from the wrong one would show here.
    EXPECT_EQ(consume(), QStringLiteral("de la librería"));
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("VoZadAzozEdo"), false));
    // Checked after both a store and a consume, so neither step may have changed or cleared the
    // registry value.
    EXPECT_EQ(registry.ReadString(QStringLiteral("CusVerZ")), QStringLiteral("del registro"));
}
