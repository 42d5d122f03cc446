#pragma once
// Drives and installation media. There are no drive letters here: a drive
// is a folder (the mount point of a medium, or any folder the user chose),
// and the installation medium is the folder of the installation source, or
// the first mounted removable medium while none is set.

#include "modules/component_installer.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class QObject;

// The sizes in bytes of the file system that holds the folder; false when
// the folder does not exist or its file system reports no size (a medium
// that is not there, or not ready yet).
bool LaufwerkPlatz(const QString &Laufwerk, int64_t &FreeAvailable, int64_t &TotalSpace,
                   int64_t &TotalFree);

// The mount points of removable media (below /media, /run/media and /mnt),
// sorted; these are what the drive choices offer besides a chosen folder.
QStringList Wechselmedien();
// Where the medium is looked for while no installation source is set: the
// first mounted removable medium, else the usual mount point of a CD.
QString StandardMediumWurzel();
// The installation source folder when it is an absolute folder, else the
// standard medium root.
QString MediumWurzel();
// Where a marker file is looked for: an absolute name as it stands; a name
// with a drive ("E:\x.chk") or relative to a drive's root ("\KompText\...")
// on the medium root. Found ignoring case.
QString MarkerPfad(const QString &Wurzel, const QString &Checkfile);

// A language text of the medium requests (3000016, 3000027), the German
// one while the table lacks it.
QString MediumText(int32_t Nr);

// The window "Diskette einlegen": the folder that holds the disk with the
// label; empty on cancel. Set by the windows at start-up; while unset no
// disk is ever supplied.
extern std::function<QString(QObject *Owner, const QString &Bezeichnung)> GlobalDisketteVerlangen;

// The installation media with the questions of the program's message
// service: asks for the medium until its marker file is there.
class TInstMedium : public IInstMedium {
public:
    TInstMedium();

    int64_t FreierPlatz(const QString &Ordner) override;
    QString Laufwerk(const QString &Ordner) override;
    // The medium of the last (complete) product; false without asking when
    // the settings name no product or no marker file.
    bool VerlangeCD(QObject *Owner, int32_t Text, int hc, bool AlteCD) override;
    // Text is formatted with the product and the medium root. Cancel sets
    // error 16 and gives false.
    bool VerlangeCDPrim(QObject *Owner, const QString &Text, int hc, const QString &Produkt,
                        const QString &Checkfile) override;
    QString DisketteVerlangen(QObject *Owner, const QString &Bezeichnung) override;

    // Waits until `bereit` holds, at most five seconds, keeping the user
    // interface alive; tests put a wait of their own in place.
    std::function<void(const std::function<bool()> &bereit)> Warten;
};
