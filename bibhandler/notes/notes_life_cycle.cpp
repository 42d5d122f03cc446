/*
 * Creates, reads, writes and frees the two note stores and the topic list that the program reaches
 * through global pointers. NotizenLaden drops what is loaded, then reads the topic list, the
 * annotations and the current topic's notes in that order, and leaves GlobalNotizen on one of the
 * two stores. NotizenSpeichern writes them back and NotizenFreigeben drops them. Outcomes travel
 * through the program-wide last-error value, so it is cleared before work whose result is tested.
 */
#include "bibhandler/notes/notes_life_cycle.h"

#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/notes/notes_store.h"
#include "bibhandler/notes/topics.h"
#include "core/message_dialogs.h"
#include "core/program_helpers.h"
#include "core/program_state.h"
#include "core/vocabulary/last_error.h"

#include <memory>

TNotizen *GlobalAnmerkungen = nullptr;
TNotizen *GlobalThemenNotizen = nullptr;
TNotizen *GlobalNotizen = nullptr;
TThemenListe *GlobalThemenListe = nullptr;

namespace {

// The owners of what NotizenLaden creates; the program-wide names above are
// the pointers everyone reads, set and cleared together with them.
std::unique_ptr<TNotizen> annotationsOwner;
std::unique_ptr<TNotizen> topicNotesOwner;
std::unique_ptr<TThemenListe> topicListOwner;

constexpr int32_t kTextKeineNotiz = 13000107;
constexpr int32_t kTextVerweisEntfernen = 13000108;
constexpr int32_t kTextNotizLoeschen = 13000109;

const char16_t kTextWerkFehlt[] =
    u"Mindest eine Textausgabe ist nicht verfügbar die zum Einlesen der Notizen nötig ist. "
    u"Sie können fortfahren jedoch keine Notizen bearbeiten.";

void freeStores()
{
    // GlobalNotizen only borrows one of the two stores, so it is cleared before either of them is
    // destroyed.
    GlobalNotizen = nullptr;
    annotationsOwner.reset();
    GlobalAnmerkungen = nullptr;
    topicNotesOwner.reset();
    GlobalThemenNotizen = nullptr;
    topicListOwner.reset();
    GlobalThemenListe = nullptr;
}

} // namespace

QString NotizenVerzeichnis() { return GlobalState.folder(vt5Notizen); }

QString AnmerkungenDatei()
{
    // Without a notes folder there is no file (never one in the root).
    const QString v = NotizenVerzeichnis();
    return v.isEmpty() ? QString() : v + QStringLiteral("/vesk.anm");
}

void NotizenLaden(QObject *Form)
{
    // Callers save and free the notes before the works are reloaded; the
    // records name work slots, so old stores cannot be kept.
    freeStores();
    IWerkMgr *mgr = GlobalBibHandler ? static_cast<IWerkMgr *>(GlobalBibHandler) : nullptr;
    try {
        annotationsOwner = std::make_unique<TNotizen>(mgr);
        GlobalAnmerkungen = annotationsOwner.get();
        topicNotesOwner = std::make_unique<TNotizen>(mgr);
        GlobalThemenNotizen = topicNotesOwner.get();
        topicListOwner = std::make_unique<TThemenListe>();
        GlobalThemenListe = topicListOwner.get();
    } catch (const std::bad_alloc &) {
        // A failed allocation leaves none of the three objects behind, so the later checks for
        // missing pointers see all of them as null.
        freeStores();
        SetzeFehler(feKeinSpeicher);
        return;
    }
    LoescheFehler();
    GlobalThemenListe->Import(NotizenVerzeichnis(), QStringLiteral("vesk"));
    if (HoleFehler() == feDateiFehlt)
        LoescheFehler();
    else if (HoleFehler() != 0)
        ZeigeUndLoescheFehler(Form);

    // Set before reading, so there is a current store even when the import fails or the function
    // returns early.
    GlobalNotizen = GlobalAnmerkungen;
    GlobalAnmerkungen->Import(AnmerkungenDatei());
    // The failed import has marked the annotations invalid, so they refuse changes and export. The
    // topic's notes are not read at all in this case.
    if (HoleFehler() == feKeinWerk) {
        MeldungFehler(QString::fromUtf16(kTextWerkFehlt), GlobalFehlerText.get());
        LoescheFehler();
        return;
    }
    if (HoleFehler() != 0)
        ZeigeUndLoescheFehler(Form);

    if (!GlobalThemenListe->AktThema.isEmpty()) {
        const QString datei = GlobalThemenListe->ThemaPfad(GlobalThemenListe->AktThema);
        if (!datei.isEmpty())
            GlobalThemenNotizen->Import(datei);
        if (HoleFehler() != 0) {
            const int32_t n = HoleFehler();
            // The number was read beforehand because this call replaces the pending error; the
            // original message becomes the text of the new one.
            SetzeFehlerMitText(feNotizenLadefehler,
                               FehlermeldungMitText(n, GlobalFehlerText.get()));
            ZeigeUndLoescheFehler(Form);
        } else {
            GlobalNotizen = GlobalThemenNotizen;
        }
        GlobalThemenListe->SetAnzahlAktuellesThema(GlobalThemenNotizen->Count());
    }
    if (HoleFehler() != 0)
        ZeigeUndLoescheFehler(Form);
}

bool NotizenSpeichern(QObject *Control)
{
    LoescheFehler();
    // The notes live in the notes folder: they are saved whether or not the
    // settings file may be written.
    if (!GlobalBibHandler || !GlobalAnmerkungen || !GlobalThemenNotizen || !GlobalThemenListe)
        return true;
    // An invalid store refuses its export before writing anything, so that error counts as a
    // passed step. Other errors are put to the user.
    auto schritt = [Control]() {
        if (HoleFehler() == feNotizenUngueltig)
            LoescheFehler();
        return FehlerZeigenUndFragen(Control);
    };
    if (!GlobalThemenNotizen->FNotizDateiname.isEmpty())
        GlobalThemenNotizen->Export();
    // Each result gets its own variable instead of one chained condition, so a failed topic export
    // does not keep the list and the annotations from being written.
    const bool a = schritt();
    GlobalThemenListe->Export(NotizenVerzeichnis(), QStringLiteral("vesk"));
    const bool b = schritt();
    GlobalAnmerkungen->Export(AnmerkungenDatei());
    const bool c = schritt();
    return a && b && c;
}

bool NotizenFreigeben(QObject *)
{
    if (!GlobalAnmerkungen || !GlobalThemenNotizen || !GlobalThemenListe)
        return false;
    freeStores();
    return true;
}

bool NotizLoeschenMitRueckfrage(QObject *Control, const TStelle &St)
{
    if (!GlobalNotizen || !GlobalNotizen->EineDa(St)) {
        MeldungInfoNr(Control, kTextKeineNotiz);
        return false;
    }
    TNotiz n;
    GlobalNotizen->NzHoleNotiz(nmGemeinsam, St, n);
    const int32_t frage = n.Typ == kNotizDatei ? kTextVerweisEntfernen : kTextNotizLoeschen;
    if (FrageJaNeinNr(Control, frage) != mrYes)
        return false;
    // This deletes the record under the shared key. Highlights filed under the passage's own key
    // stay, but where the passage is kept separately both sit in one record and go together.
    GlobalNotizen->Loeschen(St);
    if (HoleFehler() != 0) {
        // An invalid store refuses the change: say so.
        ZeigeUndLoescheFehler(Control);
        return false;
    }
    AnzeigenNeuZeichnen();
    return true;
}

void NotizenSpeichernUndFreigeben()
{
    // Saving needs the works to turn keys into passage text, and the stores hold a pointer to the
    // handler. Hence the order: save, free the stores, free the handler.
    NotizenSpeichern(nullptr);
    NotizenFreigeben(nullptr);
    DoneBibHandler();
}
