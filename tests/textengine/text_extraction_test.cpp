/*
 * Holds the text-extraction helpers to fixed results: literal inputs go in, and the returned value
 * or the overwritten output argument is compared with a literal. The extractor methods work on
 * text objects, which two small builders make for the length of one call; the other helpers take
 * strings and bytes directly. Output variables are often reused from one call to the next, which
 * also shows whether a helper replaces, keeps or clears what was there, so the order of calls
 * within a test matters.
 */
#include "textengine/format/text_extraction.h"

#include "core/code_pages.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The caller owns the object. Written as *ansi(...) in an argument it lives until the end of that
// statement, so an extractor has to copy its result out. A literal passed in ends at its first 0
// byte.
std::unique_ptr<TTextAnsi> ansi(const QByteArray &s)
{
    auto t = std::make_unique<TTextAnsi>();
    t->Init();
    t->AnsiStringAnhaengen(s);
    return t;
}

std::unique_ptr<TTextUni> uni(const QString &s)
{
    auto t = std::make_unique<TTextUni>();
    t->Init();
    t->SetzeString(s);
    return t;
}

TEST(TextExtraction, NumberWords)
{
    struct Fall {
        int64_t n;
        const char *wort;
    };
    // Units come before tens (21 is "einundzwanzig"), and 1 is "eins" alone or after "minus" but
    // "ein" at the end of a longer number: 101 gives "einhundertein".
    const Fall faelle[] = {{0, "null"},
                           {1, "eins"},
                           {17, "siebzehn"},
                           {18, "achtzehn"},
                           {21, "einundzwanzig"},
                           {30, "dreißig"},
                           {101, "einhundertein"},
                           {1000, "eintausend"},
                           {1000001, "einemillionein"},
                           {2000000, "zweimillionen"},
                           {-5, "minus fünf"},
                           {-1, "minus eins"}};
    for (const Fall &f : faelle)
        EXPECT_EQ(ZahlWort(f.n), QString::fromUtf8(f.wort)) << f.n;

    QString s = QStringLiteral("21");
    // Replaces the digits in place with capitals. The ß of 35 stays as it is, so a full Unicode
    // uppercase, which makes SS of it, would fail here.
    ZahlInWorte(s);
    EXPECT_EQ(s, QStringLiteral("EINUNDZWANZIG"));
    s = QStringLiteral("35");
    ZahlInWorte(s);
    EXPECT_EQ(s, QStringLiteral("FÜNFUNDDREIßIG"));
    // Input that is not a plain number in range stays untouched: a letter, nothing at all, a sign
    // (although ZahlWort itself takes negative numbers), and eleven digits.
    for (const char *unveraendert : {"2a", "", "-3", "99999999999"}) {
        s = QString::fromUtf8(unveraendert);
        ZahlInWorte(s);
        EXPECT_EQ(s, QString::fromUtf8(unveraendert));
    }
}

TEST(TextExtraction, Fields)
{
    QString d = QStringLiteral("alt");
    // The bar wins over the comma as separator: field 2 of "a|b,c" is "b,c", not "b".
    HoleFeldKAW(d, 2, QStringLiteral("a|b,c"));
    EXPECT_EQ(d, QStringLiteral("b,c"));
    HoleFeldKAW(d, 1, QStringLiteral("\"x\",y"));
    EXPECT_EQ(d, QStringLiteral("x"));
    // The "x" expected here is left over from the call before.
    HoleFeldKAW(d, 2, QStringLiteral("q,,z"));
    EXPECT_EQ(d, QStringLiteral("x")) << "an empty field keeps Dest";
    QByteArray a = "alt";
    // The 2 is the length limit and the 3 the field number: the third field "abc" is cut to "ab".
    HoleFeldKA(a, 2, 3, "1,2,abc");
    EXPECT_EQ(a, QByteArray("ab"));
    // A field number past the last field empties the destination here, whereas HoleFeldKAW keeps
    // it for an empty field.
    HoleFeldMitTrenner(d, 5, QStringLiteral("a;b"), QLatin1Char(';'));
    EXPECT_TRUE(d.isEmpty());
    HoleTabFeld(d, 2, QStringLiteral("a\t  b \tc"));
    EXPECT_EQ(d, QStringLiteral("b"));

    // Entries are five bytes wide without separators: 0 starts at byte 0, 1 at 5, 2 at 10. Short
    // entries are filled up with 0xb7, which is cut off on reading; the last one may simply be
    // shorter. Entry 9 would start at 45, past the 12 bytes, and reads as empty.
    const QByteArray tabelle = QByteArray("Gen\xb7\xb7"
                                          "Exodu")
                               + "Le";
    EXPECT_EQ(HoleTabellenEintrag(tabelle, 0, 5), QByteArray("Gen"));
    EXPECT_EQ(HoleTabellenEintrag(tabelle, 1, 5), QByteArray("Exodu"));
    EXPECT_EQ(HoleTabellenEintrag(tabelle, 2, 5), QByteArray("Le"));
    EXPECT_EQ(HoleTabellenEintrag(tabelle, 9, 5), QByteArray());
    QByteArray ab;
    // Entry 1 starts at byte 5, plus offset 2 gives 7; five bytes from there run over into entry
    // 2.
    HoleTabellenEintragAb(ab, tabelle, 2, 5, 1);
    EXPECT_EQ(ab, QByteArray("oduLe")); // Width characters from the offset on
    EXPECT_EQ(HoleTabellenByte(tabelle, 5, 1, 1), 'x');
    // Entry 3 would start at byte 15, past the end of the table, and gives 0 instead of reading
    // there.
    EXPECT_EQ(HoleTabellenByte(tabelle, 5, 3, 0), 0);
}

TEST(TextExtraction, ReferencesAndMarkups)
{
    QByteArray r;
    // The reference starts after 0x0f and "!" and ends before 0x1d. The literal is split because B
    // would otherwise count as a further hex digit of the escape.
    TTextExtractor::ExtraktStellenangabe(*ansi("A\x0f!Joh 3,16\x1d"
                                               "B"),
                                         r);
    EXPECT_EQ(r, QByteArray("Joh 3,16"));
    TTextExtractor::ExtraktVerweis(*ansi("\x04R\xf6m 1,1\x01x"), r);
    EXPECT_EQ(r, QByteArray("R\xf6m 1,1"));
    // Several references are joined with "; ". The y between the two 0x1f 1 codes is left out, and
    // the z after them comes as a part of its own, ended by 2 instead of 1.
    TTextExtractor::ExtraktVerweis(*ansi("\x04"
                                         "Mt 1\x01 \x04Lk 2\x1f"
                                         "1y\x1f"
                                         "1z\x02"),
                                   r);
    EXPECT_EQ(r, QByteArray("Mt 1; Lk 2; z"));

    const char *p = "a\x0f!Mt 1\x1d"
                    "b\x0f!Mk 2";
    // Moves p along, so that repeated calls walk through the text. It stops on the closing 0x1d,
    // not after it; the second reference ends with the string, and the call after that empties r.
    TTextExtractor::ExtraktStellenangabeP(p, r);
    EXPECT_EQ(r, QByteArray("Mt 1"));
    EXPECT_EQ(*p, '\x1d');
    TTextExtractor::ExtraktStellenangabeP(p, r);
    EXPECT_EQ(r, QByteArray("Mk 2"));
    TTextExtractor::ExtraktStellenangabeP(p, r);
    EXPECT_TRUE(r.isEmpty());

    QString u;
    TTextExtractor::ExtraktVerweisU(*uni(QStringLiteral("\x04Joh 1\x01")), u);
    EXPECT_EQ(u, QStringLiteral("\\Joh 1"));
    // Unlike the byte version, the Unicode ones put a backslash before a reference. Between A and
    // B there are two, and B counts although no code closes it.
    TTextExtractor::ExtraktVerweisU_Ex(*uni(QStringLiteral("\x04"
                                                           "A\x01\x04"
                                                           "B")),
                                       u);
    EXPECT_EQ(u, QStringLiteral("\\A\\\\B"));

    TTextExtractor::ExtraktAuszeichnung(*ansi("x\x0f$Ab:inhalt\x1dmehr"), {'A', 'b'}, r);
    EXPECT_EQ(r, QByteArray("inhalt"));
    // With "&" in first place the second character is the letter to look for after 0x0f. Each hit
    // is collected with a 0x0f before it: "eins" ends at code 1, "zwei" lies outside, "drei" runs
    // to the end of the text.
    TTextExtractor::ExtraktAuszeichnung(*ansi("x\x0fQeins\x01zwei\x0fQdrei"), {'&', 'Q'}, r);
    EXPECT_EQ(r, QByteArray("\x0f"
                            "eins\x0f"
                            "drei"));
    TTextExtractor::ExtraktAuszeichnung(*ansi("\x01  Text \x1d"), {'-', ' '}, r);
    EXPECT_EQ(r, QByteArray("Text"));
    TTextExtractor::OneControlAfterChar(*uni(QStringLiteral("a\x0f>datei.pdf\x01")),
                                        QLatin1Char('>'), u);
    EXPECT_EQ(u, QStringLiteral("datei.pdf"));
    // Without the closing code 1 the result is empty, not the rest of the text, and the old
    // content of u is gone.
    TTextExtractor::OneControlAfterChar(*uni(QStringLiteral("a\x0f>datei.pdf")), QLatin1Char('>'),
                                        u);
    EXPECT_TRUE(u.isEmpty());
}

TEST(TextExtraction, MarkersAndCodes)
{
    const QString marken = QStringLiteral("a\x1f\u00a7"
                                          "b\x1f\u00de"
                                          "c\x1f\u00a7");
    QString s = marken;
    // The wide version keeps a mark at the very end of the text; the byte version below removes
    // that one too.
    EntferneMarken(s);
    EXPECT_EQ(s, QStringLiteral("abc\x1f\u00a7"));
    QByteArray a = unicodeToAnsi(marken);
    EntferneMarkenA(a);
    EXPECT_EQ(a, QByteArray("abc"));
    // Positions count from 1. No mark found is reported as this large number, not as 0 or -1, so a
    // caller has to compare against the text length.
    EXPECT_EQ(NaechsteMarke(QStringLiteral("abc"), 1), 2147483643);
    EXPECT_EQ(NaechsteMarke(marken, 1), 2);
    EXPECT_EQ(NaechsteMarke(marken, 3), 5);
    EXPECT_EQ(EntferneCodes30und31(QStringLiteral("a\x1e"
                                                  "Gb\x01"
                                                  "c\x1f")),
              QStringLiteral("abc\x1f"));
    // Code 1 stays here because the text has no 30 or 31; in the text above, which has both, it
    // was removed as well. A 31 with nothing after it is kept there.
    EXPECT_EQ(EntferneCodes30und31(QStringLiteral("a\x01"
                                                  "b")),
              QStringLiteral("a\x01"
                             "b"));
}

TEST(TextExtraction, LetterAndOemTables)
{
    QByteArray s = ansiToUnicode("").toLatin1();
    s = "a\xe4\xe9\xdf$\xc6"
        "1z";
    // Works byte for byte, so the length stays the same: ä becomes Ä, é loses its accent, ß stays,
    // and $ turns into S.
    GrossschreibenA(s);
    EXPECT_EQ(s, QByteArray("A\xc4"
                            "E\xdf"
                            "S\xc6"
                            "1Z"));
    EXPECT_EQ(GrossbuchstabeW(u'ÿ'), u'Y');
    EXPECT_EQ(GrossbuchstabeW(u'Ω'), u'Ω');
    EXPECT_EQ(OemZeichenUebersetzen(0x84), 0xE4); // ä
    EXPECT_EQ(OemZeichenUebersetzen(20), 182);
    EXPECT_EQ(OemZeichenUebersetzen(21), 167);
    EXPECT_EQ(OemZeichenUebersetzen(196), '-');
    EXPECT_EQ(OemZeichenUebersetzen(179), 0xA6);
    EXPECT_EQ(OemZeichenUebersetzen(201), '+');
    EXPECT_EQ(OemZeichenUebersetzen(219), '_');
    EXPECT_EQ(OemZeichenUebersetzen(213), 'i');
    // A byte other than 0 can map to 0, so converted text may hold a 0 in the middle and its
    // length must not be taken from the first one.
    EXPECT_EQ(OemZeichenUebersetzen(245), 0);
    EXPECT_EQ(OemZeichenUebersetzen('A'), 'A');
}

TEST(TextExtraction, SmallHelpers)
{
    // An empty string passes as digits only; a caller that needs a number has to test for it
    // separately.
    EXPECT_TRUE(IstNurZiffern(""));
    EXPECT_TRUE(IstNurZiffern("0123"));
    EXPECT_FALSE(IstNurZiffern("12a"));
    // Counted from 1, which leaves 0 free for "no wildcard".
    EXPECT_EQ(ErsteJokerPosition("ab?c*"), 3);
    EXPECT_EQ(ErsteJokerPosition("abc"), 0);
    QByteArray e = "aXbX";
    EXPECT_TRUE(ErsetzeErstesA(e, "X", "YY"));
    EXPECT_EQ(e, QByteArray("aYYbX"));
    EXPECT_FALSE(ErsetzeErstesA(e, "Q", "Z"));
    // A number with comma or point and its colon go together with one neighbouring space, so no
    // double space is left behind.
    EXPECT_EQ(EntferneStellenVorDoppelpunkt(QStringLiteral("Joh 3,16: Text 1.2: mehr")),
              QStringLiteral("Joh Text mehr"));
    EXPECT_EQ(TextNachZahlenklammer(QStringLiteral("(1-3) Titel ")), QStringLiteral("Titel"));
    EXPECT_EQ(TextNachZahlenklammer(QStringLiteral("(a) Titel")), QStringLiteral("(a) Titel"));
    EXPECT_TRUE(SpeicherGleich("abc", "abd", 2));
    EXPECT_FALSE(SpeicherGleich("abc", "abd", 3));
    // With length 0 the pointers do not matter, not even null ones.
    EXPECT_TRUE(SpeicherGleich(nullptr, nullptr, 0));
    EXPECT_EQ(HoleSpeicher(4), QByteArray(4, '\0'));

    TBibDesc d;
    // One descriptor goes through the types in turn, ending with 0, so flags left over from an
    // earlier type would show. The Hebrew flag is set anew each round because setting a type has
    // to clear it.
    for (int typ : {1, 2, 3, 0}) {
        d.Ist.Einschliessen(tis2Hebraeisch);
        SetzeFremdtextTyp(typ, d);
        EXPECT_EQ(HoleFremdtextTyp(d), typ);
        EXPECT_FALSE(d.Ist.Enthaelt(tis2Hebraeisch));
    }
    d.Ist.Einschliessen(tis3OlbTypTsk);
    SetzeFremdtextTyp(7, d);
    EXPECT_EQ(HoleFremdtextTyp(d), 2);
}

TEST(TextExtraction, CorrectionCommands)
{
    const QChar t(0x2021);
    const QStringList befehle = {
        QStringLiteral("[andere]"),
        QStringLiteral("E0") + t + QStringLiteral("a") + t + QStringLiteral("X"),
        QStringLiteral("[Werk]"),
        QStringLiteral("E0") + t + QStringLiteral("alt") + t + QStringLiteral("neu"),
        QStringLiteral("E2") + t + QStringLiteral("b") + t + QStringLiteral("B"),
        QStringLiteral("E0") + t + QStringLiteral("neu") + t + QStringLiteral("ne"),
        QStringLiteral("X0") + t + QStringLiteral("b") + t + QStringLiteral("Q")};
    QStringList zeilen = {QStringLiteral("alt alt b"), QStringLiteral("b alt")};
    // The section name is found regardless of case, and the commands under [andere] are not
    // applied. E0 goes over both lines but replaces one hit per line: "alt alt b" becomes "neu alt
    // b". E2 touches the second line alone, so its b becomes B while the first line keeps its own.
    // The later "neu" to "ne" changes nothing, and X0 is ignored.
    AbschnittBefehleAnwenden(QStringLiteral("werk"), befehle, zeilen);
    EXPECT_EQ(zeilen, QStringList({"neu alt b", "B neu"}));
}

} // namespace
