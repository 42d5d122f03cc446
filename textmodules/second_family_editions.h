#pragma once
// The German editions on the second family base: each has its own book
// numbering (introduction and appendix books, New Testaments alone, the
// traditional order of the late letters) and its own clean-up of the
// cross-references in its text. One edition moves and splits verses and
// turns typed labels into stored verses and back.

#include "textmodules/edition_tables.h"

#include "textengine/works/extended_works.h"

// An edition whose book numbers come from one table.
class TBuchTabellenBibelV2 : public TEvt2BibelV2 {
public:
    uint8_t BuchnrStd(uint8_t MyB) const override { return buchTabelle().Std(MyB); }
    uint8_t BuchnrSpez(uint8_t StdB) const override { return buchTabelle().Spez(StdB); }

protected:
    virtual const BuchTabelle &buchTabelle() const = 0;
};

class TReorderedVerseBible : public TBuchTabellenBibelV2 {
public:
    QString HoleVersbezeichnung(const TStelle &St) override;
    void StelleKorrigieren(TStelle &St, const QString &Postfix) override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
    // Base forms may be searched whatever the descriptor says.
    bool KannLemmatisierung() override { return true; }

    static const LabelTabelle &Labels();

protected:
    const BuchTabelle &buchTabelle() const override;
};

class TReorderedVerseBible2 : public TReorderedVerseBible {};

// Introduction, Old and New Testament and appendix.
class TIntroAppendixBible : public TBuchTabellenBibelV2 {
public:
    void StelleKorrigieren(TStelle &, const QString &) override {}
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;

protected:
    const BuchTabelle &buchTabelle() const override;
};

// Introduction, New Testament and word explanations.
class TNtIntroEdition : public TBuchTabellenBibelV2 {
public:
    void StelleKorrigieren(TStelle &, const QString &) override {}
    bool NurVersAngabe(uint8_t B) override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;

protected:
    const BuchTabelle &buchTabelle() const override;
};

// The same with the Psalms after the New Testament.
class TNtPsalmsIntroEdition : public TNtIntroEdition {
protected:
    const BuchTabelle &buchTabelle() const override;
};

// The 66 books of the Protestant canon.
class TProtestantCanonBible : public TIntroAppendixBible {
protected:
    const BuchTabelle &buchTabelle() const override;
};
class TProtestantCanonBase : public TProtestantCanonBible {};
class TProtestantCanonBible2 : public TProtestantCanonBase {};

// The traditional German order of the New Testament; references are read as
// the common module format reads them.
class TTraditionalOrderBase : public TBuchTabellenBibelV2 {
public:
    void StelleKorrigieren(TStelle &, const QString &) override {}
};

class TTraditionalOrderBible : public TTraditionalOrderBase {
protected:
    const BuchTabelle &buchTabelle() const override;
};

class TTraditionalOrderNt : public TTraditionalOrderBase {
protected:
    const BuchTabelle &buchTabelle() const override;
};

// The clean-up of TNtIntroEdition's reference texts.
void NtEinleitungVerweisSaeubern(QString &Text);
// The clean-up of TReorderedVerseBible's reference texts.
void UmgestellteVerseVerweisSaeubern(QString &Text);
