/*
 * Reads and writes the comma-separated text of a song page layout and derives the page and picture
 * sizes from it. DimensionSetAsString takes the fields strictly in sequence, lets MasseBerechnen
 * work out the dependent sizes and then remembers both the text it read and its own rendering of
 * the result. DimensionGetAsString compares a fresh rendering with the remembered one to decide
 * whether the original text can be returned. formattedText must therefore list the fields in
 * exactly the order in which they are read.
 */
#include "core/song_dimensions.h"

#include "core/code_pages.h"
#include "core/int_parse.h"
#include "core/parameter_tokenizer.h"

// The bytes are 8-bit ANSI, hence the \xFC. The text starts with a picture width of 180 mm and a
// verse font of 11 points; the blanks around numbers do no harm, as the reader trims them.
const char *const kStandardDarstellung =
    "18000,1100,Segoe UI,900,Segoe UI,900,Segoe UI,1,1,2,90,100,100,100,100,100,100,0,0,0,1,0,0,"
    "0,1,0,1000,Segoe UI,1,0,0,0,900,Segoe UI,1,0,0,0,1600,Segoe UI,1,1,0,0,1600,Segoe UI,1,1,0,"
    "0,1,-1,100,1, Wk3:,0,0,0,1,1,0,0 , 16834,11907,10,10,20,10,\"A4 hochkant mit Akkorden "
    "(z.B. f\xFCr Musiker)\",1, 1";

namespace {

// twips to whole millimetres, truncated toward zero
int32_t twipsToMm(int32_t t) { return int32_t(int64_t(t) * 10 / 567); }

// Sizes of a settings text are 32-bit and wrap round like the program's
// integers, instead of overflowing for absurd values.
int32_t in32(int64_t v) { return int32_t(uint32_t(v)); }

// A cursor over the fields: each read uses up one field, so the sequence of calls is the file
// format. Leaving out or swapping a call shifts the meaning of what follows.
class DimensionFields {
public:
    explicit DimensionFields(const QByteArray &s) : FTokens(ansiToUnicode(s)) {}

    bool atEnd() const { return FTokens.Ende(); }
    QString text() { return FTokens.ExtractNextParameterStringKA(); }
    // Blanks on both sides are dropped; anything that is no number reads as 0.
    int32_t number() { return parseDelphiIntDef(QStringView(text().trimmed()), 0); }
    // Negative numbers and text that is no number read as false.
    bool flag() { return number() > 0; }
    // Converted to ANSI before the cut, so the limit of 255 counts bytes as stored.
    std::string name() { return unicodeToAnsi(text()).left(255).toStdString(); }
    // The last field of the text: empty or absent reads as True.
    bool lastFlag() { return FTokens.ExtractNextParameterBooleanKADef(true); }

private:
    TExtractParameter FTokens;
};

// A field that holds a delimiter or a quote is quoted, its quotes doubled, so
// that the fields behind it keep their places; plain names stay as they are.
QByteArray quoted(const std::string &s)
{
    // A"B becomes "A""B".
    QByteArray b = QByteArray::fromStdString(s);
    b.replace('"', "\"\"");
    return '"' + b + '"';
}

QByteArray fontName(const std::string &s)
{
    const bool plain = s.find_first_of(",\"") == std::string::npos;
    return plain ? QByteArray::fromStdString(s) : quoted(s);
}

QByteArray num(int64_t v) { return QByteArray::number(v); }

} // namespace

void TSeitenlayout::MasseBerechnen()
{
    // Whole millimetres first, then hundredths, so fractions are lost: 11907 twips give 210 mm and
    // 21000, while 16834 twips give 296 mm and 29600.
    PapierbreiteMm = in32(int64_t(twipsToMm(PapierBreiteTwips)) * 100);
    PapierHoeheMm = in32(int64_t(twipsToMm(PapierHoeheTwips)) * 100);
}

void TDimensions::InitDimensions(bool AMitRand)
{
    // Set before the text is read, because reading ends in MasseBerechnen, which needs it for
    // XSize and YSize.
    MitRand = AMitRand;
    DimensionSetAsString(QByteArray(kStandardDarstellung));
}

void TDimensions::DimensionSetAsString(const QByteArray &S)
{
    if (S.isEmpty())
        return;
    DimensionFields f(S);
    // The height is not part of the text. This preset of 277 mm stays unless HoeheFix makes
    // MasseBerechnen replace it.
    Liedlayout.BildhoeheMm = 27700;
    // The head group.
    Liedlayout.BildbreiteMm = f.number();
    for (int n = 1; n <= 3; ++n) {
        LiedSchrift[n].Groesse = f.number();
        LiedSchrift[n].SchriftName = f.name();
    }
    LiedSchrift[3].SollEin = f.flag();
    Umbruch.Kriterium = TKriterium(uint8_t(f.number()));
    Umbruch.LetzteZeile = TLetzteZeile(uint8_t(f.number()));
    // A text may end after the head group; the settings below then keep the values they had.
    if (!f.atEnd()) {
        Notengroesse = uint32_t(f.number());
        TextabstandOben = f.number();
        TextabstandUnten = f.number();
        Zwischenstrophen = f.number();
        Zwischensystem = f.number();
        NachNotenAbstand = f.number();
        NachNotenZwischenstrophen = f.number();
        for (int n = 1; n <= 3; ++n) {
            LiedSchrift[n].Schnitt.Fett = f.flag();
            LiedSchrift[n].Schnitt.Kursiv = f.flag();
            LiedSchrift[n].Lage = uint32_t(f.number());
        }
        for (int n : {7, 6, 4, 5}) {
            TLiedSchrift &s = LiedSchrift[n];
            s.Groesse = f.number();
            s.SchriftName = f.name();
            s.SollEin = f.flag();
            s.Schnitt.Fett = f.flag();
            s.Schnitt.Kursiv = f.flag();
            s.Lage = uint32_t(f.number());
        }
        if (LiedSchrift[7].Groesse < 1000)
            LiedSchrift[7].Groesse = 1000;
        HoeheFix = f.flag();
        StimmenAuswahl = uint32_t(f.number());
        // Zero selects every voice, as -1 does: -1 read as unsigned has all bits set, and
        // formattedText writes it as -1 again.
        if (StimmenAuswahl == 0)
            StimmenAuswahl = 0xFFFFFFFFu;
        NachNotenZwischenzeilen = f.number();
        StrophenZifferJedeZeile = f.flag();
        // The marker field is tested for being non-empty, not for its wording. Without it the
        // chord, paper and name settings stay unchanged.
        if (!f.text().isEmpty()) {
            AkkordRegion = f.number();
            AkkordModi.AlterationHoch = f.flag();
            AkkordModi.AlterationLang = f.flag();
            AkkordModi.MollKlein = f.flag();
            AkkordModi.ZusatzHoch = f.flag();
            AkkordModi.BasstonKlein = f.flag();
            AkkordModi.AkkModeOutB = TAkkModeOutB(uint8_t(f.number()));
            Seitenlayout.PapierHoeheTwips = f.number();
            Seitenlayout.PapierBreiteTwips = f.number();
            Seitenlayout.RandOben = f.number();
            Seitenlayout.RandUnten = f.number();
            Seitenlayout.RandLinks = f.number();
            Seitenlayout.RandRechts = f.number();
            Name = f.name();
            BreiteFix = f.flag();
            LiedSchrift[2].SollEin = f.lastFlag();
        }
    }
    // Must follow the last field, since BreiteFix comes near the end and may replace the width
    // read first.
    MasseBerechnen();
    FReadText = S;
    // Rendered after MasseBerechnen, because the text contains the picture width. Rendered
    // earlier, a recalculated width would look like a later change to the record.
    FReadTextFormatted = formattedText();
}

QByteArray TDimensions::formattedText() const
{
    const TLiedSchriften &s = LiedSchrift;
    QByteArray t;
    t.reserve(320);
    auto add = [&t](const QByteArray &piece) { t += piece; };
    auto field = [&t](const QByteArray &piece) { t += ',' + piece; };
    add(num(Liedlayout.BildbreiteMm));
    for (int n = 1; n <= 3; ++n) {
        field(num(s[n].Groesse));
        field(fontName(s[n].SchriftName));
    }
    field(num(s[3].SollEin));
    field(num(uint8_t(Umbruch.Kriterium)));
    field(num(uint8_t(Umbruch.LetzteZeile)));
    field(num(int32_t(Notengroesse)));
    for (int32_t v : {TextabstandOben, TextabstandUnten, Zwischenstrophen, Zwischensystem,
                      NachNotenAbstand, NachNotenZwischenstrophen})
        field(num(v));
    for (int n = 1; n <= 3; ++n) {
        field(num(s[n].Schnitt.Fett));
        field(num(s[n].Schnitt.Kursiv));
        field(num(int32_t(s[n].Lage)));
    }
    for (int n : {7, 6, 4, 5}) {
        field(num(s[n].Groesse));
        field(fontName(s[n].SchriftName));
        field(num(s[n].SollEin));
        field(num(s[n].Schnitt.Fett));
        field(num(s[n].Schnitt.Kursiv));
        field(num(int32_t(s[n].Lage)));
    }
    field(num(HoeheFix));
    field(num(int32_t(StimmenAuswahl)));
    field(num(NachNotenZwischenzeilen));
    field(num(StrophenZifferJedeZeile));
    // This piece, the one before the paper height and the last one carry their own comma and
    // blanks, to match the spacing of kStandardDarstellung.
    add(", Wk3:");
    field(num(AkkordRegion));
    const TAkkordModeFlags &m = AkkordModi;
    for (bool b : {m.AlterationHoch, m.AlterationLang, m.MollKlein, m.ZusatzHoch, m.BasstonKlein})
        field(num(b));
    field(num(uint8_t(m.AkkModeOutB)));
    add(" , " + num(Seitenlayout.PapierHoeheTwips));
    for (int32_t v : {Seitenlayout.PapierBreiteTwips, Seitenlayout.RandOben, Seitenlayout.RandUnten,
                      Seitenlayout.RandLinks, Seitenlayout.RandRechts})
        field(num(v));
    field(quoted(Name));
    field(num(BreiteFix));
    add(", " + num(s[2].SollEin));
    return t;
}

QByteArray TDimensions::DimensionGetAsString() const
{
    QByteArray t = formattedText();
    if (!FReadText.isEmpty() && t == FReadTextFormatted)
        return FReadText;
    return t;
}

void TDimensions::MasseBerechnen()
{
    Seitenlayout.MasseBerechnen();
    Liedlayout.RandOben = Seitenlayout.RandOben;
    Liedlayout.RandUnten = Seitenlayout.RandUnten;
    Liedlayout.RandLinks = Seitenlayout.RandLinks;
    Liedlayout.RandRechts = Seitenlayout.RandRechts;
    // Margins are whole millimetres, hence the factor 100. The default page gives 21000 - 2000 -
    // 1000 = 18000 in width and 29600 - 1000 - 1000 = 27600 in height.
    if (BreiteFix)
        Liedlayout.BildbreiteMm = in32(int64_t(Seitenlayout.PapierbreiteMm)
                                       - int64_t(Seitenlayout.RandLinks) * 100
                                       - int64_t(Seitenlayout.RandRechts) * 100);
    if (HoeheFix)
        Liedlayout.BildhoeheMm = in32(int64_t(Seitenlayout.PapierHoeheMm)
                                      - int64_t(Seitenlayout.RandOben) * 100
                                      - int64_t(Seitenlayout.RandUnten) * 100);
    // With both sizes fixed, the default page measures 21000 by 29600 with margins and 18000 by
    // 27600 without.
    XSize = BreiteFix && MitRand ? Seitenlayout.PapierbreiteMm : Liedlayout.BildbreiteMm;
    // Without a fixed height YSize is left as it was.
    if (HoeheFix)
        YSize = MitRand ? Seitenlayout.PapierHoeheMm : Liedlayout.BildhoeheMm;
}
