#pragma once
// A folder whose disk refuses writes, for the tests of what a writer reports
// and keeps: a full disk, a read-only disk, or a folder the process may not
// write. The folder is a small file system in memory of its own, mounted in
// a child process's private mount namespace (a user namespace when the tests
// do not run as root), so nothing outside the child sees it and no real disk
// is filled. The test's body runs in that child and hands back a text.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <linux/capability.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace faultyfolder {

enum class Fault {
    DiskFull,     // the file system is full to the last byte
    ReadOnly,     // the file system is mounted read-only
    NoPermission, // the folder has no write right, and the process no
                  // right to pass over that
};

namespace detail {

inline bool writeText(const char *path, const char *text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text, std::strlen(text)) == ssize_t(std::strlen(text));
    ::close(fd);
    return ok;
}

// A mount namespace of the child's own, with the rights to mount in it.
inline std::string enterOwnMountNamespace()
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid == 0) {
        if (::unshare(CLONE_NEWNS) != 0)
            return std::string("unshare: ") + std::strerror(errno);
    } else {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("unshare (user namespace): ") + std::strerror(errno);
        char map[64];
        std::snprintf(map, sizeof map, "%u %u 1", unsigned(uid), unsigned(uid));
        writeText("/proc/self/setgroups", "deny");
        if (!writeText("/proc/self/uid_map", map))
            return "uid_map";
        std::snprintf(map, sizeof map, "%u %u 1", unsigned(gid), unsigned(gid));
        if (!writeText("/proc/self/gid_map", map))
            return "gid_map";
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("mount private: ") + std::strerror(errno);
    return {};
}

// Gives up every capability, so that the folder's rights hold for this
// process even when it runs as root.
inline bool dropCapabilities()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    return ::syscall(SYS_capset, &header, data) == 0;
}

// Fills the file system, then frees `freeBytes` again.
inline std::string fillToTheLastByte(const QString &folder, long freeBytes)
{
    const QByteArray name = QFile::encodeName(folder + QStringLiteral("/.filler"));
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return std::string("filler: ") + std::strerror(errno);
    static const char block[4096] = {};
    for (size_t piece : {sizeof block, size_t(1)}) {
        while (::write(fd, block, piece) == ssize_t(piece)) {
        }
    }
    struct stat st;
    if (freeBytes > 0 && ::fstat(fd, &st) == 0)
        ::ftruncate(fd, st.st_size > freeBytes ? st.st_size - freeBytes : 0);
    ::close(fd);
    return {};
}

inline std::string prepareInChild(Fault fault, const QString &folder,
                                  const std::function<void(const QString &)> &prepare,
                                  long freeBytes)
{
    if (std::string e = enterOwnMountNamespace(); !e.empty())
        return e;
    const QByteArray mountPoint = QFile::encodeName(folder);
    if (::mount("tmpfs", mountPoint.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") != 0)
        return std::string("mount tmpfs: ") + std::strerror(errno);
    if (prepare)
        prepare(folder);
    switch (fault) {
    case Fault::DiskFull:
        return fillToTheLastByte(folder, freeBytes);
    case Fault::ReadOnly:
        if (::mount(nullptr, mountPoint.constData(), nullptr,
                    MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr)
            != 0)
            return std::string("remount read-only: ") + std::strerror(errno);
        return {};
    case Fault::NoPermission:
        if (::chmod(mountPoint.constData(), 0555) != 0)
            return std::string("chmod: ") + std::strerror(errno);
        if (!dropCapabilities())
            return std::string("capset: ") + std::strerror(errno);
        return {};
    }
    return "unknown fault";
}

} // namespace detail

// Runs `prepare` (with the folder still writable) and then `body` in a child
// process in which `folder` shows the fault; returns what `body` returned,
// or "set-up failed: ..." when the child could not make the fault. A full
// disk may be given `freeBytes` of room (rounded to whole pages).
inline std::string inFaultyFolder(Fault fault, const std::function<void(const QString &)> &prepare,
                                  const std::function<std::string(const QString &)> &body,
                                  long freeBytes = 0)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/disk");
    if (!QDir().mkpath(folder))
        return "set-up failed: no folder";
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return "set-up failed: pipe";
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return "set-up failed: fork";
    if (child == 0) {
        ::close(fds[0]);
        std::string result = detail::prepareInChild(fault, folder, prepare, freeBytes);
        result = result.empty() ? body(folder) : "set-up failed: " + result;
        size_t done = 0;
        while (done < result.size()) {
            const ssize_t n = ::write(fds[1], result.data() + done, result.size() - done);
            if (n <= 0)
                break;
            done += size_t(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string result;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n > 0)
            result.append(buf, size_t(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child ended abnormally: " + result;
    return result;
}

} // namespace faultyfolder
