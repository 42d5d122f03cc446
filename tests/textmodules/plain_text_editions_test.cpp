// The readers of the plain-text editions: the verse text they make from
// their publishers' files (byte for byte, also across the 2048-byte blocks
// of the file buffer), where the next verse begins, the file names and the
// book numbers.

#include "tests/textmodules/file_reader_fixture.h"
#include "textmodules/adapter_registry.h"
#include "textmodules/plain_text_editions.h"

#include "core/vocabulary/last_error.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The text ends at the first zero byte, so no expected value may contain one. Literals are split
// after an escape when a hex digit follows: "\x09" and "1" written together would be read as one
// escape.
QByteArray b(const char *S) { return QByteArray(S); }

TEST(PlainTextEditions, MarkedTextVerses)
{
    DateiLeseWerk<TMarkedPlainText> w("Klartext16");
    // "|U" opens a heading (\x02) and "|V" a verse number (\x09), and \x01 returns to plain text.
    // Round brackets become a \x03 span and are dropped themselves, and a line end becomes one
    // blank.
    const QByteArray text = "|U Die Sch\xf6pfung ||V1 Im Anfang (Randnotiz) schuf Gott.\r\n"
                            "|V2 Und die Erde|V3 Da sprach Gott:\r\nEs werde Licht. . .\r\nUnd";
    w.datei(QStringLiteral("GEN.txt"), text);
    int64_t weiter = 0;
    // The heading ends with a paragraph; the second "|V" ends the verse.
    EXPECT_EQ(w.lies(1, 0, &weiter), b(" \x02"
                                       "Die Sch\xf6pfung\x1d\x01\x09"
                                       "1\x01 Im Anfang \x03Randnotiz\x01 schuf Gott. "));
    // The position handed back is the offset of the next "|V" in the file, which is where the
    // following read has to start.
    EXPECT_EQ(weiter, text.indexOf("|V2"));
    EXPECT_EQ(w.lies(1, weiter, &weiter), b("\x09"
                                            "2\x01 Und die Erde"));
    EXPECT_EQ(weiter, text.indexOf("|V3"));
    // A line that ends with ":" or after three periods ends a paragraph.
    EXPECT_EQ(w.lies(1, weiter), b("\x09"
                                   "3\x01 Da sprach Gott:\x1d"
                                   "Es werde Licht. . .\x1dUnd"));
}

TEST(PlainTextEditions, MarkedTextSpans)
{
    DateiLeseWerk<TMarkedPlainText> w("Klartext16");
    struct Fall {
        QByteArray datei;
        QByteArray vers;
    };
    // "|Z" gives \x06 and "|S" gives \x0e, and both spans lose the blank before their closing "|".
    // Of the two blanks after "|S" one is written before the control byte and one after it. The
    // last case has no following "|V", so the end of the file ends the verse.
    const Fall faelle[] = {
        // Book title and chapter before the first verse.
        {"|B1. Mose|K1 |V1 Text|V2", b("\x07"
                                       "1. Mose\x1d\x08"
                                       "1\x01 \x09"
                                       "1\x01 Text")},
        // A reference span in attribute 4 loses its last two characters.
        {"|V1 Text|A Mt 1,1 |weiter|V2", b("\x09"
                                           "1\x01 Text\x04 Mt 1,\x01weiter")},
        {"|V1 Wort|Z Punkt |x|V2", b("\x09"
                                     "1\x01 Wort\x06 Punkt\x01x")},
        {"|V1 a|S  leise |b|V2", b("\x09"
                                   "1\x01 a \x0e leise\x01"
                                   "b")},
        {"|V1 Ende", b("\x09"
                       "1\x01 Ende")},
    };
    for (const Fall &f : faelle) {
        // The file is overwritten for each case, so a read must see the new content and not what
        // was buffered for the case before. The comparison is made in hex to keep control bytes
        // visible in a failure.
        w.datei(QStringLiteral("EX.txt"), f.datei);
        EXPECT_EQ(w.lies(2, 0).toHex().toStdString(), f.vers.toHex().toStdString())
            << f.datei.constData();
    }
}

TEST(PlainTextEditions, MarkedTextVerseAcrossTheBlockBoundary)
{
    DateiLeseWerk<TMarkedPlainText> w("Klartext16");
    // Verse 1 takes 4 + 2030 = 2034 bytes. Verse 2's text therefore starts at 2038, and the block
    // ends ten bytes later, inside the word "geschah".
    QByteArray datei = "|V1 " + QByteArray(2030, 'a');
    const int64_t zwei = datei.size();
    const QByteArray vers2 = "Und es geschah also, da\xdf die Worte \xfc"
                             "ber die Grenze des Blocks reichen.";
    datei += "|V2 " + vers2 + "|V3 Ende";
    // These two checks guard the set-up: verse 2 must begin in the first block and end beyond it,
    // or the test would pass without crossing the boundary.
    ASSERT_LT(zwei, 2048);
    ASSERT_GT(zwei + 4 + vers2.size(), 2048);
    w.datei(QStringLiteral("LEV.txt"), datei);
    int64_t weiter = 0;
    EXPECT_EQ(w.lies(3, 0, &weiter), b("\x09"
                                       "1\x01 ")
                                         + QByteArray(2030, 'a'));
    EXPECT_EQ(weiter, zwei);
    EXPECT_EQ(w.lies(3, weiter, &weiter), b("\x09"
                                            "2\x01 ")
                                              + vers2);
    // The result must count from the start of the file. "|V3" lies at 2108, which is only 60 bytes
    // into the second block.
    EXPECT_EQ(weiter, datei.indexOf("|V3"));
}

TEST(PlainTextEditions, MarkedTextBooksAndFiles)
{
    TMarkedPlainText w;
    // Each pair is the edition's own book number and the standard one. The order differs, for
    // instance 40 is 42 and 41 is 40, so no fixed offset would do. 0 and 79 lie outside the
    // edition's books 1 to 78 and give 0.
    const std::pair<int, int> std[] = {{1, 1},   {39, 39}, {40, 42}, {41, 40}, {50, 83}, {51, 50},
                                       {68, 67}, {69, 70}, {74, 68}, {78, 77}, {0, 0},   {79, 0}};
    for (const auto &[eigen, standard] : std) {
        EXPECT_EQ(w.BuchnrStd(uint8_t(eigen)), standard) << eigen;
        // 0 means "no such book" and can't be turned back into a book number, so those pairs are
        // tested in one direction only.
        if (standard != 0) {
            EXPECT_EQ(w.BuchnrSpez(uint8_t(standard)), eigen) << standard;
        }
    }
    // These standard numbers have no book in this edition and must give 0 instead of a
    // neighbouring book.
    for (int s : {0, 78, 79, 80, 81, 82, 84, 85})
        EXPECT_EQ(w.BuchnrSpez(uint8_t(s)), 0) << s;
    EXPECT_EQ(w.GetFileName(1), QLatin1String("GEN.txt"));
    EXPECT_EQ(w.GetFileName(49), QLatin1String("Manasse.txt"));
    EXPECT_EQ(w.GetFileName(64), QLatin1String("2_THESS.txt"));
    EXPECT_EQ(w.GetFileName(78), QLatin1String("Anhang.txt"));
    EXPECT_TRUE(w.GetFileName(0).isEmpty());
    EXPECT_TRUE(w.GetFileName(79).isEmpty());
    // There is one file per book, so the file number is the book number whatever the chapter and
    // verse.
    EXPECT_EQ(w.GetFileNr(23, 4, 5), 23);
    LoescheFehler();
    TStellenBereich bereich;
    w.HoleTestament(TTestament::tmtUndef, bereich);
    EXPECT_EQ(HoleFehler(), feUngueltigerIndex);
    LoescheFehler();
}

TEST(PlainTextEditions, VerseLineText)
{
    DateiLeseWerk<TVerseLinePlainText> w("Klartext7");
    // Every line repeats book, chapter and verse, and each of these gets its own control byte:
    // \x07, \x08 and \x09. The colon isn't written out. The last line has no line end, so its
    // verse ends without the blank that the others have.
    const QByteArray datei = "GEN 1:1 In the beginning God created the heaven and the earth.\r\n"
                             "GEN 1:2 And  the earth was without form\r\n"
                             "GEN 1:3 And God said";
    w.datei(QStringLiteral("GEN.txt"), datei);
    int64_t weiter = 0;
    EXPECT_EQ(w.lies(1, 0, &weiter),
              b("\x07GEN \x08"
                "1\x01 \x09"
                "1\x01 In the beginning God created the heaven and the earth. "));
    EXPECT_EQ(weiter, datei.indexOf("GEN 1:2"));
    // Two blanks in a row are written as one.
    EXPECT_EQ(w.lies(1, weiter, &weiter), b("\x07GEN \x08"
                                            "1\x01 \x09"
                                            "2\x01 And the earth was without form "));
    EXPECT_EQ(w.lies(1, weiter), b("\x07GEN \x08"
                                   "1\x01 \x09"
                                   "3\x01 And God said"));
    // A header past column 10 still ends with the verse number.
    w.datei(QStringLiteral("PSA.txt"), "PSA 119:176 I have gone astray\r\n");
    EXPECT_EQ(w.lies(19, 0), b("\x07PSA \x08"
                               "119\x01 \x09"
                               "176\x01 I have gone astray "));
}

TEST(PlainTextEditions, VerseLineTextAcrossTheBlockBoundary)
{
    DateiLeseWerk<TVerseLinePlainText> w("Klartext7");
    QByteArray datei;
    std::vector<int64_t> anfang;
    // The lines are 47 bytes long for verses 1 to 9 and 49 after that. Verse 43 therefore starts
    // at 2040, and its eight-byte header ends exactly at the block boundary of 2048.
    for (int v = 1; datei.size() < 2100; ++v) {
        anfang.push_back(datei.size());
        datei += "MAT 5:" + QByteArray::number(v) + " Blessed are they that mourn, number "
                 + QByteArray::number(v) + "\r\n";
    }
    w.datei(QStringLiteral("MAT.txt"), datei);
    // Book 50 is file 40, while book 39 is still file 39, so the number passed to lies below is
    // the file's and not the book's.
    ASSERT_EQ(w.werk.GetFileNr(50, 5, 1), 40);
    // The last line is left out because no recorded start follows it to compare with. With 44
    // lines this still covers verse 43, whose line crosses the boundary.
    for (size_t i = 0; i + 1 < anfang.size(); ++i) {
        int64_t weiter = 0;
        const QByteArray n = QByteArray::number(int(i + 1));
        EXPECT_EQ(w.lies(40, anfang[i], &weiter),
                  b("\x07MAT \x08"
                    "5\x01 \x09")
                      + n + "\x01 Blessed are they that mourn, number " + n + " ")
            << i;
        EXPECT_EQ(weiter, anfang[i + 1]) << i;
    }
    EXPECT_EQ(w.werk.GetFileName(40), QLatin1String("MAT.txt"));
    EXPECT_EQ(w.werk.GetFileName(66), QLatin1String("REV.txt"));
    EXPECT_EQ(w.werk.GetFileNr(39, 1, 1), 39);
    EXPECT_TRUE(w.werk.GetFileName(67).isEmpty());
    EXPECT_TRUE(w.werk.GetFileName(0).isEmpty());
}

TEST(PlainTextEditions, TenChapterFiles)
{
    // A file holds the chapters that share the same number of tens, and its name ends in that
    // number. Chapter 23 gives 2, so it lies in 1M2, the third file. Book 1 fills six files with
    // the tens 0 to 5, so book 2 starts at file 7.
    DateiLeseWerk<TChapterFilePlainText> w("Klartext6");
    // Chapter 23 of the first book lies in its third file.
    EXPECT_EQ(w.werk.GetFileNr(1, 23, 1), 3);
    EXPECT_EQ(w.werk.GetFileNr(1, 1, 1), 1);
    EXPECT_EQ(w.werk.GetFileNr(2, 1, 1), 7);
    EXPECT_EQ(w.werk.GetFileNr(50, 28, 1), 121);
    EXPECT_EQ(w.werk.GetFileNr(77, 1, 1), 0);
    EXPECT_EQ(w.werk.GetFileName(3), QLatin1String("1M2"));
    // GetFileName also stores the first two characters of the name it returns, so the object's
    // state depends on the last call.
    EXPECT_EQ(w.werk.FNZ1, '1');
    EXPECT_EQ(w.werk.FNZ2, 'M');
    EXPECT_EQ(w.werk.GetFileName(76), QLatin1String("Ps15"));
    EXPECT_EQ(w.werk.GetFileName(149), QStringLiteral("H\u00c40"));
    EXPECT_EQ(w.werk.GetFileName(160), QLatin1String("Of2"));
    EXPECT_TRUE(w.werk.GetFileName(161).isEmpty());
    // An invalid number clears both characters. The GetFileName(1) call before the reading sets
    // them again to '1' and 'M', the characters with which the verse lines below begin.
    EXPECT_EQ(w.werk.FNZ1, 0);

    // A note line and the two after it, a heading, the header of each verse
    // line and marks.
    w.werk.GetFileName(1);
    // The note is skipped with its two following lines. \xdd to \xde becomes a heading, \xf3 to
    // \xf2 a \x04 span, backslash to slash a \x03 span, and the tab a blank. The bytes \x94 and
    // \x81 come through unchanged, so no character conversion happens in this step.
    const QByteArray datei = "*Anmerkung\r\nzweite\r\ndritte\r\n"
                             "\xdd"
                             "Die Sch\x94pfung\xde\r\n"
                             "1M1,1 Im Anfang schuf Gott \xf3Himmel\xf2 und Erde.\r\n"
                             "1M1,2 Und die Erde war \\w\x81st/ und leer.\r\n"
                             "1M1,3 Und Gott\tsprach\r\n";
    w.datei(QStringLiteral("1M0"), datei);
    int64_t weiter = 0;
    EXPECT_EQ(w.lies(1, 0, &weiter).toHex().toStdString(),
              b("\x02"
                "Die Sch\x94pfung \x07"
                "1M\x08"
                "1,\x09"
                "1\x01 Im Anfang schuf Gott \x04Himmel\x01 und Erde. ")
                  .toHex()
                  .toStdString());
    // The heading and the skipped note belong to the first verse's read, so the next position is
    // the second verse line.
    EXPECT_EQ(weiter, datei.indexOf("1M1,2"));
    EXPECT_EQ(w.lies(1, weiter, &weiter).toHex().toStdString(),
              b("\x07"
                "1M\x08"
                "1,\x09"
                "2\x01 Und die Erde war \x03w\x81st\x01 und leer. ")
                  .toHex()
                  .toStdString());
    EXPECT_EQ(weiter, datei.indexOf("1M1,3"));
    EXPECT_EQ(w.lies(1, weiter).toHex().toStdString(), b("\x07"
                                                         "1M\x08"
                                                         "1,\x09"
                                                         "3\x01 Und Gott sprach ")
                                                           .toHex()
                                                           .toStdString());
}

// A verse read through the verse index loses the line header's book and
// chapter.
TEST(PlainTextEditions, VersesThroughTheIndexLoseTheHeadersBookAndChapter)
{
    DateiLeseWerk<TVerseLinePlainText> w("Klartext7");
    // The work is limited to book 1, the only one for which a file is written here.
    w.desc.BMin = w.desc.BMax = 1;
    const QByteArray datei = "GEN 1:1 In the beginning\r\nGEN 1:2 And the earth\r\n";
    w.datei(QStringLiteral("GEN.txt"), datei);
    // Each line of this file gives book, chapter, verse and the byte offset in the text file. The
    // second offset is computed from the text, so the two stay in step if the wording changes.
    w.datei(QStringLiteral("Klartext7.ps1"),
            "1 1 1 0\r\n1 1 2 " + QByteArray::number(datei.indexOf("GEN 1:2")) + "\r\n");
    // The index has to be built before the second object opens the folder. The check stops the
    // test here on failure, since the reads below would then mean nothing.
    w.werk.MakeBax(QStringLiteral("23"), true);
    ASSERT_EQ(HoleFehler(), 0) << GlobalFehlerText.get().toStdString();
    // A fresh object does the reading, so the verse is found through the files on disk and not
    // through anything the first object still holds.
    TVerseLinePlainText lesen;
    lesen.Create(nullptr, w.dir.path(), false, &w.desc);
    ASSERT_EQ(HoleFehler(), 0);
    auto t = std::make_unique<TTextAnsi>();
    lesen.HoleStelleInhaltEinzelA(*t, TStelle::Create(1, 1, 1, 2));
    EXPECT_EQ(HoleFehler(), 0);
    // Read directly, the verse would start with \x07, "GEN " and \x08, "1". Here the text starts
    // at the \x01 after the chapter, and the verse number with its \x09 is kept.
    EXPECT_EQ(t->Text().toByteArray().toHex().toStdString(), b("\x01 \x09"
                                                               "2\x01 And the earth ")
                                                                 .toHex()
                                                                 .toStdString());
    LoescheFehler();
}

TEST(PlainTextEditions, TheHandlerFindsTheReadersByBibleNumber)
{
    // The classes have to be registered before the factory is asked for them by name.
    RegistriereTextmodule();
    for (const char *name : {"TBibel6", "TBibel7", "TBibel16", "TKlartext16", "TTestausgabe"})
        EXPECT_NE(GlobalWerkFabrik->GetClass(QLatin1String(name)), nullptr) << name;
    // The created object lives to the end of the full expression, so get() is used only inside the
    // check itself and the pointer must not be kept.
    auto neu = [](const char *name) {
        return GlobalWerkFabrik->GetClass(QLatin1String(name))->Neu();
    };
    EXPECT_NE(dynamic_cast<TChapterFilePlainText *>(neu("TBibel6").get()), nullptr);
    EXPECT_NE(dynamic_cast<TVerseLinePlainText *>(neu("TBibel7").get()), nullptr);
    EXPECT_NE(dynamic_cast<TMarkedPlainText *>(neu("TBibel16").get()), nullptr);
    EXPECT_NE(dynamic_cast<TEvtBibel *>(neu("TTestausgabe").get()), nullptr);
}

} // namespace
