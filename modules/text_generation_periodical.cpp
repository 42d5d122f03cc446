/*
 * Rebuilds the periodical's module from the issue files in its folder; also copies supplements
 * there and passes a song number to another program through an ini file. The rebuild is a chain:
 * the merged issues are saved as ewf, converted to ebt and evt, and then get an index, contents
 * and concordances. Each stage builds on the files before it and starts only while the last error
 * is zero, so an error already pending on entry skips the whole rebuild.
 */
#include "modules/text_generation_periodical.h"

#include "core/code_pages.h"
#include "core/ini_engine.h"
#include "core/message_dialogs.h"
#include "core/program_state.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "modules/component_installer.h"
#include "modules/protocol.h"
#include "modules/text_generation_generator.h"
#include "modules/text_generation_works.h"
#include "platform/special_folders.h"
#include "textengine/format/contents_files.h"
#include "textengine/format/file_access.h"
#include "textengine/format/text_extraction.h"
#include "textengine/format/text_import.h"
#include "textengine/works/bible_work.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

QString GlobalGesangbuchOrdner;

namespace {

constexpr int32_t feGvKeineDatei = 231;
const QChar kGvAusgabeMarke(0xA4);

QStringList gvZeilenLesen(const QString &Datei)
{
    // An unreadable file gives an empty list and sets no error here. CR LF and LF both end a line,
    // and the empty piece after the last one is dropped, so two lines with their line ends give
    // two entries.
    QFile f(resolveFileName(Datei));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList z = ansiToUnicode(f.readAll()).split(QLatin1Char('\n'));
    for (QString &s : z)
        if (s.endsWith(QLatin1Char('\r')))
            s.chop(1);
    if (!z.isEmpty() && z.back().isEmpty())
        z.removeLast();
    return z;
}

struct GvUmbenennung {
    const char16_t *Art;
    const char16_t *Element;
    const char16_t *Neu;
};
// The first hit ends the search and the kind has to match as well, so a Kyrie turned into "Kyrie -
// Ruf" by the first row is not carried on to "Christusrufe" by the fourth.
const GvUmbenennung kGvUmbenennungen[] = {
    {u"Eucharistiefeier", u"Kyrie", u"Kyrie - Ruf"},
    {u"Wortgottesdienst", u"Eröffnungsgesang", u"Gesang zur Eröffnung"},
    {u"Wortgottesdienst", u"Begrüßung u. Eröffnungsworte", u"Liturgischer Gruß - Einführung"},
    {u"Wortgottesdienst", u"Kyrie - Ruf", u"Christusrufe"},
    {u"Wortgottesdienst", u"Gebet", u"Eröffnungsgebet"},
    {u"Wortgottesdienst", u"Antwortgesang", u"Psalm (Gesang)"},
    {u"Wortgottesdienst", u"Credo", u"Glaubensbekenntnis"},
    {u"Wortgottesdienst", u"Fürbitten", u"Allgemeines Gebet"},
    {u"Wortgottesdienst", u"Vater unser", u"Vaterunser"},
    {u"Wortgottesdienst", u"Gemeindelied", u"Loblied - Danklied"},
    {u"Wortgottesdienst", u"Segenswort", u"Segensbitte - Entlassung"},
};

const QString kGvEl = QStringLiteral("|&$EL:");
const QString kGvGa = QStringLiteral("|&$GA:");

void gvProtokollStart(const QString &Ordner, const QString &Titel)
{
    if (!GlobalProtokoll)
        return;
    GlobalProtokoll->SetVerzeichnis(Ordner);
    GlobalProtokoll->Start(QStringLiteral("Protokoll - GV-Aktualisierung"), true);
    GlobalProtokoll->SetProtokollTitel(Titel);
}

void gvProtokollEnde()
{
    if (GlobalProtokoll)
        GlobalProtokoll->Ende();
}

} // namespace

QString GvModulOrdner()
{
    // With no target folder set the result is the bare module name, a relative path, instead of
    // one starting at the root.
    const QString ziel = GlobalState.folder(vt8ZielData);
    return (ziel.isEmpty() ? QString() : ziel + QLatin1Char('/'))
           + QString::fromLatin1(kGvModulname);
}

bool ErgaenzungKopieren(QObject *ADlg, const QString &ADrive)
{
    TInst lokal;
    TInst &inst = GlobalInst ? *GlobalInst : lokal;
    QStringList liste;
    // A trailing slash is cut so that joined paths do not get two: /m and /m/ both lead to
    // /m/PeriodErgDisk.inf.
    const QString wurzel = ADrive.endsWith(QLatin1Char('/')) ? ADrive.chopped(1) : ADrive;
    inst.LeseDateienAusInfSpez(wurzel + QLatin1Char('/') + QString::fromLatin1(kGvErgaenzungName)
                                   + QStringLiteral("Disk.inf"),
                               liste);
    if (HoleFehler() == 0) {
        TInstKopieren kopieren(*inst.Medium, *inst.Anzeige);
        kopieren.Von = wurzel;
        kopieren.Nach = GvModulOrdner();
        kopieren.DateiListe = liste;
        kopieren.Owner = ADlg;
        kopieren.CopyExeute(ZuHd);
    }
    if (ZeigeUndLoescheFehler(ADlg))
        return false;
    return FrageJaNein(QStringLiteral("Das Kopieren der Ergänzung zu Gottes Volk ist beendet.\n"
                                      "Haben Sie alle Ergänzungen eingebunden und sollen nun die "
                                      "Texte hinzugefügt werden?"));
}

// Runs once over the merged lines and rewrites them in place. Year, heading level and the flag for
// texts are carried from line to line, the first two also across issues. New text goes into the
// existing entry, so the indexes e and g stay valid.
void GvNachbearbeiten(QStringList &Zeilen)
{
    QString jahr;
    int e = 0, g = 0;
    QChar ebene;
    bool mitTexten = false;
    for (int i = 0; i < Zeilen.size(); ++i) {
        QString &z = Zeilen[i];
        // Positions 12 to 15 hold the year if the command opens the line and a date as DD.MM.YYYY
        // follows its six characters.
        if (z.contains(QLatin1String("|&$DA:")))
            jahr = z.mid(12, 4);
        if (!z.isEmpty() && z.front() == kGvAusgabeMarke) {
            // Ja or Nein tells whether texts were seen before this mark, counted from the last |U
            // line or mark. The line break inside the entry makes it two lines once the list is
            // joined and saved.
            z = (mitTexten ? QStringLiteral("|&$TX:Ja_") : QStringLiteral("|&$TX:Nein_")) + jahr
                + QStringLiteral("\r\n") + z;
            mitTexten = false;
            e = g = 0;
        }
        if (z.startsWith(kGvEl))
            e = i;
        if (z.startsWith(kGvGa))
            g = i;
        // The two commands pair up in either order; once a pair has been handled, both have to be
        // seen again.
        if (e > 0 && g > 0) {
            const QString art = Zeilen[g].mid(kGvGa.size()).trimmed();
            const QString element = Zeilen[e].mid(kGvEl.size()).trimmed();
            for (const GvUmbenennung &u : kGvUmbenennungen)
                if (art == QStringView(u.Art) && element == QStringView(u.Element)) {
                    Zeilen[e] = (kGvEl + QString::fromUtf16(u.Neu)).trimmed();
                    break;
                }
            e = g = 0;
        }
        // An |N counts while no heading level is known, |A at any level, and a Predigtentwurf only
        // under level 2, 3 or 4.
        if (z.contains(QLatin1String("|N")) && ebene.isNull())
            mitTexten = true;
        if (z.contains(QLatin1String("|A")))
            mitTexten = true;
        if (z.contains(QLatin1String("|&$GA:Predigtentwurf")) && !ebene.isNull()
            && QStringLiteral("234").contains(ebene))
            mitTexten = true;
        // Comes last so that the tests above still see the previous heading's level. ebene keeps
        // the digit from before the shift: |U2 stores 2 and becomes |U3.
        const qsizetype u = z.indexOf(QLatin1String("|U"));
        if (u >= 0) {
            ebene = u + 2 < z.size() ? z.at(u + 2) : QChar();
            mitTexten = false;
            // Highest level first; the other way round |U1 would run through |U2 and |U3 up to |U4
            // in one pass.
            z.replace(QLatin1String("|U3"), QLatin1String("|U4"));
            z.replace(QLatin1String("|U2"), QLatin1String("|U3"));
            z.replace(QLatin1String("|U1"), QLatin1String("|U2"));
        }
    }
}

QStringList GvQuellenZusammenfuehren(const QString &Ordner)
{
    QStringList korrekturen;
    const QString korrektur = resolveFileName(Ordner + QStringLiteral("/GvKorrekt.txt"));
    if (QFileInfo(korrektur).isFile())
        korrekturen = gvZeilenLesen(korrektur);
    QStringList dateien;
    // The merged result is saved in the same folder as Periodikum.ewf, which this pattern does not
    // match, so it is not read back as an issue.
    QDirIterator it(Ordner, {QStringLiteral("GV*.ewf")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        dateien << it.next();
    // The iterator promises no order, and GvNachbearbeiten carries state from file to file, so the
    // files are sorted by path.
    std::sort(dateien.begin(), dateien.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    QStringList alle;
    for (const QString &datei : dateien) {
        const QString name = QFileInfo(datei).fileName();
        // Characters 9 and 10 of the name mark a weekday issue, as in GVxxxxxxwt.ewf. No renaming
        // has the kind Wochentag, so an element paired with the added line keeps its wording.
        const bool wochentag = name.mid(8, 2).compare(QLatin1String("wt"), Qt::CaseInsensitive) == 0;
        QStringList zeilen;
        for (const QString &z : gvZeilenLesen(datei)) {
            zeilen << z;
            if (wochentag && z.startsWith(kGvEl))
                zeilen << QStringLiteral("|&$GA:Wochentag");
        }
        // Runs after the weekday lines are in, so the corrections work on them too.
        AbschnittBefehleAnwenden(name, korrekturen, zeilen);
        alle << zeilen;
    }
    GvNachbearbeiten(alle);
    return alle;
}

bool ModulAktualisieren(QObject *ADlg)
{
    (void)ADlg;
    const QString ordner = GvModulOrdner();
    const QString basis = ordner + QLatin1Char('/') + QString::fromLatin1(kGvModulname);
    TOlbGen gen;

    // Merge and convert.
    if (HoleFehler() == 0) {
        QStringList zeilen = GvQuellenZusammenfuehren(ordner);
        // Also guards the removal of the fifth entry below, which needs at least five.
        if (zeilen.size() < 5) {
            // Nothing to rebuild from: no issue was found.
            SetzeFehlerMitText(feGvKeineDatei, basis + QStringLiteral(".ewf"));
        } else {
            zeilen.removeAt(4);
            const QByteArray text = unicodeToAnsi(zeilen.join(QStringLiteral("\r\n")) + "\r\n");
            QFile f;
            if (DateiSchreibenOeffnen(f, basis + QStringLiteral(".ewf"))) {
                if (f.write(text) != text.size() || !f.flush())
                    SetzeDateiFehler(feSchreibfehler, f.fileName(), int(f.error()));
                f.close();
            }
        }
    }
    if (HoleFehler() == 0) {
        LoescheFehler();
        gvProtokollStart(ordner, QStringLiteral("Generierung der Datendatei"));
        // The converters report by exception; it is turned into the last error here so that the
        // later stages are skipped.
        try {
            TextDateiKonvertieren(basis + QStringLiteral(".ewf"), basis + QStringLiteral(".ebt"));
            DateiVerwuerfeln(basis + QStringLiteral(".ebt"), basis + QStringLiteral(".evt"));
        } catch (const EDateiFehler &e) {
            GlobalLog(QString::fromUtf8(e.what()));
            SetzeFehlerMitText(feDateiDefekt, basis + QStringLiteral(".evt"));
        }
    }

    // Verse index.
    if (HoleFehler() == 0) {
        const QString bax = resolveFileName(basis + QStringLiteral(".bax"));
        // remove also returns false when there was no old index, so the file's absence is tested
        // instead. An index that cannot be deleted stops the rebuild rather than pass for the new
        // one.
        QFile::remove(bax);
        if (QFileInfo::exists(bax)) {
            SetzeFehlerMitText(feDateiDefekt, bax);
        } else {
            gvProtokollStart(ordner, QStringLiteral("Generierung der Index-Datei Nummer:")
                                       + QString::number(kGvBibNr) + QStringLiteral("  Durchgang:")
                                       + QStringLiteral("123"));
            gen.IndexErzeugen(ordner, QStringLiteral("123"), 0, kGvBibNr);
            gvProtokollEnde();
        }
    }

    // Contents.
    if (HoleFehler() == 0) {
        gvProtokollStart(ordner, QStringLiteral("Generierung der Konkordanz Nummer:")
                                   + QString::number(kGvBibNr));
        const TBibPfade pfade = GenerierungsPfade(ordner);
        if (ITextgenerierungWerke *w = GlobalTextgenerierungWerke.get()) {
            w->Laden(false, false, {{kGvBibNr, exGen}}, pfade);
            // A missing work and one of another type both give null and end in feKeinWerk, but an
            // error from loading takes precedence.
            auto *werk = dynamic_cast<TInhBibel *>(w->AnzBib() > 0 ? w->Werk(1) : nullptr);
            if (HoleFehler() == 0) {
                if (!werk)
                    SetzeFehler(feKeinWerk);
                else
                    werk->MakeInh();
            }
            w->Freigeben();
        } else {
            SetzeFehler(feKeinWerk);
        }
        gvProtokollEnde();
    }

    // Concordances.
    if (HoleFehler() == 0) {
        gvProtokollStart(ordner, QStringLiteral("Generierung der Indexdateien für Gottes Volk"));
        const TBibPfade pfade = GenerierungsPfade(ordner);
        if (ITextgenerierungWerke *w = GlobalTextgenerierungWerke.get()) {
            w->Laden(false, true, {{kGvBibNr, exGen}, {kGvBegleitBibNr, exData}}, pfade);
            // The companion work is required too, so one loaded work is not enough.
            if (HoleFehler() == 0 && w->AnzBib() < 2)
                SetzeFehler(feKeinWerk);
            TBibel *werk = HoleFehler() == 0 ? w->Werk(1) : nullptr;
            // The error is tested before every concordance, so the first failure ends the run.
            for (uint8_t n = 1; werk && n <= 12 && HoleFehler() == 0; ++n)
                werk->GenBaw(n, false);
            w->Freigeben();
        } else {
            SetzeFehler(feKeinWerk);
        }
        gvProtokollEnde();
    }
    return false;
}

void SendeLiedAnGesangbuch(const QString &ANummer)
{
    const QString ordner = GlobalGesangbuchOrdner.isEmpty()
                               ? platform::specialFolder(platform::SpecialFolder::AppData)
                               : GlobalGesangbuchOrdner;
    // Gives up without a message if no folder is known or it cannot be created.
    if (ordner.isEmpty() || !ErzeugeVerzeichnis(ordner))
        return;
    {
        const std::shared_ptr<IFileIni> ini = CreateFileIni(ordner + QStringLiteral("/Gotteslob.ini"));
        // SetCurSubKey selects the section for the writes after it, so each call has to stay
        // directly before its own values.
        ini->SetCurSubKey(QStringLiteral("Automatik"));
        ini->WriteInteger(QStringLiteral("Status"), 1);
        ini->SetCurSubKey(QStringLiteral("Quorvin"));
        ini->WriteInteger(QStringLiteral("Status"), 1);
        ini->SetCurSubKey(QStringLiteral("Gotteslob"));
        ini->WriteString(QStringLiteral("Nummer"), ANummer);
        ini->FlushFile();
    }
    // No portable way exists to bring another program's window to the front.
    GlobalLog(QStringLiteral("Gesangbuch: Fenster \"Gotteslob - ZIV\" nicht aktiviert (Lied ")
              + ANummer + QLatin1Char(')'));
}
