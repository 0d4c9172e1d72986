#include "FuzzInput.h"

#include "suite/appserver/Wire.h"

// Bytes from the network: decoding either gives a message or refuses it as malformed, and a
// decoded message encodes and decodes again to the same shape. The same bytes as texts an engine
// yields, encoded straight into a reply, make the reply of the packet they make.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const Wire::Request request = Wire::decodeRequest(bytes);
        const Wire::Request again = Wire::decodeRequest(Wire::encodeCall(request.method, request.args));
        FUZZ_CHECK(again.method == request.method);
        FUZZ_CHECK(again.args.size() == request.args.size());
    } catch (const Wire::EMalformedMessage &) {
    }
    try {
        const Wire::Reply reply = Wire::decodeReply(bytes);
        const Wire::Reply again = Wire::decodeReply(Wire::encodeRecordsReply(reply.packet));
        FUZZ_CHECK(again.packet.rowCount() == reply.packet.rowCount());
        FUZZ_CHECK(again.packet.columnCount() == reply.packet.columnCount());
    } catch (const Wire::EMalformedMessage &) {
    }
    const QVector<ColumnDef> columns = {{QStringLiteral("T"), ftString, 0, false},
                                        {QStringLiteral("F"), ftFixedChar, 40, false}};
    PacketRows packet;
    Wire::RecordsReplyWriter writer;
    for (RowSink *rows : std::initializer_list<RowSink *>{&packet, &writer}) {
        rows->start(columns);
        rows->text(bytes);
        rows->text(bytes);
        rows->endRow();
    }
    FUZZ_CHECK(writer.take().bytes().toByteArray() == Wire::encodeRecordsReply(packet.take()));
    return 0;
}
