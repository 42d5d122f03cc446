/*
 * Computes text information on a low-priority worker thread and brings the results back to the
 * user interface. A request goes from TTextinfo::DoInfo, which first cancels and waits out a
 * running one, through Uebergeben to the loop in run; pages and the end message return as blocking
 * calls on the thread of FKontext. The front end steers by two states, idle and ended. Because the
 * worker blocks until its reports are served, the front end has to pump events while it waits.
 */
#include "search/text_information_worker.h"

#include "bibhandler/handler/bib_handler.h"
#include "shell/startup.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <exception>
#include <vector>

namespace {

// Every front end, for the reload; touched on the user-interface thread only.
std::vector<TTextinfo *> &alleFrontends()
{
    static std::vector<TTextinfo *> alle;
    return alle;
}
// True from TextinfoVorWerkeFreigeben until TextinfoNachWerkeGeladen; TTextinfo::DoInfo drops
// requests meanwhile.
bool werkeGesperrt = false;

} // namespace

// --- worker ------------------------------------------------------------------------------

TTextinfoThread::TTextinfoThread(const TTextinfoParameter &ATextinfoParameter,
                                 TTextinfoWork *ATextinfoWork, const TTextinfoNachricht &Nachricht,
                                 QObject *Kontext)
    : TextinfoParameter(ATextinfoParameter), TextinfoWork(ATextinfoWork), FNachricht(Nachricht),
      FKontext(Kontext)
{
    // The callback captures this thread object, so a replacement worker overwrites it with its
    // own.
    TextinfoWork->FNeueTextinfoEvent = [this] { HandleTextinfoEventPar(); };
}

TTextinfoThread::~TTextinfoThread()
{
    BeendenAnfordern();
    wait();
}

void TTextinfoThread::Uebergeben(const TTextinfoParameter &Parameter)
{
    {
        std::lock_guard<std::mutex> l(FSperre);
        TextinfoParameter = Parameter;
        FHatAuftrag = true;
        // Idle falls here and not when the worker wakes: an Anhalten right after the handover must
        // already find it busy.
        FIdle = false;
    }
    FWecker.notify_one();
}

void TTextinfoThread::BeendenAnfordern()
{
    {
        std::lock_guard<std::mutex> l(FSperre);
        FEnde = true;
    }
    FWecker.notify_one();
}

LastErrorHandle TTextinfoThread::Fehlerzustand()
{
    std::lock_guard<std::mutex> l(FSperre);
    return FFehler;
}

void TTextinfoThread::wecken()
{
    // The empty call does nothing itself; its arrival makes processEvents in wartenBis return, so
    // the condition is tested again.
    QMetaObject::invokeMethod(
        FKontext, [] {}, Qt::QueuedConnection);
}

void TTextinfoThread::HandleTextinfoEventPar()
{
    // Blocking, so the worker stands still while the page is read and ErgebnisHtml needs no lock.
    QMetaObject::invokeMethod(
        FKontext, [this] { HandleTextinfoEvent(); }, Qt::BlockingQueuedConnection);
}

void TTextinfoThread::HandleTextinfoEvent()
{
    // The page's own copy goes to the main window.
    const QString seite = TextinfoWork->ErgebnisHtml;
    if (FNachricht)
        FNachricht(0, seite);
}

void TTextinfoThread::run()
{
    {
        std::lock_guard<std::mutex> l(FSperre);
        FFehler = currentLastErrorHandle();
    }
    try {
        for (;;) {
            TTextinfoParameter auftrag;
            {
                std::unique_lock<std::mutex> l(FSperre);
                FWecker.wait(l, [this] { return FHatAuftrag || FEnde; });
                // A request still pending when the end is asked for is computed first; the loop
                // leaves here only without one.
                if (!FHatAuftrag)
                    break;
                FHatAuftrag = false;
                auftrag = TextinfoParameter;
            }
            bool ende = false;
            try {
                TextinfoWork->Break = false;
                if (GlobalBibHandler)
                    TextinfoWork->DoInfo(auftrag);
                // Sent after a cancelled pass too, in addition to the message Anhalten gives at
                // once.
                QMetaObject::invokeMethod(
                    FKontext,
                    [this] {
                        if (FNachricht)
                            FNachricht(1, QString());
                    },
                    Qt::BlockingQueuedConnection);
            } catch (const std::exception &) {
                // An error of the run time ends the worker after this pass.
                ende = true;
            }
            {
                std::lock_guard<std::mutex> l(FSperre);
                if (FEnde || !GlobalBibHandler)
                    ende = true;
                // A worker that ends takes no further request.
                if (ende)
                    FBeendet = true;
                // Set after FBeendet: DoInfo waits for idle and then asks for ended, so the other
                // order could hand a request to a worker that is leaving.
                FIdle = true;
            }
            wecken();
            if (ende)
                break;
        }
    } catch (...) {
        // Anything else ends the routine at once.
    }
    FIdle = true;
    FBeendet = true;
    wecken();
}

// --- front end ---------------------------------------------------------------------------

TTextinfo::TTextinfo(TTextinfoNachricht Nachricht)
    : FNachricht(std::move(Nachricht)), FKontext(std::make_unique<QObject>())
{
    ZiKfg.Init();
    TextinfoWork = std::make_unique<TTextinfoWork>(&ZiKfg);
    neuerThread();
    alleFrontends().push_back(this);
}

TTextinfo::~TTextinfo()
{
    auto &alle = alleFrontends();
    alle.erase(std::remove(alle.begin(), alle.end(), this), alle.end());
    // The worker holds a plain pointer to TextinfoWork and must be gone before that is released.
    threadBeenden();
    TextinfoWork.reset();
}

void TTextinfo::neuerThread()
{
    FThread = std::make_unique<TTextinfoThread>(TTextinfoParameter{}, TextinfoWork.get(),
                                                FNachricht, FKontext.get());
    FThread->start(QThread::LowPriority);
}

void TTextinfo::wartenBis(const std::function<bool()> &Bedingung)
{
    // The worker wakes this loop whenever its state changes; its reports and
    // messages are served meanwhile.
    while (!Bedingung())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void TTextinfo::threadBeenden()
{
    if (!FThread)
        return;
    // A computation under way runs to its end.
    FThread->BeendenAnfordern();
    TTextinfoThread *t = FThread.get();
    // A plain wait() at this point could deadlock: the worker may be blocked in a call that this
    // thread has to serve.
    wartenBis([t] { return t->Beendet(); });
    FThread->wait();
    FThread.reset();
}

void TTextinfo::Anhalten()
{
    if (!FThread || FThread->Idle())
        return;
    if (FNachricht)
        FNachricht(1, QString());
    TextinfoWork->Break = true;
    if (LastErrorHandle f = FThread->Fehlerzustand())
        cancelLastError(f);
    TTextinfoThread *t = FThread.get();
    wartenBis([t] { return t->Idle(); });
}

void TTextinfo::DoInfo(const TTextinfoParameter &Parameter)
{
    if (werkeGesperrt)
        return;
    Anhalten();
    // A worker that has ended takes no request; it is joined here and a new one is made below.
    if (FThread && FThread->Beendet()) {
        FThread->wait();
        FThread.reset();
    }
    if (!FThread)
        neuerThread();
    if (TKnfData *k = GlobalKfgObjekt.get()) {
        // The worker is idle here, so the settings it computes with can be changed without a lock.
        ZiKfg.AnzeigeLang = k->GetBool(kbTextinfoLang);
        const int komp = k->GetInt(kiRechercheAnzeigeKomp);
        // A stored value outside the range moves to the nearest end: 7 becomes 2, -1 becomes 0.
        ZiKfg.KompAnzeige = TTiKompAnzeige(std::clamp(komp, 0, 2));
        // Kept with the settings; the page's font element has no size.
        ZiKfg.Schriftgroesse = k->GetInt(kiRechercheGroesse);
        TextinfoWork->Konvention = k->GetInt(kiKonvention);
    }
    if (LastErrorHandle f = FThread->Fehlerzustand())
        f->Nr = 0;
    TextinfoWork->Break = false;
    FThread->Uebergeben(Parameter);
}

void TTextinfo::DoInfo(const QString &Stelle, const QString &Wort)
{
    LoescheFehler();
    TBibHandler *h = GlobalBibHandler;
    if (!h)
        return;
    TStelle def = kStelleUndefiniert;
    def.U = h->ErsteUebersIstTis(2, tisNVerweisBibel, false);
    QString s = Stelle;
    TStelle st = kStelleUndefiniert;
    h->StellenAngabe2StelleU(s, def, st);
    if (HoleFehler() == 0)
        DoInfo(TTextinfoParameter{st, Wort});
}

void TTextinfo::HoleErgebnis(int Index, IErgebnis &Erg)
{
    // In the cast below, -1 would turn into the largest size_t value.
    if (Index >= 0)
        TextinfoWork->HoleErgebnis(size_t(Index), Erg);
}

void TextinfoVorWerkeFreigeben()
{
    // Set before the waiting: Anhalten serves events, and a request arriving through them would
    // otherwise start a new computation.
    werkeGesperrt = true;
    for (TTextinfo *t : alleFrontends())
        t->Anhalten();
}

void TextinfoNachWerkeGeladen() { werkeGesperrt = false; }
