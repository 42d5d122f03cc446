#pragma once
// Two levels of the extended work chain: TLemmBibel gives a work its lemma
// lists (for a word form its base forms from the ".lm2" file, for a base form
// its inflected forms from the ".lm3" file), TSyncBibel maps passages between
// the work's own verse numbering and the standard numbering through two
// verse-number maps when the work has tis3SyncPlus.
//
// Lemma files are text files with one "form TAB forms" line per entry,
// sorted by character codes so that a binary search finds them.

#include "core/string_lists.h"
#include "textengine/format/verse_number_map.h"
#include "textengine/works/work_services.h"

#include <QByteArray>

#include <memory>

class TLemmBibel : public TServiceBibel {
public:
    ~TLemmBibel() override;

    QByteArray Grundformen(const QByteArray &FlektierteForm) override;
    QByteArray Flektierteformen(const QByteArray &Grundform);
    // Creates both lists when missing and fills them through the module-file
    // loader hook; a file found nowhere leaves its list empty.
    void LemmaListenLaden();

    std::unique_ptr<TAsciiStringList> LemmaWoerter;      // component name + ".lm2"
    std::unique_ptr<TAsciiStringList> FlektierteWoerter; // component name + ".lm3"

    // The part after the TAB of the line of List whose part before it is Form.
    static QByteArray lemmaSuchen(const TAsciiStringList &List, const QByteArray &Form);
};

class TSyncBibel : public TLemmBibel {
public:
    ~TSyncBibel() override;

    void StelleStandard(TStelle &St) const override;
    void StelleSpeziell(TStelle &St) const override;
    TStelle StelleStandard(const TStelle &Speziell) const
    {
        TStelle s = Speziell;
        StelleStandard(s);
        return s;
    }
    TStelle StelleSpeziell(const TStelle &Standard) const
    {
        TStelle s = Standard;
        StelleSpeziell(s);
        return s;
    }
    // Creates each missing table and fills it through the module-file loader
    // hook; a missing file gives an empty table.
    void SyncTabellenLaden() const;

    mutable std::unique_ptr<TSyncListe> TabelleStandard2Speziell;
    mutable std::unique_ptr<TSyncListe> TabelleSpeziell2Standard;
};
