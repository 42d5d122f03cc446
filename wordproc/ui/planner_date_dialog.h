#pragma once
// The periodical's date dialog: the days of the periodical with the
// Catholic order of readings, from a start date on, one row per occasion,
// paged by year, month, week and day. It returns the planner record of the
// chosen row and, when it offers them, the chosen form template.

#include "shell/ui/base_forms.h"
#include "textmodules/church_calendar.h"

#include <QDate>
#include <QString>

#include <array>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TTerminTxkp;
struct TTerminDlgErgebnis;

// One row of the day list.
struct TTagEintrag {
    QDate Datum;
    int32_t Jahr = 0;
    int Nr = 0; // day of the year, from 0
    TAnlassAmTag AnlassAmTag = TAnlassAmTag::erst;
};
using TTagListe = std::vector<TTagEintrag>;

inline constexpr int kTagListeMax = 22;

// The rows from TopDatum on: every day (NurFeiertage off) or every Sunday
// and feast day, each with its second occasion when it has one, until 21
// rows are listed; at most 1001 days are looked at.
TTagListe TagListeBauen(TTerminTxkp &Werk, QDate TopDatum, bool NurFeiertage);

// What a row shows and hands over.
struct TTagDaten {
    QString Lesejahr;      // as shown: "ABC" for "Z", "ab" for "z"
    QString Vorlage;       // empty for a weekday
    QString Stellen;       // "+" between passage groups
    QString Bezeichnung;   // unshortened
    bool Feiertag = false; // the reading year is an upper-case letter
};
TTagDaten TagDatenHolen(TTerminTxkp &Werk, const TTagEintrag &Eintrag);

// The background of a row that is not selected, as 0x00BBGGRR.
int TagHintergrund(const TTagEintrag &Eintrag, const TTagDaten &Daten);

class TTerminDlg : public TDialogForm {
    Q_OBJECT
public:
    // Werk stands for the loaded periodical; without one the dialog takes
    // the loaded work with Bible number 133, when there is one.
    explicit TTerminDlg(QWidget *AOwner, TTerminTxkp *Werk = nullptr);
    ~TTerminDlg() override;

    TTerminTxkp *TerminTxkp = nullptr;
    TTagListe TagListe;
    QDate Termin;
    QDate TopDatum;
    QDate AktDatum;
    QString Rueckgabe;
    QString Vorlage;
    QString Tageszeit;
    bool IsVorlagen = false;
    bool IsWochentage = false;

    QTableWidget *Grid = nullptr;
    QLineEdit *EditStellen = nullptr;
    QCheckBox *CheckNurFeiertage = nullptr;
    QCheckBox *CheckVorlageAusgefuellt = nullptr;
    QPushButton *ButtonEucharistie = nullptr;
    QPushButton *ButtonWortGottes = nullptr;
    QPushButton *ButtonWochentage = nullptr;
    QPushButton *ButtonOk = nullptr;
    // Back and forward: year, month, week, day.
    std::array<QPushButton *, 8> Blaettern{};
    // The paging button held down, or none.
    QPushButton *DownButton = nullptr;

    // Prepares the controls for showing (exec does this first).
    void Zeigen();
    int exec() override;
    // One step of a paging button (0..3 year, month, week, day; back or
    // forward), then the list afresh.
    void Blaettern_(int Art, bool Vor);
    void ListeNeuAufbauen();
    // The row's choice becomes the result.
    void ZeileUebernehmen(int Zeile);
    // A template button: "E" or "W" and the template, or "E9".
    void VorlageGewaehlt(QPushButton *Knopf);

private:
    void zeileZeichnen(int Zeile);
    bool FZeigen = false;
    bool FGezeigt = false;
};

// Runs the dialog for the main window's command; true after a choice.
bool TerminDlgAusfuehren(QWidget *Owner, TTerminDlgErgebnis &Ergebnis);
