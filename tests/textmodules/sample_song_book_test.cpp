// The sample song book that tools/make-sample.sh builds beside the King James
// work: every song answers the song code by its number, and the MusicXML
// score the song's settings record names is readable.

#include "textmodules/adapter_registry.h"
#include "textmodules/song_book_works.h"
#include "textmodules/song_books_catalogue.h"

#include "core/vocabulary/last_error.h"
#include "songs/model/musicxml_reader.h"
#include "songs/model/song_book_reader.h"
#include "tests/support/sample_work.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Walks the sample song book the way the song code does: a typed number is set on the reader,
// which then answers with the stored number, title, verses, chords and the name of the score file.
// The table holds the typed form, the expected number and the start of the title. After the songs
// the test puts the work's own interface to the proof, then opens the notes edition beside it. The
// song manager is a global, so the test installs its own before the first reader is built and puts
// the earlier one back at the end.
struct BeispielLied {
    const char *getippt;
    const char *nummer;
    const char *titelAnfang;
};

// Numbers are filled up to three digits and the prefix may be typed or left out. Titles are
// compared as single bytes, so the sharp s is \xdf; that literal is split because the "e" after it
// would be read as a further hex digit.
const BeispielLied kBeispielLieder[] = {
    {"1", "WT001", "Nun danket alle Gott"},
    {"2", "WT002", "Lobe den Herren"},
    {"WT 3", "WT003", "Ein feste Burg"},
    {"536", "WT536",
     "Gro\xdf"
     "er Gott"},
};

TEST(SampleSongBook, EverySongAnswersByItsNumber)
{
    const QString ordner = sampleWorkFolder(QStringLiteral("WT_Lieder.inh"));
    // A missing sample fails the test instead of skipping it.
    if (ordner.isEmpty())
        FAIL() << kNoSampleWork;
    RegistriereTextmodule();
    TLiedWerkManager mgr;
    ILiedWerkMgr *vorher = GlobalLiedWerkMgr;
    GlobalLiedWerkMgr = &mgr;
    LoescheFehler();
    {
        // The enclosing block ends the life of both readers before the global manager is changed
        // back and the local one destroyed.
        TLiedDatenLeser leser(ordner, QString::fromUtf16(kBeispielLiederbuch));
        ASSERT_EQ(HoleFehler(), 0);
        ASSERT_NE(leser.Liedwerk, nullptr);
        for (const BeispielLied &l : kBeispielLieder) {
            leser.SetLiedNr(l.getippt);
            ASSERT_EQ(HoleFehler(), 0) << l.getippt;
            EXPECT_EQ(leser.HoleLiedNrFuerStelle(), l.nummer);
            // Searching backwards from position 0 can match at the very start or not at all, so a
            // result of 0 means "starts with".
            EXPECT_EQ(leser.HoleLiedTitel().rfind(l.titelAnfang, 0), 0u) << leser.HoleLiedTitel();
            EXPECT_GE(leser.VersAnzahl(), 1u) << l.nummer;
            EXPECT_FALSE(leser.Gitarren(1).empty()) << l.nummer;
            EXPECT_FALSE(leser.HoleLiedNrFuerDruck().empty()) << l.nummer;

            // The score is named by the settings record and the work's extension.
            const std::string ini = leser.Steuer(1);
            ASSERT_FALSE(ini.empty()) << l.nummer;
            const QString partitur = QDir(ordner).filePath(
                QString::fromStdString(ini) + QLatin1Char('.')
                + leser.Liedwerk->GetScoreFileExtension());
            ASSERT_TRUE(QFileInfo::exists(partitur)) << partitur.toStdString();
            TXmlScore score;
            ASSERT_NO_THROW(score.CreateFile(partitur, score.MusicTyp));
            // Fatal on purpose: part 1 is fetched next and must exist.
            ASSERT_EQ(score.getMaxParts(), 1);
            EXPECT_GE(THelpMusicXml::countNodeName(score.getPart(1), QStringLiteral("measure")), 2);
        }
        // A number that the sample does not hold must give an error, which is cleared so that the
        // checks below start clean.
        leser.SetLiedNr("4");
        EXPECT_EQ(HoleFehler(), feZahlUngueltig);
        LoescheFehler();

        // The work's own answers to the rest of the song code's requests.
        ILiedWerk &lw = *leser.Liedwerk;
        // The typed form is lowered, loses its blank, is filled to three digits and gets a star;
        // the next call looks the song up with such a string.
        EXPECT_EQ(lw.AngabeAnpassen("WT 12"), QByteArray("wt012*"));
        const TStelle st = lw.HoleStelleAnhandNr(lw.AngabeAnpassen("2"));
        ASSERT_EQ(HoleFehler(), 0);
        auto *werk = dynamic_cast<TLiedWerk *>(leser.Liedwerk);
        ASSERT_NE(werk, nullptr);
        const QByteArray lied = werk->HoleStelleInhaltEinzelA(st);
        EXPECT_EQ(lw.HoleLiednrFuerStelle(lied), QByteArray("WT002"));
        EXPECT_EQ(lw.HoleLiednrFuerIni(lied), QByteArray("WT002"));
        EXPECT_FALSE(lw.HoleLiednrFuerDruck(lied).isEmpty());
        EXPECT_TRUE(lw.HoleLiedTitel(lied).startsWith("Lobe den Herren"));
        EXPECT_EQ(lw.HoleCopyright(lied, st),
                  QByteArray("Texte und Weisen: Tavro-Wechseltextausgabe"));
        EXPECT_EQ(lw.GetScoreFileExtension(), QLatin1String("xml"));
        EXPECT_EQ(lw.GetAudioFileExtension(), QLatin1String("mid"));
        EXPECT_TRUE(lw.HoleAkkModeFuerB());
        EXPECT_FALSE(lw.HoleMehrSilbenProBalken());
        EXPECT_EQ(lw.TonartAnpassen("G"), QByteArray("G"));
        QByteArray schema, takt;
        // An empty repeat scheme is filled with "2", whereas an empty bar line type stays empty.
        lw.WiederholungsschemaAnpassen(schema);
        EXPECT_EQ(schema, QByteArray("2"));
        lw.TaktstrichtypAnpassen(takt);
        EXPECT_EQ(takt, QByteArray());
        // Braces hold alternatives parted by a backslash. For the text after the notes the first
        // one is kept, "sei".
        QByteArray nach("Lob {sei\\dir}");
        lw.StrophenTextAnpassenNachNoten(nach);
        EXPECT_EQ(nach, QByteArray("Lob sei"));
        // Within the notes the second alternative is taken instead, and the <r> tags and repeat
        // signs are removed without leaving double blanks.
        QByteArray unter("<r>Lob</r> |: {x\\sei} :| Gott");
        lw.StrophenTextAnpassenInNoten("1", unter);
        EXPECT_EQ(unter, QByteArray("Lob sei Gott"));
        LoescheFehler();

        // The notes edition lies beside it and holds the same songs.
        QString noten, notenOrdner;
        leser.Liedwerk->HoleNotenAusgabe(noten, notenOrdner);
        EXPECT_EQ(noten, QLatin1String("WTlNoten"));
        TLiedDatenLeser notenLeser(notenOrdner, noten);
        ASSERT_EQ(HoleFehler(), 0);
        notenLeser.SetLiedNr("2");
        EXPECT_EQ(HoleFehler(), 0);
        EXPECT_EQ(notenLeser.HoleLiedNrFuerStelle(), "WT002");
        LoescheFehler();
    }
    GlobalLiedWerkMgr = vorher;
}

} // namespace
