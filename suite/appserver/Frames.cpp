/*
 * Sends and receives CBOR maps as length-prefixed frames over a QTcpSocket, blocking the calling
 * thread up to a deadline. Reading waits for the 4 header bytes, checks the announced size, then
 * waits for the body and parses it; message is assigned only when all of that succeeds.
 */
#include "Frames.h"

#include <QCborValue>
#include <QDeadlineTimer>
#include <QtEndian>

namespace Frames {
namespace {

Status waitFor(QTcpSocket &socket, qint64 bytes, QDeadlineTimer deadline)
{
    while (socket.bytesAvailable() < bytes) {
        if (socket.state() != QAbstractSocket::ConnectedState)
            return Status::Closed;
        if (deadline.hasExpired())
            return Status::TimedOut;
        if (!socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))) {
            // The last bytes may arrive together with the close, so they are counted once more
            // before the connection is given up.
            if (socket.state() != QAbstractSocket::ConnectedState || socket.error() == QAbstractSocket::RemoteHostClosedError)
                return socket.bytesAvailable() >= bytes ? Status::Ok : Status::Closed;
        }
    }
    return Status::Ok;
}

} // namespace

Status read(QTcpSocket &socket, quint32 limit, int firstByteMs, int restMs, QCborMap &message)
{
    Status status = waitFor(socket, 4, QDeadlineTimer(firstByteMs));
    if (status != Status::Ok)
        return status;
    char header[4];
    socket.read(header, 4);
    const quint32 size = qFromBigEndian<quint32>(header);
    if (size > limit)
        return Status::TooLarge;
    status = waitFor(socket, size, QDeadlineTimer(restMs));
    if (status != Status::Ok)
        return status;
    QCborParserError error;
    const QCborValue value = QCborValue::fromCbor(socket.read(size), &error);
    // An empty body ends here too: a size of 0 passes the wait at once, but no bytes are not a
    // CBOR value.
    if (error.error != QCborError::NoError || !value.isMap())
        return Status::Malformed;
    message = value.toMap();
    return Status::Ok;
}

bool write(QTcpSocket &socket, const QCborMap &message, int timeoutMs)
{
    const QByteArray body = QCborValue(message).toCbor();
    QByteArray frame(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(body.size()), frame.data());
    frame += body;
    // One write per frame: a small header sent alone would wait for the peer's acknowledgement.
    socket.write(frame);
    socket.flush();
    const QDeadlineTimer deadline(timeoutMs);
    // flush sends only what the system takes at once; the loop waits for the rest. An empty queue
    // means the system has the bytes, not that the peer has read them.
    while (socket.bytesToWrite() > 0) {
        if (socket.state() != QAbstractSocket::ConnectedState || deadline.hasExpired())
            return false;
        socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime())));
    }
    return true;
}

} // namespace Frames
