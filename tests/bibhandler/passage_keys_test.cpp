// Passage keys of notes, compact reference texts and verse contents.

#include "tests/bibhandler/search_fixture.h"

#include "bibhandler/handler/passage_keys.h"

namespace {

using namespace suche;

// Converts passages to storable keys, reference texts and verse contents, and checks the way back
// where there is one. Keys of works carry the work's number rather than its slot, so reading one
// has to find the loaded work again; the reference index uses labels instead. Broken keys and
// works that are not loaded give different errors. The remaining tests cover the text forms of a
// passage list and the empty answers for verses without marks or references.
class Schluessel : public HandlerTest {};

TEST_F(Schluessel, KeysRoundTrip)
{
    const TStelle st = TStelle::Create(1, 53, 3, 16);
    // Two hex digits each for work, book, chapter and verse: 39 is 57, 35 is 53, 03 is 3 and 10 is
    // 16. The work is number 57, although its slot is 1.
    const QString key = h->StelleZuNotizString(st);
    EXPECT_EQ(key, QStringLiteral("$39350310"));
    TStelle zurueck;
    TOperatorenStellenListe sl;
    h->NotizStringZuStelle(key, zurueck, sl);
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(zurueck, st);
    EXPECT_EQ(sl.Count(), 0); // the "$" form leaves the list alone
    EXPECT_EQ(h->StelleZuNotizString(TStelle::Create(2, 50, 1, 1)), QStringLiteral("$02320101"));

    // A key of another member of the work's alternative group (135 for 57).
    h->NotizStringZuStelle(QStringLiteral("$87350310"), zurueck, sl);
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(zurueck, st);

    // The reference index keys by label, read back through its parser.
    const TStelle ref = TStelle::Create(0, 53, 3, 16);
    const QString label = h->StelleZuNotizString(ref);
    EXPECT_FALSE(label.startsWith(QLatin1Char('$')));
    TStelle def = TStelle::Create(0, 255, 255, 255);
    // The label form delivers its result in the list, unlike the "$" form. The slot 0 in def
    // stands for the reference index.
    h->NotizStringZuStelle(label, def, sl);
    EXPECT_EQ(HoleFehler(), 0) << label.toStdString();
    ASSERT_EQ(sl.Count(), 1);
    EXPECT_EQ(sl.GetAlsBereich(0).Von, ref);

    // A slot above the works: error 15, and the reference index writes the key.
    LoescheFehler();
    // A label comes back despite the error, so a caller cannot detect the failure by an empty
    // result.
    EXPECT_EQ(h->StelleZuNotizString(TStelle::Create(9, 53, 3, 16)), label);
    EXPECT_EQ(HoleFehler(), feKeinWerk);
}

TEST_F(Schluessel, BrokenKeys)
{
    TStelle st;
    TOperatorenStellenListe sl;
    // In turn: a digit short in the "$" form, two digits short in the "%" form, digits that are
    // not hex, and a minus sign that a plain number conversion might accept.
    for (const char *key : {"$3935031", "%012C3503", "$39ZZ0310", "$-1350310"}) {
        LoescheFehler();
        h->NotizStringZuStelle(QString::fromLatin1(key), st, sl);
        EXPECT_EQ(HoleFehler(), 236) << key;
        EXPECT_EQ(GlobalFehlerText.get(), QString::fromLatin1(key));
        // A broken key must not leave a half-read passage behind.
        EXPECT_TRUE(st.IstUndefiniert());
    }
    // A work that is not loaded: 233 with its component name.
    LoescheFehler();
    // The "%" form has four digits for the work, which leaves room for numbers above 255: 012C is
    // 300. The key is well formed, so the error differs from the 236 above.
    h->NotizStringZuStelle(QStringLiteral("%012C350310"), st, sl);
    EXPECT_EQ(HoleFehler(), 233);
    EXPECT_EQ(GlobalFehlerText.get(), QStringLiteral("Bibel300"));
    LoescheFehler();
    h->NotizStringZuStelle(QStringLiteral("#Sonntag"), st, sl);
    EXPECT_EQ(HoleFehler(), 233);
    EXPECT_EQ(GlobalFehlerText.get(), QStringLiteral("Liturgie"));
}

TEST_F(Schluessel, CompactReferenceText)
{
    TOperatorenStellenListe sl;
    sl.SetModeBereich(true);
    // In range mode a single verse is a range whose two ends are equal.
    sl.PutLastBereich(
        TStellenBereich::Create(TStelle::Create(1, 53, 3, 16), TStelle::Create(1, 53, 3, 16)));
    sl.PutLastBereich(
        TStellenBereich::Create(TStelle::Create(1, 53, 3, 18), TStelle::Create(1, 53, 3, 18)));
    sl.PutLastBereich(
        TStellenBereich::Create(TStelle::Create(1, 53, 4, 1), TStelle::Create(1, 53, 4, 3)));
    // The book is written once, a full stop joins verses of the same chapter, and a semicolon
    // starts the next chapter.
    EXPECT_EQ(h->Stellenliste2StellenangabeKurz(sl), QStringLiteral("Joh 3,16.18; 4,1-3"));
    // The work manager gives the same text.
    IWerkMgr &mgr = *h;
    EXPECT_EQ(mgr.Stellenliste2StellenangabeKurz(sl), QStringLiteral("Joh 3,16.18; 4,1-3"));
    TOperatorenStellenListe leer;
    EXPECT_TRUE(h->Stellenliste2StellenangabeKurz(leer).isEmpty());

    // Both reference texts read back to the same passages.
    sl.PutLastBereich(
        TStellenBereich::Create(TStelle::Create(1, 50, 2, 2), TStelle::Create(1, 50, 2, 3)));
    for (const QString &text :
         {h->Stellenliste2StellenangabeKurz(sl), h->Stellenliste2Stellenangabe(sl)}) {
        TOperatorenStellenListe zurueck;
        // The compact text names no work, so slot 1 has to come from def.
        TStelle def = TStelle::Create(1, 255, 255, 255);
        QString t = text;
        h->StellenAngabe2ListeU(t, def, zurueck, 0);
        EXPECT_EQ(HoleFehler(), 0) << text.toStdString();
        TOperatorenStellenListe erwartet;
        erwartet.Copy(sl);
        EXPECT_EQ(zurueck.Count(), erwartet.Count()) << text.toStdString();
        // Stops at the shorter list, because the count check above does not end the test when the
        // counts differ.
        for (int i = 0; i < qMin(zurueck.Count(), erwartet.Count()); ++i) {
            EXPECT_EQ(zurueck.GetAlsBereich(i).Von, erwartet.GetAlsBereich(i).Von)
                << text.toStdString();
            EXPECT_EQ(zurueck.GetAlsBereich(i).Bis, erwartet.GetAlsBereich(i).Bis)
                << text.toStdString();
        }
    }
}

TEST_F(Schluessel, VerseContents)
{
    TOperatorenStellenListe sl;
    sl.SetModeBereich(true);
    sl.PutLastBereich(
        TStellenBereich::Create(TStelle::Create(1, 53, 3, 17), TStelle::Create(1, 53, 3, 18)));
    sl.PutLastBereich(
        TStellenBereich::Create(TStelle::Create(1, 53, 4, 2), TStelle::Create(1, 53, 4, 2)));
    const QByteArray t = h->StellenlisteAsBinString(sl, nullptr, 1, false);
    EXPECT_EQ(HoleFehler(), 0);
    // Each verse starts with A4 and ends with 1D, so the range 3,17-18 gives two records and 4,2 a
    // third. The literals are split after \xA4 because a hex escape takes in every hex digit that
    // follows, and "De" would become part of it.
    EXPECT_EQ(t, QByteArray("\xA4"
                            "Denn Gott hat seinen Sohn nicht gesandt.\x1D"
                            "\xA4"
                            "Wer an ihn glaubt, wird nicht gerichtet; der Vater liebt den Sohn.\x1D"
                            "\xA4"
                            "Der Vater und der Sohn und der Herr.\x1D"));
    // For a single verse the text comes without the A4 and 1D around it.
    EXPECT_EQ(h->StelleAsBinStringU(TStelle::Create(1, 53, 4, 2), nullptr, 1, false),
              QStringLiteral("Der Vater und der Sohn und der Herr."));
    EXPECT_TRUE(h->HoleZusatzinfos(TStelle::Create(1, 53, 4, 2)).isEmpty());
    LoescheFehler();
    h->StelleAsBinString(TStelle::Create(9, 53, 4, 2), nullptr, 1, false);
    EXPECT_EQ(HoleFehler(), feKeinWerk);
}

TEST_F(Schluessel, MarksAndInfoReferencesOfPlainVerses)
{
    const TStelle st = TStelle::Create(1, 53, 4, 2);
    // A verse without marks is an ordinary case: the answers are empty, and the reference lookup
    // below sets no error.
    EXPECT_TRUE(
        h->HoleStelleAuszeichnung(st, TAuszeichnung{kMarkeInfo, kMarkeInfoBibel}).isEmpty());
    EXPECT_TRUE(h->StelleAsSteuerinfo(st, nullptr, 'x').isEmpty());
    TVerweisInfo info;
    h->HoleInfoVerweisBibel(st, info);
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_TRUE(info.FText.isEmpty());
    h->HoleInfoVerweisGrafik(st, info);
    EXPECT_TRUE(info.FText.isEmpty());
    // The three lookups share one signature, so a loop over member pointers puts them through the
    // same check.
    for (auto hole : {&TPreHandler::HoleInfoVerweisBibel, &TPreHandler::HoleInfoVerweisGrafik,
                      &TPreHandler::HoleInfoVerweisKarte}) {
        // Cleared in each pass, so that an error left by one lookup cannot pass for that of the
        // next.
        LoescheFehler();
        (h->*hole)(TStelle::Create(9, 53, 4, 2), info);
        EXPECT_EQ(HoleFehler(), feKeinWerk);
    }
    LoescheFehler();
    QString s = QStringLiteral("unverändert");
    // Text with no reference to work on comes back as it was, umlaut included.
    h->ZusatzVerweisBearbeiten(s);
    EXPECT_EQ(s, QStringLiteral("unverändert"));
}

} // namespace
