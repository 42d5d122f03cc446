#pragma once
// The word-processor window: one editing control with its ruler and status
// bar in an MDI child. It creates, opens, saves and closes its document,
// keeps its title and desktop record, takes passages from the rest of the
// program and sends typed or selected text back for evaluation.

#include "shell/ui/document_windows.h"
#include "shell/ui/widget_framework.h"
#include "wordproc/ui/tav_text_control.h"

#include <QDate>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QMenu;
class QPrinter;
class TActionList;
class TRtfGetObj;
class TVeskAction;

// The text formats of documents (FTextFormat): the suffix of the window
// title and the component format they are loaded and saved in.
QString TextFormatTitelZusatz(uint16_t TextFormat);
int TextFormatKomponentenFormat(uint16_t TextFormat);
// The position of a text format among the filters of the save dialog
// (TXM, TXU, DOCX, DOC, RTF, ANSI, Unicode, OEM, HTML, HED).
int TextFormatFilterIndex(uint16_t TextFormat);

// The zoom steps of the word processor: the next larger and smaller zoom
// (percent); the zoom itself where it goes no further.
int TextvZoomGroesser(int Zoom);
int TextvZoomKleiner(int Zoom);
// The component format a file inserted into a document is read in, by the
// last three letters of its name.
int TextvEinfuegeFormat(const QString &Datei);

class TWidgetTextverarbeitung : public TFrameWidgetBase, public IWidgetTextv {
    Q_OBJECT
public:
    explicit TWidgetTextverarbeitung(QWidget *AOwner);
    ~TWidgetTextverarbeitung() override;
    void AfterConstruction() override;

    // The most recently constructed window that still exists.
    static TWidgetTextverarbeitung *LetztesFenster();

    // --- IWidgetTextv
    void AcTBegriffExecute() override { DoAngabe(3); }
    void AcTStellenangabeExecute() override { DoAngabe(1); }
    void AcTStichwortExecute() override { DoAngabe(2); }
    TTavTXTextControl *TextControl() const override { return TX; }
    TTavTXTextControl *HoleTextControl() const override { return TX; }
    void Aktivieren(bool AktivierenFlag) override;
    QString GetDateiname() const override { return FDateiname; }
    bool GetNurAnzeige() const override { return FNurAnzeige; }
    uint16_t GetTextFormat() const override { return FTextFormat; }
    void HoleErgebnis(bool Rtf, uint8_t AU, IErgebnis &AErg, const QString &SI) override;
    void LoadFromMemory(const QByteArray &Daten) override;
    void NachCreate() override;
    void NachCreateFile(QWidget *AOwner, int32_t ABibNr, uint16_t Fileformat,
                        const QString &ADateiname, const TStil &AStil, bool ANurAnzeige) override;
    void NachCreateReader() override;
    void SetDateiname(const QString &Name) override { FDateiname = Name; }
    void SetNurAnzeige(bool Wert) override { FNurAnzeige = Wert; }
    void SetStil(const TStil &AStil) override { TX->Stil = AStil; }
    void SetTextFormat(uint16_t Wert) override { FTextFormat = Wert; }
    void SetzeCaption() override;
    void SpeichernUnter() override;
    void StatusAbfragen() override;
    void SetzeZoom(int Prozent) override;
    void ZwischenablageInIntTextv() override;

    // --- Documents
    void Speichern();
    // False when the document could not be written (the error was shown).
    bool TxSpeichern(const QString &Datei, int Format);
    // Opens the file into the control; the window takes the name only when
    // it loaded. False on failure (the error was shown).
    bool LoadFileTxLaden(const QString &Datei, int Format, bool Auswahl);
    // Inserts a file at the caret (with Auswahl in place of the selection);
    // the document keeps its name. False on failure (the error was shown).
    bool LoadFile(const QString &Datei, int Format, bool Auswahl);
    void LayoutAusKfgNehmen();

    // --- Editing, view and print commands
    // The zoom that fits the whole page, or its width, into the window.
    int ZoomGanzeSeite() const;
    int ZoomSeitenbreite() const;
    // Asks for a file and inserts it at the caret.
    void TextEinfuegen();
    // Asks for a picture and inserts it at the caret or as a fixed object.
    void GrafikEinfuegen(bool AlsZeichen);
    // The colour of the text or of its background, from the colour dialog.
    void FarbeWaehlen(bool Hintergrund);
    // Switches a header or footer area (its HeaderFooter bit) on or off.
    void KopfFusszeile(int Bit);
    void Nummerierung();
    void Aufzaehlung();
    // Font name or size from the linked main-window action.
    void SchriftAusMainForm(bool Groesse);
    void VorlageInt();
    void TextdarstellungInt();
    void Drucken();
    void Druckvorschau();
    // The contents of service-form fields that are not printed are emptied
    // for printing and filled back afterwards.
    void NichtDruckFelderLeeren();
    void NichtDruckFelderFuellen();
    void WgActionsAktualisieren() override;
    // Printing asks whether a printer is installed (showing its own message
    // when none is) and shows the print dialog on the prepared printer
    // (true for OK); tests put their own answers here.
    std::function<bool()> DruckerPruefen;
    std::function<bool(QPrinter &Drucker, int Seiten)> DruckDialog;

    // --- Passages and evaluation
    void InsertS(bool Rtf, const QString &Text);
    // The handler of a result sent to the word processors: only the most
    // recently constructed window takes it (1), any other answers 0.
    int WMUser_List2IntTextv(IErgebnis *Erg);
    void Paste();
    // Sends the text (without one, the selection) to the program as a
    // passage (1), keyword (2), term (3) or reference (4).
    void DoAngabe(int Art, const QString &Text = QString());
    // The field at the caret made current; 0 when the caret is in none.
    int SetCurretnFieldAtInputPos();
    // The field at the caret emptied, the caret in it; its id, 0 for none.
    int WennPositionInFeldDannLeeren();
    // A field left without text shows "<leeres Feld>".
    void WennFeldLeerDannDummy(int Feld);
    // Where an evaluation goes; unset, to the main window (FkSendAppInfo).
    std::function<void(TVerweisInfo &Info)> AngabeSenden;

    // --- Service forms
    void ZivOderRuRExecute(uint8_t U, bool VorlageAusgefuellt, uint8_t Typ, const QString &Kuerzel,
                           const QString &Vorlage, const QString &Termin, const QString &Teile,
                           QDate Datum) override;
    void Formularerzeugen(uint8_t U, const QString &Teile, const QString &UName,
                          TTavTXTextControl *TXH) override;
    void UebernehmeTermine(const QString &Termin, uint8_t Typ) override;
    void AlleSuchFelderausfuellen() override;
    void AnzeigeBugWorkaround() override;
    void UebernehmeUnterformularnummern(const QString &Kuerzel, const QString &Teile);
    void TauscheUnterformularnummern(const QString &Alt, const QString &Neu);
    void UebernehmeDateinameHauptformular(const QString &Name);
    // In a sub-form: the fields take the texts of their namesakes in the
    // main form, which is opened for it.
    void UebernehmeFelderHauptformular();
    // The content of the first date field that has one, and its word N.
    QString HoleTerminKomplett();
    QString HoleTermin(int N);
    static QString LeeresFeldWennLeer(const QString &Text);
    // The section of the last clicked field is made afresh from the form
    // file Formulardatei of the edition Kuerzel.
    void AbschnittAustauschen(const QString &Kuerzel, const QString &Formulardatei);
    // The field at the caret shows the proper's reference (and text).
    void DatumAustauschenKomplex(const QString &Kuerzel, const QString &Proprium,
                                 const QString &Info);
    // A double click on a sub-form link field: the main form from a sub-form,
    // or the sub-form (made when it is new) from the main form.
    void UnterformularOeffnen(int FeldId);
    // The bodies of the service-form commands of the window.
    void AlleFelderZurueck();
    void AlleFelderAusfuellen();
    void FelderAusHauptformularUebernehmen();

    // The field of the last single click and the form file of the section of
    // the last search content; the field actions keep them.
    int FeldBeiMausklick = 0;
    QString AktFormulardatei;
    // The window a field action opened, activated at the next mouse-up.
    QPointer<QWidget> ZuAktivierendesFenster;
    // The automatic filling of one search field (field, automatic,
    // invisible, double click); set by the field actions.
    std::function<void(TTxFeldData &Feld, bool Automatisch, bool Unsichtbar, bool Doppel)>
        FeldSucheAusfuehren;
    // The main window that opens documents; unset, the one this window
    // lives in.
    std::function<TMyMainFormMFD *()> Hauptfenster;

    // --- The widget framework
    TWidgetType WgTyp() const override { return wtTextver; }
    TActiveContainerTyp WgActiveContainerTyp() const override { return actTextver; }
    QString WgFormname() const override { return QStringLiteral("TTextverForm"); }
    const TStil *WgStil() const override { return &TX->Stil; }
    int WgIconIndex() const override { return 5; }
    void WgFormCloseQuery(QObject *Sender, bool &CanClose) override;
    void WgLoad(IBibStream &S) override;
    void WgStore(IBibStream &S) override;
    void WgFormMouseWheel(QObject *, Qt::KeyboardModifiers, int, QPoint, bool &) override {}

    TTavTXTextControl *TX = nullptr;
    TTXRuler *TXRuler1 = nullptr;
    TTXStatusBar *TXStatusBar1 = nullptr;
    TTXButtonBar *TXButtonBarDummy = nullptr;
    TActionList *ActionListStandard = nullptr;
    QMenu *dxBarPopupMenuWgTextverarbeitung = nullptr;

    QString FDateiname;
    uint16_t FTextFormat = 4;
    bool FNurAnzeige = false;
    bool Dirty = false;
    bool CreateFertig = false;
    bool IsDestroying = false;
    std::unique_ptr<TRtfGetObj> GetObj;
    bool TXLineal_Visible = false;
    bool TXStatuszeile_Visible = false;
    int AktuellerTabulator = 1;
    // The header or footer area being edited (its bit), 0 the body.
    int AktHeaderFooter = 0;
    bool NichtDruckFelderGeleert = false;

protected:
    void resizeEvent(QResizeEvent *E) override;

private:
    TMyMainFormMFD *hauptfenster() const;
    TVeskAction *befehl(const char *Name, std::function<void()> Handler);
    TVeskAction *aktion(const char *Name) const;
    void setzeChecked(const char *Name, bool Wert);
    void setzeEnabled(const char *Name, bool Wert);
    void befehleVerbinden();
    // Inserts the file at the caret without a message; false on failure.
    bool dateiEinfuegen(const QString &Datei, int Format, bool Auswahl);
    void tabsSetzen();
    bool ladeUnicodeText(const QString &Datei);
    // Runs Einfuegen with the caret inside the field at the caret (its text
    // emptied first); the inserted text becomes the field's text.
    void inFeldEinfuegen(const std::function<void()> &Einfuegen);
    void griechischHinweis(const QString &Rtf);
};

// Puts the word-processor window into the widget factory for wtTextver.
void RegistriereTextverarbeitungWidget();
