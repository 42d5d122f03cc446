#pragma once
// Bible texts kept in their publishers' plain text files: a German text with
// "|" markers in one file per book, an English text with one verse per line,
// and a German text in files of ten chapters. Their readers turn the files
// into verse text with attribute codes while the index is built and while
// verses are read. A test edition without any adaptation completes the set.

#include "textmodules/adapter_registry.h"

#include "textengine/works/bible_work.h"
#include "textengine/works/verse_text_services.h"

#include <QString>

#include <cstdint>
#include <vector>

// The German text with "|" markers: 78 own books, one file each.
class TMarkedPlainText : public TBibel {
public:
    uint8_t BuchnrStd(uint8_t MyB) const override;
    uint8_t BuchnrSpez(uint8_t StdB) const override;
    void HoleTestament(TTestament Testament, TStellenBereich &Bereich) override;
    QString GetFileName(int Nr) override;
    int GetFileNr(uint8_t B, uint8_t, uint8_t) override { return B; }
    void Get_vers_buf(TTextAnsi &Daten) override;
};

// Verses read from plain text lose the book and chapter headings of their
// line header.
class TPlainTextBase : public TBibel {
public:
    using TBibel::HoleStelleInhaltEinzelA;
    void HoleStelleInhaltEinzelA(TTextAnsi &Daten, const TStelle &St) override;
};

// The English text: one verse per line, 66 books.
class TVerseLinePlainText : public TPlainTextBase {
public:
    QString GetFileName(int Nr) override;
    int GetFileNr(uint8_t B, uint8_t K, uint8_t V) override;
    void Get_vers_buf(TTextAnsi &Daten) override;
};

// The German text in files of ten chapters.
class TChapterFilePlainText : public TPlainTextBase {
public:
    QString GetFileName(int Nr) override;
    int GetFileNr(uint8_t B, uint8_t K, uint8_t V) override;
    void Get_vers_buf(TTextAnsi &Daten) override;

    // The first two characters of the last file name asked for: the book key
    // that begins the header of every verse line.
    uint8_t FNZ1 = 0;
    uint8_t FNZ2 = 0;
};

// An edition of the common module format without any adaptation.
class TTestEdition : public TEvtBibel {};

// The classes of this unit, in registration order, under their component
// names.
std::vector<TAdapterKlasse> KlartextKlassen();
// The same readers under the names the Bible handler asks the factory for
// when it creates them by their fixed Bible numbers 6, 7 and 16.
std::vector<TRegistrierbaresWerkKlasse> KlartextHandlerKlassen();
