/*
 * Gathers what the loaded works offer on one passage and one word, and shows it as an HTML page
 * that grows during the search. DoInfo empties the old results and calls rechnen, which goes
 * through the works once for each kind of information. SetzeWerk puts a work into the shared
 * members, and parse or begriffSuchen fills the working result Erg. Hits are copied to Ergebnisse
 * and noted as entries of tagged lines in InfoErgebnis, which StandMelden has turned into the
 * page. The links carry the index that HoleErgebnis takes.
 */
#include "search/text_information.h"

#include "bibhandler/display/reference_actions.h"
#include "bibhandler/handler/bib_handler.h"
#include "core/code_pages.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "search/html_text.h"
#include "shell/availability.h"
#include "textengine/format/text_extraction.h"
#include "textengine/format/verse_text_buffer.h"
#include "textengine/works/lemma_works.h"

#include <array>
#include <chrono>
#include <thread>

namespace {

const QString kInnen = QStringLiteral("<a href=\"vesk:@$2\">$1</a>");
const QString kStart = QStringLiteral("<font>");
const QString kEnde = QStringLiteral("</a></font><p>");

// The rows are addressed by the numeric value of TTiArt, so a new kind needs its row at the
// matching place. In the templates $1 stands for the joined entries, $S for the passage, $W for
// the word and $K for the name of the starting work; ZeileZuHtml fills them in. A kind without an
// inner template shows its entries without a link.
const std::array<TTextbeschreibungenItem, kTiArtAnzahl> &beschreibungen()
{
    static const std::array<TTextbeschreibungenItem, kTiArtAnzahl> t = {{
        {},
        {QStringLiteral("StKopf"), QStringLiteral("Zu $1 ($K)"),
         QStringLiteral("Informationen zu der Stelle $1 ($K)"), QString(), QString(),
         QStringLiteral("<font size=+1 style=\"color:#FF0000\"><b>"),
         QStringLiteral("</b></font><p>")},
        {QStringLiteral("StAnderNBibel"), QStringLiteral("<b>Informationen zu $S</b><br>$1"),
         QStringLiteral("Informationen in anderen Ausgaben: $1"), QString(), kInnen, kStart, kEnde},
        {QStringLiteral("StAnderBibel"), QStringLiteral("<b>$S in anderer Bibelausgabe</b><br>$1"),
         QStringLiteral("$S in anderer Bibelausgabe<br> $1"), QString(), kInnen, kStart, kEnde},
        {QStringLiteral("StSynopse"), QStringLiteral("<b>Synoptische Anzeige zu $S</b><br>$1"),
         QStringLiteral("Synoptische Anzeige zu $S<br>$1"), QString(), kInnen, kStart, kEnde},
        {QStringLiteral("StAnderePar"), QStringLiteral("<b>Andere Parallelstellen zu $S</b><br>$1"),
         QStringLiteral("Andere Parallelstellen: $1"), QString(), kInnen, kStart, kEnde},
        {QStringLiteral("StParSt"), QStringLiteral("<b>Parallelstellen zu $S</b><br>$1"),
         QStringLiteral("Parallelstellen: $1"), QString(), kInnen, kStart, kEnde},
        {QStringLiteral("StAnmTxt"), QStringLiteral("<b>Fußnote zu $S</b><br>$1"),
         QStringLiteral("Fußnote: $1"), QString(), QString(),
         QStringLiteral("<font style=\"color:#000080\">"), QStringLiteral("</font><p>")},
        {QStringLiteral("WoKopf"), QStringLiteral("Zu \"$W\""),
         QStringLiteral("Informationen zu dem Wort \"$1\""), QString(), QString(),
         QStringLiteral("<p><font size=+1 style=\"color:#FF0000\"><b>"),
         QStringLiteral("</b></font><p>")},
        {QStringLiteral("WoStichw"), QStringLiteral("<b>Informationen zu \"$W\"</b><br>$1"),
         QStringLiteral("Weitere Informationen zu dem Wort gibt es in der Ausgabe $1"),
         QStringLiteral("Weitere Informationen zu dem Wort gibt es in den folgenden Ausgaben: $1"),
         kInnen, kStart, kEnde},
        {QStringLiteral("WoBilder"), QStringLiteral("<b>Bilder zu \"$W\"</b><br>$1"),
         QStringLiteral("Es gibt in der Ausgabe $1 min. ein Bild dazu"),
         QStringLiteral("In folgenden Ausgaben gibt es Bilder dazu: $1"), kInnen, kStart, kEnde},
        {QStringLiteral("WoKarten"), QStringLiteral("<b>Karten zu \"$W\"</b><br>$1"),
         QStringLiteral("In der Ausgabe $1 gibt es min. eine Karte dazu"), QString(), kInnen,
         kStart, kEnde},
        {QStringLiteral("WoBegriff"), QStringLiteral("<b>Weitere Vorkommen von \"$W\"</b><br>$1"),
         QStringLiteral("Das Wort kommt auch in der Ausgabe $1 als Begriff vor"),
         QStringLiteral("Das Wort kommt auch in folgenden Ausgaben als Begriff vor: $1"), kInnen,
         kStart, kEnde},
        {QStringLiteral("WoBegriffL"),
         QStringLiteral("<b>Stellen mit \"$W\", auch in anderer Wortform</b><br>$1"),
         QStringLiteral("Das Wort kommt in der Ausgabe $1 auch anderer Form vor"),
         QStringLiteral("Das Wort kommt auch in folgenden Ausgaben auch in anderen Formen vor: $1"),
         kInnen, kStart, kEnde},
        {},
    }};
    return t;
}

const QString kTiCrLf = QStringLiteral("\r\n");
// Stands between the text of an entry and the number of its result in Ergebnisse.
constexpr char16_t kPosTrenner = 0x00A1;

bool istStelle(const TStelle &St) { return St.U != 255 && St.B != 255; }

// Replaces the pairs 31 + Code alternately by the opening and the closing tag.
void tagsWechselnd(QString &S, QChar Code, const QString &Tag)
{
    // The tag goes in with placeholder brackets that ZeileZuHtml turns into angle brackets. The
    // replacement holds no character 31, so each turn uses up one pair and the loop ends.
    const QString paar = QString(QChar(31)) + Code;
    bool offen = false;
    qsizetype p;
    while ((p = S.indexOf(paar)) >= 0) {
        S.replace(p, 2,
                  offen ? QStringLiteral("[@[/") + Tag + QStringLiteral("]@]")
                        : QStringLiteral("[@[") + Tag + QStringLiteral("]@]"));
        offen = !offen;
    }
}

// Keeps a computation's working result released however it ends.
struct ErgebnisFreigabe {
    // Refers to the member itself, which is null again afterwards. Functions that use Erg
    // unchecked, such as hatStellen and parse, are therefore valid only while rechnen runs.
    std::shared_ptr<IErgebnis> &erg;
    ~ErgebnisFreigabe()
    {
        if (erg)
            erg->Done();
        erg.reset();
    }
};

} // namespace

const TTextbeschreibungenItem &Textbeschreibung(TTiArt Art)
{
    return beschreibungen()[size_t(Art < kTiArtAnzahl ? Art : ctbUndefined)];
}

// Stores a copy, because the search goes on with the same working result and clears it for the
// next work.
void TErgebnisse::AddErg(const IErgebnis &Erg)
{
    std::shared_ptr<IErgebnis> kopie = NeuesErgebnisStd();
    kopie->Copy(Erg);
    FItems.push_back(std::make_unique<TErgebnisC>(std::move(kopie)));
}

TTextinfoWork::TTextinfoWork(TTextinfoKfg *AZiKfg)
    : ZiKfg(AZiKfg),
      FWarten([](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); })
{}

TTextinfoWork::~TTextinfoWork() = default;

// The copy is made under the lock, so DoInfo cannot clear the list in the middle of it. Numbering
// begins at 0 again with each DoInfo, so an index fits only the page of the same run. AErg stays
// untouched when false is returned.
bool TTextinfoWork::HoleErgebnis(size_t Index, IErgebnis &AErg)
{
    std::lock_guard<std::mutex> l(FErgebnisseSperre);
    if (Index >= Ergebnisse.Count())
        return false;
    AErg.Copy(*Ergebnisse.getItem(Index)->Erg);
    return true;
}

size_t TTextinfoWork::ErgebnisAnzahl()
{
    std::lock_guard<std::mutex> l(FErgebnisseSperre);
    return Ergebnisse.Count();
}

// Runs the whole search before it returns. Without a handler it does nothing, and the results of
// the previous run stay.
void TTextinfoWork::DoInfo(const TTextinfoParameter &Parameter)
{
    if (!GlobalBibHandler)
        return;
    AktPar = Parameter;
    {
        std::lock_guard<std::mutex> l(FErgebnisseSperre);
        Ergebnisse.Clear();
    }
    // No hit count is -1, so the first StandMelden sees a change even with no hits.
    AnzahlLetztesMal = -1;
    LastAddTiArt = ctbUndefined;
    rechnen();
}

bool TTextinfoWork::hatStellen() const { return Erg->GetListe()->Count() > 0; }

bool TTextinfoWork::hatWoerter() const
{
    return Erg->GetWoerter() && Erg->GetWoerter()->Count() > 0;
}

// Resolves S as a passage reference into Erg, with Def as the default passage. Success shows only
// in the error state and the hits, so the error must be clear beforehand, and callers test
// HoleFehler and hatStellen afterwards.
void TTextinfoWork::parse(const QString &S, const TStelle &Def)
{
    QString s = S;
    TStelle d = Def;
    GlobalBibHandler->StellenAngabe2ErgU(s, d, *Erg, Konvention);
}

// Searches in slot U, so SetzeWerk has to run first. Indexarten is a mask of indexBit values and
// can name several index kinds at once.
void TTextinfoWork::begriffSuchen(const QString &T, uint32_t Indexarten)
{
    GlobalBibHandler->BegriffAngabe2ListeU(T, QString(), 0, Indexarten, U, true, 1, *Erg);
}

// Makes Slot the current work for parse, begriffSuchen and the steps in rechnen. It also clears
// the hits of the work before, so those worth keeping must have gone through ErgebnisHinzufuegen
// by then.
void TTextinfoWork::SetzeWerk(uint8_t Slot)
{
    TBibHandler *h = GlobalBibHandler;
    U = Slot;
    LoescheFehler();
    switch (ZiKfg->KompAnzeige) {
    case tikaKuerzel:
        SK = h->HoleTextkuerzel(U);
        break;
    case tikaKomp:
        SK = h->HoleKompname(U);
        break;
    case tikaLang:
        SK = h->HoleName(U);
        break;
    }
    Default = kStelleUndefiniert;
    Default.U = Slot;
    Erg->Clear();
    Werk = h->Get_Werk(U);
    BibNr = h->BibNrAnhandUebers(U);
}

// Slots count from 1 up to and including AnzBib. A step finds its work in the members SetzeWerk
// has set. True is the request to stop that came from StandMelden, and rechnen then returns at
// once.
bool TTextinfoWork::FuerAlleWerke(const std::function<void()> &Schritt)
{
    const int anzahl = GlobalBibHandler->AnzBib();
    for (int slot = 1; slot <= anzahl; ++slot) {
        SetzeWerk(uint8_t(slot));
        Schritt();
        if (StandMelden())
            return true;
    }
    return false;
}

// The number is the count before adding, taken under the same lock, and so the index of the new
// result. The third result gets 2, which goes behind the separator and later into the link.
void TTextinfoWork::ErgebnisHinzufuegen(TTiArt Art, const QString &Text, IErgebnis &AErg)
{
    SQuelle = AErg.GetQuelle();
    {
        std::lock_guard<std::mutex> l(FErgebnisseSperre);
        SErg = QString::number(Ergebnisse.Count());
        Ergebnisse.AddErg(AErg);
    }
    InfoHinzufuegen(Art, Text + QChar(kPosTrenner) + SErg);
}

// Entries of one kind that follow each other share a line: a and then b become a|b between one
// opening and one closing tag. ZeileZuHtml splits at the bar and cuts at the next square bracket,
// so a text must bring neither along. An empty text adds nothing.
void TTextinfoWork::InfoHinzufuegen(TTiArt Art, const QString &Text)
{
    if (Text.isEmpty())
        return;
    const QString &tag = Textbeschreibung(Art).Tag;
    const QString ende = QStringLiteral("[/") + tag + QLatin1Char(']');
    if (Art == LastAddTiArt && !InfoErgebnis.isEmpty()) {
        QString &z = InfoErgebnis.last();
        const qsizetype p = z.indexOf(ende);
        if (p >= 0)
            z.remove(p, ende.size());
        z += QLatin1Char('|') + Text + ende;
        return;
    }
    InfoErgebnis << QLatin1Char('[') + tag + QLatin1Char(']') + Text + ende;
    LastAddTiArt = Art;
}

// Compares the hits in Erg with the number at the last report. If it differs, the page is rebuilt,
// the event fires and Break is handed on as the request to stop. Without an event no page is
// built.
bool TTextinfoWork::StandMelden()
{
    // The exchange reads and clears the flag in one step. The search pauses in pieces of 200 ms
    // until one passes without the flag being set again; a flag set once costs one wait.
    while (GlobalMausBewegt.exchange(false))
        FWarten(200);
    const int64_t anzahl = Erg ? Erg->GetListe()->Count() : 0;
    if (anzahl == AnzahlLetztesMal)
        return false;
    if (FNeueTextinfoEvent) {
        HtmlErzeugen();
        FNeueTextinfoEvent();
    }
    AnzahlLetztesMal = anzahl;
    return Break;
}

// Cuts the stored references of the passage at their markers and has the work turn each piece into
// a target. The piece is what the reader sees, the target is what gets parsed.
void TTextinfoWork::parallelstellen()
{
    TBibHandler *h = GlobalBibHandler;
    const TStelle st = AktPar.Stelle;
    SetzeWerk(st.U);
    LoescheFehler();
    const QString text = ansiToUnicode(h->StelleAsBinString(st, nullptr, 8, true));
    // Pieces between the markers; after a code-31 marker one more character
    // belongs to it.
    int pos = 1;
    const int laenge = int(text.size());
    // Positions count from 1, and a marker beyond laenge means that none is left. With "Mt 5",
    // code 31, x and "Lk 6" the marker is at 5, the first piece has 5 - 1 = 4 characters, and pos
    // moves to 7, past the x. The second piece has 11 - 7 = 4.
    while (pos <= laenge) {
        const int marke = NaechsteMarke(text, pos);
        const int ende = qMin(marke, laenge + 1);
        const QString stueck = text.mid(pos - 1, ende - pos).trimmed();
        if (!stueck.isEmpty()) {
            TVerweisInfo info;
            info.Clear();
            info.tc = azVerweis;
            info.AufSt = st;
            TTextUni daten;
            daten.Init();
            daten.SetzeString(stueck);
            {
                WerkSperre sperre;
                if (IWerk *w = h->Get_Werk(st.U))
                    w->HoleAktVerweisUni(daten, info, 0, 0, 0, 3);
            }
            QString ziel = info.FText;
            while (!ziel.isEmpty() && ziel.front().unicode() < 32)
                ziel.remove(0, 1);
            if (!ziel.isEmpty()) {
                LoescheFehler();
                parse(ziel, st);
                if (HoleFehler() == 0 && hatStellen())
                    ErgebnisHinzufuegen(ctbStParSt, MaskiereInfotext(stueck), *Erg);
            }
            LoescheFehler();
        }
        if (marke > laenge)
            break;
        pos = marke + (text.at(marke - 1).unicode() == 31 ? 2 : 1);
    }
    StandMelden();
}

void TTextinfoWork::fussnote()
{
    QString text = ansiToUnicode(
        GlobalBibHandler->StelleAsBinString(AktPar.Stelle, nullptr, 32, true));
    LoescheFehler();
    // The markers go before the length is measured, so the cut cannot fall inside one. A text of
    // 200 characters stays whole, one of 201 becomes 150 and three dots.
    EntferneMarken(text);
    if (text.size() > 200)
        text = text.left(150) + QStringLiteral("...");
    InfoHinzufuegen(ctbStAnmTxt, MaskiereInfotext(text));
}

void TTextinfoWork::rechnen()
{
    TBibHandler *h = GlobalBibHandler;
    Erg = NeuesErgebnisStd();
    ErgebnisFreigabe freigabe{Erg};
    InfoErgebnis.clear();
    const TStelle st = AktPar.Stelle;
    const bool mitStelle = istStelle(st);
    SStelle = mitStelle ? h->HoleStelleBezeichnung(st) : QString();
    Ausgangswerk = h->Get_Werk(st.U);
    const bool ausgangLemm = mitStelle && h->IstTis(st.U, tis3HatLemm);
    SWortS = AktPar.Wort;
    // If the starting work has lemmas, the search uses the base forms, or the word as given when
    // there are none. SWortS is the form for searching, SWortK the one for display, where "a;b"
    // reads "a, b".
    if (ausgangLemm && !SWortS.isEmpty()) {
        QByteArray formen;
        {
            WerkSperre sperre;
            formen = Ausgangswerk->Grundformen(unicodeToAnsi(SWortS));
        }
        SWortS = formen.isEmpty() ? AktPar.Wort : ansiToUnicode(formen);
    }
    if (GlobalVerfuegbar[vfgNamensli] && !SWortS.isEmpty())
        SWortS = h->NamenlisteAufloesenEinfach(st.U, SWortS);
    SWortK = SWortS;
    SWortK.replace(QLatin1Char(';'), QStringLiteral(", "));
    SKomp = mitStelle ? h->HoleKompname(st.U) : QString();
    LoescheFehler();

    // Stays false on the early returns below, so a stopped run does not claim that nothing was
    // found.
    FastAmEnde = false;
    if (mitStelle) {
        InfoHinzufuegen(ctbStKopf, MaskiereInfotext(SStelle));
        parallelstellen();
        fussnote();
        if (StandMelden())
            return;
        if (!h->IstTis(st.U, tisNVerweisBibel)) {
            LoescheFehler();
            // Looks at U and BibNr of the work at hand, so it makes sense only inside a step of
            // FuerAlleWerke. Work 353 has its own pass further down.
            const auto nVerweis = [&] {
                return U != st.U && h->IstTis(U, tisNVerweisBibel) && BibNr != 343 && BibNr != 344
                       && BibNr != 353;
            };
            if (FuerAlleWerke([&] {
                    if (!nVerweis())
                        return;
                    LoescheFehler();
                    parse(SStelle, Default);
                    if (HoleFehler() == 0 && hatStellen())
                        ErgebnisHinzufuegen(ctbStAnderNBibel, MaskiereInfotext(SK), *Erg);
                }))
                return;
            if (FuerAlleWerke([&] {
                    if (!nVerweis())
                        return;
                    LoescheFehler();
                    parse(SStelle, Default);
                    // A third way, a search of the references (index kind 11)
                    // after both found nothing, is left out as it always was.
                    if (HoleFehler() != 0 || !hatStellen()) {
                        // The reference did not resolve in this work. Error and leftover hits go
                        // first, then the passage is searched as a term. Without a search string
                        // Erg stays empty and the work is passed over.
                        LoescheFehler();
                        Erg->Clear();
                        const QString such = h->SuchstringAnhandBibelsuch(U, SStelle);
                        if (!such.isEmpty())
                            begriffSuchen(such, indexBit(12));
                    }
                    if (HoleFehler() == 0 && hatStellen()) {
                        ErgebnisHinzufuegen(ctbStAnderNBibel, MaskiereInfotext(SK), *Erg);
                        StandMelden();
                    }
                }))
                return;
            if (StandMelden())
                return;
            if (FuerAlleWerke([&] {
                    if (U == st.U || h->IstTis(U, tisNVerweisBibel))
                        return;
                    parse(SStelle, Default);
                    if (HoleFehler() == 0 && hatStellen())
                        ErgebnisHinzufuegen(ctbStAnderBibel, MaskiereInfotext(SK), *Erg);
                }))
                return;
            if (StandMelden())
                return;
            if (FuerAlleWerke([&] {
                    if (BibNr != 353)
                        return;
                    const QString such = h->SuchstringAnhandBibelsuch(U, SStelle);
                    if (!such.isEmpty())
                        begriffSuchen(such, indexBit(11) | indexBit(12));
                    if (HoleFehler() == 0 && hatStellen()) {
                        ErgebnisHinzufuegen(ctbStSynopse, MaskiereInfotext(SK), *Erg);
                        StandMelden();
                    }
                }))
                return;
        }
    }
    InfoHinzufuegen(ctbWoKopf, MaskiereInfotext(SWortK));
    if (!SWortS.isEmpty()) {
        // Each kind runs through all works before the next, so that the hits
        // of one kind stay together in one line.
        const auto stichworte = [&](TTiArt art) {
            LoescheFehler();
            begriffSuchen(SWortS, indexBit(2));
            if (HoleFehler() == 0 && hatStellen() && hatWoerter()) {
                ErgebnisHinzufuegen(art, MaskiereInfotext(SK), *Erg);
                StandMelden();
            }
        };
        // A work's keywords are of one kind: maps for work 346, pictures for a
        // work with graphics other than 327, plain keywords for the others.
        const auto art = [&] {
            if (BibNr == 346)
                return ctbWoKarten;
            return h->IstTis(U, tisHatGrafik) && BibNr != 327 ? ctbWoBilder : ctbWoStichw;
        };
        // For a given work art has one answer, so each work is searched in just one of the three
        // passes.
        for (const TTiArt gesucht : {ctbWoStichw, ctbWoBilder, ctbWoKarten})
            if (FuerAlleWerke([&] {
                    if (art() == gesucht)
                        stichworte(gesucht);
                }))
                return;
        if (FuerAlleWerke([&] {
                bool lemm = false;
                {
                    WerkSperre sperre;
                    lemm = dynamic_cast<TLemmBibel *>(h->GetBibel(U)) != nullptr;
                }
                lemm = lemm && h->IstTis(U, tis3HatLemm);
                LoescheFehler();
                // Works with lemmas get the word wrapped in %( ), the others get it bare, so one
                // pass serves both.
                begriffSuchen(lemm ? QStringLiteral("%(") + SWortS + QLatin1Char(')') : SWortS,
                              indexBit(1) | indexBit(4));
                // The number of hits is appended after the escaping so that its font tag survives;
                // 12 hits show as (12x).
                if (HoleFehler() == 0 && hatStellen() && hatWoerter())
                    ErgebnisHinzufuegen(ctbWoBegriffL,
                                        MaskiereInfotext(SK) + QStringLiteral(" <font size=-2>(")
                                            + QString::number(Erg->GetListe()->Count())
                                            + QStringLiteral("x)</font>"),
                                        *Erg);
            }))
            return;
    }
    FastAmEnde = true;
    // Forces a last report even with an unchanged count, because the page has to be built once
    // more with FastAmEnde set.
    AnzahlLetztesMal = -1;
    StandMelden();
}

// Finds the tag of a line, picks its template, joins the entries and fills them in. An unknown tag
// leads to the undefined row, whose empty texts leave just a line break.
QString TTextinfoWork::ZeileZuHtml(const QString &Zeile) const
{
    QString z = Zeile;
    // The style marks have to become angle brackets first. The square brackets of their
    // placeholders would otherwise be taken for the end of the tag or of the entries.
    tagsWechselnd(z, QLatin1Char('i'), QStringLiteral("i"));
    tagsWechselnd(z, QLatin1Char('b'), QStringLiteral("b"));
    z.remove(QString(QChar(31)) + QLatin1Char('1'));
    z.replace(QStringLiteral("[@["), QStringLiteral("<"));
    z.replace(QStringLiteral("]@]"), QStringLiteral(">"));

    // With a tag of seven letters zu is 8 and the tag is characters 1 to 7. Cutting up to zu and
    // then from the next opening bracket leaves only the entries.
    const qsizetype zu = z.indexOf(QLatin1Char(']'));
    const QString tag = zu > 0 ? z.mid(1, zu - 1) : QString();
    TTiArt art = ctbUndefined;
    for (int k = 0; k <= ctbWoBegriffL; ++k)
        if (beschreibungen()[size_t(k)].Tag == tag) {
            art = TTiArt(k);
            break;
        }
    const TTextbeschreibungenItem &b = Textbeschreibung(art);
    z.remove(0, zu + 1);
    const qsizetype auf = z.indexOf(QLatin1Char('['));
    if (auf >= 0)
        z.truncate(auf);
    const QStringList eintraege = z.split(QLatin1Char('|'));
    QString kopf;
    if (ZiKfg->AnzeigeLang)
        kopf = eintraege.size() > 1 && !b.Plural.isEmpty() ? b.Plural : b.Singular;
    else
        kopf = b.Kurz;
    // The template is escaped before anything is inserted, which keeps the entries from being
    // escaped twice.
    kopf = HtmlMaskiereTextMitTags(kopf);
    // The entries were escaped where they were added.
    QString alle;
    for (int i = 0; i < eintraege.size(); ++i) {
        const QString &e = eintraege.at(i);
        const qsizetype p = e.indexOf(QChar(kPosTrenner));
        const QString text = p >= 0 ? e.left(p) : e;
        const QString pos = p >= 0 ? e.mid(p + 1) : QString();
        QString html = text;
        if (!b.Innen.isEmpty()) {
            html = b.Innen;
            html.replace(QStringLiteral("$1"), text);
            html.replace(QStringLiteral("$2"), pos);
        }
        alle += html;
        if (i + 1 < eintraege.size()) {
            // Long work names take a line each. Otherwise three entries in the long display read
            // "a, b und c": at i = 0 two more follow, at i = 1 only the last.
            if (ZiKfg->KompAnzeige == tikaLang)
                alle += QStringLiteral("<br>");
            else if (ZiKfg->AnzeigeLang)
                alle += i + 2 < eintraege.size() ? QStringLiteral(", ") : QStringLiteral(" und ");
            else
                alle += QStringLiteral(" * ");
        }
    }
    kopf.replace(QStringLiteral("$1"), alle);
    kopf.replace(QStringLiteral("$2"), QString());
    kopf.replace(QStringLiteral("$S"), MaskiereInfotext(SStelle));
    kopf.replace(QStringLiteral("$W"), MaskiereInfotext(SWortK));
    kopf.replace(QStringLiteral("$Q"), MaskiereInfotext(SQuelle));
    kopf.replace(QStringLiteral("$K"), MaskiereInfotext(SKomp));
    kopf.replace(QStringLiteral("$E"), MaskiereInfotext(SErg));
    // Comes after the insertions, so the character also turns into a blank inside the entries.
    kopf.replace(QChar(0x00FF), QLatin1Char(' '));
    return b.HtmlStart + kopf + b.HtmlEnd + kTiCrLf;
}

// Builds the page anew from all lines each time, since the last line may have gained entries after
// the previous report.
void TTextinfoWork::HtmlErzeugen()
{
    QString rumpf;
    for (const QString &z : std::as_const(InfoErgebnis))
        rumpf += ZeileZuHtml(z) + kTiCrLf;
    // Pages sent during the search leave this sentence out, as hits may still come. At the end a
    // single line is a heading with nothing below it.
    if (FastAmEnde && InfoErgebnis.size() == 1)
        rumpf += QStringLiteral("<p>Es wurden keine Informationen gefunden.");
    ErgebnisHtml =
        QStringLiteral("<!doctype html public \"-//w3c//dtd html 4.0 transitional//en\">") + kTiCrLf
        + QStringLiteral("<html>") + kTiCrLf + QStringLiteral("<head>") + kTiCrLf
        + QStringLiteral("   <meta name=\"GENERATOR\" content=\"Tavro\">") + kTiCrLf
        + QStringLiteral("<title>Infos</title>") + kTiCrLf + QStringLiteral("</head>") + kTiCrLf
        + QStringLiteral("<body>") + kTiCrLf + QStringLiteral("<font>") + kTiCrLf + kTiCrLf + rumpf
        + QStringLiteral("</font></body>") + kTiCrLf + QStringLiteral("</html>") + kTiCrLf;
}
