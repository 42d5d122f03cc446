/*
 * Fetches a module file by plain name, first loose from the work's folders, then from an archive.
 * Requests choose between the small and the big archive, open it if its slot is empty, extract,
 * and then release the big one while the small one stays open in FUnZipper. The string and line
 * variants are layers over the stream request and differ in how they decode the bytes. Failures to
 * find an archive are reported through the last error and an empty slot.
 */
#include "textengine/works/packed_archive_works.h"

#include "core/code_pages.h"
#include "core/vocabulary/last_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringConverter>

#include <atomic>

namespace {

// Program-wide counter of temporary names; never reset during a run.
std::atomic<int> gTempNameZaehler{0};

bool readWholeFile(const QString &name, QByteArray &into)
{
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    into = f.readAll();
    return f.error() == QFileDevice::NoError;
}

} // namespace

TTvzTextObjekt::TTvzTextObjekt() = default;

TTvzTextObjekt::~TTvzTextObjekt()
{
    for (auto &z : FUnZipper)
        z.reset();
}

void TTvzTextObjekt::Create(IWerkMgr *AWerkMgr, const QString &Pfad, bool RW, PBibDesc ADesc)
{
    TIpretTextObjekt::Create(AWerkMgr, Pfad, RW, ADesc);
    // Archives opened for an earlier path are dropped, so that the next request searches again
    // under the new one.
    for (auto &z : FUnZipper)
        z.reset();
}

bool TTvzTextObjekt::istSchlichterDateiname(const QString &Datei)
{
    if (Datei.isEmpty() || Datei == QLatin1String(".") || Datei == QLatin1String(".."))
        return false;
    // Separators of both kinds and the drive colon are refused on every platform. "karte.bmp"
    // passes and "../karte.bmp" fails on its slash, while dots inside a name, as in "a..b", are
    // allowed.
    if (Datei.contains(QLatin1Char('/')) || Datei.contains(QLatin1Char('\\'))
        || Datei.contains(QLatin1Char(':')))
        return false;
    return !Datei.contains(QChar(0));
}

QStringList TTvzTextObjekt::zeilenAusBytes(const QByteArray &Daten)
{
    QString text;
    if (Daten.startsWith("\xEF\xBB\xBF"))
        text = QString::fromUtf8(Daten.mid(3));
    else if (Daten.startsWith("\xFF\xFE"))
        text = QStringDecoder(QStringDecoder::Utf16LE)(Daten.mid(2));
    else if (Daten.startsWith("\xFE\xFF"))
        text = QStringDecoder(QStringDecoder::Utf16BE)(Daten.mid(2));
    else
        text = ansiToUnicode(Daten);
    // Pairs must be replaced before single carriage returns, or each pair would count as two line
    // ends. "a CR LF b CR" becomes "a", "b" and an empty rest, which is removed below; only one
    // such rest goes, so a blank line before it survives.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList zeilen = text.split(QLatin1Char('\n'));
    if (!zeilen.isEmpty() && zeilen.last().isEmpty())
        zeilen.removeLast();
    return zeilen;
}

// The returned value only names the slot. It can still be empty, either because the file lies
// loose or because no archive was found, so callers must test slot(W) before using it.
TWelcherUnZipper TTvzTextObjekt::CreateGgfUnzipper(const QString &Datei, bool isNebenfenster)
{
    const TWelcherUnZipper W = IstTvzDateiBig(Datei, isNebenfenster) ? TWelcherUnZipper::big
                                                                     : TWelcherUnZipper::small;
    if (slot(W))
        return W;
    QString archiv;
    if (W == TWelcherUnZipper::big) {
        const QString name = ansiToUnicode(BigTvzInfo(bmiDatei));
        // The archive name comes from the work's data and has to pass the same plain-name test as
        // a requested file; otherwise archiv stays empty.
        if (istSchlichterDateiname(name))
            archiv = Dateisuchen(name);
    } else {
        archiv = DateiExtSuchen(QStringLiteral("tvz"));
        if (archiv.isEmpty() || !QFileInfo::exists(archiv))
            archiv = DateiExtSuchen(QStringLiteral("zip"));
    }
    // A loose module file needs no archive.
    if (istSchlichterDateiname(Datei) && !Dateisuchen(Datei).isEmpty())
        return W;
    if (!archiv.isEmpty() && QFileInfo(archiv).isFile()) {
        auto z = std::make_unique<TTavroUnzipper>();
        z->SetFilename(archiv);
        z->SetPassword(QString::fromLatin1(kModulArchivPasswort));
        z->Open();
        slot(W) = std::move(z);
        return W;
    }
    SetzeFehlerMitText(feDateiFehlt, archiv);
    return W;
}

bool TTvzTextObjekt::CheckUnzipper(const QString &Datei, bool isNebenfenster)
{
    CreateGgfUnzipper(Datei, isNebenfenster);
    // CreateGgfUnzipper reports a missing archive only through the last error, so that is read as
    // the answer and then cleared, leaving no error behind from a mere check.
    const bool ok = HoleFehler() == 0;
    LoescheFehler();
    return ok;
}

void TTvzTextObjekt::freigebenWennBig(TWelcherUnZipper W)
{
    if (W == TWelcherUnZipper::big)
        slot(W).reset();
}

bool TTvzTextObjekt::HoleTvzDatei2Stream(const QString &Datei, QByteArray &Stream)
{
    return HoleTvzDatei2StreamNF(Datei, false, Stream);
}

bool TTvzTextObjekt::HoleTvzDatei2StreamNF(const QString &Datei, bool isNebenfenster,
                                           QByteArray &Stream)
{
    if (!istSchlichterDateiname(Datei))
        return false;
    const QString lose = Dateisuchen(Datei);
    // A loose file takes precedence over an archived one of the same name. If it cannot be read,
    // the request goes on to the archive.
    if (!lose.isEmpty()) {
        QByteArray daten;
        if (readWholeFile(lose, daten)) {
            Stream = daten;
            return true;
        }
    }
    const TWelcherUnZipper W = CreateGgfUnzipper(Datei, isNebenfenster);
    if (!slot(W))
        return false;
    QByteArray daten;
    if (slot(W)->ExtractToStream(Datei, daten))
        Stream = daten;
    freigebenWennBig(W);
    return true;
}

bool TTvzTextObjekt::HoleTvzDatei2Strings(const QString &Datei, QStringList &Strings)
{
    QByteArray daten;
    const bool ok = HoleTvzDatei2Stream(Datei, daten);
    // Strings is replaced even when the request fails; no bytes give an empty list.
    Strings = zeilenAusBytes(daten);
    return ok;
}

bool TTvzTextObjekt::HoleTvzDatei2String(const QString &Datei, QByteArray &Data)
{
    QByteArray daten;
    const bool ok = HoleTvzDatei2Stream(Datei, daten);
    Data = daten;
    return ok;
}

bool TTvzTextObjekt::HoleTvzDatei2StringU(const QString &Datei, QString &Data)
{
    QByteArray daten;
    const bool ok = HoleTvzDatei2String(Datei, daten);
    // The bytes are decoded as ANSI whatever they start with; byte-order marks are evaluated only
    // in zeilenAusBytes.
    Data = ansiToUnicode(daten);
    return ok;
}

QString TTvzTextObjekt::HoleTvzDatei(const QString &TempVerz, const QString &Datei, bool tmp)
{
    if (!istSchlichterDateiname(Datei))
        return {};
    const QString lose = Dateisuchen(Datei);
    // This is the path of the module's own file and not a copy, even when tmp is set, so the
    // caller must not delete it as a temporary file.
    if (!lose.isEmpty())
        return lose;
    const TWelcherUnZipper W = CreateGgfUnzipper(Datei, false);
    if (!slot(W))
        return {};
    TTavroUnzipper &z = *slot(W);
    z.SetBasedir(TempVerz);
    QString ext = QFileInfo(Datei).suffix().toLower();
    ext = ext.isEmpty() ? QString() : QLatin1Char('.') + ext;
    QString name = Datei;
    if (ext.isEmpty()) {
        // Entries without extension are stored as bitmaps.
        name = Datei + QLatin1String(".bmp");
        ext = QStringLiteral(".bmp");
    }
    QString ergebnis;
    if (z.ExtractToFile(name)) {
        ergebnis = z.LastExtractedFile();
        if (tmp) {
            // The counter keeps names apart within one run. With n = 7, "plan.pdf" becomes
            // "$$$7-plan.pdf" and "Karte.JPG" becomes "$$$7.jpg".
            const int n = ++gTempNameZaehler;
            const QString ordner = QFileInfo(ergebnis).absolutePath();
            QString neu = ordner + QStringLiteral("/$$$") + QString::number(n);
            if (ext == QLatin1String(".pdf") || ext == QLatin1String(".ppt"))
                neu += QLatin1Char('-') + QFileInfo(Datei).fileName();
            else
                neu += ext;
            if (neu != ergebnis) {
                // QFile::rename does not overwrite, and the counter starts again with each run, so
                // a leftover of the same name has to go first. If renaming fails, the extracted
                // name is returned.
                QFile::remove(neu);
                if (QFile::rename(ergebnis, neu))
                    ergebnis = neu;
            }
        }
    }
    // For the big archive this destroys the object behind z, so the extracted path must have been
    // taken from it before.
    freigebenWennBig(W);
    return ergebnis;
}
