/*
 * Checks the small value types the engine builds on: the last error, passage addresses, feature
 * flags, link data and styles. The last error is a state of its own for each thread that stays
 * until it is cleared, so tests that rely on it clear it first and leave it clean for the next.
 * The other types are plain values, tested by changing a local object and comparing its fields.
 */
#include "core/vocabulary/display_template.h"
#include "core/vocabulary/link_info.h"
#include "core/vocabulary/verse_address.h"
#include "core/vocabulary/work_descriptor.h"
#include "core/vocabulary/last_error.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Number, text and I/O result are separate parts of the state, and the setters differ in which of
// them they touch. A caller that sets only the number leaves the older text standing.
TEST(LastError, SetAndClearRules)
{
    LoescheFehler();
    SetzeFehlerMitText(18, QStringLiteral("/x/a.bax"));
    GlobalFehlerIo = 2;
    EXPECT_EQ(HoleFehler(), 18);
    // The variable and HoleFehler show the same number; the cast gives gtest a plain integer to
    // compare.
    EXPECT_EQ(int32_t(GlobalFehlerNr), 18);
    EXPECT_EQ(GlobalFehlerText.get(), QStringLiteral("/x/a.bax"));

    // SetzeFehler changes the number only.
    SetzeFehler(19);
    EXPECT_EQ(HoleFehler(), 19);
    EXPECT_EQ(GlobalFehlerText.get(), QStringLiteral("/x/a.bax"));
    EXPECT_EQ(int32_t(GlobalFehlerIo), 2);

    // SetzeFehlerNeu clears text and I/O result first.
    SetzeFehlerNeu(12);
    EXPECT_EQ(HoleFehler(), 12);
    EXPECT_TRUE(GlobalFehlerText.get().isEmpty());
    EXPECT_EQ(int32_t(GlobalFehlerIo), 0);

    SetzeFehlerMitText(3, QStringLiteral("Xyz 1"));
    FehlerZuruecksetzen();
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_TRUE(GlobalFehlerText.get().isEmpty());

    // Direct assignment has the same effect on HoleFehler as a setter.
    GlobalFehlerNr = 9;
    EXPECT_EQ(HoleFehler(), 9);
    LoescheFehler();
    EXPECT_EQ(HoleFehler(), 0);
}

TEST(LastError, EachThreadHasItsOwnState)
{
    // Set before the thread starts, so the worker would see 17 if it shared or inherited the
    // state.
    SetzeFehlerMitText(17, QStringLiteral("main"));
    // Start values that differ from the expected 0 and empty text prove that the worker really
    // stored something.
    int seenInWorker = -1;
    QString textInWorker = QStringLiteral("?");
    std::thread t([&] {
        seenInWorker = HoleFehler();
        textInWorker = GlobalFehlerText;
        SetzeFehlerMitText(19, QStringLiteral("worker"));
    });
    // The worker's results may be read without a lock only after the join.
    t.join();
    EXPECT_EQ(seenInWorker, 0);
    EXPECT_TRUE(textInWorker.isEmpty());
    EXPECT_EQ(HoleFehler(), 17);
    EXPECT_EQ(GlobalFehlerText.get(), QStringLiteral("main"));
    LoescheFehler();
}

// Cancelling sets an error number in another thread's state; the worker notices it when it next
// asks HoleFehler.
TEST(LastError, CancelReachesTheWorkersState)
{
    LoescheFehler();
    LastErrorHandle workerHandle;
    std::atomic<bool> ready{false}, cancelled{false};
    int workerSaw = 0;
    std::thread t([&] {
        // The handle is stored before ready is set. That order lets the main thread read the
        // non-atomic handle once it has seen ready.
        workerHandle = currentLastErrorHandle();
        ready = true;
        // Waits for the cancel, so that HoleFehler below cannot run too early.
        while (!cancelled)
            std::this_thread::yield();
        workerSaw = HoleFehler();
    });
    while (!ready)
        std::this_thread::yield();
    cancelLastError(workerHandle);
    cancelled = true;
    t.join();
    EXPECT_EQ(workerSaw, feAbgebrochen);
    EXPECT_EQ(HoleFehler(), 0); // the canceller's own state is untouched
    // The handle outlives its thread.
    cancelLastError(workerHandle);
    // The thread has ended, but the handle still keeps its state alive and readable.
    EXPECT_EQ(workerHandle->Nr.load(), 16);
}

// Numbers up to 199 are shown with an offset of 2000000, while 234 gets 12000000. Default texts
// come back raw, with %s and <nl> still in them.
TEST(LastError, MessageNumbersAndTexts)
{
    EXPECT_EQ(errorMessageTextNumber(15), 2000015);
    EXPECT_EQ(errorMessageTextNumber(199), 2000199);
    EXPECT_EQ(errorMessageTextNumber(234), 12000234);
    EXPECT_EQ(defaultErrorMessage(18), QStringLiteral("Kann Datei <nl>'%s'<nl> nicht öffnen"));
    EXPECT_EQ(defaultErrorMessage(16), QStringLiteral("Vorgang wurde abgebrochen"));
    EXPECT_EQ(defaultErrorMessage(64),
              QStringLiteral("'%s' ist keine gültige Stellenangabe bzw. "
                             "Stellenangabe in der Ausgabe nicht gefunden"));
    EXPECT_TRUE(defaultErrorMessage(0).isEmpty());
}

// The four bytes compare like one number with the slot as highest byte, so passage 1 5 3 2 has the
// key 0x01050302.
TEST(Stelle, OrderIsBigEndianOverSlotBookChapterVerse)
{
    const TStelle a = TStelle::Create(1, 5, 3, 2);
    EXPECT_TRUE(a.Grg(a));
    EXPECT_FALSE(a.Gr(a));
    EXPECT_TRUE(a.Klg(a));
    EXPECT_TRUE(a.Equ(a));
    // Slot 2 with zeros is 0x02000000 and still exceeds 0x01FFFFFF, the highest key of slot 1.
    const TStelle laterSlot = TStelle::Create(2, 0, 0, 0);
    for (const TStelle &s : {TStelle::Create(1, 255, 255, 255), TStelle::Create(1, 1, 1, 1), a})
        EXPECT_TRUE(laterSlot.Gr(s));
    // The chapter outweighs the verse: 2,200 comes before 3,2.
    EXPECT_TRUE(TStelle::Create(1, 5, 2, 200).Kl(a));
    EXPECT_TRUE(TStelle::Create(1, 5, 3, 3).Gr(a));
    EXPECT_TRUE(kStelleUndefiniert.IstUndefiniert());
    // With all bytes at 255, the undefined passage has the highest key there is.
    EXPECT_EQ(kStelleUndefiniert.Schluessel(), 0xFFFFFFFFu);

    TStelle s;
    const uint8_t raw[] = {4, 3, 2, 1, 9};
    // A passage takes four bytes, so the fifth has no effect.
    s.Assign(raw, 5);
    EXPECT_EQ(s, TStelle::Create(4, 3, 2, 1));
    s.Assign(TQuadByte{7, 8, 9, 10});
    EXPECT_EQ(s.AlsQuadByte(), (TQuadByte{7, 8, 9, 10}));
}

// The last two digits before the hyphen are the chapter and the digits in front of them the book.
// All parts count from 0, so "0102-04" gives 2, 3, 5. Without a hyphen the verse is 1, and the
// slot is not touched.
TEST(Stelle, FromNumberText)
{
    struct Row {
        const char *text;
        int b, k, v;
    } rows[] = {
        {"0102-04", 2, 3, 5},
        {"102", 2, 3, 1},
        {"3912", 40, 13, 1},
        {"0000-00", 1, 1, 1},
    };
    for (const Row &r : rows) {
        LoescheFehler();
        TStelle st = TStelle::Create(7, 0, 0, 0);
        StelleAusNummerntext(QString::fromLatin1(r.text), st);
        EXPECT_EQ(HoleFehler(), 0) << r.text;
        EXPECT_EQ(st, TStelle::Create(7, r.b, r.k, r.v)) << r.text;
    }
    TStelle st = TStelle::Create(7, 0, 0, 0);
    StelleAusNummerntext(QStringLiteral("0102-x"), st);
    EXPECT_EQ(HoleFehler(), feZahlUngueltig);
    // The error text is the whole input, not just the part that failed.
    EXPECT_EQ(GlobalFehlerText.get(), QStringLiteral("0102-x"));
    LoescheFehler();
}

// Flag n sits in byte n / 8 at bit n % 8: 51 is 6 * 8 + 3, hence 0x08 in byte 6. Valid numbers are
// 0 to 79.
TEST(FeatureFlags, BitLayoutAndRange)
{
    TTextausgabenIstSet set;
    set.Einschliessen(tis2Ansi); // 51: byte 6, bit 3
    set.Einschliessen(tisGrosseTa);
    set.Einschliessen(tis4Dummy); // 79: byte 9, bit 7
    EXPECT_EQ(set.Bytes[6], 0x08);
    EXPECT_EQ(set.Bytes[0], 0x01);
    EXPECT_EQ(set.Bytes[9], 0x80);
    EXPECT_TRUE(set.Enthaelt(51));
    EXPECT_FALSE(set.Enthaelt(52));
    // With every bit set, a false answer can come only from the range check.
    set.Bytes.fill(0xFF);
    EXPECT_FALSE(set.Enthaelt(80));
    EXPECT_FALSE(set.Enthaelt(200));
    EXPECT_FALSE(set.Enthaelt(-1));
    set.Ausschliessen(tisUnicode);
    EXPECT_FALSE(set.Enthaelt(7));
}

// The neutral state is not all zeros: AnzTyp is 5 and TextArt is 1.
TEST(VerweisInfo, ClearGivesTheNeutralLink)
{
    TVerweisInfo vi;
    vi.cm = 3;
    vi.FText = QStringLiteral("x");
    vi.St = TStelle::Create(1, 2, 3, 4);
    vi.Clear();
    EXPECT_EQ(vi.cm, 0);
    EXPECT_EQ(vi.tc, azUndefiniert);
    EXPECT_EQ(vi.AnzTyp, 5);
    EXPECT_EQ(vi.VTyp, QChar(0));
    EXPECT_EQ(vi.TextArt, '\1');
    EXPECT_TRUE(vi.AufSt.IstUndefiniert());
    // Slot 0 sets this apart from the undefined passage, whose four bytes are all 255.
    EXPECT_EQ(vi.St, TStelle::Create(0, 255, 255, 255));
    EXPECT_TRUE(vi.FText.isEmpty());
    EXPECT_EQ(vi.Widget, nullptr);
}

TEST(VerweisInfo, TextEditing)
{
    TVerweisInfo vi;
    vi.FText = QStringLiteral("aab");
    // Replacing repeats until the text is no longer found: "aab" becomes "ab" and then "b".
    EXPECT_TRUE(vi.ChangeAll(QStringLiteral("ab"), QStringLiteral("b")));
    EXPECT_EQ(vi.FText, QStringLiteral("b"));
    EXPECT_FALSE(vi.ChangeAll(QStringLiteral("x"), QStringLiteral("y")));

    // A replacement that contains the searched text ends after one pass.
    vi.FText = QStringLiteral("a-a");
    // Repeating here would never end, since each pass leaves new matches behind.
    EXPECT_TRUE(vi.ChangeAll(QStringLiteral("a"), QStringLiteral("aa")));
    EXPECT_EQ(vi.FText, QStringLiteral("aa-aa"));

    vi.FText = QStringLiteral("abcabc");
    // Elim removes the first match only.
    EXPECT_TRUE(vi.Elim(QStringLiteral("bc")));
    EXPECT_EQ(vi.FText, QStringLiteral("aabc"));
    // Positions count from 1, so characters 2 and 3 of "aabc" go. A start beyond the end changes
    // nothing.
    vi.Delete(2, 2);
    EXPECT_EQ(vi.FText, QStringLiteral("ac"));
    vi.Delete(5, 1);
    EXPECT_EQ(vi.FText, QStringLiteral("ac"));
    vi.DeleteFirstFromText();
    EXPECT_EQ(vi.FText, QStringLiteral("c"));

    EXPECT_EQ(vi.FTextZeichen(1), QLatin1Char('c'));
    EXPECT_EQ(vi.FTextZeichen(0), QChar(0));
    EXPECT_EQ(vi.FTextZeichen(2), QChar(0));
    // Writing past the end lengthens the text to that position, while position 0 is ignored.
    vi.SetzeFTextZeichen(3, QLatin1Char('z'));
    EXPECT_EQ(vi.FText.size(), 3);
    EXPECT_EQ(vi.FTextZeichen(3), QLatin1Char('z'));
    vi.SetzeFTextZeichen(0, QLatin1Char('q'));
    EXPECT_EQ(vi.FText.size(), 3);
}

// A mark at the start is cut off and sets the type. Some marks map to a letter, others keep their
// own code, such as 0x2460 as 9312; 0x00A3 becomes 134.
TEST(VerweisInfo, TypeFromFirstCharacter)
{
    struct Row {
        QString text;
        bool result;
        char16_t typ;
        QString rest;
    } rows[] = {
        {QStringLiteral("#Gnade"), true, u'W', QStringLiteral("Gnade")},
        {QStringLiteral(">bild.jpg"), true, u'D', QStringLiteral("bild.jpg")},
        {QStringLiteral("]x"), true, u'S', QStringLiteral("x")},
        {QStringLiteral("}y"), true, u'B', QStringLiteral("y")},
        {QString(QChar(0x00A3)) + QStringLiteral("a"), true, 134, QStringLiteral("a")},
        {QString(QChar(0x00A5)) + QStringLiteral("b"), true, 165, QStringLiteral("b")},
        {QString(QChar(0x2460)) + QStringLiteral("c"), true, 9312, QStringLiteral("c")},
        {QStringLiteral("Joh 3"), false, u'Q', QStringLiteral("Joh 3")},
    };
    for (const Row &r : rows) {
        TVerweisInfo vi;
        // A known starting type shows that text without a mark leaves it alone. The text is still
        // stored, although the result is false.
        vi.VTyp = QLatin1Char('Q');
        EXPECT_EQ(vi.SetzeFTextMitTyp(r.text), r.result) << r.text.toStdString();
        EXPECT_EQ(vi.VTyp, QChar(r.typ));
        EXPECT_EQ(vi.FText, r.rest);
    }
    TVerweisInfo vi;
    vi.FText = QStringLiteral("alt");
    // Empty input reports success but keeps the old text.
    EXPECT_TRUE(vi.SetzeFTextMitTyp(QString()));
    EXPECT_EQ(vi.FText, QStringLiteral("alt"));
}

// The parts after the colons are cut off even if they are not numbers; a missing or unreadable
// coordinate is 0.
TEST(VerweisInfo, PositionFromFileText)
{
    struct Row {
        const char *text;
        const char *name;
        int x, y;
    } rows[] = {
        {"karte.jpg:120:45", "karte.jpg", 120, 45},
        {"karte.jpg:120", "karte.jpg", 120, 0},
        {"karte.jpg:a:b", "karte.jpg", 0, 0},
    };
    for (const Row &r : rows) {
        TVerweisInfo vi;
        vi.VTyp = QLatin1Char('D');
        vi.FText = QString::fromLatin1(r.text);
        vi.PositionAusFText();
        EXPECT_EQ(vi.FText, QString::fromLatin1(r.name));
        EXPECT_EQ(vi.PosX, r.x);
        EXPECT_EQ(vi.PosY, r.y);
    }
}

TEST(Stil, EqualityAndFlagMigration)
{
    TStil a;
    a.Arten = 0x3;
    a.TextVorne = QStringLiteral("(");
    TStil b = a;
    // The name and ZusSt.Vor do not count in the comparison either.
    b.Bez = QStringLiteral("anders");
    b.ZusSt.Vor = 2;
    b.Arten |= 1u << 11; // bit 11 and bits from 20 up are not compared
    b.Arten |= 1u << 25;
    EXPECT_TRUE(StilGleich(a, b));
    // Bit 19 is the last one below the ignored range, so it makes the styles differ.
    b.Arten |= 1u << 19;
    EXPECT_FALSE(StilGleich(a, b));

    TStil s;
    // Bits 12 and 13 leave Vers and come back as bits in Arten and a value in Unterstreichungen;
    // bits 9 and 5 stay where they are.
    s.Vers = (1u << 12) | (1u << 13) | (1u << 9) | (1u << 5);
    StilFlagsAnpassen(s);
    EXPECT_EQ(s.Vers, (1u << 9) | (1u << 5));
    EXPECT_TRUE(s.Arten & (1u << 11));
    EXPECT_TRUE(s.Arten & (1u << 12));
    EXPECT_EQ(s.Unterstreichungen, 1u);

    TStil t;
    // Without old flags nothing may be added to Arten.
    StilFlagsAnpassen(t);
    EXPECT_EQ(t.Arten, 0u);
}

} // namespace
