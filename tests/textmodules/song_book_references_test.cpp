// References inside songs: what each song-book family makes of a reference
// its reader found (Bible passages, songs of the book, of its sisters and of
// the regional hymnal), and typed texts of the song-meets-text companion that
// name a song number instead of a letter passage.

#include "tests/textmodules/edition_fixture.h"
#include "textmodules/song_book_works.h"
#include "textmodules/song_books_catalogue.h"

#include "core/vocabulary/last_error.h"
#include "textengine/lists/verse_list.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The families' steps after the reader, open to the tests.
struct V2Hymnal : TRegionalHymnalV2 {
    using TRegionalHymnalV2::verweisBearbeiten;
};
// Unlike the steps of the other two families, this one also takes the kind of the reference, so
// its cases carry a kind and call it with two arguments.
struct ArchivHymnal : TArchiveAudioHymnal {
    using TArchiveAudioHymnal::verweisBearbeiten;
};
struct WechseltextHymnal : TAlternativeTextHymnal {
    using TAlternativeTextHymnal::verweisBearbeiten;
};

// A work of the catalogue row Kompname without files.
template<class T> struct Katalogwerk : TabellenWerk<T> {
    // Kompname must be a row of the catalogue, because the result of the lookup is dereferenced at
    // once to get the number of the work.
    explicit Katalogwerk(const char16_t *Kompname)
        : TabellenWerk<T>(LiedAusgabeZuKompname(QString::fromUtf16(Kompname))->BibNr, 12)
    {
        this->desc.Kompname = QString::fromUtf16(Kompname);
        // The work gets its number from the descriptor, so that both name the same book when a
        // step compares or uses it.
        this->werk.BibNr = this->desc.BibNr;
    }
};

// Builds a reference as a family's step receives it, without running a reader. The passage it
// stands in is chapter 1, verse 1 of Buch, so a test can vary the book alone.
TVerweisInfo info(const QString &Text, QChar Typ, uint8_t Buch = 1, int32_t AnzTyp = 5)
{
    TVerweisInfo i;
    i.FText = Text;
    i.VTyp = Typ;
    i.AnzTyp = AnzTyp;
    i.AufSt = TStelle::Create(1, Buch, 1, 1);
    return i;
}

// A reference of kind TA read from Text by the work's own reader.
template<class W> TVerweisInfo gelesen(W &Werk, const QByteArray &Text, char TA, uint8_t Buch = 1)
{
    // Runs the whole path from bytes to finished reference, where info() skips the reader. VTyp
    // and FText are not preset here, so what a test finds in them comes from the reading.
    TTextAnsi daten;
    daten.AnsiStringAnhaengen(Text);
    TVerweisInfo i;
    i.tc = azStelle;
    i.AufSt = TStelle::Create(1, Buch, 1, 1);
    LoescheFehler();
    Werk.HoleVerweisAc(daten, i, 0, 1, 0, TA);
    // Errors of the reading are cleared as well, so a caller can judge the returned reference but
    // cannot ask HoleFehler how the reading went.
    LoescheFehler();
    return i;
}

const QChar kS(QLatin1Char('S'));
const QChar kB(QLatin1Char('B'));

TEST(SongBookReferences, SongsOfOtherRegionsOpenInTheCompleteEdition)
{
    Katalogwerk<V2Hymnal> nord(u"LB_NO02");
    Katalogwerk<V2Hymnal> gesamt(u"LB_GE02");
    struct Fall {
        const char *text;
        QChar typ;
        int32_t anzTyp;
        const char *nord;
        const char *gesamt;
    };
    // Each text goes through a regional and the complete edition. GE612 is foreign to LB_NO02 and
    // gets the path //LB_GE02/ in front, while LB_GE02 itself keeps the bare number. A leading
    // "b)" is dropped first, so "b)\xd6540" ends as "//LB_GE02/\xd6540" in the regional book. The
    // literals are split after \xd6 because the digits that follow would otherwise belong to the
    // hex escape.
    const Fall faelle[] = {
        {"NO612", kS, 5, "NO612", "NO612"},
        {"GE612", kS, 5, "//LB_GE02/GE612", "GE612"},
        {"b)\xd6"
         "540",
         kS, 5,
         "//LB_GE02/\xd6"
         "540",
         "\xd6"
         "540"},
        {"a)NO612", kS, 5, "NO612", "NO612"},
        // Passages and other kinds of display stay.
        {"Ps 23", kB, 5, "Ps 23", "Ps 23"},
        {"GE612", kS, 3, "GE612", "GE612"},
        {"G", kS, 5, "G", "G"},
    };
    // A fresh reference is built for each work, since the step rewrites it in place. Vn must
    // become 1 for display kind 5 even where the text stays, as for "G", and must stay 0 for kind
    // 3.
    for (const Fall &f : faelle) {
        const QString text = QString::fromLatin1(f.text);
        TVerweisInfo a = info(text, f.typ, 1, f.anzTyp);
        nord.werk.verweisBearbeiten(a);
        EXPECT_EQ(a.FText, QString::fromLatin1(f.nord)) << f.text;
        EXPECT_EQ(a.Vn, f.anzTyp == 5 ? 1 : 0) << f.text;
        TVerweisInfo b = info(text, f.typ, 1, f.anzTyp);
        gesamt.werk.verweisBearbeiten(b);
        EXPECT_EQ(b.FText, QString::fromLatin1(f.gesamt)) << f.text;
    }
    // The reader's text arrives with its markers normalised.
    const TVerweisInfo r = gelesen(nord.werk, QByteArray("\x04Ps 23\x1f\xc1"), 4);
    // The leading kind byte and the closing \x1f with the byte after it are gone from the text.
    EXPECT_EQ(r.FText, QLatin1String("Ps 23"));
    EXPECT_EQ(r.VTyp, kB);
    // References of kind 9 are left as they came.
    TTextAnsi daten;
    daten.AnsiStringAnhaengen(QByteArray("\x09Ps 1"));
    // FText is preset to a marker word, so that an overwritten or emptied text would show.
    TVerweisInfo neun = info(QStringLiteral("vorher"), kS);
    nord.werk.HoleVerweisAc(daten, neun, 0, 1, 0, 9);
    EXPECT_EQ(neun.FText, QLatin1String("vorher"));
}

TEST(SongBookReferences, ServiceBooksKeepTheBareReference)
{
    Katalogwerk<TServiceBook> gd(u"Gottesdienst");
    Katalogwerk<TRegionalServiceBook> regional(u"GdRegional");
    // Spaces, lead-in words and the final colon go. An opening bracket followed by a digit turns
    // into a dot, so "Ps 23(1-3)" gives "Ps23.1-3", but before a word or at the start it just
    // disappears, as in "Mk1Taufe" and "Jes9".
    const std::pair<const char *, const char *> faelle[] = {
        {"\x04nach Ps 23(1-3):", "Ps23.1-3"},
        {"\x04zu Joh 3[16]", "Joh3.16"},
        {"\x04Mt 5(3a)", "Mt5.3a"},
        {"\x04Lk 2,1b(2)", "Lk2,1b.2"},
        {"\x04(Jes 9)", "Jes9"},
        {"\x04Mk 1 (Taufe)", "Mk1Taufe"},
    };
    for (const auto &[text, erwartet] : faelle) {
        EXPECT_EQ(gelesen(gd.werk, text, 4).FText, QLatin1String(erwartet)) << text;
        EXPECT_EQ(gelesen(regional.werk, text, 4).FText, QLatin1String(erwartet)) << text;
    }
}

TEST(SongBookReferences, ArchiveHymnalsNameSistersSongsAndPassages)
{
    Katalogwerk<ArchivHymnal> aa(u"TonAA_01");
    // A text that begins with character 31 and a 1 is treated differently from the same text
    // without them, which the pairs in the table below show.
    const QString toggle = QString(QChar(31)) + QLatin1Char('1');
    struct Fall {
        QString text;
        QChar typ;
        char ta;
        QString erwartet;
        int32_t bibNr;
    };
    // The code of a sister book gives a path to that book, whatever its case and whether a space,
    // a colon or nothing follows; the book's own code, as in "AA 12", gives an empty text.
    // Passages lose label, brackets and spaces, and "und" becomes a semicolon: "Bibelstelle: 1.
    // Mose 1 (Genesis), 1 und 3" ends as "1Mose1,1;3". A bare "12.3" is emptied, but after the
    // toggle it stays and gets the book number 413. Type 134 passes through untouched.
    const Fall faelle[] = {
        {QStringLiteral("bb 12"), kB, 4, QStringLiteral("//TonBB_01/bb 12"), 0},
        {QStringLiteral("CC7"), kB, 4, QStringLiteral("//TonCC_01/CC7"), 0},
        {QStringLiteral("Bibelstelle: 1. Mose 1 (Genesis), 1 und 3"), kB, 4,
         QStringLiteral("1Mose1,1;3"), 0},
        {QStringLiteral("Psalm 23 (Melodie) [b.c]"), kB, 4, QStringLiteral("Psalm23"), 0},
        {QStringLiteral("Doxologie"), kB, 4, QString(), 0},
        {QStringLiteral("12.3"), kB, 4, QString(), 0},
        {QStringLiteral("AA 12"), kB, 4, QString(), 0},
        {QStringLiteral("BB:3"), kB, 4, QStringLiteral("//TonBB_01/BB:3"), 0},
        {toggle + QStringLiteral("12.3a"), kB, 4, QStringLiteral("12.3a"), 413},
        {toggle + QStringLiteral("Ps 1 und 2"), kB, 4, QStringLiteral("Ps 1 ; 2"), 0},
        {QStringLiteral("Bio_Bach"), kB, 4, QStringLiteral("Bio_Bach"), 0},
        {QStringLiteral("(x)Ps 1"), QChar(134), 4, QStringLiteral("(x)Ps 1"), 0},
        {QStringLiteral("Bibelstelle: Ps 1"), kB, 1, QStringLiteral("Ps 1"), 0},
        {QStringLiteral("Ps 1"), kB, 9, QString(), 0},
    };
    for (const Fall &f : faelle) {
        TVerweisInfo i = info(f.text, f.typ);
        aa.werk.verweisBearbeiten(i, f.ta);
        EXPECT_EQ(i.FText, f.erwartet) << f.text.toStdString();
        EXPECT_EQ(i.BibNr, f.bibNr) << f.text.toStdString();
    }
    // The cleaning step is stricter than the full treatment: "Bio_x" is emptied here, while
    // "Bio_Bach" above survives. It also turns the en dash of a range into a plain hyphen.
    EXPECT_EQ(aa.werk.VerweiseSaeubern(QStringLiteral("CC:Ps 1")), QString());
    EXPECT_EQ(aa.werk.VerweiseSaeubern(QStringLiteral("Bio_x")), QString());
    EXPECT_EQ(aa.werk.VerweiseSaeubern(QStringLiteral("Jes 9 \u2013 11")),
              QStringLiteral("Jes9-11"));
    // Through the reader: an additional information stays as read.
    const TVerweisInfo r = gelesen(aa.werk, QByteArray("\x04Ps 23 (Hirte)"), 4);
    // The bracketed word and the space are removed on this path too, just as in the direct calls
    // above.
    EXPECT_EQ(r.FText, QLatin1String("Ps23"));
}

TEST(SongBookReferences, AlternativeTextHymnalReadsByBook)
{
    Katalogwerk<WechseltextHymnal> wt(u"WT_Lieder");
    struct Fall {
        const char *text;
        QChar typ;
        uint8_t buch;
        const char *erwartet;
        QChar typDanach;
    };
    // The book of the passage decides how a text is read, so the same input type B can end
    // differently. In book 1 "WT 12 und WT 13" becomes two song numbers of type S, and in book 9
    // "12,3" turns to S while "1.Mo 2" stays B. In book 10 a title loses its brackets, gets
    // underscores for spaces and ends before the slash, but "3/4" is left alone.
    const Fall faelle[] = {
        {"WT 12 und WT 13", kB, 1, "WT12; WT13", kS},
        {"AA 12", kB, 2, "//TonAA_01/AA 12", kB},
        {"NO 612", kB, 3, "//LB_GE02/NO 612", kB},
        {"LB 123", kB, 5, "//LB_GE02/LB 123", kB},
        {"Ps 23 und 24", kB, 4, "Ps 23; 24", kB},
        {"12,3", kB, 9, "12,3", kS},
        {"1.Mo 2", kB, 9, "1.Mo 2", kB},
        {"12", QChar(), 11, "12", QChar()},
        {"Nun danket (Choral) alle/Gott, 3", kB, 10, "Nun_danket_Choral_alle", kS},
        {"3/4", kB, 10, "3/4", kB},
        {"Vorwort", kB, 12, "Vorwort", kS},
        {"Ps 1", kB, 7, "Ps 1", kB},
        {"WT 12", QChar(134), 1, "WT 12", QChar(134)},
    };
    for (const Fall &f : faelle) {
        TVerweisInfo i = info(QString::fromLatin1(f.text), f.typ, f.buch);
        wt.werk.verweisBearbeiten(i);
        EXPECT_EQ(i.FText, QString::fromLatin1(f.erwartet)) << f.text;
        EXPECT_EQ(i.VTyp, f.typDanach) << f.text;
    }
    // Kind 9 gives no reference; kind 14 is read as kind 2.
    EXPECT_TRUE(gelesen(wt.werk, QByteArray("\x09Ps 1"), 9).FText.isEmpty());
    // The same bytes are read under both kinds and the two results compared, so the test fixes
    // that the kinds agree and not what the text looks like.
    EXPECT_EQ(gelesen(wt.werk, QByteArray("\x0eWT 7 \x01"), 14, 1).FText,
              gelesen(wt.werk, QByteArray("\x0eWT 7 \x01"), 2, 1).FText);
}

// A companion with letter passages and a song-number index.
std::vector<FixtureVerse> begleiterVerse()
{
    // Three records separated by character 29: the song number after character 15 and "!", a
    // "$SO:" record, and the text after a tab. The last one needs no separator.
    auto lied = [](const char *Nr, const char *Text) {
        return QString(QChar(15)) + QLatin1Char('!') + QLatin1String(Nr) + QChar(29)
               + QString(QChar(15)) + QStringLiteral("$SO:") + QLatin1String(Text) + QChar(29)
               + QChar(9) + QLatin1String(Text);
    };
    // LB12 lies in book 2, away from the default passage 1,1,1 used below, so a lookup that merely
    // returned the default could not pass.
    return {
        {1, 1, 1, lied("LB1", "Ps 1")},
        {1, 1, 2, lied("LB2", "Ps 2")},
        {2, 1, 1, lied("LB12", "Joh 3")},
    };
}

TEST(SongBookReferences, CompanionFallsBackToTheSongNumbers)
{
    QTemporaryDir dir;
    TBibDesc desc;
    QString fehler;
    std::unique_ptr<TBibel> w = oeffneAusgabe(dir.path(), QStringLiteral("LiedText"),
                                              begleiterVerse(), desc, fehler);
    ASSERT_TRUE(w) << fehler.toStdString();
    // The first instance is given up before the same files are opened again for writing; desc was
    // filled on opening and is used again below.
    w.reset();
    {
        // This block writes the song-number index that the fallback needs. The writing instance
        // ends with the block, before the work is opened for reading.
        std::unique_ptr<TRegistrierbaresWerk> rw = GlobalWerkFabrik
                                                       ->GetClass(QStringLiteral("TLiedText"))
                                                       ->Erzeugen(nullptr, dir.path(), true, &desc);
        LoescheFehler();
        dynamic_cast<TBibel *>(rw.get())->GenBaw(1, false);
        ASSERT_EQ(HoleFehler(), 0);
    }
    std::unique_ptr<TRegistrierbaresWerk> lesen = GlobalWerkFabrik
                                                      ->GetClass(QStringLiteral("TLiedText"))
                                                      ->Erzeugen(nullptr, dir.path(), false, &desc);
    auto *begleiter = dynamic_cast<TSongTextCompanion *>(lesen.get());
    ASSERT_NE(begleiter, nullptr);

    TStelle def = TStelle::Create(1, 1, 1, 1);
    TOperatorenStellenListe sl;
    LoescheFehler();
    // The letter is the book: "a1,2" means book 1, chapter 1, verse 2. This goes through without
    // the index.
    QByteArray s("a1,2");
    begleiter->AnsiStAngabe2Liste(s, def, 0, sl);
    ASSERT_EQ(sl.Count(), 1);
    TStelle von, bis;
    sl.GetVonBis(von, bis, 0);
    EXPECT_EQ(von.B, 1);
    EXPECT_EQ(von.V, 2);

    // No letter passage: the song number is looked up in the index.
    sl.FreeAll();
    // The typed number is in small letters although the entry holds "LB12", so the lookup must not
    // depend on case. The list was emptied before, otherwise the count of 1 would include the
    // earlier passage.
    s = "lb12";
    begleiter->AnsiStAngabe2Liste(s, def, 0, sl);
    EXPECT_EQ(HoleFehler(), 0) << GlobalFehlerText.get().toStdString();
    ASSERT_EQ(sl.Count(), 1);
    sl.GetVonBis(von, bis, 0);
    EXPECT_EQ(von.B, 2);
    EXPECT_EQ(von.K, 1);
    EXPECT_EQ(von.V, 1);

    sl.FreeAll();
    // An unknown number must add nothing to the list.
    s = "lb99";
    begleiter->AnsiStAngabe2Liste(s, def, 0, sl);
    EXPECT_EQ(sl.Count(), 0);
    LoescheFehler();

    // Without a song-number index the fall-back reports error 2.
    TabellenWerk<TSongTextCompanion> ohne(411, 3);
    ohne.desc.Kompname = QStringLiteral("LiedText");
    sl.FreeAll();
    s = "lb12";
    ohne.werk.AnsiStAngabe2Liste(s, def, 0, sl);
    EXPECT_EQ(HoleFehler(), feKonNrUngueltig);
    EXPECT_EQ(sl.Count(), 0);
    LoescheFehler();
}

} // namespace
