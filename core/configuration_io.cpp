/*
 * Moves the program's settings between the ini file and the TKnfData object. The constructor finds
 * the file, following one redirection, and publishes it as GlobalVeskIni; ReadFromIni fills the
 * settings section by section and WriteToIni stores them in much the same order. Both run over key
 * tables first and then treat the special formats with the small text helpers. The ini object
 * keeps a current section as state, so each group of reads or writes must choose its section
 * first. Reading also applies defaults and upgrades values of older file versions.
 */
#include "core/vocabulary/program_texts.h"
#include "core/configuration_io.h"

#include "core/engine_services.h"
#include "core/file_utils.h"
#include "core/int_parse.h"
#include "core/program_state.h"
#include "platform/paths.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"

#include <QFileInfo>

#include <exception>

namespace {

// Schluessel is the number used in the ini key, Standard the text that is parsed when the file has
// no such key.
struct FontEntry {
    int Schluessel;
    const char *Standard;
};

// The position is the index into Darstellung.SchriftenTA and differs from the key number: position
// 21 has key 30, stored as "D030". The keys are not in ascending order either, so sorting or
// inserting entries would attach fonts to other uses.
const std::array<FontEntry, kDarstellungSchriften> kSchriften = {{
    {0, "0,0,0"},
    {1, "000,000,000; 12,0,0,0,Segoe UI,0,2"},
    {2, "240,000,000; 20,1,0,0,Segoe UI,0,2"},
    {3, "000,128,000; 08,0,0,0,Segoe UI,4,2"},
    {4, "000,128,000; 10,0,0,0,Segoe UI,0,2"},
    {5, "000,000,127; 08,0,0,0,Segoe UI,4,2"},
    {6, "000,000,127; 10,0,0,0,Segoe UI,0,2"},
    {7, "000,000,128; 24,1,0,0,Segoe UI,0,2"},
    {8, "000,000,128; 20,1,0,0,Segoe UI,0,2"},
    {9, "000,000,128; 09,0,0,0,Segoe UI,3,2"},
    {10, "128,000,255; 09,0,0,0,Segoe UI,3,2"},
    {11, "128,000,000; 09,0,0,0,Segoe UI,3,2"},
    {12, "128,000,000; 12,0,0,0,Segoe UI,0,2"},
    {13, "128,000,128; 12,0,0,0,Segoe UI,0,2"},
    {14, "128,128,128; 16,1,0,0,Segoe UI,0,2"},
    {15, "128,128,000; 11,0,0,0,Segoe UI,0,2"},
    {16, "000,128,128; 12,0,0,0,Segoe UI,0,2"},
    {17, "240,000,000; 17,1,0,0,Segoe UI,0,2"},
    {18, "240,000,000; 14,1,0,0,Segoe UI,0,2"},
    {19, "240,000,000; 12,1,0,0,Segoe UI,0,2"},
    {20, "128,128,128; 12,1,0,0,Segoe UI,0,2"},
    {30, "0,0,0"},
    {31, "255,255,255"},
    {32, "255,255,000"},
    {33, "192,192,192"},
    {34, "000,000,255"},
    {40, "000,128,000"},
    {41, "0,0,0"},
    {42, "000,000,000; 12,0,0,0,Times New Roman,0,0,0"},
    {43, "000,000,000; 16,1,0,0,Segoe UI,0,0,0"},
    {44, "000,000,000; 07,0,0,0,Segoe UI,3,0,0"},
    {45, "000,000,000; 10,0,0,0,Segoe UI,0,0,0"},
    {46, "000,000,000; 07,0,0,0,Segoe UI,3,0,0"},
    {47, "000,000,000; 10,0,0,0,Segoe UI,0,0,0"},
    {48, "000,000,000; 18,1,0,0,Segoe UI,0,0,0"},
    {49, "000,000,000; 16,1,0,0,Segoe UI,0,0,0"},
    {50, "000,000,000; 07,0,0,0,Segoe UI,3,0,0"},
    {51, "128,000,255; 09,0,0,0,Segoe UI,0,0,0"},
    {52, "128,000,000; 09,0,0,0,Segoe UI,0,0,0"},
    {53, "000,000,000; 12,0,0,0,Segoe UI,0,0,0"},
    {54, "000,000,000; 12,0,0,0,Segoe UI,0,0,0"},
    {55, "128,128,128; 14,1,0,0,Segoe UI,0,0,0"},
    {56, "128,128,000; 11,0,0,0,Segoe UI,0,0,0"},
    {57, "000,000,000; 12,0,0,0,Segoe UI,0,0,0"},
    {195, "000,000,000; 15,1,0,0,Segoe UI,0,0,0"},
    {139, "000,000,000; 13,1,0,0,Segoe UI,0,0,0"},
    {192, "000,000,000; 12,1,0,0,Segoe UI,0,0,0"},
    {85, "128,128,128; 12,1,0,0,Segoe UI,0,0,0"},
    {200, "255,000,000"},
    {201, "000,128,000"},
    {202, "000,000,196"},
    {203, "128,000,128"},
    {204, "000,000,000; 13,1,0,0,Segoe UI,0,0,0"},
    {205, "255,255,255"},
    {206, "000,000,000; 12,0,0,0,Segoe UI,0,0,0"},
}};

// Neighbouring literals without a comma between them join into one template, so a comma too many
// or too few changes the count. ReadFromIni falls back on these ten lines as a whole.
const char *const kKarteVorlagen[] = {
    "\"Standard\",-1,11111111111111111111,1,4,10,00000000,1,00000000,\"Tahoma\",18,0,0,1,0,"
    "00000000,0,2,6,1,0,00EEEDD2,,",
    "\"Unsichtbar\",-1,10000000000000000000,0,0,1,00C0C0C0,1,00000000,,0,0,0,0,0,00000000,0,0,0,0,"
    "0,00000000,,",
    "\"Markiert\",-1,00011100000011000010,0,0,1,0000FFFF,1,00FF0000,,0,0,0,0,0,00FFFFFF,0,0,1,1,0,"
    "0000FFFF,,",
    "\"Aufgeschlagen\",-1,00110000000000100000,0,0,12,000000FF,1,00000000,,18,0,0,0,0,000000FF,5,0,"
    "6,0,0,00000000,,",
    "\"Ausgangsort für "
    "Entfernungsmessung\",-1,00011000000000100000,0,0,12,00FF0000,1,00000000,,18,0,0,0,0,00FF0000,"
    "0,0,0,0,0,00000000,,",
    "\"Unsichtbar, "
    "angezeigt\",-1,10111000000000100000,1,4,10,00408080,1,00408080,,0,0,0,0,0,00408080,0,0,0,0,0,"
    "00000000,,",
    "\"Linie "
    "normal\",0,10001101000000100000,1,0,10,00000000,4,00400080,\"Tahoma\",30,0,0,0,0,00400080,6,0,"
    "0,0,0,00000000,,",
    "\"Land/Region\",0,01000011001011100000,0,0,1,00000000,1,00000000,\"Times New "
    "Roman\",60,0,0,0,0,00282828,0,0,0,1,0,00000000,,",
    "\"Fluss/Insel/Berg\",0,01000011011011000000,0,0,1,00000000,1,00000000,\"Times New "
    "Roman\",27,0,1,0,0,00303030,0,0,0,1,0,00000000,,",
    "\"In der Bibel nicht "
    "erwähnt\",0,00000000001000000000,0,0,1,00000000,1,00000000,,0,0,0,0,0,00000000,0,0,0,0,0,"
    "00000000,,",
};

const char *const kLiedVorlagen[] = {
    "18000,1100,Segoe UI,900,Segoe UI,900,Segoe "
    "UI,1,1,2,90,100,100,100,100,100,100,0,0,0,1,0,0,0,1,0,1000,Segoe UI,1,0,0,0,900,Segoe "
    "UI,1,0,0,0,1600,Segoe UI,1,1,0,0,1600,Segoe UI,1,1,0,0,1,-1,100,1, Hx3:,0,0,0,1,1,0,0 , "
    "16834,11907,10,10,20,10,\"A4 hochkant mit Akkorden (z.B. für Musiker)\",1, 1",
    "14770,1100,Times New Roman,800,Segoe UI,900,Segoe UI,1,1,2,70,100, 60,100, 60, 60, "
    "70,0,0,0,0,0,0,0,1,0,1000,Segoe UI,1,0,0,0,900,Segoe UI,1,0,0,0,1400,Segoe "
    "UI,1,1,0,0,1400,Segoe UI,1,1,0,0,0,-1, 80,1, Hx3:,1,1,0,0,1,0,0 , 11907,8419,10,10,15,15,\"A5 "
    "hochkant (für A4-Liedblatt, einmal gefaltet)\",1, 1",
    " 9780,1000,Times New Roman,800,Segoe UI,900,Segoe UI,1,1,2,70,100, 50,100, 50, 40, "
    "60,0,0,0,0,0,0,0,1,0,1000,Segoe UI,1,0,0,0,900,Segoe UI,1,0,0,0,1300,Segoe "
    "UI,1,1,0,0,1300,Segoe UI,1,1,0,0,0,-1, 90,1, Hx3:,1,1,0,0,1,0,0 , 11907,5613,7,5,10,10,\"A5 "
    "schmal hoch (für A4-Liedblatt, zweimal gefaltet)\",1, 0",
};

// The settings whose target 6 was retired; it reads as target 1.
constexpr TKfgIntegers kZielEinstellungen[] = {
    kiSsZielStelle, kiSsZielBegriff, kiSsZielNotiz,     kiSsZielWortl,
    kiSsZielInhalt, kiSsZielVerlauf, kiSsZielFavoriten, kiSsEingabefeldZiel};

// The position is the TBibPfadeIndex of the path, so the order here fixes which key belongs to
// which path.
const char16_t *const kPfadSchluessel[] = {u"DataVerz", u"InstVerz", u"AltVerz1", u"AltVerz2",
                                           u"Spez1",    u"Spez2",    u"Spez3",    u"Spez4",
                                           u"Spez5",    u"Spez6",    u"Andere"};

// Nr is the index into KfgData.Reihenfolgen, Key the name in the ini section.
struct OrderKey {
    int Nr;
    const char16_t *Key;
};
constexpr OrderKey kOrdnungen[] = {{1, u"Auswahl"}, {2, u"Verweise"}, {3, u"Stichwort"}};

constexpr uint32_t kVorlageArtenStandard = 4294944767u; // $FFFFA7FF
constexpr int32_t kHervorhebungFarbeStandard = 15658734;

// Pads with zeros to `stellen` digits but never cuts: hex(255, 4) gives "00FF", while 0xFFFFFFFF
// with two digits still gives eight.
QString hex(uint32_t v, int stellen)
{
    return QStringLiteral("%1").arg(v, stellen, 16, QLatin1Char('0')).toUpper();
}

QString zweiStellen(int i) { return QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')); }

// Decimal or '$' hexadecimal; `def` when not a number.
int32_t zahl(const QString &s, int32_t def) { return parseDelphiIntDef(s, def); }

// Reads two formats. With a leading "W" each item has four hex digits: "W00010002" has 9
// characters, 9 / 4 = 2 items, 1 and 2. Without it each item has two digits and the first pair is
// skipped: "000102" gives 6 / 2 - 1 = 2 items, again 1 and 2. An item that is no number becomes 0.
void ordnungLesen(IReihenfolge &o, const QString &v)
{
    o.Clear();
    if (v.startsWith(u'W')) {
        const int n = int(v.size() / 4);
        for (int g = 0; g < n; ++g)
            o.Add(zahl(QLatin1Char('$') + v.mid(1 + 4 * g, 4), 0));
    } else {
        const int n = int(v.size() / 2) - 1;
        for (int g = 0; g < n; ++g)
            o.Add(zahl(QLatin1Char('$') + v.mid(2 + 2 * g, 2), 0));
    }
}

} // namespace

// --- TKnfHighData -------------------------------------------------------------------

TKnfHighData::TKnfHighData() : VorlagenZuordnung(std::make_unique<TVorlagenZuordnung>()) {}

TKnfHighData::~TKnfHighData() = default;

// --- helpers ------------------------------------------------------------------------

int SchriftSchluesselNr(int Index)
{
    // An index outside the table gives -1 here and an empty text in SchriftStandardText.
    return (Index >= 0 && Index < kDarstellungSchriften) ? kSchriften[size_t(Index)].Schluessel
                                                         : -1;
}

QString SchriftStandardText(int Index)
{
    return (Index >= 0 && Index < kDarstellungSchriften)
               ? QString::fromLatin1(kSchriften[size_t(Index)].Standard)
               : QString();
}

// The colour keeps red in its lowest byte. A height of 0 marks an entry that is a colour only, so
// the font part is left out. Farbe 240, Hoehe 20, Fett 1 and Segoe UI, with the other values 0,
// give "240,000,000; 20,1,0,0,Segoe UI,0,0,0".
QString SchriftTAZuString(const TSchriftTA &s)
{
    const int r = int(s.Farbe & 0xFF), g = int((s.Farbe >> 8) & 0xFF),
              b = int((s.Farbe >> 16) & 0xFF);
    if (s.Hoehe == 0)
        return QString::asprintf("%03d,%03d,%03d", r, g, b);
    return QString::asprintf("%03d,%03d,%03d; %02d,%d,%d,%d,", r, g, b, int(s.Hoehe), int(s.Fett),
                             int(s.Italic), int(s.Line))
           + s.Name
           + QString::asprintf(",%d,%d,%d", int(s.Versatz), int(s.AbstandOben),
                               int(s.AbstandUnten));
}

QStringList StandardKarteVorlagen()
{
    QStringList l;
    for (const char *z : kKarteVorlagen)
        l << QString::fromUtf8(z);
    return l;
}

QStringList StandardLiedVorlagen()
{
    QStringList l;
    for (const char *z : kLiedVorlagen)
        l << QString::fromUtf8(z);
    return l;
}

// Negative numbers get an "M" in place of the minus sign: -8 becomes "M8" and leads to keys such
// as "M8_Bez", while 3 stays "3".
QString VorlagenSchluessel(int Nr)
{
    return Nr < 0 ? QLatin1Char('M') + QString::number(-Nr) : QString::number(Nr);
}

// Whichever of "," and "|" comes first in the value separates the whole of it. So "$10|a, b" gives
// two fields and keeps the comma inside the second. At most one quote is taken off each end of a
// field, and an empty value gives one empty field.
QStringList KfgFelder(const QString &Wert)
{
    const qsizetype k = Wert.indexOf(u','), s = Wert.indexOf(u'|');
    QChar trenner = u',';
    if (s >= 0 && (k < 0 || s < k))
        trenner = u'|';
    QStringList felder = Wert.split(trenner);
    for (QString &f : felder) {
        if (f.endsWith(u'"'))
            f.chop(1);
        if (f.startsWith(u'"'))
            f.remove(0, 1);
    }
    return felder;
}

// --- TKnfData -----------------------------------------------------------------------

QString TKnfData::IniDatei(const QString &Ordner)
{
    // Both kinds of slash count as an ending, and an empty folder yields the bare file name.
    if (Ordner.isEmpty() || Ordner.endsWith(u'/') || Ordner.endsWith(u'\\'))
        return Ordner + QStringLiteral("vesk.ini");
    return Ordner + platform::kPathDelimiter + QStringLiteral("vesk.ini");
}

// Opens the ini file of ADirectory and looks there for "Iniverz". If that names another folder,
// directory, file name and ini object are all replaced by those of the new place. An "Iniverz" in
// the second file is not followed, so two files cannot send each other round in a loop.
TKnfData::TKnfData(const QString &ADirectory)
{
    FIniFileExists = false;
    FIniDirectory = platform::normalizeSeparators(ExpandEnvStr(ADirectory));
    FIniFilename = IniDatei(FIniDirectory);
    FKfgIni = CreateVeskIni(FIniFilename);
    FKfgIni->SetCurSubKey(QStringLiteral("Ini"));
    const QString umleitung = FKfgIni->ReadString(QStringLiteral("Iniverz"), QString());
    if (!umleitung.isEmpty()) {
        FIniDirectory = platform::normalizeSeparators(ExpandEnvStr(umleitung));
        FIniFilename = IniDatei(FIniDirectory);
        // The first file served only to find the redirection; its changed mark is cleared before
        // the pointer moves on to the second.
        FKfgIni->SetHasChanged(false);
        FKfgIni = CreateVeskIni(FIniFilename);
    }
    // Tested after the redirection, so the flag speaks of the file in use.
    FIniFileExists = QFileInfo::exists(FIniFilename);
    GlobalVeskIni = FKfgIni;
    SaveIni = CreateVeskIni(QString());
}

// The changed mark is cleared before the release, so settings have to be written by WriteToIni
// beforehand. GlobalVeskIni is reset only while it still refers to this object's ini; a TKnfData
// built later may have put its own there.
TKnfData::~TKnfData()
{
    SaveIni.reset();
    VorlagenZuordnung.reset();
    if (FKfgIni)
        FKfgIni->SetHasChanged(false);
    if (GlobalVeskIni == FKfgIni)
        GlobalVeskIni.reset();
    FKfgIni.reset();
}

// The choice stays in AIni until the next one, and the reads and writes that follow refer to it.
void TKnfData::SetzeIniAbschnitt(IPreIni &AIni, TIniAbschnitt Abschnitt)
{
    AIni.SetCurSubKey(IniAbschnittNamen[Abschnitt].toString());
}

// Setting the same name again leaves KfgChanged as it was.
void TKnfData::SetDeskName(const QString &Name)
{
    if (GetString(ksDskName) != Name) {
        SetString(ksDskName, Name);
        KfgChanged = true;
    }
}

void TKnfData::SaveData() { SavedData.Copy(KfgData); }

void TKnfData::RestoreData()
{
    KfgData.Copy(SavedData);
    // GlobalNotizZeichen mirrors ksNotizZeichen, so it has to follow when the settings are put
    // back.
    GlobalNotizZeichen = GetString(ksNotizZeichen);
}

bool TKnfData::CheckData() const { return KfgData.Check(SavedData); }

// Goes over the paths 0 to 10 and takes off backslashes at the end, however many there are; a
// forward slash at the end stays.
void TKnfData::TextausgabenSlash()
{
    for (int i = 0; i <= 10; ++i) {
        QString p = Get_BibPfade(TBibPfadeIndex(i));
        while (p.endsWith(u'\\'))
            p.chop(1);
        Set_BibPfade(TBibPfadeIndex(i), p);
    }
}

// Both ends are included and the range is clamped to the table: -5 to 2 resets the entries 0, 1
// and 2. A reversed range does nothing.
void TKnfData::SchriftenZuruecksetzen(int Von, int Bis)
{
    if (Bis < Von)
        return;
    for (int i = std::max(Von, 0); i <= std::min(Bis, kDarstellungSchriften - 1); ++i)
        StringToSchriftTA(SchriftStandardText(i), KfgData.Darstellung.SchriftenTA[size_t(i)]);
}

// Leaves FKfgIni on ASubkey, so a caller in the middle of other reads must choose its section
// again.
QString TKnfData::SingleStringValue(const QString &ASubkey, const QString &AKey,
                                    const QString &ADefault)
{
    FKfgIni->SetCurSubKey(ASubkey);
    return FKfgIni->ReadString(AKey, ADefault);
}

// Needs the string settings to be loaded. The online help status is cleared when the running
// program's version text sorts after the stored one.
void TKnfData::NachDemLesen()
{
    GlobalNotizZeichen = GetString(ksNotizZeichen);
    if (QString::compare(GlobalState.ExeVersion, GetString(ksOemVersion)) > 0)
        SetString(ksOnlineHilfeStatus, QString());
}

// Fills the templates 1 to 18, each from one line of separated fields, and sets every field,
// either from the line or from a default.
void TKnfData::leseVorlagenDefinition(IVeskIni &Ini)
{
    SetzeIniAbschnitt(Ini, iaVorlagenDefinition);
    for (int n = 1; n <= 18; ++n) {
        QString v = Ini.ReadString(QString::number(n), QString());
        const QString sprache = holeText(90200 + n);
        // The program text wins over the file only where the file has nothing or a line containing
        // "reserviert"; template 1 has text 90201.
        if (!sprache.isEmpty() && (v.isEmpty() || v.contains(QLatin1String("reserviert"))))
            v = sprache;
        // These are the same defaults as in the [Vorlagen] pass: $FFFFA7FF equals
        // kVorlageArtenStandard and $0030 equals 48. The name stays empty.
        if (v.isEmpty())
            v = QStringLiteral("$FFFFA7FF,$0030,");
        const QStringList f = KfgFelder(v);
        // A line with fewer fields reads as if the rest were empty, so the defaults below apply to
        // short lines too.
        auto feld = [&](int i) { return i < f.size() ? f[i] : QString(); };
        TStil &s = Vorlage(n);
        s.Arten = uint32_t(zahl(feld(0), 0));
        s.Vers = uint16_t(zahl(feld(1), 0));
        s.Bez = feld(2).left(kVorlagenBezMax);
        // An empty field stands for the standard mark, so an empty text is not kept as empty
        // through a write and a read.
        auto klammer = [&](int i, const char16_t *standard) {
            const QString t = feld(i);
            return t.isEmpty() ? QString::fromUtf16(standard) : t.left(kStilKlammerMax);
        };
        s.TextVorne = klammer(3, u"\u201E");
        s.TextHinten = klammer(4, u"\u201C ");
        s.AngabeVorne = klammer(5, u"(");
        s.AngabeHinten = klammer(6, u")");
        s.ZusSt.Vor = zahl(feld(7), 0);
        s.ZusSt.Nach = zahl(feld(8), 0);
        // Here an empty field means that all 32 bits are set, whereas a text that is no number
        // gives 0.
        s.Hervorhebungen = feld(9).isEmpty() ? 0xFFFFFFFFu : uint32_t(zahl(feld(9), 0));
        s.Unterstreichungen = feld(10).isEmpty() ? 0xFFFFFFFFu : uint32_t(zahl(feld(10), 0));
    }
}

void TKnfData::schreibeVorlagenDefinition(IVeskIni &Ini)
{
    SetzeIniAbschnitt(Ini, iaVorlagenDefinition);
    for (int n = 1; n <= 18; ++n) {
        const TStil &s = Vorlage(n);
        // The fields are joined with "|", and the first one holds no comma, so KfgFelder meets the
        // bar first and commas in names or marks survive. The order must match the field numbers
        // in leseVorlagenDefinition.
        QString v = QLatin1Char('$') + hex(s.Arten, 8) + QStringLiteral("|$") + hex(s.Vers, 4)
                    + QLatin1Char('|') + s.Bez + QLatin1Char('|') + s.TextVorne + QLatin1Char('|')
                    + s.TextHinten + QLatin1Char('|') + s.AngabeVorne + QLatin1Char('|')
                    + s.AngabeHinten + QLatin1Char('|') + QString::number(s.ZusSt.Vor)
                    + QLatin1Char('|') + QString::number(s.ZusSt.Nach) + QStringLiteral("|$")
                    + hex(s.Hervorhebungen, 2) + QStringLiteral("|$") + hex(s.Unterstreichungen, 2);
        // Values are limited to 255 characters; the cut takes from the end, where the numbers
        // stand.
        Ini.WriteString(QString::number(n), v.left(255));
    }
}

// The steps depend on their order: the song layout and the write lock use settings from the
// generic passes, and the migrations change templates that must have been read. The result is
// false when an error number is set, including one set before the call, since it is not reset
// here.
bool TKnfData::ReadFromIni(IVeskIni &RIni, const QString &Dateiname)
{
    QString key;
    // 1-3: the generic passes over the key tables.
    for (int i = 0; i < kKfgBooleansAnzahl; ++i) {
        const TKfgBooleanInfo &info = KfgBooleanInfo[size_t(i)];
        SetzeIniAbschnitt(RIni, info.Abschnitt);
        // KeyOkRead decides whether the entry is read and supplies the key name; an entry it
        // refuses keeps its present value.
        if (KeyOkRead(info.Key, key))
            SetBool(TKfgBooleans(i), RIni.ReadBool(key, info.Default));
    }
    for (int i = 0; i < kKfgIntegersAnzahl; ++i) {
        const TKfgIntegersInfo &info = KfgIntegersInfo[size_t(i)];
        SetzeIniAbschnitt(RIni, info.Abschnitt);
        if (KeyOkRead(info.Key, key))
            SetInt(TKfgIntegers(i), RIni.ReadIntegerMinMax(key, info.Min, info.Max, info.Default));
    }
    for (TKfgIntegers k : kZielEinstellungen)
        if (GetInt(k) == 6)
            SetInt(k, 1);
    for (int i = 0; i < kKfgStringsAnzahl; ++i) {
        const TKfgStringsInfo &info = KfgStringsInfo[size_t(i)];
        SetzeIniAbschnitt(RIni, info.Abschnitt);
        if (KeyOkRead(info.Key, key))
            SetString(TKfgStrings(i), RIni.ReadString(key, info.Default.toString()));
    }
    // 4: the program folder, whatever the file said.
    SetString(ksVerzExe, GlobalState.folder(vt1Exe));
    // 5, 6: file version and command visibility.
    SetzeIniAbschnitt(RIni, iaVerschiedenes);
    // A file without a version counts as 2048, above both migration limits, so its templates are
    // left alone.
    const uint32_t version = RIni.ReadLongWord(QStringLiteral("Version"), 2048);
    // Set first, so that the default serves as the fallback of the read that follows.
    FSymbole = SymboleDefault();
    SetSymboleText(RIni.ReadString(QStringLiteral("Symbole"), FSymbole));
    // 7: the write lock.
    RIni.SetWriteDisabled(RIni.WriteDisabled() || GetBool(kbSaveDisabled));
    // 8: translation orders 1..3.
    SetzeIniAbschnitt(RIni, iaReihenfolgen);
    for (const OrderKey &o : kOrdnungen) {
        // An empty or missing value leaves the order as it is, and an order that does not exist is
        // passed over.
        const QString v = RIni.ReadString(QString::fromUtf16(o.Key), QString());
        if (!v.isEmpty() && KfgData.Reihenfolgen[size_t(o.Nr)])
            ordnungLesen(*KfgData.Reihenfolgen[size_t(o.Nr)], v);
    }
    // 9: Bible paths 1..10.
    SetzeIniAbschnitt(RIni, iaPfade);
    // Starts at 1, although WriteToIni stores index 0 as well.
    for (int i = 1; i <= 10; ++i)
        Set_BibPfade(TBibPfadeIndex(i),
                     RIni.ReadString(QString::fromUtf16(kPfadSchluessel[i]), QString()));
    // 10: display templates -8..9.
    SetzeIniAbschnitt(RIni, iaVorlagen);
    // The templates 1 to 9 are set here and again by leseVorlagenDefinition, which must run
    // afterwards so that its name, Arten and Vers win. For -8 to 0 this pass is the one that
    // counts.
    for (int n = -8; n <= 9; ++n) {
        const QString p = VorlagenSchluessel(n);
        TStil &s = Vorlage(n);
        s.Bez = RIni.ReadString(p + QStringLiteral("_Bez"), QString());
        s.Arten = RIni.ReadLongWord(p + QStringLiteral("_Arten"), kVorlageArtenStandard);
        s.Vers = uint16_t(RIni.ReadLongWord(p + QStringLiteral("_Vers"), 48));
    }
    // 11: template definitions 1..18.
    leseVorlagenDefinition(RIni);
    // 12: template assignment.
    SetzeIniAbschnitt(RIni, iaVorlagenZuordnung);
    // The list is rebuilt from the file, so old entries go first. Reading ends at the first number
    // without a value; anything stored behind a gap is not reached.
    VorlagenZuordnung->Data.clear();
    // Beyond line 99 the keys have three digits, as writing gives them.
    for (int i = 0;; ++i) {
        const QString v = RIni.ReadString(zweiStellen(i), QString());
        if (v.isEmpty())
            break;
        VorlagenZuordnung->AddIniString(v, 0);
    }
    // 13: display fonts 0..54.
    SetzeIniAbschnitt(RIni, iaDarstellung);
    for (int i = 0; i < kDarstellungSchriften; ++i) {
        // The key carries the table's number and not the loop index: index 21 reads "D030".
        const QString k = QStringLiteral("D%1").arg(SchriftSchluesselNr(i), 3, 10,
                                                    QLatin1Char('0'));
        StringToSchriftTA(RIni.ReadString(k, SchriftStandardText(i)),
                          KfgData.Darstellung.SchriftenTA[size_t(i)]);
    }
    // 14: song layout: defaults, the [Lied] choices, the page, then the text.
    {
        // The defaults are laid down first, then the settings that influence them, and the
        // measures are computed last. ReadDimension then works on this prepared record, so
        // swapping the two would let the defaults overwrite the stored layout.
        TDimensions &d = KfgLied.DaDimensions;
        d.InitDimensions(GetBool(kbLiedAllgRand));
        d.MitRand = GetBool(kbLiedAllgRand);
        d.LiedSchrift[2].SollEin = GetBool(kbLiedAllgStdAkkordEin);
        d.AkkordRegion = GetInt(kiLiedAkkoStandardRegion);
        TAkkordModeFlags &m = d.AkkordModi;
        m.AlterationHoch = GetBool(kbLiedAkkoAlterationHoch);
        m.AlterationLang = GetBool(kbLiedAkkoAlterationLang);
        m.MollKlein = GetBool(kbLiedAkkoMollKlein);
        m.ZusatzHoch = GetBool(kbLiedAkkoZusatzHoch);
        m.BasstonKlein = GetBool(kbLiedAkkoBasstonKlein);
        // Only 0 to 2 are values of TAkkModeOutB; any other number leaves the mode as it was
        // instead of forming an invalid enum value.
        const int32_t outB = GetInt(kiLiedAkkModeOutB);
        if (outB >= 0 && outB <= 2)
            m.AkkModeOutB = TAkkModeOutB(outB);
        InitSeitenlayout(d);
        d.MasseBerechnen();
    }
    SetzeIniAbschnitt(RIni, iaLied);
    RIni.ReadDimension(KfgLied.DaDimensions);
    // 15: highlights.
    SetzeIniAbschnitt(RIni, iaHervorhebung);
    for (int i = 1; i <= 5; ++i) {
        // The fallback for highlight 1 is program text 90301, and so on up to 90305. value() gives
        // an empty text for a missing field, which leads to the standard colour and an empty name.
        const QStringList f = KfgFelder(RIni.ReadString(zweiStellen(i), holeText(90300 + i)));
        TKfgHervorhebung &h = KfgData.Hervorhebungen[size_t(i - 1)];
        h.Farbe = uint32_t(zahl(f.value(0), kHervorhebungFarbeStandard));
        h.Bezeichnung = f.value(1).left(kHervorhebungBezMax);
    }
    // 16: address card.
    SetzeIniAbschnitt(RIni, iaAdresskartei);
    // Keys count from 1 and the arrays from 0, so "Eingabefeld1" belongs to slot 0.
    for (int i = 1; i <= 10; ++i) {
        const QString n = QString::number(i);
        Adresskartei.Eingabefelder[size_t(i - 1)] =
            RIni.ReadString(QStringLiteral("Eingabefeld") + n, QStringLiteral("#")).left(255);
        Adresskartei.Markierungen[size_t(i - 1)] =
            RIni.ReadString(QStringLiteral("Markierung") + n, QStringLiteral("#")).left(255);
        Adresskartei.EfBreite[size_t(i - 1)] = RIni.ReadInteger(QStringLiteral("EfBreite") + n, 0);
        Adresskartei.MfBreite[size_t(i - 1)] = RIni.ReadInteger(QStringLiteral("MfBreite") + n, 0);
    }
    Adresskartei.Sortierung = RIni.ReadInteger(QStringLiteral("Sortierung"), 0);
    // 17: calendar.
    SetzeIniAbschnitt(RIni, iaTermine);
    Termine.NurFeiertage = RIni.ReadBool(QStringLiteral("NurFeiertage"), false);
    Termine.VorlageAusgefuellt = RIni.ReadBool(QStringLiteral("VorlageAusgefuellt"), false);
    // 18: map and song templates.
    SetzeIniAbschnitt(RIni, iaKarteVorlagen);
    // Fewer than ten lines count as no usable list and are replaced as a whole by the standard
    // set; lines that were read are not mixed with it. The song templates follow the same rule
    // with three.
    KfgData.KarteVorlagen.clear();
    RIni.ReadNumberedList(KfgData.KarteVorlagen, QString());
    if (KfgData.KarteVorlagen.size() < 10)
        KfgData.KarteVorlagen = StandardKarteVorlagen();
    SetzeIniAbschnitt(RIni, iaLiedVorlagen);
    KfgData.LiedVorlagen.clear();
    RIni.ReadNumberedList(KfgData.LiedVorlagen, QString());
    if (KfgData.LiedVorlagen.size() < 3)
        KfgData.LiedVorlagen = StandardLiedVorlagen();
    // 19: migrations of older file versions.
    if (version <= 1044)
        for (int n = -8; n <= 9; ++n)
            if (Vorlage(n).Arten & 1u)
                Vorlage(n).Arten |= 1536u;
    // A file up to 1044 passes through the step above and this one, in that order. Only templates
    // with bit 0 set are touched: bits 13 and 15 are set and bit 14 is cleared, so 0x4001 becomes
    // 0xA001. This step begins at -5, the earlier one at -8.
    if (version <= 1280)
        for (int n = -5; n <= 9; ++n)
            if (Vorlage(n).Arten & 1u)
                Vorlage(n).Arten = (Vorlage(n).Arten | (1u << 13) | (1u << 15)) & ~(1u << 14);
    // 20-22.
    VersionX2 = 1281;
    // Loading does not count as a change. VersionX2 now lies just above the last migration limit
    // of 1280, so a file written from these values is not migrated again.
    KfgChanged = false;
    // Taken before GlobalReadTextausgaben, so an error number set in there does not alter the
    // result.
    const bool ergebnis = GlobalFehlerNr == 0;
    GlobalReadTextausgaben(Dateiname);
    NachDemLesen();
    return ergebnis;
}

// Does nothing while writing is disabled. The values go out section by section, so an exception
// leaves WIni with the part written so far; it is caught here and turned into the program's error
// state instead of reaching the caller.
void TKnfData::WriteToIni(IVeskIni &WIni)
{
    if (WIni.WriteDisabled())
        return;
    try {
        QString key;
        // 1: the generic values.
        for (int i = 0; i < kKfgBooleansAnzahl; ++i) {
            const TKfgBooleanInfo &info = KfgBooleanInfo[size_t(i)];
            // KeyOkWrite may refuse a key, in which case whatever the file holds for it stays
            // untouched.
            if (KeyOkWrite(info.Key, key)) {
                SetzeIniAbschnitt(WIni, info.Abschnitt);
                WIni.WriteBool(key, GetBool(TKfgBooleans(i)));
            }
        }
        for (int i = 0; i < kKfgIntegersAnzahl; ++i) {
            const TKfgIntegersInfo &info = KfgIntegersInfo[size_t(i)];
            if (KeyOkWrite(info.Key, key)) {
                SetzeIniAbschnitt(WIni, info.Abschnitt);
                WIni.WriteInteger(key, GetInt(TKfgIntegers(i)));
            }
        }
        for (int i = 0; i < kKfgStringsAnzahl; ++i) {
            const TKfgStringsInfo &info = KfgStringsInfo[size_t(i)];
            if (KeyOkWrite(info.Key, key)) {
                SetzeIniAbschnitt(WIni, info.Abschnitt);
                WIni.WriteString(key, GetString(TKfgStrings(i)));
            }
        }
        // 2: version and command visibility.
        SetzeIniAbschnitt(WIni, iaVerschiedenes);
        WIni.WriteWordHex(QStringLiteral("Version"), VersionX2);
        WIni.WriteString(QStringLiteral("Symbole"), FSymbole);
        // 3: translation orders.
        SetzeIniAbschnitt(WIni, iaReihenfolgen);
        for (const OrderKey &o : kOrdnungen) {
            const auto &r = KfgData.Reihenfolgen[size_t(o.Nr)];
            if (!r)
                continue;
            // Writes the four-digit format that ordnungLesen knows by its "W": the items 1 and 2
            // give "W00010002". Only the low 16 bits of an item are kept. An empty order gives a
            // bare "W", which is not an empty value and therefore clears the order when read back.
            QString v = QStringLiteral("W");
            for (int i = 0; i < r->Count(); ++i)
                v += hex(uint32_t(r->GetItems(i)) & 0xFFFFu, 4);
            WIni.WriteString(QString::fromUtf16(o.Key), v);
        }
        // 4: paths 0..10.
        SetzeIniAbschnitt(WIni, iaPfade);
        for (int i = 0; i <= 10; ++i)
            WIni.WriteString(QString::fromUtf16(kPfadSchluessel[i]),
                             Get_BibPfade(TBibPfadeIndex(i)));
        // The templates read from [Vorlagen] go back there, so that no edit is lost.
        SetzeIniAbschnitt(WIni, iaVorlagen);
        for (int n = -8; n <= 9; ++n) {
            const QString p = VorlagenSchluessel(n);
            const TStil &s = Vorlage(n);
            WIni.WriteString(p + QStringLiteral("_Bez"), s.Bez);
            WIni.WriteString(p + QStringLiteral("_Arten"), QString::number(s.Arten));
            WIni.WriteString(p + QStringLiteral("_Vers"), QString::number(s.Vers));
        }
        // 5: template definitions.
        schreibeVorlagenDefinition(WIni);
        // 6: template assignment, anew.
        WIni.EraseSection(IniAbschnittNamen[iaVorlagenZuordnung].toString());
        // The section was erased first because a shorter list would otherwise leave its old higher
        // numbers behind, and the read loop would take them up as further entries.
        SetzeIniAbschnitt(WIni, iaVorlagenZuordnung);
        for (int i = 0; i < VorlagenZuordnung->Count(); ++i) {
            const QString t = VorlagenZuordnung->GetIniString(i);
            if (t.isEmpty())
                WIni.DeleteValue(zweiStellen(i));
            else
                WIni.WriteString(zweiStellen(i), t);
        }
        // 7: display fonts.
        SetzeIniAbschnitt(WIni, iaDarstellung);
        for (int i = 0; i < kDarstellungSchriften; ++i) {
            const TSchriftTA &s = KfgData.Darstellung.SchriftenTA[size_t(i)];
            // Fonts whose name begins with "(" are not written, so the file keeps its earlier
            // entry for them, if there is one.
            if (s.Name.startsWith(u'('))
                continue;
            WIni.WriteString(
                QStringLiteral("D%1").arg(SchriftSchluesselNr(i), 3, 10, QLatin1Char('0')),
                SchriftTAZuString(s));
        }
        // 8: song layout.
        SetzeIniAbschnitt(WIni, iaLied);
        WIni.WriteDimension(KfgLied.DaDimensions);
        // 9: highlights.
        SetzeIniAbschnitt(WIni, iaHervorhebung);
        for (int i = 1; i <= 5; ++i) {
            const TKfgHervorhebung &h = KfgData.Hervorhebungen[size_t(i - 1)];
            // The bar after the colour lets the name contain commas, since KfgFelder splits at the
            // separator it meets first.
            WIni.WriteString(zweiStellen(i),
                             QLatin1Char('$') + hex(h.Farbe, 8) + QLatin1Char('|') + h.Bezeichnung);
        }
        // 10: address card, once it has been set up.
        if (Adresskartei.EfBreite[0] != 0) {
            // The width of the first input field serves as the sign of a set-up card. While it is
            // 0 the section is not written, so stored values are neither replaced by empty ones
            // nor removed.
            SetzeIniAbschnitt(WIni, iaAdresskartei);
            for (int i = 1; i <= 10; ++i) {
                const QString n = QString::number(i);
                WIni.WriteString(QStringLiteral("Eingabefeld") + n,
                                 Adresskartei.Eingabefelder[size_t(i - 1)]);
                WIni.WriteString(QStringLiteral("Markierung") + n,
                                 Adresskartei.Markierungen[size_t(i - 1)]);
                WIni.WriteInteger(QStringLiteral("EfBreite") + n,
                                  Adresskartei.EfBreite[size_t(i - 1)]);
                WIni.WriteInteger(QStringLiteral("MfBreite") + n,
                                  Adresskartei.MfBreite[size_t(i - 1)]);
            }
            WIni.WriteInteger(QStringLiteral("Sortierung"), Adresskartei.Sortierung);
        }
        // 11: calendar.
        SetzeIniAbschnitt(WIni, iaTermine);
        WIni.WriteBool(QStringLiteral("NurFeiertage"), Termine.NurFeiertage);
        WIni.WriteBool(QStringLiteral("VorlageAusgefuellt"), Termine.VorlageAusgefuellt);
        // 12: template lists.
        SetzeIniAbschnitt(WIni, iaKarteVorlagen);
        WIni.WriteNumberedList(KfgData.KarteVorlagen);
        SetzeIniAbschnitt(WIni, iaLiedVorlagen);
        WIni.WriteNumberedList(KfgData.LiedVorlagen);
        // 13, 14.
        KfgChanged = false;
        // The error number is cleared once the settings are out, so that one found afterwards
        // stems from the last steps. An exception before this point skips the reset of KfgChanged
        // too, and the settings still count as unsaved.
        SetzeFehler(0);
        GlobalWriteTextausgaben(WIni);
        Clean(WIni);
    } catch (const std::exception &) {
        // Names the file of this object, even when WIni was opened on another one.
        SetzeFehlerMitText(feSchreibfehler, FIniFilename);
    }
}

// DeleteValue refers to the section chosen just before it, while EraseSection is given the
// section's name. The current section is no longer the caller's afterwards, which is why
// WriteToIni calls this last.
void TKnfData::Clean(IIni &Ini)
{
    Ini.SetCurSubKey(QStringLiteral("Verschiedenes"));
    Ini.DeleteValue(QStringLiteral("ToolbarD"));
    Ini.SetCurSubKey(QStringLiteral("Oem"));
    Ini.DeleteValue(QStringLiteral("PrgMittelName"));
    Ini.DeleteValue(QStringLiteral("OemTyp"));
    for (const char *s : {"VorlageAnzeige", "VorlageTextv", "VorlageTransfer", "VorlageParSt",
                          "VorlageAnmerk", "Ausgaben", "Komponenten"})
        Ini.EraseSection(QString::fromLatin1(s));
}
