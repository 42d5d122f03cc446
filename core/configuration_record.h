#pragma once
// The configuration record: every user setting in three typed arrays
// addressed by enumerations, with constant key tables that give each setting
// its section, key, default and (for integers) range, so that reading and
// writing are generic loops; beside it the fonts, translation orders,
// highlights, templates and the few parts of other subsystems the settings
// carry.

#include "core/song_dimensions.h"
#include "core/vocabulary/display_template.h"
#include "core/vocabulary/translation_order.h"
#include "core/vocabulary/work_descriptor.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <cstdint>
#include <map>
#include <memory>

enum TIniAbschnitt : uint8_t {
    iaInfo,
    iaAdresskartei,
    iaDarstellung,
    iaDiagramm,
    iaLied,
    iaOem,
    iaHervorhebung,
    iaPfade,
    iaReihenfolgen,
    iaSeitenlayout,
    iaSonstiges,
    iaTermine,
    iaTextausgaben,
    iaTransfer,
    iaVerschiedenes,
    iaHints,
    iaDlgStErmitteln,
    iaAgendeA,
    iaAgendeB,
    iaVorlagen,
    iaVorlagenDefinition,
    iaVorlagenZuordnung,
    iaWerkzeugleisten,
    iaInhaltStruktur,
    iaKarteDiveres,
    iaKarteVorlagen,
    iaLiedVorlagen,
    iaSynopse,
    iaTextinfo,
    iaOnline,
    iaOnlineKpv,
    iaVergleich,
    iaDidYouKnow,
    iaNeu,
};
inline constexpr int kIniAbschnittAnzahl = 34;

enum TKfgBooleans : uint8_t {
    kbErweitert,
    kbVollbild,
    kbLageSpeichern,
    kbPrgInfo,
    kbStartAnzeige,
    kbPruefen,
    kbAgendeDialog,
    kbTxAusKurz,
    kbChildVollbild,
    kbStandardDateidialog,
    kbHintIntTextvGriechisch,
    kbWlStandard,
    kbWlBearbeiten,
    kbWlAnsicht,
    kbWlBewegen,
    kbWlTextdarstell,
    kbWlFenster,
    kbWlEingabe,
    kbWlLiedNoten,
    kbWlLiedAkkorde,
    kbWlTextverarb,
    kbWlHervorhebung,
    kbWlKarte,
    kbWlNebenfInhalt,
    kbWlNebenfFavoriten,
    kbWlNebenfVerlauf,
    kbWlNebenfText,
    kbWlNebenfGrafik,
    kbWlNebenfKarte,
    kbWlNebenfRecherche,
    kbTransferRev,
    kbTransferRtf,
    kbLiedDownoten,
    kbLiedAllgSaveStueck,
    kbLiedAllgStdAkkordEin,
    kbLiedAllgStdAlleStrophen,
    kbLiedAllgHintergrund,
    kbLiedAllgHx3Neu,
    kbLiedAllgRand,
    kbLiedAkkoAlterationLang,
    kbLiedAkkoAlterationHoch,
    kbLiedAkkoMollKlein,
    kbLiedAkkoZusatzHoch,
    kbLiedAkkoBasstonKlein,
    kbDiagrammTitel,
    kbDiagrammRaster,
    kbDiagrammRelativ,
    kbDiagrammBuecherOhne,
    kbTextinfo,
    kbTextinfoStrg,
    kbTextinfoLang,
    kbMaushand,
    kbNebenfBeiMaushand,
    kbAutoverweise,
    kbStrgDoppelklick,
    kbInhaltSymbolleiste,
    kbKfgAssistent,
    kbKfgAssistentFertig,
    kbKarteRaster,
    kbKarteRasterBeschriftung,
    kbSynopseTitelStellen,
    kbSynopsePerikopenTitel,
    kbSynopseFarben,
    kbSortStLstEingabe,
    kbSortStLstVerweis,
    kbSortStLstDatei,
    kbOnlineCheckDataUpdates,
    kbOnlineKpvUseShop,
    kbOnlineKpvSaveName,
    kbOnlineKpvSavePassword,
    kbOnlineKpvUseTestServer,
    kbBetaLoadBetaUpdate,
    kbBetaIgnoreOlder,
    kbBetaNew,
    kbBetaLog,
    kbStErTextartNormal,
    kbStErTextartUeber,
    kbStErTextartStichw,
    kbStErTextartAndere,
    kbStErTextartSpezial,
    kbStErUnscharfLemm,
    kbStErUnscharfNamen,
    kbSetupDateienKopieren,
    kbNeuesCDKonzept,
    kbSaveDisabled,
    kbKB2603229,
};
enum TKfgIntegers : uint8_t {
    kiNew,
    kiKonvention,
    kiTextausgabenAuswahlAnzahl,
    kiHebraeischBreite,
    kiLinkerRand,
    kiObererRand,
    kiRechterRand,
    kiUntererRand,
    kiPapierBreite,
    kiPapierHoehe,
    kiMeasurement,
    kiTransferArt,
    kiTransferTyp,
    kiTransferCm,
    kiLiedAkkoStandardRegion,
    kiLiedAkkModeOutB,
    kiSsZielStelle,
    kiSsZielBegriff,
    kiSsZielNotiz,
    kiSsZielWortl,
    kiSsZielInhalt,
    kiSsZielVerlauf,
    kiSsZielFavoriten,
    kiSsEingabefeldZiel,
    kiSsEingabefeldAuswahl,
    kiSsSplitterToolWindowNebenfensterHoehe,
    kiSsSplitterToolWindowNebenfenster2Lage,
    kiAgendeAFaGrundform,
    kiAgendeAFaGF1Form,
    kiAgendeBFaBekenntnis,
    kiAgendeBForm,
    kiLageLeft,
    kiLageTop,
    kiLageWidth,
    kiLageHeight,
    kiSymbolDesign,
    kiMausradAnzeige,
    kiRechercheAnzeigeKomp,
    kiRechercheGroesse,
    kiKarteExportBreite,
    kiSynopseMinAnzahl,
    kiSynopseBibel,
    kiKfgLastOpen,
    kiKfgLastOpen2,
    kiVergleichWahl,
    kiVergleichBibel1,
    kiVergleichBibel2,
    kiVergleichBibel3,
    kiVergleichBibel4,
    kiBetaLoadBetaUpdate,
    kiKfgDummyInt,
};
enum TKfgStrings : uint8_t {
    ksVerzExe,
    ksExData,
    ksExInst,
    ksExAlt1,
    ksExAlt2,
    ksExSpez1,
    ksExSpez2,
    ksExSpez3,
    ksExSpez4,
    ksExSpez5,
    ksExSpez6,
    ksExAndere,
    ksExGen,
    ksExEigen,
    ksExUndefined,
    ksVerzEigen,
    ksVerzTextv,
    ksVerzStellenlisten,
    ksVerzNotizen,
    ksTextvName,
    ksNotizZeichen,
    ksBuchAuswahl,
    ksHintergrundbild,
    ksDruckername,
    ksTransferName,
    ksTransferKlasse,
    ksTransferBesitzer,
    ksDskName,
    ksOnlineKpvLogin,
    ksOemVersion,
    ksOnlineHilfeStatus,
    ksOemLetztesVollProdukt,
    ksOemLetztesVollCheckfile,
    ksOemLetztesProdukt,
    ksOemLetztesCheckfile,
    ksOemSymbolDesktop,
    ksTheme,
    ksSkin,
    ksSynopseFarbeNormal,
    ksSynopseFarbeMtMkLk,
    ksSynopseFarbeMtMk,
    ksSynopseFarbeMtLk,
    ksSynopseFarbeMkLk,
    ksSynopseFarbeVers,
    ksSynopseFarbeHintergrund,
    ksDummyString,
};
inline constexpr int kKfgBooleansAnzahl = 86;
inline constexpr int kKfgIntegersAnzahl = 51;
inline constexpr int kKfgStringsAnzahl = 46;

struct TKfgBooleanInfo {
    bool Default;
    TIniAbschnitt Abschnitt;
    QStringView Key;
};

struct TKfgIntegersInfo {
    int32_t Default;
    int32_t Min;
    int32_t Max;
    TIniAbschnitt Abschnitt;
    QStringView Key;
};

struct TKfgStringsInfo {
    TIniAbschnitt Abschnitt;
    QStringView Default;
    QStringView Key;
};

extern const std::array<QStringView, kIniAbschnittAnzahl> IniAbschnittNamen;
extern const std::array<TKfgBooleanInfo, kKfgBooleansAnzahl> KfgBooleanInfo;
extern const std::array<TKfgIntegersInfo, kKfgIntegersAnzahl> KfgIntegersInfo;
extern const std::array<TKfgStringsInfo, kKfgStringsAnzahl> KfgStringsInfo;

// The key rule of the generic reading and writing: an empty key or one that
// begins with '0' is skipped; a leading '1' is dropped. True and the key to
// use in `key` when the entry takes part.
bool KeyOkRead(QStringView tableKey, QString &key);
bool KeyOkWrite(QStringView tableKey, QString &key);

// A font of the text display.
struct TSchriftTA {
    uint32_t Farbe = 0; // red in the low byte, then green, then blue
    int32_t Hoehe = 0;  // point size
    uint16_t Fett = 0;
    uint16_t Italic = 0;
    uint16_t Line = 0;
    QString Name;
    int32_t Versatz = 0;
    int32_t AbstandOben = 0;
    int32_t AbstandUnten = 0;
    bool operator==(const TSchriftTA &) const = default;
};

inline constexpr int kSchriftenTAAnzahl = 56;

struct TDarstellung {
    std::array<TSchriftTA, kSchriftenTAAnzahl> SchriftenTA;
};

inline constexpr int kHervorhebungBezMax = 40;

struct TKfgHervorhebung {
    QString Bezeichnung; // at most 40 characters
    uint32_t Farbe = 0;
    bool operator==(const TKfgHervorhebung &) const = default;
};
using TKfgHervorhebungen = std::array<TKfgHervorhebung, 5>;

// The state of the tips service.
struct TKfgDidYouKnowTip {
    double LastShown = 0; // days since 1899-12-30
    bool ShowAgain = true;
};
struct TKfgDidYouKnow {
    bool DidYouKnow1 = false;
    std::map<int, TKfgDidYouKnowTip> Tips;
    double LastSporadic = 0; // days since 1899-12-30
};

struct TKfgData {
    std::array<bool, kKfgBooleansAnzahl> Booleans{};
    std::array<int32_t, kKfgIntegersAnzahl> Integers{};
    std::array<QString, kKfgStringsAnzahl> Strings;
    TDarstellung Darstellung;
    TReihenfolgen Reihenfolgen;
    TKfgHervorhebungen Hervorhebungen;
    QStringList KarteVorlagen;
    QStringList LiedVorlagen;
    TKfgDidYouKnow DidYouKnow;

    // Copies the settings, fonts, template lists, highlights and the contents
    // of the translation orders (into order objects of this record's own, so
    // that restoring a copy really undoes order edits). The tip state stays.
    void Copy(const TKfgData &Source);
    // True when the settings, the orders' numbers, the highlights and the
    // template lists are equal; fonts and the tip state are not compared.
    bool Check(const TKfgData &Other) const;
};

struct TKfgLied {
    TDimensions DaDimensions;
};

struct TKfgAdresskartei {
    std::array<QString, 10> Eingabefelder;
    std::array<QString, 10> Markierungen;
    std::array<int32_t, 10> EfBreite{};
    std::array<int32_t, 10> MfBreite{};
    int32_t Sortierung = 0;
};

struct TKfgTermine {
    bool NurFeiertage = false;
    bool VorlageAusgefuellt = false;
};

inline constexpr int kVorlageMin = -8;
inline constexpr int kVorlageMax = 18;

// A new, empty translation order from the service container (null when no
// list service is registered).
std::shared_ptr<IReihenfolge> NeueReihenfolge();

// The 194-character default of the command visibility states.
QString SymboleDefault();

class TKnfLowData {
public:
    // The arrays start zero, empty and false; the table defaults apply once
    // the settings are read. Four new orders come from the service container.
    TKnfLowData();
    virtual ~TKnfLowData() = default;

    bool GetBool(TKfgBooleans Key) const { return KfgData.Booleans[Key]; }
    void SetBool(TKfgBooleans Key, bool Value) { KfgData.Booleans[Key] = Value; }
    int32_t GetInt(TKfgIntegers Key) const { return KfgData.Integers[Key]; }
    void SetInt(TKfgIntegers Key, int32_t Value) { KfgData.Integers[Key] = Value; }
    const QString &GetString(TKfgStrings Key) const { return KfgData.Strings[Key]; }
    void SetString(TKfgStrings Key, const QString &Value) { KfgData.Strings[Key] = Value; }

    // The paths without a trailing delimiter.
    QString Get_BibPfade(TBibPfadeIndex Index) const;
    void Set_BibPfade(TBibPfadeIndex Index, const QString &Value);
    TBibPfade GetVz() const;

    static void StringToSchriftTA(const QString &Text, TSchriftTA &Schrift);
    // Copies the page settings into a song layout.
    void InitSeitenlayout(TDimensions &Dimensions) const;

    const QString &Symbole() const { return FSymbole; }
    void SetSymboleText(const QString &Value) { FSymbole = Value.left(255); }
    // Command n (1..255) shown (state 1) or hidden (state 0).
    void SetSymbole(int n, int State);

    TStil &Vorlage(int Nr) { return Vorlagen[size_t(Nr - kVorlageMin)]; }
    const TStil &Vorlage(int Nr) const { return Vorlagen[size_t(Nr - kVorlageMin)]; }

    TKfgData KfgData;
    TKfgData SavedData;
    uint16_t VersionX2 = 0;
    TVorlagen Vorlagen; // templates -8..18
    TKfgLied KfgLied;
    TKfgAdresskartei Adresskartei;
    TKfgTermine Termine;
    bool KfgChanged = false;
    bool OlbEnabled = false;

protected:
    QString FSymbole;
};
