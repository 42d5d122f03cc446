/*
 * Derives a language abbreviation from a component name by dropping three leading characters.
 */
#include "core/vocabulary/work_descriptor.h"

QString TLowLang::Sprachkuerzel;
const TBibDesc *TLowLang::SprachDesc = nullptr;

QString TLowLang::KuerzelAnhandSprachkomponenteDesc(const TBibDesc &Desc)
{
    return Desc.Kompname.mid(3);
}
