#pragma once

#include <QTextCharFormat>
#include <QTextFormat>

class QTextDocument;

// A field of the text control is a run of characters whose character format
// carries these properties; the run's characters are the field's text. Two
// neighbouring runs with different ids are two fields. Every reader and writer
// of documents (own format, RTF, DOCX, HTML) keeps fields in this form.
enum TextFieldProperty : int {
    FeldIdProperty = QTextFormat::UserProperty + 0x100, // int, 1..65535
    FeldTypProperty,                                    // int, component field type
    FeldDataProperty,                                   // QString, FieldData
    FeldTypeDataProperty,                               // QString, FieldTypeData
    FeldEditAttrProperty,                               // int, FieldEditAttr
};

// The page layout of a document, in twips, kept as properties of its
// QTextDocument so that every writer sees the same values.
inline constexpr char kSeitenBreite[] = "veskPageWidth";
inline constexpr char kSeitenHoehe[] = "veskPageHeight";
inline constexpr char kRandLinks[] = "veskPageMarginL";
inline constexpr char kRandOben[] = "veskPageMarginT";
inline constexpr char kRandRechts[] = "veskPageMarginR";
inline constexpr char kRandUnten[] = "veskPageMarginB";

// The field id of a character format; 0 when it is not part of a field.
int FeldIdVon(const QTextCharFormat &Format);
// The format without the properties of a field.
QTextCharFormat OhneFeldEigenschaften(QTextCharFormat Format);
// The properties of a field alone, to lay over other text.
QTextCharFormat NurFeldEigenschaften(const QTextCharFormat &Von);

// A4 with one-inch margins, the layout of a new document.
void StandardSeiteSetzen(QTextDocument &Dokument);

// The paragraph frame of a block (FrameStyle, FrameLineWidth, FrameDistance
// of the control), kept in its QTextBlockFormat: Qt draws no paragraph
// borders, so the readers and writers keep them for the other programs.
enum TextBlockProperty : int {
    AbsatzRahmenProperty = QTextFormat::UserProperty + 0x200, // int, style bits 1..128
    AbsatzRahmenBreiteProperty,                               // int, line width in twips
    AbsatzRahmenAbstandProperty,                              // int, text distance in twips
};

// The header and footer areas of a document are child documents of it, one
// for each HeaderFooter bit (1 header, 2 first-page header, 4 footer, 8
// first-page footer); the bits switched on are the int property
// kKopfFussBits. KopfFussteil gives nullptr when the area was never made.
inline constexpr char kKopfFussBits[] = "veskHeaderFooter";
QTextDocument *KopfFussteil(const QTextDocument &Dokument, int Bit);
QTextDocument *KopfFussteilAnlegen(QTextDocument &Dokument, int Bit);

// The unit QTextDocument counts margins, indents, tab positions and picture
// sizes in (pixels at the default resolution), per twip.
double LayoutEinheitenProTwip();

// A document whose pictures come only from its own resources or, for a
// picture kept as a file name, from that regular file decoded with bounded
// size; it never reads devices, other resource kinds or the network.
QTextDocument *NeuesDokument(QObject *Eltern = nullptr);
