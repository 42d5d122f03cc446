#pragma once
// The texts by which a passage is shown: the book's short and long name, the
// label of a passage («Joh 3,16») and of a range («Joh 3,16-18»), window
// titles, the testament parts of a work and their names. The base forms use
// the standard book numbering; work classes override the virtual ones.

#include "core/vocabulary/verse_address.h"
#include "textengine/works/text_work.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

inline constexpr int kBuchKurzBreite = 8; // short names: 8-byte entries padded with 0xB7
inline constexpr int kStandardBuecher = 91;

// Short and long name of a standard book 1..91; empty outside.
QString StandardBuchKurzname(int B);
QString StandardBuchLangname(int B);
// Whether a standard book has no chapters (a label shows only the verse).
bool StandardBuchOhneKapitel(int B);
// The separator between chapter and verse in labels of a convention (1 ",",
// 2 ".", 3 ":"); "," for any other number.
QString AnzeigeTrenner(int Konvention);

// The level of the text work that names books and passages. It sits between
// the text work and the reference parser, which reads with these names.
class LabelledTextWork : public TTextObjekt {
public:
    virtual QString HoleBuchLangname(uint8_t B);
    virtual QString HoleBuchbezeichnung(uint8_t B);
    virtual QString HoleKapitelbezeichnung(const TStelle &St);
    virtual QString HoleVersbezeichnung(const TStelle &St);
    virtual QString HoleStelleBezeichnung(const TStelle &St);
    virtual QString HoleStelleBezeichnungKurz(const TStelle &St)
    {
        return HoleStelleBezeichnung(St);
    }
    virtual void KorrigiereVerweiseFuerHoleVerweis(QString &S);
    virtual void HoleTitelBezeichnung(QString &Titel, int MaxLen, bool Lang, const TStelle &St,
                                      int Len, QString &Stelle)
    {
        HoleTitelBezeichnungDef(Titel, MaxLen, Lang, St, Len, Stelle);
    }
    virtual void HoleTestament(TTestament Testament, TStellenBereich &Bereich);
    virtual QString HoleTestamentBez(TTestament Testament, bool Lang);
    virtual bool NurVersAngabe(uint8_t B);

    QString HoleStelleBezeichnungU(const TStelle &St) { return HoleStelleBezeichnung(St); }
    QString HoleBereichbezeichnung(const TStelle &Von, const TStelle &Bis);
    void HoleTitelBezeichnungDef(QString &Titel, int MaxLen, bool Lang, const TStelle &St, int Len,
                                 QString &Stelle);

    // Label forms that work classes build their labels from.
    QString HoleStellebezeichnung_BuchIntToStrKV(const TStelle &St);
    QString HoleStellebezeichnung_BuchZIntToStrKV(const TStelle &St, const QString &Z);
    QString HoleStellebezeichnung_BuchNr(const TStelle &St, int Nr);
    QString HoleStellebezeichnung_VerseProKapitel(const TStelle &St, int N);
    QString HoleStellebezeichnung_W(const TStelle &St, int N);
    QString HoleStellebezeichnung_MitBezImText(const TStelle &St);
    QString HoleStellebezeichnung_StelleInhalt(const TStelle &St, int Nr);
    // The labels of kind "!" written in the verse text, each preceded by
    // Trennung.
    QString HoleStellebezeichnungImText(const QString &Trennung, const TStelle &St);

private:
    // The verse's text of attribute 15 with its codes.
    QByteArray markupText(const TStelle &St);
};
