#pragma once
// Failures of the table engine: a message number of the engine's message
// tables and the filled-in text.

#include <QString>
#include <QStringList>
#include <stdexcept>

// Message numbers used by the engine.
enum EngineMessage : int {
    msgBadFileRecord = 0,
    msgOpenFailed = 1,
    msgCloseFailed = 3,
    msgReadFailed = 4,
    msgReadNotExact = 5,
    msgWriteFailed = 6,
    msgWriteNotExact = 7,
    msgSeekFailed = 8,
    msgNotATableFile = 32,
    msgBadBlockNumber = 33,
    msgRecordDeleted = 35,
    msgBadRefNr = 36,
    msgNotADataBlock = 37,
    msgBlobDeleted = 48,
    msgBadBlobNumber = 49,
    msgNotABlobBlock = 50,
    msgBadBlobSegment = 51,
    msgNotAStreamBlock = 64,
    msgNotAnIndexBlock = 80,
    msgOlderFormat = 113,
    msgTableNotFound = 149,
    msgNoSuchIndex = 150,
    msgCursorReadOnly = 163,
    msgCannotCompareBlobs = 178,
    msgInvalidTableName = 193,
    msgNewerVersion = 200,
    msgNumberOutOfRange = 320,
    msgUnknownFieldType = 325,
    msgRecordTooLong = 326,
    msgNoDictionary = 329,
};

// Result codes answered without an exception.
enum EngineResult : int {
    resultOk = 0,
    resultAtBeginning = 8705,
    resultAtEnd = 8706,
    resultNoCurrentRecord = 8709,
};

// Error codes of file-BLOB access, returned instead of raised.
enum BlobFileError : int {
    blobFileOpenError = 15440,
    blobFileReadError = 15441,
    blobFileCloseError = 15442,
};

class TableEngineError : public std::runtime_error {
public:
    TableEngineError(int code, const QString &message);
    int code() const { return code_; }
    const QString &message() const { return message_; }

private:
    int code_;
    QString message_;
};

// The message table's text for a number, with its printf-like placeholders.
QString ffMessageTemplate(int code);

// The text with its placeholders (%s, %d, %5.4f, ...) filled in order by the
// already formatted arguments.
QString ffFormatMessage(int code, const QStringList &args);

[[noreturn]] void ffRaise(int code, const QStringList &args = {});

// The client's text for a result code (8706 "At end of table." ...).
QString ffResultText(int code);
