#pragma once
// The first service book's form choice: date, occasion, series and theme,
// then a special service form or a base form with its parts on a page of
// its own. The decisions are those of FirstServiceBookChoice; the dialog
// copies its controls in and shows what it decides. In date-only mode it
// asks for the date and occasion alone and keeps the form of the record.

#include "shell/ui/base_forms.h"
#include "wordproc/planner/service_book_first.h"

#include <QDate>
#include <QString>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QWidget;
class TTavRadioPanel;
class TTerminKalenderWerk;
struct TTerminDlgErgebnis;

class TTerminZivDlg : public TDialogForm {
    Q_OBJECT
public:
    // Kalender and Themen stand for the loaded work; without a calendar the
    // dialog takes the loaded work with Bible number 136 and its theme file.
    explicit TTerminZivDlg(QWidget *AOwner, ServiceBookCalendar *Kalender = nullptr,
                           const QStringList &Themen = {});
    ~TTerminZivDlg() override;

    // Set by the caller before showing. Startdatum, when valid, replaces the
    // next Sunday as the start date of the full dialog.
    QDate Startdatum;
    bool NurDatum = false;
    QDate NurDatumTermin;
    QString NurDatumForm;

    // The results after OK.
    QString Rueckgabe;
    QString FormulareTeile;
    QDate TerminWahl;
    bool VorlageAusgefuellt = false;

    // Choice events are handled once the dialog has been prepared.
    bool isRunning = false;
    std::unique_ptr<FirstServiceBookChoice> Wahl;

    void Zeigen();
    int exec() override;

    void KontrollenZuObjekt();
    void ObjektZuKontrollen();
    void DatumGeaendert();
    void PanelGeaendert(TTavRadioPanel *Panel);
    void SynchronisierenSetzen(bool An);
    void FertigstellenClick();

    QStackedWidget *Seiten;
    QWidget *Seite0, *Seite0Unten, *Seite1, *Seite2;
    QDateEdit *DateEditDatum;
    QToolButton *BtnSyncAn, *BtnSyncAus;
    QComboBox *ComboAnlass, *ComboReihe, *ComboThema, *ComboForm;
    QLabel *LabelPredigttext, *LabelEvangelium, *LabelEpistel, *LabelAT;
    TTavRadioPanel *PanelGrundform, *PanelAbendmahl;
    TTavRadioPanel *PanelGF1Form, *PanelGF1Standard, *PanelGF1A, *PanelGF1B, *PanelGF1C, *PanelGF1D;
    TTavRadioPanel *PanelGF2Standard, *PanelGF2A, *PanelGF2B, *PanelGF2C, *PanelGF2D;
    QCheckBox *CheckTextvorschlaege;
    QPushButton *BtnZurueck, *BtnWeiter, *BtnFertigstellen, *BtnOk, *BtnHilfe, *BtnAbbruch;

private:
    struct PanelOrt {
        TTavRadioPanel *Panel;
        int Seite;
        int Tag;
    };
    std::vector<PanelOrt> FPanels;
    TTavRadioPanel *panel(QWidget *Eltern, int Seite, int Tag, const QStringList &Texte,
                          bool Waagrecht);
    std::unique_ptr<TTerminKalenderWerk> FWerk;
    bool FKopiert = false;
};

// The main window's hook: the dialog on the loaded work, run through
// GlobalDialogAusfuehren; true after OK with Ergebnis filled.
bool TerminZivDlgAusfuehren(QWidget *Owner, TTerminDlgErgebnis &Ergebnis);
