#include "textengine/format/verse_text_buffer.h"
#include "core/code_pages.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

QByteArray bytes(std::initializer_list<int> codes)
{
    QByteArray r;
    for (int c : codes)
        r.append(char(c));
    return r;
}

QString uni(std::initializer_list<int> codes)
{
    QString r;
    for (int c : codes)
        r.append(QChar(c));
    return r;
}

// The buffers are large; keep them off the stack.
struct Buffers {
    std::unique_ptr<TTextAnsi> a = std::make_unique<TTextAnsi>();
    std::unique_ptr<TTextUni> u = std::make_unique<TTextUni>();
    Buffers()
    {
        a->Init();
        u->Init();
    }
};

TEST(VerseTextBuffer, CapacityDropsSilently)
{
    Buffers b;
    EXPECT_EQ(b.a->Kapazitaet, 37392);
    EXPECT_EQ(b.u->Kapazitaet, 37392);
    for (int i = 0; i < 37393; ++i) {
        b.a->ZeichenAnhaengen('x');
        b.u->ZeichenAnhaengen(u'x');
    }
    EXPECT_EQ(b.a->Laenge, 37392);
    EXPECT_EQ(b.u->Laenge, 37392);
    EXPECT_EQ(b.a->Puffer[37392], 0);

    const QByteArray big(37393, 'y');
    b.a->Leeren();
    b.a->PufferAnhaengen(big.constData(), int(big.size()));
    EXPECT_EQ(b.a->Laenge, 37391);
    EXPECT_EQ(b.a->Puffer[37391], 0);

    b.u->Leeren();
    const std::u16string bigU(37393, u'y');
    b.u->PufferAnhaengen(bigU.data(), int(bigU.size()));
    EXPECT_EQ(b.u->Laenge, 37391);

    b.u->Leeren();
    b.u->StringAnhaengen(QString(40000, QLatin1Char('z')));
    EXPECT_EQ(b.u->Laenge, 37392);
    b.u->SetzeString(QString(40000, QLatin1Char('z')));
    EXPECT_EQ(b.u->Laenge, 37392);
    b.u->ZeilenumbruchAnhaengen();
    EXPECT_EQ(b.u->Laenge, 37392);
    // A gap at full storage loses the last character, never writes past it.
    b.u->LueckeEinfuegen(0);
    EXPECT_EQ(b.u->Laenge, 37392);
}

TEST(VerseTextBuffer, Loeschen)
{
    struct Row {
        int index, count;
        const char *result;
    } rows[] = {{2, 3, "abfgh"}, {2, 6, "ab"}, {8, 1, "abcdefgh"}, {0, 100, ""}, {7, 1, "abcdefg"}};
    for (const Row &r : rows) {
        Buffers b;
        b.a->AnsiStringAnhaengen("abcdefgh");
        b.a->Loeschen(r.index, r.count);
        EXPECT_EQ(b.a->AlsAnsiString(), QByteArray(r.result)) << r.index << "," << r.count;
        EXPECT_EQ(b.a->Laenge, qstrlen(r.result));
        b.u->StringAnhaengen(QStringLiteral("abcdefgh"));
        b.u->Loeschen(r.index, r.count);
        EXPECT_EQ(b.u->AlsString(), QString::fromLatin1(r.result));
    }
}

TEST(VerseTextBuffer, FilterAttribute)
{
    // Mask: bit 0 clear, bit 2 set.
    const QByteArray in = bytes({1, 'a', 3, 'b', 31, '1', 'c'});
    Buffers b;
    b.a->AnsiStringAnhaengen(in);
    b.a->FilterAttribute(0b100, true);
    EXPECT_EQ(b.a->AlsAnsiString(), bytes({3, 'b', 31, '1', 'c'}));
    b.a->Leeren();
    b.a->AnsiStringAnhaengen(in);
    b.a->FilterAttribute(0b100, false);
    EXPECT_EQ(b.a->AlsAnsiString(), bytes({'b', 31, '1', 'c'}));

    b.u->AnsiStringAnhaengen(in);
    b.u->FilterAttribute(0b100, true);
    EXPECT_EQ(b.u->AlsString(), uni({3, 'b', 31, '1', 'c'}));

    // Code 30 takes its argument only in the 16-bit form: the argument "\x03"
    // would otherwise switch the style.
    const QByteArray withFont = bytes({30, 3, 'x', 1, 'y'});
    b.a->Leeren();
    b.a->AnsiStringAnhaengen(withFont);
    b.a->FilterAttribute(0b001, false);
    EXPECT_EQ(b.a->AlsAnsiString(), bytes({30, 'y'}));
    b.u->Leeren();
    b.u->AnsiStringAnhaengen(withFont);
    b.u->FilterAttribute(0b001, false);
    EXPECT_EQ(b.u->AlsString(), uni({30, 3, 'x', 'y'}));

    // An empty buffer stays empty; a trailing code 31 without argument is safe.
    b.a->Leeren();
    b.a->FilterAttribute(0, true);
    EXPECT_EQ(b.a->Laenge, 0);
    b.u->Leeren();
    b.u->ZeichenAnhaengen(u'a');
    b.u->ZeichenAnhaengen(char16_t(31));
    b.u->FilterAttribute(1, true);
    EXPECT_EQ(b.u->AlsString(), uni({'a', 31}));
}

TEST(VerseTextBuffer, AttributeTextsAndNumbers)
{
    Buffers b;
    // style 1 "Vers ", style 2 "12/3", format pair 31+'2' (argument is not text),
    // style 2 continues with a line break, then style 1 again.
    b.a->AnsiStringAnhaengen(bytes({'V', 'e', 'r', 's', ' ', 2,   '1', '2', '/', '3', 31,
                                    '2', 29,  'x', 1,   'E', 'n', 'd', 'e', 30,  'G'}));
    EXPECT_EQ(b.a->HoleAttributText(1), QStringLiteral("Vers Ende"));
    EXPECT_EQ(b.a->HoleAttributText(2), QStringLiteral("12/3x"));
    EXPECT_EQ(b.a->HoleAttributTextMitCode29(2),
              QStringLiteral("12/3") + QChar(29) + QStringLiteral("x"));
    EXPECT_EQ(b.a->HoleAttributNummer(2), QStringLiteral("12"));
    EXPECT_TRUE(b.a->HoleAttributNummer(5).isEmpty());
    QByteArray s;
    b.a->HoleAttributTextShort(s, 3, 1);
    EXPECT_EQ(s, QByteArray("Ver"));

    Buffers e;
    EXPECT_TRUE(e.a->HoleAttributNummer(1).isEmpty());
}

TEST(VerseTextBuffer, MarkupValueAndCode22)
{
    Buffers b;
    b.a->AnsiStringAnhaengen(
        bytes({'a', 15, '!', 'J', 'o', 'h', ' ', '3', 1, 'b', 15, '>', 'f', '.', 'j', 'p', 'g'}));
    EXPECT_EQ(b.a->HoleWertNachKennung("!"), QByteArray("Joh 3"));
    EXPECT_EQ(b.a->HoleWertNachKennung(">"), QByteArray("f.jpg"));
    EXPECT_TRUE(b.a->HoleWertNachKennung("$").isEmpty());

    b.a->Leeren();
    b.a->AnsiStringAnhaengen(bytes({22, 'a', 22, 22, 'b', 22}));
    b.a->EntferneCode22();
    EXPECT_EQ(b.a->AlsAnsiString(), QByteArray("ab"));
}

TEST(VerseTextBuffer, PositionMoves)
{
    Buffers b;
    b.u->StringAnhaengen(uni({'a', 31, 0xA7, 'b'}));
    uint16_t pos = 0;
    EXPECT_EQ(b.u->PositionVor(pos, 1), 3);
    EXPECT_EQ(pos, 3);

    b.u->Leeren();
    // a, tab, style 2, b, 30+'G', c
    b.u->StringAnhaengen(uni({'a', 21, 2, 'b', 30, 'G', 'c'}));
    pos = 0;
    EXPECT_EQ(b.u->PositionVor(pos, 2), 3); // over a and the tab, then over the style code
    pos = 0;
    EXPECT_EQ(b.u->PositionVor(pos, 3), 6); // b counted, then over the 30 pair
    pos = 0;
    EXPECT_EQ(b.u->PositionVor(pos, 99), 7);
    pos = 6;
    EXPECT_EQ(b.u->PositionZurueck(pos, 1), 5);
    pos = 3;
    EXPECT_EQ(b.u->PositionZurueck(pos, 1), 0); // back over b, then over the style code and the tab
}

TEST(VerseTextBuffer, CharacterAccessAndConversions)
{
    Buffers b;
    b.u->StringAnhaengen(QStringLiteral("a") + QChar(0x20AC) + QChar(0x05D0) + QChar(0xE9));
    EXPECT_EQ(b.u->ZeichenAn(0), u'a');
    EXPECT_EQ(b.u->ZeichenAn(4), 0);
    EXPECT_EQ(b.u->ZeichenAn(-1), 0);
    EXPECT_EQ(b.u->ZeichenAnsi(1), '#');
    EXPECT_EQ(b.u->Zeichen(100000), 0);
    b.u->SetzeZeichen(100000, u'x'); // ignored
    b.u->LueckeEinfuegen(1);
    b.u->SetzeZeichen(1, u'-');
    b.u->LaengePlus();
    EXPECT_EQ(b.u->AlsString(), QStringLiteral("a-") + QChar(0x20AC) + QChar(0x05D0) + QChar(0xE9));

    // Below 256 raw, above the code page's byte (the euro sign is 0x80 in
    // Windows-1252, the Hebrew letter has none).
    TextUniNachAnsi(*b.u, *b.a);
    EXPECT_EQ(b.a->AlsAnsiString(), QByteArray("a-\x80?\xE9"));
    TextAnsiNachUni(*b.a, *b.u);
    EXPECT_EQ(b.u->AlsString(),
              QStringLiteral("a-") + QChar(0x20AC) + QStringLiteral("?") + QChar(0xE9));
    EXPECT_EQ(b.a->AlsString(), b.u->AlsString());

    b.a->Leeren();
    b.a->StringAnhaengen(QStringLiteral("Müller"));
    EXPECT_EQ(b.a->AlsAnsiString(), QByteArray("M\xFCller"));
    b.a->WideZeichenAnhaengen(0x0141);
    EXPECT_EQ(b.a->Laenge, 7);
    EXPECT_EQ(uint8_t(b.a->Puffer[6]), 0x41);

    b.u->Nullen();
    EXPECT_EQ(b.u->Laenge, 0);
    b.u->SetzeLaenge(5);
    EXPECT_EQ(b.u->AlsString(), QString(5, QChar(0)));
}

TEST(VerseTextBuffer, TextAppendAndLength)
{
    Buffers x, y;
    x.u->StringAnhaengen(QStringLiteral("ab"));
    y.u->StringAnhaengen(QStringLiteral("cd"));
    x.u->TextAnhaengen(*y.u);
    EXPECT_EQ(x.u->AlsString(), QStringLiteral("abcd"));
    x.u->LaengeMinus();
    EXPECT_EQ(x.u->Abschliessen(), 3);
    EXPECT_EQ(x.u->AlsString(), QStringLiteral("abc"));
    x.u->LaengeNull();
    x.u->LaengeMinus();
    EXPECT_EQ(x.u->Laenge, 0);
    x.a->AnsiStringAnhaengen(QByteArray());
    EXPECT_EQ(x.a->Laenge, 0);
}

// The ANSI-to-Unicode conversion takes eight ASCII bytes at a time and the
// rest through the code page table: every byte at every place of a run, in
// texts whose lengths end inside and on the edge of such a run.
TEST(VerseTextBuffer, AnsiToUnicodeMatchesTheCodePageAtEveryPlace)
{
    Buffers b;
    const uint8_t proben[] = {0x00 + 'a', 0x7F, 0x80, 0x81, 0x8A, 0x9F, 0xA0, 0xC4,
                              0xDF,       0xFC, 0xFF, 29,   30,   31,   1};
    for (int laenge = 0; laenge <= 25; ++laenge) {
        for (uint8_t probe : proben) {
            for (int stelle = 0; stelle < std::max(laenge, 1); ++stelle) {
                QByteArray text(laenge, 'x');
                for (int i = 0; i < laenge; ++i)
                    text[i] = char('A' + i % 26);
                if (laenge > 0)
                    text[stelle] = char(probe);
                b.a->Leeren();
                b.a->AnsiStringAnhaengen(text);
                b.u->Leeren();
                b.u->StringAnhaengen(QStringLiteral("alter Inhalt, der verschwinden muss"));
                TextAnsiNachUni(*b.a, *b.u);
                ASSERT_EQ(b.u->Laenge, laenge) << laenge << " " << stelle;
                ASSERT_EQ(b.u->AlsString(), ansiToUnicode(text))
                    << laenge << " " << int(probe) << " " << stelle;
                ASSERT_EQ(b.u->Puffer[size_t(laenge)], 0);
            }
        }
    }

    // All 256 bytes in one text, shifted so each lands at every place of a run.
    for (int versatz = 0; versatz < 8; ++versatz) {
        QByteArray alle(versatz, 'q');
        for (int c = 1; c < 256; ++c)
            alle.append(char(c));
        b.a->Leeren();
        b.a->AnsiStringAnhaengen(alle);
        TextAnsiNachUni(*b.a, *b.u);
        ASSERT_EQ(b.u->AlsString(), ansiToUnicode(alle)) << versatz;
        for (int c = 1; c < 256; ++c)
            ASSERT_EQ(b.u->Puffer[size_t(versatz + c - 1)], ansiCharToUnicode(uint8_t(c))) << c;
    }
    // Windows-1252 letters by hand: the euro sign, S with caron, umlauts.
    b.a->Leeren();
    b.a->AnsiStringAnhaengen(QByteArray("Gr\xFC\xDF Gott, \x80\x8A \xC4\xD6\xDC\xE4\xF6\xFCx"));
    TextAnsiNachUni(*b.a, *b.u);
    EXPECT_EQ(b.u->AlsString(), QString::fromUtf8("Grüß Gott, €Š ÄÖÜäöüx"));
}

TEST(VerseTextBuffer, AnsiToUnicodeStopsAtTheTargetCapacity)
{
    Buffers b;
    const QByteArray text("abcdefgh\xE4ijklmnopqrstuvwxyz");
    b.a->AnsiStringAnhaengen(text);
    for (uint16_t kap : {uint16_t(0), uint16_t(5), uint16_t(8), uint16_t(9), uint16_t(17)}) {
        b.u->Init();
        b.u->Kapazitaet = kap;
        TextAnsiNachUni(*b.a, *b.u);
        EXPECT_EQ(b.u->Laenge, kap);
        EXPECT_EQ(b.u->AlsString(), ansiToUnicode(text.left(kap))) << kap;
    }
    // A full buffer converts whole.
    b.a->Init();
    b.u->Init();
    for (int i = 0; i + 1 < kTextKapazitaet; ++i)
        b.a->ZeichenAnhaengen('z');
    b.a->ZeichenAnhaengen(char(0xE9));
    ASSERT_EQ(b.a->Laenge, kTextKapazitaet);
    TextAnsiNachUni(*b.a, *b.u);
    EXPECT_EQ(b.u->Laenge, kTextKapazitaet);
    EXPECT_EQ(b.u->Puffer[kTextKapazitaet - 1], char16_t(0xE9));
    EXPECT_EQ(b.u->Puffer[kTextKapazitaet], 0);
}

} // namespace
