/*
 * Pins the command table and checks the rules that turn its rows into menu, tool bar and ribbon
 * state. The table tests walk CommandTable() and compare exact totals, so adding, removing or
 * recategorising a command means updating the expected numbers in both of them. The visibility
 * tests pass hand-made availability tables to SichtbarkeitBerechnen, so their results do not
 * depend on a running program. The last rule tested splits a caption into its ribbon text and key
 * tip.
 */
#include "shell/command_model.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

TEST(CommandTable, HoldsEveryCommandOnceWithCaption)
{
    const auto &t = CommandTable();
    EXPECT_EQ(t.size(), 365u);
    std::set<std::string> names;
    int dialoge = 0, mainForm = 0;
    for (const TCommandDefinition &d : t) {
        // insert().second is false when the name is already in the set, so a duplicate fails here
        // and is printed by name.
        EXPECT_TRUE(names.insert(d.Name).second) << d.Name;
        EXPECT_STRNE(d.Caption, "") << d.Name;
        dialoge += d.Liste == clDialoge;
        mainForm += d.Liste == clMainForm;
    }
    EXPECT_EQ(dialoge, 5);
    EXPECT_EQ(mainForm, 19);
    const TCommandDefinition *k = FindeCommand("AcBKopieInNeuesFenster");
    // ASSERT rather than EXPECT, because the following lines dereference k.
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->TextNummer, 110000000);
    EXPECT_EQ(k->IniNummer, 9);
    EXPECT_EQ(k->VisibleVfg, vfgKopieFen);
    // The comparison is exact: an extra kind in the set fails just as a missing one does.
    EXPECT_EQ(k->VisibleBei, avb(childAnzeige) | avb(childGrafik) | avb(childHtml) | avb(childKarte)
                                 | avb(childRecherche));
    EXPECT_EQ(FindeCommand("AcDlgAbbruch")->TextNummer, 100010020);
    EXPECT_EQ(FindeCommand("AcVZFett")->VisibleVfg, vfgIntTextv);
    EXPECT_EQ(FindeCommand("AcAVorlage01")->VisibleVfg, vfgImmer);
    EXPECT_EQ(FindeCommand("AcAVorlage07")->VisibleVfg, vfgTxtDarst);
    EXPECT_EQ(FindeCommand("AcBvEinfuegen")->VisibleBei, avb(childTextv) | avb(avbEingabe));
}

namespace {
// Builds an availability table in which vfgImmer and the listed conditions hold and the rest stay
// false; mit({vfgKarte}) therefore has two true entries.
TVerfuegbarTabelle mit(std::initializer_list<TVerfuegbar> an)
{
    TVerfuegbarTabelle t{};
    t[vfgImmer] = true;
    for (TVerfuegbar v : an)
        t[v] = true;
    return t;
}
} // namespace

TEST(VisibilityRule, MenuFollowsContainerKindToolFollowsAvailability)
{
    const auto v = mit({});
    // An empty set shows the command in the menu for every kind.
    auto s = SichtbarkeitBerechnen(0, vfgImmer, vfgImmer, actLied, false, false, v);
    EXPECT_TRUE(s.Menu && s.Tool && s.Kfg && s.Enabled);
    // A set only for the kinds it names, but always in the tool bar.
    s = SichtbarkeitBerechnen(avb(childTextv), vfgImmer, vfgImmer, actTextanz, true, false, v);
    EXPECT_FALSE(s.Menu);
    EXPECT_TRUE(s.Tool);
    // vfgImmer holds in the table, so the command is disabled here because actTextanz is not among
    // the kinds of the set.
    EXPECT_FALSE(s.Enabled);
    s = SichtbarkeitBerechnen(avb(childTextv), vfgImmer, vfgImmer, actTextver, false, false, v);
    EXPECT_TRUE(s.Menu && s.Enabled);
}

TEST(VisibilityRule, AvailabilityTestAndChildRules)
{
    const auto v = mit({vfgKarte});
    // mit never set vfgNie, so its entry is false; the next call differs only in using vfgKarte,
    // which is true.
    EXPECT_FALSE(SichtbarkeitBerechnen(0, vfgNie, vfgImmer, actMain, true, false, v).Tool);
    EXPECT_TRUE(SichtbarkeitBerechnen(0, vfgKarte, vfgImmer, actMain, true, false, v).Tool);
    // Test commands only with the test functions.
    EXPECT_FALSE(
        SichtbarkeitBerechnen(avb(::Test), vfgImmer, vfgImmer, actMain, true, false, v).Tool);
    // Same call as before except for the sixth argument, which switches the test functions on.
    EXPECT_TRUE(
        SichtbarkeitBerechnen(avb(::Test), vfgImmer, vfgImmer, actMain, true, true, v).Tool);
    // ByChildOf hides everywhere even when available.
    auto s = SichtbarkeitBerechnen(avb(childLied), vfgByChildOf, vfgImmer, actLied, true, false,
                                   mit({vfgByChildOf}));
    EXPECT_FALSE(s.Tool || s.Menu || s.Kfg);
    // The active kind is outside the set, yet ByChildOn still leaves the command in the tool bar;
    // only menu and Kfg drop it.
    s = SichtbarkeitBerechnen(avb(childLied), vfgByChildOn, vfgImmer, actTextanz, true, false,
                              mit({vfgByChildOn}));
    EXPECT_TRUE(s.Tool);
    EXPECT_FALSE(s.Menu || s.Kfg);
    // ByChild keeps the enabled state only while shown in the menu.
    EXPECT_TRUE(SichtbarkeitBerechnen(avb(childLied), vfgImmer, vfgByChild, actLied, true, false, v)
                    .Enabled);
    EXPECT_FALSE(
        SichtbarkeitBerechnen(avb(childLied), vfgImmer, vfgByChild, actTextanz, true, false, v)
            .Enabled);
    // vfgAktInhalt is false in v, so the active kind alone decides: actInhalt enables the command,
    // actMain does not.
    EXPECT_TRUE(
        SichtbarkeitBerechnen(0, vfgImmer, vfgAktInhalt, actInhalt, true, false, v).Enabled);
    EXPECT_FALSE(SichtbarkeitBerechnen(0, vfgImmer, vfgAktInhalt, actMain, true, false, v).Enabled);
}

TEST(RibbonCaption, KeyTipFromAmpersand)
{
    struct Fall {
        const char *caption, *keyTipVorher, *erwartet, *keyTip;
    } faelle[] = {
        {"&Kopie in neues Fenster", "", "Kopie in neues Fenster", "K"},
        {"Sy&mbole...", "", "Symbole", "m"},
        {"&Kopie", "X", "Kopie", "X"},
        {"Ohne", "", "Ohne", ""},
    };
    // tip goes in and out by reference: "Sy&mbole..." loses the ampersand and the dots and yields
    // "m" in its original case, while a tip already set, such as "X", is kept.
    for (const Fall &f : faelle) {
        QString tip = QString::fromUtf8(f.keyTipVorher);
        EXPECT_EQ(RibbonCaption(QString::fromUtf8(f.caption), tip), QString::fromUtf8(f.erwartet));
        EXPECT_EQ(tip, QString::fromUtf8(f.keyTip));
    }
}

TEST(CommandTable, ColumnsAndCategoriesHaveTheirCounts)
{
    const auto &t = CommandTable();
    int visibleBei = 0, visibleVfg = 0, enabledVfg = 0, ini = 0, nie = 0, byChild = 0,
        aktInhalt = 0;
    std::map<std::string, int> kategorien;
    std::map<int, int> iniNummern;
    for (const TCommandDefinition &d : t) {
        visibleBei += d.VisibleBei != 0;
        visibleVfg += d.VisibleVfg != vfgImmer;
        enabledVfg += d.EnabledVfg != vfgImmer;
        nie += d.VisibleVfg == vfgNie;
        byChild += d.EnabledVfg == vfgByChild;
        aktInhalt += d.EnabledVfg == vfgAktInhalt;
        // Zero means no number and is left out, otherwise all such rows would count as sharing
        // one.
        if (d.IniNummer != 0) {
            ++ini;
            ++iniNummern[d.IniNummer];
        }
        // A null Category is counted under the empty key, since a std::string must not be built
        // from a null pointer.
        ++kategorien[d.Category ? d.Category : ""];
    }
    EXPECT_EQ(visibleBei, 221);
    EXPECT_EQ(visibleVfg, 237);
    EXPECT_EQ(enabledVfg, 69);
    EXPECT_EQ(ini, 163);
    EXPECT_EQ(nie, 31);
    EXPECT_EQ(byChild, 30);
    EXPECT_EQ(aktInhalt, 6);
    std::set<int> geteilt;
    // A number may belong to at most two commands. With 163 numbered rows and 12 shared pairs, 151
    // different numbers are in use.
    for (const auto &[n, anzahl] : iniNummern) {
        EXPECT_LE(anzahl, 2) << n;
        if (anzahl == 2)
            geteilt.insert(n);
    }
    EXPECT_EQ(geteilt, (std::set<int>{8, 48, 62, 65, 68, 75, 80, 94, 95, 101, 103, 194}));
    const std::map<std::string, int> erwartet = {
        {"Dlg", 5}, {"MF", 19}, {"E", 13},  {"VZ", 15},  {"Ba", 8},   {"H", 14},  {"ZE", 7},
        {"Bl", 9},  {"T", 15},  {"F", 14},  {"D", 8},    {"ZL", 12},  {"Nh", 12}, {"Bv", 12},
        {"VF", 15}, {"S", 13},  {"VL", 7},  {"B", 7},    {"A", 26},   {"Y", 1},   {"R", 7},
        {"ET", 3},  {"N", 4},   {"AV", 4},  {"AVZ", 5},  {"VE", 5},   {"VEG", 2}, {"VEO", 2},
        {"Ziel", 15}, {"ZI", 6}, {"Z", 4},  {"ZF", 14},  {"KW", 5},   {"K", 6},   {"KA", 10}};
    // operator[] yields 0 for a category that is absent, so it fails as a wrong count. The listed
    // counts add up to 324 of the 365 rows; the other 41 have a different category or none.
    for (const auto &[k, n] : erwartet)
        EXPECT_EQ(kategorien[k], n) << k;
}
