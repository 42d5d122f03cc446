// Song entries of song books from arbitrary bytes: the records read by key,
// the song numbers typed into each family, and the verse-text adjustments of
// the editions. A record found by key must begin with the key and hold no
// separator.
#include "textmodules/song_book_works.h"

#include <cstddef>
#include <cstdint>

namespace {

template<class T> T &werkMit(const char *Kompname)
{
    static TBibDesc desc = [&] {
        TBibDesc d;
        d.Kompname = QString::fromLatin1(Kompname);
        return d;
    }();
    static T werk;
    werk.FDesc = &desc;
    return werk;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray lied(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const char *key : {"\t", "\x02", "\x0f!", "\x0f>", "\x0f$NR:", ""}) {
        for (int nr = 1; nr <= 3; ++nr) {
            const QByteArray r = TLiedWerk::HoleStringAnhandAnfang(lied, key, nr);
            if (!r.isEmpty() && (!r.startsWith(key) || r.contains('\x1d')))
                __builtin_trap();
            if (TLiedWerk::HoleStringAnhandAnfangOA(lied, key, nr).size()
                != qMax<qsizetype>(0, r.size() - qsizetype(qstrlen(key))))
                __builtin_trap();
        }
    }
    const QByteArray kurz = lied.left(300);
    werkMit<TRegionalHymnal>("LB_OE01").AngabeAnpassen(kurz);
    werkMit<TAlternativeTextHymnal>("WT_Lieder").AngabeAnpassen(kurz);
    auto &archiv = werkMit<TArchiveAudioHymnal>("TonAA_01");
    archiv.AngabeAnpassen(kurz);
    archiv.TonartAnpassen(kurz);
    QByteArray a = lied, b = lied, c = lied;
    archiv.StrophenTextAnpassenInNoten("12", a);
    archiv.StrophenTextAnpassenNachNoten(b);
    auto &alternativ = werkMit<TAlternativeTextHymnal>("WT_Lieder");
    alternativ.StrophenTextAnpassenInNoten(lied.left(4), c);
    alternativ.StrophenTextAnpassenNachNoten(a);
    TStelle st;
    QByteArray s = kurz;
    werkMit<TChurchYearSongGuide>("LiedWeg").EinzelStAngabe2Liste(s, kStelleUndefiniert, st);
    return 0;
}
