#pragma once
// Loading one file from the maker's servers. The engine reaches the routine
// only through GlobalDownload, which the download dialog sets at start-up,
// so the integration and the program update need not know the dialog.
//
// A transfer is written under a temporary name beside the target and takes
// the target's name only when it is complete, so a cancelled or failed
// transfer leaves the earlier file as it was.

#include <QSaveFile>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QObject;

// Result of one transfer.
enum TDownloadErgebnis : int {
    deFertig = 0,      // done
    deAbgebrochen = 1, // cancelled by the user
    deFehler = 2,      // failed
};

// True when the file was NOT completely loaded (cancelled or failed).
using TDownloadFunktion =
    std::function<bool(QObject *AOwner, const QString &AUrl, const QString &ADatei)>;
// Until the dialog sets it, every transfer fails.
extern TDownloadFunktion GlobalDownload;

// "%dKByte" of the bytes loaded so far: total / 1024 rounded to the nearest
// integer, halves to the even neighbour.
QString DownloadFortschrittText(int64_t Gesamt);

// True when `Name` can be a file name in a folder: not empty, no path
// delimiter, no "..", no leading "." and no control character.
bool IstSichererDateiname(const QString &Name);

// The file being written for one transfer.
class TDownloadZiel {
public:
    explicit TDownloadZiel(QString ADatei);
    ~TDownloadZiel(); // an uncommitted file is removed
    TDownloadZiel(const TDownloadZiel &) = delete;
    TDownloadZiel &operator=(const TDownloadZiel &) = delete;

    // Creates the temporary file; false with error 20 and the target's name
    // when it cannot be created.
    bool Oeffnen();
    // False with error 20 when the disk refuses the bytes.
    bool Schreiben(const char *Daten, int64_t Anzahl);
    // Puts the complete file in place of the target; false with error 20.
    bool Uebernehmen();
    // Removes the temporary file; the target stays as it was.
    void Verwerfen();

private:
    QString FDatei;
    std::unique_ptr<QSaveFile> FTemp;
};
