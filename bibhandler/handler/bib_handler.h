#pragma once
// The Bible handler: the one object through which the program reaches the
// loaded text works. Slot 0 holds the reference index "referenz.bax", slots
// 1..255 the works in the order they were requested. A slot number is valid
// only until the next reload: anything kept across reloads names a work by its
// Bible number.
//
// One class chain, one concern per level; only TBibHandler is instantiated.
// Every call that reaches a loaded work holds the works lock, so a worker
// thread may call the handler beside the user-interface thread.

#include "textengine/works/bible_work.h"
#include "core/vocabulary/link_info.h"
#include "core/vocabulary/translation_order.h"
#include "core/vocabulary/verse_address.h"
#include "core/vocabulary/work_descriptor.h"
#include "textengine/works/null_work.h"
#include "textengine/lists/verse_list.h"
#include "textengine/works/work_manager.h"
#include "textengine/works/work_repository.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// --- The list of works to load -------------------------------------------------

struct TBibelCreateInfoItem {
    int32_t BibNr = 0;
    TBibPfadeIndex PfadIndex = exData;
};

class IBibelCreateInfoItemListEx {
public:
    virtual ~IBibelCreateInfoItemListEx() = default;
    virtual void AddX(int32_t Ausgabe, TBibPfadeIndex Index) = 0;
    virtual void AddForData(int32_t ABibNr) = 0;
    virtual int Count() const = 0;
    virtual TBibelCreateInfoItem Item(int Index) const = 0;
};

class VBibelCreateInfoItemListEx : public IBibelCreateInfoItemListEx {
public:
    void AddX(int32_t Ausgabe, TBibPfadeIndex Index) override
    {
        FItems.push_back({Ausgabe, Index});
    }
    void AddForData(int32_t ABibNr) override { AddX(ABibNr, exData); }
    int Count() const override { return int(FItems.size()); }
    TBibelCreateInfoItem Item(int Index) const override { return FItems.at(size_t(Index)); }

private:
    std::vector<TBibelCreateInfoItem> FItems;
};

std::shared_ptr<IBibelCreateInfoItemListEx> CreateBibelCreateInfoItemListEx();

// --- The chain -------------------------------------------------------------------

class TThreadBibHandler : public TTavroBaseObject {
public:
    // The reset step of a new load; the levels above extend it.
    virtual void Reset() {}
};

class TWerkRepoHandler : public TThreadBibHandler {
public:
    TWerkRepoHandler();
    ~TWerkRepoHandler() override;

    void Reset() override;

    // The object of slot U; an invalid slot (or an empty slot 0) gives the
    // empty work with error 15, never nothing.
    TBibel *HoleWerkObjekt(uint8_t U);
    void SetBibel(uint8_t U, std::unique_ptr<TBibel> Bibel);
    void AddOne(std::unique_ptr<TBibel> PB);
    TBibel *GetBibel(uint8_t U) { return HoleWerkObjekt(U); }
    TBibel *GetBibel0() { return FBFeld[0] ? FBFeld[0].get() : leeresWerk(); }
    TBibel *GetTextObjekt(uint8_t U) { return GetBibel(U); }
    IWerk *GetReferenz() { return Get_Werk(0); }
    IWerk *Get_Werk(uint8_t U);
    IWerk *Get_Werk0(uint8_t U);
    int32_t BibNrAnhandUebers(uint8_t U);
    bool UebersDa(uint8_t U) const { return U >= 1 && U <= FAnzBib; }
    bool UebersOk(uint8_t U) const { return U <= FAnzBib; }
    TAnzBib AnzBib() const { return FAnzBib; }
    // True when slot 0 holds the reference index.
    bool ReferenzGeladen() const { return bool(FBFeld[0]); }
    // The repository that maps Bible numbers to slots (for passage streams).
    std::shared_ptr<IWerkRepository> WerkRepository() const { return FWerkRepository; }

protected:
    TBibel *leeresWerk();
    // The work of a valid slot, nullptr (error 15) otherwise; for the
    // delegating operations, which give their neutral result instead.
    TBibel *werkOderFehler(uint8_t U);
    void freeWorks();

    TAnzBib FAnzBib = 0;
    std::shared_ptr<IWerkRepository> FWerkRepository;
    std::array<std::unique_ptr<TBibel>, 256> FBFeld;
    std::unique_ptr<TBibel> FLeeresWerk;
    // The empty work handed out as IWerk.
    TNullBibel FNullWerk;
};

class TBibelWrapperHandler : public TWerkRepoHandler {
public:
    bool BuchDa(uint8_t U, uint8_t B);
    uint8_t BuchnrStd(uint8_t U, uint8_t B);
    uint8_t BuchnrSpez(uint8_t U, uint8_t B);
    void HoleBuchBereich(uint8_t &Min, uint8_t &Max, uint8_t U);
    void HoleKapitelBereich(uint8_t &Min, uint8_t &Max, const TStelle &St);
    void HoleVersBereich(uint8_t &Min, uint8_t &Max, const TStelle &St);
    QString HoleBuchbezeichnung(const TStelle &St);
    QString HoleBuchLangname(const TStelle &St);
    QString HoleKapitelbezeichnung(const TStelle &St);
    QString HoleVersbezeichnung(const TStelle &St);
    QString HoleStelleBezeichnung(const TStelle &St);
    QString HoleKompname(uint8_t U);
    QString HoleName(uint8_t U);
    QString HoleTextkuerzel(uint8_t U);
    void HoleTestament(uint8_t U, TTestament Testament, TStellenBereich &Bereich);
    QString HoleTestamentBez(uint8_t U, TTestament Testament, bool Lang);
    void HoleStelleInhaltEinzelH(TTextAnsi &Daten, const TStelle &St, bool Zusatzinfo);
    void HoleStelleInhaltEinzelH(TTextUni &Daten, const TStelle &St, bool Zusatzinfo);
    void StelleOK(const TStelle &St);
    TStelle StelleStandard(const TStelle &St);
    TStelle StelleSpeziell(const TStelle &St);
    uint8_t Symbole(const TStelle &St);
    int32_t VersAbstand(const TStelle &St1, const TStelle &St2);
};

class TMoveBibHandler : public TBibelWrapperHandler {
public:
    void FirstBuch(TStelle &St);
    void LastBuch(TStelle &St);
    void FirstKapitel(TStelle &St);
    void LastKapitel(TStelle &St);
    void FirstVers(TStelle &St);
    void LastVers(TStelle &St);
    void FirstStelle(TStelle &St);
    void LastStelle(TStelle &St);
};

class TVorBibHandler : public TMoveBibHandler {
public:
    TVorBibHandler();
    ~TVorBibHandler() override;

    void AInit(bool GenBax, bool BawRW, TReihenfolgen *AReihenfolgen);
    void Reset() override;

    // --- loading --------------------------------------------------------------
    void CreateReferenz(const TBibPfade &Paths);
    void CreateMehrere(const IBibelCreateInfoItemListEx &Ausgaben, const TBibPfade &Paths);
    void CreateOlb(TBibPfadeIndex Pfad, const TBibPfade &Paths);
    void CreateOne(int32_t ABibNr, TBibPfadeIndex P, const TBibPfade &Paths);
    virtual void CreateAbschluss(bool CheckeReihenfolge);
    void CloseFiles();
    void ResetAllBearbeitet();
    void MakeBax(uint8_t U, const QString &Pass, bool tmp);
    void DumpListe(TOperatorenStellenListe &SL, int Format);
    // The candidate-folder text of a work; false when the work is to be
    // skipped without error.
    bool WerkPfadeErmitteln(TBibPfadeIndex P, const TBibDesc *Desc, const TBibPfade &Paths,
                            QString &Pfade);

    // --- lookups ----------------------------------------------------------------
    uint8_t SucheUebersAnhandBibNr(int32_t Nr);
    bool UebersDaAnhandBibNr(int32_t Nr) { return SucheUebersAnhandBibNr(Nr) != 0; }
    uint8_t SucheUebersAnhandBibNrMitAlternative(int32_t Nr);
    static int32_t SucheNeuesteAlternativeBibNr(int32_t Nr);
    uint8_t SucheUebersAgende() { return SucheUebersAnhandBibNrMitAlternative(243); }
    uint8_t SucheUebersAnhandKompname(const QString &S);
    uint8_t SucheUebersAnhandLangname(const QString &S);
    uint8_t SucheUebersFuerBibelstellensuche(const TBibDesc *ADesc, uint8_t AKonNr);
    bool IstTis(uint8_t U, int Flag);
    bool IstTisAny(int Flag) const
    {
        return Flag < kTextausgabenIstAnzahl && AnyTis.Enthaelt(Flag);
    }
    bool DescIst(uint8_t U, int Flag);
    uint32_t HoleTextarten();
    bool IstAusgabeEgDa();
    bool IstWortnummernWerk(uint8_t U);
    bool IstCDROMEingebunden();

    // --- navigation over the work's order and over two works -----------------------
    void NextBuch(TStelle &St);
    void PrevBuch(TStelle &St);
    void NextKapitel(TStelle &St);
    void PrevKapitel(TStelle &St);
    void NextVers(TStelle &St);
    void PrevVers(TStelle &St);
    void StelleAnhandNr(TStelle &St, int32_t Nr);
    virtual void StelleKorrigieren(TStelle &St);
    uint8_t BuchnrSpez2Spez(uint8_t USrc, uint8_t UDst, uint8_t B);
    QString HoleBereichbezeichnung(const TStelle &Von, const TStelle &Bis);
    QString HoleTitelbezeichnung(uint8_t U, const TStelle &St, bool Lang);
    QString Titelbezeichnung(uint8_t U, const TStelle &St, bool Lang)
    {
        return HoleTitelbezeichnung(U, St, Lang);
    }
    void HoleVersTextArt(TTextAnsi &Daten, const TStelle &St, uint32_t Arten, bool Flag);
    void HoleVersTextArt(TTextUni &Daten, const TStelle &St, uint32_t Arten, bool Flag);
    int32_t AnzStellenInListe(TOperatorenStellenListe &SL);

    // --- fields --------------------------------------------------------------------
    uint8_t uTSK = 0;
    uint8_t uTSKPar = 0;
    uint8_t uKommentarWerk = 0;
    uint8_t uThemStw = 0;
    bool AnyHatTermin = false;
    bool AnyNeedAdress = false;
    bool AnyBibel = false;
    bool AnyLemma = false;
    int32_t AnzBibeln = 0;
    int32_t AnzZusatzinfos = 0;
    bool BaxReadWrite = false;
    bool BawReadWrite = false;
    TReihenfolgen *XReihenfolgen = nullptr;
    TTextausgabenIstSet AnyTis;
    TTextausgabenIstSet NotAnyTis;
    IWerkMgr *WerkMgr = nullptr;

protected:
    std::unique_ptr<TBibel> ErzeugeWerk(int32_t ABibNr, PBibDesc Desc, const QString &Pfade);
    IReihenfolge *reihenfolge(uint8_t Nr) const;
};

class TReihenfolgenHandler : public TVorBibHandler {
public:
    void CreateAbschluss(bool CheckeReihenfolge) override;
    void CheckReihenfolge(IReihenfolge &Reihenfolge);
    uint8_t ErsteUebersIstTis(uint8_t Reihenfolge, int tisNr, bool State);
    uint8_t NummerUebersIstTis(int Nr, uint8_t Reihenfolge, int tisNr, bool State);
    uint8_t ErsteUebersIstLxx(uint8_t Reihenfolge);
    void SetzeAuswahlAufAusgabeIst(int &Auswahl, uint8_t Reihenfolge, int tisNr, bool State);
    int NrInReihenfolgeAnhandUebers(uint8_t Reihenfolge, uint8_t U);
    std::vector<int32_t> HoleReihenfolgeBibeln(uint8_t Reihenfolge);
    void HoleNtBibelbezeichnungen(uint8_t Reihenfolge, QStringList &Strings);
    uint8_t HoleNtBibelIndex(uint8_t Reihenfolge, int Nr);
    void HoleBibelbezeichnungen(uint8_t Reihenfolge, QStringList &Strings);
    uint8_t HoleBibelIndex(uint8_t Reihenfolge, int Nr);

private:
    uint8_t slotVon(int32_t BibNr) { return SucheUebersAnhandBibNrMitAlternative(BibNr); }
    bool hatNt(uint8_t U);
    // Calls visit with each slot of order Reihenfolge, in the order's sequence,
    // that holds a work not of kind skipTis (with ntOnly: one that has a New
    // Testament), until visit returns false. The walk as a whole holds the
    // works lock, so no reload can change the slots halfway; it leaves no error.
    void walkOrderSlots(uint8_t Reihenfolge, int skipTis, bool ntOnly,
                        const std::function<bool(uint8_t)> &visit);
    // "Kompname: Name" of each slot of the walk that skips tisNVerweisBibel.
    void orderLabels(uint8_t Reihenfolge, bool ntOnly, QStringList &Strings);
    // The Nr-th slot (from 0) of the walk, 0 when there are fewer.
    uint8_t orderSlotAt(uint8_t Reihenfolge, int skipTis, bool ntOnly, int Nr);
};

class TThemStichwSuche;
class IErgebnis;

// Sets of word-index numbers (bit i: index i, 1..20) and of index kinds
// (bit k: kind k, 0..31).
using TKonNummern = uint32_t;
using TIndexarten = uint32_t;
constexpr uint32_t indexBit(int Nr) { return Nr >= 0 && Nr < 32 ? (uint32_t(1) << Nr) : 0; }

// Where a "#datei" operand of a search term may read from: nowhere (terms
// from modules or the text-information worker), the passage-list folder, or
// also an absolute path the user typed. Held per thread; the default is
// nowhere. See TDateiOperandFreigabe in query_expressions.h.
enum class TDateiOperand : uint8_t { Verboten, NurOrdner, AuchAbsolut };

class TKonHandler : public TReihenfolgenHandler {
public:
    TKonHandler();
    ~TKonHandler() override;

    // The loading level's reset, then this level's: the search state, the
    // keyword tables and the name list, loaded afresh.
    void AInit(bool GenBax, bool BawRW, TReihenfolgen *AReihenfolgen);
    void KonReset();

    // --- name list, lemma forms and thematic fields (name_lists.cpp) ----------------
    // A itself, or its line of the name list with every tab made ";".
    QString NamenlisteAufloesenEinfach(uint8_t U, const QString &A);

    // --- search expressions (query_expressions.cpp) -------------------------------
    // One term through word index K of work U into Erg; SA 1 collects words.
    void KonkordanzAbfrage(TKonkordanz *K, const QString &Begriff, IErgebnis &Erg, uint8_t SA,
                           bool Stellen, uint8_t U);
    void KonkordanzAbfrage(TKonkordanz *K, const QByteArray &Begriff, IErgebnis &Erg, uint8_t SA,
                           bool Stellen, uint8_t U);
    // AND of two results within single verses / across Range verses.
    void Und(IErgebnis &Erg, IErgebnis &Hilfsliste);
    void UndUebergreifend(int Range, IErgebnis &Erg, IErgebnis &Hilfsliste);
    // OR of two results: verses, words, lemma flag and text kinds.
    void ErgebnisOder(IErgebnis &Erg, IErgebnis &Hilfsliste);

    QString RekAusdruck;
    uint8_t RekU = 0;
    uint8_t RekStellen = 0;
    uint8_t RekBHS = 0;
    int32_t RekI = 0;
    TKonkordanz *AktBaw = nullptr;
    QStringList Namenliste;
    std::unique_ptr<TThemStichwSuche> ThemStichwSuche;
};

class TPreHandler : public TKonHandler {
public:
    // --- passage-list operations ----------------------------------------------
    void StellenlisteUndNicht(TOperatorenStellenListe &E, TOperatorenStellenListe &L2);
    void StellenlisteIBereichUndNicht(TOperatorenStellenListe &E, TOperatorenStellenListe &L1,
                                      TOperatorenStellenListe &L2);
    void StellenlisteStelleWeg(TOperatorenStellenListe &E, const TStelle &St);
    void StellenlisteBereicheWeg(TOperatorenStellenListe &E, TOperatorenStellenListe &Src);
    void StellenlisteBereicheWegKapitel(TOperatorenStellenListe &E, TOperatorenStellenListe &Src);

    // --- reference texts used by the works ---------------------------------------
    QString Stellenliste2Stellenangabe(TOperatorenStellenListe &SL);

    // --- passage input and term search (passage_input.cpp) -----------------------
    void StellenAngabe2ListeA(QByteArray &S, TStelle &Default, TOperatorenStellenListe &SL, int Kv);
    void StellenAngabe2ListeU(QString &S, TStelle &Default, TOperatorenStellenListe &SL, int Kv);
    void StellenAngabe2ErgA(QByteArray &S, TStelle &Default, IErgebnis &Erg, int Kv);
    void StellenAngabe2ErgU(QString &S, TStelle &Default, IErgebnis &Erg, int Kv);
    void StellenAngabe2StelleA(QByteArray &S, TStelle &Default, TStelle &StOut);
    void StellenAngabe2StelleU(QString &S, TStelle &Default, TStelle &StOut);
    uint8_t UebersetzungAnhandKuerzel(const QString &Kuerzel);
    uint8_t UebersetzungAnhandKuerzelMaEg(const QString &Kuerzel);
    void StelleOderStichwort(const QString &A, TStellenBereich &Def, int Kv, IErgebnis &Erg);
    void BegriffAngabe2ListeU(const QString &Begriff, const QString &Bereich,
                              TKonNummern KonNummern, TIndexarten Indexarten, uint8_t U,
                              bool Stellen, uint8_t SA, IErgebnis &Erg);
    void BegriffAngabe2ListeA(const QByteArray &Begriff, const QByteArray &Bereich,
                              TKonNummern KonNummern, TIndexarten Indexarten, uint8_t U,
                              bool Stellen, uint8_t SA, std::shared_ptr<IErgebnis> &Erg);
    QString BawUpStringU(uint8_t U, const QString &S);
    QByteArray BawUpStringS(uint8_t U, const QByteArray &S);
    QString BawLoString(uint8_t U, const QString &S);
    QChar BawUpBuchst(uint8_t U, QChar C);

    // --- passage-list files (passage_list_files.cpp) ------------------------------
    void StellenlisteSpeichern(const IErgebnis &Erg, const QString &Datei);
    void StellenlisteLaden(IErgebnis &Erg, const QString &Datei, uint8_t StdU);

    // --- reference texts and verse contents (passage_keys.cpp) --------------------
    QString Stellenliste2StellenangabeKurz(TOperatorenStellenListe &SL);
    QByteArray StelleAsBinString(const TStelle &Stelle, TTextAnsi *VText, uint32_t Arten,
                                 bool Strg);
    QString StelleAsBinStringU(const TStelle &Stelle, TTextUni *VText, uint32_t Arten, bool Strg);
    QByteArray StelleBereichAsBinString(const TStellenBereich &SB, TTextAnsi *VText, uint32_t Arten,
                                        bool Strg);
    QByteArray StellenlisteAsBinString(TOperatorenStellenListe &SL, TTextAnsi *VText,
                                       uint32_t Arten, bool Strg);
    QByteArray StelleAsSteuerinfo(const TStelle &Stelle, TTextAnsi *VText, char Auszeichnung);
    QString HoleStelleAuszeichnung(const TStelle &St, const TAuszeichnung &Auszeichnung);
    void ZusatzVerweisBearbeiten(QString &S);
    void HoleInfoVerweisBibel(const TStelle &St, TVerweisInfo &Info);
    void HoleInfoVerweisGrafik(const TStelle &St, TVerweisInfo &Info);
    void HoleInfoVerweisKarte(const TStelle &St, TVerweisInfo &Info);

protected:
    // Each range's label ("von-bis" when it spans verses), at most 255
    // characters; the caller holds the works' lock.
    QStringList stellenlisteBezeichnungen(TOperatorenStellenListe &SL);
    void begriffAngabe2Liste(QString Begriff, const QString &Bereich, TKonNummern KonNummern,
                             TIndexarten Indexarten, uint8_t U, bool Stellen, uint8_t SA,
                             bool Saeubern, IErgebnis &Erg);
};

class TBibHandler : public TPreHandler, public IWerkMgr {
public:
    TBibHandler();
    ~TBibHandler() override;

    IWerk *CreateWerk(const QString &AName, const QString &Pfad, bool RW) override;
    // The search string work U uses for its search by Bible passage.
    QString SuchstringAnhandBibelsuch(uint8_t U, const QString &S);
    std::unique_ptr<TOperatorenStellenListe> AlsEinzelListe(TOperatorenStellenListe &AListe);

    // --- IWerkMgr ------------------------------------------------------------------
    bool UebersOk(uint8_t U) override { return TWerkRepoHandler::UebersOk(U); }
    bool ReferenzStelleOK(const TStelle &St) override;
    void StelleOK(const TStelle &St) override { TBibelWrapperHandler::StelleOK(St); }
    uint8_t BuchnrStd(uint8_t U, uint8_t B) override
    {
        return TBibelWrapperHandler::BuchnrStd(U, B);
    }
    uint8_t BuchnrSpez(uint8_t U, uint8_t B) override
    {
        return TBibelWrapperHandler::BuchnrSpez(U, B);
    }
    bool DescIst(uint8_t U, TTextausgabenIst Flag) override
    {
        return TVorBibHandler::DescIst(U, int(Flag));
    }
    void NextVers(TStelle &St) override { TVorBibHandler::NextVers(St); }
    IWerk *GetReferenz() override { return TWerkRepoHandler::GetReferenz(); }
    int32_t BibNrAnhandUebers(uint8_t U) override { return TWerkRepoHandler::BibNrAnhandUebers(U); }
    QString HoleStelleBezeichnung(const TStelle &St) override
    {
        return TBibelWrapperHandler::HoleStelleBezeichnung(St);
    }
    uint8_t SucheUebersAnhandBibNrMitAlternative(int32_t Nr) override
    {
        return TVorBibHandler::SucheUebersAnhandBibNrMitAlternative(Nr);
    }
    uint8_t SucheUebersFuerBibelstellensuche(PBibDesc ADesc, uint8_t AKonNr) override
    {
        return TVorBibHandler::SucheUebersFuerBibelstellensuche(ADesc, AKonNr);
    }
    uint8_t ErsteUebersIstTis(uint8_t Reihenfolge, TTextausgabenIst tisNr, bool State) override
    {
        return TReihenfolgenHandler::ErsteUebersIstTis(Reihenfolge, int(tisNr), State);
    }
    uint8_t ErsteUebersIstLxx(uint8_t Reihenfolge) override
    {
        return TReihenfolgenHandler::ErsteUebersIstLxx(Reihenfolge);
    }
    void StellenAngabe2ListeA(QByteArray &S, TStelle &Default, TOperatorenStellenListe &SL,
                              int Kv) override
    {
        TPreHandler::StellenAngabe2ListeA(S, Default, SL, Kv);
    }
    void StellenAngabe2ListeU(QString &S, TStelle &Default, TOperatorenStellenListe &SL,
                              int Kv) override
    {
        TPreHandler::StellenAngabe2ListeU(S, Default, SL, Kv);
    }
    void StellenlisteBereicheWegKapitel(TOperatorenStellenListe &E,
                                        TOperatorenStellenListe &Src) override
    {
        TPreHandler::StellenlisteBereicheWegKapitel(E, Src);
    }
    void StellenlisteBereicheWeg(TOperatorenStellenListe &E, TOperatorenStellenListe &Src) override
    {
        TPreHandler::StellenlisteBereicheWeg(E, Src);
    }
    QString Stellenliste2Stellenangabe(TOperatorenStellenListe &SL) override
    {
        return TPreHandler::Stellenliste2Stellenangabe(SL);
    }
    QString Stellenliste2StellenangabeKurz(TOperatorenStellenListe &SL) override
    {
        return TPreHandler::Stellenliste2StellenangabeKurz(SL);
    }
    QString BibelstelleUmkodierenBaw(uint8_t U, const QString &W) override;
    QByteArray HoleZusatzinfos(const TStelle &St) override;
    TStelle StelleStandard(const TStelle &St) override
    {
        return TBibelWrapperHandler::StelleStandard(St);
    }
    TStelle StelleSpeziell(const TStelle &St) override
    {
        return TBibelWrapperHandler::StelleSpeziell(St);
    }
    bool StelleSeparat(const TStelle &Stelle) override;
    void NotizStringZuStelle(const QString &S, TStelle &Stelle,
                             TOperatorenStellenListe &SL) override;
    QString StelleZuNotizString(const TStelle &Stelle) override;
    void ReferenzStAngabe2Liste(const QString &S, TStelle &Default, TOperatorenStellenListe &SL,
                                int Kv) override;
    IWerk *Get_Werk(uint8_t U) override { return TWerkRepoHandler::Get_Werk(U); }
    IWerk *Get_Werk0(uint8_t U) override { return TWerkRepoHandler::Get_Werk0(U); }
};

// --- Program-wide ----------------------------------------------------------------------

// The one handler; empty until the works are loaded and between reloads.
extern TBibHandler *GlobalBibHandler;

TBibHandler *InitBibHandler(bool GenBax, bool BawRW, TReihenfolgen *AReihenfolgen);
void DoneBibHandler();
// Background readers of the works (text-information workers) are stopped
// through the first hook before DoneBibHandler frees a handler, and may run
// again after the second, at the end of WerkeLaden. Both do nothing by
// default; the program sets them.
extern std::function<void()> GlobalVorWerkeFreigeben;
extern std::function<void()> GlobalNachWerkeGeladen;
// The open-failure hook: closes the text files of every loaded work.
void DateienSchliessen();

// --- The load that the main window drives -----------------------------------------------

// The text components of the component list (the lines of section
// "Komponenten32", "name=value[,flag]"): every switched-on component that the
// catalogue knows with a Bible number from 1 to 9999, in section order.
std::vector<const TBibDesc *> TextkomponentenAusKomponentenliste(const QStringList &Zeilen);
// Their works, from the data folder.
std::shared_ptr<IBibelCreateInfoItemListEx> BibelnAusKomponentenliste(const QStringList &Zeilen);
class IIni;
// The lines of section "Komponenten32" of a settings file.
QStringList KomponentenzeilenAusIni(IIni &Ini);
// The fixed works loaded after the components, each with its folder entry.
std::shared_ptr<IBibelCreateInfoItemListEx> FesteBibelnListe();
// Frees the handler and loads every work again: the reference index, the
// component list, the old-format works, the fixed list, then the end of
// loading with the order check; a remaining error 8 is cleared.
TBibHandler *WerkeLaden(const QStringList &Komponentenzeilen, const TBibPfade &Paths,
                        TReihenfolgen *AReihenfolgen, bool CheckeReihenfolge);
