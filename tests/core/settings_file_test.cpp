// The key tables together with the settings-file object: every setting
// written with its default, read back, and guarded by its range.
#include "core/configuration_record.h"
#include "core/vesk_ini.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

void setSection(IVeskIni &ini, TIniAbschnitt a)
{
    ini.SetCurSubKey(IniAbschnittNamen[a].toString());
}

void writeTables(const TKnfLowData &d, IVeskIni &ini)
{
    QString key;
    for (int i = 0; i < kKfgBooleansAnzahl; ++i)
        if (KeyOkWrite(KfgBooleanInfo[size_t(i)].Key, key)) {
            setSection(ini, KfgBooleanInfo[size_t(i)].Abschnitt);
            ini.WriteBool(key, d.GetBool(TKfgBooleans(i)));
        }
    for (int i = 0; i < kKfgIntegersAnzahl; ++i)
        if (KeyOkWrite(KfgIntegersInfo[size_t(i)].Key, key)) {
            setSection(ini, KfgIntegersInfo[size_t(i)].Abschnitt);
            ini.WriteInteger(key, d.GetInt(TKfgIntegers(i)));
        }
    for (int i = 0; i < kKfgStringsAnzahl; ++i)
        if (KeyOkWrite(KfgStringsInfo[size_t(i)].Key, key)) {
            setSection(ini, KfgStringsInfo[size_t(i)].Abschnitt);
            ini.WriteString(key, d.GetString(TKfgStrings(i)));
        }
}

void readTables(TKnfLowData &d, IVeskIni &ini)
{
    QString key;
    for (int i = 0; i < kKfgBooleansAnzahl; ++i) {
        const auto &t = KfgBooleanInfo[size_t(i)];
        if (KeyOkRead(t.Key, key)) {
            setSection(ini, t.Abschnitt);
            d.SetBool(TKfgBooleans(i), ini.ReadBool(key, t.Default));
        }
    }
    for (int i = 0; i < kKfgIntegersAnzahl; ++i) {
        const auto &t = KfgIntegersInfo[size_t(i)];
        if (KeyOkRead(t.Key, key)) {
            setSection(ini, t.Abschnitt);
            d.SetInt(TKfgIntegers(i), ini.ReadIntegerMinMax(key, t.Min, t.Max, t.Default));
        }
    }
    for (int i = 0; i < kKfgStringsAnzahl; ++i) {
        const auto &t = KfgStringsInfo[size_t(i)];
        if (KeyOkRead(t.Key, key)) {
            setSection(ini, t.Abschnitt);
            d.SetString(TKfgStrings(i), ini.ReadString(key, t.Default.toString()));
        }
    }
}

QByteArray readAll(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(SettingsFile, DefaultsWrittenAndReadBack)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("vesk.ini");
    TKnfLowData defaults;
    {
        auto ini = CreateVeskIni(name);
        readTables(defaults, *ini); // an empty file gives the table defaults
        writeTables(defaults, *ini);
        ini->FlushFile();
    }
    EXPECT_TRUE(defaults.GetBool(kbPruefen));
    EXPECT_EQ(defaults.GetInt(kiPapierHoehe), 16834);
    EXPECT_EQ(defaults.GetString(ksSkin), "Standard - Verbessert");

    const QByteArray bytes = readAll(name);
    EXPECT_TRUE(bytes.startsWith(
        "\xEF\xBB\xBF[Verschiedenes]\r\nErweitert=1\r\nVollbild=1\r\nLageSpeichern=0\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nPr\xC3\xBC"
                               "fen=1\r\n"));
    EXPECT_TRUE(bytes.contains("\r\n[Seitenlayout]\r\nLinkerRand=10\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nPapierHoehe=16834\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nHebr\xC3\xA4ischBreite=50\r\n"));
    EXPECT_TRUE(bytes.contains("\r\n[Auto-Recherche]\r\nAn=1\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nVerzeichnisExe=\r\n"));
    EXPECT_FALSE(bytes.contains("\n\n"));
    EXPECT_FALSE(bytes.contains("\r\n\r\n\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n\r\n"));
    // The Boolean and the integer of the same key: the integer is written last.
    EXPECT_EQ(bytes.count("\r\nLoadBetaUpdate="), 1);

    // Change every value, write, read into a fresh record: all come back.
    TKnfLowData changed;
    for (int i = 0; i < kKfgBooleansAnzahl; ++i)
        changed.SetBool(TKfgBooleans(i), !defaults.GetBool(TKfgBooleans(i)));
    for (int i = 0; i < kKfgIntegersAnzahl; ++i) {
        const auto &t = KfgIntegersInfo[size_t(i)];
        changed.SetInt(TKfgIntegers(i), t.Default < t.Max ? t.Default + 1 : t.Default - 1);
    }
    for (int i = 0; i < kKfgStringsAnzahl; ++i)
        changed.SetString(TKfgStrings(i),
                          QStringView(u"Wert \u00e4\u20ac ").toString() + QString::number(i));
    changed.SetBool(kbBetaLoadBetaUpdate, true); // shares its key with the integer below
    changed.SetInt(kiBetaLoadBetaUpdate, 2);
    {
        auto ini = CreateVeskIni(name);
        writeTables(changed, *ini);
        ini->FlushFile();
    }
    const QByteArray written = readAll(name);
    TKnfLowData back;
    {
        auto ini = CreateVeskIni(name);
        readTables(back, *ini);
        // Writing the same values again gives the same file (the shared key
        // flips to the Boolean's text and back to the integer's on the way).
        writeTables(back, *ini);
        ini->FlushFile();
    }
    EXPECT_EQ(readAll(name), written);
    for (int i = 0; i < kKfgBooleansAnzahl; ++i)
        EXPECT_EQ(back.GetBool(TKfgBooleans(i)), changed.GetBool(TKfgBooleans(i))) << i;
    for (int i = 0; i < kKfgIntegersAnzahl; ++i) {
        if (!KfgIntegersInfo[size_t(i)].Key.isEmpty()) {
            EXPECT_EQ(back.GetInt(TKfgIntegers(i)), changed.GetInt(TKfgIntegers(i))) << i;
        }
    }
    for (int i = 0; i < kKfgStringsAnzahl; ++i) {
        if (!KfgStringsInfo[size_t(i)].Key.isEmpty()) {
            EXPECT_EQ(back.GetString(TKfgStrings(i)), changed.GetString(TKfgStrings(i))) << i;
        }
    }
}

TEST(SettingsFile, ValuesOutsideTheirRangeReadAsTheDefault)
{
    auto ini = CreateVeskIni(QString());
    ini->AppendFromStringList({"[Verschiedenes]", "TextausgabenAuswahlAnzahl=1",
                               "MausradAnzeige=10", "Konvention=2", "[Auto-Recherche]",
                               "RechercheGroesse=-10", "[Sonstiges]", "LageWidth=4097",
                               "LageLeft=-2147483648", "ZielInhalt=6", "ZielStelle=7",
                               "[Seitenlayout]", "Measurement=x"});
    TKnfLowData d;
    readTables(d, *ini);
    EXPECT_EQ(d.GetInt(kiTextausgabenAuswahlAnzahl), 99);
    EXPECT_EQ(d.GetInt(kiMausradAnzeige), 1);
    EXPECT_EQ(d.GetInt(kiKonvention), 2);
    EXPECT_EQ(d.GetInt(kiRechercheGroesse), -1);
    EXPECT_EQ(d.GetInt(kiLageWidth), 600);
    EXPECT_EQ(d.GetInt(kiLageLeft), INT32_MIN);
    EXPECT_EQ(d.GetInt(kiSsZielInhalt), 2);
    EXPECT_EQ(d.GetInt(kiSsZielStelle), 7);
    EXPECT_EQ(d.GetInt(kiMeasurement), 2);
}

} // namespace
