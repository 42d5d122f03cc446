#include "settings/ui/settings_page_base.h"

TFrameKfgBasis *ErzeugeKfgSeiteDarstellung(TNodeTyp Typ, QWidget *Owner)
{
    (void)Typ;
    (void)Owner;
    return nullptr;
}
