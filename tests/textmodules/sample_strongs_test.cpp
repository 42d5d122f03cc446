// The sample King James work keeps its Strong's numbers as lemma links into
// the Greek and Hebrew word lists built beside it from the Strong's
// dictionaries: a number clicked in a verse opens its entry; the first verse
// also links the sample learning check.

#include "textmodules/adapter_registry.h"
#include "textmodules/word_list_works.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/code_pages.h"
#include "core/program_helpers.h"
#include "core/vocabulary/last_error.h"
#include "textengine/lists/verse_list.h"
#include "textengine/lists/word_list.h"
#include "tests/support/sample_work.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

struct StrongsFall {
    const char *angabe;  // the verse
    TStelle vers;        // in standard numbering
    const char *nummer;  // the number after a word of it
    int32_t liste;       // the word list's Bible number
    const char *verweis; // the reference the link carries
    TStelle eintrag;     // the entry it opens
    const char *inhalt;  // part of the entry's text
};

const StrongsFall kStrongsFaelle[] = {
    {"Joh 1,1", TStelle::Create(0, 53, 1, 1), "G3056", 349, "//GrW/G3056",
     TStelle::Create(0, 4, 1, 56), "something said"},
    {"1Mo 1,1", TStelle::Create(0, 1, 1, 1), "H7225", 348, "//HebW/H7225",
     TStelle::Create(0, 8, 3, 25), "beginning"},
};

TEST(SampleStrongs, ANumberInAVerseOpensItsEntryInTheWordList)
{
    const QString ordner = sampleWorkFolder(QStringLiteral("GrWorte.inh"));
    if (ordner.isEmpty() || sampleWorkFolder(QStringLiteral("HebWorte.inh")).isEmpty())
        FAIL() << kNoSampleWork;
    LoescheFehler();
    RegistriereTextmodule();
    SampleWork beispiel(ordner);
    TBibHandler *h = beispiel.handler;
    ASSERT_NE(beispiel.slot, 0);
    TBibPfade pfade;
    pfade[size_t(exAndere)] = ordner;
    h->CreateOne(349, exAndere, pfade);
    h->CreateOne(348, exAndere, pfade);
    TBibel *kjv = h->GetBibel(beispiel.slot);
    // The Greek list offers its headwords (the transliterations) in capitals.
    auto *griechisch = dynamic_cast<IWortlisteWerk *>(h->GetBibel(h->SucheUebersAnhandBibNr(349)));
    ASSERT_NE(griechisch, nullptr);
    TWortListe *woerter = griechisch->HoleWortliste()->GetWoerter();
    ASSERT_NE(woerter, nullptr);
    QStringList alle;
    for (int i = 0; i < woerter->Count(); ++i)
        alle << woerter->At(i)->Bez;
    EXPECT_TRUE(alle.contains(QStringLiteral("LOGOS")));
    EXPECT_GT(alle.size(), 4000);
    for (const StrongsFall &f : kStrongsFaelle) {
        const uint8_t liste = h->SucheUebersAnhandBibNr(f.liste);
        ASSERT_NE(liste, 0) << f.nummer;
        ASSERT_NE(dynamic_cast<TGrundwortlistenWerk *>(h->GetBibel(liste)), nullptr);
        LoescheFehler();

        // The number stands as a cross reference after its word.
        TStelle st = f.vers;
        st.U = beispiel.slot;
        auto daten = std::make_unique<TTextAnsi>();
        kjv->HoleStelleInhaltEinzelA(*daten, st);
        ASSERT_EQ(HoleFehler(), 0);
        const QByteArray text(daten->Text().data(), daten->Text().size());
        const qsizetype a = text.indexOf(QByteArray("\x04") + f.nummer);
        ASSERT_GE(a, 0) << text.toStdString();
        TVerweisInfo info;
        info.tc = azVerweis;
        info.St = st;
        info.AufSt = st;
        kjv->HoleVerweisAc(*daten, info, int(a + 2), int(a + 2), int(a), 4);
        EXPECT_EQ(info.VTyp, QLatin1Char('B')) << f.nummer;
        EXPECT_EQ(info.FText, QString::fromLatin1(f.verweis));

        // The reference leads to the entry of that number.
        QString verweis = info.FText;
        TStelle def = TStelle::Create(beispiel.slot, 255, 255, 255);
        TOperatorenStellenListe sl;
        h->StellenAngabe2ListeU(verweis, def, sl, 0);
        ASSERT_EQ(HoleFehler(), 0) << GlobalFehlerText.get().toStdString();
        ASSERT_EQ(sl.Count(), 1);
        TStelle ziel = f.eintrag;
        ziel.U = liste;
        EXPECT_EQ(sl.GetAlsBereich(0).Von, ziel);
        TBibel *w = h->GetBibel(liste);
        EXPECT_EQ(w->HoleStelleBezeichnung(ziel), QString::fromLatin1(f.nummer));
        auto eintrag = std::make_unique<TTextAnsi>();
        w->HoleStelleInhaltEinzelA(*eintrag, ziel);
        EXPECT_TRUE(QByteArray(eintrag->Text().data(), eintrag->Text().size()).contains(f.inhalt))
            << f.nummer;
        LoescheFehler();
    }
}

} // namespace

namespace {

// The first verse ends with a document link to the sample learning check
// that lies beside the work, so that the check can be opened from the text.
TEST(SampleLearningCheckLink, TheFirstVerseLinksTheQuestionFile)
{
    const QString ordner = sampleWorkFolder(QStringLiteral("KJV_Bibelkunde.lzk"));
    if (ordner.isEmpty())
        FAIL() << kNoSampleWork;
    LoescheFehler();
    RegistriereTextmodule();
    SampleWork beispiel(ordner);
    ASSERT_NE(beispiel.slot, 0);
    TBibel *kjv = beispiel.handler->GetBibel(beispiel.slot);
    const TStelle st = TStelle::Create(beispiel.slot, 1, 1, 1);
    auto daten = std::make_unique<TTextAnsi>();
    kjv->HoleStelleInhaltEinzelA(*daten, st);
    ASSERT_EQ(HoleFehler(), 0);
    const QByteArray text(daten->Text().data(), daten->Text().size());
    const qsizetype a = text.indexOf("\x04Lernzielkontrolle");
    ASSERT_GE(a, 0) << text.toStdString();
    TVerweisInfo info;
    info.tc = azVerweis;
    info.St = st;
    info.AufSt = st;
    kjv->HoleVerweisAc(*daten, info, int(a + 2), int(a + 2), int(a), 4);
    EXPECT_EQ(info.VTyp, QLatin1Char('D'));
    EXPECT_EQ(info.FText, QStringLiteral("KJV_Bibelkunde.lzk"));
    EXPECT_TRUE(TVerweisFileInfo::IstFuerLernzielkontrolle(info.FText));
    EXPECT_TRUE(QFileInfo::exists(ordner + QStringLiteral("/KJV_Bibelkunde.lzk")));
}

} // namespace
