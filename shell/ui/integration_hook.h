#pragma once
// The integration dialog sits above the shell: the main window's integration
// run reaches it through a hook that the program sets together with the
// dialog.

#include <functional>

class QWidget;
struct TSetupTrigger;

// What the main window hands to one integration.
struct TEinbindungsAufruf {
    QWidget *Owner = nullptr;
    int Modus = 0;                    // 0 normal, 1 update, 2 selection
    bool Zeigen = true;               // false: an automatic set-up run, the dialog is not shown
    TSetupTrigger *Trigger = nullptr; // the run clears "SetupSofortPruefen" after it
    std::function<void()> HierBibelnFree;
    std::function<void()> HierInitBibMitPruefenObAlleDatenDa;
};

// Creates the dialog, shows it modally when asked and frees it. Unset while
// the program has no integration dialog.
extern std::function<void(const TEinbindungsAufruf &Aufruf)> GlobalEinbindungsDialog;
