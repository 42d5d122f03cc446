#pragma once
// The edition in the Catholic canon order with printed verse labels: the
// deuterocanonical books inside the Old Testament, an introduction book at
// the head of each Testament, and verse labels that differ from the running
// index under which the module stores each verse ("21a", "16.17", "41,6").
// Three revisions of the label table; the explanation Bible's canon edition
// uses the same books and names.

#include "textmodules/edition_tables.h"

#include "textengine/works/extended_works.h"

// The book numbers of the canon order and its 76 short names.
const BuchTabelle &KatholischeBuchTabelle();
const std::vector<QString> &KatholischeBuchnamen();

// The three label tables (and their typed sides) by revision 1..3.
const LabelTabelle &KatholischeLabelTabelle(int Revision);

class TCatholicCanonEdition : public TEvt2Bibel {
public:
    uint8_t BuchnrStd(uint8_t MyB) const override;
    uint8_t BuchnrSpez(uint8_t StdB) const override;
    QString HoleBuchbezeichnung(uint8_t B) override;
    QString HoleVersbezeichnung(const TStelle &St) override;
    QString HoleStelleBezeichnung(const TStelle &St) override;
    void HoleTestament(TTestament Testament, TStellenBereich &Bereich) override;
    QString HoleTestamentBez(TTestament Testament, bool Lang) override;
    void StelleKorrigieren(TStelle &St, const QString &Postfix) override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;

protected:
    // The label revision the class reads; the rows marked for Bible number
    // 59 take part only in the first.
    virtual int labelRevision() const { return 1; }
    bool mitMarkiertenZeilen() const;
};

class TCatholicCanonEditionA : public TCatholicCanonEdition {};
class TCatholicCanonEditionB : public TCatholicCanonEdition {};
class TCatholicCanonEditionC : public TCatholicCanonEdition {};

// The sync tables of the chain map its passages (the chain's own
// StelleStandard and StelleSpeziell).
class TCatholicCanonRevised : public TCatholicCanonEditionC {
public:
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;

protected:
    int labelRevision() const override { return 2; }
};

class TCatholicCanonRevisedMarked : public TCatholicCanonRevised {
public:
    void Get_vers_buf(TTextAnsi &Daten) override;
};

class TCatholicCanonNew : public TCatholicCanonRevised {
public:
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
    bool VerweisSaeubern(QString &S) override;

protected:
    int labelRevision() const override { return 3; }
};

// "G;" becomes ";" and a final "G" goes (the edition marks verses of the
// Greek text with G).
void GriechischMarkenEntfernen(QString &Text);
// A leading reference letter with its bracket ("a)", "b)", "c)") goes from a
// text of more than two characters.
bool VerweisbuchstabeAbc(QString &Text);
