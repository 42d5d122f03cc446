// The text display's commands: moving, copying by the plain-text rules,
// combining passage lists and markings, and the context menu.

#include "tests/shell/text_window_fixture.h"

#include "core/di_container.h"
#include "shell/text_display_operations.h"
#include "shell/ui/parallel_display_dialog.h"
#include "core/vocabulary/work_catalogue.h"
#include "textengine/lists/verse_list.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

using namespace textfenster;

namespace {

// Builds a fresh result from the ranges. The source is only a text set beside the list and is not
// parsed, so a test may use a plain "A" to follow it through a combination.
IErgebnisPtr liste(const QList<TStellenBereich> &b, const QString &quelle)
{
    IErgebnisPtr e = NeuesErgebnisStd();
    for (const TStellenBereich &x : b)
        e->GetListe()->StelleBereichDazu(x);
    e->SetQuelle(quelle);
    return e;
}

// One verse as a range whose start and end are equal. U is the number of the work, 53 the book the
// tests write as Joh, then chapter and verse: vers(1, 3, 16) is Joh 3,16 in work 1.
TStellenBereich vers(uint8_t U, uint8_t K, uint8_t V)
{
    return {TStelle::Create(U, 53, K, V), TStelle::Create(U, 53, K, V)};
}

// Keeps the error text each message was shown with.
class FehlertextAufzeichnung : public TTskDlgAufzeichnung {
public:
    // The error text is read at the moment of the message because it is global state: by the time
    // the calling command has returned, the error is cleared and the text could no longer be
    // checked. Then the base class records the call as usual, so entry n here belongs to entry n
    // of Aufrufe.
    int TDMessage(QObject *AOwner, const QString &Msg, int HelpCtx, TMsgDlgButtons Buttons,
                  TMsgDlgType DlgType, const QString &Expanded) override
    {
        fehlertexte << GlobalFehlerText.get();
        return TTskDlgAufzeichnung::TDMessage(AOwner, Msg, HelpCtx, Buttons, DlgType, Expanded);
    }
    QStringList fehlertexte;
};

class TextDisplayCommands : public TextFenster {
protected:
    // Opens the result in a new display and returns the last one in the window's list, so it
    // relies on a new display being added at the end. The reference is good only as long as that
    // display stays open.
    TWidgetTextanzeige &fenster(TVollMainForm &mf, IErgebnisPtr e)
    {
        mf.MF->PutErgebnis(1, zielNeueAnzeige, false, 0, e, QString());
        return *anzeigen(mf).last();
    }
};

} // namespace

TEST(PlainTextCopy, ControlCodesFollowTheCopyRules)
{
    const uint32_t alle = 0xFFFFFFFF;
    struct Fall {
        QString text;
        // bis is exclusive and -1 means up to the end. In "Anfang Mitte Ende" the stretch 7 to 12
        // takes the characters 7 to 11, which is "Mitte".
        int von, bis;
        // Mask of the text kinds that are copied. With ArtMaske(1) the text after code 12 is
        // dropped and copying resumes at the next code 1, so "Text", "Zusatz", "!" gives "Text!".
        uint32_t arten;
        QString erwartet;
    };
    // Code 28 stands for a rule across the text and is copied as fifty hyphens with no line break
    // around it.
    const QString striche(50, QLatin1Char('-'));
    // In the first case 21 gives a tab, 28 the hyphens and 29 a line break. The later cases cover
    // codes that vanish, codes with an argument, a partial stretch and a hidden kind.
    const Fall faelle[] = {
        {QStringLiteral("a") + QChar(21) + "b" + QChar(28) + "c" + QChar(29) + "d", 0, -1, alle,
         QStringLiteral("a\tb") + striche + QStringLiteral("c\r\nd")},
        // style codes and 0, 22..27 give nothing; 30 takes its argument along
        {QChar(1) + QStringLiteral("x") + QChar(0) + QChar(22) + QChar(27) + QChar(30)
             + QStringLiteral("Zy"),
         0, -1, alle, QStringLiteral("xy")},
        // 31 with U+00AC or U+00DE is a line break, with a marker nothing
        {QStringLiteral("a") + QChar(31) + QChar(0x00AC) + "b" + QChar(31) + QChar(0x00DE) + "c"
             + QChar(31) + QChar(0x00C2) + "d",
         0, -1, alle, QStringLiteral("a\r\nb\r\ncd")},
        // the stretch from Von up to Bis
        {QStringLiteral("Anfang Mitte Ende"), 7, 12, alle, QStringLiteral("Mitte")},
        // a kind the style does not show is left out
        {QChar(1) + QStringLiteral("Text") + QChar(12) + QStringLiteral("Zusatz") + QChar(1)
             + QStringLiteral("!"),
         0, -1, ArtMaske(1), QStringLiteral("Text!")},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(AnzeigetextAlsKlartext(f.text, f.von, f.bis, f.arten), f.erwartet)
            << f.text.toStdString();
    QString s = QStringLiteral("x");
    KlartextAbschliessen(s);
    EXPECT_EQ(s, QStringLiteral("x\r\n"));
    // Closing is idempotent: a text that already ends in a line break gets no second one, and an
    // empty text stays empty, so copying nothing does not yield a blank line.
    KlartextAbschliessen(s);
    EXPECT_EQ(s, QStringLiteral("x\r\n"));
    QString leer;
    KlartextAbschliessen(leer);
    EXPECT_TRUE(leer.isEmpty());
}

TEST(ListCombination, SourcesRecordTheOperationAndWorksMustMatch)
{
    // The error number is global, so it is cleared before the test and again at its end; otherwise
    // a leftover could pass for the result of a combination.
    LoescheFehler();
    struct Fall {
        int typ;
        QString quelle;
        int anzahl;
    };
    // The operation shows in the sign between the bracketed sources: ";" for the union, "&" for
    // the intersection, "^" for the first list without the second.
    for (const Fall &f :
         {Fall{lvOder, "(A);(B)", 3}, Fall{lvUnd, "(A)&(B)", 1}, Fall{lvUndNicht, "(A)^(B)", 1}}) {
        // Built anew in each round because the combination writes its result into a. Here a holds
        // verses 1 and 2 and b verses 2 and 5: the union has 1, 2, 5, the intersection 2, the
        // difference 1.
        IErgebnisPtr a = liste({vers(1, 1, 1), vers(1, 1, 2)}, QStringLiteral("A"));
        IErgebnisPtr b = liste({vers(1, 1, 2), vers(1, 1, 5)}, QStringLiteral("B"));
        EXPECT_TRUE(StellenlistenVerknuepfen(*a, *b, f.typ, QStringLiteral("Bibel57")));
        EXPECT_EQ(a->GetQuelle(), f.quelle);
        EXPECT_EQ(a->GetListe()->Count(), f.anzahl) << f.typ;
    }
    IErgebnisPtr a = liste({vers(1, 1, 1)}, QStringLiteral("A"));
    IErgebnisPtr b = liste({vers(2, 1, 1)}, QStringLiteral("B"));
    // The lists belong to works 1 and 2, so the call returns false, sets error 1001 and puts the
    // name passed in as the error text. The first list and its source must be as before.
    EXPECT_FALSE(StellenlistenVerknuepfen(*a, *b, lvOder, QStringLiteral("Andere")));
    EXPECT_EQ(HoleFehler(), 1001);
    EXPECT_EQ(GlobalFehlerText.get(), QStringLiteral("Andere"));
    EXPECT_EQ(a->GetQuelle(), QStringLiteral("A"));
    EXPECT_EQ(a->GetListe()->Count(), 1);
    LoescheFehler();
}

TEST_F(TextDisplayCommands, MovingCommandsWalkVersesChaptersAndTheList)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetTextanzeige &t = fenster(
        mf, liste({vers(1, 1, 5), vers(1, 3, 16)}, QStringLiteral("Joh 1,5;3,16")));
    struct Schritt {
        const char *befehl;
        TStelle danach;
    };
    // Each step starts where the one before ended, so the order matters. From 1,5 a verse on and
    // back, then a chapter on to 2,1 and back to 1,1. The list's next entry from there is 3,16 and
    // not 1,5, because walking by verse or chapter does not change the current entry. The last
    // step returns from 1,6 to the entry's own passage.
    const Schritt schritte[] = {
        {"AcWN1", TStelle::Create(1, 53, 1, 6)},  {"AcWV1", TStelle::Create(1, 53, 1, 5)},
        {"AcWN2", TStelle::Create(1, 53, 2, 1)},  {"AcWV2", TStelle::Create(1, 53, 1, 1)},
        {"AcWNL", TStelle::Create(1, 53, 3, 16)}, {"AcWVL", TStelle::Create(1, 53, 1, 5)},
        {"AcWN1", TStelle::Create(1, 53, 1, 6)},  {"AcWAL", TStelle::Create(1, 53, 1, 5)},
    };
    for (const Schritt &s : schritte) {
        // The ASSERT ends the test at the first command that is not carried out, since the
        // passages expected after it would no longer hold.
        ASSERT_TRUE(t.BefehlAusfuehren(QString::fromLatin1(s.befehl))) << s.befehl;
        EXPECT_EQ(t.WgAktStelle(), s.danach) << s.befehl;
    }
    // Menu headers have no handler.
    EXPECT_FALSE(t.BefehlAusfuehren(QStringLiteral("AcW_MenueBewegen__________")));
}

TEST_F(TextDisplayCommands, CopyOfASubTextMarkingTakesTheTailAndTheHead)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetTextanzeige &t = fenster(
        mf, liste({{TStelle::Create(1, 53, 3, 16), TStelle::Create(1, 53, 3, 17)}},
                  QStringLiteral("Joh 3,16-17")));
    TAnzObj &ao = *t.TextAnzeige->AO;
    // The offsets below count in the display text with its control codes, not in the plain text
    // that is copied, so they are looked up in that text.
    const QString v16 = anzeigetext(t, TStelle::Create(1, 53, 3, 16));
    const QString v17 = anzeigetext(t, TStelle::Create(1, 53, 3, 17));
    const int a = int(v16.indexOf(QStringLiteral("3,16")));
    // The marking ends two characters into "3,17", that is after "3,", so the second verse
    // contributes only "Johannes 3,".
    const int b = int(v17.indexOf(QStringLiteral("3,17"))) + 2;
    ASSERT_GE(a, 0);
    // indexOf gives -1 when the text is not found, and the 2 added makes that 1. Only a value from
    // 2 up proves a hit.
    ASSERT_GE(b, 2);
    // The marking is set by hand in place of a mouse drag. Both modes have to be on, and each end
    // needs its passage as well as its offset in that verse.
    ao.Mark.SubTextMode = true;
    ao.Mark.IstMarkiert = true;
    ao.Mark.Von.Stelle = TStelle::Create(1, 53, 3, 16);
    ao.Mark.Von.Pos.InTextOM = a;
    ao.Mark.Bis.Stelle = TStelle::Create(1, 53, 3, 17);
    ao.Mark.Bis.Pos.InTextOM = b;
    // The first verse is taken from the offset to its end, the second from its start to the
    // offset. Each part ends in a line break, even the cut one.
    const QString erwartet = QStringLiteral("3,16 Wort\r\nJohannes 3,\r\n");
    EXPECT_EQ(t.MarkierterKlartext(), erwartet);
    // Emptied first, so that an earlier copy cannot make the comparison below succeed.
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(t.BefehlAusfuehren(QStringLiteral("AcBKopieren")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), erwartet);
}

TEST_F(TextDisplayCommands, CombiningTheDisplayedList)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetTextanzeige &t = fenster(mf, liste({vers(1, 1, 1), vers(1, 1, 2)}, QStringLiteral("A")));
    // An intersection without common passages is refused with 79; the display keeps its list.
    IErgebnisPtr b = liste({vers(1, 2, 1)}, QStringLiteral("B"));
    // The display holds Joh 1,1 and 1,2, the other list only 2,1. The empty result is not taken
    // over, since the display would be left without a passage.
    t.StellenlisteErgVerknuepfen(b, lvUnd, false);
    EXPECT_TRUE(meldungGezeigt(2000079));
    EXPECT_EQ(t.TextAnzeige->AO->ErgSL->GetListe()->Count(), 2);
    EXPECT_EQ(t.TextAnzeige->AO->ErgSL->GetQuelle(), QStringLiteral("A"));
    // A union becomes the display's list.
    b = liste({vers(1, 2, 1)}, QStringLiteral("B"));
    // Works on the list that survived the refusal: two verses and one more make three.
    t.StellenlisteErgVerknuepfen(b, lvOder, false);
    EXPECT_EQ(t.TextAnzeige->AO->ErgSL->GetListe()->Count(), 3);
    EXPECT_EQ(t.TextAnzeige->AO->ErgSL->GetQuelle(), QStringLiteral("(A);(B)"));
    // On the marking, the marking takes the result.
    b = liste({vers(1, 1, 2)}, QStringLiteral("C"));
    // The last argument sends the result to the marking. Of the three verses only 1,2 is common,
    // and it is marked although nothing was marked before.
    t.StellenlisteErgVerknuepfen(b, lvUnd, true);
    EXPECT_TRUE(t.TextAnzeige->AO->Mark.IstMarkiert);
    // Mark all: the marking is a copy of the list, its source with "*".
    ASSERT_TRUE(t.BefehlAusfuehren(QStringLiteral("AcSMAlleMarkieren")));
    ASSERT_TRUE(t.TextAnzeige->AO->Mark.Erg);
    // Still three passages, which also shows that the intersection above went to the marking alone
    // and left the display's list untouched.
    EXPECT_EQ(t.TextAnzeige->AO->Mark.Erg->GetListe()->Count(), 3);
    EXPECT_EQ(t.TextAnzeige->AO->Mark.Erg->GetQuelle(), QStringLiteral("(A);(B)*"));
    ASSERT_TRUE(t.BefehlAusfuehren(QStringLiteral("AcSMMarkierungAufheben")));
    EXPECT_FALSE(t.TextAnzeige->AO->Mark.IstMarkiert);
}

TEST_F(TextDisplayCommands, CombiningWithAPassageListFile)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetTextanzeige &t = fenster(mf, liste({vers(1, 1, 1)}, QStringLiteral("A")));
    const QString datei = dir.path() + QStringLiteral("/liste.sl");
    IErgebnisPtr b = liste({vers(1, 3, 16)}, QStringLiteral("Joh 3,16"));
    // The file is written by the same handler that later works with it, so the test covers saving
    // and reading together. The error check after it keeps a failed save from looking like a
    // failed combination.
    GlobalBibHandler->StellenlisteSpeichern(*b, datei);
    ASSERT_EQ(HoleFehler(), 0);
    t.StellenlisteDateiVerknuepfen(datei, lvOder, false);
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(t.TextAnzeige->AO->ErgSL->GetListe()->Count(), 2);
    // Only the start is compared: the first source and the union sign are certain, while the
    // wording the file's list brings along is left open.
    EXPECT_TRUE(t.TextAnzeige->AO->ErgSL->GetQuelle().startsWith(QStringLiteral("(A);(")));
}

TEST_F(TextDisplayCommands, ContextMenuHoldsTheGroupsInOrder)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetTextanzeige &t = fenster(mf, liste({vers(1, 1, 1)}, QStringLiteral("A")));
    t.PopupMenuAnzeigePopup(&t);
    QMetaObject::invokeMethod(
        &t, [] {}, Qt::QueuedConnection);
    // The menu is built on the first request.
    t.TextAnzeige->OnDoKontext(t.TextAnzeige);
    ASSERT_NE(t.dxBarPopupMenuWgTextanzeige, nullptr);
    // The menu is flattened to names: a separator becomes "|", a submenu goes by the name of its
    // menu and not of the action that opens it, and a plain entry by its own name.
    QStringList namen;
    for (QAction *a : t.dxBarPopupMenuWgTextanzeige->actions())
        namen << (a->isSeparator() ? QStringLiteral("|")
                  : a->menu()      ? a->menu()->objectName()
                                   : a->objectName());
    // The request has opened the menu, so it is closed before the comparison and does not stay up
    // over later tests.
    t.dxBarPopupMenuWgTextanzeige->hide();
    // Seven groups parted by six separators. Entries are compared by name and position, so a
    // moved, missing or doubled one fails as well.
    const QStringList erwartet = {"AcWZurueck",
                                  "AcWVor",
                                  "AcWZurueckVorSubListe",
                                  "|",
                                  "AcBKopieren",
                                  "AcBZurInternenTextv",
                                  "AcBZurExternenTextv",
                                  "|",
                                  "AcTStellenangabe",
                                  "AcTBegriff",
                                  "AcBParallelanzeige",
                                  "AcBKopieInNeuesFenster",
                                  "AcBaVerweiseSynopse",
                                  "|",
                                  "AcAVorlage",
                                  "AcATextdarstellung",
                                  "AcEDarstellung",
                                  "|",
                                  "AcS_MenueStellenliste",
                                  "AcM_MenueMarkierung",
                                  "|",
                                  "AcNH_MenueHervorhebung",
                                  "|",
                                  "AcBaInternVerweiseTesten",
                                  "AcBaInternInhaltsverzeichnisErzeugen",
                                  "AcBaTextinfo"};
    EXPECT_EQ(namen, erwartet);
}

// This is the accepting side of the rule, with the fixture's descriptor as it is. The refusal,
// with message 12000230, is tested further down by adding a flag to the descriptor.
TEST_F(TextDisplayCommands, DisplayWideCommandsRefuseWorksThatAreNoTranslation)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetTextanzeige &t = fenster(mf, liste({vers(1, 1, 1)}, QStringLiteral("A")));
    // The fixture work is a translation: synchronisation switches.
    EXPECT_TRUE(t.BefehlAusfuehren(QStringLiteral("AcBaSynchronisierung")));
    // The command is a switch: the first call turns synchronisation on and the second one off
    // again.
    EXPECT_TRUE(t.TextAnzeige->Syncronize);
    EXPECT_FALSE(meldungGezeigt(12000230));
    EXPECT_TRUE(t.BefehlAusfuehren(QStringLiteral("AcBaSynchronisierung")));
    EXPECT_FALSE(t.TextAnzeige->Syncronize);
    // A copy in a new window shows the same list.
    ASSERT_TRUE(t.BefehlAusfuehren(QStringLiteral("AcBKopieInNeuesFenster")));
    // The copy opens as a second display and leaves the first in place, so index 1 is the new one.
    ASSERT_EQ(anzeigen(mf).size(), 2);
    EXPECT_EQ(anzeigen(mf)[1]->WgAktStelle(), TStelle::Create(1, 53, 1, 1));
}

TEST_F(TextDisplayCommands, SynchronisedDisplaysFollowEachOther)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetTextanzeige &a = fenster(mf, liste({vers(1, 1, 1)}, QStringLiteral("A")));
    TWidgetTextanzeige &b = fenster(mf, liste({vers(1, 1, 1)}, QStringLiteral("B")));
    // The third display shows the same passage but is never set to synchronise. It serves as the
    // control that must not move.
    TWidgetTextanzeige &c = fenster(mf, liste({vers(1, 1, 1)}, QStringLiteral("C")));
    ASSERT_TRUE(a.BefehlAusfuehren(QStringLiteral("AcBaSynchronisierung")));
    ASSERT_TRUE(b.BefehlAusfuehren(QStringLiteral("AcBaSynchronisierung")));
    processPendingEvents();
    // The sending display is made the active window and given the focus before it moves, as it
    // would be when a user walks through the text.
    mf.MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(a.WgHost()));
    a.AnzeigeFokussieren();
    ASSERT_TRUE(a.BefehlAusfuehren(QStringLiteral("AcWN2")));
    EXPECT_EQ(a.WgAktStelle(), TStelle::Create(1, 53, 2, 1));
    // The message is posted: the others follow once the handler has returned.
    waitUntil([&] { return b.WgAktStelle() == TStelle::Create(1, 53, 2, 1); });
    // Another round of events before the checks gives the third display the chance to move
    // wrongly; without it, standing still would prove little.
    processPendingEvents();
    EXPECT_EQ(b.WgAktStelle(), TStelle::Create(1, 53, 2, 1));
    EXPECT_EQ(c.WgAktStelle(), TStelle::Create(1, 53, 1, 1));
}

TEST_F(TextDisplayCommands, CrossReferenceWorkOpensForTheCaretPassage)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetTextanzeige &t = fenster(mf, liste({vers(1, 2, 3)}, QStringLiteral("Joh 2,3")));
    struct Fall {
        uint8_t tsk;
        bool neueAnzeige;
    };
    // Without a cross-reference work: message 223; with one (here the fixture
    // work itself) a new display opens and the work reads its references in
    // the work of the display the request came from.
    const Fall faelle[] = {{0, false}, {1, true}};
    // Both cases run on the same display. The command counts as carried out either way, and the
    // message or the new display shows which path it took.
    for (const Fall &f : faelle) {
        GlobalBibHandler->uTSK = f.tsk;
        // Reset in each round, so a 1 found afterwards was set by the command. It is the number of
        // the work in the requesting display.
        GlobalBibHandler->uTSKPar = 0;
        dialoge->Aufrufe.clear();
        // Counted before the command, so the check does not depend on how many displays earlier
        // rounds left open.
        const qsizetype vorher = anzeigen(mf).size();
        ASSERT_TRUE(t.BefehlAusfuehren(QStringLiteral("AcBaOnlineTSK")));
        processPendingEvents();
        EXPECT_EQ(meldungGezeigt(12000223), !f.neueAnzeige) << int(f.tsk);
        EXPECT_EQ(anzeigen(mf).size(), vorher + (f.neueAnzeige ? 1 : 0)) << int(f.tsk);
        EXPECT_EQ(GlobalBibHandler->uTSKPar, f.neueAnzeige ? 1 : 0) << int(f.tsk);
        if (f.neueAnzeige) {
            // The new display must open at Joh 2,3, the passage of the display the command was
            // given in.
            EXPECT_EQ(anzeigen(mf).last()->WgAktStelle(), TStelle::Create(1, 53, 2, 3));
        }
    }
    // The handler is global, so both numbers go back to 0 and a later test does not find a
    // cross-reference work it never set.
    GlobalBibHandler->uTSK = 0;
    GlobalBibHandler->uTSKPar = 0;
}

TEST_F(TextDisplayCommands, AListOfAnotherWorkIsRefusedNamingThatWork)
{
    // A second fixture work beside the first.
    const QString name = QStringLiteral("Bibel29");
    QString fehler;
    // The second work must lie in the data folder before the settings are written and the program
    // starts, because the list of works is read then.
    ASSERT_TRUE(fixtureWerkImDatenordner(name, QStringLiteral("Zweite Ausgabe"), fehler))
        << fehler.toStdString();
    ini(mitWerk(QStringLiteral("Bibel29=%\n")));
    TVollMainForm &mf = starten();
    ASSERT_GE(GlobalBibHandler->AnzBib(), 2u);
    uint8_t zweite = 0;
    // Work numbers count from 1, and the test does not assume which of the two comes first, so it
    // looks the number up by component name. 0 is left when nothing matched.
    for (uint8_t u = 1; u <= GlobalBibHandler->AnzBib(); ++u)
        if (GlobalBibHandler->HoleKompname(u) == name)
            zweite = u;
    ASSERT_NE(zweite, 0);
    // The display's work is the other of the two: 2 if the second fixture work got number 1,
    // otherwise 1.
    const uint8_t erste = zweite == 1 ? 2 : 1;
    TWidgetTextanzeige &t = fenster(mf, liste({vers(erste, 1, 1)}, QStringLiteral("A")));
    auto meldungen = std::make_shared<FehlertextAufzeichnung>();
    // Replaces the usual recorder, which does not keep the error text. The lambda holds a shared
    // pointer, so each request gets this one object.
    GlobalDiContainer.RegisterType<ITskDlg>(
        [meldungen]() -> std::shared_ptr<ITskDlg> { return meldungen; });
    IErgebnisPtr b = liste({vers(zweite, 1, 1)}, QStringLiteral("B"));
    t.StellenlisteErgVerknuepfen(b, lvOder, false);
    auto alt = dialoge;
    // The usual recorder is registered again before the first ASSERT below, so a failure there
    // cannot leave this test's recorder in the global container.
    GlobalDiContainer.RegisterType<ITskDlg>([alt]() -> std::shared_ptr<ITskDlg> { return alt; });
    // Message 1001 names the other work by its component name; the list stays.
    ASSERT_EQ(meldungen->Aufrufe.size(), 1u);
    // The help number is the error number plus 19000, here 20001.
    EXPECT_EQ(meldungen->Aufrufe[0].HelpCtx, 19000 + 1001);
    EXPECT_EQ(meldungen->fehlertexte.value(0), name);
    EXPECT_EQ(t.TextAnzeige->AO->ErgSL->GetListe()->Count(), 1);
    EXPECT_EQ(t.TextAnzeige->AO->ErgSL->GetQuelle(), QStringLiteral("A"));
    // The error is cleared once it has been shown, which is why its text had to be caught while
    // the message was up.
    EXPECT_EQ(HoleFehler(), 0);
}

namespace {

// The fixture work "Bibel57" with a flag added to its descriptor; the flags
// and the parallel-display dialog come back as they were when it goes.
struct MitFlag {
    // The descriptor's data are loaded before the pointer is fetched, and the old flags are saved
    // before the new one goes in. Without a descriptor desc stays null, and the tests check for
    // that before they go on.
    explicit MitFlag(int Flag)
    {
        const int nr = GlobalDescHandler->SucheDescNrAnhandKompname(QStringLiteral("Bibel57"));
        GlobalDescHandler->BibDescInData(nr);
        desc = GlobalDescHandler->HoleBibDesc(nr);
        if (!desc)
            return;
        ist = desc->Ist;
        desc->Ist.Einschliessen(Flag);
    }
    // Restoring in the destructor also covers a test that leaves early through an ASSERT. The
    // flags go back only if a descriptor was found, the dialog in either case.
    ~MitFlag()
    {
        if (desc)
            desc->Ist = ist;
        GlobalParallelanzeigeDialog = dialog;
    }
    TBibDesc *desc = nullptr;
    decltype(TBibDesc::Ist) ist;
    // The member initialiser copies the dialog function when the object is made. A test must
    // therefore create the object first and replace the global function afterwards, or its own
    // replacement would be put back.
    std::function<void(QWidget *, int, const TParallelanzeigeAuswahl &,
                       TParallelanzeigeDialogResult &)>
        dialog = GlobalParallelanzeigeDialog;
};

} // namespace

TEST_F(TextDisplayCommands, ParallelDisplayAsksATranslationDialogWorkForThePassageLabel)
{
    ini(mitWerk());
    // The fixture work asks its own dialog for parallel passages.
    const MitFlag zurueck(tisUebersetzungsDlg);
    ASSERT_NE(zurueck.desc, nullptr);
    TVollMainForm &mf = starten();
    TWidgetTextanzeige &t = fenster(mf, liste({vers(1, 2, 3)}, QStringLiteral("Joh 2,3")));
    // Answers in place of the dialog: accepted, single windows, and 57 as the only work. The real
    // dialog would wait for a user.
    GlobalParallelanzeigeDialog = [](QWidget *, int, const TParallelanzeigeAuswahl &,
                                     TParallelanzeigeDialogResult &r) {
        r.ok = true;
        r.Typ = einzelfenster;
        r.Einzel = {57};
    };
    // Messages from the start are dropped, so the empty list expected below speaks for this
    // command only.
    dialoge->Aufrufe.clear();
    ASSERT_TRUE(t.BefehlAusfuehren(QStringLiteral("AcBParallelanzeige")));
    processPendingEvents();
    // The work is asked for the passage label alone, and shows that passage.
    EXPECT_TRUE(dialoge->Aufrufe.empty());
    // One display more than before, and its source is the bare label wrapped as "#Stelle(Joh 2,3)"
    // instead of a list of parallel passages.
    ASSERT_EQ(anzeigen(mf).size(), 2);
    EXPECT_EQ(anzeigen(mf).last()->WgAktStelle(), TStelle::Create(1, 53, 2, 3));
    EXPECT_EQ(anzeigen(mf).last()->TextAnzeige->AO->ErgSL->GetQuelle(),
              QStringLiteral("#Stelle(Joh 2,3)"));
}

TEST_F(TextDisplayCommands, AWorkThatIsNoTranslationRefusesTheDisplayWideCommands)
{
    ini(mitWerk());
    // Declared before the object that restores the dialog. Locals go in reverse order, so the
    // lambda holding a reference to this counter is out of the global function before the counter
    // ends.
    int dialogAufrufe = 0;
    const MitFlag zurueck(tis2NSynchronize);
    ASSERT_NE(zurueck.desc, nullptr);
    GlobalParallelanzeigeDialog = [&dialogAufrufe](QWidget *, int,
                                                   const TParallelanzeigeAuswahl &,
                                                   TParallelanzeigeDialogResult &) {
        ++dialogAufrufe;
    };
    TVollMainForm &mf = starten();
    TWidgetTextanzeige &t = fenster(mf, liste({vers(1, 1, 1)}, QStringLiteral("A")));
    // Each command is known and so reports success, but shows the message and changes nothing: no
    // synchronisation and no second display.
    for (const char *befehl : {"AcBParallelanzeige", "AcBaSynchronisierung", "AcBaDiagramm"}) {
        // Cleared per command, otherwise the message of the first would satisfy the check for the
        // other two.
        dialoge->Aufrufe.clear();
        ASSERT_TRUE(t.BefehlAusfuehren(QString::fromLatin1(befehl))) << befehl;
        processPendingEvents();
        EXPECT_TRUE(meldungGezeigt(12000230)) << befehl;
        EXPECT_FALSE(t.TextAnzeige->Syncronize) << befehl;
        EXPECT_EQ(anzeigen(mf).size(), 1) << befehl;
    }
    // Checked after the loop for the three commands together: the refusal has to come before the
    // dialog is asked, not after a choice was made.
    EXPECT_EQ(dialogAufrufe, 0);
}
