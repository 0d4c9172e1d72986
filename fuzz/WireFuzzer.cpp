#include "FuzzInput.h"

#include "suite/appserver/Wire.h"

// Bytes from the network: decoding either gives a message or refuses it as malformed, and a
// decoded message encodes and decodes again to the same shape.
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
    return 0;
}
