#pragma once
// Pocket books: small works (guides, handbooks, Bible stories, topical
// booklets) whose "books" are named chapters or letters, whose passages are
// labelled with the label the text itself carries and whose references are
// cleaned for display. One pocket book is a lexicon-type work.

#include "textmodules/lexicon_adapters.h"
#include "textmodules/single_reference_lists.h"

#include "textengine/works/extended_works.h"

#include <QByteArray>
#include <QString>

class TTaschenbuch : public TEinzelangabenWerk<TExtBibel> {
public:
    QString HoleBuchLangname(uint8_t B) override { return HoleBuchbezeichnung(B); }
    QString HoleBuchbezeichnung(uint8_t B) override { return QStringLiteral("A"); }
    QString HoleStelleBezeichnung(const TStelle &St) override
    {
        return HoleStellebezeichnung_MitBezImText(St);
    }
    QString HoleStelleBezeichnungKurz(const TStelle &St) override;
    void HoleTestament(TTestament Testament, TStellenBereich &Bereich) override;
    uint8_t Symbole(const TStelle &St) override { return 4; }
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
    // The steps after the reading of a reference under TA.
    static void VerweisAuswerten(TVerweisInfo &Info, char TA);
};

// Pocket books that quote Bible passages.
class TTaschenbuchBibel : public TTaschenbuch {
public:
    QString BibelstelleUmkodieren(const QString &W) override { return BibelstelleUmkodieren2(W); }
};

class TPocketBookA : public TTaschenbuch {
public:
    QString HoleBuchbezeichnung(uint8_t B) override;
};

class TPocketBookB : public TTaschenbuch {
public:
    QString HoleBuchbezeichnung(uint8_t B) override;
};

class TPocketBookC : public TTaschenbuch {
public:
    QString HoleBuchbezeichnung(uint8_t B) override;
};

class TPocketBookD : public TTaschenbuch {
public:
    QString HoleBuchbezeichnung(uint8_t B) override;
};

class TPocketBookE : public TTaschenbuch {
public:
    QString HoleBuchbezeichnung(uint8_t B) override;
};

class TPocketBookF : public TTaschenbuch {
public:
    QString HoleBuchbezeichnung(uint8_t B) override;
};

class TPocketBibleStories : public TTaschenbuchBibel {
public:
    QString HoleBuchbezeichnung(uint8_t B) override;
};

class TPocketBibleTopics : public TTaschenbuchBibel {
public:
    QString HoleBuchbezeichnung(uint8_t B) override;
};

class TPocketBookLexicon : public TNumberedLexicon {
public:
    QString HoleBuchLangname(uint8_t B) override;
    void KorrigiereBuchangabe(QByteArray &S) override;
};

// The letters of TPocketBookC's chapters; set while the program runs.
extern QString GlobalTaschenbuchBuchstaben;
