// Map attribute sets: their text line, the template list and template chains.
#include "maps/front/map_attributes.h"

#include "core/ini_engine.h"
#include "core/string_routines.h"

#include <gtest/gtest.h>

namespace {

// Loads the ten built-in templates, which most tests below use as known data. An attribute set is
// one comma-separated text line holding a name, the number of its parent template, a mask of
// applied fields and then the values. The tests write and read such lines, resolve a set against
// its parents, and exercise the list that holds the templates. Parent numbers are positions in
// that list, so a chain can only be followed together with the list it belongs to.
TMapAttributesList eingebauteVorlagen()
{
    TMapAttributesList l;
    l.LoadFromStrings(MapBuiltInTemplateLines());
    return l;
}

TEST(MapAttributes, BuiltInTemplatesWriteTheirOwnLines)
{
    TMapAttributesList l = eingebauteVorlagen();
    ASSERT_EQ(l.Count(), 10);
    EXPECT_EQ(l.Get(0)->GetSaveString(),
              QStringLiteral("\"Standard\",-1,11111111111111111111,1,4,10,00000000,1,00000000,"
                             "\"Tahoma\",18,0,0,1,0,00000000,0,2,6,1,0,00EEEDD2,,"));
    QStringList zurueck;
    l.SaveToStrings(zurueck);
    // Reading and writing must reproduce the lines character for character, so a changed field
    // order or number format fails here.
    EXPECT_EQ(zurueck, MapBuiltInTemplateLines());
    EXPECT_EQ(l.Get(0)->LayerID, 900000);
    // Ids are 900000 plus the position of the line, here 9.
    EXPECT_EQ(l.Get(9)->LayerID, 900009);
    // The name is quoted in its line, so this comma is part of it and does not end the field.
    EXPECT_EQ(l.Get(5)->Name, QStringLiteral("Unsichtbar, angezeigt"));
    EXPECT_EQ(l.Get(6)->ParentTemplate, 0);
    const TMapAttributesPrim &standard = *l.Get(0)->Single;
    EXPECT_EQ(standard.Title.BackColor, 0x00EEEDD2u);
    // The style is a set of bits, and the mfs constants are bit positions.
    EXPECT_EQ(standard.Title.FontStyle, (1u << mfsUnderline) | (1u << mfsHalo));
    EXPECT_EQ(standard.Title.Alignment, 6);
    // An index beyond the list gives the first template.
    EXPECT_EQ(l.Get(42), l.Get(0));
}

TEST(MapAttributes, EmptyTextsWriteEmptyFields)
{
    TMapAttributes a;
    a.Name = QStringLiteral("Leer");
    a.CreateSingle().Title.FontSize = 9;
    // An empty text is written as nothing between its commas, without quotes. Colours keep eight
    // hex digits and the mask its twenty places even when they are zero.
    EXPECT_EQ(a.GetSaveString(),
              QStringLiteral("\"Leer\",-1,00000000000000000000,0,0,0,00000000,0,"
                             "00000000,,9,0,0,0,0,00000000,0,0,0,0,0,00000000,,"));
    TMapAttributes ohneName;
    EXPECT_TRUE(ohneName.GetSaveString().startsWith(QStringLiteral(",-1,")));
}

TEST(MapAttributes, ShortMaskAndBadNumbersRead)
{
    TMapAttributes a;
    a.SetSaveString(QStringLiteral("\"X\",nix,10111,1,4,zehn,GG,2,00ff0000"));
    EXPECT_EQ(a.ParentTemplate, -1);
    // The first character of the mask is bit 0. "10111" sets bits 0, 2, 3 and 4, which is 1 + 4 +
    // 8 + 16 = 29, and the places it lacks stay 0.
    EXPECT_EQ(a.Single->Apply.Bits, 0b11101u);
    EXPECT_TRUE(a.Single->Visible);
    EXPECT_EQ(a.Single->Point.PointType, 4);
    // Unreadable numbers do not throw: "zehn" gives 0, "GG" gives colour 0, and "nix" as the
    // parent gives -1, meaning none.
    EXPECT_EQ(a.Single->Point.PointSize, 0);
    EXPECT_EQ(a.Single->Point.BrushColor, 0u);
    EXPECT_EQ(a.Single->Point.PenWidth, 2);
    EXPECT_EQ(a.Single->Point.PenColor, 0x00FF0000u);
    // Missing fields are empty.
    EXPECT_TRUE(a.Single->Title.FontName.isEmpty());
    EXPECT_EQ(a.Single->Title.FontSize, 0);
}

TEST(MapAttributes, TextsRoundTripWithEscapesAndQuotes)
{
    TMapAttributes a;
    a.Name = QStringLiteral("Ort \"neu\", Süd");
    a.ParentTemplate = 3;
    TMapAttributesPrim &p = a.CreateSingle();
    p.Title.FontName = QStringLiteral("DejaVu \"Sans\"");
    p.Title.OtherTitle = QStringLiteral("a\\b\tc\x1f ü");
    p.Title.FontStyle = (1u << mfsOpaque) | (1u << mfsBold);
    p.Apply.Include(maOtherTitle);
    p.Title.Angle = -15;
    const QString zeile = a.GetSaveString();
    // A double quote inside a text is written as a backslash and an apostrophe, so it cannot end
    // the quoted field. Reading turns it back.
    EXPECT_TRUE(zeile.contains(QStringLiteral("\"DejaVu \\'Sans\\'\"")));
    EXPECT_TRUE(zeile.contains(QStringLiteral("\"a\\\\b\\tc\\x1f ü\""))) << zeile.toStdString();
    TMapAttributes b;
    b.SetSaveString(zeile);
    EXPECT_EQ(b.Name, a.Name);
    EXPECT_EQ(b.ParentTemplate, 3);
    EXPECT_EQ(*b.Single, *a.Single);
    // An unknown escape in the tenth field, the font name, is an error, unlike a bad number, which
    // becomes a default.
    EXPECT_THROW(b.SetSaveString(QStringLiteral("\"Y\",0,0,0,0,0,0,0,0,\"bad\\q\"")),
                 EConvertError);
}

TEST(MapAttributes, AssignCopiesValuesAndMarkers)
{
    TMapAttributesList l = eingebauteVorlagen();
    TMapAttributes kopie;
    // The saved line does not carry these two markers: it is unchanged below although both are
    // set. Assign has to copy them separately.
    l.Get(2)->AktualTemplate = 2;
    l.Get(2)->Predefined = true;
    kopie.Assign(*l.Get(2));
    EXPECT_EQ(kopie.GetSaveString(), MapBuiltInTemplateLines().at(2));
    EXPECT_EQ(kopie.AktualTemplate, 2);
    EXPECT_TRUE(kopie.Predefined);
    EXPECT_EQ(kopie.LayerID, 900002);
    TMapAttributes leer;
    leer.Assign(TMapAttributes());
    // Copying from a set on which CreateSingle was never called still leaves the target with a
    // Single.
    EXPECT_TRUE(leer.Single != nullptr);
}

TEST(MapAttributes, ChainAppliesRootFirst)
{
    TMapAttributesList l = eingebauteVorlagen();
    TMapAttributesPrim attr;
    ApplyTemplateChain(l, attr, *l.Get(mtLinieNormal));
    TMapAttributesPrim erwartet = *l.Get(0)->Single;
    // The mask is taken from the result, so the comparison below covers the values and not the
    // mask.
    erwartet.Apply = attr.Apply;
    // Template 6 puts its own pen and font values over those of template 0. What it does not
    // apply, such as the font name, comes from the root.
    erwartet.Point.PenWidth = 4;
    erwartet.Point.PenColor = 0x00400080;
    erwartet.Title.FontSize = 30;
    erwartet.Title.FontColor = 0x00400080;
    erwartet.Visible = true;
    EXPECT_EQ(attr, erwartet);
    EXPECT_EQ(attr.Title.FontName, QStringLiteral("Tahoma"));

    // An element's own values on top of its template.
    TMapAttributes element;
    element.ParentTemplate = mtLinieNormal;
    // Only fields with their bit set override the chain. The pen width becomes 9, while the
    // element's font size of 0 is not applied and 30 stays.
    element.CreateSingle().Apply.Include(maPenWidth);
    element.Single->Point.PenWidth = 9;
    TMapAttributesPrim r;
    ApplyTemplateChain(l, r, element);
    EXPECT_EQ(r.Point.PenWidth, 9);
    EXPECT_EQ(r.Title.FontSize, 30);
}

TEST(MapAttributes, CyclicChainsEnd)
{
    TMapAttributesList l = eingebauteVorlagen();
    l.Get(0)->ParentTemplate = 6; // 6 -> 0 -> 6
    TMapAttributesPrim attr;
    ApplyTemplateChain(l, attr, *l.Get(6));
    // The chain is left once it repeats, and template 6 still has the last word over template 0.
    EXPECT_EQ(attr.Point.PenWidth, 4);
    // Number 11 is not on the chain, but a parent whose own chain never reaches -1 is refused too.
    EXPECT_FALSE(l.TemplateValid(11, 6));
    EXPECT_FALSE(l.TemplateValid(11, 50)); // beyond the list: template 0, then the cycle
}

TEST(MapAttributes, TemplateValidity)
{
    TMapAttributesList l = eingebauteVorlagen();
    EXPECT_FALSE(l.TemplateValid(3, 3));
    EXPECT_TRUE(l.TemplateValid(3, -1));
    // Template 6 is based on 0, so 0 under 6 would close a circle. Template 7 under 6 is allowed,
    // since 7, 6, 0 ends at the root.
    EXPECT_FALSE(l.TemplateValid(0, 6));
    EXPECT_TRUE(l.TemplateValid(7, 6));
}

TEST(MapAttributes, ListOperations)
{
    TMapAttributesList l = eingebauteVorlagen();
    QStringList namen;
    l.NamesToStrings(namen, true);
    EXPECT_EQ(namen.first(), QStringLiteral("1. Standard"));
    // The call replaces the former contents. Had it appended, position 1 would still hold a
    // numbered name.
    l.NamesToStrings(namen, false);
    EXPECT_EQ(namen.at(1), QStringLiteral("Unsichtbar"));

    TMapAttributesList neu;
    neu.AddFromStrings(
        {MapBuiltInTemplateLines().at(0), QString(), MapBuiltInTemplateLines().at(1)});
    ASSERT_EQ(neu.Count(), 2);
    EXPECT_EQ(neu.Get(0)->LayerID, 900000);
    // The blank line adds no template but counts as a position, so the third line gets 900002.
    EXPECT_EQ(neu.Get(1)->LayerID, 900002);
    int index = -1;
    EXPECT_TRUE(neu.FindID(900002, index));
    EXPECT_EQ(index, 1);
    // When an id is missing, the index is where it would belong in ascending order: 1 for 900001,
    // between 900000 and 900002, and 0 for 5.
    EXPECT_FALSE(neu.FindID(900001, index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(neu.FindID(5, index));
    EXPECT_EQ(index, 0);
    neu.AddFromString(MapBuiltInTemplateLines().at(2) + QStringLiteral("\r\n"));
    EXPECT_EQ(neu.Last()->LayerID, 900002 + 0); // count 2 before, line 0
    EXPECT_EQ(neu.Count(), 3);
    TMapAttributes *x = neu.Get(1);
    // Extract hands over ownership, so x stays valid while weg holds it and can still be looked
    // up.
    auto weg = neu.Extract(x);
    EXPECT_EQ(weg.get(), x);
    EXPECT_EQ(neu.IndexOf(x), -1);
    // Remove returns the position the entry had. After Extract took the count from 3 to 2, this
    // leaves 1.
    EXPECT_EQ(neu.Remove(neu.Get(0)), 0);
    EXPECT_EQ(neu.Count(), 1);
    TMapAttributesList leer;
    // With no first template to fall back on, the result is null.
    EXPECT_EQ(leer.Get(0), nullptr);
}

TEST(MapAttributes, TemplatesFromTheSettingsFile)
{
    // Keys in the file count from 1, list positions from 0, so key 2 becomes template 1. A line
    // may stop early.
    TStringIni ini(QStringLiteral("[Karte-Vorlagen]\r\nCount=2\r\n1=\"Eins\",-1,1,\r\n"
                                  "2=\"Zwei\",0,1,\r\n"));
    TMapAttributesList l;
    LoadMapTemplates(&ini, l);
    ASSERT_EQ(l.Count(), 2);
    EXPECT_EQ(l.Get(1)->Name, QStringLiteral("Zwei"));
    EXPECT_EQ(l.Get(1)->ParentTemplate, 0);
    TStringIni leer(QString{});
    LoadMapTemplates(&leer, l);
    // Without stored templates the ten built-in ones replace the two loaded before. A null ini is
    // accepted as well.
    EXPECT_EQ(l.Count(), 10);
    LoadMapTemplates(nullptr, l);
    EXPECT_EQ(l.Get(0)->Name, QStringLiteral("Standard"));
}

} // namespace
