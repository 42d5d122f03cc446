/*
 * Tests a message channel over a Unix socket. sendLocalFrame packs a payload into a fixed frame
 * and waits for a number; LocalChannelServer, driven by the Qt event loop, unpacks the frame,
 * calls its handler and sends the result back. The sender blocks, so it has to run on another
 * thread while the test's thread serves events. Environment variables choose the folder of the
 * socket file, and the fixture points them to a temporary one.
 */
#include "platform/local_channel.h"
#include "tests/support/test_application.h"
#include "tests/support/event_waits.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace platform;

namespace {

// A private runtime folder and an application object for the event loop.
class Channel : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testApplication(); }
    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid());
        ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
        oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        // The folder was made 0700 first, because a runtime folder that others can enter is not
        // used for the channel.
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    }
    // Also brings the variable back for the test that unsets it.
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", oldRuntime); }

    // Runs `send` on another thread while this one serves the event loop.
    template<typename F> auto whileServing(F send)
    {
        // The async policy is needed: a deferred call would never start under wait_for, which
        // would never report it ready.
        auto result = std::async(std::launch::async, send);
        waitUntil([&] {
            return result.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready;
        });
        // Lets the server finish what the sender left behind, such as the closed connection,
        // before the next check.
        processPendingEvents();
        return result.get();
    }

    QTemporaryDir runtime;
    QByteArray oldRuntime;
};

// A raw client that sends arbitrary bytes and reads until the peer closes.
QByteArray rawExchange(const QString &path, const QByteArray &data)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    struct sockaddr_un addr;
    // Zeroing the address also gives the path its closing 0, which the copy below leaves out.
    std::memset(&addr, 0, sizeof(addr));
    addr.sun_family = AF_UNIX;
    const QByteArray p = QFile::encodeName(path);
    std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
    QByteArray got;
    if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) == 0) {
        ::send(fd, data.constData(), size_t(data.size()), MSG_NOSIGNAL);
        // Without a time limit a server that neither answers nor closes would block the read for
        // good.
        struct timeval tv {
            5, 0
        };
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
        char buf[64];
        ssize_t n;
        // Ends on 0 when the peer closes and on -1 at the time limit. An empty result thus means
        // that no answer came.
        while ((n = ::recv(fd, buf, sizeof(buf), 0)) > 0)
            got.append(buf, n);
    }
    ::close(fd);
    return got;
}

} // namespace

TEST(Frames, EncodeAndDecode)
{
    // One length byte, 3 payload bytes and 252 zeros make the fixed 256.
    const QByteArray f = encodeFrame("abc");
    ASSERT_EQ(f.size(), 256);
    EXPECT_EQ(uint8_t(f[0]), 3);
    EXPECT_EQ(f.mid(1, 3), "abc");
    EXPECT_EQ(f.mid(4), QByteArray(252, '\0'));
    EXPECT_EQ(decodeFrame(f), QByteArray("abc"));

    // The length byte holds at most 255, so the last 45 of the 300 bytes are cut off.
    const QByteArray longer = encodeFrame(QByteArray(300, 'x'));
    EXPECT_EQ(uint8_t(longer[0]), 255);
    EXPECT_EQ(decodeFrame(longer), QByteArray(255, 'x'));
    EXPECT_EQ(decodeFrame(encodeFrame("")), QByteArray(""));
    // Only exactly 256 bytes are a frame. One less or one more gives no value, which differs from
    // the valid empty payload above.
    EXPECT_FALSE(decodeFrame(QByteArray(255, '\0')).has_value());
    EXPECT_FALSE(decodeFrame(QByteArray(257, '\0')).has_value());
}

TEST(Frames, ChannelPathIsInTheRuntimeFolder)
{
    // A name that is empty or would lead out of the folder gives an empty path.
    EXPECT_EQ(localChannelPath("../x"), "");
    EXPECT_EQ(localChannelPath(""), "");
    EXPECT_EQ(localChannelPath(".."), "");
}

TEST_F(Channel, SendAndAnswer)
{
    LocalChannelServer server;
    QList<QByteArray> received;
    server.setHandler([&](const QByteArray &p) {
        received << p;
        // The answer shows how many payload bytes arrived: 5 give 5000, and 300 are cut to 255 and
        // give 255000. The -1 shows that negative answers get through.
        return p.isEmpty() ? -1 : int32_t(p.size()) * 1000;
    });
    ASSERT_TRUE(server.listen("TKanal"));
    EXPECT_EQ(server.socketPath(), runtime.path() + "/TKanal");
    EXPECT_EQ(QFileInfo(server.socketPath()).permissions() & (QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());

    EXPECT_EQ(whileServing([] { return sendLocalFrame("TKanal", "", 5000); }), -1);
    EXPECT_EQ(whileServing([] { return sendLocalFrame("TKanal", "hallo", 5000); }), 5000);
    EXPECT_EQ(whileServing([] { return sendLocalFrame("TKanal", QByteArray(300, 'y'), 5000); }),
              255000);
    EXPECT_EQ(received, QList<QByteArray>({"", "hallo", QByteArray(255, 'y')}));

    server.close();
    EXPECT_FALSE(QFileInfo::exists(runtime.path() + "/TKanal"));
    // No event loop is needed here, as nobody listens any more and the sender fails by itself.
    EXPECT_FALSE(sendLocalFrame("TKanal", "x", 1000).has_value());
}

TEST_F(Channel, MalformedFramesGetNoAnswer)
{
    LocalChannelServer server;
    int calls = 0;
    // Counts the calls, so the first frame that is accepted is answered with 1.
    server.setHandler([&](const QByteArray &) { return ++calls; });
    // Far below the 5 seconds that rawExchange waits, so the server is the one to end the
    // connection.
    server.setConnectionTimeout(200);
    ASSERT_TRUE(server.listen("TKanal"));
    const QString path = server.socketPath();

    EXPECT_EQ(whileServing([&] { return rawExchange(path, QByteArray(300, 'z')); }), "");
    // A short frame is dropped after the connection time limit.
    EXPECT_EQ(whileServing([&] { return rawExchange(path, QByteArray(10, 'z')); }), "");
    EXPECT_EQ(calls, 0);
    // The listener still works afterwards.
    QByteArray good = encodeFrame("ok");
    // The answer is a 32-bit number with its lowest byte first. The length is given because of the
    // zeros.
    EXPECT_EQ(whileServing([&] { return rawExchange(path, good); }), QByteArray("\x01\0\0\0", 4));
}

TEST_F(Channel, OneListenerPerChannelAndStaleSocketsReplaced)
{
    LocalChannelServer first;
    ASSERT_TRUE(first.listen("TKanal"));
    LocalChannelServer second;
    EXPECT_FALSE(second.listen("TKanal"));
    first.close();

    // A socket file left behind by a process that died: bound, never
    // listened on, closed without removing the file.
    {
        // Connecting to a socket that is bound but has no listener is refused, which tells a
        // leftover file from a live server.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        struct sockaddr_un addr;
        std::memset(&addr, 0, sizeof(addr));
        addr.sun_family = AF_UNIX;
        const QByteArray p = QFile::encodeName(runtime.path() + "/TKanal");
        std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)), 0);
        ::close(fd);
    }
    ASSERT_TRUE(QFileInfo::exists(runtime.path() + "/TKanal"));
    // The same object failed to listen before and must be able to try again.
    EXPECT_TRUE(second.listen("TKanal"));
    second.setHandler([](const QByteArray &) { return 7; });
    EXPECT_EQ(whileServing([] { return sendLocalFrame("TKanal", "x", 5000); }), 7);
}

TEST_F(Channel, AHungListenerTimesOut)
{
    // Accepts connections in the kernel but never reads: the event loop of
    // this thread does not run while the sender waits.
    LocalChannelServer server;
    ASSERT_TRUE(server.listen("TKanal"));
    QElapsedTimer t;
    t.start();
    // Called directly and not through whileServing, so the frame is never read and only the 300 ms
    // limit ends the wait.
    EXPECT_FALSE(sendLocalFrame("TKanal", "x", 300).has_value());
    EXPECT_LT(t.elapsed(), 5000);
}

TEST_F(Channel, NoRuntimeFolderNoChannel)
{
    QTemporaryDir tmp;
    qputenv("TMPDIR", tmp.path().toUtf8());
    // A shared runtime folder is not used; the private temporary folder is.
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0777);
    LocalChannelServer server;
    ASSERT_TRUE(server.listen("TKanal"));
    // The fallback is a folder of its own below TMPDIR, not TMPDIR itself.
    EXPECT_TRUE(server.socketPath().startsWith(tmp.path() + "/Tavro-"));
    server.close();
    qunsetenv("TMPDIR");
}

TEST_F(Channel, TakenFixedTemporaryFolderStillGivesAChannel)
{
    QTemporaryDir tmp;
    qputenv("TMPDIR", tmp.path().toUtf8());
    // The next choice after the temporary folder also has to lie in the test's own tree.
    qputenv("XDG_CACHE_HOME", (tmp.path() + "/cache").toUtf8());
    qunsetenv("XDG_RUNTIME_DIR");
    // Someone made the fixed name first and left it open.
    const QString fixed = tmp.path() + "/Tavro-" + QString::number(::geteuid());
    ASSERT_EQ(::mkdir(QFile::encodeName(fixed).constData(), 0777), 0);
    // mkdir reduces the mode by the umask, so only chmod makes the folder really open to all.
    ASSERT_EQ(::chmod(QFile::encodeName(fixed).constData(), 0777), 0);

    LocalChannelServer server;
    server.setHandler([](const QByteArray &p) { return int32_t(p.size()); });
    ASSERT_TRUE(server.listen("TKanal"));
    EXPECT_EQ(server.socketPath(),
              tmp.path() + "/cache/Tavro-" + QString::number(::geteuid()) + "/TKanal");
    EXPECT_EQ(whileServing([] { return sendLocalFrame("TKanal", "Joh 3,16", 5000); }), 8);
    // The socket must not have been tried in the open folder and left there.
    EXPECT_TRUE(QDir(fixed).isEmpty());
    server.close();
    qunsetenv("TMPDIR");
    qunsetenv("XDG_CACHE_HOME");
}
