/*
 * Checks, with GoogleTest and real files in temporary folders, how file names are built and
 * classified, how files are opened, copied, joined and deleted, and how a block reader delivers
 * bytes. Calls report trouble twice: by their return value and through a global error state read
 * with HoleFehler, so tests clear that state before the next step that expects none. Global hooks
 * are swapped for lambdas to watch or influence a call. The reader tests fill files with computed
 * patterns and compare byte by byte, with mapping switched on and off. Expected positions follow
 * from blocks of 2048 bytes.
 */
#include "core/vocabulary/engine_hooks.h"
#include "textengine/format/file_access.h"
#include "core/vocabulary/last_error.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// ASSERT_TRUE leaves only this helper when the open fails; the calling test runs on with the file
// missing. The file is closed when `f` goes out of scope, so the data is on hand for whatever
// opens the name next.
void writeFile(const QString &name, const QByteArray &data)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A file that can't be opened gives the same empty array as an empty file, so compare the result
// with non-empty content or check existence separately.
QByteArray readFile(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The error state and the hooks are global and outlive a test. Both are reset before and after
// each one, which also matters for memory: tests install lambdas that capture their local
// variables by reference, and such a hook must not remain once those locals are gone.
class FileAccess : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoescheFehler();
        resetEngineHooks();
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        LoescheFehler();
        resetEngineHooks();
    }
    QString path(const QString &n) const { return dir.path() + QLatin1Char('/') + n; }
    QTemporaryDir dir;
};

// Separators appear only where they are needed: an empty folder adds no slash, an empty extension
// adds no dot, and a folder already ending in a slash doesn't get a second one.
TEST(FileNames, Building)
{
    EXPECT_EQ(DateinameBauen(QString(), QStringLiteral("abc"), QStringLiteral("txt")),
              QStringLiteral("abc.txt"));
    EXPECT_EQ(DateinameBauen(QStringLiteral("/x"), QStringLiteral("abc"), QString()),
              QStringLiteral("/x/abc"));
    EXPECT_EQ(DateinameBauen(QStringLiteral("/x/"), QStringLiteral("abc"), QStringLiteral("bax")),
              QStringLiteral("/x/abc.bax"));
}

TEST(FileNames, SafeRelativeNames)
{
    // Both slash styles count as separators, and two dots inside a name, as in "a..b.txt", are no
    // step upwards.
    for (const char *ok : {"a.evt", "Bilder/a.jpg", "Bilder\\a.jpg", "a..b.txt"})
        EXPECT_TRUE(isSafeRelativeName(QString::fromLatin1(ok))) << ok;
    // "a/../../x" starts inside the folder but ends above it, so looking at the first part alone
    // isn't enough. Drive letters and backslashes must be refused on every platform, including
    // those where they are ordinary characters in a name.
    for (const char *bad :
         {"", "../x", "a/../../x", "/etc/passwd", "C:\\x.txt", "c:x", "..\\x", ".."})
        EXPECT_FALSE(isSafeRelativeName(QString::fromLatin1(bad))) << bad;
}

TEST(DocumentKinds, ByExtension)
{
    // The extension is compared without regard to case. An unknown or absent one gives Art 1 with
    // no flags, and in "d.v/ohne" the dot belongs to the folder, so the name counts as having no
    // extension.
    struct Row {
        const char *name;
        int art;
        int flags;
    } rows[] = {{"Brief.DOCX", 9, 0x40}, {"a.xyz", 1, 0},    {"x.hed", 0, 0x40},
                {"x.Html", 5, 0x40},     {"x.htm", 5, 0x40}, {"x.txu", 11, 0x40},
                {"ohne", 1, 0},          {"d.v/ohne", 1, 0}};
    for (const Row &r : rows) {
        TDateiArt art;
        // The preset 77 is no expected value, so a row passes only if the call really writes Art;
        // this matters for "x.hed", whose result is 0.
        art.Art = 77;
        DateiArtAnhandExtension(QString::fromLatin1(r.name), art);
        EXPECT_EQ(art.Art, r.art) << r.name;
        EXPECT_EQ(art.Flags, r.flags) << r.name;
    }
    // Here the bare extension is passed, without a dot. An unknown one gives -1, unlike the call
    // above, which falls back to 1.
    EXPECT_EQ(DokumentArtCode(QStringLiteral("RTF")), 3);
    EXPECT_EQ(DokumentArtCode(QStringLiteral("txm")), 4);
    EXPECT_EQ(DokumentArtCode(QStringLiteral("doc")), 6);
    EXPECT_EQ(DokumentArtCode(QStringLiteral("pdf")), -1);
}

TEST_F(FileAccess, TextKindFromContent)
{
    // The two umlaut rows mix both encodings: three OEM bytes against one Latin-1 byte set the
    // flag, two Latin-1 bytes against one OEM byte don't. The row with the embedded zero needs its
    // explicit length of 8, since a QByteArray built from a plain literal would end at that zero.
    struct Row {
        QByteArray content;
        uint32_t flags;
    } rows[] = {
        {"12345 Text", kTextArtZiffernAnfang},
        {"x\x84\x94\x81 \xE4y", kTextArtOemUmlaute},
        {"x\xE4\xF6 \x84y", 0},
        {"Joh|V3 x", kTextArtEvtDaten},
        {"[EVT_Data]\r\n", kTextArtEvtDaten},
        {"ho cristou x", kTextArtGriechisch},
        {QByteArray("ab\0|V cd", 8), 0}, // searches stop at the first zero byte
        {"|V", 0},                       // the last byte read is replaced by zero
    };
    int i = 0;
    for (const Row &r : rows) {
        // The first row becomes t0.txt, which the byte order mark check at the end uses again as a
        // file without a mark.
        const QString name = path(QStringLiteral("t%1.txt").arg(i++));
        writeFile(name, r.content);
        EXPECT_EQ(TextDateiArtErmitteln(name), r.flags) << r.content.toStdString();
    }
    // An empty file and a missing one both return 0; only the error state tells them apart.
    writeFile(path(QStringLiteral("leer.txt")), QByteArray());
    EXPECT_EQ(TextDateiArtErmitteln(path(QStringLiteral("leer.txt"))), 0u);
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(TextDateiArtErmitteln(path(QStringLiteral("fehlt.txt"))), 0u);
    EXPECT_EQ(HoleFehler(), feDateiFehlt);

    // The "x" after the mark isn't a hex digit, so it ends the last escape and is stored as an
    // ordinary byte. The lookup uses capitals to show that this call ignores case too.
    writeFile(path(QStringLiteral("bom.txt")), "\xEF\xBB\xBFx");
    EXPECT_TRUE(HatUtf8Bom(path(QStringLiteral("BOM.TXT"))));
    EXPECT_FALSE(HatUtf8Bom(path(QStringLiteral("t0.txt"))));
}

// The first failed attempt calls the hook, which may release files, and then the open is tried
// once more. Only after the second failure is the error set, together with the requested name and
// the I/O code.
TEST_F(FileAccess, OpenFailsWithError18AfterOneRetry)
{
    int hookCalls = 0;
    GlobalDateienSchliessen = [&] { ++hookCalls; };
    QFile f;
    EXPECT_FALSE(DateiLesenOeffnen(f, path(QStringLiteral("fehlt.evt"))));
    EXPECT_EQ(hookCalls, 1);
    EXPECT_EQ(HoleFehler(), feDateiFehlt);
    EXPECT_EQ(GlobalFehlerText.get(), path(QStringLiteral("fehlt.evt")));
    EXPECT_NE(int32_t(GlobalFehlerIo), 0);

    // An empty name is turned down before any attempt: no error is set, and the hook counter stays
    // at 1 from the call above.
    LoescheFehler();
    EXPECT_FALSE(DateiLesenOeffnen(f, QString()));
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(hookCalls, 1);
}

TEST_F(FileAccess, RetrySucceedsWhenTheHookFreesTheFile)
{
    const QString name = path(QStringLiteral("spaet.evt"));
    // The file doesn't exist until the hook writes it, so the first attempt must fail and the
    // second must find it. The first failure may leave no error behind.
    GlobalDateienSchliessen = [&] { writeFile(name, "da"); };
    QFile f;
    EXPECT_TRUE(DateiLesenOeffnen(f, name));
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(f.readAll(), QByteArray("da"));
}

TEST_F(FileAccess, OpensIgnoringCase)
{
    QDir(dir.path()).mkdir(QStringLiteral("KompText"));
    writeFile(path(QStringLiteral("KompText/Luther.EVT")), "abc");
    QFile f;
    // The same QFile goes into both calls without being closed between them. QFile refuses to open
    // twice, so the function has to cope with a file that is still open.
    EXPECT_TRUE(DateiLesenOeffnen(f, path(QStringLiteral("komptext/luther.evt"))));
    EXPECT_TRUE(DateiLesenOeffnen(f, dir.path() + QStringLiteral("\\KOMPTEXT\\luther.evt")));
    QFile w;
    // For a new file only the folder can be matched without regard to case. The file must land in
    // the existing "KompText", under the name as given.
    EXPECT_TRUE(DateiSchreibenOeffnen(w, path(QStringLiteral("komptext/neu.bax"))));
    w.close();
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("KompText/neu.bax"))));
    EXPECT_TRUE(DateiBeschreibbar(path(QStringLiteral("probe.txt"))));
    EXPECT_FALSE(DateiBeschreibbar(QString()));
}

TEST_F(FileAccess, BlockReader)
{
    // 5000 bytes make two full blocks and a third holding 904. The pattern repeats every 251
    // bytes, which doesn't divide 2048, so equal places in neighbouring blocks differ: byte 0 is
    // 0, byte 2048 is 40. A wrong block therefore shows up in the values.
    QByteArray data(5000, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i % 251);
    const QString name = path(QStringLiteral("daten.evt"));
    writeFile(name, data);

    // Mapped, and read through the window.
    for (const bool abbilden : {true, false}) {
        SCOPED_TRACE(abbilden ? "mapped" : "read");
        TFileBuffer bf;
        ASSERT_TRUE(bf.Init(name, abbilden));
        EXPECT_EQ(bf.Dateigroesse, 5000);
        // Init loads nothing; -1 in both fields marks that no block is in the buffer yet.
        EXPECT_EQ(bf.BlockNr, -1);
        EXPECT_EQ(bf.PosImBlock, -1);
        EXPECT_EQ(bf.LiesByte(), uint8_t(0)); // first read loads block 0
        EXPECT_EQ(bf.BlockNr, 0);

        // 4999 = 2 * 2048 + 903, the last byte of the file. Once it is read the reader is at the
        // end, and further reads in this block give the filler byte instead of an error.
        bf.Positioniere(4999);
        EXPECT_EQ(bf.BlockNr, 2);
        EXPECT_EQ(bf.PosImBlock, 903);
        EXPECT_EQ(bf.LiesByte(), uint8_t(4999 % 251));
        EXPECT_TRUE(bf.AmEnde());
        EXPECT_EQ(bf.LiesByte(), kDateiendeByte); // padding of the short block

        // 2047 is the last place in block 0, so the second read has to fetch block 1 by itself.
        bf.Positioniere(2047);
        EXPECT_EQ(bf.Position(), 2047);
        EXPECT_EQ(bf.LiesByte(), uint8_t(2047 % 251));
        EXPECT_EQ(bf.LiesByte(), uint8_t(2048 % 251)); // loads the next block
        EXPECT_EQ(bf.BlockNr, 1);
        // Two reads from 2047 have left the position at 2049; the relative move counts from there,
        // giving 2059.
        bf.PositioniereRelativ(10);
        EXPECT_EQ(bf.Position(), 2059);
        EXPECT_EQ(bf.LiesByte(), uint8_t(2059 % 251));
        EXPECT_EQ(HoleFehler(), 0);

        // 6200 lies in block 3 (3 * 2048 = 6144), while the file ends in block 2. The failure sets
        // both fields to 65535, and positioning works again afterwards. Position 5000, just behind
        // the last byte, is still inside block 2 and so can be reached.
        bf.Positioniere(6200); // a block beyond the file
        EXPECT_EQ(HoleFehler(), feLesefehler);
        EXPECT_EQ(GlobalFehlerText.get(), name);
        EXPECT_EQ(bf.BlockNr, 65535);
        EXPECT_EQ(bf.PosImBlock, 65535);
        LoescheFehler();
        bf.Positioniere(5000);
        EXPECT_EQ(bf.BlockNr, 2);
        EXPECT_EQ(bf.PosImBlock, 904);
        bf.Done();
    }
}

TEST_F(FileAccess, CopyJoinDelete)
{
    const QString a = path(QStringLiteral("a.txt"));
    const QString b = path(QStringLiteral("b.txt"));
    writeFile(a, "eins");
    writeFile(b, "zwei");
    QFile::setPermissions(a, QFile::ReadOwner | QFile::WriteOwner);
    // QFile sets a time only on an open file. The old, fixed time serves two checks: the copy must
    // carry it over rather than get the current time, and `a` must be older than the targets
    // written below.
    QFile fa(a);
    ASSERT_TRUE(fa.open(QIODevice::ReadWrite));
    fa.setFileTime(QDateTime::fromSecsSinceEpoch(1000000000), QFileDevice::FileModificationTime);
    fa.close();

    EXPECT_TRUE(DateiKopieren(a, path(QStringLiteral("kopie.txt"))));
    EXPECT_EQ(readFile(path(QStringLiteral("kopie.txt"))), QByteArray("eins"));
    EXPECT_EQ(QFileInfo(path(QStringLiteral("kopie.txt"))).lastModified().toSecsSinceEpoch(),
              1000000000);

    // A failed copy must not leave an empty target behind.
    EXPECT_FALSE(DateiKopieren(path(QStringLiteral("fehlt.txt")), path(QStringLiteral("k2.txt"))));
    EXPECT_EQ(HoleFehler(), feDateiFehlt);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("k2.txt"))));
    LoescheFehler();

    // A newer, non-empty target is kept.
    writeFile(path(QStringLiteral("neuer.txt")), "neu");
    // Keeping the target counts as success, so true doesn't mean that something was copied.
    EXPECT_TRUE(DateiKopierenWennNeuer(a, path(QStringLiteral("neuer.txt"))));
    EXPECT_EQ(readFile(path(QStringLiteral("neuer.txt"))), QByteArray("neu"));
    // This target is newer as well, but being empty it is overwritten all the same.
    writeFile(path(QStringLiteral("leer.txt")), "");
    EXPECT_TRUE(DateiKopierenWennNeuer(a, path(QStringLiteral("leer.txt"))));
    EXPECT_EQ(readFile(path(QStringLiteral("leer.txt"))), QByteArray("eins"));

    // Empty names among the sources are skipped. A source that is named but missing makes the
    // whole join fail, and no target remains.
    EXPECT_TRUE(DateienVerbinden(a, QString(), b, QString(), path(QStringLiteral("ab.txt"))));
    EXPECT_EQ(readFile(path(QStringLiteral("ab.txt"))), QByteArray("einszwei"));
    EXPECT_FALSE(DateienVerbinden(a, path(QStringLiteral("fehlt")), QString(), QString(),
                                  path(QStringLiteral("x.txt"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("x.txt"))));
    LoescheFehler();

    QDir(dir.path()).mkdir(QStringLiteral("sub.txt"));
    writeFile(path(QStringLiteral("$$$1.tmp")), "x");
    writeFile(path(QStringLiteral("$$$2.TMP")), "x");
    // The result is the number of files deleted. Both temporary files match although their
    // extensions differ in case.
    EXPECT_EQ(DateienLoeschen(QStringLiteral("$$$*.*"), dir.path()), 2);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("$$$1.tmp"))));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("sub.txt"))).isDir());

    // The question mark stands for exactly one character, so a.txt and b.txt match while ab.txt
    // and kopie.txt don't. The target folder and its parent don't exist yet and are created by the
    // call.
    EXPECT_EQ(
        DateienKopieren(QStringLiteral("?.txt"), dir.path(), path(QStringLiteral("neu/ordner"))),
        2);
    EXPECT_EQ(readFile(path(QStringLiteral("neu/ordner/b.txt"))), QByteArray("zwei"));
    EXPECT_TRUE(ErzeugeVerzeichnis(path(QStringLiteral("x/y/z"))));
    EXPECT_FALSE(ErzeugeVerzeichnis(QString()));
}

TEST_F(FileAccess, ComponentFileLists)
{
    QDir(dir.path()).mkpath(QStringLiteral("quelle/Bilder"));
    writeFile(path(QStringLiteral("quelle/Test.inf")),
              "[Info]\r\nName=Test\r\n[Dateien]\r\n1=a.evt\r\n2=a.bax\r\n3=Bilder\\b.jpg\r\n");
    writeFile(path(QStringLiteral("quelle/a.evt")), "text");
    writeFile(path(QStringLiteral("quelle/A.BAX")), "index");
    writeFile(path(QStringLiteral("quelle/Bilder/b.jpg")), "bild");

    // Only the entries of [Dateien] are returned, so "Name=Test" is left out. Backslashes become
    // slashes, and the .inf file itself is found despite the different case.
    EXPECT_EQ(TKomponenteFileHelper::LeseDateienAusInf(path(QStringLiteral("quelle/test.inf"))),
              (QStringList{QStringLiteral("a.evt"), QStringLiteral("a.bax"),
                           QStringLiteral("Bilder/b.jpg")}));
    EXPECT_EQ(HoleFehler(), 0);

    // The last argument selects the list, here Test.inf. The list says "a.bax" while the source is
    // "A.BAX"; the copy is found under the spelling in the list.
    EXPECT_TRUE(TKomponenteFileHelper::CopyComponent(
        path(QStringLiteral("quelle")), path(QStringLiteral("ziel")), QStringLiteral("Test")));
    EXPECT_EQ(readFile(path(QStringLiteral("ziel/a.bax"))), QByteArray("index"));
    EXPECT_EQ(readFile(path(QStringLiteral("ziel/Bilder/b.jpg"))), QByteArray("bild"));
    // Nothing newer to copy the second time.
    EXPECT_FALSE(TKomponenteFileHelper::CopyComponent(
        path(QStringLiteral("quelle")), path(QStringLiteral("ziel")), QStringLiteral("Test")));

    // A pending error stops it.
    SetzeFehler(12);
    // Uses a target folder not touched before, so its absence proves that the call stopped before
    // creating anything.
    EXPECT_FALSE(TKomponenteFileHelper::CopyComponent(
        path(QStringLiteral("quelle")), path(QStringLiteral("z3")), QStringLiteral("Test")));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("z3"))));
    LoescheFehler();

    EXPECT_TRUE(TKomponenteFileHelper::LeseDateienAusInf(path(QStringLiteral("quelle/fehlt.inf")))
                    .isEmpty());
    EXPECT_EQ(HoleFehler(), feDateiFehlt);
    EXPECT_EQ(GlobalFehlerText.get(), path(QStringLiteral("quelle/fehlt.inf")));
    LoescheFehler();

    // A list naming a file outside the folders is refused whole.
    writeFile(path(QStringLiteral("quelle/Boese.inf")), "[Dateien]\r\n1=a.evt\r\n2=..\\..\\x\r\n");
    QStringList log;
    GlobalLog = [&](const QString &l) { log << l; };
    EXPECT_FALSE(TKomponenteFileHelper::CopyComponent(
        path(QStringLiteral("quelle")), path(QStringLiteral("z2")), QStringLiteral("Boese")));
    EXPECT_EQ(HoleFehler(), feDateiDefekt);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("z2/a.evt"))));
    EXPECT_EQ(log.size(), 1);
}

} // namespace

namespace {

// The reader maps the file where it can and reads through its window where
// it cannot: both ways give the same bytes and positions.
class BlockReaderWindow : public ::testing::TestWithParam<bool> {};

// With 70000 bytes the file is larger than 64 KiB, so no single window covers it. The pattern
// shifts by one every 256 bytes, which makes equal places in neighbouring blocks differ by 8.
TEST_P(BlockReaderWindow, BlocksAcrossTheReadWindowKeepTheirContent)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray data(70000, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char((i * 7 + i / 256) & 0xFF);
    const QString name = dir.path() + QStringLiteral("/gross.evt");
    writeFile(name, data);
    TFileBuffer bf;
    ASSERT_TRUE(bf.Init(name, GetParam()));
    // The order forces moves both ways: from the last byte of the first 64 KiB back to 100, then
    // beyond the window edge, to the last byte of the file and back to its start.
    for (int64_t p : {int64_t(65535), int64_t(100), int64_t(65536 + 2047), int64_t(69999),
                      int64_t(0), int64_t(34000)}) {
        bf.Positioniere(p);
        ASSERT_EQ(HoleFehler(), 0) << p;
        for (int64_t k = p; k < std::min<int64_t>(p + 5000, data.size()); ++k)
            ASSERT_EQ(bf.LiesByte(), uint8_t(data.at(qsizetype(k)))) << p << " " << k;
    }
    bf.Positioniere(69999);
    bf.LiesByte();
    EXPECT_TRUE(bf.AmEnde());
    EXPECT_EQ(bf.LiesByte(), kDateiendeByte);
    bf.Done();
    LoescheFehler();
}

} // namespace

namespace {

// Reads that walk backwards block by block, jump around and end at the end of
// the file, each compared with the file's bytes: the read window may start
// before or after the block asked for but must always hold it.
TEST_P(BlockReaderWindow, BackwardWalksAndJumpsGiveTheFileBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The fixture of this suite doesn't reset the global error state, so the test does it here
    // before asserting that no error is set.
    LoescheFehler();
    const int64_t fenster = 64 * 1024;
    // That is 197842 bytes: 96 full blocks and a last one of 1234 bytes, 97 in all.
    const int64_t groesse = 3 * fenster + 1234; // the last block is short
    QByteArray data(qsizetype(groesse), '\0');
    // A linear congruential generator gives the same bytes on every run; unsigned arithmetic wraps
    // without undefined behaviour. The top byte is taken because the low bits of such a generator
    // repeat after short periods.
    uint32_t x = 12345;
    for (qsizetype i = 0; i < data.size(); ++i) {
        x = x * 1103515245u + 12345u;
        data[i] = char(x >> 24);
    }
    const QString name = dir.path() + QStringLiteral("/rueckwaerts.evt");
    writeFile(name, data);
    TFileBuffer bf;
    ASSERT_TRUE(bf.Init(name, GetParam()));

    // Reads `anzahl` bytes from `p` (stopping at the file end) and compares.
    auto pruefe = [&](int64_t p, int64_t anzahl) {
        // A failing ASSERT inside the lambda ends only this call, so the loops below go on with
        // their next start. The position is compared before the first read, because LiesByte moves
        // it.
        bf.Positioniere(p);
        ASSERT_EQ(HoleFehler(), 0) << p;
        ASSERT_EQ(bf.Position(), p);
        for (int64_t k = p; k < std::min(p + anzahl, groesse); ++k)
            ASSERT_EQ(bf.LiesByte(), uint8_t(data.at(qsizetype(k)))) << "from " << p << " at " << k;
    };

    // Every block from the last to the first, each read whole and one byte
    // into the next block, so the window edges are crossed both ways.
    const int64_t bloecke = (groesse + kFileBlockSize - 1) / kFileBlockSize;
    for (int64_t b = bloecke - 1; b >= 0; --b)
        pruefe(b * kFileBlockSize, kFileBlockSize + 1);
    // Backwards in steps that do not fit the block size.
    for (int64_t p = groesse - 1; p >= 0; p -= 3001)
        pruefe(p, 40);

    // Jumps: around the window edges, far back, far forward, the first and
    // the last byte, a block just before the one in the buffer.
    const int64_t spruenge[] = {fenster - 1,
                                fenster,
                                fenster + 1,
                                0,
                                2 * fenster - 2048,
                                2 * fenster - 1,
                                2 * fenster + 2047,
                                fenster - 2049,
                                groesse - 1,
                                1,
                                3 * fenster - 1,
                                3 * fenster,
                                groesse - 2048,
                                fenster / 2,
                                2 * fenster + 5,
                                2 * fenster - 4096,
                                groesse - kFileBlockSize - 1,
                                4096,
                                2047,
                                groesse - 1234};
    // 5000 bytes exceed two blocks, so each jump touches at least three unless the file ends
    // first. From fenster - 1 it is four: 1 + 2048 + 2048 + 903 bytes.
    for (int64_t p : spruenge)
        pruefe(p, 5000);

    // At the end: the last byte, then the padding of the short block.
    bf.Positioniere(groesse - 1);
    EXPECT_EQ(bf.LiesByte(), uint8_t(data.at(qsizetype(groesse - 1))));
    EXPECT_TRUE(bf.AmEnde());
    EXPECT_EQ(bf.LiesByte(), kDateiendeByte);
    // The end of the file itself is a place in the short block; a block wholly
    // after the end is a read error.
    bf.Positioniere(groesse);
    // This holds because the size is no multiple of the block size: the end is place 1234 of block
    // 96.
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_TRUE(bf.AmEnde());
    // Block 98 is asked for, while the last one in the file is 96.
    bf.Positioniere((bloecke + 1) * kFileBlockSize);
    EXPECT_EQ(HoleFehler(), feLesefehler);
    LoescheFehler();
    // The reader recovers from that and reads backwards again.
    pruefe(groesse - 3000, 3000);
    // Ten bytes on each side of the first window edge.
    pruefe(fenster - 10, 20);
    bf.Done();
}

// A file smaller than the window, read backwards from its end: the window
// ending at a block must not start before the file.
TEST_P(BlockReaderWindow, BackwardReadsOfASmallFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LoescheFehler();
    // The sizes surround one block: a single byte, one byte short of a block, exactly one, one
    // byte over, and several blocks with a short last one.
    for (int groesse : {1, 2047, 2048, 2049, 10000}) {
        QByteArray data(groesse, '\0');
        for (int i = 0; i < groesse; ++i)
            data[i] = char((i * 31 + 7) & 0xFF);
        const QString name = dir.path() + QStringLiteral("/klein%1.evt").arg(groesse);
        writeFile(name, data);
        TFileBuffer bf;
        ASSERT_TRUE(bf.Init(name, GetParam()));
        for (int p = groesse - 1; p >= 0; p -= 700) {
            bf.Positioniere(p);
            ASSERT_EQ(HoleFehler(), 0) << groesse << " " << p;
            for (int k = p; k < groesse; ++k)
                ASSERT_EQ(bf.LiesByte(), uint8_t(data.at(k))) << groesse << " " << p << " " << k;
            EXPECT_TRUE(bf.AmEnde());
            // At size 2048 there is no short block to pad, yet the read past the end must give the
            // same filler byte. It must not leave an error either, or the HoleFehler check of the
            // following round would stop the test.
            EXPECT_EQ(bf.LiesByte(), kDateiendeByte) << groesse;
        }
        bf.Done();
    }
}

// A file of some megabytes read forward whole, then from the back and at
// jumps: pages the reader handed back behind it read as the file again.
TEST_P(BlockReaderWindow, ALargeFileReadsForwardThenBackAgain)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LoescheFehler();
    // The size is no multiple of the block size, so the file again ends in a short block. The
    // division by 4096 in the pattern shifts the values from one 4 KiB stretch to the next, so
    // that mixed-up pages are noticed.
    const int groesse = 3 * 1024 * 1024 + 321;
    QByteArray data(groesse, '\0');
    for (int i = 0; i < groesse; ++i)
        data[i] = char((i * 13 + i / 4096) & 0xFF);
    const QString name = dir.path() + QStringLiteral("/gross3.evt");
    writeFile(name, data);
    TFileBuffer bf;
    ASSERT_TRUE(bf.Init(name, GetParam()));
    bf.Positioniere(0);
    for (int k = 0; k < groesse; ++k)
        ASSERT_EQ(bf.LiesByte(), uint8_t(data.at(k))) << k;
    EXPECT_TRUE(bf.AmEnde());
    // The forward pass has already been over all of these places, so each jump asks again for data
    // that was read before.
    for (int p : {0, 4095, 1 << 20, groesse - 1, 2 << 20, 17, (2 << 20) + 4097}) {
        bf.Positioniere(p);
        ASSERT_EQ(HoleFehler(), 0) << p;
        for (int k = p; k < std::min(p + 9000, groesse); ++k)
            ASSERT_EQ(bf.LiesByte(), uint8_t(data.at(k))) << p << " " << k;
    }
    bf.Done();
}

// The resident size of the mapping that holds `adresse`, in KiB.
long residentKiB(const void *adresse)
{
    QFile f(QStringLiteral("/proc/self/smaps"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const auto a = quintptr(adresse);
    bool drin = false;
    for (const QByteArray &zeile : f.readAll().split('\n')) {
        unsigned long long von = 0, bis = 0;
        // Only header lines yield two numbers. "AnonHugePages:" gives just one, its "A" being read
        // as hex before the dash fails to match. Each header sets `drin` anew, with the end
        // address exclusive, so the Rss line that counts is the one belonging to the right
        // mapping. "Rss:   12 kB" returns 12.
        if (std::sscanf(zeile.constData(), "%llx-%llx", &von, &bis) == 2)
            drin = von <= a && a < bis;
        else if (drin && zeile.startsWith("Rss:"))
            return zeile.mid(4).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// One byte read from the middle of a file written at once maps little of it:
// the page cache may hold such a file in 2 MiB pieces.
TEST(MappedFile, OneReadMapsLittleOfTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LoescheFehler();
    const int groesse = 6 * 1024 * 1024;
    QByteArray data(groesse, '\0');
    for (int i = 0; i < groesse; ++i)
        data[i] = char(i * 7);
    const QString name = dir.path() + QStringLiteral("/gross6.evt");
    writeFile(name, data);
    TFileBuffer bf;
    ASSERT_TRUE(bf.Init(name, true));
    // Lies in the second of the three 2 MiB pieces, with plenty of file on both sides that could
    // be mapped along with it.
    const int p = 3 * 1024 * 1024 + 100;
    bf.Positioniere(p);
    ASSERT_EQ(bf.LiesByte(), uint8_t(data.at(p)));
    ASSERT_NE(bf.Abbild(), nullptr);
    // Measured while the reader still holds the mapping; after Done the address could no longer be
    // relied on.
    const long kib = residentKiB(bf.Abbild());
    // The failure value -1 would satisfy the upper limit below, so it has to be ruled out first.
    ASSERT_GE(kib, 0);
    // 256 KiB leaves room for some pages around the byte read, but is far below the 2048 KiB that
    // one whole piece would take.
    EXPECT_LE(kib, 256);
}

// Runs every TEST_P of the suite twice, first with false and then with true, the value passed to
// Init through GetParam. The lambda puts a readable word in the test name in place of an index.
INSTANTIATE_TEST_SUITE_P(BothWays, BlockReaderWindow, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &i) {
                             return i.param ? "Mapped" : "Read";
                         });

} // namespace
