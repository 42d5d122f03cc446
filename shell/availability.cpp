/*
 * Holds a table of named on/off entries that says which functions the program offers, and works
 * out their values. VerfuegbarEingabenSammeln takes a snapshot of the loaded works, the
 * configuration and the language, VerfuegbarBerechnen turns it into table entries, and
 * EngineVerfuegbarkeitAbgleichen passes a few of them on as separate flags.
 * SetVfgInAbhaengigVonBibelUndErweitert runs the three in that order on GlobalVerfuegbar. The
 * publisher entries have a calculation of their own and are not touched on that path. One array
 * ties names to positions, so entries can also be read and set by name.
 */
#include "shell/availability.h"

#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/notes/notes_life_cycle.h"
#include "bibhandler/notes/notes_store.h"
#include "bibhandler/handler/passage_helpers.h"
#include "bibhandler/display/passage_text_fetcher.h"
#include "bibhandler/display/reference_actions.h"
#include "bibhandler/notes/topics.h"
#include "core/language.h"
#include "core/program_report.h"
#include "shell/startup.h"
#include "core/vocabulary/work_descriptor.h"

#include <unordered_map>

// Before the first calculation everything is off except vfgImmer, so an early query gets a defined
// answer.
TVerfuegbarTabelle GlobalVerfuegbar = [] {
    TVerfuegbarTabelle t{};
    t[vfgImmer] = true;
    return t;
}();

bool GlobalSymboleNeu = false;
// Optional: when it is set, VerfuegbarEingabenSammeln asks it instead of counting notes and themes
// itself. An empty function tests as false.
std::function<bool()> GlobalNotizenOderThemenDa;

// This also clears entries that VerfuegbarBerechnen does not write, such as vfgTx4Ole,
// vfgWindowsNT and the publisher entries, so they have to be set again separately. The flags
// copied by EngineVerfuegbarkeitAbgleichen keep their values until its next call.
void VerfuegbarZuruecksetzen()
{
    GlobalVerfuegbar.fill(false);
    GlobalVerfuegbar[vfgImmer] = true;
}

namespace {

// The position of a name is the value of its TVerfuegbar constant: VerfuegbarName uses it as an
// index and VerfuegbarAnhandName casts it back. A new name must therefore go in at the same place
// as in the enum. One name too many does not compile, while one too few leaves a null pointer at
// the end. Spelling counts too, including the capital V of VfgListFeld, because the lookup by name
// is case-sensitive.
const char *const kNames[kVerfuegbarAnzahl] = {"vfgImmer",
                                               "vfgNie",
                                               "vfgByChild",
                                               "vfgByChildOn",
                                               "vfgByChildOf",
                                               "vfgAktInhalt",
                                               "vfgChild",
                                               "vfgAsChild",
                                               "vfgWinAllCl",
                                               "vfgAktGrfDrk",
                                               "vfgZurIntTx",
                                               "vfgZurExtTx",
                                               "vfgAktSpeiU",
                                               "vfgAktLat",
                                               "vfgAktGrie",
                                               "vfgAktHebr",
                                               "vfgAktBib",
                                               "vfgAktEing",
                                               "vfgAktNfTxt",
                                               "vfgWindowsNT",
                                               "vfgTx4Ole",
                                               "vfgIniWrite",
                                               "vfgEinbind",
                                               "vfgFree",
                                               "vfgNoFont",
                                               "vfgIntern",
                                               "vfgTxtInfo",
                                               "vfgGrWList",
                                               "vfgDeutsch",
                                               "vfgNeu",
                                               "vfgKfgErw",
                                               "vfgKfgSymb",
                                               "vfgKopieFen",
                                               "vfgGrund",
                                               "vfgKompakt",
                                               "vfgStListe",
                                               "vfgKomment",
                                               "vfgTxDarExt",
                                               "vfgMarkVerA",
                                               "vfgEingabeZ",
                                               "vfgUpdate",
                                               "vfgDateiInf",
                                               "vfgKfgVerz",
                                               "vfgKfgLage",
                                               "vfgKfgDiag",
                                               "vfgTxDrkVor",
                                               "vfgGrafDrck",
                                               "vfgDlgBuchE",
                                               "vfgKfgDErw",
                                               "vfgThemen",
                                               "vfgExtTextv",
                                               "vfgDskSaveL",
                                               "vfgDiagramm",
                                               "vfgTxtDarst",
                                               "vfgRhnfolge",
                                               "vfgKfgVerw",
                                               "vfgMhrfwahl",
                                               "vfgInhalt",
                                               "vfgPastiro",
                                               "vfgThemes",
                                               "vfgVerwKvt",
                                               "vfg9Lied",
                                               "vfgDe3",
                                               "vfgStLstSrt",
                                               "vfgHochst",
                                               "vfgWordMark",
                                               "vfgMausHand",
                                               "vfgRecherche",
                                               "vfgEMausHnd",
                                               "vfgTxDarZus",
                                               "vfgTxDarZSt",
                                               "vfgLemmati",
                                               "vfgHervor",
                                               "vfgGroKlein",
                                               "vfgSyncPlus",
                                               "vfgVerwSyn",
                                               "vfgVorZur",
                                               "vfgInhKat",
                                               "vfgMnHTxG0",
                                               "vfgMehrLang",
                                               "VfgListFeld",
                                               "vfgBericht",
                                               "vfgNotizen",
                                               "vfgIntTextv",
                                               "vfgNfText",
                                               "vfgNfGrafik",
                                               "vfgMnDatei",
                                               "vfgDSave",
                                               "vfgDSpeich",
                                               "vfgDSpeichU",
                                               "vfgBigHelp",
                                               "vfgFavVlauf",
                                               "vfgSlFenster",
                                               "vfgTransfer",
                                               "vfgRtf",
                                               "vfgAutoVerw",
                                               "vfgLied",
                                               "vfgLiedAkk",
                                               "vfgLiedPly1",
                                               "vfgAnsicht",
                                               "vfgGrafik",
                                               "vfgHtml",
                                               "vfgKarte",
                                               "vfgTypNeben",
                                               "vfgZiel",
                                               "vfgZListe",
                                               "vfgStartExt",
                                               "vfgKfgSave",
                                               "vfgOlb",
                                               "vfgKfg",
                                               "vfgNamensli",
                                               "vfgThemStw",
                                               "vfgKatgorie",
                                               "vfg1SEBibV",
                                               "vfg1SEBibH",
                                               "vfg1SEBibA",
                                               "vfg1SEGrie",
                                               "vfgFontGrie",
                                               "vfgFontHebr",
                                               "vfgFontLat",
                                               "vfgKfgHebr",
                                               "vfgParSyn",
                                               "vfgSynopse",
                                               "vfgNextBib",
                                               "vfgAdressen",
                                               "vfgStichwrt",
                                               "vfgAnyBib",
                                               "vfgTxDarZI",
                                               "vfgKfgLay",
                                               "vfgKfgSymL",
                                               "vfgZIntTv",
                                               "vfgZExtTv",
                                               "vfgAusgabe132",
                                               "vfgTxTSK",
                                               "vfgTxAgende",
                                               "vfgTxEkkwB",
                                               "vfgAusgabe136",
                                               "vfgTxZIv",
                                               "vfgTxRuR",
                                               "vfgAusgabe139",
                                               "vfgAusgabe140",
                                               "vfgAusgabe141",
                                               "vfgAusgabe142",
                                               "vfgAusgabe143",
                                               "vfgAusgabe144",
                                               "vfgAusgabe145",
                                               "vfgAusgabe146",
                                               "vfgAusgabe147",
                                               "vfgAusgabe148",
                                               "vfgAusgabe149",
                                               "vfgAusgabe150",
                                               "vfgTxCD",
                                               "vfgTxLiturg",
                                               "vfgZNfText",
                                               "vfgKfgUMenu",
                                               "vfgEwStelle",
                                               "vfgEwStell2",
                                               "vfgTermin",
                                               "vfgSync",
                                               "vfgSymHerv",
                                               "vfgSyncPar2",
                                               "vfgNotizDa",
                                               "vfgKfgAssi",
                                               "vfgVlgKpv",
                                               "vfgVlgRB",
                                               "vfgVlgRuza",
                                               "vfgVlgKbw",
                                               "vfgVlgRovav",
                                               "vfgVlgGruen",
                                               "vfgVlgBaer",
                                               "vfgVlgMolz",
                                               "vfgVlgVindal",
                                               "vfgVorfuehr",
                                               "vfgVorfAny",
                                               "vfgVorfEinsteiger",
                                               "vfgVorfStudienbibel",
                                               "vfgVorfGrundtexte",
                                               "vfgVorfLexikon",
                                               "vfgVorfKommentar",
                                               "vfgVorfLiederbuch",
                                               "vfgVorfKarten",
                                               "vfgVorfSynopse",
                                               "vfgVorfHilfe",
                                               "vfgVorfNebenfenster",
                                               "vfgVorfSymbolleisten",
                                               "vfgVorfVorlagen",
                                               "vfgReserve186",
                                               "vfgReserve187",
                                               "vfgReserve188",
                                               "vfgReserve189",
                                               "vfgReserve190",
                                               "vfgReserve191",
                                               "vfgReserve192",
                                               "vfgReserve193",
                                               "vfgReserve194",
                                               "vfgReserve195",
                                               "vfgReserve196",
                                               "vfgReserve197",
                                               "vfgReserve198",
                                               "vfgReserve199",
                                               "vfgReserve200",
                                               "vfgReserve201",
                                               "vfgReserve202",
                                               "vfgReserve203",
                                               "vfgReserve204",
                                               "vfgReserve205",
                                               "vfgLast"};

} // namespace

QString VerfuegbarName(int Index)
{
    // Any int may be passed; an index outside the table gives a null string.
    if (Index < 0 || Index >= kVerfuegbarAnzahl)
        return QString();
    return QString::fromLatin1(kNames[Index]);
}

bool VerfuegbarAnhandName(const QString &Name, TVerfuegbar &Result)
{
    // Built once, on the first call; later lookups no longer walk the array. If a name stood there
    // twice, emplace would keep the first position.
    static const std::unordered_map<QString, int> index = [] {
        std::unordered_map<QString, int> m;
        for (int i = 0; i < kVerfuegbarAnzahl; ++i)
            m.emplace(QString::fromLatin1(kNames[i]), i);
        return m;
    }();
    const auto it = index.find(Name);
    // For an unknown name Result keeps its old content, so callers have to look at the return
    // value first.
    if (it == index.end())
        return false;
    Result = TVerfuegbar(it->second);
    return true;
}

// Gives access to the table through function objects that take plain numbers and names, so their
// users need neither the table nor the enum. The functions read the table at the time of the call,
// so installing them once is enough.
void VerfuegbarkeitsDienstInstallieren()
{
    GlobalVerfuegbarkeitsDienst.Anzahl = [] { return kVerfuegbarAnzahl; };
    GlobalVerfuegbarkeitsDienst.Name = [](int i) { return VerfuegbarName(i); };
    // The range test comes before the cast, because -1 would become a huge index. A number out of
    // range counts as not available.
    GlobalVerfuegbarkeitsDienst.Ist = [](int i) {
        return i >= 0 && i < kVerfuegbarAnzahl && GlobalVerfuegbar[size_t(i)];
    };
    GlobalVerfuegbarkeitsDienst.SetzeNachName = [](const QString &n, bool w) {
        TVerfuegbar v;
        // Unknown names are ignored, and vfgImmer and vfgNie stay fixed because they stand for
        // constant true and false. A value set here lasts until the next VerfuegbarBerechnen if
        // that function computes the entry; others, such as vfgFree, it leaves alone.
        if (VerfuegbarAnhandName(n, v) && v != vfgImmer && v != vfgNie) {
            GlobalVerfuegbar[v] = w;
            EngineVerfuegbarkeitAbgleichen();
        }
    };
}

void EngineVerfuegbarkeitAbgleichen()
{
    // These four are copies, so a change to one of the entries needs another call of this function
    // before it shows here. The sort permission is a function instead and reads the table each
    // time it is asked.
    GlobalVfgTxDarZSt = GlobalVerfuegbar[vfgTxDarZSt];
    GlobalVfgWordMark = GlobalVerfuegbar[vfgWordMark];
    GlobalVfgMausHand = GlobalVerfuegbar[vfgMausHand];
    GlobalVfgRecherche = GlobalVerfuegbar[vfgRecherche];
    GlobalStellenlistenSortierbar = [] { return GlobalVerfuegbar[vfgStLstSrt]; };
}

// --- The computation -----------------------------------------------------------

TFunktionsstufe Funktionsstufe(const TVerfuegbarEingaben &E, const TVerfuegbarTabelle &T)
{
    // Without the extended setting, language and ini file make no difference.
    if (!E.Erweitert)
        return fsBasis;
    // vfgIniWrite comes from the table and not from E.IniWriteDisabled, so the level depends on
    // what T holds at the time of the call. An extended, German setup with that entry off gets the
    // restricted level.
    if (!E.Deutsch || !T[vfgIniWrite])
        return fsEingeschraenkt;
    return fsVoll;
}

// Uses no global state of its own, just E with its callbacks and T, so it can run on any table.
// The order of the lines is part of the result: many entries build on others, and one that is read
// above its own assignment has the value T came in with. Before moving a line, check what it reads
// and who reads it. Entries not assigned here, such as vfgTx4Ole and vfgWindowsNT, keep the
// caller's value.
void VerfuegbarBerechnen(const TVerfuegbarEingaben &E, TVerfuegbarTabelle &T)
{
    // Without a handler the three lambdas below answer false whatever else E contains, and so does
    // an unset callback. The lines that use them need no null tests of their own.
    const bool h = E.HandlerDa;
    const auto werk = [&](int32_t n) { return h && E.Werk && E.Werk(n); };
    // The two callbacks lead to different searches in the handler, so werk and exakt are not
    // interchangeable, even for the same number.
    const auto exakt = [&](int32_t n) { return h && E.WerkExakt && E.WerkExakt(n); };
    const auto any = [&](int f) { return h && E.AnyTis && E.AnyTis(f); };
    const int32_t anzBibeln = h ? E.AnzBibeln : 0;
    // Returns a reference, so that an assignment to e(136) writes the table entry itself. It
    // serves the entries that are addressed by position.
    const auto e = [&](int i) -> bool & { return T[size_t(i)]; };

    T[vfgGrWList] = werk(348) && werk(349);
    T[vfgDeutsch] = E.Deutsch;
    // The level is worked out once and used throughout. It goes by the vfgIniWrite already in T,
    // since this function assigns that entry further down.
    const TFunktionsstufe stufe = Funktionsstufe(E, T);
    const bool voll = stufe == fsVoll;
    // True on the restricted and on the full level.
    const bool mindEingeschraenkt = stufe != fsBasis;
    T[vfgNie] = false;
    T[vfgImmer] = true;
    T[vfgNeu] = E.BetaNew;
    T[vfgKfgErw] = T[vfgKfgSymb] = T[vfgKopieFen] = voll;
    T[vfgGrund] = true;
    T[vfgKompakt] = mindEingeschraenkt;
    T[vfgStListe] = T[vfgKomment] = T[vfgTxDarExt] = T[vfgMarkVerA] = voll;
    T[vfgEingabeZ] = T[vfgUpdate] = true;
    T[vfgDateiInf] = voll;
    // More than nine Bibles can stand in for the full level: ten are enough, nine are not.
    // vfgIniWrite and German are needed either way.
    T[vfgKfgVerz] = T[vfgIniWrite] && T[vfgDeutsch] && (voll || anzBibeln > 9);
    T[vfgKfgLage] = T[vfgKfgDiag] = voll;
    T[vfgTxDrkVor] = any(tisGrafikDrucken);
    T[vfgGrafDrck] = any(tisGrafikDrucken) || T[vfgIntTextv] || T[vfgDiagramm];
    for (TVerfuegbar v :
         {vfgDlgBuchE, vfgKfgDErw, vfgThemen, vfgExtTextv, vfgDskSaveL, vfgDiagramm, vfgTxtDarst})
        T[v] = voll;
    // Below the full level two Bibles are enough, but German is still required.
    T[vfgRhnfolge] = T[vfgDeutsch] && (voll || anzBibeln > 1);
    T[vfgKfgVerw] = T[vfgEMausHnd] || T[vfgAutoVerw] || T[vfgZiel];
    T[vfgMhrfwahl] = voll;
    T[vfgInhalt] = true;
    T[vfgPastiro] = false;
    T[vfgThemes] = T[vfgWindowsNT];
    T[vfgVerwKvt] = voll || werk(72);
    T[vfg9Lied] = T[vfgDe3] = voll;
    T[vfgStLstSrt] = T[vfgHochst] = T[vfgWordMark] = voll;
    T[vfgMausHand] = true;
    T[vfgRecherche] = T[vfgEMausHnd] = T[vfgTxDarZus] = T[vfgTxDarZSt] = voll;
    // h is tested here because AnyLemma is a plain field and does not pass through the lambdas,
    // which contain that test. The same goes for the other plain fields about loaded works further
    // down.
    T[vfgLemmati] = voll && h && E.AnyLemma;
    T[vfgHervor] = T[vfgGroKlein] = voll;
    T[vfgSyncPlus] = voll || werk(369);
    T[vfgVerwSyn] = T[vfgVorZur] = T[vfgInhKat] = voll;
    T[vfgMnHTxG0] = E.TextausgabenCount > 0;
    T[vfgMehrLang] = false;
    T[VfgListFeld] = T[vfgBericht] = true;
    T[vfgNotizen] = voll;
    // Follows vfgTx4Ole, which is read here but set elsewhere. Several entries below build on
    // vfgIntTextv, so this line has to stay above them.
    T[vfgIntTextv] = T[vfgTx4Ole];
    // Shared base of the next two entries: vfgNfText takes it as it is, vfgNfGrafik also needs a
    // work with graphics or HTML. Below the full level, one work flagged tisErlaubtNebenfenster is
    // enough.
    const bool nebenfenster = T[vfgIniWrite] && (voll || any(tisErlaubtNebenfenster));
    T[vfgNfText] = nebenfenster;
    T[vfgNfGrafik] = nebenfenster && (any(tisHatGrafik) || any(tisHatHtml));
    T[vfgMnDatei] = T[vfgIntTextv] || T[vfgKarte];
    T[vfgDSave] = T[vfgDSpeich] = T[vfgMnDatei];
    T[vfgDSpeichU] = T[vfgMnDatei] || T[vfgGrafDrck];
    T[vfgBigHelp] = stufe != fsBasis;
    T[vfgFavVlauf] = voll && T[vfgInhalt];
    T[vfgSlFenster] = voll;
    T[vfgTransfer] = voll && (T[vfgIntTextv] || T[vfgExtTextv]);
    // vfgDe3 equals voll at this point, so on the full level vfgRtf is on even when vfgTransfer is
    // off.
    T[vfgRtf] = (voll && T[vfgTransfer]) || T[vfgDe3];
    T[vfgAutoVerw] = any(tisAutoVerweise);
    T[vfgLied] = T[vfgDeutsch] && any(tisHatLieder);
    T[vfgLiedAkk] = T[vfgDeutsch] && any(tisHatLiederAkkorde);
    // vfgLied already contains the tests for German and for a work with songs, so just the
    // particular work is added.
    T[vfgLiedPly1] = T[vfgLied] && werk(312);
    T[vfgAnsicht] = any(tisHatLieder) || any(tisHatGrafik) || T[vfgDiagramm];
    T[vfgGrafik] = any(tisHatGrafik);
    T[vfgHtml] = any(tisHatHtml);
    T[vfgKarte] = voll && werk(346);
    T[vfgTypNeben] = T[vfgInhalt] || T[vfgNfText] || T[vfgNfGrafik];
    T[vfgZiel] = T[vfgDeutsch] && voll;
    T[vfgZListe] = false;
    // Two things are needed: a non-empty TextvName from the configuration, and vfgTransfer from
    // above.
    T[vfgStartExt] = !E.TextvName.isEmpty() && T[vfgTransfer];
    // From here on vfgIniWrite has its new value, which vfgKfgSave, vfgKfg and vfgKfgSymL pick up.
    T[vfgIniWrite] = !E.IniWriteDisabled;
    T[vfgKfgSave] = voll && T[vfgIniWrite];
    T[vfgOlb] = voll;
    T[vfgKfg] = T[vfgIniWrite];
    T[vfgNamensli] = voll && werk(13);
    T[vfgThemStw] = voll && werk(341);
    T[vfgKatgorie] = any(tis2BegriffErw);
    T[vfg1SEBibV] = any(tisVerweissuche);
    T[vfg1SEBibH] = any(tisHauptBibelsuche);
    T[vfg1SEBibA] = T[vfg1SEBibV] || T[vfg1SEBibH];
    T[vfg1SEGrie] = any(tisGriechischsuche);
    T[vfgFontGrie] = any(tisEingabeGriechisch);
    T[vfgFontHebr] = any(tisEingabeHebraeisch);
    T[vfgFontLat] = T[vfgFontGrie] || T[vfgFontHebr];
    T[vfgKfgHebr] = werk(233);
    T[vfgParSyn] = voll && h && E.AnyBibel;
    T[vfgSynopse] = werk(353);
    // The edition entries, by their position in the table.
    e(132) = werk(82);
    e(134) = werk(93);
    e(135) = werk(325);
    e(137) = werk(136);
    e(136) = h && E.IstAusgabeEgDa;
    e(138) = werk(310);
    // e(140) is set first because e(139) includes it. Work 73 therefore switches on both, while an
    // exact hit for 130 switches on e(139) alone.
    e(140) = werk(73);
    e(139) = e(140) || exakt(130);
    // One of the four numbers is enough, but it has to be an exact hit.
    e(141) = exakt(251) || exakt(305) || exakt(247) || exakt(306);
    e(142) = werk(245);
    e(143) = werk(307);
    e(144) = werk(360);
    e(145) = werk(58);
    e(146) = exakt(322) || exakt(323);
    e(147) = exakt(320) || exakt(321);
    e(150) = werk(337);
    // A summary that has to stand after the six entries it joins, or it would pick up their values
    // from before this run.
    T[vfgTxLiturg] = e(150) || e(136) || e(137) || e(138) || e(134) || e(135);
    T[vfgTxCD] = h && E.IstAusgabeEgDa;
    T[vfgNextBib] = voll && anzBibeln > 1;
    T[vfgAdressen] = h && E.AnyNeedAdress;
    T[vfgStichwrt] = voll && any(tis2Stichwort);
    T[vfgAnyBib] = h && E.AnyBibel;
    T[vfgTxDarZI] = h && E.AnzZusatzinfos != 0;
    T[vfgKfgLay] = T[vfgDeutsch] && (any(tisGrafikDrucken) || any(tisHatLieder) || T[vfgIntTextv]);
    T[vfgKfgSymL] = T[vfgIniWrite];
    // vfgZiel means German and the full level, so this entry and the next two need both.
    // vfgZNfText also depends on the WlNebenfText setting.
    T[vfgZIntTv] = T[vfgZiel] && T[vfgIntTextv];
    T[vfgZExtTv] = T[vfgZiel] && T[vfgExtTextv];
    T[vfgZNfText] = T[vfgZiel] && T[vfgNfText] && E.WlNebenfText;
    T[vfgKfgUMenu] = T[vfgOlb] || T[vfgKfgVerz];
    T[vfgEwStelle] = T[vfgDeutsch];
    T[vfgEwStell2] = true;
    T[vfgTermin] = h && E.AnyHatTermin && T[vfgIntTextv];
    e(133) = h && E.uTSK && T[vfgOlb];
    // Joins two entries set further up, so an exact hit for any of the works 320 to 323 turns it
    // on.
    e(149) = e(146) || e(147);
    // On the basic level an exact hit for work 77 is the one way to get vfgSync. From the
    // restricted level on, any Bible will do as well.
    T[vfgSync] = (mindEingeschraenkt && T[vfgAnyBib]) || exakt(77);
    T[vfgSymHerv] = T[vfgHervor];
    T[vfgSyncPar2] = T[vfgSync];
    // This starting value stands when no handler is there: on the full level it is then true
    // without a note being counted. Below the full level vfgNotizen is off, and so is this entry.
    T[vfgNotizDa] = T[vfgNotizen];
    T[vfgAktNfTxt] = E.DockPanelTextVisible;
    T[vfgKfgAssi] = true;
    // Only with notes on and works loaded does the store decide.
    if (T[vfgNotizen] && h)
        T[vfgNotizDa] = E.NotizenOderThemenDa;
}

// The callbacks in the result hold the plain handler pointer, so the snapshot must not be used
// after the handler is gone. It is meant to be evaluated at once, since counts and flags are
// copied and do not follow later changes.
TVerfuegbarEingaben VerfuegbarEingabenSammeln(int ATextausgabenCount, bool AdxDockPanelTextVisible)
{
    TVerfuegbarEingaben e;
    // Without a handler the fields filled in this block keep their starting values.
    // VerfuegbarBerechnen looks at them only when HandlerDa is true.
    if (TBibHandler *b = GlobalBibHandler) {
        e.HandlerDa = true;
        // The search returns a number, and 0 means no hit.
        e.Werk = [b](int32_t n) { return b->SucheUebersAnhandBibNrMitAlternative(n) != 0; };
        e.WerkExakt = [b](int32_t n) { return b->UebersDaAnhandBibNr(n); };
        e.AnyTis = [b](int f) { return b->IstTisAny(f); };
        e.AnzBibeln = b->AnzBibeln;
        e.AnyLemma = b->AnyLemma;
        e.AnyHatTermin = b->AnyHatTermin;
        e.AnyNeedAdress = b->AnyNeedAdress;
        e.AnyBibel = b->AnyBibel;
        e.uTSK = b->uTSK != 0;
        e.AnzZusatzinfos = b->AnzZusatzinfos;
        e.IstAusgabeEgDa = b->IstAusgabeEgDa();
        // The hook has precedence, even when it answers false. Otherwise one theme or one note is
        // enough, and a list that does not exist counts as empty.
        e.NotizenOderThemenDa = GlobalNotizenOderThemenDa
                                    ? GlobalNotizenOderThemenDa()
                                    : (GlobalThemenListe && GlobalThemenListe->Count() > 0)
                                          || (GlobalNotizen && GlobalNotizen->Count() > 0);
    }
    if (const TKnfData *k = GlobalKfgObjekt.get()) {
        e.Erweitert = k->GetBool(kbErweitert);
        e.BetaNew = k->GetBool(kbBetaNew);
        e.WlNebenfText = k->GetBool(kbWlNebenfText);
        e.TextvName = k->GetString(ksTextvName);
        // A missing ini object counts as write-protected, just like one that has writing disabled.
        e.IniWriteDisabled = !k->KfgIni() || k->KfgIni()->WriteDisabled();
    } else {
        // Without a configuration there is nowhere to write, so writing is off; the other settings
        // keep their starting values.
        e.IniWriteDisabled = true;
    }
    e.Deutsch = TLang::IstDeutsch();
    e.TextausgabenCount = ATextausgabenCount;
    e.DockPanelTextVisible = AdxDockPanelTextVisible;
    return e;
}

// The table does not follow its sources by itself, so this has to be called again when works,
// configuration or language have changed. It calculates in place, so entries that
// VerfuegbarBerechnen does not assign survive. The engine flags are brought up to date last,
// because they are copied from the finished table. The publisher entries need a separate call of
// SetzeVfgnVerlage.
void TMainFormHelperMisc::SetVfgInAbhaengigVonBibelUndErweitert(int ATextausgabenCount,
                                                                bool AdxDockPanelTextVisible)
{
    VerfuegbarBerechnen(VerfuegbarEingabenSammeln(ATextausgabenCount, AdxDockPanelTextVisible),
                        GlobalVerfuegbar);
    EngineVerfuegbarkeitAbgleichen();
}

// --- Publisher and free-edition entries --------------------------------------------

void SetzeVfgnVerlage(const std::vector<uint8_t> &Urheber, TVerfuegbarTabelle &T)
{
    // vfgVlgVindal is not in this list, because no mark switches it on directly; it is derived
    // from three of the others below.
    static constexpr TVerfuegbar kVerlage[] = {vfgVlgKpv,   vfgVlgRB,    vfgVlgRuza, vfgVlgKbw,
                                               vfgVlgRovav, vfgVlgGruen, vfgVlgBaer, vfgVlgMolz};
    // Cleared first, since the loop over the marks can only switch entries on. Publishers from an
    // earlier set of works would otherwise remain.
    for (TVerfuegbar v : kVerlage)
        T[v] = false;
    // Order and repeats of the marks do not matter, and a mark without a case is passed over.
    for (uint8_t u : Urheber) {
        switch (u) {
        case 'D':
            T[vfgVlgKpv] = true;
            break;
        // Two marks share this entry, so either one switches it on.
        case 'R':
        case 'G':
            T[vfgVlgRB] = true;
            break;
        case 'K':
            T[vfgVlgKbw] = true;
            break;
        case 'W':
            T[vfgVlgRuza] = true;
            break;
        case 'U':
            T[vfgVlgRovav] = true;
            break;
        // The marks are single ANSI bytes, so umlauts are compared by number. A character literal
        // would depend on the encoding of the source file.
        case 220:
            T[vfgVlgGruen] = true;
            break; // Ü in the Windows ANSI code page
        case 196:
            T[vfgVlgBaer] = true;
            break; // Ä
        case 'Z':
            T[vfgVlgMolz] = true;
            break;
        default:
            break;
        }
    }
    // Any one of these three switches on all eight entries of kVerlage and vfgVlgVindal. The mark
    // 'K' alone sets vfgVlgKbw, f becomes true and the rest follows. With just 'W' and 'Z' f stays
    // false, so vfgVlgRuza and vfgVlgMolz are the only ones on. f is fixed before the loop, so
    // entries added by the spread have no influence on it.
    const bool f = T[vfgVlgKpv] || T[vfgVlgRB] || T[vfgVlgKbw];
    T[vfgVlgVindal] = f;
    for (TVerfuegbar v : kVerlage)
        T[v] = T[v] || f;
}

// Collects the marks of the loaded works, whose numbers start at 1, and leaves out works without a
// descriptor. Without a handler the list stays empty, and the call then switches the publisher
// entries off.
void SetzeVfgnVerlage()
{
    std::vector<uint8_t> urheber;
    if (TBibHandler *b = GlobalBibHandler)
        for (int u = 1; u <= b->AnzBib(); ++u)
            if (const TBibDesc *d = b->GetBibel(uint8_t(u))->GetDesc())
                urheber.push_back(d->Urheber);
    SetzeVfgnVerlage(urheber, GlobalVerfuegbar);
}

// No condition stands behind vfgFree: each call switches it off. VerfuegbarBerechnen does not
// assign it, so it stays off unless it is set by name.
void SetzeFree() { GlobalVerfuegbar[vfgFree] = false; }
