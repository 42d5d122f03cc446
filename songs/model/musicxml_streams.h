#pragma once
// The song streams of a MusicXML score: one control stream from the first
// staff entry and one note stream per staff entry (one voice of one part).
#include "songs/model/musicxml_reader.h"
#include "songs/model/song_streams.h"

#include <memory>

class TXmlSteuerStream : public TSteuerStream {
public:
    static std::unique_ptr<TXmlSteuerStream> CreateStream(const TXmlScore &Score);
};

class TXmlNotenStream : public TNotenStream {
public:
    // StaffNr is 1-based; VorigerNotenStream is the stream made for the
    // staff entry before (or none).
    static std::unique_ptr<TXmlNotenStream> CreateStream(uint8_t StaffNr, const TXmlScore &AScore,
                                                         const TNotenStream *VorigerNotenStream);

    const TXmlScore *Score = nullptr;
    TSchluessel AktSchluessel;
};

// Note value code and dots of a length in sixty-fourth notes (255 and no
// dots for a length of 0).
void NotenwertAusLaenge(int64_t t, uint8_t &NotenLaenge, uint8_t &Punktierung);
