// RTF and plain-text export of passages: the mapping of the control codes,
// the document head, the right-to-left wrapping, whole documents of a small
// installation, and what outside readers (unrtf, LibreOffice) make of them.

#include "bibhandler/export/rtf_export.h"
#include "bibhandler/display/rtl_wrapping.h"

#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/handler/bible_number_list.h"
#include "core/font_registry.h"
#include "tests/support/fixture_work.h"
#include "tests/support/fixture_works.h"
#include "tests/support/sample_work.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <tuple>

#include <gtest/gtest.h>

namespace {

// Builds a display text from pieces: numbers below 32 are codes.
struct T {
    // Grows with each call of the chain; the tests read it at the end, as in T().c(1).t("a").s.
    QString s;
    T &c(char16_t code)
    {
        s += QChar(code);
        return *this;
    }
    // A format code takes two characters, kCodeFormat and its argument. The argument is an
    // ordinary character such as "b", so it would count as text if the code in front of it were
    // lost.
    T &f(char16_t arg)
    {
        s += QChar(kCodeFormat);
        s += QChar(arg);
        return *this;
    }
    // A plain literal passed here becomes a QString by way of UTF-8, so Hebrew and Greek escapes
    // arrive as single characters.
    T &t(const QString &text)
    {
        s += text;
        return *this;
    }
};

// Twenty text styles, where style n sits at index n + 27. Styles 2 and 13 differ from the rest so
// that a mix-up of styles shows in the output. RTF counts font sizes in half points: height 12
// appears as \fs24 and height 16 as \fs32.
TDarstellung darstellung()
{
    TDarstellung d;
    for (int n = 1; n <= 20; ++n) {
        TSchriftTA &s = d.SchriftenTA[size_t(n + 27)];
        s.Name = n == 2 ? QStringLiteral("Arial") : QStringLiteral("Times New Roman");
        s.Hoehe = n == 2 ? 16 : 12;
        s.Fett = n == 2 ? 1 : 0;
        s.Farbe = n == 13 ? 0x0000FFu : 0;
    }
    return d;
}

// Only the address of d is kept, so d must outlive the options. Passing a temporary would leave a
// dangling pointer.
TRtfOptionen optionen(const TDarstellung &d, bool unicode = false)
{
    TRtfOptionen o;
    o.Darstellung = &d;
    o.Unicode = unicode;
    return o;
}

std::string std_(const QString &s) { return s.toStdString(); }

// --- unrtf and LibreOffice ---------------------------------------------------------------

QString unrtfProgramm() { return QStandardPaths::findExecutable(QStringLiteral("unrtf")); }

// The RTF text as doc.rtf in the folder; empty when it cannot be written.
QString rtfDatei(const QTemporaryDir &dir, const QString &rtf)
{
    const QString datei = dir.path() + QStringLiteral("/doc.rtf");
    QFile f(datei);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    // Latin-1 has no place for characters above 255, so the exporter must already have turned them
    // into escapes. The file is flushed and closed when f goes out of scope, before a reader is
    // started on it.
    f.write(rtf.toLatin1());
    return datei;
}

// unrtf's text output with every character above 127 as an entity, decoded
// again; the head lines of unrtf are left out.
QString unrtfText(const QString &rtf, QString *fehler = nullptr)
{
    QTemporaryDir dir;
    const QString conf = dir.path() + QStringLiteral("/conf");
    QDir().mkpath(conf);
    // unrtf gets a private copy of its configuration, so text.conf can be extended without
    // touching the installed one. The -P argument below points to the copy.
    for (const QString &name : QDir(QStringLiteral("/usr/share/unrtf")).entryList(QDir::Files))
        QFile::copy(QStringLiteral("/usr/share/unrtf/") + name, conf + u'/' + name);
    QFile tc(conf + QStringLiteral("/text.conf"));
    // Append keeps the copied settings and adds one more at the end.
    if (!tc.open(QIODevice::Append))
        return {};
    // unrtf puts the character number in place of "%", which gives the form the pattern below
    // looks for.
    tc.write("unisymbol_print\n\t&#%;\n");
    // Closing writes the buffered setting to disk; it has to happen before unrtf starts and reads
    // the file.
    tc.close();
    const QString datei = rtfDatei(dir, rtf);
    if (datei.isEmpty())
        return {};
    QProcess p;
    p.start(unrtfProgramm(), {QStringLiteral("-P"), conf, QStringLiteral("--text"), datei});
    p.waitForFinished(20000);
    if (fehler)
        *fehler = QString::fromLocal8Bit(p.readAllStandardError());
    // Latin-1 is enough here, because characters above 127 arrive as entities made of ASCII.
    const QString roh = QString::fromLatin1(p.readAllStandardOutput());
    // The head ends with a line of hyphens. The 18 characters skipped are 17 hyphens and the line
    // feed; without such a line the whole output is kept.
    const qsizetype body = roh.indexOf(QStringLiteral("-----------------\n"));
    QString text = body >= 0 ? roh.mid(body + 18) : roh;
    // Entities back to UTF-16 code units (a pair stays a pair).
    QString out;
    static const QRegularExpression ent(QStringLiteral("&#(\\d+);"));
    qsizetype pos = 0;
    // Copies the text between two entities, then the decoded character. For "a&#955;b" the loop
    // adds "a" and the Greek lambda, and pos then stands on "b".
    for (auto it = ent.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(pos, m.capturedStart() - pos);
        out += QChar(char16_t(m.captured(1).toUInt()));
        pos = m.capturedEnd();
    }
    // The rest behind the last entity. A text without entities is copied here as a whole.
    out += text.mid(pos);
    return out;
}

// LibreOffice's text export; empty when soffice is not installed.
QString sofficeText(const QString &rtf)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return {};
    QTemporaryDir dir;
    const QString datei = rtfDatei(dir, rtf);
    if (datei.isEmpty())
        return {};
    QProcess p;
    // The profile lies in the temporary folder, so the run depends neither on the user's settings
    // nor on a LibreOffice that is already open with the usual profile.
    p.start(
        soffice,
        {QStringLiteral("-env:UserInstallation=file://") + dir.path() + QStringLiteral("/profil"),
         QStringLiteral("--headless"), QStringLiteral("--convert-to"),
         QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"), dir.path(), datei});
    // The profile is new on each call, so the time for creating it is part of the wait, which is
    // limited to 120 seconds.
    p.waitForFinished(120000);
    QFile t(dir.path() + QStringLiteral("/doc.txt"));
    // A missing output file gives a visible text instead of an empty one, because the callers take
    // an empty result to mean that soffice is not installed.
    if (!t.open(QIODevice::ReadOnly))
        return QStringLiteral("<no output>");
    return QString::fromUtf8(t.readAll());
}

// Turns each run of white space, line breaks included, into one blank and trims the ends.
// Comparisons then do not depend on where a reader breaks its lines.
QString einfach(QString s) { return s.simplified(); }

// --- The mapping of single codes ------------------------------------------------------------

TEST(TextNachRtf, CharactersAndCodes)
{
    const TDarstellung d = darstellung();
    struct Fall {
        const char *name;
        QString text;
        bool unicode;
        QString erwartet; // part of the output
    } faelle[] = {
        {"braces and backslash", QStringLiteral("a{b}c\\d"), false,
         QStringLiteral("a\\{b\\}c\\\\d")},
        {"e acute in an 8-bit work", QStringLiteral("\u00e9"), false, QStringLiteral("\\'E9")},
        {"e acute in a Unicode work", QStringLiteral("\u00e9"), true, QStringLiteral("\\u233?")},
        {"Greek in any work", QStringLiteral("\u03bb"), false, QStringLiteral("\\u955?")},
        {"Fraktur capital M", QString::fromUcs4(U"\U0001D510"), true, QStringLiteral("{\\f24 M}")},
        {"a character outside 16 bits", QString::fromUcs4(U"\U0001F600"), true,
         QStringLiteral("\\u55357?\\u56832?")},
        {"rule", T().t("a").c(kCodeZeilenende).s, false,
         QStringLiteral("\\brdrb\\brdrs\\par{}\\pard")},
        {"tab", T().t("a").c(kCodeTabulator).s, false, QStringLiteral("\\tx284\\tab{}")},
        {"line break after text", T().t("a").c(kCodeZeilenumbruch).s, false,
         QStringLiteral("a\r\n\\par\\pard\\li0\\sa000{}")},
        {"italic toggles", T().c(kCodeKursiv).t("a").c(kCodeKursiv).s, false,
         QStringLiteral("{}\\i{}a{}\\i0{}")},
        {"bold toggles by format", T().f(u'b').t("a").f(u'b').s, false,
         QStringLiteral("{}\\b{}a{}\\b0{}")},
        {"raised", T().f(u'+').t("1").f(u'\u00b1').s, false, QStringLiteral("\\up14{}1\\up0{}")},
        {"indent", T().f(u'~').t("a").s, false, QStringLiteral("\\li567{}a")},
        {"style 2 font", T().c(2).t("Head").s, false,
         QStringLiteral("\r\n\\pard\\plain{}\\f2\\fs32\\cf2{}\\b{}Head")},
        {"Greek script font", T().c(kCodeSchrift).c(u'1').t("a").c(kCodeSchrift).c(u'0').t("b").s,
         false, QStringLiteral("\\f21{}a\\f1{}b")},
        {"unknown script letter", T().c(kCodeSchrift).c(u'Q').t("a").s, false, QStringLiteral("a")},
        {"blank in Galatia script", T().c(1).c(kCodeSchrift).c(u'9').t("a b").s, false,
         QStringLiteral("\\f29{}a\\f1{} \\f29{}b")},
    };
    // The empty group {} in many rows ends a control word, so that following text is not read as
    // part of it. In the Galatia row the blank alone is set in the normal font: \f29 changes to
    // \f1 for it and back again.
    for (const Fall &f : faelle) {
        // Rows are compared as part of the output, since the exporter may put paragraph and font
        // settings around the piece in question.
        const QString r = TextNachRtf(f.text, optionen(d, f.unicode));
        EXPECT_TRUE(r.contains(f.erwartet)) << f.name << ": " << std_(r);
    }
}

TEST(TextNachRtf, ParagraphMarkIsClosedAndTextAfterItKeepsItsDigits)
{
    const TDarstellung d = darstellung();
    // Text right behind "\sa240" must not become part of the control word.
    const QString r = TextNachRtf(T().c(1).f(u'\u00a7').t("12 Wort").s, optionen(d));
    // Without the {} a reader would see \sa24012, a spacing of 24012 and a verse text that has
    // lost its number.
    EXPECT_TRUE(r.contains(QStringLiteral("\\sa240{}12 Wort"))) << std_(r);
    // The paragraph is closed at the end of the text although the input has no code for it.
    EXPECT_TRUE(r.endsWith(kRtfAbsatzEnde)) << std_(r);
    // After a rule the next word is text too.
    const QString r2 = TextNachRtf(T().t("a").c(kCodeZeilenende).t("Ende").s, optionen(d));
    // Without the {} the word would merge into an unknown control word \pardEnde and vanish from
    // the document.
    EXPECT_TRUE(r2.contains(QStringLiteral("\\pard{}Ende"))) << std_(r2);
}

TEST(TextNachRtf, HiddenKindsAreLeftOutAndUnderlineCanBeSuppressed)
{
    const TDarstellung d = darstellung();
    TRtfOptionen o = optionen(d);
    // One bit for each kind of text; inverting the mask clears the bit for notes and leaves the
    // others set. The hidden stretch reaches from the note code to the next style code, so
    // "weiter" must come back.
    o.Arten = ~ArtMaske(kArtNotiz);
    const QString r = TextNachRtf(T().c(1).t("Vers").c(kArtNotiz).t("Notiz").c(1).t("weiter").s, o);
    EXPECT_FALSE(r.contains(QStringLiteral("Notiz"))) << std_(r);
    EXPECT_TRUE(r.contains(QStringLiteral("weiter")));
    o.Arten = 0xFFFFFFFFu;
    o.Unterstreichungausblenden = true;
    EXPECT_FALSE(TextNachRtf(T().f(u'u').t("a").s, o).contains(QStringLiteral("\\ul")));
}

TEST(TextNachText, Codes)
{
    struct Fall {
        const char *name;
        QString text;
        QString erwartet;
    } faelle[] = {
        {"rule", T().t("a").c(kCodeZeilenende).t("b").s,
         QStringLiteral("a\r\n") + QString(50, u'-') + "\r\nb"},
        {"indent", T().f(u'~').t("a").s, QStringLiteral("     a")},
        {"tab and break", T().t("a").c(kCodeTabulator).t("b").c(kCodeZeilenumbruch).s,
         QStringLiteral("a\tb\r\n")},
        {"block end blank", T().t("a ").f(u'\u00ac').t("b").f(u'\u00ac').s, QStringLiteral("a b ")},
        {"block end", T().t("a").f(u'\u00de').s, QStringLiteral("a\r\n")},
        {"marker brackets", T().c(1).t("Wort").c(3).t("a").c(1).t(" weiter").s,
         QStringLiteral("Wort[a] weiter")},
        {"bracket already there", T().c(1).t("x").c(3).t("[a]").c(1).s, QStringLiteral("x[a]]")},
        {"bracket before a blank", T().c(1).t("x").c(3).t("[a] ").c(1).s, QStringLiteral("x[a] ")},
        {"codes without text", T().c(kCodeKursiv).c(kCodeSchrift).c(u'1').t("a").f(u'<').s,
         QStringLiteral("a")},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(TextNachText(f.text, 0xFFFFFFFFu), f.erwartet) << f.name;
    // The hidden note leaves no trace, not even a blank, so its neighbours join to "ab".
    EXPECT_EQ(TextNachText(T().c(1).t("a").c(kArtNotiz).t("N").c(1).t("b").s, ~ArtMaske(kArtNotiz)),
              QStringLiteral("ab"));
}

TEST(RtfKopf, FontAndColourTables)
{
    const TDarstellung d = darstellung();
    // The head leaves the outer brace open for the passages that follow; the tables inside it are
    // closed.
    const QString k = RtfKopf(&d);
    EXPECT_TRUE(k.startsWith(QStringLiteral(
        "{\\rtf1\\ansi\\deff0\\deflang1024\r\n\r\n{\\fonttbl\r\n{\\f1{}Times New Roman;}\r\n")));
    EXPECT_TRUE(k.contains(QStringLiteral("{\\f2{}Arial;}\r\n")));
    EXPECT_TRUE(k.contains(QStringLiteral("{\\f23{}Courier New;}\r\n")));
    EXPECT_TRUE(k.contains(QStringLiteral("{\\f30{}\\fnil\\fcharset2\\fprq2 SIL Ezra;}\r\n")));
    // Font 80 is the last entry: the brace after it closes the font table, and the colour table
    // follows directly.
    EXPECT_TRUE(k.contains(QStringLiteral("{\\f80{}Cambria Math;}\r\n}\r\n{\\colortbl;\r\n")));
    // Style 13 is red: red in the low byte of the colour value.
    const int rot = k.indexOf(QStringLiteral("\\red255\\green0\\blue0;"));
    // Stops here if the entry is missing, before its position in the table is worked out.
    ASSERT_GT(rot, 0);
    // One colour per line, so index 12 is the thirteenth entry and belongs to style 13. The empty
    // entry before the first ";" is colour 0, the reader's default, which is why \cf13 means this
    // line and style numbers can be used unchanged.
    EXPECT_EQ(k.mid(k.indexOf(QStringLiteral("{\\colortbl;\r\n")) + 14)
                  .split(QStringLiteral("\r\n"))
                  .indexOf(QStringLiteral("\\red255\\green0\\blue0;")),
              12);
    EXPECT_TRUE(k.endsWith(QStringLiteral(";\r\n}\r\n")));
}

// --- Right-to-left wrapping ------------------------------------------------------------------

// Every character 5 pixels wide (font size 10 of the fixed-width canvas).
struct Schriften {
    TMyFonts fonts;
    Schriften()
    {
        // Both members are constructed before this body runs, so the address of d is valid
        // although d is declared after fonts.
        fonts.SetDarstellung(&d);
        for (TSchriftTA &s : d.SchriftenTA)
            s.Hoehe = 10;
    }
    TDarstellung d;
};

// Loads the text, wraps it in place and reads it back. The width is in pixels, and fonts supplies
// the character widths.
QString umgebrochen(const QString &text, int breite, TMyFonts &fonts)
{
    auto b = std::make_unique<TTextUni>();
    b->SetzeString(text);
    RechtsLinksUmbrechen(*b, breite, &fonts);
    return b->AlsString();
}

TEST(RechtsLinksUmbrechen, ReversesAndBreaksRightToLeftRuns)
{
    // A width of 50 holds ten characters. The first text has nine visible ones, 45 pixels, and
    // stays on one line. A width of 2 is less than a single character, so each word gets its own
    // line: the words keep their reading order from line to line, and only the letters within them
    // are reversed.
    Schriften s;
    // Inside one line the run is reversed as a whole.
    EXPECT_EQ(
        umgebrochen(T().t("ab ").f(u'<').t("\u05d0\u05d1\u05d2").f(u'>').t(" cd").s, 50, s.fonts),
        T().t("ab ").f(u'<').t("\u05d2\u05d1\u05d0").f(u'>').t(" cd").s);
    // Width 2 (two apostrophes): each word longer than that ends its line.
    EXPECT_EQ(umgebrochen(T().f(u'<').t("abc def gh").f(u'>').s, 2, s.fonts),
              T().f(u'<')
                  .t("cba")
                  .c(kCodeZeilenumbruch)
                  .t("fed")
                  .c(kCodeZeilenumbruch)
                  .t("hg")
                  .f(u'>')
                  .s);
    // A format code keeps its argument behind it.
    EXPECT_EQ(umgebrochen(T().f(u'<').t("ab").f(u'1').t("cd").f(u'>').s, 50, s.fonts),
              T().f(u'<').t("dc").f(u'1').t("ba").f(u'>').s);
    // Reversing character by character would put "u" in front of its code. It would then print as
    // text, and the code would take the following "b" as its argument.
    EXPECT_EQ(umgebrochen(T().f(u'<').t("ab").f(u'u').t("cd").f(u'>').s, 50, s.fonts),
              T().f(u'<').t("dc").f(u'u').t("ba").f(u'>').s);
    // A hyphen stays and the break follows it.
    EXPECT_EQ(umgebrochen(T().f(u'<').t("abc-de").f(u'>').s, 2, s.fonts),
              T().f(u'<').t("cba-").c(kCodeZeilenumbruch).t("ed").f(u'>').s);
    // Text outside runs is not touched.
    EXPECT_EQ(umgebrochen(QStringLiteral("abc def ghi jkl"), 1, s.fonts),
              QStringLiteral("abc def ghi jkl"));
    // From verse numbers (style 9) back to normal text inside a run: a line break first.
    EXPECT_EQ(umgebrochen(T().f(u'<').c(9).t("12").c(1).t("ab").f(u'>').s, 50, s.fonts),
              T().f(u'<').c(9).t("21").c(kCodeZeilenumbruch).c(1).t("ba").f(u'>').s);
}

TEST(TextUmkehrenOhneSteuerzeichen, ReversesOnlyPlainText)
{
    // Two cases on one buffer: text without codes is reversed, text with a code keeps its order.
    auto b = std::make_unique<TTextUni>();
    b->SetzeString(QStringLiteral("\u05d0\u05d1\u05d2\r\n"));
    TextUmkehrenOhneSteuerzeichen(*b);
    // The line end is cut before reversing; otherwise it would land at the start of the text.
    EXPECT_EQ(b->AlsString(), QStringLiteral("\u05d2\u05d1\u05d0"));
    b->SetzeString(T().t("ab").c(kCodeZeilenumbruch).t("c\n").s);
    TextUmkehrenOhneSteuerzeichen(*b);
    // The code between "ab" and "c" prevents the reversal, but the line feed at the end is still
    // removed.
    EXPECT_EQ(b->AlsString(), T().t("ab").c(kCodeZeilenumbruch).t("c").s);
}

// --- Outside readers ---------------------------------------------------------------------------

// A document as the exporter writes one: Latin text with escapes, a heading,
// Greek of a Unicode work, a Hebrew run (wrapped and reversed), a note.
QString beispielDokument(const TDarstellung &d, TMyFonts &fonts)
{
    // The Hebrew stretch stands between the format codes "<" and ">", which mark the run to be
    // reversed, and is switched to script H inside it.
    auto hebr = std::make_unique<TTextUni>();
    hebr->SetzeString(T().c(1)
                          .t("Am Anfang ")
                          .f(u'<')
                          .c(kCodeSchrift)
                          .c(u'H')
                          .t("\u05d1\u05e8\u05d0\u05e9\u05d9\u05ea \u05d1\u05e8\u05d0")
                          .f(u'>')
                          .c(kCodeZeilenumbruch)
                          .s);
    // Has to come before TextNachRtf: the exporter is given the run in display order and works on
    // the finished text.
    RechtsLinksUmbrechen(*hebr, 50, &fonts);
    // The order matters: RtfKopf opens the document, the pieces follow and kRtfEnde closes it.
    // Each piece brings its own options, so 8-bit and Unicode works can share one document.
    QString doc = RtfKopf(&d);
    doc += TextNachRtf(T().c(2).t("Die Schöpfung").c(kCodeZeilenumbruch).s, optionen(d));
    doc += TextNachRtf(T().c(1).t("Gott {schuf} Himmel \\ Erde, café.").c(kCodeZeilenumbruch).s,
                       optionen(d));
    // The one piece with the Unicode flag set.
    doc += TextNachRtf(T().c(1).t("\u1f10\u03bd \u1f00\u03c1\u03c7\u1fc7").c(kCodeZeilenumbruch).s,
                       optionen(d, true));
    doc += TextNachRtf(hebr->Text(), optionen(d));
    doc += TextNachRtf(T().c(kArtNotiz).t("Meine Notiz").c(kCodeZeilenumbruch).s, optionen(d));
    doc += kRtfEnde;
    return doc;
}

TEST(RtfLeser, UnrtfReadsTheExpectedText)
{
    // A missing program counts as a failure, not as a skipped test.
    if (unrtfProgramm().isEmpty())
        FAIL() << "unrtf is not installed";
    // Two sets of styles: the one inside s only measures text for the wrapping, while d is the one
    // the document is exported with.
    Schriften s;
    const TDarstellung d = darstellung();
    QString fehler;
    const QString text = unrtfText(beispielDokument(d, s.fonts), &fehler);
    // Any message of unrtf fails the test, which also catches control words it complains about
    // while the text still looks right.
    EXPECT_TRUE(fehler.trimmed().isEmpty()) << std_(fehler);
    // The simplified form serves the search for pieces; the check on paragraphs further down needs
    // the line breaks and uses the raw text.
    const QString e = einfach(text);
    for (const QString &teil :
         {QStringLiteral("Die Schöpfung"), QStringLiteral("Gott {schuf} Himmel \\ Erde, café."),
          QStringLiteral("\u1f10\u03bd \u1f00\u03c1\u03c7\u1fc7"),
          // stored in display order: the last word first, each reversed
          QStringLiteral("Am Anfang \u05d0\u05e8\u05d1 \u05ea\u05d9\u05e9\u05d0\u05e8\u05d1"),
          QStringLiteral("Meine Notiz")})
        EXPECT_TRUE(e.contains(teil)) << std_(teil) << " in " << std_(e);
    // Heading and verse are separate paragraphs.
    EXPECT_LT(text.indexOf(QStringLiteral("Die Schöpfung\n")),
              text.indexOf(QStringLiteral("Gott")));
}

TEST(RtfLeser, LibreOfficeReadsTheExpectedText)
{
    Schriften s;
    const TDarstellung d = darstellung();
    const QString text = sofficeText(beispielDokument(d, s.fonts));
    if (text.isEmpty())
        FAIL() << "LibreOffice (soffice) is not installed";
    const QString e = einfach(text);
    // The Hebrew run is not among the pieces expected from this reader.
    for (const QString &teil :
         {QStringLiteral("Die Schöpfung"), QStringLiteral("Gott {schuf} Himmel \\ Erde, café."),
          QStringLiteral("\u1f10\u03bd \u1f00\u03c1\u03c7\u1fc7"), QStringLiteral("Meine Notiz")})
        EXPECT_TRUE(e.contains(teil)) << std_(teil) << " in " << std_(e);
}

// --- Whole documents of an installation -------------------------------------------------------

std::vector<FixtureVerse> johannes()
{
    // Twenty verses under book number 53, chapter 3, the same numbers the tests use to build their
    // passages.
    std::vector<FixtureVerse> v;
    for (int vers = 1; vers <= 20; ++vers)
        v.push_back(
            {53, 3, uint8_t(vers), QStringLiteral("Vers %1 von Johannes {drei}.").arg(vers)});
    // The index is the verse number less one: v[4] is verse 5, which carries a link, and v[15] is
    // verse 16, whose backslash and braces have to be escaped in RTF.
    v[4].text = QStringLiteral("Vers mit Link|E$BS:Joh 3,16");
    v[15].text = QStringLiteral("Denn also hat Gott die Welt geliebt, \\ {x}.");
    return v;
}

// Builds a small installation on disk for each test, loads two Bible works from it and keeps their
// slots in u and u2. Passages are entered for u, and u2 has the same verses with other wording, so
// the output shows which work was read.
class Dokument : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The error state is global, so one left by an earlier test would show up here.
        LoescheFehler();
        const QString root = dir.path();
        pfade[size_t(exExe)] = root + "/Programm";
        pfade[size_t(exData)] = root + "/KompData";
        std::vector<FixtureVerse> andere = johannes();
        // Only the text changes; book, chapter and verse stay equal, so a passage of one work is
        // found in the other.
        for (FixtureVerse &v : andere)
            v.text = QStringLiteral("Andere Ausgabe %1").arg(v.V);
        for (const auto &[ordner, name, verse] :
             {std::tuple{pfade[size_t(exExe)], QStringLiteral("referenz"), johannes()},
              std::tuple{pfade[size_t(exData)] + "/Bibel57", QStringLiteral("Bibel57"), johannes()},
              std::tuple{pfade[size_t(exData)] + "/Einheit", QStringLiteral("Einheit"), andere}}) {
            // The folder must exist before the work is written into it.
            QDir().mkpath(ordner);
            FixtureWork w;
            QString fehler;
            // A fatal failure leaves SetUp at once, and the test body is then not run.
            ASSERT_TRUE(
                buildFixtureWork(ordner, name, QStringLiteral("Testausgabe"), verse, w, &fehler))
                << std_(fehler);
        }
        // Each slot gets its own object before the address of the whole set is handed to
        // WerkeLaden.
        for (auto &o : orders)
            o = std::make_shared<TReihenfolge>();
        // The classes and both fixture works are registered before WerkeLaden, which asks for the
        // works by these same names.
        RegistriereBibelKlassen();
        registriereFixtureBibel(QStringLiteral("Bibel57"));
        registriereFixtureBibel(QStringLiteral("Einheit"));
        h = WerkeLaden({QStringLiteral("Bibel57=%"), QStringLiteral("Einheit=%")}, pfade, &orders,
                       true);
        ASSERT_NE(h, nullptr);
        // Slot 0 means that the work was not found, so the tests may rely on u and u2 being
        // different from 0.
        u = h->SucheUebersAnhandBibNr(57);
        ASSERT_NE(u, 0);
        u2 = h->SucheUebersAnhandKompname(QStringLiteral("Einheit"));
        ASSERT_NE(u2, 0);
        // Clears what loading may have left, so that a later HoleFehler() speaks for the export
        // alone.
        LoescheFehler();
        // The low 20 bits, with the one for control information cleared: the tests see links only
        // when they ask for them.
        stil.Arten = 0xFFFFFu & ~ArtMaske(kArtSteuerinfo);
        stil.Vers = kVersListOnly;
    }
    void TearDown() override
    {
        // The handler is global and h only points to it, so h must not be used after this call. It
        // also runs when SetUp has failed.
        DoneBibHandler();
        LoescheFehler();
    }

    // Wraps verse ranges of chapter 3 in work u as a result. Both ends belong to the range: {16,
    // 17} is two verses and {16, 16} is one.
    std::shared_ptr<IErgebnis> ergebnis(std::initializer_list<std::pair<int, int>> bereiche)
    {
        auto e = NeuesErgebnisStd();
        auto l = std::make_unique<TOperatorenStellenListe>();
        // The list is switched to ranges before the first one is put in.
        l->SetModeBereich(true);
        for (auto [von, bis] : bereiche)
            l->PutLastBereich(TStellenBereich::Create(TStelle::Create(u, 53, 3, uint8_t(von)),
                                                      TStelle::Create(u, 53, 3, uint8_t(bis))));
        // The result takes over the list; l is empty afterwards.
        e->SetListe(std::move(l));
        return e;
    }

    QString holeAlles(bool rtf, const IErgebnis &e)
    {
        QString r;
        // The empty string asks for texts and not for links, and the 0 at the end leaves the
        // passages in the work they were entered for.
        exporter->HoleAlles(rtf, QStringLiteral("\r\n"), r, QString(), &d, stil, e, 0);
        return r;
    }

    // Declared first and so destroyed last, after the exporter and the other members.
    QTemporaryDir dir;
    TBibPfade pfade;
    TReihenfolgen orders;
    TBibHandler *h = nullptr;
    uint8_t u = 0;
    uint8_t u2 = 0;
    TDarstellung d = darstellung();
    TStil stil;
    // Shared by all calls within a test, so texts and RTF produced one after the other must not
    // affect each other.
    std::unique_ptr<TRtfGetObj> exporter = std::make_unique<TRtfGetObj>();
};

TEST_F(Dokument, EmptyResultIsAValidDocument)
{
    // Without passages the RTF still has its head, the message and the closing brace, so a reader
    // can open it. Plain text is the message alone.
    const QString r = holeAlles(true, *NeuesErgebnisStd());
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_TRUE(
        r.startsWith(QStringLiteral("{\\rtf1\\ansi\\deff0\\deflang1024\r\n\r\n{\\fonttbl")));
    EXPECT_TRUE(r.contains(QStringLiteral("<keine Daten gefunden>")));
    EXPECT_TRUE(r.endsWith(QStringLiteral("\r\n}\r\n")));
    EXPECT_EQ(holeAlles(false, *NeuesErgebnisStd()), QStringLiteral("<keine Daten gefunden>"));
    EXPECT_EQ(einfach(unrtfText(r)), QStringLiteral("<keine Daten gefunden>"));
}

TEST_F(Dokument, PassagesAsPlainTextAndRtf)
{
    auto e = ergebnis({{16, 17}});
    const QString plain = holeAlles(false, *e);
    EXPECT_EQ(HoleFehler(), 0) << std_(GlobalFehlerText.get());
    // With kVersListOnly alone the verses come without a reference, each ended by its own line
    // break.
    EXPECT_EQ(
        std_(plain),
        std_(QStringLiteral(
            "Denn also hat Gott die Welt geliebt, \\ {x}.\r\nVers 17 von Johannes {drei}.\r\n")));
    // The same passages again, now with backslash and braces escaped; unrtf must give back the
    // plain characters.
    const QString rtf = holeAlles(true, *e);
    EXPECT_TRUE(rtf.contains(QStringLiteral("geliebt, \\\\ \\{x\\}.")));
    const QString t = unrtfText(rtf);
    EXPECT_TRUE(t.contains(QStringLiteral("Denn also hat Gott die Welt geliebt, \\ {x}.\n")))
        << std_(t);
    EXPECT_TRUE(t.contains(QStringLiteral("Vers 17 von Johannes {drei}."))) << std_(t);
}

TEST_F(Dokument, CombinedReferenceFollowsTheText)
{
    auto e = ergebnis({{16, 17}});
    // The reference is taken from the handler and not written out, so this test does not fix its
    // notation.
    const QString angabe = h->Stellenliste2StellenangabeKurz(*e->GetListe());
    // With an empty reference the comparisons below could not tell whether it was written at all.
    ASSERT_FALSE(angabe.isEmpty());
    // One reference for both verses, behind the text. With kVersOhneUmbruch it stands between two
    // blanks; without the flag, blank lines set it apart from the text.
    stil.Vers = kVersListOnly | kVersStelle | kVersZusammen | kVersStelleNach | kVersOhneUmbruch;
    EXPECT_EQ(std_(holeAlles(false, *e)),
              std_(QStringLiteral("Denn also hat Gott die Welt geliebt, \\ {x}.\r\n"
                                  "Vers 17 von Johannes {drei}.\r\n ")
                   + angabe + QStringLiteral(" \r\n")));
    // Without "Ohne Zeilenwechsel" the reference stands on a line of its own.
    stil.Vers = kVersListOnly | kVersStelle | kVersZusammen | kVersStelleNach;
    EXPECT_TRUE(holeAlles(false, *e).endsWith(QStringLiteral("{drei}.\r\n\r\n") + angabe
                                              + QStringLiteral("\r\n\r\n")));
    // Before the text, in brackets, with quotation marks.
    stil.Vers = kVersListOnly | kVersStelle | kVersZusammen | kVersKlammern | kVersAnfuehrung
                | kVersOhneUmbruch;
    stil.AngabeVorne = QStringLiteral("(");
    stil.AngabeHinten = QStringLiteral(")");
    stil.TextVorne = QStringLiteral("»");
    stil.TextHinten = QStringLiteral("«");
    // The closing mark follows the last word directly: the line break that otherwise ends verse 17
    // is dropped, while the one between the two verses stays.
    EXPECT_EQ(std_(holeAlles(false, *e)),
              std_(QStringLiteral("(") + angabe
                   + QStringLiteral(")»Denn also hat Gott die Welt geliebt, "
                                    "\\ {x}.\r\nVers 17 von Johannes {drei}.«")));
    const QString rtf = holeAlles(true, *e);
    // Simplified, because unrtf sets its own line breaks; the first and last words are enough to
    // show that brackets and quotation marks reach the document.
    const QString t = einfach(unrtfText(rtf));
    EXPECT_TRUE(t.startsWith(QStringLiteral("(") + angabe + QStringLiteral(")»Denn also")))
        << std_(t);
    EXPECT_TRUE(t.endsWith(QStringLiteral("{drei}.«"))) << std_(t);
}

TEST_F(Dokument, CommentAndWorkName)
{
    auto e = ergebnis({{16, 16}});
    // The source text becomes the first line of the export, followed by a blank line and the name
    // of the work with a colon.
    e->SetQuelle(QStringLiteral("Suche nach Welt"));
    stil.Vers = kVersListOnly | kVersKommentar | kVersStelle | kVersAusgabe;
    const QString plain = holeAlles(false, *e);
    EXPECT_TRUE(plain.startsWith(QStringLiteral("Suche nach Welt\r\n\r\nBibel57:\r\n")))
        << std_(plain);
}

TEST_F(Dokument, ExportLinksInsteadOfTexts)
{
    auto e = ergebnis({{5, 5}});
    QString r;
    // The fourth argument names a kind of link. The export then consists of the link targets
    // alone: verse 5 gives "Joh 3,16" without its text and without a line break.
    exporter->HoleAlles(false, QStringLiteral("\r\n"), r, QStringLiteral("BS:verweis"), &d, stil,
                        *e, 0);
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(std_(r), "Joh 3,16");
    exporter->HoleAlles(true, QStringLiteral("\r\n"), r, QStringLiteral("BS:verweis"), &d, stil, *e,
                        0);
    // The link is set in style 1, font 1 at 12 points, and not in a style for control information.
    EXPECT_TRUE(r.contains(QStringLiteral("\\f1\\fs24\\cf1{}Joh 3,16"))) << std_(r);
    // Without the link kind the control information stays hidden.
    EXPECT_EQ(std_(holeAlles(false, *e)), "Vers mit Link\r\n");
}

TEST_F(Dokument, PassagesShownInAnotherWork)
{
    auto e = ergebnis({{2, 3}});
    QString r;
    // The last argument names the work to read from: the passages belong to u, but the texts come
    // from u2 under the same verse numbers.
    exporter->HoleAlles(false, QStringLiteral("\r\n"), r, QString(), &d, stil, *e, u2);
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(std_(r), "Andere Ausgabe 2\r\nAndere Ausgabe 3\r\n");
    // The caller's result is left as it was.
    EXPECT_EQ(e->GetListe()->GetAlsBereich(0).Von.U, u);
}

// The passage conversion as a work with paragraphs sees it.
struct AbsatzExporter : TRtfGetObj {
    using TRtfGetObj::StelleAlsRtf;
};

TEST_F(Dokument, PassagesOfAParagraphWorkContinueTheParagraph)
{
    // The conversion of a single passage is called directly here, so the style, the fonts and the
    // paragraph flag that it reads have to be set by hand first.
    auto x = std::make_unique<AbsatzExporter>();
    stil.Vers = kVersListOnly | kVersAbsaetze;
    x->SetStil(stil);
    x->Darstellung = &d;
    x->HatAbsaetze = true;
    // Goes in and comes out: it tells the next passage whether a paragraph is still open.
    bool imAbsatz = false;
    const QString r = x->StelleAlsRtf(TStelle::Create(u, 53, 3, 2), imAbsatz);
    EXPECT_TRUE(imAbsatz);
    // The text ends without \par, so the next verse can follow on the same line.
    EXPECT_TRUE(r.endsWith(QStringLiteral("Vers 2 von Johannes \\{drei\\}."))) << std_(r);
    // Without paragraph mode every passage ends with a line of style 12.
    x->HatAbsaetze = false;
    // imAbsatz still holds true from the first call; the conversion has to reset it, as this
    // passage closes its line.
    const QString r2 = x->StelleAlsRtf(TStelle::Create(u, 53, 3, 2), imAbsatz);
    EXPECT_FALSE(imAbsatz);
    EXPECT_TRUE(r2.endsWith(QStringLiteral("\\f12\\fs24\\cf12{}\r\n\\par\\pard\\li0\\sa000{}")))
        << std_(r2);
}

TEST_F(Dokument, CancelEndsTheRunWithError16)
{
    auto e = ergebnis({{1, 20}});
    // The flag is set before the run starts, so the export meets it whatever its speed.
    GlobalAbbruch = true;
    const QString r = holeAlles(true, *e);
    // Reset before the checks; the flag is global and would cancel the exports of later tests.
    GlobalAbbruch = false;
    EXPECT_EQ(HoleFehler(), feAbgebrochen);
    // What was written before the stop is discarded, so the caller never gets half a document.
    EXPECT_TRUE(r.isEmpty());
    LoescheFehler();
}

// The sample King James work: «Joh 3,16-18» as an RTF document.
TEST(RtfSample, John3_16To18)
{
    const QString ordner = sampleWorkFolder();
    if (ordner.isEmpty())
        FAIL() << kNoSampleWork;
    LoescheFehler();
    RegistriereBibelKlassen();
    // The sample is written in the coded form the fixture works read.
    registriereFixtureBibel(QStringLiteral("KJV"));
    SampleWork beispiel(ordner);
    TBibHandler *h = beispiel.handler;
    const uint8_t u = beispiel.slot;
    // FAIL leaves the test at once, so the handler is closed and the error cleared first;
    // otherwise later tests would find both.
    if (u == 0) {
        DoneBibHandler();
        LoescheFehler();
        FAIL() << "the sample work cannot be opened without its module adapter";
    }
    QString angabe = QStringLiteral("Joh 3,16-18");
    // The passage from which the reference is read; book, chapter and verses are then given by the
    // text itself.
    TStelle def = TStelle::Create(u, 53, 1, 1);
    auto e = NeuesErgebnisStd();
    auto l = std::make_unique<TOperatorenStellenListe>();
    h->StellenAngabe2ListeU(angabe, def, *l, 0);
    ASSERT_EQ(HoleFehler(), 0);
    e->SetListe(std::move(l));
    TStil stil;
    stil.Arten = 0xFFFFFu & ~ArtMaske(kArtSteuerinfo);
    // Without kVersZusammen each verse has its own reference, which is why "Joh 3,18" is expected
    // below and not only the range.
    stil.Vers = kVersListOnly | kVersStelle;
    const TDarstellung d = darstellung();
    auto x = std::make_unique<TRtfGetObj>();
    QString rtf;
    x->HoleAlles(true, QStringLiteral("\r\n"), rtf, QString(), &d, stil, *e, 0);
    EXPECT_EQ(HoleFehler(), 0);
    const QString t = einfach(unrtfText(rtf));
    EXPECT_TRUE(t.contains(QStringLiteral("For God so loved the world"))) << std_(t);
    EXPECT_TRUE(t.contains(QStringLiteral("Joh 3,18"))) << std_(t);
    // Empty when soffice is not installed, and the check that follows then fails.
    const QString lo = sofficeText(rtf);
    EXPECT_TRUE(einfach(lo).contains(QStringLiteral("For God so loved the world"))) << std_(lo);
    DoneBibHandler();
    LoescheFehler();
}

} // namespace
