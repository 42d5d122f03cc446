#pragma once
// Reference works on the extended base whose units are numbered in their own
// way: a grammar counted in paragraphs, a picture topic work and a sermon
// database lettered and numbered in blocks, a daily study work addressed by
// date, and a dictionary of Bible words lettered A to Z. None has Testament
// parts; all are navigated in blocks.

#include "textmodules/adapter_registry.h"

#include "textengine/works/extended_works.h"

#include <vector>

// What the five works share.
class TEigeneEinheitenWerk : public TExtBibel {
public:
    uint8_t Symbole(const TStelle &) override { return 4; }
    void HoleTestament(TTestament Testament, TStellenBereich &Bereich) override;
};

class TParagraphGrammar : public TEigeneEinheitenWerk {
public:
    QString HoleBuchbezeichnung(uint8_t) override { return {}; }
    QString HoleStelleBezeichnung(const TStelle &St) override;
    bool EinzelStAngabe2Liste(QByteArray &S, const TStelle &Default, TStelle &St) override;
    void AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                            TOperatorenStellenListe &SL) override;
    QByteArray KtgBibSaeubern(const QByteArray &S) override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
    void KorrigiereVerweiseFuerHoleVerweis(QString &) override {}
    QString BibelstelleUmkodieren(const QString &W) override { return BibelstelleUmkodieren2(W); }
};

// Lettered books of numbered blocks; typed "letter block, entry".
class TBuchstabenBlockWerk : public TEigeneEinheitenWerk {
public:
    QString HoleBuchLangname(uint8_t B) override { return HoleBuchbezeichnung(B); }
    QString HoleBuchbezeichnung(uint8_t B) override;
    QString HoleStelleBezeichnung(const TStelle &St) override;
    bool EinzelStAngabe2ListeSB(QByteArray &S, const TStelle &Default,
                                TStellenBereich &SB) override;
    void AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                            TOperatorenStellenListe &SL) override;
};

class TPictureTopicWork : public TBuchstabenBlockWerk {
public:
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override
    {
        HoleVerweisText2(Daten, Info, P, R, A, TA);
    }
    void HoleInfoVerweisBibel(TVerweisInfo &Info) override;
};

class TSermonDatabase : public TBuchstabenBlockWerk {
public:
    QString HoleBuchbezeichnung(uint8_t B) override;
    QString HoleStelleBezeichnung(const TStelle &St) override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
    void HoleInfoVerweisBibel(TVerweisInfo &Info) override;
    QString BibelstelleUmkodieren(const QString &W) override { return BibelstelleUmkodieren2(W); }
};

class TSermonDatabase2 : public TSermonDatabase {};

class TDatedStudyWork : public TEigeneEinheitenWerk {
public:
    QString HoleBuchbezeichnung(uint8_t B) override;
    QString HoleStelleBezeichnung(const TStelle &St) override;
    bool EinzelStAngabe2Liste(QByteArray &S, const TStelle &Default, TStelle &St) override;
    void AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                            TOperatorenStellenListe &SL) override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
    void KorrigiereVerweiseFuerHoleVerweis(QString &) override {}
    QString BibelstelleUmkodieren(const QString &W) override { return BibelstelleUmkodieren2(W); }
};

class TBibleWordDictionary : public TBuchstabenBlockWerk {
public:
    void Get_vers_buf(TTextAnsi &Daten) override { LiesVersJeFormat(Daten); }
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
};

// The reference clean-ups of the grammar, the dated study work and the
// dictionary, on the text alone.
QByteArray GrammatikVerweisSaeubern(const QByteArray &S);
QString StudientageVerweisSaeubern(const QString &S);
QString WoerterbuchVerweisSaeubern(const QString &S);

// The classes of this unit, in registration order.
std::vector<TAdapterKlasse> NachschlageWerkKlassen();
