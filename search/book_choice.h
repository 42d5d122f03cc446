#pragma once
// The book choice of the search dialog as data: the book groups by standard
// book number, the stored choice string, the range text of a choice and the
// places of the book boxes.

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// Group bits of a standard book.
enum TBuchGruppe : uint16_t {
    bgAT = 1 << 0,
    bgNT = 1 << 1,
    bgApo = 1 << 2,
    bgTora = 1 << 3,
    bgVordere = 1 << 4,
    bgHintere = 1 << 5,
    bgSchrift = 1 << 6,
    bgGeschi = 1 << 7,
    bgPs = 1 << 8,
    bgProph = 1 << 9,
    bgEV = 1 << 10,
    bgBrief = 1 << 11,
    bgDTRG = 1 << 12,
    bgPaul = 1 << 13,
    bgDeuter = 1 << 14,
    bgKath = 1 << 15,
};

inline constexpr int kBuchBoxen = 97;
inline constexpr int kBuchCheckLaenge = 215;

// The groups of standard books 0..96.
extern const std::array<uint16_t, kBuchBoxen> kBuchGruppen;
// The group bit index stored at choice positions 200..215, in that order.
extern const std::array<int, 16> kGruppenPositionen;

// The stored choice padded with "0" to 215 characters.
QString BuchCheckAusEinstellung(const QString &Gespeichert);
// Position P (1-based) of the choice string ticked.
bool BuchCheckGesetzt(const QString &BuchCheck, int P);
void BuchCheckSetzen(QString &BuchCheck, int P, bool Wert);

// The range text of the chosen books (book numbers of the order edition,
// ascending without duplicates): runs of consecutive numbers collapse to
// first "-" last, others follow after ";". Name gives a book's short name;
// with more than 40 books the first "." of each name goes.
QString BereichsangabeAusBuechern(const std::vector<int> &Buecher,
                                  const std::function<QString(int)> &Name);

// The alphabetical order: a short name with its leading blanks, "." and
// digits 1 to 5 moved to its end, so that "1. Mose" sorts under "M".
// Verschoben, when given, takes the number of characters moved.
QString AlphabetischerName(const QString &Kurzname, int *Verschoben = nullptr);
// The caption of that name with the moved characters in front again.
QString AlphabetischeBeschriftung(const QString &Name, int Verschoben);

// Where the books of an edition order go: the first box of each area. The
// New Testament column is c = nApo / 12 + nAT / 12 + 2.
struct TBuchBoxBereiche {
    int AtStart = 0;
    int ApoStart = 0;
    int NtStart = 0;
    int AtLabelLeft = 10;
    int ApoLabelLeft = 0;
    int NtLabelLeft = 0;
};
TBuchBoxBereiche BuchBoxBereiche(int nAT, int nApo, bool ApoLabel);
// Place and size of book box I in the dialog's book frame.
struct TBoxRect {
    int Left, Top, Width, Height;
};
TBoxRect BuchBoxRect(int I);
