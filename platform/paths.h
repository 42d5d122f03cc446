#pragma once
// Path rules of the program on a case-sensitive file system. The installed
// data was made on a case-blind file system and names files with "\", so
// every open of a program or module file goes through
// findPathCaseInsensitive, and names read from data go through
// normalizeSeparators first.

#include <QFileInfoList>
#include <QString>
#include <QStringView>
#include <cstdint>

namespace platform {

inline constexpr QChar kPathDelimiter = u'/';

// "\" as read from data files and settings becomes "/".
QString normalizeSeparators(QString path);

// The path without trailing "/"; the root "/" stays.
QString withoutTrailingSlash(QString path);

// A folder as read from data or settings: "/" as separator, no trailing one.
QString folderPath(QString path);

// The path of an existing entry: `path` itself when it exists (one stat,
// the common case), else the path whose components match `path`'s
// components ignoring case ("\" counting as "/"); empty when nothing
// matches. A relative path stays relative.
QString findPathCaseInsensitive(const QString &path);

// True when `path` exists exactly or ignoring case.
bool existsCaseInsensitive(const QString &path);

// DOS wildcards: "*" any run of characters, "?" one character, compared
// ignoring case. A mask ending in ".*" also matches names without an
// extension, so "*.*" matches every name.
bool matchesMask(QStringView fileName, QStringView mask);

// True when the text holds "*" or "?".
bool hasWildcards(QStringView text);

enum class EntryKinds : uint8_t { Files = 1, Folders = 2, All = 3 };

// The entries of `folder` (found ignoring case) whose names match `mask`,
// sorted by name ignoring case; "." and ".." are never listed, other names
// beginning with "." are. An empty mask means every entry. A missing
// folder gives an empty list.
QFileInfoList listFolder(const QString &folder, QStringView mask,
                         EntryKinds kinds = EntryKinds::All);

// The same for a pattern "folder/mask" as one text (a pattern without a
// folder part searches the current folder).
QFileInfoList findEntries(const QString &pattern, EntryKinds kinds = EntryKinds::All);

} // namespace platform
