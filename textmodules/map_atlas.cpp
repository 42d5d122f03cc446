/*
 * Supplies the map module and the place lexicon of an atlas with their Bible, picture and map
 * references. Both take an entry's Bible passages from its code-4 text, split at character 4: the
 * map module chooses one part, the lexicon joins all suitable ones. The lexicon sends its map and
 * picture references to the map module by putting that module's slot into St.U, after the
 * reference itself has been read.
 */
#include "textmodules/map_atlas.h"

#include "textmodules/picture_bibles.h"

#include "core/code_pages.h"
#include "core/string_routines.h"
#include "core/vocabulary/last_error.h"
#include "textengine/format/text_extraction.h"
#include "textengine/references/verse_text_rules.h"
#include "textengine/works/work_manager.h"

namespace {

// The text kind asked of HoleStelleTextart; the parts of its result are separated by character 4.
constexpr uint32_t kAtlasTextartCode4 = 8;

// Gives 0 when there is no work manager.
uint8_t kartenmodulSlot(IWerkMgr *Mgr)
{
    return Mgr ? Mgr->SucheUebersAnhandBibNrMitAlternative(kBibNrKartenmodul) : 0;
}

} // namespace

QString SchraegstrichTeileEntfernen(const QString &S)
{
    QString t = S;
    // "Mt 2,1/3 Lk 2/4" becomes "Mt 2,1 Lk 2/4": the blank stays as separator, and the last "/"
    // has none after it. Without the break that "/" would be found again forever.
    for (qsizetype p = t.indexOf(QLatin1Char('/')); p >= 0; p = t.indexOf(QLatin1Char('/'))) {
        const qsizetype blank = t.indexOf(QLatin1Char(' '), p);
        if (blank < 0)
            break;
        t.remove(p, blank - p);
    }
    return t;
}

// --- the map module ------------------------------------------------------------------------

void TKelvo_0802::HoleTestament(TTestament Testament, TStellenBereich &Bereich)
{
    Bereich = kStellenBereichUndefiniert;
    SetzeFehler(feNichtDefiniert);
}

void TKelvo_0802::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                                char TA)
{
    HoleVerweisText2(Daten, Info, P, R, A, TA);
    if (Info.Zusatzinfo)
        return;
    VerweisToggleNormieren(Info);
    Info.FText = SchraegstrichTeileEntfernen(Info.FText);
}

// Takes the first non-empty part that does not mention "Karte". If there is none, the last part is
// used, whatever it holds.
void TKelvo_0802::HoleInfoVerweisBibel(TVerweisInfo &Info)
{
    const QStringList teile =
        ansiToUnicode(HoleStelleTextart(Info.AufSt, kAtlasTextartCode4)).split(QChar(4));
    QString gewaehlt = teile.isEmpty() ? QString() : TrimL(teile.last());
    for (const QString &t : teile) {
        const QString teil = TrimL(t);
        if (!teil.isEmpty() && !teil.contains(QStringLiteral("Karte"))) {
            gewaehlt = teil;
            break;
        }
    }
    SetzeInfoVerweis(SchraegstrichTeileEntfernen(gewaehlt), Info);
}

void TKelvo_0802::HoleInfoVerweisKarte(TVerweisInfo &Info)
{
    HoleDateiVerweis(Info.AufSt, Info, 3);
}

// --- the place lexicon ---------------------------------------------------------------------

QString TAtlasPlaceLexicon::HoleBuchLangname(uint8_t B)
{
    switch (B) {
    case 1:
        return QStringLiteral("Ortslexikon");
    case 2:
        return QStringLiteral("Fotos");
    case 3:
        return QStringLiteral("Richtlinien");
    default:
        return {};
    }
}

// True means the photo archive named by BigTvzInfo. File names starting with "map", in any case,
// are excluded, and so is everything asked for from a Nebenfenster.
bool TAtlasPlaceLexicon::IstTvzDateiBig(const QString &Datei, bool isNebenfenster)
{
    // The maps lie in the module's own archive.
    if (Datei.left(3).toLower() == u"map")
        return false;
    return !isNebenfenster;
}

QByteArray TAtlasPlaceLexicon::BigTvzInfo(TBigTvzInfo bmi)
{
    switch (bmi) {
    case bmiPfad:
        return "OrtsLexikon/OrtsFotos.tvz";
    case bmiDatei:
        return "OrtsFotos.tvz";
    case bmiText:
        return unicodeToAnsi(QStringLiteral("Ortslexikon der Bibel (Fotos)"));
    }
    return {};
}

void TAtlasPlaceLexicon::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                       int A, char TA)
{
    TAppendixLexicon::HoleVerweisAc(Daten, Info, P, R, A, TA);
    // The two-parameter form declared in this class, which hides the one of TTavLexikon with the
    // file extension.
    VerweisAuswerten(Info, TA);
}

void TAtlasPlaceLexicon::VerweisAuswerten(TVerweisInfo &Info, char TA)
{
    if (Info.Zusatzinfo)
        return;
    // Has to come before the change of type below: under TA 12 a map link loses its D but must
    // still get the map module's slot.
    if (Info.VTyp == QLatin1Char('D') && Info.FText.contains(QStringLiteral("map")))
        Info.St.U = kartenmodulSlot(WerkMgr);
    if (TA == 12)
        Info.VTyp = QLatin1Char('S');
}

void TAtlasPlaceLexicon::HoleInfoVerweisBibel(TVerweisInfo &Info)
{
    QByteArray text = HoleStelleTextart(Info.AufSt, kAtlasTextartCode4);
    EntferneMarkenA(text);
    QString verweis;
    // Parts mentioning "zur Zeit" are left out. "Mt 2,1", "zur Zeit Davids" and "Lk 2,4" give "Mt
    // 2,1;Lk 2,4;".
    for (const QString &t : ansiToUnicode(text).split(QChar(4))) {
        const QString teil = TrimL(t);
        if (!teil.isEmpty() && !teil.contains(QStringLiteral("zur Zeit")))
            verweis += teil + QLatin1Char(';');
    }
    SetzeInfoVerweis(verweis, Info);
}

void TAtlasPlaceLexicon::HoleInfoVerweisGrafik(TVerweisInfo &Info)
{
    HoleDateiVerweis(Info.AufSt, Info, 2);
    Info.St.U = kartenmodulSlot(WerkMgr);
}

void TAtlasPlaceLexicon::HoleInfoVerweisKarte(TVerweisInfo &Info)
{
    HoleDateiVerweis(Info.AufSt, Info, 1);
    // An entry without a map of its own still gets a file reference, with no name after ".map:".
    // The slot is set for both cases, so this one leads to the map module too.
    if (Info.FText.isEmpty()) {
        Info.FText = QStringLiteral(".map:");
        Info.tc = azInfo;
        Info.VTyp = QLatin1Char('D');
    }
    Info.St.U = kartenmodulSlot(WerkMgr);
}

void TAtlasPlaceLexicon::NachBibelCreate()
{
    TAppendixLexicon::NachBibelCreate();
    // The entries' photos, listed by their titles in the contents.
    if (GlobalBilderListeErzeugen)
        ZusatzInfosList = GlobalBilderListeErzeugen(TBilderListe::Fotos, *this);
}

QByteArray TAtlasPlaceLexicon::KtgBibSaeubern(const QByteArray &S)
{
    // The brackets are cleaned in the appendix form first, so the base class receives the text
    // without them.
    return TAppendixLexicon::KtgBibSaeubern(
        unicodeToAnsi(KlammernBereinigen(ansiToUnicode(S), true)));
}
