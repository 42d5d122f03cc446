// The coded verse text writer: the plain header, records the engine's reader
// reads back, the key stream that depends only on a record's offset, and the
// buffer's capacity.

#include "tests/modules/text_generation_fixture.h"

#include "modules/text_generation_writer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using tgtest::records;

// Each test gets its own temporary folder, and the global error is reset before and after it, so
// HoleFehler() reports only what the test itself caused.
class EvtWriter : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        LoescheFehler();
    }
    void TearDown() override { LoescheFehler(); }
    QString file(const char *name) const { return dir.filePath(QLatin1String(name)); }
    static QByteArray bytes(const QString &f)
    {
        QFile d(f);
        // A file that cannot be opened reads as an empty array, the same as an empty file.
        return d.open(QIODevice::ReadOnly) ? d.readAll() : QByteArray();
    }
    // Writes the records (each followed by its 0) in one WriteBuffer each.
    void schreibe(const QString &f, bool olb, const QList<QByteArray> &saetze)
    {
        TEvtDatei e;
        e.Create(f, olb);
        // A failing ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_EQ(HoleFehler(), 0);
        for (const QByteArray &s : saetze) {
            e.BufferAddS(s);
            e.BufferAddC(0);
            e.WriteBuffer();
        }
        e.Close();
        ASSERT_EQ(HoleFehler(), 0);
    }
    QTemporaryDir dir;
};

TEST_F(EvtWriter, TheHeaderAloneIsSixtyPlainBytes)
{
    schreibe(file("leer.evt"), true, {});
    const QByteArray b = bytes(file("leer.evt"));
    ASSERT_EQ(b.size(), 60);
    // The \xfc is the single Latin-1 byte of the ü, so the text counts 56 bytes.
    EXPECT_EQ(b.left(56), QByteArray("Aus der OnlineBibel exportierter Text f\xfcr QUORVIN ab 6.0"));
    // The length is given because the last byte is itself a 0, which a plain C string would lose.
    EXPECT_EQ(b.mid(56), QByteArray("  \x1a\0", 4));
    schreibe(file("ohne.evt"), false, {});
    EXPECT_TRUE(bytes(file("ohne.evt")).isEmpty());
}

TEST_F(EvtWriter, TheEngineReadsTheRecordsBack)
{
    // The literals are split after \x08 and \x09 because a hex escape swallows all hex digits
    // behind it: \x081 would be one escape, not a byte and a digit.
    const QList<QByteArray> saetze = {"\x07Genesis\x1d\x08" "1\x1d\x09" "1 \x01Im Anfang",
                                      "\x09" "2 \x01Und die Erde", "\x1a\x1a"};
    for (bool olb : {true, false}) {
        const QString f = file(olb ? "mit.evt" : "ohne.evt");
        schreibe(f, olb, saetze);
        // The reader stops at the end mark.
        const std::vector<QByteArray> erwartet = {saetze[0], saetze[1], "\x1a"};
        // Reading starts behind the 60 header bytes, or at 0 where Create wrote no header. The
        // third record comes back as one \x1a of the two written.
        EXPECT_EQ(records(f, olb ? 60 : 0), erwartet) << olb;
    }
}

TEST_F(EvtWriter, TheKeyDependsOnlyOnTheRecordsOffset)
{
    // Same length before, other content: the second record is coded alike.
    schreibe(file("a.evt"), true, {"erster Satz", "gleich"});
    // Both first records have 11 bytes; with the 0 they fill 60 to 71, so the second record starts
    // at 72 in both files.
    schreibe(file("b.evt"), true, {"anderer Tex", "gleich"});
    const QByteArray a = bytes(file("a.evt")), b = bytes(file("b.evt"));
    ASSERT_EQ(a.size(), b.size());
    EXPECT_NE(a.mid(60, 12), b.mid(60, 12));
    EXPECT_EQ(a.mid(72), b.mid(72));
    // The same record at two offsets is coded differently.
    schreibe(file("c.evt"), true, {"gleich", "gleich"});
    const QByteArray c = bytes(file("c.evt"));
    // "gleich" and its 0 take 7 bytes, so the copies lie at 60 and 67.
    EXPECT_NE(c.mid(60, 7), c.mid(67, 7));
}

TEST_F(EvtWriter, ARecordSplitOverTwoWritesIsCodedAsOne)
{
    schreibe(file("ganz.evt"), true, {"ein geteilter Satz", "danach"});
    TEvtDatei e;
    e.Create(file("geteilt.evt"), true);
    // The first write ends inside the record, without a 0. The coding must carry on from there in
    // the next WriteBuffer and may not start afresh.
    e.BufferAddS("ein gete");
    e.WriteBuffer();
    e.BufferAddS("ilter Satz");
    e.BufferAddC(0);
    e.WriteBuffer();
    e.BufferAddS("danach");
    e.BufferAddC(0);
    // "danach" is still in the buffer here; the files are equal only if Close writes the rest.
    e.Close();
    EXPECT_EQ(bytes(file("geteilt.evt")), bytes(file("ganz.evt")));
}

TEST_F(EvtWriter, BytesBeyondTheCapacityAreDropped)
{
    TEvtDatei e;
    e.Create(file("voll.evt"), false);
    const int kapazitaet = e.Buffer->Kapazitaet;
    for (int i = 0; i < kapazitaet + 5; ++i)
        e.BufferAddC('x');
    EXPECT_EQ(e.Buffer->Laenge, kapazitaet);
    EXPECT_TRUE(e.Abgeschnitten());
    e.WriteBuffer();
    // Writing empties the buffer and also takes back the mark that bytes were lost.
    EXPECT_FALSE(e.Abgeschnitten());
    e.Close();
    EXPECT_EQ(bytes(file("voll.evt")).size(), kapazitaet);
}

TEST_F(EvtWriter, AFileThatCannotBeCreatedIsErrorEighteen)
{
    TEvtDatei e;
    // The parent folders do not exist, so the file cannot be created.
    const QString f = dir.filePath(QStringLiteral("fehlt/nicht/da.evt"));
    e.Create(f, true);
    EXPECT_EQ(HoleFehler(), feDateiFehlt);
    EXPECT_EQ(GlobalFehlerText.get(), f);
    EXPECT_FALSE(e.IstOffen());
    e.BufferAddS("x");
    e.Close(); // nothing to write to, nothing raised
}

#ifdef __linux__
TEST_F(EvtWriter, AFullDiskIsReportedAsAWriteError)
{
    // Linux lets this device be opened but fails writes to it with "no space left", so Create
    // succeeds and the error comes later.
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    TEvtDatei e;
    e.Create(QStringLiteral("/dev/full"), false);
    ASSERT_EQ(HoleFehler(), 0);
    for (int i = 0; i < 9000; ++i)
        e.BufferAddC('x');
    e.BufferAddC(0);
    e.Close();
    EXPECT_EQ(HoleFehler(), feSchreibfehler);
}
#endif

} // namespace
