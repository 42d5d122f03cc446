// The categories file: field definitions, choice lists and link presets.
#include "search/category_file.h"

#include "core/text_codec.h"
#include "core/vesk_ini.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The entries are picked to fail if a rule slips. Art=7 and KonNr=30 are expected back as 1, Hint
// carries two escaped breaks, and KategorieListe2x differs from KategorieListe2 by one trailing
// letter, which tells a whole-name section match from a prefix match.
const char *kDatei = "[Kategorien]\n"
                     "Anzahl=3\n"
                     "[Kategorie1]\n"
                     "Name=ComboName\n"
                     "Beschriftung=&Name\n"
                     "Art=7\n"
                     "KonNr=30\n"
                     "Listenhöhe=0\n"
                     "Hint=erste\\nzweite\\ndritte\n"
                     "[Kategorie2]\n"
                     "Name=ComboJahr\n"
                     "Beschriftung=Jahr\n"
                     "Art=2\n"
                     "KonNr=0\n"
                     "Master=1\n"
                     "Wortliste=1\n"
                     "[Kategorie3]\n"
                     "Name=ComboSonntag\n"
                     "Art=3\n"
                     "KonNr=4\n"
                     "Master=2\n"
                     "[KategorieListe2]\n"
                     "; comment\n"
                     "A\n"
                     "\n"
                     "B\\nzweite\\nZeile\n"
                     "\n"
                     "[KategorieListe2x]\n"
                     "C\n";

class CategoryFile : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running. The local QFile closes when SetUp
    // returns, so the bytes are on disk before a test reads the path.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        datei = dir.path() + QStringLiteral("/kat.ini");
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kDatei);
    }
    // Removes the directory and kat.ini when the fixture is destroyed, so tests share no file.
    QTemporaryDir dir;
    QString datei;
};

TEST_F(CategoryFile, DefinitionsWithTheirDefaultsAndRanges)
{
    ASSERT_TRUE(CreateVeskIni);
    const std::vector<TKategorieDef> d = KategorienLesen(datei);
    // Fatal, because the checks below index d[0] to d[2].
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].Name, QStringLiteral("ComboName"));
    // Numbers outside the accepted range are replaced, not clamped to the nearest end: 7 and 30
    // both come back as 1. A KonNr of 0 in the second field stays 0, so zero counts as a value of
    // its own.
    EXPECT_EQ(d[0].Art, 1u);
    EXPECT_EQ(d[0].KonNr, 1u);
    EXPECT_EQ(d[0].Listenhoehe, 10u);
    // Both escaped breaks become real ones here, unlike in the list entries, where the second
    // stays as text.
    EXPECT_EQ(d[0].Hint, QStringLiteral("erste\nzweite\ndritte"));
    EXPECT_EQ(d[1].KonNr, 0u);
    EXPECT_EQ(d[1].Master, 1u);
    EXPECT_TRUE(d[1].Wortliste);
    EXPECT_EQ(d[2].Art, 3u);
    // Nr counts from 1, so the element at index 2 carries 3.
    EXPECT_EQ(d[2].Nr, 3);
}

TEST_F(CategoryFile, MissingFileGivesNoFields)
{
    // A path that does not exist and a null path both end in an empty vector, so callers need no
    // check of their own beforehand.
    EXPECT_TRUE(KategorienLesen(dir.path() + QStringLiteral("/fehlt.ini")).empty());
    EXPECT_TRUE(KategorienLesen(QString()).empty());
}

TEST_F(CategoryFile, ListSectionsAreReadAsLines)
{
    const QString text = KategorieDateiText(datei);
    const QStringList l = KategorieListeLesen(text, QStringLiteral("KategorieListe2"));
    // An empty entry first, comments and empty lines skipped, only the
    // first "\n" a break.
    EXPECT_EQ(l,
              (QStringList{QString(), QStringLiteral("A"), QStringLiteral("B\nzweite\\nZeile")}));
    // A section that does not exist gives a list with no entries at all. The leading empty entry
    // appears only when the section was found, which lets a caller tell the two apart.
    EXPECT_TRUE(KategorieListeLesen(text, QStringLiteral("KategorieListe9")).isEmpty());
    EXPECT_EQ(KategorieListeLesen(text, QStringLiteral("KategorieListe2x")),
              (QStringList{QString(), QStringLiteral("C")}));
    // Words given directly are sorted, and the empty entry still comes first.
    EXPECT_EQ(KategorieListeAusWoertern({QStringLiteral("b"), QStringLiteral("a")}),
              (QStringList{QString(), QStringLiteral("a"), QStringLiteral("b")}));
}

// Keys and lists of one file read alike, whether it is in the ANSI code page
// or marked as UTF-8.
TEST(CategoryFileEncoding, ListsAndKeysShareTheFilesEncoding)
{
    // Umlauts or ß stand in a key, a value and a list line. A wrong decoding of the key would lose
    // the 3 of Listenhöhe, and one of the text would spoil Anlaß or Gründonnerstag.
    const QString inhalt = QStringLiteral("[Kategorien]\nAnzahl=1\n[Kategorie1]\n"
                                          "Beschriftung=Anlaß\nListenhöhe=3\n"
                                          "[KategorieListe1]\nGründonnerstag\n");
    for (const auto &[kodierung, bom] : {std::pair{TextEncoding::Ansi, false},
                                         std::pair{TextEncoding::Utf8, true}}) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString datei = dir.path() + QStringLiteral("/kat.ini");
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(encodeText(inhalt, kodierung, bom));
        // Closed by hand because f is still in scope while the file is read below; buffered bytes
        // might otherwise be missing.
        f.close();
        const std::vector<TKategorieDef> d = KategorienLesen(datei);
        // The encoding's number goes into the failure message, since both passes run through the
        // same lines.
        ASSERT_EQ(d.size(), 1u) << int(kodierung);
        EXPECT_EQ(d[0].Beschriftung, QStringLiteral("Anlaß")) << int(kodierung);
        EXPECT_EQ(d[0].Listenhoehe, 3u) << int(kodierung);
        EXPECT_EQ(KategorieListeLesen(KategorieDateiText(datei), QStringLiteral("KategorieListe1")),
                  (QStringList{QString(), QStringLiteral("Gründonnerstag")}))
            << int(kodierung);
    }
}

// The arguments are the field's number, from 1, and the number of fields. Odd numbers stand left
// at x 0, even ones right, and the row (number - 1) / 2 is 50 high. Field 7 is thus in row 3, at y
// 150.
TEST(CategoryFields, PlacesInTwoColumns)
{
    EXPECT_EQ(KategorieFeldPosition(1, 6), std::make_pair(0, 0));
    EXPECT_EQ(KategorieFeldPosition(2, 6), std::make_pair(225, 0));
    // The right column depends on the total: it starts at 225 with six fields and at 215 with
    // seven.
    EXPECT_EQ(KategorieFeldPosition(4, 7), std::make_pair(215, 50));
    EXPECT_EQ(KategorieFeldPosition(7, 7), std::make_pair(0, 150));
}

TEST(CategoryFields, PresetParts)
{
    std::vector<std::pair<QString, QString>> t;
    // Without a "|" there are no parts and the result is false. In the next call the text before
    // the first "|" is left out of the parts, so two pairs remain.
    EXPECT_FALSE(KategorieVorgabeZerlegen(QStringLiteral("KJV"), t));
    ASSERT_TRUE(KategorieVorgabeZerlegen(QStringLiteral("KJV|Jahr=A|Name=Paulus"), t));
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0], std::make_pair(QStringLiteral("Jahr"), QStringLiteral("A")));
    EXPECT_EQ(t[1], std::make_pair(QStringLiteral("Name"), QStringLiteral("Paulus")));
    // The accelerator mark and upper or lower case play no part in the comparison.
    EXPECT_TRUE(KategorieBeschriftungPasst(QStringLiteral("&Name"), QStringLiteral("name")));
    EXPECT_FALSE(KategorieBeschriftungPasst(QStringLiteral("&Name"), QStringLiteral("Jahr")));
}

TEST(CategoryFields, EntryPointingToAnother)
{
    // The target is the text between the arrow and the closing bracket, without the space after
    // the arrow. An entry with no arrow gives an empty string.
    EXPECT_EQ(KategorieVerweisZiel(QStringLiteral("Advent (-> 1. Advent)")),
              QStringLiteral("1. Advent"));
    EXPECT_EQ(KategorieVerweisZiel(QStringLiteral("Advent")), QString());
}

TEST(CategoryFields, CalendarDateByPositions)
{
    // A fixed day stands in for today, so the fallback can be told from a parsed date whenever the
    // test runs.
    const QDate heute(2026, 12, 17);
    EXPECT_EQ(KategorieDatum(QStringLiteral("24.12.2025"), heute), QDate(2025, 12, 24));
    // The positions hold digits, but February has no 31st, so the fallback day is returned, just
    // as for plain text.
    EXPECT_EQ(KategorieDatum(QStringLiteral("31.02.2025"), heute), heute);
    EXPECT_EQ(KategorieDatum(QStringLiteral("Advent"), heute), heute);
}

} // namespace
