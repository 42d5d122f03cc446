// The name list and the thematic keyword tables.

#include "tests/bibhandler/search_fixture.h"

#include "bibhandler/handler/name_lists.h"

namespace {

using namespace suche;

// h is the ready handler of the base fixture. The last test uses it too, for searches that need
// more than the loaded works offer.
class Namenliste : public HandlerTest {};

TEST_F(Namenliste, AHandlerInitialisedOnItsOwnLoadsTheList)
{
    // A second handler next to the fixture's h. Before AInit it has no list and gives the name
    // back as it came; afterwards the same call finds the entry, in the list's own spelling.
    TBibHandler eigener;
    EXPECT_EQ(eigener.NamenlisteAufloesenEinfach(0, QStringLiteral("abel-majim")),
              QStringLiteral("abel-majim"));
    eigener.AInit(false, false, nullptr);
    EXPECT_EQ(eigener.NamenlisteAufloesenEinfach(0, QStringLiteral("abel-majim")),
              QStringLiteral("Abel-Majim;Abel-Bet-Maacha;Belmain"));
}

TEST_F(Namenliste, SimpleResolution)
{
    EXPECT_EQ(h->NamenlisteAufloesenEinfach(0, QStringLiteral("abel-majim")),
              QStringLiteral("Abel-Majim;Abel-Bet-Maacha;Belmain"));
    // "Abel" is only the beginning of names: it stays.
    EXPECT_EQ(h->NamenlisteAufloesenEinfach(0, QStringLiteral("Abel")), QStringLiteral("Abel"));
    // Upper and lower case make no difference, and the answer starts with the listed spelling. A
    // name without an entry, like Zacharias below, comes back unchanged.
    EXPECT_EQ(h->NamenlisteAufloesenEinfach(1, QStringLiteral("ABDIAS")),
              QStringLiteral("Abdias;Obadja"));
    EXPECT_EQ(h->NamenlisteAufloesenEinfach(1, QStringLiteral("Zacharias")),
              QStringLiteral("Zacharias"));
    // The list was sorted on load: the unsorted fixture still resolves.
    EXPECT_EQ(h->Namenliste.first(), QStringLiteral("Abdias\tObadja"));
}

// Each line is a five-digit number followed directly by its word. The lines are out of order on
// purpose: item 0 must still be 00001 after loading.
const QByteArray kNrWort = "00003Liebe\r\n00001Gnade\r\n00002Barmherzigkeit\r\n00004Hass\r\n";
// H opens a subject group, G a word group inside it, and the bare numbers are the keywords of the
// G line above. 00003 stands in two groups and GLeer has no keywords.
const QByteArray kGruppen = "HGefuehle\r\nGZuneigung\r\n00003\r\n00002\r\nGAbneigung\r\n00004\r\n"
                            "GLeer\r\nHGott\r\nGGaben\r\n00001\r\n00003\r\n";

TEST(ThemStichw, NumberTable)
{
    TNrWortTabelle t;
    t.LoadFromStream(kNrWort);
    ASSERT_EQ(t.Count(), 4);
    QString nr, begriff;
    t.HoleItem(0, nr, begriff);
    EXPECT_EQ(nr, QStringLiteral("00001"));
    EXPECT_EQ(begriff, QStringLiteral("Gnade"));
    // Index 4 is one past the last of four items. It gives 00000 and an empty word, and 00000 is
    // also the answer for an unknown word, so it can never be a real entry.
    t.HoleItem(4, nr, begriff);
    EXPECT_EQ(nr, QStringLiteral("00000"));
    EXPECT_TRUE(begriff.isEmpty());
    EXPECT_EQ(t.GetBegriff(QStringLiteral("00003")), QStringLiteral("Liebe"));
    EXPECT_TRUE(t.GetBegriff(QStringLiteral("00000")).isEmpty());
    EXPECT_EQ(t.GetNummer(QStringLiteral("Hass")), QStringLiteral("00004"));
    // Unlike the name list, this lookup is case-sensitive.
    EXPECT_EQ(t.GetNummer(QStringLiteral("hass")), QStringLiteral("00000"));
    EXPECT_EQ(t.GetNummer(QStringLiteral("Neid")), QStringLiteral("00000"));
}

TEST(ThemStichw, WordFields)
{
    TThemStichwSuche s;
    s.LoadStream(kNrWort, kGruppen);
    QStringList feld;
    // With tssEng just the word groups containing the keyword are listed, each below its subject
    // group. Group lines keep their H or G, and keywords are indented by two blanks.
    s.HoleWortfeld(QStringLiteral("Hass"), feld, tssEng);
    EXPECT_EQ(feld, (QStringList{QStringLiteral("HGefuehle"), QStringLiteral("GAbneigung"),
                                 QStringLiteral("  Hass")}));
    // A keyword in two subject groups yields both.
    s.HoleWortfeld(QStringLiteral("Liebe"), feld, tssEng);
    EXPECT_EQ(feld, (QStringList{QStringLiteral("HGefuehle"), QStringLiteral("GZuneigung"),
                                 QStringLiteral("  Liebe"), QStringLiteral("  Barmherzigkeit"),
                                 QStringLiteral("HGott"), QStringLiteral("GGaben"),
                                 QStringLiteral("  Gnade"), QStringLiteral("  Liebe")}));
    // Wide: the subject group's whole field; the empty word group is dropped.
    s.HoleWortfeld(QStringLiteral("Hass"), feld, tssWeit);
    EXPECT_EQ(feld, (QStringList{QStringLiteral("HGefuehle"), QStringLiteral("GZuneigung"),
                                 QStringLiteral("  Liebe"), QStringLiteral("  Barmherzigkeit"),
                                 QStringLiteral("GAbneigung"), QStringLiteral("  Hass"),
                                 QStringLiteral("GLeer")}));
    // feld still holds the lines of the previous call, so an empty list here shows that an unknown
    // word clears it.
    s.HoleWortfeld(QStringLiteral("Neid"), feld, tssWeit);
    EXPECT_TRUE(feld.isEmpty());
}

TEST_F(Namenliste, LemmaAndThematicSearchNeedTheirWorks)
{
    auto erg = NeuesErgebnisStd();
    // Work 57 has no index of kind 4: error 11 for both.
    for (const char *t : {"µGott", "%Gott"}) {
        LoescheFehler();
        // The fifth argument is what separates the two halves of this test: 1 here and 2 below,
        // with the other search settings unchanged.
        h->BegriffAngabe2ListeU(QString::fromUtf8(t), QString(), indexBit(1), 0, 1, true, 0, *erg);
        EXPECT_EQ(HoleFehler(), feUngueltigeMaske) << t;
    }
    // Work 2 searches its kind-4 index: no thematic work loaded, no lemmas.
    LoescheFehler();
    h->BegriffAngabe2ListeU(QStringLiteral("µGott"), QString(), indexBit(1), 0, 2, true, 0, *erg);
    // One or two µ signs lead to the same error 32, while the % search reports 29. A caller can
    // thus tell which kind of search lacks its data.
    EXPECT_EQ(HoleFehler(), 32);
    LoescheFehler();
    h->BegriffAngabe2ListeU(QStringLiteral("µµGott"), QString(), indexBit(1), 0, 2, true, 0, *erg);
    EXPECT_EQ(HoleFehler(), 32);
    LoescheFehler();
    h->BegriffAngabe2ListeU(QStringLiteral("%Gott"), QString(), indexBit(1), 0, 2, true, 0, *erg);
    EXPECT_EQ(HoleFehler(), 29);
    EXPECT_EQ(erg->GetListe()->Count(), 0);
    // Without a prefix the kind-4 index answers as any other.
    LoescheFehler();
    h->BegriffAngabe2ListeU(QStringLiteral("Vater"), QString(), indexBit(1), 0, 2, true, 0, *erg);
    EXPECT_EQ(HoleFehler(), 0);
    // All searches share erg. The failed ones added nothing, so both hits belong to this last
    // search.
    EXPECT_EQ(erg->GetListe()->Count(), 2);
}

} // namespace
