/*
 * Passes a finished page to the main window's interface, or drops it without one.
 */
#include "search/ui/analysis_page_window.h"

#include "shell/ui/window_communication.h"

void AnalyseSeiteZeigen(const QString &Html, const QString &Beschreibung, const QString &Zusatz)
{
    if (GlobalFensterKomm)
        GlobalFensterKomm->FkZeigeHtml(Html, Beschreibung, Zusatz);
}
