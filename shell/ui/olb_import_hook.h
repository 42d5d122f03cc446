#pragma once
// The import of Online Bible texts sits above the shell: the main window's
// command opens the list of generated text editions through a hook that the
// program sets together with the dialogs.

#include <functional>

class QWidget;

// Shows the list of generated text editions modally. Unset while the program
// has no text generation.
inline std::function<void(QWidget *Owner)> GlobalOnlineBibelZeigen;
