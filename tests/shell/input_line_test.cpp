// The ribbon's input line and the placement of results: a typed passage opens
// a text window that shows it, a second passage goes where the target says,
// a word search marks its hits, and every target places or refuses as it
// should.

#include "tests/shell/text_window_fixture.h"

#include "core/configuration_io.h"
#include "platform/ui/ribbon.h"
#include "shell/ui/vesk_action.h"
#include "shell/ui/input_widget.h"
#include "shell/ui/search_dialog_hook.h"
#include "textengine/lists/search_result.h"
#include "textengine/lists/verse_list.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>

using namespace textfenster;

namespace {

// The empty subclass gives these tests a suite name of their own; the helpers and the record of
// shown dialogs come from TextFenster. Each test calls ini before starten, because the settings
// text decides which works the program loads.
class InputLine : public TextFenster {};

// Builds a result without a search: each range goes into the list of a fresh result, in the order
// given. No ranges leave the list empty, which the placement test uses to show that nothing is
// placed.
IErgebnisPtr ergebnisMit(const QList<TStellenBereich> &bereiche)
{
    IErgebnisPtr e = NeuesErgebnisStd();
    for (const TStellenBereich &b : bereiche)
        e->GetListe()->StelleBereichDazu(b);
    e->SetQuelle(QStringLiteral("Test"));
    return e;
}

} // namespace

TEST_F(InputLine, TypedPassageOpensATextWindowShowingTheVerse)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    ASSERT_NE(GlobalBibHandler, nullptr);
    ASSERT_EQ(GlobalBibHandler->AnzBibeln, 1);
    eingeben(QStringLiteral("Joh 3,16"));
    const auto l = anzeigen(mf);
    ASSERT_EQ(l.size(), 1);
    // The numbers are edition, book, chapter and verse. "Joh" resolves to book 53, so "Joh 3,16"
    // in the only loaded edition becomes 1, 53, 3, 16.
    const TStelle joh = TStelle::Create(1, 53, 3, 16);
    EXPECT_EQ(l[0]->WgAktStelle(), joh);
    const QList<TStelle> gezeigt = gezeigteStellen(*l[0]);
    // Must stop the test here, since first() on an empty list is not allowed.
    ASSERT_FALSE(gezeigt.isEmpty());
    EXPECT_EQ(gezeigt.first(), joh);
    EXPECT_TRUE(anzeigetext(*l[0], joh).contains(QStringLiteral("Johannes 3,16")))
        << anzeigetext(*l[0], joh).toStdString() << " Arten "
        << l[0]->TextAnzeige->AO->Stil().Arten;
    // The window is titled by the passage, and the history of the line keeps the text.
    EXPECT_TRUE(l[0]->LongCaption.contains(QStringLiteral("  \u00B7  1/1 (\u00B10)")))
        << l[0]->LongCaption.toStdString();
    EXPECT_FALSE(static_cast<QWidget *>(l[0]->WgHost())->windowTitle().isEmpty());
    EXPECT_EQ(Eingabezeile()->itemText(0), QStringLiteral("Joh 3,16"));
    EXPECT_EQ(HoleFehler(), 0);
}

TEST_F(InputLine, SecondPassageGoesToTheCurrentOrASecondWindow)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    // The target is set explicitly, so the test does not lean on a default. No window exists yet,
    // so the first passage opens one and the second, "Joh 2", has to replace its content.
    ZielSetzen(*mf.MF->HoleObjekt(), zielAktAnzeige);
    eingeben(QStringLiteral("Joh 3,16"));
    eingeben(QStringLiteral("Joh 2"));
    // Target 1: the current display takes the new list.
    auto l = anzeigen(mf);
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0]->WgAktStelle(), TStelle::Create(1, 53, 2, 1));

    ZielSetzen(*mf.MF->HoleObjekt(), zielNeueAnzeige);
    // Changing the target must also move the check mark: exactly one of these two commands may
    // show it.
    EXPECT_TRUE(mf.aclMain->Find(QStringLiteral("AcZZielNeuAnz"))->isChecked());
    EXPECT_FALSE(mf.aclMain->Find(QStringLiteral("AcZZielAktAnz"))->isChecked());
    eingeben(QStringLiteral("Joh 3,16"));
    // l is a copy taken before the third passage, so it has to be fetched again. The older window
    // stays at index 0 with Joh 2,1 and the new one follows at index 1.
    l = anzeigen(mf);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0]->WgAktStelle(), TStelle::Create(1, 53, 2, 1));
    EXPECT_EQ(l[1]->WgAktStelle(), TStelle::Create(1, 53, 3, 16));
    // A chapter is shown from its first verse on.
    const QList<TStelle> kap = gezeigteStellen(*l[0]);
    // Two verses must be visible before kap[1] is read. A display that is too small would show
    // fewer, hence the size and line count in the failure text.
    ASSERT_GE(kap.size(), 2) << l[0]->TextAnzeige->width() << "x" << l[0]->TextAnzeige->height()
                             << " lines " << l[0]->TextAnzeige->AO->LineCnt;
    EXPECT_EQ(kap[0], TStelle::Create(1, 53, 2, 1));
    EXPECT_EQ(kap[1], TStelle::Create(1, 53, 2, 2));
}

namespace {

// The ribbon's button of the input line's OK command.
QToolButton *okKnopf(TVollMainForm &mf)
{
    // value(0) gives a null pointer when the command has no button, so callers assert the result
    // before they use it.
    return mf.dxRibbon->buttonsOf(mf.aclMain->Find(QStringLiteral("AcZEingabezeileOk"))).value(0);
}

} // namespace

TEST_F(InputLine, OkButtonDropDownChoosesWhereTheResultGoes)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    QToolButton *knopf = okKnopf(mf);
    ASSERT_NE(knopf, nullptr);
    ASSERT_NE(knopf->menu(), nullptr);
    EXPECT_EQ(knopf->popupMode(), QToolButton::MenuButtonPopup);
    QMenu &menue = *knopf->menu();
    // Compares object names, which do not depend on the caption, and looks only at the direct
    // entries of the menu it is given. An entry of a submenu needs a call with that submenu, as
    // for AcZZielDefAktAnz below.
    auto imMenue = [](QMenu &m, const char *name) -> QAction * {
        for (QAction *a : m.actions())
            if (a->objectName() == QLatin1String(name))
                return a;
        return nullptr;
    };
    for (const char *name : {"AcZZielNeuAnz", "AcZZielAktAnz", "AcZZielNeuTxt", "AcZZielAktTxt",
                             "AcZZielExt", "AcZZielListe", "AcZZielNeben"})
        EXPECT_NE(imMenue(menue, name), nullptr) << name;
    QAction *vor = imMenue(menue, "AcZZielVoreinstellung");
    ASSERT_NE(vor, nullptr);
    ASSERT_NE(vor->menu(), nullptr);
    QAction *immerAkt = imMenue(*vor->menu(), "AcZZielDefAktAnz");
    ASSERT_NE(immerAkt, nullptr);

    // "Immer in aktuelle Textanzeige": from now on Enter reuses the window.
    immerAkt->trigger();
    // The choice has to reach the stored setting, not just the menu. The two passages below then
    // show its effect: the first opens a window, the second reuses it and leaves it at Joh 2,1.
    EXPECT_EQ(GlobalKfgObjekt->GetInt(kiSsEingabefeldZiel), zielAktAnzeige);
    eingeben(QStringLiteral("Joh 3,16"));
    eingeben(QStringLiteral("Joh 2"));
    ASSERT_EQ(anzeigen(mf).size(), 1);
    EXPECT_EQ(anzeigen(mf)[0]->WgAktStelle(), TStelle::Create(1, 53, 2, 1));
    // Opening the drop-down marks the target in force.
    emit menue.aboutToShow();
    EXPECT_TRUE(imMenue(menue, "AcZZielAktAnz")->isChecked());
    EXPECT_FALSE(imMenue(menue, "AcZZielNeuAnz")->isChecked());

    // "In neue Textanzeige" opens a second window once; the default stays.
    Eingabezeile()->setEditText(QStringLiteral("Joh 1"));
    imMenue(menue, "AcZZielNeuAnz")->trigger();
    processPendingEvents();
    ASSERT_EQ(anzeigen(mf).size(), 2);
    EXPECT_EQ(anzeigen(mf)[1]->WgAktStelle(), TStelle::Create(1, 53, 1, 1));
    EXPECT_EQ(GlobalKfgObjekt->GetInt(kiSsEingabefeldZiel), zielAktAnzeige);
}

// Without the result targets (basic functions) the OK button is a plain
// button; with them it drops the targets down again.
TEST_F(InputLine, OkButtonDropsDownTheTargetsOnlyWhileTheyAreAvailable)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    QToolButton *knopf = okKnopf(mf);
    ASSERT_NE(knopf, nullptr);
    // The pointer is kept while the targets are available. The loop compares against this very
    // object, so a newly built menu in its place would fail the test.
    QMenu *ziele = knopf->menu();
    ASSERT_NE(ziele, nullptr);
    // The order matters: the button starts with its menu, loses it at false and must get it back
    // at true. The other way round, the return of the menu would go untested.
    for (const bool erweitert : {false, true}) {
        SCOPED_TRACE(erweitert);
        GlobalKfgObjekt->SetBool(kbErweitert, erweitert);
        GlobalFensterKomm->FkSetFunktionenVoll();
        EXPECT_EQ(GlobalVerfuegbar[vfgZiel], erweitert);
        EXPECT_EQ(knopf->menu(), erweitert ? ziele : nullptr);
        EXPECT_EQ(platform::Ribbon::actionOf(knopf)->menu(), erweitert ? ziele : nullptr);
        // The mode has to change together with the menu: MenuButtonPopup draws a separate arrow
        // part, while DelayedPopup is Qt's default for a plain button.
        EXPECT_EQ(knopf->popupMode(),
                  erweitert ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
    }
}

TEST_F(InputLine, NothingFoundShowsMessage82AndOpensNothing)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    eingeben(QStringLiteral("Qxzzy"));
    EXPECT_TRUE(anzeigen(mf).isEmpty());
    EXPECT_TRUE(meldungGezeigt(2000082));
    // Finding nothing is told to the user as a message but is no error, so the error code stays 0.
    EXPECT_EQ(HoleFehler(), 0);
}

TEST_F(InputLine, AWrongReferenceGetsTheParsersError)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    // Each case gets one step further into the reference before it fails: an unknown book, then a
    // chapter, then a verse. John has 21 chapters, so 22 is the first number too high.
    const struct {
        const char *eingabe;
        int32_t meldung;
    } faelle[] = {
        {"Xyz 99", 2000053},   // "Falsche Buchbezeichnung"
        {"Joh 22", 2000005},   // "Kapitelangabe zu hoch"
        {"Joh 3,99", 2000007}, // "Versangabe zu hoch"
    };
    for (const auto &f : faelle) {
        // Without clearing, a message recorded for an earlier case could satisfy the check of this
        // one.
        dialoge->Aufrufe.clear();
        eingeben(QString::fromUtf8(f.eingabe));
        EXPECT_TRUE(meldungGezeigt(f.meldung)) << f.eingabe;
        // The parser's error takes the place of the "nothing found" notice; the user must not get
        // both.
        EXPECT_FALSE(meldungGezeigt(2000082)) << f.eingabe;
        EXPECT_TRUE(anzeigen(mf).isEmpty()) << f.eingabe;
        EXPECT_EQ(HoleFehler(), 0);
    }
    // A word with no number that finds nothing is still "nothing found".
    dialoge->Aufrufe.clear();
    eingeben(QStringLiteral("Xyz"));
    EXPECT_TRUE(meldungGezeigt(2000082));
    EXPECT_FALSE(meldungGezeigt(2000053));
}

TEST_F(InputLine, PassageCommandTakesOnlyAReferenceUnderTheCaret)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TMainForm &f = *mf.MF->HoleObjekt();
    // Verse text under the caret is no passage: the input dialog's notice, no error.
    TVerweisInfo text;
    text.Clear();
    text.tc = azStelle;
    text.TextArt = '\1';
    // The text holds a readable reference on purpose. VTyp stays as Clear leaves it, and the
    // command must go by that and not try to read a passage out of the verse text.
    text.FText = QStringLiteral("Johannes_3,16_Wort");
    text.AufSt = TStelle::Create(1, 53, 3, 16);
    text.St = text.AufSt;
    f.User_StelleDlg(text);
    EXPECT_TRUE(dialoge->Aufrufe.empty());
    EXPECT_TRUE(anzeigen(mf).isEmpty());
    EXPECT_TRUE(mf.statusBar()->currentMessage().startsWith(
        QStringLiteral("Der Eingabedialog für Stellen ist in dieser Programmversion")))
        << mf.statusBar()->currentMessage().toStdString();
    // The same from the text window's "Stelle" with the caret in the verse text.
    eingeben(QStringLiteral("Joh 3,16"));
    ASSERT_EQ(anzeigen(mf).size(), 1);
    // The direct call above left the same notice in the status bar. Unless it is cleared, the
    // check after the window's own command would pass on the old text.
    mf.statusBar()->clearMessage();
    dialoge->Aufrufe.clear();
    ASSERT_TRUE(anzeigen(mf)[0]->BefehlAusfuehren(QStringLiteral("AcTStellenangabe")));
    processPendingEvents();
    // front() is evaluated only when the check fails, that is, when the list has an entry; on an
    // empty list it would be undefined.
    EXPECT_TRUE(dialoge->Aufrufe.empty()) << dialoge->Aufrufe.front().Msg.toStdString();
    EXPECT_TRUE(mf.statusBar()->currentMessage().startsWith(QStringLiteral("Der Eingabedialog")))
        << mf.statusBar()->currentMessage().toStdString();
    EXPECT_EQ(anzeigen(mf).size(), 1);
    // The reference case below expects exactly one window, so the open one has to go first.
    // subWindowList returns a copy, so deleting the windows does not disturb the loop.
    for (QMdiSubWindow *s : mf.MdiArea->subWindowList())
        delete s;
    processPendingEvents();

    // A passage reference is shown.
    TVerweisInfo ref = text;
    // ref keeps the passage 3,16 in St and AufSt and differs from the verse text only in VTyp and
    // FText. A window at 2,3 therefore shows that the reference text decides, not the place of the
    // caret.
    ref.VTyp = QChar(u'B');
    ref.FText = QStringLiteral("Joh 2,3");
    f.User_StelleDlg(ref);
    processPendingEvents();
    ASSERT_EQ(anzeigen(mf).size(), 1);
    EXPECT_EQ(anzeigen(mf)[0]->WgAktStelle(), TStelle::Create(1, 53, 2, 3));
}

TEST_F(InputLine, NoWorkLoadedGivesError1)
{
    // These settings name no work, so no edition is loaded. The passage typed is well formed, so
    // the error comes from the lack of an edition and not from the parser.
    ini(QStringLiteral("[Verschiedenes]\n"));
    TVollMainForm &mf = starten();
    eingeben(QStringLiteral("Joh 3,16"));
    EXPECT_TRUE(anzeigen(mf).isEmpty());
    EXPECT_TRUE(meldungGezeigt(2000001));
}

TEST_F(InputLine, PlacementIntoEachTarget)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TMainForm &f = *mf.MF->HoleObjekt();
    // Makes a fresh result on each call, so no two windows get the same object. Only the two
    // refused placements further down pass one result twice.
    auto joh316 = [] {
        return ergebnisMit({{TStelle::Create(1, 53, 3, 16), TStelle::Create(1, 53, 3, 16)}});
    };

    // 1 with no text display: a new one.
    IErgebnisPtr e = joh316();
    f.PutErgebnis(1, zielAktAnzeige, false, 0, e, QString());
    ASSERT_EQ(anzeigen(mf).size(), 1);
    // 1 again: the same window takes the list.
    e = ergebnisMit({{TStelle::Create(1, 53, 1, 1), TStelle::Create(1, 53, 1, 3)}});
    f.PutErgebnis(1, zielAktAnzeige, false, 0, e, QString());
    ASSERT_EQ(anzeigen(mf).size(), 1);
    EXPECT_EQ(anzeigen(mf)[0]->WgAktStelle(), TStelle::Create(1, 53, 1, 1));
    // 2 and 6: new windows.
    e = joh316();
    f.PutErgebnis(1, zielNeueAnzeige, false, 0, e, QString());
    e = joh316();
    f.PutErgebnis(1, zielNeueAnzeigeListe, false, 0, e, QString());
    // One window comes from target 1 and one each from targets 2 and 6. The refusals that follow
    // are measured against this count of three.
    EXPECT_EQ(anzeigen(mf).size(), 3);
    // An empty list places nothing.
    e = ergebnisMit({});
    f.PutErgebnis(1, zielNeueAnzeige, false, 0, e, QString());
    EXPECT_EQ(anzeigen(mf).size(), 3);
    // 7 without a side text display, and unknown targets: nothing.
    e = joh316();
    f.PutErgebnis(1, zielNebenanzeige, false, 0, e, QString());
    f.PutErgebnis(1, 99, false, 0, e, QString());
    EXPECT_EQ(anzeigen(mf).size(), 3);

    // 3, 4 and 5 ask from 100 passages on; No places nothing.
    for (int ziel : {int(zielAktTextv), int(zielNeueTextv), int(zielExtern)}) {
        dialoge->Aufrufe.clear();
        // The answer must be set before PutErgebnis, because the question is asked inside that
        // call.
        dialoge->Antworten = {mrNo};
        // In this edition 1,1 to 5,19 counts 99 passages, as asserted below, so the range to 5,20
        // sits right at the limit of 100.
        e = ergebnisMit({{TStelle::Create(1, 53, 1, 1), TStelle::Create(1, 53, 5, 20)}});
        // Counts every sub-window and not just the text displays, so a window of another kind
        // would be noticed too.
        const int fenster = int(mf.MdiArea->subWindowList().size());
        f.PutErgebnis(1, ziel, false, 0, e, QString());
        EXPECT_TRUE(meldungGezeigt(3000003)) << ziel;
        EXPECT_EQ(int(mf.MdiArea->subWindowList().size()), fenster) << ziel;
    }
    // 99 passages ask nothing.
    dialoge->Aufrufe.clear();
    e = ergebnisMit({{TStelle::Create(1, 53, 1, 1), TStelle::Create(1, 53, 5, 19)}});
    // Secures the premise of the check: the list has a single range, and it is the edition that
    // counts the 99 passages inside it.
    ASSERT_EQ(GlobalBibHandler->AnzStellenInListe(*e->GetListe()), 99);
    f.PutErgebnis(1, zielExtern, false, 0, e, QString());
    EXPECT_FALSE(meldungGezeigt(3000003));
}

TEST_F(InputLine, CategoryTextsOfDocumentsSearchTheirEdition)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TMainForm &f = *mf.MF->HoleObjekt();
    const QString kurz = GlobalBibHandler->HoleTextkuerzel(1);
    // The cases name the edition by its abbreviation, so that must lead back to edition 1. The
    // error state is cleared afterwards, so nothing from the lookup reaches the cases.
    ASSERT_EQ(GlobalBibHandler->UebersetzungAnhandKuerzelMaEg(kurz), 1);
    LoescheFehler();
    struct Fall {
        QString text;
        TKategorieDlgAktion aktion;
        int modal;      // the dialog's answer
        bool aufgerufen; // the dialog ran
        bool vomTxFeld;
        int fenster;    // new text displays
        bool fehler79;
    };
    // The first and fourth cases both answer 2. Under kdaAuto a window is placed all the same;
    // under kdaSichtbar there is neither a window nor message 2000079, which appears only when the
    // visible dialog is confirmed with 1.
    const Fall faelle[] = {
        // Automatic: an empty result is placed all the same.
        {kurz + QStringLiteral("|Gnade"), kdaAuto, 2, true, true, 1, false},
        // A visible dialog confirmed with nothing found.
        {kurz + QStringLiteral("|Gnade"), kdaSichtbar, 1, true, true, 0, true},
        // A "$" line names its edition by "%t"; its kind letter decides the text-field call.
        {QStringLiteral("$B|Gnade|%t=") + kurz, kdaSichtbar, 1, true, false, 0, true},
        {QStringLiteral("$S|Gnade|%t=") + kurz, kdaSichtbar, 2, true, true, 0, false},
        // An edition that is not loaded: nothing happens.
        {QStringLiteral("Unbekannt|Gnade"), kdaSichtbar, 1, false, false, 0, false},
    };
    for (const Fall &c : faelle) {
        struct Aufruf {
            uint8_t u = 0;
            bool vomTxFeld = false;
            QString text;
        };
        std::vector<Aufruf> aufrufe;
        // Stands in for the dialog. It leaves the result parameter untouched, so every case ends
        // with nothing found, and it copies the values to be checked because Data and A are
        // references to the caller's objects.
        GlobalAngabeDlgHook = [&](QWidget *, TAngabeDlgData &Data, IErgebnisPtr &,
                                  const TAngabeDlgAufruf &A) {
            aufrufe.push_back({uint8_t(Data.Begriff.Default.U), A.AufrufVonTxFeld,
                               A.FelderErweitertInhalt});
            TAngabeDlgAntwort r;
            r.ModalResult = c.modal;
            r.Ziel = zielNeueAnzeige;
            return r;
        };
        dialoge->Aufrufe.clear();
        // Windows of earlier cases stay open, so only the difference to this count belongs to the
        // present case.
        const int vorher = int(anzeigen(mf).size());
        f.FkKategorieDlg(c.text, QString(), c.aktion);
        // The hook refers to aufrufe and c, which end with this pass of the loop, so it has to be
        // removed before then.
        GlobalAngabeDlgHook = nullptr;
        const std::string fall = c.text.toStdString();
        // Must stop the test on a wrong count, because the block below reads aufrufe[0].
        ASSERT_EQ(aufrufe.size(), c.aufgerufen ? 1u : 0u) << fall;
        if (c.aufgerufen) {
            EXPECT_EQ(aufrufe[0].u, 1) << fall;
            EXPECT_EQ(aufrufe[0].vomTxFeld, c.vomTxFeld) << fall;
            // The "%t=" part only names the edition; it has to be split off before the search text
            // reaches the dialog.
            EXPECT_FALSE(aufrufe[0].text.contains(QStringLiteral("%t="))) << fall;
        }
        EXPECT_EQ(int(anzeigen(mf).size()) - vorher, c.fenster) << fall;
        EXPECT_EQ(meldungGezeigt(2000079), c.fehler79) << fall;
    }
}

TEST_F(InputLine, TheKeywordCommandStartsInAnEditionWithAKeywordIndex)
{
    ini(programmordner::zweiFixtureWerke(dir.path(), fixtureVerse()));
    TVollMainForm &mf = starten();
    TMainForm &f = *mf.MF->HoleObjekt();
    ASSERT_EQ(GlobalBibHandler->AnzBib(), 2);
    std::vector<uint32_t> auswahl;
    GlobalAngabeDlgHook = [&](QWidget *, TAngabeDlgData &Data, IErgebnisPtr &,
                              const TAngabeDlgAufruf &) {
        // Records only the edition selected on entry; the default answer ends the call without a
        // choice of its own.
        auswahl.push_back(Data.Begriff.Auswahl);
        return TAngabeDlgAntwort();
    };
    // No loaded edition has a keyword index: error 218, no dialog.
    f.AcTStichwortExecute();
    EXPECT_TRUE(meldungGezeigt(12000218));
    EXPECT_TRUE(auswahl.empty());
    // The second edition has one: the dialog starts there, not in the first.
    TTextausgabenIstSet &ist = GlobalBibHandler->GetBibel(2)->GetDesc()->Ist;
    ist.Einschliessen(tis2Stichwort);
    GlobalBibHandler->AnyTis.Einschliessen(tis2Stichwort);
    // The first edition is selected beforehand, so a start in the second one must come from the
    // command and not from an earlier selection.
    GlobalAngabeDlgData().Begriff.Auswahl = AngabeDlgAuswahlAnhandUebers(1);
    f.AcTStichwortExecute();
    // Both marks are taken back before the first assertion that could end the test, so they cannot
    // stay set in a descriptor used by later tests.
    ist.Ausschliessen(tis2Stichwort);
    GlobalBibHandler->AnyTis.Ausschliessen(tis2Stichwort);
    GlobalAngabeDlgHook = nullptr;
    ASSERT_EQ(auswahl.size(), 1u);
    EXPECT_EQ(auswahl[0], AngabeDlgAuswahlAnhandUebers(2));
    // Guards the check above: if both editions gave the same selection value, that check would
    // hold without proving anything.
    EXPECT_NE(auswahl[0], AngabeDlgAuswahlAnhandUebers(1));
}

TEST_F(InputLine, ThePassageDialogStartsInAnEditionThatTakesPassages)
{
    ini(programmordner::zweiFixtureWerke(dir.path(), fixtureVerse()));
    starten();
    ASSERT_EQ(GlobalBibHandler->AnzBib(), 2);
    const uint32_t erste = AngabeDlgAuswahlAnhandUebers(1);
    const uint32_t zweite = AngabeDlgAuswahlAnhandUebers(2);
    ASSERT_NE(erste, zweite);
    // The descriptors belong to the program's table and outlive the works.
    TBibDesc *d = GlobalBibHandler->GetBibel(1)->GetDesc();
    ASSERT_NE(d, nullptr);
    // The stored selection is examined during the start, so the program has to end and start again
    // with the mark already set in between.
    programmBeenden();
    // The first edition takes no passages at the next start.
    d->Ist.Einschliessen(tis2NoStelle);
    GlobalAngabeDlgData().Stelle.Auswahl = erste;
    starten();
    // Taken back straight after the start: a failing ASSERT leaves the test at once and would
    // otherwise leave the mark in the table.
    d->Ist.Ausschliessen(tis2NoStelle);
    // Confirms that the second start used the same descriptor; otherwise the mark would have been
    // set on an object the program never looked at.
    ASSERT_EQ(GlobalBibHandler->GetBibel(1)->GetDesc(), d);
    EXPECT_EQ(GlobalAngabeDlgData().Stelle.Auswahl, zweite);
}

TEST_F(InputLine, InputWidgetStandsForTheLineInTheChosenWork)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    auto *w = mf.findChild<TWidgetEingabe *>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->WgTyp(), wtEingabe);
    EXPECT_EQ(w->WgActiveContainerTyp(), actEingabe);
    // Only the edition is definite here; 255 fills book, chapter and verse, since the line stands
    // for a work and not for one passage.
    EXPECT_EQ(w->WgAktStelle(), TStelle::Create(1, 255, 255, 255));
    SetzeEingabeleisteUebers(7); // no such work: the first one stays
    EXPECT_EQ(w->WgAktStelle().U, 1);
    ASSERT_NE(w->GetWgActionhandler(), nullptr);
    EXPECT_TRUE(w->GetWgActionhandler()->Actionlists.contains(mf.aclMain));
    SetzeEingabeleisteUebers(0);
    // The input line's edit is the active container of kind actEingabe.
    EXPECT_EQ(mf.MF->GetActiveContainerPrim(Eingabezeile()->lineEdit()).Act, actEingabe);
}

TEST_F(InputLine, OkCommandStoresTheHistoryInTheSettings)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    Eingabezeile()->setEditText(QStringLiteral("Joh 2,1"));
    // Calling an empty handler would fail badly, so it is checked first. The direct call shows
    // that the command itself places the passage and stores the history, without the Enter key.
    ASSERT_TRUE(mf.aclMain->Find(QStringLiteral("AcZEingabezeileOk"))->OnExecute);
    mf.aclMain->Find(QStringLiteral("AcZEingabezeileOk"))->OnExecute(nullptr);
    ASSERT_EQ(anzeigen(mf).size(), 1);
    QStringList l;
    // Reads the history back from the settings and not from the combo box, whose list would also
    // hold the text if nothing had been stored. The newest entry stands first.
    GlobalKfgObjekt->KfgIni()->LoadMruStringsFromIni(l, QStringLiteral("HistoryComboEingabezeile"),
                                                     20);
    EXPECT_EQ(l.value(0), QStringLiteral("Joh 2,1"));
}

// The sample King James work: a word search marks its hits.
TEST_F(InputLine, WordSearchMarksItsHitsOnTheSample)
{
    const QString i = mitBeispiel();
    // An absent sample fails the test and does not skip it, so it cannot go unnoticed. FAIL also
    // returns before the empty text reaches ini.
    if (i.isEmpty())
        FAIL() << "VESK_SAMPLE_DIR does not name a built sample";
    ini(i);
    TVollMainForm &mf = starten();
    ASSERT_NE(GlobalBibHandler, nullptr);
    ASSERT_EQ(GlobalBibHandler->AnzBibeln, 1);
    eingeben(QStringLiteral("Joh 3,16"));
    ASSERT_EQ(anzeigen(mf).size(), 1);
    const TStelle joh = TStelle::Create(1, 53, 3, 16);
    EXPECT_TRUE(
        anzeigetext(*anzeigen(mf)[0], joh).contains(QStringLiteral("For God so loved the world")));

    // From here on each input opens a window of its own: the psalm becomes the second and the word
    // search the third, which is read as l[2].
    ZielSetzen(*mf.MF->HoleObjekt(), zielNeueAnzeige);
    eingeben(QStringLiteral("Ps 23"));
    ASSERT_EQ(anzeigen(mf).size(), 2);
    EXPECT_EQ(anzeigen(mf)[1]->WgAktStelle(), TStelle::Create(1, 19, 23, 1));
    EXPECT_TRUE(anzeigetext(*anzeigen(mf)[1], TStelle::Create(1, 19, 23, 1))
                    .contains(QStringLiteral("shepherd")));

    eingeben(QStringLiteral("love"));
    const auto l = anzeigen(mf);
    ASSERT_EQ(l.size(), 3);
    TWidgetTextanzeige &t = *l[2];
    ASSERT_TRUE(t.TextAnzeige->AO->ErgSL);
    EXPECT_GT(t.TextAnzeige->AO->ErgSL->GetListe()->Count(), 100);
    const QString text = anzeigetext(t, t.WgAktStelle());
    // The hit is set off by the word marker pair around it.
    const QString marke = QString(QChar(31)) + QChar(kMarkeWort);
    const int a = int(text.indexOf(marke));
    ASSERT_GE(a, 0) << text.toStdString();
    const int b = int(text.indexOf(marke, a + 2));
    ASSERT_GT(b, a);
    EXPECT_EQ(text.mid(a + 2, b - a - 2).toLower().left(4), QStringLiteral("love"))
        << text.toStdString();

    // A picture of the main window with its text windows, to look at by eye.
    mf.resize(1200, 800);
    mf.MdiArea->tileSubWindows();
    processPendingEvents();
    // The picture plays no part in the outcome of the test; nothing checks whether it could be
    // saved.
    mf.grab().save(QStringLiteral(VESK_BINARY_DIR "/shell_text_windows.png"));
}

TEST_F(InputLine, TypedPassageShowsItsVerseNumbersOnTheSample)
{
    const QString i = mitBeispiel();
    if (i.isEmpty())
        FAIL() << "VESK_SAMPLE_DIR does not name a built sample";
    ini(i);
    TVollMainForm &mf = starten();
    eingeben(QStringLiteral("Joh 3"));
    ASSERT_EQ(anzeigen(mf).size(), 1);
    TWidgetTextanzeige &t = *anzeigen(mf)[0];
    // A typed passage is shown with the template of its kind, running text.
    const TStil &stil = t.TextAnzeige->AO->Stil();
    EXPECT_EQ(stil.Bez, QStringLiteral("Volltextanzeige"));
    // Kinds count from 1 and bits from 0, so kind n is bit n - 1: kind 9 is tested with 1 << 8,
    // which is 256.
    EXPECT_NE(stil.Arten & (1u << 8), 0u) << "verse labels (kind 9) are shown";
    // Each verse begins with its number under the verse-label kind.
    for (int v : {1, 16, 36}) {
        const QString text = anzeigetext(t, TStelle::Create(1, 53, 3, uint8_t(v)));
        // The label is character 9, the number, then character 1. The closing character matters:
        // without it, verse 1 would also match the start of a label such as 16.
        EXPECT_TRUE(text.contains(QString(QChar(9)) + QString::number(v) + QChar(1)))
            << v << ": " << text.toStdString();
    }
}

TEST_F(InputLine, CtrlVTakesTheClipboardAndF2ReturnsToTheDisplay)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    eingeben(QStringLiteral("Joh 3,16"));
    ASSERT_EQ(anzeigen(mf).size(), 1);
    QGuiApplication::clipboard()->setText(QStringLiteral("Joh 1,1"));
    QLineEdit *e = EingabeEditHolen();
    ASSERT_NE(e, nullptr);
    // The old text shows that Ctrl+V replaces the whole line; an ordinary paste at the caret would
    // give "altJoh 1,1".
    e->setText(QStringLiteral("alt"));
    QKeyEvent strgV(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::sendEvent(Eingabezeile(), &strgV);
    EXPECT_EQ(Eingabezeile()->currentText(), QStringLiteral("Joh 1,1"));
    // Qt reports a focus widget only for the active window, so the main window is activated before
    // the focus is moved.
    mf.activateWindow();
    e->setFocus();
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QCoreApplication::sendEvent(Eingabezeile(), &f2);
    // The focus may arrive only after further events. The wait itself decides nothing; the check
    // below gives the verdict.
    waitUntil([&] { return QApplication::focusWidget() == anzeigen(mf)[0]->TextAnzeige; });
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(anzeigen(mf)[0]->TextAnzeige));
}

TEST_F(InputLine, WindowListOffersTheOpenWindowsAndActivatesTheChosenOne)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    ZielSetzen(*mf.MF->HoleObjekt(), zielNeueAnzeige);
    eingeben(QStringLiteral("Joh 3,16"));
    eingeben(QStringLiteral("Joh 2"));
    const auto l = anzeigen(mf);
    ASSERT_EQ(l.size(), 2);
    auto *liste = mf.findChild<QToolButton *>(QStringLiteral("dxbtndxBarListItemFFenster"));
    ASSERT_NE(liste, nullptr);
    // The caption may be broken over two lines on the ribbon, so a line break counts as a space
    // here.
    EXPECT_EQ(liste->text().replace(u'\n', u' '), QStringLiteral("Fenster wechseln"));
    QAction *aktion = platform::Ribbon::actionOf(liste);
    ASSERT_NE(aktion, nullptr);
    QMenu *menu = aktion->menu();
    ASSERT_NE(menu, nullptr);
    // The entries are read only after this signal, as they would be when a user opens the menu.
    QMetaObject::invokeMethod(menu, "aboutToShow");
    const QList<QAction *> eintraege = menu->actions();
    ASSERT_EQ(eintraege.size(), 2);
    // Entry i belongs to window i of this list, in order of creation. The loop checks that pairing
    // by title, and it is used afterwards to find the window of the chosen entry.
    const QList<QMdiSubWindow *> fenster = mf.MdiArea->subWindowList();
    // The active window is the one checked; choosing the other activates it.
    QAction *anderes = nullptr;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(eintraege[i]->text(), fenster[i]->windowTitle());
        EXPECT_EQ(eintraege[i]->isChecked(), fenster[i] == mf.MdiArea->activeSubWindow());
        if (!eintraege[i]->isChecked())
            anderes = eintraege[i];
    }
    // Stays null if both entries were checked, so this has to hold before the entry is looked up
    // and triggered.
    ASSERT_NE(anderes, nullptr);
    QMdiSubWindow *ziel = fenster[eintraege.indexOf(anderes)];
    anderes->trigger();
    processPendingEvents();
    EXPECT_EQ(mf.MdiArea->activeSubWindow(), ziel);
}
