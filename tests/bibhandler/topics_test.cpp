// Topics: the topic objects and their list, the index file in both forms and
// the topic files on disk, with names that must never leave the notes folder.

#include "bibhandler/notes/topics.h"

#include "bibhandler/notes/notes_store.h"
#include "tests/bibhandler/test_files.h"
#include "core/vocabulary/last_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// Flattens the list to one string per topic in its present order. One comparison then checks file
// name, description, number and sorting together.
QStringList dateien(const TThemenZ &t)
{
    QStringList r;
    for (int i = 0; i < t.Count(); ++i)
        r << t.Coll->Item(i)->DebugString();
    return r;
}

// The notes folder is a subfolder of the temporary one. Tests can therefore put files beside it
// that count as outside, and these still vanish with the temporary folder.
class Topics : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The error code is kept outside the list objects, so one left by an earlier test would be
        // read here as this test's result. TearDown clears it again for the next test.
        FehlerZuruecksetzen();
        ASSERT_TRUE(dir.isValid());
        ordner = dir.filePath(QStringLiteral("Notizen"));
        QDir().mkpath(ordner);
        // The list gets only the folder and the bare name. The index tests below show the file
        // this leads to: "vesk" becomes vesk.thn, with vesk.~th as its backup.
        liste.Verzeichnis = ordner;
        liste.DateiName = QStringLiteral("vesk");
    }
    void TearDown() override { FehlerZuruecksetzen(); }
    QString pfad(const QString &name) const { return ordner + u'/' + name; }

    // Declared first and so destroyed last: the folder is still there while the list goes away.
    QTemporaryDir dir;
    QString ordner;
    TThemenListe liste;
};

TEST(TopicLines, NewAndOldForms)
{
    // The new form separates file, description and number by tabs. A number that cannot be read or
    // is missing counts as 0, blanks around it are ignored (" 12 " gives 12), and -1 is kept as a
    // value.
    const struct {
        const char *zeile, *debug;
    } neu[] = {
        {"ab\tTest\tx", "ab|Test|0"}, {"ab\tTest\t 12 ", "ab|Test|12"},
        {"ab\tTest", "ab|Test|0"},    {"ab", "ab||0"},
        {"ab\t\t-1", "ab||-1"},
    };
    for (const auto &f : neu) {
        // A new object for each row, so a field left over from the row before cannot make the
        // check pass.
        TThema t;
        t.ImportVonZeileNeu(QString::fromUtf8(f.zeile));
        EXPECT_EQ(t.DebugString(), QString::fromUtf8(f.debug)) << f.zeile;
    }
    TThema t;
    // The old form has fixed columns. The first eight characters are the file name, the
    // description follows without a separator, and the number stands after column 54: 54
    // characters plus "    17" give 17.
    t.ImportVonZeileAlt(QStringLiteral("abcdefghBeschreibung").leftJustified(54)
                        + QStringLiteral("    17"));
    EXPECT_EQ(t.DebugString(), QStringLiteral("abcdefgh|Beschreibung|17"));
    // The same object is read into again. The line ends before the number, so the 17 from the
    // previous line must be replaced by 0 and not stay.
    t.ImportVonZeileAlt(QStringLiteral("abcdefghBeschreibung"));
    EXPECT_EQ(t.GetAnzahl(), 0);
    t.SetAnzahl(123456);
    // The written old form differs from the line read above. A blank follows the name, and the
    // text is padded to 55 characters before the number, so the six digits end at character 61.
    EXPECT_EQ(t.ExportZuZeileAlt(),
              QStringLiteral("abcdefgh Beschreibung").leftJustified(55) + QStringLiteral("123456"));
    EXPECT_EQ(t.ExportZuZeileNeu(), QStringLiteral("abcdefgh\tBeschreibung\t123456"));
}

TEST(TopicList, SortsByEachIndexAndPutKeepsPlace)
{
    // The topics go in as Beta, alpha, gamma, which is neither of the sorted orders expected
    // below, so an unsorted list would fail both checks.
    TThemaList l;
    l.AddThema(QStringLiteral("Beta"), QStringLiteral("b"), 3);
    l.AddThema(QStringLiteral("alpha"), QStringLiteral("C"), 1);
    l.AddThema(QStringLiteral("gamma"), QStringLiteral("a"), 2);
    auto reihe = [&] {
        QStringList r;
        for (int i = 0; i < l.Count(); ++i)
            r << l.Item(i)->GetDatei();
        return r.join(u',');
    };
    // Compared by character code, Beta would come first, as 'B' is 66 and 'a' is 97.
    EXPECT_EQ(reihe(), QStringLiteral("alpha,Beta,gamma")); // without regard to case
    // Choosing the index sorts the list at once; the numbers 1, 2, 3 belong to alpha, gamma, Beta.
    l.SetTThemaSortIndex(tsiAnzahl);
    EXPECT_EQ(reihe(), QStringLiteral("alpha,gamma,Beta"));
    l.SetTThemaSortIndex(tsiDatei);
    // Put overwrites the entry without sorting again: by file name "zeta" would belong at the end,
    // yet it stays at 0. A caller's index remains valid after Put, but the list may then be out of
    // order.
    l.Put(0, QStringLiteral("zeta"), QStringLiteral("z"), 9);
    EXPECT_EQ(reihe(), QStringLiteral("zeta,Beta,gamma"));
}

TEST_F(Topics, PseudoTopicAndDescription)
{
    // The list is empty, so both -1 and 0 lie outside it. Such an index gives the entry for the
    // general notes instead of a null pointer.
    const IThemaPtr t = liste.HoleThema(-1);
    EXPECT_EQ(t->DebugString(), QStringLiteral("--------|<<< Allgemeine Notizen >>>|0"));
    EXPECT_EQ(liste.HoleThema(0)->GetDatei(), QStringLiteral("--------"));
    // The text depends on AktThema alone. When it is empty the general text is given, otherwise
    // the name itself, even though no such topic is in the list.
    EXPECT_EQ(liste.ThemaBezeichnung(), QStringLiteral("<allgemein>"));
    liste.AktThema = QStringLiteral("psalmen");
    EXPECT_EQ(liste.ThemaBezeichnung(), QStringLiteral("psalmen"));
}

TEST_F(Topics, IndexFileForms)
{
    // No index: no topics, no error.
    liste.Import();
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(liste.Count(), 0);
    EXPECT_FALSE(liste.Ungueltig);

    // Header, current topic, then one topic per line. The topics are written with psalmen before
    // ab, so the expected order also shows that Import sorts.
    schreibe(
        pfad(QStringLiteral("vesk.thn")),
        utf8Datei({QString::fromUtf16(kThemenDateiKopf), QStringLiteral("psalmen"),
                   QStringLiteral("psalmen\tPsalmen lesen\t4"), QStringLiteral("ab\tTest\tx")}));
    liste.Import();
    EXPECT_EQ(liste.AktThema, QStringLiteral("psalmen"));
    EXPECT_EQ(dateien(liste), (QStringList{QStringLiteral("ab|Test|0"),
                                           QStringLiteral("psalmen|Psalmen lesen|4")}));

    TThemenListe alt;
    // The header decides which form is read. Here an empty line after the current topic must not
    // turn into a topic, "kurz" is filled up to eight columns and loses its blanks, and a line
    // without a number gives 0.
    schreibe(
        pfad(QStringLiteral("alt.thn")),
        utf8Datei(
            {QString::fromUtf16(kThemenDateiKopfAlt), QStringLiteral("abcdefgh"), QString(),
             QStringLiteral("abcdefghBeschreibung").leftJustified(54) + QStringLiteral("     5"),
             QStringLiteral("kurz    Ohne Zahl")}));
    alt.Import(ordner, QStringLiteral("alt"));
    EXPECT_EQ(alt.AktThema, QStringLiteral("abcdefgh"));
    EXPECT_EQ(dateien(alt), (QStringList{QStringLiteral("abcdefgh|Beschreibung|5"),
                                         QStringLiteral("kurz|Ohne Zahl|0")}));

    TThemenListe nurKopf;
    // A file that ends after its header must give an empty list and no current topic, without
    // reading past the end.
    schreibe(pfad(QStringLiteral("kopf.thn")),
             utf8Datei({QString::fromUtf16(kThemenDateiKopfAlt)}));
    nurKopf.Import(ordner, QStringLiteral("kopf"));
    EXPECT_EQ(nurKopf.Count(), 0);
    EXPECT_TRUE(nurKopf.AktThema.isEmpty());
}

TEST_F(Topics, IndexExportWritesThroughABackup)
{
    // The old content is no valid index at all. Export does not need to understand it, only to
    // keep it byte for byte as the backup.
    schreibe(pfad(QStringLiteral("vesk.thn")), "alt");
    liste.AktThema = QStringLiteral("ab");
    liste.Coll->AddThema(QStringLiteral("ab"), QStringLiteral("Test"), -1);
    liste.Export();
    ASSERT_EQ(HoleFehler(), 0);
    EXPECT_EQ(lies(pfad(QStringLiteral("vesk.thn"))),
              utf8Datei({QString::fromUtf16(kThemenDateiKopf), QStringLiteral("ab"),
                         QStringLiteral("ab\tTest\t-1")}));
    EXPECT_EQ(lies(pfad(QStringLiteral("vesk.~th"))), "alt");

    // A second list reads the file, so the topic can only have come from disk. The -1 survives the
    // way out and back.
    TThemenListe wieder;
    wieder.Import(ordner, QStringLiteral("vesk"));
    EXPECT_EQ(dateien(wieder), QStringList{QStringLiteral("ab|Test|-1")});
}

TEST_F(Topics, UnreachableFolderIsNeverWrittenOver)
{
    TThemenListe weg;
    // Unlike a missing index in an existing folder, a missing folder is a read error and marks the
    // list invalid. Export then refuses, so the empty list left by a failed read cannot replace a
    // real index.
    weg.Import(dir.filePath(QStringLiteral("nicht/da")), QStringLiteral("vesk"));
    EXPECT_EQ(HoleFehler(), feLesefehler);
    EXPECT_TRUE(weg.Ungueltig);
    // Cleared so that the next code can only come from Export.
    FehlerZuruecksetzen();
    weg.Export();
    EXPECT_EQ(HoleFehler(), feNotizenUngueltig);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("nicht"))));
}

TEST_F(Topics, NewTopicFiles)
{
    // Neu does both halves: it writes a file holding just the header and enters the topic with
    // number 0.
    liste.Neu(QStringLiteral("psalmen"), QStringLiteral("Psalmen"));
    ASSERT_EQ(HoleFehler(), 0);
    EXPECT_EQ(lies(pfad(QStringLiteral("psalmen.thm"))),
              utf8Datei({QString::fromUtf16(kNotizDateiKopf)}));
    EXPECT_EQ(dateien(liste), QStringList{QStringLiteral("psalmen|Psalmen|0")});

    // An existing file is taken as it is, its number not known.
    schreibe(pfad(QStringLiteral("da.thm")), "Inhalt");
    liste.Neu(QStringLiteral("da"), QStringLiteral("Da"));
    EXPECT_EQ(lies(pfad(QStringLiteral("da.thm"))), "Inhalt");
    // The index is looked up by name because sorting moves entries: "da" goes in second but comes
    // before "psalmen".
    EXPECT_EQ(liste.HoleThema(liste.Suchen(QStringLiteral("da")))->GetAnzahl(), -1);

    // A folder that cannot be written: error 18 with the file name.
    TThemenListe weg;
    weg.Verzeichnis = dir.filePath(QStringLiteral("nicht/da"));
    weg.Neu(QStringLiteral("x"), QStringLiteral("X"));
    EXPECT_EQ(HoleFehler(), feDateiFehlt);
    // The entry must not be made when the file could not be, or the list would name a topic
    // without a file.
    EXPECT_EQ(weg.Count(), 0);
}

TEST_F(Topics, RenameNeverReplacesAnotherTopic)
{
    liste.Neu(QStringLiteral("alt"), QStringLiteral("Alt"));
    liste.Neu(QStringLiteral("andere"), QStringLiteral("Andere"));
    schreibe(pfad(QStringLiteral("andere.thm")), "die anderen Notizen");
    const QStringList vorher = dateien(liste);
    const int i = liste.Suchen(QStringLiteral("alt"));

    // The target name is taken, so the whole call is refused. The description "Neu" is not stored
    // either, and both files stay as they were.
    liste.Umbenennen(i, QStringLiteral("alt"), 0, QStringLiteral("Neu"), QStringLiteral("andere"));
    EXPECT_EQ(HoleFehler(), feDateiDefekt);
    EXPECT_EQ(dateien(liste), vorher);
    EXPECT_EQ(lies(pfad(QStringLiteral("andere.thm"))), "die anderen Notizen");
    EXPECT_TRUE(QFileInfo::exists(pfad(QStringLiteral("alt.thm"))));
    FehlerZuruecksetzen();

    liste.Umbenennen(i, QStringLiteral("alt"), 7, QStringLiteral("Neu"), QStringLiteral("zuletzt"));
    ASSERT_EQ(HoleFehler(), 0);
    EXPECT_FALSE(QFileInfo::exists(pfad(QStringLiteral("alt.thm"))));
    EXPECT_TRUE(QFileInfo::exists(pfad(QStringLiteral("zuletzt.thm"))));
    // After a successful rename the entry has its new place in the order, from first to last. The
    // index i no longer points to it.
    EXPECT_EQ(dateien(liste).last(), QStringLiteral("zuletzt|Neu|7"));

    // Same name: only the description and number change.
    liste.Umbenennen(0, QStringLiteral("andere"), 2, QStringLiteral("Beschreibung"),
                     QStringLiteral("andere"));
    EXPECT_EQ(dateien(liste).first(), QStringLiteral("andere|Beschreibung|2"));

    // The rename itself.
    schreibe(pfad(QStringLiteral("q")), "q");
    schreibe(pfad(QStringLiteral("z")), "z");
    EXPECT_FALSE(DateiUmbenennenOhneErsetzen(pfad(QStringLiteral("q")), pfad(QStringLiteral("z"))));
    // The reason for the refusal is in errno, which later library calls may overwrite, so it is
    // checked straight after the call.
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(lies(pfad(QStringLiteral("z"))), "z");
    EXPECT_TRUE(DateiUmbenennenOhneErsetzen(pfad(QStringLiteral("q")), pfad(QStringLiteral("r"))));
    EXPECT_EQ(lies(pfad(QStringLiteral("r"))), "q");
}

TEST_F(Topics, DeleteEmptiesTheCurrentTopic)
{
    liste.Neu(QStringLiteral("psalmen"), QStringLiteral("Psalmen"));
    liste.AktThema = QStringLiteral("psalmen");
    // File, list entry and current topic go together. If AktThema kept the name, it would point to
    // a file that no longer exists.
    liste.Loesche(0, QStringLiteral("psalmen"));
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_TRUE(liste.AktThema.isEmpty());
    EXPECT_EQ(liste.Count(), 0);
    EXPECT_FALSE(QFileInfo::exists(pfad(QStringLiteral("psalmen.thm"))));
}

TEST_F(Topics, BadNamesAreErrorsNeverFileOperations)
{
    // A file outside the notes folder that a crafted name would reach.
    const QString draussen = dir.filePath(QStringLiteral("draussen.thm"));
    schreibe(draussen, "fremd");
    // Put into the collection directly, past the name check in Neu, as an index file with such a
    // line could do. Loesche below thus finds a real entry at 0.
    liste.Coll->AddThema(QStringLiteral("../draussen"), QStringLiteral("x"), 0);

    // Tab and line break would also split a line of the index. The long name is exactly one
    // character over the limit.
    const QString namen[] = {
        QStringLiteral("../draussen"),
        QStringLiteral("a/b"),
        QStringLiteral("a\\b"),
        dir.filePath(QStringLiteral("draussen")),
        QStringLiteral(".versteckt"),
        QStringLiteral(".."),
        QString(),
        QStringLiteral("a\tb"),
        QStringLiteral("a\nb"),
        QString(kThemaNameMaxLaenge + 1, u'a'),
        QStringLiteral(" vorne"),
        QStringLiteral("a:b"),
    };
    for (const QString &n : namen) {
        EXPECT_FALSE(ThemaNameGueltig(n)) << n.toStdString();
        FehlerZuruecksetzen();
        // The two calls report different codes, feDateiFehlt from Neu and feDateiDefekt from
        // Loesche. The reset between them keeps the first from hiding the second.
        liste.Neu(n, QStringLiteral("x"));
        EXPECT_EQ(HoleFehler(), feDateiFehlt) << n.toStdString();
        FehlerZuruecksetzen();
        liste.Loesche(0, n);
        EXPECT_EQ(HoleFehler(), feDateiDefekt) << n.toStdString();
    }
    EXPECT_EQ(QDir(ordner).entryList(QDir::Files), QStringList{});
    FehlerZuruecksetzen();
    // A good new name does not help a bad old one, nor the other way round.
    liste.Umbenennen(0, QStringLiteral("../draussen"), 0, QStringLiteral("x"),
                     QStringLiteral("gut"));
    EXPECT_EQ(HoleFehler(), feDateiDefekt);
    FehlerZuruecksetzen();
    liste.Neu(QStringLiteral("gut"), QStringLiteral("x"));
    ASSERT_EQ(HoleFehler(), 0);
    const int g = liste.Suchen(QStringLiteral("gut"));
    liste.Umbenennen(g, QStringLiteral("gut"), 0, QStringLiteral("x"),
                     QStringLiteral("../draussen2"));
    EXPECT_EQ(HoleFehler(), feDateiDefekt);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("draussen2.thm"))));
    EXPECT_EQ(lies(draussen), "fremd");
    // The entry added by hand and "gut": the refused calls have neither added nor removed one.
    EXPECT_EQ(liste.Count(), 2);
    EXPECT_EQ(QDir(ordner).entryList(QDir::Files), QStringList{QStringLiteral("gut.thm")});

    // Dots and blanks are refused at the start of a name, not inside it, and letters beyond ASCII
    // are allowed.
    for (const char *gut : {"psalmen", "thema 1", "äöü", "a.b", "v11"})
        EXPECT_TRUE(ThemaNameGueltig(QString::fromUtf8(gut))) << gut;
}

TEST_F(Topics, LinksOutOfTheFolderAreRefused)
{
    const QString draussen = dir.filePath(QStringLiteral("draussen.thm"));
    schreibe(draussen, "fremd");
    // The name "link" is valid in itself, so the refusal must come from where the file leads and
    // not from the name check.
    ASSERT_TRUE(QFile::link(draussen, pfad(QStringLiteral("link.thm"))));
    liste.Coll->AddThema(QStringLiteral("link"), QStringLiteral("x"), 0);
    liste.Loesche(0, QStringLiteral("link"));
    EXPECT_EQ(HoleFehler(), feDateiDefekt);
    EXPECT_EQ(lies(draussen), "fremd");
    // An empty path is how ThemaPfad reports a refusal; callers must test for it before they use
    // the path.
    EXPECT_TRUE(liste.ThemaPfad(QStringLiteral("link")).isEmpty());
}

} // namespace
