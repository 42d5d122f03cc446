#pragma once
// The worship-planning periodical module: its subscribers' supplements are
// copied from a medium into the module's folder, and the module is rebuilt
// from all issues received (merged and corrected tagged sources, verse text,
// verse index, contents and twelve concordances). Also the hand-over of a
// song number to the outside hymnal program.

#include <QString>
#include <QStringList>

#include <cstdint>

class QObject;

// The component name of the module (its folder and files carry it) and of
// the supplement media.
inline constexpr const char *kGvModulname = "Periodikum";
inline constexpr const char *kGvErgaenzungName = "PeriodErg";
inline constexpr int32_t kGvBibNr = 133;
inline constexpr int32_t kGvBegleitBibNr = 132;

// The module's folder in the target data folder.
QString GvModulOrdner();

// Copies a supplement from the medium root ADrive (a folder) into the
// module folder; True when the user then wants the texts rebuilt.
bool ErgaenzungKopieren(QObject *ADlg, const QString &ADrive);
// The rebuild; always False. The caller shows a pending error.
bool ModulAktualisieren(QObject *ADlg);

// The merge of the issues in Ordner (with the corrections of "GvKorrekt.txt"
// when there), post-processed; the fifth line is not removed here.
QStringList GvQuellenZusammenfuehren(const QString &Ordner);
// The pass over the merged lines: "|&$TX:" lines before every issue, new
// wordings of service elements, heading levels moved one down.
void GvNachbearbeiten(QStringList &Zeilen);

// The folder of the hand-over file "Gotteslob.ini": the per-user
// application data folder unless a test or the program sets another.
extern QString GlobalGesangbuchOrdner;
void SendeLiedAnGesangbuch(const QString &ANummer);
