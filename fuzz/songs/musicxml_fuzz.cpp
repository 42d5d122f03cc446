// Feeds arbitrary bytes to the MusicXML reader and builds every stream.
#include "songs/model/musicxml_reader.h"
#include "songs/model/musicxml_streams.h"

#include "song_pipeline.h"

#include <cstddef>
#include <cstdint>

// The same bytes are parsed as two kinds of MusicXML source, each time into a fresh score whose
// streams go through liedVerarbeiten. If the reader refuses one kind, the input ends there.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 200000)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const TMusicTyp kinds[] = {{mtXml, mtxFinale, mtxfNone}, {mtXml, mtxAmadeus, mtxfSorte2}};
    for (const TMusicTyp &mt : kinds) {
        TXmlScore score;
        try {
            score.CreateBytes(bytes, mt);
        } catch (const EMusicXmlFehler &) {
            return 0;
        }
        std::vector<std::unique_ptr<TNotenStream>> noten;
        const TNotenStream *prev = nullptr;
        // Goes one past MaxStaves, but not beyond 8: two staves give i = 1 to 3.
        for (int i = 1; i <= score.MaxStaves + 1 && i <= 8; ++i) {
            // prev stays valid when the vector grows, since only the unique_ptr moves.
            noten.push_back(TXmlNotenStream::CreateStream(uint8_t(i), score, prev));
            prev = noten.back().get();
        }
        liedVerarbeiten(TXmlSteuerStream::CreateStream(score), std::move(noten), mt,
                        size % 25 - 12);
    }
    return 0;
}
