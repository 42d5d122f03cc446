// The engine's writers on a disk that refuses the write: joined files and
// verse-number maps name the file and the system's reason, and the old file
// stays whole.
#include "core/vocabulary/last_error.h"
#include "tests/support/faulty_folder.h"
#include "textengine/format/file_access.h"
#include "textengine/format/text_import.h"
#include "textengine/format/verse_number_map.h"

#include <QFile>

#include <gtest/gtest.h>

using faultyfolder::Fault;

namespace writerfailures {

// One fault of the disk and the German text that the writers must report for it.
struct Case {
    Fault fault;
    const char *reason;
};

// A file that cannot be opened gives "<missing>", so a lost target is told apart from an empty
// one. Both would differ from the expected "alt".
QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Two sources of 100 KiB each and an old target, made while the disk still
// takes them.
void prepareFiles(const QString &folder)
{
    for (const char *name : {"/teil1.txt", "/teil2.txt"}) {
        QFile f(folder + QLatin1String(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray(100 * 1024, 'q'));
    }
    // The old targets hold the short text "alt". Finding it again after the failed write shows
    // that the target was neither truncated nor partly overwritten.
    for (const char *name : {"/ganz.txt", "/karte.syn"}) {
        QFile f(folder + QLatin1String(name));
        if (f.open(QIODevice::WriteOnly))
            f.write("alt");
    }
}

// Each test below runs once for each Case of the instantiation at the end of the file.
class WriterFailures : public ::testing::TestWithParam<Case> {};

} // namespace writerfailures

using writerfailures::WriterFailures;

TEST_P(WriterFailures, JoinedFilesNameTheFileAndTheReason)
{
    const writerfailures::Case c = GetParam();
    const std::string got = faultyfolder::inFaultyFolder(
        c.fault, writerfailures::prepareFiles, [](const QString &folder) {
            // Clears an error left from before, so that the text and reason read below come from
            // this join.
            FehlerZuruecksetzen();
            const bool ok = DateienVerbinden(folder + "/teil1.txt", folder + "/teil2.txt", {}, {},
                                             folder + "/ganz.txt");
            // The callback returns a string, so its findings travel as four fields parted by bars:
            // result, file name, reason, content of the target. They are collected before the
            // error is cleared again.
            const std::string r = std::string(ok ? "ok" : "failed") + "|"
                                  + GlobalFehlerText.get().toStdString() + "|"
                                  + FehlerGrund().toStdString() + "|"
                                  + writerfailures::contentOf(folder + "/ganz.txt").toStdString();
            FehlerZuruecksetzen();
            return r;
        });
    const QStringList p = QString::fromStdString(got).split(u'|');
    // The count must be right before the fields are indexed. The raw string is printed on failure
    // because a bar inside a message would shift them.
    ASSERT_EQ(p.size(), 4) << got;
    EXPECT_EQ(p[0], QStringLiteral("failed"));
    EXPECT_TRUE(p[1].endsWith(QStringLiteral("/ganz.txt"))) << got;
    EXPECT_EQ(p[2], QString::fromUtf8(c.reason));
    EXPECT_EQ(p[3], QStringLiteral("alt"));
}

TEST_P(WriterFailures, VerseNumberMapsSayWhyTheyCannotBeSaved)
{
    const writerfailures::Case c = GetParam();
    const std::string got = faultyfolder::inFaultyFolder(
        c.fault, writerfailures::prepareFiles, [](const QString &folder) {
            TSyncListe karte;
            karte.LoadFromStream(QByteArray(60000, '\x01'));
            // Stays "saved" if Save throws nothing, and then the check for the file name and
            // reason below fails.
            std::string r = "saved";
            try {
                karte.Save(folder + "/karte.syn");
            } catch (const EDateiFehler &e) {
                r = e.what();
            }
            return r + "|" + writerfailures::contentOf(folder + "/karte.syn").toStdString();
        });
    const QStringList p = QString::fromStdString(got).split(u'|');
    ASSERT_EQ(p.size(), 2) << got;
    // Here the reason comes in the exception's text, behind the path and a colon, and not through
    // the global error as with the joined files.
    EXPECT_TRUE(p[0].contains(QStringLiteral("/karte.syn: ") + QString::fromUtf8(c.reason))) << got;
    EXPECT_EQ(p[1], QStringLiteral("alt"));
}

// The reasons are compared as UTF-8 with the reported text, so a changed wording in the program
// has to be changed here too.
INSTANTIATE_TEST_SUITE_P(
    Faults, WriterFailures,
    ::testing::Values(
        writerfailures::Case{Fault::DiskFull,
                             "Der Datenträger ist voll (kein Speicherplatz mehr frei)"},
        writerfailures::Case{Fault::ReadOnly, "Der Datenträger ist schreibgeschützt"},
        writerfailures::Case{Fault::NoPermission, "Keine Berechtigung"}));
