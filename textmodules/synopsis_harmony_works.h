#pragma once
// Works laid out along their own sections: a gospel synopsis counted in
// numbered pericopes, linked to the program's synopsis view, and a harmony
// whose books are the parts of the Old and the New Testament. Typed Bible
// references lead to the units that discuss them through a word index of
// passages.

#include "textmodules/adapter_registry.h"
#include "textmodules/commentary_works.h"

#include "textengine/works/extended_works.h"

#include <vector>

class TGospelSynopsisWork : public TBibManBibel {
public:
    void NachBibelCreate() override;
    void Get_vers_buf(TTextAnsi &Daten) override { LiesVersJeFormat(Daten); }
    QString HoleBuchLangname(uint8_t) override { return QStringLiteral("Nr. "); }
    QString HoleBuchbezeichnung(uint8_t) override { return QStringLiteral("Nr. "); }
    QString HoleStelleBezeichnung(const TStelle &St) override;
    bool EinzelStAngabe2Liste(QByteArray &S, const TStelle &Default, TStelle &St) override;
    void AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                            TOperatorenStellenListe &SL) override;
    uint8_t Symbole(const TStelle &) override { return 4; }
    bool VerweisSaeubern(QString &S) override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
    void HoleInfoVerweisBibel(TVerweisInfo &Info) override;
    void HoleInfoVerweisGrafik(TVerweisInfo &Info) override;
    QString BibelstelleUmkodieren(const QString &W) override { return BibelstelleUmkodieren2(W); }

    // Pericope N (1 to 367) as section, chapter and verse; false outside.
    static bool PerikopeZuStelle(int N, uint8_t U, TStelle &St);

private:
    // The extra text of the pericope at St, for the synopsis view.
    QString perikopenZusatz(const TStelle &St);
    void synopsenVerweis(TVerweisInfo &Info, int Perikope);
};

// A commentary series on the New Testament in volumes of 25 paragraphs to a
// chapter, read by volume and paragraph, volume and page, or Bible passage.
class TNtCommentaryVolumes : public TCommentarySeries {
public:
    QString HoleBuchLangname(uint8_t B) override { return HoleBuchbezeichnung(B); }
    QString HoleBuchbezeichnung(uint8_t B) override;
    QString HoleStelleBezeichnung(const TStelle &St) override;
    void HoleTestament(TTestament Testament, TStellenBereich &Bereich) override;
    uint8_t Symbole(const TStelle &) override { return 4; }
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
    bool EinzelStAngabe2Liste(QByteArray &S, const TStelle &Default, TStelle &St) override;
    void AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                            TOperatorenStellenListe &SL) override;

    // The own volume of standard New Testament book StdB; 0 outside.
    static uint8_t BandZuBuch(uint8_t StdB);

private:
    // The whole volume of a reference that spans one whole New Testament book.
    bool ganzesBuch(TOperatorenStellenListe &Bibel, uint8_t U, TOperatorenStellenListe &SL);
};

// The commentary volumes' reference text cleaned; Stichwort for a keyword
// reference.
void KommentarbandVerweisSaeubern(QString &Text, bool Stichwort);

class THarmonyWork : public TEvtBibel {
public:
    QString HoleBuchLangname(uint8_t B) override { return QString(QChar(64 + B)); }
    QString HoleBuchbezeichnung(uint8_t B) override;
    QString HoleStelleBezeichnung(const TStelle &St) override;
    void HoleTitelBezeichnung(QString &Titel, int MaxLen, bool Lang, const TStelle &St, int Len,
                              QString &Stelle) override;
    void HoleTestament(TTestament Testament, TStellenBereich &Bereich) override;
    uint8_t Symbole(const TStelle &) override { return 2; }
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
    void AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                            TOperatorenStellenListe &SL) override;
};

class THarmonyWorkA : public THarmonyWork {};

class THarmonyWorkB : public THarmonyWork {
public:
    QString BibelstelleUmkodieren(const QString &W) override { return BibelstelleUmkodieren2(W); }
};

// The harmony's reference text cleaned.
void HarmonieVerweisSaeubern(QString &Text);

// The classes of this unit, in registration order.
std::vector<TAdapterKlasse> SynopsenKlassen();
