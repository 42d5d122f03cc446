// Our side of the side-by-side run: the sample King James work, opened as
// the program opens it (the adapter classes registered, the handler loading
// the work). Usage: bench_peer_ours <mode> <sample folder>, mode one of
// open, search, parse, read, readfile, scan, index; results go to stdout as
// "name value" lines (times in ns). "index" writes a new word index into
// the folder, so it runs on a copy.

#include "bench/peer/peer_common.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/code_pages.h"
#include "core/vocabulary/last_error.h"
#include "core/vocabulary/work_catalogue.h"
#include "tests/support/sample_work.h"
#include "textengine/lists/search_result.h"
#include "textengine/wordindex/concordance_query.h"
#include "textengine/works/bible_work.h"
#include "textmodules/adapter_registry.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace {

int fehler(const QString &text)
{
    std::fprintf(stderr, "bench_peer_ours: %s (error %d %s)\n", qPrintable(text), HoleFehler(),
                 qPrintable(GlobalFehlerText.get()));
    return 1;
}

// The loaded sample and its work.
struct Beispiel {
    explicit Beispiel(const QString &ordner) : werk(ordner, true)
    {
        bibel = werk.slot ? werk.handler->GetBibel(werk.slot) : nullptr;
    }
    SampleWork werk;
    TBibel *bibel = nullptr;
};

int oeffnen(const QString &ordner)
{
    const double t0 = peer::jetztNs();
    RegistriereTextmodule();
    Beispiel b(ordner);
    if (!b.bibel)
        return fehler(QStringLiteral("the sample did not open"));
    auto text = std::make_unique<TTextAnsi>();
    b.bibel->HoleStelleInhaltEinzelA(*text, TStelle::Create(b.werk.slot, 1, 1, 1));
    peer::ausgabe("open", peer::jetztNs() - t0);
    return text->Laenge > 0 && HoleFehler() == 0 ? 0 : fehler(QStringLiteral("no Gen 1:1"));
}

int suchen(Beispiel &b)
{
    TKonkordanz *kon = b.bibel->GetKon(1);
    if (!kon)
        return fehler(QStringLiteral("no word index"));
    for (const std::string &a : peer::kAnfragen) {
        const QByteArray wort = QByteArray::fromStdString(a).toUpper();
        int treffer = 0;
        bool ok = true;
        const double t = peer::messe([&]() {
            std::shared_ptr<IErgebnis> erg = std::make_shared<TErgebnisClass>();
            LoescheFehler();
            kon->AltAngabe2Liste(wort, b.werk.slot, erg, true);
            ok = HoleFehler() == 0;
            // A word's list holds one entry per occurrence: the verses count.
            TOperatorenStellenListe *l = erg->GetListe();
            l->Bereinigen();
            treffer = l->Count();
        });
        if (!ok)
            return fehler(QStringLiteral("query ") + QString::fromStdString(a));
        peer::ausgabe("search:" + a, t);
        peer::ausgabe("hits:" + a, treffer);
    }
    return 0;
}

int zerlegen(Beispiel &b)
{
    const QByteArray angabe(peer::kAngabeOurs);
    int bereiche = 0;
    const double t = peer::messe(
        [&]() {
            TOperatorenStellenListe sl;
            QByteArray s = angabe;
            TStelle def = TStelle::Create(b.werk.slot, 1, 1, 1);
            b.bibel->AnsiStAngabe2Liste(s, def, 0, sl);
            bereiche = HoleFehler() == 0 ? sl.Count() : -1;
        },
        1000, 2e8);
    peer::ausgabe("parse", t);
    peer::ausgabe("ranges", bereiche);
    return bereiche == 3 ? 0 : fehler(QStringLiteral("the references did not give three ranges"));
}

// Every verse in order, from the first; `visit` sees each verse's text.
template<class Visit> bool alleVerse(Beispiel &b, TTextAnsi &text, int64_t &verse, Visit visit)
{
    verse = 0;
    LoescheFehler();
    TStelle st = TStelle::Create(b.werk.slot, 1, 1, 1);
    b.bibel->FirstStelle(st);
    while (HoleFehler() == 0) {
        b.bibel->HoleStelleInhaltEinzelA(text, st);
        if (HoleFehler() != 0)
            return false;
        visit(text);
        ++verse;
        b.bibel->NextVers(st);
    }
    const bool ende = HoleFehler() == feKeinWeiteres;
    LoescheFehler();
    return ende;
}

int lesen(Beispiel &b)
{
    auto text = std::make_unique<TTextAnsi>();
    int64_t verse = 0, bytes = 0;
    bool ok = true;
    const double t = peer::messe([&]() {
        bytes = 0;
        ok = ok && alleVerse(b, *text, verse, [&](const TTextAnsi &v) { bytes += v.Laenge; });
    });
    if (!ok)
        return fehler(QStringLiteral("reading stopped early"));
    peer::ausgabe("read", t);
    peer::ausgabe("verses", double(verse));
    peer::ausgabe("bytes", double(bytes));
    return 0;
}

// The bound to compare reading with: the text file read from the page cache
// into a buffer that stays, in a process of its own so that the buffer does
// not count in the reader's memory.
int dateiLesen(const QString &ordner)
{
    const QByteArray datei = QFile::encodeName(ordner + QStringLiteral("/KJV.evt"));
    std::vector<char> puffer(size_t(std::max<qint64>(QFileInfo(QString::fromLocal8Bit(datei)).size(), 0)) + 1);
    bool gelesen = true;
    const double t = peer::messe([&]() {
        const int fd = open(datei.constData(), O_RDONLY);
        size_t n = 0;
        for (ssize_t r; fd >= 0 && (r = ::read(fd, puffer.data() + n, puffer.size() - n)) > 0;)
            n += size_t(r);
        gelesen = gelesen && fd >= 0 && n + 1 == puffer.size();
        if (fd >= 0)
            close(fd);
    });
    if (!gelesen)
        return fehler(QStringLiteral("cannot read ") + QString::fromLocal8Bit(datei));
    peer::ausgabe("readfile", t);
    return 0;
}

int scannen(Beispiel &b)
{
    auto text = std::make_unique<TTextAnsi>();
    peer::WortScan scan;
    int64_t verse = 0;
    if (!alleVerse(b, *text, verse, [&](const TTextAnsi &v) {
            scan.vers(v.Text().data(), size_t(v.Text().size()));
        }))
        return fehler(QStringLiteral("reading stopped early"));
    scan.ausgeben();
    return 0;
}

// Opening a copy for writing, generating its word index and writing it, as
// one whole process: what the peer's mkfastmod does for its module.
int indexieren(const QString &ordner)
{
    RegistriereTextmodule();
    TBibDescTabelle tabelle = StandardBibDescTabelle();
    TBibDesc desc;
    for (TBibDesc *d : tabelle.Zeilen)
        if (d && d->BibNr == 400)
            desc = *d;
    if (desc.Kompname.isEmpty())
        return fehler(QStringLiteral("no descriptor for the sample"));
    std::unique_ptr<TBibel> werk;
    try {
        werk = ErzeugeWerk(desc.Kompname, nullptr, ordner, true, &desc);
    } catch (const ETavroException &e) {
        return fehler(e.Message());
    }
    if (!werk)
        return fehler(QStringLiteral("the copy did not open"));
    LoescheFehler();
    werk->GenBaw(1, false);
    return HoleFehler() == 0 ? 0 : fehler(QStringLiteral("index generation"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return fehler(QStringLiteral("usage: bench_peer_ours open|search|parse|read|readfile|scan|index "
                                     "<sample folder>"));
    const QString modus = args[1], ordner = args[2];
    if (modus == QLatin1String("open"))
        return oeffnen(ordner);
    if (modus == QLatin1String("index"))
        return indexieren(ordner);
    if (modus == QLatin1String("readfile"))
        return dateiLesen(ordner);
    const std::pair<const char *, int (*)(Beispiel &)> modi[] = {
        {"search", suchen}, {"parse", zerlegen}, {"read", lesen}, {"scan", scannen}};
    for (const auto &[name, f] : modi) {
        if (modus != QLatin1String(name))
            continue;
        // These modes work on the sample opened beforehand, outside the time.
        RegistriereTextmodule();
        Beispiel b(ordner);
        if (!b.bibel)
            return fehler(QStringLiteral("the sample did not open"));
        return f(b);
    }
    return fehler(QStringLiteral("unknown mode ") + modus);
}
