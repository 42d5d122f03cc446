#include "textengine/references/book_names.h"
#include "core/vocabulary/last_error.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include <array>
#include <cstring>
#include <set>

namespace {

const TMinMaxBuchListe &liste(int sprache)
{
    return sprache == 0 ? FallbackBuchListe() : *EigeneBuchListe(uint8_t(sprache));
}

TEST(BookNames, CompiledTablesEqualTheSourceEncodedByPythonsCodecs)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        FAIL() << "python3 not installed";
    QProcess p;
    p.start(python, {QString::fromUtf8(qgetenv("VESK_SOURCE_DIR"))
                         + QStringLiteral("/tools/gen_book_names.py"),
                     QStringLiteral("--dump")});
    ASSERT_TRUE(p.waitForFinished(20000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    int zeilen = 0;
    for (const QByteArray &zeile : p.readAllStandardOutput().split('\n')) {
        if (zeile.isEmpty())
            continue;
        const QList<QByteArray> f = zeile.split(' ');
        ASSERT_EQ(f.size(), 3);
        const int sprache = f[0] == "fallback" ? 0 : f[0].toInt();
        const int i = f[1].toInt();
        const TMinMaxBuchListe &l = liste(sprache);
        ASSERT_LT(i, l.Anzahl);
        const QByteArray roh(reinterpret_cast<const char *>(&l.Eintraege[i]), sizeof(TBuchEintrag));
        EXPECT_EQ(roh.toHex(), f[2]) << "list " << sprache << " entry " << i;
        ++zeilen;
    }
    EXPECT_EQ(zeilen, 266 + 63 + 62 + 81 + 19);
}

TEST(BookNames, ListsHaveTheirEntriesAndIndex)
{
    EXPECT_EQ(FallbackBuchListe().Anzahl, 266);
    EXPECT_EQ(liste(4).Anzahl, 63);
    EXPECT_EQ(liste(5).Anzahl, 62);
    EXPECT_EQ(liste(6).Anzahl, 81);
    EXPECT_EQ(liste(7).Anzahl, 19);
    EXPECT_EQ(EigeneBuchListe(1), nullptr);
    EXPECT_EQ(&BuchListeFuerSprache(1), &FallbackBuchListe());
    EXPECT_EQ(&BuchListeFuerSprache(6), EigeneBuchListe(6));

    const TBuchEintrag &ende = FallbackBuchListe().Eintraege[265];
    EXPECT_EQ(ende.NameOhneFueller(), QByteArrayView("\xFF"));
    EXPECT_EQ(ende.AbkOhneFueller(), QByteArrayView("\xFF"));
    EXPECT_EQ(ende.Buch, 0);

    // Every index entry is the first of its group, and groups are contiguous.
    for (int s : {0, 4, 5, 6, 7}) {
        const TMinMaxBuchListe &l = liste(s);
        std::set<uint8_t> gesehen;
        for (int i = 0; i < l.Anzahl; ++i) {
            const auto erstes = uint8_t(l.Eintraege[i].Abk[0]);
            if (i == 0 || uint8_t(l.Eintraege[i - 1].Abk[0]) != erstes) {
                EXPECT_TRUE(gesehen.insert(erstes).second) << "list " << s << " entry " << i;
                EXPECT_EQ(l.Hash[erstes], i + 1);
            }
        }
    }
    // The Latvian list keeps its bytes of code page 1257: "Ķēniņu".
    EXPECT_EQ(liste(4).Eintraege[22].NameOhneFueller(), QByteArrayView("\xCD\xE7ni\xF2u"));
    // Fallback names in Windows-1252 bytes.
    EXPECT_EQ(FallbackBuchListe().Eintraege[0].NameOhneFueller(), QByteArrayView("\x8E"
                                                                                 "alostinke"));
}

struct LookupRow {
    int sprache;
    const char *wort;
    int prefix;
    int buch;   // 0: error
    int fehler; // expected error number
};

TEST(BookNames, LookupTable)
{
    const LookupRow rows[] = {
        {0, "Joh", 0, 53, 0},
        {0, "Joh", 1, 72, 0},
        {0, "Joh", 2, 73, 0},
        {0, "Joh", 3, 74, 0},
        {0, "Joh", 4, 0, 53},
        {0, "Johannes", 0, 53, 0},
        {0, "K\xF6", 1, 11, 0},
        {0, "K\xF6", 2, 12, 0},
        {0, "K\xF6", 0, 0, 56},
        {0, "K\xF6nige", 3, 0, 53},
        {0, "Makk", 3, 87, 0},
        {0, "Makk", 1, 45, 0},
        {0, "Io", 0, 53, 0},
        {0, "Io", 1, 72, 0},
        {0, "Mo", 1, 1, 0},
        {0, "Mo", 5, 5, 0},
        {0, "Mose", 0, 0, 56},
        {0, "Mo", 6, 0, 53},
        {0, "Offb", 0, 76, 0},
        {0, "Apokalypse", 0, 76, 0},
        {0, "Ps", 0, 19, 0},
        {0, "R\xF6m", 0, 55, 0},
        {0, "r\xF6mer", 0, 55, 0},
        {0, "Obd", 0, 31, 0},
        {0, "Kor", 1, 56, 0},
        {0, "Stücke_zu_Daniel", 0, 0, 53}, // UTF-8 bytes: no such name
        {0,
         "St\xFC"
         "cke_zu_Daniel",
         0, 48, 0},
        {0, "Xyz", 0, 0, 53},
        {0, "Kap", 0, 0, 53},
        {0, "Sap", 0, 41, 0},
        {0, "Ion", 0, 32, 0},
        {0, "Ioel", 0, 29, 0},
        {0, "Sapientia", 0, 41, 0},
        {6, "John", 0, 53, 0},
        {6, "John", 2, 73, 0},
        {6, "Joh", 0, 0, 53},
        {6, "Rev", 0, 76, 0},
        {7, "Did", 0, 11, 0},
        {7, "Clem", 2, 13, 0},
        {5, "Mt", 0, 50, 0},
    };
    for (const LookupRow &r : rows) {
        LoescheFehler();
        const uint8_t b = SucheBuchInListe(liste(r.sprache), QByteArrayView(r.wort), r.prefix,
                                           nullptr);
        EXPECT_EQ(b, r.buch) << r.wort << " " << r.prefix;
        EXPECT_EQ(HoleFehler(), r.fehler) << r.wort << " " << r.prefix;
    }
    LoescheFehler();
    SucheBuchInListe(FallbackBuchListe(), QByteArrayView("k\xF6"), 0, nullptr);
    EXPECT_EQ(GlobalFehlerText.get(), QStringLiteral("KÖ"));
    LoescheFehler();
}

TEST(BookNames, RepeatedLookupsAnswerAsTheFirst)
{
    // Lookups are kept per list and letter table: asked again, in between
    // other lists and a table of a work's own, each gives its first answer,
    // error text included.
    std::array<uint8_t, 256> kopie{}, xAlsOe{};
    std::memcpy(kopie.data(), StandardBuchstabenTab(), 256);
    xAlsOe = kopie;
    xAlsOe['x'] = xAlsOe['X'] = 0xD6; // "Rxm" reads as "RÖM"
    struct Frage {
        const uint8_t *tab;
        uint8_t sprache;
        const char *wort;
        int prefix;
        int buch;
        int fehler;
        const char *text;
    };
    const Frage fragen[] = {
        {nullptr, 0, "R\xF6m", 0, 55, 0, ""},      {nullptr, 6, "R\xF6m", 0, 0, 53, "R\xD6M"},
        {kopie.data(), 0, "R\xF6m", 0, 55, 0, ""}, {nullptr, 0, "Rxm", 0, 0, 53, "RXM"},
        {xAlsOe.data(), 0, "Rxm", 0, 55, 0, ""},   {nullptr, 0, "K\xF6", 0, 0, 56, "K\xD6"},
        {nullptr, 0, "K\xF6", 2, 12, 0, ""},       {nullptr, 0, "Joh", 4, 0, 53, "JOH"},
        {nullptr, 0, "Joh", 1, 72, 0, ""},
    };
    for (int runde = 0; runde < 3; ++runde)
        for (const Frage &f : fragen) {
            LoescheFehler();
            GlobalFehlerText = QString();
            const uint8_t b = SucheBuchInListe(liste(f.sprache), QByteArrayView(f.wort), f.prefix,
                                               f.tab);
            EXPECT_EQ(b, f.buch) << f.wort << " round " << runde;
            EXPECT_EQ(HoleFehler(), f.fehler) << f.wort << " round " << runde;
            if (f.fehler != 0) {
                EXPECT_EQ(GlobalFehlerText.get(), QString::fromLatin1(f.text)) << f.wort;
            }
        }
    // More different words than are kept: the first ones still answer right.
    for (const char *w : {"Gen", "Ex", "Lev", "Num",  "Dtn", "Jos", "Ri",  "Rut",  "Esr", "Neh",
                          "Est", "Hi", "Spr", "Pred", "Hld", "Jes", "Jer", "Klgl", "Ez",  "Dan"}) {
        LoescheFehler();
        EXPECT_NE(SucheBuchInListe(FallbackBuchListe(), QByteArrayView(w), 0, nullptr), 0) << w;
    }
    LoescheFehler();
    EXPECT_EQ(SucheBuchInListe(FallbackBuchListe(), QByteArrayView("R\xF6m"), 0, nullptr), 55);
    EXPECT_EQ(SucheBuchInListe(FallbackBuchListe(), QByteArrayView("Rxm"), 0, xAlsOe.data()), 55);
    LoescheFehler();
}

TEST(BookNames, QuietLookupAnswersAsTheLookupAndLeavesTheErrorAlone)
{
    // The parser's lookup keeps answers of the standard table by the word as
    // typed. Asked in rounds, before and after the other lookup, between
    // lists, cases and a work's own table, it gives that lookup's book and
    // error number and leaves a pending error as it was.
    std::array<uint8_t, 256> xAlsOe{};
    std::memcpy(xAlsOe.data(), StandardBuchstabenTab(), 256);
    xAlsOe['x'] = xAlsOe['X'] = 0xD6;
    struct Frage {
        const uint8_t *tab;
        uint8_t sprache;
        const char *wort;
        int prefix;
    };
    const Frage fragen[] = {
        {nullptr, 0, "R\xF6m", 0},
        {nullptr, 6, "R\xF6m", 0},
        {StandardBuchstabenTab(), 0, "r\xD6M", 0},
        {xAlsOe.data(), 0, "Rxm", 0},
        {nullptr, 0, "Rxm", 0},
        {nullptr, 0, "K\xF6", 0},
        {nullptr, 0, "K\xF6", 2},
        {nullptr, 0, "Joh", 4},
        {nullptr, 6, "Joh", 0},
        {nullptr, 0, "Joh", 0},
        {nullptr, 6, "John", 2},
        {nullptr, 7, "Clem", 2},
        {nullptr, 0, "Jo1", 0},
        {nullptr, 0, "Jo", 0},
        {nullptr, 0,
         "St\xFC"
         "cke_zu_Daniel",
         0},
        {nullptr, 0, "Apostelgeschichte_des_Lukas", 0},
    };
    for (int runde = 0; runde < 4; ++runde)
        for (const Frage &f : fragen) {
            auto still = [&] {
                SetzeFehlerMitText(7, QStringLiteral("vorher"));
                const BuchSuche r = sucheBuchStill(liste(f.sprache), QByteArrayView(f.wort),
                                                   f.prefix, f.tab);
                EXPECT_EQ(HoleFehler(), 7) << f.wort;
                EXPECT_EQ(GlobalFehlerText.get(), QStringLiteral("vorher")) << f.wort;
                return r;
            };
            BuchSuche r;
            if (runde % 2 == 0)
                r = still();
            LoescheFehler();
            const uint8_t b = SucheBuchInListe(liste(f.sprache), QByteArrayView(f.wort), f.prefix,
                                               f.tab);
            const int32_t fehler = HoleFehler();
            if (runde % 2 == 1)
                r = still();
            EXPECT_EQ(r.buch, b) << f.wort << " round " << runde;
            EXPECT_EQ(r.fehler, b != 0 ? 0 : fehler) << f.wort << " round " << runde;
        }
    LoescheFehler();
}

TEST(BookNames, StandardLetterTable)
{
    const uint8_t *t = StandardBuchstabenTab();
    EXPECT_EQ(t[uint8_t('a')], 'A');
    EXPECT_EQ(t[0xE4], 0xC4); // ä
    EXPECT_EQ(t[0xDF], 0xDF); // ß
    EXPECT_EQ(t[uint8_t('$')], 'S');
    EXPECT_EQ(t[uint8_t('1')], 0);
    EXPECT_EQ(t[uint8_t('_')], 0);
    EXPECT_EQ(t[0xC6], 0); // Æ
}

} // namespace
