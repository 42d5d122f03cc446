#pragma once
// Helpers that many windows and engines need and that depend on the
// program's own objects: file names against the personal folder, loading a
// file that belongs to a text work, twips and the measurement unit of the
// settings, messages to the main window and which display shows a linked
// file. The widget helpers are in core/ui/program_helpers_ui.h.

#include "core/vocabulary/verse_address.h"

#include <QByteArray>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class IWerk;
class QObject;

// --- File names and files
bool IstTempDatei(const QString &Name);
bool IstVerborgenerDateityp(const QString &Name);
QString StellenlistenDateiname(const QString &Text);
QString RelativerDateiname(const QString &Name, const QString &Ordner);
QString RelativZuPersoenlich(const QString &Name);
QString AbsoluterDateiname(const QString &Name, const QString &Ordner);
QString AbsolutZuPersoenlich(const QString &Name);

// How a file of a work is found beyond the personal folder; installed by the
// Bible handler, which knows the loaded works.
struct TModulDateiZugriff {
    std::function<IWerk *(TAnzBib Slot)> WerkZuSlot;
    // The work's own file search in its folders; empty when not found.
    std::function<QString(IWerk *Werk, const QString &Name)> Dateisuchen;
    // The member of the work's packed archive.
    std::function<bool(IWerk *Werk, const QString &Name, QByteArray &Data)> AusArchiv;
};
extern TModulDateiZugriff GlobalModulDateiZugriff;

// A file name a module may ask for: relative, without "..".
bool IstSichererModulDateiname(const QString &Name);
// A module's file in the personal folder; empty without one, when the name is not safe or
// the file is not there.
QString PersoenlicheModulDatei(const QString &Name);
void SucheModulDatei(TAnzBib Werk, const QString &Name, bool &Extrahiert, QString &Pfad);
bool LadeModulDateiInStream(const QString &Name, IWerk *Werk, QByteArray &Stream);
bool LadeModulDateiInListe(const QString &Name, IWerk *Werk, QStringList &Liste);
bool OrdnerEnthaeltWerke(const QString &Ordner);
// The local files of a drop (at most 255 characters each) are added to Liste.
void DragDateienLesen(const QMimeData *Daten, QStringList &Liste);

// --- Texts and numbers
void ZeilenumbruecheErsetzen(QString &S);
QString SteuerzeichenZuLeerzeichen(const QString &Text);
QByteArray OemZuAnsi(const QByteArray &Quelle);
void ZielName(int N, QString &Name);
double TextZuZahl(const QString &Text);

// --- Measurement (setting kiMeasurement: 1 inches, 2 centimetres)
void Twips2DlgString(QString &S, int32_t Twips);
void Twips2DlgStringMm(QString &S, int32_t Twips);
int32_t DlgString2Twips(const QString &Text);
int32_t DlgStringMm2Twips(const QString &Text);
int32_t DlgZehntel2Twips(int32_t N);

// --- The main window
// Sends a message to the main window and returns its answer; installed by
// the main window, 0 before.
using THauptfensterNachricht =
    std::function<intptr_t(uint16_t Msg, uint16_t WParam, intptr_t LParam)>;
extern THauptfensterNachricht GlobalHauptfensterNachricht;
intptr_t SendeAnHauptfenster(uint32_t Msg, uint32_t WParam, intptr_t LParam);
intptr_t SendeAnHauptfensterB(uint32_t Msg, uint8_t B, intptr_t LParam);
intptr_t SendeAnHauptfensterL(uint32_t Msg, intptr_t LParam);
inline constexpr uint32_t WM_USER = 0x0400;
void AnzeigenNeuZeichnen();
// True when no error is pending; else the error is shown and cleared and the
// user asked whether to go on (True for Yes).
bool FehlerZeigenUndFragen(QObject *Owner);

// --- Which display shows a linked file
class TVerweisFileInfo {
public:
    static bool IstFuerGrafikanzeige(const QString &Name);
    static bool IstVideo(const QString &Name);
    static bool IstFuerHtmlAnzeige(const QString &Name);
    static bool IstFuerKartenAnzeige(const QString &Name);
    static bool IstFuerLernzielkontrolle(const QString &Name);
    static bool IstFuerSynopse(const QString &Name);
};
