/*
 * Adds typed values, a write lock and recent-file lists to the plain text entries of TFileIni.
 * Numbers, byte blocks and dimensions are turned into strings and go through ReadString and
 * WriteString. Most methods work in the current section, so the caller selects it first, while the
 * two Mru methods switch to the section they are given and leave it selected. If the file was
 * read-only when the object was created, changes stay in memory and are not flushed.
 */
#include "core/vesk_ini.h"

#include "core/code_pages.h"
#include "core/int_parse.h"
#include "platform/paths.h"

#include <QFileInfo>
#include <cstring>

namespace {

// An empty name or a file that does not exist yet counts as writable, so a new settings file can
// be created.
bool fileIsReadOnly(const QString &name)
{
    if (name.isEmpty())
        return false;
    const QString path = platform::findPathCaseInsensitive(name);
    if (path.isEmpty())
        return false;
    // The mode bits decide, so that the lock holds for a privileged user too.
    const QFileInfo info(path);
    return info.isFile() && !(info.permissions() & QFileDevice::WriteOwner);
}

} // namespace

// The lock is determined once, here. Changing the file's mode later has no effect on this object.
TVeskIni::TVeskIni(const QString &Dateiname)
    : TFileIni(Dateiname), FWriteDisabled(fileIsReadOnly(Dateiname))
{}

// During the base destructor, virtual calls no longer reach the FlushFile below, so its test
// cannot hold the lock there. Clearing the change flag does that instead.
TVeskIni::~TVeskIni()
{
    // The base destructor flushes; a locked file keeps what it holds.
    if (FWriteDisabled)
        SetHasChanged(false);
}

void TVeskIni::FlushFile()
{
    if (FWriteDisabled)
        return;
    TFileIni::FlushFile();
}

bool TVeskIni::WriteIniData(const QString &ValueName, const QString &Data)
{
    WriteString(ValueName, Data);
    return false;
}

int TVeskIni::ReadIniData(const QString &ValueName, QString &Value, const QString &Default)
{
    Value = ReadString(ValueName, Default);
    return 0;
}

// Writes two digits per byte, the high half first: the bytes 10 and 255 become "0AFF". A Size of
// zero or less gives an empty string.
QString TVeskIni::BytesToString(const void *Value, int Size) const
{
    static const char hex[] = "0123456789ABCDEF";
    const auto *bytes = static_cast<const uint8_t *>(Value);
    QString out;
    out.reserve(2 * std::max(0, Size));
    for (int i = 0; i < Size; ++i) {
        out.append(QLatin1Char(hex[bytes[i] >> 4]));
        out.append(QLatin1Char(hex[bytes[i] & 15]));
    }
    return out;
}

// The reverse of BytesToString. It fails when the number of digit pairs differs from Size or a
// pair is not a hexadecimal number.
bool TVeskIni::StringToBytes(const QString &IString, void *Value, int Size) const
{
    if (Size < 0 || IString.size() / 2 != Size)
        return false;
    // Decoding goes into a buffer first, so Value stays untouched when a later pair turns out to
    // be bad.
    QByteArray bytes(Size, Qt::Uninitialized);
    for (int k = 0; k < Size; ++k) {
        // The $ prefix makes the parser read the pair as hexadecimal, so "1F" gives 31.
        const auto v = parseDelphiInt(QStringView(u'$' + IString.mid(2 * k, 2)));
        if (!v || *v < 0 || *v > 255)
            return false;
        bytes[k] = static_cast<char>(*v);
    }
    if (Size > 0)
        std::memcpy(Value, bytes.constData(), size_t(Size));
    return true;
}

void TVeskIni::WriteBinaryData(const QString &ValueName, const void *Value, int Size)
{
    // The size is tested before anything is written, so an entry that already exists survives the
    // exception.
    if (Size > kMaxIniByteArray)
        throw EStRegIniError("Size of byte array exceeds limit");
    WriteIniData(ValueName, BytesToString(Value, Size));
}

// A missing entry yields the default as hexadecimal text, which is decoded like a stored one. Text
// of the wrong length or with bad digits leads to the copy at the end. With a Size of zero or
// less, Value is not touched.
void TVeskIni::ReadBinaryData(const QString &ValueName, const void *Default, int Size, void *Value)
{
    if (Size <= 0)
        return;
    // Larger sizes are never written; they read as the default.
    const QString text = Size <= kMaxIniByteArray
                             ? ReadString(ValueName, BytesToString(Default, Size))
                             : QString();
    if (!StringToBytes(text, Value, Size))
        std::memmove(Value, Default, size_t(Size));
}

// A trigger fires once: reading a true value sets the entry to 0, so the next read gives false. A
// false or missing value writes nothing.
bool TVeskIni::ReadTrigger(const QString &ValueName)
{
    const bool value = ReadBool(ValueName, false);
    if (value)
        WriteString(ValueName, QStringLiteral("0"));
    return value;
}

void TVeskIni::ReadDimension(TDimensions &Dimensions)
{
    // TDimensions works with ANSI text and the settings with Unicode, so both directions convert.
    Dimensions.DimensionSetAsString(
        unicodeToAnsi(ReadString(QStringLiteral("Darstellung"), QString())));
}

void TVeskIni::WriteDimension(const TDimensions &Dimensions)
{
    WriteString(QStringLiteral("Darstellung"), ansiToUnicode(Dimensions.DimensionGetAsString()));
}

void TVeskIni::WriteWord(const QString &Key, uint16_t Wert)
{
    WriteString(Key, QString::number(Wert));
}

// Pads to four digits, so 255 becomes "0x00FF". Only the digits are put in upper case, and the x
// stays small.
void TVeskIni::WriteWordHex(const QString &Key, uint16_t Wert)
{
    WriteString(Key, QStringLiteral("0x")
                         + QStringLiteral("%1").arg(Wert, 4, 16, QLatin1Char('0')).toUpper());
}

void TVeskIni::WriteLongWordHex(const QString &Key, uint32_t Wert)
{
    WriteString(Key, QStringLiteral("0x")
                         + QStringLiteral("%1").arg(Wert, 8, 16, QLatin1Char('0')).toUpper());
}

// A value outside the range is replaced by Def and not moved to the nearer limit: with 1 to 10 and
// Def 5, a stored 12 gives 5. Def itself is not checked.
int32_t TVeskIni::ReadIntegerMinMax(const QString &Key, int32_t Min, int32_t Max, int32_t Def)
{
    const int32_t v = ReadInteger(Key, Def);
    return v < Min || v > Max ? Def : v;
}

// Reads decimal numbers as well as hexadecimal ones marked with $ or x. In "0x1F" the 0 counts as
// decimal, x switches to base 16 and restarts at 0, then 1 and F give 16 + 15 = 31. Def is
// returned only for a missing or empty entry, and values beyond 32 bits wrap around.
uint32_t TVeskIni::ReadLongWord(const QString &Key, uint32_t Def)
{
    const QString text = ReadString(Key, QString());
    if (text.isEmpty())
        return Def;
    uint32_t value = 0, base = 10;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'$' || u == u'x' || u == u'X') {
            base = 16;
            value = 0;
        } else if (u >= u'0' && u <= u'9') {
            value = value * base + (u - u'0');
        } else if (u >= u'A' && u <= u'F') {
            value = value * base + (u - u'A' + 10);
        } else if (u >= u'a' && u <= u'f') {
            value = value * base + (u - u'a' + 10);
        } else {
            // Any other character restarts the number but keeps the base, so "12 34" gives 34.
            value = 0;
        }
    }
    return value;
}

void TVeskIni::SaveMruStringsToIni(const QStringList &Strings, const QString &IniSection)
{
    // Returns before the section is switched, so with a locked file the current section stays as
    // it was.
    if (FWriteDisabled)
        return;
    SetCurSubKey(IniSection);
    for (qsizetype i = 0; i < Strings.size(); ++i)
        WriteString(QStringLiteral("History%1").arg(i), Strings[i]);
}

// Reads History0 up to History(MaxLen - 1). Empty entries are skipped, so the list closes up and
// an index in it can differ from the number in the file.
void TVeskIni::LoadMruStringsFromIni(QStringList &Strings, const QString &IniSection, int MaxLen)
{
    Strings.clear();
    SetCurSubKey(IniSection);
    for (int i = 0; i < MaxLen; ++i) {
        const QString value = ReadString(QStringLiteral("History%1").arg(i), QString());
        if (!value.isEmpty())
            Strings.append(value);
    }
}

// Null until something is assigned, so users must not rely on it before then.
std::shared_ptr<IVeskIni> GlobalVeskIni;

// Held in a variable, so it can be replaced by a function that returns another IVeskIni.
std::function<std::shared_ptr<IVeskIni>(const QString &)> CreateVeskIni =
    [](const QString &Dateiname) {
        return std::shared_ptr<IVeskIni>(std::make_shared<TVeskIni>(Dateiname));
    };
