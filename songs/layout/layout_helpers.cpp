/*
 * Supplies layout and drawing with measures and state: font descriptions and spacings, text and
 * chord widths, the key, clef and meter in force at a column, and syllable text without its tags.
 * SchriftenAnlegen comes first, since it sets the surface and the spacings; the text measuring
 * then needs the font handles that TGDI creates from the descriptions. ZustandAnfang or
 * ZustandSpalte sets Tonart, Schluessel and Tempo, which position, Linienschritt and Vorspann
 * read. Pitch steps grow upward, staff steps downward.
 */
#include "songs/layout/song_layout.h"

#include "songs/assembly/transposition.h"

#include <QString>
#include <cstdlib>

namespace {

// cpt to hundredths of a millimetre
constexpr double kPunktZuHmm = 2540.0 / 72000.0;

// Scale step of the tonic (0 = C) for keys from seven flats to seven sharps, indexed by Tonart +
// 7. One sharp is index 8 and gives 4, which is G; one flat is index 6 and gives 3, which is F.
const int kTonikaSchritt[15] = {0, 4, 1, 5, 2, 6, 3, 0, 4, 1, 5, 2, 6, 3, 0};

// Fixed digit pairs of the time-signature codes 13..31 (denominator 1).
const char *const kTaktCodes[19][2] = {
    {"263", "242"}, {"43", "42"}, {"32", "44"}, {"35", "44"}, {"34", "44"},
    {"43", "22"},   {"62", "42"}, {"24", "44"}, {"64", "44"}, {"42", "22"},
    {"42", "44"},   {"46", "44"}, {"23", "44"}, {"43", "44"}, {"34", "22"},
    {"69", "44"},   {"69", "88"}, {"32", "22"}, {"23", "22"},
};

void eraseAll(std::string &s, const std::string &what)
{
    // The search restarts at the front after each removal, so a match formed by joining the two
    // sides goes too. The pattern must not be empty, or the loop would not end.
    for (std::size_t p; (p = s.find(what)) != std::string::npos;)
        s.erase(p, what.size());
}

void eraseFirst(std::string &s, const std::string &what)
{
    const std::size_t p = s.find(what);
    if (p != std::string::npos)
        s.erase(p, what.size());
}

TLogFont logFont(double h, const std::string &face, uint8_t charset, bool bold, bool italic)
{
    TLogFont f;
    // 72000 units of h make one inch, or 2540 hundredths of a millimetre, so h = 7200 gives 254. A
    // negative h gives a negative height, which GDI takes as the character height instead of the
    // cell height.
    f.lfHeight = Round32(h * kPunktZuHmm);
    f.lfWidth = 0;
    f.lfEscapement = 0;
    f.lfWeight = bold ? 700 : 400;
    f.lfItalic = italic;
    f.lfCharSet = charset;
    f.lfOutPrecision = 2;
    f.lfClipPrecision = 0;
    f.lfQuality = 2;
    f.lfPitchAndFamily = 2;
    // The face name field of a GDI LOGFONT holds 32 characters including the closing zero.
    f.lfFaceName = face.substr(0, 31);
    return f;
}

std::string withZero(std::string s)
{
    // The zero becomes part of the string and counts in size(), so callers that want the visible
    // length subtract 1.
    s.push_back('\0');
    return s;
}

} // namespace

std::string TLiededitUtilText::SilbenTagsEntfernen(const std::string &Text, bool keepA)
{
    std::string s = Text;
    // Has to run before the single tags are stripped; otherwise the <v> and </v> around it would
    // go first and leave the @ in the text.
    eraseAll(s, "<v>@</v>");
    for (const char *t : {"<k>", "</k>", "<u>", "</u>", "<e>", "</e>", "<r>", "</r>", "<g>", "</g>",
                          "<v>", "</v>", "<c>", "</c>"})
        eraseAll(s, t);
    if (keepA) {
        // Drops just the first pair of tags and keeps the text between them: "Ky<a>x</a>ri"
        // becomes "Kyxri".
        eraseFirst(s, "<a>");
        eraseFirst(s, "</a>");
        return s;
    }
    // Here the enclosed text goes as well, so "Ky<a>x</a>ri" becomes "Kyri". An <a> without an end
    // tag cuts the rest of the string.
    for (std::size_t a; (a = s.find("<a>")) != std::string::npos;) {
        const std::size_t e = s.find("</a>", a);
        s.erase(a, e == std::string::npos ? std::string::npos : e + 4 - a);
    }
    return s;
}

std::string TLiededitUtilText::withoutPhraseMarks(std::string s)
{
    if (!s.empty() && s.back() == '/')
        s.pop_back();
    // Removes a leading brace only together with its partner, so "{ab}c/" becomes "abc" while
    // "{ab" stays as it is. The closing brace goes first because erasing the front would shift its
    // index.
    if (!s.empty() && s[0] == '{') {
        const std::size_t e = s.find('}', 1);
        if (e != std::string::npos) {
            s.erase(e, 1);
            s.erase(0, 1);
        }
    }
    return s;
}

bool TLiededitDrawUtil::StreamIst(int slot, LiedStreamArt Art) const
{
    // The range and null tests come before the slot is used, so callers may pass a slot next to
    // the first or last one.
    return slot >= 0 && slot <= kLastSongSlot && LIFF && LIFF->Streams[std::size_t(slot)]
           && StreamIstArt(LIFF->Streams[std::size_t(slot)].get(), Art);
}

int TLiededitDrawUtil::ErsterNotenStream() const
{
    // Slots are filled from the front, and the search ends at the first empty one. The result 0
    // also stands for "none found", so a caller that must tell the two apart has to test the slot
    // with StreamIst.
    for (int i = 0; i <= kLastSongSlot && LIFF->Streams[std::size_t(i)]; ++i)
        if (StreamIst(i, LiedStreamArt::Noten))
            return i;
    return 0;
}

int TLiededitDrawUtil::LetzterNotenStream() const
{
    int last = 0;
    for (int i = 0; i <= kLastSongSlot && LIFF->Streams[std::size_t(i)]; ++i)
        if (StreamIst(i, LiedStreamArt::Noten))
            last = i;
    return last;
}

int TLiededitDrawUtil::ErsterTextStream() const
{
    // Text streams marked NachNoten are passed over; 0 again also means that none was found.
    for (int i = 0; i <= kLastSongSlot && LIFF->Streams[std::size_t(i)]; ++i)
        if (const TTextstream *t = LIFF->TextStreamIn(i); t && !t->NachNoten)
            return i;
    return 0;
}

int32_t TLiededitDrawUtil::TextBreite(const std::string &Text, int Count)
{
    // Measures in whatever font is selected in the DC at that moment, so the caller selects the
    // font first. A failed measurement counts as width 0.
    TGdiSize s;
    return GDI->XGetTextExtentPoint32(GDI->DC, Text, Count, s) ? s.cx : 0;
}

int32_t TLiededitDrawUtil::TextHoehe(const std::string &Text, int Count)
{
    TGdiSize s;
    return GDI->XGetTextExtentPoint32(GDI->DC, Text, Count, s) ? s.cy : 0;
}

void TLiededitDrawUtil::ZeichenbreitenMessen(TZeichenbreiten &Table)
{
    for (int c = 0; c < 256; ++c)
        Table[std::size_t(c)] = TextBreite(std::string(1, char(c)), 1);
}

void TLiededitDrawUtil::TextFontMessen()
{
    // Needs a live HTextFont, so it belongs between the creation and the deletion of the fonts.
    // The font stays selected afterwards.
    GDI->XSelectObject(GDI->DC, GDI->HTextFont);
    TZeichenbreiten t;
    ZeichenbreitenMessen(t);
    for (int c = 0; c < 256; ++c)
        TextFontWidths[std::size_t(c)] = uint16_t(t[std::size_t(c)]);
}

void TLiededitDrawUtil::SchriftenAnlegen(ISongSurface *dc)
{
    // From here on this only fills descriptions and spacings. The handles come from CreateFonts,
    // so a change of dimensions takes effect at the next CalcBegin or DrawBegin.
    GDI->DC = dc;
    const TLiedSchriften &s = Dims->LiedSchrift;
    const double g1 = s[1].Groesse;
    const double k = Dims->Notengroesse * 0.005;
    auto bold = [&](int n) { return s[n].Schnitt.Fett; };
    auto italic = [&](int n) { return s[n].Schnitt.Kursiv; };
    const std::string capella = "capella";
    // The factor 100 * -0.4 makes the character height four times the line distance n computed
    // below, so the glyphs fit the staff. The small and half fonts use 70 and 50 percent of it.
    GDI->NotenFont = logFont(g1 * 100 * k * -0.4, capella, kSymbolCharset, false, false);
    GDI->SmallNotenFont = logFont(g1 * 70 * k * -0.4, capella, kSymbolCharset, false, false);
    GDI->HalfNotenFont = logFont(g1 * 50 * k * -0.4, capella, kSymbolCharset, false, false);
    GDI->TextFont = logFont(g1 * 10, s[1].SchriftName, 0, bold(1), italic(1));
    GDI->SmallTextFont = logFont(g1 * 5, s[1].SchriftName, 0, bold(1), italic(1));
    GDI->ArialFont = logFont(g1 * 100 * k * -0.4, "Segoe UI", 0, false, false);
    const double g2 = s[2].Groesse;
    GDI->AkTxFont = logFont(g2 * 10, s[2].SchriftName, 0, bold(2), italic(2));
    GDI->AkCaFont = logFont(g2 * 30, capella, kSymbolCharset, bold(2), italic(2));
    GDI->AkTxSmFont = logFont(g2 * 7, s[2].SchriftName, 0, bold(2), italic(2));
    GDI->AkCaSmFont = logFont(g2 * 21, capella, kSymbolCharset, bold(2), italic(2));
    GDI->ZusatzFont = logFont(s[3].Groesse * 10.0, s[3].SchriftName, 0, bold(3), italic(3));
    GDI->TitelFont = logFont(s[4].Groesse * 10.0, s[4].SchriftName, 0, bold(4), italic(4));
    GDI->NummerFont = logFont(s[5].Groesse * 10.0, s[5].SchriftName, 0, bold(5), italic(5));
    GDI->DichterFont = logFont(s[6].Groesse * 10.0, s[6].SchriftName, 0, bold(6), italic(6));
    GDI->CopyrightFont = logFont(s[7].Groesse * 10.0, s[7].SchriftName, 0, bold(7), italic(7));
    // Groesse 720 with Notengroesse 200 gives k = 1, a = 25.4 and n = 254: lines are 254 apart,
    // tone steps 127, notes 508, and the pen is 25 wide. NotenFont then has a height of -1016.
    const double a = k * g1 * kPunktZuHmm;
    const double n = a * 10;
    xnotedist = Round32(2 * n);
    xhalfnotedist = Round32(n);
    ylinedist = Round32(n);
    ytonedist = Round32(n / 2);
    penwidth = Round32(a);
    // The vertical distances follow the text height and not the staff size. A height of 254 gives
    // 762 for AkkordDist and 2032 for FirstTextDist.
    const int32_t t = GDI->TextFont.lfHeight;
    AkkordDist = uint32_t(3 * t);
    TextDist = Round32(1.2 * t);
    FirstTextDist = uint32_t(8 * t);
    LastTextDist = uint32_t(4 * t);
    // Copied after TextFont is complete, so the two differ at most in the italic flag.
    GDI->TextKursivFont = GDI->TextFont;
    GDI->TextKursivFont.lfItalic = true;
}

int32_t TLiededitDrawUtil::tonicStep() const
{
    return Tonart >= -7 && Tonart <= 7 ? kTonikaSchritt[Tonart + 7] : 0;
}

int32_t TLiededitDrawUtil::position(const TNotenItem &Item, int k) const
{
    // TonHoehe counts from the tonic, and adding the tonic's step turns it into a step counted
    // from C: with one sharp, a TonHoehe of 2 becomes 4 + 2 = 6. An index outside the array is
    // clamped to its nearest end.
    return tonicStep() + Item.Note[std::size_t(std::clamp(k, 0, MaxNotenKoepfe - 1))].TonHoehe;
}

void TLiededitDrawUtil::ZustandAnfang(int slot)
{
    const TSteuerStream *ss = LIFF->SteuerStream();
    const TSteuerItem &c0 = *ss->GetItems(0);
    // The control item stores the key shifted by 7, so 7 means no accidentals and 9 means two
    // sharps. Values that fall outside -7..7 are read as 0.
    Tonart = int32_t(c0.Tonart) - 7;
    if (Tonart < -7 || Tonart > 7)
        Tonart = 0;
    Tonartwechsel = true;
    if (TNotenStream *n = LIFF->NotenStreamIn(slot); n && n->Count() > 0) {
        Schluessel = n->GetItems(0)->Schluessel;
        SchluesselOktY = Schluessel.Oktavierung;
    }
    Schluesselwechsel = true;
    // 255 in both fields means that the song states no meter; Tempo then keeps its earlier value.
    if (c0.Takt.Nenner[0] == 255 && c0.Takt.Zaehler[0] == 255) {
        Taktwechsel = false;
    } else {
        Tempo = c0.Takt;
        Taktwechsel = true;
    }
}

void TLiededitDrawUtil::ZustandSpalte(int slot, int column)
{
    const TSteuerStream *ss = LIFF->SteuerStream();
    // A column past the end uses the last control item. The control stream must have at least one
    // item.
    column = std::min(column, ss->Count() - 1);
    const TSteuerItem &c = *ss->GetItems(column);
    Tonart = int32_t(c.Tonart) - 7;
    if (Tonart < -7 || Tonart > 7)
        Tonart = 0;
    Tonartwechsel = c.NeueTonart;
    if (TNotenStream *n = LIFF->NotenStreamIn(slot); n && n->Count() > 0) {
        const TNotenItem *it = n->GetItems(column);
        Schluessel = it->Schluessel;
        Schluesselwechsel = it->NeuerSchluessel;
        // The octave shift used for the vertical place comes from the first item, even when the
        // clef changes later.
        SchluesselOktY = n->GetItems(0)->Schluessel.Oktavierung;
    }
    // Without a new meter Tempo keeps what the previous call left, so skipping a column that
    // changes the meter leaves the old one in force.
    if (c.NeuerTakt) {
        Tempo = c.Takt;
        Taktwechsel = true;
    } else {
        Taktwechsel = false;
    }
}

int32_t TLiededitDrawUtil::Linienschritt(int32_t p) const
{
    // Step 0 is the top staff line and 8 the bottom one. With SchlTyp 0 the reference is 3, so p =
    // 3 (F) lies on the top line and p = -1 on the middle line, step 4. Type 4 uses the same
    // reference as type 0.
    const int32_t ref = Schluessel.SchlTyp == 4 ? 3 : int32_t(Schluessel.SchlTyp) + 3;
    return ref - p;
}

int32_t TLiededitDrawUtil::Vorspann(int level)
{
    int32_t r = 0;
    if (level >= 1 && Schluessel.SchlTyp != 4)
        r = ytonedist + xkeylength;
    // Each level includes the ones before it. Three accidentals take 3 + 2 = 5 line distances.
    const int32_t t = std::abs(Tonart);
    if (level >= 2 && t > 0 && t < 8)
        r += (t + 2) * ylinedist;
    if (level >= 3 && Tempo.Nenner[0] > 0 && Tempo.Nenner[0] < 255) {
        // The closing zero is not counted. The wider of the two texts decides: 12 over 8 has two
        // digits on top and takes 4 line distances.
        const std::size_t z = TaktZaehlerText(Tempo).size() - 1;
        const std::size_t n = TaktNennerText(Tempo).size() - 1;
        r += 2 * ylinedist * int32_t(std::max(z, n));
    }
    return r;
}

namespace {

std::string taktText(const TTakt &Takt, bool numerator)
{
    // A denominator of 1 marks a coded meter, whose digits come from the table: code 14 gives "43"
    // over "42". A code outside 13..31 yields just the closing zero.
    if (Takt.Nenner[0] == 1) {
        const int code = Takt.Zaehler[0];
        if (code >= 13 && code <= 31)
            return withZero(kTaktCodes[code - 13][numerator ? 0 : 1]);
        return withZero({});
    }
    // This notation uses one sign for the whole meter, returned as the numerator, so the
    // denominator is empty.
    if (Takt.NotationTyp[0] == 1) {
        if (!numerator)
            return withZero({});
        return withZero(Takt.Zaehler[0] == 2 && Takt.Nenner[0] == 2 ? ";" : ":");
    }
    const auto &v = numerator ? Takt.Zaehler : Takt.Nenner;
    std::string s;
    // The numbers are joined without a separator up to the end mark 255, so 3, 2, 255 gives "32".
    for (uint16_t x : v) {
        if (x == 255)
            break;
        s += std::to_string(x);
    }
    return withZero(s);
}

} // namespace

std::string TLiededitDrawUtil::TaktZaehlerText(const TTakt &Takt) { return taktText(Takt, true); }

std::string TLiededitDrawUtil::TaktNennerText(const TTakt &Takt) { return taktText(Takt, false); }

void TLiededitDrawUtil::AkkordTeilBreite(std::array<int32_t, kChordBoxTextLength + 1> &Widths,
                                         const std::string &Part, bool Small)
{
    const TGdiHandle text = Small ? GDI->HAkTxSmFont : GDI->HAkTxFont;
    const TGdiHandle signs = Small ? GDI->HAkCaSmFont : GDI->HAkCaFont;
    GDI->XSelectObject(GDI->DC, text);
    // Widths has one entry per byte plus the total in entry 0, so a longer part would run past its
    // end.
    if (Part.size() > std::size_t(kChordBoxTextLength))
        throw ELeCalcWarning(
            QStringLiteral("Akkord-Teil gr\u00f6\u00dfer %1").arg(kChordBoxTextLength));
    int32_t total = 0;
    std::size_t i = 0;
    for (; i < Part.size(); ++i) {
        // Byte 162 is a switch, not a character: it has width 0 and makes the next byte be
        // measured in the sign font, after which the text font returns. Widths of 200 for "A" and
        // 80 for a sign after the switch give 280, 200, 0, 80.
        if (uint8_t(Part[i]) == 162) {
            Widths[i + 1] = 0;
            GDI->XSelectObject(GDI->DC, signs);
            continue;
        }
        const int32_t w = TextBreite(std::string(1, Part[i]), 1);
        Widths[i + 1] = w;
        total += w;
        GDI->XSelectObject(GDI->DC, text);
    }
    for (std::size_t j = i + 1; j <= std::size_t(kChordBoxTextLength); ++j)
        Widths[j] = 0;
    Widths[0] = total;
}

int32_t TLiededitDrawUtil::AkkordBreite(TAkkordItem &Item)
{
    int32_t best = 0;
    for (auto &row : Item.Inhalt) {
        int32_t w = 0;
        for (TAkkordKasten &k : row) {
            AkkordTeilBreite(k.vornelength, k.vorne, false);
            AkkordTeilBreite(k.obenlength, k.oben, true);
            AkkordTeilBreite(k.untenlength, k.unten, true);
            // The upper and lower parts stand one above the other behind the front part, so only
            // the wider one counts: 200 in front with 80 above and 120 below makes 320.
            w += k.vornelength[0] + std::max(k.obenlength[0], k.untenlength[0]);
        }
        best = std::max(best, w);
    }
    Item.Laenge = best;
    return best;
}

bool TLiededitDrawUtil::AkkordZeileLeer(const TAkkordItem &Item, int Row)
{
    for (const TAkkordKasten &k : Item.Inhalt[std::size_t(std::clamp(Row, 1, 2) - 1)])
        if (!k.vorne.empty() || !k.oben.empty() || !k.unten.empty())
            return false;
    return true;
}

int32_t TLiededitDrawUtil::AkkordHoehe(const TAkkordItem &Item)
{
    const int32_t h = std::abs(GDI->AkTxFont.lfHeight);
    // One row takes 1.2 text heights, and a second row that has any text doubles this: a height of
    // 250 gives 300 or 600.
    return Round32(h * (AkkordZeileLeer(Item, 2) ? 1.2 : 2.4));
}

int TLiededitDrawUtil::Halsrichtung(const TNotenItem &Item, int Voice) const
{
    // A direction set on the note wins over the voice, and the voice wins over the pitch. With
    // neither, the first head decides for a whole chord: 1 below the middle line, otherwise 2.
    int r = Item.ExplHals != 0 || Voice == 0 ? Item.ExplHals : Voice;
    if (r == 0)
        r = belowMiddleLine(position(Item, 0)) ? 1 : 2;
    return r;
}

bool TLiededitDrawUtil::HatAlteration(const TNotenItem &Item)
{
    // A count outside the array is treated as having no alteration, which keeps the loop within
    // Note.
    if (Item.NotenAnzahl < 1 || Item.NotenAnzahl > MaxNotenKoepfe)
        return false;
    for (int k = 0; k < Item.NotenAnzahl; ++k)
        if (Item.Note[std::size_t(k)].Alteration != 0)
            return true;
    return false;
}

int32_t TLiededitDrawUtil::TransponierteTonhoehe(int32_t Position, int8_t Alteration) const
{
    TNotenItem it;
    it.NotenAnzahl = 1;
    // The input goes in as TonHoehe, counted from the tonic, while the result counts from C like
    // that of position, because the step of the new key's tonic is added at the end.
    it.Note[0].TonHoehe = Position;
    it.Note[0].Alteration = Alteration;
    const int semitones = LIFF ? -LIFF->Transponierung : 0;
    const int enh = LIFF ? LIFF->EnharmonischeVerw : 0;
    TLiedImFertigFormatTransp::TransposeNote(uint16_t(Tonart + 7), semitones, it, 0, enh);
    const int k2 = TransponiereTonart(Tonart, semitones, enh);
    return it.Note[0].TonHoehe + kTonikaSchritt[std::clamp(k2 + 7, 0, 14)];
}

void TLiededitDrawUtil::GestrichelteLinie(int32_t x, int32_t y1, int32_t y2)
{
    GDI->XSelectObject(GDI->DC, GDI->HPen4);
    // Eleven equal parts make six strokes and five gaps: a height of 110 gives strokes at 0-10,
    // 20-30 and so on to 100-110. The division drops the remainder, so the line may end up to 10
    // units short of y2.
    const int32_t part = (y2 - y1) / 11;
    for (int i = 0; i <= 10; i += 2) {
        GDI->XMoveTo(GDI->DC, x, y1 + i * part);
        GDI->XLineTo(GDI->DC, x, y1 + (i + 1) * part);
    }
    // Other drawing code relies on HPen1 being the selected pen, so it is put back.
    GDI->XSelectObject(GDI->DC, GDI->HPen1);
}
