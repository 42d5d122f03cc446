/*
 * Registers two widgets and fills four global hooks, through which other code stops the workers
 * around a reload, fetches a synopsis page and opens a comparison.
 */
#include "search/ui/analysis_connections.h"

#include "bibhandler/handler/bib_handler.h"
#include "search/text_information_worker.h"
#include "search/translation_comparison.h"
#include "search/ui/analysis_page_window.h"
#include "search/ui/hit_diagram_widget.h"
#include "search/ui/text_information_widget.h"
#include "shell/ui/analysis_hooks.h"

void TextanalyseAnbinden()
{
    RegistriereTextinfoWidget();
    RegistriereDiagrammWidget();
    GlobalVorWerkeFreigeben = [] { TextinfoVorWerkeFreigeben(); };
    GlobalNachWerkeGeladen = [] { TextinfoNachWerkeGeladen(); };
    GlobalSynopseZuHtml = [](const TVerweisInfo &Info) { return SynopseZuHtml(Info); };
    GlobalVergleichsfensterZeigen = [](TOperatorenStellenListe &Liste,
                                       const std::array<int32_t, 4> &BibNr) {
        // The window opens just for a finished page; a list that is too long has already given its
        // own message.
        TVergleichsseite seite;
        if (VergleichsseiteErzeugen(Liste, BibNr, seite))
            AnalyseSeiteZeigen(seite.Html, seite.Beschreibung, seite.Zusatz);
    };
}
