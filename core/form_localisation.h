#pragma once
// The number rules of the form localisation: which language text a control
// or an action takes, derived from its tag and the help context of its form;
// plus the colour texts and the small buffer helpers of the same family.
// The pass over real widgets is in core/ui/form_localisation_ui.h.

#include <QString>
#include <cstdint>

// The text number of a control: text n is its caption, n + 1 its hint;
// 0 = not localised.
int32_t TextNummerAnhandTag(int32_t base, int32_t tag);
// The text number of an action without a number of its own (tags 11000 to
// 11999); n + 2 is then its shortcut text.
int32_t AktionsTextNummerAnhandTag(int32_t tag);

// "r,g,b" to a colour value r | g << 8 | b << 16.
uint32_t TextZuFarbe(const QString &text);
// "r,g,b" of a colour value (no system colours: see FarbeZuText of the
// user-interface target).
QString RgbZuText(uint32_t colour);

// Converts a character buffer in place between a length-prefixed string and
// a null-terminated one; `maxLen` bounds the result (the buffer holds at
// least maxLen + 1 bytes).
char *ShortZuPChar(char *buffer);
char *PCharZuShort(char *buffer, int maxLen);

// The number at the end of a radio button's name ("RadioButton3" gives 3;
// the first character never counts); 0 without one.
int RadioNummerAusName(const QString &name);
