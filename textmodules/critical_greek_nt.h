#pragma once
// A critical edition of the Greek New Testament in three modules: the text
// (365), its critical apparatus (366) and a second text (367). The texts are
// scrambled 16-bit characters; the word indexes use a letter map that the
// module supplies ("CharMap.txt"); the apparatus' sigla and abbreviations
// become displayable codes and references the parser understands. References
// of the text lead to the apparatus, those of the apparatus into the
// Septuagint or the Greek text.

#include "textengine/works/extended_works.h"

#include <QByteArray>
#include <QString>

#include <vector>

inline constexpr int32_t kBibNrKritischerText = 365;
inline constexpr int32_t kBibNrKritischerApparat = 366;
inline constexpr int32_t kBibNrKritischerText2 = 367;

class TCriticalNtBase : public TExtBibelV2 {
public:
    uint8_t BuchnrStd(uint8_t MyB) const override;
    uint8_t BuchnrSpez(uint8_t StdB) const override;
    QString HoleBuchbezeichnung(uint8_t B) override;
    QString HoleTestamentBez(TTestament Testament, bool Lang) override;
    void BaxP1() override { GenBaxV2(); }
    void HoleVerweisAcU(const TTextUni &Daten, TVerweisInfo &Info, int P, int R, int A,
                        char16_t TA) override;
    PCharTab BawHoleBuchstabenTab(uint8_t K) override;
    void BawHoleNextWortA(const TTextAnsi &Daten, int &Pos, int MaxLen, QByteArray &Wort) override
    {
        HoleNaechstesWortJeTyp(Daten, Pos, MaxLen, Wort);
    }
    // The steps after the reading of a reference under TA.
    void VerweisAuswerten(TVerweisInfo &Info, int TA);
};

class TCriticalNtEditionBase : public TCriticalNtBase {
public:
    TTextausgabenIstSet HoleZusatzFlags() const override;
    void Create(IWerkMgr *AWerkMgr, const QString &Pfad, bool RW, PBibDesc ADesc) override;
    uint8_t BuchnrStd(uint8_t MyB) const override;
    uint8_t BuchnrSpez(uint8_t StdB) const override;
    void Get_vers_buf(TTextAnsi &Daten) override;
    void HoleVersPufferU(TTextUni &Daten) override;
    void BaxP1() override { IndexingTextWork::BaxP1(); }
    void MakeInhVers() override {}
    void MakeInhEnde() override {}
    void HoleVerweisAcU(const TTextUni &Daten, TVerweisInfo &Info, int P, int R, int A,
                        char16_t TA) override;
    bool VerweisSaeubern(QString &S) override;
    QChar BawUpBuchst(QChar C) override;
    QChar BawLoBuchst(QChar C) override;
    QByteArray KtgBibSaeubern(const QByteArray &S) override;
    // The steps after the reading of a reference.
    void VerweisAuswerten(TVerweisInfo &Info);

    // The module's letter map, indexed by a 16-bit character code.
    std::vector<uint8_t> BawBuchstabenTab = std::vector<uint8_t>(65536, 0);

protected:
    // Builds the letter map from the module's "CharMap.txt".
    void buchstabenKarteLesen();
};

class TCriticalNtText : public TCriticalNtEditionBase {
public:
    void HoleVerweisAcU(const TTextUni &Daten, TVerweisInfo &Info, int P, int R, int A,
                        char16_t TA) override;
    void HoleInfoVerweisBibel(TVerweisInfo &Info) override;
};

class TCriticalNtApparatus : public TCriticalNtEditionBase {
public:
    uint8_t BuchnrStd(uint8_t MyB) const override;
    QString HoleBuchbezeichnung(uint8_t B) override;
    void HoleVersPufferU(TTextUni &Daten) override;
    void HoleVerweisAcU(const TTextUni &Daten, TVerweisInfo &Info, int P, int R, int A,
                        char16_t TA) override;
    // The retargeting of a reference read in the apparatus.
    void ApparatVerweisZiel(TVerweisInfo &Info);
};

class TCriticalNtText2 : public TCriticalNtEditionBase {};

// Fills Karte (65536 entries) from the lines of "CharMap.txt": the line's
// first character is mapped to its fifth, when that has an 8-bit code.
void BuchstabenKarteFuellen(const QStringList &Zeilen, std::vector<uint8_t> &Karte);
// The stored verse Roh as it is shown: the Gothic sigla and the diamond as
// runs of another script, a script mark after each attribute code.
void KritischenVersUmschreiben(const TTextUni &Roh, TTextUni &Daten);
// Steps 1 to 5 of the apparatus clean-up (8-bit text).
QByteArray ApparatVerweisVorbereiten(const QByteArray &S);
// The whole clean-up after the common one: steps 1 to 7.
QByteArray ApparatVerweisSaeubern(const QByteArray &S);
