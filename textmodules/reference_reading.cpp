/*
 * Runs the generic reader first, because its Zusatzinfo flag decides whether the toggles are
 * normalised or the text stays untouched.
 */
#include "textmodules/reference_reading.h"

#include "textengine/references/verse_text_rules.h"

bool VerweisLesenUndNormieren(TBawTextObjekt &Werk, const TTextAnsi &Daten, TVerweisInfo &Info,
                              int P, int R, int A, char TA)
{
    Werk.HoleVerweisText2(Daten, Info, P, R, A, TA);
    if (Info.Zusatzinfo)
        return false;
    VerweisToggleNormieren(Info);
    return true;
}
