/*
 * Builds two kinds of synopsis page from the loaded works: chosen passages in up to four
 * translations, and the Gospel synopsis of a link. Both start from default settings, lay the
 * program settings over them and leave the HTML to a generator object. Errors of the lookups
 * collect in the shared error state and are cleared where a missing work is no failure.
 */
#include "search/translation_comparison.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/form_localisation.h"
#include "core/message_dialogs.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "shell/startup.h"
#include "textengine/lists/verse_list.h"

void SynopseKfgLesen(TSynopseKfg &Kfg)
{
    // Without program settings the fields keep what the caller put there.
    TKnfData *k = GlobalKfgObjekt.get();
    if (!k)
        return;
    Kfg.Perikopentitel = k->GetBool(kbSynopsePerikopenTitel);
    Kfg.TitelStellen = k->GetBool(kbSynopseTitelStellen);
    Kfg.Farben = k->GetBool(kbSynopseFarben);
    Kfg.MinAnzahl = k->GetInt(kiSynopseMinAnzahl);
    Kfg.FarbeNormal = TextZuFarbe(k->GetString(ksSynopseFarbeNormal));
    Kfg.FarbeMtMkLk = TextZuFarbe(k->GetString(ksSynopseFarbeMtMkLk));
    Kfg.FarbeMtMk = TextZuFarbe(k->GetString(ksSynopseFarbeMtMk));
    Kfg.FarbeMtLk = TextZuFarbe(k->GetString(ksSynopseFarbeMtLk));
    Kfg.FarbeMkLk = TextZuFarbe(k->GetString(ksSynopseFarbeMkLk));
    Kfg.FarbeVers = TextZuFarbe(k->GetString(ksSynopseFarbeVers));
    Kfg.FarbeHintergrund = TextZuFarbe(k->GetString(ksSynopseFarbeHintergrund));
}

bool VergleichsseiteErzeugen(TOperatorenStellenListe &Liste, const std::array<int32_t, 4> &BibNr,
                             TVergleichsseite &Seite)
{
    TBibHandler *h = GlobalBibHandler;
    if (!h)
        return false;
    TSynUebers spalten{};
    QStringList namen;
    for (size_t i = 0; i < 4; ++i) {
        // Slot 0 stands for an empty column and adds no name: slots 3, 0, 5, 0 give two names
        // joined by one hyphen.
        spalten[i] = BibNr[i] ? h->SucheUebersAnhandBibNrMitAlternative(BibNr[i]) : 0;
        if (spalten[i])
            namen << h->HoleTextkuerzel(spalten[i]);
    }
    LoescheFehler();
    // Taken from the list as passed, before it is split into single verses.
    const QString stellen = h->Stellenliste2StellenangabeKurz(Liste);
    // The limit counts single verses, not entries: one range of 3000 verses is a single entry and
    // is still refused.
    std::unique_ptr<TOperatorenStellenListe> einzeln = h->AlsEinzelListe(Liste);
    if (einzeln->Count() > kVergleichMaxStellen) {
        if (GlobalInfoMeldung)
            GlobalInfoMeldung(QStringLiteral("Es sind zuviele Stellen ausgewählt (maximal 2600)"));
        return false;
    }
    TSynopseKfg kfg;
    kfg.Init();
    SynopseKfgLesen(kfg);
    std::shared_ptr<IBibSynopse> syn = NeueBibSynopse();
    syn->SetSynParam(0, QStringLiteral("Info.Beschreibung"), kfg, QStringLiteral("Info.Zusatz1"));
    Seite.Html = syn->BibSynopseHtml(*einzeln, spalten, stellen);
    Seite.Beschreibung = QStringLiteral("Vergleich Bibelübersetzungen");
    Seite.Zusatz = namen.join(QLatin1Char('-'));
    return true;
}

QString SynopseZuHtml(const TVerweisInfo &Info)
{
    TBibHandler *h = GlobalBibHandler;
    if (!h)
        return QString();
    QString tabelle;
    bool gelesen = false;
    {
        // Held just for the reading; the generator later works on the copy in tabelle, and the
        // error box does not open under the lock.
        WerkSperre sperre;
        if (h->UebersDa(Info.AufSt.U))
            gelesen = h->GetBibel(Info.AufSt.U)
                          ->HoleTvzDatei2StringU(QStringLiteral("EvSyn.syn"), tabelle);
    }
    LoescheFehler();
    if (!gelesen)
        return QString();
    TKnfData *k = GlobalKfgObjekt.get();
    const uint8_t u = h->HoleNtBibelIndex(1, k ? k->GetInt(kiSynopseBibel) : 0);
    LoescheFehler();
    if (u == 0) {
        if (Info.tc != azInfo) {
            SetzeFehlerMitText(84, QString());
            ZeigeUndLoescheFehler(nullptr);
        }
        return QString();
    }
    TSynopseKfg kfg;
    kfg.Init();
    SynopseKfgLesen(kfg);
    std::shared_ptr<IEvSynopse> syn = NeueEvSynopse();
    syn->SetSynParam(u, Info.Beschreibung, kfg, Info.Zusatz1);
    return syn->EvSynopseHtml(tabelle, Info.PosX);
}
