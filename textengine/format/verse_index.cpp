/*
 * Maps book, chapter and verse to a text position through the tables PB, PK and PV, and builds,
 * loads, saves and prints them. A position is the sum of a book offset, a chapter offset within
 * the book and a 16-bit verse offset within the chapter. Selection must run in the order SetAkt_B,
 * SetAkt_K, SetAkt_V, since each step indexes its table with what the previous one loaded.
 * Generate counts a pass file, sizes the tables and has FillBax fill them. Errors go into a global
 * state that the setters do not clear, so callers test HoleFehler between steps.
 */
#include "textengine/format/verse_index.h"

#include "core/byte_order.h"
#include "core/text_codec.h"
#include "core/vocabulary/engine_hooks.h"
#include "textengine/format/file_access.h"
#include "core/vocabulary/last_error.h"
#include "core/write_errors.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// --- pass files ---------------------------------------------------------------

struct PassZeile {
    // P is the absolute text position at which the verse B, K, V starts.
    int32_t B, K, V, P;
};

// Reads the "B K V Pos" lines; false (error 18 or 19 set) when the file
// cannot be opened or a line holds fewer than four numbers.
bool readPassFile(const QString &N, std::vector<PassZeile> &zeilen)
{
    QFile f;
    if (!TextDateiLesenOeffnen(f, N))
        return false;
    const QByteArray all = f.readAll();
    zeilen.clear();
    // One more than the line feeds, for a last line that has none.
    zeilen.reserve(size_t(all.count('\n')) + 1);
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = all.indexOf('\n', start);
        if (end < 0)
            end = all.size();
        const QByteArrayView line(all.constData() + start, end - start);
        start = end + 1;
        std::array<int64_t, 4> v{};
        int n = 0;
        qsizetype i = 0;
        const qsizetype len = line.size();
        // Stops after the fourth number, so whatever follows it on the line is ignored.
        while (n < 4) {
            while (i < len && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
                ++i;
            if (i >= len)
                break;
            bool neg = false;
            if (line[i] == '-' || line[i] == '+') {
                neg = line[i] == '-';
                ++i;
            }
            if (i >= len || line[i] < '0' || line[i] > '9') {
                // -1 marks a malformed number, which keeps it apart from 0 for a blank line; both
                // differ from the 4 of a complete one.
                n = -1;
                break;
            }
            int64_t x = 0;
            while (i < len && line[i] >= '0' && line[i] <= '9' && x < (int64_t(1) << 40))
                x = x * 10 + (line[i++] - '0');
            v[size_t(n++)] = neg ? -x : x;
        }
        if (n == 0)
            continue; // blank line
        if (n != 4) {
            SetzeFehlerMitText(feLesefehler, N);
            return false;
        }
        zeilen.push_back({int32_t(v[0]), int32_t(v[1]), int32_t(v[2]), int32_t(v[3])});
    }
    return true;
}

} // namespace

// Ends with a space so that callers can append a further number directly.
QString threeNumbers(int32_t B, int32_t K, int32_t V)
{
    return QString::number(B) + QLatin1Char(' ') + QString::number(K) + QLatin1Char(' ')
           + QString::number(V) + QLatin1Char(' ');
}

// --- life cycle ---------------------------------------------------------------

void TBax::Create(const QString &Dateiname)
{
    if (Dateiname.isEmpty()) {
        SetzeFehlerMitText(feIndexNichtGeoeffnet, QString());
        return;
    }
    ReadFile(Dateiname);
}

// Zeroes the entries but keeps the table sizes. FillBax relies on this, as it takes a zero in PV
// for a slot not yet filled.
void TBax::ClearMemory()
{
    vergissStelle();
    std::fill(PB.begin(), PB.end(), TBDaten{});
    std::fill(PK.begin(), PK.end(), TKDaten{});
    std::fill(PV.begin(), PV.end(), uint16_t(0));
}

// Takes the table sizes from Header, where LenK must already be counted in memory-sized records,
// not file-sized ones. PV gets 128 entries beyond LenV / 2; they stay zero after loading and are
// not written to a file. On failure all three tables end up empty.
bool TBax::GetMemory()
{
    try {
        PB.assign(size_t(Header.LenB / kBaxBDatenSize), TBDaten{});
        PK.assign(size_t(Header.LenK / kBaxKDatenMemSize), TKDaten{});
        PV.assign(size_t(std::max(0, Header.LenV)) / 2 + 128, 0);
    } catch (const std::bad_alloc &) {
        PB.clear();
        PK.clear();
        PV.clear();
        return false;
    }
    ClearMemory();
    return true;
}

// --- reading and writing ------------------------------------------------------

void TBax::ReadFile(const QString &Dateiname)
{
    QFile f;
    if (!DateiLesenOeffnen(f, Dateiname))
        return;
    const QByteArray data = f.readAll();
    f.close();
    ReadData(data, Dateiname);
}

void TBax::ReadData(const QByteArray &data, const QString &Dateiname)
{
    vergissStelle();
    ByteReader r(data);

    if (!r.has(kBaxHeaderTextSize + kBaxHeaderSize)) {
        SetzeFehlerMitText(feLesefehler, Dateiname);
        GlobalFehlerIo = 100;
        return;
    }
    // WriteFile puts "3" at this place when verse counts need more than 16 bits. The length check
    // above must come first, or this access could run past the data.
    const bool v300 = data[28] == '3';
    r.skip(kBaxHeaderTextSize);
    TBaxHeader h;
    h.OffsetU = r.i32();
    h.LenU = r.u16();
    h.OffsetB = r.i32();
    h.LenB = r.u16();
    h.OffsetK = r.i32();
    h.LenK = r.u16();
    h.OffsetV = r.i32();
    h.LenV = r.i32();

    const int kapitel = h.LenK / kBaxKDatenFileSize;
    const int buecher = h.LenB / kBaxBDatenSize;
    // The file comes from outside: every length is checked against the
    // fixed capacities before anything is allocated.
    const bool laengenOk = h.LenU == 2 && h.LenB % kBaxBDatenSize == 0 && buecher <= kBaxMaxBuecher
                           && h.LenK % kBaxKDatenFileSize == 0 && kapitel <= kBaxMaxKapitel
                           && h.LenV >= 0 && h.LenV % 2 == 0 && h.LenV <= kBaxMaxVerse * 2;
    // Keeps the lengths as they are on disk, because LenK and OffsetV are now converted to the
    // layout in memory. The size check below needs the disk values.
    const TBaxHeader fileHeader = h;
    h.LenK = uint16_t(kapitel * kBaxKDatenMemSize);
    const int64_t offsetV = int64_t(h.OffsetK) + h.LenK;
    // An offset that does not fit 32 bits becomes -1 and is rejected by the sign test that
    // follows.
    h.OffsetV = offsetV > INT32_MAX ? -1 : int32_t(offsetV);
    if (h.OffsetU < 0 || h.OffsetB < 0 || h.OffsetK < 0 || h.OffsetV < 0 || !laengenOk) {
        SetzeFehlerMitText(feDateiDefekt, Dateiname);
        return;
    }
    // The wide format adds a 16-bit upper half per chapter at the end, for example 200 bytes for
    // 100 chapters.
    const qsizetype rest = qsizetype(h.LenU) + fileHeader.LenB + fileHeader.LenK + h.LenV
                           + (v300 ? kapitel * 2 : 0);
    if (!r.has(rest)) {
        SetzeFehlerMitText(feLesefehler, Dateiname);
        return;
    }

    // Until here only local values were filled, so a rejected file leaves Header and the tables as
    // they were.
    Header = h;
    FFormat300 = v300;
    if (!GetMemory()) {
        SetzeFehlerMitText(feKeinSpeicher, Dateiname);
        return;
    }
    AktU = 1;
    DU.BMin = r.u8();
    DU.BMax = r.u8();
    // The sections are read one after another in the order WriteFile writes them; the offsets in
    // the header are not used for seeking.
    for (TBDaten &b : PB) {
        b.KMin = r.u8();
        b.KMax = r.u8();
        b.Textoffset = r.i32();
        b.VorKapitel = r.u16();
    }
    for (TKDaten &k : PK) {
        k.VMin = r.u8();
        k.VMax = r.u8();
        k.Textoffset = r.i32();
        k.VorVerse = r.u16();
    }
    const int plaetze = h.LenV / 2;
    for (int i = 0; i < plaetze; ++i)
        PV[size_t(i)] = r.u16();
    // The lower halves are already in place, so the upper ones are merged in: 4464 with an upper
    // half of 1 gives 65536 + 4464 = 70000.
    if (v300)
        for (TKDaten &k : PK)
            k.VorVerse |= uint32_t(r.u16()) << 16;

    // Every entry a selection can reach must lie inside the tables.
    bool ok = buecher == 0 || (DU.BMax >= DU.BMin && DU.BMax - DU.BMin < buecher);
    for (size_t i = 0; ok && i < PB.size(); ++i) {
        const TBDaten &b = PB[i];
        // KMax 0 marks a book number without content, which SetAkt_B refuses as well. For the
        // others the index of the last chapter must exist in PK.
        if (b.KMax != 0)
            ok = b.KMin <= b.KMax && int(b.VorKapitel) + b.KMax - b.KMin < kapitel;
    }
    for (size_t i = 0; ok && i < PK.size(); ++i) {
        const TKDaten &k = PK[i];
        // Chapters with no verses or with an all-zero entry are skipped. The limit is the size of
        // PV including its spare entries.
        if (k.VMax >= k.VMin && (k.VMax != 0 || k.VorVerse != 0))
            ok = int64_t(k.VorVerse) + k.VMax - k.VMin < int64_t(PV.size());
    }
    if (!ok) {
        // With PB empty SetAkt_B refuses every number, even 0, which the zeroed DU would otherwise
        // let through.
        PB.clear();
        PK.clear();
        PV.clear();
        Header = TBaxHeader{};
        DU = TUDaten{};
        SetzeFehlerMitText(feDateiDefekt, Dateiname);
    }
}

void TBax::WriteFile(const QString &Dateiname)
{
    const int kapitel = int(PK.size());
    bool v300 = false;
    // A single chapter preceded by 65536 or more verses is enough to switch the whole file to the
    // wide format.
    for (const TKDaten &k : PK)
        v300 = v300 || k.VorVerse >= 65536;

    TBaxHeader h = Header;
    // Back from memory-sized to file-sized records, the reverse of the conversion in ReadData;
    // OffsetV moves accordingly.
    h.LenK = uint16_t(kapitel * kBaxKDatenFileSize);
    h.OffsetV = int32_t(
        std::min<int64_t>(int64_t(h.OffsetK) + kapitel * kBaxKDatenFileSize, INT32_MAX));

    QByteArray out(kBaxHeaderTextSize, '\0');
    std::memcpy(out.data(), kBaxSignatur, 32);
    out[32] = char(kDateiendeByte);
    if (v300) {
        // Byte 28 is what ReadData tests to find the upper halves at the end of the file.
        out[28] = '3';
        out[30] = '0';
    }
    put32(out, h.OffsetU);
    put16(out, h.LenU);
    put32(out, h.OffsetB);
    put16(out, h.LenB);
    put32(out, h.OffsetK);
    put16(out, h.LenK);
    put32(out, h.OffsetV);
    put32(out, h.LenV);
    if (h.LenU >= 2) {
        put8(out, DU.BMin);
        put8(out, DU.BMax);
    }
    for (size_t i = 0; i < size_t(h.LenB / kBaxBDatenSize) && i < PB.size(); ++i) {
        put8(out, PB[i].KMin);
        put8(out, PB[i].KMax);
        put32(out, PB[i].Textoffset);
        put16(out, PB[i].VorKapitel);
    }
    for (const TKDaten &k : PK) {
        put8(out, k.VMin);
        put8(out, k.VMax);
        put32(out, k.Textoffset);
        put16(out, uint16_t(k.VorVerse & 0xFFFF));
    }
    // Writes LenV / 2 entries, which includes the reserve asked for in Generate but not the 128
    // spare ones.
    if (!PV.empty())
        for (int i = 0; i < h.LenV / 2; ++i)
            put16(out, PV[size_t(i)]);
    if (v300)
        for (const TKDaten &k : PK)
            put16(out, uint16_t(k.VorVerse >> 16));

    if (!writeFileSettingError(resolveFileName(Dateiname), out, feDateiFehlt, feDateiFehlt,
                               Dateiname))
        return;
    // Set only after a successful write, so the flag keeps its old value on failure.
    FFormat300 = v300;
}

// --- building from a pass file -----------------------------------------------

void TBax::GetAnz(const QString &N, int &AnzB, int &AnzV, int &AnzK)
{
    // Counts the table entries a pass file needs and logs jumps in the numbering. The results stay
    // 0 when the file is unreadable or empty, and a failure shows only in the global error state.
    AnzB = AnzV = AnzK = 0;
    std::vector<PassZeile> zeilen;
    if (!readPassFile(N, zeilen) || zeilen.empty())
        return;
    // Starting one below the first line makes that line count as a regular step of one book,
    // chapter and verse.
    int32_t pB = zeilen[0].B - 1, pK = zeilen[0].K - 1, pV = zeilen[0].V - 1;
    // Captures the previous numbers by reference, so it must run before they are moved on to the
    // current line.
    auto meldeSprung = [&](const PassZeile &z) {
        GlobalLog(holeText(13040387) + threeNumbers(pB, pK, pV));
        GlobalLog(holeText(13040388) + threeNumbers(z.B, z.K, z.V));
    };
    for (const PassZeile &z : zeilen) {
        if (HoleFehler() != 0)
            break;
        bool versBehalten = false;
        if (z.B != pB) {
            const int32_t schritt = z.B - pB;
            // PB is indexed by book number, so a jump of 11 needs entries for the gap too: books 1
            // to 39 followed by 50 give 39 + 11 = 50 entries.
            if (schritt == 1 || schritt == 11) {
                AnzB += schritt;
                ++AnzK;
                ++AnzV;
            } else {
                meldeSprung(z);
            }
        } else if (z.K != pK) {
            if (z.K - pK == 1) {
                ++AnzK;
                ++AnzV;
            } else {
                meldeSprung(z);
            }
        } else {
            const int32_t schritt = z.V - pV;
            if (schritt == 1) {
                ++AnzV;
            } else {
                meldeSprung(z);
                // Slots follow the verse number within the chapter, so skipped numbers need room:
                // from 3 to 6 adds 3. A repeated or lower number is logged but adds nothing.
                if (schritt > 1)
                    AnzV += schritt;
                versBehalten = true;
            }
        }
        pB = z.B;
        pK = z.K;
        if (!versBehalten)
            pV = z.V;
    }
}

// Res is the number of spare verse slots, except that 254 and 255 stand for 2540 and 25500. An
// error pending before the call also stops the build, since the same global state is tested.
void TBax::Generate(const QString &N, int Res)
{
    vergissStelle();
    const int reserve = Res == 254 ? 2540 : Res == 255 ? 25500 : Res;
    int anzB = 0, anzV = 0, anzK = 0;
    GetAnz(N, anzB, anzV, anzK);
    GlobalLog(QStringLiteral("Anzahl (B,K,V):") + threeNumbers(anzB, anzK, anzV));
    if (HoleFehler() != 0)
        return;
    const int64_t plaetze = int64_t(anzV) + reserve;
    // Checked before the lengths are narrowed to 16 bits and before anything is allocated.
    if (anzB > kBaxMaxBuecher || anzK > kBaxMaxKapitel || plaetze > kBaxMaxVerse || plaetze < 0) {
        SetzeFehlerMitText(feUngueltigerIndex, N);
        GlobalLog(QStringLiteral("Index zu groß: ") + QString::number(anzB) + QLatin1Char(' ')
                  + QString::number(anzK) + QLatin1Char(' ') + QString::number(plaetze));
        return;
    }
    // The sections lie back to back: 282 + 2 gives 284, and each later offset adds the length
    // before it. With 1000 counted verses and Res 254 there are 3540 slots, so LenV is 7080.
    Header.OffsetU = 282;
    Header.LenU = 2;
    Header.OffsetB = 284;
    Header.LenB = uint16_t(anzB * kBaxBDatenSize);
    Header.OffsetK = Header.OffsetB + Header.LenB;
    Header.LenK = uint16_t(anzK * kBaxKDatenMemSize);
    Header.OffsetV = Header.OffsetK + Header.LenK;
    Header.LenV = int32_t(plaetze * 2);
    DU = TUDaten{};
    if (!GetMemory()) {
        SetzeFehlerMitText(feKeinSpeicher, N);
        return;
    }
    if (HoleFehler() != 0)
        return;
    GlobalLog(QString(64, QLatin1Char('-')));
    FillBax(N, int(plaetze));
}

// Stores each record one line late: DB, DK and DV describe the previous line until the current one
// shows whether a chapter or book has ended. On an error the tables stay partly filled and the
// global error is set.
void TBax::FillBax(const QString &N, int Max)
{
    vergissStelle();
    GlobalLog(QStringLiteral("###Save###"));
    std::vector<PassZeile> zeilen;
    if (!readPassFile(N, zeilen) || zeilen.empty())
        return;

    // Out-of-table entries come from passes with gaps the counts did not
    // foresee; they stop the build instead of writing past the tables.
    auto tabellenFehler = [&](const PassZeile &z) {
        SetzeFehlerMitText(feUngueltigerIndex, N);
        GlobalLog(QStringLiteral("Tabelle zu klein: ") + threeNumbers(z.B, z.K, z.V));
        return false;
    };
    uint16_t dvVorher = 0;
    auto speichereVers = [&](const PassZeile &vorige) {
        // The first verse of a chapter sits at VorVerse. With VorVerse 31 and VMin 1, verse 5 goes
        // to slot 35; SetAkt_V computes the same index.
        const int64_t slot = int64_t(vorige.V) - DK.VMin + DK.VorVerse;
        if (slot < 0 || slot >= int64_t(PV.size()) || slot >= Max + 128)
            return tabellenFehler(vorige);
        uint16_t &eintrag = PV[size_t(slot)];
        // An already filled slot is kept when this verse has the same non-zero offset as the line
        // before it, that is when both share their text.
        if (!(eintrag != 0 && DV.Textoffset == dvVorher && dvVorher != 0))
            eintrag = DV.Textoffset;
        return true;
    };
    auto speichereKapitel = [&](const PassZeile &vorige) {
        const int64_t i = int64_t(vorige.K) + DB.VorKapitel - DB.KMin;
        if (i < 0 || i >= int64_t(PK.size()))
            return tabellenFehler(vorige);
        PK[size_t(i)] = DK;
        return true;
    };
    auto speichereBuch = [&](const PassZeile &vorige) {
        const int64_t i = int64_t(vorige.B) - DU.BMin;
        if (i < 0 || i >= int64_t(PB.size()))
            return tabellenFehler(vorige);
        PB[size_t(i)] = DB;
        return true;
    };

    const PassZeile &erste = zeilen[0];
    // The first line opens book, chapter and verse at once, so only the book carries a position
    // and both inner offsets are 0.
    DU.BMin = DU.BMax = uint8_t(erste.B);
    DB.KMin = DB.KMax = uint8_t(erste.K);
    DK.VMin = DK.VMax = uint8_t(erste.V);
    DB.Textoffset = erste.P;
    DB.VorKapitel = 0;
    DK.Textoffset = 0;
    DK.VorVerse = 0;
    DV.Textoffset = 0;
    GlobalLog(QString::number(erste.B));
    uint32_t kapitelZaehler = 0;
    uint32_t zeilenZaehler = 0;

    for (size_t i = 1; i < zeilen.size(); ++i) {
        const PassZeile &z = zeilen[i];
        const PassZeile &v = zeilen[i - 1];
        // Only logged; a large block does not stop the build.
        if (int64_t(z.P) - v.P > 8000)
            GlobalLog(QStringLiteral("Block > 8000 Zeichen (") + QString::number(int64_t(z.P) - v.P)
                      + QStringLiteral(") ") + threeNumbers(v.B, v.K, v.V) + QString::number(v.P));
        const bool buchWechsel = z.B != v.B;
        const bool kapitelWechsel = buchWechsel || z.K != v.K;
        if (kapitelWechsel)
            ++kapitelZaehler;
        ++zeilenZaehler;
        if (buchWechsel) {
            GlobalLog(QString::number(z.B));
            DU.BMin = std::min<uint8_t>(DU.BMin, uint8_t(z.B));
            DU.BMax = std::max<uint8_t>(DU.BMax, uint8_t(z.B));
        }
        // Verse, chapter and book of the previous line must be stored before the lines below
        // overwrite DB and DK.
        if (!speichereVers(v))
            return;
        if (kapitelWechsel && !speichereKapitel(v))
            return;
        if (buchWechsel && !speichereBuch(v))
            return;
        if (buchWechsel) {
            DB.KMin = uint8_t(z.K);
            DB.Textoffset = z.P;
            // The counter is the index of the current chapter in PK, which is also the number of
            // chapters before it.
            DB.VorKapitel = uint16_t(kapitelZaehler);
        }
        DB.KMax = uint8_t(z.K);
        if (kapitelWechsel) {
            DK.VMin = DK.VMax = uint8_t(z.V);
            // DB.Textoffset has already moved on a book change, so the first chapter of a book
            // gets 0. With the book at 10000, a chapter at 12500 and a verse at 12620, the three
            // offsets are 10000, 2500 and 120.
            const int64_t rel = int64_t(z.P) - DB.Textoffset;
            if (rel < INT32_MIN || rel > INT32_MAX) {
                tabellenFehler(z);
                return;
            }
            DK.Textoffset = int32_t(rel);
            // Counts the lines before this one, so it is the slot of the chapter's first verse.
            DK.VorVerse = zeilenZaehler;
        }
        DK.VMax = std::max<uint8_t>(DK.VMax, uint8_t(z.V));
        // PV holds 16 bits per verse, which limits how far a verse may start from the beginning of
        // its chapter. A negative value means the positions ran backwards.
        const int64_t imKapitel = int64_t(z.P) - DB.Textoffset - DK.Textoffset;
        if (imKapitel < 0 || imKapitel > 65535) {
            SetzeFehlerMitText(feUngueltigerIndex, QStringLiteral("Kapitel mehr als 64KByte"));
            GlobalLog(QStringLiteral("Kapitel mehr als 64KByte ") + threeNumbers(z.B, z.K, z.V)
                      + QString::number(z.P) + QLatin1Char(' ') + QString::number(imKapitel));
            GlobalLog(QStringLiteral("###Save###"));
            return;
        }
        dvVorher = DV.Textoffset;
        DV.Textoffset = uint16_t(imKapitel);
    }
    // No later line triggers the storing of the last one, so its verse, chapter and book are
    // written here.
    const PassZeile &letzte = zeilen.back();
    if (speichereVers(letzte) && speichereKapitel(letzte))
        speichereBuch(letzte);
}

// Writes the index back as "B K V Pos" lines, the form readPassFile accepts. It walks with the
// setters and so changes the current selection.
void TBax::Export(const QString &Dateiname)
{
    QByteArray text;
    if (DU.BMax != 0) {
        // The counters are int because a uint8_t could never pass a limit of 255 and the loop
        // would not end.
        for (int b = DU.BMin; b <= DU.BMax; ++b) {
            SetAkt_B(uint8_t(b));
            if (HoleFehler() != 0) {
                // A missing book is expected here; without clearing, the error would make every
                // following book look missing too.
                LoescheFehler();
                continue;
            }
            for (int k = DB.KMin; k <= DB.KMax; ++k) {
                SetAkt_K(uint8_t(k));
                if (HoleFehler() != 0) {
                    LoescheFehler();
                    continue;
                }
                if (DK.VMax == 0)
                    continue;
                for (int v = DK.VMin; v <= DK.VMax; ++v) {
                    SetAkt_V(uint8_t(v));
                    if (HoleFehler() != 0) {
                        LoescheFehler();
                        continue;
                    }
                    text += QByteArray::number(b) + ' ' + QByteArray::number(k) + ' '
                            + QByteArray::number(v) + ' ' + QByteArray::number(VPos) + "\r\n";
                }
            }
        }
    }
    writeFileSettingError(resolveFileName(Dateiname), text, feSchreibfehler, feDateiFehlt,
                          Dateiname);
}

// Prints the index as the setters see it, including the computed verse number and position, and
// moves the current selection. With no books loaded no file is written.
void TBax::Dump(const QString &Dateiname)
{
    if (PB.empty())
        return;
    QString t;
    auto zahl = [](int64_t n) { return QString::number(n).rightJustified(5); };
    t += holeText(13040394) + QStringLiteral("\r\n");
    t += QStringLiteral("U ") + zahl(Header.OffsetU) + zahl(Header.LenU) + QStringLiteral("\r\n");
    t += QStringLiteral("B ") + zahl(Header.OffsetB) + zahl(Header.LenB) + QStringLiteral("\r\n");
    t += QStringLiteral("K ") + zahl(Header.OffsetK) + zahl(Header.LenK) + QStringLiteral("\r\n");
    t += QStringLiteral("V ") + zahl(Header.OffsetV) + zahl(Header.LenV) + QStringLiteral("\r\n");
    t += holeText(13040395) + zahl(DU.BMin) + zahl(DU.BMax) + QStringLiteral("\r\n");
    if (DU.BMax < DU.BMin) {
        t += QStringLiteral("Keine Bücher oder Fehler\r\n");
    } else {
        t += QStringLiteral("Dump BAX - Bücher\r\n");
        for (int b = DU.BMin; b <= DU.BMax; ++b) {
            SetAkt_B(uint8_t(b));
            if (HoleFehler() != 0) {
                LoescheFehler();
                continue;
            }
            t += zahl(b) + zahl(DB.KMin) + zahl(DB.KMax) + zahl(DB.Textoffset) + zahl(DB.VorKapitel)
                 + QStringLiteral("\r\n");
            t += holeText(13040396) + QStringLiteral("\r\n");
            for (int k = DB.KMin; k <= DB.KMax; ++k) {
                SetAkt_K(uint8_t(k));
                t += zahl(k) + zahl(DK.VMin) + zahl(DK.VMax) + zahl(DK.Textoffset)
                     + zahl(DK.VorVerse) + QStringLiteral("\r\n");
                t += holeText(13040397) + QStringLiteral("\r\n");
                for (int v = DK.VMin; v <= DK.VMax && DK.VMax != 0; ++v) {
                    SetAkt_V(uint8_t(v));
                    // VNr counts verses across the whole index, DV.Textoffset is relative to the
                    // chapter and VPos is the absolute position.
                    t += zahl(v) + zahl(VNr) + zahl(DV.Textoffset) + zahl(VPos)
                         + QStringLiteral("\r\n");
                }
            }
        }
    }
    writeFileSettingError(resolveFileName(Dateiname), encodeText(t, TextEncoding::Ansi, false),
                          feDateiFehlt, feDateiFehlt, Dateiname);
}

// Lists PB and PK by raw index without the setters, so it also shows entries they would refuse and
// leaves the selection alone. Verse offsets are not listed.
void TBax::RohDump(const QString &Dateiname)
{
    QString t;
    auto zahl = [](int64_t n) { return QString::number(n).rightJustified(5); };
    auto index = [](size_t i) { return QString::number(i).rightJustified(5, QLatin1Char('0')); };
    t += holeText(13040394) + QStringLiteral("\r\n");
    t += zahl(Header.OffsetU) + zahl(Header.LenU) + zahl(Header.OffsetB) + zahl(Header.LenB)
         + zahl(Header.OffsetK) + zahl(Header.LenK) + zahl(Header.OffsetV) + zahl(Header.LenV)
         + QStringLiteral("\r\n");
    t += holeText(13040395) + zahl(DU.BMin) + zahl(DU.BMax) + QStringLiteral("\r\n");
    t += QStringLiteral("Dump BAX - Bücher\r\n");
    for (size_t i = 0; i < PB.size(); ++i)
        t += index(i) + zahl(PB[i].KMin) + zahl(PB[i].KMax) + zahl(PB[i].Textoffset)
             + zahl(PB[i].VorKapitel) + QStringLiteral("\r\n");
    t += holeText(13040396) + QStringLiteral("\r\n");
    for (size_t i = 0; i < PK.size(); ++i)
        t += index(i) + zahl(PK[i].VMin) + zahl(PK[i].VMax) + zahl(PK[i].Textoffset)
             + zahl(PK[i].VorVerse) + QStringLiteral("\r\n");
    writeFileSettingError(resolveFileName(Dateiname), encodeText(t, TextEncoding::Ansi, false),
                          feDateiFehlt, feDateiFehlt, Dateiname);
}

// --- selecting and moving -----------------------------------------------------

TStelle TBax::GetStelle() const { return TStelle::Create(AktU, AktB, AktK, AktV); }

void TBax::setzeStelle(const TStelle &St)
{
    AktU = St.U;
    // FDkFuer packs the loaded book and chapter, for example 40 and 3 as 10243. On a match DB and
    // DK are still valid and only the verse has to be looked up; the -1 for "nothing loaded" never
    // matches.
    if (FDkFuer == St.B * 256 + St.K) {
        AktB = St.B;
        AktK = St.K;
        SetAkt_V(St.V);
        return;
    }
    SetAkt_B(St.B);
    if (HoleFehler() != 0)
        return;
    SetAkt_K(St.K);
    if (HoleFehler() != 0)
        return;
    SetAkt_V(St.V);
}

void TBax::SetAkt_B(uint8_t B)
{
    vergissStelle();
    if (B < DU.BMin || B > DU.BMax || size_t(B - DU.BMin) >= PB.size()) {
        SetzeFehler(feBuchNichtImIndex);
        return;
    }
    DB = PB[size_t(B - DU.BMin)];
    // Numbers inside the range can still be gaps; their entry was never filled and has KMax 0.
    if (DB.KMax == 0) {
        SetzeFehler(feBuchNichtImIndex);
        return;
    }
    AktB = B;
    FDbFuer = B;
}

// Needs a book loaded by SetAkt_B and chooses no verse: AktV keeps its value, and FolgePos gives
// -1 until SetAkt_V succeeds.
void TBax::SetAkt_K(uint8_t K)
{
    FVersGesetzt = false;
    FDkFuer = -1;
    if (K < DB.KMin) {
        SetzeFehler(feKapitelZuKlein);
        return;
    }
    if (K > DB.KMax) {
        SetzeFehler(feKapitelZuGross);
        return;
    }
    // With 50 chapters before the book and KMin 1, chapter 3 is entry 52. The subtraction cannot
    // go below zero because K has been checked against KMin.
    const size_t i = size_t(K) + DB.VorKapitel - DB.KMin;
    if (i >= PK.size()) {
        SetzeFehler(feUngueltigerIndex);
        return;
    }
    DK = PK[i];
    AktK = K;
    if (FDbFuer >= 0)
        FDkFuer = FDbFuer * 256 + K;
}

// Needs a chapter loaded by SetAkt_K. VNr and VPos are valid only while FVersGesetzt is true.
void TBax::SetAkt_V(uint8_t V)
{
    FVersGesetzt = false;
    if (V < DK.VMin) {
        SetzeFehler(feVersZuKlein);
        return;
    }
    if (V > DK.VMax) {
        SetzeFehler(feVersZuGross);
        return;
    }
    const int64_t nr = int64_t(V) + DK.VorVerse - DK.VMin;
    if (nr < 0 || nr >= int64_t(PV.size())) {
        SetzeFehler(feUngueltigerIndex);
        return;
    }
    VNr = int32_t(nr);
    DV.Textoffset = PV[size_t(nr)];
    AktV = V;
    // Summed in 64 bits so that extreme offsets cannot overflow before the range test.
    const int64_t pos = int64_t(DB.Textoffset) + DK.Textoffset + DV.Textoffset;
    if (pos < 0 || pos > INT32_MAX) {
        // Offsets of a damaged index that point before or past any file.
        SetzeFehler(feDateiDefekt);
        return;
    }
    VPos = int32_t(pos);
    FVersGesetzt = true;
}

// Gives the position where the text after the current verse starts, or -1 when the index cannot
// tell. With verse offsets 0, 40, 40, 95 and verse 2 at position 1040, verse 3 is passed over and
// the result is 1040 + 55 = 1095.
int32_t TBax::FolgePos() const
{
    if (!FVersGesetzt)
        return -1;
    // Verses that share their text share their position: the next one that
    // differs ends this record.
    const int64_t letzter = std::min<int64_t>(int64_t(DK.VMax) + DK.VorVerse - DK.VMin,
                                              int64_t(PV.size()) - 1);
    for (int64_t j = int64_t(VNr) + 1; j <= letzter; ++j) {
        const uint16_t v = PV[size_t(j)];
        if (v != DV.Textoffset)
            return v > DV.Textoffset ? int32_t(VPos + (v - DV.Textoffset)) : -1;
    }
    // Beyond the chapter only the next one in the same book is consulted; for the last chapter of
    // a book the result is -1.
    if (AktK >= DB.KMax)
        return -1;
    const size_t k = size_t(AktK) + 1 + DB.VorKapitel - DB.KMin;
    if (k >= PK.size() || PK[k].VorVerse >= PV.size())
        return -1;
    const int64_t pos = int64_t(DB.Textoffset) + PK[k].Textoffset + PV[PK[k].VorVerse];
    return pos > VPos && pos <= INT32_MAX ? int32_t(pos) : -1;
}

// Each bound is valid only after the step before it: DB.KMin after SetAkt_B, DK.VMin after
// SetAkt_K.
void TBax::FirstStelle()
{
    SetAkt_B(DU.BMin);
    if (HoleFehler() != 0)
        return;
    SetAkt_K(DB.KMin);
    if (HoleFehler() != 0)
        return;
    SetAkt_V(DK.VMin);
}

void TBax::FirstVers() { SetAkt_V(DK.VMin); }

void TBax::LastVers() { SetAkt_V(DK.VMax); }

void TBax::NextStelle()
{
    // The comparison also keeps AktV + 1 within 8 bits. Past the last verse the move goes to the
    // first verse of the next chapter, then of the next book; an absent next book number ends in
    // feBuchNichtImIndex.
    if (AktV < DK.VMax) {
        SetAkt_V(uint8_t(AktV + 1));
    } else if (AktK < DB.KMax) {
        SetAkt_K(uint8_t(AktK + 1));
        if (HoleFehler() == 0)
            SetAkt_V(DK.VMin);
    } else if (AktB < DU.BMax) {
        SetAkt_B(uint8_t(AktB + 1));
        if (HoleFehler() == 0)
            SetAkt_K(DB.KMin);
        if (HoleFehler() == 0)
            SetAkt_V(DK.VMin);
    } else {
        SetzeFehler(feKeinWeiteres);
    }
}

void TBax::PrevStelle()
{
    // The mirror of NextStelle: crossing a chapter or book border lands on the last verse there,
    // not the first.
    if (AktV > DK.VMin) {
        SetAkt_V(uint8_t(AktV - 1));
    } else if (AktK > DB.KMin) {
        SetAkt_K(uint8_t(AktK - 1));
        if (HoleFehler() == 0)
            SetAkt_V(DK.VMax);
    } else if (AktB > DU.BMin) {
        SetAkt_B(uint8_t(AktB - 1));
        if (HoleFehler() == 0)
            SetAkt_K(DB.KMax);
        if (HoleFehler() == 0)
            SetAkt_V(DK.VMax);
    } else {
        SetzeFehler(feKeinWeiteres);
    }
}

void TBax::NextKapitel()
{
    if (AktK < DB.KMax) {
        SetAkt_K(uint8_t(AktK + 1));
    } else if (AktB < DU.BMax) {
        SetAkt_B(uint8_t(AktB + 1));
        if (HoleFehler() == 0)
            SetAkt_K(DB.KMin);
    } else {
        SetzeFehler(feKeinWeiteres);
        return;
    }
    if (HoleFehler() == 0)
        SetAkt_V(DK.VMin);
}

// The reverse of SetAkt_V: finds the place for a verse number counted from 0 across the index, as
// VNr holds it. It searches books and then chapters from the end for the first one that starts at
// or before Nr, and leaves the found verse selected.
void TBax::StelleAnhandNr(TStelle &St, int32_t Nr)
{
    int b = DU.BMax;
    for (;;) {
        SetAkt_B(uint8_t(b));
        if (HoleFehler() == 0)
            SetAkt_K(DB.KMin);
        if (HoleFehler() == 0)
            SetAkt_V(DK.VMin);
        const bool fehler = HoleFehler() != 0;
        // A missing book counts as passed over, so its error is cleared; only at the lowest book
        // does an error end the search.
        if ((fehler || Nr < VNr) && b > DU.BMin) {
            LoescheFehler();
            --b;
            continue;
        }
        if (fehler)
            return;
        break;
    }
    St.B = uint8_t(b);
    int k = DB.KMax;
    for (;;) {
        SetAkt_K(uint8_t(k));
        if (HoleFehler() == 0)
            SetAkt_V(DK.VMin);
        if (HoleFehler() != 0)
            return;
        // VorVerse is unsigned, so a negative Nr is raised to 0 first; otherwise it would compare
        // as a huge number.
        if (uint32_t(std::max(Nr, 0)) >= DK.VorVerse || k <= DB.KMin)
            break;
        --k;
    }
    // With VorVerse 31 and VMin 1, number 35 gives verse 5.
    const int64_t v = int64_t(Nr) + DK.VMin - DK.VorVerse;
    if (v < 0) {
        SetzeFehler(feVersZuKlein);
        return;
    }
    // Must precede the cast to 8 bits, which would turn 257 into verse 1.
    if (v > 255) {
        SetzeFehler(feVersZuGross);
        return;
    }
    SetAkt_V(uint8_t(v));
    if (HoleFehler() == 0) {
        // St.K and St.V change only on success, whereas St.B is already set once the book is
        // found.
        St.K = AktK;
        St.V = AktV;
    }
}

bool TBax::XFehler(const QString &S) { return BaxFehlerMelden(S); }

// Logs a pending error with the caller's text and returns true; the error itself stays set for the
// caller to handle.
bool BaxFehlerMelden(const QString &S)
{
    if (HoleFehler() == 0)
        return false;
    GlobalLog(holeText(13040385) + QString::number(HoleFehler()) + QStringLiteral(" - ") + S);
    GlobalLog(holeText(13040386));
    return true;
}
