/*
 * Tests the binary stream layer by writing to and reading from byte buffers in memory. A Bible
 * stream opened for writing puts a version signature at the front, and one opened for reading
 * consumes it; the version found decides whether strings have a short or a long length field and
 * whether a passage carries a Bible number or a raw slot. The repository turns slots into Bible
 * numbers on writing and back on reading. The error code is shared by all tests, so the fixture
 * clears it before and after each one.
 */
#include "textengine/format/bib_stream.h"
#include "core/vocabulary/last_error.h"
#include "textengine/works/work_repository.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

// The first byte, 0x20, is the length of the 32 characters after it, so the whole signature takes
// 33 bytes.
QByteArray signatur() { return QByteArray("\x20") + "Qiv-Signatur Version 11.00.07.01"; }

struct Puffer {
    QByteArray daten;
    // dev works on daten through its address, so daten has to be declared first, and the content
    // is put in before the device is opened.
    QBuffer dev{&daten};
    explicit Puffer(QIODevice::OpenMode mode = QIODevice::ReadWrite, QByteArray inhalt = {})
    {
        daten = std::move(inhalt);
        dev.open(mode);
    }
};

class BibStream : public ::testing::Test {
protected:
    void SetUp() override { LoescheFehler(); }
    void TearDown() override { LoescheFehler(); }
};

TEST_F(BibStream, WriterStartsWithTheSignatureAndWritesValuesLittleEndian)
{
    Puffer p(QIODevice::WriteOnly);
    auto repo = NeuesWerkRepository();
    repo->Add(57, 3);
    TBibStream s(&p.dev, repo, rwdWrite);
    s.WriteByte(0xAB);
    s.WriteInt(-2);
    s.WriteStringAlsShort(QStringLiteral("Gö"));
    s.WriteStringUtf8(QStringLiteral("Gö"));
    s.WriteStringUtf8(QString());
    s.WriteStelle(TStelle::Create(3, 43, 3, 16));
    s.WriteStellenBereich({TStelle::Create(3, 1, 2, 3), TStelle::Create(4, 5, 6, 7)});

    QByteArray erwartet = signatur();
    // In order of writing: AB, -2 in two's complement, a short string with a one-byte length and
    // one byte for ö, UTF-8 strings with a four-byte length, an empty one as a bare 0, slot 3 as
    // Bible number 57 (0x39) before 43, 3, 16, and the range as raw slots.
    erwartet += QByteArray::fromHex("ab"
                                    "feffffff"
                                    "0247f6"
                                    "03000000"
                                    "47c3b6"
                                    "00000000"
                                    "39000000"
                                    "2b0310"
                                    "0301020304050607");
    EXPECT_EQ(p.daten.toHex(), erwartet.toHex());
    EXPECT_EQ(signatur().size(), 33);
}

TEST_F(BibStream, RoundTripThroughTheCurrentVersion)
{
    auto repo = NeuesWerkRepository();
    repo->Add(57, 3);
    Puffer w(QIODevice::WriteOnly);
    {
        TBibStream s(&w.dev, repo, rwdWrite);
        s.WriteStringUtf8(QStringLiteral("Jesus Χριστός"));
        s.WriteStelle(TStelle::Create(3, 43, 3, 16));
        s.WriteStellenBereich({TStelle::Create(3, 1, 1, 1), TStelle::Create(3, 1, 1, 5)});
    }
    Puffer r(QIODevice::ReadOnly, w.daten);
    TBibStream s(&r.dev, repo, rwdRead);
    EXPECT_EQ(s.SignaturVersion(), QStringLiteral("11.00.07.01"));
    EXPECT_TRUE(s.CheckVersion(QStringLiteral("11.00.07.01")));
    EXPECT_TRUE(s.CheckVersionValid(QStringLiteral("11.00.07.01")));
    // This is no test for `at least`: the file's version is higher than this one and is still
    // refused.
    EXPECT_FALSE(s.CheckVersionValid(QStringLiteral("11.00.07.00")));
    EXPECT_TRUE(s.NeuerString());
    EXPECT_EQ(s.ReadStringM(), QStringLiteral("Jesus Χριστός"));
    EXPECT_EQ(s.ReadStelle(), TStelle::Create(3, 43, 3, 16));
    const TStellenBereich sb = s.ReadStellenBereich();
    EXPECT_EQ(sb.Von, TStelle::Create(3, 1, 1, 1));
    EXPECT_EQ(sb.Bis, TStelle::Create(3, 1, 1, 5));
    EXPECT_EQ(HoleFehler(), 0);
}

TEST_F(BibStream, OldVersionSignatureReadsShortStringsAndRawAddresses)
{
    QByteArray daten;
    const QByteArray sig = "Qiv-Signatur Version 8.00.2";
    daten += char(sig.size());
    daten += sig;
    daten += QByteArray::fromHex("0247f6");   // short string "Gö"
    daten += QByteArray::fromHex("032b0310"); // raw passage
    Puffer r(QIODevice::ReadOnly, daten);
    TBibStream s(&r.dev, NeuesWerkRepository(), rwdRead);
    // The main version is padded to two digits; as text, 8.00.2 would sort after 11.00.07.00.
    EXPECT_EQ(s.SignaturVersion(), QStringLiteral("08.00.2"));
    EXPECT_FALSE(s.NeuerString());
    EXPECT_FALSE(s.CheckVersion(QStringLiteral("11.00.07.00")));
    EXPECT_EQ(s.ReadStringM(), QStringLiteral("Gö"));
    EXPECT_EQ(s.ReadStelle(), TStelle::Create(3, 43, 3, 16));
}

TEST_F(BibStream, MissingSignatureConsumesTheFirstShortString)
{
    // The strings are abc and x. abc is read as the signature, is none, and is not given back, so
    // the next read gives x.
    QByteArray daten = QByteArray::fromHex("03616263") + QByteArray::fromHex("0178");
    Puffer r(QIODevice::ReadOnly, daten);
    TDskStream s(&r.dev, rwdRead);
    EXPECT_TRUE(s.SignaturVersion().isEmpty());
    EXPECT_EQ(s.GetVersion(), 0);
    EXPECT_FALSE(s.CheckVersionValid(QStringLiteral("11.00.07.01")));
    EXPECT_EQ(s.ReadStringM(), QStringLiteral("x"));
}

TEST_F(BibStream, ShortStringIsCutAt255Bytes)
{
    Puffer w(QIODevice::WriteOnly);
    TExtStream s(&w.dev);
    s.WriteStringAlsShort(QString(300, QLatin1Char('a')));
    ASSERT_EQ(w.daten.size(), 256);
    EXPECT_EQ(uint8_t(w.daten[0]), 255);
}

TEST_F(BibStream, Utf8StringLongerThanTheStreamRaisesBeforeAllocating)
{
    // A count of 0x7FFFFFFF before one byte, a count of 5 before two, and a count that itself
    // breaks off after two bytes.
    for (const QByteArray &daten :
         {QByteArray::fromHex("ffffff7f41"), QByteArray::fromHex("050000004142"),
          QByteArray::fromHex("0500")}) {
        Puffer r(QIODevice::ReadOnly, daten);
        TExtStream s(&r.dev);
        EXPECT_THROW(s.ReadStringUtf8(), EReadError) << daten.toHex().constData();
    }
    Puffer r(QIODevice::ReadOnly, QByteArray::fromHex("f6ffffff"));
    TExtStream s(&r.dev);
    EXPECT_EQ(s.ReadStringUtf8(), QString()); // a negative count is the empty string
}

TEST_F(BibStream, ShortReadsOfPlainValuesGiveZeros)
{
    Puffer r(QIODevice::ReadOnly, QByteArray::fromHex("01"));
    TExtStream s(&r.dev);
    EXPECT_EQ(s.ReadInt(), 1);
    EXPECT_EQ(s.ReadByte(), 0);
}

TEST_F(BibStream, UnknownSlotIsWrittenAsBibleNumberZero)
{
    Puffer w(QIODevice::WriteOnly);
    TBibStream s(&w.dev, NeuesWerkRepository(), rwdWrite);
    s.WriteStelle(TStelle::Create(9, 1, 2, 3));
    EXPECT_EQ(w.daten.mid(33).toHex(), QByteArray("00000000010203"));
}

TEST_F(BibStream, UnknownBibleNumberReadsAsSlotZeroWithoutAnError)
{
    auto repo = NeuesWerkRepository();
    repo->Add(57, 1);
    Puffer w(QIODevice::WriteOnly);
    {
        // Made only to put the signature into the buffer; the passages are appended by hand, since
        // 500 has no slot to write it from.
        TBibStream s(&w.dev, nullptr, rwdWrite);
    }
    w.daten += QByteArray::fromHex("f4010000"
                                   "010203"); // Bible number 500, not loaded
    w.daten += QByteArray::fromHex("39000000"
                                   "040506"); // Bible number 57 in slot 1
    Puffer r(QIODevice::ReadOnly, w.daten);
    TBibStream s(&r.dev, repo, rwdRead);
    EXPECT_EQ(s.ReadStelle(), TStelle::Create(0, 1, 2, 3));
    EXPECT_EQ(HoleFehler(), 0);
    // The unknown number still took its seven bytes, so the next passage is read from the right
    // place.
    EXPECT_EQ(s.ReadStelle(), TStelle::Create(1, 4, 5, 6));
    EXPECT_EQ(HoleFehler(), 0);
}

TEST_F(BibStream, FactoryCreatesABibStream)
{
    Puffer w(QIODevice::WriteOnly);
    auto repo = NeuesWerkRepository();
    auto s = NeuerBibStream(&w.dev, rwdWrite, repo);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->WerkRepository(), repo);
    EXPECT_EQ(w.daten, signatur());
}

} // namespace
