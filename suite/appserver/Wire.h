#pragma once

#include "data/DataPacket.h"
#include "data/Param.h"
#include "rtl/Exceptions.h"
#include "rtl/Variant.h"

#include <QCborMap>
#include <QCborValue>

#include <memory>

// The messages of the TCP transport, as CBOR. A request is a map with "op" "call" (method,
// args) or "records" (provider, text, params); a reply is a map with "ok" and either the
// result and the arguments written back, the rows, or the error's class and message.
namespace Wire {

QCborValue fromVariant(const Variant &value);
// Raises EVariantError for a value this transport never writes.
Variant toVariant(const QCborValue &value);

QCborValue fromParams(const TParams &params);
TParams toParams(const QCborValue &value);

QCborValue fromPacket(const DataPacket &packet);
DataPacket toPacket(const QCborValue &value);

QCborMap callRequest(const QString &method, const VariantList &args);
QCborMap recordsRequest(const QString &provider, const QString &commandText, const TParams &params);
QCborMap callReply(const Variant &result, const VariantList &args);
QCborMap recordsReply(const DataPacket &packet);
QCborMap errorReply(const Exception &error);

// The runtime exception a reply's error stands for (its class kept for the known classes).
std::unique_ptr<Exception> errorOf(const QCborMap &reply);

} // namespace Wire
