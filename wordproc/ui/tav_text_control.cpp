/*
 * Adds typed fields, section deletion and a binary document header to the base text control. Kind,
 * name and content of a field are packed into the control's own type and data strings, and
 * FeldDatenZerlegen unpacks them for the name search and section deletion. Field reads and writes
 * act on the current field, so SetFieldCurrent has to come first, and the two searches put the
 * previous field back. Loading parses the header, passes the body's offset to Load and then
 * applies layout and style; saving writes the same parts in the same order.
 */
#include "wordproc/ui/tav_text_control.h"

#include "bibhandler/display/passage_text_fetcher.h"
#include "core/ui/file_dialog.h"
#include "core/vocabulary/last_error.h"
#include "platform/safe_file.h"
#include "textmodules/german_editions_catalogue.h"
#include "wordproc/ui/text_fields.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextEdit>

namespace {

constexpr int32_t kBibNrPeriodikum = 133;

void i32Anhaengen(QByteArray &B, int32_t V)
{
    // Lowest byte first, whatever the machine's own order: 25 is stored as 25, 0, 0, 0. The
    // unsigned cast keeps the shifts well defined for negative values.
    for (int i = 0; i < 4; ++i)
        B.append(char(quint8(uint32_t(V) >> (8 * i))));
}

// Does no bounds check; the caller must know that four bytes exist from P on.
int32_t i32Lesen(QByteArrayView B, qsizetype P)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(quint8(B[P + i])) << (8 * i);
    return int32_t(v);
}

struct Art {
    const char16_t *Wort;
    const char16_t *Beschriftung;
};
// Indexed by VerweisTyp, so the rows must stay in the order of the enum. The words of kinds 7 to
// 13 are stored inside field data; after a change to one of them, fields written earlier would
// decode as vtKein.
constexpr Art kArten[kVerweisTypAnzahl] = {
    {u"", u"&Kein"},
    {u"", u"Sprung e&xtern"},
    {u"", u"Sprung &intern"},
    {u"", u"&Seitennr."},
    {u"", u"Sprung&ziel"},
    {u"", u"Reserviert"},
    {u"", u"Reserviert"},
    {u"adress", u"Adr&esse"},
    {u"termin", u"Termin"},
    {u"suche", u"Su&che"},
    {u"info", u"Inf&o"},
    {u"frei", u"F&rei"},
    {u"unter", u"&Unterformular"},
    {u"abschnitt", u"A&bschnitt"},
};

// Kinds 1..6 keep their data in FieldTypeData, the others in FieldData.
bool inTypeData(int VerweisTyp) { return VerweisTyp >= 1 && VerweisTyp <= 6; }

int teilZahl(const QString &T)
{
    bool ok = false;
    // Blanks around the number are accepted, but " 3 " gives 3 while "3a" gives 0.
    const int n = T.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// sendEvent delivers at once, so the editor has handled the key by the time this returns, and the
// events may live on the stack.
void tasteSenden(QWidget *Ziel, int Taste)
{
    QKeyEvent druck(QEvent::KeyPress, Taste, Qt::NoModifier);
    QCoreApplication::sendEvent(Ziel, &druck);
    QKeyEvent los(QEvent::KeyRelease, Taste, Qt::NoModifier);
    QCoreApplication::sendEvent(Ziel, &los);
}

} // namespace

QByteArray TxDocDataAlsBytes(const TTxDocData &D)
{
    QByteArray b;
    b.reserve(kTxDocDataBytes);
    for (int32_t v :
         {D.lLeftMargin, D.lTopMargin, D.lRightMargin, D.lBottomMargin, D.lHeight, D.lWidth})
        i32Anhaengen(b, v);
    // Six values of 4 bytes and this one of 2 make the 26 bytes. They are written one by one
    // because the struct in memory is normally padded to a larger size.
    b.append(char(quint8(uint16_t(D.nPaperSize))));
    b.append(char(quint8(uint16_t(D.nPaperSize) >> 8)));
    return b;
}

bool TxDocDataAusBytes(QByteArrayView Bytes, TTxDocData &D)
{
    if (Bytes.size() < kTxDocDataBytes)
        return false;
    D.lLeftMargin = i32Lesen(Bytes, 0);
    D.lTopMargin = i32Lesen(Bytes, 4);
    D.lRightMargin = i32Lesen(Bytes, 8);
    D.lBottomMargin = i32Lesen(Bytes, 12);
    // Height comes before width, as TxDocDataAlsBytes writes them.
    D.lHeight = i32Lesen(Bytes, 16);
    D.lWidth = i32Lesen(Bytes, 20);
    D.nPaperSize = int16_t(uint16_t(quint8(Bytes[24]) | quint8(Bytes[25]) << 8));
    return true;
}

QString VerweisTypWort(int VerweisTyp)
{
    return VerweisTyp >= 0 && VerweisTyp < kVerweisTypAnzahl
               ? QString::fromUtf16(kArten[VerweisTyp].Wort)
               : QString();
}

QString VerweisTypBeschriftung(int VerweisTyp)
{
    return VerweisTyp >= 0 && VerweisTyp < kVerweisTypAnzahl
               ? QString::fromUtf16(kArten[VerweisTyp].Beschriftung)
               : QString();
}

QString FeldDatenText(int VerweisTyp, const QString &Name, const QString &Inhalt)
{
    QString s;
    // Kinds up to 6 need no word because their number goes into FieldType. For example, vtSuche
    // with name A and content x gives "suche:A", the separator and "x".
    if (VerweisTyp >= vtAdresse && VerweisTyp <= vtAbschnitt)
        s = VerweisTypWort(VerweisTyp) + u':';
    return s + Name + kFeldTrenner + Inhalt;
}

void FeldDatenZerlegen(int32_t FieldType, const QString &FieldData, const QString &FieldTypeData,
                       TTxFeldData &R)
{
    R.FieldType = FieldType;
    R.FieldData = FieldData;
    R.FieldTypeData = FieldTypeData;
    // A type outside 0 to 6 counts as vtKein, and its data are then taken from FieldData.
    R.VerweisTyp = FieldType >= 0 && FieldType <= 6 ? FieldType : vtKein;
    R.VerweisName.clear();
    R.VerweisInhalt.clear();
    if (FieldType == 0) {
        // Kinds 7 to 13 share the stored type 0, so the word before the first colon is what tells
        // them apart.
        const qsizetype doppelpunkt = R.FieldData.indexOf(u':');
        if (doppelpunkt >= 0) {
            const QString wort = R.FieldData.left(doppelpunkt);
            for (int k = vtAdresse; k <= vtAbschnitt; ++k)
                if (wort == VerweisTypWort(k))
                    R.VerweisTyp = k;
            // The word goes, known or not.
            R.FieldData.remove(0, doppelpunkt + 1);
        }
    }
    const QString &daten = inTypeData(R.VerweisTyp) ? R.FieldTypeData : R.FieldData;
    // The first separator splits, so the content may hold further separators but a name may not.
    const qsizetype trenner = daten.indexOf(kFeldTrenner);
    if (trenner >= 0) {
        R.VerweisName = daten.left(trenner);
        R.VerweisInhalt = daten.mid(trenner + 1);
    } else {
        // Data without a separator are all content, and the name stays empty.
        R.VerweisInhalt = daten;
    }
}

void AbschnittNummern(const QString &Name, int &Haupt, int &Unter)
{
    // In "FeldAbschnitt_2_1" the underscores are at 13 and 15, which gives 2 and 1.
    // "FeldAbschnitt_3" has no second one, so the rest of the name is the main number and the
    // sub-number is 0.
    const qsizetype erster = Name.indexOf(u'_');
    const qsizetype zweiter = erster < 0 ? -1 : Name.indexOf(u'_', erster + 1);
    Haupt = erster < 0 ? 0
                       : teilZahl(Name.mid(erster + 1, zweiter < 0 ? -1 : zweiter - erster - 1));
    Unter = zweiter < 0 ? 0 : teilZahl(Name.mid(zweiter + 1));
}

bool TxmKopfLesen(QByteArrayView Daten, TTxmKopf &Kopf)
{
    // The body starts at offset 4 before version 23, at 30 for version 23, at 223 for 24 and at
    // 239 from 25 on. When the result is false, Kopf may be partly filled and must not be used.
    Kopf = TTxmKopf();
    if (Daten.size() < 4)
        return false;
    Kopf.Version = i32Lesen(Daten, 0);
    Kopf.Rumpf = 4;
    if (Kopf.Version < 23)
        return true;
    if (!TxDocDataAusBytes(Daten.sliced(4), Kopf.DocData))
        return false;
    Kopf.HatDocData = true;
    Kopf.Rumpf = 4 + kTxDocDataBytes;
    if (Kopf.Version == 23)
        return true;
    Kopf.StilBytes = Kopf.Version == 24 ? kStilBytesV24 : kStilBytes;
    if (Daten.size() < Kopf.Rumpf + Kopf.StilBytes)
        return false;
    Kopf.Stil = Daten.sliced(Kopf.Rumpf, Kopf.StilBytes).toByteArray();
    Kopf.Rumpf += Kopf.StilBytes;
    return true;
}

TTavTXTextControl::TTavTXTextControl(QWidget *Parent) : TTXTextControl(Parent) {}

void TTavTXTextControl::LoescheFeldDaten(TTxFeldData &R) { R = TTxFeldData(); }

void TTavTXTextControl::HoleFeldDaten(TTxFeldData &R, int Id)
{
    // Id 0 stands for no field: the selected text becomes the content of a vtKein record. Any
    // other Id is made the current field and stays so, which callers have to allow for.
    LoescheFeldDaten(R);
    if (Id == 0) {
        R.VerweisTyp = vtKein;
        R.VerweisInhalt = SelText();
        return;
    }
    SetFieldCurrent(Id);
    R.FieldId = uint16_t(Id);
    FeldDatenZerlegen(FieldType(), FieldData(), FieldTypeData(), R);
}

void TTavTXTextControl::SetzeFeldDaten(TTxFeldData &R, int Id)
{
    // Checked before anything is changed, so an unknown kind leaves both R and the field as they
    // were.
    if (R.VerweisTyp < 0 || R.VerweisTyp >= kVerweisTypAnzahl)
        throw ETXTextControl(feNichtDefiniert,
                             QStringLiteral("Unbekannte Feldart %1.").arg(R.VerweisTyp));
    R.FieldId = uint16_t(Id);
    R.FieldType = inTypeData(R.VerweisTyp) ? R.VerweisTyp : 0;
    const QString daten = FeldDatenText(R.VerweisTyp, R.VerweisName, R.VerweisInhalt);
    // Both strings are rebuilt and written, the unused one empty, so a field that changes between
    // the two groups of kinds keeps no data from its old kind.
    R.FieldData.clear();
    R.FieldTypeData.clear();
    (inTypeData(R.VerweisTyp) ? R.FieldTypeData : R.FieldData) = daten;
    SetFieldCurrent(Id);
    SetFieldType(R.FieldType);
    SetFieldData(R.FieldData);
    SetFieldTypeData(R.FieldTypeData);
}

int TTavTXTextControl::SucheTextmarke(const QString &Name)
{
    const int vorher = FieldCurrent();
    int gefunden = 0;
    for (int id = FieldNext(0, 0); id != 0 && gefunden == 0; id = FieldNext(id, 0)) {
        SetFieldCurrent(id);
        // The raw data string is compared as a whole, without splitting off a name.
        if (FieldType() == vtSprungziel && FieldTypeData() == Name)
            gefunden = id;
    }
    SetFieldCurrent(vorher);
    return gefunden;
}

int TTavTXTextControl::SucheFeldAnhandName(const QString &Name)
{
    const int vorher = FieldCurrent();
    int gefunden = 0;
    TTxFeldData R;
    for (int id = FieldNext(0, 0); id != 0 && gefunden == 0; id = FieldNext(id, 0)) {
        HoleFeldDaten(R, id);
        // An empty Name finds the first field that has no name.
        if (R.VerweisName == Name)
            gefunden = id;
    }
    SetFieldCurrent(vorher);
    return gefunden;
}

char TTavTXTextControl::ExternalLinkTyp(QString &Verweis)
{
    const qsizetype doppelpunkt = Verweis.indexOf(u':');
    if (doppelpunkt < 0)
        return 0;
    const QString schema = Verweis.left(doppelpunkt).toLower();
    char typ = 0;
    if (schema == QLatin1String("text"))
        typ = 'S';
    else if (schema == QLatin1String("file"))
        typ = 'D';
    else
        return 0;
    qsizetype p = doppelpunkt + 1;
    while (p < Verweis.size() && Verweis[p] == u'/')
        ++p;
    Verweis = Verweis.mid(p);
    return typ;
}

void TTavTXTextControl::Feldinhaltloeschen()
{
    const int id = FieldAtInputPos();
    if (id == 0)
        return;
    SetFieldCurrent(id);
    // A single blank replaces the old text, and the caret is then placed at the field's end and
    // moved one step left through the editor's own key handling.
    SetFieldText(QStringLiteral(" "));
    QTextCursor c = Editor()->textCursor();
    c.setPosition(FieldEnd());
    Editor()->setTextCursor(c);
    tasteSenden(Editor(), Qt::Key_Left);
    // What is typed now replaces the blank inside the field.
    QTextCursor z(AktivesDokument());
    // QTextCursor::charFormat gives the format of the character before the position, and the
    // editor uses the format set here for the next text typed.
    z.setPosition(FieldStart());
    Editor()->setCurrentCharFormat(z.charFormat());
}

int TTavTXTextControl::InsertObject(bool AlsZeichen, int Links, int Oben, const QString &Datei)
{
    QString datei = Datei;
    if (datei.isEmpty()) {
        // Through the program's one file dialog, which tests answer.
        TDateiDialogAnfrage anfrage;
        anfrage.Titel = QStringLiteral("Objekt einfügen");
        anfrage.Filter = QStringList{QStringLiteral("Bilder (*.png *.jpg *.jpeg *.bmp *.gif)")};
        int index = 0;
        // A dialog that was not confirmed ends in the 0 return below, like an empty choice.
        if (!DateiDialogAnfrageZeigen(anfrage, datei, index, this))
            datei.clear();
    }
    if (datei.isEmpty())
        return 0;
    if (AlsZeichen)
        return ObjectInsertAsChar(1, datei, -1, 100, 100);
    // Oben is measured from the visible top, so 300 at a scroll position of 2000 places the
    // picture at 2300.
    return ObjectInsertFixed(1, datei, Links, Oben + ScrollPosY(), 100, 100);
}

int TTavTXTextControl::AbschnittLoeschen()
{
    const int id = FieldCurrent();
    if (id == 0)
        return 0;
    // Read now, because the loop below makes other fields current.
    const int start = FieldStart();
    TTxFeldData R;
    HoleFeldDaten(R, id);
    if (R.VerweisTyp != vtAbschnitt)
        return 0;
    int M = 0, S = 0;
    AbschnittNummern(R.VerweisName, M, S);
    // Without a following section the deletion runs to the end of the text.
    int ende = AktivesDokument()->characterCount();
    for (int f = FieldNext(id, 0); f != 0; f = FieldNext(f, 0)) {
        HoleFeldDaten(R, f);
        if (R.VerweisTyp != vtAbschnitt)
            continue;
        int m = 0, s = 0;
        AbschnittNummern(R.VerweisName, m, s);
        // A main section ends at the next higher main number and takes its sub-sections along: 2
        // runs over 2_1 and 2_2 up to 3. A sub-section ends at the next sub-section of the same
        // main number or at a later main section, so 2_1 ends at 2_2 or 3.
        const bool schluss = S == 0 ? m >= M + 1 : ((m == M && s >= S + 1) || m > M);
        if (schluss) {
            ende = FieldStart();
            break;
        }
    }
    // Field positions count from 1, the selection from 0. With start 11 and ende 31 the selection
    // begins at 10 and covers 20 characters. The end of the text fits the same count, since
    // characterCount includes Qt's closing paragraph separator: 30 characters give 31.
    SetSelStart(start - 1);
    SetSelLength(ende - start);
    tasteSenden(Editor(), Qt::Key_Delete);
    return M;
}

QString TTavTXTextControl::PeriodikumOrdner() { return KompnameZuBibNr(kBibNrPeriodikum); }

bool TTavTXTextControl::LoadFileTxm(const QString &Datei, bool Auswahl, int Format)
{
    QFile f(Datei);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The header is at most 239 bytes long.
    const QByteArray kopfDaten = f.read(kTxmKopfBytes);
    f.close();
    TTxmKopf kopf;
    // A file shorter than the header its version calls for is refused here, before the control's
    // text is touched.
    if (!TxmKopfLesen(kopfDaten, kopf))
        return false;
    try {
        Load(Datei, kopf.Rumpf, Format, Auswahl);
    } catch (const ETXTextControl &) {
        return false;
    }
    // The header decides the page layout, whatever the body holds.
    if (!kopf.HatDocData) {
        SetPageMarginL(1440);
        SetPageMarginT(1440);
        SetPageMarginR(1440);
        SetPageMarginB(1440);
        SetPageWidth(11906);
        SetPageHeight(16840);
    } else {
        DocData = kopf.DocData;
        try {
            SetPageMarginL(DocData.lLeftMargin);
            SetPageMarginT(DocData.lTopMargin);
            SetPageMarginR(DocData.lRightMargin);
            SetPageMarginB(DocData.lBottomMargin);
            SetPageWidth(DocData.lWidth);
            SetPageHeight(DocData.lHeight);
        } catch (const ETXTextControl &) {
            return false;
        }
        // The folder is matched anywhere in the path, without regard to case and with either kind
        // of slash behind it. An empty folder name would match every path that has a slash, so it
        // is ruled out first.
        const QString ordner = PeriodikumOrdner().toLower();
        const QString name = Datei.toLower();
        if (!ordner.isEmpty() && PageMarginT() == 5
            && (name.contains(ordner + u'\\') || name.contains(ordner + u'/')))
            SetPageMarginT(567);
    }
    if (kopf.StilBytes > 0) {
        // The file's style bytes are laid over those of the current style. A version 24 file
        // supplies 193 of the 209, so the last 16 keep their present values; before version 24
        // Stil is not touched at all.
        QByteArray stil = StilAlsBytes(Stil);
        stil.replace(0, kopf.StilBytes, kopf.Stil);
        StilAusBytes(stil, Stil);
    }
    return true;
}

QByteArray TTavTXTextControl::TxmDaten(int Format)
{
    // The paper size is not read from the page and keeps the value DocData already has.
    DocData.lLeftMargin = PageMarginL();
    DocData.lTopMargin = PageMarginT();
    DocData.lRightMargin = PageMarginR();
    DocData.lBottomMargin = PageMarginB();
    DocData.lHeight = PageHeight();
    DocData.lWidth = PageWidth();
    QByteArray daten;
    // Version, layout and style take 4, 26 and 209 bytes, so the body starts at 239, where
    // TxmKopfLesen expects it for version 25. A change to any of these parts needs a matching
    // change there.
    i32Anhaengen(daten, kTxmVersion);
    daten += TxDocDataAlsBytes(DocData);
    daten += StilAlsBytes(Stil);
    daten += SaveToMemory(Format, false);
    return daten;
}

bool TTavTXTextControl::SaveFileTxm(const QString &Datei, int Format)
{
    if (Format != txfEigen && Format != txfEigenUnicode)
        return false;
    QByteArray daten;
    // The whole file is built in memory first, so an export that throws never reaches the old
    // file.
    try {
        daten = TxmDaten(Format);
    } catch (const ETXTextControl &) {
        GlobalFehlerNr = feSchreibfehler;
        GlobalFehlerText = Datei;
        return false;
    }
    if (platform::replaceFileContent(Datei, daten) != 0) {
        GlobalFehlerNr = feSchreibfehler;
        GlobalFehlerText = Datei;
        return false;
    }
    return true;
}
