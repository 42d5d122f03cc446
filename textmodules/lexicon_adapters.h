#pragma once
// Lexicon modules store their entries in the verse structure of a Bible
// text: book 1 is the preface, books 2 to 27 the initial letters "A" to "Z",
// book 28 the numbers (or an appendix); the running entry number n of a
// letter stands at chapter n div P + 1, verse n mod P (P entries per
// chapter). The adapters name the letters, label entries as "A123", read
// typed letter-and-number references or keywords, and read the picture
// references and headings of the entries.

#include "textengine/works/extended_works.h"

#include <QByteArray>
#include <QString>

class TTavLexikon : public TBibManBibel {
public:
    QString HoleBuchLangname(uint8_t B) override;
    QString HoleBuchbezeichnung(uint8_t B) override { return HoleBuchLangname(B); }
    QString HoleStelleBezeichnung(const TStelle &St) override;
    void HoleTestament(TTestament Testament, TStellenBereich &Bereich) override;
    uint8_t Symbole(const TStelle &St) override { return 3; }
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;

    // Entries per chapter of the label.
    virtual int EintraegeProKapitel() const { return 10; }
    // The steps of the reference reading after the read; Endung is the
    // picture files' extension.
    void VerweisAuswerten(TVerweisInfo &Info, char TA, const QString &Endung);
};

// Entries read with their code-4 spans marked.
class TMarkedLexicon : public TTavLexikon {
public:
    void Get_vers_buf(TTextAnsi &Daten) override { LiesVersMitMarkierung(Daten); }
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
};

class TNumberedLexicon : public TTavLexikon {
public:
    virtual int GetVerseProKapitel() { return 10; }
    // A book word typed in capitals made the parser's one-character code.
    virtual void KorrigiereBuchangabe(QByteArray &S);
    bool EinzelStAngabe2Liste(QByteArray &S, const TStelle &Default, TStelle &St) override;
    void AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                            TOperatorenStellenListe &SL) override;
};

class THeadingLexicon : public TNumberedLexicon {
public:
    void HoleTitelBezeichnung(QString &Titel, int MaxLen, bool Lang, const TStelle &St, int Len,
                              QString &Stelle) override;
};

class TLexicon30 : public THeadingLexicon {
public:
    int GetVerseProKapitel() override { return 30; }
    int EintraegeProKapitel() const override { return 30; }
};

class TPngLexicon : public TLexicon30 {
public:
    void Get_vers_buf(TTextAnsi &Daten) override { LiesVersJeFormat(Daten); }
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
};

// Passage references of the entries are passages of the Bible of number 1.
class TConcordanceLexicon : public TNumberedLexicon {
public:
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
};

// Entries in scrambled text.
class TEvt2Lexikon : public TNumberedLexicon {
public:
    void Get_vers_buf(TTextAnsi &Daten) override { TTextObjekt::LiesVersKodiert(Daten); }
};

class TAppendixLexicon : public TEvt2Lexikon {
public:
    QString HoleBuchLangname(uint8_t B) override;
    void KorrigiereBuchangabe(QByteArray &S) override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
};

// The lexicon edition that reads its references by the family parser as it is.
class TPlainNumberedLexicon : public TEvt2Lexikon {
public:
    bool EinzelStAngabe2Liste(QByteArray &S, const TStelle &Default, TStelle &St) override
    {
        return TNumberedLexicon::EinzelStAngabe2Liste(S, Default, St);
    }
};

class TPocketLexicon : public TEvt2Lexikon {
public:
    QString HoleBuchLangname(uint8_t B) override;
    void KorrigiereBuchangabe(QByteArray &S) override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
};

// The translation abbreviations whose bracketed notes the two editions drop.
const QStringList &LexikonUebersetzungskuerzel();
// The bracket clean-up of the two editions' references (Appendix: the form
// of TAppendixLexicon, else that of TPocketLexicon).
QString KlammernBereinigen(const QString &Text, bool Appendix);
