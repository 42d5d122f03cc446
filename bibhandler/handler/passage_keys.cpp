// Reference texts, verse contents by text kind, and info references.

#include "bibhandler/handler/passage_keys.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/code_pages.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "textengine/references/passage_labels.h"
#include "textengine/format/text_extraction.h"
#include "textengine/format/verse_text_buffer.h"

#include <memory>

// Produces texts about passages: short reference strings for a list, verse contents filtered by
// text kind, and the targets of info references. The content methods build on each other: a list
// is read range by range, a range verse by verse, and each verse goes through the single-verse
// method with its fetch, filter and conversion. Failures are not returned but left as the pending
// error, which callers query with HoleFehler and clear with LoescheFehler where a gap is
// acceptable. Info references come from the work itself first; for Bible and graphic references a
// mark in the verse's additional information is the fallback.
bool istLabelSchluesselBibNr(int32_t BibNr)
{
    return BibNr == 81 || BibNr == 93 || BibNr == 123 || BibNr == 243;
}

namespace {

// Geaendert is only ever set here, so the caller resets it before each round. Neu must not contain
// Alt, or the loop would not end.
void replaceAll(QByteArray &S, const QByteArray &Alt, const QByteArray &Neu, bool &Geaendert)
{
    // One pass can leave new matches: four spaces become two, and only the second pass makes them
    // one.
    while (S.contains(Alt)) {
        S.replace(Alt, Neu);
        Geaendert = true;
    }
}

// The caller's buffer, or one of the call's own when it passes none.
template<typename TText> TText &bufferOrOwn(TText *VText, std::unique_ptr<TText> &Eigen)
{
    if (VText)
        return *VText;
    // The new buffer belongs to Eigen, which the caller must keep alive as long as it uses the
    // reference.
    Eigen = std::make_unique<TText>();
    return *Eigen;
}

// The verse's content without additional information, in the text's code
// form; false with the error pending.
bool fetchContent(TBibel &W, const TStelle &St, TTextAnsi &Text)
{
    Text.Init();
    W.HoleStelleInhaltEinzelZA(Text, St, false);
    return HoleFehler() == 0;
}

bool fetchContent(TBibel &W, const TStelle &St, TTextUni &Text)
{
    Text.Init();
    W.HoleStelleInhaltEinzelZU(Text, St, false);
    return HoleFehler() == 0;
}

// An info mark's text after its two code characters: "komp/rest".
void splitInfoMark(const QString &Marke, QString &Komp, QString &NachKomp)
{
    const QString rest = Marke.mid(2);
    const qsizetype strich = rest.indexOf(QLatin1Char('/'));
    // Only the first slash splits: "abc/x/y" gives "abc" and "x/y". Without a slash the whole text
    // is Komp and NachKomp stays empty.
    Komp = strich < 0 ? rest : rest.left(strich);
    NachKomp = strich < 0 ? QString() : rest.mid(strich + 1);
}

} // namespace

// --- reference texts ---------------------------------------------------------------------------

QString TPreHandler::Stellenliste2StellenangabeKurz(TOperatorenStellenListe &SL)
{
    WerkSperre sperre;
    if (SL.Count() == 0)
        return {};
    const TStellenBereich erste = SL.GetAlsBereich(0);
    // The bound is tested before the array is indexed. Without a loaded work the separator of
    // convention 1 is used below.
    TBibel *w0 = (erste.Von.U <= FAnzBib && FBFeld[erste.Von.U]) ? FBFeld[erste.Von.U].get()
                                                                 : nullptr;
    if (w0 && w0->TDescObjekt::DescIst(tis2NSynchronize))
        return stellenlisteBezeichnungen(SL).join(QStringLiteral("; "));
    const QString trenner = AnzeigeTrenner(w0 ? w0->AktKonvention : 1).left(1);
    QString ergebnis;
    TStelle gemerkt = kStelleUndefiniert;
    // Appends one passage, leaving out what it shares with the one before. With plain verse
    // numbers and "," as separator, Joh 3,16, then 3,18, then the range 4,1 to 4,3 adds "; Joh
    // 3,16", ".18", "; 4,1" and "-3".
    auto beitrag = [&](const TStelle &P, bool Ende) {
        QString text;
        const bool buchNeu = P.U != gemerkt.U || P.B != gemerkt.B;
        if (buchNeu) {
            const QString buch = HoleBuchbezeichnung(P);
            if (HoleFehler() != 0) {
                // A passage without a book name is dropped and its error cleared. gemerkt stays as
                // it was, so the next passage is compared with the last one written.
                LoescheFehler();
                return;
            }
            text = buch + QLatin1Char(' ');
        }
        const bool kapitelNeu = buchNeu || P.K != gemerkt.K;
        const QString v = HoleVersbezeichnung(P);
        LoescheFehler();
        // A designation with a comma already carries its chapter, so none is put before it, and it
        // is joined with "; " even within the same chapter.
        const bool komma = v.contains(QLatin1Char(','));
        if (!komma && kapitelNeu && !v.isEmpty()) {
            uint8_t min = 0, max = 0;
            HoleKapitelBereich(min, max, P);
            LoescheFehler();
            // With equal bounds, which includes both staying 0, the verse stands without a
            // chapter.
            if (max > min)
                text += HoleKapitelbezeichnung(P) + trenner;
            LoescheFehler();
        }
        text += v;
        const QString fuge = Ende                    ? QStringLiteral("-")
                             : (kapitelNeu || komma) ? QStringLiteral("; ")
                                                     : QStringLiteral(".");
        ergebnis += fuge + text;
        gemerkt = P;
    };
    for (int i = 0; i < SL.Count(); ++i) {
        const TStellenBereich b = SL.GetAlsBereich(i);
        beitrag(b.Von, false);
        if (b.Bis != b.Von)
            beitrag(b.Bis, true);
    }
    // Each contribution starts with a joint, so the first one is cut off again: "; Joh 3,16" loses
    // the ";" here and the blank by trimming.
    return ergebnis.mid(1).trimmed();
}

// --- verse contents ------------------------------------------------------------------------------

QByteArray TPreHandler::StelleAsBinString(const TStelle &Stelle, TTextAnsi *VText, uint32_t Arten,
                                          bool Strg)
{
    WerkSperre sperre;
    std::unique_ptr<TTextAnsi> eigen;
    VText = &bufferOrOwn(VText, eigen);
    TBibel *w = werkOderFehler(Stelle.U);
    if (!w || !fetchContent(*w, Stelle, *VText))
        return {};
    // The whole mask is compared: 8 combined with other kinds also takes this plain path. Kind 8
    // alone ignores Strg and is cleaned up below.
    if (Arten != 8) {
        VText->FilterAttribute(Arten, Strg);
        return VText->AlsAnsiString();
    }
    VText->FilterAttribute(8, true);
    QByteArray s = VText->AlsAnsiString();
    // The search restarts at the beginning after each removal, so a pair that closes up through a
    // removal is found too.
    for (qsizetype p = s.indexOf("\x1ES"); p >= 0; p = s.indexOf("\x1ES"))
        s.remove(p, 2);
    QString u = ansiToUnicode(s);
    w->VerweisSaeubern(u);
    s = unicodeToAnsi(u);
    bool geaendert = true;
    // One replacement can create the pattern of an earlier one, so the rounds repeat until nothing
    // changes. "a", 0x04, 0xB7, ";b" becomes "a; ;b" in the first round and "a;b" in the second.
    while (geaendert) {
        geaendert = false;
        replaceAll(s, QByteArray(1, '\x04'), "; ", geaendert);
        replaceAll(s, " ;", ";", geaendert);
        replaceAll(s, "  ", " ", geaendert);
        replaceAll(s, QByteArray(1, char(0xB7)), QByteArray(), geaendert);
        replaceAll(s, ";;", ";", geaendert);
    }
    return s;
}

// Unlike the ANSI form, kind 8 gets no special treatment here: the filtered text is returned
// without the clean-up of separators.
QString TPreHandler::StelleAsBinStringU(const TStelle &Stelle, TTextUni *VText, uint32_t Arten,
                                        bool Strg)
{
    WerkSperre sperre;
    std::unique_ptr<TTextUni> eigen;
    VText = &bufferOrOwn(VText, eigen);
    TBibel *w = werkOderFehler(Stelle.U);
    if (!w || !fetchContent(*w, Stelle, *VText))
        return {};
    VText->FilterAttribute(Arten, Strg);
    return VText->AlsString();
}

// Each verse is written as 0xA4, its text and character 29. On an error the verses gathered so far
// are returned and the error stays pending for the caller.
QByteArray TPreHandler::StelleBereichAsBinString(const TStellenBereich &SB, TTextAnsi *VText,
                                                 uint32_t Arten, bool Strg)
{
    WerkSperre sperre;
    QByteArray r;
    TStelle st = SB.Von;
    while (!(st > SB.Bis)) {
        QByteArray t = StelleAsBinString(st, VText, Arten, Strg);
        if (HoleFehler() != 0)
            break;
        // The literals are split because "a", "b" and "c" are hexadecimal digits and would
        // otherwise be read as part of the \x04 escape.
        for (const char *marke : {"\x04"
                                  "a)",
                                  "\x04"
                                  "b)",
                                  "\x04"
                                  "c)"}) {
            const qsizetype p = t.indexOf(marke);
            // Only the two label characters go, the 0x04 before them stays. For kind 8 nothing is
            // found, as its 0x04 characters have already become "; ".
            if (p >= 0)
                t.remove(p + 1, 2);
        }
        r += char(0xA4) + t + char(29);
        const TStelle vorher = st;
        NextVers(st);
        // A step that does not move forward ends the loop, which would otherwise run forever.
        if (HoleFehler() != 0 || !(st > vorher))
            break;
    }
    return r;
}

QByteArray TPreHandler::StellenlisteAsBinString(TOperatorenStellenListe &SL, TTextAnsi *VText,
                                                uint32_t Arten, bool Strg)
{
    WerkSperre sperre;
    QByteArray r;
    for (int i = 0; i < SL.Count(); ++i) {
        r += StelleBereichAsBinString(SL.GetAlsBereich(i), VText, Arten, Strg);
        // NextVers is also called after a range's last verse, so having no further verse is a
        // normal end and must not stop the remaining ranges. Other errors end the list and stay
        // pending.
        if (HoleFehler() == feKeinWeiteres)
            LoescheFehler();
        else if (HoleFehler() != 0)
            break;
    }
    return r;
}

// Returns the text behind the first mark made of kCodeAuszeichnung and the given letter, or
// nothing if the mark does not occur.
QByteArray TPreHandler::StelleAsSteuerinfo(const TStelle &Stelle, TTextAnsi *VText,
                                           char Auszeichnung)
{
    WerkSperre sperre;
    std::unique_ptr<TTextAnsi> eigen;
    VText = &bufferOrOwn(VText, eigen);
    TBibel *w = werkOderFehler(Stelle.U);
    if (!w)
        return {};
    fetchContent(*w, Stelle, *VText);
    VText->FilterAttribute(16384, true);
    const QByteArray s = VText->AlsAnsiString();
    const qsizetype p = s.indexOf(QByteArray(1, char(kCodeAuszeichnung)) + Auszeichnung);
    if (p < 0)
        return {};
    qsizetype e = p + 2;
    // The text runs to the next control character. The cast keeps bytes from 0x80 up, such as
    // umlauts, from counting as negative and ending it early.
    while (e < s.size() && uint8_t(s[e]) >= 32)
        ++e;
    return s.mid(p + 2, e - p - 2);
}

QString TPreHandler::HoleStelleAuszeichnung(const TStelle &St, const TAuszeichnung &Auszeichnung)
{
    WerkSperre sperre;
    TBibel *w = werkOderFehler(St.U);
    if (!w)
        return {};
    auto d = std::make_unique<TTextAnsi>();
    d->Init();
    // Read with additional information, unlike fetchContent, because the info marks are located
    // there.
    w->HoleStelleInhaltEinzelZA(*d, St, true);
    QByteArray r;
    TTextExtractor::ExtraktAuszeichnung(*d, Auszeichnung, r);
    return ansiToUnicode(r);
}

// --- additional information ---------------------------------------------------------------------

void TPreHandler::ZusatzVerweisBearbeiten(QString &S)
{
    WerkSperre sperre;
    for (int u = 1; u <= FAnzBib; ++u) {
        TBibel *w = FBFeld[size_t(u)].get();
        if (!w || !w->ZusatzInfosList)
            continue;
        // The prefix contains the work's own short name, so it is built anew for each work. Only
        // its first occurrence is removed, and each work goes on with the text the previous one
        // left.
        const QString prefix = QString(QChar(30)) + QLatin1Char('W') + QChar(0xC4) + QChar(30)
                               + QLatin1Char('0') + w->HoleTextkuerzel() + QStringLiteral(": ");
        const qsizetype p = S.indexOf(prefix);
        if (p >= 0)
            S.remove(p, prefix.size());
        w->ZusatzInfosList->ZusatzVerweisBearbeiten(S);
    }
}

void TPreHandler::HoleInfoVerweisBibel(const TStelle &St, TVerweisInfo &Info)
{
    WerkSperre sperre;
    TBibel *w = werkOderFehler(St.U);
    if (!w)
        return;
    Info.AufSt = St;
    w->HoleInfoVerweisBibel(Info);
    // A text supplied by the work takes precedence; the mark is read only when there is none.
    if (!Info.FText.isEmpty())
        return;
    const QString marke =
        HoleStelleAuszeichnung(St, TAuszeichnung{kMarkeInfo, kMarkeInfoBibel}).left(255);
    if (marke.isEmpty())
        return;
    QString komp, nachKomp;
    splitInfoMark(marke, komp, nachKomp);
    Info.tc = azInfo;
    Info.VTyp = QLatin1Char('S');
    Info.AnzTyp = 5;
    // Only the work number is set afterwards; the passage itself travels as text in FText.
    Info.St = kStelleUndefiniert;
    Info.St.U = SucheUebersAnhandKompname(komp);
    Info.FText = nachKomp;
}

void TPreHandler::HoleInfoVerweisGrafik(const TStelle &St, TVerweisInfo &Info)
{
    WerkSperre sperre;
    TBibel *w = werkOderFehler(St.U);
    if (!w)
        return;
    Info.AufSt = St;
    w->HoleInfoVerweisGrafik(Info);
    if (!Info.FText.isEmpty())
        return;
    QString marke = HoleStelleAuszeichnung(St, TAuszeichnung{kMarkeInfo, kMarkeInfoGrafik});
    // After both cuts the mark ends before whichever of the two characters came first.
    for (QChar ende : {QChar(31), QChar(29)}) {
        const qsizetype p = marke.indexOf(ende);
        if (p >= 0)
            marke.truncate(p);
    }
    if (marke.isEmpty())
        return;
    QString komp, nachKomp;
    splitInfoMark(marke, komp, nachKomp);
    // "komp/name|words" gives FText "name" and Beschreibung "words"; without the bar the
    // description is empty.
    const qsizetype senk = nachKomp.indexOf(QLatin1Char('|'));
    Info.tc = azInfo;
    Info.VTyp = QLatin1Char('D');
    Info.AnzTyp = 5;
    Info.St.U = SucheUebersAnhandKompname(komp);
    Info.FText = senk < 0 ? nachKomp : nachKomp.left(senk);
    Info.Beschreibung = senk < 0 ? QString() : nachKomp.mid(senk + 1);
    // Works on FText, so it has to follow the assignment above.
    Info.PositionAusFText();
}

// Relies on the work alone: there is no fallback to a mark in the verse.
void TPreHandler::HoleInfoVerweisKarte(const TStelle &St, TVerweisInfo &Info)
{
    WerkSperre sperre;
    TBibel *w = werkOderFehler(St.U);
    if (!w)
        return;
    Info.AufSt = St;
    w->HoleInfoVerweisKarte(Info);
}
