/*
 * Turns a fixed set of German verses into works on disk and gives the search tests a freshly
 * loaded handler over them. The verses go through the constructor of Installation, which writes
 * the files, to laden(), which sets the global hooks and loads the works; stellen() then makes a
 * result comparable as plain strings. Files and orders are shared by the tests of a program, while
 * handler, hooks and error state are renewed around each test. laden() does not look at the build
 * error, so fehler has to be checked first.
 */
#pragma once
// A small installation for the search tests: the reference index, work 57
// (slot 1) and work 2 (slot 2), both with one word index of the normal text
// (of kind 1 and 4), and work 29 (slot 3) with two word indexes
// (front-coded words, masks end at stop characters, terms upper-cased), and a
// name list. Built once per test program into a temporary folder by the
// project's own fixture builders.

#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/handler/bible_number_list.h"
#include "bibhandler/handler/query_expressions.h"

#include "tests/support/fixture_works.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "textengine/lists/search_result.h"
#include "core/vocabulary/work_catalogue.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace suche {

// The reference index and the three works are built from this same list, so a changed verse shifts
// the hits in each of them. Abdias stands only in 50:2:3 and Obadja only in 53:4:3, the two names
// that a line of kNamenliste joins.
inline std::vector<FixtureVerse> verse()
{
    std::vector<FixtureVerse> v = {
        {50, 1, 1, QStringLiteral("Im Anfang schuf Gott Himmel und Erde.")},
        {50, 1, 2, QStringLiteral("Und die Erde war wuest und leer.")},
        {50, 1, 3, QStringLiteral("Und Gott sprach: Es werde Licht! Und es ward Licht.")},
        {50, 1, 4, QStringLiteral("Und Gott sah das Licht, dass es gut war.")},
        {50, 1, 5, QStringLiteral("Und Gott nannte das Licht Tag.")},
        {50, 2, 1, QStringLiteral("So wurden vollendet Himmel und Erde.")},
        {50, 2, 2, QStringLiteral("Der Herr ruhte am siebenten Tag.")},
        {50, 2, 3, QStringLiteral("Abdias war ein Prophet.")},
        {51, 1, 1, QStringLiteral("Markus beginnt hier.")},
        {52, 1, 1, QStringLiteral("Lukas beginnt hier.")},
        {53, 1, 1, QStringLiteral("Im Anfang war das Wort, und das Wort war bei Gott.")},
        {53, 1, 2, QStringLiteral("Dasselbe war im Anfang bei Gott.")},
        {53, 1, 3, QStringLiteral("Alle Dinge sind durch dasselbe gemacht.")},
        {53, 2, 1, QStringLiteral("Hochzeit zu Kana.")},
    };
    for (int i = 1; i <= 14; ++i)
        v.push_back({53, 3, uint8_t(i), QStringLiteral("Nikodemus kam bei Nacht.")});
    // The one lower-case gott in the list, to be told from Gott in verses 16 and 17 when case
    // counts.
    v.push_back({53, 3, 15, QStringLiteral("Ein gott der Heiden.")});
    v.push_back(
        {53, 3, 16, QStringLiteral("Also hat Gott die Welt geliebt, dass er seinen Sohn gab.")});
    v.push_back({53, 3, 17, QStringLiteral("Denn Gott hat seinen Sohn nicht gesandt.")});
    v.push_back(
        {53, 3, 18,
         QStringLiteral("Wer an ihn glaubt, wird nicht gerichtet; der Vater liebt den Sohn.")});
    v.push_back({53, 4, 1, QStringLiteral("Da nun der Herr inne ward.")});
    // Vater and Sohn meet here and in 3:18, but Herr joins them in this verse alone.
    v.push_back({53, 4, 2, QStringLiteral("Der Vater und der Sohn und der Herr.")});
    v.push_back({53, 4, 3, QStringLiteral("Er zog wieder nach Galilaea mit Obadja.")});
    return v;
}

// Word index 1 of the fixture works: kind 1, normal text.
inline TKonDesc konDesc()
{
    TKonDesc k = fixtureKonDesc(0x0103);
    k.ATyp = 1;
    return k;
}

// Work 2's index is of kind 4 (the index lemma and thematic search start from).
inline TBibDesc *descMitIndex(int32_t bibNr)
{
    // The entry number is looked up first, because the next two calls take that and not the work
    // number. The changes below go through the pointer from HoleBibDesc, which the caller receives
    // too and does not free.
    const int nr = GlobalDescHandler->SucheDescNrAnhandBibNr(bibNr);
    GlobalDescHandler->BibDescInData(nr);
    TBibDesc *d = GlobalDescHandler->HoleBibDesc(nr);
    d->BawAnz = 1;
    d->KonDesc[0] = konDesc();
    if (bibNr == 2)
        d->KonDesc[0].ATyp = 4;
    if (bibNr == 29) {
        // Two indexes: the first holds only words of six letters or more.
        d->BawAnz = 2;
        // Himmel with six letters reaches this limit, Licht with five does not.
        d->KonDesc[0].MinWortLen = 6;
        d->KonDesc[1] = konDesc();
    }
    return d;
}

struct Installation {
    QTemporaryDir dir;
    TBibPfade pfade;
    TReihenfolgen orders;
    QString stellenlisten;
    QString fehler;

    // The ASSERT macros cannot be used in a constructor, so a failed build leaves its message in
    // fehler and returns early, before the orders are filled.
    Installation()
    {
        const QString root = dir.path();
        pfade[size_t(exExe)] = root + QStringLiteral("/Programm");
        pfade[size_t(exData)] = root + QStringLiteral("/Daten");
        stellenlisten = root + QStringLiteral("/Stellenlisten");
        QDir().mkpath(stellenlisten);
        QDir().mkpath(pfade[size_t(exExe)]);
        FixtureWork ref;
        if (!buildFixtureWork(pfade[size_t(exExe)], QStringLiteral("referenz"),
                              QStringLiteral("Referenz"), verse(), ref, &fehler))
            return;
        for (int32_t nr : {57, 2, 29}) {
            TBibDesc *d = descMitIndex(nr);
            const QString ordner = pfade[size_t(exData)] + QLatin1Char('/') + d->Kompname;
            QDir().mkpath(ordner);
            registriereFixtureBibel(d->Kompname);
            if (!buildFixtureWorks(ordner, QStringLiteral("Testausgabe"), verse(), *d, &fehler))
                return;
        }
        for (auto &o : orders)
            o = std::make_shared<TReihenfolge>();
    }
};

inline Installation &installation()
{
    // Built at the first call and kept until the program ends, so a failed build is met again by
    // later tests instead of being repeated.
    static Installation *inst = new Installation;
    return *inst;
}

// Tab-separated, a name first and its other forms after it. The relation is written out per
// direction: Abel-Bet-Maacha leads back to Abel-Majim, but Belmain and Obadja head no line of
// their own.
inline const QStringList kNamenliste = {
    QStringLiteral("Abel-Majim\tAbel-Bet-Maacha\tBelmain"),
    QStringLiteral("Abdias\tObadja"),
    QStringLiteral("Abel-Bet-Maacha\tAbel-Majim"),
};

// Loads the installation into a new handler.
inline TBibHandler *laden()
{
    Installation &inst = installation();
    GlobalLadeModulDateiInListe = [](const QString &name, IWerk *, QStringList &liste) {
        if (name != QLatin1String("Namenliste.txt"))
            return false;
        liste = kNamenliste;
        return true;
    };
    GlobalStellenlistenOrdner = inst.stellenlisten;
    // A number without a case comes back in brackets, 5 as [5], so an unexpected text can be
    // recognised by its number.
    GlobalHoleText = [](int32_t Nr, QString &Text) {
        switch (Nr) {
        case 13040518:
            Text = QStringLiteral("Stelle");
            break;
        case 13040520:
            Text = QStringLiteral("Begriff");
            break;
        case 13040522:
            Text = QStringLiteral("Bereich");
            break;
        case 3000003:
            Text = QStringLiteral("Es sind %s Stellen. Vorgang durchführen?");
            break;
        default:
            Text = QLatin1Char('[') + QString::number(Nr) + QLatin1Char(']');
            break;
        }
    };
    LoescheFehler();
    const QStringList komponenten = {QStringLiteral("Bibel57=%"), QStringLiteral("Bibel2=%"),
                                     QStringLiteral("Bibel29=%")};
    return WerkeLaden(komponenten, inst.pfade, &inst.orders, true);
}

// Passages of a result as "B:K:V" (with "-B:K:V" for a range end).
inline std::set<std::string> stellen(const IErgebnis &E)
{
    // The set drops repeated passages and the order of the list, and sorts as text, with 53:3:10
    // before 53:3:2. The slot is not part of the string, so hits in two works at the same passage
    // become one entry.
    std::set<std::string> r;
    TOperatorenStellenListe &l = *E.GetListe();
    for (int i = 0; i < l.Count(); ++i) {
        const TStellenBereich b = l.GetAlsBereich(i);
        std::string s = std::to_string(b.Von.B) + ':' + std::to_string(b.Von.K) + ':'
                        + std::to_string(b.Von.V);
        // A single verse has equal ends and gives 50:1:3; a range from there to verse 5 gives
        // 50:1:3-50:1:5.
        if (b.Bis != b.Von)
            s += '-' + std::to_string(b.Bis.B) + ':' + std::to_string(b.Bis.K) + ':'
                 + std::to_string(b.Bis.V);
        r.insert(s);
    }
    return r;
}

class HandlerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(installation().fehler.isEmpty()) << installation().fehler.toStdString();
        h = laden();
        ASSERT_EQ(h->AnzBib(), 3);
        ASSERT_EQ(h->BibNrAnhandUebers(1), 57);
        ASSERT_EQ(h->BibNrAnhandUebers(2), 2);
        // Drops errors left by loading, so that an error seen in a test arose in that test.
        LoescheFehler();
    }
    void TearDown() override
    {
        // The handler goes first, while the hooks it was loaded with are still set; errors are
        // cleared last, so those raised on the way do not reach the next test.
        DoneBibHandler();
        resetEngineHooks();
        GlobalStellenlistenOrdner.clear();
        LoescheFehler();
    }
    TBibHandler *h = nullptr;
};

} // namespace suche
