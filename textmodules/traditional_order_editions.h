#pragma once
// Editions in the traditional German book order, in which Hebrews and James
// stand after the letters of John: the revisions of a classic translation,
// which walk and label a few rearranged passages in their printed way, and an
// explanation Bible with its study editions.

#include "textmodules/edition_tables.h"

#include "textengine/works/extended_works.h"

const BuchTabelle &TraditionelleBuchTabelle();

class TClassicEdition : public TEvt2Bibel {
public:
    uint8_t BuchnrStd(uint8_t MyB) const override { return TraditionelleBuchTabelle().Std(MyB); }
    uint8_t BuchnrSpez(uint8_t StdB) const override
    {
        return TraditionelleBuchTabelle().Spez(StdB);
    }
    void NextVers(TStelle &St) override;
    void PrevVers(TStelle &St) override;

    static const std::vector<LeseSchritt> &LeseordnungVor();
    static const std::vector<LeseSchritt> &LeseordnungZurueck();
};

class TClassicEditionIndexed : public TClassicEdition {
public:
    void HoleInhalt() override;
};

// Numbered through the sync tables of the chain.
class TClassicEditionSync : public TClassicEditionIndexed {};

// The revisions store their verses in order and print labels.
class TClassicRevision : public TClassicEdition {
public:
    void NextVers(TStelle &St) override { TEvt2Bibel::NextVers(St); }
    void PrevVers(TStelle &St) override { TEvt2Bibel::PrevVers(St); }
    void StelleKorrigieren(TStelle &St, const QString &Postfix) override;
    QString HoleVersbezeichnung(const TStelle &St) override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
    void Get_vers_buf(TTextAnsi &Daten) override;

    static const LabelTabelle &Labels();
};

class TClassicRevisionIndexed : public TClassicRevision {
public:
    void HoleInhalt() override;
};

class TClassicRevisionPlain : public TClassicRevision {
public:
    void Get_vers_buf(TTextAnsi &Daten) override { LiesVersJeFormat(Daten); }
};

class TClassicRevisionSync : public TClassicRevisionPlain {
public:
    bool KannLemmatisierung() override;
};

class TClassicRevisionChecked : public TClassicRevision {
public:
    void Get_vers_buf(TTextAnsi &Daten) override;
};

class TClassicRevisionNew : public TClassicRevision {
public:
    bool KannLemmatisierung() override { return true; }
    void StelleKorrigieren(TStelle &St, const QString &Postfix) override;
    QString HoleKapitelbezeichnung(const TStelle &St) override;
    QString HoleVersbezeichnung(const TStelle &St) override;

    static const LabelTabelle &Labels();
};

// The verse of the revisions as the display reads it: paragraph and line
// marks made visible, then the code-4 spans marked.
QByteArray KlassischeRevisionVersText(const QByteArray &Vers);

// --- the explanation Bible ---------------------------------------------------------------------

class TExplanationBible : public TEvt2Bibel {
public:
    void NextVers(TStelle &St) override { NaechsterVersMitText(St); }
    void PrevVers(TStelle &St) override { VorigerVersMitText(St); }
};

class TExplanationBibleText : public TExplanationBible {
public:
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
};

class TStudyExplanationBible : public TExplanationBible {
public:
    uint8_t BuchnrStd(uint8_t MyB) const override;
    uint8_t BuchnrSpez(uint8_t StdB) const override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
    void HoleInfoVerweisBibel(TVerweisInfo &Info) override;
};

// On the books and names of the Catholic-canon edition.
class TStudyExplanationCanon : public TStudyExplanationBible {
public:
    uint8_t BuchnrStd(uint8_t MyB) const override;
    uint8_t BuchnrSpez(uint8_t StdB) const override;
    QString HoleBuchbezeichnung(uint8_t B) override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
};

// The text of an explanation-Bible reference made ready: toggles, quotation
// marks and no-break spaces out; "->" + word a keyword, "und" a list.
void ErklaerungsVerweisSaeubern(TVerweisInfo &Info);
