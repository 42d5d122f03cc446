#pragma once
// Unicode modules of a classic German translation in several historical
// states: an early printing with the translator's prefaces as books (and a
// companion with its appendix and Psalm 119 counted in parts) and later
// revisions, two of them New Testaments only. The early printing writes its
// umlauts as a vowel with a combining small e above it, which is folded into
// the modern umlaut for display, search and references.

#include "textmodules/edition_tables.h"

#include "textengine/wordindex/index_passes.h"
#include "textengine/works/extended_works.h"

// The Bible numbers by which the early printing and its companion find each
// other.
inline constexpr int32_t kBibNrFruehdruck = 368;
inline constexpr int32_t kBibNrFruehdruckBegleiter = 369;

// "a", "o" or "u" followed by U+0364 becomes "ä", "ö" or "ü".
QString UmlauteFalten(const QString &S);
void UmlauteFalten(TTextUni &Daten);

class TUnicodeEditionBase : public TExtBibelV2 {
public:
    void Get_vers_buf(TTextAnsi &Daten) override;
    void HoleVersPufferU(TTextUni &Daten) override { LiesVersKodiertU(Daten); }
};

class TEarlyPrintingBase : public TUnicodeEditionBase {
public:
    void HoleVerweisAcU(const TTextUni &Daten, TVerweisInfo &Info, int P, int R, int A,
                        char16_t TA) override;
    QString BegriffSaeubern(const QString &S) override;
    QChar BawUpBuchst(QChar C) override;
    void BawStelleAnpassen(TTextUni &Daten, const TStelle &St) override { UmlauteFalten(Daten); }

    // The state of index pass 1, which numbers chapters and verses from the
    // headings and marks of the text.
    bool SternVerse = false;
    bool KapitelNull = false;
    bool KapitelGegeben = false;
    bool KapitelErzwungen = false;
    uint8_t EingefuegteKapitel = 0;

protected:
    // Pass 1 for one record; Begleiter: the companion's rules.
    void passEinsStelle(TStelle &St, const TTextAnsi &Daten, bool Begleiter);
};

class TEarlyPrintingBible : public TEarlyPrintingBase {
public:
    uint8_t BuchnrStd(uint8_t MyB) const override;
    uint8_t BuchnrSpez(uint8_t StdB) const override;
    QString HoleBuchbezeichnung(uint8_t B) override;
    void AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                            TOperatorenStellenListe &SL) override;
    bool EinzelStAngabe2ListeSB(QByteArray &S, const TStelle &Default,
                                TStellenBereich &SB) override;
    void HoleVerweisAcU(const TTextUni &Daten, TVerweisInfo &Info, int P, int R, int A,
                        char16_t TA) override;
    void HoleInfoVerweisBibel(TVerweisInfo &Info) override;
    void BAXp1Stelle(TPassDatei &, TStelle &St, TGenBaxData &Daten) override
    {
        passEinsStelle(St, Daten.Puffer, false);
    }
};

class TEarlyPrintingCompanion : public TEarlyPrintingBase {
public:
    uint8_t BuchnrStd(uint8_t MyB) const override;
    uint8_t BuchnrSpez(uint8_t StdB) const override;
    void StelleStandard(TStelle &St) const override;
    void StelleSpeziell(TStelle &St) const override;
    QString HoleBuchbezeichnung(uint8_t B) override;
    QString HoleKapitelbezeichnung(const TStelle &St) override;
    void StelleKorrigieren(TStelle &St, const QString &Postfix) override;
    void HoleVerweisAcU(const TTextUni &Daten, TVerweisInfo &Info, int P, int R, int A,
                        char16_t TA) override;
    // A keyword index reads the verse's keywords as 8-bit text.
    void HoleNaechstesWortU(const TTextUni &Daten, int &Pos, QString &Wort) override;
    void AfterCreate() override
    {
        TEarlyPrintingBase::AfterCreate();
        KapitelErzwungen = false;
    }
    void BAXp1Stelle(TPassDatei &, TStelle &St, TGenBaxData &Daten) override
    {
        passEinsStelle(St, Daten.Puffer, true);
    }
};

class TRevisionBase : public TUnicodeEditionBase {
public:
    uint8_t BuchnrStd(uint8_t MyB) const override;
    uint8_t BuchnrSpez(uint8_t StdB) const override;
    // The verse index is built by the generation of the later format.
    void BaxP1() override { GenBaxV2(); }
};

class TRevisionBible : public TRevisionBase {
public:
    void HoleVerweisAcU(const TTextUni &Daten, TVerweisInfo &Info, int P, int R, int A,
                        char16_t TA) override;
};

class TRevisionNtBase : public TRevisionBase {
public:
    // The New Testaments have no contents of their own to finish.
    void MakeInhEnde() override {}
    void HoleVerweisAcU(const TTextUni &Daten, TVerweisInfo &Info, int P, int R, int A,
                        char16_t TA) override;
};

class TRevisionNtA : public TRevisionNtBase {};
class TRevisionNtB : public TRevisionNtBase {};

// The reference clean-ups of the companion and of the full revision.
void BegleiterVerweisSaeubern(QString &Text);
void RevisionVerweisSaeubern(QString &Text, bool MitBuchstabe);
