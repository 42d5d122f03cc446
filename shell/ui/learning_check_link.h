#pragma once
// A link to a learning-check file ".lzk": the question file is found, taken
// out of the link's work when it is not a file of its own, and shown in the
// learning-check dialog, which the search subsystem above installs.
#include "core/vocabulary/link_info.h"

#include <QByteArray>
#include <QString>
#include <functional>

class QWidget;

// Shows the learning check modally: the results file, the question file,
// the position in the selection (PosY) and the section (PosX).
extern std::function<void(QWidget *Owner, const QString &DateiErgebnisse, const QString &DateiDaten,
                          int Frage, int Abschnitt)>
    GlobalLernzielkontrolleZeigen;

// A question file taken out of a work: a new file "$$$XXXXXX.lzk" in the private
// temporary folder; empty when it could not be written.
QString LernzielkontrolleTempKopie(const QByteArray &Daten);

// False when the link names no learning-check file.
bool LernzielkontrolleOeffnen(QWidget *Owner, const TVerweisInfo &Info);
