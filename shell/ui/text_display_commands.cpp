// The text display's commands and its context menu.
#include "shell/ui/text_display_widget.h"

#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/notes/notes_life_cycle.h"
#include "bibhandler/notes/notes_store.h"
#include "bibhandler/handler/passage_helpers.h"
#include "bibhandler/display/rtl_wrapping.h"
#include "bibhandler/ui/display_history.h"
#include "bibhandler/ui/note_dialog.h"
#include "bibhandler/ui/template_choice_dialog.h"
#include "bibhandler/ui/text_presentation_dialog.h"
#include "bibhandler/ui/topic_dialogs.h"
#include "bibhandler/export/word_processor_transfer.h"
#include "core/configuration_io.h"
#include "core/language.h"
#include "core/message_dialogs.h"
#include "core/program_helpers.h"
#include "core/program_state.h"
#include "core/ui/file_dialog.h"
#include "shell/availability.h"
#include "shell/startup.h"
#include "shell/text_display_operations.h"
#include "shell/ui/data_module.h"
#include "core/vocabulary/last_error.h"
#include "textengine/lists/verse_list.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

namespace {

// Hourglass while a list operation runs.
struct BusyCursor {
    // Qt keeps override cursors on a stack, so each one set must be restored exactly once. Leaving
    // this to the destructor covers early returns and nested use.
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
};

// A setting changed for the length of one operation.
struct TemporarySetting {
    // The scope of the object is the length of the change: the constructor keeps the old value in
    // Alt and the destructor writes it back, on early returns too.
    TKfgIntegers Key;
    int32_t Alt = 0;
    TemporarySetting(TKfgIntegers K, int32_t Neu) : Key(K)
    {
        if (TKnfData *k = GlobalKfgObjekt.get()) {
            Alt = k->GetInt(Key);
            k->SetInt(Key, Neu);
        }
    }
    ~TemporarySetting()
    {
        if (TKnfData *k = GlobalKfgObjekt.get())
            k->SetInt(Key, Alt);
    }
};

// The commands below share one pending error: SetzeFehler sets it, HoleFehler reads it with 0
// meaning none, and LoescheFehler drops it. A step that may leave a harmless error has to clear it
// before a later check or display picks it up.
void showError(QObject *o) { ZeigeUndLoescheFehler(o); }

QString passageListFolder() { return GlobalState.folder(vt5Stellenlisten); }

// The passage under the caret; the current passage when the caret names none.
TStelle caretPassage(TAnzObj &AO)
{
    TVerweisInfo info;
    AO.HoleVerweisBeiCaret(info);
    // A caret that is not on a reference is a normal case here, so an error left by the lookup is
    // dropped before the caller's showError could report it.
    LoescheFehler();
    // Both 0 and 255 in U count as no passage found, and the current passage is used instead.
    return info.AufSt.U != 0 && info.AufSt.U != 255 ? info.AufSt : AO.goAkt.St;
}

} // namespace

void TWidgetTextanzeige::bewegen(const std::function<void()> &Schritt, bool FehlerZeigen)
{
    if (!TextAnzeige)
        return;
    // The step runs before this method returns, which lets callers pass lambdas that hold
    // references to their own locals. Without FehlerZeigen an error it leaves is neither shown nor
    // cleared here.
    Schritt();
    if (FehlerZeigen)
        showError(this);
}

void TWidgetTextanzeige::befehleVerbinden()
{
    // A name that Befehl does not find is skipped without a message, so a misspelt name shows up
    // only as a command that does nothing.
    auto bind = [this](const QString &name, std::function<void()> f) {
        if (TVeskAction *a = Befehl(name))
            a->OnExecute = [this, f = std::move(f)](TVeskAction *) {
                // Tested when the command runs, not when it is bound, so the display may come
                // later. The bound functions, and private methods such as kopieren and
                // verweiseSynopse, use TextAnzeige without a test of their own and rely on this
                // one.
                if (TextAnzeige)
                    f();
            };
    };
    // Wraps a plain move of the display into a bound command. The last argument decides whether an
    // error left by the move is shown, and it is off unless given.
    auto bewegung = [this, &bind](const char *name, std::function<void(TMoveTextAnzeige &)> f,
                                  bool fehler = false) {
        bind(QString::fromLatin1(name), [this, f = std::move(f), fehler] {
            bewegen([this, &f] { f(*TextAnzeige); }, fehler);
        });
    };
    bewegung("AcWNaechsteZeile", [](TMoveTextAnzeige &t) { t.GoNZeile(); });
    bewegung("AcWVorigeZeile", [](TMoveTextAnzeige &t) { t.GoVZeile(); });
    bewegung("AcWNaechsteSeite", [](TMoveTextAnzeige &t) { t.GoNSeite(); });
    bewegung("AcWVorigeSeite", [](TMoveTextAnzeige &t) { t.GoVSeite(); });
    bewegung("AcWN1", [](TMoveTextAnzeige &t) { t.GoNVers(); });
    bewegung("AcWV1", [](TMoveTextAnzeige &t) { t.GoVVers(); });
    bewegung("AcWN2", [](TMoveTextAnzeige &t) { t.GoNKapitel(); });
    bewegung("AcWV2", [](TMoveTextAnzeige &t) { t.GoVKapitel(); });
    bewegung("AcWN3", [](TMoveTextAnzeige &t) { t.GoNBuch(); });
    bewegung("AcWV3", [](TMoveTextAnzeige &t) { t.GoVBuch(); });
    bewegung("AcWNL", [](TMoveTextAnzeige &t) { t.GoNList(); });
    bewegung("AcWVL", [](TMoveTextAnzeige &t) { t.GoVList(); });
    bewegung("AcWAL", [](TMoveTextAnzeige &t) { t.GoAList(); });
    // This move and the next two pass true, so the user is told when they fail; the moves above
    // stay silent, for instance at the end of the text.
    bewegung(
        "AcWNT", [](TMoveTextAnzeige &t) { t.GoNAusg(); }, true);
    bewegung(
        "AcWVT", [](TMoveTextAnzeige &t) { t.GoVAusg(); }, true);
    bewegung(
        "AcWAT", [](TMoveTextAnzeige &t) { t.GoDAusg(); }, true);
    bind(QStringLiteral("AcWZurueck"), [this] {
        TextAnzeige->ZVZurueck();
        nachHistorie();
    });
    bind(QStringLiteral("AcWVor"), [this] {
        TextAnzeige->ZVVor();
        nachHistorie();
    });
    // Fetches the entry at the current history position again, through the same call that the
    // history submenu makes with the index of a clicked entry.
    bind(QStringLiteral("AcWZurueckVorEintrag"), [this] { ZVHolen(HoleZVPosition()); });

    // The number is padded to two digits, so i = 1 binds AcAVorlage01 and i = 18 binds
    // AcAVorlage18. The action names must follow this pattern to be found.
    for (int i = 1; i <= 18; ++i)
        bind(QStringLiteral("AcAVorlage%1").arg(i, 2, 10, QLatin1Char('0')),
             [this, i] { SetzeVorlage(i); });
    bind(QStringLiteral("AcAVorlage"), [this] { vorlageAuswaehlen(); });
    bind(QStringLiteral("AcATextdarstellung"), [this] { textdarstellung(); });
    bind(QStringLiteral("AcEDarstellung"), [] {
        if (GlobalFensterKomm)
            GlobalFensterKomm->FkDarstellungsdialog();
    });
    bind(QStringLiteral("AcNhHervorhebung"), [this] {
        if (GlobalFensterKomm)
            GlobalFensterKomm->FkKonfigurationsDialog(kdtHervor);
        // Runs after the settings dialog has returned, so that the display is drawn again with
        // whatever was changed there.
        Invalidate();
    });
    for (int i = 1; i <= 5; ++i) {
        bind(QStringLiteral("AcNHAnlegen%1").arg(i, 2, 10, QLatin1Char('0')),
             [this, i] { TextAnzeige->HervorhebungAnlegen(i); });
        bind(QStringLiteral("AcNHLoeschen%1").arg(i, 2, 10, QLatin1Char('0')),
             [this, i] { TextAnzeige->HervorhebungLoeschen(i); });
    }
    // Zero lies outside the 1 to 5 of the numbered commands and asks for all highlights at once.
    bind(QStringLiteral("AcNHAlleLoeschen"), [this] { TextAnzeige->HervorhebungLoeschen(0); });

    bind(QStringLiteral("AcNBearbeiten"), [this] { notizBearbeiten(); });
    bind(QStringLiteral("AcNLoeschen"), [this] {
        // A reference under the caret takes precedence over the current passage, so the note
        // concerned may belong to a passage other than the one being read.
        NotizLoeschenMitRueckfrage(this, caretPassage(*TextAnzeige->AO));
        showError(this);
    });
    bind(QStringLiteral("AcNThemen"), [this] {
        if (!GlobalBibHandler || GlobalBibHandler->AnzBibeln <= 0) {
            SetzeFehler(1);
            showError(this);
            return;
        }
        ThemenDlgZeigen(this);
    });
    bind(QStringLiteral("AcNSpeichern"), [this] {
        NotizenSpeichern(this);
        showError(this);
    });
    bind(QStringLiteral("AcTNotizAuswerten"), [] {
        // The main window's command of the same parent does the work.
        TVeskAction *p = DM ? DM->Action(QStringLiteral("AcTNotizAuswerten")) : nullptr;
        // Each link of the chain may be missing, in which case the command does nothing. The main
        // window's action is passed to its own handler as the sender.
        if (p && p->XMainFmAction() && p->XMainFmAction()->OnExecute)
            p->XMainFmAction()->OnExecute(p->XMainFmAction());
    });

    bind(QStringLiteral("AcBKopieren"), [this] { kopieren(); });
    bind(QStringLiteral("AcBZurInternenTextv"), [this] { TextAnzeige->PutStellenListe(false); });
    bind(QStringLiteral("AcBZurExternenTextv"), [this] { TextAnzeige->PutStellenListe(true); });
    bind(QStringLiteral("AcBKopieInNeuesFenster"), [this] {
        // The new window receives its own result object filled by Copy, not the pointer held here.
        // Without a list in this display it gets the result as freshly created.
        IErgebnisPtr e = NeuesErgebnisStd();
        if (ergebnis())
            e->Copy(*ergebnis());
        if (GlobalFensterKomm)
            GlobalFensterKomm->FkBibWinFormCreateErg(TextAnzeige->AO->Stil(), e,
                                                     TextAnzeige->AO->goAkt.St.U, this);
    });
    bind(QStringLiteral("AcBParallelanzeige"), [this] { parallelanzeige(); });
    bind(QStringLiteral("AcBaSynchronisierung"), [this] {
        // Works with this flag are refused before the switch is touched, so the setting stays as
        // it was. The diagram and parallel display commands make the same test with the same
        // error.
        if (GlobalBibHandler
            && GlobalBibHandler->IstTis(TextAnzeige->AO->goAkt.St.U, tis2NSynchronize)) {
            SetzeFehler(230);
            showError(this);
            return;
        }
        TextAnzeige->Syncronize = !TextAnzeige->Syncronize;
        TextAnzeige->AO->ToIndica = true;
        TextAnzeige->UpdateAll();
        TextAnzeige->update();
    });
    bind(QStringLiteral("AcBaDiagramm"), [this] {
        if (GlobalBibHandler
            && GlobalBibHandler->IstTis(TextAnzeige->AO->goAkt.St.U, tis2NSynchronize)) {
            SetzeFehler(230);
            showError(this);
            return;
        }
        IErgebnisPtr e = ergebnis();
        if (e)
            SendeAnHauptfenster(WM_USER + 6, 0, reinterpret_cast<intptr_t>(&e));
    });
    bind(QStringLiteral("AcBaTextinfo"), [this] { TextAnzeige->AufrufenTextinfo(); });
    bind(QStringLiteral("AcBaOnlineTSK"), [this] {
        TBibHandler *h = GlobalBibHandler;
        if (!h)
            return;
        TStelle p = caretPassage(*TextAnzeige->AO);
        // The checks run before uTSKPar is written, so a refused command leaves the handler
        // unchanged.
        if (h->IstTis(p.U, tis2EigNotizen)) {
            SetzeFehler(71);
            showError(this);
            return;
        }
        if (!h->UebersDa(h->uTSK)) {
            SetzeFehler(223);
            showError(this);
            return;
        }
        // The cross-reference work reads its references in the work shown here.
        h->uTSKPar = p.U;
        // Switches p itself, which is why uTSKPar had to take its value from p beforehand.
        StelleAufWerkUmstellen(p, h->uTSK);
        IErgebnisPtr e = NeuesErgebnisStd();
        e->GetListe()->StelleDazu(p);
        SendeAnHauptfenster(WM_USER + 1, 0, reinterpret_cast<intptr_t>(&e));
        showError(this);
    });

    bind(QStringLiteral("AcTStellenangabe"), [this] { AcTStellenangabeExecute(this); });
    bind(QStringLiteral("AcTStichwort"), [this] { AcTStichwortExecute(this); });
    bind(QStringLiteral("AcTBegriff"), [this] { AcTBegriffExecute(this); });
    bind(QStringLiteral("AcBVerweiseAuswerten"), [this] {
        // When nothing was found and no error explains why, error 81 supplies a message. A more
        // specific error that is already pending is kept.
        if (!TextAnzeige->Parallel(this, azVerweis) && HoleFehler() == 0)
            SetzeFehler(81);
        showError(this);
    });
    bind(QStringLiteral("AcBaMarkierteVerweiseAuswerten"), [this] {
        TextAnzeige->AlleVerweisstellenParallel();
        showError(this);
    });
    bind(QStringLiteral("AcBaVerweiseSynopse"), [this] { verweiseSynopse(); });

    bind(QStringLiteral("AcSUrsprungslisteSpeichern"), [this] { listeSpeichern(false); });
    bind(QStringLiteral("AcSMStellenlisteSpeichern"), [this] { listeSpeichern(true); });
    bind(QStringLiteral("AcSUrsprungslisteLaden"), [this] { listeLaden(false); });
    bind(QStringLiteral("AcSMStellenlisteLaden"), [this] { listeLaden(true); });
    // The lv value has two uses: it picks the kind of file dialog and later the way the two lists
    // are combined. The last argument chooses the target, false for the display's own list and
    // true for the marking.
    bind(QStringLiteral("AcSUrsprungslisteOder"),
         [this] { listeVerknuepfenMitDatei(lvOder, false); });
    bind(QStringLiteral("AcSUrsprungslisteUnd"),
         [this] { listeVerknuepfenMitDatei(lvUnd, false); });
    bind(QStringLiteral("AcSUrsprungslisteUndNicht"),
         [this] { listeVerknuepfenMitDatei(lvUndNicht, false); });
    bind(QStringLiteral("AcSMStellenlisteVereinigungsmengeOder"),
         [this] { listeVerknuepfenMitDatei(lvOder, true); });
    bind(QStringLiteral("AcSMStellenlisteSchnittmengeUnd"),
         [this] { listeVerknuepfenMitDatei(lvUnd, true); });
    bind(QStringLiteral("AcSMStellenlisteKomplementaermengeUndNicht"),
         [this] { listeVerknuepfenMitDatei(lvUndNicht, true); });
    bind(QStringLiteral("AcSUrsprungslisteSortieren"), [this] {
        IErgebnisPtr e = ergebnis();
        if (!e || !e->GetListe())
            return;
        e->GetListe()->SetSLSorted(true);
        // After sorting, the old index would name a different passage, so the position goes back
        // to the start before the display moves there.
        TextAnzeige->AO->goAkt.SLNr = 0;
        TextAnzeige->GoAList();
        TextAnzeige->update();
    });
    bind(QStringLiteral("AcSMMarkierungAufheben"), [this] {
        TextAnzeige->AO->MarkClear();
        TextAnzeige->SetAllTo();
        TextAnzeige->UpdateAll();
    });
    bind(QStringLiteral("AcSMAlleMarkieren"), [this] {
        TAnzObj &ao = *TextAnzeige->AO;
        // The old marking goes first, so without a list in the display the command ends with
        // nothing marked.
        ao.MarkClear();
        if (ao.ErgSL) {
            if (!ao.Mark.Erg)
                ao.Mark.Erg = NeuesErgebnisStd();
            ao.Mark.Erg->Copy(*ao.ErgSL);
            // The asterisk tells the marking apart from the list it was copied from: a source text
            // "abc" becomes "abc*".
            ao.Mark.Erg->SetQuelle(ao.Mark.Erg->GetQuelle() + QLatin1Char('*'));
            ao.Mark.IstMarkiert = true;
        }
        TextAnzeige->SetAllTo();
        TextAnzeige->UpdateAll();
    });
    // Test-only commands without function.
    bind(QStringLiteral("AcBaInternInhaltsverzeichnisErzeugen"), [] {});
    bind(QStringLiteral("AcBaInternVerweiseTesten"), [] {});
}

// --- references and input ---------------------------------------------------------------

void TWidgetTextanzeige::AcTStellenangabeExecute(QObject *)
{
    // This method and the next two can also be called directly, without going through bind, so
    // they test TextAnzeige themselves. The sender is ignored, and only the kind passed to
    // Parallel differs.
    if (TextAnzeige)
        TextAnzeige->Parallel(nullptr, azStelle);
}

void TWidgetTextanzeige::AcTStichwortExecute(QObject *)
{
    if (TextAnzeige)
        TextAnzeige->Parallel(nullptr, azStichwort);
}

void TWidgetTextanzeige::AcTBegriffExecute(QObject *)
{
    if (TextAnzeige)
        TextAnzeige->Parallel(nullptr, azBegriff);
}

void TWidgetTextanzeige::verweiseSynopse()
{
    TBibHandler *h = GlobalBibHandler;
    if (!h)
        return;
    TVerweisInfo info;
    // Cleared first, then given the kind of evaluation and the widget, and only then completed by
    // the caret lookup, which supplies the reference text and the target passage.
    ClearVerweisInfo(info);
    info.Widget = this;
    info.tc = azVerweis;
    info.AnzTyp = 5;
    TextAnzeige->AO->HoleVerweisBeiCaret(info);
    TStelle vorgabe = info.AufSt;
    // A work with this flag does not serve as the default for reading the reference, so another
    // one is put in its place. vorgabe is a copy, and info.AufSt still names the original target
    // when the synopsis opens.
    if (h->IstTis(vorgabe.U, tisNVerweisBibel))
        vorgabe.U = h->ErsteUebersIstTis(2, tisNVerweisBibel, false);
    TOperatorenStellenListe l;
    // Drops what the caret lookup may have left, so that the check below judges only the reading
    // of the reference text.
    LoescheFehler();
    h->StellenAngabe2ListeU(info.FText, vorgabe, l, 0);
    if (HoleFehler() != 0) {
        showError(this);
        return;
    }
    if (l.Count() == 0) {
        // A text that was read without error but names no passage gets its own message instead of
        // an empty synopsis.
        SetzeFehler(79);
        showError(this);
        return;
    }
    TOperatorenStellenListe mt, mk, lk, joh, rest;
    for (int i = 0; i < l.Count(); ++i) {
        const TStellenBereich sb = l.GetAlsBereich(i);
        // Only the start of a range decides, and it is taken from StelleStandard's result so that
        // works with different numbering sort alike. A range starting in 52 goes to lk, one
        // starting in 40 to rest, and one from 50 into 51 goes to mt as a whole.
        const uint8_t b = h->StelleStandard(sb.Von).B;
        TOperatorenStellenListe &ziel = b == 50   ? mt
                                        : b == 51 ? mk
                                        : b == 52 ? lk
                                        : b == 53 ? joh
                                                  : rest;
        ziel.StelleBereichDazu(sb);
    }
    // The five lists are locals passed by address, so the receiver has to copy what it wants to
    // keep beyond this call.
    if (GlobalFensterKomm)
        GlobalFensterKomm->FkVerweisSynopse(this, info.AufSt, &mt, &mk, &lk, &joh, &rest);
}

void TWidgetTextanzeige::parallelanzeige()
{
    TBibHandler *h = GlobalBibHandler;
    TAnzObj &ao = *TextAnzeige->AO;
    if (h && h->IstTis(ao.goAkt.St.U, tis2NSynchronize)) {
        SetzeFehler(230);
        showError(this);
        return;
    }
    TOperatorenStellenListe l;
    // Marked passages take precedence, but only if there is at least one. Otherwise the display's
    // list is used, and with neither the choice starts with an empty list.
    if (ao.Mark.IstMarkiert && ao.Mark.Erg && ao.Mark.Erg->GetListe()
        && ao.Mark.Erg->GetListe()->Count() > 0)
        l.Copy(*ao.Mark.Erg->GetListe());
    else if (ao.ErgSL && ao.ErgSL->GetListe())
        l.Copy(*ao.ErgSL->GetListe());
    if (!GlobalFensterKomm)
        return;
    const std::vector<uint8_t> werke = GlobalFensterKomm->FkParallelanzeige(l);
    // An empty choice ends the command before Syncronize is touched, so cancelling changes
    // nothing.
    if (werke.empty())
        return;
    TextAnzeige->Syncronize = GlobalVerfuegbar[vfgSyncPar2];
    for (uint8_t s : werke) {
        // Works with this flag are opened through FkParallel for the current passage alone; the
        // others get a window of their own with a copy of the display's list and an entry in the
        // history.
        if (h && h->IstTis(s, tisUebersetzungsDlg)) {
            TVerweisInfo info;
            ClearVerweisInfo(info);
            info.tc = azVerweis;
            info.AnzTyp = 1;
            info.VTyp = QLatin1Char('S');
            // Only U is exchanged for the chosen work, while the text of the reference below is
            // still formed from the passage as it stands in this display.
            TStelle st = ao.goAkt.St;
            st.U = s;
            info.AufSt = st;
            info.St = st;
            info.SetzeFText(h->HoleStelleBezeichnung(ao.goAkt.St));
            info.BibNr = h->BibNrAnhandUebers(s);
            GlobalFensterKomm->FkParallel(info);
        } else {
            IErgebnisPtr e = NeuesErgebnisStd();
            if (ao.ErgSL)
                e->Copy(*ao.ErgSL);
            GlobalFensterKomm->FkBibWinFormCreateErg(ao.Stil(), e, s, this);
            GlobalFensterKomm->FkAddVerlauf(e);
        }
    }
    // Needed even though the windows opened are separate ones, because the synchronising switch of
    // this display may have changed above.
    ao.ToIndica = true;
    TextAnzeige->UpdateAll();
    TextAnzeige->update();
}

// --- copy -----------------------------------------------------------------------------

QString TWidgetTextanzeige::MarkierterKlartext()
{
    if (!TextAnzeige || !GlobalBibHandler)
        return QString();
    TAnzObj &ao = *TextAnzeige->AO;
    // Working on a copy keeps both ends of the marking fixed while t walks from one passage to the
    // next.
    const TMark m = ao.Mark;
    QString text;
    TStNr t;
    t.St = m.Von.Stelle;
    t.SLNr = m.Von.Nr;
    // The loop takes an error as the end of the walk, so one left over from earlier would cut the
    // text short after the first passage.
    LoescheFehler();
    // Every passage from the marking's start to its end, at most a whole list.
    for (int schritt = 0; schritt < 100000; ++schritt) {
        TTextUni roh, daten;
        // The passage is built up in steps: raw text, then word markings, then highlights. The
        // offsets of the marking are applied to this prepared text afterwards, so the steps must
        // stay in front of the cut.
        ao.HoleGanzeStelle(roh, ao.Konvertiert(t.St), 0);
        ao.WortmarkierungenEinfuegenU(ao.Konvertiert(t.St), roh, daten);
        ao.HervorhebungEinfuegen(ao.Konvertiert(t.St), daten, daten);
        if (m.R2L)
            TextUmkehrenOhneSteuerzeichen(daten);
        // Only the first and last passages are cut. With a start offset of 12 and an end offset of
        // 30 over three passages, the pieces run from 12 to the end, in full, and from 0 to 30. A
        // marking within one passage is both first and last and is cut at both ends.
        const bool erste = t.St == m.Von.Stelle;
        const bool letzte = t.St == m.Bis.Stelle;
        QString stueck = AnzeigetextAlsKlartext(daten.Text(), erste ? m.Von.Pos.InTextOM : 0,
                                                letzte ? m.Bis.Pos.InTextOM : -1, ao.Stil().Arten);
        KlartextAbschliessen(stueck);
        text += stueck;
        // Leaving before MyNextVers avoids a needless step past the marking, which could raise an
        // error at the end of the text.
        if (letzte)
            break;
        ao.MyNextVers(t);
        if (HoleFehler() != 0)
            break;
    }
    // Error 14 is treated as a normal end of the walk and the text gathered so far counts. Other
    // errors stay pending, and kopieren then leaves the clipboard alone.
    if (HoleFehler() == 14)
        LoescheFehler();
    return text;
}

void TWidgetTextanzeige::kopieren()
{
    TAnzObj &ao = *TextAnzeige->AO;
    // A marking inside the text is copied as plain text here. Whole passages, marked or not, take
    // the way through the transfer below.
    if (ao.Mark.IstMarkiert && ao.Mark.SubTextMode) {
        const QString text = MarkierterKlartext();
        if (HoleFehler() != 0) {
            showError(this);
            return;
        }
        QGuiApplication::clipboard()->setText(text);
        return;
    }
    // Without the transfer feature the handler's style is replaced by that of this display and
    // then adjusted, so the copy follows what is on screen.
    if (!GlobalVerfuegbar[vfgTransfer] && GlobalTransferHandler) {
        GlobalTransferHandler->Stil = ao.Stil();
        GlobalTransferHandler->KorrigiereStil();
    }
    // The passages go to the clipboard the way they go to a word processor.
    TemporarySetting art(kiTransferArt, 1);
    TextAnzeige->PutStellenListe(true);
}

// --- passage lists ----------------------------------------------------------------------

void TWidgetTextanzeige::listeSpeichern(bool Markierung)
{
    TAnzObj &ao = *TextAnzeige->AO;
    // Either pointer may be null, for instance before anything was marked, and then no file dialog
    // opens.
    IErgebnisPtr e = Markierung ? ao.Mark.Erg : ao.ErgSL;
    if (!e || !GlobalBibHandler)
        return;
    const QString vorschlag = StellenlistenDateiname(Markierung ? e->GetQuelle() + QLatin1Char('*')
                                                                : e->GetQuelle());
    QString datei;
    DateiDialog(10, passageListFolder(), vorschlag, datei, nullptr, this);
    // An empty name means that the dialog was cancelled.
    if (datei.isEmpty())
        return;
    GlobalBibHandler->StellenlisteSpeichern(*e, datei);
    showError(this);
}

void TWidgetTextanzeige::listeLaden(bool Markierung)
{
    QString datei;
    DateiDialog(11, passageListFolder(), QString(), datei, nullptr, this);
    if (datei.isEmpty() || !GlobalBibHandler)
        return;
    TAnzObj &ao = *TextAnzeige->AO;
    // The file is read into a fresh result, so a failed load leaves the present list and marking
    // as they were.
    IErgebnisPtr e = NeuesErgebnisStd();
    {
        // The inner block ends the hourglass before showError, so a message appears with the
        // normal cursor.
        BusyCursor s;
        GlobalBibHandler->StellenlisteLaden(*e, datei, ao.goAkt.St.U);
        // Runs before the error check, so an error from either loading or tidying keeps the list
        // from being taken over. Whether it is sorted depends on the setting, and without settings
        // it is not.
        BereinigeListeNachEinstellung(*e->GetListe(),
                                      GlobalKfgObjekt.get()
                                          && GlobalKfgObjekt.get()->GetBool(kbSortStLstDatei));
        if (HoleFehler() == 0) {
            if (Markierung) {
                // The old marking is cleared before the new one is set; the other way round, the
                // loaded passages would be lost again.
                ao.MarkClear();
                ao.Mark.Erg = NeuesErgebnisStd();
                ao.Mark.Erg->Copy(*e);
                ao.Mark.IstMarkiert = true;
                ao.ToIndica = true;
                TextAnzeige->SetAllTo();
                TextAnzeige->UpdateAll();
            } else {
                TakeList(e, nullptr);
            }
        }
        // Also reached after a failed load; the displays are then drawn with their old content.
        AnzeigenNeuZeichnen();
    }
    showError(this);
}

void TWidgetTextanzeige::listeVerknuepfenMitDatei(int Typ, bool Gruen)
{
    QString datei;
    // Typ serves as the dialog kind here and as the operation in the next call, so the lv values
    // have to suit both.
    DateiDialog(Typ, passageListFolder(), QString(), datei, nullptr, this);
    if (datei.isEmpty())
        return;
    // Does not report a failed load itself but leaves the error pending for the line below.
    StellenlisteDateiVerknuepfen(datei, Typ, Gruen);
    showError(this);
}

void TWidgetTextanzeige::StellenlisteDateiVerknuepfen(const QString &Dateiname, int Typ, bool Gruen)
{
    if (!TextAnzeige || !GlobalBibHandler)
        return;
    IErgebnisPtr b = NeuesErgebnisStd();
    {
        BusyCursor s;
        GlobalBibHandler->StellenlisteLaden(*b, Dateiname, TextAnzeige->AO->goAkt.St.U);
        BereinigeListeNachEinstellung(*b->GetListe(),
                                      GlobalKfgObjekt.get()
                                          && GlobalKfgObjekt.get()->GetBool(kbSortStLstDatei));
    }
    // The hourglass has already ended here. Returning before the combination keeps the display's
    // list and marking unchanged.
    if (HoleFehler() != 0)
        return;
    StellenlisteErgVerknuepfen(b, Typ, Gruen);
}

void TWidgetTextanzeige::StellenlisteErgVerknuepfen(IErgebnisPtr &Erg, int Typ, bool Gruen)
{
    if (!TextAnzeige || !Erg)
        return;
    TAnzObj &ao = *TextAnzeige->AO;
    // The operation works on a copy of the first operand, so the list or marking on display stays
    // intact until the result is accepted. If there is none, the copy stays as created and the
    // file's list is combined with that.
    IErgebnisPtr a = NeuesErgebnisStd();
    IErgebnisPtr quelle = Gruen ? ao.Mark.Erg : ao.ErgSL;
    if (quelle)
        a->Copy(*quelle);
    QString komponente;
    if (Erg->GetListe() && Erg->GetListe()->Count() > 0 && GlobalBibHandler) {
        TStelle von, bis;
        Erg->GetListe()->GetVonBis(von, bis, 0);
        komponente = GlobalBibHandler->HoleKompname(von.U);
        // The name is only an extra for the combination, so a failed lookup must not count as an
        // error of the combination below.
        LoescheFehler();
    }
    BusyCursor s;
    if (!StellenlistenVerknuepfen(*a, *Erg, Typ, komponente)) {
        showError(this);
        return;
    }
    if (HoleFehler() == 0) {
        if (!Gruen) {
            // An empty result is refused for the display's list, which would have nothing left to
            // show, and the old list stays. For the marking an empty result is accepted.
            if (a->GetListe()->Count() == 0) {
                SetzeFehler(79);
                showError(this);
                return;
            }
            TakeList(a, nullptr);
        } else {
            ao.MarkClear();
            ao.Mark.Erg = NeuesErgebnisStd();
            ao.Mark.Erg->Copy(*a);
            ao.Mark.IstMarkiert = true;
        }
        // The combined result goes into the history in both cases, list or marking.
        if (GlobalFensterKomm)
            GlobalFensterKomm->FkAddVerlauf(a);
    }
    ao.ToIndica = true;
    TextAnzeige->SetAllTo();
    TextAnzeige->UpdateAll();
    AnzeigenNeuZeichnen();
}

// --- notes and templates ------------------------------------------------------------------

void TWidgetTextanzeige::notizBearbeiten()
{
    // Without a usable notes store the dialog is not opened at all, because it is handed the store
    // directly.
    if (!GlobalAnmerkungen || GlobalAnmerkungen->Ungueltig) {
        SetzeFehler(234);
        showError(this);
        return;
    }
    TNotizDlg dlg(this, caretPassage(*TextAnzeige->AO), GlobalAnmerkungen);
    const int r = dlg.exec();
    if (r == QDialog::Accepted)
        AnzeigenNeuZeichnen();
    // Result 4 differs from Qt's Accepted and Rejected, which are 1 and 0, and means the user
    // wants to follow a file reference. The name is a local passed by address, so the main window
    // must be finished with it when the call returns.
    if (r == 4) {
        const QString datei = dlg.VerweisDateiname();
        SendeAnHauptfenster(WM_USER + 7, 0, reinterpret_cast<intptr_t>(&datei));
    }
    // Done whatever the result, since the display may need new symbols or line breaks even if the
    // dialog was not closed with OK.
    TextAnzeige->SetAllTo();
    TextAnzeige->UpdateAll();
    // Exactly one note may mean that the first has just been created, so symbols that depend on
    // there being notes are refreshed.
    if (GlobalAnmerkungen && GlobalAnmerkungen->Count() == 1 && GlobalFensterKomm)
        GlobalFensterKomm->FkUnbedingtUpdateSymbole(false);
    showError(this);
}

void TWidgetTextanzeige::vorlageAuswaehlen()
{
    // The dialog works on a copy of the style, and only SetzeStil brings it into the display. The
    // result of the choice is not tested, so after a cancel the copy is applied as the dialog left
    // it.
    TStil kopie = TextAnzeige->AO->Stil();
    VorlageAuswaehlen(this, &kopie, nullptr, 13000071);
    SetzeStil(&kopie);
}

void TWidgetTextanzeige::textdarstellung()
{
    TStil kopie = TextAnzeige->AO->Stil();
    // The copy gets a general name instead of that of its template, cut to the longest name a
    // template may have.
    kopie.Bez = TLang::HoleStringW(13000035).left(kVorlagenBezMax);
    TextdarstellungAendern(kopie, false, TextAnzeige, false, this);
    SetzeStil(&kopie);
}

// --- context menu -------------------------------------------------------------------------

void TWidgetTextanzeige::kontextmenueAufbauen()
{
    // The menu is built once. The pointer also serves as the mark that this has been done and is
    // set only at the end, when the menu is complete.
    if (dxBarPopupMenuWgTextanzeige)
        return;
    auto *m = new QMenu(this);
    m->setObjectName(QStringLiteral("dxBarPopupMenuWgTextanzeige"));
    // Commands that Befehl does not know are left out, so the menu simply gets shorter. The
    // entries are the shared actions themselves and follow their text and enabled state.
    auto add = [this](QMenu *menu, const char *name) {
        if (TVeskAction *a = Befehl(QString::fromLatin1(name)))
            menu->addAction(a);
    };
    // Only the action's text is taken over, once while building; the fallback is used when the
    // action is missing or has no text. Later changes of that text do not reach the submenu.
    auto sub = [this, m](const char *name, const QString &fallback) {
        TVeskAction *a = Befehl(QString::fromLatin1(name));
        QMenu *s = m->addMenu(a && !a->text().isEmpty() ? a->text() : fallback);
        s->setObjectName(QString::fromLatin1(name));
        return s;
    };
    add(m, "AcWZurueck");
    add(m, "AcWVor");
    QMenu *verlauf = sub("AcWZurueckVorSubListe", QStringLiteral("Verlauf"));
    // The history changes between openings, so the entries are rebuilt each time. clear() also
    // deletes the old ones, as they belong to this menu alone.
    connect(verlauf, &QMenu::aboutToShow, this, [this, verlauf] {
        verlauf->clear();
        const QStringList l = HoleZVCaptions();
        const int pos = HoleZVPosition();
        for (int i = 0; i < l.size(); ++i) {
            // The index is captured by value and handed to ZVHolen, so the order of the captions
            // must be that of the history itself.
            QAction *a = verlauf->addAction(l.at(i), this, [this, i] { ZVHolen(i); });
            a->setCheckable(true);
            a->setChecked(i == pos);
        }
    });
    m->addSeparator();
    add(m, "AcBKopieren");
    add(m, "AcBZurInternenTextv");
    add(m, "AcBZurExternenTextv");
    m->addSeparator();
    add(m, "AcTStellenangabe");
    add(m, "AcTBegriff");
    add(m, "AcBParallelanzeige");
    add(m, "AcBKopieInNeuesFenster");
    add(m, "AcBaVerweiseSynopse");
    m->addSeparator();
    add(m, "AcAVorlage");
    add(m, "AcATextdarstellung");
    add(m, "AcEDarstellung");
    m->addSeparator();
    QMenu *sl = sub("AcS_MenueStellenliste", QStringLiteral("Stellenliste"));
    for (const char *n :
         {"AcSUrsprungslisteSpeichern", "AcSUrsprungslisteLaden", "AcSUrsprungslisteOder",
          "AcSUrsprungslisteUnd", "AcSUrsprungslisteUndNicht"})
        add(sl, n);
    sl->addSeparator();
    add(sl, "AcSUrsprungslisteSortieren");
    QMenu *mk = sub("AcM_MenueMarkierung", QStringLiteral("Markierung"));
    for (const char *n :
         {"AcSMStellenlisteSpeichern", "AcSMStellenlisteLaden",
          "AcSMStellenlisteVereinigungsmengeOder", "AcSMStellenlisteSchnittmengeUnd",
          "AcSMStellenlisteKomplementaermengeUndNicht"})
        add(mk, n);
    mk->addSeparator();
    add(mk, "AcSMMarkierungAufheben");
    add(mk, "AcSMAlleMarkieren");
    m->addSeparator();
    QMenu *hv = sub("AcNH_MenueHervorhebung", QStringLiteral("Hervorhebung"));
    for (const char *n :
         {"AcNHAnlegen01", "AcNHAnlegen02", "AcNHAnlegen03", "AcNHAnlegen04", "AcNHAnlegen05",
          "AcNHLoeschen01", "AcNHLoeschen02", "AcNHLoeschen03", "AcNHLoeschen04", "AcNHLoeschen05",
          "AcNHAlleLoeschen", "AcTNotizAuswerten", "AcNhHervorhebung"})
        add(hv, n);
    m->addSeparator();
    add(m, "AcBaInternVerweiseTesten");
    add(m, "AcBaInternInhaltsverzeichnisErzeugen");
    add(m, "AcBaTextinfo");
    dxBarPopupMenuWgTextanzeige = m;
}

void TWidgetTextanzeige::PopupMenuAnzeigePopup(QObject *)
{
    // The focus moves to the display first, so that the updates of symbols and commands below meet
    // the state in which the menu will be used.
    PanelAnzeige->setFocus(Qt::OtherFocusReason);
    if (GlobalFensterKomm)
        GlobalFensterKomm->FkUnbedingtUpdateSymbole(false);
    SetzeActionlistSichtbarkeit(ActionListAnzeige, actTextanz);
    // Comes after the general pass over the action list, so that what it decides for back and
    // forward has the last word.
    SetzeZurueckVorEnabled();
}

void TWidgetTextanzeige::kontextmenue(QPoint Pos)
{
    // The order matters: the menu pointer is null until the first build, and the commands must
    // have their current state before the menu appears. popup() takes a global position and
    // returns at once, without waiting for a choice.
    kontextmenueAufbauen();
    PopupMenuAnzeigePopup(this);
    dxBarPopupMenuWgTextanzeige->popup(Pos);
}
