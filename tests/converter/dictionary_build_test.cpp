// Dictionaries built field by field for a new table: the checks, the stored
// stream and the record operations that use the fields' defaults.

#include "converter/engine/data_dictionary.h"
#include "converter/engine/engine_errors.h"
#include "engine_failure.h"
#include "converter/engine/open_tables.h"
#include "table_writer.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

namespace {

// Describes one table twice, as a tw::TableDesign and through the Add methods, and compares the
// resulting streams byte for byte. Fields, files and indexes must therefore be added in the same
// order on both sides.
TEST(DictionaryBuildTest, StreamIsTheStoredFormOfTheTablesFiles)
{
    // The test writer makes its streams from the file layout on its own; a
    // dictionary built here must give the same bytes.
    tw::TableDesign design;
    design.fields = tw::addressCardFields();
    design.blobsInSeparateFile = true;
    design.extraIndexes = {{"ByName", 51 + 51 + 1, {{1, "Text"}, {2, ""}}, false},
                           {"Routine", 12, {}, true}};
    TffDataDictionary d;
    // The type numbers are cast straight across, so both enumerations must use the same values.
    for (const tw::Field &f : design.fields)
        d.AddField(QString::fromLatin1(f.name), {}, nullptr, false, f.units, 0,
                   TffFieldType(f.type));
    // The result is the new file's number. It is 1 because the data file, present from the start,
    // is number 0.
    EXPECT_EQ(d.AddFile(QStringLiteral("BLOB File"), QStringLiteral("BLB"), 4096, kFileTypeBlob),
              1);
    // The last argument is the number of the file that holds the index, here the data file. The
    // key consists of fields 1 and 2.
    d.AddIndex(QStringLiteral("ByName"), {}, false, true, true, {QStringLiteral("Text"), {}},
               {1, 2}, 0);
    d.AddIndex(QStringLiteral("Routine"), {}, false, true, true, 12, 0);
    EXPECT_EQ(d.recordDataLength(), 520);
    // Three bytes more than the data: 20 fields need 20 null flags, one bit each, which rounds up
    // to 3 bytes.
    EXPECT_EQ(d.recordLength(), 523);
    EXPECT_EQ(d.field(19).offset, 519);
    EXPECT_EQ(d.blobFileNumber(), 1);
    // ByName is index 1 although it was added first, because a dictionary already has an index 0.
    // Its length is 51 + 51 + 1 = 103.
    EXPECT_EQ(d.index(1).keyLength, 103);
    const QByteArray stream = d.WriteToStream();
    EXPECT_EQ(stream, tw::dictionaryStream(design));

    // And what a table file holds reads back as it was built.
    TffDataDictionary back;
    back.ReadFromStream(stream);
    EXPECT_EQ(back.WriteToStream(), stream);
}

TEST(DictionaryBuildTest, ChecksDefaultsAndRequiredFieldsSurviveTheStream)
{
    TffDataDictionary d(8192);
    auto check = std::make_unique<TffVCheckDescriptor>();
    check->picture = QStringLiteral("###");
    check->hasMin = true;
    // The length is given because the text constructor would stop at the first zero byte. These
    // are the bytes of a little-endian 32-bit 5; the default below is 42.
    check->minimum = QByteArray("\x05\x00\x00\x00", 4);
    check->hasDefault = true;
    check->defaultValue = QByteArray("\x2A\x00\x00\x00", 4);
    // The dictionary takes ownership of check, so all its members must be set before this call.
    d.AddField(QStringLiteral("Menge"), QStringLiteral("Anzahl"), std::move(check), true, 0, 0,
               fftInt32);
    d.AddField(QStringLiteral("Name"), {}, nullptr, false, 300, 0, fftShortString);
    // A number beyond the int16 range and a long field take the long integer forms.
    EXPECT_EQ(d.recordDataLength(), 305);

    TffDataDictionary back(4096);
    back.ReadFromStream(d.WriteToStream());
    ASSERT_EQ(back.fieldCount(), 2);
    const TffFieldDescriptor &f = back.field(0);
    ASSERT_TRUE(f.check);
    EXPECT_EQ(f.check->picture, QString("###"));
    EXPECT_TRUE(f.check->hasMin);
    EXPECT_FALSE(f.check->hasMax);
    EXPECT_EQ(f.check->minimum, QByteArray("\x05\x00\x00\x00", 4));
    EXPECT_EQ(f.check->defaultValue, QByteArray("\x2A\x00\x00\x00", 4));
    EXPECT_TRUE(f.required);
    EXPECT_EQ(back.field(1).units, 300);
    EXPECT_EQ(back.field(1).offset, 4);

    // The built dictionary and the one read back go through the same steps, which shows that
    // defaults and required fields work after the stream as before.
    for (const TffDataDictionary *dict : {&d, &back}) {
        // Filled with 0xEE so that initRecord has to set the null flags itself; a buffer of zeros
        // could hide a step left out. The size is recordLength, because the flags are part of the
        // record.
        std::vector<uint8_t> rec(static_cast<size_t>(dict->recordLength()), 0xEE);
        dict->initRecord(rec.data());
        EXPECT_TRUE(dict->isFieldNull(0, rec.data()));
        EXPECT_FALSE(dict->requiredFieldsPresent(rec.data()));
        // Menge is null and has a default, so it becomes 42. That also satisfies the check for
        // required fields, since Name may stay null.
        dict->applyDefaults(rec.data());
        EXPECT_FALSE(dict->isFieldNull(0, rec.data()));
        EXPECT_EQ(dict->fieldBytes(0, rec.data()).toByteArray(), QByteArray("\x2A\x00\x00\x00", 4));
        EXPECT_TRUE(dict->isFieldNull(1, rec.data())); // no default
        EXPECT_TRUE(dict->requiredFieldsPresent(rec.data()));
        const uint8_t seven[4] = {7, 0, 0, 0};
        dict->setField(0, rec.data(), seven);
        dict->applyDefaults(rec.data()); // a value already set stays
        EXPECT_EQ(dict->fieldBytes(0, rec.data())[0], char(7));
        // A null pointer sets the field to null and also clears its bytes, so no old value remains
        // in the record.
        dict->setField(0, rec.data(), nullptr);
        EXPECT_TRUE(dict->isFieldNull(0, rec.data()));
        EXPECT_EQ(dict->fieldBytes(0, rec.data()).toByteArray(), QByteArray(4, '\0'));
    }
}

// The first three members go into AddField; the last three are what the dictionary must make of
// them.
struct UnitsCase {
    TffFieldType type;
    int32_t units, decimals;
    int32_t length, keptUnits, keptDecimals;
};

TEST(DictionaryBuildTest, LengthsAndUnitsFollowTheType)
{
    // Whole numbers keep at most the digits their type can need: 3 for a byte (255), 5 for 16
    // bits, 10 for 32 bits. So 7 units for fftByte become 3, while 2 stay 2. Strings take one
    // character more than their units: 20 narrow ones need 21 bytes, and 5 wide ones (5 + 1) * 2 =
    // 12.
    const UnitsCase cases[] = {
        {fftBoolean, 9, 2, 1, 0, 0},      {fftChar, 9, 0, 1, 1, 0},
        {fftWideChar, 9, 0, 2, 1, 0},     {fftByte, 2, 0, 1, 2, 0},
        {fftByte, 7, 0, 1, 3, 0},         {fftInt8, -1, 0, 1, 3, 0},
        {fftWord16, 9, 0, 2, 5, 0},       {fftInt32, 4, 3, 4, 4, 0},
        {fftWord32, 11, 0, 4, 10, 0},     {fftAutoInc, 3, 0, 4, 10, 0},
        {fftDouble, 12, 2, 8, 12, 2},     {fftExtended, 18, 4, 10, 18, 4},
        {fftCurrency, 10, 4, 8, 10, 4},   {fftStDate, 8, 0, 4, 0, 0},
        {fftDateTime, 8, 0, 8, 0, 0},     {fftBLOBMemo, 8, 0, 8, 0, 0},
        {fftByteArray, 7, 0, 7, 7, 0},    {fftShortString, 20, 0, 21, 20, 0},
        {fftNullAnsiStr, 20, 0, 21, 20, 0}, {fftWideString, 5, 0, 12, 5, 0},
    };
    TffDataDictionary d;
    int32_t offset = 0;
    int i = 0;
    for (const UnitsCase &c : cases) {
        // Every field is added as required, which is what makes the last check of this test
        // meaningful.
        d.AddField(QStringLiteral("F%1").arg(i), {}, nullptr, true, c.units, c.decimals, c.type);
        const TffFieldDescriptor &f = d.field(i++);
        EXPECT_EQ(f.length, c.length) << int(c.type);
        EXPECT_EQ(f.units, c.keptUnits) << int(c.type);
        EXPECT_EQ(f.decimals, c.keptDecimals) << int(c.type);
        EXPECT_EQ(f.offset, offset) << int(c.type);
        // Fields follow each other without gaps: the Boolean lies at 0, the Char at 1, the
        // WideChar at 2 and the first Byte at 4.
        offset += c.length;
    }
    EXPECT_EQ(d.recordDataLength(), offset);
    EXPECT_FALSE(d.field(9).required); // an automatic increment never is
}

// code is the engine error that act must cause. A value of -1 stands for no failure and is used
// for the record that just fits.
struct RefusalCase {
    const char *name;
    std::function<void(TffDataDictionary &)> act;
    int code;
};

class DictionaryRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(DictionaryRefusalTest, Refuses)
{
    // Each case starts with fields 0 and 1 and nothing else added, so field number 2 and file
    // number 1 are out of range.
    TffDataDictionary d;
    d.AddField(QStringLiteral("Feld1"), {}, nullptr, false, 50, 0, fftShortString);
    d.AddField(QStringLiteral("Feld2"), {}, nullptr, false, 50, 0, fftShortString);
    EXPECT_EQ(failureCode([&] { GetParam().act(d); }), GetParam().code);
}

const QString kBlb = QStringLiteral("BLB");

// A new dictionary already has its data file with extension FF2. That is why adding FF2 once
// counts as a repeat, and why a file of type 0 is a second data file.
INSTANTIATE_TEST_SUITE_P(
    Cases, DictionaryRefusalTest,
    ::testing::Values(
        RefusalCase{"ExtensionTooLong", [](auto &d) { d.AddFile({}, "ABCD", 4096, 1); }, 334},
        RefusalCase{"ExtensionWithDot", [](auto &d) { d.AddFile({}, ".x", 4096, 1); }, 334},
        RefusalCase{"ExtensionTwice", [](auto &d) { d.AddFile({}, "FF2", 4096, 1); }, 335},
        RefusalCase{"BlockSize", [](auto &d) { d.AddFile({}, kBlb, 12288, 2); }, 339},
        RefusalCase{"SecondDataFile", [](auto &d) { d.AddFile({}, kBlb, 4096, 0); }, 336},
        RefusalCase{"SecondBlobFile",
                    [](auto &d) {
                        // The two extensions differ, so the refusal is about the second BLOB file
                        // and not about a repeated extension.
                        d.AddFile({}, kBlb, 4096, 2);
                        d.AddFile({}, "BL2", 4096, 2);
                    },
                    330},
        RefusalCase{"FieldNameCaseBlind",
                    [](auto &d) { d.AddField("FELD1", {}, nullptr, false, 1, 0, fftChar); }, 341},
        RefusalCase{"ReservedType",
                    [](auto &d) { d.AddField("X", {}, nullptr, false, 1, 0, TffFieldType(30)); },
                    325},
        RefusalCase{"IndexNameTwice",
                    [](auto &d) {
                        // The two names differ only in case and the indexes use different fields,
                        // so the name alone causes the refusal.
                        d.AddIndex("I", {}, false, true, true, {}, {0}, 0);
                        d.AddIndex("i", {}, false, true, true, {}, {1}, 0);
                    },
                    342},
        RefusalCase{"IndexFile", [](auto &d) { d.AddIndex("I", {}, false, true, true, {}, {0}, 1); },
                    332},
        RefusalCase{"IndexField", [](auto &d) { d.AddIndex("I", {}, false, true, true, {}, {2}, 0); },
                    324},
        RefusalCase{"KeyLengthZero", [](auto &d) { d.AddIndex("I", {}, false, true, true, 0, 0); },
                    340},
        RefusalCase{"KeyLengthAbove1024",
                    [](auto &d) { d.AddIndex("I", {}, false, true, true, 1025, 0); }, 340},
        RefusalCase{"TooManyIndexes",
                    [](auto &d) {
                        // Numbers serve as names so that no two are equal, and the limit on the
                        // count is reached instead of the check for repeated names.
                        for (int i = 1; i <= 256; ++i)
                            d.AddIndex(QString::number(i), {}, false, true, true, 4, 0);
                    },
                    82},
        // Two fields of 51 bytes and one null-flag byte: 3957 more fill the
        // 4060 bytes a record may take in a 4096-byte block.
        RefusalCase{"RecordJustFits",
                    [](auto &d) {
                        d.AddField("Lang", {}, nullptr, false, 3957, 0, fftByteArray);
                        d.WriteToStream();
                    },
                    -1},
        RefusalCase{"RecordTooLongForTheBlock",
                    [](auto &d) {
                        // One byte more than in the case before: 51 + 51 + 3958 + 1 = 4061, just
                        // over the limit of 4060.
                        d.AddField("Lang", {}, nullptr, false, 3958, 0, fftByteArray);
                        d.WriteToStream();
                    },
                    326},
        RefusalCase{"IndexWithoutKeyFields",
                    [](auto &d) {
                        d.AddIndex("I", {}, false, true, true, {}, {}, 0);
                        d.WriteToStream();
                    },
                    337},
        RefusalCase{"DuplicateIndexNameFoundOnWriting",
                    [](auto &d) {
                        d.AddIndex("I", {}, false, true, true, 4, 0);
                        d.AddIndex("I", {}, false, true, true, 4, 0);
                        d.WriteToStream();
                    },
                    342}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DictionaryBuildTest, SameLayoutFieldByField)
{
    // Only the middle field varies, so each comparison below depends on a single difference. Bild,
    // the one BLOB field, is number 2.
    const auto make = [](TffFieldType second, int32_t units, int32_t decimals) {
        auto d = std::make_unique<TffDataDictionary>();
        d->AddField("Id", {}, nullptr, false, 0, 0, fftInt32);
        d->AddField("Wert", {}, nullptr, false, units, decimals, second);
        d->AddField("Bild", {}, nullptr, false, 0, 0, fftBLOBGraphic);
        return d;
    };
    const auto base = make(fftDouble, 10, 2);
    // Starts with a wrong entry to show that the list is replaced and not added to.
    std::vector<int> blobs{7};
    EXPECT_TRUE(base->HasSameLayout(*make(fftDouble, 10, 2), &blobs));
    EXPECT_EQ(blobs, std::vector<int>{2});
    // Names do not count; lengths, types, units and decimal places do.
    TffDataDictionary renamed;
    renamed.AddField("Nr", {}, nullptr, false, 0, 0, fftInt32);
    renamed.AddField("Betrag", {}, nullptr, false, 10, 2, fftDouble);
    renamed.AddField("Foto", {}, nullptr, false, 0, 0, fftBLOBGraphic);
    EXPECT_TRUE(base->HasSameLayout(renamed));
    // A currency value takes 8 bytes like a double, so the length alone would not tell them apart.
    EXPECT_FALSE(base->HasSameLayout(*make(fftCurrency, 10, 2)));
    EXPECT_FALSE(base->HasSameLayout(*make(fftDouble, 12, 2)));
    EXPECT_FALSE(base->HasSameLayout(*make(fftDouble, 10, 3)));
    EXPECT_FALSE(base->HasSameLayout(*make(fftComp, 10, 2))); // same length, other type
    // The one field it has agrees with the first of base, so the number of fields must decide.
    TffDataDictionary shorter;
    shorter.AddField("Id", {}, nullptr, false, 0, 0, fftInt32);
    EXPECT_FALSE(base->HasSameLayout(shorter));
}

TEST(DictionaryBuildTest, NoFieldsAndFrozenDictionariesAreRefused)
{
    TffDataDictionary empty;
    EXPECT_EQ(failureCode([&] { empty.WriteToStream(); }), 323);

    QTemporaryDir dir;
    tw::TableDesign design;
    design.fields = tw::addressCardFields();
    ASSERT_TRUE(tw::writeTable(dir.path(), "T", design));
    // Declared after dir and before cursor, so on leaving the test the cursor goes first, then the
    // engine, and the folder last.
    TffServerEngine engine;
    auto cursor = engine.OpenCursor(dir.path(), "T");
    TffServerDataDict read;
    read.ReadFromFile(cursor->table().baseFile());
    EXPECT_TRUE(read.frozen());
    // The arguments here and in the next two calls would be accepted by a dictionary that is not
    // frozen, so 328 can only come from the freezing.
    EXPECT_EQ(failureCode([&] { read.AddField("Neu", {}, nullptr, false, 1, 0, fftChar); }), 328);
    EXPECT_EQ(failureCode([&] { read.AddFile({}, "BLB", 4096, 2); }), 328);
    EXPECT_EQ(failureCode([&] { read.AddIndex("I", {}, false, true, true, 4, 0); }), 328);
    // Still the 20 fields of the file: the refused call has added nothing.
    EXPECT_EQ(read.fieldCount(), 20);
}

} // namespace
