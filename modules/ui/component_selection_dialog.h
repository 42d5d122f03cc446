#pragma once
// The choice among the components that a product on a medium offers: all
// of them, only the marked ones, or none.

#include "shell/ui/base_forms.h"

#include <QString>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TKompListeEx;

class TEinbindungsAuswahlDlg : public TDialogForm {
    Q_OBJECT
public:
    explicit TEinbindungsAuswahlDlg(QWidget *parent = nullptr);

    // The shown line of entry i: component name, ": " and long name.
    QString ZeilenText(int i) const;
    // "&Markierte hinzufügen" only while a line is selected.
    void SetBtnEnabled();
    void FormShow();

    QWidget *PanelTitel;
    QLabel *LabelInfo;
    QLabel *LabelKomponenten;
    QLabel *LabelProdukt;
    QLineEdit *EditProdukt;
    QListWidget *ListBoxRegistrierbar;
    QPushButton *BitBtnMarkierteHinzufuegen;
    QPushButton *BitBtnAlleHinzufuegen;
    QPushButton *BitBtnHilfe;
    QPushButton *BitBtnAbbruch;
    QAction *AcAllesMarkieren;
    // Borrowed; its Selected flags are the result.
    TKompListeEx *WaehlbareKomponenten = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

// Shows the dialog modally; 6 all, 7 the marked ones, 2 none (also for the
// close box). This is the routine behind EinbindungsAuswahl.
int EinbindungsAuswahlZeigen(QObject *Owner, TKompListeEx &Liste, const QString &Produkt);
