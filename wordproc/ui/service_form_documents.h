#pragma once
// What a service-order document does with its own fields: date fields take
// the planner record, sub-form link fields carry the names that tie a main
// form to its sub-forms, a sub-form takes over the fields of its main form,
// and the contents that are not printed are hidden for printing and shown
// again afterwards. Every routine works on the text control alone.

#include "wordproc/planner/planner_record.h"
#include "wordproc/ui/tav_text_control.h"

#include <QString>

#include <vector>

// The visible text of an address or search field that holds nothing.
inline constexpr char16_t kLeeresFeld[] = u"<leeres Feld>";
// Between a field's content and its visible text while that is hidden.
inline constexpr char16_t kInhaltMarke[] = u"\r\n$Inhalt=";

// "<leeres Feld>" for an empty text, else the text.
QString LeeresFeldWennLeer(const QString &Text);

// The ids of the fields of a kind, in document order (vtKein: every field).
std::vector<int> FelderDerArt(TTavTXTextControl &TX, int Art);

// Every date field gets its kind number and the record as its content and
// shows the record field its kind chooses.
void TermineUebernehmen(TTavTXTextControl &TX, const QString &Termin, TTerminTexttyp Typ);
// The content of the first date field whose content is not empty.
QString TerminKomplett(TTavTXTextControl &TX);

// Sub-form link fields: words 1 to 3 kept, then the edition and the parts.
void UnterformularnummernUebernehmen(TTavTXTextControl &TX, const QString &Kuerzel,
                                     const QString &Teile);
// Every part named Alt in the part lists of the sub-form link fields becomes
// Neu; nothing when both are equal.
void UnterformularnummernTauschen(TTavTXTextControl &TX, const QString &Alt, const QString &Neu);
// The back links (word 1 not "1") name the main form's document.
void DateinameHauptformularUebernehmen(TTavTXTextControl &TX, const QString &Name);

enum class THauptformularFeld { Gefunden, KeinFeld, KeinName };
// The main form's document named by the first back link. Forward links
// name document patterns, never a main form, so they are passed over.
THauptformularFeld HauptformularName(TTavTXTextControl &TX, QString &Name);
// Fields of kinds 7 to 11 with a name take the text of the first field of
// the same name in the main form; with Rtf, search fields take it with its
// formatting. Fields without a namesake keep their text.
void FelderAusHauptformular(TTavTXTextControl &TX, TTavTXTextControl &TXH, bool Rtf);

// Hides the contents that are not printed (in the fields' contents);
// fields already hidden stay as they are. True when any field changed.
bool NichtDruckFelderLeerenIn(TTavTXTextControl &TX);
// Shows them again. True when any field changed.
bool NichtDruckFelderFuellenIn(TTavTXTextControl &TX);
// Every address and search field shows "<leeres Feld>" again.
void AlleFelderZuruecksetzenIn(TTavTXTextControl &TX);
