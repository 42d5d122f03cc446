// The sample King James work (tools/make-sample.sh) opens through its adapter
// class when the handler loads the installed works.

#include "textmodules/adapter_registry.h"

#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/handler/bible_number_list.h"
#include "core/vocabulary/last_error.h"
#include "textengine/lists/verse_list.h"
#include "textengine/works/verse_text_services.h"
#include "tests/support/sample_work.h"

#include <gtest/gtest.h>

namespace {

// Opens the sample Bible through the handler and follows one reference all the way: typed text to
// passage, passage to verse text, passage back to label. The adapter classes are registered before
// the work is loaded, and the cast to TEvtBibel shows that the expected one was chosen.
TEST(SampleWork, OpensThroughItsAdapterClassAndReadsJohn3_16)
{
    const QString ordner = sampleWorkFolder();
    if (ordner.isEmpty())
        FAIL() << kNoSampleWork;
    LoescheFehler();
    RegistriereTextmodule();
    SampleWork beispiel(ordner);
    TBibHandler *h = beispiel.handler;
    const uint8_t u = beispiel.slot;
    ASSERT_NE(u, 0) << GlobalFehlerText.get().toStdString();
    TBibel *w = h->GetBibel(u);
    ASSERT_NE(dynamic_cast<TEvtBibel *>(w), nullptr);

    QString angabe = QStringLiteral("Joh 3,16");
    // The default passage lies in the same book but at 1,1, so chapter and verse of the result
    // must come from the typed text.
    TStelle def = TStelle::Create(u, 53, 1, 1);
    TOperatorenStellenListe sl;
    h->StellenAngabe2ListeU(angabe, def, sl, 0);
    ASSERT_EQ(HoleFehler(), 0);
    ASSERT_EQ(sl.Count(), 1);
    const TStelle st = sl.GetAlsBereich(0).Von;
    EXPECT_EQ(st, TStelle::Create(u, 53, 3, 16));
    auto t = std::make_unique<TTextAnsi>();
    w->HoleStelleInhaltEinzelA(*t, st);
    ASSERT_EQ(HoleFehler(), 0);
    EXPECT_TRUE(
        QByteArray(t->Text().data(), t->Text().size()).contains("For God so loved the world"));
    EXPECT_EQ(w->HoleStelleBezeichnung(st), QStringLiteral("Joh 3,16"));
    // Psalms is book 19 and John book 53 in this numbering.
    EXPECT_EQ(w->HoleStelleBezeichnung(TStelle::Create(u, 19, 23, 1)), QStringLiteral("Ps 23,1"));
    DoneBibHandler();
    LoescheFehler();
}

} // namespace
