/*
 * Carries the user's settings for additional text editions between an ini section and the work
 * catalogue. Reading parses "number_field=value" lines and changes the matching catalogue records
 * in place; writing rebuilds the section from those records. Both work on GlobalDescHandler, which
 * must already hold the editions, since reading creates none. Key numbers are the catalogue's
 * BibNr less 110, and the two directions must keep the same offset.
 */
#include "textengine/works/text_editions.h"

#include "core/configuration_record.h"
#include "core/int_parse.h"
#include "core/step_log.h"
#include "core/text_codec.h"
#include "core/vesk_ini.h"
#include "core/vocabulary/last_error.h"
#include "core/vocabulary/work_catalogue.h"
#include "platform/paths.h"
#include "textengine/format/text_extraction.h"

#include <set>

void ReadTextausgaben(const QString &IniName)
{
    if (GlobalFehlerNr != 0 || IniName.isEmpty())
        return;
    QByteArray bytes;
    const QString pfad = platform::findPathCaseInsensitive(IniName);
    if (pfad.isEmpty() || !readFileBytes(pfad, bytes)) {
        // A missing or unreadable settings file counts as having no settings, so no error may
        // remain for the code that runs next.
        LoescheFehler();
        return;
    }
    // The same byte-order mark and code-page rules as the settings engine.
    const QStringList zeilen = splitLines(decodeText(bytes, TextEncoding::Ansi));
    bool drin = false;
    for (const QString &ganz : zeilen) {
        const QString z = ganz.left(255);
        // This test must precede the one for "[", which would match the same line and switch the
        // section off.
        if (z.contains(QLatin1String("[Textausgaben]"))) {
            drin = true;
            continue;
        }
        if (z.startsWith(u'[')) {
            drin = false;
            continue;
        }
        if (!drin)
            continue;
        const qsizetype gleich = z.indexOf(u'=');
        if (gleich < 0)
            continue;
        const QString wert = z.mid(gleich + 1).left(30);
        const int32_t zahlWert = parseDelphiIntDef(wert, 0);
        const QString schluessel = z.left(gleich);
        const qsizetype unter = schluessel.indexOf(u'_');
        if (unter < 0)
            continue;
        // In "35_VRes=2" the number is 35 and the field VRes, which leads to BibNr 145. The
        // permitted 30 to 119 correspond to BibNr 140 to 229.
        const std::optional<int32_t> n = parseDelphiInt(schluessel.left(unter));
        if (!n || *n < 30 || *n > 119)
            continue;
        const QString feld = schluessel.mid(unter + 1);
        const int32_t bibNr = *n + 110;
        const int idx = GlobalDescHandler->SucheDescNrAnhandBibNr(bibNr);
        const TBibDesc *gefunden = GlobalDescHandler->HoleBibDesc(idx);
        // The lookup result is checked against the wanted number, so that a line is not applied to
        // some other edition's record.
        if (!gefunden || gefunden->BibNr != bibNr) {
            // A hand-edited line for an unknown edition must not stop the start.
            LogText(QStringLiteral("TKnfData.ReadTextausgaben: keine Textausgabe ")
                    + QString::number(bibNr) + QStringLiteral(" fuer [") + z + QLatin1Char(']'));
            continue;
        }
        GlobalDescHandler->BibDescInData(idx);
        // The record is fetched again after BibDescInData instead of being changed through the
        // pointer obtained before it.
        TBibDesc &d = *GlobalDescHandler->HoleBibDesc(idx);
        if (feld == QLatin1String("VRes")) {
            d.VRes = uint8_t(zahlWert);
        } else if (feld == QLatin1String("Font")) {
            // Values other than 0, 1 and 2 leave both script flags as they are; the three known
            // ones never leave both set.
            if (zahlWert == 0) {
                d.Ist.Ausschliessen(tis2Griechisch);
                d.Ist.Ausschliessen(tis2Hebraeisch);
            } else if (zahlWert == 1) {
                d.Ist.Einschliessen(tis2Griechisch);
                d.Ist.Ausschliessen(tis2Hebraeisch);
            } else if (zahlWert == 2) {
                d.Ist.Einschliessen(tis2Hebraeisch);
                d.Ist.Ausschliessen(tis2Griechisch);
            }
        } else if (feld == QLatin1String("Typ")) {
            SetzeFremdtextTyp(zahlWert, d);
            // Lines take effect in file order, so a BuchMin line further down replaces this 50,
            // and one further up is replaced by it.
            if (zahlWert == 1 || zahlWert == 3)
                d.BMin = 50;
        } else if (feld == QLatin1String("BuchMin")) {
            d.BMin = uint8_t(zahlWert);
        } else if (feld == QLatin1String("BuchMax")) {
            d.BMax = uint8_t(zahlWert);
        } else if (feld == QLatin1String("Kurzname")) {
            d.Kompname = wert.left(kKompnameMax);
            d.Textkuerzel = wert.left(kTextkuerzelMax);
        } else if (feld == QLatin1String("Langname")) {
            d.LName = wert.left(kLangnameMax);
        } else if (feld == QLatin1String("Ist")) {
            // The presence of the line sets the flag; its value is not looked at.
            d.Ist.Einschliessen(tisOlbRus);
        }
    }
}

void WriteTextausgaben(IVeskIni &WIni)
{
    const QString abschnitt = IniAbschnittNamen[iaTextausgaben].toString();
    // Clearing the section first removes the lines of editions that are skipped below.
    WIni.EraseSection(abschnitt);
    WIni.SetCurSubKey(abschnitt);
    std::set<const TBibDesc *> gesehen;
    for (int i = 0; i <= GlobalDescHandler->DescAnzahl(); ++i) {
        const TBibDesc *d = GlobalDescHandler->HoleBibDesc(i);
        // Several indexes may lead to the same record; the set of pointers lets each be written
        // once.
        if (!d || !gesehen.insert(d).second)
            continue;
        if (!d->Ist.Enthaelt(tis2NichtCodeSeg))
            continue;
        // An edition without names and with type 0 counts as unused and gets no lines, whatever
        // its book range or VRes.
        if (d->Kompname.isEmpty() && d->LName.isEmpty() && HoleFremdtextTyp(*d) == 0)
            continue;
        const QString p = QString::number(d->BibNr - 110) + QLatin1Char('_');
        WIni.WriteString(p + QStringLiteral("Kurzname"), d->Kompname);
        WIni.WriteString(p + QStringLiteral("Langname"), d->LName);
        WIni.WriteInteger(p + QStringLiteral("BuchMin"), d->BMin);
        WIni.WriteInteger(p + QStringLiteral("BuchMax"), d->BMax);
        WIni.WriteInteger(p + QStringLiteral("VRes"), d->VRes);
        WIni.WriteInteger(p + QStringLiteral("Typ"), HoleFremdtextTyp(*d));
        // The line is written only for a set flag, because on reading even an empty value would
        // set it.
        if (d->Ist.Enthaelt(tisOlbRus))
            WIni.WriteString(p + QStringLiteral("Ist"), QStringLiteral("OlbRus"));
    }
}
