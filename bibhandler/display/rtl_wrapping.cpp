/*
 * Copies the buffer into a new string and turns round each finished piece of a right-to-left run
 * in place at the end of that string. A piece ends at a style code, a line end, the end of the
 * run, or a blank or hyphen once the line is too wide; it is closed before the ending code is
 * appended, so that code keeps its place. The reversal then repairs surrogate pairs and
 * two-character codes. A second, simpler function reverses a whole buffer without control
 * characters.
 */
#include "bibhandler/display/rtl_wrapping.h"

#include "core/font_registry.h"

#include <algorithm>
#include <optional>

namespace {

// Family slot 10 of the registry is the Hebrew font.
constexpr uint8_t kHebraeischFamilie = 10;

bool isPairStart(const QString &s, qsizetype i)
{
    return i + 1 < s.size() && s[i].isHighSurrogate() && s[i + 1].isLowSurrogate();
}

// Reverses s[from, end) in place: a trailing blank stays behind the piece,
// surrogate pairs stay in their order, and a code 31 whose argument came
// before it by the reversal is put back in front of its argument.
void reversePiece(QString &s, qsizetype from)
{
    qsizetype end = s.size();
    if (end > from && s[end - 1] == u' ')
        --end;
    if (end - from < 2)
        return;
    std::reverse(s.begin() + from, s.begin() + end);
    for (qsizetype i = from; i + 1 < end; ++i) {
        if (s[i].isLowSurrogate() && s[i + 1].isHighSurrogate()) {
            std::swap(s[i], s[i + 1]);
            ++i;
        }
    }
    // After the reversal, 31 x y lies there as y x 31 and becomes y 31 x.
    for (qsizetype i = from + 1; i < end; ++i) {
        if (s[i].unicode() == kCodeFormat) {
            std::swap(s[i - 1], s[i]);
            ++i;
        }
    }
}

} // namespace

void RechtsLinksUmbrechen(TTextUni &Puffer, int32_t Breite, TMyFonts *Fonts)
{
    // Declared out here so that a registry built for this call lives until the function returns.
    std::optional<TMyFonts> eigene;
    TMyFonts *fonts = Fonts ? Fonts : GlobalFonts.get();
    if (!fonts)
        fonts = &eigene.emplace();

    const QString in = Puffer.AlsString();
    // Nothing to do without a right-to-left run.
    bool hatLauf = false;
    for (qsizetype i = 0; i + 1 < in.size(); ++i)
        if (in[i].unicode() == kCodeFormat && in[i + 1] == u'<')
            hatLauf = true;
    if (!hatLauf)
        return;

    // The unit is measured in style 1, whatever style the run uses. It divides the line width
    // below, so it must not be zero.
    int32_t einheit = fonts->GetDesc(SchriftNummer(1, 0, kHebraeischFamilie, 0))->GetWidthsA(u'\'');
    if (einheit <= 0)
        einheit = 1;

    QString out;
    out.reserve(in.size() + in.size() / 8);
    bool imLauf = false;
    qsizetype stueck = 0; // start of the current piece in out
    int64_t breite = 0;
    uint8_t stil = 1;

    // Reads the run flag at the moment of the call, so a run's last piece must be closed before
    // the flag is cleared.
    auto stueckEnde = [&]() {
        if (imLauf)
            reversePiece(out, stueck);
    };
    auto zeichenBreite = [&](char16_t c) {
        return fonts->GetDesc(SchriftNummer(stil, 0, kHebraeischFamilie, 0))->GetWidthsA(c);
    };

    const qsizetype n = in.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i].unicode();
        const char16_t arg = i + 1 < n ? in[i + 1].unicode() : 0;
        if (istAttributCode(c)) {
            stueckEnde();
            breite = 0;
            // Inside a run, a change from style 9 to style 1 starts a new line.
            if (stil == 9 && c == 1 && imLauf)
                out += QChar(kCodeZeilenumbruch);
            out += QChar(c);
            // Tracked outside runs too, since the widths in a later run are measured in this
            // style.
            stil = uint8_t(c);
            stueck = out.size();
        } else if (c == kCodeSchrift) {
            out += QChar(c);
            if (i + 1 < n)
                out += in[++i];
            stueck = out.size();
        } else if (c == kCodeZeilenende || c == kCodeZeilenumbruch
                   || (c == kCodeFormat && arg == u'\u00A7')) {
            stueckEnde();
            breite = 0;
            out += QChar(c);
            if (c == kCodeFormat)
                out += in[++i];
            stueck = out.size();
        } else if (c == kCodeFormat && arg == u'<') {
            out += QChar(c);
            out += in[++i];
            imLauf = true;
            stueck = out.size();
        } else if (c == kCodeFormat && arg == u'>') {
            stueckEnde();
            imLauf = false;
            out += QChar(c);
            out += in[++i];
            stueck = out.size();
        } else if (c == kCodeFormat) {
            // The argument belongs to its code and is not drawn.
            out += QChar(c);
            if (i + 1 < n)
                out += in[++i];
        } else if (c == u' ' || c == u'-') {
            if (c == u'-' && imLauf)
                breite += zeichenBreite(c);
            // Whole units are compared: with a unit of 5 and Breite 40, a width of 204 still fits
            // and 205 breaks. Only blanks and hyphens are tested, so a long word can overrun the
            // line. The break replaces a blank, while a hyphen stays behind the reversed piece.
            if (breite / einheit > Breite) {
                if (c == u' ') {
                    stueckEnde();
                    out += QChar(kCodeZeilenumbruch);
                } else {
                    stueckEnde();
                    out += QChar(c);
                    out += QChar(kCodeZeilenumbruch);
                }
                breite = 0;
                stueck = out.size();
            } else {
                out += QChar(c);
            }
        } else if (isPairStart(in, i)) {
            out += in[i];
            out += in[++i];
        } else {
            // Blanks and characters above 255 add no width.
            if (imLauf && c >= 33 && c <= 255)
                breite += zeichenBreite(c);
            out += QChar(c);
        }
    }
    // Closes a run that is still open when the text ends.
    stueckEnde();
    Puffer.SetzeString(out);
}

void TextUmkehrenOhneSteuerzeichen(TTextUni &Puffer)
{
    QString s = Puffer.AlsString();
    while (!s.isEmpty() && (s.back() == u'\r' || s.back() == u'\n'))
        s.chop(1);
    // Checked after the trimming, so "abc" with CR and LF becomes "cba", while a tab inside keeps
    // the order and only the trimming takes effect.
    bool steuer = false;
    for (QChar c : s)
        if (c.unicode() < 32)
            steuer = true;
    if (!steuer) {
        std::reverse(s.begin(), s.end());
        for (qsizetype i = 0; i + 1 < s.size(); ++i) {
            if (s[i].isLowSurrogate() && s[i + 1].isHighSurrogate()) {
                std::swap(s[i], s[i + 1]);
                ++i;
            }
        }
    }
    Puffer.SetzeString(s);
}
