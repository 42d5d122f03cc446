#pragma once
// The level of the extended work chain with the services many adapters
// share: book names taken from the contents file, simple reference forms
// (book title with section number, book and chapter, running number), the
// first passage of a concordance term and a reader of scrambled 16-bit text
// files. The chapter-label and control-code rules that need no work are in
// label_rules.h and verse_text_rules.h.

#include "textengine/format/contents_files.h"
#include "textengine/references/label_rules.h"
#include "textengine/lists/verse_list.h"
#include "textengine/references/verse_text_rules.h"

#include <QByteArray>
#include <QStringList>

#include <memory>

class TServiceBibel : public TInhBibel {
public:
    ~TServiceBibel() override;

    // The title of book B (from 1): its line of the contents file up to the
    // first "|"; empty without such a line.
    QByteArray HoleBuchLangnameAusInh(uint8_t B);

    // «title» or «title abs. N» (N = chapter × 100 + verse - 100) to passages
    // of slot U; true when something was added.
    bool StellenangabeAusTitel(QByteArray &S, uint8_t U, TOperatorenStellenListe &Liste);
    // «book», «book chapter» or «book chapter, verse» to a range of slot U;
    // an unknown book is error 53 with S.
    bool EinzelAngabe2Bereich(QByteArray &S, uint8_t U, TStellenBereich &SB);
    bool EinzelAngabe2Liste(QByteArray &S, uint8_t U, TOperatorenStellenListe &Liste);
    // «book» or «book N» with N = (chapter - 1) × Teiler + verse.
    bool NummerAngabe2Bereich(QByteArray &S, uint8_t U, TStellenBereich &SB, int Teiler);
    // The first passage concordance KonNr finds for Begriff; error 82 and the
    // undefined passage when there is none.
    TStelle ErsteStelleZuBegriff(const QByteArray &Begriff, uint8_t KonNr);

    // Reads the current verse of a scrambled 16-bit text file.
    void LiesVersKodiertU(TTextUni &Daten);

    std::unique_ptr<QStringList> Buchbezeichnungen; // lines of the contents file

protected:
    // The whole book B, or its chapter K, as a range of slot U.
    TStellenBereich buchBereich(uint8_t U, uint8_t B);
    TStellenBereich kapitelBereich(uint8_t U, uint8_t B, uint8_t K);
    // Lower-cased short name of book B.
    QByteArray kleinerBuchname(uint8_t B);
};

// Lower case in the ANSI code page.
QByteArray kleinAnsi(const QByteArray &S);
// "a"-"z", "ß", "ä", "ö", "ü".
bool istKleinbuchstabeAnsi(char C);
