#pragma once
// The map display sits above the shell: the main window opens map
// references through a hook that the program sets together with the map
// widget's class.

#include "core/vocabulary/link_info.h"

#include <functional>

class IWidget;

// Shows a map reference in a map widget that the factory made. VomBenutzer:
// the user chose the name (a file dialog, a favourite), so it may be a
// dataset file of the user's; a reference from a work's text names a
// dataset of the map module only. Unset while the program has no map
// display.
extern std::function<void(IWidget &Widget, const TVerweisInfo &Info, bool VomBenutzer)>
    GlobalKartenVerweisOeffnen;

// Reloads the map handler's attribute templates from the settings' map
// templates. Unset while the program has no map display.
inline std::function<void()> GlobalKarteVorlagenNeuLaden;
