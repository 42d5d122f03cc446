#pragma once
// A modern German translation in its module revisions: its own order of the
// late books ("Spätschriften"), a few passages printed in an order of their
// own or with joined verses, and cross-references cleaned of the
// translation's notes before they are parsed.

#include "textmodules/edition_tables.h"

#include "textengine/works/extended_works.h"

#include <functional>

// Whether lemma search is available program-wide (the shell answers from its
// availability table); default: not available.
extern std::function<bool()> GlobalLemmaSucheVerfuegbar;

const BuchTabelle &ModerneBuchTabelle();
const std::vector<QString> &ModerneBuchnamen();

class TModernEdition : public TEvt2Bibel {
public:
    uint8_t BuchnrStd(uint8_t MyB) const override;
    uint8_t BuchnrSpez(uint8_t StdB) const override;
    QString HoleBuchbezeichnung(uint8_t B) override;
    void HoleTestament(TTestament Testament, TStellenBereich &Bereich) override;
    QString HoleTestamentBez(TTestament Testament, bool Lang) override;
    void NextVers(TStelle &St) override;
    void PrevVers(TStelle &St) override;
    void StelleKorrigieren(TStelle &St, const QString &Postfix) override;
    void HoleInhalt() override;

    static const std::vector<LeseSchritt> &LeseordnungVor();
    static const std::vector<LeseSchritt> &LeseordnungZurueck();
};

// The revision that stores its verses in printed order and prints labels.
class TModernEditionRevised : public TModernEdition {
public:
    QString HoleBuchLangname(uint8_t B) override;
    void NextVers(TStelle &St) override { NaechsterVersMitText(St); }
    void PrevVers(TStelle &St) override { VorigerVersMitText(St); }
    void StelleKorrigieren(TStelle &St, const QString &Postfix) override;
    QString HoleKapitelbezeichnung(const TStelle &St) override;
    QString HoleVersbezeichnung(const TStelle &St) override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;

    static const LabelTabelle &Labels();
    // The cleaned reference text of a reference that stands in passage AufSt.
    bool VerweisSaeubernFuer(const TStelle &AufSt, QString &Verweis);
};

class TModernEditionMarked : public TModernEditionRevised {
public:
    void Get_vers_buf(TTextAnsi &Daten) override { LiesVersMitMarkierung(Daten); }
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
};

// Numbered through the sync tables of the chain.
class TModernEditionSync : public TModernEditionMarked {
public:
    bool KannLemmatisierung() override;
    void Get_vers_buf(TTextAnsi &Daten) override { LiesVersJeFormat(Daten); }
    void HoleInhalt() override { TBibel::HoleInhalt(); }
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
};

class TModernEditionSyncChecked : public TModernEditionSync {
public:
    void Get_vers_buf(TTextAnsi &Daten) override;
};
