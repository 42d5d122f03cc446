#pragma once
// The command object of the program on QAction, its action lists and the
// registry of action lists of one owner.
#include "shell/command_model.h"
#include <QAction>
#include <QList>
#include <QPointer>
#include <functional>

class TActionList;

class TVeskAction : public QAction {
    Q_OBJECT
public:
    explicit TVeskAction(TActionList *AList, const QString &AName);

    TActionList *ActionList() const { return FList; }

    TAcVisibleBeiSet XVisibleBei() const
    {
        return FParentAction ? FParentAction->XVisibleBei() : FVisibleBei;
    }
    void SetXVisibleBei(TAcVisibleBeiSet V)
    {
        if (!FParentAction)
            FVisibleBei = V;
    }
    TVerfuegbar XVisibleVfg() const
    {
        return FParentAction ? FParentAction->XVisibleVfg() : FVisibleVfg;
    }
    void SetXVisibleVfg(TVerfuegbar V)
    {
        if (!FParentAction)
            FVisibleVfg = V;
    }
    TVerfuegbar XEnabledVfg() const
    {
        return FParentAction ? FParentAction->XEnabledVfg() : FEnabledVfg;
    }
    void SetXEnabledVfg(TVerfuegbar V)
    {
        if (!FParentAction)
            FEnabledVfg = V;
    }
    int32_t XIniNummer() const { return FParentAction ? FParentAction->XIniNummer() : FIniNummer; }
    void SetXIniNummer(int32_t V)
    {
        if (!FParentAction)
            FIniNummer = V;
    }
    int32_t XTextNummer() const
    {
        return FParentAction ? FParentAction->XTextNummer() : FTextNummer;
    }
    void SetXTextNummer(int32_t V)
    {
        if (!FParentAction)
            FTextNummer = V;
    }
    int32_t XVersion() const { return 20; }

    TVeskAction *XParentAction() const { return FParentAction; }
    void SetXParentAction(TVeskAction *Value);
    TVeskAction *XMainFmAction() const { return FMainFmAction; }
    void SetXMainFmAction(TVeskAction *Value) { FMainFmAction = Value; }
    const QString &XValueStr() const { return FValueStr; }
    void SetXValueStr(const QString &Value);
    int32_t XValueInt() const { return FValueInt; }
    void SetXValueInt(int32_t Value);
    TMainPlace &XMainPlace() { return FMainPlace; }
    const TMainPlace &XMainPlace() const { return FMainPlace; }

    QString Category;
    int32_t HelpContext = 0;
    QString IconName;
    int32_t Tag = 0;
    int32_t GroupIndex = 0;
    bool BlockChange = false;
    int32_t UseCounter = 0;
    bool VisibleKfg = false;
    bool VisibleMenu = false;
    bool VisibleTool = false;

    // The guarded execution; false when refused or without handler.
    bool Execute();
    // The handler run by Execute (OnExecute).
    std::function<void(TVeskAction *Sender)> OnExecute;
    std::function<void(TVeskAction *Sender)> OnChange;

    void HoleDatenVonParentAction();
    void SetzeDatenInMainForm();
    void SetzeCheckedInMainForm();
    void Assign(const TVeskAction &Source);
    // Signals a change unless BlockChange is set.
    void Change();

private:
    TActionList *FList;
    TAcVisibleBeiSet FVisibleBei = 0;
    TVerfuegbar FVisibleVfg = vfgImmer;
    TVerfuegbar FEnabledVfg = vfgImmer;
    int32_t FIniNummer = 0;
    int32_t FTextNummer = 0;
    QPointer<TVeskAction> FParentAction;
    QPointer<TVeskAction> FMainFmAction;
    QString FValueStr;
    int32_t FValueInt = 0;
    TMainPlace FMainPlace;
};

// An action list: owns its actions; Tag -20090328 marks the dialog lists.
class TActionList : public QObject {
    Q_OBJECT
public:
    static constexpr int32_t kDialogListTag = -20090328;
    TActionList(QObject *AOwner, const QString &AName);
    int32_t Tag = 0;
    QList<TVeskAction *> Actions;
    TVeskAction *Find(const QString &Name) const;
};

class TActionhandler : public QObject {
    Q_OBJECT
public:
    explicit TActionhandler(QObject *AOwner = nullptr) : QObject(AOwner) {}
    QList<TActionList *> Actionlists;
    void AddList(TActionList *List) { Actionlists.append(List); }
    void ForEach(const std::function<void(TVeskAction *, void *)> &Callback, void *Data) const;
    TActionList *FirstActionList() const
    {
        return Actionlists.isEmpty() ? nullptr : Actionlists.first();
    }
    TVeskAction *Find(const QString &Name) const;
};

// A form that hosts commands: a window, an MDI child, or a widget of the
// side window's frame; never the word processor's editor parent.
bool IstHostForm(const QObject *Component);
// The host form of a component: a data module has none; otherwise the
// nearest host form among the widget and its parents.
QWidget *HoleHostForm(QObject *Component);
// Qt classes carry no names of the original controls; a control of ours that
// plays one of their parts says so in its property "vclKlasse".
bool IstKlasse(const QObject *O, const char *Name);
void SetzeActionSichtbarkeit(TVeskAction *Action, TActiveContainerTyp Kind);
void SetzeActionlistSichtbarkeit(TActionList *List, TActiveContainerTyp Kind);
void ParentDatenHolenAlle(TActionhandler *Handler);
void MenueSichtbarkeitAnwenden(TActionhandler *Handler);
void ActionhandlerAktualisieren(TActionhandler *Handler, TActiveContainerTyp Kind);
void SetzeCheckedInMainFormAlle(TActionhandler *Handler);
void MainFmActionVerknuepfenListe(TActionList *List);
void UebernehmeMainFmActionVonParent(TActionList *List);
