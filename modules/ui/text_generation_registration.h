#pragma once
// Start-up of the text generation: the Bible handler for its drivers and the
// main window's command for the generated text editions.

#include "modules/text_generation_works.h"

// Sets GlobalTextgenerierungWerke and GlobalOnlineBibelZeigen.
void TextgenerierungAnmelden();

// The program-wide Bible handler behind the generation's drivers.
class THandlerTextgenerierungWerke : public ITextgenerierungWerke {
public:
    void Laden(bool GenBax, bool BawRW, const std::vector<TGenerierungsWerk> &Werke,
               const TBibPfade &Pfade) override;
    int AnzBib() override;
    TBibel *Werk(uint8_t U) override;
    void Freigeben() override;
    QString HoleBuchbezeichnung(const TStelle &St) override;
    QString HoleKapitelbezeichnung(const TStelle &St) override;
    QString HoleVersbezeichnung(const TStelle &St) override;
};
