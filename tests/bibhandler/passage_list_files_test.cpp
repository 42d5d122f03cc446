// Passage-list files: the exact bytes written, reading them back, the backup,
// work lines by Bible number and the errors of broken files.

#include "tests/bibhandler/search_fixture.h"
#include "tests/bibhandler/test_files.h"

#include "bibhandler/handler/passage_list_files.h"
#include "tests/support/faulty_folder.h"

#include <QDir>
#include <QFile>

namespace {

using namespace suche;

// Each test saves or loads passage lists through the handler h in the installation's folder for
// them, then judges the call by HoleFehler, by the entries of the result and by the raw bytes of
// the file.
class Stellenliste : public HandlerTest {
protected:
    QString datei(const char *name)
    {
        return installation().stellenlisten + QLatin1Char('/') + QLatin1String(name);
    }
    std::shared_ptr<IErgebnis> laden(const QByteArray &inhalt, uint8_t stdU = 0)
    {
        // Every call reuses the one file lesen.sl and overwrites what the call before put there.
        // The error state is cleared after the writing and before the loading, so a later
        // HoleFehler speaks of this load alone.
        schreibe(datei("lesen.sl"), inhalt);
        auto erg = NeuesErgebnisStd();
        LoescheFehler();
        h->StellenlisteLaden(*erg, datei("lesen.sl"), stdU);
        return erg;
    }
};

TEST_F(Stellenliste, WritesTheFormAndReadsItBackToTheSameBytes)
{
    auto erg = NeuesErgebnisStd();
    erg->SetQuelle(QStringLiteral("#Begriff(Gott)"));
    TOperatorenStellenListe &l = *erg->GetListe();
    // The list takes ranges here, not single passages, so that the second entry can end in another
    // verse than it starts in.
    l.SetModeBereich(true);
    l.PutLastBereich(
        TStellenBereich::Create(TStelle::Create(1, 53, 3, 16), TStelle::Create(1, 53, 3, 16)));
    l.PutLastBereich(
        TStellenBereich::Create(TStelle::Create(1, 53, 3, 16), TStelle::Create(1, 53, 3, 18)));
    l.PutLastBereich(
        TStellenBereich::Create(TStelle::Create(2, 50, 1, 1), TStelle::Create(2, 50, 1, 1)));
    h->StellenlisteSpeichern(*erg, datei("a.sl"));
    ASSERT_EQ(HoleFehler(), 0);
    // $350310 is book 0x35 = 53, chapter 3, verse 0x10 = 16. A range end is written only where it
    // differs from the start: 3,16 to 3,16 gives one value, 3,16 to 3,18 gives $350310-$350312.
    // The work lines carry the Bible number and not the slot: slot 1 becomes //57/ and slot 2
    // becomes //2/. Lines end in CR LF.
    const QByteArray erwartet =
        "#VESK,STL1,Stellenliste\r\n@Quelle=#Begriff(Gott)\r\n//57/\r\n$350310\r\n"
        "$350310-$350312\r\n//2/\r\n$320101\r\n";
    EXPECT_EQ(lies(datei("a.sl")), erwartet);

    auto zurueck = NeuesErgebnisStd();
    h->StellenlisteLaden(*zurueck, datei("a.sl"), 0);
    ASSERT_EQ(HoleFehler(), 0);
    EXPECT_EQ(zurueck->GetQuelle(), QStringLiteral("#Begriff(Gott)"));
    EXPECT_EQ(stellen(*zurueck), (std::set<std::string>{"53:3:16", "53:3:16-53:3:18", "50:1:1"}));
    // The strings from stellen name no slot, so the slot of the third entry is checked by itself:
    // //2/ has to lead back to slot 2.
    EXPECT_EQ(zurueck->GetListe()->GetAlsBereich(2).Von.U, 2);
    h->StellenlisteSpeichern(*zurueck, datei("b.sl"));
    EXPECT_EQ(lies(datei("b.sl")), erwartet);
}

TEST_F(Stellenliste, SavingOverAFileKeepsTheOldOneAsBackup)
{
    schreibe(datei("alt.sl"), "alter Inhalt");
    auto erg = NeuesErgebnisStd();
    erg->GetListe()->PutLastEinzel(TStelle::Create(1, 53, 3, 16));
    h->StellenlisteSpeichern(*erg, datei("alt.sl"));
    ASSERT_EQ(HoleFehler(), 0);
    EXPECT_EQ(lies(datei("alt.~sl")), QByteArray("alter Inhalt"));
    // No source was set, so the @Quelle line is left out entirely instead of being written empty.
    EXPECT_EQ(lies(datei("alt.sl")), QByteArray("#VESK,STL1,Stellenliste\r\n//57/\r\n$350310\r\n"));
    // A folder that does not exist: error 18, nothing written.
    h->StellenlisteSpeichern(*erg, datei("fehlt/x.sl"));
    EXPECT_EQ(HoleFehler(), feDateiFehlt);
    EXPECT_FALSE(QFile::exists(datei("fehlt/x.sl")));
}

TEST_F(Stellenliste, AFullDiskKeepsTheOldFileAndSaysTheDiskIsFull)
{
    auto erg = NeuesErgebnisStd();
    // 200 lines of nine bytes each make the new content far longer than the old. The counter is a
    // uint8_t: with an upper bound of 255 it would wrap to 0 and the loop would not end.
    for (uint8_t v = 1; v <= 200; ++v)
        erg->GetListe()->PutLastEinzel(TStelle::Create(1, 53, 3, v));
    // The first function puts the old file in place, the second saves over it and packs what it
    // saw into one string of five fields parted by "|": error number, reason, error text, file
    // content and folder listing.
    const std::string got = faultyfolder::inFaultyFolder(
        faultyfolder::Fault::DiskFull,
        [](const QString &folder) { schreibe(folder + "/voll.sl", "alter Inhalt"); },
        [&](const QString &folder) {
            LoescheFehler();
            h->StellenlisteSpeichern(*erg, folder + "/voll.sl");
            return std::to_string(HoleFehler()) + "|" + FehlerGrund().toStdString() + "|"
                   + GlobalFehlerText.get().toStdString() + "|"
                   + lies(folder + "/voll.sl").toStdString() + "|"
                   + QDir(folder).entryList(QDir::Files).join(',').toStdString();
        });
    const QStringList p = QString::fromStdString(got).split('|');
    // A "|" inside one of the texts would shift the fields, so the count must be right before the
    // indexes below are used.
    ASSERT_EQ(p.size(), 5) << got;
    EXPECT_EQ(p[0], "20");
    EXPECT_EQ(p[1], "Der Datenträger ist voll (kein Speicherplatz mehr frei)");
    EXPECT_TRUE(p[2].endsWith("/voll.sl")) << got;
    EXPECT_EQ(p[3], "alter Inhalt");
    // The listing has to name voll.sl alone: neither a backup voll.~sl nor a half-written file may
    // stay behind.
    EXPECT_EQ(p[4], "voll.sl") << "no other file is left";
}

TEST(StellenlisteNamen, BackupNames)
{
    // The tilde goes in front of the extension and the result is cut to three characters: sl
    // becomes ~sl, txt becomes ~tx. A name without an extension gets ".~", and a dot in a folder
    // name, as in /a.b/x, does not count as one.
    EXPECT_EQ(StellenlisteSicherungsname(QStringLiteral("/a/x.sl")), QStringLiteral("/a/x.~sl"));
    EXPECT_EQ(StellenlisteSicherungsname(QStringLiteral("/a/x.txt")), QStringLiteral("/a/x.~tx"));
    EXPECT_EQ(StellenlisteSicherungsname(QStringLiteral("/a/x")), QStringLiteral("/a/x.~"));
    EXPECT_EQ(StellenlisteSicherungsname(QStringLiteral("/a.b/x")), QStringLiteral("/a.b/x.~"));
}

TEST(StellenlisteNamen, HexLines)
{
    // The arrays take book, chapter and verse as one byte each, so $2B0310 gives 43, 3 and 16.
    uint8_t von[3], bis[3];
    bool bereich = false;
    ASSERT_TRUE(StellenlisteHexZeile("$2B0310", von, bis, bereich));
    EXPECT_FALSE(bereich);
    EXPECT_EQ(von[0], 43);
    EXPECT_EQ(von[2], 16);
    // The character that opens the second value need not be "$": an X passes too.
    ASSERT_TRUE(StellenlisteHexZeile("$2B0310-X2B0312", von, bis, bereich));
    EXPECT_TRUE(bereich);
    EXPECT_EQ(bis[2], 18);
    // A missing digit, an empty or short range end, a letter that is no hex digit and a blank
    // inside the value each make the whole line invalid.
    for (const char *kaputt : {"$2B031", "$2B0310-", "$2B0310-$2B", "$ZZ0310", "$2B03 0"})
        EXPECT_FALSE(StellenlisteHexZeile(kaputt, von, bis, bereich)) << kaputt;
}

TEST_F(Stellenliste, ReadingRules)
{
    // Passage lines before any work line go to the first work of order 2.
    auto erg = laden("#VESK,STL1,Stellenliste\r\n$350310\r\n\r\n# Kommentar\r\nJoh 4,2\r\n");
    // Empty lines and lines starting with "#" are passed over, and a written reference such as Joh
    // 4,2 may stand beside the hex form.
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(stellen(*erg), (std::set<std::string>{"53:3:16", "53:4:2"}));
    EXPECT_EQ(erg->GetListe()->GetAlsBereich(1).Von.U, 1);
    // Without a source line the path of the file itself becomes the source.
    EXPECT_EQ(erg->GetQuelle(), datei("lesen.sl"));
    // Or into the slot the caller gives.
    erg = laden("$350310\n", 2);
    EXPECT_EQ(erg->GetListe()->GetAlsBereich(0).Von.U, 2);
    // Entries keep their order: no sorting or merging.
    erg = laden("//57/\r\n$350312\r\n$350310\r\n$350310\r\n");
    // The repeated $350310 counts as an entry of its own, which makes three, and verse 18 (0x12)
    // stays in front of verse 16.
    ASSERT_EQ(erg->GetListe()->Count(), 3);
    EXPECT_EQ(erg->GetListe()->GetAlsBereich(0).Von.V, 18);
    // A work line of the same alternative group reads into the loaded work.
    erg = laden("//116/\r\n$350310\r\n");
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(erg->GetListe()->GetAlsBereich(0).Von.U, 1);
    // An incomplete reference is completed from the passage the line before
    // it left, also after a work line.
    erg = laden("//57/\r\nJoh 3,16\r\n17\r\n//2/\r\n18\r\n");
    EXPECT_EQ(HoleFehler(), 0);
    ASSERT_EQ(erg->GetListe()->Count(), 3);
    EXPECT_EQ(erg->GetListe()->GetAlsBereich(1).Von, TStelle::Create(1, 53, 3, 17));
    EXPECT_EQ(erg->GetListe()->GetAlsBereich(2).Von, TStelle::Create(2, 53, 3, 18));
    // The source key is case-sensitive.
    erg = laden("@Quelle=x\r\n$350310\r\n");
    EXPECT_EQ(erg->GetQuelle(), QStringLiteral("x"));
    erg = laden("$350310\r\n@quelle=x\r\n$350311\r\n");
    EXPECT_EQ(HoleFehler(), feDateiDefekt);
    // The error text is the refused key without its "@". Reading stops there, so $350311 on the
    // next line never enters the list.
    EXPECT_EQ(GlobalFehlerText.get(), QStringLiteral("quelle"));
    EXPECT_EQ(erg->GetListe()->Count(), 1); // what was read before stays
    erg = laden("@Quelle\r\n");
    EXPECT_EQ(GlobalFehlerText.get(), QStringLiteral("Quelle"));
    // A work that is not loaded ends the reading.
    erg = laden("//300/\r\n$350310\r\n//57/\r\n$350310\r\n");
    EXPECT_EQ(HoleFehler(), 1002);
    EXPECT_EQ(GlobalFehlerText.get(), QStringLiteral("Bibel300"));
    // The valid block for Bible 57 further down is not read either, hence the empty list.
    EXPECT_EQ(erg->GetListe()->Count(), 0);
    // A cut range line is an error, never a read past its end.
    erg = laden("//57/\r\n$350310-\r\n");
    EXPECT_EQ(HoleFehler(), feDateiDefekt);
    // A missing file; an empty name does nothing.
    auto leer = NeuesErgebnisStd();
    LoescheFehler();
    h->StellenlisteLaden(*leer, datei("gibtsnicht.sl"), 0);
    EXPECT_EQ(HoleFehler(), feDateiFehlt);
    // Without this clearing the error of the missing file would still stand, and the check below
    // could not show that an empty name sets none.
    LoescheFehler();
    h->StellenlisteLaden(*leer, QString(), 0);
    EXPECT_EQ(HoleFehler(), 0);
}

} // namespace
