/*
 * Builds the readable names of books, passages, ranges and testaments. The free functions look
 * names up by standard book number, while the LabelledTextWork methods take the work's own numbers
 * and convert them with BuchnrStd first. HoleStelleBezeichnung joins book, chapter and verse, and
 * the range and title labels build on it; the HoleStellebezeichnung_ variants are alternative
 * label forms, some of which read the label out of the passage's own text. Failures travel through
 * the last-error channel, so several methods check it between steps, and some clear it once they
 * have put a substitute in place.
 */
#include "textengine/references/passage_labels.h"

#include "core/code_pages.h"
#include "core/vocabulary/last_error.h"
#include "textengine/format/text_extraction.h"
#include "textengine/format/verse_text_buffer.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

// Short names as stored: 8 bytes each, padded with 0xB7 (Windows-1252).
QByteArray shortNameTable()
{
    // Position n - 1 belongs to standard book n, in step with kLangnamen; HoleTestament and
    // kOhneKapitel rely on the same numbering. Umlauts are written as Windows-1252 bytes because
    // the table is later read as ANSI text.
    static const char *const namen[kStandardBuecher] = {
        "1.Mose", "2.Mose", "3.Mose",   "4.Mose",   "5.Mose",   "Jos",     "Ri",      "Rut",
        "1.Sam",  "2.Sam",  "1.K\xF6n", "2.K\xF6n", "1.Chr",    "2.Chr",   "Esra",    "Neh",
        "Est",    "Hiob",   "Ps",       "Spr",      "Pred",     "Hld",     "Jes",     "Jer",
        "Klgl",   "Hes",    "Dan",      "Hos",      "Joel",     "Am",      "Obd",     "Jona",
        "Mi",     "Nah",    "Hab",      "Zef",      "Hag",      "Sach",    "Mal",     "Jdt",
        "Weish",  "Tob",    "Sir",      "Bar",      "1.Ma",     "2.Ma",    "StzuEst", "StzuDan",
        "GebMan", "Mt",     "Mk",       "Lk",       "Joh",      "Apg",     "R\xF6m",  "1.Kor",
        "2.Kor",  "Gal",    "Eph",      "Phil",     "Kol",      "1.Thess", "2.Thess", "1.Tim",
        "2.Tim",  "Tit",    "Phlm",     "Hebr",     "Jak",      "1.Petr",  "2.Petr",  "1.Joh",
        "2.Joh",  "3.Joh",  "Jud",      "Offb",     "Worterkl", "EinlNT",  "EinlAT",  "Anhang",
        "Lex",    "Einl",   "BrJer",    "SOfThr",   "Sus",      "Bel",     "3Ma",     "4Ma",
        "1Es",    "2Es",    "Ps151",
    };
    QByteArray t;
    for (const char *n : namen) {
        QByteArray e(n);
        // Filling every name up to the full width lets an entry be found by position alone.
        // "Worterkl" already uses all 8 bytes and gets no filler; a longer name would shift every
        // entry after it.
        e.append(QByteArray(kBuchKurzBreite - e.size(), char(0xB7)));
        t += e;
    }
    return t;
}

// Indexed by standard book number minus 1, in the same order as the short names, so a new book has
// to be added to both tables at the same position.
const char16_t *const kLangnamen[kStandardBuecher] = {
    u"Das erste Buch Mose / Genesis",
    u"Das zweite Buch Mose / Exodus",
    u"Das dritte Buch Mose / Levitikus",
    u"Das vierte Buch Mose / Numeri",
    u"Das fünfte Buch Mose / Deuteronomium",
    u"Das Buch Josua",
    u"Das Buch der Richter",
    u"Das Buch Rut",
    u"Das erste Buch Samuel",
    u"Das zweite Buch Samuel",
    u"Das erste Buch der Könige",
    u"Das zweite Buch der Könige",
    u"Das erste Buch der Chronik",
    u"Das zweite Buch der Chronik",
    u"Das Buch Esra",
    u"Das Buch Nehemia",
    u"Das Buch Ester",
    u"Das Buch Hiob / Ijob",
    u"Die Psalmen",
    u"Die Sprüche",
    u"Der Prediger / Das Buch Kohelet",
    u"Das Lied der Lieder / Das Hohelied",
    u"Der Prophet Jesaja",
    u"Der Prophet Jeremia",
    u"Die Klagelieder",
    u"Der Prophet Hesekiel / Ezechiel",
    u"Der Prophet Daniel",
    u"Der Prophet Hosea",
    u"Der Prophet Joel",
    u"Der Prophet Amos",
    u"Der Prophet Obadja",
    u"Der Prophet Jona",
    u"Der Prophet Micha",
    u"Der Prophet Nahum",
    u"Der Prophet Habakuk",
    u"Der Prophet Zefanja",
    u"Der Prophet Haggai",
    u"Der Prophet Sacharja",
    u"Der Prophet Maleachi",
    u"Das Buch Judit",
    u"Die Weisheit Salamos",
    u"Das Buch Tobias / Tobit",
    u"Das Buch Jesus Sirach",
    u"Das Buch Baruch",
    u"Das erste Buch der Makkabäer",
    u"Das zweite Buch der Makkabäer",
    u"Stücke zum Buch Ester",
    u"Stücke zum Buch Daniel",
    u"Das Gebet Manasses",
    u"Das Evangelium nach Matthäus",
    u"Das Evangelium nach Markus",
    u"Das Evangelium nach Lukas",
    u"Das Evangelium nach Johannes",
    u"Die Apostelgeschichte",
    u"Der Brief an die Römer",
    u"Der erste Brief an die Korinther",
    u"Der zweite Brief an die Korinther",
    u"Der Brief an die Galater",
    u"Der Brief an die Epheser",
    u"Der Brief an die Philipper",
    u"Der Brief an die Kolosser",
    u"Der erste Brief an die Thessalonicher",
    u"Der zweite Brief an die Thessalonicher",
    u"Der erste Brief an Timotheus",
    u"Der zweite Brief an Timotheus",
    u"Der Brief an Titus",
    u"Der Brief an Philemon",
    u"Der Brief an die Hebräer",
    u"Der Brief des Jakobus",
    u"Der erste Brief des Petrus",
    u"Der zweite Brief des Petrus",
    u"Der erste Brief des Johannes",
    u"Der zweite Brief des Johannes",
    u"Der dritte Brief des Johannes",
    u"Der Brief des Judas",
    u"Die Offenbarung",
    u"Sach- und Worterklärungen",
    u"Einleitung in das Neue Testament",
    u"Einleitung in das Alte Testament",
    u"Anhang",
    u"Lexikalischer Sprachschlüssel",
    u"Einleitung",
    u"Der Brief Jeremias",
    u"Das Gebet Asarjas im Feuerofen",
    u"Susanna",
    u"Bel",
    u"Das dritte Buch der Makkabäer",
    u"Das vierte Buch der Makkabäer",
    u"Das erste Buch Esra",
    u"Das zweite Buch Esra",
    u"Psalm 151",
};

// Standard numbers of the books cited by verse alone, among them 31 (Obd), 67 (Phlm), 75 (Jud) and
// 91 (Ps151).
constexpr std::array<int, 11> kOhneKapitel = {31, 49, 67, 73, 74, 75, 83, 84, 85, 86, 91};

// The label text after a kind character: up to the next control character
// (the end of the buffer counts as one), trimmed of blanks and control codes.
QString labelFrom(const QByteArray &t, qsizetype start)
{
    qsizetype e = start;
    // The cast keeps umlauts in the label: where char is signed, bytes from 0x80 on would be
    // negative and end it early.
    while (e < t.size() && uint8_t(t[e]) >= 32)
        ++e;
    return ansiToUnicode(t.mid(start, e - start)).trimmed();
}

} // namespace

QString StandardBuchKurzname(int B)
{
    if (B < 1 || B > kStandardBuecher)
        return {};
    // Built on the first call and kept for all later ones; entries are counted from 0, books from
    // 1.
    static const QByteArray tabelle = shortNameTable();
    return ansiToUnicode(HoleTabellenEintrag(tabelle, B - 1, kBuchKurzBreite));
}

QString StandardBuchLangname(int B)
{
    if (B < 1 || B > kStandardBuecher)
        return {};
    return QString::fromUtf16(kLangnamen[B - 1]);
}

bool StandardBuchOhneKapitel(int B)
{
    return std::find(kOhneKapitel.begin(), kOhneKapitel.end(), B) != kOhneKapitel.end();
}

QString AnzeigeTrenner(int Konvention)
{
    switch (Konvention) {
    case 2:
        return QStringLiteral(".");
    case 3:
        return QStringLiteral(":");
    default:
        return QStringLiteral(",");
    }
}

QString LabelledTextWork::HoleBuchbezeichnung(uint8_t B)
{
    return StandardBuchKurzname(BuchnrStd(B));
}

QString LabelledTextWork::HoleBuchLangname(uint8_t B)
{
    const QString s = StandardBuchLangname(BuchnrStd(B));
    // The caller gets no error from this lookup, only an empty name for a book outside the table.
    // An error pending from before the call is cleared too.
    LoescheFehler();
    return s;
}

QString LabelledTextWork::HoleKapitelbezeichnung(const TStelle &St)
{
    return QString::number(St.K);
}

QString LabelledTextWork::HoleVersbezeichnung(const TStelle &St) { return QString::number(St.V); }

// Gives "Joh 3,16" in a book with several chapters and "Jud 5" in one with a single chapter. The
// result is empty when the last-error channel shows an error after the book name or the chapter
// range has been fetched.
QString LabelledTextWork::HoleStelleBezeichnung(const TStelle &St)
{
    const QString kurz = HoleBuchbezeichnung(St.B);
    if (HoleFehler() != 0)
        return {};
    QString s = kurz + QLatin1Char(' ');
    const QString vers = HoleVersbezeichnung(St);
    // A verse label that contains a comma is taken to name its chapter already, so none is put in
    // front of it.
    if (!vers.contains(QLatin1Char(','))) {
        uint8_t kMin = 0, kMax = 0;
        HoleKapitelBereich(kMin, kMax, St.B);
        if (HoleFehler() != 0)
            return {};
        // The chapter is left out when the book has just one, and also when its label is empty;
        // then the separator goes too.
        if (kMax > kMin) {
            const QString kap = HoleKapitelbezeichnung(St);
            if (!kap.isEmpty())
                s += kap + AnzeigeTrenner(AktKonvention);
        }
    }
    return s + vers;
}

// The end repeats only what differs from the start: "Joh 3,16-18" within a chapter, "Joh 3,16-4,2"
// within a book, and "Joh 3,16-Apg 1,2" across books. Equal ends give the single passage, and a
// start without a label gives an empty text.
QString LabelledTextWork::HoleBereichbezeichnung(const TStelle &Von, const TStelle &Bis)
{
    const QString von = HoleStelleBezeichnung(Von);
    if (von.isEmpty())
        return {};
    if (Von == Bis)
        return von;
    if (Von.B == Bis.B && Von.K == Bis.K)
        return von + QLatin1Char('-') + HoleVersbezeichnung(Bis);
    if (Von.B == Bis.B)
        return von + QLatin1Char('-') + HoleKapitelbezeichnung(Bis) + QLatin1Char(',')
               + HoleVersbezeichnung(Bis);
    return von + QLatin1Char('-') + HoleStelleBezeichnung(Bis);
}

void LabelledTextWork::HoleTitelBezeichnungDef(QString &Titel, int MaxLen, bool Lang,
                                               const TStelle &St, int Len, QString &Stelle)
{
    Stelle = HoleStelleBezeichnung(St);
    if (Stelle.isEmpty() || HoleFehler() != 0) {
        // A passage without a label shows as "NV", which is not cut to Len. The error is cleared
        // because the substitute settles it.
        Stelle = QStringLiteral("NV");
        LoescheFehler();
    } else {
        // Negative lengths are raised to 0, since QString::left would return the whole text for
        // them.
        Stelle = Stelle.left(std::max(0, Len));
    }
    // The " - " counts towards MaxLen, so a tight limit cuts the separator before it cuts the
    // name.
    Titel = ((Lang ? HoleLangname() : HoleKompname()) + QStringLiteral(" - "))
                .left(std::max(0, MaxLen));
}

// Keeps only the first reference, up to a middle dot or a slash: " Joh 3,16 / Mk 1,2" becomes "Joh
// 3,16". The second trim removes the blank that stood before the cut.
void LabelledTextWork::KorrigiereVerweiseFuerHoleVerweis(QString &S)
{
    S = S.trimmed();
    qsizetype p = S.indexOf(QChar(0xB7));
    if (p >= 0)
        S.truncate(p);
    p = S.indexOf(QLatin1Char('/'));
    if (p >= 0)
        S.truncate(p);
    S = S.trimmed();
}

void LabelledTextWork::HoleTestament(TTestament Testament, TStellenBereich &Bereich)
{
    if (DescIst(tis2StelleNDef)) {
        SetzeFehler(feNichtDefiniert);
        return;
    }
    // These are standard book numbers, for example 50 (Mt) to 76 (Offb); they are converted to the
    // work's own numbers below.
    int von = 0, bis = 0;
    switch (Testament) {
    case tmtNT:
        von = 50;
        bis = 76;
        break;
    case tmtAT:
        von = 1;
        bis = 39;
        break;
    case tmtAp:
        von = 40;
        bis = 49;
        break;
    case tmtWo:
        von = 77;
        bis = 77;
        break;
    default:
        SetzeFehler(feUngueltigerIndex);
        return;
    }
    // Works on copies, so Bereich keeps its old value if any step fails. The book is set before
    // the chapter and the chapter before the verse, as each step looks within the one before;
    // after an error the remaining steps are skipped.
    TStelle a = Bereich.Von, e = Bereich.Bis;
    a.B = BuchnrSpez(uint8_t(von));
    e.B = BuchnrSpez(uint8_t(bis));
    FirstKapitel(a);
    if (HoleFehler() == 0)
        FirstVers(a);
    if (HoleFehler() == 0)
        LastKapitel(e);
    if (HoleFehler() == 0)
        LastVers(e);
    if (HoleFehler() != 0)
        return;
    Bereich.Von = a;
    Bereich.Bis = e;
}

QString LabelledTextWork::HoleTestamentBez(TTestament Testament, bool Lang)
{
    switch (Testament) {
    case tmtNT:
        return Lang ? QStringLiteral("Neues Testament") : QStringLiteral("NT");
    case tmtAT:
        return Lang ? QStringLiteral("Altes Testament") : QStringLiteral("AT");
    case tmtAp:
        return Lang ? QStringLiteral("Apokryphen") : QStringLiteral("Apo");
    case tmtWo:
        return Lang ? QStringLiteral("Worterklärungen") : QStringLiteral("Wo");
    default:
        SetzeFehler(feUngueltigerIndex);
        return {};
    }
}

bool LabelledTextWork::NurVersAngabe(uint8_t B)
{
    // Laodiceans (92), which only the ancient versions carry, is a
    // one-chapter book for references too.
    const uint8_t stdB = BuchnrStd(B);
    // StandardBuchOhneKapitel answers false for 92, which is not in its list, so the number is
    // tested here.
    return StandardBuchOhneKapitel(stdB) || stdB == 92;
}

// The chapter follows the book name without a blank, and the comma is fixed whatever AktKonvention
// says: "Joh3,16".
QString LabelledTextWork::HoleStellebezeichnung_BuchIntToStrKV(const TStelle &St)
{
    return HoleBuchbezeichnung(St.B) + QString::number(St.K) + QLatin1Char(',')
           + QString::number(St.V);
}

QString LabelledTextWork::HoleStellebezeichnung_BuchZIntToStrKV(const TStelle &St, const QString &Z)
{
    return HoleBuchbezeichnung(St.B) + Z + QString::number(St.K) + QLatin1Char(',')
           + QString::number(St.V);
}

QString LabelledTextWork::HoleStellebezeichnung_BuchNr(const TStelle &St, int Nr)
{
    const QString kurz = HoleBuchbezeichnung(St.B);
    // On an error the name is returned as it stands, without the paragraph number, and the error
    // stays set for the caller.
    if (kurz.isEmpty() || HoleFehler() != 0)
        return kurz;
    return kurz + QStringLiteral(" Abs.") + QString::number(Nr);
}

// Numbers the verses through the whole book, counting N to each chapter: with N = 100, chapter 3,
// verse 5 becomes 205.
QString LabelledTextWork::HoleStellebezeichnung_VerseProKapitel(const TStelle &St, int N)
{
    return HoleBuchbezeichnung(St.B) + QString::number((St.K - 1) * N + St.V);
}

QString LabelledTextWork::HoleStellebezeichnung_W(const TStelle &St, int N)
{
    // Counts from 0, unlike HoleStellebezeichnung_VerseProKapitel: with N = 50, chapter 2, verse 1
    // gives 50. Chapter 1, verse 1 gives 0 and is shown as the book name alone.
    const int n = (St.K - 1) * N + St.V - 1;
    QString s = HoleBuchbezeichnung(St.B);
    if (n > 0)
        s += QString::number(n);
    return s;
}

// Labels found in the text follow the numbers, as in "Joh3,16 · Titel"; without one the numbers
// stand alone.
QString LabelledTextWork::HoleStellebezeichnung_MitBezImText(const TStelle &St)
{
    return HoleBuchbezeichnung(St.B) + QString::number(St.K) + QLatin1Char(',')
           + QString::number(St.V) + HoleStellebezeichnungImText(QStringLiteral(" \u00B7 "), St);
}

QByteArray LabelledTextWork::markupText(const TStelle &St)
{
    auto daten = std::make_unique<TTextAnsi>();
    daten->Init();
    HoleStelleInhaltEinzelA(*daten, St);
    daten->FilterAttribute(1u << 14, true);
    // Copies the bytes with their explicit length, so the result outlives the buffer, which is
    // freed on return.
    return QByteArray(daten->Puffer.data(), daten->Laenge);
}

QString LabelledTextWork::HoleStellebezeichnungImText(const QString &Trennung, const TStelle &St)
{
    const QByteArray t = markupText(St);
    QString result;
    // Collects every label whose kind character is "!", not just the first. The separator goes
    // before each one, so labels A and B give " · A · B"; a code in the last byte has no kind
    // character and ends the loop.
    for (qsizetype p = t.indexOf(char(kCodeAuszeichnung)); p >= 0 && p + 1 < t.size();
         p = t.indexOf(char(kCodeAuszeichnung), p + 1)) {
        if (t[p + 1] == '!')
            result += Trennung + labelFrom(t, p + 2);
    }
    return result;
}

// Prefers the label in the passage's own text, taken from behind its first "!". If there is none
// or it is blank, the book name with " Abs." and Nr stands in.
QString LabelledTextWork::HoleStellebezeichnung_StelleInhalt(const TStelle &St, int Nr)
{
    const QByteArray t = markupText(St);
    const qsizetype p = t.indexOf('!');
    const QString label = p >= 0 ? labelFrom(t, p + 1) : QString();
    if (!label.isEmpty())
        return label;
    return HoleStellebezeichnung_BuchNr(St, Nr);
}
