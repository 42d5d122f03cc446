// Word-index generation: five passes from the verse text to a ".baw" file.
// Pass 1 counts the words per range of 200 books into sorted pass files,
// pass 2 merges them into one list of all words, pass 3 lays out the head,
// word blocks and list offsets, pass 4 enters every occurrence, pass 5 packs
// the lists against the verse index. The index is assembled in memory and
// written under a temporary name that replaces the old index only after a run
// without any error.

#include "textengine/wordindex/word_index_work.h"

#include "core/byte_order.h"
#include "core/code_pages.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "textengine/format/text_extraction.h"
#include "textengine/wordindex/word_index_generation_data.h"
#include "core/write_errors.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {

bool bytesLess(const QByteArray &a, const QByteArray &b)
{
    const int n = std::memcmp(a.constData(), b.constData(), size_t(std::min(a.size(), b.size())));
    return n != 0 ? n < 0 : a.size() < b.size();
}

QByteArray passLine(uint32_t anzahl, const QByteArray &wort)
{
    QByteArray z = QByteArray::number(std::min<uint32_t>(anzahl, 65535)).rightJustified(5, ' ');
    z += ' ';
    z += wort;
    z += "\r\n";
    return z;
}

// One line of a pass file: count and word; false at the end or on a bad line.
bool readPassLine(QFile &f, uint32_t &anzahl, QByteArray &wort)
{
    while (!f.atEnd()) {
        QByteArray z = f.readLine();
        while (z.endsWith('\n') || z.endsWith('\r'))
            z.chop(1);
        if (z.size() < 7)
            continue;
        bool ok = false;
        anzahl = z.left(5).trimmed().toUInt(&ok);
        if (!ok)
            continue;
        wort = z.mid(6);
        return true;
    }
    return false;
}

void log(const QString &s)
{
    if (GlobalLog)
        GlobalLog(s);
}

void put3(QByteArray &bild, qsizetype pos, uint32_t wert)
{
    bild[pos] = char((wert >> 16) & 0xFF);
    bild[pos + 1] = char((wert >> 8) & 0xFF);
    bild[pos + 2] = char(wert & 0xFF);
}

} // namespace

void TBawTextObjekt::genFehlerZaehlen() { ++FGenFehler; }

QString TBawTextObjekt::indexZielname() { return SchreibDateiExtName(BawGetExt(BawData->KonNr)); }

void TBawTextObjekt::PassDateiname(uint8_t First, uint8_t Last, QString &Name, char Digit)
{
    Name = HoleArbeitsverzeichnis()
           + QStringLiteral("/$%1-%2.ps%3")
                 .arg(First, 3, 10, QLatin1Char('0'))
                 .arg(Last, 3, 10, QLatin1Char('0'))
                 .arg(QLatin1Char(Digit));
}

void TBawTextObjekt::PassKopfProtokollieren(int Pass)
{
    const QString strich(92, QLatin1Char('-'));
    log(QString());
    log(strich);
    log(holeText(13040435) + SchreibDateiExtName(BawGetExt(BawData ? BawData->KonNr : 1)));
    log(holeText(13040436) + QString::number(FDesc ? FDesc->BibNr : 0)
        + QStringLiteral("   Lange Bezeichnung: ") + HoleLangname());
    log(holeText(13040437) + QString::number(BawData ? BawData->KonNr : 0)
        + QStringLiteral("   Durchgang: ") + QString::number(Pass));
    log(holeText(13040438) + DateiPfad);
    log(holeText(13040439) + QStringLiteral("..."));
    log(strich);
}

void TBawTextObjekt::GenBaw(uint8_t AKonNr, bool AIntern)
{
    FGenFehler = 0;
    BawData = std::make_unique<TBawGenData>();
    TBawGenData &g = *BawData;
    g.KonNr = AKonNr;
    if (const TKonDesc *kd = konDesc(AKonNr))
        g.Kon = *kd;
    g.MinWortLen = g.Kon.MinWortLen;
    if (g.Kon.TTyp == 17) {
        const QString lm1 = DateiExtSuchen(QStringLiteral("lm1"));
        QFile f(lm1);
        if (!lm1.isEmpty() && f.open(QIODevice::ReadOnly))
            g.Lemmaliste = zeilenAusBytes(f.readAll());
    }
    if (BaxFehler(holeText(13040100)) || BaxFehler(holeText(13040101))) {
        BawData.reset();
        return;
    }
    HoleBuchBereich(g.BMin, g.BMax);
    LoescheFehler();
    g.BibelstellenUebers = WerkMgr ? WerkMgr->SucheUebersFuerBibelstellensuche(FDesc, AKonNr) : 0;
    g.SpezialMarke = FDesc && FDesc->BibNr == 133 && AKonNr == 2;

    if (HoleFehler() == 0)
        bawPass1();
    if (HoleFehler() == 0)
        BawPass2();
    if (HoleFehler() == 0)
        BawPass3();
    if (!AIntern && HoleFehler() == 0) {
        QFile::remove(SchreibDateiExtName(QStringLiteral("ps1")));
        QFile::remove(SchreibDateiExtName(BawGetExt(AKonNr) + QStringLiteral(".ps2")));
        QFile::remove(SchreibDateiExtName(QStringLiteral("ps3")));
    }
    if (HoleFehler() == 0)
        BawPass4();
    if (HoleFehler() == 0)
        BawPass5();
    if (HoleFehler() == 0 && FGenFehler > 0) {
        // Passed-over errors make the index incomplete: the old one stays.
        SetzeFehlerMitText(feUngueltigerIndex, QStringLiteral("%1 Fehler").arg(FGenFehler));
        log(holeText(13040446) + QString::number(FGenFehler));
    }
    if (HoleFehler() == 0) {
        Done1Kon(AKonNr);
        const QString ziel = indexZielname();
        if (writeFileSettingError(ziel, g.Bild))
            log(ziel + QStringLiteral(" o.k."));
        // The next use opens the new index.
        Done1Kon(AKonNr);
        FKonZustand[size_t(AKonNr - 1)] = KonZustand::keine;
    }
    BawData.reset();
}

// --- pass 1 -------------------------------------------------------------------------

void TBawTextObjekt::bawPass1()
{
    TBawGenData &g = *BawData;
    g.Pass = 1;
    PassKopfProtokollieren(1);
    if (BawAnzahl() < g.KonNr || g.KonNr < 1) {
        SetzeFehler(feKonNrUngueltig);
        return;
    }
    SetzeBawBuchstabenTab(g.KonNr);
    for (int first = g.BMin; first <= g.BMax; first += 200) {
        const int last = std::min(first + 199, int(g.BMax));
        if (HoleFehler() == feBuchNichtImIndex)
            LoescheFehler();
        pass1Bereich(uint8_t(first), uint8_t(last));
        if (HoleFehler() == feBuchNichtImIndex)
            LoescheFehler();
        if (HoleFehler() != 0 || last >= g.BMax)
            break;
    }
}

void TBawTextObjekt::textDurchlaufen(int Pass, uint8_t First, uint8_t Last)
{
    TBawGenData &g = *BawData;
    auto daten = std::make_unique<TTextUni>();
    auto ansi = std::make_unique<TTextAnsi>();
    TStelle st = TStelle::Create(1, First, 255, 255);
    TStelle vorige = kStelleUndefiniert;
    FirstKapitel(st);
    FirstVers(st);
    while (HoleFehler() == 0 && st.B <= Last) {
        if (st.B != vorige.B)
            log(QStringLiteral("  Buch:") + HoleBuchbezeichnung(st.B));
        daten->Leeren();
        HoleStelleInhaltEinzelU(*daten, st);
        if (HoleFehler() != 0)
            break;
        BawStelleAnpassen(*daten, st);
        daten->FilterAttribute(g.Kon.Textarten, false);
        if (daten->Laenge > 0) {
            if (DescIst(tisUnicode)) {
                VersWoerterU(Pass, *daten, st, vorige);
            } else {
                ansi->Leeren();
                ansi->AnsiStringAnhaengen(unicodeToAnsi(daten->Text()));
                VersWoerterA(Pass, *ansi, st, vorige);
            }
        }
        ++g.VerseGelesen;
        vorige = st;
        NextVersPhys(st);
    }
    if (HoleFehler() == feKeinWeiteres)
        LoescheFehler();
}

void TBawTextObjekt::pass1Bereich(uint8_t First, uint8_t Last)
{
    TBawGenData &g = *BawData;
    g.WoerterGezaehlt = 0;
    g.LaengsteLaenge = 0;
    g.LaengstesWort.clear();
    g.VerseGelesen = 0;
    QString name;
    PassDateiname(First, Last, name, '1');
    log(holeText(13040442) + name);
    g.Pass1Liste.clear();
    if (!DescIst(tis2Apokryphen)) {
        if (First >= 40 && First <= 49)
            First = 50;
        if (Last >= 40 && Last <= 49)
            Last = 39;
    }
    textDurchlaufen(1, First, Last);
    if (HoleFehler() == 0) {
        std::vector<QByteArray> woerter;
        woerter.reserve(size_t(g.Pass1Liste.size()));
        for (auto it = g.Pass1Liste.cbegin(); it != g.Pass1Liste.cend(); ++it)
            woerter.push_back(it.key());
        std::sort(woerter.begin(), woerter.end(), bytesLess);
        QByteArray text;
        for (const QByteArray &w : woerter)
            text += passLine(g.Pass1Liste.value(w), w);
        writeFileSettingError(name, text);
    }
    log(QString());
    if (HoleFehler() == 25)
        log(QStringLiteral("Bibelausgabe für Index-Erstellung nicht installiert"));
    else
        log(ansiToUnicode(g.LaengstesWort) + QLatin1Char(':') + QString::number(g.LaengsteLaenge)
            + QLatin1Char(' ') + QString::number(g.WoerterGezaehlt) + holeText(13040444)
            + QString::number(g.Pass1Liste.size()));
    if (HoleFehler() != 0)
        log(holeText(13040446) + QString::number(HoleFehler()));
    g.Pass1Liste.clear();
}

void TBawTextObjekt::sammleWoerter(int Pass, const TTextAnsi &Daten, const TStelle &St)
{
    TBawGenData &g = *BawData;
    int pos = 0;
    QByteArray wort;
    while (pos < Daten.Laenge && HoleFehler() == 0) {
        BawHoleNextWortA(Daten, pos, 255, wort);
        if (wort.isEmpty())
            continue;
        if (DescIst(tis3Zahlen) && g.Kon.TTyp == 4
            && std::all_of(wort.cbegin(), wort.cend(),
                           [](char c) { return c >= '0' && c <= '9'; })) {
            QString s = QString::fromLatin1(wort);
            ZahlInWorte(s);
            wort = unicodeToAnsi(s.toUpper());
        }
        if (g.Kon.TTyp == 8) {
            if (!wort.startsWith('!'))
                continue;
            wort.remove(0, 1);
        }
        if (wort.size() < g.MinWortLen)
            continue;
        if (Pass == 1)
            WortZaehlen(wort);
        else if (Pass == 4)
            WortStelleEintragen(St, wort);
    }
}

void TBawTextObjekt::VersWoerterA(int Pass, TTextAnsi &Daten, const TStelle &St,
                                  const TStelle &VorigeSt)
{
    TBawGenData &g = *BawData;
    try {
        if (g.Kon.Flags & (1u << 11)) {
            const bool fuerTyp15 = g.Kon.TTyp == 15;
            bool markiert = false;
            QByteArray rest;
            const QByteArrayView t = Daten.Text();
            for (qsizetype i = 0; i < t.size(); ++i) {
                const uint8_t c = uint8_t(t[i]);
                if (c == kCodeSchrift) {
                    const char arg = i + 1 < t.size() ? t[i + 1] : '\0';
                    markiert = arg == '9' || arg == 'G';
                    if (markiert == fuerTyp15)
                        rest += char(c);
                    ++i;
                    continue;
                }
                if (markiert == fuerTyp15)
                    rest += char(c);
            }
            Daten.Leeren();
            Daten.AnsiStringAnhaengen(rest);
        }
        if (St.B != VorigeSt.B || St.K != VorigeSt.K) {
            QString l = HoleStelleBezeichnung(St);
            if (St.B == VorigeSt.B)
                l += QChar(1);
            log(l);
        }
        sammleWoerter(Pass, Daten, St);
    } catch (...) {
        // The verse is given up; the run counts it as failed.
        genFehlerZaehlen();
    }
}

void TBawTextObjekt::VersWoerterU(int Pass, TTextUni &Daten, const TStelle &St,
                                  const TStelle &VorigeSt)
{
    auto ansi = std::make_unique<TTextAnsi>();
    ansi->AnsiStringAnhaengen(unicodeToAnsi(Daten.Text()));
    VersWoerterA(Pass, *ansi, St, VorigeSt);
}

void TBawTextObjekt::WortZaehlen(QByteArray &Wort)
{
    TBawGenData &g = *BawData;
    Wort.truncate((g.Kon.Flags & (1u << 3)) ? 64 : 28);
    if (Wort.size() < g.MinWortLen)
        return;
    ++g.Pass1Liste[Wort];
    ++g.WoerterGezaehlt;
    if (Wort.size() > g.LaengsteLaenge) {
        g.LaengsteLaenge = int(Wort.size());
        g.LaengstesWort = Wort;
        if (GlobalAbbruch.load())
            SetzeFehler(feAbgebrochen);
    }
}

// --- pass 2 -------------------------------------------------------------------------

void TBawTextObjekt::PassDateienMischen(const QString &Quelle1, const QString &Quelle2,
                                        const QString &Ziel)
{
    log(holeText(13040447) + QFileInfo(Quelle1).fileName() + holeText(13040448)
        + QFileInfo(Quelle2).fileName() + holeText(13040449) + QFileInfo(Ziel).fileName());
    QFile q1(Quelle1), q2(Quelle2);
    if (!q1.open(QIODevice::ReadOnly) || !q2.open(QIODevice::ReadOnly)) {
        SetzeFehlerMitText(feDateiFehlt, !q1.isOpen() ? Quelle1 : Quelle2);
        log(holeText(13040450) + GlobalFehlerText.get());
        return;
    }
    uint32_t a1 = 0, a2 = 0;
    QByteArray w1, w2;
    // An input at its end sorts after every word, whatever bytes a word holds.
    bool ende1 = !readPassLine(q1, a1, w1);
    bool ende2 = !readPassLine(q2, a2, w2);
    QByteArray aus;
    while (!ende1 || !ende2) {
        if (!ende1 && !ende2 && w1 == w2) {
            aus += passLine(std::min<uint32_t>(a1 + a2, 65535), w1);
            ende1 = !readPassLine(q1, a1, w1);
            ende2 = !readPassLine(q2, a2, w2);
        } else if (ende2 || (!ende1 && bytesLess(w1, w2))) {
            aus += passLine(a1, w1);
            ende1 = !readPassLine(q1, a1, w1);
        } else {
            aus += passLine(a2, w2);
            ende2 = !readPassLine(q2, a2, w2);
        }
    }
    if (!writeFileSettingError(Ziel, aus, feSchreibfehler, feDateiFehlt)) {
        log(holeText(13040450) + GlobalFehlerText.get());
        return;
    }
    q1.close();
    q2.close();
    QFile::remove(Quelle1);
    QFile::remove(Quelle2);
}

void TBawTextObjekt::BawPass2()
{
    TBawGenData &g = *BawData;
    g.Pass = 2;
    PassKopfProtokollieren(2);
    const QString ziel = SchreibDateiExtName(BawGetExt(g.KonNr) + QStringLiteral(".ps2"));
    log(holeText(13040451) + ziel);
    const int spanne = g.BMax - g.BMin + 1;
    int w = 400;
    for (int k = 1; k <= 6 && HoleFehler() == 0; ++k, w *= 2) {
        if (k > 1 && w >= 2 * spanne)
            break;
        log(holeText(13040451 + k) + QString::number(w) + QLatin1Char(')'));
        const char quelle = k == 1 ? '1' : '9';
        for (int first = g.BMin; first <= g.BMax && HoleFehler() == 0; first += w) {
            const int mid = std::min(first + w / 2, int(g.BMax));
            const int end = std::min(first + w - 1, int(g.BMax));
            const int h = std::min(first + w / 2 - 1, int(g.BMax));
            QString in, out, in2;
            PassDateiname(uint8_t(first), uint8_t(h), in, quelle);
            if (w >= spanne)
                out = ziel;
            else
                PassDateiname(uint8_t(first), uint8_t(end), out, '9');
            if (in == out)
                continue;
            if (h < mid) {
                PassDateiname(uint8_t(mid), uint8_t(end), in2, quelle);
                PassDateienMischen(in, in2, out);
            } else {
                QFile::remove(out);
                if (!QFileInfo::exists(in) || !QFile::copy(in, out))
                    SetzeFehlerMitText(feDateiFehlt, in);
                else
                    QFile::remove(in);
            }
        }
    }
    log(holeText(13040459) + ziel + holeText(13040460));
}

// --- pass 3 -------------------------------------------------------------------------

namespace {

struct BlockWriter {
    bool byteWorte = false;
    bool typ3 = false;
    TWortBlock block{};
    int belegt = 0;
    QByteArray vorher;
    std::vector<TWortBlock> bloecke;
    QByteArray infos;
    bool fehler = false;

    void neuerBlock()
    {
        block.fill(0xFF);
        belegt = 0;
        vorher.clear();
    }

    void info(const QByteArray &wort, uint32_t nr)
    {
        const int max = typ3 ? kBlkInfoWortMax73 : kBlkInfoWortMax35;
        QByteArray e(typ3 ? kBlkInfoGroesse73 : kBlkInfoGroesse35, '\0');
        const QByteArray w = wort.left(max);
        e[0] = char(w.size());
        std::memcpy(e.data() + 1, w.constData(), size_t(w.size()));
        const int p = max + 1;
        if (typ3)
            put32(e.data() + p, nr);
        else
            put16(e.data() + p, uint16_t(nr));
        infos += e;
    }

    // The entry bytes of a word against the previous word of the block.
    bool kodiere(const QByteArray &wort, uint32_t anzahl, QByteArray &e) const
    {
        int prefix = 0;
        while (prefix < vorher.size() && prefix < wort.size() && vorher[prefix] == wort[prefix])
            ++prefix;
        if (prefix > 31 && !byteWorte)
            prefix = 31;
        e.clear();
        const QByteArray suffix = wort.mid(prefix);
        if (byteWorte) {
            e += char(prefix);
            e += char(suffix.size());
            e += suffix;
            e += char((anzahl >> 8) & 0xFF);
            e += char(anzahl & 0xFF);
            return true;
        }
        std::vector<int> idx{prefix};
        for (char c : suffix) {
            const int i = bawFuenfBitIndex(c);
            if (i == 0)
                return false;
            idx.push_back(i);
        }
        while (idx.size() % 3 != 0)
            idx.push_back(0);
        for (size_t i = 0; i < idx.size(); i += 3) {
            uint16_t grp = uint16_t((idx[i] << 10) | (idx[i + 1] << 5) | idx[i + 2]);
            if (i + 3 == idx.size())
                grp |= 0x8000;
            put16(e, grp);
        }
        if (anzahl < 128) {
            e += char(anzahl);
        } else if (anzahl < 32512) {
            e += char(0x80 | (anzahl >> 8));
            e += char(anzahl & 0xFF);
        } else {
            e += char(0xFF);
            e += char((anzahl >> 8) & 0xFF);
            e += char(anzahl & 0xFF);
        }
        return true;
    }

    // False when the word cannot be coded at all.
    bool wort(const QByteArray &w, uint32_t anzahl, uint32_t nr)
    {
        QByteArray e;
        if (!kodiere(w, anzahl, e))
            return false;
        if (belegt + e.size() > kWortBlockGroesse) {
            abschliessen();
            neuerBlock();
            kodiere(w, anzahl, e);
        }
        if (belegt == 0)
            info(w, nr);
        std::memcpy(block.data() + belegt, e.constData(), size_t(e.size()));
        belegt += int(e.size());
        vorher = w;
        return true;
    }

    void abschliessen()
    {
        if (belegt > 0)
            bloecke.push_back(block);
    }
};

} // namespace

bool TBawTextObjekt::stoplisteLaden()
{
    TBawGenData &g = *BawData;
    g.Stopliste.clear();
    QString ext = BawGetExt(g.KonNr);
    ext = QStringLiteral("st") + ext.mid(2);
    // The work's own stop list, else "stoplist.txt" beside the work or the
    // program; never the current folder.
    QString name = DateiExtSuchen(ext);
    if (name.isEmpty())
        name = Dateisuchen(QStringLiteral("stoplist.txt"));
    if (name.isEmpty() && QCoreApplication::instance()) {
        const QString prog = QCoreApplication::applicationDirPath()
                             + QStringLiteral("/stoplist.txt");
        if (QFileInfo(prog).isFile())
            name = prog;
    }
    LoescheFehler();
    if (name.isEmpty())
        return false;
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray wort;
    while (!f.atEnd()) {
        QByteArray z = f.readLine();
        while (z.endsWith('\n') || z.endsWith('\r'))
            z.chop(1);
        bool ok = false;
        if (z.size() >= 7 && (z.left(5).trimmed().toUInt(&ok), ok))
            wort = z.mid(6);
        else
            wort = z.trimmed();
        if (wort.isEmpty())
            continue;
        BawUpAnsiString(wort);
        g.Stopliste.insert(wort);
    }
    return true;
}

void TBawTextObjekt::BawPass3()
{
    TBawGenData &g = *BawData;
    g.Pass = 3;
    PassKopfProtokollieren(3);
    if (BawAnzahl() < g.KonNr) {
        SetzeFehler(feKonNrUngueltig);
        return;
    }
    stoplisteLaden();
    TNewHead head;
    head.Flags = uint16_t((g.Kon.Flags & 0xFFFF) | kBawFlagAnsiInfo);
    g.HeadFlags = head.Flags;
    BlockWriter bs;
    bs.byteWorte = head.Flags & kBawFlagByteWorte;
    bs.typ3 = head.Flags & kBawFlagTyp3;
    bs.neuerBlock();

    const QString ps2 = SchreibDateiExtName(BawGetExt(g.KonNr) + QStringLiteral(".ps2"));
    log(holeText(13040468) + HoleKompname() + holeText(13040469));
    QFile f(ps2);
    if (!f.open(QIODevice::ReadOnly)) {
        SetzeFehlerMitText(feDateiFehlt, ps2);
        return;
    }
    std::vector<std::pair<QByteArray, uint32_t>> woerter;
    uint32_t anzahl = 0;
    QByteArray wort;
    int64_t summe = 0;
    while (readPassLine(f, anzahl, wort)) {
        if (wort.size() < g.MinWortLen)
            continue;
        const uint32_t nr = uint32_t(woerter.size());
        if (!bs.wort(wort, anzahl, nr)) {
            log(holeText(13040485) + ansiToUnicode(wort));
            genFehlerZaehlen();
            continue;
        }
        woerter.emplace_back(wort, anzahl);
        summe += anzahl;
    }
    bs.abschliessen();
    const int64_t bloecke = int64_t(bs.bloecke.size());
    const int64_t anzWorte = int64_t(woerter.size());
    // Room of the block-info table, and the 16-bit word numbers of its short form.
    if ((!bs.typ3 && (bloecke > 256 || anzWorte > 65535)) || bloecke > kMaxWortBloecke) {
        SetzeFehlerMitText(feUngueltigerIndex, SchreibDateiExtName(BawGetExt(g.KonNr)));
        return;
    }
    const int eintrag = bs.typ3 ? kBlkInfoGroesse73 : kBlkInfoGroesse35;
    head.AnzWorteHigh = uint16_t(uint32_t(anzWorte) >> 16);
    head.AnzWorte = uint16_t(uint32_t(anzWorte) & 0xFFFF);
    head.AnzWortBlk = uint16_t(bloecke);
    head.BegWBlkInfo = kBawBlkInfoStart;
    head.BegGap1 = int32_t(kBawBlkInfoStart + bloecke * eintrag);
    head.BegWortBlk = (head.BegGap1 + kWortBlockGroesse - 1) / kWortBlockGroesse
                      * kWortBlockGroesse;
    head.BegOffsets = int32_t(head.BegWortBlk + kWortBlockGroesse * bloecke);
    head.BegListen = int32_t(head.BegOffsets + 3 * anzWorte);
    log(holeText(13040470) + QString::number(head.BegWBlkInfo));
    log(holeText(13040471) + QString::number(head.BegGap1));
    log(holeText(13040472) + QString::number(head.BegWortBlk));
    log(holeText(13040473) + QString::number(head.BegOffsets));
    log(holeText(13040474) + QString::number(head.BegListen));

    QByteArray &bild = g.Bild;
    bild = bawKopfText();
    bild.resize(kBawKopfTextGroesse, '@');
    QByteArray h(kBawHeadGroesse, '\0');
    head.Schreiben(reinterpret_cast<uint8_t *>(h.data()));
    bild += h;
    bild += bs.infos;
    bild.resize(head.BegWortBlk, '\0');
    for (const TWortBlock &b : bs.bloecke)
        bild.append(reinterpret_cast<const char *>(b.data()), kWortBlockGroesse);
    bild.resize(head.BegListen, '\0');

    int64_t offset = head.BegListen;
    g.Woerter.clear();
    g.WortFolge.clear();
    g.WortFolge.reserve(woerter.size());
    for (size_t i = 0; i < woerter.size(); ++i) {
        const auto &[w, a] = woerter[i];
        TBawGenWort info;
        info.Nr = uint32_t(i);
        info.Anzahl = a;
        if (!g.Stopliste.contains(w) && a < 65531) {
            info.Offset = uint32_t(offset);
            offset += 3 * int64_t(a);
        }
        put3(bild, head.BegOffsets + 3 * int64_t(i), info.Offset);
        g.Woerter.insert(w, info);
        g.WortFolge.push_back(w);
    }
    if (offset >= (int64_t(1) << 23)) {
        // Plain list offsets have 23 bits.
        SetzeFehlerMitText(feUngueltigerIndex, SchreibDateiExtName(BawGetExt(g.KonNr)));
        return;
    }
    log(holeText(13040464) + QString::number(anzWorte) + QStringLiteral("  Reale Anzahl:")
        + QString::number(woerter.size()));
    log(holeText(13040465) + QString::number(offset) + QStringLiteral("  Länge fertige BAW:")
        + QString::number(head.BegListen + offset));
    // The list area; pass 5 cuts what the packed lists do not need.
    bild.resize(qsizetype(head.BegListen + offset), '\0');
    g.BegListen = head.BegListen;
    g.BegOffsets = head.BegOffsets;
    Q_UNUSED(summe);
    g.Stopliste.clear();
}

// --- pass 4 -------------------------------------------------------------------------

void TBawTextObjekt::WortStelleEintragen(const TStelle &St, QByteArray &Wort)
{
    TBawGenData &g = *BawData;
    Wort.truncate((g.Kon.Flags & (1u << 3)) ? 64 : 28);
    if (Wort.size() < g.MinWortLen || g.Stopliste.contains(Wort))
        return;
    auto it = g.Woerter.find(Wort);
    if (it == g.Woerter.end()) {
        SetzeFehler(feUngueltigeMaske);
    } else if (it->Anzahl <= 65530 && it->Offset != 0) {
        if (it->Gefuellt >= it->Anzahl) {
            SetzeFehler(feUngueltigerIndex);
        } else {
            const qsizetype p = qsizetype(it->Offset) + 3 * qsizetype(it->Gefuellt);
            g.Bild[p] = char(St.B);
            g.Bild[p + 1] = char(St.K);
            g.Bild[p + 2] = char(St.V);
            ++it->Gefuellt;
        }
    }
    const int32_t fe = HoleFehler();
    if (fe != 0) {
        const int nr = fe == feUngueltigeMaske    ? 13040483
                       : fe == feUngueltigerIndex ? 13040484
                                                  : 13040485;
        log(holeText(nr) + ansiToUnicode(Wort));
        LoescheFehler();
        genFehlerZaehlen();
    }
}

void TBawTextObjekt::BawPass4()
{
    TBawGenData &g = *BawData;
    g.Pass = 4;
    DoneKon();
    PassKopfProtokollieren(4);
    g.VerseGelesen = 0;
    if (BawAnzahl() < g.KonNr) {
        SetzeFehler(feKonNrUngueltig);
        return;
    }
    stoplisteLaden();
    if (g.Bild.isEmpty()) {
        SetzeFehler(feKonNrUngueltig);
        return;
    }
    textDurchlaufen(4, g.BMin, g.BMax);
    g.Stopliste.clear();
    // Every counted occurrence must have found its place.
    for (auto it = g.Woerter.cbegin(); it != g.Woerter.cend(); ++it)
        if (it->Offset != 0 && it->Gefuellt != it->Anzahl) {
            log(holeText(13040485) + ansiToUnicode(it.key()));
            genFehlerZaehlen();
        }
}

// --- pass 5 -------------------------------------------------------------------------

void TBawTextObjekt::BawPass5()
{
    TBawGenData &g = *BawData;
    g.Pass = 5;
    PassKopfProtokollieren(5);
    if (g.Bild.isEmpty()) {
        SetzeFehler(feKonNrUngueltig);
        return;
    }
    if (g.HeadFlags & kBawFlagOhneKompression)
        return;
    if (!g.SpezialMarke) {
        TBax *bax = MBax();
        if (!bax) {
            SetzeFehler(feIndexNichtGeoeffnet);
        } else {
            TBitBuffer bits;
            int64_t pos = g.BegListen;
            char ersterBuchstabe = 0;
            QByteArray neu = g.Bild.left(g.BegListen);
            for (const QByteArray &w : g.WortFolge) {
                const TBawGenWort &info = g.Woerter[w];
                if (info.Offset == 0)
                    continue;
                if (!w.isEmpty() && w[0] != ersterBuchstabe) {
                    ersterBuchstabe = w[0];
                    log(QStringLiteral("Komprimieren: ") + ansiToUnicode(w.left(1)));
                }
                TOperatorenStellenListe sl;
                sl.Triple2List(
                    1, int(info.Anzahl),
                    std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(g.Bild.constData())
                                                 + info.Offset,
                                             size_t(3 * info.Anzahl)));
                // Only the bytes of the previous list need clearing.
                std::fill(bits.Dat.begin(), bits.Dat.begin() + bits.GetByteAnzahl(), uint8_t(0));
                bits.Anz = 0;
                bits.Cnt = 0;
                bits.Ueberlauf = false;
                bits.Erschoepft = false;
                bits.PutListe(sl, *bax);
                if (HoleFehler() != 0)
                    break;
                const int32_t n = bits.GetByteAnzahl();
                if (pos + n >= (int64_t(1) << 23)) {
                    SetzeFehler(feUngueltigerIndex);
                    break;
                }
                neu.append(reinterpret_cast<const char *>(bits.Dat.data()), n);
                put3(neu, g.BegOffsets + 3 * int64_t(info.Nr), uint32_t(pos) | 0x800000u);
                pos += n;
            }
            if (HoleFehler() == 0)
                g.Bild = neu;
        }
    }
    g.SpezialMarke = false;
    if (BaxFehler(QStringLiteral("beim Komprimieren"))) {
        LoescheFehler();
        genFehlerZaehlen();
    }
}
