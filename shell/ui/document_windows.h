#pragma once
// The layers of the main form between the language form and the main window:
// MDI children that each host one widget, and documents opened in
// word-processor windows (found by file, created, taken from a work, or made
// from a service-form template).
#include "shell/ui/base_forms.h"
#include "shell/ui/widget_framework.h"

#include <QDate>
#include <QString>

class IBibStream;
class IErgebnis;
class QMdiArea;
class QByteArray;
class TMDIChild;
class TTavTXTextControl;
struct TStil;

// The word-processor widget as the shell drives it; the word-processor
// subsystem's widget implements it and registers itself for wtTextver.
class IWidgetTextv {
public:
    virtual ~IWidgetTextv() = default;
    // Evaluates the selection as a term, a passage or a keyword.
    virtual void AcTBegriffExecute() = 0;
    virtual void AcTStellenangabeExecute() = 0;
    virtual void AcTStichwortExecute() = 0;
    // The editing control of the window.
    virtual TTavTXTextControl *TextControl() const = 0;
    virtual TTavTXTextControl *HoleTextControl() const = 0;
    // Brings the window forward; with Aktivieren its container is activated
    // too and the MDI area laid out afresh.
    virtual void Aktivieren(bool Aktivieren) = 0;
    virtual QString GetDateiname() const = 0;
    virtual bool GetNurAnzeige() const = 0;
    virtual uint16_t GetTextFormat() const = 0;
    // Inserts the passages of the result at the caret (or into the field
    // there), as RTF or plain text; AU names the work they are shown in.
    virtual void HoleErgebnis(bool Rtf, uint8_t AU, IErgebnis &AErg, const QString &SI) = 0;
    // Inserts a document of the own format at the caret.
    virtual void LoadFromMemory(const QByteArray &Daten) = 0;
    virtual void NachCreate() = 0;
    // Loads the file (or the work's document) with its display template.
    virtual void NachCreateFile(QWidget *AOwner, int32_t ABibNr, uint16_t Fileformat,
                                const QString &ADateiname, const TStil &AStil,
                                bool ANurAnzeige) = 0;
    virtual void NachCreateReader() = 0;
    virtual void SetDateiname(const QString &Name) = 0;
    virtual void SetNurAnzeige(bool Wert) = 0;
    virtual void SetStil(const TStil &AStil) = 0;
    virtual void SetTextFormat(uint16_t Wert) = 0;
    virtual void SetzeCaption() = 0;
    virtual void SpeichernUnter() = 0;
    // Brings the enabled and checked states of the window's commands in
    // step with the control.
    virtual void StatusAbfragen() = 0;
    // Zooms the text (percent, kept within 10..400).
    virtual void SetzeZoom(int Prozent) = 0;
    // Pastes the clipboard at the caret, with the focus lent to the control.
    virtual void ZwischenablageInIntTextv() = 0;

    // --- Service forms. Typ is the planner that wrote the record (0 the
    // periodical, 1 the first, 2 the second service book).
    // Builds a service form from the parts (";"-separated part files of the
    // work in slot U) at the end of the document and fills its date fields
    // from the planner record Termin; Vorlage and Datum are not used.
    virtual void ZivOderRuRExecute(uint8_t U, bool VorlageAusgefuellt, uint8_t Typ,
                                   const QString &Kuerzel, const QString &Vorlage,
                                   const QString &Termin, const QString &Teile, QDate Datum) = 0;
    // Appends the parts; UName names a sub-form made against the main
    // form's control TXH (both empty for a main form).
    virtual void Formularerzeugen(uint8_t U, const QString &Teile, const QString &UName,
                                  TTavTXTextControl *TXH) = 0;
    // Every date field takes the planner record.
    virtual void UebernehmeTermine(const QString &Termin, uint8_t Typ) = 0;
    virtual void AlleSuchFelderausfuellen() = 0;
    // Lays the document out afresh, keeping caret and scroll position.
    virtual void AnzeigeBugWorkaround() = 0;
};

// True for a file inside the program's temporary folder: a copy a work
// extracted, never one of the work's own loose files.
bool IstEntpackteDatei(const QString &Pfad);

class TOldMainForm : public TLanguageForm {
    Q_OBJECT
public:
    explicit TOldMainForm(QWidget *parent = nullptr) : TLanguageForm(parent) {}
};

// Every MDI child is a TMDIChild hosting one widget.
class TWidgetMainForm : public TOldMainForm {
    Q_OBJECT
public:
    explicit TWidgetMainForm(QWidget *parent = nullptr) : TOldMainForm(parent) {}

    // The area the children live in; the main window owns it.
    virtual QMdiArea *WidgetMdiArea() const = 0;
    // The form as the callback every widget gets (WgSetzeCallback); the
    // form is owned by the application, not by the widgets.
    void *FormInterface() { return static_cast<TWidgetMainForm *>(this); }

    // A child for a widget of the kind, maximised with kbChildVollbild;
    // nullptr when the kind has no widget class.
    TMDIChild *MdiCreate(TWidgetType ATyp);
    TMDIChild *MdiCreateMitErg(TWidgetType ATyp, IErgebnis *AErg);
    // The widget restores itself from the stream; never maximised here.
    TMDIChild *MdiCreateMitLoad(TWidgetType ATyp, IBibStream &Stream);

    // The children in MDI order, 0 the top one; a child that is no
    // TMDIChild counts but is never returned.
    int WidgetMDIChildCount() const;
    TMDIChild *GetWidgetMDIChildren(int I) const;
    TMDIChild *WidgetActiveMDIChild() const;
    // Frees every child, from the last index to the first.
    void MdiChildsFree();
    // Lets every child's widget tidy up, from the last index to the first.
    void TearDownMdiChilds();

protected:
    // Added to the area and shown; the callback handed over.
    TMDIChild *neuesKind(TWidgetType ATyp);
};

class TMyMainFormMFD : public TWidgetMainForm {
    Q_OBJECT
public:
    explicit TMyMainFormMFD(QWidget *parent = nullptr) : TWidgetMainForm(parent) {}

    void TextvFensterErzeugen(int32_t ABibNr, uint16_t Fileformat, IWidgetTextv *&Fenster,
                              bool ANurAnzeige, const TStil &AStil, const QString &ADateiname);
    void TextvFensterSuchen(const QString &ADateiname, IWidgetTextv *&Fenster);
    void TextvOeffnen(int32_t ABibNr, uint16_t Fileformat, IWidgetTextv *&Fenster,
                      bool NachVorneBringen, bool ANurAnzeige, const TStil &AStil,
                      const QString &ADateiname);
    void FormularOeffnen(const QString &Vorlage, const QString &Dokument, IWidgetTextv *&Fenster);
    // The first word-processor window in MDI order (with NurBearbeitbar the
    // first one that is not read-only); nullptr when there is none.
    IWidgetTextv *ErstesTextvFenster(bool NurBearbeitbar) const;

    // True when both names, made absolute against the personal folder, name
    // the same document.
    static bool GleicherDokumentname(const QString &A, const QString &B);
};

class TMyMainForm : public TMyMainFormMFD {
    Q_OBJECT
public:
    explicit TMyMainForm(QWidget *parent = nullptr) : TMyMainFormMFD(parent) {}
};
