/*
 * Converts numbered reference data, spread over many files, into one coded record per verse.
 * TskLesen walks a table of verse addresses, works out the number each verse should have and the
 * file that holds it, and compares that number with the head line read ahead. Lines below a
 * matching head go through TTskFortsetzung, which keeps its state from line to line and passes
 * reference lists on to TskVerweisliste. A verse without data still gets its record.
 */
#include "modules/text_generation_tsk.h"

#include "core/code_pages.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "core/vocabulary/verse_address.h"
#include "modules/text_generation_works.h"
#include "modules/text_generation_writer.h"
#include "textengine/format/file_access.h"

#include <QFile>

#include <optional>

namespace {

constexpr char kTskText = 1;
constexpr char kTskVerweis = 4;
constexpr char kTskAuszeichnung = 15;
constexpr char kTskUeberschrift = 16;
constexpr char kTskUmbruch = 29;

bool tskZiffer(char c) { return c >= '0' && c <= '9'; }
bool tskGross(char c) { return c >= 'A' && c <= 'Z'; }
bool tskBuchstabe(char c) { return tskGross(c) || (c >= 'a' && c <= 'z'); }

// The German abbreviation of the first letters of an English one; with a
// number before the book only two letters count and three come out.
QByteArray tskAbkuerzung(const QByteArray &Englisch, bool MitZahl)
{
    // Searched before the pairs, because Col would match Co there and come out as Kor.
    static const std::pair<const char *, const char *> drei[] = {
        {"Col", "Kol"}, {"Job", "Hio"}, {"Jud", "Jud"},
        {"Tit", "Tit"}, {"Zep", "Zef"}, {"Zec", "Sach"},
    };
    // The umlauts are single Latin-1 bytes, in line with the ANSI text that the rest of the record
    // holds.
    static const std::pair<const char *, const char *> zwei[] = {
        {"Ac", "Apg"}, {"Co", "Kor"}, {"Ec", "Pre"},     {"Es", "Est"},     {"Ez", "Hes"},
        {"Is", "Jes"}, {"Ju", "Ri"},  {"Ja", "Jak"},     {"Th", "Thes"},    {"Ki", "K\xf6n"},
        {"La", "Kla"}, {"Lu", "Lk"},  {"Mr", "Mk"},      {"Na", "Nah"},     {"Pr", "Spr"},
        {"Pe", "Pt"},  {"Ro", "R\xf6m"}, {"Ru", "Rut"}, {"Re", "Offb"},    {"So", "Hld"},
    };
    if (!MitZahl && Englisch.size() >= 3)
        for (const auto &[e, d] : drei)
            if (Englisch.left(3) == e)
                return d;
    const QByteArray paar = Englisch.left(2);
    QByteArray ergebnis = Englisch;
    bool gefunden = false;
    for (const auto &[e, d] : zwei)
        if (paar == e) {
            ergebnis = d;
            gefunden = true;
            break;
        }
    // Covers Sa and Ti, which become Sam and Tim. Numbered books are then cut to three letters, so
    // Th gives Thes and comes out as The.
    if (!gefunden && paar.size() == 2 && (paar[0] == 'S' || paar[0] == 'T')
        && tskBuchstabe(paar[1]))
        ergebnis = paar + 'm';
    return MitZahl ? ergebnis.left(3) : ergebnis;
}

// The five-digit number at the start of a data line; -1 when there is none.
int32_t tskZeilenNummer(const QByteArray &Zeile)
{
    if (Zeile.size() < 5)
        return -1;
    int32_t n = 0;
    for (int i = 0; i < 5; ++i) {
        if (!tskZiffer(Zeile[i]))
            return -1;
        n = n * 10 + (Zeile[i] - '0');
    }
    return n;
}

QByteArray zeileLesen(QFile &F)
{
    QByteArray z = F.readLine();
    while (!z.isEmpty() && (z.back() == '\n' || z.back() == '\r'))
        z.chop(1);
    return z;
}

QString tskBezeichnung(int Art, const TStelle &St)
{
    if (ITextgenerierungWerke *w = GlobalTextgenerierungWerke.get())
        return Art == 0 ? w->HoleBuchbezeichnung(St)
                        : Art == 1 ? w->HoleKapitelbezeichnung(St) : w->HoleVersbezeichnung(St);
    return Art == 0 ? QString() : QString::number(Art == 1 ? St.K : St.V);
}

} // namespace

int32_t TskErwarteteNummer(int32_t Zaehler)
{
    // The numbering has two ranges. Counter 0 gives 7958, the head line TskLesen looks for first;
    // from kTskAtVerse on the second offset applies.
    return Zaehler < kTskAtVerse ? Zaehler + 7958 : Zaehler - 23144;
}

QString TskDateiname(const QString &Quelle, int32_t Nummer)
{
    // A file covers 50 numbers and the leading two digits change every 60 files. For 7958, k is
    // 159, the digits are 159 / 60 * 3 = 6 and the file 159 * 5 = 795, so a source ending in
    // 00/V00000 becomes 06/V07950. The two characters in between are kept from the source.
    const int32_t k = Nummer / 50;
    const QString normal = QString(Quelle).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString vorne = normal.left(std::max<qsizetype>(0, normal.size() - 9));
    const QString mitte = normal.size() >= 9 ? normal.mid(normal.size() - 7, 2)
                                             : QStringLiteral("/V");
    return vorne + QStringLiteral("%1").arg((k / 60) * 3, 2, 10, QLatin1Char('0')) + mitte
           + QStringLiteral("%1").arg(k * 5, 4, 10, QLatin1Char('0')) + QLatin1Char('0');
}

// Skips the blank and the mark, then rewrites the list in German notation: " # Ac 1:2,3 1Co 4:5"
// becomes "Apg1,2.3; 1Kor4,5;". Reading stops at " *" or at the first character not handled here,
// and the closing semicolon comes even for an empty list.
QByteArray TskVerweisliste(QByteArrayView Zeile)
{
    const qsizetype n = Zeile.size();
    auto at = [&](qsizetype i) -> char { return i >= 0 && i < n ? Zeile[i] : '\0'; };
    QByteArray r;
    qsizetype i = 2;
    while (i < n) {
        const char c = Zeile[i];
        if (c == ' ') {
            if (at(i + 1) == '*')
                break;
            // A blank after a digit ends a reference; one after a book name does not, so the book
            // stays attached to its chapter.
            if (tskZiffer(at(i - 1)))
                r += "; ";
            const qsizetype j = i + 1;
            if (tskGross(at(j))) {
                QByteArray e(1, at(j));
                if (at(j + 1) != ' ' && at(j + 1) != '\0') {
                    e += at(j + 1);
                    if (at(j + 2) != ' ' && at(j + 2) != '\0')
                        e += at(j + 2);
                }
                r += tskAbkuerzung(e, false);
                i = j;
            } else if (tskGross(at(j + 1))) {
                r += at(j);
                QByteArray e(1, at(j + 1));
                if (tskBuchstabe(at(j + 2)))
                    e += at(j + 2);
                r += tskAbkuerzung(e, true);
                i = j + 1;
            } else {
                ++i;
                continue;
            }
            for (int buchstaben = 0; buchstaben < 3 && tskBuchstabe(at(i)); ++buchstaben)
                ++i;
            continue;
        }
        if (c == ',')
            r += '.';
        else if (c == ':')
            r += ',';
        else if (c == '-' || tskZiffer(c))
            r += c;
        else if (c == 'z')
            r += "  "; // two places the data reserve; kept as blanks
        else
            break;
        ++i;
    }
    r += ';';
    return r;
}

// The character after the leading blank decides: # is a reference list, * is text, others make a
// plain line. Zustand records what came before: 1 open text or an empty line, 2 text whose full
// stop is held back, 3 a reference list, 4 a plain line. Every branch leaves 1 to 4, so 0 can come
// only from outside this method.
QByteArray TTskFortsetzung::Zeile(QByteArrayView Z)
{
    QByteArray r;
    const bool keins = Z.size() < 2;
    char c = keins ? '\0' : Z[1];
    // A blank in the mark's place continues text or a list as if it were *; in states 0 and 4 it
    // is left to the plain branch.
    if (!keins && c == ' ' && Zustand >= 1 && Zustand <= 3)
        c = '*';
    if (keins) {
        if (Zustand == 2)
            r += '.';
        r += kTskUmbruch;
        r += kTskUmbruch;
        Zustand = 1;
    } else if (c == '#') {
        // Before references the held-back full stop becomes a colon; the other branches write it
        // out as a stop.
        if (Zustand == 2) {
            r += ": ";
            r += kTskVerweis;
        } else if (Zustand == 3) {
            r += ' ';
        } else {
            r += kTskVerweis;
        }
        r += TskVerweisliste(Z);
        Zustand = 3;
    } else if (c == '*') {
        if (Zustand == 2)
            r += '.';
        if (Zustand >= 2)
            r += kTskUmbruch;
        if (Zustand == 1)
            r += ' ';
        r += kTskText;
        QByteArray rest = Z.size() > 3 ? Z.sliced(3).toByteArray() : QByteArray();
        const bool punkt = rest.endsWith('.');
        if (punkt)
            rest.chop(1);
        r += rest;
        Zustand = punkt ? 2 : 1;
    } else {
        switch (Zustand) {
        case 0:
            r += kTskUeberschrift;
            r += Z.sliced(1);
            r += kTskUmbruch;
            break;
        case 3:
            r += kTskUmbruch;
            r += Z;
            break;
        case 2:
            r += '.';
            r += kTskUmbruch;
            r += Z;
            break;
        default:
            r += Z;
            r += kTskUmbruch;
            break;
        }
        Zustand = 4;
    }
    return r;
}

void TskLesen(const QString &ExeVerzeichnis, const QString &Quelle, TEvtDatei &Evt)
{
    QFile daten;
    QString name = TskDateiname(Quelle, TskErwarteteNummer(0));
    if (!TextDateiLesenOeffnen(daten, name))
        return;
    GlobalLog(QStringLiteral(" Bearbeite Datei ") + name + QChar(1));
    const QString tabelleName = ExeVerzeichnis + QStringLiteral("/olbtab.bin");
    GlobalFehlerText = tabelleName;
    QFile tf;
    if (!DateiLesenOeffnen(tf, tabelleName))
        return;
    const QByteArray tabelle = tf.readAll();
    tf.close();

    // Holds the head line read ahead until its verse comes up; empty means that the current file
    // is used up and the loop has to open one for the expected number.
    std::optional<QByteArray> offen;
    // A head line that is no number would block every later verse.
    auto kopfLesen = [&] {
        offen.reset();
        while (!daten.atEnd()) {
            QByteArray z = zeileLesen(daten);
            if (tskZeilenNummer(z) >= 0) {
                offen = std::move(z);
                return;
            }
            GlobalLog(QStringLiteral("Zeile übergangen: ") + ansiToUnicode(z));
        }
    };
    // Whatever stands before the first number is passed over. If that line is missing, the loop
    // below opens the file again and starts at its first numbered line.
    while (!daten.atEnd()) {
        QByteArray z = zeileLesen(daten);
        if (z == "07958") {
            offen = std::move(z);
            break;
        }
    }
    TTskFortsetzung fortsetzung;
    int altB = -1, altK = -1;
    for (int32_t zaehler = 0; qsizetype(zaehler + 1) * 3 <= tabelle.size() && HoleFehler() == 0;
         ++zaehler) {
        const int32_t erwartet = TskErwarteteNummer(zaehler);
        if (!offen) {
            daten.close();
            name = TskDateiname(Quelle, erwartet);
            if (!TextDateiLesenOeffnen(daten, name))
                break;
            GlobalLog(QStringLiteral(" Bearbeite Datei ") + name + QChar(1));
            kopfLesen();
        }
        TStelle st;
        st.U = 0;
        st.B = uint8_t(tabelle[zaehler * 3]);
        st.K = uint8_t(tabelle[zaehler * 3 + 1]);
        st.V = uint8_t(tabelle[zaehler * 3 + 2]);
        bool neuesKapitel = false;
        if (st.B != altB) {
            const QString buch = tskBezeichnung(0, st);
            GlobalLog(QStringLiteral(" Bearbeite Buch ") + buch);
            Evt.BufferAddC(7);
            Evt.BufferAddS(unicodeToAnsi(buch));
            // Forces a chapter code when the book changes but the chapter number does not, as from
            // a book of a single chapter to chapter 1 of the next.
            neuesKapitel = true;
        }
        if (neuesKapitel || st.K != altK) {
            Evt.BufferAddC(8);
            Evt.BufferAddS(unicodeToAnsi(tskBezeichnung(1, st)));
        }
        Evt.BufferAddC(9);
        Evt.BufferAddS(unicodeToAnsi(tskBezeichnung(2, st)));
        // A head line with another number keeps waiting in offen, and this verse goes out with its
        // address alone.
        if (offen && tskZeilenNummer(*offen) == erwartet) {
            Evt.BufferAddC(kTskUmbruch);
            Evt.BufferAddC(kTskAuszeichnung);
            Evt.BufferAddS(*offen);
            Evt.BufferAddC(kTskUmbruch);
            fortsetzung.Neu();
            offen.reset();
            while (!daten.atEnd()) {
                QByteArray z = zeileLesen(daten);
                // Lines with a leading blank belong to this verse; the next numbered line ends it
                // and is kept for a later one.
                if (z.startsWith(' ')) {
                    Evt.BufferAddS(fortsetzung.Zeile(z));
                } else if (tskZeilenNummer(z) >= 0) {
                    offen = std::move(z);
                    break;
                } else {
                    GlobalLog(QStringLiteral("Zeile übergangen: ") + ansiToUnicode(z));
                }
            }
        }
        Evt.BufferAddC(0);
        Evt.WriteBuffer();
        altB = st.B;
        altK = st.K;
        WarteSchrittMitAbbruch();
    }
    // The closing marks are added after a cancel or a file that could not be opened in the loop,
    // too.
    Evt.BufferAddC(26);
    Evt.BufferAddC(26);
    Evt.BufferAddC(0);
    Evt.WriteBuffer();
    daten.close();
}
