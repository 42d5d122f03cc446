#pragma once
// The search input dialog "Stellen bestimmen": a passage, a term search in
// the word indexes (or its category fields), or a search of the notes,
// evaluated into the caller's result and closed with a display target.

#include "search/search_evaluation.h"
#include "shell/ui/base_forms.h"
#include "shell/ui/main_form_data.h"
#include "shell/ui/search_dialog_hook.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class IErgebnis;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QWidget;
class TAngabeFeld;
class TEingabehilfe;
class QToolBar;
class TTextausgabenMultiBox;
class TFrameOperatoren;
class TFrameWortliste;
class THistoryCombo;

class TAngabeDlgForm : public TDialogForm {
public:
    using TDialogForm::TDialogForm;
    QString InhaltsDialogAnzeigen(uint8_t U);
};

class TAngabe2Dlg : public TAngabeDlgForm {
public:
    TAngabe2Dlg(QWidget *AOwner, bool AAufrufVonTxFeld, TAngabeDlgData &Data,
                std::shared_ptr<IErgebnis> &Erg, const QString &AFelderErweitertInhalt);
    ~TAngabe2Dlg() override;

    uint32_t GetArt() const { return DataP->Art; }
    void SetArt(uint32_t A);
    void GetData();
    void SetData();
    void StellenErmitteln(bool Stellen);
    void DoBibButton(int id, bool Still);
    void BitBtnAnzeigenClick();
    void BitBtnAnzeigenStill();
    int HoleDefaultZiel() const;
    void DoDefault(int AZiel);
    void SetzeZielLabel();
    static void HistoryComboAdd(QComboBox *Comp, const QString &S);
    void Operator(THistoryCombo *HistoryCombo);
    void FrameOperatorenClick(int Code);
    void BitBtnUnscharfClick();
    void NachschlagenAusfuehren(bool FehlerZeigen);
    void FormUebernehmen(const QString &S);
    void FormErgaenzen(const QString &S);
    void BitBtnBuchAuswahlClick(QComboBox *Bereich);
    void BitBtnInhaltClick();
    void BitBtnRadierenClick();
    void KategorienSpeichern();
    void KategorienWiederherstellen();
    void KategorienLeeren();
    void TextausgabenAuswahlClick();
    void KomponentenVisiblen();
    void KomponentenAnordnen();
    void KomponentenEnablen();
    void KomponentenBeladen();
    // The chosen box position of the edition box, its slot, its Bible number.
    int ItemIndex() const;
    bool MehrfachAuswahl() const;
    std::vector<uint8_t> Werke;

    // --- state
    std::shared_ptr<IErgebnis> *ErgP;
    TAngabeDlgData *DataP;
    int ZielResult = 1;
    uint8_t AktU = 0;
    bool Changed = true;
    bool running = false;
    bool AufrufVonTxFeld = false;
    bool BegriffErweitert = false;
    bool UnscharfErweitert = false;
    bool OperatorErweitert = false;
    bool FuerLemmaGeoeffnet = false;
    bool StellenMoeglich = true;
    bool StichwortMoeglich = false;
    bool StelleOderStichwortMoeglich = true;
    bool istMoeglichVerweissuche = false;
    bool istMoeglichBibelzielsuche = false;
    bool istMoeglichGriechischsuche = false;
    bool istVerweissuche = false;
    bool istBibelzielsuche = false;
    bool istGriechischsuche = false;
    TEingabehilfeFont EingabehilfeFont = efLateinisch;
    bool CheckBoxClickBlock = true;
    bool EnableRadioButtonClick = true;
    bool EnableTextausgabenAuswahlClick = true;
    bool DisableTextausgabenAuswahlClick = false;
    QString AktuelleHistoryCombo;
    QString FelderErweitertInhalt;
    bool FelderErweitertInhaltFehler = false;
    bool FelderErweitertInhaltErledigt = false;
    // An evaluation runs: "Abbruch" only sets the cancel error.
    bool Auswertung = false;

    // --- controls
    TTextausgabenMultiBox *TextausgabenAuswahl;
    QWidget *PanelArt;
    QRadioButton *RadioButton1;
    QRadioButton *RadioButton3;
    QRadioButton *RadioButton4;
    QGroupBox *GroupBoxStellenangabe;
    THistoryCombo *HistoryComboStellenangabe;
    QPushButton *BitBtnInhalt;
    QWidget *PanelBegriff;
    THistoryCombo *HistoryComboBegriffsangabe;
    // The Greek or Hebrew character bar under the term field.
    std::shared_ptr<TEingabehilfe> Eingabehilfe;
    QToolBar *EingabehilfeLeiste = nullptr;
    QPushButton *BitBtnOperator;
    THistoryCombo *HistoryComboBereichsangabe;
    QPushButton *BitBtnBuchAuswahl;
    QWidget *PanelTextartenUa;
    QCheckBox *CheckBoxNormal;
    QCheckBox *CheckBoxUeberschr;
    QCheckBox *CheckBoxStichworte;
    QCheckBox *CheckBoxAnderes;
    QCheckBox *CheckBoxSucheVerweise;
    QCheckBox *CheckBoxSucheGriechisch;
    QCheckBox *CheckBoxHauptbibelsuche;
    QWidget *PanelBegriffErweitert;
    QScrollArea *ScrollBoxBegriffErweitert;
    QWidget *ScrollInhalt;
    std::vector<TAngabeFeld *> Felder;
    QWidget *PanelNotizen;
    THistoryCombo *HistoryComboZeichenfolge;
    QCheckBox *CheckBoxNotiz;
    THistoryCombo *HistoryComboNotizBereich;
    QPushButton *BitBtnNotizBereichBuch;
    QWidget *PanelThemen;
    QLabel *LabelThema;
    QPushButton *BitBtnThemaAuswaehlen;
    QWidget *PanelHervorhebung;
    QComboBox *ComboBoxNotizHervorhebung;
    QWidget *PanelZiel;
    QLabel *LabelAnzahl;
    QPushButton *BitBtnRadieren;
    QWidget *PanelVoll;
    QLabel *LabelDefault;
    QPushButton *BitBtnEditZiel;
    QPushButton *BitBtnAnzeigen;
    QPushButton *BitBtnDropDown;
    QPushButton *BitBtnUnscharf;
    QPushButton *BitBtnHilfe;
    QPushButton *BitBtnAbbruch;
    TFrameWortliste *FrameWortliste;
    TFrameOperatoren *FrameOperatoren;
    QMenu *ZielMenue;
    QMenu *DefaultMenue;
    QAction *ZielAktionen[8]{};
    QAction *DefaultAktionen[8]{};

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    // Focus into the fields chooses the default button; Hebrew is typed
    // right to left into the term field.
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void EingabehilfeZeigen();

private:
    void FormCreate();
    void FormDestroy();
    void SetDataTextausgabenAuswahl();
    void SetDataFelder();
    void SetAktUundBegriffErweitert();
    void RadioButtonClick(int Tag);
    void CheckBoxTextartClick(QCheckBox *Box);
    void CheckBoxSpezialClick();
    void textartenRegel(QCheckBox *Geklickt);
    void TextartenanhandEingabe();
    void StellenErmittelnStelle();
    void StellenErmittelnBegriff(bool Stellen, TSuchenArt Art, const QString &Begriff);
    void StellenErmittelnNotizen();
    void StellenErmittelnBegriffErweitert(bool Stellen);
    void DoMehrfach();
    void SchaltflaechenEnablen(bool An);
    void zielKommandosAktualisieren();
    void AngabeFeldClick(TAngabeFeld *Feld);
    void AngabeFeldBitBtnTerminClick(TAngabeFeld *Feld);
    void platzieren();
    // The edit commands of a field; a range field also offers AT, NT, Apo and the book choice.
    void editMenue(QComboBox *Feld, TAngabe2Dlg *Bereich);
    void vorgabeAnwenden();
    QString kategorieDatei() const;
    QString FKategorieText;
    bool FStill = false;
    // The notes search showed its error already.
    bool FFehlerGezeigt = false;
    bool FLemmaGemerkt = false;
    bool FLemmaMerken = false;
};

// Shows the dialog and returns its modal result; exec by default, tests
// drive the dialog through it.
extern std::function<int(TAngabe2Dlg &)> GlobalAngabeDlgZeigen;
// Sets the main window's hook to this dialog (TMainForm.DoAngabeDlg).
void SuchdialogAnmelden();
