// The key tables through the configuration's reading and writing: every
// setting written with its default, read back, and guarded by its range.
#include "core/configuration_io.h"
#include "core/configuration_record.h"
#include "core/vesk_ini.h"
#include "core/vocabulary/last_error.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// The configuration object's own reading and writing of the settings file
// in a folder.
std::unique_ptr<TKnfData> readFolder(const QString &folder)
{
    auto k = std::make_unique<TKnfData>(folder);
    k->ReadFromIni(*k->KfgIni(), k->IniFilename());
    return k;
}

void writeBack(TKnfData &k)
{
    k.WriteToIni(*k.KfgIni());
    k.KfgIni()->FlushFile();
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
    {
        auto defaults = readFolder(dir.path()); // no file: the table defaults
        EXPECT_TRUE(defaults->GetBool(kbPruefen));
        EXPECT_EQ(defaults->GetInt(kiPapierHoehe), 16834);
        EXPECT_EQ(defaults->GetString(ksSkin), "Standard - Verbessert");
        writeBack(*defaults);
    }

    const QByteArray bytes = readAll(name);
    EXPECT_TRUE(bytes.startsWith(
        "\xEF\xBB\xBF[Verschiedenes]\r\nErweitert=1\r\nVollbild=1\r\nLageSpeichern=0\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nPr\xC3\xBC"
                               "fen=1\r\n"));
    EXPECT_TRUE(bytes.contains("\r\n[Seitenlayout]\r\nLinkerRand=10\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nPapierHoehe=16834\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nHebr\xC3\xA4ischBreite=50\r\n"));
    EXPECT_TRUE(bytes.contains("\r\n[Auto-Recherche]\r\nAn=1\r\n"));
    EXPECT_TRUE(bytes.contains("\r\n[Sonstiges]\r\nZielStelle=2\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nEingabefeldZiel=2\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nVerzeichnisExe=\r\n"));
    EXPECT_FALSE(bytes.contains("\n\n"));
    EXPECT_FALSE(bytes.contains("\r\n\r\n\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n\r\n"));
    // The Boolean and the integer of the same key: the integer is written last.
    EXPECT_EQ(bytes.count("\r\nLoadBetaUpdate="), 1);

    // Change every value, write, read into a fresh configuration: all come back.
    QByteArray written;
    {
        auto changed = readFolder(dir.path());
        for (int i = 0; i < kKfgBooleansAnzahl; ++i)
            if (TKfgBooleans(i) != kbSaveDisabled) // that one would lock the file
                changed->SetBool(TKfgBooleans(i), !changed->GetBool(TKfgBooleans(i)));
        for (int i = 0; i < kKfgIntegersAnzahl; ++i) {
            const auto &t = KfgIntegersInfo[size_t(i)];
            changed->SetInt(TKfgIntegers(i), t.Default < t.Max ? t.Default + 1 : t.Default - 1);
        }
        // The program folder comes from the running program and the data
        // folder is read by the start-up: neither is taken from the file.
        for (int i = ksExData + 1; i < kKfgStringsAnzahl; ++i)
            changed->SetString(TKfgStrings(i),
                               QStringView(u"Wert \u00e4\u20ac ").toString() + QString::number(i));
        changed->SetBool(kbBetaLoadBetaUpdate, true); // shares its key with the integer below
        changed->SetInt(kiBetaLoadBetaUpdate, 2);
        writeBack(*changed);
        written = readAll(name);

        auto back = readFolder(dir.path());
        for (int i = 0; i < kKfgBooleansAnzahl; ++i)
            EXPECT_EQ(back->GetBool(TKfgBooleans(i)), changed->GetBool(TKfgBooleans(i))) << i;
        for (int i = 0; i < kKfgIntegersAnzahl; ++i)
            if (!KfgIntegersInfo[size_t(i)].Key.isEmpty()) {
                EXPECT_EQ(back->GetInt(TKfgIntegers(i)), changed->GetInt(TKfgIntegers(i))) << i;
            }
        for (int i = 0; i < kKfgStringsAnzahl; ++i)
            if (!KfgStringsInfo[size_t(i)].Key.isEmpty()) {
                EXPECT_EQ(back->GetString(TKfgStrings(i)), changed->GetString(TKfgStrings(i)))
                    << i;
            }
        // Writing the same values again gives the same file (the shared key
        // flips to the Boolean's text and back to the integer's on the way).
        writeBack(*back);
    }
    EXPECT_EQ(readAll(name), written);
}

TEST(SettingsFile, ValuesOutsideTheirRangeReadAsTheDefault)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("vesk.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Verschiedenes]\r\nTextausgabenAuswahlAnzahl=1\r\nMausradAnzeige=10\r\n"
            "Konvention=2\r\n[Auto-Recherche]\r\nRechercheGroesse=-10\r\n[Sonstiges]\r\n"
            "LageWidth=4097\r\nLageLeft=-2147483648\r\nZielInhalt=8\r\nZielStelle=7\r\n"
            "[Seitenlayout]\r\nMeasurement=x\r\n");
    f.close();
    auto d = readFolder(dir.path());
    EXPECT_EQ(d->GetInt(kiTextausgabenAuswahlAnzahl), 99);
    EXPECT_EQ(d->GetInt(kiMausradAnzeige), 1);
    EXPECT_EQ(d->GetInt(kiKonvention), 2);
    EXPECT_EQ(d->GetInt(kiRechercheGroesse), -1);
    EXPECT_EQ(d->GetInt(kiLageWidth), 600);
    EXPECT_EQ(d->GetInt(kiLageLeft), INT32_MIN);
    EXPECT_EQ(d->GetInt(kiSsZielInhalt), 2);
    EXPECT_EQ(d->GetInt(kiSsZielStelle), 7);
    EXPECT_EQ(d->GetInt(kiMeasurement), 2);
}

} // namespace
