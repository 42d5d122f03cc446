#pragma once
// The command model without widgets: the kinds of active container, the
// visibility set and placement of a command, one row of the command table
// and the visibility rule.
#include "shell/availability.h"
#include <QString>
#include <cstdint>
#include <vector>

enum TActiveContainerTyp : uint8_t {
    actNone,
    actDestroyed,
    actMain,
    actTextanz,
    actTextver,
    actDiagramm,
    actGrafik,
    actLied,
    actHtml,
    actKarte,
    actRecherche,
    actEingabe,
    actInhalt,
    actFavoriten,
    actVerlauf,
    actDivWerkzeug,
    actTxtFormat,
    actRibbon,
    actDialog,
    actHilfe,
    actSplash,
    actSonstiges,
    actUndefined,
    actDummy,
};

enum TAcVisibleBei : uint8_t {
    Test,
    childAnzeige,
    childTextv,
    childGrafik,
    childDiagramm,
    childLied,
    childHtml,
    avbEingabe,
    childKarte,
    childRecherche,
};
using TAcVisibleBeiSet = uint16_t;
constexpr TAcVisibleBeiSet avb(TAcVisibleBei m) { return TAcVisibleBeiSet(1u << m); }

enum TModule : uint8_t {
    modMain,
    modAnzeige,
    modTextv,
    modGrafik,
    modDiagramm,
    modLied,
    modHtml,
    modKarte,
    modInhalt,
    modFavoriten,
    modVerlauf,
};

enum TMenueSelector : uint8_t {
    msKeine,
    msMain,
    msText,
    msDatei,
    msBearbeiten,
    msAnsicht,
    msBewegen,
    msKarte,
    msStellenliste,
    msNotizen,
    msEinfuegen,
    msFormat,
    msFelder,
    msTransfer,
    msEinstellungen,
    msFenster,
    msHilfe,
    msAnsichtZoom,
    msStellenlisteMarkierung,
    msNotizenHervorhebung,
    msEinfuegenGrafik,
    msEinfuegenObjekt,
    msFormatKopfzeilen,
    msEinstellungenTextausgaben,
    msKarteWerkzeug,
    msKarteAttributVorlage,
    msUndefined,
};

enum TIconbarSelector : uint8_t {
    ibsNone,
    ibsStandard,
    ibsBewegen,
    ibsTextdarstell,
    ibsBearbeiten,
    ibsAnsicht,
    ibsEingabe,
    ibsTextverarb,
    ibsLiedAkkorde,
    ibsLiedNoten,
    ibsHervorhebung,
    ibsFenster,
    ibsKarte,
    ibsUndefined,
    ibsRibbonExplizit,
};

struct TMainPlace {
    TModule Module = modMain;
    TMenueSelector MenueSelector = msKeine;
    int32_t MenueOrder = 0;
    TIconbarSelector IconbarSelector = ibsNone;
    int32_t IconbarOrder = 0;
    bool Checkable = false;
    bool Explicit = false;
    bool ExplicitCaption = false;

    // Copies everything but ExplicitCaption, which stays as each command has it.
    void Assign(const TMainPlace &Source);
};

enum TCommandListe : uint8_t { clDialoge, clMainForm, clMain };

// Flags of a row that set the state at start.
enum TCommandStart : uint8_t {
    csChecked = 1,
    csHidden = 2,
    csDisabled = 4,
};

// One row of the command table.
struct TCommandDefinition {
    TCommandListe Liste;
    const char *Name;
    const char *Category;
    const char *Caption; // German caption of the layout data (UTF-8)
    int32_t HelpContext;
    int32_t TextNummer; // caption n, hint n + 1, shortcut n + 2; 0 or -1: none
    int32_t IniNummer;
    TAcVisibleBeiSet VisibleBei;
    TVerfuegbar VisibleVfg;
    TVerfuegbar EnabledVfg;
    TMainPlace Place;
    const char *Icon; // name in the freedesktop icon theme, may be empty
    uint8_t Start;    // TCommandStart flags
    int32_t GroupIndex;
    const char *ValueStr;
    int32_t Tag;
};

// The whole table of the command data module, in list order.
const std::vector<TCommandDefinition> &CommandTable();
const TCommandDefinition *FindeCommand(const char *Name);

// Which member of the visibility set stands for a container kind; Test when
// none does.
bool VisibleBeiHat(TAcVisibleBeiSet Set, TActiveContainerTyp Kind);

struct TSichtbarkeit {
    bool Tool = false;
    bool Menu = false;
    bool Kfg = false;
    bool Enabled = false;
};

// The visibility rule of a command for the active container kind. Enabled
// is the new enabled state, given the present one.
TSichtbarkeit SichtbarkeitBerechnen(TAcVisibleBeiSet VisibleBei, TVerfuegbar VisibleVfg,
                                    TVerfuegbar EnabledVfg, TActiveContainerTyp Kind,
                                    bool EnabledBisher, bool FunktionenTest,
                                    const TVerfuegbarTabelle &Verfuegbar);

// Caption of a ribbon item: the character after the first "&" becomes the
// key tip unless one is set, then the first "&" and the first "..." go.
QString RibbonCaption(const QString &Caption, QString &KeyTip);
