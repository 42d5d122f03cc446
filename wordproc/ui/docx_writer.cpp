/*
 * Turns a text document into the bytes of a DOCX package, a ZIP archive of XML parts and pictures.
 * DocxSchreiben drives it: DocxWriter walks the frames, blocks and fragments and streams the main
 * part, and zipArchiv packs the finished parts in memory. During the walk each encodable picture
 * is added to medien and its link to rels. The relationships part and the media files are built
 * from these two lists, so dokument() has to run before either is read.
 */
#include "wordproc/ui/docx_writer.h"

#include "wordproc/ui/document_parts.h"
#include "wordproc/ui/tav_text_control.h"
#include "wordproc/ui/text_fields.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QXmlStreamWriter>

#include <zip.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

const QString kW = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString kR = QStringLiteral(
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString kWp = QStringLiteral(
    "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing");
const QString kA = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
const QString kPic = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture");
// The relationship parts have a namespace of their own; kR is the one for attributes in the
// document that refer to a relationship, such as r:embed.
const QString kRelsNs = QStringLiteral(
    "http://schemas.openxmlformats.org/package/2006/relationships");
// Ends in a slash because beziehungen() appends the short type, such as "image" or "styles".
const QString kRelTyp = QStringLiteral(
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/");

// An inch is 914400 EMU or 1440 twips, and 914400 / 1440 = 635.
constexpr int kEmuJeTwip = 635;

// One link from the main part to another part. The document refers to it by id, typ is the short
// name completed by kRelTyp, and ziel is relative to the folder word: "media/bild1.png" means
// word/media/bild1.png.
struct Beziehung {
    QString id;
    QString typ;
    QString ziel;
    bool extern_ = false;
};

// Serves one document and one run of dokument(). A second run would append to medien and rels
// again and list each picture twice.
class DocxWriter {
public:
    explicit DocxWriter(const QTextDocument &d) : doc(d) {}

    // Writes the main part and fills medien and rels on the way. The private helpers write through
    // xml, which points to the local writer x, so they may be called only while this method runs.
    QByteArray dokument()
    {
        QByteArray out;
        QXmlStreamWriter x(&out);
        xml = &x;
        x.writeStartDocument(QStringLiteral("1.0"), true);
        // Namespaces declared before the first element are written on that element, here
        // w:document. This fixes the prefixes; otherwise the writer would make up its own.
        x.writeNamespace(kW, QStringLiteral("w"));
        x.writeNamespace(kR, QStringLiteral("r"));
        x.writeNamespace(kWp, QStringLiteral("wp"));
        x.writeNamespace(kA, QStringLiteral("a"));
        x.writeNamespace(kPic, QStringLiteral("pic"));
        x.writeStartElement(kW, QStringLiteral("document"));
        x.writeStartElement(kW, QStringLiteral("body"));
        rahmen(doc.rootFrame());
        // The section properties must be the last child of the body, so they follow all the text.
        // Page sizes and margins are in twips, as the document's properties are, and need no
        // conversion.
        x.writeStartElement(kW, QStringLiteral("sectPr"));
        x.writeEmptyElement(kW, QStringLiteral("pgSz"));
        wAttr(QStringLiteral("w"), seite(kSeitenBreite, 11906));
        wAttr(QStringLiteral("h"), seite(kSeitenHoehe, 16840));
        // The orientation is derived from the sizes: 16840 by 11906 is landscape, while a square
        // page gets no attribute and so counts as portrait.
        if (seite(kSeitenBreite, 11906) > seite(kSeitenHoehe, 16840))
            wAttr(QStringLiteral("orient"), QStringLiteral("landscape"));
        x.writeEmptyElement(kW, QStringLiteral("pgMar"));
        wAttr(QStringLiteral("top"), seite(kRandOben, 1440));
        wAttr(QStringLiteral("right"), seite(kRandRechts, 1440));
        wAttr(QStringLiteral("bottom"), seite(kRandUnten, 1440));
        wAttr(QStringLiteral("left"), seite(kRandLinks, 1440));
        wAttr(QStringLiteral("header"), 708);
        wAttr(QStringLiteral("footer"), 708);
        wAttr(QStringLiteral("gutter"), 0);
        x.writeEndElement(); // sectPr
        x.writeEndElement(); // body
        x.writeEndElement(); // document
        x.writeEndDocument();
        return out;
    }

    // Call after dokument(), since rels is empty before. The ids written here must match the
    // r:embed values in the main part, or the pictures are not found.
    QByteArray beziehungen() const
    {
        QByteArray out;
        QXmlStreamWriter x(&out);
        x.writeStartDocument(QStringLiteral("1.0"), true);
        x.writeDefaultNamespace(kRelsNs);
        x.writeStartElement(QStringLiteral("Relationships"));
        // The link to the styles part is fixed and not kept in rels. Its id cannot clash with the
        // pictures' ids, which start with "rIdBild".
        x.writeEmptyElement(QStringLiteral("Relationship"));
        x.writeAttribute(QStringLiteral("Id"), QStringLiteral("rIdStyles"));
        x.writeAttribute(QStringLiteral("Type"), kRelTyp + QStringLiteral("styles"));
        x.writeAttribute(QStringLiteral("Target"), QStringLiteral("styles.xml"));
        for (const Beziehung &b : rels) {
            x.writeEmptyElement(QStringLiteral("Relationship"));
            x.writeAttribute(QStringLiteral("Id"), b.id);
            x.writeAttribute(QStringLiteral("Type"), kRelTyp + b.typ);
            x.writeAttribute(QStringLiteral("Target"), b.ziel);
            if (b.extern_)
                x.writeAttribute(QStringLiteral("TargetMode"), QStringLiteral("External"));
        }
        x.writeEndElement();
        x.writeEndDocument();
        return out;
    }

    // Writes the styles part: the document's default font and size, and one default style each for
    // paragraphs and tables. The main part names no style, so these defaults apply throughout. It
    // does not depend on dokument().
    QByteArray formate() const
    {
        QByteArray out;
        QXmlStreamWriter x(&out);
        x.writeStartDocument(QStringLiteral("1.0"), true);
        x.writeNamespace(kW, QStringLiteral("w"));
        x.writeStartElement(kW, QStringLiteral("styles"));
        x.writeStartElement(kW, QStringLiteral("docDefaults"));
        x.writeStartElement(kW, QStringLiteral("rPrDefault"));
        x.writeStartElement(kW, QStringLiteral("rPr"));
        x.writeEmptyElement(kW, QStringLiteral("rFonts"));
        const QString schrift = doc.defaultFont().family();
        x.writeAttribute(kW, QStringLiteral("ascii"), schrift);
        x.writeAttribute(kW, QStringLiteral("hAnsi"), schrift);
        x.writeAttribute(kW, QStringLiteral("cs"), schrift);
        x.writeEmptyElement(kW, QStringLiteral("sz"));
        // A font sized in pixels reports a point size of -1; 12 points are used then. The value is
        // stored in half points, so 12 becomes 24.
        const qreal pt = doc.defaultFont().pointSizeF() > 0 ? doc.defaultFont().pointSizeF() : 12;
        x.writeAttribute(kW, QStringLiteral("val"), QString::number(qRound(pt * 2)));
        x.writeEndElement(); // rPr
        x.writeEndElement(); // rPrDefault
        x.writeEndElement(); // docDefaults
        x.writeStartElement(kW, QStringLiteral("style"));
        x.writeAttribute(kW, QStringLiteral("type"), QStringLiteral("paragraph"));
        x.writeAttribute(kW, QStringLiteral("default"), QStringLiteral("1"));
        x.writeAttribute(kW, QStringLiteral("styleId"), QStringLiteral("Standard"));
        x.writeEmptyElement(kW, QStringLiteral("name"));
        x.writeAttribute(kW, QStringLiteral("val"), QStringLiteral("Normal"));
        x.writeEndElement();
        x.writeStartElement(kW, QStringLiteral("style"));
        x.writeAttribute(kW, QStringLiteral("type"), QStringLiteral("table"));
        x.writeAttribute(kW, QStringLiteral("default"), QStringLiteral("1"));
        x.writeAttribute(kW, QStringLiteral("styleId"), QStringLiteral("NormaleTabelle"));
        x.writeEmptyElement(kW, QStringLiteral("name"));
        x.writeAttribute(kW, QStringLiteral("val"), QStringLiteral("Normal Table"));
        x.writeEndElement();
        x.writeEndElement(); // styles
        x.writeEndDocument();
        return out;
    }

    // A picture file for the package. The name has no folder; DocxSchreiben puts "word/media/"
    // before it, which must agree with the target set in bild().
    struct Medium {
        QString name;
        QByteArray daten;
    };
    std::vector<Medium> medien;

private:
    // Reads a page property of the document. The default applies only when the property is
    // missing; a value that is present but not numeric yields 0.
    int seite(const char *name, int standard) const
    {
        const QVariant v = doc.property(name);
        return v.isValid() ? v.toInt() : standard;
    }

    void wAttr(const QString &name, int wert) { wAttr(name, QString::number(wert)); }
    // Adds to the tag opened last, so it has to come before any content or further element is
    // written.
    void wAttr(const QString &name, const QString &wert) { xml->writeAttribute(kW, name, wert); }
    // A null val, the default, leaves out w:val, whereas an empty but non-null string would write
    // it as empty. The tag stays open until the next write, so callers can add more attributes
    // with wAttr directly afterwards.
    void leer(const QString &name, const QString &val = {})
    {
        xml->writeEmptyElement(kW, name);
        if (!val.isNull())
            wAttr(QStringLiteral("val"), val);
    }

    // Walks a frame in text order and calls itself for nested frames, whose paragraphs thus join
    // the surrounding text without a frame of their own.
    void rahmen(const QTextFrame *f)
    {
        for (auto it = f->begin(); !it.atEnd(); ++it) {
            if (const QTextFrame *kind = it.currentFrame()) {
                // A table is a frame too, so it has to be recognised first; treated as a plain
                // frame it would lose its rows and cells.
                if (const auto *t = qobject_cast<const QTextTable *>(kind))
                    tabelle(*t);
                else
                    rahmen(kind);
            } else {
                absatz(it.currentBlock());
            }
        }
    }

    // The schema prescribes the order of the children of w:pPr: borders, tabs, spacing, indents,
    // alignment. Keep that order when adding a property.
    void absatzFormat(const QTextBlockFormat &bf)
    {
        QXmlStreamWriter &x = *xml;
        x.writeStartElement(kW, QStringLiteral("pPr"));
        // The low four bits choose the sides: 1 left, 2 right, 4 top, 8 bottom. A value with none
        // of them, such as 64 alone, draws no border.
        if (bf.hasProperty(AbsatzRahmenProperty) && (bf.intProperty(AbsatzRahmenProperty) & 15)) {
            const int stil = bf.intProperty(AbsatzRahmenProperty);
            const int breite = bf.hasProperty(AbsatzRahmenBreiteProperty)
                                   ? bf.intProperty(AbsatzRahmenBreiteProperty)
                                   : 20;
            x.writeStartElement(kW, QStringLiteral("pBdr"));
            const QString seiten[] = {QStringLiteral("top"), QStringLiteral("left"),
                                      QStringLiteral("bottom"), QStringLiteral("right")};
            // Runs parallel to seiten, so both arrays must keep the same order. A value of 5 gives
            // a top line (4) and a left line (1); 69 gives the same two sides as double lines.
            const int bits[] = {4, 1, 8, 2};
            for (int i = 0; i < 4; ++i) {
                if (!(stil & bits[i]))
                    continue;
                leer(seiten[i], stil & 64 ? QStringLiteral("double") : QStringLiteral("single"));
                // The width is in twips and sz in eighths of a point: 20 twips are 1 point and
                // give 8. The limits 2 and 96 stand for a quarter point and 12 points.
                wAttr(QStringLiteral("sz"), std::clamp(breite * 8 / 20, 2, 96));
                // The distance is stored in whole points, so 50 twips become 2. A missing property
                // reads as 0.
                wAttr(QStringLiteral("space"),
                      std::clamp(bf.intProperty(AbsatzRahmenAbstandProperty) / 20, 0, 31));
                wAttr(QStringLiteral("color"), QStringLiteral("auto"));
            }
            x.writeEndElement();
        }
        const auto tabs = bf.tabPositions();
        if (!tabs.isEmpty()) {
            x.writeStartElement(kW, QStringLiteral("tabs"));
            for (const QTextOption::Tab &t : tabs) {
                leer(QStringLiteral("tab"), t.type == QTextOption::RightTab       ? "right"
                                            : t.type == QTextOption::CenterTab    ? "center"
                                            : t.type == QTextOption::DelimiterTab ? "decimal"
                                                                                  : "left");
                wAttr(QStringLiteral("pos"), twipsVon(t.position));
            }
            x.writeEndElement();
        }
        if (bf.topMargin() != 0 || bf.bottomMargin() != 0) {
            leer(QStringLiteral("spacing"));
            wAttr(QStringLiteral("before"), twipsVon(bf.topMargin()));
            wAttr(QStringLiteral("after"), twipsVon(bf.bottomMargin()));
        }
        // One element carries all the indents, so it is written as soon as one of them is not
        // zero.
        if (bf.leftMargin() != 0 || bf.rightMargin() != 0 || bf.textIndent() != 0) {
            leer(QStringLiteral("ind"));
            wAttr(QStringLiteral("left"), twipsVon(bf.leftMargin()));
            wAttr(QStringLiteral("right"), twipsVon(bf.rightMargin()));
            // A negative first line indent has to be given as a positive hanging value. With a
            // left margin of 720 twips and an indent of -360, hanging is 360 and the first line
            // starts at 360.
            if (bf.textIndent() < 0)
                wAttr(QStringLiteral("hanging"), -twipsVon(bf.textIndent()));
            else if (bf.textIndent() > 0)
                wAttr(QStringLiteral("firstLine"), twipsVon(bf.textIndent()));
        }
        // The mask removes the vertical flags. The first match counts, and left is what remains.
        const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
        leer(QStringLiteral("jc"), a & Qt::AlignHCenter   ? QStringLiteral("center")
                                   : a & Qt::AlignJustify ? QStringLiteral("both")
                                   : a & Qt::AlignRight   ? QStringLiteral("right")
                                                          : QStringLiteral("left"));
        x.writeEndElement();
    }

    // Writes the run properties, again in the order the schema prescribes, which is why underline
    // comes after size and shading after underline.
    void zeichenFormat(const QTextCharFormat &f)
    {
        QXmlStreamWriter &x = *xml;
        x.writeStartElement(kW, QStringLiteral("rPr"));
        const QString schrift = schriftVon(f, doc);
        x.writeEmptyElement(kW, QStringLiteral("rFonts"));
        wAttr(QStringLiteral("ascii"), schrift);
        wAttr(QStringLiteral("hAnsi"), schrift);
        wAttr(QStringLiteral("cs"), schrift);
        // Weights below bold, such as demi-bold, are written as normal text, because w:b knows
        // just on and off.
        if (f.fontWeight() >= QFont::Bold)
            leer(QStringLiteral("b"));
        if (f.fontItalic())
            leer(QStringLiteral("i"));
        if (f.fontStrikeOut())
            leer(QStringLiteral("strike"));
        // The colour name "#ff8000" loses its hash sign and becomes "FF8000", the form w:color
        // expects.
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
            leer(QStringLiteral("color"), f.foreground().color().name().mid(1).toUpper());
        // Sizes are in half points, so 10.5 becomes 21. Without a size of its own the text takes
        // the default from formate().
        if (f.fontPointSize() > 0)
            leer(QStringLiteral("sz"), QString::number(qRound(f.fontPointSize() * 2)));
        if (f.fontUnderline())
            leer(QStringLiteral("u"), QStringLiteral("single"));
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush) {
            // The pattern "clear" draws nothing over the fill, so the background colour shows
            // unmixed.
            leer(QStringLiteral("shd"), QStringLiteral("clear"));
            wAttr(QStringLiteral("color"), QStringLiteral("auto"));
            wAttr(QStringLiteral("fill"), f.background().color().name().mid(1).toUpper());
        }
        if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            leer(QStringLiteral("vertAlign"), QStringLiteral("superscript"));
        else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
            leer(QStringLiteral("vertAlign"), QStringLiteral("subscript"));
        x.writeEndElement();
    }

    // Text as runs: tabs and line breaks are elements of their own.
    void textLauf(const QTextCharFormat &f, const QString &text)
    {
        QXmlStreamWriter &x = *xml;
        x.writeStartElement(kW, QStringLiteral("r"));
        zeichenFormat(f);
        // Collects characters up to the next tab or line break. Surrogate pairs stay together, as
        // a piece is split at those characters alone. "a", tab, "b" gives a text element, a tab
        // element and a second text element.
        QString stueck;
        const auto ausgeben = [&] {
            // Avoids empty text elements, for example between two tabs in a row.
            if (stueck.isEmpty())
                return;
            x.writeStartElement(kW, QStringLiteral("t"));
            // Without this attribute a reader may drop spaces at the start or end of the piece,
            // and words of neighbouring runs would join.
            x.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
            x.writeCharacters(stueck);
            x.writeEndElement();
            stueck.clear();
        };
        for (const QChar ch : text) {
            if (ch == u'\t') {
                ausgeben();
                leer(QStringLiteral("tab"));
            } else if (ch == u'\u2028' || ch == u'\n') {
                ausgeben();
                leer(QStringLiteral("br"));
            } else if (ch.unicode() >= 32 && ch != QChar::ObjectReplacementCharacter
                       && ch.unicode() != 0xFFFE && ch.unicode() != 0xFFFF) {
                // What reaches neither branch is dropped: control characters below 32, U+FFFE and
                // U+FFFF are not allowed in XML 1.0, and the object replacement character merely
                // marks the place of an embedded object.
                stueck += ch;
            }
        }
        // Writes the rest after the last tab or break; without it the end of the text would be
        // lost.
        ausgeben();
        x.writeEndElement();
    }

    // Stores the picture as a part of the package and writes an inline drawing that refers to it.
    // A picture shown twice is stored twice.
    void bild(const QTextImageFormat &f)
    {
        const QImage img = bildVon(doc, f);
        const QByteArray png = bildAlsPng(img);
        // Leaves before anything is recorded, so a picture that is missing or cannot be encoded
        // uses no number and no relationship.
        if (png.isEmpty())
            return;
        // The number comes from the count of pictures stored so far and starts at 1. File name,
        // relationship id and drawing id share it, which keeps all three unique within the
        // document.
        const int n = int(medien.size()) + 1;
        const QString datei = QStringLiteral("bild%1.png").arg(n);
        medien.push_back({datei, png});
        const QString rid = QStringLiteral("rIdBild%1").arg(n);
        rels.push_back({rid, QStringLiteral("image"), QStringLiteral("media/") + datei});
        // A picture 100 pixels wide without a set width has 1500 twips, which makes 952500 EMU.
        // The product is formed in 64 bits because an int would overflow above about 3.38 million
        // twips.
        const QString cx = QString::number(qint64(bildBreite(f, img)) * kEmuJeTwip);
        const QString cy = QString::number(qint64(bildHoehe(f, img)) * kEmuJeTwip);
        QXmlStreamWriter &x = *xml;
        x.writeStartElement(kW, QStringLiteral("r"));
        x.writeStartElement(kW, QStringLiteral("drawing"));
        x.writeStartElement(kWp, QStringLiteral("inline"));
        x.writeEmptyElement(kWp, QStringLiteral("extent"));
        x.writeAttribute(QStringLiteral("cx"), cx);
        x.writeAttribute(QStringLiteral("cy"), cy);
        x.writeEmptyElement(kWp, QStringLiteral("docPr"));
        x.writeAttribute(QStringLiteral("id"), QString::number(n));
        x.writeAttribute(QStringLiteral("name"), datei);
        x.writeStartElement(kA, QStringLiteral("graphic"));
        x.writeStartElement(kA, QStringLiteral("graphicData"));
        x.writeAttribute(QStringLiteral("uri"), kPic);
        x.writeStartElement(kPic, QStringLiteral("pic"));
        x.writeStartElement(kPic, QStringLiteral("nvPicPr"));
        x.writeEmptyElement(kPic, QStringLiteral("cNvPr"));
        x.writeAttribute(QStringLiteral("id"), QString::number(n));
        x.writeAttribute(QStringLiteral("name"), datei);
        x.writeEmptyElement(kPic, QStringLiteral("cNvPicPr"));
        x.writeEndElement(); // nvPicPr
        x.writeStartElement(kPic, QStringLiteral("blipFill"));
        x.writeEmptyElement(kA, QStringLiteral("blip"));
        x.writeAttribute(kR, QStringLiteral("embed"), rid);
        x.writeStartElement(kA, QStringLiteral("stretch"));
        x.writeEmptyElement(kA, QStringLiteral("fillRect"));
        x.writeEndElement();
        x.writeEndElement(); // blipFill
        x.writeStartElement(kPic, QStringLiteral("spPr"));
        x.writeStartElement(kA, QStringLiteral("xfrm"));
        x.writeEmptyElement(kA, QStringLiteral("off"));
        x.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
        x.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
        x.writeEmptyElement(kA, QStringLiteral("ext"));
        // The shape repeats the size given in the extent element above; both come from cx and cy
        // so that they cannot differ.
        x.writeAttribute(QStringLiteral("cx"), cx);
        x.writeAttribute(QStringLiteral("cy"), cy);
        x.writeEndElement(); // xfrm
        x.writeStartElement(kA, QStringLiteral("prstGeom"));
        x.writeAttribute(QStringLiteral("prst"), QStringLiteral("rect"));
        x.writeEmptyElement(kA, QStringLiteral("avLst"));
        x.writeEndElement();
        x.writeEndElement(); // spPr
        x.writeEndElement(); // pic
        x.writeEndElement(); // graphicData
        x.writeEndElement(); // graphic
        x.writeEndElement(); // inline
        x.writeEndElement(); // drawing
        x.writeEndElement(); // r
    }

    // Writes one of the marks "begin", "separate" or "end" in a run of its own. Each field needs
    // them in this order, with the instruction between the first two and the shown text between
    // the last two.
    void feldZeichen(const QString &art)
    {
        xml->writeStartElement(kW, QStringLiteral("r"));
        leer(QStringLiteral("fldChar"));
        wAttr(QStringLiteral("fldCharType"), art);
        xml->writeEndElement();
    }

    // Quotes an argument of a field instruction and puts a backslash before quotes and
    // backslashes, so that a"b becomes "a\"b" and does not end the argument early.
    static QString feldArgument(const QString &s)
    {
        QString out = QStringLiteral("\"");
        for (const QChar ch : s) {
            if (ch == u'"' || ch == u'\\')
                out += u'\\';
            out += ch;
        }
        return out + u'"';
    }

    // A complex field: its instruction keeps the field's id, type and data.
    void feldAnfang(const QTextCharFormat &f)
    {
        const int typ = f.intProperty(FeldTypProperty);
        const QString typDaten = f.stringProperty(FeldTypeDataProperty);
        // Takes the part after the first separator. Without one, indexOf gives -1 and mid(0) keeps
        // the whole string.
        const QString ziel = typDaten.mid(typDaten.indexOf(kFeldTrenner) + 1);
        QString befehl;
        // A type 1 field whose target contains a colon becomes an ordinary hyperlink, which
        // carries just the target. Other fields, including type 1 without a colon, get the
        // VESKFELD instruction with id, type, edit attribute and both data strings. The strings
        // are appended after the arg() calls, so a "%1" inside them stays as it is.
        if (typ == 1 && ziel.contains(u':'))
            befehl = QStringLiteral(" HYPERLINK ") + feldArgument(ziel) + u' ';
        else
            befehl = QStringLiteral(" VESKFELD %1 %2 %3 ")
                         .arg(FeldIdVon(f))
                         .arg(typ)
                         .arg(f.intProperty(FeldEditAttrProperty))
                     + feldArgument(f.stringProperty(FeldDataProperty)) + u' '
                     + feldArgument(typDaten) + u' ';
        feldZeichen(QStringLiteral("begin"));
        xml->writeStartElement(kW, QStringLiteral("r"));
        xml->writeStartElement(kW, QStringLiteral("instrText"));
        // The instruction begins and ends with a space, which has to survive reading.
        xml->writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        xml->writeCharacters(befehl);
        xml->writeEndElement();
        xml->writeEndElement();
        // The runs that absatz() writes next are the field's shown text, until it writes "end".
        feldZeichen(QStringLiteral("separate"));
    }

    void absatz(const QTextBlock &b)
    {
        QXmlStreamWriter &x = *xml;
        x.writeStartElement(kW, QStringLiteral("p"));
        absatzFormat(b.blockFormat());
        // The marker goes out as ordinary text followed by a tab, in the block's character format;
        // no numbering is defined in the package.
        if (b.textList())
            textLauf(b.charFormat(), listenText(b) + u'\t');
        // Id of the field now open, 0 for none. Neighbouring fragments with the same id share one
        // field: the ids 0, 7, 7, 0 put "begin" before the second fragment and "end" before the
        // fourth.
        int offenesFeld = 0;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const QTextCharFormat f = fr.charFormat();
            const int id = FeldIdVon(f);
            if (id != offenesFeld) {
                // The old field is closed before a new one begins; otherwise a direct change from
                // one id to another would nest the two.
                if (offenesFeld != 0)
                    feldZeichen(QStringLiteral("end"));
                if (id != 0)
                    feldAnfang(f);
                offenesFeld = id;
            }
            if (f.isImageFormat()) {
                // Neighbouring pictures with the same format can share one fragment, which then
                // has one placeholder character for each, so its length is the number of pictures.
                for (int i = 0; i < fr.length(); ++i)
                    bild(f.toImageFormat());
            } else {
                textLauf(f, fr.text());
            }
        }
        // A field is closed with its paragraph. One that runs on into the next block is begun
        // again there, because the next call starts with 0.
        if (offenesFeld != 0)
            feldZeichen(QStringLiteral("end"));
        x.writeEndElement();
    }

    // Writes the grid, then the rows. Word's format handles the two kinds of merged cells
    // differently: a cell across columns appears once with gridSpan, while a cell across rows
    // needs an entry in each row.
    void tabelle(const QTextTable &t)
    {
        QXmlStreamWriter &x = *xml;
        const std::vector<int> breiten = spaltenBreiten(doc, t);
        x.writeStartElement(kW, QStringLiteral("tbl"));
        x.writeStartElement(kW, QStringLiteral("tblPr"));
        leer(QStringLiteral("tblW"));
        wAttr(QStringLiteral("w"), 0);
        wAttr(QStringLiteral("type"), QStringLiteral("auto"));
        x.writeStartElement(kW, QStringLiteral("tblBorders"));
        for (const char *seite : {"top", "left", "bottom", "right", "insideH", "insideV"}) {
            leer(QString::fromLatin1(seite), QStringLiteral("single"));
            wAttr(QStringLiteral("sz"), 4);
            wAttr(QStringLiteral("space"), 0);
            wAttr(QStringLiteral("color"), QStringLiteral("auto"));
        }
        x.writeEndElement();
        x.writeEndElement(); // tblPr
        x.writeStartElement(kW, QStringLiteral("tblGrid"));
        for (const int w : breiten) {
            leer(QStringLiteral("gridCol"));
            wAttr(QStringLiteral("w"), w);
        }
        x.writeEndElement();
        for (int r = 0; r < t.rows(); ++r) {
            x.writeStartElement(kW, QStringLiteral("tr"));
            for (int c = 0; c < t.columns(); ++c) {
                // For a position inside a merged cell, cellAt returns the merged cell, whose row
                // and column are those of its top left corner. The tests below rely on this.
                const QTextTableCell z = t.cellAt(r, c);
                if (z.column() != c)
                    continue; // covered by a cell to the left
                int breite = 0;
                // A merged cell is as wide as the columns it covers: two columns of 3000 give
                // 6000.
                for (int k = c; k < c + z.columnSpan() && k < int(breiten.size()); ++k)
                    breite += breiten[size_t(k)];
                x.writeStartElement(kW, QStringLiteral("tc"));
                x.writeStartElement(kW, QStringLiteral("tcPr"));
                leer(QStringLiteral("tcW"));
                wAttr(QStringLiteral("w"), breite);
                wAttr(QStringLiteral("type"), QStringLiteral("dxa"));
                if (z.columnSpan() > 1)
                    leer(QStringLiteral("gridSpan"), QString::number(z.columnSpan()));
                // A cell over rows 0 and 1 gets "restart" with its content in row 0, and
                // "continue" in row 1.
                if (z.rowSpan() > 1)
                    leer(QStringLiteral("vMerge"),
                         z.row() == r ? QStringLiteral("restart") : QStringLiteral("continue"));
                x.writeEndElement(); // tcPr
                if (z.row() == r) {
                    // The content is found by text position. An empty cell still has one block, so
                    // it yields the paragraph that each cell must contain.
                    for (QTextBlock b = doc.findBlock(z.firstPosition());
                         b.isValid() && b.position() <= z.lastPosition(); b = b.next())
                        absatz(b);
                } else {
                    // The continued part of a merged cell has no content of its own, but a cell
                    // without a paragraph is invalid.
                    x.writeEmptyElement(kW, QStringLiteral("p"));
                }
                x.writeEndElement(); // tc
            }
            x.writeEndElement(); // tr
        }
        x.writeEndElement(); // tbl
    }

    // Held by reference, so the document must outlive the writer.
    const QTextDocument &doc;
    QXmlStreamWriter *xml = nullptr;
    std::vector<Beziehung> rels;
};

// Tells a reader the type of each part, by extension or by name. A picture format other than PNG
// would need a Default entry here as well.
QByteArray inhaltsTypen()
{
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Default Extension=\"png\" ContentType=\"image/png\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/"
        "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "<Override PartName=\"/word/styles.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/"
        ">"
        "</Types>");
}

// The entry point of the package: it leads a reader to word/document.xml, so this target and the
// part name in DocxSchreiben must agree.
QByteArray paketBeziehungen()
{
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "officeDocument\" Target=\"word/document.xml\"/>"
        "</Relationships>");
}

// Lets unique_ptr give back its reference to the source on each way out of zipArchiv.
struct ZipQuelleFrei {
    void operator()(zip_source_t *q) const { zip_source_free(q); }
};

// The archive of the named parts, in memory; empty when libzip fails.
QByteArray zipArchiv(const std::vector<std::pair<QString, QByteArray>> &teile)
{
    zip_error_t fehler;
    zip_error_init(&fehler);
    // Starts with an empty buffer that libzip enlarges as the archive is written to it.
    std::unique_ptr<zip_source_t, ZipQuelleFrei> quelle(
        zip_source_buffer_create(nullptr, 0, 0, &fehler));
    zip_error_fini(&fehler);
    if (!quelle)
        return {};
    zip_error_init(&fehler);
    // On success the archive takes over a reference to the source; on failure it does not, and
    // quelle alone frees it.
    zip_t *za = zip_open_from_source(quelle.get(), ZIP_TRUNCATE, &fehler);
    zip_error_fini(&fehler);
    if (!za)
        return {};
    zip_source_keep(quelle.get()); // the archive frees its reference on close
    for (const auto &[name, daten] : teile) {
        // The final 0 tells libzip not to free the data. It is not copied either and is read when
        // the archive is closed, so teile must stay unchanged until then.
        zip_source_t *s = zip_source_buffer(za, daten.constData(), zip_uint64_t(daten.size()), 0);
        if (!s || zip_file_add(za, name.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8) < 0) {
            // The archive owns s only after a successful add, so it is freed here. A null s is
            // accepted.
            zip_source_free(s);
            zip_discard(za);
            return {};
        }
    }
    // The archive is actually written here. If that fails it stays open and has to be discarded.
    if (zip_close(za) != 0) {
        zip_discard(za);
        return {};
    }
    QByteArray out;
    // The finished archive is now read back from the buffer, which our own reference has kept
    // alive.
    if (zip_source_open(quelle.get()) < 0)
        return {};
    char puffer[65536];
    zip_int64_t n;
    while ((n = zip_source_read(quelle.get(), puffer, sizeof puffer)) > 0)
        out.append(puffer, qsizetype(n));
    zip_source_close(quelle.get());
    // The loop ends with 0 at the end of the data and with a negative value on an error; a partly
    // read archive is not returned.
    return n < 0 ? QByteArray() : out;
}

} // namespace

// Ausgabe is cleared first and stays empty on failure, so the result is true exactly when it holds
// an archive.
bool DocxSchreiben(const QTextDocument &Dokument, QByteArray &Ausgabe)
{
    Ausgabe.clear();
    DocxWriter w(Dokument);
    std::vector<std::pair<QString, QByteArray>> teile;
    teile.emplace_back(QStringLiteral("[Content_Types].xml"), inhaltsTypen());
    teile.emplace_back(QStringLiteral("_rels/.rels"), paketBeziehungen());
    // Must come before the relationships and the loop over medien, because this call fills both
    // lists.
    teile.emplace_back(QStringLiteral("word/document.xml"), w.dokument());
    teile.emplace_back(QStringLiteral("word/styles.xml"), w.formate());
    teile.emplace_back(QStringLiteral("word/_rels/document.xml.rels"), w.beziehungen());
    for (const auto &m : w.medien)
        teile.emplace_back(QStringLiteral("word/media/") + m.name, m.daten);
    Ausgabe = zipArchiv(teile);
    return !Ausgabe.isEmpty();
}
