#pragma once
// The bases of every window: the language form, which takes its texts from
// the language table by its help context, and the dialog form.
#include "core/form_localisation.h"
#include "shell/ui/vesk_action.h"
#include <QDialog>
#include <QMainWindow>

class QGroupBox;

// The texts of a window: caption n and hint n + 1 when the help context
// names a text number and Tag is not negative.
void LoadTextFuer(QWidget *Form, int32_t HelpContext, int32_t Tag);

class TLanguageForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TLanguageForm(QWidget *parent = nullptr) : QMainWindow(parent) {}
    int32_t HelpContext = 0;
    int32_t Tag = 0;
    void LoadText() { LoadTextFuer(this, HelpContext, Tag); }
    void EnableAll(bool State);
};

class TDialogForm : public QDialog {
    Q_OBJECT
public:
    explicit TDialogForm(QWidget *parent = nullptr);
    int32_t HelpContext = 0;
    int32_t Tag = 0;
    TActionhandler *Actionhandler;
    void LoadText() { LoadTextFuer(this, HelpContext, Tag); }
    static int IndexFromName(const QString &S);
    static int GetItemIndex(QGroupBox *Box);
    static void SetItemIndex(QGroupBox *Box, int Index);
};
