#pragma once
// Helpers for the tests of the German editions: a work of an edition built
// from a few verses by the fixture builder and opened through its registered
// class, and the round trip of printed labels (label → typed label → stored
// verse) over the rows of a label table.

#include "tests/textmodules/adapter_fixture.h"
#include "core/vocabulary/last_error.h"
#include "textmodules/adapter_registry.h"
#include "textmodules/edition_tables.h"

#include "textengine/lists/verse_list.h"
#include "textengine/works/bible_work.h"
#include "textengine/references/passage_labels.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Chapter K of book B with verses 1..N.
struct FixtureKapitel {
    uint8_t B;
    uint8_t K;
    uint8_t N;
};

// One verse in chapter 1 of every book from 1 to BMax, and the chapters
// given; Ohne lists books the work leaves out.
inline std::vector<FixtureVerse> ausgabenVerse(uint8_t BMin, uint8_t BMax,
                                               const std::vector<FixtureKapitel> &Kapitel,
                                               const std::set<int> &Ohne = {})
{
    std::vector<FixtureVerse> v;
    for (int b = BMin; b <= BMax; ++b) {
        if (Ohne.count(b))
            continue;
        bool eigene = false;
        for (const FixtureKapitel &k : Kapitel)
            if (k.B == b)
                eigene = true;
        if (!eigene)
            v.push_back({uint8_t(b), 1, 1, QStringLiteral("Buch %1").arg(b)});
        for (const FixtureKapitel &k : Kapitel)
            if (k.B == b)
                for (int n = 1; n <= k.N; ++n)
                    v.push_back({uint8_t(b), k.K, uint8_t(n),
                                 QStringLiteral("Vers %1 %2,%3").arg(b).arg(k.K).arg(n)});
    }
    return v;
}

// The verses given, and one verse with the text Fueller in every other book
// up to BMax: the index generation needs books without gaps.
inline std::vector<FixtureVerse> lueckenlos(uint8_t BMax, const std::vector<FixtureVerse> &Verse,
                                            const QString &Fueller)
{
    std::vector<FixtureVerse> v;
    for (int b = 1; b <= BMax; ++b) {
        bool da = false;
        for (const FixtureVerse &f : Verse)
            if (f.B == b) {
                v.push_back(f);
                da = true;
            }
        if (!da)
            v.push_back({uint8_t(b), 1, 1, Fueller});
    }
    return v;
}

// The work of the files of a component in Folder, made through its
// registered class (RW: open for index generation); nullptr without class.
inline std::unique_ptr<TBibel> werkErzeugen(const QString &Folder, const QString &Kompname,
                                            TBibDesc &Desc, bool RW = false)
{
    RegistriereTextmodule();
    const TRegistrierbaresWerkKlasse *k = GlobalWerkFabrik->GetClass(QStringLiteral("T")
                                                                     + Kompname);
    if (!k)
        return nullptr;
    std::unique_ptr<TRegistrierbaresWerk> w = k->Erzeugen(nullptr, Folder, RW, &Desc);
    auto *b = dynamic_cast<TBibel *>(w.get());
    if (!b)
        return nullptr;
    w.release();
    b->Uebers = 1;
    return std::unique_ptr<TBibel>(b);
}

// Generates every word index of Desc for the files of a component in Folder,
// each by the work itself, opened for index generation.
inline void wortindizesErzeugen(const QString &Folder, const QString &Kompname, TBibDesc &Desc)
{
    for (uint8_t kon = 1; kon <= Desc.BawAnz; ++kon) {
        std::unique_ptr<TBibel> b = werkErzeugen(Folder, Kompname, Desc, true);
        if (!b) {
            ADD_FAILURE() << "no class for " << Kompname.toStdString();
            return;
        }
        LoescheFehler();
        b->GenBaw(kon, false);
        EXPECT_EQ(HoleFehler(), 0) << "index " << int(kon);
    }
    LoescheFehler();
}

// The work of a component built in Folder and opened through its class;
// nullptr with a message when a step fails.
inline std::unique_ptr<TBibel> oeffneAusgabe(const QString &Folder, const QString &Kompname,
                                             const std::vector<FixtureVerse> &Verse, TBibDesc &Desc,
                                             QString &Fehler)
{
    RegistriereTextmodule();
    Desc = katalogDesc(Kompname);
    if (Desc.Kompname.isEmpty()) {
        Fehler = QStringLiteral("no descriptor for ") + Kompname;
        return nullptr;
    }
    if (!baueWerkDateien(Folder, Kompname, Verse, &Fehler))
        return nullptr;
    std::unique_ptr<TBibel> b = werkErzeugen(Folder, Kompname, Desc);
    if (!b)
        Fehler = QStringLiteral("no work for ") + Kompname;
    return b;
}

// The object of a class of the catalogue without files: enough for the hooks
// that answer from tables alone.
template<class T> struct TabellenWerk {
    explicit TabellenWerk(int32_t BibNr = 1, uint8_t BMax = 78)
    {
        desc.BibNr = BibNr;
        desc.BMin = 1;
        desc.BMax = BMax;
        werk.FDesc = &desc;
    }
    TBibDesc desc;
    T werk;
};

// The ranges a work reads from a typed text, as "B K,V-B K,V" lines, and
// "error N" first when the parse left an error (cleared afterwards).
template<class W> QStringList gelesen(W &Werk, const char *Text)
{
    TOperatorenStellenListe sl;
    QByteArray s(Text);
    TStelle def = TStelle::Create(1, 1, 1, 1);
    LoescheFehler();
    Werk.AnsiStAngabe2Liste(s, def, 0, sl);
    QStringList r;
    if (HoleFehler() != 0)
        r << QStringLiteral("error %1").arg(HoleFehler());
    LoescheFehler();
    for (int i = 0; i < sl.Count(); ++i) {
        const TStellenBereich b = sl.GetAlsBereich(i);
        r << QStringLiteral("%1 %2,%3-%4 %5,%6")
                 .arg(b.Von.B)
                 .arg(b.Von.K)
                 .arg(b.Von.V)
                 .arg(b.Bis.B)
                 .arg(b.Bis.K)
                 .arg(b.Bis.V);
    }
    return r;
}

// The error a work leaves for a typed text, and the text its message quotes
// (cleared afterwards). A text left from an earlier message is set first: it
// must not be the one quoted.
template<class W> std::pair<int32_t, QString> fehlerBeim(W &Werk, const char *Text)
{
    LoescheFehler();
    GlobalFehlerText = QStringLiteral("alt.evt");
    TOperatorenStellenListe sl;
    QByteArray s(Text);
    TStelle def = TStelle::Create(1, 1, 1, 1);
    Werk.AnsiStAngabe2Liste(s, def, 0, sl);
    std::pair<int32_t, QString> r{HoleFehler(), GlobalFehlerText.get()};
    LoescheFehler();
    return r;
}

// A printed label read back as a user types it: an optional "chapter," in
// front, the first number, the letter right after it.
struct GetippteStelle {
    bool ok = false;
    int kapitel = -1; // -1: the chapter of the passage
    int vers = 0;
    QChar buchstabe = QLatin1Char(' ');
};

inline GetippteStelle labelLesen(const QString &Label)
{
    GetippteStelle g;
    QString s = Label;
    const qsizetype komma = s.indexOf(QLatin1Char(','));
    if (komma > 0) {
        bool ok = false;
        g.kapitel = s.left(komma).toInt(&ok);
        if (!ok)
            return g;
        s = s.mid(komma + 1);
    }
    qsizetype i = 0;
    while (i < s.size() && s.at(i).isDigit())
        ++i;
    if (i == 0)
        return g;
    g.vers = s.left(i).toInt();
    if (i < s.size() && s.at(i).isLetter())
        g.buchstabe = s.at(i).toLower();
    g.ok = true;
    return g;
}

// The indices a round trip looks at in a row: up to three past the last
// bounded rule or past the start of an open one.
inline int rundreiseBis(const LabelZeile &Z)
{
    int bis = 0;
    for (const VersLabel &r : Z.Regeln)
        if (r.von < 100)
            bis = std::max(bis, (r.bis < 100 ? int(r.bis) : int(r.von)) + 3);
    return std::min(bis, 99);
}

// Every index 1.. of every chapter in Zeilen whose label, typed back, does
// not lead to it: "B K,i label -> K',V'". Labels that cannot be typed (empty
// ones) are passed over.
// Letzte gives the last stored index of chapters that hold fewer verses
// than their label rows name.
template<class Werk>
std::vector<std::string>
rundreiseAbweichungen(Werk &W, const std::vector<LabelZeile> &Zeilen,
                      const std::map<std::pair<int, int>, int> &Letzte = {})
{
    std::vector<std::string> ab;
    for (const LabelZeile &z : Zeilen) {
        const auto letzte = Letzte.find({z.B, z.K});
        const int bis = letzte == Letzte.end() ? rundreiseBis(z) : letzte->second;
        for (int i = 1; i <= bis; ++i) {
            const TStelle st = TStelle::Create(1, z.B, z.K, uint8_t(i));
            const QString label = W.HoleVersbezeichnung(st);
            const GetippteStelle g = labelLesen(label);
            if (!g.ok)
                continue;
            TStelle getippt = TStelle::Create(1, z.B, uint8_t(g.kapitel < 0 ? z.K : g.kapitel),
                                              uint8_t(g.vers));
            W.StelleKorrigieren(getippt, QString(g.buchstabe));
            if (getippt != st)
                ab.push_back(QStringLiteral("%1 %2,%3 %4 -> %5,%6")
                                 .arg(z.B)
                                 .arg(z.K)
                                 .arg(i)
                                 .arg(label)
                                 .arg(getippt.K)
                                 .arg(getippt.V)
                                 .toStdString());
        }
    }
    return ab;
}
