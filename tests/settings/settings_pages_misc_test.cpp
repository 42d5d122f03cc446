// The map, print, folder, online, miscellaneous and test pages of the
// settings dialog, one by one, on a configuration read from a settings file
// in a temporary folder.

#include "bibhandler/handler/bible_number_list.h"
#include "core/configuration_io.h"
#include "core/di_container.h"
#include "core/program_helpers.h"
#include "core/program_state.h"
#include "core/tips.h"
#include "core/ui/file_dialog.h"
#include "maps/front/map_attributes.h"
#include "maps/ui/map_attribute_dialog.h"
#include "platform/desktop.h"
#include "settings/ui/settings_pages_misc_frames.h"
#include "shell/availability.h"
#include "shell/ui/main_form_dialogs.h"
#include "shell/ui/main_form_logic.h"
#include "tests/settings/settings_test_world.h"
#include "tests/support/recording_file_dialog.h"
#include "tests/support/test_application.h"
#include "wordproc/ui/paper_layout_frame.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace sonst_seiten_test {

// Checks the remaining settings pages, each made by its factory, loaded from a configuration,
// edited and applied. Dialogs, folder choice, login protection and the desktop opener are reached
// through global hooks, which a test replaces with its own answers and TearDown puts back once the
// page is gone. The page, the shared page data and the global state all hold plain pointers to one
// configuration, so whoever replaces it has to renew them together. Results are read from the
// configuration, the controls and the number of change reports.
class SonstigeSeiten : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stops the setup here if the test world could not be built, before the page data is given
        // a configuration that does not exist.
        ASSERT_NO_FATAL_FAILURE(settings_test::kfgWelt(dir, kfg));
        daten.Kfg = kfg.get();
        // The folder chooser in place is kept so that TearDown can restore it; the other hooks go
        // back to fixed values.
        ordnerWahl = GlobalVerzeichnisAuswaehlen;
        // The hook captures the fixture, so it must be removed before the fixture is destroyed.
        GlobalNochNichtVerfuegbarHook = [this](const QString &Was) { hinweise << Was; };
    }
    void TearDown() override
    {
        // The page goes first because it still holds a pointer to the configuration that is ended
        // last.
        seite.reset();
        // Some tests install functions that refer to their own local variables. Those are gone by
        // now, so the hooks must not outlive the test.
        GlobalDialogAusfuehren = [](QDialog &d) { return d.exec(); };
        GlobalVerzeichnisAuswaehlen = ordnerWahl;
        GlobalLoginVerschluesseln = nullptr;
        GlobalLoginEntschluesseln = nullptr;
        GlobalNochNichtVerfuegbarHook = nullptr;
        GlobalDateiDialogAnzeige.reset();
        platform::setDesktopOpener({});
        settings_test::kfgWeltEnde(kfg);
    }
    // The configuration from the settings file, which holds `Text`.
    void lesen(const QString &Text = QString())
    {
        // With an empty text the file stays as it is and is simply read again.
        if (!Text.isEmpty()) {
            QFile f(TKnfData::IniDatei(dir.path()));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(Text.toUtf8());
        }
        // The page and the global state let go of the old configuration before it is replaced.
        // Otherwise both would point to a destroyed object.
        seite.reset();
        GlobalState.SetKfg(nullptr);
        kfg = std::make_unique<TKnfData>(dir.path());
        GlobalState.SetKfg(kfg.get());
        ASSERT_TRUE(kfg->ReadFromIni(*kfg->KfgIni(), kfg->IniFilename()));
        // The page data holds a plain pointer and has to be moved to the new configuration before
        // the next page is opened.
        daten.Kfg = kfg.get();
    }

    template<typename T> T *oeffnen(TNodeTyp Typ)
    {
        seite.reset(ErzeugeKfgSeiteSonstige(Typ, nullptr));
        auto *s = dynamic_cast<T *>(seite.get());
        EXPECT_NE(s, nullptr) << int(Typ);
        if (!s)
            return nullptr;
        s->SetzeDaten(daten);
        s->EnabledUndVisible();
        // Attached after loading and refreshing, so the count starts with what the test itself
        // does.
        s->OnKfgChanged = [this](TFrameKfgBasis *) { ++geaendert; };
        return s;
    }
    void uebernehmen() { seite->Uebernehmen(daten); }

    QTemporaryDir dir;
    std::unique_ptr<TKnfData> kfg;
    TKfgFrameData daten;
    std::unique_ptr<TFrameKfgBasis> seite;
    int geaendert = 0;
    QStringList hinweise;
    std::function<QString(QWidget *, const QString &)> ordnerWahl;
};

// Typed as the user types, so that the field reports an edit.
void tippen(QLineEdit *Feld, const QString &Text)
{
    // With everything selected, the first key replaces the old text. An empty Text sends no key
    // and leaves the field unchanged.
    Feld->selectAll();
    for (const QChar c : Text) {
        // The event carries the character as its text, which is what the field inserts; no key
        // code is needed. Each character is an edit of its own, so a word of three letters reports
        // three times. setText would not count as an edit by the user.
        QKeyEvent taste(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(Feld, &taste);
    }
}

TEST_F(SonstigeSeiten, TheFactoryAnswersForItsTypesOnly)
{
    struct Fall {
        TNodeTyp Typ;
        // A plain function pointer per page class lets one table hold type checks for unrelated
        // classes.
        bool (*Passt)(TFrameKfgBasis *);
    };
    const Fall faelle[] = {
        {ntNeu, settings_test::ist<TFrameKfgNeu>},
        {ntKarteVorlagen, settings_test::ist<TFrameKfgKarteVorlagen>},
        {ntKarteSonstiges, settings_test::ist<TFrameKfgKarteSonstiges>},
        {ntDruckeinstellungen, settings_test::ist<TFrameKfgDruckeinstellungen>},
        {ntVerzeichnisse, settings_test::ist<TFrameKfgVerzeichnisse>},
        {ntVerzeichnisseText, settings_test::ist<TFrameKfgVerzText>},
        {ntSonstiges, settings_test::ist<TFrameKfgSonstiges>},
        {ntOnline, settings_test::ist<TFrameKfgOnline>},
    };
    for (const Fall &f : faelle) {
        std::unique_ptr<TFrameKfgBasis> s(ErzeugeKfgSeiteSonstige(f.Typ, nullptr));
        EXPECT_TRUE(s && f.Passt(s.get())) << int(f.Typ);
    }
    // Types outside this group must give null; ntProgrammstart, for instance, belongs to the
    // general pages.
    for (TNodeTyp t : {ntProgrammstart, ntLiedLayout, ntSchaltflaechen, ntNix})
        EXPECT_EQ(std::unique_ptr<TFrameKfgBasis>(ErzeugeKfgSeiteSonstige(t, nullptr)), nullptr)
            << int(t);
}

TEST_F(SonstigeSeiten, BuiltInMapTemplatesAreResetAddedOnesDeleted)
{
    auto *s = oeffnen<TFrameKfgKarteVorlagen>(ntKarteVorlagen);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->ListBoxVorlagen->count(), 10);
    EXPECT_EQ(s->ListBoxVorlagen->item(0)->text(), QStringLiteral("1. Standard"));
    EXPECT_EQ(s->ListBoxVorlagen->currentRow(), 0);
    // Row 9 is the last of the ten built-in templates, so it can be reset but not deleted.
    s->ListBoxVorlagen->setCurrentRow(9);
    EXPECT_FALSE(s->ButtonStandard->isHidden());
    EXPECT_TRUE(s->ButtonLoeschen->isHidden());
    // The handler is called directly because the button is hidden. The page itself must refuse,
    // and all ten templates stay.
    s->LoeschenClick();
    EXPECT_EQ(s->AttributesTemplates->Count(), 10);

    // The new template is appended and selected. Its row number is the index plus one, so index 10
    // is shown as 11.
    s->HinzufuegenClick();
    ASSERT_EQ(s->ListBoxVorlagen->count(), 11);
    EXPECT_EQ(s->ListBoxVorlagen->currentRow(), 10);
    EXPECT_EQ(s->ListBoxVorlagen->item(10)->text(), QStringLiteral("11. Neue Vorlage"));
    EXPECT_TRUE(s->ButtonStandard->isHidden());
    EXPECT_FALSE(s->ButtonLoeschen->isHidden());
    // An added template has no default to return to, so the call leaves its name as it is.
    s->StandardClick();
    EXPECT_EQ(s->AttributesTemplates->Get(10)->Name, QStringLiteral("Neue Vorlage"));
    // Applied while the added template exists, so the configuration holds eleven entries until the
    // Apply at the end writes ten again.
    uebernehmen();
    EXPECT_EQ(kfg->KfgData.KarteVorlagen.size(), 11);
    s->LoeschenClick();
    EXPECT_EQ(s->ListBoxVorlagen->count(), 10);
    EXPECT_EQ(s->ListBoxVorlagen->currentRow(), 9);
    EXPECT_EQ(geaendert, 1);

    // A renamed built-in template gets its values back.
    s->AttributesTemplates->Get(2)->Name = QStringLiteral("Umbenannt");
    // The name was changed behind the list's back, so the rows have to be rebuilt before one is
    // selected.
    s->ListeAufbauen();
    s->ListBoxVorlagen->setCurrentRow(2);
    s->StandardClick();
    EXPECT_EQ(s->AttributesTemplates->Get(2)->Name, s->AttributesTemplatesDefault->Get(2)->Name);
    EXPECT_EQ(geaendert, 2);
    uebernehmen();
    // The expected strings take the same way through reading and saving as those of the page, so
    // differences in notation between the built-in text and the saved form do not matter.
    TMapAttributesList eingebaut;
    eingebaut.AddFromStrings(StandardKarteVorlagen());
    QStringList erwartet;
    eingebaut.SaveToStrings(erwartet);
    EXPECT_EQ(kfg->KfgData.KarteVorlagen, erwartet);
}

TEST_F(SonstigeSeiten, EditingAMapTemplateRunsTheAttributeDialog)
{
    auto *s = oeffnen<TFrameKfgKarteVorlagen>(ntKarteVorlagen);
    ASSERT_NE(s, nullptr);
    s->HinzufuegenClick();
    bool gezeigt = false;
    // The timer has to be set before BearbeitenClick, which does not return until the modal dialog
    // closes. It fires inside the dialog's own event loop, fills in the name and confirms.
    QTimer::singleShot(0, [&] {
        auto *d = dynamic_cast<TMapAttributeDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        gezeigt = true;
        d->EditName->setText(QStringLiteral("Flüsse"));
        d->ButtonOk->click();
    });
    s->BearbeitenClick();
    // Shows that the dialog really appeared; without it the timer function would not have got this
    // far.
    EXPECT_TRUE(gezeigt);
    EXPECT_EQ(s->ListBoxVorlagen->currentRow(), 10);
    EXPECT_EQ(s->ListBoxVorlagen->item(10)->text(), QStringLiteral("11. Flüsse"));
    EXPECT_GE(geaendert, 1);
}

TEST_F(SonstigeSeiten, MapOptions)
{
    auto *s = oeffnen<TFrameKfgKarteSonstiges>(ntKarteSonstiges);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->CheckBoxRaster->isChecked());
    EXPECT_TRUE(s->CheckBoxRasterBeschriftung->isEnabled());
    EXPECT_EQ(s->EditExportBreite->text(), QStringLiteral("1000"));
    s->CheckBoxRaster->click();
    // The caption depends on the grid, so switching the grid off disables its box without changing
    // its value here.
    EXPECT_FALSE(s->CheckBoxRasterBeschriftung->isEnabled());
    EXPECT_EQ(geaendert, 1);
    struct Fall {
        const char *Text;
        int32_t Wert;
    };
    // Blanks around the number are ignored, so " 2500 " is stored as 2500, while a text that is no
    // number is stored as 0.
    for (const Fall &f : {Fall{" 2500 ", 2500}, Fall{"breit", 0}}) {
        s->EditExportBreite->setText(QString::fromLatin1(f.Text));
        uebernehmen();
        EXPECT_EQ(kfg->GetInt(kiKarteExportBreite), f.Wert) << f.Text;
    }
    EXPECT_FALSE(kfg->GetBool(kbKarteRaster));
}

TEST_F(SonstigeSeiten, PrintPageKeepsPaperMarginsAndPrinter)
{
    GlobalVerfuegbar[vfgIntTextv] = true;
    GlobalVerfuegbar[vfgLied] = false;
    kfg->SetString(ksDruckername, QStringLiteral("Etagendrucker"));
    auto *s = oeffnen<TFrameKfgDruckeinstellungen>(ntDruckeinstellungen);
    ASSERT_NE(s, nullptr);
    TFrameLayout *f = s->FrameLayout;
    EXPECT_EQ(f->cboPaperSize->currentIndex(), 0); // 11907 x 16834 is A4
    EXPECT_EQ(f->txtTopMargin->text(), QStringLiteral("10"));
    EXPECT_EQ(s->LabelDrucker->text(), QStringLiteral("Etagendrucker"));
    EXPECT_FALSE(s->GroupBoxPapier->isHidden());
    EXPECT_TRUE(s->LabelLiedHinweis->isHidden());
    EXPECT_EQ(geaendert, 0);

    f->cboPaperSize->setCurrentIndex(5);
    // Choosing a paper also fills the size fields, yet it counts as a single change.
    EXPECT_EQ(geaendert, 1);
    QString b;
    // The expected text comes from the same conversion as the page's, so the test does not depend
    // on the unit or number format of the dialog.
    Twips2DlgString(b, 12240);
    EXPECT_EQ(f->txtPaperWidth->text(), b);
    // A size typed by the user selects its paper.
    QString a5b, a5h;
    // A twip is 1/1440 inch, so 8418 by 11906 twips are about 148 by 210 mm, which is A5.
    Twips2DlgString(a5b, 8418);
    Twips2DlgString(a5h, 11906);
    // The paper is checked only after both fields are typed, because the new width with the old
    // height is not yet A5. Each key may report, so the count is only compared with a lower bound.
    tippen(f->txtPaperWidth, a5b);
    tippen(f->txtPaperHeight, a5h);
    EXPECT_EQ(f->cboPaperSize->currentIndex(), 1);
    EXPECT_GT(geaendert, 1);
    // Margins are plain numbers: the leading blank is ignored and a word becomes 0.
    f->txtTopMargin->setText(QStringLiteral(" 15"));
    f->txtLeftMargin->setText(QStringLiteral("links"));
    uebernehmen();
    // Compared with the value converted back from the text, not with 8418, because the text may
    // have been rounded.
    EXPECT_EQ(kfg->GetInt(kiPapierBreite), DlgString2Twips(a5b));
    EXPECT_EQ(kfg->GetInt(kiPapierHoehe), DlgString2Twips(a5h));
    EXPECT_EQ(kfg->GetInt(kiObererRand), 15);
    EXPECT_EQ(kfg->GetInt(kiLinkerRand), 0);
    EXPECT_EQ(kfg->GetString(ksDruckername), QStringLiteral("Etagendrucker"));

    // With the availability reversed, the paper group gives way to the hint for songs.
    GlobalVerfuegbar[vfgIntTextv] = false;
    GlobalVerfuegbar[vfgLied] = true;
    s->EnabledUndVisible();
    EXPECT_TRUE(s->GroupBoxPapier->isHidden());
    EXPECT_FALSE(s->LabelLiedHinweis->isHidden());
}

TEST_F(SonstigeSeiten, ThePrinterDialogReportsAChange)
{
    auto *s = oeffnen<TFrameKfgDruckeinstellungen>(ntDruckeinstellungen);
    ASSERT_NE(s, nullptr);
    int dialoge = 0;
    // Stands in for running the printer dialog, so none opens. It answers with a cancel, and the
    // page reports a change all the same.
    GlobalDialogAusfuehren = [&](QDialog &) {
        ++dialoge;
        return int(QDialog::Rejected);
    };
    s->ButtonDrucker->click();
    EXPECT_EQ(dialoge, 1);
    EXPECT_EQ(geaendert, 1);
}

TEST_F(SonstigeSeiten, OwnFolders)
{
    // Both folders have to be set before the page is opened, since it reads them while loading.
    kfg->SetString(ksVerzTextv, QStringLiteral("/daten/texte"));
    GlobalState.F->SetFolder(vt2Ini, QStringLiteral("/etc/tavro"));
    auto *s = oeffnen<TFrameKfgVerzeichnisse>(ntVerzeichnisse);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->Zeilen.size(), 4u);
    EXPECT_EQ(s->Zeilen[1].Edit->text(), QStringLiteral("/daten/texte"));
    EXPECT_EQ(s->EditProgramm->text(), QStringLiteral("/etc/tavro"));
    EXPECT_TRUE(s->EditProgramm->isReadOnly());

    QString start;
    GlobalVerzeichnisAuswaehlen = [&](QWidget *, const QString &Start) {
        start = Start;
        return QStringLiteral("/daten/listen/");
    };
    // The field and its tooltip show the folder exactly as chosen. The slash at the end is removed
    // only by Apply, which stores /daten/listen.
    s->Zeilen[2].Auswahl->click();
    EXPECT_EQ(s->Zeilen[2].Edit->text(), QStringLiteral("/daten/listen/"));
    EXPECT_EQ(s->Zeilen[2].Edit->toolTip(), QStringLiteral("/daten/listen/"));
    EXPECT_EQ(geaendert, 1);
    // An empty answer means cancelled: the field keeps its folder. The recorded start shows that
    // the chooser opens at the folder of its own row.
    GlobalVerzeichnisAuswaehlen = [&](QWidget *, const QString &Start) {
        start = Start;
        return QString();
    };
    s->Zeilen[1].Auswahl->click();
    EXPECT_EQ(start, QStringLiteral("/daten/texte"));
    EXPECT_EQ(s->Zeilen[1].Edit->text(), QStringLiteral("/daten/texte"));
    uebernehmen();
    EXPECT_EQ(kfg->GetString(ksVerzStellenlisten), QStringLiteral("/daten/listen"));
    EXPECT_EQ(kfg->GetString(ksVerzTextv), QStringLiteral("/daten/texte"));
}

TEST_F(SonstigeSeiten, OpeningAFolderCreatesItFirst)
{
    // The command true ends successfully without doing anything, so no file manager opens during
    // the test.
    platform::setDesktopOpener(QStringLiteral("true"));
    qputenv("TAVRO_SEITEN_TEST", dir.path().toUtf8());
    auto *s = oeffnen<TFrameKfgVerzeichnisse>(ntVerzeichnisse);
    ASSERT_NE(s, nullptr);
    // The variable between percent signs is replaced before the folder is used. Neither of the two
    // levels below the temporary folder exists yet, so both have to be created.
    s->Zeilen[3].Edit->setText(QStringLiteral("%TAVRO_SEITEN_TEST%/neu/notizen"));
    s->Zeilen[3].Oeffnen->click();
    EXPECT_TRUE(QDir(dir.path() + QStringLiteral("/neu/notizen")).exists());
    // The environment belongs to the whole process, so the variable is removed again for later
    // tests.
    qunsetenv("TAVRO_SEITEN_TEST");
}

TEST_F(SonstigeSeiten, EditionFoldersGetRowsByTheirEntries)
{
    // Set before the page opens, because the rows are filled from these paths.
    kfg->Set_BibPfade(exWerk2, QStringLiteral("/werk/a"));
    kfg->Set_BibPfade(exAlt1, QStringLiteral("/alt"));
    auto *s = oeffnen<TFrameKfgVerzText>(ntVerzeichnisseText);
    ASSERT_NE(s, nullptr);
    std::vector<int> eintraege;
    for (const auto &z : s->Zeilen)
        eintraege.push_back(z.Eintrag);
    // Entry numbers have gaps, so the position of a row is not its entry: row 3 is entry 5 and row
    // 4 is entry 9.
    EXPECT_EQ(eintraege, (std::vector<int>{1, 2, 3, 5, 9, 10}));
    // The fourth row, for entry 5, sits below the gap after entry 3.
    const auto &z5 = s->Zeilen[3];
    EXPECT_EQ(z5.Bez->objectName(), QStringLiteral("Bez5"));
    // Within a row the field starts 23 below its label, 182 + 23 = 205. The button stands 5 to the
    // right of the 245 wide field, at 250, and one lower.
    EXPECT_EQ(z5.Bez->geometry(), QRect(5, 182, 245, 21));
    EXPECT_EQ(z5.Edit->geometry(), QRect(0, 205, 245, 22));
    EXPECT_EQ(z5.Knopf->geometry(), QRect(250, 206, 22, 22));
    EXPECT_EQ(s->Zeilen[0].Edit->geometry(), QRect(0, 23, 245, 22));
    EXPECT_EQ(z5.Edit->text(), QStringLiteral("/werk/a"));

    GlobalVerzeichnisAuswaehlen = [](QWidget *, const QString &) { return QStringLiteral("/b"); };
    // Entry 5 can hold several folders, so the choice is added after a semicolon.
    z5.Knopf->click();
    EXPECT_EQ(z5.Edit->text(), QStringLiteral("/werk/a;/b"));
    // Entry 2 holds a single folder, so the choice replaces /alt instead of being added to it.
    s->Zeilen[1].Knopf->click();
    EXPECT_EQ(s->Zeilen[1].Edit->text(), QStringLiteral("/b"));
    s->Zeilen[4].Knopf->click(); // entry 9 was empty
    EXPECT_EQ(s->Zeilen[4].Edit->text(), QStringLiteral("/b"));
    EXPECT_EQ(geaendert, 3);
    uebernehmen();
    EXPECT_EQ(kfg->Get_BibPfade(exWerk2), QStringLiteral("/werk/a;/b"));
    EXPECT_EQ(kfg->Get_BibPfade(exAlt1), QStringLiteral("/b"));
    EXPECT_EQ(kfg->Get_BibPfade(exOLB), QStringLiteral("/b"));
    // An entry without a folder stays empty after Apply.
    EXPECT_EQ(kfg->Get_BibPfade(exInst), QString());
}

TEST_F(SonstigeSeiten, TheShopLoginIsStoredOnlyInItsProtectedForm)
{
    // Two matching functions replace the real protection with readable text. The prefix has 11
    // characters, which is what the decoding function cuts off before it splits name and password.
    GlobalLoginVerschluesseln = [](const QString &Name, const QString &Passwort) {
        return QStringLiteral("geschuetzt:") + Name + u'|' + Passwort;
    };
    GlobalLoginEntschluesseln = [](const QString &Text, QString &Name, QString &Passwort) {
        const QStringList t = Text.mid(11).split(u'|');
        Name = t.value(0);
        Passwort = t.value(1);
    };
    kfg->SetString(ksOnlineKpvLogin, QStringLiteral("geschuetzt:anna|geheim"));
    auto *s = oeffnen<TFrameKfgOnline>(ntOnline);
    ASSERT_NE(s, nullptr);
    TFrameKfgOnlineLogin *l = s->FrameOnlineKpvLogin;
    EXPECT_TRUE(s->CheckBoxUseShop->isChecked());
    EXPECT_EQ(l->EditName->text(), QStringLiteral("anna"));
    EXPECT_EQ(l->EditPasswort->text(), QStringLiteral("geheim"));
    EXPECT_EQ(l->EditPasswort->echoMode(), QLineEdit::Password);
    // Showing the password only alters the display and is not reported as a change.
    l->CheckBoxPasswortAnzeigen->click();
    EXPECT_EQ(l->EditPasswort->echoMode(), QLineEdit::Normal);
    EXPECT_TRUE(l->EditName->isEnabled());

    tippen(l->EditPasswort, QStringLiteral("neu"));
    l->CheckBoxPasswortSpeichern->click();
    // Three typed characters and one box give four reports.
    EXPECT_EQ(geaendert, 4);
    s->CheckBoxUseShop->click();
    // With the shop switched off all five login controls are disabled. Apply still writes the
    // login edited before, as the stored text below shows.
    for (QWidget *w : std::initializer_list<QWidget *>{
             l->EditName, l->EditPasswort, l->CheckBoxNameSpeichern, l->CheckBoxPasswortSpeichern,
             l->CheckBoxPasswortAnzeigen})
        EXPECT_FALSE(w->isEnabled());
    uebernehmen();
    EXPECT_FALSE(kfg->GetBool(kbOnlineKpvUseShop));
    EXPECT_EQ(kfg->GetString(ksOnlineKpvLogin), QStringLiteral("geschuetzt:anna|neu"));
    EXPECT_FALSE(kfg->GetBool(kbOnlineKpvSavePassword));
    EXPECT_TRUE(kfg->GetBool(kbOnlineKpvSaveName));
}

// The protection gives another text at every encoding, as a real one does.
TEST_F(SonstigeSeiten, AnUnchangedLoginKeepsItsStoredText)
{
    // The counter becomes part of the encoded text, so a needless second encoding would show up as
    // a different stored text.
    int kodiert = 0;
    GlobalLoginVerschluesseln = [&kodiert](const QString &Name, const QString &Passwort) {
        return QStringLiteral("geschuetzt%1:").arg(++kodiert) + Name + u'|' + Passwort;
    };
    GlobalLoginEntschluesseln = [](const QString &Text, QString &Name, QString &Passwort) {
        const QStringList t = Text.mid(Text.indexOf(u':') + 1).split(u'|');
        Name = t.value(0);
        Passwort = t.value(1);
    };
    kfg->SetString(ksOnlineKpvLogin, QStringLiteral("geschuetzt0:anna|geheim"));
    kfg->SaveData();
    auto *s = oeffnen<TFrameKfgOnline>(ntOnline);
    ASSERT_NE(s, nullptr);
    // Applied twice without an edit: the login is not encoded at all and the stored text stays
    // identical.
    uebernehmen();
    uebernehmen();
    EXPECT_EQ(kfg->GetString(ksOnlineKpvLogin), QStringLiteral("geschuetzt0:anna|geheim"));
    EXPECT_EQ(kodiert, 0);
    EXPECT_TRUE(kfg->CheckData());

    tippen(s->FrameOnlineKpvLogin->EditPasswort, QStringLiteral("neu"));
    uebernehmen();
    EXPECT_EQ(kfg->GetString(ksOnlineKpvLogin), QStringLiteral("geschuetzt1:anna|neu"));
    // The edit was dealt with by the Apply before, so this one must not encode again and the
    // counter stays at 1.
    uebernehmen();
    EXPECT_EQ(kodiert, 1);
}

TEST_F(SonstigeSeiten, WithoutItsProtectionTheLoginIsNotKept)
{
    kfg->SetString(ksOnlineKpvLogin, QStringLiteral("alt"));
    auto *s = oeffnen<TFrameKfgOnline>(ntOnline);
    ASSERT_NE(s, nullptr);
    // No protection functions are installed in this test. As long as the login is not edited,
    // Apply has nothing to protect and gives no hint.
    uebernehmen();
    EXPECT_TRUE(hinweise.isEmpty());
    tippen(s->FrameOnlineKpvLogin->EditName, QStringLiteral("anna"));
    tippen(s->FrameOnlineKpvLogin->EditPasswort, QStringLiteral("geheim"));
    // Now the login would have to be protected. The stored text is left alone, and the two edited
    // fields lead to one hint, not two.
    uebernehmen();
    EXPECT_EQ(kfg->GetString(ksOnlineKpvLogin), QStringLiteral("alt"));
    EXPECT_EQ(hinweise.size(), 1);
}

TEST_F(SonstigeSeiten, AFailedProtectionKeepsTheStoredLogin)
{
    GlobalLoginVerschluesseln = [](const QString &, const QString &) -> QString {
        // The exception must be caught inside the page: Apply is called without a try block here,
        // and an escaping exception would fail the test.
        throw std::runtime_error("Schutz nicht möglich");
    };
    kfg->SetString(ksOnlineKpvLogin, QStringLiteral("alt"));
    auto *s = oeffnen<TFrameKfgOnline>(ntOnline);
    ASSERT_NE(s, nullptr);
    tippen(s->FrameOnlineKpvLogin->EditName, QStringLiteral("anna"));
    s->FrameOnlineKpvLogin->CheckBoxNameSpeichern->click();
    uebernehmen();
    EXPECT_EQ(kfg->GetString(ksOnlineKpvLogin), QStringLiteral("alt"));
    // The failure concerns the login text alone; the options beside it are still written.
    EXPECT_FALSE(kfg->GetBool(kbOnlineKpvSaveName));
}

TEST_F(SonstigeSeiten, MiscellaneousOptions)
{
    // The first switch shows the note panel, the second hides the word processor panel. The file
    // button is clicked further down all the same.
    GlobalVerfuegbar[vfgNotizen] = true;
    GlobalVerfuegbar[vfgExtTextv] = false;
    auto *s = oeffnen<TFrameKfgSonstiges>(ntSonstiges);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->EditNotizZeichen->text(), QStringLiteral("#"));
    EXPECT_EQ(s->SpinEditMausrad->value(), 1);
    EXPECT_EQ(s->SpinEditMausrad->maximum(), 9);
    EXPECT_FALSE(s->PanelNotiz->isHidden());
    EXPECT_TRUE(s->PanelTextv->isHidden());
    EXPECT_EQ(geaendert, 0);

    // Answers the file dialog with a fixed path, so none is shown.
    auto antwort = std::make_shared<TDateiDialogAufzeichnung>();
    antwort->antwort = QStringLiteral("/usr/bin/textverarbeitung");
    GlobalDateiDialogAnzeige = antwort;
    s->ButtonTextvName->click();
    EXPECT_EQ(s->EditTextvName->text(), QStringLiteral("/usr/bin/textverarbeitung"));
    s->SpinEditMausrad->setValue(3);
    tippen(s->EditNotizZeichen, QStringLiteral("*"));
    // One report each for the chosen file, the wheel value and the single typed character.
    EXPECT_EQ(geaendert, 3);
    uebernehmen();
    EXPECT_EQ(kfg->GetString(ksNotizZeichen), QStringLiteral("*"));
    EXPECT_EQ(kfg->GetInt(kiMausradAnzeige), 3);
    EXPECT_EQ(kfg->GetString(ksTextvName), QStringLiteral("/usr/bin/textverarbeitung"));
}

TEST_F(SonstigeSeiten, TheTestOptionsShowOnlyForTheAccessCode)
{
    auto *s = oeffnen<TFrameKfgNeu>(ntNeu);
    ASSERT_NE(s, nullptr);
    // Gathered once because the same controls are checked before the code, after it and after a
    // wrong one.
    const std::initializer_list<QWidget *> optionen{
        s->CheckBoxTestserver, s->CheckBoxIgnoreOlder, s->ComboBoxUpdateReihe, s->CheckBoxNew,
        s->CheckBoxLogging,    s->ComboBoxTipps,       s->ButtonAufrufen};
    EXPECT_EQ(s->EditCode->text(), QStringLiteral("0"));
    for (QWidget *w : optionen)
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    // The field is examined at each edit, so the options appear as soon as the code is complete,
    // without Apply.
    tippen(s->EditCode, QStringLiteral("718065"));
    for (QWidget *w : optionen)
        EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_EQ(s->ComboBoxUpdateReihe->count(), 3);
    ASSERT_EQ(s->ComboBoxTipps->count(), 8);
    EXPECT_EQ(s->ComboBoxTipps->itemText(0), QStringLiteral("Beta"));
    EXPECT_EQ(s->ComboBoxTipps->currentIndex(), 0);
    s->CheckBoxLogging->click();
    s->ComboBoxUpdateReihe->setCurrentIndex(2);
    uebernehmen();
    // The typed code is itself the stored setting, so the page can find it again at the next
    // loading.
    EXPECT_EQ(kfg->GetInt(kiNew), 718065);
    EXPECT_TRUE(kfg->GetBool(kbBetaLog));
    EXPECT_EQ(kfg->GetInt(kiBetaLoadBetaUpdate), 2);

    // Text that is no number hides the options at once and is stored as -1, not as 0, which is the
    // value the field starts with.
    tippen(s->EditCode, QStringLiteral("abc"));
    for (QWidget *w : optionen)
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    uebernehmen();
    EXPECT_EQ(kfg->GetInt(kiNew), -1);
    EXPECT_GE(geaendert, 2);
}

TEST_F(SonstigeSeiten, TheAccessCodeIsASetting)
{
    // Has to come before the page is opened, since lesen replaces the configuration and discards
    // any page.
    lesen(QStringLiteral("[Neu]\nZugangscode=4711\n"));
    EXPECT_EQ(BetaZugangscode(kfg.get()), 4711);
    auto *s = oeffnen<TFrameKfgNeu>(ntNeu);
    ASSERT_NE(s, nullptr);
    // A code in the settings file replaces the built-in one, which then no longer opens the
    // options.
    tippen(s->EditCode, QStringLiteral("718065"));
    EXPECT_TRUE(s->CheckBoxLogging->isHidden());
    tippen(s->EditCode, QStringLiteral("4711"));
    EXPECT_FALSE(s->CheckBoxLogging->isHidden());
    // Without a configuration the built-in code is returned, even while the file of this test
    // names another.
    EXPECT_EQ(BetaZugangscode(nullptr), 718065);
}

TEST_F(SonstigeSeiten, RebuildingTheHelpEmptiesItsStatusAtOnce)
{
    kfg->SetString(ksOnlineHilfeStatus, QStringLiteral(" VeskHelp Lied "));
    auto *s = oeffnen<TFrameKfgNeu>(ntNeu);
    ASSERT_NE(s, nullptr);
    // The status is emptied by the click itself; no Apply follows.
    s->ButtonHilfeNeu->click();
    EXPECT_TRUE(kfg->GetString(ksOnlineHilfeStatus).isEmpty());
}

TEST_F(SonstigeSeiten, ATipIsShownThroughTheTipsService)
{
    // The container creates the object when the page asks for it, so the test has no access to it.
    // It therefore records through pointers into the test's own variables.
    class Tipps : public IDidYouKnowManager {
    public:
        std::vector<TDidYouKnowType> *Gezeigt;
        bool *MitIni;
        // Only notes whether a settings store was handed over, not which one.
        void SetIni(std::shared_ptr<IVeskIni> AIni) override { *MitIni = AIni != nullptr; }
        void CallUnconditional(QObject *, TDidYouKnowType) override {}
        void CallConditional(QObject *, TDidYouKnowType AType) override
        {
            Gezeigt->push_back(AType);
        }
        void CallSporadic(QObject *) override {}
    };
    std::vector<TDidYouKnowType> gezeigt;
    bool mitIni = false;
    // Its destructor replaces the registration when the test ends, also when a failed ASSERT
    // leaves it early. Otherwise the container would keep a function that refers to local
    // variables that are gone. It is declared after those variables and so destroyed before them.
    struct Abmelden {
        ~Abmelden()
        {
            GlobalDiContainer.RegisterType<IDidYouKnowManager>([] { return nullptr; });
        }
    } abmelden;
    GlobalDiContainer.RegisterType<IDidYouKnowManager>([&] {
        auto t = std::make_shared<Tipps>();
        t->Gezeigt = &gezeigt;
        t->MitIni = &mitIni;
        return t;
    });
    auto *s = oeffnen<TFrameKfgNeu>(ntNeu);
    ASSERT_NE(s, nullptr);
    s->ComboBoxTipps->setCurrentIndex(4);
    // Called directly, since the button stays hidden while no access code is entered.
    s->AufrufenClick();
    // Entry 4 of the list stands for the forum tip. It must arrive exactly once, and through
    // CallConditional, the only call that records here.
    EXPECT_EQ(gezeigt, std::vector<TDidYouKnowType>{TDidYouKnowType::Forum});
    EXPECT_TRUE(mitIni);
}

} // namespace sonst_seiten_test
