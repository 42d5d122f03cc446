/*
 * Generates a reproducible verse list of Bible size. It first spreads the wanted number of verses
 * over the chapters, then fills each verse with words made of random syllables. A running chapter
 * index links the two stages, so both must go through books and chapters in the same order. The
 * text depends on the sequence of random draws: adding, removing or reordering one changes what
 * follows for a given seed.
 */
#include "tests/support/fixture_work.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// Chapter counts of the 66 books in the order of the standard numbering.
constexpr std::array<int, 39> kAtKapitel = {50, 40, 27, 36, 34, 24,  21, 4,  31, 24, 22, 25, 29,
                                            36, 10, 13, 10, 42, 150, 31, 12, 8,  66, 52, 5,  48,
                                            12, 14, 4,  9,  1,  4,   7,  3,  3,  3,  2,  14, 3};
constexpr std::array<int, 27> kNtKapitel = {28, 16, 24, 21, 28, 16, 16, 13, 6, 6, 4, 4, 5, 3,
                                            6,  4,  3,  1,  13, 5,  5,  3,  5, 1, 1, 1, 22};

// Read with QString::fromUtf8 below, so the escaped letters need UTF-8 as the compiler's execution
// character set.
const char *const kSilben[] = {
    "an",        "be",      "ge",   "der",   "die",        "und",  "ver",   "herr",      "lich",
    "keit",      "gott",    "wort", "licht", "sch\u00f6p", "fung", "him",   "mel",       "er",
    "de",        "gna",     "den",  "vol",   "k\u00f6",    "nig",  "reich", "m\u00e4ch", "tig",
    "gro\u00df", "s\u00fc", "ne",   "le",    "ben",        "wahr", "heit",  "frie"};

struct Rng {
    uint32_t s;
    uint32_t next()
    {
        // Unsigned arithmetic wraps at 32 bits, which serves as the generator's modulus. The low
        // eight bits are dropped because they repeat with short periods.
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    }
};

} // namespace

std::vector<FixtureVerse> syntheticBible(int verseCount, uint32_t seed)
{
    struct Buch {
        int nr;
        int kapitel;
    };
    std::vector<Buch> buecher;
    for (size_t i = 0; i < kAtKapitel.size(); ++i)
        buecher.push_back({int(i) + 1, kAtKapitel[i]});
    for (size_t i = 0; i < kNtKapitel.size(); ++i)
        buecher.push_back({int(i) + 50, kNtKapitel[i]});
    int kapitelGesamt = 0;
    for (const Buch &b : buecher)
        kapitelGesamt += b.kapitel;

    // Verses per chapter: an even share with a little variation, summing to
    // verseCount (at least one verse and at most 255 per chapter).
    std::vector<int> verse(static_cast<size_t>(kapitelGesamt), 0);
    const int basis = std::max(1, verseCount / kapitelGesamt);
    int summe = 0;
    for (int c = 0; c < kapitelGesamt; ++c) {
        // The offset runs from -5 to 5. With 31102 verses in 1189 chapters basis is 26, so the
        // first three chapters get 21, 28 and 24.
        verse[size_t(c)] = std::clamp(basis + (c * 7) % 11 - 5, 1, 255);
        summe += verse[size_t(c)];
    }
    // Evens out the rest one verse per chapter in turn. In the default case the sum starts at
    // 30909, so the first 193 chapters gain one verse. The 300 rounds cover the whole span from 1
    // to 255; totals outside 1189 to 303195 can't be met, and the limit ends the loop.
    for (int c = 0; summe != verseCount && c < kapitelGesamt * 300; ++c) {
        int &v = verse[size_t(c % kapitelGesamt)];
        if (summe < verseCount && v < 255) {
            ++v;
            ++summe;
        } else if (summe > verseCount && v > 1) {
            --v;
            --summe;
        }
    }

    Rng rng{seed};
    std::vector<FixtureVerse> result;
    result.reserve(size_t(verseCount));
    int c = 0;
    for (const Buch &b : buecher) {
        for (int k = 1; k <= b.kapitel; ++k, ++c) {
            for (int v = 1; v <= verse[size_t(c)]; ++v) {
                QString text;
                const int woerter = 12 + int(rng.next() % 16);
                for (int w = 0; w < woerter; ++w) {
                    if (w > 0)
                        text += QLatin1Char(' ');
                    const int silben = 1 + int(rng.next() % 3);
                    QString wort;
                    for (int s = 0; s < silben; ++s)
                        wort += QString::fromUtf8(kSilben[rng.next() % std::size(kSilben)]);
                    if (w == 0)
                        wort[0] = wort[0].toUpper();
                    if (rng.next() % 29 == 0)
                        wort = QStringLiteral("|I") + wort + QStringLiteral("|I");
                    text += wort;
                }
                text += QLatin1Char('.');
                result.push_back({uint8_t(b.nr), uint8_t(k), uint8_t(v), text});
            }
        }
    }
    return result;
}
