#pragma once
// The verse index (".bax"): for every verse of a work where its text begins
// in the text file and what its running number is. Read, written, built from
// a pass file ("B K V Pos" lines) and exported back to one.

#include "core/vocabulary/verse_address.h"

#include <QString>

#include <cstdint>
#include <vector>

struct TUDaten {
    uint8_t BMin = 0;
    uint8_t BMax = 0;
};

struct TBDaten {
    uint8_t KMin = 0;
    uint8_t KMax = 0; // 0: the book is absent
    int32_t Textoffset = 0;
    uint16_t VorKapitel = 0;
};

struct TKDaten {
    uint8_t VMin = 0;
    uint8_t VMax = 0;
    int32_t Textoffset = 0; // relative to the book's
    uint32_t VorVerse = 0;  // running number = verse - VMin + VorVerse
};

struct TVDaten {
    uint16_t Textoffset = 0; // relative to book + chapter
};

struct TBaxHeader {
    int32_t OffsetU = 0;
    uint16_t LenU = 0;
    int32_t OffsetB = 0;
    uint16_t LenB = 0;
    int32_t OffsetK = 0;
    uint16_t LenK = 0;
    int32_t OffsetV = 0;
    int32_t LenV = 0;
};

inline constexpr int kBaxHeaderTextSize = 256;
inline constexpr int kBaxHeaderSize = 26;
inline constexpr int kBaxBDatenSize = 8;
inline constexpr int kBaxKDatenFileSize = 8;
inline constexpr int kBaxKDatenMemSize = 10;
inline constexpr int kBaxMaxBuecher = 256;
inline constexpr int kBaxMaxKapitel = 5001;
inline constexpr int kBaxMaxVerse = 262144;
inline constexpr char kBaxSignatur[] = "Bibel-Arbeit-Index  Format V2.20";

class TPrimBAX {
public:
    virtual ~TPrimBAX() = default;
    virtual TStelle GetStelle() const = 0;
    virtual void SetStelle(const TStelle &St) = 0;
    virtual void NextStelle() = 0;
    virtual void PrevStelle() = 0;

    TStelle Akt_Stelle() const { return GetStelle(); }
};

class TVorBAX : public TPrimBAX {
public:
    virtual void SetAkt_B(uint8_t B) = 0;
    virtual void SetAkt_K(uint8_t K) = 0;
    virtual void SetAkt_V(uint8_t V) = 0;

    uint8_t Akt_U() const { return AktU; }
    void SetAkt_U(uint8_t U) { AktU = U; }
    uint8_t Akt_B() const { return AktB; }
    uint8_t Akt_K() const { return AktK; }
    uint8_t Akt_V() const { return AktV; }

    uint8_t AktU = 0;
    uint8_t AktB = 0;
    uint8_t AktK = 0;
    uint8_t AktV = 0;
    TUDaten DU;
    TBDaten DB;
    TKDaten DK;
    TVDaten DV;
};

class TBax final : public TVorBAX {
public:
    TBax() = default;
    // With a name the file is read; with an empty name error 8 is set and
    // the index stays empty (ready for Generate).
    void Create(const QString &Dateiname);

    bool GetMemory();
    void ReadFile(const QString &Dateiname);
    // The same on the file's bytes; Dateiname is the error text.
    void ReadData(const QByteArray &Data, const QString &Dateiname);
    void WriteFile(const QString &Dateiname);
    void Generate(const QString &N, int Res);
    void FillBax(const QString &N, int Max);
    void GetAnz(const QString &N, int &AnzB, int &AnzV, int &AnzK);
    void Export(const QString &Dateiname);
    void Dump(const QString &Dateiname);
    void RohDump(const QString &Dateiname);

    TStelle GetStelle() const override;
    void SetStelle(const TStelle &St) override
    {
        // Reading in order asks for the verse the index stands on already.
        if (FVersGesetzt && St.U == AktU && St.B == AktB && St.K == AktK && St.V == AktV)
            return;
        setzeStelle(St);
    }
    void SetAkt_B(uint8_t B) override;
    void SetAkt_K(uint8_t K) override;
    void SetAkt_V(uint8_t V) override;
    void NextStelle() override;
    void PrevStelle() override;
    // Steps to the next verse of the chapter whose record is its own, as
    // stepping verse by verse and comparing VPos would; false, with nothing
    // moved, where no such verse follows in the chapter or the index stands
    // on no verse. Reading in order takes it in place of a new selection.
    bool NaechsterEigenerVers()
    {
        if (!FVersGesetzt)
            return false;
        size_t nr = size_t(VNr);
        for (unsigned v = AktV; v < DK.VMax;) {
            ++v;
            if (++nr >= PV.size())
                return false;
            const uint16_t o = PV[nr];
            if (o == DV.Textoffset)
                continue;
            const int64_t pos = int64_t(DB.Textoffset) + DK.Textoffset + o;
            if (pos < 0 || pos > INT32_MAX)
                return false;
            AktV = uint8_t(v);
            VNr = int32_t(nr);
            DV.Textoffset = o;
            VPos = int32_t(pos);
            return true;
        }
        return false;
    }
    void FirstStelle();
    void FirstVers();
    void LastVers();
    void NextKapitel();
    void StelleAnhandNr(TStelle &St, int32_t Nr);
    // Where the record after the current verse's begins, as far as the
    // chapter or the next one of the book tells; -1 when it does not. A
    // reader takes it as a hint of where the verse ends.
    int32_t FolgePos() const;

    // Logs the pending error with S and returns true when one is set.
    bool XFehler(const QString &S);

    bool IstFormat300() const { return FFormat300; }
    int AnzahlBuecher() const { return int(PB.size()); }
    int AnzahlKapitel() const { return int(PK.size()); }
    int AnzahlVersplaetze() const { return int(Header.LenV / 2); }

    int32_t VNr = 0;
    int32_t VPos = 0;
    TBaxHeader Header; // in-memory form
    std::vector<TBDaten> PB;
    std::vector<TKDaten> PK;
    std::vector<uint16_t> PV;

private:
    void setzeStelle(const TStelle &St);
    // Nothing read into DB, DK and VPos belongs to a selection any more.
    void vergissStelle()
    {
        FVersGesetzt = false;
        FDbFuer = -1;
        FDkFuer = -1;
    }
    void ClearMemory();
    bool FFormat300 = false;
    // The last SetAkt_V succeeded and nothing moved since: VPos and the
    // records belong to AktU..AktV.
    bool FVersGesetzt = false;
    // The book whose record DB holds and the chapter (book * 256 + chapter)
    // whose record DK holds, as the last SetAkt_B and SetAkt_K loaded them;
    // -1 when unknown. Reading verse after verse reloads neither.
    int32_t FDbFuer = -1;
    int32_t FDkFuer = -1;
};

// "B K V " for the log lines about pass files.
QString threeNumbers(int32_t B, int32_t K, int32_t V);

// Logs "BAX-Fehler:" with the pending error and S; true when one is set.
bool BaxFehlerMelden(const QString &S);
