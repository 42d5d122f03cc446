/*
 * Reads Bible texts from plain text files in three layouts and turns each verse into a buffer in
 * which small byte values switch the attribute: 7 for the book, 8 the chapter, 9 the verse number,
 * 1 running text. Tables map books, and in one layout groups of ten chapters, to file numbers and
 * names. Each Get_vers_buf then reads bytes from Bf until the next verse begins; the line-based
 * readers step back so that the next call starts there. TChapterFilePlainText::GetFileName also
 * stores the book key's first bytes in FNZ1 and FNZ2, so it must run before that class reads a
 * verse.
 */
#include "textmodules/plain_text_editions.h"
#include "textmodules/marked_text_frame.h"

#include "core/code_pages.h"
#include "core/vocabulary/last_error.h"
#include "textengine/format/text_extraction.h"
#include "textengine/works/work_factory.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

// Ctrl-Z, the end-of-file byte of DOS text files.
constexpr uint8_t kEof = 26;
constexpr uint8_t kAbsatz = 29;

// Standard books of one chapter: their first number is the verse number.
bool einKapitelBuch(uint8_t B)
{
    // These are standard numbers; a work with an order of its own has to convert with BuchnrStd
    // before asking.
    for (uint8_t b : {31, 49, 67, 73, 74, 75, 83, 84, 85, 86, 91, 92})
        if (B == b)
            return true;
    return false;
}

bool istZiffer(uint8_t c) { return c >= '0' && c <= '9'; }

bool istKleinbuchstabe(uint8_t c)
{
    // The four single bytes are ä, ö, ü and ß in the ANSI code page.
    return (c >= 'a' && c <= 'z') || c == 0xE4 || c == 0xF6 || c == 0xFC || c == 0xDF;
}

// Appends a byte unless it would make two blanks in a row.
void ohneDoppelblank(TTextAnsi &D, uint8_t c)
{
    // Only the last byte counts, so two blanks with an attribute code between them both stay.
    if (c == ' ' && D.Laenge > 0 && D.Puffer[D.Laenge - 1] == ' ')
        return;
    D.ZeichenAnhaengen(char(c));
}

// --- the "|"-marked text ---------------------------------------------------------------

// Own book n (1..78) has standard number kMarkiertStd[n - 1].
constexpr std::array<uint8_t, 78> kMarkiertStd = [] {
    std::array<uint8_t, 78> t{};
    for (int b = 1; b <= 39; ++b)
        t[b - 1] = uint8_t(b);
    // Own books 40 to 50: own 40 (TOB) is standard 42, own 41 (JDT) is 40, own 50 (BrJer) is 83.
    const uint8_t apokryphen[] = {42, 40, 48, 45, 46, 41, 43, 44, 47, 49, 83};
    for (int i = 0; i < 11; ++i)
        t[39 + i] = apokryphen[i];
    // From own 51 (MT, standard 50) to own 68 (PHLM, standard 67) the two counts differ by one.
    for (int b = 51; b <= 68; ++b)
        t[b - 1] = uint8_t(b - 1);
    // Own books 69 to 78: the letters of Peter and John (70 to 74) stand before HEBR (68) and JAK
    // (69) here, so a fixed offset no longer works.
    const uint8_t rest[] = {70, 71, 72, 73, 74, 68, 69, 75, 76, 77};
    for (int i = 0; i < 10; ++i)
        t[68 + i] = rest[i];
    return t;
}();

// 78 names of 8 characters, padded with the filler 183.
QByteArray markiertDateinamen()
{
    // The order is that of the own book numbers and must stay in step with kMarkiertStd.
    static const char *const namen[78] = {
        "GEN",     "EX",     "LEV",    "NUM",     "DTN",   "JOS",    "RI",     "RUT",    "1_SAM",
        "2_SAM",   "1_KOEN", "2_KOEN", "1_CHR",   "2_CHR", "ESRA",   "NEH",    "EST",    "IJOB",
        "PS",      "SPR",    "KOH",    "HLD",     "JES",   "JER",    "KLGL",   "EZ",     "DAN",
        "HOS",     "JOEL",   "AM",     "OBD",     "JONA",  "MI",     "NAH",    "HAB",    "ZEF",
        "HAG",     "SACH",   "MAL",    "TOB",     "JDT",   "Estz",   "1_MAKK", "2_MAKK", "WEISH",
        "SIR",     "BAR",    "Danz",   "Manasse", "BrJer", "MT",     "MK",     "LK",     "JOH",
        "APG",     "ROEM",   "1_KOR",  "2_KOR",   "GAL",   "EPH",    "PHIL",   "KOL",    "1_THESS",
        "2_THESS", "1_TIM",  "2_TIM",  "TIT",     "PHLM",  "1_PETR", "2_PETR", "1_JOH",  "2_JOH",
        "3_JOH",   "HEBR",   "JAK",    "JUD",     "OFFB",  "Anhang",
    };
    QByteArray t;
    // leftJustified does not cut longer names, so a name of more than 8 characters would shift
    // every entry after it.
    for (const char *n : namen)
        t += QByteArray(n).leftJustified(8, char(0xB7));
    return t;
}

// --- the verse-per-line text ----------------------------------------------------------------

constexpr const char *kZeilenDateien[66] = {
    "GEN", "EXO", "LEV", "NUM", "DEU", "JOS", "JDG", "RTH", "SA1", "SA2", "KI1",
    "KI2", "CH1", "CH2", "EZR", "NEH", "EST", "JOB", "PSA", "PRO", "ECC", "SON",
    "ISA", "JER", "LAM", "EZE", "DAN", "HOS", "JOE", "AMO", "OBA", "JON", "MIC",
    "NAH", "HAB", "ZEP", "HAG", "ZEC", "MAL", "MAT", "MAR", "LUK", "JOH", "ACT",
    "ROM", "CO1", "CO2", "GAL", "EPH", "PHI", "COL", "TH1", "TH2", "TI1", "TI2",
    "TIT", "PHM", "HEB", "JAM", "PE1", "PE2", "JO1", "JO2", "JO3", "JUD", "REV",
};

// --- the ten-chapter files ------------------------------------------------------------------

// The first file number of standard book n (1..77); the last entry ends the table.
constexpr std::array<uint8_t, 77> kErsteDatei = [] {
    std::array<uint8_t, 77> t{};
    // Each book takes one file per group of ten chapters, group 0 holding chapters 1 to 9. Book 1
    // with 50 chapters needs groups 0 to 5, files 1 to 6, so book 2 starts at 7.
    const uint8_t anfang[] = {1,  7,  12, 15, 19, 23, 26, 29, 30, 34, 37, 40,  43,  46, 50,
                              52, 54, 56, 61, 77, 81, 83, 84, 91, 97, 98, 103, 105, 107};
    int i = 0;
    for (uint8_t a : anfang)
        t[i++] = a;
    for (int f = 108; f <= 116; ++f)
        t[i++] = uint8_t(f);
    t[i++] = 118;
    // Books 40 to 49 have no files: they share the start of book 50, so the difference between
    // neighbours is 0 and no names are made for them.
    for (int b = 40; b <= 50; ++b)
        t[i++] = 119;
    for (uint8_t a : {122, 124, 127, 130, 133, 135, 137})
        t[i++] = a;
    for (int f = 139; f <= 149; ++f)
        t[i++] = uint8_t(f);
    for (int f = 151; f <= 158; ++f)
        t[i++] = uint8_t(f);
    // One past the last file, 160; it is there so that book 76 has an end to subtract from.
    t[i++] = 161;
    return t;
}();

// The book keys that begin the files' names and their verse headers (OEM
// bytes); a key of one letter is followed by the chapter digits directly.
constexpr const char *kBuchKuerzel[77] = {
    "1M", "2M", "3M",    "4M", "5M", "Jo", "Ri", "Ru", "1S", "2S", "1K", "2K", "1C",
    "2C", "Es", "Ne",    "Et", "Hi", "Ps", "Sp", "Pr", "Hl", "Js", "Jr", "Kl", "Hs",
    "Da", "Ho", "Jl",    "Am", "Ob", "Jn", "Mi", "Na", "Hb", "Ze", "Hg", "Sa", "Ml",
    "",   "",   "",      "",   "",   "",   "",   "",   "",   "",   "M",  "Mk", "L",
    "J",  "Ag", "Rm",    "1k", "2k", "Ga", "Ep", "Ph", "Ko", "1T", "2T", "1i", "2i",
    "Ti", "Pm", "H\x8e", "Jk", "1P", "2P", "1J", "2J", "3J", "Ju", "Of", "",
};

// 160 names of 4 characters (filler 183): a book's key and its ten-chapter group.
QByteArray zehnerDateinamen()
{
    QByteArray t;
    // The number of files of a book is the next book's start less its own, which is why the loop
    // stops one short of the last entry. Book 50 gets 122 - 119 = 3 names: M0, M1 and M2.
    for (int b = 0; b + 1 < 77; ++b)
        for (int g = 0; g < kErsteDatei[b + 1] - kErsteDatei[b]; ++g)
            t += (QByteArray(kBuchKuerzel[b]) + QByteArray::number(g)).leftJustified(4, char(0xB7));
    return t;
}

} // namespace

// --- TMarkedPlainText -------------------------------------------------------------------------

uint8_t TMarkedPlainText::BuchnrStd(uint8_t MyB) const
{
    return MyB >= 1 && MyB <= 78 ? kMarkiertStd[MyB - 1] : 0;
}

uint8_t TMarkedPlainText::BuchnrSpez(uint8_t StdB) const
{
    // Standard numbers that no own book carries, such as 78, pass this test but still end in 0
    // after the search.
    if (StdB < 1 || StdB > 84)
        return 0;
    for (int b = 1; b <= 78; ++b)
        if (kMarkiertStd[b - 1] == StdB)
            return uint8_t(b);
    return 0;
}

void TMarkedPlainText::HoleTestament(TTestament Testament, TStellenBereich &Bereich)
{
    // The standard ranges fall on own books 1-39, 51-77 and 78; the
    // Apocrypha are own books 40 to 50 in an order of their own.
    TBibel::HoleTestament(Testament, Bereich);
    if (Testament != tmtAp || HoleFehler() != 0)
        return;
    // Chapter and verse 1 are only starting values; the four calls below move a to the first and e
    // to the last verse of its book. The base class's range is replaced only when none of them has
    // left an error.
    TStelle a = TStelle::Create(Bereich.Von.U, 40, 1, 1),
            e = TStelle::Create(Bereich.Bis.U, 50, 1, 1);
    FirstKapitel(a);
    FirstVers(a);
    LastKapitel(e);
    LastVers(e);
    if (HoleFehler() == 0)
        Bereich = TStellenBereich::Create(a, e);
}

QString TMarkedPlainText::GetFileName(int Nr)
{
    static const QByteArray tabelle = markiertDateinamen();
    if (Nr < 1 || Nr > 78)
        return {};
    return ansiToUnicode(HoleTabellenEintragShort(tabelle, Nr - 1, 8)) + QStringLiteral(".txt");
}

void TMarkedPlainText::Get_vers_buf(TTextAnsi &Daten)
{
    Daten.Leeren();
    uint8_t attr = 1;        // the attribute being written
    uint8_t letzterCode = 1; // the last attribute code written
    bool marke = false;      // a "|" was read: a marker letter is due
    bool versGesehen = false;
    bool blankWeg = false;
    int punkte = 0;
    uint8_t vorher = 0;
    auto schreibe = [&](uint8_t c) { Daten.ZeichenAnhaengen(char(c)); };
    // Attribute codes go into the verse through here so that letzterCode and attr stay right. "|B1
    // Mose|K3 " becomes 7, "1 Mose", 29, 8, "3", 1 and a blank.
    auto code = [&](uint8_t a) {
        // A heading or book title ends with a paragraph.
        if (letzterCode == 2 || letzterCode == 7)
            schreibe(kAbsatz);
        schreibe(a);
        letzterCode = a;
        attr = a;
    };
    // The marker letter after a "|"; false when it is text.
    auto markeLesen = [&](uint8_t c, bool &Ende) {
        switch (c) {
        case 'U':
        case 'S':
            // The blank goes before the code, outside the heading; in exchange blankWeg makes
            // textLesen drop the next blank it would otherwise copy.
            schreibe(' ');
            code(c == 'U' ? 2 : 14);
            blankWeg = true;
            return true;
        case 'A':
        case 'P':
            code(4);
            return true;
        case 'Z':
            code(6);
            return true;
        case 'B':
        case 'K':
        case 'V':
            Ende = versGesehen; // the marker begins the next verse
            if (!Ende) {
                // Book and chapter markers ahead of the verse marker belong to this verse; once a
                // V has been read, the next B, K or V ends it.
                versGesehen = c == 'V';
                code(c == 'B' ? 7 : c == 'K' ? 8 : 9);
            }
            return true;
        default:
            // The bar itself is not written, and the letter after it goes on to textLesen as
            // ordinary text.
            attr = 1;
            return false;
        }
    };
    auto textLesen = [&](uint8_t c) {
        switch (c) {
        case ' ':
            // The first blank ends a chapter or verse number: "|V16 Denn" becomes 9, "16", 1, "
            // Denn".
            if (attr == 8 || attr == 9) {
                code(1);
                schreibe(' ');
            } else if (blankWeg) {
                blankWeg = false;
            } else {
                schreibe(' ');
            }
            break;
        case '|':
            if (attr == 1 || attr == 7 || attr == 8 || attr == 9) {
                marke = true;
            } else {
                // Under the other attributes a bar closes the passage instead of announcing a
                // marker letter. The last character written is taken back, two of them under
                // attribute 4, before running text resumes.
                Daten.LaengeMinus();
                if (attr == 4)
                    Daten.LaengeMinus();
                code(1);
            }
            break;
        case '(':
            // In running text the brackets are not copied: attribute 3 stands for them, and the
            // closing bracket switches back to 1.
            if (attr == 1) {
                code(3);
            } else if (attr == 4) {
                schreibe(' ');
                schreibe(' ');
                code(4);
            } else {
                schreibe(c);
            }
            break;
        case ')':
            if (attr == 3) {
                // Under attribute 4 a bracket after a lower-case letter is copied alone, while
                // after anything else, such as a digit, code 4 is written again to start a new
                // entry.
                code(1);
            } else if (attr == 4 && !istKleinbuchstabe(vorher)) {
                schreibe(')');
                code(4);
            } else {
                schreibe(c);
            }
            break;
        case '\n':
            break;
        case '\r':
            // A line end is normally just a blank. It becomes a paragraph after a colon, or once
            // three full stops have been counted in running text since the last line end that gave
            // a blank.
            if (punkte >= 3 || vorher == ':') {
                schreibe(kAbsatz);
            } else {
                schreibe(' ');
                punkte = 0;
            }
            break;
        default:
            if (c == '.' && attr == 1)
                ++punkte;
            schreibe(c);
            break;
        }
    };
    // The marker state is cleared before the byte is handled, so a bar affects only the byte right
    // after it. vorher is set last because textLesen needs the byte before the current one.
    MarkiertenVersLesen(Bf, Daten, [&](uint8_t c) {
        bool ende = false;
        const bool warMarke = marke;
        marke = false;
        if (!(warMarke && markeLesen(c, ende)))
            textLesen(c);
        vorher = c;
        return ende;
    });
}

// --- the plain texts' base ---------------------------------------------------------------------

void TPlainTextBase::HoleStelleInhaltEinzelA(TTextAnsi &Daten, const TStelle &St)
{
    // The filter works on what the base class has fetched. Bit n - 1 of its mask stands for
    // attribute n.
    TBibel::HoleStelleInhaltEinzelA(Daten, St);
    // Every attribute but 7 and 8 (the line header's book and chapter).
    Daten.FilterAttribute(~((1u << 6) | (1u << 7)), true);
}

// --- TVerseLinePlainText --------------------------------------------------------------------------

QString TVerseLinePlainText::GetFileName(int Nr)
{
    if (Nr < 1 || Nr > 66)
        return {};
    return QString::fromLatin1(kZeilenDateien[Nr - 1]) + QStringLiteral(".txt");
}

// The file list goes straight from MAL (39) to MAT (40), while standard numbers leave ten places
// for the Apocrypha: book 50 is file 40, book 76 file 66.
int TVerseLinePlainText::GetFileNr(uint8_t B, uint8_t, uint8_t) { return B >= 50 ? B - 10 : B; }

void TVerseLinePlainText::Get_vers_buf(TTextAnsi &Daten)
{
    auto zeile = std::make_unique<TTextAnsi>();
    TTextAnsi &t = *zeile;
    // One pass can add three bytes (8, 1 and a blank, when column 5 is a colon), so the room kept
    // free has to cover more than one.
    const int grenze = Daten.Kapazitaet - 4;
    enum { Buch, Kapitel, VorVers, Vers, Text } zustand = Buch;
    int spalte = 0;
    bool neueZeile = false;
    while (t.Laenge < grenze) {
        const uint8_t c = Bf.LiesByte();
        if (c == kEof || c == 31)
            break;
        if (c == '\r' || c == '\n') {
            spalte = 0;
            neueZeile = true;
            if (c == '\r' && t.Laenge > 0)
                ohneDoppelblank(t, ' ');
            continue;
        }
        // Line ends before the first character of a verse are passed over; only after some text
        // does a new line mean a new verse.
        if (neueZeile && t.Laenge > 0) {
            // The next line is the next verse: it is read again from its start.
            Bf.PositioniereRelativ(-1);
            break;
        }
        neueZeile = false;
        if (spalte < 255)
            ++spalte;
        // The line header; a header that runs past column 10 (a verse number
        // of three digits in a chapter of three) is finished all the same.
        if (spalte <= 10 || zustand != Text) {
            if (t.Laenge == 0)
                t.ZeichenAnhaengen(7);
            // The book takes the first four columns. "GEN 1:1 In" becomes 7, "GEN ", 8, "1", 1, a
            // blank, 9, "1", 1, " In"; the colon is replaced by code 1 and the blank.
            if (spalte == 5 && zustand == Buch) {
                t.ZeichenAnhaengen(8);
                zustand = Kapitel;
            }
            if (zustand == Kapitel && c == ':') {
                t.ZeichenAnhaengen(1);
                ohneDoppelblank(t, ' ');
                zustand = VorVers;
                continue;
            }
            if (zustand == VorVers && istZiffer(c)) {
                t.ZeichenAnhaengen(9);
                zustand = Vers;
            } else if (zustand == Vers && !istZiffer(c)) {
                t.ZeichenAnhaengen(1);
                zustand = Text;
            }
        }
        ohneDoppelblank(t, c);
    }
    Daten.Leeren();
    Daten.PufferAnhaengen(t.Puffer.data(), t.Laenge);
    Daten.Abschliessen();
}

// --- TChapterFilePlainText -------------------------------------------------------------------------

QString TChapterFilePlainText::GetFileName(int Nr)
{
    static const QByteArray tabelle = zehnerDateinamen();
    // Cleared first, so that a number out of range leaves no key of an earlier file behind.
    FNZ1 = FNZ2 = 0;
    if (Nr < 1 || Nr > 160)
        return {};
    const QByteArray name = HoleTabellenEintragShort(tabelle, Nr - 1, 4);
    FNZ1 = name.size() > 0 ? uint8_t(name[0]) : 0;
    FNZ2 = name.size() > 1 ? uint8_t(name[1]) : 0;
    return oemToUnicode(name);
}

int TChapterFilePlainText::GetFileNr(uint8_t B, uint8_t K, uint8_t)
{
    if (B < 1 || B > 76)
        return 0;
    // Psalm 119 is in file 119 / 10 + 61 = 72, named Ps11.
    return K / 10 + kErsteDatei[B - 1];
}

void TChapterFilePlainText::Get_vers_buf(TTextAnsi &Daten)
{
    // Lines of at most 2047 bytes: the caller's own capacity stays as it is.
    const int grenze = std::min<int>(2047, Daten.Kapazitaet);
    Daten.Leeren();
    const uint8_t k1 = FNZ1;
    // With a one-letter key the second byte of the name is the group digit. M0 therefore accepts
    // any digit after the M, whereas Mk0 requires the k.
    const bool k2Ziffer = istZiffer(FNZ2);
    const uint8_t k2 = FNZ2;
    const bool einKapitel = FBax && einKapitelBuch(BuchnrStd(FBax->Akt_B()));
    // The order matters: the code compares states with < and >= and steps through the skipping
    // states by adding 1.
    enum Zustand {
        Anfang,
        Kuerzel,
        Kapitel,
        Trenner,
        Vers,
        Text,
        Ueberschrift,
        NachMarke,
        Ueberspringen1,
        Ueberspringen2,
        Ueberspringen3
    };
    Zustand s = Anfang;
    const int64_t start = Bf.Position();
    uint8_t spalte = 0;
    uint8_t attr = 1;
    int zeilenAnfang = 0; // length of the verse when the current line began
    int zeilenBytes = 0;  // bytes read in the current line
    bool kopfMoeglich = false;
    auto schreibe = [&](uint8_t c) { ohneDoppelblank(Daten, c); };
    auto code = [&](uint8_t a) {
        Daten.ZeichenAnhaengen(char(a));
        attr = a;
    };
    bool kopf = false;
    while (Daten.Laenge < grenze) {
        if (Bf.AmEnde())
            break;
        uint8_t c = Bf.LiesByte();
        ++zeilenBytes;
        ++spalte;
        // Counts line ends, the first being that of the note line itself. Starting at
        // Ueberspringen1 drops two more lines, starting at Ueberspringen2 one more.
        if (s >= Ueberspringen1) {
            if (c == '\n') {
                spalte = 0;
                s = s == Ueberspringen3 ? Anfang : Zustand(s + 1);
                zeilenAnfang = Daten.Laenge;
                zeilenBytes = 0;
            }
            continue;
        }
        if (c == '\t')
            c = ' ';
        if (c == '\r') {
            spalte = 0;
            if (s != Anfang)
                schreibe(' ');
            continue;
        }
        if (c == '\n') {
            spalte = 0;
            zeilenAnfang = Daten.Laenge;
            zeilenBytes = 0;
            continue;
        }
        if (c == 0x12)
            c = 0xF4;
        else if (c == 0x17)
            c = 0xF5;
        if (c == 0xF3) {
            code(4);
            continue;
        }
        if (c == 0xF2) {
            code(1);
            continue;
        }
        if (c == '\\' && attr == 1) {
            code(3);
            continue;
        }
        if (c == '/' && attr == 3) {
            code(1);
            continue;
        }
        if (c == 0xDD) {
            // A heading mark after verse text ends the verse; ahead of the text it opens a heading
            // that is kept as part of this verse.
            if (s == Text) {
                kopf = true; // a heading begins the next verse
                break;
            }
            s = Ueberschrift;
            code(2);
            continue;
        }
        if (c == 0xDE) {
            // Ends the heading; the next byte is then taken as the start of a book key, as at the
            // start of a verse.
            s = NachMarke;
            continue;
        }
        // A line that begins with the book key is the next verse's header.
        if (s >= Kapitel && s <= Text && spalte <= 5) {
            // The first key byte alone proves nothing, so it is copied like any text and only the
            // second one decides. If that matches, the copy is cut off again after the loop.
            if (spalte == 1)
                kopfMoeglich = c == k1;
            else if (spalte == 2 && kopfMoeglich && (k2Ziffer ? istZiffer(c) : c == k2)) {
                kopf = true;
                break;
            } else if (spalte == 2)
                kopfMoeglich = false;
        }
        if (s == Text) {
            schreibe(c);
            continue;
        }
        if (c == '*') {
            // A note line: nothing so far belongs to a verse.
            Daten.Leeren();
            s = einKapitel ? Ueberspringen2 : Ueberspringen1;
            continue;
        }
        // A header is looked for in the first ten columns only; beyond them, and inside a heading,
        // bytes are copied without changing the state.
        if (spalte > 10 || s == Ueberschrift) {
            schreibe(c);
            continue;
        }
        switch (s) {
        case Vers:
            if (!istZiffer(c)) {
                code(1);
                s = Text;
            }
            schreibe(c);
            break;
        case Trenner:
            if (istZiffer(c)) {
                code(9);
                s = Vers;
            }
            schreibe(c);
            break;
        case Kapitel:
            // Blank, comma and full stop all sort at or below '.', the digits above it, so this
            // test finds the end of the chapter number.
            if (c <= '.')
                s = Trenner;
            schreibe(c);
            break;
        case Kuerzel:
            if (istZiffer(c)) {
                // In a book of one chapter the first number is the verse: "Ob5 " gives 7, "Ob", 9,
                // "5", 1 and a blank. Elsewhere "1M1,2 " gives 7, "1M", 8, "1,", 9, "2", 1 and a
                // blank.
                code(einKapitel ? 9 : 8);
                s = einKapitel ? Vers : Kapitel;
            }
            schreibe(c);
            break;
        default: // the start, or after a heading's marker
            // The first byte is taken without a test for digits, since keys such as 1M begin with
            // one.
            code(7);
            s = Kuerzel;
            schreibe(c);
            break;
        }
    }
    // The current line belongs to the next verse, unless it is the line the
    // verse began with (so that every read moves on).
    if (kopf && Bf.Position() - zeilenBytes > start) {
        // Drops what the new line has already added, such as the 1 of a following "1M", and then
        // goes back by the bytes read in that line, so the next call sees the whole header.
        Daten.Laenge = uint16_t(std::max(0, std::min<int>(zeilenAnfang, Daten.Laenge)));
        Bf.PositioniereRelativ(-zeilenBytes);
    }
    Daten.Abschliessen();
}

// --- registration ------------------------------------------------------------------------------------

std::vector<TAdapterKlasse> KlartextKlassen()
{
    using F = TAdapterFamilie;
    return {
        {werkKlasse<TChapterFilePlainText>(QStringLiteral("TKlartext6")), F::Bibel},
        {werkKlasse<TVerseLinePlainText>(QStringLiteral("TKlartext7")), F::Bibel},
        {werkKlasse<TMarkedPlainText>(QStringLiteral("TKlartext16")), F::Bibel},
        {werkKlasse<TTestEdition>(QStringLiteral("TTestausgabe")), F::EvtBibel},
    };
}

std::vector<TRegistrierbaresWerkKlasse> KlartextHandlerKlassen()
{
    // The three file-reading classes again under a second set of names and without a family; a
    // change of class has to be made in both lists. TTestEdition appears only in the first.
    return {
        werkKlasse<TChapterFilePlainText>(QStringLiteral("TBibel6")),
        werkKlasse<TVerseLinePlainText>(QStringLiteral("TBibel7")),
        werkKlasse<TMarkedPlainText>(QStringLiteral("TBibel16")),
    };
}
