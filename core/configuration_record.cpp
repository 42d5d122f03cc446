/*
 * Supplies the built-in tables of setting sections, keys, defaults and ranges, and the basic
 * operations on a settings record. The key check decides which table rows take part in reading and
 * writing. Path settings pass through one index translation and lose a trailing separator on the
 * way in and out, while font settings arrive as comma-separated text and are taken apart field by
 * field from the left. The order lists are shared objects obtained from GlobalDiContainer, so
 * copying and comparing a record work on their contents and not on the pointers.
 */
#include "core/configuration_record.h"

#include "core/di_container.h"
#include "core/string_routines.h"

#include <stdexcept>

// The strings are names from the settings file, so renaming one leaves values stored under the
// former name unread. A row missing here would not stop compilation; the array would end in an
// empty name.
const std::array<QStringView, kIniAbschnittAnzahl> IniAbschnittNamen = {
    u"Info",
    u"Adresskartei",
    u"Darstellung",
    u"Diagramm",
    u"Lied",
    u"Oem",
    u"Hervorhebungen",
    u"Pfade",
    u"Reihenfolgen",
    u"Seitenlayout",
    u"Sonstiges",
    u"Termine",
    u"Textausgaben",
    u"Transfer",
    u"Verschiedenes",
    u"Hints",
    u"DlgStErmitteln",
    u"Spezial-AgendeA",
    u"Spezial-AgendeB",
    u"Vorlagen",
    u"VorlagenDefinition",
    u"VorlagenZuordnung",
    u"Werkzeugleisten",
    u"Inhalt-Struktur",
    u"Karte-Diveres",
    u"Karte-Vorlagen",
    u"Lied-Vorlagen",
    u"Synopse",
    u"Auto-Recherche",
    u"Online",
    u"OnlineKpv",
    u"Vergleich",
    u"DidYouKnow",
    u"Neu",
};

// Each row gives default, section and key. A key is unique only together with its section:
// "Raster" stands under iaDiagramm and again under iaKarteDiveres. Rows have no index of their
// own, so inserting one in the middle shifts the position of those after it.
const std::array<TKfgBooleanInfo, kKfgBooleansAnzahl> KfgBooleanInfo = {{
    {true, iaVerschiedenes, u"Erweitert"},
    {true, iaVerschiedenes, u"Vollbild"},
    {false, iaVerschiedenes, u"LageSpeichern"},
    {true, iaVerschiedenes, u"PrgInfo"},
    {true, iaVerschiedenes, u"StartAnzeige"},
    {true, iaVerschiedenes, u"Pr\u00fcfen"},
    {false, iaVerschiedenes, u"AgendeDialog"},
    {false, iaVerschiedenes, u"TxAusKurz"},
    {false, iaVerschiedenes, u"ChildVollbild"},
    {true, iaVerschiedenes, u"StandardDateidialog"},
    {true, iaHints, u"kbHintIntTextvGriechisch"},
    {true, iaWerkzeugleisten, u"Standard"},
    {true, iaWerkzeugleisten, u"Bearbeiten"},
    {true, iaWerkzeugleisten, u"Ansicht"},
    {true, iaWerkzeugleisten, u"Bewegen"},
    {true, iaWerkzeugleisten, u"Textdarstellung"},
    {true, iaWerkzeugleisten, u"Fenster"},
    {true, iaWerkzeugleisten, u"Eingabe"},
    {true, iaWerkzeugleisten, u"Lied-Noten"},
    {true, iaWerkzeugleisten, u"Lied-Akkorde"},
    {true, iaWerkzeugleisten, u"Textverarbeitung"},
    {true, iaWerkzeugleisten, u"Hervorhebung"},
    {true, iaWerkzeugleisten, u"Karte"},
    {true, iaWerkzeugleisten, u"Reiter"},
    {true, iaWerkzeugleisten, u"Favoriten"},
    {true, iaWerkzeugleisten, u"Verlauf"},
    {true, iaWerkzeugleisten, u"Nebenfenster"},
    {false, iaWerkzeugleisten, u"Nebenfenster2"},
    {true, iaWerkzeugleisten, u"Nebenfenster Karte"},
    {true, iaWerkzeugleisten, u"Nebenfenster Info"},
    {false, iaTransfer, u"Rev"},
    {true, iaTransfer, u"Rtf"},
    {true, iaLied, u"DownNoten"},
    {false, iaLied, u"AllgSaveStueck"},
    {true, iaLied, u"AllgStdAkkordEin"},
    {false, iaLied, u"AllgStdAlleStrophen"},
    {true, iaLied, u"AllgHintergrund"},
    {true, iaLied, u"AllgHx3Neu"},
    {true, iaLied, u"AllgRand"},
    {false, iaLied, u"AkkoAlterationLang"},
    {false, iaLied, u"AkkoAlterationHoch"},
    {true, iaLied, u"AkkoMollKlein"},
    {true, iaLied, u"AkkoZusatzHoch"},
    {false, iaLied, u"AkkoBasstonKlein"},
    {true, iaDiagramm, u"Titel"},
    {true, iaDiagramm, u"Raster"},
    {false, iaDiagramm, u"Relativ"},
    {false, iaDiagramm, u"BuecherOhneFundstellen"},
    {true, iaTextinfo, u"An"},
    {false, iaTextinfo, u"Strg"},
    {false, iaTextinfo, u"Lang"},
    {true, iaVerschiedenes, u"Maushand"},
    {false, iaVerschiedenes, u"NebenfBeiMaushand"},
    {true, iaVerschiedenes, u"Autoverweise"},
    {true, iaVerschiedenes, u"StrgDoppelklick"},
    {true, iaVerschiedenes, u"InhaltSymbolleiste"},
    {true, iaVerschiedenes, u"KfgAssistent"},
    {false, iaVerschiedenes, u"KfgAssistentFertig"},
    {true, iaKarteDiveres, u"Raster"},
    {false, iaKarteDiveres, u"RasterBeschriftung"},
    {true, iaSynopse, u"TitelStellen"},
    {true, iaSynopse, u"Perikopentitel"},
    {true, iaSynopse, u"Farben"},
    {false, iaVerschiedenes, u"SortStLstEingabe"},
    {false, iaVerschiedenes, u"SortStLstVerweis"},
    {false, iaVerschiedenes, u"SortStLstDatei"},
    {false, iaOnline, u"CheckDataUpdates"},
    {true, iaOnlineKpv, u"UseShop"},
    {true, iaOnlineKpv, u"SaveName"},
    {true, iaOnlineKpv, u"SavePassword"},
    {false, iaOnlineKpv, u"UseTestServer"},
    {false, iaNeu, u"LoadBetaUpdate"},
    {false, iaNeu, u"IgnoreOlder"},
    {false, iaNeu, u"New"},
    {false, iaNeu, u"Logging"},
    {true, iaDlgStErmitteln, u"TextartNormal"},
    {false, iaDlgStErmitteln, u"TextartUeber"},
    {false, iaDlgStErmitteln, u"TextartStichw"},
    {false, iaDlgStErmitteln, u"TextartAndere"},
    {false, iaDlgStErmitteln, u"TextartSpezial"},
    {false, iaDlgStErmitteln, u"UnscharfLemm"},
    {false, iaDlgStErmitteln, u"UnscharfNamen"},
    {false, iaVerschiedenes, u"SetupDateienKopieren"},
    {true, iaOem, u"NeuesCDKonzept"},
    {false, iaVerschiedenes, u"SaveDisabled"},
    {false, iaVerschiedenes, u"KB2603229"},
}};

// Each row gives default, minimum, maximum, section and key, and the default has to lie within its
// own range. LageLeft and LageTop span the full 32-bit range and so admit negative values, whereas
// width and height stop at 4096.
const std::array<TKfgIntegersInfo, kKfgIntegersAnzahl> KfgIntegersInfo = {{
    {0, 0, INT32_MAX, iaVerschiedenes, u"Neu"},
    {0, 0, 2, iaVerschiedenes, u"Konvention"},
    {99, 2, 99, iaVerschiedenes, u"TextausgabenAuswahlAnzahl"},
    {50, 2, INT32_MAX, iaVerschiedenes, u"Hebr\u00e4ischBreite"},
    {10, 0, INT32_MAX, iaSeitenlayout, u"LinkerRand"},
    {10, 0, INT32_MAX, iaSeitenlayout, u"ObererRand"},
    {10, 0, INT32_MAX, iaSeitenlayout, u"RechterRand"},
    {10, 0, INT32_MAX, iaSeitenlayout, u"UntererRand"},
    {11907, 0, INT32_MAX, iaSeitenlayout, u"PapierBreite"},
    {16834, 0, INT32_MAX, iaSeitenlayout, u"PapierHoehe"},
    {2, 1, 2, iaSeitenlayout, u"Measurement"},
    {1, 1, 4, iaTransfer, u"Art"},
    {0, 0, INT32_MAX, iaTransfer, u"Typ"},
    {0, 0, INT32_MAX, iaTransfer, u"Kommando"},
    {1, 1, 5, iaLied, u"AkkoStandardRegion"},
    {1, 0, 2, iaLied, u"LiedAkkModeOutB"},
    {2, 1, 7, iaSonstiges, u"ZielStelle"},
    {2, 1, 7, iaSonstiges, u"ZielBegriff"},
    {2, 1, 7, iaSonstiges, u"ZielNotiz"},
    {2, 1, 7, iaSonstiges, u"ZielWortl"},
    {2, 1, 7, iaSonstiges, u"ZielInhalt"},
    {2, 1, 7, iaSonstiges, u"ZielVerlauf"},
    {2, 1, 7, iaSonstiges, u"ZielFavoriten"},
    {2, 1, 7, iaSonstiges, u"EingabefeldZiel"},
    {1, 1, INT32_MAX, iaSonstiges, u"EingabefeldAuswahl"},
    {0, 0, INT32_MAX, iaSonstiges, u"SplitterToolWindowNebenfensterHoehe"},
    {0, 0, INT32_MAX, iaSonstiges, u"SplitterToolWindowNebenfenster2Lage"},
    {-1, -1, 1, iaAgendeA, u"AgendeAFaGrundform"},
    {0, 0, 1, iaAgendeA, u"AgendeAFaGF1Form"},
    {0, 0, 2, iaAgendeB, u"AgendeBFaBekenntnis"},
    {0, 0, 2, iaAgendeB, u"AgendeBFaForm"},
    {0, INT32_MIN, INT32_MAX, iaSonstiges, u"LageLeft"},
    {0, INT32_MIN, INT32_MAX, iaSonstiges, u"LageTop"},
    {600, 0, 4096, iaSonstiges, u"LageWidth"},
    {300, 0, 4096, iaSonstiges, u"LageHeight"},
    {2, 0, 2, iaVerschiedenes, u"SymbolDesign"},
    {1, 1, 9, iaVerschiedenes, u"MausradAnzeige"},
    {2, 0, 2, iaTextinfo, u"RechercheAnzeigeKomp"},
    {-1, -9, 9, iaTextinfo, u"RechercheGroesse"},
    {1000, 100, 9999, iaKarteDiveres, u"ExportBreite"},
    {3, 1, 9, iaSynopse, u"MinAnzahl"},
    {0, 0, 99, iaSynopse, u"Bibel"},
    {0, 0, 99, iaVerschiedenes, u"LetzteEinstellung"},
    {0, 0, 99, iaVerschiedenes, u"LetzteEinstellung2"},
    {0, 0, 1, iaVergleich, u"Wahl"},
    {0, 0, INT32_MAX, iaVergleich, u"Bibel1"},
    {0, 0, INT32_MAX, iaVergleich, u"Bibel2"},
    {0, 0, INT32_MAX, iaVergleich, u"Bibel3"},
    {0, 0, INT32_MAX, iaVergleich, u"Bibel4"},
    {0, 0, 2, iaNeu, u"LoadBetaUpdate"},
    {0, 0, INT32_MAX, iaVerschiedenes, u""},
}};

// Here the default stands between section and key, unlike in the two tables above; both are
// strings, so swapping them still compiles. Rows with an empty key, such as the run under iaPfade,
// are turned down by KeyOkRead and KeyOkWrite.
const std::array<TKfgStringsInfo, kKfgStringsAnzahl> KfgStringsInfo = {{
    {iaInfo, u"", u"VerzeichnisExe"},
    {iaPfade, u"", u""},
    {iaPfade, u"", u""},
    {iaPfade, u"", u""},
    {iaPfade, u"", u""},
    {iaPfade, u"", u""},
    {iaPfade, u"", u""},
    {iaPfade, u"", u""},
    {iaPfade, u"", u""},
    {iaPfade, u"", u""},
    {iaPfade, u"", u""},
    {iaPfade, u"", u""},
    {iaPfade, u"", u""},
    {iaPfade, u"", u""},
    {iaPfade, u"", u""},
    {iaPfade, u"", u"Anmerkungen"},
    {iaPfade, u"", u"VerzTextv"},
    {iaPfade, u"", u"VerzStellenlisten"},
    {iaPfade, u"", u"VerzNotizen"},
    {iaVerschiedenes, u"", u"TextvName"},
    {iaVerschiedenes, u"#", u"NotizZeichen"},
    {iaVerschiedenes, u"", u"BuchAuswahl"},
    {iaVerschiedenes, u"", u"Hintergrundbild"},
    {iaSeitenlayout, u"", u"Druckername"},
    {iaTransfer, u"", u"Name"},
    {iaTransfer, u"", u"Klasse"},
    {iaTransfer, u"", u"Besitzer"},
    {iaVerschiedenes, u"", u"DskName"},
    {iaOnlineKpv, u"", u"Login"},
    {iaOem, u"", u"Version"},
    {iaOem, u"", u"OnlineHilfeStatus"},
    {iaOem, u"", u"VorletztesProdukt"},
    {iaOem, u"", u"VorletztesCheckfile"},
    {iaOem, u"", u"LetztesProdukt"},
    {iaOem, u"", u"LetztesCheckfile"},
    {iaOem, u"", u"SymbolDesktop"},
    {iaVerschiedenes, u"", u"Theme"},
    {iaVerschiedenes, u"Standard - Verbessert", u"Skin"},
    {iaSynopse, u"000,000,000", u"FarbeNormal"},
    {iaSynopse, u"128,255,128", u"FarbeMtMkLk"},
    {iaSynopse, u"128,255,255", u"FarbeMtMk"},
    {iaSynopse, u"255,128,64", u"FarbeMtLk"},
    {iaSynopse, u"255,128,192", u"FarbeMkLk"},
    {iaSynopse, u"000,000,160", u"FarbeVers"},
    {iaSynopse, u"255,255,255", u"FarbeHintergrund"},
    {iaVerschiedenes, u"", u""},
}};

namespace {

// Decides from the first character whether a table key is used, and delivers the name without its
// marker. When the result is false, key keeps its previous content, so callers must test the
// result first.
bool keyOk(QStringView tableKey, QString &key)
{
    if (tableKey.isEmpty() || tableKey.front() == u'0')
        return false;
    // A leading '1' is only a marker and is cut off once: "1Raster" gives "Raster", "Raster" stays
    // as it is, and "0Raster" has already been rejected above.
    key = tableKey.front() == u'1' ? tableKey.sliced(1).toString() : tableKey.toString();
    return true;
}

// The mapping is spelled out because the two enumerations use different names: exWerk1 to exWerk5
// and exOLB lead to ksExSpez1 to ksExSpez6. A new index needs its own case, since GetVz runs
// through the whole range.
TKfgStrings bibPfadeIndexToKfgStrings(TBibPfadeIndex Index)
{
    switch (Index) {
    case exData:
        return ksExData;
    case exInst:
        return ksExInst;
    case exAlt1:
        return ksExAlt1;
    case exAlt2:
        return ksExAlt2;
    case exWerk1:
        return ksExSpez1;
    case exWerk2:
        return ksExSpez2;
    case exWerk3:
        return ksExSpez3;
    case exWerk4:
        return ksExSpez4;
    case exWerk5:
        return ksExSpez5;
    case exOLB:
        return ksExSpez6;
    case exAndere:
        return ksExAndere;
    case exGen:
        return ksExGen;
    case exEigen:
        return ksExEigen;
    case exExe:
        return ksVerzExe;
    case exUndefined:
        return ksExUndefined;
    }
    // Reached only by a value without a case; exUndefined has a slot of its own and does not end
    // here.
    throw std::logic_error("BibPfadeIndexToKfgStrings");
}

// Removes at most one separator of either kind, so "a/b/" becomes "a/b" and "a/b//" becomes
// "a/b/". Whoever appends a file name has to put the separator back.
QString withoutTrailingDelimiter(QString path)
{
    if (path.endsWith(u'/') || path.endsWith(u'\\'))
        path.chop(1);
    return path;
}

// Compares two orders by length and then position by position, so the same numbers in a different
// sequence count as different.
bool sameNumbers(const std::shared_ptr<IReihenfolge> &a, const std::shared_ptr<IReihenfolge> &b)
{
    // A null list counts as empty and equals an existing list without entries. With equal counts
    // of 0 the loop below does not run, so a null pointer is never dereferenced.
    const int na = a ? a->Count() : 0, nb = b ? b->Count() : 0;
    if (na != nb)
        return false;
    for (int i = 0; i < na; ++i)
        if (a->GetItems(i) != b->GetItems(i))
            return false;
    return true;
}

// Font fields: blanks dropped, the leading run of digits, then the separator.
int32_t takeNumber(QStringView &s)
{
    // Reads from the front of s and moves s past the field, so consecutive calls deliver
    // consecutive fields. A field without digits, or an exhausted text, yields 0.
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    int64_t v = 0;
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
        // Limiting after every digit keeps v at INT32_MAX or below, so the next multiplication by
        // ten fits into 64 bits however many digits follow.
        v = std::min<int64_t>(v * 10 + (s[i].unicode() - u'0'), INT32_MAX);
        ++i;
    }
    // One character after the digits is skipped without checking that it is a comma. The minimum
    // covers the last field, where no separator follows and i + 1 would lie beyond the end.
    s = s.sliced(std::min(i + 1, s.size()));
    return int32_t(v);
}

// Unlike the number fields, the name keeps its blanks. It ends at the first comma, so a font name
// must not contain one.
QString takeName(QStringView &s)
{
    const qsizetype comma = s.indexOf(u',');
    const QString name = (comma < 0 ? s : s.first(comma)).toString();
    // Without a comma the name takes the whole remainder and s becomes empty, which makes the
    // number fields after it read as 0.
    s = comma < 0 ? QStringView() : s.sliced(comma + 1);
    return name;
}

} // namespace

// Reading and writing share one rule, so a key that is written is also accepted when it is read
// back. If the two ever differ, values could be saved that are not loaded again.
bool KeyOkRead(QStringView tableKey, QString &key) { return keyOk(tableKey, key); }
bool KeyOkWrite(QStringView tableKey, QString &key) { return keyOk(tableKey, key); }

// The result can be null when no list service is available, and Copy checks for that. Copy also
// relies on receiving a separate object, not one already in use by another record.
std::shared_ptr<IReihenfolge> NeueReihenfolge()
{
    return GlobalDiContainer.Resolve<IReihenfolge>();
}

QString SymboleDefault()
{
    // One character per symbol, '1' unless cleared below. The positions count from 1, as in
    // SetSymbole, hence the p - 1: position 3 is index 2. The length must stay at least as large
    // as the highest position, here 193. In total 25 positions become '0'.
    QString s(194, u'1');
    for (int p : {3, 15, 20, 23, 100, 102, 103, 154, 193})
        s[p - 1] = u'0';
    for (int p = 37; p <= 49; ++p)
        s[p - 1] = u'0';
    for (int p = 59; p <= 61; ++p)
        s[p - 1] = u'0';
    return s;
}

// --- TKfgData --------------------------------------------------------------------

void TKfgData::Copy(const TKfgData &Source)
{
    // Needed for correctness, not just speed: in a self-copy each list would count as shared, be
    // replaced by a new one, and then be filled from itself, losing its entries.
    if (this == &Source)
        return;
    Booleans = Source.Booleans;
    Integers = Source.Integers;
    Strings = Source.Strings;
    Darstellung = Source.Darstellung;
    // The orders are shared pointers, so assigning the array would tie both records to the same
    // lists, and a later change in one would show up in the other.
    for (size_t i = 0; i < Reihenfolgen.size(); ++i) {
        const auto &from = Source.Reihenfolgen[i];
        auto &to = Reihenfolgen[i];
        // A list already shared with the source must be replaced before Clear, which would
        // otherwise empty the source as well.
        if (!to || to == from)
            to = NeueReihenfolge();
        if (!to) // no list service: the orders can only be shared
            to = from;
        else {
            to->Clear();
            // A null source list leaves the target empty but not null, and Check treats the two as
            // equal. Example: a target holding 9 and a source holding 3, 1 end with 3, 1 in the
            // target.
            for (int k = 0; from && k < from->Count(); ++k)
                to->Add(from->GetItems(k));
        }
    }
    Hervorhebungen = Source.Hervorhebungen;
    KarteVorlagen = Source.KarteVorlagen;
    LiedVorlagen = Source.LiedVorlagen;
}

// True means that no difference was found in the compared parts; the first difference ends the
// comparison.
bool TKfgData::Check(const TKfgData &Other) const
{
    if (Booleans != Other.Booleans || Integers != Other.Integers || Strings != Other.Strings)
        return false;
    // Comparing the pointers would report a difference after nearly every Copy, because Copy gives
    // the target its own list objects.
    for (size_t i = 0; i < Reihenfolgen.size(); ++i)
        if (!sameNumbers(Reihenfolgen[i], Other.Reihenfolgen[i]))
            return false;
    return Hervorhebungen == Other.Hervorhebungen && KarteVorlagen == Other.KarteVorlagen
           && LiedVorlagen == Other.LiedVorlagen;
}

// --- TKnfLowData -----------------------------------------------------------------

TKnfLowData::TKnfLowData()
{
    // The lists are fetched during construction, so IReihenfolge has to be registered in
    // GlobalDiContainer beforehand. Copy asks again for an order that is still null in its target.
    for (auto &order : KfgData.Reihenfolgen)
        order = NeueReihenfolge();
}

// Strips the separator on reading too, because a value may have reached the string table by a
// route other than Set_BibPfade.
QString TKnfLowData::Get_BibPfade(TBibPfadeIndex Index) const
{
    return withoutTrailingDelimiter(GetString(bibPfadeIndexToKfgStrings(Index)));
}

void TKnfLowData::Set_BibPfade(TBibPfadeIndex Index, const QString &Value)
{
    SetString(bibPfadeIndexToKfgStrings(Index), withoutTrailingDelimiter(Value));
}

// Builds a snapshot by value; later path changes do not reach it. Each number below
// kBibPfadeAnzahl must be an index known to the translation, or the call throws.
TBibPfade TKnfLowData::GetVz() const
{
    TBibPfade out;
    for (int i = 0; i < kBibPfadeAnzahl; ++i)
        out[size_t(i)] = Get_BibPfade(TBibPfadeIndex(i));
    return out;
}

// Expected order: red, green, blue, height, bold, italic, line, name, offset, space above, space
// below. Fields missing at the end overwrite the old values with 0, or with an empty name.
void TKnfLowData::StringToSchriftTA(const QString &Text, TSchriftTA &Schrift)
{
    QStringView s(Text);
    // The initialisers of one declaration run from left to right, which the moving s depends on.
    // As arguments of a single function call their order would not be guaranteed.
    const int32_t r = takeNumber(s), g = takeNumber(s), b = takeNumber(s);
    // Red occupies the lowest byte: "255,128,0" gives 255 + 128 * 256 = 33023. Only the low eight
    // bits of each part count, so 256 becomes 0 and is not limited to 255.
    Schrift.Farbe = uint32_t(r & 0xFF) | uint32_t(g & 0xFF) << 8 | uint32_t(b & 0xFF) << 16;
    Schrift.Hoehe = takeNumber(s);
    Schrift.Fett = uint16_t(takeNumber(s));
    Schrift.Italic = uint16_t(takeNumber(s));
    Schrift.Line = uint16_t(takeNumber(s));
    Schrift.Name = takeName(s);
    Schrift.Versatz = takeNumber(s);
    Schrift.AbstandOben = takeNumber(s);
    Schrift.AbstandUnten = takeNumber(s);
}

void TKnfLowData::InitSeitenlayout(TDimensions &Dimensions) const
{
    TSeitenlayout &l = Dimensions.Seitenlayout;
    // Values are handed over without conversion. The table defaults of 16834 by 11907 twips, at
    // 1440 to the inch, are about 297 by 210 mm, which is A4 portrait.
    l.PapierHoeheTwips = GetInt(kiPapierHoehe);
    l.PapierBreiteTwips = GetInt(kiPapierBreite);
    l.RandOben = GetInt(kiObererRand);
    l.RandUnten = GetInt(kiUntererRand);
    l.RandLinks = GetInt(kiLinkerRand);
    l.RandRechts = GetInt(kiRechterRand);
}

void TKnfLowData::SetSymbole(int n, int State)
{
    // Positions run from 1 to 255; others are ignored silently, which also keeps the index n - 1
    // below from becoming negative.
    if (n <= 0 || n > 255)
        return;
    // The string grows on demand, and skipped positions get '1', the same basic state as in
    // SymboleDefault. With length 194, setting position 200 to 0 leaves 195 to 199 at '1'.
    if (FSymbole.size() < n)
        FSymbole = PadRightChar(FSymbole, u'1', n);
    // State is added to the character '0', so it has to be a single digit from 0 to 9 to be stored
    // as one.
    FSymbole[n - 1] = QChar(char16_t(u'0' + State));
}
