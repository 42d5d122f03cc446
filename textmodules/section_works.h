#pragma once
// Works stored like Bible editions that are not ones: an introduction
// compendium whose books are sections and topics, the Apostolic Fathers and
// the non-canonical early Christian texts, and two works organised in
// volumes. They name their own sections, label passages by paragraph,
// section or page, and read their own typed references.

#include "textmodules/adapter_registry.h"

#include "textengine/works/extended_works.h"

#include <vector>

class TIntroductionCompendium : public TExtBibel {
public:
    QString HoleBuchLangname(uint8_t B) override { return HoleBuchbezeichnung(B); }
    QString HoleBuchbezeichnung(uint8_t B) override;
    QString HoleStelleBezeichnung(const TStelle &St) override;
    void HoleTestament(TTestament Testament, TStellenBereich &Bereich) override;
    uint8_t Symbole(const TStelle &) override { return 4; }
    void Get_vers_buf(TTextAnsi &Daten) override { LiesVersMitMarkierung(Daten); }
    void AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                            TOperatorenStellenListe &SL) override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
    void HoleInfoVerweisBibel(TVerweisInfo &Info) override;
    void HoleInfoVerweisGrafik(TVerweisInfo &Info) override
    {
        HoleDateiVerweis(Info.AufSt, Info, 0);
    }
};

class TIntroductionCompendiumB : public TIntroductionCompendium {
public:
    void Get_vers_buf(TTextAnsi &Daten) override { LiesVersToggleOrdnen(Daten); }
};

// With two more topics, so that the later sections move by one or two.
class TIntroductionCompendiumC : public TIntroductionCompendiumB {
public:
    QString HoleBuchbezeichnung(uint8_t B) override;
};

class TApostolicFathersEdition : public TEvtBibel {
public:
    uint8_t BuchnrStd(uint8_t MyB) const override { return MyB; }
    uint8_t BuchnrSpez(uint8_t StdB) const override { return StdB; }
    QString HoleBuchbezeichnung(uint8_t B) override;
    QString HoleStelleBezeichnung(const TStelle &St) override;
    QString HoleTestamentBez(TTestament, bool) override { return QStringLiteral("-"); }
    void StelleKorrigieren(TStelle &St, const QString &Postfix) override;
    void NextVers(TStelle &St) override { NaechsterVersMitText(St); }
    void PrevVers(TStelle &St) override { VorigerVersMitText(St); }
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
};

class TApostolicFathersEditionB : public TApostolicFathersEdition {
public:
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
};

class TNonCanonicalTextsEdition : public TExtBibel {
public:
    QString HoleBuchLangname(uint8_t B) override { return HoleBuchbezeichnung(B); }
    QString HoleBuchbezeichnung(uint8_t B) override;
    QString HoleStelleBezeichnung(const TStelle &St) override;
    void AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                            TOperatorenStellenListe &SL) override;
    bool EinzelStAngabe2Liste(QByteArray &S, const TStelle &Default, TStelle &St) override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
};

class TVolumeWork : public TExtBibel {
public:
    QString HoleBuchLangname(uint8_t B) override { return HoleBuchbezeichnung(B); }
    void HoleTestament(TTestament Testament, TStellenBereich &Bereich) override;
    uint8_t Symbole(const TStelle &) override { return 4; }
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
};

// Volumes of pages: each chapter starts on a printed page, its first verse
// is its title entry.
class TVolumePageWork : public TVolumeWork {
public:
    QString HoleBuchbezeichnung(uint8_t B) override;
    QString HoleStelleBezeichnung(const TStelle &St) override;
    void AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                            TOperatorenStellenListe &SL) override;

    // The first page of chapter K of volume B; 0 when there is none.
    static int ErsteSeite(int B, int K);
};

class TSectionWork : public TVolumeWork {
public:
    QString HoleBuchbezeichnung(uint8_t B) override;
    QString HoleStelleBezeichnung(const TStelle &St) override;
    void AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                            TOperatorenStellenListe &SL) override;
    bool EinzelStAngabe2ListeSB(QByteArray &S, const TStelle &Default,
                                TStellenBereich &SB) override;
};

// The classes of this unit, in registration order.
std::vector<TAdapterKlasse> AbschnittsWerkKlassen();
