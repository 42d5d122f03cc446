/*
 * Checks how a medium is measured, recognised by its marker file and requested from the user, and
 * how the windows around it behave. The Media tests use recorded dialogs and a replaced waiting
 * function, so they run without a drive. The MediaWindows tests build the real windows, but
 * GlobalDialogAusfuehren takes the place of the modal loop: it reads and fills the fields, clicks
 * a button and returns the dialog's result. Many services are global callbacks, some of which
 * refer to a test's local variables, so they are replaced or cleared afterwards.
 */
#include "modules/media.h"

#include "modules/product_handler.h"
#include "modules/protocol.h"
#include "modules/ui/media_windows.h"
#include "modules/ui/module_registration.h"
#include "tests/modules/modules_fixture.h"
#include "tests/support/test_application.h"

#include "core/message_dialogs.h"
#include "core/vocabulary/last_error.h"
#include "shell/ui/main_form_dialogs.h"
#include "shell/ui/main_form_logic.h"
#include "shell/ui/media_hook.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

namespace media_test {

class Media : public ModulesWorld {
protected:
    void SetUp() override
    {
        ModulesWorld::SetUp();
        dialogs = RegistriereAufzeichnendeTaskDialoge();
        // The drive is ready at once; the hook may insert the medium.
        m.Warten = [this](const std::function<bool()> &bereit) {
            // Counted before the hook runs, so that beimWarten can tell from gewartet which wait
            // it is in.
            ++gewartet;
            if (beimWarten)
                beimWarten();
            // The condition is tried once instead of until it holds, so a missing medium does not
            // block the test.
            bereit();
        };
    }
    void TearDown() override
    {
        // A test sets this callback with a reference to one of its local variables, so it must not
        // stay in place.
        GlobalDisketteVerlangen = nullptr;
        ModulesWorld::TearDown();
    }

    TInstMedium m;
    std::shared_ptr<TTskDlgAufzeichnung> dialogs;
    int gewartet = 0;
    std::function<void()> beimWarten;
};

TEST_F(Media, DriveSizes)
{
    int64_t frei = 0, gesamt = 0, gesamtFrei = 0;
    ASSERT_TRUE(LaufwerkPlatz(data, frei, gesamt, gesamtFrei));
    EXPECT_GT(gesamt, 0);
    // The space free to the current user can be smaller than the space free on the whole file
    // system, but not larger.
    EXPECT_GE(gesamtFrei, frei);
    // A target folder need not exist yet; its size question is still answered, so the space can be
    // checked before the folder is created.
    EXPECT_GT(m.FreierPlatz(data + "/noch/nicht/da"), 0);
    EXPECT_FALSE(m.Laufwerk(data).isEmpty());
    // A medium that is not there reports no size.
    EXPECT_FALSE(LaufwerkPlatz(path("kein-medium"), frei, gesamt, gesamtFrei));
    EXPECT_FALSE(LaufwerkPlatz(QString(), frei, gesamt, gesamtFrei));
}

// Marker names may come in Windows notation and are translated to paths below the medium's root.
TEST_F(Media, MarkerPaths)
{
    writeFile(medium + "/KompText/Bilder/Bilder.tvz");
    writeFile(medium + "/produkt.chk");
    // Upper and lower case do not matter, backslashes separate folders, and a drive letter is
    // dropped: "E:\produkt.chk" is looked for as produkt.chk in the root. An absolute path stays
    // as it is, even if no such file exists.
    const std::pair<QString, QString> faelle[] = {
        {QStringLiteral("produkt.chk"), medium + "/produkt.chk"},
        {QStringLiteral("PRODUKT.CHK"), medium + "/produkt.chk"},
        {QStringLiteral("\\KompText\\Bilder\\Bilder.tvz"), medium + "/KompText/Bilder/Bilder.tvz"},
        {QStringLiteral("E:\\produkt.chk"), medium + "/produkt.chk"},
        {data + "/anders.chk", data + "/anders.chk"},
    };
    for (const auto &[checkfile, erwartet] : faelle)
        EXPECT_EQ(MarkerPfad(medium, checkfile), erwartet) << checkfile.toStdString();
    // If either part is missing, the result is empty and not a path to the root folder itself.
    EXPECT_TRUE(MarkerPfad(medium, QString()).isEmpty());
    EXPECT_TRUE(MarkerPfad(QString(), QStringLiteral("produkt.chk")).isEmpty());
}

TEST_F(Media, NoProductInTheSettingsAsksNothing)
{
    // Without a product in the settings there is nothing to ask for: the answer is false, with no
    // dialog and no error code.
    EXPECT_FALSE(m.VerlangeCD(nullptr, 3000016, 12102, false));
    kfg->SetString(ksOemLetztesProdukt, QStringLiteral("Produkt"));
    // The product name alone is not enough either, since the marker file is still missing.
    EXPECT_FALSE(m.VerlangeCD(nullptr, 3000016, 12102, false));
    EXPECT_TRUE(dialogs->Aufrufe.empty());
    EXPECT_EQ(HoleFehler(), 0);
}

TEST_F(Media, AMediumThatIsThereIsNotAskedFor)
{
    kfg->SetString(ksOemLetztesVollProdukt, QStringLiteral("Voll"));
    kfg->SetString(ksOemLetztesVollCheckfile, QStringLiteral("voll.chk"));
    writeFile(medium + "/voll.chk");
    // The last argument selects the settings: true uses the pair for the last full product, false
    // the pair for the last product.
    EXPECT_TRUE(m.VerlangeCD(nullptr, 3000027, 12101, true));
    EXPECT_TRUE(dialogs->Aufrufe.empty());
}

// The sequence is question, OK, wait, no marker, then question, OK, wait, marker found. That makes
// two dialogs and two waits.
TEST_F(Media, AsksUntilTheMarkerIsThere)
{
    // The ampersand must appear unchanged in the message.
    kfg->SetString(ksOemLetztesProdukt, QStringLiteral("A & B"));
    kfg->SetString(ksOemLetztesCheckfile, QStringLiteral("produkt.chk"));
    // OK without the medium asks again; the second OK finds it.
    beimWarten = [this] {
        // The medium is "inserted" during the second wait, so the first OK comes too early.
        if (gewartet == 2)
            writeFile(medium + "/produkt.chk");
    };
    dialogs->Antworten = {mrOk, mrOk};
    EXPECT_TRUE(m.VerlangeCD(nullptr, 3000016, 12102, false));
    EXPECT_EQ(gewartet, 2);
    ASSERT_EQ(dialogs->Aufrufe.size(), 2u);
    const TTskDlgAufruf &a = dialogs->Aufrufe[0];
    EXPECT_EQ(a.HelpCtx, 12102);
    EXPECT_EQ(a.Buttons, (TMsgDlgButtons{mbOK, mbCancel, mbHelp}));
    EXPECT_TRUE(a.Msg.startsWith(
        QStringLiteral("Zum Fortfahren mit der Einbindung wird die CD-ROM 'A & B' benötigt.\n")))
        << a.Msg.toStdString();
    // A colon is added after the root folder, as after a drive letter.
    EXPECT_TRUE(
        a.Msg.contains(QStringLiteral("in das Laufwerk '") + medium + QStringLiteral(":'")));
    // Asking more than once is no error as long as the medium turns up in the end.
    EXPECT_EQ(HoleFehler(), 0);
}

TEST_F(Media, CancelIsErrorSixteen)
{
    dialogs->Antworten = {mrCancel};
    // The two placeholders take the product name and the medium's root, in this order.
    EXPECT_FALSE(m.VerlangeCDPrim(nullptr, QStringLiteral("%s %s"), 12101, QStringLiteral("P"),
                                  QStringLiteral("fehlt.chk")));
    EXPECT_EQ(HoleFehler(), feAbgebrochen);
    // Cancelling ends the request at once, without waiting for the drive.
    EXPECT_EQ(gewartet, 0);
    ASSERT_EQ(dialogs->Aufrufe.size(), 1u);
    EXPECT_EQ(dialogs->Aufrufe[0].Msg, QStringLiteral("P ") + medium);
}

// With an empty source folder in the settings, the root falls back to the standard medium, and the
// message names that one.
TEST_F(Media, WithoutASourceFolderTheStandardMediumIsNamed)
{
    kfg->Set_BibPfade(exInst, QString());
    EXPECT_EQ(MediumWurzel(), StandardMediumWurzel());
    dialogs->Antworten = {mrCancel};
    EXPECT_FALSE(m.VerlangeCDPrim(nullptr, QStringLiteral("%s|%s"), 0, QStringLiteral("P"),
                                  QStringLiteral("fehlt.chk")));
    ASSERT_EQ(dialogs->Aufrufe.size(), 1u);
    EXPECT_EQ(dialogs->Aufrufe[0].Msg, QStringLiteral("P|") + StandardMediumWurzel());
}

TEST_F(Media, AnAbsoluteMarkerIsLookedForWhereItIs)
{
    writeFile(alt1 + "/woanders.chk");
    // The marker lies outside the medium's folder and is found there, so no question is needed.
    EXPECT_TRUE(m.VerlangeCDPrim(nullptr, QStringLiteral("%s"), 0, QStringLiteral("P"),
                                 alt1 + "/woanders.chk"));
    EXPECT_TRUE(dialogs->Aufrufe.empty());
}

TEST_F(Media, TheDiskRequestGoesToTheWindow)
{
    // As long as no window is registered, the request is answered with an empty text, the same as
    // for a cancelled window.
    EXPECT_TRUE(m.DisketteVerlangen(nullptr, QStringLiteral("Disk 1")).isEmpty());
    QString gefragt;
    GlobalDisketteVerlangen = [&gefragt](QObject *, const QString &b) {
        gefragt = b;
        return QStringLiteral("/media/disk");
    };
    EXPECT_EQ(m.DisketteVerlangen(nullptr, QStringLiteral("Disk 1")),
              QStringLiteral("/media/disk"));
    EXPECT_EQ(gefragt, QStringLiteral("Disk 1"));
}

class MediaWindows : public WindowModulesWorld {};

TEST_F(MediaWindows, TheDiskWindow)
{
    QString bezeichnung, vorgabe;
    // Plays the user. The result comes from the dialog after a real click, so the connection of
    // the button is tested as well.
    GlobalDialogAusfuehren = [&](QDialog &d) {
        // A cast to a reference throws if another window was opened, so the test cannot go on with
        // the wrong one.
        auto &dlg = dynamic_cast<TDisketteDlg &>(d);
        bezeichnung = dlg.LabelBezeichnung->text();
        vorgabe = dlg.EditLaufwerk->text();
        dlg.EditLaufwerk->setText(QStringLiteral("/media/usb"));
        dlg.ButtonOk->click();
        return dlg.result();
    };
    EXPECT_EQ(DisketteVerlangen(nullptr, QStringLiteral("Disk 2")), QStringLiteral("/media/usb"));
    EXPECT_EQ(bezeichnung, QStringLiteral("Disk 2"));
    // The field was read before it was overwritten, so this is the window's own suggestion.
    EXPECT_EQ(vorgabe, StandardMediumWurzel());
    GlobalDialogAusfuehren = [](QDialog &d) {
        dynamic_cast<TDisketteDlg &>(d).ButtonAbbruch->click();
        return d.result();
    };
    EXPECT_TRUE(DisketteVerlangen(nullptr, QStringLiteral("Disk 2")).isEmpty());
}

TEST_F(MediaWindows, TheFolderWindow)
{
    QString laufwerk;
    GlobalDialogAusfuehren = [&laufwerk](QDialog &d) {
        auto &dlg = dynamic_cast<TVerzeichnisAuswahlDlg &>(d);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Verzeichnis auswählen"));
        laufwerk = dlg.ComboLaufwerk->currentText();
        dlg.ButtonOk->click();
        return dlg.result();
    };
    // An existing start folder is opened on the drive that holds it.
    const QString unterHome = QDir::homePath() + QStringLiteral("/Medium");
    QDir().mkpath(unterHome);
    EXPECT_EQ(VerzeichnisAuswaehlen(true, unterHome), unterHome);
    EXPECT_EQ(laufwerk, QDir::homePath());
    EXPECT_EQ(VerzeichnisAuswaehlen(false, data), data);
    // This folder is not below the home folder, so the root drive holds it.
    EXPECT_EQ(laufwerk, QDir::rootPath());
    // Without one the tree starts on the root drive.
    EXPECT_EQ(VerzeichnisAuswaehlen(true, QStringLiteral("x")), QDir::rootPath());
    EXPECT_EQ(laufwerk, QDir::rootPath());
    // A folder that does not exist is treated like no start folder.
    EXPECT_EQ(VerzeichnisAuswaehlen(true, path("fehlt")), QDir::rootPath());
    GlobalDialogAusfuehren = [](QDialog &d) {
        dynamic_cast<TVerzeichnisAuswahlDlg &>(d).ButtonAbbruch->click();
        return d.result();
    };
    // Cancelling gives an empty text, even though the start folder exists; it must not be mistaken
    // for a choice.
    EXPECT_TRUE(VerzeichnisAuswaehlen(true, data).isEmpty());
}

TEST_F(MediaWindows, TheRegistrationConnectsTheServices)
{
    // Must come before the requests below, so that their messages are recorded instead of shown.
    auto dialogs = RegistriereAufzeichnendeTaskDialoge();
    ModuleAnmelden();
    EXPECT_NE(GlobalProtokoll, nullptr);
    EXPECT_NE(GlobalProductHandler, nullptr);
    EXPECT_TRUE(EinbindungsAuswahl);
    // Ends the test here if the installer is missing, because the next lines access its members.
    ASSERT_NE(GlobalInst, nullptr);
    EXPECT_NE(dynamic_cast<TInstMedium *>(GlobalInst->Medium.get()), nullptr);
    EXPECT_NE(dynamic_cast<TInstFensterAnzeige *>(GlobalInst->Anzeige.get()), nullptr);
    // The main window's start checks the components and asks for the medium.
    EXPECT_TRUE(GlobalKomponenteFehltUeberall);
    EXPECT_TRUE(GlobalProduktmediumVerlangen);
    // The picture window's request finds the large archive on the medium.
    writeFile(medium + "/KompText/Bilder/Bilder.tvz");
    // Checked first, because calling an empty std::function throws. The marker file written above
    // is found at once, so no dialog follows.
    ASSERT_TRUE(GlobalDatentraegerVerlangen);
    EXPECT_TRUE(GlobalDatentraegerVerlangen(
        nullptr, QStringLiteral("\\KompText\\Bilder\\Bilder.tvz"), QStringLiteral("Bilder")));
    EXPECT_TRUE(dialogs->Aufrufe.empty());
    // Dropped packages are imported and reported at once.
    ASSERT_TRUE(GlobalUpdatePaketeEinspielen);
    // The missing file brings no result, but exactly one message that names the reason.
    EXPECT_TRUE(GlobalUpdatePaketeEinspielen({path("fehlt.tav")}).isEmpty());
    ASSERT_EQ(dialogs->Aufrufe.size(), 1u);
    EXPECT_EQ(dialogs->Aufrufe[0].HelpCtx, 19900);
    EXPECT_TRUE(dialogs->Aufrufe[0].Msg.contains(QStringLiteral("- Datei existiert nicht")));

    // The registration has filled the globals with real services; they are released so that later
    // tests do not find them.
    GlobalProtokoll.reset();
    GlobalProductHandler.reset();
    GlobalInst.reset();
    EinbindungsAuswahl = nullptr;
    GlobalDisketteVerlangen = nullptr;
    GlobalUpdatePaketeEinspielen = nullptr;
    GlobalDatentraegerVerlangen = nullptr;
}

TEST_F(MediaWindows, TheDeleteListDeletesWhatItsButtonChose)
{
    const QStringList dateien{"alt/a.dat", "alt/b.dat", "c.dat"};
    struct Fall {
        const char *knopf;
        QList<int> markiert;
        QStringList erwartet;
    };
    // The first button returns the selected files, the second returns the whole list whatever is
    // selected, and the third returns nothing even when all lines are selected.
    const Fall faelle[] = {
        {"ButtonMarkierte", {1}, {"alt/b.dat"}},
        {"ButtonMarkierte", {0, 2}, {"alt/a.dat", "c.dat"}},
        {"ButtonAlle", {1}, dateien},
        {"ButtonKeine", {0, 1, 2}, {}},
    };
    for (const Fall &f : faelle) {
        QStringList labels;
        // Both start with the opposite of the expected value, so a dialog that was not run would
        // be noticed.
        bool markierteVorher = true, markierteNachher = false;
        GlobalDialogAusfuehren = [&](QDialog &d) {
            auto &dlg = dynamic_cast<TInstLoeschListeDlg &>(d);
            EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Dateien löschen"));
            labels = {dlg.Label1->text(), dlg.Label2->text(), dlg.Label3->text()};
            // Read before and after the selection: the button is to be disabled until a line is
            // selected.
            markierteVorher = dlg.ButtonMarkierte->isEnabled();
            for (int i : f.markiert)
                dlg.ListBoxDateien->item(i)->setSelected(true);
            markierteNachher = dlg.ButtonMarkierte->isEnabled();
            // The button is looked up by its object name, so the names in the table must match
            // those in the window.
            dlg.findChild<QPushButton *>(QString::fromLatin1(f.knopf))->click();
            return dlg.result();
        };
        EXPECT_EQ(InstLoeschListe(nullptr, {"eins", "zwei", "drei"}, dateien), f.erwartet)
            << f.knopf;
        EXPECT_EQ(labels, (QStringList{"eins", "zwei", "drei"}));
        EXPECT_FALSE(markierteVorher);
        EXPECT_TRUE(markierteNachher);
    }

    // The installer now deletes the superfluous files the user chose.
    writeFile(data + "/alt/ueber.dat");
    writeFile(data + "/alt/bleibt.dat");
    TInst inst;
    inst.Anzeige = std::make_shared<TInstFensterAnzeige>();
    // The installer asks this function for the superfluous files; the names are relative to the
    // data folder.
    inst.UeberfluessigeDateien = [](int32_t, const QString &) {
        return QStringList{"alt/ueber.dat", "alt/bleibt.dat"};
    };
    GlobalDialogAusfuehren = [](QDialog &d) {
        auto &dlg = dynamic_cast<TInstLoeschListeDlg &>(d);
        // Just the first of the two files is selected, so the second must survive.
        dlg.ListBoxDateien->item(0)->setSelected(true);
        dlg.ButtonMarkierte->click();
        return dlg.result();
    };
    inst.AlteTextausgabenLoeschen(nullptr, QStringLiteral("Bibel1"));
    EXPECT_FALSE(QFileInfo::exists(data + "/alt/ueber.dat"));
    EXPECT_TRUE(QFileInfo::exists(data + "/alt/bleibt.dat"));
}

// Shows the copy through the windows and records what they showed; while
// the first file is shown the user clicks the window's cancel button.
struct CopyWatch : IInstAnzeige {
    // The real windows are used and merely observed, so every call below that they need is passed
    // on.
    TInstFensterAnzeige fenster;
    // Must be set before the copy starts, because KopierenDatei reads its state.
    QWidget *owner = nullptr;
    QStringList dateien, von, nach;
    // The start values are the opposite of what the test expects, so they must have been set
    // during the copy.
    bool ownerEnabled = true, cancelEnabled = false, sichtbar = false;

    void KopierenBeginnt(QObject *Owner, const QString &Von, const QString &Nach) override
    {
        fenster.KopierenBeginnt(Owner, Von, Nach);
    }
    void KopierenEndet(QObject *Owner) override { fenster.KopierenEndet(Owner); }
    void KopierenDatei(const QString &Datei, const QString &Von, const QString &Nach) override
    {
        // Passed on first, so that the labels already show this file when they are read.
        fenster.KopierenDatei(Datei, Von, Nach);
        TInstKopierenDlg *w = fenster.Fenster();
        // Calls without a file name, or without a window, are not recorded.
        if (Datei.isEmpty() || !w)
            return;
        dateien << w->LabelDatei->text();
        von << w->LabelVonOrdner->text();
        nach << w->LabelNachOrdner->text();
        sichtbar = w->isVisible();
        ownerEnabled = owner->isEnabled();
        cancelEnabled = w->ButtonAbbruch->isEnabled();
        // Queued, so the click is not carried out inside this call but when events are next
        // processed. The first file can therefore still be copied to the end.
        if (dateien.size() == 1)
            QMetaObject::invokeMethod(w->ButtonAbbruch, "click", Qt::QueuedConnection);
    }
    QStringList LoeschListe(QObject *, const QStringList &, const QStringList &) override
    {
        return {};
    }
};

TEST_F(MediaWindows, TheCopyWindowShowsTheCopyAndItsCancelStopsIt)
{
    const QString von = medium + "/KompText/K", nach = data + "/K";
    for (const char *n : {"a", "b", "c"})
        writeFile(von + '/' + n, n);
    QWidget owner;
    owner.show();
    CopyWatch watch;
    watch.owner = &owner;
    TInstMedium m;
    TInstKopieren k(m, watch);
    k.Von = von;
    k.Nach = nach;
    // The same form as the lines of the section [Dateien]: number, '=' and file name.
    k.DateiListe = {"1=a", "2=b", "3=c"};
    k.Owner = &owner;
    // The test opens the window itself, because it calls the copy directly and not through the
    // installer.
    watch.KopierenBeginnt(&owner, von, nach);
    ASSERT_NE(watch.fenster.Fenster(), nullptr);
    EXPECT_EQ(watch.fenster.Fenster()->windowTitle(), QStringLiteral("Kopieren"));
    k.CopyExeute(ZuHd);
    // Cancelling in the window sets the same error code as cancelling the request for a medium.
    EXPECT_EQ(HoleFehler(), feAbgebrochen);
    LoescheFehler();
    // The click came while "a" was copied: "b" is shown but not copied.
    EXPECT_EQ(watch.dateien, (QStringList{"a", "b"}));
    // value(0) returns an empty text for an empty list, so a failed recording shows up as a
    // difference and not as a crash.
    EXPECT_EQ(watch.von.value(0), von);
    EXPECT_EQ(watch.nach.value(0), nach);
    EXPECT_TRUE(watch.sichtbar);
    // The owner is locked during the copy, while the cancel button stays usable.
    EXPECT_FALSE(watch.ownerEnabled);
    EXPECT_TRUE(watch.cancelEnabled);
    EXPECT_TRUE(QFileInfo::exists(nach + "/a"));
    EXPECT_FALSE(QFileInfo::exists(nach + "/b"));
    EXPECT_FALSE(QFileInfo::exists(nach + "/c"));
    // Closes the window and unlocks the owner, even after a cancelled copy.
    watch.KopierenEndet(&owner);
    EXPECT_EQ(watch.fenster.Fenster(), nullptr);
    EXPECT_TRUE(owner.isEnabled());
}

} // namespace media_test
