#pragma once
// The Bible in its source languages: a Greek New Testament and a Hebrew Old
// Testament. Their texts are in the encodings of the program's Greek and
// Hebrew fonts (kept byte for byte, never reinterpreted through a code page),
// their books follow their own orders, and while word lists are available
// every word that the companion word list knows is marked and each verse
// links to its companion text in the word-list work.

#include "textengine/lists/search_result.h"
#include "textengine/works/verse_text_services.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

// Bible numbers of the editions and of their word-list works.
inline constexpr int32_t kBibNrGriechischesNt = 63;
inline constexpr int32_t kBibNrHebraeischesAt = 233;
inline constexpr int32_t kBibNrGriechischeWortliste = 349;
inline constexpr int32_t kBibNrHebraeischeWortliste = 348;

// Whether the word lists of the original-language editions are available;
// the program connects it to its availability flags (no word lists until then).
extern std::function<bool()> GlobalWortlistenVerfuegbar;
bool WortlistenVerfuegbar();

// A work that offers its words to other works: the result whose word list
// holds every headword. The caller reads it and does not take ownership.
class IWortlisteWerk {
public:
    virtual std::shared_ptr<IErgebnis> &HoleWortliste() = 0;

protected:
    ~IWortlisteWerk() = default;
};

// An original-language edition, asked for by the text display to reach its
// word-list work.
class IOriginalTextWork {
public:
    virtual int32_t GrundBibNr() = 0;
    virtual QByteArray HoleAlleVerweise(const TStelle &St) = 0;

protected:
    ~IOriginalTextWork() = default;
};

// S in reverse order of its characters; a surrogate pair stays one character.
QString TextUmkehren(const QString &S);

// Appends the link to the companion text Name: code 31, ">", code 4, the
// name, code 15, ">", the name, code 4, code 29 (code 15 + ">" is a file link).
void BegleittextVerweisAnhaengen(TTextAnsi &Daten, const QString &Name);

// Reads the verse of St as stored: font codes take no code-page conversion.
void LiesVersWieGespeichert(TTextObjekt &W, TTextAnsi &Daten, const TStelle &St);

// The reading of a Greek reference by work W (Bible number BibNr) after the
// reader: the script marks (code 30 + "9") go; unless it is additional
// information, the reference Bible of translation order 2 for TA 13 and 9
// while word lists are available, then a text marked with code 31 + "1"
// becomes a word reference into the Greek word list.
void GriechischenVerweisAuswerten(TBawTextObjekt &W, IWerkMgr *Mgr, int32_t BibNr,
                                  TVerweisInfo &Info, int TA);

// The books of the Greek New Testament: own books 1..27 are the standard
// books 50..76; their Greek short names ("Mt" .. "Apc"), empty outside.
uint8_t GriechischesNtBuchnrStd(uint8_t MyB);
uint8_t GriechischesNtBuchnrSpez(uint8_t StdB);
QString GriechischerBuchname(uint8_t B);

// The letter tables of the font encodings (256 entries each).
PCharTab GriechischeBuchstabenTab();
PCharTab HebraeischeBuchstabenTab();

class TOriginalTextEdition : public TEvtBibel, public IOriginalTextWork {
public:
    void NextVers(TStelle &St) override { NaechsterVersMitText(St); }
    void PrevVers(TStelle &St) override { VorigerVersMitText(St); }
    // The verse as stored: the font codes take no code-page conversion.
    void HoleStelleInhaltEinzelA(TTextAnsi &Daten, const TStelle &St) override
    {
        LiesVersWieGespeichert(*this, Daten, St);
    }
    // The 16-bit form of the verse (what the word-index generation reads):
    // the font codes pass as they are, so that the Hebrew consonants "<"
    // and ">" stay letters of their words.
    void HoleVersPufferU(TTextUni &Daten) override;

protected:
    // The marks of the word list and the companion link appended to a verse
    // just read; Hebraeisch puts the extra line break before the link.
    void wortlistenMarken(TTextAnsi &Daten, bool Hebraeisch);
    // The slot of a Bible number; 0 without a work manager or work.
    uint8_t slotVon(int32_t Nr);
};

class TGreekNtEdition : public TOriginalTextEdition {
public:
    void Create(IWerkMgr *AWerkMgr, const QString &Pfad, bool RW, PBibDesc ADesc) override;

    uint8_t BuchnrStd(uint8_t MyB) const override;
    uint8_t BuchnrSpez(uint8_t StdB) const override;
    QString HoleBuchbezeichnung(uint8_t B) override;
    QString HoleTestamentBez(TTestament Testament, bool Lang) override;
    void Get_vers_buf(TTextAnsi &Daten) override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
    PCharTab BawHoleBuchstabenTab(uint8_t K) override { return GriechischeBuchstabenTab(); }
    // The steps after the reading of a reference under TA.
    void VerweisAuswerten(TVerweisInfo &Info, char TA);

    int32_t GrundBibNr() override { return kBibNrGriechischeWortliste; }
    QByteArray HoleAlleVerweise(const TStelle &St) override { return {}; }

    // True when the module's text is of the older format.
    bool alt = false;
};

class THebrewOtEdition : public TOriginalTextEdition {
public:
    uint8_t BuchnrStd(uint8_t MyB) const override;
    uint8_t BuchnrSpez(uint8_t StdB) const override;
    QString HoleBuchbezeichnung(uint8_t B) override;
    void HoleTestament(TTestament Testament, TStellenBereich &Bereich) override;
    QString HoleTestamentBez(TTestament Testament, bool Lang) override;
    void Get_vers_buf(TTextAnsi &Daten) override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
    PCharTab BawHoleBuchstabenTab(uint8_t K) override { return HebraeischeBuchstabenTab(); }
    // The steps after the reading of a reference under TA.
    void VerweisAuswerten(TVerweisInfo &Info, char TA);

    int32_t GrundBibNr() override { return kBibNrHebraeischeWortliste; }
    QByteArray HoleAlleVerweise(const TStelle &St) override { return {}; }
};
