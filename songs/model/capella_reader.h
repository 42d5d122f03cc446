#pragma once
// The binary capella score file (".cap") read into an object tree, and the
// song streams made from that tree. Every count, offset and length from the
// file is checked against the room of the tree and against the file. A file
// that ends early, or whose chord block ends inside a chord, keeps what was
// read up to there; a count beyond the room of the tree (or a negative one)
// refuses the file and leaves an empty tree marked as faulty.
#include "songs/model/song_streams.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QIODevice;

constexpr int CapMaxSysteme = 100;
constexpr int CapMaxStavesProSystem = 10;
constexpr int CapMaxStaffLayouts = 1024;
constexpr int CapMaxAkkorde = 999;
constexpr int CapMaxGrafikobjekte = 255;

struct capFONT {
    uint16_t nScale = 0;
    int16_t lfHeight = 0, lfWidth = 0, lfEscapement = 0, lfOrientation = 0, lfWeight = 0;
    uint8_t lfItalic = 0, lfUnderline = 0, lfStrikeOut = 0, lfCharSet = 0, lfOutPrecision = 0,
            lfClipPrecision = 0, lfQuality = 0, lfPitchAndFamily = 0;
    std::string lfFaceName; // up to 32 bytes, without the zero padding
    int16_t nHeight = 0;
    uint16_t reserviert = 0;
};

struct capPRINTSETTINGS {
    int32_t dmFields = 0;
    std::array<int16_t, 16> felder{}; // dmOrientation .. RechterSeitenrand
};

struct capScoreHead {
    uint32_t Dateikennung = 0;
    capPRINTSETTINGS Druckereinstellungen;
    uint16_t Druckgroesse = 0;
    uint8_t Druckbilddarstellung = 0;
    uint8_t Farbdarstellung = 0;
    capFONT StandardTextFont;
};

struct capScoreV21 {
    int16_t AnfangFuerSeitenzaehlung = 0;
};

struct capScoreV22 {
    uint8_t UmrahmteTaktnummern = 0;
    uint8_t AbstandDerTaktnummernVomLinkenRand = 0;
    uint8_t AbstandDerTaktnummernUeberDemSystem = 0;
    capFONT FontFuerTaktnummern;
};

struct capTextzeile {
    int16_t len = 0;
    std::string Text;
    int16_t Abstand = 0;
    capFONT Font;
    uint8_t Ausrichtung = 0;
    uint8_t AuchAuf1Seite = 0;
};

struct capLiedtext {
    int16_t len = 0;
    std::string Text;
    capFONT Font;
    int16_t AbstandVonNotenzeile = 0;
    int16_t AbstandZwischenStrophen = 0;
};

struct capStringZ {
    int16_t len = 0;
    std::string Text;
};

struct capStaffLayout {
    int16_t AbstandNachOben = 0, AbstandNachUnten = 0;
    uint8_t SchluesselForm = 0, SchluesselLinie = 0, SchluesselOktav = 0;
    int16_t fSingleLine = 0, irrelevant = 0, baseSound = 0, extSound = 0, transp = 0;
    std::array<uint8_t, 3> brackets{};
    capStringZ Beschreibung, Bezeichnung, Abkuerzung;
};

struct capLayout {
    uint8_t topDist = 0;
    char EFGLeerzeichen = 0;
    uint8_t interDist = 0;
    char EFGBindestrich = 0;
    uint8_t beamMode = 0;
    capFONT txtFont;
    uint8_t txtAlign = 0;
    int16_t allaBreve = 0;
    uint16_t tempo = 0;
    int16_t nStaves = 0;
    std::array<uint8_t, 16> nSound{}, nVolume{};
    std::vector<capStaffLayout> StaffLayout; // [0] is staff layout 1
};

struct capGrafikObjektListe {
    uint8_t Typ = 0;
    uint8_t LaengeNotenbereich = 0;
    std::array<int16_t, 4> x{}, y{};
    bool UntereKlammer = false, Sichtbar = false;
    uint8_t Ziffer = 0;
    bool Offen = false;
    bool MitTriller = false;
    uint8_t FontIndex = 0;
    bool InSichZentriert = false, AufSeiteZentriert = false;
    capFONT Font;
    std::string Text;
    uint8_t Linienstaerke = 0, Fuellung = 0;
};

struct capAkkordExtras {
    bool assigned = false;
    uint8_t AnzahlGrafikobjekte = 0;
    std::vector<capGrafikObjektListe> GrafikObjekt;
};

struct capFestTaktstrOderVersch {
    bool assigned = false;
    uint8_t FesterTaktstrich = 0;
    int8_t Horizontalverschiebung = 0;
};

struct capModuswechsel {
    bool assigned = false;
    uint8_t Schluesselform = 0, SchluesselLinie = 0, SchluesselOktavierung = 1;
    uint8_t Tonart = 7, Taktnenner = 0, Taktzaehler = 255;
};

struct capTrioleETC {
    bool assigned = false;
    uint8_t Zaehler = 0;
    bool tripartit = false;
};

struct capNote {
    int8_t RelDiatHoehe = 0;
    int8_t Alteration = 0;
};

struct capAkkord {
    uint8_t AnzahlNoten = 0;
    capAkkordExtras Extras;
    capFestTaktstrOderVersch FestTaktstrOderVersch;
    capModuswechsel Moduswechsel;
    capTrioleETC TrioleETC;
    uint8_t Notenwert = 0, Punktierung = 0;
    bool HalbeGroesse = false, ohneWert = false;
    bool BalkenTrennen = false, BalkenVerbinden = false, Unsichtbar = false, Haltebogen = false,
         ExplVorzeichen = false;
    uint8_t Kopfform = 0;
    uint8_t Artikulationszeichen = 0, Hals = 0;
    bool PauseZentriert = false, Atemzeichen = false;
    std::array<capNote, 16> Note{};
};

struct capStaff {
    capLiedtext Liedtext;
    int16_t fActiveVoice = 0, Stimme = 0, ZusaetzlicherAbstandNachOben = 0,
            zusaetzlicherAbstandNachUnten = 0;
    uint8_t LayoutZeilennummer = 0;
    uint16_t lg = 0;
    QByteArray Akkordinformationen;
    int16_t AnzahlAkkorde = 0;
    std::vector<uint16_t> Akkordindizes;
    std::vector<capAkkord> Akkord; // [0] is chord 1
};

struct capSystem {
    uint16_t Flags1 = 0, Flags2 = 0;
    int nStaves = 0;
    bool fShowMeter = false;
    std::vector<capStaff> Staff;
};

class capScore {
public:
    capScore() = default;
    virtual ~capScore() = default;

    // Reads the whole file from the device's current position.
    void CreateStream(QIODevice &Stream);
    void CreateBytes(const QByteArray &data);

    int Version = 0;
    capScoreHead ScoreHead;
    capScoreV21 ScoreV21;
    capScoreV22 ScoreV22;
    capTextzeile Kopfzeile, Fusszeile;
    capLayout Layout;
    int16_t nSystems = 0;
    std::vector<capSystem> Systeme; // [0] is system 1
    // A count of the file was beyond the room of the tree; the tree is then empty.
    bool Fehlerhaft = false;
};

class TCapDatenLeser : public capScore {};

class TCapSteuerStream : public TSteuerStream {
public:
    static std::unique_ptr<TCapSteuerStream> CreateStream(const capScore &Score);
};

class TCapNotenStream : public TNotenStream {
public:
    static std::unique_ptr<TCapNotenStream> CreateStream(uint8_t StaffNr, const capScore &Score);
};

// Factor of a tuplet by its numerator (0..15), three-part or not.
uint8_t CapTupletFaktor(uint8_t Zaehler, bool tripartit);
// Length of a beat group in beats for a beam mode and a numerator (99 means
// 3, 2, 2, ...).
int CapBeatGroup(int beamMode, int zaehler);
