/*
 * Exercises a table kept as plain text lines, each holding a work's number followed by nine
 * template numbers for types 1 to 9. A lookup can also change the table: it creates the default
 * line or fills gaps in a work's line. The tests move from lookup and line parsing to editing by
 * index and number, and end with a read from a module's ini file.
 */
#include "core/template_assignment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(TemplateAssignment, EmptyAssignmentCreatesTheDefaultLine)
{
    TVorlagenZuordnung z;
    EXPECT_EQ(z.VorlagenummerAnhand(1, 50), 1);
    EXPECT_EQ(z.Data, QStringList({"0,1,1,4,4,4,7,9,9,8,"}));
    EXPECT_EQ(z.VorlagenummerAnhand(9, 50), 8);
    const int expected[] = {1, 1, 4, 4, 4, 7, 9, 9, 8};
    for (int t = 1; t <= 9; ++t)
        EXPECT_EQ(z.VorlagenummerAnhand(t, 7), expected[t - 1]) << t;
}

TEST(TemplateAssignment, LineOfAWorkIsCompletedInPlace)
{
    TVorlagenZuordnung z;
    // A stored 0 means unassigned: types 2 to 9 take the default of their position, while type 1
    // keeps its 2.
    z.Data = {"0,1,1,4,4,4,7,9,9,8,", "50,2,0,0,0,0,0,0,0,0,"};
    EXPECT_EQ(z.VorlagenummerAnhand(1, 50), 2);
    EXPECT_EQ(z.Data[1], "50,2,1,4,4,4,7,9,9,8,");
    EXPECT_EQ(z.VorlagenummerAnhand(3, 50), 4);
    // Only in line 0: unassigned, the default line answers.
    z.Data[0] = "140,5,5,5,5,5,5,5,5,5,";
    EXPECT_EQ(z.VorlagenummerAnhand(1, 140), 5);
    EXPECT_EQ(z.VorlagenummerAnhand(1, 999), 5);
}

TEST(TemplateAssignment, IniString2Item)
{
    // Slot 0 stays 0, slot 1 is the work's number, and type t sits in slot t + 1. Numbers outside
    // the byte range, such as 300, -4 and 256, give way to the default.
    struct Row {
        const char *text;
        TVorlagenZuordnungItem item;
    } rows[] = {
        {"50,300,-4,3,", {0, 50, 1, 1, 3, 4, 4, 7, 9, 9, 8}},
        {"50,2,3", {0, 50, 2, 1, 4, 4, 4, 7, 9, 9, 8}}, // after the last ',' nothing counts
        {" 7 ,x,256,255,1,2,3,4,5,6,7,8,", {0, 7, 1, 1, 255, 1, 2, 3, 4, 5, 6}},
        {"", {0, 0, 1, 1, 4, 4, 4, 7, 9, 9, 8}},
    };
    for (const Row &r : rows) {
        TVorlagenZuordnungItem item;
        // The filler 42 shows up in any slot the parser fails to write.
        item.fill(42);
        TVorlagenZuordnung::IniString2Item(r.text, item);
        EXPECT_EQ(item, r.item) << r.text;
    }
}

TEST(TemplateAssignment, ItemsAndLines)
{
    TVorlagenZuordnung z;
    z.AddIniString("0,1,1,4,4,4,7,9,9,8,", 0);
    z.AddIniString("50,2,3,", 0);
    // A nonzero second argument replaces the number in the text, so this line is filed under 140,
    // not 1.
    z.AddIniString("1,9,", 140);
    EXPECT_EQ(z.Count(), 3);
    EXPECT_EQ(z.SucheBibNr(140), 2);
    EXPECT_EQ(z.SucheBibNr(0), 0);
    EXPECT_EQ(z.SucheBibNr(77), -1);
    EXPECT_EQ(z.HoleBibNr(1), 50);
    // The second argument counts item slots, not types: slot 2 holds the template of type 1.
    EXPECT_EQ(z.HoleVorlageNummer(2, 2), 9);
    z.AddIniString("50,6,", 0); // same Bible number: replaced
    EXPECT_EQ(z.Count(), 3);
    EXPECT_EQ(z.GetIniString(1), "50,6,1,4,4,4,7,9,9,8,");
    z.AddBibNr(200);
    EXPECT_EQ(z.Data.back(), "200,1,1,4,4,4,7,9,9,8,");
    z.Setze(3, 4, 12);
    EXPECT_EQ(z.Data.back(), "200,1,1,12,4,4,7,9,9,8,");
    EXPECT_EQ(z.HoleVorlageNummer(3, 4), 12);

    // Appended straight to Data, the line is not completed; HoleItem then gives 0 for abc, where
    // IniString2Item would put a default.
    z.Data.append("\"3,x\",5,abc,");
    TVorlagenZuordnungItem item;
    z.HoleItem(4, item);
    EXPECT_EQ(item[1], 0); // the quoted field is one field, and not a number
    EXPECT_EQ(item[2], 5);
    EXPECT_EQ(item[3], 0);
    z.Delete(4);
    // An index past the end is ignored, so the count drops only from 5 to 4.
    z.Delete(99);
    EXPECT_EQ(z.Count(), 4);

    TVorlagenZuordnung copy;
    copy.Kopieren(z);
    EXPECT_EQ(copy.Data, z.Data);
}

TEST(TemplateAssignment, SpecialStringOfAModuleFile)
{
    QTemporaryDir dir;
    const QString inf = dir.filePath("Modul.inf");
    {
        QFile f(inf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Dateien]\na=b\n[Verschiedenes]\nVorlagenzuordnung=140,2,2,\n");
    }
    const QByteArray before = [&] {
        QFile f(inf);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    EXPECT_EQ(TVorlagenZuordnung::HoleSpecialString(inf), "140,2,2,");
    EXPECT_EQ(TVorlagenZuordnung::HoleSpecialString(dir.filePath("none.inf")), "");
    QFile f(inf);
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), before);
}

} // namespace
