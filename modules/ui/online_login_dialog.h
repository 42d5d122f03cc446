#pragma once
// The shop login: the frame with name and password fields (also embedded
// in the online page of the settings dialog) and the small modal dialog
// that the shop client shows when the name or the password is missing.

#include "shell/ui/base_forms.h"

#include <QFrame>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TKnfLowData;

class TFrameOnlineKpvLogin : public QFrame {
    Q_OBJECT
public:
    explicit TFrameOnlineKpvLogin(QWidget *parent = nullptr);

    // Name and password from the stored login, and the two save flags.
    void SetzeDaten(const TKnfLowData &AKfg);
    // Enables or disables the fields and the three check boxes together.
    void EnabledUndVisible(bool AEnabled);
    // Stores the typed login protected and the two save flags; a
    // protection failure raises and leaves the stored login as it was.
    void Uebernehmen(TKnfLowData &AKfg);

    QLineEdit *EditName;
    QLineEdit *EditPasswort;
    QCheckBox *CheckBoxPasswortAnzeigen;
    QCheckBox *CheckBoxNameSpeichern;
    QCheckBox *CheckBoxPasswortSpeichern;

signals:
    void Geaendert();
};

class TOnlineKpvLoginDlg : public TDialogForm {
    Q_OBJECT
public:
    explicit TOnlineKpvLoginDlg(QWidget *AOwner = nullptr);

    // "Anmelden" only while both fields hold text.
    void KnoepfePruefen();

    QLabel *LabelText;
    TFrameOnlineKpvLogin *FrameOnlineKpvLogin;
    QPushButton *BitBtnOk;
    QPushButton *BitBtnAbbruch;
    QPushButton *BitBtnHilfe;

protected:
    void showEvent(QShowEvent *event) override;
};

// Shows the dialog; true when it was closed with "Anmelden", and then the
// typed login and the save flags are stored.
bool LoginAbfragen(QObject *AOwner);
// Through which the shop client asks; LoginAbfragen unless replaced.
extern std::function<bool(QObject *AOwner)> GlobalLoginAbfragen;
