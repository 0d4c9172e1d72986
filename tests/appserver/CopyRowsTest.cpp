/*
 * Sends four rows of six columns through copyRows into a new PostgreSQL table, reads them back in
 * key order and compares them cell by cell, then checks that a batch the database refuses leaves
 * the table as it was.
 */
#include "TestDatabase.h"

#include "platform/rtl/Exceptions.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

// The demo data reaches PostgreSQL through COPY's text format: every awkward value must arrive
// as it was sent.
TEST(CopyRows, AwkwardValuesArriveIntact)
{
    SKIP_WITHOUT(Engine::PostgreSQL);
    TestDatabase database(Engine::PostgreSQL, 0);
    SqlConnection &admin = database.admin();
    admin.execute(QStringLiteral("CREATE TABLE copy_check (k integer, t text, n double precision, i bigint, "
                                 "b boolean, y bytea)"));
    // The explicit length keeps the leading zero byte; measured as a C string, the literal would
    // end there and give an empty array.
    const QByteArray bytes("\0\\\t\n\xff", 5);
    // One flat list, six values to a row with the key first, so the text of row 2 is rows[1 * 6 +
    // 1]. Row 3 holds real nulls, to be told apart from the \N inside row 2's text and from its
    // empty byte array.
    const QVariantList rows = {
        1, QStringLiteral("tab\there, line\nbreak\r"), 0.1, qlonglong(1) << 50, true, bytes,
        2, QStringLiteral("back\\slash and \\N"), -2.5e300, qlonglong(-7), false, QByteArray(),
        3, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
        4, QStringLiteral("Ñandú €"), 1.0 / 3.0, 0, true, QByteArray("x"),
    };
    admin.copyRows(QStringLiteral("copy_check"), {"k", "t", "n", "i", "b", "y"}, rows);

    QSqlQuery &back = admin.run(QStringLiteral("SELECT k, t, n, i, b, y FROM copy_check ORDER BY k"));
    for (qsizetype row = 0; row < rows.size() / 6; ++row) {
        SCOPED_TRACE(row + 1);
        ASSERT_TRUE(back.next());
        for (int column = 1; column < 6; ++column) {
            const QVariant sent = rows[row * 6 + column], got = back.value(column);
            EXPECT_EQ(got.isNull(), sent.isNull()) << column;
            if (sent.isNull())
                continue;
            // Doubles are compared as numbers and exactly, so 0.1 and 1.0 / 3.0 must come back
            // without losing a bit.
            if (column == 2)
                EXPECT_EQ(got.toDouble(), sent.toDouble());
            else if (column == 5)
                EXPECT_EQ(got.toByteArray(), sent.toByteArray());
            else
                EXPECT_EQ(got.toString(), sent.toString()) << column;
        }
    }
    EXPECT_FALSE(back.next());
    back.finish();

    // A refused row is the database's error, and nothing of the batch stays.
    EXPECT_THROW(admin.copyRows(QStringLiteral("copy_check"), {"k", "i"}, {5, QStringLiteral("not a number")}),
                 EDatabaseError);
    QSqlQuery &count = admin.run(QStringLiteral("SELECT count(*) FROM copy_check"));
    ASSERT_TRUE(count.next());
    EXPECT_EQ(count.value(0).toInt(), 4);
    count.finish();
}

} // namespace
