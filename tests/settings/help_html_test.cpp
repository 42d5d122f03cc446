// Topics to HTML pages: the line conditions, the page rules (title, link,
// picture, table, sizes), the escaping of everything a source writes and the
// links that name programs or Windows help files.

#include "tests/settings/help_fixture.h"

#include "core/message_dialogs.h"

using namespace help_fixture;

namespace {

// Control-coded topic lines as the converter writes them.
QList<QByteArray> topic(std::initializer_list<const char *> Zeilen)
{
    QList<QByteArray> r;
    // An empty literal still adds an entry, which matters because the conditions treat the first
    // three lines by position.
    for (const char *z : Zeilen)
        r << QByteArray(z);
    return r;
}

// Compiles the example source once per test with every word its conditions ask for except Ziel.
// Tests then narrow the availability with SetFunktionsstufe, which acts on the next page without a
// new compilation.
class HelpPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        rec = RegistriereAufzeichnendeTaskDialoge();
        w = kompiliere(dir.path(), " VeskHelp Kfg Deutsch Lied ", beispielQuelle());
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests can
        // use w without checking it.
        ASSERT_TRUE(w);
    }
    QString seite(const char *Kennung) { return w->HilfeZuHTML(QString::fromLatin1(Kennung)); }

    THilfeUmfeld umfeld;
    QTemporaryDir dir;
    std::shared_ptr<TTskDlgAufzeichnung> rec;
    // Declared last so that it is destroyed first and the help is closed before QTemporaryDir
    // removes its folder.
    std::unique_ptr<TVeskHelpHtml> w;
};

} // namespace

TEST(HelpLineConditions, BlocksAndConditionalLines)
{
    // The byte 0x0B starts a condition. Followed by ifdef, else or endif it governs a block;
    // otherwise its words run up to 0x01 and govern only the rest of that line. A leading "/"
    // negates, and an empty condition always holds. Some literals are split because a following
    // letter such as "e" or "d" would be read as part of the hex escape.
    QList<QByteArray> z = topic({"", "\x0F!a", "\x0ETitel",
                                 "\x0B"
                                 "ifdef Lied",
                                 "\x01mit",
                                 "\x0B"
                                 "else",
                                 "\x01ohne",
                                 "\x0B"
                                 "endif",
                                 "\x0BKfg\x01kfg-Zeile", "\x0B/Kfg\x01nicht-kfg", "\x0B\x01immer",
                                 "\x01"
                                 "danach"});
    // BedingungenAnwenden edits the list in place, so the second run needs its own copy.
    QList<QByteArray> ohne = z;
    TVeskHelpHtml::BedingungenAnwenden(ohne, " VeskHelp Kfg ");
    // Without Lied the else branch remains. A line condition is removed together with its 0x01, as
    // in "kfg-Zeile", whereas the 0x01 that begins an ordinary line stays.
    EXPECT_EQ(ohne, topic({"", "\x0F!a", "\x0ETitel", "\x01ohne", "kfg-Zeile", "immer",
                           "\x01"
                           "danach"}));
    TVeskHelpHtml::BedingungenAnwenden(z, " VeskHelp Lied ");
    EXPECT_EQ(z, topic({"", "\x0F!a", "\x0ETitel", "\x01mit", "nicht-kfg", "immer",
                        "\x01"
                        "danach"}));
}

TEST(HelpLineConditions, TheHeadOfATopicStaysAndAtSignLinesGo)
{
    // Lines 0 to 2 are never removed by an enclosing block.
    QList<QByteArray> z = topic({"\x0B"
                                 "ifdef Nie",
                                 "\x0F!a", "\x0ETitel", "Text", "@",
                                 "\x0B"
                                 "endif",
                                 "@", "Ende"});
    TVeskHelpHtml::BedingungenAnwenden(z, " VeskHelp ");
    // The block's condition fails, yet entries 1 and 2 survive by their position; "Text" at
    // position 3 is removed with the block. The ifdef and endif lines go as well, and so does the
    // "@" line behind the block.
    EXPECT_EQ(z, topic({"\x0F!a", "\x0ETitel", "Ende"}));
}

TEST(HelpLineConditions, ConditionWordsHoldingEndOrElseDoNotEndTheBlock)
{
    // "TxAgende" contains the letters "end", so a mere substring search would take the opening
    // line for the end of its own block. The keyword has to be recognised at the start of the
    // condition.
    QList<QByteArray> z = topic({"", "\x0F!a", "\x0ETitel",
                                 "\x0B"
                                 "ifdef TxAgende",
                                 "Agende",
                                 "\x0B"
                                 "else",
                                 "keine Agende",
                                 "\x0B"
                                 "endif"});
    QList<QByteArray> ohne = z;
    TVeskHelpHtml::BedingungenAnwenden(ohne, " VeskHelp ");
    EXPECT_EQ(ohne, topic({"", "\x0F!a", "\x0ETitel", "keine Agende"}));
    TVeskHelpHtml::BedingungenAnwenden(z, " VeskHelp TxAgende ");
    EXPECT_EQ(z, topic({"", "\x0F!a", "\x0ETitel", "Agende"}));
}

TEST_F(HelpPages, PageFrameTitleAndRunningText)
{
    QStringList sl;
    w->HilfeZuHTML(QStringLiteral("OVERVIEW"), sl);
    // Five entries of page head and two of page end surround the text, so a page with a title has
    // at least seven. Other tests rely on the same frame when they read the first text line at
    // index 5.
    ASSERT_GE(sl.size(), 7);
    EXPECT_EQ(sl[0], QStringLiteral("<html>"));
    EXPECT_EQ(sl[1], QStringLiteral("<head><title>Hilfe</title></head><body><style "
                                    "type=\"text/css\">.list_oumbr {margin-top:0px; "
                                    "margin-bottom:0px;}</style>"));
    EXPECT_EQ(sl[2], QString());
    EXPECT_EQ(sl[3], QStringLiteral("<font face=\"Segoe UI\">"));
    // Title and start of the running text share one list entry with an embedded CR LF. The title's
    // font is closed here, while the two opened after it remain open.
    EXPECT_EQ(sl[4], QStringLiteral("<font color=\"#000080\" size=05><b>Übersicht</b></font>\r\n"
                                    "<font color=\"#000000\"><font size=02><br>"));
    EXPECT_EQ(sl[sl.size() - 2], QStringLiteral("<hr>"));
    // Closes the typeface from entry 3 and the colour and size fonts from entry 4.
    EXPECT_EQ(sl.last(), QStringLiteral("</font></font></font></body></html>"));
    const QString html = sl.join(QLatin1Char('\n'));
    EXPECT_TRUE(html.contains(QStringLiteral("Nur mit Kfg und Deutsch.<br>")));
    EXPECT_TRUE(html.contains(QStringLiteral("Nur ohne Ziel.<br>")));
    EXPECT_TRUE(html.contains(QStringLiteral("Immer da.<br>")));
    // The identifier line before the title is not shown.
    EXPECT_FALSE(html.contains(QStringLiteral("OVERVIEW")));
    // Reverses both line conditions: Kfg and Deutsch are now missing, and "/Ziel" fails because
    // Ziel is present.
    w->SetFunktionsstufe(" VeskHelp Ziel ");
    const QString ohne = seite("OVERVIEW");
    EXPECT_FALSE(ohne.contains(QStringLiteral("Nur mit Kfg")));
    EXPECT_FALSE(ohne.contains(QStringLiteral("Nur ohne Ziel")));
}

TEST_F(HelpPages, LinkToATopicIsWrittenWithoutQuotes)
{
    // The target is written bare because it holds no character that needs quoting; a target with
    // blanks or quotes gets them, as the table of line kinds shows.
    EXPECT_TRUE(seite("OVERVIEW")
                    .contains(QStringLiteral(
                        "Siehe <A href=dlg_Kfg_Programmstart>Programmstart</A>.<br>")));
}

TEST_F(HelpPages, PictureNameByTheSymbolDesign)
{
    // The source names "Hilfe*.png"; the asterisk is dropped for the old symbols and becomes "_1"
    // for the new ones. The choice is made when the page is built, so setting NeueSymbole is
    // enough.
    EXPECT_TRUE(seite("dlg_Kfg_Programmstart").contains(QStringLiteral("<IMG SRC=Hilfe.png><br>")));
    w->NeueSymbole = true;
    EXPECT_TRUE(
        seite("dlg_Kfg_Programmstart").contains(QStringLiteral("<IMG SRC=Hilfe_1.png><br>")));
}

TEST_F(HelpPages, BlockOfTheTopicByTheAvailability)
{
    EXPECT_TRUE(seite("dlg_Kfg_Programmstart").contains(QStringLiteral("Mit Liedern.")));
    EXPECT_FALSE(seite("dlg_Kfg_Programmstart").contains(QStringLiteral("Ohne Lieder.")));
    // Both branches of the ifdef block are kept in the compiled topic, so the same files can give
    // either text.
    w->SetFunktionsstufe(" VeskHelp ");
    EXPECT_FALSE(seite("dlg_Kfg_Programmstart").contains(QStringLiteral("Mit Liedern.")));
    EXPECT_TRUE(seite("dlg_Kfg_Programmstart").contains(QStringLiteral("Ohne Lieder.")));
}

TEST_F(HelpPages, TopicWhoseConditionFailsGivesAnEmptyPage)
{
    EXPECT_TRUE(seite("typ_Lied").contains(QStringLiteral("Die Liederansicht zeigt Noten.")));
    // The help compiled with songs, shown for a string without them.
    w->SetFunktionsstufe(" VeskHelp ");
    QStringList sl;
    w->HilfeZuHTML(QStringLiteral("typ_Lied"), sl);
    // An unmet iftopic yields no entries at all, not even the page frame.
    EXPECT_TRUE(sl.isEmpty());
}

TEST_F(HelpPages, TableRowsAndSafeTableMarkup)
{
    const QString html = seite("Tabelle");
    // The table tag is rebuilt rather than copied: border=1 gains quotes and the onclick attribute
    // is dropped.
    EXPECT_TRUE(html.contains(QStringLiteral("<table border=\"1\">")));
    EXPECT_FALSE(html.contains(QStringLiteral("onclick")));
    EXPECT_EQ(html.count(QStringLiteral("<tr>")), 3);
    // The widths given once in "table row" go to the columns by position, 30 to the first and 70%
    // to the second, and are repeated in the following rows.
    EXPECT_TRUE(
        html.contains(QStringLiteral("<tr><td width=\"30\">A</td><td width=\"70%\">B</td></tr>\r\n"
                                     "<tr><td width=\"30\">C</td><td width=\"70%\">D</td></tr>")));
    EXPECT_TRUE(html.contains(QStringLiteral("</td></tr>\r\n</table>\r\n")));
    // No line break between the rows.
    const qsizetype a = html.indexOf(QStringLiteral("<table")),
                    e = html.indexOf(QStringLiteral("</table>"));
    EXPECT_FALSE(html.mid(a, e - a).contains(QStringLiteral("<br>")));
}

TEST_F(HelpPages, EverythingFromTheSourceIsEscaped)
{
    const QString html = seite("Tabelle");
    EXPECT_FALSE(html.contains(QStringLiteral("<script")));
    // The line after the table is ordinary text again and ends with a break. The en dash of the
    // source comes out as three non-breaking spaces.
    EXPECT_TRUE(html.contains(QStringLiteral(
        "&lt;script&gt;boese()&lt;/script&gt; &amp; Ü &nbsp;&nbsp;&nbsp; Ende<br>")));
}

TEST_F(HelpPages, SizesOfTheTextSize)
{
    // Size is read whenever a page is built. Against the default of 05 for the title and 02 for
    // the text, sGross adds one to each; sKlein lowers the title to 03.
    w->Size = sGross;
    const QString gross = seite("OVERVIEW");
    EXPECT_TRUE(gross.contains(QStringLiteral("<font color=\"#000080\" size=06>")));
    EXPECT_TRUE(gross.contains(QStringLiteral("<font color=\"#000000\"><font size=03>")));
    w->Size = sKlein;
    EXPECT_TRUE(seite("OVERVIEW").contains(QStringLiteral("<font color=\"#000080\" size=03>")));
}

TEST(HelpPageRules, TableOfLineKinds)
{
    // No file is opened: ZeilenZuHtml works only on the lines and the availability string passed
    // to it.
    TVeskHelpHtml w;
    struct Fall {
        const char *zeile;
        const char *html;
    };
    // The first byte selects the line kind; 0x05 and 0x10 look alike. Stray control bytes inside a
    // line vanish. A link needs both 0x04 before its text and 0x0F# before its target, otherwise
    // only the text remains. A picture path may name a subfolder, but one with "../" gives no
    // picture, and "bmc" without 0x0F is plain text. Existing entities such as &#228; are kept,
    // while a lone "&" is escaped.
    const Fall faelle[] = {
        {"\x05Lila", "<font color=\"#880088\" size=02><b>Lila</b></font><br>"},
        {"\x10Lila", "<font color=\"#880088\" size=02><b>Lila</b></font><br>"},
        {"\x02"
         "Fett",
         "<font size=03><b>Fett</b></font><br>"},
        {"\x11Tab", "<font size=02><b>Tab</b></font><br>"},
        {"a\x15"
         "b",
         "a&nbsp;&nbsp;&nbsp;b<br>"},
        {"x\x01y\x0Bz", "xyz<br>"},
        {"\x04Start.exe\x0F#$V:Start.exe\x01", "<A href=$V:Start.exe>Start.exe</A><br>"},
        {"\x04Ziel\x0F#a b\"<x>\x01", "<A href=\"a b&quot;&lt;x&gt;\">Ziel</A><br>"},
        {"\x0F>bmc ../geheim.png\x01", "<br>"},
        {"\x0F>bmc KJV/bild.bmp\x01", "<IMG SRC=KJV/bild.bmp><br>"},
        {"bmc Begriff.bmp", "bmc Begriff.bmp <br>"},
        {"&nbsp;&#228;&x", "&nbsp;&#228;&amp;x<br>"},
        {"\x04ohne Ziel", "ohne Ziel<br>"},
    };
    for (const Fall &f : faelle) {
        // The title line has to come first because text is output only after it.
        const QStringList sl = w.ZeilenZuHtml({QByteArray("\x0ET"), QByteArray(f.zeile)},
                                              " VeskHelp ");
        // Five entries of head, one for the tested line and two of page end.
        ASSERT_EQ(sl.size(), 8) << f.zeile;
        EXPECT_EQ(sl[5], QString::fromUtf8(f.html)) << f.zeile;
    }
}

TEST(HelpPageRules, CodeBlockKeepsOnlyKnownMarkup)
{
    TVeskHelpHtml w;
    // Inside the code block list tags pass through, but only with known attributes: class is kept
    // and quoted, onmouseover is lost. Other tags, here a and img, are escaped whole and appear as
    // text. Lines in the block get no break of their own.
    const QStringList sl = w.ZeilenZuHtml(
        {QByteArray("\x0ET"),
         QByteArray("\x06"
                    "code begin"),
         QByteArray("<ul class=list_oumbr><li>Eins</li>"),
         QByteArray("<li onmouseover=\"x()\"><a href=\"http://x\">Zwei</a><img src=x></li></ul>"),
         QByteArray("\x06"
                    "code end"),
         QByteArray("Weiter")},
        " VeskHelp ");
    // Five entries of head, five for the block and the line after it, two of page end.
    ASSERT_EQ(sl.size(), 12);
    EXPECT_EQ(sl[5], QStringLiteral("<font size=02>"));
    EXPECT_EQ(sl[6], QStringLiteral("<ul class=\"list_oumbr\"><li>Eins</li>"));
    EXPECT_EQ(sl[7], QStringLiteral("<li>&lt;a href=&quot;http://x&quot;&gt;Zwei&lt;/a&gt;"
                                    "&lt;img src=x&gt;</li></ul>"));
    EXPECT_EQ(sl[8], QStringLiteral("</font>"));
    EXPECT_EQ(sl[9], QStringLiteral("Weiter<br>"));
}

TEST(HelpPageRules, EmptyTopicAndLinesBeforeTheTitle)
{
    TVeskHelpHtml w;
    EXPECT_TRUE(w.ZeilenZuHtml({}, " VeskHelp ").isEmpty());
    const QStringList sl = w.ZeilenZuHtml(
        {QByteArray(""), QByteArray("\x0F!id"), QByteArray("\x0ET"), QByteArray("x")},
        " VeskHelp ");
    ASSERT_EQ(sl.size(), 8);
    // The empty line and the identifier stand before the title and leave no entry, so "x" is the
    // first text line.
    EXPECT_EQ(sl[5], QStringLiteral("x<br>"));
}

TEST(HelpLinks, ProgramsAndWindowsHelpFilesAreNoTopics)
{
    // A name that matches no file kind counts as a topic.
    EXPECT_EQ(HilfeLinkArt(QStringLiteral("dlg_Kfg_Programmstart")), THilfeLinkArt::Thema);
    EXPECT_EQ(HilfeLinkArt(QStringLiteral("$V:Start.exe")), THilfeLinkArt::Programm);
    // The ending is compared without regard to case.
    EXPECT_EQ(HilfeLinkArt(QStringLiteral("C:/x/SETUP.EXE")), THilfeLinkArt::Programm);
    // The .hlp is recognised although a topic name follows it, so testing only the end of the link
    // would not do.
    EXPECT_EQ(HilfeLinkArt(QStringLiteral("KJV.hlp/Thema")), THilfeLinkArt::WindowsHilfe);
    EXPECT_EQ(HilfeLinkArt(QStringLiteral("KJV/Anleitung.pdf")), THilfeLinkArt::Dokument);
}
