// A table made by a separate generator (Python, from the file layout alone)
// must convert as the C++ test writer's tables do, so that reader and test
// writer cannot share one misreading unnoticed.

#include "converter/program/norvex_conversion.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

namespace {

TEST(IndependentTableTest, TableFromTheSeparateGenerator)
{
    QTemporaryDir dir;
    QProcess py;
    py.start("python3", {QStringLiteral(VESK_TEST_DATA "/converter/make_table.py"),
                         dir.filePath("Adresskartei.ff2")});
    ASSERT_TRUE(py.waitForFinished(30000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    NorvexConversion conversion;
    QString error;
    ASSERT_TRUE(conversion.convert(dir.path(), &error)) << error.toStdString();
    const QList<AddressCardRow> rows = conversion.packetRows();
    ASSERT_EQ(rows.size(), 2);
    AddressCardRow first, second;
    first.texts[0] = "Herr";
    first.texts[1] = "Meier";
    first.texts[3] = QString::fromUtf8("Straße & Co");
    first.marks[0] = true;
    first.marks[1] = false;
    second.texts[0] = "Frau";
    second.texts[1] = "Schulz";
    second.marks[9] = true;
    EXPECT_EQ(rows[0], first);
    EXPECT_EQ(rows[1], second);
}

} // namespace
