#pragma once
// The second service book's form choice: date, occasion, series, service
// form, baptism and creed. The decisions are those of TTerminRur; the dialog
// copies between its controls and that object. In date-only mode it asks
// for the date and occasion alone.

#include "shell/ui/base_forms.h"
#include "wordproc/planner/service_book_second.h"

#include <QDate>
#include <QString>

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;
class TTavRadioPanel;
class TTerminKalenderWerk;
struct TTerminDlgErgebnis;

class TTerminRurDlg : public TDialogForm {
    Q_OBJECT
public:
    // Kalender stands for the loaded work; without one the dialog takes the
    // loaded work with Bible number 310, when there is one.
    explicit TTerminRurDlg(QWidget *AOwner, ServiceBookCalendar *Kalender = nullptr);
    ~TTerminRurDlg() override;

    // Set by the caller before showing. Startdatum, when valid, replaces the
    // next Sunday as the start date of the full dialog.
    QDate Startdatum;
    bool NurDatum = false;
    QDate NurDatumTermin;

    // The results after OK.
    QString Rueckgabe;
    QString FormulareTeile;
    QDate TerminWahl;
    bool VorlageAusgefuellt = false;

    bool Syncronisiert = false;
    std::unique_ptr<TTerminRur> TerminRur;

    // Prepares the controls for showing (exec does this first).
    void Zeigen();
    int exec() override;

    void KontrollenZuObjekt();
    void ObjektZuKontrollen();
    void DatumGeaendert();
    void AnlassGeaendert();
    void AuswahlGeaendert();
    void SynchronisierenSetzen(bool An);
    void FertigstellenClick();

    QWidget *PanelDatum, *PanelForm;
    QDateEdit *DateEditDatum;
    QToolButton *BtnSyncAn, *BtnSyncAus;
    QLabel *LabelSync;
    QComboBox *ComboAnlass, *ComboReihe, *ComboForm;
    QLabel *LabelPredigttext, *LabelLesungen;
    TTavRadioPanel *PanelTaufe, *PanelBekenntnis;
    QCheckBox *CheckTextvorschlaege;
    QPushButton *BtnFertigstellen, *BtnOk, *BtnHilfe, *BtnAbbruch;

private:
    std::unique_ptr<TTerminKalenderWerk> FWerk;
    bool FKopiert = false; // the controls are being set from the object
};

// The main window's hook: the dialog on the loaded work, run through
// GlobalDialogAusfuehren; true after OK with Ergebnis filled.
bool TerminRurDlgAusfuehren(QWidget *Owner, TTerminDlgErgebnis &Ergebnis);
