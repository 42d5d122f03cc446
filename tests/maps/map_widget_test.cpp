// The map widget with a recording main window: references and their status
// texts, the delayed loading of the side panel, the size rule, the
// commands and the tools, saving, the close query and copies.
#include "map_fixture.h"

#include "core/configuration_io.h"
#include "core/di_container.h"
#include "core/program_state.h"
#include "core/ui/file_dialog.h"
#include "core/vesk_ini.h"
#include "core/message_dialogs.h"
#include "maps/front/road_presenters.h"
#include "shell/startup.h"
#include "shell/ui/data_module.h"
#include "shell/ui/map_window_hook.h"
#include "shell/ui/symbol_refresh.h"
#include "shell/ui/vesk_action.h"
#include "tests/support/event_waits.h"
#include "tests/support/recording_file_dialog.h"
#include "textengine/format/bib_stream.h"
#include "tests/support/silent_window_communication.h"

#include <QAction>
#include <QBuffer>
#include <QLabel>
#include <QMenu>
#include <QTimer>

using namespace kartentest;

namespace {

// Gives each test a shown widget, a module that has Karte1.map with places 1 and 2, a callback
// that records what the widget asks for, and a message dialog that answers with a preset button.
class MapWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApplication();
        // Called here as well as in TearDown, so that a test does not depend on map state left by
        // another one.
        kartenZustandLoeschen();
        RegisterRoadPresenterClasses();
        // The lookup is static and shared by the whole process, so the old one is kept for
        // TearDown to put back.
        vorher = TWidgetKarte::UebersAnhandBibNr;
        // The lambda reads slotKarte at each call, so a test can take the map module away later by
        // setting it to 0. The 9 returned for 345 turns up again as the St.U of the place
        // information.
        TWidgetKarte::UebersAnhandBibNr = [this](int32_t BibNr) -> uint8_t {
            return BibNr == 346 ? slotKarte : BibNr == 345 ? 9 : 0;
        };
        // The container and the fixture share one object, so a test can change its answer long
        // after this registration.
        GlobalDiContainer.RegisterType<ITskDlg>([f = fragen] { return f; });
        modul.datei(QStringLiteral("Karte1.map"), "M,30,33,34,37\r\n+,1\r\n+,2\r\n");
        w = std::make_unique<TWidgetKarte>(nullptr);
        w->resize(600, 400);
        w->SetWidgetKarteCallback(rueckruf);
        w->NachCreate();
        // isVisible is true in Qt only if the parents are shown too, so the tests on the globe and
        // the status label need the widget on screen.
        w->show();
        processPendingEvents();
    }
    void TearDown() override
    {
        // The widget goes first, while the callback, the map state and the lookup it may use are
        // still in place.
        w.reset();
        kartenZustandLoeschen();
        // The test's lambda holds a pointer to this fixture and must not outlive it.
        TWidgetKarte::UebersAnhandBibNr = vorher;
        GlobalDiContainer.RegisterType<ITskDlg>([] { return std::shared_ptr<ITskDlg>(); });
        LoescheFehler();
    }
    // The default U of 7 equals slotKarte, so the reference belongs to the map module; 0 stands
    // for no work.
    static TVerweisInfo verweis(const QString &Text, uint8_t U = 7)
    {
        TVerweisInfo i;
        i.Clear();
        i.FText = Text;
        i.St.U = U;
        // The tab at the end is there to show that the title is cut clean: WgHoleTitel gives the
        // name without it.
        i.Beschreibung = QStringLiteral("Galiläa\t");
        return i;
    }
    // Looks the place up in the layer shown at that moment, so a map has to be loaded first.
    IGMapPoint *ort(int32_t id) { return objektMitId(w->GlobeHandler()->MainPlaceLayer, id); }

    KartenModul modul;
    std::shared_ptr<Rueckruf> rueckruf = std::make_shared<Rueckruf>(modul);
    std::shared_ptr<Meldungen> fragen = std::make_shared<Meldungen>(mrCancel);
    std::function<uint8_t(int32_t)> vorher;
    uint8_t slotKarte = 7;
    std::unique_ptr<TWidgetKarte> w;
};

} // namespace

TEST_F(MapWidget, AReferenceShowsItsMapAndItsTitle)
{
    EXPECT_EQ(w->LabelStatus()->text(), u"Keine Karte geladen.");
    EXPECT_EQ(w->WgTyp(), wtKarte);
    EXPECT_EQ(w->WgActiveContainerTyp(), actKarte);
    EXPECT_EQ(w->WgFormname(), u"TKarteForm");
    EXPECT_EQ(w->HelpContext, 12098);
    w->ZeigeKarteAn(verweis(QStringLiteral("Karte1.map:1")), true);
    EXPECT_TRUE(w->GlobeView()->isVisible());
    EXPECT_FALSE(w->LabelStatus()->isVisible());
    EXPECT_EQ(w->GlobeHandler()->AufgeschlagenerOrt.LayerID, 1);
    // Both + lines of Karte1.map have become objects, although the reference names only place 1.
    EXPECT_EQ(w->GlobeHandler()->MainPlaceLayer->ObjectCount(), 2);
    EXPECT_EQ(w->WgHoleTitel(), u"Galiläa");
    EXPECT_EQ(w->toolTip(), u"Galiläa");
    EXPECT_FALSE(w->GlobeHandler()->IstDatei);
    // The same text again neither reloads nor resets the view.
    const size_t geholt = rueckruf->geholt.size();
    w->GlobeHandler()->AcAGross();
    // The scale is taken after AcAGross has acted on the view, so a reset by the second call would
    // show up as a different number.
    const double massstab = w->GlobeView()->Globe().Scale();
    w->ZeigeKarteAn(verweis(QStringLiteral("Karte1.map:1")), true);
    EXPECT_EQ(rueckruf->geholt.size(), geholt);
    EXPECT_DOUBLE_EQ(w->GlobeView()->Globe().Scale(), massstab);
}

TEST_F(MapWidget, StatusTextsForNoMapAndNoWork)
{
    // This is the reference that says there is no map, and it has a status text of its own, apart
    // from a load that fails.
    w->ZeigeKarteAn(verweis(QStringLiteral(".map:")), true);
    EXPECT_EQ(w->LabelStatus()->text(), u"Für aktuellen Ort ist keine Karte verfügbar.");
    EXPECT_FALSE(w->GlobeView()->isVisible());
    w->ZeigeKarteAn(verweis(QStringLiteral("Karte1.map:1"), 0), true);
    EXPECT_EQ(w->LabelStatus()->text(), u"Karte wird geladen.");
    // An empty FText records that nothing was loaded. That is how the same text can be tried again
    // below, where a loaded one would be passed over.
    EXPECT_TRUE(w->GeladenInfo().FText.isEmpty());
    // A text whose last attempt loaded nothing is tried again.
    w->ZeigeKarteAn(verweis(QStringLiteral("Karte1.map:1")), true);
    EXPECT_TRUE(w->GlobeView()->isVisible());
    // A dataset the module does not have: an empty map and the reason.
    w->ZeigeKarteAn(verweis(QStringLiteral("Fehlt.map")), true);
    EXPECT_TRUE(w->LabelStatus()->text().startsWith(u"Karte konnte nicht geladen werden"));
}

TEST_F(MapWidget, AWorksTextNeverNamesAFileOfTheUser)
{
    const QString datei = modul.dir.filePath(QStringLiteral("eigene.map"));
    // The file names one place and Karte1.map two, so the object count tells which of them was
    // read.
    modul.datei(QStringLiteral("eigene.map"), "M,30,33,34,37\r\n+,2\r\n");
    rueckruf->geholt.clear();
    w->ZeigeKarteAn(verweis(datei + QStringLiteral(":2")), true);
    EXPECT_FALSE(w->GlobeHandler()->IstDatei);
    // A refused path is not looked for in the module either: no dataset is requested at all.
    EXPECT_TRUE(rueckruf->geholt.empty());
    EXPECT_FALSE(w->GlobeView()->isVisible());
    // Chosen by the user, the same name is the user's file.
    w->VomBenutzer = true;
    w->ZeigeKarteAn(verweis(datei + QStringLiteral(":2")), true);
    EXPECT_TRUE(w->GlobeHandler()->IstDatei);
    EXPECT_EQ(w->GlobeHandler()->MainPlaceLayer->ObjectCount(), 1);
}

TEST_F(MapWidget, TheSidePanelLoadsOnlyTheLastOfQuickReferences)
{
    // As a side panel the widget does not load at once: WgZeigeVerweisInfo only notes the
    // reference and starts the timer.
    w->SetWgIsNebenfenster(true);
    modul.datei(QStringLiteral("Karte2.map"), "M,30,33,34,37\r\n+,2\r\n");
    modul.datei(QStringLiteral("Karte3.map"), "M,30,33,34,37\r\n+,1\r\n");
    rueckruf->geholt.clear();
    w->WgZeigeVerweisInfo(verweis(QStringLiteral("Karte1.map")));
    w->WgZeigeVerweisInfo(verweis(QStringLiteral("Karte2.map")));
    // The three calls come without the event loop running in between, so the timer cannot fire
    // before the last one has replaced the others.
    w->WgZeigeVerweisInfo(verweis(QStringLiteral("Karte3.map:1")));
    EXPECT_TRUE(w->Timer1()->isActive());
    EXPECT_EQ(w->Timer1()->interval(), 500);
    EXPECT_EQ(w->LabelStatus()->text(), u"Karte wird geladen.");
    // GeladenInfo is filled by the load itself, so it marks the end of the delay; waiting this way
    // also lets the timer run.
    ASSERT_TRUE(waitUntil([&] { return !w->GeladenInfo().FText.isEmpty(); }));
    // Karte1.map and Karte2.map were never fetched. The module is asked for the name without the
    // place, while GeladenInfo keeps the full text with ":1".
    EXPECT_EQ(rueckruf->geholt, std::vector<QString>{QStringLiteral("Karte3.map")});
    EXPECT_EQ(w->GeladenInfo().FText, u"Karte3.map:1");
}

TEST_F(MapWidget, TooLittleRoomHidesTheGlobe)
{
    w->ZeigeKarteAn(verweis(QStringLiteral("Karte1.map")), true);
    ASSERT_TRUE(w->GlobeView()->isVisible());
    w->resize(600, 50);
    // The size rule takes effect when the resize has been processed, so pending events are run
    // before looking.
    processPendingEvents();
    EXPECT_FALSE(w->GlobeView()->isVisible());
    EXPECT_EQ(w->LabelStatus()->text(), u"Zuwenig Platz für Karte.");
    w->resize(600, 400);
    processPendingEvents();
    // The globe returns with the room alone; the reference is not shown a second time.
    EXPECT_TRUE(w->GlobeView()->isVisible());
    EXPECT_FALSE(w->LabelStatus()->isVisible());
}

TEST_F(MapWidget, WithoutTheMapModuleThereIsNoHandler)
{
    // The fixture's widget was set up while the module was present, so it has to be replaced by
    // one created without it.
    w.reset();
    kartenZustandLoeschen();
    // Must be set before the new widget is created, because the lookup is what tells it whether
    // there is a map module.
    slotKarte = 0;
    w = std::make_unique<TWidgetKarte>(nullptr);
    w->SetWidgetKarteCallback(rueckruf);
    w->NachCreate();
    EXPECT_EQ(w->GlobeHandler(), nullptr);
    w->ZeigeKarteAn(verweis(QStringLiteral("Karte1.map")), true);
    // Deleting, saving and the picture command all have to cope with the null handler and do
    // nothing.
    w->Aktion("AcKLoeschen")->trigger();
    w->Aktion("AcDSpeichern")->trigger();
    w->Bildaktion(0);
    // Starts as false, so the true below can only have come from the close query.
    bool schliessen = false;
    w->WgFormCloseQuery(nullptr, schliessen);
    EXPECT_TRUE(schliessen);
    EXPECT_FALSE(w->Aktion("AcAGross")->isEnabled());
    EXPECT_TRUE(rueckruf->bilder.empty());
}

TEST_F(MapWidget, CommandsFollowTheSelectionAndTheTool)
{
    w->ZeigeKarteAn(verweis(QStringLiteral("Karte1.map")), true);
    w->WgActionsAktualisieren();
    EXPECT_FALSE(w->Aktion("AcKAttribute")->isEnabled());
    EXPECT_FALSE(w->Aktion("AcKAAttributVorlage3")->isEnabled());
    // The ampersand marks the shortcut key in Qt, so the tenth entry is reached with 0.
    EXPECT_EQ(w->Aktion("AcKAAttributVorlage10")->text(), u"1&0. In der Bibel nicht erwähnt");
    // A click on a place selects it and shows what is known of it.
    TGlobeView *v = w->GlobeView();
    // The click point is computed from the place's own coordinates, so it hits whatever the scale
    // and centre are.
    const QPoint p = v->Globe().LLToDeviceF(ort(1)->GetCentroid()).toPoint();
    v->Klick(p);
    w->WgActionsAktualisieren();
    EXPECT_TRUE(w->Aktion("AcKAttribute")->isEnabled());
    // One click sends one piece of information, not one for the selection and another for the
    // display.
    ASSERT_EQ(rueckruf->infos.size(), 1u);
    EXPECT_EQ(rueckruf->infos[0].FText, u"Ort1");
    EXPECT_EQ(rueckruf->infos[0].tc, azInfo);
    EXPECT_EQ(rueckruf->infos[0].VTyp, QChar(u'Z'));
    EXPECT_EQ(rueckruf->infos[0].St.U, 9);
    EXPECT_TRUE(rueckruf->infos[0].AutomatischeInfoVerweiseKarteAussetzen);
    w->Aktion("AcTBegriff")->trigger();
    // Place 1 is still selected, yet this command sends an empty text and is told apart by its
    // kind alone.
    EXPECT_TRUE(rueckruf->infos.back().FText.isEmpty());
    EXPECT_EQ(rueckruf->infos.back().tc, azBegriff);
    // One tool at a time; the distance bar only for measuring.
    w->Aktion("AcKWEntfernung")->trigger();
    // The tools exclude each other, so checking this one has to clear the pointer tool.
    EXPECT_TRUE(w->Aktion("AcKWEntfernung")->isChecked());
    EXPECT_FALSE(w->Aktion("AcKWZeiger")->isChecked());
    EXPECT_FALSE(w->PanelKarteOben()->isHidden());
    EXPECT_EQ(w->PanelKarteOben()->height(), 26);
    // With the distance tool active the click measures; the label names place 2, which is
    // Bethlehem.
    v->Klick(v->Globe().LLToDeviceF(ort(2)->GetCentroid()).toPoint());
    EXPECT_TRUE(w->LabelEntfernung()->text().contains(u"km Entfernung von \"Bethlehem\""));
    w->Aktion("AcKWZeiger")->trigger();
    // isHidden looks at the panel's own state, where isVisible would also depend on its parents.
    EXPECT_TRUE(w->PanelKarteOben()->isHidden());
    // The popup lists the element commands, the tools and the picture commands.
    QStringList namen;
    for (QAction *a : w->Popup()->actions())
        namen << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    // The order counts as well as the names, and the separators are part of what is compared.
    EXPECT_EQ(namen.join(u','),
              u"AcKAttribute,AcKLoeschen,AcKEinstellungen,AcKInfoAnzeigen,-,AcKWZeiger,AcKWZoom,"
              u"AcKWAuswahl,AcKWPoly,AcKWEntfernung,-,AcBKopieren,AcBZurInternenTextv,"
              u"AcBZurExternenTextv,AcBDrucken,AcBKopieInNeuesFenster");
}

// The main window's map commands act on the map through the widget's
// commands of the same name, and the chosen tool shows as checked there.
TEST_F(MapWidget, TheMainWindowsCommandsReachTheMap)
{
    // The main window's commands live here. The data module is created before the widget, so that
    // the widget's commands can be tied to them, and it is destroyed after it.
    TDM dm;
    // The fixture's own widget was built before this data module existed, so the test makes
    // another one.
    auto karte = std::make_unique<TWidgetKarte>(nullptr);
    karte->AfterConstruction();
    karte->SetWidgetKarteCallback(rueckruf);
    karte->NachCreate();
    karte->ZeigeKarteAn(verweis(QStringLiteral("Karte1.map")), true);
    ASSERT_NE(karte->GlobeHandler(), nullptr);
    TActionList *liste = karte->GetWgActionhandler()->FirstActionList();
    ASSERT_NE(liste, nullptr);
    TVeskAction *haupt = dm.Action(QStringLiteral("AcKWEntfernung"));
    ASSERT_NE(haupt, nullptr);
    TVeskAction *eigene = liste->Find(QStringLiteral("AcKWEntfernung"));
    ASSERT_NE(eigene, nullptr);
    // This link is what carries the state between the two commands: the main one shows as checked
    // when the widget's tool changes.
    EXPECT_EQ(eigene->XParentAction(), haupt);
    ASSERT_TRUE(eigene->OnExecute);
    // Runs the handler directly, as the command list would, instead of triggering the widget's
    // QAction.
    eigene->OnExecute(eigene);
    EXPECT_TRUE(karte->Aktion("AcKWEntfernung")->isChecked());
    EXPECT_FALSE(karte->PanelKarteOben()->isHidden());
    EXPECT_TRUE(haupt->isChecked());
    // The handler gets no sender here, so it must not rely on one to know which tool is meant.
    liste->Find(QStringLiteral("AcKWZeiger"))->OnExecute(nullptr);
    EXPECT_TRUE(karte->Aktion("AcKWZeiger")->isChecked());
    EXPECT_FALSE(haupt->isChecked());
}

TEST_F(MapWidget, PictureCommandsHandTheMapToTheMainWindow)
{
    w->ZeigeKarteAn(verweis(QStringLiteral("Karte1.map")), true);
    // The order matters: the position of a command in this list, 0 to 4, is the number its picture
    // has to arrive with.
    const char *befehle[] = {"AcBKopieren", "AcBZurInternenTextv", "AcBZurExternenTextv",
                             "AcBDrucken", "AcDExportieren"};
    for (const char *b : befehle)
        w->Aktion(b)->trigger();
    ASSERT_EQ(rueckruf->bilder.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rueckruf->bilder[size_t(i)].second, i);
        EXPECT_FALSE(rueckruf->bilder[size_t(i)].first.isNull());
    }
    EXPECT_EQ(rueckruf->titel, u"Galiläa");
    // A copy is a request of its own to the callback, counted apart from the pictures.
    w->Aktion("AcBKopieInNeuesFenster")->trigger();
    EXPECT_EQ(rueckruf->kopien, 1);
}

TEST_F(MapWidget, SavingAModuleMapAsksForAFileThatBecomesTheUsers)
{
    w->ZeigeKarteAn(verweis(QStringLiteral("Karte1.map")), true);
    const QString datei = modul.dir.filePath(QStringLiteral("meine.map"));
    // This is the file name the recording callback gives when the widget asks where to save.
    rueckruf->speichernAls = datei;
    w->Aktion("AcDSpeichern")->trigger();
    // Action 1 asks for a name to save under; 0 would be the request to open.
    EXPECT_EQ(rueckruf->dateiAktion, 1);
    EXPECT_EQ(rueckruf->dateiTyp, u"KARTE");
    EXPECT_EQ(rueckruf->vorschlag, u"Galiläa");
    ASSERT_TRUE(QFile::exists(datei));
    // From here on the map counts as the user's file: its reference is the full path, and the
    // description taken from the module is dropped.
    EXPECT_TRUE(w->GlobeHandler()->IstDatei);
    EXPECT_EQ(w->OrgInfo.FText, datei);
    EXPECT_TRUE(w->OrgInfo.Beschreibung.isEmpty());
    // Later saves go to the file without asking.
    rueckruf->dateiAktion = 0;
    w->GlobeHandler()->Geaendert = true;
    w->Aktion("AcDSpeichern")->trigger();
    // The counter was set back to 0 before this save, so a new question would have changed it.
    EXPECT_EQ(rueckruf->dateiAktion, 0);
    EXPECT_FALSE(w->GlobeHandler()->Geaendert);
}

TEST_F(MapWidget, TheCloseQueryAsksWhileTheMapIsChanged)
{
    w->ZeigeKarteAn(verweis(QStringLiteral("Karte1.map")), true);
    bool schliessen = false;
    w->WgFormCloseQuery(nullptr, schliessen);
    EXPECT_TRUE(schliessen);
    // An unchanged map closes without a question.
    EXPECT_TRUE(fragen->texte.empty());
    w->GlobeHandler()->Geaendert = true;
    fragen->antwort = mrCancel;
    w->WgFormCloseQuery(nullptr, schliessen);
    EXPECT_FALSE(schliessen);
    ASSERT_EQ(fragen->texte.size(), 1u);
    EXPECT_EQ(fragen->texte[0], u"Die aktuelle Karte wurde geändert, aber noch nicht gespeichert. "
                                u"Möchten Sie jetzt speichern?");
    fragen->antwort = mrNo;
    // No closes without saving and leaves the map marked as changed, which is why the next query
    // asks again.
    w->WgFormCloseQuery(nullptr, schliessen);
    EXPECT_TRUE(schliessen);
    // Yes with a save that fails keeps the window open.
    w->GlobeHandler()->IstDatei = true;
    // The folder "kein" does not exist, so writing there fails. As the map now counts as a file,
    // the save goes straight to this path without asking for a name.
    w->OrgInfo.FText = modul.dir.filePath(QStringLiteral("kein/ordner.map"));
    fragen->antwort = mrYes;
    w->WgFormCloseQuery(nullptr, schliessen);
    EXPECT_FALSE(schliessen);
    // This is the third question, after Cancel and No. For a file of the user it names the map.
    EXPECT_TRUE(fragen->texte[2].startsWith(u"Die aktuelle Karte '"));
    // Yes with a save that works closes.
    w->OrgInfo.FText = modul.dir.filePath(QStringLiteral("gut.map"));
    // The failed save must have left the map marked as changed; otherwise this query would close
    // it unasked and the file checked below would not exist.
    w->WgFormCloseQuery(nullptr, schliessen);
    EXPECT_TRUE(schliessen);
    EXPECT_TRUE(QFile::exists(modul.dir.filePath(QStringLiteral("gut.map"))));
}

TEST_F(MapWidget, ACopyShowsTheSameDatasetAndView)
{
    w->ZeigeKarteAn(verweis(QStringLiteral("Karte1.map")), true);
    w->GlobeHandler()->AcAGross();
    TWidgetKarte kopie(nullptr);
    // Has the size of the fixture's widget, so that scale and centre can be compared directly.
    kopie.resize(600, 400);
    kopie.show();
    processPendingEvents();
    // The copy got neither a callback nor a NachCreate call, so AssignI has to provide the handler
    // itself.
    kopie.AssignI(*w);
    ASSERT_NE(kopie.GlobeHandler(), nullptr);
    EXPECT_EQ(kopie.GlobeHandler()->MainPlaceLayer->ObjectCount(), 2);
    EXPECT_DOUBLE_EQ(kopie.GlobeView()->Globe().Scale(), w->GlobeView()->Globe().Scale());
    EXPECT_EQ(kopie.GlobeView()->Globe().Centre(), w->GlobeView()->Globe().Centre());
}

TEST_F(MapWidget, ADesktopRecordOfThisVersionIsReadBack)
{
    w->ZeigeKarteAn(verweis(QStringLiteral("Karte1.map:1")), true);
    QBuffer puffer;
    ASSERT_TRUE(puffer.open(QIODevice::ReadWrite));
    {
        // The block ends the writing stream before the buffer is wound back and read.
        TBibStream s(&puffer, nullptr, rwdWrite);
        w->WgStore(s);
    }
    puffer.seek(0);
    TBibStream s(&puffer, nullptr, rwdRead);
    TWidgetKarte geladen(nullptr);
    geladen.SetWidgetKarteCallback(rueckruf);
    geladen.WgLoad(s);
    EXPECT_EQ(geladen.OrgInfo.FText, QStringLiteral("Karte1.map:1"));
    // Nothing may be left over: a remaining byte would mean that WgStore and WgLoad disagree on
    // the layout of the record.
    EXPECT_EQ(s.Restlaenge(), 0);
}

TEST_F(MapWidget, TheProgramRegistersTheWidgetAndTheShellsHook)
{
    // The hook must start out empty, or the check after the registration would prove nothing. The
    // end of this test empties it again for the same reason.
    ASSERT_FALSE(GlobalKartenVerweisOeffnen);
    RegistriereKarteWidget();
    ASSERT_TRUE(GlobalKartenVerweisOeffnen);
    ASSERT_TRUE(GlobalKarteVorlagenNeuLaden);
    IWidget *neu = GlobalWidgetFactory->GetWidgetI(wtKarte, nullptr);
    // The factory hands out the general interface; the cast proves that the map widget is what was
    // registered.
    auto *karte = dynamic_cast<TWidgetKarte *>(neu);
    ASSERT_NE(karte, nullptr);
    karte->SetWidgetKarteCallback(rueckruf);
    GlobalKartenVerweisOeffnen(*karte, verweis(QStringLiteral("Karte1.map:2")), false);
    EXPECT_NE(karte->GlobeHandler(), nullptr);
    EXPECT_EQ(karte->GeladenInfo().FText, u"Karte1.map:2");
    // The widget was created without a parent, so nobody else deletes it.
    delete karte;
    GlobalKartenVerweisOeffnen = nullptr;
    GlobalKarteVorlagenNeuLaden = nullptr;
    // An empty creator takes the registration back, as the factory outlives this test.
    GlobalWidgetFactory->RegisterWidgetClass(wtKarte, {});
}

TEST(MapWidgetMainWindow, TheFileNameComesFromTheDialogOnlyForMapsWhileSavingIsAllowed)
{
    testApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString persoenlich = dir.filePath(QStringLiteral("Eigene"));
    std::unique_ptr<TKnfData> kfg = std::make_unique<TKnfData>(dir.path());
    // After the swap the program uses the test's settings while kfg holds the previous ones; the
    // folders are exchanged in the same way. The swaps at the end undo both.
    std::swap(kfg, GlobalKfgObjekt);
    std::unique_ptr<TFolderStorage> ordner = std::make_unique<TFolderStorage>();
    ordner->SetFolder(vt5Personal, persoenlich);
    std::swap(ordner, GlobalState.F);

    const QString gewaehlt = dir.filePath(QStringLiteral("Eigene/Reise.map"));
    // An empty answer stands for a cancelled dialog. Rows that expect no dialog are refused
    // beforehand: another file type, or saving disabled, which blocks opening too.
    const struct {
        bool gesperrt;
        const char *typ;
        int aktion;
        const char *antwort;
        bool dialog, speichern;
        bool ergebnis;
    } faelle[] = {
        {false, "KARTE", 1, "Reise.map", true, true, true},
        {false, "KARTE", 0, "Reise.map", true, false, true},
        {false, "KARTE", 1, "", true, true, false},
        {false, "BILD", 1, "Reise.map", false, false, false},
        {true, "KARTE", 1, "Reise.map", false, false, false},
        {true, "KARTE", 0, "Reise.map", false, false, false},
    };
    const std::shared_ptr<IWidgetKarteCallback> cb = MainFormKarteCallback();
    for (const auto &f : faelle) {
        SCOPED_TRACE(testing::Message() << f.gesperrt << " " << f.typ << " " << f.aktion << " "
                                        << f.antwort);
        auto dlg = std::make_shared<TDateiDialogAufzeichnung>();
        if (*f.antwort)
            dlg->antwort = dir.filePath(QStringLiteral("Eigene/") + QLatin1String(f.antwort));
        // A new recorder for each row, so that the number of requests counts this row alone.
        GlobalDateiDialogAnzeige = dlg;
        GlobalKfgObjekt->SetBool(kbSaveDisabled, f.gesperrt);
        // Starts with some text to show that a refusal clears the name instead of leaving the old
        // one.
        QString name = QStringLiteral("alt");
        const bool ok = cb->WKCbHoleDateinamenEvent(f.aktion, QLatin1String(f.typ), name,
                                                    QStringLiteral("Karte1.map"));
        GlobalDateiDialogAnzeige.reset();
        EXPECT_EQ(ok, f.ergebnis);
        EXPECT_EQ(name, f.ergebnis ? gewaehlt : QString());
        // Asserted, because the request is read by index just below.
        ASSERT_EQ(dlg->anfragen.size(), f.dialog ? 1U : 0U);
        if (f.dialog) {
            // Action 1 opens the dialog for saving, action 0 for opening.
            EXPECT_EQ(dlg->anfragen[0].Speichern, f.speichern);
            EXPECT_EQ(dlg->anfragen[0].Ordner, persoenlich);
            EXPECT_EQ(dlg->anfragen[0].Dateiname, u"Karte1.map");
        }
    }

    // The widget reads and writes its settings in the program's settings file.
    IIni *ini = cb->WKCbHoleIni();
    ASSERT_NE(ini, nullptr);
    EXPECT_EQ(ini, static_cast<IIni *>(GlobalKfgObjekt->KfgIni().get()));

    std::swap(ordner, GlobalState.F);
    std::swap(kfg, GlobalKfgObjekt);
    // The callback looks the settings up at each call and keeps no copy, so after the swap it
    // follows the restored object, or gives null if there was none.
    EXPECT_EQ(cb->WKCbHoleIni(), GlobalKfgObjekt ? GlobalKfgObjekt->KfgIni().get() : nullptr);
}

namespace {

// The main window's side, keeping the requests it is handed for showing.
class ParallelAufzeichnung : public TStilleFensterKomm {
public:
    // Keeps a copy of the whole request, so that a test can compare its fields after the call.
    bool FkParallel(TVerweisInfo Info) override
    {
        parallel.push_back(Info);
        return true;
    }
    std::vector<TVerweisInfo> parallel;
};

} // namespace

TEST(MapWidgetMainWindow, PlaceInformationOfEveryKindGoesToTheParallelDisplay)
{
    testApplication();
    // Held by its concrete type, as the global pointer gives no access to the recorded list.
    auto komm = std::make_shared<ParallelAufzeichnung>();
    std::shared_ptr<IFensterKomm> vorher = GlobalFensterKomm;
    GlobalFensterKomm = komm;
    const std::shared_ptr<IWidgetKarteCallback> cb = MainFormKarteCallback();
    for (TypSC k : {azInfo, azVerweis, azStelle, azBegriff}) {
        SCOPED_TRACE(int(k));
        komm->parallel.clear();
        TVerweisInfo info;
        info.Clear();
        info.tc = k;
        info.VTyp = QChar(u'Z');
        // A request of kind azBegriff comes with an empty text, as the AcTBegriff command sends
        // it, and has to be passed on all the same.
        info.FText = k == azBegriff ? QString() : QStringLiteral("Ort17");
        info.AutomatischeInfoVerweiseKarteAussetzen = true;
        cb->WKCbInfoAnzeigenEvent(info);
        ASSERT_EQ(komm->parallel.size(), 1U);
        EXPECT_EQ(komm->parallel[0].tc, k);
        EXPECT_EQ(komm->parallel[0].FText, info.FText);
        // The flag has to survive the way to the display, so it is set on the request and read
        // back here.
        EXPECT_TRUE(komm->parallel[0].AutomatischeInfoVerweiseKarteAussetzen);
    }
    // The global is put back so that later tests do not go on recording here.
    GlobalFensterKomm = vorher;
}
