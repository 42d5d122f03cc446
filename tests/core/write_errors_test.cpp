// Failed writes on a disk that refuses them: the pending error names the
// file and the system's reason, the log says the same, and the old file
// stays whole.
#include "core/code_pages.h"
#include "core/step_log.h"
#include "core/vocabulary/last_error.h"
#include "core/write_errors.h"
#include "tests/support/faulty_folder.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using faultyfolder::Fault;

namespace writeerrors {

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

struct Case {
    Fault fault;
    int32_t createdNr; // the error number when the new file could be created
    const char *reason;
};

// "nr|text|reason|old content|log" after `write` ran with the log on.
std::string afterWrite(const QString &file, const std::function<void()> &write)
{
    QTemporaryDir logs;
    SetLogFolder(logs.path());
    StartLog();
    FehlerZuruecksetzen();
    write();
    const std::string state = std::to_string(HoleFehler()) + "|"
                              + GlobalFehlerText.get().toStdString() + "|"
                              + FehlerGrund().toStdString() + "|" + bytesOf(file).toStdString();
    const QString log = ansiToUnicode(bytesOf(LogFileName()));
    SetLogFolder(QString());
    FehlerZuruecksetzen();
    return state + "|" + log.toStdString();
}

void writeOldFile(const QString &folder)
{
    QFile f(folder + QStringLiteral("/liste.txt"));
    if (f.open(QIODevice::WriteOnly))
        f.write("alt");
}

class WriteErrors : public ::testing::TestWithParam<Case> {};

} // namespace writeerrors

using writeerrors::WriteErrors;

TEST_P(WriteErrors, TheSafeWriterSetsTheErrorWithTheReason)
{
    const writeerrors::Case c = GetParam();
    const std::string got = faultyfolder::inFaultyFolder(
        c.fault, writeerrors::writeOldFile, [](const QString &folder) {
            const QString file = folder + QStringLiteral("/liste.txt");
            return writeerrors::afterWrite(file, [&] {
                const bool ok = writeFileSettingError(file, QByteArray(20000, 'n'), feSchreibfehler,
                                                      feDateiFehlt, QStringLiteral("liste.txt"));
                if (ok)
                    SetzeFehlerMitText(99, QStringLiteral("written"));
            });
        });
    const QStringList p = QString::fromStdString(got).split(u'|');
    ASSERT_EQ(p.size(), 5) << got;
    // A read-only disk or folder refuses the new file itself; a full disk
    // takes the file and then refuses its content.
    EXPECT_EQ(p[0].toInt(), c.createdNr) << got;
    EXPECT_EQ(p[1], QStringLiteral("liste.txt"));
    EXPECT_EQ(p[2], QString::fromUtf8(c.reason));
    EXPECT_EQ(p[3], QStringLiteral("alt"));
    EXPECT_TRUE(p[4].contains(QStringLiteral("liste.txt: ") + QString::fromUtf8(c.reason))) << got;
}

TEST_P(WriteErrors, AWriteWithoutItsOwnReasonAsksTheFolder)
{
    const writeerrors::Case c = GetParam();
    const std::string got = faultyfolder::inFaultyFolder(
        c.fault, writeerrors::writeOldFile, [](const QString &folder) {
            const QString file = folder + QStringLiteral("/liste.txt");
            return writeerrors::afterWrite(file, [&] { setWriteError(feSchreibfehler, file); });
        });
    const QStringList p = QString::fromStdString(got).split(u'|');
    ASSERT_EQ(p.size(), 5) << got;
    EXPECT_EQ(p[0].toInt(), int(feSchreibfehler));
    EXPECT_TRUE(p[1].endsWith(QStringLiteral("/liste.txt"))) << got;
    EXPECT_EQ(p[2], QString::fromUtf8(c.reason));
    EXPECT_EQ(p[3], QStringLiteral("alt"));
    EXPECT_TRUE(p[4].contains(QStringLiteral("/liste.txt: ") + QString::fromUtf8(c.reason))) << got;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, WriteErrors,
    ::testing::Values(writeerrors::Case{Fault::DiskFull, feSchreibfehler,
                                        "Der Datenträger ist voll (kein Speicherplatz mehr frei)"},
                      writeerrors::Case{Fault::ReadOnly, feDateiFehlt,
                                        "Der Datenträger ist schreibgeschützt"},
                      writeerrors::Case{Fault::NoPermission, feDateiFehlt, "Keine Berechtigung"}));

TEST(WriteErrorsOnAWritableDisk, ASoundWriteSetsNothingAndAnUnexplainedOneNamesTheFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("liste.txt"));
    FehlerZuruecksetzen();
    EXPECT_TRUE(writeFileSettingError(file, "neu"));
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(writeerrors::bytesOf(file), "neu");
    // The folder takes new files: the file name alone, no reason made up.
    setWriteError(feSchreibfehler, file);
    EXPECT_EQ(HoleFehler(), int(feSchreibfehler));
    EXPECT_EQ(GlobalFehlerText.get(), file);
    EXPECT_EQ(FehlerGrund(), QString());
    // A folder that is missing says so.
    setWriteError(feSchreibfehler, QStringLiteral("liste.txt"),
                  dir.filePath(QStringLiteral("fehlt/liste.txt")));
    EXPECT_EQ(GlobalFehlerText.get(), QStringLiteral("liste.txt"));
    EXPECT_EQ(FehlerGrund(), QStringLiteral("Datei oder Ordner nicht vorhanden"));
    FehlerZuruecksetzen();
}
