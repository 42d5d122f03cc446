#pragma once
// Reading single files out of password-protected ZIP archives (module
// archives, the program data archive, update packages). Traditional and AES
// encryption are both read.
//
// Members are accepted only under plain relative names; files are extracted
// only into the program's private per-user temporary folder, created
// exclusively. A missing member, a wrong password or a damaged archive is
// logged (never with the password) and gives an empty result. A member
// larger than its kind allows is refused before it is read, and again when
// more bytes come than allowed, so that a small archive cannot fill the
// memory or the disk.

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <cstdint>
#include <functional>

// The built-in password of the module archives. The archives only obscure
// their content; this is no protection.
inline constexpr char kModulArchivPasswort[] = "Wolkenbar";

// The largest member read into memory (texts, lists, pictures of a module)
// and the largest written to a file (documents, audio, big pictures): each
// a module's largest file of that kind with room to spare.
inline constexpr qint64 kMaxArchiveMemberInMemory = qint64(64) << 20;
inline constexpr qint64 kMaxArchiveMemberOnDisk = qint64(512) << 20;

class TTavroUnzipper {
public:
    TTavroUnzipper();
    ~TTavroUnzipper();
    TTavroUnzipper(const TTavroUnzipper &) = delete;
    TTavroUnzipper &operator=(const TTavroUnzipper &) = delete;

    // The folder that ExtractToFile writes into: the private temporary folder
    // or a folder below it (created 0700). Empty means the private folder.
    void SetBasedir(const QString &Value) { FBasedir = Value; }
    void SetFilename(const QString &Value);
    // Handed to the archive as bytes of the ANSI code page.
    void SetPassword(const QString &Value);

    bool Open();
    // Extracts the member named AFilename (compared ignoring case, "\" as
    // "/") into the base folder, streaming it to disk; false when nothing was
    // extracted, and then no part of it is left there.
    bool ExtractToFile(const QString &AFilename);
    // Opens the archive and puts the whole member into the stream at
    // position 0; on any failure the stream is left as it was (position 0).
    bool ExtractToStream(const QString &AFileName, QIODevice &AStream);
    bool ExtractToStream(const QString &AFileName, QByteArray &AData);

    int Tag() const { return FTag; }
    // The full name of the last file ExtractToFile wrote.
    QString LastExtractedFile() const { return FLastFile; }

private:
    struct Impl;
    // Takes the member's bytes piece by piece; false stops the reading.
    using MemberSink = std::function<bool(const char *Data, qsizetype Size)>;
    // `sizeKnown` learns the stated size before the first piece; more bytes
    // than stated are refused as damage.
    bool liesMitglied(const QString &name, qint64 limit, const MemberSink &sink,
                      const std::function<void(qint64)> &sizeKnown = {});
    bool liesMitglied(const QString &name, QByteArray &data);
    QString zielOrdner() const;
    Impl *d;
    QString FBasedir;
    QString FFilename;
    QByteArray FPassword;
    QString FLastFile;
    int FTag;
};
