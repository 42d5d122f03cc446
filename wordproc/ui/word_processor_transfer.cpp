// Passages arriving in a word-processor window, the clipboard pasted into
// it, and typed or selected text sent back to the program for evaluation.
#include "wordproc/ui/word_processor_widget.h"

#include "bibhandler/export/rtf_export.h"
#include "bibhandler/handler/bib_handler.h"
#include "core/configuration_record.h"
#include "core/message_dialogs.h"
#include "core/program_helpers.h"
#include "core/program_state.h"
#include "shell/availability.h"
#include "shell/ui/window_communication.h"
#include "wordproc/passage_transfer.h"

#include <QApplication>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

namespace {

// A field exists only through the characters that carry its properties, so an empty one needs some
// visible text to survive.
inline const QString kLeeresFeld = QStringLiteral("<leeres Feld>");

const QString kGriechischHinweis = QStringLiteral(
    "Texte dieser griechischen Textausgabe enthalten Zeichen, die von der Textverarbeitung "
    "noch nicht unterstützt werden. Wählen Sie für solche Texte bitte eine andere "
    "Textverarbeitung als Ziel oder prüfen Sie, ob es ein Programm-Update gibt.\n\n"
    "Soll diese Meldung wieder erscheinen?");

} // namespace

// Returns 0 outside a field and then leaves the current field unchanged.
int TWidgetTextverarbeitung::SetCurretnFieldAtInputPos()
{
    const int feld = TX->FieldAtInputPos();
    if (feld != 0)
        TX->SetFieldCurrent(feld);
    return feld;
}

int TWidgetTextverarbeitung::WennPositionInFeldDannLeeren()
{
    // The field keeps its place while its text is replaced: "[]" holds it,
    // the caret goes between the brackets.
    const int feld = SetCurretnFieldAtInputPos();
    if (feld == 0)
        return 0;
    TX->SetFieldText(QStringLiteral("[]"));
    TX->SetFieldCurrent(feld);
    // FieldStart counts from 1 and SelStart from 0: with "[" at position 10, FieldStart is 11,
    // which is just behind the bracket.
    TX->SetSelStart(TX->FieldStart());
    TX->SetSelLength(0);
    return feld;
}

void TWidgetTextverarbeitung::WennFeldLeerDannDummy(int Feld)
{
    TX->SetFieldCurrent(Feld);
    if (TX->FieldText().isEmpty())
        TX->SetFieldText(kLeeresFeld);
}

// Replaces the text of the field at the caret by whatever Einfuegen inserts there; outside a field
// it does nothing and Einfuegen is not called. The length of the insertion is measured by the
// growth of the document, so Einfuegen may insert plain text, RTF or the clipboard. Example: "["
// at 10 and "abc" inserted give "[abc]" at 10 to 14, and the brackets go last.
void TWidgetTextverarbeitung::inFeldEinfuegen(const std::function<void()> &Einfuegen)
{
    const int Feld = WennPositionInFeldDannLeeren();
    if (Feld == 0)
        return;
    const int klammer = TX->FieldStart() - 1;
    QTextDocument *doc = TX->AktivesDokument();
    // Taken before the insertion, which may bring in formats without the field's properties.
    const QTextCharFormat feld = TX->feldKennung();
    const int vorher = doc->characterCount();
    try {
        Einfuegen();
    } catch (...) {
        // What arrived before the failure stays.
    }
    const int eingefuegt = std::max(0, doc->characterCount() - vorher);
    // Nothing arrived, so the brackets themselves give way to the placeholder.
    if (eingefuegt == 0) {
        TX->SetFieldCurrent(Feld);
        TX->SetFieldText(kLeeresFeld);
        return;
    }
    // A field lies within one paragraph: paragraph ends that arrived become
    // line breaks.
    for (int p = klammer + eingefuegt; p > klammer; --p)
        if (doc->characterAt(p) == QChar::ParagraphSeparator) {
            // One character goes and one comes, so eingefuegt and the positions computed from it
            // stay valid.
            QTextCursor z(doc);
            z.setPosition(p);
            z.deleteChar();
            z.insertText(QString(QChar::LineSeparator), feld);
        }
    // Whatever the insertion brought in belongs to the field.
    QTextCursor bereich(doc);
    // The 2 takes in both brackets: in the example 10 to 15. Merging adds the field properties and
    // keeps the inserted text's own formatting.
    bereich.setPosition(klammer);
    bereich.setPosition(klammer + eingefuegt + 2, QTextCursor::KeepAnchor);
    bereich.mergeCharFormat(feld);
    QTextCursor weg(doc);
    // The closing bracket goes first, since removing "[" would shift it by one. Each is compared
    // before removal, so that no other character is lost if the insertion changed the
    // surroundings.
    weg.setPosition(klammer + eingefuegt + 1);
    weg.setPosition(klammer + eingefuegt + 2, QTextCursor::KeepAnchor);
    if (weg.selectedText() == QLatin1String("]"))
        weg.removeSelectedText();
    weg.setPosition(klammer);
    weg.setPosition(klammer + 1, QTextCursor::KeepAnchor);
    if (weg.selectedText() == QLatin1String("["))
        weg.removeSelectedText();
    WennFeldLeerDannDummy(Feld);
}

// Fetches the passages as one text and inserts it at the caret or into the field there. An empty
// result is ignored outside a field, but inside one it still runs through inFeldEinfuegen: InsertS
// returns at once, nothing is counted and the field shows the placeholder.
void TWidgetTextverarbeitung::HoleErgebnis(bool Rtf, uint8_t AU, IErgebnis &AErg, const QString &SI)
{
    // Export links always go in as plain text.
    const bool rtf = Rtf && !SI.contains(QLatin1String("BS:"));
    const int feld = TX->FieldAtInputPos();
    TOperatorenStellenListe *liste = AErg.GetListe();
    const bool leer = !liste || liste->Count() == 0;
    if (feld == 0 && leer)
        return;
    // A word-list document is named after its first passage.
    if (GlobalVerfuegbar[vfgGrWList] && FDateiname.isEmpty() && !leer && GlobalBibHandler) {
        TStelle von, bis;
        liste->GetVonBis(von, bis, 0);
        const QString bezeichnung = GlobalBibHandler->HoleStelleBezeichnung(von);
        if (!bezeichnung.isEmpty()) {
            FDateiname = AbsolutZuPersoenlich(DokumentnameNachStelle(bezeichnung));
            SetzeCaption();
        }
    }
    // Made on first use and kept for later transfers.
    if (!GetObj)
        GetObj = std::make_unique<TRtfGetObj>();
    const TDarstellung *darstellung = GlobalState.FKfg ? &GlobalState.FKfg->KfgData.Darstellung
                                                       : nullptr;
    QString text;
    if (!leer)
        GetObj->HoleAlles(rtf, QStringLiteral("\r\n"), text, SI, darstellung, TX->Stil, AErg, AU);
    if (feld == 0) {
        InsertS(rtf, text);
        return;
    }
    // Needed only for a field, where leftover paragraph ends would become line breaks inside it.
    if (rtf)
        RtfOhneLeereEndabsaetze(text);
    try {
        inFeldEinfuegen([this, rtf, &text] { InsertS(rtf, text); });
    } catch (const std::exception &) {
        // The document keeps what arrived before the failure.
    }
}

// Shows the hint only while its setting is on and the RTF names the Greek font. The answer decides
// about future hints alone; the text is inserted either way.
void TWidgetTextverarbeitung::griechischHinweis(const QString &Rtf)
{
    TKnfLowData *k = GlobalState.FKfg;
    if (!k || !k->GetBool(kbHintIntTextvGriechisch) || !Rtf.contains(kRtfSblGreekSchrift))
        return;
    if (!FrageJaNein(kGriechischHinweis))
        k->SetBool(kbHintIntTextvGriechisch, false);
}

// Catches every exception itself, so a caller learns of a failed insertion only from the document.
// Empty text returns early and leaves a selection in place.
void TWidgetTextverarbeitung::InsertS(bool Rtf, const QString &Text)
{
    if (Text.isEmpty())
        return;
    try {
        if (Rtf) {
            griechischHinweis(Text);
            TX->SetRTFSelText(Text.toUtf8());
            // The tab is chosen first, then given type and position: left-aligned at 283 twips,
            // about 0.5 cm. Plain text leaves the tabs alone.
            TX->SetTabCurrent(1);
            TX->SetTabType(1);
            TX->SetTabPos(283);
        } else {
            QString t = Text;
            // HoleErgebnis asks for "\r\n" between lines; here each line end becomes a single
            // character.
            t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            TX->SetSelText(t);
        }
    } catch (...) {
        // What was inserted before the failure stays in the document.
    }
}

// Only the window that LetztesFenster names accepts the result. 1 means accepted, even if the list
// was empty; 0 means it was left alone. Without a configuration the transfer is plain text.
int TWidgetTextverarbeitung::WMUser_List2IntTextv(IErgebnis *Erg)
{
    if (LetztesFenster() != this || !Erg)
        return 0;
    const bool rtf = GlobalState.FKfg && GlobalState.FKfg->GetBool(kbTransferRtf);
    HoleErgebnis(rtf, 0, *Erg, QString());
    ZeigeUndLoescheFehler(this);
    return 1;
}

// In a field the clipboard replaces the field's text instead of being added to it.
void TWidgetTextverarbeitung::Paste()
{
    const int feld = TX->FieldAtInputPos();
    if (feld == 0) {
        try {
            TX->Clip(3);
        } catch (const std::exception &) {
        }
        return;
    }
    try {
        inFeldEinfuegen([this] { TX->Clip(3); });
    } catch (const std::exception &) {
        // The document keeps what arrived before the failure.
    }
}

void TWidgetTextverarbeitung::ZwischenablageInIntTextv()
{
    // The guarded pointer turns null if that widget is destroyed during the paste, so focus is
    // given back only to a living one.
    QPointer<QWidget> fokus = QApplication::focusWidget();
    if (QTextEdit *e = TX->Editor())
        e->setFocus(Qt::OtherFocusReason);
    Paste();
    if (fokus)
        fokus->setFocus(Qt::OtherFocusReason);
}

// Sends the given text or, if it is empty, the selection. The reference starts out undefined, with
// only a translation preset, because the passage itself travels as text.
void TWidgetTextverarbeitung::DoAngabe(int Art, const QString &Text)
{
    TVerweisInfo info;
    info.Clear();
    info.tc = TypSC(Art);
    if (Art == 1)
        info.VTyp = QLatin1Char('S');
    info.AnzTyp = 5;
    info.TextArt = 12;
    info.St = kStelleUndefiniert;
    info.St.U = GlobalBibHandler ? GlobalBibHandler->ErsteUebersIstTis(2, tisNVerweisBibel, true)
                                 : 0;
    QString text = Text.isEmpty() ? TX->SelText() : Text;
    // Paragraph ends of a selection count as line breaks.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    // The length test protects at(1). For a word list whose second character is a digit, a number
    // found in the text overrides the preset translation; ".txm" is removed even when none is
    // found.
    if (GlobalVerfuegbar[vfgGrWList] && text.size() >= 2 && text.at(1).isDigit()) {
        if (const int32_t nr = WortlistenBibNr(text); nr != 0 && GlobalBibHandler)
            info.St.U = GlobalBibHandler->SucheUebersAnhandBibNrMitAlternative(nr);
        text.remove(QStringLiteral(".txm"));
    }
    info.SetzeFText(AngabeAufbereiten(text));
    // The window's own callback takes precedence over the global channel; with neither present,
    // nothing is sent.
    if (AngabeSenden)
        AngabeSenden(info);
    else if (GlobalFensterKomm)
        GlobalFensterKomm->FkSendAppInfo(info);
}
