#pragma once
// The availability table: one flag per feature or state that decides
// whether a command is shown and enabled. The main-window logic writes it,
// commands, widgets and dialogs only read it.
//
// The computation from the interface language, the settings file, the
// user's choice of extended functions and the loaded works lives here
// (VerfuegbarBerechnen, TMainFormHelperMisc), and so do the publisher
// entries (SetzeVfgnVerlage) and the refresh request flag GlobalSymboleNeu.
// The refresh of the commands for the active container is in
// shell/ui/symbol_refresh.h.
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// The positions are fixed: 132 to 152 are the edition entries (one work or a
// small group of works each), and the help assembles its availability words
// from vfgHilfeAnfang to vfgHilfeEnde in this order.
enum TVerfuegbar : uint8_t {
    vfgImmer = 0,
    vfgNie = 1,
    vfgByChild = 2,
    vfgByChildOn = 3,
    vfgByChildOf = 4,
    vfgAktInhalt = 5,
    vfgChild = 6,
    vfgAsChild = 7,
    vfgWinAllCl = 8,
    vfgAktGrfDrk = 9,
    vfgZurIntTx = 10,
    vfgZurExtTx = 11,
    vfgAktSpeiU = 12,
    vfgAktLat = 13,
    vfgAktGrie = 14,
    vfgAktHebr = 15,
    vfgAktBib = 16,
    vfgAktEing = 17,
    vfgAktNfTxt = 18,
    vfgWindowsNT = 19,
    vfgTx4Ole = 20,
    vfgIniWrite = 21,
    vfgEinbind = 22,
    vfgFree = 23,
    vfgNoFont = 24,
    vfgIntern = 25,
    vfgTxtInfo = 26,
    vfgGrWList = 27,
    vfgDeutsch = 28,
    vfgNeu = 29,
    vfgKfgErw = 30,
    vfgKfgSymb = 31,
    vfgKopieFen = 32,
    vfgGrund = 33,
    vfgKompakt = 34,
    vfgStListe = 35,
    vfgKomment = 36,
    vfgTxDarExt = 37,
    vfgMarkVerA = 38,
    vfgEingabeZ = 39,
    vfgUpdate = 40,
    vfgDateiInf = 41,
    vfgKfgVerz = 42,
    vfgKfgLage = 43,
    vfgKfgDiag = 44,
    vfgTxDrkVor = 45,
    vfgGrafDrck = 46,
    vfgDlgBuchE = 47,
    vfgKfgDErw = 48,
    vfgThemen = 49,
    vfgExtTextv = 50,
    vfgDskSaveL = 51,
    vfgDiagramm = 52,
    vfgTxtDarst = 53,
    vfgRhnfolge = 54,
    vfgKfgVerw = 55,
    vfgMhrfwahl = 56,
    vfgInhalt = 57,
    vfgPastiro = 58,
    vfgThemes = 59,
    vfgVerwKvt = 60,
    vfg9Lied = 61,
    vfgDe3 = 62,
    vfgStLstSrt = 63,
    vfgHochst = 64,
    vfgWordMark = 65,
    vfgMausHand = 66,
    vfgRecherche = 67,
    vfgEMausHnd = 68,
    vfgTxDarZus = 69,
    vfgTxDarZSt = 70,
    vfgLemmati = 71,
    vfgHervor = 72,
    vfgGroKlein = 73,
    vfgSyncPlus = 74,
    vfgVerwSyn = 75,
    vfgVorZur = 76,
    vfgInhKat = 77,
    vfgMnHTxG0 = 78,
    vfgMehrLang = 79,
    VfgListFeld = 80,
    vfgBericht = 81,
    vfgNotizen = 82,
    vfgIntTextv = 83,
    vfgNfText = 84,
    vfgNfGrafik = 85,
    vfgMnDatei = 86,
    vfgDSave = 87,
    vfgDSpeich = 88,
    vfgDSpeichU = 89,
    vfgBigHelp = 90,
    vfgFavVlauf = 91,
    vfgSlFenster = 92,
    vfgTransfer = 93,
    vfgRtf = 94,
    vfgAutoVerw = 95,
    vfgLied = 96,
    vfgLiedAkk = 97,
    vfgLiedPly1 = 98,
    vfgAnsicht = 99,
    vfgGrafik = 100,
    vfgHtml = 101,
    vfgKarte = 102,
    vfgTypNeben = 103,
    vfgZiel = 104,
    vfgZListe = 105,
    vfgStartExt = 106,
    vfgKfgSave = 107,
    vfgOlb = 108,
    vfgKfg = 109,
    vfgNamensli = 110,
    vfgThemStw = 111,
    vfgKatgorie = 112,
    vfg1SEBibV = 113,
    vfg1SEBibH = 114,
    vfg1SEBibA = 115,
    vfg1SEGrie = 116,
    vfgFontGrie = 117,
    vfgFontHebr = 118,
    vfgFontLat = 119,
    vfgKfgHebr = 120,
    vfgParSyn = 121,
    vfgSynopse = 122,
    vfgNextBib = 123,
    vfgAdressen = 124,
    vfgStichwrt = 125,
    vfgAnyBib = 126,
    vfgTxDarZI = 127,
    vfgKfgLay = 128,
    vfgKfgSymL = 129,
    vfgZIntTv = 130,
    vfgZExtTv = 131,
    vfgAusgabe132 = 132,
    vfgTxTSK = 133,
    vfgTxAgende = 134,
    vfgTxEkkwB = 135,
    vfgAusgabe136 = 136,
    vfgTxZIv = 137,
    vfgTxRuR = 138,
    vfgAusgabe139 = 139,
    vfgAusgabe140 = 140,
    vfgAusgabe141 = 141,
    vfgAusgabe142 = 142,
    vfgAusgabe143 = 143,
    vfgAusgabe144 = 144,
    vfgAusgabe145 = 145,
    vfgAusgabe146 = 146,
    vfgAusgabe147 = 147,
    vfgAusgabe148 = 148,
    vfgAusgabe149 = 149,
    vfgAusgabe150 = 150,
    vfgTxCD = 151,
    vfgTxLiturg = 152,
    vfgZNfText = 153,
    vfgKfgUMenu = 154,
    vfgEwStelle = 155,
    vfgEwStell2 = 156,
    vfgTermin = 157,
    vfgSync = 158,
    vfgSymHerv = 159,
    vfgSyncPar2 = 160,
    vfgNotizDa = 161,
    vfgKfgAssi = 162,
    vfgVlgKpv = 163,
    vfgVlgRB = 164,
    vfgVlgRuza = 165,
    vfgVlgKbw = 166,
    vfgVlgRovav = 167,
    vfgVlgGruen = 168,
    vfgVlgBaer = 169,
    vfgVlgMolz = 170,
    vfgVlgVindal = 171,
    vfgVorfuehr = 172,
    vfgVorfAny = 173,
    vfgVorfEinsteiger = 174,
    vfgVorfStudienbibel = 175,
    vfgVorfGrundtexte = 176,
    vfgVorfLexikon = 177,
    vfgVorfKommentar = 178,
    vfgVorfLiederbuch = 179,
    vfgVorfKarten = 180,
    vfgVorfSynopse = 181,
    vfgVorfHilfe = 182,
    vfgVorfNebenfenster = 183,
    vfgVorfSymbolleisten = 184,
    vfgVorfVorlagen = 185,
    vfgReserve186 = 186,
    vfgReserve187 = 187,
    vfgReserve188 = 188,
    vfgReserve189 = 189,
    vfgReserve190 = 190,
    vfgReserve191 = 191,
    vfgReserve192 = 192,
    vfgReserve193 = 193,
    vfgReserve194 = 194,
    vfgReserve195 = 195,
    vfgReserve196 = 196,
    vfgReserve197 = 197,
    vfgReserve198 = 198,
    vfgReserve199 = 199,
    vfgReserve200 = 200,
    vfgReserve201 = 201,
    vfgReserve202 = 202,
    vfgReserve203 = 203,
    vfgReserve204 = 204,
    vfgReserve205 = 205,
    vfgLast = 206,
};
inline constexpr int kVerfuegbarAnzahl = vfgLast + 1;
static_assert(kVerfuegbarAnzahl == 207);

// The edition entry of the songbook that comes with the program (entry 136).
inline constexpr TVerfuegbar vfgTxEg = vfgAusgabe136;
// The flags the help's availability words are made of, both included.
inline constexpr TVerfuegbar vfgHilfeAnfang = vfgGrWList;
inline constexpr TVerfuegbar vfgHilfeEnde = vfgVlgVindal;

using TVerfuegbarTabelle = std::array<bool, kVerfuegbarAnzahl>;

// vfgImmer is always set, vfgNie never.
extern TVerfuegbarTabelle GlobalVerfuegbar;
void VerfuegbarZuruecksetzen();

// The member's name ("vfgTypNeben"); empty outside the table.
QString VerfuegbarName(int Index);
// The member of that name (exact comparison); false when there is none.
bool VerfuegbarAnhandName(const QString &Name, TVerfuegbar &Result);
// Lets the program report and the demonstration scan reach the table by
// member name (GlobalVerfuegbarkeitsDienst of the core services).
void VerfuegbarkeitsDienstInstallieren();
// Copies the flags the Bible handler keeps as its own globals
// (GlobalVfgTxDarZSt, GlobalVfgWordMark, GlobalVfgMausHand,
// GlobalVfgRecherche) and installs the sorting check from vfgStLstSrt; run
// after every computation of the table.
void EngineVerfuegbarkeitAbgleichen();

// The ribbon symbols must be refreshed at the next idle moment; many
// operations set it, the command refresh clears it.
extern bool GlobalSymboleNeu;
inline void SetTB() { GlobalSymboleNeu = true; }

// --- The computation -----------------------------------------------------------

// The function tier: what the user's choice of extended functions, the
// interface language and the settings file allow.
enum TFunktionsstufe : uint8_t { fsBasis, fsEingeschraenkt, fsVoll };

// What the computation reads. Without a Bible handler every work and flag
// test is false and the counts are 0.
struct TVerfuegbarEingaben {
    bool HandlerDa = false;
    // The work with that Bible number or its alternative is loaded.
    std::function<bool(int32_t BibNr)> Werk;
    // The work with exactly that Bible number is loaded.
    std::function<bool(int32_t BibNr)> WerkExakt;
    // Some loaded work has the feature flag.
    std::function<bool(int Flag)> AnyTis;
    int32_t AnzBibeln = 0;
    bool AnyLemma = false;
    bool AnyHatTermin = false;
    bool AnyNeedAdress = false;
    bool AnyBibel = false;
    bool uTSK = false; // the treasury-of-references work is loaded
    int32_t AnzZusatzinfos = 0;
    bool IstAusgabeEgDa = false;
    // The topic list holds a topic or the notes hold a note.
    bool NotizenOderThemenDa = false;

    bool Erweitert = false;        // kbErweitert
    bool BetaNew = false;          // kbBetaNew
    bool WlNebenfText = false;     // kbWlNebenfText
    QString TextvName;             // ksTextvName
    bool Deutsch = true;           // the interface language is German
    bool IniWriteDisabled = false; // the settings file may not be written

    int TextausgabenCount = 0;         // entries of the help-text list
    bool DockPanelTextVisible = false; // panel "Text" is visible
};

// The tier for these inputs, with vfgIniWrite as the table holds it now.
TFunktionsstufe Funktionsstufe(const TVerfuegbarEingaben &E, const TVerfuegbarTabelle &T);
// The whole computation, in its fixed order: an entry that reads another
// reads its value at that moment, so entries written further down are read
// with the value the previous computation left.
void VerfuegbarBerechnen(const TVerfuegbarEingaben &E, TVerfuegbarTabelle &T);
// The inputs from GlobalBibHandler, the configuration and the language.
TVerfuegbarEingaben VerfuegbarEingabenSammeln(int ATextausgabenCount, bool AdxDockPanelTextVisible);

// Whether the topic list holds a topic or the notes hold a note. The main
// window may install its own answer; unset, the notes and topic list of the
// Bible handler subsystem are asked.
extern std::function<bool()> GlobalNotizenOderThemenDa;

class TMainFormHelperMisc {
public:
    // Recomputes GlobalVerfuegbar from the program's state.
    void SetVfgInAbhaengigVonBibelUndErweitert(int ATextausgabenCount,
                                               bool AdxDockPanelTextVisible);
};

// --- Publisher and free-edition entries --------------------------------------------

// The publisher entries from the publisher letters (TBibDesc::Urheber, ANSI
// bytes) of the loaded works.
void SetzeVfgnVerlage(const std::vector<uint8_t> &Urheber, TVerfuegbarTabelle &T);
// The same for the works of GlobalBibHandler, into GlobalVerfuegbar.
void SetzeVfgnVerlage();
// vfgFree: this build has no free edition, so it stays off.
void SetzeFree();
