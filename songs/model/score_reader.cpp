/*
 * Picks the capella or the MusicXML parser from the file extension, keeps the parsed score, and
 * passes later questions about staves, voices and credits to the parser held. CreateStream comes
 * first; it drops the previous score and sets MusicTyp. The other methods test both MusicTyp.d and
 * the matching pointer, because an unknown extension leaves the kind at mtXml with no parser
 * behind it. In that state streams are null, numbers 0 and texts empty.
 */
#include "songs/model/score_reader.h"

#include "songs/model/musicxml_streams.h"

#include "core/vocabulary/last_error.h"
#include "core/vocabulary/song_book_editions.h"

#include <QFileInfo>

namespace {
// The catalogue of the editions gives them; tests may set others.
std::array<char, 3> &kindLetters()
{
    // Filled from the catalogue on first use, so letters set before the first read still replace
    // the standard ones.
    static std::array<char, 3> b = StandardMusicXmlSorten();
    return b;
}
} // namespace

void SetzeMusicXmlSortenBuchstaben(const std::array<char, 3> &buchstaben)
{
    kindLetters() = buchstaben;
}

std::array<char, 3> MusicXmlSortenBuchstaben() { return kindLetters(); }

void TCapXmlDatenLeser::CreateStream(const QByteArray &Stream, const QString &Dateiname,
                                     const QString &Kompname)
{
    CapDatenLeser.reset();
    XmlDatenLeser.reset();
    MusicTyp = TMusicTyp{mtXml, mtxNone, mtxfNone};
    // A dot before the last slash belongs to a folder: in "a.b/song" the dot is at 1 and the slash
    // at 3, so the extension is empty.
    const int punkt = Dateiname.lastIndexOf(QLatin1Char('.'));
    const int slash = std::max(Dateiname.lastIndexOf(QLatin1Char('/')),
                               Dateiname.lastIndexOf(QLatin1Char('\\')));
    const QString ext = punkt > slash ? Dateiname.mid(punkt).toLower() : QString();
    if (ext == QLatin1String(".cap")) {
        MusicTyp.d = mtCap;
        CapDatenLeser = std::make_unique<TCapDatenLeser>();
        CapDatenLeser->CreateBytes(Stream);
        if (CapDatenLeser->Fehlerhaft)
            SetzeFehlerMitText(feDateiDefekt, Dateiname);
    } else if (ext == QLatin1String(".xml")) {
        MusicTyp.d = mtXml;
        // The length counts path and extension: "1234.xml" has 8 characters and becomes
        // mtxAmadeus, "12345.xml" has 9 and becomes mtxFinale.
        if (Dateiname.size() > 8) {
            MusicTyp.xs = mtxFinale;
            if (Kompname.size() >= 4) {
                const QChar c = Kompname.at(3);
                const auto b = kindLetters();
                if (b[0] && c == QLatin1Char(b[0]))
                    MusicTyp.xf = mtxfSorte1;
                else if (b[1] && c == QLatin1Char(b[1]))
                    MusicTyp.xf = mtxfSorte2;
                else if (b[2] && c == QLatin1Char(b[2]))
                    MusicTyp.xf = mtxfSorte3;
            }
        } else
            MusicTyp.xs = mtxAmadeus;
        // Stored only after parsing succeeds; if CreateBytes throws, XmlDatenLeser stays null and
        // the queries answer as for no score.
        auto x = std::make_unique<TXmlDatenLeser>();
        x->CreateBytes(Stream, MusicTyp);
        XmlDatenLeser = std::move(x);
    }
}

std::unique_ptr<TSteuerStream> TCapXmlDatenLeser::SteuerStream_CreateStream() const
{
    if (MusicTyp.d == mtCap && CapDatenLeser)
        return TCapSteuerStream::CreateStream(*CapDatenLeser);
    if (MusicTyp.d == mtXml && XmlDatenLeser)
        return TXmlSteuerStream::CreateStream(*XmlDatenLeser);
    return nullptr;
}

std::unique_ptr<TNotenStream>
TCapXmlDatenLeser::NotenStream_CreateStream(uint8_t StaffNr, const TNotenStream *VorigerNotenStream)
{
    if (MusicTyp.d == mtCap && CapDatenLeser)
        return TCapNotenStream::CreateStream(StaffNr, *CapDatenLeser);
    if (MusicTyp.d == mtXml && XmlDatenLeser) {
        // MusicTyp is public and may have changed since parsing, so the score gets the present
        // value before the stream is built from it.
        XmlDatenLeser->MusicTyp = MusicTyp;
        return TXmlNotenStream::CreateStream(StaffNr, *XmlDatenLeser, VorigerNotenStream);
    }
    return nullptr;
}

uint16_t TCapXmlDatenLeser::GetSysteme1nStaves() const
{
    if (MusicTyp.d == mtCap && CapDatenLeser)
        return CapDatenLeser->Systeme.empty() ? 0 : uint16_t(CapDatenLeser->Systeme[0].nStaves);
    if (MusicTyp.d == mtXml && XmlDatenLeser)
        return uint16_t(XmlDatenLeser->MaxStaves);
    return 0;
}

void TCapXmlDatenLeser::SetSysteme1nStaves(uint16_t n)
{
    if (MusicTyp.d == mtCap && CapDatenLeser) {
        if (!CapDatenLeser->Systeme.empty()) {
            // The staves that exist stay the room; the count only shrinks.
            capSystem &s = CapDatenLeser->Systeme[0];
            // Staff keeps its size, so a later call can raise the count again: with 4 staves, n =
            // 2 gives 2 and n = 6 gives 4.
            s.nStaves = std::min<int>(n, int(s.Staff.size()));
        }
    } else if (MusicTyp.d == mtXml && XmlDatenLeser)
        XmlDatenLeser->MaxStaves = std::min<int32_t>(n, MaxPartVoices);
}

int32_t TCapXmlDatenLeser::GetSysteme1Stimme(int StaffNr) const
{
    if (MusicTyp.d == mtXml && XmlDatenLeser) {
        int32_t part = 0, voice = 0;
        bool single = false;
        return XmlDatenLeser->translateStaffToPartVoice(StaffNr, part, voice, single) ? voice : 0;
    }
    if (MusicTyp.d == mtCap && CapDatenLeser) {
        if (CapDatenLeser->Systeme.empty())
            return 0;
        const capSystem &s = CapDatenLeser->Systeme[0];
        // The bound is Staff.size(), not nStaves, so staves cut off by SetSysteme1nStaves still
        // answer.
        if (StaffNr < 1 || StaffNr > int(s.Staff.size()))
            return 0;
        return s.Staff[std::size_t(StaffNr - 1)].Stimme;
    }
    return 0;
}

std::string TCapXmlDatenLeser::CreditWords() const
{
    if (MusicTyp.d == mtXml && XmlDatenLeser && MusicTyp.xf != mtxfSorte3)
        return XmlDatenLeser->CreditWords;
    return {};
}
