#pragma once
// The settings dialog sits above the shell and the songs: the main window's
// settings commands and the song window's display settings open it through
// a hook that the program sets together with the dialog.
#include "shell/ui/window_communication.h"

#include <QString>

#include <functional>

class QWidget;
class TDimensions;
class TKnfData;

// What the caller hands the dialog.
struct TKonfigurationsDlgAufruf {
    QWidget *Owner = nullptr;
    TKonfigurationsDlgTyp DlgTyp = kdtKfg;
    TKnfData *XKfg = nullptr;               // empty when a piece's layout is edited
    TDimensions *XLiedDimensions = nullptr; // the song layout record edited
    QString DlgTitelZusatz;                 // appended to the caption of the song group
    std::function<void()> OnChanged;        // after every Apply
};

// Runs the settings dialog modally. Unset while the program has no
// settings dialog.
extern std::function<void(const TKonfigurationsDlgAufruf &Aufruf)> GlobalKonfigurationsDialogZeigen;

// Asks for one line of text under a caption and a label, starting from Wert;
// true after OK with Wert changed. Unset while the program has no such
// dialog.
extern std::function<bool(const QString &Caption, const QString &Label, QString &Wert)>
    GlobalEingabeAbfrage;
