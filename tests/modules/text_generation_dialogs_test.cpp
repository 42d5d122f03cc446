// The dialogs of the generated text editions: the list of places, the edit
// dialog's enabled steps, presets and descriptor, a whole generation with
// the protocol of every concordance, deleting, and the main window's hook.

#include "tests/modules/text_generation_fixture.h"
#include "tests/support/event_waits.h"
#include "tests/support/fixture_work.h"
#include "tests/support/fixture_works.h"
#include "tests/support/recording_file_dialog.h"
#include "tests/support/silent_window_communication.h"
#include "tests/support/test_application.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/code_pages.h"
#include "core/message_dialogs.h"
#include "core/program_state.h"
#include "core/ui/file_dialog.h"
#include "core/ui/history_combo.h"
#include "core/vocabulary/work_catalogue.h"
#include "modules/text_generation_generator.h"
#include "modules/ui/text_generation_dialogs.h"
#include "modules/ui/text_generation_registration.h"
#include "shell/startup.h"
#include "core/program_helpers.h"
#include "shell/availability.h"
#include "shell/ui/window_communication.h"
#include "shell/ui/main_form_dialogs.h"
#include "shell/ui/olb_import_hook.h"
#include "textengine/format/text_extraction.h"
#include "textengine/references/passage_labels.h"
#include "textmodules/adapter_registry.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

// The main window as far as the command needs it: it records the reloads.
class NeuladenAufzeichnen : public TStilleFensterKomm {
public:
    std::vector<bool> neuGeladen;

    void FkInitBib(bool Pruefen) override { neuGeladen.push_back(Pruefen); }
};

// Lets the dialogs run without a user: message boxes and the file dialog give prepared answers,
// the protocol is recorded, and a modal dialog is only noted by name and taken as accepted. These
// are global hooks, so SetUp installs them and TearDown gives them up, some here and the rest in
// the base class. The module folder is ordner, the program folder prog.
class OlbDialogs : public tgtest::GenerationWorld {
protected:
    void SetUp() override
    {
        testApplication();
        tgtest::GenerationWorld::SetUp();
        protokoll = std::make_shared<tgtest::RecordingProtocol>();
        GlobalProtokoll = protokoll;
        dialoge = RegistriereAufzeichnendeTaskDialoge();
        datei = std::make_shared<TDateiDialogAufzeichnung>();
        GlobalDateiDialogAnzeige = datei;
        GlobalDialogAusfuehren = [this](QDialog &d) {
            gezeigt << d.objectName();
            return int(QDialog::Accepted);
        };
        ordner = path("olb");
        QDir().mkpath(ordner);
        kfg->Set_BibPfade(exOLB, ordner);
        kfg->Set_BibPfade(exExe, prog);
        GlobalState.F->SetFolder(vt1Exe, prog);
    }
    void TearDown() override
    {
        // The runner from SetUp holds this fixture's address, so plain exec takes its place.
        GlobalDialogAusfuehren = [](QDialog &d) { return d.exec(); };
        GlobalDateiDialogAnzeige.reset();
        // TextgenerierungAnmelden sets this hook in two of the tests; the base class clears the
        // works and the protocol.
        GlobalOnlineBibelZeigen = nullptr;
        GlobalKfgObjekt.reset();
        DoneBibHandler();
        tgtest::GenerationWorld::TearDown();
    }
    // Returns the handler's own descriptor, loaded first by BibDescInData, so what a test writes
    // to it is what the dialogs see. The number must have a descriptor, as the index found is used
    // unchecked.
    TBibDesc &desc(int32_t nr)
    {
        const int i = GlobalDescHandler->SucheDescNrAnhandBibNr(nr);
        GlobalDescHandler->BibDescInData(i);
        return *GlobalDescHandler->HoleBibDesc(i);
    }
    // A tagged source of one book of the New Testament.
    QString quelle()
    {
        // Book, chapter and verse stand in tags behind the byte 0xA4, and a later line names only
        // what changes: V2 alone, then K2 with V1. The book name goes through unicodeToAnsi
        // because the source is written as single bytes. The verse text step recognises this form
        // as kOlbTypTags.
        return write(QStringLiteral("quelle.ewf"),
                     "[EVT_Data] Kopf\r\n\xa4|B" + unicodeToAnsi(StandardBuchLangname(50))
                         + "|N|K1|V1|N Das Buch\r\n\xa4|V2|N Abraham zeugte Isaak\r\n"
                           "\xa4|K2|V1|N Da Jesus geboren war\r\n");
    }
    std::shared_ptr<tgtest::RecordingProtocol> protokoll;
    std::shared_ptr<TTskDlgAufzeichnung> dialoge;
    std::shared_ptr<TDateiDialogAufzeichnung> datei;
    QStringList gezeigt;
    QString ordner;
};

TEST_F(OlbDialogs, TheListShowsTheNinetyPlaces)
{
    // Places run from 140 to 229, and the number shown is the work number less 139: 140 gives 01
    // and 229 gives 90.
    TBibDesc &d = desc(140);
    d.Kompname = QStringLiteral("OLBTEST");
    d.LName = QStringLiteral("Testausgabe");
    // The short name is padded so that the long name stands below its heading: 4 characters of
    // number and 9 for the short name make it start at the 14th.
    EXPECT_EQ(OnlineBibelZeile(140, false),
              QStringLiteral("01. OLBTEST  Testausgabe                    nicht angelegt"));
    EXPECT_TRUE(OnlineBibelZeile(229, true).startsWith(QStringLiteral("90. ")));
    EXPECT_TRUE(OnlineBibelZeile(229, true).endsWith(QStringLiteral(" angelegt")));
    TOnlineBibelDlg dlg(nullptr);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Textausgaben der Zuveri Riroz"));
    EXPECT_EQ(dlg.LabelKopf->text(),
              QStringLiteral("Nr. Kurzname Bezeichnung                    Zustand"));
    ASSERT_EQ(dlg.ListBoxPlaetze->count(), 90);
    EXPECT_EQ(dlg.ListBoxPlaetze->item(0)->text(), OnlineBibelZeile(140, false));
    dlg.show();
    EXPECT_EQ(dlg.ListBoxPlaetze->currentRow(), 0);
    // The place is not set up yet, so the button offers to create it.
    EXPECT_EQ(dlg.BtnBearbeiten->text(), QStringLiteral("&Anlegen"));
    // Editing a place opens the edit dialog beside the list.
    dlg.BtnBearbeiten->click();
    EXPECT_EQ(gezeigt, QStringList{QStringLiteral("OnlineBibel2Dlg")});
}

TEST_F(OlbDialogs, OnlyTheFirstStepWithoutFiles)
{
    // Of several folders parted by semicolons the first is taken.
    TOnlineBibel2Dlg dlg(nullptr, ordner + QStringLiteral(";/anderer/ordner"), 141);
    EXPECT_EQ(dlg.EditOrdner->text(), ordner);
    EXPECT_EQ(protokoll->created, 1);
    EXPECT_FALSE(dlg.BtnErzeugen5->isEnabled());
    // A short name alone is not enough: the verse text step also needs a source and a module
    // folder, as the rest of the test shows.
    dlg.EditKurzname->setText(QStringLiteral("OLBX"));
    dlg.Aktualisieren();
    EXPECT_FALSE(dlg.BtnErzeugen5->isEnabled());
    datei->antwort = quelle();
    // The button asks for the file, starting in the module folder, enters the answer and updates
    // the buttons itself, with no call of Aktualisieren.
    dlg.BtnAuswaehlen->click();
    EXPECT_EQ(datei->letzte().Ordner, ordner);
    EXPECT_EQ(dlg.EditQuelle->text(), datei->antwort);
    EXPECT_TRUE(dlg.BtnErzeugen5->isEnabled());
    for (QPushButton *b : {dlg.BtnErzeugen6, dlg.BtnErzeugen7, dlg.BtnLoeschenEvt,
                           dlg.BtnLoeschenBax, dlg.BtnLoeschenBaw, dlg.BtnAlle})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(dlg.LabelEvt[1]->text().contains(QStringLiteral("existiert nicht")));

    // Without a module folder (no Online Bible path set) nothing is generated.
    TOnlineBibel2Dlg ohneOrdner(nullptr, QString(), 141);
    ohneOrdner.EditKurzname->setText(QStringLiteral("OLBX"));
    ohneOrdner.EditQuelle->setText(datei->antwort);
    ohneOrdner.Aktualisieren();
    EXPECT_FALSE(ohneOrdner.BtnErzeugen5->isEnabled());
}

TEST_F(OlbDialogs, APresetNamesThePlaceAndSetsItsType)
{
    TOnlineBibel2Dlg dlg(nullptr, ordner, 141);
    const int i = dlg.ComboBoxBezeichnung->findText(QStringLiteral("Alexandrinus"));
    ASSERT_GT(i, 0);
    dlg.ComboBoxBezeichnung->setCurrentIndex(i);
    // Choosing a preset fills the fields and also stores the descriptor, with no call of
    // DescriptorSpeichern here. The books 50 to 76 are the 27 of the New Testament, and KfgChanged
    // marks the settings as changed.
    dlg.VorgabeGewaehlt(i);
    EXPECT_EQ(dlg.EditKurzname->text(), QStringLiteral("OLBALX"));
    EXPECT_EQ(dlg.ComboBoxTyp->currentIndex(), kOlbTypGriechisch);
    const TBibDesc &d = *GlobalDescHandler->HoleBibDescAnhandBibNr(141);
    EXPECT_EQ(d.Kompname, QStringLiteral("OLBALX"));
    EXPECT_EQ(d.Textkuerzel, QStringLiteral("OLBALX"));
    EXPECT_EQ(d.LName, QStringLiteral("Alexandrinus"));
    EXPECT_EQ(d.BMin, 50);
    EXPECT_EQ(d.BMax, 76);
    EXPECT_EQ(HoleFremdtextTyp(d), kOlbTypGriechisch);
    EXPECT_TRUE(kfg->KfgChanged);

    // A place outside the generated range keeps its descriptor.
    TOnlineBibel2Dlg fremd(nullptr, ordner, 300);
    // 300 lies beyond 229, the last place: Frei is false, and the name stays Bibel300 although
    // another is entered.
    EXPECT_FALSE(fremd.Frei);
    fremd.EditKurzname->setText(QStringLiteral("Anders"));
    fremd.DescriptorSpeichern();
    EXPECT_EQ(GlobalDescHandler->HoleBibDescAnhandBibNr(300)->Kompname,
              QStringLiteral("Bibel300"));
}

TEST_F(OlbDialogs, TheVerseTextStepShowsTheTypeFound)
{
    TOnlineBibel2Dlg dlg(nullptr, ordner, 142);
    dlg.EditKurzname->setText(QStringLiteral("OLBNT"));
    dlg.EditQuelle->setText(quelle());
    dlg.Aktualisieren();
    // Starting from type 0 shows that the later value comes from the source and not from an
    // earlier choice.
    ASSERT_EQ(dlg.ComboBoxTyp->currentIndex(), 0);
    dlg.BtnErzeugen5->click();
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(dlg.ComboBoxTyp->currentIndex(), kOlbTypTags);
    EXPECT_TRUE(QFileInfo::exists(ordner + QStringLiteral("/OLBNT.evt")));
    EXPECT_EQ(protokoll->caption, QStringLiteral("Protokoll - Online-Bibel"));
    EXPECT_TRUE(protokoll->Zeilen.contains(QStringLiteral("### Generierung der Datendatei ###")));
    EXPECT_TRUE(protokoll->Zeilen.contains(QStringLiteral("Ohne Fehler Fertig")));
    EXPECT_EQ(protokoll->ended, 1);
    EXPECT_EQ(HoleFremdtextTyp(*GlobalDescHandler->HoleBibDescAnhandBibNr(142)), kOlbTypTags);
    // With OLBNT.evt written, the step that makes it goes off, while the next step and the
    // deletion come on. Deleting the file turns this round again.
    EXPECT_FALSE(dlg.BtnErzeugen5->isEnabled());
    EXPECT_TRUE(dlg.BtnErzeugen6->isEnabled());
    EXPECT_TRUE(dlg.BtnLoeschenEvt->isEnabled());
    EXPECT_TRUE(dlg.LabelEvt[2]->text().startsWith(QStringLiteral("Größe: ")));

    // Deleting asks first; No keeps the file.
    dialoge->Antworten = {mrNo};
    dlg.BtnLoeschenEvt->click();
    EXPECT_TRUE(QFileInfo::exists(ordner + QStringLiteral("/OLBNT.evt")));
    EXPECT_EQ(dialoge->Aufrufe.back().Msg,
              QStringLiteral("Datei ") + ordner + QStringLiteral("/OLBNT.evt löschen?"));
    dialoge->Antworten = {mrYes};
    dlg.BtnLoeschenEvt->click();
    EXPECT_FALSE(QFileInfo::exists(ordner + QStringLiteral("/OLBNT.evt")));
    EXPECT_TRUE(dlg.BtnErzeugen5->isEnabled());
}

TEST_F(OlbDialogs, AllConcordancesKeepAProtocolEach)
{
    TextgenerierungAnmelden();
    QString fehler;
    FixtureWork ref;
    ASSERT_TRUE(buildFixtureWork(prog, QStringLiteral("referenz"), QStringLiteral("Referenz"),
                                 {{1, 1, 1, QStringLiteral("Im Anfang")}}, ref, &fehler))
        << fehler.toStdString();
    // An export, read back through the class the handler picks for the place.
    RegistriereTextmodule();
    // Three concordance descriptors and BawAnz = 3 decide how far the rest goes: the spin box
    // reaches 3, and BtnAlle writes three files and three logs.
    TBibDesc &d = desc(140);
    for (int i = 0; i < 3; ++i)
        d.KonDesc[size_t(i)] = fixtureKonDesc();
    d.BawAnz = 3;

    TOnlineBibel2Dlg dlg(nullptr, ordner, 140);
    dlg.EditKurzname->setText(QStringLiteral("OLBNT"));
    dlg.DescriptorSpeichern();
    // Plain text with a heading for each chapter and a number before each verse, here three verses
    // in two chapters; the step recognises it as kOlbTypText.
    dlg.EditQuelle->setText(write(QStringLiteral("export.txt"),
                                  "Genesis 1\r\n 1 Im Anfang schuf Gott\r\n"
                                  " 2 Und die Erde war leer\r\nGenesis 2\r\n"
                                  " 1 So wurden vollendet\r\n"));
    dlg.Aktualisieren();
    // The steps build on one another: verse text .evt, then index .bax, then the concordances. A
    // button comes on only when its input is there, hence the asserts between the clicks.
    dlg.BtnErzeugen5->click();
    ASSERT_EQ(dlg.ComboBoxTyp->currentIndex(), kOlbTypText);
    ASSERT_TRUE(dlg.BtnErzeugen6->isEnabled());
    dlg.BtnErzeugen6->click();
    EXPECT_TRUE(protokoll->Zeilen.contains(
        QStringLiteral("### Generierung der Index-Datei Nummer:140  Durchgang:123 ###")));
    ASSERT_TRUE(QFileInfo::exists(ordner + QStringLiteral("/OLBNT.bax")))
        << protokoll->Zeilen.join('\n').toStdString();
    EXPECT_EQ(GlobalBibHandler, nullptr);
    ASSERT_TRUE(dlg.BtnAlle->isEnabled());
    EXPECT_EQ(dlg.SpinKonkordanz->maximum(), 3);

    dialoge->Antworten = {mrYes};
    dlg.BtnAlle->click();
    EXPECT_EQ(HoleFehler(), 0);
    // BawDatei follows the number in the spin box. Counting down leaves it at 1, the concordance
    // whose file has the plain ending .baw.
    for (int n = 3; n >= 1; --n) {
        dlg.SpinKonkordanz->setValue(n);
        EXPECT_TRUE(QFileInfo::exists(dlg.BawDatei())) << dlg.BawDatei().toStdString();
    }
    EXPECT_TRUE(dlg.BawDatei().endsWith(QStringLiteral("/OLBNT.baw")));
    for (int n = 1; n <= 3; ++n) {
        const QString log = QString::fromUtf8(readFile(ordner + QStringLiteral("/baw-%1.log").arg(n)));
        EXPECT_TRUE(log.contains(QStringLiteral("### Generierung der Konkordanz Nummer:140 ###")))
            << n;
        // Each holds its own run only.
        EXPECT_EQ(log.count(QStringLiteral("Ohne Fehler Fertig")), 1) << n << log.toStdString();
    }
    // All three files are there, so the chosen one can be deleted and nothing is left for BtnAlle.
    EXPECT_TRUE(dlg.BtnLoeschenBaw->isEnabled());
    EXPECT_FALSE(dlg.BtnAlle->isEnabled());
}

TEST_F(OlbDialogs, TheMainWindowsCommandOpensTheListAndClosingStoresItsSettings)
{
    GlobalKfgObjekt = std::make_unique<TKnfData>(path("ini"));
    TextgenerierungAnmelden();
    ASSERT_TRUE(GlobalOnlineBibelZeigen);
    ASSERT_TRUE(GlobalTextgenerierungWerke);
    auto hauptfenster = std::make_shared<NeuladenAufzeichnen>();
    GlobalFensterKomm = hauptfenster;
    std::vector<uint16_t> nachrichten;
    GlobalHauptfensterNachricht = [&](uint16_t Msg, uint16_t, intptr_t) {
        nachrichten.push_back(Msg);
        return intptr_t(0);
    };
    GlobalSymboleNeu = false;
    QWidget owner;
    owner.setGeometry(200, 150, 640, 480);
    QPoint ort;
    // Plays the user while the list is open: notes its position, enters 97 and accepts. Unlike the
    // fixture's runner it calls accept, so the dialog goes through Qt's closing before its stored
    // settings are read.
    GlobalDialogAusfuehren = [&](QDialog &d) {
        gezeigt << d.objectName();
        // Read here because the command must have placed the dialog before running it.
        ort = d.pos();
        // Nothing is reloaded while the list is open.
        EXPECT_TRUE(hauptfenster->neuGeladen.empty());
        if (auto *l = dynamic_cast<TOnlineBibelDlg *>(&d))
            l->HistoryComboInternNr->setEditText(QStringLiteral("97"));
        d.accept();
        return int(QDialog::Accepted);
    };
    GlobalOnlineBibelZeigen(&owner);
    // Both hooks are released before the checks. The message handler refers to local variables,
    // and hauptfenster still keeps the recorder alive.
    GlobalFensterKomm.reset();
    GlobalHauptfensterNachricht = nullptr;
    EXPECT_EQ(gezeigt, QStringList{QStringLiteral("OnlineBibelDlg")});
    // With the owner at 200 and no window frame this is 210.
    EXPECT_EQ(ort.x(), owner.frameGeometry().left() + 10);
    // Afterwards the works are reloaded with their orders checked, every
    // display repaints and the commands are refreshed.
    EXPECT_EQ(hauptfenster->neuGeladen, std::vector<bool>{true});
    EXPECT_EQ(nachrichten, std::vector<uint16_t>{uint16_t(WM_USER + 4)});
    EXPECT_TRUE(GlobalSymboleNeu);
    GlobalSymboleNeu = false;
    IVeskIni &ini = *GlobalKfgObjekt->KfgIni();
    ini.SetCurSubKey(QStringLiteral("Verschiedenes"));
    // The defaults differ from the expected values, an empty string against 97 and true against
    // false, so a setting that was not stored fails the test.
    EXPECT_EQ(ini.ReadString(QStringLiteral("HistoryComboInternNr"), QString()),
              QStringLiteral("97"));
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("CheckBoxIntern"), true));
}

} // namespace
