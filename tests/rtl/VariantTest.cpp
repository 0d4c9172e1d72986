/*
 * Checks a value that can hold any of several kinds and converts between them on request. The
 * fixture fixes the global format settings around each test, since conversions from and to text
 * read them instead of taking them as an argument. Tables cover the type codes, the conversions to
 * each target and their errors, and equality across kinds. Two rules return throughout: an empty
 * variant converts to zero, false or an empty text, while a null one throws for every target tried
 * here except text.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Variant.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The conversions that read text depend on the global settings; every test here runs under C.
class VariantTest : public ::testing::Test
{
protected:
    // The current settings are copied before they are replaced, so TearDown can put them back. The
    // day-first date format differs from the invariant M/d/yyyy and is what lets texts such as
    // 31/12/2024 be read as dates.
    void SetUp() override
    {
        m_saved = FormatSettings::global();
        FormatSettings::global() = FormatSettings::invariant();
        FormatSettings::global().shortDateFormat = QStringLiteral("dd/MM/yyyy");
    }
    // Runs even when a test fails, so a separator changed inside one test does not reach the next.
    void TearDown() override { FormatSettings::global() = m_saved; }

private:
    FormatSettings m_saved;
};

TEST_F(VariantTest, TypeCodesOfEveryKind)
{
    // The integer width picks the kind, so 7 has three different codes. The text row also guards
    // the choice of constructor: a character pointer converts to bool by a built-in conversion,
    // which C++ prefers to one through a class such as QString.
    const struct {
        Variant value;
        Variant::Kind kind;
        TVarType type;
    } cases[] = {
        {Variant(), Variant::Kind::Empty, varEmpty},
        {Variant::null(), Variant::Kind::Null, varNull},
        {Variant(int16_t(7)), Variant::Kind::Smallint, varSmallint},
        {Variant(7), Variant::Kind::Integer, varInteger},
        {Variant(int64_t(7)), Variant::Kind::Int64, varInt64},
        {Variant(7.5), Variant::Kind::Double, varDouble},
        {Variant::fromCurrency(7.5), Variant::Kind::Currency, varCurrency},
        {Variant::fromDate(45000.0), Variant::Kind::Date, varDate},
        {Variant("text"), Variant::Kind::String, varOleStr},
        {Variant(true), Variant::Kind::Boolean, varBoolean},
        {Variant(QByteArray("\x01\x02", 2)), Variant::Kind::Bytes, TVarType(varArray | varByte)},
        {Variant::array(0, 7), Variant::Kind::Array, TVarType(varArray | varVariant)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(debugText(c.value).toStdString());
        EXPECT_EQ(c.value.kind(), c.kind);
        EXPECT_EQ(c.value.type(), c.type);
    }
}

TEST_F(VariantTest, ToIntConversions)
{
    // True is -1, all bits set, not 1. Currency and dates round like doubles, with only an exact
    // half going to the even neighbour: 2.5 gives 2, but -2.5001 is past the half and gives -3,
    // and the date 45000.75 moves on to the next day. Text that is not an integer is read as a
    // float and then rounded by the same rule, so "2.5" gives 2 as well.
    const struct {
        Variant value;
        int32_t expected;
    } cases[] = {
        {Variant(), 0},
        {Variant(int16_t(-5)), -5},
        {Variant(std::numeric_limits<int32_t>::min()), std::numeric_limits<int32_t>::min()},
        {Variant(int64_t(2147483647)), 2147483647},
        {Variant(true), -1},
        {Variant(false), 0},
        // Doubles round half to even.
        {Variant(0.5), 0},
        {Variant(1.5), 2},
        {Variant(2.5), 2},
        {Variant(-2.5), -2},
        {Variant(-3.5), -4},
        {Variant(2.4999), 2},
        {Variant::fromCurrency(2.5), 2},
        {Variant::fromCurrency(3.5), 4},
        {Variant::fromCurrency(-2.5001), -3},
        {Variant::fromDate(45000.75), 45001},
        {Variant("42"), 42},
        {Variant("  42"), 42},
        {Variant("-17"), -17},
        {Variant("$FF"), 255},
        {Variant("2.5"), 2},
        {Variant("3.5"), 4},
        {Variant("12 "), 12}, // read as a float when the integer reading fails
        {Variant("1E3"), 1000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(debugText(c.value).toStdString());
        EXPECT_EQ(c.value.toInt(), c.expected);
    }
}

TEST_F(VariantTest, FailedConversionsRaiseVariantErrorNamingValueAndTarget)
{
    // Null has no number, unlike an empty variant. The range is checked after rounding:
    // -2147483648.6 becomes -2147483649, one below the minimum. "1,5" is refused because the
    // settings in force use the point, and NaN and infinity are refused instead of being cast,
    // which C++ leaves undefined.
    const struct {
        Variant value;
        const char *messagePart;
    } cases[] = {
        {Variant::null(), "Could not convert variant of type (Null) into type (Integer)"},
        {Variant("abc"), "'abc' is not a number"},
        {Variant(""), "(String) into type (Integer)"},
        {Variant("1,5"), "'1,5' is not a number"},
        {Variant("2147483648"), "out of range"},
        {Variant(int64_t(1) << 40), "1099511627776 is out of range"},
        {Variant(5e9), "5000000000 is out of range"},
        {Variant(-2147483648.6), "out of range"},
        {Variant(std::numeric_limits<double>::quiet_NaN()), "into type (Integer)"},
        {Variant(std::numeric_limits<double>::infinity()), "into type (Integer)"},
        {Variant(QByteArray("x")), "(Array Byte) into type (Integer)"},
        {Variant::array(0, 1), "(Array Variant) into type (Integer)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(debugText(c.value).toStdString());
        try {
            c.value.toInt();
            ADD_FAILURE() << "no exception";
        } catch (const EVariantError &error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.messagePart))) << error.message().toStdString();
        }
    }
}

TEST_F(VariantTest, NarrowingToSmallintKeepsTheLow16BitsSigned)
{
    // Excess high bits are dropped without an error. 70000 - 65536 is 4464, and 40000 has its
    // sixteenth bit set, so it reads as 40000 - 65536, which is -25536.
    const struct {
        int32_t value;
        int16_t expected;
    } cases[] = {
        {70000, 4464}, {40000, -25536}, {32767, 32767}, {32768, -32768}, {-32769, 32767}, {65536, 0}, {-1, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Variant(c.value).toSmallint(), c.expected);
    }
    // Text goes through the same narrowing once it has been read as a number.
    EXPECT_EQ(Variant("70000").toSmallint(), 4464);
    EXPECT_THROW(Variant::null().toSmallint(), EVariantError);
}

TEST_F(VariantTest, ToInt64AndToDouble)
{
    EXPECT_EQ(Variant(5e9).toInt64(), 5000000000LL);
    EXPECT_EQ(Variant("-9223372036854775808").toInt64(), std::numeric_limits<int64_t>::min());
    EXPECT_THROW(Variant(1e19).toInt64(), EVariantError);
    // Read as a float this text is exactly 2^63, one above the largest 64-bit integer, so falling
    // back to that reading must not let it through.
    EXPECT_THROW(Variant("9223372036854775808").toInt64(), EVariantError);

    // Currency keeps four decimals, so 1.23456 comes back as 1.2346. 2^53 is a value that a double
    // still holds exactly.
    const struct {
        Variant value;
        double expected;
    } cases[] = {
        {Variant(), 0.0},
        {Variant(true), -1.0},
        {Variant(int64_t(1) << 53), 9007199254740992.0},
        {Variant::fromCurrency(1.23456), 1.2346},
        {Variant::fromDate(1.25), 1.25},
        {Variant(" 1.5 "), 1.5},
        {Variant("-1.5e2"), -150.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(debugText(c.value).toStdString());
        EXPECT_DOUBLE_EQ(c.value.toDouble(), c.expected);
    }
    EXPECT_THROW(Variant::null().toDouble(), EVariantError);
    EXPECT_THROW(Variant("1.5x").toDouble(), EVariantError);
    EXPECT_THROW(Variant("1e400").toDouble(), EVariantError);
}

TEST_F(VariantTest, TextUsesTheDecimalSeparatorOfTheGlobalSettings)
{
    FormatSettings::global().decimalSeparator = u',';
    EXPECT_DOUBLE_EQ(Variant("1,5").toDouble(), 1.5);
    EXPECT_THROW(Variant("1.5").toDouble(), EVariantError);
    EXPECT_EQ(Variant(1.5).toString(), QStringLiteral("1,5"));
}

TEST_F(VariantTest, ToStringConversions)
{
    // A date without a time part is written as the date alone; the time is added only when the
    // fraction is not zero. Null gives an empty text here although the numeric conversions refuse
    // it.
    const struct {
        Variant value;
        const char *expected;
    } cases[] = {
        {Variant(), ""},
        {Variant::null(), ""},
        {Variant(int16_t(-3)), "-3"},
        {Variant(int64_t(-9000000000)), "-9000000000"},
        {Variant(0.1), "0.1"},
        {Variant(1234567.5), "1234567.5"},
        {Variant(1e20), "1E20"},
        {Variant::fromCurrency(12.5), "12.5"},
        {Variant(true), "True"},
        {Variant(false), "False"},
        {Variant::fromDate(EncodeDate(2024, 2, 29)), "29/02/2024"},
        {Variant::fromDate(EncodeDate(2024, 2, 29) + EncodeTime(8, 30, 0, 0)), "29/02/2024 08:30:00"},
        {Variant(u"ñandú"), "ñandú"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(debugText(c.value).toStdString());
        EXPECT_EQ(c.value.toString(), QString::fromUtf8(c.expected));
    }
    EXPECT_THROW(Variant::array(0, 0).toString(), EVariantError);
}

TEST_F(VariantTest, ToDateAndToBool)
{
    EXPECT_DOUBLE_EQ(Variant("31/12/2024").toDate(), EncodeDate(2024, 12, 31));
    // A day is 1.0, so six hours are 6/24, or 0.25.
    EXPECT_DOUBLE_EQ(Variant("31/12/2024 06:00").toDate(), EncodeDate(2024, 12, 31) + 0.25);
    // Text that is no date but is a number is taken as the day count itself. 31/02/2024 below is
    // neither, so it throws.
    EXPECT_DOUBLE_EQ(Variant("45000.5").toDate(), 45000.5);
    EXPECT_DOUBLE_EQ(Variant(45000).toDate(), 45000.0);
    EXPECT_THROW(Variant("31/02/2024").toDate(), EVariantError);
    EXPECT_THROW(Variant::null().toDate(), EVariantError);

    EXPECT_TRUE(Variant("true").toBool());
    EXPECT_FALSE(Variant("FALSE").toBool());
    EXPECT_TRUE(Variant(-1).toBool());
    EXPECT_FALSE(Variant(0.0).toBool());
    EXPECT_FALSE(Variant().toBool());
    // Only the words true and false, in either case, are shown to be accepted; other words are an
    // error and not simply false.
    EXPECT_THROW(Variant("yes").toBool(), EVariantError);
    EXPECT_THROW(Variant::null().toBool(), EVariantError);
}

TEST_F(VariantTest, ArraysAreReadByIndexWithinTheirBounds)
{
    // Both bounds are inclusive, so this array has sixteen elements, each empty until it is
    // assigned.
    Variant results = Variant::array(0, 15);
    EXPECT_EQ(results.lowBound(), 0);
    EXPECT_EQ(results.highBound(), 15);
    results[7] = Variant("1,2,3");
    EXPECT_EQ(results[7].toString(), QStringLiteral("1,2,3"));
    EXPECT_TRUE(results[15].isEmpty());
    for (int index : {-1, 16, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(index);
        EXPECT_THROW(results[index], EVariantError);
        // The const and the non-const index operator are separate overloads, and both must check
        // the bounds.
        EXPECT_THROW(std::as_const(results)[index], EVariantError);
    }

    const Variant shifted = Variant::array(1, 3);
    EXPECT_THROW(shifted[0], EVariantError);
    EXPECT_NO_THROW(shifted[3]);

    // A high bound one below the low one is the way to ask for no elements; anything lower is an
    // error.
    const Variant empty = Variant::array(5, 4);
    EXPECT_EQ(empty.elements().size(), 0);
    EXPECT_THROW(empty[5], EVariantError);
    EXPECT_THROW(Variant::array(5, 3), EVariantError);

    // Indexing and asking for bounds work only on arrays; a plain number throws instead of acting
    // as an array of one.
    EXPECT_THROW(Variant(3)[0], EVariantError);
    EXPECT_THROW(Variant(3).highBound(), EVariantError);
}

TEST_F(VariantTest, CopiedArrayIsNotChangedThroughTheOriginal)
{
    Variant original(VariantList{Variant(1), Variant(2)});
    const Variant copy = original;
    // Whether or not the copy shares storage with the original, a write through the index operator
    // must reach only the variant it is called on.
    original[0] = Variant(10);
    EXPECT_EQ(copy[0].toInt(), 1);
    EXPECT_EQ(original[0].toInt(), 10);
}

TEST_F(VariantTest, EqualityAsVariants)
{
    // Numbers compare by value across kinds, but two 64-bit integers must not be compared as
    // doubles: 9007199254740993 would round to 9007199254740992 and look equal. Text against a
    // number is compared as a number, so "7.0" equals 7, and unreadable text is unequal instead of
    // an error. Empty and null equal only their own kind here, even though an empty variant
    // converts to 0. Arrays compare element by element with the same rules, so 1 matches 1.0.
    const struct {
        Variant left;
        Variant right;
        bool equal;
    } cases[] = {
        {Variant(), Variant(), true},
        {Variant::null(), Variant::null(), true},
        {Variant(), Variant::null(), false},
        {Variant::null(), Variant(0), false},
        {Variant(), Variant(0), false},
        {Variant(int16_t(3)), Variant(3), true},
        {Variant(3), Variant(int64_t(3)), true},
        {Variant(3), Variant(3.0), true},
        {Variant(3), Variant(3.5), false},
        {Variant(int64_t(9007199254740993)), Variant(int64_t(9007199254740992)), false},
        {Variant::fromCurrency(1.5), Variant(1.5), true},
        {Variant::fromDate(45000.0), Variant(45000), true},
        {Variant("abc"), Variant("abc"), true},
        {Variant("abc"), Variant("ABC"), false},
        {Variant("7"), Variant(7), true},
        {Variant(7), Variant(" 7"), true},
        {Variant("7.0"), Variant(7), true},
        {Variant("x"), Variant(7), false},
        {Variant(true), Variant(-1), true},
        {Variant(QByteArray("ab")), Variant(QByteArray("ab")), true},
        {Variant(QByteArray("ab")), Variant("ab"), false},
        {Variant(VariantList{Variant(1)}), Variant(VariantList{Variant(1.0)}), true},
        {Variant(VariantList{Variant(1)}), Variant(VariantList{Variant(2)}), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((debugText(c.left) + QStringLiteral(" vs ") + debugText(c.right)).toStdString());
        EXPECT_EQ(c.left == c.right, c.equal);
        // The sides are swapped because mixed kinds must give the same answer in either order.
        EXPECT_EQ(c.right == c.left, c.equal);
    }
}

TEST_F(VariantTest, CurrencyOutsideItsRangeIsRejected)
{
    // With four decimals held in a 64-bit integer, 9e14 becomes 9e18, just under the limit of
    // about 9.22e18, while 1e16 would need 1e20. NaN fails every range comparison, so a check
    // written only as too small or too large would miss it.
    EXPECT_NO_THROW(Variant::fromCurrency(9e14));
    EXPECT_THROW(Variant::fromCurrency(1e16), EVariantError);
    EXPECT_THROW(Variant::fromCurrency(std::numeric_limits<double>::quiet_NaN()), EVariantError);
}

} // namespace
