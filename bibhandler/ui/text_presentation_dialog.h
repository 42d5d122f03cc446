#pragma once
// The text presentation dialog: edits one display style (`TStil`), that of
// a text view, of a word processor or one of the named templates of the
// settings. It works on a copy; the caller's style changes only on OK, a
// view's also live through "Übernehmen".

#include "bibhandler/display/passage_text_fetcher.h"
#include "bibhandler/ui/dialog_helpers.h"
#include "core/vocabulary/display_template.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;
class TKnfLowData;

// Bits of `TStil.Arten` besides the text kinds.
inline constexpr uint32_t kArtenExtraStellenangabe = 2048;
inline constexpr uint32_t kArtenImmer = 4096;

inline constexpr int kTextartBoxAnzahl = 18;
inline constexpr int kVersBoxAnzahl = 13;
inline constexpr int kHervorhebungBoxAnzahl = 5;

// The `Arten` bit of text kind box k (0..17).
uint32_t TextartBoxBit(int k);
// The kind number of box k: the bit's position + 1.
int TextartBoxTag(int k);
// The language text of box k's caption.
int32_t TextartBoxTextNr(int k);
// The boxes from top to bottom.
extern const std::array<int, kTextartBoxAnzahl> kTextartStapelfolge;

// What the dialog learns of the program around it.
struct TTextdarstellungUmfeld {
    uint32_t Textarten = 0; // the text kinds of all loaded works
    std::array<QString, kHervorhebungBoxAnzahl> HervorhebungNamen;
    // Functions of the shell; their controls are shown only when available.
    bool TxDarExt = true;
    bool TxDarZus = true;
    bool TxDarZSt = true;
    bool TxDarZI = true;
    bool Hervor = true;
    // The templates ("&Vorlagen", the template choice); may be null.
    TKnfLowData *Kfg = nullptr;
    // Tells the main window that a text presentation changed.
    std::function<void()> GeaendertTextdarstellung;
};

// From the Bible handler, the configuration of GlobalState; all functions
// available.
TTextdarstellungUmfeld StandardTextdarstellungUmfeld();
// The surroundings the free routines below use; the shell installs its own,
// else StandardTextdarstellungUmfeld.
extern std::function<TTextdarstellungUmfeld()> GlobalTextdarstellungUmfeld;
TTextdarstellungUmfeld AktuellesTextdarstellungUmfeld();

// A text view that takes a new style.
class ITextdarstellungsEmpfaenger {
public:
    virtual ~ITextdarstellungsEmpfaenger() = default;
    virtual void SetzeStil(const TStil &Stil) = 0;
    virtual void NeuZeichnen() = 0;
};

class TTextdarstellungsDlg : public THandlerDialog {
    Q_OBJECT
public:
    TTextdarstellungsDlg(const TStil &AStil, bool AIsTextv,
                         ITextdarstellungsEmpfaenger *ATextanzFrame, bool AIsFrei, bool AIsAkt,
                         TTextdarstellungUmfeld AUmfeld, QWidget *parent = nullptr);

    // Controls from `Stil` (the layout first follows a word processor).
    void Fuellen();
    // `Stil` from the controls.
    void Uebernehmen();
    // "Ü&bernehmen".
    void UebernehmenClick();
    // "&Vorlagen".
    void VorlagenClick();
    void Aktivieren();

    TStil Stil;
    TStil SaveStil;
    bool isTextv;
    bool isFrei;
    bool isAkt;
    ITextdarstellungsEmpfaenger *TextanzFrame;

    QLabel *LabelBezeichnung;
    QLineEdit *Edit1;
    QGroupBox *GroupBoxTextarten;
    QGroupBox *GroupBoxZusaetze;
    QGroupBox *GroupBoxHervorhebungen;
    QGroupBox *GroupBoxUnterstreichungen;
    std::array<QCheckBox *, kTextartBoxAnzahl> CheckBoxTA{};
    std::array<QCheckBox *, kVersBoxAnzahl + 1> CheckBoxVers{}; // [1..13]
    QCheckBox *CheckBoxStellenZusammenfassen;
    QCheckBox *CheckboxZusatzinfo;
    QLineEdit *EditKlammern1;
    QLineEdit *EditKlammern2;
    QLineEdit *EditAnfuehrungszeichen1;
    QLineEdit *EditAnfuehrungszeichen2;
    QSpinBox *SpinEditVor;
    QSpinBox *SpinEditNach;
    std::array<QCheckBox *, kHervorhebungBoxAnzahl> CheckBoxHervorhebung{};
    QCheckBox *CheckBoxUnterstreichung1;
    QCheckBox *CheckBoxAutomatisch;
    QPushButton *BitBtnOk;
    QPushButton *BitBtnAbbruch;
    QPushButton *BitBtnHilfe;
    QPushButton *BitBtnVorlagen;
    QPushButton *BitBtnUebernehmen;

    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent *Event) override;

private:
    void erzeugen();
    void anordnen();
    void geaendert();

    TTextdarstellungUmfeld FUmfeld;
    QWidget *FPanelExt = nullptr;
    QWidget *FPanelZus = nullptr;
    QWidget *FPanelStZus = nullptr;
    QWidget *FPanelZSt = nullptr;
    QWidget *FPanelZI = nullptr;
    QWidget *FPanelKnoepfe = nullptr;
    int FTextartenUnten = 0;
    int FZusaetzeUnten = 0;
    bool ChangeDisabled = false;
    bool Activated = false;
    bool FErzeugt = false;
};

// Edits the style of a view (or of a word processor); on OK Stil takes the
// edited style. True for OK.
bool TextdarstellungAendern(TStil &Stil, bool isTextv, ITextdarstellungsEmpfaenger *TextanzFrame,
                            bool isFrei, QWidget *Owner = nullptr);
// Edits a template; on OK it is replaced and the settings are marked as
// changed. True for OK.
bool VorlageBearbeiten(TStil &Vorlage, bool isTextv, bool isFrei, QWidget *Owner = nullptr);
bool VorlageBearbeiten(TStil &Vorlage, bool isTextv, bool isFrei,
                       const TTextdarstellungUmfeld &Umfeld, QWidget *Owner = nullptr);
