#pragma once
// The table forms the German edition families share: book-number maps given
// as ranges, short-name lists, printed verse labels and the typed labels that
// lead back to the stored verse, and printed reading orders that leave the
// stored order in a few passages. Each family keeps its own rows as data.

#include "core/vocabulary/verse_address.h"
#include "core/vocabulary/work_descriptor.h"

#include <QString>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

// --- Book numbers ---------------------------------------------------------------------

// Books von..bis map to ziel, ziel + 1, ...
struct BuchBereich {
    uint8_t von;
    uint8_t bis;
    uint8_t ziel;
};

// A map own → standard and one standard → own, each written as ranges; a
// number no range covers gives 0. The two directions are given separately
// because several editions do not invert exactly.
class BuchTabelle {
public:
    BuchTabelle(std::initializer_list<BuchBereich> OwnToStd,
                std::initializer_list<BuchBereich> StdToOwn);
    uint8_t Std(uint8_t Own) const { return FStd[Own]; }
    uint8_t Spez(uint8_t Std) const { return FSpez[Std]; }

private:
    std::array<uint8_t, 256> FStd{};
    std::array<uint8_t, 256> FSpez{};
};

std::vector<QString> namensListe(std::initializer_list<const char16_t *> Namen);
// Entry B - 1 of a short-name list; empty outside.
QString NamensEintrag(const std::vector<QString> &Namen, int B);
// The same for 1 <= B <= the descriptor's highest book only.
QString NamensEintragBisBMax(const TBibDesc *Desc, const std::vector<QString> &Namen, int B);

// Typed chapter letters arrive as codes 201 ("A") onward: codes 201 to
// 200 + Anzahl become chapters 1 to Anzahl; 255, (with ZahlenBleiben) the
// chapters 1 to Anzahl and (with NullBleibt) 0 stay; any other chapter
// becomes 254, which names none.
void BuchstabenKapitelKorrigieren(TStelle &St, int Anzahl, bool ZahlenBleiben, bool NullBleibt);

// --- Printed verse labels --------------------------------------------------------------

// The letter of running index I counted from base Basis: "a" to "i", then
// "k" onward ("j" is never used); the long form skips "v" and "w" as well.
QChar LabelLetter(int I, int Basis);
QChar LabelLetterLong(int I, int Basis);

// One label rule for the indices von..bis of a chapter.
struct VersLabel {
    enum Art : uint8_t {
        Zahl,          // Text + the decimal I + Wert
        Fest,          // Text itself
        Buchstabe,     // Text + LabelLetter(I, Wert)
        BuchstabeLang, // Text + LabelLetterLong(I, Wert)
    };
    uint8_t von;
    uint8_t bis;
    Art art;
    int16_t wert;
    const char16_t *text;
};

// The rules of one chapter; Markiert rows take part only where the family
// says so (a row the edition leaves plain under one Bible number).
struct LabelZeile {
    uint8_t B;
    uint8_t K;
    bool Markiert;
    std::vector<VersLabel> Regeln;
};

// One rule from a typed verse (and the letter typed after it) to the stored
// verse. Buchstaben names the letters the rule applies to (nullptr: any; " "
// stands for no letter).
struct VersEingabe {
    enum Art : uint8_t {
        Versatz, // n + Wert
        Ziel,    // Wert
        Folge,   // Wert + the position of the letter in Buchstaben
    };
    uint8_t von;
    uint8_t bis;
    const char *buchstaben;
    Art art;
    int16_t wert;
    uint8_t kapitel = 0; // the stored chapter when not 0
};

struct EingabeZeile {
    uint8_t B;
    uint8_t K;
    bool Markiert;
    std::vector<VersEingabe> Regeln;
};

// A label table and its typed counterpart, searched by book and chapter.
class LabelTabelle {
public:
    LabelTabelle(std::vector<LabelZeile> Labels, std::vector<EingabeZeile> Eingaben);

    // The printed label of St, or the decimal verse number outside the rows;
    // MitMarkierten false leaves the marked rows out.
    QString Label(const TStelle &St, bool MitMarkierten = true) const;
    // Turns the typed verse of St (with the letter Postfix; " " for none) into
    // the stored verse; 255 (the open end of a range) stays, and a result
    // outside a byte becomes 254, which names no verse.
    void Korrigieren(TStelle &St, QChar Postfix, bool MitMarkierten = true) const;
    // Whether the typed side has a row for book B, chapter K.
    bool HatEingabe(uint8_t B, uint8_t K) const;

    const std::vector<LabelZeile> &Labels() const { return FLabels; }
    const std::vector<EingabeZeile> &Eingaben() const { return FEingaben; }

private:
    std::vector<LabelZeile> FLabels;
    std::vector<EingabeZeile> FEingaben;
};

// Short forms for writing the tables.
inline VersLabel lZahl(uint8_t Von, uint8_t Bis, int16_t Versatz, const char16_t *Vor = nullptr)
{
    return {Von, Bis, VersLabel::Zahl, Versatz, Vor};
}
inline VersLabel lFest(uint8_t Von, uint8_t Bis, const char16_t *Text)
{
    return {Von, Bis, VersLabel::Fest, 0, Text};
}
inline VersLabel lFest(uint8_t I, const char16_t *Text) { return lFest(I, I, Text); }
inline VersLabel lBuchstabe(uint8_t Von, uint8_t Bis, int16_t Basis, const char16_t *Vor)
{
    return {Von, Bis, VersLabel::Buchstabe, Basis, Vor};
}
inline VersLabel lBuchstabeLang(uint8_t Von, uint8_t Bis, int16_t Basis, const char16_t *Vor)
{
    return {Von, Bis, VersLabel::BuchstabeLang, Basis, Vor};
}
// Indices from 100 on get no label where a row ends at 99.
inline VersLabel lOhneAb100() { return lFest(100, 255, u""); }

inline VersEingabe eVersatz(uint8_t Von, uint8_t Bis, int16_t Versatz, uint8_t Kapitel = 0)
{
    return {Von, Bis, nullptr, VersEingabe::Versatz, Versatz, Kapitel};
}
inline VersEingabe eZiel(uint8_t N, int16_t Vers, const char *Buchstaben = nullptr,
                         uint8_t Kapitel = 0)
{
    return {N, N, Buchstaben, VersEingabe::Ziel, Vers, Kapitel};
}
inline VersEingabe eZielAb(uint8_t Von, uint8_t Bis, int16_t Vers)
{
    return {Von, Bis, nullptr, VersEingabe::Ziel, Vers};
}
inline VersEingabe eFolge(uint8_t N, const char *Buchstaben, int16_t ErsterVers)
{
    return {N, N, Buchstaben, VersEingabe::Folge, ErsterVers};
}
// Typed A and B lead to each other's verse.
inline std::vector<VersEingabe> eTausch(uint8_t A, uint8_t B) { return {eZiel(A, B), eZiel(B, A)}; }

// The letter of a typed label: the first character of Postfix in lower case,
// or a blank when none was typed.
QChar PostfixBuchstabe(const QString &Postfix);

// --- Printed reading order -------------------------------------------------------------------

// From B K,V the printed order goes on at nachK,nachV.
struct LeseSchritt {
    uint8_t B;
    uint8_t K;
    uint8_t V;
    uint8_t nachK;
    uint8_t nachV;
};

// True and St moved when St is the start of a step of the list.
bool LeseSchrittAnwenden(const std::vector<LeseSchritt> &Schritte, TStelle &St);
