#pragma once
// Typed and quoted references («Joh 3,16-18; 4,2», «1. Kor 13», «Ps 23 f»,
// «NT») become verse lists of the work in its own numbering. The text is
// cleaned, then parsed with the reference convention in force (which
// characters separate chapter and verse, references and ranges), looking
// book names up in the book-name lists; when the work's own list fails the
// parse is tried again with other lists.

#include "textengine/references/book_names.h"
#include "core/vocabulary/verse_address.h"
#include "core/vocabulary/work_descriptor.h"
#include "textengine/wordindex/index_passes.h"
#include "textengine/lists/verse_list.h"

#include <QByteArray>

#include <array>
#include <cstdint>

struct LastErrorState;

// The text being parsed.
struct TIpret {
    const char *Speicher = nullptr; // 8-bit text
    uint32_t Laenge = 0;
    uint32_t Index = 0; // next character, from 0
    uint8_t Mode = 0;
};

// A set of 8-bit characters.
struct TZeichenMenge {
    std::array<uint8_t, 32> Bits{};

    constexpr bool Enthaelt(uint8_t c) const { return (Bits[c >> 3] >> (c & 7)) & 1; }
    constexpr void Einschliessen(uint8_t c) { Bits[c >> 3] |= uint8_t(1u << (c & 7)); }
};
static_assert(sizeof(TZeichenMenge) == 32);

// The separators of one reference convention.
struct TKonventionInfo {
    char Prefix = '.'; // allowed between a book's number and its name
    TZeichenMenge KapVersTrenner;
    TZeichenMenge Strichpunkt;
    TZeichenMenge Aufzaehlung; // separators between references
    TZeichenMenge Bereich;     // range marks
};
static_assert(sizeof(TKonventionInfo) == 129);
using PKonventionInfo = const TKonventionInfo *;

inline constexpr int kKonventionen = 3;
// Convention 1 to 3; any other number gives convention 1.
const TKonventionInfo &KonventionInfo(int Nr);

class TIpretTextObjekt : public IndexingTextWork {
public:
    // The text work's construction step, then the letter table of the work
    // and the fallback book list.
    void Create(IWerkMgr *AWerkMgr, const QString &Pfad, bool RW, PBibDesc ADesc) override;

    // The letter table used for upper-casing (256 entries, 0 = not a
    // letter); works with their own alphabets override it.
    virtual const uint8_t *HoleBuchstabenTab();
    // A hook for work classes, called before parsing; returns the text as it is.
    virtual QByteArray AngabeAnpassen(const QByteArray &Angabe) { return Angabe; }
    // Parses S and adds every verse or range found to SL. Default supplies
    // what a reference leaves out and comes back as the last passage read;
    // Kv is the convention (0: DefaultKonvention). S is empty after a
    // successful parse and keeps the cleaned text after a failed one; errors
    // go to the last-error channel.
    virtual void AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                                    TOperatorenStellenListe &SL);

    uint8_t UpBuchst(uint8_t c) const { return BuchstabenTab[c]; }
    uint8_t UpBuchstMitUnterstrich(uint8_t c) const
    {
        return c == '_' ? uint8_t('_') : BuchstabenTab[c];
    }
    void UpString(QByteArray &S) const;
    void UpStringMitUnterstrich(QByteArray &S) const;

    TIpret S;
    PKonventionInfo Ki = nullptr;
    const TMinMaxBuchListe *AktMinMaxBuchListe = nullptr;
    PMinMaxHash AktMinMaxHash = nullptr;
    const uint8_t *BuchstabenTab = nullptr;

private:
    friend class ReferenceScanner;
    // The text of an error the scanner set: a piece of the parsed text,
    // upper-cased through Tab unless it is nullptr. It is made only for the
    // trial whose error is kept.
    struct FehlerTextQuelle {
        int32_t Nr = 0;
        const char *Von = nullptr;
        uint32_t Laenge = 0;
        const uint8_t *Tab = nullptr;
        QString Text() const;
    };
    // One parse of Text with the book list and letter table in force; Rest
    // becomes the unread rest (empty after success).
    bool einParse(const QByteArray &Text, TStelle &Default, int Kv, TOperatorenStellenListe &SL,
                  QByteArray &Rest, LastErrorState &Fehler, FehlerTextQuelle &Quelle);
    void bereinigen(QByteArray &Text) const;
};
