// The settings file on a full disk: the flush fails with the file and the
// disk's reason in its text and in the log, and the old file stays whole.
#include "core/code_pages.h"
#include "core/ini_engine.h"
#include "core/step_log.h"
#include "core/text_codec.h"
#include "tests/support/faulty_folder.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace iniwritefailures {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace iniwritefailures

using namespace iniwritefailures;

class IniWriteFailures : public ::testing::TestWithParam<long> {};

TEST_P(IniWriteFailures, AFullDiskSaysSoAtEveryAmountOfFreeSpace)
{
    const long freeBytes = GetParam();
    const std::string got = faultyfolder::inFaultyFolder(
        faultyfolder::Fault::DiskFull,
        [](const QString &folder) {
            QFile f(folder + "/vesk.ini");
            if (f.open(QIODevice::WriteOnly))
                f.write("[Pfade]\r\nInstVerz=/media/cd\r\n");
        },
        [](const QString &folder) {
            QTemporaryDir logs;
            SetLogFolder(logs.path());
            StartLog();
            std::string what;
            try {
                TFileIni ini(folder + "/vesk.ini");
                ini.SetCurSubKey("Verschiedenes");
                for (int i = 0; i < 2000; ++i)
                    ini.WriteString(QStringLiteral("Wert%1").arg(i), QString(20, u'x'));
                ini.FlushFile();
                what = "flushed";
            } catch (const EIniFileError &e) {
                what = e.what();
            }
            QString error;
            const bool ok = writeFileAtomic(folder + "/andere.ini", QByteArray(40000, 'a'), &error);
            // The log is written in the ANSI code page.
            const std::string log = ansiToUnicode(fileBytes(LogFileName())).toStdString();
            SetLogFolder(QString());
            return what + "|" + (ok ? "written" : error.toStdString()) + "|"
                   + fileBytes(folder + "/vesk.ini").toStdString() + "|" + log;
        },
        freeBytes);
    const QStringList p = QString::fromStdString(got).split('|');
    ASSERT_EQ(p.size(), 4) << got;
    EXPECT_TRUE(p[0].contains("/vesk.ini")) << got;
    EXPECT_TRUE(p[0].contains("Der Datenträger ist voll")) << got;
    EXPECT_EQ(p[1], "Der Datenträger ist voll (kein Speicherplatz mehr frei)");
    EXPECT_EQ(p[2], "[Pfade]\r\nInstVerz=/media/cd\r\n");
    EXPECT_TRUE(p[3].contains("/vesk.ini: Der Datenträger ist voll")) << got;
    EXPECT_TRUE(p[3].contains("/andere.ini: Der Datenträger ist voll")) << got;
}

// Nothing free, and room for part of the file: the failure then comes late.
INSTANTIATE_TEST_SUITE_P(Ini, IniWriteFailures, ::testing::Values(0L, 4096L, 12288L, 20480L));
