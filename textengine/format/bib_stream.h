#pragma once
// The program's own binary streams: raw blocks, typed values and strings whose
// encoding follows the format version of a signature at the start of the
// stream, and verse addresses whose slot travels as the work's Bible number.

#include "core/vocabulary/base_object.h"
#include "core/vocabulary/verse_address.h"
#include "textengine/works/work_repository.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QIODevice;

// The stream ended before a checked read got all its bytes.
class EReadError : public ETavroException {
public:
    using ETavroException::ETavroException;
};

enum class TReadWriteDirection : uint8_t { rwdRead, rwdWrite };
using enum TReadWriteDirection;

inline constexpr char kStreamSignaturKennung[] = "Qiv-Signatur Version ";
inline constexpr char kStreamVersion[] = "11.00.07.01";
// From this version on, strings read through ReadStringM are UTF-8.
inline constexpr char kStreamVersionUtf8[] = "11.00.07.00";

class IStreamBase {
public:
    virtual ~IStreamBase() = default;
    virtual int32_t ReadB(void *Buffer, int32_t Count) = 0;
    virtual int32_t WriteB(const void *Buffer, int32_t Count) = 0;
};

class IStream : public virtual IStreamBase {
public:
    virtual bool CheckVersionValid(const QString &ExeVersion) const = 0;
    virtual bool CheckVersion(const QString &MinVersion) const = 0;
    virtual uint8_t ReadByte() = 0;
    virtual int32_t ReadInt() = 0;
    virtual QString ReadStringAlsShort() = 0;
    virtual QString ReadStringUtf8() = 0;
    virtual QString ReadStringM() = 0;
    virtual void WriteByte(uint8_t B) = 0;
    virtual void WriteInt(int32_t L) = 0;
    virtual void WriteStringAlsShort(const QString &S) = 0;
    virtual void WriteStringUtf8(const QString &S) = 0;
    // Bytes left to read from the current position (readers check lengths
    // from the stream against it before they allocate).
    virtual int64_t Restlaenge() const = 0;
};

class IBibStream : public virtual IStream {
public:
    virtual void WriteStelle(const TStelle &St) = 0;
    virtual TStelle ReadStelle() = 0;
    virtual TStellenBereich ReadStellenBereich() = 0;
    virtual void WriteStellenBereich(const TStellenBereich &SB) = 0;
    // The repository that translates slots; may be empty.
    virtual std::shared_ptr<IWerkRepository> WerkRepository() const = 0;
};

class TStreamBase : public virtual IStreamBase {
public:
    explicit TStreamBase(QIODevice *AStream);
    QIODevice *GetStream() const { return FStream; }
    int64_t Position() const;
    void SetPosition(int64_t P);
    int32_t ReadB(void *Buffer, int32_t Count) override;
    int32_t WriteB(const void *Buffer, int32_t Count) override;

protected:
    QIODevice *FStream; // not owned
};

class TExtStream : public TStreamBase, public virtual IStream {
public:
    explicit TExtStream(QIODevice *AStream);

    bool CheckVersionValid(const QString &ExeVersion) const override;
    bool CheckVersion(const QString &MinVersion) const override;
    uint8_t ReadByte() override;
    int32_t ReadInt() override;
    QString ReadStringAlsShort() override;
    QString ReadStringUtf8() override;
    QString ReadStringM() override;
    void WriteByte(uint8_t B) override;
    void WriteInt(int32_t L) override;
    void WriteStringAlsShort(const QString &S) override;
    void WriteStringUtf8(const QString &S) override;
    int64_t Restlaenge() const override;

    int32_t GetVersion() const { return FVersion; }
    void SetVersion(int32_t V) { FVersion = V; }
    QString SignaturVersion() const { return FSignaturVersion; }
    bool NeuerString() const { return FNeuerString; }

protected:
    // Reads exactly Count bytes or raises EReadError.
    void readChecked(void *Buffer, int32_t Count);

    QString FSignaturVersion;
    int32_t FVersion = 0;
    bool FNeuerString = true;
};

class TDskStream : public TExtStream {
public:
    TDskStream(QIODevice *AStream, TReadWriteDirection ADir);
    TReadWriteDirection Dir() const { return FDir; }

protected:
    TReadWriteDirection FDir;
};

class TBibStream : public TDskStream, public virtual IBibStream {
public:
    TBibStream(QIODevice *AStream, std::shared_ptr<IWerkRepository> AWerkRepository,
               TReadWriteDirection ADir);

    void WriteStelle(const TStelle &St) override;
    TStelle ReadStelle() override;
    TStellenBereich ReadStellenBereich() override;
    void WriteStellenBereich(const TStellenBereich &SB) override;
    std::shared_ptr<IWerkRepository> WerkRepository() const override { return FWerkRepository; }

private:
    std::shared_ptr<IWerkRepository> FWerkRepository;
};

// The factory other subsystems create their verse-address streams through.
using TNeuerBibStream =
    std::function<std::shared_ptr<IBibStream>(QIODevice *AStream, TReadWriteDirection ADir,
                                              std::shared_ptr<IWerkRepository> AWerkRepository)>;
extern TNeuerBibStream NeuerBibStream;

// The most entries a list written to a stream may hold: its count is 16 bits.
inline constexpr int kStreamMaxAnzahl = 65535;
