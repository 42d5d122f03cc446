/*
 * Declares the interface through which callers use the settings file and the class behind it.
 * Callers hold the interface in a shared pointer, taken from the global variable or made by the
 * factory function object. The typed helpers take a key with a value or a default, and a few are
 * answered inline by passing a fixed default to ReadBool or ReadString. The write lock is one flag
 * per object, changed by the setter and meant to be honoured when the file is flushed.
 */
#pragma once
// The settings-file object: the file form of the INI engine with typed
// helpers for the kinds of values the settings hold, and a write lock.

#include "core/ini_engine.h"
#include "core/song_dimensions.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

// Raised for byte arrays too long for the settings file.
class EStRegIniError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr int kMaxIniByteArray = 127;

// The virtual base lets an object that reaches IFileIni by several virtual paths keep a single
// copy of it. Every helper here is pure virtual, so a replacement class must supply them all.
class IVeskIni : public virtual IFileIni {
public:
    virtual bool WriteIniData(const QString &ValueName, const QString &Data) = 0;
    virtual int ReadIniData(const QString &ValueName, QString &Value, const QString &Default) = 0;
    // A void pointer carries no length, so Size alone tells how much is behind Value and must not
    // exceed it.
    virtual QString BytesToString(const void *Value, int Size) const = 0;
    virtual bool WriteDisabled() const = 0;
    virtual bool StringToBytes(const QString &IString, void *Value, int Size) const = 0;
    virtual void WriteBinaryData(const QString &ValueName, const void *Value, int Size) = 0;
    // One Size describes both Default and Value, so both buffers must hold the same kind of data.
    // Two writable buffers passed in the wrong order still compile.
    virtual void ReadBinaryData(const QString &ValueName, const void *Default, int Size,
                                void *Value) = 0;
    virtual bool ReadTrigger(const QString &ValueName) = 0;
    virtual void ReadDimension(TDimensions &Dimensions) = 0;
    virtual void WriteDimension(const TDimensions &Dimensions) = 0;
    virtual bool ReadBoolDefFalse(const QString &aKey) = 0;
    virtual bool ReadBoolDefTrue(const QString &aKey) = 0;
    // The value is 16 bits wide, so a larger integer is cut before the call: 65541 arrives as 5.
    virtual void WriteWord(const QString &Key, uint16_t Wert) = 0;
    virtual void WriteWordHex(const QString &Key, uint16_t Wert) = 0;
    virtual void WriteLongWordHex(const QString &Key, uint32_t Wert) = 0;
    // The bounds come before the default. All three have the same type, so a wrong order compiles
    // unnoticed.
    virtual int32_t ReadIntegerMinMax(const QString &Key, int32_t Min, int32_t Max,
                                      int32_t Def) = 0;
    virtual QString ReadStringNDef(const QString &Key) = 0;
    // The default is unsigned: passing -1 hands over 4294967295.
    virtual uint32_t ReadLongWord(const QString &Key, uint32_t Def) = 0;
    // The caller names the section here, whereas the single-value helpers take only a key.
    virtual void SaveMruStringsToIni(const QStringList &Strings, const QString &IniSection) = 0;
    virtual void LoadMruStringsFromIni(QStringList &Strings, const QString &IniSection,
                                       int MaxLen) = 0;
    virtual void SetWriteDisabled(bool Value) = 0;
};

class TVeskIni : public TFileIni, public virtual IVeskIni {
public:
    // A file that exists without write permission starts write-disabled.
    explicit TVeskIni(const QString &Dateiname);
    ~TVeskIni() override;

    // Nothing is written while the write lock is set.
    void FlushFile() override;

    bool WriteIniData(const QString &ValueName, const QString &Data) override;
    int ReadIniData(const QString &ValueName, QString &Value, const QString &Default) override;
    QString BytesToString(const void *Value, int Size) const override;
    bool WriteDisabled() const override { return FWriteDisabled; }
    bool StringToBytes(const QString &IString, void *Value, int Size) const override;
    void WriteBinaryData(const QString &ValueName, const void *Value, int Size) override;
    void ReadBinaryData(const QString &ValueName, const void *Default, int Size,
                        void *Value) override;
    bool ReadTrigger(const QString &ValueName) override;
    void ReadDimension(TDimensions &Dimensions) override;
    void WriteDimension(const TDimensions &Dimensions) override;
    bool ReadBoolDefFalse(const QString &aKey) override { return ReadBool(aKey, false); }
    bool ReadBoolDefTrue(const QString &aKey) override { return ReadBool(aKey, true); }
    void WriteWord(const QString &Key, uint16_t Wert) override;
    void WriteWordHex(const QString &Key, uint16_t Wert) override;
    void WriteLongWordHex(const QString &Key, uint32_t Wert) override;
    int32_t ReadIntegerMinMax(const QString &Key, int32_t Min, int32_t Max, int32_t Def) override;
    // Hands over a null QString as the default; isEmpty is true for it just as for an empty value.
    QString ReadStringNDef(const QString &Key) override { return ReadString(Key, QString()); }
    uint32_t ReadLongWord(const QString &Key, uint32_t Def) override;
    void SaveMruStringsToIni(const QStringList &Strings, const QString &IniSection) override;
    void LoadMruStringsFromIni(QStringList &Strings, const QString &IniSection,
                               int MaxLen) override;
    // Changes only the flag and flushes nothing itself, so changes that must reach the file need a
    // FlushFile before the lock is set.
    void SetWriteDisabled(bool Value) override { FWriteDisabled = Value; }

private:
    // A plain bool without synchronisation: setting it in one thread while another reads it is a
    // data race.
    bool FWriteDisabled = false;
};

// The open settings file; empty before the configuration object exists.
extern std::shared_ptr<IVeskIni> GlobalVeskIni;
// The settings-file factory; an empty name gives an object bound to no file.
extern std::function<std::shared_ptr<IVeskIni>(const QString &Dateiname)> CreateVeskIni;
