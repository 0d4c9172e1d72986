/*
 * Checks the conversions between numbers and text, the two formatting functions and the trimming
 * and case helpers. Most tests walk a table of inputs and expected texts, and the formatting
 * tables run each row under two sets of settings passed as arguments, so a separator written into
 * the code instead of taken from the settings shows up. Rejected input is checked through both the
 * Try functions, which return false, and the throwing ones, whose message must quote the text.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Starts from the invariant set and swaps only the two separators, so the expected texts don't
// depend on the locale of the machine.
FormatSettings colombian()
{
    FormatSettings settings = FormatSettings::invariant();
    settings.decimalSeparator = u',';
    settings.thousandSeparator = u'.';
    return settings;
}

TEST(NumberFormatTest, StrToIntReadsWhatTheRuntimeReads)
{
    // Hexadecimal text gives the bit pattern of the 32-bit result, so $FFFFFFFF is -1 and
    // $80000000 the minimum, while decimal text has to lie within the signed range. The prefix may
    // be $, 0x or x, and a sign goes before it: -$10 is -16.
    const struct {
        const char *text;
        int32_t expected;
    } cases[] = {
        {"0", 0}, {"42", 42}, {"+42", 42}, {"-42", -42}, {"   7", 7}, {"007", 7},
        {"2147483647", 2147483647}, {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"$FF", 255}, {"$ff", 255}, {"0x10", 16}, {"x10", 16}, {"-$10", -16}, {"$FFFFFFFF", -1}, {"$80000000", std::numeric_limits<int32_t>::min()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToInt(QString::fromUtf8(c.text)), c.expected);
    }
}

TEST(NumberFormatTest, StrToIntRejectsTrailingBlanksAndEverythingElse)
{
    // Blanks are skipped only in front, and a tab is not a blank here. $100000000 needs 33 bits,
    // 2147483648 is one above the maximum, and a digit outside 0 to 9 is refused even if Unicode
    // counts it as one.
    const char *texts[] = {"", " ", "-", "+", "$", "0x", "7 ", "\t7", "1.0", "1,000", "1e3", "2147483648",
                           "-2147483649", "$100000000", "12a", "--1", "٣", "9999999999999999999999"};
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        int32_t result = 99;
        EXPECT_FALSE(TryStrToInt(QString::fromUtf8(text), result));
        // A failed reading must leave the caller's variable as it was.
        EXPECT_EQ(result, 99);
        try {
            StrToInt(QString::fromUtf8(text));
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError &error) {
            EXPECT_EQ(error.message(), QStringLiteral("'%1' is not a valid integer value").arg(QString::fromUtf8(text)));
        }
    }
}

TEST(NumberFormatTest, Int64Limits)
{
    EXPECT_EQ(StrToInt64(QStringLiteral("9223372036854775807")), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(StrToInt64(QStringLiteral("-9223372036854775808")), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(StrToInt64(QStringLiteral("$FFFFFFFFFFFFFFFF")), -1);
    EXPECT_THROW(StrToInt64(QStringLiteral("9223372036854775808")), EConvertError);
    // The minimum has no positive counterpart in 64 bits, so writing it by negating the value
    // first would overflow.
    EXPECT_EQ(IntToStr(std::numeric_limits<int64_t>::min()), QStringLiteral("-9223372036854775808"));
    EXPECT_EQ(IntToStr(-5), QStringLiteral("-5"));
}

TEST(NumberFormatTest, StrToFloatUsesTheSettingsDecimalSeparator)
{
    // Blanks are allowed on both sides here, unlike in StrToInt. A value too small for a double
    // becomes zero instead of an error, and a zero mantissa stays zero whatever its exponent, even
    // one too large for a 32-bit integer.
    const struct {
        const char *text;
        bool colombianSettings;
        double expected;
    } cases[] = {
        {"1.5", false, 1.5}, {" -1.5 ", false, -1.5}, {"1,5", true, 1.5}, {"1e3", false, 1000}, {"1,5E-2", true, 0.015},
        {".5", false, 0.5}, {"5.", false, 5}, {"+2", false, 2}, {"1e-400", false, 0}, {"0.000e99999999999", false, 0}, {"0.001e-320", false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const FormatSettings settings = c.colombianSettings ? colombian() : FormatSettings::invariant();
        EXPECT_DOUBLE_EQ(StrToFloat(QString::fromUtf8(c.text), settings), c.expected);
    }
    // All of these are read with the comma as decimal separator, so 1.5 fails, and 1.234,5 fails
    // because thousand separators are not accepted on reading. Overflow is judged on the whole
    // value: 1000e306 is 1e309, above the double range although its exponent alone would fit.
    for (const char *bad : {"", ".", "1.5", "1.234,5", "1e", "1e+", "e5", "nan", "inf", "1e400", "1000e306", "0,1e99999999999", "1,5x", "- 1"}) {
        SCOPED_TRACE(bad);
        double unused = 0;
        EXPECT_FALSE(TryStrToFloat(QString::fromUtf8(bad), unused, colombian()));
    }
    try {
        StrToFloat(QStringLiteral("abc"), colombian());
        ADD_FAILURE() << "no exception";
    } catch (const EConvertError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("'abc' is not a valid floating point value"));
    }
}

TEST(NumberFormatTest, FloatToStr)
{
    // Fifteen significant digits are written, so 0.1 + 0.2, which is 0.30000000000000004 as a
    // double, gives 0,3. 123456789012345 has exactly fifteen digits and stays plain, while 1e15
    // would need sixteen and switches to the exponent form. No thousand separators are written.
    const struct {
        double value;
        const char *expected;
    } cases[] = {
        {0, "0"}, {1.5, "1,5"}, {-0.25, "-0,25"}, {1234567.891, "1234567,891"}, {0.1 + 0.2, "0,3"},
        {1e15, "1E15"}, {123456789012345.0, "123456789012345"}, {1.5e-7, "1,5E-7"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"}, {-INFINITY, "-INF"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FloatToStr(c.value, colombian()), QString::fromUtf8(c.expected));
    }
}

struct FormatFloatCase
{
    const char *format;
    double value;
    const char *colombianText;
    const char *invariantText;
};

TEST(NumberFormatTest, FormatFloatUnderBothSettings)
{
    // Rounding comes before the other choices. 999.995 becomes 1000.00 and so gains a separator,
    // -0.001 becomes zero and loses its minus, and 0.001 takes the third section because it rounds
    // to zero. The negative section gets the value without its sign, but when that section is
    // empty the first one is used and the minus is written. An integer part longer than the
    // pattern is never cut: .00 turns 12.5 into 12,50.
    const FormatFloatCase cases[] = {
        {"#,##0.00", 1234567.891, "1.234.567,89", "1,234,567.89"},
        {"#,##0.00", -1234567.891, "-1.234.567,89", "-1,234,567.89"},
        {"#,##0.00", 0, "0,00", "0.00"},
        {"#,##0.00", 999.995, "1.000,00", "1,000.00"},
        {"#,##0.00", 100, "100,00", "100.00"},
        {"#,##0.00", 1000, "1.000,00", "1,000.00"},
        {"#,##0.00", 0.125, "0,13", "0.13"},        // half away from zero
        {"#,##0.00", -0.125, "-0,13", "-0.13"},
        {"#,##0.00", 2.675, "2,67", "2.67"},        // the double lies below 2.675
        {"#,##0.00", -0.001, "0,00", "0.00"},       // rounds to zero: no minus
        {"#,##0.00", 1e20, "100.000.000.000.000.000.000,00", "100,000,000,000,000,000,000.00"},
        {"0.00", 1234.5, "1234,50", "1234.50"},
        {"0.00", -7, "-7,00", "-7.00"},
        {"0", 2.5, "3", "3"},
        {"0", 0.4, "0", "0"},
        {"#.##", 0.5, ",5", ".5"},
        {"0.##", 1, "1", "1"},
        {"0.0#", 1.25, "1,25", "1.25"},
        {"0.0#", 1.2, "1,2", "1.2"},
        {"000", 7, "007", "007"},
        {"#,##0", 1234567, "1.234.567", "1,234,567"},
        {"0,000", 12, "0.012", "0,012"},
        {"$#,##0.00", -5, "-$5,00", "-$5.00"},
        {"0.00 'COP'", 5, "5,00 COP", "5.00 COP"},
        {"\"#\"0", 5, "#5", "#5"},
        {"0.00;(0.00)", -5, "(5,00)", "(5.00)"},
        {"0.00;(0.00)", 5, "5,00", "5.00"},
        {"0.00;(0.00);'cero'", 0, "cero", "cero"},
        {"0.00;(0.00);'cero'", 0.001, "cero", "cero"},
        {"0.00;;'cero'", -5, "-5,00", "-5.00"},
        {"", 1.5, "1,5", "1.5"},
        {".00", 12.5, "12,50", "12.50"},
        {"0.00", std::numeric_limits<double>::quiet_NaN(), "NAN", "NAN"},
        {"0.00", INFINITY, "INF", "INF"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " " << c.value);
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.format), c.value, colombian()), QString::fromUtf8(c.colombianText));
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.format), c.value, FormatSettings::invariant()), QString::fromUtf8(c.invariantText));
    }
}

TEST(NumberFormatTest, FormatNumbersWithTwoDecimalsAndThousands)
{
    // Without a precision two decimals are written, and halves round away from zero: 1234.5 with
    // %.0n gives 1.235. The width counts the finished text with its separators, so %12.2n puts
    // four blanks before the eight characters of 1.234,50. An integer argument is accepted by %n.
    const struct {
        const char *format;
        Variant value;
        const char *colombianText;
        const char *invariantText;
    } cases[] = {
        {"%2.2n", Variant(1234567.891), "1.234.567,89", "1,234,567.89"},
        {"%2.2n", Variant(-1234567.891), "-1.234.567,89", "-1,234,567.89"},
        {"%2.2n", Variant(0.0), "0,00", "0.00"},
        {"%2.2n", Variant(5), "5,00", "5.00"},
        {"%2.2n", Variant::fromCurrency(1234.5), "1.234,50", "1,234.50"},
        {"%2.2n", Variant(-0.004), "0,00", "0.00"},
        {"%n", Variant(1000.0), "1.000,00", "1,000.00"},
        {"%.0n", Variant(1234.5), "1.235", "1,235"},
        {"%12.2n", Variant(1234.5), "    1.234,50", "    1,234.50"},
        {"%-10.1n|", Variant(1.25), "1,3       |", "1.3       |"},
        {"%f", Variant(1234.5), "1234,50", "1234.50"},
        {"%.3f", Variant(-1.0625), "-1,063", "-1.063"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(Format(QString::fromUtf8(c.format), VariantList{c.value}, colombian()), QString::fromUtf8(c.colombianText));
        EXPECT_EQ(Format(QString::fromUtf8(c.format), VariantList{c.value}, FormatSettings::invariant()), QString::fromUtf8(c.invariantText));
    }
}

TEST(NumberFormatTest, FormatIntegersAndTexts)
{
    // For %d the precision is a minimum number of digits without the sign, so -42 with %.4d is
    // -0042; for %s it is a maximum length. Arguments that no specifier uses are ignored, as the
    // last row shows.
    const struct {
        const char *format;
        VariantList args;
        const char *expected;
    } cases[] = {
        {"No se ha asignado el parámetro %d de la consulta %s", {Variant(2), Variant("QryNmTProt")},
         "No se ha asignado el parámetro 2 de la consulta QryNmTProt"},
        {"%d", {Variant(int16_t(-7))}, "-7"},
        {"%d", {Variant(int64_t(-9000000000))}, "-9000000000"},
        {"%5d|%-5d|", {Variant(42), Variant(42)}, "   42|42   |"},
        {"%.4d", {Variant(-42)}, "-0042"},
        {"%3s|%.2s", {Variant("a"), Variant("abc")}, "  a|ab"},
        {"100%%", {}, "100%"},
        {"%s", {Variant("")}, ""},
        {"", {Variant(1)}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(Format(QString::fromUtf8(c.format), c.args), QString::fromUtf8(c.expected));
    }
    EXPECT_EQ(Format(QStringLiteral("%d-%s"), {Variant(1), Variant("x")}), QStringLiteral("1-x"));
}

TEST(NumberFormatTest, FormatRejectsMismatchedAndMissingArguments)
{
    // Arguments are not converted to suit the specifier: %s refuses a number and %d refuses a text
    // holding digits. The message quotes only the failing specifier, not the whole format, so abc
    // % reports '%'. In the row with two %d the first one is served and the second finds no
    // argument.
    const struct {
        const char *format;
        VariantList args;
        const char *message;
    } cases[] = {
        {"%d", {Variant("12")}, "Format '%d' invalid or incompatible with argument"},
        {"%d", {Variant(1.5)}, "Format '%d' invalid or incompatible with argument"},
        {"%s", {Variant(12)}, "Format '%s' invalid or incompatible with argument"},
        {"%2.2n", {Variant("1")}, "Format '%2.2n' invalid or incompatible with argument"},
        {"%n", {Variant::null()}, "Format '%n' invalid or incompatible with argument"},
        {"%d %d", {Variant(1)}, "No argument for format '%d'"},
        {"%q", {Variant(1)}, "Format '%q' invalid or incompatible with argument"},
        {"abc %", {Variant(1)}, "Format '%' invalid or incompatible with argument"},
        {"%-", {Variant(1)}, "Format '%-' invalid or incompatible with argument"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format);
        try {
            Format(QString::fromUtf8(c.format), c.args);
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError &error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(c.message));
        }
    }
}

TEST(NumberFormatTest, TrimAndCaseTouchOnlyWhatTheyShould)
{
    // Control characters go along with the blanks at both ends, but the blank between a and b
    // stays.
    EXPECT_EQ(Trim(QStringLiteral("\t\r\n a b \x01")), QStringLiteral("a b"));
    EXPECT_EQ(TrimLeft(QStringLiteral("  a ")), QStringLiteral("a "));
    EXPECT_EQ(TrimRight(QStringLiteral("  a ")), QStringLiteral("  a"));
    // The no-break space lies above the ordinary blank in the character table and is kept.
    EXPECT_EQ(Trim(QString::fromUtf8("\u00A0a\u00A0")), QString::fromUtf8("\u00A0a\u00A0"));
    // Qt compares a null and an empty string as equal, so either result passes.
    EXPECT_EQ(Trim(QStringLiteral("   ")), QString());
    // Only a-z change, so positions found in the upper-case copy hold in the original.
    EXPECT_EQ(UpperCase(QString::fromUtf8("order by año")), QString::fromUtf8("ORDER BY AñO"));
    EXPECT_EQ(LowerCase(QString::fromUtf8("ORDER BY AÑO")), QString::fromUtf8("order by aÑo"));
}

} // namespace
