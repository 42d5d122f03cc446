// The bytes of generated word indexes of plain text: every index kind the
// generator writes for plain text comes out exactly as recorded here (size
// and SHA-256 of the ".baw"), so that a faster generator cannot change a
// single byte of what users' installations hold.

#include "tests/support/fixture_works.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray dateiInhalt(const QString &name)
{
    // A file that cannot be opened gives an empty array, so a missing index fails the size check
    // with 0.
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// EXPECT is used because GoogleTest's ASSERT macros return without a value and so do not compile
// in a function that returns one. After a failed read the test goes on with whatever v holds.
std::vector<FixtureVerse> kleinerBibeltext()
{
    QString kopf;
    std::vector<FixtureVerse> v;
    EXPECT_TRUE(readFixtureText(QStringLiteral(VESK_TEST_DATA "/textengine/bible_work/klein.txt"),
                                kopf, v));
    return v;
}

// A frequent word beyond the count cap, counts of one, two and three bytes.
std::vector<FixtureVerse> haeufigeWoerter()
{
    std::vector<FixtureVerse> verse;
    QString viele;
    // 70 times "ja" in 1000 verses makes 70000, more than two bytes can count. "und" and "Brot"
    // come to 1000 each, and "Wein", in every eighth verse, to 125, which fits one byte.
    for (int i = 0; i < 70; ++i)
        viele += QStringLiteral("ja ");
    for (int i = 0; i < 1000; ++i) {
        QString t = viele + QStringLiteral("und Brot");
        if (i % 8 == 0)
            t += QStringLiteral(" Wein");
        // i runs through books 1 to 10 with chapters 1 to 100 of one verse each; i = 250 gives
        // book 3, chapter 51.
        verse.push_back({uint8_t(1 + i / 100), uint8_t(1 + i % 100), 1, t});
    }
    return verse;
}

// Text of two indexed kinds between kinds the index leaves out (as in
// Bibles with word numbers after each verse), in books on both sides of the
// 200-book ranges of counting: umlauts, digits, words longer than either
// word length of an index, letters after script and format codes, verses
// without a word, lists across books and chapters.
std::vector<FixtureVerse> gemischterText()
{
    // The order matters: the choice below favours low positions, so moving or adding a word
    // changes the generated text and with it the recorded hashes.
    const QString woerter[] = {
        QStringLiteral("Gott"),
        QStringLiteral("und"),
        QStringLiteral("Licht"),
        QStringLiteral("Äpfel"),
        QStringLiteral("grüßen"),
        QStringLiteral("Öl"),
        QStringLiteral("3"),
        QStringLiteral("144000"),
        QStringLiteral("2000"),
        QStringLiteral("der"),
        QStringLiteral("Wasser,"),
        QStringLiteral("Erde;"),
        QStringLiteral("Fünfzehn"),
        QStringLiteral("Zeichen-"),
        QStringLiteral("ihr"),
        QStringLiteral("Herr:"),
        QStringLiteral("Überfluß"),
        QStringLiteral("Jäger"),
        QStringLiteral("Donaudampfschifffahrtsgesellschaftskapitän"),
        QStringLiteral("Rindfleischetikettierungsüberwachungsaufgabenübertragungsgesetzes"
                       "ausführungsverordnung"),
    };
    const int anzahlWoerter = int(std::size(woerter));
    std::vector<FixtureVerse> verse;
    // A fixed seed and a generator of its own keep the text the same from run to run. Every draw
    // moves the state on, so an added, removed or moved call changes all text after it.
    uint32_t zufall = 12345;
    // Unsigned arithmetic wraps at 32 bits by definition. The upper 16 bits are used because the
    // low bits of such a generator repeat after short periods.
    const auto naechste = [&zufall](uint32_t n) {
        zufall = zufall * 1103515245u + 12345u;
        return (zufall >> 16) % n;
    };
    for (int b = 1; b <= 230; ++b) {
        // The gap of ten books makes the index step over book numbers that have no text.
        if (b >= 40 && b <= 49)
            continue;
        // One to three chapters with two to seven verses each: book 1 has two chapters, and its
        // first has 2 + 2 % 6 = 4 verses.
        const int kapitel = 1 + b % 3;
        for (int k = 1; k <= kapitel; ++k) {
            const int anzahl = 2 + (b + k) % 6;
            for (int v = 1; v <= anzahl; ++v) {
                QString t = QStringLiteral("|V%1 |N").arg(v);
                // 0 to 13 words; a draw of 0 leads to the verse without a word further down.
                const int n = int(naechste(14));
                for (int i = 0; i < n; ++i) {
                    // Zipf-like: the first words far more often.
                    const int w = int(naechste(uint32_t(anzahlWoerter)) * naechste(1000) / 1000);
                    t += woerter[w] + QLatin1Char(' ');
                    // Six of twelve outcomes insert something, so about half of the words are
                    // followed directly by the next one.
                    switch (naechste(12)) {
                    case 0:
                        t += QStringLiteral("|U1zweite Art |N");
                        break;
                    case 1:
                        t += QStringLiteral("|PH776|E}//HebW/H776|N ");
                        break;
                    case 2:
                        t += QStringLiteral("|Ikursiv|I ");
                        break;
                    case 3:
                        t += QStringLiteral("|@Xwort ");
                        break;
                    case 4:
                        t += QStringLiteral("|Fbreit|F ");
                        break;
                    case 5:
                        t += QStringLiteral("\n");
                        break;
                    default:
                        break;
                    }
                }
                if (n == 0)
                    t += QStringLiteral("— 17, 18 —");
                verse.push_back({uint8_t(b), uint8_t(k), uint8_t(v), t});
            }
        }
    }
    return verse;
}

// Four index kinds of the same text: front-coded and 5-bit word blocks,
// packed and plain lists, long words.
const uint32_t kFlags[] = {0x0001, 0x0000, 0x0201, 0x0009};

// Size and hash are both kept. The size tells at once whether the length moved, but it cannot
// replace the hash: three of the four indexes of "klein" have 4142 bytes and differ only in
// content.
struct Erwartet {
    qsizetype groesse;
    const char *sha256;
};

// text is a function pointer, so a text is built only when its test runs and not when the
// parameters are registered. index[k] belongs to kFlags[k] and to the k-th file extension in the
// test, so these three lists must keep the same order.
struct Fall {
    const char *name;
    std::vector<FixtureVerse> (*text)();
    uint8_t bmax;
    Erwartet index[4];
    uint32_t textarten = 1;
    bool zahlen = false; // digits become number words (tis3Zahlen, type 4)
};

// Wraps the call so that it fits the pointer type without parameters in Fall; the two arguments
// are part of what the recorded hashes depend on.
std::vector<FixtureVerse> synthetisch() { return syntheticBible(1500, 11); }

// Hooks and last error are shared by the whole process. They are reset before each test so that
// nothing set earlier can affect the bytes, and again afterwards for the tests that follow.
class IndexBytes : public ::testing::TestWithParam<Fall> {
protected:
    void SetUp() override
    {
        resetEngineHooks();
        LoescheFehler();
    }
    void TearDown() override
    {
        resetEngineHooks();
        LoescheFehler();
    }
};

TEST_P(IndexBytes, StayAsRecorded)
{
    const Fall &f = GetParam();
    // The directory and the generated files are deleted when dir goes out of scope, also after a
    // failed ASSERT.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TBibDesc desc = fixtureDescriptor(QStringLiteral("bytes"), 401, 1, f.bmax);
    // Must match the number of descriptors filled below and of extensions compared at the end.
    desc.BawAnz = 4;
    if (f.zahlen)
        desc.Ist.Einschliessen(tis3Zahlen);
    // Apart from the flags, the four indexes of a case share their settings, so differences
    // between their files come from the flags alone. TTyp 4 is set together with tis3Zahlen above,
    // never on its own.
    for (size_t k = 0; k < 4; ++k) {
        desc.KonDesc[k] = fixtureKonDesc(kFlags[k]);
        desc.KonDesc[k].Textarten = f.textarten;
        if (f.zahlen)
            desc.KonDesc[k].TTyp = 4;
    }
    QString fehler;
    // One call writes all four indexes. The test stops here if it fails, since there would be
    // nothing to compare, and prints the reported text.
    ASSERT_TRUE(buildFixtureWorks(dir.path(), QStringLiteral("Dateiname=bytes.evt"), f.text(), desc,
                                  &fehler))
        << fehler.toStdString();
    const char *const endungen[] = {"baw", "bw1", "bw2", "bw3"};
    for (size_t k = 0; k < 4; ++k) {
        // Adds the extension to each failure message. The checks below are EXPECTs, so one run
        // reports every index that changed.
        SCOPED_TRACE(endungen[k]);
        const QByteArray baw = dateiInhalt(
            dir.filePath(QStringLiteral("bytes.") + QLatin1String(endungen[k])));
        // toHex gives lower-case digits, so newly recorded hashes must be written in lower case
        // too.
        const std::string sha =
            QCryptographicHash::hash(baw, QCryptographicHash::Sha256).toHex().toStdString();
        EXPECT_EQ(baw.size(), f.index[k].groesse);
        EXPECT_EQ(sha, f.index[k].sha256);
    }
}

// The last two cases use the same text and differ only in zahlen, which takes the first index from
// 17201 to 19303 bytes. The lambda at the end makes each name part of the test's name, so names
// must be unique and consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    PlainText, IndexBytes,
    ::testing::Values(
        Fall{"klein",
             kleinerBibeltext,
             2,
             {{4142, "d4d613c8a87bc6eb9a1869641ab9dc3aca98b21febb3e331caf6caa95e57f96a"},
              {4142, "e3d1f2bd4c49e44a0445d764209f5193835d0cd3dbc2f28631e0144027b6e576"},
              {8312, "983fc727e2df4bf7db7c1c8824d8229652d628d5825e97c88255c7a4e9b07f70"},
              {4142, "ede1e1d5bdb8c08caf39b97757bfa9c835af2e800e1e5732a8788bfa80f99b91"}}},
        Fall{"frequent",
             haeufigeWoerter,
             10,
             {{6477, "4a333ca547d3b8f9202244c79ea82ee1ca04b5e8bd018249f4322c7b9ed902a3"},
              {6477, "b56614000ad717e3aa5a9aab9b02f224be4b6df42580c406ee3516ba69990a12"},
              {14591, "51ad3c8c216d35c02e0255a0e118d76df59f2b847bea187e435bb40a9f0ce573"},
              {6477, "1e576c8d702bff68ee9d484a302b6f40f2f3c958210d4c78cedf3d21afef702f"}}},
        Fall{"synthetic",
             synthetisch,
             76,
             {{147656, "e21419484cf333a362bbc060a778253e97786c6ef85d2566ed3d273ce608194e"},
              {121032, "78a84f19e4d9e25aa93d52a79b2b1dc306e366c13b5bbeec2a4c7e7b1f33095a"},
              {290351, "ab48a4534797f293e2ce346fbc44d845428bcd7160b1d7cb8f48e2978383522d"},
              {149704, "05d2f6e7a2c2cd166e9358cd77f0a6ad56cd2c1da7db218520f45a527ef92a57"}}},
        Fall{"mixed",
             gemischterText,
             230,
             {{17201, "169313692397a20ef97c937d532f12f4fbbbbdf126cde6bed37871c0e3e68912"},
              {17201, "0e9f6cd51266ec7c86994013733883cb9d104e86c1069ef786aa1981c1039681"},
              {56924, "c5bb30cecaf86b424f97b40a14912dd3e17332f37f95c26247e09ff8d1b474f2"},
              {17201, "33203cf5fa29cf6aa8b0af553fb5eaacccbfab61259e9cec851219ca0e8dca27"}},
             3},
        Fall{"numbers",
             gemischterText,
             230,
             {{19303, "b6996924a0ebbe5e8e94b4e8eaf3ac66ca7698b9fb6c636e56659ae9b507f48d"},
              {19303, "0e87f5a8dc916d955791946bf006fdfcb37392ff265a410b53721e8166296e64"},
              {63299, "fe5d17157e02306f86ec889eea3714711e94a64397bb6cac05ed27b16c103bf9"},
              {19303, "98e92ec81be825e316fc14450a37dee1c88359b17e3409fc6349d5866f21b4df"}},
             3,
             true}),
    [](const ::testing::TestParamInfo<Fall> &i) { return std::string(i.param.name); });

} // namespace
