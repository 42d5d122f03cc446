/*
 * Puts the text generation's drivers on top of the one program-wide Bible handler. The adapter
 * class holds no data itself: a load replaces whatever handler exists with a new one filled from
 * the given list, the queries then read from it, and releasing closes it again. Queries may come
 * before a load or after a release, and then give a neutral answer. The registration function
 * installs the adapter and the dialog command in global hooks, so it has to run before either is
 * used.
 */
#include "modules/ui/text_generation_registration.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/configuration_record.h"
#include "core/program_state.h"
#include "core/vocabulary/last_error.h"
#include "modules/ui/text_generation_dialogs.h"
#include "shell/ui/olb_import_hook.h"

void THandlerTextgenerierungWerke::Laden(bool GenBax, bool BawRW,
                                         const std::vector<TGenerierungsWerk> &Werke,
                                         const TBibPfade &Pfade)
{
    // The works in use go the way a reload frees them: whatever still reads
    // them (the text-information workers) is stopped first.
    if (GlobalBibHandler)
        Freigeben();
    // Without a configuration record the handler is started with a null pointer for the orders.
    TReihenfolgen *reihenfolgen =
        GlobalState.FKfg ? &GlobalState.FKfg->KfgData.Reihenfolgen : nullptr;
    TBibHandler *h = InitBibHandler(GenBax, BawRW, reihenfolgen);
    h->CreateReferenz(Pfade);
    auto liste = CreateBibelCreateInfoItemListEx();
    for (const TGenerierungsWerk &w : Werke)
        liste->AddX(w.BibNr, w.PfadIndex);
    h->CreateMehrere(*liste, Pfade);
    h->CreateAbschluss(false);
}

int THandlerTextgenerierungWerke::AnzBib()
{
    return GlobalBibHandler ? int(GlobalBibHandler->AnzBib()) : 0;
}

TBibel *THandlerTextgenerierungWerke::Werk(uint8_t U)
{
    // The null result covers both a missing handler and a number that is not loaded, so callers
    // must test it.
    if (!GlobalBibHandler || !GlobalBibHandler->UebersDa(U))
        return nullptr;
    return GlobalBibHandler->GetBibel(U);
}

void THandlerTextgenerierungWerke::Freigeben()
{
    // The works touch the last error while they close; the run's own stays.
    const int32_t fehler = HoleFehler();
    const QString text = GlobalFehlerText.get();
    DoneBibHandler();
    // With no error pending beforehand, whatever closing left behind is cleared.
    if (fehler != 0)
        SetzeFehlerMitText(fehler, text);
    else
        LoescheFehler();
}

QString THandlerTextgenerierungWerke::HoleBuchbezeichnung(const TStelle &St)
{
    return GlobalBibHandler ? GlobalBibHandler->HoleBuchbezeichnung(St) : QString();
}

QString THandlerTextgenerierungWerke::HoleKapitelbezeichnung(const TStelle &St)
{
    // Without a handler the bare number stands in, so chapter 3 reads "3"; a book name has no such
    // substitute and stays empty.
    return GlobalBibHandler ? GlobalBibHandler->HoleKapitelbezeichnung(St) : QString::number(St.K);
}

QString THandlerTextgenerierungWerke::HoleVersbezeichnung(const TStelle &St)
{
    return GlobalBibHandler ? GlobalBibHandler->HoleVersbezeichnung(St) : QString::number(St.V);
}

void TextgenerierungAnmelden()
{
    GlobalTextgenerierungWerke = std::make_shared<THandlerTextgenerierungWerke>();
    GlobalOnlineBibelZeigen = OnlineBibelDialogZeigen;
}
