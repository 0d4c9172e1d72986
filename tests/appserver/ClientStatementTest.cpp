/*
 * Checks parseClientStatement on plain text, without a database. It must let a single SELECT
 * through, raise EDatabaseError for anything else, and turn named markers into the placeholders of
 * the engine. The refused texts run as one test per text and engine; the accepted ones are checked
 * in loops, with SCOPED_TRACE naming the text that failed.
 */
#include "suite/appserver/ClientStatement.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

struct RefusedCase
{
    // Becomes part of the test's name, so it has to stay unique after the characters outside
    // letters and digits are replaced.
    const char *label;
    const char *sql;
};

class RefusedStatement : public testing::TestWithParam<std::tuple<RefusedCase, Engine>>
{
};

TEST_P(RefusedStatement, IsRefusedBeforeItRuns)
{
    const auto &[statement, engine] = GetParam();
    EXPECT_THROW(parseClientStatement(QString::fromUtf8(statement.sql), engine), EDatabaseError);
}

const RefusedCase refused[] = {
    {"insert", "INSERT INTO NM_CONTR (COD_EMPR) VALUES (1)"},
    {"update", "update nm_contr set cod_ccos = 1"},
    {"delete", "DELETE FROM NM_ACUMU"},
    {"drop", "DROP TABLE NM_ACUMU"},
    {"attach", "ATTACH DATABASE '/tmp/x' AS x"},
    {"pragma", "PRAGMA writable_schema = 1"},
    {"with", "WITH x AS (SELECT 1) DELETE FROM NM_ACUMU"},
    {"parenthesis", "(SELECT 1)"},
    {"two statements", "SELECT 1; DELETE FROM NM_ACUMU"},
    {"two selects", "SELECT 1; SELECT 2"},
    {"statement after the final semicolon", "SELECT 1;\n DROP TABLE x"},
    {"comment hides nothing before", "/* SELECT */ DELETE FROM NM_ACUMU"},
    {"line comment before", "-- SELECT\nDELETE FROM NM_ACUMU"},
    {"comment closes early", "SELECT 1 /* x */ ; DROP TABLE x --*/"},
    {"nested comment opener", "/* /* */ DROP TABLE x; /* */ */ SELECT 1"},
    {"quote closed by doubling", "SELECT 'it''s'; DROP TABLE x"},
    {"unterminated quote", "SELECT 'abc"},
    {"unterminated comment", "SELECT 1 /* open"},
    {"unterminated identifier", "SELECT \"abc"},
    {"text before select", "'x' SELECT 1"},
    {"empty", "   "},
    {"only a semicolon", ";"},
    {"marker after the end", "SELECT 1; :x"},
};

INSTANTIATE_TEST_SUITE_P(Guard, RefusedStatement,
                         testing::Combine(testing::ValuesIn(refused), testing::Values(Engine::SQLite, Engine::PostgreSQL)),
                         [](const auto &info) {
                             std::string name = std::string(std::get<0>(info.param).label) + "_"
                                                + (std::get<1>(info.param) == Engine::SQLite ? "SQLite" : "PG");
                             // GoogleTest takes no spaces in names: "two statements" on SQLite
                             // becomes two_statements_SQLite.
                             for (char &c : name)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// In the first text the escaped quote is content and the next one closes the string, so DROP
// stands outside. Read without the E, the two quotes would count as a doubled one and the string
// would swallow the DROP.
TEST(ClientStatement, PostgresEscapeAndDollarQuotesHideNothing)
{
    // Backslash escapes apply only to E'' strings; dollar quotes hide their content.
    EXPECT_THROW(parseClientStatement(QStringLiteral("SELECT E'\\'' ; DROP TABLE x; --'"), Engine::PostgreSQL),
                 EDatabaseError);
    // The quote between the dollar signs is content. Taken for an opening quote, it would hide
    // everything up to the last one.
    EXPECT_THROW(parseClientStatement(QStringLiteral("SELECT $$'$$; DROP TABLE x; --'"), Engine::PostgreSQL),
                 EDatabaseError);
    // Here the semicolon and DROP lie inside the string, tagged $a$ at both ends, so this is one
    // statement.
    EXPECT_NO_THROW(parseClientStatement(QStringLiteral("SELECT $a$ ; DROP $a$ AS t"), Engine::PostgreSQL));
    EXPECT_NO_THROW(parseClientStatement(QStringLiteral("SELECT E'it\\'s ; fine' AS t"), Engine::PostgreSQL));
}

TEST(ClientStatement, MarkersBecomeNumberedPlaceholders)
{
    struct Case
    {
        const char *sql;
        Engine engine;
        const char *prepared;
        // Names are matched without regard to case and keep their first spelling: :A and :a give
        // one entry, "A".
        QStringList names;
        // Indexes into names, one for each value to bind. SQLite's ? is positional, so :A, :b, :a
        // needs 0, 1, 0; PostgreSQL repeats $1 and needs just 0, 1.
        QVector<int> bindOrder;
    };
    // A placeholder is followed by an added space, and a comment leaves one space in its place.
    // Markers inside quotes or comments and the :: cast stay untouched, and the final semicolon is
    // dropped.
    const Case cases[] = {
        {"select a from t where x = :codempr and y >=:fecinic", Engine::SQLite,
         "select a from t where x = ?  and y >=? ", {"codempr", "fecinic"}, {0, 1}},
        {"select a from t where x = :codempr and y >=:fecinic", Engine::PostgreSQL,
         "select a from t where x = $1  and y >=$2 ", {"codempr", "fecinic"}, {0, 1}},
        {"select :A, :b, :a from t", Engine::SQLite, "select ? , ? , ?  from t", {"A", "b"}, {0, 1, 0}},
        {"select :A, :b, :a from t", Engine::PostgreSQL, "select $1 , $2 , $1  from t", {"A", "b"}, {0, 1}},
        {"select ':x', \":y\", x::text from t -- :z\n;", Engine::PostgreSQL,
         "select ':x', \":y\", x::text from t  \n", {}, {}},
        {"select 1 /* :x */ from t", Engine::SQLite, "select 1   from t", {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        const ClientStatement statement = parseClientStatement(QString::fromUtf8(c.sql), c.engine);
        EXPECT_EQ(statement.sql, QString::fromUtf8(c.prepared));
        EXPECT_EQ(statement.parameterNames, c.names);
        EXPECT_EQ(statement.bindOrder, c.bindOrder);
    }
}

TEST(ClientStatement, TheModulesOwnTextsAreAccepted)
{
    // The second text has a comma right before FROM and still passes: the parser looks at the
    // shape of the statement and leaves grammar to the engine.
    const char *texts[] = {
        " select sum(a.val_acum) as val_acum  from nm_acumu a, nm_proto b  where a.cod_empr = b.cod_empr "
        "   and a.cod_conc = b.cod_conc   and a.cod_empr = :codempr    and a.fec_acum <=:fecfina  ",
        "SELECT 0 AS COD_CIUD,\r\n0 AS COD_CLIE,\r\n A.COD_NIV3 AS COD_NIVE,\r\nFROM NM_CONTR A\r\n"
        "WHERE A.COD_EMPR = B.COD_EMPR\r\n  AND 1=0 \r\n order by A.COD_CCOS\r\n",
        "select cod_ccos, nom_ccos from gn_ccost\r\nwhere cod_empr = :codempr \r\n  and cod_ccos = :codccos\r\n",
        "SELECT 1;",
    };
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        EXPECT_NO_THROW(parseClientStatement(QString::fromUtf8(text), Engine::SQLite));
        EXPECT_NO_THROW(parseClientStatement(QString::fromUtf8(text), Engine::PostgreSQL));
    }
}

} // namespace
