#pragma once
// The stored shop login belongs to the online functions above the shell:
// before the settings are written the main window lets them drop the parts
// of the login that the user chose not to keep. Unset while the program has
// no online functions.

#include <functional>

class TKnfLowData;

extern std::function<void(TKnfLowData &Kfg)> GlobalLoginFuerSpeichernErneuern;
