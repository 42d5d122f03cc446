/*
 * Reads the Greek New Testament and the Hebrew Old Testament, each with its own book numbers,
 * short names and letter table. Get_vers_buf reads and filters a verse, then wortlistenMarken
 * marks the words known to the word list and appends a link to a companion text. In the other
 * direction HoleVerweisAc reads the clicked reference and VerweisAuswerten points it at a word
 * list or a reference Bible. Both directions share the word marker kWortMarke and depend on the
 * hook GlobalWortlistenVerfuegbar: without it no words are marked and no reference Bible is
 * chosen.
 */
#include "textmodules/original_text_editions.h"

#include "textengine/format/text_extraction.h"
#include "textengine/references/passage_labels.h"
#include "textengine/works/extended_works.h"
#include "textengine/works/work_manager.h"

#include "core/vocabulary/last_error.h"

#include <initializer_list>

std::function<bool()> GlobalWortlistenVerfuegbar = [] { return false; };

bool WortlistenVerfuegbar() { return GlobalWortlistenVerfuegbar && GlobalWortlistenVerfuegbar(); }

namespace {

// The marker of a word the word list knows, and of a word reference.
const QString kWortMarke = QStringLiteral("\x1f"
                                          "1");

// Names of Width bytes each, padded with the filler 0xB7.
QByteArray gepackteTabelle(std::initializer_list<const char *> Namen, int Width)
{
    QByteArray t;
    for (const char *n : Namen) {
        QByteArray e(n);
        // With a width of 4, "Mt" gets two fillers. A name must not be longer than Width: it would
        // go in at full length and shift every entry after it.
        e.append(QByteArray(Width - e.size(), char(0xB7)));
        t.append(e);
    }
    return t;
}

const QByteArray &griechischeKurznamen()
{
    static const QByteArray t = gepackteTabelle(
        {"Mt",  "Mc",   "Lc",  "Io",  "Act", "Rm",   "1Cor", "2Cor", "Gal",
         "Eph", "Phil", "Col", "1Th", "2Th", "1Tim", "2Tim", "Tit",  "Phlm",
         "Hbr", "Iac",  "1Pt", "2Pt", "1Io", "2Io",  "3Io",  "Iud",  "Apc"},
        kBuchKurzBreite);
    return t;
}

// Own book B (1..39) of the Hebrew order: its standard number and short name.
struct HebraeischesBuch {
    uint8_t Std;
    const char *Kurz;
};
// The index is the own number less one. Own book 8 is "1S" with standard number 9, while Ruth,
// standard 8, comes only at own number 30.
constexpr HebraeischesBuch kHebraeischeBuecher[39] = {
    {1, "Gn"},   {2, "Ex"},    {3, "Lv"},    {4, "Nu"},    {5, "Dt"},   {6, "Jos"},  {7, "Jdc"},
    {9, "1S"},   {10, "2S"},   {11, "1R"},   {12, "2R"},   {23, "Jes"}, {24, "Jer"}, {26, "Ez"},
    {28, "Hos"}, {29, "Jo"},   {30, "Am"},   {31, "Ob"},   {32, "Jon"}, {33, "Mi"},  {34, "Na"},
    {35, "Hab"}, {36, "Zeph"}, {37, "Hag"},  {38, "Sach"}, {39, "Mal"}, {19, "Ps"},  {18, "Hi"},
    {20, "Prv"}, {8, "Ru"},    {22, "Cant"}, {21, "Qoh"},  {25, "Thr"}, {17, "Est"}, {27, "Da"},
    {15, "Esr"}, {16, "Neh"},  {13, "1Ch"},  {14, "2Ch"},
};

const QByteArray &hebraeischeKurznamen()
{
    static const QByteArray t = [] {
        QByteArray p;
        for (const HebraeischesBuch &b : kHebraeischeBuecher) {
            QByteArray e(b.Kurz);
            // The width 4 must match the one HoleBuchbezeichnung uses to read the table.
            e.append(QByteArray(4 - e.size(), char(0xB7)));
            p.append(e);
        }
        return p;
    }();
    return t;
}

using Buchstaben = std::array<uint8_t, 256>;

void setze(Buchstaben &T, int Von, int Bis, uint8_t Wert)
{
    for (int c = Von; c <= Bis; ++c)
        T[size_t(c)] = Wert;
}

void setze(Buchstaben &T, std::initializer_list<int> Codes, uint8_t Wert)
{
    for (int c : Codes)
        T[size_t(c)] = Wert;
}

Buchstaben griechisch()
{
    Buchstaben t{};
    // Capital and small letter share one index letter, and the lines below then override single
    // codes, so they must follow this loop. Codes not set at all stay 0, unlike the 1 for signs
    // that belong to a word.
    for (int c = 'A'; c <= 'Z'; ++c) {
        t[size_t(c)] = uint8_t(c);
        t[size_t(c + 32)] = uint8_t(c);
    }
    // The rough breathing of the font belongs to the word but is no letter;
    // "v" is the final sigma.
    t['H'] = 1;
    t['h'] = 1;
    t['v'] = 'S';
    setze(t, 128, 149, 'A');
    setze(t, {152, 253, 254, 255}, 'A');
    setze(t, 153, 159, 'E');
    setze(t, 176, 181, 'I');
    setze(t, 184, 190, 'I');
    setze(t, 208, 230, 'J');
    setze(t, {206}, 'O');
    setze(t, 231, 237, 'O');
    setze(t, {191, 207}, 'R');
    setze(t, 192, 205, 'U');
    setze(t, 161, 163, 'W');
    setze(t, 165, 168, 'W');
    setze(t, 240, 252, 'W');
    return t;
}

Buchstaben hebraeisch()
{
    Buchstaben t{};
    // Case is kept here, unlike in the Greek table: 'S' and 's', or 'H' and 'h', are different
    // letters of the font.
    for (char c : QByteArrayView("'<>HSWXbcdghklmnpqrstvwxyz"))
        t[uint8_t(c)] = uint8_t(c);
    setze(t, {166}, 'c');
    setze(t, {203, 228, 235, 246}, 'h');
    setze(t, {162, 167, 170, 172, 173}, 'k');
    setze(t, {163}, 'm');
    setze(t, {164, 168}, 'n');
    setze(t, {165, 169}, 'p');
    setze(t, {244, 251}, 'w');
    setze(t, {202, 234, 238}, 'y');
    // Vowel points, accents and punctuation belong to the word unindexed.
    for (char c : QByteArrayView("$&./:=[]^_`aefijou|~"))
        t[uint8_t(c)] = 1;
    // The ranges of ones leave gaps for H, S, W and X, which were entered as letters above; a
    // wider range would overwrite them. The same holds for the gaps above 127, such as 162 to 170.
    setze(t, 'A', 'G', 1);
    setze(t, 'I', 'R', 1);
    setze(t, 'T', 'V', 1);
    setze(t, {'Y', 'Z'}, 1);
    setze(t, 128, 161, 1);
    setze(t, {171}, 1);
    setze(t, 174, 201, 1);
    setze(t, 204, 227, 1);
    setze(t, 229, 233, 1);
    setze(t, {236, 237}, 1);
    setze(t, 239, 243, 1);
    setze(t, {245}, 1);
    setze(t, 247, 250, 1);
    setze(t, 252, 255, 1);
    return t;
}

// Only the ASCII capitals of the index letters change: the font codes above
// 127 are no letters of any code page.
void asciiKlein(QString &S)
{
    for (QChar &c : S)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
}

bool beginntMitWortMarke(const TVerweisInfo &Info) { return Info.FText.startsWith(kWortMarke); }

} // namespace

QString TextUmkehren(const QString &S)
{
    QString r;
    r.reserve(S.size());
    for (qsizetype i = S.size(); i > 0;) {
        --i;
        // A surrogate pair is copied in its old order, because turning its halves round would
        // destroy the character.
        if (i > 0 && S[i].isLowSurrogate() && S[i - 1].isHighSurrogate()) {
            r.append(S[i - 1]);
            r.append(S[i]);
            --i;
        } else {
            r.append(S[i]);
        }
    }
    return r;
}

PCharTab GriechischeBuchstabenTab()
{
    // The table is static, so the returned pointer stays valid after the call.
    static const Buchstaben t = griechisch();
    return t.data();
}

PCharTab HebraeischeBuchstabenTab()
{
    static const Buchstaben t = hebraeisch();
    return t.data();
}

// --- common base ------------------------------------------------------------------

uint8_t TOriginalTextEdition::slotVon(int32_t Nr)
{
    return WerkMgr ? WerkMgr->SucheUebersAnhandBibNrMitAlternative(Nr) : 0;
}

void LiesVersWieGespeichert(TTextObjekt &W, TTextAnsi &Daten, const TStelle &St)
{
    // Emptying the buffer first means that every early return below leaves an empty text and not
    // the previous verse. A passage that fails StelleOK or a file that does not open sets no error
    // at this point.
    Daten.Leeren();
    if (!W.StelleOK(St))
        return;
    const int nr = W.GetFileNr(St.B, St.K, St.V);
    if (nr == 0) {
        SetzeFehler(feUngueltigerIndex);
        return;
    }
    if (!W.OeffneTextDatei(nr) || !W.FBax)
        return;
    const int32_t pos = W.FBax->VPos;
    // The position must lie inside the file; one equal to the file size is already an error.
    if (pos < 0 || pos >= W.Bf.Dateigroesse) {
        SetzeFehlerMitText(feLesefehler, W.Bf.Dateiname);
        return;
    }
    W.Bf.Positioniere(pos);
    W.Get_vers_buf(Daten);
    Daten.Abschliessen();
}

void TOriginalTextEdition::HoleVersPufferU(TTextUni &Daten)
{
    auto ansi = std::make_unique<TTextAnsi>();
    Get_vers_buf(*ansi);
    ansi->Abschliessen();
    TextAnsiNachUni(*ansi, Daten);
}

void TOriginalTextEdition::wortlistenMarken(TTextAnsi &Daten, bool Hebraeisch)
{
    // Each early return up to the cast leaves Daten as it was, so a verse without a word list is
    // shown unmarked.
    if (!WortlistenVerfuegbar() || !WerkMgr)
        return;
    const uint8_t u = slotVon(GrundBibNr());
    if (u == 0)
        return;
    auto *liste = dynamic_cast<IWortlisteWerk *>(WerkMgr->Get_Werk(u));
    if (!liste)
        return;
    // The marked text is built in a second buffer because Daten is still the source; it must be
    // emptied before the copy goes back, or the verse would stand there twice.
    auto markiert = std::make_unique<TTextAnsi>();
    MarkiereErgebnisWoerter(liste->HoleWortliste(), this, *markiert, Daten, kWortMarke, false);
    Daten.Leeren();
    Daten.PufferAnhaengen(markiert->Puffer.data(), markiert->Laenge);

    TStelle st = kStelleUndefiniert;
    if (TBax *bax = MBax())
        st = bax->GetStelle();
    QString name = HoleStelleBezeichnung(st);
    // Only the first blank goes: a name such as "Mt 5,3" becomes "Mt5,3.txm".
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        name.remove(blank, 1);
    name += QStringLiteral(".txm");
    if (Hebraeisch)
        Daten.ZeichenAnhaengen(char(kCodeZeilenumbruch));
    BegleittextVerweisAnhaengen(Daten, name);
}

void BegleittextVerweisAnhaengen(TTextAnsi &Daten, const QString &Name)
{
    // The name is written twice, before and after kCodeAuszeichnung, and kCodeVerweis stands at
    // both ends of the link. The sequence has to stay in this order.
    Daten.ZeichenAnhaengen(char(kCodeFormat));
    Daten.ZeichenAnhaengen('>');
    Daten.ZeichenAnhaengen(char(kCodeVerweis));
    Daten.StringAnhaengen(Name);
    Daten.ZeichenAnhaengen(char(kCodeAuszeichnung));
    Daten.ZeichenAnhaengen('>');
    Daten.StringAnhaengen(Name);
    Daten.ZeichenAnhaengen(char(kCodeVerweis));
    Daten.ZeichenAnhaengen(char(kCodeZeilenumbruch));
}

namespace {

uint8_t slotDerBibNr(IWerkMgr *Mgr, int32_t Nr)
{
    return Mgr ? Mgr->SucheUebersAnhandBibNrMitAlternative(Nr) : 0;
}

// Steps 3 and 4 of the reference reading: the reference Bible of
// translation order 2 for TA 13 and 9.
void referenzBibelSetzen(IWerkMgr *Mgr, int32_t BibNr, TVerweisInfo &Info, int TA)
{
    if (!WortlistenVerfuegbar() || !Mgr)
        return;
    if (TA == 13) {
        Info.St.U = Mgr->ErsteUebersIstTis(2, tisNVerweisBibel, false);
    } else if (TA == 9) {
        // U must name the work's own slot while the passage is made standard, and the reference
        // Bible's slot before it is made special again. For the Greek text own book 1 becomes
        // standard book 50 on the way. With TA 13 only U is replaced and the passage numbers stay
        // as they are.
        Info.St.U = slotDerBibNr(Mgr, BibNr);
        Info.St = Mgr->StelleStandard(Info.St);
        Info.St.U = Mgr->ErsteUebersIstTis(2, tisNVerweisBibel, false);
        Info.St = Mgr->StelleSpeziell(Info.St);
    }
}

} // namespace

void GriechischenVerweisAuswerten(TBawTextObjekt &W, IWerkMgr *Mgr, int32_t BibNr,
                                  TVerweisInfo &Info, int TA)
{
    Info.FText.remove(QStringLiteral("\x1e"
                                     "9"));
    if (Info.Zusatzinfo)
        return;
    // This runs before the word branch, which replaces U with the slot of the Greek word list, so
    // for a word the list wins over the reference Bible.
    referenzBibelSetzen(Mgr, BibNr, Info, TA);
    if (beginntMitWortMarke(Info)) {
        Info.FText.remove(0, kWortMarke.size());
        W.BawUpString(Info.FText);
        asciiKlein(Info.FText);
        Info.St.U = slotDerBibNr(Mgr, kBibNrGriechischeWortliste);
        Info.VTyp = QLatin1Char('W');
    }
}

// --- Greek New Testament ------------------------------------------------------------

void TGreekNtEdition::Create(IWerkMgr *AWerkMgr, const QString &Pfad, bool RW, PBibDesc ADesc)
{
    TOriginalTextEdition::Create(AWerkMgr, Pfad, RW, ADesc);
    // The older format has no "Version=" in its first record.
    if (!OeffneTextDatei(1))
        return;
    Bf.Positioniere(0);
    auto kopf = std::make_unique<TTextAnsi>();
    TTextObjekt::LiesVersKodiert(*kopf);
    // alt decides in Get_vers_buf which reader is used. If text file 1 cannot be opened, Create
    // has already returned and alt keeps the value it had.
    alt = !kopf->Text().contains("Version=");
}

uint8_t GriechischesNtBuchnrStd(uint8_t MyB)
{
    // Own books 1 to 27 become standard 50 to 76; other numbers give 0.
    return MyB >= 1 && MyB <= 27 ? uint8_t(MyB + 49) : 0;
}

uint8_t GriechischesNtBuchnrSpez(uint8_t StdB)
{
    return StdB >= 50 && StdB <= 76 ? uint8_t(StdB - 49) : 0;
}

QString GriechischerBuchname(uint8_t B)
{
    if (B < 1 || B > 27)
        return {};
    return QString::fromLatin1(
        HoleTabellenEintragShort(griechischeKurznamen(), B - 1, kBuchKurzBreite));
}

uint8_t TGreekNtEdition::BuchnrStd(uint8_t MyB) const { return GriechischesNtBuchnrStd(MyB); }

uint8_t TGreekNtEdition::BuchnrSpez(uint8_t StdB) const { return GriechischesNtBuchnrSpez(StdB); }

QString TGreekNtEdition::HoleBuchbezeichnung(uint8_t B) { return GriechischerBuchname(B); }

QString TGreekNtEdition::HoleTestamentBez(TTestament Testament, bool Lang)
{
    return QString::fromLatin1(HoleTestamentKurz(uint8_t(Testament), Lang));
}

void TGreekNtEdition::Get_vers_buf(TTextAnsi &Daten)
{
    if (alt) {
        LiesVersAltKodiert(Daten);
        AuszeichnungenFiltern(Daten, 'G', codeMenge({8, 9, 15, 16}));
    } else {
        LiesVersKodiertOhne29(Daten);
    }
    // Marking comes last, so the filter above does not meet the codes that are added here.
    wortlistenMarken(Daten, false);
}

void TGreekNtEdition::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                                    char TA)
{
    HoleVerweisText2(Daten, Info, P, R, A, TA);
    VerweisAuswerten(Info, TA);
}

void TGreekNtEdition::VerweisAuswerten(TVerweisInfo &Info, char TA)
{
    GriechischenVerweisAuswerten(*this, WerkMgr, BibNr, Info, TA);
}

// --- Hebrew Old Testament -------------------------------------------------------------

uint8_t THebrewOtEdition::BuchnrStd(uint8_t MyB) const
{
    return MyB >= 1 && MyB <= 39 ? kHebraeischeBuecher[MyB - 1].Std : 0;
}

uint8_t THebrewOtEdition::BuchnrSpez(uint8_t StdB) const
{
    // The table is ordered by own number, so the way back is a search: standard 8 is found at
    // index 29 and gives 30.
    for (int b = 0; b < 39; ++b)
        if (StdB != 0 && kHebraeischeBuecher[b].Std == StdB)
            return uint8_t(b + 1);
    return 0;
}

QString THebrewOtEdition::HoleBuchbezeichnung(uint8_t B)
{
    if (B < 1 || B > 39)
        return {};
    return QString::fromLatin1(HoleTabellenEintragShort(hebraeischeKurznamen(), B - 1, 4));
}

void THebrewOtEdition::HoleTestament(TTestament Testament, TStellenBereich &Bereich)
{
    // Chapter and verse start undefined. For the Testaments this edition does not have, the book
    // stays 255 as well and no error is set, unlike for an unknown Testament number.
    Bereich.Von = TStelle::Create(0, 255, 255, 255);
    Bereich.Bis = Bereich.Von;
    if (Testament == tmtAT) {
        Bereich.Von.B = 1;
        Bereich.Bis.B = 39;
    } else if (Testament != tmtNT && Testament != tmtAp && Testament != tmtWo) {
        // Left undefined: completing it would hide the error.
        SetzeFehler(feUngueltigerIndex);
        return;
    }
    FirstKapitel(Bereich.Von);
    FirstVers(Bereich.Von);
    LastKapitel(Bereich.Bis);
    LastVers(Bereich.Bis);
}

QString THebrewOtEdition::HoleTestamentBez(TTestament Testament, bool Lang)
{
    switch (Testament) {
    case tmtAT:
        return QStringLiteral("AT");
    case tmtNT:
    case tmtAp:
    case tmtWo:
        return QStringLiteral("-");
    default:
        SetzeFehler(feUngueltigerIndex);
        return {};
    }
}

void THebrewOtEdition::Get_vers_buf(TTextAnsi &Daten)
{
    LiesVersGefiltert(Daten, 'H', codeMenge({7, 8, 9}));
    wortlistenMarken(Daten, true);
}

void THebrewOtEdition::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                     int A, char TA)
{
    HoleVerweisText2(Daten, Info, P, R, A, TA);
    VerweisAuswerten(Info, TA);
}

void THebrewOtEdition::VerweisAuswerten(TVerweisInfo &Info, char TA)
{
    Info.FText.remove(QStringLiteral("\x1e"
                                     "H"));
    if (Info.Zusatzinfo)
        return;
    const bool wort = beginntMitWortMarke(Info);
    // The marker has to come off before the text is turned round, or it would end up reversed at
    // the end; wort remembers that it was there.
    if (wort)
        Info.FText.remove(0, kWortMarke.size());
    // The Hebrew text is stored right to left.
    if ((TA == 1 || TA == 4 || TA == 9)
        && (Info.tc == azBegriff || Info.tc == azInfo || Info.tc == azMaushand))
        Info.FText = TextUmkehren(Info.FText);
    referenzBibelSetzen(WerkMgr, BibNr, Info, TA);
    if (wort) {
        // A word already turned above goes back to its stored order here, "abc" to "cba" to "abc";
        // for the other values of TA or tc this is the first and only turn.
        Info.FText = TextUmkehren(Info.FText);
        BawUpString(Info.FText);
        // Code 1 is the value the Hebrew letter table gives to vowel points and accents, which are
        // not part of the index letters.
        Info.FText.remove(QChar(1));
        Info.St.U = slotVon(kBibNrHebraeischeWortliste);
        Info.VTyp = QLatin1Char('W');
    }
}
