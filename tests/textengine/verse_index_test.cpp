/*
 * Drives TBax through its whole cycle: a text list of verses and positions is built into tables,
 * written as a binary index, read back, queried by place or running number, and exported as text
 * again. Outcomes are checked through HoleFehler, and a pending error outlasts being read, so
 * steps that are meant to fail are followed by LoescheFehler before the next check. The fixture
 * gives its tests a temporary directory and a captured log; expected positions and numbers follow
 * from the short verse lists written at the start of a test. Damaged files, gaps and the switch to
 * the larger format are covered by the later tests.
 */
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "textengine/format/verse_index.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// Spaces in the hex text only group the fields for the eye and are dropped before decoding.
QByteArray fromHex(const char *hex)
{
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

// GoogleTest builds a new fixture object for each test, so file names such as a.ps2 can be reused
// without one test seeing another's files.
class VerseIndex : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The error state and the hooks live outside the fixture, so they are cleared here as well
        // as in TearDown; a leftover from an earlier test would otherwise fail the first
        // HoleFehler check.
        LoescheFehler();
        resetEngineHooks();
        // The hook captures this. It must not be called once the fixture is gone, which is why
        // TearDown resets the hooks.
        GlobalLog = [this](const QString &l) { log << l; };
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        LoescheFehler();
        resetEngineHooks();
    }
    QString path(const QString &n) const { return dir.path() + QLatin1Char('/') + n; }
    QString writePass(const QString &name, const QByteArray &text)
    {
        QFile f(path(name));
        // EXPECT and not ASSERT, because GoogleTest's fatal assertions need a function returning
        // void and this one returns the path.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        // The file is closed, and its buffered bytes written out, when f is destroyed on return,
        // so the caller can hand the path straight to Generate.
        return path(name);
    }
    QByteArray read(const QString &name)
    {
        QFile f(name);
        // A file that can't be opened yields an empty array, so a failed WriteFile or Export shows
        // up as a mismatch in the caller's comparison.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeBytes(const QString &name, const QByteArray &data)
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    // 1:1:2 and 1:1:3 share their text, and so do 1:2:2 and 1:2:3 at the
    // end of their chapter; book 2 has one chapter.
    void mitGeteiltenVersen(TBax &bax)
    {
        bax.Generate(writePass(QStringLiteral("f.ps2"),
                               "1 1 1 0\r\n1 1 2 10\r\n1 1 3 10\r\n1 1 4 25\r\n1 2 1 30\r\n"
                               "1 2 2 40\r\n1 2 3 40\r\n2 1 1 50\r\n2 1 2 60\r\n"),
                     0);
        // A fatal failure here leaves only this helper; the calling test would carry on with the
        // index it has.
        ASSERT_EQ(HoleFehler(), 0);
    }
    QTemporaryDir dir;
    QStringList log;
};

// Two chapters with verses at 0, 10, 20 and at 30, 40, which gives the running numbers 0 to 4. The
// lines end in CRLF because Export writes CRLF and its output is compared with this text byte for
// byte.
const QByteArray kPass = "1 1 1 0\r\n1 1 2 10\r\n1 1 3 20\r\n1 2 1 30\r\n1 2 2 40\r\n";

TEST_F(VerseIndex, GoldenBytesOfAFormat220File)
{
    TBax bax;
    bax.Create(QString());
    EXPECT_EQ(HoleFehler(), feIndexNichtGeoeffnet);
    // The error just provoked has to go, or the check after Generate would report it again.
    LoescheFehler();
    bax.Generate(writePass(QStringLiteral("a.ps2"), kPass), 0);
    ASSERT_EQ(HoleFehler(), 0);
    bax.WriteFile(path(QStringLiteral("a.bax")));
    ASSERT_EQ(HoleFehler(), 0);

    QByteArray expected(256, '\0');
    // The text is exactly 32 bytes long, so replacing 32 bytes keeps the header at 256 and the
    // next byte is index 32.
    expected.replace(0, 32, "Bibel-Arbeit-Index  Format V2.20");
    expected[32] = 0x1A;
    expected += fromHex("1A010000 0200 1C010000 0800 24010000 1000 34010000 0A000000");
    expected += fromHex("0101");
    expected += fromHex("0102 00000000 0000");
    expected += fromHex("0103 00000000 0000  0102 1E000000 0300");
    // Offsets count from the first verse of the chapter. Chapter 2 starts at 30, so 1:2:2 is
    // stored as 10 and selecting it gives 30 + 10 = 40.
    expected += fromHex("0000 0A00 1400 0000 0A00");
    const QByteArray actual = read(path(QStringLiteral("a.bax")));
    // 256 bytes of header, 26 of table offsets and lengths, then 2, 8 and 16 bytes of ranges and 5
    // * 2 bytes of verse offsets make 318.
    EXPECT_EQ(actual.size(), 318);
    // Comparing as spaced hex makes a mismatch readable in the failure message.
    EXPECT_EQ(actual.toHex(' '), expected.toHex(' '));
    // QStringList::contains matches whole entries, so the trailing space is part of what is
    // expected.
    EXPECT_TRUE(log.contains(QStringLiteral("Anzahl (B,K,V):1 2 5 ")));
}

TEST_F(VerseIndex, SelectingTheVerseItStandsOnAndAfterAFailedSelection)
{
    TBax bax;
    bax.Generate(writePass(QStringLiteral("a.ps2"), kPass), 0);
    ASSERT_EQ(HoleFehler(), 0);
    struct Fall {
        TStelle st;
        int fehler;
        int32_t vpos; // when no error
    };
    // 1:1:2 again; 1:2:9 moves to chapter 2 and fails on the verse, which
    // leaves the verse number 2 behind; 1:2:2 must still be found anew.
    const Fall faelle[] = {
        {TStelle::Create(1, 1, 1, 2), 0, 10},
        {TStelle::Create(1, 1, 1, 2), 0, 10},
        {TStelle::Create(1, 1, 2, 9), feVersZuGross, 0},
        {TStelle::Create(1, 1, 2, 2), 0, 40},
        {TStelle::Create(1, 1, 2, 2), 0, 40},
        {TStelle::Create(1, 1, 1, 3), 0, 20},
    };
    // The order of the cases matters: each selection starts from where the one before left the
    // index, and the failing case sets up the one after it.
    for (const Fall &f : faelle) {
        LoescheFehler();
        bax.SetStelle(f.st);
        EXPECT_EQ(HoleFehler(), f.fehler) << int(f.st.K) << ':' << int(f.st.V);
        if (f.fehler == 0) {
            EXPECT_EQ(bax.VPos, f.vpos) << int(f.st.K) << ':' << int(f.st.V);
            EXPECT_EQ(bax.GetStelle(), f.st);
        }
    }
    LoescheFehler();
}

// Where the next record begins, for the reader's hint: the next verse of
// the chapter with a position of its own, else the first verse of the next
// chapter of the book, else none.
TEST_F(VerseIndex, PositionOfTheFollowingRecord)
{
    TBax bax;
    mitGeteiltenVersen(bax);
    struct Fall {
        uint8_t b, k, v;
        int32_t folge;
    };
    const Fall faelle[] = {
        {1, 1, 1, 10}, {1, 1, 2, 25}, {1, 1, 3, 25}, {1, 1, 4, 30}, {1, 2, 1, 40},
        {1, 2, 2, -1}, {1, 2, 3, -1}, {2, 1, 1, 60}, {2, 1, 2, -1},
    };
    for (const Fall &f : faelle) {
        bax.SetStelle(TStelle::Create(1, f.b, f.k, f.v));
        ASSERT_EQ(HoleFehler(), 0);
        EXPECT_EQ(bax.FolgePos(), f.folge) << int(f.b) << ' ' << int(f.k) << ':' << int(f.v);
    }
    // A failed selection leaves no hint.
    bax.SetStelle(TStelle::Create(1, 1, 1, 9));
    EXPECT_EQ(HoleFehler(), feVersZuGross);
    EXPECT_EQ(bax.FolgePos(), -1);
    LoescheFehler();
}

// Reading in order steps within the chapter to the next verse with a record
// of its own; at the chapter's end, or without a selection, nothing moves
// and the caller takes the long way.
TEST_F(VerseIndex, StepToTheNextVerseWithARecordOfItsOwn)
{
    TBax bax;
    mitGeteiltenVersen(bax);
    struct Fall {
        uint8_t k, v;
        bool weiter;
        uint8_t nachV;
        int32_t vpos;
    };
    const Fall faelle[] = {
        {1, 1, true, 2, 10}, {1, 2, true, 4, 25}, {1, 3, true, 4, 25},
        {1, 4, false, 4, 25}, {2, 1, true, 2, 40}, {2, 2, false, 2, 40},
        {2, 3, false, 3, 40},
    };
    for (const Fall &f : faelle) {
        bax.SetStelle(TStelle::Create(1, 1, f.k, f.v));
        ASSERT_EQ(HoleFehler(), 0);
        EXPECT_EQ(bax.NaechsterEigenerVers(), f.weiter) << int(f.k) << ':' << int(f.v);
        EXPECT_EQ(bax.GetStelle(), TStelle::Create(1, 1, f.k, f.nachV)) << int(f.k) << ':' << int(f.v);
        // When the step fails, place and position must both be unchanged: from 1:2:2 verse 3
        // follows, but it shares position 40, so the index stays on verse 2.
        EXPECT_EQ(bax.VPos, f.vpos) << int(f.k) << ':' << int(f.v);
        // What it stepped to is what selecting that verse gives.
        const int32_t nr = bax.VNr, folge = bax.FolgePos();
        bax.SetStelle(TStelle::Create(1, 1, f.k, f.nachV));
        EXPECT_EQ(bax.VNr, nr);
        EXPECT_EQ(bax.VPos, f.vpos);
        EXPECT_EQ(bax.FolgePos(), folge);
    }
    bax.SetStelle(TStelle::Create(1, 1, 1, 9));
    EXPECT_EQ(HoleFehler(), feVersZuGross);
    LoescheFehler();
    EXPECT_FALSE(bax.NaechsterEigenerVers());
}

TEST_F(VerseIndex, ReadBackSelectAndExport)
{
    TBax gen;
    gen.Generate(writePass(QStringLiteral("a.ps2"), kPass), 0);
    gen.WriteFile(path(QStringLiteral("a.bax")));

    TBax bax;
    // The file was written as a.bax; opening it under the upper-case name has to succeed as well.
    bax.Create(path(QStringLiteral("A.BAX")));
    ASSERT_EQ(HoleFehler(), 0);
    EXPECT_EQ(bax.AktU, 1);
    bax.SetStelle(TStelle::Create(1, 1, 2, 2));
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(bax.VPos, 40);
    // Running numbers start at 0 and go on across chapters: three verses lie before chapter 2, and
    // verse 2 is one past its first, so 3 + 1 = 4.
    EXPECT_EQ(bax.VNr, 4);

    TStelle st = TStelle::Create(1, 0, 0, 0);
    // Only the running number picks the place; book, chapter and verse go in as 0 and come back
    // filled.
    bax.StelleAnhandNr(st, 3);
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(st, TStelle::Create(1, 1, 2, 1));
    bax.StelleAnhandNr(st, 0);
    EXPECT_EQ(st, TStelle::Create(1, 1, 1, 1));

    bax.Export(path(QStringLiteral("a.psx")));
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(read(path(QStringLiteral("a.psx"))), kPass);
}

TEST_F(VerseIndex, SelectionErrors)
{
    TBax bax;
    bax.Generate(writePass(QStringLiteral("a.ps2"), kPass), 0);
    // The upper limits belong to the selected chapter: 1:2:3 is too large because chapter 2 ends
    // at verse 2, while 1:1:3 in the last row is valid. That row also shows that the earlier
    // failures don't spoil a later selection.
    struct Row {
        TStelle st;
        int error;
    } rows[] = {
        {TStelle::Create(1, 2, 1, 1), feBuchNichtImIndex},
        {TStelle::Create(1, 0, 1, 1), feBuchNichtImIndex},
        {TStelle::Create(1, 1, 0, 1), feKapitelZuKlein},
        {TStelle::Create(1, 1, 3, 1), feKapitelZuGross},
        {TStelle::Create(1, 1, 1, 0), feVersZuKlein},
        {TStelle::Create(1, 1, 2, 3), feVersZuGross},
        {TStelle::Create(1, 1, 1, 3), 0},
    };
    for (const Row &r : rows) {
        LoescheFehler();
        bax.SetStelle(r.st);
        EXPECT_EQ(HoleFehler(), r.error) << int(r.st.B) << ":" << int(r.st.K) << ":" << int(r.st.V);
    }
    LoescheFehler();
}

TEST_F(VerseIndex, MovingOverBooksWithoutApocrypha)
{
    // Books 39 and 50 with nothing between: GetAnz counts the gap of 11.
    const QByteArray pass = "39 1 1 0\n39 1 2 5\n39 2 1 9\n50 1 1 20\n50 1 2 30\n";
    TBax bax;
    bax.Generate(writePass(QStringLiteral("b.ps2"), pass), 0);
    ASSERT_EQ(HoleFehler(), 0);
    // The count spans the first to the last book, absent ones included: 50 - 39 + 1 = 12. A number
    // inside that span, such as 45 below, can therefore still be missing.
    EXPECT_EQ(bax.AnzahlBuecher(), 12);
    bax.SetAkt_B(45);
    EXPECT_EQ(HoleFehler(), feBuchNichtImIndex);
    LoescheFehler();

    // 39:2:1 is the last verse of book 39, so the next step has to leave the book.
    bax.SetStelle(TStelle::Create(1, 39, 2, 1));
    bax.NextStelle(); // the next book is absent
    EXPECT_EQ(HoleFehler(), feBuchNichtImIndex);
    LoescheFehler();

    bax.SetStelle(TStelle::Create(1, 50, 1, 2));
    bax.NextStelle();
    EXPECT_EQ(HoleFehler(), feKeinWeiteres);
    // Running off either end reports feKeinWeiteres and keeps the place, so PrevStelle below goes
    // on from 50:1:2.
    EXPECT_EQ(bax.GetStelle(), TStelle::Create(1, 50, 1, 2));
    LoescheFehler();
    bax.PrevStelle();
    EXPECT_EQ(bax.GetStelle(), TStelle::Create(1, 50, 1, 1));
    bax.FirstStelle();
    EXPECT_EQ(bax.GetStelle(), TStelle::Create(1, 39, 1, 1));
    bax.PrevStelle();
    EXPECT_EQ(HoleFehler(), feKeinWeiteres);
    LoescheFehler();
    bax.NextKapitel();
    EXPECT_EQ(bax.GetStelle(), TStelle::Create(1, 39, 2, 1));
    bax.NextStelle();
    EXPECT_EQ(HoleFehler(), feBuchNichtImIndex);
    EXPECT_EQ(bax.GetStelle(), TStelle::Create(1, 39, 2, 1));
    LoescheFehler();

    // Running number of a chapter's first verse lands on its VMin.
    TStelle st;
    // Verses of absent books take no number: 39:1:1, 39:1:2 and 39:2:1 are 0 to 2, so 3 is 50:1:1
    // although ten book numbers lie between.
    bax.StelleAnhandNr(st, 3);
    EXPECT_EQ(st.B, 50);
    EXPECT_EQ(st.K, 1);
    EXPECT_EQ(st.V, 1);
    bax.StelleAnhandNr(st, 2);
    // The U part is compared with itself, as this test sets no value for it.
    EXPECT_EQ(st, TStelle::Create(st.U, 39, 2, 1));

    bax.WriteFile(path(QStringLiteral("b.bax")));
    TBax back;
    back.Create(path(QStringLiteral("b.bax")));
    ASSERT_EQ(HoleFehler(), 0);
    back.Export(path(QStringLiteral("b.psx")));
    // The list went in with bare LF and comes out with CRLF, so the expected text is converted
    // first.
    EXPECT_EQ(read(path(QStringLiteral("b.psx"))), QByteArray(pass).replace("\n", "\r\n"));
}

TEST_F(VerseIndex, ReserveSlotsStayZero)
{
    TBax bax;
    bax.Generate(writePass(QStringLiteral("a.ps2"), kPass), 3);
    // Five verses plus three reserve places; each place takes two bytes, hence the six extra zero
    // bytes at the end of the file.
    EXPECT_EQ(bax.AnzahlVersplaetze(), 8);
    bax.WriteFile(path(QStringLiteral("r.bax")));
    const QByteArray f = read(path(QStringLiteral("r.bax")));
    EXPECT_EQ(f.size(), 318 + 6);
    EXPECT_EQ(f.right(6), QByteArray(6, '\0'));

    TBax big;
    big.Generate(writePass(QStringLiteral("a.ps2"), kPass), 254);
    // The second argument isn't a plain count over its whole range: 3 adds 3 places, but 254 adds
    // 2540.
    EXPECT_EQ(big.AnzahlVersplaetze(), 5 + 2540);
}

TEST_F(VerseIndex, Format300WhenRunningNumbersPass65535)
{
    // Book 1 with 255 chapters of 255 verses (65,025), then book 2 with two
    // chapters of 255 and two of one verse: the last chapter's VorVerse is 65536.
    QByteArray pass;
    pass.reserve(1 << 21);
    int pos = 0;
    auto line = [&](int b, int k, int v) {
        pass += QByteArray::number(b) + ' ' + QByteArray::number(k) + ' ' + QByteArray::number(v)
                + ' ' + QByteArray::number(pos) + '\n';
        // Positions grow by 2 per line, so the verse with running number n stands at 2 * n. The
        // last one, 65536, is expected at 131072.
        pos += 2;
    };
    for (int k = 1; k <= 255; ++k)
        for (int v = 1; v <= 255; ++v)
            line(1, k, v);
    for (int k = 1; k <= 2; ++k)
        for (int v = 1; v <= 255; ++v)
            line(2, k, v);
    line(2, 3, 1);
    line(2, 4, 1);
    TBax bax;
    bax.Generate(writePass(QStringLiteral("g.ps2"), pass), 0);
    ASSERT_EQ(HoleFehler(), 0);
    bax.WriteFile(path(QStringLiteral("g.bax")));
    ASSERT_EQ(HoleFehler(), 0);
    EXPECT_TRUE(bax.IstFormat300());
    const QByteArray f = read(path(QStringLiteral("g.bax")));
    EXPECT_EQ(f.left(32), QByteArray("Bibel-Arbeit-Index  Format V3.00"));
    const int kapitel = 259;
    const int plaetze = 65537;
    // The sizes of the 2.20 layout plus one more 16-bit word per chapter at the end, which holds
    // the high half of its VorVerse.
    EXPECT_EQ(f.size(), 282 + 2 + 2 * 8 + kapitel * 8 + plaetze * 2 + kapitel * 2);
    // The high word of the last chapter is 1.
    EXPECT_EQ(uint8_t(f[f.size() - 2]), 1);

    TBax back;
    back.Create(path(QStringLiteral("g.bax")));
    ASSERT_EQ(HoleFehler(), 0);
    back.SetStelle(TStelle::Create(1, 2, 4, 1));
    EXPECT_EQ(back.VNr, 65536);
    EXPECT_EQ(back.VPos, 65536 * 2);

    // Byte 28 alone decides the format: a 2.20 reading misses the high words.
    QByteArray patched = f;
    patched[28] = '2';
    writeBytes(path(QStringLiteral("p.bax")), patched);
    TBax alt;
    alt.Create(path(QStringLiteral("p.bax")));
    ASSERT_EQ(HoleFehler(), 0);
    EXPECT_FALSE(alt.IstFormat300());
    alt.SetStelle(TStelle::Create(1, 2, 4, 1));
    // Without the high word only the low half of 65536 is left, which is 0, and verse 1 adds
    // nothing to it.
    EXPECT_EQ(alt.VNr, 0);
}

TEST_F(VerseIndex, DamagedFiles)
{
    TBax gen;
    gen.Generate(writePass(QStringLiteral("a.ps2"), kPass), 0);
    gen.WriteFile(path(QStringLiteral("a.bax")));
    const QByteArray good = read(path(QStringLiteral("a.bax")));

    // Overwrites as many bytes as it is given, so the file keeps its length and the other offsets
    // stay valid; each row damages one spot.
    auto patched = [&](int offset, const QByteArray &bytes) {
        QByteArray d = good;
        d.replace(offset, bytes.size(), bytes);
        return d;
    };
    // Two kinds of damage are told apart: data that ends too early gives feLesefehler, values that
    // contradict the limits or each other give feDateiDefekt. The range rows claim more entries
    // than their tables hold, for instance chapters 1 to 9 where there are two.
    struct Row {
        const char *what;
        QByteArray data;
        int error;
    } rows[] = {
        {"short header", good.left(270), feLesefehler},
        {"negative offset", patched(256, fromHex("FFFFFFFF")), feDateiDefekt},
        {"LenU not 2", patched(260, fromHex("0300")), feDateiDefekt},
        {"too many books", patched(266, fromHex("0810")), feDateiDefekt},
        {"verse table past the end", patched(278, fromHex("00100000")), feLesefehler},
        {"too many verse plaetze", patched(278, fromHex("02000800")), feDateiDefekt},
        {"book range beyond its table", patched(282, fromHex("0105")), feDateiDefekt},
        {"chapter entry beyond its table", patched(284, fromHex("0109")), feDateiDefekt},
        {"verse range beyond its table", patched(300, fromHex("01FF")), feDateiDefekt},
        {"truncated tables", good.left(300), feLesefehler},
    };
    for (const Row &r : rows) {
        LoescheFehler();
        writeBytes(path(QStringLiteral("d.bax")), r.data);
        TBax bax;
        bax.Create(path(QStringLiteral("d.bax")));
        EXPECT_EQ(HoleFehler(), r.error) << r.what;
        // The error text has to name the file that was being read.
        EXPECT_EQ(GlobalFehlerText.get(), path(QStringLiteral("d.bax"))) << r.what;
        // Whatever was read, selections stay inside the tables.
        LoescheFehler();
        // No results are compared here. The calls are made so that an access outside the tables
        // left by a failed read can surface as a crash.
        bax.SetStelle(TStelle::Create(1, 1, 2, 2));
        TStelle st;
        bax.StelleAnhandNr(st, 2);
        bax.Export(path(QStringLiteral("d.psx")));
    }
    LoescheFehler();
    TBax missing;
    missing.Create(path(QStringLiteral("fehlt.bax")));
    EXPECT_EQ(HoleFehler(), feDateiFehlt);
}

TEST_F(VerseIndex, LongChapterStopsTheBuild)
{
    // Verse 2 lies 9000 past verse 1, which is only logged. Verse 3 lies 70000 past the chapter's
    // start, more than a 16-bit offset can hold (65535), and that ends the build.
    const QByteArray pass = "1 1 1 0\n1 1 2 9000\n1 1 3 70000\n";
    TBax bax;
    bax.Generate(writePass(QStringLiteral("l.ps2"), pass), 0);
    EXPECT_EQ(HoleFehler(), feUngueltigerIndex);
    EXPECT_EQ(GlobalFehlerText.get(), QStringLiteral("Kapitel mehr als 64KByte"));
    EXPECT_TRUE(log.contains(QStringLiteral("Block > 8000 Zeichen (9000) 1 1 1 0")));
    EXPECT_TRUE(log.contains(QStringLiteral("Kapitel mehr als 64KByte 1 1 3 70000 70000")));
    // The closing log entry is still written after the failed build.
    EXPECT_EQ(log.back(), QStringLiteral("###Save###"));

    log.clear();
    // The error from the build is still pending, so XFehler returns true and logs its number, 12,
    // with the given text. Once it is cleared, BaxFehlerMelden returns false.
    EXPECT_TRUE(bax.XFehler(QStringLiteral("Test")));
    EXPECT_EQ(log,
              (QStringList{QStringLiteral("[13040385]12 - Test"), QStringLiteral("[13040386]")}));
    LoescheFehler();
    EXPECT_FALSE(BaxFehlerMelden(QStringLiteral("x")));
}

TEST_F(VerseIndex, GapsInPassFilesAreLoggedAndNeverOverrun)
{
    // A chapter gap: the counts do not foresee it, the build stops with error 12.
    TBax bax;
    bax.Generate(writePass(QStringLiteral("c.ps2"), "1 1 1 0\n1 3 1 5\n1 3 2 9\n"), 0);
    EXPECT_EQ(HoleFehler(), feUngueltigerIndex);
    // The two entries name the verses on either side of the gap, 1:1:1 and 1:3:1.
    EXPECT_TRUE(log.contains(QStringLiteral("[13040387]1 1 1 ")));
    EXPECT_TRUE(log.contains(QStringLiteral("[13040388]1 3 1 ")));
    LoescheFehler();

    // A pass line with fewer than four numbers is a read error.
    TBax bad;
    // The second line breaks off at the x after two numbers.
    bad.Generate(writePass(QStringLiteral("x.ps2"), "1 1 1 0\n1 1 x\n"), 0);
    EXPECT_EQ(HoleFehler(), feLesefehler);
    LoescheFehler();
    bad.Generate(path(QStringLiteral("fehlt.ps2")), 0);
    EXPECT_EQ(HoleFehler(), feDateiFehlt);
}

} // namespace

namespace {

// A plain TEST without the fixture, so it clears the error and makes its own directory and input.
// It needs a suite name of its own because GoogleTest doesn't allow TEST and TEST_F in one suite.
TEST(VerseIndexDump, WritesTheTablesAsText)
{
    LoescheFehler();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pass = dir.path() + QStringLiteral("/a.ps2");
    QFile p(pass);
    ASSERT_TRUE(p.open(QIODevice::WriteOnly));
    p.write(kPass);
    // Closes the file by hand because p lives until the end of the test; Generate could otherwise
    // find the buffered text not yet written.
    p.close();
    TBax bax;
    bax.Generate(pass, 0);
    bax.Dump(dir.path() + QStringLiteral("/dump.txt"));
    bax.RohDump(dir.path() + QStringLiteral("/roh.txt"));
    EXPECT_EQ(HoleFehler(), 0);
    QFile d(dir.path() + QStringLiteral("/dump.txt"));
    ASSERT_TRUE(d.open(QIODevice::ReadOnly));
    const QByteArray dump = d.readAll();
    // The literal is split because a hex escape takes in every hex digit that follows, and the c
    // of the next part would count as one. FC is the u umlaut in Latin-1.
    EXPECT_TRUE(dump.contains("Dump BAX - B\xFC"
                              "cher"));
    EXPECT_TRUE(dump.contains("[13040394]"));
    // Verse 1:2:2: verse number, own offset, absolute position.
    EXPECT_TRUE(dump.contains("    2    4   10   40"));
    QFile r(dir.path() + QStringLiteral("/roh.txt"));
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    // The second chapter's entry, counted from 0: verses 1 to 2, start position 30, three verses
    // before it.
    EXPECT_TRUE(r.readAll().contains("00001    1    2   30    3"));

    // Without tables nothing is written.
    TBax leer;
    leer.Dump(dir.path() + QStringLiteral("/leer.txt"));
    // The file must not even be created, so a dump without tables leaves no empty file behind.
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/leer.txt")));
}

} // namespace
