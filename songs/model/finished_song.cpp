/*
 * Keeps the streams of a song in order: it finds a stream by slot and kind, drops hidden ones, and
 * works out from the slot table which note streams share a line and where brackets start and stop.
 * UnsichtbareLoeschen changes the table, SetzeSpezialstreams rebuilds the lists from it, and
 * SetzeKlammerTaktAngabe works on those lists, so they have to run in that order. The lists hold
 * plain pointers into the table and go stale when a stream in it is replaced or deleted.
 */
#include "songs/model/finished_song.h"

uint32_t LiedDiagnose = 0;

bool StreamIstArt(const TLiedStream *s, LiedStreamArt art)
{
    if (!s)
        return false;
    switch (art) {
    case LiedStreamArt::Steuer:
        return dynamic_cast<const TSteuerStream *>(s) != nullptr;
    case LiedStreamArt::Noten:
        return dynamic_cast<const TNotenStream *>(s) != nullptr;
    case LiedStreamArt::Akkord:
        return dynamic_cast<const TAkkordStream *>(s) != nullptr;
    case LiedStreamArt::String:
        return dynamic_cast<const TStringStream *>(s) != nullptr;
    case LiedStreamArt::Text:
        return dynamic_cast<const TTextstream *>(s) != nullptr;
    }
    return false;
}

TLiedImFertigFormat::TLiedImFertigFormat() = default;

TLiedImFertigFormat::~TLiedImFertigFormat() = default;

TSteuerStream *TLiedImFertigFormat::SteuerStream() const
{
    return dynamic_cast<TSteuerStream *>(Streams[0].get());
}

void TLiedImFertigFormat::SetzeSteuerStream(std::unique_ptr<TSteuerStream> ASteuerStream)
{
    Streams[0] = std::move(ASteuerStream);
}

TNotenStream *TLiedImFertigFormat::NotenStreamIn(int n) const
{
    if (n < 0 || n >= LiedSlotAnzahl)
        return nullptr;
    return dynamic_cast<TNotenStream *>(Streams[n].get());
}

TTextstream *TLiedImFertigFormat::TextStreamIn(int n) const
{
    if (n < 0 || n >= LiedSlotAnzahl)
        return nullptr;
    return dynamic_cast<TTextstream *>(Streams[n].get());
}

TAkkordStream *TLiedImFertigFormat::AkkordStreamIn(int n) const
{
    if (n < 0 || n >= LiedSlotAnzahl)
        return nullptr;
    return dynamic_cast<TAkkordStream *>(Streams[n].get());
}

// Stops at the first gap, so with slots 1, 2 and 4 filled it returns 2; slot 0 is not counted.
int TLiedImFertigFormat::BelegteSlots() const
{
    int n = 0;
    while (n + 1 < LiedSlotAnzahl && Streams[n + 1])
        ++n;
    return n;
}

void TLiedImFertigFormat::SetzeSpezialstreams()
{
    NotenStreams.Clear();
    TextStreams.Clear();
    int last = BelegteSlots();
    for (int i = 1; i <= last; ++i) {
        // Verse streams with NachNoten set stay out of TextStreams.
        if (auto *n = NotenStreamIn(i))
            NotenStreams.Add(n);
        else if (auto *t = TextStreamIn(i); t && !t->NachNoten)
            TextStreams.Add(t);
    }
    NotenZeilen.Count = 0;
    int i = 0;
    while (i < NotenStreams.Count() && NotenZeilen.Count < LiedSlotAnzahl) {
        TNotenZeile &z = NotenZeilen.Items[NotenZeilen.Count++];
        // A voice 1 directly followed by a voice 2 shares one line with it. The pair holds indexes
        // into NotenStreams, not slot numbers: voices 1, 2, 0 give {0, 1} and {2, 2}.
        if (NotenStreams[i]->Stimme == 1 && i + 1 < NotenStreams.Count()
            && NotenStreams[i + 1]->Stimme == 2) {
            z = {i, i + 1};
            i += 2;
        } else {
            z = {i, i};
            i += 1;
        }
    }
}

void TLiedImFertigFormat::SetzeKlammerTaktAngabe()
{
    int last = NotenStreams.Count() - 1;
    MehrSysteme = false;
    for (int i = 1; i <= last; ++i) {
        int st = NotenStreams[i]->Stimme;
        int prev = NotenStreams[i - 1]->Stimme;
        // A voice 2 right after a voice 1 opens no new system: voices 1, 2 leave MehrSysteme
        // false, while 1, 2, 1 set it at the third stream.
        if (st == 0 || st == 1 || (st == 2 && (prev == 0 || prev == 2))) {
            MehrSysteme = true;
            break;
        }
    }
    for (int i = 0; i <= last; ++i)
        NotenStreams[i]->KlammerTaktAngabe.Start.remove(ktiLinie);
    if (MehrSysteme && last >= 0) {
        NotenStreams[0]->KlammerTaktAngabe.Start.add(ktiLinie);
        NotenStreams[last]->KlammerTaktAngabe.ktaStop.add(ktiLinie);
    }
    if (MusicTyp.d == mtCap) {
        for (int i = 0; i <= last; ++i) {
            NotenStreams[i]->KlammerTaktAngabe.Start.remove(ktiBalken);
            NotenStreams[i]->KlammerTaktAngabe.ktaStop.remove(ktiBalken);
        }
        if (MehrSysteme && last >= 0) {
            NotenStreams[0]->KlammerTaktAngabe.Start.add(ktiBalken);
            NotenStreams[last]->KlammerTaktAngabe.ktaStop.add(ktiBalken);
        }
    }
}

void TLiedImFertigFormat::UnsichtbareLoeschen()
{
    for (auto &s : Streams)
        if (s && s->Unsichtbar)
            s.reset();
    // Closes the gaps and keeps the order, because BelegteSlots ends at the first empty slot. Slot
    // 0 takes part, so the control stream keeps its place only while it is present and visible.
    int to = 0;
    for (int from = 0; from < LiedSlotAnzahl; ++from) {
        if (Streams[from]) {
            if (from != to)
                Streams[to] = std::move(Streams[from]);
            ++to;
        }
    }
    // A StimmeNachAuswahl of -1 means the stream keeps its voice number.
    for (auto &s : Streams)
        if (auto *n = dynamic_cast<TNotenStream *>(s.get()); n && n->StimmeNachAuswahl != -1)
            n->Stimme = n->StimmeNachAuswahl;
}

bool TLiedImFertigFormat::StreamIs(int n, LiedStreamArt art) const
{
    if (n < 0 || n > kLastSongSlot)
        return false;
    return StreamIstArt(Streams[n].get(), art);
}

// Takes a slot number and searches from there down to slot 1; 0 means not found, which is
// unambiguous because slot 0 is never tested.
int32_t TLiedImFertigFormat::KlammerBeginn(int32_t EndeStaffNr, int kti) const
{
    if (EndeStaffNr > kLastSongSlot)
        EndeStaffNr = kLastSongSlot;
    for (int32_t i = EndeStaffNr; i >= 1; --i) {
        if (auto *n = NotenStreamIn(i); n && n->KlammerTaktAngabe.Start.has(kti))
            return i;
    }
    return 0;
}
