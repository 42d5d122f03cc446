/*
 * Works out the church year: it converts dates to day numbers and back, derives the movable dates
 * of a year and places the occasions of a text list on the days they fall on.
 * FeiertageImJahrBerechnen fills one global set of dates and remembers its year;
 * FeiertagfeldBerechnen copies that set into one of two kept year tables and then goes through the
 * list line by line. HoleFeiertagfeld computes a table only when neither holds the year. The list
 * must therefore be loaded before a year is first asked for, since a kept table is not computed
 * again.
 */
#include "textmodules/church_calendar.h"

#include "core/code_pages.h"
#include "core/string_routines.h"
#include "core/vocabulary/engine_hooks.h"
#include "textengine/format/text_extraction.h"

#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace std::chrono;

namespace {

// 30 December 1899, the day 0 of TDateTime.
constexpr sys_days kNullTag = sys_days{year{1899} / December / 30};

// Year held by GlobalFesttagsDaten. No uint16_t year equals -1, so the first call of
// FeiertageImJahrBerechnen computes the dates.
int32_t GlobalLetztesFesttagsJahr = -1;
// Whether 25 December of that year could be formed.
bool GlobalWeihnachtGebildet = false;

// A Sunday gives itself. Callers that need the Sunday strictly after a feast start one day later,
// as with 26 December.
TDateTime sonntagAbHier(TDateTime D)
{
    while (WochentagNr(D) != 1)
        D += 1;
    return D;
}

TDateTime sonntagBisHier(TDateTime D)
{
    while (WochentagNr(D) != 1)
        D -= 1;
    return D;
}

void markiere(TFeiertage &Tage, TDateTime D, uint8_t Code)
{
    const int t = TagImJahr(D);
    // Element t - 1 belongs to day t. A date that cannot be split gives 0 and is dropped instead
    // of being written in front of the array.
    if (t >= 1 && t <= 366)
        Tage[size_t(t - 1)] = Code;
}

// Codes of the marked days, in the order in which they are written; a later
// code replaces an earlier one on the same day.
void tageMarkieren(TFeiertage &Tage, int J, const TFesttagsDaten &F, bool MitWeihnacht)
{
    const TDateTime ostern = F.DatumOstern;
    auto datum = [J](int m, int t) { return KalenderDatum(J, m, t); };
    markiere(Tage, datum(2, 2), 255);
    markiere(Tage, datum(2, 14), 254);
    // Thursday, Monday and Tuesday before Ash Wednesday, and Ash Wednesday.
    TDateTime montag = ostern - 45;
    // Ash Wednesday is Easter - 46, so the walk starts on a Thursday and ends on Easter - 48. In
    // 2024, Easter on 31 March leads to 15 February and back to Monday 12 February; code 250 then
    // replaces 254 on 14 February.
    while (WochentagNr(montag) != 2)
        montag -= 1;
    markiere(Tage, montag - 4, 253);
    markiere(Tage, montag, 252);
    markiere(Tage, montag + 1, 251);
    markiere(Tage, montag + 2, 250);
    markiere(Tage, datum(3, 25), 249);
    markiere(Tage, ostern - 7, 248);
    markiere(Tage, ostern - 3, 247);
    // The second Sunday in May, a week earlier when it is Pentecost.
    TDateTime mai = sonntagBisHier(datum(4, 30)) + 14;
    // In 2008, 30 April leads back to Sunday 27 April and on to 11 May, which is Easter (23 March)
    // + 49, so the day moves to 4 May.
    if (mai == ostern + 49)
        mai -= 7;
    markiere(Tage, mai, 246);
    markiere(Tage, datum(6, 29), 245);
    markiere(Tage, datum(9, 8), 244);
    markiere(Tage, sonntagAbHier(datum(10, 1)), 243);
    markiere(Tage, datum(12, 8), 242);
    markiere(Tage, datum(12, 31), 241);
    const TDateTime advent4 = F.Datum1Advent + 21;
    markiere(Tage, advent4 - 21, 240);
    markiere(Tage, advent4 - 14, 239);
    markiere(Tage, advent4 - 7, 238);
    markiere(Tage, advent4, 237);
    markiere(Tage, datum(12, 24), 236);
    markiere(Tage, datum(3, 21), 235);
    markiere(Tage, datum(6, 21), 234);
    markiere(Tage, datum(9, 23), 233);
    markiere(Tage, datum(12, 22), 232);
    // Codes 1 to 16 come after the block 255 to 232 and so win on a shared day. Among themselves
    // the order counts too: in 2008 Easter + 39 was 1 May, where 12 replaces 2.
    markiere(Tage, datum(1, 1), 1);
    markiere(Tage, datum(5, 1), 2);
    markiere(Tage, datum(10, 3), 3);
    markiere(Tage, datum(11, 1), 4);
    if (MitWeihnacht) {
        // Days back from Christmas to the Sunday before it, a full week when Christmas itself is a
        // Sunday. In 2024 it was a Wednesday (4), so w is 3 and the two marks fall on 24 and 17
        // November.
        const int w = WochentagNr(F.DatumWeihnacht) == 1 ? 7 : WochentagNr(F.DatumWeihnacht) - 1;
        markiere(Tage, F.DatumWeihnacht - w - 28, 5);
        markiere(Tage, F.DatumWeihnacht - w - 35, 6);
        markiere(Tage, F.DatumWeihnacht, 7);
        markiere(Tage, F.DatumWeihnacht + 1, 8);
    }
    markiere(Tage, ostern - 2, 9);
    markiere(Tage, ostern, 10);
    markiere(Tage, ostern + 1, 11);
    markiere(Tage, ostern + 39, 12);
    markiere(Tage, ostern + 49, 13);
    markiere(Tage, ostern + 50, 14);
    markiere(Tage, ostern + 60, 15);
    markiere(Tage, datum(1, 6), 16);
}

// A target outside the calendar's years has no month length: the date is
// left as it was rather than set to day 0.
void setzeWennGebildet(TDateTime &Datum, int J, int M, int T)
{
    if (T >= 1)
        Datum = KalenderDatum(J, M, T) + (Datum - std::floor(Datum));
}

} // namespace

TFesttagsDaten GlobalFesttagsDaten;

const char *const Wochentagskuerzel[7] = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};

// --- date helpers ------------------------------------------------------------------------------

bool IstSchaltjahr(int32_t Jahr)
{
    return Jahr % 4 == 0 && Jahr % 4000 != 0 && (Jahr % 100 != 0 || Jahr % 400 == 0);
}

int32_t JahrAufloesen(int32_t Jahr, int32_t Pivot)
{
    if ((Jahr & 0xFFFF) >= 100)
        return Jahr;
    // With pivot 1950, 49 becomes 2049 and 50 becomes 1950. Pivot 0 adds nothing, so a two-digit
    // year stays as it is and TageImMonat then gives 0 for it.
    const int32_t e = Pivot % 100;
    const int32_t c = (Pivot / 100) * 100;
    return Jahr < e ? Jahr + c + 100 : Jahr + c;
}

int TageImMonat(int Monat, int32_t Jahr, int32_t Pivot)
{
    const int32_t j = JahrAufloesen(Jahr, Pivot);
    if (j < kKalenderErstesJahr || j > kKalenderLetztesJahr)
        return 0;
    switch (Monat) {
    case 2:
        return IstSchaltjahr(j) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    default:
        return 0;
    }
}

sys_days AlsSysDays(TDateTime Datum) { return kNullTag + days{int64_t(std::floor(Datum))}; }

TDateTime AusSysDays(sys_days Tage) { return TDateTime((Tage - kNullTag).count()); }

// 0 stands for no date, although it is also the number of 30 December 1899, so callers have to
// read a 0 as failure. The ok() test turns down days such as 30 February.
TDateTime KalenderDatum(int Jahr, int Monat, int Tag)
{
    if (Jahr < 1 || Jahr > 9999)
        return 0;
    const year_month_day ymd{year{Jahr}, month{unsigned(Monat)}, day{unsigned(Tag)}};
    if (Monat < 1 || Monat > 12 || Tag < 1 || !ymd.ok())
        return 0;
    return AusSysDays(sys_days{ymd});
}

bool DatumAufloesen(TDateTime Datum, int &Jahr, int &Monat, int &Tag)
{
    // The check comes before the conversion to an integer day, which is undefined for NaN or huge
    // values. On false the three results keep what they held.
    if (!std::isfinite(Datum) || Datum < -693593 || Datum > 2958465)
        return false; // outside the years 1 to 9999
    const year_month_day ymd{AlsSysDays(Datum)};
    Jahr = int(ymd.year());
    Monat = int(unsigned(ymd.month()));
    Tag = int(unsigned(ymd.day()));
    return true;
}

int WochentagNr(TDateTime Datum) { return int(weekday{AlsSysDays(Datum)}.c_encoding()) + 1; }

QString WochentagskuerzelZu(TDateTime Datum)
{
    return QString::fromLatin1(Wochentagskuerzel[WochentagNr(Datum) - 1]);
}

int TagImJahr(TDateTime Datum)
{
    int j = 0, m = 0, t = 0;
    if (!DatumAufloesen(Datum, j, m, t))
        return 0;
    return int(std::floor(Datum - KalenderDatum(j, 1, 1))) + 1;
}

void TageAddieren(TDateTime &Datum, int Anzahl) { Datum += Anzahl; }

void MonateAddieren(TDateTime &Datum, int Anzahl)
{
    int j = 0, m = 0, t = 0;
    if (!DatumAufloesen(Datum, j, m, t))
        return;
    m += Anzahl;
    // One carry is enough only for counts up to 12 in size. One month after 31 January 2023 is
    // month 2, where the day is cut to 28; one month before it is month 0, which becomes December
    // 2022.
    if (m > 12) {
        m -= 12;
        ++j;
    } else if (m <= 0) {
        m += 12;
        --j;
    }
    t = std::min(t, TageImMonat(m, j, 0));
    setzeWennGebildet(Datum, j, m, t);
}

void JahreAddieren(TDateTime &Datum, int Anzahl)
{
    int j = 0, m = 0, t = 0;
    if (!DatumAufloesen(Datum, j, m, t))
        return;
    j += Anzahl;
    t = std::min(t, TageImMonat(m, j, 0));
    setzeWennGebildet(Datum, j, m, t);
}

TDateTime Ostersonntag(uint16_t Jahr)
{
    // The Gregorian computus with its century terms, so that every year of
    // the calendar's range is right (the short Gauss rule with the constants
    // 24 and 5 holds only from 1900 to 2099).
    const int y = Jahr;
    const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4;
    const int f = (b + 8) / 25, g = (b - f + 1) / 3;
    // h counts the days from 21 March to the Paschal full moon, l leads on to the Sunday after it,
    // and m takes a week back in rare late cases. For 2024: a = 10, b = 20, d = 5, g = 6, so h =
    // 214 % 30 = 4.
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    // For 2024 l is 5 and m is 0, so the sum is 123: 123 / 31 gives month 3 and 123 % 31 + 1 gives
    // day 31.
    const int monat = (h + l - 7 * m + 114) / 31;
    const int tag = (h + l - 7 * m + 114) % 31 + 1;
    return KalenderDatum(y, monat, tag);
}

void FeiertageImJahrBerechnen(uint16_t Jahr, PFeiertage Tage)
{
    const int J = Jahr;
    // The dates are computed only when the year changes, but a table passed in is filled on each
    // call, because callers bring their own.
    if (J != GlobalLetztesFesttagsJahr) {
        TFesttagsDaten &F = GlobalFesttagsDaten;
        F.DatumOstern = Ostersonntag(Jahr);
        F.DatumWeihnacht = KalenderDatum(J, 12, 25);
        GlobalWeihnachtGebildet = J >= 1 && J <= 9999;
        if (!GlobalWeihnachtGebildet)
            F.DatumWeihnacht = -1;
        F.DatumWeihnacht1S = sonntagAbHier(KalenderDatum(J, 12, 26));
        // Counted from the Christmas of the year before, so it falls on 2 to 8 January: 7 January
        // in 2024, 5 January in 2025. FeiertagfeldBerechnen later drops the first of these and
        // keeps the second.
        F.DatumWeihnacht2S = sonntagAbHier(KalenderDatum(J - 1, 12, 26)) + 7;
        F.DatumJahreskreis = sonntagAbHier(KalenderDatum(J, 1, 7));
        F.DatumMichaelis1S = sonntagAbHier(KalenderDatum(J, 9, 30));
        F.Datum16November = KalenderDatum(J, 11, 16);
        // The Sunday on 18 to 24 December less three weeks falls on 27 November to 3 December; in
        // 2024, 22 December leads to 1 December.
        F.Datum1Advent = sonntagBisHier(KalenderDatum(J, 12, 24)) - 21;
        GlobalLetztesFesttagsJahr = J;
    }
    if (Tage) {
        Tage->fill(0);
        tageMarkieren(*Tage, J, GlobalFesttagsDaten, GlobalWeihnachtGebildet);
    }
}

// --- TTerminliste --------------------------------------------------------------------------------

void TTerminliste::SetItem(int Index)
{
    AktItem = Index >= 0 && Index < Zeilen.size() ? Zeilen[Index] : QString();
}

QString TTerminliste::HoleFeld(int Nr) const
{
    QString f;
    HoleFeldMitTrenner(f, Nr, AktItem, QLatin1Char('|'));
    return f;
}

QChar TTerminliste::ersterBuchstabe(int Nr) const
{
    const QString f = HoleFeld(Nr);
    return f.isEmpty() ? QChar(char16_t(0)) : f.at(0);
}

void TTerminliste::HoleGvDaten(int Index, QString &ValVorlage, QString &ValLj, QString &ValBib,
                               QString &ValBez)
{
    ValVorlage.clear();
    ValLj.clear();
    ValBib.clear();
    ValBez.clear();
    SetItem(Index);
    ValVorlage = HoleFeld(4);
    ValLj = HoleFeld(1);
    ValBib = HoleFeld(5);
    ValBez = HoleFeld(6);
}

void TTerminliste::HoleListeSortiertNachOrdnung(QStringList &SL, int Nr) const
{
    QStringList temp;
    for (const QString &z : Zeilen) {
        QString key;
        HoleFeldMitTrenner(key, 9, z, QLatin1Char('|'));
        // The key is put in front as field 1, which moves the line's own fields up by one; hence
        // Nr + 1 below. Keys compare as text, so numbers need equal width: 09 before 10. Lines
        // with equal keys are ordered by their own text.
        if (!key.isEmpty())
            temp.append(key + QLatin1Char('|') + z);
    }
    std::stable_sort(temp.begin(), temp.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    for (QString &z : temp) {
        QString f;
        HoleFeldMitTrenner(f, Nr + 1, z, QLatin1Char('|'));
        z = f;
    }
    SL = temp;
}

void TTerminliste::SetItemAnhandFeld(int Nr, const QString &Inhalt)
{
    for (const QString &z : Zeilen) {
        QString f;
        HoleFeldMitTrenner(f, Nr, z, QLatin1Char('|'));
        if (f == Inhalt) {
            AktItem = z;
            return;
        }
    }
}

QString TTerminliste::ItemBauen(const QString &Lj, const QString &Da, const QString &Pr,
                                const QString &Vorlage, const QString &Bi, const QString &An,
                                const QString &Krz, const QString &Idn, const QString &Orz,
                                const QString &Pk1, const QString &Pk2, const QString &Pk3,
                                const QString &Pk4, const QString &Pk5, const QString &Pk6,
                                const QString &KjB)
{
    return QStringList{Lj,  Da,  Pr,  Vorlage, Bi,  An,  Krz, Idn,
                       Orz, Pk1, Pk2, Pk3,     Pk4, Pk5, Pk6, KjB}
        .join(QLatin1Char('|'));
}

QString TTerminliste::ItemBauenS(const QString &S)
{
    QString r;
    for (int i = 1; i <= 40; ++i) {
        QString f;
        HoleTabFeld(f, i, S);
        f = f.trimmed();
        // An empty field becomes a dash and is no longer empty to later readers: as a date it
        // gives 0, as a priority 5.
        r += (f.isEmpty() ? QStringLiteral("-") : f) + QLatin1Char('|');
    }
    return r;
}

void TTerminliste::LadeAusDaten(const QByteArray &Daten)
{
    QString text;
    if (Daten.startsWith("\xEF\xBB\xBF") || Daten.startsWith("\xFF\xFE")
        || Daten.startsWith("\xFE\xFF")) {
        auto kodierung = QStringConverter::encodingForData(Daten);
        QStringDecoder decoder(kodierung.value_or(QStringConverter::Utf8));
        text = decoder(Daten);
        // The byte-order mark must not stay in the text, or the first line would not begin with
        // its section sign.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
    } else {
        text = ansiToUnicode(Daten);
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Zeilen = text.split(QLatin1Char('\n'));
    // Only the empty piece after the last line break is dropped. Empty lines inside stay, so an
    // index is still the line's place in the file.
    if (!Zeilen.isEmpty() && Zeilen.back().isEmpty())
        Zeilen.removeLast();
    AktItem.clear();
}

// --- TTerminTxkp ----------------------------------------------------------------------------------------

TTerminTxkp::TTerminTxkp()
{
    for (size_t i = 0; i < 2; ++i) {
        FTage[i] = std::make_unique<TFeiertage>();
        FTage[i]->fill(0);
        AFeiertageJahresFeld[i] = TFeiertageJahresFeld{};
        AFeiertageJahresFeld[i].Feiertage = FTage[i].get();
    }
}

TTerminTxkp::~TTerminTxkp() = default;

void TTerminTxkp::TerminListeHolenUndUeberarbeiten()
{
    QByteArray daten;
    Terminliste.Zeilen.clear();
    Terminliste.AktItem.clear();
    const QString name = HoleKompname() + QStringLiteral("_Termine.txt");
    if (GlobalLadeModulDateiInStream && GlobalLadeModulDateiInStream(name, this, daten))
        Terminliste.LadeAusDaten(daten);
    EingabeListeUeberarbeiten();
}

PFeiertageJahresFeld TTerminTxkp::HoleFeiertagfeld(int32_t AJahr)
{
    for (size_t i = 0; i < 2; ++i)
        if (AJahr != 0 && AFeiertageJahresFeld[i].Jahr == AJahr) {
            AFeiertageJahresFeld[i].LRU = true;
            AFeiertageJahresFeld[1 - i].LRU = false;
            return &AFeiertageJahresFeld[i];
        }
    const size_t neu = !AFeiertageJahresFeld[0].LRU ? 0 : 1;
    TFeiertageJahresFeld &f = AFeiertageJahresFeld[neu];
    // The year must be set before the computation: FeiertagfeldBerechnen asks LesejahrGross, which
    // comes back here for the same year and has to find this entry instead of starting over. The
    // returned pointer keeps its year while at most one other year is asked for; a second one
    // overwrites the entry.
    f.Jahr = AJahr;
    f.LRU = true;
    AFeiertageJahresFeld[1 - neu].LRU = false;
    FeiertagfeldBerechnen(f);
    return &f;
}

void TTerminTxkp::FeiertagfeldBerechnen(TFeiertageJahresFeld &F)
{
    const int32_t J = F.Jahr;
    const TDateTime N = KalenderDatum(J, 1, 1);
    FeiertageImJahrBerechnen(uint16_t(J), F.Feiertage);
    const TFesttagsDaten &G = GlobalFesttagsDaten;
    F.DatumJahreskreis = G.DatumJahreskreis;
    F.DatumOstern = G.DatumOstern;
    F.Datum1Advent = G.Datum1Advent;
    F.DatumWeihnacht = G.DatumWeihnacht;
    F.DatumWeihnacht1S = G.DatumWeihnacht1S;
    F.DatumWeihnacht2S = G.DatumWeihnacht2S;
    F.DatumMichaelis1S = G.DatumMichaelis1S;
    F.DatumFasten = F.DatumOstern - 46;
    F.DatumPfingsten = F.DatumOstern + 49;
    // In 2024 Ash Wednesday is day 45, DatumJahreskreis day 7 and the first Sunday of Advent day
    // 336, which gives 38 here and 329 for the last of the three.
    F.TageJahreskreisVorOstern = uint32_t(TagImJahr(F.DatumFasten) - TagImJahr(F.DatumJahreskreis));
    F.TageJahreskreisVorAdvent = uint32_t(TagImJahr(F.Datum1Advent) - TagImJahr(F.DatumPfingsten));
    F.TageJahreskreisMitOsterzyklus = uint32_t(TagImJahr(F.Datum1Advent)
                                               - TagImJahr(F.DatumJahreskreis));
    // A year whose second Sunday after Christmas would fall on 7 January or
    // later has none.
    if (F.DatumWeihnacht2S >= N + 6)
        F.DatumWeihnacht2S = 0;
    for (TTagesEintrag &e : F.Liste)
        e = TTagesEintrag{};
    // Needs F.Datum1Advent from above, because kirchenjahr reads it from this same entry. The
    // letters of 1 January count for the whole table; 2024 gives B and b.
    const QChar gross = LesejahrGross(N);
    const QChar klein = LesejahrKlein(N);
    bool kategorieGilt = false, kategorieGesehen = false;
    for (int i = 0; i < Terminliste.Count(); ++i) {
        Terminliste.SetItem(i);
        const QString &z = Terminliste.AktItem;
        if (z.isEmpty())
            continue;
        if (z.at(0) == QChar(0xA7)) {
            kategorieGesehen = true;
            // A line starting with the section sign opens a group: with # it holds in every year,
            // otherwise the second and fourth characters must match the two letters. Lines before
            // the first such line are ignored.
            kategorieGilt = (z.size() >= 2 && z.at(1) == QLatin1Char('#'))
                            || (z.size() >= 4 && z.at(1) == gross && z.at(3) == klein);
            continue;
        }
        if (!kategorieGesehen || !kategorieGilt)
            continue;
        const QChar p = Terminliste.AktPrio();
        const uint8_t prio = p >= QLatin1Char('0') && p <= QLatin1Char('9')
                                 ? uint8_t(p.unicode() - u'0')
                                 : 5;
        const TDateTime d = DatumAusRohliste(F);
        int dj = 0, dm = 0, dt = 0;
        if (d == 0 || !DatumAufloesen(d, dj, dm, dt) || dj != J)
            continue;
        const int t = TagImJahr(d);
        if (t < 1 || t > 366)
            continue;
        TTagesEintrag &e = F.Liste[size_t(t - 1)];
        TAnlass &erst = e[TAnlassAmTag::erst];
        if (erst.Prio > 0 && erst.Prio < prio)
            continue; // a smaller number wins; priority 0 never blocks
        // Equal priority goes to the second place, where a third such occasion replaces the
        // second; a smaller number takes over the first place. Priorities 5, 3, 3 in list order
        // leave the two 3s.
        TAnlass &ziel = (erst.Art != 0 && erst.Prio == prio) ? e[TAnlassAmTag::zweit] : erst;
        ziel = TAnlass{1, prio, uint16_t(i), uint16_t(t)};
    }
}

TDateTime TTerminTxkp::DatumAusRohliste(const TFeiertageJahresFeld &F)
{
    const QString c = Terminliste.AktDatum();
    if (c.isEmpty())
        return 0;
    const int32_t J = F.Jahr;
    const QChar art = c.at(0);
    if (art.isDigit()) {
        int tag = StrToIntTrim(QStringView(c).left(2));
        const int monat = c.size() >= 5 ? StrToIntTrim(QStringView(c).mid(3, 2)) : 0;
        // 2012: 25 March, the Annunciation, was a Sunday in Lent, so the
        // feast was kept on Monday 26 March.
        if (J == 2012 && tag == 25 && monat == 3)
            tag = 26;
        return KalenderDatum(J, monat, tag);
    }
    const int32_t n = StrToIntTrim(QStringView(c).mid(1, 5));
    switch (art.unicode()) {
    case u'A':
        return F.Datum1Advent + n;
    case u'F':
        return F.DatumFasten + n;
    case u'O':
        return F.DatumOstern + n;
    case u'P':
        return F.DatumPfingsten + n;
    case u'W':
        return F.DatumWeihnacht + n;
    case u'M':
        return F.DatumMichaelis1S + n;
    case u'X': {
        TDateTime d = F.DatumWeihnacht1S + n;
        // 2011: Christmas Day was a Sunday, so its first Sunday after fell on
        // 1 January 2012, outside the year; its occasion is kept on 30 December.
        if (d == KalenderDatum(2012, 1, 1))
            d = KalenderDatum(2011, 12, 30);
        return d;
    }
    case u'Y':
        return F.DatumWeihnacht2S == 0 ? 0 : F.DatumWeihnacht2S + n;
    case u'J':
        // Offsets short of Ash Wednesday count from the start; later ones are shifted so that 238
        // lands on the first Sunday of Advent. In 2024 the limit is 38 and the shift 329 - 238 =
        // 91: 35 gives 11 February, 42 becomes 133 and gives 19 May.
        if (uint32_t(std::abs(n)) < F.TageJahreskreisVorOstern)
            return F.DatumJahreskreis + n;
        return F.DatumJahreskreis + n + (int64_t(F.TageJahreskreisMitOsterzyklus) - 238);
    default:
        return 0;
    }
}

int32_t TTerminTxkp::kirchenjahr(TDateTime Datum)
{
    // The church year is named after the year in which it ends.
    int j = 0, m = 0, t = 0;
    if (!DatumAufloesen(Datum, j, m, t))
        return 0;
    // 1 December 2024, the first Sunday of Advent, already counts as 2025. The lookup can replace
    // one of the two kept year tables, so a pointer held to one may show another year afterwards.
    return Datum >= HoleFeiertagfeld(j)->Datum1Advent ? j + 1 : j;
}

QChar TTerminTxkp::LesejahrGross(TDateTime Datum)
{
    const int32_t j = kirchenjahr(Datum);
    return j ? QChar(char16_t(u'A' + (j + 2) % 3)) : QChar(char16_t(0));
}

QChar TTerminTxkp::LesejahrKlein(TDateTime Datum)
{
    const int32_t j = kirchenjahr(Datum);
    return j ? (j % 2 ? QLatin1Char('a') : QLatin1Char('b')) : QChar(char16_t(0));
}
