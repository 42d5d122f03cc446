/*
 * Reads and rewrites the fields of a service-order document through its text control: a routine
 * gathers the field ids, loads each field's data, and changes the content, the visible text or
 * both. A link field's content is a row of words parted by "|". Hiding for printing appends the
 * visible text to the content, so NichtDruckFelderFuellenIn has to follow NichtDruckFelderLeerenIn
 * to bring it back. Reading or setting a field's text makes that field the current one in the
 * control.
 */
#include "wordproc/ui/service_form_documents.h"

#include "bibhandler/export/calendar_texts.h"
#include "core/string_routines.h"

#include <QStringList>
#include <QTextCursor>
#include <QTextEdit>

namespace {

constexpr QStringView kFormWortTrenner = u"|";

QString inhaltWort(const QString &Inhalt, int Nr)
{
    return ExtractWordL(Nr, Inhalt, kFormWortTrenner);
}

void feldDatenSchreiben(TTavTXTextControl &TX, TTxFeldData &R, int Id) { TX.SetzeFeldDaten(R, Id); }

QString formFeldText(TTavTXTextControl &TX, int Id)
{
    TX.SetFieldCurrent(Id);
    return TX.FieldText();
}

void formFeldTextSetzen(TTavTXTextControl &TX, int Id, const QString &Text)
{
    TX.SetFieldCurrent(Id);
    TX.SetFieldText(Text);
}

// The first line of a text, trimmed, without a trailing ";".
QString ersteFeldZeile(const QString &Text)
{
    qsizetype ende = Text.size();
    for (QChar c : {QChar(u'\n'), QChar(u'\r'), QChar(QChar::LineSeparator),
                    QChar(QChar::ParagraphSeparator)})
        if (const qsizetype p = Text.indexOf(c); p >= 0)
            ende = std::min(ende, p);
    QString z = Text.left(ende).trimmed();
    if (z.endsWith(u';'))
        z.chop(1);
    return z;
}

bool nichtDruckArt(int Art)
{
    return Art == vtAdresse || Art == vtSuche || Art == vtInfo || Art == vtUnterformular;
}

// The field's text with its formatting taken from the main form: the RTF of
// the main form's field replaces this field's text and gets this field's
// identity, so that the field stays one field.
void rtfUebernehmen(TTavTXTextControl &TX, int Id, TTavTXTextControl &TXH, int HId)
{
    const int hStart = TXH.SelStart(), hLaenge = TXH.SelLength();
    TXH.SetFieldCurrent(HId);
    // Field positions count from 1 and include the end, selections count from 0: a field from 5 to
    // 9 is selected with start 4 and length 5.
    TXH.SetSelStart(TXH.FieldStart() - 1);
    TXH.SetSelLength(TXH.FieldEnd() - TXH.FieldStart() + 1);
    const QByteArray rtf = TXH.RTFSelText();
    TXH.SetSelStart(hStart);
    TXH.SetSelLength(hLaenge);

    const int start = TX.SelStart(), laenge = TX.SelLength();
    TX.SetFieldCurrent(Id);
    const int anfang = TX.FieldStart() - 1;
    // Taken before the text is replaced, because the inserted RTF brings the main form's
    // formatting and not this field's identity. Merging it in at the end adds the identity and
    // leaves the other formatting alone.
    const QTextCharFormat kennung = TX.feldKennung();
    TX.SetSelStart(anfang);
    TX.SetSelLength(TX.FieldEnd() - TX.FieldStart() + 1);
    TX.SetRTFSelText(rtf);
    const int ende = TX.SelStart() + TX.SelLength();
    if (ende > anfang) {
        QTextCursor c(TX.AktivesDokument());
        c.setPosition(anfang);
        c.setPosition(ende, QTextCursor::KeepAnchor);
        c.mergeCharFormat(kennung);
    }
    // The new text may be shorter than the old one. characterCount includes the final paragraph
    // separator, so the last valid position is one less.
    TX.SetSelStart(std::min(start, TX.AktivesDokument()->characterCount() - 1));
    TX.SetSelLength(laenge);
}

} // namespace

QString LeeresFeldWennLeer(const QString &Text)
{
    return Text.isEmpty() ? QString::fromUtf16(kLeeresFeld) : Text;
}

// The ids are gathered in full before a caller changes texts, so a rewritten field cannot disturb
// the walk with FieldNext. An id of 0 starts the walk and also ends it.
std::vector<int> FelderDerArt(TTavTXTextControl &TX, int Art)
{
    std::vector<int> ids;
    TTxFeldData R;
    for (int id = TX.FieldNext(0, 0); id != 0; id = TX.FieldNext(id, 0)) {
        if (Art != vtKein) {
            TX.HoleFeldDaten(R, id);
            if (R.VerweisTyp != Art)
                continue;
        }
        ids.push_back(id);
    }
    return ids;
}

void TermineUebernehmen(TTavTXTextControl &TX, const QString &Termin, TTerminTexttyp Typ)
{
    // The calendar texts count every "|"; the planner counts only fields
    // that are not empty.
    const QString gezaehlt = TerminOhneLeereFelder(Termin);
    TTxFeldData R;
    for (int id : FelderDerArt(TX, vtTermin)) {
        TX.HoleFeldDaten(R, id);
        // The kind is read from the old content before the record replaces it. The content gets
        // the record as given, with its empty fields, while the visible text is taken from the
        // counted form.
        const int art = DatumsfeldArt(R.VerweisInhalt);
        R.VerweisInhalt = DatumsfeldInhalt(art, Termin);
        QString text;
        HoleTerminFeld(art, gezaehlt, true, text, int(Typ));
        formFeldTextSetzen(TX, id, text);
        feldDatenSchreiben(TX, R, id);
    }
}

QString TerminKomplett(TTavTXTextControl &TX)
{
    TTxFeldData R;
    for (int id : FelderDerArt(TX, vtTermin)) {
        TX.HoleFeldDaten(R, id);
        if (!R.VerweisInhalt.isEmpty())
            return R.VerweisInhalt;
    }
    return {};
}

void UnterformularnummernUebernehmen(TTavTXTextControl &TX, const QString &Kuerzel,
                                     const QString &Teile)
{
    TTxFeldData R;
    for (int id : FelderDerArt(TX, vtUnterformular)) {
        TX.HoleFeldDaten(R, id);
        const QString &c = R.VerweisInhalt;
        R.VerweisInhalt =
            QStringList{inhaltWort(c, 1), inhaltWort(c, 2), inhaltWort(c, 3), Kuerzel, Teile}.join(
                kFormWortTrenner);
        feldDatenSchreiben(TX, R, id);
    }
}

void UnterformularnummernTauschen(TTavTXTextControl &TX, const QString &Alt, const QString &Neu)
{
    if (Alt == Neu)
        return;
    TTxFeldData R;
    for (int id : FelderDerArt(TX, vtUnterformular)) {
        TX.HoleFeldDaten(R, id);
        const QString &c = R.VerweisInhalt;
        // Whole parts only, so that "F30.txt" never changes "F300.txt".
        QStringList teile = inhaltWort(c, 5).split(u';');
        for (QString &t : teile)
            if (t == Alt)
                t = Neu;
        R.VerweisInhalt = QStringList{inhaltWort(c, 1), inhaltWort(c, 2), inhaltWort(c, 3),
                                      inhaltWort(c, 4), teile.join(u';')}
                              .join(kFormWortTrenner);
        feldDatenSchreiben(TX, R, id);
    }
}

void DateinameHauptformularUebernehmen(TTavTXTextControl &TX, const QString &Name)
{
    TTxFeldData R;
    for (int id : FelderDerArt(TX, vtUnterformular)) {
        TX.HoleFeldDaten(R, id);
        const QString &c = R.VerweisInhalt;
        if (inhaltWort(c, 1) == u"1")
            continue;
        // Written with three words only: an edition and a parts list are dropped from the back
        // link, also those that UnterformularnummernUebernehmen has put there.
        R.VerweisInhalt = QStringList{inhaltWort(c, 1), inhaltWort(c, 2), Name}.join(
            kFormWortTrenner);
        feldDatenSchreiben(TX, R, id);
    }
}

THauptformularFeld HauptformularName(TTavTXTextControl &TX, QString &Name)
{
    // Cleared first, so that the caller gets no stale name when no back link is found. The first
    // back link decides even when its name is empty.
    Name.clear();
    TTxFeldData R;
    for (int id : FelderDerArt(TX, vtUnterformular)) {
        TX.HoleFeldDaten(R, id);
        if (inhaltWort(R.VerweisInhalt, 1) == u"1")
            continue;
        Name = inhaltWort(R.VerweisInhalt, 3);
        return Name.isEmpty() ? THauptformularFeld::KeinName : THauptformularFeld::Gefunden;
    }
    return THauptformularFeld::KeinFeld;
}

void FelderAusHauptformular(TTavTXTextControl &TX, TTavTXTextControl &TXH, bool Rtf)
{
    TTxFeldData R;
    for (int id : FelderDerArt(TX, vtKein)) {
        TX.HoleFeldDaten(R, id);
        if (R.VerweisTyp < vtAdresse || R.VerweisTyp > vtFrei || R.VerweisName.isEmpty())
            continue;
        // The form generator puts this mark into search fields that take only the first line. Such
        // a field gets plain text even with Rtf, since the RTF would bring the whole text.
        const bool start = R.VerweisInhalt.contains(u"|%anfang=1");
        const int hid = TXH.SucheFeldAnhandName(R.VerweisName);
        if (hid == 0)
            continue;
        if (Rtf && R.VerweisTyp == vtSuche && !start) {
            rtfUebernehmen(TX, id, TXH, hid);
            continue;
        }
        QString wert = formFeldText(TXH, hid);
        if (start)
            wert = ersteFeldZeile(wert);
        formFeldTextSetzen(TX, id, wert);
    }
}

bool NichtDruckFelderLeerenIn(TTavTXTextControl &TX)
{
    const QString marke = QString::fromUtf16(kInhaltMarke);
    bool geaendert = false;
    TTxFeldData R;
    for (int id : FelderDerArt(TX, vtKein)) {
        TX.HoleFeldDaten(R, id);
        // A field that already has the mark is passed over; a second run would otherwise store the
        // blank as its text.
        if (!nichtDruckArt(R.VerweisTyp) || R.VerweisInhalt.contains(marke))
            continue;
        const QString text = formFeldText(TX, id);
        // Address and search fields with real text stay visible; only their placeholder is hidden.
        // The other two kinds are hidden whatever they show.
        if ((R.VerweisTyp == vtAdresse || R.VerweisTyp == vtSuche) && text != kLeeresFeld)
            continue;
        R.VerweisInhalt += marke + text;
        feldDatenSchreiben(TX, R, id);
        formFeldTextSetzen(TX, id, QStringLiteral(" "));
        geaendert = true;
    }
    return geaendert;
}

bool NichtDruckFelderFuellenIn(TTavTXTextControl &TX)
{
    const QString marke = QString::fromUtf16(kInhaltMarke);
    bool geaendert = false;
    TTxFeldData R;
    for (int id : FelderDerArt(TX, vtKein)) {
        TX.HoleFeldDaten(R, id);
        const qsizetype p = R.VerweisInhalt.indexOf(marke);
        if (!nichtDruckArt(R.VerweisTyp) || p < 0)
            continue;
        // Everything behind the first mark is the saved text, line breaks included. It is copied
        // out before truncate cuts the content back to its state before hiding.
        const QString text = R.VerweisInhalt.mid(p + marke.size());
        R.VerweisInhalt.truncate(p);
        feldDatenSchreiben(TX, R, id);
        formFeldTextSetzen(TX, id, text);
        geaendert = true;
    }
    return geaendert;
}

// Only the visible text is reset; the content of the field stays.
void AlleFelderZuruecksetzenIn(TTavTXTextControl &TX)
{
    TTxFeldData R;
    for (int id : FelderDerArt(TX, vtKein)) {
        TX.HoleFeldDaten(R, id);
        if (R.VerweisTyp == vtAdresse || R.VerweisTyp == vtSuche)
            formFeldTextSetzen(TX, id, QString::fromUtf16(kLeeresFeld));
    }
}
