/*
 * Follows entered texts from a history list through the global settings file and into the combo
 * box built on it. The list tests need no surroundings, while the others place a settings file in
 * a temporary folder and reach it through GlobalVeskIni, which the history code uses by itself. A
 * combo box must be given its section before Loaded, which fills it from there. The last tests
 * cover typing and clipboard use for text that runs from right to left.
 */
#include "core/input_history.h"
#include "core/ui/history_combo.h"

#include "core/vesk_ini.h"
#include "tests/support/test_application.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Takes UTF-16 literals so that umlauts in the expected lists do not depend on the source
// encoding.
QStringList liste(std::initializer_list<const char16_t *> l)
{
    QStringList r;
    for (auto s : l)
        r.append(QString::fromUtf16(s));
    return r;
}

TEST(HistoryList, NewestFirstWithoutCaseDuplicates)
{
    THistoryList h;
    h.AddString(QStringLiteral("Joh 3,16"));
    h.AddString(QStringLiteral("Röm 8"));
    EXPECT_EQ(h.Strings(), liste({u"Röm 8", u"Joh 3,16"}));
    // The match ignores case: the older spelling is removed and the new one goes to the front, so
    // the list does not grow.
    h.AddString(QStringLiteral("joh 3,16"));
    EXPECT_EQ(h.Strings(), liste({u"joh 3,16", u"Röm 8"}));
}

TEST(HistoryList, MaxLenDropsTheOldest)
{
    THistoryList h;
    for (int i = 1; i <= 11; ++i)
        h.AddString(QString::number(i));
    // The limit is 10 by default, so the eleventh entry pushes out "1".
    ASSERT_EQ(h.Count(), 10);
    EXPECT_EQ(h.Strings().first(), QStringLiteral("11"));
    EXPECT_EQ(h.Strings().last(), QStringLiteral("2"));
    // 0 and 101 are out of range and leave the limit as it was. A smaller valid limit trims the
    // list at once, from the oldest end.
    h.SetMaxLen(0);
    h.SetMaxLen(101);
    EXPECT_EQ(h.MaxLen(), 10);
    h.SetMaxLen(3);
    EXPECT_EQ(h.Strings(), liste({u"11", u"10", u"9"}));
}

class HistoryIni : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        name = dir.filePath(QStringLiteral("vesk.ini"));
        GlobalVeskIni = std::make_shared<TVeskIni>(name);
    }
    // Lets go of the settings object before the temporary folder is removed along with the
    // fixture.
    void TearDown() override { GlobalVeskIni.reset(); }
    QString lesen()
    {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QTemporaryDir dir;
    QString name;
};

TEST_F(HistoryIni, SavesAndLoadsInItsSection)
{
    THistoryList h;
    h.AddString(QStringLiteral("a"));
    h.AddString(QString());
    h.AddString(QStringLiteral("c"));
    // The file name argument has no effect; the entries go to the global settings file.
    h.SaveToIni(QStringLiteral("ignored.ini"), QStringLiteral("HistoryUnscharfeSuche"));
    GlobalVeskIni->FlushFile();
    const QString text = lesen();
    EXPECT_TRUE(text.contains(
        QStringLiteral("[HistoryUnscharfeSuche]\r\nHistory0=c\r\nHistory1=\r\nHistory2=a\r\n")))
        << text.toStdString();

    THistoryList g;
    g.AddString(QStringLiteral("alt"));
    g.LoadFromIni(QString(), QStringLiteral("HistoryUnscharfeSuche"));
    // Loading replaces the earlier contents, so "alt" is gone. The blank History1 is skipped
    // without ending the read, and "a" after it still arrives.
    EXPECT_EQ(g.Strings(), liste({u"c", u"a"})); // the empty entry is not read back
}

TEST_F(HistoryIni, NothingWithoutSettingsFileOrWhenWriteDisabled)
{
    THistoryList h;
    h.AddString(QStringLiteral("x"));
    GlobalVeskIni->SetWriteDisabled(true);
    h.SaveToIni(QString(), QStringLiteral("S"));
    GlobalVeskIni->SetWriteDisabled(false);
    // Writing is allowed again by now, so a save that had merely been postponed would show up in
    // the file.
    GlobalVeskIni->FlushFile();
    EXPECT_FALSE(lesen().contains(QStringLiteral("History0")));

    GlobalVeskIni.reset();
    h.SaveToIni(QString(), QStringLiteral("S")); // no crash
    h.LoadFromIni(QString(), QStringLiteral("S"));
    // Loading without a settings file still empties the list, which held "x" until then.
    EXPECT_EQ(h.Count(), 0);
}

class HistoryComboTest : public HistoryIni {
protected:
    void SetUp() override
    {
        // The base part has to run as well, since it creates the settings object the combo boxes
        // rely on.
        HistoryIni::SetUp();
        testApplication();
    }
};

TEST_F(HistoryComboTest, TakesTextAndKeepsItAcrossInstances)
{
    {
        // The inner block destroys the first combo box, so the second can get its entries only by
        // way of the settings.
        THistoryCombo c;
        c.SetIniSection(QStringLiteral("HistoryStelle"));
        c.Loaded();
        c.setEditText(QStringLiteral("Joh 3,16"));
        c.Take();
        c.setEditText(QStringLiteral("Röm 8"));
        c.Take();
        ASSERT_EQ(c.count(), 2);
        EXPECT_EQ(c.itemText(0), QStringLiteral("Röm 8"));
        EXPECT_EQ(c.currentText(), QStringLiteral("Röm 8"));
    }
    THistoryCombo d;
    d.SetIniSection(QStringLiteral("HistoryStelle"));
    d.Loaded();
    ASSERT_EQ(d.count(), 2);
    EXPECT_EQ(d.itemText(1), QStringLiteral("Joh 3,16"));
}

TEST_F(HistoryComboTest, WithoutSectionTheFileIsUntouched)
{
    {
        THistoryCombo c;
        c.setEditText(QStringLiteral("x"));
        c.Take();
    }
    GlobalVeskIni->FlushFile();
    EXPECT_FALSE(lesen().contains(QStringLiteral("History")));
}

TEST_F(HistoryComboTest, RightToLeftTyping)
{
    THistoryCombo c;
    int key = 0x5D0;
    c.ZeichenRechtsLinksEinfuegen(key, QStringLiteral("a"));
    // A handled key is set to 0, which tells the caller to do nothing more with it. It must be
    // given a nonzero value again before the next call.
    EXPECT_EQ(key, 0);
    key = 1;
    c.ZeichenRechtsLinksEinfuegen(key, QStringLiteral("b"));
    key = 1;
    c.ZeichenRechtsLinksEinfuegen(key, QStringLiteral("c"));
    // Each character goes in at the cursor, which stays to its left, so typing a, b, c builds a,
    // ba, cba.
    EXPECT_EQ(c.currentText(), QStringLiteral("cba"));
    EXPECT_EQ(c.lineEdit()->cursorPosition(), 0);
    key = 1;
    c.ZeichenRechtsLinksEinfuegen(key, QStringLiteral("\t")); // a control character is left alone
    EXPECT_EQ(key, 1);
    c.lineEdit()->setSelection(0, 2); // "cb"
    key = 1;
    c.ZeichenRechtsLinksEinfuegen(key, QStringLiteral("x"));
    // Typed text replaces the selection "cb", leaving the "a" behind it.
    EXPECT_EQ(c.currentText(), QStringLiteral("xa"));
}

TEST_F(HistoryComboTest, ReversedClipboard)
{
    THistoryCombo c;
    c.setEditText(QStringLiteral("abc"));
    c.lineEdit()->setSelection(0, 2);
    int key = Qt::Key_C;
    c.ZwischenablageRechtsLinks(key, Qt::ControlModifier);
    EXPECT_EQ(key, 0);
    // The selected "ab" reaches the clipboard in reverse order.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("ba"));

    key = Qt::Key_X;
    c.ZwischenablageRechtsLinks(key, Qt::ControlModifier | Qt::ShiftModifier); // not Ctrl alone
    // With Shift held as well the key is not consumed, so the same variable can serve the next
    // call.
    EXPECT_EQ(key, Qt::Key_X);
    c.ZwischenablageRechtsLinks(key, Qt::ControlModifier);
    EXPECT_EQ(c.currentText(), QStringLiteral("c"));

    QApplication::clipboard()->setText(QStringLiteral("xyz"));
    c.lineEdit()->setCursorPosition(1);
    key = Qt::Key_V;
    c.ZwischenablageRechtsLinks(key, Qt::ControlModifier);
    // The cursor stands behind "c", and "xyz" is turned round to "zyx" before it is inserted
    // there.
    EXPECT_EQ(c.currentText(), QStringLiteral("czyx"));
}

} // namespace
