/*
 * Checks TTavroUnzipper on password archives made by the external zip and 7z programs and on a
 * small archive written through libzip. The fixture redirects TMPDIR into a temporary folder of
 * its own, so the private folder that receives extracted files lies there too, and it gathers log
 * lines through the GlobalLog hook. A test sets file name and password on an unzipper, then
 * extracts into a byte array, a stream or a file and compares contents, positions, permissions and
 * log. Extraction to a stream works without a preceding Open, while the tests call Open before
 * they first extract to a file.
 */
#include "platform/special_folders.h"
#include "core/vocabulary/engine_hooks.h"
#include "textengine/format/module_archive.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <zip.h>

#include <sys/stat.h>

namespace {

class ModuleArchive : public ::testing::Test {
protected:
    // The old values are saved before they are changed, because TearDown restores the process
    // environment from them. The redirection has to be in place before a test asks for the private
    // folder.
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(tmp.path() + QStringLiteral("/tmp")));
        // The private folder is made in the test's own temporary folder.
        oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qunsetenv("XDG_RUNTIME_DIR");
        // QTemporaryDir made the parent only, so the folder that TMPDIR now names has to be
        // created here.
        QDir().mkpath(tmp.path() + QStringLiteral("/tmp"));
        QDir().mkpath(src());
        resetEngineHooks();
        // The lambda holds the fixture's address, so the hook must not outlive the fixture;
        // TearDown resets the hooks for that reason.
        GlobalLog = [this](const QString &l) { log << l; };
        write(src() + QStringLiteral("/Luther.evt"), "Verstext");
        write(src() + QStringLiteral("/Bild.jpg"), QByteArray(5000, 'j'));
    }
    void TearDown() override
    {
        resetEngineHooks();
        // SetUp left XDG_RUNTIME_DIR unset, so only a non-empty old value has to be written back.
        // TMPDIR was overwritten instead, and an empty old value there means it must be unset
        // again.
        if (!oldRuntime.isEmpty())
            qputenv("XDG_RUNTIME_DIR", oldRuntime);
        if (oldTmp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", oldTmp);
    }
    QString src() const { return tmp.path() + QStringLiteral("/quelle"); }
    // Returns void because the ASSERT macros need that. A failed open therefore ends this helper
    // and not the test that called it. The file is flushed and closed when f goes out of scope.
    static void write(const QString &n, const QByteArray &d)
    {
        QFile f(n);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(d);
    }
    // Runs an archiver in the source folder; false, with the reason in
    // `archiverError`, when it is not installed or fails.
    bool run(const QString &program, const QStringList &args)
    {
        // Looking for the program first separates "not installed" from "failed" in the message a
        // test prints.
        if (QStandardPaths::findExecutable(program).isEmpty()) {
            archiverError = program.toStdString()
                            + " is not installed (tools/install-deps.sh installs zip and "
                              "p7zip-full)";
            return false;
        }
        QProcess p;
        p.setWorkingDirectory(src());
        p.start(program, args);
        // The exit code means something only after a normal exit, so both are checked. A program
        // that does not start or needs more than 30 seconds makes waitForFinished return false and
        // ends in the same error branch.
        if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return true;
        archiverError = program.toStdString()
                        + " failed: " + p.readAllStandardError().toStdString();
        return false;
    }
    std::string archiverError;
    // Makes an archive with the traditional ZIP encryption that -P selects. The members are given
    // without a folder because run() works in src(), so they are stored under their bare names. An
    // empty result means failure, with the reason in archiverError.
    QString zipTraditional()
    {
        const QString z = tmp.path() + QStringLiteral("/trad.tvz");
        if (!run(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-P"),
                                         QString::fromLatin1(kModulArchivPasswort), z,
                                         QStringLiteral("Luther.evt"), QStringLiteral("Bild.jpg")}))
            return {};
        return z;
    }
    // The same two members in a ZIP container with AES-256. 7z wants the password joined to -p in
    // one argument, whereas zip takes it as an argument of its own.
    QString zipAes()
    {
        const QString z = tmp.path() + QStringLiteral("/aes.zip");
        if (!run(QStringLiteral("7z"),
                 {QStringLiteral("a"), QStringLiteral("-tzip"), QStringLiteral("-bd"),
                  QStringLiteral("-p") + QString::fromLatin1(kModulArchivPasswort),
                  QStringLiteral("-mem=AES256"), z, QStringLiteral("Luther.evt"),
                  QStringLiteral("Bild.jpg")}))
            return {};
        return z;
    }
    // Sees just the lines gathered since the last log.clear().
    bool logMentionsPassword() const
    {
        for (const QString &l : log)
            if (l.contains(QString::fromLatin1(kModulArchivPasswort)))
                return true;
        return false;
    }
    QTemporaryDir tmp;
    QByteArray oldTmp;
    QByteArray oldRuntime;
    QStringList log;
};

TEST_F(ModuleArchive, ReadsTraditionalAndAesArchivesByName)
{
    // Both archives are made before the first round starts, since the list is built completely
    // before the loop runs.
    for (const QString &archiv : {zipTraditional(), zipAes()}) {
        ASSERT_FALSE(archiv.isEmpty()) << archiverError;
        TTavroUnzipper z;
        z.SetFilename(archiv);
        z.SetPassword(QString::fromLatin1(kModulArchivPasswort));
        QByteArray data;
        // The member is stored as Luther.evt, so this also shows that names are matched without
        // regard to case.
        EXPECT_TRUE(z.ExtractToStream(QStringLiteral("LUTHER.EVT"), data)) << archiv.toStdString();
        EXPECT_EQ(data, QByteArray("Verstext"));

        // The stream already holds three bytes and stands behind them. Extraction writes from the
        // current position and then rewinds to 0, which gives 3 + 5000 = 5003 bytes.
        QByteArray backing("alt");
        QBuffer stream(&backing);
        ASSERT_TRUE(stream.open(QIODevice::ReadWrite));
        stream.seek(3);
        EXPECT_TRUE(z.ExtractToStream(QStringLiteral("Bild.jpg"), stream))
            << log.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(stream.pos(), 0);
        EXPECT_EQ(backing.size(), 3 + 5000);

        ASSERT_TRUE(z.Open());
        EXPECT_TRUE(z.ExtractToFile(QStringLiteral("Bild.jpg")));
        const QString out = z.LastExtractedFile();
        EXPECT_TRUE(out.startsWith(platform::privateTempFolder() + QLatin1Char('/')));
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray(5000, 'j'));
        // Neither group nor others may read the extracted file.
        EXPECT_EQ(QFileInfo(out).permissions() & (QFile::ReadOther | QFile::ReadGroup),
                  QFile::Permissions());
        // The mask 0777 drops the file type bits from st_mode, and 0700 leaves access to the owner
        // alone.
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(platform::privateTempFolder()).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);

        // A new password counts for the next extraction on the same object. data still holds
        // "Verstext" from above, so its being empty afterwards shows that a failure clears it.
        z.SetPassword(QStringLiteral("falsch"));
        EXPECT_FALSE(z.ExtractToStream(QStringLiteral("Bild.jpg"), data));
        EXPECT_TRUE(data.isEmpty());
    }
    EXPECT_FALSE(logMentionsPassword());
}

TEST_F(ModuleArchive, FailuresGiveAnEmptyResultAndAreLogged)
{
    const QString archiv = zipTraditional();
    ASSERT_FALSE(archiv.isEmpty()) << archiverError;
    TTavroUnzipper z;
    z.SetFilename(archiv);
    z.SetPassword(QString::fromLatin1(kModulArchivPasswort));

    QByteArray backing;
    QBuffer stream(&backing);
    ASSERT_TRUE(stream.open(QIODevice::ReadWrite));
    EXPECT_FALSE(z.ExtractToStream(QStringLiteral("fehlt.txt"), stream));
    EXPECT_TRUE(backing.isEmpty());
    EXPECT_EQ(stream.pos(), 0);
    EXPECT_FALSE(log.isEmpty());

    // A wrong password: nothing comes out (a false match of the check byte
    // ends in a checksum error and is dropped as well).
    log.clear();
    z.SetPassword(QStringLiteral("falsch"));
    // Filled beforehand so that the clearing on failure can be seen.
    QByteArray data("x");
    EXPECT_FALSE(z.ExtractToStream(QStringLiteral("Luther.evt"), data));
    EXPECT_TRUE(data.isEmpty());
    EXPECT_FALSE(log.isEmpty());
    // The password that was tried must stay out of the log just like the right one.
    for (const QString &l : log)
        EXPECT_FALSE(l.contains(QStringLiteral("falsch")));

    // A damaged archive.
    QFile f(archiv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray whole = f.readAll();
    f.close();
    // A ZIP file keeps its directory at the end, so half of the file has lost it. That is why Open
    // fails as well, not only the extraction.
    const QString kaputt = tmp.path() + QStringLiteral("/kaputt.tvz");
    write(kaputt, whole.left(whole.size() / 2));
    TTavroUnzipper k;
    k.SetFilename(kaputt);
    k.SetPassword(QString::fromLatin1(kModulArchivPasswort));
    EXPECT_FALSE(k.ExtractToStream(QStringLiteral("Luther.evt"), data));
    EXPECT_TRUE(data.isEmpty());
    EXPECT_FALSE(k.Open());

    TTavroUnzipper none;
    none.SetFilename(tmp.path() + QStringLiteral("/gibtsnicht.zip"));
    EXPECT_FALSE(none.ExtractToStream(QStringLiteral("a"), data));
    EXPECT_FALSE(logMentionsPassword());
}

TEST_F(ModuleArchive, MembersOnlyUnderPlainRelativeNames)
{
    // An archive with a member that climbs out of the folder, made with libzip.
    const QString archiv = tmp.path() + QStringLiteral("/boese.zip");
    int err = 0;
    zip_t *za = zip_open(QFile::encodeName(archiv).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(za, nullptr);
    // libzip neither copies nor frees these arrays (last argument 0) and reads them in zip_close,
    // so they must live until then. The lengths 5 and 3 leave out the terminating null.
    static const char boese[] = "boese";
    static const char gut[] = "gut";
    zip_source_t *s1 = zip_source_buffer(za, boese, 5, 0);
    ASSERT_GE(zip_file_add(za, "../x", s1, ZIP_FL_ENC_UTF_8), 0);
    zip_source_t *s2 = zip_source_buffer(za, gut, 3, 0);
    ASSERT_GE(zip_file_add(za, "Bilder/ok.txt", s2, ZIP_FL_ENC_UTF_8), 0);
    zip_source_t *s3 = zip_source_buffer(za, gut, 3, 0);
    ASSERT_GE(zip_file_add(za, "/abs.txt", s3, ZIP_FL_ENC_UTF_8), 0);
    // The archive reaches the disk only here; until then the members are just registered.
    ASSERT_EQ(zip_close(za), 0);

    TTavroUnzipper z;
    z.SetFilename(archiv);
    ASSERT_TRUE(z.Open());
    EXPECT_FALSE(z.ExtractToFile(QStringLiteral("../x")));
    // A backslash counts as a folder separator too, so this is the same climb out of the folder.
    EXPECT_FALSE(z.ExtractToFile(QStringLiteral("..\\x")));
    EXPECT_FALSE(z.ExtractToFile(QStringLiteral("/abs.txt")));
    // This is where "../x" would have landed if it had been joined to the private folder.
    EXPECT_FALSE(
        QFileInfo::exists(QFileInfo(platform::privateTempFolder()).path() + QStringLiteral("/x")));
    QByteArray data;
    EXPECT_FALSE(z.ExtractToStream(QStringLiteral("../x"), data));
    EXPECT_TRUE(data.isEmpty());

    ASSERT_TRUE(z.Open());
    // Case and separator differ from the stored "Bilder/ok.txt". The file on disk takes its
    // spelling from the request, not from the member.
    EXPECT_TRUE(z.ExtractToFile(QStringLiteral("bilder\\OK.TXT")));
    EXPECT_EQ(z.LastExtractedFile(),
              platform::privateTempFolder() + QStringLiteral("/bilder/OK.TXT"));

    // Base folders outside the private temporary folder are refused.
    z.SetBasedir(tmp.path());
    EXPECT_FALSE(z.ExtractToFile(QStringLiteral("Bilder/ok.txt")));
    // The text begins with the private folder, yet ".." leads out of it, so comparing the
    // beginning of the raw path would not be enough.
    z.SetBasedir(platform::privateTempFolder() + QStringLiteral("/../frei"));
    EXPECT_FALSE(z.ExtractToFile(QStringLiteral("Bilder/ok.txt")));
    // The test does not create this subfolder; extraction makes it together with "Bilder".
    z.SetBasedir(platform::privateTempFolder() + QStringLiteral("/werk1"));
    EXPECT_TRUE(z.ExtractToFile(QStringLiteral("Bilder/ok.txt")));

    // A link planted at the target is replaced, never followed.
    const QString opfer = tmp.path() + QStringLiteral("/opfer.txt");
    write(opfer, "unberuehrt");
    const QString ziel = platform::privateTempFolder() + QStringLiteral("/werk1/Bilder/ok.txt");
    // The file from the extraction above has to go first, because QFile::link does not replace an
    // existing name.
    QFile::remove(ziel);
    ASSERT_TRUE(QFile::link(opfer, ziel));
    EXPECT_TRUE(z.ExtractToFile(QStringLiteral("Bilder/ok.txt")));
    QFile o(opfer);
    ASSERT_TRUE(o.open(QIODevice::ReadOnly));
    EXPECT_EQ(o.readAll(), QByteArray("unberuehrt"));
    EXPECT_FALSE(QFileInfo(ziel).isSymLink());
}

TEST_F(ModuleArchive, WrappersCarryDifferentTags)
{
    TTavroUnzipper a;
    TTavroUnzipper b;
    // Tags run on by one from one object to the next, so b must be constructed directly after a.
    EXPECT_NE(a.Tag(), b.Tag());
    EXPECT_EQ(b.Tag(), a.Tag() + 1);
}

} // namespace
