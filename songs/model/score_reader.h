#pragma once
// Chooses the score reader by the file name's extension and answers the
// questions the song assembly asks of any score.
#include "songs/model/capella_reader.h"
#include "songs/model/musicxml_reader.h"
#include "songs/model/song_streams.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <memory>
#include <string>

class TXmlDatenLeser : public TXmlScore {};

// The three letters of the song-book editions whose component names select
// the MusicXML sub-kinds 1 to 3 by their fourth character. They come from
// the work catalogue; unset (0) letters select nothing.
void SetzeMusicXmlSortenBuchstaben(const std::array<char, 3> &buchstaben);
std::array<char, 3> MusicXmlSortenBuchstaben();

class TCapXmlDatenLeser {
public:
    TCapXmlDatenLeser() = default;
    ~TCapXmlDatenLeser() = default;
    TCapXmlDatenLeser(const TCapXmlDatenLeser &) = delete;
    TCapXmlDatenLeser &operator=(const TCapXmlDatenLeser &) = delete;

    std::unique_ptr<TCapDatenLeser> CapDatenLeser;
    std::unique_ptr<TXmlDatenLeser> XmlDatenLeser;
    TMusicTyp MusicTyp;

    // Reads the score. A MusicXML document that cannot be parsed throws
    // EMusicXmlFehler; a capella file keeps what it read, and one whose
    // counts exceed the room of the score leaves an empty score and last
    // error 17 with the file name.
    void CreateStream(const QByteArray &Stream, const QString &Dateiname, const QString &Kompname);

    std::unique_ptr<TSteuerStream> SteuerStream_CreateStream() const;
    std::unique_ptr<TNotenStream> NotenStream_CreateStream(uint8_t StaffNr,
                                                           const TNotenStream *VorigerNotenStream);
    uint16_t GetSysteme1nStaves() const;
    void SetSysteme1nStaves(uint16_t n);
    int32_t GetSysteme1Stimme(int StaffNr) const;
    std::string CreditWords() const;
};
