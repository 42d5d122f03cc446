#pragma once
// Fixed-capacity buffers for the text of one verse, in an 8-bit form (ANSI
// bytes) and a 16-bit form, and the control codes below 32 that carry the
// text's structure. The buffers are embedded in their owners and reused for
// every verse: appending never allocates, text that does not fit is dropped.

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

// --- Control codes inside verse text --------------------------------------
inline constexpr char16_t kCodeVersende = 0;    // end of a verse in a text file
inline constexpr char16_t kCodeAttributMin = 1; // style codes 1..20
inline constexpr char16_t kCodeAttributMax = 20;
inline constexpr char16_t kCodeVerweis = 4;       // style that opens a cross-reference region
inline constexpr char16_t kCodeNotiz = 13;        // before a note text appended by the display
inline constexpr char16_t kCodeAuszeichnung = 15; // style that introduces a markup
inline constexpr char16_t kCodeTabulator = 21;
inline constexpr char16_t kCodeUnterstrichAlt = 22; // underline of older texts
inline constexpr char16_t kCodeKursiv = 23;         // italic toggle
inline constexpr char16_t kCodeAlt24 = 24;
inline constexpr char16_t kCodeAlt25 = 25;
inline constexpr char16_t kCodeDateiende = 26;     // end of a text file, block padding
inline constexpr char16_t kCodeFett = 27;          // bold toggle
inline constexpr char16_t kCodeZeilenende = 28;    // end of a line, style state reset
inline constexpr char16_t kCodeZeilenumbruch = 29; // line break inside a verse
inline constexpr char16_t kCodeSchrift = 30;       // + script letter
inline constexpr char16_t kCodeFormat = 31;        // + format argument

constexpr bool istAttributCode(char16_t c)
{
    return c >= kCodeAttributMin && c <= kCodeAttributMax;
}

inline constexpr uint16_t kTextKapazitaet = 37392;

// --- 8-bit buffer ---------------------------------------------------------
struct TTextAnsi {
    uint16_t Laenge = 0;
    uint16_t Kapazitaet = kTextKapazitaet;
    std::array<char, kTextKapazitaet + 1> Puffer{};

    void Init();
    void Done() {}
    void Leeren()
    {
        Laenge = 0;
        Puffer[0] = 0;
    }
    void LaengeNull() { Laenge = 0; }
    void LaengePlus();
    void LaengeMinus();
    uint16_t Abschliessen()
    {
        Puffer[Laenge] = 0;
        return Laenge;
    }

    QByteArray AlsAnsiString();
    const char *AlsPChar();
    QString AlsString();

    void ZeichenAnhaengen(char C);
    void WideZeichenAnhaengen(char16_t W);
    void PufferAnhaengen(const void *Data, int Count);
    void AnsiStringAnhaengen(const QByteArray &S);
    void StringAnhaengen(const QString &S);

    void Loeschen(int Index, int Count);
    void FilterAttribute(uint32_t Mask, bool KeepCodes);
    void EntferneCode22();

    QString HoleAttributText(int Attribut) const;
    void HoleAttributTextShort(QByteArray &S, int MaxLen, int Attribut) const;
    QString HoleAttributTextMitCode29(int Attribut) const;
    QString HoleAttributNummer(int Attribut) const;
    void HoleAttributNummerShort(QByteArray &S, int Attribut) const;
    QByteArray HoleWertNachKennung(const QByteArray &Kennung) const;

    QByteArrayView Text() const { return QByteArrayView(Puffer.data(), Laenge); }
};

// --- 16-bit buffer --------------------------------------------------------
struct TTextUni {
    uint16_t Laenge = 0;
    uint16_t Kapazitaet = kTextKapazitaet;
    std::array<char16_t, kTextKapazitaet + 1> Puffer{};

    void Init();
    void Done() {}
    void Leeren()
    {
        Laenge = 0;
        Puffer[0] = 0;
    }
    void LaengeNull() { Laenge = 0; }
    void LaengePlus();
    void LaengeMinus();
    uint16_t Abschliessen()
    {
        Puffer[Laenge] = 0;
        return Laenge;
    }
    void Nullen();

    QString AlsString() const;
    const char16_t *AlsPChar();

    void SetzeString(const QString &S);
    void SetzeLaenge(int N);
    void ZeichenAnhaengen(char16_t C);
    void ZeichenAnhaengen(QChar C) { ZeichenAnhaengen(C.unicode()); }
    void PufferAnhaengen(const char16_t *Source, int Count);
    void StringAnhaengen(const QString &S);
    void AnsiStringAnhaengen(const QByteArray &A);
    void TextAnhaengen(const TTextUni &Other);
    void ZeilenumbruchAnhaengen();

    void Loeschen(int Index, int Count);
    void FilterAttribute(uint32_t Mask, bool KeepCodes);

    uint16_t PositionVor(uint16_t &Pos, int N) const;
    uint16_t PositionZurueck(uint16_t &Pos, int N) const;

    char16_t ZeichenAn(int I) const;
    // Unchecked in the original; here indexes outside the storage read #0 and
    // writes there are ignored.
    char16_t Zeichen(int I) const;
    void SetzeZeichen(int I, char16_t C);
    char ZeichenAnsi(int I) const;
    void LueckeEinfuegen(int I);

    QStringView Text() const { return QStringView(Puffer.data(), Laenge); }
};

void TextUniNachAnsi(const TTextUni &Uni, TTextAnsi &Ansi);
void TextAnsiNachUni(const TTextAnsi &Ansi, TTextUni &Uni);
