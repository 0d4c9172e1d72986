/*
 * Checks how parameter names are found in SQL text and how parameters keep their identity, types
 * and values. A table of texts covers the markers, and the list tests then parse a second text
 * over existing parameters, look up names and indexes, and copy a list. The remaining tests follow
 * a single parameter as it takes its type from a value or a setter, converts on reading, cuts
 * numbers to 16 bits or is null.
 */
#include "DataTestSupport.h"

#include "platform/data/Param.h"
#include "platform/rtl/DateTime.h"

namespace {

struct ParseCase
{
    const char *name;
    const char *text;
    QStringList names;
};

// A marker is a single colon directly followed by letters, digits or underscores, outside single
// and double quotes; two or more colons in a row start none. Each name is listed once, in the
// order and spelling of its first appearance, so ":a or :A or :b or :a" gives a and b.
TEST(ParamNames, Markers)
{
    const ParseCase cases[] = {
        {"plain markers", "select * from t where a = :a and b = :b", {"a", "b"}},
        {"right after an operator", "  and a.fec_acum >=:fecinic  ", {"fecinic"}},
        {"ended by punctuation", "in (:x,:y) or z=:z;", {"x", "y", "z"}},
        {"in single quotes", "where x = ':no' and y = :y", {"y"}},
        {"a doubled quote stays inside", "where x = 'it''s :no' and y = :y", {"y"}},
        {"in double quotes", "select \"odd:no\" from t where y = :y", {"y"}},
        {"a time literal", "where h > '10:30' and d = :d", {"d"}},
        {"casts", "select a::int, b::text from t where c = :c", {"c"}},
        {"a run of colons", "select a:::b", {}},
        {"repeated names, any case", ":a or :A or :b or :a", {"a", "b"}},
        {"a colon alone", "a : b, c :", {}},
        {"unterminated quote", "where x = 'open :no", {}},
        {"letters beyond ASCII", "where año = :año", {"año"}},
        {"digits and underscores", ":p_1 :2nd", {"p_1", "2nd"}},
        {"across lines", "where a = :a\r\n  and b = :b\r\n", {"a", "b"}},
        {"empty text", "", {}},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseParamNames(QString::fromUtf8(c.text)), c.names);
    }
}

TEST(Params, ReparseKeepsTheParametersThatStay)
{
    TParams params;
    params.ParseSQL(QStringLiteral("where a = :codempr and b = :codccos"));
    // The reference is held across the second parse, which must neither move nor replace the
    // object.
    TParam &company = params.ParamByName(QStringLiteral("CODEMPR"));
    company.SetAsSmallInt(3);
    params.ParamByName(QStringLiteral("codccos")).SetAsInteger(9);

    // NEW now comes first, so codempr goes from index 0 to 1 with its type and value 3 intact, and
    // codccos, no longer in the text, is removed.
    params.ParseSQL(QStringLiteral("where c = :NEW and a = :codempr"));
    ASSERT_EQ(params.Count(), 2);
    EXPECT_EQ(params[0].Name(), QStringLiteral("NEW"));
    // A name not seen before starts as an input parameter without type or value.
    EXPECT_EQ(params[0].DataType(), ftUnknown);
    EXPECT_EQ(params[0].ParamType(), ptInput);
    EXPECT_TRUE(params[0].IsNull());
    EXPECT_EQ(&params[1], &company) << "a parameter that stays is the same object";
    EXPECT_EQ(company.DataType(), ftSmallint);
    EXPECT_EQ(company.AsSmallInt(), 3);
    EXPECT_EQ(params.FindParam(QStringLiteral("codccos")), nullptr);
}

TEST(Params, ReparseKeepsTheLastOfParametersOfOneName)
{
    TParams params;
    params.CreateParam(ftInteger, QStringLiteral("a"), ptInput).SetAsInteger(1);
    params.CreateParam(ftInteger, QStringLiteral("A"), ptInput).SetAsInteger(2);
    // CreateParam accepts both "a" and "A", but parsing treats them as one name. The later one
    // stays with its own spelling and value 2, although the text has "a" first.
    params.ParseSQL(QStringLiteral("where x = :a or y = :A"));
    ASSERT_EQ(params.Count(), 1);
    EXPECT_EQ(params[0].Name(), QStringLiteral("A"));
    EXPECT_EQ(params[0].AsInteger(), 2);
}

TEST(Params, LookupErrors)
{
    TParams params;
    params.CreateParam(ftInteger, QStringLiteral("a"), ptOutput);
    EXPECT_EQ(messageOf<EDatabaseError>([&] { params.ParamByName(QStringLiteral("zz")); }),
              QStringLiteral("Parameter 'zz' not found"));
    // With one parameter, index 1 is the first one out of range; a negative index raises in the
    // same way.
    EXPECT_EQ(messageOf<EListError>([&] { params[1]; }), QStringLiteral("List index out of bounds (1)"));
    EXPECT_EQ(messageOf<EListError>([&] { params[-1]; }), QStringLiteral("List index out of bounds (-1)"));
}

TEST(Params, NamesIgnoreLetterCaseOnly)
{
    // In the pairs "@" and "`", "[" and "{", "^" and "~" the codes differ by 32, just as "A" and
    // "a" do, so a comparison that merely ignored that bit would wrongly match them. Shorter names
    // and missing accents do not match either.
    const struct {
        const char *declared;
        const char *wanted;
        bool found;
    } cases[] = {
        {"codempr", "CodEmpr", true},   {"año", "AÑO", true},      {"p_1", "P_1", true},
        {"a@", "a`", false},            {"a[", "a{", false},        {"a^", "a~", false},
        {"codempr", "codemp", false},   {"cod", "codempr", false},  {"año", "ano", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.wanted);
        TParams params;
        params.CreateParam(ftInteger, QString::fromUtf8(c.declared), ptInput);
        EXPECT_EQ(params.FindParam(QString::fromUtf8(c.wanted)) != nullptr, c.found);
    }
}

TEST(Params, CopiesAreIndependent)
{
    TParams params;
    params.CreateParam(ftInteger, QStringLiteral("a"), ptInput).SetAsInteger(1);
    TParams copy = params;
    // Would change the original too if the two lists shared their parameter objects.
    copy[0].SetAsInteger(2);
    EXPECT_EQ(params[0].AsInteger(), 1);
}

struct TypeCase
{
    const char *name;
    Variant value;
    TFieldType type;
};

TEST(Param, UnknownTypeTakesTheValuesType)
{
    const TypeCase cases[] = {
        {"smallint", Variant(int16_t(3)), ftSmallint},
        {"integer", Variant(70000), ftInteger},
        {"64-bit", Variant(int64_t(1) << 40), ftLargeint},
        {"double", Variant(1.5), ftFloat},
        {"currency", Variant::fromCurrency(2.5), ftCurrency},
        {"date", Variant::fromDate(EncodeDate(2024, 3, 15)), ftDateTime},
        {"text", Variant("x"), ftString},
        {"boolean", Variant(true), ftBoolean},
        {"null", Variant::null(), ftUnknown},
    };
    for (const TypeCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts without a type, so the type checked below comes from the value alone. A date
        // value gives ftDateTime here, while SetAsDate gives ftDate.
        TParam param(QStringLiteral("p"));
        param.SetValue(c.value);
        EXPECT_EQ(param.DataType(), c.type);
        EXPECT_EQ(param.Value(), c.value);
    }
    TParam declared(QStringLiteral("p"), ftSmallint, ptInput);
    declared.SetValue(Variant("7"));
    EXPECT_EQ(declared.DataType(), ftSmallint) << "a declared type stays";
}

TEST(Param, SettersSetTheTypeAndGettersConvert)
{
    TParam param(QStringLiteral("p"));
    param.SetAsDate(EncodeDate(2024, 2, 29));
    EXPECT_EQ(param.DataType(), ftDate);
    EXPECT_EQ(param.Value().kind(), Variant::Kind::Date);
    // The fraction of a date value is the time of day, so 0.5 is noon. AsDate below gives it back
    // with the time still in it.
    param.SetAsDateTime(EncodeDate(2024, 2, 29) + 0.5);
    EXPECT_EQ(param.DataType(), ftDateTime);
    EXPECT_EQ(param.AsDate(), EncodeDate(2024, 2, 29) + 0.5);
    param.SetAsFloat(2.25);
    EXPECT_EQ(param.DataType(), ftFloat);
    EXPECT_EQ(param.AsString(), Variant(2.25).toString());
    param.SetAsString(QStringLiteral("12"));
    EXPECT_EQ(param.DataType(), ftString);
    EXPECT_EQ(param.AsInteger(), 12);

    // SetAsString makes other parameters ftString, as above, but one declared as fixed text keeps
    // its type.
    TParam fixed(QStringLiteral("f"), ftFixedChar);
    fixed.SetAsString(QStringLiteral("AB"));
    EXPECT_EQ(fixed.DataType(), ftFixedChar);
}

// Values beyond 16 bits wrap round without an error: 70000 - 65536 = 4464, 40000 - 65536 = -25536,
// and 65536 leaves 0. The two limits, 32767 and -32768, pass unchanged.
TEST(Param, SmallintKeepsTheLow16Bits)
{
    const struct
    {
        int32_t value;
        int16_t expected;
    } cases[] = {{70000, 4464}, {40000, -25536}, {32767, 32767}, {-32768, -32768}, {65536, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        TParam param(QStringLiteral("p"), ftSmallint);
        param.SetValue(Variant(c.value));
        EXPECT_EQ(param.AsSmallInt(), c.expected);
    }
}

TEST(Param, NullReadsAsZeroAndEmpty)
{
    TParam param(QStringLiteral("p"), ftInteger, ptInput);
    // A value other than zero comes first, so the zeros read below can only be the result of
    // Clear.
    param.SetAsInteger(5);
    param.Clear();
    EXPECT_TRUE(param.IsNull());
    EXPECT_EQ(param.AsInteger(), 0);
    EXPECT_EQ(param.AsSmallInt(), 0);
    EXPECT_EQ(param.AsFloat(), 0.0);
    EXPECT_EQ(param.AsDateTime(), 0.0);
    EXPECT_EQ(param.AsString(), QString());
    param.SetValue(Variant());
    EXPECT_TRUE(param.IsNull()) << "an empty value counts as null";
}

} // namespace
