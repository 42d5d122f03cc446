#pragma once
// The bridge between the program's shortcut values (virtual key code plus
// modifier bits) and Qt's key sequences. Qt would show a shortcut in its own
// words; an action set up here carries the localised text of
// LocalShortCutToText after a tab in its text, which is what Qt's menus show
// in the shortcut column in place of their own rendering.

#include <QKeySequence>
#include <cstdint>

class QAction;

// The key sequence of a shortcut value; empty for 0 or an unknown key.
QKeySequence ShortCutToKeySequence(uint16_t value);
// The shortcut value of the first key of a sequence; 0 when it has no
// virtual key code.
uint16_t KeySequenceToShortCut(const QKeySequence &seq);

// Sets the action's shortcut and its shown shortcut text: the text after a
// tab in the action's text becomes the localised text (removed for 0).
void AktionShortcutSetzen(QAction *action, uint16_t value);
// The shortcut value an action carries (0 for none).
uint16_t AktionShortcut(const QAction *action);
