#pragma once

#include "RowSink.h"
#include "platform/data/DataPacket.h"
#include "platform/data/Param.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Variant.h"

#include <QByteArray>
#include <QByteArrayView>

#include <memory>

// The messages of the TCP transport: each is one CBOR map, written and read as a stream straight
// from and into the runtime's values. A request has "op" "call" (method, args) or "records"
// (provider, text, params); a reply has "ok" and either the result and the arguments written
// back, the rows ("packet": columns, then rows), or the error's class and message.
namespace Wire {

ZORVAN_DECLARE_EXCEPTION(EMalformedMessage, Exception)

struct Request
{
    QString op;
    QString method;     // "call"
    VariantList args;   // "call"
    QString provider;   // "records"
    QString text;       // "records"
    TParams params;     // "records"
};

struct Reply
{
    bool ok = false;
    Variant result;
    VariantList args;
    DataPacket packet;
    QString errorClass;
    QString errorMessage;

    // The runtime exception the error stands for, its class kept for the known classes.
    std::unique_ptr<Exception> error() const;
};

QByteArray encodeCall(const QString &method, const VariantList &args);
QByteArray encodeRecords(const QString &provider, const QString &commandText, const TParams &params);
QByteArray encodeCallReply(const Variant &result, const VariantList &args);
QByteArray encodeRecordsReply(const DataPacket &packet);
QByteArray encodeError(const Exception &error);

// An encoded message that begins `start` bytes into its buffer.
struct Message
{
    QByteArray buffer;
    qsizetype start = 0;

    QByteArrayView bytes() const { return QByteArrayView(buffer).sliced(start); }
};

// Encodes rows into their reply as they come, each value straight from where the engine holds
// it, so that the reply is held once: in one buffer, grown by reallocation, with room before the
// rows for their count.
class RecordsReplyWriter final : public RowSink
{
public:
    RecordsReplyWriter();
    ~RecordsReplyWriter() override;

    void start(const QVector<ColumnDef> &columns) override;
    void value(const Variant &value) override;
    void text(QByteArrayView utf8) override;
    void bytes(QByteArrayView bytes) override;
    void hexBytes(QByteArrayView digits) override;
    void endRow() override;

    // The whole reply; rows given no columns make an empty packet.
    Message take();

private:
    const ColumnDef &nextCell();

    struct State;
    std::unique_ptr<State> m_state;
};

// Both raise EMalformedMessage for bytes that are not exactly one message of this transport.
Request decodeRequest(QByteArrayView bytes);
Reply decodeReply(QByteArrayView bytes);

} // namespace Wire
