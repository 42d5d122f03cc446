// The passage text fetcher over a small installation: display texts with
// labels, quotation marks and separators, the walk with context verses,
// other works, the end of the text and the stored template.

#include "core/vocabulary/program_texts.h"
#include "tests/bibhandler/display_fixture.h"

#include "bibhandler/notes/notes_life_cycle.h"
#include "bibhandler/notes/notes_store.h"
#include "bibhandler/display/passage_text_fetcher.h"

namespace {

// The text of Ps 23,1 in slot 1 without its leading code; the expected strings below put the <1>
// in front themselves.
const QString kVers1 = QStringLiteral("Der HERR ist mein Hirte, mir wird nichts mangeln.");

// Fixture for walks through a small installation. A test hands a template and a list to start,
// then calls naechster once per passage and compares the visible text, the position in TmpStNr and
// the error state. Tests that change a field of the fetcher afterwards call GetStart again to
// begin the walk anew.
class Fetcher : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This switch is global and one test turns it off, so it is set both here and in TearDown.
        GlobalVfgTxDarZSt = true;
        inst = std::make_unique<DisplayInstallation>();
        ASSERT_TRUE(inst->ok);
        ASSERT_NE(GlobalBibHandler, nullptr);
        // The slot numbers used in the tests rest on this mapping: slot 1 is Bible 57 and slot 2
        // is Bible 2.
        ASSERT_EQ(GlobalBibHandler->BibNrAnhandUebers(1), 57);
        ASSERT_EQ(GlobalBibHandler->BibNrAnhandUebers(2), 2);
        g = std::make_unique<TGetObj>();
    }
    void TearDown() override
    {
        // The fetcher is destroyed before the installation it was created on, the reverse of the
        // order in SetUp.
        g.reset();
        inst.reset();
        GlobalVfgTxDarZSt = true;
    }
    // The template has to go in before the list, because TakeList already works out the context in
    // RealZusSt and the first passage in goAkt from it. GetStart then begins the walk.
    void start(const TStil &s, const std::shared_ptr<IErgebnis> &e)
    {
        g->SetStil(s);
        g->TakeList(*e);
        ASSERT_EQ(HoleFehler(), 0);
        g->GetStart();
    }
    // The next passage's display text, codes shown as <n>.
    QString naechster()
    {
        // The text is picked up from RohDaten, which is emptied first so that the returned string
        // holds nothing from the passage before.
        g->RohDaten.Leeren();
        bool fl = false;
        g->GetTextV(fl);
        return sichtbar(g->RohDaten.Text());
    }
    std::unique_ptr<DisplayInstallation> inst;
    std::unique_ptr<TGetObj> g;
};

// Quotation marks and brackets are filled in for every template, so it is the flags in Vers alone
// that decide whether they show. The default for Arten sets the lowest nine bits.
TStil stil(uint16_t Vers, uint32_t Arten = 0x1FF)
{
    TStil s;
    s.Arten = Arten;
    s.Vers = Vers;
    s.TextVorne = QStringLiteral("„");
    s.TextHinten = QStringLiteral("“");
    s.AngabeVorne = QStringLiteral("(");
    s.AngabeHinten = QStringLiteral(")");
    return s;
}

TEST_F(Fetcher, LabelsQuotesAndSeparatorsFollowTheTemplate)
{
    const QString v = QStringLiteral("<1>") + kVers1;
    // The label stands before the text with <29> between them. kVersOhneUmbruch turns that <29>
    // into a blank, and with kVersKlammern even the blank goes. With kVersStelleNach the label
    // follows the text and keeps its closing <29>, and kVersOhneUmbruch then puts the blank in
    // front of the label. kVersZusammen drops label and quotation marks alike. Empty line and line
    // share one opening <29> when both are set.
    const struct {
        uint16_t vers;
        QString text;
    } faelle[] = {
        {0, v},
        {kVersStelle, QStringLiteral("<12>Ps 23,1<29>") + v},
        {kVersStelle | kVersZusammen | kVersAnfuehrung, v},
        {kVersStelle | kVersOhneUmbruch, QStringLiteral("<12>Ps 23,1 ") + v},
        {kVersStelle | kVersOhneUmbruch | kVersKlammern, QStringLiteral("<12>(Ps 23,1)") + v},
        {kVersStelle | kVersKlammern, QStringLiteral("<12>(Ps 23,1)<29>") + v},
        {kVersStelle | kVersStelleNach, v + QStringLiteral("<12>Ps 23,1<29>")},
        {kVersStelle | kVersStelleNach | kVersOhneUmbruch, v + QStringLiteral("<12> Ps 23,1<29>")},
        {kVersAnfuehrung, QStringLiteral("<12>„") + v + QStringLiteral("<12>“")},
        {kVersLinie, v + QStringLiteral("<29><12><28>")},
        {kVersLeerzeile | kVersAnfuehrung,
         QStringLiteral("<12>„") + v + QStringLiteral("<12>“<29><12><29>")},
        {kVersLeerzeile | kVersLinie, v + QStringLiteral("<29><12><29><12><28>")},
    };
    for (const auto &f : faelle) {
        // Each row starts over with its own template and a fresh list, so no row depends on the
        // one before.
        start(stil(f.vers), ergebnis({{ps(23, 1), ps(23, 1)}}));
        EXPECT_EQ(naechster(), f.text) << "Vers " << f.vers;
        EXPECT_EQ(HoleFehler(), 0);
    }
}

TEST_F(Fetcher, AVerseThatStartsWithAStyleCodeGetsNoCodeOne)
{
    start(stil(0), ergebnis({{ps(22, 2), ps(22, 2)}}));
    const QString t = naechster();
    // The text of Ps 22,2 opens with code 9 itself, so the <1> that leads the other texts must not
    // be put before it.
    EXPECT_TRUE(t.startsWith(QStringLiteral("<9>2"))) << t.toStdString();
}

TEST_F(Fetcher, ContextVersesAroundAListedVerse)
{
    TStil s = stil(kVersListOnly | kVersLinie);
    // Two verses before and one after the listed one: 23,3 becomes the group 23,1 to 23,4 and
    // 119,10 becomes 119,8 to 119,11.
    s.ZusSt = TStilZusSt{2, 1};
    start(s, ergebnis({{ps(23, 3), ps(23, 3)}, {ps(119, 10), ps(119, 10)}}));
    struct Schritt {
        TStelle st;
        // Index of the list entry whose group the verse belongs to, counted from 0. Context verses
        // carry the number of their listed verse.
        int32_t nr;
        // True for the verse that ends its group, here the trailing context verse. The leading
        // context and the listed verse itself have false.
        bool isZus;
    };
    const Schritt erwartet[] = {
        {ps(23, 1), 0, false},   {ps(23, 2), 0, false},  {ps(23, 3), 0, false},
        {ps(23, 4), 0, true},    {ps(119, 8), 1, false}, {ps(119, 9), 1, false},
        {ps(119, 10), 1, false}, {ps(119, 11), 1, true},
    };
    for (const Schritt &e : erwartet) {
        const QString t = naechster();
        EXPECT_EQ(g->TmpStNr.St, e.st) << int(g->TmpStNr.St.K) << ":" << int(g->TmpStNr.St.V);
        EXPECT_EQ(g->TmpStNr.SLNr, e.nr);
        EXPECT_EQ(g->TmpStNr.IsZus, e.isZus);
        // One separator closes each group.
        EXPECT_EQ(t.endsWith(QStringLiteral("<12><28>")), e.isZus) << t.toStdString();
    }
    // After the last listed passage: one code 29 with error 14, again and again.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(naechster(), QStringLiteral("<29>"));
        EXPECT_EQ(HoleFehler(), feKeinWeiteres);
    }
}

TEST_F(Fetcher, WithoutContextEveryListedVerseClosesAGroup)
{
    start(stil(kVersListOnly | kVersLinie),
          ergebnis({{ps(23, 2), ps(23, 3)}, {ps(23, 5), ps(23, 5)}}));
    const TStelle folge[] = {ps(23, 2), ps(23, 3), ps(23, 5)};
    for (const TStelle &st : folge) {
        const QString t = naechster();
        EXPECT_EQ(g->TmpStNr.St, st);
        // This holds for 23,2 as well, although the entry 23,2 to 23,3 goes on after it: without
        // context a group is a single verse, not a list entry.
        EXPECT_TRUE(g->TmpStNr.IsZus);
        EXPECT_TRUE(t.endsWith(QStringLiteral("<12><28>")));
    }
    EXPECT_EQ(naechster(), QStringLiteral("<29>"));
    EXPECT_EQ(HoleFehler(), feKeinWeiteres);
}

TEST_F(Fetcher, ContextIsZeroWhenTheMainWindowSwitchesItOff)
{
    // The switch has to be off before start, since the context is settled while the list is taken
    // over.
    GlobalVfgTxDarZSt = false;
    TStil s = stil(kVersListOnly);
    s.ZusSt = TStilZusSt{2, 1};
    start(s, ergebnis({{ps(23, 3), ps(23, 3)}}));
    // The template still asks for two verses before and one after; RealZusSt holds what the walk
    // really uses.
    EXPECT_EQ(g->RealZusSt.Vor, 0);
    EXPECT_EQ(g->RealZusSt.Nach, 0);
    naechster();
    EXPECT_EQ(g->TmpStNr.St, ps(23, 3));
    EXPECT_EQ(naechster(), QStringLiteral("<29>"));
}

TEST_F(Fetcher, ContextAtTheStartOfTheWorkCountsOnlyTheVersesThatExist)
{
    TStil s = stil(kVersListOnly);
    s.ZusSt = TStilZusSt{2, 0};
    start(s, ergebnis({{ps(1, 1), ps(1, 1)}, {ps(2, 1), ps(2, 1)}}));
    naechster();
    EXPECT_EQ(g->TmpStNr.St, ps(1, 1));
    // The listed verse is not taken for leading context: the next verse is
    // the leading context of the second entry.
    naechster();
    // None of the two wanted verses before Ps 1,1 exists, so the first group is one verse long and
    // the second step already belongs to entry 1.
    EXPECT_EQ(g->TmpStNr.SLNr, 1);
}

TEST_F(Fetcher, WithoutListOnlyTheWalkGoesOnThroughTheWork)
{
    start(stil(kVersStelle), ergebnis({{ps(23, 6), ps(23, 6)}}));
    EXPECT_TRUE(naechster().startsWith(QStringLiteral("<12>Ps 23,6<29>")));
    // The list ends with 23,6, but without kVersListOnly the walk crosses into the next chapter by
    // itself.
    EXPECT_TRUE(naechster().startsWith(QStringLiteral("<12>Ps 24,1<29>")));
    EXPECT_TRUE(naechster().startsWith(QStringLiteral("<12>Ps 24,2<29>")));
}

TEST_F(Fetcher, ReadingOnAfterTheLastVerseOfTheWork)
{
    const TStelle letzte = TStelle::Create(1, 20, 1, 3);
    start(stil(0), ergebnis({{letzte, letzte}}));
    EXPECT_EQ(naechster(), QStringLiteral("<1>Sprueche eins Vers 3."));
    // Here it is the work that ends and not the list, yet the outcome is the same: code 29 with
    // feKeinWeiteres, however often the next passage is asked for.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(naechster(), QStringLiteral("<29>"));
        EXPECT_EQ(HoleFehler(), feKeinWeiteres);
    }
}

TEST_F(Fetcher, AnotherWorkKeepsChapterAndVerseAndLacksPsalms)
{
    start(stil(0), ergebnis({{ps(23, 1), ps(23, 1)}}));
    // The list goes on naming slot 1 while the text is to come from slot 2. GetStart is called
    // again so that the walk begins with the changed work.
    g->AndereUebers = 2;
    g->GetStart();
    // The template asks for no label, but a passage the other work lacks still shows one together
    // with the notice, in place of a text.
    EXPECT_EQ(naechster(), QStringLiteral("<12>Ps 23,1 Nicht verfügbar"));
    start(stil(0), ergebnis({{TStelle::Create(1, 20, 1, 2), TStelle::Create(1, 20, 1, 2)}}));
    g->AndereUebers = 2;
    g->GetStart();
    EXPECT_EQ(naechster(), QStringLiteral("<1>Zweite Ausgabe eins 2."));
    // Only the slot changes; book, chapter and verse stay as they are.
    EXPECT_EQ(g->Konvertiert(TStelle::Create(1, 20, 1, 2)), TStelle::Create(2, 20, 1, 2));
}

TEST_F(Fetcher, APassageInSlotZeroHasNoData)
{
    g->SetStil(stil(0));
    // NVString is called directly, with no list and no walk, and takes its passage from TmpStNr.
    // Slot 0 stands for no loaded work, so a notice comes back instead of a text.
    g->TmpStNr.St = TStelle::Create(0, 19, 23, 1);
    auto buf = std::make_unique<TTextUni>();
    buf->Init();
    g->NVString(*buf);
    EXPECT_EQ(sichtbar(buf->Text()), QStringLiteral("<12>Keine Daten zur Anzeige"));
}

TEST_F(Fetcher, OnePassageFetcher)
{
    // The factory replaces the fetcher from SetUp by one that already has its template and its
    // passage, so start is not needed before the first naechster.
    g = TGetObj::CreateMitEinerStelle(ps(23, 2), stil(kVersStelle));
    EXPECT_EQ(g->goAkt.St, ps(23, 2));
    EXPECT_TRUE(naechster().startsWith(QStringLiteral("<12>Ps 23,2<29><1>Er weidet")));
}

TEST_F(Fetcher, NotesAndNoteMarkers)
{
    TNotizen notizen(GlobalBibHandler);
    GlobalNotizen = &notizen;
    TNotiz n;
    n.Stelle = ps(23, 1);
    n.Typ = kNotizText;
    n.NotizMode = nmGemeinsam;
    n.FNDaten = QStringLiteral("Meine Notiz");
    notizen.NbHinzu(n);
    ASSERT_EQ(HoleFehler(), 0);
    const QString v = QStringLiteral("<1>") + kVers1;
    // The note text after the passage, after a block end.
    start(stil(kVersNotizen), ergebnis({{ps(23, 1), ps(23, 1)}}));
    // The second ">" after <31> is a character of the text, the argument of code 31, and not part
    // of the <n> notation.
    EXPECT_EQ(naechster(), v + QStringLiteral("<29><31>><13><13>Meine Notiz<29>"));
    // For a transfer the block end comes in any case.
    g->IstFuerTransfer = true;
    g->GetStart();
    EXPECT_EQ(naechster(), v + QStringLiteral("<29><31>><13><13>Meine Notiz<29>"));
    g->IstFuerTransfer = false;
    // Without note texts: the marker, when the fetcher adds markers.
    GlobalNotizZeichen = QStringLiteral("*");
    // The template below has no kVersNotizen, so the note text is left out. A marker of one
    // character then goes into the line itself, after a blank and code 13.
    g->MitNotizZeichen = true;
    start(stil(0), ergebnis({{ps(23, 1), ps(23, 2)}}));
    EXPECT_EQ(naechster(), v + QStringLiteral(" <13>*"));
    // Ps 23,2 has no note and must therefore stay without a marker.
    EXPECT_FALSE(naechster().contains(QStringLiteral("<13>")));
    // A longer marker is appended like a note text.
    GlobalNotizZeichen = QStringLiteral("[N]");
    // Back to Ps 23,1, because the two calls above have already moved the walk past the verse with
    // the note.
    g->GetStart();
    EXPECT_EQ(naechster(), v + QStringLiteral("<29><31>><13>[N]<29>"));
    // The store is a local object, so the global pointer to it has to be taken back before the
    // test ends. The marker is global too and would otherwise show up in later tests.
    GlobalNotizen = nullptr;
    GlobalNotizZeichen.clear();
}

TEST(FetcherLiturgie, NoContextInAWorkThatDoesNotSynchronise)
{
    DisplayInstallation inst(true);
    ASSERT_TRUE(inst.ok);
    ASSERT_EQ(GlobalBibHandler->BibNrAnhandUebers(2), 81);
    auto g = std::make_unique<TGetObj>();
    TStil s;
    s.Arten = 1;
    s.Vers = kVersListOnly;
    s.ZusSt = TStilZusSt{1, 1};
    g->SetStil(s);
    g->TakeList(*ergebnis({{TStelle::Create(2, 1, 1, 2), TStelle::Create(2, 1, 1, 2)}}));
    EXPECT_EQ(g->RealZusSt.Vor, 0);
    EXPECT_EQ(g->RealZusSt.Nach, 0);
    // TakeList alone already sets the first passage, without GetStart. With the context at zero
    // this is the listed verse itself.
    EXPECT_EQ(g->goAkt.St, TStelle::Create(2, 1, 1, 2));
    // The same template in a Bible keeps its context.
    g->TakeList(*ergebnis({{ps(23, 2), ps(23, 2)}}));
    EXPECT_EQ(g->RealZusSt.Vor, 1);
    // With one verse of leading context the walk for 23,2 begins at 23,1.
    EXPECT_EQ(g->goAkt.St, ps(23, 1));
}

// --- Without works ------------------------------------------------------------------

TEST(FetcherTemplate, SetterAddsKindsAndUnderlineAndDerivesFlags)
{
    auto g = std::make_unique<TGetObj>();
    TStil s;
    s.Arten = 1;
    s.Vers = kVersNotizen | kVersListOnly | kVersMarkWord | kVersStelle | kVersZusammen
             | kVersAbsaetze;
    g->SetStil(s);
    // Kind 12 is added even to a template whose Vers is 0, as the second half shows; kind 13 comes
    // in only with flags set as above.
    EXPECT_EQ(g->Stil().Arten, 1u | ArtMaske(12) | ArtMaske(13));
    EXPECT_EQ(g->Stil().Unterstreichungen & 1u, 1u);
    EXPECT_TRUE(g->StilListOnly && g->StilMarkWord && g->StilStelle && g->StilZusammen
                && g->StilVerseZus);
    // The second template goes into the same object. The flags must be worked out anew each time,
    // or those of the first template would stay true.
    s.Vers = 0;
    g->SetStil(s);
    EXPECT_EQ(g->Stil().Arten, 1u | ArtMaske(12));
    EXPECT_FALSE(g->StilListOnly || g->StilMarkWord || g->StilStelle || g->StilZusammen
                 || g->StilVerseZus);
    g->SetStilBez(QString(70, QLatin1Char('x')));
    // 70 characters are cut to 62, the most that fits beside the length byte in the 63 bytes of
    // the stored name field.
    EXPECT_EQ(g->StilBez().size(), 62);
}

TEST(FetcherTemplate, StoredTemplateIs209BytesAtTheirOffsets)
{
    TStil s;
    s.Arten = 0x01020304;
    s.Vers = 0x0506;
    s.TextVorne = QStringLiteral("„");
    s.TextHinten = QStringLiteral("\"");
    s.AngabeVorne = QStringLiteral("[");
    // Ten characters more than the field holds, so that writing has to cut the text.
    s.AngabeHinten = QString(40, QLatin1Char(']'));
    s.Bez = QStringLiteral("Vorlage");
    s.ZusSt = TStilZusSt{2, -1};
    s.Hervorhebungen = 0x1F;
    s.Unterstreichungen = 3;
    const QByteArray b = StilAlsBytes(s);
    // The parts add up without gaps: 4 bytes Arten, 2 bytes Vers, four texts of 31 bytes from
    // offset 6 (a length byte and 30 characters), the name with 63 bytes from 130 and four 32-bit
    // numbers from 193, so 193 + 16 = 209. Numbers are stored with the low byte first.
    ASSERT_EQ(b.size(), 209);
    EXPECT_EQ(b.mid(0, 4), QByteArray("\x04\x03\x02\x01", 4));
    EXPECT_EQ(b.mid(4, 2), QByteArray("\x06\x05", 2));
    EXPECT_EQ(b.mid(6, 2), QByteArray("\x01\x84", 2)); // „ in the ANSI code page
    EXPECT_EQ(b.mid(37, 2), QByteArray("\x01\"", 2));
    EXPECT_EQ(b.mid(68, 2), QByteArray("\x01[", 2));
    EXPECT_EQ(uint8_t(b[99]), 30); // cut to 30 characters
    EXPECT_EQ(b.mid(130, 8), QByteArray("\x07Vorlage", 8));
    // The length is passed explicitly because the literal contains zero bytes; without it the
    // array would end at the first of them.
    EXPECT_EQ(b.mid(193, 4), QByteArray("\x02\0\0\0", 4));
    // -1 is stored as four bytes 0xFF, so a negative context count has to survive the round trip,
    // as the check of r.ZusSt.Nach shows.
    EXPECT_EQ(b.mid(197, 4), QByteArray("\xff\xff\xff\xff", 4));
    EXPECT_EQ(b.mid(201, 4), QByteArray("\x1f\0\0\0", 4));
    EXPECT_EQ(b.mid(205, 4), QByteArray("\x03\0\0\0", 4));
    TStil r;
    ASSERT_TRUE(StilAusBytes(b, r));
    EXPECT_EQ(r.Arten, s.Arten);
    EXPECT_EQ(r.TextVorne, s.TextVorne);
    EXPECT_EQ(r.AngabeHinten, QString(30, QLatin1Char(']')));
    EXPECT_EQ(r.ZusSt.Nach, -1);
    // One byte too few is refused as a whole and not read in part.
    EXPECT_FALSE(StilAusBytes(b.left(208), r));
}

TEST(FetcherTemplate, StoreAndLoadRebuildTheDerivedFlags)
{
    auto a = std::make_unique<TGetObj>();
    TStil s;
    s.Arten = 1;
    s.Vers = kVersListOnly;
    a->SetStil(s);
    a->ErgSL = ergebnis({{ps(23, 1), ps(23, 6)}});
    a->goAkt.SLNr = 0;
    a->goAkt.St = ps(23, 4);
    a->AndereUebers = 3;
    const QByteArray bytes = gespeichert(*a);
    auto b = std::make_unique<TGetObj>();
    geladen(*b, bytes);
    EXPECT_EQ(HoleFehler(), 0);
    // Without a repository the stream cannot name the slot's work.
    EXPECT_EQ(b->goAkt.St, ps(23, 4, 0));
    EXPECT_EQ(b->AndereUebers, 3);
    // SetStil was never called on b, so this flag and the added kind 12 below must come from the
    // loading itself.
    EXPECT_TRUE(b->StilListOnly);
    EXPECT_EQ(b->Stil().Arten, 1u | ArtMaske(12));
    ASSERT_NE(b->ErgSL->GetListe(), nullptr);
    EXPECT_EQ(b->ErgSL->GetListe()->Count(), 1);
    // A stream cut short is a read error, not a crash.
    auto c = std::make_unique<TGetObj>();
    geladen(*c, bytes.left(bytes.size() - 100));
    EXPECT_NE(HoleFehler(), 0);
    // The error state is global; clearing it keeps the expected read error out of the tests that
    // follow.
    LoescheFehler();
}

TEST(FetcherCodes, ControlCodesDriveTheDescription)
{
    TTextBeschreibung tb;
    TGetObj::TextBeschreibungSet(tb, char16_t(27), 0);
    TGetObj::TextBeschreibungSet(tb, char16_t(23), 0);
    // Each of the two codes sets a bit of its own and leaves the other one alone, hence 1 + 2 = 3.
    EXPECT_EQ(tb.XbAtr, 3);
    TGetObj::TextBeschreibungSet(tb, char16_t(31), u'~');
    TGetObj::TextBeschreibungSet(tb, char16_t(31), 0x00C3);
    // The return value is true for codes 30 and 31, which use the second character as their
    // argument, and false for 4 and 21, which do not.
    EXPECT_TRUE(TGetObj::TextBeschreibungSet(tb, char16_t(31), u'3'));
    EXPECT_TRUE(tb.XbEinzug);
    EXPECT_EQ(tb.XbBack, 8);
    EXPECT_EQ(tb.XbLine, 8);
    // A style code keeps background, direction and indent.
    EXPECT_FALSE(TGetObj::TextBeschreibungSet(tb, char16_t(4), u'x'));
    EXPECT_EQ(tb.XbArt, 4);
    EXPECT_EQ(tb.XbMaske, 8u);
    // Attributes and underline belong to the passage of text before the style code and are reset
    // by it.
    EXPECT_EQ(tb.XbAtr, 0);
    EXPECT_EQ(tb.XbLine, 0);
    EXPECT_EQ(tb.XbBack, 8);
    EXPECT_TRUE(tb.XbEinzug);
    TGetObj::TextBeschreibungSet(tb, char16_t(31), u'-');
    EXPECT_EQ(tb.XbLage, slHoch);
    TGetObj::TextBeschreibungSet(tb, char16_t(31), 0x00B1);
    EXPECT_EQ(tb.XbLage, slNormal);
    EXPECT_TRUE(TGetObj::TextBeschreibungSet(tb, char16_t(30), u'G'));
    EXPECT_EQ(tb.XbSchA, 'G');
    TGetObj::TextBeschreibungSet(tb, char16_t(30), u'Q');
    EXPECT_EQ(tb.XbSchA, '0');
    // 0x3B1 does not fit into one byte. It must fall back to '0' like the unknown 'Q' and not be
    // cut to its low byte 0xB1.
    TGetObj::TextBeschreibungSet(tb, char16_t(30), char16_t(0x3B1));
    EXPECT_EQ(tb.XbSchA, '0');
    TGetObj::TextBeschreibungSet(tb, char16_t(29), 0);
    // Code 29 ends the indent, while code 28 below puts every field back to its default.
    EXPECT_FALSE(tb.XbEinzug);
    TGetObj::TextBeschreibungSet(tb, char16_t(28), 0);
    EXPECT_EQ(tb, TTextBeschreibung());
    EXPECT_FALSE(TGetObj::TextBeschreibungSet(tb, char16_t(21), u'x'));
    // The overload for char: where char is signed, 0xC1 arrives as a negative number and still has
    // to act as 0xC1.
    EXPECT_TRUE(TGetObj::TextBeschreibungSet(tb, char(31), char(0xC1)));
    EXPECT_EQ(tb.XbBack, 2);
}

TEST(FetcherCodes, RecodingTurnsOldTogglesIntoPairs)
{
    auto g = std::make_unique<TGetObj>();
    // The literal is split after each escape because a hex escape takes in all hex digits that
    // follow: "\x16b" would be read as one number.
    g->VBuf.SetzeString(QStringLiteral("a\x16"
                                       "b\x17"
                                       "c\x1B"
                                       "d"));
    g->Umkodieren();
    // The single codes 22, 23 and 27 become code 31 with the letters u, i and b. The letters a to
    // d of the text stay, so "<31>ub" is the pair <31>u followed by the text b.
    EXPECT_EQ(sichtbar(g->VBuf.Text()), QStringLiteral("a<31>ub<31>ic<31>bd"));
}

} // namespace
