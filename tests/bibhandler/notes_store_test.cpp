// The notes store: records, highlights, the search and the notes file read
// and written back, with every case in which the user's notes must survive.

#include "bibhandler/notes/notes_store.h"

#include "core/code_pages.h"
#include "tests/bibhandler/notes_fake_work_manager.h"
#include "tests/bibhandler/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

const QString kKopf = QString::fromUtf16(kNotizDateiKopf);
// The characters that end the passage part of a line and tell what follows: a text, a link to a
// file, or highlights.
const QChar P(kNotizText), Y(kNotizDatei), C(kNotizHervor);

// Gives each test an empty store over the fake work manager. The store itself is local to the
// test; the error state is global, so it is cleared before and after.
class NotesStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        FehlerZuruecksetzen();
        ASSERT_TRUE(dir.isValid());
        datei = dir.filePath(QStringLiteral("vesk.anm"));
    }
    void TearDown() override { FehlerZuruecksetzen(); }

    // Builds a record for NbHinzu. A text of std::nullopt means "leave the text as it is", whereas
    // an empty string is a text and replaces the old one; tests rely on the difference.
    TNotiz notiz(const TStelle &st, TNotizMode mode, std::optional<QString> text,
                 const QString &hervor = {}, char16_t typ = kNotizText)
    {
        TNotiz n;
        n.Stelle = st;
        n.NotizMode = mode;
        n.FNDaten = std::move(text);
        n.Hervor = hervor;
        n.Typ = typ;
        return n;
    }

    QTemporaryDir dir;
    QString datei;
    // Declared before the store, which holds its address: members are built in this order and
    // destroyed in reverse.
    TNotizTestWerkMgr mgr;
    TNotizen store{&mgr};
};

// --- highlights -------------------------------------------------------------------

TEST(NotesHighlights, Bereinigen)
{
    // Each row gives a highlight string and its tidied form. In the first, 5-10 and 8-20 overlap
    // and become 5-20, while 21 merely touches 20 and stays apart with its open end. A start of 0
    // is dropped from the text, a dash with no numbers disappears, and an unknown kind such as "x"
    // is removed.
    const struct {
        const char *in, *out;
    } faelle[] = {
        {"A5-10A8-20A21-", "A5-20A21-"},
        {"B-", "B"},
        {"A1-4A5-6", "A1-4A5-6"},       // touching ranges stay apart
        {"C3-9A1-2C5-12", "A1-2C3-12"}, // sorted by kind, merged per kind
        {"A0-7", "A-7"},
        {"A12-30B-7", "A12-30B-7"},
        {"A5-9A1-3A2-6", "A1-9"}, // merging goes on until nothing changes
        {"", ""},
        {"x", ""},
    };
    for (const auto &f : faelle) {
        TNotiz n;
        n.Hervor = QString::fromLatin1(f.in);
        n.HervorBereinigen();
        EXPECT_EQ(n.Hervor, QString::fromLatin1(f.out)) << f.in;
    }
}

TEST(NotesHighlights, AuswertenUndLoeschen)
{
    const QString s = QStringLiteral("A12-30B-7C5");
    // The position counts from 1. "A12-30" takes six characters, so the next call starts at 7, and
    // after the last part the position is one past the length.
    int i = 1, typ = 0;
    int32_t von = 0, bis = 0;
    TNotiz::HervorStringAuswerten(s, i, typ, von, bis);
    EXPECT_EQ(typ, 1);
    EXPECT_EQ(von, 12);
    EXPECT_EQ(bis, 30);
    EXPECT_EQ(i, 7);
    TNotiz::HervorStringAuswerten(s, i, typ, von, bis);
    EXPECT_EQ(typ, 2);
    // A missing start is read as 0, the beginning of the verse.
    EXPECT_EQ(von, 0);
    EXPECT_EQ(bis, 7);
    TNotiz::HervorStringAuswerten(s, i, typ, von, bis);
    EXPECT_EQ(typ, 3);
    EXPECT_EQ(von, 5);
    // "C5" has no end and reads as open; the constant stands for that instead of a number.
    EXPECT_EQ(bis, kHervorOffenesEnde);
    EXPECT_EQ(i, s.size() + 1);

    TNotiz n;
    n.Hervor = s;
    // Removes one kind by its number, here B, and leaves the others as they are; 0 below removes
    // every kind.
    n.HervorLoeschen(2);
    EXPECT_EQ(n.Hervor, QStringLiteral("A12-30C5"));
    n.HervorLoeschen(0);
    EXPECT_TRUE(n.Hervor.isEmpty());
}

// --- records ------------------------------------------------------------------------

TEST_F(NotesStore, CommonNoteNilVersusEmptyText)
{
    const TStelle joh = TStelle::Create(1, 43, 3, 16);
    store.NbHinzu(notiz(joh, nmGemeinsam, QStringLiteral("Gott liebt")));
    ASSERT_EQ(HoleFehler(), 0);
    TNotiz n;
    // Every work with common notes sees the note, in its own numbering too.
    EXPECT_EQ(store.NzHoleString(n, joh), QStringLiteral("Gott liebt"));
    // Book 143 of slot 3 is standard book 43. The shared note is found because both works lead to
    // the same passage in the reference numbering.
    EXPECT_EQ(store.NzHoleString(n, TStelle::Create(3, 143, 3, 16)), QStringLiteral("Gott liebt"));
    EXPECT_TRUE(store.EineDa(TStelle::Create(3, 143, 3, 16)));
    EXPECT_FALSE(store.EineDa(TStelle::Create(2, 43, 3, 16))); // own notes

    // No text leaves the shared note; highlights go to the separate record.
    store.NbHinzu(notiz(joh, nmSeparat, std::nullopt, QStringLiteral("A1-5")));
    EXPECT_EQ(store.NzHoleString(n, joh), QStringLiteral("Gott liebt"));
    EXPECT_EQ(store.NzHoleHervor(n, joh), QStringLiteral("A1-5"));
    EXPECT_TRUE(store.DaHervorhebung(joh));
    // Highlights refer to the wording of one work, so they do not show up in another that shares
    // the note.
    EXPECT_FALSE(store.DaHervorhebung(TStelle::Create(3, 143, 3, 16)));
    // The shared text and the separate highlight are two records, though they belong to one
    // passage.
    EXPECT_EQ(store.Count(), 2);

    // A shared record without a text must not wipe the existing note.
    store.NbHinzu(notiz(joh, nmGemeinsam, std::nullopt));
    EXPECT_EQ(store.NzHoleString(n, joh), QStringLiteral("Gott liebt"));
    // An empty text (not none) replaces the shared note.
    store.NbHinzu(notiz(joh, nmGemeinsam, QString()));
    // An emptied note still counts as present; Loeschen is what takes it away.
    EXPECT_TRUE(store.EineDa(joh));
    EXPECT_EQ(store.NzHoleString(n, joh), QString());

    store.Loeschen(joh);
    EXPECT_FALSE(store.EineDa(joh));
    EXPECT_EQ(store.NzHoleHervor(n, joh), QStringLiteral("A1-5")); // highlights kept
}

TEST_F(NotesStore, OwnNotesWorkKeepsEverythingInOneRecord)
{
    const TStelle st = TStelle::Create(2, 43, 3, 16);
    // The mode asks for a shared note, but slot 2 has own notes, so text and highlight end up
    // together in a single record.
    store.NbHinzu(
        notiz(st, nmGemeinsam, QStringLiteral("Datei.txt"), QStringLiteral("B2-4"), kNotizDatei));
    ASSERT_EQ(store.Count(), 1);
    TNotiz n;
    // A link is returned with "-> " in front, and its kind is reported through n.Typ.
    EXPECT_EQ(store.NzHoleString(n, st), QStringLiteral("-> Datei.txt"));
    EXPECT_EQ(n.Typ, kNotizDatei);
    EXPECT_EQ(store.NzHoleHervor(n, st), QStringLiteral("B2-4"));
    EXPECT_TRUE(store.EineDa(st));
    EXPECT_TRUE(store.DaHervorhebung(st));
    // The other works do not see it.
    EXPECT_FALSE(store.EineDa(TStelle::Create(1, 43, 3, 16)));
    // With own notes, deleting takes the highlight as well. In the shared case above, the
    // highlight outlives the note.
    store.Loeschen(st);
    EXPECT_EQ(store.Count(), 0);
}

TEST_F(NotesStore, LineBreaksInTextBecomeCode29)
{
    const TStelle st = TStelle::Create(1, 1, 1, 1);
    store.NbHinzu(notiz(st, nmGemeinsam, QStringLiteral("a\r\nb\nc")));
    TNotiz n;
    // CR LF becomes a single code 29, just like a lone LF, so a note stays on one line of the
    // file. The literal is split because "b" and "c" are hex digits and would be read as part of
    // the escape.
    EXPECT_EQ(store.NzHoleString(n, st), QStringLiteral("a\x1D"
                                                        "b\x1D"
                                                        "c"));
}

TEST_F(NotesStore, InvalidSlotIsError15AndStoresNothing)
{
    // Slot 9 lies beyond the three works of the fake manager.
    store.NbHinzu(notiz(TStelle::Create(9, 1, 1, 1), nmGemeinsam, QStringLiteral("x")));
    EXPECT_EQ(HoleFehler(), feKeinWerk);
    EXPECT_EQ(store.Count(), 0);
}

TEST_F(NotesStore, Suche)
{
    // One record for each rule: a plain text, an umlaut, highlights of kinds B and A, a highlight
    // in slot 3, and a verse 99 that no chapter has.
    store.NbHinzu(notiz(TStelle::Create(1, 1, 1, 1), nmGemeinsam, QStringLiteral("Gott schuf")));
    store.NbHinzu(notiz(TStelle::Create(1, 2, 1, 1), nmGemeinsam, QStringLiteral("ärger")));
    store.NbHinzu(
        notiz(TStelle::Create(1, 3, 1, 1), nmSeparat, std::nullopt, QStringLiteral("B1-2")));
    store.NbHinzu(notiz(TStelle::Create(1, 4, 1, 1), nmSeparat, std::nullopt, QStringLiteral("A")));
    store.NbHinzu(
        notiz(TStelle::Create(3, 105, 1, 1), nmSeparat, std::nullopt, QStringLiteral("B")));
    store.NbHinzu(
        notiz(TStelle::Create(1, 5, 1, 99), nmGemeinsam, QStringLiteral("Gott, kein Vers")));
    ASSERT_EQ(HoleFehler(), 0);

    // Runs one search and returns the keys of its hits in order. An art of 0 searches the texts, 2
    // the highlights of kind B; exakt set to 1 respects upper and lower case.
    auto suche = [&](const QString &text, uint16_t exakt, uint8_t u, int32_t art) {
        TOperatorenStellenListe sl;
        store.Suche(TNotizSuchDaten{text, exakt, u, art}, sl);
        std::vector<uint32_t> r;
        for (int i = 0; i < sl.Count(); ++i)
            r.push_back(sl.GetAlsEinzel(i).Schluessel());
        return r;
    };
    auto k = [](uint8_t u, uint8_t b) { return TStelle::Create(u, b, 1, 1).Schluessel(); };
    // Book 3 alone qualifies: book 4 has kind A, and the B in book 105 belongs to slot 3.
    EXPECT_EQ(suche(QString(), 0, 1, 2), std::vector<uint32_t>{k(1, 3)});
    // "Gott, kein Vers" contains the word too but sits at verse 99, so it is left out of the hits.
    EXPECT_EQ(suche(QStringLiteral("GOTT"), 0, 1, 0), std::vector<uint32_t>{k(1, 1)});
    EXPECT_TRUE(suche(QStringLiteral("GOTT"), 1, 1, 0).empty());
    EXPECT_TRUE(suche(QStringLiteral("ÄRGER"), 0, 1, 0).empty()); // a-z only
    // Common notes reach slot 3 in its own numbering; slot 2 keeps its own.
    EXPECT_EQ(suche(QStringLiteral("gott"), 0, 3, 0), std::vector<uint32_t>{k(3, 101)});
    EXPECT_EQ(suche(QString(), 0, 3, 2), std::vector<uint32_t>{k(3, 105)});
    EXPECT_TRUE(suche(QString(), 0, 2, 0).empty());
    // The passage that was passed over must not leave an error behind, or a good search would look
    // like a failed one.
    EXPECT_EQ(HoleFehler(), 0);
}

// --- the file ----------------------------------------------------------------------

TEST_F(NotesStore, MixedFileReadsAndWritesBackTheSameLines)
{
    const QStringList zeilen = {
        kKopf,
        QStringLiteral("Lö1 1,1") + P + QStringLiteral("Am Anfang\x1D zweite Zeile"),
        QStringLiteral("Lö43 3,16") + Y + QStringLiteral("/home/u/Johannes.txt"),
        QStringLiteral("$0A2B0310") + C + QStringLiteral("A5-9"),
        QStringLiteral("$392B0310") + C + QStringLiteral("B1-2") + P
            + QStringLiteral("eigene Notiz"),
    };
    // The bytes are passed in directly; nothing is read from disk here.
    store.ImportBytes(utf8Datei(zeilen), datei);
    ASSERT_EQ(HoleFehler(), 0) << GlobalFehlerText.get().toStdString();
    EXPECT_FALSE(store.Ungueltig);
    EXPECT_EQ(store.Encoding, TextEncoding::Utf8);
    // One record per line below the header, although three of the four lines concern John 3,16.
    ASSERT_EQ(store.Count(), 4);
    TNotiz n;
    // The key starts with 0A, number 10, which is slot 1. The fourth line starts with 39, number
    // 57, which is slot 2.
    EXPECT_EQ(store.NzHoleHervor(n, TStelle::Create(1, 43, 3, 16)), QStringLiteral("A5-9"));
    EXPECT_EQ(store.NzHoleString(n, TStelle::Create(1, 43, 3, 16)),
              QStringLiteral("-> /home/u/Johannes.txt"));
    EXPECT_EQ(store.NzHoleString(n, TStelle::Create(2, 43, 3, 16)), QStringLiteral("eigene Notiz"));
    // The comparison is byte for byte, so the order of the records, code 29 and the upper-case hex
    // digits must come back too.
    EXPECT_EQ(store.ExportBytes(), utf8Datei(zeilen));
}

TEST_F(NotesStore, EncodingsAndOddLines)
{
    const QString zeile2 = QStringLiteral("Lö1 1,1") + P + QStringLiteral("Grüße");
    // The mark comes first and tells the byte order; the loop then adds each code unit low byte
    // first for one and high byte first for the other.
    QByteArray utf16le("\xFF\xFE"), utf16be("\xFE\xFF");
    for (QChar c : kKopf + QStringLiteral("\r\n") + zeile2 + QStringLiteral("\r\n")) {
        utf16le += char(c.unicode() & 0xFF);
        utf16le += char(c.unicode() >> 8);
        utf16be += char(c.unicode() >> 8);
        utf16be += char(c.unicode() & 0xFF);
    }
    const struct {
        const char *name;
        QByteArray bytes;
        TextEncoding enc;
    } faelle[] = {
        {"cp1252", unicodeToAnsi(kKopf + QStringLiteral("\r\n") + zeile2 + QStringLiteral("\r\n")),
         TextEncoding::Ansi},
        {"utf16le", utf16le, TextEncoding::Utf16LE},
        {"utf16be", utf16be, TextEncoding::Utf16BE},
        // U+201D stands for "ö" in the passage part; empty lines are skipped.
        {"quote",
         utf8Datei({QStringLiteral("anything"), QString(),
                    QStringLiteral("L\u201D1 1,1") + P + QStringLiteral("Grüße")}),
         TextEncoding::Utf8},
    };
    for (const auto &f : faelle) {
        TNotizen s(&mgr);
        s.ImportBytes(f.bytes, datei);
        ASSERT_EQ(HoleFehler(), 0) << f.name;
        EXPECT_EQ(s.Encoding, f.enc) << f.name;
        ASSERT_EQ(s.Count(), 1) << f.name;
        // Whatever the encoding read, the file is written as UTF-8. The first line is replaced as
        // well: "anything" comes back as the proper header.
        EXPECT_EQ(s.ExportBytes(), utf8Datei({kKopf, zeile2})) << f.name;
    }

    // Only a header, or passage texts without a kind: an empty valid store.
    for (const QStringList &z :
         {QStringList{kKopf}, QStringList{kKopf, QStringLiteral("Lö1 1,1")}}) {
        // A line with no kind character that ends before the limit carries no content, so skipping
        // it loses nothing.
        TNotizen s(&mgr);
        s.ImportBytes(utf8Datei(z), datei);
        EXPECT_EQ(HoleFehler(), 0);
        EXPECT_FALSE(s.Ungueltig);
        EXPECT_EQ(s.Count(), 0);
    }
}

TEST_F(NotesStore, LongPassagePartAndLongNote)
{
    // After 80 characters the 81st stands in for the kind character.
    const QString teil = QStringLiteral("Lö1 1,1").leftJustified(80, u'x');
    // The passage part is exactly 80 characters long, so "y" is taken as the kind and does not
    // belong to the text handed to the work manager.
    store.ImportBytes(utf8Datei({kKopf, teil + QStringLiteral("yz")}), datei);
    ASSERT_FALSE(mgr.Gelesen.empty());
    EXPECT_EQ(mgr.Gelesen.back(), teil);
    EXPECT_EQ(HoleFehler(), feAngabeBuchUnbekannt);
    // The error text ends with the passage as read, so the user can search the file for it.
    EXPECT_TRUE(GlobalFehlerText.get().endsWith(QStringLiteral(", ") + teil));
    FehlerZuruecksetzen();
    // A passage part that reads but is followed by no kind character could
    // not be written back readably: a bad line, the store read-only.
    const QString blanks = QStringLiteral("Lö1 1,1").leftJustified(80, u' ');
    // Same length, but padded with blanks, which the fake manager's pattern accepts. The failure
    // must therefore come from the "y" and not from the passage.
    TNotizen b(&mgr);
    b.ImportBytes(utf8Datei({kKopf, blanks + QStringLiteral("yz")}), datei);
    EXPECT_EQ(HoleFehler(), feNotizenZeile);
    // The text is the number of the line in the file, counted with the header, and then the whole
    // line.
    EXPECT_EQ(GlobalFehlerText.get(), QStringLiteral("2:") + blanks + QStringLiteral("yz"));
    EXPECT_TRUE(b.Ungueltig);
    FehlerZuruecksetzen();
    // A zero in place of the kind character would lose the rest of the line.
    b.ImportBytes(utf8Datei({kKopf, QStringLiteral("Lö1 1,1") + QChar(0) + QStringLiteral("Text")}),
                  datei);
    EXPECT_EQ(HoleFehler(), feNotizenZeile);
    FehlerZuruecksetzen();
    // With a kind character in place 81 the record is read.
    b.ImportBytes(utf8Datei({kKopf, blanks + P + QStringLiteral("z")}), datei);
    EXPECT_EQ(HoleFehler(), 0);
    // The same store takes a good file after two failed ones, and nothing of the failed ones is
    // counted.
    EXPECT_EQ(b.Count(), 1);

    // A note far beyond the old read limit is kept whole.
    const QString lang = QString(20000, u'n') + QStringLiteral("Ende");
    // The note has 20004 characters; the word at its end would show a cut.
    const QByteArray bytes = utf8Datei({kKopf, QStringLiteral("Lö1 1,1") + P + lang});
    TNotizen s(&mgr);
    s.ImportBytes(bytes, datei);
    ASSERT_EQ(HoleFehler(), 0);
    TNotiz n;
    EXPECT_EQ(s.NzHoleString(n, TStelle::Create(1, 1, 1, 1)), lang);
    EXPECT_EQ(s.ExportBytes(), bytes);
}

TEST_F(NotesStore, DuplicateKeyMakesTheStoreReadOnlyAndTheFileStays)
{
    // Both lines have the same passage and kind, and the store can hold just one of them. Saving
    // it would drop the other from the file.
    const QString z2 = QStringLiteral("Lö1 1,1") + P + QStringLiteral("erste");
    const QString z3 = QStringLiteral("Lö1 1,1") + P + QStringLiteral("zweite");
    const QByteArray bytes = utf8Datei({kKopf, z2, z3});
    schreibe(datei, bytes);
    {
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // A fixed old time exposes a rewrite even if it produced the same bytes.
        ASSERT_TRUE(f.setFileTime(QDateTime::fromSecsSinceEpoch(1000000000),
                                  QFileDevice::FileModificationTime));
    }
    store.Import(datei);
    EXPECT_EQ(HoleFehler(), feNotizenZeile);
    // The second of the two lines is the one reported; the first has been kept and can still be
    // read.
    EXPECT_EQ(GlobalFehlerText.get(), QStringLiteral("3:") + z3);
    EXPECT_TRUE(store.Ungueltig);
    TNotiz n;
    EXPECT_EQ(store.NzHoleString(n, TStelle::Create(1, 1, 1, 1)), QStringLiteral("erste"));
    FehlerZuruecksetzen();

    // Adding, deleting and saving are each refused with the same error. It is reset in between, so
    // that every check sees the result of its own call.
    store.NbHinzu(notiz(TStelle::Create(1, 2, 1, 1), nmGemeinsam, QStringLiteral("neu")));
    EXPECT_EQ(HoleFehler(), feNotizenUngueltig);
    EXPECT_EQ(store.Count(), 1);
    FehlerZuruecksetzen();
    store.Loeschen(TStelle::Create(1, 1, 1, 1));
    EXPECT_EQ(HoleFehler(), feNotizenUngueltig);
    FehlerZuruecksetzen();
    store.Export();
    EXPECT_EQ(HoleFehler(), feNotizenUngueltig);
    EXPECT_EQ(lies(datei), bytes);
    EXPECT_EQ(QFileInfo(datei).lastModified().toSecsSinceEpoch(), 1000000000);
    // A backup would mean that the refused export had already begun to work on the files.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("vesk.~an"))));
}

TEST_F(NotesStore, MissingWorkIs233AndTheFileStays)
{
    const QByteArray bytes = utf8Datei(
        {kKopf, QStringLiteral("$FF2B0310") + C + QStringLiteral("A")});
    schreibe(datei, bytes);
    store.Import(datei);
    EXPECT_EQ(HoleFehler(), feNotizenWerkFehlt);
    // The text joins the missing work, hex FF being 255, with the key from the file.
    EXPECT_EQ(GlobalFehlerText.get(), QStringLiteral("Werk255, $FF2B0310"));
    EXPECT_TRUE(store.Ungueltig);
    FehlerZuruecksetzen();
    store.Export();
    EXPECT_EQ(HoleFehler(), feNotizenUngueltig);
    EXPECT_EQ(lies(datei), bytes);
}

TEST_F(NotesStore, UnreadableFilesMakeTheStoreInvalid)
{
    // Broken UTF-8 behind the mark, an odd UTF-16 length, a folder in the
    // place of the file, an unreachable folder: never "no notes".
    const QString ordnerStattDatei = dir.filePath(QStringLiteral("ordner.anm"));
    QDir().mkpath(ordnerStattDatei);
    // C3 announces a two-byte character, but 28 cannot be its second byte.
    const QString kaputt8 = dir.filePath(QStringLiteral("kaputt8.anm"));
    schreibe(kaputt8, QByteArray("\xEF\xBB\xBF") + kKopf.toUtf8() + "\r\nL\xC3\x28\r\n");
    const QString kaputt16 = dir.filePath(QStringLiteral("kaputt16.anm"));
    // The size is given because the data contains a zero byte. After the two bytes of the mark
    // come three more, which cannot be whole UTF-16 units.
    schreibe(kaputt16, QByteArray("\xFF\xFE"
                                  "a\0b",
                                  5));
    const QString datei2 = dir.filePath(QStringLiteral("datei"));
    schreibe(datei2, "x");
    // Two folder levels are missing, which is an error; one missing level is accepted in the next
    // test.
    const QString weg = dir.filePath(QStringLiteral("nicht/da/vesk.anm"));
    // Here a plain file stands where the path needs a folder.
    const QString unterDatei = datei2 + QStringLiteral("/vesk.anm");

    for (const QString &name : {ordnerStattDatei, kaputt8, kaputt16, weg, unterDatei}) {
        FehlerZuruecksetzen();
        TNotizen s(&mgr);
        s.Import(name);
        EXPECT_EQ(HoleFehler(), feLesefehler) << name.toStdString();
        EXPECT_EQ(GlobalFehlerText.get(), name);
        EXPECT_TRUE(s.Ungueltig) << name.toStdString();
        FehlerZuruecksetzen();
        // Taken before the export and compared after it, so the check holds whatever lies under
        // the name.
        const QByteArray vorher = lies(name);
        s.Export();
        EXPECT_EQ(HoleFehler(), feNotizenUngueltig);
        EXPECT_EQ(lies(name), vorher);
    }
    // The refused export must not have created the path either.
    EXPECT_FALSE(QFileInfo::exists(weg));
}

TEST_F(NotesStore, MissingFileIsAnEmptyValidStore)
{
    // The file or the notes folder itself not there yet: no notes so far.
    for (const QString &name : {datei, dir.filePath(QStringLiteral("Notizen/vesk.anm"))}) {
        TNotizen s(&mgr);
        s.Import(name);
        EXPECT_EQ(HoleFehler(), 0);
        EXPECT_FALSE(s.Ungueltig);
        s.NbHinzu(notiz(TStelle::Create(1, 1, 1, 1), nmGemeinsam, QStringLiteral("a")));
        // For the second name this also has to create the folder "Notizen", as nothing else in the
        // test does.
        s.Export();
        ASSERT_EQ(HoleFehler(), 0);
        EXPECT_EQ(lies(name),
                  utf8Datei({kKopf, QStringLiteral("Lö1 1,1") + P + QStringLiteral("a")}));
    }
}

TEST_F(NotesStore, ExportKeepsABackupAndReplacesInOneStep)
{
    const QByteArray alt = utf8Datei(
        {kKopf, QStringLiteral("Lö1 1,1") + P + QStringLiteral("alt")});
    schreibe(datei, alt);
    // An earlier backup is in the way on purpose: it must give way to the file as it was just
    // before this save.
    schreibe(dir.filePath(QStringLiteral("vesk.~an")), "older backup");
    store.Import(datei);
    ASSERT_EQ(HoleFehler(), 0);
    // Same passage as the note in the file, so it replaces the text and adds no second line.
    store.NbHinzu(notiz(TStelle::Create(1, 1, 1, 1), nmGemeinsam, QStringLiteral("neu")));
    store.Export();
    ASSERT_EQ(HoleFehler(), 0);
    EXPECT_EQ(lies(datei),
              utf8Datei({kKopf, QStringLiteral("Lö1 1,1") + P + QStringLiteral("neu")}));
    EXPECT_EQ(lies(dir.filePath(QStringLiteral("vesk.~an"))), alt);
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);

    // The new extension is "~" and the first two letters of the old one. "thm" and "thn" both
    // become "~th", so a topic with the same base name as the index would share its backup name.
    EXPECT_EQ(NotizBackupName(QStringLiteral("/n/vesk.anm")), QStringLiteral("/n/vesk.~an"));
    EXPECT_EQ(NotizBackupName(QStringLiteral("/n/psalmen.thm")), QStringLiteral("/n/psalmen.~th"));
    EXPECT_EQ(NotizBackupName(QStringLiteral("/n/vesk.thn")), QStringLiteral("/n/vesk.~th"));
}

TEST_F(NotesStore, FullDiskKeepsTheOldFile)
{
    const QByteArray alt = utf8Datei(
        {kKopf, QStringLiteral("Lö1 1,1") + P + QStringLiteral("alt")});
    schreibe(datei, alt);
    store.Import(datei);
    // Far more than the 4096 bytes allowed below, so the write must fail part of the way through.
    store.NbHinzu(notiz(TStelle::Create(1, 1, 1, 1), nmGemeinsam, QString(100000, u'x')));
    ASSERT_EQ(HoleFehler(), 0);
    // A file size limit stands in for a full disk.
    struct rlimit vorher {};
    getrlimit(RLIMIT_FSIZE, &vorher);
    // By default this signal ends the process. Ignored, it lets the write return an error that the
    // store can report.
    auto altesSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit grenze = vorher;
    // Lowering the soft limit alone is what allows it to be raised again afterwards.
    grenze.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &grenze);
    store.Export();
    // Limit and signal are put back before any check, so a failing expectation can still write its
    // output.
    setrlimit(RLIMIT_FSIZE, &vorher);
    std::signal(SIGXFSZ, altesSignal);
    EXPECT_EQ(HoleFehler(), feSchreibfehler);
    EXPECT_EQ(GlobalFehlerText.get(), datei);
    EXPECT_EQ(lies(datei), alt);
    EXPECT_FALSE(store.Ungueltig); // the notes are still there to save again
    FehlerZuruecksetzen();
    // The second try works from the notes in memory, which the failed save must have left
    // complete.
    store.Export();
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_GT(lies(datei).size(), 100000);
}

TEST_F(NotesStore, SlotGoneAtSaveKeepsTheOldFile)
{
    const QByteArray alt = utf8Datei({kKopf});
    schreibe(datei, alt);
    store.Import(datei);
    // Slot 3 is valid at this point, so the record is accepted; book 101 is book 1 in that work's
    // own numbering.
    store.NbHinzu(
        notiz(TStelle::Create(3, 101, 1, 1), nmSeparat, std::nullopt, QStringLiteral("A")));
    // Taking away slot 3 makes StelleZuNotizString fail for the record. Writing without it would
    // lose the highlight, so the whole save has to fail.
    mgr.Anzahl = 2;
    store.Export();
    EXPECT_EQ(HoleFehler(), feKeinWerk);
    EXPECT_EQ(lies(datei), alt);
}

} // namespace
