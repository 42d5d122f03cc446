/*
 * Checks how a shop login is turned into protected text, who can read it back, and how the
 * settings and the login dialog change it. Name and password travel together as one Base64 text
 * stored under ksOnlineKpvLogin, and two flags decide which half survives when the settings are
 * saved. The tests share the fixture's settings object and its temporary configuration folder, on
 * which the key file depends. Dialogs are answered by replacing GlobalDialogAusfuehren, so no user
 * is needed.
 */
#include "modules/download_file.h"
#include "modules/online_login.h"
#include "modules/online_protected_data.h"
#include "modules/ui/download_dialog.h"
#include "modules/ui/online_login_dialog.h"
#include "modules/ui/online_registration.h"

#include "tests/modules/modules_fixture.h"
#include "tests/support/test_application.h"

#include "core/program_state.h"
#include "shell/ui/main_form_dialogs.h"
#include "shell/ui/online_hook.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <sys/stat.h>

#include <stdexcept>

namespace online_login_test {

class OnlineLoginWorld : public WindowModulesWorld {
protected:
    // Another user: a configuration folder of their own.
    void andererBenutzer()
    {
        // Changing the variable is enough, because the key file is looked up anew on later calls.
        // The fixture's TearDown puts the old value back.
        const QString d = path("anderer/config");
        QDir().mkpath(d);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(d));
    }
};

// Protects a text without adding the login layout. This yields input that passes the decryption
// and fails only when the layout is read.
QString loginRohText(const QString &Text) { return TextVerschluesseln(Text); }

} // namespace online_login_test

using namespace online_login_test;

TEST_F(OnlineLoginWorld, EncodedLoginDecodesToTheSameLogin)
{
    // The cases cover text outside ASCII and logins where one half is missing; a single half is
    // still worth storing.
    const std::pair<const char *, const char *> faelle[] = {
        {"nutzer@example.org", "geheim"},
        {"Jörg Müßig", "Pässwörd ½ 🙂"},
        {"nur-name", ""},
        {"", "nur-passwort"},
    };
    for (const auto &[name, passwort] : faelle) {
        const QString n = QString::fromUtf8(name);
        const QString p = QString::fromUtf8(passwort);
        const QString text = LoginVerschluesseln(n, p);
        // One line of standard Base64 that shows nothing of the login.
        EXPECT_FALSE(text.isEmpty());
        EXPECT_FALSE(text.contains(u'\n'));
        EXPECT_TRUE(QByteArray::fromBase64Encoding(text.toLatin1(),
                                                   QByteArray::AbortOnBase64DecodingErrors));
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^[A-Za-z0-9+/]+={0,2}$")).match(text).hasMatch());
        // Standard Base64 is padded to groups of four characters, so any other length would mean
        // that the padding was lost.
        EXPECT_EQ(text.size() % 4, 0);
        const QByteArray roh = QByteArray::fromBase64(text.toLatin1());
        // An empty byte array counts as contained in every other one, so the check would fail for
        // the case without a name.
        if (!n.isEmpty()) {
            EXPECT_FALSE(roh.contains(n.toUtf8())) << name;
        }
        // The plain layout starts with this word. Its absence shows that the beginning is
        // protected as well, not just name and password.
        EXPECT_FALSE(roh.contains("Inhaltsverzeichnis"));
        const TLogin l = LoginEntschluesseln(text);
        EXPECT_EQ(l.Name, n) << name;
        EXPECT_EQ(l.Password, p) << name;
    }
    // The plain layout behind the protection.
    EXPECT_EQ(TextEntschluesseln(LoginVerschluesseln(QStringLiteral("a"), QStringLiteral("b"))),
              QStringLiteral("Inhaltsverzeichnis\u0002a\u0003\u0002b\u0003"));
    // With both halves empty there is no text at all, rather than a protected empty login. The
    // settings test below relies on this to find nothing stored.
    EXPECT_TRUE(LoginVerschluesseln(QString(), QString()).isEmpty());
}

TEST_F(OnlineLoginWorld, TextsThatDoNotDecodeGiveAnEmptyLogin)
{
    const QString gut = LoginVerschluesseln(QStringLiteral("name"), QStringLiteral("pw"));
    QByteArray veraendert = QByteArray::fromBase64(gut.toLatin1());
    // Flips the lowest bit of one byte. The whole text must then be refused, not decoded to a
    // slightly wrong login.
    veraendert[20] = char(veraendert[20] ^ 1);
    // The cases fail at different stages: no input, no Base64, too few bytes, changed bytes, and a
    // cut end. Dropping 8 characters removes two whole groups of four, so that text still has a
    // valid Base64 length. The last two decrypt well but lack the U+0002 or the closing U+0003.
    const QString faelle[] = {
        QString(),
        QStringLiteral("kein base64!"),
        QString::fromLatin1(QByteArray("zu kurz").toBase64()),
        QString::fromLatin1(veraendert.toBase64()),
        gut.left(gut.size() - 8),
        loginRohText(QStringLiteral("ohne Trenner")),
        loginRohText(QStringLiteral("x\u0002name ohne Ende")),
    };
    for (const QString &t : faelle) {
        const TLogin l = LoginEntschluesseln(t);
        EXPECT_TRUE(l.Name.isEmpty()) << t.toStdString();
        EXPECT_TRUE(l.Password.isEmpty()) << t.toStdString();
    }
    // A name with U+0003 is cut there; the password is still found.
    const TLogin l = LoginEntschluesseln(
        LoginVerschluesseln(QStringLiteral("ab\u0003cd"), QStringLiteral("pw")));
    EXPECT_EQ(l.Name, QStringLiteral("ab"));
    EXPECT_EQ(l.Password, QStringLiteral("pw"));
}

TEST_F(OnlineLoginWorld, OnlyTheSameUserCanDecode)
{
    // Encoding comes first, so that there is a key file whose mode and size can be examined.
    const QString text = LoginVerschluesseln(QStringLiteral("name"), QStringLiteral("pw"));
    const QString schluessel = ProtectionKeyFile();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(schluessel).constData(), &st), 0);
    // The mask keeps only the permission bits; 0600 means that the owner may read and write and
    // nobody else may do anything.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);

    // A key file that others may read is not trusted.
    ::chmod(QFile::encodeName(schluessel).constData(), 0644);
    EXPECT_TRUE(LoginEntschluesseln(text).Name.isEmpty());
    ::chmod(QFile::encodeName(schluessel).constData(), 0600);
    // The same text decodes again once the mode is back, so the refused attempt has neither
    // replaced nor deleted the key.
    EXPECT_EQ(LoginEntschluesseln(text).Name, QStringLiteral("name"));

    andererBenutzer();
    // The new configuration folder holds no key that fits the old text, and the result is an empty
    // login instead of an error.
    EXPECT_TRUE(LoginEntschluesseln(text).Name.isEmpty());
    // Their own login gets a key of their own.
    const QString ihrer = LoginVerschluesseln(QStringLiteral("andere"), QStringLiteral("x"));
    EXPECT_EQ(LoginEntschluesseln(ihrer).Name, QStringLiteral("andere"));
    EXPECT_NE(ProtectionKeyFile(), schluessel);
}

TEST_F(OnlineLoginWorld, ProtectionRefusesEmptyData)
{
    // Turns the expected exception into its message. If nothing is thrown the result is empty and
    // the comparison fails; an exception of another type passes through and fails the test.
    auto meldung = [](auto f) {
        try {
            f();
        } catch (const std::invalid_argument &e) {
            return std::string(e.what());
        }
        return std::string();
    };
    // The message is just the name of the rejected parameter, and it differs between the two
    // functions.
    EXPECT_EQ(meldung([] { Protect(QByteArray(), TDataProtectionScope::CurrentUser); }),
              "AUserData");
    EXPECT_EQ(meldung([] { Unprotect(QByteArray(), TDataProtectionScope::CurrentUser); }),
              "AEncryptedDataData");
    // Entropy and scope take part in the protection.
    const QByteArray p = Protect("daten", "salz", TDataProtectionScope::CurrentUser);
    EXPECT_EQ(Unprotect(p, "salz", TDataProtectionScope::CurrentUser), QByteArray("daten"));
    // A wrong entropy or scope raises runtime_error, which keeps data that cannot be opened apart
    // from the invalid_argument for empty input.
    EXPECT_THROW(Unprotect(p, QByteArray(), TDataProtectionScope::CurrentUser), std::runtime_error);
    EXPECT_THROW(Unprotect(p, "salz", TDataProtectionScope::LocalMachine), std::runtime_error);
}

TEST_F(OnlineLoginWorld, SettingsKeepOnlyWhatTheUserChose)
{
    struct Fall {
        bool name;
        bool passwort;
        const char *erwarteterName;
        const char *erwartetesPasswort;
    };
    // The row with both flags off has to stay last, because the check after the loop looks at what
    // the final round left in the settings.
    const Fall faelle[] = {
        {true, true, "name", "pw"},
        {true, false, "name", ""},
        {false, true, "", "pw"},
        {false, false, "", ""},
    };
    for (const Fall &f : faelle) {
        // Each round stores the full login again; otherwise a half removed in one round would be
        // missing in the next.
        kfg->SetString(ksOnlineKpvLogin,
                       LoginVerschluesseln(QStringLiteral("name"), QStringLiteral("pw")));
        kfg->SetBool(kbOnlineKpvSaveName, f.name);
        kfg->SetBool(kbOnlineKpvSavePassword, f.passwort);
        LoginFuerSpeichernErneuern(*kfg);
        const TLogin l = LoginEntschluesseln(kfg->GetString(ksOnlineKpvLogin));
        EXPECT_EQ(l.Name, QString::fromLatin1(f.erwarteterName));
        EXPECT_EQ(l.Password, QString::fromLatin1(f.erwartetesPasswort));
    }
    // Nothing kept: nothing stored.
    EXPECT_TRUE(kfg->GetString(ksOnlineKpvLogin).isEmpty());
}

TEST_F(OnlineLoginWorld, DialogStoresOnlyOnAnmelden)
{
    kfg->SetString(ksOnlineKpvLogin, LoginVerschluesseln(QStringLiteral("alt"), QString()));
    kfg->SetBool(kbOnlineKpvSaveName, true);
    kfg->SetBool(kbOnlineKpvSavePassword, false);
    // Collects the state of the OK button at three moments: name without password, password
    // without name, and both filled in. Only the last enables it.
    std::vector<bool> okFreigaben;
    QString titel;
    // Stands in for the modal run: it inspects the dialog, edits the fields and then reports a
    // rejection. The int casts give all return statements the one type that the lambda needs.
    GlobalDialogAusfuehren = [&](QDialog &d) {
        auto *dlg = qobject_cast<TOnlineKpvLoginDlg *>(&d);
        EXPECT_TRUE(dlg);
        if (!dlg)
            return int(QDialog::Rejected);
        dlg->show();
        titel = dlg->windowTitle();
        EXPECT_EQ(dlg->LabelText->text(),
                  QStringLiteral("Um im Webshop erworbene Textausgaben herunterzuladen, müssen Sie "
                                 "sich anmelden. Updates für installierte Textausgaben können Sie "
                                 "auch ohne Anmeldung  herunterladen."));
        EXPECT_EQ(dlg->BitBtnAbbruch->text(), QStringLiteral("Nur Updates"));
        EXPECT_TRUE(dlg->BitBtnOk->isDefault());
        TFrameOnlineKpvLogin *f = dlg->FrameOnlineKpvLogin;
        EXPECT_EQ(f->EditName->text(), QStringLiteral("alt"));
        EXPECT_EQ(f->EditPasswort->echoMode(), QLineEdit::Password);
        EXPECT_FALSE(f->CheckBoxPasswortSpeichern->isChecked());
        okFreigaben.push_back(dlg->BitBtnOk->isEnabled());
        f->EditName->setText(QString());
        f->EditPasswort->setText(QStringLiteral("neu-pw"));
        okFreigaben.push_back(dlg->BitBtnOk->isEnabled());
        f->EditName->setText(QStringLiteral("neu"));
        okFreigaben.push_back(dlg->BitBtnOk->isEnabled());
        f->CheckBoxPasswortAnzeigen->setChecked(true);
        EXPECT_EQ(f->EditPasswort->echoMode(), QLineEdit::Normal);
        f->CheckBoxPasswortSpeichern->setChecked(true);
        return int(QDialog::Rejected);
    };
    EXPECT_FALSE(LoginAbfragen(nullptr));
    EXPECT_EQ(okFreigaben, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(titel, QStringLiteral("Anmeldung auf shop.tavro.example"));
    // The edited name and the ticked box were dropped together with the dialog, so the settings
    // still hold the values from the start.
    EXPECT_EQ(LoginEntschluesseln(kfg->GetString(ksOnlineKpvLogin)).Name, QStringLiteral("alt"));
    EXPECT_FALSE(kfg->GetBool(kbOnlineKpvSavePassword));

    // The second run changes only the password; the name comes from the stored login. The password
    // has to be set before the click, since a disabled button ignores it.
    GlobalDialogAusfuehren = [](QDialog &d) {
        auto *dlg = qobject_cast<TOnlineKpvLoginDlg *>(&d);
        dlg->FrameOnlineKpvLogin->EditPasswort->setText(QStringLiteral("neu-pw"));
        dlg->FrameOnlineKpvLogin->CheckBoxPasswortSpeichern->setChecked(true);
        dlg->BitBtnOk->click();
        // No event loop runs here, so the outcome is read from the dialog after the click has
        // closed it.
        return dlg->result();
    };
    EXPECT_TRUE(LoginAbfragen(nullptr));
    const TLogin l = LoginEntschluesseln(kfg->GetString(ksOnlineKpvLogin));
    EXPECT_EQ(l.Name, QStringLiteral("alt"));
    EXPECT_EQ(l.Password, QStringLiteral("neu-pw"));
    EXPECT_TRUE(kfg->GetBool(kbOnlineKpvSavePassword));
}

TEST_F(OnlineLoginWorld, RegistrationSetsTheHooks)
{
    // Cleared first, so that the assertion below proves that OnlineAnmelden has set the hook.
    GlobalLoginFuerSpeichernErneuern = nullptr;
    OnlineAnmelden();
    ASSERT_TRUE(GlobalLoginFuerSpeichernErneuern);
    // target returns the stored function only if the type matches exactly, hence the fully written
    // signature.
    EXPECT_TRUE(*GlobalDownload.target<bool (*)(QObject *, const QString &, const QString &)>()
                == &DownloadDatei);
    kfg->SetString(ksOnlineKpvLogin, LoginVerschluesseln(QStringLiteral("n"), QStringLiteral("p")));
    kfg->SetBool(kbOnlineKpvSavePassword, false);
    GlobalLoginFuerSpeichernErneuern(*kfg);
    EXPECT_TRUE(LoginEntschluesseln(kfg->GetString(ksOnlineKpvLogin)).Password.isEmpty());
    // The fixture does not reset these two hooks, so the test itself leaves neutral ones behind. A
    // download that returns true counts as not done.
    GlobalDownload = [](QObject *, const QString &, const QString &) { return true; };
    GlobalLoginFuerSpeichernErneuern = nullptr;
}
