#pragma once
// Bible editions with book maps of their own: German translations in the
// order of the Hebrew Bible, in the standard order, of the New Testament only
// or of the Gospels with the Psalms, a full edition with a glossary, and a
// Slovenian and a French edition with their own names, Testament parts,
// letter tables and (French) printed verse labels.

#include "textmodules/adapter_registry.h"
#include "textmodules/edition_tables.h"

#include "textengine/works/extended_works.h"

#include <vector>

class THebrewOrderEdition : public TEvtBibel {
public:
    uint8_t BuchnrStd(uint8_t MyB) const override;
    uint8_t BuchnrSpez(uint8_t StdB) const override;
    QString HoleBuchbezeichnung(uint8_t B) override;
    void HoleTestament(TTestament Testament, TStellenBereich &Bereich) override;
};

// Editions in the standard order read by their base as it is.
class TStandardOrderEdition : public TEvt2Bibel {};
class TStandardOrderEditionA : public TStandardOrderEdition {};
class TStandardOrderEditionB : public TStandardOrderEdition {};

class TStandardOrderEditionRefs : public TStandardOrderEdition {
public:
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
};

class TStandardOrderEditionLemma : public TStandardOrderEditionRefs {
public:
    bool KannLemmatisierung() override { return true; }
};

class TStandardOrderEditionClean : public TStandardOrderEditionLemma {
public:
    bool VerweisSaeubern(QString &S) override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
};

class TNtEdition : public TEvtBibel {
public:
    uint8_t BuchnrStd(uint8_t MyB) const override;
    uint8_t BuchnrSpez(uint8_t StdB) const override;
};

// Editions of the common module format that need nothing of their own; the
// first is the base of the next two.
class TPlainEvtEdition : public TEvtBibel {};
class TPlainEvtEditionA : public TPlainEvtEdition {};
class TPlainEvtEditionB : public TPlainEvtEdition {};
class TPlainEvtEditionC : public TEvtBibel {};

class TGospelsPsalmsEdition : public TEvtBibel {
public:
    uint8_t BuchnrStd(uint8_t MyB) const override;
    uint8_t BuchnrSpez(uint8_t StdB) const override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
};

class TFullEdition : public TEvt2Bibel {
public:
    uint8_t BuchnrStd(uint8_t MyB) const override;
    uint8_t BuchnrSpez(uint8_t StdB) const override;
    QString HoleBuchbezeichnung(uint8_t B) override;
    void NextVers(TStelle &St) override { NaechsterVersMitText(St); }
    void PrevVers(TStelle &St) override { VorigerVersMitText(St); }
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
};

class TFullEditionChecked : public TFullEdition {
public:
    void Get_vers_buf(TTextAnsi &Daten) override;
};

// The book order the Slovenian and the French edition share (own 1 to 78 and
// 1 to 77), their short names, and long names from the contents file.
class TForeignOrderEdition : public TEvtBibel {
public:
    uint8_t BuchnrStd(uint8_t MyB) const override;
    uint8_t BuchnrSpez(uint8_t StdB) const override;
    // From the work's contents file, read once into Buchbezeichnungen.
    QString HoleBuchLangname(uint8_t B) override;
    QString HoleBuchbezeichnung(uint8_t B) override;

protected:
    explicit TForeignOrderEdition(bool Slowenisch) : FSlowenisch(Slowenisch) {}

private:
    bool FSlowenisch;
};

class TSlovenianEdition : public TForeignOrderEdition {
public:
    TSlovenianEdition() : TForeignOrderEdition(true) {}
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
    void HoleTestament(TTestament Testament, TStellenBereich &Bereich) override;
    QString HoleTestamentBez(TTestament Testament, bool Lang) override;
    const uint8_t *HoleBuchstabenTab() override;
};

class TFrenchEdition : public TForeignOrderEdition {
public:
    TFrenchEdition() : TForeignOrderEdition(false) {}
    QString HoleKapitelbezeichnung(const TStelle &St) override;
    QString HoleVersbezeichnung(const TStelle &St) override;
    void HoleTestament(TTestament Testament, TStellenBereich &Bereich) override;
    QString HoleTestamentBez(TTestament Testament, bool Lang) override;
    void NextVers(TStelle &St) override { NaechsterVersMitText(St); }
    void PrevVers(TStelle &St) override { VorigerVersMitText(St); }
    void StelleKorrigieren(TStelle &St, const QString &Postfix) override;
    bool NurVersAngabe(uint8_t B) override;
    uint8_t DefaultKonvention() const override { return 2; }
    void AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                            TOperatorenStellenListe &SL) override;
    const uint8_t *HoleBuchstabenTab() override;

    static const LabelTabelle &Labels();
};

// The cross-reference filter of the Gospels-with-Psalms edition: of the parts
// between ";" only those naming Mt, Mk, Lk, Jo or Ps stay (a part without
// letters follows the part before it).
QString EvangelienPsalmenFilter(const QString &Text);
// "V." and the text after it up to and including the next ":" go, each time.
QString VersHinweiseEntfernen(QString Text);
// The Slovenian reference under attribute 4 rebuilt from the verse around
// position R: from after the attribute code (or code 29) before it, a "-"
// there skipped, to the next one, without the spans between code-27 marks;
// then the first "sl." and the first code 23 go.
QString SlowenischerVerweisText(QByteArrayView Vers, int R);
// A French typed reference made ready for the reference parser.
QByteArray FranzoesischeAngabeSaeubern(QByteArray S);

// The classes of this unit, in registration order.
std::vector<TAdapterKlasse> EigeneBuchfolgenKlassen();
