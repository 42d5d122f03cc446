// The program itself, started as the main program starts it.

#include "table_writer.h"
#include "wordproc/addresscard/address_packet.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

const QString kProgram = QStringLiteral(VESK_BINARY_DIR "/apps/Norvex/Norvex");

// The exit code -1 stands for a program that did not start or finish in time, and -2 for one that
// crashed, so neither can be mistaken for the codes 0 and 1 the tests expect.
struct NorvexRun {
    int exitCode = -1;
    QString errorText;
};

NorvexRun runNorvex(const QStringList &args)
{
    QProcess p;
    p.start(kProgram, args);
    NorvexRun r;
    // Also false when the program could not be started. A process still running is killed when p
    // is destroyed.
    if (!p.waitForFinished(60000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.errorText = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return r;
}

TEST(ProgramTest, ConvertsTheFolderOfTheFirstArgumentWithoutAWindow)
{
    // The second folder is passed as a further argument and must stay without a packet.
    QTemporaryDir dir, other;
    tw::TableDesign design;
    design.fields = tw::addressCardFields();
    // Short lists are enough: addressRecord fills the remaining texts and marks with null.
    design.records.push_back(tw::addressRecord({"Herr", "Meier", "Hans"}, {true, false}));
    design.records.push_back(tw::addressRecord({"Frau", "A & B <C>"}, {{}, true}));
    ASSERT_TRUE(tw::writeTable(dir.path(), "Adresskartei", design));
    const NorvexRun r = runNorvex({dir.path(), other.path()});
    EXPECT_EQ(r.exitCode, 0) << r.errorText.toStdString();
    EXPECT_FALSE(QFile::exists(other.filePath("Adresskartei.xml")));
    QList<AddressCardRow> rows;
    QString error;
    ASSERT_TRUE(loadAddressPacket(dir.filePath("Adresskartei.xml"), rows, &error))
        << error.toStdString();
    ASSERT_EQ(rows.size(), 2);
    // The characters &, < and > have a meaning in XML, so this shows that they survive writing and
    // loading.
    EXPECT_EQ(rows[1].texts[1], QString("A & B <C>"));
    // The packet reads back and writes out byte for byte the same.
    QFile f(dir.filePath("Adresskartei.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), writeAddressPacket(rows));
}

TEST(ProgramTest, FailureGivesTheTextOnStandardErrorAndExitCodeOne)
{
    // An empty folder has no table to convert.
    QTemporaryDir dir;
    const NorvexRun r = runNorvex({dir.path()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.errorText, QString("Table does not exist."));
    EXPECT_FALSE(QFile::exists(dir.filePath("Adresskartei.xml")));
}

} // namespace
