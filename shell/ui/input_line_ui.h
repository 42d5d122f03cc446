#pragma once
// The ribbon's input line and result placement: a typed passage or term
// becomes a result, and PutErgebnis's placement puts a result into the
// chosen target window.
#include "shell/input_line_work.h"
#include "shell/ui/window_communication.h"

#include <QString>
#include <cstdint>

class QComboBox;
class QLineEdit;
class QMenu;
class TMainForm;
class TVollMainForm;
class QWidget;

// Result targets of the input line and the input dialog.
enum TErgebnisZiel : int {
    zielAktAnzeige = 1,
    zielNeueAnzeige = 2,
    zielAktTextv = 3,
    zielNeueTextv = 4,
    zielExtern = 5,
    zielNeueAnzeigeListe = 6,
    zielNebenanzeige = 7,
};

// From this many passages on, a hand-over to a word processor asks first.
inline constexpr int kFrageAbStellen = 100;

// Puts the input line (a history combo) into the ribbon's quick-search
// group, binds Enter, the OK command and the target commands, creates the
// input widget and loads the input history.
void EingabezeileEinrichten(TMainForm &MF);
// Puts a control into the ribbon's quick-search group.
void InsSchnellsuche(TVollMainForm *M, QWidget *W);
// Before the main-window logic goes away.
void EingabezeileTrennen(TMainForm &MF);
// The input line; nullptr before EingabezeileEinrichten.
QComboBox *Eingabezeile();
// The input line's inner edit; nullptr before EingabezeileEinrichten.
QLineEdit *EingabeEditHolen();

// Enter and the OK command: the text is taken into the history, then
// evaluated with the target setting, guarded against re-entry.
void EingabeOk(TMainForm &MF, bool MitSender);
void EingabezeileAuswerten(TMainForm &MF, int Ziel);
void EingabeHistorieLaden();
void EingabeHistorieSpeichern();
// Checks the target commands by the target setting.
void ZielHaekchenSetzen(TMainForm &MF);
// The OK button drops down the result targets only while they are
// available; otherwise it is a plain button.
void OkKnopfZieleZeigen(TMainForm &MF, bool MitZielen);
void ZielSetzen(TMainForm &MF, int Ziel);

// The passage, keyword and term requests of the main window: the active
// text display takes them when the availability entry allows it and its
// window is in the state named (Art 1 passage: not minimised; 2 keyword:
// normal only; 3 term: not minimised). True when the display took it;
// otherwise the errors 1 (no work) and 218 (no keyword index) are shown
// where they apply and false comes back with Weiter telling the caller to
// go on with the input dialog.
bool AnfrageAnAktiveAnzeige(TMainForm &MF, int Art, bool &Weiter);

// The ribbon's history list: filled with the active text display's history
// captions when it opens; a chosen entry takes that display there. Nothing
// while no text display is active.
void ZurueckVorListeFuellen(TMainForm &MF, QMenu &Liste);
void ZurueckVorEintragExecute(TMainForm &MF, int Index);

// The placement step of PutErgebnis (kind, target, quiet, second work,
// result, source text). Never adds to the history.
void ErgebnisPlatzieren(TMainForm &MF, int typ, int id, bool Quiet, uint8_t AU, IErgebnisPtr &AErg,
                        const QString &SI);
// The template of a result kind for a work, from the template assignment.
TStil VorlageFuer(int typ, uint8_t U);
