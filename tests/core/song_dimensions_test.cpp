/*
 * Checks the record of song page dimensions and its comma-separated text form: defaults, reading,
 * writing and the sizes worked out from the paper. Reading fills the record group by group, and
 * groups missing from a short text keep their old values. After reading, the picture size is
 * computed again from paper and margins where the fix flags ask for it. An unchanged record gives
 * back the text it was read from byte for byte, while a changed one is written anew by the
 * formatter. Picture and paper sizes are in hundredths of a millimetre, margins in whole
 * millimetres and the stored paper size in twips.
 */
#include "core/song_dimensions.h"

#include <gtest/gtest.h>

namespace {

// Strings in the record and its text are ANSI bytes, as the \xFC in the default name shows; hence
// QByteArray and not QString.
const QByteArray kDefault(kStandardDarstellung);

// The default text with one comma-separated field (1-based, as counted by
// the formatter's pieces) replaced.
QByteArray withField(int n, const QByteArray &value)
{
    // Splits at every comma, quoted or not, so the numbering holds just for texts without a comma
    // inside a field. The number n must lie between 1 and the number of fields.
    QList<QByteArray> f = kDefault.split(',');
    f[n - 1] = value;
    return f.join(',');
}

// Without mitRand the record describes the picture inside the margins; with it, XSize and YSize
// cover the whole paper.
TDimensions standard(bool mitRand = false)
{
    TDimensions d;
    d.InitDimensions(mitRand);
    return d;
}

} // namespace

TEST(SongDimensions, DefaultRecord)
{
    const TDimensions d = standard();
    EXPECT_EQ(d.Liedlayout.BildbreiteMm, 18000);
    EXPECT_EQ(d.LiedSchrift[1].Groesse, 1100);
    EXPECT_EQ(d.LiedSchrift[1].SchriftName, "Segoe UI");
    EXPECT_EQ(d.LiedSchrift[2].Groesse, 900);
    EXPECT_TRUE(d.LiedSchrift[2].Schnitt.Fett);
    EXPECT_TRUE(d.LiedSchrift[2].SollEin);
    EXPECT_TRUE(d.LiedSchrift[3].SollEin);
    EXPECT_TRUE(d.LiedSchrift[3].Schnitt.Kursiv);
    EXPECT_EQ(d.LiedSchrift[7].Groesse, 1000);
    EXPECT_EQ(d.LiedSchrift[6].Groesse, 900);
    EXPECT_EQ(d.LiedSchrift[4].Groesse, 1600);
    EXPECT_TRUE(d.LiedSchrift[4].Schnitt.Fett);
    EXPECT_EQ(d.LiedSchrift[5].Groesse, 1600);
    EXPECT_EQ(d.Umbruch.Kriterium, TKriterium::takt);
    EXPECT_EQ(d.Umbruch.LetzteZeile, TLetzteZeile::auto_);
    EXPECT_EQ(d.Notengroesse, 90u);
    EXPECT_EQ(d.TextabstandOben, 100);
    EXPECT_EQ(d.NachNotenZwischenstrophen, 100);
    EXPECT_EQ(d.NachNotenZwischenzeilen, 100);
    EXPECT_TRUE(d.HoeheFix);
    EXPECT_TRUE(d.BreiteFix);
    // All bits set stands for every voice; a 0 in the text is read as the same value, see
    // FieldRules.
    EXPECT_EQ(d.StimmenAuswahl, 0xFFFFFFFFu);
    EXPECT_TRUE(d.StrophenZifferJedeZeile);
    EXPECT_EQ(d.AkkordRegion, 0);
    EXPECT_TRUE(d.AkkordModi.MollKlein);
    EXPECT_TRUE(d.AkkordModi.ZusatzHoch);
    EXPECT_FALSE(d.AkkordModi.AlterationHoch);
    EXPECT_EQ(d.AkkordModi.AkkModeOutB, BbH);
    EXPECT_EQ(d.Name, "A4 hochkant mit Akkorden (z.B. f\xFCr Musiker)");
    // 16834 twips: 296 mm truncated, not 297; 11907 twips: 210 mm.
    EXPECT_EQ(d.Seitenlayout.PapierHoeheMm, 29600);
    EXPECT_EQ(d.Seitenlayout.PapierbreiteMm, 21000);
    // 21000 - 20 mm - 10 mm; 29600 - 10 mm - 10 mm.
    EXPECT_EQ(d.Liedlayout.BildbreiteMm, 18000);
    EXPECT_EQ(d.Liedlayout.BildhoeheMm, 27600);
    EXPECT_EQ(d.Liedlayout.RandLinks, 20);
    EXPECT_EQ(d.XSize, 18000);
    EXPECT_EQ(d.YSize, 27600);
}

TEST(SongDimensions, PageViewTakesTheWholePaper)
{
    const TDimensions d = standard(true);
    EXPECT_EQ(d.XSize, 21000);
    EXPECT_EQ(d.YSize, 29600);
}

TEST(SongDimensions, FormatterWritesTheDefaultTextExactly)
{
    const TDimensions d = standard();
    // formattedText always builds the text from the fields, while DimensionGetAsString may return
    // remembered text. Both have to agree for the default record.
    EXPECT_EQ(d.formattedText(), kDefault);
    EXPECT_EQ(d.DimensionGetAsString(), kDefault);
    TDimensions e;
    e.DimensionSetAsString(d.formattedText());
    EXPECT_EQ(e.formattedText(), kDefault);
    EXPECT_EQ(e.Liedlayout, d.Liedlayout);
    EXPECT_EQ(e.Seitenlayout, d.Seitenlayout);
    // The fonts are counted from 1 up to and including kLiedSchriften.
    for (int n = 1; n <= kLiedSchriften; ++n)
        EXPECT_EQ(e.LiedSchrift[n], d.LiedSchrift[n]) << n;
}

TEST(SongDimensions, EmptyTextChangesNothing)
{
    TDimensions d = standard();
    d.Liedlayout.BildhoeheMm = 1234;
    d.XSize = 77;
    // An empty text returns before anything is computed: the fix flags are set here, yet the odd
    // 1234 and 77 survive.
    d.DimensionSetAsString(QByteArray());
    EXPECT_EQ(d.Liedlayout.BildhoeheMm, 1234);
    EXPECT_EQ(d.XSize, 77);
    // The changed picture height does not show, because the text form is not affected by
    // BildhoeheMm.
    EXPECT_EQ(d.formattedText(), kDefault);
}

TEST(SongDimensions, HeadGroupAloneKeepsTheRest)
{
    TDimensions d; // HoeheFix and BreiteFix clear
    d.Notengroesse = 55;
    d.Name = "alt";
    // Ten fields form the head group. Blanks around a number such as " 1200 " do not disturb it.
    d.DimensionSetAsString("9000, 1200 ,Arial,800,Times,700,Mono,0,2,1");
    EXPECT_EQ(d.Liedlayout.BildbreiteMm, 9000);
    // The height is not part of the head group. With HoeheFix clear it is not fitted to the paper,
    // so it differs from the 27600 of the second half.
    EXPECT_EQ(d.Liedlayout.BildhoeheMm, 27700);
    EXPECT_EQ(d.LiedSchrift[1].Groesse, 1200);
    EXPECT_EQ(d.LiedSchrift[2].SchriftName, "Times");
    EXPECT_EQ(d.LiedSchrift[3].SchriftName, "Mono");
    EXPECT_FALSE(d.LiedSchrift[3].SollEin);
    EXPECT_EQ(d.Umbruch.Kriterium, TKriterium::note);
    EXPECT_EQ(d.Umbruch.LetzteZeile, TLetzteZeile::ja);
    EXPECT_EQ(d.Notengroesse, 55u);
    EXPECT_EQ(d.Name, "alt");
    EXPECT_EQ(d.XSize, 9000);

    // With HoeheFix from earlier, the picture height is worked out again.
    TDimensions e = standard();
    e.DimensionSetAsString("9000,1200,Arial,800,Times,700,Mono,0,2,1");
    EXPECT_EQ(e.Liedlayout.BildhoeheMm, 27600);
}

TEST(SongDimensions, ShortTextsKeepTheLaterGroups)
{
    struct Case {
        const char *what;
        int fields; // the text ends after this many fields
        bool chordsKept;
    };
    // Field 55 is a marker: if it is missing or empty, the chord group and all after it are left
    // alone. Field 56 is the chord region, 69 the name, 70 the fixed width and 71 the switch for
    // LiedSchrift[2].
    for (const Case c : {Case{"after field 54", 54, true}, Case{"empty marker", 55, true},
                         Case{"after field 70", 70, false}}) {
        TDimensions d;
        d.AkkordRegion = 4;
        d.Name = "alt";
        d.LiedSchrift[2].SollEin = false;
        QList<QByteArray> f = withField(56, "3").split(',').mid(0, c.fields);
        // The list counts from 0, so index 54 is field 55.
        if (c.fields == 55)
            f[54] = "";
        d.DimensionSetAsString(f.join(','));
        EXPECT_EQ(d.AkkordRegion, c.chordsKept ? 4 : 3) << c.what;
        EXPECT_EQ(d.Name, c.chordsKept ? "alt" : "A4 hochkant mit Akkorden (z.B. f\xFCr Musiker)")
            << c.what;
        // Field 71 missing reads as True; not read at all, it stays.
        EXPECT_EQ(d.LiedSchrift[2].SollEin, !c.chordsKept) << c.what;
        EXPECT_EQ(d.Notengroesse, 90u) << c.what;
    }
}

TEST(SongDimensions, FieldRules)
{
    TDimensions d;
    // A value of 800 in field 27 still gives a size of 1000 for LiedSchrift[7].
    d.DimensionSetAsString(withField(27, "800"));
    EXPECT_EQ(d.LiedSchrift[7].Groesse, 1000);
    d.DimensionSetAsString(withField(52, "0"));
    EXPECT_EQ(d.StimmenAuswahl, 0xFFFFFFFFu);
    d.DimensionSetAsString(withField(52, "5"));
    EXPECT_EQ(d.StimmenAuswahl, 5u);
    // Text that is no number is read as 0 and raises no error.
    d.DimensionSetAsString(withField(11, "neun"));
    EXPECT_EQ(d.Notengroesse, 0u);
    d.DimensionSetAsString(withField(71, " 0"));
    EXPECT_FALSE(d.LiedSchrift[2].SollEin);
    // Unsigned fields are written as the signed numbers they were read as.
    d.DimensionSetAsString(withField(20, "-1"));
    EXPECT_EQ(d.LiedSchrift[1].Lage, 0xFFFFFFFFu);
    TDimensions e;
    e.DimensionSetAsString(d.formattedText());
    EXPECT_EQ(e.LiedSchrift[1].Lage, 0xFFFFFFFFu);
    EXPECT_EQ(e.formattedText(), d.formattedText());
    // The chord mode before the blank-comma-blank keeps its trailing blank.
    d.DimensionSetAsString(withField(62, "2 "));
    EXPECT_EQ(d.AkkordModi.AkkModeOutB, BH);
}

TEST(SongDimensions, NamesWithDelimitersKeepTheFieldsInPlace)
{
    TDimensions d = standard();
    d.Name = "A5, \"gefaltet\"";
    d.LiedSchrift[1].SchriftName = "Fira, Sans";
    d.BreiteFix = false;
    const QByteArray t = d.DimensionGetAsString();
    // A field containing a comma or quotes is put in quotes and its inner quotes are doubled, so
    // that A5, "gefaltet" remains one field. The 0 behind it is BreiteFix.
    EXPECT_TRUE(t.contains(",\"A5, \"\"gefaltet\"\"\",0, 1")) << t.constData();
    TDimensions e;
    e.DimensionSetAsString(t);
    EXPECT_EQ(e.Name, d.Name);
    EXPECT_EQ(e.LiedSchrift[1].SchriftName, "Fira, Sans");
    // A comma taken for a separator inside "Fira, Sans" would shift all later fields, and this
    // size would be wrong.
    EXPECT_EQ(e.LiedSchrift[2].Groesse, 900);
    EXPECT_FALSE(e.BreiteFix);
    EXPECT_EQ(e.DimensionGetAsString(), t);
}

TEST(SongDimensions, TextReadComesBackByteForByte)
{
    // A template with its own blanks and marker.
    const QByteArray t(
        " 9780,1000,Times New Roman,800,Segoe UI,900,Segoe UI,1,1,2,70,100, 50,100, 50, 40, "
        "60,0,0,0,0,0,0,0,1,0,1000,Segoe UI,1,0,0,0,900,Segoe UI,1,0,0,0,1300,Segoe UI,1,1,0,0,"
        "1300,Segoe UI,1,1,0,0,0,-1, 90,1, Hx3:,1,1,0,0,1,0,0 , 11907,5613,7,5,10,10,\"A5 "
        "schmal\",1, 0");
    TDimensions d = standard();
    d.DimensionSetAsString(t);
    EXPECT_EQ(d.Zwischenstrophen, 100);
    EXPECT_EQ(d.TextabstandUnten, 50);
    EXPECT_EQ(d.Seitenlayout.PapierBreiteTwips, 5613);
    EXPECT_FALSE(d.LiedSchrift[2].SollEin);
    // The text says 9780 for the width although the fixed width is 7800. As long as no field is
    // changed, the original text returns with its own blanks, marker and numbers.
    EXPECT_EQ(d.DimensionGetAsString(), t);
    // A changed record is written by the formatter.
    d.Notengroesse = 80;
    const QByteArray changed = d.DimensionGetAsString();
    EXPECT_NE(changed, t);
    // BreiteFix: 5613 twips are 98 mm, less 10 mm on each side.
    EXPECT_TRUE(changed.startsWith("7800,1000,Times New Roman,800,")) << changed.constData();
    TDimensions e;
    e.DimensionSetAsString(changed);
    EXPECT_EQ(e.Notengroesse, 80u);
    EXPECT_EQ(e.formattedText(), changed);
}

// Absurd paper sizes and margins from a settings text wrap round as the
// program's 32-bit sizes do instead of overflowing.
TEST(SongDimensions, HugeSizesWrapRound)
{
    TDimensions d = standard();
    d.Seitenlayout.PapierHoeheTwips = INT32_MAX;
    d.Seitenlayout.PapierBreiteTwips = INT32_MAX;
    d.Seitenlayout.RandOben = d.Seitenlayout.RandLinks = INT32_MAX;
    d.Seitenlayout.RandUnten = d.Seitenlayout.RandRechts = INT32_MIN;
    d.BreiteFix = d.HoeheFix = true;
    d.MasseBerechnen();
    // 2147483647 * 10 / 567 is 37874491, times 100 gives 3787449100. That exceeds 32 bits signed
    // and wraps to -507518196. The division comes before the factor 100 so that whole millimetres
    // are cut off first.
    const int64_t mm = int64_t(INT32_MAX) * 10 / 567 * 100;
    EXPECT_EQ(d.Seitenlayout.PapierHoeheMm, int32_t(uint32_t(uint64_t(mm))));
    // The two margins add up to -1 mm, so the picture comes out 100 units wider than the wrapped
    // paper. The sum is done in 64 bits and cut at the end, which equals wrapping at each step.
    const int64_t breite = int64_t(d.Seitenlayout.PapierbreiteMm) - int64_t(INT32_MAX) * 100
                           - int64_t(INT32_MIN) * 100;
    EXPECT_EQ(d.Liedlayout.BildbreiteMm, int32_t(uint32_t(uint64_t(breite))));
}
