#pragma once
// Study works counted in paragraphs: New Testament commentary volumes and
// commentary series (25 paragraphs make a chapter of a volume), a Bible-study
// course (100 to a chapter) and a topical guide lettered by topic. Typed
// references name a volume and "abs" with a paragraph number, a volume and a
// page, or Bible passages, which lead to the paragraphs that discuss them
// through a word index of passages.

#include "textmodules/adapter_registry.h"

#include "textengine/works/extended_works.h"

#include <optional>
#include <vector>

// A paragraph reference "book abs N" read from a part: whether it had "abs",
// whether its book part named a book of the work, and the passage.
struct TAbsatzAngabe {
    bool mitAbs = false;
    bool buchGefunden = false;
    std::optional<TStelle> stelle;
};

// "Buch abs N" (lower-cased, trimmed) as book and paragraph N with P
// paragraphs to a chapter, counted from Erster (0 or 1): chapter
// (N - Erster) div P + 1, verse (N - Erster) mod P + Erster. The book part is
// compared with the lower-cased short names of books 1 to 50. No passage
// when the part names no book, when N leaves the byte range or is below
// Erster, or (without OhneZahlNull) when no number ends the part.
TAbsatzAngabe AbsatzAngabeLesen(LabelledTextWork &W, const QByteArray &Teil, uint8_t U, int P,
                                int Erster, bool OhneZahlNull);

// Clears the last error and puts S lower-cased and trimmed into Klein; a text
// with "abs" is read part by part as paragraph references into SL. True when
// it was.
bool AbsatzAngabenLesen(TEvt2aBibel &W, const QByteArray &S, QByteArray &Klein, uint8_t U,
                        TOperatorenStellenListe &SL);

// New Testament commentary volumes: 34 books of 25 paragraphs to a chapter,
// labelled as the paragraph text names itself. A typed Bible passage leads
// through word index 2 to the paragraphs that discuss it.
class TCommentaryEdition : public TEvtBibel {
public:
    QString HoleBuchLangname(uint8_t B) override { return HoleBuchbezeichnung(B); }
    QString HoleBuchbezeichnung(uint8_t B) override;
    QString HoleStelleBezeichnung(const TStelle &St) override;
    void HoleTestament(TTestament Testament, TStellenBereich &Bereich) override;
    uint8_t Symbole(const TStelle &) override { return 4; }
    // The component's own text file, whatever the number.
    QString GetFileName(int) override { return HoleKompname() + QStringLiteral(".evt"); }
    void AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                            TOperatorenStellenListe &SL) override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
};

class TCommentaryEditionB : public TCommentaryEdition {};

// The picture reference of a commentary volume: "Bild", "Seite" and the first
// blank go, "Erg." at the start becomes "E_", ".wmf" is appended; only a
// plain file name is kept (empty otherwise).
QString KommentarBildDatei(QString Text);

class TCommentarySeries : public TExtBibel {
public:
    QString HoleBuchLangname(uint8_t B) override { return HoleBuchbezeichnung(B); }
    QString HoleBuchbezeichnung(uint8_t B) override;
    QString HoleStelleBezeichnung(const TStelle &St) override;
    void HoleTitelBezeichnung(QString &Titel, int MaxLen, bool Lang, const TStelle &St, int Len,
                              QString &Stelle) override;
    void HoleTestament(TTestament Testament, TStellenBereich &Bereich) override;
    uint8_t Symbole(const TStelle &) override { return 4; }
    bool EinzelStAngabe2Liste(QByteArray &S, const TStelle &Default, TStelle &St) override;
    void AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                            TOperatorenStellenListe &SL) override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;

protected:
    // "Buch abs N" (lower-cased, trimmed) as book and paragraph: 25 to a
    // chapter, chapter N div 25 + 1, verse N mod 25. No passage when the part
    // has no "abs", names no book or the number leaves the byte range.
    using Absatz = TAbsatzAngabe;
    Absatz absatzLesen(const QByteArray &Teil, uint8_t U);
    // The paragraphs whose passage index (word index Kon) names a verse of the
    // Bible passages Bibel. Each label is made compact by BibelstelleUmkodieren2
    // (Umkodiert) or loses its blanks and "." and gets "?" appended; error 64
    // when NichtsIstFehler and nothing was found.
    void bibelstellenSuchen(TOperatorenStellenListe &Bibel, int Kon, uint8_t U, bool Umkodiert,
                            const char16_t *Routine, bool NichtsIstFehler,
                            TOperatorenStellenListe &SL);
};

class TCommentarySeriesB : public TCommentarySeries {
public:
    QString HoleBuchbezeichnung(uint8_t B) override;
    QString HoleStelleBezeichnung(const TStelle &St) override;
    void Get_vers_buf(TTextAnsi &Daten) override { LiesVersMitMarkierung(Daten); }
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
};

class TBibleStudyCourse : public TEvtBibel {
public:
    QString HoleBuchLangname(uint8_t B) override { return HoleBuchbezeichnung(B); }
    QString HoleBuchbezeichnung(uint8_t B) override;
    QString HoleStelleBezeichnung(const TStelle &St) override;
    void HoleTestament(TTestament Testament, TStellenBereich &Bereich) override;
    uint8_t Symbole(const TStelle &) override { return 4; }
    void Get_vers_buf(TTextAnsi &Daten) override { LiesVersMitMarkierung2(Daten); }
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
    // A unit's short name, alone (the whole unit) or followed by "abs" and a
    // paragraph number.
    void AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                            TOperatorenStellenListe &SL) override;
};

class TTopicalGuide : public TExtBibel {
public:
    QString HoleBuchLangname(uint8_t B) override { return HoleBuchbezeichnung(B); }
    QString HoleBuchbezeichnung(uint8_t B) override;
    QString HoleStelleBezeichnung(const TStelle &St) override;
    void HoleTitelBezeichnung(QString &Titel, int MaxLen, bool Lang, const TStelle &St, int Len,
                              QString &Stelle) override;
    uint8_t Symbole(const TStelle &) override { return 4; }
    int GetFileNr(uint8_t, uint8_t, uint8_t) override { return 1; }
    // A topic letter and a number: "b12" is topic B, entry 12.
    void AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                            TOperatorenStellenListe &SL) override;
};

// The paragraph number of St with P paragraphs to a chapter.
inline int AbsatzNummer(const TStelle &St, int P) { return (St.K - 1) * P + St.V; }

// The run of digits at the end of S; -1 without one or when it is too long
// for a paragraph.
int KommentarEndzahl(const QByteArray &S);

// The classes of this unit, in registration order.
std::vector<TAdapterKlasse> KommentarreihenKlassen();
