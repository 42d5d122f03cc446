// Song books: the records of a song, the song-number keys of each family, the
// edition adjustments, the passage of a song number through the song-number
// index, and the song code reading a song by number from a built song book.

#include "tests/textmodules/edition_fixture.h"
#include "textmodules/song_book_works.h"
#include "textmodules/song_books_catalogue.h"

#include "core/code_pages.h"
#include "core/vocabulary/last_error.h"
#include "songs/model/song_book_reader.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The record separator as a byte, the same character 29 that liedEintrag puts between the records
// of its Unicode text.
const QByteArray kLiedSep(1, '\x1d');

// A song entry as the song book stores it.
QString liedEintrag(const char *Nr, const char *Titel, const char *Strophe)
{
    const QString sep(QChar(29));
    // The number is stored in three records, after "!", after ">" and after "$NR:". The verse
    // follows a tab and the chord line character 16. There is no "$HT:" or "$UT:" record, which is
    // why the title tests on these songs expect empty sources.
    return QString(QChar(2)) + QString::fromUtf8(Titel) + sep + QChar(15) + QLatin1Char('!')
           + QLatin1String(Nr) + sep + QChar(15) + QLatin1Char('>') + QLatin1String(Nr) + sep
           + QChar(15) + QStringLiteral("$NR:") + QLatin1String(Nr) + sep + QChar(9)
           + QString::fromUtf8(Strophe) + sep + QChar(16) + QStringLiteral("01 F C F");
}

std::vector<FixtureVerse> liederVerse()
{
    // The songs share book 1 and chapter 1, so the verse number alone tells which one was found.
    // LB12.1 has no plain LB12 beside it, which makes the second attempt with a mask necessary for
    // "12". NO536 carries the regional code and is the last song, and its sharp s exercises the
    // conversion between code pages.
    return {
        {1, 1, 1, liedEintrag("LB1", "Nun danket alle Gott", "Nun danket alle Gott")},
        {1, 1, 2, liedEintrag("LB2", "Lobe den Herren", "Lobe den Herren, den")},
        {1, 1, 3, liedEintrag("LB12.1", "Ein feste Burg", "Ein feste Burg ist")},
        {1, 1, 4, liedEintrag("NO536", "Großer Gott", "Großer Gott, wir loben dich")},
    };
}

// A song book of the catalogue built in a folder with its song-number index.
struct LiederbuchOrdner {
    // Builds in three steps: the edition files, then a second opening for writing, then the index.
    // A failure does not throw but is left in problem, so a test has to assert that problem is
    // empty before it uses the folder.
    explicit LiederbuchOrdner(const QString &Kompname = QStringLiteral("LB_NO01"))
    {
        kompname = Kompname;
        QString fehler;
        TBibDesc desc;
        std::unique_ptr<TBibel> w = oeffneAusgabe(dir.path(), kompname, liederVerse(), desc,
                                                  fehler);
        if (!w) {
            problem = fehler;
            return;
        }
        // The work that built the files is released before the same folder is opened for writing.
        w.reset();
        // The word index is written by a work opened for writing.
        const TRegistrierbaresWerkKlasse *k = GlobalWerkFabrik->GetClass(QStringLiteral("T")
                                                                         + kompname);
        std::unique_ptr<TRegistrierbaresWerk> rw = k->Erzeugen(nullptr, dir.path(), true, &desc);
        auto *b = dynamic_cast<TBibel *>(rw.get());
        // Errors left from the opening are cleared, so that the check after GenBaw sees the index
        // step alone.
        LoescheFehler();
        b->GenBaw(1, false);
        if (HoleFehler() != 0)
            problem = QStringLiteral("word index: error %1").arg(HoleFehler());
        // The error number is already in problem at this point, so the global error state can be
        // reset for the test that follows.
        LoescheFehler();
    }
    // The folder is deleted together with this object. It must therefore be declared before the
    // works opened on it, so that they are destroyed first.
    QTemporaryDir dir;
    QString kompname;
    QString problem;
};

std::unique_ptr<TLiedWerk> liedWerkAus(TLiedWerkManager &Mgr, const QString &Ordner,
                                       const QString &Name)
{
    // Ownership moves only if the cast succeeds: then t lets go and the returned pointer takes
    // over. If the object is no TLiedWerk, t still owns and deletes it, and the caller gets an
    // empty pointer, as it does when the manager returned nothing.
    std::unique_ptr<ILiedBuchText> t = Mgr.CreateWerk(Name, Ordner, 0);
    auto *w = dynamic_cast<TLiedWerk *>(t.get());
    if (w)
        t.release();
    return std::unique_ptr<TLiedWerk>(w);
}

TEST(SongBookRecords, TheNthRecordWithAKey)
{
    // Four records: a title, a tab record, a number and a second tab record. The count runs over
    // the records with the wanted key, so number 2 for the tab is the fourth record of the text.
    const QByteArray text = QByteArray("\x02Titel") + kLiedSep + "\tErste" + kLiedSep + "\x0f!lb7"
                            + kLiedSep + "\tZweite";
    EXPECT_EQ(TLiedWerk::HoleStringAnhandAnfang(text, "\t", 1), QByteArray("\tErste"));
    // The last record needs no separator after it.
    EXPECT_EQ(TLiedWerk::HoleStringAnhandAnfang(text, "\t", 2), QByteArray("\tZweite"));
    // Asking beyond the last match gives an empty result and not the last record again.
    EXPECT_EQ(TLiedWerk::HoleStringAnhandAnfang(text, "\t", 3), QByteArray());
    // The OA variant finds the record in the same way but returns it without its key, so
    // "\x0f!lb7" gives "lb7".
    EXPECT_EQ(TLiedWerk::HoleStringAnhandAnfangOA(text, "\x0f!", 1), QByteArray("lb7"));
    EXPECT_EQ(TLiedWerk::HoleStringAnhandAnfangOA(text, "\x02", 1), QByteArray("Titel"));
    EXPECT_EQ(TLiedWerk::HoleStringAnhandAnfang(QByteArray(), "\t", 1), QByteArray());
    EXPECT_EQ(TLiedWerk::HoleStringAnhandAnfangOA(text, "\x0f$NR:", 1), QByteArray());
}

template<class T> QByteArray schluesselVon(const char16_t *Kompname, const char *Getippt)
{
    // The work holds just a pointer to the descriptor, so desc is declared first and outlives it.
    // No files are needed, because the key is formed from the short name and the typed text.
    TBibDesc desc;
    desc.Kompname = QString::fromUtf16(Kompname);
    T werk;
    werk.FDesc = &desc;
    return werk.AngabeAnpassen(QByteArray(Getippt));
}

TEST(SongBookKeys, EachFamilyFormsItsSongNumberKey)
{
    struct Fall {
        // A pointer to an instance of the template, so that one table can run different work
        // classes.
        QByteArray (*schluessel)(const char16_t *, const char *);
        const char16_t *kompname;
        const char *getippt;
        QByteArray erwartet;
    };
    // In the regional hymnal 535 still takes the common prefix, while 612 takes the code from the
    // short name: LB_NO01 gives "no612". Zeros in front are kept and an empty input stays empty.
    // The alternative-text book strips a typed prefix, pads to three digits and adds a star, so
    // "WT 45" becomes "wt045*". The service book's key is in capitals, the others are in small
    // letters.
    const Fall faelle[] = {
        // The common part takes the family prefix, the regional part the region code.
        {&schluesselVon<TRegionalHymnal>, u"LB_NO01", "123", "lb123"},
        {&schluesselVon<TRegionalHymnal>, u"LB_NO01", "535", "lb535"},
        {&schluesselVon<TRegionalHymnal>, u"LB_NO01", "612", "no612"},
        {&schluesselVon<TRegionalHymnal>, u"LB_NO01", "0012", "lb0012"},
        {&schluesselVon<TRegionalHymnal>, u"LB_OE01", "600",
         "\xf6"
         "600"},
        {&schluesselVon<TRegionalHymnal>, u"LB_NO01", "", ""},
        {&schluesselVon<TRegionalHymnal>, u"LB_NO01", "Ps", "ps"},
        {&schluesselVon<TAlternativeTextHymnal>, u"WT_Lieder", "7", "wt007*"},
        {&schluesselVon<TAlternativeTextHymnal>, u"WT_Lieder", "123", "wt123*"},
        {&schluesselVon<TAlternativeTextHymnal>, u"WT_Lieder", "WT 45", "wt045*"},
        {&schluesselVon<TArchiveAudioHymnal>, u"TonAA_01", "12", "aa12"},
        {&schluesselVon<TArchiveAudioHymnal>, u"TonAA_01", "Intro", "intro"},
        {&schluesselVon<TServiceBook>, u"Gottesdienst", "b 12", "B12"},
        {&schluesselVon<TChoraleBook>, u"CB_Choral", " 12A", "12a"},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(f.schluessel(f.kompname, f.getippt), f.erwartet)
            << QString::fromUtf16(f.kompname).toStdString() << " " << f.getippt;
}

TEST(SongBookKeys, KeysOfTheArchiveFamily)
{
    TabellenWerk<TArchiveAudioHymnal> t;
    // A single letter shows the mode by its case: "(d)" gives "D-Moll" and "F" gives "F-Dur".
    // Longer names just get a capital, and a space becomes a hyphen, so "es" ends as "Es" without
    // a mode. What is no key, like "1", gives an empty text.
    const std::pair<const char *, const char *> faelle[] = {
        {"(d)", "D-Moll"}, {"F", "F-Dur"}, {"es", "Es"}, {"As dur", "As-dur"}, {"1", ""}, {"", ""},
    };
    for (const auto &[ein, aus] : faelle)
        EXPECT_EQ(t.werk.TonartAnpassen(ein), QByteArray(aus)) << ein;
    // The base leaves the key as it is.
    TabellenWerk<TRegionalHymnal> basis;
    EXPECT_EQ(basis.werk.TonartAnpassen("(d)"), QByteArray("(d)"));
}

TEST(SongBookEditions, VerseTextsOfTheArchiveFamily)
{
    TabellenWerk<TArchiveAudioHymnal> t;
    // For the text under the notes the tags go and their content stays.
    QByteArray unter("<r>Lo</r>-be <z>den</z>");
    t.werk.StrophenTextAnpassenInNoten("1", unter);
    EXPECT_EQ(unter, QByteArray("Lo-be den"));
    // After the notes more is removed: the s tag goes together with its content "1.", the dollar
    // sign disappears, and a double hyphen with its following blank closes up, so "Lo-- be"
    // becomes "Lo-be".
    QByteArray nach("Lo-- be <s>1.</s>den-- $ Her-- ren");
    t.werk.StrophenTextAnpassenNachNoten(nach);
    EXPECT_EQ(nach, QByteArray("Lo-be den-Her-ren"));
    EXPECT_EQ(t.werk.GetScoreFileExtension(), QLatin1String("xml"));
    EXPECT_EQ(t.werk.GetAudioFileExtension(), QLatin1String("mp3"));
    EXPECT_TRUE(t.werk.HoleMehrSilbenProBalken());
}

TEST(SongBookEditions, BarLinesOnlyInTheNotesEditionsThatSaySo)
{
    // The two short names differ in one character, the l in place of the underscore, and that
    // decides whether a bar line type is filled in.
    TBibDesc noten, text;
    noten.Kompname = QStringLiteral("TonAAl01");
    text.Kompname = QStringLiteral("TonAA_01");
    TArchiveAudioHymnal n, t;
    n.FDesc = &noten;
    t.FDesc = &text;
    QByteArray a, b, c("3");
    n.TaktstrichtypAnpassen(a);
    t.TaktstrichtypAnpassen(b);
    // A type that is already set wins, so the 3 is not replaced by the 1 that an empty value gets.
    n.TaktstrichtypAnpassen(c);
    EXPECT_EQ(a, QByteArray("1"));
    EXPECT_EQ(b, QByteArray());
    EXPECT_EQ(c, QByteArray("3"));
}

TEST(SongBookEditions, AlternativeVerseTexts)
{
    // Inside braces the backslash separates the alternatives, counted from 1; outside them it is
    // ordinary text and stays, as after "uns".
    EXPECT_EQ(AlternativeWaehlen("Er {hilft\\half} uns\\ {frei\\los}", 1),
              QByteArray("Er hilft uns\\ frei"));
    EXPECT_EQ(AlternativeWaehlen("Er {hilft\\half} uns\\ {frei\\los}", 2),
              QByteArray("Er half uns\\ los"));
    // A number above the count of alternatives leaves nothing, with no fall-back to the last one.
    EXPECT_EQ(AlternativeWaehlen("{a\\b}", 3), QByteArray());

    TabellenWerk<TAlternativeTextHymnal> t;
    QByteArray nach("Er {hilft\\half} uns");
    // After the notes the verse is printed with its first alternative.
    t.werk.StrophenTextAnpassenNachNoten(nach);
    EXPECT_EQ(nach, QByteArray("Er hilft uns"));

    // The repeat is written out once per digit of the scheme, with the
    // alternatives after the first.
    QByteArray unter("<r>Vor</r> |: {x\\eins\\zwei} :| nach /ende");
    // With scheme 2 the part between the repeat signs comes out twice, first with "eins" and then
    // with "zwei", while the x in first place is not printed. The repeat signs, the r tags and the
    // blank before the slash are gone.
    t.werk.StrophenTextAnpassenInNoten("2", unter);
    EXPECT_EQ(unter, QByteArray("Vor eins zwei nach/ende"));

    QByteArray schema, zwei("3");
    t.werk.WiederholungsschemaAnpassen(schema);
    // The scheme is filled with 2 only when it is empty; the 3 given by the song stays.
    t.werk.WiederholungsschemaAnpassen(zwei);
    EXPECT_EQ(schema, QByteArray("2"));
    EXPECT_EQ(zwei, QByteArray("3"));
    EXPECT_TRUE(t.werk.HoleAkkModeFuerB());
    TabellenWerk<TRegionalHymnal> basis;
    EXPECT_FALSE(basis.werk.HoleAkkModeFuerB());
    EXPECT_FALSE(basis.werk.HoleMehrSilbenProBalken());
}

TEST(SongBookEditions, CompanionBooksAreLetters)
{
    TabellenWerk<TSongTextCompanion> begleiter;
    TabellenWerk<TChurchYearSongGuide> wegweiser;
    TStelle st;
    QByteArray s("a12,3");
    // The letter is the book, so "a12,3" means book 1, chapter 12, verse 3.
    ASSERT_TRUE(begleiter.werk.EinzelStAngabe2Liste(s, kStelleUndefiniert, st));
    EXPECT_EQ(st.B, 1);
    EXPECT_EQ(st.K, 12);
    EXPECT_EQ(st.V, 3);
    s = "d12,3";
    // The companion refuses the letter d, which the guide below accepts as book 4. st still holds
    // the passage found before, so the next check proves that a refusal resets it.
    EXPECT_FALSE(begleiter.werk.EinzelStAngabe2Liste(s, kStelleUndefiniert, st));
    EXPECT_TRUE(st.IstUndefiniert());
    // Capitals and surrounding blanks are accepted too.
    s = " D12,3 ";
    ASSERT_TRUE(wegweiser.werk.EinzelStAngabe2Liste(s, kStelleUndefiniert, st));
    EXPECT_EQ(st.B, 4);
    // A chapter of 300 is refused, and so is a text without a verse.
    s = "a300,1";
    EXPECT_FALSE(wegweiser.werk.EinzelStAngabe2Liste(s, kStelleUndefiniert, st));
    s = "a12";
    EXPECT_FALSE(wegweiser.werk.EinzelStAngabe2Liste(s, kStelleUndefiniert, st));
    EXPECT_EQ(begleiter.werk.HoleBuchbezeichnung(2), QLatin1String("B"));
}

TEST(SongBookEditions, NotesEditionsAndCopyright)
{
    // The notes edition cannot be derived by swapping the underscore for an l in each case:
    // WT_Lieder leads to WTlNoten.
    const std::pair<const char16_t *, const char *> faelle[] = {
        {u"LB_NO01", "LBlNO01"},
        {u"TonAA_01", "TonAAl01"},
        {u"WT_Lieder", "WTlNoten"},
        {u"CB_Choral", "CBlChoral"},
    };
    for (const auto &[text, noten] : faelle) {
        const TLiedAusgabe *a = LiedAusgabeZuKompname(QString::fromUtf16(text));
        ASSERT_NE(a, nullptr);
        TBibDesc desc;
        desc.Kompname = QString::fromUtf16(text);
        // The class object comes straight from the catalogue row, so no factory entry or folder is
        // needed.
        TRegistrierbaresWerkKlasse k = a->Klasse(QStringLiteral("T") + desc.Kompname);
        std::unique_ptr<TRegistrierbaresWerk> w = k.Neu();
        auto *lied = dynamic_cast<TLiedWerk *>(w.get());
        ASSERT_NE(lied, nullptr);
        // Neu gives a work without a descriptor from this test, so it is set here before the short
        // name is needed. desc is declared earlier in the loop body and so outlives the work.
        lied->FDesc = &desc;
        QString komp, ordner;
        lied->HoleNotenAusgabe(komp, ordner);
        EXPECT_EQ(komp, QLatin1String(noten));
        // The notes edition is a song book of the catalogue too.
        EXPECT_NE(LiedAusgabeZuKompname(komp), nullptr) << noten;
    }
    TabellenWerk<TChoraleBook> choral;
    choral.desc.Kompname = QStringLiteral("CB_Choral");
    // The chorale book supplies its notice without a song, since both arguments are empty.
    EXPECT_FALSE(choral.werk.HoleCopyright({}, {}).isEmpty());
    // The literal is split after \x12 because the A of the title is a hex digit and would be read
    // as part of the escape.
    const QByteArray lied = QByteArray("\x12"
                                       "Archivtitel")
                            + kLiedSep + "\x0f$\xa7\xa7:Rechteinhaber";
    TabellenWerk<TArchiveAudioHymnal> archiv;
    // The archive family takes the rights holder from the song's own record and puts it first,
    // followed by a separator. The regional hymnal gives nothing for the same song.
    archiv.desc.Kompname = QStringLiteral("TonAA_01");
    EXPECT_TRUE(
        archiv.werk.HoleCopyright(lied, {}).startsWith(QByteArray("Rechteinhaber") + kLiedSep));
    // This family finds its title in the record that starts with \x12, whereas the songs built by
    // liedEintrag keep theirs after \x02.
    EXPECT_EQ(archiv.werk.HoleLiedTitel(lied), QByteArray("Archivtitel"));
    TabellenWerk<TRegionalHymnal> basis;
    EXPECT_TRUE(basis.werk.HoleCopyright(lied, {}).isEmpty());
}

TEST(SongBookWork, ASongBookHasNoTestamentsAndBlockSymbols)
{
    // The range starts out defined, so its being undefined afterwards is the work of
    // HoleTestament.
    TabellenWerk<TRegionalHymnal> t;
    TStellenBereich b = TStellenBereich::Create(TStelle::Create(0, 1, 1, 1),
                                                TStelle::Create(0, 1, 1, 1));
    LoescheFehler();
    t.werk.HoleTestament(tmtAT, b);
    EXPECT_EQ(HoleFehler(), feNichtDefiniert);
    EXPECT_TRUE(b.IstUndefiniert());
    LoescheFehler();
    EXPECT_EQ(t.werk.Symbole(TStelle::Create(0, 1, 1, 1)), 4);
}

TEST(SongBookWork, ARegionalSongIsTitledWithItsMelodyAndTextSources)
{
    const QString sep(QChar(29));
    const QString c15(QChar(15));
    QTemporaryDir dir;
    TBibDesc desc;
    QString fehler;
    // The song has a melody and a text source, each with a year after a comma. The title keeps the
    // names, joined by a slash, and drops the years.
    std::unique_ptr<TBibel> w = oeffneAusgabe(
        dir.path(), QStringLiteral("LB_NO01"),
        {{1, 1, 1,
          c15 + QStringLiteral("!LB5") + sep + c15 + QStringLiteral("$HT:Martin Luther, 1529") + sep
              + c15 + QStringLiteral("$UT:Johann Walter, 1524") + sep + QChar(9)
              + QStringLiteral("Ein feste Burg")}},
        desc, fehler);
    ASSERT_TRUE(w) << fehler.toStdString();
    QString titel, stelle;
    LoescheFehler();
    // The result comes in two parts: the book goes to titel and the song with its sources to
    // stelle.
    w->HoleTitelBezeichnung(titel, 200, false, TStelle::Create(1, 1, 1, 1), 200, stelle);
    EXPECT_EQ(titel, QLatin1String("LB_NO01 - "));
    EXPECT_EQ(stelle, QLatin1String("LB5 (Martin Luther/Johann Walter)"));
    LoescheFehler();
}

TEST(SongBookWork, ASongNumberGivesItsSongsPassage)
{
    LiederbuchOrdner ordner;
    ASSERT_TRUE(ordner.problem.isEmpty()) << ordner.problem.toStdString();
    TLiedWerkManager mgr;
    LoescheFehler();
    std::unique_ptr<TLiedWerk> w = liedWerkAus(mgr, ordner.dir.path(), ordner.kompname);
    ASSERT_TRUE(w);
    LoescheFehler();

    // The expected value is the verse from liederVerse: "536" becomes "no536" and so finds verse
    // 4, the song stored as NO536.
    const std::pair<const char *, uint8_t> faelle[] = {{"2", 2}, {"1", 1}, {"536", 4}, {"12.1", 3}};
    for (const auto &[nr, vers] : faelle) {
        LoescheFehler();
        // The typed number has to pass through AngabeAnpassen first, because the index knows songs
        // by number with prefix and not by the bare digits.
        const TStelle st = w->HoleStelleAnhandNr(w->AngabeAnpassen(nr));
        EXPECT_EQ(HoleFehler(), 0) << nr;
        EXPECT_EQ(st.B, 1) << nr;
        EXPECT_EQ(st.K, 1) << nr;
        EXPECT_EQ(st.V, vers) << nr;
    }
    LoescheFehler();
    // The raw entry is read once and handed to the getters, which pick their records from it. The
    // number for printing is empty because none of the stored records supplies it.
    const QByteArray lied = w->HoleStelleInhaltEinzelA(TStelle::Create(1, 1, 1, 2));
    EXPECT_EQ(w->HoleLiedTitel(lied), QByteArray("Lobe den Herren"));
    EXPECT_EQ(w->HoleLiednrFuerStelle(lied), QByteArray("LB2"));
    EXPECT_EQ(w->HoleLiednrFuerIni(lied), QByteArray("LB2"));
    EXPECT_EQ(w->HoleLiednrFuerDruck(lied), QByteArray());

    // An unknown number never gives a passage that looks valid.
    LoescheFehler();
    const TStelle keine = w->HoleStelleAnhandNr(w->AngabeAnpassen("99"));
    EXPECT_EQ(HoleFehler(), feZahlUngueltig);
    EXPECT_TRUE(keine.IstUndefiniert());
    LoescheFehler();

    QString titel, stelle;
    w->HoleTitelBezeichnung(titel, 100, false, TStelle::Create(1, 1, 1, 2), 100, stelle);
    EXPECT_EQ(titel, QLatin1String("LB_NO01 - "));
    // Without sources the separator stands alone.
    EXPECT_EQ(stelle, QLatin1String("LB2 (/)"));
    LoescheFehler();

    QString komp, verzeichnis;
    w->HoleNotenAusgabe(komp, verzeichnis);
    EXPECT_EQ(komp, QLatin1String("LBlNO01"));
    // The notes edition is looked for in the folder of the text edition. Canonical paths are
    // compared, since the same folder may be written differently, for instance through a symbolic
    // link.
    EXPECT_EQ(QDir(verzeichnis).canonicalPath(), QDir(ordner.dir.path()).canonicalPath());
}

TEST(SongBookWork, TypedSongReferences)
{
    LiederbuchOrdner ordner;
    ASSERT_TRUE(ordner.problem.isEmpty()) << ordner.problem.toStdString();
    TLiedWerkManager mgr;
    std::unique_ptr<TLiedWerk> w = liedWerkAus(mgr, ordner.dir.path(), ordner.kompname);
    ASSERT_TRUE(w);
    LoescheFehler();
    TStelle st;
    // The text is a variable because the call may rewrite it, and it is set afresh for each case.
    QByteArray s("2");
    EXPECT_TRUE(w->EinzelStAngabe2Liste(s, TStelle::Create(1, 1, 1, 1), st));
    EXPECT_EQ(st.V, 2);
    // "12" finds "12.1" on the second attempt, and the caller sees the mask.
    s = "12";
    EXPECT_TRUE(w->EinzelStAngabe2Liste(s, TStelle::Create(1, 1, 1, 1), st));
    EXPECT_EQ(st.V, 3);
    EXPECT_EQ(s, QByteArray("12.*"));
    // A typed number that is not found gives false and no error, whereas HoleStelleAnhandNr
    // reports feZahlUngueltig for an unknown number.
    s = "77";
    EXPECT_FALSE(w->EinzelStAngabe2Liste(s, TStelle::Create(1, 1, 1, 1), st));
    EXPECT_TRUE(st.IstUndefiniert());
    EXPECT_EQ(HoleFehler(), 0);
    LoescheFehler();
    // An invalid word mask is error 64 with the typed text; no passage.
    s = "(";
    EXPECT_FALSE(w->EinzelStAngabe2Liste(s, TStelle::Create(1, 1, 1, 1), st));
    EXPECT_TRUE(st.IstUndefiniert());
    EXPECT_EQ(HoleFehler(), 64);
    EXPECT_EQ(GlobalFehlerText.get(), QLatin1String("("));
    LoescheFehler();
}

TEST(SongBookWork, WithoutASongNumberIndexErrorTwo)
{
    // The work has a short name but no files, so no index can be found for it.
    TabellenWerk<TRegionalHymnal> t;
    t.desc.Kompname = QStringLiteral("LB_NO01");
    LoescheFehler();
    EXPECT_TRUE(t.werk.HoleStelleAnhandNr("lb1").IstUndefiniert());
    EXPECT_EQ(HoleFehler(), feKonNrUngueltig);
    LoescheFehler();
    TStelle st = TStelle::Create(1, 1, 1, 1);
    QByteArray s("1");
    // The result is true although the error is set, so a caller has to ask HoleFehler as well. st
    // is both the default and the output here and keeps its old passage.
    EXPECT_TRUE(t.werk.EinzelStAngabe2Liste(s, st, st));
    EXPECT_EQ(HoleFehler(), feKonNrUngueltig);
    EXPECT_EQ(st.V, 1); // unchanged
    LoescheFehler();
}

TEST(SongBookWork, TheManagerHandsOutSongBooksOnly)
{
    TLiedWerkManager mgr;
    QTemporaryDir leer;
    LoescheFehler();
    // An unknown name gives an empty pointer and sets an error, so a caller can tell the failure
    // from either.
    EXPECT_EQ(mgr.CreateWerk(QStringLiteral("KeinWerk"), leer.path(), 0), nullptr);
    EXPECT_NE(HoleFehler(), 0);
    LoescheFehler();
}

// The song code reads a song of a built song book by its number.
TEST(SongBookWork, TheSongReaderReadsASongByNumber)
{
    LiederbuchOrdner ordner;
    ASSERT_TRUE(ordner.problem.isEmpty()) << ordner.problem.toStdString();
    TLiedWerkManager mgr;
    // The reader is given no manager, so it must be put in the global pointer before the reader is
    // built. The old value is kept and put back at the end, because mgr dies with this test.
    ILiedWerkMgr *vorher = GlobalLiedWerkMgr;
    GlobalLiedWerkMgr = &mgr;
    LoescheFehler();
    {
        // The inner block makes sure that the reader is destroyed while the manager is still
        // installed.
        TLiedDatenLeser leser(ordner.dir.path(), ordner.kompname);
        ASSERT_EQ(HoleFehler(), 0);
        leser.SetLiedNr("536");
        ASSERT_EQ(HoleFehler(), 0);
        // The reader returns bytes in the ANSI code page, so the expected title is converted in
        // the same way before the comparison.
        EXPECT_EQ(leser.HoleLiedTitel(),
                  unicodeToAnsi(QStringLiteral("Großer Gott")).toStdString());
        EXPECT_EQ(leser.HoleLiedNrFuerStelle(), "NO536");
        EXPECT_EQ(leser.VersAnzahl(), 1u);
        EXPECT_EQ(leser.HoleStropheMitKehrvers(1),
                  unicodeToAnsi(QStringLiteral("Großer Gott, wir loben dich")).toStdString());
        // The chord line is stored as "01 F C F"; asked for verse 1, the reader returns it without
        // the leading verse number.
        EXPECT_EQ(leser.Gitarren(1), "F C F");
        // At the end of the book NextNr stays on the current song and does not wrap round to the
        // first.
        EXPECT_EQ(leser.NextNr(), "NO536"); // the last song
        EXPECT_EQ(leser.FirstNr(), "LB1");
        // FirstNr has also moved the position, so the next number follows LB1 and not NO536.
        EXPECT_EQ(leser.NextNr(), "LB2");
        leser.SetLiedNr("99");
        EXPECT_EQ(HoleFehler(), feZahlUngueltig);
        LoescheFehler();
    }
    GlobalLiedWerkMgr = vorher;
}

} // namespace

namespace {

TEST(SongBookEditions, ServiceBooksReviseTheirOccasionsAndReferences)
{
    TabellenWerk<TServiceBook> gd(136, 1);
    // Five of these eight lines must go: the heading, the empty line and those beginning with a
    // quotation mark, a bracket or a semicolon. The two category lines and the item remain.
    gd.werk.Terminliste.Zeilen = {
        QStringLiteral("Kopf"),
        QStringLiteral("  \u00a7#"),
        QStringLiteral("\"Kommentar"),
        QStringLiteral("(Klammer"),
        QStringLiteral(";Notiz"),
        QString(),
        QStringLiteral(" Z\tF+0\t2\t3\tJoel 2\tAschermittwoch"),
        QStringLiteral("\u00a7A\ta"),
    };
    gd.werk.EingabeListeUeberarbeiten();
    // The count is asserted because the lines below read the entries 0 to 2.
    ASSERT_EQ(gd.werk.Terminliste.Count(), 3);
    EXPECT_EQ(gd.werk.Terminliste.Zeilen[0], QStringLiteral("\u00a7#"));
    // The leading blank is cut before the item is built, so the expected value is made from the
    // trimmed line.
    EXPECT_EQ(gd.werk.Terminliste.Zeilen[1],
              TTerminliste::ItemBauenS(QStringLiteral("Z\tF+0\t2\t3\tJoel 2\tAschermittwoch")));
    // A later category line is no item either.
    EXPECT_EQ(gd.werk.Terminliste.Zeilen[2], QStringLiteral("\u00a7A\ta"));
    EXPECT_TRUE(gd.werk.HoleZusatzFlags().Enthaelt(tis4Adress));
    QString verweis(QStringLiteral("  Ps 23 , 1 "));
    // The reference is changed in place: outer blanks go, and so does everything from the comma
    // on.
    gd.werk.KorrigiereVerweiseFuerHoleVerweis(verweis);
    EXPECT_EQ(verweis, QLatin1String("Ps 23"));

    TabellenWerk<TRegionalServiceBook> regional(310, 1);
    // The asterisk is dropped and the slash becomes a semicolon, which separates the two passages.
    EXPECT_EQ(regional.werk.StellenangabeSaeubernTermin(QStringLiteral("Ps 23*/Joh 3")),
              QByteArray("Ps 23;Joh 3"));
    regional.werk.Terminliste.Zeilen = {QStringLiteral("Kopf")};
    // The regional book leaves its list alone: the heading that the other service book removes is
    // still there.
    regional.werk.EingabeListeUeberarbeiten();
    EXPECT_EQ(regional.werk.Terminliste.Count(), 1);

    TabellenWerk<TSongTextCompanion> begleiter(411, 3);
    LoescheFehler();
    // The way back from passage to text: book 2 becomes the letter B, followed by chapter and
    // verse.
    EXPECT_EQ(begleiter.werk.HoleStelleBezeichnung(TStelle::Create(0, 2, 12, 3)),
              QLatin1String("B12,3"));
    EXPECT_FALSE(begleiter.werk.HoleZusatzFlags().Enthaelt(tis4Adress));
}

TEST(SongBookEditions, RecordingsOfTheArchiveFamilyLieInItsBigArchive)
{
    TabellenWerk<TArchiveAudioHymnal> t(413, 1);
    t.desc.Kompname = QStringLiteral("TonAA_01");
    // The extension is compared without regard to case, as the family's own extension is "mp3" in
    // small letters. A score file does not count as a recording.
    EXPECT_TRUE(t.werk.IstTvzDateiBig(QStringLiteral("AA12.MP3"), false));
    EXPECT_FALSE(t.werk.IstTvzDateiBig(QStringLiteral("AA12.xml"), false));
    EXPECT_EQ(t.werk.BigTvzInfo(bmiDatei), QByteArray("TonAA_ton.tvz"));
    // The path ends in the same file name that bmiDatei gives, so the two answers have to be
    // changed together.
    EXPECT_EQ(t.werk.BigTvzInfo(bmiPfad), QByteArray("\\KompText\\TONARCHIV\\TonAA_ton.tvz"));
    EXPECT_FALSE(t.werk.BigTvzInfo(bmiText).isEmpty());
    QByteArray k("Ps 1;Ps 2");
    // The semicolon between the categories is replaced in place by a single backslash.
    t.werk.KtgBibTrennen(k);
    EXPECT_EQ(k, QByteArray("Ps 1\\Ps 2"));
    // For kind 11 the text is cut at the colon and trimmed; for kind 3 it comes back as it was,
    // with the blank in front.
    EXPECT_EQ(t.werk.KategorieSuchstringUeberarbeiten(QStringLiteral(" Advent : 1"), 11),
              QLatin1String("Advent"));
    EXPECT_EQ(t.werk.KategorieSuchstringUeberarbeiten(QStringLiteral(" Advent : 1"), 3),
              QLatin1String(" Advent : 1"));
}

} // namespace
