// Block TEA page cipher and the key text.

#include "maps/sdb/comma_text.h"
#include "maps/sdb/page_cipher.h"
#include "maps/sdb/sdb_errors.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <vector>

namespace {

std::vector<uint8_t> fromHex(const char *hex)
{
    const QByteArray b = QByteArray::fromHex(hex);
    return std::vector<uint8_t>(b.begin(), b.end());
}

} // namespace

// Reference bytes from an independent script of the published first Block TEA.
TEST(SdbCipher, KnownAnswers)
{
    TGSDBTeaCrypt crypt("1,2,3,4");
    std::vector<uint8_t> block(36);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = uint8_t(i);
    // The checksum is taken over the plain bytes, before Encrypt changes the block in place. The
    // 36 bytes are nine words of 32 bits.
    EXPECT_EQ(crypt.CheckSum(block.data(), block.size()), 0x0c85e882u);
    crypt.Encrypt(block.data(), block.size());
    EXPECT_EQ(block,
              fromHex("6c9437841259bb4d221d83109891071c847c0e3f8cce0bbab2ee382a1af7c64c2ed453bd"));

    // The key text may hold blanks around the numbers, negative values and hexadecimal ones after
    // a $.
    TGSDBTeaCrypt crypt2("305419896, -1 ,0,$7FFFFFFF");
    std::vector<uint8_t> page(64);
    for (size_t i = 0; i < page.size(); ++i)
        page[i] = uint8_t(i * 7);
    crypt2.Encrypt(page.data(), page.size());
    EXPECT_EQ(page, fromHex("e1b6aacee969f38c40dba1ad3b8ff6a70052041e779582a9417efc7007b1a1ea"
                            "96ee4ca154aaf34cdddca2c87e4d773a11c57f03a14bc66fa757d104445e4b44"));
}

TEST(SdbCipher, RoundTripAndChecksumLeavesBlock)
{
    TGSDBTeaCrypt crypt("7,-8,9,100000");
    // One full page and three bytes more, too few for another 32-bit word, to show what becomes of
    // a remainder.
    std::vector<uint8_t> page(8192 + 3);
    for (size_t i = 0; i < page.size(); ++i)
        page[i] = uint8_t(i * 31 + 5);
    const std::vector<uint8_t> original = page;
    const uint32_t sum = crypt.CheckSum(page.data(), 8192);
    // CheckSum has to leave its input untouched, so a second call gives the same sum.
    EXPECT_EQ(page, original);
    EXPECT_EQ(crypt.CheckSum(page.data(), 8192), sum);
    crypt.Encrypt(page.data(), page.size());
    EXPECT_NE(page, original);
    // Trailing bytes beyond whole words stay plain.
    EXPECT_EQ(page[8192], original[8192]);
    EXPECT_EQ(page[8194], original[8194]);
    crypt.Decrypt(page.data(), page.size());
    EXPECT_EQ(page, original);
}

TEST(SdbCipher, InvalidKeys)
{
    // The refused keys include one with too few numbers, one with a letter, and one whose last
    // number does not fit into 32 bits.
    for (const char *key : {"1,2,3", "", "1,2,x,4", "1,2,3,99999999999"}) {
        try {
            TGSDBTeaCrypt c(key);
            ADD_FAILURE() << key;
        } catch (const EGException &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("TGSDBTeaCrypt: Passed invalid Key")) << key;
        }
    }
    // More than four numbers are accepted; the fourth is still 4 and the fifth is not used.
    TGSDBTeaCrypt five("1,2,3,4,5");
    EXPECT_EQ(five.Key()[3], 4u);
}

TEST(SdbCommaText, SplitAndJoin)
{
    // Blanks beside a comma belong to no item, and a comma within quotes does not split.
    EXPECT_EQ(sdbSplitCommaText("a, b ,\"c,d\""), (std::vector<std::string>{"a", "b", "c,d"}));
    // Outside quotes a blank separates items just as a comma does, and a comma at the end adds one
    // empty item.
    EXPECT_EQ(sdbSplitCommaText("a b,"), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(sdbSplitCommaText("\"x \"\"y\"\"\",z"), (std::vector<std::string>{"x \"y\"", "z"}));
    const std::vector<std::string> items{"Name=a b", "PresenterXML=<p a=\"1\"/>", "plain", "x,y"};
    const std::string joined = sdbJoinCommaText(items);
    // Items holding a blank, comma or quote are put in quotes, with inner quotes doubled; "plain"
    // stays bare. Splitting the result has to give back the same items.
    EXPECT_EQ(joined, "\"Name=a b\",\"PresenterXML=<p a=\"\"1\"\"/>\",plain,\"x,y\"");
    EXPECT_EQ(sdbSplitCommaText(joined), items);
}
