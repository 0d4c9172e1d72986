/*
 * Checks the text and parameters built from a selection, without a database or a window.
 * SelectList finds the expression behind a column of the select list, and buildQbeQuery uses such
 * expressions to append conditions and orderings to a stored query. Most tests share one contracts
 * query and its field list, and compare only what was appended to it. Tables of cases pair each
 * input with its exact text, parameter values or error.
 */
#include "suite/mendrel/QbeSelection.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

// Ends with a line break, so appended lines start cleanly after it. COD_EMPL and COD_EMPR occur in
// both tables, which is why conditions need the qualified expression from the select list and not
// the bare column name.
const QString contractsSql = QStringLiteral(
    "SELECT A.ACT_USUA, A.COD_EMPR, A.COD_EMPL, B.NOM_EMPL,\r\n"
    "       A.COD_CCOS, A.FEC_INGR, B.SEX_EMPL\r\n"
    "FROM NM_CONTR A, BI_EMPLE B\r\n"
    "WHERE A.COD_EMPR = B.COD_EMPR\r\n"
    "  AND A.COD_EMPL = B.COD_EMPL\r\n");

// The type decides how typed text is converted and whether upper case applies; the caption is what
// error messages show.
const QVector<QbeField> contractFields = {
    {"COD_EMPR", "Empresa", ftSmallint},     {"COD_EMPL", "Identificación", ftFloat},
    {"NOM_EMPL", "Nombres", ftString},       {"COD_CCOS", "Centro de Costos", ftSmallint},
    {"FEC_INGR", "Fecha Ingreso", ftDateTime}, {"SEX_EMPL", "Sexo", ftString},
};

// Options for a stored query that already has a WHERE, so that each added condition starts with
// AND.
QbeQueryOptions withWhere(bool upperCase = false)
{
    QbeQueryOptions options;
    options.storedSqlHasWhere = true;
    options.upperCase = upperCase;
    options.dateFormat = QStringLiteral("dd/MM/yyyy");
    return options;
}

QbeCondition condition(const char *field, QbeOperator op, const char *value = "", const char *valueTo = "")
{
    return {QString::fromUtf8(field), op, QString::fromUtf8(value), QString::fromUtf8(valueTo)};
}

// Cuts off the stored query by length, which is meaningful only while the command text begins with
// contractsSql unchanged.
QString added(const QbeQuery &query)
{
    return query.commandText.mid(contractsSql.size());
}

} // namespace

TEST(SelectList, ColumnsMapToTheirExpressions)
{
    struct Case
    {
        const char *sql;
        const char *column;
        const char *expression; // empty: not in the list
    };
    // An alias replaces the column name: for "a.x as y", Y gives a.x and X gives nothing. Commas
    // and the word from inside quotes or parentheses do not split the list, and a commented-out
    // column is not part of it. With a star a plain column name is returned as it is, but a text
    // such as "x; drop" is refused.
    const Case cases[] = {
        {"SELECT A.COD_CCOS, B.SEX_EMPL FROM T A, U B", "cod_ccos", "A.COD_CCOS"},
        {"SELECT A.COD_CCOS, B.SEX_EMPL FROM T A, U B", "SEX_EMPL", "B.SEX_EMPL"},
        {"select cod_prot, nom_prot from nm_tprot where cod_empr = 1", "nom_prot", "nom_prot"},
        {"select a.x as y, count(*) n from t a", "Y", "a.x"},
        {"select a.x as y, count(*) n from t a", "N", "count(*)"},
        {"select a.x as y from t a", "X", ""},
        {"select 'a, b' z, (select max(q) from s) m from t", "Z", "'a, b'"},
        {"select 'a, b' z, (select max(q) from s) m from t", "M", "(select max(q) from s)"},
        {"select distinct a.b from t", "B", "a.b"},
        {"select a.b -- , c.d\n from t", "D", ""},
        {"select 'from' f, a.g from t", "G", "a.g"},
        {"select * from t", "ANY_COL", "ANY_COL"},
        {"select * from t", "x; drop", ""},
        {"select a.* from t a", "COD", "COD"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.sql) + " / " + c.column);
        EXPECT_EQ(SelectList::parse(QString::fromUtf8(c.sql)).expressionOf(QString::fromUtf8(c.column)),
                  QString::fromUtf8(c.expression));
    }
}

TEST(QbeQuery, ConditionsBecomeLinesWithParameters)
{
    struct Case
    {
        const char *name;
        QbeCondition condition;
        bool upperCase;
        QString lines;
        QVector<Variant> values;
    };
    // The number of values follows from the operator: two for Between, none for Empty and None,
    // one for the others. Integer fields yield int64 values, with blanks around the digits
    // ignored. For StartsWith, 5%_! becomes 5!%!_!!% : each wildcard and the escape sign itself
    // get a ! in front, and the last % is the real wildcard.
    const Case cases[] = {
        {"equal text", condition("NOM_EMPL", QbeOperator::Equal, "Ana"), false, " AND B.NOM_EMPL = :qbe1\r\n", {"Ana"}},
        {"equal text in upper case", condition("NOM_EMPL", QbeOperator::Equal, "Ana"), true,
         " AND UPPER(B.NOM_EMPL) = UPPER(:qbe1)\r\n", {"Ana"}},
        {"upper case leaves numbers alone", condition("COD_CCOS", QbeOperator::Less, "40"), true, " AND A.COD_CCOS < :qbe1\r\n",
         {int64_t(40)}},
        {"not equal", condition("SEX_EMPL", QbeOperator::NotEqual, "F"), false, " AND B.SEX_EMPL <> :qbe1\r\n", {"F"}},
        {"greater float", condition("COD_EMPL", QbeOperator::Greater, "1000.5"), false, " AND A.COD_EMPL > :qbe1\r\n", {1000.5}},
        {"between integers", condition("COD_CCOS", QbeOperator::Between, " 10 ", " 20"), false,
         " AND A.COD_CCOS BETWEEN :qbe1 AND :qbe2\r\n", {int64_t(10), int64_t(20)}},
        {"between dates in the date format", condition("FEC_INGR", QbeOperator::Between, "01/02/2024", "29/02/2024"), false,
         " AND A.FEC_INGR BETWEEN :qbe1 AND :qbe2\r\n",
         {Variant::fromDate(EncodeDate(2024, 2, 1)), Variant::fromDate(EncodeDate(2024, 2, 29))}},
        {"starts with escapes the wildcards", condition("NOM_EMPL", QbeOperator::StartsWith, "5%_!"), false,
         " AND B.NOM_EMPL LIKE :qbe1 ESCAPE '!'\r\n", {"5!%!_!!%"}},
        {"contains in upper case", condition("NOM_EMPL", QbeOperator::Contains, "an"), true,
         " AND UPPER(B.NOM_EMPL) LIKE UPPER(:qbe1) ESCAPE '!'\r\n", {"%an%"}},
        {"empty text", condition("NOM_EMPL", QbeOperator::Empty), false,
         " AND (B.NOM_EMPL IS NULL OR TRIM(B.NOM_EMPL) = '')\r\n", {}},
        {"empty number", condition("COD_CCOS", QbeOperator::Empty), false, " AND A.COD_CCOS IS NULL\r\n", {}},
        {"no condition", condition("COD_CCOS", QbeOperator::None, "7"), false, "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QbeSelection selection;
        selection.conditions = {c.condition};
        // The upper-case option wraps both the column and the parameter in UPPER, so the value
        // itself stays as typed, as in the case with Ana.
        const QbeQuery query = buildQbeQuery(contractsSql, selection, contractFields, withWhere(c.upperCase));
        EXPECT_TRUE(query.commandText.startsWith(contractsSql));
        EXPECT_EQ(added(query), c.lines);
        // Has to be fatal, because the loop below indexes the parameters by the number of expected
        // values.
        ASSERT_EQ(query.params.Count(), c.values.size());
        for (int i = 0; i < c.values.size(); ++i) {
            EXPECT_EQ(query.params[i].Name(), QStringLiteral("qbe%1").arg(i + 1));
            EXPECT_EQ(query.params[i].Value(), c.values[i]);
        }
    }
}

TEST(QbeQuery, HostileValuesStayOutOfTheText)
{
    const char *const hostile[] = {"x' OR '1'='1", "1; DELETE FROM nm_contr", "a -- b", "/* c */", "'); --", "%' --"};
    for (const char *value : hostile) {
        SCOPED_TRACE(value);
        QbeSelection selection;
        // The same text goes through an exact and a pattern comparison, so both ways of building a
        // condition are covered.
        selection.conditions = {condition("NOM_EMPL", QbeOperator::Equal, value), condition("SEX_EMPL", QbeOperator::Contains, value)};
        const QbeQuery query = buildQbeQuery(contractsSql, selection, contractFields, withWhere(true));
        EXPECT_FALSE(query.commandText.contains(QString::fromUtf8(value)));
        EXPECT_EQ(added(query), " AND UPPER(B.NOM_EMPL) = UPPER(:qbe1)\r\n"
                                " AND UPPER(B.SEX_EMPL) LIKE UPPER(:qbe2) ESCAPE '!'\r\n");
        // Only the exact comparison carries the raw text. The second parameter is a pattern, with
        // % added at both ends and any wildcards escaped.
        EXPECT_EQ(query.params[0].Value(), Variant(QString::fromUtf8(value)));
    }
}

// The order of the appended lines is fixed: company, then conditions, then one order by line
// holding both sort keys. Parameters are numbered in the same order, so with a company set the
// first condition gets qbe2.
TEST(QbeQuery, CompanyFirstAndOneLowerCaseOrderingLast)
{
    QbeSelection selection;
    selection.conditions = {condition("SEX_EMPL", QbeOperator::Equal, "M")};
    selection.orderings = {{"COD_CCOS", true}, {"NOM_EMPL", false}};
    QbeQueryOptions options = withWhere();
    options.company = QStringLiteral("3");
    const QbeQuery query = buildQbeQuery(contractsSql, selection, contractFields, options);
    EXPECT_EQ(added(query), " AND A.COD_EMPR = :qbe1\r\n"
                            " AND B.SEX_EMPL = :qbe2\r\n"
                            " order by A.COD_CCOS desc, B.NOM_EMPL\r\n");
    // The company is given as text and bound as a 32-bit integer, unlike the int64 values of
    // integer conditions.
    EXPECT_EQ(query.params.ParamByName("qbe1").Value(), Variant(int32_t(3)));
}

TEST(QbeQuery, FirstConditionOpensTheWhereWhenTheStoredSqlHasNone)
{
    QbeSelection selection;
    selection.conditions = {condition("cod_prot", QbeOperator::Greater, "2"), condition("nom_prot", QbeOperator::StartsWith, "Sal")};
    const QString sql = QStringLiteral("select cod_prot, nom_prot from nm_tprot\r\n");
    // The empty options do not announce a WHERE, so the first condition opens it and the second
    // continues with AND. The columns stay unqualified because the select list has them that way.
    const QbeQuery query =
        buildQbeQuery(sql, selection, {{"cod_prot", "Código", ftSmallint}, {"nom_prot", "Nombre", ftString}}, {});
    EXPECT_EQ(query.commandText, sql + " WHERE cod_prot > :qbe1\r\n AND nom_prot LIKE :qbe2 ESCAPE '!'\r\n");
}

TEST(QbeQuery, BadChoicesAreRefusedWithTheirField)
{
    struct Case
    {
        const char *name;
        QbeCondition condition;
        const char *company;
        const char *messagePart;
        // True when the value cannot be converted, which must raise EConvertError; false when the
        // field itself is unknown, which raises another kind of Exception.
        bool conversion;
    };
    const Case cases[] = {
        {"text for a number", condition("COD_CCOS", QbeOperator::Equal, "abc"), "", "Centro de Costos", true},
        {"missing value", condition("NOM_EMPL", QbeOperator::Contains, "  "), "", "Nombres", true},
        {"missing upper bound", condition("COD_CCOS", QbeOperator::Between, "1", ""), "", "Centro de Costos", true},
        {"date in another format", condition("FEC_INGR", QbeOperator::Equal, "2024-02-01"), "", "Fecha Ingreso", true},
        {"field the dataset lacks", condition("CLAVE", QbeOperator::Equal, "1"), "", "CLAVE", false},
        {"company that is no number", {}, "1 OR 1=1", "1 OR 1=1", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QbeSelection selection;
        // The company case has a default condition without a field name; it is left out so that
        // only the company can cause the error.
        if (!c.condition.fieldName.isEmpty())
            selection.conditions = {c.condition};
        QbeQueryOptions options = withWhere();
        options.company = QString::fromUtf8(c.company);
        try {
            buildQbeQuery(contractsSql, selection, contractFields, options);
            // Reached only when the bad choice was accepted without an exception.
            ADD_FAILURE() << "no error";
        } catch (const Exception &error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.messagePart))) << error.message().toStdString();
            // Compares both ways: a conversion error must be an EConvertError, and an unknown
            // field must not be one.
            EXPECT_EQ(dynamic_cast<const EConvertError *>(&error) != nullptr, c.conversion);
        }
    }
}

// The select list offers no COD_EMPR to filter on, so the query is refused instead of being built
// without the company condition.
TEST(QbeQuery, CompanyNeedsTheCompanyColumn)
{
    QbeQueryOptions options;
    options.company = QStringLiteral("1");
    EXPECT_THROW(buildQbeQuery(QStringLiteral("select cod_prot from nm_tprot"), {}, {{"cod_prot", "Código", ftSmallint}},
                               options),
                 Exception);
}
