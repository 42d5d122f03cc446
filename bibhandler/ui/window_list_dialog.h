#pragma once
// The list of windows a transfer may paste into. One instance lives for the
// whole program run; the transfer fills its list and shows it.

#include "bibhandler/ui/dialog_helpers.h"

#include <QStringList>
#include <memory>

class QListWidget;
class QPushButton;

class TFensterListeDlg : public THandlerDialog {
    Q_OBJECT
public:
    explicit TFensterListeDlg(QWidget *parent = nullptr);

    // Fills the list with the entries; the first one is selected.
    void Fuellen(const QStringList &Eintraege);
    // Shows the dialog; the index of the chosen entry, -1 when cancelled or
    // nothing was chosen.
    int Auswaehlen(const QStringList &Eintraege);

    QListWidget *ListBox;
    QPushButton *BitBtnOk;
    QPushButton *BitBtnAbbruch;
    QPushButton *BitBtnHilfe;
};

// The program's one window list; made by the main window at start.
extern std::unique_ptr<TFensterListeDlg> GlobalFensterListeDlg;
