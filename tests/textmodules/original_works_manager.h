#pragma once
// A work manager for the original-language tests: works by slot with their
// Bible numbers, the first reference Bible of translation order 2, and the
// standard numbering through the edition's own book map.

#include "textengine/works/bible_work.h"
#include "textengine/works/work_manager.h"

#include <map>

class TOriginalTestWerkMgr : public IWerkMgr {
public:
    std::map<uint8_t, TBibel *> Werke;
    uint8_t ReferenzBibel = 0; // first work of order 2 with references

    bool UebersOk(uint8_t U) override { return Werke.count(U) != 0; }
    bool ReferenzStelleOK(const TStelle &) override { return true; }
    void StelleOK(const TStelle &) override {}
    uint8_t BuchnrStd(uint8_t U, uint8_t B) override
    {
        return Werke.count(U) ? Werke[U]->BuchnrStd(B) : B;
    }
    uint8_t BuchnrSpez(uint8_t U, uint8_t B) override
    {
        return Werke.count(U) ? Werke[U]->BuchnrSpez(B) : B;
    }
    bool DescIst(uint8_t, TTextausgabenIst) override { return false; }
    void NextVers(TStelle &) override {}
    IWerk *GetReferenz() override { return nullptr; }
    int32_t BibNrAnhandUebers(uint8_t U) override { return Werke.count(U) ? Werke[U]->BibNr : 0; }
    QString HoleStelleBezeichnung(const TStelle &) override { return {}; }
    uint8_t SucheUebersAnhandBibNrMitAlternative(int32_t Nr) override
    {
        for (auto &[u, w] : Werke)
            if (w->BibNr == Nr)
                return u;
        return 0;
    }
    uint8_t SucheUebersFuerBibelstellensuche(PBibDesc, uint8_t) override { return 0; }
    uint8_t ErsteUebersIstTis(uint8_t Reihenfolge, TTextausgabenIst tisNr, bool State) override
    {
        return Reihenfolge == 2 && tisNr == tisNVerweisBibel && !State ? ReferenzBibel : 0;
    }
    uint8_t ErsteUebersIstLxx(uint8_t) override { return 0; }
    void StellenAngabe2ListeA(QByteArray &, TStelle &, TOperatorenStellenListe &, int) override {}
    void StellenAngabe2ListeU(QString &, TStelle &, TOperatorenStellenListe &, int) override {}
    void StellenlisteBereicheWegKapitel(TOperatorenStellenListe &,
                                        TOperatorenStellenListe &) override
    {}
    void StellenlisteBereicheWeg(TOperatorenStellenListe &, TOperatorenStellenListe &) override {}
    QString Stellenliste2Stellenangabe(TOperatorenStellenListe &) override { return {}; }
    QString Stellenliste2StellenangabeKurz(TOperatorenStellenListe &) override { return {}; }
    QString BibelstelleUmkodierenBaw(uint8_t, const QString &W) override { return W; }
    QByteArray HoleZusatzinfos(const TStelle &) override { return {}; }
    TStelle StelleStandard(const TStelle &St) override
    {
        TStelle r = St;
        r.B = BuchnrStd(St.U, St.B);
        return r;
    }
    TStelle StelleSpeziell(const TStelle &St) override
    {
        TStelle r = St;
        r.B = BuchnrSpez(St.U, St.B);
        return r;
    }
    bool StelleSeparat(const TStelle &) override { return false; }
    void NotizStringZuStelle(const QString &, TStelle &, TOperatorenStellenListe &) override {}
    QString StelleZuNotizString(const TStelle &) override { return {}; }
    void ReferenzStAngabe2Liste(const QString &, TStelle &, TOperatorenStellenListe &, int) override
    {}
    IWerk *CreateWerk(const QString &, const QString &, bool) override { return nullptr; }
    IWerk *Get_Werk(uint8_t U) override { return Werke.count(U) ? Werke[U] : nullptr; }
    IWerk *Get_Werk0(uint8_t U) override { return Get_Werk(U); }
};
