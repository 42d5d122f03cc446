#include "shell/availability.h"

TVerfuegbarTabelle GlobalVerfuegbar = [] {
    TVerfuegbarTabelle t{};
    t[vfgImmer] = true;
    return t;
}();

void VerfuegbarZuruecksetzen()
{
    GlobalVerfuegbar.fill(false);
    GlobalVerfuegbar[vfgImmer] = true;
}
