#pragma once
// The program's own INI engine. The whole file lives in memory as ordered
// sections of verbatim lines: lines it does not understand (comments, lines
// without "=") stay where they were, and the file is written back only when
// something changed, as UTF-8 with a byte-order mark and CR LF.
//
// Every key operation works on the current section (`CurSubKey`).

#include "core/string_lists.h"
#include "core/text_codec.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

// A settings or data file that cannot be read or written: the error number
// (19 reading, 20 writing) and the file, for the message.
class EIniFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    EIniFileError(const std::string &What, int32_t Nr, const QString &Datei)
        : std::runtime_error(What), FNr(Nr), FDatei(Datei)
    {
    }
    int32_t Nr() const { return FNr; }
    const QString &Datei() const { return FDatei; }

private:
    int32_t FNr = 19;
    QString FDatei;
};

class IPreIni {
public:
    virtual ~IPreIni() = default;
    virtual QString CurSubKey() const = 0;
    virtual void SetCurSubKey(const QString &Value) = 0;
};

class IIni : public virtual IPreIni {
public:
    virtual bool HasChanged() const = 0;
    virtual void SetHasChanged(bool Value) = 0;
    virtual QString ReadString(const QString &aKey, const QString &aDefault) = 0;
    virtual void WriteString(const QString &aKey, const QString &aValue) = 0;
    virtual int32_t ReadInteger(const QString &aKey, int32_t aDefault) = 0;
    virtual void WriteInteger(const QString &aKey, int32_t aValue) = 0;
    virtual bool ReadBool(const QString &aKey, bool aDefault) = 0;
    virtual void WriteBool(const QString &aKey, bool aValue) = 0;
    // Appends the key of every line of the section ("" for a line without "=").
    virtual void ReadSection(const QString &aSection, QStringList &aStrings) = 0;
    virtual IStringList ReadSection(const QString &aSection) = 0;
    // Replaces `Strings` by the section names in file order.
    virtual void ReadSections(QStringList &Strings) = 0;
    // Appends the lines of the current section.
    virtual void ReadSectionValues(QStringList &aStrings) = 0;
    virtual IStringList ReadSectionValues() = 0;
    virtual void EraseSection(const QString &aSection) = 0;
    virtual void DeleteValue(const QString &aKey) = 0;
    // Replaces `aStrings` by the text form of the whole file.
    virtual void ReadAll(QStringList &aStrings) = 0;
    virtual void AppendFromStringList(const QStringList &AIniStringList) = 0;
    virtual void WriteSectionValues(const QString &aSection, const QStringList &aStrings) = 0;
    virtual void ReadNumberedList(QStringList &Strings, const QString &Deflt) = 0;
    virtual void WriteNumberedList(const QStringList &Strings) = 0;
    virtual void Clear() = 0;
};

class IFileIni : public virtual IIni {
public:
    // Raises EIniFileError when the file exists but cannot be read.
    virtual void AppendFromFile(const QString &aName) = 0;
    // Raises EIniFileError when the file cannot be written; nothing changes then.
    virtual void FlushFile() = 0;
    virtual TextEncoding Encoding() const = 0;
    virtual void SetEncoding(TextEncoding Value) = 0;
    virtual QString FileName() const = 0;
};

// One section: its name and its lines as they came from the file.
struct TIniSection {
    QString name;
    QStringList lines;
};

class TSectionList {
public:
    qsizetype Count() const { return qsizetype(FSections.size()); }
    TIniSection &operator[](qsizetype i) { return FSections[size_t(i)]; }
    const TIniSection &operator[](qsizetype i) const { return FSections[size_t(i)]; }
    QStringList &SectionItems(qsizetype i) { return FSections[size_t(i)].lines; }

    // -1 when absent; the search starts at the last hit.
    qsizetype IndexOf(const QString &name);
    qsizetype Add(const QString &name);
    void Delete(qsizetype i);
    void Clear();
    // Drops every later section whose name equals an earlier one; true when any went.
    bool EraseDuplicates();

private:
    std::vector<TIniSection> FSections;
    qsizetype FPrevIndex = 0;
};

class TIniBase {
public:
    virtual ~TIniBase() = default;
};

class TPreIni : public TIniBase, public virtual IPreIni {
public:
    QString CurSubKey() const override { return aSection; }
    void SetCurSubKey(const QString &Value) override { aSection = Value; }
    // Writes the data back where it belongs; the in-memory forms have nowhere to write.
    virtual void FlushFile() {}

protected:
    // The current section's index, -1 when absent; with `create` an absent
    // section is appended empty.
    qsizetype findCurrentSection(bool create);

    qsizetype FPrevSectionIndex = 0;
    QString aSection;
    bool FHasChanged = false;
    TSectionList FSectionList;
};

class TBetterIni : public TPreIni {};

class TIni : public TBetterIni, public virtual IIni {
public:
    bool HasChanged() const override { return FHasChanged; }
    void SetHasChanged(bool Value) override { FHasChanged = Value; }
    QString ReadString(const QString &aKey, const QString &aDefault) override;
    void WriteString(const QString &aKey, const QString &aValue) override;
    int32_t ReadInteger(const QString &aKey, int32_t aDefault) override;
    void WriteInteger(const QString &aKey, int32_t aValue) override;
    bool ReadBool(const QString &aKey, bool aDefault) override;
    void WriteBool(const QString &aKey, bool aValue) override;
    void ReadSection(const QString &aSection, QStringList &aStrings) override;
    IStringList ReadSection(const QString &aSection) override;
    void ReadSections(QStringList &Strings) override;
    void ReadSectionValues(QStringList &aStrings) override;
    IStringList ReadSectionValues() override;
    void EraseSection(const QString &aSection) override;
    void DeleteValue(const QString &aKey) override;
    void ReadAll(QStringList &aStrings) override;
    void AppendFromStringList(const QStringList &AIniStringList) override;
    void WriteSectionValues(const QString &aSection, const QStringList &aStrings) override;
    void ReadNumberedList(QStringList &Strings, const QString &Deflt) override;
    void WriteNumberedList(const QStringList &Strings) override;
    void Clear() override;

protected:
    // The text form: every section with lines, its lines, one empty line.
    QStringList textForm() const;
};

class TFileIni : public TIni, public virtual IFileIni {
public:
    explicit TFileIni(const QString &Dateiname);
    ~TFileIni() override;

    void AppendFromFile(const QString &aName) override;
    void FlushFile() override;
    TextEncoding Encoding() const override { return FEncoding; }
    void SetEncoding(TextEncoding Value) override { FEncoding = Value; }
    QString FileName() const override { return FFileName; }

protected:
    // Flushes pending changes, drops all data and loads the named file.
    void bindFile(const QString &name);

private:
    TextEncoding FEncoding = TextEncoding::Utf8;
    QString FFileName;
};

class TStringIni : public TIni {
public:
    explicit TStringIni(const QString &AContent);
};

// The factories through which all code obtains INI objects.
extern std::function<std::shared_ptr<IFileIni>(const QString &Dateiname)> CreateFileIni;
extern std::function<std::shared_ptr<IIni>(const QString &AContent)> CreateStringIni;
