#pragma once
// Teaching and study works with labels of their own: lesson volumes whose
// books are letters, coded booklets labelled by three counters, and a New
// Testament study series whose notes are numbered and found through its
// keyword indexes.

#include "textmodules/adapter_registry.h"

#include "textengine/works/extended_works.h"

#include <vector>

// --- the lettered series -------------------------------------------------------------------

class TLetterSeriesWork : public TEvt2Bibel {
public:
    QString HoleBuchLangname(uint8_t B) override { return HoleBuchbezeichnung(B); }
    QString HoleBuchbezeichnung(uint8_t B) override;
    QString HoleStelleBezeichnung(const TStelle &St) override;
    void HoleTestament(TTestament Testament, TStellenBereich &Bereich) override;
    uint8_t Symbole(const TStelle &) override { return 4; }
    void AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                            TOperatorenStellenListe &SL) override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override
    {
        TEvtBibel::HoleVerweisAc(Daten, Info, P, R, A, TA);
    }
};

class TLetterSeriesA1 : public TLetterSeriesWork {};

// Reference texts cleaned at level 1: lists and brackets.
class TLetterSeriesB1 : public TLetterSeriesA1 {
public:
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
};
class TLetterSeriesA2 : public TLetterSeriesB1 {};
class TLetterSeriesB2 : public TLetterSeriesB1 {};
class TLetterSeriesA3 : public TLetterSeriesB2 {};
class TLetterSeriesB3 : public TLetterSeriesB2 {};

// Level 2: the toggles normalised as well.
class TLetterSeriesA4 : public TLetterSeriesB2 {
public:
    void Get_vers_buf(TTextAnsi &Daten) override { LiesVersToggleOrdnen(Daten); }
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
};

// Level 3: parallels, dashes and lists of the later volumes.
class TLetterSeriesB4 : public TLetterSeriesA4 {
public:
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
};
class TLetterSeriesA5 : public TLetterSeriesB4 {};
class TLetterSeriesB5 : public TLetterSeriesB4 {};

class TLetterSeriesExtra : public TLetterSeriesWork {
public:
    void Get_vers_buf(TTextAnsi &Daten) override { LiesVersJeFormat(Daten); }
};

// The clean-up levels 1 and 3 of the series' reference texts.
void BuchstabenreiheVerweisStufe1(QString &Text);
void BuchstabenreiheVerweisStufe3(QString &Text);

// --- the coded booklets --------------------------------------------------------------------

class TCodedBookletWork : public TExtBibel {
public:
    QString HoleBuchLangname(uint8_t B) override;
    QString HoleBuchbezeichnung(uint8_t B) override;
    QString HoleStelleBezeichnung(const TStelle &St) override;
    void HoleTestament(TTestament Testament, TStellenBereich &Bereich) override;
    uint8_t Symbole(const TStelle &) override { return 4; }
    void AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                            TOperatorenStellenListe &SL) override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
    QString BibelstelleUmkodieren(const QString &W) override { return BibelstelleUmkodieren2(W); }

    // The hymnal the booklets quote: its abbreviation in their texts and the
    // text abbreviation of its module.
    static QString LiederbuchKuerzel() { return QStringLiteral("WL"); }
    static QString LiederbuchModul() { return QStringLiteral("WTL"); }
};

// The booklets' reference text rewritten for the parser.
QString HeftVerweisSaeubern(const QString &Text);

// --- the New Testament study series --------------------------------------------------------

class TNtStudySeriesWork : public TExtBibel {
public:
    uint8_t BuchnrStd(uint8_t MyB) const override;
    uint8_t BuchnrSpez(uint8_t StdB) const override;
    QString HoleBuchbezeichnung(uint8_t B) override { return TExtBibel::HoleBuchbezeichnung(B); }
    QString HoleTestamentBez(TTestament Testament, bool Lang) override;
    QString HoleBuchLangname(uint8_t B) override;
    void NextVers(TStelle &St) override { NaechsterVersMitText(St); }
    void PrevVers(TStelle &St) override { VorigerVersMitText(St); }
    QString HoleStelleBezeichnung(const TStelle &St) override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
    void HoleInfoVerweisGrafik(TVerweisInfo &Info) override;
    void Get_vers_buf(TTextAnsi &Daten) override;
    void AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                            TOperatorenStellenListe &SL) override;
    PCharTab BawHoleBuchstabenTab(uint8_t K) override;
};

// The note references a typed "A12-14" stands for: "A12;A13;A14;14;".
QString StudienreiheNotizen(const QString &S);
// The verse bytes of the study series expanded to their codes.
QByteArray StudienreiheVersText(QByteArrayView Vers);
// Step 2 of the series' reference clean-up on a note reference text.
void StudienreiheNotizVerweis(QString &Text);

// The classes of this unit, in registration order.
std::vector<TAdapterKlasse> LehrreihenKlassen();
