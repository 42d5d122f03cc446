/*
 * Derives two files from the verse records of a work: the passage list "ps1", which maps book,
 * chapter and verse to a record's position, and the table of contents "inh". GenBaxV2 keeps its
 * counters and the current record in GenBaxVersData, MakeInh its lines and current passage in
 * InhData; each creates its object at the start and drops it at the end. Failures travel through
 * the global error state, so the loops test HoleFehler after each step, and feKeinWeiteres is the
 * normal end. Two further methods step past verses that share one record.
 */
#include "textengine/format/contents_files.h"

#include "core/code_pages.h"
#include "core/int_parse.h"
#include "core/string_routines.h"
#include "core/text_codec.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "core/write_errors.h"

namespace {

QString logRule() { return QString(92, QLatin1Char('-')); }

// One line of the passage list, for example "1 2 3 4096" for book 1, chapter 2, verse 3 at
// position 4096.
QByteArray passLine(int32_t B, int32_t K, int32_t V, int32_t Pos)
{
    return QByteArray::number(B) + ' ' + QByteArray::number(K) + ' ' + QByteArray::number(V) + ' '
           + QByteArray::number(Pos);
}

// The text under an attribute code, trimmed, code 29 shown as " - ".
QString attributeText(const TTextAnsi &Daten, int Code)
{
    QString s = TrimL(Daten.HoleAttributTextMitCode29(Code));
    s.replace(QChar(kCodeZeilenumbruch), QStringLiteral(" - "));
    return s;
}

bool isNumber(const QString &s) { return parseDelphiInt(TrimL(s)).has_value(); }

} // namespace

// --- TBaxV2Bibel ----------------------------------------------------------------------

QString TBaxV2Bibel::HoleBuchText(const TTextAnsi &Daten)
{
    return TrimL(Daten.HoleAttributText(7));
}
QString TBaxV2Bibel::HoleKapitelText(const TTextAnsi &Daten)
{
    return TrimL(Daten.HoleAttributText(8));
}
// Takes the value stored behind the identifier "K", not the chapter text under attribute code 8.
QString TBaxV2Bibel::HoleKapitelKennzeichen(const TTextAnsi &Daten)
{
    return ansiToUnicode(Daten.HoleWertNachKennung("K"));
}
QString TBaxV2Bibel::HoleVersText(const TTextAnsi &Daten)
{
    return TrimL(Daten.HoleAttributText(9));
}

// Looks in the record GenBaxV2 is working on; without GenBaxVersData the result is empty.
QString TBaxV2Bibel::HoleKennungswert(const QString &Key) const
{
    if (!GenBaxVersData)
        return {};
    return ansiToUnicode(GenBaxVersData->Puffer.HoleWertNachKennung(unicodeToAnsi(Key)));
}

// An explicit "B" value goes before a book text. A text alone counts one book on and sets the
// chapter to -1, which tells NeuesKapitel that no chapter has begun. With neither, nothing
// changes.
bool TBaxV2Bibel::NeuesBuch(TGenBaxVersData &D)
{
    if (!D.SBS.isEmpty()) {
        RelativWert(D.SBS, D.Buch);
    } else if (!D.SB.isEmpty()) {
        ++D.Buch;
        D.Kapitel = -1;
        D.Vers = 0;
    } else {
        return false;
    }
    GlobalLog(QStringLiteral("Neues Buch: Nr.") + QString::number(D.Buch) + QLatin1Char('=')
              + D.SB);
    return true;
}

// An explicit "K" value goes before a chapter text; either one restarts the verse count.
bool TBaxV2Bibel::NeuesKapitel(TGenBaxVersData &D)
{
    if (!D.SKS.isEmpty()) {
        RelativWert(D.SKS, D.Kapitel);
    } else if (!D.SK.isEmpty()) {
        // The number in the text counts only for the first chapter of a book or when the record
        // also opens a book; text that is no number gives 1. Later texts just count on: after
        // chapter 3 a text "5" gives chapter 4.
        if (D.Kapitel < 0 || !D.SB.isEmpty() || !D.SBS.isEmpty()) {
            const QString k = TrimL(D.SK);
            D.Kapitel = isNumber(k) ? StrToIntTrim(k) : (k == QLatin1String("0") ? 0 : 1);
        } else {
            ++D.Kapitel;
        }
    } else {
        return false;
    }
    D.Vers = 0;
    return true;
}

// Sets the span vv to vb, for which GenBaxV2 writes one line per verse. It must run after
// NeuesKapitel, which resets D.Vers.
bool TBaxV2Bibel::NeuerVers(TGenBaxVersData &D)
{
    if (!D.SVS.isEmpty()) {
        int32_t n = D.Vers;
        RelativWert(D.SVS, n);
        D.vv = n;
        D.vb = n;
        // GenBaxV2 raises the verse before it writes, so a value of 5 is stored as 4 and comes out
        // as 5.
        D.Vers = n - 1;
    } else if (!D.SV.isEmpty()) {
        const QString v = TrimL(D.SV);
        qsizetype p = v.indexOf(QLatin1Char('-'));
        // A slash separates verses only where there is no hyphen.
        const bool schraeg = p < 0 && v.contains(QLatin1Char('/'));
        if (schraeg)
            p = v.indexOf(QLatin1Char('/'));
        if (p >= 0) {
            const int32_t a = StrToIntTrim(QStringView(v).left(p));
            int32_t b = StrToIntTrim(QStringView(v).mid(p + 1));
            // A slash joins neighbours only: "3/4" covers verses 3 and 4, but "3/7" just verse 3.
            // A hyphen has no such limit, so "3-7" covers five verses.
            if (schraeg && b > a + 1)
                b = a;
            if (b == 0)
                b = a;
            D.vv = a;
            D.vb = b;
        } else if (v == QLatin1String("0")) {
            D.vv = 0;
            D.vb = 0;
            // The increment in GenBaxV2 turns this -1 into verse 0.
            D.Vers = -1;
        } else {
            D.vv = StrToIntTrim(v);
            D.vb = D.vv;
        }
        // A chapter that opens with a verse other than 1 is only logged; the numbering stays as it
        // is.
        if (v != QLatin1String("1") && !D.SK.isEmpty())
            BaxLogStelle(D.Buch, D.Kapitel,
                         QStringLiteral("Kapitelanfang? |K:") + D.SK + QStringLiteral(" |V:")
                             + D.SV,
                         D.Position, D.Vers);
    }
    return !D.SV.isEmpty();
}

void TBaxV2Bibel::GenBaxV2()
{
    uint8_t bVon = 0, bBis = 0;
    ExpandBuecher(bVon, bBis);
    GlobalLog(holeText(13040095) + QString::number(bVon) + QLatin1Char('-')
              + QString::number(bBis));
    BaxLogTitel(QStringLiteral("6"));
    TPassDatei ps1, lst;
    if (!ps1.Erzeugen(SchreibDateiExtName(QStringLiteral("ps1")))
        || !lst.Erzeugen(SchreibDateiExtName(QStringLiteral("lst")))) {
        BaxFehler(holeText(13040425));
        return;
    }
    // Nothing is written to "lst"; it is only created.
    lst.Schliessen();
    if (!OeffneTextDatei(bVon)) {
        BaxFehler(holeText(13040423) + GlobalFehlerText.get());
        return;
    }
    SetzeAnfang(bVon);
    if (HoleFehler() != 0) {
        BaxFehler(holeText(13040424) + GlobalFehlerText.get() + QLatin1Char(')'));
        return;
    }
    GenBaxVersData = std::make_unique<TGenBaxVersData>();
    TGenBaxVersData &d = *GenBaxVersData;
    d.Puffer.Init();
    // One below the first book, because the first book text counts up before it is used.
    d.Buch = int32_t(bVon) - 1;
    int32_t vorigesBuch = -1;
    while (HoleFehler() == 0 && !Bf.AmEnde()) {
        // Taken before the record is read, since reading moves the file on and the list must point
        // to the record's start.
        d.Position = int32_t(Bf.Position());
        Get_vers_buf(d.Puffer);
        if (HoleFehler() != 0)
            break;
        // Bracketed records are passed over without touching the counters. The test comes before
        // the length test, so even a very short one does not end the run.
        if (d.Puffer.Laenge > 0 && d.Puffer.Puffer[0] == '[')
            continue;
        if (d.Puffer.Laenge <= 2) {
            BaxLogStelle(d.Buch, d.Kapitel, QStringLiteral("Ende weil l<=2"), d.Position, d.Vers);
            break;
        }
        if (d.Puffer.Laenge >= d.Puffer.Kapazitaet)
            BaxLogStelle(d.Buch, d.Kapitel, QStringLiteral("Vers zu lang"), d.Position, d.Vers);
        d.SBS = HoleKennungswert(QStringLiteral("B"));
        d.SB = HoleBuchText(d.Puffer);
        d.SKS = HoleKennungswert(QStringLiteral("K"));
        d.SK = HoleKapitelText(d.Puffer);
        d.SVS = HoleKennungswert(QStringLiteral("V"));
        d.SV = HoleVersText(d.Puffer);
        d.IncVers = true;
        // Presets the span 0 to 0, so a record without a verse mark still gets one line; NeuerVers
        // overwrites it where there is a mark.
        if (!TrimL(d.Puffer.HoleAttributText(14)).isEmpty()) {
            d.vv = 0;
            d.vb = 0;
        }
        // The order matters: a new book resets the chapter that NeuesKapitel tests, and a new
        // chapter resets the verse that NeuerVers may then set.
        NeuesBuch(d);
        NeuesKapitel(d);
        NeuerVers(d);
        if (d.Buch != vorigesBuch)
            BaxLogStelle(d.Buch, d.Kapitel, QString(), d.Position, d.Vers);
        vorigesBuch = d.Buch;
        // All verses of a span get the same position: "3-5" after verse 2 writes lines for 3, 4
        // and 5 that point to one record.
        for (int32_t n = d.vv; n <= d.vb && HoleFehler() == 0; ++n) {
            if (d.IncVers)
                ++d.Vers;
            // The counted verse is written even if it lies outside the marked span; the log shows
            // the difference.
            if (d.Vers < d.vv || d.Vers > d.vb)
                BaxLogStelle(d.Buch, d.Kapitel,
                             QStringLiteral("SV:") + d.SV + QStringLiteral(" vv:")
                                 + QString::number(d.vv) + QStringLiteral(" vb:")
                                 + QString::number(d.vb),
                             d.Position, d.Vers);
            ps1.Zeile(passLine(d.Buch, d.Kapitel, d.Vers, d.Position));
        }
    }
    ps1.Schliessen();
    close_text();
    // Running out of verses is the expected end; other errors stay set for the caller.
    if (HoleFehler() == feKeinWeiteres)
        LoescheFehler();
    GenBaxVersData.reset();
}

namespace {

// Steps from St while the verses share one text.
void stepOverSharedText(TBaxV2Bibel &w, TStelle &St, bool forward)
{
    if (!w.StelleOK(St))
        return;
    // Verses with one text have the same VPos. If 3 to 5 share a record, stepping forward from 3
    // ends at 6, and stepping back from 4 ends at 2.
    const int32_t pos = w.FBax->VPos;
    TStelle s = St;
    while (HoleFehler() == 0) {
        // The qualified names call the base class steps directly, whatever the work's own class
        // overrides.
        forward ? w.TTextObjekt::NextVers(s) : w.TTextObjekt::PrevVers(s);
        if (HoleFehler() != 0)
            return;
        // Called for its effect on VPos; the result is not needed.
        w.StelleOK(s);
        if (HoleFehler() != 0 || w.FBax->VPos != pos)
            break;
    }
    // On an error St keeps its old value and the error remains set.
    if (HoleFehler() == 0)
        St = s;
}

} // namespace

void TBaxV2Bibel::NaechsterVersMitText(TStelle &St) { stepOverSharedText(*this, St, true); }

void TBaxV2Bibel::VorigerVersMitText(TStelle &St) { stepOverSharedText(*this, St, false); }

// --- TInhBibel ----------------------------------------------------------------------------

void TInhBibel::MakeInhHole(QString &SI, QString &SB, QString &SK, QString &SV, QString &SU1,
                            QString &SU2, QString &SU3, QString &SU4, QString &SW1, QString &SW2)
{
    const TStelle st = InhData ? InhData->St : kStelleUndefiniert;
    // This becomes the tail of a contents line: MakeInhAdd puts it behind the entry's text, so the
    // bar separates the text from the passage.
    SI = QLatin1Char('|') + HoleStelleBezeichnung(st);
    if (!InhData) {
        SB = SK = SV = SU1 = SU2 = SU3 = SU4 = SW1 = SW2 = QString();
        return;
    }
    const TTextAnsi &d = InhData->Puffer;
    SB = attributeText(d, 7);
    SK = attributeText(d, 8);
    SV = attributeText(d, 9);
    SU1 = attributeText(d, 2);
    SU2 = attributeText(d, 17);
    SU3 = attributeText(d, 18);
    SU4 = attributeText(d, 19);
    SW1 = attributeText(d, 14);
    SW2 = attributeText(d, 20);
}

// An empty item adds no line, so callers can pass on whatever MakeInhHole found.
void TInhBibel::MakeInhAdd(const QString &Space, const QString &Item, const QString &SI)
{
    if (Item.isEmpty() || !InhData)
        return;
    InhData->Zeilen.append(Space + Item + SI);
}

void TInhBibel::MakeInhEnde()
{
    if (InhData)
        inhEinrueckungenNormieren(InhData->Zeilen);
}

// Needs an existing InhData, which MakeInh guarantees at both calls.
void TInhBibel::inhSpeichern(const QString &Ziel)
{
    writeFileSettingError(Ziel, encodeText(joinLines(InhData->Zeilen), TextEncoding::Ansi));
}

void TInhBibel::MakeInh()
{
    const QString ziel = SchreibDateiExtName(QStringLiteral("inh"));
    GlobalLog(logRule());
    GlobalLog(QStringLiteral("Generierung des Inhaltsverzeichnisses (Datei:") + ziel
              + QLatin1Char(')'));
    GlobalLog(logRule());
    InhData = std::make_unique<TInhGenData>();
    InhData->Puffer.Init();
    // Without a descriptor the run starts at book 0.
    const uint8_t bMin = FDesc ? FDesc->BMin : 0;
    if (!OeffneTextDatei(bMin)) {
        BaxFehler(holeText(13040423) + GlobalFehlerText.get());
        InhData.reset();
        return;
    }
    Bf.Positioniere(0);
    if (HoleFehler() != 0) {
        BaxFehler(holeText(13040424) + GlobalFehlerText.get() + QLatin1Char(')'));
        InhData.reset();
        return;
    }
    TStelle st = kStelleUndefiniert;
    st.U = Uebers;
    TTextObjekt::FirstStelle(st);
    StelleOK(st);
    Get_vers_buf(InhData->Puffer); // the header record
    while (HoleFehler() == 0) {
        Get_vers_buf(InhData->Puffer);
        if (HoleFehler() != 0)
            break;
        // MakeInhHole names the passage from this field, so it must be set before the verse is
        // processed.
        InhData->St = st;
        MakeInhVers();
        NextVers(st);
        if (HoleFehler() != 0)
            break;
        StelleOK(st);
    }
    close_text();
    if (HoleFehler() == feKeinWeiteres)
        LoescheFehler();
    // The list goes to the same target twice, first as collected and then after MakeInhEnde has
    // normalised the indentation, which needs the complete list. An empty list writes no file.
    if (!InhData->Zeilen.isEmpty())
        inhSpeichern(ziel);
    MakeInhEnde();
    if (!InhData->Zeilen.isEmpty())
        inhSpeichern(ziel);
    InhData.reset();
}
