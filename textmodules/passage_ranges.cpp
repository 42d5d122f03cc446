/*
 * Sets passage ranges for whole books and turns typed Bible references into word-index hits.
 * BibelstellenLesen has the work manager parse the text into a list, and BibelstellenImIndex walks
 * such a list verse by verse and gathers what the index knows. Success and failure pass through
 * the shared error state, which is queried after each step, so an error left standing steers the
 * next decision.
 */
#include "textmodules/passage_ranges.h"

#include "core/code_pages.h"
#include "core/vocabulary/last_error.h"
#include "textengine/lists/search_result.h"
#include "textengine/wordindex/concordance_query.h"
#include "textengine/works/work_manager.h"

void UndefinierterBereich(TStellenBereich &Bereich) { Bereich = kStellenBereichUndefiniert; }

void OhneTestamente(TStellenBereich &Bereich)
{
    UndefinierterBereich(Bereich);
    SetzeFehler(feNichtDefiniert);
}

void BuecherBereich(TTextObjekt &Werk, uint8_t Von, uint8_t Bis, TStellenBereich &Bereich)
{
    // Works on copies, so a failure halfway cannot leave Bereich with a new start and an old end.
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

bool BibelstellenImIndex(TBawTextObjekt &Werk, const TOperatorenStellenListe &Bibel, int Kon,
                         uint8_t U, const std::function<QByteArray(const QString &)> &Suchtext,
                         const QString &Routine, TOperatorenStellenListe &SL, int ErsatzKon)
{
    if (!Werk.WerkMgr)
        return false;
    TKonkordanz *stellen = Werk.GetKon(uint8_t(Kon));
    TKonkordanz *ersatz = ErsatzKon > 0 ? Werk.GetKon(uint8_t(ErsatzKon)) : nullptr;
    std::shared_ptr<IErgebnis> alle = NeuesErgebnisStd();
    // A range is walked verse by verse; the bound keeps a broken walk finite.
    constexpr int kHoechstensVerse = 40000;
    TOperatorenStellenListe bibel = Bibel;
    for (int i = 0; i < bibel.Count(); ++i) {
        const TStellenBereich b = bibel.GetAlsBereich(i);
        TStelle st = b.Von;
        for (int n = 0; n < kHoechstensVerse; ++n) {
            const QString label = Werk.WerkMgr->HoleStelleBezeichnung(st);
            if (label.isEmpty()) {
                SetzeFehlerMitText(feUngueltigerIndex, Routine);
                return false;
            }
            std::shared_ptr<IErgebnis> treffer = NeuesErgebnisStd();
            if (stellen)
                stellen->AltAngabe2Liste(Suchtext(label), U, treffer, true);
            const TOperatorenStellenListe *gefunden = treffer->GetListe();
            // The fallback is decided verse by verse, so one range can mix hits from both indexes.
            if (ersatz && (!gefunden || gefunden->Count() == 0)) {
                treffer = NeuesErgebnisStd();
                ersatz->AltAngabe2Liste(Suchtext(label), U, treffer, true);
            }
            alle->Oder(*treffer);
            // Tested after the lookup, so a range of a single verse is still looked up once.
            if (st == b.Bis)
                break;
            const TStelle vorher = st;
            Werk.WerkMgr->NextVers(st);
            // An error or a position that no longer moves ends just this range. The error is
            // cleared because the hits gathered so far still count.
            if (HoleFehler() != 0 || st == vorher) {
                LoescheFehler();
                break;
            }
        }
    }
    // SL is touched only here, so a call that returns false leaves the caller's list alone.
    SL.FreeAll();
    if (TOperatorenStellenListe *l = alle->GetListe())
        SL = *l;
    return true;
}
