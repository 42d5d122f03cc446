/*
 * Passes the command line of a second start to the instance already running, and receives it
 * there. The sender first probes with an empty text; if that is answered with a non-zero value,
 * the parameters follow one frame at a time and the process exits. The receiver answers at once
 * and queues the text for its callback, so slow work there does not hold up the sender.
 */
#include "core/single_instance.h"

#include "platform/local_channel.h"

#include <QMetaObject>

#include <cstdlib>

namespace {

QString channelName() { return QString::fromLatin1(kMainWindowClassName); }

} // namespace

QByteArray HandOverBytes(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= platform::kFramePayloadMax)
        return bytes;
    qsizetype cut = platform::kFramePayloadMax;
    // Never end inside a multi-byte sequence: back up to its lead byte.
    while (cut > 0 && (uint8_t(bytes[cut]) & 0xC0) == 0x80)
        --cut;
    bytes.truncate(cut);
    return bytes;
}

std::optional<int32_t> SendParamToRunningInstance(const QString &text, int timeoutMs)
{
    return platform::sendLocalFrame(channelName(), HandOverBytes(text), timeoutMs);
}

bool ForwardParamsToRunningInstance(const QStringList &arguments, int timeoutMs)
{
    // The receiver answers an empty text with -1, so no answer or 0 means there is nobody to hand
    // over to.
    const std::optional<int32_t> probe = SendParamToRunningInstance(QString(), timeoutMs);
    if (!probe || *probe == 0)
        return false;
    for (qsizetype i = 1; i < arguments.size(); ++i)
        SendParamToRunningInstance(arguments.at(i), timeoutMs);
    return true;
}

void CheckRunningInstance(const QStringList &arguments, int timeoutMs)
{
    if (arguments.size() > 1 && arguments.at(1) == QLatin1String(kNewInstanceParameter))
        return;
    if (ForwardParamsToRunningInstance(arguments, timeoutMs))
        std::exit(0);
}

void CheckRunningInstance(int argc, char **argv)
{
    QStringList arguments;
    // The program name stays at index 0, because the overload called below looks for the first
    // parameter at index 1.
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    CheckRunningInstance(arguments);
}

SingleInstanceReceiver::SingleInstanceReceiver(QObject *parent)
    : QObject(parent), channel(new platform::LocalChannelServer(this))
{
    channel->setHandler([this](const QByteArray &payload) {
        const QString text = QString::fromUtf8(payload);
        // The answer goes out first; the work on the text follows from the
        // event loop, in arrival order.
        QMetaObject::invokeMethod(
            this,
            [this, text] {
                if (onParameter)
                    onParameter(text);
            },
            Qt::QueuedConnection);
        return AnswerFor(text);
    });
}

SingleInstanceReceiver::~SingleInstanceReceiver() = default;

bool SingleInstanceReceiver::Start() { return channel->listen(channelName()); }

void SingleInstanceReceiver::Stop() { channel->close(); }

bool SingleInstanceReceiver::IsListening() const { return channel->isListening(); }

#include "moc_single_instance.cpp"
