/*
 * Formats download progress, checks file names and writes a transfer through QSaveFile. Oeffnen
 * has to succeed before Schreiben or Uebernehmen, which otherwise return false; a failed write
 * discards the file, so later calls fail too.
 */
#include "modules/download_file.h"

#include "core/vocabulary/last_error.h"

#include <cerrno>

TDownloadFunktion GlobalDownload = [](QObject *, const QString &, const QString &) { return true; };

QString DownloadFortschrittText(int64_t Gesamt)
{
    int64_t k = Gesamt / 1024;
    const int64_t rest = Gesamt % 1024;
    // 1536 bytes give k 1 with rest 512 and, as 1 is odd, round up to 2; 2560 bytes give k 2 with
    // the same rest and stay at 2.
    if (rest > 512 || (rest == 512 && (k % 2) != 0))
        ++k;
    return QStringLiteral("%1KByte").arg(k);
}

bool IstSichererDateiname(const QString &Name)
{
    if (Name.isEmpty() || Name.startsWith(u'.') || Name.contains(QLatin1String("..")))
        return false;
    for (QChar c : Name)
        if (c == u'/' || c == u'\\' || c.unicode() < 32)
            return false;
    return true;
}

TDownloadZiel::TDownloadZiel(QString ADatei) : FDatei(std::move(ADatei)) {}

TDownloadZiel::~TDownloadZiel() { Verwerfen(); }

bool TDownloadZiel::Oeffnen()
{
    FTemp = std::make_unique<QSaveFile>(FDatei);
    if (FTemp->open(QIODevice::WriteOnly))
        return true;
    // errno is saved first because destroying the file object may change it before the error is
    // recorded.
    const int e = errno;
    FTemp.reset();
    SetzeDateiFehler(feSchreibfehler, FDatei, e);
    return false;
}

bool TDownloadZiel::Schreiben(const char *Daten, int64_t Anzahl)
{
    if (!FTemp)
        return false;
    if (FTemp->write(Daten, Anzahl) == Anzahl)
        return true;
    const int e = errno;
    Verwerfen();
    SetzeDateiFehler(feSchreibfehler, FDatei, e);
    return false;
}

bool TDownloadZiel::Uebernehmen()
{
    if (!FTemp)
        return false;
    const bool ok = FTemp->commit();
    const int e = errno;
    FTemp.reset();
    if (!ok)
        SetzeDateiFehler(feSchreibfehler, FDatei, e);
    return ok;
}

void TDownloadZiel::Verwerfen()
{
    if (FTemp) {
        FTemp->cancelWriting();
        FTemp.reset();
    }
}
