/*
 * Builds a work of five verses in a temporary folder and opens it in a handler. The constructor of
 * Aufbau runs the steps in a fixed order, since later ones read files that earlier ones wrote:
 * import text, converted text, verse positions, verse index, scrambled text, word index, handler.
 * An early return leaves h null, and fuzzHandler hands that on, so callers must check for null.
 */
#pragma once
// A handler with one small work (slot 1, Bible number 57, one word index of
// the normal text) built once per fuzz run by the engine's own import,
// verse-index and word-index generation.

#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/handler/query_expressions.h"
#include "core/code_pages.h"
#include "textengine/works/bible_work.h"
#include "core/vocabulary/last_error.h"
#include "textengine/format/text_import.h"
#include "textengine/format/verse_index.h"
#include "core/vocabulary/work_catalogue.h"
#include "textengine/works/work_factory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace fuzzwerk {

class Werk : public TBibel {
public:
    void Get_vers_buf(TTextAnsi &Daten) override { LiesVersKodiert(Daten); }
};

// A short write counts as a failure too. The file is closed on return, so the next step can open
// it by name.
inline bool schreiben(const QString &name, const QByteArray &data)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

struct Aufbau {
    QTemporaryDir dir;
    TBibHandler *h = nullptr;

    Aufbau()
    {
        const int nr = GlobalDescHandler->SucheDescNrAnhandBibNr(57);
        GlobalDescHandler->BibDescInData(nr);
        TBibDesc *d = GlobalDescHandler->HoleBibDesc(nr);
        d->BawAnz = 1;
        d->KonDesc[0] = TKonDesc{};
        d->KonDesc[0].ATyp = 1;
        d->KonDesc[0].MinWortLen = 1;
        d->KonDesc[0].Textarten = 1;
        d->KonDesc[0].Flags = 0x0103;
        const QString base = dir.path() + QLatin1Char('/') + d->Kompname;
        struct Vers {
            int b, k, v;
            const char *text;
        };
        const Vers verse[] = {
            {50, 1, 1, "Im Anfang war das Wort und das Wort war bei Gott."},
            {50, 1, 2, "Der Vater liebt den Sohn."},
            {50, 1, 3, "Gott sprach: Es werde Licht."},
            {50, 2, 1, "Abdias und Obadja kamen."},
            {51, 1, 1, "Der Herr ist mein Hirte."},
        };
        QByteArray import = "Version=1 Fuzz\n\xA4";
        for (const Vers &v : verse)
            import += QByteArray(v.text) + "\n\xA4";
        if (!schreiben(base + QStringLiteral(".txt"), import))
            return;
        try {
            TextDateiKonvertieren(base + QStringLiteral(".txt"), base + QStringLiteral(".ebt"));
        } catch (const std::exception &) {
            return;
        }
        QFile ebt(base + QStringLiteral(".ebt"));
        if (!ebt.open(QIODevice::ReadOnly))
            return;
        const QByteArray plain = ebt.readAll();
        ebt.close();
        // Verses start after the first zero byte and each ends at the next one. Without a zero
        // byte pos becomes 0 and the first search in the loop gives up.
        qsizetype pos = plain.indexOf('\0') + 1;
        QByteArray pass;
        for (const Vers &v : verse) {
            const qsizetype ende = plain.indexOf('\0', pos);
            if (ende < 0)
                return;
            // One line per verse: book, chapter, verse, byte position. If the first verse starts
            // at 20 and its zero byte is at 69, the line is "50 1 1 20" and the next verse starts
            // at 70.
            pass += QByteArray::number(v.b) + ' ' + QByteArray::number(v.k) + ' '
                    + QByteArray::number(v.v) + ' ' + QByteArray::number(pos) + "\r\n";
            pos = ende + 1;
        }
        if (!schreiben(base + QStringLiteral(".ps2"), pass))
            return;
        // Clears older errors, so that the test after Generate sees only those of the index build.
        LoescheFehler();
        TBax bax;
        bax.Generate(base + QStringLiteral(".ps2"), 0);
        if (HoleFehler() == 0)
            bax.WriteFile(base + QStringLiteral(".bax"));
        try {
            DateiVerwuerfeln(base + QStringLiteral(".ebt"), base + QStringLiteral(".evt"));
        } catch (const std::exception &) {
            return;
        }
        const QString klasse = QStringLiteral("T") + d->Kompname;
        // Must precede ErzeugeWerk, which is given the file stem and no class. A name already
        // registered is left alone.
        if (!GlobalWerkFabrik->GetClass(klasse))
            GlobalWerkFabrik->RegisterAct(werkKlasse<Werk>(klasse));
        {
            // The block destroys this instance before the handler opens the same work.
            std::unique_ptr<TBibel> w = ErzeugeWerk(d->Kompname, nullptr, dir.path(), true, d);
            if (!w)
                return;
            w->BibNr = 57;
            w->Uebers = 1;
            LoescheFehler();
            w->GenBaw(1, false);
            if (HoleFehler() != 0)
                return;
        }
        TBibPfade pfade;
        // Index 5 is exWerk2, the same index that CreateOne is told to use.
        pfade[size_t(5)] = dir.path();
        h = InitBibHandler(false, false, nullptr);
        h->CreateOne(57, TBibPfadeIndex(5), pfade);
        h->CreateAbschluss(false);
        GlobalStellenlistenOrdner = dir.path();
        LoescheFehler();
    }
};

inline Aufbau &aufbau()
{
    // Built on the first call and kept until the process ends; a build that failed is not tried
    // again.
    static Aufbau *a = new Aufbau;
    return *a;
}

} // namespace fuzzwerk

inline TBibHandler *fuzzHandler()
{
    TBibHandler *h = fuzzwerk::aufbau().h;
    return h && h->AnzBib() == 1 ? h : nullptr;
}

inline QString fuzzOrdner() { return fuzzwerk::aufbau().dir.path(); }
