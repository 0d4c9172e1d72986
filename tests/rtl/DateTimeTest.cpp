/*
 * Checks dates held as a double: whole days counted from 30 December 1899, with the time of day as
 * the fraction. The tests go from encoding and decoding numbers to parsing text and then to
 * formatting it, including input that must be rejected. Most pass explicit format settings built
 * by two helpers, so the result does not depend on the machine. StrToDateTime is called without
 * settings, so its test swaps the global ones and puts them back.
 */
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

#include <QDate>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

// Only the date order differs from the invariant settings; the separators stay as they are there.
FormatSettings dayFirst()
{
    FormatSettings settings = FormatSettings::invariant();
    settings.shortDateFormat = QStringLiteral("dd/MM/yyyy");
    return settings;
}

// The format and the separator are set together because the parser and the formatter take the
// separator from its own field.
FormatSettings withShortDate(const QString &format, QChar separator)
{
    FormatSettings settings = FormatSettings::invariant();
    settings.shortDateFormat = format;
    settings.dateSeparator = separator;
    return settings;
}

TEST(DateTimeTest, EncodeAndDecodeKnownDays)
{
    // 1 January 1900 is day 2, and 1 March is 2 + 31 + 28 = 61, which holds only if 1900 is not a
    // leap year. The last two rows are the first and last day of the supported years, 1 to 9999.
    const struct {
        int year, month, day;
        double serial;
    } cases[] = {
        {1899, 12, 30, 0}, {1899, 12, 29, -1}, {1900, 1, 1, 2}, {1900, 3, 1, 61}, {2000, 2, 29, 36585},
        {2024, 12, 31, 45657}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.serial);
        EXPECT_EQ(EncodeDate(c.year, c.month, c.day), c.serial);
        int year = 0, month = 0, day = 0;
        DecodeDate(c.serial, year, month, day);
        EXPECT_EQ(year, c.year);
        EXPECT_EQ(month, c.month);
        EXPECT_EQ(day, c.day);
    }
}

TEST(DateTimeTest, ImpossibleDatesAndTimesAreRejected)
{
    // 1900 is divisible by 100 but not by 400, so it has no 29 February, while 2000 is accepted
    // below. Zero months and days and years outside 1 to 9999 are refused too.
    const struct {
        int year, month, day;
    } dates[] = {{2023, 2, 29}, {2024, 2, 30}, {2024, 2, 31}, {1900, 2, 29}, {2024, 4, 31}, {2024, 13, 1},
                 {2024, 0, 1}, {2024, 1, 0}, {0, 1, 1}, {10000, 1, 1}};
    for (const auto &d : dates) {
        SCOPED_TRACE(testing::Message() << d.year << '-' << d.month << '-' << d.day);
        TDateTime unused = 0;
        EXPECT_FALSE(TryEncodeDate(d.year, d.month, d.day, unused));
        EXPECT_THROW(EncodeDate(d.year, d.month, d.day), EConvertError);
    }
    EXPECT_NO_THROW(EncodeDate(2000, 2, 29));
    // Each field is tested one step past its range: 23 hours, 59 minutes, 59 seconds and 999
    // milliseconds are the highest accepted values.
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 0, 60, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 0, 0, 1000), EConvertError);
    EXPECT_THROW(EncodeTime(-1, 0, 0, 0), EConvertError);
}

TEST(DateTimeTest, TimeIsTheFractionAndNegativeValuesKeepItWithoutSign)
{
    // Six hours are a quarter of a day.
    EXPECT_DOUBLE_EQ(EncodeTime(6, 0, 0, 0), 0.25);
    int hour = 0, minute = 0, second = 0, ms = 0;
    DecodeTime(EncodeTime(23, 59, 59, 999), hour, minute, second, ms);
    EXPECT_EQ((std::array{hour, minute, second, ms}), (std::array{23, 59, 59, 999}));

    // -1.25 is 29 December 1899 at 06:00.
    int year = 0, month = 0, day = 0;
    DecodeDate(-1.25, year, month, day);
    // The whole part, -1, gives the day and the fraction is read without its sign, so 0.25 is
    // 06:00. Taking the floor would give -2 and the wrong day.
    DecodeTime(-1.25, hour, minute, second, ms);
    EXPECT_EQ((std::array{year, month, day, hour}), (std::array{1899, 12, 29, 6}));

    // A fraction a hair below the next day rounds into it instead of showing 24:00.
    const TDateTime almostNextDay = 45000.0 + 0.9999999999;
    // Day 45000 is 15 March 2023. The missing 1e-10 of a day is under 9 microseconds, far less
    // than half a millisecond, so date and time must both round up together.
    DecodeDate(almostNextDay, year, month, day);
    DecodeTime(almostNextDay, hour, minute, second, ms);
    EXPECT_EQ(DateToStr(almostNextDay, dayFirst()), QStringLiteral("16/03/2023"));
    EXPECT_EQ(hour, 0);
}

TEST(DateTimeTest, DecodingAValueOutsideTheCalendarRaises)
{
    // Covers not-a-number, infinity and finite values on both sides of the range -693593 to
    // 2958465. They must raise before being converted to an integer day.
    for (double value : {std::nan(""), double(INFINITY), -1e9, 3e6}) {
        SCOPED_TRACE(value);
        int year = 0, month = 0, day = 0;
        EXPECT_THROW(DecodeDate(value, year, month, day), EConvertError);
        EXPECT_THROW(FormatDateTime(QStringLiteral("yyyy"), value), EConvertError);
    }
}

TEST(DateTimeTest, TodayAndNow)
{
    const QDate today = QDate::currentDate();
    const TDateTime date = Date();
    // Date carries no time, so it equals its own floor.
    EXPECT_EQ(date, std::floor(date));
    EXPECT_EQ(date, EncodeDate(today.year(), today.month(), today.day()));
    const TDateTime now = Now();
    EXPECT_GE(now, date);
    EXPECT_LT(now, date + 1.0 + 1e-9); // a midnight passing between the two calls lands on the next day
}

TEST(DateTimeTest, StrToDateFollowsTheOrderOfTheShortDateFormat)
{
    // The same digits mean different days under different formats: the order of d, M and y
    // decides. Blanks around the text and the separators are accepted, and "0099" is the year 99
    // because it has four digits.
    const struct {
        const char *format;
        QChar separator;
        const char *text;
        int year, month, day;
    } cases[] = {
        {"dd/MM/yyyy", u'/', "31/12/2024", 2024, 12, 31},
        {"dd/MM/yyyy", u'/', "1/2/2024", 2024, 2, 1},
        {"dd/MM/yyyy", u'/', "  29/02/2024  ", 2024, 2, 29},
        {"dd/MM/yyyy", u'/', "29 / 02 / 2024", 2024, 2, 29},
        {"d/MM/yyyy", u'/', "05/06/0099", 99, 6, 5},
        {"M/d/yyyy", u'/', "12/31/2024", 2024, 12, 31},
        {"MM-dd-yyyy", u'-', "02-29-2000", 2000, 2, 29},
        {"yyyy/MM/dd", u'/', "2024/12/31", 2024, 12, 31},
        {"yyyy.MM.dd", u'.', "2024.01.05", 2024, 1, 5},
        {"dd.MM.yyyy", u'.', "05.01.2024", 2024, 1, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " " << c.text);
        const FormatSettings settings = withShortDate(QString::fromUtf8(c.format), c.separator);
        EXPECT_EQ(StrToDate(QString::fromUtf8(c.text), settings), EncodeDate(c.year, c.month, c.day));
    }
}

TEST(DateTimeTest, StrToDateRejectsWhatIsNoDate)
{
    // The texts cover days missing from the calendar, a wrong field order, empty fields, a wrong
    // separator, trailing text, a sign, a time part, non-ASCII digits and year zero.
    const char *texts[] = {
        "31/02/2024", "29/02/2023", "30/02/2024", "31/04/2024", "00/01/2024", "01/00/2024", "01/13/2024",
        "12/31/2024", "", " ", "31", "31/12/2024x", "31-12-2024", "31/12/20245", "31//2024", "/12/2024",
        "31/12/", "a/b/c", "+1/2/2024", "31/12/2024 10:00", "٣/١٢/٢٠٢٤", "31/12/0000",
    };
    const FormatSettings settings = dayFirst();
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        // A start value that no conversion here would produce shows whether the result was written
        // to.
        TDateTime result = -7;
        EXPECT_FALSE(TryStrToDate(QString::fromUtf8(text), result, settings));
        EXPECT_EQ(result, -7); // untouched on failure
        // A plain try block is used because the message is checked as well as the type. It quotes
        // the text as given, so a single blank appears untrimmed between the quotes.
        try {
            StrToDate(QString::fromUtf8(text), settings);
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError &error) {
            EXPECT_EQ(error.message(), QStringLiteral("'%1' is not a valid date").arg(QString::fromUtf8(text)));
        }
    }
}

TEST(DateTimeTest, TwoDigitAndOmittedYears)
{
    // The expected years are worked out from the current one, so the test keeps holding as years
    // pass.
    const int thisYear = QDate::currentDate().year();
    const FormatSettings settings = dayFirst();
    // The window runs from 50 years before the current year to 49 after it.
    const int lowest = thisYear - 50;
    // If the current year were 2025, the window would be 1975 to 2074: 75 is read as 1975 and 74
    // as 2074. The second and fourth rows reach that same upper end by different sums.
    const struct {
        int written;
        int expected;
    } cases[] = {
        {lowest % 100, lowest},
        {(lowest - 1) % 100, lowest + 99},
        {thisYear % 100, thisYear},
        {(thisYear + 49) % 100, thisYear + 49},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.written);
        // The number is padded to two digits, so 7 is written as "07".
        const QString text = QStringLiteral("15/06/%1").arg(c.written, 2, 10, QChar(u'0'));
        EXPECT_EQ(StrToDate(text, settings), EncodeDate(c.expected, 6, 15));
    }
    // One digit counts as a two-digit year; four digits are taken as written.
    EXPECT_EQ(StrToDate(QStringLiteral("15/06/7"), settings), StrToDate(QStringLiteral("15/06/07"), settings));
    EXPECT_EQ(StrToDate(QStringLiteral("15/06/0025"), settings), EncodeDate(25, 6, 15));

    FormatSettings currentCentury = settings;
    // A window of 0 turns the sliding range off: the two digits join the current century, so 99
    // would be 2099 in 2025.
    currentCentury.twoDigitYearCenturyWindow = 0;
    EXPECT_EQ(StrToDate(QStringLiteral("15/06/99"), currentCentury), EncodeDate(thisYear / 100 * 100 + 99, 6, 15));

    // Without a year the current one is used, and day and month still follow the order of the
    // format.
    EXPECT_EQ(StrToDate(QStringLiteral("15/06"), settings), EncodeDate(thisYear, 6, 15));
    EXPECT_EQ(StrToDate(QStringLiteral("06/15"), withShortDate(QStringLiteral("M/d/yyyy"), u'/')), EncodeDate(thisYear, 6, 15));
}

TEST(DateTimeTest, StrToDateTimeReadsADateWithAnOptionalTime)
{
    // This is a reference to the live settings, so the copy below has to be taken before they are
    // overwritten.
    FormatSettings &global = FormatSettings::global();
    const FormatSettings saved = global;
    global = dayFirst();
    // A quarter day is added for 06:00 and 12 am counts as hour 0. A time alone gives just the
    // fraction. Before day 0 the fraction is subtracted: 29/12/1899 06:00 is -1 - 0.25, not -0.75.
    const struct {
        const char *text;
        double expected;
    } cases[] = {
        {"31/12/2024", 45657},
        {"31/12/2024 06:00", 45657.25},
        {"31/12/2024 18:00:00", 45657.75},
        {"31/12/2024 6:00 PM", 45657.75},
        {"31/12/2024 12:00 am", 45657},
        {"12:00", 0.5},
        {"29/12/1899 06:00", -1.25},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(StrToDateTime(QString::fromUtf8(c.text)), c.expected);
    }
    // The hour needs minutes, and 13 is no hour on a twelve-hour clock, so "10" alone and "13:00
    // PM" both fail.
    for (const char *bad : {"31/12/2024 25:00", "31/12/2024 10", "31/12/2024 13:00 PM", "10:61", "31/12/2024 x"}) {
        SCOPED_TRACE(bad);
        TDateTime unused = 0;
        EXPECT_FALSE(TryStrToDateTime(QString::fromUtf8(bad), unused));
        EXPECT_THROW(StrToDateTime(QString::fromUtf8(bad)), EConvertError);
    }
    global = saved;
}

TEST(DateTimeTest, DateTimeToStrShowsNoTimeAtMidnight)
{
    const FormatSettings settings = dayFirst();
    EXPECT_EQ(DateTimeToStr(EncodeDate(2025, 3, 4), settings), QStringLiteral("04/03/2025"));
    // The time is left out only when the fraction is zero. One millisecond past midnight still
    // shows it, although it reads 00:00:00.
    EXPECT_EQ(DateTimeToStr(EncodeDate(2025, 3, 4) + EncodeTime(0, 0, 0, 1), settings), QStringLiteral("04/03/2025 00:00:00"));
    EXPECT_EQ(DateTimeToStr(EncodeDate(2025, 3, 4) + EncodeTime(15, 7, 9, 0), settings), QStringLiteral("04/03/2025 15:07:09"));
    EXPECT_EQ(DateToStr(EncodeDate(2025, 3, 4) + 0.5, FormatSettings::invariant()), QStringLiteral("3/4/2025"));
}

TEST(DateTimeTest, DateTextRoundTripsThroughTheShortDateFormat)
{
    for (const FormatSettings &settings : {dayFirst(), FormatSettings::invariant(), withShortDate(QStringLiteral("yyyy-MM-dd"), u'-')}) {
        SCOPED_TRACE(settings.shortDateFormat.toStdString());
        // Year 1 comes back correctly only if it is written with four digits; two digits would go
        // through the century window.
        for (TDateTime date : {EncodeDate(1, 1, 1), EncodeDate(1899, 12, 30), EncodeDate(2024, 2, 29), EncodeDate(9999, 12, 31)})
            EXPECT_EQ(StrToDate(DateToStr(date, settings), settings), date);
    }
}

TEST(DateTimeTest, FormatDateTimePatterns)
{
    FormatSettings settings = dayFirst();
    // Separators unlike the "/" and ":" written in the patterns show that those signs are replaced
    // by the configured ones.
    settings.dateSeparator = u'-';
    settings.timeSeparator = u'.';
    // Month 3, minute 5 and the other fields all differ, so a mix-up between them shows in the
    // text.
    const TDateTime value = EncodeDate(2025, 3, 4) + EncodeTime(13, 5, 9, 7);
    // "mm" depends on what precedes it: in "mm hh mm" the first is month 03 and the second,
    // following the hour, minute 05. An am/pm mark anywhere later switches the hour to twelve-hour
    // form. Quoted text is copied without its quotes, and unknown letters pass through.
    const struct {
        const char *format;
        const char *expected;
    } cases[] = {
        {"YY", "25"},
        {"yy", "25"},
        {"y", "25"},
        {"yyyy", "2025"},
        {"yyy", "2025"},
        {"dd/MM/yyyy", "04-03-2025"},
        {"dd/mm/yyyy", "04-03-2025"},
        {"d/m/yy", "4-3-25"},
        {"dd/mm/yyyy hh:nn", "04-03-2025 13.05"},
        {"hh:mm", "13.05"},          // "mm" right after an hour is minutes
        {"hh:mm:ss.zzz", "13.05.09.007"},
        {"h:n:s z", "13.5.9 7"},
        {"mm hh mm", "03 13 05"},
        {"hh:nn mm", "13.05 03"},    // after minutes, "mm" is the month again
        {"h:nn am/pm", "1.05 pm"},
        {"h:nn AM/PM", "1.05 PM"},
        {"h a/p", "1 p"},
        {"hh ampm", "01 PM"},
        {"'dd' \"yyyy\" dd", "dd yyyy 04"},
        {"'unclosed", "unclosed"},
        {"ddddd", "04-03-2025"},
        {"c", "04-03-2025 13.05.09"},
        {"x-q", "x-q"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.format), value, settings), QString::fromUtf8(c.expected));
    }
    // Half past midnight is hour 12 on a twelve-hour clock, not 0.
    EXPECT_EQ(FormatDateTime(QStringLiteral("h am/pm"), EncodeTime(0, 30, 0, 0), settings), QStringLiteral("12 am"));
    // At midnight "c" gives the date alone, as DateTimeToStr does.
    EXPECT_EQ(FormatDateTime(QStringLiteral("c"), EncodeDate(2025, 3, 4), settings), QStringLiteral("04-03-2025"));
    EXPECT_EQ(FormatDateTime(QStringLiteral("yyyy"), EncodeDate(25, 1, 1), settings), QStringLiteral("0025"));
}

TEST(DateTimeTest, AShortDateFormatThatNamesItselfDoesNotRecurse)
{
    FormatSettings settings = dayFirst();
    // "c" and "ddddd" both expand to the short date format, which here contains them again.
    // Without a stop the expansion would run until the stack is exhausted.
    settings.shortDateFormat = QStringLiteral("c ddddd yyyy");
    // Only the return without an exception is checked; the resulting text is left open.
    EXPECT_NO_THROW(FormatDateTime(QStringLiteral("c"), 45000.0, settings));
    EXPECT_NO_THROW(DateTimeToStr(45000.5, settings));
}

} // namespace
