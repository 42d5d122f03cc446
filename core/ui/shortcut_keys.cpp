/*
 * Translates shortcut values to Qt key sequences and back, using the two tables for keys that no
 * arithmetic covers. The low byte of a value is the virtual key code, and the modifier bits are
 * tested separately. Keypad keys share their Qt key with other keys, so a keypad flag travels
 * beside the key in both directions. The action functions at the end build on these conversions
 * and keep the text shown after the tab in step with the shortcut.
 */
#include "core/ui/shortcut_keys.h"

#include "core/shortcut_texts.h"

#include <QAction>

namespace {

struct KeyPaar {
    uint8_t vk;
    int qt;
};

// Named keys whose codes differ between the two worlds.
constexpr KeyPaar kPaare[] = {
    {8, Qt::Key_Backspace},    {9, Qt::Key_Tab},           {13, Qt::Key_Return},
    {19, Qt::Key_Pause},       {20, Qt::Key_CapsLock},     {27, Qt::Key_Escape},
    {32, Qt::Key_Space},       {33, Qt::Key_PageUp},       {34, Qt::Key_PageDown},
    {35, Qt::Key_End},         {36, Qt::Key_Home},         {37, Qt::Key_Left},
    {38, Qt::Key_Up},          {39, Qt::Key_Right},        {40, Qt::Key_Down},
    {44, Qt::Key_Print},       {45, Qt::Key_Insert},       {46, Qt::Key_Delete},
    {144, Qt::Key_NumLock},    {145, Qt::Key_ScrollLock},  {187, Qt::Key_Plus},
    {188, Qt::Key_Comma},      {189, Qt::Key_Minus},       {190, Qt::Key_Period},
    {191, Qt::Key_NumberSign}, {220, Qt::Key_AsciiCircum}, {226, Qt::Key_Less},
};

// The keypad keys: virtual code and the Qt key it sends with the keypad flag.
constexpr KeyPaar kKeypad[] = {
    {106, Qt::Key_Asterisk}, {107, Qt::Key_Plus},  {109, Qt::Key_Minus},
    {110, Qt::Key_Comma},    {111, Qt::Key_Slash},
};

// Returns 0 for a code without a Qt key. The flag is set for keypad keys, and the caller must pass
// it on, since code 101 gives the same Key_5 as the digit code 53.
int qtKey(uint8_t vk, bool &keypad)
{
    keypad = false;
    // Digits and upper-case letters have the same code on both sides, so they pass unchanged.
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return vk;
    if (vk >= 96 && vk <= 105) {
        keypad = true;
        return Qt::Key_0 + (vk - 96);
    }
    // The function keys run without a gap: 112 gives F1 and 135 gives F24.
    if (vk >= 112 && vk <= 135)
        return Qt::Key_F1 + (vk - 112);
    for (const KeyPaar &p : kKeypad)
        if (p.vk == vk) {
            keypad = true;
            return p.qt;
        }
    for (const KeyPaar &p : kPaare)
        if (p.vk == vk)
            return p.qt;
    return 0;
}

// The reverse of qtKey. The keypad flag decides between codes that share a Qt key: Key_Plus gives
// 107 with it and 187 without it. A flagged key that is not in the keypad table falls through to
// the general rules.
uint8_t vkCode(int key, bool keypad)
{
    if (keypad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return uint8_t(96 + (key - Qt::Key_0));
        for (const KeyPaar &p : kKeypad)
            if (p.qt == key)
                return p.vk;
    }
    // Qt has separate codes for Enter and Return. Both become 13, which qtKey turns back into
    // Key_Return.
    if (key == Qt::Key_Enter)
        return 13;
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return uint8_t(key);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return uint8_t(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return uint8_t(112 + (key - Qt::Key_F1));
    for (const KeyPaar &p : kPaare)
        if (p.qt == key)
            return p.vk;
    return 0;
}

} // namespace

QKeySequence ShortCutToKeySequence(uint16_t value)
{
    bool keypad = false;
    const int key = qtKey(uint8_t(value & 0xFF), keypad);
    if (key == 0)
        return {};
    int mods = 0;
    if (value & kShortcutShift)
        mods |= Qt::SHIFT;
    if (value & kShortcutCtrl)
        mods |= Qt::CTRL;
    if (value & kShortcutAlt)
        mods |= Qt::ALT;
    if (keypad)
        mods |= Qt::KeypadModifier;
    return QKeySequence(key | mods);
}

uint16_t KeySequenceToShortCut(const QKeySequence &seq)
{
    if (seq.isEmpty())
        return 0;
    // A sequence can hold several key combinations, but a shortcut value has room for one, so the
    // first is taken.
    const QKeyCombination c = seq[0];
    const uint8_t vk = vkCode(c.key(), c.keyboardModifiers().testFlag(Qt::KeypadModifier));
    if (vk == 0)
        return 0;
    uint16_t v = vk;
    const Qt::KeyboardModifiers m = c.keyboardModifiers();
    if (m & Qt::ShiftModifier)
        v |= kShortcutShift;
    if (m & Qt::ControlModifier)
        v |= kShortcutCtrl;
    if (m & Qt::AltModifier)
        v |= kShortcutAlt;
    return v;
}

// Cuts the old shortcut text off first, so that repeated calls do not pile up tabs.
void AktionShortcutSetzen(QAction *action, uint16_t value)
{
    if (!action)
        return;
    QString text = action->text();
    const qsizetype tab = text.indexOf(u'\t');
    if (tab >= 0)
        text.truncate(tab);
    action->setShortcut(ShortCutToKeySequence(value));
    const QString anzeige = LocalShortCutToText(value);
    // The shortcut is read back from the action, so it must be set before this test. A code that
    // has a text but no Qt key therefore shows nothing in the menu.
    if (!anzeige.isEmpty() && !action->shortcut().isEmpty())
        text += u'\t' + anzeige;
    action->setText(text);
}

uint16_t AktionShortcut(const QAction *action)
{
    return action ? KeySequenceToShortCut(action->shortcut()) : 0;
}
