#pragma once
// The help window, the help manager and the program information sit above
// the shell: the main window reaches what it asks of them beyond a help
// context through hooks that the program sets at start-up.

#include <QString>

#include <functional>

class QWidget;

// The help topic of a title (IHelpManager.HilfeAufrufenTitel).
extern std::function<bool(const QString &Titel)> GlobalHilfeAufrufenTitel;
// The help topic of a text edition by its short name
// (IHelpManager.HilfeAufrufenTextausgabe).
extern std::function<bool(const QString &Kurzname)> GlobalHilfeAufrufenTextausgabe;
// Shows the program information modally.
extern std::function<void(QWidget *Owner)> GlobalPrgInfoDlgZeigen;

// Windows help files and programs that help texts name are neither shown
// nor started: the user is told that they are not available.
void ExterneHilfeNichtVerfuegbar(const QString &Name);
