/*
 * Checks how a search result, made of a source text, a word list and a verse list, is copied,
 * merged, cleared, written to a stream and read back. Results are built in memory, sent through
 * TBibStream over a QBuffer, and compared as exact bytes, by loading them again, or through a
 * Python reader that decodes the layout on its own. Failures surface through an error code kept
 * outside the objects, so tests clear it with LoescheFehler before they rely on HoleFehler.
 * Reading is sequential: source, words, verses, then whatever the caller stored after them.
 */
#include "textengine/format/bib_stream.h"
#include "core/vocabulary/last_error.h"
#include "textengine/lists/search_result.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

// The error code outlives a single test, so it is cleared on both sides; otherwise an error left
// by one test could fail the HoleFehler checks of the next.
class SearchResult : public ::testing::Test {
protected:
    void SetUp() override { LoescheFehler(); }
    void TearDown() override { LoescheFehler(); }
};

// Builds a result with one word, counted once, and enters each passage as a range whose start and
// end are the same verse.
std::shared_ptr<IErgebnis> ergebnis(const QString &quelle, std::initializer_list<TStelle> stellen,
                                    const QString &wort, TWortTyp typ = wfNormal)
{
    auto e = NeuesErgebnisStd();
    e->SetQuelle(quelle);
    for (const TStelle &s : stellen)
        e->GetListe()->PutVonBisS(s, s);
    e->GetWoerter()->Insert(std::make_unique<TWort>(wort, typ, 1));
    return e;
}

TEST_F(SearchResult, IdsAreUniqueAndCopyTakesTheOriginalsId)
{
    auto a = NeuesErgebnisStd();
    auto b = NeuesErgebnis(10, 1, 2, 3);
    EXPECT_NE(a->GetId(), b->GetId());
    EXPECT_GT(a->GetId(), 0u);
    a->SetQuelle(QStringLiteral("Gott"));
    a->SetTextarten(5);
    a->SetAnyLemmatisierung(true);
    a->GetListe()->PutVonBisS(TStelle::Create(1, 1, 1, 1), TStelle::Create(1, 1, 1, 1));
    a->GetWoerter()->Insert(std::make_unique<TWort>(QStringLiteral("Gott"), wfNormal, 1));
    // Copy overwrites the identity too: the two ids differed above and are equal from here on, so
    // ids are distinct only between freshly made results.
    b->Copy(*a);
    EXPECT_EQ(b->GetId(), a->GetId());
    EXPECT_EQ(b->GetQuelle(), QStringLiteral("Gott"));
    EXPECT_EQ(b->GetTextarten(), 5u);
    EXPECT_TRUE(b->GetAnyLemmatisierung());
    EXPECT_TRUE(b->GetListe()->Equ(*a->GetListe()));
    EXPECT_EQ(b->GetWoerter()->Count(), 1);
    b->Clear();
    EXPECT_EQ(b->GetListe()->Count(), 0);
    EXPECT_EQ(b->GetWoerter()->Count(), 0);
    EXPECT_TRUE(b->GetQuelle().isEmpty());
}

TEST_F(SearchResult, OderJoinsSourcesVersesAndWords)
{
    auto a = ergebnis(QStringLiteral("a"), {TStelle::Create(1, 1, 1, 1)}, QStringLiteral("Gott"));
    auto b = ergebnis(QStringLiteral("b"),
                      {TStelle::Create(1, 1, 1, 2), TStelle::Create(1, 1, 1, 1)},
                      QStringLiteral("Gott"), wfX3);
    // Set only on b, so the flag found on a after the merge must have come through Oder.
    b->SetAnyLemmatisierung(true);
    a->Oder(*b);
    EXPECT_EQ(a->GetQuelle(), QStringLiteral("a;b"));
    // Three passages went in, but 1,1,1,1 is in both results and is kept once.
    EXPECT_EQ(a->GetListe()->Count(), 2);
    ASSERT_EQ(a->GetWoerter()->Count(), 1);
    // The same word from both sides becomes one entry: the counts add up, 1 + 1 = 2, and the type
    // ends as b's wfX3.
    EXPECT_EQ(a->GetWoerter()->At(0)->Anz, 2);
    EXPECT_EQ(a->GetWoerter()->At(0)->WortTyp, wfX3);
    EXPECT_TRUE(a->GetAnyLemmatisierung());
}

TEST_F(SearchResult, StoredFormIsSourceWordsThenVerses)
{
    auto a = ergebnis(QStringLiteral("Gö"), {TStelle::Create(1, 2, 3, 4)}, QStringLiteral("x"));
    QByteArray daten;
    QBuffer dev(&daten);
    dev.open(QIODevice::WriteOnly);
    TBibStream s(&dev, nullptr, rwdWrite);
    a->Store(s);
    // Skips the signature, one length byte plus 32 characters. Then follow the source with its
    // length (02, G, F6 for ö in one byte), the word list header with a little-endian count of 1,
    // the word as length, text, count and type, the verse list header, and four bytes for the
    // single verse.
    EXPECT_EQ(daten.mid(33).toHex(), QByteArray("0247f6"
                                                "00010000000000"
                                                "01000000"
                                                "78"
                                                "01000000"
                                                "01"
                                                "0000010000000000"
                                                "01020304"));

    QBuffer rdev(&daten);
    rdev.open(QIODevice::ReadOnly);
    TBibStream r(&rdev, nullptr, rwdRead);
    auto b = NeuesErgebnisStd();
    // Load must leave the id alone, unlike Copy, because the stored form carries none.
    const uint32_t id = b->GetId();
    b->Load(r);
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(b->GetId(), id);
    EXPECT_EQ(b->GetQuelle(), QStringLiteral("Gö"));
    EXPECT_TRUE(b->GetListe()->Equ(*a->GetListe()));
    EXPECT_EQ(b->GetWoerter()->At(0)->Bez, QStringLiteral("x"));
}

// A display's record as a saved desktop holds it: a result, the current
// passage, then the next window's data. After the work is removed the record
// still reads whole and without an error, so that the windows after it are
// read from where they begin.
TEST_F(SearchResult, ARecordOfAWorkNoLongerLoadedReadsWholeWithoutAnError)
{
    auto vorher = NeuesWerkRepository();
    vorher->Add(57, 1);
    auto a = ergebnis(QStringLiteral("Joh 3,16"), {TStelle::Create(1, 53, 3, 16)},
                      QStringLiteral("Welt"));
    QByteArray daten;
    {
        QBuffer dev(&daten);
        dev.open(QIODevice::WriteOnly);
        TBibStream s(&dev, vorher, rwdWrite);
        a->Store(s);
        s.WriteStelle(TStelle::Create(1, 53, 3, 16));
        s.WriteStringAlsShort(QStringLiteral("TGrafikForm"));
    }

    struct Fall {
        const char *was;
        std::shared_ptr<IWerkRepository> repo;
        // Slot expected in the passage read after the result: 1 while the repository knows the
        // work, 0 once it doesn't.
        uint8_t slot;
    };
    auto nachher = NeuesWerkRepository(); // the work is gone
    for (const Fall &f : {Fall{"loaded", vorher, 1}, Fall{"removed", nachher, 0}}) {
        LoescheFehler();
        QBuffer dev(&daten);
        dev.open(QIODevice::ReadOnly);
        TBibStream r(&dev, f.repo, rwdRead);
        auto b = NeuesErgebnisStd();
        b->Load(r);
        EXPECT_EQ(HoleFehler(), 0) << f.was;
        ASSERT_EQ(b->GetListe()->Count(), 1) << f.was;
        // The verse list keeps slot 1 in both cases; only the separate passage read by ReadStelle
        // is resolved against the repository.
        EXPECT_EQ(b->GetListe()->GetAlsEinzel(0), TStelle::Create(1, 53, 3, 16)) << f.was;
        EXPECT_EQ(r.ReadStelle(), TStelle::Create(f.slot, 53, 3, 16)) << f.was;
        EXPECT_EQ(HoleFehler(), 0) << f.was;
        // Reading this string correctly shows that the result and passage took up the same number
        // of bytes with and without the work.
        EXPECT_EQ(r.ReadStringAlsShort(), QStringLiteral("TGrafikForm")) << f.was;
    }
}

TEST_F(SearchResult, ADamagedWordListLeavesTheVerseListEmpty)
{
    // Source "a", then only two bytes of the seven-byte word list header, so the data ends inside
    // the word count.
    QByteArray daten = QByteArray::fromHex("0161"
                                           "00ff");
    QBuffer dev(&daten);
    dev.open(QIODevice::ReadOnly);
    TExtStream roh(&dev);
    TBibStream r(&dev, nullptr, rwdRead); // no signature: the source is the first short string
    // Starts with a verse in the list, so the empty list checked below can only be the effect of
    // Load.
    auto b = ergebnis(QStringLiteral("alt"), {TStelle::Create(1, 1, 1, 1)}, QStringLiteral("w"));
    b->Load(r);
    EXPECT_EQ(HoleFehler(), feLesefehler);
    EXPECT_EQ(b->GetListe()->Count(), 0);
}

} // namespace

#include <QProcess>

namespace {

// An independent reader of the stream form, so that writer and reader here
// cannot share one misreading of the layout.
const char *const kPythonLeser = R"PY(
import struct, sys
sys.stdout.reconfigure(encoding='utf-8')
d = sys.stdin.buffer.read()
n = d[0]; sig = d[1:1+n].decode('cp1252'); p = 1 + n
assert sig == 'Qiv-Signatur Version 11.00.07.01', sig
n = d[p]; quelle = d[p+1:p+1+n].decode('cp1252'); p += 1 + n
dup, anz, z1, z2 = struct.unpack_from('<BHHH', d, p); p += 7
assert z1 == 0 and z2 == 0
woerter = []
for _ in range(anz):
    (l,) = struct.unpack_from('<i', d, p); p += 4
    w = d[p:p+l].decode('utf-8'); p += l
    c, t = struct.unpack_from('<iB', d, p); p += 5
    woerter.append('%s/%d/%d' % (w, c, t))
modus, null, anz, z1, z2 = struct.unpack_from('<BBHHH', d, p); p += 8
assert null == 0 and z1 == 0 and z2 == 0
stellen = []
for _ in range(anz):
    k = 8 if modus else 4
    stellen.append('.'.join(str(b) for b in d[p:p+k])); p += k
assert p == len(d), (p, len(d))
print('|'.join([quelle, str(dup), ';'.join(woerter), str(modus), ';'.join(stellen)]))
)PY";

TEST(SearchResultFormat, AnIndependentReaderAgrees)
{
    // A plain TEST has no fixture to clear the error code.
    LoescheFehler();
    auto e = NeuesErgebnisStd();
    e->SetQuelle(QStringLiteral("#Gnade (Röm)"));
    e->GetWoerter()->Insert(std::make_unique<TWort>(QStringLiteral("Gnade"), wfNormal, 12));
    // 70000 doesn't fit in 16 bits, and the word takes 7 bytes in UTF-8 for 5 letters, so a narrow
    // count or a length in characters would show up.
    e->GetWoerter()->Insert(std::make_unique<TWort>(QStringLiteral("Größe"), wfX3, 70000));
    // A real range switches the whole list to pairs of eight bytes per entry; the single verse 1,7
    // is then written as start and end alike, and comes first although it was added second.
    e->GetListe()->PutVonBisS(TStelle::Create(2, 55, 3, 24), TStelle::Create(2, 55, 3, 26));
    e->GetListe()->PutVonBisS(TStelle::Create(2, 55, 1, 7), TStelle::Create(2, 55, 1, 7));
    QByteArray daten;
    QBuffer dev(&daten);
    dev.open(QIODevice::WriteOnly);
    TBibStream s(&dev, nullptr, rwdWrite);
    e->Store(s);

    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(kPythonLeser)});
    ASSERT_TRUE(p.waitForStarted(20000));
    p.write(daten);
    // The script reads standard input to its end, so without closing the channel it would wait
    // until the timeout.
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(20000));
    // A failed assert in the script, such as bytes left over at the end, gives a non-zero exit
    // code and its message on standard error.
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    EXPECT_EQ(
        QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
        QStringLiteral(
            "#Gnade (Röm)|0|Gnade/12/1;Größe/70000/5|1|2.55.1.7.2.55.1.7;2.55.3.24.2.55.3.26"));
}

} // namespace
