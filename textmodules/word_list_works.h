#pragma once
// The word lists of basic forms that belong to the Greek and the Hebrew
// edition: lexicon works whose entries run in one sequence labelled "G" or
// "H" and the number (entry n at book n div 1000 + 1, chapter
// (n mod 1000) div 100 + 1, verse n mod 100). They offer the words of their
// headword index to the editions, and each entry links to its companion text.

#include "textmodules/lexicon_adapters.h"
#include "textmodules/original_text_editions.h"

#include <memory>

class TGrundwortlistenWerk : public TNumberedLexicon, public IWortlisteWerk {
public:
    ~TGrundwortlistenWerk() override;

    // Collects every word of word index 2 into Wortliste; Upper makes them
    // capitals.
    void WoerterHolen(bool Upper);
    std::shared_ptr<IErgebnis> &HoleWortliste() override { return Wortliste; }

    QString HoleStelleBezeichnung(const TStelle &St) override;
    bool EinzelStAngabe2Liste(QByteArray &S, const TStelle &Default, TStelle &St) override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
    void HoleStelleInhaltEinzelA(TTextAnsi &Daten, const TStelle &St) override
    {
        LiesVersWieGespeichert(*this, Daten, St);
    }

    std::shared_ptr<IErgebnis> Wortliste;

protected:
    // The companion link appended to an entry just read.
    void begleittextAnhaengen(TTextAnsi &Daten);
};

class TGreekWordList : public TGrundwortlistenWerk {
public:
    void Create(IWerkMgr *AWerkMgr, const QString &Pfad, bool RW, PBibDesc ADesc) override;
    QString HoleBuchLangname(uint8_t B) override { return QStringLiteral("G"); }
    void Get_vers_buf(TTextAnsi &Daten) override;
};

class THebrewWordList : public TGrundwortlistenWerk {
public:
    void Create(IWerkMgr *AWerkMgr, const QString &Pfad, bool RW, PBibDesc ADesc) override;
    QString HoleBuchLangname(uint8_t B) override { return QStringLiteral("H"); }
    void Get_vers_buf(TTextAnsi &Daten) override;
    PCharTab BawHoleBuchstabenTab(uint8_t K) override { return HebraeischeBuchstabenTab(); }
};
