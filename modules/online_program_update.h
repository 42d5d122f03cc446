#pragma once
// The program-update check: offers a newer program of the chosen series,
// loads it into the online folder and registers it to be started after the
// program has ended. A loaded program is registered only when it is large
// enough and carries a valid detached signature ("<file>.sig", loaded from
// the program's address + ".sig") of the maker's key.

#include "modules/online_module_list.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

class QObject;

// The smallest program update accepted (decimal bytes).
inline constexpr int64_t kProgrammUpdateMindestgroesse = 44000000;

// The series from kiBetaLoadBetaUpdate: 1 Next, 2 Beta, 3 Dev, else Main.
TBeta BetaAusEinstellung();
// True when AVersion is greater than the running version (as text), or
// always with kbBetaIgnoreOlder.
bool IstNeuereVersion(const QString &AVersion);

// True when `Signatur` is a valid signature over the file's bytes by the
// public key (Base64 of its DER form; RSA or EC keys with SHA-256).
bool SignaturGueltig(const QString &Datei, const QByteArray &Signatur,
                     const QString &SchluesselBase64);

// The check with its protocol lines; `Registriert` is true only when a
// program was loaded and registered to run after the end.
void CheckProgramUpdate(QObject *AOwner, const TModuleInf &AModuleInf, bool &Registriert);
