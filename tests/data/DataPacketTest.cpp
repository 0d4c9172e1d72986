/*
 * Checks the packet that carries rows between provider and dataset: values are converted to their
 * column's kind on the way in, and a row that cannot be converted is refused as a whole. Texts of
 * different lengths can be replaced without disturbing other rows, and a copy is independent of
 * later changes. The last test puts a ceiling on the memory used per row.
 */
#include "DataTestSupport.h"

#include "platform/rtl/DateTime.h"

namespace {

// The tests address these columns by position, from S at 0 to X at 7, so a change of order also
// changes the rows and the expected kinds below.
const QVector<ColumnDef> mixedColumns = {
    {QStringLiteral("S"), ftSmallint}, {QStringLiteral("I"), ftInteger}, {QStringLiteral("L"), ftLargeint},
    {QStringLiteral("F"), ftFloat},    {QStringLiteral("D"), ftDateTime}, {QStringLiteral("T"), ftFixedChar, 4},
    {QStringLiteral("B"), ftBoolean},  {QStringLiteral("X"), ftBlob},
};

TEST(DataPacket, ValuesComeBackInTheirColumnsKind)
{
    // The fraction counts in days, so 0.25 is six in the morning. It has an exact binary form,
    // which lets the date be compared for equality.
    const TDateTime date = EncodeDate(2024, 3, 15) + 0.25;
    DataPacket packet(mixedColumns);
    // 1 << 40 does not fit in 32 bits, and the bytes are given with their length because they
    // begin with a zero byte that would otherwise end them.
    packet.appendRow({Variant(int16_t(-5)), Variant(70000), Variant(int64_t(1) << 40), Variant(2.5),
                      Variant::fromDate(date), Variant("ab  "), Variant(true), Variant(QByteArray("\0\1", 2))});
    // Values of another kind are converted on the way in.
    packet.appendRow({Variant("12"), Variant(int16_t(3)), Variant(7), Variant(1), Variant(date), Variant(42),
                      Variant(false), Variant::null()});
    // Unassigned values are stored as nulls in all columns.
    packet.appendRow(VariantList(mixedColumns.size(), Variant()));

    // Indexed by column, in the order of mixedColumns.
    const Variant::Kind kinds[] = {Variant::Kind::Smallint, Variant::Kind::Integer, Variant::Kind::Int64,
                                   Variant::Kind::Double,   Variant::Kind::Date,    Variant::Kind::String,
                                   Variant::Kind::Boolean,  Variant::Kind::Bytes};
    for (int column = 0; column < packet.columnCount(); ++column) {
        SCOPED_TRACE(packet.columns()[column].name.toStdString());
        EXPECT_EQ(packet.value(0, column).kind(), kinds[column]);
        EXPECT_TRUE(packet.isNull(2, column));
        EXPECT_TRUE(packet.value(2, column).isNull());
    }
    EXPECT_EQ(packet.value(0, 2), Variant(int64_t(1) << 40));
    EXPECT_EQ(packet.value(0, 4).toDate(), date);
    EXPECT_EQ(packet.value(0, 7).toBytes(), QByteArray("\0\1", 2));
    // The text "12" became a 16-bit integer in column S, and the number 42 became text in column
    // T.
    EXPECT_EQ(packet.value(1, 0), Variant(int16_t(12)));
    EXPECT_EQ(packet.value(1, 5).toString(), QStringLiteral("42"));
    EXPECT_TRUE(packet.isNull(1, 7));
    EXPECT_FALSE(packet.isNull(1, 6));
    // Trailing spaces belong to the value and are not trimmed, even in a fixed-length column.
    EXPECT_EQ(packet.textView(0, 5), QStringLiteral("ab  "));
    // Columns are found without regard to case, and an unknown name gives -1.
    EXPECT_EQ(packet.columnIndex(QStringLiteral("t")), 5);
    EXPECT_EQ(packet.columnIndex(QStringLiteral("missing")), -1);
}

TEST(DataPacket, BadRowsLeaveThePacketAsItWas)
{
    DataPacket packet(mixedColumns);
    VariantList row = {Variant(1), Variant(1), Variant(1), Variant(1.0), Variant(1.0), Variant("a"), Variant(true), Variant::null()};
    packet.appendRow(row);

    VariantList overflow = row;
    // Column S holds 16 bits, whose largest value is 32767.
    overflow[0] = Variant(40000);
    EXPECT_FALSE(messageOf<EVariantError>([&] { packet.appendRow(overflow); }).isEmpty());
    VariantList notANumber = row;
    notANumber[1] = Variant("x");
    EXPECT_FALSE(messageOf<EVariantError>([&] { packet.appendRow(notANumber); }).isEmpty());
    VariantList textThenNoBoolean = row;
    // The text in column 5 is valid and the error comes one column later, so the packet must drop
    // what it had already stored of this row. The good row added below would show a leftover, as
    // its text has to read "a" and not "zz".
    textThenNoBoolean[5] = Variant("zz");
    textThenNoBoolean[6] = Variant("x");
    EXPECT_FALSE(messageOf<EVariantError>([&] { packet.appendRow(textThenNoBoolean); }).isEmpty());
    // One value for eight columns is refused as well.
    EXPECT_FALSE(messageOf<EDatabaseError>([&] { packet.appendRow({Variant(1)}); }).isEmpty());
    EXPECT_EQ(packet.rowCount(), 1);
    packet.appendRow(row);
    EXPECT_EQ(packet.rowCount(), 2);
    EXPECT_EQ(packet.value(1, 5).toString(), QStringLiteral("a"));

    // With two rows and eight columns the last valid indexes are 1 and 7. The message gives the
    // index that was out of range, whether row or column.
    EXPECT_EQ(messageOf<EListError>([&] { packet.value(2, 0); }), QStringLiteral("List index out of bounds (2)"));
    EXPECT_EQ(messageOf<EListError>([&] { packet.value(0, 8); }), QStringLiteral("List index out of bounds (8)"));
    // Column 0 holds numbers, so there is no stored text to view.
    EXPECT_FALSE(messageOf<EDatabaseError>([&] { packet.textView(0, 0); }).isEmpty());
}

TEST(DataPacket, ChangingOneTextLeavesItsNeighbours)
{
    DataPacket packet({{QStringLiteral("T"), ftString, 20}});
    for (const char *text : {"first", "second", "third"})
        packet.appendRow({Variant(text)});
    // Taken before the edits, to show that they do not reach it.
    const DataPacket copy = packet;

    // One text grows, one becomes null and one becomes empty, so the stored lengths change on both
    // sides of the middle row.
    packet.setValue(1, 0, Variant("a much longer second"));
    packet.setValue(0, 0, Variant::null());
    packet.setValue(2, 0, Variant(""));
    EXPECT_TRUE(packet.isNull(0, 0));
    EXPECT_EQ(packet.textView(1, 0), QStringLiteral("a much longer second"));
    EXPECT_EQ(packet.textView(2, 0), QString());
    // An empty text is not a null. The comparison above cannot tell them apart, because Qt treats
    // a null and an empty QString as equal.
    EXPECT_FALSE(packet.isNull(2, 0));

    EXPECT_EQ(copy.textView(0, 0), QStringLiteral("first")) << "a copy keeps its own values";
    EXPECT_EQ(copy.textView(1, 0), QStringLiteral("second"));
}

TEST(DataPacket, MemoryIsCompact)
{
    DataPacket packet({{QStringLiteral("I"), ftInteger}, {QStringLiteral("T"), ftFixedChar, 8}});
    // Room is reserved up front, so growth in steps does not add spare capacity to the figure
    // measured.
    packet.reserve(1000);
    for (int i = 0; i < 1000; ++i)
        packet.appendRow({Variant(i), Variant("ABCDEFGH")});
    // 4 bytes, 16 bytes of text and a 4-byte offset per row, and the null bits.
    EXPECT_LE(packet.memoryUsage(), 1000 * (4 + 16 + 4) + 2 * 1000 / 8 + 64);
}

} // namespace
