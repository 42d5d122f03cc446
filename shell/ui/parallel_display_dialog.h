#pragma once
// The choice of Bible editions to open in parallel: each in a window of its
// own, or up to four together in one comparison window.
#include "shell/ui/base_forms.h"
#include "shell/ui/edition_choice.h"

#include <QList>
#include <QStringList>
#include <array>
#include <functional>

class QComboBox;
class QPushButton;
class QTabWidget;

struct TStringAuswahl {
    QList<int32_t> BibList;
    QStringList Captions; // the combo's items
    int Index = -1;       // the item to select
};

enum TParallelanzeigeDialogResultType { einzelfenster, vergleichsfenster };

using TVergleichErgebnis = std::array<int, 4>;

struct TParallelanzeigeDialogResult {
    bool ok = false;
    TParallelanzeigeDialogResultType Typ = einzelfenster;
    QList<int32_t> Einzel;
    TVergleichErgebnis VergleichErg{};
    QList<int32_t> BibList; // left to the caller
};

using TParallelanzeigeAuswahl = std::array<TStringAuswahl, 4>;

class TParallelanzeigeDlg : public TDialogForm {
    Q_OBJECT
public:
    TParallelanzeigeDlg(std::vector<TEditionField> Felder, QWidget *parent = nullptr);

    // 0 selects "Einzelfenster", 1 "Vergleichsfenster", others leave the page.
    void StartTab(int Tab);
    void Auswahl(const TParallelanzeigeAuswahl &Auswahl);
    // Throws std::logic_error for a page other than the two.
    TParallelanzeigeDialogResultType Typ() const;
    void ErgebnisFuellen(TParallelanzeigeDialogResult &Result) const;

    QTabWidget *cxPageControl1;
    TTextausgabenMultiBox *TextausgabenBox;
    std::array<QComboBox *, 4> ComboBoxBibel{};
    QWidget *PanelZiel;
    QPushButton *ButtonAnzeigen;
    QPushButton *ButtonAbbruch;
    QPushButton *ButtonHilfe;

protected:
    void showEvent(QShowEvent *Event) override;

private:
    void hoeheAnpassen();
};

// The editions of the loaded works, enabled where a passage can be shown in
// parallel.
std::vector<TEditionField> ParallelanzeigeFelder();

// Runs the dialog modally and fills `Result` (ok false when cancelled).
void ParallelanzeigeDialog(QWidget *Owner, int StartTab, const TParallelanzeigeAuswahl &Auswahl,
                           TParallelanzeigeDialogResult &Result);

// The entry through which the input dialogs reach the dialog.
extern std::function<void(QWidget *Owner, int StartTab, const TParallelanzeigeAuswahl &Auswahl,
                          TParallelanzeigeDialogResult &Result)>
    GlobalParallelanzeigeDialog;
