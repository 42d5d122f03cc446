/*
 * Checks the rules that clean up reference texts, mark spans and rewrite control codes in verse
 * text. Most tests walk a table of inputs and expected results, written in caret notation that
 * small helpers turn into real control bytes, once for byte arrays and buffers and once for
 * QString. Rules that work on a buffer are run by filling it, applying the rule in place and
 * reading the text back. Span marking also depends on a global hook, so the tests that set it put
 * it back to null before they end.
 */
#include "textengine/references/verse_text_rules.h"

#include <gtest/gtest.h>

namespace {

// Verse text written with "^" + a letter for a control code: ^A = 1, ^D = 4,
// ^F = 6, ^P = 16, ^W = 23, ^] = 29, ^^ = 30, ^_ = 31.
QByteArray c(const char *s)
{
    QByteArray out;
    for (; *s; ++s) {
        // A caret at the very end has no partner and is copied as it stands. The extra step below,
        // together with the loop's own, passes over both characters of a pair.
        if (*s == '^' && s[1]) {
            // "@" is 64, so "^A" gives 65 - 64 = 1 and "^^" gives 94 - 64 = 30. A literal caret
            // before another character therefore cannot be written.
            out += char(s[1] - '@');
            ++s;
        } else {
            out += *s;
        }
    }
    return out;
}

// Latin-1 maps each byte to the character of the same value, so the control codes keep their
// numbers.
QString u(const char *s) { return QString::fromLatin1(c(s)); }

// Sets the hook for the lifetime of the object. The destructor clears it even when a test returns
// early, but to null and not to the former value, so two of these must not be nested.
struct MitKvt {
    MitKvt()
    {
        GlobalVerwKvtVerfuegbar = [] { return true; };
    }
    ~MitKvt() { GlobalVerwKvtVerfuegbar = nullptr; }
};

void setze(TTextAnsi &t, const QByteArray &s)
{
    // Appending alone would leave the text of the previous row in front.
    t.Leeren();
    t.AnsiStringAnhaengen(s);
}

// Takes Laenge bytes instead of stopping at the first zero, so a wrong length shows up in the
// comparison.
QByteArray text(const TTextAnsi &t) { return QByteArray(t.Puffer.data(), t.Laenge); }

TEST(InfoTextRules, EntferneS)
{
    // An S goes when a digit, or a digit and one letter, stands before it and no letter follows:
    // "12bS" gives "12b", but "5Sa" and "5Sä" stay. In "5SS" only the last S meets this. Blanks at
    // both ends are trimmed.
    struct Row {
        const char *in;
        const char *out;
    } rows[] = {
        {"Mt 5S", "Mt 5"}, {"5Sa", "5Sa"},          {"12bS", "12b"}, {"12aS ", "12a"},
        {"5SA", "5SA"},    {"5Sä", "5Sä"},          {"xS", "xS"},    {"5S 6S", "5 6"},
        {"S", "S"},        {"  Ps 23S  ", "Ps 23"}, {"5SS", "5S"},
    };
    for (const Row &r : rows) {
        QString s = QString::fromUtf8(r.in);
        InfoTextEntferneS(s);
        EXPECT_EQ(s, QString::fromUtf8(r.out)) << r.in;
    }
    // The result is cut to 255 characters even when there is no S to remove.
    QString lang = QString(300, QLatin1Char('x'));
    InfoTextEntferneS(lang);
    EXPECT_EQ(lang.size(), 255);
}

TEST(InfoTextRules, BracketsLabelsPunctuationDashes)
{
    // Each row carries its own rule, so one loop serves three of them. Bracket removal takes the
    // inner pair of "a(b(c)d)e" and does not start over, which leaves "a(bd)e". The punctuation
    // rule drops just the first comma of its row and turns the hyphen and the brackets into
    // blanks.
    struct Row {
        void (*rule)(TVerweisInfo &);
        const char *in;
        const char *out;
    } rows[] = {
        {InfoTextEntferneKlammertext, "Ps 23 (LXX 22)", "Ps 23 "},
        {InfoTextEntferneKlammertext, "a(b(c)d)e", "a(bd)e"},
        {InfoTextEntferneKlammertext, "(x) y (z)", " y "},
        {InfoTextEntferneKlammertext, "a) b (c", "a) b (c"},
        {InfoTextEntferneVerweisbuchstabe, "a) Joh 3,16", " Joh 3,16"},
        {InfoTextEntferneVerweisbuchstabe, "  ab) Mk 1 ", " Mk 1"},
        {InfoTextEntferneVerweisbuchstabe, "a)", "a)"},
        {InfoTextEntferneVerweisbuchstabe, "Joh 3", "Joh 3"},
        {InfoTextEntferneSatzzeichenInStInfo, "Joh 3,16-18 (vgl. 4,2)", "Joh 316 18  vgl. 4,2 "},
    };
    for (const Row &r : rows) {
        TVerweisInfo info;
        info.FText = QString::fromUtf8(r.in);
        r.rule(info);
        EXPECT_EQ(info.FText, QString::fromUtf8(r.out)) << r.in;
    }
    QString v = QString::fromUtf8("1Mo 2\u20133; 4\u20145");
    InfoTextBindestriche(v);
    EXPECT_EQ(v, QStringLiteral("1Mo 2-3; 4-5"));
}

TEST(InfoTextRules, EntferneKursiverText)
{
    // The first mark opens, the next closes, and both go with the text between them:
    // "^Wa^Wb^Wc^Wd" loses a and c and leaves "bd". Blanks around a removed stretch stay, hence
    // the two in "Joh  3".
    struct Row {
        const char *in;
        const char *out;
    } rows[] = {
        {"Joh ^Wvgl.^W3,16", "Joh 3,16"},
        {"^Wa^Wb^Wc^Wd", "bd"},
        {"Joh ^_izit.^_i 3", "Joh  3"},
        {"x^_ia^_iy^_ib^_iz", "xyz"},
        // An unpaired code 23 pairs with a code 31 + "i" of the second step.
        {"A^Wb^_iC", "AC"},
        {"A^_ib^WC", "AC"},
        {"nur ^W eine", "nur ^W eine"},
    };
    for (const Row &r : rows) {
        QString s = u(r.in);
        InfoTextEntferneKursiverText(s);
        EXPECT_EQ(s, u(r.out)) << r.in;
    }
}

TEST(InfoTextRules, CleanUpOfEvtReferences)
{
    // The result depends on all four inputs. Brackets around the whole text are dropped and their
    // content kept, while brackets after other text go with their content, unless a line feed
    // leads the text. A star is removed for type B but not for D, and Zusatzinfo leaves the text
    // as it is.
    struct Row {
        const char *in;
        char vtyp;
        int ta;
        bool zusatz;
        const char *out;
    } rows[] = {
        {"^Wvgl.^W(Joh 3,16S)", 'B', 4, false, "vgl.^W"}, // trimmed: code 23 counts as blank
        {"(Joh 3,16S)", 'B', 4, false, "Joh 3,16"},
        {"^Wnach^WMt 5S par", 'B', 4, false, "Mt 5"},
        {"Ps 23 (LXX 22)", 'D', 4, false, "Ps 23 "},
        {"\nA(b)c", 'D', 4, false, "\nAbc"},
        {"Stichwort *", 'B', 2, false, "Stichwort"},
        {"Stichwort*", 'D', 2, false, "Stichwort*"},
        {"Mt 5S (x)", 'B', 4, true, "Mt 5S (x)"},
    };
    for (const Row &r : rows) {
        TVerweisInfo info;
        info.FText = u(r.in);
        info.VTyp = QLatin1Char(r.vtyp);
        info.Zusatzinfo = r.zusatz;
        InfoVerweisAufraeumen(info, r.ta);
        EXPECT_EQ(info.FText, u(r.out)) << r.in;
    }
}

TEST(SpanMarkings, Code4Spans)
{
    // Without the hook the functions return their input, and the rows that expect marks would
    // fail.
    MitKvt kvt;
    // A marked span loses its code 4 to code 31 + "1" and gets the same pair before the closing
    // code, which stays. At the start of the text, or right after code 29, a code 4 is left alone.
    struct Row {
        const char *in;
        const char *out;
    } rows[] = {
        {"Ab^DText^ARest", "Ab^_1Text^_1^ARest"},
        {"^DText^ARest", "^DText^ARest"},
        {"Kopf^]^DText^ARest", "Kopf^]^DText^ARest"},
        {"Kopf^]x^DText^FRest", "Kopf^]x^_1Text^_1^FRest"},
        {"a^Db^Dc^Ad", "a^Db^Dc^Ad"},         // a second code 4 closes unmarked
        {"a^Db^Bc^Ad", "a^Db^Bc^Ad"},         // another attribute closes
        {"a^Db^^^Ac^Pd", "a^_1b^^^Ac^_1^Pd"}, // code 30's argument is no code
        {"a^Db", "a^Db"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(MarkiereCode4Abschnitte(c(r.in)), c(r.out)) << r.in;
    // Without headers a code 4 at the start opens a span.
    EXPECT_EQ(MarkiereAbschnitte(c("^DText^ARest")), c("^_1Text^_1^ARest"));
    // Right after code 29 a span does open here, unlike in MarkiereCode4Abschnitte, and code 15
    // can close it.
    EXPECT_EQ(MarkiereAbschnitte(c("x^]^DText^ORest")), c("x^]^_1Text^_1^ORest"));
    // A code 29 inside the span leaves it unmarked.
    EXPECT_EQ(MarkiereAbschnitte(c("^DText^]Rest^A")), c("^DText^]Rest^A"));
}

TEST(SpanMarkings, OffWhileNotAvailable)
{
    // A null hook and one that answers false must have the same effect.
    GlobalVerwKvtVerfuegbar = nullptr;
    EXPECT_EQ(MarkiereCode4Abschnitte(c("Ab^DText^ARest")), c("Ab^DText^ARest"));
    EXPECT_EQ(MarkiereAbschnitte(c("^DText^ARest")), c("^DText^ARest"));
    GlobalVerwKvtVerfuegbar = [] { return false; };
    EXPECT_EQ(MarkiereAbschnitte(c("^DText^ARest")), c("^DText^ARest"));
    GlobalVerwKvtVerfuegbar = nullptr;
}

TEST(SpanMarkings, ToggleOrdnenRepeatsTheAttribute)
{
    // The attribute in force, 1 at the start, is repeated before an opening toggle and after a
    // closing one. In the third row code 2 ends the toggled stretch, so the next toggle counts as
    // opening and only gets the code before it.
    struct Row {
        const char *in;
        const char *out;
    } rows[] = {
        {"a^_1b^_1c", "a^A^_1b^_1^Ac"},
        {"^Da^_1b^_1c^_1d", "^Da^D^_1b^_1^Dc^D^_1d"},
        {"^Da^_1b^Bc^_1d", "^Da^D^_1b^Bc^B^_1d"},
        {"^_ix^^S", "^_ix^^S"},
    };
    for (const Row &r : rows) {
        TTextAnsi t;
        setze(t, c(r.in));
        ToggleOrdnen(t);
        EXPECT_EQ(text(t), c(r.out)) << r.in;
    }
}

TEST(SpanMarkings, VerweisToggleNormieren)
{
    TVerweisInfo info;
    // Code 31 goes together with its argument when that is "1" or 0xC3; the pair with 0xC8 has to
    // survive.
    info.FText = u("a^_1b") + QChar(31) + QChar(0xC3) + QStringLiteral("c") + QChar(31)
                 + QChar(0xC8) + u("^_1");
    VerweisToggleNormieren(info);
    EXPECT_EQ(info.FText, QStringLiteral("abc") + QChar(31) + QChar(0xC8));
}

TEST(SpanMarkings, FehlendenTextMelden)
{
    TTextAnsi t;
    // Only code 16 followed by "@" is replaced, by code 6 and the notice; with "!" the text stays.
    setze(t, c("a^P@b"));
    FehlendenTextMelden(t);
    EXPECT_EQ(text(t), c("a^F") + kFehlenderTextHinweis + "b");
    setze(t, c("a^P!b"));
    FehlendenTextMelden(t);
    EXPECT_EQ(text(t), c("a^P!b"));
    t.Leeren();
    FehlendenTextMelden(t);
    EXPECT_EQ(t.Laenge, 0);
}

TEST(ControlCodeFilters, AuszeichnungenFiltern)
{
    // Code 30 and the letter are inserted behind each attribute code that is not in the set. For
    // "H", codes 8, 9 and 14 also get code 31 + "<" in front, while code 1 does not.
    struct Row {
        const char *in;
        char art;
        TCodeMenge aus;
        const char *out;
    } rows[] = {
        {"^FText", 'S', 0, "^F^^SText"},
        {"^FText^AX", 'S', codeMenge({1}), "^F^^SText^AX"},
        {"^HT^IV^NW^AX", 'H', 0, "^_<^H^^HT^_<^I^^HV^_<^N^^HW^A^^HX"},
        {"^_1a^^Sb", 'S', 0, "^_1a^^Sb"},
    };
    for (const Row &r : rows) {
        TTextAnsi t;
        setze(t, c(r.in));
        AuszeichnungenFiltern(t, r.art, r.aus);
        EXPECT_EQ(text(t), c(r.out)) << r.in;
    }
    // What does not fit the buffer is dropped.
    TTextAnsi voll;
    // Each code 6 would grow to three bytes, so the result needs almost three times the capacity.
    setze(voll, QByteArray(kTextKapazitaet - 1, char(6)));
    AuszeichnungenFiltern(voll, 'S', 0);
    EXPECT_LE(voll.Laenge, kTextKapazitaet);
    EXPECT_EQ(voll.Puffer[voll.Laenge], 0);
}

TEST(ControlCodeFilters, VersZeichenUmsetzenU)
{
    TTextUni t;
    // U+1D50A is the sixth letter after the Fraktur A at U+1D504, so it becomes "G" between code
    // 30 + "L" and code 30 + "S". The emoji is a surrogate pair too but must pass through
    // unchanged.
    QString in = QStringLiteral("a") + QString::fromUcs4(U"\U0001D50A") + QStringLiteral("b")
                 + QChar(0x2666) + QChar(6) + QStringLiteral("c") + QChar(15) + QStringLiteral("d")
                 + QString::fromUcs4(U"\U0001D510\U0001D513\U0001F600");
    t.SetzeString(in);
    VersZeichenUmsetzenU(t);
    const QString s30(QChar(30));
    EXPECT_EQ(t.AlsString(), QStringLiteral("a") + s30 + QStringLiteral("LG") + s30
                                 + QStringLiteral("Sb") + s30 + QStringLiteral("0") + QChar(0x2666)
                                 + s30 + QStringLiteral("S") + QChar(6) + s30 + QStringLiteral("Sc")
                                 + QChar(15) + QStringLiteral("d") + s30 + QStringLiteral("LM")
                                 + s30 + QStringLiteral("S") + s30 + QStringLiteral("LP") + s30
                                 + QStringLiteral("S") + QString::fromUcs4(U"\U0001F600"));
}

TEST(ReferenceTextRules, KtgBibAndVerweistext)
{
    // Both functions strip brackets and semicolons at the ends and turn code 15 into ";".
    // VerweistextSaeubern also removes blanks and the dot of a leading "1.", but not the one in
    // the later "6.Mo".
    struct Row {
        const char *in;
        const char *ktg;
        const char *verweis;
    } rows[] = {
        {"(Joh 3,16)", "Joh 3,16", "Joh3,16"},
        {";Ps 23;;", "Ps 23", "Ps23"},
        {"1.Mo 3,15", "1.Mo 3,15", "1Mo3,15"},
        {"Mt 5,3^O6.Mo 1", "Mt 5,3;6.Mo 1", "Mt5,3;6.Mo1"},
        {"Lk 2(vgl.)", "Lk 2.vgl.", "Lk2.vgl."},
        {"Mk 1; (2)", "Mk 1;2", "Mk1;.2"},
        {"", "", ""},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(ktgBibSaeubernText(c(r.in)), c(r.ktg)) << r.in;
        EXPECT_EQ(VerweistextSaeubern(c(r.in)), c(r.verweis)) << r.in;
    }
    // The text is joined from two parts because "18" would otherwise be read into the \x96 escape.
    // That byte is the en dash of Windows-1252.
    EXPECT_EQ(ktgBibSaeubernText(QByteArray("Joh 3,16\x96") + "18"), QByteArray("Joh 3,16-18"));
    EXPECT_EQ(ktgBibSaeubernText(QByteArray("Joh 3; .16")), QByteArray("Joh 3;16"));
}

} // namespace
