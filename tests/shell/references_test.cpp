// References clicked in a text window, the passage list loaded from the
// ribbon, F2 and Auto-Recherche on the input line, and the input line's
// script following the chosen edition.

#include "tests/shell/text_window_fixture.h"

#include "core/configuration_io.h"
#include "core/ui/file_dialog.h"
#include "core/vocabulary/work_catalogue.h"
#include "platform/ui/ribbon.h"
#include "shell/ui/main_form_logic.h"
#include "tests/support/fixture_works.h"
#include "tests/support/recording_file_dialog.h"
#include "textengine/lists/search_result.h"
#include "textengine/lists/verse_list.h"
#include "textengine/lists/word_list.h"

using namespace textfenster;

namespace {

class Verweise : public TextFenster {
protected:
    void SetUp() override
    {
        TextFenster::SetUp();
        dateiWahl = std::make_shared<TDateiDialogAufzeichnung>();
        GlobalDateiDialogAnzeige = dateiWahl;
    }
    void TearDown() override
    {
        TextFenster::TearDown();
        GlobalDateiDialogAnzeige.reset();
        if (desc) {
            desc->Ist = altIst;
            desc->BawAnz = altBawAnz;
        }
    }
    // The fixture work with one word index of kind Art, built by the
    // work's own index writer.
    QString mitWortindex(uint8_t Art)
    {
        const int nr = GlobalDescHandler->SucheDescNrAnhandKompname(QStringLiteral("Bibel57"));
        GlobalDescHandler->BibDescInData(nr);
        desc = GlobalDescHandler->HoleBibDesc(nr);
        altIst = desc->Ist;
        altBawAnz = desc->BawAnz;
        desc->BawAnz = 1;
        desc->KonDesc[0] = fixtureKonDesc(0x0103);
        desc->KonDesc[0].ATyp = Art;
        const QString daten = dir.path() + QStringLiteral("/KompData");
        const QString ordner = daten + QStringLiteral("/Bibel57");
        QDir().mkpath(ordner);
        QString fehler;
        EXPECT_TRUE(buildFixtureWorks(ordner, QStringLiteral("Testausgabe"), fixtureVerse(), *desc,
                                      &fehler))
            << fehler.toStdString();
        RegistriereBibelKlassen();
        registriereFixtureBibel(QStringLiteral("Bibel57"));
        return QStringLiteral("[Pfade]\nDataVerz=") + daten
               + QStringLiteral("\n[Komponenten32]\nBibel57=%\n");
    }
    static TVerweisInfo verweis(QChar VTyp, const QString &Text, uint8_t U = 1)
    {
        TVerweisInfo info;
        info.Clear();
        info.tc = azVerweis;
        info.VTyp = VTyp;
        info.FText = Text;
        info.St = TStelle::Create(U, 255, 255, 255);
        return info;
    }
    bool gemeldet(const QString &teil) const
    {
        for (const TTskDlgAufruf &a : dialoge->Aufrufe)
            if (a.Msg.contains(teil))
                return true;
        return false;
    }
    void aktivieren(TVollMainForm &mf, TWidgetTextanzeige *t)
    {
        for (QMdiSubWindow *s : mf.MdiArea->subWindowList())
            if (s->widget() == t)
                mf.MdiArea->setActiveSubWindow(s);
        processPendingEvents();
    }

    std::shared_ptr<TDateiDialogAufzeichnung> dateiWahl;
    TBibDesc *desc = nullptr;
    TTextausgabenIstSet altIst;
    uint8_t altBawAnz = 0;
};

} // namespace

// A term reference searches the headword index (kind 3) first, the second
// index kind (2) when that finds nothing, and opens its hits in a new window;
// with neither kind the reference reports error 75 with the edition's name.
TEST_F(Verweise, TermReferenceOpensItsHitsInANewWindow)
{
    struct Fall {
        uint8_t indexArt;
        QChar vTyp;
        bool gefunden;
    };
    for (const Fall &f :
         {Fall{3, u'W', true}, Fall{2, u'L', true}, Fall{2, u'Z', true}, Fall{1, u'W', false}}) {
        SCOPED_TRACE(testing::Message()
                     << "Index " << int(f.indexArt) << " Typ " << QString(f.vTyp).toStdString());
        ini(mitWortindex(f.indexArt));
        TVollMainForm &mf = starten();
        dialoge->Aufrufe.clear();
        TVerweisInfo info = verweis(f.vTyp, QStringLiteral("Wort"));
        info.BibNr = 57;
        EXPECT_EQ(GlobalFensterKomm->FkSendAppInfo(info), f.gefunden);
        const auto l = anzeigen(mf);
        if (f.gefunden) {
            ASSERT_EQ(l.size(), 1);
            ASSERT_TRUE(l[0]->TextAnzeige->AO->ErgSL);
            EXPECT_EQ(l[0]->TextAnzeige->AO->ErgSL->GetListe()->Count(), 120);
            EXPECT_TRUE(dialoge->Aufrufe.empty());
        } else {
            EXPECT_TRUE(l.isEmpty());
            EXPECT_TRUE(gemeldet(QStringLiteral("Keine Stellen in Textausgabe")));
            EXPECT_TRUE(gemeldet(GlobalBibHandler->HoleName(1)));
        }
        TearDown();
        SetUp();
    }
}

// A passage reference: slot 0 does nothing, a slot beyond the loaded works is
// error 15, and the passage goes to the current text window unless the
// setting for Ctrl double clicks asks for a new one.
TEST_F(Verweise, PassageReferenceGoesWhereTheSettingSays)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    ZielSetzen(*mf.MF->HoleObjekt(), zielNeueAnzeige);
    eingeben(QStringLiteral("Joh 1,1"));
    ASSERT_EQ(anzeigen(mf).size(), 1);

    TVerweisInfo nichts = verweis(u'T', QStringLiteral("Joh 3,16"), 0);
    GlobalFensterKomm->FkSendAppInfo(nichts);
    EXPECT_EQ(anzeigen(mf).size(), 1);
    EXPECT_TRUE(dialoge->Aufrufe.empty());

    TVerweisInfo fremd = verweis(u'T', QStringLiteral("Joh 3,16"), 9);
    GlobalFensterKomm->FkSendAppInfo(fremd);
    EXPECT_EQ(anzeigen(mf).size(), 1);
    EXPECT_TRUE(meldungGezeigt(2000015));
    EXPECT_EQ(anzeigen(mf)[0]->WgAktStelle(), TStelle::Create(1, 53, 1, 1));

    GlobalKfgObjekt->SetBool(kbStrgDoppelklick, false);
    TVerweisInfo hier = verweis(u'T', QStringLiteral("Joh 3,16"));
    EXPECT_TRUE(GlobalFensterKomm->FkSendAppInfo(hier));
    ASSERT_EQ(anzeigen(mf).size(), 1);
    EXPECT_EQ(anzeigen(mf)[0]->WgAktStelle(), TStelle::Create(1, 53, 3, 16));

    GlobalKfgObjekt->SetBool(kbStrgDoppelklick, true);
    TVerweisInfo neu = verweis(u'T', QStringLiteral("Joh 2,5"));
    EXPECT_TRUE(GlobalFensterKomm->FkSendAppInfo(neu));
    const auto l = anzeigen(mf);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[1]->WgAktStelle(), TStelle::Create(1, 53, 2, 5));
}

// A reference that names no passage of its edition opens nothing and never
// shows a passage of another edition.
TEST_F(Verweise, WrongReferenceShowsItsErrorAndOpensNothing)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    for (const QString &text : {QStringLiteral("Xyz 99"), QStringLiteral("Joh 22")}) {
        SCOPED_TRACE(text.toStdString());
        dialoge->Aufrufe.clear();
        TVerweisInfo info = verweis(u'T', text);
        GlobalFensterKomm->FkSendAppInfo(info);
        EXPECT_TRUE(anzeigen(mf).isEmpty());
        EXPECT_FALSE(dialoge->Aufrufe.empty());
        EXPECT_EQ(HoleFehler(), 0);
    }
}

// A title reference takes the marked words of the display it comes from.
TEST_F(Verweise, TitleReferenceTakesTheMarkedWordsOfItsDisplay)
{
    ini(mitWortindex(1));
    TVollMainForm &mf = starten();
    ZielSetzen(*mf.MF->HoleObjekt(), zielNeueAnzeige);
    eingeben(QStringLiteral("Wort"));
    ASSERT_EQ(anzeigen(mf).size(), 1);
    TWidgetTextanzeige *quelle = anzeigen(mf)[0];
    ASSERT_NE(quelle->HoleWoerter(), nullptr);
    ASSERT_GT(quelle->HoleWoerter()->Count(), 0);

    IErgebnisPtr erg = NeuesErgebnisStd();
    TVerweisInfo info = verweis(u'T', QStringLiteral("Joh 2,1"));
    info.isTitel = true;
    info.Widget = quelle;
    mf.MF->HoleObjekt()->InfoWortlisteHolen(info, *erg);
    EXPECT_EQ(erg->GetWoerter()->Count(), quelle->HoleWoerter()->Count());
    info.isTitel = false;
    IErgebnisPtr ohne = NeuesErgebnisStd();
    mf.MF->HoleObjekt()->InfoWortlisteHolen(info, *ohne);
    EXPECT_EQ(ohne->GetWoerter()->Count(), 0);
}

// "Stellenliste laden" asks for a file in the passage-list folder and shows
// the list in a new text window; an empty list is error 31.
// Parallel lists open beside the active window, each in a text window of
// the template assigned to text displays; a list of the book already shown
// and an empty list open nothing.
TEST_F(Verweise, ParallelListsOpenWithTheTemplateOfTextDisplays)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    ohneStartfenster(mf);
    TOperatorenStellenListe anderesBuch, gleichesBuch, leer;
    anderesBuch.StelleDazu(TStelle::Create(1, 53, 2, 1));
    gleichesBuch.StelleDazu(TStelle::Create(1, 50, 3, 1));
    const TStelle akt = TStelle::Create(1, 50, 1, 1);
    GlobalFensterKomm->FkVerweisSynopse(nullptr, akt, &gleichesBuch, &leer, &anderesBuch, nullptr,
                                        nullptr);
    processPendingEvents();
    const QList<QMdiSubWindow *> fenster = mf.MdiArea->subWindowList();
    ASSERT_EQ(fenster.size(), 1);
    auto *t = dynamic_cast<TWidgetTextanzeige *>(fenster.at(0)->widget());
    ASSERT_NE(t, nullptr);
    const QString erwartet = VorlageFuer(1, 0).Bez;
    EXPECT_FALSE(erwartet.isEmpty());
    EXPECT_EQ(t->TextAnzeige->AO->Stil().Bez, erwartet);
}

TEST_F(Verweise, LoadPassageListFromTheRibbon)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    const QString liste = dir.path() + QStringLiteral("/drei.stl");
    {
        IErgebnisPtr e = NeuesErgebnisStd();
        e->GetListe()->StelleDazu(TStelle::Create(1, 53, 1, 3));
        e->GetListe()->StelleDazu(TStelle::Create(1, 53, 2, 4));
        e->GetListe()->StelleDazu(TStelle::Create(1, 53, 3, 5));
        GlobalBibHandler->StellenlisteSpeichern(*e, liste);
        ASSERT_EQ(HoleFehler(), 0);
    }
    TVeskAction *laden = mf.aclMain->Find(QStringLiteral("AcTStellenlisteLaden"));
    ASSERT_NE(laden, nullptr);
    dateiWahl->antwort = liste;
    EXPECT_TRUE(laden->Execute());
    ASSERT_EQ(dateiWahl->anfragen.size(), 1u);
    EXPECT_EQ(QDir(dateiWahl->anfragen[0].Ordner), QDir(GlobalState.F->Get_V(vt5Stellenlisten)));
    auto l = anzeigen(mf);
    ASSERT_EQ(l.size(), 1);
    ASSERT_TRUE(l[0]->TextAnzeige->AO->ErgSL);
    EXPECT_EQ(l[0]->TextAnzeige->AO->ErgSL->GetListe()->Count(), 3);

    const QString leer = dir.path() + QStringLiteral("/leer.stl");
    {
        QFile f(leer);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    dateiWahl->antwort = leer;
    laden->Execute();
    EXPECT_EQ(anzeigen(mf).size(), 1);
    EXPECT_TRUE(meldungGezeigt(2000031));

    // Cancelled: nothing.
    dialoge->Aufrufe.clear();
    dateiWahl->antwort.clear();
    laden->Execute();
    EXPECT_EQ(anzeigen(mf).size(), 1);
    EXPECT_TRUE(dialoge->Aufrufe.empty());
}

// The passage-list requests of other windows: a list file shown in a new
// window, and the active display's list combined with a file.
TEST_F(Verweise, PassageListRequestsReachTheTextWindows)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    const QString liste = dir.path() + QStringLiteral("/zwei.stl");
    IErgebnisPtr e = NeuesErgebnisStd();
    e->GetListe()->StelleDazu(TStelle::Create(1, 53, 1, 1));
    e->GetListe()->StelleDazu(TStelle::Create(1, 53, 3, 16));
    GlobalBibHandler->StellenlisteSpeichern(*e, liste);
    GlobalFensterKomm->FkStellenlisteAnzeige(liste, zielNeueAnzeige);
    auto l = anzeigen(mf);
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0]->TextAnzeige->AO->ErgSL->GetListe()->Count(), 2);
    aktivieren(mf, l[0]);

    IErgebnisPtr weg = NeuesErgebnisStd();
    weg->GetListe()->StelleDazu(TStelle::Create(1, 53, 1, 1));
    GlobalFensterKomm->FkStellenlisteAnzeigeOperationErg(weg, 14, false);
    EXPECT_EQ(l[0]->TextAnzeige->AO->ErgSL->GetListe()->Count(), 1);
    GlobalFensterKomm->FkStellenlisteAnzeigeOperationDatei(liste, 12, false);
    EXPECT_EQ(l[0]->TextAnzeige->AO->ErgSL->GetListe()->Count(), 2);
}

// F2 goes from a text window to the input line on tab "Start" and, inside
// the input line, back to the window; commands do not run while the input
// line has the focus.
TEST_F(Verweise, F2SwitchesBetweenTheWindowAndTheInputLine)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    eingeben(QStringLiteral("Joh 3,16"));
    ASSERT_EQ(anzeigen(mf).size(), 1);
    TWidgetTextanzeige *t = anzeigen(mf)[0];
    mf.activateWindow();
    t->AnzeigeFokussieren();
    waitUntil([&] { return QApplication::focusWidget() == t->TextAnzeige; });
    mf.dxRibbon->setCurrentTab(mf.dxRibbon->tabIndex(QStringLiteral("Fenster")));

    TVeskAction *f2 = mf.aclMain->Find(QStringLiteral("AcZEingabezeileSwitch"));
    ASSERT_NE(f2, nullptr);
    EXPECT_EQ(f2->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_TRUE(f2->Execute());
    auto imEingabefeld = [] {
        QWidget *f = QApplication::focusWidget();
        return f && (f == Eingabezeile() || f == EingabeEditHolen());
    };
    waitUntil(imEingabefeld);
    EXPECT_TRUE(imEingabefeld());
    EXPECT_EQ(mf.dxRibbon->currentTab(), mf.dxRibbon->tabIndex(QStringLiteral("Start")));

    // The keys belong to the input line now.
    EXPECT_FALSE(mf.aclMain->Find(QStringLiteral("AcFUeberlappend"))->Execute());
    QKeyEvent ueber(QEvent::ShortcutOverride, Qt::Key_F2, Qt::NoModifier);
    ueber.ignore();
    QCoreApplication::sendEvent(QApplication::focusWidget(), &ueber);
    EXPECT_TRUE(ueber.isAccepted());
    QKeyEvent druck(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QCoreApplication::sendEvent(QApplication::focusWidget(), &druck);
    waitUntil([&] { return QApplication::focusWidget() == t->TextAnzeige; });
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(t->TextAnzeige));
    EXPECT_TRUE(mf.aclMain->Find(QStringLiteral("AcFUeberlappend"))->Execute());
}

TEST_F(Verweise, AutoRechercheNeedsAnEntry)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    Eingabezeile()->setEditText(QStringLiteral("   "));
    mf.aclMain->Find(QStringLiteral("AcZEingabezeileOffeneSuche"))->Execute();
    EXPECT_TRUE(gemeldet(QStringLiteral("Es ist eine Angabe erforderlich.")));
}

// The input line's script follows the edition: Greek and Hebrew input are
// offered only for editions that take them, with their fonts, and the
// edition's name is the hint of the edition choice.
TEST_F(Verweise, InputScriptFollowsTheEdition)
{
    ini(mitWortindex(1));
    // The loaded works offer Greek and Hebrew input.
    desc->Ist.Einschliessen(tisEingabeGriechisch);
    desc->Ist.Einschliessen(tisEingabeHebraeisch);
    TVollMainForm &mf = starten();
    TVeskAction *lat = mf.aclMain->Find(QStringLiteral("AcZEingabezeileFontLat"));
    TVeskAction *gri = mf.aclMain->Find(QStringLiteral("AcZEingabezeileFontGrie"));
    TVeskAction *heb = mf.aclMain->Find(QStringLiteral("AcZEingabezeileFontHebr"));
    ASSERT_TRUE(lat && gri && heb);
    // A text window is the active container, so the command refresh runs.
    eingeben(QStringLiteral("Joh 1,1"));
    ASSERT_EQ(anzeigen(mf).size(), 1);
    mf.activateWindow();
    anzeigen(mf)[0]->AnzeigeFokussieren();
    waitUntil([&] { return QApplication::focusWidget() == anzeigen(mf)[0]->TextAnzeige; });
    auto neuSetzen = [&](std::initializer_list<int> flags) {
        desc->Ist = altIst;
        for (int f : flags)
            desc->Ist.Einschliessen(f);
        mf.MF->SetzeLatGriHebrSymbole();
        processPendingEvents();
        mf.MF->FkUnbedingtUpdateSymbole(false);
    };
    // The chosen edition decides.
    neuSetzen({});
    EXPECT_FALSE(gri->isEnabled());
    EXPECT_FALSE(heb->isEnabled());
    EXPECT_TRUE(lat->isChecked());
    EXPECT_EQ(mf.aclMain->Find(QStringLiteral("AcZEingabezeileTextausgabe"))->toolTip(),
              GlobalBibHandler->HoleName(1));

    neuSetzen({tisEingabeGriechisch});
    EXPECT_TRUE(gri->isEnabled());
    EXPECT_FALSE(heb->isEnabled());
    gri->Execute();
    processPendingEvents();
    EXPECT_EQ(mf.MFD->EingabehilfeFont, efGalatia);
    EXPECT_TRUE(gri->isChecked());
    EXPECT_FALSE(lat->isChecked());
    EXPECT_EQ(Eingabezeile()->font().family(), QStringLiteral("SIL Galatia"));

    // A Unicode edition takes the other Greek font.
    neuSetzen({tisEingabeGriechisch, tisUnicode});
    gri->Execute();
    processPendingEvents();
    EXPECT_EQ(mf.MFD->EingabehilfeFont, efSblGreek);

    neuSetzen({tisEingabeHebraeisch});
    EXPECT_FALSE(gri->isEnabled());
    EXPECT_TRUE(heb->isEnabled());
    EXPECT_EQ(mf.MFD->EingabehilfeFont, efLateinisch);
    heb->Execute();
    processPendingEvents();
    EXPECT_EQ(mf.MFD->EingabehilfeFont, efHebraeisch);
    EXPECT_EQ(Eingabezeile()->font().family(), QStringLiteral("SIL Ezra"));
    // Hebrew is typed from right to left.
    Eingabezeile()->setEditText(QString());
    for (const QString &z : {QStringLiteral("a"), QStringLiteral("b")}) {
        QKeyEvent taste(QEvent::KeyPress, z == QLatin1String("a") ? Qt::Key_A : Qt::Key_B,
                        Qt::NoModifier, z);
        QCoreApplication::sendEvent(EingabeEditHolen(), &taste);
    }
    EXPECT_EQ(Eingabezeile()->currentText(), QStringLiteral("ba"));

    // The edition loses Hebrew: back to Latin and the language's font.
    neuSetzen({});
    EXPECT_EQ(mf.MFD->EingabehilfeFont, efLateinisch);
    EXPECT_TRUE(lat->isChecked());
    EXPECT_EQ(Eingabezeile()->font().family(), SprachFontName());
}
