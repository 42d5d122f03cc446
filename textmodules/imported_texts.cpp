/*
 * Numbers the verses of texts imported from the Online Bible and reads passages typed for a
 * collection of five volumes. Pass 1 goes book by book: passEinsBuch takes title, chapter and
 * verse from the attributes of a record and writes lines of book, chapter, verse and byte position
 * to the pass file. It stops with the file placed at the next book's title, and SetzeAnfang moves
 * the file just for the first book or for works with one file per book, so books must be run in
 * file order. The converted text has its header checked before any book is read.
 */
#include "textmodules/imported_texts.h"

#include "core/code_pages.h"
#include "core/int_parse.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "textengine/format/text_extraction.h"
#include "textengine/works/work_factory.h"

#include <memory>

namespace {

// Expects the standard book number, so the caller converts with BuchnrStd first. For a hit the raw
// pass logs each verse it reads, not just chapter changes.
bool einKapitelBuch(uint8_t B)
{
    for (uint8_t b : {31, 49, 67, 73, 74, 75, 83, 84, 85, 86, 91, 92})
        if (B == b)
            return true;
    return false;
}

QByteArray vierZahlen(int B, int K, int V, int64_t P)
{
    return QByteArray::number(B) + ' ' + QByteArray::number(K) + ' ' + QByteArray::number(V) + ' '
           + QByteArray::number(P);
}

// The value of a run of digits; -1 for none, 256 for any value above 255.
int zahlBis256(const QByteArray &Ziffern)
{
    // None and zero stay apart because passEinsBuch numbers a missing chapter mark and a marked
    // chapter 0 differently.
    if (Ziffern.isEmpty())
        return -1;
    int n = 0;
    for (char c : Ziffern) {
        n = n * 10 + (c - '0');
        // Returning here keeps a long run of digits from overflowing the int: "99999" ends at 999.
        if (n > 255)
            return 256;
    }
    return n;
}

// Takes ASCII digits up to the first other character, so "12a" gives "12", and "a12" gives an
// empty result that zahlBis256 reports as -1.
QByteArray fuehrendeZiffern(const QString &S)
{
    QByteArray r;
    for (QChar c : S) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        r += char(c.unicode());
    }
    return r;
}

} // namespace

// BaxP1 compares the start of the file with this byte by byte and SetzeAnfang skips the same
// length, so the text, with its two trailing spaces, must stay at kImportKopfLaenge bytes.
QByteArray ImportKopf()
{
    return QByteArray("Aus der OnlineBibel exportierter Text f\xfcr QUORVIN ab 6.0  ") + char(26)
           + char(0);
}

// --- pass 1 of the imported texts ------------------------------------------------------------

namespace {

// The two forms of pass 1 of one book: the raw classes' and the converted
// text's, which reports empty verses and logs through the passage log.
void passEinsBuch(TImportedTextBase &W, TPassDatei &F, uint8_t B, bool Konvertiert)
{
    if (W.FBax)
        W.FBax->AktB = B;
    W.BaxLogTextstueck();
    QString titel;
    // 255 means that nothing has been read yet. In v0 it also keeps the gap loop below from
    // filling in verses before the first one, since 256 is never less than a verse number of at
    // most 255.
    int k0 = 255, v0 = 255, k = 255;
    int64_t p0 = -1;
    auto vers = std::make_unique<TTextAnsi>();
    TTextAnsi &d = *vers;
    // For the converted text feKeinWeiteres does not end the loop, so a record that arrives
    // together with this error is still indexed; the length check below then ends the book.
    auto weiter = [&] {
        const int32_t f = HoleFehler();
        return f == 0 || (Konvertiert && f == feKeinWeiteres);
    };
    while (weiter()) {
        int64_t p = W.Bf.Position();
        W.Get_vers_buf(d);
        if (!weiter())
            break;
        if (Konvertiert && d.Laenge <= 1) {
            SetzeFehler(feKeinWeiteres);
            break;
        }
        // The raw classes hand back an emptied record, so their pass ends here at once and writes
        // no lines.
        if (d.Laenge < 2)
            break;
        if (d.Laenge >= d.Kapazitaet)
            GlobalLog(QStringLiteral("Fehler Vers zu lang (b,k):(%1,%2)").arg(B).arg(k));

        // A numbered book's digit stands before its title.
        QString t = d.HoleAttributText(7);
        // The first title found is remembered, a repeat of it changes nothing, and a different one
        // ends the book.
        if (!t.isEmpty()) {
            uint8_t vorher = 0;
            // The digit lies one byte before the record, so the file is moved there and back
            // again. At position 0 there is no such byte.
            if (p > 0) {
                const int64_t hier = W.Bf.Position();
                W.Bf.Positioniere(p - 1);
                vorher = W.Bf.LiesByte();
                W.Bf.Positioniere(hier);
            }
            if (vorher >= '1' && vorher <= '5') {
                t.prepend(QChar(vorher));
                // The position has to include the digit, or the next book would be entered behind
                // it.
                --p;
            }
            if (titel.isEmpty()) {
                titel = t;
                if (Konvertiert)
                    GlobalLog(QStringLiteral("  ") + t);
            } else if (t != titel) {
                W.Bf.Positioniere(p); // the next book begins here
                break;
            }
        }

        QByteArray ziffern;
        if (Konvertiert)
            ziffern = fuehrendeZiffern(d.HoleAttributText(9));
        else
            d.HoleAttributNummerShort(ziffern, 9);
        const int v = zahlBis256(ziffern);
        // A record without a verse number ends the book without setting an error.
        if (v < 0)
            break;
        if (v > 255) {
            // A verse number no index can hold: never stored as another verse.
            W.BaxLogStelle(B, k, holeText(13040533), int32_t(p), v);
            SetzeFehler(feVersZuGross);
            break;
        }

        QByteArray kapitel;
        d.HoleAttributNummerShort(kapitel, 8);
        int c = zahlBis256(kapitel);
        if (c > 255) {
            W.BaxLogStelle(B, c, holeText(13040533), int32_t(p), v);
            SetzeFehler(feVersZuGross);
            break;
        }
        // Without a mark the first verse of a book falls into chapter 1. Later on, the 0 means
        // that the chapter is kept or counted up below.
        if (c < 0)
            c = k == 255 ? 1 : 0;
        // A marked number wins, and a marked 0 really is chapter 0. Without a mark, a bare verse 1
        // after chapter 5, verse 20 becomes chapter 6, verse 1, while a bare verse 21 stays in
        // chapter 5.
        const int kVorher = k;
        if (c != 0)
            k = c;
        else if (!kapitel.isEmpty())
            k = 0;
        else if (v < v0 && v <= 3)
            ++k; // a new chapter the text does not mark

        // A repeat of the verse just before is logged but still gets its own line below.
        if (v == v0 && k == k0) {
            if (Konvertiert)
                W.BaxLogStelle(B, k, holeText(13040534), int32_t(p), v);
            else
                GlobalLog(QString::fromLatin1(vierZahlen(B, k, v, p)) + holeText(13040530));
        }
        bool ergaenzt = false;
        // Skipped verses are written with the position of the last verse read: when verse 7
        // follows verse 4, lines for 5 and 6 come first, both pointing to verse 4.
        while (v0 + 1 < v) {
            if (Konvertiert)
                W.BaxLogStelle(B, k, holeText(13040535), int32_t(p0), v0 + 1);
            else
                GlobalLog(QString::fromLatin1(vierZahlen(B, k, v0 + 1, p0)) + holeText(13040531));
            F.Zeile(vierZahlen(B, k, v0 + 1, p0));
            ++v0;
            ergaenzt = true;
        }
        if (!Konvertiert && (k != kVorher || ergaenzt || einKapitelBuch(W.BuchnrStd(B))))
            GlobalLog(QString::fromLatin1(vierZahlen(B, k, v, p)));
        F.Zeile(vierZahlen(B, k, v, p));
        k0 = k;
        v0 = v;
        p0 = p;
    }
    // The end of one book's text is no error for the next book.
    if (Konvertiert && HoleFehler() == feKeinWeiteres)
        LoescheFehler();
}

} // namespace

void TImportedTextBase::BaxP1Buch(TPassDatei &F, uint8_t B) { passEinsBuch(*this, F, B, false); }

// --- the raw export ------------------------------------------------------------------------

QString TImportedRawText::GetFileName(int) { return HoleKompname() + QStringLiteral(".TXT"); }

// For later books the position stays where passEinsBuch stopped; going back to 0 would index the
// first book again.
void TImportedRawText::SetzeAnfang(uint8_t B)
{
    if (FDesc && B == FDesc->BMin)
        Bf.Positioniere(0);
}

// --- the converted text ---------------------------------------------------------------------

void TImportedEvtText::Get_vers_buf(TTextAnsi &Daten)
{
    if (DescIst(tisOlbRus))
        LiesVersGefiltert(Daten, char(56), codeMenge({8, 9}));
    else
        LiesVersAltKodiert(Daten);
}

// With one file per book each file has its own header to skip. Otherwise this applies to the first
// book, and later ones go on from where the pass before them stopped.
void TImportedEvtText::SetzeAnfang(uint8_t B)
{
    if ((FDesc && B == FDesc->BMin) || DescIst(tis3OneFilePerBook))
        Bf.Positioniere(kImportKopfLaenge);
}

void TImportedEvtText::BaxP1Buch(TPassDatei &F, uint8_t B) { passEinsBuch(*this, F, B, true); }

void TImportedEvtText::BaxP1()
{
    uint8_t bVon = 0, bBis = 0;
    ExpandBuecher(bVon, bBis);
    BaxLogTitel(QStringLiteral("1"));
    TPassDatei f;
    f.Erzeugen(SchreibDateiExtName(QStringLiteral("ps1")));
    GlobalLog(holeText(13040536));
    if (BaxFehler(holeText(13040536)))
        return;
    close_text();
    if (!OeffneTextDatei(1)) {
        f.Schliessen();
        return;
    }
    Bf.Positioniere(0);
    QByteArray kopf;
    // A file shorter than the header yields a shorter array and so fails the comparison below.
    for (int i = 0; i < kImportKopfLaenge && !Bf.AmEnde(); ++i)
        kopf += char(Bf.LiesByte());
    const QString name = Bf.Dateiname;
    if (kopf != ImportKopf()) {
        // A text in another format is not indexed.
        SetzeFehlerMitText(feDateiDefekt, name);
        GlobalLog(QStringLiteral("Format der EVT-Datei nicht korrekt ") + name);
        f.Schliessen();
        return;
    }
    close_text();
    BaxP1Buecher(bVon, bBis, f);
    f.Schliessen();
}

// --- the short-text collection ------------------------------------------------------------------

QString TShortTextCollection::HoleBuchbezeichnung(uint8_t B)
{
    static const char *const baende[] = {"I", "II", "III", "IV", "V"};
    return B >= 1 && B <= 5 ? QString::fromLatin1(baende[B - 1]) : QString();
}

QString TShortTextCollection::HoleStelleBezeichnung(const TStelle &St)
{
    return HoleStellebezeichnung_W(St, 10);
}

void TShortTextCollection::HoleTitelBezeichnung(QString &Titel, int MaxLen, bool Lang,
                                                const TStelle &St, int Len, QString &Stelle)
{
    // The cut counts the separator too, so a long name loses the " - ".
    Titel = ((Lang ? HoleLangname() : HoleKompname()) + QStringLiteral(" - ")).left(MaxLen);
    auto daten = std::make_unique<TTextAnsi>();
    HoleStelleInhaltEinzelA(*daten, St);
    daten->FilterAttribute(1u << 14, true);
    QByteArray label;
    TTextExtractor::ExtraktStellenangabe(*daten, label);
    Stelle = ansiToUnicode(label).left(Len);
}

void TShortTextCollection::AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int,
                                              TOperatorenStellenListe &SL)
{
    AngabenListe2Liste(S, Default.U, SL);
}

// Splits the input into leading letters i and v and a number. "iv23" gives volume 4, chapter 23 /
// 10 + 1 = 3 and verse 23 % 10 + 1 = 4. A volume alone counts as text 0 and gives chapter 1, verse
// 1.
bool TShortTextCollection::EinzelStAngabe2Liste(QByteArray &S, const TStelle &, TStelle &St)
{
    St = kStelleUndefiniert;
    const QByteArray s = S.toLower();
    for (char c : s)
        if (!(c == 'i' || c == 'v' || (c >= '0' && c <= '9'))) {
            SetzeFehlerMitText(feAngabeUngueltigesZeichen, ansiToUnicode(S));
            return false;
        }
    qsizetype n = 0;
    while (n < s.size() && (s[n] == 'i' || s[n] == 'v'))
        ++n;
    const QByteArray band = s.left(n);
    static const char *const baende[] = {"i", "ii", "iii", "iv", "v"};
    for (int b = 0; b < 5; ++b)
        if (band == baende[b])
            St.B = uint8_t(b + 1);
    const QByteArray rest = s.mid(n);
    int a = 0;
    if (!rest.isEmpty()) {
        // 2549 is the last number whose chapter fits a byte: it gives chapter 255, verse 10, while
        // 2550 would need chapter 256. A mixture such as "2v3" passes the character check above
        // and is refused here.
        const std::optional<int32_t> zahl = parseDelphiInt(QByteArrayView(rest));
        // Letters after the number were refused above; what is left is too big.
        if (!zahl || *zahl > 2549) {
            SetzeFehlerMitText(feZahlUngueltig, ansiToUnicode(S));
            St = kStelleUndefiniert;
            return false;
        }
        a = *zahl;
    }
    St.K = uint8_t(a / 10 + 1);
    St.V = uint8_t(a % 10 + 1);
    return true;
}

// --- registration -----------------------------------------------------------------------------

std::vector<TAdapterKlasse> ImportKlassen()
{
    return {{werkKlasse<TShortTextCollection>(QStringLiteral("TKurztexte")),
             TAdapterFamilie::ExtBibel}};
}

// The Greek and Hebrew classes add nothing to TImportedRawText and differ from it by name alone.
std::vector<TRegistrierbaresWerkKlasse> ImportHandlerKlassen()
{
    return {
        werkKlasse<TImportedRawText>(QStringLiteral("TOlbBibel")),
        werkKlasse<TImportedGreekText>(QStringLiteral("TOlbGriechischBibel")),
        werkKlasse<TImportedHebrewText>(QStringLiteral("TOlbHebraeischBibel")),
        werkKlasse<TImportedEvtText>(QStringLiteral("TOlbEvtBibel")),
    };
}
