#pragma once
// The command data module: every command definition as a TVeskAction in its
// three lists, localised from the language table; and the dialog data module.
#include "shell/ui/vesk_action.h"
#include <QIcon>
#include <QObject>

class TDM : public QObject {
    Q_OBJECT
public:
    explicit TDM(QObject *AOwner = nullptr);
    ~TDM() override;
    TActionList *aclDialoge;
    TActionList *aclMainForm;
    TActionList *aclMain;
    TActionhandler *Actionhandler;
    QList<TActionList *> ActionListLists;
    int AktuelleSymbolSatzNummer = -1;

    void SetzeSymbolSatz(int Nummer);
    void HoleActionsAusSprachmodulAlle();
    TVeskAction *Action(const QString &Name) const { return Actionhandler->Find(Name); }
};
extern TDM *DM;

class TDmDialog : public QObject {
    Q_OBJECT
public:
    explicit TDmDialog(QObject *AOwner = nullptr);
    TActionList *aclDialoge;
    void HoleActionsAusSprachmodulAlle();
};

// Caption n, hint n + 1 and shortcut n + 2 of every action of the list from
// the language table; missing texts keep what the action has.
void AktionenLokalisieren(TActionList *List);
void ActionhandlerLokalisieren(TActionhandler *Handler);
// A German shortcut text of the language table ("Strg+Umsch+K") as a key sequence.
QKeySequence ShortcutAusText(const QString &Text);
// The icon of the freedesktop theme, or a drawn letter when the theme lacks it.
QIcon CommandIcon(const QString &ThemeName, const QString &Caption);
