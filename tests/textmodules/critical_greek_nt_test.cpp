// The critical Greek New Testament: the book maps of its three modules, the
// letter map the module supplies, the reading of its scrambled 16-bit verses,
// the clean-up of the apparatus' references and where they lead.

#include "tests/textmodules/edition_fixture.h"
#include "tests/textmodules/sixteen_bit_fixture.h"
#include "tests/textmodules/original_works_manager.h"
#include "textmodules/critical_greek_nt.h"

#include "core/code_pages.h"
#include "core/text_codec.h"
#include "core/vocabulary/last_error.h"
#include "textengine/format/text_import.h"
#include "textengine/format/verse_index.h"
#include "textengine/lists/verse_list.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TBibel> kritischOeffnen(const QString &Folder, const QString &Kompname,
                                        const std::vector<std::pair<TStelle, QString>> &Verse,
                                        TBibDesc &Desc)
{
    Desc = katalogDesc(Kompname);
    if (!baueSechzehnBitWerk(Folder, Kompname, Verse))
        return nullptr;
    return werkErzeugen(Folder, Kompname, Desc);
}

// Every book 1..BMax with one verse, and the verses given.
std::vector<std::pair<TStelle, QString>> kritischeVerse(uint8_t BMax, const QString &Erster)
{
    // Book 1 gets two verses and each later book one, in ascending order without gaps: BMax 29
    // gives 2 + 28 = 30 entries.
    std::vector<std::pair<TStelle, QString>> v;
    v.push_back({TStelle::Create(1, 1, 1, 1), Erster});
    v.push_back({TStelle::Create(1, 1, 1, 2), QStringLiteral("kai")});
    for (uint8_t b = 2; b <= BMax; ++b)
        v.push_back({TStelle::Create(1, b, 1, 1), QStringLiteral("logos")});
    return v;
}

// Reads one verse through the 16-bit path. The buffer is freed on return, so the text is handed
// back as a QString of its own; an error of the read stays in the global state for the caller to
// check.
QString verseU(TBibel &W, const TStelle &St)
{
    auto d = std::make_unique<TTextUni>();
    W.HoleStelleInhaltEinzelU(*d, St);
    return d->Text().toString();
}

TEST(CriticalGreekNt, BookMapsAndNamesOfTheThreeModules)
{
    TabellenWerk<TCriticalNtText> text(365, 29);
    TabellenWerk<TCriticalNtApparatus> app(366, 28);
    TabellenWerk<TCriticalNtBase> alt(365, 27);
    // The two maps are not inverses of each other in the text: 28 leads to 77 but 77 comes back as
    // 0, and 29 leads to 80 but 80 comes back as 28, the number the apparatus uses for that book.
    // 0 means that there is no such book.
    EXPECT_EQ(text.werk.BuchnrStd(1), 50);
    EXPECT_EQ(text.werk.BuchnrStd(27), 76);
    EXPECT_EQ(text.werk.BuchnrStd(28), 77);
    EXPECT_EQ(text.werk.BuchnrSpez(77), 0);
    EXPECT_EQ(text.werk.BuchnrStd(29), 80);
    EXPECT_EQ(text.werk.BuchnrSpez(80), 28);
    EXPECT_EQ(app.werk.BuchnrStd(28), 80);
    EXPECT_EQ(app.werk.BuchnrSpez(80), 28);
    // With 27 books there is nothing at 28, so both directions answer 0.
    EXPECT_EQ(alt.werk.BuchnrStd(28), 0);
    EXPECT_EQ(alt.werk.BuchnrSpez(80), 0);
    EXPECT_EQ(app.werk.HoleBuchbezeichnung(28), QStringLiteral("Appendix"));
    EXPECT_EQ(text.werk.HoleBuchbezeichnung(28), QString());
    EXPECT_EQ(text.werk.HoleBuchbezeichnung(20), QStringLiteral("Iac"));
    EXPECT_TRUE(text.werk.DescIst(tis3FontAusgabe76));
    EXPECT_FALSE(alt.werk.DescIst(tis3FontAusgabe76));
    LoescheFehler();
    EXPECT_EQ(text.werk.HoleTestamentBez(tmtNT, true), QStringLiteral("NT"));
}

TEST(CriticalGreekNt, LettersOfTheTransliteration)
{
    TabellenWerk<TCriticalNtText> text(365, 29);
    // Only some Latin letters stand for Greek ones: q gives theta and j gives eta, while h and the
    // capital Q come back unchanged.
    EXPECT_EQ(text.werk.BawLoBuchst(QLatin1Char('q')), QChar(0x03B8));
    EXPECT_EQ(text.werk.BawLoBuchst(QLatin1Char('j')), QChar(0x03B7));
    EXPECT_EQ(text.werk.BawLoBuchst(QLatin1Char('h')), QLatin1Char('h'));
    EXPECT_EQ(text.werk.BawLoBuchst(QLatin1Char('Q')), QLatin1Char('Q'));
    // Halves of a surrogate pair are not letters and give 0. These two together encode U+1D400,
    // which the verse test below stores in its first verse.
    EXPECT_EQ(text.werk.BawUpBuchst(QChar(0xD835)), QChar(0));
    EXPECT_EQ(text.werk.BawUpBuchst(QChar(0xDC00)), QChar(0));
    // The family's letter table folds the font's accented letters.
    const PCharTab t = text.werk.BawHoleBuchstabenTab(1);
    // The index must be an unsigned byte: as a signed char, a code above 127 such as 130 or 240
    // would turn negative.
    EXPECT_EQ(t[uint8_t('a')], 'A');
    EXPECT_EQ(t[130], 'A');
    EXPECT_EQ(t[240], 'W');
}

TEST(CriticalGreekNt, ApparatusReferencesAreCleaned)
{
    struct Fall {
        const char *text, *nach;
    };
    // Abbreviations are replaced (Mc by Mk, 1K by 1Kor), s and ss become f and ff, and removed
    // words leave their surrounding blanks behind, hence the two at the end of "1Kor 3,4  ". One
    // book that cannot be looked up empties the whole reference: "1Hen 3,4; Mt 2,1" loses its Mt
    // 2,1 as well.
    for (const Fall &f : {
             Fall{"Mc 3,4s", "Mk 3,4f"},
             Fall{"L 3,4ss", "Lk 3,4ff"},
             Fall{"R 12p 3", "Röm 12  3"},
             Fall{"1K 3,4 etc v.l.", "1Kor 3,4  "},
             Fall{"Symm Jr 3,1", " Jer 3,1"},
             Fall{"\x1e"
                  "S\xb7"
                  "Mt 1,1",
                  "Mt 1,1"},
             Fall{"\x1eLGPs 3,1", "Ps 3,1"},
             Fall{"TestLev 3,4", ""},
             Fall{"1Hen 3,4; Mt 2,1", ""},
         }) {
        // The cases are written in UTF-8, but the clean-up works on ANSI bytes, so text is
        // converted on the way in and back again for the comparison.
        const QByteArray r = ApparatVerweisSaeubern(unicodeToAnsi(QString::fromUtf8(f.text)));
        EXPECT_EQ(ansiToUnicode(r), QString::fromUtf8(f.nach)) << f.text;
    }
    // The marker of the Septuagint stays for the reference reading.
    EXPECT_EQ(ApparatVerweisVorbereiten("\x1eLGPs 3,1"), QByteArray("\x1eLGPs 3,1"));
}

class CriticalNtFixture : public ::testing::Test {
protected:
    // A fatal failure here makes the test framework skip the test body, so no work is built in an
    // unusable folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QTemporaryDir dir;
    TBibDesc desc;
};

TEST_F(CriticalNtFixture, VersesAreReadAndTheirSiglaMarked)
{
    const QString erster = QStringLiteral("\x01") + QString::fromUcs4(U"\U0001D510")
                           + QStringLiteral("x\x1d") + QChar(0x2666) + QStringLiteral("y")
                           + QString::fromUcs4(U"\U0001D400");
    std::unique_ptr<TBibel> w = kritischOeffnen(dir.path(), QStringLiteral("KritNT"),
                                                kritischeVerse(29, erster), desc);
    ASSERT_TRUE(w);
    LoescheFehler();
    const QString gelesen = verseU(*w, TStelle::Create(1, 1, 1, 1));
    // U+1D510 turns into the letter M between \x1eL and \x1eS, the \x1d is gone, U+2666 stands
    // between \x1e0 and \x1eS, and U+1D400 passes unchanged. The '0' is added separately because
    // it is a hex digit: inside the literal, \x1e0 would be read as a single escape.
    EXPECT_EQ(gelesen, QStringLiteral("\x01\x1eS\x1eLM\x1eSx\x1e") + u'0' + QChar(0x2666)
                           + QStringLiteral("\x1eSy") + QString::fromUcs4(U"\U0001D400"));
    EXPECT_EQ(verseU(*w, TStelle::Create(1, 1, 1, 2)), QStringLiteral("kai"));
    EXPECT_EQ(verseU(*w, TStelle::Create(1, 29, 1, 1)), QStringLiteral("logos"));
    EXPECT_EQ(HoleFehler(), 0);
    // Without "CharMap.txt" no letter is mapped, and that is no error.
    auto &k = dynamic_cast<TCriticalNtEditionBase &>(*w);
    EXPECT_EQ(k.BawUpBuchst(QChar(0x03B1)), QChar(0));
    EXPECT_EQ(w->HoleStelleBezeichnung(TStelle::Create(1, 1, 1, 2)), QStringLiteral("Mt 2"));
}

TEST_F(CriticalNtFixture, TheModuleSuppliesItsLetterMap)
{
    QFile karte(dir.path() + QStringLiteral("/CharMap.txt"));
    ASSERT_TRUE(karte.open(QIODevice::WriteOnly));
    // The byte order mark must not stick to the first key, or alpha would find no entry. The line
    // "x" has no "=" and so names no target. U+0100 is 256, one more than 8 bits can hold.
    karte.write(
        QStringLiteral("\uFEFF\u03B1 = A\r\n\u1F00 = A\r\n\u03C9 = W\r\nx\r\n\u03B2 = \u0100\r\n")
            .toUtf8());
    karte.close();
    std::unique_ptr<TBibel> w = kritischOeffnen(dir.path(), QStringLiteral("KritNT2"),
                                                kritischeVerse(29, QStringLiteral("a")), desc);
    ASSERT_TRUE(w);
    auto &k = dynamic_cast<TCriticalNtEditionBase &>(*w);
    EXPECT_EQ(k.BawUpBuchst(QChar(0x03B1)), QLatin1Char('A'));
    EXPECT_EQ(k.BawUpBuchst(QChar(0x1F00)), QLatin1Char('A'));
    EXPECT_EQ(k.BawUpBuchst(QChar(0x03C9)), QLatin1Char('W'));
    // A target outside 8 bits maps nothing.
    EXPECT_EQ(k.BawUpBuchst(QChar(0x03B2)), QChar(0));
}

// A manager in which the Septuagint parses what it is given when asked to.
class ApparatWerkMgr : public TOriginalTestWerkMgr {
public:
    // Number of the work that acts as the Septuagint; 0 means none is loaded.
    uint8_t Lxx = 0;
    // Error left after a Septuagint parse that did find a passage; 0 leaves none.
    int LxxFehler = 0;
    bool LxxFindet = true;
    uint8_t ErsteUebersIstLxx(uint8_t Reihenfolge) override { return Reihenfolge == 2 ? Lxx : 0; }
    void StellenAngabe2ListeA(QByteArray &S, TStelle &Default, TOperatorenStellenListe &SL,
                              int Kv) override
    {
        // Recorded before the early return, so a parse that finds nothing still counts in Gelesen.
        Gelesen.push_back({Default.U, S});
        if (Default.U == Lxx && !LxxFindet)
            return;
        // Whatever the text says, the result is verse 1 of chapter 1 of book 1 in the work asked;
        // the tests look at which work was chosen, not at the passage. The error is set after the
        // passage is stored, so both exist together.
        SL.PutVonBisS(TStelle::Create(Default.U, 1, 1, 1), TStelle::Create(Default.U, 1, 1, 1));
        if (Default.U == Lxx && LxxFehler)
            SetzeFehler(LxxFehler);
    }
    std::vector<std::pair<uint8_t, QByteArray>> Gelesen;
};

TEST(CriticalGreekNt, ApparatusReferencesLeadIntoTheSeptuagintOrTheText)
{
    TabellenWerk<TCriticalNtApparatus> app(366, 28);
    TabellenWerk<TCriticalNtText> text(365, 29);
    TabellenWerk<TEvtBibel> lxx(322, 53);
    // TabellenWerk fills BibNr in the descriptor only; the works' own fields are set here, with
    // different numbers, to show which of them a reference led to.
    text.werk.BibNr = 365;
    lxx.werk.BibNr = 322;
    ApparatWerkMgr mgr;
    mgr.Werke = {{2, &text.werk}, {4, &lxx.werk}};
    mgr.Lxx = 4;
    // The Septuagint finds a passage and leaves error 63 as well. The target must still be
    // accepted, and the error must be gone afterwards.
    mgr.LxxFehler = 63;
    app.werk.WerkMgr = &mgr;
    TVerweisInfo info;
    info.FText = QStringLiteral("\x1eLGPs 3,1");
    app.werk.ApparatVerweisZiel(info);
    EXPECT_EQ(info.BibNr, 322);
    EXPECT_EQ(info.St.U, 4);
    EXPECT_EQ(info.FText, QStringLiteral("Ps 3,1"));
    EXPECT_EQ(HoleFehler(), 0);
    // When the Septuagint finds nothing, the Greek text is tried.
    mgr.LxxFindet = false;
    info = {};
    info.FText = QStringLiteral("\x1eLGMt 3,1");
    app.werk.ApparatVerweisZiel(info);
    EXPECT_EQ(info.BibNr, 365);
    EXPECT_EQ(info.St.U, 2);
    // One parse for the first reference, then two for the second: work 4 in vain, then work 2. The
    // last one still receives the marker in front of the reference.
    ASSERT_EQ(mgr.Gelesen.size(), 3u);
    EXPECT_EQ(mgr.Gelesen.back(), std::make_pair(uint8_t(2), QByteArray("\x1eLGMt 3,1")));
    // Without a Septuagint loaded a marked reference is read in the text.
    mgr.Lxx = 0;
    // The reset matters here: BibNr already held 365 from the step before, so a stale value would
    // satisfy the check below.
    info = {};
    info.FText = QStringLiteral("\x1eLGMt 3,1");
    app.werk.ApparatVerweisZiel(info);
    EXPECT_EQ(info.BibNr, 365);
    // A keyword of the apparatus is plain text.
    info = {};
    info.VTyp = QLatin1Char('W');
    app.werk.ApparatVerweisZiel(info);
    EXPECT_EQ(info.VTyp, QLatin1Char('Z'));
    EXPECT_EQ(HoleFehler(), 0);

    // A verse of the text informs about its apparatus entry.
    TabellenWerk<TCriticalNtText> nt(365, 29);
    TOriginalTestWerkMgr ntMgr;
    TabellenWerk<TCriticalNtApparatus> apparat(366, 28);
    // The component name becomes part of the reference text, "//KritApparat/" followed by the
    // verse label.
    apparat.desc.Kompname = QStringLiteral("KritApparat");
    ntMgr.Werke = {{7, &apparat.werk}};
    apparat.werk.BibNr = 366;
    nt.werk.WerkMgr = &ntMgr;
    TVerweisInfo iv;
    iv.AufSt = TStelle::Create(1, 20, 1, 1);
    nt.werk.HoleInfoVerweisBibel(iv);
    EXPECT_EQ(iv.tc, azInfo);
    EXPECT_EQ(iv.VTyp, QLatin1Char('S'));
    EXPECT_EQ(iv.St.U, 7);
    // The label comes from the same method the text work offers, so this fixes the form of the
    // reference and not the wording of the label.
    EXPECT_EQ(iv.FText, QStringLiteral("//KritApparat/")
                            + nt.werk.HoleStelleBezeichnung(TStelle::Create(1, 20, 1, 1)));
    LoescheFehler();
}

} // namespace
