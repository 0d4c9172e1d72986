#pragma once

#include "platform/data/DataPacket.h"
#include "platform/data/Param.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Variant.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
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
// The same reply for rows too many to encode whole: its size in bytes, then its bytes handed to
// output piece by piece, each valid only during the call; false once output answers false.
qint64 recordsReplySize(const DataPacket &packet);
bool writeRecordsReply(const DataPacket &packet, const std::function<bool(QByteArrayView)> &output);
QByteArray encodeError(const Exception &error);

// Both raise EMalformedMessage for bytes that are not exactly one message of this transport.
Request decodeRequest(QByteArrayView bytes);
Reply decodeReply(QByteArrayView bytes);

} // namespace Wire
