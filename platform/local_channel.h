#pragma once
// A local socket between two processes of the same user, in place of the
// window messages the original platform used for handing over a command
// line. The socket lives in the user's runtime folder (private to the user)
// and both ends check that the peer runs as the same user.
//
// One connection carries one frame of 256 bytes: a length byte n (0..255),
// n bytes of payload, zeros for the rest. The receiver answers with a 32-bit
// little-endian number.

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace platform {

inline constexpr int kFrameSize = 256;
inline constexpr int kFramePayloadMax = 255;

// The socket path of a channel: the runtime folder + "/" + name; empty when
// there is no private runtime folder or the name is not a plain file name.
QString localChannelPath(const QString &name);

// A payload longer than 255 bytes is cut.
QByteArray encodeFrame(QByteArrayView payload);
// The payload of a frame of exactly 256 bytes; nullopt for anything else.
std::optional<QByteArray> decodeFrame(QByteArrayView frame);

// Sends one frame to the channel and waits for the answer, at most
// `timeoutMs` in all; nullopt when nobody listens, the listener is not the
// same user, or no answer came in time.
std::optional<int32_t> sendLocalFrame(const QString &name, QByteArrayView payload, int timeoutMs);

// The listening end; runs in the event loop of its thread.
class LocalChannelServer : public QObject {
    Q_OBJECT
public:
    // Gets the payload of a frame and returns the answer.
    using Handler = std::function<int32_t(const QByteArray &payload)>;

    explicit LocalChannelServer(QObject *parent = nullptr);
    ~LocalChannelServer() override;

    void setHandler(Handler handler);
    // A connection that has not delivered its frame after this time is
    // dropped, so a stuck sender never holds the listener.
    void setConnectionTimeout(int ms);

    // False when another process listens on the channel already or the
    // socket cannot be made; a socket left behind by a dead process is
    // replaced.
    bool listen(const QString &name);
    void close();
    bool isListening() const;
    QString socketPath() const;

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket *socket);

    QLocalServer *server;
    Handler handler;
    int connectionTimeoutMs = 5000;
};

} // namespace platform
