// The top of the handler chain, the work manager the works call back through,
// and the program-wide creation and release of the handler.

#include "bibhandler/handler/bib_handler.h"

#include "bibhandler/handler/name_lists.h"

#include "core/code_pages.h"
#include "core/vocabulary/base_object.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "core/vocabulary/work_catalogue.h"
#include "textengine/works/work_factory.h"

TBibHandler *GlobalBibHandler = nullptr;

namespace {

// Owns the handler GlobalBibHandler points to; both are set by InitBibHandler
// and cleared by DoneBibHandler. A handler still loaded when the program ends
// is not freed: by then the per-thread error state its works write while they
// close is gone.
struct BibHandlerOwner {
    std::unique_ptr<TBibHandler> handler;
    ~BibHandlerOwner() { (void)handler.release(); }
};
BibHandlerOwner bibHandlerOwner;

// The empty work handed out in place of a missing one: it holds no text, so
// callers that ignore error 15 neither crash nor act on the reference index.
class HandlerLeeresWerk : public TBibel {
public:
    void FirstBuch(TStelle &) override {}
    void LastBuch(TStelle &) override {}
    void NextBuch(TStelle &) override {}
    void PrevBuch(TStelle &) override {}
    void NextKapitel(TStelle &) override {}
    void PrevKapitel(TStelle &) override {}
    void FirstKapitel(TStelle &) override {}
    void LastKapitel(TStelle &) override {}
    void FirstVers(TStelle &) override {}
    void LastVers(TStelle &) override {}
    void NextVers(TStelle &) override {}
    void PrevVers(TStelle &) override {}
    void FirstStelle(TStelle &) override {}
    void HoleStelleInhaltEinzelA(TTextAnsi &Daten, const TStelle &) override { Daten.Leeren(); }
    void HoleStelleInhaltEinzelU(TTextUni &Daten, const TStelle &) override { Daten.Leeren(); }
    void HoleStelleInhaltEinzelZA(TTextAnsi &Daten, const TStelle &, bool) override
    {
        Daten.Leeren();
    }
    void HoleStelleInhaltEinzelZU(TTextUni &Daten, const TStelle &, bool) override
    {
        Daten.Leeren();
    }
    bool StelleOK(const TStelle &) override
    {
        SetzeFehler(feKeinWerk);
        return false;
    }
    void Free() override {} // owned by the handler
};

} // namespace

TBibel *TWerkRepoHandler::leeresWerk()
{
    if (!FLeeresWerk) {
        FLeeresWerk = makeOwned<HandlerLeeresWerk>();
        FLeeresWerk->FDesc = nullptr;
    }
    return FLeeresWerk.get();
}

void TKonHandler::AInit(bool GenBax, bool BawRW, TReihenfolgen *AReihenfolgen)
{
    TVorBibHandler::AInit(GenBax, BawRW, AReihenfolgen);
    KonReset();
}

void TKonHandler::KonReset()
{
    RekAusdruck.clear();
    RekU = RekStellen = RekBHS = 0;
    RekI = 0;
    AktBaw = nullptr;
    Namenliste.clear();
    // The list as the loader found it; the program data archive's list
    // counts as much as a personal one, though the loader reports it as
    // not found among the user's files.
    QStringList liste;
    if (GlobalLadeModulDateiInListe)
        GlobalLadeModulDateiInListe(QStringLiteral("Namenliste.txt"), nullptr, liste);
    if (!liste.isEmpty()) {
        namenlisteSortieren(liste);
        Namenliste = liste;
    }
    ThemStichwSuche.reset();
}

TBibHandler::TBibHandler()
{
    WerkMgr = this;
    if (HoleFehler() == 0)
        GlobalFehlerIo = 0;
}

TBibHandler::~TBibHandler()
{
    Namenliste.clear();
    WerkMgr = nullptr;
    freeWorks();
}

IWerk *TBibHandler::CreateWerk(const QString &AName, const QString &Pfad, bool RW)
{
    TDescHandler &dh = *GlobalDescHandler;
    PBibDesc desc = dh.HoleBibDesc(dh.SucheDescNrAnhandKompname(AName));
    const TRegistrierbaresWerkKlasse *k = GlobalWerkFabrik->GetClass(QStringLiteral("T") + AName);
    if (!k) {
        SetzeFehlerMitText(feKeinWerk, QStringLiteral("GetClass") + AName);
        return nullptr;
    }
    std::unique_ptr<TRegistrierbaresWerk> roh;
    try {
        roh = k->Erzeugen(WerkMgr, Pfad, RW, desc);
    } catch (const std::exception &) {
        SetzeFehler(feUngueltigerIndex);
        return nullptr;
    }
    auto *bibel = dynamic_cast<TBibel *>(roh.get());
    if (!bibel) {
        SetzeFehlerMitText(feKeinWerk, QStringLiteral("GetClass") + AName);
        return nullptr;
    }
    roh.release();
    return bibel;
}

std::unique_ptr<TOperatorenStellenListe>
TBibHandler::AlsEinzelListe(TOperatorenStellenListe &AListe)
{
    auto neu = std::make_unique<TOperatorenStellenListe>();
    StellenlisteBereicheWeg(*neu, AListe);
    return neu;
}

bool TBibHandler::ReferenzStelleOK(const TStelle &St)
{
    WerkSperre sperre;
    if (!ReferenzGeladen()) {
        SetzeFehler(feKeinWerk);
        return false;
    }
    TStelle s = St;
    s.U = 0;
    FBFeld[0]->StelleOK(s);
    return HoleFehler() == 0;
}

// Works call this from a worker thread as well: the lock costs nothing when
// the caller already holds it.
QString TBibHandler::BibelstelleUmkodierenBaw(uint8_t U, const QString &W)
{
    WerkSperre sperre;
    if (U > FAnzBib || !FBFeld[U]) {
        SetzeFehler(feKeinWerk);
        return ReferenzGeladen() ? FBFeld[0]->BibelstelleUmkodieren(W) : W;
    }
    return FBFeld[U]->BibelstelleUmkodieren(W);
}

QByteArray TBibHandler::HoleZusatzinfos(const TStelle &St)
{
    WerkSperre sperre;
    QByteArray ergebnis;
    const bool absaetze = IstTis(St.U, tis3HatAbsaetze);
    LoescheFehler();
    for (int u = 1; u <= FAnzBib; ++u) {
        TBibel *w = FBFeld[size_t(u)].get();
        if (!w || !w->ZusatzInfosList)
            continue;
        for (int c = 1; c <= w->ZusatzInfosList->Anzahl(); ++c) {
            const QString item = w->ZusatzInfosList->Items(c, St);
            if (item.isEmpty())
                continue;
            if (!ergebnis.isEmpty()) {
                if (absaetze) {
                    ergebnis.append(char(31));
                    ergebnis.append(char(222));
                } else {
                    ergebnis.append(char(29));
                }
            }
            ergebnis.append(unicodeToAnsi(item));
        }
    }
    if (!ergebnis.isEmpty())
        ergebnis.prepend(char(13));
    return ergebnis;
}

bool TBibHandler::StelleSeparat(const TStelle &Stelle)
{
    WerkSperre sperre;
    if (Stelle.U > FAnzBib || !FBFeld[Stelle.U]) {
        SetzeFehler(feKeinWerk);
        return false;
    }
    TStelle std = Stelle;
    std.B = FBFeld[Stelle.U]->BuchnrStd(Stelle.B);
    const bool ok = ReferenzStelleOK(std);
    const bool separat = !ok || FBFeld[Stelle.U]->TDescObjekt::DescIst(tis2EigNotizen);
    LoescheFehler();
    return separat;
}

// Passage keys: "$" + Bible number, book, chapter, verse as two hexadecimal
// digits each, "%" with four digits for the number above 255, the label for
// the reference index and the liturgy books.
QString TBibHandler::StelleZuNotizString(const TStelle &Stelle)
{
    // A slot above the works is keyed by the reference index, as slot 0 is;
    // the label is taken before the error is set, which would stop it.
    if (Stelle.U > FAnzBib && FBFeld[0]) {
        TStelle st = Stelle;
        st.U = 0;
        const QString label = FBFeld[0]->HoleStelleBezeichnung(st);
        SetzeFehler(feKeinWerk);
        return label;
    }
    TBibel *w = HoleWerkObjekt(Stelle.U);
    const int32_t nr = w->BibNr;
    auto hex = [](int v, int n) {
        return QStringLiteral("%1").arg(v, n, 16, QLatin1Char('0')).toUpper();
    };
    if (Stelle.U == 0 || nr == 81 || nr == 93 || nr == 123 || nr == 243 || nr <= 0)
        return w->HoleStelleBezeichnung(Stelle);
    if (nr <= 255)
        return QStringLiteral("$") + hex(nr, 2) + hex(Stelle.B, 2) + hex(Stelle.K, 2)
               + hex(Stelle.V, 2);
    return QStringLiteral("%") + hex(nr, 4) + hex(Stelle.B, 2) + hex(Stelle.K, 2)
           + hex(Stelle.V, 2);
}

// Reads a passage key back; the "$" and "%" forms leave SL alone, a label is
// parsed into SL. A key of a work that is not loaded is error 233 with the
// work's component name.
void TBibHandler::NotizStringZuStelle(const QString &S, TStelle &Stelle,
                                      TOperatorenStellenListe &SL)
{
    WerkSperre sperre;
    auto fehlerhaft = [&]() {
        Stelle = kStelleUndefiniert;
        SetzeFehlerMitText(236, S);
    };
    auto nichtGeladen = [&](int32_t nr) {
        Stelle = kStelleUndefiniert;
        const TBibDesc *d = GlobalDescHandler->BibDescOderNull(nr);
        SetzeFehlerMitText(233, d ? d->Kompname : QString::number(nr));
    };
    try {
        if (S.startsWith(QLatin1Char('#'))) {
            Stelle.U = SucheUebersAgende();
            if (Stelle.U == 0) {
                nichtGeladen(243);
                return;
            }
            QString s = S;
            TPreHandler::StellenAngabe2ListeU(s, Stelle, SL, 0);
            return;
        }
        int nrLaenge = 0;
        if (S.startsWith(QLatin1Char('$')))
            nrLaenge = 2;
        else if (S.startsWith(QLatin1Char('%')))
            nrLaenge = 4;
        if (nrLaenge == 0) {
            QString s = S;
            TPreHandler::StellenAngabe2ListeU(s, Stelle, SL, 0);
            return;
        }
        // A short "%" key is refused like a short "$" key, never read past its end.
        if (S.size() < 1 + nrLaenge + 6) {
            fehlerhaft();
            return;
        }
        int werte[4] = {};
        const int laengen[4] = {nrLaenge, 2, 2, 2};
        int pos = 1;
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            const QString feld = S.mid(pos, laengen[i]);
            werte[i] = feld.toInt(&ok, 16);
            if (!ok || feld.contains(QLatin1Char('-')) || feld.contains(QLatin1Char('+'))) {
                fehlerhaft();
                return;
            }
            pos += laengen[i];
        }
        const uint8_t u = SucheUebersAnhandBibNrMitAlternative(werte[0]);
        if (u == 0) {
            nichtGeladen(werte[0]);
            return;
        }
        Stelle = TStelle::Create(u, uint8_t(werte[1]), uint8_t(werte[2]), uint8_t(werte[3]));
    } catch (const std::exception &) {
        fehlerhaft();
    }
}

void TBibHandler::ReferenzStAngabe2Liste(const QString &S, TStelle &Default,
                                         TOperatorenStellenListe &SL, int Kv)
{
    WerkSperre sperre;
    if (!ReferenzGeladen()) {
        SetzeFehler(feKeinWerk);
        return;
    }
    QByteArray a = unicodeToAnsi(S);
    FBFeld[0]->AnsiStAngabe2Liste(a, Default, Kv, SL);
}

// --- program-wide --------------------------------------------------------------------------

TBibHandler *InitBibHandler(bool GenBax, bool BawRW, TReihenfolgen *AReihenfolgen)
{
    if (!GlobalBibHandler) {
        bibHandlerOwner.handler = makeOwned<TBibHandler>();
        GlobalBibHandler = bibHandlerOwner.handler.get();
    }
    GlobalBibHandler->AInit(GenBax, BawRW, AReihenfolgen);
    return GlobalBibHandler;
}

std::function<void()> GlobalVorWerkeFreigeben;
std::function<void()> GlobalNachWerkeGeladen;

void DoneBibHandler()
{
    if (!GlobalBibHandler)
        return;
    if (GlobalVorWerkeFreigeben)
        GlobalVorWerkeFreigeben();
    GlobalBibHandler = nullptr;
    try {
        FreeNNil(bibHandlerOwner.handler);
    } catch (const std::exception &) {
        // A failure while freeing leaves nothing to undo.
    }
}

void DateienSchliessen()
{
    if (GlobalBibHandler)
        GlobalBibHandler->CloseFiles();
}
