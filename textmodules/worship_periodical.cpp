/*
 * Prepares a periodical whose texts are tied to dates. Raw schedule lines become appointment
 * items, imported text is divided into books, chapters and verses, and labels and references are
 * taken from the text itself. Two values live on between calls: the start of the current chapter
 * during the import, and the date of the last category search, which the search in index 12
 * appends to its own string. The searches in index 5 or 6 therefore have to come first.
 */
#include "textmodules/worship_periodical.h"

#include "core/code_pages.h"
#include "core/string_routines.h"
#include "core/vocabulary/engine_hooks.h"
#include "textengine/format/text_extraction.h"
#include "textengine/lists/search_result.h"
#include "textengine/wordindex/concordance_query.h"
#include "textengine/wordindex/index_passes.h"

namespace {

// Cuts blanks only. Trimming would also remove leading tabs and so shift the numbered fields of a
// line whose first fields are empty.
QString ohneBlanks(const QString &S)
{
    qsizetype a = 0, e = S.size();
    while (a < e && S.at(a) == QLatin1Char(' '))
        ++a;
    while (e > a && S.at(e - 1) == QLatin1Char(' '))
        --e;
    return S.mid(a, e - a);
}

QString tabFeld(const QString &Zeile, int N)
{
    QString f;
    HoleTabFeld(f, N, Zeile);
    return f.trimmed();
}

// The character after the first Marke in Da; both go. Null when none.
QChar markeEntnehmen(QString &Da, QChar Marke)
{
    const qsizetype p = Da.indexOf(Marke);
    if (p < 0)
        return {};
    // A marker at the very end yields a null character too, which callers turn into an empty
    // value.
    const QChar c = p + 1 < Da.size() ? Da.at(p + 1) : QChar(char16_t(0));
    Da.remove(p, 2);
    return c;
}

} // namespace

// Everything before the first line starting with a paragraph sign or "#" is a preamble and is
// dropped. The "#Def" lines set defaults for the rows after them, and a new default date restarts
// the counter. Paragraph lines pass unchanged.
QStringList PeriodikumTermineUeberarbeiten(const QStringList &Zeilen)
{
    QStringList aus;
    QString d0, p0;
    int n = 0;
    bool kopf = true;
    for (const QString &roh : Zeilen) {
        const QString z = ohneBlanks(roh);
        if (z.isEmpty())
            continue;
        if (z.startsWith(QChar(0xA7))) {
            kopf = false;
            aus.append(z);
            continue;
        }
        if (z.startsWith(QLatin1Char('#'))) {
            kopf = false;
            if (z.startsWith(QStringLiteral("#DefDatum="))) {
                d0 = z.mid(10);
                n = 0;
            } else if (z.startsWith(QStringLiteral("#DefPrio="))) {
                p0 = z.mid(9);
            }
            continue;
        }
        if (kopf || z.startsWith(QLatin1Char('(')) || z.startsWith(QLatin1Char(';')))
            continue;
        QString f[16];
        for (int i = 1; i <= 15; ++i)
            f[i] = tabFeld(z, i);
        if (f[4].isEmpty() && f[5].isEmpty())
            continue;
        QString lj = f[3];
        // Separators go first so that the spellings meet: "A-B-C" and "ABC" both end as "Z", "a/b"
        // as "z".
        lj.remove(QLatin1Char('-'));
        lj.remove(QLatin1Char('/'));
        lj.replace(QStringLiteral("ABC"), QStringLiteral("Z"));
        lj.replace(QStringLiteral("ab"), QStringLiteral("z"));
        QString da = f[1].isEmpty() ? d0 : f[1];
        const qsizetype raute = da.indexOf(QLatin1Char('#'));
        // A "#" in the date becomes the running number since the last default date, starting at 0:
        // a default of "A#" gives "A0", then "A1". Skipped rows are not counted, rows with a date
        // of their own are.
        if (raute >= 0)
            da.replace(raute, 1, QString::number(n));
        // A row without its own priority gets the default one as a marker, so that the extraction
        // below handles both cases.
        if (!da.contains(QLatin1Char('$')))
            da += QLatin1Char('$') + p0;
        ++n;
        QString pr = p0;
        if (da.contains(QLatin1Char('$'))) {
            const QChar c = markeEntnehmen(da, QLatin1Char('$'));
            pr = c.isNull() ? QString() : QString(c);
        }
        QString vorlage = QStringLiteral("1");
        if (da.contains(QLatin1Char('&'))) {
            const QChar c = markeEntnehmen(da, QLatin1Char('&'));
            vorlage = c.isNull() ? QString() : QString(c);
        }
        da = da.trimmed().leftJustified(6, QLatin1Char(' '));
        // Weekdays come after their Sundays.
        const bool sonntag = f[2] == QLatin1String("So");
        // Priorities 1 and 4 become 7 on weekdays, and 5 becomes 8. The fallback to 5 comes after
        // this, so a row without any priority keeps 5 even on a weekday.
        if ((pr == QLatin1String("1") || pr == QLatin1String("4")) && !sonntag)
            pr = QStringLiteral("7");
        if (pr == QLatin1String("5") && !sonntag)
            pr = QStringLiteral("8");
        if (pr.isEmpty())
            pr = QStringLiteral("5");
        if (lj.isEmpty())
            lj = QString(QChar(0x2022));
        aus.append(TTerminliste::ItemBauen(lj, da, pr, vorlage, f[4], f[5], f[6], f[7], f[8], f[9],
                                           f[10], f[11], f[12], f[13], f[14], f[15]));
    }
    return aus;
}

void TWorshipPeriodical::EingabeListeUeberarbeiten()
{
    Terminliste.Zeilen = PeriodikumTermineUeberarbeiten(Terminliste.Zeilen);
    // The current item may refer to the replaced lines, so it is reset with them.
    Terminliste.AktItem.clear();
}

TTextausgabenIstSet TWorshipPeriodical::HoleZusatzFlags() const
{
    TTextausgabenIstSet s;
    s.Einschliessen(tis4Adress);
    s.Einschliessen(tis4Termin);
    return s;
}

QString TWorshipPeriodical::HoleStelleBezeichnung(const TStelle &St)
{
    auto daten = std::make_unique<TTextAnsi>();
    // The label is not computed from the numbers of St but extracted from the passage, so each
    // call reads the text.
    HoleStelleInhaltEinzelA(*daten, St);
    daten->FilterAttribute(1u << 14, true);
    QByteArray label;
    TTextExtractor::ExtraktStellenangabe(*daten, label);
    return ansiToUnicode(label);
}

void TWorshipPeriodical::HoleTitelBezeichnung(QString &Titel, int MaxLen, bool Lang,
                                              const TStelle &St, int Len, QString &Stelle)
{
    // Unlike the base, a label that fails is not replaced by "NV".
    Titel = ((Lang ? HoleLangname() : HoleKompname()) + QStringLiteral(" - ")).left(MaxLen);
    Stelle = HoleStelleBezeichnung(St).left(Len);
}

void TWorshipPeriodical::BAXp1Stelle(TPassDatei &, TStelle &St, TGenBaxData &Daten)
{
    // 255 marks a part not yet set. Starting the book at 0 lets the first book heading produce
    // book 1.
    if (St.B == 255)
        St.B = 0;
    if (St.K == 255)
        St.K = 1;
    if (St.V == 255)
        St.V = 1;
    auto neuesBuch = [&] {
        St.B = uint8_t(St.B + 1);
        St.K = 1;
        St.V = 1;
        FKapitelStart = Daten.Pos;
    };
    auto neuesKapitel = [&] {
        St.K = uint8_t(St.K + 1);
        St.V = 1;
        FKapitelStart = Daten.Pos;
    };
    QByteArray kopf;
    Daten.Puffer.HoleAttributTextShort(kopf, 255, 7);
    if (!kopf.isEmpty()) {
        neuesBuch();
        return;
    }
    Daten.Puffer.HoleAttributTextShort(kopf, 255, 8);
    if (!kopf.isEmpty()) {
        neuesKapitel();
    } else {
        // Verses run to 200, then a new chapter begins. That also moves the chapter start to the
        // current position, so the size test below cannot open a second chapter for the same
        // piece.
        St.V = uint8_t(St.V + 1);
        if (St.V >= 201)
            neuesKapitel();
        // No chapter may outgrow the 64 KB of the index format.
        if (Daten.Pos - FKapitelStart > 60000)
            neuesKapitel();
    }
    // Chapters stop at 99; this also catches a chapter just opened by a heading.
    if (St.K >= 100)
        neuesBuch();
}

void TWorshipPeriodical::AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int,
                                            TOperatorenStellenListe &SL)
{
    // Passages are found by the words of their text.
    S = kleinAnsi(S);
    TKonkordanz *kon = GetKon(1);
    if (!kon)
        return;
    std::shared_ptr<IErgebnis> erg = std::make_shared<TErgebnisClass>();
    kon->AltAngabe2Liste(S, Default.U, erg, true);
    // The result is passed by reference to the search, so it is tested again before copying. It is
    // released before the index is closed. Without the index SL stays as it was.
    if (erg && erg->GetListe())
        SL.Copy(*erg->GetListe());
    erg.reset();
    Done1Kon(1);
}

// Takes the digits after the first "GL": "GL 257,1" gives "257". Without digits the result is
// empty.
QString GesangbuchNummer(const QString &Text)
{
    const qsizetype p = Text.indexOf(QStringLiteral("GL"));
    if (p < 0)
        return {};
    QString rest = Text.mid(p + 2).trimmed();
    qsizetype n = 0;
    while (n < rest.size() && rest.at(n).isDigit())
        ++n;
    return rest.left(n);
}

void TWorshipPeriodical::HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R,
                                       int A, char TA)
{
    Info.FText.clear();
    int i = A;
    while (i >= 0 && i < Daten.Laenge && uint8_t(Daten.Puffer[size_t(i)]) >= 1
           && uint8_t(Daten.Puffer[size_t(i)]) <= 32)
        ++i;
    QByteArray text;
    while (i >= 0 && i < Daten.Laenge) {
        const uint8_t c = uint8_t(Daten.Puffer[size_t(i)]);
        // Control codes end the reference, except code 21, which is kept as part of it. The scan
        // uses its own index, so the general reading below still starts from the original A.
        if (c < 32 && c != 21)
            break;
        text += char(c);
        ++i;
    }
    const QString s = ansiToUnicode(text);
    if (s.contains(QStringLiteral("GL"))) {
        Info.FText = GesangbuchNummer(s);
        Info.VTyp = QLatin1Char('G');
        return;
    }
    HoleVerweisText2(Daten, Info, P, R, A, TA);
}

QString TWorshipPeriodical::KategorieSuchstringUeberarbeiten(const QString &S, uint8_t KonNr)
{
    switch (KonNr) {
    case 5:
        // Four characters from the seventh on are the date. A shorter string leaves it empty, and
        // index 12 then uses "*".
        KategorieDatum = S.mid(6, 4);
        return S;
    case 6:
        KategorieDatum = S;
        return S;
    case 12:
        if (KategorieDatum.isEmpty())
            KategorieDatum = QStringLiteral("*");
        // With the date "1224" remembered, "x" is searched as "x_1224".
        return S + QLatin1Char('_') + KategorieDatum;
    default:
        return S;
    }
}

QString BandUeberschrift(const QString &Ueberschrift)
{
    QString s = Ueberschrift.trimmed();
    // Writes out two-digit years: "3/98" becomes "3/1998". A year already written as "/1998" does
    // not contain "/98" and stays.
    ReplaceFirstStr(s, u"/98", u"/1998");
    ReplaceFirstStr(s, u"/99", u"/1999");
    return s;
}

void TWorshipPeriodical::MakeInhVers()
{
    QString si, sb, sk, sv, su1, su2, su3, su4, sw1, sw2;
    MakeInhHole(si, sb, sk, sv, su1, su2, su3, su4, sw1, sw2);
    const QString k = QLatin1Char('|') + HoleKennungswert(QStringLiteral("!"));
    const QString band = BandUeberschrift(sb);
    // An empty volume heading adds no entry. The blanks in the first argument grow by one from
    // level to level, and all entries share the same key.
    if (!band.isEmpty()) {
        MakeInhAdd(QString(), band, k);
        if (GlobalLog)
            GlobalLog(QStringLiteral("Band:") + band);
    }
    MakeInhAdd(QStringLiteral(" "), sk, k);
    MakeInhAdd(QStringLiteral("  "), su2, k);
    MakeInhAdd(QStringLiteral("   "), su3, k);
}
