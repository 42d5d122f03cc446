/*
 * Turns a font number into a ready descriptor and hands back the same one on later requests.
 * GetDesc brings the four bytes of the number into range and looks in FontArray; on a miss
 * MakeDesc combines the element's record, the style bits and the family slot into a font, measures
 * it and stores it. The raised variant is derived from the normal one, which is therefore made
 * first. Pointers handed out stay good until DeleteFonts.
 */
#include "core/font_registry.h"

#include "core/code_pages.h"
#include "core/program_state.h"

#include <limits>

std::unique_ptr<TMyFonts> GlobalFonts;

namespace {

struct FamilySlot {
    const char16_t *Name; // null: the name configured for the display element
    int32_t Mul;
    int32_t Div;
};

// Indexed by byte 2 of the font number, so the order is fixed and kBalticSlot must match its row.
// Each row needs a Div other than zero: a row left out would be zero-filled, and MakeDesc divides
// by it.
const std::array<FamilySlot, kSchriftFamilienAnzahl> familySlots = {{
    {nullptr, 1, 1},
    {u"Quorvin Griechisch", 1, 1},
    {u"Quorvin Umschrift", 1, 1},
    {u"Courier New", 1, 1},
    {u"FrakturaSpecial", 13, 10},
    {nullptr, 1, 1}, // Baltic character set
    {u"OlbGrk", 1, 1},
    {u"OlbHeb", 1, 1},
    {u"PetersburgCTT", 1, 1},
    {u"SIL Galatia", 110, 100},
    {u"SIL Ezra", 112, 100},
    {u"SIL Greek Trans", 15, 16},
    {u"SIL Galatia Extras", 1, 1},
    {u"SIL Heb Trans", 15, 16},
    {u"TranscriptTimes", 1, 1},
    {u"Vesk-Sp1", 11, 10},
    {u"Wingdings", 10, 10},
    {u"SBL Greek", 1, 1},
    {nullptr, 1, 1},
    {u"Leipzig Fraktur", 1, 1},
}};

constexpr int kBalticSlot = 5;
constexpr int kKleineHoeheElement = 8;
constexpr char16_t kKombinierendesE = 868; // combining small e above: no advance of its own
constexpr char16_t kKreuz = 10013;

// Settings values are any 32-bit number; keep the arithmetic from overflowing.
int32_t saturate(int64_t v)
{
    if (v > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

// Widened before negating, because the smallest 32-bit number has no positive counterpart; it
// becomes the largest one.
int32_t absSat(int32_t v) { return saturate(v < 0 ? -int64_t(v) : int64_t(v)); }

// Style has 8 values and variant 2, so each element takes 16 entries: element 20, style 7, variant
// 1 gives 19 * 16 + 14 + 1 = 319, the last of the block.
int blockIndex(uint8_t e, uint8_t s, uint8_t v) { return (e - 1) * 16 + s * 2 + v; }

} // namespace

TSchriftDesc::TSchriftDesc(IFontCanvas *ACanvas) : m_Canvas(ACanvas) {}

void TSchriftDesc::InitWidth()
{
    m_Canvas->SetFont(Font);
    for (int c = 0; c < 256; ++c)
        FWidths[size_t(c)] = m_Canvas->CharWidth(ansiCharToUnicode(uint8_t(c)));
}

int32_t TSchriftDesc::GetWidthsW(char16_t c1, char16_t c2)
{
    if (c1 == kKombinierendesE)
        return 0;
    // Surrogates are measured as text on every call: Dict is keyed by a single code unit and could
    // not tell apart pairs that share their first half.
    if (c1 >= 0xD800 && c1 <= 0xDFFF) {
        QString pair{QChar(c1)};
        if (c2 != 0)
            pair += QChar(c2);
        m_Canvas->SetFont(Font);
        return m_Canvas->TextWidth(pair);
    }
    const auto it = Dict.constFind(c1);
    if (it != Dict.constEnd())
        return it.value();

    // The canvas is shared by all descriptors: select this one's font first.
    m_Canvas->SetFont(Font);
    int32_t w;
    if (Font.Name.compare(u"SIL Ezra", Qt::CaseInsensitive) == 0) {
        // The 8-bit font's glyphs sit on the ANSI codes; a text measure
        // catches the characters that the byte measure gets wrong.
        uint8_t b = '?';
        unicodeCharToAnsi(c1, b);
        const int32_t wA = m_Canvas->CharWidth(ansiCharToUnicode(b));
        const int32_t wT = m_Canvas->TextWidth(QString(QChar(c1)));
        w = wA != wT ? wT : wA;
    } else if (c1 == kKreuz) {
        w = m_Canvas->TextWidth(QString(QChar(c1)));
    } else {
        w = m_Canvas->CharWidth(c1);
    }
    Dict.insert(c1, w);
    return w;
}

TMyFonts::TMyFonts() = default;

TMyFonts::~TMyFonts() { DeleteFonts(); }

IFontCanvas *TMyFonts::canvas() { return m_Canvas ? m_Canvas : &FFallbackCanvas; }

// Widths and metrics already stored are kept; only later measuring uses the new canvas.
// DeleteFonts makes everything be measured anew.
void TMyFonts::SetCanvas(IFontCanvas *ACanvas)
{
    m_Canvas = ACanvas;
    // Descriptors keep measuring after a canvas change, never on a freed one.
    IFontCanvas *c = canvas();
    for (auto &block : FontArray)
        if (block)
            for (auto &d : *block)
                if (d)
                    d->m_Canvas = c;
}

void TMyFonts::DeleteFonts()
{
    for (auto &block : FontArray)
        block.reset();
}

void TMyFonts::ChangeStyle(TFontStyles &Styles, TFontStyle AStyle) { Styles ^= AStyle; }

TFontStyles TMyFonts::FontstylesOfStyleTyp(uint8_t ST)
{
    TFontStyles r = 0;
    if (ST & 1)
        r |= fsBold;
    if (ST & 2)
        r |= fsItalic;
    if (ST & 4)
        r |= fsUnderline;
    return r;
}

// e is used as an index without a check here; GetDesc has already brought it into 1..20.
TSchriftTA TMyFonts::Element(uint8_t e) const
{
    const TDarstellung *d = FDarstellung;
    if (!d && GlobalState.FKfg)
        d = &GlobalState.FKfg->KfgData.Darstellung;
    return d ? d->SchriftenTA[e] : TSchriftTA{};
}

TSchriftDesc *TMyFonts::GetDesc(uint32_t Schrift)
{
    uint8_t e = uint8_t(Schrift);
    uint8_t s = uint8_t(Schrift >> 8);
    uint8_t f = uint8_t(Schrift >> 16);
    uint8_t v = uint8_t(Schrift >> 24);
    if (e < 1 || e > kSchriftElementMax)
        e = 1;
    if (s > kSchriftStilMax)
        s = 0;
    if (f >= kSchriftFamilienAnzahl)
        f = 0;
    if (v >= kSchriftVariantenAnzahl)
        v = 0;
    auto &block = FontArray[f];
    if (block) {
        if (TSchriftDesc *d = (*block)[size_t(blockIndex(e, s, v))].get())
            return d;
    }
    return MakeDesc(e, s, f, v);
}

TSchriftDesc *TMyFonts::MakeDesc(uint8_t e, uint8_t s, uint8_t f, uint8_t v)
{
    auto desc = std::make_unique<TSchriftDesc>(canvas());

    TSchriftTA rec = Element(e);
    if (e == kKleineHoeheElement)
        rec.Hoehe -= rec.Hoehe / 8;

    const FamilySlot &slot = familySlots[f];
    QString name = slot.Name ? QString::fromUtf16(slot.Name) : rec.Name;
    // Multiplied before dividing so that the fraction is not lost early: height 12 in slot 4 gives
    // 12 * 13 / 10 = 15.
    int32_t size = saturate(int64_t(rec.Hoehe) * slot.Mul / slot.Div);
    const uint8_t charset = f == kBalticSlot ? BALTIC_CHARSET : DEFAULT_CHARSET;

    const TSchriftDesc *base = nullptr;
    if (v == 1) {
        base = GetDesc(SchriftNummer(e, s, f, 0));
        // A pixel value used as the size, as the raised variant always was.
        size = saturate(int64_t(base->Ascent) * 5 / 8);
    }

    desc->Font.Color = 0;
    desc->Font.Size = size;
    desc->Font.Name = name;
    desc->Font.Charset = charset;
    desc->Font.Pitch = fpDefault;
    TFontStyles style = FontstylesOfStyleTyp(s);
    // The record's flags toggle rather than add: style bit 1 on an element that is already bold
    // gives a normal weight.
    if (rec.Fett)
        ChangeStyle(style, fsBold);
    if (rec.Italic)
        ChangeStyle(style, fsItalic);
    if (rec.Line)
        ChangeStyle(style, fsUnderline);
    desc->Font.Style = style;

    IFontCanvas *c = desc->m_Canvas;
    // Must come after the base was fetched, since making the base leaves its own font selected on
    // the canvas.
    c->SetFont(desc->Font);
    const TTextMetrics tm = c->GetTextMetrics();
    desc->ChrHeight = tm.Height;
    desc->Ascent = tm.Ascent;
    desc->AveCharWidth = tm.AveCharWidth;

    // With a base Ascent of 16 and an own ascent of 9, the raised variant gets Versatz -7; adding
    // 7 below brings its Ascent back to 16, level with the base.
    desc->Versatz = base ? saturate(int64_t(tm.Ascent) - base->Ascent)
                         : saturate(-int64_t(rec.Versatz));
    const int32_t m = absSat(desc->Versatz);
    desc->ChrHeight = saturate(int64_t(desc->ChrHeight) + m);
    desc->Ascent = saturate(int64_t(desc->Ascent) + m);
    desc->BoxHeight = saturate(int64_t(tm.Height) + 2 * int64_t(m));
    desc->AbstandOben = rec.AbstandOben;
    desc->AbstandUnten = rec.AbstandUnten;

    auto &block = FontArray[f];
    if (!block)
        block = std::make_unique<TFontArraySch1>();
    auto &entry = (*block)[size_t(blockIndex(e, s, v))];
    entry = std::move(desc);
    entry->InitWidth();
    return entry.get();
}
