#include "textmodules/passage_ranges.h"

#include "core/code_pages.h"
#include "core/vocabulary/last_error.h"
#include "textengine/works/work_manager.h"

void UndefinierterBereich(TStellenBereich &Bereich)
{
    Bereich.Von = TStelle::Create(255, 255, 255, 255);
    Bereich.Bis = Bereich.Von;
}

void OhneTestamente(TStellenBereich &Bereich)
{
    UndefinierterBereich(Bereich);
    SetzeFehler(feNichtDefiniert);
}

void BuecherBereich(TTextObjekt &Werk, uint8_t Von, uint8_t Bis, TStellenBereich &Bereich)
{
    TStelle a = Bereich.Von, e = Bereich.Bis;
    a.B = Von;
    e.B = Bis;
    Werk.FirstKapitel(a);
    if (HoleFehler() == 0)
        Werk.FirstVers(a);
    if (HoleFehler() == 0)
        Werk.LastKapitel(e);
    if (HoleFehler() == 0)
        Werk.LastVers(e);
    if (HoleFehler() != 0)
        return;
    Bereich.Von = a;
    Bereich.Bis = e;
}

bool BibelstellenLesen(TTextObjekt &Werk, const QByteArray &S, int Kv,
                       TOperatorenStellenListe &Bibel)
{
    if (!Werk.WerkMgr) {
        SetzeFehler(feUngueltigerIndex);
        return false;
    }
    TStelle def = TStelle::Create(0, 1, 1, 1);
    Werk.WerkMgr->ReferenzStAngabe2Liste(ansiToUnicode(S), def, Bibel, Kv);
    if (HoleFehler() != 0)
        return false;
    if (Bibel.Count() == 0) {
        SetzeFehler(feUngueltigerIndex);
        return false;
    }
    return true;
}
