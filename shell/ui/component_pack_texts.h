#pragma once
// The German texts of the ribbon, bar and editor controls: the pairs of a
// control text's name and its German wording, set once at start as
// overrides. A name set twice keeps the later text.
#include <QString>
#include <cstddef>

struct TPackText {
    const char *Name;
    const char *Text;
};

// The pairs in the order they are set.
const TPackText *PackTextTabelle(size_t *Anzahl);

// Sets every pair as an override, in order.
void SetzeDevExpressTexte();
// The text in force for a name; `Eigen` when the name has no override.
QString PackText(const char *Name, const QString &Eigen = QString());
class QMenu;
namespace platform {
class Ribbon;
}

// The ribbon's context menu: minimising it, named as the controls name it.
QMenu *MenuebandMenue(platform::Ribbon &Ribbon);
// The ribbon's tab row offers that menu.
void MenuebandMenueAnbieten(platform::Ribbon &Ribbon);
