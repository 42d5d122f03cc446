#pragma once
// The properties of the selected picture ("Eigenschaften der Grafik"): its
// distances to the text (when text flows around it) and how it is shown and
// stored.

#include "shell/ui/base_forms.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class TTXTextControl;

class TTxGrafikDlg : public TDialogForm {
    Q_OBJECT
public:
    TTxGrafikDlg(QWidget *AOwner, TTXTextControl *ATextControl);

    QGroupBox *GroupBoxRaender;
    QLineEdit *EditOben, *EditUnten, *EditLinks, *EditRechts;
    QCheckBox *CheckBoxSchnell, *CheckBoxDaten;

    void FormShow();
    void OKBtnClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    TTXTextControl *TextControl;
};
