// Any bytes as an address-card packet: refused or read; what is read must
// write out and read back to the same rows.

#include "wordproc/addresscard/address_packet.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView in(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QList<AddressCardRow> rows;
    if (!readAddressPacket(in, rows))
        return 0;
    QList<AddressCardRow> again;
    if (!readAddressPacket(writeAddressPacket(rows), again) || again != rows)
        std::abort();
    return 0;
}
