#pragma once
// The editing control of every word-processor window and of the form
// generator: the text control with typed fields, section deletion and the
// header of the document files ".txm" and ".txu".

#include "core/vocabulary/display_template.h"
#include "wordproc/ui/text_control.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

// The page layout of a document as stored in its file (26 bytes).
struct TTxDocData {
    int32_t lLeftMargin = 1440;
    int32_t lTopMargin = 1440;
    int32_t lRightMargin = 1440;
    int32_t lBottomMargin = 1440;
    int32_t lHeight = 16840;
    int32_t lWidth = 11906;
    int16_t nPaperSize = 0;
};
inline constexpr int kTxDocDataBytes = 26;
QByteArray TxDocDataAlsBytes(const TTxDocData &D);
// False when fewer than 26 bytes are given; D is unchanged then.
bool TxDocDataAusBytes(QByteArrayView Bytes, TTxDocData &D);

// The decoded data of one field.
struct TTxFeldData {
    uint16_t FieldId = 0;
    int32_t FieldType = 0;
    QString FieldData;
    QString FieldTypeData;
    int32_t VerweisTyp = 0;
    QString VerweisName;
    QString VerweisInhalt;
};

// Field kinds (VerweisTyp).
enum TVerweisTyp : int32_t {
    vtKein = 0,
    vtSprungExtern = 1,
    vtSprungIntern = 2,
    vtSeitennummer = 3,
    vtSprungziel = 4,
    vtReserviert5 = 5,
    vtReserviert6 = 6,
    vtAdresse = 7,
    vtTermin = 8,
    vtSuche = 9,
    vtInfo = 10,
    vtFrei = 11,
    vtUnterformular = 12,
    vtAbschnitt = 13,
};
inline constexpr int kVerweisTypAnzahl = 14;
inline constexpr QChar kFeldTrenner = QChar(0x00FE); // between name and content

// The kind word written in front of the data of kinds 7..13; empty for the
// others.
QString VerweisTypWort(int VerweisTyp);
// The caption under which the field dialog offers a kind.
QString VerweisTypBeschriftung(int VerweisTyp);
// The data string of a field: kind word and ":" for kinds 7..13, then name,
// separator and content.
QString FeldDatenText(int VerweisTyp, const QString &Name, const QString &Inhalt);
// Decodes the component's type and data strings into R (kind, name, content).
void FeldDatenZerlegen(int32_t FieldType, const QString &FieldData, const QString &FieldTypeData,
                       TTxFeldData &R);
// The prefix, main and sub-number of a section field's name
// ("FeldAbschnitt_2_1"); a part that is not a number counts as 0.
void AbschnittNummern(const QString &Name, int &Haupt, int &Unter);

// The document file header: version, page layout and display style.
inline constexpr int32_t kTxmVersion = 25;
inline constexpr int kTxmKopfBytes = 239;
inline constexpr int kStilBytesV24 = 193;
struct TTxmKopf {
    int32_t Version = 0;
    bool HatDocData = false;
    TTxDocData DocData;
    int StilBytes = 0; // 0, 193 or 209
    QByteArray Stil;   // the style bytes the file holds
    qint64 Rumpf = 0;  // offset of the document body
};
// False when the data are too short for what the version says.
bool TxmKopfLesen(QByteArrayView Daten, TTxmKopf &Kopf);

class TTavTXTextControl : public TTXTextControl {
    Q_OBJECT
public:
    explicit TTavTXTextControl(QWidget *Parent = nullptr);

    TTxDocData DocData;
    TStil Stil;

    void HoleFeldDaten(TTxFeldData &R, int Id);
    void SetzeFeldDaten(TTxFeldData &R, int Id);
    static void LoescheFeldDaten(TTxFeldData &R);
    int SucheTextmarke(const QString &Name);
    int SucheFeldAnhandName(const QString &Name);
    // 'S' for "text:", 'D' for "file:" links (the scheme and the slashes
    // behind it cut off), else 0 with the text unchanged.
    static char ExternalLinkTyp(QString &Verweis);
    void Feldinhaltloeschen();
    // A picture object (type 1) at 100 %: at the caret, or fixed at Links and
    // Oben plus the vertical scroll position (twips). 0 on failure.
    int InsertObject(bool AlsZeichen, int Links, int Oben, const QString &Datei = QString());
    int AbschnittLoeschen();
    bool LoadFileTxm(const QString &Datei, bool Auswahl, int Format);
    // Version 25, DocData refreshed from the current page, the 209 style
    // bytes, then the body in Format (3 or 8); written to a temporary file
    // renamed over the old one. False (the old file intact) on failure, with
    // the last error set.
    bool SaveFileTxm(const QString &Datei, int Format);
    // The whole file as SaveFileTxm writes it.
    QByteArray TxmDaten(int Format);

    // The periodical module's component folder, whose documents get a top
    // margin of 567 instead of 5 when read.
    static QString PeriodikumOrdner();
};
