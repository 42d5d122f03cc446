#pragma once
// A work manager for the original-language tests: works by slot with their
// Bible numbers, the first reference Bible of translation order 2, and the
// standard numbering through the edition's own book map.

#include "tests/support/stub_work_manager.h"
#include "textengine/works/bible_work.h"

#include <map>

class TOriginalTestWerkMgr : public StubWerkMgr {
public:
    std::map<uint8_t, TBibel *> Werke;
    uint8_t ReferenzBibel = 0; // first work of order 2 with references

    bool UebersOk(uint8_t U) override { return Werke.count(U) != 0; }
    uint8_t BuchnrStd(uint8_t U, uint8_t B) override
    {
        return Werke.count(U) ? Werke[U]->BuchnrStd(B) : B;
    }
    uint8_t BuchnrSpez(uint8_t U, uint8_t B) override
    {
        return Werke.count(U) ? Werke[U]->BuchnrSpez(B) : B;
    }
    int32_t BibNrAnhandUebers(uint8_t U) override { return Werke.count(U) ? Werke[U]->BibNr : 0; }
    uint8_t SucheUebersAnhandBibNrMitAlternative(int32_t Nr) override
    {
        for (auto &[u, w] : Werke)
            if (w->BibNr == Nr)
                return u;
        return 0;
    }
    uint8_t ErsteUebersIstTis(uint8_t Reihenfolge, TTextausgabenIst tisNr, bool State) override
    {
        return Reihenfolge == 2 && tisNr == tisNVerweisBibel && !State ? ReferenzBibel : 0;
    }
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
    IWerk *Get_Werk(uint8_t U) override { return Werke.count(U) ? Werke[U] : nullptr; }
    IWerk *Get_Werk0(uint8_t U) override { return Get_Werk(U); }
};
