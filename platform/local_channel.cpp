/*
 * Passes one small frame between two processes of the same user over a Unix socket and brings back
 * a 32-bit answer. The sending side uses plain non-blocking system calls with one deadline for the
 * whole exchange, so it needs no event loop. The listening side is built on QLocalServer and works
 * through signals: a new connection is checked, given a timer, and answered once its full frame is
 * there. Both sides share the path rule and the frame layout, so these must change together.
 */
#include "platform/local_channel.h"

#include "platform/special_folders.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QVariant>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

// The kernel supplies the credentials of the process at the other end, so the check does not
// depend on anything the peer sends. A failed query counts as a different user.
bool peerIsSameUser(int fd)
{
    struct ucred cred;
    socklen_t len = sizeof(cred);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof(cred))
        return false;
    return cred.uid == ::geteuid();
}

// Milliseconds left until the deadline, at least 0.
int remaining(const QElapsedTimer &timer, int timeoutMs)
{
    const qint64 left = timeoutMs - timer.elapsed();
    return left > 0 ? int(left) : 0;
}

// Waits for the socket within what is left of the shared deadline. The remaining time is worked
// out anew after each interrupting signal, so signals cannot stretch the wait. True can also mean
// a hang-up or an error on the socket; the caller learns that from its next call on it.
bool waitFor(int fd, short events, const QElapsedTimer &timer, int timeoutMs)
{
    while (true) {
        struct pollfd p {
            fd, events, 0
        };
        const int r = ::poll(&p, 1, remaining(timer, timeoutMs));
        if (r > 0)
            return true;
        if (r == 0 || errno != EINTR)
            return false;
    }
}

// Connects to the socket at `path`; -1 when nobody listens there.
int connectTo(const QString &path, const QElapsedTimer &timer, int timeoutMs)
{
    const QByteArray p = QFile::encodeName(path);
    struct sockaddr_un addr;
    std::memset(&addr, 0, sizeof(addr));
    addr.sun_family = AF_UNIX;
    // The size must stay below the array size so that a zero from the memset ends the path. The
    // empty path that localChannelPath gives for a bad name also stops here.
    if (p.isEmpty() || size_t(p.size()) >= sizeof(addr.sun_path))
        return -1;
    std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof(addr)) != 0) {
        if (errno != EINPROGRESS && errno != EAGAIN) {
            ::close(fd);
            return -1;
        }
        int err = 0;
        socklen_t len = sizeof(err);
        if (!waitFor(fd, POLLOUT, timer, timeoutMs)
            || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) {
            ::close(fd);
            return -1;
        }
    }
    return fd;
}

} // namespace

// The name must be a single path component; a "/" or ".." would let the socket land outside the
// runtime folder.
QString localChannelPath(const QString &name)
{
    if (name.isEmpty() || name.contains(u'/') || name == u"." || name == u"..")
        return {};
    const QString folder = specialFolder(SpecialFolder::Runtime);
    if (folder.isEmpty())
        return {};
    return folder + u'/' + name;
}

QByteArray encodeFrame(QByteArrayView payload)
{
    QByteArray frame(kFrameSize, '\0');
    const qsizetype n = std::min<qsizetype>(payload.size(), kFramePayloadMax);
    // The cut to 255 above keeps the length within one byte; 256 would wrap to 0. A payload of 200
    // bytes gives a length byte of 200, then the payload, then 55 zeros.
    frame[0] = char(uint8_t(n));
    if (n > 0)
        std::memcpy(frame.data() + 1, payload.data(), size_t(n));
    return frame;
}

std::optional<QByteArray> decodeFrame(QByteArrayView frame)
{
    if (frame.size() != kFrameSize)
        return std::nullopt;
    // Read as unsigned because char may be signed: a length of 200 would otherwise come out as
    // -56. The largest value, 255, just fits behind the length byte, so the copy below stays
    // inside the frame.
    const int n = uint8_t(frame[0]);
    return QByteArray(frame.data() + 1, n);
}

std::optional<int32_t> sendLocalFrame(const QString &name, QByteArrayView payload, int timeoutMs)
{
    QElapsedTimer timer;
    // Started once, before connecting: connecting, sending and receiving all draw on the same
    // timeoutMs.
    timer.start();
    const int fd = connectTo(localChannelPath(name), timer, timeoutMs);
    if (fd < 0)
        return std::nullopt;
    std::optional<int32_t> answer;
    if (peerIsSameUser(fd)) {
        const QByteArray frame = encodeFrame(payload);
        qsizetype sent = 0;
        while (sent < frame.size()) {
            // Without MSG_NOSIGNAL a listener that has closed the connection would end this
            // process with SIGPIPE; this way send just fails with EPIPE.
            const ssize_t n = ::send(fd, frame.constData() + sent, size_t(frame.size() - sent),
                                     MSG_NOSIGNAL);
            if (n > 0) {
                sent += n;
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && errno == EAGAIN && waitFor(fd, POLLOUT, timer, timeoutMs)) {
                continue;
            } else {
                break;
            }
        }
        unsigned char buf[4];
        size_t got = 0;
        // Entered only when the whole frame went out. The answer may arrive in pieces, and fewer
        // than four bytes count as no answer.
        while (sent == frame.size() && got < sizeof(buf)) {
            const ssize_t n = ::recv(fd, buf + got, sizeof(buf) - got, 0);
            if (n > 0) {
                got += size_t(n);
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && errno == EAGAIN && waitFor(fd, POLLIN, timer, timeoutMs)) {
                continue;
            } else {
                break; // closed, failed or out of time
            }
        }
        if (got == sizeof(buf))
            answer = int32_t(uint32_t(buf[0]) | uint32_t(buf[1]) << 8 | uint32_t(buf[2]) << 16
                             | uint32_t(buf[3]) << 24);
    }
    ::close(fd);
    return answer;
}

LocalChannelServer::LocalChannelServer(QObject *parent)
    : QObject(parent), server(new QLocalServer(this))
{
    server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server, &QLocalServer::newConnection, this, &LocalChannelServer::onNewConnection);
}

LocalChannelServer::~LocalChannelServer() { close(); }

void LocalChannelServer::setHandler(Handler h) { handler = std::move(h); }

void LocalChannelServer::setConnectionTimeout(int ms) { connectionTimeoutMs = ms; }

bool LocalChannelServer::listen(const QString &name)
{
    // An earlier channel is given up first, even when the new name then turns out to be unusable.
    close();
    const QString path = localChannelPath(name);
    if (path.isEmpty())
        return false;
    // The server replaces an existing socket file without asking, so look
    // first whether somebody listens there; a file left by a dead process
    // is removed.
    QElapsedTimer timer;
    timer.start();
    // A successful connection proves a live listener. That listener sees this probe as a
    // connection closed without a frame.
    const int fd = connectTo(path, timer, 1000);
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    QLocalServer::removeServer(path);
    return server->listen(path);
}

void LocalChannelServer::close()
{
    if (server->isListening())
        server->close(); // removes the socket file
}

bool LocalChannelServer::isListening() const { return server->isListening(); }

QString LocalChannelServer::socketPath() const { return server->fullServerName(); }

void LocalChannelServer::onNewConnection()
{
    while (QLocalSocket *socket = server->nextPendingConnection()) {
        // Accepted sockets belong to the server object, so without this they would pile up until
        // it is destroyed. The deleteLater calls after abort may ask a second time; Qt still
        // deletes once.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsSameUser(int(socket->socketDescriptor()))) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // A child of the socket, so it goes away with it. It is not stopped when the frame arrives
        // and therefore also limits how long closing may take.
        auto *timer = new QTimer(socket);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        timer->start(connectionTimeoutMs);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        // Bytes that came in before readyRead was connected may raise no further signal, so they
        // are handled here.
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void LocalChannelServer::onReadyRead(QLocalSocket *socket)
{
    if (socket->property("answered").toBool())
        return;
    // A partial frame stays in the socket's buffer until a later readyRead brings the rest.
    if (socket->bytesAvailable() < kFrameSize)
        return;
    // Takes everything, not just 256 bytes, so that surplus bytes make the size wrong and
    // decodeFrame refuses them.
    const QByteArray frame = socket->readAll();
    const std::optional<QByteArray> payload = decodeFrame(frame);
    if (!payload) {
        // More than one frame or garbage: no answer.
        socket->abort();
        socket->deleteLater();
        return;
    }
    // Set before the handler runs: if the handler spins an event loop, another readyRead must not
    // lead to a second answer.
    socket->setProperty("answered", true);
    const int32_t answer = handler ? handler(*payload) : 0;
    // Shifting the unsigned form keeps negative answers well defined: -2 goes out as FE FF FF FF
    // and the sender puts the same value together again.
    const uint32_t u = uint32_t(answer);
    const char bytes[4] = {char(u & 0xFF), char((u >> 8) & 0xFF), char((u >> 16) & 0xFF),
                           char((u >> 24) & 0xFF)};
    socket->write(bytes, 4);
    socket->flush();
    // Closes only after pending bytes are written, unlike abort, which would drop the answer.
    socket->disconnectFromServer();
}

} // namespace platform

#include "moc_local_channel.cpp"
