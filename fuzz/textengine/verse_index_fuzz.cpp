// The verse index reader on arbitrary bytes, then every selection and walk
// that a work would make on what was read.
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "textengine/format/verse_index.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// The bytes are loaded as a verse index; if that succeeds, every book, chapter and verse within
// its ranges is selected, followed by bounded walks forwards and backwards and one lookup by
// number.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    LoescheFehler();
    TBax bax;
    bax.ReadData(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)),
                 QStringLiteral("fuzz.bax"));
    if (HoleFehler() != 0)
        return 0;
    // The int counter lets the loop end at a BMax of 255, where a uint8_t would wrap to 0.
    for (int b = bax.DU.BMin; b <= bax.DU.BMax; ++b) {
        LoescheFehler();
        bax.SetAkt_B(uint8_t(b));
        if (HoleFehler() != 0)
            continue;
        for (int k = bax.DB.KMin; k <= bax.DB.KMax; ++k) {
            LoescheFehler();
            bax.SetAkt_K(uint8_t(k));
            // The error is tested before each verse, so a chapter that could not be selected has
            // none of its verses tried.
            for (int v = bax.DK.VMin; HoleFehler() == 0 && v <= bax.DK.VMax; ++v)
                bax.SetAkt_V(uint8_t(v));
        }
    }
    LoescheFehler();
    bax.FirstStelle();
    for (int i = 0; i < 512 && HoleFehler() == 0; ++i)
        bax.NextStelle();
    LoescheFehler();
    for (int i = 0; i < 64 && HoleFehler() == 0; ++i)
        bax.PrevStelle();
    LoescheFehler();
    TStelle st;
    bax.StelleAnhandNr(st, int32_t(size));
    LoescheFehler();
    return 0;
}
