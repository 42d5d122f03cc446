#pragma once
// Texts imported from the Online Bible program (Bible numbers 140 to 229):
// the raw export and the converted verse text with its 60-byte header, and
// pass 1 of their verse index, whose numbering comes from the markup in the
// text. Beside them the collection of short texts in five volumes named by
// Roman numerals.

#include "textmodules/adapter_registry.h"

#include "textengine/works/extended_works.h"
#include "textengine/works/verse_text_services.h"

#include <QByteArray>
#include <QString>

#include <vector>

// The header that begins a converted imported text: 58 ANSI bytes, the byte
// 26 and the byte 0.
QByteArray ImportKopf();
inline constexpr int kImportKopfLaenge = 60;

class TImportedTextBase : public TEvtServiceBibel {
public:
    // One pass-1 line per verse; verses the text skips point to the verse
    // before them, a verse number that falls back to 1 to 3 without a
    // chapter mark starts the next chapter.
    void BaxP1Buch(TPassDatei &F, uint8_t B) override;
};

// The raw export: no readable verses until it is converted.
class TImportedRawText : public TImportedTextBase {
public:
    QString GetFileName(int Nr) override;
    void Get_vers_buf(TTextAnsi &Daten) override { Daten.Leeren(); }
    void SetzeAnfang(uint8_t B) override;
};
class TImportedGreekText : public TImportedRawText {};
class TImportedHebrewText : public TImportedRawText {};

// The converted text (".evt" with the header).
class TImportedEvtText : public TImportedTextBase {
public:
    void Get_vers_buf(TTextAnsi &Daten) override;
    void SetzeAnfang(uint8_t B) override;
    void BaxP1() override;
    void BaxP1Buch(TPassDatei &F, uint8_t B) override;
};

// Five volumes I to V; text n of a volume is chapter n / 10 + 1, verse
// n % 10 + 1.
class TShortTextCollection : public TExtBibel {
public:
    QString HoleBuchbezeichnung(uint8_t B) override;
    QString HoleStelleBezeichnung(const TStelle &St) override;
    void HoleTitelBezeichnung(QString &Titel, int MaxLen, bool Lang, const TStelle &St, int Len,
                              QString &Stelle) override;
    uint8_t Symbole(const TStelle &) override { return 4; }
    int GetFileNr(uint8_t, uint8_t, uint8_t) override { return 1; }
    void AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                            TOperatorenStellenListe &SL) override;
    // "iv23" is volume 4, text 23; a number too big for a volume is
    // rejected (error 62), never wrapped into another text.
    bool EinzelStAngabe2Liste(QByteArray &S, const TStelle &Default, TStelle &St) override;
};

// The short-text collection under its component name.
std::vector<TAdapterKlasse> ImportKlassen();
// The imported texts under the names the Bible handler asks the factory
// for, chosen by the work's flags.
std::vector<TRegistrierbaresWerkKlasse> ImportHandlerKlassen();
