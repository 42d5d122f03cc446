/*
 * Opens, reads and closes table files through POSIX descriptors held in a TffFileInfo. A record
 * starts out closed, ffOpenFile gives it a descriptor, and ffReadExact and ffReadBlock work until
 * ffCloseFile or the destructor gives it back. ffReadBlock also needs blockSize and blockShift set
 * to matching values, and keeps a window of read-ahead bytes in the record between calls. Failures
 * leave through ffRaise with the file's name.
 */
#include "converter/engine/table_file.h"

#include "converter/engine/buffer_manager.h"
#include "converter/engine/engine_errors.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Guards the entry points: the record must carry its signature and a name, and be open or closed
// as the caller needs.
void checkRecord(const TffFileInfo &fi, bool mustBeOpen)
{
    if (fi.signature != kFileInfoSignature || fi.name.isEmpty() || ffFileIsOpen(fi) != mustBeOpen)
        ffRaise(msgBadFileRecord);
}

QString systemText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

} // namespace

// The buffer manager lets go of the file first, while the record it refers to is still whole. The
// result of close() is ignored, since a destructor must not throw.
TffFileInfo::~TffFileInfo()
{
    if (bufferManager)
        bufferManager->RemoveFile(*this);
    if (handle >= 0)
        ::close(handle);
    signature = 0;
}

std::unique_ptr<TffFileInfo> ffAllocFileInfo(const QString &path, const QString &extension,
                                             TffBufferManager *manager)
{
    auto fi = std::make_unique<TffFileInfo>();
    const QFileInfo info(path);
    QString name = info.absoluteFilePath();
    const QString suffix = info.suffix();
    // Only the last suffix goes, with its dot: "/data/cards.old" and "ff2" give "/data/cards.ff2".
    // A name without a suffix just gains one.
    if (!suffix.isEmpty())
        name.chop(suffix.size() + 1);
    name += u'.' + extension.left(3);
    fi->name = name;
    fi->bufferManager = manager;
    return fi;
}

void ffOpenFile(TffFileInfo &fi, TffOpenMode openMode, TffShareMode shareMode, bool writeThrough)
{
    checkRecord(fi, false);
    const QByteArray path = QFile::encodeName(fi.name);
    // A file that carries no write permission counts as read-only, whoever
    // opens it.
    struct stat pre {};
    // 0222 covers the write bits of owner, group and others: mode 0444 leaves 0 and is downgraded,
    // 0644 leaves 0200 and is not. If stat() fails, the open below reports the reason.
    if (openMode == TffOpenMode::ReadWrite && ::stat(path.constData(), &pre) == 0
        && (pre.st_mode & 0222) == 0) {
        openMode = TffOpenMode::ReadOnly;
        shareMode = TffShareMode::Shared;
    }
    int flags = (openMode == TffOpenMode::ReadOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC;
    if (writeThrough)
        flags |= O_DSYNC;
    int h = ::open(path.constData(), flags);
    // Permission bits do not tell everything, for instance on a read-only file system, so a
    // refused write open is tried once more for reading. Other errors, such as a missing file, are
    // reported at once.
    if (h < 0 && openMode == TffOpenMode::ReadWrite
        && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        openMode = TffOpenMode::ReadOnly;
        shareMode = TffShareMode::Shared;
        h = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    }
    if (h < 0) {
        const int err = errno;
        ffRaise(msgOpenFailed, {fi.name, QString::number(err), systemText(err)});
    }
    struct stat st {};
    // A directory can be opened for reading too, so the kind of file is checked here. The
    // descriptor is not yet in the record, so it has to be closed by hand before raising.
    if (::fstat(h, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = errno ? errno : EISDIR;
        ::close(h);
        ffRaise(msgOpenFailed, {fi.name, QString::number(err), systemText(err)});
    }
    // The record changes only after every check has passed, so a failed open leaves it closed. The
    // modes stored are those obtained, not those asked for.
    fi.handle = h;
    fi.readAheadLength = 0;
    fi.fileSize = static_cast<uint64_t>(st.st_size);
    fi.openMode = openMode;
    fi.shareMode = shareMode;
    fi.writeThrough = writeThrough;
}

void ffCloseFile(TffFileInfo &fi)
{
    checkRecord(fi, true);
    if (fi.bufferManager)
        fi.bufferManager->RemoveFile(fi);
    const int h = fi.handle;
    // Cleared before close(), so that an error raised below cannot make the destructor close the
    // same number again, which may by then belong to another file.
    fi.handle = -1;
    fi.readAheadLength = 0;
    if (::close(h) != 0) {
        const int err = errno;
        ffRaise(msgCloseFailed, {fi.name, QString::number(err), systemText(err)});
    }
}

bool ffFileIsOpen(const TffFileInfo &fi) { return fi.handle >= 0; }

void ffReadExact(TffFileInfo &fi, uint64_t position, uint32_t count, uint8_t *dest)
{
    checkRecord(fi, true);
    uint32_t done = 0;
    // pread() may deliver less than asked: if 1000 of 4096 bytes come, the next turn asks for 3096
    // at position + 1000. A return of 0 means the file ends too early.
    while (done < count) {
        const ssize_t n = ::pread(fi.handle, dest + done, count - done,
                                  static_cast<off_t>(position + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ffRaise(msgReadFailed, {fi.name, QString::number(err), systemText(err)});
        }
        if (n == 0)
            ffRaise(msgReadNotExact, {fi.name, QString::number(count)});
        done += static_cast<uint32_t>(n);
    }
}

// A walk through a table asks for its blocks mostly in file order; reading
// a run of them at once saves a system call per block. The engine never
// writes its files, so the bytes read ahead stay true.
constexpr uint32_t kReadAheadBytes = 64 * 1024;

void ffReadBlock(TffFileInfo &fi, uint32_t n, uint8_t *dest)
{
    // Widened before the shift, as 32 bits would overflow: block 1048576 with shift 12 starts at 4
    // GiB.
    const uint64_t position = static_cast<uint64_t>(n) << fi.blockShift;
    const uint32_t size = fi.blockSize;
    if (!fi.readAhead || size > kReadAheadBytes) {
        if (size > kReadAheadBytes) {
            ffReadExact(fi, position, size, dest);
            return;
        }
        fi.readAhead.reset(new uint8_t[kReadAheadBytes]);
        fi.readAheadLength = 0;
    }
    // The block must lie wholly inside the window. With 4096-byte blocks, a miss on block 10 loads
    // blocks 10 to 25; block 26 starts a new window, and so does block 9, as a window never
    // reaches back. Length 0 forces a read.
    if (position < fi.readAheadStart || position + size > fi.readAheadStart + fi.readAheadLength) {
        checkRecord(fi, true);
        fi.readAheadStart = position;
        fi.readAheadLength = 0;
        while (fi.readAheadLength < kReadAheadBytes) {
            const ssize_t got = ::pread(fi.handle, fi.readAhead.get() + fi.readAheadLength,
                                        kReadAheadBytes - fi.readAheadLength,
                                        static_cast<off_t>(position + fi.readAheadLength));
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                if (fi.readAheadLength >= size)
                    break; // the block itself is there
                const int err = errno;
                fi.readAheadLength = 0;
                ffRaise(msgReadFailed, {fi.name, QString::number(err), systemText(err)});
            }
            // Near the end of the file the window stays shorter, which is fine as long as it holds
            // the block asked for.
            if (got == 0)
                break;
            fi.readAheadLength += static_cast<uint32_t>(got);
        }
        if (fi.readAheadLength < size) {
            fi.readAheadLength = 0;
            ffRaise(msgReadNotExact, {fi.name, QString::number(size)});
        }
    }
    std::memcpy(dest, fi.readAhead.get() + (position - fi.readAheadStart), size);
}
