/*
 * Keeps notes and highlights of Bible passages as strings found by a four-character key, and
 * converts them from and to a file with one record per line. A record is the key, a kind character
 * and the content; highlights may be followed by a second kind character and a note text.
 * TNotizenBasis4 chooses the key and packs or splits records, TNotizCollection keeps records
 * sorted and unique, and TNotizen adds lookup, search, import and export. Errors travel through
 * the program-wide last-error value. A failed import sets Ungueltig, after which changes and
 * export are refused.
 */
#include "bibhandler/notes/notes_store.h"

#include "platform/safe_file.h"

#include "core/vocabulary/last_error.h"
#include "textengine/lists/verse_list.h"
#include "textengine/works/work_manager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The passage part of a line is at most this long.
constexpr int kStellenteilMax = 80;

// Kind characters double as separators: the first one ends the passage part of a line or the
// highlight part of a record. Zero ends them too, though it is no kind, so ZeileZuEintrag tests
// for it separately.
bool isEndChar(QChar c)
{
    const char16_t u = c.unicode();
    return u == kNotizHervor || u == kNotizText || u == kNotizDatei || u == 0;
}

// Upper-cases a-z only; other letters keep their case.
QString asciiUpper(QStringView s)
{
    QString r = s.toString();
    for (QChar &c : r)
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            c = QChar(char16_t(c.unicode() - 32));
    return r;
}

// A record's text up to its terminating zero.
QStringView upToNull(QStringView s)
{
    const qsizetype n = s.indexOf(QChar(0));
    return n < 0 ? s : s.first(n);
}

// One parsed highlight. Typ is 1 to 5 for the letters A to E; Anfang and Ende enclose the original
// spelling, so an entry can be copied unchanged.
struct HighlightEntry {
    int Typ = 0;
    int32_t Von = 0;
    int32_t Bis = kHervorOffenesEnde;
    qsizetype Anfang = 0; // 0-based position of the letter
    qsizetype Ende = 0;   // 0-based position behind the entry
};

std::vector<HighlightEntry> splitHighlights(const QString &S)
{
    std::vector<HighlightEntry> r;
    int i = 1;
    while (i <= S.size()) {
        HighlightEntry e;
        e.Anfang = i - 1;
        // The parser works with a 1-based position and moves it on by at least one character,
        // which ends this loop. "A3-7C" gives kind 1 from 3 to 7 at positions 0 to 4, then kind 3
        // from 0 to the open end at 4 to 5.
        TNotiz::HervorStringAuswerten(S, i, e.Typ, e.Von, e.Bis);
        e.Ende = i - 1;
        if (e.Typ > 0)
            r.push_back(e);
    }
    return r;
}

} // namespace

TNotizDateiZustand NotizDateiZustand(const QString &Name)
{
    using DateiZustand = TNotizDateiZustand;
    const QByteArray pfad = QFile::encodeName(Name);
    struct stat st {};
    if (::stat(pfad.constData(), &st) == 0)
        return DateiZustand::Da;
    // Any failure other than "no such file" may hide an existing file. Reporting it as missing
    // would let Import start with an empty store that a later export writes over the notes.
    if (errno != ENOENT)
        return DateiZustand::Unerreichbar;
    auto erreichbar = [](const QString &Ordner, bool &fehlt) {
        const QByteArray o = QFile::encodeName(Ordner);
        struct stat so {};
        fehlt = false;
        if (::stat(o.constData(), &so) != 0) {
            fehlt = errno == ENOENT;
            return false;
        }
        return S_ISDIR(so.st_mode) && ::access(o.constData(), R_OK | W_OK | X_OK) == 0;
    };
    // The folder itself may not exist yet (it is made when the notes are
    // first saved) as long as the folder it belongs in can be reached.
    const QString ordner = QFileInfo(Name).absolutePath();
    bool fehlt = false;
    if (erreichbar(ordner, fehlt))
        return DateiZustand::Fehlt;
    // Going up just one level matches the single mkdir in NotizDateiSchreiben. With /a present and
    // /a/b missing, /a/b/vesk.anm counts as missing; with /a missing too, it is unreachable.
    if (fehlt && erreichbar(QFileInfo(ordner).absolutePath(), fehlt))
        return DateiZustand::Fehlt;
    return DateiZustand::Unerreichbar;
}

// --- TNotiz ------------------------------------------------------------------------

void TNotiz::Clear()
{
    NotizMode = nmUndef;
    Stelle = kStelleUndefiniert;
    Typ = 0;
    Hervor.clear();
    // No text and an empty text differ: NotizEintragen files an empty text as a record of its own,
    // but no text as nothing.
    FNDaten.reset();
}

void TNotiz::HervorStringAuswerten(const QString &S, int &I, int &Typ, int32_t &Von, int32_t &Bis)
{
    Typ = 0;
    Von = 0;
    Bis = kHervorOffenesEnde;
    if (I < 1)
        I = 1;
    if (I > S.size())
        return;
    const char16_t c = S[I - 1].unicode();
    ++I;
    if (c < u'A' || c > u'E')
        return; // not an entry: skipped
    Typ = c - 64;
    auto zahl = [&](int32_t &Wert) {
        int64_t v = 0;
        bool da = false;
        while (I <= S.size() && S[I - 1].isDigit() && S[I - 1].unicode() < 128) {
            // Clamping after each digit keeps a long run of digits from overflowing and makes the
            // cast to int32_t below fit. The test for codes under 128 is needed because isDigit
            // also accepts digits of other scripts.
            v = std::min<int64_t>(v * 10 + (S[I - 1].unicode() - u'0'), kHervorOffenesEnde);
            da = true;
            ++I;
        }
        if (da)
            Wert = int32_t(v);
    };
    zahl(Von);
    if (I <= S.size() && S[I - 1] == u'-') {
        ++I;
        zahl(Bis);
    }
}

void TNotiz::HervorLoeschen(int Typ)
{
    if (Typ == 0) {
        Hervor.clear();
        return;
    }
    // The string is rebuilt from the kept entries as they were written; characters that belong to
    // no entry drop out. Removing kind 1 from "A3-7B2A9" leaves "B2".
    QString neu;
    for (const HighlightEntry &e : splitHighlights(Hervor))
        if (e.Typ != Typ)
            neu += Hervor.mid(e.Anfang, e.Ende - e.Anfang);
    Hervor = neu;
}

void TNotiz::HervorBereinigen()
{
    // The fixed form sorts as text by kind, start and end.
    QStringList zeilen;
    // Padding to ten digits makes text order equal number order. The columns are fixed: letter at
    // 0, start at 2 to 11, end at 13 to 22, and the helpers below cut at these positions.
    for (const HighlightEntry &e : splitHighlights(Hervor))
        zeilen << QStringLiteral("%1 %2-%3")
                      .arg(QChar(char16_t(e.Typ + 64)))
                      .arg(e.Von, 10, 10, QLatin1Char('0'))
                      .arg(e.Bis, 10, 10, QLatin1Char('0'));
    zeilen.sort();
    auto von = [](const QString &z) { return z.mid(2, 10).toLongLong(); };
    auto bis = [](const QString &z) { return z.mid(13, 10).toLongLong(); };
    bool geaendert = true;
    while (geaendert) {
        geaendert = false;
        for (qsizetype i = 0; i + 1 < zeilen.size(); ++i) {
            const QString &a = zeilen[i];
            const QString &b = zeilen[i + 1];
            // Sorting puts the smaller start first, so comparing neighbours is enough. Ranges
            // merge when they share a position: A1-5 and A5-9 become A1-9, but A1-5 and A6-9 stay
            // apart.
            if (a[0] == b[0] && bis(a) >= von(b)) {
                const long long ende = std::max(bis(a), bis(b));
                zeilen[i] = QStringLiteral("%1 %2-%3")
                                .arg(a[0])
                                .arg(von(a), 10, 10, QLatin1Char('0'))
                                .arg(ende, 10, 10, QLatin1Char('0'));
                zeilen.removeAt(i + 1);
                zeilen.sort();
                // The list has changed under the scan, and the wider range may reach its next
                // neighbour, so the scan starts again. Each merge removes one line, which ends the
                // outer loop.
                geaendert = true;
                break;
            }
        }
    }
    QString neu;
    for (const QString &z : zeilen) {
        // Limits equal to the parser's defaults are left out, so the result reads back the same: 5
        // to the open end becomes "A5-", and 0 to the open end just "A".
        QString bereich;
        if (von(z) > 0)
            bereich += QString::number(von(z));
        bereich += u'-';
        if (bis(z) != kHervorOffenesEnde)
            bereich += QString::number(bis(z));
        neu += z[0];
        if (bereich != QStringLiteral("-"))
            neu += bereich;
    }
    Hervor = neu;
}

// --- TNotizCollection ------------------------------------------------------------------

int TNotizCollection::lowerBound(QStringView Key) const
{
    // Only the four key characters are compared, by code, so the content of a record has no
    // influence on its place.
    auto it = std::lower_bound(
        FItems.begin(), FItems.end(), Key, [](const QString &a, QStringView k) {
            return QStringView(a).first(std::min<qsizetype>(4, a.size())).compare(k) < 0;
        });
    return int(it - FItems.begin());
}

int TNotizCollection::IndexOf(QStringView Key) const
{
    if (Key.size() < 4)
        return -1;
    Key = Key.first(4);
    const int i = lowerBound(Key);
    if (i < Count() && QStringView(FItems[size_t(i)]).first(4) == Key)
        return i;
    return -1;
}

bool TNotizCollection::Insert(const QString &Record)
{
    if (Record.size() < 4)
        return false;
    const QStringView key = QStringView(Record).first(4);
    const int i = lowerBound(key);
    // A second record with the same key is refused, not replaced; the old one must be deleted
    // first.
    if (i < Count() && QStringView(FItems[size_t(i)]).first(4) == key)
        return false;
    FItems.insert(FItems.begin() + i, Record);
    return true;
}

// --- TNotizenBasis4 ----------------------------------------------------------------------

bool TNotizenBasis4::IstSeparat(const TStelle &St)
{
    // Without a usable work the answer is false with feKeinWerk set, so a false result means
    // "shared" only when no error is pending.
    if (!FWerkMgr || !FWerkMgr->UebersOk(St.U)) {
        SetzeFehler(feKeinWerk);
        return false;
    }
    // The check's own errors are cleared; one pending before stays.
    const int32_t vorher = HoleFehler();
    const QString vorherText = GlobalFehlerText.get();
    LoescheFehler();
    bool sep = FWerkMgr->DescIst(St.U, tis2EigNotizen);
    LoescheFehler();
    if (!sep) {
        // A passage can be shared only if its book has a standard number and the work accepts the
        // resulting reference passage. An error in either step makes it separate, so its note is
        // filed under the passage itself.
        TStelle std = St;
        std.B = FWerkMgr->BuchnrStd(St.U, St.B);
        sep = !(HoleFehler() == 0 && FWerkMgr->ReferenzStelleOK(std) && HoleFehler() == 0);
        LoescheFehler();
    }
    if (vorher != 0)
        SetzeFehlerMitText(vorher, vorherText);
    return sep;
}

// Builds the key so that only errors of this step decide the result. An error pending before is
// put back; otherwise the error of a failed step stays set for the caller.
bool TNotizenBasis4::schluessel(TNotizMode Mode, const TStelle &St, TStelle &Key)
{
    const int32_t vorher = HoleFehler();
    const QString vorherText = GlobalFehlerText.get();
    LoescheFehler();
    Key = SchluesselBilden(Mode, St);
    const bool ok = HoleFehler() == 0;
    if (vorher != 0)
        SetzeFehlerMitText(vorher, vorherText);
    return ok;
}

TStelle TNotizenBasis4::SchluesselBilden(TNotizMode Mode, const TStelle &St)
{
    // Shared notes are filed under the standard book with U set to 0, so works whose passages map
    // to the same standard book, K and V find the same record. Highlights are asked for with
    // nmSeparat and keep the passage itself as key.
    if (Mode == nmGemeinsam && !IstSeparat(St) && HoleFehler() == 0) {
        TStelle k = St;
        k.B = FWerkMgr->BuchnrStd(St.U, St.B);
        k.U = 0;
        return k;
    }
    return St;
}

QString TNotizenBasis4::SchluesselText(const TStelle &Key)
{
    // One is added to each field so that no key character is zero: 0, 1, 2, 3 is stored as codes
    // 1, 2, 3, 4. SchluesselStelle takes the one off again, and 255 survives as 256.
    QString k(4, Qt::Uninitialized);
    k[0] = QChar(char16_t(Key.U + 1));
    k[1] = QChar(char16_t(Key.B + 1));
    k[2] = QChar(char16_t(Key.K + 1));
    k[3] = QChar(char16_t(Key.V + 1));
    return k;
}

TStelle TNotizenBasis4::SchluesselStelle(QStringView Record)
{
    if (Record.size() < 4)
        return kStelleUndefiniert;
    auto b = [&](int i) { return uint8_t(Record[i].unicode() - 1); };
    return TStelle::Create(b(0), b(1), b(2), b(3));
}

const QString *TNotizenBasis4::eintrag(const TStelle &Key) const
{
    const int i = NotizenDaten.NbIndexOf(SchluesselText(Key));
    // Points into the store instead of copying, so the result must be used before records are
    // inserted or deleted.
    return i < 0 ? nullptr : &NotizenDaten.NbAtAsPChar(i);
}

void TNotizenBasis4::loeschen(const TStelle &Key)
{
    const int i = NotizenDaten.NbIndexOf(SchluesselText(Key));
    if (i >= 0)
        NotizenDaten.NbAtDelete(i);
}

bool TNotizenBasis4::NotizEintragen(const TNotiz &Notiz)
{
    const int32_t vorher = HoleFehler();
    const QString vorherText = GlobalFehlerText.get();
    LoescheFehler();
    const bool sep = IstSeparat(Notiz.Stelle);
    if (HoleFehler() != 0)
        return false;
    if (vorher != 0)
        SetzeFehlerMitText(vorher, vorherText);
    // The lengths include the kind character, so 0 means absent and 1 means an empty text.
    const qsizetype textLen = Notiz.FNDaten ? Notiz.FNDaten->size() + 1 : 0;
    const qsizetype hLen = Notiz.Hervor.isEmpty() ? 0 : Notiz.Hervor.size() + 1;
    const char16_t typ = Notiz.Typ ? Notiz.Typ : kNotizText;
    // A record is one line of the file: line breaks become code 29.
    auto text = [&]() {
        QString t = *Notiz.FNDaten;
        // The pair must be replaced first; otherwise one "\r\n" would turn into two break codes.
        t.replace(QStringLiteral("\r\n"), QString(QChar(kNotizZeilenumbruch)));
        t.replace(u'\r', QChar(kNotizZeilenumbruch));
        t.replace(u'\n', QChar(kNotizZeilenumbruch));
        return t;
    };
    try {
        if (sep || Notiz.NotizMode == nmUndef || Notiz.NotizMode == nmSeparat) {
            const qsizetype n = hLen + (sep ? textLen : 0);
            // The old record goes even when nothing new follows, so storing a separate note
            // without highlights and text deletes it. For a shared passage this record holds only
            // highlights, and it is left alone when the mode is nmGemeinsam.
            loeschen(Notiz.Stelle);
            if (n > 0) {
                QString r = SchluesselText(Notiz.Stelle);
                r.reserve(n + 5);
                if (hLen > 0) {
                    r += QChar(kNotizHervor);
                    r += Notiz.Hervor;
                }
                if (sep && textLen > 0) {
                    r += QChar(typ);
                    r += text();
                }
                NotizenDaten.NbHinzuSpeicherdaten(r);
            }
        }
        // Without a text the shared record is not touched, so storing only the highlights of a
        // passage keeps its note. Removing the note goes through TNotizen::Loeschen.
        if (!sep && textLen >= 1) {
            TStelle k;
            if (!schluessel(nmGemeinsam, Notiz.Stelle, k))
                return false;
            // The new record is complete before the old one is deleted, so running out of memory
            // while building it loses nothing.
            QString r = SchluesselText(k);
            r += QChar(typ);
            r += text();
            loeschen(k);
            NotizenDaten.NbHinzuSpeicherdaten(r);
        }
    } catch (const std::bad_alloc &) {
        SetzeFehler(feKeinSpeicher);
        return false;
    }
    return true;
}

void TNotizenBasis4::EintragZerlegen(const QString &Record, TNotiz &Notiz)
{
    Notiz.Clear();
    Notiz.Stelle = SchluesselStelle(Record);
    if (Record.size() < 5)
        return;
    const QStringView rest = upToNull(QStringView(Record).sliced(5));
    Notiz.Typ = Record[4].unicode();
    // Two layouts exist: kind and text, or highlights optionally followed by kind and text. In the
    // second, the next kind character ends the highlights; without one, Typ becomes 0 and the text
    // stays unset.
    if (Notiz.Typ == kNotizHervor) {
        qsizetype i = 0;
        while (i < rest.size() && !isEndChar(rest[i]))
            ++i;
        Notiz.Hervor = rest.first(i).toString();
        Notiz.Typ = i < rest.size() ? rest[i].unicode() : 0;
        if (Notiz.Typ != 0)
            Notiz.FNDaten = rest.sliced(i + 1).toString();
    } else {
        Notiz.FNDaten = rest.toString();
    }
}

// --- TNotizen -------------------------------------------------------------------------

void TNotizen::NbHinzu(const TNotiz &Notiz)
{
    if (Ungueltig) {
        SetzeFehler(feNotizenUngueltig);
        return;
    }
    NotizEintragen(Notiz);
}

void TNotizen::Loeschen(const TStelle &St)
{
    if (Ungueltig) {
        SetzeFehler(feNotizenUngueltig);
        return;
    }
    TStelle k;
    // When no key can be formed nothing is deleted, and the pending error tells the caller.
    if (schluessel(nmGemeinsam, St, k))
        loeschen(k);
}

void TNotizen::NzHoleNotiz(TNotizMode nm, const TStelle &St, TNotiz &Notiz)
{
    TStelle k;
    const QString *r = schluessel(nm, St, k) ? eintrag(k) : nullptr;
    if (r)
        EintragZerlegen(*r, Notiz);
    else
        Notiz.Clear();
    // Set last, because both branches above clear the note. Stelle holds the passage of the key,
    // which for a shared note has U 0, or kStelleUndefiniert when nothing was found.
    Notiz.NotizMode = nm;
}

QString TNotizen::NzHoleString(TNotiz &Notiz, const TStelle &St)
{
    NzHoleNotiz(nmGemeinsam, St, Notiz);
    if (!Notiz.FNDaten)
        return {};
    if (Notiz.Typ == kNotizDatei)
        return QStringLiteral("-> ") + *Notiz.FNDaten;
    return *Notiz.FNDaten;
}

QString TNotizen::NzHoleHervor(TNotiz &Notiz, const TStelle &St)
{
    NzHoleNotiz(nmSeparat, St, Notiz);
    return Notiz.Hervor;
}

bool TNotizen::EineDa(const TStelle &St)
{
    TStelle k;
    const QString *r = schluessel(nmGemeinsam, St, k) ? eintrag(k) : nullptr;
    if (!r || r->size() < 5)
        return false;
    // The whole content is searched, not just its first character, because a note's kind may
    // follow highlights. A record with highlights alone counts as no note.
    const QStringView s = upToNull(QStringView(*r).sliced(4));
    return s.contains(QChar(kNotizText)) || s.contains(QChar(kNotizDatei));
}

bool TNotizen::DaHervorhebung(const TStelle &St)
{
    // Highlights are filed under the passage itself and stand first in a record, so no key has to
    // be formed and one character decides.
    const QString *r = eintrag(St);
    return r && r->size() >= 5 && (*r)[4].unicode() == kNotizHervor;
}

void TNotizen::Suche(const TNotizSuchDaten &D, TOperatorenStellenListe &SL)
{
    if (HoleFehler() != 0)
        return;
    SL.FreeAll();
    SL.SetSLSorted(false);
    const bool exakt = D.CaseSensitive != 0;
    // Both sides are folded by asciiUpper, so "Gott" finds "GOTT" without case sensitivity, but
    // "ä" does not find "Ä".
    const QString such = exakt ? D.SearchText.left(250)
                               : asciiUpper(QStringView(D.SearchText).left(250));
    const bool eigene = FWerkMgr && FWerkMgr->DescIst(D.Ausgabe, tis2EigNotizen);
    LoescheFehler();
    TNotiz n;
    for (int i = 0; i < NotizenDaten.Count(); ++i) {
        EintragZerlegen(NotizenDaten.NbAtAsPChar(i), n);
        if (HoleFehler() != 0)
            return;
        TStelle st = n.Stelle;
        if (st.U != D.Ausgabe) {
            // Records of other slots count only when they are shared and the searched work does
            // not keep its own notes. Their standard book number is then turned into the number
            // used by that work.
            if (st.U != 0 || eigene || !FWerkMgr)
                continue;
            st.U = D.Ausgabe;
            st.B = FWerkMgr->BuchnrSpez(D.Ausgabe, st.B);
        }
        if (FWerkMgr)
            FWerkMgr->StelleOK(st);
        // Passages that the work does not contain are skipped. Clearing the error matters, since
        // the loop would otherwise stop at the next record.
        if (!FWerkMgr || HoleFehler() != 0) {
            LoescheFehler();
            continue;
        }
        if (!such.isEmpty()) {
            if (!n.FNDaten)
                continue;
            const QString text = exakt ? *n.FNDaten : asciiUpper(*n.FNDaten);
            if (!text.contains(such))
                continue;
        }
        // The number maps to the entry letter: 1 looks for "A", 2 for "B".
        if (D.Hervorhebung > 0 && !n.Hervor.contains(QChar(char16_t(D.Hervorhebung + 64))))
            continue;
        SL.PutLastEinzel(st);
    }
    SL.Bereinigen();
}

bool TNotizen::ZeileZuEintrag(const QString &Zeile, QString &Record)
{
    // There are four outcomes: true with a record, true with an empty record for a line to skip,
    // false with an error set, and false without one for a bad line that ImportBytes reports by
    // number.
    Record.clear();
    QString teil;
    qsizetype i = 0;
    bool hatEnde = false;
    char16_t ende = 0;
    while (i < Zeile.size()) {
        if (isEndChar(Zeile[i])) {
            hatEnde = true;
            break;
        }
        if (teil.size() == kStellenteilMax) {
            hatEnde = true; // the 81st character stands in for the kind
            break;
        }
        // Windows-1252 has U+201D at byte 0x94, where DOS code pages 437 and 850 have "ö", so book
        // names in such bytes can still be resolved. Only the passage part is changed, not the
        // note text.
        teil += Zeile[i].unicode() == 0x201D ? QChar(0x00F6) : Zeile[i];
        ++i;
    }
    if (hatEnde)
        ende = Zeile[i].unicode();
    if (!FWerkMgr) {
        SetzeFehlerMitText(feKeinWerk, teil);
        return false;
    }
    TStelle st = kStelleUndefiniert;
    st.U = StdU;
    TOperatorenStellenListe sl;
    FWerkMgr->NotizStringZuStelle(teil, st, sl);
    // When the text names several passages, the first one becomes the key.
    if (HoleFehler() == 0 && sl.Count() > 0)
        st = sl.GetAlsEinzel(0);
    if (HoleFehler() != 0) {
        GlobalFehlerText = GlobalFehlerText.get() + QStringLiteral(", ") + teil;
        return false;
    }
    // A line that starts with highlights is filed under its own passage, even if a text follows
    // them; other kinds go under the shared key where possible.
    const TNotizMode mode = (!hatEnde || ende == kNotizHervor) ? nmSeparat : nmGemeinsam;
    const TStelle k = SchluesselBilden(mode, st);
    if (HoleFehler() != 0) {
        GlobalFehlerText = GlobalFehlerText.get() + QStringLiteral(", ") + teil;
        return false;
    }
    // No kind character: the line holds no record.
    if (!hatEnde)
        return true;
    // A zero in place of the kind, or a long passage part followed by
    // something that is no kind character, would lose the rest of the line
    // or be written back as a line that cannot be read again: the line is
    // bad, and the file stays as it is.
    if (ende == 0 || !isEndChar(QChar(ende)))
        return false;
    // The whole rest of the line is kept: a long note is never cut.
    Record = SchluesselText(k);
    // The rest begins with the kind character, so the record has the same layout as those built by
    // NotizEintragen.
    Record += QStringView(Zeile).sliced(i);
    return true;
}

void TNotizen::ImportBytes(const QByteArray &Bytes, const QString &AName)
{
    NotizenDaten.Clear();
    TextEncoding enc = TextEncoding::Ansi;
    QString text = decodeText(Bytes, TextEncoding::Ansi, &enc);
    // A file that does not decode cleanly would be written back changed.
    bool kaputt = false;
    if (enc == TextEncoding::Utf8) {
        QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // Decoded a second time because this decoder reports invalid bytes. The first three bytes,
        // the length of the UTF-8 byte order mark, are left out.
        text = dec.decode(QByteArrayView(Bytes).sliced(3));
        kaputt = dec.hasError();
    } else if (enc == TextEncoding::Utf16LE || enc == TextEncoding::Utf16BE) {
        // Behind the two-byte mark UTF-16 needs an even number of bytes: a file of 7 bytes leaves
        // 5, so its last character is incomplete.
        kaputt = (Bytes.size() - 2) % 2 != 0;
    }
    if (kaputt) {
        SetzeFehlerMitText(feLesefehler, AName);
    } else {
        Encoding = enc;
        const QStringList zeilen = splitLines(text);
        for (qsizetype z = 1; z < zeilen.size(); ++z) {
            const QString &zeile = zeilen[z];
            if (zeile.isEmpty())
                continue;
            QString r;
            bool ok = ZeileZuEintrag(zeile, r);
            if (!ok && HoleFehler() != 0)
                break;
            if (ok && r.size() < 5)
                continue;
            try {
                ok = ok && NotizenDaten.NbHinzuSpeicherdaten(r);
            } catch (const std::bad_alloc &) {
                ok = false;
            }
            if (!ok) {
                SetzeFehlerMitText(feNotizenZeile,
                                   QString::number(z + 1) + QStringLiteral(":") + zeile);
                break;
            }
        }
    }
    // Records read before the failure remain readable, but export is refused, so the partial set
    // cannot replace the complete file.
    Ungueltig = HoleFehler() != 0;
    if (HoleFehler() == feDateiFehlt)
        LoescheFehler();
}

void TNotizen::Import(const QString &AName)
{
    const QString name = AName.isEmpty() ? FNotizDateiname : AName;
    NotizenDaten.Clear();
    FNotizDateiname = name;
    GlobalFehlerText = name;
    if (name.isEmpty())
        return;
    switch (NotizDateiZustand(name)) {
    case TNotizDateiZustand::Fehlt:
        // The name is already remembered and no error is set, so a later export without a name
        // creates this file.
        return; // no notes yet
    case TNotizDateiZustand::Unerreichbar:
        SetzeFehlerMitText(feLesefehler, name);
        Ungueltig = true;
        return;
    case TNotizDateiZustand::Da:
        break;
    }
    QByteArray bytes;
    if (!readFileBytes(name, bytes)) {
        SetzeFehlerMitText(feLesefehler, name);
        Ungueltig = true;
        return;
    }
    ImportBytes(bytes, name);
}

QByteArray TNotizen::ExportBytes() const
{
    QString out = QString::fromUtf16(kNotizDateiKopf) + QStringLiteral("\r\n");
    if (!FWerkMgr && NotizenDaten.Count() > 0) {
        SetzeFehler(feKeinWerk);
        return {};
    }
    for (int i = 0; i < NotizenDaten.Count(); ++i) {
        const QString &r = NotizenDaten.NbAtAsPChar(i);
        // The file holds the passage as text rather than the stored key. If one passage cannot be
        // written, the result is empty and the error stays set, which Export must test before it
        // writes.
        const QString stelle = FWerkMgr->StelleZuNotizString(SchluesselStelle(r));
        if (HoleFehler() != 0)
            return {};
        out += stelle;
        out += QStringView(r).sliced(4);
        out += QStringLiteral("\r\n");
    }
    // Output is UTF-8 whatever encoding was read.
    return encodeText(out, TextEncoding::Utf8, true);
}

void TNotizen::Export(const QString &AName)
{
    if (Ungueltig) {
        SetzeFehler(feNotizenUngueltig);
        return;
    }
    if (!AName.isEmpty())
        FNotizDateiname = AName;
    if (FNotizDateiname.isEmpty())
        return;
    LoescheFehler();
    const QByteArray bytes = ExportBytes();
    // Returning here leaves the existing file as it was.
    if (HoleFehler() != 0)
        return;
    NotizDateiSchreiben(FNotizDateiname, bytes);
}

// --- files ----------------------------------------------------------------------------

QString NotizBackupName(const QString &Datei)
{
    const QFileInfo fi(Datei);
    const QString ext = fi.suffix();
    // The extension loses its last letter behind a tilde: "vesk.anm" becomes "vesk.~an", and a
    // name without extension just gains ".~".
    const QString basis = ext.isEmpty() ? Datei : Datei.left(Datei.size() - ext.size() - 1);
    return basis + QStringLiteral(".~") + ext.left(std::max<qsizetype>(0, ext.size() - 1));
}

bool NotizDateiSchreiben(const QString &Datei, const QByteArray &Bytes)
{
    const QString ordner = QFileInfo(Datei).absolutePath();
    if (!QFileInfo(ordner).isDir())
        QDir().mkdir(ordner); // one level: the notes folder of a first start
    // The backup is made beside the old file, which stays in place until the
    // new one replaces it in one step; failures here are of no consequence.
    platform::ReplaceFileOptions optionen;
    optionen.beforeReplace = [&] {
        const QString backup = NotizBackupName(Datei);
        // link fails when its target exists, so the previous backup goes first. The link keeps the
        // old content reachable once the new file takes over the name; copying serves where hard
        // links are not possible.
        QFile::remove(backup);
        if (QFileInfo::exists(Datei)) {
            const QByteArray a = QFile::encodeName(Datei), b = QFile::encodeName(backup);
            if (::link(a.constData(), b.constData()) != 0)
                QFile::copy(Datei, backup);
        }
    };
    if (const int fehler = platform::replaceFileContent(Datei, Bytes, optionen)) {
        SetzeDateiFehler(feSchreibfehler, Datei, fehler);
        return false;
    }
    LoescheFehler();
    return true;
}
