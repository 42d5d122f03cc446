#pragma once
// Small edition families on the common module base: an English edition with
// the full Apocrypha (its own 91-book numbering and the printed labels of its
// longer chapters), an English edition in the 66-book canon, Latvian and
// Estonian editions (code page 1257 names and letters, the third reference
// convention), an annotated study edition whose notes cite passages, and a
// study edition with a lexicon part counted in hundreds.

#include "textmodules/adapter_registry.h"
#include "textmodules/edition_tables.h"

#include "textengine/works/verse_text_services.h"

#include <vector>

// --- English editions ----------------------------------------------------------------------

class TEnglishApocryphaEdition : public TEvtBibel {
public:
    uint8_t BuchnrStd(uint8_t MyB) const override;
    uint8_t BuchnrSpez(uint8_t StdB) const override;
    QString HoleBuchLangname(uint8_t B) override;
    QString HoleBuchbezeichnung(uint8_t B) override;
    QString HoleVersbezeichnung(const TStelle &St) override;
    void HoleTestament(TTestament Testament, TStellenBereich &Bereich) override;
    QString HoleTestamentBez(TTestament Testament, bool Lang) override;
    void StelleKorrigieren(TStelle &St, const QString &Postfix) override;
    void NextVers(TStelle &St) override { NaechsterVersMitText(St); }
    void PrevVers(TStelle &St) override { VorigerVersMitText(St); }
    void AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                            TOperatorenStellenListe &SL) override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
    bool VerweisSaeubern(QString &S) override { return TEvtBibel::VerweisSaeubern(S); }

    static const LabelTabelle &Labels();
};

class TEnglishCanonEdition : public TEvtBibel {
public:
    uint8_t BuchnrStd(uint8_t MyB) const override;
    uint8_t BuchnrSpez(uint8_t StdB) const override;
    QString HoleBuchLangname(uint8_t B) override;
    QString HoleBuchbezeichnung(uint8_t B) override;
    void HoleTestament(TTestament Testament, TStellenBereich &Bereich) override;
    QString HoleTestamentBez(TTestament Testament, bool Lang) override;
    void NextVers(TStelle &St) override { NaechsterVersMitText(St); }
    void PrevVers(TStelle &St) override { VorigerVersMitText(St); }
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
    bool VerweisSaeubern(QString &S) override { return TEvtBibel::VerweisSaeubern(S); }
};

// --- Latvian and Estonian editions ---------------------------------------------------------

class TLatvianEdition : public TEvtBibel {
public:
    QString HoleBuchLangname(uint8_t B) override;
    QString HoleBuchbezeichnung(uint8_t B) override;
    uint8_t DefaultKonvention() const override { return 3; }
    QString HoleTestamentBez(TTestament Testament, bool Lang) override;
    const uint8_t *HoleBuchstabenTab() override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
};

class TLatvianEditionCompact : public TLatvianEdition {
public:
    uint8_t BuchnrStd(uint8_t MyB) const override;
    uint8_t BuchnrSpez(uint8_t StdB) const override;
    QString HoleBuchbezeichnung(uint8_t B) override;
    QString HoleTestamentBez(TTestament Testament, bool Lang) override;
    void Get_vers_buf(TTextAnsi &Daten) override;
};

class TLatvianEditionB : public TLatvianEdition {
public:
    void Get_vers_buf(TTextAnsi &Daten) override;
};

class TEstonianEdition : public TEvtBibel {
public:
    QString HoleBuchLangname(uint8_t B) override;
    QString HoleBuchbezeichnung(uint8_t B) override;
    uint8_t DefaultKonvention() const override { return 3; }
    void HoleTestament(TTestament Testament, TStellenBereich &Bereich) override;
    QString HoleTestamentBez(TTestament Testament, bool Lang) override;
    const uint8_t *HoleBuchstabenTab() override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
};

class TEstonianLemmaEdition : public TEstonianEdition {
public:
    void Get_vers_buf(TTextAnsi &Daten) override;
};

// --- study editions ------------------------------------------------------------------------

class TAnnotatedStudyEdition : public TEvtBibel {
public:
    uint8_t BuchnrStd(uint8_t MyB) const override { return MyB == 77 ? 80 : MyB; }
    uint8_t BuchnrSpez(uint8_t StdB) const override { return StdB == 80 ? 77 : StdB; }
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
};

class TAnnotatedStudyEditionB : public TAnnotatedStudyEdition {};

class TStudyLexiconEdition : public TEvtBibel {
public:
    uint8_t BuchnrStd(uint8_t MyB) const override;
    uint8_t BuchnrSpez(uint8_t StdB) const override;
    QString HoleKapitelbezeichnung(const TStelle &St) override;
    QString HoleVersbezeichnung(const TStelle &St) override;
};

class TStudyLexiconEditionA : public TStudyLexiconEdition {};
class TStudyLexiconEditionB : public TStudyLexiconEdition {};
class TStudyLexiconEditionC : public TStudyLexiconEdition {};

// The clean-up of a Latvian reference text after the generic reader.
void LettischerVerweisSaeubern(QString &Text);
// The passages cited in a note of the annotated study edition, each followed
// by ";".
QString StudienZitateSammeln(QString Notiz);

// The classes of this unit, in registration order.
std::vector<TAdapterKlasse> EnglischBaltischeKlassen();
