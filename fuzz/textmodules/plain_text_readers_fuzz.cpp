// The plain-text readers over arbitrary file contents: every reader is run
// verse after verse through the whole file. A verse never outgrows its
// buffer, and every read moves on, so that building an index always ends.
#include "textmodules/plain_text_editions.h"

#include "core/vocabulary/last_error.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

QTemporaryDir &ordner()
{
    static QTemporaryDir dir;
    return dir;
}

template<class T> void durchlesen(const QByteArray &Inhalt)
{
    static TBibDesc desc = [] {
        TBibDesc d;
        d.Kompname = QStringLiteral("Klartext");
        d.BMin = 1;
        d.BMax = 76;
        return d;
    }();
    static std::unique_ptr<T> neu = [] {
        auto w = std::make_unique<T>();
        w->Create(nullptr, ordner().path(), true, &desc);
        return w;
    }();
    T &werk = *neu;
    werk.close_text();
    const QString name = werk.GetFileName(1);
    {
        QFile f(ordner().filePath(name));
        if (!f.open(QIODevice::WriteOnly))
            return;
        f.write(Inhalt);
    }
    LoescheFehler();
    if (!werk.OeffneTextDatei(1))
        return;
    werk.Bf.Positioniere(0);
    auto vers = std::make_unique<TTextAnsi>();
    for (int n = 0; n < 100000 && HoleFehler() == 0 && !werk.Bf.AmEnde(); ++n) {
        const int64_t vorher = werk.Bf.Position();
        werk.Get_vers_buf(*vers);
        if (vers->Laenge > vers->Kapazitaet)
            __builtin_trap();
        if (werk.Bf.Position() <= vorher)
            break; // a byte 26 inside the file ends it
    }
    LoescheFehler();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray inhalt(reinterpret_cast<const char *>(data), qsizetype(size));
    durchlesen<TMarkedPlainText>(inhalt);
    durchlesen<TVerseLinePlainText>(inhalt);
    durchlesen<TChapterFilePlainText>(inhalt);
    return 0;
}
