#pragma once
// Small pieces shared by the song, map, print, folder, online and
// miscellaneous settings pages.

#include <QString>

#include <cstdint>

class QLabel;
class QWidget;
class TKnfLowData;
struct TKfgFrameData;

// The framed explanation at the top of a page: language text Nr, or the
// page's own wording while the table has none.
QLabel *KfgErklaerungLabel(QWidget *Seite, int32_t Nr, const QString &Vorgabe);

// The program's configuration: the song templates and song switches live
// there even while the dialog edits the layout of one piece (no Kfg then).
TKnfLowData *KfgProgramm(const TKfgFrameData &Daten);
