/*
 * Opens, reads, joins, copies and classifies files. Names are resolved by resolveFileName, the
 * Oeffnen functions share openWithRetry, and callers that need the cause of a failed open or copy
 * look at the last error. TFileBuffer needs Init first; after that it hands out 2048-byte blocks
 * either straight from a mapping or from a 64 KiB window copied into Puffer, and both ways keep
 * the same BlockNr, PosImBlock, FGeladen and FLesePos. Component copying runs from the list in the
 * ".inf" file through a check of all its names to copyIfNewer, which falls through to
 * DateiKopieren when the target is out of date.
 */
#include "textengine/format/file_access.h"

#include "core/file_utils.h"
#include "core/ini_engine.h"
#include "platform/paths.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "core/write_errors.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

// With an existing folder "daten" and no such file in it, "Daten\Neu.txt" comes back as
// "daten/Neu.txt": the folder takes its spelling on disk, the file name keeps the caller's.
QString resolveFileName(const QString &Name)
{
    const QString norm = platform::normalizeSeparators(Name);
    const QString found = platform::findPathCaseInsensitive(norm);
    if (!found.isEmpty())
        return found;
    const qsizetype slash = norm.lastIndexOf(QLatin1Char('/'));
    // Without a slash, or with one only at the start, there is no folder part to look up.
    if (slash <= 0)
        return norm;
    const QString folder = platform::findPathCaseInsensitive(norm.left(slash));
    return folder.isEmpty() ? norm : folder + norm.mid(slash);
}

bool isSafeRelativeName(const QString &Name)
{
    const QString n = platform::normalizeSeparators(Name);
    if (n.isEmpty() || n.startsWith(QLatin1Char('/')))
        return false;
    // Catches drive forms such as "C:name", which do not begin with a slash.
    if (n.size() >= 2 && n.at(1) == QLatin1Char(':'))
        return false;
    // Compared component by component, so "a..b" passes while "a/../b" is refused.
    for (const QString &part : n.split(QLatin1Char('/'))) {
        if (part == QLatin1String(".."))
            return false;
    }
    // System calls end a name at a zero character, so the name opened would be shorter than the
    // one checked here.
    return !n.contains(QChar(0));
}

namespace {

// Called after a failed open. The fallback 1 keeps GlobalFehlerIo from reading 0, which stands for
// success, when QFile gives no reason.
int32_t ioResult(const QFile &f)
{
    return f.error() == QFileDevice::NoError ? 1 : int32_t(f.error());
}

// Opens with one retry after the hook; error 18 on the second failure.
bool openWithRetry(QFile &F, const QString &Name, QIODevice::OpenMode mode)
{
    if (Name.isEmpty())
        return false;
    // QFile cannot change its name or be opened again while it is open, so a reused object is
    // closed first.
    if (F.isOpen())
        F.close();
    for (int versuch = 0; versuch < 2; ++versuch) {
        // Resolved again on the second try, since the hook runs in between and the folder may have
        // changed.
        F.setFileName(resolveFileName(Name));
        if (F.open(mode)) {
            GlobalFehlerIo = 0;
            return true;
        }
        const int32_t io = ioResult(F);
        if (versuch == 0) {
            // Set before the hook runs, so the hook can see why the open failed. The last error
            // stays untouched until the second failure.
            GlobalFehlerIo = io;
            if (GlobalDateienSchliessen)
                GlobalDateienSchliessen();
        } else {
            SetzeFehlerMitText(feDateiFehlt, Name);
            GlobalFehlerIo = io;
        }
    }
    return false;
}

// sysconf returns -1 on failure; the lower bound of 1 keeps that from becoming a huge unsigned
// size and keeps the divisions by the page size valid.
size_t seitenGroesse()
{
    static const size_t s = size_t(std::max<long>(sysconf(_SC_PAGESIZE), 1));
    return s;
}

// Maps a file for reading off the 2 MiB grid: where the page cache holds the
// file in 2 MiB pieces (as it does after one large write), an aligned mapping
// gets a whole piece mapped on its first touch, which a reader then holds.
// Off the grid each touch maps 64 KiB, as for a file in small pieces.
const uint8_t *abbilden(int fd, size_t Laenge, size_t &Abgebildet)
{
    constexpr size_t kGross = size_t(2) << 20, kVersatz = size_t(64) << 10;
    const size_t seite = seitenGroesse();
    // Rounded up to whole pages, the unit in which the system maps and unmaps: 5000 bytes with
    // 4096-byte pages give 8192. The caller must hand this length, not the file size, to munmap.
    Abgebildet = (Laenge + seite - 1) / seite * seite;
    // Reserves address space without access or memory. The two extra pieces leave room for
    // aligning the start (less than 2 MiB) plus the 64 KiB shift, wherever the system places the
    // range.
    const size_t raum = Abgebildet + 2 * kGross;
    void *r = mmap(nullptr, raum, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (r == MAP_FAILED)
        return nullptr;
    const auto anfang = uintptr_t(r);
    // Rounds up to the next 2 MiB boundary, then steps 64 KiB past it. A reserve starting at
    // 0x201000 gives the boundary 0x400000 and the mapping address 0x410000. The result is above
    // anfang in every case, so the front piece to unmap is never empty.
    const uintptr_t a = ((anfang + kGross - 1) & ~(uintptr_t(kGross) - 1)) + kVersatz;
    // MAP_FIXED replaces pages of the reserve, which this process already holds, so it cannot
    // overwrite another mapping. Unmapping the reserve before this step would lose that guarantee.
    void *m = mmap(reinterpret_cast<void *>(a), Laenge, PROT_READ, MAP_SHARED | MAP_FIXED, fd, 0);
    if (m == MAP_FAILED) {
        munmap(r, raum);
        return nullptr;
    }
    // The reserve around the mapping goes back.
    munmap(r, a - anfang);
    munmap(reinterpret_cast<void *>(a + Abgebildet), anfang + raum - (a + Abgebildet));
    return static_cast<const uint8_t *>(m);
}

// Skipped is kept apart from Copied because CopyComponent reports whether anything was really
// written, while DateiKopierenWennNeuer counts both as success.
enum class CopyOutcome { Copied, Skipped, Failed };

// Turns the result of the atomic copy into the last error, naming the file at fault: the source
// for open and read failures, the target for the others. The names are those the caller gave, not
// the resolved ones.
bool copyResultToError(CopyResult r, const QString &Quelle, const QString &Ziel)
{
    switch (r) {
    case CopyResult::Ok:
        return true;
    case CopyResult::SourceOpenFailed:
        SetzeFehlerMitText(feDateiFehlt, Quelle);
        break;
    case CopyResult::TargetOpenFailed:
        SetzeFehlerMitText(feDateiFehlt, Ziel);
        break;
    case CopyResult::ReadFailed:
        SetzeFehlerMitText(feLesefehler, Quelle);
        break;
    case CopyResult::WriteFailed:
        SetzeFehlerMitText(feSchreibfehler, Ziel);
        break;
    }
    return false;
}

CopyOutcome copyIfNewer(const QString &Quelle, const QString &Ziel)
{
    const QFileInfo q(resolveFileName(Quelle));
    const QFileInfo z(resolveFileName(Ziel));
    // Equal times count as up to date. An empty target is copied again whatever its date, and a
    // missing source falls through to DateiKopieren, which reports it.
    if (z.exists() && z.size() > 0 && q.exists() && z.lastModified() >= q.lastModified())
        return CopyOutcome::Skipped;
    return DateiKopieren(Quelle, Ziel) ? CopyOutcome::Copied : CopyOutcome::Failed;
}

} // namespace

bool DateiLesenOeffnen(QFile &F, const QString &Name)
{
    // Unbuffered because the callers here read in large pieces of their own; a QFile buffer would
    // just add another copy.
    return openWithRetry(F, Name, QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool DateiSchreibenOeffnen(QFile &F, const QString &Name)
{
    return openWithRetry(F, Name, QIODevice::WriteOnly | QIODevice::Truncate);
}

bool TextDateiLesenOeffnen(QFile &T, const QString &Name)
{
    return openWithRetry(T, Name, QIODevice::ReadOnly);
}

bool TextDateiSchreibenOeffnen(QFile &T, const QString &Name)
{
    return openWithRetry(T, Name, QIODevice::WriteOnly | QIODevice::Truncate);
}

bool DateiBeschreibbar(const QString &Name)
{
    if (Name.isEmpty())
        return false;
    QFile f;
    // ReadWrite does not truncate, so existing content survives the test. The file is closed again
    // when f goes out of scope.
    return openWithRetry(f, Name, QIODevice::ReadWrite);
}

// --- TFileBuffer -------------------------------------------------------------

bool TFileBuffer::Init(const QString &Name, bool Abbilden)
{
    // Releases the mapping and handle of an earlier file, so one object can be used for several
    // files in turn.
    Done();
    Dateiname = Name;
    PosImBlock = -1;
    BlockNr = -1;
    Dateigroesse = -1;
    if (!DateiLesenOeffnen(Datei, Name))
        return false;
    FOffen = true;
    // Taken once here; block lengths, the end test and the mapping all rely on this value. If
    // mapping fails, FAbbild stays null and reading goes through the window instead.
    Dateigroesse = Datei.size();
    // Mapped, the verse texts are read in place: no copies, no system calls.
    if (Abbilden && Dateigroesse > 0 && uint64_t(Dateigroesse) <= SIZE_MAX / 2)
        FAbbild = abbilden(Datei.handle(), size_t(Dateigroesse), FAbbildLaenge);
    return true;
}

// May be called repeatedly. Pointers obtained from Block() or Abbild() into a mapping end here.
// The position, name and size are left as they were; Init resets them.
void TFileBuffer::Done()
{
    if (FAbbild)
        munmap(const_cast<uint8_t *>(FAbbild), FAbbildLaenge);
    if (Datei.isOpen())
        Datei.close();
    FOffen = false;
    FAbbild = nullptr;
    FAbbildLaenge = 0;
    FFreiAb = 0;
    FBlockStart = 0;
    FBlockLaenge = 0;
    // Without this, Positioniere could take a block of the previous file for one already loaded.
    FGeladen = -1;
    FLesePos = 0;
    FCacheStart = 0;
    FCache.clear();
}

// Fills Puffer from the window, reading the file when the wanted bytes are not all inside it.
// Returns the bytes copied, 0 at or past the end, and -1 on failure. Padding a short block is left
// to the caller.
int64_t TFileBuffer::lies(int64_t offset)
{
    if (!Datei.isOpen() || offset < 0)
        return -1;
    // What the file can still supply at this offset, so that a short last block already in the
    // window does not cause another read.
    const int64_t gewollt = std::min<int64_t>(kFileBlockSize,
                                              std::max<int64_t>(0, Dateigroesse - offset));
    const int64_t cacheEnde = FCacheStart + int64_t(FCache.size());
    if (gewollt == 0 || offset < FCacheStart || offset + gewollt > cacheEnde) {
        // Reads go through a larger window; the blocks handed out stay 2048 bytes.
        // A reader walking backwards (verse lists are often filtered from
        // their end) gets the window ending at the block, not starting there.
        int64_t start = offset;
        // With the window starting at 131072 and the block at 129024, start becomes 129024 + 2048
        // - 65536 = 65536. The window then ends at 131072, and the next 31 blocks backwards need
        // no read.
        if (gewollt > 0 && offset < FCacheStart && offset + kLeseFenster > FCacheStart)
            start = std::max<int64_t>(0, offset + gewollt - kLeseFenster);
        FCache.resize(kLeseFenster);
        qint64 n = -1;
        if (Datei.seek(start))
            n = Datei.read(reinterpret_cast<char *>(FCache.data()), qint64(FCache.size()));
        // Shrinks the window to what was really read. After a failure it is empty, so a later call
        // cannot take old bytes for file content.
        FCache.resize(size_t(std::max<qint64>(n, 0)));
        FCacheStart = start;
        if (n < 0)
            return -1;
    }
    const int64_t n = std::min<int64_t>(kFileBlockSize,
                                        FCacheStart + int64_t(FCache.size()) - offset);
    if (n > 0)
        std::memcpy(Puffer.data(), FCache.data() + (offset - FCacheStart), size_t(n));
    return std::max<int64_t>(n, 0);
}

// The mapped block that starts at `start`: what lies would copy into Puffer.
void TFileBuffer::setzeBlock(int64_t start)
{
    // A start at or past the file end gives length 0; LiesByte then returns the end mark without
    // touching the mapping.
    FBlockStart = start;
    FBlockLaenge = int32_t(std::clamp<int64_t>(Dateigroesse - start, 0, kFileBlockSize));
    freigebenVor(start);
}

// A reader going forward hands the pages far behind it back to the page
// cache, so that reading a whole work does not keep all of it resident.
void TFileBuffer::freigebenVor(int64_t Pos)
{
    constexpr int64_t kAbstand = int64_t(512) << 10;
    const auto seite = int64_t(seitenGroesse());
    // Going back touches pages already released, and the system loads them again from the file.
    // The mark follows to the start of that page, so they are released once more on the way
    // forward.
    if (Pos < FFreiAb) {
        FFreiAb = Pos - Pos % seite;
        return;
    }
    // Waits for 1 MiB to collect before releasing, to save system calls. From mark 0, position
    // 1048576 releases the first 524288 bytes; the next release comes at 1572864.
    if (Pos - FFreiAb < 2 * kAbstand)
        return;
    // Rounded down to a page, because madvise needs a page-aligned start and this value becomes
    // the next one.
    const int64_t bis = (Pos - kAbstand) - (Pos - kAbstand) % seite;
    madvise(const_cast<uint8_t *>(FAbbild) + FFreiAb, size_t(bis - FFreiAb), MADV_DONTNEED);
    FFreiAb = bis;
}

// Reads the block at FLesePos and moves on by the bytes the file really supplied, so at the end
// the position stops. A read error is treated like the end of the file: the block consists of end
// marks.
void TFileBuffer::leseBlock()
{
    if (FAbbild) {
        setzeBlock(FLesePos);
        FLesePos += FBlockLaenge;
        return;
    }
    int64_t n = lies(FLesePos);
    if (n < 0)
        n = 0;
    FLesePos += n;
    std::memset(Puffer.data() + n, kDateiendeByte, size_t(kFileBlockSize - n));
}

void TFileBuffer::NaechsterBlock()
{
    leseBlock();
    PosImBlock = 0;
    ++BlockNr;
    FGeladen = BlockNr;
}

// Mapped full blocks are returned in place; otherwise the result points into Puffer and holds
// until the next load overwrites it.
const uint8_t *TFileBuffer::Block()
{
    if (!FAbbild)
        return Puffer.data();
    if (FBlockLaenge == kFileBlockSize)
        return FAbbild + FBlockStart;
    // The short last block: its padding is not in the file.
    std::memcpy(Puffer.data(), FAbbild + FBlockStart, size_t(FBlockLaenge));
    std::memset(Puffer.data() + FBlockLaenge, kDateiendeByte,
                size_t(kFileBlockSize - FBlockLaenge));
    return Puffer.data();
}

// Handles what Vorruecken cannot do inside the current block. It works on the mapping without
// copying, so it must not be used while reading through the window.
void TFileBuffer::vorrueckenNeu(int64_t N)
{
    const int64_t p = Position() + N;
    // A read that ends on a block edge stays at the end of its block, as
    // the byte reader does until it needs the next one.
    int64_t block = p / kFileBlockSize;
    int32_t imBlock = int32_t(p % kFileBlockSize);
    // From position 2000, N = 2096 leads to 4096, which becomes block 1 with offset 2048 rather
    // than block 2 with offset 0. Position() is the same either way, and the next LiesByte loads
    // block 2.
    if (imBlock == 0 && block > 0 && N > 0) {
        --block;
        imBlock = kFileBlockSize;
    }
    if (block != BlockNr) {
        setzeBlock(block * kFileBlockSize);
        // Keeps sequential reading in step, so that NaechsterBlock continues right after this
        // block.
        FLesePos = FBlockStart + FBlockLaenge;
    }
    FGeladen = block;
    BlockNr = int32_t(block);
    PosImBlock = imBlock;
}

// Reached when P is not in the loaded block. The target block must hold at least one byte: the end
// of a 3000-byte file lies in block 1 and is accepted, while the end of a 4096-byte file would
// start the empty block 2 and is a read error.
void TFileBuffer::positioniereNeu(int64_t P)
{
    const int64_t block = P >= 0 ? P / kFileBlockSize : -1;
    int64_t n = -1;
    // BlockNr has 32 bits, so a larger block number is refused instead of being cut off.
    if (P >= 0 && block <= INT32_MAX) {
        if (FAbbild)
            n = std::clamp<int64_t>(Dateigroesse - block * kFileBlockSize, 0, kFileBlockSize);
        else
            n = lies(block * kFileBlockSize);
    }
    if (n <= 0) {
        SetzeFehlerMitText(feLesefehler, Dateiname);
        BlockNr = 65535;
        PosImBlock = 65535;
        FGeladen = -1;
        return;
    }
    if (FAbbild)
        setzeBlock(block * kFileBlockSize);
    else
        std::memset(Puffer.data() + n, kDateiendeByte, size_t(kFileBlockSize - n));
    BlockNr = int32_t(block);
    PosImBlock = int32_t(P % kFileBlockSize);
    FGeladen = block;
    FLesePos = block * kFileBlockSize + n;
}

// --- Copying -----------------------------------------------------------------

bool DateiKopieren(const QString &Quelle, const QString &Ziel)
{
    // Clears an earlier error, so the result depends on this copy alone.
    SetzeFehler(0);
    const QString q = resolveFileName(Quelle);
    // A folder of that name is reported as a missing file too.
    if (!QFileInfo(q).isFile()) {
        SetzeFehlerMitText(feDateiFehlt, Quelle);
        return false;
    }
    return copyResultToError(copyFileAtomically(q, resolveFileName(Ziel)), Quelle, Ziel)
           && HoleFehler() == 0;
}

// Carries over access and modification time, with nanoseconds where the file system keeps them.
// This is best effort: the result is true even when the source is missing or the times cannot be
// set.
bool DateiDatumKopieren(const QString &Quelle, const QString &Ziel)
{
    struct stat st {};
    if (::stat(QFile::encodeName(resolveFileName(Quelle)).constData(), &st) != 0)
        return true;
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::utimensat(AT_FDCWD, QFile::encodeName(resolveFileName(Ziel)).constData(), times, 0);
    return true;
}

bool DateiKopierenWennNeuer(const QString &Quelle, const QString &Ziel)
{
    return copyIfNewer(Quelle, Ziel) != CopyOutcome::Failed;
}

// Joins the sources in the order given, skipping empty names. The target appears under its name at
// commit, so a failure on the way leaves an existing target as it was.
bool DateienVerbinden(const QString &Quelle1, const QString &Quelle2, const QString &Quelle3,
                      const QString &Quelle4, const QString &Ziel)
{
    const QString ziel = resolveFileName(Ziel);
    QSaveFile out(ziel);
    if (!out.open(QIODevice::WriteOnly)) {
        setWriteError(feDateiFehlt, Ziel, ziel);
        return false;
    }
    bool ok = true;
    std::array<char, 32768> block{};
    for (const QString &q : {Quelle1, Quelle2, Quelle3, Quelle4}) {
        if (q.isEmpty())
            continue;
        QFile in;
        if (!DateiLesenOeffnen(in, q)) {
            ok = false;
            break;
        }
        for (;;) {
            const qint64 n = in.read(block.data(), qint64(block.size()));
            if (n < 0) {
                SetzeFehlerMitText(feLesefehler, q);
                ok = false;
                break;
            }
            if (n == 0)
                break;
            if (out.write(block.data(), n) != n) {
                setWriteError(feSchreibfehler, Ziel, ziel);
                ok = false;
                break;
            }
        }
        if (!ok)
            break;
    }
    if (!ok) {
        out.cancelWriting();
        return false;
    }
    if (!out.commit()) {
        setWriteError(feSchreibfehler, Ziel, ziel);
        return false;
    }
    // Unlike DateiKopieren, this function does not clear the last error first, so one still set
    // from before the call makes the result false although the target was written.
    return HoleFehler() == 0;
}

int DateienLoeschen(const QString &Maske, const QString &Ordner)
{
    const QFileInfoList entries = platform::listFolder(resolveFileName(Ordner), Maske,
                                                       platform::EntryKinds::Files);
    // Removing a symbolic link removes the link itself, never its target.
    for (const QFileInfo &fi : entries)
        QFile::remove(fi.absoluteFilePath());
    // Counts the matches found, including files that could not be removed.
    return int(entries.size());
}

int DateienKopieren(const QString &Maske, const QString &Quelle, const QString &Ziel)
{
    ErzeugeVerzeichnis(Ziel);
    const QFileInfoList entries = platform::listFolder(resolveFileName(Quelle), Maske,
                                                       platform::EntryKinds::Files);
    // The result counts matches as well, so files skipped as up to date or failed are included.
    for (const QFileInfo &fi : entries)
        DateiKopierenWennNeuer(fi.absoluteFilePath(), Ziel + QLatin1Char('/') + fi.fileName());
    return int(entries.size());
}

bool ErzeugeVerzeichnis(const QString &Ordner)
{
    if (Ordner.isEmpty())
        return false;
    const QString o = resolveFileName(Ordner);
    ForceDirectory(o);
    // Judged by what is on disk afterwards, so a folder that existed before counts as success.
    return QFileInfo(o).isDir();
}

// "daten", "werk" and "inf" give "daten/werk.inf". Ext comes without its dot; an empty folder or
// extension adds no separator.
QString DateinameBauen(const QString &Ordner, const QString &Name, const QString &Ext)
{
    QString r;
    if (!Ordner.isEmpty()) {
        r = Ordner;
        if (!r.endsWith(QLatin1Char('/')))
            r += QLatin1Char('/');
    }
    r += Name;
    if (!Ext.isEmpty())
        r += QLatin1Char('.') + Ext;
    return r;
}

// --- Document kinds ------------------------------------------------------------

int DokumentArtCode(const QString &Ext)
{
    const QString e = Ext.toLower();
    if (e == QLatin1String("hed"))
        return 0;
    if (e == QLatin1String("txt"))
        return 1;
    if (e == QLatin1String("rtf"))
        return 3;
    if (e == QLatin1String("txm"))
        return 4;
    if (e == QLatin1String("htm") || e == QLatin1String("html"))
        return 5;
    if (e == QLatin1String("doc"))
        return 6;
    if (e == QLatin1String("docx"))
        return 9;
    if (e == QLatin1String("txu"))
        return 11;
    return -1;
}

void DateiArtAnhandExtension(const QString &FileName, TDateiArt &Art)
{
    const QString name = platform::normalizeSeparators(FileName);
    const QString base = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    // Searched in the last component alone, so the dot in "v1.2/liesmich" is not taken for an
    // extension.
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    const int code = dot < 0 ? -1 : DokumentArtCode(base.mid(dot + 1));
    // An unknown extension gets the same kind as "txt"; the cleared flag is what tells the two
    // apart.
    if (code < 0) {
        Art.Art = 1;
        Art.Flags = 0;
    } else {
        Art.Art = int16_t(code);
        Art.Flags = kDateiArtBekannt;
    }
}

// Guesses properties of a text from at most its first 65535 bytes and returns them as a set of
// flags. 0 stands for no findings as well as for a file that is empty or cannot be opened.
uint32_t TextDateiArtErmitteln(const QString &FileName)
{
    QFile f;
    if (!DateiLesenOeffnen(f, FileName))
        return 0;
    QByteArray data = f.read(65535);
    if (data.isEmpty())
        return 0;
    // The last byte read gives way to a terminator, so it takes no part in the tests below.
    data[data.size() - 1] = 0;
    const auto *b = reinterpret_cast<const uint8_t *>(data.constData());
    const qsizetype n = data.size();

    static constexpr uint8_t ansi[] = {0xE4, 0xF6, 0xFC, 0xC4, 0xD6, 0xDC, 0xE8, 0xF2, 0xE0, 0xF3};
    static constexpr uint8_t oem[] = {0x84, 0x94, 0x81, 0x8E, 0x99, 0x9A, 0x8A, 0x95};
    int nAnsi = 0, nOem = 0;
    for (qsizetype i = 1; i < n - 1; ++i) {
        if (std::memchr(ansi, b[i], sizeof ansi))
            ++nAnsi;
        if (std::memchr(oem, b[i], sizeof oem))
            ++nOem;
    }
    uint32_t flags = 0;
    // A strict majority is needed: a text with no hits in either table, such as plain ASCII, stays
    // 0 to 0 and keeps the flag clear.
    if (nOem > nAnsi)
        flags |= kTextArtOemUmlaute;
    if (n >= 5) {
        bool digits = true;
        for (int i = 0; i < 5; ++i)
            digits = digits && b[i] >= '0' && b[i] <= '9';
        if (digits)
            flags |= kTextArtZiffernAnfang;
    }
    // The word searches stop at the first zero byte, while the counts above run over the whole
    // block.
    const QByteArrayView text(data.constData(), qstrnlen(data.constData(), size_t(n)));
    if (text.contains("|V") || text.contains("[EVT_Data]"))
        flags |= kTextArtEvtDaten;
    if (text.contains("cristou") || text.contains("epoihsen"))
        flags |= kTextArtGriechisch;
    return flags;
}

// Opens without the retry and without setting the last error. A file shorter than three bytes
// simply fails the comparison.
bool HatUtf8Bom(const QString &FileName)
{
    QFile f(resolveFileName(FileName));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(3) == QByteArray("\xEF\xBB\xBF");
}

// --- Component files ----------------------------------------------------------

QStringList TKomponenteFileHelper::LeseDateienAusInf(const QString &Inf)
{
    const QString name = resolveFileName(Inf);
    if (!QFileInfo(name).isFile()) {
        SetzeFehlerMitText(feDateiFehlt, Inf);
        return {};
    }
    QStringList lines;
    // Exceptions from the ini reader end here and become a read error, so callers need to check
    // just the last error. An empty list by itself can also mean an empty section.
    try {
        auto ini = CreateFileIni(name);
        ini->SetCurSubKey(QStringLiteral("Dateien"));
        ini->ReadSectionValues(lines);
    } catch (const std::exception &) {
        SetzeFehlerMitText(feLesefehler, Inf);
        return {};
    }
    QStringList result;
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Cut at the first "=", so "1=a=b" gives "a=b"; a line without "=" is taken whole.
        result << platform::normalizeSeparators(eq < 0 ? line : line.mid(eq + 1));
    }
    return result;
}

bool TKomponenteFileHelper::CopyComponent(const QString &ASourceDir, const QString &ADestDir,
                                          const QString &AKompName)
{
    // Does nothing while an earlier error is pending. False can therefore mean an error or that
    // every target was current; the last error tells which.
    if (HoleFehler() != 0)
        return false;
    QString source = platform::normalizeSeparators(ASourceDir);
    if (!source.isEmpty() && !source.endsWith(QLatin1Char('/')))
        source += QLatin1Char('/');
    const QString inf = source + AKompName + QStringLiteral(".inf");
    const QStringList files = LeseDateienAusInf(inf);
    if (HoleFehler() != 0)
        return false;
    // The whole list is checked before the first folder is created, so a refused component leaves
    // the target untouched.
    for (const QString &f : files) {
        if (!isSafeRelativeName(f)) {
            GlobalLog(QStringLiteral("Unzulässiger Dateiname in ") + inf + QStringLiteral(": ")
                      + f);
            SetzeFehlerMitText(feDateiDefekt, inf);
            return false;
        }
    }
    QString dest = platform::normalizeSeparators(ADestDir);
    if (dest.endsWith(QLatin1Char('/')))
        dest.chop(1);
    ErzeugeVerzeichnis(dest);
    bool copied = false;
    for (const QString &f : files) {
        const QString target = dest + QLatin1Char('/') + f;
        const qsizetype slash = target.lastIndexOf(QLatin1Char('/'));
        // A listed name may contain subfolders, such as "bilder/karte.txt", and the copy needs the
        // target folder to exist.
        ErzeugeVerzeichnis(target.left(slash));
        if (copyIfNewer(source + f, target) == CopyOutcome::Copied)
            copied = true;
    }
    return copied;
}
