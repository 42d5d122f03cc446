#pragma once
// Small works for the adapter tests: verse text and verse index made by the
// fixture builder, with the descriptor of the catalogue row or a copy of it.

#include "tests/support/fixture_work.h"
#include "textengine/works/bible_work.h"
#include "core/vocabulary/last_error.h"
#include "core/vocabulary/work_catalogue.h"

#include <QDir>
#include <QString>

#include <vector>

// A few verses in standard numbering, books 1 to 77 without gaps (as the
// index generation needs them): every Testament part has a first and a last
// book, Philemon has one chapter, Matthew and John several.
inline std::vector<FixtureVerse> standardVerse()
{
    std::vector<FixtureVerse> v;
    auto dazu = [&](uint8_t b, uint8_t k, uint8_t von, uint8_t bis) {
        for (uint8_t n = von; n <= bis; ++n)
            v.push_back({b, k, n, QStringLiteral("Vers %1 %2,%3").arg(b).arg(k).arg(n)});
    };
    for (uint8_t b = 1; b <= 77; ++b) {
        switch (b) {
        case 1:
            dazu(1, 1, 1, 3);
            dazu(1, 2, 1, 2);
            break;
        case 39:
            dazu(39, 1, 1, 2);
            break;
        case 50:
            dazu(50, 1, 1, 3);
            dazu(50, 2, 1, 5);
            break;
        case 53:
            dazu(53, 1, 1, 1);
            dazu(53, 2, 1, 1);
            dazu(53, 3, 1, 15);
            v.push_back({53, 3, 16, QStringLiteral("Also hat Gott die Welt geliebt")});
            v.push_back({53, 3, 17, QStringLiteral("Denn Gott hat seinen Sohn nicht gesandt")});
            break;
        case 67:
            dazu(67, 1, 1, 4);
            break;
        case 76:
            dazu(76, 1, 1, 2);
            break;
        default:
            dazu(b, 1, 1, 1);
            break;
        }
    }
    return v;
}

// The catalogue's descriptor of a component name (a copy).
inline TBibDesc katalogDesc(const QString &kompname)
{
    TBibDescTabelle tabelle = StandardBibDescTabelle();
    for (const TBibDesc *d : tabelle.Zeilen)
        if (d && d->Kompname == kompname)
            return *d;
    return {};
}

// Builds <folder>/<kompname>.evt and .bax from the verses.
inline bool baueWerkDateien(const QString &folder, const QString &kompname,
                            const std::vector<FixtureVerse> &verse, QString *fehler = nullptr)
{
    QDir().mkpath(folder);
    FixtureWork w;
    return buildFixtureWork(folder, kompname, QStringLiteral("Testausgabe"), verse, w, fehler);
}
