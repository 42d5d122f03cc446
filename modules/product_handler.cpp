/*
 * Looks products up by index, medium number or marker file and resolves them to edition names or
 * to superfluous files. A product row points by TxAus to a list of edition numbers, which
 * GlobalDescHandler turns into names, so that handler must be there before names are asked for. A
 * separate table leads from a Bible number to a range of file masks, which are matched against a
 * folder; the files found are only listed, not deleted.
 */
#include "modules/product_handler.h"

#include "core/code_pages.h"
#include "core/vocabulary/work_catalogue.h"
#include "platform/paths.h"
#include "textengine/format/file_access.h"

#include <QFileInfo>

#include <stdexcept>

std::shared_ptr<IProductHandler> GlobalProductHandler;
TEinbindungsAuswahl EinbindungsAuswahl;

namespace {

TProduktInfo eingebautesProdukt(uint8_t TxAus, TProduktInfoFlag Typ, uint8_t CdNr,
                                const char *Chars)
{
    TProduktInfo p;
    p.TxAus = TxAus;
    // The flag's enum value is the bit position: CDTypNeu is 3 and sets the highest of the four
    // bits.
    p.piFlags.set(Typ);
    p.CdNr = CdNr;
    p.Chars = QByteArray(Chars);
    return p;
}

// Stands in for a missing or unusable list, so callers can read up to the 0 without a null check.
const int32_t kKeineTextausgaben[] = {0};

} // namespace

// Built on the first call and kept to the program's end. The row {1, 1, 2} links Bible number 1 to
// masks 1 and 2.
const TProduktTabellen &EingebauteProduktTabellen()
{
    // The products of the sample editions of the catalogue.
    static const TProduktTabellen t{
        {
            eingebautesProdukt(0, CDTypAlt, 1,
                               "KompText\\Bibel1\\Bibel1.inf|Bibel-Grundausstattung"),
            eingebautesProdukt(1, CDTypNeu, 2, "$XPgStudien|Studienausgabe"),
            eingebautesProdukt(2, CDTypAlt, 3,
                               "KompText\\Bilderbibel\\Bilderbibel.inf|Bilderbibel"),
        },
        {
            {1, 2, 0},
            {30, 33, 63, 233, 0},
            {251, 253, 0},
        },
        {
            {1, 1, 2},
            {0, 0, 0},
        },
        {
            QString(),
            QStringLiteral("Bibel1\\Tab_*.hed"),
            QStringLiteral("Bibel1\\*.alt"),
        },
    };
    return t;
}

TProductHandler::TProductHandler(TProduktTabellen Tabellen) : FTabellen(std::move(Tabellen)) {}

int TProductHandler::GetCount() const { return int(FTabellen.Produkte.size()); }

const TProduktInfo &TProductHandler::Get_MhInfo(int Nr) const
{
    if (Nr < 0 || Nr >= GetCount())
        throw std::out_of_range("TProductHandler.Get_MhInfo");
    return FTabellen.Produkte[size_t(Nr)];
}

QString TProductHandler::Get_MhName(int Nr) const
{
    // A search result of -1 can be passed straight in and gives an empty text; an index past the
    // end throws.
    if (Nr < 0)
        return QString();
    const QString c = ansiToUnicode(Get_MhInfo(Nr).Chars);
    const qsizetype i = c.indexOf(QLatin1Char('|'));
    return i < 0 ? c : c.mid(i + 1);
}

QString TProductHandler::Get_MhCheckfile(int Nr) const
{
    if (Nr < 0)
        return QString();
    const QString c = ansiToUnicode(Get_MhInfo(Nr).Chars);
    const qsizetype i = c.indexOf(QLatin1Char('|'));
    if (i < 0)
        return QString();
    const QString m = c.left(i);
    // "$XPgStudien" becomes "KompProg\XPgStudien.inf".
    if (m.startsWith(QLatin1Char('$')))
        return QStringLiteral("KompProg\\") + m.mid(1) + QStringLiteral(".inf");
    return m;
}

// With duplicate medium numbers the first row wins; -1 means none.
int TProductHandler::SucheNachCdNr(int CdNr) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (FTabellen.Produkte[size_t(i)].CdNr == CdNr)
            return i;
    }
    return -1;
}

int TProductHandler::SucheAnhandCheckfile(const QString &Checkfile) const
{
    // Markers keep their backslashes here, so the text compared must use them too, in the same
    // case.
    for (int i = 0; i < GetCount(); ++i) {
        if (Get_MhCheckfile(i) == Checkfile)
            return i;
    }
    return -1;
}

void TProductHandler::HoleProduktDaten(int Nr, TProduktInfo &Info) const { Info = Get_MhInfo(Nr); }

const int32_t *TProductHandler::HoleProduktTextausgaben(const TProduktInfo &Info) const
{
    if (Info.TxAus >= FTabellen.Textausgaben.size())
        return kKeineTextausgaben;
    const std::vector<int32_t> &l = FTabellen.Textausgaben[Info.TxAus];
    // A list without its closing 0 would run off its end.
    if (l.empty() || l.back() != 0)
        return kKeineTextausgaben;
    // The pointer leads into this handler's own tables and must not outlive it.
    return l.data();
}

void TProductHandler::DateienAnhandMaskeHinzufuegen(const QString &Ordner, const QString &Maske,
                                                    QStringList &Liste) const
{
    const QString m = platform::normalizeSeparators(Maske);
    if (Ordner.isEmpty() || !isSafeRelativeName(m))
        return;
    // Only the part after the last "/" serves as the file pattern: "Bibel1/Tab_*.hed" splits into
    // "Bibel1/" and "Tab_*.hed". Entries stay relative to Ordner.
    const qsizetype i = m.lastIndexOf(QLatin1Char('/'));
    const QString teil = i < 0 ? QString() : m.left(i + 1);
    const QString name = m.mid(i + 1);
    const QString o = platform::folderPath(Ordner);
    for (const QFileInfo &fi :
         platform::listFolder(o + QLatin1Char('/') + teil, name, platform::EntryKinds::Files)) {
        if (!fi.fileName().startsWith(QLatin1Char('.')))
            Liste << teil + fi.fileName();
    }
}

QString TProductHandler::HoleDateiEintrag(int Nr) const
{
    if (Nr < 0 || size_t(Nr) >= FTabellen.Dateimasken.size())
        return QString();
    return FTabellen.Dateimasken[size_t(Nr)];
}

void TProductHandler::HoleDateienZuLoeschen(const QString &Ordner, int32_t BibNr,
                                            QStringList &Liste) const
{
    Liste.clear();
    // 0 is the table's end mark, not a Bible number; the list has been cleared by then.
    if (BibNr == 0)
        return;
    for (const TUeberfluessigeDateienEintrag &e : FTabellen.Ueberfluessig) {
        if (e.BibNr == 0)
            return;
        // Only the first row with the number counts, since each path after a match returns.
        if (e.BibNr != BibNr)
            continue;
        if (e.Erster == 0 || e.Letzter < e.Erster)
            return;
        for (int32_t n = e.Erster; n <= e.Letzter; ++n) {
            // Numbers beyond the mask list give an empty mask and are skipped. A file that matches
            // two masks is listed twice.
            const QString maske = HoleDateiEintrag(n);
            if (!maske.isEmpty() && !maske.startsWith(QLatin1Char('%')))
                DateienAnhandMaskeHinzufuegen(Ordner, maske, Liste);
        }
        return;
    }
}

void TProductHandler::HoleKompname(int CdNr, QString &Kompname, QString &Langname) const
{
    Kompname.clear();
    Langname.clear();
    const int nr = SucheNachCdNr(CdNr);
    if (nr < 0)
        return;
    // Element 0 can always be read, because even an empty list holds its closing 0. Medium 2 leads
    // to row 1, list 1 and edition 30.
    const int32_t bibNr = HoleProduktTextausgaben(Get_MhInfo(nr))[0];
    const TBibDesc *d = bibNr != 0 ? GlobalDescHandler->BibDescOderNull(bibNr) : nullptr;
    if (!d)
        return;
    Kompname = d->Name();
    Langname = d->Langname();
}

// Appends without clearing the list first; editions without a description are left out.
void TProductHandler::HoleKompliste(int CdNr, QStringList &Liste) const
{
    const int nr = SucheNachCdNr(CdNr);
    if (nr < 0)
        return;
    for (const int32_t *b = HoleProduktTextausgaben(Get_MhInfo(nr)); *b != 0; ++b) {
        if (const TBibDesc *d = GlobalDescHandler->BibDescOderNull(*b))
            Liste << d->Name();
    }
}
