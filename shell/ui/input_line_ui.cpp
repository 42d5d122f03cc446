/*
 * Turns text typed into the main window's input line into a result and sends it to a chosen
 * target. EingabezeileEinrichten builds the combo box once and binds the commands to a form. Enter
 * and the OK command pass through EingabeOk, while the one-time target commands call
 * EingabezeileAuswerten directly, which hands its result to PutErgebnis. ErgebnisPlatzieren puts a
 * result list into a text display, a document or the transfer handler. The combo box and the bound
 * form are shared state, so EingabezeileTrennen has to run before the form goes away.
 */
#include "shell/ui/input_line_ui.h"

#include "bibhandler/handler/passage_helpers.h"
#include "bibhandler/handler/passage_input.h"
#include "bibhandler/export/word_processor_transfer.h"
#include "core/configuration_io.h"
#include "core/message_dialogs.h"
#include "core/ui/history_combo.h"
#include "core/ui/program_helpers_ui.h"
#include "platform/ui/ribbon.h"
#include "shell/availability.h"
#include "shell/input_line_work.h"
#include "shell/startup.h"
#include "shell/ui/document_windows.h"
#include "shell/ui/edition_choice.h"
#include "shell/ui/input_widget.h"
#include "shell/ui/main_form_internal.h"
#include "shell/ui/main_form_logic.h"
#include "shell/ui/main_window.h"
#include "shell/ui/search_dialog_hook.h"
#include "shell/ui/text_display_widget.h"
#include "shell/ui/text_window_link.h"
#include "core/vocabulary/last_error.h"
#include "textengine/lists/search_result.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

#include <algorithm>

using main_form::settings;
using main_form::settingsFile;

namespace {

// Limits the drop-down as well as loading and saving, so a longer stored list is cut to twenty.
constexpr int kHistoryMax = 20;
const QString kHistoryName = QStringLiteral("HistoryComboEingabezeile");

// The main window owns the combo box; this guarded pointer turns null by itself when the window
// destroys it.
QPointer<QComboBox> inputLine;
// A plain pointer that does not notice the end of the form. EingabezeileTrennen clears it, and
// from then on the key filter passes key presses through untouched.
TMainForm *boundForm = nullptr;

bool worksLoaded() { return GlobalBibHandler && GlobalBibHandler->AnzBibeln > 0; }

// Enter, Ctrl+V and F2 in the input line's edit.
class InputLineKeys : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true swallows the event, so neither the combo box nor its edit acts on a key that
    // was handled here.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // F2 and Enter belong to the line itself, not to the window's shortcuts.
        if (e->type() == QEvent::ShortcutOverride) {
            // Qt sends ShortcutOverride before it looks for a shortcut; accepting it makes the
            // same key arrive as an ordinary KeyPress, which the branches below handle.
            const int taste = static_cast<QKeyEvent *>(e)->key();
            if (taste == Qt::Key_F2 || taste == Qt::Key_Return || taste == Qt::Key_Enter) {
                e->accept();
                return true;
            }
        }
        if (e->type() != QEvent::KeyPress || !boundForm)
            return QObject::eventFilter(o, e);
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            EingabeOk(*boundForm, false);
            return true;
        }
        if (k->key() == Qt::Key_V && (k->modifiers() & Qt::ControlModifier)) {
            // Pasting replaces the whole line instead of inserting at the caret.
            if (inputLine)
                inputLine->setEditText(QGuiApplication::clipboard()->text());
            return true;
        }
        if (k->key() == Qt::Key_F2) {
            // The focus goes back to the active text display or document.
            if (boundForm->M)
                boundForm->M->ClientWindowSetFocus();
            return true;
        }
        // Hebrew is typed from right to left: each character goes before the caret.
        if (boundForm->MFD->EingabehilfeFont == efHebraeisch && inputLine
            && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // The helper can change the key code: 0 afterwards means the character has been dealt
            // with and the edit must not type it a second time.
            int taste = k->key();
            EditZeichenRechtsLinksEinfuegen(inputLine->lineEdit(), taste, k->text());
            if (taste == 0)
                return true;
        }
        return QObject::eventFilter(o, e);
    }
};

// Moves the typed text to the top of the history. With A, B, C in the list, entering B removes
// index 1 and inserts B at 0, giving B, A, C; a twenty-first text pushes out the last one. Blank
// input leaves the list as it is.
void eingabeUebernehmen()
{
    if (!inputLine)
        return;
    const QString t = inputLine->currentText().trimmed();
    if (t.isEmpty())
        return;
    // The newest entry first, each text once.
    const int alt = inputLine->findText(t);
    if (alt >= 0)
        inputLine->removeItem(alt);
    inputLine->insertItem(0, t);
    while (inputLine->count() > kHistoryMax)
        inputLine->removeItem(inputLine->count() - 1);
    // Removing and inserting items can change what an editable combo box shows, so the selection
    // and the text are set again at the end.
    inputLine->setCurrentIndex(0);
    inputLine->setEditText(t);
}

// Null when no child window is active or when the active one holds something else, such as a
// document.
IWidgetTextanzeige *activeTextDisplay(TMainForm &MF)
{
    QMdiArea *a = MF.M ? MF.M->MdiArea : nullptr;
    QMdiSubWindow *s = a ? a->activeSubWindow() : nullptr;
    return s ? dynamic_cast<IWidgetTextanzeige *>(s->widget()) : nullptr;
}

// Unlike activeTextDisplay, this also finds a display that lies behind an active document window.
IWidgetTextanzeige *firstTextDisplay(TMainForm &MF)
{
    QMdiArea *a = MF.M ? MF.M->MdiArea : nullptr;
    if (!a)
        return nullptr;
    // Window order: the most recently active child first.
    const QList<QMdiSubWindow *> l = a->subWindowList(QMdiArea::ActivationHistoryOrder);
    // Qt puts the last activated window at the end of this order, hence the walk from the back.
    for (int i = l.size() - 1; i >= 0; --i)
        if (auto *t = dynamic_cast<IWidgetTextanzeige *>(l.at(i)->widget()))
            return t;
    return nullptr;
}

// The parser's reference errors: a wrong book, a chapter or verse out of
// range and the other faults of a passage text.
bool istStellenFehler(int32_t f) { return (f >= 3 && f <= 7) || (f >= 52 && f <= 62); }

// A text with a number that neither names a passage nor finds a term is a
// wrong reference: its own error tells the user more than "nothing found".
void stellenFehlerStattNichtsGefunden(const QString &Text, uint8_t U, int Kv)
{
    const bool mitZahl = std::any_of(Text.begin(), Text.end(), [](QChar c) { return c.isDigit(); });
    if (!mitZahl || !GlobalBibHandler->UebersDa(U) || GlobalBibHandler->IstTis(U, tis2NoStelle))
        return;
    // The parser reports through the same global error, so number and text are put aside and the
    // error is cleared before the second attempt.
    const int32_t nichts = HoleFehler();
    const QString nichtsText = GlobalFehlerText.get();
    LoescheFehler();
    // Only the error of this trial run matters; its result is thrown away.
    IErgebnisPtr probe = NeuesErgebnisStd();
    QString s = Text.trimmed();
    TStelle def = TStelle::Create(U, 255, 255, 255);
    GlobalBibHandler->StellenAngabe2ErgU(s, def, *probe, Kv);
    // A reference error such as 5 stays pending for the caller to show. Any other outcome, such as
    // 12 or no error, brings the saved one back.
    if (istStellenFehler(HoleFehler()))
        return;
    SetzeFehlerMitText(nichts, nichtsText);
}

// The drop-down of the OK button: each target once, and under
// "Voreinstellung" the target that Enter uses from then on.
void zielMenueEinrichten(TMainForm &MF)
{
    TVollMainForm *M = MF.M;
    TVeskAction *ok = M->aclMain ? M->aclMain->Find(QStringLiteral("AcZEingabezeileOk")) : nullptr;
    // An OK command that already has a menu was set up before, so a repeated call does not build a
    // second one.
    if (!ok || ok->menu())
        return;
    auto *menue = new QMenu(M);
    menue->setObjectName(QStringLiteral("dxBarPopupMenuEingabeleisteZiel"));
    // Names without a command are skipped, so the menu may be shorter than the list of names.
    auto dazu = [M](QMenu *m, const char *name) {
        if (TVeskAction *a = M->aclMain->Find(QString::fromLatin1(name)))
            m->addAction(a);
    };
    for (const char *name : {"AcZZielNeuAnz", "AcZZielAktAnz", "AcZZielNeuTxt", "AcZZielAktTxt",
                             "AcZZielExt", "AcZZielListe", "AcZZielNeben"})
        dazu(menue, name);
    if (TVeskAction *v = M->aclMain->Find(QStringLiteral("AcZZielVoreinstellung"))) {
        auto *vor = new QMenu(menue);
        vor->setObjectName(QStringLiteral("dxBarSubItemZielVoreinstellung"));
        for (const char *name : {"AcZZielDefNeuAnz", "AcZZielDefAktAnz", "AcZZielDefNeuTxt",
                                 "AcZZielDefAktTxt", "AcZZielDefExt", "AcZZielDefNeben"})
            dazu(vor, name);
        v->setMenu(vor);
        menue->addSeparator();
        menue->addAction(v);
    }
    // The marks are refreshed at each opening, because the default target may have changed and
    // because clicking a checkable command toggles its own mark.
    QObject::connect(menue, &QMenu::aboutToShow, menue, [&MF] { ZielHaekchenSetzen(MF); });
    OkKnopfZieleZeigen(MF, true);
}

} // namespace

// Null before the first set-up and after the main window has destroyed the line.
QComboBox *Eingabezeile() { return inputLine.data(); }

QLineEdit *EingabeEditHolen() { return inputLine ? inputLine->lineEdit() : nullptr; }

// Tab and group are found by these texts, so they must match the ribbon's. Without the ribbon, the
// tab or the group nothing is added.
void InsSchnellsuche(TVollMainForm *M, QWidget *W)
{
    platform::Ribbon *r = M ? M->dxRibbon : nullptr;
    if (!r)
        return;
    const int tab = r->tabIndex(QStringLiteral("Start"));
    const int gruppe =
        tab >= 0 ? int(r->groupCaptions(tab).indexOf(QStringLiteral("Schnellsuche"))) : -1;
    if (gruppe >= 0)
        r->addWidget(tab, gruppe, W);
}

// The pointer is cleared only by the form it refers to, so taking down an earlier form does not
// cut off one that was bound later.
void EingabezeileTrennen(TMainForm &MF)
{
    TextfensterTrennen(MF);
    if (boundForm == &MF)
        boundForm = nullptr;
}

void EingabezeileEinrichten(TMainForm &MF)
{
    boundForm = &MF;
    TVollMainForm *M = MF.M;
    if (!M)
        return;
    TextfensterVerbinden(MF);
    TextauswahlEinrichten(MF);
    if (!inputLine) {
        auto *c = new QComboBox(M);
        c->setObjectName(QStringLiteral("dxreZEingabezeileEingabe"));
        c->setEditable(true);
        // eingabeUebernehmen keeps the history; Qt's own insertion on Enter would bypass its order
        // and limit.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setMinimumWidth(220);
        c->setToolTip(
            QStringLiteral("Stelle, Stichwort oder Begriff eingeben und mit Eingabe anzeigen"));
        // The combo box gets the keys first and hands them to its edit
        // without event filters, so the keys are watched on both.
        auto *tasten = new InputLineKeys(c);
        c->installEventFilter(tasten);
        c->lineEdit()->installEventFilter(tasten);
        // The command refresh knows the input line by this class name.
        c->lineEdit()->setProperty("vclKlasse", QByteArrayLiteral("TcxMRUEdit"));
        // The line as the owner of its edit, for the commands' guard.
        c->setProperty("vclKlasse", QByteArrayLiteral("TcxMRUEdit"));
        inputLine = c;
        InsSchnellsuche(M, c);
    }
    // Assigning OnExecute replaces an earlier handler, so binding again does not make a command
    // run twice.
    auto befehl = [M](const char *name, std::function<void()> f) {
        if (TVeskAction *a = M->aclMain ? M->aclMain->Find(QString::fromLatin1(name)) : nullptr)
            a->OnExecute = [f = std::move(f)](TVeskAction *) { f(); };
    };
    befehl("AcZEingabezeileOk", [&MF] { EingabeOk(MF, true); });
    zielMenueEinrichten(MF);
    // These commands evaluate the line once for their target and leave the stored default alone.
    static const std::pair<const char *, int> einmal[] = {
        {"AcZZielAktAnz", zielAktAnzeige}, {"AcZZielNeuAnz", zielNeueAnzeige},
        {"AcZZielAktTxt", zielAktTextv},   {"AcZZielNeuTxt", zielNeueTextv},
        {"AcZZielExt", zielExtern},        {"AcZZielListe", zielNeueAnzeigeListe},
        {"AcZZielNeben", zielNebenanzeige}};
    // These commands only store the target for later use by Enter and OK; they evaluate nothing.
    static const std::pair<const char *, int> immer[] = {
        {"AcZZielDefAktAnz", zielAktAnzeige}, {"AcZZielDefNeuAnz", zielNeueAnzeige},
        {"AcZZielDefAktTxt", zielAktTextv},   {"AcZZielDefNeuTxt", zielNeueTextv},
        {"AcZZielDefExt", zielExtern},        {"AcZZielDefListe", zielNeueAnzeigeListe},
        {"AcZZielDefNeben", zielNebenanzeige}};
    // The form "ziel = ziel" makes a copy, because a C++17 lambda cannot capture a structured
    // binding by its name.
    for (const auto &[name, ziel] : einmal)
        befehl(name, [&MF, ziel = ziel] {
            eingabeUebernehmen();
            EingabezeileAuswerten(MF, ziel);
        });
    for (const auto &[name, ziel] : immer)
        befehl(name, [&MF, ziel = ziel] { ZielSetzen(MF, ziel); });

    if (TVeskAction *a = M->aclMain ? M->aclMain->Find(QStringLiteral("AcWZurueckVorKlappListe"))
                                    : nullptr)
        if (!a->menu()) {
            auto *liste = new QMenu(M);
            liste->setObjectName(QStringLiteral("dxBarListItemWZurueckVorEintrag"));
            // Filled on opening, since the active display and its entries change after set-up.
            QObject::connect(liste, &QMenu::aboutToShow, liste,
                             [&MF, liste] { ZurueckVorListeFuellen(MF, *liste); });
            a->setMenu(liste);
        }
    // The stand-in widget of the input line as active container.
    TWidgetEingabe::HauptBefehle = M->aclMain;
    // Looking for an existing child first keeps a repeated set-up from adding a second one.
    if (!M->findChild<TWidgetEingabe *>(QString(), Qt::FindDirectChildrenOnly)) {
        auto *w = new TWidgetEingabe(M);
        w->AfterConstruction();
        w->hide();
    }
    EingabeHistorieLaden();
    ZielHaekchenSetzen(MF);
}

void EingabeHistorieLaden()
{
    IVeskIni *i = settingsFile();
    if (!inputLine || !i)
        return;
    QStringList l;
    i->LoadMruStringsFromIni(l, kHistoryName, kHistoryMax);
    // Clearing and refilling an editable combo box overwrites its edit, so half-typed text is put
    // aside and restored. An empty line stays empty instead of showing the first entry.
    const QString jetzt = inputLine->currentText();
    inputLine->clear();
    inputLine->addItems(l.mid(0, kHistoryMax));
    inputLine->setEditText(jetzt);
}

// Hands the entries over in display order, newest first. While writing is disabled the history
// lives in memory alone.
void EingabeHistorieSpeichern()
{
    IVeskIni *i = settingsFile();
    if (!inputLine || !i || i->WriteDisabled())
        return;
    QStringList l;
    for (int n = 0; n < inputLine->count() && n < kHistoryMax; ++n)
        l << inputLine->itemText(n);
    i->SaveMruStringsToIni(l, kHistoryName);
}

// MitSender is true for the OK command, which also writes the history to the settings; Enter
// passes false and updates the drop-down alone.
void EingabeOk(TMainForm &MF, bool MitSender)
{
    eingabeUebernehmen();
    if (MitSender)
        EingabeHistorieSpeichern();
    // Turns away a call that arrives while an evaluation is still running. Its text has already
    // entered the history by then.
    if (MF.MFD->MacheEingabezeileBlock)
        return;
    MF.MFD->MacheEingabezeileBlock = true;
    const int ziel = settings() ? settings()->GetInt(kiSsEingabefeldZiel) : zielAktAnzeige;
    EingabezeileAuswerten(MF, ziel);
    MF.MFD->MacheEingabezeileBlock = false;
}

// Stops after any error that was shown, and silently when the input yields Nichts without an
// error. Otherwise the same result object is placed first and then added to the course of results.
void EingabezeileAuswerten(TMainForm &MF, int Ziel)
{
    if (!worksLoaded()) {
        SetzeFehler(1);
        ZeigeUndLoescheFehler(MF.M);
        return;
    }
    if (!GlobalVerfuegbar[vfgEingabeZ])
        return;
    // An error left over from an earlier action would otherwise be shown as the outcome of this
    // input.
    LoescheFehler();
    QString text = inputLine ? inputLine->currentText() : QString();
    const uint8_t u = EingabeleisteUebers();
    // In Hebrew mode new characters go in on the left, so typing a, b, c leaves "cba" in the line;
    // reversing gives "abc" in typing order. Only this copy is turned, not the visible text.
    if (MF.MFD->EingabehilfeFont == efHebraeisch)
        std::reverse(text.begin(), text.end());
    IErgebnisPtr erg = NeuesErgebnisStd();
    const int kv = settings() ? settings()->GetInt(kiKonvention) : 0;
    const TEingabeTyp typ = EingabeAuswerten(*GlobalBibHandler, text, u, kv,
                                             MF.MFD->EingabehilfeFont == efGalatia, *erg);
    // Code 82 stands for "nothing found" here and gives way only if a second parse yields a
    // reference error.
    if (typ == TEingabeTyp::Nichts && HoleFehler() == 82)
        stellenFehlerStattNichtsGefunden(text, u, kv);
    if (ZeigeUndLoescheFehler(MF.M))
        return;
    if (typ == TEingabeTyp::Nichts)
        return;
    // The list is tidied before it is placed and recorded, so both steps get the same entries.
    BereinigeListeNachEinstellung(*erg->GetListe(),
                                  settings() && settings()->GetBool(kbSortStLstEingabe));
    MF.PutErgebnis(int(typ), Ziel, false, 0, erg, QString());
    MF.FkAddVerlauf(erg);
}

// Marks the command of the stored target. Without settings the value 0 matches none, and all marks
// are removed.
void ZielHaekchenSetzen(TMainForm &MF)
{
    TVollMainForm *M = MF.M;
    if (!M || !M->aclMain)
        return;
    const int ziel = settings() ? settings()->GetInt(kiSsEingabefeldZiel) : 0;
    // These numbers are compared with the value ZielSetzen stored from the named target constants,
    // so the two have to agree.
    static const std::pair<const char *, int> ziele[] = {
        {"AcZZielAktAnz", 1}, {"AcZZielNeuAnz", 2}, {"AcZZielAktTxt", 3}, {"AcZZielNeuTxt", 4},
        {"AcZZielExt", 5},    {"AcZZielListe", 6},  {"AcZZielNeben", 7}};
    for (const auto &[name, nr] : ziele)
        if (TVeskAction *a = M->aclMain->Find(QString::fromLatin1(name))) {
            a->setCheckable(true);
            a->setChecked(nr == ziel);
        }
}

// With false the menu is only detached: it stays a child of the main window and is found again by
// its object name when the targets return.
void OkKnopfZieleZeigen(TMainForm &MF, bool MitZielen)
{
    TVollMainForm *M = MF.M;
    if (!M || !M->aclMain)
        return;
    TVeskAction *ok = M->aclMain->Find(QStringLiteral("AcZEingabezeileOk"));
    auto *ziele = M->findChild<QMenu *>(QStringLiteral("dxBarPopupMenuEingabeleisteZiel"));
    if (!ok || !ziele)
        return;
    ok->setMenu(MitZielen ? ziele : nullptr);
    // The ribbon makes its own buttons: the OK button gets or loses its arrow here.
    if (platform::Ribbon *r = M->dxRibbon)
        r->setButtonMenu(ok, MitZielen ? ziele : nullptr);
}

// The value is stored first, because the marks are read back from the settings.
void ZielSetzen(TMainForm &MF, int Ziel)
{
    if (TKnfData *k = settings())
        k->SetInt(kiSsEingabefeldZiel, Ziel);
    ZielHaekchenSetzen(MF);
}

// Rebuilds the menu from the active display and checks its current position: with three captions
// and position 1, the second entry is checked.
void ZurueckVorListeFuellen(TMainForm &MF, QMenu &Liste)
{
    IWidgetTextanzeige *t = activeTextDisplay(MF);
    if (!t)
        return;
    Liste.clear();
    const QStringList l = t->HoleZVCaptions();
    const int pos = t->HoleZVPosition();
    for (int i = 0; i < l.size(); ++i) {
        QAction *a = Liste.addAction(l.at(i));
        a->setCheckable(true);
        a->setChecked(i == pos);
        // The index is the entry's place in HoleZVCaptions and goes unchanged to ZVHolen, so the
        // menu must keep the order of that list.
        QObject::connect(a, &QAction::triggered, &Liste,
                         [&MF, i] { ZurueckVorEintragExecute(MF, i); });
    }
}

// The active display is looked up again at the click; without one nothing happens.
void ZurueckVorEintragExecute(TMainForm &MF, int Index)
{
    if (IWidgetTextanzeige *t = activeTextDisplay(MF))
        t->ZVHolen(Index);
}

// Offers a request for a passage (1), a keyword (2) or a term (other values) to the active window.
// True means the window took it. False with Weiter set means that none could and the caller may go
// on; false with Weiter clear means that an error was reported.
bool AnfrageAnAktiveAnzeige(TMainForm &MF, int Art, bool &Weiter)
{
    Weiter = false;
    if (!worksLoaded()) {
        SetzeFehler(1);
        ZeigeUndLoescheFehler(MF.M);
        return false;
    }
    if (Art == 2 && !GlobalBibHandler->IstTisAny(tis2Stichwort)) {
        SetzeFehler(218);
        ZeigeUndLoescheFehler(MF.M);
        return false;
    }
    if (Art == 2) {
        // A keyword request starts in an edition that has a keyword index.
        TAngabeDlgData &data = GlobalAngabeDlgData();
        // The field is unsigned while the call changes an int, hence the copy out and back.
        int auswahl = int(data.Begriff.Auswahl);
        GlobalBibHandler->SetzeAuswahlAufAusgabeIst(auswahl, 1, tis2Stichwort, true);
        data.Begriff.Auswahl = uint32_t(auswahl);
    }
    const bool erlaubt = GlobalVerfuegbar[Art == 3 ? vfgEwStelle : vfgKfgErw];
    QMdiArea *a = MF.M ? MF.M->MdiArea : nullptr;
    QMdiSubWindow *s = a ? a->activeSubWindow() : nullptr;
    auto *t = s ? dynamic_cast<IWidgetTextanzeige *>(s->widget()) : nullptr;
    const Qt::WindowStates z = s ? s->windowState() : Qt::WindowNoState;
    // Flags are masked rather than compared, since Qt may also report WindowActive. A keyword
    // request needs a window that is neither minimised nor maximised; the others only rule out
    // minimised.
    const bool zustandOk = Art == 2 ? !(z & (Qt::WindowMinimized | Qt::WindowMaximized))
                                    : !(z & Qt::WindowMinimized);
    if (erlaubt && t && zustandOk) {
        if (Art == 1)
            t->AcTStellenangabeExecute(nullptr);
        else if (Art == 2)
            t->AcTStichwortExecute(nullptr);
        else
            t->AcTBegriffExecute(nullptr);
        return true;
    }
    // A document window evaluates its own selection.
    auto *tv = s ? dynamic_cast<IWidgetTextv *>(s->widget()) : nullptr;
    if (erlaubt && tv && zustandOk) {
        if (Art == 1)
            tv->AcTStellenangabeExecute();
        else if (Art == 2)
            tv->AcTStichwortExecute();
        else
            tv->AcTBegriffExecute();
        return true;
    }
    Weiter = true;
    return false;
}

// Picks the style for a result type and an edition. For types 1 to 9 the configured assignment
// decides, or the built-in table if there is none; a type such as 12 skips both and gets style 1.
// An edition that is not present is looked up with number 0.
TStil VorlageFuer(int typ, uint8_t U)
{
    TKnfData *k = settings();
    if (!k)
        return TStil();
    const int32_t bibNr = GlobalBibHandler && GlobalBibHandler->UebersDa(U)
                              ? GlobalBibHandler->BibNrAnhandUebers(U)
                              : 0;
    int n = 1;
    if (k->VorlagenZuordnung && typ >= 1 && typ <= 9)
        n = k->VorlagenZuordnung->VorlagenummerAnhand(typ, bibNr);
    else if (typ >= 1 && typ <= 9)
        n = kVorlageZielStandard[size_t(typ)];
    // A number outside the permitted range falls back to 1 instead of reaching Vorlage.
    if (n < kVorlageMin || n > kVorlageMax)
        n = 1;
    return k->Vorlage(n);
}

// Quiet lets an empty list through and, for documents, leaves errors pending instead of showing
// them.
void ErgebnisPlatzieren(TMainForm &MF, int typ, int id, bool Quiet, uint8_t AU, IErgebnisPtr &AErg,
                        const QString &SI)
{
    if (!AErg || !AErg->GetListe())
        return;
    // Ctrl swaps the current and a new text display.
    if (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) {
        // The modifiers are read from the keyboard at this moment, not from the last event, so
        // Ctrl must still be held when the result is placed.
        if (id == zielAktAnzeige)
            id = zielNeueAnzeige;
        else if (id == zielNeueAnzeige)
            id = zielAktAnzeige;
    }
    TOperatorenStellenListe &liste = *AErg->GetListe();
    if (liste.Count() == 0 && !Quiet)
        return;
    // The edition of the first entry decides style and format for the whole list; it stays 0 when
    // the list is empty.
    uint8_t u = 0;
    if (liste.Count() > 0) {
        TStelle von, bis;
        liste.GetVonBis(von, bis, 0);
        u = von.U;
    }
    TKnfData *k = settings();
    // Where the RTF feature is available the setting decides; otherwise the edition itself must
    // permit it.
    const bool rtf = GlobalVerfuegbar[vfgRtf]
                         ? (k && k->GetBool(kbTransferRtf))
                         : (u != 0 && GlobalBibHandler && GlobalBibHandler->UebersDa(u)
                            && GlobalBibHandler->IstTis(u, tisErlaubtRtfKompakt));
    TStil stil = VorlageFuer(typ, u);
    QObject *owner = MF.M;

    auto neueAnzeige = [&] {
        MF.FkBibWinFormCreateErg(stil, AErg, 0, nullptr);
        ZeigeLeeresFormular();
    };
    switch (id) {
    case zielAktAnzeige:
        if (IWidgetTextanzeige *t = firstTextDisplay(MF))
            t->ListToAnzeige(AErg, &stil);
        else
            neueAnzeige();
        break;
    case zielNeueAnzeige:
    case zielNeueAnzeigeListe:
        // A pending error is shown in place of the new display.
        if (!ZeigeUndLoescheFehler(owner))
            neueAnzeige();
        break;
    case zielAktTextv:
    case zielNeueTextv: {
        // Asked before a document is looked up or created, so declining a long list leaves no
        // empty window behind.
        if (!FrageBeiVielenStellen(owner, liste, kFrageAbStellen))
            return;
        // Documents take the style of type 7, whatever type the result has.
        stil = VorlageFuer(7, u);
        // The current document is the first one that may be edited.
        IWidgetTextv *t = id == zielAktTextv ? MF.M->ErstesTextvFenster(true) : nullptr;
        // Reached for a new document, and also for the current one when no editable document is
        // open.
        if (!t)
            t = dynamic_cast<IWidgetTextv *>(MF.CreateTextvI(0, 4, QString(), stil, false));
        if (t)
            t->HoleErgebnis(rtf, AU, *AErg, SI);
        // Error 14 is dropped here, so it is not shown even when Quiet is false.
        if (HoleFehler() == 14)
            LoescheFehler();
        if (!Quiet)
            ZeigeUndLoescheFehler(owner);
        break;
    }
    case zielExtern:
        if (!FrageBeiVielenStellen(owner, liste, kFrageAbStellen))
            return;
        if (GlobalTransferHandler)
            GlobalTransferHandler->HoleErgebnis(rtf, AU, *AErg);
        break;
    case zielNebenanzeige:
        if (!ZeigeUndLoescheFehler(owner)) {
            // Without a side text display (its panel closed) nothing is shown.
            if (auto *t = dynamic_cast<IWidgetTextanzeige *>(MF.MFD->NebenfensterAnzeige))
                t->TakeList(AErg, &stil);
        }
        break;
    default:
        break;
    }
}
