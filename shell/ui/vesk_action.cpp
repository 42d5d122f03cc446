/*
 * Implements the commands, the lists that hold them and the passing of state between them. A
 * trigger runs Execute, which checks the focus and the host form before it calls the handler.
 * Descriptive data flows down from a parent command, visibility is calculated for the active
 * container kind, and the checked state and values flow on to the linked command of the main form.
 * The free functions at the end apply these steps to whole lists, and some of them rely on links
 * or flags that another has set before.
 */
#include "shell/ui/vesk_action.h"

#include "core/program_state.h"
#include <QApplication>
#include <QMdiSubWindow>
#include <QWidget>

TVeskAction::TVeskAction(TActionList *AList, const QString &AName) : QAction(AList), FList(AList)
{
    setObjectName(AName);
    if (AList)
        AList->Actions.append(this);
    // Menu, shortcut and toolbar all arrive here, so they pass the same guards as a direct call of
    // Execute; only its return value is lost.
    connect(this, &QAction::triggered, this, [this] { Execute(); });
}

void TVeskAction::SetXParentAction(TVeskAction *Value)
{
    if (Value == FParentAction)
        return;
    FParentAction = Value;
    // The data is copied at once. Setting the parent to null copies nothing, so the command then
    // answers from the values it last took over.
    if (Value)
        HoleDatenVonParentAction();
}

void TVeskAction::SetXValueStr(const QString &Value)
{
    if (Value == FValueStr)
        return;
    FValueStr = Value;
    Change();
}

void TVeskAction::SetXValueInt(int32_t Value)
{
    if (Value == FValueInt)
        return;
    FValueInt = Value;
    Change();
}

void TVeskAction::Change()
{
    if (!BlockChange && OnChange)
        OnChange(this);
}

bool IstKlasse(const QObject *O, const char *Name)
{
    // Matches the Qt class or one of its base classes, or else the property. A null object matches
    // nothing, so callers can pass a parent unchecked.
    return O && (O->inherits(Name) || O->property("vclKlasse").toByteArray() == Name);
}

bool TVeskAction::Execute()
{
    // Typing in the word processor's edit or in an input line with a history
    // list runs no command: the keys belong to the control.
    if (QWidget *active = QApplication::focusWidget()) {
        // Qt gives the focus to the history line itself, Delphi to its inner edit.
        if (IstKlasse(active, "TVEdit") || IstKlasse(active, "TcxMRUEdit")
            || IstKlasse(active->parent(), "TcxMRUEdit"))
            return false;
    }
    // Dialog lists skip this check. Otherwise the focus must be in the command's own host form,
    // except for commands of VollMainForm, which run whatever form has it. Two missing forms count
    // as equal: a list without a host form runs only while no host form has the focus.
    if (!FList || FList->Tag != TActionList::kDialogListTag) {
        QWidget *a = HoleHostForm(FList ? FList->parent() : nullptr);
        QWidget *b = HoleHostForm(QApplication::focusWidget());
        if (!(a && a->objectName() == QLatin1String("VollMainForm")) && a != b)
            return false;
    }
    bool result = false;
    if (OnExecute) {
        OnExecute(this);
        result = true;
    }
    // Also reached without a handler, so the parent counts permitted calls, not handler runs.
    if (FParentAction)
        ++FParentAction->UseCounter;
    return result;
}

// Reads the parent's own fields, not its getters, so in a chain of parents each link hands on only
// what it last copied itself. The object name is copied too, which means that Find then knows this
// command by its parent's name.
void TVeskAction::HoleDatenVonParentAction()
{
    TVeskAction *p = FParentAction;
    if (!p)
        return;
    BlockChange = true;
    Category = p->Category;
    setText(p->text());
    HelpContext = p->HelpContext;
    setToolTip(p->toolTip());
    setStatusTip(p->statusTip());
    setIcon(p->icon());
    IconName = p->IconName;
    setShortcut(p->shortcut());
    setObjectName(p->objectName());
    FVisibleBei = p->FVisibleBei;
    FVisibleVfg = p->FVisibleVfg;
    FEnabledVfg = p->FEnabledVfg;
    FIniNummer = p->FIniNummer;
    FTextNummer = p->FTextNummer;
    FMainPlace.Assign(p->FMainPlace);
    BlockChange = false;
}

void TVeskAction::SetzeDatenInMainForm()
{
    TVeskAction *m = FMainFmAction;
    if (!m)
        return;
    m->setVisible(isVisible());
    m->setEnabled(isEnabled());
    m->setChecked(isChecked());
    m->SetXValueStr(FValueStr);
    m->SetXValueInt(FValueInt);
    if (FEnabledVfg == vfgByChild)
        m->setText(text());
    // The handler of the main form's command gets the widget's command as its sender. It runs even
    // if nothing changed, and in addition to a call that the value setters above may already have
    // caused.
    if (m->OnChange)
        m->OnChange(this);
}

void TVeskAction::SetzeCheckedInMainForm()
{
    TVeskAction *m = FMainFmAction;
    if (!m)
        return;
    // In Qt, setChecked emits toggled but not triggered, so copying the state does not execute the
    // main form's command.
    m->setChecked(isChecked());
    m->SetXValueStr(FValueStr);
    m->SetXValueInt(FValueInt);
    // Enabled and visible are handed over only where the setting leaves them to the child;
    // otherwise the main form's command keeps its own state.
    if (XEnabledVfg() == vfgByChild)
        m->setEnabled(isEnabled());
    const TVerfuegbar v = XVisibleVfg();
    if (v == vfgByChild || v == vfgByChildOn || v == vfgByChildOf) {
        m->VisibleTool = VisibleTool;
        m->setVisible(isVisible());
    }
}

void TVeskAction::Assign(const TVeskAction &Source)
{
    setText(Source.text());
    setToolTip(Source.toolTip());
    setIcon(Source.icon());
    setShortcut(Source.shortcut());
    setCheckable(Source.isCheckable());
    setChecked(Source.isChecked());
    setEnabled(Source.isEnabled());
    setVisible(Source.isVisible());
    HelpContext = Source.HelpContext;
    FVisibleBei = Source.FVisibleBei;
    FVisibleVfg = Source.FVisibleVfg;
    FEnabledVfg = Source.FEnabledVfg;
    FIniNummer = Source.FIniNummer;
    FTextNummer = Source.FTextNummer;
    // Links and values go straight into the fields, which bypasses the reload in SetXParentAction
    // and the Change() of the value setters. OnExecute and OnChange are not copied, and the
    // command stays in its own list.
    FParentAction = Source.FParentAction;
    FMainFmAction = Source.FMainFmAction;
    FValueStr = Source.FValueStr;
    FValueInt = Source.FValueInt;
    setObjectName(Source.objectName());
    Category = Source.Category;
    FMainPlace.Assign(Source.FMainPlace);
}

TActionList::TActionList(QObject *AOwner, const QString &AName) : QObject(AOwner)
{
    setObjectName(AName);
}

TVeskAction *TActionList::Find(const QString &Name) const
{
    // Names can repeat, since commands with the same parent take over its name; the first one in
    // list order wins.
    for (TVeskAction *a : Actions)
        if (a->objectName() == Name)
            return a;
    return nullptr;
}

void TActionhandler::ForEach(const std::function<void(TVeskAction *, void *)> &Callback,
                             void *Data) const
{
    for (TActionList *l : Actionlists)
        for (TVeskAction *a : l->Actions)
            Callback(a, Data);
}

TVeskAction *TActionhandler::Find(const QString &Name) const
{
    for (TActionList *l : Actionlists)
        if (TVeskAction *a = l->Find(Name))
            return a;
    return nullptr;
}

bool IstHostForm(const QObject *Component)
{
    const auto *w = qobject_cast<const QWidget *>(Component);
    if (!w || w->objectName() == QLatin1String("EditorParentForm"))
        return false;
    // An MDI child is a form of its own, and so is each widget of the side
    // window's frame.
    return w->isWindow() || qobject_cast<const QMdiSubWindow *>(w)
           || (w->parent()
               && w->parent()->objectName() == QLatin1String("FrameMultiWindowNebenfensterMulti"));
}

QWidget *HoleHostForm(QObject *Component)
{
    QWidget *w = qobject_cast<QWidget *>(Component);
    // An action list is no widget, so the object parents are climbed to the nearest widget first,
    // and only from there the widget parents.
    while (!w && Component) {
        Component = Component->parent();
        w = qobject_cast<QWidget *>(Component);
    }
    for (; w; w = w->parentWidget())
        if (IstHostForm(w))
            return w;
    return nullptr;
}

void SetzeActionSichtbarkeit(TVeskAction *Action, TActiveContainerTyp Kind)
{
    // The current enabled state goes into the calculation and the result is written back.
    // Visibility is only stored in the three flags here; MenueSichtbarkeitAnwenden puts the menu
    // flag into effect.
    const TSichtbarkeit s = SichtbarkeitBerechnen(Action->XVisibleBei(), Action->XVisibleVfg(),
                                                  Action->XEnabledVfg(), Kind, Action->isEnabled(),
                                                  GlobalState.FunktionenTest, GlobalVerfuegbar);
    Action->VisibleKfg = s.Kfg;
    Action->VisibleTool = s.Tool;
    Action->VisibleMenu = s.Menu;
    Action->setEnabled(s.Enabled);
}

void SetzeActionlistSichtbarkeit(TActionList *List, TActiveContainerTyp Kind)
{
    if (List)
        for (TVeskAction *a : List->Actions)
            SetzeActionSichtbarkeit(a, Kind);
}

void ParentDatenHolenAlle(TActionhandler *Handler)
{
    if (Handler)
        Handler->ForEach([](TVeskAction *a, void *) { a->HoleDatenVonParentAction(); }, nullptr);
}

void MenueSichtbarkeitAnwenden(TActionhandler *Handler)
{
    if (Handler)
        Handler->ForEach([](TVeskAction *a, void *) { a->setVisible(a->VisibleMenu); }, nullptr);
}

void ActionhandlerAktualisieren(TActionhandler *Handler, TActiveContainerTyp Kind)
{
    if (!Handler)
        return;
    ParentDatenHolenAlle(Handler);
    for (TActionList *l : Handler->Actionlists)
        SetzeActionlistSichtbarkeit(l, Kind);
    // Must come after the calculation, because it reads the VisibleMenu flags set there; earlier
    // it would show the menus of the previous kind.
    MenueSichtbarkeitAnwenden(Handler);
}

void SetzeCheckedInMainFormAlle(TActionhandler *Handler)
{
    if (Handler)
        Handler->ForEach([](TVeskAction *a, void *) { a->SetzeCheckedInMainForm(); }, nullptr);
}

void MainFmActionVerknuepfenListe(TActionList *List)
{
    if (List)
        for (TVeskAction *a : List->Actions)
            if (a->XParentAction())
                a->XParentAction()->SetXMainFmAction(a);
}

void UebernehmeMainFmActionVonParent(TActionList *List)
{
    if (List)
        for (TVeskAction *a : List->Actions)
            if (a->XParentAction() && a->XParentAction()->XMainFmAction())
                a->SetXMainFmAction(a->XParentAction()->XMainFmAction());
}
