#pragma once
// The program-wide Bible handler as the text generation drives it: a driver
// loads its own list of works into it, lets the first build an index, and
// frees it again, so that afterwards no works are loaded. The handler lives
// in a library this engine does not link; the registration of the
// generation's windows (TextgenerierungAnmelden) sets the one implementation
// at start-up.

#include "core/vocabulary/verse_address.h"
#include "core/vocabulary/work_descriptor.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TBibel;

struct TGenerierungsWerk {
    int32_t BibNr = 0;
    TBibPfadeIndex PfadIndex = exData;
};

class ITextgenerierungWerke {
public:
    virtual ~ITextgenerierungWerke() = default;
    // Frees the program-wide handler in use as Freigeben does, creates it
    // anew (with GenBax or BawRW the first work is looked for only in its
    // own folder entry) and loads the reference index, the listed works and
    // ends the loading.
    virtual void Laden(bool GenBax, bool BawRW, const std::vector<TGenerierungsWerk> &Werke,
                       const TBibPfade &Pfade) = 0;
    virtual int AnzBib() = 0;
    // The work of slot U (1..AnzBib), nullptr for none.
    virtual TBibel *Werk(uint8_t U) = 0;
    // Frees the program-wide handler and leaves it empty; the last error is
    // the one pending before.
    virtual void Freigeben() = 0;
    // Labels of a passage of the loaded works (slot 0: the reference
    // index); without loaded works the numbers, and no book name.
    virtual QString HoleBuchbezeichnung(const TStelle &St) = 0;
    virtual QString HoleKapitelbezeichnung(const TStelle &St) = 0;
    virtual QString HoleVersbezeichnung(const TStelle &St) = 0;
};

// Empty until the registration sets it; the drivers then find no work.
extern std::shared_ptr<ITextgenerierungWerke> GlobalTextgenerierungWerke;
