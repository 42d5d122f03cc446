#pragma once
// The installation media sit above the shell: a window that needs a file of
// a work's large archive asks for the medium through a hook that the
// program sets together with the installation services.

#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

// Asks for the medium until its marker file is there; false when the user
// gave up (error 16). Unset while the program has no installation services.
inline std::function<bool(QWidget *Owner, const QString &Checkfile, const QString &Produkt)>
    GlobalDatentraegerVerlangen;

// Asks for the medium of the last product (language text, help context)
// when the works loaded miss files; false when it was not supplied. Unset
// while the program has no installation services.
inline std::function<bool(QWidget *Owner, int32_t Text, int hc)> GlobalProduktmediumVerlangen;

// Whether the files of an integrated component are missing everywhere (on
// the disk and on the medium). Unset, nothing counts as missing.
inline std::function<bool(const QString &Komponente)> GlobalKomponenteFehltUeberall;
