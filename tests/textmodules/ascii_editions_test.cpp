// The editions read from plain ASCII book files: the verse text each of the
// four readers makes from the "|" markup (byte for byte, also across the
// 2048-byte blocks of the file buffer), their file names and book numbers,
// and the labels, corrections and references of the indexed revision.

#include "tests/textmodules/edition_fixture.h"
#include "tests/textmodules/file_reader_fixture.h"
#include "textmodules/ascii_editions.h"

#include <gtest/gtest.h>

namespace {

QByteArray bytes(const char *S) { return QByteArray(S); }

std::string hex(const QByteArray &S) { return S.toHex(' ').toStdString(); }

TEST(AsciiEditions, EditionAMarkup)
{
    DateiLeseWerk<TAsciiEditionA2> w("AsciiA2");
    struct Fall {
        QByteArray datei;
        QByteArray vers;
    };
    const Fall faelle[] = {
        {"|V1 Im Anfang|V2", bytes("\x09"
                                   "1\x01 Im Anfang")},
        // The heading ends with a paragraph before the next attribute.
        {"|U Die Heilung\r\n||V1 Und Jesus", bytes(" \x02"
                                                   "Die Heilung\x1d\x01\x09"
                                                   "1\x01 Und Jesus")},
        // Text of "|S" is not written; a doubled blank is one.
        {"|V1 a |Sgeheim |b  c", bytes("\x09"
                                       "1\x01 a\x01"
                                       "b c")},
        {"|V1 x {Anm} y|Zz |v|V2", bytes("\x09"
                                         "1\x01 x \x05"
                                         "Anm\x01 y\x06z\x01v")},
        // A title's blank after "|B" is skipped; the closing "|" takes the last one.
        {"|B 1. Mose ||K1 |V1 T", bytes("\x07"
                                        "1. Mose\x1d\x01\x08"
                                        "1\x01 \x09"
                                        "1\x01 T")},
    };
    for (const Fall &f : faelle) {
        w.datei(QStringLiteral("B01.txt"), f.datei);
        EXPECT_EQ(hex(w.lies(2, 0)), hex(f.vers)) << f.datei.constData();
    }
    // The next read starts at the marker that ended the verse.
    w.datei(QStringLiteral("B01.txt"), "|V1 Im Anfang|V2 Und");
    int64_t weiter = 0;
    w.lies(2, 0, &weiter);
    EXPECT_EQ(weiter, 13);
    EXPECT_EQ(hex(w.lies(2, weiter)), hex(bytes("\x09"
                                                "2\x01 Und")));
}

TEST(AsciiEditions, AVerseAcrossTheBlockBoundary)
{
    DateiLeseWerk<TAsciiEditionA2> w("AsciiA2");
    QByteArray datei = "|V1 " + QByteArray(2035, 'x');
    const int64_t zwei = datei.size();
    const QByteArray text = "Selig sind, die da Leid tragen; denn sie sollen getr\xf6stet werden.";
    datei += "|V2 " + text + "|V3 Ende";
    ASSERT_GT(zwei + 4 + text.size(), 2048);
    w.datei(QStringLiteral("B00.txt"), datei);
    int64_t weiter = 0;
    EXPECT_EQ(w.lies(1, 0, &weiter), bytes("\x09"
                                           "1\x01 ")
                                         + QByteArray(2035, 'x'));
    EXPECT_EQ(weiter, zwei);
    EXPECT_EQ(w.lies(1, weiter, &weiter), bytes("\x09"
                                                "2\x01 ")
                                              + text);
    EXPECT_EQ(weiter, datei.indexOf("|V3"));
}

TEST(AsciiEditions, EditionsBAndC)
{
    DateiLeseWerk<TAsciiEditionB2> b("AsciiB2");
    DateiLeseWerk<TAsciiEditionC2> c("AsciiC2");
    struct Fall {
        QByteArray datei;
        QByteArray b;
        QByteArray c;
    };
    const Fall faelle[] = {
        // Chapter "10" then "|": B takes verse 1, C waits for a code letter.
        {"|K10|V1 x",
         bytes("\x08"
               "10\x09"
               "1\x01V1 x"),
         bytes("\x08"
               "10\x09"
               "1\x01 x")},
        {"|K0|V1 x",
         bytes("\x08"
               "0\x09"
               "1\x01V1 x"),
         bytes("\x08"
               "0\x09"
               "1\x01V1 x")},
        // C writes the text of "|S"; a capital letter after "|" is dropped.
        {"|V1 a |Sgeheim |b",
         bytes("\x09"
               "1\x01 a\x01"
               "b"),
         bytes("\x09"
               "1\x01 a geheim\x01"
               "b")},
        {"|V1 a|Xb",
         bytes("\x09"
               "1\x01 aXb"),
         bytes("\x09"
               "1\x01 a\x01"
               "b")},
        // "|P": B a note in attribute 6, C a reference in attribute 4.
        {"|V1 a|P(Mt 1) |b",
         bytes("\x09"
               "1\x01 a\x06(Mt 1) b"),
         bytes("\x09"
               "1\x01 a\x04(Mt 1)\x01"
               "b")},
        // Brackets: B's "[" and "]", C's "{" and "}"; C's tab is code 21.
        {"|V1 a[b]c{d}\te",
         bytes("\x09"
               "1\x01 a\x05 b\x01"
               "c{d}\te"),
         bytes("\x09"
               "1\x01 a[b]c\x05"
               "d\x01\x15"
               "e")},
        // C's files are in the OEM code page.
        {"|V1 gr\x81n",
         bytes("\x09"
               "1\x01 gr\x81n"),
         bytes("\x09"
               "1\x01 gr\xfcn")},
    };
    for (const Fall &f : faelle) {
        b.datei(QStringLiteral("B00.txt"), f.datei);
        c.datei(QStringLiteral("B00.txt"), f.datei);
        EXPECT_EQ(hex(b.lies(1, 0)), hex(f.b)) << f.datei.constData();
        EXPECT_EQ(hex(c.lies(1, 0)), hex(f.c)) << f.datei.constData();
    }
    // B with the unit "M": a line end is a paragraph.
    b.einheit('M');
    b.datei(QStringLiteral("B00.txt"), "|V1 a\r\nb");
    EXPECT_EQ(hex(b.lies(1, 0)), hex(bytes("\x09"
                                           "1\x01 a\x1d"
                                           "b")));
}

TEST(AsciiEditions, EditionD)
{
    DateiLeseWerk<TAsciiEditionD> w("AsciiD");
    struct Fall {
        QByteArray datei;
        QByteArray vers;
    };
    const Fall faelle[] = {
        // Book title not written; chapter, digit and blank are.
        {"|BDas erste Buch Mose|K1 |V1 Im", bytes("\x08"
                                                  "1 \x09"
                                                  "1 Im")},
        // Capitals, and both blanks of a doubled one.
        {"|V1 x[abc]  y", bytes("\x09"
                                "1 \x01x\x05"
                                "ABC\x01  y")},
        {"|V1 a|UNote Kopf (Hinweis) |b", bytes("\x09"
                                                "1 \x01"
                                                "a\x1d\x02Kopf \x1d\x04Hinweis\x1d\x01"
                                                "b")},
        {"|V1 a|Zb Punkt|c", bytes("\x09"
                                   "1 \x01"
                                   "a\x1d\x06"
                                   "B Punc")},
    };
    for (const Fall &f : faelle) {
        w.datei(QStringLiteral("B01.txt"), f.datei);
        EXPECT_EQ(hex(w.lies(1, 0)), hex(f.vers)) << f.datei.constData();
    }
    // With the unit "D" headings are written in attribute 14.
    w.einheit('D');
    w.datei(QStringLiteral("B01.txt"), "|V1 a|UNote Kopf|b");
    EXPECT_EQ(hex(w.lies(1, 0)), hex(bytes("\x09"
                                           "1 \x01"
                                           "a\x1d\x0e"
                                           "Ko\x1d\x01"
                                           "b")));
}

TEST(AsciiEditions, FilesAndBooks)
{
    TAsciiEditionB2 b;
    TAsciiEditionD d;
    EXPECT_EQ(b.GetFileName(1), QLatin1String("B00.txt"));
    EXPECT_EQ(d.GetFileName(1), QLatin1String("B01.txt"));
    EXPECT_EQ(b.GetFileNr(7, 1, 1), 7);
    TAsciiEditionA2 a;
    TAsciiEditionC2 c;
    TIndexedEditionD2 d2;
    struct Fall {
        const TTextObjekt *werk;
        uint8_t eigen;
        uint8_t standard;
    };
    const Fall faelle[] = {
        {&a, 1, 82},  {&a, 2, 50},  {&a, 19, 67}, {&a, 20, 70},  {&a, 25, 68}, {&a, 27, 75},
        {&a, 29, 19}, {&a, 30, 80}, {&b, 28, 76}, {&b, 29, 19},  {&c, 40, 39}, {&c, 41, 50},
        {&c, 68, 80}, {&d, 68, 77}, {&d, 69, 80}, {&d2, 41, 50},
    };
    for (const Fall &f : faelle) {
        EXPECT_EQ(f.werk->BuchnrStd(f.eigen), f.standard) << int(f.eigen);
        EXPECT_EQ(f.werk->BuchnrSpez(f.standard), f.eigen) << int(f.standard);
    }
    EXPECT_EQ(a.BuchnrStd(31), 0);
    EXPECT_EQ(a.BuchnrSpez(1), 0);
    EXPECT_EQ(c.BuchnrStd(69), 0);
    EXPECT_TRUE(a.DescIst(tis3OneFilePerBook));
}

TEST(AsciiEditions, TheRevisionLabelsAndOmitsVerses)
{
    TIndexedEditionD2 w;
    const std::pair<TStelle, const char *> labels[] = {
        {TStelle::Create(1, 39, 4, 14), "9.10a"}, {TStelle::Create(1, 39, 4, 6), "10b"},
        {TStelle::Create(1, 39, 4, 7), "11.12"},  {TStelle::Create(1, 39, 4, 9), "13"},
        {TStelle::Create(1, 39, 4, 11), "6"},     {TStelle::Create(1, 41, 18, 10), "10"},
        {TStelle::Create(1, 41, 18, 11), "12"},   {TStelle::Create(1, 42, 9, 45), "47"},
    };
    for (const auto &[st, label] : labels)
        EXPECT_EQ(w.HoleVersbezeichnung(st), QLatin1String(label)) << label;
    struct Eingabe {
        uint8_t b, k, v;
        const char *postfix;
        uint8_t gespeichert;
    };
    const Eingabe eingaben[] = {
        {39, 4, 10, "", 14}, {39, 4, 10, "a", 14}, {39, 4, 10, "b", 6},  {39, 4, 11, "", 7},
        {39, 4, 13, "", 9},  {39, 4, 7, "", 12},   {41, 18, 11, "", 10}, {41, 18, 12, "", 11},
        {42, 9, 45, "", 44}, {42, 9, 49, "", 47},  {41, 1, 5, "", 5},
    };
    for (const Eingabe &e : eingaben) {
        TStelle st = TStelle::Create(1, e.b, e.k, e.v);
        w.StelleKorrigieren(st, QLatin1String(e.postfix));
        EXPECT_EQ(st.V, e.gespeichert) << int(e.b) << " " << int(e.k) << "," << int(e.v);
    }
}

TEST(AsciiEditions, ReferencesOfTheCAndRevisedEditions)
{
    TabellenWerk<TAsciiEditionC2> c;
    TTextAnsi daten;
    daten.AnsiStringAnhaengen(QByteArray("\x04Ps 23,1f."));
    TVerweisInfo info;
    info.tc = azStelle;
    c.werk.HoleVerweisAc(daten, info, 0, 1, 0, 4);
    EXPECT_EQ(info.FText, QLatin1String("Ps 23,1f"));
    TabellenWerk<TIndexedEditionC> ic;
    TVerweisInfo ici;
    ici.tc = azStelle;
    ic.werk.HoleVerweisAc(daten, ici, 0, 1, 0, 4);
    EXPECT_FALSE(ici.FText.contains(QLatin1String("f.")));

    // The revision: a keyword after "->", passages before ":" dropped.
    TabellenWerk<TIndexedEditionD2> d2;
    const std::pair<const char *, const char *> faelle[] = {
        {"\x04*->Gnade ", "Gnade"},
        {"\x04siehe 3,16: Liebe", "siehe Liebe"},
    };
    for (const auto &[text, erwartet] : faelle) {
        TTextAnsi d;
        d.AnsiStringAnhaengen(QByteArray(text));
        TVerweisInfo i;
        i.tc = azStelle;
        d2.werk.HoleVerweisAc(d, i, 0, 1, 0, 4);
        EXPECT_EQ(i.FText, QLatin1String(erwartet)) << text;
        EXPECT_EQ(i.VTyp == QLatin1Char('W'), QByteArray(text).contains("->")) << text;
    }
    LoescheFehler();
}

// The revision reads the common module format; its verses show "A" after
// code 5 in brackets.
TEST(AsciiEditions, TheRevisionMarksItsAdditions)
{
    QTemporaryDir dir;
    TBibDesc desc;
    QString fehler;
    std::vector<FixtureVerse> verse = ausgabenVerse(1, 69, {{2, 1, 2}});
    for (FixtureVerse &v : verse)
        if (v.B == 2 && v.V == 2)
            v.text = QStringLiteral("Text ") + QChar(5) + QStringLiteral("Anmerkung");
    std::unique_ptr<TBibel> w = oeffneAusgabe(dir.path(), QStringLiteral("IdxAusgD2"), verse, desc,
                                              fehler);
    ASSERT_TRUE(w) << fehler.toStdString();
    auto t = std::make_unique<TTextAnsi>();
    w->HoleStelleInhaltEinzelA(*t, TStelle::Create(1, 2, 1, 2));
    EXPECT_TRUE(t->Text().toByteArray().contains("\x05[A]nmerkung"))
        << hex(t->Text().toByteArray());
    LoescheFehler();
}

} // namespace
