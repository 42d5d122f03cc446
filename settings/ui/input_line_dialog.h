#pragma once
// A small modal dialog that asks for one line of text: the names of the song
// templates, another melody of a song.

#include "shell/ui/base_forms.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TEingabeDlg : public TDialogForm {
    Q_OBJECT
public:
    explicit TEingabeDlg(QWidget *parent = nullptr);

    QLabel *LabelBezeichnung;
    QLineEdit *EditWert;
    QPushButton *BitBtnOk;
    QPushButton *BitBtnAbbruch;
    QPushButton *BitBtnHilfe;

protected:
    void showEvent(QShowEvent *e) override;
};

// True when the dialog was closed with OK; Wert is the start text and then
// receives what was typed. Cancel leaves Wert as it was.
bool EingabeAbfrage(const QString &Caption, const QString &Label, QString &Wert);
