/*
 * Collects record bytes in a fixed buffer and writes them scrambled to the module file. After
 * Create, a caller fills the buffer with BufferAddC and BufferAddS and empties it with
 * WriteBuffer; Close writes what is left. mseed and Position carry over between flushes, so a
 * record may be split over several.
 */
#include "modules/text_generation_writer.h"

#include "core/vocabulary/last_error.h"
#include "textengine/format/file_access.h"
#include "textengine/format/text_import.h"

QByteArray OlbKopf()
{
    // The text has 58 bytes; with 0x1A and the closing 0 that makes the 60 of kOlbKopfLaenge.
    return QByteArray("Aus der OnlineBibel exportierter Text f\xfcr QUORVIN ab 6.0  ") + char(0x1A)
           + char(0);
}

TEvtDatei::TEvtDatei() : Buffer(std::make_unique<TTextAnsi>()) {}

TEvtDatei::~TEvtDatei()
{
    if (DateiEvt.isOpen())
        Close();
}

void TEvtDatei::Create(const QString &Name, bool Olb)
{
    FName = Name;
    Buffer->Leeren();
    FAbgeschnitten = false;
    Position = 0;
    if (!DateiSchreibenOeffnen(DateiEvt, Name))
        return;
    if (Olb) {
        const QByteArray kopf = OlbKopf();
        if (DateiEvt.write(kopf) != kopf.size()) {
            SetzeDateiFehler(feSchreibfehler, Name, int(DateiEvt.error()));
            DateiEvt.close();
            return;
        }
        Position = kOlbKopfLaenge;
    }
    mseed = Position;
}

void TEvtDatei::BufferAddC(uint8_t c)
{
    if (Buffer->Laenge < Buffer->Kapazitaet) {
        Buffer->Puffer[Buffer->Laenge] = char(c);
        ++Buffer->Laenge;
    } else {
        FAbgeschnitten = true;
    }
}

void TEvtDatei::BufferAddS(QByteArrayView s)
{
    for (char c : s)
        BufferAddC(uint8_t(c));
}

void TEvtDatei::WriteBuffer()
{
    const int n = Buffer->Laenge;
    Buffer->Laenge = 0;
    FAbgeschnitten = false;
    if (n == 0 || !DateiEvt.isOpen())
        return;
    char *p = Buffer->Puffer.data();
    for (int i = 0; i < n; ++i) {
        const auto klar = uint8_t(p[i]);
        mseed = VerwuerfelSchritt(mseed);
        p[i] = char(klar ^ verwuerfelMaske(mseed));
        ++Position;
        // A 0 byte ends a record, and the offset behind it seeds the next: if the first record
        // fills bytes 0 to 4, the second starts with seed 5, or 65 behind the header.
        if (klar == 0)
            mseed = Position;
    }
    if (DateiEvt.write(p, n) != n) {
        // A full disk must not pass as a finished module.
        SetzeDateiFehler(feSchreibfehler, FName, int(DateiEvt.error()));
        DateiEvt.close();
    }
}

void TEvtDatei::Close()
{
    WriteBuffer();
    if (DateiEvt.isOpen()) {
        // An error already pending is kept, as it is the earlier cause.
        if (!DateiEvt.flush() && HoleFehler() == 0)
            SetzeDateiFehler(feSchreibfehler, FName, int(DateiEvt.error()));
        DateiEvt.close();
    }
}
