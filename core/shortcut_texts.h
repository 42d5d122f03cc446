#pragma once
// Keyboard shortcuts as the user sees and types them, in the interface
// language: «Umsch+Strg+F3» in German, «Shift+Ctrl+F3» in English. Every
// menu, action and hint builds its shortcut text here, and every typed
// shortcut text is read back here, so the key names of the language table
// reach the whole interface. The user-interface target feeds these texts to
// Qt's own shortcut display (core/ui/shortcut_keys.h).

#include <QString>
#include <QStringList>
#include <cstdint>

// A shortcut value: low byte = virtual key code, plus the modifier bits.
inline constexpr uint16_t kShortcutShift = 0x2000;
inline constexpr uint16_t kShortcutCtrl = 0x4000;
inline constexpr uint16_t kShortcutAlt = 0x8000;

// The language texts of the 18 key names: named keys 0..14, then the
// prefixes of Shift, Ctrl and Alt.
inline constexpr int32_t kTastenNamenErsteNr = 71566;
inline constexpr int kTastenNamenAnzahl = 18;

// The key names in use; empty until the first language is loaded.
extern QStringList GlobalTastenNamen;

// Reloads the key names from the language table. Every language load calls
// it, through GlobalTastenNamenLaden.
void TastenNamenLaden();

QString LocalShortCutToText(uint16_t value);
uint16_t LocalTextToShortCut(const QString &text);
