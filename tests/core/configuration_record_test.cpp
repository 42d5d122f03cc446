/*
 * Tests a configuration record and the constant tables that give its settings a section, a key, a
 * default and, for integers, a range. The table tests hold hand-written rows against those
 * constants by position, so the rows and the enumerations must change together. The record tests
 * build a fresh TKnfLowData, change its live data through setters or fields, and read it back
 * directly, through the saved copy or through the song layout. Tests that construct a record run
 * on a fixture that first registers the list type behind IReihenfolge; the table, key and
 * font-string tests need no record and do without it.
 */
#include "core/configuration_record.h"
#include "core/di_container.h"

#include <gtest/gtest.h>

#include <QSet>
#include <array>
#include <climits>
#include <vector>

namespace {

// Base for the tests that construct a TKnfLowData. A new test that builds a record belongs on this
// fixture, so that it does not depend on another test having filled the container earlier.
class ConfigRecord : public ::testing::Test {
protected:
    // GoogleTest calls this before each test body, so the registration is in place by the time a
    // body declares its record. The container is global, so the registration is repeated for each
    // test and outlives the fixture object.
    void SetUp() override
    {
        // The factory makes a new list on every call. Handing out one shared list instead would
        // break the tests that expect different orders to be different objects.
        GlobalDiContainer.RegisterType<IReihenfolge>([] { return std::make_shared<TBibNrListeOf<IReihenfolge>>(); });
    }
};

// Every row of the key tables as the design gives it, in the order of the
// enumerations.
struct SectionRow {
    // Must equal the row's own position in the array; expectRows stops at the first row where it
    // does not.
    TIniAbschnitt nr;
    // Points at a string literal, which lives for the whole program, so the views built from it
    // during the comparison stay valid.
    const char16_t *name;
};
// The text is what identifies a section, and it need not follow the enumerator: iaTextinfo is
// "Auto-Recherche" and iaHervorhebung is "Hervorhebungen". A section inserted in the middle of the
// enumeration needs its row at the same place here, because the rows after it shift by one.
const SectionRow kSectionRows[] = {
    {iaInfo, u"Info"},
    {iaAdresskartei, u"Adresskartei"},
    {iaDarstellung, u"Darstellung"},
    {iaDiagramm, u"Diagramm"},
    {iaLied, u"Lied"},
    {iaOem, u"Oem"},
    {iaHervorhebung, u"Hervorhebungen"},
    {iaPfade, u"Pfade"},
    {iaReihenfolgen, u"Reihenfolgen"},
    {iaSeitenlayout, u"Seitenlayout"},
    {iaSonstiges, u"Sonstiges"},
    {iaTermine, u"Termine"},
    {iaTextausgaben, u"Textausgaben"},
    {iaTransfer, u"Transfer"},
    {iaVerschiedenes, u"Verschiedenes"},
    {iaHints, u"Hints"},
    {iaDlgStErmitteln, u"DlgStErmitteln"},
    {iaAgendeA, u"Spezial-AgendeA"},
    {iaAgendeB, u"Spezial-AgendeB"},
    {iaVorlagen, u"Vorlagen"},
    {iaVorlagenDefinition, u"VorlagenDefinition"},
    {iaVorlagenZuordnung, u"VorlagenZuordnung"},
    {iaWerkzeugleisten, u"Werkzeugleisten"},
    {iaInhaltStruktur, u"Inhalt-Struktur"},
    {iaKarteDiveres, u"Karte-Diveres"},
    {iaKarteVorlagen, u"Karte-Vorlagen"},
    {iaLiedVorlagen, u"Lied-Vorlagen"},
    {iaSynopse, u"Synopse"},
    {iaTextinfo, u"Auto-Recherche"},
    {iaOnline, u"Online"},
    {iaOnlineKpv, u"OnlineKpv"},
    {iaVergleich, u"Vergleich"},
    {iaDidYouKnow, u"DidYouKnow"},
    {iaNeu, u"Neu"},
};

// Expected entry of the yes/no settings. There is no range here, in contrast to the integer rows.
struct BooleanRow {
    TKfgBooleans nr;
    TIniAbschnitt section;
    const char16_t *key;
    // The value the table lists, not the value a new record holds: a fresh TKnfLowData reads false
    // for each boolean, whatever stands here.
    bool defaultValue;
};
// Rows follow the enumeration and not the section, so iaVerschiedenes turns up in several separate
// runs. The same key may stand in two sections, as "Raster" does under iaDiagramm and
// iaKarteDiveres, because section and key together form the identity. The umlaut is written as an
// escape so that the text does not depend on the encoding of the source file.
const BooleanRow kBooleanRows[] = {
    {kbErweitert, iaVerschiedenes, u"Erweitert", true},
    {kbVollbild, iaVerschiedenes, u"Vollbild", true},
    {kbLageSpeichern, iaVerschiedenes, u"LageSpeichern", false},
    {kbPrgInfo, iaVerschiedenes, u"PrgInfo", true},
    {kbStartAnzeige, iaVerschiedenes, u"StartAnzeige", true},
    {kbPruefen, iaVerschiedenes, u"Pr\u00fcfen", true},
    {kbAgendeDialog, iaVerschiedenes, u"AgendeDialog", false},
    {kbTxAusKurz, iaVerschiedenes, u"TxAusKurz", false},
    {kbChildVollbild, iaVerschiedenes, u"ChildVollbild", false},
    {kbStandardDateidialog, iaVerschiedenes, u"StandardDateidialog", true},
    {kbHintIntTextvGriechisch, iaHints, u"kbHintIntTextvGriechisch", true},
    {kbWlStandard, iaWerkzeugleisten, u"Standard", true},
    {kbWlBearbeiten, iaWerkzeugleisten, u"Bearbeiten", true},
    {kbWlAnsicht, iaWerkzeugleisten, u"Ansicht", true},
    {kbWlBewegen, iaWerkzeugleisten, u"Bewegen", true},
    {kbWlTextdarstell, iaWerkzeugleisten, u"Textdarstellung", true},
    {kbWlFenster, iaWerkzeugleisten, u"Fenster", true},
    {kbWlEingabe, iaWerkzeugleisten, u"Eingabe", true},
    {kbWlLiedNoten, iaWerkzeugleisten, u"Lied-Noten", true},
    {kbWlLiedAkkorde, iaWerkzeugleisten, u"Lied-Akkorde", true},
    {kbWlTextverarb, iaWerkzeugleisten, u"Textverarbeitung", true},
    {kbWlHervorhebung, iaWerkzeugleisten, u"Hervorhebung", true},
    {kbWlKarte, iaWerkzeugleisten, u"Karte", true},
    {kbWlNebenfInhalt, iaWerkzeugleisten, u"Reiter", true},
    {kbWlNebenfFavoriten, iaWerkzeugleisten, u"Favoriten", true},
    {kbWlNebenfVerlauf, iaWerkzeugleisten, u"Verlauf", true},
    {kbWlNebenfText, iaWerkzeugleisten, u"Nebenfenster", true},
    {kbWlNebenfGrafik, iaWerkzeugleisten, u"Nebenfenster2", false},
    {kbWlNebenfKarte, iaWerkzeugleisten, u"Nebenfenster Karte", true},
    {kbWlNebenfRecherche, iaWerkzeugleisten, u"Nebenfenster Info", true},
    {kbTransferRev, iaTransfer, u"Rev", false},
    {kbTransferRtf, iaTransfer, u"Rtf", true},
    {kbLiedDownoten, iaLied, u"DownNoten", true},
    {kbLiedAllgSaveStueck, iaLied, u"AllgSaveStueck", false},
    {kbLiedAllgStdAkkordEin, iaLied, u"AllgStdAkkordEin", true},
    {kbLiedAllgStdAlleStrophen, iaLied, u"AllgStdAlleStrophen", false},
    {kbLiedAllgHintergrund, iaLied, u"AllgHintergrund", true},
    {kbLiedAllgHx3Neu, iaLied, u"AllgHx3Neu", true},
    {kbLiedAllgRand, iaLied, u"AllgRand", true},
    {kbLiedAkkoAlterationLang, iaLied, u"AkkoAlterationLang", false},
    {kbLiedAkkoAlterationHoch, iaLied, u"AkkoAlterationHoch", false},
    {kbLiedAkkoMollKlein, iaLied, u"AkkoMollKlein", true},
    {kbLiedAkkoZusatzHoch, iaLied, u"AkkoZusatzHoch", true},
    {kbLiedAkkoBasstonKlein, iaLied, u"AkkoBasstonKlein", false},
    {kbDiagrammTitel, iaDiagramm, u"Titel", true},
    {kbDiagrammRaster, iaDiagramm, u"Raster", true},
    {kbDiagrammRelativ, iaDiagramm, u"Relativ", false},
    {kbDiagrammBuecherOhne, iaDiagramm, u"BuecherOhneFundstellen", false},
    {kbTextinfo, iaTextinfo, u"An", true},
    {kbTextinfoStrg, iaTextinfo, u"Strg", false},
    {kbTextinfoLang, iaTextinfo, u"Lang", false},
    {kbMaushand, iaVerschiedenes, u"Maushand", true},
    {kbNebenfBeiMaushand, iaVerschiedenes, u"NebenfBeiMaushand", false},
    {kbAutoverweise, iaVerschiedenes, u"Autoverweise", true},
    {kbStrgDoppelklick, iaVerschiedenes, u"StrgDoppelklick", true},
    {kbInhaltSymbolleiste, iaVerschiedenes, u"InhaltSymbolleiste", true},
    {kbKfgAssistent, iaVerschiedenes, u"KfgAssistent", true},
    {kbKfgAssistentFertig, iaVerschiedenes, u"KfgAssistentFertig", false},
    {kbKarteRaster, iaKarteDiveres, u"Raster", true},
    {kbKarteRasterBeschriftung, iaKarteDiveres, u"RasterBeschriftung", false},
    {kbSynopseTitelStellen, iaSynopse, u"TitelStellen", true},
    {kbSynopsePerikopenTitel, iaSynopse, u"Perikopentitel", true},
    {kbSynopseFarben, iaSynopse, u"Farben", true},
    {kbSortStLstEingabe, iaVerschiedenes, u"SortStLstEingabe", false},
    {kbSortStLstVerweis, iaVerschiedenes, u"SortStLstVerweis", false},
    {kbSortStLstDatei, iaVerschiedenes, u"SortStLstDatei", false},
    {kbOnlineCheckDataUpdates, iaOnline, u"CheckDataUpdates", false},
    {kbOnlineKpvUseShop, iaOnlineKpv, u"UseShop", true},
    {kbOnlineKpvSaveName, iaOnlineKpv, u"SaveName", true},
    {kbOnlineKpvSavePassword, iaOnlineKpv, u"SavePassword", true},
    {kbOnlineKpvUseTestServer, iaOnlineKpv, u"UseTestServer", false},
    {kbBetaLoadBetaUpdate, iaNeu, u"LoadBetaUpdate", false},
    {kbBetaIgnoreOlder, iaNeu, u"IgnoreOlder", false},
    {kbBetaNew, iaNeu, u"New", false},
    {kbBetaLog, iaNeu, u"Logging", false},
    {kbStErTextartNormal, iaDlgStErmitteln, u"TextartNormal", true},
    {kbStErTextartUeber, iaDlgStErmitteln, u"TextartUeber", false},
    {kbStErTextartStichw, iaDlgStErmitteln, u"TextartStichw", false},
    {kbStErTextartAndere, iaDlgStErmitteln, u"TextartAndere", false},
    {kbStErTextartSpezial, iaDlgStErmitteln, u"TextartSpezial", false},
    {kbStErUnscharfLemm, iaDlgStErmitteln, u"UnscharfLemm", false},
    {kbStErUnscharfNamen, iaDlgStErmitteln, u"UnscharfNamen", false},
    {kbSetupDateienKopieren, iaVerschiedenes, u"SetupDateienKopieren", false},
    {kbNeuesCDKonzept, iaOem, u"NeuesCDKonzept", true},
    {kbSaveDisabled, iaVerschiedenes, u"SaveDisabled", false},
    {kbKB2603229, iaVerschiedenes, u"KB2603229", false},
};

// Expected entry of the integer settings, with the bounds that its default has to respect.
struct IntegerRow {
    TKfgIntegers nr;
    TIniAbschnitt section;
    const char16_t *key;
    int32_t defaultValue;
    // Both bounds are inclusive. A default may sit right on one, as 99 does in the range 2 to 99,
    // or -1 in the range -1 to 1.
    int32_t min;
    int32_t max;
};
// INT32_MAX as the upper bound means no limit tighter than the type itself. Only kiLageLeft and
// kiLageTop also have INT32_MIN below, so negative values are within their range.
const IntegerRow kIntegerRows[] = {
    {kiNew, iaVerschiedenes, u"Neu", 0, 0, INT32_MAX},
    {kiKonvention, iaVerschiedenes, u"Konvention", 0, 0, 2},
    {kiTextausgabenAuswahlAnzahl, iaVerschiedenes, u"TextausgabenAuswahlAnzahl", 99, 2, 99},
    {kiHebraeischBreite, iaVerschiedenes, u"Hebr\u00e4ischBreite", 50, 2, INT32_MAX},
    {kiLinkerRand, iaSeitenlayout, u"LinkerRand", 10, 0, INT32_MAX},
    {kiObererRand, iaSeitenlayout, u"ObererRand", 10, 0, INT32_MAX},
    {kiRechterRand, iaSeitenlayout, u"RechterRand", 10, 0, INT32_MAX},
    {kiUntererRand, iaSeitenlayout, u"UntererRand", 10, 0, INT32_MAX},
    {kiPapierBreite, iaSeitenlayout, u"PapierBreite", 11907, 0, INT32_MAX},
    {kiPapierHoehe, iaSeitenlayout, u"PapierHoehe", 16834, 0, INT32_MAX},
    {kiMeasurement, iaSeitenlayout, u"Measurement", 2, 1, 2},
    {kiTransferArt, iaTransfer, u"Art", 1, 1, 4},
    {kiTransferTyp, iaTransfer, u"Typ", 0, 0, INT32_MAX},
    {kiTransferCm, iaTransfer, u"Kommando", 0, 0, INT32_MAX},
    {kiLiedAkkoStandardRegion, iaLied, u"AkkoStandardRegion", 1, 1, 5},
    {kiLiedAkkModeOutB, iaLied, u"LiedAkkModeOutB", 1, 0, 2},
    {kiSsZielStelle, iaSonstiges, u"ZielStelle", 2, 1, 7},
    {kiSsZielBegriff, iaSonstiges, u"ZielBegriff", 2, 1, 7},
    {kiSsZielNotiz, iaSonstiges, u"ZielNotiz", 2, 1, 7},
    {kiSsZielWortl, iaSonstiges, u"ZielWortl", 2, 1, 7},
    {kiSsZielInhalt, iaSonstiges, u"ZielInhalt", 2, 1, 7},
    {kiSsZielVerlauf, iaSonstiges, u"ZielVerlauf", 2, 1, 7},
    {kiSsZielFavoriten, iaSonstiges, u"ZielFavoriten", 2, 1, 7},
    {kiSsEingabefeldZiel, iaSonstiges, u"EingabefeldZiel", 2, 1, 7},
    {kiSsEingabefeldAuswahl, iaSonstiges, u"EingabefeldAuswahl", 1, 1, INT32_MAX},
    {kiSsSplitterToolWindowNebenfensterHoehe, iaSonstiges, u"SplitterToolWindowNebenfensterHoehe",
     0, 0, INT32_MAX},
    {kiSsSplitterToolWindowNebenfenster2Lage, iaSonstiges, u"SplitterToolWindowNebenfenster2Lage",
     0, 0, INT32_MAX},
    {kiAgendeAFaGrundform, iaAgendeA, u"AgendeAFaGrundform", -1, -1, 1},
    {kiAgendeAFaGF1Form, iaAgendeA, u"AgendeAFaGF1Form", 0, 0, 1},
    {kiAgendeBFaBekenntnis, iaAgendeB, u"AgendeBFaBekenntnis", 0, 0, 2},
    {kiAgendeBForm, iaAgendeB, u"AgendeBFaForm", 0, 0, 2},
    {kiLageLeft, iaSonstiges, u"LageLeft", 0, INT32_MIN, INT32_MAX},
    {kiLageTop, iaSonstiges, u"LageTop", 0, INT32_MIN, INT32_MAX},
    {kiLageWidth, iaSonstiges, u"LageWidth", 600, 0, 4096},
    {kiLageHeight, iaSonstiges, u"LageHeight", 300, 0, 4096},
    {kiSymbolDesign, iaVerschiedenes, u"SymbolDesign", 2, 0, 2},
    {kiMausradAnzeige, iaVerschiedenes, u"MausradAnzeige", 1, 1, 9},
    {kiRechercheAnzeigeKomp, iaTextinfo, u"RechercheAnzeigeKomp", 2, 0, 2},
    {kiRechercheGroesse, iaTextinfo, u"RechercheGroesse", -1, -9, 9},
    {kiKarteExportBreite, iaKarteDiveres, u"ExportBreite", 1000, 100, 9999},
    {kiSynopseMinAnzahl, iaSynopse, u"MinAnzahl", 3, 1, 9},
    {kiSynopseBibel, iaSynopse, u"Bibel", 0, 0, 99},
    {kiKfgLastOpen, iaVerschiedenes, u"LetzteEinstellung", 0, 0, 99},
    {kiKfgLastOpen2, iaVerschiedenes, u"LetzteEinstellung2", 0, 0, 99},
    {kiVergleichWahl, iaVergleich, u"Wahl", 0, 0, 1},
    {kiVergleichBibel1, iaVergleich, u"Bibel1", 0, 0, INT32_MAX},
    {kiVergleichBibel2, iaVergleich, u"Bibel2", 0, 0, INT32_MAX},
    {kiVergleichBibel3, iaVergleich, u"Bibel3", 0, 0, INT32_MAX},
    {kiVergleichBibel4, iaVergleich, u"Bibel4", 0, 0, INT32_MAX},
    {kiBetaLoadBetaUpdate, iaNeu, u"LoadBetaUpdate", 0, 0, 2},
    {kiKfgDummyInt, iaVerschiedenes, u"", 0, 0, INT32_MAX},
};

// Expected entry of the text settings, with key and default both kept as UTF-16 literals to
// compare against the table's text without a conversion.
struct StringRow {
    TKfgStrings nr;
    TIniAbschnitt section;
    const char16_t *key;
    const char16_t *defaultValue;
};
// Colour defaults are plain text here, three numbers padded to three digits such as "255,128,064"
// would be; the comparison is on characters, so dropping a leading zero from an entry counts as a
// difference.
const StringRow kStringRows[] = {
    {ksVerzExe, iaInfo, u"VerzeichnisExe", u""},
    {ksExData, iaPfade, u"", u""},
    {ksExInst, iaPfade, u"", u""},
    {ksExAlt1, iaPfade, u"", u""},
    {ksExAlt2, iaPfade, u"", u""},
    {ksExSpez1, iaPfade, u"", u""},
    {ksExSpez2, iaPfade, u"", u""},
    {ksExSpez3, iaPfade, u"", u""},
    {ksExSpez4, iaPfade, u"", u""},
    {ksExSpez5, iaPfade, u"", u""},
    {ksExSpez6, iaPfade, u"", u""},
    {ksExAndere, iaPfade, u"", u""},
    {ksExGen, iaPfade, u"", u""},
    {ksExEigen, iaPfade, u"", u""},
    {ksExUndefined, iaPfade, u"", u""},
    {ksVerzEigen, iaPfade, u"Anmerkungen", u""},
    {ksVerzTextv, iaPfade, u"VerzTextv", u""},
    {ksVerzStellenlisten, iaPfade, u"VerzStellenlisten", u""},
    {ksVerzNotizen, iaPfade, u"VerzNotizen", u""},
    {ksTextvName, iaVerschiedenes, u"TextvName", u""},
    {ksNotizZeichen, iaVerschiedenes, u"NotizZeichen", u"#"},
    {ksBuchAuswahl, iaVerschiedenes, u"BuchAuswahl", u""},
    {ksHintergrundbild, iaVerschiedenes, u"Hintergrundbild", u""},
    {ksDruckername, iaSeitenlayout, u"Druckername", u""},
    {ksTransferName, iaTransfer, u"Name", u""},
    {ksTransferKlasse, iaTransfer, u"Klasse", u""},
    {ksTransferBesitzer, iaTransfer, u"Besitzer", u""},
    {ksDskName, iaVerschiedenes, u"DskName", u""},
    {ksOnlineKpvLogin, iaOnlineKpv, u"Login", u""},
    {ksOemVersion, iaOem, u"Version", u""},
    {ksOnlineHilfeStatus, iaOem, u"OnlineHilfeStatus", u""},
    {ksOemLetztesVollProdukt, iaOem, u"VorletztesProdukt", u""},
    {ksOemLetztesVollCheckfile, iaOem, u"VorletztesCheckfile", u""},
    {ksOemLetztesProdukt, iaOem, u"LetztesProdukt", u""},
    {ksOemLetztesCheckfile, iaOem, u"LetztesCheckfile", u""},
    {ksOemSymbolDesktop, iaOem, u"SymbolDesktop", u""},
    {ksTheme, iaVerschiedenes, u"Theme", u""},
    {ksSkin, iaVerschiedenes, u"Skin", u"Standard - Verbessert"},
    {ksSynopseFarbeNormal, iaSynopse, u"FarbeNormal", u"000,000,000"},
    {ksSynopseFarbeMtMkLk, iaSynopse, u"FarbeMtMkLk", u"128,255,128"},
    {ksSynopseFarbeMtMk, iaSynopse, u"FarbeMtMk", u"128,255,255"},
    {ksSynopseFarbeMtLk, iaSynopse, u"FarbeMtLk", u"255,128,64"},
    {ksSynopseFarbeMkLk, iaSynopse, u"FarbeMkLk", u"255,128,192"},
    {ksSynopseFarbeVers, iaSynopse, u"FarbeVers", u"000,000,160"},
    {ksSynopseFarbeHintergrund, iaSynopse, u"FarbeHintergrund", u"255,255,255"},
    {ksDummyString, iaVerschiedenes, u"", u""},
};

// A table of expected rows against the key table the code holds: one row for
// each entry, in order.
template<class Row, size_t N, class Entry, size_t M, class Check>
void expectRows(const Row (&rows)[N], const std::array<Entry, M> &table, Check check)
{
    // Compares the sizes before anything is indexed, so table[i] cannot run past the end when the
    // table is shorter than the rows. A failed ASSERT leaves only this function; the calling test
    // goes on to its next table.
    ASSERT_EQ(N, M);
    for (size_t i = 0; i < N; ++i) {
        // Adds the row index to each failure reported inside the loop body, the callback included.
        // Without it a failed comparison would not say which row it came from.
        SCOPED_TRACE(i);
        // Ties the enumerator to the position, which is what makes indexing a table by enumerator
        // valid. kiPapierHoehe, for example, is the tenth integer row, so its value has to be 9.
        // After a mismatch the following rows would be shifted too, hence the stop here.
        ASSERT_EQ(size_t(rows[i].nr), i);
        // The callbacks use EXPECT, so one wrong field is reported and the remaining fields and
        // rows are still compared.
        check(rows[i], table[i]);
    }
}

// Goes through the four tables in full, then looks up single entries by enumerator, and last
// checks rules that hold within a table.
TEST(KeyTables, CountsSectionsAndNotableEntries)
{
    expectRows(kSectionRows, IniAbschnittNamen,
               [](const SectionRow &r, QStringView name) { EXPECT_EQ(name, QStringView(r.name)); });
    expectRows(kBooleanRows, KfgBooleanInfo, [](const BooleanRow &r, const TKfgBooleanInfo &info) {
        EXPECT_EQ(info.Abschnitt, r.section);
        EXPECT_EQ(info.Key, QStringView(r.key));
        EXPECT_EQ(info.Default, r.defaultValue);
    });
    // The bounds are compared as well as the default, so widening a range in the table needs the
    // same change in the row.
    expectRows(kIntegerRows, KfgIntegersInfo,
               [](const IntegerRow &r, const TKfgIntegersInfo &info) {
                   EXPECT_EQ(info.Abschnitt, r.section);
                   EXPECT_EQ(info.Key, QStringView(r.key));
                   EXPECT_EQ(info.Default, r.defaultValue);
                   EXPECT_EQ(info.Min, r.min);
                   EXPECT_EQ(info.Max, r.max);
               });
    expectRows(kStringRows, KfgStringsInfo, [](const StringRow &r, const TKfgStringsInfo &info) {
        EXPECT_EQ(info.Abschnitt, r.section);
        EXPECT_EQ(info.Key, QStringView(r.key));
        EXPECT_EQ(info.Default, QStringView(r.defaultValue));
    });

    // These lookups use literals written apart from the rows, so a mistaken edit made to both a
    // row and the table still fails for the entries named here.
    EXPECT_EQ(IniAbschnittNamen[iaTextinfo], u"Auto-Recherche");
    EXPECT_EQ(IniAbschnittNamen[iaKarteDiveres], u"Karte-Diveres");
    EXPECT_EQ(IniAbschnittNamen[iaNeu], u"Neu");

    EXPECT_EQ(KfgBooleanInfo[kbPruefen].Key, QStringView(u"Pr\u00fcfen"));
    EXPECT_TRUE(KfgBooleanInfo[kbPruefen].Default);
    EXPECT_EQ(KfgBooleanInfo[kbSaveDisabled].Abschnitt, iaVerschiedenes);
    EXPECT_FALSE(KfgBooleanInfo[kbSaveDisabled].Default);
    // The boolean and the integer setting both sit in iaNeu under the same key, so they name the
    // same entry. Renaming the key in one table alone would separate them.
    EXPECT_EQ(KfgBooleanInfo[kbBetaLoadBetaUpdate].Key, KfgIntegersInfo[kiBetaLoadBetaUpdate].Key);

    const TKfgIntegersInfo &h = KfgIntegersInfo[kiPapierHoehe];
    EXPECT_EQ(h.Default, 16834);
    EXPECT_EQ(h.Abschnitt, iaSeitenlayout);
    EXPECT_EQ(KfgIntegersInfo[kiRechercheGroesse].Default, -1);
    EXPECT_EQ(KfgIntegersInfo[kiRechercheGroesse].Min, -9);
    // Guards against a lower bound of 0 here, which would put negative positions out of range.
    EXPECT_EQ(KfgIntegersInfo[kiLageLeft].Min, INT32_MIN);
    EXPECT_EQ(KfgIntegersInfo[kiHebraeischBreite].Key, QStringView(u"Hebr\u00e4ischBreite"));
    EXPECT_TRUE(KfgIntegersInfo[kiKfgDummyInt].Key.isEmpty());

    EXPECT_EQ(KfgStringsInfo[ksVerzExe].Key, u"VerzeichnisExe");
    EXPECT_EQ(KfgStringsInfo[ksVerzExe].Abschnitt, iaInfo);
    EXPECT_EQ(KfgStringsInfo[ksSkin].Default, u"Standard - Verbessert");
    EXPECT_EQ(KfgStringsInfo[ksNotizZeichen].Default, u"#");
    EXPECT_TRUE(KfgStringsInfo[ksExGen].Key.isEmpty());
    EXPECT_EQ(KfgStringsInfo[ksVerzEigen].Key, u"Anmerkungen");

    // Every default lies in its range; a section and key occur once per table
    // (the one key shared across tables is above).
    for (const auto &i : KfgIntegersInfo)
        EXPECT_TRUE(i.Default >= i.Min && i.Default <= i.Max) << i.Key.toString().toStdString();
    // Collects the section and key pairs met so far. A set suits this because only membership
    // matters, not order.
    QSet<QString> seen;
    for (const auto &b : KfgBooleanInfo) {
        // Folds the key to lower case so that two keys differing only in case count as the same.
        // kbErweitert becomes "Verschiedenes/erweitert"; the two "Raster" keys become
        // "Diagramm/raster" and "Karte-Diveres/raster" and do not clash.
        const QString id = IniAbschnittNamen[b.Abschnitt].toString() + u'/'
                           + b.Key.toString().toLower();
        // The lookup has to come before the insert, otherwise each pair would find itself and
        // fail.
        EXPECT_FALSE(seen.contains(id)) << id.toStdString();
        seen.insert(id);
    }
}

// The first character of a key can steer whether it is accepted. A plain name passes through for
// reading, a leading 1 is accepted for writing and stripped, so "1Neu" yields "Neu", and a leading
// 0 is refused for reading.
TEST(KeyTables, KeyRule)
{
    // Receives the cleaned key from each call. It is inspected only after calls that return true,
    // so nothing is fixed about its content after a refusal.
    QString key;
    EXPECT_TRUE(KeyOkRead(u"Erweitert", key));
    EXPECT_EQ(key, "Erweitert");
    EXPECT_TRUE(KeyOkWrite(u"1Neu", key));
    EXPECT_EQ(key, "Neu");
    EXPECT_FALSE(KeyOkRead(u"0Alt", key));
    EXPECT_FALSE(KeyOkWrite(u"", key));
}

// A new record does not take over the defaults of the key tables. kiPapierHoehe reads 0 although
// its table default is 16834, and kbErweitert reads false although its default is true, so code
// that wants defaults has to load them itself.
TEST_F(ConfigRecord, StartsEmptyWithFourOrders)
{
    TKnfLowData d;
    for (int i = 0; i < kKfgBooleansAnzahl; ++i)
        EXPECT_FALSE(d.GetBool(TKfgBooleans(i)));
    EXPECT_EQ(d.GetInt(kiPapierHoehe), 0);
    EXPECT_EQ(d.GetString(ksNotizZeichen), "");
    for (const auto &o : d.KfgData.Reihenfolgen)
        ASSERT_TRUE(o);
    // Compares pointers, not contents: two orders must be separate objects, or an edit to one
    // would show up in the other.
    EXPECT_NE(d.KfgData.Reihenfolgen[0], d.KfgData.Reihenfolgen[1]);
    // The saved side holds no orders until something is copied into it, so its pointers must not
    // be followed before the first Copy.
    for (const auto &o : d.SavedData.Reihenfolgen)
        EXPECT_FALSE(o);
    d.SetBool(kbVollbild, true);
    // 4711 lies above the table maximum of 4096 for this setting and is still read back unchanged.
    // SetInt does not clamp, so callers that need the range must apply it.
    d.SetInt(kiLageWidth, 4711);
    d.SetString(ksSkin, "x");
    EXPECT_TRUE(d.GetBool(kbVollbild));
    EXPECT_EQ(d.GetInt(kiLageWidth), 4711);
    EXPECT_EQ(d.GetString(ksSkin), "x");
    // The setters leave the change flag alone; a caller cannot rely on them to mark the record as
    // changed.
    EXPECT_FALSE(d.KfgChanged);
}

// Paths are addressed by their own index but stored among the string settings, so a path set one
// way can be read the other.
TEST_F(ConfigRecord, BiblePaths)
{
    TKnfLowData d;
    // The literal ends in a single backslash after C++ escaping. Setting a path strips a trailing
    // separator, and the forward slash used further down is treated alike.
    d.Set_BibPfade(exInst, "/opt/tavro\\");
    EXPECT_EQ(d.Get_BibPfade(exInst), "/opt/tavro");
    EXPECT_EQ(d.GetString(ksExInst), "/opt/tavro");
    // exExe is stored under ksVerzExe, which breaks the naming pattern of the neighbouring pairs,
    // so the index cannot be turned into a string setting by name alone.
    d.Set_BibPfade(exExe, "/usr/lib/tavro/");
    EXPECT_EQ(d.GetString(ksVerzExe), "/usr/lib/tavro");
    d.Set_BibPfade(exWerk3, "/w3");
    EXPECT_EQ(d.GetString(ksExSpez3), "/w3");
    // Collects the paths into one array indexed by the path enumeration, which is why the index is
    // cast to size_t. Paths that were set come back already stripped.
    const TBibPfade vz = d.GetVz();
    EXPECT_EQ(vz[size_t(exInst)], "/opt/tavro");
    EXPECT_EQ(vz[size_t(exExe)], "/usr/lib/tavro");
    EXPECT_EQ(vz[size_t(exData)], "");
    // An index without a path is reported by an exception of type std::logic_error or derived from
    // it, not by returning some fallback text.
    EXPECT_THROW(d.Get_BibPfade(TBibPfadeIndex(40)), std::logic_error);
}

TEST(ConfigFonts, StringToSchriftTA)
{
    // In the row "12x,3" the first number ends at the x, which is used up like a separator. The
    // next field then starts at the comma, so it reads as 0 and swallows that comma, and the third
    // field reads 3.
    struct Row {
        const char *text;
        // The first number goes into the low byte, the second into the next and the third into the
        // one above. For 128,000,255 that is 128 + 0 * 256 + 255 * 65536 = 16711808.
        uint32_t farbe;
        int32_t hoehe;
        uint16_t fett;
        const char *name;
        // Fields missing at the end of the text read as 0. The first row stops after 3 and 2, so
        // versatz is 3, oben is 2 and unten is 0.
        int32_t versatz, oben, unten;
    } rows[] = {
        {"128,000,255; 09,0,0,0,Segoe UI,3,2", 16711808, 9, 0, "Segoe UI", 3, 2, 0},
        {"000,000,000; 12,0,0,0,Times New Roman,0,0,0", 0, 12, 0, "Times New Roman", 0, 0, 0},
        {"240,000,000; 20,1,0,0,Segoe UI,0,2", 240, 20, 1, "Segoe UI", 0, 2, 0},
        {"0,0,0", 0, 0, 0, "", 0, 0, 0},
        {"255,255,255", 0xFFFFFF, 0, 0, "", 0, 0, 0},
        {"", 0, 0, 0, "", 0, 0, 0},
        // A field that does not start with a digit reads as 0 and loses one character.
        {"12x,3", 12 | 3 << 16, 0, 0, "", 0, 0, 0},
        {"1,2,3;  5,1", 1 | 2 << 8 | 3 << 16, 5, 1, "", 0, 0, 0},
    };
    for (const Row &r : rows) {
        TSchriftTA s;
        // The old name and height show that parsing overwrites the whole result: a text with
        // nothing after its colour, such as "0,0,0", must clear both and not leave them standing.
        s.Name = "old";
        s.Hoehe = 99;
        // Called on the class without an object, so this test needs neither a record nor the
        // fixture.
        TKnfLowData::StringToSchriftTA(r.text, s);
        EXPECT_EQ(s.Farbe, r.farbe) << r.text;
        EXPECT_EQ(s.Hoehe, r.hoehe) << r.text;
        EXPECT_EQ(s.Fett, r.fett) << r.text;
        EXPECT_EQ(s.Name, r.name) << r.text;
        EXPECT_EQ(s.Versatz, r.versatz) << r.text;
        EXPECT_EQ(s.AbstandOben, r.oben) << r.text;
        EXPECT_EQ(s.AbstandUnten, r.unten) << r.text;
    }
}

// The symbols are held as a string of the characters 0 and 1, one per symbol. Symbol numbers count
// from 1 and string positions from 0, so symbol n is found at n - 1.
TEST_F(ConfigRecord, Symbole)
{
    const QString def = SymboleDefault();
    ASSERT_EQ(def.size(), 194);
    // Gathers the numbers of the symbols that are off by default. One is added to the index so
    // that the list reads in symbol numbers and not in string positions.
    QList<int> zeros;
    for (int i = 0; i < def.size(); ++i)
        if (def[i] == u'0')
            zeros << i + 1;
    EXPECT_EQ(zeros, QList<int>({3,  15, 20, 23, 37, 38, 39, 40,  41,  42,  43,  44, 45,
                                 46, 47, 48, 49, 59, 60, 61, 100, 102, 103, 154, 193}));

    TKnfLowData d;
    d.SetSymboleText(def);
    // Setting a symbol beyond the end lengthens the string. From 194 characters it grows to 200:
    // symbols 195 to 199 are filled with 1 and symbol 200 gets the requested 0.
    d.SetSymbole(200, 0);
    EXPECT_EQ(d.Symbole().size(), 200);
    EXPECT_EQ(d.Symbole().mid(194, 5), "11111");
    EXPECT_EQ(d.Symbole()[199], u'0');
    // Symbol 3 is 0 in the default text, so a 1 at index 2 afterwards can only come from this
    // call.
    d.SetSymbole(3, 1);
    EXPECT_EQ(d.Symbole()[2], u'1');
    // Numbers 0 and 256 are ignored: the string neither grows nor raises an error, and its length
    // stays at 200.
    d.SetSymbole(0, 0);
    d.SetSymbole(256, 0);
    EXPECT_EQ(d.Symbole().size(), 200);
    // Text set as a whole is cut to 255 characters, so a longer input loses its tail without
    // notice.
    d.SetSymboleText(QString(300, u'1'));
    EXPECT_EQ(d.Symbole().size(), 255);
}

// Copy takes the source as its argument and overwrites the object it is called on, while Check
// reports whether the two sides agree. Saving is therefore SavedData.Copy(KfgData), and undoing is
// the same call with the sides exchanged.
TEST_F(ConfigRecord, CopyRestoresOrdersAndHighlights)
{
    TKnfLowData d;
    d.SetBool(kbMaushand, true);
    d.SetInt(kiSynopseBibel, 7);
    d.KfgData.Reihenfolgen[1]->Add(50);
    d.KfgData.Reihenfolgen[1]->Add(140);
    d.KfgData.Hervorhebungen[0] = {"Gelb", 0x00FFFF};
    d.KfgData.KarteVorlagen = {"\"a\",1"};
    d.KfgData.Darstellung.SchriftenTA[3].Hoehe = 12;

    // The orders of SavedData are still null here, so Copy has to provide lists of its own and
    // cannot just fill existing ones.
    d.SavedData.Copy(d.KfgData);
    EXPECT_TRUE(d.SavedData.Check(d.KfgData));
    // The lists must be separate objects. With a shared pointer the Delete below would also
    // shorten the saved list, Check would see no change, and nothing would be left to restore.
    EXPECT_NE(d.SavedData.Reihenfolgen[1], d.KfgData.Reihenfolgen[1]);
    // Copy carries the fonts but Check does not look at them, so they need an assertion of their
    // own.
    EXPECT_EQ(d.SavedData.Darstellung.SchriftenTA[3].Hoehe, 12);

    // Edits after the copy are seen, and copying back undoes them.
    d.KfgData.Reihenfolgen[1]->Delete(0);
    EXPECT_FALSE(d.SavedData.Check(d.KfgData));
    d.KfgData.Copy(d.SavedData);
    // Both entries are back, and the first is 50 again after the deletion at index 0 had left only
    // 140.
    EXPECT_EQ(d.KfgData.Reihenfolgen[1]->Count(), 2);
    EXPECT_EQ(d.KfgData.Reihenfolgen[1]->GetItems(0), 50);
    EXPECT_TRUE(d.SavedData.Check(d.KfgData));

    // Repeats the cycle of edit, detection and undo for a value inside a highlight entry, so the
    // comparison has to reach the colour and not just the number of entries.
    d.KfgData.Hervorhebungen[0].Farbe = 1;
    EXPECT_FALSE(d.SavedData.Check(d.KfgData));
    d.KfgData.Copy(d.SavedData);
    EXPECT_EQ(d.KfgData.Hervorhebungen[0].Farbe, 0x00FFFFu);

    d.KfgData.Darstellung.SchriftenTA[3].Hoehe = 13; // fonts are not compared
    EXPECT_TRUE(d.SavedData.Check(d.KfgData));
    // The font height still differs at this point and Check was true a moment ago, so the false
    // result comes from the song templates alone.
    d.KfgData.LiedVorlagen = {"x"};
    EXPECT_FALSE(d.SavedData.Check(d.KfgData));
}

// The page settings are ordinary integers of the record and reach the layout only through
// InitSeitenlayout. They are set by hand first because a new record holds zeros.
TEST_F(ConfigRecord, PageSettingsGoIntoTheSongLayout)
{
    TKnfLowData d;
    d.SetInt(kiPapierHoehe, 16834);
    d.SetInt(kiPapierBreite, 11907);
    // Four different values, so that swapped margins would be noticed.
    d.SetInt(kiObererRand, 1);
    d.SetInt(kiUntererRand, 2);
    d.SetInt(kiLinkerRand, 3);
    d.SetInt(kiRechterRand, 4);
    // Writes into the object it is given, here the dimensions inside the record's own song
    // settings. The numbers arrive unscaled: 16834 stays 16834 in a field counted in twips.
    d.InitSeitenlayout(d.KfgLied.DaDimensions);
    const TSeitenlayout &l = d.KfgLied.DaDimensions.Seitenlayout;
    EXPECT_EQ(l.PapierHoeheTwips, 16834);
    EXPECT_EQ(l.PapierBreiteTwips, 11907);
    EXPECT_EQ(l.RandOben, 1);
    EXPECT_EQ(l.RandUnten, 2);
    EXPECT_EQ(l.RandLinks, 3);
    EXPECT_EQ(l.RandRechts, 4);
}

// Template numbers start below zero: -8 is the first element of Vorlagen and 18 the last, so a
// number must not be used as an index directly. Vorlage returns a reference, which is why
// assigning to Bez changes the stored element.
TEST_F(ConfigRecord, Templates)
{
    TKnfLowData d;
    d.Vorlage(-8).Bez = "first";
    d.Vorlage(18).Bez = "last";
    EXPECT_EQ(d.Vorlagen.front().Bez, "first");
    EXPECT_EQ(d.Vorlagen.back().Bez, "last");
}

} // namespace
