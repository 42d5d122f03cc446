#pragma once
// The German study Bible and its companions: the New Testament with the
// Psalms (362), the full Bible with introductions to the parts of the canon
// (375), the lexicon of the terms the Bible text marks (363) and the topic
// register (364). References of the Bible text open lexicon entries; the
// references in the lexicon and the register are cleaned so that they use
// book names the reference parser knows.

#include "textmodules/lexicon_adapters.h"
#include "textmodules/single_reference_lists.h"

#include "textengine/works/extended_works.h"

#include <QByteArray>
#include <QString>

inline constexpr int32_t kBibNrStudienNtPsalmen = 362;
inline constexpr int32_t kBibNrStudienLexikon = 363;
inline constexpr int32_t kBibNrStudienRegister = 364;
inline constexpr int32_t kBibNrStudienbibel = 375;

class TStudyBibleBase : public TEvt2Bibel {
public:
    QString HoleKapitelbezeichnung(const TStelle &St) override { return QString::number(St.K); }
    QString HoleVersbezeichnung(const TStelle &St) override { return QString::number(St.V); }
    void StelleKorrigieren(TStelle &St, const QString &Postfix) override {}
    void NextVers(TStelle &St) override { NaechsterVersMitText(St); }
    void PrevVers(TStelle &St) override { VorigerVersMitText(St); }
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
    // The steps after the reading of a reference.
    void VerweisAuswerten(TVerweisInfo &Info);

protected:
    // The own book that holds the word explanations, whose links open the lexicon.
    virtual uint8_t lexikonBuch() const { return 29; }
    virtual bool kapitelKuerzen() const { return false; }
};

class TStudyNtPsalms : public TStudyBibleBase {
public:
    uint8_t BuchnrStd(uint8_t MyB) const override;
    uint8_t BuchnrSpez(uint8_t StdB) const override;
};

class TStudyBible : public TStudyBibleBase {
public:
    uint8_t BuchnrStd(uint8_t MyB) const override;
    uint8_t BuchnrSpez(uint8_t StdB) const override;
    QString HoleBuchbezeichnung(uint8_t B) override;
    void AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                            TOperatorenStellenListe &SL) override;
    bool EinzelStAngabe2ListeSB(QByteArray &S, const TStelle &Default,
                                TStellenBereich &SB) override;
    void Get_vers_buf(TTextAnsi &Daten) override { TEvtServiceBibel::Get_vers_buf(Daten); }

protected:
    bool kapitelKuerzen() const override { return true; }
};

class TStudyLexiconBase : public TTavLexikon {
public:
    // The clean-up of the family's references, before the parser sees them.
    virtual QString VerweisSaeubernU(const QString &S);
};

class TStudyLexicon : public TEinzelangabenWerk<TStudyLexiconBase> {
public:
    QString HoleBuchLangname(uint8_t B) override;
    bool EinzelStAngabe2ListeSB(QByteArray &S, const TStelle &Default,
                                TStellenBereich &SB) override;
    bool IstTvzDateiBig(const QString &Datei, bool isNebenfenster) override;
    QByteArray BigTvzInfo(TBigTvzInfo bmi) override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
    bool VerweisSaeubern(QString &S) override;
    QString BibelstelleUmkodieren(const QString &W) override { return BibelstelleUmkodieren2(W); }
    QByteArray KtgBibSaeubern(const QByteArray &S) override;
    // The steps after the reading of a reference.
    void VerweisAuswerten(TVerweisInfo &Info);
};

class TStudyTopicRegister : public TEinzelangabenWerk<TStudyLexiconBase> {
public:
    QString HoleBuchLangname(uint8_t B) override;
    QString HoleBuchbezeichnung(uint8_t B) override { return HoleBuchLangname(B); }
    QString HoleStelleBezeichnung(const TStelle &St) override
    {
        return HoleStellebezeichnung_MitBezImText(St);
    }
    uint8_t Symbole(const TStelle &St) override { return 4; }
    void BAXp1Stelle(TPassDatei &F, TStelle &St, TGenBaxData &Daten) override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
    bool VerweisSaeubern(QString &S) override;
    void HoleInfoVerweisBibel(TVerweisInfo &Info) override;
    QByteArray KtgBibSaeubern(const QByteArray &S) override;
    QString VerweisSaeubernU(const QString &S) override;
};
