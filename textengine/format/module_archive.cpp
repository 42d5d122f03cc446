/*
 * Looks up one member of a ZIP archive by name, decrypts and inflates it, and delivers the bytes
 * either into memory or into a file below the private temporary folder. Both ways go through the
 * longer liesMitglied, which enforces the size limits and pushes pieces into a sink that can stop
 * the reading. ExtractToFile needs a successful Open before it, while ExtractToStream opens the
 * archive itself on each call. The open handle lives in Impl until the file name changes, Open
 * runs again or the object is destroyed.
 */
#include "textengine/format/module_archive.h"

#include "core/code_pages.h"
#include "platform/paths.h"
#include "platform/safe_file.h"
#include "platform/special_folders.h"
#include "core/vocabulary/engine_hooks.h"
#include "textengine/format/file_access.h"

#include <QDir>
#include <QFile>

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each constructor takes the next value as its Tag, so the first reader gets 1; being atomic, it
// gives distinct tags to readers built on different threads.
std::atomic<int> gUnzipperZaehler{0};

void logError(const QString &archiv, const QString &text)
{
    GlobalLog(QStringLiteral("Archiv ") + archiv + QStringLiteral(": ") + text);
}

// True when `inner` is `outer` or lies below it (both absolute, cleaned).
bool isInside(const QString &inner, const QString &outer)
{
    // Cleaning resolves ".." first, so a path that climbs out again cannot pass as text:
    // /tmp/a/../b is compared as /tmp/b.
    const QString i = QDir::cleanPath(inner);
    const QString o = QDir::cleanPath(outer);
    // The added slash keeps out siblings that share the prefix: for /tmp/a, the path /tmp/a/b is
    // inside but /tmp/ab is not.
    return i == o || i.startsWith(o + QLatin1Char('/'));
}

// Raw deflate data inflated piece by piece as it is read.
class RawInflater {
public:
    // Negative window bits tell zlib to expect bare deflate data without a zlib header or
    // checksum, which is how ZIP members are stored.
    RawInflater() { ok = inflateInit2(&zs, -MAX_WBITS) == Z_OK; }
    ~RawInflater()
    {
        if (ok)
            inflateEnd(&zs);
    }
    // A copy would share zlib's internal state, and both destructors would release it.
    RawInflater(const RawInflater &) = delete;
    RawInflater &operator=(const RawInflater &) = delete;

    // Feeds one piece of input; false when the data is damaged or `out`
    // refuses a piece.
    template<typename Out> bool feed(const char *data, qsizetype size, Out &&out)
    {
        // Input after the end of the stream is ignored and counts as success; if zlib could not be
        // set up, this returns false for every piece.
        if (!ok || ended)
            return ok;
        zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
        zs.avail_in = uInt(size);
        // A small input piece can inflate to many buffers of output, so the loop goes on while
        // input is left or the buffer came back full, since zlib may then hold more output.
        do {
            zs.next_out = reinterpret_cast<Bytef *>(buf);
            zs.avail_out = sizeof buf;
            const int rc = inflate(&zs, Z_NO_FLUSH);
            // Z_BUF_ERROR merely says that no progress was possible with the present input, which
            // is normal between two pieces; other codes mean the data cannot be inflated.
            if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)
                return false;
            const qsizetype n = qsizetype(sizeof buf - zs.avail_out);
            if (n > 0 && !out(buf, n))
                return false;
            if (rc == Z_STREAM_END) {
                ended = true;
                return true;
            }
            // Nothing was produced and nothing more can be done; going round again would not
            // change that, so wait for the next piece.
            if (rc == Z_BUF_ERROR && n == 0)
                break;
        } while (zs.avail_in > 0 || zs.avail_out == 0);
        // True here means no damage so far; whether the data was complete is told by finished()
        // after the last piece.
        return true;
    }
    // True when the stream reached its end.
    bool finished() const { return ended; }

private:
    // Zeroed because inflateInit2 reads the allocator fields, where null selects zlib's default
    // allocators.
    z_stream zs{};
    bool ok = false;
    bool ended = false;
    char buf[65536];
};

QString byteCount(qint64 n) { return QString::number(n) + QStringLiteral(" Bytes"); }

} // namespace

// Keeps the libzip handle out of the header; a null zip means that no archive is open.
struct TTavroUnzipper::Impl {
    zip_t *zip = nullptr;
    void schliessen()
    {
        if (zip) {
            // Closes without writing anything back, which suits an archive opened read-only.
            zip_discard(zip);
            zip = nullptr;
        }
    }
};

TTavroUnzipper::TTavroUnzipper() : d(new Impl), FTag(++gUnzipperZaehler) {}

TTavroUnzipper::~TTavroUnzipper()
{
    // Impl has no destructor that closes the handle, so deleting it without this call would leak
    // the archive.
    d->schliessen();
    delete d;
}

void TTavroUnzipper::SetFilename(const QString &Value)
{
    // The same name keeps the open handle; a different one closes it, so that a later
    // ExtractToFile cannot read from the previous archive.
    if (Value != FFilename)
        d->schliessen();
    FFilename = Value;
}

void TTavroUnzipper::SetPassword(const QString &Value)
{
    FPassword = unicodeToAnsi(Value);
    // An archive that is already open takes the new password at once; otherwise Open hands it over
    // later. Null unsets libzip's default password.
    if (d->zip)
        zip_set_default_password(d->zip, FPassword.isEmpty() ? nullptr : FPassword.constData());
}

bool TTavroUnzipper::Open()
{
    d->schliessen();
    const QString name = resolveFileName(FFilename);
    int err = 0;
    d->zip = zip_open(QFile::encodeName(name).constData(), ZIP_RDONLY, &err);
    // There is no handle to ask for the reason, so the message is built from the bare code in a
    // temporary zip_error_t, which has to be released again.
    if (!d->zip) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, err);
        logError(FFilename, QString::fromUtf8(zip_error_strerror(&ze)));
        zip_error_fini(&ze);
        return false;
    }
    // Opening does not test the password; a wrong one shows up when an encrypted member is read.
    zip_set_default_password(d->zip, FPassword.isEmpty() ? nullptr : FPassword.constData());
    return true;
}

// Returns true when reading reached the end without an error and the sink took all pieces. Pieces
// delivered before a failure are not taken back, so the caller has to discard them.
bool TTavroUnzipper::liesMitglied(const QString &name, qint64 limit, const MemberSink &sink,
                                  const std::function<void(qint64)> &sizeKnown)
{
    if (!d->zip) {
        logError(FFilename, QStringLiteral("nicht geöffnet"));
        return false;
    }
    const QString gesucht = platform::normalizeSeparators(name);
    if (!isSafeRelativeName(gesucht)) {
        logError(FFilename, QStringLiteral("unzulässiger Name ") + name);
        return false;
    }
    // Members are matched by their whole name, ignoring case; members whose
    // own name is not a plain relative name are never taken.
    zip_int64_t index = -1;
    const zip_int64_t n = zip_get_num_entries(d->zip, 0);
    // The scan stops at the first match, so among members whose names differ only in case the
    // earliest in the archive wins.
    for (zip_int64_t i = 0; i < n && index < 0; ++i) {
        // With this flag libzip guesses the encoding of the stored name and returns UTF-8, which
        // is why fromUtf8 fits below.
        const char *raw = zip_get_name(d->zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!raw)
            continue;
        const QString m = platform::normalizeSeparators(QString::fromUtf8(raw));
        if (m.compare(gesucht, Qt::CaseInsensitive) == 0 && isSafeRelativeName(m))
            index = i;
    }
    if (index < 0) {
        logError(FFilename, QStringLiteral("Datei fehlt: ") + name);
        return false;
    }
    // AES entries of the second kind carry no checksum (their authentication
    // code is checked while decrypting); read them decrypted but still
    // compressed and inflate here, since the archive library would compare
    // against the empty checksum.
    zip_stat_t st;
    zip_stat_init(&st);
    bool selbstEntpacken = false;
    if (zip_stat_index(d->zip, zip_uint64_t(index), 0, &st) != 0) {
        logError(FFilename, name + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(d->zip)));
        return false;
    }
    // Used for both refusals, by the stated size and by the counted bytes, so that the log reads
    // the same.
    const auto zuGross = [&](qint64 groesse) {
        logError(FFilename, name + QStringLiteral(": ") + platform::systemErrorText(EFBIG)
                                + QStringLiteral(" (") + byteCount(groesse)
                                + QStringLiteral(", höchstens ") + byteCount(limit)
                                + QLatin1Char(')'));
    };
    // The stated size is refused before anything is read; the bytes actually
    // produced are counted as well, since the stated size may lie.
    const bool groesseBekannt = (st.valid & ZIP_STAT_SIZE) != 0;
    // Compared as unsigned: a stated size above INT64_MAX would turn negative as qint64 and slip
    // under the limit.
    if (groesseBekannt && st.size > zip_uint64_t(limit)) {
        zuGross(qint64(std::min<zip_uint64_t>(st.size, zip_uint64_t(INT64_MAX))));
        return false;
    }
    // -1 stands for an unknown size and switches off the comparison with the stated size in
    // weiter.
    const qint64 angegeben = groesseBekannt ? qint64(st.size) : -1;
    // Called after the limit check, so a callee that reserves memory is never asked for more than
    // the limit.
    if (groesseBekannt && sizeKnown)
        sizeKnown(angegeben);
    // Methods the library cannot handle are refused before it opens the member.
    if (((st.valid & ZIP_STAT_ENCRYPTION_METHOD)
         && !zip_encryption_method_supported(st.encryption_method, 0))
        || ((st.valid & ZIP_STAT_COMP_METHOD)
            && !zip_compression_method_supported(st.comp_method, 0))) {
        logError(FFilename, name + QStringLiteral(": Verfahren nicht unterstützt"));
        return false;
    }
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && (st.valid & ZIP_STAT_CRC)
        && (st.valid & ZIP_STAT_COMP_METHOD)) {
        const bool aes = st.encryption_method == ZIP_EM_AES_128
                         || st.encryption_method == ZIP_EM_AES_192
                         || st.encryption_method == ZIP_EM_AES_256;
        // A member whose real checksum happens to be 0 also takes this path, which inflates it
        // just the same.
        selbstEntpacken = aes && st.crc == 0 && st.comp_method == ZIP_CM_DEFLATE;
    }
    zip_file_t *f = zip_fopen_index(d->zip, zip_uint64_t(index),
                                    selbstEntpacken ? ZIP_FL_COMPRESSED : 0);
    if (!f) {
        logError(FFilename, name + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(d->zip)));
        return false;
    }
    qint64 gelesen = 0;
    bool abgelehnt = false; // the sink refused; it has said why
    // Counts the inflated bytes before the sink sees them, so a piece that crosses a limit is
    // refused whole. With the memory limit of 67108864 bytes, the piece that lifts the count to
    // 67108865 no longer reaches the sink.
    const auto weiter = [&](const char *daten, qsizetype anzahl) {
        gelesen += anzahl;
        if (gelesen > limit) {
            zuGross(gelesen);
            abgelehnt = true;
            return false;
        }
        if (angegeben >= 0 && gelesen > angegeben) {
            logError(FFilename, name + QStringLiteral(": beschädigt (mehr Bytes als angegeben)"));
            abgelehnt = true;
            return false;
        }
        if (!sink(daten, anzahl)) {
            abgelehnt = true;
            return false;
        }
        return true;
    };
    RawInflater inflater;
    // Together with the buffer inside inflater this takes a little over 128 KiB of stack.
    char buf[65536];
    bool ok = true;
    for (;;) {
        // A checksum mismatch can be noticed only at the end of the data, so an error may still
        // come after all bytes have gone to the sink.
        const zip_int64_t r = zip_fread(f, buf, sizeof buf);
        if (r < 0) {
            logError(FFilename,
                     name + QStringLiteral(": ") + QString::fromUtf8(zip_file_strerror(f)));
            ok = false;
            break;
        }
        if (r == 0)
            break;
        ok = selbstEntpacken ? inflater.feed(buf, qsizetype(r), weiter) : weiter(buf, qsizetype(r));
        if (!ok)
            break;
    }
    zip_fclose(f);
    // Input that stops before the deflate end mark raises no error in feed, so truncated data is
    // caught here.
    if (ok && selbstEntpacken && !inflater.finished())
        ok = false;
    // Refusals were logged where they happened; damage found by the inflater has no message yet.
    if (!ok && selbstEntpacken && !abgelehnt)
        logError(FFilename, name + QStringLiteral(": beschädigt"));
    return ok;
}

// Collects the member in memory; the reservation from the stated size saves regrowing the array,
// and without a stated size it simply grows.
bool TTavroUnzipper::liesMitglied(const QString &name, QByteArray &data)
{
    data.clear();
    const bool ok = liesMitglied(
        name, kMaxArchiveMemberInMemory,
        [&](const char *daten, qsizetype anzahl) {
            data.append(daten, anzahl);
            return true;
        },
        [&](qint64 groesse) { data.reserve(qsizetype(groesse)); });
    // Bytes collected before the failure are dropped, so the caller never sees part of a member.
    if (!ok)
        data = QByteArray();
    return ok;
}

// An empty result means refusal. With the private folder /tmp/p and FBasedir /tmp/p/a/b, it
// creates /tmp/p/a and then /tmp/p/a/b; an FBasedir equal to the private folder leaves no parts to
// create.
QString TTavroUnzipper::zielOrdner() const
{
    const QString privat = platform::privateTempFolder();
    if (privat.isEmpty())
        return {};
    if (FBasedir.isEmpty())
        return privat;
    const QString basis = QDir::cleanPath(platform::normalizeSeparators(FBasedir));
    if (!isInside(basis, privat))
        return {};
    // Create the folders below the private one one by one, each private.
    QString pfad = privat;
    for (const QString &teil :
         QDir::cleanPath(basis.mid(privat.size())).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        pfad += QLatin1Char('/') + teil;
        if (!platform::ensurePrivateFolder(pfad))
            return {};
    }
    return pfad;
}

bool TTavroUnzipper::ExtractToFile(const QString &AFilename)
{
    // Cleared first, so after a failure LastExtractedFile does not name an earlier file.
    FLastFile.clear();
    const QString ordner = zielOrdner();
    if (ordner.isEmpty()) {
        logError(FFilename, QStringLiteral("Zielordner nicht zulässig: ") + FBasedir);
        return false;
    }
    // This cleaned name shapes the target path, so the file gets the caller's spelling and not the
    // archive's; the lookup below receives AFilename as given.
    const QString rel = QDir::cleanPath(platform::normalizeSeparators(AFilename));
    if (!isSafeRelativeName(rel)) {
        logError(FFilename, QStringLiteral("unzulässiger Name ") + AFilename);
        return false;
    }
    QString pfad = ordner;
    const QStringList teile = rel.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // All parts but the last are folders: bilder/klein/a.png creates bilder, then bilder/klein.
    for (qsizetype i = 0; i + 1 < teile.size(); ++i) {
        pfad += QLatin1Char('/') + teile[i];
        if (!platform::ensurePrivateFolder(pfad)) {
            logError(FFilename, QStringLiteral("Ordner nicht zulässig: ") + pfad);
            return false;
        }
    }
    const QString ziel = pfad + QLatin1Char('/') + teile.last();
    // The member is streamed into a new file of a unique name beside the
    // target, which replaces the target only when it is whole; a failure
    // leaves the old file (or none) and no part of the new one.
    QByteArray temp = QFile::encodeName(pfad + QStringLiteral("/.entpacken-XXXXXX"));
    // The file is created exclusively and readable for this user alone; O_CLOEXEC keeps the
    // descriptor from programs started meanwhile.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        logError(FFilename, QStringLiteral("kann nicht anlegen: ") + ziel + QStringLiteral(": ")
                                + platform::systemErrorText(errno));
        return false;
    }
    int schreibFehler = 0;
    bool ok = liesMitglied(
        AFilename, kMaxArchiveMemberOnDisk, [&](const char *daten, qsizetype anzahl) {
            if (!platform::writeAll(fd, daten, anzahl, &schreibFehler)) {
                logError(FFilename, QStringLiteral("Schreibfehler: ") + ziel + QStringLiteral(": ")
                                        + platform::systemErrorText(schreibFehler));
                return false;
            }
            return true;
        });
    // Some write errors surface only at close, so its result counts. close stands first in the
    // condition so that it runs after a failed read too, whose cause is already logged.
    if (::close(fd) != 0 && ok) {
        logError(FFilename, QStringLiteral("Schreibfehler: ") + ziel + QStringLiteral(": ")
                                + platform::systemErrorText(errno));
        ok = false;
    }
    // rename replaces whatever has the target's name, a planted link too,
    // without following it.
    if (ok && ::rename(temp.constData(), QFile::encodeName(ziel).constData()) != 0) {
        logError(FFilename, QStringLiteral("kann nicht anlegen: ") + ziel + QStringLiteral(": ")
                                + platform::systemErrorText(errno));
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.constData());
        return false;
    }
    FLastFile = ziel;
    return true;
}

bool TTavroUnzipper::ExtractToStream(const QString &AFileName, QByteArray &AData)
{
    AData.clear();
    if (!Open())
        return false;
    return liesMitglied(AFileName, AData);
}

// The member is read into memory completely before the stream is touched, so a failed extraction
// writes nothing; the stream is rewound in both cases.
bool TTavroUnzipper::ExtractToStream(const QString &AFileName, QIODevice &AStream)
{
    QByteArray data;
    const bool ok = ExtractToStream(AFileName, data);
    if (ok && AStream.isWritable())
        AStream.write(data);
    AStream.seek(0);
    return ok;
}
