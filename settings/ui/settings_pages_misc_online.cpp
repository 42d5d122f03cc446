/*
 * Shows the shop login and stores it only through the encoding callback. TFrameKfgOnlineLogin
 * holds the fields, reports user edits through OnChange and keeps in FName and FPasswort the login
 * last loaded or stored, against which Uebernehmen compares. TFrameKfgOnline adds the checkbox
 * that enables this frame and a button for the shop, and passes loading and storing on to the
 * frame. SetzeDaten has to run before Uebernehmen, because otherwise the unticked boxes of a new
 * page would be stored as settings.
 */
#include "settings/ui/settings_pages_misc_frames.h"

#include "core/configuration_record.h"
#include "core/program_report.h"
#include "settings/ui/settings_pages_misc_helpers.h"
#include "shell/ui/main_form_logic.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <exception>

// Both callbacks start empty, and calling an empty std::function throws, so each use below tests
// its callback first.
std::function<QString(const QString &Name, const QString &Password)> GlobalLoginVerschluesseln;
std::function<void(const QString &Text, QString &Name, QString &Password)>
    GlobalLoginEntschluesseln;

namespace {

QString shopAdresse()
{
    const QUrl u(GlobalWebAdressen.WebShop);
    // An address without a scheme is parsed as a path and has no host; the whole text is shown
    // then.
    return u.host().isEmpty() ? GlobalWebAdressen.WebShop : u.host();
}

} // namespace

// --- the login frame ----------------------------------------------------------------

TFrameKfgOnlineLogin::TFrameKfgOnlineLogin(QWidget *Owner) : QFrame(Owner)
{
    setObjectName(QStringLiteral("FrameOnlineKpvLogin"));
    auto *l = new QGridLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    EditName = new QLineEdit(this);
    EditName->setObjectName(QStringLiteral("EditName"));
    EditPasswort = new QLineEdit(this);
    EditPasswort->setObjectName(QStringLiteral("EditPasswort"));
    // Masked from the start, which matches the unticked box for showing the password.
    EditPasswort->setEchoMode(QLineEdit::Password);
    auto *ln = new QLabel(QStringLiteral("E-Mail oder Nutzername"), this);
    ln->setBuddy(EditName);
    auto *lp = new QLabel(QStringLiteral("Passwort"), this);
    lp->setBuddy(EditPasswort);
    CheckBoxPasswortAnzeigen = new QCheckBox(QStringLiteral("Passwort anzeigen"), this);
    CheckBoxPasswortAnzeigen->setObjectName(QStringLiteral("CheckBoxPasswortAnzeigen"));
    CheckBoxNameSpeichern = new QCheckBox(QStringLiteral("Name speichern"), this);
    CheckBoxNameSpeichern->setObjectName(QStringLiteral("CheckBoxNameSpeichern"));
    CheckBoxPasswortSpeichern = new QCheckBox(QStringLiteral("Passwort speichern"), this);
    CheckBoxPasswortSpeichern->setObjectName(QStringLiteral("CheckBoxPasswortSpeichern"));
    l->addWidget(ln, 0, 0);
    l->addWidget(EditName, 0, 1);
    l->addWidget(lp, 1, 0);
    l->addWidget(EditPasswort, 1, 1);
    l->addWidget(CheckBoxPasswortAnzeigen, 2, 1);
    l->addWidget(CheckBoxNameSpeichern, 3, 1);
    l->addWidget(CheckBoxPasswortSpeichern, 4, 1);
    EditName->setContextMenuPolicy(Qt::NoContextMenu);
    EditPasswort->setContextMenuPolicy(Qt::NoContextMenu);
    // Tests OnChange when the signal arrives, so the owner may set it after construction, as
    // TFrameKfgOnline does, or leave it empty.
    auto gemeldet = [this] {
        if (OnChange)
            OnChange();
    };
    // textEdited and clicked come from the user only, so the setText and setChecked calls in
    // SetzeDaten report no change.
    connect(EditName, &QLineEdit::textEdited, this, gemeldet);
    connect(EditPasswort, &QLineEdit::textEdited, this, gemeldet);
    connect(CheckBoxNameSpeichern, &QCheckBox::clicked, this, gemeldet);
    connect(CheckBoxPasswortSpeichern, &QCheckBox::clicked, this, gemeldet);
    // toggled also follows a tick set by code, unlike clicked. Showing the password changes no
    // setting, so OnChange is not called.
    connect(CheckBoxPasswortAnzeigen, &QCheckBox::toggled, this, [this](bool an) {
        EditPasswort->setEchoMode(an ? QLineEdit::Normal : QLineEdit::Password);
    });
}

// Switches the five input widgets one by one rather than the whole frame, so the two labels keep
// their normal look.
void TFrameKfgOnlineLogin::EnabledUndVisible(bool Aktiv)
{
    for (QWidget *w :
         std::initializer_list<QWidget *>{EditName, EditPasswort, CheckBoxPasswortAnzeigen,
                                          CheckBoxNameSpeichern, CheckBoxPasswortSpeichern})
        w->setEnabled(Aktiv);
}

void TFrameKfgOnlineLogin::SetzeDaten(TKfgFrameData Daten)
{
    const TKnfLowData *k = KfgProgramm(Daten);
    if (!k)
        return;
    const QString gespeichert = k->GetString(ksOnlineKpvLogin);
    // Cleared first so that without a stored text or a decoder the fields end up empty, and no
    // earlier login remains as the basis for the comparison in Uebernehmen.
    FName.clear();
    FPasswort.clear();
    if (!gespeichert.isEmpty() && GlobalLoginEntschluesseln)
        GlobalLoginEntschluesseln(gespeichert, FName, FPasswort);
    EditName->setText(FName);
    EditPasswort->setText(FPasswort);
    CheckBoxNameSpeichern->setChecked(k->GetBool(kbOnlineKpvSaveName));
    CheckBoxPasswortSpeichern->setChecked(k->GetBool(kbOnlineKpvSavePassword));
}

void TFrameKfgOnlineLogin::Uebernehmen(TKfgFrameData Daten)
{
    TKnfLowData *k = KfgProgramm(Daten);
    if (!k)
        return;
    const QString name = EditName->text(), passwort = EditPasswort->text();
    // The protected form differs at every encoding: an unchanged login keeps
    // its stored text, so that merely leaving the page changes no setting.
    if (name != FName || passwort != FPasswort) {
        if (GlobalLoginVerschluesseln) {
            try {
                k->SetString(ksOnlineKpvLogin, GlobalLoginVerschluesseln(name, passwort));
                // Reached only when encoding and storing succeeded. After an exception the old
                // values remain, the login still counts as changed, and the next Uebernehmen tries
                // again.
                FName = name;
                FPasswort = passwort;
            } catch (const std::exception &) {
                // The protection failed: the stored login stays as it was.
            }
        } else {
            // Never in plain text: without its protection the login is not kept.
            NochNichtVerfuegbar(QStringLiteral("Das geschützte Speichern der Shop-Anmeldung"));
        }
    }
    // The two flags are stored apart from the login, so they are kept even when the login was
    // unchanged or its encoding failed with a caught exception.
    k->SetBool(kbOnlineKpvSaveName, CheckBoxNameSpeichern->isChecked());
    k->SetBool(kbOnlineKpvSavePassword, CheckBoxPasswortSpeichern->isChecked());
}

// --- "Online" ----------------------------------------------------------------------

TFrameKfgOnline::TFrameKfgOnline(QWidget *Owner) : TFrameKfgBasis(Owner)
{
    setObjectName(QStringLiteral("FrameKfgOnline"));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(KfgErklaerungLabel(
        this, 120107010,
        QStringLiteral("Einstellungen für die Verbindung mit dem Webshop, aus dem Sie "
                       "Textausgaben herunterladen.")));
    CheckBoxUseShop = new QCheckBox(
        QStringLiteral("Beim Webshop ") + shopAdresse() + QStringLiteral(" anmelden"), this);
    CheckBoxUseShop->setObjectName(QStringLiteral("CheckBoxUseShop"));
    l->addWidget(CheckBoxUseShop);
    FrameOnlineKpvLogin = new TFrameKfgOnlineLogin(this);
    l->addWidget(FrameOnlineKpvLogin);
    ButtonWebShop = new QPushButton(QStringLiteral("Zum Webshop ") + shopAdresse(), this);
    ButtonWebShop->setObjectName(QStringLiteral("ButtonWebShop"));
    l->addWidget(ButtonWebShop);
    l->addStretch();
    // Adjusts the login fields before reporting the change. setChecked does not emit clicked,
    // which is why SetzeDaten calls EnabledUndVisible itself.
    connect(CheckBoxUseShop, &QCheckBox::clicked, this, [this] {
        EnabledUndVisible();
        Change(CheckBoxUseShop);
    });
    // The login frame is a plain QFrame without a Change of its own; this turns its edits into
    // changes of the page.
    FrameOnlineKpvLogin->OnChange = [this] { Change(FrameOnlineKpvLogin); };
    connect(ButtonWebShop, &QPushButton::clicked, this, [] { OeffneWebShop(); });
}

void TFrameKfgOnline::EnabledUndVisible()
{
    FrameOnlineKpvLogin->EnabledUndVisible(CheckBoxUseShop->isChecked());
}

void TFrameKfgOnline::SetzeDaten(TKfgFrameData Daten)
{
    TFrameKfgBasis::SetzeDaten(Daten);
    if (const TKnfLowData *k = KfgProgramm(Daten))
        CheckBoxUseShop->setChecked(k->GetBool(kbOnlineKpvUseShop));
    FrameOnlineKpvLogin->SetzeDaten(Daten);
    // Comes last because the enabled state depends on the checkbox set above. It also runs without
    // a configuration and then follows the present tick.
    EnabledUndVisible();
}

void TFrameKfgOnline::Uebernehmen(TKfgFrameData Daten)
{
    if (TKnfLowData *k = KfgProgramm(Daten))
        k->SetBool(kbOnlineKpvUseShop, CheckBoxUseShop->isChecked());
    // Runs whether or not the checkbox is ticked: disabled fields keep their text, so switching
    // the shop login off does not erase the stored login.
    FrameOnlineKpvLogin->Uebernehmen(Daten);
}
