/*
 * Accepts TCP connections and serves each admitted one on a thread of its own, reading a request,
 * running it in a ServerSession and writing the reply until something fails or the peer leaves. A
 * connection is first counted as pending, in total and by address, and moves to a session slot
 * after the request that logs it in. The counters and the worker list are shared between threads
 * under m_mutex. Workers mark themselves done, and the listener's thread joins them later.
 */
#include "Listener.h"

#include "FrameSocket.h"
#include "ServerSession.h"
#include "Wire.h"

#include <QDeadlineTimer>
#include <QHostAddress>

#include <arpa/inet.h>
#include <sys/socket.h>

namespace {

constexpr int replyTimeoutMs = 60000;
constexpr int refusalTimeoutMs = 1000;
// A client that sends nothing for this long has ended its burst of requests.
constexpr int quietMs = 50;

// Rows are encoded as the engine yields them, so that the server holds their reply once.
Wire::Message handle(ServerSession &session, Wire::Request &request)
{
    try {
        if (request.op == QLatin1String("call")) {
            const Variant result = session.call(request.method, request.args);
            return {Wire::encodeCallReply(result, request.args)};
        }
        if (request.op == QLatin1String("records")) {
            // If getRecords throws halfway, the rows written so far are dropped with this writer
            // and the client gets only the error reply.
            Wire::RecordsReplyWriter rows;
            session.getRecords(request.provider, request.text, request.params, rows);
            return rows.take();
        }
        return {Wire::encodeError(Exception(QStringLiteral("Operación desconocida: %1").arg(request.op)))};
    } catch (const Exception &error) {
        return {Wire::encodeError(error)};
    } catch (const std::exception &error) {
        return {Wire::encodeError(Exception(QString::fromLocal8Bit(error.what())))};
    }
}

int remainingMs(const QDeadlineTimer &deadline)
{
    return int(qMax<qint64>(0, deadline.remainingTime()));
}

QString peerAddress(int descriptor)
{
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    if (::getpeername(descriptor, reinterpret_cast<sockaddr *>(&peer), &length) != 0)
        return {};
    QHostAddress address(reinterpret_cast<sockaddr *>(&peer));
    // An IPv4 peer on a dual-stack socket counts as its IPv4 address.
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : address.toString();
}

void refuse(int descriptor, const QString &reason)
{
    // The temporary FrameSocket owns the descriptor and closes it when the statement ends. This
    // runs on the accepting thread, hence the short timeout.
    FrameSocket(descriptor).write(Wire::encodeError(Exception(reason)), refusalTimeoutMs);
}

} // namespace

Listener::Listener(const DatabaseLocation &location, int maxSessions, const ServerLimits &limits, QObject *parent)
    : QTcpServer(parent), m_location(location), m_maxSessions(maxSessions), m_limits(limits)
{
    // A burst of connections waits in the system's queue instead of being dropped and retried.
    setListenBacklogSize(qMin(limits.pendingConnections, 4096));
}

Listener::~Listener()
{
    close();
    {
        const std::lock_guard lock(m_mutex);
        // Every read and every running statement of a connection notices its socket closing.
        for (Worker &worker : m_workers) {
            if (worker.descriptor >= 0)
                ::shutdown(worker.descriptor, SHUT_RDWR);
        }
    }
    // Joined without the lock, because each worker needs it in finish and would otherwise never
    // end. The list cannot change meanwhile: only the listener's own thread adds or removes
    // workers.
    for (Worker &worker : m_workers)
        worker.thread.join();
}

QString Listener::refusalFor(const QString &address) const
{
    // The caller holds m_mutex. The counts do not yet include the new connection: with a limit of
    // 3, the third is accepted at a count of 2 and the fourth refused at 3.
    if (m_pending >= m_limits.pendingConnections)
        return QStringLiteral("El servidor de aplicaciones no admite más conexiones sin sesión iniciada");
    if (m_pendingByAddress.value(address) >= m_limits.connectionsPerAddress)
        return QStringLiteral("El servidor de aplicaciones no admite más conexiones sin sesión iniciada desde %1")
            .arg(address);
    return {};
}

void Listener::incomingConnection(qintptr socketDescriptor)
{
    joinFinished();
    const int descriptor = int(socketDescriptor);
    const QString address = peerAddress(descriptor);
    std::unique_lock lock(m_mutex);
    const QString refusal = refusalFor(address);
    if (!refusal.isEmpty()) {
        // Released first, since the refusal may wait on the network and would hold up every worker
        // that needs the lock.
        lock.unlock();
        refuse(descriptor, refusal);
        return;
    }
    ++m_pending;
    ++m_pendingByAddress[address];
    // The thread keeps a reference to this element, which a std::list leaves valid while others
    // are added or removed.
    Worker &worker = m_workers.emplace_back();
    worker.descriptor = descriptor;
    worker.address = address;
    worker.thread = std::thread([this, &worker] { serve(worker); });
}

bool Listener::takeSlot(Worker &worker)
{
    const std::lock_guard lock(m_mutex);
    // Test and increment share one lock, so two logins cannot both take the last slot. With 10
    // slots, the login that finds 9 in use gets in and the next is turned away, staying pending
    // until finish uncounts it.
    if (m_sessions >= m_maxSessions)
        return false;
    ++m_sessions;
    worker.holdsSlot = true;
    worker.pending = false;
    --m_pending;
    if (--m_pendingByAddress[worker.address] == 0)
        m_pendingByAddress.remove(worker.address);
    return true;
}

void Listener::finish(Worker &worker, FrameSocket &socket)
{
    // The descriptor is given back under the lock, so that the destructor never shuts down a
    // number the system has handed to someone else.
    const std::lock_guard lock(m_mutex);
    socket.close();
    if (worker.pending) {
        --m_pending;
        if (--m_pendingByAddress[worker.address] == 0)
            m_pendingByAddress.remove(worker.address);
    }
    if (worker.holdsSlot)
        --m_sessions;
    worker.descriptor = -1;
    worker.done = true;
}

void Listener::joinFinished()
{
    std::list<Worker> finished;
    {
        const std::lock_guard lock(m_mutex);
        for (auto it = m_workers.begin(); it != m_workers.end();) {
            const auto next = std::next(it);
            if (it->done)
                finished.splice(finished.end(), m_workers, it);
            it = next;
        }
    }
    for (Worker &worker : finished)
        worker.thread.join();
}

void Listener::serve(Worker &worker)
{
    FrameSocket socket(worker.descriptor);
    {
        ServerSession session(m_location);
        // Asked often while a statement runs: the time to tell the client it is still running.
        QDeadlineTimer keepAlive;
        // A request that runs longer than a second thus produces an empty frame about every
        // second. If that write fails, the socket is closed and peerClosed answers true.
        session.setClientGone([&socket, &keepAlive] {
            if (keepAlive.hasExpired()) {
                socket.write(QByteArrayView(), FrameSocket::keepAliveMs);
                keepAlive.setRemainingTime(FrameSocket::keepAliveMs);
            }
            return socket.peerClosed();
        });
        // One deadline for everything before the login, not one per request: with 10,000 ms
        // allowed and 4,000 used, the next request has 6,000 left to begin.
        const QDeadlineTimer loginDeadline(m_limits.loginTimeoutMs);
        for (;;) {
            const bool loggedIn = !worker.pending;
            const int firstByteMs = loggedIn ? m_limits.idleTimeoutMs : remainingMs(loginDeadline);
            const int restMs = loggedIn ? m_limits.frameTimeoutMs : qMin(m_limits.frameTimeoutMs, firstByteMs);
            QByteArrayView body;
            FrameSocket::Status status = socket.read(FrameSocket::requestLimit, loggedIn ? quietMs : firstByteMs, restMs, body);
            // A logged-in client is first given only quietMs. If that passes without a byte, the
            // session is told it is idle and the long wait begins. Unread bytes mean a frame
            // stalled midway, which ends the connection instead.
            if (loggedIn && status == FrameSocket::Status::TimedOut && !socket.hasUnreadBytes()) {
                session.idle();
                status = socket.read(FrameSocket::requestLimit, firstByteMs, restMs, body);
            }
            if (status != FrameSocket::Status::Ok)
                break;
            Wire::Request request;
            try {
                request = Wire::decodeRequest(body);
            } catch (const Wire::EMalformedMessage &) {
                break; // a peer that does not speak this transport gets nothing more
            }
            keepAlive.setRemainingTime(FrameSocket::keepAliveMs);
            const Wire::Message reply = handle(session, request);
            // loggedIn was taken before the request, so this holds only after the one that logged
            // in. Without a free slot, its reply is dropped and the refusal sent instead.
            if (!loggedIn && session.isLoggedIn() && !takeSlot(worker)) {
                socket.write(Wire::encodeError(Exception(QStringLiteral("El servidor de aplicaciones no admite más conexiones"))),
                             replyTimeoutMs);
                break;
            }
            if (!socket.write(reply.bytes(), replyTimeoutMs))
                break;
        }
    }
    // Reached from every break above, after the session's scope has ended, so a slot is freed only
    // once its session is gone.
    finish(worker, socket);
}
