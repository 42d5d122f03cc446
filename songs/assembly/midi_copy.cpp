/*
 * Streams a MIDI file through two fixed blocks and rewrites just the time division and the note
 * numbers. TransponiereMidiDatei opens both files and runs a MidiCopier once, whose lauf walks
 * header and tracks, pulling bytes with lies and pushing them with schreib. A source that ends
 * early leaves the walk as SourceEnded, which lauf turns into a result bit. The flags set on the
 * way are joined into the result after the last block is written.
 */
#include "songs/assembly/midi_copy.h"

#include "songs/model/rounding.h"

#include <QFile>

#include <array>

namespace {

// The end of the source or a quantity longer than the format allows.
struct SourceEnded {};

class MidiCopier {
public:
    MidiCopier(QFile &in, QFile &out) : in(in), out(out) {}

    // Refills the block once it is used up. End of file and a read error both give n <= 0 and end
    // the copy the same way.
    uint8_t lies()
    {
        if (inPos >= inLen) {
            const qint64 n = in.read(reinterpret_cast<char *>(inBuf.data()), MidiPufferGroesse);
            if (n <= 0)
                throw SourceEnded{};
            inLen = int(n);
            inPos = 0;
        }
        return inBuf[std::size_t(inPos++)];
    }

    void schreib(uint8_t b)
    {
        // After the first defect further bytes are dropped, while those already in the block are
        // still written by the final leeren.
        if (fehlerhaft)
            return;
        outBuf[std::size_t(outLen++)] = b;
        if (outLen == MidiPufferGroesse)
            leeren();
    }

    // Writes the output block; a short write makes the copy a failure.
    void leeren()
    {
        if (outLen > 0 && !schreibFehler) {
            if (out.write(reinterpret_cast<const char *>(outBuf.data()), outLen) != outLen)
                schreibFehler = true;
        }
        // Reset even after a failed write, or schreib would run past the end of outBuf.
        outLen = 0;
    }

    uint8_t kopiere()
    {
        const uint8_t b = lies();
        schreib(b);
        return b;
    }

    void kopiere(int n)
    {
        for (int i = 0; i < n; ++i)
            kopiere();
    }

    // A variable-length quantity of at most four bytes.
    uint32_t kopiereVlq()
    {
        // Seven bits per byte, a set top bit announces another: 0x81 0x48 gives (1 << 7) | 0x48 =
        // 200.
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const uint8_t b = kopiere();
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80))
                return v;
        }
        fehlerhaft = true;
        throw SourceEnded{};
    }

    bool pruefe(const char *erwartet, int n)
    {
        // Reads on after a mismatch, so n bytes are consumed either way.
        bool gleich = true;
        for (int i = 0; i < n; ++i)
            if (kopiere() != uint8_t(erwartet[i]))
                gleich = false;
        return gleich;
    }

    uint8_t lauf(int8_t halbtoene, int32_t prozent)
    {
        uint8_t ergebnis = 0;
        try {
            if (!pruefe("MThd", 4) || !pruefe("\0\0\0\6", 4)) {
                fehlerhaft = true;
                ergebnis |= MidiFehlerhaft;
                leeren();
                return ergebnis | (schreibFehler ? MidiFehlerhaft : 0);
            }
            kopiere(2);
            const uint8_t hi = kopiere(), lo = kopiere();
            const int spuren = (hi << 8) | lo;
            const uint8_t dHi = lies();
            const uint8_t dLo = lies();
            const uint16_t d = uint16_t((dHi << 8) | dLo);
            // 480 ticks at 50 percent become 240; 24000 at 200 percent would be 48000 and is held
            // at 32767.
            uint32_t neu = d;
            if (!(d & 0x8000)) {
                // Ticks per quarter; an SMPTE division (top bit set) stays as
                // it is. A scaled value must not reach the top bit either.
                const int64_t r = roundHalfEven(double(prozent) / 100.0 * d);
                if (r < 0 || r > 32767) {
                    neu = r < 0 ? 0 : 32767;
                    ergebnis |= MidiTeilungBegrenzt;
                } else
                    neu = uint32_t(r);
            }
            schreib(uint8_t(neu >> 8));
            schreib(uint8_t(neu));
            for (int t = 0; t < spuren; ++t) {
                if (!pruefe("MTrk", 4)) {
                    fehlerhaft = true;
                    continue;
                }
                // The chunk length is copied but not used; the track ends at its end-of-track
                // event.
                kopiere(4);
                uint8_t status = 0x80;
                for (;;) {
                    kopiereVlq();
                    // Read without writing, because this is either a status byte or, under running
                    // status, already the first data byte. In both cases b ends up as a byte still
                    // to be written.
                    uint8_t b = lies();
                    if (b & 0x80) {
                        status = b;
                        schreib(b);
                        b = lies();
                    }
                    // Note off, note on and key pressure carry the note number first. Shifting all
                    // three alike keeps each note off matched to its note on.
                    if (status >= 0x80 && status <= 0xAF) {
                        if (b & 0x80)
                            fehlerhaft = true;
                        int note = int(b) + halbtoene;
                        // Folding by octaves keeps the note name: 125 + 5 = 130 becomes 118.
                        while (note < 0) {
                            note += 12;
                            gefaltet = true;
                        }
                        while (note > 127) {
                            note -= 12;
                            gefaltet = true;
                        }
                        schreib(uint8_t(note));
                        kopiere();
                    } else if ((status >= 0xB0 && status <= 0xBF)
                               || (status >= 0xE0 && status <= 0xEF)) {
                        schreib(b);
                        kopiere();
                    } else if (status >= 0xC0 && status <= 0xDF) {
                        schreib(b);
                    } else if (status == 0xFF) {
                        schreib(b);
                        const uint32_t len = kopiereVlq();
                        for (uint32_t i = 0; i < len; ++i)
                            kopiere();
                        // Meta type 0x2F is end of track, the regular way out of this loop.
                        if (b == 0x2F)
                            break;
                    } else if (status == 0xF0) {
                        schreib(b);
                        if (b != 0xF7)
                            while (kopiere() != 0xF7) {
                            }
                    } else if (status == 0xF2) {
                        schreib(b);
                        kopiere();
                    } else
                        schreib(b);
                }
            }
        } catch (const SourceEnded &) {
            fehlerhaft = true;
        }
        leeren();
        if (gefaltet)
            ergebnis |= MidiNoteGefaltet;
        // Tested after leeren, since the last block can fail too.
        if (fehlerhaft || schreibFehler)
            ergebnis |= MidiFehlerhaft;
        return ergebnis;
    }

private:
    QFile &in;
    QFile &out;
    std::array<uint8_t, MidiPufferGroesse> inBuf{}, outBuf{};
    int inLen = 0, inPos = 0, outLen = 0;
    bool fehlerhaft = false;
    bool schreibFehler = false;
    bool gefaltet = false;
};

} // namespace

uint8_t TransponiereMidiDatei(const QString &Quelle, const QString &Ziel, int8_t Halbtoene,
                              int32_t Prozent)
{
    QFile in(Quelle);
    QFile out(Ziel);
    const bool inOk = in.open(QIODevice::ReadOnly);
    // The target is truncated before the source is judged, so a missing or empty source leaves an
    // empty target.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return MidiFehlerhaft;
    if (!inOk || in.size() == 0)
        return MidiFehlerhaft;
    MidiCopier kopie(in, out);
    uint8_t r = kopie.lauf(Halbtoene, Prozent);
    if (!out.flush())
        r |= MidiFehlerhaft;
    out.close();
    if (out.error() != QFileDevice::NoError)
        r |= MidiFehlerhaft;
    return r;
}
