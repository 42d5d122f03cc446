#include "textengine/references/reference_parser.h"

#include "core/code_pages.h"
#include "core/vocabulary/last_error.h"

#include <algorithm>
#include <cstring>

namespace {

TKonventionInfo buildConvention(char kapVers, char aufz)
{
    TKonventionInfo k;
    k.Prefix = '.';
    for (char c : {kapVers, ':'})
        k.KapVersTrenner.Einschliessen(uint8_t(c));
    for (char c : {'+', aufz, ';'})
        k.Strichpunkt.Einschliessen(uint8_t(c));
    for (char c : {'+', aufz, ':', ';'})
        k.Aufzaehlung.Einschliessen(uint8_t(c));
    k.Bereich.Einschliessen('-');
    return k;
}

const TKonventionInfo kKonvention[kKonventionen] = {
    buildConvention(',', '.'),
    buildConvention('.', ','),
    buildConvention('.', ','),
};

constexpr int kKeinFehler = 0;

bool isSkipped(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '(' || c == ')'; }

} // namespace

const TKonventionInfo &KonventionInfo(int Nr)
{
    return kKonvention[(Nr >= 1 && Nr <= kKonventionen) ? Nr - 1 : 0];
}

// The scanner and the reference reader of one parse.
class ReferenceScanner {
public:
    enum class Typ {
        Ende,
        Buch,
        KapWort,
        VersWort,
        Wort,
        Zahl,
        KVTrenner,
        Strichpunkt,
        Bereich,
        Zeichen,
        Fehler
    };

    struct Element {
        Typ typ = Typ::Ende;
        int64_t zahl = 0;
        uint8_t buch = 0;
        char zeichen = 0;
        QByteArray wort;
        // A lookup that failed: applied when the element stands where a book
        // could be.
        int32_t fehler = kKeinFehler;
        QString fehlerText;
        uint32_t ende = 0;
    };

    ReferenceScanner(TIpretTextObjekt &w, TOperatorenStellenListe &sl) : W(w), SL(sl) {}

    bool parse(TStelle &def, QByteArray &rest)
    {
        const QByteArray text = QByteArray::fromRawData(W.S.Speicher, qsizetype(W.S.Laenge));
        if (ueberspringe(0) >= W.S.Laenge)
            return true; // nothing but blanks
        bool kapErwartet = false;
        for (;;) {
            const uint32_t start = W.S.Index;
            if (!liesBereich(def, kapErwartet)) {
                rest = text.mid(start).left(255);
                return false;
            }
            const uint32_t p = ueberspringe(W.S.Index);
            if (p < W.S.Laenge && W.Ki->Aufzaehlung.Enthaelt(uint8_t(text[p]))) {
                kapErwartet = text[p] == ';';
                W.S.Index = p + 1;
                continue;
            }
            if (p < W.S.Laenge) {
                rest = text.mid(p).left(255);
                SetzeFehlerMitText(feAngabeUnvollstaendig, ansiToUnicode(rest));
                return false;
            }
            rest.clear();
            return true;
        }
    }

private:
    TIpretTextObjekt &W;
    TOperatorenStellenListe &SL;
    mutable Element FCache;
    mutable uint32_t FCachePos = UINT32_MAX;

    char an(uint32_t i) const { return W.S.Speicher[i]; }

    uint32_t ueberspringe(uint32_t i) const
    {
        while (i < W.S.Laenge && isSkipped(an(i)))
            ++i;
        return i;
    }

    bool istWortzeichen(uint32_t i) const
    {
        return i < W.S.Laenge && W.UpBuchstMitUnterstrich(uint8_t(an(i))) != 0;
    }

    bool istZiffer(uint32_t i) const { return i < W.S.Laenge && an(i) >= '0' && an(i) <= '9'; }

    uint32_t wortEnde(uint32_t i, QByteArray &wort) const
    {
        wort.clear();
        while (istWortzeichen(i)) {
            wort.append(char(W.UpBuchstMitUnterstrich(uint8_t(an(i)))));
            ++i;
        }
        return i;
    }

    uint32_t zahlEnde(uint32_t i, int64_t &zahl) const
    {
        zahl = 0;
        while (istZiffer(i)) {
            zahl = std::min<int64_t>(zahl * 10 + (an(i) - '0'), 1000000000);
            ++i;
        }
        return i;
    }

    // One "." after a book or keyword is part of it.
    uint32_t punktDanach(uint32_t i) const
    {
        const uint32_t p = ueberspringe(i);
        return (p < W.S.Laenge && an(p) == '.') ? p + 1 : i;
    }

    uint8_t suche(const QByteArray &wort, int64_t n, int32_t &fehler, QString &text) const
    {
        const uint8_t b = SucheBuchInListe(*W.AktMinMaxBuchListe, wort,
                                           int(std::min<int64_t>(n, 1000)), W.BuchstabenTab);
        if (b != 0)
            return b;
        fehler = HoleFehler();
        text = GlobalFehlerText.get();
        if (fehler == kKeinFehler)
            fehler = feAngabeBuchUnbekannt;
        LoescheFehler();
        return b;
    }

    static bool keinBuchwort(const QByteArray &w)
    {
        return w == "F" || w == "FF" || w == "A" || w == "B" || w == "C" || w == "AB" || w == "G";
    }

    // The element at the scanner's position; the one computed last is kept,
    // since references look at the same element several times.
    const Element &naechstes() const
    {
        if (FCachePos != W.S.Index) {
            FCache = berechne();
            FCachePos = W.S.Index;
        }
        return FCache;
    }

    Element berechne() const
    {
        Element e;
        const uint32_t p = ueberspringe(W.S.Index);
        e.ende = p;
        if (p >= W.S.Laenge)
            return e;
        if (istWortzeichen(p)) {
            e.ende = wortEnde(p, e.wort);
            int32_t fehler = 0;
            QString text;
            const uint8_t b = suche(e.wort, 0, fehler, text);
            if (b != 0) {
                e.typ = Typ::Buch;
                e.buch = W.BuchnrSpez(b);
                e.ende = punktDanach(e.ende);
            } else if (fehler == 55 || fehler == 56) {
                e.typ = Typ::Fehler;
                e.fehler = fehler;
                e.fehlerText = text;
            } else if (e.wort == "KAP" || e.wort == "CHAP") {
                e.typ = Typ::KapWort;
                e.ende = punktDanach(e.ende);
            } else if (e.wort == "V" || e.wort == "VERS" || e.wort == "VERSE") {
                e.typ = Typ::VersWort;
                e.ende = punktDanach(e.ende);
            } else {
                e.typ = Typ::Wort;
            }
            return e;
        }
        if (istZiffer(p)) {
            e.typ = Typ::Zahl;
            e.ende = zahlEnde(p, e.zahl);
            uint32_t q = ueberspringe(e.ende);
            if (q < W.S.Laenge && an(q) == W.Ki->Prefix)
                q = ueberspringe(q + 1);
            if (istWortzeichen(q)) {
                QByteArray wort;
                const uint32_t wEnde = wortEnde(q, wort);
                if (!keinBuchwort(wort)) {
                    int32_t fehler = 0;
                    QString text;
                    const uint8_t b = suche(wort, e.zahl, fehler, text);
                    if (b != 0) {
                        e.typ = Typ::Buch;
                        e.buch = W.BuchnrSpez(b);
                        e.ende = punktDanach(wEnde);
                    } else {
                        e.fehler = fehler;
                        e.fehlerText = text;
                    }
                }
            }
            return e;
        }
        e.zeichen = an(p);
        e.ende = p + 1;
        const auto c = uint8_t(e.zeichen);
        if (W.Ki->KapVersTrenner.Enthaelt(c))
            e.typ = Typ::KVTrenner;
        else if (W.Ki->Strichpunkt.Enthaelt(c))
            e.typ = Typ::Strichpunkt;
        else if (W.Ki->Bereich.Enthaelt(c))
            e.typ = Typ::Bereich;
        else
            e.typ = Typ::Zeichen;
        return e;
    }

    void lies(const Element &e) { W.S.Index = e.ende; }

    static bool fehler(int32_t nr, const QString &text = QString())
    {
        if (text.isEmpty())
            SetzeFehler(nr);
        else
            SetzeFehlerMitText(nr, text);
        return false;
    }

    bool kapitel(TStelle &st, int64_t n) const
    {
        if (n > 255)
            return fehler(feKapitelZuGross);
        st.K = uint8_t(n);
        return true;
    }

    bool vers(TStelle &st, int64_t n) const
    {
        if (n > 255)
            return fehler(feVersZuGross);
        st.V = uint8_t(n);
        return true;
    }

    // After a chapter: an optional separator, then the verse (255 when none).
    bool trennerUndVers(TStelle &st, bool &kapErwartet, bool &versGelesen)
    {
        Element e = naechstes();
        st.V = 255;
        if (e.typ != Typ::KVTrenner)
            return true;
        lies(e);
        kapErwartet = false;
        e = naechstes();
        if (e.typ != Typ::Zahl)
            return true;
        lies(e);
        versGelesen = true;
        return vers(st, e.zahl);
    }

    bool kapitelTrennerVers(TStelle &st, bool &kapErwartet, bool &versGelesen)
    {
        const Element e = naechstes();
        st.K = 255;
        if (e.typ == Typ::Zahl) {
            lies(e);
            if (!kapitel(st, e.zahl))
                return false;
        }
        return trennerUndVers(st, kapErwartet, versGelesen);
    }

    bool buchstabenKapitel(TStelle &st, char c, bool &kapErwartet, bool &versGelesen)
    {
        if (c < 'A' || c > 'F')
            return fehler(feKapitelZuGross);
        st.K = uint8_t(201 + (c - 'A'));
        return trennerUndVers(st, kapErwartet, versGelesen);
    }

    bool nachBuch(TStelle &st, bool &kapErwartet, bool &versGelesen)
    {
        const int std = W.BuchnrStd(st.B);
        if (std == 17 || std == 47 || std == 48) {
            const Element e = naechstes();
            if (e.typ == Typ::Wort && e.wort.size() == 1) {
                lies(e);
                return buchstabenKapitel(st, e.wort[0], kapErwartet, versGelesen);
            }
            return kapitelTrennerVers(st, kapErwartet, versGelesen);
        }
        if (std == 81) {
            const Element e = naechstes();
            if (e.typ == Typ::Zahl) {
                lies(e);
                versGelesen = true;
                return kapitel(st, e.zahl / 100) && vers(st, e.zahl % 100);
            }
            st.K = 0;
            st.V = 1;
            return true;
        }
        if (W.NurVersAngabe(st.B)) {
            uint8_t kMin = 255, kMax = 255;
            W.HoleKapitelBereich(kMin, kMax, st.B);
            if (HoleFehler() != 0)
                return false;
            st.K = kMin == kMax ? kMin : 255;
            st.V = 255;
            Element e = naechstes();
            if (e.typ != Typ::Zahl)
                return true;
            lies(e);
            const int64_t n = e.zahl;
            const uint32_t zurueck = W.S.Index;
            e = naechstes();
            if (e.typ == Typ::KVTrenner) {
                lies(e);
                const Element m = naechstes();
                if (m.typ == Typ::Zahl) {
                    lies(m);
                    versGelesen = true;
                    kapErwartet = false;
                    return kapitel(st, n) && vers(st, m.zahl);
                }
                W.S.Index = zurueck;
            }
            versGelesen = true;
            return vers(st, n);
        }
        return kapitelTrennerVers(st, kapErwartet, versGelesen);
    }

    bool liesReferenzInnen(TStelle &st, bool &kapErwartet, bool &versGelesen)
    {
        const Element e = naechstes();
        switch (e.typ) {
        case Typ::Ende:
            return fehler(50);
        case Typ::Wort:
            if (e.wort.size() == 1) {
                lies(e);
                return buchstabenKapitel(st, e.wort[0], kapErwartet, versGelesen);
            }
            return fehler(feAngabeBuchUnbekannt, ansiToUnicode(e.wort));
        case Typ::Fehler:
            return fehler(e.fehler, e.fehlerText);
        case Typ::Zahl: {
            lies(e);
            if (e.fehler != kKeinFehler)
                return fehler(e.fehler, e.fehlerText);
            const int64_t n = e.zahl;
            const uint32_t zurueck = W.S.Index;
            const Element t = naechstes();
            if (t.typ == Typ::KVTrenner) {
                lies(t);
                const Element m = naechstes();
                if (m.typ == Typ::Zahl) {
                    lies(m);
                    if (W.NurVersAngabe(st.B))
                        return fehler(feAngabeNurVerse);
                    versGelesen = true;
                    kapErwartet = false;
                    return kapitel(st, n) && vers(st, m.zahl);
                }
                kapErwartet = false;
                (void)zurueck;
            }
            if (!kapErwartet || W.NurVersAngabe(st.B)) {
                versGelesen = true;
                return vers(st, n);
            }
            st.V = 255;
            return kapitel(st, n);
        }
        case Typ::Buch:
        case Typ::KapWort:
            lies(e);
            if (e.typ == Typ::Buch)
                st.B = e.buch;
            return nachBuch(st, kapErwartet, versGelesen);
        case Typ::VersWort: {
            lies(e);
            const Element n = naechstes();
            if (n.typ != Typ::Zahl)
                return fehler(feAngabeVersFehlt);
            lies(n);
            versGelesen = true;
            return vers(st, n.zahl);
        }
        default:
            return fehler(feAngabeUngueltigesZeichen);
        }
    }

    // One passage, starting from st.
    bool liesReferenz(TStelle &st, bool &kapErwartet)
    {
        const uint32_t start = W.S.Index;
        bool versGelesen = false;
        QString suffix(QLatin1Char(' '));
        bool ok = liesReferenzInnen(st, kapErwartet, versGelesen);
        if (ok && versGelesen) {
            const Element e = naechstes();
            if (e.typ == Typ::Wort && e.wort.size() == 1 && e.wort[0] >= 'A' && e.wort[0] <= 'Z'
                && e.wort[0] != 'F') {
                lies(e);
                suffix = QChar(QLatin1Char(char(e.wort[0] + ('a' - 'A'))));
            }
        }
        if (!ok || HoleFehler() != 0) {
            W.S.Index = start;
            return false;
        }
        W.StelleKorrigieren(st, suffix);
        if (HoleFehler() == 0 && st.B != 255 && st.K != 255 && st.V != 255)
            W.StelleOK(st);
        if (HoleFehler() != 0) {
            W.S.Index = start;
            return false;
        }
        return true;
    }

    bool istWort(const Element &e, const char *w) const
    {
        return e.typ == Typ::Wort && e.wort == w;
    }

    void ueberspringeWorte(std::initializer_list<const char *> worte)
    {
        for (const char *w : worte) {
            const Element e = naechstes();
            if (istWort(e, w))
                lies(e);
        }
    }

    bool testament(const Element &e, TTestament &t) const
    {
        if (e.typ != Typ::Wort)
            return false;
        const QByteArray &w = e.wort;
        if (w == "AT" || w == "SZ" || w == "OT")
            t = tmtAT;
        else if (w == "DAP" || w == "DC" || w == "APO")
            t = tmtAp;
        else if (w == "NT" || w == "NZ")
            t = tmtNT;
        else
            return false;
        return true;
    }

    void ersterVers(TStelle &st)
    {
        if (st.K == 255)
            W.FirstKapitel(st);
        if (HoleFehler() == 0 && st.V == 255)
            W.FirstVers(st);
    }

    void letzterVers(TStelle &st)
    {
        if (st.K == 255)
            W.LastKapitel(st);
        if (HoleFehler() == 0 && st.V == 255)
            W.LastVers(st);
    }

    bool liesBereichInnen(TStelle &def, bool &kapErwartet)
    {
        Element e = naechstes();
        TTestament t = tmtUndef;
        if (testament(e, t)) {
            lies(e);
            TStellenBereich sb{def, def};
            W.HoleTestament(t, sb);
            if (HoleFehler() != 0 || !W.StelleOK(sb.Von) || !W.StelleOK(sb.Bis))
                return false;
            SL.StelleBereichDazu(sb);
            def = sb.Bis;
            return true;
        }
        TStelle von = def;
        if (!liesReferenz(von, kapErwartet))
            return false;
        TStelle bis = von;
        bool mitEnde = false;
        e = naechstes();
        if (istWort(e, "F")) {
            lies(e);
            if (von.V != 255) {
                W.NextVers(bis);
                mitEnde = true;
            } else if (von.K != 255) {
                W.FirstVers(von);
                if (HoleFehler() != 0)
                    return false;
                bis = von;
                W.NextKapitel(bis);
                if (HoleFehler() == feKeinWeiteres) {
                    LoescheFehler();
                    bis = von;
                }
                bis.V = 255;
                mitEnde = true;
            }
            if (HoleFehler() == feKeinWeiteres) {
                LoescheFehler();
                bis = von;
            }
            if (HoleFehler() != 0)
                return false;
            const Element punkt = naechstes();
            if (punkt.zeichen == '.' && (punkt.typ != Typ::Buch && punkt.typ != Typ::Wort)) {
                const uint32_t vorher = W.S.Index;
                lies(punkt);
                if (naechstes().typ == Typ::Zahl)
                    W.S.Index = vorher;
            }
        }
        ueberspringeWorte({"FF", "A", "B", "C", "AB", "G"});
        e = naechstes();
        if (e.typ == Typ::Bereich) {
            lies(e);
            bool flag = kapErwartet || von.V == 255;
            bis = von;
            if (!liesReferenz(bis, flag))
                return false;
            kapErwartet = flag;
            mitEnde = true;
            ueberspringeWorte({"F", "FF", "A", "B", "C"});
        }
        if (von.B == 255 || bis.B == 255)
            return fehler(feAngabeKapitelNichtErlaubt);
        if (mitEnde) {
            ersterVers(von);
            if (HoleFehler() == 0)
                letzterVers(bis);
        } else {
            const TStelle roh = von;
            ersterVers(von);
            bis = roh;
            if (HoleFehler() == 0)
                letzterVers(bis);
        }
        if (HoleFehler() != 0)
            return false;
        if (von.B == 255 || von.K == 255)
            return fehler(feAngabeKapitelNichtErlaubt);
        SL.StelleBereichDazu(TStellenBereich{von, bis});
        def = bis;
        return true;
    }

    bool liesBereich(TStelle &def, bool &kapErwartet)
    {
        const uint32_t start = W.S.Index;
        if (liesBereichInnen(def, kapErwartet) && HoleFehler() == 0)
            return true;
        if (HoleFehler() == 0)
            SetzeFehler(feAngabeUngueltigesZeichen);
        W.S.Index = start;
        return false;
    }
};

// --- TIpretTextObjekt --------------------------------------------------------------

void TIpretTextObjekt::Create(IWerkMgr *AWerkMgr, const QString &Pfad, bool RW, PBibDesc ADesc)
{
    IndexingTextWork::Create(AWerkMgr, Pfad, RW, ADesc);
    BuchstabenTab = HoleBuchstabenTab();
    AktMinMaxBuchListe = &FallbackBuchListe();
    AktMinMaxHash = &AktMinMaxBuchListe->Hash;
    Ki = &KonventionInfo(AktKonvention);
}

const uint8_t *TIpretTextObjekt::HoleBuchstabenTab() { return StandardBuchstabenTab(); }

void TIpretTextObjekt::UpString(QByteArray &S) const
{
    for (char &c : S)
        c = char(UpBuchst(uint8_t(c)));
}

void TIpretTextObjekt::UpStringMitUnterstrich(QByteArray &S) const
{
    for (char &c : S)
        c = char(UpBuchstMitUnterstrich(uint8_t(c)));
}

void TIpretTextObjekt::bereinigen(QByteArray &T) const
{
    const qsizetype klammer = T.indexOf('[');
    if (klammer >= 0)
        T.truncate(klammer);
    if (T.contains(':') && (T.startsWith("V.") || T.startsWith("Kap.")))
        T.remove(0, T.indexOf(':') + 1);
    while (T.contains("  "))
        T.replace("  ", " ");
    for (const char *weg : {"z.B.", "Z.B.", "Vgl.", "vgl.", "->", "u. \xF6."})
        T.replace(weg, "");
    if (T.size() >= 4) {
        for (qsizetype i = 1; i <= T.size() - 3; ++i) {
            if (uint8_t(T[i]) == 150)
                T[i] = '-';
            else if (T[i] == ' ' && UpBuchst(uint8_t(T[i - 1])) != 0
                     && UpBuchst(uint8_t(T[i + 1])) != 0 && UpBuchst(uint8_t(T[i + 2])) != 0)
                T[i] = '_';
        }
    }
}

bool TIpretTextObjekt::einParse(const QByteArray &Text, TStelle &Default, int Kv,
                                TOperatorenStellenListe &SL, QByteArray &Rest)
{
    S.Speicher = Text.constData();
    S.Laenge = uint32_t(Text.size());
    S.Index = 0;
    S.Mode = 0;
    AktKonvention = uint8_t(Kv != 0 ? Kv : DefaultKonvention());
    Ki = &KonventionInfo(AktKonvention);
    AktMinMaxHash = &AktMinMaxBuchListe->Hash;
    ReferenceScanner scanner(*this, SL);
    const bool ok = scanner.parse(Default, Rest);
    S.Speicher = nullptr;
    S.Laenge = 0;
    S.Index = 0;
    return ok && HoleFehler() == 0;
}

void TIpretTextObjekt::AnsiStAngabe2Liste(QByteArray &Text, TStelle &Default, int Kv,
                                          TOperatorenStellenListe &SL)
{
    const uint8_t *werkTab = HoleBuchstabenTab();
    BuchstabenTab = werkTab;
    bereinigen(Text);
    const QByteArray bereinigt = Text;

    const TMinMaxBuchListe *eigene = FDesc ? EigeneBuchListe(FDesc->Sprache) : nullptr;
    const TMinMaxBuchListe *oberflaeche = TLowLang::SprachDesc
                                              ? EigeneBuchListe(TLowLang::SprachDesc->Sprache)
                                              : nullptr;
    if (oberflaeche == eigene)
        oberflaeche = nullptr;
    const TMinMaxBuchListe &werkListe = eigene ? *eigene : FallbackBuchListe();

    const TStelle ausgang = Default;
    QByteArray rest;
    TStelle def;
    auto versuch = [&](const TMinMaxBuchListe &liste, const uint8_t *tab, const QByteArray &text) {
        LoescheFehler();
        AktMinMaxBuchListe = &liste;
        BuchstabenTab = tab;
        def = ausgang;
        rest.clear();
        const bool ok = einParse(text, def, Kv, SL, rest);
        Default = def;
        return ok;
    };
    auto fertig = [&]() {
        Text = rest;
        BuchstabenTab = werkTab;
        AktMinMaxBuchListe = &werkListe;
        AktMinMaxHash = &werkListe.Hash;
    };
    bool ersteOderZweite = false;
    if (eigene) {
        ersteOderZweite = true;
        if (versuch(*eigene, werkTab, bereinigt))
            return fertig();
    }
    if (oberflaeche) {
        ersteOderZweite = true;
        if (versuch(*oberflaeche, werkTab, bereinigt))
            return fertig();
    }
    QByteArray restDrei = bereinigt;
    if (!(eigene && eigene->Sprache == 7)) {
        if (versuch(FallbackBuchListe(), StandardBuchstabenTab(), bereinigt))
            return fertig();
        restDrei = rest;
    }
    if (ersteOderZweite) {
        if (versuch(werkListe, werkTab, restDrei))
            return fertig();
    }
    Text = bereinigt;
    BuchstabenTab = werkTab;
    AktMinMaxBuchListe = &werkListe;
    AktMinMaxHash = &werkListe.Hash;
}
