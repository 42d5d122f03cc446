// Passage parsing with the edition prefix, the work chosen by an edition
// abbreviation, keyword-or-passage input and the term search over a work's
// word indexes.

#include "bibhandler/handler/passage_input.h"

#include "bibhandler/handler/query_expressions.h"
#include "core/code_pages.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "textengine/lists/search_result.h"

namespace {

// Repeats because one pass can create new matches: four blanks become two, then one. Neu must not
// contain Alt, or the loop would not end.
void replaceUntilNone(QString &S, const QString &Alt, const QString &Neu)
{
    while (S.contains(Alt))
        S.replace(Alt, Neu);
}

// The same outside the file operands ("#datei(...)") of a term: a file name
// must reach its operand as typed, "ss" and double blanks included.
void replaceOutsideFileOperands(QString &S, const QString &Alt, const QString &Neu)
{
    static const QString kOperand = QStringLiteral("#datei(");
    QString result;
    qsizetype from = 0;
    while (from < S.size()) {
        const qsizetype start = S.indexOf(kOperand, from, Qt::CaseInsensitive);
        if (start < 0)
            break;
        qsizetype inner = start + kOperand.size();
        // For a quoted file name the search for the closing bracket starts at the second quote, so
        // a bracket inside the name does not end the operand.
        if (inner < S.size() && S.at(inner) == QLatin1Char('"')) {
            const qsizetype quote = S.indexOf(QLatin1Char('"'), inner + 1);
            inner = quote < 0 ? S.size() : quote;
        }
        const qsizetype close = S.indexOf(QLatin1Char(')'), inner);
        // An operand that is never closed reaches to the end of the text and is protected as a
        // whole.
        const qsizetype end = close < 0 ? S.size() : close + 1;
        QString outside = S.mid(from, start - from);
        replaceUntilNone(outside, Alt, Neu);
        result += outside + S.mid(start, end - start);
        from = end;
    }
    QString rest = S.mid(from);
    replaceUntilNone(rest, Alt, Neu);
    S = result + rest;
}

QString passageSource(const QString &Eingabe)
{
    return QLatin1Char('#') + holeText(13040518) + QLatin1Char('(') + Eingabe + QLatin1Char(')');
}

} // namespace

// --- passages -------------------------------------------------------------------------------

void TPreHandler::StellenAngabe2ListeA(QByteArray &S, TStelle &Default, TOperatorenStellenListe &SL,
                                       int Kv)
{
    // S and Default are changed for the caller: leading blanks and the edition prefix leave S, and
    // the work found goes into Default.U. Blank input gives an empty list and sets no error here.
    WerkSperre sperre;
    SL.FreeAll();
    int i = 0;
    // The cast matters: where char is signed, letters from 128 up would be negative and be skipped
    // as blanks.
    while (i < S.size() && uint8_t(S[i]) < 33)
        ++i;
    S.remove(0, i);
    if (S.isEmpty())
        return;
    // From "//ABC/Joh 3" the abbreviation is "ABC" and "Joh 3" remains to be parsed. Without a
    // third slash all the rest is the abbreviation and nothing remains. At least two characters
    // must follow the slashes for the prefix to be recognised.
    if (S.size() > 3 && S.startsWith("//")) {
        const qsizetype ende = S.indexOf('/', 2);
        const QString kuerzel = ansiToUnicode(ende < 0 ? S.mid(2) : S.mid(2, ende - 2));
        GlobalFehlerText = kuerzel;
        uint8_t u = UebersetzungAnhandKuerzel(kuerzel);
        const QString gross = kuerzel.toUpper();
        // A part "EG_..." that is not loaded itself falls back to the work "Eg_All".
        if (u == 0 && (gross.startsWith(QLatin1String("EG_")) || gross == QLatin1String("EG")))
            u = UebersetzungAnhandKuerzel(QStringLiteral("Eg_All"));
        if (u == 0) {
            SetzeFehlerMitText(feKeinWerk, kuerzel);
            return;
        }
        Default.U = u;
        S = ende < 0 ? QByteArray() : S.mid(ende + 1);
    }
    // Slot 0 is let through if works are loaded and the table has an entry there. The upper bound
    // is checked before the table is indexed.
    if ((Default.U == 0 && FAnzBib == 0) || Default.U > FAnzBib || !FBFeld[Default.U]) {
        SetzeFehler(feKeinWerk);
        return;
    }
    TBibel *w = FBFeld[Default.U].get();
    if (w->TDescObjekt::DescIst(tis2NoStelle)) {
        SetzeFehler(71);
        return;
    }
    // References for slot uTSK are read by the work in uTSKPar, if that is loaded. Default.U
    // changes with it, so the caller sees the slot that was really used.
    if (Default.U != 0 && Default.U == uTSK && uTSKPar != 0 && uTSKPar <= FAnzBib
        && FBFeld[uTSKPar]) {
        Default.U = uTSKPar;
        w = FBFeld[uTSKPar].get();
    }
    w->AnsiStAngabe2Liste(S, Default, Kv, SL);
    // Replaces the abbreviation stored above with what S holds after parsing.
    GlobalFehlerText = ansiToUnicode(S);
}

void TPreHandler::StellenAngabe2ListeU(QString &S, TStelle &Default, TOperatorenStellenListe &SL,
                                       int Kv)
{
    // Goes through the 8-bit code page and back, so characters outside it do not survive in S.
    QByteArray a = unicodeToAnsi(S);
    StellenAngabe2ListeA(a, Default, SL, Kv);
    S = ansiToUnicode(a);
}

void TPreHandler::StellenAngabe2ErgA(QByteArray &S, TStelle &Default, IErgebnis &Erg, int Kv)
{
    WerkSperre sperre;
    Erg.Clear();
    // Recorded before parsing, because parsing strips the prefix and leading blanks from S.
    Erg.SetQuelle(passageSource(ansiToUnicode(S)));
    StellenAngabe2ListeA(S, Default, *Erg.GetListe(), Kv);
}

void TPreHandler::StellenAngabe2ErgU(QString &S, TStelle &Default, IErgebnis &Erg, int Kv)
{
    WerkSperre sperre;
    Erg.Clear();
    Erg.SetQuelle(passageSource(S));
    StellenAngabe2ListeU(S, Default, *Erg.GetListe(), Kv);
}

void TPreHandler::StellenAngabe2StelleA(QByteArray &S, TStelle &Default, TStelle &StOut)
{
    WerkSperre sperre;
    // Set first, so that input without a passage leaves an undefined passage and not the caller's
    // old value.
    StOut = kStelleUndefiniert;
    TOperatorenStellenListe liste;
    StellenAngabe2ListeA(S, Default, liste, 0);
    if (liste.Count() > 0)
        StOut = liste.GetAlsBereich(0).Von;
}

void TPreHandler::StellenAngabe2StelleU(QString &S, TStelle &Default, TStelle &StOut)
{
    QByteArray a = unicodeToAnsi(S);
    StellenAngabe2StelleA(a, Default, StOut);
    S = ansiToUnicode(a);
}

uint8_t TPreHandler::UebersetzungAnhandKuerzel(const QString &Kuerzel)
{
    WerkSperre sperre;
    const QString k = Kuerzel.toLower();
    // Either name of the work may match, in any case; with duplicates the lowest slot wins.
    for (int u = 1; u <= FAnzBib; ++u) {
        const TBibel *w = FBFeld[size_t(u)].get();
        const TBibDesc *d = w ? w->FDesc : nullptr;
        if (!d)
            continue;
        if (d->Textkuerzel.toLower() == k || d->Kompname.toLower() == k)
            return uint8_t(u);
    }
    return 0;
}

uint8_t TPreHandler::UebersetzungAnhandKuerzelMaEg(const QString &Kuerzel)
{
    WerkSperre sperre;
    if (const uint8_t u = UebersetzungAnhandKuerzel(Kuerzel))
        return u;
    QString k = Kuerzel.toLower();
    if (k == QLatin1String("eg"))
        k = QStringLiteral("eg_all");
    IReihenfolge *r = reihenfolge(2);
    if (!r)
        return 0;
    // Reached when no slot bears the name itself. The order list then decides: the first entry
    // that leads to a loaded work whose Kompname begins with "eg_" is taken.
    if (k == QLatin1String("eg_all")) {
        for (int i = 0; i < r->Count(); ++i) {
            const uint8_t u = SucheUebersAnhandBibNrMitAlternative(r->GetItems(i));
            if (u != 0 && FBFeld[u] && FBFeld[u]->FDesc
                && FBFeld[u]->FDesc->Kompname.toLower().startsWith(QLatin1String("eg_")))
                return u;
        }
        return 0;
    }
    if (k.startsWith(QLatin1String("eg_")))
        return UebersetzungAnhandKuerzel(QStringLiteral("Eg_All"));
    return 0;
}

// --- keyword or passage ---------------------------------------------------------------------------

void TPreHandler::StelleOderStichwort(const QString &A, TStellenBereich &Def, int Kv,
                                      IErgebnis &Erg)
{
    // Up to three attempts, each made only if the one before found nothing: keyword index kind 3,
    // then a passage, then keyword index kind 2. The work's flags decide which of them apply.
    WerkSperre sperre;
    const QString a = A.trimmed();
    const uint8_t u = Def.Von.U;
    const bool p = !IstTis(u, tis2NoStelle);
    const bool w = IstTis(u, tis2Stichwort);
    Erg.Clear();
    if (a.isEmpty()) {
        LoescheFehler();
        // Empty input means the whole work. Bis needs its slot first, because LastStelle finds the
        // work through it.
        Def.Bis.U = u;
        FirstStelle(Def.Von);
        LastStelle(Def.Bis);
        Erg.GetListe()->SetModeBereich(true);
        Erg.GetListe()->PutLastBereich(Def);
        Erg.SetQuelle(QStringLiteral("#Stelle(\"\")"));
        return;
    }
    auto leer = [&Erg]() { return Erg.GetListe()->Count() == 0; };
    if (w) {
        BegriffAngabe2ListeU(a, QString(), 0, indexBit(3), u, true, 0, Erg);
        // A failed attempt loses both its partial hits and its error, so the next one starts from
        // a clean state.
        if (HoleFehler() != 0)
            Erg.Clear();
        LoescheFehler();
    }
    if (p && leer()) {
        LoescheFehler();
        Erg.Clear();
        // Parsing changes its input, so it gets a copy; the last attempt and the error text still
        // need a.
        QByteArray s = unicodeToAnsi(a);
        StellenAngabe2ErgA(s, Def.Von, Erg, Kv);
        if (HoleFehler() != 0)
            Erg.Clear();
        LoescheFehler();
    }
    if (w && (leer() || HoleFehler() == feUngueltigeMaske)) {
        LoescheFehler();
        BegriffAngabe2ListeU(a, QString(), 0, indexBit(2), u, true, 0, Erg);
    }
    GlobalFehlerText = a;
    // If the work takes both passages and keywords, error 75 with its name replaces whatever the
    // last attempt reported. With keywords alone, a more specific error is kept.
    if (leer() && (HoleFehler() == 0 || (p && w))) {
        const QString name = (u >= 1 && u <= FAnzBib && FBFeld[u]) ? FBFeld[u]->HoleLangname()
                                                                   : QString();
        SetzeFehlerMitText(75, name);
    }
}

// --- term search ---------------------------------------------------------------------------

void TPreHandler::BegriffAngabe2ListeU(const QString &Begriff, const QString &Bereich,
                                       TKonNummern KonNummern, TIndexarten Indexarten, uint8_t U,
                                       bool Stellen, uint8_t SA, IErgebnis &Erg)
{
    // Asks for the term to be cleaned by the work and fills the caller's result, while the 8-bit
    // variant skips the cleaning and creates a new result.
    begriffAngabe2Liste(Begriff, Bereich, KonNummern, Indexarten, U, Stellen, SA, true, Erg);
}

void TPreHandler::BegriffAngabe2ListeA(const QByteArray &Begriff, const QByteArray &Bereich,
                                       TKonNummern KonNummern, TIndexarten Indexarten, uint8_t U,
                                       bool Stellen, uint8_t SA, std::shared_ptr<IErgebnis> &Erg)
{
    Erg = NeuesErgebnisStd();
    begriffAngabe2Liste(ansiToUnicode(Begriff), ansiToUnicode(Bereich), KonNummern, Indexarten, U,
                        Stellen, SA, false, *Erg);
}

// Normalises the term, puts it to each selected index, unites the hits and finally intersects them
// with the passages of Bereich. Begriff is taken by value because it is rewritten on the way.
void TPreHandler::begriffAngabe2Liste(QString Begriff, const QString &Bereich,
                                      TKonNummern KonNummern, TIndexarten Indexarten, uint8_t U,
                                      bool Stellen, uint8_t SA, bool Saeubern, IErgebnis &Erg)
{
    WerkSperre sperre;
    TBibel *w = (U >= 1 && U <= FAnzBib && FBFeld[U]) ? FBFeld[U].get() : nullptr;
    if (Saeubern && w)
        Begriff = w->BegriffSaeubern(Begriff);
    std::shared_ptr<IErgebnis> temp = NeuesErgebnisStd();
    Erg.Clear();
    const int32_t bibNr = w ? w->BibNr : 0;
    // Tested after the cleaning, which may leave nothing, and before the work is checked, so an
    // empty term reports 70 even without a work.
    if (Begriff.isEmpty()) {
        SetzeFehlerMitText(70, QString());
        return;
    }
    // The order counts: "FluSS" first becomes "Fluß", and only then does work 340 turn it into
    // "Fluss". Work 255 keeps its "SS".
    replaceOutsideFileOperands(Begriff, QStringLiteral("sS"), QStringLiteral("ß"));
    if (bibNr != 255)
        replaceOutsideFileOperands(Begriff, QStringLiteral("SS"), QStringLiteral("ß"));
    replaceOutsideFileOperands(Begriff, QStringLiteral("  "), QStringLiteral(" "));
    if (bibNr == 340)
        replaceOutsideFileOperands(Begriff, QStringLiteral("ß"), QStringLiteral("ss"));
    if (!w) {
        SetzeFehler(feKeinWerk);
        return;
    }
    // A range cannot be combined with a work that has this flag, except in the slot
    // uKommentarWerk.
    if (!Bereich.isEmpty() && w->TDescObjekt::DescIst(tis2StelleNDef) && U != uKommentarWerk) {
        SetzeFehler(74);
        return;
    }
    const TBibDesc *desc = w->FDesc;
    // The stored count is capped at the size of the KonDesc array, so the loop stays inside it.
    const int anzahl = desc ? qMin<int>(desc->BawAnz, kKonDescAnzahl) : 0;
    if (anzahl == 0) {
        SetzeFehler(feKonNrUngueltig);
        return;
    }
    bool erster = true;
    QString fehler11;
    for (int i = 1; i <= anzahl; ++i) {
        const TKonDesc &kd = desc->KonDesc[size_t(i - 1)];
        // An index takes part if its number or its kind is selected. Numbers start at 1, the array
        // at 0.
        if (!(KonNummern & indexBit(i)) && !(Indexarten & indexBit(kd.ATyp)))
            continue;
        TKonkordanz *k = w->GetKon(uint8_t(i));
        if (!k) {
            SetzeFehler(feKonNrUngueltig);
            return;
        }
        w->SetzeBawBuchstabenTab(uint8_t(i));
        // A fresh copy for each index, since the blanks are removed only for some of them: "a ; b
        // & c" becomes "a;b&c".
        QString q = Begriff;
        if (!(k->Head.Flags & 0x0001) || (k->Head.Flags & 0x0100)) {
            replaceUntilNone(q, QStringLiteral("; "), QStringLiteral(";"));
            replaceUntilNone(q, QStringLiteral(" ;"), QStringLiteral(";"));
            replaceUntilNone(q, QStringLiteral("& "), QStringLiteral("&"));
            replaceUntilNone(q, QStringLiteral(" &"), QStringLiteral("&"));
        }
        // A lone "*" would collect the passages of every word, so it is refused for an index of
        // more than 200 words.
        if (q == QLatin1String("*") && Stellen && k->HoleWortAnzahl() > 200) {
            SetzeFehler(73);
            return;
        }
        // A term missing from one index may be found in the next.
        if (HoleFehler() == feUngueltigeMaske) {
            // The text is kept so that the error can be raised again at the end if no index has
            // hits.
            fehler11 = GlobalFehlerText;
            LoescheFehler();
        }
        if (erster) {
            KonkordanzAbfrage(k, q, Erg, SA, Stellen, U);
            erster = false;
        } else {
            // Later indexes write to a separate result, so a failed query cannot disturb the hits
            // already collected.
            temp->Clear();
            KonkordanzAbfrage(k, q, *temp, SA, Stellen, U);
            if (HoleFehler() == 0)
                ErgebnisOder(Erg, *temp);
        }
        Erg.SetTextarten(Erg.GetTextarten() | kd.Textarten);
        // Once there are hits, an unmatched term in this index no longer counts as an error. Any
        // other error ends the search.
        if (HoleFehler() == feUngueltigeMaske && Erg.GetListe()->Count() > 0)
            LoescheFehler();
        else if (HoleFehler() != 0 && HoleFehler() != feUngueltigeMaske)
            return;
    }
    if (HoleFehler() == 0 && !fehler11.isNull() && Erg.GetListe()->Count() == 0)
        SetzeFehlerMitText(feUngueltigeMaske, fehler11);
    if (HoleFehler() != 0)
        return;
    if (Indexarten & indexBit(2))
        Erg.SetQuelle(QStringLiteral("#Stichwort(") + Begriff + QLatin1Char(')'));
    else
        Erg.SetQuelle(QLatin1Char('#') + holeText(13040520) + QLatin1Char('(') + Begriff
                      + QLatin1Char(')'));
    // Leading blanks and opening brackets are skipped; a Bereich of nothing else means no
    // restriction.
    int p = 0;
    while (p < Bereich.size() && (Bereich[p] == QLatin1Char(' ') || Bereich[p] == QLatin1Char('(')))
        ++p;
    const QString bereich = Bereich.mid(p);
    if (bereich.isEmpty())
        return;
    QByteArray b8 = unicodeToAnsi(bereich);
    TStelle def = TStelle::Create(U, 255, 255, 255);
    TOperatorenStellenListe liste;
    w->AnsiStAngabe2Liste(b8, def, 0, liste);
    // If the range cannot be parsed, the hits stay unrestricted and the error stays set, so
    // callers must check it before using Erg. The error text is limited to 32 characters.
    if (HoleFehler() != 0)
        GlobalFehlerText = bereich.left(32);
    else
        Erg.GetListe()->Und(liste);
    Erg.SetQuelle(Erg.GetQuelle() + QStringLiteral("&#") + holeText(13040522) + QLatin1Char('(')
                  + bereich + QLatin1Char(')'));
}

// --- letter forms of a work -------------------------------------------------------------------

QString TPreHandler::BawUpStringU(uint8_t U, const QString &S)
{
    WerkSperre sperre;
    // Works on a copy, so without a work the caller gets S back unchanged, along with the error.
    QString r = S;
    if (TBibel *w = werkOderFehler(U))
        w->BawUpString(r);
    return r;
}

QByteArray TPreHandler::BawUpStringS(uint8_t U, const QByteArray &S)
{
    WerkSperre sperre;
    QByteArray r = S;
    if (TBibel *w = werkOderFehler(U))
        w->BawUpAnsiString(r);
    return r;
}

QString TPreHandler::BawLoString(uint8_t U, const QString &S)
{
    WerkSperre sperre;
    QString r = S;
    if (TBibel *w = werkOderFehler(U))
        w->BawLoString(r);
    return r;
}

QChar TPreHandler::BawUpBuchst(uint8_t U, QChar C)
{
    WerkSperre sperre;
    TBibel *w = werkOderFehler(U);
    return w ? w->BawUpBuchst(C) : C;
}

// --- search by Bible passage -------------------------------------------------------------------

QString TBibHandler::SuchstringAnhandBibelsuch(uint8_t U, const QString &S)
{
    WerkSperre sperre;
    if (S.isEmpty())
        return {};
    TBibel *w = werkOderFehler(U);
    if (!w)
        return {};
    // The reference is parsed in a slot chosen for work w, which may be another one; w itself then
    // builds the search string from the passages found.
    const uint8_t pu = TVorBibHandler::SucheUebersFuerBibelstellensuche(w->FDesc, 255);
    std::shared_ptr<IErgebnis> erg = NeuesErgebnisStd();
    QString s = S;
    TStelle def = TStelle::Create(pu, 255, 255, 255);
    StellenAngabe2ErgU(s, def, *erg, 0);
    GlobalFehlerText = s;
    if (HoleFehler() != 0)
        return {};
    return ansiToUnicode(w->SuchstringAnhandStellenListe(U, *erg->GetListe()));
}

// --- the input line -----------------------------------------------------------------------------

TEingabeTyp EingabeAuswerten(TBibHandler &H, const QString &Text, uint8_t U, int Kv,
                             bool Griechisch, IErgebnis &Erg)
{
    WerkSperre sperre;
    if (H.AnzBib() == 0) {
        SetzeFehler(1);
        return TEingabeTyp::Nichts;
    }
    // Lives until the function returns, so the setting for file operands covers all the searches
    // below.
    TDateiOperandFreigabe freigabe(TDateiOperand::AuchAbsolut);
    LoescheFehler();
    TStellenBereich def{TStelle::Create(U, 255, 255, 255), TStelle::Create(U, 255, 255, 255)};
    const bool prozent = Text.contains(QLatin1Char('%'));
    Erg.Clear();
    H.StelleOderStichwort(Text, def, Kv, Erg);
    // From here on an empty list, not an error, decides whether the next kind of search is tried.
    LoescheFehler();
    TEingabeTyp typ = TEingabeTyp::Stelle;
    auto leer = [&Erg]() { return Erg.GetListe()->Count() == 0; };
    if (leer()) {
        TIndexarten arten = kIndexartenEingabe;
        // The Greek choice comes before the percent sign, so a "%" does not change the index kinds
        // in a Greek search.
        if (Griechisch && H.IstTis(U, tisGriechischsuche))
            arten = kIndexartenGriechisch;
        else if (prozent)
            arten = kIndexartenEingabeLemma;
        LoescheFehler();
        H.BegriffAngabe2ListeU(Text, QString(), 0, arten, U, true, 0, Erg);
        typ = TEingabeTyp::Begriff;
    }
    // Last attempt: the text is read as a Bible passage and turned into a search string for this
    // work.
    if (leer() && H.IstTis(U, tisVerweissuche)) {
        LoescheFehler();
        const QString such = H.SuchstringAnhandBibelsuch(U, Text);
        LoescheFehler();
        H.BegriffAngabe2ListeU(such, QString(), 0, kIndexartenBibelsuche, U, true, 0, Erg);
        typ = TEingabeTyp::Begriff;
    }
    if (leer()) {
        // Whatever the attempts reported is replaced by one error that names the work.
        SetzeFehlerMitText(82, H.HoleName(U));
        return TEingabeTyp::Nichts;
    }
    return typ;
}
