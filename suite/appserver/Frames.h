#pragma once

#include <QCborMap>
#include <QTcpSocket>

// Framing of the TCP transport: a 4-byte big-endian length, then that many bytes of one CBOR map.
namespace Frames {

constexpr quint32 requestLimit = 1u << 20;    // what the server accepts from a client
constexpr quint32 replyLimit = 512u << 20;    // what a client accepts from the server

enum class Status { Ok, Closed, TimedOut, TooLarge, Malformed };

// Waits up to firstByteMs for a frame to begin and up to restMs for the rest of it.
Status read(QTcpSocket &socket, quint32 limit, int firstByteMs, int restMs, QCborMap &message);
// False when the bytes could not be handed to the network in time.
bool write(QTcpSocket &socket, const QCborMap &message, int timeoutMs);

} // namespace Frames
