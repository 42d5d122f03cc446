#pragma once
// The top levels of the work chain from which most adapters derive:
// TEvt2aBibel (reference lists in the work's own notation), TEvt2Bibel
// (concordances built from cross references, keyword lists, numbers and lemma
// lists), TExtBibel (passage labels read from the verse itself), the branches
// TEvt2BibelV2 and TExtBibelV2 (verse stepping over shared texts) and
// TBibManBibel. Also the marking of a search result's words in verse text.

#include "textengine/lists/search_result.h"
#include "textengine/works/verse_text_services.h"

#include <QByteArray>
#include <QString>

#include <memory>

class TEvt2aBibel : public TEvtBibel {
public:
    // One reference in the work's own notation; the base knows none.
    virtual bool EinzelStAngabe2Liste(QByteArray &S, const TStelle &Default, TStelle &St);
    virtual bool EinzelStAngabe2ListeSB(QByteArray &S, const TStelle &Default, TStellenBereich &SB);
    // Empties Liste, then reads the parts of S between "-" and ";": a part
    // before "-" opens a range that the next part closes.
    void AngabenListe2Liste(QByteArray &S, uint8_t U, TOperatorenStellenListe &Liste);
    void AngabenListe2ListeSB(QByteArray &S, uint8_t U, TOperatorenStellenListe &Liste);
};

class TEvt2Bibel : public TEvt2aBibel {
public:
    void VersWoerterA(int Pass, TTextAnsi &Daten, const TStelle &St,
                      const TStelle &VorigeSt) override;
    void VersWoerterU(int Pass, TTextUni &Daten, const TStelle &St,
                      const TStelle &VorigeSt) override;
    // The cross references of a 16-bit verse and the text of the index's
    // markup kind, evaluated as passages.
    virtual void VerweiseAusVersU(TTextUni &Daten, const TStelle &St);
    // A reference part made fit for the reference parser.
    virtual QByteArray KtgBibSaeubern(const QByteArray &S) { return ktgBibSaeubernText(S); }

protected:
    void indexWort(const TStelle &St, QByteArray Wort);
    // One reference part as index words of its verses (or chapters).
    void verweisteilAuswerten(const QString &Teil, const TStelle &St, bool Kapitel,
                              bool SechzehnBit);
    bool markupOhne() const;
};

class TExtBibel : public TEvt2Bibel {
public:
    // The passage label written in the verse's code-15 text; empty without.
    QString HoleStelleBezeichnung(const TStelle &St) override;
};

class TBibManBibel : public TExtBibel {};

class TEvt2BibelV2 : public TEvt2aBibel {
public:
    void NextVers(TStelle &St) override { NaechsterVersMitText(St); }
    void PrevVers(TStelle &St) override { VorigerVersMitText(St); }
};

class TExtBibelV2 : public TEvt2Bibel {
public:
    void NextVers(TStelle &St) override { NaechsterVersMitText(St); }
    void PrevVers(TStelle &St) override { VorigerVersMitText(St); }
};

// Ausgabe receives Daten with Marke before and after every word of the verse
// that is in the result's word list (with the work's base forms when the
// result was lemmatised, and hyphenated words also part by part).
void MarkiereErgebnisWoerter(const std::shared_ptr<IErgebnis> &Erg, IWerk *Werk, TTextAnsi &Ausgabe,
                             const TTextAnsi &Daten, const QString &Marke, bool NurTextarten);
// The same on 16-bit verses; a work that is no TBibel gets a plain copy.
void MarkiereErgebnisWoerterU(const std::shared_ptr<IErgebnis> &Erg, IWerk *Werk, TTextUni &Ausgabe,
                              const TTextUni &Daten, const QString &Marke, bool NurTextarten);
