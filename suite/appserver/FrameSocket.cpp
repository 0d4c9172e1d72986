/*
 * Moves length-prefixed messages over one TCP socket, with the waiting done in poll under
 * deadlines rather than in recv or sendmsg. Incoming bytes gather in m_buffer: fill makes sure
 * enough of them are there, and read cuts out one frame and moves m_start past it. The body is
 * handed out as a view into that buffer, so it must be used up before the next read. Outgoing
 * frames bypass the buffer. A descriptor of -1 means closed.
 */
#include "FrameSocket.h"

#include "platform/rtl/Exceptions.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

// How long a read keeps asking before it sleeps: a few round trips of a small call on loopback.
constexpr qint64 spinNanoseconds = 50'000;
// What one read asks of the kernel at least; a small frame and the next header come in one.
constexpr qsizetype readChunk = 64 * 1024;

// fill and write depend on the non-blocking mode: they expect EAGAIN when nothing can move, and
// would otherwise hang past their deadlines.
void prepare(int descriptor)
{
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) | O_NONBLOCK);
    const int one = 1;
    // Each frame goes out in one send; waiting to coalesce it with the next would cost a round trip.
    ::setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Never negative, because poll takes a negative timeout as an endless wait.
int remainingMs(const QDeadlineTimer &deadline)
{
    return int(qMax<qint64>(0, deadline.remainingTime()));
}

// A non-blocking connect to one resolved address, finished within the deadline; -1 and errno set
// when it fails.
int connectOne(const addrinfo &address, const QDeadlineTimer &deadline)
{
    const int descriptor = ::socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC, address.ai_protocol);
    if (descriptor < 0)
        return -1;
    prepare(descriptor);
    if (::connect(descriptor, address.ai_addr, address.ai_addrlen) == 0)
        return descriptor;
    int error = errno;
    // The connection is still being made. poll reports POLLOUT when the attempt has ended either
    // way, so SO_ERROR must be read to tell success (0) from a refusal, whose code lands in error.
    if (error == EINPROGRESS) {
        pollfd entry{descriptor, POLLOUT, 0};
        const int ready = ::poll(&entry, 1, remainingMs(deadline));
        socklen_t length = sizeof error;
        if (ready > 0 && ::getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0)
            return descriptor;
        if (ready == 0)
            error = ETIMEDOUT;
    }
    ::close(descriptor);
    errno = error;
    return -1;
}

} // namespace

FrameSocket::FrameSocket(int descriptor) : m_descriptor(descriptor)
{
    prepare(m_descriptor);
}

FrameSocket::FrameSocket(FrameSocket &&other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1)), m_buffer(std::move(other.m_buffer)),
      m_start(other.m_start)
{
}

FrameSocket::~FrameSocket()
{
    close();
}

void FrameSocket::close()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
}

FrameSocket FrameSocket::connectTo(const QString &host, quint16 port, int timeoutMs)
{
    const QString address = QStringLiteral("%1:%2").arg(host).arg(port);
    const auto refuse = [&address](const QString &reason) {
        return Exception(QStringLiteral("No se pudo conectar con el servidor de aplicaciones en %1: %2").arg(address, reason));
    };
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    const int lookup = ::getaddrinfo(host.toUtf8().constData(), QByteArray::number(port).constData(), &hints, &found);
    if (lookup != 0)
        throw refuse(QString::fromLocal8Bit(::gai_strerror(lookup)));
    const QDeadlineTimer deadline(timeoutMs);
    int error = ETIMEDOUT;
    // The candidates share one deadline: with 3000 ms in all, a first address that uses 2000
    // leaves 1000 for the next. The first to connect wins; if none does, the last error is the one
    // reported.
    for (const addrinfo *candidate = found; candidate && !deadline.hasExpired(); candidate = candidate->ai_next) {
        const int descriptor = connectOne(*candidate, deadline);
        if (descriptor >= 0) {
            ::freeaddrinfo(found);
            return FrameSocket(descriptor);
        }
        error = errno;
    }
    ::freeaddrinfo(found);
    throw refuse(systemError(error));
}

bool FrameSocket::waitFor(short events, int timeoutMs)
{
    pollfd entry{m_descriptor, events, 0};
    int ready;
    do {
        ready = ::poll(&entry, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

FrameSocket::Status FrameSocket::fill(qsizetype bytes, const QDeadlineTimer &deadline)
{
    // Drops what has already been read, so that unread bytes start at 0 and m_buffer.size() alone
    // says how many there are. This moves the bytes that earlier views point at.
    if (m_start > 0) {
        m_buffer.remove(0, m_start);
        m_start = 0;
        if (m_buffer.isEmpty() && m_buffer.capacity() > 4 * readChunk)
            m_buffer = QByteArray(); // a large reply's room is not kept for the small ones after it
    }
    QElapsedTimer spinning;
    while (m_buffer.size() < bytes) {
        if (m_descriptor < 0)
            return Status::Closed;
        const qsizetype have = m_buffer.size();
        // With 65,536 of 1,000,004 bytes held, this asks for the missing 934,468; with nothing
        // held and 1 byte needed, it still asks for 65,536.
        const qsizetype want = qMax(bytes - have, readChunk);
        m_buffer.resize(have + want);
        const ssize_t received = ::recv(m_descriptor, m_buffer.data() + have, size_t(want), 0);
        m_buffer.resize(have + qMax<ssize_t>(0, received));
        if (received > 0)
            continue;
        if (received == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            return Status::Closed;
        // Checked after recv, so bytes that have already arrived are taken even when the time is
        // up.
        if (deadline.hasExpired())
            return Status::TimedOut;
        // Nothing yet: ask again at once for a while, then sleep until something comes.
        if (!spinning.isValid())
            spinning.start();
        if (spinning.nsecsElapsed() < spinNanoseconds)
            continue;
        if (!waitFor(POLLIN, remainingMs(deadline)) && deadline.hasExpired())
            return Status::TimedOut;
    }
    return Status::Ok;
}

FrameSocket::Status FrameSocket::read(quint32 limit, int firstByteMs, int restMs, QByteArrayView &body)
{
    Status status = fill(1, QDeadlineTimer(firstByteMs));
    if (status != Status::Ok)
        return status;
    const QDeadlineTimer rest(restMs);
    status = fill(4, rest);
    if (status != Status::Ok)
        return status;
    const quint32 size = qFromBigEndian<quint32>(m_buffer.constData() + m_start);
    // Checked before the body is awaited, so that a huge announced length cannot make the buffer
    // grow. The frame is not consumed: another read would meet the same header.
    if (size > limit)
        return Status::TooLarge;
    status = fill(4 + qsizetype(size), rest);
    if (status != Status::Ok)
        return status;
    body = QByteArrayView(m_buffer.constData() + m_start + 4, qsizetype(size));
    // A 10-byte body moves m_start by 14. Bytes after that belong to the next frame, and the next
    // read may find it complete without asking the socket.
    m_start += 4 + qsizetype(size);
    return Status::Ok;
}

FrameSocket::Status FrameSocket::readReply(quint32 limit, int firstByteMs, int restMs, QByteArrayView &body)
{
    Status status;
    do {
        status = read(limit, firstByteMs, restMs, body);
    } while (status == Status::Ok && body.isEmpty());
    return status;
}

bool FrameSocket::write(QByteArrayView body, int timeoutMs)
{
    if (quint64(body.size()) > std::numeric_limits<quint32>::max()) {
        close();
        return false;
    }
    // The header and the body leave in one call, without copying the body: a small header sent
    // alone would wait for the peer's acknowledgement.
    char header[4];
    qToBigEndian<quint32>(quint32(body.size()), header);
    const qsizetype total = 4 + body.size();
    const QDeadlineTimer deadline(timeoutMs);
    qsizetype sent = 0;
    while (sent < total && m_descriptor >= 0) {
        iovec parts[2];
        int count = 0;
        if (sent < 4)
            parts[count++] = {header + sent, size_t(4 - sent)};
        // sent counts header and body together. For a 10-byte body, sent = 6 means the header has
        // gone with 2 body bytes, so only the remaining 8 are offered; sent = 2 offers the last 2
        // header bytes and the whole body.
        const qsizetype bodySent = qMax<qsizetype>(0, sent - 4);
        if (bodySent < body.size())
            parts[count++] = {const_cast<char *>(body.data()) + bodySent, size_t(body.size() - bodySent)};
        msghdr message{};
        message.msg_iov = parts;
        message.msg_iovlen = size_t(count);
        // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE,
        // which by default ends the process.
        const ssize_t written = ::sendmsg(m_descriptor, &message, MSG_NOSIGNAL);
        if (written > 0) {
            sent += written;
            continue;
        }
        if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            break;
        if (deadline.hasExpired() || !waitFor(POLLOUT, remainingMs(deadline)))
            break;
    }
    if (sent == total)
        return true;
    // Part of the frame may be out already. The peer would take the next frame's header for the
    // rest of this one, so the connection cannot go on.
    close();
    return false;
}

bool FrameSocket::peerClosed() const
{
    if (m_descriptor < 0)
        return true;
    // A zero timeout makes this a mere question: it does not wait and consumes no bytes.
    pollfd entry{m_descriptor, POLLRDHUP, 0};
    return ::poll(&entry, 1, 0) > 0 && (entry.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL));
}
