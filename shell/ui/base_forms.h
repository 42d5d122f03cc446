#pragma once
// The bases of every window: the language form, which takes its texts from
// the language table by its help context, and the dialog form.
#include "core/form_localisation.h"
#include "shell/ui/vesk_action.h"
#include <QDialog>
#include <QMainWindow>
#include <QPointer>

class QGroupBox;

// The interface font of the current language (texts 70007 and 70008).
QString SprachFontName();
int SprachFontZeichensatz();
// The help context of a control: its own or that of the nearest parent that
// has one; 0 when none has. A form keeps its own in HelpContext, any other
// control in the property "HelpContext".
int32_t HilfeKontextVon(const QWidget *Control);
// The commands of the help service.
inline constexpr int kHilfeKontext = 1;
inline constexpr int kHilfeInhalt = 3;
inline constexpr int kHilfeZurHilfe = 4;
inline constexpr int kHilfeKontextPopup = 8;
inline constexpr int kHilfePopupPosition = 13;
inline constexpr int kHilfeStichwort = 257;
// The help service with one of those commands, or the notice while the
// program has none.
void HilfeAufrufen(int Kind, int Kontext, const QString &Thema = QString());
// The modeless help window of the help module, while one is open.
extern QPointer<QWidget> GlobalHilfeFenster;

// The texts of a window: the language's font; caption n and hint n + 1 when
// the help context names a text number n and Tag is not negative; then its
// components by the same number.
void LoadTextFuer(QWidget *Form, int32_t HelpContext, int32_t Tag);

class TLanguageForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TLanguageForm(QWidget *parent = nullptr) : QMainWindow(parent) {}
    int32_t HelpContext = 0;
    int32_t Tag = 0;
    void LoadText() { LoadTextFuer(this, HelpContext, Tag); }
    void EnableAll(bool State);
    // The help of the form: its contents with Shift held, its context otherwise.
    void Hilfe();
    virtual void HilfeBtnClick(QObject *Sender);
    // Every command of the form takes its data from its parent command.
    void HoleDatenVonParentAction();
};

class TDialogForm : public QDialog {
    Q_OBJECT
public:
    explicit TDialogForm(QWidget *parent = nullptr);
    int32_t HelpContext = 0;
    int32_t Tag = 0;
    TActionhandler *Actionhandler;
    // The help window was showing when the dialog opened.
    bool FormVeskHelpShowState = false;
    void LoadText() { LoadTextFuer(this, HelpContext, Tag); }
    void Hilfe();
    virtual void HilfeBtnClick(QObject *Sender);
    // The help window steps aside while the dialog runs and comes back as
    // soon as the dialog shows.
    int exec() override;
    void EnableAll(bool State);
    void EnableAllButtons(bool State);
    // The OK, cancel and help buttons take the pictures of the dialog commands.
    void ButtonImages();
    // F1 on a control: the help of the nearest control with help on the way
    // up to the dialog, shown as a popup at that control; nothing without one.
    void HilfeZuSteuerelement(QWidget *Control);
    static int IndexFromName(const QString &S);
    static int GetItemIndex(QGroupBox *Box);
    static void SetItemIndex(QGroupBox *Box, int Index);

protected:
    void showEvent(QShowEvent *event) override;
    // F1 climbs from the focused control to the nearest one with help.
    void keyPressEvent(QKeyEvent *event) override;
};
