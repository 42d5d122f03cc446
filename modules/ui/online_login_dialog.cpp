/*
 * Builds the login frame and its dialog and carries the login between the fields and the
 * configuration record. LoginAbfragen fills the frame from GlobalState.FKfg, runs the dialog and
 * writes the fields back only when it was accepted. Name and password are stored together as one
 * string, which LoginEntschluesseln takes apart and LoginVerschluesseln puts together. Each change
 * of a field travels as Geaendert from the frame to the dialog, which then sets the state of its
 * login button.
 */
#include "modules/ui/online_login_dialog.h"

#include "modules/online_addresses.h"
#include "modules/online_login.h"

#include "core/configuration_record.h"
#include "core/message_dialogs.h"
#include "core/program_state.h"
#include "shell/ui/main_form_dialogs.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

// May be empty: the shop client tests it before each call and then goes on with the stored login.
std::function<bool(QObject *)> GlobalLoginAbfragen = LoginAbfragen;

TFrameOnlineKpvLogin::TFrameOnlineKpvLogin(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("FrameOnlineKpvLogin"));
    auto *f = new QFormLayout(this);
    EditName = new QLineEdit(this);
    EditName->setObjectName(QStringLiteral("EditName"));
    EditPasswort = new QLineEdit(this);
    EditPasswort->setObjectName(QStringLiteral("EditPasswort"));
    EditPasswort->setEchoMode(QLineEdit::Password);
    f->addRow(QStringLiteral("E-Mail oder Nutzername"), EditName);
    f->addRow(QStringLiteral("Passwort"), EditPasswort);
    CheckBoxPasswortAnzeigen = new QCheckBox(QStringLiteral("Passwort anzeigen"), this);
    CheckBoxPasswortAnzeigen->setObjectName(QStringLiteral("CheckBoxPasswortAnzeigen"));
    CheckBoxNameSpeichern = new QCheckBox(QStringLiteral("Name speichern"), this);
    CheckBoxNameSpeichern->setObjectName(QStringLiteral("CheckBoxNameSpeichern"));
    CheckBoxPasswortSpeichern = new QCheckBox(QStringLiteral("Passwort speichern"), this);
    CheckBoxPasswortSpeichern->setObjectName(QStringLiteral("CheckBoxPasswortSpeichern"));
    f->addRow(CheckBoxPasswortAnzeigen);
    f->addRow(CheckBoxNameSpeichern);
    f->addRow(CheckBoxPasswortSpeichern);
    // Only the display changes, the text stays. The box is not part of the stored settings, so a
    // new frame starts with the password hidden.
    connect(CheckBoxPasswortAnzeigen, &QCheckBox::toggled, this, [this](bool an) {
        EditPasswort->setEchoMode(an ? QLineEdit::Normal : QLineEdit::Password);
    });
    // textChanged also fires for setText, so filling the fields from the record reports a change
    // just as typing does.
    connect(EditName, &QLineEdit::textChanged, this, &TFrameOnlineKpvLogin::Geaendert);
    connect(EditPasswort, &QLineEdit::textChanged, this, &TFrameOnlineKpvLogin::Geaendert);
}

void TFrameOnlineKpvLogin::SetzeDaten(const TKnfLowData &AKfg)
{
    const TLogin l = LoginEntschluesseln(AKfg.GetString(ksOnlineKpvLogin));
    EditName->setText(l.Name);
    EditPasswort->setText(l.Password);
    CheckBoxNameSpeichern->setChecked(AKfg.GetBool(kbOnlineKpvSaveName));
    CheckBoxPasswortSpeichern->setChecked(AKfg.GetBool(kbOnlineKpvSavePassword));
}

// Only the enabled state changes; no widget is shown or hidden here.
void TFrameOnlineKpvLogin::EnabledUndVisible(bool AEnabled)
{
    for (QWidget *w :
         std::initializer_list<QWidget *>{EditName, EditPasswort, CheckBoxPasswortAnzeigen,
                                          CheckBoxNameSpeichern, CheckBoxPasswortSpeichern})
        w->setEnabled(AEnabled);
}

void TFrameOnlineKpvLogin::Uebernehmen(TKnfLowData &AKfg)
{
    // The login comes first: when LoginVerschluesseln throws, neither the login nor the two flags
    // have been touched. Both fields are stored whatever the flags say, because the shop client
    // reads the login back from the record after the dialog.
    AKfg.SetString(ksOnlineKpvLogin, LoginVerschluesseln(EditName->text(), EditPasswort->text()));
    AKfg.SetBool(kbOnlineKpvSaveName, CheckBoxNameSpeichern->isChecked());
    AKfg.SetBool(kbOnlineKpvSavePassword, CheckBoxPasswortSpeichern->isChecked());
}

TOnlineKpvLoginDlg::TOnlineKpvLoginDlg(QWidget *AOwner) : TDialogForm(AOwner)
{
    setObjectName(QStringLiteral("OnlineKpvLoginDlg"));
    setWindowTitle(QStringLiteral("Anmeldung auf ") + ShopName());
    auto *v = new QVBoxLayout(this);
    LabelText = new QLabel(
        QStringLiteral("Um im Webshop erworbene Textausgaben herunterzuladen, müssen Sie sich "
                       "anmelden. Updates für installierte Textausgaben können Sie auch ohne "
                       "Anmeldung  herunterladen."),
        this);
    LabelText->setWordWrap(true);
    v->addWidget(LabelText);
    FrameOnlineKpvLogin = new TFrameOnlineKpvLogin(this);
    v->addWidget(FrameOnlineKpvLogin);
    auto *row = new QHBoxLayout;
    row->addStretch();
    BitBtnOk = new QPushButton(QStringLiteral("Anmelden"), this);
    BitBtnOk->setObjectName(QStringLiteral("BitBtnOk"));
    BitBtnOk->setToolTip(QStringLiteral("Anmeldung beim Shop und Updates suchen"));
    BitBtnOk->setDefault(true);
    BitBtnAbbruch = new QPushButton(QStringLiteral("Nur Updates"), this);
    BitBtnAbbruch->setObjectName(QStringLiteral("BitBtnAbbruch"));
    BitBtnAbbruch->setToolTip(QStringLiteral("Keine Anmeldung beim Shop, nur Updates suchen"));
    BitBtnHilfe = new QPushButton(QStringLiteral("&Hilfe"), this);
    BitBtnHilfe->setObjectName(QStringLiteral("BitBtnHilfe"));
    row->addWidget(BitBtnOk);
    row->addWidget(BitBtnAbbruch);
    row->addWidget(BitBtnHilfe);
    v->addLayout(row);
    connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
    // This button goes on without a login: the dialog counts as rejected, LoginAbfragen returns
    // false and the record stays as it was.
    connect(BitBtnAbbruch, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtnHilfe, &QPushButton::clicked, this, [this] { HilfeBtnClick(this); });
    connect(FrameOnlineKpvLogin, &TFrameOnlineKpvLogin::Geaendert, this,
            &TOnlineKpvLoginDlg::KnoepfePruefen);
}

// The text is taken as typed, without trimming, so a single blank counts as filled. A name with an
// empty password keeps the button disabled.
void TOnlineKpvLoginDlg::KnoepfePruefen()
{
    BitBtnOk->setEnabled(!FrameOnlineKpvLogin->EditName->text().isEmpty()
                         && !FrameOnlineKpvLogin->EditPasswort->text().isEmpty());
}

void TOnlineKpvLoginDlg::showEvent(QShowEvent *event)
{
    TDialogForm::showEvent(event);
    KnoepfePruefen();
    // With a complete stored login one key press is enough to confirm. A disabled button cannot
    // take the focus, hence the check just before.
    if (BitBtnOk->isEnabled())
        BitBtnOk->setFocus();
}

// An owner that is null or no widget gives a dialog without a parent. Without a configuration
// record the fields start empty and nothing is stored, yet the result still tells which button
// closed the dialog.
bool LoginAbfragen(QObject *AOwner)
{
    TOnlineKpvLoginDlg dlg(qobject_cast<QWidget *>(AOwner));
    if (GlobalState.FKfg)
        dlg.FrameOnlineKpvLogin->SetzeDaten(*GlobalState.FKfg);
    dlg.FrameOnlineKpvLogin->EnabledUndVisible(true);
    // Needed besides the signal: setText with an unchanged text emits nothing, so an empty stored
    // login would leave the button enabled.
    dlg.KnoepfePruefen();
    if (GlobalDialogAusfuehren(dlg) != QDialog::Accepted)
        return false;
    if (GlobalState.FKfg) {
        // A failure to store is shown to the user but does not change the result. The record then
        // still holds the former login.
        try {
            dlg.FrameOnlineKpvLogin->Uebernehmen(*GlobalState.FKfg);
        } catch (const std::exception &e) {
            MeldungFehler(QStringLiteral("Die Anmeldung kann nicht gespeichert werden."),
                          QString::fromUtf8(e.what()));
        }
    }
    return true;
}
