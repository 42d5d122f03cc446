/*
 * Connects the fields of a word-processor window to what a click on them does.
 * FeldAktionenEinrichten attaches one TFeldAktionen to the window and routes the control's click
 * signals to TXDoField, which branches on the kind of field. Search, section and info fields hold
 * control lines starting with "$"; these are filled with the current date's data and kept in
 * Suchinhalte. A double click turns them into popup menu actions, while a single click sends their
 * references as information. Each menu action carries in Tag the index of its line in Suchinhalte,
 * so list and actions have to be filled in that order before a handler runs.
 */
#include "wordproc/ui/field_actions.h"

#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/handler/passage_helpers.h"
#include "core/message_dialogs.h"
#include "core/program_state.h"
#include "core/string_routines.h"
#include "core/text_codec.h"
#include "core/vocabulary/last_error.h"
#include "shell/ui/main_form_dialogs.h"
#include "shell/ui/main_form_logic.h"
#include "shell/ui/service_form_hook.h"
#include "shell/ui/splash_window.h"
#include "shell/ui/vesk_action.h"
#include "shell/ui/window_communication.h"
#include "wordproc/planner/form_control_strings.h"
#include "wordproc/planner/planner_record.h"
#include "wordproc/ui/address_card_dialog.h"
#include "wordproc/ui/service_book_first_dialog.h"
#include "wordproc/ui/service_book_second_dialog.h"
#include "wordproc/ui/service_form_documents.h"
#include "wordproc/ui/word_processor_widget.h"

#include <QCursor>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QTextEdit>


namespace {

const QString kWasFeldAktionen = QStringLiteral("Die Feldbefehle der Textverarbeitung");

// The date-list variables of search lines and the word of the date content
// (kind number, then the planner record) each takes.
struct FeldVariable {
    const char16_t *Name;
    int Wort;
};
// Anlass and Tag both take word 7. This table is applied before the numbered variables,
// kFeldVariablenNach after them, so a name from the second table that arrives inside an inserted
// value is still resolved.
constexpr FeldVariable kFeldVariablenVor[] = {
    {u"[Variable-Anlass]", 7}, {u"[Variable-Tag]", 7},          {u"[Variable-Kirchenjahr]", 8},
    {u"[Variable-Thema]", 9},  {u"[Variable-Predigtreihe]", 4},
};
constexpr FeldVariable kFeldVariablenNach[] = {
    {u"[Variable-Predigttext]", 6},
    {u"[Variable-Lesung1]", 12},
    {u"[Variable-Lesung2]", 13},
};

// Replaces the first occurrence and leaves later ones as they are. A text without the name stays
// unchanged.
void ersteErsetzen(QString &S, const QString &Was, const QString &Durch)
{
    const qsizetype p = S.indexOf(Was);
    if (p >= 0)
        S.replace(p, Was.size(), Durch);
}

// The minimum length of two guarantees a kind letter after the "$", which lets
// ZivAktionenAusZeilen read at(1) without a further check. A lone "$" counts as ordinary text.
bool istSuchzeile(const QString &Z) { return Z.size() >= 2 && Z.startsWith(u'$'); }

// Slot 0 stands for "no such edition": it results from an empty short name and from a missing
// handler, and SuchdatenInActions tests for it to decide whether a line's edition is loaded.
uint8_t editionSlot(const QString &Kuerzel)
{
    return GlobalBibHandler && !Kuerzel.isEmpty()
               ? GlobalBibHandler->UebersetzungAnhandKuerzelMaEg(Kuerzel)
               : 0;
}

uint8_t vorgabeSlot()
{
    return GlobalBibHandler ? GlobalBibHandler->ErsteUebersIstTis(2, tisNVerweisBibel, true) : 0;
}

// True when the handler finds a slot for the edition number; without a handler nothing counts as
// loaded.
bool geladen(int32_t BibNr)
{
    return GlobalBibHandler && GlobalBibHandler->SucheUebersAnhandBibNrMitAlternative(BibNr) != 0;
}

QString wort(int Nr, const QString &S) { return ExtractWordL(Nr, S, u"|"); }

TVerweisInfo verweis(TypSC Tc, QChar VTyp, uint8_t Slot, const QString &Text)
{
    TVerweisInfo v;
    v.tc = Tc;
    v.VTyp = VTyp;
    v.AnzTyp = 5;
    v.St.U = Slot;
    v.SetzeFText(Text);
    return v;
}

// Does nothing as long as no window communication is set up, so callers need not check for it.
void kategorieDlg(const QString &S, const QString &SI, TKategorieDlgAktion Aktion)
{
    if (GlobalFensterKomm)
        GlobalFensterKomm->FkKategorieDlg(S, SI, Aktion);
}

} // namespace

// --- Search lines ---------------------------------------------------------------------------

QString SuchzeileMitTermin(const QString &Zeile, const QString &Termin)
{
    QString s = Zeile;
    // A line that names no edition gets ZIv, so the later steps find a %t parameter in each search
    // line.
    if (!s.contains(u"%t="))
        s += QStringLiteral("|%t=ZIv");
    auto ersetze = [&](const QString &Name, int Nr) {
        const QString w = wort(Nr, Termin);
        // An empty word becomes "#" rather than nothing, so the place of the variable in the line
        // does not end up empty.
        ersteErsetzen(s, Name, w.isEmpty() ? QStringLiteral("#") : w);
    };
    for (const FeldVariable &v : kFeldVariablenVor)
        ersetze(QString::fromUtf16(v.Name), v.Wort);
    // The closing bracket belongs to the searched name, so [Variable-1] cannot match the beginning
    // of [Variable-12].
    for (int n = 1; n <= 40; ++n)
        ersetze(QStringLiteral("[Variable-%1]").arg(n), n);
    for (const FeldVariable &v : kFeldVariablenNach)
        ersetze(QString::fromUtf16(v.Name), v.Wort);
    return s;
}

// Turns the search lines into a plain list of actions without touching the window; the letter
// after "$" selects the family. What depends on the program comes in through the two callbacks.
// Without Geladen no edition counts as loaded, and without Benannt the "$X" lines are dropped.
TZivAktionen ZivAktionenAusZeilen(const QStringList &Zeilen,
                                  const std::function<bool(const QString &)> &Geladen,
                                  const std::function<bool(const QString &)> &Benannt)
{
    TZivAktionen r;
    int abschnitte = 0, suchen = 0, erklaerungen = 0;
    for (int i = 0; i < Zeilen.size(); ++i) {
        const QString &zeile = Zeilen[i];
        if (!istSuchzeile(zeile))
            continue;
        // The line is taken apart on a copy, because zeile itself is still needed whole for the
        // parameter lookups below.
        QString rest = zeile;
        TSteuertext t;
        ZerlegeSteuertext(rest, t);
        const QString aktion = HoleSteuerParameter(zeile, QStringLiteral("%aktion"));
        const bool ed = Geladen && Geladen(t.Textausgabe);
        TZivAktion a;
        a.Caption = t.Beschriftung;
        a.Hint = t.Hinweis;
        // The index counts the lines that are not search lines too. It later becomes the action's
        // Tag and must point to the same entry of the list passed in.
        a.Zeile = i;
        const QChar art = zeile.at(1);
        // A family has ten actions; further lines of it offer nothing.
        if (art == u'#') {
            r.HatFormulardatei = true;
            r.Formulardatei = HoleSteuerParameter(zeile, QStringLiteral("%formular"));
            continue;
        } else if (art == u'A') {
            if (abschnitte >= 10)
                continue;
            a.Familie = TZivFamilie::Abschnitt;
            a.Index = abschnitte++;
            // A section line can be chosen only if its edition is loaded and it names a form.
            // Otherwise its action is still listed, but greyed out.
            a.Enabled = ed && !t.Form.isEmpty();
            r.Abschnitt = true;
        } else if (art == u'D' || art == u'T') {
            if (suchen >= 10)
                continue;
            a.Familie = TZivFamilie::Suche;
            a.Index = suchen++;
            // Date lines (D) work without a loaded edition; T lines need one as well as a target.
            // Both share the ten places of the search family.
            a.Enabled = art == u'D' || (ed && !t.Ziel.isEmpty());
            r.Suche = true;
        } else if (art == u'E') {
            if (erklaerungen >= 10)
                continue;
            a.Familie = TZivFamilie::Erklaerung;
            a.Index = erklaerungen++;
            a.Enabled = ed && zeile.size() > 3;
            r.Erklaerung = true;
        } else if (art == u'X') {
            a.Familie = TZivFamilie::Benannt;
            // A "$X" line refers to an action that already exists: with %aktion=Loeschen it means
            // AcZivLoeschen. Unknown names are skipped. Such lines set none of the three family
            // flags, so a field can have actions while all flags are false.
            a.Name = QStringLiteral("AcZiv") + aktion;
            if (aktion.isEmpty() || !Benannt || !Benannt(a.Name))
                continue;
            a.Enabled = true;
        } else {
            continue;
        }
        r.Aktionen.push_back(a);
    }
    return r;
}

// Collects the references of the search lines up to the first change of edition, since one message
// can carry one edition only. Lines with editions A, A, B and references 1, 2, 3 give edition A
// and "1;2". Lines without a reference add nothing but still count for the edition. Edition may be
// set even when the result is false.
bool ZivReferenzen(const QStringList &Zeilen, QString &Edition, QString &Referenzen)
{
    QStringList refs;
    bool erste = true;
    QString vorige;
    for (const QString &z : Zeilen) {
        if (!istSuchzeile(z))
            continue;
        QString s = z;
        const QString ed = NimmSteuerParameter(s, QStringLiteral("%t"));
        const QString ref = NimmSteuerParameter(s, QStringLiteral("referenz"));
        if (!erste && ed != vorige)
            break;
        if (erste)
            Edition = ed;
        erste = false;
        vorige = ed;
        if (!ref.isEmpty())
            refs << ref;
    }
    Referenzen = refs.join(u';');
    return !refs.isEmpty();
}

// Gives the digits after the first "GL", with spaces between them allowed: "GL 123,4" gives "123".
// Only the first "GL" is examined, so "GLORIA GL 5" gives an empty string.
QString GesangbuchNummer100(const QString &Text)
{
    const qsizetype p = Text.indexOf(u"GL");
    if (p < 0)
        return {};
    qsizetype i = p + 2;
    while (i < Text.size() && Text.at(i) == u' ')
        ++i;
    QString n;
    // isDigit also accepts the digits of other scripts; the limit of 128 keeps the result to 0 to
    // 9.
    while (i < Text.size() && Text.at(i).isDigit() && Text.at(i).unicode() < 128)
        n += Text.at(i++);
    return n;
}

// --- The window's field actions --------------------------------------------------------------

TFeldAktionen::TFeldAktionen(TWidgetTextverarbeitung &AFenster)
    : QObject(&AFenster), Fenster(AFenster)
{
    setObjectName(QStringLiteral("FeldAktionen"));
    ActionListZiv = new TActionList(this, QStringLiteral("ActionListZiv"));
    // New actions start out hidden; SuchdatenInActions shows those that the current field offers.
    auto neu = [this](const QString &Name, std::function<void(TVeskAction *)> Tun) {
        auto *a = new TVeskAction(ActionListZiv, Name);
        a->Category = QStringLiteral("BvZiv");
        a->setText(Name);
        a->setVisible(false);
        a->OnExecute = std::move(Tun);
        return a;
    };
    for (int i = 0; i < 10; ++i) {
        AcZivAbschnitt[size_t(i)] = neu(QStringLiteral("AcZivAbschnitt%1").arg(i),
                                        [this](TVeskAction *s) { AcZivSucheExecute(s); });
        AcZivSuche[size_t(i)] = neu(QStringLiteral("AcZivSuche%1").arg(i),
                                    [this](TVeskAction *s) { AcZivSucheExecute(s); });
        AcZivErklaerung[size_t(i)] = neu(QStringLiteral("AcZivErklaerung%1").arg(i),
                                         [this](TVeskAction *s) { AcZivErklaerungExecute(s); });
    }
    AcZivLoeschen = neu(QStringLiteral("AcZivLoeschen"),
                        [this](TVeskAction *) { AcBlAbschnittLoeschenExecute(); });
    AcZivLoeschen->setText(QStringLiteral("Teil Löschen"));
    TVeskAction *trenner = neu(QStringLiteral("AcZivDummy____________________________"), nullptr);
    trenner->setSeparator(true);

    dxBarPopupMenuSuche = new QMenu(&Fenster);
    dxBarPopupMenuSuche->setObjectName(QStringLiteral("dxBarPopupMenuSuche"));
    // The menus hold the actions permanently. What a user sees is controlled by visibility alone,
    // so the menus are not rebuilt for each field.
    for (TVeskAction *a : AcZivSuche)
        dxBarPopupMenuSuche->addAction(a);
    for (TVeskAction *a : AcZivAbschnitt)
        dxBarPopupMenuSuche->addAction(a);
    dxBarPopupMenuSuche->addAction(AcZivLoeschen);
    dxBarPopupMenuInfo = new QMenu(&Fenster);
    dxBarPopupMenuInfo->setObjectName(QStringLiteral("dxBarPopupMenuInfo"));
    for (int i = 0; i <= 5; ++i)
        dxBarPopupMenuInfo->addAction(AcZivErklaerung[size_t(i)]);
}

// MenueOeffnen, when set, takes the place of the popup at the mouse position. QMenu::popup returns
// at once, so the chosen action runs after the caller has finished and must find its data in
// Suchinhalte.
void TFeldAktionen::menueOeffnen(QMenu &Menue)
{
    if (MenueOeffnen)
        MenueOeffnen(Menue);
    else
        Menue.popup(QCursor::pos());
}

// The window's own receiver takes precedence over the program-wide one. With neither set, the
// information is dropped silently.
void TFeldAktionen::senden(TVerweisInfo &Info)
{
    if (Fenster.AngabeSenden)
        Fenster.AngabeSenden(Info);
    else if (GlobalFensterKomm)
        GlobalFensterKomm->FkSendAppInfo(Info);
}

// Doppel tells a double click from a single one. External jumps, search, section and info fields
// react to both; internal jumps, addresses, dates and subforms only to the double click.
void TFeldAktionen::TXDoField(int Id, bool Doppel)
{
    TTxFeldData d;
    Fenster.TX->HoleFeldDaten(d, Id);
    switch (d.VerweisTyp) {
    case vtSprungExtern:
        TXDoFieldSprungExt(d, Doppel);
        break;
    case vtSprungIntern:
        if (Doppel)
            Fenster.TX->FieldGoto(4, d.VerweisInhalt);
        break;
    case vtAdresse:
        if (Doppel)
            TXDoFieldAdress(d);
        break;
    case vtTermin:
        if (Doppel)
            TXDoFieldTermin(d);
        break;
    case vtSuche:
    case vtAbschnitt:
        TXDoFieldSucheUndAbschnitt(d, false, false, Doppel);
        break;
    case vtInfo:
        TXDoFieldInfo(d, Doppel);
        break;
    case vtUnterformular:
        if (Doppel)
            Fenster.UnterformularOeffnen(Id);
        break;
    default:
        break;
    }
}

// Follows a link to a file (type D) or a passage (type S). A file is looked for under the path as
// given and then in the word-processing folder. The search comes before the test of Doppel, so a
// missing file is reported on a single click as well.
void TFeldAktionen::TXDoFieldSprungExt(const TTxFeldData &Feld, bool Doppel)
{
    QString ziel = Feld.VerweisInhalt;
    const char typ = TTavTXTextControl::ExternalLinkTyp(ziel);
    if (typ == 'D') {
        // "file:///home/x.txm" names an absolute path here; the scheme's
        // slashes went with the scheme.
        const QString roh = Feld.VerweisInhalt;
        if (roh.mid(roh.indexOf(u':') + 1).startsWith(u"///"))
            ziel.prepend(u'/');
        QString pfad;
        if (QFileInfo(ziel).isFile())
            pfad = ziel;
        else if (GlobalState.F) {
            const QString imOrdner = GlobalState.F->Get_V(vt5Textv) + u'/' + ziel;
            if (QFileInfo(imOrdner).isFile())
                pfad = imOrdner;
        }
        if (pfad.isEmpty()) {
            GlobalFehlerText = ziel;
            SetzeFehler(feDateiFehlt);
            ZeigeUndLoescheFehler(&Fenster);
            return;
        }
        if (Doppel) {
            TVerweisInfo v = verweis(azVerweis, u'D', vorgabeSlot(), pfad);
            senden(v);
        }
    } else if (typ == 'S') {
        // A single click only sends the passage as information; a double click sends it as a
        // reference to follow.
        TVerweisInfo v = verweis(Doppel ? azVerweis : azInfo, u'B', vorgabeSlot(), ziel);
        senden(v);
    }
}

// Lets the user pick one address and spreads it over all address fields of the same group. The
// field content is "group|column|filter": picking an address from a field "A|3|x" gives every
// field of group A the entry of its own column, here Eingabefelder[2]. Cancelling changes nothing.
void TFeldAktionen::TXDoFieldAdress(const TTxFeldData &Feld)
{
    const QString gruppe = wort(1, Feld.VerweisInhalt);
    TAdresskarteiDlg dlg(&Fenster);
    dlg.FilterMarkierung = wort(3, Feld.VerweisInhalt).trimmed();
    dlg.Auswahl = true;
    dlg.SetzeEditionen(geladen(133), geladen(136), geladen(310));
    if (GlobalDialogAusfuehren(dlg) != QDialog::Accepted)
        return;
    TTavTXTextControl &tx = *Fenster.TX;
    for (int id : FelderDerArt(tx, vtAdresse)) {
        TTxFeldData d;
        tx.HoleFeldDaten(d, id);
        if (wort(1, d.VerweisInhalt) != gruppe)
            continue;
        // A column outside the ten fields of an entry has nothing to take.
        const int spalte = StrToIntTrim(wort(2, d.VerweisInhalt));
        if (spalte < 1 || spalte > 10)
            continue;
        // The field has to be made current first, because SetFieldText names no field of its own.
        tx.SetFieldCurrent(id);
        tx.SetFieldText(LeeresFeldWennLeer(dlg.Adresse.Eingabefelder[size_t(spalte - 1)]));
    }
}

// Word 10 of the field content names the planner and so the dialog; word 2 is the date it starts
// with, or today if that cannot be read. The dialog's result goes to TermineUebernehmen together
// with the matching text type. Cancelling leaves the document as it is.
void TFeldAktionen::TXDoFieldTermin(const TTxFeldData &Feld)
{
    const QString &inhalt = Feld.VerweisInhalt;
    QDate datum = TerminDatumAusText(wort(2, inhalt));
    if (!datum.isValid())
        datum = QDate::currentDate();
    const QString planer = wort(10, inhalt);
    QString termin;
    TTerminTexttyp typ = tttKath;
    if (planer == u"ZIv") {
        TTerminZivDlg dlg(&Fenster);
        dlg.NurDatum = true;
        dlg.NurDatumTermin = datum;
        dlg.NurDatumForm = wort(12, inhalt);
        if (GlobalDialogAusfuehren(dlg) != QDialog::Accepted)
            return;
        termin = dlg.Rueckgabe;
        typ = tttZIv;
    } else if (planer == u"RuR") {
        TTerminRurDlg dlg(&Fenster);
        dlg.NurDatum = true;
        dlg.NurDatumTermin = datum;
        if (GlobalDialogAusfuehren(dlg) != QDialog::Accepted)
            return;
        termin = dlg.Rueckgabe;
        typ = tttRuR;
    } else {
        // Any other planner name, an empty one included, leads to the Catholic lectionary. Without
        // edition 133 the click has no effect.
        if (!geladen(133))
            return;
        if (!GlobalTerminDlgAusfuehren) {
            NochNichtVerfuegbar(kWasFeldAktionen,
                                QStringLiteral("Termine Katholische Leseordnung"));
            return;
        }
        TTerminDlgErgebnis e;
        e.Termin = datum;
        e.IsVorlagen = false;
        if (!GlobalTerminDlgAusfuehren(&Fenster, e))
            return;
        termin = e.Rueckgabe;
    }
    TermineUebernehmen(*Fenster.TX, termin, typ);
}

// Content without a leading "$" goes to the category dialog, on a double click only. Control lines
// are loaded into Suchinhalte first and then have three ways: unattended filling (Doppel with
// Unsichtbar), the menu (Doppel alone) or the information message (single click).
void TFeldAktionen::TXDoFieldSucheUndAbschnitt(const TTxFeldData &Feld, bool Automatisch,
                                               bool Unsichtbar, bool Doppel)
{
    QString text = Feld.VerweisInhalt;
    ersteErsetzen(text, QStringLiteral("<Datum>"), wort(2, TerminKomplett(*Fenster.TX)));
    if (!text.startsWith(u'$')) {
        if (Doppel)
            kategorieDlg(text, QString(), Unsichtbar ? kdaUnsichtbar : kdaSichtbar);
        return;
    }
    LetzterSuchverweisInhalt = text;
    SuchdatenInListe();
    if (Doppel && Unsichtbar) {
        // Unattended filling looks at the first line alone and goes ahead only if that line has a
        // non-empty %auto parameter. Nobody is there to choose among several lines.
        const QString zeile = Suchinhalte.value(0);
        if (HoleSteuerParameter(zeile, QStringLiteral("%auto")).isEmpty())
            return;
        if (zeile.startsWith(u"$D")) {
            QString s = zeile;
            TSteuertext t;
            ZerlegeSteuertext(s, t);
            Fenster.DatumAustauschenKomplex(t.Textausgabe, t.Proprium, t.Info);
        } else {
            kategorieDlg(zeile, HoleSteuerParameter(zeile, QStringLiteral("%si")), kdaAuto);
        }
    } else if (Doppel) {
        bool a = false, e = false, s = false;
        if (SuchdatenInActions(a, e, s))
            menueOeffnen(*dxBarPopupMenuSuche);
        else
            MeldungInfo(QStringLiteral("Bei diesem Feld ist keine Aktion möglich."));
    } else {
        SuchdatenListeAuswertenUndZuInfo();
    }
}

// Plain content is shown as a message on a double click. Control lines open the info menu only if
// at least one explanation line was found; other actions of the field do not open it.
void TFeldAktionen::TXDoFieldInfo(const TTxFeldData &Feld, bool Doppel)
{
    const QString &inhalt = Feld.VerweisInhalt;
    if (!inhalt.startsWith(u'$')) {
        if (Doppel && !inhalt.isEmpty())
            MeldungInfo(inhalt);
        return;
    }
    LetzterSuchverweisInhalt = inhalt;
    SuchdatenInListe();
    if (Doppel) {
        bool a = false, e = false, s = false;
        SuchdatenInActions(a, e, s);
        if (e)
            menueOeffnen(*dxBarPopupMenuInfo);
    } else {
        SuchdatenListeAuswertenUndZuInfo();
    }
}

// Rebuilds Suchinhalte from the last field content and the document's current date. Ordinary lines
// stay in the list, since removing them would shift the indexes that the actions keep in Tag.
void TFeldAktionen::SuchdatenInListe()
{
    Suchinhalte = splitLines(LetzterSuchverweisInhalt);
    const QString termin = TerminKomplett(*Fenster.TX);
    for (QString &z : Suchinhalte)
        if (istSuchzeile(z))
            z = SuchzeileMitTermin(z, termin);
}

bool TFeldAktionen::SuchdatenInActions(bool &Abschnitt, bool &Erklaerung, bool &Suche)
{
    Abschnitt = Erklaerung = Suche = false;
    // The delete action belongs to no family and would stay visible from the field before. It is
    // hidden first, and a "$X" line that names it shows it again in the loop below.
    AcZivLoeschen->setVisible(false);
    const TZivAktionen r = ZivAktionenAusZeilen(
        Suchinhalte, [](const QString &Ed) { return editionSlot(Ed) != 0; },
        [this](const QString &Name) { return ActionListZiv->Find(Name) != nullptr; });
    // Without a "$#" line the form file set earlier remains in force.
    if (r.HatFormulardatei)
        Fenster.AktFormulardatei = r.Formulardatei;
    // Holds for each family the number of places in use. Indexes run without gaps from 0, so two
    // section lines give 2, and the loop further down hides places 2 to 9 left over from an
    // earlier field.
    std::array<int, 3> benutzt{};
    for (const TZivAktion &z : r.Aktionen) {
        TVeskAction *a = nullptr;
        switch (z.Familie) {
        case TZivFamilie::Abschnitt:
            a = AcZivAbschnitt[size_t(z.Index)];
            benutzt[0] = z.Index + 1;
            break;
        case TZivFamilie::Suche:
            a = AcZivSuche[size_t(z.Index)];
            benutzt[1] = z.Index + 1;
            break;
        case TZivFamilie::Erklaerung:
            a = AcZivErklaerung[size_t(z.Index)];
            benutzt[2] = z.Index + 1;
            break;
        case TZivFamilie::Benannt:
            a = ActionListZiv->Find(z.Name);
            break;
        }
        if (!a)
            continue;
        a->setText(z.Caption);
        a->setToolTip(z.Hint);
        a->setStatusTip(z.Hint);
        a->Tag = z.Zeile;
        a->setVisible(true);
        a->setEnabled(z.Enabled);
    }
    const std::array<const std::array<TVeskAction *, 10> *, 3> familien{
        &AcZivAbschnitt, &AcZivSuche, &AcZivErklaerung};
    for (size_t f = 0; f < 3; ++f)
        for (int i = benutzt[f]; i < 10; ++i)
            (*familien[f])[size_t(i)]->setVisible(false);
    Abschnitt = r.Abschnitt;
    Erklaerung = r.Erklaerung;
    Suche = r.Suche;
    // True also when only named actions were found, although the three flags are then false.
    return !r.Aktionen.empty();
}

// Sends the references of the first edition as information; if there are none, nothing is sent.
void TFeldAktionen::SuchdatenListeAuswertenUndZuInfo()
{
    QString edition, referenzen;
    if (!ZivReferenzen(Suchinhalte, edition, referenzen))
        return;
    TVerweisInfo v = verweis(azInfo, u'S', editionSlot(edition), referenzen);
    senden(v);
}

void TFeldAktionen::AcZivErklaerungExecute(TVeskAction *Sender)
{
    LoescheFehler();
    // Tag is an index into Suchinhalte, which is replaced with each field that has control lines,
    // so the range is checked before use.
    if (!Sender || Sender->Tag < 0 || Sender->Tag >= Suchinhalte.size())
        return;
    QString s = Suchinhalte[Sender->Tag];
    TSteuertext t;
    ZerlegeSteuertext(s, t);
    if (t.Ziel == u"Info") {
        QString text = t.Info;
        // A reference takes precedence over the line's own info text: edition "X" and reference
        // "Y" are fetched as "//X/Y". Without a reference the info text is shown as it stands.
        if (!t.Referenz.isEmpty()) {
            const QString angabe = QStringLiteral("//") + t.Textausgabe + u'/' + t.Referenz;
            text = t.Steuerinfo.toLower() == u"ah:text"
                       ? StellentextHolen(angabe, QStringLiteral("AH"), 16384)
                       : StellentextHolen(angabe, QString(), 491747);
            text = text.trimmed();
        }
        ZeigeInfoDlg(QStringLiteral("Information"), t.Beschriftung, text);
    } else if (t.Ziel == u"Textanzeige") {
        TVerweisInfo v = verweis(azVerweis, u'S', editionSlot(t.Textausgabe), t.Referenz);
        senden(v);
    }
}

// Serves both the search and the section actions. The order of the tests decides: a date line
// first, then a form, and only without a form the target. The category dialog receives the whole
// line, not its parts.
void TFeldAktionen::AcZivSucheExecute(TVeskAction *Sender)
{
    if (!Sender || Sender->Tag < 0 || Sender->Tag >= Suchinhalte.size())
        return;
    const QString zeile = Suchinhalte[Sender->Tag];
    QString s = zeile;
    TSteuertext t;
    ZerlegeSteuertext(s, t);
    if (zeile.startsWith(u"$D"))
        Fenster.DatumAustauschenKomplex(t.Textausgabe, t.Proprium, t.Info);
    else if (!t.Form.isEmpty())
        Fenster.AbschnittAustauschen(t.Textausgabe, t.Form);
    else if (t.Ziel == u"Textverarbeitung") {
        kategorieDlg(zeile, t.Steuerinfo, kdaUnsichtbar);
    } else if (t.Ziel == u"Textanzeige") {
        kategorieDlg(zeile, t.Steuerinfo, kdaAnzeige);
    } else if (t.Ziel == u"Suchdialog") {
        kategorieDlg(zeile, t.Steuerinfo, kdaSichtbar);
    }
}

// Deletes the section of the field in Fenster.FeldBeiMausklick, so callers must set that
// beforehand. The document is marked as changed only if something was deleted; the status is
// refreshed either way once the question is answered with yes.
void TFeldAktionen::AcBlAbschnittLoeschenExecute()
{
    if (!FrageJaNein(QStringLiteral("Soll der Abschnitt wirklich gelöscht werden?")))
        return;
    TTavTXTextControl &tx = *Fenster.TX;
    try {
        tx.SetFieldCurrent(Fenster.FeldBeiMausklick);
        if (tx.AbschnittLoeschen() != 0)
            Fenster.Dirty = true;
    } catch (const ETXTextControl &) {
        // The clicked field is gone; nothing is deleted.
        LoescheFehler();
    }
    Fenster.StatusAbfragen();
}

// Returns true when the right click has been dealt with and no popup menu should follow. It checks
// the 100 characters from the start of the selection for a hymn number, then the field at the
// caret for a date, whose word 6 is passed on.
bool TFeldAktionen::RechteMaustaste()
{
    TTavTXTextControl &tx = *Fenster.TX;
    const int start = tx.SelStart(), laenge = tx.SelLength();
    const QString text = tx.Text().mid(start, 100);
    tx.SetSelStart(start);
    tx.SetSelLength(laenge);
    // Only digits reach the hymnal program; "GL" without a number (as in
    // "GLORIA") leaves the popup menu to the text.
    if (const QString nr = GesangbuchNummer100(text); !nr.isEmpty()) {
        if (GlobalSendeLiedAnGesangbuch)
            GlobalSendeLiedAnGesangbuch(nr);
        else
            NochNichtVerfuegbar(QStringLiteral("Die Übergabe an das Gesangbuchprogramm"),
                                QStringLiteral("GL ") + nr);
        return true;
    }
    if (const int id = tx.FieldAtInputPos(); id != 0) {
        TTxFeldData d;
        tx.HoleFeldDaten(d, id);
        if (d.VerweisTyp == vtTermin) {
            Fenster.DoAngabe(4, wort(6, d.VerweisInhalt));
            return true;
        }
    }
    return false;
}

// Watches the editor and its viewport: keys arrive at the editor, mouse events at the viewport.
// Returning true consumes the event, so the editor does not see it.
bool TFeldAktionen::eventFilter(QObject *Objekt, QEvent *E)
{
    // Only these events concern fields; the others (also those while the
    // window is being torn down) pass untouched.
    const QEvent::Type typ = E->type();
    if (typ != QEvent::MouseButtonPress && typ != QEvent::MouseButtonRelease
        && typ != QEvent::ContextMenu && typ != QEvent::KeyPress)
        return false;
    QTextEdit *editor = FEditor.data();
    if (!editor || (Objekt != editor && Objekt != editor->viewport()))
        return false;
    if (Objekt == editor) {
        // Insert switches between inserting and overwriting only without modifiers; Shift+Insert
        // and Ctrl+Insert keep their clipboard meaning in the editor.
        if (typ == QEvent::KeyPress && static_cast<QKeyEvent *>(E)->key() == Qt::Key_Insert
            && static_cast<QKeyEvent *>(E)->modifiers() == Qt::NoModifier) {
            Fenster.TX->SetInsertionMode(!Fenster.TX->InsertionMode());
            Fenster.StatusAbfragen();
            return true;
        }
        // The context-menu key opens the text menu where the mouse is, not at
        // the caret.
        if (typ == QEvent::ContextMenu
            && static_cast<QContextMenuEvent *>(E)->reason() == QContextMenuEvent::Keyboard
            && editor->contextMenuPolicy() == Qt::CustomContextMenu) {
            emit editor->customContextMenuRequested(editor->mapFromGlobal(QCursor::pos()));
            return true;
        }
        return false;
    }
    switch (typ) {
    case QEvent::MouseButtonPress: {
        auto *m = static_cast<QMouseEvent *>(E);
        // The right button moves the caret to the click unless text is
        // selected, so that what follows works at that place.
        if (m->button() == Qt::RightButton && !editor->textCursor().hasSelection())
            editor->setTextCursor(editor->cursorForPosition(m->position().toPoint()));
        break;
    }
    case QEvent::MouseButtonRelease:
        if (QWidget *c = Fenster.ZuAktivierendesFenster.data()) {
            // Cleared before the call so that a window is activated once per request. The call is
            // queued to let the editor finish the mouse release first, which could otherwise take
            // the focus back. With c as context, Qt drops the call if that window is destroyed in
            // the meantime.
            Fenster.ZuAktivierendesFenster.clear();
            QMetaObject::invokeMethod(
                c,
                [c] {
                    if (auto *sub = qobject_cast<QMdiSubWindow *>(c); sub && sub->mdiArea())
                        sub->mdiArea()->setActiveSubWindow(sub);
                    c->raise();
                    c->activateWindow();
                },
                Qt::QueuedConnection);
        }
        break;
    case QEvent::ContextMenu:
        // The caret already stands at the click because the button press came first. If
        // RechteMaustaste has handled the click, the event ends here and no text menu opens.
        if (static_cast<QContextMenuEvent *>(E)->reason() == QContextMenuEvent::Mouse
            && RechteMaustaste())
            return true;
        break;
    default:
        break;
    }
    return false;
}

TFeldAktionen *FeldAktionenEinrichten(TWidgetTextverarbeitung &W)
{
    // Once per window: a second call gives the first one's object.
    if (auto *da = W.findChild<TFeldAktionen *>(QString(), Qt::FindDirectChildrenOnly))
        return da;
    auto *f = new TFeldAktionen(W);
    TTavTXTextControl *tx = W.TX;
    // The clicked field is remembered before it is acted on, since deleting a section later relies
    // on it. All connections use f as context and end with it.
    QObject::connect(tx, &TTXTextControl::OnFieldClicked, f, [f](int Id) {
        f->Fenster.FeldBeiMausklick = Id;
        f->TXDoField(Id, false);
    });
    QObject::connect(tx, &TTXTextControl::OnFieldDblClicked, f,
                     [f](int Id) { f->TXDoField(Id, true); });
    QObject::connect(tx, &TTXTextControl::OnFieldLinkClicked, f,
                     [f](int Id) { f->TXDoField(Id, false); });
    if (QTextEdit *e = tx->Editor()) {
        f->FEditor = e;
        e->installEventFilter(f);
        e->viewport()->installEventFilter(f);
    }
    if (W.TXRuler1)
        QObject::connect(W.TXRuler1, &TTXRuler::DoppelKlick, f, [tx] {
            try {
                tx->TabDialog();
            } catch (const ETXTextControl &) {
                LoescheFehler();
            }
        });

    // Gives an existing standard action its function by name. If the list or the action is
    // missing, the command is simply left unbound.
    auto binde = [&W](const char *Name, std::function<void()> Tun) {
        if (TVeskAction *a = W.ActionListStandard
                                 ? W.ActionListStandard->Find(QString::fromLatin1(Name))
                                 : nullptr)
            a->OnExecute = [Tun = std::move(Tun)](TVeskAction *) { Tun(); };
    };
    TWidgetTextverarbeitung *w = &W;
    // Lets the window run a search field without a click, for instance with Unsichtbar set for
    // unattended filling. The captured f is a child of the window.
    W.FeldSucheAusfuehren = [f](TTxFeldData &Feld, bool Automatisch, bool Unsichtbar, bool Doppel) {
        f->TXDoFieldSucheUndAbschnitt(Feld, Automatisch, Unsichtbar, Doppel);
    };
    binde("AcVLAbschnittLoeschen", [f, w] {
        // The menu command acts on the section at the caret, the one that
        // enabled it; without one, on the field clicked last.
        if (const int id = w->TX->FieldAtInputPos(); id != 0)
            w->FeldBeiMausklick = id;
        f->AcBlAbschnittLoeschenExecute();
    });
    binde("AcVLFeldinhaltloeschen", [w] {
        try {
            w->TX->Feldinhaltloeschen();
        } catch (const ETXTextControl &) {
            LoescheFehler();
        }
        w->StatusAbfragen();
    });
    binde("AcVLAlleFelderZurueck", [w] { w->AlleFelderZurueck(); });
    binde("AcVLAlleFelderAusfuellen", [w] { w->AlleFelderAusfuellen(); });
    binde("AcVLFelderausHauptformularUebernehmen", [w] { w->FelderAusHauptformularUebernehmen(); });
    binde("AcVLNichtDruckFelderLeeren", [w] { w->NichtDruckFelderLeeren(); });
    binde("AcVLNichtDruckFelderFuellen", [w] { w->NichtDruckFelderFuellen(); });
    return f;
}
