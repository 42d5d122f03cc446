/*
 * Moves bytes between callers and memory, fixed buffers or files through one stream interface. The
 * base class builds on the virtual Read, Write and Seek: CopyFrom goes through ReadBuffer and
 * WriteBuffer, which turn a short transfer into an EGException. The memory streams share a
 * pointer, size and position, and code that replaces the block must call SetPointer again.
 */
#include "maps/geo/geo_stream.h"

#include "maps/geo/geo_exception.h"

#include <algorithm>
#include <cstring>

int64_t TGStream::Size()
{
    const int64_t pos = Position();
    // Seeking to the end returns the size but moves the position, so the old one is put back
    // afterwards.
    const int64_t end = Seek(0, TGSeekOrigin::End);
    Seek(pos, TGSeekOrigin::Beginning);
    return end;
}

// A position beyond the end, which memory streams permit, gives 0.
int64_t TGStream::Remaining() { return std::max<int64_t>(0, Size() - Position()); }

void TGStream::ReadBuffer(void *Buffer, int64_t Count)
{
    // There is one Read and no retry; after a short one the position has already moved.
    if (Count != 0 && Read(Buffer, Count) != Count)
        throw EGException(QStringLiteral("Stream read error"));
}

void TGStream::WriteBuffer(const void *Buffer, int64_t Count)
{
    if (Count != 0 && Write(Buffer, Count) != Count)
        throw EGException(QStringLiteral("Stream write error"));
}

int64_t TGStream::CopyFrom(TGStream &Source, int64_t Count)
{
    // 150000 bytes go over in blocks of 65536, 65536 and 18928.
    if (Count == 0) {
        Source.SetPosition(0);
        Count = Source.Size();
    }
    const int64_t total = Count;
    char buf[65536];
    while (Count > 0) {
        const int64_t n = std::min<int64_t>(Count, sizeof buf);
        Source.ReadBuffer(buf, n);
        WriteBuffer(buf, n);
        Count -= n;
    }
    return total;
}

int64_t TGCustomMemoryStream::Read(void *Buffer, int64_t Count)
{
    if (FPosition < 0 || Count <= 0)
        return 0;
    // With size 10 and position 8, asking for 5 bytes gives 2.
    const int64_t n = std::min(Count, FSize - FPosition);
    if (n <= 0)
        return 0;
    std::memcpy(Buffer, FMemory + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return n;
}

// The position is not limited to the block; Read and Write check it when they use it.
int64_t TGCustomMemoryStream::Seek(int64_t Offset, TGSeekOrigin Origin)
{
    switch (Origin) {
    case TGSeekOrigin::Beginning:
        FPosition = Offset;
        break;
    case TGSeekOrigin::Current:
        FPosition += Offset;
        break;
    case TGSeekOrigin::End:
        FPosition = FSize + Offset;
        break;
    }
    return FPosition;
}

TGMemoryStream::TGMemoryStream(const QByteArray &bytes) : FData(bytes)
{
    // QByteArray copies share their bytes, and Write changes them directly through FMemory, so the
    // stream needs its own block.
    FData.detach();
    SetPointer(FData.data(), FData.size());
}

int64_t TGMemoryStream::Write(const void *Buffer, int64_t Count)
{
    if (FPosition < 0 || Count <= 0)
        return 0;
    const int64_t end = FPosition + Count;
    // Growing also zeroes a gap: with size 4 and position 10, writing 2 bytes gives size 12 with
    // bytes 4 to 9 zero.
    if (end > FSize)
        SetSize(end);
    std::memcpy(FMemory + FPosition, Buffer, static_cast<size_t>(Count));
    FPosition = end;
    return Count;
}

void TGMemoryStream::SetSize(int64_t NewSize)
{
    if (NewSize < 0 || NewSize > 0x7FFFFFFF)
        throw EGException(QStringLiteral("Out of memory while expanding memory stream"));
    const int64_t old = FSize;
    FData.resize(static_cast<qsizetype>(NewSize));
    if (NewSize > old)
        std::memset(FData.data() + old, 0, static_cast<size_t>(NewSize - old));
    // Resizing may move the bytes, so the pointer is taken anew.
    SetPointer(FData.data(), NewSize);
    if (FPosition > NewSize)
        FPosition = NewSize;
}

void TGMemoryStream::Clear()
{
    FData.clear();
    SetPointer(nullptr, 0);
    FPosition = 0;
}

void TGMemoryStream::LoadFromStream(TGStream &Stream)
{
    Stream.SetPosition(0);
    const int64_t n = Stream.Size();
    SetSize(n);
    Stream.ReadBuffer(FMemory, n);
    FPosition = 0;
}

bool TGMemoryStream::LoadFromFile(const QString &FileName)
{
    QFile f(FileName);
    // When the file cannot be opened, the old contents and position stay.
    if (!f.open(QIODevice::ReadOnly))
        return false;
    FData = f.readAll();
    SetPointer(FData.data(), FData.size());
    FPosition = 0;
    return true;
}

TGBufferStream::TGBufferStream(void *Buffer, int64_t Len)
{
    SetPointer(static_cast<char *>(Buffer), Len);
}

int64_t TGBufferStream::Write(const void *Buffer, int64_t Count)
{
    if (FPosition < 0 || Count < 0 || FPosition + Count <= 0)
        return 0;
    // Checked before copying, so an overflow leaves the buffer unchanged: 3 bytes at position 6 of
    // 8 raise.
    if (FPosition + Count > FSize)
        throw EGException(QStringLiteral("TGBufferStream.Write: Buffer overflow"));
    std::memcpy(FMemory + FPosition, Buffer, static_cast<size_t>(Count));
    FPosition += Count;
    return Count;
}

void TGBufferStream::SetSize(int64_t NewSize)
{
    if (NewSize != FSize)
        throw EGException(QStringLiteral("TGBufferStream.Write: Buffer overflow"));
}

bool TGFileStream::Open(const QString &FileName, TGFileMode Mode)
{
    FFile.close();
    FFile.setFileName(FileName);
    switch (Mode) {
    case TGFileMode::OpenRead:
        return FFile.open(QIODevice::ReadOnly);
    case TGFileMode::OpenReadWrite:
        return FFile.open(QIODevice::ReadWrite);
    case TGFileMode::Create:
        return FFile.open(QIODevice::ReadWrite | QIODevice::Truncate);
    }
    return false;
}

int64_t TGFileStream::Read(void *Buffer, int64_t Count)
{
    if (Count <= 0)
        return 0;
    const qint64 n = FFile.read(static_cast<char *>(Buffer), Count);
    // Qt reports an error as -1; as 0 it counts as a short read, which ReadBuffer raises.
    return n < 0 ? 0 : n;
}

int64_t TGFileStream::Write(const void *Buffer, int64_t Count)
{
    if (Count <= 0)
        return 0;
    const qint64 n = FFile.write(static_cast<const char *>(Buffer), Count);
    return n < 0 ? 0 : n;
}

int64_t TGFileStream::Seek(int64_t Offset, TGSeekOrigin Origin)
{
    int64_t target = Offset;
    if (Origin == TGSeekOrigin::Current)
        target = FFile.pos() + Offset;
    else if (Origin == TGSeekOrigin::End)
        target = FFile.size() + Offset;
    // A target before the start is ignored and the unchanged position returned, unlike in the
    // memory streams.
    if (target >= 0)
        FFile.seek(target);
    return FFile.pos();
}

int64_t TGFileStream::Size() { return FFile.size(); }

void TGFileStream::SetSize(int64_t NewSize)
{
    if (!FFile.resize(NewSize))
        throw EGException(QStringLiteral("Stream write error"));
}
