/*
 * Turns a category file into field definitions and choice lists, and takes apart the short texts
 * that go with them. The definitions come through the INI object: KategorienLesen opens it and
 * KategorienAusIni walks the numbered sections. The choice lists take another path, since their
 * lines are no key-value pairs: the text from KategorieDateiText is handed to KategorieListeLesen,
 * which searches it line by line. The remaining functions handle references, positions, presets,
 * labels and dates, and keep no state between calls.
 */
#include "search/category_file.h"

#include "core/text_codec.h"
#include "core/vesk_ini.h"

#include <QFile>

#include <algorithm>

std::vector<TKategorieDef> KategorienLesen(const QString &Datei)
{
    // CreateVeskIni is itself tested, because it is a replaceable hook: with none set the result
    // is an empty list, just as for a missing file.
    if (Datei.isEmpty() || !QFile::exists(Datei) || !CreateVeskIni)
        return {};
    std::shared_ptr<IVeskIni> ini = CreateVeskIni(Datei);
    return ini ? KategorienAusIni(*ini) : std::vector<TKategorieDef>();
}

// Each number up to the count gives one entry, even if its section holds no keys, so entry n - 1
// has Nr n. Values out of range are replaced here, which lets users of the definitions rely on the
// ranges.
std::vector<TKategorieDef> KategorienAusIni(IIni &Ini)
{
    std::vector<TKategorieDef> defs;
    Ini.SetCurSubKey(QStringLiteral("Kategorien"));
    // More fields than the dialog could ever show are not built.
    const int anzahl = std::clamp(Ini.ReadInteger(QStringLiteral("Anzahl"), 0), 0, kKategorienMax);
    for (int n = 1; n <= anzahl; ++n) {
        Ini.SetCurSubKey(QStringLiteral("Kategorie") + QString::number(n));
        TKategorieDef d;
        d.Nr = n;
        d.Name = Ini.ReadString(QStringLiteral("Name"), QString());
        d.Beschriftung = Ini.ReadString(QStringLiteral("Beschriftung"), QString());
        const int art = Ini.ReadInteger(QStringLiteral("Art"), 1);
        d.Art = art >= 1 && art <= 4 ? uint32_t(art) : 1;
        // 0 is a valid value here, the passage field, so only numbers below 0 or above 20 fall
        // back to 1.
        const int kon = Ini.ReadInteger(QStringLiteral("KonNr"), 1);
        d.KonNr = kon >= 0 && kon <= 20 ? uint32_t(kon) : 1;
        d.Wortliste = Ini.ReadBool(QStringLiteral("Wortliste"), false);
        d.ListeAusIndex = Ini.ReadBool(QStringLiteral("ListeAusIndex"), false);
        d.Master = uint32_t(std::max(0, Ini.ReadInteger(QStringLiteral("Master"), 0)));
        d.Termin = uint32_t(std::max(0, Ini.ReadInteger(QStringLiteral("Termin"), 0)));
        // Zero and negative heights become 10, larger ones stop at 100: 0 gives 10, 250 gives 100.
        const int hoehe = Ini.ReadInteger(QStringLiteral("Listenhöhe"), 10);
        d.Listenhoehe = hoehe <= 0 ? 10 : uint32_t(std::min(hoehe, 100));
        d.Hint = Ini.ReadString(QStringLiteral("Hint"), QString());
        // An INI value is a single line, so a line break is written as the two characters
        // backslash and n.
        d.Hint.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        defs.push_back(d);
    }
    return defs;
}

QString KategorieDateiText(const QString &Datei)
{
    // The lists are read in the same encoding as the file's keys.
    QByteArray bytes;
    if (!readFileBytes(Datei, bytes))
        return QString();
    return decodeText(bytes, TextEncoding::Ansi);
}

QStringList KategorieListeLesen(const QString &DateiText, const QString &Abschnitt)
{
    QStringList liste;
    const QString kopf = u'[' + Abschnitt + u']';
    bool drin = false;
    for (QString zeile : DateiText.split(QLatin1Char('\n'))) {
        // Without this, the heading comparison below would fail for a file with CR LF line ends.
        if (zeile.endsWith(QLatin1Char('\r')))
            zeile.chop(1);
        if (!drin) {
            // The heading must match the whole line, including case and blanks. The heading line
            // itself is not an entry.
            drin = zeile == kopf;
            continue;
        }
        if (zeile.startsWith(QLatin1Char('[')))
            break;
        if (zeile.isEmpty() || zeile.startsWith(QLatin1Char(';')))
            continue;
        const auto p = zeile.indexOf(QStringLiteral("\\n"));
        if (p >= 0)
            zeile.replace(p, 2, QStringLiteral("\n"));
        liste << zeile;
    }
    while (!liste.isEmpty() && liste.last().isEmpty())
        liste.removeLast();
    // A missing or empty section returns an empty list, without the entry for no choice.
    if (!liste.isEmpty() && !liste.first().isEmpty())
        liste.prepend(QString());
    return liste;
}

// Woerter is a copy, so the caller's list keeps its order. The empty entry goes in after sorting,
// and duplicates stay.
QStringList KategorieListeAusWoertern(QStringList Woerter)
{
    Woerter.sort();
    Woerter.prepend(QString());
    return Woerter;
}

QString KategorieVerweisZiel(const QString &Eintrag)
{
    const auto p = Eintrag.indexOf(QStringLiteral("->"));
    if (p < 0)
        return QString();
    // Skips the arrow and one more character, normally a blank: "AT (-> Bibel)" gives "Bibel" once
    // the bracket is cut.
    QString ziel = Eintrag.mid(p + 3);
    if (ziel.endsWith(QLatin1Char(')')))
        ziel.chop(1);
    return ziel;
}

// Two columns, filled row by row: odd n stands left, even n right, each row 50 lower. Field 4 of 8
// lands at 215, 50; with at most 6 fields the right column starts at 225.
std::pair<int, int> KategorieFeldPosition(int n, int Anzahl)
{
    const int left = n % 2 == 1 ? 0 : (Anzahl > 6 ? 215 : 225);
    return {left, ((n - 1) / 2) * 50};
}

bool KategorieVorgabeZerlegen(const QString &Vorgabe,
                              std::vector<std::pair<QString, QString>> &Teile)
{
    Teile.clear();
    const QStringList teile = Vorgabe.split(QLatin1Char('|'));
    if (teile.size() < 2)
        return false;
    // Starts at 1 because the text before the first "|" is no pair. A part without "=" gets an
    // empty value.
    for (int i = 1; i < teile.size(); ++i) {
        const QStringList w = teile.at(i).split(QLatin1Char('='));
        Teile.emplace_back(w.value(0), w.value(1));
    }
    return true;
}

bool KategorieBeschriftungPasst(const QString &Beschriftung, const QString &Label)
{
    QString b = Beschriftung;
    b.remove(QLatin1Char('&'));
    return b.toLower() == Label.toLower();
}

// The separators are not checked: "05.03.2024" and "05-03-2024" give the same day. Text that is
// too short fails in toInt and so gives Heute.
QDate KategorieDatum(const QString &Text, const QDate &Heute)
{
    bool t = false, m = false, j = false;
    const int tag = Text.mid(0, 2).toInt(&t);
    const int monat = Text.mid(3, 2).toInt(&m);
    const int jahr = Text.mid(6, 4).toInt(&j);
    const QDate d(jahr, monat, tag);
    return t && m && j && d.isValid() ? d : Heute;
}
