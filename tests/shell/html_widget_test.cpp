// The HTML widget: escaping and colours, the CF_HTML descriptions, program
// links read from pages, names from page content kept inside the page's
// folder, and a synopsis-style page whose "vesk:" link shows its passage.

#include "tests/shell/text_window_fixture.h"
#include "tests/support/recording_opener.h"
#include "tests/support/recording_file_dialog.h"

#include "core/configuration_io.h"
#include "core/ui/file_dialog.h"
#include "platform/desktop.h"
#include "shell/ui/html_widget.h"
#include "shell/ui/main_form_logic.h"

#include <QClipboard>
#include <QColor>
#include <QMimeData>

using namespace textfenster;

namespace htmlseite {

// Checks the HTML code in two layers: free functions that turn text, clipboard descriptions, links
// and file names into their results, and the widget that uses pages in a started main window. The
// function tests compare tables of inputs with exact results and need no window. In the window
// tests FkZeigeHtml opens a page, htmlFenster finds its widget, and HtmlHelper then handles links,
// pictures, copying and saving. Recorders stand in for the desktop's opener and the file dialog,
// so the tests can see what would leave the program.
TEST(HtmlText, CharactersBecomeTheirEntities)
{
    struct Fall {
        QString ein;
        QString aus;
    };
    // Codes 128 to 159 are read as in windows-1252 where a named entity is expected: 128 becomes
    // the euro entity and 159 the capital y with diaeresis, while 129 and 142 stay numeric. The
    // real euro sign, U+20AC, is written by its number 8364. U+1D11E takes two QChar units in a
    // QString, which must be joined into the one number 119070.
    const Fall faelle[] = {
        {QStringLiteral("<a & \"b\">"), QStringLiteral("&lt;a &amp; &quot;b&quot;&gt;")},
        {QString(QChar(0xE4)), QStringLiteral("&auml;")},
        {QString(QChar(0x20AC)), QStringLiteral("&#8364;")},
        {QStringLiteral("\t"), QStringLiteral("&#9;")},
        {QString(QChar(128)), QStringLiteral("&euro;")},
        {QString(QChar(129)), QStringLiteral("&#129;")},
        {QString(QChar(142)), QStringLiteral("&#142;")},
        {QString(QChar(159)), QStringLiteral("&Yuml;")},
        {QString(QChar(160)), QStringLiteral("&nbsp;")},
        {QString(QChar(255)), QStringLiteral("&yuml;")},
        {QStringLiteral("λόγος"), QStringLiteral("&#955;&#972;&#947;&#959;&#962;")},
        // A character beyond 16 bits is one entity.
        {QString::fromUcs4(U"\U0001D11E"), QStringLiteral("&#119070;")},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(HtmlTextKodieren(f.ein), f.aus) << f.ein.toStdString();
    // The variants with tags let angle brackets through, so existing markup survives, but still
    // turn an ampersand into its entity.
    EXPECT_EQ(HtmlTextKodierenMitTags(QStringLiteral("<b>&</b>")), QStringLiteral("<b>&amp;</b>"));
    EXPECT_EQ(HtmlZeichenKodierenMitTags(u'<'), QStringLiteral("<"));
    // Each colour part takes two lower-case hex digits, so 1, 2 and 255 give 01, 02 and ff.
    // Without the leading zeros the value would be too short.
    EXPECT_EQ(HtmlFarbe(QColor(1, 2, 255)), QStringLiteral("#0102ff"));
    EXPECT_EQ(HtmlFarbe(QColor(Qt::red)), QStringLiteral("#ff0000"));
}

TEST(HtmlText, CfHtmlDescriptionsCountTheirBytes)
{
    const QByteArray t = CfHtml09Umhuellen("0123456789");
    // The description takes 81 bytes and the ten digits end at 91. Both the size and EndFragment
    // are 93, so the two bytes after the digits are counted in.
    EXPECT_EQ(t.size(), 93);
    EXPECT_TRUE(t.contains("EndFragment:000093\r\n"));
    EXPECT_EQ(t.indexOf("0123456789"), 81);

    // 42 bytes, the body start tag ending with byte 27, one character in the body.
    const QString dok = QStringLiteral("<!DOCTYPE html><html><body>x</body></html>");
    ASSERT_EQ(dok.size(), 42);
    // The offsets count from the first byte of the description, which is 151 bytes long. The body
    // starts 27 bytes into the page, and the format's StartFragment comment adds 20: 151 + 27 + 20
    // = 198. The one character ends at 199. The 18 bytes of the EndFragment comment and a closing
    // CR LF bring the total to 151 + 42 + 38 + 2 = 233.
    const QByteArray z = CfHtml10Erzeugen(dok);
    EXPECT_EQ(z.size(), 233);
    for (const char *feld :
         {"StartHTML:000000151", "EndHTML:000000233", "StartFragment:000000198",
          "EndFragment:000000199", "StartSelection:000000198", "EndSelection:000000199"})
        EXPECT_TRUE(z.contains(feld)) << feld;
    EXPECT_EQ(z.at(198), 'x');
    EXPECT_TRUE(z.endsWith("</html>\r\n"));

    // LF line ends come back as CR LF, and the offsets are those of the result.
    const QByteArray lf = CfHtml10Erzeugen(
        QStringLiteral("<!doctype html>\n<body>\nab\n</body>\n"));
    EXPECT_FALSE(lf.contains("\n\n"));
    // Equal counts mean that no LF stands without its CR.
    EXPECT_EQ(lf.count("\r\n"), lf.count('\n'));
    // The label with its colon is 14 characters long and the number has 9 digits. For EndFragment
    // the label is 12 long.
    const int start = lf.mid(lf.indexOf("StartFragment:") + 14, 9).toInt();
    const int ende = lf.mid(lf.indexOf("EndFragment:") + 12, 9).toInt();
    // The fragment is all that stands between the body tags, line ends included. If the offsets
    // were taken before the line ends grew to two bytes, this slice would be shifted.
    EXPECT_EQ(lf.mid(start, ende - start), QByteArray("\r\nab\r\n"));

    // Greek and Hebrew are UTF-8 in the description, counted in bytes.
    const QByteArray u = CfHtml10Erzeugen(QStringLiteral("<body>λόγος שלום</body>"));
    const int s = u.mid(u.indexOf("StartFragment:") + 14, 9).toInt();
    const int e = u.mid(u.indexOf("EndFragment:") + 12, 9).toInt();
    // The text has 10 characters but 19 bytes, since each Greek and Hebrew letter takes two.
    // Offsets counted in characters would cut it short.
    EXPECT_EQ(QString::fromUtf8(u.mid(s, e - s)), QStringLiteral("λόγος שלום"));
}

TEST(HtmlText, ProgramLinksAreReadWithTheirKindAndOnlyFourEscapes)
{
    struct Fall {
        const char *ziel;
        QChar typ;
        QString text;
        int x = 0;
        int y = 0;
    };
    // The character after the scheme sets the kind: a closing brace gives B, a hash W, a closing
    // square bracket S and a greater-than sign D. The escapes for the brace and for ü are decoded,
    // but %2C stays as it is. An en dash becomes a hyphen in a B link and is kept in a W link. A D
    // link ends in two positions, and one that is no number counts as 0.
    const Fall faelle[] = {
        {"vesk:%7DJoh 3,16", u'B', QStringLiteral("Joh 3,16")},
        {"VESK:}Joh 3%2C16", u'B', QStringLiteral("Joh 3%2C16")},
        {"vesk:}Joh 3,16\u20133,18", u'B', QStringLiteral("Joh 3,16-3,18")},
        {"vesk:#Wort\u2013x", u'W', QStringLiteral("Wort\u2013x")},
        {"vesk:]Gl%FCck", u'S', QStringLiteral("Glück")},
        {"vesk:>karte.map:120:45", u'D', QStringLiteral("karte.map"), 120, 45},
        {"vesk:>bild.jpg:a:b", u'D', QStringLiteral("bild.jpg"), 0, 0},
    };
    for (const Fall &f : faelle) {
        // A fresh record for each case keeps the values of the case before from passing for a
        // result.
        TVerweisInfo i;
        ASSERT_TRUE(ProgrammLinkLesen(QString::fromUtf8(f.ziel), i)) << f.ziel;
        EXPECT_EQ(i.VTyp, f.typ) << f.ziel;
        EXPECT_EQ(i.FText, f.text) << f.ziel;
        EXPECT_EQ(i.PosX, f.x) << f.ziel;
        EXPECT_EQ(i.PosY, f.y) << f.ziel;
    }
    TVerweisInfo i;
    // Any other scheme is answered with false, which leaves the link to the caller.
    EXPECT_FALSE(ProgrammLinkLesen(QStringLiteral("https://example.org/"), i));
}

TEST(HtmlText, NamesFromPagesStayInsideThePagesFolder)
{
    // The name alone decides here; no file is looked up. Refused are absolute paths, drive letters
    // with or without a backslash, schemes, a leading tilde and the empty name. Backslashes count
    // as separators on every platform. The name a\..\b is refused although it would end inside the
    // folder again.
    const std::pair<const char *, bool> faelle[] = {
        {"bild.png", true},
        {"bilder/bild.png", true},
        {"../geheim.txt", false},
        {"a/../../b", false},
        {"a\\..\\b", false},
        {"/etc/passwd", false},
        {"C:\\Windows\\x", false},
        {"c:x", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"~/x", false},
        {"", false},
    };
    for (const auto &[name, ok] : faelle)
        EXPECT_EQ(SeitenNameErlaubt(QString::fromUtf8(name)), ok) << name;

    QTemporaryDir dir;
    const QString seite = dir.filePath(QStringLiteral("seite"));
    QDir().mkpath(seite);
    QFile bild(seite + QStringLiteral("/bild.png"));
    ASSERT_TRUE(bild.open(QIODevice::WriteOnly));
    bild.write("x");
    bild.close();
    QFile draussen(dir.filePath(QStringLiteral("geheim.txt")));
    ASSERT_TRUE(draussen.open(QIODevice::WriteOnly));
    draussen.close();
    // The link has a plain name inside the folder, so the name gives no hint. Its target has to be
    // resolved to see that it lies outside.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("geheim.txt")),
                            seite + QStringLiteral("/weg.txt")));
    EXPECT_FALSE(DateiImOrdner(seite, QStringLiteral("bild.png")).isEmpty());
    EXPECT_TRUE(DateiImOrdner(seite, QStringLiteral("../geheim.txt")).isEmpty());
    // A link in the folder that points out of it is refused too.
    EXPECT_TRUE(DateiImOrdner(seite, QStringLiteral("weg.txt")).isEmpty());
    // A missing file gives the same empty answer as a refused one, so callers need to test for
    // just one case.
    EXPECT_TRUE(DateiImOrdner(seite, QStringLiteral("fehlt.png")).isEmpty());
}

// Gives the window tests a way to find the page's widget among the MDI windows and to press keys
// in it.
class HtmlAnzeige : public TextFenster {
protected:
    // Takes the first match in the order of creation. The widget may lie inside the sub window's
    // widget or be that widget itself, and findChild looks only at descendants, hence the second
    // cast. Returns null if there is no such window.
    TWidgetHtml *htmlFenster(TVollMainForm &mf)
    {
        for (QMdiSubWindow *s : mf.MdiArea->subWindowList(QMdiArea::CreationOrder))
            if (auto *h = s->widget() ? s->widget()->findChild<TWidgetHtml *>() : nullptr)
                return h;
            else if (auto *direkt = dynamic_cast<TWidgetHtml *>(s->widget()))
                return direkt;
        return nullptr;
    }
    // Sends press and release straight to the widget, so the key arrives whether or not the
    // desktop has made the window active. Events set off by the key are handled before the return.
    static void taste(QWidget *W, int Key)
    {
        QKeyEvent druck(QEvent::KeyPress, Key, Qt::NoModifier);
        QCoreApplication::sendEvent(W, &druck);
        QKeyEvent los(QEvent::KeyRelease, Key, Qt::NoModifier);
        QCoreApplication::sendEvent(W, &los);
        processPendingEvents();
    }
};

TEST_F(HtmlAnzeige, ASynopsisPagesProgramLinkShowsThePassage)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    // The passage goes to the side text display.
    GlobalKfgObjekt->SetBool(kbWlNebenfText, true);
    mf.MF->HoleObjekt()->VisibleKfgToDockPanel();
    mf.MF->ToolWindowNebenfensterVisibleChanged();
    auto *neben = dynamic_cast<TWidgetTextanzeige *>(mf.MFD->NebenfensterAnzeige);
    ASSERT_NE(neben, nullptr);
    // Passage links show in the Bible for references.
    GlobalBibHandler->GetBibel(1)->GetDesc()->Ist.Einschliessen(tisNVerweisBibel);
    const QString seite = QStringLiteral(
        "<!DOCTYPE html><html><head><title>Synopse</title></head><body>"
        "<table><tr><th>Johannes</th></tr><tr><td>"
        "<a href=\"vesk:%7DJoh 3,16\">Joh 3,16</a></td></tr></table></body></html>");
    mf.MF->FkZeigeHtml(seite, QStringLiteral("Synopse"), QString());
    processPendingEvents();
    TWidgetHtml *h = htmlFenster(mf);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->WgFormname(), QStringLiteral("THtmlForm"));
    EXPECT_EQ(h->HTMLViewer->document()->defaultFont().family(), QStringLiteral("Times New Roman"));
    EXPECT_TRUE(h->HTMLViewer->document()->defaultStyleSheet().contains(
        QStringLiteral("Courier New")));
    // The page is kept exactly as it was passed in, before the viewer makes its own document of
    // it.
    EXPECT_EQ(h->HtmlHelper->LastHtmlCode, seite);
    EXPECT_EQ(h->WgHoleTitel(), QStringLiteral("Tabelle - Synopse"));
    // The link is reached with the keyboard and activated.
    h->HTMLViewer->setFocus();
    // Tab moves to the next link and Return activates it, as QTextBrowser does. The page has one
    // link, so a single Tab is enough.
    taste(h->HTMLViewer, Qt::Key_Tab);
    // Qt shows the focused link as a selection, so either a cursor on the link or a selection
    // counts as having reached it.
    ASSERT_TRUE(h->HTMLViewer->textCursor().charFormat().isAnchor()
                || h->HTMLViewer->textCursor().hasSelection());
    taste(h->HTMLViewer, Qt::Key_Return);
    // LastHotSpot keeps the address as the page wrote it, with %7D still escaped, while
    // LastHotSpotInfo holds what was read from it, here the kind B.
    EXPECT_EQ(h->HtmlHelper->LastHotSpot, QStringLiteral("vesk:%7DJoh 3,16"));
    EXPECT_EQ(h->HtmlHelper->LastHotSpotInfo.VTyp, QLatin1Char('B'));
    EXPECT_FALSE(h->HTMLViewer->HotSpotAction());
    // The passage may appear after the key events are done, so the side display is polled until it
    // starts with John 3,16.
    ASSERT_TRUE(waitUntil([&] {
        const QList<TStelle> s = gezeigteStellen(*neben);
        return !s.isEmpty() && s.first().B == 53 && s.first().K == 3 && s.first().V == 16;
    }));
}

TEST_F(HtmlAnzeige, OtherLinksOpenOutsideOnlyForTheWeb)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    // The desktop opener writes what it was given.
    const TOeffnerAufzeichnung oeffner(dir.path(), TOeffnerAufzeichnung::Art::Anhaengen);
    mf.MF->FkZeigeHtml(QStringLiteral("<body>x</body>"), QStringLiteral("Seite"), QString());
    processPendingEvents();
    TWidgetHtml *h = htmlFenster(mf);
    ASSERT_NE(h, nullptr);
    // The web address comes last: once the record has content, the other four have already been
    // through the click handler, and the exact comparison would show any of them that was handed
    // on.
    for (const char *ziel : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/x",
                             "../../geheim.htm", "https://example.org/seite"}) {
        // The flag stays false for the web address as well, so it does not tell whether a link was
        // opened. Only the opener's record does.
        bool handled = false;
        h->HtmlHelper->HTMLViewerHotSpotClick(QString::fromUtf8(ziel), handled);
        EXPECT_FALSE(handled) << ziel;
    }
    ASSERT_TRUE(waitUntil([&] { return !oeffner.Inhalt().isEmpty(); }));
    EXPECT_EQ(oeffner.Inhalt().trimmed(), QByteArray("https://example.org/seite"));
}

TEST_F(HtmlAnzeige, PagesAreCopiedAndSavedAsUtf8WithTheirCharset)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    // The page declares windows-1252 but holds Greek and Hebrew, which that charset cannot
    // express. Saving must therefore write UTF-8 and also replace the declaration, or a browser
    // would misread the file.
    const QString seite = QStringLiteral(
        "<html><head><meta charset=\"windows-1252\"><title>V</title></head>"
        "<body><p>λόγος – שלום</p></body></html>");
    mf.MF->FkZeigeHtml(seite, QStringLiteral("Vergleich Bibelübersetzungen"),
                       QStringLiteral("Joh 3,16"));
    processPendingEvents();
    TWidgetHtml *h = htmlFenster(mf);
    ASSERT_NE(h, nullptr);
    // The suggested name joins the two texts given to FkZeigeHtml with a space and adds the
    // ending.
    EXPECT_EQ(h->HtmlHelper->SpeichernName(),
              QStringLiteral("Vergleich Bibelübersetzungen Joh 3,16.htm"));
    const QString datei = dir.filePath(QStringLiteral("seite.htm"));
    ASSERT_TRUE(h->HtmlHelper->Speichern(datei));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QString gelesen = QString::fromUtf8(bytes);
    EXPECT_TRUE(gelesen.contains(QStringLiteral("λόγος – שלום")));
    EXPECT_TRUE(gelesen.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    EXPECT_FALSE(gelesen.contains(QStringLiteral("windows-1252")));

    // Without a selection the whole page goes to the clipboard, in one description.
    h->HTMLViewer->moveCursor(QTextCursor::Start);
    h->HtmlHelper->AcBKopierenExecute();
    const QMimeData *m = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->html().contains(QStringLiteral("λόγος – שלום")));
    bool windows = false;
    // Qt lists a Windows clipboard format under a longer name that contains the original one, so
    // the search looks for the part "HTML Format".
    for (const QString &format : m->formats())
        if (format.contains(QLatin1String("HTML Format"))) {
            const QByteArray cf = m->data(format);
            // A second Version line would mean that a finished description had been wrapped in
            // another one.
            EXPECT_EQ(cf.count("Version:"), 1);
            EXPECT_TRUE(cf.startsWith("Version:1.0"));
            windows = true;
        }
    // Without this flag the test would pass if the format were missing altogether, because the
    // checks in the loop would not run.
    EXPECT_TRUE(windows);
    // With a selection only its plain text.
    h->HTMLViewer->selectAll();
    h->HtmlHelper->AcBKopierenExecute();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("שלום")));
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasHtml());
}

TEST_F(HtmlAnzeige, ADiskPageGetsPicturesFromItsOwnFolderOnly)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    const QString ordner = dir.filePath(QStringLiteral("seiten"));
    QDir().mkpath(ordner);
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(ordner + QStringLiteral("/bild.png")));
    // The picture outside really exists, so its refusal below comes from its place and not from a
    // missing file.
    ASSERT_TRUE(img.save(dir.filePath(QStringLiteral("draussen.png"))));
    QFile f(ordner + QStringLiteral("/seite.htm"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html><body><img src=\"bild.png\"><img src=\"../draussen.png\">"
            "<img src=\"/etc/x.png\"></body></html>");
    f.close();
    // An empty page opens the window first. ZeigeVerweis then loads the file from disk into the
    // same widget.
    mf.MF->FkZeigeHtml(QString(), QString(), QString());
    processPendingEvents();
    TWidgetHtml *h = htmlFenster(mf);
    ASSERT_NE(h, nullptr);
    TVerweisInfo info;
    info.AufSt.U = 0; // a file on disk, no work's
    info.FText = ordner + QStringLiteral("/seite.htm");
    info.Beschreibung = QStringLiteral("Seite");
    h->ZeigeVerweis(info);
    EXPECT_EQ(h->HtmlHelper->LastDatei, info.FText);
    // Relative names are looked up beside the page in LastDatei, so bild.png is found only after
    // the page has been loaded.
    EXPECT_FALSE(h->HtmlHelper->HTMLViewerImageRequest(QStringLiteral("bild.png")).isEmpty());
    EXPECT_TRUE(h->HtmlHelper->HTMLViewerImageRequest(QStringLiteral("../draussen.png")).isEmpty());
    EXPECT_TRUE(h->HtmlHelper->HTMLViewerImageRequest(QStringLiteral("/etc/x.png")).isEmpty());
    // A page that cannot be read leaves the page and its description as they were.
    TVerweisInfo fehlt = info;
    fehlt.FText = ordner + QStringLiteral("/fehlt.htm");
    fehlt.Beschreibung = QStringLiteral("Fehlt");
    h->ZeigeVerweis(fehlt);
    // LastDatei and the title still belong to the page that was read. If either changed on a
    // failed load, pictures would be sought in the wrong folder or the title would not fit the
    // page shown.
    EXPECT_EQ(h->HtmlHelper->LastDatei, info.FText);
    EXPECT_EQ(h->WgHoleTitel(), QStringLiteral("Tabelle - Seite"));
    EXPECT_NE(HoleFehler(), 0);
    // The failed load leaves its error in the shared error state, so it is cleared once it has
    // been checked.
    LoescheFehler();
}

TEST_F(HtmlAnzeige, SaveAsAsksBeforeOverwritingAndIsRefusedWhileSavingIsDisabled)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    mf.MF->FkZeigeHtml(QStringLiteral("<html><body><p>neu</p></body></html>"),
                       QStringLiteral("Seite"), QString());
    processPendingEvents();
    TWidgetHtml *h = htmlFenster(mf);
    ASSERT_NE(h, nullptr);
    const QString datei = dir.filePath(QStringLiteral("vorhanden.htm"));
    // The first two fields set up a round: whether saving is disabled, and the answer to the
    // overwrite question. The other three are the results: file dialog shown, question asked, file
    // replaced.
    struct Fall {
        bool gesperrt;
        int antwort;
        bool dialog;
        bool frage;
        bool geschrieben;
    };
    // The first round holds a yes ready, yet neither dialog nor question may appear, so the lock
    // takes effect before both. The other two differ only in the answer, which alone decides
    // whether the old file survives.
    const Fall faelle[] = {
        {true, mrYes, false, false, false},
        {false, mrNo, true, true, false},
        {false, mrYes, true, true, true},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(testing::Message() << f.gesperrt << " " << f.antwort);
        QFile alt(datei);
        // Every round starts again from the old content, so a file written in one round cannot
        // pass for the result of the next.
        ASSERT_TRUE(alt.open(QIODevice::WriteOnly | QIODevice::Truncate));
        alt.write("alt");
        alt.close();
        auto dlg = std::make_shared<TDateiDialogAufzeichnung>();
        dlg->antwort = datei;
        GlobalDateiDialogAnzeige = dlg;
        // The dialog recorder, the lock and the answer must all be set before the command runs,
        // since it uses them while it executes.
        GlobalKfgObjekt->SetBool(kbSaveDisabled, f.gesperrt);
        dialoge->Aufrufe.clear();
        dialoge->Antworten = {f.antwort};
        ASSERT_TRUE(h->Befehl(QStringLiteral("AcDSpeichernUnter")));
        h->Befehl(QStringLiteral("AcDSpeichernUnter"))->OnExecute(nullptr);
        processPendingEvents();
        GlobalDateiDialogAnzeige.reset();
        EXPECT_EQ(dlg->anfragen.size(), f.dialog ? 1u : 0u);
        if (f.dialog) {
            EXPECT_EQ(dlg->letzte().Titel, QStringLiteral("HTML-Datei speichern unter"));
            // With an empty second text the name is the first text and the ending, without a
            // trailing space.
            EXPECT_EQ(dlg->letzte().Dateiname, QStringLiteral("Seite.htm"));
        }
        EXPECT_EQ(meldungGezeigt(13000053), f.frage);
        QFile neu(datei);
        ASSERT_TRUE(neu.open(QIODevice::ReadOnly));
        // The word "neu" stands in the page but not in the old content, so finding it shows that
        // the file was replaced.
        EXPECT_EQ(neu.readAll().contains("neu"), f.geschrieben);
    }
    // The setting is put back, so that saving is enabled again after this test.
    GlobalKfgObjekt->SetBool(kbSaveDisabled, false);
}

} // namespace htmlseite
