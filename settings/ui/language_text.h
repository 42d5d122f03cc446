#pragma once
// A text of the language table, or the form's own text when the table has
// none for that number.
#include "core/language.h"

#include <QString>

#include <cstdint>

inline QString SprachtextOderVorgabe(int32_t Nr, const QString &Vorgabe)
{
    const QString t = TLang::HoleStringW(Nr);
    return t.isEmpty() ? Vorgabe : t;
}
