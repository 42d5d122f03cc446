/*
 * Exercises a sorted list of words, each with a count and a kind, through its binary form, its
 * text export and import, and its merging and copying. Most tests build a list with Insert and
 * check the order, counts and kinds through At; the stream tests go through two helpers that run
 * Store and Load on in-memory bytes. Failures in streams and files show up as a code in a shared
 * error state read with HoleFehler, while a refused insert throws. That state outlives a single
 * call, so it has to be cleared between cases.
 */
#include "textengine/format/bib_stream.h"
#include "core/vocabulary/last_error.h"
#include "textengine/lists/word_list.h"

#include <gtest/gtest.h>

#include <limits>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

namespace {

class WordList : public ::testing::Test {
protected:
    // Cleared before and after each test because a pending error changes behaviour: Copy, for
    // instance, then leaves its target empty.
    void SetUp() override { LoescheFehler(); }
    void TearDown() override { LoescheFehler(); }
};

// Uses TExtStream, which puts no signature in front, so the result starts directly with the list's
// own header.
QByteArray gespeichert(const TWortListe &l)
{
    QByteArray daten;
    QBuffer dev(&daten);
    dev.open(QIODevice::WriteOnly);
    TExtStream s(&dev);
    l.Store(s);
    return daten;
}

// The signatur argument must match how the bytes were made: TDskStream consumes a signature before
// the list, TExtStream does not. The array is taken by value because QBuffer needs a non-const one
// to point at.
void laden(TWortListe &l, QByteArray daten, bool signatur = true)
{
    QBuffer dev(&daten);
    dev.open(QIODevice::ReadOnly);
    if (signatur) {
        TDskStream s(&dev, rwdRead);
        l.Load(s);
    } else {
        TExtStream s(&dev);
        l.Load(s);
    }
}

TEST_F(WordList, StoredFormIsByteExact)
{
    TWortListe l;
    l.Insert(std::make_unique<TWort>(QStringLiteral("Herr"), wfX1, 1));
    l.Insert(std::make_unique<TWort>(QStringLiteral("Gott"), wfNormal, 3));
    // Seven header bytes start with the duplicates flag and the count 2, low byte first. Each word
    // follows as a four-byte length, its characters, a four-byte count and one kind byte. Gott
    // precedes Herr although it was inserted second, since storing follows list order.
    EXPECT_EQ(gespeichert(l).toHex(), QByteArray("00020000000000"
                                                 "04000000"
                                                 "476f7474"
                                                 "03000000"
                                                 "01"
                                                 "04000000"
                                                 "48657272"
                                                 "01000000"
                                                 "03"));
    l.SetDuplicates(true);
    EXPECT_EQ(uint8_t(gespeichert(l)[0]), 1);
}

TEST_F(WordList, LoadReadsBackAndKeepsTheDuplicatesFlag)
{
    TWortListe l;
    l.SetDuplicates(true);
    // 70000 does not fit in 16 bits, so this also proves that the binary form keeps the full
    // count, unlike the text export.
    l.Insert(std::make_unique<TWort>(QStringLiteral("Liebe"), wfX3, 70000));
    l.Insert(std::make_unique<TWort>(QStringLiteral("Liebe"), wfNormal, 2));
    l.Insert(std::make_unique<TWort>(QStringLiteral("Äpfel"), wfThemStwWort, 1));
    QByteArray daten;
    {
        QBuffer dev(&daten);
        dev.open(QIODevice::WriteOnly);
        TDskStream s(&dev, rwdWrite);
        l.Store(s);
    }
    TWortListe r;
    laden(r, daten);
    EXPECT_EQ(HoleFehler(), 0);
    ASSERT_EQ(r.Count(), 3);
    EXPECT_TRUE(r.Duplicates());
    // Äpfel sorts after Liebe, so the default order is not that of a German dictionary.
    EXPECT_EQ(r.At(2)->Bez, QStringLiteral("Äpfel"));
    EXPECT_EQ(r.At(2)->WortTyp, wfThemStwWort);
    // Only the sum is checked, which leaves the order of the two equal words open.
    EXPECT_EQ(r.At(0)->Anz + r.At(1)->Anz, 70002);
}

TEST_F(WordList, OldStreamsCarryShortStrings)
{
    // No signature: the first short string is taken as one; the words follow
    // in the short form.
    QByteArray daten = QByteArray::fromHex("00") + QByteArray::fromHex("00010000000000")
                       + QByteArray::fromHex("03476ff6"
                                             "05000000"
                                             "01");
    TWortListe r;
    laden(r, daten);
    EXPECT_EQ(HoleFehler(), 0);
    ASSERT_EQ(r.Count(), 1);
    EXPECT_EQ(r.At(0)->Bez, QStringLiteral("Goö"));
    EXPECT_EQ(r.At(0)->Anz, 5);
}

TEST_F(WordList, DamagedStreamsGiveAnErrorNotACrash)
{
    struct Fall {
        const char *hex;
        int fehler;
    };
    // The third entry also lacks its kind byte, yet expects feDateiDefekt: the flag 05 must be
    // rejected before the words are read. In the last, the word A appears twice while the flag is
    // 0.
    const Fall faelle[] = {
        {"0002", feLesefehler},                                    // short header
        {"00ffff00000000", feLesefehler},                          // count beyond the stream
        {"05010000000000040000004141414101000000", feDateiDefekt}, // bad flag
        {"000100000000007f0000004141410000000000", feLesefehler},  // word longer than stream
        {"00010000000000020000004141", feLesefehler},              // count and kind missing
        {"0002000000000001000000410100000001010000004101000000010000", feDateiDefekt}, // duplicate
    };
    for (const Fall &f : faelle) {
        LoescheFehler();
        TWortListe r;
        laden(r, QByteArray::fromHex(f.hex), false);
        EXPECT_EQ(HoleFehler(), f.fehler) << f.hex;
    }
}

TEST_F(WordList, InsertRefusesDuplicatesUnlessAllowed)
{
    TWortListe l;
    l.Insert(std::make_unique<TWort>(QStringLiteral("Gott"), wfNormal, 1));
    EXPECT_THROW(l.Insert(std::make_unique<TWort>(QStringLiteral("Gott"), wfNormal, 1)),
                 EDuplicateWort);
    // The lookup matches on the text alone, ignoring kind and count, but it is case-sensitive.
    EXPECT_EQ(l.IndexOfWort(TWort(QStringLiteral("Gott"), wfX0, 0)), 0);
    EXPECT_EQ(l.IndexOfWort(TWort(QStringLiteral("gott"), wfX0, 0)), -1);
}

TEST_F(WordList, OderAddsCountsAndMergesKinds)
{
    struct Fall {
        TWortTyp alt, neu, erwartet;
    };
    // The merged kind is neither simply the newer nor the older one: wfX3 gives way to wfX1, while
    // wfNormal replaces neither wfX1 nor itself when wfX2 arrives.
    const Fall faelle[] = {{wfNormal, wfX3, wfX3},
                           {wfX3, wfX1, wfX1},
                           {wfX1, wfNormal, wfX1},
                           {wfNormal, wfX2, wfNormal}};
    for (const Fall &f : faelle) {
        TWortListe a, b;
        a.Insert(std::make_unique<TWort>(QStringLiteral("Gott"), f.alt, 2));
        b.Insert(std::make_unique<TWort>(QStringLiteral("Gott"), f.neu, 5));
        b.Insert(std::make_unique<TWort>(QStringLiteral("Herr"), wfNormal, 1));
        a.Oder(b);
        ASSERT_EQ(a.Count(), 2);
        EXPECT_EQ(a.At(0)->Anz, 7);
        EXPECT_EQ(a.At(0)->WortTyp, f.erwartet);
        EXPECT_EQ(b.At(0)->Anz, 5);
    }
}

TEST_F(WordList, OderSaturatesCountsFromStoredLists)
{
    // Counts come from stored lists and can be as large as the field holds.
    for (const int32_t n :
         {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}) {
        TWortListe a, b;
        a.Insert(std::make_unique<TWort>(QStringLiteral("Gott"), wfNormal, n));
        b.Insert(std::make_unique<TWort>(QStringLiteral("Gott"), wfNormal, n));
        a.Oder(b);
        // Adding either limit to itself would overflow, so the sum must stay at that limit.
        EXPECT_EQ(a.At(0)->Anz, n);
    }
}

TEST_F(WordList, LinesAndSigns)
{
    TWort w(QStringLiteral("Gott"), wfNormal, 3);
    EXPECT_EQ(w.ZeileAlsString(), QStringLiteral("Gott                            3+"));
    // Indexed by the numeric kind. Kinds 0 and 2 yield a string holding one null character, not an
    // empty string.
    const char *zeichen = "\0+\0-/*#?%~SGw";
    for (int t = 0; t <= 12; ++t) {
        w.WortTyp = static_cast<TWortTyp>(t);
        EXPECT_EQ(w.FlagAsString(), QString(QChar(zeichen[t]))) << t;
    }
    w.WortTyp = static_cast<TWortTyp>(13);
    EXPECT_EQ(w.FlagAsString(), QStringLiteral("@"));
}

TEST_F(WordList, NumberedLabelsCompareByTheirNumbers)
{
    TWortListe l;
    // Set while the list is empty, so all four words are ordered by it. Plain text order would put
    // Joh 10,1 before Joh 3,2.
    l.SetCompare(WortVergleichNummern);
    for (const char *s : {"Joh 3,16", "Joh 10,1", "Joh 3,2", "Abel"})
        l.Insert(std::make_unique<TWort>(QString::fromUtf8(s), wfNormal, 1));
    QStringList reihe;
    for (int i = 0; i < l.Count(); ++i)
        reihe << l.At(i)->Bez;
    EXPECT_EQ(reihe, QStringList({"Abel", "Joh 3,2", "Joh 3,16", "Joh 10,1"}));
}

TEST_F(WordList, ExportClampsCountsAndImportReadsThemBack)
{
    QTemporaryDir dir;
    const QString datei = dir.filePath(QStringLiteral("woerter.txt"));
    TWortListe l;
    l.Insert(std::make_unique<TWort>(QStringLiteral("Gott"), wfNormal, 70000));
    l.Insert(std::make_unique<TWort>(QStringLiteral("Größe"), wfNormal, 12));
    l.Export(datei);
    EXPECT_EQ(HoleFehler(), 0);
    // Export changes the list itself: 70000 is cut to 65535 in memory as well as in the file.
    EXPECT_EQ(l.At(0)->Anz, 65535);
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Counts are right-aligned to five places, and characters take one byte each. The literal is
    // split because the e would otherwise be read as part of the hex escape.
    EXPECT_EQ(f.readAll(), QByteArray("65535 Gott\r\n   12 Gr\xf6\xdf"
                                      "e\r\n"));

    TWortListe r;
    r.Import(datei);
    EXPECT_EQ(HoleFehler(), 0);
    ASSERT_EQ(r.Count(), 2);
    EXPECT_EQ(r.At(1)->Bez, QStringLiteral("Größe"));
    // The text lines carry no kind, so wfNormal is lost and imported words get wfX3.
    EXPECT_EQ(r.At(1)->WortTyp, wfX3);
    EXPECT_EQ(r.At(0)->Anz, 65535);
}

TEST_F(WordList, ImportWrapsCountsAndStopsAtABadLine)
{
    QTemporaryDir dir;
    const QString datei = dir.filePath(QStringLiteral("w.txt"));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("70000 Gott\n    3 Herr\nkaputt\n    4 Nie\n");
    f.close();
    TWortListe r;
    r.Import(datei);
    EXPECT_EQ(HoleFehler(), feLesefehler);
    EXPECT_EQ(GlobalFehlerText.get(), datei);
    // Words read before the bad line stay in the list; the valid line after it is not read.
    ASSERT_EQ(r.Count(), 2);
    // Import wraps where Export clamps: 70000 becomes 4464.
    EXPECT_EQ(r.At(0)->Anz, 70000 % 65536);

    LoescheFehler();
    r.Import(dir.filePath(QStringLiteral("fehlt.txt")));
    EXPECT_EQ(HoleFehler(), feDateiFehlt);
}

TEST_F(WordList, CopyStopsAtAPendingError)
{
    TWortListe a;
    a.Insert(std::make_unique<TWort>(QStringLiteral("a"), wfNormal, 1));
    a.Insert(std::make_unique<TWort>(QStringLiteral("b"), wfNormal, 1));
    TWortListe b;
    b.Copy(a);
    EXPECT_EQ(b.Count(), 2);
    SetzeFehler(feUngueltigerIndex);
    b.Copy(a);
    // The earlier two words are gone too: the target is emptied even though nothing is copied.
    EXPECT_EQ(b.Count(), 0);
    LoescheFehler();
    b.CopyFromStrings({"x", "y"});
    ASSERT_EQ(b.Count(), 2);
    EXPECT_EQ(b.At(0)->WortTyp, wfX0);
}

} // namespace
