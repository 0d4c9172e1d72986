#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDeadlineTimer>
#include <QString>

// One connected TCP socket carrying frames: a 4-byte big-endian length, then that many bytes of
// one message. Plain non-blocking POSIX I/O: a read that finds nothing asks again at once for a
// short while (an answer usually comes within microseconds of the request) and only then sleeps
// in poll(), which saves the scheduler's wake-up on each of the many small calls a report makes.
class FrameSocket
{
public:
    static constexpr quint32 requestLimit = 1u << 20; // what the server accepts from a client
    static constexpr quint32 replyLimit = 512u << 20; // what a client accepts from the server

    // A server working on a request sends an empty frame this often, so that its client can
    // tell a long request from a frozen server.
    static constexpr int keepAliveMs = 1000;

    enum class Status { Ok, Closed, TimedOut, TooLarge };

    // Takes the descriptor of a connected socket and owns it from then on.
    explicit FrameSocket(int descriptor);
    // Raises Exception, with the system's reason, when nothing answers at host:port in time.
    static FrameSocket connectTo(const QString &host, quint16 port, int timeoutMs);

    FrameSocket(FrameSocket &&other) noexcept;
    FrameSocket &operator=(FrameSocket &&) = delete;
    FrameSocket(const FrameSocket &) = delete;
    ~FrameSocket();

    // Waits up to firstByteMs for a frame to begin and up to restMs from its first byte for the
    // rest of it, header included, however slowly it trickles in. The body stays valid until the
    // next read.
    Status read(quint32 limit, int firstByteMs, int restMs, QByteArrayView &body);
    // Reads a reply, passing over the empty frames the server sends while it works: each frame
    // has firstByteMs to begin.
    Status readReply(quint32 limit, int firstByteMs, int restMs, QByteArrayView &body);
    // False when the frame could not be handed to the network in time, or is longer than a
    // frame can say; the socket is then closed.
    bool write(QByteArrayView body, int timeoutMs);
    // True when a read has left part of a frame unread.
    bool hasUnreadBytes() const { return m_start < m_buffer.size(); }
    // True once the peer has closed or reset the connection (a request it sent and nothing else
    // still waiting to be read does not count).
    bool peerClosed() const;
    int descriptor() const { return m_descriptor; }

    bool isOpen() const { return m_descriptor >= 0; }
    void close();

private:
    // Reads until the buffer holds `bytes` unread bytes.
    Status fill(qsizetype bytes, const QDeadlineTimer &deadline);
    // Sleeps until the socket becomes readable (POLLIN) or writable (POLLOUT).
    bool waitFor(short events, int timeoutMs);

    int m_descriptor;
    QByteArray m_buffer; // bytes received, unread from m_start on
    qsizetype m_start = 0;
};
