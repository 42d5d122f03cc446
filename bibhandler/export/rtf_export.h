#pragma once
// Passages leaving the program as formatted text: one RTF document (or plain
// text) for a whole passage list, laid out by a display template and the
// fonts and colours of a presentation. The verse texts come from the passage
// text fetcher; every control code of them is mapped to RTF here.

#include "bibhandler/display/passage_text_fetcher.h"
#include "core/configuration_record.h"
#include "core/vocabulary/display_template.h"
#include "core/vocabulary/verse_address.h"
#include "textengine/lists/search_result.h"
#include "textengine/format/verse_text_buffer.h"

#include <QString>
#include <QStringView>

#include <cstdint>

// What the conversion of one display text to RTF depends on.
struct TRtfOptionen {
    const TDarstellung *Darstellung = nullptr; // fonts and colours; none: empty entries
    uint32_t Arten = 0xFFFFFFFFu;              // the shown style kinds
    bool Unicode = false;                      // the work has the flag tisUnicode
    bool Unterstreichungausblenden = false;    // code 31 "u" writes nothing
};

// The display font of style kind n (1..20) in a presentation.
TSchriftTA RtfStilSchrift(const TDarstellung *Darstellung, int n);

// The document head: font table (styles 1..20 and the fixed script fonts)
// and colour table (styles 1..20).
QString RtfKopf(const TDarstellung *Darstellung);
inline const QString kRtfEnde = QStringLiteral("\r\n}\r\n");
// The paragraph end the conversion writes for a line break.
inline const QString kRtfAbsatzEnde = QStringLiteral("\r\n\\par\\pard\\li0\\sa000{}");

// One display text (16-bit, with control codes) as RTF.
QString TextNachRtf(QStringView Text, const TRtfOptionen &Optionen);
// One display text as plain text; characters of kinds not in Arten are left out.
QString TextNachText(QStringView Text, uint32_t Arten);

// The RTF exporter: a passage text fetcher that turns a whole result into one
// document. Not re-entrant: HoleAlles sets the template, the result and the
// presentation of the object for its run.
class TRtfGetObj : public TGetObj {
public:
    TRtfGetObj();
    ~TRtfGetObj() override;

    // The whole document of AErg. Crlf separates the head lines; SI holding
    // "BS:" asks for export links instead of the passages' texts; AU not 0
    // shows every passage in the work of that slot. Errors of the fetcher
    // other than the end of text leave an empty result and stay pending.
    void HoleAlles(bool Rtf, const QString &Crlf, QString &Result, const QString &SI,
                   const TDarstellung *ADarstellung, const TStil &AStil, const IErgebnis &AErg,
                   uint8_t AU);

    TTextUni VText;
    const TDarstellung *Darstellung = nullptr;
    bool HatAbsaetze = false;
    bool Unterstreichungausblenden = false;

protected:
    QString StellenangabeText(TOperatorenStellenListe &SL, uint8_t U);
    // Appends the range's passages to Text; false when the run must end.
    bool BereichHolen(const TStellenBereich &SB, QString &Text, bool &ImAbsatz);
    QString StelleHolen(const TStelle &St, bool &ImAbsatz);
    QString StelleAlsText(const TStelle &St);
    QString StelleAlsRtf(const TStelle &St, bool &ImAbsatz);
    // Text in style 12 (the fetcher's own additions), RTF or plain.
    QString InStil12(const QString &S) const;
    TRtfOptionen optionen() const;

    bool FRtf = false;
    bool FUnicode = false;
    QString FSI;
};
