// Verse text: the syllable mark-up, a verse line under a staff with its
// hyphens and verse numbers, and the verses after the music.
#include "songs/layout/song_draw.h"

#include <algorithm>

namespace {

// A tag name is one letter out of this set; a longer or empty name is no tag and stays in the text
// as written.
bool isVerseTag(const std::string &name)
{
    return name.size() == 1 && std::string("erukgvfac").find(name[0]) != std::string::npos;
}

// Searches from the start again after each removal, so an occurrence that only forms when its
// surroundings close up goes too. The search text must not be empty: it would be found forever.
void removeEvery(std::string &s, const std::string &what)
{
    for (std::size_t p; (p = s.find(what)) != std::string::npos;)
        s.erase(p, what.size());
}

bool noSyllable(const std::string &s) { return s == "%" || s == "~" || s == "$"; }

// A text of blanks and tabs only gives an empty string; the early return keeps npos out of the
// length calculation.
std::string trimmed(const std::string &s)
{
    const std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// These two bytes replace the angle brackets of recognised tags. The drawing code looks for them
// alone, so a '<' that belongs to no tag is drawn as an ordinary character.
constexpr char kTagOpen = 2, kTagClose = 3;

} // namespace

// Rewrites the mark-up for SilbeZeichnen, for example <e>ab</e> into open e close ab open /e
// close. With keepA the a tags become k tags, which select the italic font; without it they are
// cut out together with the text they enclose.
std::string TLiededitUtilText::SilbenTagsUmsetzen(const std::string &Text, bool keepA)
{
    std::string s = Text;
    removeEvery(s, "<v>@</v>");
    if (!keepA)
        for (std::size_t a; (a = s.find("<a>")) != std::string::npos;) {
            const std::size_t e = s.find("</a>", a);
            // The 4 is the length of the closing tag: in "x<a>y</a>z" a is 1 and e is 5, so 8
            // characters go and "xz" remains. Without a closing tag everything up to the end goes.
            s.erase(a, e == std::string::npos ? std::string::npos : e + 4 - a);
        }
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '<')
            continue;
        std::size_t n = i + 1;
        if (n < s.size() && s[n] == '/')
            ++n;
        // The name is looked up without its slash, so opening and closing tags share one test. If
        // no '>' follows, no later tag can be complete either and the scan ends.
        const std::size_t close = s.find('>', n);
        if (close == std::string::npos)
            break;
        if (!isVerseTag(s.substr(n, close - n)))
            continue;
        s[i] = kTagOpen;
        s[close] = kTagClose;
        if (s[n] == 'a')
            s[n] = 'k';
        i = close;
    }
    return s;
}

// Draws character by character and moves x along, while tags switch fonts or draw marks. An
// opening u, e or r only stores a position in a member, and the closing tag draws from there; the
// mark can therefore begin in one syllable and end in a later call. The text starts in whatever
// font is selected.
void TLiededitDraw::SilbeZeichnen(const std::string &Text, int32_t &x, bool Bow, int32_t Width,
                                  int32_t &y)
{
    ISongSurface *dc = GDI->DC;
    const int32_t x0 = x;
    const int32_t y2 = y + TextDist * 3 / 4;
    std::string s = Text == "%P4"
                        ? std::string{kTagOpen, 'c', kTagClose, 'K', kTagOpen, '/', 'c', kTagClose}
                        : Text;
    // The added zero ends the drawing loop and gives nextWidth an entry to read behind the last
    // letter. It is taken off again before the bow looks at the final character.
    s.push_back('\0');
    bool raised = false;
    int32_t lastWidth = 0;
    // Width of the next character that will really be drawn, with the tags in between skipped. It
    // lets an opening tag find the middle of the letter it stands before.
    auto nextWidth = [&](std::size_t i) {
        while (i < s.size() && s[i] == kTagOpen) {
            const std::size_t e = s.find(kTagClose, i);
            if (e == std::string::npos)
                return int32_t(0);
            i = e + 1;
        }
        return i < s.size() ? int32_t(TextFontWidths[uint8_t(s[i])]) : int32_t(0);
    };
    for (std::size_t i = 0; i < s.size() && s[i] != '\0'; ++i) {
        if (s[i] == kTagOpen) {
            const std::size_t e = s.find(kTagClose, i);
            if (e == std::string::npos)
                break;
            const std::string name = s.substr(i + 1, e - i - 1);
            i = e;
            // Middle of the letter drawn last: with x at 500 after a letter 40 wide, this is 480.
            // Before the first letter it is x itself.
            const int32_t b = x - lastWidth / 2;
            if (name == "/u") {
                GDI->XMoveTo(dc, Silben_StartTag_u, y + ylinedist / 4);
                GDI->XLineTo(dc, x, y + ylinedist / 4);
            } else if (name == "/e") {
                const int32_t a = Silben_StartTag_e.x, h = ylinedist / 2;
                // An equal height means that start and end lie on the same text line, and one
                // closed bracket joins them. Otherwise a line change came between, and each end
                // gets an open piece, four ylinedist long, pointing towards the missing part.
                if (Silben_StartTag_e.y == y2) {
                    GDI->XMoveTo(dc, a, y2);
                    GDI->XLineTo(dc, a, y2 + h);
                    GDI->XLineTo(dc, b, y2 + h);
                    GDI->XLineTo(dc, b, y2);
                } else {
                    const int32_t sy = Silben_StartTag_e.y;
                    GDI->XMoveTo(dc, a, sy);
                    GDI->XLineTo(dc, a, sy + h);
                    GDI->XLineTo(dc, a + 4 * ylinedist, sy + h);
                    GDI->XMoveTo(dc, b, y2);
                    GDI->XLineTo(dc, b, y2 + h);
                    GDI->XLineTo(dc, b - 4 * ylinedist, y2 + h);
                }
            } else if (name == "/r") {
                TBBow bow;
                const int32_t yb = y + Round32(0.8 * TextDist);
                bow.Point = {TGdiPoint{Silben_StartTag_r, yb}, TGdiPoint{0, -1}, TGdiPoint{0, -1},
                             TGdiPoint{b, yb}};
                bow.Width = ytonedist / 8;
                BezierDrawBow(dc, bow);
            } else if (name == "/g" || name == "/k" || name == "/c") {
                // Font tags do not nest: each of these closings goes back to the plain text font,
                // whatever was selected before the opening tag.
                GDI->XSelectObject(dc, GDI->HTextFont);
                if (name == "/c")
                    raised = false;
            } else if (name == "u") {
                Silben_StartTag_u = x;
            } else if (name == "e") {
                Silben_StartTag_e = {x + nextWidth(i + 1) / 2, y2};
            } else if (name == "r") {
                Silben_StartTag_r = x + nextWidth(i + 1) / 2;
            } else if (name == "g") {
                GDI->XSelectObject(dc, GDI->HZusatzFont);
            } else if (name == "k") {
                // Without an italic font the text stays upright.
                GDI->XSelectObject(dc,
                                   GDI->HTextKursivFont ? GDI->HTextKursivFont : GDI->HTextFont);
            } else if (name == "c") {
                raised = true;
                GDI->XSelectObject(dc, GDI->HSmallNotenFont);
            }
            // Tags without a branch of their own, such as v and f, draw nothing and take no room.
            continue;
        }
        const std::string ch(1, s[i]);
        if (raised) {
            TGdiSize size;
            GDI->XGetTextExtentPoint32(dc, ch, 1, size);
            // The division comes first, so the lift moves in steps of 7: heights from 100 to 119
            // all give 35.
            drawText(x + size.cx / 2, y - 7 * (size.cy / 20), ch);
        } else {
            drawText(x, y, ch);
        }
        // The step comes from the width table also for raised and italic characters, not from the
        // size measured above.
        lastWidth = TextFontWidths[uint8_t(s[i])];
        x += lastWidth;
    }
    // The bow spans the given width rather than the drawn text, and ends earlier when a comma or
    // full stop closes the syllable. With x0 1000, Width 800 and XSpace 100 it runs from 1050 to
    // 1750, or to 1650 before a stop.
    if (Bow) {
        s.pop_back();
        const bool stop = !s.empty() && (s.back() == ',' || s.back() == '.');
        TBBow bow;
        const int32_t yb = y + Round32(0.8 * TextDist);
        bow.Point = {TGdiPoint{x0 + XSpace / 2, yb}, TGdiPoint{0, -1}, TGdiPoint{0, -1},
                     TGdiPoint{x0 + Width - XSpace / 2 - (stop ? XSpace : 0), yb}};
        bow.Width = ytonedist / 8;
        BezierDrawBow(dc, bow);
    }
}

void TLiededitDraw::SilbeAusgeben(const std::string &Text, int32_t &x, int32_t &y)
{
    SilbeZeichnen(Text, x, false, 0, y);
}

// Walks the columns of one verse. In each, x goes forward by xdistleft, the syllable is placed
// around that point, and xdistright follows. Item 0 only gives the starting position, which is why
// the loop begins at 1.
void TLiededitDraw::StrophenZeichnen(int32_t Bottom)
{
    ISongSurface *dc = GDI->DC;
    TTextstream &t = *TS;
    GDI->XSetTextAlign(dc, kTaLeft);
    GDI->XSelectObject(dc, GDI->HTextFont);
    if (t.Count() == 0)
        return;
    const int w = ErsterNotenStream();
    y = ynow = t.Item(0)->NewLine.Ynow;
    ynowVorher = y;
    ZustandAnfang(w);
    ZustandSpalte(w, 1);
    int32_t x = t.Item(0)->NewLine.Xnow + Vorspann(2);
    // True once the current line has its verse number or needs none, so later columns add no
    // second one.
    bool numbered = false;
    StrophenZifferVorige = StrophenZiffer;
    StrophenZiffer.clear();
    const int count = std::min(Silben, t.Count() - 1);
    for (int i = 1; i <= count; ++i) {
        TTextItem &item = *t.Item(i);
        const TSteuerItem &c = *SS->GetItems(i);
        if (item.NewLine.Now) {
            ynow = item.NewLine.Ynow;
            // The first line outside the page ends the drawing; the columns behind it are not
            // looked at.
            if (ynow < 0 || ynow > Bottom)
                break;
            ZustandSpalte(w, i);
            x = item.NewLine.Xnow + Vorspann(2);
        }
        std::string s = withoutPhraseMarks(item.Str);
        bool hyphen = false;
        int32_t q = 0;
        // A single final hyphen is cut off and drawn separately between this syllable and the
        // next. A double one loses one hyphen and keeps the other attached: "Lie-" gives "Lie"
        // with a free hyphen, "Lie--" gives "Lie-". A lone "-" is left as it is.
        if (s.size() > 1 && s.back() == '-' && s.compare(s.size() - 2, 2, "--") != 0) {
            s.pop_back();
            hyphen = true;
            const int32_t a = (item.xdist - XSpace) / 2;
            int32_t dist = 0, o = 0;
            // Columns without a syllable only add to the distance, so the hyphen of a long held
            // syllable is placed in the whole gap up to the next real text.
            for (int m = i + 1; m <= count; ++m) {
                dist += SS->GetItems(m - 1)->xdistright + SS->GetItems(m)->xdistleft;
                const TTextItem &next = *t.Item(m);
                if (!noSyllable(withoutPhraseMarks(next.Str))) {
                    o = (next.xdist - XSpace) / 2;
                    break;
                }
            }
            // Centres the hyphen in the free space. With dist 1000, a 200, o 300 and XHyphen 60
            // the gap runs from 200 to 700, and q becomes 420, so the hyphen covers 420 to 480.
            q = (dist - a - o - XHyphen) / 2 + a;
        } else if (s.size() > 1 && s.compare(s.size() - 2, 2, "--") == 0) {
            s.pop_back();
        }
        x += c.xdistleft;
        int32_t yt = item.ypos != 0 ? item.ypos : ynow;
        if (ynowVorher != ynow) {
            numbered = false;
            ++StrophenZeile;
        }
        if (!noSyllable(s)) {
            int32_t xs = c.LinksBuendig ? x + xhalfnotedist - c.xdleft : x - item.xdist / 2;
            const std::string p = SilbenTagsUmsetzen(s, false);
            if (IstStrophenZiffer(s)) {
                // A suppressed number still counts as this line's number, so the automatic
                // numbering below does not put it back.
                if (!item.KeineStrophenziffer) {
                    SilbeAusgeben(p, xs, yt);
                    StrophenZifferLetzteGemalt = s;
                    StrophenZiffernGemalt[std::size_t(std::min(StrophenZeile, int32_t(50)))] = s;
                }
                StrophenZiffer = s;
                numbered = true;
                ynowVorher = ynow;
            } else {
                SilbeAusgeben(p, xs, yt);
            }
        }
        if (!numbered && (c.AnyStrophenZiffer || Dims->StrophenZifferJedeZeile)) {
            auto single = [](const TTextstream *v) {
                // Only a text with exactly one verse number can lend it to its later lines; with
                // several it would be unclear which one applies.
                return v && v->AnzahlStrophenZiffer == 1 ? v->ErsteStrophenZiffer : std::string();
            };
            std::string v = single(&t);
            bool show;
            if (t.VomMischer) {
                // For such a text the parallel stream TSV decides: a '~' in the same column asks
                // for the number, which is then also taken from TSV.
                show = TSV && i < TSV->Count() && TSV->GetString(i).find('~') != std::string::npos
                       && !item.KeineStrophenziffer;
                v = single(TSV);
                if (!show) {
                    numbered = true;
                    ynowVorher = ynow;
                }
            } else {
                show = !v.empty() && c.VollerText;
            }
            if (c.AnzahlTSInText <= 1)
                show = false;
            if (show) {
                int32_t yv = ynowVorher < y ? y : ynow;
                int32_t xv = x - c.xdleft;
                if (!c.AnyStrophenZiffer) {
                    xv -= ylinedist;
                    if (c.NewLine.Now || SS->GetItems(i - 1)->NewLine.Now)
                        xv -= ylinedist;
                }
                if (v.size() > 2)
                    xv -= ylinedist;
                // Keeps the number on the page after the shifts to the left. With ylinedist 200, a
                // start at 500 and "12." at a line beginning, three shifts give -100, which
                // becomes 200.
                xv = std::max(xv, ylinedist);
                SilbeAusgeben(SilbenTagsUmsetzen(v, false), xv, yv);
                StrophenZifferLetzteGemalt = v;
                StrophenZiffernGemalt[std::size_t(std::min(StrophenZeile, int32_t(50)))] = v;
                numbered = true;
                ynowVorher = ynow;
                // The next text may hold the same number one column earlier; marking that item
                // prevents a second drawing.
                if (TSN && i > 1 && TSN->VomMischer && i - 1 < TSN->Count()
                    && TSN->GetString(i - 1) == v)
                    TSN->Item(i - 1)->KeineStrophenziffer = true;
            }
        }
        if (hyphen) {
            // A tag inside the syllable may have left another font selected.
            GDI->XSelectObject(dc, GDI->HTextFont);
            drawText(std::min(x + q, XMaxLineLength - XHyphen), item.ypos != 0 ? item.ypos : ynow,
                     "-");
        }
        x += c.xdistright;
    }
    ynow += TextDist;
    for (int k = 1; k <= kLastSongSlot; ++k)
        if (LIFF->TextStreamIn(k) == &t) {
            if (LIFF->NotenStreamIn(k + 1))
                ynow += int32_t(LastTextDist);
            break;
        }
}

// Draws verses as running text below the music. The result is true as soon as ynow leaves the
// range from 0 to Bottom, even if that happens only after the last line.
bool TLiededitDraw::NachNotenZeichnen(int32_t Bottom)
{
    TTextstream &t = *TS;
    GDI->XSelectObject(GDI->DC, GDI->HTextFont);
    GDI->XSetTextAlign(GDI->DC, kTaLeft);
    auto outside = [&] { return ynow < 0 || ynow > Bottom; };
    int32_t x0 = border.Left;
    if (t.Count() > 0 && t.Item(0)->NewLine.Now) {
        x0 = t.Item(0)->NewLine.Xnow;
        ynow = t.Item(0)->NewLine.Ynow;
    }
    int32_t x = x0;
    ynow += Round32(Dims->NachNotenZwischenstrophen / 100.0 * TextDist);
    if (outside())
        return true;
    bool previousContinued = false;
    for (int i = 1; i < t.Count(); ++i) {
        const TTextItem &item = *t.Item(i);
        std::string w = item.Str;
        if (const std::size_t p = w.find("<nl>"); p != std::string::npos)
            w.erase(p, 4);
        if (w.empty())
            continue;
        w = trimmed(w);
        bool phrase = false;
        // The final slash is noted before withoutPhraseMarks runs and put back as " /" afterwards;
        // the last item loses it.
        if (!w.empty() && w.back() == '/') {
            w.pop_back();
            phrase = i != t.Count() - 1;
        }
        w = withoutPhraseMarks(w);
        bool continued = false;
        if (!w.empty() && w.back() == '-') {
            w.pop_back();
            continued = true;
        }
        if (phrase)
            w += " /";
        if (XMaxLineLength - item.xdist < x || item.NewLine.Now) {
            // A word divided at the line end needs its hyphen, which must be drawn before x and
            // ynow move to the new line.
            if (previousContinued)
                drawText(x, ynow, "-");
            x = x0;
            ynow += Round32(Dims->NachNotenZwischenzeilen / 100.0 * TextDist);
            if (outside())
                return true;
        }
        if (!noSyllable(w)) {
            const std::string p = SilbenTagsUmsetzen(w, true);
            // Copies, because the drawing moves its x by letter widths while the line goes on by
            // the item's xdist.
            int32_t xs = x, ys = ynow;
            SilbeZeichnen(p, xs, item.Bow, item.xdist, ys);
            GDI->XSelectObject(GDI->DC, GDI->HTextFont);
            x += item.xdist;
            // Parts of one word follow each other without a space. A part still ending in a hyphen
            // after one was cut off, as from "--", gets the space.
            if ((!continued && !p.empty()) || (continued && !p.empty() && p.back() == '-'))
                x += XSmallSpace;
        }
        previousContinued = continued;
    }
    ynow += Round32(Dims->NachNotenZwischenzeilen / 100.0 * TextDist);
    return outside();
}
