/*
 * Binds to one work, keeps the current passage in St and a copy of its records in VText, and
 * answers by scanning that copy. SetLiedNr, SetStueckNr and the moves change St and then reload
 * VText through fuelleText; the const getters do not reload, so code that writes St directly must
 * call AktNr before reading. Two scanners do the searching: one returns at most 255 bytes without
 * the separator, the other longer records with their ending byte. The getters for verses, refrain,
 * control, appendix and chord records differ in prefix and stripping.
 */
#include "songs/model/song_book_reader.h"

#include "songs/model/finished_song.h"

#include "core/code_pages.h"
#include "core/vocabulary/last_error.h"

#include <cstdio>

namespace {
std::string toStd(const QByteArray &a) { return std::string(a.constData(), std::size_t(a.size())); }

QByteArray toQ(const std::string &s) { return QByteArray(s.data(), qsizetype(s.size())); }

const std::string kLeer;
} // namespace

std::string liedTrim(const std::string &s)
{
    std::size_t b = 0, e = s.size();
    // The unsigned cast matters: where char is signed, the byte A7 of a refrain mark would be
    // negative and be trimmed like a blank.
    while (b < e && uint8_t(s[b]) <= 32)
        ++b;
    while (e > b && uint8_t(s[e - 1]) <= 32)
        --e;
    return s.substr(b, e - b);
}

TLiedDatenLeser::TLiedDatenLeser(const QString &Verzeichnis, const QString &Name)
{
    if (HoleFehler() != 0)
        return;
    if (GlobalLiedWerkMgr)
        Liedobj = GlobalLiedWerkMgr->CreateWerk(Name, Verzeichnis, 0);
    if (Liedobj) {
        Liedobj->DebugString = QStringLiteral("CreateWerk ") + Verzeichnis + QLatin1Char('#')
                               + Name;
        Werk = Liedobj.get();
        // Werk and Liedwerk point into the object Liedobj owns; Liedwerk stays null for a work
        // that is no song book.
        Liedwerk = dynamic_cast<ILiedWerk *>(Liedobj.get());
    }
    // An unopened index is tolerated. It must be cleared before the next test, or VText would stay
    // unset and the reader without text.
    if (HoleFehler() == feIndexNichtGeoeffnet)
        LoescheFehler();
    if (HoleFehler() == 0) {
        if (Werk)
            VText = std::make_unique<std::string>();
        else
            SetzeFehler(feKeinSpeicher);
    }
}

TLiedDatenLeser::~TLiedDatenLeser() = default;

const std::string &TLiedDatenLeser::text() const { return VText ? *VText : kLeer; }

void TLiedDatenLeser::fuelleText()
{
    // The verse text buffer of the engine holds 37,392 characters.
    if (Werk && VText)
        *VText = toStd(Werk->HoleStelleInhaltEinzelA(St).left(37392));
}

void TLiedDatenLeser::SetLiedNr(const std::string &Nr)
{
    // Everything from the first bar on is dropped: "12|3" looks up "12".
    std::string n = Nr.substr(0, Nr.find('|'));
    GlobalFehlerText = ansiToUnicode(toQ(n));
    if (!Liedwerk) {
        SetzeFehler(feZahlUngueltig);
        return;
    }
    QByteArray angepasst = Liedwerk->AngabeAnpassen(toQ(n));
    TStelle neu = Liedwerk->HoleStelleAnhandNr(angepasst);
    // St is assigned only after this test, so a failed lookup keeps the old song and its text.
    if (HoleFehler() != 0) {
        SetzeFehler(feZahlUngueltig);
        return;
    }
    St = neu;
    fuelleText();
}

void TLiedDatenLeser::SetStueckNr(const std::string &Nr)
{
    StelleAusNummerntext(ansiToUnicode(toQ(Nr)), St);
    fuelleText();
}

std::string TLiedDatenLeser::AktNr()
{
    fuelleText();
    return HoleLiedNrFuerStelle();
}

std::string TLiedDatenLeser::bewegt(void (ILiedBuchText::*schritt)(TStelle &))
{
    if (Werk) {
        (Werk->*schritt)(St);
        // A failed move does not reach the caller as an error: it is cleared and leaves bit 0 set
        // in LiedDiagnose.
        if (HoleFehler() != 0) {
            LoescheFehler();
            LiedDiagnose |= 0x1;
        }
    }
    return AktNr();
}

std::string TLiedDatenLeser::FirstNr() { return bewegt(&ILiedBuchText::FirstStelle); }

std::string TLiedDatenLeser::NextNr() { return bewegt(&ILiedBuchText::NextVers); }

std::string TLiedDatenLeser::PrevNr() { return bewegt(&ILiedBuchText::PrevVers); }

// Nr counts matching records from 1: among xA, yB, xC the prefix x with Nr 2 gives xC.
std::string TLiedDatenLeser::HoleStringAnhandAnfang(const std::string &Anfang, uint32_t Nr) const
{
    const std::string &t = text();
    std::string result;
    uint32_t count = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        // A longer record loses its tail, including the separator, which is why the removal below
        // tests for it first.
        if (result.size() < 255)
            result += t[i];
        if (t[i] == LiedSatzEnde || i + 1 == t.size()) {
            if (result.compare(0, Anfang.size(), Anfang) == 0 && result.size() >= Anfang.size()) {
                if (++count == Nr) {
                    if (!result.empty() && result.back() == LiedSatzEnde)
                        result.pop_back();
                    return result;
                }
            }
            result.clear();
        }
    }
    return {};
}

std::string TLiedDatenLeser::HoleStringAnhandAnfangOA(const std::string &Anfang, uint32_t Nr) const
{
    std::string r = HoleStringAnhandAnfang(Anfang, Nr);
    return r.size() >= Anfang.size() ? r.substr(Anfang.size()) : std::string();
}

std::string TLiedDatenLeser::HoleStringAnhandAnfangP(const std::string &Anfang, uint32_t Nr) const
{
    const std::string &t = text();
    // The prefix counts as a zero-terminated text.
    const std::string prefix = Anfang.substr(0, Anfang.find('\0'));
    std::string rec;
    uint32_t count = 0;
    const std::size_t room = LiedPufferGroesse - 1;
    for (std::size_t i = 0; i <= t.size(); ++i) {
        // The text counts as ending with a separator.
        const char c = i < t.size() ? t[i] : LiedSatzEnde;
        if (rec.size() < room)
            rec += c;
        if (c == LiedSatzEnde || c == '\0') {
            if (rec.compare(0, prefix.size(), prefix) == 0 && rec.size() >= prefix.size()
                && ++count == Nr)
                return rec;
            rec.clear();
            if (c == '\0' && i < t.size())
                continue;
        }
    }
    return {};
}

// Strips the leading tab and the bytes of value 1 but keeps the ending byte, so a verse without
// words is still not empty and VersAnzahl does not stop at it.
std::string TLiedDatenLeser::HoleStrophe(uint32_t Nr) const
{
    std::string r = HoleStringAnhandAnfangP(std::string(1, LiedStrophe), Nr);
    if (r.empty())
        return r;
    r.erase(0, 1);
    std::string out;
    out.reserve(r.size());
    for (char c : r)
        if (c != '\x01')
            out += c;
    return out;
}

std::string TLiedDatenLeser::HoleKehrvers() const
{
    std::string R = liedTrim(HoleStringAnhandAnfangP(std::string{LiedStrophe, LiedKehrvers}, 1));
    if (R.empty())
        return {};
    // After trimming, the refrain mark and the two bytes behind it are cut: "§xyAmen" becomes
    // "§<Amen>§".
    std::string block = std::string{LiedKehrvers, '<'}
                        + (R.size() > 3 ? R.substr(3) : std::string())
                        + std::string{'>', LiedKehrvers};
    return block;
}

std::string TLiedDatenLeser::HoleStropheMitKehrvers(uint32_t Nr) const
{
    std::string dest = liedTrim(HoleStrophe(Nr));
    std::string block = HoleKehrvers();
    if (block.empty())
        return dest;
    const std::string marke{LiedKehrvers, LiedKehrvers};
    // Only the first doubled mark is filled: "A §§ B" becomes "A §<Amen>§ B".
    auto p = dest.find(marke);
    if (p != std::string::npos)
        dest.replace(p, marke.size(), block);
    return dest;
}

// Refrain records share the tab prefix and so use up numbers: for verse, refrain, verse the result
// is 2, yet the second verse is HoleStrophe(3).
uint32_t TLiedDatenLeser::VersAnzahl() const
{
    uint32_t n = 0;
    for (uint32_t i = 1; i <= 99; ++i) {
        std::string s = HoleStrophe(i);
        if (s.empty())
            break;
        if (s[0] != '@' && s[0] != LiedKehrvers)
            ++n;
    }
    return n;
}

std::string TLiedDatenLeser::Steuer(uint32_t Nr) const
{
    return HoleStringAnhandAnfangOA(std::string{LiedSteuer, '>'}, Nr);
}

std::string TLiedDatenLeser::AnhangNr(uint32_t Nr) const
{
    return HoleStringAnhandAnfangOA(std::string(1, LiedAnhang), Nr);
}

std::string TLiedDatenLeser::AnhangAnfang(const std::string &Anfang) const
{
    // Anfang stays in the answer; only the marker byte is cut.
    std::string r = HoleStringAnhandAnfang(std::string(1, LiedAnhang) + Anfang, 1);
    return r.empty() ? r : r.substr(1);
}

uint32_t TLiedDatenLeser::AnhangAnzahl() const
{
    uint32_t n = 0;
    while (n < 99 && !AnhangNr(n + 1).empty())
        ++n;
    return n;
}

namespace {
std::string guitarPrefix(uint32_t Nr)
{
    char buf[16];
    // Pads to two digits: 3 gives "03".
    std::snprintf(buf, sizeof buf, "%2.2u", Nr);
    return std::string(1, LiedGitarre) + buf;
}
} // namespace

std::string TLiedDatenLeser::Gitarren(uint32_t Nr) const
{
    std::string r = HoleStringAnhandAnfang(guitarPrefix(Nr), 1);
    // Cuts the mark, two digits and the byte behind them. The 255-byte limit applies here, while
    // GitarrenP allows longer records.
    return r.size() > 4 ? r.substr(4) : std::string();
}

std::string TLiedDatenLeser::GitarrenP(uint32_t Nr) const
{
    return HoleStringAnhandAnfangP(guitarPrefix(Nr), 1);
}

std::string TLiedDatenLeser::HoleLiedNrFuerStelle() const
{
    // The work gets the loaded records, not St, so the number belongs to the last reload.
    return Liedwerk ? liedKurztext(toStd(Liedwerk->HoleLiednrFuerStelle(toQ(text()))))
                    : std::string();
}

std::string TLiedDatenLeser::HoleLiedNrFuerDruck() const
{
    return Liedwerk ? liedKurztext(toStd(Liedwerk->HoleLiednrFuerDruck(toQ(text()))))
                    : std::string();
}

std::string TLiedDatenLeser::HoleLiedTitel() const
{
    return Liedwerk ? liedKurztext(toStd(Liedwerk->HoleLiedTitel(toQ(text())))) : std::string();
}

std::string TLiedDatenLeser::HoleCopyright() const
{
    return Liedwerk ? liedKurztext(toStd(Liedwerk->HoleCopyright(toQ(text()), St))) : std::string();
}
