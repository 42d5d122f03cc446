#pragma once
// The field at the caret: its kind, name and content, or a new field there.

#include "shell/ui/base_forms.h"
#include "wordproc/ui/tav_text_control.h"

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class THistoryCombo;

class TTxFeldDlg : public TDialogForm {
    Q_OBJECT
public:
    TTxFeldDlg(QWidget *AOwner, TTavTXTextControl *ATextControl);

    int FeldBeiCreate = 0; // the field at the caret when the dialog opened
    TTxFeldData Alt;       // its data
    TTxFeldData Neu;       // the data being edited

    QGroupBox *XGroupBoxArt;
    std::array<QRadioButton *, kVerweisTypAnzahl> RadioArt{};
    QGroupBox *GroupBoxFeldname;
    THistoryCombo *HistoryComboFeldname;
    // The panel of each kind; panels 3, 5 and 6 say the kind is reserved.
    std::array<QGroupBox *, kVerweisTypAnzahl> GroupBox{};
    QGroupBox *GroupBoxKein, *GroupBoxSprung, *GroupBoxIntern, *GroupBoxSeitennr,
        *GroupBoxSprungziel, *GroupBoxHighlight, *GroupBoxTopic, *GroupBoxAdress, *GroupBoxTermin,
        *GroupBoxSuche, *GroupBoxInfo, *GroupBoxFrei, *GroupBoxUnterformular, *GroupBoxAbschnitt;
    QLabel *LabelKein;
    THistoryCombo *HistoryComboSprung;
    QPushButton *BitBtnDatei, *BitBtnStelle;
    QComboBox *ComboBoxIntern, *ComboBoxSprungziel;
    QPushButton *BitBtnGeheZu, *BitBtnLoeschen, *BitBtnHinzufuegen;
    // The memos of kinds 7..13 (index by kind).
    std::array<QPlainTextEdit *, kVerweisTypAnzahl> Memo{};
    QWidget *PanelKnoepfe;
    QPushButton *BitBtnOk;

    // The kind whose radio button is selected.
    int GewaehlteArt() const;
    void ArtClick(int Art);
    void SprungzielChange();
    void BitBtnDateiClick();
    void BitBtnStelleClick();
    void BitBtnGeheZuClick();
    void BitBtnLoeschenClick();
    void OKBtnClick();

private:
    // The jump-target name box of the panel on view.
    QComboBox *SprungzielBox() const;
    TTavTXTextControl *TextControl;
};
