#pragma once
// The paragraph frame of the selected paragraphs ("Absatz-Rahmen"): which
// sides have lines, their width and the distance to the text.

#include "shell/ui/base_forms.h"

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class TTXTextControl;

class TTxRahmenDlg : public TDialogForm {
    Q_OBJECT
public:
    TTxRahmenDlg(QWidget *AOwner, TTXTextControl *ATextControl);

    // The check boxes and their FrameStyle bits.
    QCheckBox *CheckBoxLinks, *CheckBoxRechts, *CheckBoxOben, *CheckBoxUnten,
        *CheckBoxTabellenLinien, *CheckBoxDoppelt, *CheckBoxVerbunden;
    QComboBox *ComboBoxLinienbreite, *ComboBoxAbstand;
    // The boxes the user clicked since the dialog showed, by their bits.
    uint32_t glwCheckboxStateChanged = 0;

    void FormShow();
    void OKBtnClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    // In the order of their bits.
    std::array<QCheckBox *, 7> Boxen() const;
    TTXTextControl *TextControl;
    int StilBeimZeigen = 0;
};
