/*
 * Builds the framed explanation label of a settings page and picks the configuration record that a
 * page works on.
 */
#include "settings/ui/settings_pages_misc_helpers.h"

#include "core/configuration_io.h"
#include "core/program_state.h"
#include "settings/ui/language_text.h"
#include "settings/ui/settings_page_base.h"

#include <QLabel>

QLabel *KfgErklaerungLabel(QWidget *Seite, int32_t Nr, const QString &Vorgabe)
{
    auto *l = new QLabel(SprachtextOderVorgabe(Nr, Vorgabe), Seite);
    l->setObjectName(QStringLiteral("LabelErklaerung"));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setWordWrap(true);
    l->setMargin(4);
    return l;
}

TKnfLowData *KfgProgramm(const TKfgFrameData &Daten)
{
    // The cast requires that a set Daten.Kfg points to a TKnfLowData. Callers test the result for
    // null.
    return Daten.Kfg ? static_cast<TKnfLowData *>(Daten.Kfg) : GlobalState.FKfg;
}
