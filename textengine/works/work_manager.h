#pragma once
// The contract between the text works and the Bible handler. Every work gets
// the handler's work manager when it is built and calls back through it to map
// books and passages between works, to reach the reference index, to parse
// references in another work, to label passage lists and to create auxiliary
// works. The handler owns itself: holding this interface never keeps it alive,
// and a work must not use it after the handler has been freed.
//
// Operations report failure through the last error and a neutral result; none
// raises. Works call them while holding the works lock, which is re-entrant.

#include "core/vocabulary/verse_address.h"
#include "core/vocabulary/work_descriptor.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

class IWerk;
class TOperatorenStellenListe;

class IWerkMgr {
public:
    virtual ~IWerkMgr() = default;

    virtual bool UebersOk(uint8_t U) = 0;
    virtual bool ReferenzStelleOK(const TStelle &St) = 0;
    virtual void StelleOK(const TStelle &St) = 0;
    virtual uint8_t BuchnrStd(uint8_t U, uint8_t B) = 0;
    virtual uint8_t BuchnrSpez(uint8_t U, uint8_t B) = 0;
    virtual bool DescIst(uint8_t U, TTextausgabenIst Flag) = 0;
    virtual void NextVers(TStelle &St) = 0;
    virtual IWerk *GetReferenz() = 0;
    virtual int32_t BibNrAnhandUebers(uint8_t U) = 0;
    virtual QString HoleStelleBezeichnung(const TStelle &St) = 0;
    virtual uint8_t SucheUebersAnhandBibNrMitAlternative(int32_t Nr) = 0;
    virtual uint8_t SucheUebersFuerBibelstellensuche(PBibDesc ADesc, uint8_t AKonNr) = 0;
    virtual uint8_t ErsteUebersIstTis(uint8_t Reihenfolge, TTextausgabenIst tisNr, bool State) = 0;
    virtual uint8_t ErsteUebersIstLxx(uint8_t Reihenfolge) = 0;
    virtual void StellenAngabe2ListeA(QByteArray &S, TStelle &Default, TOperatorenStellenListe &SL,
                                      int Kv) = 0;
    virtual void StellenAngabe2ListeU(QString &S, TStelle &Default, TOperatorenStellenListe &SL,
                                      int Kv) = 0;
    virtual void StellenlisteBereicheWegKapitel(TOperatorenStellenListe &E,
                                                TOperatorenStellenListe &Src) = 0;
    virtual void StellenlisteBereicheWeg(TOperatorenStellenListe &E,
                                         TOperatorenStellenListe &Src) = 0;
    virtual QString Stellenliste2Stellenangabe(TOperatorenStellenListe &SL) = 0;
    virtual QString Stellenliste2StellenangabeKurz(TOperatorenStellenListe &SL) = 0;
    virtual QString BibelstelleUmkodierenBaw(uint8_t U, const QString &W) = 0;
    virtual QByteArray HoleZusatzinfos(const TStelle &St) = 0;
    virtual TStelle StelleStandard(const TStelle &St) = 0;
    virtual TStelle StelleSpeziell(const TStelle &St) = 0;
    virtual bool StelleSeparat(const TStelle &Stelle) = 0;
    virtual void NotizStringZuStelle(const QString &S, TStelle &Stelle,
                                     TOperatorenStellenListe &SL) = 0;
    virtual QString StelleZuNotizString(const TStelle &Stelle) = 0;
    virtual void ReferenzStAngabe2Liste(const QString &S, TStelle &Default,
                                        TOperatorenStellenListe &SL, int Kv) = 0;
    // A new work of component AName, not given a slot, searched in Pfad. The
    // caller owns it and frees it through IWerk::Free.
    virtual IWerk *CreateWerk(const QString &AName, const QString &Pfad, bool RW) = 0;
    virtual IWerk *Get_Werk(uint8_t U) = 0;
    virtual IWerk *Get_Werk0(uint8_t U) = 0;
};
