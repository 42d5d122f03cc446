#pragma once
// The works lock and the hooks between the engine and the user interface.
// Every hook has a default that does nothing, so that the engine runs without
// a user interface; the main window installs the real routines at start-up,
// before any second thread exists.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>

class IWerk;

// --- Works lock: serialises every call into a loaded work between the user
// interface thread and worker threads. Re-entrant for the holding thread.
void WerkSperreBetreten();
void WerkSperreVerlassen();
void WerkSperreFreigeben(); // program end; the lock stays usable

// Holds the works lock for a scope.
class WerkSperre {
public:
    WerkSperre() { WerkSperreBetreten(); }
    ~WerkSperre() { WerkSperreVerlassen(); }
    WerkSperre(const WerkSperre &) = delete;
    WerkSperre &operator=(const WerkSperre &) = delete;
};

// --- Engine hooks
using TLogProcedure = std::function<void(const QString &Line)>;
using TWarteSchrittProcedure = std::function<void()>;
using TLadeModulDateiInStream =
    std::function<bool(const QString &FileName, IWerk *Werk, QByteArray &Stream)>;
using TLadeModulDateiInListe =
    std::function<bool(const QString &FileName, IWerk *Werk, QStringList &List)>;
using THoleTextProcedure = std::function<void(int32_t Nr, QString &Text)>;
using TDateienSchliessenProcedure = std::function<void()>;

// Log of index generation and component integration; default ignores lines.
extern TLogProcedure GlobalLog;
// Called during long index walks to keep the user interface alive.
extern TWarteSchrittProcedure GlobalWarteSchritt;
// Load a file of a work into memory / into a list of lines; default false.
extern TLadeModulDateiInStream GlobalLadeModulDateiInStream;
extern TLadeModulDateiInListe GlobalLadeModulDateiInListe;
// Interface text by number; default gives "[" + number + "]".
extern THoleTextProcedure GlobalHoleText;
// Called when the engine fails to open a file, before it retries once; the
// Bible handler closes all open text files in it. Default does nothing.
extern TDateienSchliessenProcedure GlobalDateienSchliessen;

// The program-wide cancel request of long engine runs.
extern std::atomic<bool> GlobalAbbruch;

// One step of a long engine walk: runs the message-pump hook and takes a
// pending cancel request (clearing it). True when the walk is to stop. On a
// worker thread neither happens: the pump belongs to the user-interface
// thread, and a worker is stopped through its own last error only.
bool WarteSchrittMitAbbruch();
// True on the user-interface thread (or when no application object exists).
bool ImBedienThread();

// Puts every hook back to its default (tests, shut-down).
void resetEngineHooks();

// GlobalHoleText as a function.
QString holeText(int32_t Nr);
// Whether Text, as holeText gave it for Nr, is missing from the table: empty,
// or the "[Nr]" stand-in.
bool TextFehlt(int32_t Nr, const QString &Text);
// holeText(Nr), or Vorgabe where the table lacks the text.
QString holeTextOder(int32_t Nr, const QString &Vorgabe);
