#pragma once
// Four German translations that first came as plain ASCII text, one file per
// book, marked up with "|" and a letter for headings, chapter and verse
// numbers; their readers turn the markup into attribute codes. Their later
// modules are indexed works of the common module format that only map the
// books and, in one edition, a few verse labels.

#include "textmodules/adapter_registry.h"
#include "textmodules/edition_tables.h"

#include "textengine/works/bible_work.h"
#include "textengine/works/verse_text_services.h"

#include <QString>

#include <vector>

// One file per book, "B" and two digits: book 1 in file 00.
class TAsciiEditionBase : public TBibel {
public:
    TTextausgabenIstSet HoleZusatzFlags() const override;
    QString GetFileName(int Nr) override;
    int GetFileNr(uint8_t B, uint8_t, uint8_t) override { return B; }

protected:
    // The current unit character of the verse index (0 without one).
    uint8_t aktU() const;
};

// The New Testament in the traditional order, with the Psalms.
class TAsciiEditionA : public TAsciiEditionBase {
public:
    uint8_t BuchnrStd(uint8_t MyB) const override;
    uint8_t BuchnrSpez(uint8_t StdB) const override;
    void Get_vers_buf(TTextAnsi &Daten) override;
};

// The New Testament with the Psalms.
class TAsciiEditionB : public TAsciiEditionBase {
public:
    uint8_t BuchnrStd(uint8_t MyB) const override;
    uint8_t BuchnrSpez(uint8_t StdB) const override;
    void Get_vers_buf(TTextAnsi &Daten) override;
};

// The Old and New Testament; its files are in the OEM code page.
class TAsciiEditionC : public TAsciiEditionBase {
public:
    uint8_t BuchnrStd(uint8_t MyB) const override;
    uint8_t BuchnrSpez(uint8_t StdB) const override;
    void Get_vers_buf(TTextAnsi &Daten) override;
    // "f." becomes "f".
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
};

// The Old and New Testament with word explanations: book 1 in file 01.
class TAsciiEditionD : public TAsciiEditionBase {
public:
    uint8_t BuchnrStd(uint8_t MyB) const override;
    uint8_t BuchnrSpez(uint8_t StdB) const override;
    QString GetFileName(int Nr) override;
    void Get_vers_buf(TTextAnsi &Daten) override;
};

class TAsciiEditionA2 : public TAsciiEditionA {};
class TAsciiEditionB2 : public TAsciiEditionB {};
class TAsciiEditionB3 : public TAsciiEditionB {};
class TAsciiEditionC2 : public TAsciiEditionC {};
class TAsciiEditionC3 : public TAsciiEditionC {};

// --- the indexed successors -------------------------------------------------------------

class TIndexedEditionBase : public TEvtBibel {};

class TIndexedEditionD : public TIndexedEditionBase {
public:
    uint8_t BuchnrStd(uint8_t MyB) const override;
    uint8_t BuchnrSpez(uint8_t StdB) const override;
};

class TIndexedEditionB : public TIndexedEditionBase {
public:
    uint8_t BuchnrStd(uint8_t MyB) const override;
    uint8_t BuchnrSpez(uint8_t StdB) const override;
};

class TIndexedEditionC : public TIndexedEditionBase {
public:
    uint8_t BuchnrStd(uint8_t MyB) const override;
    uint8_t BuchnrSpez(uint8_t StdB) const override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
};

// The revision that omits a few verses and labels the rest as printed.
class TIndexedEditionD2 : public TIndexedEditionD {
public:
    QString HoleVersbezeichnung(const TStelle &St) override;
    // A typed verse without a letter counts as "a".
    void StelleKorrigieren(TStelle &St, const QString &Postfix) override;
    void NextVers(TStelle &St) override { NaechsterVersMitText(St); }
    void PrevVers(TStelle &St) override { VorigerVersMitText(St); }
    void Get_vers_buf(TTextAnsi &Daten) override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
    static const LabelTabelle &Labels();
};

// The classes of this unit, in registration order.
std::vector<TAdapterKlasse> AsciiKlassen();
