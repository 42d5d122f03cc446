/*
 * Runs the four kinds of search against the Bible handler and leaves the hits in the caller's
 * result object. Errors travel through the global last error and its text, not through return
 * values, so each step checks HoleFehler before the next one builds on it. The category search
 * evaluates field after field and intersects the lists, while the notes search intersects its hits
 * with an optional range.
 */
#include "search/search_evaluation.h"

#include "bibhandler/handler/passage_helpers.h"
#include "bibhandler/notes/notes_store.h"
#include "core/vocabulary/last_error.h"
#include "textengine/lists/search_result.h"
#include "textengine/works/bible_work.h"

#include <algorithm>

namespace {
inline constexpr uint32_t kArtVerweis = 0x800;
inline constexpr uint32_t kArtBibelziel = 0x1000;
inline constexpr uint32_t kArtGriechisch = 0x8000;

// A result may have no list at all, which counts as empty here and in the checks below.
void listeLeeren(IErgebnis &Erg)
{
    if (Erg.GetListe())
        Erg.GetListe()->SetCount(0);
}
} // namespace

uint32_t BegriffTextarten(bool VindalKon, const TTextartenWahl &W)
{
    // Without text kinds the boxes are ignored. Otherwise the bits add up: Normal and Uebers give
    // 0x12 | 0x20 = 0x32, and no ticked box gives 0.
    if (!VindalKon)
        return 0x02;
    return (W.Normal ? 0x12u : 0u) | (W.Uebers ? 0x20u : 0u) | (W.Stichw ? 0x04u : 0u)
           | (W.Anderes ? 0x40u : 0u);
}

void StellenErmittelnStelle(TBibHandler &H, const QString &Text, const TStelle &Default, uint8_t U,
                            int Kv, IErgebnis &Erg)
{
    TStelle von = Default, bis = Default;
    // Both ends take the edition U, whatever edition Default carries, so the default range cannot
    // span two editions.
    von.U = bis.U = U;
    TStellenBereich def = TStellenBereich::Create(von, bis);
    H.StelleOderStichwort(Text, def, Kv, Erg);
}

void StellenErmittelnBegriff(TBibHandler &H, const TBegriffSuche &S, IErgebnis &Erg)
{
    uint32_t arten = BegriffTextarten(H.IstTis(S.U, tis2VindalKon), S.Textarten);
    QString begriff = S.Begriff;
    // Hebrew is typed right to left.
    if (S.Hebraeisch)
        std::reverse(begriff.begin(), begriff.end());
    Erg.Clear();
    bool weiter = true;
    if (S.Verweissuche || S.Bibelzielsuche) {
        // The reference kinds replace the text kinds instead of joining them; with both searches
        // ticked the value is 0x1800. The term is converted after the Hebrew reversal, and a
        // failed conversion skips the search.
        arten = (S.Verweissuche ? kArtVerweis : 0) | (S.Bibelzielsuche ? kArtBibelziel : 0);
        begriff = H.SuchstringAnhandBibelsuch(S.U, begriff);
        weiter = HoleFehler() == 0;
    }
    if (weiter) {
        // The Greek search overrides the kinds set above, including those of the reference
        // searches.
        if (S.Griechischsuche)
            arten = kArtGriechisch;
        H.BegriffAngabe2ListeU(begriff, S.Bereich, 0, arten, S.U, S.Stellen, uint8_t(S.Art), Erg);
        // Only determining treats an empty result as an error; looking up may end with no hits and
        // no error.
        if (HoleFehler() == 0 && S.Art == ermitteln
            && (!Erg.GetListe() || Erg.GetListe()->Count() == 0))
            SetzeFehler(75);
    }
    if (HoleFehler() != 0) {
        GlobalFehlerText = H.HoleName(S.U);
        if (S.Verweissuche)
            SetzeFehler(83);
    }
}

void StellenErmittelnNotizen(TBibHandler &H, TNotizen *N, const QString &Text, bool Sensitiv,
                             int Hervorhebung, const QString &Bereich, uint8_t U, int Kv,
                             IErgebnis &Erg)
{
    TNotizSuchDaten d;
    d.SearchText = Text.left(kNotizSuchtextMax);
    d.CaseSensitive = Sensitiv ? 1 : 0;
    d.Ausgabe = U;
    d.Hervorhebung = Hervorhebung;
    Erg.Clear();
    // Without a notes store the hits stay empty, and the range below is still evaluated, so a
    // faulty range is reported all the same.
    if (N && Erg.GetListe())
        N->Suche(d, *Erg.GetListe());
    if (!Bereich.isEmpty() && Erg.GetListe()) {
        TOperatorenStellenListe bereich;
        QString b = Bereich;
        TStelle def = TStelle::Create(U, 255, 255, 255);
        H.StellenAngabe2ListeU(b, def, bereich, Kv);
        // When the range cannot be read, the notes found so far stay in the list unfiltered, and
        // the first 32 characters of the range become the error text.
        if (HoleFehler() != 0)
            GlobalFehlerText = Bereich.left(32);
        else
            Erg.GetListe()->Und(bereich);
    }
    Erg.SetQuelle(QStringLiteral("Notizen(") + d.SearchText + QStringLiteral(")"));
}

namespace {
// One category field into Erg.
void kategorieErmitteln(TBibHandler &H, const TKategorieWert &F, const TStelle &Default, uint8_t U,
                        bool Stellen, int Kv, IErgebnis &Erg)
{
    QString text = F.Text;
    // Index 0 stands for a passage field: the text is read as a passage in edition U and no word
    // index is used.
    if (F.KonNr == 0) {
        TStelle def = Default;
        def.U = U;
        H.StellenAngabe2ErgU(text, def, Erg, 0);
        return;
    }
    TBibel *w = H.GetBibel(U);
    if (!w)
        return;
    text = w->KategorieSuchstringUeberarbeiten(text, uint8_t(F.KonNr));
    const PBibDesc desc = w->FDesc;
    // KonNr counts from 1 and KonDesc from 0, and 0 has already left above. Numbers over 20 or a
    // work without a description get type 0 and are searched as plain words.
    const uint8_t typ = desc && F.KonNr <= 20 ? desc->KonDesc[size_t(F.KonNr - 1)].ATyp : 0;
    if (typ == 11 || typ == 12) {
        const uint8_t pu = H.SucheUebersFuerBibelstellensuche(desc, uint8_t(F.KonNr));
        auto stellen = NeuesErgebnisStd();
        QString s = text;
        TStelle def = TStelle::Create(pu, 255, 255, 255);
        H.StellenAngabe2ErgU(s, def, *stellen, Kv);
        // Set before the check so that a failure shows what was typed, not the reworked text. A
        // passage that yields nothing without an error returns with an empty result, which the
        // caller later turns into 75.
        GlobalFehlerText = F.Text;
        if (HoleFehler() != 0 || !stellen->GetListe() || stellen->GetListe()->Count() == 0)
            return;
        if (stellen->GetListe()->Count() > 1) {
            SetzeFehlerMitText(226, F.Text);
            return;
        }
        text = w->SuchstringAnhandStellenBereich(U, stellen->GetListe()->GetAlsBereich(0));
    } else if (typ == 14 && text.contains(QLatin1Char('-'))) {
        // A hyphen makes the entry a range: 3-7 becomes #Bereich(3-7). An entry without one is
        // searched as it is.
        text = QStringLiteral("#Bereich(") + text + QStringLiteral(")");
    }
    H.BegriffAngabe2ListeU(text, QString(), indexBit(int(F.KonNr)), 0, U, Stellen, ermitteln, Erg);
    if (!F.Wortliste && Erg.GetWoerter())
        Erg.GetWoerter()->Clear();
}
} // namespace

void StellenErmittelnKategorien(TBibHandler &H, const std::vector<TKategorieWert> &Felder,
                                const TStelle &Default, uint8_t U, bool Stellen, int Kv,
                                IErgebnis &Erg)
{
    Erg.Clear();
    auto zweites = NeuesErgebnisStd();
    bool erstes = true;
    const int32_t bibNr = H.BibNrAnhandUebers(U);
    for (const TKategorieWert &f : Felder) {
        // An empty field puts no limit on the result. If all fields are empty, nothing is searched
        // and the final check reports 75.
        if (f.Text.isEmpty())
            continue;
        // The first filled field writes straight into Erg, as there is nothing to intersect yet.
        // Later ones use the second result, which is emptied for each: hits 1, 2, 3 and then 2, 3,
        // 4 leave 2, 3.
        IErgebnis &ziel = erstes ? Erg : *zweites;
        if (!erstes)
            zweites->Clear();
        kategorieErmitteln(H, f, Default, U, Stellen, Kv, ziel);
        if (HoleFehler() != 0) {
            listeLeeren(Erg);
            listeLeeren(*zweites);
            break;
        }
        if (!erstes) {
            if (bibNr == 328 || bibNr == 337)
                H.UndUebergreifend(0, Erg, *zweites);
            else
                H.Und(Erg, *zweites);
        }
        erstes = false;
    }
    zweites.reset();
    if (HoleFehler() == 0 && (!Erg.GetListe() || Erg.GetListe()->Count() == 0))
        SetzeFehlerMitText(75, H.HoleName(U));
    // Catches errors raised while intersecting too, so a failed search never hands over a partial
    // list.
    if (HoleFehler() != 0)
        listeLeeren(Erg);
}
