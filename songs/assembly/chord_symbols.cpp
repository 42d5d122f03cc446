/*
 * Turns written chord text into the boxes of a chord line and moves chords and key names by
 * semitones. A line is cut into tokens; each is parsed into parts, its tones are shifted, and the
 * parts are laid out in boxes that go to the stream beat by beat. A line state passes through
 * parsing and layout, so a chord can depend on those before it and tokens must be handled in text
 * order. The sharp and flat flags are passed by reference, so a spelling once chosen holds for the
 * tones that follow.
 */
#include "songs/assembly/chord_symbols.h"

#include "songs/model/finished_song.h"

#include "core/int_parse.h"

#include <array>

namespace {

constexpr char Hoch = '\xB3';       // "³"
constexpr char Escape = '\xA2';     // notation escape of the chord font
constexpr char HochGlyphe = '\xEE'; // glyph that replaces "³"

bool isNoteLetter(char c) { return (c >= 'A' && c <= 'H') || (c >= 'a' && c <= 'h'); }

bool isAdditionChar(char c)
{
    return c == '#' || c == '(' || c == ')' || c == '+' || c == '-' || (c >= '0' && c <= '9')
           || c == '^' || (c >= 'a' && c <= 'z') || c == '~' || c == Hoch;
}

// Leaves out "m", "-", "~" and the parentheses, which isAdditionChar accepts: they may stand
// inside an extension but do not make one by themselves.
bool isRealAddition(char c)
{
    return c == '#' || c == '+' || (c >= '0' && c <= '9') || c == '^' || (c >= 'a' && c <= 'l')
           || (c >= 'n' && c <= 'z') || c == Hoch;
}

// The position may equal the length, which simply gives no match, but must not exceed it, because
// compare then throws.
bool startsWithAt(const std::string &s, std::size_t pos, const char *p)
{
    return s.compare(pos, std::char_traits<char>::length(p), p) == 0;
}

// Reads an accidental at pos: "#" or "is" sharp; "b", "es" or "s" flat.
uint8_t readAccidental(const std::string &s, std::size_t &pos)
{
    if (startsWithAt(s, pos, "#")) {
        pos += 1;
        return 2;
    }
    if (startsWithAt(s, pos, "is")) {
        pos += 2;
        return 2;
    }
    if (startsWithAt(s, pos, "b")) {
        pos += 1;
        return 1;
    }
    if (startsWithAt(s, pos, "es")) {
        pos += 2;
        return 1;
    }
    if (startsWithAt(s, pos, "s")) {
        pos += 1;
        return 1;
    }
    return 0;
}

// Reads strictly from left to right: parenthesis, root, accidental, minor sign, extension, bass,
// remainder. For "fism7/cis" the root is f with accidental 2 (sharp), Moll is set, Zusatz is "7"
// and the bass is c with accidental 2.
TAkkordTeile readChordSymbol(const std::string &text, TAkkordZeilenStand &stand)
{
    TAkkordTeile t;
    std::string s = text;
    std::size_t pos = 0;
    if (startsWithAt(s, pos, "(")) {
        t.Vorsatz.assign(1, '(');
        ++pos;
    }
    if (pos < s.size() && isNoteLetter(s[pos])) {
        t.Grundton.Buchstabe = s[pos++];
        t.Grundton.Vorzeichen = readAccidental(s, pos);
        if (startsWithAt(s, pos, "m")) {
            t.Moll = true;
            ++pos;
        }
    }
    // Extension
    std::string zusatz;
    const std::size_t zusatzStart = pos;
    while (pos < s.size()) {
        const char c = s[pos];
        // An underscore ends the extension and is dropped, so characters after it that could also
        // belong to the extension are kept out of it.
        if (c == '_') {
            ++pos;
            break;
        }
        if (!isAdditionChar(c))
            break;
        // A closing parenthesis belongs to the extension only if one was opened in it or is still
        // open from an earlier chord. In "(c)" neither holds, so the ")" ends up in Nachsatz.
        if (c == ')' && zusatz.find('(') == std::string::npos && !stand.KlammerOffen)
            break;
        ++pos;
        if (c != '^')
            zusatz += c;
    }
    bool echt = false;
    for (char c : zusatz)
        if (isRealAddition(c))
            echt = true;
    if (!echt) {
        // Only "m", "(", ")", "-" and "~": no extension; the characters go
        // back in front of the rest.
        std::string rest = zusatz + s.substr(pos);
        // The string is rebuilt and the position set back, so that the bass and remainder steps
        // below see these characters again. For "c(" the extension becomes empty and "(" goes to
        // Nachsatz.
        s = s.substr(0, zusatzStart) + rest;
        pos = zusatzStart;
        zusatz.clear();
    }
    t.Zusatz = liedKurztext(zusatz);
    const std::size_t p1 = t.Zusatz.find('('), p2 = t.Zusatz.find(')');
    // Positions count from 1 and 0 means absent, so one comparison covers all cases: "(7)" gives 1
    // and 3 and closes again, "(7" gives 1 and 0 and stays open, and "7)" gives 0 and 2 and closes
    // a parenthesis from an earlier chord.
    const std::size_t q1 = p1 == std::string::npos ? 0 : p1 + 1,
                      q2 = p2 == std::string::npos ? 0 : p2 + 1;
    if (q1 > 0)
        stand.KlammerOffen = true;
    if (q1 < q2)
        stand.KlammerOffen = false;
    // Bass
    if (startsWithAt(s, pos, "/")) {
        ++pos;
        if (pos < s.size() && isNoteLetter(s[pos])) {
            t.Basston.Buchstabe = s[pos++];
            t.Basston.Vorzeichen = readAccidental(s, pos);
        }
    }
    t.Nachsatz = liedKurztext(s.substr(pos));
    return t;
}

// The box length is applied to the joined text, not to the added part, so repeated appends cannot
// get round it.
void appendToPlace(std::string &ziel, const std::string &teil)
{
    ziel = liedKurztext(ziel + teil, kChordBoxTextLength);
}

char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

// Accidental 1 is flat, 2 is sharp and 0 writes nothing. In the long form A and E take only "s"
// (As, Es) while other letters take "es" (Des). The short form is a two-byte escape sequence,
// placed above or beside the letter.
void writeAccidental(TAkkordKasten &platz, char buchstabe, uint8_t vz, const TAkkordModeFlags &m)
{
    if (vz == 1) {
        if (m.AlterationLang)
            appendToPlace(platz.vorne, (buchstabe == 'A' || buchstabe == 'E' || buchstabe == 'a'
                                        || buchstabe == 'e')
                                           ? "s"
                                           : "es");
        else
            appendToPlace(m.AlterationHoch ? platz.oben : platz.vorne, std::string{Escape, 'Q'});
    } else if (vz == 2) {
        if (m.AlterationLang)
            appendToPlace(platz.vorne, "is");
        else
            appendToPlace(m.AlterationHoch ? platz.oben : platz.vorne, std::string{Escape, 'S'});
    }
}

// The % operator keeps the sign of the dividend, so a negative remainder is lifted into 0 to b - 1
// for positive b: mod(-1, 12) is 11. The 64-bit type keeps pitch plus shift from overflowing.
int64_t mod(int64_t a, int64_t b)
{
    int64_t r = a % b;
    return r < 0 ? r + b : r;
}

} // namespace

// A backslash separates the upper chord from the lower one. The upper is read first with the same
// state, so a parenthesis opened there can be closed in the lower. An empty token gives two empty
// parts and leaves the state alone.
std::pair<TAkkordTeile, TAkkordTeile> AkkordZerlegen(const std::string &Token,
                                                     TAkkordZeilenStand &Stand)
{
    std::pair<TAkkordTeile, TAkkordTeile> r;
    if (Token.empty())
        return r;
    const std::size_t bs = Token.find('\\');
    r.first = readChordSymbol(Token.substr(0, bs), Stand);
    if (bs != std::string::npos)
        r.second = readChordSymbol(Token.substr(bs + 1), Stand);
    return r;
}

// Maps the tone to a pitch number, adds the shift modulo 12 and spells the result with sharps or
// flats. Even a shift of 0 respells: d flat becomes c sharp when Kreuze is set. If both flags are
// set, sharps win.
void AkkordTonTransponieren(TAkkordTon &Ton, int32_t Halbtoene, TAkkModeFuerB AkkModeFuerB,
                            bool &Kreuze, bool &Bs, TAkkModeOutB AkkModeOutB)
{
    static const char tabelle[] = "c-d-ef-g-a-h-----------b";
    static const char kreuzName[] = "ccddeffggaah";
    static const char kreuzZeichen[] = "-#-#--#-#-#-";
    static const char bName[] = "cddeefggaabh";
    static const char bZeichen[] = "-b-b--b-b---";
    if (Kreuze && Bs)
        Bs = false;
    if (!Ton.Buchstabe)
        return;
    if (Ton.Buchstabe == 'b' && Ton.Vorzeichen == 0 && AkkModeFuerB == SingleBIsBb)
        Ton.Vorzeichen = 1;
    // The index in the table is the pitch, and "b" has the same pitch as "h" modulo 12. The table
    // holds lower-case letters only; another letter sets a diagnosis bit and leaves the tone as it
    // was.
    int pitch = -1;
    for (int i = 0; tabelle[i]; ++i)
        if (tabelle[i] == Ton.Buchstabe && Ton.Buchstabe != '-')
            pitch = i;
    if (pitch < 0) {
        LiedDiagnose |= 0x10;
        return;
    }
    if (Ton.Vorzeichen == 1)
        --pitch;
    else if (Ton.Vorzeichen == 2)
        ++pitch;
    // With no spelling chosen yet, the tone's own accidental decides it, and sharps are the
    // fallback below. A bare "b" read as b flat and raised by 2 sets Bs and comes out as c.
    if (!Kreuze && !Bs) {
        if (Ton.Vorzeichen == 1)
            Bs = true;
        else if (Ton.Vorzeichen == 2)
            Kreuze = true;
    }
    const int p = int(mod(int64_t(pitch) + Halbtoene, 12));
    if (!Kreuze && !Bs)
        Kreuze = true;
    if (Kreuze) {
        Ton.Buchstabe = kreuzName[p];
        Ton.Vorzeichen = kreuzZeichen[p] == '#' ? 2 : 0;
        if (AkkModeOutB == BbB && Ton.Buchstabe == 'h')
            Ton.Buchstabe = 'b';
    } else {
        Ton.Buchstabe = bName[p];
        Ton.Vorzeichen = bZeichen[p] == 'b' ? 1 : 0;
        // The two cases exclude each other: an "h" renamed to "b" must not then receive the flat
        // meant for the tone a semitone lower.
        if ((AkkModeOutB == BbH || AkkModeOutB == BbB) && Ton.Buchstabe == 'b')
            Ton.Vorzeichen = 1;
        else if (AkkModeOutB == BbB && Ton.Buchstabe == 'h')
            Ton.Buchstabe = 'b';
    }
}

// Fills two rows, upper and lower chord, of three boxes each: root, bass and remainder. The
// extension goes above or below the root when ZusatzHoch is set, otherwise into the bass box in
// front of the bass.
TAkkordItem AkkordFormatieren(const TAkkordTeile &Oben, const TAkkordTeile &Unten,
                              const TAkkordModeFlags &Modus, TAkkordZeilenStand &Stand)
{
    TAkkordItem item = StandardAkkordItem;
    const TAkkordTeile *teile[2] = {&Oben, &Unten};
    for (int r = 0; r < 2; ++r) {
        const TAkkordTeile &t = *teile[r];
        auto &zeile = item.Inhalt[std::size_t(r)];
        zeile[0].vorne = liedKurztext(t.Vorsatz, kChordBoxTextLength);
        if (t.Grundton.Buchstabe) {
            const char b = (Modus.MollKlein && t.Moll) ? lowerAscii(t.Grundton.Buchstabe)
                                                       : upperAscii(t.Grundton.Buchstabe);
            appendToPlace(zeile[0].vorne, std::string(1, b));
            writeAccidental(zeile[0], b, t.Grundton.Vorzeichen, Modus);
            if (t.Moll && !Modus.MollKlein)
                appendToPlace(zeile[0].vorne, "m");
        }
        std::string zusatz = t.Zusatz;
        if (auto p = zusatz.find(Hoch); p != std::string::npos)
            zusatz.replace(p, 1, std::string{Escape, HochGlyphe});
        if (Modus.ZusatzHoch) {
            // "4~3" puts "4" above and "3" below. The flag then sends the next extension made of a
            // minus and a digit, such as "-3", below as well; it stays set until one comes.
            if (auto p = zusatz.find('~'); p != std::string::npos) {
                appendToPlace(zeile[0].oben, zusatz.substr(0, p));
                appendToPlace(zeile[0].unten, zusatz.substr(p + 1));
                Stand.HochFortsetzung = true;
            } else if (Stand.HochFortsetzung && zusatz.size() >= 2 && zusatz[0] == '-'
                       && zusatz[1] >= '0' && zusatz[1] <= '9') {
                appendToPlace(zeile[0].unten, zusatz);
                Stand.HochFortsetzung = false;
            } else
                appendToPlace(zeile[0].oben, zusatz);
        } else {
            // On a single level a leading "~" has nothing to separate and is dropped, while a
            // later one becomes a comma: "4~3" reads "4,3".
            if (!zusatz.empty() && zusatz[0] == '~')
                zusatz.erase(0, 1);
            if (auto p = zusatz.find('~'); p != std::string::npos)
                zusatz[p] = ',';
            appendToPlace(zeile[1].vorne, zusatz);
        }
        if (t.Basston.Buchstabe) {
            const char b = Modus.BasstonKlein ? lowerAscii(t.Basston.Buchstabe)
                                              : upperAscii(t.Basston.Buchstabe);
            appendToPlace(zeile[1].vorne, std::string{'/', b});
            writeAccidental(zeile[1], b, t.Basston.Vorzeichen, Modus);
        }
        zeile[2].vorne = liedKurztext(t.Nachsatz, kChordBoxTextLength);
    }
    return item;
}

void TransponiereAkkordStream(const std::string &Kapohinweis, const std::string &AkkordText,
                              int32_t Halbtoene, TAkkordStream &Stream, bool &Bs, bool &Kreuze,
                              const TAkkordModeFlags &Modus, TAkkModeOutB AkkModeOutB,
                              TAkkModeFuerB AkkModeFuerB)
{
    TAkkordItem kopf = StandardAkkordItem;
    kopf.Inhalt[0][0].vorne = liedKurztext(Kapohinweis, kChordBoxTextLength);
    // The item with the capo hint and one blank item open the stream even when there is no chord
    // text.
    Stream.Add(kopf);
    Stream.Add(StandardAkkordItem);
    const std::string text = AkkordText.substr(0, AkkordText.find('\0'));
    if (text.substr(0, 255).empty())
        return;
    int64_t f = 0, h = 0, l = 0;
    std::size_t start = 0;
    // An optional head in front of "*", looked for in the first 255 characters only, holds beats
    // per bar, denominator and upbeat: "4/4,1*" gives f = 4, h = 4 and l = 1.
    const std::size_t stern = text.substr(0, 255).find('*');
    if (stern != std::string::npos) {
        const std::string kopfText = text.substr(0, stern);
        auto zahl = [](const std::string &s) {
            return parseDelphiIntDef(QByteArrayView(s).trimmed(), 0);
        };
        const std::size_t slash = kopfText.find('/');
        std::string rest = slash == std::string::npos ? kopfText : kopfText.substr(slash + 1);
        if (slash != std::string::npos)
            f = zahl(kopfText.substr(0, slash));
        const std::size_t komma = rest.find(',');
        if (komma == std::string::npos)
            h = zahl(rest);
        else {
            h = zahl(rest.substr(0, komma));
            l = zahl(rest.substr(komma + 1));
        }
        start = stern + 1;
    }
    Stream.Nenner = uint16_t(h);
    // Without a preset spelling the whole text is searched before the first chord, so a "#" late
    // in the line already governs its start. A "#" outranks a "b".
    if (!Bs && !Kreuze) {
        if (text.find('#') != std::string::npos)
            Kreuze = true;
        else if (text.find('b') != std::string::npos)
            Bs = true;
    }
    // A bar of absurd length would make one blank fill memory with beats.
    if (f < 0 || f > MaxAkkordSchlaegeProTakt)
        f = 0;
    const int64_t F = f == 0 ? int64_t(TaktOhneLaenge) : f;
    int64_t m = ((F - l) % F) + 1;
    TAkkordZeilenStand stand;
    std::string token;
    // A chord is emitted only at the blank or comma that ends it, so the last one needs a
    // separator too. A separator with no chord before it yields an empty beat.
    for (std::size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (c != ' ' && c != ',') {
            if (token.size() < 255)
                token += c;
            continue;
        }
        auto teile = AkkordZerlegen(token, stand);
        // The root goes before the bass, so its accidental settles the spelling for both if none
        // is chosen yet.
        AkkordTonTransponieren(teile.first.Grundton, Halbtoene, AkkModeFuerB, Kreuze, Bs,
                               AkkModeOutB);
        AkkordTonTransponieren(teile.first.Basston, Halbtoene, AkkModeFuerB, Kreuze, Bs,
                               AkkModeOutB);
        Stream.Add(AkkordFormatieren(teile.first, teile.second, Modus, stand));
        if (c == ',')
            m = (m % F) + 1;
        else {
            // A comma moves on one beat, a blank to the start of the next bar. With F = 4 and m =
            // 2, n reaches 3 and two blank items follow the chord. Without a bar length the loop
            // runs once and adds none.
            int n = 0;
            do {
                ++n;
                m = (m % F) + 1;
            } while (m != 1 && F != TaktOhneLaenge);
            for (int k = 0; k < n - 1; ++k)
                Stream.Add(StandardAkkordItem);
        }
        token.clear();
    }
}

// Shifts a key name and keeps what follows the hyphen: "Es-Dur" raised by 2 returns "F" and
// "F-Dur". An empty name returns two empty strings.
std::pair<std::string, std::string>
TransponiereAkkordName(const std::string &Name, int32_t Halbtoene, bool &Bs, bool &Kreuze)
{
    static const std::array<const char *, 12> kreuzNamen = {"C",   "Cis", "D",   "Dis", "E",   "F",
                                                            "Fis", "G",   "Gis", "A",   "Ais", "H"};
    static const std::array<const char *, 12> bNamen = {"C",   "Des", "D",  "Es", "E", "F",
                                                        "Ges", "G",   "As", "A",  "B", "Ces"};
    if (Name.empty())
        return {};
    if (Bs && Kreuze)
        Bs = false;
    const std::size_t strich = Name.find('-');
    const std::string n = Name.substr(0, strich);
    const std::string rest = strich == std::string::npos ? std::string() : Name.substr(strich + 1);
    int i = -1, j = -1;
    for (int k = 0; k < 12; ++k) {
        if (i < 0 && n == kreuzNamen[std::size_t(k)])
            i = k;
        if (j < 0 && n == bNamen[std::size_t(k)])
            j = k;
    }
    // Only a name found in just one list settles the spelling. "C" is in both, so the flags stay
    // unset and the sharp names are used: raised by 1 it becomes "Cis".
    if (!Bs && !Kreuze) {
        if (i >= 0 && j < 0)
            Kreuze = true;
        else if (j >= 0 && i < 0)
            Bs = true;
    }
    // A name in neither list counts as index 0, the same as C.
    const int k = j >= 0 ? j : (i >= 0 ? i : 0);
    const int neu = int(mod(int64_t(k) + Halbtoene, 12));
    const std::string ergebnis = Bs ? bNamen[std::size_t(neu)] : kreuzNamen[std::size_t(neu)];
    return {ergebnis, liedKurztext(rest.empty() ? ergebnis : ergebnis + "-" + rest)};
}
