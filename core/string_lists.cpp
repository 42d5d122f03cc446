/*
 * Loads, saves and tidies lists of text lines. Both list classes with file methods go through
 * loadInto and saveFrom, which combine file access, the text codec and the splitting or joining of
 * lines. There are two sort orders: compareTextTieBreak, on which uniq relies to bring identical
 * lines together, and plain character codes, which TAsciiStringList::Find needs for its bisection.
 */
#include "core/string_lists.h"

#include "core/string_routines.h"

#include <algorithm>

namespace {

bool loadInto(QStringList &list, const QString &fileName, TextEncoding encoding)
{
    QByteArray bytes;
    if (!readFileBytes(fileName, bytes))
        return false;
    list = splitLines(decodeText(bytes, encoding));
    return true;
}

bool saveFrom(const QStringList &list, const QString &fileName, TextEncoding encoding)
{
    return writeFileAtomic(fileName, encodeText(joinLines(list), encoding));
}

} // namespace

void VStringList::AddStringList(const IStringList &AList)
{
    if (AList)
        append(QStringList(*AList));
}

bool VStringList::LoadFromFile(const QString &FileName, TextEncoding Encoding)
{
    // Cleared before the read, so a failed load leaves an empty list and not the old lines.
    clear();
    QStringList lines;
    if (!loadInto(lines, FileName, Encoding))
        return false;
    AddStrings(lines);
    return true;
}

bool VStringList::SaveToFile(const QString &FileName, TextEncoding Encoding) const
{
    return saveFrom(*this, FileName, Encoding);
}

int compareTextTieBreak(const QString &a, const QString &b)
{
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    if (c != 0)
        return c;
    return QString::compare(a, b, Qt::CaseSensitive);
}

std::unique_ptr<TTavStringList> TTavStringList::CreateFromFile(const QString &FileName)
{
    auto list = std::make_unique<TTavStringList>();
    list->LoadFromFile(FileName);
    return list;
}

std::unique_ptr<TTavStringList> TTavStringList::CreateFromStream(QIODevice &Stream)
{
    auto list = std::make_unique<TTavStringList>();
    list->LoadFromStream(Stream);
    return list;
}

// The list is freed even when saving fails, so its lines are gone either way; a null list gives
// false.
bool TTavStringList::SaveToFileAndFree(std::unique_ptr<TTavStringList> &list,
                                       const QString &FileName)
{
    const bool ok = list && list->SaveToFile(FileName);
    list.reset();
    return ok;
}

bool TTavStringList::LoadFromFile(const QString &FileName, TextEncoding Encoding)
{
    clear();
    return loadInto(*this, FileName, Encoding);
}

void TTavStringList::LoadFromStream(QIODevice &Stream, TextEncoding Encoding)
{
    *static_cast<QStringList *>(this) = splitLines(decodeText(Stream.readAll(), Encoding));
}

bool TTavStringList::SaveToFile(const QString &FileName, TextEncoding Encoding) const
{
    return saveFrom(*this, FileName, Encoding);
}

void TTavStringList::AddFromFile(const QString &FileName)
{
    // A separate list is needed because loadInto replaces its target; an unreadable file adds
    // nothing and is not reported.
    QStringList lines;
    if (loadInto(lines, FileName, TextEncoding::Ansi))
        append(lines);
}

void TTavStringList::Sort()
{
    std::stable_sort(begin(), end(), [](const QString &a, const QString &b) {
        return compareTextTieBreak(a, b) < 0;
    });
}

// Leaves the list sorted. Going from the end keeps the indexes still to be visited valid after
// removeAt. Only exact duplicates go: "a", "A", "a" sorts to "A", "a", "a" and ends as "A", "a".
void TTavStringList::uniq()
{
    Sort();
    for (qsizetype i = size() - 1; i > 0; --i)
        if (at(i) == at(i - 1))
            removeAt(i);
}

void TTavStringList::Trim()
{
    for (QString &line : *this)
        line = TrimL(line);
}

void TTavStringList::LoescheLeerzeilen()
{
    // Lines made of blanks stay unless Trim has emptied them before.
    removeIf([](const QString &s) { return s.isEmpty(); });
}

void TTavStringList::LoescheZeilenMitKlammeraffe()
{
    // The whole line must be "@"; a line that merely contains it stays.
    removeIf([](const QString &s) { return s == u"@"; });
}

void TTavStringList::SetLast(const QString &s)
{
    if (isEmpty())
        append(s);
    else
        back() = s;
}

void TAsciiStringList::Sort() { std::sort(begin(), end()); }

// Needs a list ordered by Sort(). In "A", "C", "a" a search for "B" gives false and index 1; among
// duplicates the index is that of the first.
bool TAsciiStringList::Find(const QString &s, qsizetype &index) const
{
    const auto it = std::lower_bound(begin(), end(), s);
    index = it - begin();
    return it != end() && *it == s;
}
