#pragma once
// The address card sits above the shell: the main window's command opens it
// through a hook that the program sets together with the dialog.

#include <functional>

class QWidget;

// Shows the address card modally for editing. Unset while the program has
// no address card.
extern std::function<void(QWidget *Owner)> GlobalAdresskarteiZeigen;
