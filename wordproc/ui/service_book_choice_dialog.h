#pragma once
// What the two service-book form-choice dialogs share: the loaded calendar
// work behind the choice logic, its theme file, and the small controls both
// dialogs build alike.

#include "shell/ui/main_form_dialogs.h"
#include "shell/ui/service_form_hook.h"
#include "wordproc/planner/service_book_calendar.h"

#include <QDialog>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class QDateEdit;
class QToolButton;
class QWidget;
class TTavRadioPanel;
class TTerminTxkp;

// The Bible numbers of the two service books.
inline constexpr int32_t kBibNrAgende1 = 136;
inline constexpr int32_t kBibNrAgende2 = 310;

// The loaded calendar work of a Bible number (or one of its alternatives);
// nullptr when none is loaded.
TTerminTxkp *GeladenesTerminWerk(int32_t BibNr);

// A calendar work as the choice logic reads it. Loads and revises the
// work's date list when made.
class TTerminKalenderWerk : public ServiceBookCalendar {
public:
    explicit TTerminKalenderWerk(TTerminTxkp &Werk);

    bool selectDayItem(QDate Day, bool Second) override;
    QString field(int Nr) const override;
    void selectItemByField(int Nr, const QString &Value) override;
    QStringList fieldsByOrder(int Nr) const override;
    ServiceBookYearDates yearDates(int Year) override;

    TTerminTxkp &Werk;
};

// The lines of the work's theme file (component name +
// "_Gottesdienstinhalt.txt"); empty when it has none.
QStringList ThemenDateiLesen(TTerminTxkp &Werk);

// A date box with a calendar; Geaendert runs when the user leaves it or
// picks a day in the calendar, not when the program sets the date.
QDateEdit *TerminDatumBox(QWidget *Eltern, std::function<void()> Geaendert);
// A small help button that opens its help context.
QToolButton *KleinerHilfeKnopf(QWidget *Eltern, int Kontext);
// A radio panel with one button per text, numbered by position, in a row
// or a column.
TTavRadioPanel *NummernPanel(QWidget *Eltern, const QStringList &Texte, bool Waagrecht);

// Sets the main window's hooks to the two service-book dialogs.
void RegistriereServicebuchDialoge();

// Runs a service-book dialog from the given date; on OK its choice goes to
// the main window's command.
template<class Dlg> bool ServicebuchDlgAusfuehren(QWidget *Owner, TTerminDlgErgebnis &Ergebnis)
{
    Dlg d(Owner);
    d.Startdatum = Ergebnis.Termin;
    if (GlobalDialogAusfuehren(d) != QDialog::Accepted)
        return false;
    Ergebnis.VorlageAusgefuellt = d.VorlageAusgefuellt;
    Ergebnis.Rueckgabe = d.Rueckgabe;
    Ergebnis.FormulareTeile = d.FormulareTeile;
    Ergebnis.TerminWahl = d.TerminWahl;
    return true;
}
