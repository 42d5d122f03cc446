#pragma once
// The engine's file routines. They report failures through the last error
// (18 with the file name when a file cannot be opened, 19 when nothing can be
// read) and retry an open once after the open-failure hook has had the chance
// to close file handles. Program and module files are found ignoring case.

#include "core/vocabulary/document_kind.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>
#include <cstdint>

// Resolves a name the way every open of a program or module file does:
// "\" becomes "/", and an existing entry is found ignoring case. A name
// that matches nothing comes back with only its existing folder part
// resolved (so that a new file lands in the right folder).
QString resolveFileName(const QString &Name);

// A name from a data file (".inf" list, archive member) is accepted only when
// it is a plain relative name: not empty, no absolute path, no drive, no ".."
// component. "\" counts as "/".
bool isSafeRelativeName(const QString &Name);

// --- Opening -----------------------------------------------------------------
// All four do nothing for an empty name (and return false). On failure the
// I/O result goes to GlobalFehlerIo, the open-failure hook runs and the open
// is tried once more; a second failure is error 18 with the file name.
bool DateiLesenOeffnen(QFile &F, const QString &Name);
bool DateiSchreibenOeffnen(QFile &F, const QString &Name);
bool TextDateiLesenOeffnen(QFile &T, const QString &Name);
bool TextDateiSchreibenOeffnen(QFile &T, const QString &Name);
// Creates the file when missing, then opens it for reading and writing.
bool DateiBeschreibbar(const QString &Name);

// --- Block reader of the verse text --------------------------------------
inline constexpr int kFileBlockSize = 2048;
inline constexpr uint8_t kDateiendeByte = 26;

struct TFileBuffer {
    QFile Datei;
    int32_t PosImBlock = -1; // 0..2047; -1 before the first read; 65535 after a failed one
    int32_t BlockNr = -1;
    std::array<uint8_t, kFileBlockSize> Puffer{};
    QString Dateiname;
    int64_t Dateigroesse = -1; // -1 when the file was not found

    TFileBuffer() = default;
    ~TFileBuffer() { Done(); }
    TFileBuffer(const TFileBuffer &) = delete;
    TFileBuffer &operator=(const TFileBuffer &) = delete;

    // Abbilden false reads through the window even where the file could be
    // mapped (the tests check both ways).
    bool Init(const QString &Name, bool Abbilden = true);
    void Done();
    bool IstOffen() const { return FOffen; }

    void NaechsterBlock();
    uint8_t LiesByte()
    {
        if (uint32_t(PosImBlock) >= uint32_t(kFileBlockSize))
            NaechsterBlock();
        const int32_t i = PosImBlock++;
        if (!FAbbild)
            return Puffer[size_t(i)];
        return i < FBlockLaenge ? FAbbild[FBlockStart + i] : kDateiendeByte;
    }
    void Positioniere(int64_t P)
    {
        // Within the block in the buffer nothing is read.
        if (P >= 0 && P / kFileBlockSize == FGeladen) {
            BlockNr = int32_t(FGeladen);
            PosImBlock = int32_t(P % kFileBlockSize);
            return;
        }
        positioniereNeu(P);
    }
    void PositioniereRelativ(int64_t D) { Positioniere(Position() + D); }
    int64_t Position() const { return int64_t(BlockNr) * kFileBlockSize + PosImBlock; }
    // The end of the data is taken from the file size, never from the
    // padding byte of a short block.
    bool AmEnde() const { return Position() >= Dateigroesse; }

    // The bytes of the current block, padded with the end mark past the end
    // of the file, as Puffer holds them when the file is not mapped.
    const uint8_t *Block();
    // The whole file where it is mapped, else null. Readers that run over
    // block edges use it from Position() up to Dateigroesse, and then move
    // on with Vorruecken.
    const uint8_t *Abbild() const { return FBlockStart == int64_t(BlockNr) * kFileBlockSize
                                                   && PosImBlock >= 0 && PosImBlock <= kFileBlockSize
                                               ? FAbbild
                                               : nullptr; }
    // Moves N bytes on as reading them byte by byte would, N not past the
    // file end; only where Abbild() is set.
    void Vorruecken(int64_t N)
    {
        if (N > 0 && PosImBlock + N <= kFileBlockSize) {
            PosImBlock += int32_t(N);
            return;
        }
        vorrueckenNeu(N);
    }

private:
    static constexpr int kLeseFenster = 64 * 1024;
    void leseBlock();
    int64_t lies(int64_t offset); // one block at `offset` into Puffer; bytes copied
    void setzeBlock(int64_t start);
    void freigebenVor(int64_t Pos);
    void positioniereNeu(int64_t P);
    void vorrueckenNeu(int64_t N);
    bool FOffen = false;
    int64_t FGeladen = -1;        // the block now in Puffer
    int64_t FLesePos = 0;         // where the next sequential block starts
    std::vector<uint8_t> FCache;
    int64_t FCacheStart = 0;
    // The mapped file: the current block's bytes start at FBlockStart, of
    // which FBlockLaenge lie in the file.
    const uint8_t *FAbbild = nullptr;
    size_t FAbbildLaenge = 0;
    int64_t FFreiAb = 0; // mapped pages before this were handed back
    int64_t FBlockStart = 0;
    int32_t FBlockLaenge = 0;
};

// --- Copying and joining -------------------------------------------------
// The target is written under a temporary name and renamed only when every
// block was read and written; error 18 (open), 19 (read) or 20 (write).
bool DateiKopieren(const QString &Quelle, const QString &Ziel);
bool DateiDatumKopieren(const QString &Quelle, const QString &Ziel);
bool DateiKopierenWennNeuer(const QString &Quelle, const QString &Ziel);
bool DateienVerbinden(const QString &Quelle1, const QString &Quelle2, const QString &Quelle3,
                      const QString &Quelle4, const QString &Ziel);
// Deletes the regular files of the folder matching the mask (no folders, no
// recursion); returns the number of matches.
int DateienLoeschen(const QString &Maske, const QString &Ordner);
int DateienKopieren(const QString &Maske, const QString &Quelle, const QString &Ziel);
bool ErzeugeVerzeichnis(const QString &Ordner);
QString DateinameBauen(const QString &Ordner, const QString &Name, const QString &Ext);

// --- Document kinds (TDateiArt: core/vocabulary/document_kind.h) ----------
int DokumentArtCode(const QString &Ext);
void DateiArtAnhandExtension(const QString &FileName, TDateiArt &Art);

inline constexpr uint32_t kTextArtOemUmlaute = 1;
inline constexpr uint32_t kTextArtZiffernAnfang = 2;
inline constexpr uint32_t kTextArtEvtDaten = 4;
inline constexpr uint32_t kTextArtGriechisch = 8;
uint32_t TextDateiArtErmitteln(const QString &FileName);
bool HatUtf8Bom(const QString &FileName);

// --- Component files -------------------------------------------------------
class TKomponenteFileHelper {
public:
    // The values of section [Dateien] of an ".inf" file (the part after the
    // first "=", "\" turned into "/"); error 18 when the file is missing.
    static QStringList LeseDateienAusInf(const QString &Inf);
    // Copies the files listed in ASourceDir/AKompName.inf into ADestDir
    // unless the target is as new and not empty. A list with a name that is
    // not a plain relative name is refused whole (error 17 with the ".inf"
    // name). True when at least one file was copied.
    static bool CopyComponent(const QString &ASourceDir, const QString &ADestDir,
                              const QString &AKompName);
};
