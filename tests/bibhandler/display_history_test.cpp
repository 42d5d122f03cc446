// The back and forward history of a text display and its round trip through
// the passage stream of a saved desktop.

#include "tests/bibhandler/display_fixture.h"

#include "bibhandler/ui/display_history.h"

namespace {

class DisplayHistory : public TextDisplayTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TextDisplayTest::SetUp());
        TStil s;
        s.Arten = 1;
        auto erg = ergebnis({{ps(23, 1), ps(23, 6)}});
        erg->SetQuelle(QStringLiteral("Ps 23"));
        d->ParInit(s, *erg, nullptr, 0);
        d->grab();
    }
    // Three entries: Ps 23,1, Ps 24,1, Ps 25,1; the position at the last.
    void dreiEintraege()
    {
        d->ZVSpeichern();
        d->GoNKapitel();
        d->ZVSpeichern();
        d->GoNKapitel();
        d->ZVSpeichern();
    }
    // The bytes d stores, with the works of the handler.
    QByteArray speichereD() const { return gespeichert(*d, GlobalBibHandler->WerkRepository()); }
    // A new display loaded from the bytes.
    std::unique_ptr<TTextAnzeige> ladeNeu(const QByteArray &Bytes)
    {
        auto b = neu();
        geladen(*b, Bytes, GlobalBibHandler->WerkRepository());
        return b;
    }
};

TEST_F(DisplayHistory, BackAndForwardRestoreTheStoredStates)
{
    EXPECT_FALSE(d->ZVEnabledListe());
    dreiEintraege();
    ASSERT_EQ(d->ZurueckVor.ZVCaptions.size(), 3);
    EXPECT_EQ(d->ZurueckVor.ZVPosition, 2);
    EXPECT_TRUE(d->ZurueckVor.ZVCaptions[0].startsWith(QStringLiteral("Ps 23|")));
    EXPECT_TRUE(d->ZVEnabledZurueck());
    EXPECT_FALSE(d->ZVEnabledVor());
    d->ZVVor(); // at the last entry: nothing
    EXPECT_EQ(oben(), ps(25, 1));
    d->ZVZurueck();
    EXPECT_EQ(oben(), ps(24, 1));
    d->ZVZurueck();
    EXPECT_EQ(oben(), ps(23, 1));
    EXPECT_FALSE(d->ZVEnabledZurueck());
    d->ZVZurueck(); // at the first entry: nothing
    EXPECT_EQ(d->ZurueckVor.ZVPosition, 0);
    d->ZVVor();
    EXPECT_EQ(oben(), ps(24, 1));
    d->ZVHolen(7); // outside: ignored
    EXPECT_EQ(d->ZurueckVor.ZVPosition, 1);
}

TEST_F(DisplayHistory, GoingBackSavesThePresentStateFirst)
{
    dreiEintraege();
    d->GoNKapitel(); // moved after the last entry was stored
    ASSERT_EQ(oben(), ps(26, 1));
    d->ZVZurueck();
    EXPECT_EQ(oben(), ps(24, 1));
    d->ZVVor();
    EXPECT_EQ(oben(), ps(26, 1));
}

TEST_F(DisplayHistory, StoringAfterGoingBackDropsTheForwardEntries)
{
    dreiEintraege();
    d->ZVZurueck();
    d->ZVZurueck();
    d->GoNBuch();
    d->ZVSpeichern();
    ASSERT_EQ(d->ZurueckVor.ZVCaptions.size(), 2);
    EXPECT_EQ(d->ZurueckVor.ZVPosition, 1);
    EXPECT_FALSE(d->ZVEnabledVor());
    d->ZVZurueck();
    EXPECT_EQ(oben(), ps(23, 1));
}

TEST_F(DisplayHistory, TheHistoryRoundTripsThroughTheStream)
{
    dreiEintraege();
    d->ZVZurueck();
    auto b = ladeNeu(speichereD());
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(b->AO->goAkt.St, ps(24, 1));
    EXPECT_EQ(b->ZurueckVor.ZVPosition, 1);
    EXPECT_EQ(b->ZurueckVor.ZVCaptions, d->ZurueckVor.ZVCaptions);
    b->grab();
    b->ZVZurueck();
    EXPECT_EQ(b->AO->goAkt.St, ps(23, 1));
    b->ZVHolen(2);
    EXPECT_EQ(b->AO->goAkt.St, ps(25, 1));
}

TEST_F(DisplayHistory, ADamagedHistoryStopsWhereTheStreamEnds)
{
    dreiEintraege();
    // Cut the last entry's bytes short.
    QByteArray daten = speichereD();
    daten.chop(10);
    auto b = ladeNeu(daten);
    EXPECT_EQ(HoleFehler(), 17);
    LoescheFehler();
    EXPECT_EQ(b->ZurueckVor.ZVCaptions.size(), 2);
    EXPECT_LE(b->ZurueckVor.ZVPosition, 1);
    b->ZVHolen(0);
    EXPECT_EQ(b->AO->goAkt.St, ps(23, 1));
}

TEST_F(DisplayHistory, AnOldSignatureIsLoadedWithoutHistory)
{
    dreiEintraege();
    QByteArray daten = speichereD();
    // The signature's version "11.00.07.01" becomes "09.00.07.01".
    const int at = daten.indexOf("11.00.07.01");
    ASSERT_GT(at, 0);
    daten[at] = '0';
    daten[at + 1] = '9';
    auto b = ladeNeu(daten);
    LoescheFehler();
    EXPECT_FALSE(b->ZVEnabledListe());
}

} // namespace
