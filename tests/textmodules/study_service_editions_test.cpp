// The New Testament study edition counted in paragraphs of 20 and the service
// book in nine parts: book maps and names, labels, typed paragraphs, the
// widened spans of the scrambled 16-bit text, its info references and the
// counting of the service book's verse index.

#include "tests/support/baw_test_writer.h"
#include "tests/support/stub_work_manager.h"
#include "tests/textmodules/edition_fixture.h"
#include "tests/textmodules/sixteen_bit_fixture.h"
#include "textmodules/study_service_editions.h"

#include "core/code_pages.h"
#include "core/vocabulary/last_error.h"
#include "textengine/wordindex/index_passes.h"
#include "textengine/wordindex/word_index_generation_data.h"

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <tuple>

#include <gtest/gtest.h>

namespace {

// All passages of these tests lie in work 1; only book, chapter and verse vary.
TStelle sn(uint8_t b, uint8_t k, uint8_t v) { return TStelle::Create(1, b, k, v); }

// Reads one verse the 16-bit way, including whatever the edition's class does to the stored text
// on reading.
QString studienVersU(TBibel &W, const TStelle &St)
{
    auto d = std::make_unique<TTextUni>();
    W.HoleStelleInhaltEinzelU(*d, St);
    return d->Text().toString();
}

// A 16-bit work of the catalogue opened through its class: one verse
// "<Fueller> <book>" in every book 1..BMax and the verses given (which take
// the place of a filler verse of the same passage).
std::unique_ptr<TBibel> studienWerkOeffnen(const QString &Folder, const QString &Kompname,
                                           const QString &Fueller,
                                           std::vector<std::pair<TStelle, QString>> Verse,
                                           TBibDesc &Desc)
{
    // Desc is handed back to the caller as well, so that a test can check the work number.
    Desc = katalogDesc(Kompname);
    // Only verse 1,1 of each book is looked for. A book given with 2,1 alone still gets its filler
    // in chapter 1, so chapter 2 never stands without a first chapter. The counter is an int and
    // is narrowed only for the passage.
    for (int b = 1; b <= Desc.BMax; ++b)
        if (std::none_of(Verse.begin(), Verse.end(),
                         [b](const auto &v) { return v.first == sn(uint8_t(b), 1, 1); }))
            Verse.push_back({sn(uint8_t(b), 1, 1), Fueller + QStringLiteral(" %1").arg(b)});
    // The fillers were appended behind the given verses, so the list has to be brought into book,
    // chapter and verse order before the work is built from it.
    std::sort(Verse.begin(), Verse.end(), [](const auto &a, const auto &b) {
        return std::tuple(a.first.B, a.first.K, a.first.V)
               < std::tuple(b.first.B, b.first.K, b.first.V);
    });
    // An empty name in the description or a failed build yields a null pointer, which the callers
    // assert against before using the work.
    if (Desc.Kompname.isEmpty() || !baueSechzehnBitWerk(Folder, Kompname, Verse))
        return nullptr;
    return werkErzeugen(Folder, Kompname, Desc);
}

TEST(StudyNtEdition, BookMapNamesAndLabels)
{
    TabellenWerk<TStudyNtEdition> t(761, 31);
    // Three own pieces with standard numbers 201 to 203 interrupt the New Testament. Before own
    // book 7 the shift is 48 (6 is 54), behind it 47 (8 is 55). Name and number are both empty or
    // 0 outside 1 to 31.
    const std::tuple<uint8_t, uint8_t, const char *> buecher[] = {
        {1, 201, "EvApo"}, {2, 50, "Mt"},    {6, 54, "Apg"},      {7, 202, "BrOffb"},
        {8, 55, "Röm"},    {29, 76, "Offb"}, {30, 203, "Essays"}, {31, 77, "Glossar"},
        {32, 0, ""},       {0, 0, ""},
    };
    for (const auto &[eigen, std, name] : buecher) {
        EXPECT_EQ(t.werk.BuchnrStd(eigen), std) << int(eigen);
        EXPECT_EQ(t.werk.HoleBuchbezeichnung(eigen), QString::fromUtf8(name)) << int(eigen);
        // 0 means that there is no standard book, so it has no way back to check.
        if (std != 0) {
            EXPECT_EQ(t.werk.BuchnrSpez(std), eigen) << int(std);
        }
    }
    // Standard books the edition lacks.
    for (uint8_t std : {1, 49, 78, 80, 94})
        EXPECT_EQ(t.werk.BuchnrSpez(std), 0) << int(std);
    // The label counts through the chapters: (2 - 1) * 20 + 1 = 21. Paragraph 20 is still the last
    // one of chapter 1.
    EXPECT_EQ(t.werk.HoleStelleBezeichnung(sn(2, 2, 1)), QStringLiteral("Mt Abs.21"));
    EXPECT_EQ(t.werk.HoleStelleBezeichnung(sn(30, 1, 20)), QStringLiteral("Essays Abs.20"));

    // Reading reverses the label: chapter (n - 1) / 20 + 1, verse (n - 1) % 20 + 1, so 40 is 2,20
    // and 41 is 3,1. Paragraph 5081 would fall into chapter 255, the value used for an unset
    // place, and yields nothing, like 0 or a number too long. Such input gives an empty list, not
    // an error.
    const std::pair<const char *, QStringList> faelle[] = {
        {"Mt abs 21", {"2 2,1-2 2,1"}},
        {"mt abs 1", {"2 1,1-2 1,1"}},
        {"mt abs 20", {"2 1,20-2 1,20"}},
        {"evapo abs 41", {"1 3,1-1 3,1"}},
        {"mt abs 1; r\xf6m abs 40", {"2 1,1-2 1,1", "8 2,20-8 2,20"}},
        {"mt abs 0", {}},
        {"mt abs", {}},
        {"xy abs 3", {}},
        {"abs 3", {}},
        {"mt abs 99999999999", {}},
        {"mt abs 5081", {}},
        // A Bible reference needs the passage indexes 7 and 8.
        {"Mt 5,3", {"error 2"}},
    };
    for (const auto &[text, erwartet] : faelle)
        EXPECT_EQ(gelesen(t.werk, text), erwartet) << text;

    // Letters with a mark below are reduced to their plain capital.
    const std::pair<char16_t, char16_t> buchstaben[] = {
        {0x1E07, u'B'}, {0x1E25, u'H'}, {0x1E35, u'K'}, {0x1E63, u'S'}, {0x1E6D, u'T'}};
    for (const auto &[c, gross] : buchstaben)
        EXPECT_EQ(t.werk.BawUpBuchst(QChar(c)), QChar(gross)) << int(c);
    // The Bible used for a passage search depends on the index: 6 to 8 share one, 5 and 9 the
    // other.
    const std::pair<uint8_t, int32_t> bibeln[] = {{5, 302}, {6, 248}, {7, 248}, {8, 248}, {9, 302}};
    for (const auto &[kon, nr] : bibeln)
        EXPECT_EQ(t.werk.BibelFuerBibelstellensuche(kon), nr) << int(kon);
}

TEST(StudyNtEdition, MarkedSpansTakeInTheirPunctuation)
{
    // The same code opens and closes a span. Punctuation right behind the closing mark moves
    // inside; if a closing bracket is among it and the opening one stands right before the span,
    // that moves in too. Some literals are split so that a hex escape does not take in the next
    // character.
    const std::pair<const char16_t *, const char16_t *> faelle[] = {
        {u"a \x1fiWort\x1fi, b", u"a \x1fiWort,\x1fi b"},
        {u"\x1fiWort\x1fi; b", u"\x1fiWort;\x1fi b"},
        {u"(\x1fiWort\x1fi). b", u"\x1fi(Wort).\x1fi b"},
        {u"\x1fiWort\x1fi) b", u"\x1fiWort)\x1fi b"},
        {u"\x1fiA\x1fi und \x1fiB\x1fi.", u"\x1fiA\x1fi und \x1fiB.\x1fi"},
        // An attribute code forgets the open mark; a mark at the end stays.
        {u"\x1fiA\x02"
         "B\x1fi, C",
         u"\x1fiA\x02"
         "B\x1fi, C"},
        {u"Wort\x1fi", u"Wort\x1fi"},
        {u"\x1fiWort\x1fi", u"\x1fiWort\x1fi"},
        {u"\x1f"
         "1(\x1fiWort\x1fi)",
         u"\x1f"
         "1\x1fi(Wort)\x1fi"},
    };
    for (const auto &[roh, erwartet] : faelle) {
        // The spans are widened in place, so the work is done on a copy and the raw text stays for
        // the message.
        QString v = QString::fromUtf16(roh);
        StudienSpannenErweitern(v);
        EXPECT_EQ(v, QString::fromUtf16(erwartet)) << QString::fromUtf16(roh).toStdString();
    }
}

TEST(StudyNtEdition, OpensAndReadsItsScrambledText)
{
    QTemporaryDir dir;
    TBibDesc desc;
    // The first verse has both kinds of widening: a bracket pair with a comma, and a lone
    // semicolon. The second carries a reference between character 165 and the code 1, and ends in
    // a letter above 255.
    std::unique_ptr<TBibel> w = studienWerkOeffnen(
        dir.path(), QStringLiteral("StudNtAusg"), QStringLiteral("Absatz"),
        {{sn(2, 1, 1), QStringLiteral("Selig sind (\x1fiarm\x1fi), die \x1fiGeist\x1fi; haben")},
         {sn(2, 1, 2), QStringLiteral("\x0f\xa5Mt 5,3\x01Text \x1e07")},
         {sn(2, 2, 1), QStringLiteral("Zweites Kapitel")}},
        desc);
    ASSERT_TRUE(w);
    EXPECT_EQ(desc.BibNr, 761);
    EXPECT_EQ(studienVersU(*w, sn(2, 1, 1)),
              QStringLiteral("Selig sind \x1fi(arm),\x1fi die \x1fiGeist;\x1fi haben"));
    EXPECT_EQ(HoleFehler(), 0);
    auto a = std::make_unique<TTextAnsi>();
    w->HoleStelleInhaltEinzelA(*a, sn(30, 1, 1));
    EXPECT_EQ(a->AlsAnsiString(), QByteArray("Absatz 30"));
    // The 8-bit form keeps the characters below 256 as they are.
    w->HoleStelleInhaltEinzelA(*a, sn(2, 1, 2));
    // Only the beginning is compared, because the last letter does not fit into 8 bits and its
    // replacement is left open here.
    EXPECT_TRUE(a->AlsAnsiString().startsWith("\x0f\xa5Mt 5,3"))
        << a->AlsAnsiString().toHex().toStdString();

    // The passage after character 165 is the info reference.
    TVerweisInfo info;
    // AufSt names the paragraph in which the reference is looked for; the text found ends before
    // the code 1.
    info.AufSt = sn(2, 1, 2);
    w->HoleInfoVerweisBibel(info);
    EXPECT_EQ(info.FText, QStringLiteral("Mt 5,3"));
    EXPECT_EQ(info.VTyp, QLatin1Char('B'));
    // A fresh object, so that no text of the first lookup can remain; a paragraph without the
    // character must leave it empty.
    TVerweisInfo ohne;
    ohne.AufSt = sn(2, 2, 1);
    w->HoleInfoVerweisBibel(ohne);
    EXPECT_TRUE(ohne.FText.isEmpty());

    // Paragraphs in stored order, chapters crossed.
    TStelle st = sn(2, 1, 2);
    // Chapter 1 of this book stores only two paragraphs, so the next one is 2,1. Its label is
    // still 21, as labels count full chapters of 20 and not the paragraphs present.
    w->NextVers(st);
    EXPECT_EQ(st, sn(2, 2, 1));
    EXPECT_EQ(w->HoleStelleBezeichnung(st), QStringLiteral("Mt Abs.21"));
    LoescheFehler();
}

// Bible passages as the reference Bible gives them, labelled in capitals.
class StudienTestWerkMgr : public StubWerkMgr {
public:
    void ReferenzStAngabe2Liste(const QString &S, TStelle &, TOperatorenStellenListe &SL,
                                int) override
    {
        if (S == QStringLiteral("Phil 1,1-2"))
            SL.StelleBereichDazu({TStelle::Create(0, 60, 1, 1), TStelle::Create(0, 60, 1, 2)});
        else if (S == QStringLiteral("Phil 1,3"))
            SL.StelleDazu(TStelle::Create(0, 60, 1, 3));
        else if (S == QStringLiteral("Phil 9,9"))
            SL.StelleDazu(TStelle::Create(0, 60, 9, 9));
    }
    QString HoleStelleBezeichnung(const TStelle &St) override
    {
        // Chapter 9 gives a passage without a label, the case in which there is no word to look
        // up.
        if (St.K == 9)
            return {};
        // Verse 1 becomes "PHIL A", verse 2 "PHIL B"; the index files below hold these words
        // without the blank.
        return QStringLiteral("PHIL ") + QChar(char16_t(u'A' + St.V - 1));
    }
    // Knows no end of a chapter, which is enough for stepping through the range 1,1-2.
    void NextVers(TStelle &St) override { ++St.V; }
};

TEST(StudyNtEdition, BiblePassagesThroughIndexesSevenAndEight)
{
    QTemporaryDir dir;
    TBibDesc desc;
    std::unique_ptr<TBibel> w = studienWerkOeffnen(
        dir.path(), QStringLiteral("StudNtAusg"), QStringLiteral("Absatz"),
        {{sn(2, 2, 1), QStringLiteral("Zweites Kapitel")}}, desc);
    ASSERT_TRUE(w);
    StudienTestWerkMgr mgr;
    w->WerkMgr = &mgr;
    // The base name of the files is taken from the one bax file in the directory; cutting three
    // characters leaves the dot for the new endings.
    const QStringList bax = QDir(dir.path()).entryList({QStringLiteral("*.bax")}, QDir::Files);
    ASSERT_EQ(bax.size(), 1);
    const QString basis = dir.path() + QLatin1Char('/') + bax.first().chopped(3);
    BawTestOptionen opt;
    QString fehler;
    // Index 7 knows Phil 1,1 only; index 8 is asked for the verses it lacks.
    ASSERT_TRUE(schreibeBawTestDatei(basis + QStringLiteral("bw6"),
                                     {{"PHILA", {sn(2, 1, 1)}, -1, BawTestWort::Liste::Plain}}, opt,
                                     w->MBax(), &fehler))
        << fehler.toStdString();
    // The endings count from 0, so bw7 is index 8. It lists verse 1 too, at 8 1,1, and that
    // passage must not turn up in the result, since index 7 already answers for verse 1.
    ASSERT_TRUE(schreibeBawTestDatei(basis + QStringLiteral("bw7"),
                                     {{"PHILA", {sn(8, 1, 1)}, -1, BawTestWort::Liste::Plain},
                                      {"PHILB", {sn(2, 2, 1)}, -1, BawTestWort::Liste::Plain}},
                                     opt, w->MBax(), &fehler))
        << fehler.toStdString();
    // Verse 1 is found through index 7 and verse 2 through index 8. Verse 3 has a label that
    // neither index knows, giving error 64; a passage without a label and text without a passage
    // both give error 12.
    const std::pair<const char *, QStringList> faelle[] = {
        {"Phil 1,1-2", {"2 1,1-2 1,1", "2 2,1-2 2,1"}},
        {"Phil 1,3", {"error 64"}},
        {"Phil 9,9", {"error 12"}},
        {"Mt 1,1", {"error 12"}},
    };
    for (const auto &[text, erwartet] : faelle)
        EXPECT_EQ(gelesen(*w, text), erwartet) << text;
    // The manager is declared after the work and destroyed before it, so the pointer is taken back
    // first.
    w->WerkMgr = nullptr;
}

TEST(ServiceBookEdition, PartsLabelsAndNumbers)
{
    TabellenWerk<TServiceBookEdition> t(762, 9);
    // A number outside the nine parts is shown as itself with an underscore instead of an empty
    // name.
    const std::pair<uint8_t, const char *> namen[] = {
        {1, "Agende"}, {4, "Ordnungen"}, {7, "Texte"}, {9, "Fußnoten"}, {10, "10_"}, {0, "0_"}};
    for (const auto &[b, name] : namen)
        EXPECT_EQ(t.werk.HoleBuchbezeichnung(b), QString::fromUtf8(name)) << int(b);
    // No blank stands between the part and the chapter.
    EXPECT_EQ(t.werk.HoleStelleBezeichnung(sn(4, 2, 3)), QStringLiteral("Ordnungen2,3"));

    // Exactly four digits are required; a leading zero counts as a digit.
    const std::pair<const char *, bool> nummern[] = {{"1234", true},   {"0815", true},
                                                     {"123", false},   {"12a4", false},
                                                     {"12345", false}, {"", false}};
    for (const auto &[text, ja] : nummern)
        EXPECT_EQ(t.werk.IstVierstelligeNummer(QByteArray(text)), ja) << text;

    // A four-digit number is looked up in the number index 3.
    EXPECT_EQ(gelesen(t.werk, " 1234 "), QStringList{"error 2"});
    QByteArray s("Texte 1");
    // Starts from a valid passage, so that the reset to 255 on failure can be seen.
    TStelle st = sn(1, 1, 1);
    EXPECT_FALSE(t.werk.EinzelStAngabe2Liste(s, sn(1, 1, 1), st));
    EXPECT_EQ(st, TStelle::Create(255, 255, 255, 255));
    LoescheFehler();
}

TEST(ServiceBookEdition, IndexPassCountsPartsChaptersAndVerses)
{
    TabellenWerk<TServiceBookEdition> t(762, 9);
    // Each record as pass 1 reads it: a heading opens a part, attribute 2 a
    // chapter; verses run on to 10 (4 in part 4, 2 in parts 7 and 8).
    struct Satz {
        const char *text;
        const char *stelle;
    };
    // The heading itself is verse 1 of its part, so in part 4 the entries a, b and c fill verses 2
    // to 4 and d opens chapter 2. In part 7 f already does so after two verses. Attribute 2 opens
    // a chapter even when the current one is not full.
    const Satz saetze[] = {
        {"\x0fKAgende", "1 1,1"}, {"Text", "1 1,2"},
        {"\x02Kapitel", "1 2,1"}, {"\x0fKVorwort", "2 1,1"},
        {"\x0fKEinl", "3 1,1"},   {"\x0fKOrdnungen", "4 1,1"},
        {"a", "4 1,2"},           {"b", "4 1,3"},
        {"c", "4 1,4"},           {"d", "4 2,1"},
        {"\x0fKBes", "5 1,1"},    {"\x0fKUmfeld", "6 1,1"},
        {"\x0fKTexte", "7 1,1"},  {"e", "7 1,2"},
        {"f", "7 2,1"},
    };
    // One passage is carried through all records, so each expectation also rests on the ones
    // before it.
    TStelle st = TStelle::Create(0, 255, 255, 255);
    TPassDatei f;
    TGenBaxData daten;
    for (const Satz &s : saetze) {
        daten.Puffer.Leeren();
        daten.Puffer.AnsiStringAnhaengen(QByteArray(s.text));
        daten.Puffer.Abschliessen();
        t.werk.BAXp1Stelle(f, st, daten);
        EXPECT_EQ(QStringLiteral("%1 %2,%3").arg(st.B).arg(st.K).arg(st.V),
                  QString::fromLatin1(s.stelle))
            << s.text;
    }
    // Ten verses to a chapter elsewhere.
    st = TStelle::Create(0, 1, 1, 10);
    daten.Puffer.Leeren();
    daten.Puffer.AnsiStringAnhaengen("x");
    daten.Puffer.Abschliessen();
    t.werk.BAXp1Stelle(f, st, daten);
    // Verse 10 was set directly instead of feeding ten records; any further plain record must then
    // open chapter 2.
    EXPECT_EQ(st, TStelle::Create(0, 1, 2, 1));
}

TEST(ServiceBookEdition, OrderNumbersAsIndexWords)
{
    TabellenWerk<TServiceBookEdition> t(762, 9);
    // The word reader is told by this data which index is being built; 3 is the number index. It
    // has to be in place before the first call.
    t.werk.BawData = std::make_unique<TBawGenData>();
    t.werk.BawData->KonNr = 3;
    // Behind the code 0x0F and a colon the word runs up to the next code, and it need not be a
    // number. Without that code the whole paragraph, apart from blanks at its ends, must be a
    // four-digit number.
    const std::pair<const char16_t *, const char *> faelle[] = {
        {u"Eingang\x0f:1234\x06Rest", "1234"},
        {u"\x0f:Taufe", "Taufe"},
        {u"0815", "0815"},
        {u" 0815 ", "0815"},
        {u"08150", ""},
        {u"Text", ""},
        {u"", ""},
    };
    for (const auto &[text, wort] : faelle) {
        auto d = std::make_unique<TTextUni>();
        d->SetzeString(QString::fromUtf16(text));
        // The position is kept between the two calls; it is how the second call knows that the
        // paragraph is done.
        int pos = 0;
        // A leftover value, so that an empty result proves the call cleared the word.
        QString w = QStringLiteral("alt");
        t.werk.HoleNaechstesWortU(*d, pos, w);
        EXPECT_EQ(w, QString::fromLatin1(wort)) << QString::fromUtf16(text).toStdString();
        // One word a paragraph: the next call finds none.
        QString weiter = QStringLiteral("alt");
        t.werk.HoleNaechstesWortU(*d, pos, weiter);
        EXPECT_TRUE(weiter.isEmpty());
    }
    t.werk.BawData.reset();
}

TEST(ServiceBookEdition, OpensAndReadsItsScrambledText)
{
    QTemporaryDir dir;
    TBibDesc desc;
    std::unique_ptr<TBibel> w = studienWerkOeffnen(
        dir.path(), QStringLiteral("AgendeAusg"), QStringLiteral("Teil"),
        {{sn(4, 1, 2), QStringLiteral("Eingang (\x1fiVotum\x1fi).")}}, desc);
    ASSERT_TRUE(w);
    EXPECT_EQ(desc.BibNr, 762);
    // A cross-reference naming the companion Bible edition leads there.
    struct BegleitbibelMgr : StubWerkMgr {
        // Translates the companion's work number to 3 and, below, 3 back to that number, so the
        // result can be checked from both sides.
        uint8_t SucheUebersAnhandBibNrMitAlternative(int32_t Nr) override
        {
            return Nr == kBibNrAgendenBibel ? 3 : 0;
        }
        int32_t BibNrAnhandUebers(uint8_t U) override { return U == 3 ? kBibNrAgendenBibel : 0; }
    } mgr;
    w->WerkMgr = &mgr;
    auto verweis = std::make_unique<TTextUni>();
    // The code 4 stands at index 4, the edition's name begins at index 5, and index 6 lies inside
    // the reference; these are the positions passed to the call below.
    verweis->SetzeString(QStringLiteral("Text\x04StudBibel Mt 5,3"));
    TVerweisInfo info;
    info.tc = azVerweis;
    info.AufSt = sn(4, 1, 2);
    // The passage starts in work 1, so the 3 expected afterwards can only come from the manager.
    info.St = sn(4, 1, 2);
    w->HoleVerweisAcU(*verweis, info, 0, 6, 5, 4);
    // The edition's name is cut from the text and only the passage remains.
    EXPECT_EQ(info.FText.trimmed(), QStringLiteral("Mt 5,3"));
    EXPECT_EQ(info.BibNr, kBibNrAgendenBibel);
    EXPECT_EQ(info.St.U, 3);
    // The manager is destroyed before the work, so the pointer must not outlive this part.
    w->WerkMgr = nullptr;
    LoescheFehler();

    // The service book keeps its spans as stored.
    EXPECT_EQ(studienVersU(*w, sn(4, 1, 2)), QStringLiteral("Eingang (\x1fiVotum\x1fi)."));
    auto a = std::make_unique<TTextAnsi>();
    w->HoleStelleInhaltEinzelA(*a, sn(9, 1, 1));
    EXPECT_EQ(a->AlsAnsiString(), QByteArray("Teil 9"));
    EXPECT_EQ(w->HoleStelleBezeichnung(sn(4, 1, 2)), QStringLiteral("Ordnungen1,2"));
    // A part typed by its name, with chapter and verse.
    EXPECT_EQ(gelesen(*w, "Ordnungen 1,2"), QStringList{"4 1,2-4 1,2"});
    // A part named alone means its first chapter and verse.
    EXPECT_EQ(gelesen(*w, "Texte"), QStringList{"7 1,1-7 1,1"});
    LoescheFehler();
}

} // namespace
