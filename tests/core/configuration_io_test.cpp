/*
 * Takes vesk.ini through the configuration and back in a temporary folder: a test writes a file,
 * lies() reads it into a new TKnfData, schreibeZurueck() writes it out, and the text on disk is
 * compared. Covered are defaults, the migration of older files, the song layout, a redirected
 * folder, the write lock and failing writes. The fixture first sets up the global services,
 * folders and language that reading draws on. The current configuration is also registered in
 * GlobalState, from which the tests detach it.
 */
#include "core/vocabulary/program_texts.h"
#include "core/configuration_io.h"

#include "core/code_pages.h"
#include "core/di_container.h"
#include "core/language.h"
#include "core/program_state.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "core/vocabulary/work_catalogue.h"
#include "textengine/works/engine_services.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace {

// Flattens an order into plain numbers so that it can be compared with a literal list.
std::vector<int32_t> nummern(const std::shared_ptr<IReihenfolge> &o)
{
    std::vector<int32_t> r;
    for (int i = 0; i < o->Count(); ++i)
        r.push_back(o->GetItems(i));
    return r;
}

// The sections of a settings file, each with its bytes from its header line
// to the next one, without the blank lines between sections.
std::map<QByteArray, QByteArray> sectionsOf(const QByteArray &file)
{
    // Keyed by header line, so comparing two maps ignores the order of the sections in the file.
    std::map<QByteArray, QByteArray> sections;
    QByteArray name, body;
    auto keep = [&] {
        // Lines before the first header have no name and are dropped.
        if (!name.isEmpty())
            sections[name] = body.trimmed();
    };
    // With the mark left in place the first line would not begin with '[' and its section would be
    // missed.
    const QByteArray text = file.startsWith("\xEF\xBB\xBF") ? file.mid(3) : file;
    for (const QByteArray &line : text.split('\n')) {
        if (line.startsWith('[')) {
            keep();
            name = line.trimmed();
            // Cleared before the line is added below, so a header belongs to its own section.
            body.clear();
        }
        body += line + '\n';
    }
    // No further header follows the last section, so it has to be stored here.
    keep();
    return sections;
}

class ConfigurationIo : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        GlobalDiContainer.RegisterType<IReihenfolge>([] { return std::make_shared<TBibNrListeOf<IReihenfolge>>(); });
        installTextEngineServices();
        GlobalState.Init();
        GlobalState.F->SetFolder(vt1Exe, QStringLiteral("/opt/tavro"));
        GlobalState.ExeVersion = QStringLiteral("11.00.07.01");
        lang = std::make_unique<TLang>();
        // The language is loaded with the program folder pointing into the build tree. Afterwards
        // the folder goes back to the made-up path, which ReadsAnOlderFile expects to find in
        // ksVerzExe.
        GlobalState.F->SetFolder(vt1Exe, QStringLiteral(VESK_BINARY_DIR "/apps/veskmain"));
        lang->LangCreate(QString(), QStringLiteral("OvDeu"));
        GlobalState.F->SetFolder(vt1Exe, QStringLiteral("/opt/tavro"));
        // schreibeZurueck() expects error number 0, so nothing left over from the setup may
        // remain.
        LoescheFehler();
    }
    void TearDown() override
    {
        lang.reset();
        resetEngineHooks();
        GlobalState.Done();
        LoescheFehler();
    }
    // Writes vesk.ini as an older version left it: Windows-1252, no BOM.
    void schreibe(const QString &text, const QString &ordner = QString())
    {
        // An empty folder name means the fixture's own folder.
        const QString o = ordner.isEmpty() ? dir.path() : ordner;
        QFile f(o + QStringLiteral("/vesk.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QString t = text;
        // The text must come with bare "\n", otherwise the carriage return would be doubled.
        t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        f.write(unicodeToAnsi(t));
    }
    // The bytes as they stand on disk, byte-order mark included; empty when the file cannot be
    // opened.
    QByteArray roh() const
    {
        QFile f(dir.path() + QStringLiteral("/vesk.ini"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Decodes as UTF-8, which suits files the configuration has written and plain ASCII. Umlauts
    // as schreibe() stores them would not survive.
    QString datei() const
    {
        QFile f(dir.path() + QStringLiteral("/vesk.ini"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll());
    }
    // Registers the new object before reading into it. GlobalState gets a bare pointer, while the
    // caller owns the object. Reading must report success even when there is no file, since
    // several tests start from an empty folder.
    std::unique_ptr<TKnfData> lies()
    {
        auto k = std::make_unique<TKnfData>(dir.path());
        GlobalState.SetKfg(k.get());
        EXPECT_TRUE(k->ReadFromIni(*k->KfgIni(), k->IniFilename()));
        return k;
    }
    // The error number is checked before the flush; tests look at the file only after it.
    void schreibeZurueck(TKnfData &k)
    {
        k.WriteToIni(*k.KfgIni());
        EXPECT_EQ(int32_t(GlobalFehlerNr), 0);
        k.KfgIni()->FlushFile();
    }

    QTemporaryDir dir;
    std::unique_ptr<TLang> lang;
};

// Mixes good entries with ones that need special care: a value out of range (Konvention=5),
// retired targets (6), an order in an older spelling (0A0607), quoted fields parted by commas, and
// a colour that is no number. Version 1044 is low enough for the template migrations to apply.
// Changing an entry here affects both the reading test and the test that writes the file back.
const char *kAlteDatei = R"([Verschiedenes]
Version=1044
Konvention=5
MausradAnzeige=6
ToolbarD=alt
NotizZeichen=*
[Sonstiges]
ZielStelle=6
ZielBegriff=6
ZielInhalt=5
[Diagramm]
Titel=0
Relativ=1
[Oem]
PrgMittelName=Alt
OemTyp=3
[Reihenfolgen]
Auswahl=W00060007
Verweise=0A0607
[Pfade]
InstVerz=/media/cd
Andere=/daten/andere
[Vorlagen]
M8_Bez=Alte Vorlage
M8_Arten=1
M5_Arten=$4001
0_Arten=2
[VorlagenDefinition]
1=$00000001,$0030,Eigene,«,»,[,],1,2,$0F,$03
2=reserviert
3=
[VorlagenZuordnung]
00=0,1,1,4,4,4,7,9,9,8,
01=2,2,2,2,2,2,2,2,2,2,
[Darstellung]
D001=255,000,000; 14,1,0,0,Arial,0,2
D195=000,000,000; 16,0,1,0,(Standard),0,0,0
[Hervorhebungen]
01="$000000FF","Rot"
02=abc|Zwei
[Textausgaben]
35_Kurzname=Test
35_Langname=Prüfausgabe
35_BuchMin=40
35_Font=2
500_Kurzname=weit
x_Kurzname=keine Zahl
[VorlageAnzeige]
a=1
[Komponenten]
b=2
[Komponenten32]
c=3
)";

TEST_F(ConfigurationIo, ReadsAnOlderFile)
{
    schreibe(QString::fromUtf8(kAlteDatei));
    auto k = lies();
    EXPECT_TRUE(k->IniFileExists());
    EXPECT_EQ(k->GetInt(kiKonvention), 0);   // out of range: default
    EXPECT_EQ(k->GetInt(kiSsZielStelle), 1); // retired target 6
    EXPECT_EQ(k->GetInt(kiSsZielBegriff), 1);
    EXPECT_EQ(k->GetInt(kiSsZielInhalt), 5);
    EXPECT_EQ(k->GetInt(kiMausradAnzeige), 6); // not a target setting
    EXPECT_FALSE(k->GetBool(kbDiagrammTitel));
    EXPECT_TRUE(k->GetBool(kbDiagrammRelativ));
    EXPECT_EQ(k->GetString(ksVerzExe), QStringLiteral("/opt/tavro"));
    EXPECT_EQ(GlobalNotizZeichen, QStringLiteral("*"));
    // 1281 is 0x0501, the form in which the version is written back.
    EXPECT_EQ(k->VersionX2, 1281);
    EXPECT_EQ(k->Symbole(), SymboleDefault());
    // Four digits for each work after the W: 0006 and 0007. The older spelling in the next line
    // uses two digits after 0A and gives the same order.
    EXPECT_EQ(nummern(k->KfgData.Reihenfolgen[1]), (std::vector<int32_t>{6, 7}));
    EXPECT_EQ(nummern(k->KfgData.Reihenfolgen[2]), (std::vector<int32_t>{6, 7}));
    EXPECT_EQ(k->Get_BibPfade(exInst), QStringLiteral("/media/cd"));
    EXPECT_EQ(k->Get_BibPfade(exAndere), QStringLiteral("/daten/andere"));

    // Template definitions: own fields, the language default for an empty or
    // "reserviert" value.
    const TStil &t1 = k->Vorlage(1);
    EXPECT_EQ(t1.Bez, QStringLiteral("Eigene"));
    EXPECT_EQ(t1.TextVorne, QStringLiteral("«"));
    EXPECT_EQ(t1.AngabeHinten, QStringLiteral("]"));
    EXPECT_EQ(t1.ZusSt.Vor, 1);
    EXPECT_EQ(t1.ZusSt.Nach, 2);
    EXPECT_EQ(t1.Hervorhebungen, 0x0Fu);
    EXPECT_EQ(t1.Unterstreichungen, 0x03u);
    EXPECT_EQ(k->Vorlage(2).Bez, QStringLiteral("Volltext ohne Verweise"));
    EXPECT_EQ(k->Vorlage(3).Bez, QStringLiteral("Überschriften (Inhaltsübersicht)"));
    EXPECT_EQ(k->Vorlage(3).TextVorne, QStringLiteral("„"));
    EXPECT_EQ(k->Vorlage(3).TextHinten, QStringLiteral("“ "));
    EXPECT_EQ(k->Vorlage(3).Hervorhebungen, 0xFFFFFFFFu);
    EXPECT_EQ(k->Vorlage(9).Bez, QStringLiteral("Für den Export"));
    EXPECT_EQ(k->Vorlage(9).Hervorhebungen, 0xFFu);
    // The bits added here are already contained in 0xFFFFBFFF, so the expected mask is every bit
    // except 14.
    EXPECT_EQ(k->Vorlage(11).Arten, 0xFFFFBFFFu | 1536u | (1u << 13) | (1u << 15));
    // M stands for the minus sign in the key: M8 is template -8.
    EXPECT_EQ(k->Vorlage(-8).Bez, QStringLiteral("Alte Vorlage"));

    EXPECT_EQ(k->VorlagenZuordnung->Count(), 2);
    const TSchriftTA &d1 = k->KfgData.Darstellung.SchriftenTA[1];
    // The file lists red, green and blue, while the number keeps red in its lowest byte:
    // 255,000,000 becomes 0x0000FF.
    EXPECT_EQ(d1.Farbe, 0x0000FFu);
    EXPECT_EQ(d1.Hoehe, 14);
    EXPECT_EQ(d1.Name, QStringLiteral("Arial"));
    // The file has no D002, so this is the default font.
    EXPECT_EQ(k->KfgData.Darstellung.SchriftenTA[2].Name, QStringLiteral("Segoe UI"));
    EXPECT_EQ(k->KfgData.Hervorhebungen[0].Farbe, 0xFFu);
    EXPECT_EQ(k->KfgData.Hervorhebungen[0].Bezeichnung, QStringLiteral("Rot"));
    // 15658734 is 0xEEEEEE, a light grey.
    EXPECT_EQ(k->KfgData.Hervorhebungen[1].Farbe, 15658734u); // not a number
    EXPECT_EQ(k->KfgData.Hervorhebungen[1].Bezeichnung, QStringLiteral("Zwei"));
    EXPECT_EQ(k->KfgData.Hervorhebungen[2].Farbe, 0x00408000u); // language default
    EXPECT_EQ(k->KfgData.Hervorhebungen[2].Bezeichnung, QStringLiteral("Hervorhebung 3"));
    EXPECT_EQ(k->Adresskartei.Eingabefelder[0], QStringLiteral("#"));
    EXPECT_EQ(k->KfgData.KarteVorlagen, StandardKarteVorlagen());
    EXPECT_EQ(k->KfgData.LiedVorlagen, StandardLiedVorlagen());

    // Entry numbers of this section are shifted by 110: 35 becomes work 145, as 40 becomes 150 in
    // a later test.
    const TBibDesc *d = GlobalDescHandler->HoleBibDescAnhandBibNr(145);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Kompname, QStringLiteral("Test"));
    // The file gives no separate abbreviation, and the short name serves for both.
    EXPECT_EQ(d->Textkuerzel, QStringLiteral("Test"));
    EXPECT_EQ(d->LName, QStringLiteral("Prüfausgabe"));
    EXPECT_EQ(d->BMin, 40);
    // Follows from 35_Font=2; a later test shows that font 1 marks a work as Greek.
    EXPECT_TRUE(d->Ist.Enthaelt(tis2Hebraeisch));
    EXPECT_TRUE(d->Ist.Enthaelt(tis2NichtCodeSeg));
}

TEST_F(ConfigurationIo, TemplateMigrationsByFileVersion)
{
    struct Fall {
        int version;
        int vorlage;
        uint32_t vorher;
        uint32_t nachher;
    };
    // Together 0xA000.
    const uint32_t b13_15 = (1u << 13) | (1u << 15);
    // Bit 0 is the condition: the row with the value 2 stays as it is. In the rows of version 1044
    // the others gain 1536 = 512 + 1024, and -5 also gains bits 13 and 15: 1 + 0x600 + 0xA000 =
    // 0xA601. At version 1280 only the second step is left, and from 1281 on nothing changes, not
    // even a set bit 14.
    const Fall faelle[] = {
        {1044, -8, 1, 1 | 1536}, // -8..-6 only get bits 9 and 10
        {1044, -5, 1, 1 | 1536 | b13_15},
        {1044, 0, 2, 2},                        // bit 0 not set
        {1280, -5, 1 | (1u << 14), 1 | b13_15}, // bit 14 cleared
        {1280, -8, 1, 1},
        {1281, -5, 1, 1},
        {2048, 0, 1 | (1u << 14), 1 | (1u << 14)},
    };
    for (const Fall &f : faelle) {
        // The key is built by the same function the configuration offers, so -5 is written as
        // M5_Arten.
        schreibe(QStringLiteral("[Verschiedenes]\nVersion=%1\n[Vorlagen]\n%2_Arten=%3\n")
                     .arg(f.version)
                     .arg(VorlagenSchluessel(f.vorlage))
                     .arg(f.vorher));
        auto k = lies();
        EXPECT_EQ(k->Vorlage(f.vorlage).Arten, f.nachher) << f.version << " " << f.vorlage;
        // Detached while the object still exists; it is destroyed at the end of this pass.
        GlobalState.SetKfg(nullptr);
    }
}

TEST_F(ConfigurationIo, WritingAfterReadingKeepsWhatWasRead)
{
    schreibe(QString::fromUtf8(kAlteDatei));
    {
        // The block ends the first configuration, so the later read depends on the file alone.
        auto k = lies();
        schreibeZurueck(*k);
        GlobalState.SetKfg(nullptr);
    }
    const QString t = datei();
    const QByteArray written = roh();
    // The file came without a mark in Windows-1252 and leaves as UTF-8 with one.
    EXPECT_TRUE(written.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(t.contains(QStringLiteral("Version=0x0501\r\n")));
    // The default takes the place of the invalid 5 on disk too.
    EXPECT_TRUE(t.contains(QStringLiteral("Konvention=0\r\n")));
    EXPECT_TRUE(t.contains(QStringLiteral("Auswahl=W00060007\r\n")));
    // Read as 0A0607 and written in the newer spelling.
    EXPECT_TRUE(t.contains(QStringLiteral("Verweise=W00060007\r\n")));
    // The entry was read with one value fewer and is filled up with a trailing 0.
    EXPECT_TRUE(t.contains(QStringLiteral("D001=255,000,000; 14,1,0,0,Arial,0,2,0\r\n")));
    EXPECT_TRUE(t.contains(QStringLiteral("D002=240,000,000; 20,1,0,0,Segoe UI,0,2,0\r\n")));
    EXPECT_TRUE(t.contains(QStringLiteral("D000=000,000,000\r\n")));
    EXPECT_TRUE(t.contains(
        QStringLiteral("D195=000,000,000; 16,0,1,0,(Standard),0,0,0"))); // kept as it was
    // Quotes and commas are replaced by the separator "|".
    EXPECT_TRUE(t.contains(QStringLiteral("01=$000000FF|Rot\r\n")));
    // The first field is the migrated mask: 0x0001 + 0x0600 + 0xA000 = 0xA601.
    EXPECT_TRUE(t.contains(QStringLiteral("1=$0000A601|$0030|Eigene|«|»|[|]|1|2|$0F|$03\r\n")));
    EXPECT_TRUE(t.contains(QStringLiteral("M8_Bez=Alte Vorlage\r\n")));
    EXPECT_TRUE(t.contains(QStringLiteral("35_Kurzname=Test\r\n")));
    EXPECT_TRUE(t.contains(QStringLiteral("35_Langname=Prüfausgabe\r\n")));
    EXPECT_TRUE(t.contains(QStringLiteral("[Komponenten32]")));
    // Entries and sections that a write removes, in contrast to [Komponenten32] above.
    for (const char *weg :
         {"ToolbarD", "PrgMittelName", "OemTyp", "[VorlageAnzeige]", "[Komponenten]\r\n"})
        EXPECT_FALSE(t.contains(QLatin1String(weg))) << weg;
    // Erased and written anew, the assignment stands at the end.
    EXPECT_GT(t.indexOf(QStringLiteral("[VorlagenZuordnung]")),
              t.indexOf(QStringLiteral("[Darstellung]")));
    EXPECT_FALSE(t.contains(QStringLiteral("[Adresskartei]"))); // never set up

    // A second read gives the same configuration, and writing it again
    // changes no section. Only the assignment, erased and written anew,
    // moves behind the sections that the first write added; from then on the
    // file stays as it is.
    auto k = lies();
    EXPECT_EQ(k->Vorlage(1).Arten, 0x0000A601u); // migrated once, not again
    EXPECT_EQ(k->Vorlage(-8).Arten, 1u | 1536u);
    EXPECT_FALSE(k->GetBool(kbDiagrammTitel));
    EXPECT_TRUE(k->GetBool(kbDiagrammRelativ));
    EXPECT_FALSE(k->GetBool(kbDiagrammBuecherOhne));
    // Not in the old file, so this is the default after a write and a read.
    EXPECT_TRUE(k->GetBool(kbDiagrammRaster));
    EXPECT_EQ(nummern(k->KfgData.Reihenfolgen[2]), (std::vector<int32_t>{6, 7}));
    EXPECT_EQ(k->KfgData.Hervorhebungen[1].Bezeichnung, QStringLiteral("Zwei"));
    k->WriteToIni(*k->KfgIni());
    k->KfgIni()->FlushFile();
    const QByteArray again = roh();
    // Equal size and equal sections leave a different order as the only possible change.
    EXPECT_EQ(again.size(), written.size());
    EXPECT_EQ(sectionsOf(again), sectionsOf(written));
    EXPECT_GT(again.indexOf("[VorlagenZuordnung]"), again.indexOf("[Lied-Vorlagen]"));
    k->WriteToIni(*k->KfgIni());
    k->KfgIni()->FlushFile();
    // Compared byte for byte: the order has settled by now.
    EXPECT_EQ(roh(), again);
    GlobalState.SetKfg(nullptr);
}

TEST_F(ConfigurationIo, TemplateAssignmentOfManyWorksSurvivesTheNextStart)
{
    // More lines than two-digit keys can number: line 100 has the key "100".
    {
        // The folder is still empty, so the assignment starts without lines and the count of 121
        // below is the default line plus 120 works.
        auto k = lies();
        k->VorlagenZuordnung->AddBibNr(0); // the default line
        // The template numbers run through 1 to 18. Work 120 gets 120 % 18 + 1 = 13, the second
        // number in the line expected below.
        for (int bibNr = 1; bibNr <= 120; ++bibNr)
            k->VorlagenZuordnung->AddIniString(
                QStringLiteral("%1,%2,").arg(bibNr).arg(bibNr % 18 + 1), 0);
        ASSERT_EQ(k->VorlagenZuordnung->Count(), 121);
        schreibeZurueck(*k);
    }
    // Two numbers were given; the other eight of the line are filled in.
    EXPECT_TRUE(datei().contains(QStringLiteral("\r\n120=120,13,1,4,4,4,7,9,9,8,\r\n")));
    auto k = lies();
    ASSERT_EQ(k->VorlagenZuordnung->Count(), 121);
    // 99 and 100 lie on either side of the change from two to three digits, 1 and 120 at the ends.
    for (int bibNr : {1, 99, 100, 120}) {
        SCOPED_TRACE(bibNr);
        EXPECT_EQ(k->VorlagenZuordnung->HoleBibNr(bibNr), bibNr);
        EXPECT_EQ(k->VorlagenZuordnung->VorlagenummerAnhand(1, bibNr), bibNr % 18 + 1);
    }
    GlobalState.SetKfg(nullptr);
}

TEST_F(ConfigurationIo, ResultTargetsSurviveTheNextStart)
{
    struct Fall {
        // The number put into the file, and below it the one a new configuration reads from it.
        int gespeichert;
        int gelesen;
    };
    // 7, the side text display, is a default the input line and the side
    // windows offer; 6 is the retired target and reads as 1; out of range
    // gives the default.
    const Fall faelle[] = {{1, 1}, {5, 5}, {6, 1}, {7, 7}, {8, 2}, {0, 2}};
    // The four settings share one range and the default 2, so one table serves them all.
    for (TKfgIntegers einstellung :
         {kiSsEingabefeldZiel, kiSsZielInhalt, kiSsZielVerlauf, kiSsZielFavoriten})
        for (const Fall &f : faelle) {
            SCOPED_TRACE(testing::Message() << einstellung << ": " << f.gespeichert);
            {
                // The folder is not emptied between cases; the file of the previous pass is read
                // here and the value overwritten.
                auto k = lies();
                k->SetInt(einstellung, f.gespeichert);
                schreibeZurueck(*k);
            }
            auto k = lies();
            EXPECT_EQ(k->GetInt(einstellung), f.gelesen);
        }
    GlobalState.SetKfg(nullptr);
}

TEST_F(ConfigurationIo, MissingFileGivesDefaultsAndWritesThem)
{
    auto k = lies();
    EXPECT_FALSE(k->IniFileExists());
    // The default is 2, whereas the retired target 6 reads as 1; the two cases must not be merged.
    EXPECT_EQ(k->GetInt(kiSsZielStelle), 2);
    EXPECT_EQ(k->Vorlage(1).Bez, QStringLiteral("Volltextanzeige"));
    EXPECT_EQ(k->Vorlage(-8).Arten, 0xFFFFA7FFu);
    // Index 4 belongs to the key 05, which is checked in the written text below.
    EXPECT_EQ(k->KfgData.Hervorhebungen[4].Farbe, 0x00FF0000u);
    // Setting a single width is enough for the section to be written, with Sortierung=0 beside it.
    // The test with the older file leaves the cards alone and finds no such section.
    k->Adresskartei.EfBreite[0] = 120;
    schreibeZurueck(*k);
    const QString t = datei();
    EXPECT_TRUE(t.contains(QStringLiteral("EfBreite1=120\r\n")));
    EXPECT_TRUE(t.contains(QStringLiteral("Sortierung=0\r\n")));
    EXPECT_TRUE(t.contains(QStringLiteral("[Karte-Vorlagen]")));
    EXPECT_TRUE(
        t.contains(QStringLiteral("9=$FFFF39FF|$3034|Für den Export|„|“ |(|)|0|0|$FF|$03\r\n")));
    EXPECT_TRUE(t.contains(QStringLiteral("05=$00FF0000|Hervorhebung 5\r\n")));
    GlobalState.SetKfg(nullptr);
}

TEST_F(ConfigurationIo, SongLayoutFromTheLiedSection)
{
    // A fresh file: the built-in layout with the [Lied] choices and the
    // page of [Seitenlayout] (margins 10 mm each, so the picture is 190 mm
    // wide), written in full.
    {
        auto k = lies();
        const TDimensions &d = k->KfgLied.DaDimensions;
        EXPECT_TRUE(d.MitRand);
        EXPECT_EQ(d.AkkordRegion, 1);
        EXPECT_EQ(d.AkkordModi.AkkModeOutB, BbB);
        // In hundredths of a millimetre: 210 - 10 - 10 = 190 mm gives 19000, and the full page
        // width below is 21000.
        EXPECT_EQ(d.Liedlayout.BildbreiteMm, 19000);
        EXPECT_EQ(d.XSize, 21000);
        schreibeZurueck(*k);
        GlobalState.SetKfg(nullptr);
    }
    EXPECT_TRUE(datei().contains(QStringLiteral(
        "Darstellung=19000,1100,Segoe UI,900,Segoe UI,900,Segoe UI,1,1,2,90,100,100,100,100,100,"
        "100,0,0,0,1,0,0,0,1,0,1000,Segoe UI,1,0,0,0,900,Segoe UI,1,0,0,0,1600,Segoe UI,1,1,0,0,"
        "1600,Segoe UI,1,1,0,0,1,-1,100,1, Wk3:,1,0,0,1,1,0,1 , 16834,11907,10,10,10,10,"
        "\"A4 hochkant mit Akkorden (z.B. für Musiker)\",1, 1\r\n")))
        << qPrintable(datei());

    // The keys set the record; a short text keeps the chord options of the keys.
    schreibe(QStringLiteral("[Lied]\nAllgRand=0\nAllgStdAkkordEin=0\nAkkoAlterationHoch=1\n"
                            "AkkoMollKlein=0\nAkkoStandardRegion=3\nLiedAkkModeOutB=2\n"
                            "Darstellung=15000,1000,Arial,800,Arial,800,Arial,0,0,0\n"));
    auto k = lies();
    const TDimensions &d = k->KfgLied.DaDimensions;
    EXPECT_FALSE(d.MitRand);
    // Comes from AllgStdAkkordEin=0.
    EXPECT_FALSE(d.LiedSchrift[2].SollEin);
    EXPECT_TRUE(d.AkkordModi.AlterationHoch);
    EXPECT_FALSE(d.AkkordModi.MollKlein);
    EXPECT_EQ(d.AkkordRegion, 3);
    // The stored 2 must win over BbB, which the fresh file gave above.
    EXPECT_EQ(d.AkkordModi.AkkModeOutB, BH);
    EXPECT_EQ(d.LiedSchrift[1].SchriftName, "Arial");
    EXPECT_EQ(d.Umbruch.Kriterium, TKriterium::abschnitt);
    EXPECT_EQ(d.XSize, 19000); // BreiteFix of the defaults
    schreibeZurueck(*k);
    // The short text goes back with its ten values and is not filled up to the long form.
    EXPECT_TRUE(datei().contains(
        QStringLiteral("Darstellung=15000,1000,Arial,800,Arial,800,Arial,0,0,0\r\n")));
    GlobalState.SetKfg(nullptr);
}

TEST_F(ConfigurationIo, RedirectedSettingsFolder)
{
    QTemporaryDir ander;
    ASSERT_TRUE(ander.isValid());
    // The first file only points to the other folder. Its own NotizZeichen=A must not win over the
    // B stored there.
    schreibe(QStringLiteral("[Ini]\nIniverz=") + ander.path()
             + QStringLiteral("\n[Verschiedenes]\nNotizZeichen=A\n"));
    schreibe(QStringLiteral("[Verschiedenes]\nNotizZeichen=B\n"), ander.path());
    auto k = lies();
    EXPECT_EQ(k->IniDirectory(), ander.path());
    EXPECT_EQ(k->IniFilename(), ander.path() + QStringLiteral("/vesk.ini"));
    EXPECT_EQ(k->GetString(ksNotizZeichen), QStringLiteral("B"));
    EXPECT_EQ(GlobalVeskIni, k->KfgIni());
    k.reset();
    // Destroying the configuration must also clear the global pointer to its settings file, which
    // would otherwise dangle.
    EXPECT_EQ(GlobalVeskIni, nullptr);
    GlobalState.SetKfg(nullptr);
}

TEST_F(ConfigurationIo, WriteLockAndSavedCopy)
{
    schreibe(QStringLiteral("[Verschiedenes]\nNotizZeichen=A\nSaveDisabled=1\n"));
    const QString vorher = datei();
    auto k = lies();
    // Keeps a copy of the state just read; CheckData() compares with it and RestoreData() returns
    // to it.
    k->SaveData();
    EXPECT_TRUE(k->GetBool(kbSaveDisabled));
    EXPECT_TRUE(k->KfgIni()->WriteDisabled());
    k->SetString(ksNotizZeichen, QStringLiteral("Z"));
    k->WriteToIni(*k->KfgIni());
    // Neither the write nor the flush may touch the file while the lock is set.
    k->KfgIni()->FlushFile();
    EXPECT_EQ(datei(), vorher);
    k->SetString(ksNotizZeichen, QStringLiteral("Q"));
    EXPECT_FALSE(k->CheckData());
    k->RestoreData();
    EXPECT_TRUE(k->CheckData());
    // The global mirror of the setting has to follow the restored value.
    EXPECT_EQ(GlobalNotizZeichen, QStringLiteral("A"));
    k->SetDeskName(QStringLiteral("Pult"));
    EXPECT_TRUE(k->KfgChanged);
    EXPECT_EQ(k->SingleStringValue(QStringLiteral("Verschiedenes"), QStringLiteral("NotizZeichen"),
                                   QString()),
              QStringLiteral("A"));
    k->KfgData.Darstellung.SchriftenTA[3].Hoehe = 99;
    // A range whose start lies above its end changes nothing. The call below with 2 and 3 resets
    // font 3 as well, so the end is included.
    k->SchriftenZuruecksetzen(3, 2);
    EXPECT_EQ(k->KfgData.Darstellung.SchriftenTA[3].Hoehe, 99);
    k->SchriftenZuruecksetzen(2, 3);
    EXPECT_EQ(k->KfgData.Darstellung.SchriftenTA[3].Hoehe, 8);
    GlobalState.SetKfg(nullptr);
}

TEST_F(ConfigurationIo, TextEditionsReadWithTheEncodingOfTheFile)
{
    // Written by the settings engine: UTF-8 with a byte-order mark, the
    // section first in the file.
    QFile f(dir.path() + QStringLiteral("/vesk.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The literal is split after \x9F because the following "e" would be read as a hex digit. The
    // last section repeats a key with another value, which must not reach the work.
    f.write("\xEF\xBB\xBF[Textausgaben]\r\n40_Langname=Gr\xC3\xB6\xC3\x9F"
            "e Ausgabe\r\n40_Typ=1\r\n"
            "40_Ist=x\r\n41_Font=1\r\n[Verschiedenes]\r\n40_Langname=anders\r\n");
    f.close();
    auto k = lies();
    const TBibDesc *d = GlobalDescHandler->HoleBibDescAnhandBibNr(150);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->LName, QStringLiteral("Größe Ausgabe"));
    EXPECT_EQ(d->BMin, 50); // import type 1
    // The value "x" names no property; this one goes with type 1 and is written back as
    // 40_Ist=OlbRus.
    EXPECT_TRUE(d->Ist.Enthaelt(tisOlbRus));
    EXPECT_TRUE(GlobalDescHandler->HoleBibDescAnhandBibNr(151)->Ist.Enthaelt(tis2Griechisch));
    schreibeZurueck(*k);
    const QString t = datei();
    EXPECT_TRUE(t.contains(QStringLiteral("40_Langname=Größe Ausgabe\r\n")));
    EXPECT_TRUE(t.contains(QStringLiteral("40_Ist=OlbRus\r\n")));
    EXPECT_TRUE(t.contains(QStringLiteral("40_BuchMin=50\r\n")));
    GlobalState.SetKfg(nullptr);
}

// A settings file whose writes fail.
class KaputteIni : public TVeskIni {
public:
    using TVeskIni::TVeskIni;
    // Stands in for a full disk: the first string written raises the exception.
    void WriteString(const QString &, const QString &) override { throw EIniFileError("voll"); }
};

TEST_F(ConfigurationIo, WriteFailureBecomesError20)
{
    auto k = lies();
    KaputteIni ini(dir.filePath(QStringLiteral("anders.ini")));
    k->KfgChanged = true;
    k->WriteToIni(ini);
    EXPECT_EQ(int32_t(GlobalFehlerNr), 20);
    // The message names the configuration's own file although another one was passed in.
    EXPECT_EQ(GlobalFehlerText.get(), k->IniFilename());
    // The mark stays set after the failure, so the changes still count as unsaved.
    EXPECT_TRUE(k->KfgChanged);
    GlobalState.SetKfg(nullptr);
}

TEST(ConfigurationFields, SplitAtTheFirstSeparator)
{
    // The first separator outside quotes decides. Here it is the comma, so the "|" inside the
    // quotes stays text; in the next line it is the "|", so the comma stays.
    EXPECT_EQ(KfgFelder(QStringLiteral("\"$FF\",\"Name|x\"")), (QStringList{"$FF", "Name|x"}));
    EXPECT_EQ(KfgFelder(QStringLiteral("$FF|a,b|c")), (QStringList{"$FF", "a,b", "c"}));
    EXPECT_EQ(KfgFelder(QStringLiteral("nur")), QStringList{"nur"});
    EXPECT_EQ(VorlagenSchluessel(-8), QStringLiteral("M8"));
    EXPECT_EQ(VorlagenSchluessel(3), QStringLiteral("3"));
    // Key numbers do not run parallel to the index: 44 gives 195, but 47 gives 85.
    EXPECT_EQ(SchriftSchluesselNr(44), 195);
    EXPECT_EQ(SchriftSchluesselNr(47), 85);
    TSchriftTA s;
    s.Farbe = 0x0000FF;
    // With nothing but a colour set, the font part is left out, as in the D000 line of a written
    // file.
    EXPECT_EQ(SchriftTAZuString(s), QStringLiteral("255,000,000"));
    EXPECT_EQ(StandardLiedVorlagen()[2].left(6), QStringLiteral(" 9780,"));
    EXPECT_TRUE(StandardKarteVorlagen()[0].startsWith(QStringLiteral("\"Standard\",-1,")));
}

} // namespace
