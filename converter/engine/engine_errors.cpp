/*
 * Turns a numeric engine failure into readable text and an exception. ffRaise takes a code and
 * ready-made strings, ffFormatMessage fetches the template through ffMessageTemplate and puts the
 * strings in its placeholders, and the filled text travels in a TableEngineError beside the code.
 * ffResultText stands apart from that path: it words result codes with fixed texts and neither
 * reads the message table nor throws. The table is the only data the functions share, and it is
 * constant once built.
 */
#include "converter/engine/engine_errors.h"

#include <QHash>

namespace {

// The hash is built on the first call and then kept, so the returned reference stays valid for
// callers. C++ runs this initialisation once even when several threads arrive together, and
// afterwards the table is only read.
const QHash<int, const char *> &messageTable()
{
    // A placeholder's position decides which argument it gets, so adding or reordering one means
    // changing the ffRaise calls that use the code. Code 33, for instance, takes the file name
    // first and the block number second. The texts are read back as Latin-1, so other encodings
    // would come out garbled.
    static const QHash<int, const char *> table = {
        {0, "INTERNAL: TbtdFileInfo record contains invalid data"},
        {1, "INTERNAL: File could not be opened [%s, error %d, %s]"},
        {3, "INTERNAL: File could not be closed [%s, error %d, %s]"},
        {4, "INTERNAL: Error when reading from file [%s, error %d, %s]"},
        {5, "INTERNAL: Could not read exact number of bytes from file [%s, %d bytes]"},
        {6, "INTERNAL: Error when writing to file [%s, error %d, %s]"},
        {7, "INTERNAL: Could not write exact number of bytes to file [%s, %d bytes]"},
        {8, "INTERNAL: Error when seeking to position in file [%s, offset %d:%d, error %d, %s]"},
        {9, "INTERNAL: Error when flushing file [%s, error %d, %s]"},
        {10, "INTERNAL: Error when setting end-of-file [%s, error %d, %s]"},
        {32, "[%s] is not a FlashFiler formatted file, or its file header is corrupt"},
        {33, "Block number is either < 0, or >= number of blocks in file [%s, block %d]"},
        {35, "Record has been deleted, cannot read/delete/update it [%s, ref %d]"},
        {36, "Number is not a valid FlashFiler record reference number [%s, ref %d]"},
        {37, "Block just read from file is not a valid data block [%s, block %d]"},
        {48, "BLOB has been deleted, cannot read/delete it [%s, (%d, %d)]"},
        {49, "Number is not a valid FlashFiler BLOB number [%s, (%d, %d)]"},
        {50, "Block just read from file is not a valid BLOB data block [%s, %d]"},
        {51, "Internal link to BLOB segment has been corrupted [%s, (%d, %d)]%s"},
        {52, "Truncate length is greater than length of BLOB [%s, (%d, %d), offset %d, length %d]"},
        {53, "Offset value is greater than the length of the BLOB [%s, (%d, %d), offset %d, length "
             "%d]"},
        {54, "Cannot write to a file BLOB [%s, (%d, %d)]"},
        {64, "Block just read from file is not a valid stream block [%s, block %d]"},
        {80, "Block just read from file is not a valid index block [%s, block %d]"},
        {82, "The maximum number of indexes have already been added [%s]"},
        {113, "File %s (signature %d) could not be opened because it is a FlashFiler 1.0 file."},
        {115, "BLOB size exceeds maximum size. [size: %d]"},
        {149, "Table %s does not exist within database %s"},
        {150, "The index for table %s could not be identified from the given index name (%s) or "
              "index number %d"},
        {163, "Cannot delete or modify current record or insert new record because the cursor "
              "(table %s) was opened in read-only mode"},
        {178, "Cannot compare BLOB fields in a table"},
        {184, "This table has grown to its maximum size: pack the table or remove unneeded data"},
        {190, "The operation could not be completed within the allotted time."},
        {193, "'%s' is not a valid table name, most likely because it contains a file extension. "
              "Be sure to omit the file extension."},
        {195, "Table %s is already open."},
        {196, "The cursors may not reference the same table for this operation."},
        {199, "The disk is out of free space"},
        {200, "Cannot open table %s. It was created with version %5.4f of FlashFiler, which is "
              "newer than this server's version (%5.4f)."},
        {273, "Operating system error when deleting a file [%d, %s]"},
        {274, "Operating system error when renaming a file [%d, %s]"},
        {320, "Field, index or file number does not exist in the dictionary [%s, item %d]"},
        {322, "Attempted to assign an object that wasn't a dictionary to a dictionary object [%s]"},
        {323, "Dictionary has no field definitions, it cannot be used until at least one is "
              "defined [%s]"},
        {324, "Composite index refers to field number that does not exist [%s, field %d]"},
        {325, "Unknown field type encountered in a case statement [%d]"},
        {326, "The sum of the field lengths in the dictionary is greater than the maximum record "
              "length [%s]"},
        {328, "Once a table has been built, cannot modify its dictionary [%s]"},
        {329, "The data dictionary is not present in the file [%s]"},
        {330, "A BLOB file has already been defined for this dictionary [%s]"},
        {332, "File number does not exist in dictionary [%s, file %d]"},
        {334, "Extension is invalid: can only have a-z, A-Z, 0-9, or _ characters, must have 1, 2 "
              "or 3 chars [%s, ext %s]"},
        {335, "Extension is already present in the data dictionary [%s, ext %s]"},
        {336, "There can only be one data file per table, and it has already been defined for this "
              "dictionary [%s]"},
        {337, "There must be at least one field in a composite index [%s]"},
        {339, "The block size must be 4KB, 8KB, 16KB or 32KB only [size used: %d]"},
        {340, "The key length for an index should be between 0 and 1024 bytes [passed %d]"},
        {341, "There is a duplicate field name in the dictionary [%s, field %s]"},
        {342, "There is a duplicate index name in the dictionary [%s, index %s]"},
        {15440,
         "FF SERVER ERROR: An error occurred when opening the external file for a file BLOB"},
        {15441,
         "FF SERVER ERROR: An error occurred when reading the external file for a file BLOB"},
        {15442,
         "FF SERVER ERROR: An error occurred when closing the external file for a file BLOB"},
    };
    return table;
}

} // namespace

// The text is held twice: what() gives it as UTF-8 to handlers that know only std::exception, and
// message() gives the QString. The base class is built from the parameter because message_ does
// not exist yet at that point.
TableEngineError::TableEngineError(int code, const QString &message)
    : std::runtime_error(message.toStdString()), code_(code), message_(message)
{}

// Gives the raw text, placeholders included. A number without an entry does not fail: 2, for
// example, yields "Table engine error 2", so raising an unlisted code still produces a message.
QString ffMessageTemplate(int code)
{
    const auto it = messageTable().constFind(code);
    if (it == messageTable().constEnd())
        return QStringLiteral("Table engine error %1").arg(code);
    return QString::fromLatin1(*it);
}

// Copies the template character by character and swaps each placeholder for the next argument.
// Only the template is scanned, so a percent sign inside an argument, say in a file name, comes
// out as it is. Code 35 with "a.FF2" and "7" ends in "[a.FF2, ref 7]".
QString ffFormatMessage(int code, const QStringList &args)
{
    const QString tmpl = ffMessageTemplate(code);
    QString out;
    qsizetype next = 0;
    for (qsizetype i = 0; i < tmpl.size(); ++i) {
        const QChar c = tmpl.at(i);
        // A percent sign that is the very last character cannot start a placeholder and is copied.
        if (c != u'%' || i + 1 >= tmpl.size()) {
            out += c;
            continue;
        }
        // A placeholder runs from the percent sign to the first letter, and what stands between is
        // dropped: in %5.4f the scan passes 5, the dot and 4 and stops at f. Width and precision
        // have no effect, so numbers must arrive already rounded.
        qsizetype j = i + 1;
        while (j < tmpl.size() && !tmpl.at(j).isLetter())
            ++j;
        // No letter follows up to the end, so the percent sign stays and later rounds copy the
        // characters after it.
        if (j >= tmpl.size()) {
            out += c;
            continue;
        }
        // With too few arguments the remaining placeholders become empty, and surplus arguments
        // are ignored; neither case raises an error.
        out += next < args.size() ? args.at(next) : QString();
        ++next;
        // Moves to the type letter; the loop's own increment then steps past it.
        i = j;
    }
    return out;
}

// Callers rely on this not returning: ffCompareFieldValues ends its default case here with no
// value to give back.
void ffRaise(int code, const QStringList &args)
{
    throw TableEngineError(code, ffFormatMessage(code, args));
}

// A code without a case, resultOk included, gives an empty string, so callers must be ready for no
// text. The numbers of the message table are not among these cases; their texts come from
// ffMessageTemplate.
QString ffResultText(int code)
{
    switch (code) {
    case resultAtBeginning:
        return QStringLiteral("At beginning of table.");
    case resultAtEnd:
        return QStringLiteral("At end of table.");
    case resultNoCurrentRecord:
        return QStringLiteral("No current record.");
    case 10021:
        return QStringLiteral("Bookmarks do not match table.");
    case 10020:
        return QStringLiteral("Cannot set cursor of one table to another.");
    case 9997:
        return QStringLiteral("Index does not exist.");
    case 10035:
        return QStringLiteral("Index is being used to order table.");
    case 10048:
        return QStringLiteral("Invalid index type");
    case 10023:
        return QStringLiteral("Invalid index descriptor.");
    case 10027:
        return QStringLiteral("Index already exists.");
    case 9487:
        return QStringLiteral("Too many indexes on table.");
    case 10253:
        return QStringLiteral("Table cannot be opened for exclusive use.");
    case 10763:
        return QStringLiteral("Table is read only.");
    case 10245:
        return QStringLiteral("File is locked.");
    default:
        return QString();
    }
}
