#pragma once
// A new table at the caret ("Tabelle einfügen"): 1 to 12 columns, 1 to 100
// rows.

#include "shell/ui/base_forms.h"

class QComboBox;
class TTXTextControl;

// The id the word processor gives the tables it inserts.
inline constexpr int kTabellenId = 10;

class TTxInsertTabDlg : public TDialogForm {
    Q_OBJECT
public:
    TTxInsertTabDlg(QWidget *AOwner, TTXTextControl *ATextControl);

    QComboBox *ComboBoxSpalten, *ComboBoxZeilen;
    void OKBtnClick();

private:
    TTXTextControl *TextControl;
};
