#pragma once
// Only one instance of the main program runs per user. A second start hands
// its command-line parameters to the running instance over a local channel
// named after the main window class and ends before it creates any window,
// reads any setting or loads any work.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

namespace platform {
class LocalChannelServer;
}

inline constexpr const char *kMainWindowClassName = "TVollMainForm";
// As the first parameter it starts a new instance even when one is running.
inline constexpr const char *kNewInstanceParameter = "XPgVesk2";
// A running instance that does not answer within this time counts as none,
// so a hung instance never blocks a new start.
inline constexpr int kHandOverTimeoutMs = 3000;

// The text as sent: UTF-8 cut to at most 255 bytes at a character boundary.
QByteArray HandOverBytes(const QString &text);

// Sends one text to the running instance and returns its answer; nullopt
// when no instance answered in time.
std::optional<int32_t> SendParamToRunningInstance(const QString &text,
                                                  int timeoutMs = kHandOverTimeoutMs);

// The probe (an empty text), then each of arguments[1..] in order. True when
// a running instance took them: this process then has to end with exit code 0.
bool ForwardParamsToRunningInstance(const QStringList &arguments,
                                    int timeoutMs = kHandOverTimeoutMs);

// Called once at start-up, before anything else: unless the first parameter
// is exactly "XPgVesk2", hands the parameters to a running instance and ends
// this process with exit code 0 when one took them. `arguments[0]` is the
// program.
void CheckRunningInstance(const QStringList &arguments, int timeoutMs = kHandOverTimeoutMs);
void CheckRunningInstance(int argc, char **argv);

// The receiving end, owned by the main window of the running instance. It
// answers an empty text with -1 and any other with 0, and then hands every
// received text, the probe included, to `onParameter`, in the order they
// came, from the event loop.
class SingleInstanceReceiver : public QObject {
    Q_OBJECT
public:
    explicit SingleInstanceReceiver(QObject *parent = nullptr);
    ~SingleInstanceReceiver() override;

    // False when another instance listens already or the channel cannot be
    // made.
    bool Start();
    void Stop();
    bool IsListening() const;

    static int32_t AnswerFor(const QString &text) { return text.isEmpty() ? -1 : 0; }

    std::function<void(const QString &text)> onParameter;

private:
    platform::LocalChannelServer *channel;
};
