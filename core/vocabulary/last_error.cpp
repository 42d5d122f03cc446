/*
 * Keeps one error state per thread and gives the setters, the clearing routines and the message
 * texts that work on it. Each thread's state is made on first use, owned by a shared handle and
 * reached through a plain thread-local pointer. Setters that carry a text clear the old state
 * first and then fill in the new details. Only the cancel routine takes a handle, through which it
 * can write into another thread's state.
 */
#include "core/vocabulary/last_error.h"

#include "core/step_log.h"
#include "platform/safe_file.h"

#include <map>

// Constant initialisation makes it start as null in every thread, without an initialisation check
// on each read. It does not own the state.
constinit thread_local LastErrorState *lastErrorDetail::Zustand = nullptr;

namespace {

// Owns the thread's state; the plain pointer beside it is what the readers use.
struct ThreadState {
    // Built before the constructor body runs, so the pointer stored there is valid. Because
    // ownership is shared, a handle kept elsewhere keeps the state alive after the thread has
    // ended.
    LastErrorHandle h = std::make_shared<LastErrorState>();
    ThreadState() { lastErrorDetail::Zustand = h.get(); }
    // The state may be freed together with this handle, so the plain pointer must not keep its
    // address.
    ~ThreadState() { lastErrorDetail::Zustand = nullptr; }
};

// The first call in a thread builds its ThreadState, which also sets the plain pointer; later
// calls return the same handle.
const LastErrorHandle &threadHandle()
{
    thread_local const ThreadState t;
    return t.h;
}

// Null means that this thread has no state yet, and threadHandle then makes it.
LastErrorState &state()
{
    LastErrorState *s = lastErrorDetail::Zustand;
    return s ? *s : *threadHandle();
}

} // namespace

LastErrorState &lastErrorDetail::zustandMachen() { return *threadHandle(); }

// Must be called on the thread that is to be cancelled later, since it returns the state of the
// calling thread.
LastErrorHandle currentLastErrorHandle() { return threadHandle(); }

// Touches the atomic number alone, since writing Io or a text from here would race with the owning
// thread. An empty handle is ignored.
void cancelLastError(const LastErrorHandle &handle)
{
    if (handle)
        handle->Nr.store(feAbgebrochen, std::memory_order_release);
}

GlobalFehlerNrAccess::operator int32_t() const { return state().Nr.load(); }

GlobalFehlerNrAccess &GlobalFehlerNrAccess::operator=(int32_t nr)
{
    state().Nr.store(nr, std::memory_order_release);
    return *this;
}

GlobalFehlerIoAccess::operator int32_t() const { return state().Io; }

GlobalFehlerIoAccess &GlobalFehlerIoAccess::operator=(int32_t io)
{
    state().Io = io;
    return *this;
}

GlobalFehlerTextAccess::operator QString() const { return state().Text; }

QString GlobalFehlerTextAccess::get() const { return state().Text; }

GlobalFehlerTextAccess &GlobalFehlerTextAccess::operator=(const QString &text)
{
    state().Text = text;
    return *this;
}

void FehlerHaltepunkt() {}

// Changes the number only: Io, Text and Grund of an earlier error stay, so SetzeFehler(0) is not a
// full clear.
void SetzeFehler(int32_t Nr)
{
    if (Nr == feUngueltigerIndex)
        FehlerHaltepunkt();
    if (Nr != 0)
        FehlerHaltepunkt();
    state().Nr.store(Nr, std::memory_order_release);
}

void SetzeFehlerNeu(int32_t Nr)
{
    LoescheFehler();
    SetzeFehler(Nr);
}

// Clearing first keeps the I/O result and reason of an earlier error from being shown with this
// one. Text is stored last because the clear would empty it.
void SetzeFehlerMitText(int32_t Nr, const QString &Text)
{
    LoescheFehler();
    SetzeFehler(Nr);
    state().Text = Text;
}

void SetzeDateiFehler(int32_t Nr, const QString &Datei, int SystemFehler)
{
    SetzeFehlerMitText(Nr, Datei);
    LastErrorState &s = state();
    // Io and Grund are filled only now because the clear inside SetzeFehlerMitText resets both.
    s.Io = SystemFehler;
    if (SystemFehler != 0)
        s.Grund = platform::systemErrorText(SystemFehler);
    // Without a system error the line ends with the bare file name: error 18 for a.txt gives
    // "Fehler 18: a.txt".
    LogText(QStringLiteral("Fehler ") + QString::number(Nr) + QStringLiteral(": ")
            + (SystemFehler != 0 ? platform::fileErrorText(Datei, SystemFehler) : Datei));
}

// The number is tested because SetzeFehler(0) leaves an old reason behind.
QString FehlerGrund() { return state().Nr.load() != 0 ? state().Grund : QString(); }

void LoescheFehler()
{
    LastErrorState &s = state();
    s.Nr.store(0, std::memory_order_release);
    s.Io = 0;
    s.Text.clear();
    s.Grund.clear();
}

void FehlerZuruecksetzen()
{
    LoescheFehler();
    SetzeFehler(0);
}

void FehlerInit() { LoescheFehler(); }

// Error texts lie in two number ranges split at 200: 18 gives 2000018, 199 gives 2000199 and 234
// gives 12000234.
int32_t errorMessageTextNumber(int32_t nr) { return nr < 200 ? 2000000 + nr : 12000000 + nr; }

QString defaultErrorMessage(int32_t nr)
{
    // Built once on the first call and only read afterwards, so threads can share it. Numbers in
    // the gaps, such as 54, give a null QString.
    static const std::map<int32_t, const char *> texts = {
        {1, "Keine Textausgabe verfügbar"},
        {2,
         "Die gewählte Textausgabe unterstützt leider keine Begriffsuche.<nl>Sie können die "
         "Begriffsuche in diesem Text allerdings nachträglich ergänzen,<nl>indem Sie ein Produkt "
         "hinzuinstallieren,<nl>das die betreffende Textausgabe mit Begriffsuche enthält."},
        {3, "Fehler in Stellenangabe:<nl>'%s'<nl>Buch in dieser Bibelausgabe nicht verfügbar"},
        {4, "Fehler in Stellenangabe:<nl>'%s'<nl>Kapitelangabe zu niedrig"},
        {5, "Fehler in Stellenangabe:<nl>'%s'<nl>Kapitelangabe zu hoch"},
        {6, "Fehler in Stellenangabe:<nl>'%s'<nl>Versangabe zu niedrig"},
        {7, "Fehler in Stellenangabe:<nl>'%s'<nl>Versangabe zu hoch"},
        {8, "Indexdatei '*.BAX' nicht gefunden"},
        {9, "Zu wenig Speicher für momentane Operation"},
        {10, "Falsche Zeichen in Angabe"},
        {11, "Begriff nicht in Konkordanz"},
        {12, "Interner Fehler"},
        {13, "Interner Fehler: Falscher Index in Stellenliste"},
        {14, "Interner Fehler: Text-Ende erreicht"},
        {15, "Textausgabe nicht verfügbar"},
        {16, "Vorgang wurde abgebrochen"},
        {17, "Fehler mit Datei '%s'"},
        {18, "Kann Datei <nl>'%s'<nl> nicht öffnen"},
        {19, "Fehler beim Lesen der Datei '%s'"},
        {20, "Fehler beim Schreiben der Datei '%s'"},
        {21, "Fehler beim Erzeugen der Datei '%s'"},
        {22, "Fehler in Stellenangabe:<nl>'%s'<nl>Testament für diese Textausgabe nicht verfügbar"},
        {23, "Textausgabe ist keine Bibel"},
        {24, "Datenträger <%s> hat zuwenig Speicher frei"},
        {25, "Bibelausgabe für Index-Erstellung nicht installiert"},
        {50, "Fehler in Stellenangabe:<nl>'%s'<nl>Angabe unvollständig"},
        {51, "Fehler in Stellenangabe:<nl>'%s'<nl>Vollständige Angabe notwendig"},
        {52, "Fehler in Stellenangabe:<nl>'%s'<nl>Falsche(s) Zeichen in Angabe"},
        {53, "Fehler in Stellenangabe:<nl>'%s'<nl>Falsche Buchbezeichnung"},
        {59, "Fehler in Stellenangabe:<nl>'%s'<nl>Kapitelangabe zuviel"},
        {61, "Fehler in Stellenangabe:<nl>'%s'<nl>Versangabe fehlt"},
        {62, "Fehler in Stellenangabe:<nl>'%s'<nl>Stellenangabe falsch"},
        {63, "Falsche Zeichen nach Versangabe<nl>'%s'<nl>werden ignoriert!"},
        {64, "'%s' ist keine gültige Stellenangabe bzw. Stellenangabe in der Ausgabe nicht "
             "gefunden"},
        {234,
         "Beim Laden der Notizen trat ein Fehler auf. Deshalb können sie nicht bearbeitet werden."},
        {236, "Fehlerhafte Zeile in den Notizen:<nl><%s>"},
    };
    auto it = texts.find(nr);
    return it == texts.end() ? QString() : QString::fromUtf8(it->second);
}
