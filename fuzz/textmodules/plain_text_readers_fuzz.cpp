// The plain-text readers over arbitrary file contents: every reader is run
// verse after verse through the whole file. A verse never outgrows its
// buffer, and every read moves on, so that building an index always ends.
#include "textmodules/plain_text_editions.h"

#include "fuzz/textmodules/file_reader_fuzz.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

template<class T> void durchlesen(const QByteArray &Inhalt)
{
    DateiDurchlesen(FuzzWerk<T>(QStringLiteral("Klartext"), 76), 1, FuzzOrdner().path(), Inhalt);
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
