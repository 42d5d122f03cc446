/*
 * Carries the program's binary data over a QIODevice that stays owned by the caller. Constructing
 * a TDskStream already moves the device: reading consumes the signature, writing emits it, so the
 * device must stand at the signature at that moment. The version found there then decides how
 * ReadStringM decodes strings and how many bytes ReadStelle takes. Plain reads tolerate a short
 * stream and yield zeros or shortened text, while ReadStringUtf8 raises EReadError.
 */
#include "textengine/format/bib_stream.h"

#include "core/byte_order.h"
#include "core/code_pages.h"
#include "core/vocabulary/last_error.h"

#include <QIODevice>

#include <algorithm>

namespace {

// Length of kStreamSignaturKennung including its trailing blank; both must change together, since
// the version text starts right behind it.
constexpr int kSignaturKennungLaenge = 21;

} // namespace

// --- TStreamBase ------------------------------------------------------------

TStreamBase::TStreamBase(QIODevice *AStream) : FStream(AStream) {}

int64_t TStreamBase::Position() const { return FStream ? FStream->pos() : 0; }

void TStreamBase::SetPosition(int64_t P)
{
    if (FStream)
        FStream->seek(P);
}

// A device error (-1) is reported as 0 bytes, so callers notice a failure or a short read only by
// comparing the result with Count.
int32_t TStreamBase::ReadB(void *Buffer, int32_t Count)
{
    if (!FStream || Count <= 0)
        return 0;
    const qint64 n = FStream->read(static_cast<char *>(Buffer), Count);
    return n < 0 ? 0 : static_cast<int32_t>(n);
}

int32_t TStreamBase::WriteB(const void *Buffer, int32_t Count)
{
    if (!FStream || Count <= 0)
        return 0;
    const qint64 n = FStream->write(static_cast<const char *>(Buffer), Count);
    return n < 0 ? 0 : static_cast<int32_t>(n);
}

// --- TExtStream -------------------------------------------------------------

TExtStream::TExtStream(QIODevice *AStream) : TStreamBase(AStream) {}

// Compares as text, not number by number, so the parts of a version need equal widths. An empty
// version, from a stream without a signature, is below every non-empty minimum.
bool TExtStream::CheckVersion(const QString &MinVersion) const
{
    return QString::compare(FSignaturVersion, MinVersion, Qt::CaseSensitive) >= 0;
}

bool TExtStream::CheckVersionValid(const QString &ExeVersion) const
{
    return !FSignaturVersion.isEmpty()
           && QString::compare(FSignaturVersion, ExeVersion, Qt::CaseSensitive) <= 0;
}

// A sequential device has no usable size, so only the bytes that have already arrived count there.
// Otherwise a position behind the end gives 0, not a negative length.
int64_t TExtStream::Restlaenge() const
{
    if (!FStream)
        return 0;
    if (FStream->isSequential())
        return FStream->bytesAvailable();
    return std::max<int64_t>(0, FStream->size() - FStream->pos());
}

void TExtStream::readChecked(void *Buffer, int32_t Count)
{
    if (ReadB(Buffer, Count) != Count)
        throw EReadError("Stream read error");
}

// At the end of the stream this returns 0 without an error.
uint8_t TExtStream::ReadByte()
{
    uint8_t b = 0;
    ReadB(&b, 1);
    return b;
}

int32_t TExtStream::ReadInt()
{
    uint8_t b[4] = {0, 0, 0, 0};
    ReadB(b, 4);
    return getI32(b);
}

// One length byte, then up to 255 ANSI bytes; if fewer arrive, the text is cut to those received.
QString TExtStream::ReadStringAlsShort()
{
    const uint8_t n = ReadByte();
    QByteArray bytes(n, '\0');
    const int32_t got = ReadB(bytes.data(), n);
    bytes.truncate(got);
    return ansiToUnicode(bytes);
}

QString TExtStream::ReadStringUtf8()
{
    uint8_t b[4];
    readChecked(b, 4);
    const int32_t n = getI32(b);
    if (n <= 0)
        return QString();
    // The count comes from the stream: never allocate more than is there.
    if (n > Restlaenge())
        throw EReadError("Stream read error");
    QByteArray bytes(n, Qt::Uninitialized);
    readChecked(bytes.data(), n);
    return QString::fromUtf8(bytes);
}

QString TExtStream::ReadStringM() { return FNeuerString ? ReadStringUtf8() : ReadStringAlsShort(); }

void TExtStream::WriteByte(uint8_t B) { WriteB(&B, 1); }

void TExtStream::WriteInt(int32_t L)
{
    uint8_t b[4];
    put32(b, uint32_t(L));
    WriteB(b, 4);
}

// The length has to fit one byte, so 300 ANSI bytes are cut to the first 255.
void TExtStream::WriteStringAlsShort(const QString &S)
{
    QByteArray bytes = unicodeToAnsi(S);
    if (bytes.size() > 255)
        bytes.truncate(255);
    WriteByte(static_cast<uint8_t>(bytes.size()));
    WriteB(bytes.constData(), static_cast<int32_t>(bytes.size()));
}

// The count is in bytes, not characters: a single "ä" is written with count 2.
void TExtStream::WriteStringUtf8(const QString &S)
{
    const QByteArray bytes = S.toUtf8();
    WriteInt(static_cast<int32_t>(bytes.size()));
    WriteB(bytes.constData(), static_cast<int32_t>(bytes.size()));
}

// --- TDskStream -------------------------------------------------------------

TDskStream::TDskStream(QIODevice *AStream, TReadWriteDirection ADir)
    : TExtStream(AStream), FDir(ADir)
{
    if (ADir == rwdRead) {
        // A stream without a signature has lost its first bytes to this read:
        // it is read in the oldest format from here on.
        const QString sig = ReadStringAlsShort();
        if (sig.left(kSignaturKennungLaenge) != QLatin1String(kStreamSignaturKennung)
            || sig.size() < kSignaturKennungLaenge) {
            // With the version empty, FNeuerString becomes false below and ReadStringM expects
            // short strings.
            FVersion = 0;
            FSignaturVersion.clear();
        } else {
            FSignaturVersion = sig.mid(kSignaturKennungLaenge);
            if (FSignaturVersion == QLatin1String("8.00.2"))
                FSignaturVersion.prepend(QLatin1Char('0'));
        }
        FNeuerString = CheckVersion(QLatin1String(kStreamVersionUtf8));
    } else {
        // The signature is a short string in every version, so a reader can decode it before it
        // knows the encoding of the rest.
        WriteStringAlsShort(QLatin1String(kStreamSignaturKennung) + QLatin1String(kStreamVersion));
        FSignaturVersion = QLatin1String(kStreamVersion);
        FNeuerString = true;
    }
}

// --- TBibStream -------------------------------------------------------------

TBibStream::TBibStream(QIODevice *AStream, std::shared_ptr<IWerkRepository> AWerkRepository,
                       TReadWriteDirection ADir)
    : TDskStream(AStream, ADir), FWerkRepository(std::move(AWerkRepository))
{}

// Writes seven bytes, a four-byte Bible number and then B, K and V. The slot U holds only for the
// running program, so it is translated; without a repository 0 is written.
void TBibStream::WriteStelle(const TStelle &St)
{
    WriteInt(FWerkRepository ? FWerkRepository->Get(static_cast<uint8_t>(St.U)) : 0);
    WriteByte(St.B);
    WriteByte(St.K);
    WriteByte(St.V);
}

TStelle TBibStream::ReadStelle()
{
    TStelle St{};
    if (CheckVersion(QLatin1String(kStreamVersion))) {
        const int32_t bibNr = ReadInt();
        // A work that is no longer loaded reads as slot 0, without an error:
        // the reader goes on through the rest of its record (a desktop holds
        // the records of all its windows one after another).
        St.U = FWerkRepository ? FWerkRepository->Get(bibNr) : 0;
        St.B = ReadByte();
        St.K = ReadByte();
        St.V = ReadByte();
    } else {
        St.U = ReadByte();
        St.B = ReadByte();
        St.K = ReadByte();
        St.V = ReadByte();
    }
    return St;
}

// Takes eight plain bytes in every version, Von before Bis; unlike in ReadStelle, U is not
// translated through the repository.
TStellenBereich TBibStream::ReadStellenBereich()
{
    TStellenBereich SB{};
    SB.Von.U = ReadByte();
    SB.Von.B = ReadByte();
    SB.Von.K = ReadByte();
    SB.Von.V = ReadByte();
    SB.Bis.U = ReadByte();
    SB.Bis.B = ReadByte();
    SB.Bis.K = ReadByte();
    SB.Bis.V = ReadByte();
    return SB;
}

void TBibStream::WriteStellenBereich(const TStellenBereich &SB)
{
    const uint8_t b[8] = {SB.Von.U, SB.Von.B, SB.Von.K, SB.Von.V,
                          SB.Bis.U, SB.Bis.B, SB.Bis.K, SB.Bis.V};
    WriteB(b, 8);
}

// A replaceable function object; note that it takes the direction before the repository, the
// reverse of the TBibStream constructor.
TNeuerBibStream NeuerBibStream = [](QIODevice *AStream, TReadWriteDirection ADir,
                                    std::shared_ptr<IWerkRepository> AWerkRepository) {
    return std::shared_ptr<IBibStream>(
        std::make_shared<TBibStream>(AStream, std::move(AWerkRepository), ADir));
};
