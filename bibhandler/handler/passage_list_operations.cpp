// Passage-list operations that need the works: removing passages from a list
// of ranges (which steps to the verse before or after a passage in its own
// work) and expanding ranges into verses or chapters.

#include "bibhandler/handler/bib_handler.h"

#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"

// Subtracts passage lists from one another, spreads ranges out into verses or chapters, and turns
// a list into readable text. StellenlisteUndNicht chooses by E's mode: a range list goes to the
// merge walk in StellenlisteIBereichUndNicht, a list of single passages is tested entry by entry.
// StellenlisteStelleWeg wraps one passage in a list and takes the same way. WerkSperre is taken
// again inside such nested calls, so it has to allow that on one thread. An error from NextVers or
// NextKapitel ends the loop that met it and is not cleared here.
void TPreHandler::StellenlisteUndNicht(TOperatorenStellenListe &E, TOperatorenStellenListe &L2)
{
    WerkSperre sperre;
    if (E.Count() == 0 || L2.Count() == 0)
        return;
    if (E.ModeBereich()) {
        TOperatorenStellenListe kopie;
        // The walk empties E before it reads its first list, so E's old content has to be passed
        // as a copy.
        kopie.Copy(E);
        StellenlisteIBereichUndNicht(E, kopie, L2);
        return;
    }
    for (int i = 0; i < E.Count(); ++i)
        if (L2.Contains(E.GetAlsEinzel(i)))
            E.SetUndefiniert(i);
    E.UndefinierteLoeschen();
}

// Walks both lists once, A from L1 and B from L2, so both must be in ascending order. Within one
// chapter, A 10-20 less B 12-14 writes 10-11 and goes on with 15-20. E must be neither L1 nor L2.
void TPreHandler::StellenlisteIBereichUndNicht(TOperatorenStellenListe &E,
                                               TOperatorenStellenListe &L1,
                                               TOperatorenStellenListe &L2)
{
    WerkSperre sperre;
    E.FreeAll();
    E.SetModeBereich(true);
    E.SetGroesse(L1.Count() + L2.Count() + 2);
    int i1 = 0;
    int i2 = 0;
    auto bereich = [](TOperatorenStellenListe &L, int i) {
        // The walk has no end test for L2: once it is used up, this placeholder has to compare
        // higher than real passages, so that the rest of A is copied by the first branch.
        return i < L.Count() ? L.GetAlsBereich(i) : kStellenBereichUndefiniert;
    };
    auto anhaengen = [&E](const TStelle &Von, const TStelle &Bis) {
        E.PutLastBereich(TStellenBereich{Von, Bis});
    };
    if (L1.Count() == 0)
        return;
    TStellenBereich a = bereich(L1, i1);
    TStellenBereich b = bereich(L2, i2);
    auto weiterA = [&]() {
        ++i1;
        a = bereich(L1, i1);
        return i1 < L1.Count();
    };
    // Each step either advances a cursor or moves A's start beyond B, so the
    // walk ends; the guard only protects against a work whose stepping does
    // not move.
    for (int schritte = 0; schritte < 4 * (L1.Count() + L2.Count()) + 1000000; ++schritte) {
        if (a.Bis < b.Von) {
            anhaengen(a.Von, a.Bis);
            if (!weiterA())
                break;
        } else if (a.Von > b.Bis) {
            ++i2;
            b = bereich(L2, i2);
        } else if (a.Von >= b.Von && a.Bis <= b.Bis) {
            if (!weiterA())
                break;
        } else if (a.Von < b.Von && a.Bis <= b.Bis) {
            TStelle vor = b.Von;
            PrevVers(vor);
            anhaengen(a.Von, vor);
            if (!weiterA())
                break;
        } else if (a.Von < b.Von) {
            TStelle vor = b.Von;
            PrevVers(vor);
            anhaengen(a.Von, vor);
            TStelle nach = b.Bis;
            NextVers(nach);
            if (HoleFehler() != 0)
                break;
            // B is not advanced here. On the next pass A starts behind it, and the second branch
            // moves on to the next B.
            a.Von = nach;
        } else {
            TStelle nach = b.Bis;
            NextVers(nach);
            if (HoleFehler() != 0)
                break;
            a.Von = nach;
            ++i2;
            b = bereich(L2, i2);
        }
    }
}

void TPreHandler::StellenlisteStelleWeg(TOperatorenStellenListe &E, const TStelle &St)
{
    TOperatorenStellenListe eine(St);
    StellenlisteUndNicht(E, eine);
}

void TPreHandler::StellenlisteBereicheWeg(TOperatorenStellenListe &E, TOperatorenStellenListe &Src)
{
    WerkSperre sperre;
    E.FreeAll();
    for (int i = 0; i < Src.Count(); ++i) {
        const TStellenBereich b = Src.GetAlsBereich(i);
        TStelle st = b.Von;
        while (true) {
            E.PutLastEinzel(st);
            // Tested before stepping, so the end verse is included and a range of one verse gives
            // one entry.
            if (st >= b.Bis)
                break;
            const TStelle vorher = st;
            NextVers(st);
            if (HoleFehler() != 0 || st <= vorher)
                break;
        }
    }
}

void TPreHandler::StellenlisteBereicheWegKapitel(TOperatorenStellenListe &E,
                                                 TOperatorenStellenListe &Src)
{
    WerkSperre sperre;
    E.FreeAll();
    TStelle gemerkt = kStelleUndefiniert;
    for (int i = 0; i < Src.Count(); ++i) {
        const TStellenBereich b = Src.GetAlsBereich(i);
        TStelle st = b.Von;
        while (true) {
            // Verse 255 stands for the whole chapter and has to rank behind its verses, so that
            // the end test also holds when the range ends inside this chapter: 3,16 to 4,2 gives
            // 3,255 and 4,255.
            st.V = 255;
            if (st != gemerkt)
                E.PutLastEinzel(st);
            // Remembered also at a range's end, so that the next range in the
            // same chapter does not add it again.
            gemerkt = st;
            if (st >= b.Bis)
                break;
            NextKapitel(st);
            if (HoleFehler() != 0 || st <= gemerkt)
                break;
        }
    }
}

QStringList TPreHandler::stellenlisteBezeichnungen(TOperatorenStellenListe &SL)
{
    QStringList teile;
    for (int i = 0; i < SL.Count(); ++i) {
        const TStellenBereich b = SL.GetAlsBereich(i);
        QString t = HoleStelleBezeichnung(b.Von);
        if (b.Bis != b.Von)
            t += QLatin1Char('-') + HoleStelleBezeichnung(b.Bis);
        teile.append(t.left(255));
    }
    return teile;
}

QString TPreHandler::Stellenliste2Stellenangabe(TOperatorenStellenListe &SL)
{
    WerkSperre sperre;
    return stellenlisteBezeichnungen(SL).join(QLatin1Char(';'));
}
