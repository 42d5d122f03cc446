/*
 * Turns the layout's byte codes into Emmentaler glyphs and finds the font that draws them.
 * buildTable fills the 256 entries on the first lookup, and notationGlyph then only indexes that
 * table. registerNotationFont keeps its result in the static string behind registeredFamily, so
 * later calls return the same family without another search. songFontFamily chooses between the
 * two kinds of text: "capella" leads to the registered font, while another name is just converted
 * to Unicode.
 */
#include "songs/ui/notation_font.h"

#include "core/code_pages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QStringList>
#include <array>

namespace {

// Code points of the Emmentaler glyphs (LilyPond's private-use layout).
enum : char32_t {
    ClefG = 0xE085,
    ClefC = 0xE07F,
    ClefF = 0xE083,
    Rest0 = 0xE000,
    Rest1 = 0xE001,
    Rest2 = 0xE008,
    Rest2Classical = 0xE009,
    Rest3 = 0xE00B,
    Rest4 = 0xE00C,
    Rest5 = 0xE00D,
    Rest6 = 0xE00E,
    Sharp = 0xE013,
    DoubleSharp = 0xE01C,
    Natural = 0xE01D,
    Flat = 0xE021,
    FlatFlat = 0xE02A,
    FermataUp = 0xE039,
    FermataDown = 0xE03A,
    CommonTime = 0xE091,
    CutTime = 0xE092,
    Breve = 0xE0E6,
    Whole = 0xE0E8,
    HalfHead = 0xE0E9,
    BlackHead = 0xE0EA,
    FlagUp3 = 0xE0D2,
    FlagDown3 = 0xE0DA,
};

std::array<NotationGlyph, 256> buildTable()
{
    std::array<NotationGlyph, 256> t{};
    // A code that is not set here keeps glyph 0 and draws nothing. The code is used as an index
    // without a check, so it must lie in 0..255.
    auto set = [&t](int code, char32_t g, int stem = 0, char32_t flag = 0) {
        t[std::size_t(code)] = {g, stem, flag};
    };
    set('A', ClefG);
    set('C', ClefC);
    set('E', ClefF);
    set('G', ClefC);
    set('H', U'8');
    const char32_t rests[] = {Rest0, Rest1, Rest2, Rest3, Rest4, Rest5, Rest6};
    for (int v = 0; v <= 6; ++v)
        set('I' + v, rests[v]);
    const char32_t accidentals[] = {FlatFlat, Flat, Natural, Sharp, DoubleSharp};
    for (int a = 0; a < 5; ++a)
        set('P' + a, accidentals[a]);
    for (int d = 0; d <= 9; ++d) {
        set('0' + d, U'0' + char32_t(d));
        set(246 + d, U'0' + char32_t(d)); // tuplet digits
    }
    set(':', CommonTime);
    set(';', CutTime);
    set('u', FermataUp);
    set('k', FermataDown);
    // Notes with stem, value v = 1 (half) .. 6 (sixty-fourth): code s + 2v - 99 + 256.
    for (int v = 1; v <= 6; ++v)
        for (int s = 1; s <= 2; ++s) {
            // For v = 4 and s = 1 the code is 166, with a black head, an upward stem and the flag
            // FlagUp3 + 1 = 0xE0D3. The values 1 and 2 get no flag; 3 to 6 rely on the four flag
            // glyphs having consecutive code points.
            const char32_t head = v == 1 ? HalfHead : BlackHead;
            const char32_t flag = v >= 3 ? (s == 1 ? FlagUp3 : FlagDown3) + char32_t(v - 3) : 0;
            set(s + 2 * v - 99 + 256, head, s, flag);
        }
    set(174, HalfHead, 1);
    set(225, Breve);
    set(227, Whole);
    set(228, HalfHead);
    set(229, BlackHead);
    set(242, Rest2Classical);
    set(238, U'3');
    return t;
}

QString &registeredFamily()
{
    static QString family;
    return family;
}

} // namespace

NotationGlyph notationGlyph(uint8_t code)
{
    static const std::array<NotationGlyph, 256> table = buildTable();
    return table[code];
}

QString registerNotationFont()
{
    static bool done = false;
    if (done)
        return registeredFamily();
    // Set before the search, so that a search without success is not repeated either.
    done = true;
    QFont::insertSubstitutions(QStringLiteral("Segoe UI"),
                               {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                                QStringLiteral("Noto Sans")});
    // A copy shipped beside the program comes first, then Debian's.
    QStringList candidates{QCoreApplication::applicationDirPath()
                           + QStringLiteral("/fonts/emmentaler-20.otf")};
    QDir lily(QStringLiteral("/usr/share/lilypond"));
    for (const QString &version : lily.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        candidates << lily.filePath(version + QStringLiteral("/fonts/otf/emmentaler-20.otf"));
    // The first file that loads and yields a family ends the search; a file that cannot be loaded
    // gives a negative id and is passed over.
    for (const QString &file : candidates) {
        const int id = QFontDatabase::addApplicationFont(file);
        if (id < 0)
            continue;
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty()) {
            registeredFamily() = families.first();
            break;
        }
    }
    return registeredFamily();
}

QString songFontFamily(const std::string &faceName)
{
    if (faceName == "capella")
        return registerNotationFont();
    return ansiToUnicode(QByteArrayView(faceName.data(), qsizetype(faceName.size())));
}
