#pragma once
// The planner dialogs sit above the shell: the main window's service-form
// commands run them through hooks that the word processor sets when it
// registers, and take their choice from the result.

#include <QDate>
#include <QString>

#include <functional>

class QWidget;

// What a planner dialog hands over on OK.
struct TTerminDlgErgebnis {
    // In: the dialog's start date (invalid: its own default) and, for the
    // periodical's dialog, whether it offers form templates.
    QDate Termin;
    bool IsVorlagen = false;
    // Out.
    bool VorlageAusgefuellt = false; // fill the form with proposals
    QString Rueckgabe;               // the planner record
    QString FormulareTeile;          // ";"-separated part files
    QDate TerminWahl;                // the chosen date
    QString Vorlage;                 // the periodical's form template
    QString Tageszeit;               // the periodical's time-of-day letter
};

// Runs the dialog modally; true after OK with Ergebnis filled. Unset while
// the program has no such dialog.
using TTerminDlgHook = std::function<bool(QWidget *Owner, TTerminDlgErgebnis &Ergebnis)>;
// The first service book's form choice.
extern TTerminDlgHook GlobalTerminZivDlgAusfuehren;
// The second service book's form choice.
extern TTerminDlgHook GlobalTerminRurDlgAusfuehren;
// The periodical's date dialog.
extern TTerminDlgHook GlobalTerminDlgAusfuehren;

class TMyMainFormMFD;
class IWidgetTextv;

// The document Dokument made from the form template Vorlage of the work in
// slot U (found in the personal folder, the work's folders or its packed
// archive; an extracted copy is deleted again); nullptr when no new window
// opened. The main form reports a missing template.
IWidgetTextv *GottesdienstformularOeffnen(TMyMainFormMFD &M, uint8_t U, const QString &Vorlage,
                                          const QString &Dokument);

// The service-form commands of the main window: a service book's form
// choice (work BibNr, documents named Praefix, the date and ".txm", the
// edition Kuerzel, record kind Typ), and the periodical's date dialog.
void ServicebuchFormularErzeugen(TMyMainFormMFD &M, const TTerminDlgHook &Dialog, int32_t BibNr,
                                 const QString &Praefix, const QString &Kuerzel, uint8_t Typ);
// The periodical is the work with Bible number 133.
void LeseordnungFormularErzeugen(TMyMainFormMFD &M, int32_t BibNr = 133);
