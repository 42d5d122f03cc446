#pragma once
// The word index (".baw") of a work: the sorted index words in 2048-byte
// blocks, each word with its occurrence count and a verse list, stored either
// as verse triples or bit-packed against the work's verse index. TBaw keeps
// the word blocks in memory, finds and walks words and reads their lists; the
// query operations over masks and number ranges live in
// concordance_query.cpp.
//
// Every count and offset taken from the file is checked against the file
// size before it is used: modules come from downloads.

#include "textengine/lists/verse_list.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The longest index word, in bytes.
inline constexpr int kWortMax = 255;

class IErgebnis;
class TBax;
class TTextObjekt;

// --- File layout ---------------------------------------------------------------
inline constexpr int kBawKopfTextGroesse = 64;
inline constexpr int kBawHeadOffset = 64;
inline constexpr int kBawHeadGroesse = 88;
inline constexpr int kBawBlkInfoStart = kBawKopfTextGroesse + kBawHeadGroesse; // 152
inline constexpr int kWortBlockGroesse = 2048;
inline constexpr int kBlkInfoGroesse35 = 35;
inline constexpr int kBlkInfoGroesse73 = 73;
inline constexpr int kBlkInfoWortMax35 = 28;
inline constexpr int kBlkInfoWortMax73 = 64;
inline constexpr int kMaxWortBloecke = 25501;
inline constexpr int kTripleBlkGroesse = 196590;
inline constexpr int kBitBufferGroesse = 196591;
// Lists of this many entries or more cannot be decoded.
inline constexpr int kMaxListenEintraege = 65531;
// In a large index a 24-bit plain offset below this stands for offset + 2^24.
inline constexpr uint32_t kUebergrossGrenze = 886142;
// The 45-byte signature text ("ö" as CP850 0x94), 0x1A, then 18 "@".
QByteArray bawKopfText();

// Head flags.
inline constexpr uint16_t kBawFlagByteWorte = 0x0001;   // front-coded bytes, else 5-bit groups
inline constexpr uint16_t kBawFlagStopzeichen = 0x0002; // a mask ends at a stop character
inline constexpr uint16_t kBawFlagAnsiInfo = 0x0004;    // block-info words in CP1252, else CP850
inline constexpr uint16_t kBawFlagTyp3 = 0x0008;        // 73-byte block infos
inline constexpr uint16_t kBawFlagOhneKompression = 0x0200;
inline constexpr uint16_t kBawFlagImSpeicher = 0x0400; // load the whole file when reading
inline constexpr uint16_t kBawFlagGeneration = 0x0800;

struct TNewHead {
    uint16_t Flags = 0;
    std::array<uint8_t, 60> Gap{};
    uint16_t AnzWorteHigh = 0;
    uint16_t AnzWorte = 0;
    uint16_t AnzWortBlk = 0;
    int32_t BegWBlkInfo = 0;
    int32_t BegGap1 = 0;
    int32_t BegWortBlk = 0;
    int32_t BegOffsets = 0;
    int32_t BegListen = 0;

    // Field by field, little-endian; `Data` holds at least 88 bytes.
    static TNewHead Lesen(const uint8_t *Data);
    void Schreiben(uint8_t *Data) const;
};
static_assert(sizeof(TNewHead) == kBawHeadGroesse);

using TWortBlock = std::array<uint8_t, kWortBlockGroesse>;

// The 5-bit letter code: index 1..31 to the ANSI letter; 0 is no letter.
char bawFuenfBitZeichen(int Index);
// The index of an ANSI letter in the 5-bit code; 0 when it has none.
int bawFuenfBitIndex(char C);

// --- Bit buffer of packed verse lists --------------------------------------------
// Bit n lives in byte n div 8 at bit n mod 8. Positions are 32-bit; writing
// past the capacity sets `Ueberlauf` and stores nothing, reading past the
// data sets `Erschoepft` and gives 0 bits.
// The range of chapters of book B and of verses of chapter K in the verse
// index, as the packed lists count them; false when the index does not have
// them.
bool bookRange(const TBax &Bax, int B, int &KMin, int &KMax);
bool chapterRange(const TBax &Bax, int B, int K, int &VMin, int &VMax);

class TBitBuffer {
public:
    TBitBuffer();
    void Clear();

    static uint8_t CalcBitCnt(uint8_t Size);
    int32_t GetByteAnzahl() const { return (Anz + 7) / 8; }

    void PutBit(bool Bit);
    bool GetBit();
    void PutBits(uint8_t Wert, int Anzahl);
    uint8_t GetBits(int Anzahl);
    void PutWert(int Wert, int Min, int Max);
    int GetWert(int Min, int Max);

    // Packs the start passages of SL against the verse index; error 12 when
    // the packed list would not fit the buffer.
    void PutListe(TOperatorenStellenListe &SL, TBax &Bax);
    // Empties SL and decodes A entries with work slot u, stopping at a
    // passage the index does not have or at the end of the data.
    void GetListe(TOperatorenStellenListe &SL, int A, uint8_t u, TBax &Bax);

    // Takes Count bytes to read from (at most the capacity).
    void Laden(const uint8_t *Data, int32_t Count);

    std::vector<uint8_t> Dat;
    int32_t Anz = 0; // bits written (or loaded)
    int32_t Cnt = 0; // bits read
    bool Ueberlauf = false;
    bool Erschoepft = false;
};

// --- The file ------------------------------------------------------------------------
class TBawDatei {
public:
    virtual ~TBawDatei() = default;

    // Read access in one piece; false when the range is not in the file.
    bool lesen(int64_t Pos, void *Dest, int64_t Count);
    // Reads up to Count bytes; the number read, -1 on failure.
    int64_t lesenBis(int64_t Pos, void *Dest, int64_t Count);
    bool schreiben(int64_t Pos, const void *Src, int64_t Count);
    int64_t groesse() const;
    bool offen() const { return BawIsMemory ? FSpeicherOffen : (BawStream && BawStream->isOpen()); }

    std::unique_ptr<QFile> BawStream;
    QByteArray BawSpeicher; // the file held in memory
    QString BawDateiname;
    bool BawIsMemory = false;
    bool BawGeaendert = false;
    int64_t Position = 0; // the stream position of SchreibeNextStelle

protected:
    bool FSpeicherOffen = false;
    const uchar *FKarte = nullptr; // the read-only file mapped into memory
    int64_t FKartenGroesse = 0;
};

class TBaw : public TBawDatei {
public:
    // Opens and loads the index; failures go to the last error. LO is not used.
    TBaw(const QString &Name, bool AUebergross, TTextObjekt *ATextObjekt, bool LO, bool RW);
    ~TBaw() override;

    void DateiOeffnen();
    void DateiSchliessen();

    uint32_t HoleWortAnzahl() const { return uint32_t(Head.AnzWorteHigh) * 65536u + Head.AnzWorte; }
    int HoleWortBlockAnzahl() const { return Head.AnzWortBlk; }
    QByteArray HoleWBlkInfoErstesWort(int Nr) const;
    uint32_t HoleWBlkInfoErsteNr(int Nr) const;

    void SetzeWortBlk(int BlkNr);
    bool HoleNextBlkWort(QByteArray &W, int32_t &A);
    bool HoleNextWort(QByteArray &W, int32_t &A);
    bool HoleWort(QByteArray &W, uint32_t Nr, int32_t &A);
    bool SucheWort(const QByteArray &S, int32_t &A, uint32_t &Nr);

    void GetListOffset(uint32_t Nr, uint32_t &Offset, bool AUebergross, bool &Komprimiert);
    void PutListOffset(uint32_t Nr, uint32_t Offset, bool Komprimiert);
    void HoleListe(uint32_t Nr, int32_t A, TOperatorenStellenListe &List, uint8_t u);

    // --- writing support of index generation (the file loaded read-write) -----------
    void WortHinzu(const TStelle &St, const QByteArray &W);
    void StelleAnListe(uint32_t Nr, int32_t A, const TStelle &St);
    // Writes St's book, chapter and verse at `Position` (keeping bit 7 of
    // the byte there) and moves on; true when that bit was set.
    bool SchreibeNextStelle(const TStelle &St);
    void Kompress();

    void ExportWortliste(const QString &Name);
    void ExportOffsetliste(const QString &Name);

    bool MyErr(int32_t XFe);
    void SetErr();

    // --- queries (concordance_query.cpp) --------------------------------------------
    bool HoleMaskeAusString(QByteArray &Q, QByteArray &M);
    bool HoleMaskeAusStringA(QByteArray &S, QByteArray &M);
    void Wort2Liste(const QByteArray &W, uint8_t u, TOperatorenStellenListe &List, bool Stellen,
                    int32_t &A);
    void Maske2Liste(QByteArray M, uint8_t u, IErgebnis &Erg, bool Stellen);
    QByteArray Maske2Woerter(QByteArray M);
    void Bereich2Liste(int32_t Von, int32_t Bis, IErgebnis &Erg, bool Stellen, uint8_t u);
    static bool IsWortinPChar(const QByteArray &Text, const QByteArray &Wort);
    bool IsWortInStelle(const TStelle &St, const QByteArray &Wort, int64_t TA);

    // --- fields ----------------------------------------------------------------------
    uint16_t AktBlock = 65535;
    TNewHead Head;
    bool Typ3 = false;
    QByteArray WBlkInfo;
    QString Dateiname;
    bool DateiOff = false;
    bool ReadWrite = false;
    TTextObjekt *TextObjekt = nullptr;
    // The word read last in the block walk (front coding builds on it).
    std::array<char, kWortMax + 4> FAW{}; // room for a 5-bit group past the limit
    int FAWLaenge = 0;
    TWortBlock Block{};
    uint16_t BlockZ = 0;
    bool KomprimierungNichtAuswerten = false;
    bool Uebergross = false;
    std::vector<TWortBlock> WortBloecke;
    bool TripleBlkEver = false;
    std::vector<uint8_t> TripleBlk;

protected:
    // The words of a mask walk; false stops the walk.
    template<class Visit> void maskeDurchlaufen(const QByteArray &M, Visit visit);
    // The verse list of word Nr (count A) into List, reading the list only
    // when Stellen.
    void wortListe(uint32_t Nr, int32_t A, TOperatorenStellenListe &List, uint8_t u, bool Stellen);

private:
    void laden();
    int blockVonWort(uint32_t Nr) const;
    std::vector<QByteArray> FBlkWorte; // first word of each block, in CP1252
    std::vector<uint32_t> FBlkNr;      // number of each block's first word
    std::unique_ptr<TBitBuffer> FBits; // reused for every packed list
    // The words of a block, decoded on first use: the words one after the
    // other, where each ends, the walk position after it and its count.
    struct DekodierterBlock {
        bool fertig = false;
        bool defekt = false;
        std::string worte;
        std::vector<uint32_t> ende;
        std::vector<uint16_t> z;
        std::vector<int32_t> anz;
    };
    std::vector<DekodierterBlock> FDekodiert;
    const DekodierterBlock &dekodierterBlock(int Blk);
};
