/*
 * Builds small address-card tables on disk with the table writer and drives the converter window
 * on them. The dialog and the error display are replaced by lambdas, so a test answers the file
 * question itself and collects the error texts. What a click on the button did is then read from
 * the models behind the two grids and from the XML file in the folder.
 */
#include "converter/ui/address_grid_model.h"
#include "converter/ui/form_norvex.h"
#include "table_writer.h"
#include "wordproc/addresscard/address_packet.h"
#include "tests/support/test_application.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

namespace {

// Gives two of the ten texts and one of the ten marks. The conversion test relies on the third
// text having no value and on the mark being set in record 0 alone.
tw::TableDesign tableWith(int records)
{
    tw::TableDesign design;
    design.fields = tw::addressCardFields();
    for (int i = 0; i < records; ++i)
        design.records.push_back(tw::addressRecord({"Herr", QByteArray::number(i)}, {i == 0}));
    return design;
}

TEST(WindowTest, ShapeOfTheWindow)
{
    testApplication();
    TFormNorvex form;
    EXPECT_EQ(form.windowTitle(), QString("FormNorvex"));
    EXPECT_EQ(form.ButtonKonvertieren->text(), QString("&Konvertieren"));
    EXPECT_FALSE(form.ButtonSpeichern->isVisibleTo(&form));
    EXPECT_EQ(form.DBGridXML->columnWidth(0), 80);
    EXPECT_EQ(form.DBGridXML->columnWidth(19), 30);
    EXPECT_EQ(form.DataSourceXML->headerData(10, Qt::Horizontal).toString(),
              QString("Markierung1"));
    // The table's grid follows the fields' display widths 18, 27, 28, 60 ... and
    // 12 for the marks, 13 for the last one.
    const auto w = [&](int c) { return form.DBGridFF->columnWidth(c); };
    // The widths are compared with each other and not with pixel numbers; the order follows from
    // 18 < 27 < 28 < 60.
    EXPECT_LT(w(0), w(1));
    EXPECT_LT(w(1), w(2));
    EXPECT_LT(w(2), w(3));
    for (int c = 4; c < 10; ++c)
        EXPECT_EQ(w(c), w(3)) << c;
    EXPECT_LT(w(10), w(0));
    for (int c = 11; c < 19; ++c)
        EXPECT_EQ(w(c), w(10)) << c;
    EXPECT_GT(w(19), w(10));
    // 60 units against 27: twice 27 is 54, so the factor of two still holds.
    EXPECT_GT(w(3), 2 * w(1));
}

TEST(WindowTest, ConvertsTheFolderOfTheChosenFileThroughTheButton)
{
    testApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(tw::writeTable(dir.path(), "Adresskartei", tableWith(3)));
    TFormNorvex form;
    QStringList errors;
    int asked = 0;
    form.ShowError = [&](QWidget *, const QString &text) { errors << text; };
    // A differently named file of the folder: the folder's table counts.
    form.OpenTextFileDialog1 = [&](QWidget *) {
        ++asked;
        // No file of this name is created; its folder is what matters.
        return dir.filePath("Andere.ff2");
    };
    form.show();
    form.ButtonKonvertieren->click();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("Adresskartei.xml")));
    EXPECT_EQ(form.DataSourceFF->rowCount(), 3);
    EXPECT_EQ(form.DataSourceXML->rowCount(), 3);
    EXPECT_EQ(form.DataSourceXML->index(0, 1).data().toString(), QString("0"));
    EXPECT_EQ(form.DataSourceXML->index(0, 10).data().toString(), QString("Ja"));
    // A null text must arrive as an invalid variant, not as an empty string.
    EXPECT_FALSE(form.DataSourceXML->index(0, 2).data().isValid());

    // A second click closes the first table and converts again.
    ASSERT_TRUE(tw::writeTable(dir.path(), "Adresskartei", tableWith(5)));
    form.ButtonKonvertieren->click();
    // The list is never cleared, so this covers both clicks.
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(form.DataSourceXML->rowCount(), 5);
    QList<AddressCardRow> rows;
    ASSERT_TRUE(loadAddressPacket(dir.filePath("Adresskartei.xml"), rows));
    EXPECT_EQ(rows.size(), 5);
}

TEST(WindowTest, CancelDoesNothingAndFailuresAreShown)
{
    testApplication();
    QTemporaryDir dir;
    TFormNorvex form;
    QStringList errors;
    form.ShowError = [&](QWidget *, const QString &text) { errors << text; };
    // An empty path is what a cancelled dialog returns.
    form.OpenTextFileDialog1 = [](QWidget *) { return QString(); };
    form.ButtonKonvertieren->click();
    EXPECT_TRUE(errors.isEmpty());
    // A folder without the table: the open step fails, nothing is written.
    form.OpenTextFileDialog1 = [&](QWidget *) { return dir.filePath("x.ff2"); };
    form.ButtonKonvertieren->click();
    // Comparing the whole list also shows that the cancelled click added no text.
    EXPECT_EQ(errors, QStringList{"Table does not exist."});
    EXPECT_FALSE(QFile::exists(dir.filePath("Adresskartei.xml")));
    EXPECT_EQ(form.DataSourceXML->rowCount(), 0);
}

} // namespace
