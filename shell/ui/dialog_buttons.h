#pragma once
// The closing buttons of the shell's dialogs: the confirming one (the
// default button; what it does is the dialog's), cancel and help.
#include <QString>
#include <cstdint>

class QBoxLayout;
class QDialog;
class QPushButton;

struct TDialogKnoepfe {
    QPushButton *Ok;
    QPushButton *Abbruch;
    QPushButton *Hilfe;
};

struct TKnopfText {
    const char *Name;
    QString Text;
};

// The bottom panel "PanelZiel" that holds the buttons, right-aligned in `Row`.
QWidget *panelZiel(QDialog *Dialog, QBoxLayout *&Row);

// Appends the three buttons to `Row`; cancel rejects, help shows the help
// of `HelpContext`.
TDialogKnoepfe dialogKnoepfe(QDialog *Dialog, QBoxLayout *Row, const TKnopfText &Ok,
                             const TKnopfText &Abbruch, const TKnopfText &Hilfe,
                             int32_t HelpContext);
