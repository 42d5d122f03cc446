/*
 * Turns the choices of the first service book's dialog into a list of form parts, the readings and
 * a planner record. The panel selections lie in two arrays, Inhalte and TeileGF2, because both
 * base forms share the tags of parts B, C and D. A change runs through Aktualisieren, which
 * corrects selections that are not allowed, then LabelsSetzen, which sets the readings and the
 * letters appended to part numbers, then Teileliste, which needs both results. The calendar keeps
 * a current item that LabelsSetzen reads, so AnlassZuDatum has to select the occasion first.
 * Fertigstellen comes last and replaces the part numbers by file names.
 */
#include "wordproc/planner/service_book_first.h"

#include "core/string_routines.h"
#include "wordproc/planner/planner_record.h"

#include <utility>

namespace {

// The position in the table below is the value of Form, so entries must not be reordered:
// Teileliste, Aktualisieren and Fertigstellen all go by that index.
struct ZivBesondereForm {
    const char16_t *Name;
    int Teil;
    int TeilMitAbendmahl;
};

// Special forms 17 and 18 have a part of their own for the service with
// communion.
constexpr ZivBesondereForm kZivBesondereFormen[] = {
    {u"<Keine besondere Form>", 0, 0},
    {u"Abendmahlsgottesdienst mit kleiner Teilnehmerzahl (Tischabendmahl)", 401, 401},
    {u"Abendmahlsgottesdienst mit kleiner Teilnehmerzahl nach Grundform I (gekürzt)", 402, 402},
    {u"Gottesdienst mit kleiner Teilnehmerzahl ohne Abendmahl nach Grundform II", 403, 403},
    {u"Gottesdienst in offener Form - Familiengottesdienst", 413, 413},
    {u"Gottesdienst in offener Form - Feierabendmahl", 414, 414},
    {u"Gottesdienst in offener Form - Mit reicheren Interaktionsformen", 415, 415},
    {u"Gottesdienst in offener Form - Gemeinsam gestaltete Verkündigung (Bibel teilen)", 421, 421},
    {u"Gottesdienst in offener Form in Anlehnung an Grundform I", 422, 422},
    {u"Gottesdienst in offener Form in Anlehnung an Grundform II (Pfingsten)", 423, 423},
    {u"Thomasmesse", 451, 451},
    {u"Salbungsgottesdienst - Krankensegnung und -salbung im Gemeindegottesdienst", 461, 461},
    {u"Salbungsgottesdienst - Salbungs- und Heilungsgottesdienst", 462, 462},
    {u"Holocaust-Gedenken - Christliche Gedenkfeier", 510, 510},
    {u"Holocaust-Gedenken - In der Kirche mit jüdischen Gästen", 520, 520},
    {u"Holocaust-Gedenken - Öffentlicher Raum mit jüdischen Gästen", 521, 521},
    {u"Holocaust-Gedenken - Auf dem Bahnhof mit jüdischen Gästen", 522, 522},
    {u"Besondere Form für den Gottesdienst am Karfreitag", 502, 501},
    {u"Besondere Form für den Gottesdienst am Buß- und Bettag ", 504, 503},
};

// Both bounds belong to the range.
bool zivZwischen(int Wert, int Von, int Bis) { return Wert >= Von && Wert <= Bis; }

// A selection of a part panel, the first button when none is selected.
int zivTeil(int Nummer) { return Nummer < 0 ? 0 : Nummer; }

} // namespace

QStringList ZivGF1TeilA()
{
    return {QStringLiteral("A"), QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3")};
}

// The position is added to 310 in Teileliste, so the order fixes the part number: "B3/1" at
// position 3 is part 313 and "B5" at position 7 is part 317.
QStringList ZivGF1TeilB()
{
    return {QStringLiteral("B"),    QStringLiteral("B1"),   QStringLiteral("B2"),
            QStringLiteral("B3/1"), QStringLiteral("B3/2"), QStringLiteral("B4/1"),
            QStringLiteral("B4/2"), QStringLiteral("B5")};
}

// Unlike parts A and B, these positions are not added to a base number; Teileliste maps them in a
// switch with the cases 0 to 4.
QStringList ZivGF1TeilD()
{
    return {QStringLiteral("D"), QStringLiteral("D1"), QStringLiteral("D2/1"),
            QStringLiteral("D2/2"), QStringLiteral("D3")};
}

QStringList ZivBesondereFormen()
{
    QStringList r;
    for (const ZivBesondereForm &f : kZivBesondereFormen)
        r << QString::fromUtf16(f.Name);
    return r;
}

QString ZivBesondereFormTeil(int Index, bool Abendmahl)
{
    // Entry 0 stands for no special form and has no part. The table has 19 entries, so 1 to 18
    // pass.
    if (Index <= 0 || Index >= int(std::size(kZivBesondereFormen)))
        return {};
    const ZivBesondereForm &f = kZivBesondereFormen[Index];
    // Index 17 gives "502" without and "501" with communion; index 10 gives "451" either way.
    return QString::number(Abendmahl ? f.TeilMitAbendmahl : f.Teil);
}

QString ZivTeileAlsDateien(const QString &Teile)
{
    // Without this test an empty list would come out as "F.txt".
    if (Teile.isEmpty())
        return {};
    QString r = Teile;
    // Each comma closes one name and opens the next; the outer "F" and ".txt" complete the first
    // and the last name.
    r.replace(u',', QStringLiteral(".txt;F"));
    return QStringLiteral("F") + r + QStringLiteral(".txt");
}

FirstServiceBookChoice::FirstServiceBookChoice(ServiceBookCalendar *Kalender, QStringList Themen)
    : TerminTxkp(Kalender), SL_Gottesdienstinhalt(std::move(Themen))
{
    // The order is that of ZivPanelTag. No base form is selected at first (-1), and part C is
    // unselected in both arrays, which fits the communion panel at 0.
    Inhalte = {0, -1, 0, 0, 0, 0, 0, -1, 0};
    TeileGF2 = {0, 0, -1, 0};
    // The labels are not set here. The readings stay empty until one of the change methods runs
    // LabelsSetzen.
    Aktualisieren();
}

int FirstServiceBookChoice::Inhalt(int Tag) const
{
    if (Tag < 0 || Tag >= kZivPanelTags)
        return -1;
    // This tag belongs to base form II alone, so its value comes from TeileGF2 whichever base form
    // is chosen.
    if (Tag == zpGF2TeilA)
        return TeileGF2[0];
    // Tags 6 to 8 less zpGF2TeilA (5) give the places 1 to 3 in TeileGF2: zpTeilD (8) reads
    // TeileGF2[3].
    if (Tag >= zpTeilB && Inhalte[zpGrundform] == 1)
        return TeileGF2[size_t(Tag - zpGF2TeilA)];
    return Inhalte[size_t(Tag)];
}

void FirstServiceBookChoice::PanelGesetzt(int PanelSeite, int Tag, int Nummer)
{
    if (Tag < 0 || Tag >= kZivPanelTags)
        return;
    // The page decides which base form a shared part tag means. Page 2 writes to TeileGF2, the
    // other pages write to Inhalte; part A of base form II coming from another page is ignored.
    if (PanelSeite == 2 && Tag >= zpGF2TeilA)
        TeileGF2[size_t(Tag - zpGF2TeilA)] = Nummer;
    else if (Tag != zpGF2TeilA)
        Inhalte[size_t(Tag)] = Nummer;
    // Keeps the slot of this tag in Inhalte equal to the real value in TeileGF2.
    Inhalte[zpGF2TeilA] = TeileGF2[0];
    Aktualisieren();
    LabelsSetzen();
    // Aktualisieren has already built the list, but with the old PostFixA and PostFixB. It is
    // built again now that LabelsSetzen has renewed them.
    FormulareTeile = Teileliste();
}

QStringList FirstServiceBookChoice::ThemenNamen() const
{
    QStringList r;
    for (const QString &z : SL_Gottesdienstinhalt)
        r << ExtractWordL(1, z, u"\t");
    return r;
}

QString FirstServiceBookChoice::ThemenWort(int Nr) const
{
    if (Thema < 0 || Thema >= SL_Gottesdienstinhalt.size())
        return {};
    return ExtractWordL(Nr, SL_Gottesdienstinhalt[Thema], u"\t");
}

void FirstServiceBookChoice::DatumGeaendert()
{
    if (Datum.isValid() && TerminTxkp) {
        // The six series repeat by church year. For the church year 2024 the index is 2025 % 6 =
        // 3, the series "IV".
        Reihe = (Kirchenjahr(*TerminTxkp, Datum) + 1) % 6;
        // With synchronising the occasion follows the date, and a day without an item empties it.
        // Otherwise the occasion stays as chosen and only the series changes.
        if (Synchronisieren)
            Anlass = TerminTxkp->selectDayItem(Datum, false) ? TerminTxkp->field(kFeldBezeichnung)
                                                             : QString();
        // Called for its effect on the calendar: the current item becomes the one of Anlass, which
        // LabelsSetzen then reads.
        AnlassZuDatum();
        LabelsSetzen();
    }
    Aktualisieren();
    LabelsSetzen();
    FormulareTeile = Teileliste();
}

// Returns the date and also leaves the calendar on the occasion's item. ReiheGeaendert and
// ThemaGeaendert ignore the date and need just that selection.
QDate FirstServiceBookChoice::AnlassZuDatum()
{
    if (!TerminTxkp)
        return {};
    const QDate im = Datum.isValid() ? Datum : QDate::currentDate();
    const QDate d = AnlassDatumImJahr(*TerminTxkp, im, Anlass);
    // An occasion that does not fall in this year still brings its own
    // readings, not those of the last day looked at.
    if (!d.isValid() && !Anlass.isEmpty())
        TerminTxkp->selectItemByField(kFeldBezeichnung, Anlass);
    return d;
}

void FirstServiceBookChoice::LabelsSetzen()
{
    // Cleared before the early returns, so a chosen theme or a missing calendar leaves part
    // numbers without a letter.
    PostFixA.clear();
    PostFixB.clear();
    if (Thema > 0) {
        // The sermon texts of the six series are words 3 to 8 of the theme line, so Reihe 2 reads
        // word 5.
        Predigttext = ThemenWort(Reihe + 3);
        Evangelium = ThemenWort(10);
        Epistel = ThemenWort(11);
        AltesTestament = ThemenWort(12);
        return;
    }
    if (!TerminTxkp) {
        Akt_Id = -1;
        Predigttext.clear();
        Evangelium.clear();
        Epistel.clear();
        AltesTestament.clear();
        return;
    }
    bool ok = false;
    const int id = TerminTxkp->field(8).trimmed().toInt(&ok);
    // An item without a readable number counts as -1, which gets the letter "a" for part A below.
    Akt_Id = ok ? id : -1;
    if (zivZwischen(Akt_Id, 19, 31) || Akt_Id == 72)
        PostFixB = QStringLiteral("p");
    // The ranges overlap and later tests win, so their order matters. For 29, PostFixA is first
    // "k" and then "p", while PostFixB is "p" from the range 19 to 31. For 25 the result is "a"
    // and "p".
    if (zivZwischen(Akt_Id, 28, 30))
        PostFixA = QStringLiteral("k");
    if (Akt_Id == 29)
        PostFixA = QStringLiteral("p");
    if (zivZwischen(Akt_Id, 1, 3) || zivZwischen(Akt_Id, 22, 27) || Akt_Id == 72 || Akt_Id == -1)
        PostFixA = QStringLiteral("a");
    // Fields 10 to 15 hold the sermon texts of the six series.
    Predigttext = TerminTxkp->field(10 + Reihe);
    Evangelium = TerminTxkp->field(17);
    Epistel = TerminTxkp->field(18);
    AltesTestament = TerminTxkp->field(19);
}

void FirstServiceBookChoice::gf1Regeln()
{
    const int s = Inhalte[zpStandardAuswahl], a = Inhalte[zpAbendmahl], fm = Inhalte[zpGF1Form];
    ZivAnzeige &z = Anzeige;
    z.GF1A.fill(true);
    z.GF1B.fill(true);
    z.GF1D.fill(true);
    bool c = true;
    // References into Inhalte: setting A, B or D to 0 in the lambdas changes the stored selection
    // itself.
    int &A = Inhalte[zpGF1TeilA], &B = Inhalte[zpTeilB], &D = Inhalte[zpTeilD];
    auto sperreB = [&](std::initializer_list<int> Nummern) {
        for (int n : Nummern) {
            z.GF1B[size_t(n)] = false;
            if (B == n)
                B = 0;
        }
    };
    auto sperreA = [&] {
        for (int n : {1, 2, 3}) {
            z.GF1A[size_t(n)] = false;
            if (A == n)
                A = 0;
        }
    };
    // A panel without a selection (-1) makes the combination unknown; then no branch below applies
    // and the buttons stay enabled.
    const bool bekannt = (a == 0 || a == 1) && (fm == 0 || fm == 1);
    if (s == 0 && bekannt) {
        z.GF1A.fill(false);
        z.GF1B.fill(false);
        z.GF1D.fill(false);
        c = false;
    } else if (s == 1 && a == 1 && fm == 0) {
        sperreB({2});
    } else if (s == 1 && a == 0 && fm == 0) {
        c = false;
        // Leaves the buttons 0, 2 and 7 of part B. In part D the numbers 1 and 4 go, the two for
        // which Teileliste has no separate part without communion.
        sperreB({1, 3, 4, 5, 6});
        for (int n : {1, 4}) {
            z.GF1D[size_t(n)] = false;
            if (D == n)
                D = 0;
        }
    } else if (s == 1 && a == 1 && fm == 1) {
        // Leaves button 0 of part A, which Teileliste turns into part 309 for this form.
        sperreA();
        sperreB({2});
    } else if (s == 1 && a == 0 && fm == 1) {
        c = false;
        sperreA();
        sperreB({1, 3, 4, 5});
    }
    z.GF1C = c && a == 1;
}

void FirstServiceBookChoice::Aktualisieren()
{
    const int t = Thema, f = Form;
    ZivAnzeige &z = Anzeige;
    z.GrundformAktiv = f == 0 && !zivZwischen(t, 26, 28);
    // Special form 3 follows base form II, so that base form is selected for it. This has to
    // happen before b is read, and the selection remains when the special form is taken back.
    if (!z.GrundformAktiv && f == 3)
        Inhalte[zpGrundform] = 1;
    const int b = Inhalte[zpGrundform];
    z.ZurueckAktiv = Seite == 1 || Seite == 2;
    z.WeiterSichtbar = Seite == 0 && f == 0;
    z.WeiterAktiv = b >= 0;
    // A special form has no part pages, so it can be finished from page 0, where "Weiter" is
    // hidden for it.
    z.FertigSichtbar = Seite == 1 || Seite == 2 || f > 0;
    // The form panel matters for base form I. Base form II can be finished even when that panel
    // has no selection.
    z.FertigAktiv = !(Inhalte[zpGF1Form] < 0 && b != 1);
    z.GrundformHervorheben = b < 0;
    // Among the special forms, 17 and 18 have a different part for communion, so the panel stays
    // usable for them.
    z.AbendmahlAktiv = (f == 0 || f == 17 || f == 18) && t != 26;
    bool ohneVorschlaege = false;
    for (int n : {1, 4, 5, 7, 10, 13, 14, 15, 16})
        ohneVorschlaege = ohneVorschlaege || f == n;
    z.TextvorschlaegeSichtbar = (z.FertigSichtbar || f > 0) && !ohneVorschlaege;
    // Runs before Teileliste because it may reset part selections which the list reads.
    gf1Regeln();
    z.GF2Teile = Inhalte[zpStandardAuswahl] == 1;
    z.GF2C = Inhalte[zpAbendmahl] == 1;
    FormulareTeile = Teileliste();
}

QString FirstServiceBookChoice::Teileliste() const
{
    const bool a = Inhalte[zpAbendmahl] == 1;
    // A special form replaces the whole list by its single part.
    if (Form > 0)
        return ZivBesondereFormTeil(Form, a);
    QStringList r;
    if (Inhalte[zpGrundform] == 0) {
        const bool fm2 = Inhalte[zpGF1Form] == 1;
        const int A = zivTeil(Inhalte[zpGF1TeilA]), B = zivTeil(Inhalte[zpTeilB]),
                  D = zivTeil(Inhalte[zpTeilD]);
        // The form changes part A just for button 0 (300 or 309). Buttons 1 to 3 give 301 to 303,
        // and the letter is appended to either kind.
        r << (A == 0 ? QString::fromLatin1(fm2 ? "309" : "300") : QString::number(300 + A))
                 + PostFixA;
        r << QString::number(310 + B) + PostFixB;
        // The communion part depends on the button of part B: 0 and 7 take 321 or 322, 4 and 5
        // take 325 or 326, and 1, 3 and 6 take 323 or 324. Button 2 adds none. The higher number
        // of a pair belongs to the second form.
        if (a) {
            if (B == 0 || B == 7)
                r << QString::fromLatin1(fm2 ? "322" : "321");
            else if (B == 4 || B == 5)
                r << QString::fromLatin1(fm2 ? "326" : "325");
            else if (B != 2)
                r << QString::fromLatin1(fm2 ? "324" : "323");
        }
        // For the buttons 0, 2 and 3 communion decides between the 330 and the 340 numbers.
        // Buttons 1 and 4 have one part each.
        switch (D) {
        case 0:
            r << QString::fromLatin1(a ? "330" : "340");
            break;
        case 1:
            r << QStringLiteral("331");
            break;
        case 2:
            r << QString::fromLatin1(a ? "332" : "342");
            break;
        case 3:
            r << QString::fromLatin1(a ? "333" : "343");
            break;
        default:
            r << QStringLiteral("334");
            break;
        }
    } else if (Inhalte[zpGrundform] == 1) {
        r << QString::fromLatin1(TeileGF2[0] == 1 ? "202" : "201") + PostFixA;
        r << QString::fromLatin1(TeileGF2[1] == 1 ? "204" : "203") + PostFixB;
        if (a)
            r << QStringLiteral("205");
        // The short part D (208) is the same with and without communion; the long one is 207 or
        // 209. With all parts long, no communion and the letters "a" and "p" the list is
        // "201a,203p,209".
        r << (TeileGF2[3] == 1 ? QStringLiteral("208") : QString::fromLatin1(a ? "207" : "209"));
    }
    return r.join(u',');
}

void FirstServiceBookChoice::AnlassGeaendert()
{
    const QDate d = AnlassZuDatum();
    // The date moves only if the occasion falls in that year; otherwise the old date stays and
    // only the readings change.
    if (Synchronisieren && d.isValid())
        Datum = d;
    LabelsSetzen();
    FormulareTeile = Teileliste();
}

void FirstServiceBookChoice::ReiheGeaendert()
{
    AnlassZuDatum();
    LabelsSetzen();
    FormulareTeile = Teileliste();
}

void FirstServiceBookChoice::ThemaGeaendert()
{
    // When the theme is taken back, the readings come from the calendar again, so the occasion
    // must be its current item.
    if (Thema == 0)
        AnlassZuDatum();
    Aktualisieren();
    LabelsSetzen();
    FormulareTeile = Teileliste();
}

void FirstServiceBookChoice::FormGeaendert()
{
    Aktualisieren();
    LabelsSetzen();
    FormulareTeile = Teileliste();
}

void FirstServiceBookChoice::Weiter()
{
    const int b = Inhalte[zpGrundform];
    // Without a base form there is no page to go to, and the call changes nothing.
    if (b != 0 && b != 1)
        return;
    Seite = b == 0 ? 1 : 2;
    // Part C follows the communion panel and is set in both arrays. It is for display: Teileliste
    // goes by the communion panel, not by part C.
    const int c = Inhalte[zpAbendmahl] == 1 ? 0 : -1;
    Inhalte[zpTeilC] = c;
    TeileGF2[2] = c;
    Aktualisieren();
}

void FirstServiceBookChoice::Zurueck()
{
    // The part selections are kept, so "Weiter" leads back to them.
    Seite = 0;
    Aktualisieren();
}

void FirstServiceBookChoice::Fertigstellen()
{
    // From here FormulareTeile holds file names instead of part numbers. A later call of a change
    // method would put the numbers back.
    FormulareTeile = ZivTeileAlsDateien(Teileliste());
    TerminWahl = Datum;
    TTerminZivDaten d;
    d.Datum = Datum;
    d.Reihe = Reihe;
    d.Anlass = Anlass;
    d.Predigttext = Predigttext;
    // Without an occasion no item is taken: an empty designation would pick
    // a heading line of the date list.
    if (TerminTxkp && !Anlass.isEmpty()) {
        // Selected afresh because the calendar may stand elsewhere, for example when a theme was
        // active while the occasion changed.
        TerminTxkp->selectItemByField(kFeldBezeichnung, Anlass);
        d.Feld7 = TerminTxkp->field(7);
        d.Feld16 = TerminTxkp->field(16);
        d.Feld21 = TerminTxkp->field(21);
    }
    const QStringList themen = ThemenNamen();
    d.Thema = Thema >= 0 && Thema < themen.size() ? themen[Thema] : QString();
    // A preset NurDatumForm wins over the special form. Without both, the record gets a single
    // space rather than an empty text.
    if (!NurDatumForm.isEmpty())
        d.Form = NurDatumForm;
    else if (Form <= 0 || Form >= int(std::size(kZivBesondereFormen)))
        d.Form = QStringLiteral(" ");
    else
        d.Form = QString::fromUtf16(kZivBesondereFormen[Form].Name);
    // Must follow the calendar block: the theme replaces the occasion and Feld7, while Feld16 and
    // Feld21 remain those of the calendar item.
    if (Thema > 0) {
        d.Anlass = ThemenWort(1);
        d.Feld7 = ThemenWort(2);
    }
    Rueckgabe = TerminZivBauen(d);
}
