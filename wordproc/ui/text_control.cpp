/*
 * Implements a rich-text control on top of QTextEdit: text, formats, fields, pictures, tables,
 * page layout, printing, and the ruler, status and button bars beside it. Callers work through
 * TTXTextControl, which edits a body document or one of its header and footer documents through
 * text cursors, while measures are passed in twips and converted to layout units. Page measures
 * and the header bits live as dynamic properties on the body; frames, fields, pictures and table
 * numbers live as user properties in the text formats. Changes to a connected document drop two
 * caches, the field list and the print copy, which are built again on demand. After another
 * document is put into the editor, control characters and zoom have to be applied again, because
 * both belong to the document.
 */
#include "wordproc/ui/text_control.h"

#include "core/code_pages.h"
#include "core/vocabulary/last_error.h"
#include "platform/safe_file.h"
#include "wordproc/ui/docx_writer.h"
#include "wordproc/ui/own_format.h"
#include "wordproc/ui/rtf_document.h"
#include "wordproc/ui/text_control_dialogs.h"
#include "wordproc/ui/text_fields.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QSpinBox>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Name under which createMimeDataFromSelection stores the own form and insertFromMimeData looks
// for it; both sides have to use the same string, or pasting falls back to HTML and plain text.
constexpr char kEigenformatMime[] = "application/x-vesk-txm";

// An empty field keeps this invisible character, so that it has a place.
constexpr QChar kLeerFeld = QChar(0x200B);

// Paragraph frames (in the form of text_fields.h), table and picture data
// kept in the formats.
constexpr int RahmenStilProperty = AbsatzRahmenProperty;
constexpr int RahmenBreiteProperty = AbsatzRahmenBreiteProperty;
constexpr int RahmenAbstandProperty = AbsatzRahmenAbstandProperty;

// Numbers of the extra properties kept in Qt text formats. Some entries stand for several slots:
// ObjektAbstandProperty takes four, so the next entry is set by hand to + 4, and
// ListenAttributProperty takes ten, 0x229 to 0x232 above UserProperty. A new entry must go behind
// those slots and stay clear of the other user properties put on the same formats.
enum TextControlProperty : int {
    TabellenIdProperty = QTextFormat::UserProperty + 0x220, // table: TableInsert id
    ObjektIdProperty,                                       // picture: object id
    ObjektFlussProperty,                                    // picture: ObjectTextflow
    ObjektAbstandProperty,                                  // picture: + 0..3 distances
    ObjektAnzeigeProperty = ObjektAbstandProperty + 4,      // picture: ImageDisplayMode
    ObjektSpeichernProperty,                                // picture: ImageSaveMode
    ListenAttributProperty,                                 // list: + 0..5 bullet, + 6..9 numbering
};

// Load compares the file size with this limit, 268435456 bytes, before reading, so a huge file is
// refused without memory being taken for it.
constexpr int kMaxDateiBytes = 256 * 1024 * 1024;
constexpr int kMaxFeldId = 65535;
// Limits both the number SetTabCurrent accepts and the stops that can be set by clicking the
// ruler.
constexpr int kTabMax = 14;

// Layout units for one twip at 100 % zoom. Multiplied by 1440 it gives the units per inch, which
// zoomAnwenden and PrintPage use as the resolution of the layout.
double einheitenProTwip() { return LayoutEinheitenProTwip(); }

double twipsZuEinheiten(int Twips) { return Twips * einheitenProTwip(); }

// Rounds to the nearest twip, so a twip value that went through twipsZuEinheiten comes back
// unchanged although the layout holds it as a fraction.
int einheitenZuTwips(double E) { return int(std::lround(E / einheitenProTwip())); }

// Red sits in the lowest byte: 0x0000ff is pure red and 0xff0000 pure blue. bgrAusFarbe is the
// inverse and drops the alpha channel.
QColor farbeAusBgr(int Bgr) { return QColor(Bgr & 0xff, (Bgr >> 8) & 0xff, (Bgr >> 16) & 0xff); }

int bgrAusFarbe(const QColor &C) { return C.red() | (C.green() << 8) | (C.blue() << 16); }

QString formatName(int Format)
{
    switch (Format) {
    case txfHed:
        return QStringLiteral("HED");
    case txfDoc:
        return QStringLiteral("DOC");
    case txfDocx:
        return QStringLiteral("DOCX");
    default:
        return QString::number(Format);
    }
}

// Load and LoadFromMemory call it for HED, DOC and DOCX before any data are touched;
// einfuegenAusDaten calls it for a format its switch does not know. Formats without a name are
// reported by their number.
[[noreturn]] void nichtLesbar(int Format)
{
    throw ETXTextControl(feNichtDefiniert,
                         QStringLiteral("Dateien im Format %1 können hier nicht gelesen werden.")
                             .arg(formatName(Format)));
}

[[noreturn]] void keinFeld()
{
    throw ETXTextControl(feNichtDefiniert, QStringLiteral("Kein aktuelles Feld."));
}

// Plain text for the text formats: paragraphs end in CR LF; the empty-field
// mark and pictures have no character there.
QString klartext(const QString &T)
{
    // The reserve adds a sixteenth for the CR characters, so that texts with lines of ordinary
    // length do not make the string grow. "a\nb" comes out as "a\r\nb".
    QString s;
    s.reserve(T.size() + T.size() / 16);
    for (QChar c : T) {
        if (c == kLeerFeld || c == QChar::ObjectReplacementCharacter)
            continue;
        if (c == u'\n')
            s += QStringLiteral("\r\n");
        else
            s += c;
    }
    return s;
}

QString ohneZeilenende(QString T)
{
    // CR LF has to be replaced before the lone CR; the other way round each CR LF would turn into
    // two paragraph ends. "a\r\nb\rc" becomes "a\nb\nc".
    T.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    T.replace(u'\r', u'\n');
    return T;
}

QString htmlText(const QByteArray &Daten)
{
    // Qt answers UTF-8 when the HTML declares no charset, so that answer proves nothing about the
    // bytes. Only another charset is taken at its word here; for UTF-8 the data are tested below.
    QStringDecoder d = QStringDecoder::decoderForHtml(Daten);
    if (d.isValid() && d.name() != QByteArrayView("UTF-8")) // a declared charset
        return d.decode(Daten);
    // Stateless makes a sequence cut off at the end of the data count as an error too, instead of
    // being held back for a further call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() returns a lazy object; storing it as a QString runs the decoder, and only after
    // that does hasError() say anything. Text that is not valid UTF-8 is then read as ANSI.
    const QString s = utf8.decode(Daten);
    if (!utf8.hasError())
        return s;
    return ansiToUnicode(Daten);
}

// Tab kinds of the control are 1 left, 2 right, 3 centre and 4 decimal; tabTyp turns them back.
// Unknown numbers become a left tab.
QTextOption::TabType tabArt(int T)
{
    switch (T) {
    case 2:
        return QTextOption::RightTab;
    case 3:
        return QTextOption::CenterTab;
    case 4:
        return QTextOption::DelimiterTab;
    default:
        return QTextOption::LeftTab;
    }
}

int tabTyp(QTextOption::TabType T)
{
    switch (T) {
    case QTextOption::RightTab:
        return 2;
    case QTextOption::CenterTab:
        return 3;
    case QTextOption::DelimiterTab:
        return 4;
    default:
        return 1;
    }
}

// Kinds without a case of their own, among them the preset 3, give decimal numbers.
QTextListFormat::Style nummernStil(int Art)
{
    switch (Art) {
    case 4:
        return QTextListFormat::ListLowerAlpha;
    case 5:
        return QTextListFormat::ListUpperAlpha;
    case 6:
        return QTextListFormat::ListLowerRoman;
    case 7:
        return QTextListFormat::ListUpperRoman;
    default:
        return QTextListFormat::ListDecimal;
    }
}

QTextListFormat::Style aufzaehlungsStil(int Zeichen)
{
    // Chooses from the bullet's character code the nearest of Qt's three bullet shapes; the preset
    // 183 has no case and gives the disc.
    switch (Zeichen) {
    case 'o':
        return QTextListFormat::ListCircle;
    case 167:
    case 'n':
        return QTextListFormat::ListSquare;
    default:
        return QTextListFormat::ListDisc;
    }
}

// Draws the paragraph frames of the blocks in Sichtbar; Faktor turns twips
// into the painter's units.
void rahmenZeichnen(QPainter &P, const QTextDocument &Dok, const QRectF &Sichtbar, double Faktor)
{
    // Bits of the frame style: 1 left, 2 right, 4 top, 8 bottom, 64 double line, 128 joined with
    // neighbours. Blocks with none of the four sides are skipped, whatever other bits they carry.
    QAbstractTextDocumentLayout *layout = Dok.documentLayout();
    // An invalid neighbour, before the first or behind the last block, counts as style 0. It can
    // never equal the style of a framed block, so the outer edges of a joined group are drawn.
    auto stil = [](const QTextBlock &b) {
        return b.isValid() ? b.blockFormat().intProperty(RahmenStilProperty) : 0;
    };
    for (QTextBlock b = Dok.begin(); b.isValid(); b = b.next()) {
        const int s = stil(b);
        if ((s & 15) == 0)
            continue;
        QRectF r = layout->blockBoundingRect(b);
        if (!r.intersects(Sichtbar))
            continue;
        const QTextBlockFormat f = b.blockFormat();
        // A line is at least one unit wide, which also covers blocks with a frame style but no
        // stored width.
        const double breite = std::max(1.0, f.intProperty(RahmenBreiteProperty) * Faktor);
        const double abstand = f.intProperty(RahmenAbstandProperty) * Faktor;
        r.adjust(-abstand, -abstand, abstand, abstand);
        // Joined paragraphs share one box if their styles are equal in every bit. Two paragraphs
        // in a row with style 143 (1 + 2 + 4 + 8 + 128) lose the bottom line of the first and the
        // top line of the second, while both keep their sides.
        const bool verbunden = (s & 128) != 0;
        const bool oben = (s & 4) && !(verbunden && stil(b.previous()) == s);
        const bool unten = (s & 8) && !(verbunden && stil(b.next()) == s);
        QPen pen(Qt::black, breite);
        pen.setCapStyle(Qt::SquareCap);
        P.setPen(pen);
        // The second line of a double frame lies two line widths further inside, which leaves a
        // gap as wide as one line.
        const int linien = (s & 64) ? 2 : 1;
        for (int l = 0; l < linien; ++l) {
            const double d = l * breite * 2;
            const QRectF q = r.adjusted(d, d, -d, -d);
            if (s & 1)
                P.drawLine(q.topLeft(), q.bottomLeft());
            if (s & 2)
                P.drawLine(q.topRight(), q.bottomRight());
            if (oben)
                P.drawLine(q.topLeft(), q.topRight());
            if (unten)
                P.drawLine(q.bottomLeft(), q.bottomRight());
        }
    }
}

// A copy of a document in the restricted kind, made through the own form so
// that nothing of it is lost.
std::unique_ptr<QTextDocument> dokumentKopie(const QTextDocument &Dok)
{
    std::unique_ptr<QTextDocument> kopie(NeuesDokument());
    // The default font is carried over separately, since text without a font of its own is
    // measured with it, and another font would give other line and page breaks.
    kopie->setDefaultFont(Dok.defaultFont());
    QTextCursor c(kopie.get());
    EigenformatLesen(EigenformatSchreiben(Dok), c, true);
    // Without a margin, position 0 of the copy is the edge of the text; CurrentPages relies on
    // this when it makes the page as large as the text area alone.
    kopie->setDocumentMargin(0);
    return kopie;
}

} // namespace

// The message is kept twice: what() gives it as UTF-8 bytes, while Meldung() returns the QString
// itself, which Load reuses to put the file name in front.
ETXTextControl::ETXTextControl(int Nr, const QString &Meldung)
    : std::runtime_error(Meldung.toStdString()), FNr(Nr), FMeldung(Meldung)
{}

// --- The editor ----------------------------------------------------------------

class TTXTextEdit : public QTextEdit {
public:
    // The editor holds a reference to its control and calls back into it for clicks, pastes and
    // the zoom, so the control's state has to exist as long as the editor does.
    TTXTextEdit(TTXTextControl &Control) : QTextEdit(&Control), FControl(Control) {}

protected:
    // Copies carry the own form beside HTML and text, so that fields,
    // frames and pictures survive copying within the program.
    QMimeData *createMimeDataFromSelection() const override
    {
        QMimeData *daten = QTextEdit::createMimeDataFromSelection();
        const QTextCursor c = textCursor();
        daten->setData(QString::fromLatin1(kEigenformatMime),
                       EigenformatSchreiben(*document(), c.selectionStart(), c.selectionEnd()));
        return daten;
    }

    bool canInsertFromMimeData(const QMimeData *Quelle) const override
    {
        // Asks for the data themselves instead of the list of formats, for the reason given in
        // insertFromMimeData below.
        return !Quelle->data(QString::fromLatin1(kEigenformatMime)).isEmpty()
               || QTextEdit::canInsertFromMimeData(Quelle);
    }

    void insertFromMimeData(const QMimeData *Quelle) override
    {
        // Taken before the insertion, which replaces a selection: the new text then starts here
        // and ends at the caret. This range goes to feldIdsErneuern, which gives pasted fields new
        // ids where theirs are in use already.
        const int vor = textCursor().selectionStart();
        QTextCursor c = textCursor();
        // The editor's own copies name their formats only once asked for
        // the data, so the data decide.
        const QByteArray eigen = Quelle->data(QString::fromLatin1(kEigenformatMime));
        // Data in the own form that cannot be read do not end the paste; the HTML or plain text
        // that came along is used instead.
        if (eigen.isEmpty() || !EigenformatLesen(eigen, c, false)) {
            QTextEdit::insertFromMimeData(Quelle);
        } else {
            setTextCursor(c);
        }
        FControl.feldIdsErneuern(vor, textCursor().position());
    }

    void mousePressEvent(QMouseEvent *E) override
    {
        // The base class goes first, as it sets the caret; a selection made below would be undone
        // by it otherwise.
        QTextEdit::mousePressEvent(E);
        FDruck = E->position().toPoint();
        // A click on a picture selects it.
        const int p = cursorForPosition(FDruck).position();
        // cursorForPosition returns the nearest gap between two characters, so the picture may
        // stand behind the gap (p) or before it (p - 1).
        for (int q : {p, p - 1}) {
            QTextCursor c(document());
            // characterCount includes the last paragraph end. In a document holding just one
            // picture it is 2: q = 0 can be tested, while q = 1 would ask for position 2, which
            // does not exist.
            if (q < 0 || q + 1 >= document()->characterCount())
                continue;
            c.setPosition(q);
            c.setPosition(q + 1, QTextCursor::KeepAnchor);
            // charFormat describes the character before the cursor's position, here the selected
            // one. The widened caret rectangle must hold the click, so that a click in the blank
            // space far right of a picture, which also finds it as the nearest character, does not
            // select it.
            if (c.charFormat().isImageFormat()
                && c.selectedText() == QString(QChar::ObjectReplacementCharacter)
                && cursorRect(c).adjusted(-40, -400, 40, 40).contains(FDruck)) {
                setTextCursor(c);
                break;
            }
        }
    }

    void mouseReleaseEvent(QMouseEvent *E) override
    {
        QTextEdit::mouseReleaseEvent(E);
        // Counts as a click only if the mouse moved less than 4 pixels since the press, so that
        // selecting text by dragging over a field does not set it off.
        if (E->button() == Qt::LeftButton
            && (E->position().toPoint() - FDruck).manhattanLength() < 4 && !FDoppel)
            FControl.feldKlick(cursorForPosition(E->position().toPoint()).position(), false);
        // Qt sends press, release, double click, release. The flag keeps the second release from
        // being reported as one more single click; the first release has already reported one
        // before the double click arrives.
        FDoppel = false;
    }

    void mouseDoubleClickEvent(QMouseEvent *E) override
    {
        QTextEdit::mouseDoubleClickEvent(E);
        FDoppel = true;
        if (E->button() == Qt::LeftButton)
            FControl.feldKlick(cursorForPosition(E->position().toPoint()).position(), true);
    }

    void paintEvent(QPaintEvent *E) override
    {
        // Frames are drawn after the text, in document coordinates: the painter is moved by the
        // scroll position, and the visible part is the viewport's size at that position. The
        // factor contains the zoom, since block rectangles come from the zoomed layout but widths
        // and distances are stored in twips.
        QTextEdit::paintEvent(E);
        QPainter p(viewport());
        const QPointF versatz(horizontalScrollBar()->value(), verticalScrollBar()->value());
        p.translate(-versatz);
        rahmenZeichnen(p, *document(), QRectF(versatz, viewport()->size()),
                       einheitenProTwip() * FControl.ZoomFactor() / 100.0);
    }

private:
    TTXTextControl &FControl;
    QPoint FDruck;
    bool FDoppel = false;
};

// --- State -----------------------------------------------------------------------

struct TTXTextControl::Zustand {
    // A child widget of the control, deleted by hand in the destructor before this state goes.
    TTXTextEdit *Edit = nullptr;
    // The body. It stays here while a header or footer area is in the editor, and it carries the
    // page measures and header bits for the whole text.
    QTextDocument *Rumpf = nullptr;
    QTextDocument *Platzhalter = nullptr; // in the editor while a document is built
    // 0 while the body is in the editor, otherwise the single bit (1, 2, 4 or 8) of the header or
    // footer area shown there. HeaderFooterActivate keeps it in step with the editor's document.
    int AktivKF = 0;
    // Nothing is painted on this image; only its resolution counts. Layouts keep a pointer to
    // their paint device, so it has to be a member and not a local value.
    QImage ZoomGeraet{1, 1, QImage::Format_RGB32};
    int Zoom = 100;
    int ViewMode = 0;
    bool ControlChars = false;
    int EditMode = 0;
    // When false, a character format set without a selection applies to the word under the caret;
    // see formatCursor.
    bool FormatSelection = true;
    QHash<int, bool> LoadSave{{txlsSeitengroesse, true}, {txlsSeitenraender, true}};
    // Only remembered: the field may have been deleted since, or belong to a document that is not
    // in the editor. FieldCurrent checks it against the field list, so read it through that
    // method.
    int FeldAktuell = 0;
    // Counted from 1. It may name a stop that the paragraph does not have.
    int TabAktuell = 1;
    // The highest picture id given so far, so that the id of a deleted picture is not given out
    // again by this control.
    int ObjektNr = 0;
    // These two modes are the presets for new pictures; each inserted picture gets its own copy in
    // its format.
    int ImageDisplayMode = 0;
    int ImageSaveMode = 1;
    // Presets for the next list made by SetListType: entry 0 is the bullet's character, entry 2
    // the indent. In Nummer, entry 1 is the kind of number and entry 2 the character behind it;
    // entry 0 cannot be reached through NumberingAttribute, which takes 1 to 3.
    int Bullet[6] = {183, 9, 1, 0, -1, 0};
    int Nummer[4] = {0, 3, 32, 1};
    // Borrowed from the caller and never deleted here; it has to stay valid until another painter
    // or null is set.
    QPainter *Druck = nullptr;
    int PrintZoom = 100;
    // The bars belong to others. QPointer turns to null when a bar is destroyed, so the tests
    // before each use are enough.
    QPointer<TTXRuler> Lineal;
    QPointer<TTXStatusBar> Status;
    QPointer<TTXButtonBar> Knoepfe;

    // Fields and the print layout, made again after every change.
    bool FelderGueltig = false;
    // The list holds only for this document. FelderListe therefore compares it as well as the
    // flag, and a changed editor document leads to a new list.
    QTextDocument *FelderDok = nullptr;
    std::vector<FeldLage> Felder;
    std::unique_ptr<QTextDocument> DruckDok;
};

TTXTextControl::TTXTextControl(QWidget *Parent) : QWidget(Parent), D(std::make_unique<Zustand>())
{
    // The editor is made first, because everything below refers to it. The body gets its page
    // measures before zoomAnwenden at the end, which reads them for the line width and the ruler.
    D->Edit = new TTXTextEdit(*this);
    D->Rumpf = NeuesDokument(this);
    D->Platzhalter = NeuesDokument(this);
    StandardSeiteSetzen(*D->Rumpf);
    D->Rumpf->setProperty(kKopfFussBits, 0);
    D->Edit->setDocument(D->Rumpf);
    D->Edit->setAcceptRichText(true);
    dokumentVerbinden(D->Rumpf);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(D->Edit);
    connect(D->Edit, &QTextEdit::cursorPositionChanged, this, [this] {
        // Text typed right behind a field does not become part of it.
        const QTextCursor c = D->Edit->textCursor();
        if (!c.hasSelection() && FeldIdVon(c.charFormat()) != 0) {
            const int id = FeldAnPosition(c.position());
            FeldLage lage;
            // charFormat belongs to the character before the caret, so behind a field it still
            // carries the field's properties and typed text would take them over. They are removed
            // at the field's end, and also in a run whose id is not in the list for this place (id
            // 0), such as a copied second run. Inside a field they stay, and typing extends it.
            if (id == 0 || (FeldSuchen(id, lage) && lage.Ende == c.position())) {
                D->Edit->setCurrentCharFormat(OhneFeldEigenschaften(c.charFormat()));
            }
        }
        statusErneuern();
        emit OnPosChange();
    });
    zoomAnwenden();
}

TTXTextControl::~TTXTextControl()
{
    // The editor and the documents go before the state their signals reach.
    D->Edit->disconnect(this);
    for (QTextDocument *dok : findChildren<QTextDocument *>())
        dok->disconnect(this);
    // Left to QWidget, the editor would be deleted after the state, although its handlers reach
    // into the control.
    delete D->Edit;
}

void TTXTextControl::dokumentVerbinden(QTextDocument *Dok)
{
    // Runs on changes of text and of formats. Qt sends contentsChange before contentsChanged, so a
    // receiver of OnChange already gets a fresh field list and page count. Connect a document once
    // only, or OnChange comes twice for each change; the placeholder is not connected, so showing
    // it reports nothing.
    connect(Dok, &QTextDocument::contentsChange, this, [this](int, int, int) {
        D->FelderGueltig = false;
        D->DruckDok.reset();
    });
    connect(Dok, &QTextDocument::contentsChanged, this, &TTXTextControl::OnChange);
}

QTextEdit *TTXTextControl::Editor() const { return D->Edit; }

QTextDocument *TTXTextControl::Dokument() const { return D->Rumpf; }

// The body or a header or footer area, whichever is being edited. While a whole document is loaded
// it is the placeholder, so code taking part in loading has to hold on to its own pointer.
QTextDocument *TTXTextControl::AktivesDokument() const { return D->Edit->document(); }

// --- Files -------------------------------------------------------------------------

void TTXTextControl::Load(const QString &Datei, qint64 Offset, int Format, bool Auswahl)
{
    // Refused before the file is opened, so that the caller learns about the format even when the
    // file is missing.
    if (Format == txfHed || Format == txfDoc || Format == txfDocx)
        nichtLesbar(Format);
    QFile f(Datei);
    if (!f.exists())
        throw ETXTextControl(feDateiFehlt, Datei);
    if (!f.open(QIODevice::ReadOnly))
        throw ETXTextControl(feLesefehler, Datei);
    // An offset equal to the file size is allowed and gives empty data; beyond the end or negative
    // it is a read error.
    if (Offset < 0 || Offset > f.size() || !f.seek(Offset))
        throw ETXTextControl(feLesefehler, Datei);
    if (f.size() - Offset > kMaxDateiBytes)
        throw ETXTextControl(feDateiDefekt, Datei);
    const QByteArray daten = f.readAll();
    // A short read is caught here, so that half a document never gets into the editor as if it
    // were whole.
    if (daten.size() != f.size() - Offset)
        throw ETXTextControl(feLesefehler, Datei);
    // The number of the error stays and the message gains the file name, as in "brief.rtf:
    // Beschädigter RTF-Text.".
    try {
        einfuegenAusDaten(daten, Format, Auswahl);
    } catch (const ETXTextControl &e) {
        throw ETXTextControl(e.Nr(), Datei + QStringLiteral(": ") + e.Meldung());
    }
}

void TTXTextControl::Save(const QString &Datei, qint64 Offset, int Format, bool Auswahl)
{
    // The data are made before the file is touched; a format that cannot be written raises here
    // and leaves the old file as it is.
    const QByteArray daten = ausgebenAlsDaten(Format, Auswahl);
    // What lies before the offset (a file header) stays; the whole file is
    // written anew beside the old one and renamed over it.
    QByteArray kopf;
    // With an offset of 100 the first 100 bytes of the old file are kept and the new data follow
    // them; what stood behind is dropped. The file must exist and be at least that long, otherwise
    // nothing is written.
    if (Offset > 0) {
        QFile alt(Datei);
        if (!alt.open(QIODevice::ReadOnly) || alt.size() < Offset)
            throw ETXTextControl(feLesefehler, Datei);
        kopf = alt.read(Offset);
        if (kopf.size() != Offset)
            throw ETXTextControl(feLesefehler, Datei);
    }
    // replaceFileContent returns 0 on success, otherwise an error code that fileErrorText turns
    // into the message.
    if (const int fehler = platform::replaceFileContent(Datei, kopf + daten))
        throw ETXTextControl(feSchreibfehler, platform::fileErrorText(Datei, fehler));
}

void TTXTextControl::LoadFromMemory(const QByteArray &Daten, int Format, bool Auswahl)
{
    if (Format == txfHed || Format == txfDoc || Format == txfDocx)
        nichtLesbar(Format);
    einfuegenAusDaten(Daten, Format, Auswahl);
}

QByteArray TTXTextControl::SaveToMemory(int Format, bool Auswahl)
{
    return ausgebenAlsDaten(Format, Auswahl);
}

bool TTXTextControl::LoadSaveAttribute(int Attribut) const
{
    // An attribute that was never set reads as false. Page size and page margins are preset to
    // true, so loading a whole document takes them over unless the caller switches that off.
    return D->LoadSave.value(Attribut, false);
}

void TTXTextControl::SetLoadSaveAttribute(int Attribut, bool Wert) { D->LoadSave[Attribut] = Wert; }

void TTXTextControl::einfuegenAusDaten(const QByteArray &Daten, int Format, bool Auswahl)
{
    // Fetched before the editor gets the placeholder; from then on AktivesDokument would return
    // the wrong document.
    QTextDocument *dok = AktivesDokument();
    // The page layout of the control stays where the attributes say so.
    QHash<QByteArray, QVariant> seite;
    for (const char *p :
         {kSeitenBreite, kSeitenHoehe, kRandLinks, kRandOben, kRandRechts, kRandUnten})
        seite.insert(p, dok->property(p));
    // Runs after reading, as the readers may have set the page measures of the document. For a
    // whole document the attributes decide size and margins separately; text loaded into a
    // selection never changes the page, so all six values go back.
    auto seiteZurueck = [&] {
        if (!LoadSaveAttribute(txlsSeitengroesse))
            for (const char *p : {kSeitenBreite, kSeitenHoehe})
                dok->setProperty(p, seite.value(p));
        if (!LoadSaveAttribute(txlsSeitenraender))
            for (const char *p : {kRandLinks, kRandOben, kRandRechts, kRandUnten})
                dok->setProperty(p, seite.value(p));
        if (Auswahl)
            for (auto it = seite.cbegin(); it != seite.cend(); ++it)
                dok->setProperty(it.key().constData(), it.value());
    };
    // A whole document is built with the editor away from it, so that the
    // editor follows no single step of it.
    // Without a page size the layout waits until the whole is there.
    struct Abgehaengt {
        TTXTextControl &T;
        QTextDocument *Dok = nullptr;
        QSizeF Seite;
        // Serves the error path: an exception leaves the function while the placeholder is still
        // in the editor, and this puts the real document and its page size back. On success the
        // code below does the same itself and clears Dok, so that it is not done twice.
        ~Abgehaengt()
        {
            if (!Dok)
                return;
            Dok->setPageSize(Seite);
            T.D->Edit->setDocument(Dok);
            T.SetControlChars(T.D->ControlChars);
            T.zoomAnwenden();
        }
    } abgehaengt{*this, nullptr, QSizeF()};
    // The cursor belongs to the document and not to the editor, so it goes on working after the
    // editor has been given the placeholder.
    QTextCursor c = D->Edit->textCursor();
    if (!Auswahl) {
        // With everything selected, the insertion replaces the old content. The remembered field
        // goes with it, as its id may mean another field in the new text.
        c.select(QTextCursor::Document);
        D->FeldAktuell = 0;
        abgehaengt.Dok = dok;
        abgehaengt.Seite = dok->pageSize();
        D->Edit->setDocument(D->Platzhalter);
        dok->setPageSize(QSizeF(0, 0));
    }
    // Whole documents are read with undo switched off, which also clears the undo stack: loading
    // cannot be undone and costs no memory for its steps. A load into the selection stays
    // undoable.
    const bool undo = dok->isUndoRedoEnabled();
    auto klar = [&](const QString &t) {
        if (!Auswahl)
            dok->setUndoRedoEnabled(false);
        c.insertText(ohneZeilenende(t));
    };
    switch (Format) {
    case txfAnsiText:
        klar(ansiToUnicode(Daten));
        break;
    case txfUnicodeText: {
        QByteArrayView b(Daten);
        // The byte order mark is optional and not part of the text. After it each pair of bytes is
        // one UTF-16 unit with the low byte first: 41 00 gives "A". An odd number of bytes means
        // the data were cut off.
        if (b.startsWith("\xff\xfe"))
            b = b.sliced(2);
        if (b.size() % 2 != 0)
            throw ETXTextControl(feDateiDefekt, QStringLiteral("Unvollständiger Unicode-Text."));
        QString t(b.size() / 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < t.size(); ++i)
            t[i] = QChar(char16_t(quint8(b[2 * i]) | quint8(b[2 * i + 1]) << 8));
        klar(t);
        break;
    }
    case txfEigen:
    case txfEigenUnicode: {
        QString grund;
        if (!Auswahl)
            dok->setUndoRedoEnabled(false);
        const bool ok = EigenformatLesen(Daten, c, !Auswahl, &grund);
        if (!ok) {
            // The guard above restores the document and its page size but not the undo state, so a
            // failing reader has to put that back before the exception.
            dok->setUndoRedoEnabled(undo);
            throw ETXTextControl(feDateiDefekt,
                                 QStringLiteral("Beschädigtes Dokument (%1).").arg(grund));
        }
        break;
    }
    case txfHtml: {
        // The document is passed as the source for resources, so that pictures named in the HTML
        // can be looked up there.
        const QTextDocumentFragment frag = QTextDocumentFragment::fromHtml(htmlText(Daten), dok);
        if (!Auswahl)
            dok->setUndoRedoEnabled(false);
        c.insertFragment(frag);
        break;
    }
    case txfRtf:
        if (!Auswahl)
            dok->setUndoRedoEnabled(false);
        if (!RtfLesen(Daten, c)) {
            dok->setUndoRedoEnabled(undo);
            throw ETXTextControl(feDateiDefekt, QStringLiteral("Beschädigter RTF-Text."));
        }
        break;
    default:
        nichtLesbar(Format);
    }
    // The order counts: the document has to be back in the editor before control characters and
    // zoom are applied, since both go to the editor's current document. The caret ends at the
    // start of a new document, but behind text put into a selection.
    if (!Auswahl) {
        dok->setUndoRedoEnabled(undo);
        dok->setPageSize(abgehaengt.Seite);
        D->Edit->setDocument(dok);
        abgehaengt.Dok = nullptr;
        SetControlChars(D->ControlChars);
        zoomAnwenden();
        D->Edit->setTextCursor(QTextCursor(dok));
    } else {
        D->Edit->setTextCursor(c);
    }
    seiteZurueck();
    // Page measures are dynamic properties, and changing them sends no contentsChange. Both caches
    // are therefore dropped by hand before the line width is worked out from the new measures.
    D->FelderGueltig = false;
    D->DruckDok.reset();
    seitenLayoutAnwenden();
}

QByteArray TTXTextControl::ausgebenAlsDaten(int Format, bool Auswahl)
{
    // Written is the document in the editor, so with a header area active it is that area and not
    // the body. For the writers that take a range, -1 as its end stands for the end of the
    // document.
    const QTextDocument &dok = *AktivesDokument();
    const QTextCursor c = D->Edit->textCursor();
    const int von = Auswahl ? c.selectionStart() : 0;
    const int bis = Auswahl ? c.selectionEnd() : -1;
    switch (Format) {
    case txfAnsiText:
        return unicodeToAnsi(klartext(Auswahl ? c.selection().toPlainText() : dok.toPlainText()));
    case txfUnicodeText: {
        const QString t = klartext(Auswahl ? c.selection().toPlainText() : dok.toPlainText());
        // The mark FF FE goes first, then each UTF-16 unit with its low byte first, so "A" becomes
        // 41 00. The result can be read again by the txfUnicodeText case of einfuegenAusDaten.
        QByteArray b("\xff\xfe", 2);
        b.reserve(2 + 2 * t.size());
        for (QChar ch : t) {
            b.append(char(ch.unicode() & 0xff));
            b.append(char(ch.unicode() >> 8));
        }
        return b;
    }
    case txfEigen:
    case txfEigenUnicode:
        return EigenformatSchreiben(dok, von, bis);
    case txfHtml:
        return (Auswahl ? c.selection().toHtml() : dok.toHtml()).toUtf8();
    case txfRtf:
        return RtfSchreiben(dok, von, bis);
    case txfDocx: {
        QByteArray aus;
        bool ok;
        if (Auswahl) {
            // DocxSchreiben takes only a whole document, so the selection is first copied into one
            // of its own by way of the own form, which keeps fields, frames and pictures.
            std::unique_ptr<QTextDocument> teil(NeuesDokument());
            QTextCursor z(teil.get());
            EigenformatLesen(EigenformatSchreiben(dok, von, bis), z, true);
            ok = DocxSchreiben(*teil, aus);
        } else {
            ok = DocxSchreiben(dok, aus);
        }
        if (!ok)
            throw ETXTextControl(feSchreibfehler,
                                 QStringLiteral("Das DOCX-Dokument kann nicht erzeugt werden."));
        return aus;
    }
    default:
        throw ETXTextControl(
            feNichtDefiniert,
            QStringLiteral("Dateien im Format %1 können hier nicht geschrieben werden.")
                .arg(formatName(Format)));
    }
}

// --- Text --------------------------------------------------------------------------

QString TTXTextControl::Text() const { return AktivesDokument()->toPlainText(); }

void TTXTextControl::SetText(const QString &T)
{
    QTextCursor c(AktivesDokument());
    // The edit block makes the replacement one undo step. Line ends are unified first, so that
    // each becomes exactly one paragraph.
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    c.insertText(ohneZeilenende(T));
    c.endEditBlock();
    c.setPosition(0);
    D->Edit->setTextCursor(c);
}

int TTXTextControl::SelStart() const { return D->Edit->textCursor().selectionStart(); }

void TTXTextControl::SetSelStart(int P)
{
    QTextCursor c = D->Edit->textCursor();
    // characterCount includes the last paragraph end, so the last position is one less; an empty
    // document has a count of 1 and only position 0. Any selection is dropped here, so the start
    // must be set before the length.
    c.setPosition(std::clamp(P, 0, AktivesDokument()->characterCount() - 1));
    D->Edit->setTextCursor(c);
}

int TTXTextControl::SelLength() const
{
    const QTextCursor c = D->Edit->textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void TTXTextControl::SetSelLength(int L)
{
    QTextCursor c = D->Edit->textCursor();
    const int ende = AktivesDokument()->characterCount() - 1;
    const int a = c.selectionStart();
    c.setPosition(a);
    // A negative length selects to the end, and one that is too long stops there: start 5 and
    // length 100 in a document with a last position of 19 select 5 to 19. The caret stands at the
    // end of the selection.
    c.setPosition(L < 0 ? ende : std::min(ende, a + L), QTextCursor::KeepAnchor);
    D->Edit->setTextCursor(c);
}

QString TTXTextControl::SelText() const { return D->Edit->textCursor().selection().toPlainText(); }

void TTXTextControl::SetSelText(const QString &T)
{
    // Read-only mode of the editor holds back only the user, not a QTextCursor, so the call has to
    // check for itself.
    if (D->EditMode == 1)
        throw ETXTextControl(feNichtDefiniert,
                             QStringLiteral("Das Dokument ist schreibgeschützt."));
    QTextCursor c = D->Edit->textCursor();
    c.beginEditBlock();
    c.insertText(ohneZeilenende(T));
    c.endEditBlock();
    D->Edit->setTextCursor(c);
}

QByteArray TTXTextControl::RTFSelText() const
{
    const QTextCursor c = D->Edit->textCursor();
    return RtfSchreiben(*AktivesDokument(), c.selectionStart(), c.selectionEnd());
}

void TTXTextControl::SetRTFSelText(const QByteArray &Rtf)
{
    QTextCursor c = D->Edit->textCursor();
    // Text that cannot be read raises an error here without the caret being moved in the editor.
    if (!RtfLesen(Rtf, c))
        throw ETXTextControl(feDateiDefekt, QStringLiteral("Beschädigter RTF-Text."));
    D->Edit->setTextCursor(c);
}

int TTXTextControl::Find(const QString &Was, int Start, int Optionen)
{
    // The options are bits: 1 match case, 2 whole words, 4 backwards, so 5 searches backwards with
    // case. The result is the zero-based start of the hit or -1, and a miss or an empty search
    // text leaves the selection alone. A hit becomes the selection, ready for SetSelText to
    // replace.
    if (Was.isEmpty())
        return -1;
    QTextDocument::FindFlags f;
    if (Optionen & 1)
        f |= QTextDocument::FindCaseSensitively;
    if (Optionen & 2)
        f |= QTextDocument::FindWholeWords;
    if (Optionen & 4)
        f |= QTextDocument::FindBackward;
    QTextDocument *dok = AktivesDokument();
    const QTextCursor treffer = dok->find(Was, std::clamp(Start, 0, dok->characterCount() - 1), f);
    if (treffer.isNull())
        return -1;
    D->Edit->setTextCursor(treffer);
    return treffer.selectionStart();
}

void TTXTextControl::Clip(int Aktion)
{
    // Actions: 1 cut, 2 copy, 3 paste, 4 delete. Cutting needs no check of its own, since Qt
    // ignores it in an editor that is not editable. Paste and delete do, because
    // insertFromMimeData and removeSelectedText change the document through a cursor, past the
    // read-only state.
    switch (Aktion) {
    case 1:
        D->Edit->cut();
        break;
    case 2:
        D->Edit->copy();
        break;
    case 3:
        if (D->EditMode != 1)
            D->Edit->paste();
        break;
    case 4:
        if (D->EditMode != 1) {
            QTextCursor c = D->Edit->textCursor();
            c.removeSelectedText();
            D->Edit->setTextCursor(c);
        }
        break;
    default:
        throw ETXTextControl(feNichtDefiniert, QStringLiteral("Unbekannte Aktion %1.").arg(Aktion));
    }
}

void TTXTextControl::Undo() { D->Edit->undo(); }

void TTXTextControl::Redo() { D->Edit->redo(); }

bool TTXTextControl::CanUndo() const { return AktivesDokument()->isUndoAvailable(); }

bool TTXTextControl::CanRedo() const { return AktivesDokument()->isRedoAvailable(); }

bool TTXTextControl::InsertionMode() const { return !D->Edit->overwriteMode(); }

void TTXTextControl::SetInsertionMode(bool Einfuegen)
{
    // Qt counts the opposite way, overwriting instead of inserting. The status bar shows the mode,
    // so it is refreshed.
    D->Edit->setOverwriteMode(!Einfuegen);
    statusErneuern();
}

bool TTXTextControl::FormatSelection() const { return D->FormatSelection; }

void TTXTextControl::SetFormatSelection(bool F) { D->FormatSelection = F; }

// --- Character format --------------------------------------------------------------

QTextCursor TTXTextControl::formatCursor() const
{
    // Works on a copy of the cursor: selecting the word here does not change the selection the
    // user sees. A caret on no word leaves it without a selection, and callers have to handle
    // that.
    QTextCursor c = D->Edit->textCursor();
    if (!c.hasSelection() && !D->FormatSelection)
        c.select(QTextCursor::WordUnderCursor);
    return c;
}

void TTXTextControl::zeichenFormatSetzen(const QTextCharFormat &F)
{
    // Merging changes only the properties present in F, so setting bold leaves font and colour of
    // the selected runs alone. Without a selection the format goes to the text typed next.
    QTextCursor c = formatCursor();
    if (c.hasSelection())
        c.mergeCharFormat(F);
    else
        D->Edit->mergeCurrentCharFormat(F);
}

std::vector<QTextCharFormat> TTXTextControl::auswahlFormate() const
{
    const QTextCursor c = formatCursor();
    // The result always has at least one entry, and the getters below depend on it: with an empty
    // list FontBold would answer 1 and ForeColor its marker -2.
    if (!c.hasSelection())
        return {D->Edit->textCursor().charFormat()};
    std::vector<QTextCharFormat> formate;
    const QTextDocument *dok = AktivesDokument();
    const int a = c.selectionStart(), e = c.selectionEnd();
    for (QTextBlock b = dok->findBlock(a); b.isValid() && b.position() < e; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Both ranges exclude their end. For a selection from 5 to 8 a run from 3 to 5 does
            // not count, while one from 5 to 10 does.
            if (f.position() + f.length() > a && f.position() < e)
                formate.push_back(f.charFormat());
        }
    // Happens when the selection holds no text, for instance just the end of an empty paragraph.
    if (formate.empty())
        formate.push_back(c.charFormat());
    return formate;
}

QString TTXTextControl::FontName() const
{
    // Empty means that the selection mixes fonts. Runs without a family of their own count with
    // the document's default font, so they match runs that name that same font.
    QString name;
    for (const QTextCharFormat &f : auswahlFormate()) {
        const QStringList fam = f.fontFamilies().toStringList();
        const QString n = fam.isEmpty() ? AktivesDokument()->defaultFont().family() : fam.first();
        if (!name.isEmpty() && n != name)
            return {};
        name = n;
    }
    return name;
}

void TTXTextControl::SetFontName(const QString &N)
{
    QTextCharFormat f;
    f.setFontFamilies({N});
    zeichenFormatSetzen(f);
}

int TTXTextControl::FontSize() const
{
    // Sizes are compared after rounding to whole points, so 10.6 and 11 count as the same size 11.
    // 0 means mixed sizes; -1 only marks that no run has been seen yet.
    int groesse = -1;
    for (const QTextCharFormat &f : auswahlFormate()) {
        const double pt = f.hasProperty(QTextFormat::FontPointSize)
                              ? f.fontPointSize()
                              : AktivesDokument()->defaultFont().pointSizeF();
        const int g = int(std::lround(pt));
        if (groesse >= 0 && g != groesse)
            return 0;
        groesse = g;
    }
    return std::max(groesse, 0);
}

void TTXTextControl::SetFontSize(int Punkte)
{
    if (Punkte <= 0 || Punkte > 1638)
        throw ETXTextControl(feNichtDefiniert,
                             QStringLiteral("Ungültige Schriftgröße %1.").arg(Punkte));
    QTextCharFormat f;
    f.setFontPointSize(Punkte);
    zeichenFormatSetzen(f);
}

int TTXTextControl::FontBold() const
{
    // 1 only if every run has at least the weight Bold; a mixed selection or a half-bold run gives
    // 0. Italic and underline follow the same rule.
    for (const QTextCharFormat &f : auswahlFormate())
        if (f.fontWeight() < QFont::Bold)
            return 0;
    return 1;
}

void TTXTextControl::SetFontBold(int B)
{
    QTextCharFormat f;
    // Only the value 1 switches on; any other number switches off. SetFontItalic and
    // SetFontUnderline do the same.
    f.setFontWeight(B == 1 ? QFont::Bold : QFont::Normal);
    zeichenFormatSetzen(f);
}

int TTXTextControl::FontItalic() const
{
    for (const QTextCharFormat &f : auswahlFormate())
        if (!f.fontItalic())
            return 0;
    return 1;
}

void TTXTextControl::SetFontItalic(int I)
{
    QTextCharFormat f;
    f.setFontItalic(I == 1);
    zeichenFormatSetzen(f);
}

int TTXTextControl::FontUnderline() const
{
    for (const QTextCharFormat &f : auswahlFormate())
        if (!f.fontUnderline())
            return 0;
    return 1;
}

void TTXTextControl::SetFontUnderline(int U)
{
    QTextCharFormat f;
    f.setFontUnderline(U == 1);
    zeichenFormatSetzen(f);
}

int TTXTextControl::ForeColor() const
{
    // -2 means no run seen yet and cannot be confused with a colour, which is never negative.
    // Mixed colours give -1, and runs without a colour count as black.
    int farbe = -2;
    for (const QTextCharFormat &f : auswahlFormate()) {
        const int c = f.hasProperty(QTextFormat::ForegroundBrush)
                          ? bgrAusFarbe(f.foreground().color())
                          : 0;
        if (farbe != -2 && c != farbe)
            return -1;
        farbe = c;
    }
    return farbe;
}

void TTXTextControl::SetForeColor(int Farbe)
{
    QTextCharFormat f;
    f.setForeground(farbeAusBgr(Farbe));
    zeichenFormatSetzen(f);
}

int TTXTextControl::TextBkColor() const
{
    // Works like ForeColor, but runs without a background count as white, 0xffffff, and compare
    // equal to runs coloured white.
    int farbe = -2;
    for (const QTextCharFormat &f : auswahlFormate()) {
        const int c = f.hasProperty(QTextFormat::BackgroundBrush)
                              && f.background().style() != Qt::NoBrush
                          ? bgrAusFarbe(f.background().color())
                          : 0xffffff;
        if (farbe != -2 && c != farbe)
            return -1;
        farbe = c;
    }
    return farbe;
}

void TTXTextControl::SetTextBkColor(int Farbe)
{
    QTextCharFormat f;
    f.setBackground(farbeAusBgr(Farbe));
    zeichenFormatSetzen(f);
}

// --- Paragraph format --------------------------------------------------------------

int TTXTextControl::Alignment() const
{
    const Qt::Alignment a = D->Edit->textCursor().blockFormat().alignment();
    if (a & Qt::AlignJustify)
        return 3;
    if (a & Qt::AlignHCenter)
        return 2;
    if (a & Qt::AlignRight)
        return 1;
    return 0;
}

void TTXTextControl::SetAlignment(int A)
{
    // The index is the number Alignment() returns: 0 left, 1 right, 2 centred, 3 justified.
    // AlignAbsolute keeps left and right from being swapped in right-to-left paragraphs.
    static const Qt::Alignment arten[] = {Qt::AlignLeft | Qt::AlignAbsolute,
                                          Qt::AlignRight | Qt::AlignAbsolute, Qt::AlignHCenter,
                                          Qt::AlignJustify};
    if (A < 0 || A > 3)
        throw ETXTextControl(feNichtDefiniert, QStringLiteral("Ungültige Ausrichtung %1.").arg(A));
    QTextBlockFormat f;
    f.setAlignment(arten[A]);
    QTextCursor c = D->Edit->textCursor();
    c.mergeBlockFormat(f);
}

int TTXTextControl::ListType() const
{
    // 1 means no list, 2 bullets, 4 numbering; SetListType takes the same numbers, so a value that
    // was read can be set again.
    const QTextList *l = D->Edit->textCursor().currentList();
    if (!l)
        return 1;
    switch (l->format().style()) {
    case QTextListFormat::ListDisc:
    case QTextListFormat::ListCircle:
    case QTextListFormat::ListSquare:
        return 2;
    default:
        return 4;
    }
}

void TTXTextControl::SetListType(int T)
{
    QTextCursor c = D->Edit->textCursor();
    c.beginEditBlock();
    if (T == 1) {
        // Walks over all paragraphs the selection touches, including one in which it only just
        // ends; those that are in no list are left out.
        for (QTextBlock b = AktivesDokument()->findBlock(c.selectionStart());
             b.isValid() && b.position() <= c.selectionEnd(); b = b.next())
            if (QTextList *l = b.textList()) {
                l->remove(b);
                QTextCursor bc(b);
                // Read after remove(), which takes the block out of the list and adds the list's
                // indent to the block. Setting the indent to 0 moves the text back to the margin.
                QTextBlockFormat bf = b.blockFormat();
                bf.setIndent(0);
                bc.setBlockFormat(bf);
            }
    } else if (T == 2 || T == 4) {
        QTextListFormat f;
        if (T == 2) {
            // Qt knows only three bullet shapes, so the six presets are also stored in the list's
            // format, where BulletAttribute finds them again.
            f.setStyle(aufzaehlungsStil(D->Bullet[0]));
            for (int i = 0; i < 6; ++i)
                f.setProperty(ListenAttributProperty + i, D->Bullet[i]);
        } else {
            f.setStyle(nummernStil(D->Nummer[1]));
            const int nach = D->Nummer[2];
            // A space, a tab or no character at all gives a full stop behind the number; other
            // codes are used as they are, so 41 makes "1)". The preset 32 therefore gives "1.".
            f.setNumberSuffix(nach == 32 || nach == 9 || nach <= 0 ? QStringLiteral(".")
                                                                   : QString(QChar(nach)));
            for (int i = 1; i < 4; ++i)
                f.setProperty(ListenAttributProperty + 6 + i, D->Nummer[i]);
        }
        f.setIndent(std::max(1, T == 2 ? D->Bullet[2] : 1));
        c.createList(f);
    } else {
        // The edit block has to be closed before the exception, otherwise the document would wait
        // for its end and hold back later changes.
        c.endEditBlock();
        throw ETXTextControl(feNichtDefiniert, QStringLiteral("Ungültige Listenart %1.").arg(T));
    }
    c.endEditBlock();
}

int TTXTextControl::BulletAttribute(int Nr) const
{
    if (Nr < 0 || Nr > 5)
        throw ETXTextControl(feNichtDefiniert, QStringLiteral("Ungültiges Attribut %1.").arg(Nr));
    // The list at the caret answers if it has stored the attribute; otherwise the preset does, for
    // instance for a list that did not come from SetListType.
    if (const QTextList *l = D->Edit->textCursor().currentList();
        l && l->format().hasProperty(ListenAttributProperty + Nr))
        return l->format().intProperty(ListenAttributProperty + Nr);
    return D->Bullet[Nr];
}

void TTXTextControl::SetBulletAttribute(int Nr, int Wert)
{
    if (Nr < 0 || Nr > 5)
        throw ETXTextControl(feNichtDefiniert, QStringLiteral("Ungültiges Attribut %1.").arg(Nr));
    // Changes only the preset. A list already in the text keeps its look until SetListType is
    // called for it again. SetNumberingAttribute works the same way.
    D->Bullet[Nr] = Wert;
}

int TTXTextControl::NumberingAttribute(int Nr) const
{
    if (Nr < 1 || Nr > 3)
        throw ETXTextControl(feNichtDefiniert, QStringLiteral("Ungültiges Attribut %1.").arg(Nr));
    // The numbering attributes lie behind the six bullet slots, so Nr 1 to 3 are found at + 7 to +
    // 9.
    if (const QTextList *l = D->Edit->textCursor().currentList();
        l && l->format().hasProperty(ListenAttributProperty + 6 + Nr))
        return l->format().intProperty(ListenAttributProperty + 6 + Nr);
    return D->Nummer[Nr];
}

void TTXTextControl::SetNumberingAttribute(int Nr, int Wert)
{
    if (Nr < 1 || Nr > 3)
        throw ETXTextControl(feNichtDefiniert, QStringLiteral("Ungültiges Attribut %1.").arg(Nr));
    D->Nummer[Nr] = Wert;
}

namespace {

// One value of the blocks of a selection; -1 when they differ.
template<typename F> int blockWert(const QTextCursor &C, F Wert)
{
    // Compares block by block until the one that contains the end of the selection. A selection
    // ending exactly at the start of a paragraph counts that paragraph too.
    const QTextDocument *dok = C.document();
    int w = -2;
    for (QTextBlock b = dok->findBlock(C.selectionStart()); b.isValid(); b = b.next()) {
        const int v = Wert(b.blockFormat());
        if (w != -2 && v != w)
            return -1;
        w = v;
        if (b.contains(C.selectionEnd()))
            break;
    }
    return w == -2 ? 0 : w;
}

} // namespace

int TTXTextControl::FrameStyle() const
{
    return blockWert(D->Edit->textCursor(),
                     [](const QTextBlockFormat &f) { return f.intProperty(RahmenStilProperty); });
}

void TTXTextControl::SetFrameStyle(int S)
{
    QTextCursor c = D->Edit->textCursor();
    c.beginEditBlock();
    const QTextDocument *dok = AktivesDokument();
    // Each paragraph is worked out from its own style, as S only says what to change and the
    // selected paragraphs may differ.
    for (QTextBlock b = dok->findBlock(c.selectionStart()); b.isValid(); b = b.next()) {
        int stil = b.blockFormat().intProperty(RahmenStilProperty);
        // Pairs of a bit that switches a part on and one that switches it off; a part named by
        // neither stays as it is, and on wins over off. With style 15, S = 512 takes away the
        // right side and leaves 13; S = 2 would bring it back.
        static const std::pair<int, int> an_aus[] = {{1, 256},  {2, 512},   {4, 1024},
                                                     {8, 2048}, {16, 4096}, {64, 32}};
        for (auto [an, aus] : an_aus) {
            if (S & an)
                stil |= an;
            else if (S & aus)
                stil &= ~an;
        }
        // The joining bit has no partner for switching off: a call without 128 always clears it.
        stil = (S & 128) ? (stil | 128) : (stil & ~128);
        QTextBlockFormat f;
        f.setProperty(RahmenStilProperty, stil);
        QTextCursor bc(b);
        bc.mergeBlockFormat(f);
        if (b.contains(c.selectionEnd()))
            break;
    }
    c.endEditBlock();
    // Frames reach beyond their paragraph by the frame distance, so the whole view is painted
    // again and not just the changed blocks.
    D->Edit->viewport()->update();
}

int TTXTextControl::FrameLineWidth() const
{
    return blockWert(D->Edit->textCursor(), [](const QTextBlockFormat &f) {
        // A paragraph without a stored width reports 20 twips, that is one point.
        return f.hasProperty(RahmenBreiteProperty) ? f.intProperty(RahmenBreiteProperty) : 20;
    });
}

void TTXTextControl::SetFrameLineWidth(int W)
{
    QTextBlockFormat f;
    // Limited to 0 to 1440 twips, one inch. The merge reaches every paragraph of the selection and
    // leaves the other block properties alone.
    f.setProperty(RahmenBreiteProperty, std::clamp(W, 0, 1440));
    D->Edit->textCursor().mergeBlockFormat(f);
    D->Edit->viewport()->update();
}

int TTXTextControl::FrameDistance() const
{
    return blockWert(D->Edit->textCursor(), [](const QTextBlockFormat &f) {
        return f.intProperty(RahmenAbstandProperty);
    });
}

void TTXTextControl::SetFrameDistance(int Dist)
{
    QTextBlockFormat f;
    f.setProperty(RahmenAbstandProperty, std::clamp(Dist, 0, 1440));
    D->Edit->textCursor().mergeBlockFormat(f);
    D->Edit->viewport()->update();
}

namespace {

// Tab stops as pairs of position in twips and kind from 1 to 4, in the order the paragraph holds
// them. tabsAus is the way back; the ruler, the tab dialog and the tab methods all use this form.
std::vector<std::pair<int, int>> tabsVon(const QTextBlockFormat &F)
{
    std::vector<std::pair<int, int>> tabs;
    for (const QTextOption::Tab &t : F.tabPositions())
        tabs.emplace_back(einheitenZuTwips(t.position), tabTyp(t.type));
    return tabs;
}

QList<QTextOption::Tab> tabsAus(const std::vector<std::pair<int, int>> &Tabs)
{
    QList<QTextOption::Tab> l;
    // A decimal stop, kind 4, aligns at the comma; the other kinds have no delimiter.
    for (const auto &[pos, art] : Tabs)
        l.append(
            QTextOption::Tab(twipsZuEinheiten(pos), tabArt(art), art == 4 ? QChar(u',') : QChar()));
    return l;
}

} // namespace

int TTXTextControl::TabCurrent() const { return D->TabAktuell; }

void TTXTextControl::SetTabCurrent(int Nr)
{
    // The number may be higher than the count of existing stops. TabType and TabPos then answer 0,
    // and SetTabPos adds a stop.
    if (Nr < 1 || Nr > kTabMax)
        throw ETXTextControl(feNichtDefiniert, QStringLiteral("Ungültiger Tabulator %1.").arg(Nr));
    D->TabAktuell = Nr;
}

int TTXTextControl::TabType() const
{
    const auto tabs = tabsVon(D->Edit->textCursor().blockFormat());
    return D->TabAktuell <= int(tabs.size()) ? tabs[size_t(D->TabAktuell - 1)].second : 0;
}

namespace {
void tabAendern(QTextCursor C, int Nr, int Pos, int Art)
{
    // A value of -1 for Pos or Art means unchanged, and Art 0 deletes the stop. The list comes
    // from the caret's paragraph but is merged into all selected ones, so they end up with the
    // same stops.
    QTextBlockFormat bf = C.blockFormat();
    auto tabs = tabsVon(bf);
    if (Nr > int(tabs.size())) {
        if (Pos < 0)
            return; // a type for a stop that is not set yet
        // A number beyond the end appends: with two stops, number 5 becomes the third. Without a
        // kind it is a left tab.
        tabs.emplace_back(Pos, Art > 0 ? Art : 1);
    } else {
        auto &t = tabs[size_t(Nr - 1)];
        if (Pos >= 0)
            t.first = Pos;
        if (Art > 0)
            t.second = Art;
        else if (Art == 0)
            tabs.erase(tabs.begin() + (Nr - 1));
    }
    QTextBlockFormat f;
    f.setTabPositions(tabsAus(tabs));
    C.mergeBlockFormat(f);
}
} // namespace

void TTXTextControl::SetTabType(int T)
{
    if (T < 0 || T > 4)
        throw ETXTextControl(feNichtDefiniert, QStringLiteral("Ungültige Tabulatorart %1.").arg(T));
    // -1 leaves the position alone, so this can change or delete an existing stop but not create
    // one.
    tabAendern(D->Edit->textCursor(), D->TabAktuell, -1, T);
    statusErneuern();
}

int TTXTextControl::TabPos() const
{
    const auto tabs = tabsVon(D->Edit->textCursor().blockFormat());
    return D->TabAktuell <= int(tabs.size()) ? tabs[size_t(D->TabAktuell - 1)].first : 0;
}

void TTXTextControl::SetTabPos(int Twips)
{
    if (Twips < 0)
        throw ETXTextControl(feNichtDefiniert,
                             QStringLiteral("Ungültige Tabulatorposition %1.").arg(Twips));
    tabAendern(D->Edit->textCursor(), D->TabAktuell, Twips, -1);
    statusErneuern();
}

// --- Dialogs -------------------------------------------------------------------------

bool TTXTextControl::FontDialog()
{
    TTXFontDialog dlg(this);
    // An empty name means mixed fonts, and the dialog then keeps its own first choice. A mixed
    // size is shown as 12.
    const QString name = FontName();
    if (!name.isEmpty())
        dlg.Schrift->setCurrentFont(QFont(name));
    dlg.Groesse->setValue(FontSize() > 0 ? FontSize() : 12);
    dlg.Fett->setChecked(FontBold() == 1);
    dlg.Kursiv->setChecked(FontItalic() == 1);
    dlg.Unterstrichen->setChecked(FontUnderline() == 1);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // All five properties are set for the whole selection, so confirming the dialog also evens out
    // what was mixed before.
    QTextCharFormat f;
    f.setFontFamilies({dlg.Schrift->currentFont().family()});
    f.setFontPointSize(dlg.Groesse->value());
    f.setFontWeight(dlg.Fett->isChecked() ? QFont::Bold : QFont::Normal);
    f.setFontItalic(dlg.Kursiv->isChecked());
    f.setFontUnderline(dlg.Unterstrichen->isChecked());
    zeichenFormatSetzen(f);
    return true;
}

bool TTXTextControl::ParagraphDialog()
{
    TTXParagraphDialog dlg(this);
    const QTextBlockFormat bf = D->Edit->textCursor().blockFormat();
    dlg.Ausrichtung->setCurrentIndex(Alignment());
    // Indents are shown in centimetres and the spacing before and after in points: 240 twips are
    // 12 points. A line height that is not proportional is shown as 100 %.
    dlg.EinzugLinks->setValue(TwipsZuZentimeter(einheitenZuTwips(bf.leftMargin())));
    dlg.EinzugRechts->setValue(TwipsZuZentimeter(einheitenZuTwips(bf.rightMargin())));
    dlg.ErsteZeile->setValue(TwipsZuZentimeter(einheitenZuTwips(bf.textIndent())));
    dlg.AbstandVor->setValue(einheitenZuTwips(bf.topMargin()) / 20.0);
    dlg.AbstandNach->setValue(einheitenZuTwips(bf.bottomMargin()) / 20.0);
    dlg.Zeilenabstand->setValue(
        bf.lineHeightType() == QTextBlockFormat::ProportionalHeight ? int(bf.lineHeight()) : 100);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    QTextCursor c = D->Edit->textCursor();
    // Edit blocks belong to the document and not to the cursor, so the alignment that SetAlignment
    // sets through its own cursor falls into the same undo step.
    c.beginEditBlock();
    SetAlignment(dlg.Ausrichtung->currentIndex());
    QTextBlockFormat f;
    f.setLeftMargin(twipsZuEinheiten(ZentimeterZuTwips(dlg.EinzugLinks->value())));
    f.setRightMargin(twipsZuEinheiten(ZentimeterZuTwips(dlg.EinzugRechts->value())));
    f.setTextIndent(twipsZuEinheiten(ZentimeterZuTwips(dlg.ErsteZeile->value())));
    f.setTopMargin(twipsZuEinheiten(int(std::lround(dlg.AbstandVor->value() * 20))));
    f.setBottomMargin(twipsZuEinheiten(int(std::lround(dlg.AbstandNach->value() * 20))));
    f.setLineHeight(dlg.Zeilenabstand->value(), QTextBlockFormat::ProportionalHeight);
    c.mergeBlockFormat(f);
    c.endEditBlock();
    return true;
}

bool TTXTextControl::TabDialog()
{
    TTXTabDialog dlg(this);
    dlg.SetzeTabs(tabsVon(D->Edit->textCursor().blockFormat()));
    if (dlg.exec() != QDialog::Accepted)
        return false;
    QTextBlockFormat f;
    f.setTabPositions(tabsAus(dlg.Tabs()));
    D->Edit->textCursor().mergeBlockFormat(f);
    statusErneuern();
    return true;
}

bool TTXTextControl::FindReplace(int Art)
{
    // 1 opens the dialog for searching only, 2 with replacing. The selected text is offered as the
    // search text.
    if (Art != 1 && Art != 2)
        throw ETXTextControl(feNichtDefiniert, QStringLiteral("Ungültige Suchart %1.").arg(Art));
    TTXFindReplaceDialog dlg(*this, Art == 2, this);
    dlg.Suchen->setText(SelText());
    return dlg.exec() == QDialog::Accepted;
}

bool TTXTextControl::TableAttrDialog()
{
    if (!TableCanChangeAttr())
        return false;
    TTXTableAttrDialog dlg(this);
    const QTextTable *t = D->Edit->textCursor().currentTable();
    const QTextTableCell zelle = t->cellAt(D->Edit->textCursor());
    const int sp = zelle.column() + 1;
    // May be 0 for a table that has no number yet. The attribute calls still reach it, since
    // tabelle(0) is the table at the caret.
    const int id = t->format().intProperty(TabellenIdProperty);
    // Rows and columns count from 1 in these calls, and 0 stands for the whole table when setting.
    // Border and padding come in twips and are shown in points.
    dlg.Spaltenbreite->setValue(TwipsZuZentimeter(TableCellAttribute(id, 0, sp, 1)));
    dlg.Rahmenbreite->setValue(TableCellAttribute(id, 0, 0, 2) / 20.0);
    dlg.Innenabstand->setValue(TableCellAttribute(id, 0, 0, 3) / 20.0);
    const int hg = TableCellAttribute(id, zelle.row() + 1, sp, 4);
    dlg.MitHintergrund->setChecked(hg >= 0);
    dlg.Hintergrund->setText(hg >= 0 ? farbeAusBgr(hg).name() : QString());
    if (dlg.exec() != QDialog::Accepted)
        return false;
    QTextCursor c = D->Edit->textCursor();
    c.beginEditBlock();
    SetTableCellAttribute(id, 0, sp, 1, ZentimeterZuTwips(dlg.Spaltenbreite->value()));
    SetTableCellAttribute(id, 0, 0, 2, int(std::lround(dlg.Rahmenbreite->value() * 20)));
    SetTableCellAttribute(id, 0, 0, 3, int(std::lround(dlg.Innenabstand->value() * 20)));
    const QColor farbe(dlg.Hintergrund->text());
    // No tick or a colour name that cannot be read gives -1, which removes the cell's background.
    SetTableCellAttribute(id, zelle.row() + 1, sp, 4,
                          dlg.MitHintergrund->isChecked() && farbe.isValid() ? bgrAusFarbe(farbe)
                                                                             : -1);
    c.endEditBlock();
    return true;
}

// --- Page and view -------------------------------------------------------------------

namespace {
// A measure that is not set reads as 0. All are twips, kept as properties of the body, so they
// stay reachable while a header or footer area is being edited.
int seitenWert(const QTextDocument *D, const char *Name) { return D->property(Name).toInt(); }
} // namespace

int TTXTextControl::PageWidth() const { return seitenWert(D->Rumpf, kSeitenBreite); }

int TTXTextControl::PageHeight() const { return seitenWert(D->Rumpf, kSeitenHoehe); }

int TTXTextControl::PageMarginL() const { return seitenWert(D->Rumpf, kRandLinks); }

int TTXTextControl::PageMarginT() const { return seitenWert(D->Rumpf, kRandOben); }

int TTXTextControl::PageMarginR() const { return seitenWert(D->Rumpf, kRandRechts); }

int TTXTextControl::PageMarginB() const { return seitenWert(D->Rumpf, kRandUnten); }

namespace {
void seiteSetzen(QTextDocument *Dok, const char *Name, int Wert, int Min)
{
    // Checked before it is stored, so a refused value leaves the page as it was. Width and height
    // need at least 1, margins may be 0. Each setter must then call seitenLayoutAnwenden, as a
    // property change sends no signal that would drop the print copy.
    if (Wert < Min || Wert > 1000000)
        throw ETXTextControl(feNichtDefiniert,
                             QStringLiteral("Ungültiges Seitenmaß %1.").arg(Wert));
    Dok->setProperty(Name, Wert);
}
} // namespace

void TTXTextControl::SetPageWidth(int T)
{
    seiteSetzen(D->Rumpf, kSeitenBreite, T, 1);
    seitenLayoutAnwenden();
}

void TTXTextControl::SetPageHeight(int T)
{
    seiteSetzen(D->Rumpf, kSeitenHoehe, T, 1);
    seitenLayoutAnwenden();
}

void TTXTextControl::SetPageMarginL(int T)
{
    seiteSetzen(D->Rumpf, kRandLinks, T, 0);
    seitenLayoutAnwenden();
}

void TTXTextControl::SetPageMarginT(int T)
{
    seiteSetzen(D->Rumpf, kRandOben, T, 0);
    seitenLayoutAnwenden();
}

void TTXTextControl::SetPageMarginR(int T)
{
    seiteSetzen(D->Rumpf, kRandRechts, T, 0);
    seitenLayoutAnwenden();
}

void TTXTextControl::SetPageMarginB(int T)
{
    seiteSetzen(D->Rumpf, kRandUnten, T, 0);
    seitenLayoutAnwenden();
}

void TTXTextControl::seitenLayoutAnwenden()
{
    D->DruckDok.reset();
    if (D->ViewMode == 2) {
        // The text width is the page without its side margins, but never less than an inch. A page
        // of 12000 twips with margins of 1500 gives 9000 twips, which the zoom then scales to
        // pixels. In the other view the text wraps at the window's edge.
        const int breite = std::max(1440, PageWidth() - PageMarginL() - PageMarginR());
        D->Edit->setLineWrapMode(QTextEdit::FixedPixelWidth);
        D->Edit->setLineWrapColumnOrWidth(
            int(std::lround(twipsZuEinheiten(breite) * D->Zoom / 100.0)));
    } else {
        D->Edit->setLineWrapMode(QTextEdit::WidgetWidth);
    }
    statusErneuern();
}

int TTXTextControl::ViewMode() const { return D->ViewMode; }

void TTXTextControl::SetViewMode(int M)
{
    // Only 2 is a view of its own; every other number gives 0.
    D->ViewMode = M == 2 ? 2 : 0;
    seitenLayoutAnwenden();
}

int TTXTextControl::ZoomFactor() const { return D->Zoom; }

void TTXTextControl::SetZoomFactor(int Z)
{
    D->Zoom = std::clamp(Z, 10, 400);
    zoomAnwenden();
}

void TTXTextControl::zoomAnwenden()
{
    // The layout measures fonts, indents and pictures by the resolution of
    // its device; a device of a scaled resolution zooms all of them alike.
    const double dpi = einheitenProTwip() * 1440.0 * D->Zoom / 100.0;
    D->ZoomGeraet.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    D->ZoomGeraet.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    // The device is tied to one document's layout, so this method has to run after every change of
    // the editor's document.
    AktivesDokument()->documentLayout()->setPaintDevice(&D->ZoomGeraet);
    // The layout is not told that the same device now has another resolution; marking everything
    // as changed makes it measure anew.
    AktivesDokument()->markContentsDirty(0, AktivesDokument()->characterCount());
    seitenLayoutAnwenden();
}

bool TTXTextControl::ControlChars() const { return D->ControlChars; }

void TTXTextControl::SetControlChars(bool C)
{
    D->ControlChars = C;
    // The flags are part of the document's text option. The other flags are kept, and the
    // remembered value in D is applied to each document that comes into the editor later.
    QTextOption o = AktivesDokument()->defaultTextOption();
    QTextOption::Flags f = o.flags();
    f.setFlag(QTextOption::ShowTabsAndSpaces, C);
    f.setFlag(QTextOption::ShowLineAndParagraphSeparators, C);
    o.setFlags(f);
    AktivesDokument()->setDefaultTextOption(o);
}

int TTXTextControl::EditMode() const { return D->EditMode; }

void TTXTextControl::SetEditMode(int M)
{
    D->EditMode = M == 1 ? 1 : 0;
    // setReadOnly sets interaction flags of its own, so the wanted flags have to come after it;
    // they keep selecting by keyboard possible in a read-only text.
    D->Edit->setReadOnly(D->EditMode == 1);
    D->Edit->setTextInteractionFlags(D->EditMode == 1
                                         ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                         : Qt::TextEditorInteraction);
}

int TTXTextControl::HeaderFooter() const { return D->Rumpf->property(kKopfFussBits).toInt(); }

void TTXTextControl::SetHeaderFooter(int Bits)
{
    // Only the four area bits are kept. The document of an area switched off is not touched here,
    // but if it is in the editor, the body takes its place.
    D->Rumpf->setProperty(kKopfFussBits, Bits & 15);
    if (D->AktivKF != 0 && !(Bits & D->AktivKF))
        HeaderFooterActivate(0);
    D->DruckDok.reset();
}

bool TTXTextControl::HeaderFooterActivate(int Bit)
{
    if (Bit != 0 && Bit != 1 && Bit != 2 && Bit != 4 && Bit != 8)
        throw ETXTextControl(feNichtDefiniert,
                             QStringLiteral("Ungültiger Kopf- oder Fußbereich %1.").arg(Bit));
    // An area must be switched on through SetHeaderFooter before it can be edited; otherwise the
    // answer is false and nothing changes. Asking for the area already shown gives true without
    // any signal.
    if (Bit != 0 && !(HeaderFooter() & Bit))
        return false;
    if (Bit == D->AktivKF)
        return true;
    const int alt = D->AktivKF;
    QTextDocument *ziel = D->Rumpf;
    if (Bit != 0) {
        // Has to be asked before KopfFussteilAnlegen, which provides the document. Only a new one
        // is connected, since a second connection would report every change twice.
        const bool neu = KopfFussteil(*D->Rumpf, Bit) == nullptr;
        ziel = KopfFussteilAnlegen(*D->Rumpf, Bit);
        if (neu)
            dokumentVerbinden(ziel);
    }
    D->Edit->setDocument(ziel);
    // Set before the zoom and the signals, so that whoever is called from them already finds the
    // new state. The field list is dropped because the fields belong to another document now.
    D->AktivKF = Bit;
    D->FelderGueltig = false;
    SetControlChars(D->ControlChars);
    zoomAnwenden();
    // First the area that was left, then the one that was entered, both after the switch is
    // complete. Moving between two areas sends both signals.
    if (alt != 0)
        emit OnHeaderFooterDeactivated(alt);
    if (Bit != 0)
        emit OnHeaderFooterActivated(Bit);
    return true;
}

int TTXTextControl::AktivesKopfFussteil() const { return D->AktivKF; }

int TTXTextControl::ScrollPosY() const
{
    // The scroll bar counts in zoomed units, so the zoom is taken out: 300 at 200 % are 150 units,
    // whatever the view shows. SetScrollPosY puts it back in.
    return einheitenZuTwips(D->Edit->verticalScrollBar()->value() * 100.0 / D->Zoom);
}

void TTXTextControl::SetScrollPosY(int Twips)
{
    D->Edit->verticalScrollBar()->setValue(
        int(std::lround(twipsZuEinheiten(Twips) * D->Zoom / 100.0)));
}

// --- Fields -----------------------------------------------------------------------

const std::vector<TTXTextControl::FeldLage> &TTXTextControl::FelderListe() const
{
    QTextDocument *dok = AktivesDokument();
    // The returned reference leads into the cache, whose content is replaced when the list is
    // asked for after a change. A caller that edits the text has to copy what it needs first.
    if (D->FelderGueltig && D->FelderDok == dok)
        return D->Felder;
    std::vector<FeldLage> felder;
    QSet<int> gesehen;
    for (QTextBlock b = dok->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const int id = FeldIdVon(f.charFormat());
            if (id == 0)
                continue;
            // A field with mixed formatting consists of several runs. Runs of one id that touch
            // are joined: 10 to 14 and 14 to 18 become one field from 10 to 18. A paragraph end
            // between them breaks the chain, which is why field texts use line separators instead
            // of paragraphs.
            if (!felder.empty() && felder.back().Id == id && felder.back().Ende == f.position()) {
                felder.back().Ende += f.length();
                continue;
            }
            // A second run of one id (a copy) is not a field of its own.
            if (gesehen.contains(id))
                continue;
            gesehen.insert(id);
            felder.push_back({id, f.position(), f.position() + f.length()});
        }
    D->Felder = std::move(felder);
    D->FelderDok = dok;
    D->FelderGueltig = true;
    return D->Felder;
}

bool TTXTextControl::FeldSuchen(int Id, FeldLage &Lage) const
{
    // 0 means no field throughout the control. When nothing is found, Lage keeps its old content.
    if (Id == 0)
        return false;
    for (const FeldLage &f : FelderListe())
        if (f.Id == Id) {
            Lage = f;
            return true;
        }
    return false;
}

int TTXTextControl::FeldAnPosition(int Position) const
{
    // A field that starts at or encloses the position wins over one that only ends there. With
    // fields from 3 to 6 and 6 to 9, position 6 gives the second, and so does position 9, where no
    // other field begins.
    int hinter = 0;
    for (const FeldLage &f : FelderListe()) {
        if (f.Anfang <= Position && Position < f.Ende)
            return f.Id;
        if (f.Ende == Position && f.Anfang < Position)
            hinter = f.Id;
    }
    return hinter;
}

QTextCursor TTXTextControl::feldCursor(int Id) const
{
    FeldLage lage;
    if (!FeldSuchen(Id, lage))
        keinFeld();
    QTextCursor c(AktivesDokument());
    c.setPosition(lage.Anfang);
    c.setPosition(lage.Ende, QTextCursor::KeepAnchor);
    return c;
}

int TTXTextControl::naechsteFeldId() const
{
    // Ids have to be unique over the body and all header and footer areas together, so all of them
    // are searched, whichever is in the editor.
    int hoechste = 0;
    QSet<int> belegt;
    for (QTextDocument *dok : {static_cast<QTextDocument *>(D->Rumpf)})
        for (QTextBlock b = dok->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (const int id = FeldIdVon(it.fragment().charFormat())) {
                    hoechste = std::max(hoechste, id);
                    belegt.insert(id);
                }
    for (int bit : {1, 2, 4, 8})
        if (QTextDocument *kf = KopfFussteil(*D->Rumpf, bit))
            for (QTextBlock b = kf->begin(); b.isValid(); b = b.next())
                for (auto it = b.begin(); !it.atEnd(); ++it)
                    if (const int id = FeldIdVon(it.fragment().charFormat())) {
                        hoechste = std::max(hoechste, id);
                        belegt.insert(id);
                    }
    // Normally one more than the highest. Once 65535 is in use the first gap is taken: with ids 1
    // and 65535 the next one is 2. 0 means that none is free.
    if (hoechste < kMaxFeldId)
        return hoechste + 1;
    for (int id = 1; id <= kMaxFeldId; ++id)
        if (!belegt.contains(id))
            return id;
    return 0;
}

void TTXTextControl::feldIdsErneuern(int Von, int Bis)
{
    // Fields inserted in [Von, Bis) whose ids occur outside it get new ids;
    // neighbouring runs of one format are one fragment, so the ranges are
    // cut at Von and Bis.
    QTextDocument *dok = AktivesDokument();
    QSet<int> aussen;
    std::vector<std::tuple<int, int, int>> innen; // start, end, id
    for (QTextBlock b = dok->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const int id = FeldIdVon(f.charFormat());
            if (id == 0)
                continue;
            // Text pasted right behind a field with the same format joins its run. If the run goes
            // from 10 to 20 and Von is 15, the id counts as outside because of 10 to 15, and only
            // 15 to 20 is noted for a new id.
            const int a = f.position(), e = f.position() + f.length();
            if (a < Von || e > Bis)
                aussen.insert(id);
            const int ia = std::max(a, Von), ie = std::min(e, Bis);
            if (ia < ie)
                innen.emplace_back(ia, ie, id);
        }
    QHash<int, int> neu;
    QTextCursor c(dok);
    bool offen = false;
    for (const auto &[a, e, id] : innen) {
        // An id that is not used outside stays, so cutting a field and pasting it elsewhere does
        // not change its number.
        if (!aussen.contains(id))
            continue;
        // All runs of one pasted field get the same new id. It is written into the text before the
        // next one is looked for, so naechsteFeldId already sees it and does not give it out
        // twice.
        if (!neu.contains(id)) {
            D->FelderGueltig = false;
            const int frei = naechsteFeldId();
            if (frei == 0)
                break;
            neu.insert(id, frei);
        }
        if (!offen) {
            // Joined with the insertion before it, so that one undo takes back both the paste and
            // the new ids.
            c.joinPreviousEditBlock();
            offen = true;
        }
        QTextCursor r(dok);
        r.setPosition(a);
        r.setPosition(e, QTextCursor::KeepAnchor);
        QTextCharFormat cf;
        cf.setProperty(FeldIdProperty, neu.value(id));
        r.mergeCharFormat(cf);
    }
    if (offen)
        c.endEditBlock();
    D->FelderGueltig = false;
}

int TTXTextControl::FieldNext(int Id, int)
{
    const auto &felder = FelderListe();
    // Starts with 0 for the first field and ends with 0 after the last one. An id that is not in
    // the list also gives 0, so a walk ends there too.
    if (Id == 0)
        return felder.empty() ? 0 : felder.front().Id;
    for (size_t i = 0; i < felder.size(); ++i)
        if (felder[i].Id == Id)
            return i + 1 < felder.size() ? felder[i + 1].Id : 0;
    return 0;
}

int TTXTextControl::FieldInsert(const QString &Text)
{
    if (D->EditMode == 1)
        return 0;
    // A caret at the edge of a field is allowed, a caret strictly inside or a selection that
    // overlaps one is not; 0 then tells that no field was made.
    QTextCursor c = D->Edit->textCursor();
    // No field inside a field.
    for (const FeldLage &f : FelderListe())
        if (f.Anfang < c.selectionEnd() && c.selectionStart() < f.Ende
            && !(c.selectionStart() == f.Anfang && !c.hasSelection()))
            return 0;
    const int id = naechsteFeldId();
    if (id == 0)
        return 0;
    QTextCharFormat f;
    // All five field properties are set, even the empty ones, so that nothing from a field in the
    // replaced or marked text shows through.
    f.setProperty(FeldIdProperty, id);
    f.setProperty(FeldTypProperty, 0);
    f.setProperty(FeldDataProperty, QString());
    f.setProperty(FeldTypeDataProperty, QString());
    f.setProperty(FeldEditAttrProperty, 0);
    c.beginEditBlock();
    // Without a text of its own, the call turns the selected text into the field and keeps its
    // formatting.
    if (Text.isEmpty() && c.hasSelection()) {
        c.mergeCharFormat(f);
    } else {
        // The new text looks like its surroundings, but the properties of a field standing next to
        // it are taken off before its own are put on.
        QTextCharFormat z = OhneFeldEigenschaften(c.charFormat());
        z.merge(f);
        QString t = Text;
        t.remove(u'\r');
        // A line separator breaks the line without ending the paragraph, so the field stays one
        // connected run. An empty text is replaced by the invisible mark, since a field exists
        // only as a property of characters.
        t.replace(u'\n', QChar::LineSeparator);
        c.insertText(t.isEmpty() ? QString(kLeerFeld) : t, z);
    }
    c.endEditBlock();
    D->FelderGueltig = false;
    D->FeldAktuell = id;
    return id;
}

bool TTXTextControl::FieldDelete(bool TextBehalten)
{
    const int id = FieldCurrent();
    if (id == 0)
        return false;
    QTextCursor c = feldCursor(id);
    c.beginEditBlock();
    // A field holding only the invisible mark is removed in any case; otherwise the mark would
    // stay behind in the text as a character nobody sees.
    if (!TextBehalten || c.selectedText() == QString(kLeerFeld)) {
        c.removeSelectedText();
    } else {
        const int a = c.selectionStart(), e = c.selectionEnd();
        // Each run keeps its own format without the field's properties; the
        // formats are taken before any run changes.
        struct Stueck {
            int Position, Laenge;
            QTextCharFormat Format;
        };
        std::vector<Stueck> stuecke;
        for (QTextBlock b = AktivesDokument()->findBlock(a); b.isValid() && b.position() < e;
             b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                if (f.position() >= a && f.position() < e)
                    stuecke.push_back(
                        {f.position(), f.length(), OhneFeldEigenschaften(f.charFormat())});
            }
        for (const Stueck &s : stuecke) {
            QTextCursor r(AktivesDokument());
            r.setPosition(s.Position);
            r.setPosition(s.Position + s.Laenge, QTextCursor::KeepAnchor);
            // setCharFormat replaces the format completely. Merging could only add properties, not
            // take the field's away. Positions stay right during the loop, because only formats
            // change.
            r.setCharFormat(s.Format);
        }
    }
    c.endEditBlock();
    D->FeldAktuell = 0;
    D->FelderGueltig = false;
    return true;
}

int TTXTextControl::FieldCurrent() const
{
    FeldLage lage;
    // A remembered id counts only while its field is in the editor's document. A body field
    // therefore reads as 0 while a header area is edited and is current again after the return,
    // unless another was chosen meanwhile.
    return FeldSuchen(D->FeldAktuell, lage) ? D->FeldAktuell : 0;
}

void TTXTextControl::SetFieldCurrent(int Id)
{
    FeldLage lage;
    if (Id != 0 && !FeldSuchen(Id, lage))
        throw ETXTextControl(feNichtDefiniert, QStringLiteral("Kein Feld %1.").arg(Id));
    D->FeldAktuell = Id;
}

int TTXTextControl::FieldAtInputPos() const
{
    return FeldAnPosition(D->Edit->textCursor().selectionStart());
}

namespace {
QTextCharFormat feldFormat(const QTextCursor &Feld)
{
    QTextCursor z(Feld.document());
    // charFormat describes the character before the position, so at the start of the field it
    // would give the format of the text in front. One further is the field's first character,
    // which always exists because empty fields hold the mark.
    z.setPosition(Feld.selectionStart() + 1);
    return z.charFormat();
}
} // namespace

QString TTXTextControl::FieldText() const
{
    const int id = FieldCurrent();
    if (id == 0)
        keinFeld();
    QString t = feldCursor(id).selectedText();
    // The invisible mark and the line separators are internal; the caller gets an empty string or
    // ordinary line ends.
    t.remove(kLeerFeld);
    t.replace(QChar::LineSeparator, u'\n');
    return t;
}

void TTXTextControl::SetFieldText(const QString &T)
{
    const int id = FieldCurrent();
    if (id == 0)
        keinFeld();
    QTextCursor c = feldCursor(id);
    // The format has to be taken before the text is replaced. The new text gets the format of the
    // old first character throughout, including the field's id and data.
    const QTextCharFormat f = feldFormat(c);
    QString t = T;
    t.remove(u'\r');
    t.replace(u'\n', QChar::LineSeparator);
    c.insertText(t.isEmpty() ? QString(kLeerFeld) : t, f);
    D->FelderGueltig = false;
}

int TTXTextControl::FieldStart() const
{
    FeldLage lage;
    if (!FeldSuchen(FieldCurrent(), lage))
        keinFeld();
    // Counted from 1, while the list counts from 0 and excludes the end. Four characters at 10 to
    // 13 are listed as 10 to 14 and reported as start 11 and end 14, so the end needs no
    // correction.
    return lage.Anfang + 1;
}

int TTXTextControl::FieldEnd() const
{
    FeldLage lage;
    if (!FeldSuchen(FieldCurrent(), lage))
        keinFeld();
    return lage.Ende;
}

QVariant TTXTextControl::feldEigenschaft(int Eigenschaft) const
{
    const int id = FieldCurrent();
    if (id == 0)
        keinFeld();
    // Read from the first character alone; feldEigenschaftSetzen writes to all runs of the field,
    // so they agree.
    return feldFormat(feldCursor(id)).property(Eigenschaft);
}

QTextCharFormat TTXTextControl::feldKennung() const
{
    const int id = FieldCurrent();
    if (id == 0)
        keinFeld();
    // Only the field's properties without font or colour, in a form that can be merged into other
    // text.
    return NurFeldEigenschaften(feldFormat(feldCursor(id)));
}

void TTXTextControl::feldEigenschaftSetzen(int Eigenschaft, const QVariant &Wert)
{
    const int id = FieldCurrent();
    if (id == 0)
        keinFeld();
    QTextCharFormat f;
    f.setProperty(Eigenschaft, Wert);
    // Merging leaves the look of each run alone and changes just the one property.
    feldCursor(id).mergeCharFormat(f);
}

int TTXTextControl::FieldType() const { return feldEigenschaft(FeldTypProperty).toInt(); }

void TTXTextControl::SetFieldType(int T) { feldEigenschaftSetzen(FeldTypProperty, T); }

QString TTXTextControl::FieldData() const { return feldEigenschaft(FeldDataProperty).toString(); }

void TTXTextControl::SetFieldData(const QString &Daten)
{
    feldEigenschaftSetzen(FeldDataProperty, Daten);
}

QString TTXTextControl::FieldTypeData() const
{
    return feldEigenschaft(FeldTypeDataProperty).toString();
}

void TTXTextControl::SetFieldTypeData(const QString &Daten)
{
    feldEigenschaftSetzen(FeldTypeDataProperty, Daten);
}

int TTXTextControl::FieldEditAttr() const { return feldEigenschaft(FeldEditAttrProperty).toInt(); }

void TTXTextControl::SetFieldEditAttr(int A) { feldEigenschaftSetzen(FeldEditAttrProperty, A); }

bool TTXTextControl::FieldGoto(int Art, const QString &Name)
{
    if (Art != 4)
        throw ETXTextControl(feNichtDefiniert, QStringLiteral("Ungültige Sprungart %1.").arg(Art));
    // Finds the first field of type 4 whose type data equal Name exactly, case included. The caret
    // goes to its start and the field becomes the current one; without a match both stay as they
    // were.
    int ziel = 0, anfang = 0;
    for (const FeldLage &f : FelderListe()) {
        QTextCursor c(AktivesDokument());
        c.setPosition(f.Anfang + 1);
        const QTextCharFormat cf = c.charFormat();
        if (cf.intProperty(FeldTypProperty) == 4
            && cf.stringProperty(FeldTypeDataProperty) == Name) {
            ziel = f.Id;
            anfang = f.Anfang;
            break;
        }
    }
    if (ziel == 0)
        return false;
    QTextCursor c(AktivesDokument());
    c.setPosition(anfang);
    D->Edit->setTextCursor(c);
    D->Edit->ensureCursorVisible();
    D->FeldAktuell = ziel;
    return true;
}

void TTXTextControl::feldKlick(int Position, bool Doppel)
{
    const int id = FeldAnPosition(Position);
    if (id == 0)
        return;
    // Set before the signals, so that their receivers can ask FieldText and the like without an
    // id. FieldType below needs it as well and would raise an error without a current field. A
    // position right behind a field counts as a click on it.
    D->FeldAktuell = id;
    if (Doppel) {
        emit OnFieldDblClicked(id);
        return;
    }
    const int typ = FieldType();
    if (typ == 1 || typ == 2)
        emit OnFieldLinkClicked(id);
    else
        emit OnFieldClicked(id);
}

// --- Objects and pictures --------------------------------------------------------------

int TTXTextControl::bildEinfuegen(const QString &Datei, int SkalierungX, int SkalierungY, int Fluss,
                                  QTextCursor &Ziel)
{
    if (D->EditMode == 1)
        return 0;
    QImageReader leser(Datei);
    // The size is read from the file's header before any pixel is decoded, so a picture of more
    // than 16384 pixels on a side costs no memory. 0 as the result means nothing was inserted.
    const QSize g = leser.size();
    if (!g.isValid() || g.width() > 16384 || g.height() > 16384)
        return 0;
    QImage bild;
    if (!leser.read(&bild))
        return 0;
    int id = 0;
    for (QTextBlock b = AktivesDokument()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            id = std::max(id, it.fragment().charFormat().intProperty(ObjektIdProperty));
    // Higher than each id in the current document and each one given before, so the ids of deleted
    // pictures are not used again.
    id = std::max(id, D->ObjektNr) + 1;
    D->ObjektNr = id;
    const bool alsDaten = D->ImageSaveMode == 1;
    // In save mode 1 the id becomes part of the resource name, so the same file inserted twice
    // gives two separate resources; otherwise the name is the absolute path of the file.
    const QString name =
        alsDaten ? QStringLiteral("vesk-bild-%1-%2").arg(QFileInfo(Datei).fileName()).arg(id)
                 : QFileInfo(Datei).absoluteFilePath();
    AktivesDokument()->addResource(QTextDocument::ImageResource, QUrl(name), bild);
    // The picture's size at 100 % is its size at its own resolution.
    const double dpiX = bild.dotsPerMeterX() > 0 ? bild.dotsPerMeterX() * 0.0254 : 96.0;
    const double dpiY = bild.dotsPerMeterY() > 0 ? bild.dotsPerMeterY() * 0.0254 : 96.0;
    QTextImageFormat f;
    f.setName(name);
    f.setWidth(twipsZuEinheiten(int(bild.width() * 1440.0 / dpiX))
               * std::clamp(SkalierungX, 1, 1000) / 100.0);
    f.setHeight(twipsZuEinheiten(int(bild.height() * 1440.0 / dpiY))
                * std::clamp(SkalierungY, 1, 1000) / 100.0);
    f.setProperty(ObjektIdProperty, id);
    f.setProperty(ObjektFlussProperty, Fluss);
    f.setProperty(ObjektAnzeigeProperty, D->ImageDisplayMode);
    f.setProperty(ObjektSpeichernProperty, D->ImageSaveMode);
    Ziel.insertImage(f);
    return id;
}

int TTXTextControl::ObjectInsertAsChar(int Typ, const QString &Datei, int Position, int SkalierungX,
                                       int SkalierungY)
{
    // Only object type 1 is supported. A negative position means the caret; a larger one is
    // limited to the end of the text. The caret moves behind the picture only if one was inserted.
    if (Typ != 1)
        return 0;
    QTextCursor c = D->Edit->textCursor();
    if (Position >= 0)
        c.setPosition(std::clamp(Position, 0, AktivesDokument()->characterCount() - 1));
    const int id = bildEinfuegen(Datei, SkalierungX, SkalierungY, 0, c);
    if (id)
        D->Edit->setTextCursor(c);
    return id;
}

int TTXTextControl::ObjectInsertFixed(int Typ, const QString &Datei, int Links, int Oben,
                                      int SkalierungX, int SkalierungY)
{
    if (Typ != 1 || Links < 0 || Oben < 0)
        return 0;
    // A fixed picture gets a paragraph of its own at the given height,
    // indented by the given distance from the left.
    QTextDocument *dok = AktivesDokument();
    const double z = D->Zoom / 100.0;
    // The layout works in zoomed units, so the height is multiplied by the zoom before the nearest
    // text position is looked for. Finding nothing gives -1, and the first paragraph is used.
    const int p = dok->documentLayout()->hitTest(QPointF(0, twipsZuEinheiten(Oben) * z),
                                                 Qt::FuzzyHit);
    QTextCursor c(dok);
    c.setPosition(std::max(0, p));
    c.movePosition(QTextCursor::StartOfBlock);
    c.beginEditBlock();
    const QTextBlockFormat alt = c.blockFormat();
    // Splitting at the start of the paragraph leaves an empty one before it. The old paragraph
    // keeps its format, and the step back puts the cursor into the empty one, which receives the
    // picture.
    c.insertBlock(alt);
    c.movePosition(QTextCursor::PreviousBlock);
    QTextBlockFormat bf = alt;
    bf.setLeftMargin(twipsZuEinheiten(Links));
    bf.setTextIndent(0);
    c.setBlockFormat(bf);
    const int id = bildEinfuegen(Datei, SkalierungX, SkalierungY, 1, c);
    c.endEditBlock();
    if (!id) {
        // The new paragraph is already there when the picture turns out to be unreadable. Undo
        // takes the whole edit block back, so it must come after endEditBlock.
        dok->undo();
        return 0;
    }
    D->Edit->setTextCursor(c);
    return id;
}

QTextCharFormat TTXTextControl::objektFormat(int Id, QTextCursor *Lage) const
{
    // An empty format means not found, so callers test isImageFormat(). Lage is set only on
    // success and then selects exactly the picture's one character.
    if (Id == 0)
        return {};
    for (QTextBlock b = AktivesDokument()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.charFormat().isImageFormat()
                && f.charFormat().intProperty(ObjektIdProperty) == Id) {
                if (Lage) {
                    *Lage = QTextCursor(AktivesDokument());
                    Lage->setPosition(f.position());
                    Lage->setPosition(f.position() + 1, QTextCursor::KeepAnchor);
                }
                return f.charFormat();
            }
        }
    return {};
}

int TTXTextControl::ObjectCurrent() const
{
    const QTextCursor c = D->Edit->textCursor();
    if (c.selectionEnd() - c.selectionStart() != 1)
        return 0;
    // A picture is current when exactly its character is selected. The format is read at the end
    // of the selection, so it does not matter in which direction it was made.
    QTextCursor z(AktivesDokument());
    z.setPosition(c.selectionEnd());
    const QTextCharFormat f = z.charFormat();
    return f.isImageFormat() ? f.intProperty(ObjektIdProperty) : 0;
}

void TTXTextControl::SetObjectCurrent(int Id)
{
    QTextCursor c;
    if (!objektFormat(Id, &c).isImageFormat())
        throw ETXTextControl(feNichtDefiniert, QStringLiteral("Kein Objekt %1.").arg(Id));
    D->Edit->setTextCursor(c);
}

void TTXTextControl::objektEigenschaft(int Eigenschaft, const QVariant &Wert)
{
    QTextCursor c;
    // Without a selected picture ObjectCurrent is 0, objektFormat answers with an empty format,
    // and the call ends here.
    if (!objektFormat(ObjectCurrent(), &c).isImageFormat())
        throw ETXTextControl(feNichtDefiniert, QStringLiteral("Kein Objekt markiert."));
    QTextImageFormat f;
    f.setProperty(Eigenschaft, Wert);
    c.mergeCharFormat(f);
}

int TTXTextControl::ObjectTextflow() const
{
    return objektFormat(ObjectCurrent()).intProperty(ObjektFlussProperty);
}

int TTXTextControl::ObjectDistance(int Seite) const
{
    if (Seite < 1 || Seite > 4)
        throw ETXTextControl(feNichtDefiniert, QStringLiteral("Ungültige Seite %1.").arg(Seite));
    // Sides 1 to 4 lie in the four property slots + 0 to + 3.
    return objektFormat(ObjectCurrent()).intProperty(ObjektAbstandProperty + Seite - 1);
}

void TTXTextControl::SetObjectDistance(int Seite, int Twips)
{
    if (Seite < 1 || Seite > 4 || Twips < 0)
        throw ETXTextControl(feNichtDefiniert, QStringLiteral("Ungültiger Abstand."));
    objektEigenschaft(ObjektAbstandProperty + Seite - 1, Twips);
    // The distances are kept as the picture's margins beside the text.
    QTextCursor c;
    const QTextCharFormat f = objektFormat(ObjectCurrent(), &c);
    // For a picture with a paragraph of its own, sides 1 and 2 also move that paragraph by its
    // left or top margin. For pictures within a line and for sides 3 and 4 the distance is only
    // stored.
    if (f.intProperty(ObjektFlussProperty) != 0 && (Seite == 1 || Seite == 2)) {
        QTextBlockFormat bf = c.blockFormat();
        if (Seite == 1)
            bf.setLeftMargin(twipsZuEinheiten(Twips));
        else
            bf.setTopMargin(twipsZuEinheiten(Twips));
        c.setBlockFormat(bf);
    }
}

int TTXTextControl::ImageDisplayMode() const
{
    const int id = ObjectCurrent();
    // Answers for the selected picture, or with the preset for new ones if none is selected. The
    // setter changes the preset in either case and the selected picture as well; the save mode
    // works alike.
    return id ? objektFormat(id).intProperty(ObjektAnzeigeProperty) : D->ImageDisplayMode;
}

void TTXTextControl::SetImageDisplayMode(int M)
{
    D->ImageDisplayMode = M;
    if (ObjectCurrent())
        objektEigenschaft(ObjektAnzeigeProperty, M);
}

int TTXTextControl::ImageSaveMode() const
{
    const int id = ObjectCurrent();
    return id ? objektFormat(id).intProperty(ObjektSpeichernProperty) : D->ImageSaveMode;
}

void TTXTextControl::SetImageSaveMode(int M)
{
    D->ImageSaveMode = M == 0 ? 0 : 1;
    if (ObjectCurrent())
        objektEigenschaft(ObjektSpeichernProperty, D->ImageSaveMode);
}

// --- Tables -----------------------------------------------------------------------

QTextTable *TTXTextControl::tabelle(int Id) const
{
    // 0 means the table at the caret. By number only tables directly in the text are found, not
    // those nested in a cell.
    if (Id == 0)
        return D->Edit->textCursor().currentTable();
    for (QTextFrame *f : AktivesDokument()->rootFrame()->childFrames())
        if (auto *t = qobject_cast<QTextTable *>(f);
            t && t->format().intProperty(TabellenIdProperty) == Id)
            return t;
    return nullptr;
}

bool TTXTextControl::TableInsert(int Zeilen, int Spalten, int Position, int Id)
{
    if (D->EditMode == 1 || Zeilen < 1 || Spalten < 1 || Zeilen > 4000 || Spalten > 64 || Id < 1)
        return false;
    QTextCursor c = D->Edit->textCursor();
    if (c.currentTable())
        return false;
    if (Position >= 0)
        c.setPosition(std::clamp(Position, 0, AktivesDokument()->characterCount() - 1));
    // Ids are unique; a taken one gives the next free.
    while (tabelle(Id))
        ++Id;
    QTextTableFormat f;
    f.setBorder(1);
    f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    f.setCellPadding(twipsZuEinheiten(60));
    f.setCellSpacing(0);
    f.setBorderCollapse(true);
    // The table fills the text width until a column gets a fixed width; SetTableCellAttribute then
    // removes this setting.
    f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    f.setProperty(TabellenIdProperty, Id);
    QTextTable *t = c.insertTable(Zeilen, Spalten, f);
    if (!t)
        return false;
    D->Edit->setTextCursor(t->cellAt(0, 0).firstCursorPosition());
    return true;
}

bool TTXTextControl::TableDeleteLines()
{
    if (!TableCanDeleteLines())
        return false;
    const QTextCursor c = D->Edit->textCursor();
    QTextTable *t = c.currentTable();
    // The rows at both ends of the selection; if one end lies outside the table its row is -1, and
    // only the caret's row is taken.
    int r1 = t->cellAt(c.selectionStart()).row(), r2 = t->cellAt(c.selectionEnd()).row();
    if (r1 < 0 || r2 < 0)
        r1 = r2 = t->cellAt(c).row();
    if (r2 - r1 + 1 >= t->rows()) {
        // The last rows take the table with them.
        QTextCursor ganz = t->firstCursorPosition();
        // One position before the first cell and one behind the last are the table's own
        // boundaries. Only a selection including both removes the table itself and not just the
        // text in its cells.
        ganz.setPosition(t->firstPosition() - 1);
        ganz.setPosition(t->lastPosition() + 1, QTextCursor::KeepAnchor);
        ganz.removeSelectedText();
        return true;
    }
    const int sp = std::max(0, t->cellAt(c).column());
    t->removeRows(std::min(r1, r2), std::abs(r2 - r1) + 1);
    // The caret goes to the row that moved up, or to the last one if none did: of five rows,
    // taking away the fourth and fifth leaves three, and min(3, 2) is the third, counted as 2.
    D->Edit->setTextCursor(
        t->cellAt(std::min(std::min(r1, r2), t->rows() - 1), sp).firstCursorPosition());
    return true;
}

bool TTXTextControl::TableDeleteColumn()
{
    if (!TableCanDeleteColumn())
        return false;
    const QTextCursor c = D->Edit->textCursor();
    QTextTable *t = c.currentTable();
    const int sp = t->cellAt(c).column();
    // The only column takes the table with it, by the same selection as in TableDeleteLines.
    if (t->columns() == 1) {
        QTextCursor ganz = t->firstCursorPosition();
        ganz.setPosition(t->firstPosition() - 1);
        ganz.setPosition(t->lastPosition() + 1, QTextCursor::KeepAnchor);
        ganz.removeSelectedText();
        return true;
    }
    const int zeile = std::max(0, t->cellAt(c).row());
    t->removeColumns(sp, 1);
    D->Edit->setTextCursor(t->cellAt(zeile, std::min(sp, t->columns() - 1)).firstCursorPosition());
    return true;
}

int TTXTextControl::TableNext(int Id)
{
    std::vector<QTextTable *> tabellen;
    // Numbers given here start at 10, or above the highest one in use. Tables numbered 0, 12 and 0
    // become 13, 12 and 14.
    int hoechste = 9;
    for (QTextFrame *f : AktivesDokument()->rootFrame()->childFrames())
        if (auto *t = qobject_cast<QTextTable *>(f)) {
            tabellen.push_back(t);
            hoechste = std::max(hoechste, t->format().intProperty(TabellenIdProperty));
        }
    // Tables that came with a loaded document have no number yet: they get
    // the next free ones, so that the table calls reach them too.
    std::vector<int> ids;
    for (QTextTable *t : tabellen) {
        int id = t->format().intProperty(TabellenIdProperty);
        if (id == 0) {
            id = ++hoechste;
            QTextTableFormat tf = t->format();
            tf.setProperty(TabellenIdProperty, id);
            t->setFormat(tf);
        }
        ids.push_back(id);
    }
    // A walk starts with 0 and ends when 0 comes back, in the order of the tables in the document
    // and not of their numbers. The first call also writes the missing numbers into the document.
    if (Id == 0)
        return ids.empty() ? 0 : ids.front();
    auto it = std::find(ids.begin(), ids.end(), Id);
    return it != ids.end() && it + 1 != ids.end() ? *(it + 1) : 0;
}

int TTXTextControl::TableColumns(int Id) const
{
    const QTextTable *t = tabelle(Id);
    return t ? t->columns() : 0;
}

int TTXTextControl::TableRows(int Id) const
{
    const QTextTable *t = tabelle(Id);
    return t ? t->rows() : 0;
}

int TTXTextControl::TableCellAttribute(int Id, int Zeile, int Spalte, int Attribut) const
{
    const QTextTable *t = tabelle(Id);
    if (!t || Zeile < 0 || Spalte < 0 || Zeile > t->rows() || Spalte > t->columns())
        throw ETXTextControl(feNichtDefiniert, QStringLiteral("Keine solche Tabellenzelle."));
    // Rows and columns count from 1. A 0 passes the check above and reads the first one.
    const int r = std::max(Zeile, 1) - 1, s = std::max(Spalte, 1) - 1;
    const QTextTableFormat tf = t->format();
    switch (Attribut) {
    case 1: {
        // Only fixed widths are reported; a column whose width is left to the layout gives 0.
        // Border and padding below belong to the table as a whole, so row and column play no part.
        const auto breiten = tf.columnWidthConstraints();
        if (s < breiten.size() && breiten[s].type() == QTextLength::FixedLength)
            return einheitenZuTwips(breiten[s].rawValue());
        return 0;
    }
    case 2:
        return einheitenZuTwips(tf.border());
    case 3:
        return einheitenZuTwips(tf.cellPadding());
    case 4: {
        const QTextTableCellFormat cf = t->cellAt(r, s).format().toTableCellFormat();
        return cf.background().style() == Qt::NoBrush ? -1 : bgrAusFarbe(cf.background().color());
    }
    default:
        throw ETXTextControl(feNichtDefiniert,
                             QStringLiteral("Unbekanntes Zellattribut %1.").arg(Attribut));
    }
}

void TTXTextControl::SetTableCellAttribute(int Id, int Zeile, int Spalte, int Attribut, int Wert)
{
    QTextTable *t = tabelle(Id);
    if (!t || Zeile < 0 || Spalte < 0 || Zeile > t->rows() || Spalte > t->columns())
        throw ETXTextControl(feNichtDefiniert, QStringLiteral("Keine solche Tabellenzelle."));
    QTextTableFormat tf = t->format();
    switch (Attribut) {
    case 1: {
        auto breiten = tf.columnWidthConstraints();
        // The list of widths may be shorter than the number of columns, or empty; it is filled up
        // with variable widths so that each column has an entry to set.
        while (breiten.size() < t->columns())
            breiten.append(QTextLength());
        const QTextLength l = Wert > 0
                                  ? QTextLength(QTextLength::FixedLength, twipsZuEinheiten(Wert))
                                  : QTextLength();
        for (int s = 0; s < t->columns(); ++s)
            if (Spalte == 0 || s == Spalte - 1)
                breiten[s] = l;
        tf.setColumnWidthConstraints(breiten);
        // Takes away the width of the whole table, such as the 100 % from TableInsert, which would
        // otherwise compete with the fixed columns. A value of 0 or less makes the column variable
        // again.
        tf.setWidth(QTextLength());
        t->setFormat(tf);
        break;
    }
    case 2:
        tf.setBorder(twipsZuEinheiten(std::clamp(Wert, 0, 1440)));
        t->setFormat(tf);
        break;
    case 3:
        tf.setCellPadding(twipsZuEinheiten(std::clamp(Wert, 0, 1440)));
        t->setFormat(tf);
        break;
    case 4:
        // Row 0 means all rows and column 0 all columns: row 2 with column 0 colours the whole
        // second row. A negative value removes the colour.
        for (int r = 0; r < t->rows(); ++r)
            for (int s = 0; s < t->columns(); ++s)
                if ((Zeile == 0 || r == Zeile - 1) && (Spalte == 0 || s == Spalte - 1)) {
                    QTextTableCell z = t->cellAt(r, s);
                    QTextTableCellFormat cf = z.format().toTableCellFormat();
                    if (Wert < 0)
                        cf.clearBackground();
                    else
                        cf.setBackground(farbeAusBgr(Wert));
                    z.setFormat(cf);
                }
        break;
    default:
        throw ETXTextControl(feNichtDefiniert,
                             QStringLiteral("Unbekanntes Zellattribut %1.").arg(Attribut));
    }
}

bool TTXTextControl::TableCanChangeAttr() const
{
    // The delete methods and the attribute dialog ask this first, so they can use currentTable()
    // without testing for null.
    return D->EditMode != 1 && D->Edit->textCursor().currentTable() != nullptr;
}

bool TTXTextControl::TableCanDeleteLines() const { return TableCanChangeAttr(); }

bool TTXTextControl::TableCanDeleteColumn() const { return TableCanChangeAttr(); }

// --- Printing ---------------------------------------------------------------------

QPainter *TTXTextControl::PrintDevice() const { return D->Druck; }

// The painter stays the caller's. It has to be active when PrintPage is called and must be taken
// away here before it is destroyed.
void TTXTextControl::SetPrintDevice(QPainter *P) { D->Druck = P; }

namespace {

// Layout units at 100 % zoom. Breite and Hoehe are those of the text area between the margins,
// PapierHoehe is that of the whole sheet.
struct Seitenmasse {
    double Breite, Hoehe, Links, Oben, Unten, PapierHoehe;
};

Seitenmasse seitenmasse(const QTextDocument &Rumpf)
{
    const int w = Rumpf.property(kSeitenBreite).toInt(), h = Rumpf.property(kSeitenHoehe).toInt();
    const int l = Rumpf.property(kRandLinks).toInt(), o = Rumpf.property(kRandOben).toInt();
    const int r = Rumpf.property(kRandRechts).toInt(), u = Rumpf.property(kRandUnten).toInt();
    // At least 720 twips remain for the text in each direction, so that margins larger than the
    // page do not give an empty or negative page size.
    return {twipsZuEinheiten(std::max(720, w - l - r)),
            twipsZuEinheiten(std::max(720, h - o - u)),
            twipsZuEinheiten(l),
            twipsZuEinheiten(o),
            twipsZuEinheiten(u),
            twipsZuEinheiten(h)};
}

// A header or footer area for one page: page-number fields show the number.
std::unique_ptr<QTextDocument> kopfFussFuerSeite(const QTextDocument &Teil, int Seite,
                                                 double Breite)
{
    // Numbers are put into a copy, so the header in the document keeps its field and can be used
    // for every page.
    auto kopie = dokumentKopie(Teil);
    std::vector<std::pair<int, int>> nummern;
    int anfang = -1, id = 0;
    for (QTextBlock b = kopie->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat cf = f.charFormat();
            const int fid = FeldIdVon(cf);
            if (fid != 0 && cf.intProperty(FeldTypProperty) == 3) {
                // A field may consist of several runs; the start stays at its first run, and the
                // later ones only move the end of the same entry.
                if (fid != id)
                    anfang = f.position();
                id = fid;
                if (!nummern.empty() && nummern.back().first == anfang)
                    nummern.back().second = f.position() + f.length();
                else
                    nummern.emplace_back(anfang, f.position() + f.length());
            }
        }
    // From back to front, because a number may be longer or shorter than the text it replaces and
    // would shift everything behind it. Going this way the noted positions in front stay right.
    for (auto it = nummern.rbegin(); it != nummern.rend(); ++it) {
        QTextCursor c(kopie.get());
        // One behind the start, so that the format is that of the field's first character and the
        // number keeps its look.
        c.setPosition(it->first + 1);
        const QTextCharFormat f = c.charFormat();
        c.setPosition(it->first);
        c.setPosition(it->second, QTextCursor::KeepAnchor);
        c.insertText(QString::number(Seite), f);
    }
    kopie->setTextWidth(Breite);
    return kopie;
}

} // namespace

int TTXTextControl::CurrentPages() const
{
    // The page count comes from a separate copy that does not get the zoom device, so it does not
    // depend on the zoom of the view. It is kept until the text or the page measures change.
    if (!D->DruckDok) {
        D->DruckDok = dokumentKopie(*D->Rumpf);
        const Seitenmasse m = seitenmasse(*D->Rumpf);
        D->DruckDok->setPageSize(QSizeF(m.Breite, m.Hoehe));
    }
    return std::max(1, D->DruckDok->pageCount());
}

void TTXTextControl::PrintPage(int Seite)
{
    QPainter *P = D->Druck;
    if (!P || !P->isActive() || !P->device())
        throw ETXTextControl(feNichtDefiniert, QStringLiteral("Kein Druckgerät."));
    // Must come before the drawing below, since it is this call that builds DruckDok if needed.
    const int seiten = CurrentPages();
    if (Seite < 1 || Seite > seiten)
        throw ETXTextControl(feNichtDefiniert, QStringLiteral("Keine Seite %1.").arg(Seite));
    const Seitenmasse m = seitenmasse(*D->Rumpf);
    // Device dots per layout unit, times the print zoom: at 600 dots per inch and 96 units per
    // inch the factor is 6.25.
    const double s = P->device()->logicalDpiX() / (einheitenProTwip() * 1440.0) * D->PrintZoom
                     / 100.0;
    P->save();
    P->scale(s, s);

    P->save();
    P->translate(m.Links, m.Oben);
    P->setClipRect(QRectF(0, 0, m.Breite, m.Hoehe));
    // All pages lie one below the other in the copy. Page 3 is drawn by moving everything up by
    // two text heights; the clip, set before the move, stays on the sheet's text area and hides
    // the neighbouring pages.
    P->translate(0, -(Seite - 1) * m.Hoehe);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = QRectF(0, (Seite - 1) * m.Hoehe, m.Breite, m.Hoehe);
    // Text without a colour of its own would take the palette's colour, which may be light on a
    // dark desktop; on paper it is black.
    ctx.palette.setColor(QPalette::Text, Qt::black);
    D->DruckDok->documentLayout()->draw(P, ctx);
    rahmenZeichnen(*P, *D->DruckDok, ctx.clip, einheitenProTwip());
    P->restore();

    // Headers half an inch from the top, footers half an inch from the
    // bottom, inside the margins where they fit.
    const int bits = HeaderFooter();
    const double halberZoll = twipsZuEinheiten(720);
    auto bereich = [&](int Erst, int Sonst) -> QTextDocument * {
        // The first page uses its own area if that is switched on and has a document; otherwise it
        // falls back to the area for all pages.
        if (Seite == 1 && (bits & Erst))
            if (QTextDocument *d = KopfFussteil(*D->Rumpf, Erst))
                return d;
        return (bits & Sonst) ? KopfFussteil(*D->Rumpf, Sonst) : nullptr;
    };
    if (QTextDocument *kopf = bereich(txhfKopfSeite1, txhfKopf)) {
        auto k = kopfFussFuerSeite(*kopf, Seite, m.Breite);
        P->save();
        // The header starts 720 twips down, or higher if it would run into the text: with a top
        // margin of 1440 and a height of 900 it starts at 540. It never starts above the sheet's
        // edge.
        P->translate(m.Links, std::max(0.0, std::min(halberZoll, m.Oben - k->size().height())));
        k->drawContents(P);
        P->restore();
    }
    if (QTextDocument *fuss = bereich(txhfFussSeite1, txhfFuss)) {
        auto f = kopfFussFuerSeite(*fuss, Seite, m.Breite);
        const double h = f->size().height();
        P->save();
        // The footer ends 720 twips above the paper's edge but does not start inside the text. On
        // 16000 twips with a bottom margin of 1440, one of 500 starts at 14780 and one of 1000 at
        // 14560, where the margin begins.
        P->translate(m.Links, std::max(m.PapierHoehe - m.Unten, m.PapierHoehe - halberZoll - h));
        f->drawContents(P);
        P->restore();
    }
    P->restore();
}

int TTXTextControl::PrintZoom() const { return D->PrintZoom; }

void TTXTextControl::SetPrintZoom(int Z) { D->PrintZoom = std::clamp(Z, 1, 1000); }

// --- Bars ---------------------------------------------------------------------------

TTXRuler *TTXTextControl::RulerHandle() const { return D->Lineal; }

void TTXTextControl::SetRulerHandle(TTXRuler *R)
{
    // The old ruler is disconnected, so that only the current one can set tab stops here.
    if (D->Lineal)
        disconnect(D->Lineal, nullptr, this, nullptr);
    D->Lineal = R;
    if (R)
        connect(R, &TTXRuler::TabGesetzt, this, [this](int Pos) {
            const int typ = D->Knoepfe ? D->Knoepfe->TabTyp() : 1;
            auto tabs = tabsVon(D->Edit->textCursor().blockFormat());
            // A click within 60 twips of an existing stop replaces it: a stop at 1000 gives way to
            // one at 1050. This comes before the count is checked, so a paragraph with all 14
            // stops still allows moving one.
            std::erase_if(tabs, [Pos](const auto &t) { return std::abs(t.first - Pos) < 60; });
            if (int(tabs.size()) >= kTabMax)
                return;
            tabs.emplace_back(Pos, typ);
            // Pairs sort by position first, so the numbers used by SetTabCurrent follow the order
            // on the ruler.
            std::sort(tabs.begin(), tabs.end());
            QTextBlockFormat f;
            f.setTabPositions(tabsAus(tabs));
            D->Edit->textCursor().mergeBlockFormat(f);
            statusErneuern();
        });
    statusErneuern();
}

TTXStatusBar *TTXTextControl::StatusBarHandle() const { return D->Status; }

void TTXTextControl::SetStatusBarHandle(TTXStatusBar *S)
{
    D->Status = S;
    statusErneuern();
}

TTXButtonBar *TTXTextControl::ButtonBarHandle() const { return D->Knoepfe; }

// Nothing is connected or refreshed; the bar is only asked for its tab kind when the ruler is
// clicked.
void TTXTextControl::SetButtonBarHandle(TTXButtonBar *B) { D->Knoepfe = B; }

void TTXTextControl::statusErneuern()
{
    const QTextCursor c = D->Edit->textCursor();
    // Runs at every move of the caret and after changes of page, zoom or tabs, and leaves out bars
    // that are not set.
    if (D->Lineal)
        D->Lineal->SetzeTabs(tabsVon(c.blockFormat()),
                             std::max(0, PageWidth() - PageMarginL() - PageMarginR()), D->Zoom);
    // Page and page count are passed as 0, which makes the bar leave them out; counting pages
    // would need the print copy after every change.
    if (D->Status)
        D->Status->SetzeStand(0, 0, c.blockNumber() + 1, c.positionInBlock() + 1, InsertionMode());
}

// --- The bars' widgets -----------------------------------------------------------------

TTXRuler::TTXRuler(QWidget *Parent) : QWidget(Parent) { setMinimumHeight(20); }

void TTXRuler::SetzeTabs(const std::vector<std::pair<int, int>> &Tabs, int TextBreite, int Zoom)
{
    // Positions and text width are in twips, the zoom in per cent; the ruler converts them to
    // pixels only when painting.
    FTabs = Tabs;
    FTextBreite = TextBreite;
    FZoom = Zoom;
    update();
}

QSize TTXRuler::sizeHint() const { return {400, 22}; }

void TTXRuler::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    // Pixels per twip at the current zoom, the same scale as the text, so that marks and stops lie
    // above the places they mean.
    const double f = einheitenProTwip() * FZoom / 100.0;
    p.fillRect(QRectF(0, 4, FTextBreite * f, height() - 8), palette().base());
    p.setPen(palette().text().color());
    // A mark every centimetre, a longer one every five.
    for (int cm = 1; cm * 567 <= FTextBreite; ++cm) {
        // The exact centimetre, 1440 / 2.54 twips; the rounded 567 only ends the loop. The fifth
        // mark lies at about 2834.6 twips and not at 2835, so rounding errors do not add up.
        const double x = cm * 1440 / 2.54 * f;
        p.drawLine(QPointF(x, height() - 6), QPointF(x, height() - (cm % 5 == 0 ? 14 : 9)));
    }
    for (const auto &[pos, art] : FTabs) {
        const double x = pos * f;
        p.drawLine(QPointF(x, height() - 2), QPointF(x, height() - 10));
        // The foot points to the side on which the text runs: to the left for a right tab, to the
        // right for a left one. Centre and decimal stops get a foot on both sides from the line
        // below.
        const double fuss = art == 2 ? -4 : art == 3 ? 0 : 4;
        p.drawLine(QPointF(x, height() - 2), QPointF(x + fuss, height() - 2));
        if (art == 3 || art == 4)
            p.drawLine(QPointF(x - 4, height() - 2), QPointF(x + 4, height() - 2));
    }
}

void TTXRuler::mousePressEvent(QMouseEvent *E)
{
    const double f = einheitenProTwip() * FZoom / 100.0;
    // The inverse of the painting. Only a left click within the text width counts, and the ruler
    // merely reports it: the control sets the stop and sends the new list back through SetzeTabs.
    const int pos = int(std::lround(E->position().x() / f));
    if (E->button() == Qt::LeftButton && pos > 0 && pos <= FTextBreite)
        emit TabGesetzt(pos);
}

// The first press of a double click has already been reported through TabGesetzt when this signal
// comes.
void TTXRuler::mouseDoubleClickEvent(QMouseEvent *) { emit DoppelKlick(); }

TTXStatusBar::TTXStatusBar(QWidget *Parent) : QWidget(Parent) { setMinimumHeight(18); }

void TTXStatusBar::SetzeStand(int Seite, int Seiten, int Zeile, int Spalte, bool Einfuegen)
{
    // The caller passes a paragraph number as Zeile, and it is shown as such: "Absatz 3   Spalte
    // 12   Einfügen". With a page count above 0 the page is put in front.
    FText = QStringLiteral("Absatz %1   Spalte %2   %3")
                .arg(Zeile)
                .arg(Spalte)
                .arg(Einfuegen ? QStringLiteral("Einfügen") : QStringLiteral("Überschreiben"));
    if (Seiten > 0)
        FText = QStringLiteral("Seite %1 von %2   ").arg(Seite).arg(Seiten) + FText;
    update();
}

QString TTXStatusBar::Anzeige() const { return FText; }

QSize TTXStatusBar::sizeHint() const { return {400, 20}; }

void TTXStatusBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setPen(palette().windowText().color());
    p.drawText(rect().adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, FText);
}

TTXButtonBar::TTXButtonBar(QWidget *Parent) : QWidget(Parent) {}

int TTXButtonBar::TabTyp() const
{
    // The kind comes from a function the bar's owner can set; without one, or with an answer
    // outside 1 to 4, a left tab is used.
    const int t = TabTypAnfrage ? TabTypAnfrage() : 1;
    return t >= 1 && t <= 4 ? t : 1;
}
