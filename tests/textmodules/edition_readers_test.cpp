// How the German editions read their verses from a fixture work: the notice
// for a verse the edition lacks, the marks of the classic revisions, picture
// markers taken out of the companion text, and the information reference of
// the study explanation Bible.

#include "tests/textmodules/edition_fixture.h"

#include "core/vocabulary/last_error.h"
#include "textengine/references/verse_text_rules.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The work of a component with one chosen verse (book 2, chapter 1, verse 2).
struct LeseWerk {
    LeseWerk(const QString &Kompname, uint8_t BMax, const QString &Text)
    {
        LoescheFehler();
        std::vector<FixtureVerse> verse = ausgabenVerse(1, BMax, {{2, 1, 3}});
        for (FixtureVerse &v : verse)
            if (v.B == 2 && v.V == 2)
                v.text = Text;
        werk = oeffneAusgabe(dir.path(), Kompname, verse, desc, fehler);
    }
    QByteArray vers()
    {
        auto t = std::make_unique<TTextAnsi>();
        werk->HoleStelleInhaltEinzelA(*t, TStelle::Create(1, 2, 1, 2));
        return t->Text().toByteArray();
    }
    QTemporaryDir dir;
    TBibDesc desc;
    QString fehler;
    std::unique_ptr<TBibel> werk;
};

TEST(EditionReaders, AMissingVerseIsReportedByTheCheckedEditions)
{
    for (const char *komp : {"KanonRevM", "ModernChk", "KlRevChk"}) {
        LeseWerk w(QString::fromLatin1(komp), 76, QStringLiteral("|A@"));
        ASSERT_TRUE(w.werk) << w.fehler.toStdString();
        EXPECT_TRUE(w.vers().contains(kFehlenderTextHinweis)) << komp;
        EXPECT_EQ(HoleFehler(), 0) << komp;
    }
    // An edition without the check keeps the marker.
    LeseWerk ohne(QStringLiteral("KanonRev"), 76, QStringLiteral("|A@"));
    ASSERT_TRUE(ohne.werk) << ohne.fehler.toStdString();
    EXPECT_FALSE(ohne.vers().contains(kFehlenderTextHinweis));
    LoescheFehler();
}

TEST(EditionReaders, PictureMarkersLeaveTheCompanionText)
{
    LeseWerk mit(QStringLiteral("BildTextC"), 77, QStringLiteral("Vorher|PBild 12\xDEnachher"));
    ASSERT_TRUE(mit.werk) << mit.fehler.toStdString();
    const QByteArray v = mit.vers();
    EXPECT_FALSE(v.contains("Bild 12")) << v.toHex().toStdString();
    EXPECT_TRUE(v.contains("nachher"));
    LeseWerk ohne(QStringLiteral("BildText"), 77, QStringLiteral("Vorher|PBild 12\xDEnachher"));
    ASSERT_TRUE(ohne.werk) << ohne.fehler.toStdString();
    EXPECT_TRUE(ohne.vers().contains("Bild 12"));
    LoescheFehler();
}

TEST(EditionReaders, TheStudyExplanationBibleNamesItsInformation)
{
    LeseWerk w(QStringLiteral("ErklStudie"), 77, QStringLiteral("Text|E\xA5Taufe|NText"));
    ASSERT_TRUE(w.werk) << w.fehler.toStdString();
    TVerweisInfo info;
    info.AufSt = TStelle::Create(1, 2, 1, 2);
    w.werk->HoleInfoVerweisBibel(info);
    EXPECT_EQ(info.FText, QStringLiteral("Taufe"));
    TVerweisInfo ohne;
    ohne.AufSt = TStelle::Create(1, 2, 1, 1);
    w.werk->HoleInfoVerweisBibel(ohne);
    EXPECT_TRUE(ohne.FText.isEmpty());
    LoescheFehler();
}

} // namespace
