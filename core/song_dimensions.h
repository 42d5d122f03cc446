#pragma once
// Every size, spacing, font and page setting of a song page, with its
// one-line text form as the settings store it under "Darstellung" and as the
// per-song settings keep it. The layout and the drawing write their run-time
// results back into the record. Qt Core only: the uninstaller builds the
// settings, and with them this record, too.
#include "core/chord_modes.h"

#include <QByteArray>
#include <array>
#include <cstdint>
#include <string>

// The paper; sizes in twips, margins in whole millimetres.
struct TSeitenlayout {
    int32_t PapierHoeheTwips = 0;
    int32_t PapierBreiteTwips = 0;
    int32_t PapierbreiteMm = 0; // hundredths of a millimetre, derived
    int32_t PapierHoeheMm = 0;  // hundredths of a millimetre, derived
    int32_t RandOben = 0;
    int32_t RandUnten = 0;
    int32_t RandLinks = 0;
    int32_t RandRechts = 0;

    void MasseBerechnen();
    bool operator==(const TSeitenlayout &) const = default;
};

// The song picture on the page; sizes in hundredths of a millimetre.
struct TLiedlayout {
    int32_t BildbreiteMm = 0;
    int32_t BildhoeheMm = 0;
    int32_t RandOben = 0;
    int32_t RandUnten = 0;
    int32_t RandLinks = 0;
    int32_t RandRechts = 0;
    bool operator==(const TLiedlayout &) const = default;
};

struct TLdSchriftschnitt {
    bool Fett = false;
    bool Kursiv = false;
    bool operator==(const TLdSchriftschnitt &) const = default;
};

struct TLiedSchrift {
    int32_t Groesse = 0;     // hundredths of a point
    std::string SchriftName; // 8-bit, at most 255 bytes
    bool SollEin = false;
    bool IstEin = false;
    TLdSchriftschnitt Schnitt;
    uint32_t Lage = 0; // 0 left, 1 centred, 2 right
    bool operator==(const TLiedSchrift &) const = default;
};

// Font numbers 1..9: 1 verse text, 2 chord symbols, 3 additional texts,
// 4 title, 5 song number, 6 authors, 7 copyright; 8 and 9 have no role.
using TLiedSchriftANr = int;
constexpr int kLiedSchriften = 9;

// Indexed 1..9 as the font numbers are; element 0 is not used.
template<class T> using FontNumbered = std::array<T, kLiedSchriften + 1>;
using TLiedSchriften = FontNumbered<TLiedSchrift>;

enum class TKriterium : uint8_t { abschnitt, takt, note };
// `auto` is a keyword of the language, so the third value carries a mark.
enum class TLetzteZeile : uint8_t { nein, ja, auto_ };

struct TUmbruch {
    TKriterium Kriterium = TKriterium::abschnitt;
    TLetzteZeile LetzteZeile = TLetzteZeile::nein;
    bool operator==(const TUmbruch &) const = default;
};

// The built-in default layout text.
extern const char *const kStandardDarstellung;

class TDimensions {
public:
    std::string Name;
    bool MitRand = false; // not part of the text form
    TSeitenlayout Seitenlayout;
    bool HoeheFix = false;
    bool BreiteFix = false;
    TLiedlayout Liedlayout;
    uint32_t Notengroesse = 0;
    int32_t TextabstandOben = 0;
    int32_t TextabstandUnten = 0;
    int32_t Zwischenstrophen = 0;
    int32_t Zwischensystem = 0;
    int32_t NachNotenAbstand = 0;
    int32_t NachNotenZwischenstrophen = 0;
    int32_t NachNotenZwischenzeilen = 0;
    bool StrophenZifferJedeZeile = false;
    uint32_t StimmenAuswahl = 0; // bit n-1 = voice n
    TLiedSchriften LiedSchrift{};
    TUmbruch Umbruch;
    int32_t AbstandAkkorde = 0; // not part of the text form
    int32_t AkkordRegion = 0;
    TAkkordModeFlags AkkordModi;
    // Run-time results of the layout and the song view.
    FontNumbered<int32_t> yVor{}, yNach{}, yHoehe{};
    bool StimmenauswahlDeaktiviert = false;
    std::string SystemSchema;
    int32_t XSize = 0;
    int32_t YSize = 0;
    int32_t XWidthNetto = 0;

    void InitDimensions(bool AMitRand);
    // An empty text changes nothing.
    void DimensionSetAsString(const QByteArray &S);
    // The text form; a record unchanged since its text was read gives that
    // text back byte for byte.
    QByteArray DimensionGetAsString() const;
    void MasseBerechnen();

    // The text form as the formatter writes it, whatever was read.
    QByteArray formattedText() const;

private:
    QByteArray FReadText;          // the last text read
    QByteArray FReadTextFormatted; // the record's text form right after reading it
};
