#pragma once
// The last error: engine routines return normally and leave a number (and
// mostly a file name or the offending text) here; the user interface shows
// and clears it after each request.
//
// The state is held per thread: every engine call sets and clears the state
// of the thread it runs on. The only write into another thread's state is the
// cancel of a running request, through the handle of that thread's state.

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>

enum TFehlerNummer : int32_t {
    feKeinFehler = 0,
    feKonNrUngueltig = 2,
    feBuchNichtImIndex = 3,
    feKapitelZuKlein = 4,
    feKapitelZuGross = 5,
    feVersZuKlein = 6,
    feVersZuGross = 7,
    feIndexNichtGeoeffnet = 8,
    feKeinSpeicher = 9,
    feUngueltigesZeichen = 10,
    feUngueltigeMaske = 11,
    feUngueltigerIndex = 12,
    feKeinWeiteres = 14,
    feKeinWerk = 15,
    feAbgebrochen = 16,
    feDateiDefekt = 17,
    feDateiFehlt = 18,
    feLesefehler = 19,
    feSchreibfehler = 20,
    feNichtDefiniert = 22,
    feAngabeUnbekanntesTeil = 50,
    feAngabeKapitelNichtErlaubt = 51,
    feAngabeUngueltigesZeichen = 52,
    feAngabeBuchUnbekannt = 53,
    feAngabeNurVerse = 59,
    feAngabeVersFehlt = 61,
    feZahlUngueltig = 62,
    feAngabeUnvollstaendig = 63,
};

// One thread's error state. `Nr` may be written by another thread (the
// cancel); `Io` and `Text` belong to the owning thread alone. Nothing else
// is handed over with `Nr`, so its stores need no full fence: the engine
// sets and clears it at nearly every step.
struct LastErrorState {
    std::atomic<int32_t> Nr{0};
    int32_t Io = 0;
    QString Text;
    QString Grund; // the system's reason of a failed file operation
};

// The calling thread's state. A front end keeps the handle of a worker thread
// to cancel it; the handle stays valid after the thread has ended.
using LastErrorHandle = std::shared_ptr<LastErrorState>;
LastErrorHandle currentLastErrorHandle();

// Stores error 16 (cancelled) into another thread's state in one atomic store.
void cancelLastError(const LastErrorHandle &handle);

// The three program-wide values, seen from the calling thread.
struct GlobalFehlerNrAccess {
    operator int32_t() const;
    GlobalFehlerNrAccess &operator=(int32_t nr);
};
struct GlobalFehlerIoAccess {
    operator int32_t() const;
    GlobalFehlerIoAccess &operator=(int32_t io);
};
struct GlobalFehlerTextAccess {
    operator QString() const;
    QString get() const;
    GlobalFehlerTextAccess &operator=(const QString &text);
};
inline GlobalFehlerNrAccess GlobalFehlerNr;
inline GlobalFehlerIoAccess GlobalFehlerIo;
inline GlobalFehlerTextAccess GlobalFehlerText;

void SetzeFehler(int32_t Nr);                             // number only
void SetzeFehlerNeu(int32_t Nr);                          // clear, then number
void SetzeFehlerMitText(int32_t Nr, const QString &Text); // clear, number and text
// A failed file operation: error Nr with the file name as text, the system
// error number as the I/O result and the system's reason, which is logged
// and added to the error's message while the error is pending.
void SetzeDateiFehler(int32_t Nr, const QString &Datei, int SystemFehler);
// The system's reason of the pending error; empty when there is none.
QString FehlerGrund();
// Read after nearly every engine step, so inline: one thread-local load.
namespace lastErrorDetail {
extern constinit thread_local LastErrorState *Zustand; // null until the thread's state is made
LastErrorState &zustandMachen();
} // namespace lastErrorDetail
inline int32_t HoleFehler()
{
    LastErrorState *s = lastErrorDetail::Zustand;
    return (s ? *s : lastErrorDetail::zustandMachen()).Nr.load();
}
void LoescheFehler();       // number, I/O result and text
void FehlerZuruecksetzen(); // LoescheFehler, then SetzeFehler(0)
void FehlerInit();
void FehlerHaltepunkt(); // a place for a breakpoint; does nothing

// Interface text number of the message of error `nr`.
int32_t errorMessageTextNumber(int32_t nr);
// The German message of error `nr` as shipped in the language table ("<nl>"
// and "%s" kept); empty for numbers without a text of the engine.
QString defaultErrorMessage(int32_t nr);
