// The main program: hands its command line to a running instance, or runs.
#include "bibhandler/notes/extra_info_lists.h"
#include "core/single_instance.h"
#include "search/ui/search_dialog.h"
#include "search/ui/analysis_connections.h"
#include "search/ui/learning_check_dialog.h"
#include "settings/ui/help_registration.h"
#include "settings/ui/settings_dialog.h"
#include "shell/availability.h"
#include "shell/ui/learning_check_link.h"
#include "shell/ui/program_start.h"
#include "maps/ui/map_widget.h"
#include "modules/text_generation_periodical.h"
#include "modules/ui/integration_registration.h"
#include "modules/ui/module_registration.h"
#include "modules/ui/online_registration.h"
#include "modules/ui/text_generation_registration.h"
#include "songs/ui/song_widget.h"
#include "textmodules/adapter_registry.h"
#include "textmodules/modern_german_edition.h"
#include "textmodules/original_text_editions.h"
#include "textmodules/picture_bibles.h"
#include "textmodules/song_book_works.h"
#include "wordproc/ui/field_actions.h"
#include "wordproc/ui/word_processor_widget.h"

#include <QApplication>

namespace {

// The adapters sit beside the handler and below the shell, so the program
// hands them what they may ask of those.
void connectAdapterHooks()
{
    GlobalLemmaSucheVerfuegbar = [] { return GlobalVerfuegbar[vfgLemmati]; };
    GlobalWortlistenVerfuegbar = [] { return GlobalVerfuegbar[vfgGrWList]; };
    GlobalBilderListeErzeugen = [](TBilderListe Art, TBibel &Werk)
        -> std::unique_ptr<TCustomZusatzInfosListe> {
        if (Art == TBilderListe::Synopse)
            return std::make_unique<TSynopseZusatzInfosListe>(&Werk, Werk.WerkMgr);
        if (Art == TBilderListe::Fotos)
            return std::make_unique<TFotoZusatzInfosListe>(&Werk, Werk.WerkMgr);
        return std::make_unique<TZeichnungZusatzInfosListe>(&Werk, Werk.WerkMgr);
    };
    // The search input dialog of the main window's search commands.
    SuchdialogAnmelden();
    // The song window reads its song books through the song-book adapters.
    static TLiedWerkManager liederbuecher;
    GlobalLiedWerkMgr = &liederbuecher;
    RegistriereLiedWidget();
    // The word-processor window, opened for documents and passages.
    RegistriereTextverarbeitungWidget();
    // The map window and the side panel's map sit above the shell.
    RegistriereKarteWidget();
    // The learning check sits above the shell that opens its links.
    GlobalLernzielkontrolleZeigen = LernzielkontrolleZeigen;
}

} // namespace

int main(int argc, char **argv)
{
    CheckRunningInstance(argc, argv);
    // Every adapter class is in the work factory before any work is loaded.
    RegistriereTextmodule();
    connectAdapterHooks();
    TextanalyseAnbinden();
    QApplication app(argc, argv);
    // The help, its window and the program information sit above the shell;
    // F1 reaches the help through the application.
    HilfeAnmelden();
    // Installation and online services: the protocol, media, update
    // packages, downloads and the shop, the text generation, and the
    // integration dialog that works with all of them.
    ModuleAnmelden();
    OnlineAnmelden();
    TextgenerierungAnmelden();
    // A song number in a document goes to the hymnal program.
    GlobalSendeLiedAnGesangbuch = SendeLiedAnGesangbuch;
    EinbindungAnmelden();
    EinstellungsdialogAnmelden();
    return MainBlock(app, QApplication::arguments());
}
