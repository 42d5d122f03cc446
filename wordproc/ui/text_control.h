#pragma once
// The text control of the word processor: an editor on QTextEdit and
// QTextDocument behind the interface the word-processor window, the field
// layer, the dialogs and the form generator call.
//
// Positions: SelStart, SelLength, Find and the object and table calls count
// characters as QTextCursor does (0 = before the first character).
// FieldStart and FieldEnd are character numbers from 1: FieldStart is the
// number of the field's first character, FieldEnd that of its last, so a
// field is selected with SelStart = FieldStart - 1, SelLength = FieldEnd -
// FieldStart + 1. Lengths are twips (1440 per inch). Colours are 0x00BBGGRR.
// Failing calls throw ETXTextControl.

#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QWidget>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QPainter;
class QTextDocument;
class QTextEdit;
class QTextTable;
class TTXTextEdit;

// The component's load and save formats.
enum TTXFormat : int {
    txfHed = 0,
    txfAnsiText = 1,
    txfEigen = 3, // ".txm"
    txfHtml = 4,
    txfRtf = 5,
    txfUnicodeText = 7,
    txfEigenUnicode = 8, // ".txu"
    txfDoc = 9,
    txfDocx = 13,
};

// HeaderFooter bits; HeaderFooterActivate takes one of them, 0 for the body.
enum TTXHeaderFooterBit : int {
    txhfKopf = 1,
    txhfKopfSeite1 = 2,
    txhfFuss = 4,
    txhfFussSeite1 = 8,
};

// LoadSaveAttribute numbers: whether loading takes over the page size (37)
// and the page margins (38) stored in a file; off keeps the control's own.
enum TTXLoadSaveAttribute : int {
    txlsSeitengroesse = 37,
    txlsSeitenraender = 38,
};

class ETXTextControl : public std::runtime_error {
public:
    // Nr is a number of the last-error channel (feDateiDefekt, feDateiFehlt,
    // feLesefehler, feSchreibfehler, feNichtDefiniert ...).
    ETXTextControl(int Nr, const QString &Meldung);
    int Nr() const { return FNr; }
    QString Meldung() const { return FMeldung; }

private:
    int FNr;
    QString FMeldung;
};

// The ruler: shows the page margins and the tab stops of the current
// paragraph; a click sets a tab stop of the type the button bar answers, a
// double click asks for the tab dialog.
class TTXRuler : public QWidget {
    Q_OBJECT
public:
    explicit TTXRuler(QWidget *Parent = nullptr);
    // Tab positions (twips) and types (1 left, 2 right, 3 centred, 4 decimal).
    void SetzeTabs(const std::vector<std::pair<int, int>> &Tabs, int TextBreite, int Zoom);
    QSize sizeHint() const override;

signals:
    void TabGesetzt(int PositionTwips);
    void DoppelKlick();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *E) override;
    void mouseDoubleClickEvent(QMouseEvent *E) override;

private:
    std::vector<std::pair<int, int>> FTabs;
    int FTextBreite = 0;
    int FZoom = 100;
};

// The status bar: page, line and column of the caret and the insertion mode.
class TTXStatusBar : public QWidget {
    Q_OBJECT
public:
    explicit TTXStatusBar(QWidget *Parent = nullptr);
    void SetzeStand(int Seite, int Seiten, int Zeile, int Spalte, bool Einfuegen);
    QString Anzeige() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString FText;
};

// The button bar: the control asks it which tab type the ruler sets next
// (the window answers through TabTypAnfrage); without an answer, left.
class TTXButtonBar : public QWidget {
    Q_OBJECT
public:
    explicit TTXButtonBar(QWidget *Parent = nullptr);
    std::function<int()> TabTypAnfrage;
    int TabTyp() const;
};

class TTXTextControl : public QWidget {
    Q_OBJECT
public:
    explicit TTXTextControl(QWidget *Parent = nullptr);
    ~TTXTextControl() override;

    // The editor and the body document (the header and footer areas are
    // documents of their own, see KopfFussteil in text_fields.h).
    QTextEdit *Editor() const;
    QTextDocument *Dokument() const;
    // The document being edited: the body, or the header or footer area
    // HeaderFooterActivate entered.
    QTextDocument *AktivesDokument() const;

    // --- Files -------------------------------------------------------------
    void Load(const QString &Datei, qint64 Offset, int Format, bool Auswahl);
    void Save(const QString &Datei, qint64 Offset, int Format, bool Auswahl);
    void LoadFromMemory(const QByteArray &Daten, int Format, bool Auswahl);
    QByteArray SaveToMemory(int Format, bool Auswahl = false);
    bool LoadSaveAttribute(int Attribut) const;
    void SetLoadSaveAttribute(int Attribut, bool Wert);

    // --- Text --------------------------------------------------------------
    QString Text() const;
    void SetText(const QString &T);
    int SelStart() const;
    void SetSelStart(int P);
    int SelLength() const;
    void SetSelLength(int L); // -1: to the end
    QString SelText() const;
    void SetSelText(const QString &T);
    QByteArray RTFSelText() const;
    void SetRTFSelText(const QByteArray &Rtf);
    // Options: bit 1 case-sensitive, 2 whole words, 4 backwards; 16 (no
    // message) is how every caller asks, and the control never shows one.
    // Returns the position, -1 when not found; a hit is selected.
    int Find(const QString &Was, int Start = 0, int Optionen = 16);
    void Clip(int Aktion); // 1 cut, 2 copy, 3 paste, 4 delete
    void Undo();
    void Redo();
    bool CanUndo() const;
    bool CanRedo() const;
    bool InsertionMode() const;
    void SetInsertionMode(bool Einfuegen);
    bool FormatSelection() const;
    void SetFormatSelection(bool F);

    // --- Character and paragraph format ------------------------------------
    QString FontName() const; // empty when mixed
    void SetFontName(const QString &N);
    int FontSize() const; // points; 0 when mixed
    void SetFontSize(int Punkte);
    int FontBold() const; // 1 on, 0 off or mixed
    void SetFontBold(int B);
    int FontItalic() const;
    void SetFontItalic(int I);
    int FontUnderline() const;
    void SetFontUnderline(int U);
    int ForeColor() const; // -1 mixed
    void SetForeColor(int Farbe);
    int TextBkColor() const; // -1 mixed
    void SetTextBkColor(int Farbe);
    int Alignment() const; // 0 left, 1 right, 2 centred, 3 justified
    void SetAlignment(int A);
    int ListType() const; // 1 none, 2 bullets, 4 numbers
    void SetListType(int T);
    // Bullet attributes: 0 the bullet's character code (ANSI), 1 the
    // character after it, 2 the list level, 3 the indent (twips), 4 the
    // bullet's font size (-1 that of the text), 5 the colour.
    int BulletAttribute(int Nr) const;
    void SetBulletAttribute(int Nr, int Wert);
    // Numbering attributes: 1 the numbering kind (3 1, 2, 3; 4 a, b, c; 5 A,
    // B, C; 6 i, ii; 7 I, II), 2 the character after the number, 3 the first
    // number.
    int NumberingAttribute(int Nr) const;
    void SetNumberingAttribute(int Nr, int Wert);
    // Paragraph frame: bits 1 left, 2 right, 4 top, 8 bottom, 16 table lines,
    // 64 double lines, 128 connected frames; 256, 512, 1024, 2048, 4096 clear
    // left, right, top, bottom, table lines, 32 clears double lines. -1 mixed.
    int FrameStyle() const;
    void SetFrameStyle(int S);
    int FrameLineWidth() const; // twips, -1 mixed
    void SetFrameLineWidth(int W);
    int FrameDistance() const; // twips, -1 mixed
    void SetFrameDistance(int D);
    // Tabs of the current paragraph: TabCurrent picks a stop 1..14; TabType
    // (1 left, 2 right, 3 centred, 4 decimal, 0 none) and TabPos (twips) are
    // that stop's.
    int TabCurrent() const;
    void SetTabCurrent(int Nr);
    int TabType() const;
    void SetTabType(int T);
    int TabPos() const;
    void SetTabPos(int Twips);
    // Modal dialogs of the control; true after OK.
    bool FontDialog();
    bool ParagraphDialog();
    bool TabDialog();
    bool FindReplace(int Art); // 1 find, 2 replace
    bool TableAttrDialog();

    // --- Page and view ------------------------------------------------------
    int PageWidth() const;
    void SetPageWidth(int T);
    int PageHeight() const;
    void SetPageHeight(int T);
    int PageMarginL() const;
    void SetPageMarginL(int T);
    int PageMarginT() const;
    void SetPageMarginT(int T);
    int PageMarginR() const;
    void SetPageMarginR(int T);
    int PageMarginB() const;
    void SetPageMarginB(int T);
    int ViewMode() const; // 2 page view, 0 normal
    void SetViewMode(int M);
    int ZoomFactor() const; // percent, 10..400
    void SetZoomFactor(int Z);
    bool ControlChars() const;
    void SetControlChars(bool C);
    int EditMode() const; // 1 read-only, 0 editing
    void SetEditMode(int M);
    int HeaderFooter() const;
    void SetHeaderFooter(int Bits);
    // Enters the header or footer area of the bit (made when its bit is set
    // and it has none yet) for editing; 0 returns to the body. False when
    // the bit's area is not switched on.
    bool HeaderFooterActivate(int Bit);
    int AktivesKopfFussteil() const; // the bit being edited, 0 the body
    int ScrollPosY() const;          // twips
    void SetScrollPosY(int Twips);

    // --- Fields -------------------------------------------------------------
    int FieldNext(int Id, int Art = 0);   // 0 from the start; 0 at the end
    int FieldInsert(const QString &Text); // 0 on failure; becomes current
    bool FieldDelete(bool TextBehalten = true);
    int FieldCurrent() const;
    void SetFieldCurrent(int Id);
    int FieldAtInputPos() const; // 0 none
    QString FieldText() const;
    void SetFieldText(const QString &T);
    int FieldStart() const;
    int FieldEnd() const;
    // The current field's own properties alone (id, type, data), to give
    // text that replaces the field's text the field's identity.
    QTextCharFormat feldKennung() const;
    int FieldType() const;
    void SetFieldType(int T);
    QString FieldData() const;
    void SetFieldData(const QString &D);
    QString FieldTypeData() const;
    void SetFieldTypeData(const QString &D);
    int FieldEditAttr() const;
    void SetFieldEditAttr(int A);
    // Art 4: to the jump target (field type 4) whose FieldTypeData is Name;
    // false when there is none.
    bool FieldGoto(int Art, const QString &Name);

    // --- Objects and pictures -----------------------------------------------
    // Ids from 1; 0 on failure. Scale in percent; positions in twips.
    int ObjectInsertAsChar(int Typ, const QString &Datei, int Position, int SkalierungX,
                           int SkalierungY);
    int ObjectInsertFixed(int Typ, const QString &Datei, int Links, int Oben, int SkalierungX,
                          int SkalierungY);
    int ObjectCurrent() const; // the selected picture, 0 none
    void SetObjectCurrent(int Id);
    int ObjectTextflow() const;          // 0 as a character, 1 fixed with text around
    int ObjectDistance(int Seite) const; // 1..4 left, top, right, bottom
    void SetObjectDistance(int Seite, int Twips);
    int ImageDisplayMode() const; // 1 fast display
    void SetImageDisplayMode(int M);
    int ImageSaveMode() const; // 1 stored with the text, 0 its file name
    void SetImageSaveMode(int M);

    // --- Tables -------------------------------------------------------------
    // At Position (-1 the caret); Id from 10; false on failure.
    bool TableInsert(int Zeilen, int Spalten, int Position, int Id);
    bool TableDeleteLines();
    bool TableDeleteColumn();
    int TableNext(int Id);              // 0 from the start; 0 at the end
    int TableColumns(int Id = 0) const; // 0: the table at the caret
    int TableRows(int Id = 0) const;
    // Cell attributes: 1 width (twips), 2 border width, 3 padding,
    // 4 background colour. Zeile or Spalte 0: every row or column.
    int TableCellAttribute(int Id, int Zeile, int Spalte, int Attribut) const;
    void SetTableCellAttribute(int Id, int Zeile, int Spalte, int Attribut, int Wert);
    bool TableCanChangeAttr() const;
    bool TableCanDeleteLines() const;
    bool TableCanDeleteColumn() const;

    // --- Printing -------------------------------------------------------------
    // The pages follow the document's page size and margins; PrintPage draws
    // page n (from 1) on PrintDevice at PrintZoom percent, the device's
    // origin taken as the paper's top left corner (QPrinter::setFullPage).
    QPainter *PrintDevice() const;
    void SetPrintDevice(QPainter *P);
    void PrintPage(int Seite);
    int CurrentPages() const;
    int PrintZoom() const;
    void SetPrintZoom(int Z);

    // --- Bars -------------------------------------------------------------------
    TTXRuler *RulerHandle() const;
    void SetRulerHandle(TTXRuler *R);
    TTXStatusBar *StatusBarHandle() const;
    void SetStatusBarHandle(TTXStatusBar *S);
    TTXButtonBar *ButtonBarHandle() const;
    void SetButtonBarHandle(TTXButtonBar *B);

    // The field (id) at a document position; 0 none.
    int FeldAnPosition(int Position) const;

signals:
    void OnChange();
    void OnPosChange();
    void OnFieldClicked(int FeldId);
    void OnFieldDblClicked(int FeldId);
    // A single click on a link field (types 1 and 2) comes as this signal
    // alone.
    void OnFieldLinkClicked(int FeldId);
    void OnHeaderFooterActivated(int Bit);
    void OnHeaderFooterDeactivated(int Bit);

protected:
    // For the subclass: the field's run [Anfang, Ende) in the document being
    // edited; false when there is no such field.
    struct FeldLage {
        int Id = 0;
        int Anfang = 0;
        int Ende = 0;
    };
    bool FeldSuchen(int Id, FeldLage &Lage) const;
    const std::vector<FeldLage> &FelderListe() const;

private:
    friend class TTXTextEdit;
    void einfuegenAusDaten(const QByteArray &Daten, int Format, bool Auswahl);
    QByteArray ausgebenAlsDaten(int Format, bool Auswahl);
    void seitenLayoutAnwenden();
    void statusErneuern();
    void feldKlick(int Position, bool Doppel);
    void feldIdsErneuern(int Von, int Bis);
    void dokumentVerbinden(QTextDocument *Dok);
    void zoomAnwenden();
    QTextCursor formatCursor() const;
    void zeichenFormatSetzen(const QTextCharFormat &F);
    std::vector<QTextCharFormat> auswahlFormate() const;
    QTextCharFormat objektFormat(int Id, QTextCursor *Lage = nullptr) const;
    void objektEigenschaft(int Eigenschaft, const QVariant &Wert);
    int bildEinfuegen(const QString &Datei, int SkalierungX, int SkalierungY, int Fluss,
                      QTextCursor &Ziel);
    QTextCursor feldCursor(int Id) const;
    QVariant feldEigenschaft(int Eigenschaft) const;
    void feldEigenschaftSetzen(int Eigenschaft, const QVariant &Wert);
    QTextTable *tabelle(int Id) const;
    int naechsteFeldId() const;

    struct Zustand;
    std::unique_ptr<Zustand> D;
};
