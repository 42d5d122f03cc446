#pragma once
// The text-information front end and its worker thread. The front end takes
// requests on the user-interface thread, cancels a computation under way and
// hands the new request to the worker; the worker computes one request at a
// time and waits idle for the next. Pages and the end of a request reach the
// main window as its text-information message, always on the user-interface
// thread: a page with WParam 0, the end or the cancel of a request with
// WParam 1 and no page.

#include "core/vocabulary/last_error.h"
#include "search/text_information.h"

#include <QObject>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// The main window's text-information message: WParam and the page (a null
// text with WParam 1).
using TTextinfoNachricht = std::function<void(int WParam, const QString &Seite)>;

class TTextinfoThread : public QThread {
public:
    // Idle, with ATextinfoParameter as its request; Kontext lives on the
    // user-interface thread and carries the synchronised calls.
    TTextinfoThread(const TTextinfoParameter &ATextinfoParameter, TTextinfoWork *ATextinfoWork,
                    const TTextinfoNachricht &Nachricht, QObject *Kontext);
    ~TTextinfoThread() override;

    bool Idle() const { return FIdle; }
    // The worker takes no further request: its routine returns or has
    // returned (asked to end, no handler, an exception).
    bool Beendet() const { return FBeendet; }
    // Hands a request over and wakes the worker; only while it is idle.
    void Uebergeben(const TTextinfoParameter &Parameter);
    // Asks the worker to end; an idle one leaves its loop at once.
    void BeendenAnfordern();
    // The worker's error state (null until its routine has started).
    LastErrorHandle Fehlerzustand();

    TTextinfoParameter TextinfoParameter;
    TTextinfoWork *TextinfoWork;

protected:
    void run() override; // the worker loop

private:
    void HandleTextinfoEventPar();
    void HandleTextinfoEvent();
    // Lets the user-interface thread look at the state again.
    void wecken();

    TTextinfoNachricht FNachricht;
    QObject *FKontext;
    std::mutex FSperre;
    std::condition_variable FWecker;
    bool FHatAuftrag = false;
    bool FEnde = false;
    LastErrorHandle FFehler;
    std::atomic<bool> FIdle{true};
    std::atomic<bool> FBeendet{false};
};

class TTextinfo {
public:
    explicit TTextinfo(TTextinfoNachricht Nachricht);
    ~TTextinfo();
    TTextinfo(const TTextinfo &) = delete;
    TTextinfo &operator=(const TTextinfo &) = delete;

    // Makes Parameter the worker's next request; waits (serving the
    // user-interface thread's events) only while a busy worker is cancelled.
    void DoInfo(const TTextinfoParameter &Parameter);
    // The same for a passage given as text; a text the parser rejects drops
    // the request and leaves its error set.
    void DoInfo(const QString &Stelle, const QString &Wort);
    // Copies entry Index of the current result list into Erg when there is one.
    void HoleErgebnis(int Index, IErgebnis &Erg);
    // Cancels a busy worker and waits until it is idle.
    void Anhalten();
    bool Beschaeftigt() const { return FThread && !FThread->Idle(); }

    TTextinfoKfg ZiKfg;
    std::unique_ptr<TTextinfoWork> TextinfoWork;

private:
    void neuerThread();
    void wartenBis(const std::function<bool()> &Bedingung);
    void threadBeenden();

    TTextinfoNachricht FNachricht;
    std::unique_ptr<QObject> FKontext;
    std::unique_ptr<TTextinfoThread> FThread;
};

// Before the works are freed: every front end's worker is cancelled and waited
// for, and requests are dropped until the works are loaded again.
void TextinfoVorWerkeFreigeben();
void TextinfoNachWerkeGeladen();
