#pragma once
// Writing files so that a failure never leaves half a file, and saying why
// a write failed in the system's own terms (no space, no permission, a
// read-only disk).

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>
#include <sys/types.h>

namespace platform {

// The reason for the system error number `errnum`, in German for the
// failures a user can mend (full disk, missing rights, read-only disk) and
// in the system's words otherwise.
QString systemErrorText(int errnum);

// "<file>: <reason>", the form in which failed writes are logged.
QString fileErrorText(const QString &file, int errnum);

// Writes all `size` bytes to `fd`, retrying short writes; false with the
// system error number in `*errnum` when the disk refuses.
bool writeAll(int fd, const char *data, qsizetype size, int *errnum);

// Creates `folder` with its missing parents; 0, or the system error number
// of the first step that failed.
int makeFolders(const QString &folder);

// Whether a new file can be written in `folder`: 0, or the system error
// number that refuses it (to tell why a step that reports no reason failed).
int probeWritable(const QString &folder);

struct ReplaceFileOptions {
    // The rights of the new file; by default those of the old one, or the
    // usual rights of a new file.
    std::optional<mode_t> mode;
    // Runs once the new content is safely on disk, before it replaces the
    // old file (to keep a backup of the old one, say).
    std::function<void()> beforeReplace;
    // Set to whether the new file could be created at all (false: the
    // folder refused it), for callers that report the two cases apart.
    bool *created = nullptr;
};

// Replaces the content of `path` with `bytes`: written to a new file in the
// same folder, flushed to the disk, then renamed over the old file in one
// step. A link at `path` is followed to the file it names. 0 on success,
// else the system error number of the step that failed; the old file is
// then unchanged and nothing of the new one is left.
int replaceFileContent(const QString &path, QByteArrayView bytes,
                       const ReplaceFileOptions &options = {});

} // namespace platform
