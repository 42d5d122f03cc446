#pragma once
// The search input dialog sits above the shell: the main window reaches it
// through a hook that the program sets at start-up. The record of the
// dialog's input belongs to its caller and lives here, so that the commands
// and links of the main window can fill it before they call the dialog.

#include "core/vocabulary/verse_address.h"
#include "shell/ui/window_communication.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class TMainForm;
class QWidget;

struct TStelleDlgData {
    uint32_t Auswahl = 0;
    QString Angabe;
    TStelle Default;
};

struct TBegriffDlgData {
    uint32_t Auswahl = 0;
    QString Angabe;
    QString Bereich;
    QString Anzahl;
    TStelle Default;
    bool Normal = true;
    bool Uebers = false;
    bool Stichw = false;
    bool Anderes = false;
};

struct TAnmAuswDlgData {
    uint32_t Auswahl = 0;
    QString Angabe;
    bool Sensitiv = false;
    QString Bereich;
    QString Anzahl;
    TStelle Default;
};

struct TAgendeDlgData {
    QString Nummer;
    int32_t Jahr = 0;
    int32_t Gattung = 0;
    int32_t Sonntag = 0;
    QString Themen;
    QString Bibelstelle;
    QString Text;
    QString Anzahl;
    TStelle Default;
};

// Art: 1 passage, 2 keyword, 3 term, 4 notes, 10 and 11 term with the word
// lookup opened for lemma or thematic keyword search.
struct TAngabeDlgData {
    uint32_t Art = 1;
    TStelleDlgData Stelle;
    TBegriffDlgData Begriff;
    TAnmAuswDlgData Notizen;
    TAgendeDlgData Agende;
};

// How the dialog is called beyond the record.
struct TAngabeDlgAufruf {
    bool AufrufVonTxFeld = false;
    // The category preset of a link ("|"-separated).
    QString FelderErweitertInhalt;
    // Evaluate without showing the dialog.
    bool Still = false;
};

struct TAngabeDlgAntwort {
    int ModalResult = 2; // 1 OK, 2 cancel, 3 every edition already shown
    int Ziel = 1;
    bool FelderErweitertInhaltFehler = false;
};

// The dialog (DoAngabeDlg without the history entry). Unset while the
// program has no search dialog.
using TAngabeDlgHook = std::function<TAngabeDlgAntwort(
    QWidget *Owner, TAngabeDlgData &Data, IErgebnisPtr &Erg, const TAngabeDlgAufruf &Aufruf)>;
extern TAngabeDlgHook GlobalAngabeDlgHook;

// The record the passage, term, keyword and notes commands share.
TAngabeDlgData &GlobalAngabeDlgData();

// The work slots the dialog's edition box offers, in that order: the loaded
// works of the first translation order, else every loaded work.
std::vector<uint8_t> AngabeDlgTextausgaben();
// The box position of slot U, 0 when the box does not offer it.
uint32_t AngabeDlgAuswahlAnhandUebers(uint8_t U);

// TMainForm.DoAngabeDlg: clears the last error, runs the dialog and adds a
// confirmed result to the history. AZiel is the chosen target.
int DoAngabeDlg(TMainForm &MF, int &AZiel, TAngabeDlgData &Data, IErgebnisPtr &Erg);
// Runs the dialog for Data and places a confirmed non-empty result.
void AngabeDlgAusfuehren(TMainForm &MF, bool WoerterLoeschen, TAngabeDlgData &Data);
// The category search of a link (FkKategorieDlg) with the dialog.
void KategorieDlgAusfuehren(TMainForm &MF, const QString &S, const QString &SI,
                            TKategorieDlgAktion Aktion);
