/*
 * Turns the verse text of a work into its index by passes that hand over their results through
 * text files in the work's folder, so a later pass can also run alone on files kept from an
 * earlier run. Pass 1 writes one line per text record, pass 2 reads these lines into a sorted list
 * and writes it out without doubles and gaps, and pass 3 feeds the result to a new TBax. The
 * global error value steers the run: helpers set it, BaxFehler logs it without clearing it, and no
 * further pass starts while it is set. Pass 1 clears feKeinWeiteres, which only marks the end of
 * the text.
 */
#include "textengine/wordindex/index_passes.h"

#include "core/code_pages.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "textengine/format/verse_index.h"

#include <QFileInfo>

#include <algorithm>
#include <tuple>

namespace {

// Field order and blanks must match what LiesPassZeile reads: book 1, chapter 3, verse 16 at
// position 5021 becomes "1 3 16 5021". The line end is added by TPassDatei::Zeile.
QByteArray numbersLine(int B, int K, int V, int32_t Pos)
{
    QByteArray z;
    z.reserve(24);
    z += QByteArray::number(B);
    z += ' ';
    z += QByteArray::number(K);
    z += ' ';
    z += QByteArray::number(V);
    z += ' ';
    z += QByteArray::number(Pos);
    return z;
}

// Clamps instead of cutting off high bits, so 300 becomes 255 and not 44, and -3 becomes 0.
uint8_t asByte(int32_t n) { return uint8_t(std::clamp(n, 0, 255)); }

// Reads every numbers line of a pass file.
bool readPassFile(const QString &Name, std::vector<TBaxElement> &Zeilen)
{
    QFile f(Name);
    if (!f.open(QIODevice::ReadOnly)) {
        SetzeFehlerMitText(feDateiFehlt, Name);
        return false;
    }
    const QByteArray alles = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        SetzeFehlerMitText(feLesefehler, Name);
        return false;
    }
    // Lines that do not start with four numbers are skipped without an error. The "\r" before each
    // "\n" stays in the piece handed on, which does no harm because parsing ends after the fourth
    // number. A last line without a line end is read too.
    qsizetype start = 0;
    while (start < alles.size()) {
        qsizetype ende = alles.indexOf('\n', start);
        if (ende < 0)
            ende = alles.size();
        int32_t b = 0, k = 0, v = 0, pos = 0;
        if (LiesPassZeile(QByteArrayView(alles.constData() + start, ende - start), b, k, v, pos))
            Zeilen.push_back({asByte(b), asByte(k), asByte(v), pos});
        start = ende + 1;
    }
    return true;
}

// Leading digits of a verse label (blanks before them skipped); -1 for none.
int leadingNumber(const QString &S)
{
    int i = 0;
    while (i < S.size() && S[i] == QLatin1Char(' '))
        ++i;
    int n = -1;
    while (i < S.size() && S[i] >= QLatin1Char('0') && S[i] <= QLatin1Char('9')) {
        // The cap of 100000 is applied after each digit, so the next multiplication by ten still
        // fits an int. "12a" gives 12, "a12" gives -1.
        n = std::min((n < 0 ? 0 : n) * 10 + (S[i].unicode() - '0'), 100000);
        ++i;
    }
    return n;
}

} // namespace

// The four outputs are written only after all four numbers were read, so they keep their old
// values when the result is false. Numbers too large for 32 bits stop at INT32_MAX, with the sign
// applied afterwards.
bool LiesPassZeile(QByteArrayView Zeile, int32_t &B, int32_t &K, int32_t &V, int32_t &Pos)
{
    int32_t werte[4] = {};
    qsizetype i = 0;
    for (int n = 0; n < 4; ++n) {
        while (i < Zeile.size() && (Zeile[i] == ' ' || Zeile[i] == '\t'))
            ++i;
        bool negativ = false;
        if (i < Zeile.size() && (Zeile[i] == '-' || Zeile[i] == '+')) {
            negativ = Zeile[i] == '-';
            ++i;
        }
        if (i >= Zeile.size() || Zeile[i] < '0' || Zeile[i] > '9')
            return false;
        int64_t w = 0;
        while (i < Zeile.size() && Zeile[i] >= '0' && Zeile[i] <= '9') {
            w = std::min<int64_t>(w * 10 + (Zeile[i] - '0'), INT32_MAX);
            ++i;
        }
        werte[n] = int32_t(negativ ? -w : w);
    }
    B = werte[0];
    K = werte[1];
    V = werte[2];
    Pos = werte[3];
    return true;
}

// --- TBaxList ------------------------------------------------------------------

int TBaxList::AllocInsert(const TBaxElement &Value)
{
    // The position is the last part of the key, so among entries for the same verse the one that
    // comes first in the text stands first. BaxP2Neu relies on this when it drops doubles.
    auto schluessel = [](const TBaxElement &e) { return std::make_tuple(e.B, e.K, e.V, e.Pos); };
    const auto it = std::upper_bound(
        FItems.begin(), FItems.end(), Value,
        [&](const TBaxElement &a, const TBaxElement &b) { return schluessel(a) < schluessel(b); });
    return int(FItems.insert(it, Value) - FItems.begin());
}

// Row must lie between 0 and Count() - 1; there is no check. The rows behind it move up by one.
void TBaxList::Delete(int Row) { FItems.erase(FItems.begin() + Row); }

// --- TPassDatei ------------------------------------------------------------------

bool TPassDatei::Erzeugen(const QString &Name)
{
    FName = Name;
    FDatei.setFileName(Name);
    if (!FDatei.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        SetzeFehlerMitText(21, Name);
        return false;
    }
    return true;
}

void TPassDatei::Zeile(const QByteArray &Text)
{
    // Without an open file the line is dropped silently. A write error is recorded only while no
    // other error is set, so the first cause of a failed run is kept.
    if (!FDatei.isOpen())
        return;
    QByteArray z = Text;
    z += "\r\n";
    if (FDatei.write(z) != z.size() && HoleFehler() == 0)
        SetzeFehlerMitText(feSchreibfehler, FName);
}

void TPassDatei::Schliessen()
{
    if (!FDatei.isOpen())
        return;
    // QFile buffers its output, so a full disk may show only at this flush. Callers that want to
    // know whether the file was written must ask for the error after Schliessen.
    if (!FDatei.flush() && HoleFehler() == 0)
        SetzeFehlerMitText(feSchreibfehler, FName);
    FDatei.close();
}

// --- logging -------------------------------------------------------------------------

void IndexingTextWork::BaxLogTitel(const QString &Pass)
{
    const QString linie(92, QLatin1Char('-'));
    GlobalLog(QString());
    GlobalLog(linie);
    GlobalLog(QStringLiteral("    Generierung der Indexdatei ")
              + SchreibDateiExtName(QStringLiteral("bax")));
    GlobalLog(QStringLiteral("    für Textausgabe ") + HoleLangname());
    GlobalLog(QStringLiteral("    Durchgang ") + Pass);
    GlobalLog(linie);
}

void IndexingTextWork::BaxLogStelle(int B, int K, const QString &S, int32_t Pos, int V)
{
    GlobalLog(threeNumbers(B, K, V) + QString::number(Pos) + QStringLiteral(" (")
              + HoleBuchbezeichnung(asByte(B)) + QLatin1Char(' ') + QString::number(K)
              + QLatin1Char(',') + QString::number(V) + QStringLiteral(") ") + S);
}

// Logs a preview of up to 40 bytes from the current position. Control characters and bytes 128 to
// 159 are shown as blanks, and the read position is put back so that the following parsing is not
// disturbed.
void IndexingTextWork::BaxLogTextstueck()
{
    GlobalLog(QString());
    if (!Bf.IstOffen() || Bf.Position() < 0 || Bf.AmEnde())
        return;
    const int64_t zurueck = Bf.Position();
    QByteArray s;
    for (int i = 0; i < 40 && Bf.Position() < Bf.Dateigroesse; ++i) {
        const uint8_t c = Bf.LiesByte();
        s += (c < 32 || (c >= 128 && c <= 159)) ? ' ' : char(c);
    }
    Bf.Positioniere(zurueck);
    GlobalLog(ansiToUnicode(s));
}

// Returns true while an error is set and logs its number with S. The error stays set, which ends
// the loops and passes that test HoleFehler.
bool IndexingTextWork::BaxFehler(const QString &S)
{
    const int32_t nr = HoleFehler();
    if (nr == 0)
        return false;
    GlobalLog(holeText(13040430) + QString::number(nr) + QLatin1Char(' ') + S);
    return true;
}

bool IndexingTextWork::BaxFehler(const QByteArray &S) { return BaxFehler(ansiToUnicode(S)); }

// --- the run -----------------------------------------------------------------------------

void IndexingTextWork::ExpandBuecher(uint8_t &BVon, uint8_t &BBis) const
{
    // Narrows the range to the books of the work, with 0 standing for an open end. For a work with
    // books 1 to 66, the pair 0, 0 becomes 1, 66 and the pair 40, 90 becomes 40, 66. Without a
    // description both limits are 0, so BBis ends as 0.
    const uint8_t bMin = FDesc ? FDesc->BMin : 0;
    const uint8_t bMax = FDesc ? FDesc->BMax : 0;
    BVon = std::max(BVon, bMin);
    if (BBis == 0)
        BBis = bMax;
    BBis = std::min(BBis, bMax);
}

void IndexingTextWork::MakeBax(const QString &Pass, bool KeepFiles)
{
    const QString p = Pass.isEmpty() ? QStringLiteral("123") : Pass;
    // Must exist before BaxP1, because neuerBaxP1 uses it without a test. It is released at the
    // end of the run, also after an error.
    GenBaxData = std::make_unique<TGenBaxData>();
    GenBaxData->Puffer.Init();
    if (p.contains(QLatin1Char('1')) && HoleFehler() == 0)
        BaxP1();
    if (p.contains(QLatin1Char('2')) && HoleFehler() == 0)
        BaxP2();
    if (p.contains(QLatin1Char('3')) && HoleFehler() == 0)
        BaxP3();
    if (p.contains(QLatin1Char('4')) && HoleFehler() == 0)
        BaxExport();
    // After an error the pass files stay on disk, whatever KeepFiles says.
    if (HoleFehler() == 0 && !KeepFiles) {
        for (const char *ext : {"ps1", "ps2", "psx"})
            QFile::remove(SchreibDateiExtName(QString::fromLatin1(ext)));
    }
    GenBaxData.reset();
}

bool IndexingTextWork::oeffneErsteTextdatei()
{
    const uint8_t bMin = FDesc ? FDesc->BMin : 0;
    if (!OeffneTextDatei(bMin)) {
        BaxFehler(holeText(13040423) + GetFileName(bMin));
        return false;
    }
    Bf.Positioniere(0);
    if (HoleFehler() != 0) {
        BaxFehler(holeText(13040423) + GetFileName(bMin));
        return false;
    }
    return true;
}

void IndexingTextWork::BaxP1()
{
    // The old index stays until pass 3 has a new one.
    uint8_t bVon = 0, bBis = 0;
    ExpandBuecher(bVon, bBis);
    GlobalLog(holeText(13040095) + QString::number(bVon) + QLatin1Char('-')
              + QString::number(bBis));
    // Works with this flag are read in one go by neuerBaxP1, which leaves finding the passage to
    // BAXp1Stelle. The others are read book by book, with the passage taken from the attributes of
    // each record.
    if (DescIst(tis2NeuBaxP1)) {
        neuerBaxP1();
        return;
    }
    BaxLogTitel(QStringLiteral("1"));
    TPassDatei f;
    if (!f.Erzeugen(SchreibDateiExtName(QStringLiteral("ps1")))) {
        BaxFehler(holeText(13040425));
        return;
    }
    BaxP1Buecher(bVon, bBis, f);
    f.Schliessen();
}

void IndexingTextWork::BaxP1Buecher(uint8_t BVon, uint8_t BBis, TPassDatei &F)
{
    int erstes = FDesc ? FDesc->BMin : 0;
    int letztes = FDesc ? FDesc->BMax : 0;
    if (BVon != 0)
        erstes = std::max<int>(erstes, BVon);
    if (BBis != 0)
        letztes = std::min<int>(letztes, BBis);
    if (!oeffneErsteTextdatei())
        return;
    for (int b = erstes; b <= letztes && HoleFehler() == 0; ++b) {
        // Without tis2Apokryphen the books 40 to 49 are left out: the loop goes from 39 straight
        // to 50. The range must be tested again after the jump, since 50 may lie beyond the last
        // book. BaxP2 accepts the same step of 11.
        if (!DescIst(tis2Apokryphen) && b == 40)
            b = 50;
        if (b > letztes)
            break;
        const int nr = GetFileNr(uint8_t(b), 1, 1);
        if (nr == 0)
            continue;
        if (!OeffneTextDatei(nr)) {
            BaxFehler(holeText(13040424) + GetFileName(nr) + QLatin1Char(')'));
            break;
        }
        SetzeAnfang(uint8_t(b));
        if (BaxFehler(holeText(13040424) + GetFileName(nr) + QLatin1Char(')')))
            break;
        BaxP1Buch(F, uint8_t(b));
    }
    close_text();
    // Running out of text is the normal end of this pass. If the error stayed set, MakeBax would
    // not start pass 2.
    if (HoleFehler() == feKeinWeiteres)
        LoescheFehler();
}

// Reads records from the current position and writes a numbers line for each verse. The book ends
// at a second title, a record of at most two bytes, a record without a verse label, the end of the
// file or an error. Chapter and verse carry over from record to record when a label gives no
// number.
void IndexingTextWork::BaxP1Buch(TPassDatei &F, uint8_t B)
{
    BaxLogTextstueck();
    int vorigesB = 255, vorigesK = 255, vorigesV = 255;
    int k = 255, v = 255;
    bool kapitelGesehen = false;
    bool titelGesehen = false;
    std::unique_ptr<TTextAnsi> eigenerPuffer;
    // Outside a MakeBax run there is no shared buffer, so the method brings its own.
    if (!GenBaxData) {
        eigenerPuffer = std::make_unique<TTextAnsi>();
        eigenerPuffer->Init();
    }
    TTextAnsi &d = GenBaxData ? GenBaxData->Puffer : *eigenerPuffer;
    const bool kapitelImVers = B == 77
                               && HoleKompname().compare(QLatin1String(kKompnameKapitelImVers),
                                                         Qt::CaseInsensitive)
                                      == 0;
    while (HoleFehler() == 0) {
        if (Bf.AmEnde())
            break;
        // Taken before the record is read, because the index needs the place where the record
        // starts.
        const int64_t pos = Bf.Position();
        Get_vers_buf(d);
        if (HoleFehler() != 0)
            break;
        // Records beginning with "[" get no line and do not end the book. This test must come
        // before the length test, or a short one would end it.
        if (d.Laenge > 0 && d.Puffer[0] == '[')
            continue;
        if (d.Laenge <= 2)
            break;
        if (d.Laenge >= d.Kapazitaet)
            BaxLogStelle(B, k, holeText(13040419), int32_t(pos), v);
        const QString titel = d.HoleAttributText(7);
        if (!titel.isEmpty()) {
            if (titelGesehen) {
                // The next book begins here.
                Bf.Positioniere(pos);
                break;
            }
            titelGesehen = true;
            GlobalLog(holeText(13040420) + titel);
        }
        const QString versText = d.HoleAttributText(9);
        if (versText.isEmpty())
            break;
        // A label without leading digits gives -1 and leaves v at the number of the preceding
        // verse. The label "12a" counts as verse 12.
        const int vers = leadingNumber(versText);
        if (vers >= 0)
            v = std::min(vers, 255);
        const QString kapText = d.HoleAttributNummer(8);
        // No chapter number means that the current chapter goes on; before the first known chapter
        // it means chapter 1. The text "0" is handled on its own because the last branch takes
        // only numbers above 0.
        if (kapText.isEmpty()) {
            if (!kapitelGesehen) {
                k = 1;
                kapitelGesehen = true;
            }
        } else if (kapText == QLatin1String("0")) {
            k = 0;
            kapitelGesehen = true;
        } else {
            const int n = leadingNumber(kapText);
            if (n > 0) {
                k = std::min(n, 255);
                kapitelGesehen = true;
            }
        }
        // Here vers is the full label, not the v already limited to 255: 1205 gives chapter 12,
        // verse 5. In other works the label 300 is stored as verse 30.
        if (kapitelImVers && vers >= 0) {
            k = std::min(vers / 100, 255);
            v = vers % 100;
        } else if (vers == 300) {
            v = 30;
        }
        // A repeated passage is only logged; its line is still written, and BaxP2Neu drops the
        // later one. The second branch logs the first record of the book, since vorigesB starts at
        // 255.
        if (v == vorigesV && k == vorigesK)
            BaxLogStelle(B, k, holeText(13040421), int32_t(pos), v);
        else if (B != vorigesB)
            BaxLogStelle(B, k, QString(), int32_t(pos), v);
        F.Zeile(numbersLine(B, k, v, int32_t(pos)));
        vorigesB = B;
        vorigesK = k;
        vorigesV = v;
    }
}

// Reads the whole text in one loop and keeps the passage in st from record to record. BAXp1Stelle
// changes st when it finds a new passage; otherwise the record is filed under the preceding one.
// Needs the GenBaxData made by MakeBax.
void IndexingTextWork::neuerBaxP1()
{
    BaxLogTitel(QStringLiteral("1"));
    TPassDatei f;
    if (!f.Erzeugen(SchreibDateiExtName(QStringLiteral("ps1")))) {
        BaxFehler(holeText(13040425));
        return;
    }
    if (!oeffneErsteTextdatei()) {
        f.Schliessen();
        return;
    }
    const uint8_t bMin = FDesc ? FDesc->BMin : 0;
    SetzeAnfang(bMin);
    TGenBaxData &g = *GenBaxData;
    TStelle st = TStelle::Create(0, bMin, 1, 1);
    TStelle vorige = TStelle::Create(0, 255, 255, 255);
    while (HoleFehler() == 0 && !Bf.AmEnde()) {
        g.Pos = int32_t(Bf.Position());
        Get_vers_buf(g.Puffer);
        if (HoleFehler() != 0)
            break;
        const int n = g.Puffer.Laenge;
        if (n == 0 || uint8_t(g.Puffer.Puffer[0]) == kCodeDateiende)
            break;
        // A record whose last byte is the end code is not written. The error set here ends the
        // loop and is cleared below.
        if (uint8_t(g.Puffer.Puffer[size_t(n - 1)]) == kCodeDateiende) {
            SetzeFehler(feKeinWeiteres);
            break;
        }
        if (n >= g.Puffer.Kapazitaet)
            GlobalLog(QStringLiteral("Fehler Vers zu lang nach (b,k,v):(")
                      + threeNumbers(st.B, st.K, st.V).trimmed() + QLatin1Char(')'));
        // Before the call g.St holds the passage of the preceding record, afterwards the one found
        // for this record.
        g.St = st;
        BAXp1Stelle(f, st, g);
        g.St = st;
        if (st.B != vorige.B || st.K != vorige.K)
            BaxLogStelle(st.B, st.K, QString(), g.Pos, st.V);
        QByteArray zeile = numbersLine(st.B, st.K, st.V, g.Pos);
        // The blank keeps digits at the start of the text from running into the position. The up
        // to 50 bytes of text help a reader of the file; LiesPassZeile ignores them.
        zeile += ' ';
        QByteArray anfang(g.Puffer.Puffer.data(), std::min(n, 50));
        // Line ends inside the record would split the pass line.
        anfang.replace('\r', ' ').replace('\n', ' ');
        zeile += anfang;
        f.Zeile(zeile);
        vorige = st;
    }
    close_text();
    f.Schliessen();
    if (HoleFehler() == feKeinWeiteres)
        LoescheFehler();
}

void IndexingTextWork::BaxP2()
{
    BaxLogTitel(QStringLiteral("2"));
    // Writes the sorted and filled list to ".ps9", which is read back below. The loop then checks
    // the steps between neighbouring lines before they go to ".ps2".
    BaxP2Neu();
    if (BaxFehler(QStringLiteral("ps9")))
        return;
    GlobalLog(QString(92, QLatin1Char('-')));
    std::vector<TBaxElement> zeilen;
    if (!readPassFile(SchreibDateiExtName(QStringLiteral("ps9")), zeilen)) {
        BaxFehler(QStringLiteral("ps9"));
        return;
    }
    TPassDatei aus;
    if (!aus.Erzeugen(SchreibDateiExtName(QStringLiteral("ps2")))) {
        BaxFehler(QStringLiteral("ps2"));
        return;
    }
    // Without tis2Apokryphen book 50 follows book 39, a step of 11. With it only a step of 1 is
    // accepted.
    const int buchSprung = DescIst(tis2Apokryphen) ? 1 : 11;
    int pB = 0, pK = 0, pV = 0;
    if (!zeilen.empty()) {
        // Starts one book before the first line, so that this line counts as a regular step of 1
        // and is written.
        pB = zeilen[0].B - 1;
        pK = zeilen[0].K - 1;
        pV = zeilen[0].V - 1;
    }
    auto melde = [&](const TBaxElement &z) {
        GlobalLog(holeText(13040426) + threeNumbers(pB, pK, pV));
        GlobalLog(holeText(13040427) + threeNumbers(z.B, z.K, z.V));
    };
    for (const TBaxElement &z : zeilen) {
        if (HoleFehler() != 0)
            break;
        if (z.B != pB) {
            const int schritt = z.B - pB;
            if (schritt == 1 || schritt == buchSprung)
                aus.Zeile(numbersLine(z.B, z.K, z.V, z.Pos));
            else
                melde(z);
        } else if (z.K != pK) {
            if (z.K - pK == 1)
                aus.Zeile(numbersLine(z.B, z.K, z.V, z.Pos));
            else
                melde(z);
        } else {
            const int schritt = z.V - pV;
            if (schritt > 1)
                for (int v = pV + 1; v < z.V; ++v)
                    aus.Zeile(numbersLine(z.B, z.K, v, z.Pos));
            if (schritt != 0)
                aus.Zeile(numbersLine(z.B, z.K, z.V, z.Pos));
        }
        // Also moved on for a line that was logged and not written, so a jump is reported once and
        // the lines after it are compared with their real neighbour.
        pB = z.B;
        pK = z.K;
        pV = z.V;
    }
    aus.Schliessen();
    BaxFehler(QStringLiteral("ps2"));
}

void IndexingTextWork::BaxP2Neu()
{
    std::vector<TBaxElement> zeilen;
    if (!readPassFile(SchreibDateiExtName(QStringLiteral("ps1")), zeilen))
        return;
    TBaxList liste;
    for (const TBaxElement &z : zeilen)
        liste.AllocInsert(z);
    // Row i is always compared with the row before it, and the list changes while it is walked.
    // After a deletion i stays, because the next element has moved into its place; the entry with
    // the smaller position survives.
    for (int i = 1; i < liste.Count();) {
        const TBaxElement vorher = liste.GetElement(i - 1);
        const TBaxElement akt = liste.GetElement(i);
        if (akt.B == vorher.B && akt.K == vorher.K) {
            if (akt.V == vorher.V) {
                BaxLogStelle(akt.B, akt.K, holeText(13040421), akt.Pos, akt.V);
                liste.Delete(i);
                continue;
            }
            // Fills a gap one verse at a time. With verse 3 at position 100 and verse 6 at 180,
            // verse 4 is inserted at row i with position 100; the next round compares it with
            // verse 6 and inserts verse 5, also at 100. A missing verse thus points to the last
            // one present before it. Gaps at the start of a chapter are not filled.
            if (akt.V > vorher.V + 1) {
                const TBaxElement neu{vorher.B, vorher.K, uint8_t(vorher.V + 1), vorher.Pos};
                BaxLogStelle(neu.B, neu.K, holeText(13040422), neu.Pos, neu.V);
                liste.AllocInsert(neu);
            }
        }
        ++i;
    }
    TPassDatei aus;
    if (!aus.Erzeugen(SchreibDateiExtName(QStringLiteral("ps9"))))
        return;
    for (int i = 0; i < liste.Count() && HoleFehler() == 0; ++i) {
        const TBaxElement e = liste.GetElement(i);
        aus.Zeile(numbersLine(e.B, e.K, e.V, e.Pos));
    }
    aus.Schliessen();
}

void IndexingTextWork::BaxP3()
{
    BaxLogTitel(QStringLiteral("3"));
    const QString ziel = SchreibDateiExtName(QStringLiteral("bax"));
    // Built beside the current index. FBax and FIndexName change only after both generating and
    // writing went without an error, so until then the work keeps using the index it has in
    // memory.
    auto neu = std::make_unique<TBax>();
    neu->Generate(SchreibDateiExtName(QStringLiteral("ps2")), FDesc ? FDesc->VRes : 0);
    if (BaxFehler(ziel))
        return; // the previous index stays
    neu->WriteFile(ziel);
    if (BaxFehler(holeText(13040428)))
        return;
    FBax = std::move(neu);
    FIndexName = ziel;
}

void IndexingTextWork::BaxExport()
{
    GlobalLog(QString());
    GlobalLog(QString(64, QLatin1Char('*')));
    GlobalLog(QStringLiteral("Export BAX-Datei für :") + HoleLangname());
    // Exports the index that MBax supplies, so pass 4 can run without pass 3 before it. Without an
    // index nothing is written.
    TBax *bax = MBax();
    if (!bax)
        return;
    bax->Export(SchreibDateiExtName(QStringLiteral("psx")));
    GlobalLog(holeText(13040429));
}
