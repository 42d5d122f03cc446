/*
 * Saves a QTextDocument, or a part of it, as a compact binary format and builds a document from
 * such data again. The writer walks frames, tables and paragraphs, collects every distinct format
 * in one numbered table and puts out tagged sections, each with its length. The reader first turns
 * all bytes into a Gelesen model and checks numbers, sizes and nesting there; only then does
 * Aufbau change the target document, so bad data leaves it untouched. Writer and reader mirror
 * each other field by field, so a change to one needs the same change in the other.
 */
#include "wordproc/ui/own_format.h"

#include "wordproc/ui/document_parts.h"
#include "wordproc/ui/text_fields.h"

#include <QBrush>
#include <QBuffer>
#include <QColor>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPen>
#include <QPixmap>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <bit>
#include <cstring>
#include <map>
#include <vector>

namespace {

// Limits for damaged or hostile data; far beyond any real document.
constexpr int kMaxTiefe = 24;
// Both limits apply to a table: 4000 rows by 50 columns make 200000 cells and pass, 4000 by 51
// make 204000 and are refused.
constexpr int kMaxTabellenSeite = 4000;
constexpr qint64 kMaxTabellenZellen = 200000;
constexpr int kMaxBildKante = 16384;

// The tag byte at the start of a section, followed by a 32-bit length that counts neither the tag
// nor itself. The values are stored in the data, so changing one makes existing documents
// unreadable.
enum Abschnitt : quint8 {
    abSeite = 'L',
    abFormate = 'F',
    abBild = 'P',
    abKopfFuss = 'H',
    abRumpf = 'B',
};

enum Element : quint8 {
    elAbsatz = 1,
    elTabelle = 2,
    elRahmen = 3,
};

// The byte ahead of each property value; waStift is 11. These numbers are stored too, so a new
// kind belongs at the end. A value carries no length, so the reader cannot step over a kind it
// does not know and gives up the whole data.
enum WertArt : quint8 {
    waBool = 1,
    waInt,
    waDouble,
    waText,
    waFarbe,
    waPinsel,
    waLaenge,
    waLaengen,
    waTexte,
    waTabs,
    waStift,
};

// --- Writing ------------------------------------------------------------------

class Ausgabe {
public:
    QByteArray Daten;

    void u8(quint8 v) { Daten.append(char(v)); }
    // Numbers go out with the low byte first whatever the machine's own order: 0x1234 becomes 34
    // 12.
    void u16(quint16 v)
    {
        u8(quint8(v));
        u8(quint8(v >> 8));
    }
    void u32(quint32 v)
    {
        for (int i = 0; i < 4; ++i)
            u8(quint8(v >> (8 * i)));
    }
    void i32(qint32 v) { u32(quint32(v)); }
    void f64(double v)
    {
        // The bits of the double are kept exactly, low half first. 1.0 becomes six zero bytes,
        // then F0 3F.
        const auto b = std::bit_cast<quint64>(v);
        u32(quint32(b));
        u32(quint32(b >> 32));
    }
    void text(const QString &s)
    {
        // The length counts UTF-16 units, not bytes or visible characters: "ab" takes 4 + 4 bytes,
        // and a character outside the basic plane counts as two.
        u32(quint32(s.size()));
        for (QChar c : s)
            u16(c.unicode());
    }
    void bytes(const QByteArray &b)
    {
        u32(quint32(b.size()));
        Daten.append(b);
    }
    void farbe(const QColor &c)
    {
        // An invalid colour still takes its four colour bytes, so a colour is five bytes long in
        // either case and the reader can fetch it without a branch.
        u8(c.isValid() ? 1 : 0);
        u32(c.rgba());
    }
    // Opens a section or a counted list whose size is filled in later.
    qsizetype platzhalter()
    {
        // Returns the offset of four zero bytes that setze() overwrites later. A section's length
        // is then the size now, less that offset, less 4: with the placeholder at 9 and 50 bytes
        // of content the size is 63, and 63 - 9 - 4 = 50.
        const qsizetype p = Daten.size();
        u32(0);
        return p;
    }
    void setze(qsizetype Stelle, quint32 v)
    {
        for (int i = 0; i < 4; ++i)
            Daten[Stelle + i] = char(quint8(v >> (8 * i)));
    }
};

// Writes the kind byte and the value, or returns false for a value this format cannot hold. The
// refusals come before anything is written. The caller then drops that property alone and keeps
// the rest of the format.
bool wertSchreiben(Ausgabe &A, const QVariant &V)
{
    switch (V.typeId()) {
    case QMetaType::Bool:
        A.u8(waBool);
        A.u8(V.toBool() ? 1 : 0);
        return true;
    case QMetaType::Int:
        A.u8(waInt);
        A.i32(V.toInt());
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        A.u8(waDouble);
        A.f64(V.toDouble());
        return true;
    case QMetaType::QString:
        A.u8(waText);
        A.text(V.toString());
        return true;
    case QMetaType::QColor:
        A.u8(waFarbe);
        A.farbe(V.value<QColor>());
        return true;
    case QMetaType::QBrush: {
        // Patterns, gradients and textures have no form here; a brush is kept if it is solid or
        // empty.
        const QBrush B = V.value<QBrush>();
        if (B.style() != Qt::SolidPattern && B.style() != Qt::NoBrush)
            return false;
        A.u8(waPinsel);
        A.u8(quint8(B.style()));
        A.farbe(B.color());
        return true;
    }
    case QMetaType::QPen: {
        const QPen P = V.value<QPen>();
        A.u8(waStift);
        A.u8(quint8(P.style()));
        A.f64(P.widthF());
        A.farbe(P.color());
        return true;
    }
    case QMetaType::QStringList: {
        A.u8(waTexte);
        const QStringList L = V.toStringList();
        A.u32(quint32(L.size()));
        for (const QString &s : L)
            A.text(s);
        return true;
    }
    default:
        break;
    }
    if (V.typeId() == qMetaTypeId<QTextLength>()) {
        const QTextLength L = V.value<QTextLength>();
        A.u8(waLaenge);
        A.u8(quint8(L.type()));
        A.f64(L.rawValue());
        return true;
    }
    if (V.typeId() == qMetaTypeId<QList<QTextLength>>()) {
        const auto L = V.value<QList<QTextLength>>();
        A.u8(waLaengen);
        A.u32(quint32(L.size()));
        for (const QTextLength &l : L) {
            A.u8(quint8(l.type()));
            A.f64(l.rawValue());
        }
        return true;
    }
    if (V.typeId() == QMetaType::QVariantList) {
        // Tab positions are the only list a text format holds.
        const QVariantList L = V.toList();
        for (const QVariant &e : L)
            if (e.typeId() != qMetaTypeId<QTextOption::Tab>())
                return false;
        A.u8(waTabs);
        A.u32(quint32(L.size()));
        for (const QVariant &e : L) {
            const auto t = e.value<QTextOption::Tab>();
            A.f64(t.position);
            A.u8(quint8(t.type));
            A.u16(t.delimiter.unicode());
        }
        return true;
    }
    return false;
}

// A format as bytes: its type and the properties this form can hold. The
// object index ties a format to one document's objects and is left out.
QByteArray formatBytes(const QTextFormat &F)
{
    Ausgabe A;
    A.i32(F.type());
    const qsizetype anzahl = A.platzhalter();
    quint32 n = 0;
    const auto props = F.properties();
    for (auto it = props.cbegin(); it != props.cend(); ++it) {
        if (it.key() == QTextFormat::ObjectIndex)
            continue;
        Ausgabe W;
        // Key and value go into a buffer of their own first, so that a refused value leaves no
        // stray key behind. The number of properties is known only after the loop, hence the
        // placeholder above.
        W.u32(quint32(it.key()));
        if (!wertSchreiben(W, it.value()))
            continue;
        A.Daten.append(W.Daten);
        ++n;
    }
    A.setze(anzahl, n);
    return A.Daten;
}

// Walks the content of one or more documents and gathers what they share: the format table, the
// names of the pictures used and the list numbers. One object serves the body and all header and
// footer areas, so a format number means the same in every section.
class Schreiber {
public:
    QByteArray Formate;
    quint32 FormatAnzahl = 0;
    QSet<QString> Bilder;

    quint32 format(const QTextFormat &F)
    {
        // Two formats are the same if their bytes are. The properties come from a sorted map, so
        // equal formats give equal bytes, and a repeated one gets its earlier number. The number
        // is the position in the format section, so entries may be appended but not reordered.
        const QByteArray b = formatBytes(F);
        auto it = FIndex.constFind(b);
        if (it != FIndex.cend())
            return *it;
        Formate.append(b);
        FIndex.insert(b, FormatAnzahl);
        return FormatAnzahl++;
    }

    void rumpf(Ausgabe &A, QTextFrame *Rahmen) { elemente(A, Rahmen->begin()); }

private:
    // The paragraphs, tables and frames from It to the end of its frame,
    // counted.
    void elemente(Ausgabe &A, QTextFrame::iterator It)
    {
        const qsizetype anzahl = A.platzhalter();
        quint32 n = 0;
        for (; !It.atEnd(); ++It, ++n) {
            // A table is also a QTextFrame, so the cast to QTextTable decides between the two.
            // Frames and cells call back into this walk, which is how nested content is written.
            if (QTextFrame *kind = It.currentFrame()) {
                if (auto *t = qobject_cast<QTextTable *>(kind)) {
                    tabelle(A, t);
                } else {
                    A.u8(elRahmen);
                    A.u32(format(kind->frameFormat()));
                    rumpf(A, kind);
                }
            } else {
                absatz(A, It.currentBlock());
            }
        }
        A.setze(anzahl, n);
    }

    void absatz(Ausgabe &A, const QTextBlock &B)
    {
        A.u8(elAbsatz);
        A.u32(format(B.blockFormat()));
        A.u32(format(B.charFormat()));
        // Lists are numbered 0, 1, 2 in the order they are first met, and paragraphs with the same
        // number belong to one list. The number replaces the object index that formatBytes leaves
        // out. The list format follows only if the number is not -1, and the reader depends on
        // that.
        if (QTextList *l = B.textList()) {
            auto it = FListen.find(l);
            if (it == FListen.end())
                it = FListen.emplace(l, qint32(FListen.size())).first;
            A.i32(it->second);
            A.u32(format(l->format()));
        } else {
            A.i32(-1);
        }
        const qsizetype anzahl = A.platzhalter();
        quint32 n = 0;
        for (auto f = B.begin(); !f.atEnd(); ++f) {
            const QTextFragment frag = f.fragment();
            if (!frag.isValid())
                continue;
            const QTextCharFormat cf = frag.charFormat();
            // A picture named by an absolute path is kept as that file's name.
            if (cf.isImageFormat() && !QFileInfo(cf.toImageFormat().name()).isAbsolute())
                Bilder.insert(cf.toImageFormat().name());
            A.u32(format(cf));
            A.text(frag.text());
            ++n;
        }
        A.setze(anzahl, n);
    }

    void tabelle(Ausgabe &A, QTextTable *T)
    {
        A.u8(elTabelle);
        A.u32(format(T->format()));
        A.u32(quint32(T->rows()));
        A.u32(quint32(T->columns()));
        const qsizetype anzahl = A.platzhalter();
        quint32 n = 0;
        for (int r = 0; r < T->rows(); ++r)
            for (int c = 0; c < T->columns(); ++c) {
                const QTextTableCell z = T->cellAt(r, c);
                // For a square inside a merged cell cellAt returns the merged cell, whose row and
                // column are those of its top left corner. A 2 by 2 table with its top row merged
                // thus writes three cells: (0,0) spanning two columns, (1,0) and (1,1).
                if (z.row() != r || z.column() != c)
                    continue; // covered by a merged cell
                A.u32(quint32(r));
                A.u32(quint32(c));
                A.u32(quint32(z.rowSpan()));
                A.u32(quint32(z.columnSpan()));
                A.u32(format(z.format()));
                elemente(A, z.begin());
                ++n;
            }
        A.setze(anzahl, n);
    }

    QHash<QByteArray, quint32> FIndex;
    std::map<QTextList *, qint32> FListen;
};

// Qt lets a picture resource be an image, a pixmap or the raw bytes of an image file. Anything
// else gives a null image, and bildDaten takes that as a sign to look further.
QImage bildAusRessource(const QVariant &R)
{
    if (R.typeId() == QMetaType::QImage)
        return R.value<QImage>();
    if (R.typeId() == QMetaType::QPixmap)
        return R.value<QPixmap>().toImage();
    if (R.typeId() == QMetaType::QByteArray)
        return QImage::fromData(R.toByteArray());
    return {};
}

// The picture as PNG, from the body or one of the header and footer areas.
QByteArray bildDaten(const QTextDocument &Dok, const QString &Name)
{
    // The body's picture wins; the areas are asked in turn only while none has been found.
    QImage bild = bildAusRessource(Dok.resource(QTextDocument::ImageResource, QUrl(Name)));
    for (int bit : {1, 2, 4, 8})
        if (const QTextDocument *kf = KopfFussteil(Dok, bit); bild.isNull() && kf)
            bild = bildAusRessource(kf->resource(QTextDocument::ImageResource, QUrl(Name)));
    return bildAlsPng(bild);
}

void dokumentSchreiben(const QTextDocument &Dok, Ausgabe &A)
{
    A.Daten.append(kEigenformatKennung, 4);
    A.u16(kEigenformatVersion);
    A.u16(0);

    A.u8(abSeite);
    const qsizetype seite = A.platzhalter();
    for (const char *p :
         {kSeitenBreite, kSeitenHoehe, kRandLinks, kRandOben, kRandRechts, kRandUnten})
        A.i32(Dok.property(p).toInt());
    A.i32(Dok.property(kKopfFussBits).toInt());
    A.text(Dok.defaultFont().family());
    A.f64(Dok.defaultFont().pointSizeF());
    A.setze(seite, quint32(A.Daten.size() - seite - 4));

    // Body and areas are written to a side buffer first, because walking them is what fills the
    // format table and the picture set. That buffer is appended last: the reader checks each
    // format number as it meets it and needs the table by then.
    Schreiber S;
    Ausgabe Teile;
    for (int bit : {1, 2, 4, 8}) {
        QTextDocument *kf = KopfFussteil(Dok, bit);
        if (!kf)
            continue;
        Teile.u8(abKopfFuss);
        const qsizetype p = Teile.platzhalter();
        Teile.i32(bit);
        // Areas share the body's format table.
        S.rumpf(Teile, kf->rootFrame());
        Teile.setze(p, quint32(Teile.Daten.size() - p - 4));
    }
    Teile.u8(abRumpf);
    const qsizetype r = Teile.platzhalter();
    S.rumpf(Teile, Dok.rootFrame());
    Teile.setze(r, quint32(Teile.Daten.size() - r - 4));

    A.u8(abFormate);
    // The extra 4 is the count ahead of the formats: 90 bytes of formats make a section of 94.
    A.u32(quint32(S.Formate.size() + 4));
    A.u32(S.FormatAnzahl);
    A.Daten.append(S.Formate);

    for (const QString &name : S.Bilder) {
        // A picture that cannot be found or encoded gets no section. The text run that names it is
        // still written, so only the image data is missing.
        const QByteArray png = bildDaten(Dok, name);
        if (png.isEmpty())
            continue;
        A.u8(abBild);
        const qsizetype p = A.platzhalter();
        A.text(name);
        A.bytes(png);
        A.setze(p, quint32(A.Daten.size() - p - 4));
    }
    A.Daten.append(Teile.Daten);
}

// --- Reading ------------------------------------------------------------------

class Leser {
public:
    Leser(QByteArrayView D) : FD(D) {}

    bool Fehler = false;
    QString Grund;

    qsizetype rest() const { return FD.size() - FPos; }
    qsizetype pos() const { return FPos; }
    bool fehler(const char *g)
    {
        if (!Fehler) {
            Fehler = true;
            Grund = QString::fromLatin1(g);
        }
        return false;
    }
    bool braucht(qsizetype n) { return n <= rest() ? true : fehler("Daten zu kurz"); }
    quint8 u8()
    {
        if (!braucht(1))
            return 0;
        return quint8(FD[FPos++]);
    }
    quint16 u16()
    {
        if (!braucht(2))
            return 0;
        const quint16 v = quint16(quint8(FD[FPos])) | quint16(quint8(FD[FPos + 1])) << 8;
        FPos += 2;
        return v;
    }
    quint32 u32()
    {
        if (!braucht(4))
            return 0;
        quint32 v = 0;
        for (int i = 0; i < 4; ++i)
            v |= quint32(quint8(FD[FPos + i])) << (8 * i);
        FPos += 4;
        return v;
    }
    qint32 i32() { return qint32(u32()); }
    double f64()
    {
        const quint64 lo = u32();
        const quint64 hi = u32();
        return std::bit_cast<double>(lo | hi << 32);
    }
    // A count of items each at least Mindest bytes long.
    quint32 anzahl(qsizetype Mindest)
    {
        // Checks a count against the bytes left before anyone reserves memory for it. With 2400
        // bytes left and cells of at least 24 bytes, 100 is the highest count accepted. Mindest
        // must not exceed the true minimum of an item, or valid data would be refused.
        const quint32 n = u32();
        if (Fehler)
            return 0;
        if (qsizetype(n) > rest() / Mindest) {
            fehler("Anzahl zu groß");
            return 0;
        }
        return n;
    }
    QString text()
    {
        const quint32 n = anzahl(2);
        if (Fehler)
            return {};
        QString s(qsizetype(n), Qt::Uninitialized);
        for (quint32 i = 0; i < n; ++i)
            s[i] = QChar(u16());
        return s;
    }
    QByteArray bytes()
    {
        const quint32 n = anzahl(1);
        if (Fehler)
            return {};
        QByteArray b(FD.data() + FPos, n);
        FPos += n;
        return b;
    }
    QColor farbe()
    {
        const bool gueltig = u8() != 0;
        const QRgb v = u32();
        return gueltig ? QColor::fromRgba(v) : QColor();
    }
    Leser teil(qsizetype n)
    {
        // The caller must have checked n against rest(), as sliced() does not allow a range past
        // the end. The part has its own error state, which the caller has to look at separately.
        Leser T(FD.sliced(FPos, n));
        FPos += n;
        return T;
    }

private:
    QByteArrayView FD;
    qsizetype FPos = 0;
};

// The counterpart of wertSchreiben. Enum values are checked before they are cast to Qt types, and
// the result is valid only if this returns true: a short read may already have put a zero into V.
bool wertLesen(Leser &L, QVariant &V)
{
    switch (L.u8()) {
    case waBool:
        V = L.u8() != 0;
        break;
    case waInt:
        V = L.i32();
        break;
    case waDouble:
        V = L.f64();
        break;
    case waText:
        V = L.text();
        break;
    case waFarbe:
        V = L.farbe();
        break;
    case waPinsel: {
        const quint8 stil = L.u8();
        const QColor c = L.farbe();
        if (stil != Qt::SolidPattern && stil != Qt::NoBrush)
            return L.fehler("unbekannter Pinsel");
        V = QBrush(c, Qt::BrushStyle(stil));
        break;
    }
    case waStift: {
        const quint8 stil = L.u8();
        const double breite = L.f64();
        const QColor c = L.farbe();
        // Written as a negated range so that NaN, for which every comparison is false, is refused
        // as well.
        if (stil > Qt::DashDotDotLine || !(breite >= 0 && breite < 10000))
            return L.fehler("ungültiger Stift");
        QPen p(c);
        p.setStyle(Qt::PenStyle(stil));
        p.setWidthF(breite);
        V = p;
        break;
    }
    case waTexte: {
        const quint32 n = L.anzahl(4);
        QStringList l;
        for (quint32 i = 0; i < n && !L.Fehler; ++i)
            l.append(L.text());
        V = l;
        break;
    }
    case waLaenge: {
        const quint8 art = L.u8();
        const double w = L.f64();
        if (art > QTextLength::PercentageLength)
            return L.fehler("ungültige Länge");
        V = QVariant::fromValue(QTextLength(QTextLength::Type(art), w));
        break;
    }
    case waLaengen: {
        const quint32 n = L.anzahl(9);
        QList<QTextLength> l;
        for (quint32 i = 0; i < n && !L.Fehler; ++i) {
            const quint8 art = L.u8();
            const double w = L.f64();
            if (art > QTextLength::PercentageLength)
                return L.fehler("ungültige Länge");
            l.append(QTextLength(QTextLength::Type(art), w));
        }
        V = QVariant::fromValue(l);
        break;
    }
    case waTabs: {
        // A tab takes 11 bytes: 8 for the position, 1 for its type and 2 for the delimiter.
        const quint32 n = L.anzahl(11);
        QVariantList l;
        for (quint32 i = 0; i < n && !L.Fehler; ++i) {
            QTextOption::Tab t;
            t.position = L.f64();
            const quint8 art = L.u8();
            t.delimiter = QChar(L.u16());
            if (art > QTextOption::DelimiterTab)
                return L.fehler("ungültiger Tabulator");
            t.type = QTextOption::TabType(art);
            l.append(QVariant::fromValue(t));
        }
        V = l;
        break;
    }
    default:
        return L.fehler("unbekannte Wertart");
    }
    return !L.Fehler;
}

// Properties whose values the layout trusts to be sane.
bool wertPlausibel(int Id, const QVariant &V)
{
    if (V.typeId() == QMetaType::Double) {
        const double d = V.toDouble();
        // The negated form refuses NaN here too, along with infinities.
        if (!(d > -1e6 && d < 1e6))
            return false;
        if (Id == QTextFormat::FontPointSize && !(d > 0 && d <= 1638))
            return false;
    }
    if (V.typeId() == QMetaType::Int) {
        const int i = V.toInt();
        if (Id == QTextFormat::FontPixelSize && (i < 1 || i > 10000))
            return false;
        // The object type decides what a format counts as: a frame format with TableObject is a
        // table, a character format with ImageObject is a picture. Types this reader has no use
        // for are refused.
        if (Id == QTextFormat::ObjectType && i != QTextFormat::NoObject
            && i != QTextFormat::ImageObject && i != QTextFormat::TableObject
            && i != QTextFormat::TableCellObject)
            return false;
        if ((Id == QTextFormat::BlockIndent || Id == QTextFormat::ListIndent
             || Id == QTextFormat::TextIndent)
            && (i < -1000 || i > 1000))
            return false;
        if (Id == QTextFormat::HeadingLevel && (i < 0 || i > 6))
            return false;
    }
    return true;
}

bool formatLesen(Leser &L, QTextFormat &F)
{
    const qint32 typ = L.i32();
    // Tables, cells and pictures have no type of their own here; they are frame or character
    // formats told apart by their object type property.
    if (typ != QTextFormat::BlockFormat && typ != QTextFormat::CharFormat
        && typ != QTextFormat::ListFormat && typ != QTextFormat::FrameFormat)
        return L.fehler("unbekannte Formatart");
    F = QTextFormat(typ);
    const quint32 n = L.anzahl(6);
    for (quint32 i = 0; i < n && !L.Fehler; ++i) {
        const quint32 id = L.u32();
        QVariant v;
        if (!wertLesen(L, v))
            return false;
        // The object index would point to an object of some other document, and the writer never
        // puts it out. The upper bound keeps the cast to int from turning an id negative.
        if (id == QTextFormat::ObjectIndex || id > 0x7fffffff || !wertPlausibel(int(id), v))
            return L.fehler("ungültige Formateigenschaft");
        F.setProperty(int(id), v);
    }
    return !L.Fehler;
}

struct Stueck {
    quint32 Format = 0;
    QString Text;
};
// Cells hold elements and elements hold cells, so one of the two has to be declared ahead;
// std::vector accepts the incomplete type.
struct Elem;
struct Zelle {
    int Zeile = 0, Spalte = 0, Zeilen = 1, Spalten = 1;
    quint32 Format = 0;
    std::vector<Elem> Inhalt;
};
// One element of any kind; Art tells which fields count. Paragraphs use the character format, the
// list fields and Stuecke, tables use the sizes and Zellen, and frames use Inhalt. Format is a
// number into Modell::Formate.
struct Elem {
    quint8 Art = elAbsatz;
    quint32 Format = 0;
    quint32 ZeichenFormat = 0;
    qint32 Liste = -1;
    quint32 ListenFormat = 0;
    std::vector<Stueck> Stuecke;
    int Zeilen = 0, Spalten = 0;
    std::vector<Zelle> Zellen;
    std::vector<Elem> Inhalt; // a frame's
};

// What a format is used for.
enum FormatZweck { fzAbsatz, fzZeichen, fzListe, fzTabelle, fzZelle, fzRahmen };

// The format table together with the reader for the content that refers to it. Each format number
// is checked for range and kind as it is read, and that lets Aufbau index Formate later without
// checks of its own.
class Modell {
public:
    std::vector<QTextFormat> Formate;

    bool formatArt(quint32 Nr, int Art, Leser &L) const
    {
        if (Nr >= Formate.size())
            return L.fehler("unbekanntes Format");
        const QTextFormat &F = Formate[Nr];
        bool passt = false;
        switch (Art) {
        case fzAbsatz:
            passt = F.isBlockFormat();
            break;
        case fzZeichen:
        case fzZelle:
            passt = F.isCharFormat();
            break;
        case fzListe:
            passt = F.isListFormat();
            break;
        case fzTabelle:
            passt = F.isTableFormat();
            break;
        case fzRahmen:
            // A table format is a frame format as well, so it has to be ruled out for a plain
            // frame.
            passt = F.isFrameFormat() && !F.isTableFormat();
            break;
        }
        return passt ? true : L.fehler("Format der falschen Art");
    }

    bool rumpfLesen(Leser &L, std::vector<Elem> &Inhalt, int Tiefe)
    {
        // The body starts at 0 and each cell or frame adds one, so content 24 levels down is read
        // and the next level is refused. This bounds the recursion here and in Aufbau.
        if (Tiefe > kMaxTiefe)
            return L.fehler("zu tief verschachtelt");
        const quint32 n = L.anzahl(5);
        Inhalt.reserve(n);
        for (quint32 i = 0; i < n && !L.Fehler; ++i) {
            Elem E;
            if (!elementLesen(L, E, Tiefe))
                return false;
            Inhalt.push_back(std::move(E));
        }
        return !L.Fehler;
    }

private:
    bool elementLesen(Leser &L, Elem &E, int Tiefe)
    {
        E.Art = L.u8();
        switch (E.Art) {
        case elAbsatz: {
            E.Format = L.u32();
            E.ZeichenFormat = L.u32();
            E.Liste = L.i32();
            if (E.Liste < -1)
                return L.fehler("ungültige Liste");
            if (E.Liste >= 0) {
                E.ListenFormat = L.u32();
                if (!formatArt(E.ListenFormat, fzListe, L))
                    return false;
            }
            if (!formatArt(E.Format, fzAbsatz, L) || !formatArt(E.ZeichenFormat, fzZeichen, L))
                return false;
            const quint32 n = L.anzahl(8);
            E.Stuecke.reserve(n);
            for (quint32 i = 0; i < n && !L.Fehler; ++i) {
                Stueck S;
                S.Format = L.u32();
                S.Text = L.text();
                if (L.Fehler || !formatArt(S.Format, fzZeichen, L))
                    return false;
                // Block and frame separators belong to the structure, not a run.
                for (QChar c : S.Text)
                    if (c == QChar::ParagraphSeparator || c == u'\n' || c == u'\r'
                        || c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1 || c.unicode() == 0xFDD2)
                        return L.fehler("Trennzeichen im Text");
                E.Stuecke.push_back(std::move(S));
            }
            return !L.Fehler;
        }
        case elTabelle: {
            E.Format = L.u32();
            E.Zeilen = int(L.u32());
            E.Spalten = int(L.u32());
            if (L.Fehler || !formatArt(E.Format, fzTabelle, L))
                return false;
            // The sizes were cast from unsigned numbers, so a huge one arrives negative and fails
            // the first test. The product is taken in 64 bits, and the limits are checked before
            // the occupancy map is allocated.
            if (E.Zeilen < 1 || E.Spalten < 1 || E.Zeilen > kMaxTabellenSeite
                || E.Spalten > kMaxTabellenSeite
                || qint64(E.Zeilen) * E.Spalten > kMaxTabellenZellen)
                return L.fehler("ungültige Tabellengröße");
            // One mark per square of the table, set by the cell that covers it. Two cells on one
            // square are an error; a square without a cell is accepted and stays empty in the
            // built table.
            std::vector<char> belegt(size_t(E.Zeilen) * size_t(E.Spalten), 0);
            const quint32 n = L.anzahl(24);
            for (quint32 i = 0; i < n && !L.Fehler; ++i) {
                Zelle Z;
                Z.Zeile = int(L.u32());
                Z.Spalte = int(L.u32());
                Z.Zeilen = int(L.u32());
                Z.Spalten = int(L.u32());
                Z.Format = L.u32();
                if (L.Fehler || !formatArt(Z.Format, fzZelle, L))
                    return false;
                // The span is compared with the room left, not added to the position, so that
                // large values cannot overflow. In a table of 3 rows a cell at row 2 has room for
                // 1, and a span of 2 is refused.
                if (Z.Zeile < 0 || Z.Spalte < 0 || Z.Zeilen < 1 || Z.Spalten < 1
                    || Z.Zeile >= E.Zeilen || Z.Spalte >= E.Spalten || Z.Zeilen > E.Zeilen - Z.Zeile
                    || Z.Spalten > E.Spalten - Z.Spalte)
                    return L.fehler("ungültige Zelle");
                for (int r = Z.Zeile; r < Z.Zeile + Z.Zeilen; ++r)
                    for (int c = Z.Spalte; c < Z.Spalte + Z.Spalten; ++c) {
                        char &b = belegt[size_t(r) * size_t(E.Spalten) + size_t(c)];
                        if (b)
                            return L.fehler("Zellen überlappen");
                        b = 1;
                    }
                if (!rumpfLesen(L, Z.Inhalt, Tiefe + 1))
                    return false;
                E.Zellen.push_back(std::move(Z));
            }
            return !L.Fehler;
        }
        case elRahmen:
            E.Format = L.u32();
            if (L.Fehler || !formatArt(E.Format, fzRahmen, L))
                return false;
            return rumpfLesen(L, E.Inhalt, Tiefe + 1);
        default:
            return L.fehler("unbekanntes Element");
        }
    }
};

// --- Building the document from what was read ------------------------------

class Aufbau {
public:
    Aufbau(const Modell &M) : FM(M) {}

    // Erster: how the first paragraph is taken: 0 fills the cursor's block
    // (its formats too), 1 runs into the cursor's block keeping its formats.
    void rumpf(const std::vector<Elem> &Inhalt, QTextCursor &C, int Erster)
    {
        // A new document, cell or frame already has one empty block, and so does the place after a
        // table or frame. While fuellen is set, the next paragraph uses that block; otherwise it
        // inserts a new one. Without this, each cell and each table would gain an empty paragraph.
        bool fuellen = true;
        bool formateSetzen = Erster == 0;
        for (const Elem &E : Inhalt) {
            switch (E.Art) {
            case elAbsatz: {
                const QTextBlockFormat bf = FM.Formate[E.Format].toBlockFormat();
                const QTextCharFormat cf = FM.Formate[E.ZeichenFormat].toCharFormat();
                if (!fuellen)
                    C.insertBlock(bf, cf);
                else if (formateSetzen) {
                    C.setBlockFormat(bf);
                    C.setBlockCharFormat(cf);
                }
                fuellen = false;
                formateSetzen = true;
                if (E.Liste >= 0) {
                    // The first paragraph with a number creates the list with its list format.
                    // Later ones join that list, and their own list format is not used.
                    auto it = FListen.find(E.Liste);
                    if (it != FListen.end() && it->second)
                        it->second->add(C.block());
                    else
                        FListen[E.Liste] = C.createList(FM.Formate[E.ListenFormat].toListFormat());
                }
                for (const Stueck &S : E.Stuecke) {
                    const QTextCharFormat f = FM.Formate[S.Format].toCharFormat();
                    if (f.isImageFormat()) {
                        // Each picture is one object character in the text, and neighbours with
                        // the same format share a run. A run of three characters therefore needs
                        // three calls.
                        for (qsizetype i = 0; i < S.Text.size(); ++i)
                            C.insertImage(f.toImageFormat());
                    } else {
                        C.insertText(S.Text, f);
                    }
                }
                break;
            }
            case elTabelle: {
                QTextTable *T = C.insertTable(E.Zeilen, E.Spalten,
                                              FM.Formate[E.Format].toTableFormat());
                if (!T)
                    break;
                // All merges come before any content, since merging joins the text of the cells
                // involved. Afterwards cellAt finds each merged cell at its top left corner.
                for (const Zelle &Z : E.Zellen)
                    if (Z.Zeilen > 1 || Z.Spalten > 1)
                        T->mergeCells(Z.Zeile, Z.Spalte, Z.Zeilen, Z.Spalten);
                for (const Zelle &Z : E.Zellen) {
                    QTextTableCell zelle = T->cellAt(Z.Zeile, Z.Spalte);
                    zelle.setFormat(FM.Formate[Z.Format].toCharFormat());
                    QTextCursor zc = zelle.firstCursorPosition();
                    rumpf(Z.Inhalt, zc, 0);
                }
                // insertTable leaves the cursor inside the first cell. One step on from the last
                // position in the table leads to the block behind it, where the next element
                // continues.
                C = T->lastCursorPosition();
                C.movePosition(QTextCursor::NextCharacter);
                fuellen = true;
                formateSetzen = true;
                break;
            }
            case elRahmen: {
                QTextFrame *R = C.insertFrame(FM.Formate[E.Format].toFrameFormat());
                QTextCursor rc = R->firstCursorPosition();
                rumpf(E.Inhalt, rc, 0);
                C = R->lastCursorPosition();
                C.movePosition(QTextCursor::NextCharacter);
                fuellen = true;
                formateSetzen = true;
                break;
            }
            }
        }
    }

private:
    const Modell &FM;
    std::map<qint32, QTextList *> FListen;
};

struct Gelesen {
    bool HatSeite = false;
    qint32 Seite[6] = {};
    qint32 KopfFussBits = 0;
    QString Schrift;
    double SchriftGroesse = 0;
    Modell M;
    std::vector<std::pair<QString, QImage>> Bilder;
    std::vector<std::pair<int, std::vector<Elem>>> KopfFuss;
    bool HatRumpf = false;
    std::vector<Elem> Rumpf;
};

bool bildLesen(const QByteArray &Daten, QImage &Bild)
{
    QBuffer puffer;
    puffer.setData(Daten);
    puffer.open(QIODevice::ReadOnly);
    QImageReader r(&puffer, "PNG");
    // The size is asked for before the picture is decoded, so an oversized one costs no memory.
    // Besides the edge limit there is one of 16384 * 2048 = 33554432 pixels: 8192 by 4096 just
    // passes, 8192 by 8192 does not.
    const QSize s = r.size();
    if (!s.isValid() || s.width() > kMaxBildKante || s.height() > kMaxBildKante
        || qint64(s.width()) * s.height() > qint64(kMaxBildKante) * 2048)
        return false;
    return r.read(&Bild);
}

// Reads the header and then section after section into G. False means that Grund holds the reason
// and G may be half filled, so it must not be used.
bool lesen(QByteArrayView Daten, Gelesen &G, QString &Grund)
{
    Leser L(Daten);
    if (Daten.size() < 8 || std::memcmp(Daten.data(), kEigenformatKennung, 4) != 0) {
        Grund = QStringLiteral("keine Dokumentdaten");
        return false;
    }
    L.teil(4);
    const quint16 version = L.u16();
    L.u16();
    if (version == 0 || version > kEigenformatVersion) {
        Grund = QStringLiteral("unbekannte Version %1").arg(version);
        return false;
    }
    bool formate = false;
    while (L.rest() > 0 && !L.Fehler) {
        const quint8 tag = L.u8();
        const quint32 laenge = L.u32();
        if (L.Fehler || qsizetype(laenge) > L.rest()) {
            L.fehler("Abschnitt zu lang");
            break;
        }
        Leser T = L.teil(laenge);
        switch (tag) {
        case abSeite:
            G.HatSeite = true;
            for (qint32 &v : G.Seite)
                v = T.i32();
            // Only the four area bits 1, 2, 4 and 8 are kept.
            G.KopfFussBits = T.i32() & 15;
            G.Schrift = T.text();
            G.SchriftGroesse = T.f64();
            for (qint32 v : G.Seite)
                if (v < 0 || v > 1000000)
                    T.fehler("ungültiges Seitenmaß");
            break;
        case abFormate: {
            const quint32 n = T.anzahl(8);
            G.M.Formate.reserve(n);
            for (quint32 i = 0; i < n && !T.Fehler; ++i) {
                QTextFormat F;
                if (formatLesen(T, F))
                    G.M.Formate.push_back(F);
            }
            formate = true;
            break;
        }
        case abBild: {
            const QString name = T.text();
            const QByteArray b = T.bytes();
            QImage bild;
            if (!T.Fehler && !bildLesen(b, bild))
                T.fehler("beschädigtes Bild");
            G.Bilder.emplace_back(name, bild);
            break;
        }
        case abKopfFuss: {
            const qint32 bit = T.i32();
            if (bit != 1 && bit != 2 && bit != 4 && bit != 8) {
                T.fehler("unbekannter Kopf- oder Fußbereich");
                break;
            }
            // Without the table no format number could be checked, so it must come before the
            // first area or body.
            if (!formate) {
                T.fehler("Formate fehlen");
                break;
            }
            std::vector<Elem> inhalt;
            if (G.M.rumpfLesen(T, inhalt, 0))
                G.KopfFuss.emplace_back(bit, std::move(inhalt));
            break;
        }
        case abRumpf:
            if (!formate) {
                T.fehler("Formate fehlen");
                break;
            }
            G.HatRumpf = G.M.rumpfLesen(T, G.Rumpf, 0);
            break;
        default:
            break; // a section of a later writer
        }
        // The section has its own reader, so its error does not show in L and has to be passed on
        // here.
        if (T.Fehler) {
            Grund = T.Grund;
            return false;
        }
        if (T.rest() != 0 && tag != abSeite) {
            Grund = QStringLiteral("Abschnitt mit überzähligen Daten");
            return false;
        }
    }
    if (L.Fehler) {
        Grund = L.Grund;
        return false;
    }
    if (!G.HatRumpf) {
        Grund = QStringLiteral("Text fehlt");
        return false;
    }
    return true;
}

} // namespace

QByteArray EigenformatSchreiben(const QTextDocument &Dokument, int Von, int Bis)
{
    Ausgabe A;
    // characterCount includes the final paragraph mark, so this is the last cursor position:
    // "Hallo" counts 6 and ends at 5. A range of 0 to 5, or 0 to -1, is the whole document and
    // takes the direct path with its headers and footers.
    const int ende = Dokument.characterCount() - 1;
    if (Von <= 0 && (Bis < 0 || Bis >= ende)) {
        dokumentSchreiben(Dokument, A);
        return A.Daten;
    }
    // A part: its characters in a document of their own, with the pictures
    // and page layout of the whole.
    QTextDocument teil;
    teil.setDefaultFont(Dokument.defaultFont());
    for (const char *p :
         {kSeitenBreite, kSeitenHoehe, kRandLinks, kRandOben, kRandRechts, kRandUnten})
        teil.setProperty(p, Dokument.property(p));
    // QTextCursor wants a document it could change, but this one only selects and copies.
    QTextCursor c(const_cast<QTextDocument *>(&Dokument));
    c.setPosition(qBound(0, Von, ende));
    c.setPosition(qBound(0, Bis < 0 ? ende : Bis, ende), QTextCursor::KeepAnchor);
    QTextCursor z(&teil);
    z.insertFragment(c.selection());
    for (auto b = teil.begin(); b != teil.end(); b = b.next())
        for (auto f = b.begin(); !f.atEnd(); ++f)
            if (f.fragment().charFormat().isImageFormat()) {
                // The copied runs carry just the names of their pictures, while dokumentSchreiben
                // looks the images up in the document it is given. They are therefore registered
                // in the part as well.
                const QString name = f.fragment().charFormat().toImageFormat().name();
                teil.addResource(QTextDocument::ImageResource, QUrl(name),
                                 Dokument.resource(QTextDocument::ImageResource, QUrl(name)));
            }
    dokumentSchreiben(teil, A);
    return A.Daten;
}

// Either replaces the whole document or inserts the body at Ziel in place of the selection.
// Nothing is changed if the data cannot be read. A cursor without a document fails too, with an
// empty reason.
bool EigenformatLesen(QByteArrayView Daten, QTextCursor &Ziel, bool GanzesDokument, QString *Fehler)
{
    Gelesen G;
    QString grund;
    if (!lesen(Daten, G, grund) || !Ziel.document()) {
        if (Fehler)
            *Fehler = grund;
        return false;
    }
    QTextDocument &dok = *Ziel.document();
    if (GanzesDokument) {
        const bool undo = dok.isUndoRedoEnabled();
        // Switching undo off empties the undo history, so loading a document cannot be undone. The
        // earlier setting returns once the content is complete.
        dok.setUndoRedoEnabled(false);
        for (int bit : {1, 2, 4, 8})
            delete KopfFussteil(dok, bit);
        // clear() drops the registered resources too, so pictures can be added only after it. They
        // must also be there before the text that names them.
        dok.clear();
        if (G.HatSeite) {
            const char *namen[] = {kSeitenBreite, kSeitenHoehe, kRandLinks,
                                   kRandOben,     kRandRechts,  kRandUnten};
            for (int i = 0; i < 6; ++i)
                dok.setProperty(namen[i], G.Seite[i]);
            dok.setProperty(kKopfFussBits, G.KopfFussBits);
            // The size is tested before use because setPointSizeF needs a positive number. If
            // family or size is unusable, the document keeps its default font.
            if (!G.Schrift.isEmpty() && G.SchriftGroesse > 0 && G.SchriftGroesse < 1638) {
                QFont f = dok.defaultFont();
                f.setFamily(G.Schrift);
                f.setPointSizeF(G.SchriftGroesse);
                dok.setDefaultFont(f);
            }
        }
        for (const auto &[name, bild] : G.Bilder)
            dok.addResource(QTextDocument::ImageResource, QUrl(name), bild);
        for (const auto &[bit, inhalt] : G.KopfFuss) {
            // An area is a document of its own, so it needs the default font and the pictures
            // again.
            QTextDocument *kf = KopfFussteilAnlegen(dok, bit);
            kf->setDefaultFont(dok.defaultFont());
            for (const auto &[name, bild] : G.Bilder)
                kf->addResource(QTextDocument::ImageResource, QUrl(name), bild);
            QTextCursor kc(kf);
            Aufbau(G.M).rumpf(inhalt, kc, 0);
        }
        QTextCursor c(&dok);
        Aufbau(G.M).rumpf(G.Rumpf, c, 0);
        dok.setUndoRedoEnabled(undo);
        Ziel = QTextCursor(&dok);
        return true;
    }
    // For an insertion just pictures and body count; page layout, headers and footers in the data
    // are ignored. A name the document already knows keeps its present picture.
    for (const auto &[name, bild] : G.Bilder)
        if (!dok.resource(QTextDocument::ImageResource, QUrl(name)).isValid())
            dok.addResource(QTextDocument::ImageResource, QUrl(name), bild);
    // The edit block makes removing the selection and inserting the content a single undo step.
    Ziel.beginEditBlock();
    Ziel.removeSelectedText();
    // With 1 the first paragraph runs into the block at the cursor and leaves its paragraph format
    // alone, as expected when pasting into the middle of a line. Ziel ends behind the inserted
    // content.
    Aufbau(G.M).rumpf(G.Rumpf, Ziel, 1);
    Ziel.endEditBlock();
    return true;
}
