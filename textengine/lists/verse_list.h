#pragma once
// Verse lists: ordered arrays of passages or passage ranges with the set
// operations AND, OR, AND NOT and AND keeping neighbours, sorting, merging and
// a compact stream form. TOperatorenStellenListe is the class the program
// uses; the layers below it keep the names callers know them by.

#include "core/vocabulary/verse_address.h"

#include <cstdint>
#include <span>
#include <vector>

class IBibStream;
class TPrimBAX; // the verse index

// Storage: one row per entry. In single-verse mode `Bis` mirrors `Von`.
class TExtStLMatrix {
public:
    virtual ~TExtStLMatrix() = default;

    int Count() const { return static_cast<int>(FRows.size()); }
    // Growing adds zero-filled rows.
    void SetCount(int Value);
    int Groesse() const { return FKapazitaet; }
    void SetGroesse(int Value);
    int Cols() const { return FCols; }

    // Sorts the rows in use by column Col (0: first passage, 1: last);
    // a column the list does not have raises std::out_of_range.
    void SortiereSpalte(int Col);

protected:
    std::vector<TStellenBereich> FRows;
    int FCols = 1;
    int FKapazitaet = 0;
};

class TStelleArray : public TExtStLMatrix {};

class TAddrStellenListe : public TStelleArray {
public:
    bool ModeBereich() const { return FModeBereich; }
    TStelle *ItemAddrStelleEinzel(int Index) { return &FRows[size_t(Index)].Von; }
    TStellenBereich *ItemAddrStelleBereich(int Index) { return &FRows[size_t(Index)]; }

protected:
    bool FModeBereich = false;
};

class TDirektStellenListe : public TAddrStellenListe {
public:
    TStelle GetAlsEinzel(int Nr);
    void PutAlsEinzel(int Nr, const TStelle &St);
    TStellenBereich GetAlsBereich(int Nr);
    void PutAlsBereich(int Nr, const TStellenBereich &SB);
};

class TBaxStellenListe : public TDirektStellenListe {
public:
    // Optional verse index of the list's work (not owned).
    TPrimBAX *Bax = nullptr;

    void SetModeBereich(bool Value);
    void NextStelle(TStelle &St);
    void PrevStelle(TStelle &St);
    void PutLastEinzel(const TStelle &St);
    void PutLastBereich(const TStellenBereich &SB);

protected:
    // The verse before / after St; false when there is none.
    bool vorherigeStelle(TStelle &St);
    bool naechsteStelle(TStelle &St);
    void anhaengen(const TStellenBereich &SB);
};

class TSortedStellenListe : public TBaxStellenListe {
public:
    bool SLSorted() const { return FSorted; }
    void SetSLSorted(bool Value);
    void PutLastEinzel(const TStelle &St);
    void PutLastBereich(const TStellenBereich &SB);

protected:
    bool FSorted = false;
};

class TVorStellenListe : public TSortedStellenListe {
public:
    TVorStellenListe() = default;
    explicit TVorStellenListe(const TStelle &St);
    explicit TVorStellenListe(const TStellenBereich &SB);

    void FreeAll();
    void SetUndefiniert(int Index);
    void GetVonBis(TStelle &Von, TStelle &Bis, int Nr);
    void GetBereich(TStellenBereich &SB, int Nr);
    void PutVonBisS(const TStelle &Von, const TStelle &Bis);
    void PutBereich(const TStellenBereich &SB);
    // Entries (book, chapter, verse) from a triple array; A triples.
    void Triple2List(uint8_t U, int A, std::span<const uint8_t> Feld);
    bool Contains(const TStelle &St);
    void ChangeUebers(uint8_t U);

protected:
    void putVonBis(const TStelle &Von, const TStelle &Bis);
};

class TVor3StellenListe : public TVorStellenListe {
public:
    using TVorStellenListe::TVorStellenListe;
    void Bereinigen();
    void UndefinierteLoeschen();
};

class TFileStellenListe : public TVor3StellenListe {
public:
    using TVor3StellenListe::TVor3StellenListe;
    // More than 65535 entries do not fit the format: error 12, nothing written.
    void Store(IBibStream &S) const;
    // A short stream is error 19 (the complete entries are kept), a damaged
    // header error 17; the slots are taken as stored.
    void Load(IBibStream &S);
};

class TVorletzteStellenListe : public TFileStellenListe {
public:
    using TFileStellenListe::TFileStellenListe;
};

enum class TAME : uint8_t { nicht, einzel, anfang, mitte, ende };
using enum TAME;

class TOperatorenStellenListe : public TVorletzteStellenListe {
public:
    using TVorletzteStellenListe::TVorletzteStellenListe;

    void Copy(const TOperatorenStellenListe &L2);
    bool Equ(const TOperatorenStellenListe &L2) const;

    // The second operand is sorted when it was not, and otherwise left as it is.
    void Oder(TOperatorenStellenListe &L2);
    void Oder2(TOperatorenStellenListe &L1, TOperatorenStellenListe &L2);
    void Und(TOperatorenStellenListe &L2);
    void UndUebergreifend(int Range, TOperatorenStellenListe &L2);
    void UndNicht(TOperatorenStellenListe &L2);

    void StelleDazu(const TStelle &St);
    void StelleBereichDazu(const TStellenBereich &SB);
    void StelleWeg(const TStelle &St);
    void StelleInvertieren(const TStelle &St);
    TAME ContainsAME(const TStelle &St) const;
    void StellenAnhaengen(const TOperatorenStellenListe &L2);

private:
    void undMitBereichen(TOperatorenStellenListe &L2);
};
