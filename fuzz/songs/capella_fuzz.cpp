// Feeds arbitrary bytes to the capella score reader and builds every stream.
#include "songs/model/capella_reader.h"

#include "song_pipeline.h"

#include <cstddef>
#include <cstdint>

// The bytes are parsed into one score, from which note streams 1 to 11 and the control stream are
// created; liedVerarbeiten takes ownership of them and assembles the song.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    capScore score;
    score.CreateBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    std::vector<std::unique_ptr<TNotenStream>> noten;
    for (int i = 1; i <= 11; ++i)
        noten.push_back(TCapNotenStream::CreateStream(uint8_t(i), score));
    // Casting before subtracting lets the transposition go negative: 30 bytes give 5 - 12 = -7.
    liedVerarbeiten(TCapSteuerStream::CreateStream(score), std::move(noten),
                    TMusicTyp{mtCap, mtxNone, mtxfNone}, int(size % 25) - 12);
    return 0;
}
