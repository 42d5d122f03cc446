/*
 * Displays HTML pages in a text browser and routes what the user does with them back to the
 * program. TWidgetHtml takes a reference or ready HTML and passes it to THtmlHelper, which fills
 * THTMLViewer and keeps the page's source, reference and folder for later steps. Clicks and image
 * requests travel back through function members that the widget connects to the helper. The work
 * in the helper's OrgInfo decides whether names are looked up in that work or in the page's folder
 * on disk. The free functions decode pages, build clipboard formats and check page names and
 * links.
 */
#include "shell/ui/html_widget.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/configuration_io.h"
#include "core/int_parse.h"
#include "core/message_dialogs.h"
#include "core/program_helpers.h"
#include "core/program_state.h"
#include "core/ui/file_dialog.h"
#include "core/ui/program_helpers_ui.h"
#include "core/vocabulary/last_error.h"
#include "core/write_errors.h"
#include "platform/desktop.h"
#include "shell/startup.h"
#include "shell/ui/contents_widget.h"
#include "shell/ui/vesk_action.h"
#include "shell/ui/window_communication.h"
#include "textengine/format/bib_stream.h"
#include "textengine/works/bible_work.h"

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextBlock>
#include <QVBoxLayout>

#include <array>

namespace {

// Lines joined again with CR LF, the last one included.
QByteArray mitCrLf(const QByteArray &T)
{
    QByteArray r;
    r.reserve(T.size() + T.size() / 20 + 2);
    const QList<QByteArray> zeilen = T.split('\n');
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        QByteArray z = zeilen.at(i);
        // A CR that is already there is cut first, otherwise CR LF input would come out as CR CR
        // LF.
        if (z.endsWith('\r'))
            z.chop(1);
        // Text that ends in a line feed splits into an empty last piece: "a\nb\n" gives a, b and
        // an empty one, which must not become a blank line.
        if (i == zeilen.size() - 1 && z.isEmpty())
            break;
        r += z;
        r += "\r\n";
    }
    return r;
}

// Was must be in lower case, because only T is lowered. Lowering keeps the length, so the position
// found is also valid in T itself.
qsizetype sucheOhneFall(const QByteArray &T, const char *Was, qsizetype Ab = 0)
{
    return T.toLower().indexOf(QByteArray(Was), Ab);
}

// A module page or file: UTF-8 when it says so or is valid UTF-8, else
// the ANSI code page.
QString seitenText(const QByteArray &Daten)
{
    if (Daten.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(Daten.mid(3));
    // Only the first 2048 bytes are searched for a declaration.
    const QByteArray kopf = Daten.left(2048).toLower();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString versuch = utf8.decode(Daten);
    // A declared page is taken as UTF-8 even if some bytes are broken. Without a declaration one
    // invalid sequence is enough to fall through to the code page, such as a byte E4 followed by a
    // plain letter.
    if (kopf.contains("charset=utf-8") || kopf.contains("charset=\"utf-8\"") || !utf8.hasError())
        return versuch;
    QStringDecoder ansi("windows-1252");
    // Whether this decoder exists depends on the Qt build. Latin-1 stands in for it and differs
    // only for the bytes 80 to 9F.
    return ansi.isValid() ? ansi.decode(Daten) : QString::fromLatin1(Daten);
}

} // namespace


// Colours given in another model, such as HSV, are converted first; alpha is dropped. Red 255,
// green 128, blue 0 gives #ff8000.
QString HtmlFarbe(const QColor &Color)
{
    const QColor c = Color.toRgb();
    return QString::asprintf("#%.2x%.2x%.2x", c.red(), c.green(), c.blue());
}

// The header is exactly 81 bytes long, which is the fixed StartFragment; a change to its text must
// change that number too. A fragment of 19 bytes ends at 81 + 19 + 2 = 102, written as 000102, so
// the closing CR LF counts as part of it.
QByteArray CfHtml09Umhuellen(const QByteArray &Fragment)
{
    QByteArray t = "Version:0.9\r\nStartHTML:-1\r\nEndHTML:-1\r\nStartFragment:000081\r\n"
                   "EndFragment:######\r\n";
    t += Fragment;
    t += "\r\n";
    // Six characters replace six, so filling in the number does not shift the offsets.
    t.replace("######", QByteArray::number(t.size()).rightJustified(6, '0'));
    return t;
}

QByteArray CfHtml10Erzeugen(const QString &Dokument)
{
    static const QByteArray kStart = "<!--StartFragment-->";
    static const QByteArray kEnde = "<!--EndFragment-->";
    // The offsets in the header count bytes, not characters, so the text is turned into UTF-8
    // before anything is measured.
    QByteArray d = Dokument.toUtf8();
    // Without a body the whole document is the fragment.
    qsizetype anfang = 0;
    if (const qsizetype body = sucheOhneFall(d, "<body"); body >= 0) {
        const qsizetype zu = d.indexOf('>', body);
        anfang = zu >= 0 ? zu + 1 : d.size();
    }
    d.insert(anfang, kStart);
    // The search starts behind the inserted marker, and a document without a closing body tag ends
    // its fragment at its last byte.
    qsizetype ende = sucheOhneFall(d, "</body", anfang + kStart.size());
    if (ende < 0)
        ende = d.size();
    d.insert(ende, kEnde);
    QByteArray t = "Version:1.0\r\nStartHTML:000000000\r\nEndHTML:000000000\r\n"
                   "StartFragment:000000000\r\nEndFragment:000000000\r\n"
                   "StartSelection:000000000\r\nEndSelection:000000000\r\n";
    // The header already uses CR LF, so mitCrLf leaves it unchanged and this length still holds
    // afterwards. Offsets are measured only after that call, because it can lengthen the document.
    const qsizetype kopf = t.size();
    t = mitCrLf(t + d);
    const qsizetype doctype = sucheOhneFall(t, "<!doctype", kopf);
    const qsizetype startHtml = doctype >= 0 ? doctype : kopf;
    // The start lies behind its marker and the end before its own. For "<p>Hi</p>" the header
    // takes 151 bytes and the start marker 20, so the fragment runs from 171 to 180 and EndHTML is
    // 200.
    const qsizetype startFragment = t.indexOf(kStart, kopf) + kStart.size();
    const qsizetype endFragment = t.indexOf(kEnde, kopf);
    // Overwrites the nine zeros behind a name with a nine-digit value, so the length of t and the
    // offsets already measured stay right. The first match is the header's own field, as the
    // header comes first.
    auto feld = [&t](const char *Name, qsizetype Wert) {
        const QByteArray n = QByteArray(Name) + ':';
        const qsizetype p = t.indexOf(n) + n.size();
        t.replace(p, 9, QByteArray::number(Wert).rightJustified(9, '0'));
    };
    feld("StartHTML", startHtml);
    feld("EndHTML", t.size());
    feld("StartFragment", startFragment);
    feld("EndFragment", endFragment);
    feld("StartSelection", startFragment);
    feld("EndSelection", endFragment);
    return t;
}

QString HtmlMitZeichensatz(const QString &Html)
{
    // This also matches the longer form in which the charset stands inside a content attribute.
    static const QRegularExpression meta(
        QStringLiteral("<meta[^>]*charset\\s*=\\s*\"?[^\">\\s]*\"?[^>]*>"),
        QRegularExpression::CaseInsensitiveOption);
    static const QString utf8 = QStringLiteral("<meta charset=\"utf-8\">");
    QString h = Html;
    // A declaration of another code page would mislead the reader of UTF-8 bytes.
    h.remove(meta);
    const qsizetype head = h.indexOf(QLatin1String("<head"), 0, Qt::CaseInsensitive);
    const qsizetype zu = head >= 0 ? h.indexOf(QLatin1Char('>'), head) : -1;
    if (zu >= 0)
        return h.insert(zu + 1, utf8);
    const qsizetype html = h.indexOf(QLatin1String("<html"), 0, Qt::CaseInsensitive);
    const qsizetype htmlZu = html >= 0 ? h.indexOf(QLatin1Char('>'), html) : -1;
    // A page without a head gets one: "<html><body>" becomes "<html><head>", the declaration,
    // "</head><body>".
    if (htmlZu >= 0)
        return h.insert(htmlZu + 1, QStringLiteral("<head>") + utf8 + QStringLiteral("</head>"));
    const qsizetype doctype = h.indexOf(QLatin1String("<!doctype"), 0, Qt::CaseInsensitive);
    const qsizetype dtZu = doctype >= 0 ? h.indexOf(QLatin1Char('>'), doctype) : -1;
    // A doctype has to stay first, so the declaration goes behind it; without one it goes to
    // position 0.
    return h.insert(dtZu >= 0 ? dtZu + 1 : 0, utf8);
}

void HtmlInZwischenablage(const QString &Text, const QString &Html)
{
    auto *daten = new QMimeData;
    if (!Html.isEmpty()) {
        const QString dokument = HtmlMitZeichensatz(Html);
        daten->setData(QStringLiteral("text/html;charset=utf-8"), dokument.toUtf8());
        daten->setHtml(dokument);
        // One description of the page for Windows programs.
        daten->setData(QStringLiteral("application/x-qt-windows-mime;value=\"HTML Format\""),
                       CfHtml10Erzeugen(dokument));
    }
    if (!Text.isEmpty())
        daten->setText(Text);
    // The clipboard takes ownership of daten. With both strings empty it is still set and loses
    // its former content.
    QApplication::clipboard()->setMimeData(daten);
}

bool SeitenNameErlaubt(const QString &Name)
{
    if (Name.isEmpty() || Name.contains(QChar(0)))
        return false;
    QString n = Name;
    // Both separators are treated alike, so that "..\x" is refused just as "../x" is.
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (n.startsWith(QLatin1Char('/')) || n.startsWith(QLatin1Char('~')))
        return false;
    // A drive letter or any scheme.
    if (n.contains(QLatin1Char(':')))
        return false;
    const QStringList teile = n.split(QLatin1Char('/'));
    // Only a whole part equal to ".." is refused: "a/../b.htm" fails, while "a..b.htm" passes.
    return std::none_of(teile.begin(), teile.end(),
                        [](const QString &t) { return t == QLatin1String(".."); });
}

QString DateiImOrdner(const QString &Ordner, const QString &Name)
{
    if (Ordner.isEmpty() || !SeitenNameErlaubt(Name))
        return QString();
    QString n = Name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The canonical path has links resolved and is empty for a folder that does not exist.
    const QString basis = QFileInfo(Ordner).canonicalFilePath();
    if (basis.isEmpty())
        return QString();
    const QString pfad = QDir(basis).filePath(n);
    // A link inside the folder may not lead out of it either.
    const QString echt = QFileInfo(pfad).canonicalFilePath();
    // A missing file has no canonical path and ends here too. The added slash matters: for the
    // folder /data/page a plain prefix test would also accept /data/page2/x.htm.
    if (echt.isEmpty() || !(echt.startsWith(basis + QLatin1Char('/'))))
        return QString();
    return echt;
}

bool ProgrammLinkLesen(const QString &Ziel, TVerweisInfo &Info)
{
    // The prefix is accepted in any case. With another prefix Info stays untouched, and
    // HTMLViewerHotSpotClick passes the link to FremderLink.
    if (Ziel.left(5).toLower() != QLatin1String("vesk:"))
        return false;
    QString rest = Ziel.mid(5);
    rest.replace(QLatin1String("%7D"), QLatin1String("}"));
    // These escapes are single Latin-1 bytes, which a UTF-8 percent decoder would not turn into
    // umlauts, so they are replaced as text.
    rest.replace(QLatin1String("%E4"), QStringLiteral("ä"));
    rest.replace(QLatin1String("%F6"), QStringLiteral("ö"));
    rest.replace(QLatin1String("%FC"), QStringLiteral("ü"));
    Info = TVerweisInfo();
    Info.SetzeFTextMitTyp(rest);
    // For these two types an en dash becomes a hyphen, so that "3–5" is passed on as "3-5".
    if (Info.VTyp == u'B' || Info.VTyp == u'S')
        Info.FText.replace(QChar(0x2013), QLatin1Char('-'));
    if (Info.VTyp == u'D')
        Info.PositionAusFText();
    return true;
}

// --- the viewer ------------------------------------------------------------------------------

THTMLViewer::THTMLViewer(QWidget *Parent) : QTextBrowser(Parent)
{
    setObjectName(QStringLiteral("HTMLViewer"));
    // Links are the program's to follow.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    seitenSchrift();
    // Qt applies a default style sheet only to HTML that is set afterwards, so it has to be in
    // place before the first page.
    document()->setDefaultStyleSheet(
        QStringLiteral("pre, code, tt, kbd, samp { font-family: \"Courier New\"; }"));
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl &Url) {
        FHotSpotAction = true;
        const QString ziel = RohesZiel(Url);
        bool handled = false;
        if (OnHotSpotClick)
            OnHotSpotClick(ziel, handled);
    });
}

// Size and style follow the widget's font; only the family is replaced.
void THTMLViewer::seitenSchrift()
{
    // Pages keep their own font when the program's fonts change.
    QFont f = font();
    f.setFamily(QStringLiteral("Times New Roman"));
    document()->setDefaultFont(f);
}

void THTMLViewer::changeEvent(QEvent *E)
{
    // The base class puts the widget's font into the document on a font change, so the page font
    // must be set again after it.
    QTextBrowser::changeEvent(E);
    if (E->type() == QEvent::FontChange)
        seitenSchrift();
}

// ProgrammLinkLesen resolves escapes itself and needs the link as it was written, which QUrl may
// have altered. The first anchor that parses to the same address gives its text; with no match the
// parsed form is used.
QString THTMLViewer::RohesZiel(const QUrl &Url) const
{
    // The viewer hands over a parsed address; the page's own text is what counts.
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isAnchor() && QUrl(f.anchorHref()) == Url)
                return f.anchorHref();
        }
    return Url.toString();
}

QVariant THTMLViewer::loadResource(int Type, const QUrl &Name)
{
    if (Type == QTextDocument::ImageResource && OnImageRequest) {
        const QByteArray b = OnImageRequest(Name.toString());
        // An empty answer becomes an invalid variant, which Qt takes as a missing image.
        return b.isEmpty() ? QVariant() : QVariant(b);
    }
    // Nothing else is fetched from outside the page.
    return QVariant();
}

void THTMLViewer::mousePressEvent(QMouseEvent *E)
{
    // The handler runs before the base class, so the window is already being activated when the
    // browser handles the press.
    if (OnMouseDown)
        OnMouseDown();
    QTextBrowser::mousePressEvent(E);
}

void THTMLViewer::mouseDoubleClickEvent(QMouseEvent *E)
{
    QTextBrowser::mouseDoubleClickEvent(E);
    if (OnMouseDouble)
        OnMouseDouble();
}

// --- the display logic ------------------------------------------------------------------------

THtmlHelper::THtmlHelper(THTMLViewer *Viewer, QWidget *AOwner) : HTMLViewer(Viewer), Owner(AOwner)
{}

// OrgInfo and SeitenOrdner must be set before this call, because the viewer may ask for images
// while it takes in the page, and HTMLViewerImageRequest reads both. The source is kept for
// copying and saving, since the viewer holds only its own parsed form.
void THtmlHelper::laden(const QByteArray &Daten, const QString &Name)
{
    LastHtmlCode = seitenText(Daten);
    HTMLViewer->setHtml(LastHtmlCode);
    LastDatei = Name;
}

void THtmlHelper::ZeigeAn(const TVerweisInfo &Info)
{
    // Kept for the case that the file cannot be opened, since OrgInfo is replaced before that is
    // known.
    const TVerweisInfo alt = OrgInfo;
    OrgInfo = Info;
    // Beschreibung later serves as window title and suggested file name, so the control characters
    // 1 to 31 are taken out.
    for (QChar c = QChar(1); c.unicode() < 32; c = QChar(c.unicode() + 1))
        OrgInfo.Beschreibung.remove(c);
    const QString name = OrgInfo.FText;
    if (OrgInfo.AufSt.U != 0) {
        if (name == LastDatei)
            return;
        // A page from a work has no folder on disk. DateiImOrdner refuses an empty folder, so no
        // path can be built from that of an earlier page.
        SeitenOrdner.clear();
        QByteArray daten;
        if (IWerk *w = GlobalBibHandler ? GlobalBibHandler->Get_Werk(OrgInfo.AufSt.U) : nullptr)
            w->HoleTvzDatei2Stream(name, daten);
        laden(daten, name);
        return;
    }
    // The same file again is not read anew; only OrgInfo has changed.
    if (name == LastDatei)
        return;
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly)) {
        // The old page stays, and so does what it was.
        OrgInfo = alt;
        SetzeDateiFehler(feDateiFehlt, name, 0);
        return;
    }
    const QByteArray daten = f.readAll();
    SeitenOrdner = QFileInfo(name).absolutePath();
    laden(daten, name);
}

void THtmlHelper::ZeigeAnData(const TVerweisInfo &Info, const QString &Data)
{
    OrgInfo = Info;
    SeitenOrdner.clear();
    LastHtmlCode = Data;
    // Without this a later ZeigeAn for the file shown before would find its name unchanged and
    // leave this data on display.
    LastDatei.clear();
    HTMLViewer->setHtml(Data);
}

void THtmlHelper::HTMLViewerHotSpotClick(const QString &Src, bool &Handled)
{
    LastHotSpot = Src;
    TVerweisInfo info;
    if (!ProgrammLinkLesen(Src, info)) {
        FremderLink(Src);
        return;
    }
    info.tc = azInfo;
    // The link itself does not carry these values, as ProgrammLinkLesen starts from a blank Info;
    // they come from the page that is shown.
    info.AufSt.U = OrgInfo.AufSt.U;
    info.St.U = OrgInfo.St.U;
    if (IWerk *w = GlobalBibHandler && info.AufSt.U != 0 ? GlobalBibHandler->Get_Werk(info.AufSt.U)
                                                         : nullptr)
        if (auto *b = dynamic_cast<TBibel *>(w))
            b->VerweisSaeubern(info.FText);
    // Stored even if this click opens nothing, because HTMLViewerMouseDouble sends this copy on. A
    // link of type D to "a.pdf" waits for that second click, while one to "a.lzk" goes on at once.
    LastHotSpotInfo = info;
    // Documents other than learning checks open on a double click.
    const bool weiter = !(info.VTyp == u'D' && !info.FText.contains(QLatin1String(".lzk")));
    if (weiter && GlobalFensterKomm)
        GlobalFensterKomm->FkParallel(info);
    Handled = true;
    HTMLViewer->ClearHotSpotAction();
}

void THtmlHelper::FremderLink(const QString &Src)
{
    if (Src.startsWith(QLatin1Char('#'))) {
        HTMLViewer->scrollToAnchor(Src.mid(1));
        return;
    }
    // Text that does not look like an address leaves the scheme empty; if it contains a colon,
    // SeitenNameErlaubt refuses it further down.
    const QString schema = platform::looksLikeUrl(Src) ? Src.left(Src.indexOf(u':')).toLower()
                                                       : QString();
    if (schema == QLatin1String("http") || schema == QLatin1String("https")) {
        platform::openWithDesktop(QUrl(Src).toString(QUrl::FullyEncoded));
        return;
    }
    if (!schema.isEmpty() || !SeitenNameErlaubt(Src))
        return; // file:, javascript: and unknown schemes are not followed
    // A page beside this one: in the work's files, or in the page's own folder.
    QString name = Src.section(QLatin1Char('#'), 0, 0);
    // The copy keeps the work of the current page, so that a link inside a work leads to a page of
    // the same work.
    TVerweisInfo neu = OrgInfo;
    neu.tc = azVerweis;
    if (OrgInfo.AufSt.U == 0) {
        // On disk the name becomes a full path. It is empty if the file is missing or lies outside
        // the folder, and the click then does nothing.
        name = DateiImOrdner(SeitenOrdner, name);
        if (name.isEmpty())
            return;
    }
    neu.FText = name;
    ZeigeAn(neu);
}

void THtmlHelper::HTMLViewerMouseDouble()
{
    // The first click of the pair has already stored its program link here; only the kind of call
    // changes, from azInfo to azVerweis.
    TVerweisInfo info = LastHotSpotInfo;
    info.tc = azVerweis;
    if (GlobalFensterKomm)
        GlobalFensterKomm->FkParallel(info);
}

QByteArray THtmlHelper::HTMLViewerImageRequest(const QString &Src)
{
    if (!GlobalBibHandler)
        return QByteArray();
    QByteArray daten;
    // Images come from the same place as their page: by name from the work, or from the page's
    // folder, where DateiImOrdner turns away names that lead out of it.
    if (OrgInfo.AufSt.U != 0) {
        if (IWerk *w = GlobalBibHandler->Get_Werk(OrgInfo.AufSt.U))
            w->HoleTvzDatei2Stream(Src, daten);
    } else if (const QString datei = DateiImOrdner(SeitenOrdner, Src); !datei.isEmpty()) {
        QFile f(datei);
        if (f.open(QIODevice::ReadOnly))
            daten = f.readAll();
    }
    // A request that found nothing adds an empty entry too, so the entries follow the order of the
    // requests.
    ImageStreams.push_back(daten);
    return daten;
}

void THtmlHelper::AcBKopierenExecute()
{
    const QString auswahl = HTMLViewer->textCursor().selectedText();
    if (!auswahl.isEmpty()) {
        QString t = auswahl;
        // Qt marks the ends of paragraphs in a selection with U+2029, which plain text readers do
        // not expect as a line break.
        t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        QApplication::clipboard()->setText(t);
        return;
    }
    // Without a selection the whole page is copied as HTML, from its source and with no plain text
    // beside it.
    HtmlInZwischenablage(QString(), LastHtmlCode);
}

// Changes the string in place, so the caller passes a copy if it still needs the original. A
// reference such as &#129; becomes [[129]].
void THtmlHelper::HtmlWorkaround(QString &SHtml)
{
    SHtml.replace(QLatin1String("vesk:}"), QLatin1String("text://"));
    for (const int n : {129, 141, 142, 143, 144, 157, 158})
        SHtml.replace(QStringLiteral("&#%1;").arg(n), QStringLiteral("[[%1]]").arg(n));
}

void THtmlHelper::AcBZurInternenTextvExecute()
{
    if (!GlobalFensterKomm)
        return;
    // This page is handed over directly as HTML and leaves the clipboard alone.
    if (OrgInfo.FText == QLatin1String("x.syn")) {
        QString h = LastHtmlCode;
        HtmlWorkaround(h);
        GlobalFensterKomm->FkHtmlInIntTextv(h);
        return;
    }
    // The clipboard carries the text across, so copying must come first. It replaces what the user
    // had there, and a selection limits what is handed over.
    AcBKopierenExecute();
    GlobalFensterKomm->FkZwischenablageInIntTextv();
}

void THtmlHelper::AcBZurExternenTextvExecute()
{
    AcBKopierenExecute();
    if (GlobalFensterKomm)
        GlobalFensterKomm->FkZwischenablageInExtTextv();
}

void THtmlHelper::AcNeuesFensterClick()
{
    TVerweisInfo info = OrgInfo;
    if (info.tc == azInfo)
        info.tc = azVerweis;
    if (GlobalFensterKomm)
        GlobalFensterKomm->FkParallel(info);
}

void THtmlHelper::AcBDruckenExecute()
{
    if (!DruckerVorhanden())
        return;
    QPrinter drucker;
    QPrintDialog dialog(&drucker, Owner);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Without a range every page is printed.
    if (drucker.printRange() != QPrinter::PageRange)
        drucker.setFromTo(0, 0);
    HTMLViewer->document()->print(&drucker);
}

QString THtmlHelper::SpeichernName() const
{
    QString name = OrgInfo.Beschreibung;
    // Zusatz1 tells one comparison from another: with "Joh 3" the name ends in "Bibelübersetzungen
    // Joh 3.htm".
    if (OrgInfo.tc == azHtml && name == QStringLiteral("Vergleich Bibelübersetzungen"))
        name += QLatin1Char(' ') + OrgInfo.Zusatz1;
    return name + QStringLiteral(".htm");
}

bool THtmlHelper::Speichern(const QString &Datei) const
{
    // UTF-8 with its declaration, so that Greek and Hebrew survive.
    return writeFileSettingError(Datei, HtmlMitZeichensatz(LastHtmlCode).toUtf8());
}

void THtmlHelper::AcDSpeichernUnterExecute()
{
    // The setting is tested first, so that no dialog opens when saving is switched off.
    if (GlobalKfgObjekt && GlobalKfgObjekt->GetBool(kbSaveDisabled))
        return;
    QString datei;
    const QString ordner = GlobalState.folder(vt5Personal);
    DateiDialog(17, ordner, SpeichernName(), datei, nullptr, Owner);
    if (datei.isEmpty())
        return;
    // Any answer other than yes leaves the existing file as it is.
    if (QFileInfo::exists(datei) && FrageJaNeinNrFormat(Owner, 13000053, datei) != mrYes)
        return;
    if (!Speichern(datei))
        ZeigeUndLoescheFehler(Owner);
}

QString THtmlHelper::Titel() const
{
    QString t;
    // Works marked with tisHtmlTitle supply the title in the page itself; otherwise the
    // description of the reference is used.
    if (GlobalBibHandler && OrgInfo.AufSt.U != 0
        && GlobalBibHandler->IstTis(OrgInfo.AufSt.U, tisHtmlTitle))
        t = HTMLViewer->documentTitle();
    else
        t = OrgInfo.Beschreibung;
    // ZeigeAn has already removed this character from a description, but a title from the document
    // or from ZeigeAnData may still contain it.
    if (const qsizetype p = t.indexOf(QChar(23)); p >= 0)
        t.remove(p, 1);
    return t.isEmpty() ? t : QStringLiteral("Tabelle - ") + t;
}

// --- the widget ---------------------------------------------------------------------------------

TWidgetHtml::TWidgetHtml(QWidget *AOwner) : TFrameWidgetBase(AOwner)
{
    setObjectName(QStringLiteral("WidgetHtml"));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    HTMLViewer = new THTMLViewer(this);
    l->addWidget(HTMLViewer);
    HtmlHelper = std::make_unique<THtmlHelper>(HTMLViewer, this);
    // The callbacks below keep this bare pointer, so HtmlHelper must not be replaced while the
    // viewer can still call them.
    THtmlHelper *h = HtmlHelper.get();
    HTMLViewer->OnHotSpotClick = [h](const QString &Src, bool &Handled) {
        h->HTMLViewerHotSpotClick(Src, Handled);
    };
    HTMLViewer->OnImageRequest = [h](const QString &Src) { return h->HTMLViewerImageRequest(Src); };
    HTMLViewer->OnMouseDown = [this, h] {
        // A press in a window that is not active activates it first.
        if (QWidget *p = parentWidget(); p && !p->isActiveWindow())
            p->activateWindow();
        h->HTMLViewerMouseDown();
    };
    HTMLViewer->OnMouseDouble = [h] { h->HTMLViewerMouseDouble(); };

    ActionListStandard = new TActionList(this, QStringLiteral("ActionListStandard"));
    auto befehl = [this](const char *name, std::function<void()> f) {
        return SeitenBefehl(ActionListStandard, name, std::move(f));
    };
    befehl("AcB_MenueBearbeiten", [] {});
    befehl("AcBKopieren", [h] { h->AcBKopierenExecute(); });
    befehl("AcBZurInternenTextv", [h] { h->AcBZurInternenTextvExecute(); });
    befehl("AcBZurExternenTextv", [h] { h->AcBZurExternenTextvExecute(); });
    befehl("AcBDrucken", [h] { h->AcBDruckenExecute(); });
    befehl("AcBKopieInNeuesFenster", [h] { h->AcBKopieInNeuesFensterExecute(); });
    befehl("AcDSpeichernUnter", [h] { h->AcDSpeichernUnterExecute(); });
    dxBarPopupMenu = new QMenu(this);
    dxBarPopupMenu->setObjectName(QStringLiteral("dxBarPopupMenu"));
    // The menu follows the order in which the commands were added above, so moving one there moves
    // its entry here. AcB_MenueBearbeiten does nothing itself and is left out.
    for (TVeskAction *a : ActionListStandard->Actions) {
        if (a->objectName() == QLatin1String("AcB_MenueBearbeiten"))
            continue;
        if (a->objectName() == QLatin1String("AcDSpeichernUnter"))
            dxBarPopupMenu->addSeparator();
        dxBarPopupMenu->addAction(a);
    }
    connect(dxBarPopupMenu, &QMenu::aboutToShow, this,
            [this] { SetzeActionlistSichtbarkeit(ActionListStandard, actKarte); });
    HTMLViewer->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(HTMLViewer, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { dxBarPopupMenu->popup(HTMLViewer->mapToGlobal(p)); });
}

TWidgetHtml::~TWidgetHtml() = default;

void TWidgetHtml::AfterConstruction()
{
    TFrameWidgetBase::AfterConstruction();
    if (TActionhandler *a = GetWgActionhandler())
        a->Actionlists.prepend(ActionListStandard);
}

TVeskAction *TWidgetHtml::Befehl(const QString &Name) const
{
    return ActionListStandard->Find(Name);
}

void TWidgetHtml::FokusSetzen() { HTMLViewer->setFocus(Qt::OtherFocusReason); }

void TWidgetHtml::NeuesFenster(QObject *) { HtmlHelper->AcNeuesFensterClick(); }

void TWidgetHtml::titelUndVorne()
{
    // Both ways of showing a page end here, so the title is asked for only once the new content is
    // in place.
    SetWgTitel(WgHoleTitel(), false);
    if (GlobalFensterKomm)
        GlobalFensterKomm->FkNachVorneBringen(this);
}

void TWidgetHtml::ZeigeVerweis(const TVerweisInfo &Info)
{
    OrgInfo = Info;
    // With azHtml the FText is the page itself, not a name. Synopsis names are turned into HTML by
    // the window communication, and without it the page is empty; the rest is loaded by name.
    if (Info.tc == azHtml) {
        HtmlHelper->ZeigeAnData(Info, Info.FText);
    } else if (TVerweisFileInfo::IstFuerSynopse(Info.FText)) {
        const QString html = GlobalFensterKomm ? GlobalFensterKomm->FkSynopseToHtml(Info)
                                               : QString();
        HtmlHelper->ZeigeAnData(Info, html);
    } else {
        HtmlHelper->ZeigeAn(Info);
    }
    titelUndVorne();
}

void TWidgetHtml::ZeigeHtml(const QString &Data, const QString &Beschreibung,
                            const QString &Zusatz1)
{
    TVerweisInfo info;
    info.Clear();
    info.tc = azHtml;
    info.Beschreibung = Beschreibung;
    // The page travels inside the reference, so that WgStore saves it and ZeigeVerweis can show it
    // again after WgLoad.
    info.FText = Data;
    info.Zusatz1 = Zusatz1;
    OrgInfo = info;
    HtmlHelper->ZeigeAnData(info, Data);
    titelUndVorne();
}

void TWidgetHtml::WgStore(IBibStream &S)
{
    WgStoreContainer(S);
    // The helper's reference is stored, not the widget's own, because following a link to a
    // neighbouring page changes only the helper's.
    WgStoreVerweisInfo(S, HtmlHelper->OrgInfo);
}

void TWidgetHtml::WgLoad(IBibStream &S)
{
    // A failed check reads nothing further. Otherwise the order has to mirror WgStore: the
    // container first, then the reference.
    if (!S.CheckVersion(QStringLiteral("11.00.05.04")))
        return;
    WgLoadContainer(S);
    TVerweisInfo info;
    WgLoadVerweisInfo(S, info);
    ZeigeVerweis(info);
}

void TWidgetHtml::resizeEvent(QResizeEvent *E)
{
    TFrameWidgetBase::resizeEvent(E);
    if (GlobalFensterKomm)
        GlobalFensterKomm->FkMdiChildResize();
}

void RegistriereHtmlWidget()
{
    // The factory has to exist before the next line uses its pointer.
    WidgetFactorySicherstellen();
    GlobalWidgetFactory->RegisterWidgetClass(
        wtHtml, [](QWidget *o) -> TFrameWidgetBase * { return new TWidgetHtml(o); });
}
