/*
 * Encodes the requests and replies of the application server and decodes them again, with no
 * socket between. Values, parameters and rows have to come back with the same kind and content,
 * and a reply written row by row has to equal, byte for byte, the one encoded from a finished
 * packet. Qt's own CBOR reader serves as a second opinion on the format, and messages built or
 * altered by hand check what the decoder refuses. The tests share helpers but no state, so they
 * can run in any order.
 */
#include "suite/appserver/Wire.h"

#include "platform/rtl/DateTime.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>

#include <gtest/gtest.h>

namespace {

// Same value and same kind, all the way down an array.
bool sameVariant(const Variant &left, const Variant &right)
{
    // The kind is compared apart from the value, so a 16-bit 2 that comes back as a 32-bit 2
    // counts as a difference.
    if (left.kind() != right.kind() || !(left == right))
        return false;
    if (left.kind() != Variant::Kind::Array)
        return true;
    // The loop takes its range from left alone, since the arrays have already compared equal. It
    // goes on to check the kind of each element, at any depth.
    for (qsizetype i = 0; i < left.elements().size(); ++i) {
        if (!sameVariant(left.elements()[i], right.elements()[i]))
            return false;
    }
    return true;
}

// Sample values chosen for their edges: integers too large for the next smaller type, a currency
// with four decimals, a date with a time of day, and text with characters of one to four UTF-8
// bytes. The bytes are given with their length because they contain a NUL, which would otherwise
// end them.
VariantList everyKind()
{
    // An array indexed from 1 to 2 and not from 0, with elements of different kinds. It stands
    // last in the list because the call test also sends the last value as its result.
    Variant bounded = Variant::array(1, 2);
    bounded[1] = QStringLiteral("uno");
    bounded[2] = int16_t(2);
    return {Variant(),
            Variant::null(),
            int16_t(-5),
            int32_t(-70000),
            int64_t(1) << 40,
            1234.5,
            Variant::fromCurrency(-1234.5678),
            Variant::fromDate(EncodeDate(2024, 3, 15) + 0.5),
            QStringLiteral("Ñandú € 💶"),
            true,
            QByteArray("a\0b\xff", 4),
            Variant(VariantList{int32_t(1), VariantList{QStringLiteral("x")}}),
            bounded};
}

void expectSameList(const VariantList &got, const VariantList &sent)
{
    ASSERT_EQ(got.size(), sent.size());
    for (qsizetype i = 0; i < sent.size(); ++i)
        EXPECT_TRUE(sameVariant(got[i], sent[i])) << i << ": " << debugText(got[i]).toStdString();
}

TEST(Wire, EveryKindOfValueCrossesUnchanged)
{
    const VariantList values = everyKind();
    const Wire::Request call = Wire::decodeRequest(Wire::encodeCall(QStringLiteral("ProgramLogin"), values));
    EXPECT_EQ(call.op, QStringLiteral("call"));
    EXPECT_EQ(call.method, QStringLiteral("ProgramLogin"));
    expectSameList(call.args, values);

    // A reply carries the arguments back beside the result, so both are checked.
    const Wire::Reply reply = Wire::decodeReply(Wire::encodeCallReply(values.last(), values));
    EXPECT_TRUE(reply.ok);
    EXPECT_TRUE(sameVariant(reply.result, values.last()));
    expectSameList(reply.args, values);
}

TEST(Wire, RecordsRequestAndRowsCrossUnchanged)
{
    TParams params;
    params.CreateParam(ftInteger, QStringLiteral("codempr"), ptInput).SetValue(int32_t(1));
    // Quotes and SQL inside a value have to arrive as plain text.
    params.CreateParam(ftString, QStringLiteral("nrocont"), ptInput).SetValue(QStringLiteral("'; DROP TABLE x; --"));
    params.CreateParam(ftDateTime, QStringLiteral("fecfina"), ptInput).SetValue(Variant::fromDate(EncodeDate(2024, 3, 15)));
    const Wire::Request request =
        Wire::decodeRequest(Wire::encodeRecords(QStringLiteral("DtsPTemporal"), QStringLiteral("select 1"), params));
    EXPECT_EQ(request.op, QStringLiteral("records"));
    EXPECT_EQ(request.provider, QStringLiteral("DtsPTemporal"));
    EXPECT_EQ(request.text, QStringLiteral("select 1"));
    ASSERT_EQ(request.params.Count(), params.Count());
    for (int i = 0; i < params.Count(); ++i) {
        EXPECT_EQ(request.params[i].Name(), params[i].Name());
        EXPECT_EQ(request.params[i].DataType(), params[i].DataType());
        EXPECT_TRUE(sameVariant(request.params[i].Value(), params[i].Value()));
    }

    // Each column gives name, type, size and whether it is required; the first is the only
    // required one, so a lost or inverted flag shows.
    DataPacket packet({{QStringLiteral("COD_EMPL"), ftFloat, 0, true},
                       {QStringLiteral("NOM_EMPL"), ftFixedChar, 40, false},
                       {QStringLiteral("BMP_REPO"), ftBlob, 0, false}});
    // The first byte of the blob cannot start a UTF-8 character, so bytes treated as text on the
    // way would come back changed.
    packet.appendRow({12345.0, QStringLiteral("PÉREZ"), QByteArray("\x89PNG", 4)});
    packet.appendRow({7.0, Variant::null(), Variant::null()});
    const DataPacket rows = Wire::decodeReply(Wire::encodeRecordsReply(packet)).packet;
    ASSERT_EQ(rows.columnCount(), 3);
    ASSERT_EQ(rows.rowCount(), 2);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(rows.columns()[c].name, packet.columns()[c].name);
        EXPECT_EQ(rows.columns()[c].dataType, packet.columns()[c].dataType);
        EXPECT_EQ(rows.columns()[c].size, packet.columns()[c].size);
        EXPECT_EQ(rows.columns()[c].required, packet.columns()[c].required);
        for (int r = 0; r < 2; ++r)
            EXPECT_TRUE(sameVariant(rows.value(r, c), packet.value(r, c))) << r << "," << c;
    }
}

// Long texts and bytes, texts of every UTF-8 length and lone surrogates, which become U+FFFD.
TEST(Wire, LongAndOddTextsCross)
{
    // Each round adds 5 UTF-16 units that take 1 + 2 + 3 + 4 = 10 bytes in UTF-8. After 20,000
    // rounds the text has 100,000 units and 200,000 bytes.
    QString mixed;
    while (mixed.size() < 100000)
        mixed += QStringLiteral("a\u00f1\u20ac\U0001F4B6");
    // None of the three surrogates forms a pair: the first is followed by a letter, the second is
    // a low one standing before a high one, and the last ends the text. Each therefore becomes its
    // own U+FFFD.
    const QString lone = QStringLiteral("x") + QChar(0xD800) + u'y' + QChar(0xDC00) + QChar(0xD83D);
    DataPacket packet({{QStringLiteral("T"), ftString, 0, false}, {QStringLiteral("B"), ftBlob, 0, false}});
    // Leaving out the first character moves the rest by one byte, so a cut at a fixed byte falls
    // at another place within the characters than it does in the next row.
    packet.appendRow({mixed.mid(1), QByteArray(300000, '\x07')});
    packet.appendRow({mixed, Variant::null()});
    packet.appendRow({lone, QByteArray()});
    for (int i = 0; i < 5000; ++i)
        packet.appendRow({QStringLiteral("fila %1").arg(i), QByteArray::number(i)});

    const DataPacket rows = Wire::decodeReply(Wire::encodeRecordsReply(packet)).packet;
    ASSERT_EQ(rows.rowCount(), packet.rowCount());
    const QString replaced = QStringLiteral("x\ufffdy\ufffd\ufffd");
    for (int r = 0; r < rows.rowCount(); ++r) {
        // Row 2 holds the lone surrogates and is the one text expected to change.
        EXPECT_EQ(rows.value(r, 0), r == 2 ? Variant(replaced) : packet.value(r, 0)) << r;
        EXPECT_EQ(rows.value(r, 1), packet.value(r, 1)) << r;
    }
}

// Rows as an engine gives them, written straight into their reply and gathered into a packet:
// the reply is the packet's, for UTF-8 of every length, a byte order mark, a NUL, invalid UTF-8,
// fixed-width texts padded or too long, bytes raw and as hex digits, and a count of rows of every
// length CBOR gives it.
TEST(Wire, RowsWrittenAsTheyComeAreTheReplyOfTheirPacket)
{
    QString mixed;
    while (mixed.size() < 100000)
        mixed += QStringLiteral("a\u00f1\u20ac\U0001F4B6");
    // Row r takes text r, and later rows take their own number. A literal is split where the
    // letter after a hex escape is itself a hex digit, as the b of "bom" would be read into the
    // escape. The 50 letters are too long for the fixed-width column of 12.
    const QByteArray texts[] = {mixed.toUtf8(),
                                "\xEF\xBB\xBF" "bom",
                                "\xEF\xBB\xBF\xEF\xBB\xBF" "bom \xFF",
                                QByteArray("nul\0x", 5),
                                "x\xED\xA0\x80y",
                                "cut \xC3",
                                "\x80 stray",
                                "\xF0\x9F\x92\xB6\xE2\x82\xAC\xC3\xB1",
                                QByteArray(50, 'z'),
                                ""};
    // The order is that of the calls made for each row below: two texts, raw bytes, hex digits and
    // a number.
    const QVector<ColumnDef> columns = {{QStringLiteral("T"), ftString, 0, false},
                                        {QStringLiteral("F"), ftFixedChar, 12, false},
                                        {QStringLiteral("B"), ftBlob, 0, false},
                                        {QStringLiteral("H"), ftBlob, 0, false},
                                        {QStringLiteral("N"), ftLargeint, 0, true}};
    // CBOR stores a count up to 23 in the first byte, up to 255 in one more byte, up to 65535 in
    // two and from there in four. The values stand on both sides of these steps.
    for (const int rowCount : {0, 23, 24, 255, 256, 65536}) {
        SCOPED_TRACE(rowCount);
        PacketRows packet;
        Wire::RecordsReplyWriter writer;
        // Both sinks receive exactly the same calls, so a difference between the replies can only
        // come from how each one handles them.
        for (RowSink *rows : std::initializer_list<RowSink *>{&packet, &writer}) {
            rows->start(columns);
            for (int r = 0; r < rowCount; ++r) {
                const QByteArray text = r < qsizetype(std::size(texts)) ? texts[r] : QByteArray::number(r);
                rows->text(text);
                rows->text(text);
                // Row 1 carries 300,000 bytes, which hexBytes receives as 600,000 digits.
                const QByteArray bytes = r == 1 ? QByteArray(300000, '\x07') : QByteArray::number(r, 16);
                rows->bytes(bytes);
                rows->hexBytes(bytes.toHex());
                // Every third row is null; the others need more than 32 bits, as row 1 gives
                // 8,589,934,592.
                rows->value(r % 3 == 0 ? Variant::null() : Variant(int64_t(r) << 33));
                rows->endRow();
            }
        }
        const DataPacket gathered = packet.take();
        const Wire::Message reply = writer.take();
        ASSERT_EQ(reply.bytes().toByteArray(), Wire::encodeRecordsReply(gathered));
        const DataPacket decoded = Wire::decodeReply(reply.bytes()).packet;
        ASSERT_EQ(decoded.rowCount(), rowCount);
        // The whole reply has already been compared byte by byte, so a look at the first ten rows
        // is enough to show that it also decodes to the values gathered.
        for (int r = 0; r < qMin(rowCount, 10); ++r) {
            for (int c = 2; c < decoded.columnCount(); ++c)
                EXPECT_TRUE(sameVariant(decoded.value(r, c), gathered.value(r, c))) << r << "," << c;
        }
    }
}

TEST(Wire, ErrorsKeepTheirClassAndMessage)
{
    const Wire::Reply reply = Wire::decodeReply(Wire::encodeError(EDatabaseError(QStringLiteral("no such table: x"))));
    EXPECT_FALSE(reply.ok);
    // Raising the decoded error throws the class that was encoded, so a client can catch errors of
    // the server by type.
    EXPECT_THROW(reply.error()->raise(), EDatabaseError);
    EXPECT_EQ(reply.error()->message(), QStringLiteral("no such table: x"));
}

// The frames are standard CBOR: another reader sees the same map.
TEST(Wire, AnotherCborReaderReadsTheMessages)
{
    const QCborMap map = QCborValue::fromCbor(Wire::encodeCall(QStringLiteral("Fecha"), {int32_t(3), QStringLiteral("ñ")})).toMap();
    EXPECT_EQ(map.value(QStringLiteral("op")).toString(), QStringLiteral("call"));
    EXPECT_EQ(map.value(QStringLiteral("method")).toString(), QStringLiteral("Fecha"));
    EXPECT_EQ(map.value(QStringLiteral("args")).toArray().at(1).toString(), QStringLiteral("ñ"));
}

TEST(Wire, MalformedMessagesAreRefused)
{
    const QByteArray call = Wire::encodeCall(QStringLiteral("Fecha"), {int32_t(1)});
    // The map announces two pairs and the array one element, so exactly one encoded argument has
    // to follow.
    const auto argsOf = [](const QByteArray &encodedArgument) {
        // {"op": "call", "args": [argument]}
        return QByteArray("\xa2\x62op\x64" "call\x64" "args\x81", 15) + encodedArgument;
    };
    // A hundred arrays, one inside the other, around a single integer: well-formed CBOR, refused
    // for its depth.
    QByteArray deep;
    for (int i = 0; i < 100; ++i)
        deep += '\x81';
    deep += '\x01';
    struct Case
    {
        const char *label;
        QByteArray bytes;
    };
    // Some of these are valid CBOR that the message format does not accept, such as the
    // indefinite-length map and the unknown tag. The count larger than the message has to be
    // refused as malformed, not end in a failed allocation.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"truncated", call.left(call.size() - 1)},
        {"trailing byte", call + '\0'},
        {"not a map", QCborValue(7).toCbor()},
        {"indefinite-length map", QByteArray("\xbf\x62op\x64" "call\xff", 10)},
        {"integer beyond 64 signed bits", argsOf(QByteArray("\x1b\xff\xff\xff\xff\xff\xff\xff\xff", 9))},
        {"smallint out of range", argsOf(QByteArray("\xd9\x5a\x00\x1a\x00\x01\x11\x70", 8))},
        {"unknown tag", argsOf(QByteArray("\xd9\x5a\x7f\x01", 4))},
        {"nesting too deep", argsOf(deep)},
        {"method not a text", QByteArray("\xa1\x66method\x07", 9)},
        {"count larger than the message", QByteArray("\xa1\x64" "args\x9a\x7f\xff\xff\xff", 11)},
    };
    // Shows that the envelope of argsOf is accepted with a good argument, so the refusals below
    // are due to the argument.
    ASSERT_EQ(Wire::decodeRequest(argsOf(QByteArray("\x01", 1))).args.size(), 1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_THROW(Wire::decodeRequest(c.bytes), Wire::EMalformedMessage);
    }

    // Rows that do not fit their columns.
    DataPacket packet({{QStringLiteral("A"), ftInteger, 0, false}, {QStringLiteral("B"), ftInteger, 0, false}});
    packet.appendRow({int32_t(1), int32_t(2)});
    QByteArray shortRow = Wire::encodeRecordsReply(packet);
    // Makes sure the bytes are there, since replace does nothing when it finds no match. They are
    // one row of the two values 1 and 2; the replacement leaves one value for two columns.
    ASSERT_TRUE(shortRow.contains(QByteArray("\x81\x82\x01\x02", 4)));
    shortRow.replace(QByteArray("\x81\x82\x01\x02", 4), QByteArray("\x81\x81\x01", 3));
    EXPECT_THROW(Wire::decodeReply(shortRow), Wire::EMalformedMessage);

    // A text where the column says integer.
    DataPacket texts({{QStringLiteral("A"), ftString, 0, false}});
    texts.appendRow({QStringLiteral("abc")});
    QByteArray wrongKind = Wire::encodeRecordsReply(texts);
    // The definition of column A: name, type, size and the required flag. Only the type is changed
    // below; the row still holds "abc".
    const QByteArray textColumn("\x84\x61" "A\x01\x00\xf4", 6);
    ASSERT_TRUE(wrongKind.contains(textColumn));
    wrongKind.replace(textColumn, QByteArray("\x84\x61" "A\x03\x00\xf4", 6));
    EXPECT_THROW(Wire::decodeReply(wrongKind), Wire::EMalformedMessage);
}

} // namespace
