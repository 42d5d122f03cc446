/*
 * Finds out which container holds the focus and brings the program's commands, bars and
 * availability table into line with it. UpdateSymbole is the centre: it classifies the focused
 * control by walking up its parents, stops when nothing has changed since the last run, and
 * otherwise fills the table, passes the focus from the old widget to the new one and updates the
 * action handlers. What it records in MFD().Last, paired with a guarded pointer kept here, decides
 * the next comparison and tells StandardAktion which widget a command goes to. The remaining
 * functions copy action state to buttons, build navigation and template captions, and store bar
 * item visibility.
 */
#include "shell/ui/symbol_refresh.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/configuration_io.h"
#include "core/language.h"
#include "shell/startup.h"
#include "shell/ui/data_module.h"
#include "core/vocabulary/last_error.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMdiSubWindow>
#include <QPointer>
#include <QToolButton>

#include <cstdlib>

namespace {

// The control of the last refresh, watched: the record in the form data is
// a plain pointer, and a widget may be gone by the next refresh.
QPointer<QWidget> &lastControl()
{
    // QPointer turns null when its widget is destroyed, so a new widget that happens to get the
    // same address is not mistaken for the recorded one.
    static QPointer<QWidget> p;
    return p;
}

// A recorded container counts as valid only if it is not null and the guarded pointer still holds
// the same address. Check this before following Last.ActiveContainer, because the plain pointer
// may dangle.
bool lastControlValid(const TActControlInfo &Last)
{
    return Last.ActiveContainer && lastControl().data() == Last.ActiveContainer;
}

bool isClass(const QObject *O, const char *Name) { return IstKlasse(O, Name); }

bool isPanel(const QWidget *W) { return isClass(W, "TPanel"); }

// Asks for a flag only after the handler has confirmed that slot U is present; without a handler
// or a work the answer is false.
bool workHasFlag(uint8_t U, int Flag)
{
    TBibHandler *b = GlobalBibHandler;
    return b && b->UebersDa(U) && b->TVorBibHandler::DescIst(U, Flag);
}

// Brackets a scope, so the end call also runs on the early returns of UpdateSymbole.
struct BarUpdate {
    ISymbolHost &Host;
    explicit BarUpdate(ISymbolHost &H) : Host(H) { Host.BarBeginUpdate(); }
    ~BarUpdate() { Host.BarEndUpdate(); }
};

// The same bracket for the optional global callbacks. Each one is tested separately, since either
// may be unset.
struct WidgetUpdate {
    WidgetUpdate()
    {
        if (GlobalWidgetRueckrufe.FkBeginUpdate)
            GlobalWidgetRueckrufe.FkBeginUpdate();
    }
    ~WidgetUpdate()
    {
        if (GlobalWidgetRueckrufe.FkEndUpdate)
            GlobalWidgetRueckrufe.FkEndUpdate();
    }
};

void actionHandlerForWidget(IWidget *W, TActiveContainerTyp Act)
{
    if (W)
        ActionhandlerAktualisieren(W->GetWgActionhandler(), Act);
}

void mainFormActionsFromParent(TActionhandler *H)
{
    if (H)
        for (TActionList *l : H->Actionlists)
            UebernehmeMainFmActionVonParent(l);
}

// The host's own step runs first, then the global callback if one is set.
void doComponentsTB(ISymbolHost &Host)
{
    Host.FkDoComponentsTB();
    if (GlobalWidgetRueckrufe.FkDoComponentsTB)
        GlobalWidgetRueckrufe.FkDoComponentsTB();
}

} // namespace

bool ISymbolHost::BibHandlerDa() const { return GlobalBibHandler != nullptr; }

QWidget *ISymbolHost::ScreenActiveControl() const
{
    if (QWidget *f = QApplication::focusWidget())
        return f;
    // Right after a modal dialog has closed, and while another program is in
    // front, no widget has the focus: the active control is then the one the
    // form gives the focus back to, so that a refresh in between keeps the
    // container (and the ribbon its tab).
    QWidget *form = QApplication::activeWindow();
    // With no active window the main form is asked for the child that would get the focus back;
    // the result is still null if it has none.
    if (!form)
        form = const_cast<ISymbolHost &>(*this).MainForm();
    return form ? form->focusWidget() : nullptr;
}

TVeskAction *ISymbolHost::MainFormAction(const QString &Name) const
{
    TActionhandler *h = const_cast<ISymbolHost *>(this)->MFD().ActionhandlerMain;
    return h ? h->Find(Name) : nullptr;
}

// --- Active container ------------------------------------------------------------

IWidget *WidgetVonControl(QWidget *Control)
{
    // An MDI sub-window is only the frame, so its content is what gets tested for IWidget. The
    // cast accepts a null Control and then yields null.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(Control))
        Control = sub->widget();
    return dynamic_cast<IWidget *>(Control);
}

void GetActiveContainer(const ISymbolHost &Host, TActiveContainerTyp &Act, QWidget *&WinControl)
{
    QWidget *c = Host.ScreenActiveControl();
    if (!c)
        c = const_cast<ISymbolHost &>(Host).MainForm();
    GetActiveContainerPrim(Host, Act, WinControl, c);
}

void GetActiveContainerPrim(const ISymbolHost &Host, TActiveContainerTyp &Act, QWidget *&WinControl,
                            QWidget *Control)
{
    // Both results are set before the first return, so a caller gets actNone and the control it
    // passed in when nothing below matches.
    Act = actNone;
    WinControl = Control;
    if (!Control)
        return;
    // When the focus is on an MDI frame, only its content is considered. Without an IWidget
    // inside, the kind stays actNone and the parents are not searched.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(Control)) {
        if (IWidget *w = dynamic_cast<IWidget *>(sub->widget())) {
            WinControl = sub->widget();
            Act = w->WgActiveContainerTyp();
        }
        return;
    }
    QWidget *mainForm = const_cast<ISymbolHost &>(Host).MainForm();
    // Walks from the innermost control outwards and the first match wins, so the order of the
    // tests matters. Apart from the IWidget case, WinControl keeps the control the walk started
    // from, not the ancestor that matched.
    for (QWidget *c = Control; c; c = c->parentWidget()) {
        const QString name = c->objectName();
        if (IWidget *w = dynamic_cast<IWidget *>(c)) {
            // The widget itself stands for all its inner controls, so that
            // focus moving inside one widget costs no refresh.
            WinControl = c;
            Act = w->WgActiveContainerTyp();
            return;
        }
        if (isClass(c, "TFrameOnlineHilfe")) {
            Act = actHilfe;
            return;
        }
        if (name == QLatin1String("tlbrLiedNoten") || name == QLatin1String("tlbrLiedAkkorde")
            || name == QLatin1String("EditorParentForm")) {
            Act = actDivWerkzeug;
            return;
        }
        // Must come before the next test, which accepts the same inner edit class: a combo box
        // edit whose grandparent is a panel belongs to a dialog, any other one to the input line.
        if (isClass(c, "TcxCustomComboBoxInnerEdit") && c->parentWidget()
            && isPanel(c->parentWidget()->parentWidget())) {
            Act = actDialog;
            return;
        }
        if (isClass(c, "TcxMRUEdit") || isClass(c, "TcxCustomComboBoxInnerEdit")) {
            Act = actEingabe;
            return;
        }
        if (name == QLatin1String("tlbrTextverarb")) {
            Act = actTxtFormat;
            return;
        }
        if (isClass(c, "TSplashForm")) {
            Act = actSplash;
            return;
        }
        if (qobject_cast<QDialog *>(c) || isClass(c, "TDialogForm")
            || isClass(c, "TdxBarSkinnedCustomizationForm") || isClass(c, "TPreviewComboBox")) {
            Act = actDialog;
            return;
        }
        // The ribbon keeps the commands of the window that had the focus before.
        if (isClass(c, "TdxRibbonTabGroupsPopupWindow") || c->inherits("platform::Ribbon")) {
            Act = actRibbon;
            return;
        }
        // Reached only when no more specific container lies between the control and the main form.
        if (c == mainForm) {
            Act = actMain;
            return;
        }
    }
}

// --- Navigation commands --------------------------------------------------------

uint8_t SymbolsatzVonWerk(const TStelle &St)
{
    TBibHandler *b = GlobalBibHandler;
    // Sets an error and still returns a usable set. UpdateSymbole calls this before it reads
    // HoleFehler, so the error switches off its flag tests for the passage's work.
    if (!b) {
        SetzeFehler(feKeinWerk);
        return 1;
    }
    const uint8_t s = b->Symbole(St);
    // Values outside 1 to 4 fall back to set 1.
    return s >= 1 && s <= 4 ? s : 1;
}

const std::array<TNavigationsAktion, 10> &NavigationsAktionen()
{
    static const std::array<TNavigationsAktion, 10> t = {{
        {"AcBParallelanzeige", 1, -1},
        {"AcWN1", 2, 3},
        {"AcWN2", 3, 4},
        {"AcWN3", 4, 5},
        {"AcWAT", 5, -1},
        {"AcWNT", 6, -1},
        {"AcWVT", 7, -1},
        {"AcWV1", 8, 2},
        {"AcWV2", 9, 1},
        {"AcWV3", 10, 0},
    }};
    return t;
}

// For set 1 and offset 3 this gives 1001000 + 10 + 3 = 1001013, and the matching hint is 1001113.
int NavigationsTextNummer(uint8_t Symbolsatz, int Textoffset)
{
    return 1001000 + 10 * Symbolsatz + Textoffset;
}

QString NavigationsIconName(int Nummer, uint8_t Symbolsatz, int Sprache, int SymbolDesign)
{
    // One picture per command, the same as in the command table: the arrows
    // mean the same step in every symbol set, language and design.
    static const char *const kIcons[10] = {
        "view-split-left-right", "go-down", "go-next",     "go-last",  "go-home", "go-next",
        "go-previous",           "go-up",   "go-previous", "go-first",
    };
    // Nummer counts from 1 while the table counts from 0; a number outside 1 to 10 gives an empty
    // name, which the caller takes as "leave the icon alone".
    if (Nummer < 1 || Nummer > 10)
        return QString();
    return QString::fromLatin1(kIcons[Nummer - 1]);
}

void NavigationsSymbolSetzen(TVeskAction *Action, int Nummer, int Textoffset, uint8_t Symbolsatz)
{
    if (!Action)
        return;
    int sprache = 1;
    // The language index follows from the work number: 20000 gives 1 and 20005 gives 6, while
    // 20006 would give 7 and falls back to 1.
    if (const TBibDesc *d = TLang::SprachDesc) {
        sprache = d->BibNr - 20000 + 1;
        if (sprache < 1 || sprache > 6)
            sprache = 1;
    }
    const int design = GlobalKfgObjekt ? GlobalKfgObjekt->GetInt(kiSymbolDesign) : 0;
    const QString icon = NavigationsIconName(Nummer, Symbolsatz, sprache, design);
    if (!icon.isEmpty())
        Action->setIcon(CommandIcon(icon, Action->text()));
    // Commands with offset -1 get their icon above but keep their caption and hint.
    if (Textoffset < 0)
        return;
    const QString caption = TLang::HoleStringW(NavigationsTextNummer(Symbolsatz, Textoffset));
    const QString hint = TLang::HoleStringW(NavigationsTextNummer(Symbolsatz, Textoffset) + 100);
    // The parent may be null, in which case only the command itself is changed.
    for (TVeskAction *a : {Action, Action->XParentAction()}) {
        if (!a)
            continue;
        // A text the language table lacks leaves what the command shows.
        if (!caption.isEmpty())
            a->setText(caption);
        if (!hint.isEmpty()) {
            a->setToolTip(hint);
            a->setStatusTip(hint);
        }
    }
}

// --- The refresh ------------------------------------------------------------------

void UpdateSymbole(ISymbolHost &Host, bool MitDialog)
{
    BarUpdate bar(Host);
    if (!Host.BibHandlerDa())
        return;
    // Cleared before Running is tested, so a pending request is used up even when the refresh
    // stops at the next check.
    GlobalSymboleNeu = false;
    TMainFormData &mfd = Host.MFD();
    if (!mfd.Running)
        return;
    Host.FensterleisteAktualisieren();
    Host.FkSetFunktionenVoll();
    TActiveContainerTyp act = actNone;
    QWidget *ctl = nullptr;
    GetActiveContainer(Host, act, ctl);
    // With MitDialog, a focus in the ribbon or a dialog is treated as one in the main form;
    // otherwise the switch below would end the refresh.
    if (MitDialog && (act == actRibbon || act == actDialog)) {
        act = actMain;
        ctl = Host.MainForm();
    }
    // These containers leave Last untouched, so the commands go on acting on the window that was
    // active before. The splash window keeps its kind but is replaced by the main form as the
    // control.
    switch (act) {
    case actDivWerkzeug:
    case actRibbon:
    case actDialog:
    case actHilfe:
    case actSonstiges:
    case actDummy:
        return;
    case actSplash:
        ctl = Host.MainForm();
        break;
    default:
        break;
    }
    if (Host.EingabehilfeSichtbar())
        return;
    // Worked out once, before Last is overwritten, because the comparison, the focus hand-over and
    // the context change below all depend on the old record.
    const bool lastGueltig = lastControlValid(mfd.Last);
    // An equal kind and address are not enough: the recorded control must still exist, unless
    // there is no control at all.
    if (act == mfd.Last.Act && ctl == mfd.Last.ActiveContainer && (lastGueltig || !ctl))
        return;

    // Akt takes the focused control itself, whereas Last, written at the end, takes the input
    // frame when the focus is in the input line.
    mfd.Akt = {act, ctl};
    Host.FenstermenueEntfernen();
    const bool child = Host.MdiChildDa();
    if (act == actEingabe && Host.Eingabeframe())
        ctl = Host.Eingabeframe();
    IWidget *widget = WidgetVonControl(ctl);
    TVerfuegbarTabelle &v = GlobalVerfuegbar;

    if (widget) {
        // Set 4 is the default; only a widget of type wtTextanz takes its set from the work of its
        // current passage.
        mfd.Symbolsatz = 4;
        if (widget->WgTyp() == wtTextanz)
            mfd.Symbolsatz = SymbolsatzVonWerk(widget->WgAktStelle());
        for (const TNavigationsAktion &n : NavigationsAktionen())
            NavigationsSymbolSetzen(Host.MainFormAction(QString::fromLatin1(n.Name)), n.Nummer,
                                    n.Textoffset, mfd.Symbolsatz);
        const uint8_t uA = widget->WgAktStelle().U;
        // The error state has to be read before LoescheFehler clears it below. With slot 0 or an
        // error set, istA answers false for every flag.
        const bool mitA = uA != 0 && HoleFehler() == 0;
        const auto istA = [&](int f) { return mitA && workHasFlag(uA, f); };
        const uint8_t uE = Host.EditionswahlSlot();
        const auto istE = [&](int f) { return workHasFlag(uE, f); };
        LoescheFehler();

        v[vfgChild] = child;
        v[vfgAsChild] = true;
        const bool desktop = GlobalKfgObjekt && !GlobalKfgObjekt->GetString(ksDskName).isEmpty();
        // The table is both read and written here: entries such as vfgDskSaveL and vfgIntTextv
        // must already hold their values, and vfgAktGrfDrk has to be set before the two entries
        // that use it.
        v[vfgWinAllCl] = child || (v[vfgDskSaveL] && desktop);
        v[vfgAktGrfDrk] = true; // printing and copying pictures is always allowed
        v[vfgZurIntTx] = v[vfgAktGrfDrk] && v[vfgIntTextv];
        v[vfgZurExtTx] = v[vfgAktGrfDrk] && v[vfgExtTextv];
        // For a text view this follows vfgIntTextv, for pictures, HTML and maps vfgGrafDrck, and
        // for any other kind it is false.
        v[vfgAktSpeiU] = (act == actTextver && v[vfgIntTextv])
                         || ((act == actGrafik || act == actHtml || act == actKarte)
                             && v[vfgGrafDrck]);
        v[vfgAktLat] = true;
        v[vfgAktGrie] = istE(tisEingabeGriechisch);
        v[vfgAktHebr] = istE(tisEingabeHebraeisch);
        // Since istA is false without a usable work, this entry is then true everywhere except in
        // the input line.
        v[vfgAktBib] = !istA(tis2NSynchronize) && act != actEingabe;
        v[vfgAktEing] = act == actEingabe;
        v[vfgAktInhalt] = act == actInhalt;

        TActionhandler *eigene = widget->GetWgActionhandler();
        mainFormActionsFromParent(eigene);

        // The old widget is told of the loss before the new one hears of the gain. It is skipped
        // if its control is gone, and also if old and new are the same widget.
        if (lastGueltig)
            if (IWidget *alt = WidgetVonControl(mfd.Last.ActiveContainer))
                if (alt != widget)
                    alt->WgFocusVerlust();
        widget->WgFocusErhalten();
        widget->WgUpdateSymbole();
        {
            // This inner scope closes the widget update bracket before the toolbars and single
            // bars are adjusted below.
            WidgetUpdate wu;
            ActionhandlerAktualisieren(mfd.ActionhandlerMain, act);
            for (IWidget *w : Host.SeitenWidgets())
                actionHandlerForWidget(w, act);
            ActionhandlerAktualisieren(Host.EingabeframeActionhandler(), act);
            for (IWidget *w : Host.MdiWidgets())
                actionHandlerForWidget(w, act);
            // The active widget's own handler comes after the general loops, and its links to the
            // main window's commands are taken over again before its checked states are passed on.
            if (eigene) {
                ActionhandlerAktualisieren(eigene, act);
                mainFormActionsFromParent(eigene);
                ParentDatenHolenAlle(eigene);
                SetzeCheckedInMainFormAlle(eigene);
            }
            doComponentsTB(Host);
            Host.BarsAnhandActions();
        }
        // The font name box also stays enabled while the focus is elsewhere, as long as the active
        // MDI child is a text view.
        const IWidget *aktivesChild = Host.AktiverMdiWidget();
        Host.SchriftnameboxEnabled(act == actTextver
                                   || (aktivesChild && aktivesChild->WgTyp() == wtTextver));
        Host.UpdateSymbolleisten();
        Host.BarSichtbar(QStringLiteral("dxBarNotizenHervorhebung"), v[vfgHervor]);
        Host.BarSichtbar(QStringLiteral("dxBarExportFormat"), v[vfgRtf]);
        v[vfgAktNfTxt] = Host.NebenfensterTextSichtbar();
        Host.FkSetzeVorlagenSchaltflaechen(widget->WgStil());
    } else {
        // Without a widget only the main window's commands are updated; the symbol set and the
        // table entries set above keep their earlier values.
        WidgetUpdate wu;
        ActionhandlerAktualisieren(mfd.ActionhandlerMain, act);
        Host.UpdateSymbolleisten();
        doComponentsTB(Host);
        Host.BarsAnhandActions();
    }

    const TActControlInfo neu{act, ctl};
    // A recorded control that no longer exists is reported as actDestroyed with a null pointer, so
    // the host never receives the dangling address. A record that was null from the start is
    // passed on as it is.
    Host.HandleContexts(lastGueltig || !mfd.Last.ActiveContainer
                            ? mfd.Last
                            : TActControlInfo{actDestroyed, nullptr},
                        neu);
    // Both records must change together, and only after HandleContexts has received the old one;
    // if they differ, lastControlValid treats the container as gone.
    mfd.Last = neu;
    lastControl() = ctl;
}

// Clearing Last defeats the "nothing changed" test, and Running is forced on for the call and then
// put back. As the old container is forgotten, its widget gets no WgFocusVerlust. The other early
// exits of UpdateSymbole still apply, and after one of those Last stays undefined.
void UnbedingtUpdateSymbole(ISymbolHost &Host, bool MitDialog)
{
    TMainFormData &mfd = Host.MFD();
    const bool running = mfd.Running;
    mfd.Last = {actUndefined, nullptr};
    mfd.Running = true;
    UpdateSymbole(Host, MitDialog);
    mfd.Running = running;
}

// --- Commands, controls and bar items ---------------------------------------------

void FensterleisteAktualisieren(const std::vector<QAbstractButton *> &Buttons,
                                const IWidget *AktiverMdiWidget)
{
    QAbstractButton *eigener = AktiverMdiWidget ? AktiverMdiWidget->GetWgFensterleisteItem()
                                                : nullptr;
    // Without a button for the active child, the whole bar keeps its present state.
    if (!eigener)
        return;
    for (QAbstractButton *b : Buttons)
        if (b) {
            // Qt ignores setChecked on a button that is not checkable, so this has to come first.
            b->setCheckable(true);
            b->setChecked(b == eigener);
        }
}

void UebernehmeAction(TVeskAction *Action, QWidget *Control)
{
    if (!Action || !Control)
        return;
    // Visibility comes from VisibleTool, not from the action's own visible state. This overload
    // does not copy the text; a tool button passed as a plain QWidget pointer ends up here too.
    Control->setVisible(Action->VisibleTool);
    Control->setEnabled(Action->isEnabled());
    Control->setToolTip(Action->toolTip());
}

void UebernehmeAction(TVeskAction *Action, QToolButton *Item)
{
    if (!Action || !Item)
        return;
    Item->setVisible(Action->VisibleTool);
    Item->setEnabled(Action->isEnabled());
    Item->setText(Action->text());
    Item->setToolTip(Action->toolTip());
}

void AktionenSetzenAcDmMainFmAction(TActionList *aclMain) { MainFmActionVerknuepfenListe(aclMain); }

void StandardAktion(ISymbolHost &Host, TVeskAction *Sender)
{
    if (!Sender)
        return;
    try {
        TMainFormData &mfd = Host.MFD();
        IWidget *w = nullptr;
        // While the text format bar has the focus, the recorded control lies in that bar and is no
        // widget, so the active MDI child stands in, provided it is a text view.
        if (mfd.Last.Act == actTxtFormat) {
            w = Host.AktiverMdiWidget();
            if (!w || w->WgTyp() != wtTextver)
                return;
        } else if (lastControlValid(mfd.Last)) {
            w = WidgetVonControl(mfd.Last.ActiveContainer);
        }
        if (!w || !w->GetWgActionhandler())
            return;
        TActionList *liste = w->GetWgActionhandler()->FirstActionList();
        if (!liste)
            return;
        TVeskAction *parent = Sender->XParentAction();
        for (TVeskAction *a : liste->Actions) {
            // Sender and target are matched through their common parent. A sender without a parent
            // matches nothing, even if the list holds commands that have none either.
            if (a->XParentAction() != parent || !parent)
                continue;
            // The handler receives the widget's own command, not the sender. The search ends at
            // the first match even when that command has no handler.
            if (a->OnExecute)
                a->OnExecute(a);
            // Every other command is followed by a refresh of the widget's symbols.
            if (a->objectName() != QLatin1String("AcZLTrackBarSpeed"))
                w->WgUpdateSymbole();
            break;
        }
    } catch (...) {
        // A command of a widget never takes the main window down.
    }
}

// --- Template commands and bar links --------------------------------------------------

QString VorlagenActionCaption(int Nr, const QString &Vorlagenname)
{
    const QString name = Vorlagenname.isEmpty() ? TLang::HoleStringW(3000012) : Vorlagenname;
    // The ampersand makes the digit a keyboard mnemonic in Qt, which works for a single digit
    // only: 3 gives "&3. Name", 12 gives "12. Name".
    return (Nr <= 9 ? QStringLiteral("&") : QString()) + QString::number(Nr) + QStringLiteral(". ")
           + name;
}

QString VorlagenActionHint(int Nr, const QString &Vorlagenname)
{
    const QString name = Vorlagenname.isEmpty() ? TLang::HoleStringW(3000012) : Vorlagenname;
    return TLang::HoleStringW(3000014) + QString::number(Nr) + QStringLiteral(". ") + name;
}

void SetzeCaptionVonVorlagenActions(const std::vector<TActionhandler *> &Handler)
{
    TKnfData *k = GlobalKfgObjekt.get();
    for (int i = 1; i <= 18; ++i) {
        // The number is padded to two digits, so 1 looks up "AcAVorlage01" and 12 "AcAVorlage12".
        const QString name = QStringLiteral("AcAVorlage%1").arg(i, 2, 10, QLatin1Char('0'));
        // Without a configuration the name is empty, and both texts then use the placeholder for
        // an unassigned template.
        const QString bez = k ? k->Vorlage(i).Bez : QString();
        const QString caption = VorlagenActionCaption(i, bez);
        const QString hint = VorlagenActionHint(i, bez);
        // Null handlers and handlers that lack the command are skipped.
        for (TActionhandler *h : Handler)
            if (TVeskAction *a = h ? h->Find(name) : nullptr) {
                a->setText(caption);
                a->setToolTip(hint);
                a->setStatusTip(hint);
            }
    }
}

void LinkChanged(TVeskAction *Action, bool Visible)
{
    if (!Action || !GlobalKfgObjekt)
        return;
    // The sign is dropped, so -7 and 7 share settings entry 7; 0 means that nothing is stored.
    const int n = std::abs(Action->XIniNummer());
    if (n != 0)
        GlobalKfgObjekt->SetSymbole(n, Visible ? 1 : 0);
}
