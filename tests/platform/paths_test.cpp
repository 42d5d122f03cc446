/*
 * Checks path lookup that ignores case on a file system that does not, as well as wildcard masks
 * and folder listings. A lookup takes the path one component at a time and gives back the spelling
 * on disk, or an empty string if a part is missing. Listings find their folder the same way and
 * then filter the entries by mask. Most tests share a small tree with mixed spelling, built anew
 * for each.
 */
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// A tree as an installation from a case-blind medium leaves it:
//   Module/Texte/Luther.BAX, Module/Texte/luther.evt, Module/readme.TXT,
//   Module/Sub/, data/Ä.txt
class MixedCaseTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path();
        ASSERT_TRUE(QDir(root).mkpath("Module/Texte"));
        ASSERT_TRUE(QDir(root).mkpath("Module/Sub"));
        ASSERT_TRUE(QDir(root).mkpath("data"));
        touch("Module/Texte/Luther.BAX");
        touch("Module/Texte/luther.evt");
        touch("Module/readme.TXT");
        touch("Module/.hidden");
        touch(QString::fromUtf8("data/Ä.txt"));
    }
    // Creates a file of one byte. The folder must exist already, which is why SetUp makes the
    // folders first.
    void touch(const QString &rel)
    {
        QFile f(root + '/' + rel);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    QTemporaryDir tmp;
    QString root;
};

} // namespace

TEST(Paths, NormalizeSeparators)
{
    EXPECT_EQ(normalizeSeparators("KompLang\\XLgDeu\\a.txt"), "KompLang/XLgDeu/a.txt");
    EXPECT_EQ(normalizeSeparators("a/b"), "a/b");
    EXPECT_EQ(normalizeSeparators(""), "");
}

TEST_F(MixedCaseTree, ExactPathIsReturnedUnchanged)
{
    const QString p = root + "/Module/Texte/Luther.BAX";
    EXPECT_EQ(findPathCaseInsensitive(p), p);
}

TEST_F(MixedCaseTree, ComponentsAreMatchedIgnoringCase)
{
    // Beyond plain case differences, the rows cover backslashes, a trailing slash that is dropped,
    // a ".." that stays in the result, and a file used like a folder, which finds nothing.
    struct Row {
        const char *asked;
        const char *found; // empty: nothing matches
    } rows[] = {
        {"/module/texte/luther.bax", "/Module/Texte/Luther.BAX"},
        {"/MODULE/TEXTE/LUTHER.EVT", "/Module/Texte/luther.evt"},
        {"\\module\\README.txt", "/Module/readme.TXT"},
        {"/module/sub", "/Module/Sub"},
        {"/module/sub/", "/Module/Sub"},
        {"/Module/Texte/../readme.txt", "/Module/Texte/../readme.TXT"},
        {"/module/texte/missing.bax", ""},
        {"/nosuchfolder/luther.bax", ""},
        {"/module/texte/luther.bax/x", ""},
    };
    for (const Row &r : rows) {
        // A row without a match expects an empty string, not the bare root.
        const QString want = *r.found ? root + QString::fromUtf8(r.found) : QString();
        EXPECT_EQ(findPathCaseInsensitive(root + QString::fromUtf8(r.asked)), want) << r.asked;
    }
}

TEST_F(MixedCaseTree, NonAsciiNamesFoldCase)
{
    // Ä and ä differ beyond ASCII, so folding only A to Z would miss the file.
    EXPECT_EQ(findPathCaseInsensitive(root + QString::fromUtf8("/DATA/ä.TXT")),
              root + QString::fromUtf8("/data/Ä.txt"));
}

TEST_F(MixedCaseTree, RelativePathsStayRelative)
{
    // The current folder belongs to the whole process and is put back for the tests that follow.
    const QString old = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root));
    // The result gets neither the root nor a leading "./" added.
    EXPECT_EQ(findPathCaseInsensitive("module/TEXTE/luther.bax"), "Module/Texte/Luther.BAX");
    EXPECT_EQ(findPathCaseInsensitive("Module\\readme.txt"), "Module/readme.TXT");
    EXPECT_EQ(findPathCaseInsensitive("gibt/es/nicht"), "");
    QDir::setCurrent(old);
}

TEST_F(MixedCaseTree, ExactSpellingWinsOverOtherCase)
{
    // Two files now differ in case only. Each request must get the one spelled exactly like it,
    // whatever order the folder is read in.
    touch("Module/README.TXT");
    EXPECT_EQ(findPathCaseInsensitive(root + "/Module/README.TXT"), root + "/Module/README.TXT");
    EXPECT_EQ(findPathCaseInsensitive(root + "/Module/readme.TXT"), root + "/Module/readme.TXT");
}

TEST(Paths, EmptyPathFindsNothing)
{
    EXPECT_EQ(findPathCaseInsensitive(""), "");
    EXPECT_FALSE(existsCaseInsensitive(""));
}

TEST(Paths, MatchesMask)
{
    // A star may stand for nothing, while a question mark needs exactly one character: "a?c" does
    // not match "ac", and "?" does not match an empty name. An empty mask matches like "*".
    struct Row {
        const char *name;
        const char *mask;
        bool match;
    } rows[] = {
        {"Luther.BAX", "*.bax", true},
        {"luther.bax", "LUTHER.*", true},
        {"luther", "luther.*", true}, // "name.*" also finds a name without extension
        {"luther", "*.*", true},      // every file
        {".hidden", "*.*", true},
        {"a.b.c", "*.*", true},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"abbbc", "a*c", true},
        {"abbbd", "a*c", false},
        {"Prüfen.txt", "PRÜF*.TXT", true},
        {"x.dat", "b*.dat", false},
        {"b.dat", "b*.dat", true},
        {"anything", "", true},
        {"anything", "*", true},
        {"", "*", true},
        {"", "?", false},
        {"file.txt", "*.txt*", true},
        {"file.tx", "*.txt", false},
    };
    for (const Row &r : rows)
        EXPECT_EQ(matchesMask(QString::fromUtf8(r.name), QString::fromUtf8(r.mask)), r.match)
            << r.name << " ~ " << r.mask;
}

TEST(Paths, MaskMatchingStaysFastOnManyStars)
{
    // A backtracking matcher without limits takes exponential time here.
    const QString name(4000, u'a');
    const QString mask = QString("*a").repeated(60) + "b";
    EXPECT_FALSE(matchesMask(name, mask));
}

TEST_F(MixedCaseTree, ListFolderWithMask)
{
    auto names = [](const QFileInfoList &l) {
        QStringList out;
        for (const QFileInfo &fi : l)
            out << fi.fileName();
        return out;
    };
    // The order ignores case and mixes files with folders: by character code "Sub" would stand
    // before "readme.TXT". Hidden entries are listed, "." and ".." are not.
    EXPECT_EQ(names(listFolder(root + "/module", u"*.*")),
              QStringList({".hidden", "readme.TXT", "Sub", "Texte"}));
    EXPECT_EQ(names(listFolder(root + "/module", u"*.*", EntryKinds::Files)),
              QStringList({".hidden", "readme.TXT"}));
    EXPECT_EQ(names(listFolder(root + "/module", u"*", EntryKinds::Folders)),
              QStringList({"Sub", "Texte"}));
    EXPECT_EQ(names(listFolder(root + "/MODULE/texte", u"LUTHER.*")),
              QStringList({"Luther.BAX", "luther.evt"}));
    // findEntries takes folder and mask in one string and splits them at the last separator, here
    // a backslash.
    EXPECT_EQ(names(findEntries(root + "\\module\\texte\\*.bax")), QStringList({"Luther.BAX"}));
    // A missing folder gives an empty list, just like a mask that matches nothing.
    EXPECT_TRUE(listFolder(root + "/nicht-da", u"*").isEmpty());
    EXPECT_TRUE(findEntries(root + "/module/texte/*.xyz").isEmpty());
}
