#pragma once
// The reader of the Treasury of Scripture Knowledge data of the Online Bible
// program: one record per verse of the Online Bible's verse table
// "olbtab.bin", labelled by the reference index, with the verse's cross
// references in the program's German reference syntax.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

class TEvtDatei;

inline constexpr int32_t kTskAtVerse = 23145;

// The number the data give the verse of counter Zaehler (the New Testament
// is numbered first there).
int32_t TskErwarteteNummer(int32_t Zaehler);
// The data file that holds number Nummer, named from any one data file.
QString TskDateiname(const QString &Quelle, int32_t Nummer);
// A reference list of a data line (from its third character on) in the
// program's reference syntax: "Ac 2:38 Ro 6:3" becomes "Apg2,38; Röm6,3;".
QByteArray TskVerweisliste(QByteArrayView Zeile);

// The continuation lines of one verse.
class TTskFortsetzung {
public:
    void Neu() { Zustand = 0; }
    // The bytes the line adds to the verse's record.
    QByteArray Zeile(QByteArrayView Zeile);
    int Zustand = 0;
};

// Writes every verse of the verse table in ExeVerzeichnis into Evt.
void TskLesen(const QString &ExeVerzeichnis, const QString &Quelle, TEvtDatei &Evt);
