/*
 * Holds the lock around loaded works, the hook variables with their defaults, and the helpers that
 * call the hooks. A step of a long walk first runs the waiting hook, during which a cancel may be
 * requested, and then takes the cancel flag. Text lookups go through the text hook, and its
 * bracketed default doubles as the mark of a missing text.
 */
#include "core/vocabulary/engine_hooks.h"

#include <QCoreApplication>
#include <QThread>

#include <mutex>

namespace {

// The local static is built on first use, so the lock also works during static initialisation. A
// thread that locks it twice must unlock it twice.
std::recursive_mutex &werkSperre()
{
    static std::recursive_mutex m;
    return m;
}

void defaultHoleText(int32_t Nr, QString &Text)
{
    Text = QLatin1Char('[') + QString::number(Nr) + QLatin1Char(']');
}

} // namespace

void WerkSperreBetreten() { werkSperre().lock(); }

void WerkSperreVerlassen() { werkSperre().unlock(); }

void WerkSperreFreigeben() {}

TLogProcedure GlobalLog = [](const QString &) {};
TWarteSchrittProcedure GlobalWarteSchritt = [] {};
TLadeModulDateiInStream GlobalLadeModulDateiInStream = [](const QString &, IWerk *, QByteArray &) {
    return false;
};
TLadeModulDateiInListe GlobalLadeModulDateiInListe = [](const QString &, IWerk *, QStringList &) {
    return false;
};
THoleTextProcedure GlobalHoleText = defaultHoleText;
TDateienSchliessenProcedure GlobalDateienSchliessen = [] {};

std::atomic<bool> GlobalAbbruch{false};

// Replaces the function objects without a lock, so no other thread may be calling a hook
// meanwhile.
void resetEngineHooks()
{
    GlobalLog = [](const QString &) {};
    GlobalWarteSchritt = [] {};
    GlobalLadeModulDateiInStream = [](const QString &, IWerk *, QByteArray &) { return false; };
    GlobalLadeModulDateiInListe = [](const QString &, IWerk *, QStringList &) { return false; };
    GlobalHoleText = defaultHoleText;
    GlobalDateienSchliessen = [] {};
    GlobalAbbruch = false;
}

bool ImBedienThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

bool WarteSchrittMitAbbruch()
{
    if (!ImBedienThread())
        return false;
    if (GlobalWarteSchritt)
        GlobalWarteSchritt();
    // Reads and clears in one atomic step, so one request stops one walk and no request is lost
    // between reading and clearing.
    return GlobalAbbruch.exchange(false);
}

QString holeText(int32_t Nr)
{
    QString text;
    // Calling an empty std::function would throw std::bad_function_call.
    if (GlobalHoleText)
        GlobalHoleText(Nr, text);
    else
        defaultHoleText(Nr, text);
    return text;
}

bool TextFehlt(int32_t Nr, const QString &Text)
{
    // Must match the form made by defaultHoleText: for number 12, "[12]" counts as missing but
    // "[13]" as a text.
    return Text.isEmpty() || Text == QLatin1Char('[') + QString::number(Nr) + QLatin1Char(']');
}

QString holeTextOder(int32_t Nr, const QString &Vorgabe)
{
    const QString t = holeText(Nr);
    return TextFehlt(Nr, t) ? Vorgabe : t;
}
