#pragma once
// The button row of the word processor's dialogs: "OK", "Abbruch" (closes
// without changes) and "Hilfe" (the dialog's help).

class QDialogButtonBox;
class QPushButton;
class TDialogForm;

struct TDialogKnoepfe {
    QDialogButtonBox *Box = nullptr;
    QPushButton *Ok = nullptr;
    QPushButton *Abbruch = nullptr;
    QPushButton *Hilfe = nullptr;
};

// The row for Dlg; "Abbruch" and "Hilfe" are connected, "OK" is the dialog's.
TDialogKnoepfe DialogKnoepfe(TDialogForm *Dlg);
