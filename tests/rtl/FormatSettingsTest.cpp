/*
 * Checks the settings used for numbers and dates: the fixed invariant set, the set built from the
 * locale variables, and the shared global one. Each locale case swaps the environment inside its
 * own block, and the end of the block restores it before the next case starts. The cases need
 * fromSystemLocale to read the environment anew on each call.
 */
#include "platform/rtl/FormatSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets the locale variables for one test and puts the old values back.
class LocaleEnvironment
{
public:
    // A null argument unsets its variable. LANG is unset in every case, so the machine's own
    // default can't decide a result.
    LocaleEnvironment(const char *all, const char *time, const char *numeric)
    {
        set("LC_ALL", all);
        set("LC_TIME", time);
        set("LC_NUMERIC", numeric);
        set("LANG", nullptr);
    }
    ~LocaleEnvironment()
    {
        for (const auto &[name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    void set(const char *name, const char *value)
    {
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv may not survive the change.
        const char *old = std::getenv(name);
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // An empty optional means the variable was not set, which differs from being set to an empty
    // text and is restored with unsetenv.
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST(FormatSettingsTest, InvariantSettings)
{
    const FormatSettings settings = FormatSettings::invariant();
    EXPECT_EQ(settings.shortDateFormat, QStringLiteral("M/d/yyyy"));
    EXPECT_EQ(settings.longTimeFormat, QStringLiteral("hh:nn:ss"));
    EXPECT_EQ(settings.dateSeparator, u'/');
    EXPECT_EQ(settings.timeSeparator, u':');
    EXPECT_EQ(settings.decimalSeparator, u'.');
    EXPECT_EQ(settings.thousandSeparator, u',');
    EXPECT_EQ(settings.twoDigitYearCenturyWindow, 50);
}

TEST(FormatSettingsTest, TakenFromTheLocaleVariables)
{
    {
        LocaleEnvironment env("es_CO.UTF-8", nullptr, nullptr);
        const FormatSettings settings = FormatSettings::fromSystemLocale();
        EXPECT_EQ(settings.decimalSeparator, u',');
        EXPECT_EQ(settings.thousandSeparator, u'.');
        EXPECT_EQ(settings.dateSeparator, u'/');
        EXPECT_TRUE(settings.shortDateFormat.startsWith(u'd')) << settings.shortDateFormat.toStdString();
        EXPECT_TRUE(settings.shortDateFormat.endsWith(u"yyyy")) << settings.shortDateFormat.toStdString();
    }
    {
        LocaleEnvironment env("C", "es_CO.UTF-8", "es_CO.UTF-8");
        EXPECT_EQ(FormatSettings::fromSystemLocale().decimalSeparator, u'.'); // LC_ALL wins
    }
    {
        // Without LC_ALL each category counts for itself: LC_TIME gives the German dot between
        // date parts, LC_NUMERIC the decimal point of C.
        LocaleEnvironment env(nullptr, "de_DE.UTF-8", "C");
        const FormatSettings settings = FormatSettings::fromSystemLocale();
        EXPECT_EQ(settings.dateSeparator, u'.');
        EXPECT_EQ(settings.decimalSeparator, u'.');
    }
    {
        LocaleEnvironment env(nullptr, nullptr, nullptr);
        EXPECT_EQ(FormatSettings::fromSystemLocale().shortDateFormat, QStringLiteral("M/d/yyyy"));
    }
}

TEST(FormatSettingsTest, GlobalSettingsAreAssignable)
{
    FormatSettings &global = FormatSettings::global();
    // A copy, not a reference: the shared settings must go back to it, or later tests in the same
    // process would see dd/MM/yyyy.
    const FormatSettings saved = global;
    global.shortDateFormat = QStringLiteral("dd/MM/yyyy");
    EXPECT_EQ(FormatSettings::global().shortDateFormat, QStringLiteral("dd/MM/yyyy"));
    global = saved;
}

} // namespace
