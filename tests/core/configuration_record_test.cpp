#include "core/configuration_record.h"
#include "core/di_container.h"

#include <gtest/gtest.h>

#include <QSet>
#include <vector>

namespace {

// The configuration only needs some list behind the order interface.
class TestOrder : public IReihenfolge {
public:
    int32_t GetItems(int i) const override { return i >= 0 && i < Count() ? v[size_t(i)] : 0; }
    void SetItems(int i, int32_t x) override { v[size_t(i)] = x; }
    int Count() const override { return int(v.size()); }
    void Clear() override { v.clear(); }
    int IndexOf(int32_t x) const override {
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i] == x)
                return int(i);
        return -1;
    }
    void Delete(int i) override { v.erase(v.begin() + i); }
    int Add(int32_t x) override {
        v.push_back(x);
        return Count() - 1;
    }
    std::vector<int32_t> v;
};

class ConfigRecord : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalDiContainer.RegisterType<IReihenfolge>([] { return std::make_shared<TestOrder>(); });
    }
};

TEST(KeyTables, CountsSectionsAndNotableEntries) {
    EXPECT_EQ(kKfgBooleansAnzahl, 85);
    EXPECT_EQ(kKfgIntegersAnzahl, 51);
    EXPECT_EQ(kKfgStringsAnzahl, 46);
    EXPECT_EQ(IniAbschnittNamen[iaTextinfo], u"Auto-Recherche");
    EXPECT_EQ(IniAbschnittNamen[iaKarteDiveres], u"Karte-Diveres");
    EXPECT_EQ(IniAbschnittNamen[iaNeu], u"Neu");

    EXPECT_EQ(KfgBooleanInfo[kbPruefen].Key, QStringView(u"Pr\u00fcfen"));
    EXPECT_TRUE(KfgBooleanInfo[kbPruefen].Default);
    EXPECT_EQ(KfgBooleanInfo[kbSaveDisabled].Abschnitt, iaVerschiedenes);
    EXPECT_FALSE(KfgBooleanInfo[kbSaveDisabled].Default);
    EXPECT_EQ(KfgBooleanInfo[kbBetaLoadBetaUpdate].Key, KfgIntegersInfo[kiBetaLoadBetaUpdate].Key);

    const TKfgIntegersInfo &h = KfgIntegersInfo[kiPapierHoehe];
    EXPECT_EQ(h.Default, 16834);
    EXPECT_EQ(h.Abschnitt, iaSeitenlayout);
    EXPECT_EQ(KfgIntegersInfo[kiRechercheGroesse].Default, -1);
    EXPECT_EQ(KfgIntegersInfo[kiRechercheGroesse].Min, -9);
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
    QSet<QString> seen;
    for (const auto &b : KfgBooleanInfo) {
        const QString id = IniAbschnittNamen[b.Abschnitt].toString() + u'/' + b.Key.toString().toLower();
        EXPECT_FALSE(seen.contains(id)) << id.toStdString();
        seen.insert(id);
    }
}

TEST(KeyTables, KeyRule) {
    QString key;
    EXPECT_TRUE(KeyOkRead(u"Erweitert", key));
    EXPECT_EQ(key, "Erweitert");
    EXPECT_TRUE(KeyOkWrite(u"1Neu", key));
    EXPECT_EQ(key, "Neu");
    EXPECT_FALSE(KeyOkRead(u"0Alt", key));
    EXPECT_FALSE(KeyOkWrite(u"", key));
}

TEST_F(ConfigRecord, StartsEmptyWithFourOrders) {
    TKnfLowData d;
    for (int i = 0; i < kKfgBooleansAnzahl; ++i)
        EXPECT_FALSE(d.GetBool(TKfgBooleans(i)));
    EXPECT_EQ(d.GetInt(kiPapierHoehe), 0);
    EXPECT_EQ(d.GetString(ksNotizZeichen), "");
    for (const auto &o : d.KfgData.Reihenfolgen)
        ASSERT_TRUE(o);
    EXPECT_NE(d.KfgData.Reihenfolgen[0], d.KfgData.Reihenfolgen[1]);
    for (const auto &o : d.SavedData.Reihenfolgen)
        EXPECT_FALSE(o);
    d.SetBool(kbVollbild, true);
    d.SetInt(kiLageWidth, 4711);
    d.SetString(ksSkin, "x");
    EXPECT_TRUE(d.GetBool(kbVollbild));
    EXPECT_EQ(d.GetInt(kiLageWidth), 4711);
    EXPECT_EQ(d.GetString(ksSkin), "x");
    EXPECT_FALSE(d.KfgChanged);
}

TEST_F(ConfigRecord, BiblePaths) {
    TKnfLowData d;
    d.Set_BibPfade(exInst, "/opt/tavro\\");
    EXPECT_EQ(d.Get_BibPfade(exInst), "/opt/tavro");
    EXPECT_EQ(d.GetString(ksExInst), "/opt/tavro");
    d.Set_BibPfade(exExe, "/usr/lib/tavro/");
    EXPECT_EQ(d.GetString(ksVerzExe), "/usr/lib/tavro");
    d.Set_BibPfade(exWerk3, "/w3");
    EXPECT_EQ(d.GetString(ksExSpez3), "/w3");
    const TBibPfade vz = d.GetVz();
    EXPECT_EQ(vz[size_t(exInst)], "/opt/tavro");
    EXPECT_EQ(vz[size_t(exExe)], "/usr/lib/tavro");
    EXPECT_EQ(vz[size_t(exData)], "");
    EXPECT_THROW(d.Get_BibPfade(TBibPfadeIndex(40)), std::logic_error);
}

TEST(ConfigFonts, StringToSchriftTA) {
    struct Row {
        const char *text;
        uint32_t farbe;
        int32_t hoehe;
        uint16_t fett;
        const char *name;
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
        s.Name = "old";
        s.Hoehe = 99;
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

TEST_F(ConfigRecord, Symbole) {
    const QString def = SymboleDefault();
    ASSERT_EQ(def.size(), 194);
    QList<int> zeros;
    for (int i = 0; i < def.size(); ++i)
        if (def[i] == u'0')
            zeros << i + 1;
    EXPECT_EQ(zeros, QList<int>({3, 15, 20, 23, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 59, 60, 61, 100,
                                 102, 103, 154, 193}));

    TKnfLowData d;
    d.SetSymboleText(def);
    d.SetSymbole(200, 0);
    EXPECT_EQ(d.Symbole().size(), 200);
    EXPECT_EQ(d.Symbole().mid(194, 5), "11111");
    EXPECT_EQ(d.Symbole()[199], u'0');
    d.SetSymbole(3, 1);
    EXPECT_EQ(d.Symbole()[2], u'1');
    d.SetSymbole(0, 0);
    d.SetSymbole(256, 0);
    EXPECT_EQ(d.Symbole().size(), 200);
    d.SetSymboleText(QString(300, u'1'));
    EXPECT_EQ(d.Symbole().size(), 255);
}

TEST_F(ConfigRecord, CopyRestoresOrdersAndHighlights) {
    TKnfLowData d;
    d.SetBool(kbMaushand, true);
    d.SetInt(kiSynopseBibel, 7);
    d.KfgData.Reihenfolgen[1]->Add(50);
    d.KfgData.Reihenfolgen[1]->Add(140);
    d.KfgData.Hervorhebungen[0] = {"Gelb", 0x00FFFF};
    d.KfgData.KarteVorlagen = {"\"a\",1"};
    d.KfgData.Darstellung.SchriftenTA[3].Hoehe = 12;

    d.SavedData.Copy(d.KfgData);
    EXPECT_TRUE(d.SavedData.Check(d.KfgData));
    EXPECT_NE(d.SavedData.Reihenfolgen[1], d.KfgData.Reihenfolgen[1]);
    EXPECT_EQ(d.SavedData.Darstellung.SchriftenTA[3].Hoehe, 12);

    // Edits after the copy are seen, and copying back undoes them.
    d.KfgData.Reihenfolgen[1]->Delete(0);
    EXPECT_FALSE(d.SavedData.Check(d.KfgData));
    d.KfgData.Copy(d.SavedData);
    EXPECT_EQ(d.KfgData.Reihenfolgen[1]->Count(), 2);
    EXPECT_EQ(d.KfgData.Reihenfolgen[1]->GetItems(0), 50);
    EXPECT_TRUE(d.SavedData.Check(d.KfgData));

    d.KfgData.Hervorhebungen[0].Farbe = 1;
    EXPECT_FALSE(d.SavedData.Check(d.KfgData));
    d.KfgData.Copy(d.SavedData);
    EXPECT_EQ(d.KfgData.Hervorhebungen[0].Farbe, 0x00FFFFu);

    d.KfgData.Darstellung.SchriftenTA[3].Hoehe = 13; // fonts are not compared
    EXPECT_TRUE(d.SavedData.Check(d.KfgData));
    d.KfgData.LiedVorlagen = {"x"};
    EXPECT_FALSE(d.SavedData.Check(d.KfgData));
}

TEST_F(ConfigRecord, PageSettingsGoIntoTheSongLayout) {
    TKnfLowData d;
    d.SetInt(kiPapierHoehe, 16834);
    d.SetInt(kiPapierBreite, 11907);
    d.SetInt(kiObererRand, 1);
    d.SetInt(kiUntererRand, 2);
    d.SetInt(kiLinkerRand, 3);
    d.SetInt(kiRechterRand, 4);
    d.InitSeitenlayout(d.KfgLied.DaDimensions);
    const TSeitenlayout &l = d.KfgLied.DaDimensions.Seitenlayout;
    EXPECT_EQ(l.PapierHoeheTwips, 16834);
    EXPECT_EQ(l.PapierBreiteTwips, 11907);
    EXPECT_EQ(l.RandOben, 1);
    EXPECT_EQ(l.RandUnten, 2);
    EXPECT_EQ(l.RandLinks, 3);
    EXPECT_EQ(l.RandRechts, 4);
}

TEST_F(ConfigRecord, Templates) {
    TKnfLowData d;
    d.Vorlage(-8).Bez = "first";
    d.Vorlage(18).Bez = "last";
    EXPECT_EQ(d.Vorlagen.front().Bez, "first");
    EXPECT_EQ(d.Vorlagen.back().Bez, "last");
}

} // namespace
