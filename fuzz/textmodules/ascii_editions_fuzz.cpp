// The readers of the ASCII book files over arbitrary file contents, with
// each unit character the readers take their flags from: every reader is run
// verse after verse through the whole file. A verse never outgrows its
// buffer.
#include "textmodules/ascii_editions.h"

#include "fuzz/textmodules/file_reader_fuzz.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

template<class T> void durchlesen(const QByteArray &Inhalt, uint8_t Einheit)
{
    T &werk = FuzzWerk<T>(QStringLiteral("Ascii"), 30);
    if (!werk.FBax)
        werk.FBax = std::make_unique<TBax>();
    werk.FBax->SetAkt_U(Einheit);
    DateiDurchlesen(werk, 2, FuzzOrdner().path(), Inhalt);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the unit character.
    const uint8_t einheit = "MDE-"[data[0] % 4];
    const QByteArray inhalt(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    durchlesen<TAsciiEditionA2>(inhalt, einheit);
    durchlesen<TAsciiEditionB2>(inhalt, einheit);
    durchlesen<TAsciiEditionC2>(inhalt, einheit);
    durchlesen<TAsciiEditionD>(inhalt, einheit);
    return 0;
}
