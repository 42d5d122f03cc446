// The main-window logic's references and results: a reference handed over
// goes to the request it names, a result to the window it is meant for.
#include "shell/ui/main_form_logic.h"

#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/handler/passage_helpers.h"
#include "core/configuration_io.h"
#include "core/program_helpers.h"
#include "core/ui/file_dialog.h"
#include "shell/ui/analysis_hooks.h"
#include "shell/ui/hymnal_hook.h"
#include "shell/ui/main_form_internal.h"
#include "textengine/works/bible_work.h"
#include "textengine/lists/search_result.h"
#include "textengine/lists/word_list.h"
#include "core/message_dialogs.h"
#include "core/step_log.h"
#include "shell/availability.h"
#include "shell/startup.h"
#include "shell/ui/input_line_ui.h"
#include "shell/ui/main_window.h"
#include "shell/ui/text_display_widget.h"
#include "core/vocabulary/last_error.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

// FkParallel sends its prepared references here through GlobalFensterKomm. The field tc selects
// the request. A true result means that the request was taken, not that something was found; only
// the term searches and the side window give an answer of their own, and an unknown tc also gives
// true.
bool TMainForm::FkSendAppInfo(TVerweisInfo &Info)
{
    switch (Info.tc) {
    case azStelle:
        User_StelleDlg(Info);
        return true;
    case azStichwort:
        User_StichwortDlg(Info);
        return true;
    case azBegriff:
        User_BegriffDlg(Info);
        return true;
    case azVerweis:
        if (Info.VTyp == u'D' || Info.VTyp == u'd') {
            DateiVerweisOeffnen(Info);
            return true;
        }
        // The last number is the display type under which PutErgebnis later places the result: 2
        // for 'L' and 'W', 1 for 'Z'.
        if (Info.VTyp == u'L' || Info.VTyp == u'W')
            return BegriffVerweisSuchen(Info, 2, 2);
        if (Info.VTyp == u'Z')
            return BegriffVerweisSuchen(Info, 3, 1);
        User_Par2Anzeige(Info);
        return true;
    case azInfo:
    case azMaushand:
        return VerweisInfoAnzeigen(Info);
    case azHtml:
        FkZeigeHtml(Info.FText, Info.Beschreibung, Info.Zusatz1);
        return true;
    default:
        return true;
    }
}

namespace {

// The file of a document reference as a full path: "D" in the personal
// folder or its work, "d" (beside a passage) in the personal folder. A file that
// is not there is reported, except to the side windows, which show nothing.
bool dokumentFinden(TMainForm &MF, TVerweisInfo &Info)
{
    // For the side window and the mouse pointer a missing file must not bring up a message.
    const bool still = Info.tc == azInfo || Info.tc == azMaushand;
    QString pfad;
    if (Info.VTyp == u'D') {
        // Character 29 is removed before the name is examined, as it would spoil the tests and the
        // file search.
        Info.FText.remove(QChar(29));
        // "Plan.hed" becomes "Plan.doc": the name is cut at its last dot and given the new ending.
        if (Info.FText.toLower().contains(QLatin1String(".hed")))
            Info.FText = Info.FText.left(Info.FText.lastIndexOf(QLatin1Char('.')))
                         + QStringLiteral(".doc");
        // Pictures, pages and maps are fetched from the work by their name
        // by the windows that show them.
        if (Info.FText.contains(QLatin1Char(':'))
            || TVerweisFileInfo::IstFuerGrafikanzeige(Info.FText)
            || TVerweisFileInfo::IstFuerHtmlAnzeige(Info.FText)
            || TVerweisFileInfo::IstFuerKartenAnzeige(Info.FText))
            return true;
        // The personal folder is searched first, so a file there takes precedence over one of the
        // same name in the work.
        pfad = PersoenlicheModulDatei(Info.FText);
        // 0 and 255 stand for no particular work, so no work is fetched for them.
        IWerk *w = GlobalBibHandler && Info.St.U != 0 && Info.St.U != 255
                       ? GlobalBibHandler->Get_Werk(Info.St.U)
                       : nullptr;
        // The work's own file, else its archive member in the temporary folder.
        if (pfad.isEmpty() && w && IstSichererModulDateiname(Info.FText)) {
            pfad = w->Dateisuchen(Info.FText);
            if (pfad.isEmpty())
                pfad = w->HoleTvzDatei(main_form::folder(vt2Temp), Info.FText, false);
            // Errors of the two searches are dropped, because a file still missing is reported
            // below as error 18 or passed over in silence.
            LoescheFehler();
        }
        // The emptied text is the answer here: the reference goes on, and VerweisInfoAnzeigen
        // finds no text and returns false.
        if (pfad.isEmpty() && still) {
            Info.FText.clear();
            return true;
        }
    } else {
        if (GlobalBibHandler) {
            // For 'd' the passage itself is checked first; if that leaves an error, it is shown
            // and the reference ends here.
            GlobalBibHandler->StelleOK(Info.St);
            if (ZeigeUndLoescheFehler(MF.M))
                return false;
        }
        pfad = PersoenlicheModulDatei(Info.FText);
    }
    if (!pfad.isEmpty()) {
        Info.FText = pfad;
        return true;
    }
    // The error is set in both cases, but for the quiet callers it is cleared at once, so it
    // cannot surface in a later check.
    SetzeFehlerMitText(18, Info.FText);
    if (still)
        LoescheFehler();
    else
        ZeigeUndLoescheFehler(MF.M);
    return false;
}

} // namespace

// Info is taken by value, so the passage, text and display type can be rewritten here while the
// caller's reference stays unchanged. The kind decides what is prepared, and the last line sends
// the result on to the request named by tc.
bool TMainForm::FkParallel(TVerweisInfo Info)
{
    if (Info.FText.isEmpty() && Info.tc == azVerweis)
        return false;
    const QChar v = Info.VTyp;
    if (v == u'B') {
        const uint8_t aufU = Info.AufSt.U;
        Info.St = kStelleUndefiniert;
        // A given number fixes the work. If that number is unknown, the work becomes 0, and
        // User_Par2Anzeige later returns without a message.
        if (Info.BibNr != 0) {
            Info.St.U = GlobalBibHandler
                            ? GlobalBibHandler->SucheUebersAnhandBibNrMitAlternative(Info.BibNr)
                            : 0;
        } else {
            Info.St.U = GlobalBibHandler
                            ? GlobalBibHandler->ErsteUebersIstTis(2, tisNVerweisBibel, true)
                            : 0;
            // This also catches a missing handler, which gives 0 above, so the handler can be used
            // below without a test.
            if (Info.St.U == 0) {
                SetzeFehler(84);
                return false;
            }
            // The undefined book stays undefined in the other numbering.
            if (Info.St.B != 255)
                Info.St.B = GlobalBibHandler->BuchnrSpez2Spez(aufU, Info.St.U, Info.St.B);
        }
    } else if (v == u'S') {
        // The work has to be saved before the passage is reset, and is then the only part put
        // back.
        const uint8_t u = Info.AufSt.U;
        Info.St = kStelleUndefiniert;
        Info.St.U = u;
    } else if (v == u'L' || v == u'T' || v == u'W' || v == u'Z') {
        Info.AnzTyp = 1;
    } else if (v == u'D' || v == u'd') {
        // On success FText holds the full path, or the unchanged name for the kinds that the
        // display windows fetch themselves.
        if (!dokumentFinden(*this, Info))
            return false;
    } else if (!Info.FText.isEmpty() && Info.FText.at(0) == QChar(24)) {
        // Character 24 only marks such a text, so it is removed before the letters are converted.
        Info.FText.remove(0, 1);
        // Each code in a range is replaced by one plain letter, so the length stays the same: 131
        // becomes "i", 160 and 145 to 151 lie between the ranges and stay as they are.
        for (qsizetype i = 0; i < Info.FText.size(); ++i) {
            const ushort c = Info.FText.at(i).unicode();
            QChar n = Info.FText.at(i);
            if (c >= 131 && c <= 144)
                n = u'i';
            else if (c >= 152 && c <= 159)
                n = u'e';
            else if (c >= 161 && c <= 182)
                n = u'a';
            else if (c == 183 || c == 184)
                n = u'r';
            else if (c >= 185 && c <= 207)
                n = u'h';
            else if (c >= 208 && c <= 215)
                n = u'o';
            else if (c >= 216 && c <= 229)
                n = u'u';
            else if (c >= 230 && c <= 251)
                n = u'w';
            Info.FText[i] = n;
        }
    }
    return GlobalFensterKomm ? GlobalFensterKomm->FkSendAppInfo(Info) : false;
}

namespace {

// Without loaded settings each switch counts as off.
bool ctrlSetting(TKfgBooleans Key) { return GlobalKfgObjekt && GlobalKfgObjekt->GetBool(Key); }

// The n-th loaded work (from 0) of the reference order whose feature Tis is
// State; 0 when there are fewer. Entries of the order that are not loaded
// are passed over, so they never stand for a work.
uint8_t verweisWerk(int Nr, int Tis, bool State)
{
    TBibHandler *h = GlobalBibHandler;
    const auto &r = GlobalKfgObjekt ? GlobalKfgObjekt->KfgData.Reihenfolgen[2] : nullptr;
    if (!h || !r)
        return 0;
    int gefunden = 0;
    for (int i = 0; i < r->Count(); ++i) {
        const uint8_t u = h->SucheUebersAnhandBibNrMitAlternative(r->GetItems(i));
        // The work has to be loaded before its feature is asked for.
        if (!h->UebersDa(u) || h->IstTis(u, Tis) != State)
            continue;
        // The count is compared before it is raised. With Nr 1 and an order of unloaded, fitting,
        // unfitting, fitting, the first fitting work compares 0 and is passed over, the second
        // compares 1 and is returned.
        if (gefunden++ == Nr)
            return u;
    }
    return 0;
}

void stellenLesen(TVerweisInfo &Info, TStelle Vorgabe, IErgebnis &Erg)
{
    // The parser gets its own copy of the text, so that FText is still whole when another work is
    // tried.
    QString text = Info.FText;
    const int kv = GlobalKfgObjekt ? GlobalKfgObjekt->GetInt(kiKonvention) : 0;
    GlobalBibHandler->StellenAngabe2ErgU(text, Vorgabe, Erg, kv);
}

// A result without a list counts as empty, so callers may ask before they touch the list.
bool leer(const IErgebnis &Erg) { return !Erg.GetListe() || Erg.GetListe()->Count() == 0; }

// Reads the reference in one work after the other of the reference order
// until one gives passages without error.
bool parallelSuchen(TVerweisInfo &Info, IErgebnis &Erg)
{
    // Songs (kind 134) are looked for in works that have tisHatLieder, all other references in
    // works that do not have tisNVerweisBibel.
    const bool lied = Info.VTyp == QChar(134);
    // The loop needs no upper limit: once n passes the last fitting work, verweisWerk gives 0 and
    // ends it.
    for (int n = 0;; ++n) {
        const uint8_t u = verweisWerk(n, lied ? tisHatLieder : tisNVerweisBibel, lied);
        if (u == 0)
            return false;
        // Passages and errors of the previous work must not count for the next one. After a
        // complete failure Erg and the last error therefore belong to the last work tried.
        Erg.Clear();
        LoescheFehler();
        TStelle vorgabe = Info.St;
        // Only the work is exchanged; the rest of the default passage is kept.
        vorgabe.U = u;
        stellenLesen(Info, vorgabe, Erg);
        if (HoleFehler() == 0 && !leer(Erg))
            return true;
    }
}

} // namespace

// Fills Erg from the reference's own work or, failing that, from other works of the reference
// order. The caller must have made sure that GlobalBibHandler exists, as User_Par2Anzeige does. An
// error that remains afterwards means failure and is left for the caller to show.
void TMainForm::VerweisStellenErmitteln(TVerweisInfo &Info, IErgebnis &Erg)
{
    TBibHandler *h = GlobalBibHandler;
    // 255 means that no work was named, so the first suitable one of the order takes its place.
    if (Info.St.U == 255)
        Info.St.U = verweisWerk(0, tisNVerweisBibel, false);
    LoescheFehler();
    // Works with tis2FremdParSt try the other works first, unless the kind is 'T' or 'S' or the
    // reference names its work by number.
    if (h->IstTis(Info.St.U, tis2FremdParSt) && Info.VTyp != u'T' && Info.VTyp != u'S'
        && Info.BibNr == 0)
        parallelSuchen(Info, Erg);
    if (leer(Erg)) {
        LoescheFehler();
        stellenLesen(Info, Info.St, Erg);
        const int32_t f = HoleFehler();
        // Error 63 alone does not discard passages that were found. Passages with any other error,
        // or no passages at all, start the search in the other works.
        if (leer(Erg) || (f != 0 && f != 63)) {
            if (!parallelSuchen(Info, Erg)) {
                // When no work helped, the reference is read once more in its own work, so that
                // the message speaks of that work and not of the last one tried.
                Erg.Clear();
                LoescheFehler();
                stellenLesen(Info, Info.St, Erg);
            }
            // Nothing found without an error becomes error 75, which stays set so that the caller
            // shows it and stops.
            if (HoleFehler() == 0 && leer(Erg))
                SetzeFehlerMitText(75, h->HoleName(Info.St.U));
            else if (HoleFehler() == 63 || !leer(Erg)) {
                // Passages with an error, or error 63, may still be displayed, so the error is
                // dealt with here: dropped for the side window, shown otherwise.
                if (Info.tc == azInfo)
                    LoescheFehler();
                else
                    ZeigeUndLoescheFehler(M);
            }
        }
    }
    // A leftover 63 would make the caller give up although the passages are usable.
    if (HoleFehler() == 63)
        LoescheFehler();
    if (Erg.GetListe())
        BereinigeListeNachEinstellung(*Erg.GetListe(), ctrlSetting(kbSortStLstVerweis));
}

void TMainForm::InfoWortlisteHolen(const TVerweisInfo &Info, IErgebnis &LErg)
{
    // Only references from a title that know their window can bring words along.
    if (!Info.isTitel || !Info.Widget)
        return;
    auto *t = dynamic_cast<IWidgetTextanzeige *>(Info.Widget);
    TWortListe *woerter = t ? t->HoleWoerter() : nullptr;
    // The words are copied into the result, so the display they come from keeps its own list.
    if (woerter && LErg.GetWoerter())
        LErg.GetWoerter()->Copy(*woerter);
}

void TMainForm::LiedVerweisOeffnen(const TVerweisInfo &Info)
{
    if (!GlobalLiedVerweisOeffnen) {
        NochNichtVerfuegbar(QStringLiteral("Die Liedanzeige"), Info.FText);
        return;
    }
    // Cleared first, so that the message at the end can only concern this song.
    LoescheFehler();
    IWidget *w = mdiCreate(wtLied);
    // A song that cannot be opened takes its new window along.
    if (w && !GlobalLiedVerweisOeffnen(*w, Info))
        for (QObject *o = dynamic_cast<QObject *>(w); o; o = o->parent())
            if (auto *kind = qobject_cast<QMdiSubWindow *>(o)) {
                kind->close();
                // The loop ends right after the close, before o would be used again.
                break;
            }
    ZeigeUndLoescheFehler(M);
}

void TMainForm::User_Par2Anzeige(TVerweisInfo &Info)
{
    StartSchritt(QStringLiteral("User_Par2Anzeige: ") + Info.FText);
    // Work 0 means that no work was found for the reference; it is passed over without a message.
    if (Info.St.U == 0)
        return;
    if (Info.VTyp == u'G') {
        // The song number goes to the outside hymnal program.
        if (GlobalSendeLiedAnGesangbuch)
            GlobalSendeLiedAnGesangbuch(Info.FText);
        else
            NochNichtVerfuegbar(QStringLiteral("Die Übergabe an das Gesangbuchprogramm"),
                                Info.FText);
        return;
    }
    // A song opens its own window only when it was followed as a reference. For other requests its
    // text is dropped, and the passage search goes on from St alone.
    if (Info.VTyp == QChar(134)) {
        if (Info.tc == azVerweis) {
            LiedVerweisOeffnen(Info);
            return;
        }
        Info.FText.clear();
    }
    // 255 is let through although no such work is loaded, because VerweisStellenErmitteln replaces
    // it.
    if (!GlobalBibHandler || GlobalBibHandler->AnzBib() == 0
        || (Info.St.U != 255 && !GlobalBibHandler->UebersDa(Info.St.U))) {
        ZeigeFehlerNrMitFehlertext(M, 15);
        return;
    }
    IErgebnisPtr erg = NeuesErgebnisStd();
    VerweisStellenErmitteln(Info, *erg);
    // After an error nothing is displayed and nothing enters the history.
    if (ZeigeUndLoescheFehler(M))
        return;
    const int ziel = ctrlSetting(kbStrgDoppelklick) ? zielNeueAnzeige : zielAktAnzeige;
    // The words have to be in the result before PutErgebnis hands it to a window.
    InfoWortlisteHolen(Info, *erg);
    PutErgebnis(Info.AnzTyp, ziel, false, 0, erg, QString());
    FkAddVerlauf(erg);
}

IErgebnisPtr TMainForm::BegriffErgebnis(const TVerweisInfo &Info)
{
    TBibHandler *h = GlobalBibHandler;
    // Without a number the search gets 255, that is, no particular work.
    const uint8_t u = Info.BibNr != 0 ? h->SucheUebersAnhandBibNrMitAlternative(Info.BibNr) : 255;
    IErgebnisPtr erg = NeuesErgebnisStd();
    LoescheFehler();
    h->BegriffAngabe2ListeU(Info.FText, QString(), 0, indexBit(3), u, true, 0, *erg);
    // A second search with index bit 2 runs only when the one with bit 3 found nothing or ended
    // with error 11.
    if (leer(*erg) || HoleFehler() == 11) {
        LoescheFehler();
        h->BegriffAngabe2ListeU(Info.FText, QString(), 0, indexBit(2), u, true, 0, *erg);
    }
    // The error stays set for the callers: BegriffVerweisSuchen shows it, while
    // VerweisInfoAnzeigen then leaves the side window as it is.
    if (HoleFehler() == 0 && leer(*erg))
        SetzeFehlerMitText(75, h->HoleName(u));
    // The result keeps its passages but goes out without a word list.
    if (erg->GetWoerter())
        erg->GetWoerter()->Clear();
    return erg;
}

bool TMainForm::BegriffVerweisSuchen(TVerweisInfo &Info, int, int Typ)
{
    TBibHandler *h = GlobalBibHandler;
    if (!h) {
        ZeigeFehlerNrMitFehlertext(M, 1);
        return false;
    }
    IErgebnisPtr erg = BegriffErgebnis(Info);
    // With an empty result error 75 is set, so that case ends here with its message and no window
    // is opened.
    if (ZeigeUndLoescheFehler(M))
        return false;
    PutErgebnis(Typ, zielNeueAnzeige, false, 0, erg, QString());
    return !leer(*erg);
}

void TMainForm::PutErgebnis(int typ, int id, bool Quiet, uint8_t AU, IErgebnisPtr &AErg,
                            const QString &SI)
{
    // A missing result or list counts as 0 passages, so the log and the notice work without
    // either.
    const int anzahl = AErg && AErg->GetListe() ? AErg->GetListe()->Count() : 0;
    LogText(QStringLiteral("#PutErgebnis: Ziel %1, %2 Stellen, %3").arg(id).arg(anzahl).arg(SI));
    StartSchritt(QStringLiteral("PutErgebnis: %1 Stellen").arg(anzahl));
    TWidgetFactory::TWidgetClass c;
    // A result is placed only when a text window class is registered; otherwise the user gets the
    // number of hits, unless Quiet is set. The notice is headed by SI or, when that is empty, by
    // the source of the result.
    if (GlobalWidgetFactory && GlobalWidgetFactory->GetWidgetClass(wtTextanz, c) && c) {
        ErgebnisPlatzieren(*this, typ, id, Quiet, AU, AErg, SI);
        return;
    }
    if (!Quiet)
        Hinweis(
            QStringLiteral("%1: %2 Stelle(n) gefunden; die Textfenster zur Anzeige sind in dieser "
                           "Programmversion noch nicht verfügbar.")
                .arg(SI.isEmpty() && AErg ? AErg->GetQuelle() : SI)
                .arg(anzahl));
}

void TMainForm::FkErgebnisAnzeige(IErgebnisPtr &Erg, int Ziel, int typ)
{
    PutErgebnis(typ, Ziel, false, 0, Erg, QString());
    ZeigeUndLoescheFehler(M);
}

void TMainForm::FkBibWinFormCreateErg(const TStil &AStil, IErgebnisPtr &AErg, uint8_t AltU,
                                      QWidget *ATextAnzeige)
{
    if (IWidget *w = mdiCreate(wtTextanz)) {
        // A text display is set up first and then takes the result with style and origin. Any
        // other widget gets only the result, and the style plays no part.
        if (auto *t = dynamic_cast<IWidgetTextanzeige *>(w)) {
            t->CreateMdi();
            t->TakeErg(&AStil, AErg, ATextAnzeige, AltU);
        } else {
            w->WgSetzeErgebnis(AErg.get());
        }
    } else
        Hinweis(
            QStringLiteral("Die Textfenster sind in dieser Programmversion noch nicht verfügbar."));
}

void TMainForm::FkAddVerlauf(const IErgebnisPtr &Erg)
{
    if (MFD->NebenfensterVerlauf && GlobalVerfuegbar[vfgFavVlauf] && Erg) {
        // The history receives a copy, so later changes to the displayed result do not alter the
        // entry.
        auto kopie = NeuesErgebnisStd();
        kopie->Copy(*Erg);
        MFD->NebenfensterVerlauf->WgSetzeErgebnis(kopie.get());
    }
}

void TMainForm::FkVerweisSynopse(QObject *Container, const TStelle &AktSt,
                                 TOperatorenStellenListe *SL1, TOperatorenStellenListe *SL2,
                                 TOperatorenStellenListe *SL3, TOperatorenStellenListe *SL4,
                                 TOperatorenStellenListe *SL5)
{
    (void)Container;
    if (!M->MdiArea)
        return;
    // Remembered now, because the windows created below may take over the activation; it is set
    // again before tiling.
    QMdiSubWindow *aktiv = M->MdiArea->activeSubWindow();
    const QList<QMdiSubWindow *> l = M->MdiArea->subWindowList();
    // All other windows are minimised before the new ones appear.
    for (int i = l.size() - 1; i >= 0; --i)
        if (l.at(i) != aktiv)
            l.at(i)->showMinimized();
    const TStil stil = VorlageFuer(1, 0);
    for (TOperatorenStellenListe *sl : {SL1, SL2, SL3, SL4, SL5}) {
        if (!sl || sl->Count() == 0)
            continue;
        TStelle von, bis;
        sl->GetVonBis(von, bis, 0);
        // Lists whose first entry begins in the book of the current passage get no window.
        if (von.B == AktSt.B)
            continue;
        // The list belongs to the caller, so each window gets a result with a copy of its own.
        IErgebnisPtr erg = NeuesErgebnisStd();
        erg->GetListe()->Copy(*sl);
        FkBibWinFormCreateErg(stil, erg, AktSt.U, nullptr);
    }
    if (aktiv)
        M->MdiArea->setActiveSubWindow(aktiv);
    M->FensterKacheln(true);
}

bool TMainForm::FkTextinfo(TTextinfoParameter &Info)
{
    // Without a matching side window nothing happens, and the answer is true all the same.
    if (auto *t = dynamic_cast<IWidgetTextinfo *>(MFD->AktWidgetTextInfo))
        t->ZeigeAnTextinfoVerzoegert(Info);
    return true;
}

namespace {

// A passage-list file read into a new result, cleaned as the setting for
// lists from files asks; the hourglass shows meanwhile.
IErgebnisPtr stellenlisteAusDatei(const QString &Dateiname)
{
    // Needs a loaded handler, which both callers check. Loading errors stay in the last error, so
    // the callers clear it before the call and read it afterwards.
    IErgebnisPtr erg = NeuesErgebnisStd();
    // Override cursors are stacked in Qt, so this one needs exactly one restore below.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    GlobalBibHandler->StellenlisteLaden(*erg, Dateiname, 0);
    BereinigeListeNachEinstellung(*erg->GetListe(), ctrlSetting(kbSortStLstDatei));
    QGuiApplication::restoreOverrideCursor();
    return erg;
}

uint8_t ersterSlot(IErgebnis &Erg)
{
    // Gives the work of the first entry. The list must not be empty, which the caller checks by
    // its count.
    TStelle von, bis;
    Erg.GetListe()->GetVonBis(von, bis, 0);
    return von.U;
}

IWidgetTextanzeige *aktiveTextanzeige(TVollMainForm *M)
{
    // Null when the main window, its MDI area or an active window is missing, or when that window
    // holds no text display. The two list operations below then do nothing.
    QMdiSubWindow *s = M && M->MdiArea ? M->MdiArea->activeSubWindow() : nullptr;
    return s ? dynamic_cast<IWidgetTextanzeige *>(s->widget()) : nullptr;
}

} // namespace

void TMainForm::FkStellenlisteAnzeige(const QString &Dateiname, int Ziel)
{
    if (!GlobalBibHandler)
        return;
    LoescheFehler();
    IErgebnisPtr erg = stellenlisteAusDatei(Dateiname);
    FkAddVerlauf(erg);
    // Lists from files are placed with display type 5, and only when loading left no error.
    if (HoleFehler() == 0)
        PutErgebnis(5, Ziel, false, 0, erg, QString());
    ZeigeUndLoescheFehler(M);
}

void TMainForm::FkStellenlisteAnzeigeOperationDatei(const QString &Dateiname, int typ, bool gruen)
{
    if (IWidgetTextanzeige *t = aktiveTextanzeige(M))
        t->StellenlisteDateiVerknuepfen(Dateiname, typ, gruen);
}

void TMainForm::FkStellenlisteAnzeigeOperationErg(IErgebnisPtr &AErg, int typ, bool gruen)
{
    if (IWidgetTextanzeige *t = aktiveTextanzeige(M))
        t->StellenlisteErgVerknuepfen(AErg, typ, gruen);
}

void TMainForm::AcTStellenlisteLadenExecute()
{
    QString datei;
    // A cancelled dialog leaves datei empty, and the action ends without a message.
    DateiDialog(11, main_form::folder(vt5Stellenlisten), QString(), datei, nullptr, M);
    if (datei.isEmpty() || !GlobalBibHandler)
        return;
    LoescheFehler();
    IErgebnisPtr erg = stellenlisteAusDatei(datei);
    // A file that loads without error but holds no passages gets error 31, so the user sees a
    // message and not an empty window.
    if (HoleFehler() == 0 && leer(*erg))
        SetzeFehler(31);
    if (HoleFehler() == 0)
        FkBibWinFormCreateErg(VorlageFuer(1, erg->GetListe()->Count() > 0 ? ersterSlot(*erg) : 0),
                              erg, 0, nullptr);
    ZeigeUndLoescheFehler(M);
}
