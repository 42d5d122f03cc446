// The original-language editions with the word indexes of their catalogue
// rows: a Hebrew word keeps its consonants "<" and ">" when it is indexed,
// and a word that the word list knows, clicked in a verse, leads to its
// entry.

#include "tests/textmodules/edition_fixture.h"
#include "tests/textmodules/original_works_manager.h"
#include "textmodules/original_text_editions.h"

#include "core/vocabulary/last_error.h"
#include "textengine/lists/verse_list.h"
#include "textengine/lists/word_list.h"
#include "textengine/wordindex/concordance_query.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds the edition's files, generates the word indexes its catalogue row
// names and opens it for reading.
std::unique_ptr<TBibel> mitIndex(const QString &Folder, const QString &Kompname,
                                 const std::vector<FixtureVerse> &Verse, TBibDesc &Desc)
{
    QString fehler;
    std::unique_ptr<TBibel> w = oeffneAusgabe(Folder, Kompname, Verse, Desc, fehler);
    if (!w) {
        ADD_FAILURE() << fehler.toStdString();
        return nullptr;
    }
    w.reset();
    EXPECT_GE(Desc.BawAnz, 1);
    wortindizesErzeugen(Folder, Kompname, Desc);
    return werkErzeugen(Folder, Kompname, Desc);
}

std::vector<TStelle> gefunden(TBibel &W, const QByteArray &Wort)
{
    std::vector<TStelle> r;
    TKonkordanz *kon = W.GetKon(1);
    if (!kon) {
        ADD_FAILURE() << "no word index";
        return r;
    }
    std::shared_ptr<IErgebnis> erg = NeuesErgebnisStd();
    LoescheFehler();
    kon->AltAngabe2Liste(Wort, 1, erg, true);
    for (int i = 0; i < erg->GetListe()->Count(); ++i)
        r.push_back(erg->GetListe()->GetAlsEinzel(i));
    erg->Done();
    LoescheFehler();
    return r;
}

TEST(OriginalLanguageSearch, TheCatalogueRowsNameTheBooksAndWordIndexes)
{
    struct Zeile {
        const char *kompname;
        uint8_t bmin, bmax, indexe;
    };
    // The editions count their own books; the word lists hold entry n in
    // book n div 1000 + 1 (up to G5624 and H8674); their headwords are
    // word index 2.
    for (const Zeile &z : {Zeile{"GrNT", 1, 27, 1}, Zeile{"HebAT", 1, 39, 1},
                           Zeile{"GrWorte", 1, 6, 2}, Zeile{"HebWorte", 1, 9, 2}}) {
        const TBibDesc d = katalogDesc(QString::fromLatin1(z.kompname));
        EXPECT_EQ(d.BMin, z.bmin) << z.kompname;
        EXPECT_EQ(d.BMax, z.bmax) << z.kompname;
        EXPECT_EQ(d.BawAnz, z.indexe) << z.kompname;
        for (int i = 0; i < d.BawAnz; ++i)
            EXPECT_NE(d.KonDesc[size_t(i)].Textarten, 0u) << z.kompname;
    }
}

TEST(OriginalLanguageSearch, AHebrewWordIsIndexedWithItsConsonants)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TBibDesc desc;
    std::unique_ptr<TBibel> w = mitIndex(
        dir.path(), QStringLiteral("HebAT"),
        lueckenlos(39,
                   {{1, 1, 1, QStringLiteral("b:re>$iyt bara> >:lohiym")},
                    {1, 1, 2, QStringLiteral("w:ha>arec")},
                    {2, 1, 1, QStringLiteral("bar")}},
                   QStringLiteral("kol")),
        desc);
    ASSERT_TRUE(w);
    // The vowel points belong to the word without being indexed.
    const std::vector<TStelle> bara = gefunden(*w, "br>");
    ASSERT_EQ(bara.size(), 1u);
    EXPECT_EQ(bara[0], TStelle::Create(1, 1, 1, 1));
    EXPECT_EQ(gefunden(*w, "wh>rc").size(), 1u);
    EXPECT_EQ(gefunden(*w, ">lhym").size(), 1u);
    // "br" alone is the word of Exodus, not a piece of "bara>".
    const std::vector<TStelle> br = gefunden(*w, "br");
    ASSERT_EQ(br.size(), 1u);
    EXPECT_EQ(br[0].B, 2);
}

TEST(OriginalLanguageSearch, AMarkedGreekWordLeadsToItsEntry)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TBibDesc desc;
    std::unique_ptr<TBibel> w = mitIndex(
        dir.path(), QStringLiteral("GrNT"),
        lueckenlos(27, {{4, 1, 1, QStringLiteral("en arch hn o logos")}}, QStringLiteral("kai")),
        desc);
    ASSERT_TRUE(w);
    EXPECT_EQ(gefunden(*w, "LOGOS").size(), 1u);

    class Liste : public TBibel, public IWortlisteWerk {
    public:
        Liste()
        {
            BibNr = kBibNrGriechischeWortliste;
            FListe = NeuesErgebnisStd();
            auto woerter = std::make_unique<TWortListe>();
            woerter->CopyFromStrings({QStringLiteral("LOGOS")});
            FListe->SetWoerter(std::move(woerter));
        }
        std::shared_ptr<IErgebnis> &HoleWortliste() override { return FListe; }
        std::shared_ptr<IErgebnis> FListe;
    } liste;
    TOriginalTestWerkMgr mgr;
    mgr.Werke = {{1, w.get()}, {5, &liste}};
    w->WerkMgr = &mgr;
    GlobalWortlistenVerfuegbar = [] { return true; };
    const TStelle st = TStelle::Create(1, 4, 1, 1);
    auto daten = std::make_unique<TTextAnsi>();
    w->HoleStelleInhaltEinzelA(*daten, st);
    const QByteArray text(daten->Text().data(), daten->Text().size());
    const qsizetype g = text.indexOf("gos");
    ASSERT_GT(g, 0) << text.toStdString();
    TVerweisInfo info;
    info.tc = azVerweis;
    info.St = st;
    info.AufSt = st;
    w->HoleVerweisAc(*daten, info, int(g), int(g), 0, 1);
    GlobalWortlistenVerfuegbar = [] { return false; };
    EXPECT_EQ(info.VTyp, QLatin1Char('W'));
    EXPECT_EQ(info.FText, QStringLiteral("logos"));
    EXPECT_EQ(info.St.U, 5);
    LoescheFehler();
}

} // namespace
