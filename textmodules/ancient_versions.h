#pragma once
// Editions that follow the book order and the chapter and verse numbering of
// the ancient versions: a Greek Septuagint, a Latin Vulgate and a German
// translation of the Septuagint, two modules each. Their adapters map the
// books of these canons to the standard numbering, name them with the
// edition's abbreviations and translate between the printed chapter and
// verse a reader types and the place where the module stores the verse.

#include "textengine/works/verse_text_services.h"

#include <QByteArray>
#include <QString>

class TAncientVersionBase : public TEvtBibel {
public:
    QString HoleBuchLangname(uint8_t B) override;
    QString HoleBuchbezeichnung(uint8_t B) override;
    QString HoleTestamentBez(TTestament Testament, bool Lang) override;
    void NextVers(TStelle &St) override { NaechsterVersMitText(St); }
    void PrevVers(TStelle &St) override { VorigerVersMitText(St); }
    void AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                            TOperatorenStellenListe &SL) override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;

protected:
    // The range of own books Von..Bis from the first verse of the one to the
    // last verse of the other.
    void buecherBereich(uint8_t Von, uint8_t Bis, TStellenBereich &Bereich);
    // The Old Testament as books 1..53 and no other part (error 12 for an
    // unknown part).
    void nurAltesTestament(TTestament Testament, TStellenBereich &Bereich);
};

class TSeptuagintEdition : public TAncientVersionBase {
public:
    uint8_t BuchnrStd(uint8_t MyB) const override;
    uint8_t BuchnrSpez(uint8_t StdB) const override;
    QString HoleBuchbezeichnung(uint8_t B) override;
    QString HoleVersbezeichnung(const TStelle &St) override;
    void HoleTestament(TTestament Testament, TStellenBereich &Bereich) override
    {
        nurAltesTestament(Testament, Bereich);
    }
    void StelleKorrigieren(TStelle &St, const QString &Postfix) override;
    PCharTab BawHoleBuchstabenTab(uint8_t K) override;
};

class TSeptuagintEdition2 : public TSeptuagintEdition {};

class TVulgateEdition : public TAncientVersionBase {
public:
    uint8_t BuchnrStd(uint8_t MyB) const override;
    uint8_t BuchnrSpez(uint8_t StdB) const override;
    void HoleTestament(TTestament Testament, TStellenBereich &Bereich) override;
    void StelleKorrigieren(TStelle &St, const QString &Postfix) override;
};

class TVulgateEdition2 : public TVulgateEdition {};

class TSeptuagintTranslationBase : public TAncientVersionBase {
public:
    uint8_t BuchnrStd(uint8_t MyB) const override;
    uint8_t BuchnrSpez(uint8_t StdB) const override;
    QString HoleBuchbezeichnung(uint8_t B) override;
    QString HoleKapitelbezeichnung(const TStelle &St) override;
    QString HoleVersbezeichnung(const TStelle &St) override;
    void HoleTestament(TTestament Testament, TStellenBereich &Bereich) override
    {
        nurAltesTestament(Testament, Bereich);
    }
    void StelleKorrigieren(TStelle &St, const QString &Postfix) override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
    // The steps after the reading of a reference under TA.
    void VerweisAuswerten(TVerweisInfo &Info, char TA);

protected:
    // Esther, whose two text forms the members arrange differently.
    virtual QString estherVers(const TStelle &St) { return QString::number(St.V); }
    virtual void estherKorrigieren(TStelle &St);
    // The typed chapters of Esther that both members store alike.
    void estherGemeinsam(TStelle &St);
};

class TSeptuagintTranslationA : public TSeptuagintTranslationBase {
protected:
    QString estherVers(const TStelle &St) override;
    void estherKorrigieren(TStelle &St) override;
};

class TSeptuagintTranslationB : public TSeptuagintTranslationBase {
protected:
    QString estherVers(const TStelle &St) override;
    void estherKorrigieren(TStelle &St) override;
};

// Typed letter chapters arrive as 201 ("A") to 206 ("F").
inline constexpr uint8_t kBuchstabenKapitelA = 201;
