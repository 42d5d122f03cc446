/*
 * Writes a QTextDocument, or a range of it, as RTF and reads RTF back in at a cursor. RtfWriter
 * walks frames, tables, blocks and fragments and gathers fonts and colours on the way. RtfReader
 * first parses the bytes into plain structures and then builds a temporary document from them.
 * RtfLesen gives the fields their final ids there and inserts the result as one fragment, so input
 * that fails to parse leaves the target untouched. Control words beginning with "vesk" carry field
 * data and frame styles beside the standard words, and both sides must agree on them.
 */
#include "wordproc/ui/rtf_document.h"

#include "core/code_pages.h"
#include "wordproc/ui/document_parts.h"
#include "wordproc/ui/tav_text_control.h"
#include "wordproc/ui/text_fields.h"

#include <QColor>
#include <QCryptographicHash>
#include <QImage>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace {

// Limits for outside input: a reader never follows more than this.
constexpr qsizetype kRtfHoechstGroesse = 256 * 1024 * 1024;
// Each open group costs a copy of the reader's state, so the depth is bounded.
constexpr int kRtfHoechstTiefe = 512;
constexpr int kRtfHoechstSpalten = 63; // the cells RTF allows in a row

// --- Writing --------------------------------------------------------------------------------

// Text as RTF: 7-bit characters as they are, the others as their
// Windows-1252 byte or as \uN with "?" for readers without Unicode.
void rtfText(QByteArray &out, QStringView s)
{
    static const char *ziffern = "0123456789abcdef";
    for (const QChar ch : s) {
        const char16_t c = ch.unicode();
        uint8_t b = 0;
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += char(c);
        } else if (c == u'\t') {
            out += "\\tab ";
        } else if (c == u'\u2028' || c == u'\n') {
            out += "\\line ";
        } else if (c == u'\u00A0') {
            out += "\\~";
        } else if (c == u'\u00AD') {
            out += "\\-";
        } else if (c == u'\u2011') {
            out += "\\_";
        } else if (c >= 32 && c < 128) {
            out += char(c);
        } else if (c < 32) {
            // other control characters have no text in RTF
        } else if (c >= 160 && unicodeCharToAnsi(c, b)) {
            // Written as two hex digits: "ä" is byte 0xE4 and becomes \'e4.
            out += "\\'";
            out += ziffern[b >> 4];
            out += ziffern[b & 15];
        } else {
            out += "\\u" + QByteArray::number(int(int16_t(c))) + '?';
        }
    }
}

// Puts 64 bytes, that is 128 digits, on a line. 150 bytes give 300 digits on three lines with 6
// bytes of line ends, and the reserve covers just that: 300 / 64 + 2 = 6. The reader skips the
// line ends.
QByteArray hexDaten(const QByteArray &daten)
{
    QByteArray hex = daten.toHex();
    QByteArray out;
    out.reserve(hex.size() + hex.size() / 64 + 2);
    for (qsizetype i = 0; i < hex.size(); i += 128) {
        out += "\r\n";
        out += hex.mid(i, 128);
    }
    return out;
}

// Writes one document range. The indexes into fonts and colours that the body uses are handed out
// while it is written, so an object is meant for a single call of schreiben.
class RtfWriter {
public:
    RtfWriter(const QTextDocument &d, int von, int bis) : doc(d), von(von), bis(bis) {}

    QByteArray schreiben()
    {
        // Entry 0 must be the default font, because the header names it with \deff0.
        fonts.append(doc.defaultFont().family());
        colours.append(QColor()); // index 0: automatic
        QByteArray rumpf;
        // The body comes first into its own buffer: the font and colour tables stand before it in
        // the file but are complete just after it.
        rahmen(rumpf, doc.rootFrame());
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n{\\fonttbl";
        for (int i = 0; i < fonts.size(); ++i) {
            out += "{\\f" + QByteArray::number(i) + "\\fnil ";
            rtfText(out, fonts[i]);
            out += ";}";
        }
        out += "}\r\n{\\colortbl;";
        // Entry 0 is the lone ";" written above, the automatic colour, so real colours start at 1.
        for (int i = 1; i < colours.size(); ++i)
            out += "\\red" + QByteArray::number(colours[i].red()) + "\\green"
                   + QByteArray::number(colours[i].green()) + "\\blue"
                   + QByteArray::number(colours[i].blue()) + ';';
        out += "}\r\n";
        // A page measure the document does not have as a property is left out, and the reader then
        // keeps its own default.
        const auto seite = [this](const char *name, const char *wort, QByteArray &o) {
            const QVariant v = doc.property(name);
            if (v.isValid())
                o += wort + QByteArray::number(v.toInt());
        };
        seite(kSeitenBreite, "\\paperw", out);
        seite(kSeitenHoehe, "\\paperh", out);
        seite(kRandLinks, "\\margl", out);
        seite(kRandRechts, "\\margr", out);
        seite(kRandOben, "\\margt", out);
        seite(kRandUnten, "\\margb", out);
        out += "\r\n";
        out += rumpf;
        out += "}\r\n";
        return out;
    }

private:
    // Tests whether the half-open stretch from anfang to ende meets the range; a negative bis
    // means up to the end. For 10 to 20, a block from 0 to 10 is out, one from 19 to 25 is in and
    // one from 20 on is out.
    bool imBereich(int anfang, int ende) const { return ende > von && (bis < 0 || anfang < bis); }

    int fontIndex(const QString &name)
    {
        int i = int(fonts.indexOf(name));
        if (i < 0) {
            i = int(fonts.size());
            fonts.append(name);
        }
        return i;
    }

    int colourIndex(const QColor &c)
    {
        // Starts at 1, as index 0 stands for automatic. rgb() leaves out transparency, so colours
        // that differ in alpha alone share an entry.
        for (int i = 1; i < colours.size(); ++i)
            if (colours[i].rgb() == c.rgb())
                return i;
        colours.append(c);
        return int(colours.size() - 1);
    }

    // Plain frames are dissolved: their content is written in place. A table that touches the
    // range is written with all its rows, and absatz cuts the text to the range.
    void rahmen(QByteArray &out, const QTextFrame *f)
    {
        for (auto it = f->begin(); !it.atEnd(); ++it) {
            if (const QTextFrame *kind = it.currentFrame()) {
                if (!imBereich(kind->firstPosition(), kind->lastPosition() + 1))
                    continue;
                if (const auto *t = qobject_cast<const QTextTable *>(kind))
                    tabelle(out, t);
                else
                    rahmen(out, kind);
            } else {
                const QTextBlock b = it.currentBlock();
                if (!imBereich(b.position(), b.position() + b.length()))
                    continue;
                absatz(out, b, false);
                // A paragraph whose end lies outside the range gets no mark. A block of 5
                // characters at position 0 has length 6 with its separator: with bis 5 no \par
                // follows, with bis 6 it does. The reader closes an unmarked last paragraph
                // itself.
                const bool letzter = b == doc.lastBlock()
                                     || (bis >= 0 && b.position() + b.length() > bis);
                if (!letzter)
                    out += "\\par\r\n";
            }
        }
    }

    void absatzFormat(QByteArray &out, const QTextBlockFormat &bf, bool inTabelle)
    {
        // Every paragraph starts from the defaults and states its whole format, so zero lengths
        // can be left out below.
        out += "\\pard\\plain";
        if (inTabelle)
            out += "\\intbl";
        const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter)
            out += "\\qc";
        else if (a & Qt::AlignJustify)
            out += "\\qj";
        else if (a & Qt::AlignRight)
            out += "\\qr";
        else
            out += "\\ql";
        const auto laenge = [&out](const char *wort, qreal wert) {
            if (wert != 0)
                out += wort + QByteArray::number(twipsVon(wert));
        };
        laenge("\\li", bf.leftMargin());
        laenge("\\ri", bf.rightMargin());
        laenge("\\fi", bf.textIndent());
        laenge("\\sb", bf.topMargin());
        laenge("\\sa", bf.bottomMargin());
        // The kind of a tab must precede its \tx; a left tab has no word of its own.
        for (const QTextOption::Tab &t : bf.tabPositions()) {
            if (t.type == QTextOption::RightTab)
                out += "\\tqr";
            else if (t.type == QTextOption::CenterTab)
                out += "\\tqc";
            else if (t.type == QTextOption::DelimiterTab)
                out += "\\tqdec";
            out += "\\tx" + QByteArray::number(twipsVon(t.position));
        }
        // The style bits are 1 left, 2 right, 4 top, 8 bottom and 64 double line, so 67 means
        // double lines left and right. The exact number goes out first as \veskrahmen, which keeps
        // bits the standard words cannot express; the \brdr words serve other programs.
        if (bf.hasProperty(AbsatzRahmenProperty)) {
            const int stil = bf.intProperty(AbsatzRahmenProperty);
            const int breite = bf.hasProperty(AbsatzRahmenBreiteProperty)
                                   ? bf.intProperty(AbsatzRahmenBreiteProperty)
                                   : 20;
            const int abstand = bf.intProperty(AbsatzRahmenAbstandProperty);
            out += "\\veskrahmen" + QByteArray::number(stil);
            const char *seiten[] = {"\\brdrl", "\\brdrr", "\\brdrt", "\\brdrb"};
            for (int i = 0; i < 4; ++i)
                if (stil & (1 << i))
                    out += seiten[i] + QByteArray(stil & 64 ? "\\brdrdb" : "\\brdrs") + "\\brdrw"
                           + QByteArray::number(breite) + "\\brsp" + QByteArray::number(abstand);
        }
        out += ' ';
    }

    void zeichenFormat(QByteArray &out, const QTextCharFormat &f)
    {
        out += "\\f" + QByteArray::number(fontIndex(schriftVon(f, doc)));
        // RTF counts in half points: 10.5 pt becomes \fs21. A run without a size of its own takes
        // that of the default font.
        const qreal pt = f.fontPointSize() > 0 ? f.fontPointSize() : doc.defaultFont().pointSizeF();
        if (pt > 0)
            out += "\\fs" + QByteArray::number(qRound(pt * 2));
        if (f.fontWeight() >= QFont::Bold)
            out += "\\b";
        if (f.fontItalic())
            out += "\\i";
        if (f.fontUnderline())
            out += "\\ul";
        if (f.fontStrikeOut())
            out += "\\strike";
        if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            out += "\\super";
        else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
            out += "\\sub";
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
            out += "\\cf" + QByteArray::number(colourIndex(f.foreground().color()));
        // The background goes out under three words with the same index; the reader treats them
        // alike.
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush) {
            const QByteArray n = QByteArray::number(colourIndex(f.background().color()));
            out += "\\chcbpat" + n + "\\cb" + n + "\\highlight" + n;
        }
        // The space ends the last control word. Without it the text "ar" after \b would be read as
        // the word \bar. The reader swallows just this one space.
        out += ' ';
    }

    void bild(QByteArray &out, const QTextImageFormat &f)
    {
        const QImage img = bildVon(doc, f);
        const QByteArray png = bildAlsPng(img);
        // A picture that cannot be turned into PNG is left out altogether, since a \pict without
        // data has no use.
        if (png.isEmpty())
            return;
        const int w = bildBreite(f, img);
        const int h = bildHoehe(f, img);
        out += "{\\pict\\pngblip\\picw" + QByteArray::number(img.width()) + "\\pich"
               + QByteArray::number(img.height()) + "\\picwgoal" + QByteArray::number(w)
               + "\\pichgoal" + QByteArray::number(h) + hexDaten(png) + "\r\n}";
    }

    // Writes the part of a fragment between two document positions. For a fragment at 10 and the
    // stretch 12 to 15 this is mid(2, 3). The braces keep the character format from reaching the
    // next run.
    void lauf(QByteArray &out, const QTextFragment &fr, int anfang, int ende)
    {
        const QTextCharFormat f = fr.charFormat();
        const QString text = fr.text().mid(anfang - fr.position(), ende - anfang);
        if (f.isImageFormat()) {
            // Pictures of equal format side by side share one fragment with one placeholder
            // character each, so each character stands for a picture.
            for (int i = 0; i < text.size(); ++i)
                bild(out, f.toImageFormat());
            return;
        }
        out += '{';
        zeichenFormat(out, f);
        rtfText(out, text);
        out += '}';
    }

    // Opens a field and leaves two groups open, \field and \fldrslt. The caller writes the visible
    // runs and then closes both with "}}".
    static void feldAnfang(QByteArray &out, const QTextCharFormat &f)
    {
        const int typ = f.intProperty(FeldTypProperty);
        const QString daten = f.stringProperty(FeldDataProperty);
        const QString typDaten = f.stringProperty(FeldTypeDataProperty);
        out += "{\\field{\\*\\fldinst ";
        // The target is what follows the separator; without a separator indexOf gives -1 and the
        // whole text is taken.
        const QString ziel = typDaten.mid(typDaten.indexOf(kFeldTrenner) + 1);
        // Type 1 with a colon in its target is written as a HYPERLINK that other programs
        // understand. Other fields get an instruction with their id; their data travels in the
        // \veskfeld group, which readers that do not know it skip because of the \*.
        if (typ == 1 && ziel.contains(u':')) {
            out += "HYPERLINK \"";
            rtfText(out, ziel);
            out += '"';
        } else {
            out += "VESKFELD " + QByteArray::number(FeldIdVon(f));
        }
        out += "}{\\*\\veskfeld\\veskid" + QByteArray::number(FeldIdVon(f)) + "\\vesktyp"
               + QByteArray::number(typ) + "\\veskattr"
               + QByteArray::number(f.intProperty(FeldEditAttrProperty)) + "{\\*\\veskdata ";
        rtfText(out, daten);
        out += "}{\\*\\vesktypedata ";
        rtfText(out, typDaten);
        out += "}}{\\fldrslt ";
    }

    void absatz(QByteArray &out, const QTextBlock &b, bool inTabelle)
    {
        absatzFormat(out, b.blockFormat(), inTabelle);
        // A list item carries its label as ordinary text and a tab. No list words are written, so
        // after reading it is a plain paragraph with that text.
        if (b.textList()) {
            out += '{';
            zeichenFormat(out, b.charFormat());
            rtfText(out, listenText(b));
            out += "\\tab}";
        }
        int offenesFeld = 0;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const int anfang = std::max(fr.position(), von);
            const int ende = bis < 0 ? fr.position() + fr.length()
                                     : std::min(fr.position() + fr.length(), bis);
            if (ende <= anfang)
                continue;
            const int id = FeldIdVon(fr.charFormat());
            // Runs with the same id stay in one \field even when their formats differ. A new id
            // closes the open field first, and id 0 is text outside any field.
            if (id != offenesFeld) {
                if (offenesFeld != 0)
                    out += "}}";
                if (id != 0)
                    feldAnfang(out, fr.charFormat());
                offenesFeld = id;
            }
            lauf(out, fr, anfang, ende);
        }
        // A field cannot stay open over a paragraph end. One that spans paragraphs is written once
        // in each, and RtfLesen joins the pieces again.
        if (offenesFeld != 0)
            out += "}}";
    }

    void tabelle(QByteArray &out, const QTextTable *t)
    {
        const int spalten = t->columns();
        // The widths are added up because \cellx wants the right edge: 2000 and 3000 become 2000
        // and 5000.
        std::vector<int> rechts = spaltenBreiten(doc, *t);
        for (size_t c = 1; c < rechts.size(); ++c)
            rechts[c] += rechts[c - 1];
        for (int r = 0; r < t->rows(); ++r) {
            out += "\\trowd\\trgaph108";
            for (int c = 0; c < spalten; ++c) {
                // cellAt gives the same cell for each grid place it covers, so its own row and
                // column tell where the merge began. A cell merged over two rows and two columns
                // gives \clvmgf\clmgf and \clmrg in the first row, \clvmrg and \clvmrg\clmrg in
                // the second.
                const QTextTableCell z = t->cellAt(r, c);
                if (z.row() != r)
                    out += z.column() == c ? "\\clvmrg" : "\\clvmrg\\clmrg";
                else if (z.rowSpan() > 1 && z.column() == c)
                    out += "\\clvmgf";
                if (z.row() == r && z.column() != c)
                    out += "\\clmrg";
                else if (z.row() == r && z.columnSpan() > 1)
                    out += "\\clmgf";
                out += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                       "\\clbrdrr\\brdrs\\brdrw10\\cellx"
                       + QByteArray::number(rechts[size_t(c)]);
            }
            out += "\r\n";
            for (int c = 0; c < spalten; ++c) {
                const QTextTableCell z = t->cellAt(r, c);
                // The text belongs to the top left place of a merged cell. The covered places get
                // an empty cell, since each \cellx needs its \cell.
                if (z.row() == r && z.column() == c) {
                    for (QTextBlock b = doc.findBlock(z.firstPosition());
                         b.isValid() && b.position() < z.lastPosition() + 1; b = b.next()) {
                        // \par stands between the paragraphs alone; \cell ends the last one, and a
                        // further \par would add an empty paragraph.
                        if (b.position() != z.firstPosition())
                            out += "\\par ";
                        absatz(out, b, true);
                    }
                } else {
                    out += "\\pard\\plain\\intbl ";
                }
                out += "\\cell\r\n";
            }
            out += "\\row\r\n";
        }
        // Clears the table property, so that following text does not count as table content.
        out += "\\pard\\plain\r\n";
    }

    const QTextDocument &doc;
    int von;
    int bis;
    QStringList fonts;
    QList<QColor> colours;
};

// --- Reading --------------------------------------------------------------------------------

enum class Ziel {
    Text, // the document's text
    // Everything up to the end of the group is dropped, control words included.
    Ueberspringen,
    Schriften,  // \fonttbl
    Farben,     // \colortbl
    Bild,       // \pict
    FeldBefehl, // \fldinst
    VeskFeld,   // our field data, between the destinations below
    VeskDaten,
    VeskTypDaten,
};

// One field of the input. typ and attr keep their defaults unless the \veskfeld group states them.
struct Feld {
    QString befehl;
    int id = 0;
    int typ = -1;
    int attr = 19;
    QString daten;
    QString typDaten;
    bool eigen = false; // our own data was there
};

// What a brace group saves and restores: "{" pushes a copy and "}" drops it, so a bold set inside
// a group ends with it. Paragraph format, table state and the fonts and colours are members of the
// reader instead, because they outlive groups.
struct Zustand {
    Ziel ziel = Ziel::Text;
    QTextCharFormat zeichen;
    int schrift = -1;
    int uc = 1;
    int feld = -1; // index in the fields; -1: none
    // Set inside \fldrslt; text is marked as belonging to the field just while this is true.
    bool ergebnis = false;
    // picture
    int bildArt = 0; // 1 PNG, 2 JPEG, 0 other
    int picwgoal = 0, pichgoal = 0;
};

struct Lauf {
    QString text;
    QTextCharFormat format;
    QString bild; // resource name for a picture
};

struct Absatz {
    QTextBlockFormat format;
    std::vector<Lauf> laeufe;
};

// hErste and vErste mark the cell where a merge begins, hMerge and vMerge the cells it swallows.
struct Zelle {
    std::vector<Absatz> absaetze;
    bool hMerge = false, hErste = false, vMerge = false, vErste = false;
};

struct Zeile {
    std::vector<Zelle> zellen;
};

// Either one paragraph or one table, told apart by tabelle; the order in elemente is that of the
// document.
struct Element {
    bool tabelle = false;
    Absatz absatz;
    std::vector<Zeile> zeilen;
};

struct ZellDef {
    bool hMerge = false, hErste = false, vMerge = false, vErste = false;
};

// Call lesen first, and erzeugen just when it returned true. The reader keeps a reference to the
// bytes, so they must outlive it.
class RtfReader {
public:
    explicit RtfReader(const QByteArray &d) : rtf(d) {}

    bool lesen()
    {
        if (rtf.size() > kRtfHoechstGroesse || !rtf.startsWith("{\\rtf"))
            return false;
        Zustand z;
        // This bottom state lies outside all groups. The stack is back to one entry exactly when
        // the outermost group closes.
        stapel.push_back(z);
        bool begonnen = false;
        const qsizetype n = rtf.size();
        qsizetype i = 0;
        while (i < n) {
            const char c = rtf[i];
            if (c == '{') {
                // The bottom state counts too, so 512 groups may be open at once and the next one
                // is refused.
                if (int(stapel.size()) > kRtfHoechstTiefe)
                    return false;
                stapel.push_back(stapel.back());
                begonnen = true;
                stern = false;
                ueberspringen = 0;
                ++i;
                continue;
            }
            if (c == '}') {
                if (stapel.size() <= 1)
                    return false;
                gruppeEnde();
                ueberspringen = 0;
                ++i;
                if (stapel.size() == 1) {
                    ende = true;
                    break;
                }
                continue;
            }
            if (!begonnen)
                return false;
            if (c == '\\') {
                if (!steuerung(i))
                    return false;
                continue;
            }
            // Bare line ends are layout of the file, not text; paragraphs come from \par.
            if (c == '\r' || c == '\n') {
                ++i;
                continue;
            }
            zeichen(uint8_t(c));
            ++i;
        }
        // The input ran out with groups still open, so it counts as cut off and is refused.
        if (!ende)
            return false;
        // Behind the last brace just white space and zero bytes are accepted.
        for (; i < n; ++i)
            if (!std::isspace(uint8_t(rtf[i])) && rtf[i] != '\0')
                return false;
        // A last paragraph without its mark, empty or not.
        absatzEnde(absatzBegonnen);
        // Comes after absatzEnde, because the last paragraph may still belong to a table cell.
        tabelleSchliessen();
        return true;
    }

    // Builds the parsed elements in a document that is expected to be empty. frisch says that the
    // cursor stands in an empty block already there, at the start or behind a table; the next
    // paragraph takes it over, where a new block would leave an empty line.
    void erzeugen(QTextDocument &tmp)
    {
        QTextCursor c(&tmp);
        bool frisch = true;
        for (Element &e : elemente) {
            if (!e.tabelle) {
                absatzEinfuegen(c, e.absatz, frisch);
                frisch = false;
                continue;
            }
            int spalten = 0;
            // Rows may differ in length. The longest sets the columns, and shorter rows end in
            // empty cells.
            for (const Zeile &z : e.zeilen)
                spalten = std::max(spalten, int(z.zellen.size()));
            if (spalten == 0)
                continue;
            QTextTableFormat tf;
            tf.setCellPadding(2);
            tf.setBorder(1);
            tf.setBorderCollapse(true);
            QTextTable *t = c.insertTable(int(e.zeilen.size()), spalten, tf);
            for (int r = 0; r < int(e.zeilen.size()); ++r)
                for (int s = 0; s < int(e.zeilen[size_t(r)].zellen.size()); ++s) {
                    QTextCursor zc = t->cellAt(r, s).firstCursorPosition();
                    bool zf = true;
                    for (const Absatz &a : e.zeilen[size_t(r)].zellen[size_t(s)].absaetze) {
                        absatzEinfuegen(zc, a, zf);
                        zf = false;
                    }
                }
            // Merged cells last, once every cell has its text.
            for (int r = 0; r < int(e.zeilen.size()); ++r)
                for (int s = 0; s < int(e.zeilen[size_t(r)].zellen.size()); ++s) {
                    const Zelle &z = e.zeilen[size_t(r)].zellen[size_t(s)];
                    const auto &zeile = e.zeilen[size_t(r)].zellen;
                    int breite = 1, hoehe = 1;
                    // Counts the swallowed cells to the right until one is unmarked or begins a
                    // merge of its own: first, merged, merged, plain gives a width of 3.
                    if (z.hErste)
                        while (s + breite < int(zeile.size()) && zeile[size_t(s + breite)].hMerge
                               && !zeile[size_t(s + breite)].hErste)
                            ++breite;
                    // Does the same downwards in column s and also stops at a row too short to
                    // have that column.
                    if (z.vErste)
                        while (r + hoehe < int(e.zeilen.size())
                               && s < int(e.zeilen[size_t(r + hoehe)].zellen.size())
                               && e.zeilen[size_t(r + hoehe)].zellen[size_t(s)].vMerge
                               && !e.zeilen[size_t(r + hoehe)].zellen[size_t(s)].vErste)
                            ++hoehe;
                    if (breite > 1 || hoehe > 1)
                        t->mergeCells(r, s, hoehe, breite);
                }
            c.movePosition(QTextCursor::End);
            frisch = true;
        }
    }

    bool hatSeite = false;
    int seite[6] = {0, 0, 0, 0, 0, 0}; // width, height, left, top, right, bottom
    std::vector<Feld> felder;
    QHash<QString, QImage> bilder;

private:
    static void absatzEinfuegen(QTextCursor &c, const Absatz &a, bool frisch)
    {
        if (frisch)
            c.setBlockFormat(a.format);
        else
            c.insertBlock(a.format);
        for (const Lauf &l : a.laeufe) {
            if (!l.bild.isEmpty()) {
                // Name and size were put into the format by bildEnde; the picture itself is found
                // by name among the document's resources.
                QTextImageFormat bf = l.format.toImageFormat();
                c.insertImage(bf);
            } else {
                c.insertText(l.text, l.format);
            }
        }
    }

    Zustand &akt() { return stapel.back(); }

    void gruppeEnde()
    {
        Zustand &z = akt();
        // Plain groups inside \pict inherit its destination, so the picture is complete just when
        // the group outside is no picture. This must run before the pop, as bildEnde reads the
        // state of the group around.
        if (z.ziel == Ziel::Bild && stapel[stapel.size() - 2].ziel != Ziel::Bild)
            bildEnde(z);
        // Catches a font entry closed by its brace without a ";". After a ";" the number is
        // already -1 and nothing happens. The first name given to a number stays.
        if (z.ziel == Ziel::Schriften && schriftNummer >= 0) {
            schriftName = schriftName.trimmed();
            if (!schriftName.isEmpty() && !schriften.contains(schriftNummer))
                schriften.insert(schriftNummer, schriftName);
        }
        stapel.pop_back();
        stern = false;
    }

    // A control word or symbol at i; i moves behind it.
    bool steuerung(qsizetype &i)
    {
        const qsizetype n = rtf.size();
        ++i;
        if (i >= n)
            return false;
        const char c = rtf[i];
        if (!std::isalpha(uint8_t(c))) {
            ++i;
            symbol(c, i);
            return true;
        }
        const qsizetype a = i;
        while (i < n && std::isalpha(uint8_t(rtf[i])) && i - a < 32)
            ++i;
        const QByteArray wort = rtf.mid(a, i - a);
        bool hatZahl = false;
        int64_t zahl = 0;
        bool negativ = false;
        // The minus belongs to the word just when a digit follows; in "\b-" it remains text.
        if (i < n && rtf[i] == '-' && i + 1 < n && std::isdigit(uint8_t(rtf[i + 1]))) {
            negativ = true;
            ++i;
        }
        const qsizetype z = i;
        while (i < n && std::isdigit(uint8_t(rtf[i]))) {
            // Further digits are read but not counted, so the 64-bit value cannot overflow before
            // it is clamped to 32 bits.
            if (i - z < 11)
                zahl = zahl * 10 + (rtf[i] - '0');
            hatZahl = true;
            ++i;
        }
        zahl = std::clamp<int64_t>(negativ ? -zahl : zahl, INT32_MIN, INT32_MAX);
        // One space belongs to the control word as its end; a second one is text.
        if (i < n && rtf[i] == ' ')
            ++i;
        // Raw bytes follow that may contain braces or backslashes, so they are stepped over by
        // count and not parsed. A missing or negative count, or one beyond the input, makes the
        // whole reading fail.
        if (wort == "bin") {
            if (!hatZahl || zahl < 0 || zahl > n - i)
                return false;
            if (akt().ziel == Ziel::Bild)
                bildDaten.append(rtf.mid(i, qsizetype(zahl)));
            i += qsizetype(zahl);
            return true;
        }
        wortBehandeln(wort, hatZahl, int(zahl));
        return true;
    }

    void symbol(char c, qsizetype &i)
    {
        Zustand &z = akt();
        switch (c) {
        case '\\':
        case '{':
        case '}':
            zeichen(uint8_t(c), true);
            break;
        case '~':
            unicode(u'\u00A0');
            break;
        case '-':
            unicode(u'\u00AD');
            break;
        case '_':
            unicode(u'\u2011');
            break;
        case '*':
            // Holds for the next control word alone, which wortBehandeln then treats as the start
            // of an optional destination.
            stern = true;
            break;
        case '\'': {
            const qsizetype n = rtf.size();
            int wert = 0, ziffern = 0;
            while (ziffern < 2 && i < n && std::isxdigit(uint8_t(rtf[i]))) {
                wert = wert * 16 + QByteArray(1, rtf[i]).toInt(nullptr, 16);
                ++i;
                ++ziffern;
            }
            if (z.ziel == Ziel::Bild)
                break;
            if (ueberspringen > 0) {
                --ueberspringen;
                break;
            }
            unicode(ansiCharToUnicode(uint8_t(wert)));
            break;
        }
        case '\r':
        // A backslash before a line end means the same as \par.
        case '\n':
            absatzEnde(true);
            break;
        default:
            break;
        }
    }

    void wortBehandeln(const QByteArray &w, bool hatZahl, int zahl)
    {
        Zustand &z = akt();
        const bool erster = stern;
        stern = false;
        if (ueberspringen > 0) {
            // the ANSI stand-in of a \u character
            --ueberspringen;
            return;
        }
        if (z.ziel == Ziel::Ueberspringen)
            return;
        if (w == "uc") {
            z.uc = std::clamp(zahl, 0, 16);
            return;
        }
        // Destinations.
        if (w == "fonttbl" || w == "colortbl") {
            z.ziel = w == "fonttbl" ? Ziel::Schriften : Ziel::Farben;
            // A later colour table replaces an earlier one; the indexes in the text refer to the
            // latest.
            if (w == "colortbl")
                farben.clear();
            farbe = QColor(0, 0, 0);
            farbeGesetzt = false;
            return;
        }
        if (w == "pict") {
            // A picture is taken up in document text alone; in any other destination its group is
            // skipped.
            z.ziel = z.ziel == Ziel::Text ? Ziel::Bild : Ziel::Ueberspringen;
            bildDaten.clear();
            halbByte = -1;
            z.bildArt = 0;
            return;
        }
        if (w == "field") {
            // The index stays in the state of this group and is copied into \fldinst and \fldrslt
            // inside it. When a nested field ends, the outer index is back.
            if (z.ziel == Ziel::Text && felder.size() < 65535) {
                felder.push_back(Feld());
                z.feld = int(felder.size() - 1);
                z.ergebnis = false;
            }
            return;
        }
        if (w == "fldinst" || w == "veskfeld") {
            const Ziel neu = w == "fldinst" ? Ziel::FeldBefehl : Ziel::VeskFeld;
            // Instruction or data outside a field have nothing to belong to and are skipped.
            z.ziel = z.feld >= 0 && z.ziel == Ziel::Text ? neu : Ziel::Ueberspringen;
            if (z.ziel == Ziel::VeskFeld)
                felder[size_t(z.feld)].eigen = true;
            return;
        }
        if (w == "fldrslt") {
            if (z.ziel == Ziel::Text)
                z.ergebnis = true;
            return;
        }
        if (z.ziel == Ziel::VeskFeld) {
            Feld &f = felder[size_t(z.feld)];
            if (w == "veskid")
                f.id = zahl;
            else if (w == "vesktyp")
                f.typ = zahl;
            else if (w == "veskattr")
                f.attr = zahl;
            else if (w == "veskdata")
                z.ziel = Ziel::VeskDaten;
            else if (w == "vesktypedata")
                z.ziel = Ziel::VeskTypDaten;
            else
                z.ziel = Ziel::Ueberspringen;
            return;
        }
        // Groups whose content is no text of the document; a picture's
        // Word 97 form stands beside the older one and is read instead.
        static const QSet<QByteArray> kUebergangen = {
            "stylesheet", "info",    "header",  "headerl",    "headerr",  "headerf",
            "footer",     "footerl", "footerr", "footerf",    "footnote", "nonesttables",
            "xe",         "tc",      "pn",      "nonshppict", "txe",      "objdata"};
        // These words are passed over without changing the destination, so what their groups
        // contain is read as usual, even behind a \*.
        if (w == "shppict" || w == "object" || w == "result")
            return;
        // A \* before a word not known here means that the group may be ignored, so its content
        // does not leak into the text.
        if (erster || kUebergangen.contains(w)) {
            z.ziel = Ziel::Ueberspringen;
            return;
        }
        if (zeichenWort(w, hatZahl, zahl))
            return;
        switch (z.ziel) {
        case Ziel::Schriften:
            if (w == "f") {
                schriftNummer = zahl;
                schriftName.clear();
            }
            return;
        case Ziel::Farben:
            if (w == "red" || w == "green" || w == "blue") {
                const int wert = std::clamp(zahl, 0, 255);
                if (w == "red")
                    farbe.setRed(wert);
                else if (w == "green")
                    farbe.setGreen(wert);
                else
                    farbe.setBlue(wert);
                farbeGesetzt = true;
            }
            return;
        case Ziel::Bild:
            if (w == "pngblip")
                z.bildArt = 1;
            else if (w == "jpegblip")
                z.bildArt = 2;
            else if (w == "picwgoal")
                z.picwgoal = std::clamp(zahl, 0, 0x7FFFFF);
            else if (w == "pichgoal")
                z.pichgoal = std::clamp(zahl, 0, 0x7FFFFF);
            return;
        case Ziel::Text:
            textWort(w, hatZahl, zahl);
            return;
        default:
            return;
        }
    }

    // The control words that stand for one character; true when w is one.
    bool zeichenWort(const QByteArray &w, bool hatZahl, int zahl)
    {
        static const QHash<QByteArray, char16_t> kZeichen = {
            {"tab", u'\t'},         {"line", u'\u2028'},      {"emdash", u'\u2014'},
            {"endash", u'\u2013'},  {"bullet", u'\u2022'},    {"lquote", u'\u2018'},
            {"rquote", u'\u2019'},  {"ldblquote", u'\u201C'}, {"rdblquote", u'\u201D'},
            {"emspace", u'\u2003'}, {"enspace", u'\u2002'}};
        if (w == "u") {
            if (hatZahl) {
                unicode(char16_t(zahl < 0 ? zahl + 65536 : zahl));
                ueberspringen = akt().uc;
            }
            return true;
        }
        const auto it = kZeichen.constFind(w);
        if (it == kZeichen.cend())
            return false;
        unicode(*it);
        return true;
    }

    void textWort(const QByteArray &w, bool hatZahl, int zahl)
    {
        Zustand &z = akt();
        QTextCharFormat &f = z.zeichen;
        // A switch word without a number means on: \b and \b1 set bold, \b0 ends it.
        const bool an = !hatZahl || zahl != 0;
        const auto laenge = [zahl] { return einheitenVon(zahl); };
        if (w == "par") {
            absatzEnde(true);
        } else if (w == "pard") {
            absatz = QTextBlockFormat();
            imTabellenAbsatz = false;
            // Makes a last paragraph count even if it is empty and has no \par, which is how
            // RtfWriter ends its output.
            absatzBegonnen = true;
        } else if (w == "plain") {
            f = QTextCharFormat();
            z.schrift = -1;
        } else if (w == "intbl") {
            imTabellenAbsatz = true;
        } else if (w == "cell" || w == "nestcell") {
            // Nested tables are not rebuilt; the ends of their cells and rows become paragraph
            // ends.
            if (w == "cell")
                zelleEnde();
            else
                absatzEnde(true);
        } else if (w == "row") {
            zeileEnde();
        } else if (w == "nestrow") {
            absatzEnde(true);
        } else if (w == "trowd") {
            // Begins a new row definition. The merge words before a \cellx belong to the cell that
            // this \cellx closes, so the flags are collected in naechsteDef and stored there.
            zellDefs.clear();
            naechsteDef = ZellDef();
        } else if (w == "clmgf") {
            naechsteDef.hErste = true;
        } else if (w == "clmrg") {
            naechsteDef.hMerge = true;
        } else if (w == "clvmgf") {
            naechsteDef.vErste = true;
        } else if (w == "clvmrg") {
            naechsteDef.vMerge = true;
        } else if (w == "cellx") {
            if (int(zellDefs.size()) < kRtfHoechstSpalten)
                zellDefs.push_back(naechsteDef);
            naechsteDef = ZellDef();
        } else if (w == "f") {
            z.schrift = zahl;
        } else if (w == "fs") {
            // Half points, capped at 3276, that is 1638 pt. Zero or a negative size is ignored.
            if (zahl > 0)
                f.setFontPointSize(std::min(zahl, 3276) / 2.0);
        } else if (w == "b") {
            f.setFontWeight(an ? QFont::Bold : QFont::Normal);
        } else if (w == "i") {
            f.setFontItalic(an);
        } else if (w == "ul") {
            f.setFontUnderline(an);
        } else if (w == "ulnone") {
            f.setFontUnderline(false);
        } else if (w == "strike") {
            f.setFontStrikeOut(an);
        } else if (w == "super") {
            f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        } else if (w == "sub") {
            f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        } else if (w == "nosupersub") {
            f.setVerticalAlignment(QTextCharFormat::AlignNormal);
        } else if (w == "cf") {
            // Index 0, an index beyond the table and an entry without colour values all mean
            // automatic, so the property is removed.
            if (zahl > 0 && zahl < farben.size() && farben[zahl].isValid())
                f.setForeground(farben[zahl]);
            else
                f.clearForeground();
        } else if (w == "cb" || w == "chcbpat" || w == "highlight") {
            if (zahl > 0 && zahl < farben.size() && farben[zahl].isValid())
                f.setBackground(farben[zahl]);
            else
                f.clearBackground();
        } else if (w == "ql") {
            absatz.setAlignment(Qt::AlignLeft);
        } else if (w == "qr") {
            absatz.setAlignment(Qt::AlignRight);
        } else if (w == "qc") {
            absatz.setAlignment(Qt::AlignHCenter);
        } else if (w == "qj") {
            absatz.setAlignment(Qt::AlignJustify);
        } else if (w == "li") {
            absatz.setLeftMargin(laenge());
        } else if (w == "ri") {
            absatz.setRightMargin(laenge());
        } else if (w == "fi") {
            absatz.setTextIndent(laenge());
        } else if (w == "sb") {
            absatz.setTopMargin(laenge());
        } else if (w == "sa") {
            absatz.setBottomMargin(laenge());
        } else if (w == "tqr") {
            tabArt = QTextOption::RightTab;
        } else if (w == "tqc") {
            tabArt = QTextOption::CenterTab;
        } else if (w == "tqdec") {
            tabArt = QTextOption::DelimiterTab;
        } else if (w == "tx" || w == "tb") {
            QList<QTextOption::Tab> tabs = absatz.tabPositions();
            if (tabs.size() < 64)
                tabs.append(QTextOption::Tab(laenge(), tabArt));
            absatz.setTabPositions(tabs);
            // The kind holds for one tab; the next is a left tab unless a word says otherwise.
            tabArt = QTextOption::LeftTab;
        } else if (w == "brdrl" || w == "brdrr" || w == "brdrt" || w == "brdrb") {
            const int bit = w == "brdrl" ? 1 : w == "brdrr" ? 2 : w == "brdrt" ? 4 : 8;
            // The sides add up bit by bit: \brdrl and \brdrr give 1 | 2 = 3, and \brdrdb makes it
            // 67. After \veskrahmen the number is complete and these words leave it alone.
            if (!absatz.hasProperty(AbsatzRahmenProperty) || !eigenerRahmen)
                absatz.setProperty(AbsatzRahmenProperty,
                                   absatz.intProperty(AbsatzRahmenProperty) | bit);
        } else if (w == "brdrdb") {
            if (absatz.hasProperty(AbsatzRahmenProperty) && !eigenerRahmen)
                absatz.setProperty(AbsatzRahmenProperty,
                                   absatz.intProperty(AbsatzRahmenProperty) | 64);
        } else if (w == "brdrw") {
            if (absatz.hasProperty(AbsatzRahmenProperty))
                absatz.setProperty(AbsatzRahmenBreiteProperty, std::clamp(zahl, 0, 32767));
        } else if (w == "brsp") {
            if (absatz.hasProperty(AbsatzRahmenProperty))
                absatz.setProperty(AbsatzRahmenAbstandProperty, std::clamp(zahl, 0, 32767));
        } else if (w == "veskrahmen") {
            absatz.setProperty(AbsatzRahmenProperty, zahl & 0xFF);
            eigenerRahmen = true;
        } else if (w == "paperw" || w == "paperh" || w == "margl" || w == "margt" || w == "margr"
                   || w == "margb") {
            static const QByteArray namen[] = {"paperw", "paperh", "margl",
                                               "margt",  "margr",  "margb"};
            for (int k = 0; k < 6; ++k)
                if (w == namen[k] && zahl >= 0 && zahl <= 0x7FFFFF) {
                    // The first page word fills all six values with defaults, so that none stays
                    // 0. A file with just \margl700 ends with 11906, 16840, 700, 1440, 1440, 1440.
                    if (!hatSeite)
                        for (int m = 0; m < 6; ++m)
                            seite[m] = m < 2 ? (m == 0 ? 11906 : 16840) : 1440;
                    hatSeite = true;
                    seite[k] = zahl;
                }
        }
    }

    // A text byte of the current destination.
    void zeichen(uint8_t c, bool maskiert = false)
    {
        Zustand &z = akt();
        if (z.ziel == Ziel::Bild) {
            if (std::isxdigit(c)) {
                // Two digits make a byte: "8" waits in halbByte, then "9" appends 0x89 and sets it
                // back to -1. Characters that are no hex digits are ignored.
                halbByte = halbByte < 0 ? hexWert(c)
                                        : (bildDaten.append(char(halbByte * 16 + hexWert(c))), -1);
            }
            return;
        }
        if (ueberspringen > 0) {
            --ueberspringen;
            return;
        }
        // The ";" ends a font entry. Setting the number to -1 keeps gruppeEnde from storing it
        // again and drops text up to the next \f.
        if (z.ziel == Ziel::Schriften && c == ';' && !maskiert) {
            if (schriftNummer >= 0 && !schriften.contains(schriftNummer))
                schriften.insert(schriftNummer, schriftName.trimmed());
            schriftNummer = -1;
            schriftName.clear();
            return;
        }
        if (z.ziel == Ziel::Farben) {
            if (c == ';') {
                // An entry without red, green or blue becomes an invalid colour but keeps its
                // place, so that the later indexes still fit.
                farben.append(farbeGesetzt ? farbe : QColor());
                farbe = QColor(0, 0, 0);
                farbeGesetzt = false;
            }
            return;
        }
        unicode(ansiCharToUnicode(c));
    }

    // Expects a hex digit. Setting bit 0x20 folds upper case to lower case, so "F" and "f" both
    // give 15.
    static int hexWert(uint8_t c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

    // A character of the current destination.
    void unicode(char16_t c)
    {
        // Control characters have no text in a document but the tab.
        if (c < 32 && c != u'\t')
            return;
        Zustand &z = akt();
        switch (z.ziel) {
        case Ziel::Schriften:
            if (schriftNummer >= 0 && schriftName.size() < 256)
                schriftName += QChar(c);
            return;
        case Ziel::FeldBefehl:
            // Name and instruction are capped, since outside input could make them grow without
            // end; what exceeds the limit is dropped.
            if (felder[size_t(z.feld)].befehl.size() < 4096)
                felder[size_t(z.feld)].befehl += QChar(c);
            return;
        case Ziel::VeskDaten:
            felder[size_t(z.feld)].daten += QChar(c);
            return;
        case Ziel::VeskTypDaten:
            felder[size_t(z.feld)].typDaten += QChar(c);
            return;
        case Ziel::Text:
            break;
        default:
            return;
        }
        QTextCharFormat f = laufFormat(z);
        std::vector<Lauf> &l = absatzInArbeit.laeufe;
        // Text of equal format joins the last run, so a new run starts at a format change or
        // behind a picture.
        if (!l.empty() && l.back().bild.isEmpty() && l.back().format == f)
            l.back().text += QChar(c);
        else
            l.push_back({QString(QChar(c)), f, {}});
    }

    // Completes the character format with the font, looked up by number, and the field mark. A
    // font number missing from the table leaves the family unset.
    QTextCharFormat laufFormat(const Zustand &z) const
    {
        QTextCharFormat f = z.zeichen;
        if (z.schrift >= 0 && schriften.contains(z.schrift))
            f.setFontFamilies({schriften.value(z.schrift)});
        // The field index goes in as a negative number, index 0 as -1 and index 4 as -5, so that
        // RtfLesen can tell it from real ids, which are positive.
        if (z.feld >= 0 && z.ergebnis)
            f.setProperty(FeldIdProperty, -(z.feld + 1)); // resolved when inserted
        return f;
    }

    void bildEnde(const Zustand &z)
    {
        QImage img;
        // Formats other than PNG and JPEG leave the image null, as does any picture after 10000
        // different ones; the picture is then dropped and the text goes on.
        if (z.bildArt != 0 && bilder.size() < 10000)
            img.loadFromData(bildDaten, z.bildArt == 1 ? "PNG" : "JPEG");
        bildDaten.clear();
        halbByte = -1;
        if (img.isNull())
            return;
        // The name comes from a hash of the pixels, so equal pictures share one resource.
        const QString name = QStringLiteral("veskbild-")
                             + QString::fromLatin1(
                                 QCryptographicHash::hash(
                                     QByteArray(reinterpret_cast<const char *>(img.constBits()),
                                                img.sizeInBytes()),
                                     QCryptographicHash::Sha1)
                                     .toHex()
                                     .left(20))
                             + QStringLiteral(".png");
        bilder.insert(name, img);
        QTextImageFormat f;
        // Takes the format of the group around \pict. The assignment replaces all properties, the
        // object type included, so type, name and size must be set after it.
        static_cast<QTextCharFormat &>(f) = laufFormat(stapel[stapel.size() - 2]);
        f.setObjectType(QTextFormat::ImageObject);
        f.setName(name);
        // Without a stated size the picture's pixels give it.
        f.setWidth(einheitenVon(z.picwgoal > 0 ? z.picwgoal : bildPixelTwips(img.width())));
        f.setHeight(einheitenVon(z.pichgoal > 0 ? z.pichgoal : bildPixelTwips(img.height())));
        absatzInArbeit.laeufe.push_back({QString(QChar::ObjectReplacementCharacter), f, name});
    }

    // Closes the paragraph in progress. Its format is taken now and not at its start, so paragraph
    // words after the text still count. The format stays for the next paragraph until a \pard
    // resets it.
    void absatzEnde(bool mitMarke)
    {
        if (!mitMarke && absatzInArbeit.laeufe.empty())
            return;
        absatzInArbeit.format = absatz;
        eigenerRahmen = false;
        absatzBegonnen = false;
        if (imTabellenAbsatz) {
            zelleInArbeit.absaetze.push_back(std::move(absatzInArbeit));
        } else {
            // An open table must be stored before this paragraph, or the two would change places
            // in the document.
            tabelleSchliessen();
            Element e;
            e.absatz = std::move(absatzInArbeit);
            elemente.push_back(std::move(e));
        }
        absatzInArbeit = Absatz();
    }

    void zelleEnde()
    {
        absatzInArbeit.format = absatz;
        // Stored even when empty, so every cell has at least one paragraph.
        zelleInArbeit.absaetze.push_back(std::move(absatzInArbeit));
        absatzInArbeit = Absatz();
        if (int(zeileInArbeit.zellen.size()) < kRtfHoechstSpalten) {
            // The cell takes the merge flags of the definition with the same number; cells beyond
            // the definitions have none. Cells above the limit are dropped with their text.
            const size_t k = zeileInArbeit.zellen.size();
            if (k < zellDefs.size()) {
                zelleInArbeit.hMerge = zellDefs[k].hMerge;
                zelleInArbeit.hErste = zellDefs[k].hErste;
                zelleInArbeit.vMerge = zellDefs[k].vMerge;
                zelleInArbeit.vErste = zellDefs[k].vErste;
            }
            zeileInArbeit.zellen.push_back(std::move(zelleInArbeit));
        }
        zelleInArbeit = Zelle();
    }

    void zeileEnde()
    {
        // Text left over without its \cell still becomes a cell and is not lost.
        if (!absatzInArbeit.laeufe.empty())
            zelleEnde();
        if (zeileInArbeit.zellen.empty())
            return;
        if (tabelleInArbeit.zeilen.size() < 32767)
            tabelleInArbeit.zeilen.push_back(std::move(zeileInArbeit));
        zeileInArbeit = Zeile();
        tabelleInArbeit.tabelle = true;
    }

    // Closes from the inside out, cell, row, table, since each step fills the next larger one.
    // With nothing open it does nothing, so calling it before each normal paragraph does no harm.
    void tabelleSchliessen()
    {
        if (!zelleInArbeit.absaetze.empty())
            zelleEnde();
        if (!zeileInArbeit.zellen.empty())
            zeileEnde();
        if (tabelleInArbeit.tabelle)
            elemente.push_back(std::move(tabelleInArbeit));
        tabelleInArbeit = Element();
    }

    const QByteArray &rtf;
    std::vector<Zustand> stapel;
    bool stern = false;
    bool ende = false;
    int ueberspringen = 0;
    // font and colour tables
    QHash<int, QString> schriften;
    int schriftNummer = -1;
    QString schriftName;
    QList<QColor> farben;
    QColor farbe;
    bool farbeGesetzt = false;
    // picture
    QByteArray bildDaten;
    // The first digit of a hex pair, or -1 when none is waiting.
    int halbByte = -1;
    // paragraphs and tables
    QTextBlockFormat absatz;
    bool imTabellenAbsatz = false;
    // The frame came from \veskrahmen, so the standard border words must not change its style.
    bool eigenerRahmen = false;
    bool absatzBegonnen = false; // a pard since the last paragraph mark
    QTextOption::TabType tabArt = QTextOption::LeftTab;
    Absatz absatzInArbeit;
    Zelle zelleInArbeit;
    Zeile zeileInArbeit;
    Element tabelleInArbeit;
    std::vector<ZellDef> zellDefs;
    ZellDef naechsteDef;
    std::vector<Element> elemente;
};

// The link target of a HYPERLINK instruction; empty for any other.
QString hyperlinkZiel(const QString &befehl)
{
    const QString b = befehl.trimmed();
    if (!b.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive))
        return {};
    const qsizetype q = b.indexOf(u'"');
    if (q >= 0) {
        const qsizetype e = b.indexOf(u'"', q + 1);
        // A missing closing quote takes the rest of the text. Without quotes the first word behind
        // HYPERLINK counts.
        return b.mid(q + 1, e < 0 ? -1 : e - q - 1);
    }
    return b.mid(9).trimmed().section(u' ', 0, 0);
}

QSet<int> feldIdsIn(const QTextDocument &d)
{
    QSet<int> ids;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (const int id = FeldIdVon(it.fragment().charFormat()); id > 0)
                ids.insert(id);
    return ids;
}

} // namespace

QByteArray RtfSchreiben(const QTextDocument &Dokument, int Von, int Bis)
{
    // A negative start is read as 0, while a negative end is passed on and means up to the end of
    // the document.
    RtfWriter w(Dokument, std::max(Von, 0), Bis);
    return w.schreiben();
}

// Parses into a temporary document, settles the field ids, replaces the marks on the runs and then
// inserts at the cursor. Returns false before any change to the target if the cursor has no
// document or the RTF is refused.
bool RtfLesen(const QByteArray &Rtf, QTextCursor &Ziel)
{
    QTextDocument *ziel = Ziel.document();
    if (!ziel)
        return false;
    RtfReader r(Rtf);
    if (!r.lesen())
        return false;
    QTextDocument tmp;
    r.erzeugen(tmp);

    // Field ids: the stored one unless the document has it already.
    QSet<int> belegt = feldIdsIn(*ziel);
    std::vector<int> neueIds(r.felder.size(), 0);
    int naechste = 1;
    for (size_t k = 0; k < r.felder.size(); ++k) {
        const Feld &f = r.felder[k];
        // A field over several paragraphs comes as one piece per paragraph.
        if (k > 0 && f.eigen && neueIds[k - 1] != 0) {
            const Feld &vorher = r.felder[k - 1];
            if (vorher.eigen && vorher.id == f.id && vorher.typ == f.typ && vorher.daten == f.daten
                && vorher.typDaten == f.typDaten) {
                neueIds[k] = neueIds[k - 1];
                continue;
            }
        }
        int id = f.eigen ? f.id : 0;
        // With ids 1 and 2 taken, a field stored as 2 gets 3. When all 65535 are in use it gets 0,
        // and its text stays without a field.
        if (id < 1 || id > 65535 || belegt.contains(id)) {
            while (naechste <= 65535 && belegt.contains(naechste))
                ++naechste;
            id = naechste <= 65535 ? naechste : 0;
        }
        if (id != 0)
            belegt.insert(id);
        neueIds[k] = id;
    }
    // The runs of each field get its data; collected first, since setting a
    // format merges fragments under a running iterator.
    struct Aenderung {
        int Anfang, Laenge;
        QTextCharFormat Format;
    };
    std::vector<Aenderung> aenderungen;
    for (QTextBlock b = tmp.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            QTextCharFormat f = fr.charFormat();
            const int roh = f.intProperty(FeldIdProperty);
            // Just negative values are marks set by laufFormat; a run without the property reads
            // as 0.
            if (roh >= 0)
                continue;
            const size_t k = size_t(-roh - 1);
            const Feld &feld = r.felder[k];
            const QString link = hyperlinkZiel(feld.befehl);
            // Neither own data nor a link: the mark is removed and the result stays as plain text.
            if (neueIds[k] == 0 || (!feld.eigen && link.isEmpty())) {
                f.clearProperty(FeldIdProperty);
            } else {
                f.setProperty(FeldIdProperty, neueIds[k]);
                f.setProperty(FeldTypProperty, feld.eigen ? std::max(feld.typ, 0) : 1);
                f.setProperty(FeldDataProperty, feld.eigen ? feld.daten : QString());
                // A foreign link is stored in the form feldAnfang expects, the target behind the
                // separator, so it is written as a HYPERLINK again when it contains a colon.
                f.setProperty(FeldTypeDataProperty,
                              feld.eigen ? feld.typDaten : QString(kFeldTrenner) + link);
                f.setProperty(FeldEditAttrProperty, feld.eigen ? feld.attr : 19);
            }
            aenderungen.push_back({fr.position(), fr.length(), f});
        }
    }
    QTextCursor c(&tmp);
    for (const Aenderung &a : aenderungen) {
        c.setPosition(a.Anfang);
        c.setPosition(a.Anfang + a.Laenge, QTextCursor::KeepAnchor);
        c.setCharFormat(a.Format);
    }

    // Must be asked before the insertion. Page size and margins are taken over into an empty
    // document alone; pasting leaves an existing layout as it is.
    const bool leer = ziel->isEmpty();
    // The pictures are registered before the text arrives, so that their names can be resolved as
    // soon as the fragment is laid out.
    for (auto it = r.bilder.cbegin(); it != r.bilder.cend(); ++it)
        ziel->addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
    // Makes the insertion a single undo step.
    Ziel.beginEditBlock();
    Ziel.insertFragment(QTextDocumentFragment(&tmp));
    Ziel.endEditBlock();
    if (leer && r.hatSeite) {
        // The names must stand in the order of RtfReader::seite: width, height, left, top, right,
        // bottom.
        const char *namen[] = {kSeitenBreite, kSeitenHoehe, kRandLinks,
                               kRandOben,     kRandRechts,  kRandUnten};
        for (int k = 0; k < 6; ++k)
            ziel->setProperty(namen[k], r.seite[k]);
    }
    return true;
}
