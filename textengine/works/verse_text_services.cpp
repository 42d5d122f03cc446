/*
 * Picks the record reader that fits a work's flags, then reshapes the verse it delivers: filtered
 * to text kinds, marked up, or searched for file names. Most methods load a verse into a TTextAnsi
 * buffer, copy it out as bytes where they must scan or rewrite it, and put the result back. The
 * reference methods fill a TVerweisInfo instead, by scanning the control codes that separate the
 * parts of a verse. The plain readers work at the current file position, so the file must already
 * stand on the record.
 */
#include "textengine/works/verse_text_services.h"

#include "core/code_pages.h"
#include "core/string_routines.h"
#include "textengine/format/text_extraction.h"

namespace {

void setText(TTextAnsi &Daten, const QByteArray &S)
{
    Daten.Leeren();
    Daten.AnsiStringAnhaengen(S);
    Daten.Abschliessen();
}

QByteArray textBytes(const TTextAnsi &Daten)
{
    // A deep copy, so setText may clear Daten while the text made from it is still in use.
    return QByteArray(Daten.Puffer.data(), Daten.Laenge);
}

// Codes count from 1, bits from 0: code 4 gives bit 3, value 8. Code 0 would shift by -1 and must
// not be passed.
constexpr uint32_t kindBit(int code) { return uint32_t(1) << (code - 1); }

// The cast keeps bytes from 128 up, such as umlauts, from counting as negative and so as control
// codes.
bool isControl(char c) { return uint8_t(c) < 32; }

} // namespace

// --- TEvtServiceBibel -------------------------------------------------------------------

void TEvtServiceBibel::Get_vers_buf(TTextAnsi &Daten)
{
    const bool evt2 = FDesc && FDesc->Ist.Enthaelt(tisEvt2);
    if (!evt2)
        LiesVersAltKodiert(Daten);
    else if (FDesc->Ist.Enthaelt(tis3HatAbsaetze))
        LiesVersKodiertOhne29(Daten);
    else
        LiesVersKodiert(Daten);
}

// The qualified call bypasses virtual dispatch: a subclass that overrides Get_vers_buf still gets
// the choice by flags here, and may call this from its override without recursion.
void TEvtServiceBibel::LiesVersJeFormat(TTextAnsi &Daten) { TEvtServiceBibel::Get_vers_buf(Daten); }

// Unlike Get_vers_buf this ignores tis3HatAbsaetze. A work without a descriptor counts as
// old-coded.
void TEvtServiceBibel::liesVersEvt2OderAlt(TTextAnsi &Daten)
{
    if (FDesc && FDesc->Ist.Enthaelt(tisEvt2))
        LiesVersKodiert(Daten);
    else
        LiesVersAltKodiert(Daten);
}

QByteArray TEvtServiceBibel::HoleStelleTextart(const TStelle &St, uint32_t Arten)
{
    auto d = std::make_unique<TTextAnsi>();
    HoleStelleInhaltEinzelA(*d, St);
    d->FilterAttribute(Arten, true);
    return textBytes(*d);
}

QByteArray TEvtServiceBibel::HoleStelleTextartClean(const TStelle &St, uint32_t Arten)
{
    QByteArray s = HoleStelleTextart(St, Arten);
    // Markers go first, so that blanks next to a marker at either end are trimmed too.
    EntferneMarkenA(s);
    return TrimSpacesS(s);
}

void TEvtServiceBibel::LiesVersToggleOrdnen(TTextAnsi &Daten)
{
    LiesVersJeFormat(Daten);
    ToggleOrdnen(Daten);
}

void TEvtServiceBibel::LiesVersGefiltert(TTextAnsi &Daten, char Art, TCodeMenge Ausnahmen)
{
    liesVersEvt2OderAlt(Daten);
    AuszeichnungenFiltern(Daten, Art, Ausnahmen);
}

void TEvtServiceBibel::LiesVersMitMarkierung(TTextAnsi &Daten)
{
    liesVersEvt2OderAlt(Daten);
    if (Daten.Laenge > 0)
        setText(Daten, MarkiereCode4Abschnitte(textBytes(Daten)));
}

void TEvtServiceBibel::LiesVersMitMarkierung2(TTextAnsi &Daten)
{
    liesVersEvt2OderAlt(Daten);
    if (Daten.Laenge > 0)
        setText(Daten, MarkiereAbschnitte(textBytes(Daten)));
}

// Info stays untouched when no file is found, which includes any Typ above 3. Example for Typ 0:
// code 4, "Plan", code 15, ">a.jpg" puts the mark at 5 and the dot at 8, and gives the file
// "a.jpg" with the label "Plan".
void TEvtServiceBibel::HoleDateiVerweis(const TStelle &St, TVerweisInfo &Info, uint8_t Typ)
{
    const bool weit = Typ == 2 || Typ == 3;
    const QByteArray s = weit ? HoleStelleTextart(St, kindBit(14) | kindBit(15) | kindBit(20))
                              : HoleStelleTextart(St, kindBit(4) | kindBit(15));
    auto istLabelCode = [weit](char c) { return weit ? (c == 14 || c == 20) : c == 4; };
    auto endungPasst = [Typ](QByteArrayView e) {
        if (Typ == 1 || Typ == 3)
            return e == "map";
        if (Typ == 0 || Typ == 2)
            return e == "jpg" || e == "png" || e == "htm";
        return false;
    };
    qsizetype marke = -1; // position of the code 15 of "15 >"
    bool gefunden = false;
    for (qsizetype i = 0; i < s.size() && !gefunden; ++i) {
        const char c = s[i];
        if (c == char(kCodeAuszeichnung) && i + 1 < s.size() && s[i + 1] == '>') {
            marke = i;
            ++i;
            continue;
        }
        if (marke < 0)
            continue;
        // An attribute code or line break ends the text of the mark, so a later dot can't be taken
        // for part of its file name.
        if (istAttributCode(char16_t(uint8_t(c))) || c == char(kCodeZeilenumbruch)) {
            marke = -1;
            continue;
        }
        if (c == '.' && i + 3 < s.size() && endungPasst(QByteArrayView(s).sliced(i + 1, 3)))
            gefunden = true;
    }
    if (!gefunden)
        return;
    // The file name: after "15 >" up to the next control character.
    qsizetype e = marke + 2;
    while (e < s.size() && !isControl(s[e]))
        ++e;
    const QByteArray datei = s.mid(marke + 2, e - marke - 2);
    // The label: after the nearest label code before the mark.
    qsizetype l = marke - 1;
    while (l >= 0 && !istLabelCode(s[l]))
        --l;
    QByteArray label;
    if (l >= 0) {
        qsizetype le = l + 1;
        if (weit)
            while (le < s.size() && s[le] != char(kCodeAuszeichnung))
                ++le;
        else
            while (le < s.size() && !isControl(s[le]))
                ++le;
        label = s.mid(l + 1, le - l - 1);
        // Only the wide label can hold these pairs, since it runs past other control codes up to
        // the next code 15.
        label.replace(QByteArray(1, char(kCodeFormat)) + '1', QByteArray());
    }
    Info.tc = azInfo;
    Info.VTyp = QLatin1Char('D');
    Info.AnzTyp = 5;
    Info.FText = ansiToUnicode(datei);
    Info.Beschreibung = ansiToUnicode(label);
    if (Typ != 1 && Typ != 3)
        Info.PositionAusFText();
}

void TEvtServiceBibel::SetzeInfoVerweis(const QString &Text, TVerweisInfo &Info)
{
    if (Text.isEmpty())
        return;
    Info.tc = azInfo;
    Info.VTyp = QLatin1Char('B');
    Info.AnzTyp = 5;
    // Stays undefined without a WerkMgr; otherwise only the work number U is filled in.
    Info.St = kStelleUndefiniert;
    if (WerkMgr)
        Info.St.U = WerkMgr->ErsteUebersIstTis(2, tisNVerweisBibel, false);
    Info.FText = Text;
}

// --- TEvtBibel -------------------------------------------------------------------------

void TEvtBibel::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                              char TA)
{
    HoleVerweisText2(Daten, Info, P, R, A, TA);
    // The cast keeps a code from 128 up positive when it is widened.
    InfoVerweisAufraeumen(Info, uint8_t(TA));
}

void TEvtBibel::HoleVerweisAcU(const TTextUni &Daten, TVerweisInfo &Info, int P, int R, int A,
                               char16_t TA)
{
    HoleVerweisText2U(Daten, Info, P, R, A, TA);
    InfoVerweisAufraeumen(Info, TA);
}

void TEvtBibel::HoleBildVerweisAusNummer(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                         int A, char TA)
{
    const QByteArray s = textBytes(Daten);
    qsizetype i = std::min<qsizetype>(A, s.size()) - 1;
    QByteArray ziffern;
    // Collecting stops at the start of the text part the number stands in.
    while (i >= 0 && ziffern.size() < 3 && !isControl(s[i])) {
        if (s[i] >= '0' && s[i] <= '9')
            ziffern.prepend(s[i]);
        --i;
    }
    Info.FText = QStringLiteral("b") + QString::fromLatin1(ziffern) + QStringLiteral(".png");
    // The description is the text part that ends at the nearest reference or format code further
    // left. Without such a code Beschreibung keeps its old value.
    while (i >= 0 && s[i] != char(kCodeVerweis) && s[i] != char(kCodeFormat))
        --i;
    if (i >= 0) {
        qsizetype j = i - 1;
        while (j >= 0 && !isControl(s[j]))
            --j;
        qsizetype von = j + 1;
        if (j >= 0 && (s[j] == char(kCodeSchrift) || s[j] == char(kCodeFormat)))
            ++von; // the argument of code 30 or 31
        Info.Beschreibung = von < i ? ansiToUnicode(s.mid(von, i - von)) : QString();
    }
    Info.St = kStelleUndefiniert;
    if (WerkMgr)
        Info.St.U = WerkMgr->SucheUebersAnhandBibNrMitAlternative(250);
    Info.VTyp = QLatin1Char('D');
    Info.AnzTyp = 5;
}
