// The plain-text readers over arbitrary file contents: every reader is run
// verse after verse through the whole file. A verse never outgrows its
// buffer, and every read moves on, so that building an index always ends.
#include "textmodules/plain_text_editions.h"

#include "fuzz/textmodules/file_reader_fuzz.h"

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
    DateiDurchlesen(werk, 1, ordner().path(), Inhalt);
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
