#pragma once
// The page of a document ("Einstellungen für die Seite"): paper size and
// margins through the paper layout frame.

#include "shell/ui/base_forms.h"

class TFrameLayout;
class TTavTXTextControl;

class TTxSeiteDlg : public TDialogForm {
    Q_OBJECT
public:
    TTxSeiteDlg(QWidget *AOwner, TTavTXTextControl *ATextControl);

    TFrameLayout *FrameLayout;
    void FormShow();
    // False, with the dialog left open, while the typed values are unusable.
    bool OKBtnClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    TTavTXTextControl *TextControl;
};
