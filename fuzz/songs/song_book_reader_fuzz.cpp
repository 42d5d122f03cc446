// The song-book record reader on an arbitrary song text: verses, refrain,
// control, appendix and chord records, titles and numbers.
#include "songs/model/song_book_reader.h"
#include "tests/songs/fake_song_book.h"

#include "core/vocabulary/last_error.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A fake song book is put behind the global manager, with the input as song 1 and its first half
// as song 2. One reader then answers its queries for song 1, and the error state is cleared along
// the way so that a failure does not carry over.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    LoescheFehler();
    FakeWerkMgr mgr;
    auto book = std::make_unique<FakeSongBook>();
    book->songs = {{"1", text}, {"2", text.substr(0, text.size() / 2)}};
    mgr.naechstes = std::move(book);
    GlobalLiedWerkMgr = &mgr;
    {
        TLiedDatenLeser leser(QStringLiteral("/daten"), QStringLiteral("LBXY"));
        leser.SetLiedNr("1");
        LoescheFehler();
        // The count comes from the input; the cap keeps the loop short.
        const uint32_t verse = std::min<uint32_t>(leser.VersAnzahl(), 50);
        // Index 0 and the one after the last verse are asked too: 3 verses give i = 0 to 4.
        for (uint32_t i = 0; i <= verse + 1; ++i) {
            (void)leser.HoleStrophe(i);
            (void)leser.HoleStropheMitKehrvers(i);
            (void)leser.Steuer(i);
            (void)leser.AnhangNr(i);
            (void)leser.Gitarren(i);
            (void)leser.GitarrenP(i);
            (void)leser.HoleStringAnhandAnfangP(std::string(1, LiedStrophe), i);
            LoescheFehler();
        }
        (void)leser.HoleKehrvers();
        (void)leser.AnhangAnzahl();
        (void)leser.AnhangAnfang("Quelle");
        (void)leser.HoleLiedNrFuerStelle();
        (void)leser.HoleLiedNrFuerDruck();
        (void)leser.HoleLiedTitel();
        (void)leser.HoleCopyright();
        (void)leser.NextNr();
        (void)leser.PrevNr();
        LoescheFehler();
    }
    // The pointer leads to a local, so it must be reset before returning; the inner block has
    // already destroyed the reader.
    GlobalLiedWerkMgr = nullptr;
    LoescheFehler();
    return 0;
}
