#pragma once
// A small help source written here (converted to the ANSI code page as the
// sources are), the availability table and settings that the assembly and
// compilation read, and a help folder compiled from a source.

#include "core/code_pages.h"
#include "core/configuration_record.h"
#include "core/program_report.h"
#include "core/program_state.h"
#include "core/text_codec.h"
#include "core/vocabulary/last_error.h"
#include "settings/help_html.h"
#include "settings/help_work.h"
#include "shell/availability.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace help_fixture {

// Lines joined by CR LF, in the ANSI code page.
inline QByteArray ansiQuelle(const QStringList &Zeilen)
{
    return unicodeToAnsi(Zeilen.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

inline QStringList kopf()
{
    return {QStringLiteral("[EVT_Data]"), QStringLiteral("Dateiname=VeskHelp.EVT"),
            QStringLiteral("BibNr=10022"), QStringLiteral("Kurzname=VeskHelp"),
            QStringLiteral("Langname=VeskHelp")};
}

// Four topics: the overview with a link and conditional lines, a topic that
// exists only with songs, one with a block and a picture, and a table.
inline QStringList beispielZeilen()
{
    QStringList z = kopf();
    z << QStringLiteral("¤") << QStringLiteral("|&!OVERVIEW") << QStringLiteral("|SÜbersicht")
      << QStringLiteral("|NWillkommen. Siehe |PProgrammstart|&#dlg_Kfg_Programmstart|N.")
      << QStringLiteral("|gKfg Deutsch|NNur mit Kfg und Deutsch.")
      << QStringLiteral("|g/Ziel|NNur ohne Ziel.") << QStringLiteral("|g|NImmer da.")
      << QStringLiteral("¤|giftopic Lied") << QStringLiteral("|&!typ_Lied")
      << QStringLiteral("|SLieder") << QStringLiteral("|NDie Liederansicht zeigt Noten.")
      << QStringLiteral("|NNoch eine Liedzeile.") << QStringLiteral("¤")
      << QStringLiteral("|&!dlg_Kfg_Programmstart") << QStringLiteral("|SProgrammstart")
      << QStringLiteral("|NBeim Programmstart öffnet sich das Fenster.")
      << QStringLiteral("|gifdef Lied") << QStringLiteral("|NMit Liedern.")
      << QStringLiteral("|gelse") << QStringLiteral("|NOhne Lieder.") << QStringLiteral("|gendif")
      << QStringLiteral("|&>bmc Hilfe*.png|N") << QStringLiteral("¤")
      << QStringLiteral("|&!Tabelle") << QStringLiteral("|STabelle")
      << QStringLiteral("|Wtable begin‡<table border=1 onclick=\"boese()\">")
      << QStringLiteral("|Wtable row‡width=30‡width=\"70%\"‡") << QStringLiteral("|NA|U4B")
      << QStringLiteral("|NC|U4D") << QStringLiteral("|NE|U4F") << QStringLiteral("|Wtable end")
      << QStringLiteral("|N<script>boese()</script> & Ü – Ende") << QString();
    return z;
}

inline QByteArray beispielQuelle() { return ansiQuelle(beispielZeilen()); }

// Availability of this run: the table of the shell, with the settings file
// writable, and a settings object for the stored help status.
class THilfeUmfeld {
public:
    THilfeUmfeld()
    {
        VerfuegbarkeitsDienstInstallieren();
        VerfuegbarZuruecksetzen();
        GlobalVerfuegbar[vfgIniWrite] = true;
        GlobalState.FKfg = &kfg;
        GlobalHilfeUmgebung = THilfeUmgebung{};
    }
    ~THilfeUmfeld()
    {
        GlobalState.FKfg = nullptr;
        GlobalHilfeUmgebung = THilfeUmgebung{};
        GlobalVerfuegbarkeitsDienst = TVerfuegbarkeitsDienst{};
    }
    THilfeUmfeld(const THilfeUmfeld &) = delete;
    THilfeUmfeld &operator=(const THilfeUmfeld &) = delete;

    TKnfLowData kfg;
};

inline void schreibeDatei(const QString &Name, const QByteArray &Daten)
{
    QFile f(Name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(Daten), Daten.size());
}

inline QByteArray liesDatei(const QString &Name)
{
    QFile f(Name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes the filtered source into the folder and compiles it; the help work
// opened read-only afterwards.
inline std::unique_ptr<TVeskHelpHtml> kompiliere(const QString &Ordner, const QByteArray &FU,
                                                 const QByteArray &Quelle)
{
    HilfeQuelleSchreiben(Ordner, FU, Quelle);
    HilfeUebersetzen(Ordner, FU);
    return HilfeOeffnen(Ordner, false, FU);
}

} // namespace help_fixture
