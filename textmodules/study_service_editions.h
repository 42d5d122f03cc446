#pragma once
// Two works stored as scrambled 16-bit text: a New Testament study edition
// counted in paragraphs of 20 (with apocryphal gospels, essays and a
// glossary), and a service book in nine parts counted in chapters and verses.
// Passage pointers in their text lead through the passage indexes 7 and 8 to
// their own paragraphs; the service book also finds an order by its
// four-digit number.

#include "textmodules/adapter_registry.h"
#include "textmodules/traditional_order_editions.h"

#include "textengine/works/extended_works.h"

#include <vector>

// The Bible number of the edition the service book's passages point into.
inline constexpr int32_t kBibNrAgendenBibel = 375;
// The marker by which a service-book reference names that edition.
inline constexpr char16_t kAgendenBibelMarke[] = u"StudBibel";

// The two 16-bit works share their reading and their passage pointers.
template<class Basis> class TSixteenBitStudyWork : public Basis {
public:
    void Get_vers_buf(TTextAnsi &Daten) override;
    void HoleVersPufferU(TTextUni &Daten) override;
    void HoleInfoVerweisBibel(TVerweisInfo &Info) override;
    QChar BawUpBuchst(QChar C) override;
    void VerweiseAusVersU(TTextUni &Daten, const TStelle &St) override;
    QString HoleStelleBezeichnungFuerLog(const TStelle &St) override;

protected:
    // The paragraphs of this work that passage indexes 7 (else 8) name for
    // the Bible passages of Text, in slot U; error 2 without the indexes, 64
    // when nothing was found.
    bool SucheBibelstellen(const QByteArray &Text, uint8_t U, TOperatorenStellenListe &SL);
    // A passage pointer (VTyp 134 or 9312) becomes the labels of the
    // paragraphs it leads to; true when it did.
    bool stellenzeigerAufloesen(TVerweisInfo &Info);
};

class TStudyNtEdition : public TSixteenBitStudyWork<TExplanationBible> {
public:
    uint8_t BuchnrStd(uint8_t MyB) const override;
    uint8_t BuchnrSpez(uint8_t StdB) const override;
    QString HoleBuchLangname(uint8_t B) override { return HoleBuchbezeichnung(B); }
    QString HoleBuchbezeichnung(uint8_t B) override;
    QString HoleStelleBezeichnung(const TStelle &St) override;
    bool EinzelStAngabe2Liste(QByteArray &S, const TStelle &Default, TStelle &St) override;
    void AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                            TOperatorenStellenListe &SL) override;
    void HoleVerweisAcU(const TTextUni &Daten, TVerweisInfo &Info, int P, int R, int A,
                        char16_t TA) override;
    void HoleNaechstesWortU(const TTextUni &Daten, int &Pos, QString &Wort) override;
    int32_t BibelFuerBibelstellensuche(uint8_t AKonNr) override;
    QString BibelstelleUmkodieren(const QString &W) override;
    // The stored verse with its marked spans widened.
    void HoleVersPufferU(TTextUni &Daten) override;
};

// The four-digit test of the service book: whether a typed text names an
// order by its number.
class IServiceBookNumbers {
public:
    virtual bool IstVierstelligeNummer(const QByteArray &S) = 0;

protected:
    ~IServiceBookNumbers() = default;
};

class TServiceBookEdition : public TSixteenBitStudyWork<TEvt2Bibel>, public IServiceBookNumbers {
public:
    QString HoleBuchLangname(uint8_t B) override { return HoleBuchbezeichnung(B); }
    QString HoleBuchbezeichnung(uint8_t B) override;
    QString HoleStelleBezeichnung(const TStelle &St) override;
    void NextVers(TStelle &St) override { NaechsterVersMitText(St); }
    void PrevVers(TStelle &St) override { VorigerVersMitText(St); }
    void AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                            TOperatorenStellenListe &SL) override;
    bool EinzelStAngabe2Liste(QByteArray &, const TStelle &, TStelle &St) override;
    bool EinzelStAngabe2ListeSB(QByteArray &S, const TStelle &Default,
                                TStellenBereich &SB) override;
    void HoleVerweisAcU(const TTextUni &Daten, TVerweisInfo &Info, int P, int R, int A,
                        char16_t TA) override;
    void HoleNaechstesWortU(const TTextUni &Daten, int &Pos, QString &Wort) override;
    void BAXp1Stelle(TPassDatei &F, TStelle &St, TGenBaxData &Daten) override;
    bool IstVierstelligeNummer(const QByteArray &S) override;
};

// The study edition's marked spans (code 31 + "i" pairs) widened over the
// punctuation after them and the parentheses around them.
void StudienSpannenErweitern(QString &Vers);

// The classes of this unit, in registration order.
std::vector<TAdapterKlasse> StudienAusgabenKlassen();
