/*
 * Looks up word forms in tab-separated lists and converts passages between a work's own numbering
 * and the standard one. The lists and tables are loaded on the first lookup that needs them and
 * then kept by the object, so the lookups must go through their loaders before touching the
 * pointers. Passages try a verse table first and fall back to mapping the book number alone.
 */
#include "textengine/works/lemma_works.h"

#include "core/code_pages.h"
#include "core/vocabulary/engine_hooks.h"

// --- TLemmBibel ----------------------------------------------------------------------

TLemmBibel::~TLemmBibel() = default;

void TLemmBibel::LemmaListenLaden()
{
    auto laden = [this](std::unique_ptr<TAsciiStringList> &liste, const QString &ext) {
        if (liste)
            return;
        // The list is created before the load, so a file that yields nothing leaves an empty list
        // and is not requested again.
        liste = std::make_unique<TAsciiStringList>();
        QStringList zeilen;
        if (GlobalLadeModulDateiInListe)
            GlobalLadeModulDateiInListe(HoleKompname() + ext, this, zeilen);
        static_cast<QStringList &>(*liste) = zeilen;
    };
    laden(LemmaWoerter, QStringLiteral(".lm2"));
    laden(FlektierteWoerter, QStringLiteral(".lm3"));
}

QByteArray TLemmBibel::lemmaSuchen(const TAsciiStringList &List, const QByteArray &Form)
{
    const QString form = ansiToUnicode(Form);
    qsizetype i = 0;
    // The search is for the bare form, so the entry sits at the insertion position: "ab" sorts
    // directly before "ab TAB x". The result of Find is therefore ignored and the line at i
    // compared itself.
    List.Find(form, i);
    if (i < 0 || i >= List.size())
        return {};
    const QString &zeile = List.at(i);
    const qsizetype tab = zeile.indexOf(QLatin1Char('\t'));
    if (tab < 0 || QStringView(zeile).left(tab) != form)
        return {};
    return unicodeToAnsi(QStringView(zeile).mid(tab + 1));
}

QByteArray TLemmBibel::Grundformen(const QByteArray &FlektierteForm)
{
    LemmaListenLaden();
    return lemmaSuchen(*LemmaWoerter, FlektierteForm);
}

QByteArray TLemmBibel::Flektierteformen(const QByteArray &Grundform)
{
    LemmaListenLaden();
    return lemmaSuchen(*FlektierteWoerter, Grundform);
}

// --- TSyncBibel ----------------------------------------------------------------------

TSyncBibel::~TSyncBibel() = default;

void TSyncBibel::SyncTabellenLaden() const
{
    auto *self = const_cast<TSyncBibel *>(this);
    auto laden = [self](std::unique_ptr<TSyncListe> &tabelle, const QString &name) {
        if (tabelle)
            return;
        tabelle = std::make_unique<TSyncListe>(name);
        QByteArray daten;
        if (GlobalLadeModulDateiInStream && GlobalLadeModulDateiInStream(name, self, daten))
            tabelle->LoadFromStream(daten);
    };
    const QString kompname = self->HoleKompname();
    laden(TabelleStandard2Speziell, syncDateinameStd2Spz(kompname));
    laden(TabelleSpeziell2Standard, syncDateinameSpz2Std(kompname));
}

void TSyncBibel::StelleStandard(TStelle &St) const
{
    // A passage converted by the table returns at once; mapping its book number as well would
    // convert it twice.
    if (FDesc && FDesc->Ist.Enthaelt(tis3SyncPlus)) {
        SyncTabellenLaden();
        if (TabelleSpeziell2Standard->StelleWandeln(St))
            return;
    }
    St.B = BuchnrStd(St.B);
}

void TSyncBibel::StelleSpeziell(TStelle &St) const
{
    if (FDesc && FDesc->Ist.Enthaelt(tis3SyncPlus)) {
        SyncTabellenLaden();
        if (TabelleStandard2Speziell->StelleWandeln(St))
            return;
    }
    St.B = BuchnrSpez(St.B);
}
