/*
 * Extends the base works in three ways and marks the words of a result in a text. One class turns
 * lists of passages into ranges, one supplies the word index with entries from references, markup,
 * numbers or a lemma list, and one reads a passage's label out of its text. For the index,
 * BawData->Kon.TTyp selects the source, and entries found here reach passWordOn through indexWort;
 * 16-bit text of most of these types is converted and takes the 8-bit path. The marker copies its
 * input once from front to back, inserting marks around matching words on the way.
 */
#include "textengine/works/extended_works.h"

#include "core/code_pages.h"
#include "core/string_routines.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "textengine/format/text_extraction.h"
#include "textengine/wordindex/word_index_generation_data.h"
#include "textengine/lists/word_list.h"

#include <vector>

// --- TEvt2aBibel -------------------------------------------------------------------------

bool TEvt2aBibel::EinzelStAngabe2Liste(QByteArray &, const TStelle &, TStelle &St)
{
    St = kStelleUndefiniert;
    return false;
}

bool TEvt2aBibel::EinzelStAngabe2ListeSB(QByteArray &, const TStelle &, TStellenBereich &SB)
{
    SB = kStellenBereichUndefiniert;
    return false;
}

namespace {

// The parts of S with the separator that ended each ("-", ";" or 0 at the end).
std::vector<std::pair<QByteArray, char>> referenceParts(const QByteArray &S)
{
    // "a-b;c" gives ("a", '-'), ("b", ';') and ("c", 0). The loop runs one step past the last byte
    // to emit the final part, so an empty S still yields one empty part.
    std::vector<std::pair<QByteArray, char>> teile;
    qsizetype a = 0;
    for (qsizetype i = 0; i <= S.size(); ++i) {
        const char c = i < S.size() ? S[i] : '\0';
        if (c == '-' || c == ';' || i == S.size()) {
            teile.emplace_back(S.mid(a, i - a), c);
            a = i + 1;
        }
    }
    return teile;
}

} // namespace

void TEvt2aBibel::AngabenListe2Liste(QByteArray &S, uint8_t U, TOperatorenStellenListe &Liste)
{
    Liste.FreeAll();
    const TStelle def = TStelle::Create(U, 255, 255, 255);
    bool offen = false;
    TStelle anfang;
    // A part ended by '-' is held back as the start of a range and the next part closes it:
    // "A-B;C" adds A to B, then C to C. If A is not recognised, B is added alone; if B is not,
    // neither is added. In "A-B-C" the second start replaces the first, leaving B to C.
    for (auto &[teil, trenner] : referenceParts(S)) {
        TStelle st;
        const bool ok = EinzelStAngabe2Liste(teil, def, st);
        if (ok)
            st.U = U;
        if (trenner == '-') {
            offen = ok;
            anfang = st;
            continue;
        }
        if (ok)
            Liste.StelleBereichDazu(TStellenBereich::Create(offen ? anfang : st, st));
        offen = false;
    }
}

void TEvt2aBibel::AngabenListe2ListeSB(QByteArray &S, uint8_t U, TOperatorenStellenListe &Liste)
{
    Liste.FreeAll();
    const TStelle def = TStelle::Create(U, 255, 255, 255);
    bool offen = false;
    TStelle anfang;
    for (auto &[teil, trenner] : referenceParts(S)) {
        TStellenBereich sb;
        const bool ok = EinzelStAngabe2ListeSB(teil, def, sb);
        if (ok) {
            sb.Von.U = U;
            sb.Bis.U = U;
        }
        if (trenner == '-') {
            offen = ok;
            // An entry can itself be a range here. Before a '-' its start alone is kept, so two
            // entries X and Y joined by '-' run from X.Von to Y.Bis.
            anfang = sb.Von;
            continue;
        }
        if (ok)
            Liste.StelleBereichDazu(TStellenBereich::Create(offen ? anfang : sb.Von, sb.Bis));
        offen = false;
    }
}

// --- TEvt2Bibel ----------------------------------------------------------------------------

bool TEvt2Bibel::markupOhne() const
{
    const TKonDesc &k = BawData->Kon;
    return k.Auszeichnung[0] == '-' && k.Auszeichnung[1] == '-';
}

void TEvt2Bibel::indexWort(const TStelle &St, QByteArray Wort)
{
    // Passes other than the first are all handed on as 4.
    passWordOn(BawData->Pass == 1 ? 1 : 4, St, Wort);
}

void TEvt2Bibel::verweisteilAuswerten(const QString &Teil, const TStelle &St, bool Kapitel,
                                      bool SechzehnBit)
{
    QString teil = Teil;
    bool gMarke = false;
    if (SechzehnBit) {
        // This character lies outside the 16-bit range and takes two QString units, so g.size() is
        // 2 and both halves go. The flag changes nothing but the log text.
        const QString g = QString::fromUcs4(U"\U0001D50A");
        const qsizetype p = teil.indexOf(g);
        if (p >= 0) {
            teil.remove(p, g.size());
            gMarke = true;
        }
    }
    QString sauber = ansiToUnicode(KtgBibSaeubern(unicodeToAnsi(teil)));
    if (sauber.isEmpty() || !WerkMgr)
        return;
    const uint8_t slot = BawData->BibelstellenUebers;
    TStelle def = kStelleUndefiniert;
    def.U = slot;
    if (SechzehnBit) {
        // In 16-bit text the parser gets the verse's own passage as default, mapped to the
        // standard numbering and back to a special one. The mapping may change U, so the slot is
        // set again afterwards. In 8-bit text the default stays undefined apart from the slot.
        TStelle std = St;
        std.U = Uebers;
        def = WerkMgr->StelleSpeziell(WerkMgr->StelleStandard(std));
        def.U = slot;
    }
    TOperatorenStellenListe liste;
    WerkMgr->StellenAngabe2ListeU(sauber, def, liste, 0);
    if (HoleFehler() != 0) {
        // The number is fetched before LoescheFehler wipes it. A part that cannot be parsed is
        // logged and skipped, and the clean state lets the next part of the verse be tried.
        const int32_t nr = HoleFehler();
        LoescheFehler();
        const QString label = SechzehnBit ? HoleStelleBezeichnungFuerLog(St)
                                          : HoleStelleBezeichnung(St);
        GlobalLog(label
                  + (SechzehnBit ? QStringLiteral(": Fehler #6 ") : QStringLiteral(": Fehler "))
                  + QString::number(nr) + QLatin1Char(':') + Teil
                  + (gMarke ? QStringLiteral(" [G]") : QString()));
        return;
    }
    TOperatorenStellenListe einzeln;
    if (Kapitel)
        WerkMgr->StellenlisteBereicheWegKapitel(einzeln, liste);
    else
        WerkMgr->StellenlisteBereicheWeg(einzeln, liste);
    for (int i = 0; i < einzeln.Count() && HoleFehler() == 0; ++i) {
        TStelle e = einzeln.GetAlsBereich(i).Von;
        e.U = slot;
        QString label = WerkMgr->HoleStelleBezeichnung(e);
        // For chapter entries the label loses its last four characters; a shorter label becomes
        // empty.
        if (Kapitel)
            label.chop(4);
        indexWort(St, unicodeToAnsi(BibelstelleUmkodieren(label)));
    }
    // An error in the loop ends this part alone; left standing, it would make the next part look
    // unparsable.
    LoescheFehler();
}

void TEvt2Bibel::VersWoerterA(int Pass, TTextAnsi &Daten, const TStelle &St,
                              const TStelle &VorigeSt)
{
    TBawGenData &g = *BawData;
    const TAuszeichnung markup = g.Kon.Auszeichnung;
    auto markupText = [&]() {
        QByteArray r;
        TTextExtractor::ExtraktAuszeichnung(Daten, markup, r);
        return r;
    };
    switch (g.Kon.TTyp) {
    case 8: {
        // The scan below moves p through the raw buffer and stops at a zero byte, so the text is
        // closed off first.
        Daten.Abschliessen();
        const char *p = Daten.Puffer.data();
        for (;;) {
            QByteArray ref;
            TTextExtractor::ExtraktStellenangabeP(p, ref);
            if (ref.isEmpty())
                break;
            indexWort(St, kleinAnsi(ref).left(255));
            if (!*p)
                break;
        }
        break;
    }
    case 10: {
        QByteArray s = markupText();
        // Without flag bit 0 the letters are mapped through the table, and a result of 0, blank,
        // slash or hyphen becomes a comma, so such characters separate words as well. With the bit
        // set the spelling stays as it is and commas alone separate.
        if (!(g.Kon.Flags & 1u)) {
            for (char &c : s) {
                const uint8_t m = BawBuchstabenTab ? BawBuchstabenTab[uint8_t(c)] : uint8_t(c);
                c = char(m);
                if (c == 0 || c == ' ' || c == '/' || c == '-')
                    c = ',';
            }
            while (s.contains(",,"))
                s.replace(",,", ",");
        }
        for (const QByteArray &teil : s.split(',')) {
            const QByteArray w = TrimS(teil);
            if (!w.isEmpty())
                indexWort(St, w);
        }
        break;
    }
    case 11: {
        QByteArray v;
        TTextExtractor::ExtraktVerweis(Daten, v);
        for (const QByteArray &teil : v.split('\\'))
            verweisteilAuswerten(ansiToUnicode(teil), St, false, false);
        if (!markupOhne())
            verweisteilAuswerten(ansiToUnicode(markupText()), St, false, false);
        break;
    }
    case 13:
        verweisteilAuswerten(ansiToUnicode(markupText()), St, true, false);
        break;
    case 14: {
        const QByteArray s = markupText().left(255);
        for (const QByteArray &roh : s.split(',')) {
            const QByteArray teil = TrimS(roh);
            if (teil.isEmpty())
                continue;
            const qsizetype strich = teil.indexOf('-');
            // "3,7-9" indexes 0003, 0007, 0008 and 0009. A single number is a range of one, and
            // numbers of more than four digits keep their full length.
            const int32_t a = StrToIntTrimA(strich < 0 ? teil : teil.left(strich));
            const int32_t b = strich < 0 ? a : StrToIntTrimA(teil.mid(strich + 1));
            // A range that runs backwards, such as "9-7", ends the whole list: entries before it
            // stay indexed, later ones are not looked at.
            if (b < a)
                break;
            // The 64-bit counter can step past the largest 32-bit b, so the loop still ends there.
            for (int64_t n = a; n <= b && HoleFehler() == 0; ++n)
                indexWort(St, QByteArray::number(n).rightJustified(4, '0'));
        }
        break;
    }
    case 16: {
        // The extractor puts code 15 before each markup; it is no part of the word.
        const QByteArray s = TrimS(markupText()).left(255);
        if (!s.isEmpty())
            indexWort(St, s);
        break;
    }
    case 17: {
        // Each run and each pass starts at the list's first line.
        if (g.LemmaPass != g.Pass) {
            g.LemmaPass = g.Pass;
            g.LemmaIndex = 0;
        }
        // A rejected passage is logged without using up a line of the lemma list, so the next
        // accepted verse takes that line. The list must therefore hold one line per accepted
        // verse, in the order of the calls.
        if (!StelleOK(St)) {
            // For these two works the log shows books above 49 ten lower: B 60, K 3, V 16 is
            // written as 050/003/016.
            const int b = (BibNr == 303 || BibNr == 334) && St.B > 49 ? St.B - 10 : St.B;
            auto drei = [](int n) {
                return QString::number(n).rightJustified(3, QLatin1Char('0'));
            };
            GlobalLog(QStringLiteral("Stelle nicht ok: ") + drei(b) + QLatin1Char('/') + drei(St.K)
                      + QLatin1Char('/') + drei(St.V));
            LoescheFehler();
            break;
        }
        if (g.LemmaIndex >= g.Lemmaliste.size())
            break;
        // Token 0 is not indexed: "x a b" yields a and b. Once the list is used up, further verses
        // get no entries.
        const QStringList tokens = g.Lemmaliste.at(g.LemmaIndex++).split(QLatin1Char(' '));
        for (qsizetype i = 1; i < tokens.size() && HoleFehler() == 0; ++i) {
            const QString t = TrimL(tokens.at(i));
            if (!t.isEmpty())
                indexWort(St, unicodeToAnsi(t));
        }
        break;
    }
    default:
        TBawTextObjekt::VersWoerterA(Pass, Daten, St, VorigeSt);
        break;
    }
}

void TEvt2Bibel::VerweiseAusVersU(TTextUni &Daten, const TStelle &St)
{
    QString v;
    TTextExtractor::ExtraktVerweisU(Daten, v);
    for (QString teil : v.split(QLatin1Char('\\'))) {
        for (const QString &stueck : teil.split(QChar(0x00B7)))
            verweisteilAuswerten(stueck, St, false, true);
    }
    if (!markupOhne()) {
        QString m;
        TTextExtractor::ExtraktAuszeichnungU(Daten, BawData->Kon.Auszeichnung, m);
        for (const QString &teil : m.split(QLatin1Char('\\')))
            for (const QString &stueck : teil.split(QChar(0x00B7)))
                verweisteilAuswerten(stueck, St, false, true);
    }
}

void TEvt2Bibel::VersWoerterU(int Pass, TTextUni &Daten, const TStelle &St, const TStelle &VorigeSt)
{
    // References stay in 16 bits because verweisteilAuswerten looks for a character that has no
    // 8-bit form. The types listed below are converted and reuse VersWoerterA; a type handled
    // there but not listed here would go to the base class instead.
    if (BawData->Kon.TTyp == 11) {
        VerweiseAusVersU(Daten, St);
        return;
    }
    switch (BawData->Kon.TTyp) {
    case 8:
    case 10:
    case 13:
    case 14:
    case 16:
    case 17: {
        auto ansi = std::make_unique<TTextAnsi>();
        TextUniNachAnsi(Daten, *ansi);
        VersWoerterA(Pass, *ansi, St, VorigeSt);
        return;
    }
    default:
        TBawTextObjekt::VersWoerterU(Pass, Daten, St, VorigeSt);
    }
}

// --- TExtBibel ---------------------------------------------------------------------------------

QString TExtBibel::HoleStelleBezeichnung(const TStelle &St)
{
    auto d = std::make_unique<TTextAnsi>();
    HoleStelleInhaltEinzelA(*d, St);
    // The error stays set, so a caller can tell a failed read from an empty label.
    if (HoleFehler() != 0)
        return {};
    d->FilterAttribute(0x4000, true);
    QByteArray label;
    TTextExtractor::ExtraktStellenangabe(*d, label);
    return ansiToUnicode(label);
}

// --- Marking a result's words ---------------------------------------------------------------

namespace {

template<class Text> struct TextAccess;

template<> struct TextAccess<TTextAnsi> {
    static uint16_t zeichen(const TTextAnsi &t, int i) { return uint8_t(t.Puffer[size_t(i)]); }
    static uint8_t alsByte(uint16_t c) { return uint8_t(c); }
    static void kopieren(TTextAnsi &aus, const TTextAnsi &t, int von, int bis)
    {
        if (bis > von)
            aus.PufferAnhaengen(t.Puffer.data() + von, bis - von);
    }
    static void marke(TTextAnsi &aus, const QString &m)
    {
        aus.AnsiStringAnhaengen(unicodeToAnsi(m));
    }
};

template<> struct TextAccess<TTextUni> {
    static uint16_t zeichen(const TTextUni &t, int i) { return t.Puffer[size_t(i)]; }
    static uint8_t alsByte(uint16_t c)
    {
        // A character without an 8-bit form yields 0, which the marker treats as no letter, so it
        // ends a word.
        uint8_t b = 0;
        return unicodeCharToAnsi(char16_t(c), b) ? b : 0;
    }
    static void kopieren(TTextUni &aus, const TTextUni &t, int von, int bis)
    {
        if (bis > von)
            aus.PufferAnhaengen(t.Puffer.data() + von, bis - von);
    }
    static void marke(TTextUni &aus, const QString &m) { aus.StringAnhaengen(m); }
};

// Does one run over one text. A word is collected in wort with the index of each byte in
// positionen; both always have the same length. kopiert is the first input index not yet written
// out, and it only moves forward, so matches must be reported from left to right. The object keeps
// references to its arguments and must not outlive them.
template<class Text> class Marker {
public:
    Marker(const std::shared_ptr<IErgebnis> &Erg, TBibel &Werk, Text &Ausgabe, const Text &Daten,
           const QString &Marke)
        : erg(*Erg), werk(Werk), aus(Ausgabe), daten(Daten), marke(Marke),
          tab(Werk.BawHoleBuchstabenTab(1))
    {}

    void lauf(bool NurTextarten)
    {
        using Z = TextAccess<Text>;
        // A mask of 0 stands for no restriction, so it is widened to all bits.
        uint32_t maske = erg.GetTextarten();
        if (maske == 0)
            maske = 0xFFFFFFFFu;
        const int n = daten.Laenge;
        TWortListe *woerter = erg.GetWoerter();
        if (woerter && woerter->Count() > 0) {
            int art = 1;
            for (int i = 0; i < n; ++i) {
                const uint16_t c = Z::zeichen(daten, i);
                if (c == kCodeFormat && i + 1 < n) {
                    const uint16_t a = Z::zeichen(daten, i + 1);
                    // These format codes may stand inside a word and do not end it. In "ab", code,
                    // ".", "c" the collected positions are 0, 1 and 4, and the marks later enclose
                    // the code as well.
                    if (a == '.' || (a >= '0' && a <= '7')) {
                        ++i;
                        continue;
                    }
                }
                if (istAttributCode(char16_t(c))) {
                    pruefen();
                    art = c;
                    continue;
                }
                // Bit art - 1 stands for a text type: mask 5 admits types 1 and 3. Characters of
                // other types are passed over without ending a word, while blanks and lower codes
                // still reach the checks below.
                if (c > 32 && NurTextarten && !(maske & (uint32_t(1) << (art - 1))))
                    continue;
                const uint8_t b = Z::alsByte(c);
                const bool buchstabe = b != 0 && tab && tab[b] != 0;
                if (buchstabe || c == '-') {
                    wort.append(char(b ? b : '-'));
                    positionen.push_back(i);
                    continue;
                }
                pruefen();
                // The character after such a code belongs to the code and must not be read as a
                // letter.
                if ((c == kCodeSchrift || c == kCodeFormat) && i + 1 < n)
                    ++i;
            }
            pruefen();
        }
        // Writes what follows the last match. Without a word list kopiert is still 0 and the text
        // goes out whole and unmarked.
        Z::kopieren(aus, daten, kopiert, n);
    }

private:
    IErgebnis &erg;
    TBibel &werk;
    Text &aus;
    const Text &daten;
    QString marke;
    PCharTab tab;
    QByteArray wort;
    std::vector<int> positionen;
    int kopiert = 0;

    QByteArray gross(const QByteArray &w, bool einsWeg) const
    {
        QByteArray r;
        for (char ch : w) {
            const uint8_t m = tab ? tab[uint8_t(ch)] : uint8_t(ch);
            // Table value 1 is either dropped or kept as code 1, depending on einsWeg; value 0
            // marks a character the table does not map, which stays as it is.
            if (m == 1) {
                if (!einsWeg)
                    r.append(char(m));
                continue;
            }
            r.append(m == 0 ? ch : char(m));
        }
        return r;
    }

    bool inListe(const QByteArray &w) const
    {
        if (w.isEmpty())
            return false;
        return erg.GetWoerter()->IndexOfWort(TWort(ansiToUnicode(w), wfUndefinied, 0)) >= 0;
    }

    bool gefunden(QByteArray w) const
    {
        if (werk.TDescObjekt::DescIst(tis3Zahlen) && IstNurZiffern(w)) {
            QString s = ansiToUnicode(w);
            ZahlInWorte(s);
            w = unicodeToAnsi(s);
        }
        // With lemmatisation the tab-separated base forms and the word itself are each tried
        // twice, as they stand and mapped by the table. Without it one lookup is made, with the
        // mapped form and code 1 left out.
        if (erg.GetAnyLemmatisierung()) {
            const QByteArray kandidaten = werk.Grundformen(w) + '\t' + w;
            for (const QByteArray &k : kandidaten.split('\t')) {
                if (k.isEmpty())
                    continue;
                if (inListe(k) || inListe(gross(k, false)))
                    return true;
            }
            return false;
        }
        return inListe(gross(w, true));
    }

    void markieren(int von, int bis)
    {
        using Z = TextAccess<Text>;
        // Needs von at or after kopiert. With mark "*", "the LORD is" and the range 4 to 8, "the "
        // and "*LORD*" are written and kopiert becomes 8; lauf adds the rest.
        Z::kopieren(aus, daten, kopiert, von);
        Z::marke(aus, marke);
        Z::kopieren(aus, daten, von, bis);
        Z::marke(aus, marke);
        kopiert = bis;
    }

    void pruefen()
    {
        if (wort.isEmpty())
            return;
        // The collected state is copied and cleared first, so both exits leave it ready for the
        // next word.
        const QByteArray w = wort;
        const std::vector<int> pos = positionen;
        wort.clear();
        positionen.clear();
        if (gefunden(w)) {
            markieren(pos.front(), pos.back() + 1);
            return;
        }
        if (!w.contains('-'))
            return;
        // The whole word was not found, so its hyphen parts are tried one by one. For
        // "Gottes-Sohn" with just "Sohn" listed, part 7 to 11 is marked. Empty parts from leading,
        // trailing or double hyphens are skipped.
        qsizetype a = 0;
        for (qsizetype i = 0; i <= w.size(); ++i) {
            if (i < w.size() && w[i] != '-')
                continue;
            if (i > a && gefunden(w.mid(a, i - a)))
                markieren(pos[size_t(a)], pos[size_t(i - 1)] + 1);
            a = i + 1;
        }
    }
};

} // namespace

void MarkiereErgebnisWoerter(const std::shared_ptr<IErgebnis> &Erg, IWerk *Werk, TTextAnsi &Ausgabe,
                             const TTextAnsi &Daten, const QString &Marke, bool NurTextarten)
{
    // The output is emptied before Daten is read, so the two must be different buffers. Without a
    // result or a TBibel the text is copied unmarked.
    Ausgabe.Leeren();
    auto *bibel = dynamic_cast<TBibel *>(Werk);
    if (!bibel || !Erg) {
        TextAccess<TTextAnsi>::kopieren(Ausgabe, Daten, 0, Daten.Laenge);
        return;
    }
    Marker<TTextAnsi>(Erg, *bibel, Ausgabe, Daten, Marke).lauf(NurTextarten);
}

void MarkiereErgebnisWoerterU(const std::shared_ptr<IErgebnis> &Erg, IWerk *Werk, TTextUni &Ausgabe,
                              const TTextUni &Daten, const QString &Marke, bool NurTextarten)
{
    Ausgabe.Leeren();
    auto *bibel = dynamic_cast<TBibel *>(Werk);
    if (!bibel || !Erg) {
        TextAccess<TTextUni>::kopieren(Ausgabe, Daten, 0, Daten.Laenge);
        return;
    }
    Marker<TTextUni>(Erg, *bibel, Ausgabe, Daten, Marke).lauf(NurTextarten);
}
