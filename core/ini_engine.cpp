/*
 * Splits INI text into sections of raw lines, answers reads and writes by scanning those lines,
 * and joins them back into text for saving. A key operation finds the section named by aSection
 * and then the first line with the key, so the lines themselves are the only store of values.
 * Edits to lines set FHasChanged, and TFileIni::FlushFile writes only while that flag is set.
 * Loading goes from bytes through decoding and line splitting into AppendFromStringList; saving
 * takes the reverse way through textForm.
 */
#include "core/ini_engine.h"

#include "core/int_parse.h"
#include "core/vocabulary/last_error.h"
#include "platform/paths.h"

#include <QFileInfo>
#include <QSet>

namespace {

bool sameName(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// The key of a line is the text before its first "="; a line without one has none.
bool lineHasKey(const QString &line, const QString &key)
{
    // Blanks count as part of the key: "Width =5" has its "=" at position 6 and so does not match
    // the five letters of "Width".
    const qsizetype eq = line.indexOf(u'=');
    return eq >= 0 && eq == key.size()
           && QStringView(line).first(eq).compare(key, Qt::CaseInsensitive) == 0;
}

qsizetype findKey(const QStringList &lines, const QString &key)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lineHasKey(lines[i], key))
            return i;
    return -1;
}

// Searches from `start` to the end, then from the beginning up to `start`.
template<typename Match> qsizetype wrapSearch(qsizetype count, qsizetype &start, Match match)
{
    if (count == 0)
        return -1;
    if (start < 0 || start >= count)
        start = 0;
    for (qsizetype k = 0; k < count; ++k) {
        // With 4 entries and start 2 the order is 2, 3, 0, 1. A hit moves start, so asking for the
        // same entry again takes one comparison.
        const qsizetype i = (start + k) % count;
        if (match(i)) {
            start = i;
            return i;
        }
    }
    return -1;
}

} // namespace

// --- TSectionList --------------------------------------------------------------

qsizetype TSectionList::IndexOf(const QString &name)
{
    return wrapSearch(Count(), FPrevIndex,
                      [&](qsizetype i) { return sameName(FSections[size_t(i)].name, name); });
}

// Does not look for an existing name; callers search first or run EraseDuplicates afterwards.
// Growing the vector can invalidate references from SectionItems, so take them after adding.
qsizetype TSectionList::Add(const QString &name)
{
    FSections.push_back({name, {}});
    return Count() - 1;
}

void TSectionList::Delete(qsizetype i)
{
    FSections.erase(FSections.begin() + i);
    FPrevIndex = 0;
}

void TSectionList::Clear()
{
    FSections.clear();
    FPrevIndex = 0;
}

bool TSectionList::EraseDuplicates()
{
    if (FSections.size() < 2)
        return false;
    QSet<QString> seen;
    std::vector<TIniSection> kept;
    kept.reserve(FSections.size());
    for (TIniSection &s : FSections)
        if (!seen.contains(s.name.toCaseFolded())) {
            // Recorded before the move below, after which the name in s can no longer be relied
            // on.
            seen.insert(s.name.toCaseFolded());
            kept.push_back(std::move(s));
        }
    const bool dropped = kept.size() != FSections.size();
    // Needed even when nothing was dropped, because the loop has moved the kept sections out of
    // FSections.
    FSections = std::move(kept);
    if (dropped)
        FPrevIndex = 0;
    return dropped;
}

// --- TPreIni -----------------------------------------------------------------------

qsizetype TPreIni::findCurrentSection(bool create)
{
    qsizetype found = wrapSearch(FSectionList.Count(), FPrevSectionIndex, [&](qsizetype i) {
        return sameName(FSectionList[i].name, aSection);
    });
    if (found < 0 && create) {
        // FHasChanged stays as it is: textForm leaves out empty sections, so the saved text does
        // not change until a line is added.
        found = FSectionList.Add(aSection);
        FPrevSectionIndex = found;
    }
    return found;
}

// --- TIni --------------------------------------------------------------------------

QString TIni::ReadString(const QString &aKey, const QString &aDefault)
{
    const qsizetype s = findCurrentSection(false);
    if (s < 0)
        return aDefault;
    const QStringList &lines = FSectionList[s].lines;
    const qsizetype k = findKey(lines, aKey);
    // For "Width=640" and the key "width" this takes everything from position 6, "640". Blanks and
    // further "=" signs in the value are kept.
    return k < 0 ? aDefault : lines[k].mid(aKey.size() + 1);
}

void TIni::WriteString(const QString &aKey, const QString &aValue)
{
    // With section, key and value all empty the call is a request to flush. It is dispatched
    // virtually, so it writes in a TFileIni and does nothing in a TStringIni.
    if (aKey.isEmpty()) {
        // Never a line with an empty key; erasing a section has its own call.
        if (aSection.isEmpty() && aValue.isEmpty())
            FlushFile();
        return;
    }
    const qsizetype s = findCurrentSection(true);
    QStringList &lines = FSectionList.SectionItems(s);
    // The line takes the caller's spelling of the key, so writing "width" over "Width=640" counts
    // as a change even with the same value.
    const QString line = aKey + u'=' + aValue;
    const qsizetype k = findKey(lines, aKey);
    if (k < 0) {
        lines.append(line);
        FHasChanged = true;
    } else if (lines[k] != line) {
        lines[k] = line;
        FHasChanged = true;
    }
}

int32_t TIni::ReadInteger(const QString &aKey, int32_t aDefault)
{
    QString text = ReadString(aKey, QString());
    if (text.size() >= 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X'))
        text.replace(0, 2, u'$');
    if (text.isEmpty())
        return aDefault;
    return parseDelphiIntDef(QStringView(text), aDefault);
}

void TIni::WriteInteger(const QString &aKey, int32_t aValue)
{
    WriteString(aKey, QString::number(aValue));
}

// Any number except 0 is true; text that is no number, such as "true", gives the default.
bool TIni::ReadBool(const QString &aKey, bool aDefault)
{
    return ReadInteger(aKey, aDefault ? 1 : 0) != 0;
}

void TIni::WriteBool(const QString &aKey, bool aValue)
{
    WriteString(aKey, aValue ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIni::ReadSection(const QString &aSectionName, QStringList &aStrings)
{
    const qsizetype s = FSectionList.IndexOf(aSectionName);
    if (s < 0)
        return;
    for (const QString &line : FSectionList[s].lines) {
        const qsizetype eq = line.indexOf(u'=');
        aStrings.append(eq < 0 ? QString() : line.first(eq));
    }
}

IStringList TIni::ReadSection(const QString &aSectionName)
{
    IStringList list = NewStringList();
    ReadSection(aSectionName, *list);
    return list;
}

void TIni::ReadSections(QStringList &Strings)
{
    Strings.clear();
    for (qsizetype i = 0; i < FSectionList.Count(); ++i)
        Strings.append(FSectionList[i].name);
}

void TIni::ReadSectionValues(QStringList &aStrings)
{
    const qsizetype s = FSectionList.IndexOf(aSection);
    if (s >= 0)
        aStrings.append(FSectionList[s].lines);
}

IStringList TIni::ReadSectionValues()
{
    IStringList list = NewStringList();
    ReadSectionValues(*list);
    return list;
}

void TIni::EraseSection(const QString &aSectionName)
{
    const qsizetype s = FSectionList.IndexOf(aSectionName);
    if (s < 0)
        return;
    FSectionList.Delete(s);
    FHasChanged = true;
    if (FPrevSectionIndex >= FSectionList.Count())
        FPrevSectionIndex = 0;
}

// An absent section is added empty on the way, but only removing a line counts as a change.
void TIni::DeleteValue(const QString &aKey)
{
    const qsizetype s = findCurrentSection(true);
    QStringList &lines = FSectionList.SectionItems(s);
    const qsizetype k = findKey(lines, aKey);
    if (k >= 0) {
        lines.removeAt(k);
        FHasChanged = true;
    }
}

QStringList TIni::textForm() const
{
    QStringList out;
    for (qsizetype i = 0; i < FSectionList.Count(); ++i) {
        const TIniSection &s = FSectionList[i];
        if (s.lines.isEmpty())
            continue;
        out.append(u'[' + s.name + u']');
        out.append(s.lines);
        out.append(QString());
    }
    return out;
}

void TIni::ReadAll(QStringList &aStrings) { aStrings = textForm(); }

void TIni::AppendFromStringList(const QStringList &AIniStringList)
{
    FPrevSectionIndex = 0;
    qsizetype open = -1;
    for (const QString &line : AIniStringList) {
        // Empty lines are not stored because textForm sets its own; a lone character 1A, the old
        // DOS end-of-file mark, is dropped too.
        if (line.isEmpty() || line == QStringView(u"\x1a"))
            continue;
        if (line.size() >= 2 && line.front() == u'[' && line.back() == u']') {
            // Added without a lookup, so a repeated header opens a second section, which
            // EraseDuplicates later drops with its lines. "[A]", "x=1", "[a]", "y=2" keeps only
            // x=1, and sections already in memory win over appended ones.
            open = FSectionList.Add(line.sliced(1, line.size() - 2));
            continue;
        }
        // Lines before the first header belong to no section and are dropped.
        if (open >= 0)
            FSectionList.SectionItems(open).append(line);
    }
    if (FSectionList.EraseDuplicates()) {
        FHasChanged = true;
        FPrevSectionIndex = 0;
    }
}

void TIni::WriteSectionValues(const QString &aSectionName, const QStringList &aStrings)
{
    const qsizetype s = FSectionList.IndexOf(aSectionName);
    if (s < 0) {
        FSectionList.SectionItems(FSectionList.Add(aSectionName)) = aStrings;
        FHasChanged = true;
        return;
    }
    QStringList &lines = FSectionList.SectionItems(s);
    if (lines.size() != aStrings.size()) {
        lines = aStrings;
        FHasChanged = true;
        return;
    }
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i] != aStrings[i]) {
            lines[i] = aStrings[i];
            FHasChanged = true;
        }
}

void TIni::ReadNumberedList(QStringList &Strings, const QString &Deflt)
{
    const int32_t n = ReadInteger(QStringLiteral("Count"), 0);
    for (int32_t i = 1; i <= n; ++i)
        Strings.append(ReadString(QString::number(i), Deflt));
}

void TIni::WriteNumberedList(const QStringList &Strings)
{
    // The lines are copied before any edit, to tell at the end whether deleting and rewriting the
    // entries changed anything.
    const qsizetype s0 = findCurrentSection(false);
    const QStringList before = s0 >= 0 ? FSectionList[s0].lines : QStringList();
    const int32_t oldCount = ReadInteger(QStringLiteral("Count"), 0);
    WriteInteger(QStringLiteral("Count"), int32_t(Strings.size()));
    // Read after Count is written, so a new count already registers as a change. The comparison at
    // the end therefore decides only when Count stayed the same and no earlier change was pending.
    const bool changedBefore = FHasChanged;
    // Uses the count read before it was overwritten: going from three entries to one must also
    // remove the lines "2" and "3".
    for (int32_t i = 1; i <= oldCount; ++i)
        DeleteValue(QString::number(i));
    for (qsizetype i = 0; i < Strings.size(); ++i)
        WriteString(QString::number(i + 1), Strings[i]);
    if (!changedBefore) {
        const qsizetype s = findCurrentSection(false);
        // Order matters here. The rewritten entries go to the end of the section, so other lines
        // that stood after them make the result differ.
        FHasChanged = s < 0 || FSectionList[s].lines != before;
    }
}

void TIni::Clear()
{
    FSectionList.Clear();
    FPrevSectionIndex = 0;
}

// --- TFileIni ----------------------------------------------------------------------

TFileIni::TFileIni(const QString &Dateiname) { bindFile(Dateiname); }

TFileIni::~TFileIni()
{
    try {
        FlushFile();
    } catch (const EIniFileError &) {
        // Nowhere to report from a destructor; the file keeps its old content.
    }
}

void TFileIni::bindFile(const QString &name)
{
    // Must come first: it saves the old data under the old name. If it throws, both are still in
    // place.
    FlushFile();
    Clear();
    FFileName = name;
    if (!FFileName.isEmpty())
        AppendFromFile(FFileName);
    // Dropping duplicate sections during the load may have set the flag; that alone shall not
    // cause a write.
    FHasChanged = false;
}

void TFileIni::AppendFromFile(const QString &aName)
{
    const QString path = platform::findPathCaseInsensitive(aName);
    // An absent file is no error: the object stays as it is, and a later flush uses the given
    // name.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    QByteArray bytes;
    if (!readFileBytes(path, bytes))
        throw EIniFileError(QStringLiteral("Cannot read %1").arg(path).toStdString(),
                            feLesefehler, path);
    AppendFromStringList(splitLines(decodeText(bytes, TextEncoding::Ansi)));
}

void TFileIni::FlushFile()
{
    if (!FHasChanged)
        return;
    if (!FFileName.isEmpty()) {
        const QString existing = platform::findPathCaseInsensitive(FFileName);
        // Keeps the spelling found on disk, so a name differing only in case does not lead to a
        // second file.
        const QString target = existing.isEmpty() ? FFileName : existing;
        const QByteArray bytes = encodeText(joinLines(textForm()), FEncoding);
        QByteArray onDisk;
        // A change undone before the flush leaves the file alone.
        if (!existing.isEmpty() && readFileBytes(existing, onDisk) && onDisk == bytes) {
            FHasChanged = false;
            return;
        }
        QString error;
        // On failure the exception leaves FHasChanged set, so a later flush tries again.
        if (!writeFileAtomic(target, bytes, &error))
            throw EIniFileError(
                QStringLiteral("Cannot write %1: %2").arg(target, error).toStdString(),
                feSchreibfehler, target);
    }
    FHasChanged = false;
}

// --- TStringIni --------------------------------------------------------------------

TStringIni::TStringIni(const QString &AContent) { AppendFromStringList(splitLines(AContent)); }

// --- factories ---------------------------------------------------------------------

std::function<std::shared_ptr<IFileIni>(const QString &)> CreateFileIni =
    [](const QString &Dateiname) {
        return std::shared_ptr<IFileIni>(std::make_shared<TFileIni>(Dateiname));
    };

std::function<std::shared_ptr<IIni>(const QString &)> CreateStringIni =
    [](const QString &AContent) {
        return std::shared_ptr<IIni>(std::make_shared<TStringIni>(AContent));
    };
