// The slot store, the loading of the works and the lookups by Bible number,
// component name and feature flag.

#include "bibhandler/handler/bib_handler.h"

#include "core/ini_engine.h"
#include "platform/paths.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "core/vocabulary/work_catalogue.h"
#include "textengine/works/work_factory.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>

namespace {

// Groups of Bible numbers that stand for the same text in successive
// editions, newest first: 0, group, 0, group, ..., 0, -1.
constexpr int32_t kAlternativeBibNrTabelle[] = {
    0,   62,  128, 125, 115, 80,  304, 114, 87,  0,   120, 108, 86,  0,   138, 104, 109, 11,
    58,  139, 113, 103, 9,   15,  1,   0,   334, 303, 58,  139, 113, 103, 9,   15,  1,   0,
    22,  21,  0,   24,  23,  0,   243, 93,  123, 81,  0,   119, 82,  0,   57,  135, 116, 84,
    0,   92,  118, 83,  0,   91,  117, 85,  0,   300, 59,  132, 110, 100, 355, 0,   56,  95,
    134, 0,   326, 307, 0,   131, 111, 101, 88,  0,   301, 245, 67,  331, 356, 0,   130, 112,
    102, 96,  2,   89,  94,  0,   306, 302, 246, 29,  330, 73,  354, 0,   306, 247, 305, 251,
    0,   337, 328, 0,   317, 124, 98,  0,   340, 129, 357, 0,   360, 327, 64,  0,   361, 314,
    0,   530, 30,  0,   531, 31,  0,   532, 32,  0,   533, 33,  0,   534, 34,  0,   535, 35,
    0,   536, 36,  0,   537, 37,  0,   538, 38,  0,   539, 39,  0,   540, 40,  0,   541, 41,
    0,   542, 42,  0,   543, 43,  0,   544, 44,  0,   545, 45,  0,   -1,
};
// Number of entries including the closing -1. The searches below use it as a bound in addition to
// that end mark.
constexpr size_t kAlternativeAnzahl = sizeof(kAlternativeBibNrTabelle) / sizeof(int32_t);

// Slot numbers are uint8_t, so 255 is the highest one. Slot 0 holds the reference index, which
// leaves slots 1 to 255 for loaded works.
constexpr int kMaxWerke = 255;

// Must not be given an empty folder: the result would be a lone delimiter, which names the root.
// The callers test for empty before they come here.
QString withDelimiter(const QString &Ordner)
{
    QString o = platform::normalizeSeparators(Ordner);
    if (!o.endsWith(platform::kPathDelimiter))
        o += platform::kPathDelimiter;
    return o;
}

// A component name is joined into folder names: only letters, digits, "_"
// and "-", and no longer than a descriptor can hold.
bool isValidComponentName(const QString &Name)
{
    if (Name.isEmpty() || Name.size() > kKompnameMax)
        return false;
    // The ranges are compared by code unit because QChar::isLetter would also let through letters
    // such as "ä", and separators or dots must not get into a folder name.
    for (QChar c : Name) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
                        || u == '_' || u == '-';
        if (!ok)
            return false;
    }
    return true;
}

// The folders of the candidate text resolved on the case-sensitive file
// system; a folder that does not exist stays as it is.
QString resolveFolders(const QString &Pfade)
{
    QStringList teile = Pfade.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString &t : teile) {
        const QString gefunden = platform::findPathCaseInsensitive(t);
        if (!gefunden.isEmpty())
            t = gefunden;
    }
    return teile.join(QLatin1Char(';'));
}

} // namespace

std::shared_ptr<IBibelCreateInfoItemListEx> CreateBibelCreateInfoItemListEx()
{
    return std::make_shared<VBibelCreateInfoItemListEx>();
}

// --- TWerkRepoHandler ----------------------------------------------------------------

TWerkRepoHandler::TWerkRepoHandler() : FWerkRepository(NeuesWerkRepository()) {}

TWerkRepoHandler::~TWerkRepoHandler() { freeWorks(); }

// Runs over the whole slot range rather than up to FAnzBib, so slot 0 is freed as well. If
// FreeNNil throws, the slot is still emptied by reset(). The error number is cleared after each
// work so that a failure on closing does not look like an error of the next load.
void TWerkRepoHandler::freeWorks()
{
    for (int u = kMaxWerke; u >= 0; --u) {
        if (FBFeld[size_t(u)]) {
            try {
                FreeNNil(FBFeld[size_t(u)]);
            } catch (const std::exception &) {
                FBFeld[size_t(u)].reset();
            }
            GlobalFehlerNr = 0;
        }
    }
    FLeeresWerk.reset();
}

void TWerkRepoHandler::Reset()
{
    TThreadBibHandler::Reset();
    // A reload always uses a new handler; works still held here would be
    // lost, so they are freed rather than dropped.
    freeWorks();
    // The count and the repository are renewed together with the slots. Otherwise a number looked
    // up in the old repository would lead to a slot that has just been emptied.
    FAnzBib = 0;
    FWerkRepository = NeuesWerkRepository();
}

// Does not return null for a bad or empty slot: it sets feKeinWerk and hands out the empty work
// instead. The pointer stays owned by the slot and ends with it. Slot 0 is accepted if the
// reference index is loaded.
TBibel *TWerkRepoHandler::HoleWerkObjekt(uint8_t U)
{
    if (U > FAnzBib) {
        SetzeFehler(feKeinWerk);
        return leeresWerk();
    }
    if (!FBFeld[U]) {
        SetzeFehler(feKeinWerk);
        return leeresWerk();
    }
    return FBFeld[U].get();
}

// Takes ownership and replaces what the slot held. With a slot above FAnzBib the object passed in
// is destroyed on return. The repository is not told, so a work placed here cannot be found by its
// number; slot 0 is filled this way, which works even while FAnzBib is 0.
void TWerkRepoHandler::SetBibel(uint8_t U, std::unique_ptr<TBibel> Bibel)
{
    if (U > FAnzBib) {
        SetzeFehler(feKeinWerk);
        return;
    }
    FBFeld[U] = std::move(Bibel);
}

// Takes the next free slot, the first work going to slot 1. BibNr must be set before the call
// because the repository entry is made from it. A null object or a full store is ignored without
// an error. The move comes last, as PB is still read before it.
void TWerkRepoHandler::AddOne(std::unique_ptr<TBibel> PB)
{
    if (!PB || FAnzBib >= kMaxWerke)
        return;
    ++FAnzBib;
    PB->Uebers = FAnzBib;
    FWerkRepository->Add(PB->BibNr, FAnzBib);
    FBFeld[FAnzBib] = std::move(PB);
}

IWerk *TWerkRepoHandler::Get_Werk(uint8_t U)
{
    if (U > FAnzBib || !FBFeld[U]) {
        SetzeFehler(feKeinWerk);
        return &FNullWerk;
    }
    // The error text names the work only when no error is pending, so that a
    // pending error keeps the text that explains it.
    if (HoleFehler() == 0)
        GlobalFehlerText = FBFeld[U]->HoleKompname();
    return FBFeld[U].get();
}

// The quiet form of Get_Werk: a bad or empty slot gives the same null work, but neither the error
// state nor the error text is touched.
IWerk *TWerkRepoHandler::Get_Werk0(uint8_t U)
{
    if (U > FAnzBib || !FBFeld[U])
        return &FNullWerk;
    return FBFeld[U].get();
}

// The two failures differ: a slot above FAnzBib sets feKeinWerk, while an empty slot within the
// range just gives 0.
int32_t TWerkRepoHandler::BibNrAnhandUebers(uint8_t U)
{
    if (U > FAnzBib) {
        SetzeFehler(feKeinWerk);
        return 0;
    }
    return FBFeld[U] ? FBFeld[U]->BibNr : 0;
}

TBibel *TWerkRepoHandler::werkOderFehler(uint8_t U)
{
    if (U > FAnzBib || !FBFeld[U]) {
        SetzeFehler(feKeinWerk);
        return nullptr;
    }
    return FBFeld[U].get();
}

// --- TVorBibHandler: construction and loading ------------------------------------------

TVorBibHandler::TVorBibHandler()
{
    // The hook is a single global, so an old handler has to be destroyed before a new one is
    // constructed. In the other order the destructor would replace the new handler's hook with the
    // empty one.
    GlobalDateienSchliessen = [] { DateienSchliessen(); };
}

TVorBibHandler::~TVorBibHandler()
{
    GlobalDateienSchliessen = [] {};
}

void TVorBibHandler::Reset()
{
    TMoveBibHandler::Reset();
    uTSK = uTSKPar = uKommentarWerk = uThemStw = 0;
    AnyHatTermin = AnyNeedAdress = AnyBibel = AnyLemma = false;
    AnzBibeln = AnzZusatzinfos = 0;
    AnyTis = {};
    NotAnyTis = {};
}

// Reset comes first so that nothing of an earlier load remains. AReihenfolgen is kept as a plain
// pointer and read later by reihenfolge(), so the caller must keep it alive as long as the handler
// uses it.
void TVorBibHandler::AInit(bool GenBax, bool BawRW, TReihenfolgen *AReihenfolgen)
{
    Reset();
    XReihenfolgen = AReihenfolgen;
    BawReadWrite = BawRW;
    BaxReadWrite = GenBax;
}

// Tries the program folder, the data folder and its KompProg subfolder in turn and puts the first
// index that opens without error into slot 0. If none does, the error becomes feDateiFehlt with
// the file name, whatever went wrong on the way.
void TVorBibHandler::CreateReferenz(const TBibPfade &Paths)
{
    PBibDesc desc = GlobalDescHandler->HoleBibDescAnhandBibNr(kBibNrReferenz);
    const QString data = Paths[size_t(exData)];
    const QString kandidaten[] = {Paths[size_t(exExe)], data,
                                  data.isEmpty() ? QString() : withDelimiter(data) + "KompProg"};
    std::unique_ptr<TBibel> objekt;
    for (const QString &k : kandidaten) {
        // Each pass first judges the result of the pass before. If the data folder's index opened
        // with an error, the pass for KompProg frees it, clears the error and tries again. The
        // result of the last candidate is judged after the loop.
        if (objekt && HoleFehler() == 0)
            break;
        if (objekt) {
            try {
                FreeNNil(objekt);
            } catch (const std::exception &) {
                objekt.reset();
            }
        }
        // Cleared after the failed object is freed, so that an error raised by the freeing does
        // not count against the next candidate.
        LoescheFehler();
        if (k.isEmpty())
            continue;
        const QString ordner = platform::findPathCaseInsensitive(platform::normalizeSeparators(k));
        if (ordner.isEmpty())
            continue;
        const QString datei = platform::findPathCaseInsensitive(withDelimiter(ordner)
                                                                + "referenz.bax");
        if (datei.isEmpty() || !QFileInfo(datei).isFile())
            continue;
        // Create can fail in two ways, by exception or by leaving an error number. The exception
        // is handled here, the number at the next pass or after the loop.
        try {
            objekt = makeOwned<TBibel>();
            objekt->Create(WerkMgr, ordner, false, desc);
        } catch (const ETavroException &) {
            objekt.reset();
        }
    }
    if (!objekt || HoleFehler() != 0) {
        objekt.reset();
        SetzeFehlerMitText(feDateiFehlt, QStringLiteral("referenz.bax"));
        return;
    }
    objekt->BibNr = kBibNrReferenz;
    objekt->Uebers = 0;
    SetBibel(0, std::move(objekt));
}

void TVorBibHandler::CreateMehrere(const IBibelCreateInfoItemListEx &Ausgaben,
                                   const TBibPfade &Paths)
{
    if (HoleFehler() != 0)
        return;
    // The list order fixes the slot order. CreateOne clears the error of a work that failed to
    // load unless it is feKeinSpeicher, so a single broken work does not end this loop, but lack
    // of memory or a full store does.
    for (int i = 0; i < Ausgaben.Count(); ++i) {
        const TBibelCreateInfoItem item = Ausgaben.Item(i);
        CreateOne(item.BibNr, item.PfadIndex, Paths);
        if (HoleFehler() != 0 || FAnzBib >= kMaxWerke)
            break;
    }
}

void TVorBibHandler::CreateOlb(TBibPfadeIndex Pfad, const TBibPfade &Paths)
{
    if (HoleFehler() != 0)
        return;
    // The same range 140 to 229 selects the TOlb classes in ErzeugeWerk; a change to one needs the
    // other. Numbers without a description are skipped by CreateOne.
    for (int32_t n = 140; n <= 229; ++n) {
        CreateOne(n, Pfad, Paths);
        if (HoleFehler() != 0 || FAnzBib >= kMaxWerke)
            break;
    }
}

void TVorBibHandler::CreateOne(int32_t ABibNr, TBibPfadeIndex P, const TBibPfade &Paths)
{
    // A number that is already loaded is skipped, so the first request for it wins. This lets
    // several lists name the same work without it taking two slots.
    if (ABibNr == kBibNrKeine || FAnzBib >= kMaxWerke || SucheUebersAnhandBibNr(ABibNr) != 0)
        return;
    PBibDesc desc = GlobalDescHandler->BibDescOderNull(ABibNr);
    if (!desc)
        return; // the catalogue does not know the number
    QString pfade;
    if (!WerkPfadeErmitteln(P, desc, Paths, pfade))
        return;
    std::unique_ptr<TBibel> objekt;
    // An exception is logged with its text and turned into an error number, so that it takes the
    // same way as a reported error below and does not leave the loading loops.
    try {
        objekt = ErzeugeWerk(ABibNr, desc, pfade);
    } catch (const std::exception &e) {
        objekt.reset();
        GlobalLog(
            QStringLiteral("Textausgabe %1: %2").arg(desc->Kompname, QString::fromUtf8(e.what())));
        SetzeFehler(feUngueltigerIndex);
    }
    if (HoleFehler() == 0 && objekt) {
        objekt->BibNr = ABibNr;
        AddOne(std::move(objekt));
    }
    // feKeinSpeicher is left pending on purpose of the loops: CreateMehrere and CreateOlb see it
    // and stop.
    const int32_t fe = HoleFehler();
    if (fe != 0 && fe != feKeinSpeicher) {
        // One missing or broken work does not stop the loading; the log keeps
        // what was skipped.
        GlobalLog(QStringLiteral("Textausgabe %1 nicht geladen: Fehler %2 %3")
                      .arg(desc->Kompname)
                      .arg(fe)
                      .arg(GlobalFehlerText.get()));
        GlobalFehlerNr = 0;
    }
}

// Builds the search list for one work, folders separated by ";". The entry for P comes first, then
// the work's own folder under each base path. False means that the work is to be skipped and sets
// no error.
bool TVorBibHandler::WerkPfadeErmitteln(TBibPfadeIndex P, const TBibDesc *Desc,
                                        const TBibPfade &Paths, QString &Pfade)
{
    Pfade.clear();
    if (!Desc || Desc->BibNr == 0 || Desc->Kompname.isEmpty()
        || Desc->Kompname.startsWith(QLatin1Char('X')))
        return false;
    const QString name = Desc->Kompname;
    if (!isValidComponentName(name)) {
        GlobalLog(QStringLiteral("Ungültiger Komponentenname übergangen: %1").arg(name));
        return false;
    }
    QString text;
    // exData stands for no folder of its own, since the data path is added below anyway. For other
    // indexes an empty entry or one starting with "*" rules the work out.
    if (P != exData) {
        const QString eintrag = Paths[size_t(P)];
        if (eintrag.isEmpty() || eintrag.startsWith(QLatin1Char('*')))
            return false;
        text = platform::normalizeSeparators(eintrag);
    }
    if (!text.isEmpty())
        text += QLatin1Char(';');
    // In either write mode the first work is looked for under the entry alone, without the
    // component folders. Once a work is loaded, FAnzBib is above 0 and the full list applies
    // again.
    if (!((BaxReadWrite || BawReadWrite) && FAnzBib == 0)) {
        // With the base path "/daten" and the name "abc" this appends "/daten/abc;". Empty base
        // paths are left out, as they would otherwise yield a folder under the root.
        auto dazu = [&](TBibPfadeIndex i, const QString &mitte) {
            const QString e = Paths[size_t(i)];
            if (!e.isEmpty())
                text += withDelimiter(e) + mitte + name + QLatin1Char(';');
        };
        dazu(exData, {});
        dazu(exAlt1, {});
        dazu(exAlt2, {});
        dazu(exInst, {});
        dazu(exInst, QStringLiteral("KompText/"));
        dazu(exEigen, {});
    }
    // One replace is not enough: ";;;" becomes ";;" in the first pass and ";" in the second.
    while (text.contains(QLatin1String(";;")))
        text.replace(QLatin1String(";;"), QLatin1String(";"));
    if (text.startsWith(QLatin1Char(';')))
        text.remove(0, 1);
    if (text.endsWith(QLatin1Char(';')))
        text.chop(1);
    // Lowering comes before resolving, because resolveFolders then puts back the real spelling of
    // the folders that exist. Done afterwards, it would break the paths on a case-sensitive file
    // system.
    Pfade = resolveFolders(text.toLower());
    return true;
}

// Derives a class name, lets the factory create the object and returns it, or null with an error
// set in most cases. Outside the range 140 to 229 Desc is used without a test, so it must not be
// null; CreateOne has checked it.
std::unique_ptr<TBibel> TVorBibHandler::ErzeugeWerk(int32_t ABibNr, PBibDesc Desc,
                                                    const QString &Pfade)
{
    QString klasse;
    if (ABibNr == 6 || ABibNr == 7 || ABibNr == 16) {
        klasse = QStringLiteral("TBibel%1").arg(ABibNr);
    } else if (ABibNr >= 140 && ABibNr <= 229) {
        if (!Desc)
            return nullptr;
        // The order decides when a description carries several of these flags: tis2TtEvt goes
        // before Greek, and Greek before Hebrew.
        if (Desc->Ist.Enthaelt(tis2TtEvt))
            klasse = QStringLiteral("TOlbEvtBibel");
        else if (Desc->Ist.Enthaelt(tis2Griechisch))
            klasse = QStringLiteral("TOlbGriechischBibel");
        else if (Desc->Ist.Enthaelt(tis2Hebraeisch))
            klasse = QStringLiteral("TOlbHebraeischBibel");
        else
            klasse = QStringLiteral("TOlbBibel");
    } else {
        GlobalFehlerText = Desc->Kompname;
        klasse = QStringLiteral("T") + Desc->Kompname;
    }
    const TRegistrierbaresWerkKlasse *k = GlobalWerkFabrik->GetClass(klasse);
    if (!k) {
        // The built-in classes come from the adapters too; a missing one is
        // reported like any unregistered class, so that loading goes on.
        SetzeFehlerMitText(feKeinWerk, QStringLiteral("GetClass") + Desc->Kompname);
        return nullptr;
    }
    std::unique_ptr<TRegistrierbaresWerk> roh = k->Erzeugen(WerkMgr, Pfade, BawReadWrite, Desc);
    // Ownership passes from roh to objekt only if the cast succeeds, and release() then prevents a
    // double delete. If the object is no TBibel, roh keeps it and destroys it on return.
    std::unique_ptr<TBibel> objekt(dynamic_cast<TBibel *>(roh.get()));
    if (objekt)
        roh.release();
    else if (roh)
        SetzeFehlerMitText(feKeinWerk, QStringLiteral("GetClass") + Desc->Kompname);
    // While BaxReadWrite is set, an index that is not open is no reason to reject the work, so
    // this error is dropped before the check below.
    if (BaxReadWrite && HoleFehler() == feIndexNichtGeoeffnet)
        GlobalFehlerNr = 0;
    if (objekt && HoleFehler() != 0) {
        try {
            FreeNNil(objekt);
        } catch (const std::exception &) {
            objekt.reset();
        }
        return nullptr;
    }
    // No object and no error is treated as lack of memory. CreateOne leaves that error pending, so
    // it ends the whole loading.
    if (!objekt && HoleFehler() == 0)
        SetzeFehler(feKeinSpeicher);
    return objekt;
}

// Has to run after the last work is added, because it gathers the totals and flags from the filled
// slots. Slot 0 is left out, so the reference index counts neither as a work nor towards the
// flags.
void TVorBibHandler::CreateAbschluss(bool /*CheckeReihenfolge*/)
{
    WerkSperre sperre;
    AnyTis = {};
    // NotAnyTis starts with every flag and loses those that are found, so it ends as the
    // complement of AnyTis. With works having flags {3} and {3, 5}, AnyTis is {3, 5} and NotAnyTis
    // is all the rest.
    for (int n = 0; n < kTextausgabenIstAnzahl; ++n)
        NotAnyTis.Einschliessen(n);
    AnzZusatzinfos = 0;
    for (int u = 1; u <= FAnzBib; ++u) {
        TBibel *w = FBFeld[size_t(u)].get();
        if (!w)
            continue;
        if (w->FDesc)
            w->BibNr = w->FDesc->BibNr;
        const TTextausgabenIstSet ist = w->Ist();
        for (int n = 0; n < kTextausgabenIstAnzahl; ++n)
            if (ist.Enthaelt(n)) {
                AnyTis.Einschliessen(n);
                NotAnyTis.Ausschliessen(n);
            }
        if (w->BibNr == 137)
            uKommentarWerk = uint8_t(u);
        if (w->BibNr == 341)
            uThemStw = uint8_t(u);
        if (!BibDescIst(w->FDesc, tis2NSynchronize)) {
            AnyBibel = true;
            ++AnzBibeln;
        }
        // If several works carry this flag, the one in the highest slot is kept.
        if (BibDescIst(w->FDesc, tis3OlbTypTsk))
            uTSK = uint8_t(u);
        if (w->KannLemmatisierung())
            AnyLemma = true;
        if (w->ZusatzInfosList)
            AnzZusatzinfos += w->ZusatzInfosList->Anzahl();
    }
    AnyNeedAdress = AnyTis.Enthaelt(tis4Adress);
    AnyHatTermin = AnyTis.Enthaelt(tis4Termin);
}

// Closes the texts but keeps the works in their slots. The loop begins at 1, so the reference
// index is not closed here.
void TVorBibHandler::CloseFiles()
{
    WerkSperre sperre;
    for (int u = 1; u <= FAnzBib; ++u)
        if (FBFeld[size_t(u)])
            FBFeld[size_t(u)]->close_text();
}

void TVorBibHandler::ResetAllBearbeitet()
{
    WerkSperre sperre;
    for (int u = 1; u <= FAnzBib; ++u)
        if (FBFeld[size_t(u)])
            FBFeld[size_t(u)]->Bearbeitet = false;
}

void TVorBibHandler::MakeBax(uint8_t U, const QString &Pass, bool tmp)
{
    WerkSperre sperre;
    if (TBibel *w = werkOderFehler(U))
        w->MakeBax(Pass, tmp);
}

// Format is a bit mask: 1 prints the count, 2 a notice if the list is empty, 4 the start of each
// range. With 7 and an empty list the count and the notice appear.
void TVorBibHandler::DumpListe(TOperatorenStellenListe &SL, int Format)
{
    if (Format & 1)
        std::printf("%s %d\n", holeText(13040516).toUtf8().constData(), SL.Count());
    if (SL.Count() == 0 && (Format & 2))
        std::printf("%s\n", holeText(13040517).toUtf8().constData());
    if (Format & 4) {
        for (int i = 0; i < SL.Count(); ++i)
            std::printf("%s\n",
                        HoleStelleBezeichnung(SL.GetAlsBereich(i).Von).toUtf8().constData());
    }
}

// --- TVorBibHandler: lookups -----------------------------------------------------------

uint8_t TVorBibHandler::SucheUebersAnhandBibNr(int32_t Nr)
{
    WerkSperre sperre;
    return FWerkRepository->Get(Nr);
}

// Prefers the exact number, then goes through every group that contains it and returns the first
// loaded member. The result is a slot, or 0 if nothing fits.
uint8_t TVorBibHandler::SucheUebersAnhandBibNrMitAlternative(int32_t Nr)
{
    if (Nr == 0)
        return 0;
    WerkSperre sperre;
    if (const uint8_t u = FWerkRepository->Get(Nr))
        return u;
    size_t i = 0;
    while (i < kAlternativeAnzahl && kAlternativeBibNrTabelle[i] != -1) {
        if (kAlternativeBibNrTabelle[i] != Nr) {
            ++i;
            continue;
        }
        // Goes back to the start of the group because the newest edition stands there. The table
        // begins with 0, which stops the search at the latest.
        size_t start = i;
        while (start > 0 && kAlternativeBibNrTabelle[start - 1] != 0)
            --start;
        size_t j = start;
        for (; kAlternativeBibNrTabelle[j] > 0; ++j)
            if (const uint8_t u = FWerkRepository->Get(kAlternativeBibNrTabelle[j]))
                return u;
        // The search goes on because a number can be in more than one group. For 58 the group from
        // 138 to 1 is tried first; if none of it is loaded, the group starting with 334, 303
        // follows.
        i = j + 1; // after the group's closing 0
    }
    return 0;
}

// Gives the newest number of the first group with Nr, whether or not that work is loaded: 81 gives
// 243, and 58 gives 138. Numbers outside the table give 0. Nr must be positive, since 0 would
// match a separator.
int32_t TVorBibHandler::SucheNeuesteAlternativeBibNr(int32_t Nr)
{
    if (Nr <= 0)
        return 0;
    for (size_t i = 1; i < kAlternativeAnzahl && kAlternativeBibNrTabelle[i] != -1; ++i) {
        if (kAlternativeBibNrTabelle[i] != Nr)
            continue;
        size_t start = i;
        while (kAlternativeBibNrTabelle[start - 1] != 0)
            --start;
        return kAlternativeBibNrTabelle[start];
    }
    return 0;
}

// The comparison is exact, including case. 0 means not found, which is unambiguous because the
// search begins at slot 1.
uint8_t TVorBibHandler::SucheUebersAnhandKompname(const QString &S)
{
    WerkSperre sperre;
    for (int u = 1; u <= FAnzBib; ++u)
        if (FBFeld[size_t(u)] && FBFeld[size_t(u)]->HoleKompname() == S)
            return uint8_t(u);
    return 0;
}

uint8_t TVorBibHandler::SucheUebersAnhandLangname(const QString &S)
{
    WerkSperre sperre;
    for (int u = 1; u <= FAnzBib; ++u)
        if (FBFeld[size_t(u)] && FBFeld[size_t(u)]->HoleLangname() == S)
            return uint8_t(u);
    return 0;
}

// Picks the slot in which Bible passages are looked up for a work. The lookups called here take
// WerkSperre again on the same thread, so the lock has to allow nesting.
uint8_t TVorBibHandler::SucheUebersFuerBibelstellensuche(const TBibDesc *ADesc, uint8_t AKonNr)
{
    WerkSperre sperre;
    if (!ADesc)
        return 0;
    // 255 skips the work's own choice. Otherwise the loaded work, or an alternative edition of it,
    // names a Bible number for AKonNr; if that is not loaded either, the general steps follow.
    if (AKonNr != 255) {
        const uint8_t u = SucheUebersAnhandBibNrMitAlternative(ADesc->BibNr);
        if (u >= 1 && u <= FAnzBib && FBFeld[u]) {
            const int32_t nr = FBFeld[u]->BibelFuerBibelstellensuche(AKonNr);
            if (nr > 0)
                if (const uint8_t r = SucheUebersAnhandBibNrMitAlternative(nr))
                    return r;
        }
    }
    // Each step is tried in turn until one finds a loaded work.
    uint8_t r = 0;
    if (ADesc->Ist.Enthaelt(9))
        r = SucheUebersAnhandBibNrMitAlternative(100);
    if (r == 0 && ADesc->Ist.Enthaelt(10))
        r = SucheUebersAnhandBibNrMitAlternative(302);
    if (r == 0 && !ADesc->Ist.Enthaelt(tis2StelleNDef))
        r = SucheUebersAnhandBibNrMitAlternative(ADesc->BibNr);
    if (r != 0)
        return r;
    // Last resort, used when no step above found a loaded work: 29, then 2, each with its
    // alternatives. If these are absent too, the result is 0.
    r = SucheUebersAnhandBibNrMitAlternative(29);
    if (r == 0)
        r = SucheUebersAnhandBibNrMitAlternative(2);
    return r;
}

bool TVorBibHandler::IstTis(uint8_t U, int Flag)
{
    WerkSperre sperre;
    if (U == 0 || U > FAnzBib || !FBFeld[U]) {
        SetzeFehler(feKeinWerk);
        return false;
    }
    if (Flag >= kTextausgabenIstAnzahl)
        return false;
    return FBFeld[U]->Ist().Enthaelt(Flag);
}

// The qualified name calls the TDescObjekt version directly, even where a derived class overrides
// DescIst.
bool TVorBibHandler::DescIst(uint8_t U, int Flag)
{
    WerkSperre sperre;
    return GetBibel(U)->TDescObjekt::DescIst(Flag);
}

uint32_t TVorBibHandler::HoleTextarten()
{
    WerkSperre sperre;
    uint32_t t = 0;
    for (int u = 1; u <= FAnzBib; ++u)
        if (FBFeld[size_t(u)] && FBFeld[size_t(u)]->FDesc)
            t |= FBFeld[size_t(u)]->FDesc->Textarten;
    return t;
}

bool TVorBibHandler::IstAusgabeEgDa()
{
    WerkSperre sperre;
    for (int u = 1; u <= FAnzBib; ++u) {
        const int32_t n = FBFeld[size_t(u)] ? FBFeld[size_t(u)]->BibNr : 0;
        // These are the two number ranges that the table above pairs as editions of the same text,
        // from 530 with 30 up to 545 with 45.
        if ((n >= 30 && n <= 45) || (n >= 530 && n <= 545))
            return true;
    }
    return false;
}

bool TVorBibHandler::IstWortnummernWerk(uint8_t U)
{
    WerkSperre sperre;
    if (U == 0 || U > FAnzBib || !FBFeld[U] || !FBFeld[U]->FDesc)
        return false;
    // The number is taken from the description, not from the work's own BibNr. A work without a
    // description therefore gives false, and no error is set.
    const int32_t n = FBFeld[U]->FDesc->BibNr;
    return n == 11 || n == 104 || n == 109 || n == 138;
}

bool TVorBibHandler::IstCDROMEingebunden()
{
    WerkSperre sperre;
    for (int u = 1; u <= FAnzBib; ++u) {
        const int32_t n = FBFeld[size_t(u)] ? FBFeld[size_t(u)]->BibNr : 0;
        if (n >= 40000 && n <= 40999)
            return true;
    }
    return false;
}

// The pointer remains owned by the list that was passed to AInit. Null means that there is no list
// or that Nr is past its end.
IReihenfolge *TVorBibHandler::reihenfolge(uint8_t Nr) const
{
    if (!XReihenfolgen || Nr >= XReihenfolgen->size())
        return nullptr;
    return (*XReihenfolgen)[Nr].get();
}

// --- the load driven by the main window ----------------------------------------------------

std::vector<const TBibDesc *> TextkomponentenAusKomponentenliste(const QStringList &Zeilen)
{
    std::vector<const TBibDesc *> liste;
    for (const QString &zeile : Zeilen) {
        if (zeile.isEmpty() || zeile.startsWith(QLatin1Char(';')))
            continue;
        // For "abc=x,0" the name is "abc" and the component is off, because "0" follows the first
        // comma. "abc=x,1" is on, and so is "abc", where the whole line is the name. Just one
        // character is examined, so ",05" counts as off too.
        const qsizetype e = zeile.indexOf(QLatin1Char('='));
        const qsizetype c = zeile.indexOf(QLatin1Char(','));
        const QString name = e >= 0 ? zeile.left(e) : zeile;
        const bool an = !(c >= 0 && c + 1 < zeile.size() && zeile.at(c + 1) == QLatin1Char('0'));
        if (!an || name.isEmpty())
            continue;
        if (!isValidComponentName(name)) {
            GlobalLog(QStringLiteral("Ungültiger Komponentenname übergangen: %1").arg(name));
            continue;
        }
        const TBibDesc *d = GlobalDescHandler->SucheDescAnhandKompname(name);
        // The description found must bear the requested name, apart from case, and a number from 1
        // to 9999. Duplicate lines stay in the list; CreateOne skips the second load.
        if (!d || d->BibNr <= 0 || d->BibNr >= 10000
            || d->Kompname.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        liste.push_back(d);
    }
    return liste;
}

std::shared_ptr<IBibelCreateInfoItemListEx> BibelnAusKomponentenliste(const QStringList &Zeilen)
{
    auto liste = CreateBibelCreateInfoItemListEx();
    for (const TBibDesc *d : TextkomponentenAusKomponentenliste(Zeilen))
        liste->AddForData(d->BibNr);
    return liste;
}

// Leaves the ini object positioned on this section, so a caller that reads on must set its own
// section again.
QStringList KomponentenzeilenAusIni(IIni &Ini)
{
    QStringList zeilen;
    Ini.SetCurSubKey(QStringLiteral("Komponenten32"));
    Ini.ReadSectionValues(zeilen);
    return zeilen;
}

// Works requested on each load, whatever the component list says. WerkeLaden loads them last, so a
// number already loaded from the component list keeps that copy and its slot.
std::shared_ptr<IBibelCreateInfoItemListEx> FesteBibelnListe()
{
    auto liste = CreateBibelCreateInfoItemListEx();
    liste->AddX(2, TBibPfadeIndex(5));
    liste->AddX(96, TBibPfadeIndex(5));
    liste->AddX(16, TBibPfadeIndex(4));
    liste->AddX(20, TBibPfadeIndex(6));
    liste->AddX(14, TBibPfadeIndex(6));
    liste->AddX(19, TBibPfadeIndex(7));
    liste->AddX(18, TBibPfadeIndex(8));
    liste->AddX(6, exAndere);
    liste->AddX(5, exAndere);
    liste->AddX(7, exAndere);
    return liste;
}

TBibHandler *WerkeLaden(const QStringList &Komponentenzeilen, const TBibPfade &Paths,
                        TReihenfolgen *AReihenfolgen, bool CheckeReihenfolge)
{
    // A pending error would make CreateMehrere and CreateOlb return at once, so the state is
    // cleared first. The old handler is taken down before the new one is set up.
    LoescheFehler();
    DoneBibHandler();
    const auto komponenten = BibelnAusKomponentenliste(Komponentenzeilen);
    const auto fest = FesteBibelnListe();
    TBibHandler *h = InitBibHandler(false, false, AReihenfolgen);
    h->CreateReferenz(Paths);
    if (HoleFehler() == feDateiFehlt)
        GlobalLog(QStringLiteral("referenz.bax nicht gefunden"));
    // A missing reference index does not stop the works from loading.
    const int32_t referenzFehler = HoleFehler();
    const QString referenzText = GlobalFehlerText.get();
    // Number and text are saved above and the number is cleared, since otherwise the load calls
    // below would do nothing.
    GlobalFehlerNr = 0;
    h->CreateMehrere(*komponenten, Paths);
    h->CreateOlb(exOLB, Paths);
    h->CreateMehrere(*fest, Paths);
    h->CreateAbschluss(CheckeReihenfolge);
    if (HoleFehler() == feIndexNichtGeoeffnet)
        GlobalFehlerNr = 0;
    // The reference error is reported again at the end, but an error from loading the works takes
    // precedence.
    if (HoleFehler() == 0 && referenzFehler != 0)
        SetzeFehlerMitText(referenzFehler, referenzText);
    // Called last, when the slots, the totals and the error state are final.
    if (GlobalNachWerkeGeladen)
        GlobalNachWerkeGeladen();
    return h;
}
