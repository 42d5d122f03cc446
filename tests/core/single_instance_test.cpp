/*
 * Checks how a second program start hands its parameters to the instance already running. The
 * sender first sends an empty text as a probe and then each parameter, cut to 255 bytes of UTF-8.
 * The receiver lives in this process and answers from its event loop, so a test has to keep that
 * loop running while a sender waits. The peer program ends with 0 when the hand-over worked and
 * with 3 when it would go on as a normal start.
 */
#include "core/single_instance.h"
#include "tests/support/test_application.h"
#include "tests/support/event_waits.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <future>
#include <sys/stat.h>

namespace {

const QString kPeer = QStringLiteral(VESK_BINARY_DIR "/tests/platform/single_instance_peer");

// The running instance lives in this test process; the second instance is
// the peer program, started with the same private runtime folder.
class HandOver : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testApplication(); }
    void SetUp() override
    {
        // Fails early with the path if the peer was not built; otherwise each test would just
        // report a start failure.
        ASSERT_TRUE(QFileInfo(kPeer).isExecutable()) << kPeer.toStdString();
        ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
        // The variable is changed for the whole process, so the receiver here and the peer, which
        // inherits the environment, meet in the same folder.
        oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        receiver.onParameter = [this](const QString &t) { received << t; };
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", oldRuntime); }

    // Starts the peer and serves the event loop until it ends; its exit code.
    int runPeer(const QStringList &parameters, int timeoutMs = 5000)
    {
        // The results -100 (not started), -101 (still running, killed) and -102 (crashed) cannot
        // be mistaken for an exit code of the peer, which lies between 0 and 255.
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(kPeer, QStringList{QString::number(timeoutMs)} + parameters);
        if (!p.waitForStarted(10000))
            return -100;
        // Waiting with waitForFinished instead would stop the event loop, and the receiver could
        // not answer the peer.
        waitUntil([&] { return p.state() == QProcess::NotRunning; });
        processPendingEvents(); // the queued texts
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
            return -101;
        }
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -102;
    }

    // Declared before the receiver and so destroyed after it: the folder is still there while the
    // receiver is taken down.
    QTemporaryDir runtime;
    QByteArray oldRuntime;
    SingleInstanceReceiver receiver;
    QStringList received;
};

} // namespace

TEST(HandOverText, CutToAFullCharacterWithin255Bytes)
{
    EXPECT_EQ(HandOverBytes("/bs:Joh 3,16"), "/bs:Joh 3,16");
    // One byte per character, so exactly 255 of the 300 remain.
    EXPECT_EQ(HandOverBytes(QString(300, u'a')), QByteArray(255, 'a'));
    // 254 ASCII bytes and a two-byte "ä": the "ä" would end at byte 256.
    EXPECT_EQ(HandOverBytes(QString(254, u'a') + QString::fromUtf8("äb")), QByteArray(254, 'a'));
    // A four-byte character across the limit goes as a whole or not at all.
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E");
    // 252 + 4 = 256 bytes is one too many, so the whole character goes. In the next case 251 + 4 =
    // 255 just fits and the "x" behind it is dropped.
    EXPECT_EQ(HandOverBytes(QString(252, u'a') + clef + "x"), QByteArray(252, 'a'));
    EXPECT_EQ(HandOverBytes(QString(251, u'a') + clef + "x"),
              QByteArray(251, 'a') + "\xF0\x9D\x84\x9E");
    EXPECT_EQ(HandOverBytes(""), "");
}

TEST(HandOverText, AnswerForTheProbe)
{
    // The empty probe is answered with -1 and a real text with 0, so the sender can tell the two
    // answers apart.
    EXPECT_EQ(SingleInstanceReceiver::AnswerFor(""), -1);
    EXPECT_EQ(SingleInstanceReceiver::AnswerFor("x"), 0);
}

TEST_F(HandOver, NoRunningInstanceStartsNormally)
{
    // No value means that nobody answered, which differs from the answers -1 and 0.
    EXPECT_FALSE(SendParamToRunningInstance("", 500).has_value());
    EXPECT_EQ(runPeer({"/bs:Joh 3,16"}), 3);
}

TEST_F(HandOver, ProbeThenEachParameterInOrder)
{
    ASSERT_TRUE(receiver.Start());
    const QString longText = QString::fromUtf8("/bs:Röm 8 ") + QString(300, u'x');
    EXPECT_EQ(runPeer({"/bs:Joh 3,16", QString::fromUtf8("Grüße €"), longText}), 0);
    const QString cut = QString::fromUtf8(HandOverBytes(longText));
    // The text begins with 10 characters in 11 bytes, which leaves room for 244 "x": 10 + 244 =
    // 254 characters.
    EXPECT_EQ(cut.size(), 254); // "ö" takes two of the 255 bytes
    EXPECT_EQ(received, QStringList({"", "/bs:Joh 3,16", QString::fromUtf8("Grüße €"), cut}));
}

TEST_F(HandOver, WithoutParametersOnlyTheProbeIsSent)
{
    ASSERT_TRUE(receiver.Start());
    EXPECT_EQ(runPeer({}), 0);
    EXPECT_EQ(received, QStringList({""}));
}

TEST_F(HandOver, NewInstanceParameterSkipsTheHandOver)
{
    ASSERT_TRUE(receiver.Start());
    // With this first parameter the peer does not even send the probe, so nothing from this run
    // appears in the list below.
    EXPECT_EQ(runPeer({"XPgVesk2", "/bs:Joh 1"}), 3);
    EXPECT_EQ(runPeer({"xpgvesk2"}), 0); // exactly that spelling only
    EXPECT_EQ(received, QStringList({"", "xpgvesk2"}));
}

TEST_F(HandOver, AnswersInProcess)
{
    ASSERT_TRUE(receiver.Start());
    // The sender blocks until it is answered, so it runs on a thread of its own while this thread
    // serves the event loop that produces the answer.
    auto ask = [](const QString &text) {
        auto f = std::async(std::launch::async,
                            [text] { return SendParamToRunningInstance(text, 5000); });
        waitUntil(
            [&] { return f.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; });
        return f.get();
    };
    EXPECT_EQ(ask(""), -1);
    EXPECT_EQ(ask("/bs:Ps 23"), 0);
    // The answer can arrive before onParameter has been called, so the queued calls are run before
    // the list is compared.
    processPendingEvents();
    EXPECT_EQ(received, QStringList({"", "/bs:Ps 23"}));
}

TEST_F(HandOver, AHungInstanceDoesNotBlockTheSecondStart)
{
    ASSERT_TRUE(receiver.Start());
    // The event loop of this process does not run while the peer waits.
    QProcess p;
    // The peer waits 300 ms for an answer, gives up and starts normally. waitForFinished blocks
    // this thread without running the receiver.
    p.start(kPeer, {"300", "/bs:Joh 3,16"});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 3);
    EXPECT_TRUE(received.isEmpty());
}

TEST_F(HandOver, OnlyOneReceiver)
{
    ASSERT_TRUE(receiver.Start());
    EXPECT_TRUE(receiver.IsListening());
    SingleInstanceReceiver second;
    // A second receiver must not take over the place of a listening one; it succeeds once the
    // first has stopped.
    EXPECT_FALSE(second.Start());
    receiver.Stop();
    EXPECT_FALSE(receiver.IsListening());
    EXPECT_TRUE(second.Start());
}
