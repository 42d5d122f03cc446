#pragma once
// Update packages: one new version of one component as a password-protected
// ZIP archive (".tav") holding the control file "Update.inf", the
// component's ".inf" and its files. Importing a list of packages collects a
// report of tagged lines ("\r\n" + "[n]" + argument) that is rendered and
// shown at the end. The caller closes the loaded works before and reloads
// them afterwards, since the import replaces their files.

#include <QString>
#include <QStringList>

#include <cstdint>

// The packages only obscure their content; the password is no protection.
// It is the setting "UpdatePasswort" of section "Oem" with this default.
inline constexpr char kUpdatePaketPasswortVorgabe[] = "Pelko";
QString UpdatePaketPasswort();

// The lines of a text member (ANSI, CR LF or LF).
QStringList UpdateTextZeilen(const QByteArray &Daten);

// The value of the first line that begins with Schluessel + "=" (case
// counts): the text after the first "="; empty when there is none.
QString UpdateInfWert(const QStringList &Zeilen, const QString &Schluessel);

struct TUpdateInfo {
    int32_t Typ = 0; // 0 and 2 bring component files
    QString Komponente;
    QString Version; // "yyyy-mm-dd"
};
TUpdateInfo UpdateInfAuswerten(const QStringList &Zeilen);

// The members the component's ".inf" lists in section [Dateien]: the text
// after the first "=" of each entry, without anything up to ":B|".
QStringList UpdatePaketDateien(const QStringList &InfZeilen);

// Imports one package and appends its lines to the report; true when files
// were extracted. The listed members are taken out into a private folder
// first and replace the component's files only when every one of them came
// out whole, so a damaged package leaves the component as it was.
bool UpdatePaketEinspielen(const QString &Datei, QString &Bericht);
// Empties the report and imports every file in turn; true when any of them
// changed something.
bool UpdatePaketeEinspielen(const QStringList &Dateien, QString &Bericht);

// The report as shown: the tags replaced by their texts, the hint added,
// no more than one empty line in a row, inside "Ergebnis des Updates: %s".
QString UpdateBerichtText(const QString &Bericht);
// Shows it in an information box with help.
void ZeigeUpdateBericht(const QString &Bericht);
