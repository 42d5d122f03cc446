// Commentary series counted in paragraphs and the New Testament commentary
// volumes: names, paragraph labels, typed paragraphs and volumes, reference
// clean-up and Bible passages found through the work's passage index.

#include "tests/support/baw_test_writer.h"
#include "tests/support/stub_work_manager.h"
#include "tests/textmodules/edition_fixture.h"
#include "textmodules/commentary_works.h"
#include "textmodules/synopsis_harmony_works.h"

#include "core/code_pages.h"
#include "core/vocabulary/last_error.h"
#include "textengine/lists/verse_list.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Reads typed references with several commentary works and compares the passages found, written as
// "volume chapter,verse" ranges, or the error number. Names, labels and paragraph arithmetic are
// tested on works that have only a table, while lookups that need verses or a passage index run on
// small editions written to a temporary folder. For those lookups a stub manager resolves the
// Bible reference and supplies its label, which is then sought as a word in the index file. The
// error state is global, so tests that read it directly clear it before and after.
TStelle kw(uint8_t b, uint8_t k, uint8_t v) { return TStelle::Create(1, b, k, v); }

TEST(CommentarySeries, NamesLabelsAndTypedParagraphs)
{
    TabellenWerk<TCommentarySeries> t(750, 28);
    const std::pair<uint8_t, const char *> namen[] = {{1, "Mk"},        {2, "Mt"}, {15, "Phlm"},
                                                      {28, "Register"}, {29, ""},  {0, ""}};
    // Volumes outside the list, here 0 and 29, give an empty name and no error.
    for (const auto &[b, name] : namen)
        EXPECT_EQ(t.werk.HoleBuchbezeichnung(b), QString::fromUtf8(name)) << int(b);
    EXPECT_EQ(t.werk.HoleBuchLangname(6), QStringLiteral("Röm"));
    // This series prints chapter and verse as stored, while TCommentarySeriesB below turns the
    // same pair into the running number 30.
    EXPECT_EQ(t.werk.HoleStelleBezeichnung(kw(1, 2, 5)), QStringLiteral("Mk Abs. 2,5"));
    EXPECT_EQ(t.werk.Symbole(kw(1, 1, 1)), 4);

    const std::pair<const char *, QStringList> faelle[] = {
        {"mk abs 30", {"1 2,5-1 2,5"}},
        {"  MT Abs 4 ", {"2 1,4-2 1,4"}},
        {"mk abs", {"1 1,0-1 1,0"}},
        // An unknown volume stands for the default passage.
        {"xy abs 3", {"255 255,255-255 255,255"}},
        // No volume at all, and a paragraph beyond any chapter.
        {"abs 30", {}},
        {"mk abs 99999999999", {}},
        {"mk abs 7000", {}},
    };
    // A paragraph number n becomes chapter n / 25 + 1 and verse n % 25: 30 gives 2,5 and 4 gives
    // 1,4. Without a number the result is 1,0. 7000 would be chapter 281, more than the 8 bits of
    // a chapter hold, and gives nothing.
    for (const auto &[text, erwartet] : faelle)
        EXPECT_EQ(gelesen(t.werk, text), erwartet) << text;
    // Volumes and Bible passages need the passage index.
    EXPECT_EQ(gelesen(t.werk, "bd 3, 120"), QStringList{"error 2"});
    // Error 2 comes up here because this work has only a table and no index file to search.
    EXPECT_EQ(gelesen(t.werk, "Röm 3,4"), QStringList{"error 2"});

    TStellenBereich b{};
    LoescheFehler();
    // These works have no testaments. The call reports that and also fills the range with 255, so
    // a caller that ignores the error does not go on with a real passage.
    t.werk.HoleTestament(tmtNT, b);
    EXPECT_EQ(HoleFehler(), feNichtDefiniert);
    EXPECT_EQ(b.Von, TStelle::Create(255, 255, 255, 255));
    LoescheFehler();

    TabellenWerk<TCommentarySeriesB> tb(751, 32);
    EXPECT_EQ(tb.werk.HoleBuchbezeichnung(4), QStringLiteral("Jh"));
    EXPECT_EQ(tb.werk.HoleBuchbezeichnung(32), QStringLiteral("Jak_ALT"));
    // The label reverses the reading rule: (2 - 1) * 25 + 5 = 30.
    EXPECT_EQ(tb.werk.HoleStelleBezeichnung(kw(6, 2, 5)), QStringLiteral("Röm Abs.30"));
    // The leading digit belongs to the volume's name and must not be read as a paragraph. 26 is
    // one past a full 25 and gives 2,1.
    EXPECT_EQ(gelesen(tb.werk, "1kor abs 26"), QStringList{"7 2,1-7 2,1"});
}

TEST(BibleStudyCourse, UnitsAndParagraphs)
{
    QTemporaryDir dir;
    TBibDesc desc;
    QString fehler;
    // The whole-volume case below needs real chapter lengths, so an edition is written and opened
    // here. Volume 2 gets three chapters with 4, 2 and 6 verses. The folder and desc are declared
    // before the work and so outlive it.
    std::unique_ptr<TBibel> w = oeffneAusgabe(
        dir.path(), QStringLiteral("BibelKurs"),
        ausgabenVerse(1, 29, {{2, 1, 4}, {2, 2, 2}, {2, 3, 6}}), desc, fehler);
    ASSERT_TRUE(w) << fehler.toStdString();
    const std::pair<uint8_t, const char *> namen[] = {
        {1, "Einf_Ev"}, {2, "Mk"}, {8, "Chronologie_Paulus"}, {29, "Kanon"}, {30, ""}};
    for (const auto &[b, name] : namen)
        EXPECT_EQ(w->HoleBuchbezeichnung(b), QString::fromUtf8(name)) << int(b);
    // Here a chapter holds 100 paragraphs: (3 - 1) * 100 + 5 = 205.
    EXPECT_EQ(w->HoleStelleBezeichnung(kw(2, 3, 5)), QStringLiteral("Mk Abs.205"));
    EXPECT_EQ(w->Symbole(kw(2, 1, 1)), 4);

    const std::pair<const char *, QStringList> faelle[] = {
        {"mk", {"2 1,1-2 3,6"}},
        {"mk abs 205", {"2 3,5-2 3,5"}},
        {"Mk Abs. 205", {"2 3,5-2 3,5"}},
        {"mk abs", {"2 1,0-2 1,0"}},
        {"r\xf6m abs 12", {"9 1,12-9 1,12"}},
        {"mk 3", {}},
        {"xy abs 3", {}},
        {"mk abs 9999999999", {}},
    };
    // A bare volume name covers everything from 1,1 to the last verse written, 3,6. A number
    // without "abs" finds nothing, and neither does an unknown volume, where the commentary series
    // gives the passage of 255s.
    for (const auto &[text, erwartet] : faelle)
        EXPECT_EQ(gelesen(*w, text), erwartet) << text;

    TStellenBereich b{};
    LoescheFehler();
    w->HoleTestament(tmtAT, b);
    EXPECT_EQ(HoleFehler(), feNichtDefiniert);
    LoescheFehler();
}

TEST(TopicalGuide, LettersAndEntries)
{
    TabellenWerk<TTopicalGuide> t(754, 11);
    const std::pair<uint8_t, const char *> namen[] = {{1, "V"},  {2, "A"},  {3, "B"},
                                                      {10, "I"}, {11, "X"}, {0, "X"}};
    for (const auto &[b, name] : namen)
        EXPECT_EQ(t.werk.HoleBuchbezeichnung(b), QString::fromLatin1(name)) << int(b);
    // Entries count from 0 and verses from 1, with 100 entries to a chapter: verse 13 is entry 12,
    // and 2,1 is entry 100. Entry 0 is the letter itself and is shown without a number.
    EXPECT_EQ(t.werk.HoleStelleBezeichnung(kw(3, 1, 13)), QStringLiteral("B12"));
    EXPECT_EQ(t.werk.HoleStelleBezeichnung(kw(3, 2, 1)), QStringLiteral("B100"));
    EXPECT_EQ(t.werk.HoleStelleBezeichnung(kw(3, 1, 1)), QStringLiteral("B"));
    EXPECT_EQ(t.werk.GetFileNr(5, 2, 3), 1);
    EXPECT_EQ(t.werk.Symbole(kw(1, 1, 1)), 4);

    const std::pair<const char *, QStringList> faelle[] = {
        {"b12", {"3 1,13-3 1,13"}},     {"B12", {"3 1,13-3 1,13"}}, {"v100", {"1 2,1-1 2,1"}},
        {"x1", {"error 53"}},           {"b", {"error 53"}},        {"b0", {"error 53"}},
        {"b99999999999", {"error 53"}}, {"b-1", {"error 52"}},      {"b 1", {"error 52"}},
    };
    // Error 53 stands for a letter or number that names no entry, including a number too large to
    // hold; error 52 for a character after the letter that is not a digit. Entry 0 has a label,
    // but typing "b0" is refused.
    for (const auto &[text, erwartet] : faelle)
        EXPECT_EQ(gelesen(t.werk, text), erwartet) << text;
    // The entry read becomes the default passage.
    TOperatorenStellenListe sl;
    QByteArray text("c5");
    TStelle def = kw(1, 1, 1);
    t.werk.AnsiStAngabe2Liste(text, def, 0, sl);
    // V comes first in the order of letters, so A is 2 and C is 4. Entry 5 is verse 6.
    EXPECT_EQ(def, kw(4, 1, 6));
}

TEST(TopicalGuide, ParseErrorsQuoteTheTypedText)
{
    TabellenWerk<TTopicalGuide> t(754, 11);
    const std::pair<const char *, int32_t> faelle[] = {
        {"x1", 53}, {"b0", 53}, {"b99999999999", 53}, {"b-1", 52}, {"b 1", 52}};
    for (const auto &[text, erwartet] : faelle) {
        const auto [fehler, zitat] = fehlerBeim(t.werk, text);
        EXPECT_EQ(fehler, erwartet) << text;
        // The error must carry the text as typed, letter included, and not only the part where
        // reading stopped.
        EXPECT_EQ(zitat, QLatin1String(text)) << text;
    }
}

TEST(NtCommentaryVolumes, NamesLabelsAndVolumes)
{
    TabellenWerk<TNtCommentaryVolumes> t(752, 30);
    const std::pair<uint8_t, const char *> namen[] = {{1, "Mt"},    {6, "Röm"},   {11, "Kol"},
                                                      {12, "Phil"}, {13, "Phlm"}, {28, "Reg"},
                                                      {30, "Log"},  {31, ""},     {0, ""}};
    for (const auto &[b, name] : namen) {
        EXPECT_EQ(t.werk.HoleBuchbezeichnung(b), QString::fromUtf8(name)) << int(b);
        EXPECT_EQ(t.werk.HoleBuchLangname(b), QString::fromUtf8(name)) << int(b);
    }
    EXPECT_EQ(t.werk.HoleStelleBezeichnung(kw(6, 2, 5)), QStringLiteral("Röm Abs.30"));
    // A volume outside the table gives an empty label and not a bare paragraph number.
    EXPECT_EQ(t.werk.HoleStelleBezeichnung(kw(40, 1, 1)), QString());
    EXPECT_EQ(t.werk.Symbole(kw(1, 1, 1)), 4);
    EXPECT_EQ(gelesen(t.werk, "R\xf6m abs 30"), QStringList{"6 2,5-6 2,5"});
    // Passages separated by a semicolon are read one by one, each with its own volume.
    EXPECT_EQ(gelesen(t.werk, "r\xf6m abs 30; kol abs 1"),
              (QStringList{"6 2,5-6 2,5", "11 1,1-11 1,1"}));
    // 4294967326 is 2^32 + 30. If it wrapped round in 32 bits it would pass as paragraph 30, so it
    // has to be refused.
    EXPECT_EQ(gelesen(t.werk, "r\xf6m abs 4294967326"), QStringList{});
    EXPECT_EQ(gelesen(t.werk, "Phil 2,5"), QStringList{"error 2"});

    // Standard New Testament books onto the volumes.
    const std::pair<uint8_t, uint8_t> baende[] = {{50, 1},  {59, 10}, {60, 12}, {61, 11}, {62, 14},
                                                  {66, 18}, {67, 13}, {68, 19}, {71, 22}, {72, 24},
                                                  {74, 26}, {75, 23}, {76, 27}, {77, 0},  {49, 0}};
    // The volumes do not follow the order of the Bible's books: 60 goes to 12 but 61 to 11, and 67
    // to 13. Books on either side of the New Testament, 49 and 77, give 0.
    for (const auto &[std, eigen] : baende)
        EXPECT_EQ(TNtCommentaryVolumes::BandZuBuch(std), eigen) << int(std);

    TStellenBereich b{};
    LoescheFehler();
    t.werk.HoleTestament(tmtAT, b);
    EXPECT_EQ(HoleFehler(), feNichtDefiniert);
    LoescheFehler();
}

TEST(NtCommentaryVolumes, ReferenceCleanUp)
{
    QString s = QStringLiteral("vgl. Röm 3,4f.; 5 bzw. 6 LXX. Ps 2 u.a LXX");
    KommentarbandVerweisSaeubern(s, false);
    // "bzw." becomes a semicolon, so that 5 and 6 are read as two references. "vgl.", "u.a" and
    // "LXX" with or without a full stop vanish, and "f." loses only its full stop. The blanks
    // around removed words stay.
    EXPECT_EQ(s, QStringLiteral(" Röm 3,4f; 5 ; 6  Ps 2  "));
    QString w = QStringLiteral("Gnade (Paulus)-Glaube, Werke");
    KommentarbandVerweisSaeubern(w, true);
    // With true the text is treated as keywords: brackets and hyphens turn into blanks, so the
    // words stay apart, and the comma is dropped.
    EXPECT_EQ(w, QStringLiteral("Gnade  Paulus  Glaube Werke"));
}

// Bible passages as the reference Bible gives them: "Phil" is the whole
// letter, "Phil 1,2" and "Phil 1,3" single verses, "Phil 1,1-2" two.
class KommentarTestWerkMgr : public StubWerkMgr {
public:
    // Not owned. It stays null unless a test sets it, and the edition must outlive its use.
    IWerk *Referenz = nullptr;
    IWerk *GetReferenz() override { return Referenz; }
    // A text not listed here adds nothing to the list, which is how "Mt 1,1" stands for a
    // reference that cannot be resolved. A range is added as one entry, "Phil 1,2.3" as two; the
    // works treat these cases differently.
    void ReferenzStAngabe2Liste(const QString &S, TStelle &, TOperatorenStellenListe &SL,
                                int) override
    {
        const TStelle v1 = TStelle::Create(0, 60, 1, 1), v2 = TStelle::Create(0, 60, 1, 2);
        if (S == QStringLiteral("Phil"))
            SL.StelleBereichDazu({v1, TStelle::Create(0, 60, 4, 2)});
        else if (S == QStringLiteral("Phil 1,1-2"))
            SL.StelleBereichDazu({v1, v2});
        else if (S == QStringLiteral("Phil 1,2"))
            SL.StelleDazu(v2);
        else if (S == QStringLiteral("Phil 1,3"))
            SL.StelleDazu(TStelle::Create(0, 60, 1, 3));
        else if (S == QStringLiteral("Phil 9,9"))
            SL.StelleDazu(TStelle::Create(0, 60, 9, 9));
        else if (S == QStringLiteral("Phil 1,2.3")) {
            SL.StelleDazu(v2);
            SL.StelleDazu(TStelle::Create(0, 60, 1, 3));
        }
    }
    // Labels of capitals only, written as the index stores its words.
    QString HoleStelleBezeichnung(const TStelle &St) override
    {
        // Chapter 9 stands for a passage that resolves but has no label to look up.
        if (St.K == 9)
            return {};
        // Verse 1 becomes A, verse 2 B. "PHIL B" is found under the index word PHILB, without the
        // blank.
        return QStringLiteral("PHIL ") + QChar(char16_t(u'A' + St.V - 1));
    }
    // Only the verse goes up. From 1,1 this reaches 1,2 but never another chapter, which is enough
    // for the short range tested here.
    void NextVers(TStelle &St) override { ++St.V; }
};

TEST(NtCommentaryVolumes, BiblePassagesThroughThePassageIndex)
{
    QTemporaryDir dir;
    TBibDesc desc;
    QString fehler;
    std::unique_ptr<TBibel> w = oeffneAusgabe(
        dir.path() + QStringLiteral("/kom"), QStringLiteral("NtKomBd"),
        ausgabenVerse(1, 30, {{12, 1, 3}, {12, 2, 2}, {6, 2, 5}}), desc, fehler);
    ASSERT_TRUE(w) << fehler.toStdString();
    TBibDesc refDesc;
    // The reference edition holds only book 60 and ends at 4,2, exactly the range the manager
    // gives for "Phil". That match is what makes the reference a whole book.
    std::unique_ptr<TBibel> ref = oeffneAusgabe(
        dir.path() + QStringLiteral("/ref"), QStringLiteral("KJV"),
        ausgabenVerse(60, 60, {{60, 1, 2}, {60, 2, 1}, {60, 3, 1}, {60, 4, 2}}), refDesc, fehler);
    ASSERT_TRUE(ref) << fehler.toStdString();
    KommentarTestWerkMgr mgr;
    mgr.Referenz = ref.get();
    w->WerkMgr = &mgr;

    // Index 3 (volume and page; file ".bw2") and 6 (Bible passages; ".bw5").
    const QStringList bax =
        QDir(dir.path() + QStringLiteral("/kom")).entryList({QStringLiteral("*.bax")}, QDir::Files);
    ASSERT_EQ(bax.size(), 1);
    // Cutting three characters off the name of the .bax file leaves the common name with its dot,
    // to which the index endings are added.
    const QString basis = dir.path() + QStringLiteral("/kom/") + bax.first().chopped(3);
    BawTestOptionen opt;
    ASSERT_TRUE(schreibeBawTestDatei(basis + QStringLiteral("bw2"),
                                     {{"BAND", {kw(1, 1, 1)}, -1, BawTestWort::Liste::Plain}}, opt,
                                     w->MBax(), &fehler))
        << fehler.toStdString();
    // PHILB is listed for paragraphs in two volumes, so one verse has to give two passages, one of
    // them outside the volume on Philippians.
    ASSERT_TRUE(schreibeBawTestDatei(
        basis + QStringLiteral("bw5"),
        {{"PHILA", {kw(12, 1, 2)}, -1, BawTestWort::Liste::Plain},
         {"PHILB", {kw(6, 2, 5), kw(12, 1, 3)}, -1, BawTestWort::Liste::Plain}},
        opt, w->MBax(), &fehler))
        << fehler.toStdString();

    // The whole letter to the Philippians is the whole of volume 12.
    EXPECT_EQ(gelesen(*w, "Phil"), QStringList{"12 1,1-12 2,2"});
    EXPECT_EQ(gelesen(*w, "Phil 1,2"), (QStringList{"6 2,5-6 2,5", "12 1,3-12 1,3"}));
    // Both verses are looked up and their finds merged in the order of the volumes: 6 2,5 comes
    // first although only the second verse leads to it.
    EXPECT_EQ(gelesen(*w, "Phil 1,1-2"),
              (QStringList{"6 2,5-6 2,5", "12 1,2-12 1,2", "12 1,3-12 1,3"}));
    // A passage without a label, and one no paragraph discusses.
    EXPECT_EQ(gelesen(*w, "Phil 9,9"), QStringList{"error 12"});
    // Verse 3 has the label PHIL C, which the index does not contain. That is error 64, whereas
    // error 12 means no label could be formed at all.
    EXPECT_EQ(gelesen(*w, "Phil 1,3"), QStringList{"error 64"});
    EXPECT_EQ(gelesen(*w, "Mt 1,1"), QStringList{"error 12"});
    w->WerkMgr = nullptr;
}

TEST(CommentaryEdition, VolumesParagraphsAndPictures)
{
    TabellenWerk<TCommentaryEditionB> t(760, 34);
    const std::pair<uint8_t, const char *> namen[] = {
        {1, "Mt"},      {4, "JohA"},   {5, "JohB"}, {14, "Thess"}, {24, "2Pt&Jud"},
        {27, "JohBrf"}, {34, "E_Eph"}, {35, ""},    {0, ""}};
    for (const auto &[b, name] : namen) {
        EXPECT_EQ(t.werk.HoleBuchbezeichnung(b), QString::fromUtf8(name)) << int(b);
        EXPECT_EQ(t.werk.HoleBuchLangname(b), QString::fromUtf8(name)) << int(b);
    }
    EXPECT_EQ(t.werk.Symbole(kw(1, 1, 1)), 4);
    TStellenBereich b{};
    LoescheFehler();
    t.werk.HoleTestament(tmtNT, b);
    EXPECT_EQ(HoleFehler(), feNichtDefiniert);
    EXPECT_EQ(b.Von, TStelle::Create(255, 255, 255, 255));
    LoescheFehler();

    // One paragraph a text, 25 to a chapter; a number is needed.
    const std::pair<const char *, QStringList> faelle[] = {
        {"mk abs 30", {"2 2,5-2 2,5"}},
        {" JohA Abs 24 ", {"4 1,24-4 1,24"}},
        {"2pt&jud abs 25", {"24 2,0-24 2,0"}},
        {"mk abs", {}},
        {"xy abs 3", {}},
        {"abs 30", {}},
        {"mk abs 7000", {}},
        {"mk abs 99999999999", {}},
        // Bible passages need the passage index.
        {"Phil 1,2", {"error 2"}},
    };
    // The rule is again n / 25 + 1 and n % 25, so 24 is still 1,24 and 25 is already 2,0. Unlike
    // in the commentary series, "mk abs" without a number finds nothing, and an unknown volume
    // gives no passage of 255s.
    for (const auto &[text, erwartet] : faelle)
        EXPECT_EQ(gelesen(t.werk, text), erwartet) << text;
    // The paragraph read becomes the default passage.
    TOperatorenStellenListe sl;
    QByteArray text("r\xf6m abs 51");
    TStelle def = kw(1, 1, 1);
    t.werk.AnsiStAngabe2Liste(text, def, 0, sl);
    // 51 is two full chapters of 25 and one more, hence 3,1.
    EXPECT_EQ(def, kw(7, 3, 1));

    const std::pair<const char *, const char *> bilder[] = {
        {"Bild Seite12", "12.wmf"},
        {"Bild Erg.5", "E_5.wmf"},
        {"Bild 7a", "7a.wmf"},
        // Only a plain file name leaves the module's text.
        {"Bild ..\\..\\geheim", "geheim.wmf"},
    };
    // The word "Bild" and "Seite" are dropped, "Erg." becomes the prefix E_ and the ending is
    // added. Of a path only the last part is kept.
    for (const auto &[roh, datei] : bilder)
        EXPECT_EQ(KommentarBildDatei(QString::fromLatin1(roh)), QString::fromLatin1(datei)) << roh;
}

TEST(CommentaryEdition, OpensAndFindsPassagesThroughIndexTwo)
{
    QTemporaryDir dir;
    TBibDesc desc;
    QString fehler;
    std::vector<FixtureVerse> verse = ausgabenVerse(1, 34, {{12, 1, 3}, {12, 2, 2}});
    // Only paragraph 12 2,1 gets a text with a label of its own, enclosed by \x0f! and \x01. The
    // others keep the fixture's text, so both ways of forming a label can be tested.
    for (FixtureVerse &v : verse)
        if (v.B == 12 && v.K == 2 && v.V == 1)
            v.text = QStringLiteral("\x0f!Phil 2,1-4\x01Gesinnung");
    std::unique_ptr<TBibel> w = oeffneAusgabe(dir.path() + QStringLiteral("/kom"),
                                              QStringLiteral("KomAusgB"), verse, desc, fehler);
    ASSERT_TRUE(w) << fehler.toStdString();
    EXPECT_EQ(w->GetFileName(3), QStringLiteral("KomAusgB.evt"));
    // The label the paragraph text carries, else book and paragraph number.
    EXPECT_EQ(w->HoleStelleBezeichnung(kw(12, 2, 1)), QStringLiteral("Phil 2,1-4"));
    EXPECT_EQ(w->HoleStelleBezeichnung(kw(12, 1, 3)), QStringLiteral("Phil Abs.3"));
    LoescheFehler();

    // References of the text: pictures become files, the others passages.
    const std::tuple<const char *, int, const char *, char16_t> verweise[] = {
        {"Bild Seite12", 4, "12.wmf", u'D'},
        {"Bild Erg.3", 4, "E_3.wmf", u'D'},
        {"R\xf6m 3,4", 4, "R\xf6m 3,4", u'B'},
    };
    for (const auto &[roh, ta, text, typ] : verweise) {
        auto vers = std::make_unique<TTextAnsi>();
        // The leading \x01 and "Text" take five characters, so counted from one the mark stands at
        // 6 and the reference starts at 7, the two positions passed to HoleVerweisAc.
        vers->AnsiStringAnhaengen("\x01Text" + QByteArray(1, char(ta)) + QByteArray(roh) + "\x01");
        vers->Abschliessen();
        TVerweisInfo info;
        info.tc = azVerweis;
        info.AufSt = kw(12, 1, 3);
        info.St = info.AufSt;
        w->HoleVerweisAc(*vers, info, 0, 7, 6, char(ta));
        EXPECT_EQ(info.FText.trimmed(), ansiToUnicode(QByteArray(text))) << roh;
        // D marks a reference to a file, B one to a passage. A passage text is handed on as it
        // stands.
        EXPECT_EQ(info.VTyp, QChar(typ)) << roh;
        LoescheFehler();
    }

    // Referenz stays null here: this kind of work finds its passages from the label alone.
    KommentarTestWerkMgr mgr;
    w->WerkMgr = &mgr;
    const QStringList bax =
        QDir(dir.path() + QStringLiteral("/kom")).entryList({QStringLiteral("*.bax")}, QDir::Files);
    ASSERT_EQ(bax.size(), 1);
    const QString basis = dir.path() + QStringLiteral("/kom/") + bax.first().chopped(3);
    BawTestOptionen opt;
    // The ending bw1 belongs to index 2. The words carry one character more than the label, so
    // PHIL B has to find PHILB2, and an exact comparison would find nothing.
    ASSERT_TRUE(schreibeBawTestDatei(
        basis + QStringLiteral("bw1"),
        // "?" stands for the one character that follows the label.
        {{"PHILA1", {kw(12, 1, 2)}, -1, BawTestWort::Liste::Plain},
         {"PHILB2", {kw(12, 1, 3), kw(12, 2, 1)}, -1, BawTestWort::Liste::Plain}},
        opt, w->MBax(), &fehler))
        << fehler.toStdString();

    const std::pair<const char *, QStringList> faelle[] = {
        // A range is one entry: its first verse is looked up.
        {"Phil 1,1-2", {"12 1,2-12 1,2"}}, {"Phil 1,2", {"12 1,3-12 1,3", "12 2,1-12 2,1"}},
        {"Phil 1,2.3", {"error 72"}},      {"Phil 9,9", {"error 12"}},
        {"Mt 1,1", {"error 12"}},          {"Phil 1,3", {}},
    };
    // Only the first verse of "Phil 1,1-2" counts, so the finds of PHILB2 are missing, unlike in
    // the New Testament volumes. Two separate entries are refused with error 72. A label that is
    // not in the index gives an empty result without an error.
    for (const auto &[text, erwartet] : faelle)
        EXPECT_EQ(gelesen(*w, text), erwartet) << text;
    // The manager was declared after the work and is destroyed first, so the work must not keep
    // pointing to it.
    w->WerkMgr = nullptr;
}

} // namespace
