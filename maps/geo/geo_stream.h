#pragma once
// Byte streams of the map model: a memory stream that grows, a stream over a
// caller's fixed buffer, and a file stream.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <memory>

enum class TGSeekOrigin { Beginning, Current, End };

class TGStream {
public:
    virtual ~TGStream() = default;
    // Both return the number of bytes moved, which may be fewer than asked.
    virtual int64_t Read(void *Buffer, int64_t Count) = 0;
    virtual int64_t Write(const void *Buffer, int64_t Count) = 0;
    // Returns the new position.
    virtual int64_t Seek(int64_t Offset, TGSeekOrigin Origin) = 0;
    virtual int64_t Size();
    virtual void SetSize(int64_t NewSize) = 0;

    int64_t Position() { return Seek(0, TGSeekOrigin::Current); }
    void SetPosition(int64_t Pos) { Seek(Pos, TGSeekOrigin::Beginning); }
    int64_t Remaining();
    // Raise EGException when fewer bytes could be moved.
    void ReadBuffer(void *Buffer, int64_t Count);
    void WriteBuffer(const void *Buffer, int64_t Count);
    // Copies Count bytes from Source at its position; Count 0 copies the
    // whole source from its start. Returns the bytes copied.
    int64_t CopyFrom(TGStream &Source, int64_t Count);
};

// Reads and seeks over a block of memory it does not manage itself.
class TGCustomMemoryStream : public TGStream {
public:
    int64_t Read(void *Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TGSeekOrigin Origin) override;
    int64_t Size() override { return FSize; }
    const char *Memory() const { return FMemory; }

protected:
    void SetPointer(char *Ptr, int64_t Size)
    {
        FMemory = Ptr;
        FSize = Size;
    }
    char *FMemory = nullptr;
    int64_t FSize = 0;
    int64_t FPosition = 0;
};

// A memory stream that owns its bytes and grows on writing.
class TGMemoryStream : public TGCustomMemoryStream {
public:
    TGMemoryStream() = default;
    explicit TGMemoryStream(const QByteArray &bytes);
    int64_t Write(const void *Buffer, int64_t Count) override;
    void SetSize(int64_t NewSize) override;
    void Clear();
    QByteArray Bytes() const { return QByteArray(FMemory, static_cast<qsizetype>(FSize)); }
    // Whole contents; the position goes to the start.
    void LoadFromStream(TGStream &Stream);
    bool LoadFromFile(const QString &FileName);

private:
    QByteArray FData;
};

// A stream whose memory is a caller's buffer of fixed size; it never grows.
class TGBufferStream : public TGCustomMemoryStream {
public:
    TGBufferStream(void *Buffer, int64_t Len);
    // Writes nothing for a negative position or count or an empty end;
    // raises "TGBufferStream.Write: Buffer overflow" past the buffer.
    int64_t Write(const void *Buffer, int64_t Count) override;
    // The size is fixed: raises for any other size.
    void SetSize(int64_t NewSize) override;
};

enum class TGFileMode { OpenRead, OpenReadWrite, Create };

// A file opened as a stream; Open reports failure instead of raising.
class TGFileStream : public TGStream {
public:
    TGFileStream() = default;
    bool Open(const QString &FileName, TGFileMode Mode);
    bool IsOpen() const { return FFile.isOpen(); }
    void Close() { FFile.close(); }
    int64_t Read(void *Buffer, int64_t Count) override;
    int64_t Write(const void *Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TGSeekOrigin Origin) override;
    int64_t Size() override;
    void SetSize(int64_t NewSize) override;

private:
    QFile FFile;
};
