/*
 * Stands in for the manager that a single work asks about other works, passages and numbering.
 * Checks on slots and passages succeed, conversions hand back their input, and lookups of works
 * find nothing. Since no call stores anything or changes an argument, the answers don't depend on
 * the order of calls.
 */
#pragma once
// A work manager for tests of single works: every operation gives the
// neutral answer (the work slot's own book numbers and passages, no other
// work, nothing parsed); a test overrides what it needs.

#include "textengine/lists/verse_list.h"
#include "textengine/works/work_manager.h"

class StubWerkMgr : public IWerkMgr {
public:
    // Any slot number passes, yet Get_Werk gives null for the same number, so a passed check
    // doesn't mean that a work can be fetched.
    bool UebersOk(uint8_t) override { return true; }
    bool ReferenzStelleOK(const TStelle &) override { return true; }
    void StelleOK(const TStelle &) override {}
    // Both directions keep the number, so converting there and back is lossless: 50 stays 50 in
    // either one.
    uint8_t BuchnrStd(uint8_t, uint8_t B) override { return B; }
    uint8_t BuchnrSpez(uint8_t, uint8_t B) override { return B; }
    bool DescIst(uint8_t, TTextausgabenIst) override { return false; }
    // The passage doesn't move. A loop that steps with NextVers until the passage changes would
    // not end, so such a test needs its own version.
    void NextVers(TStelle &) override {}
    IWerk *GetReferenz() override { return nullptr; }
    int32_t BibNrAnhandUebers(uint8_t) override { return 0; }
    QString HoleStelleBezeichnung(const TStelle &) override { return {}; }
    uint8_t SucheUebersAnhandBibNrMitAlternative(int32_t) override { return 0; }
    uint8_t SucheUebersFuerBibelstellensuche(PBibDesc, uint8_t) override { return 0; }
    uint8_t ErsteUebersIstTis(uint8_t, TTextausgabenIst, bool) override { return 0; }
    uint8_t ErsteUebersIstLxx(uint8_t) override { return 0; }
    // The text isn't consumed and the list gets no entry, so the caller sees the same state as
    // before the call.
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
    TStelle StelleStandard(const TStelle &St) override { return St; }
    TStelle StelleSpeziell(const TStelle &St) override { return St; }
    bool StelleSeparat(const TStelle &) override { return false; }
    void NotizStringZuStelle(const QString &, TStelle &, TOperatorenStellenListe &) override {}
    QString StelleZuNotizString(const TStelle &) override { return {}; }
    void ReferenzStAngabe2Liste(const QString &, TStelle &, TOperatorenStellenListe &, int) override
    {}
    IWerk *CreateWerk(const QString &, const QString &, bool) override { return nullptr; }
    IWerk *Get_Werk(uint8_t) override { return nullptr; }
    IWerk *Get_Werk0(uint8_t) override { return nullptr; }
};
