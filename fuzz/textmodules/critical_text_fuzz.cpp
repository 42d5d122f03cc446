// The module data of the critical Greek New Testament from arbitrary bytes:
// the lines of its letter map ("CharMap.txt"), a stored verse as 16-bit
// characters and an apparatus reference. The map keeps its size, the verse
// its buffer, and a cleaned reference never grows beyond its short names.
#include "textmodules/critical_greek_nt.h"

#include "textengine/works/packed_archive_works.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    std::vector<uint8_t> karte;
    BuchstabenKarteFuellen(TTvzTextObjekt::zeilenAusBytes(bytes), karte);
    if (karte.size() != 65536)
        __builtin_trap();

    auto roh = std::make_unique<TTextUni>();
    for (size_t i = 0; i + 1 < size; i += 2)
        roh->ZeichenAnhaengen(char16_t(data[i] | (data[i + 1] << 8)));
    roh->Abschliessen();
    auto verse = std::make_unique<TTextUni>();
    KritischenVersUmschreiben(*roh, *verse);
    if (verse->Laenge > verse->Kapazitaet)
        __builtin_trap();

    const QByteArray sauber = ApparatVerweisSaeubern(bytes);
    if (sauber.size() > 4 * bytes.size() + 16)
        __builtin_trap();
    return 0;
}
