#pragma once
// Two levels of the extended work chain: TEvtServiceBibel chooses the verse
// reader from the work's flags and offers verse-text services (text of
// chosen text kinds, span markings, files attached to a passage, info
// references); TEvtBibel cleans the references read from verse text by the
// rules of verse_text_rules.h.

#include "textengine/works/lemma_works.h"
#include "textengine/references/verse_text_rules.h"

#include <QByteArray>
#include <QString>

class TEvtServiceBibel : public TSyncBibel {
public:
    // Works without tisEvt2 read old-coded records, works with tisEvt2 and
    // tis3HatAbsaetze records without line breaks, others the current ones.
    void Get_vers_buf(TTextAnsi &Daten) override;
    void LiesVersJeFormat(TTextAnsi &Daten);

    // The verse of St filtered to the text kinds of Arten (bit n: code n+1),
    // control codes kept.
    QByteArray HoleStelleTextart(const TStelle &St, uint32_t Arten);
    // The same without the end markers, blanks trimmed.
    QByteArray HoleStelleTextartClean(const TStelle &St, uint32_t Arten);

    void LiesVersToggleOrdnen(TTextAnsi &Daten);
    void LiesVersGefiltert(TTextAnsi &Daten, char Art, TCodeMenge Ausnahmen);
    void LiesVersMitMarkierung(TTextAnsi &Daten);
    void LiesVersMitMarkierung2(TTextAnsi &Daten);

    // Looks for a file attached to passage St: a picture, page or document
    // (Typ 0, 2) or a map (Typ 1, 3) named after code 15 + ">"; Typ 2 and 3
    // look in the texts of codes 14, 15 and 20, the others in 4 and 15.
    void HoleDateiVerweis(const TStelle &St, TVerweisInfo &Info, uint8_t Typ);
    // An info reference to Text in the first work of translation order 2
    // that is not a reference-free work.
    void SetzeInfoVerweis(const QString &Text, TVerweisInfo &Info);

private:
    void liesVersEvt2OderAlt(TTextAnsi &Daten);
};

class TEvtBibel : public TEvtServiceBibel {
public:
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
    void HoleVerweisAcU(const TTextUni &Daten, TVerweisInfo &Info, int P, int R, int A,
                        char16_t TA) override;

    // A picture reference "b" + the digits before position A + ".png" in the
    // work of Bible number 250 (or its alternative).
    void HoleBildVerweisAusNummer(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                                  char TA);
};
