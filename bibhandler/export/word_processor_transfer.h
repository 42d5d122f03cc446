#pragma once
// Sending passages to a word processor of another maker. The passages go to
// the clipboard as RTF or as plain text in the transfer template. Finding
// another program's window and typing or sending menu commands into it has no
// safe counterpart on a Linux desktop: for a configured word processor the
// program starts (or, for a program that keeps one instance, raises) it with
// an explicit argument list and asks the user to paste.

#include "bibhandler/export/rtf_export.h"
#include "core/vocabulary/display_template.h"
#include "core/vocabulary/verse_address.h"
#include "textengine/lists/search_result.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

// How a target word processor was reached and driven.
struct TTransferItem {
    uint16_t wm = 0; // message sent for pasting (273 command, 770 paste)
    uint16_t cm = 0; // its command number; 0 = paste by keys
    QString Own;     // start of the owner window's class name (at most 15)
    QString Name;    // start of the window caption (at most 15)
    QString Klasse;  // start of the window class name (at most 15)
    bool Rev = false;
    uint16_t DC = 0; // not 0: passages separated by an empty line
    uint16_t WS = 0;

    bool HatFensterdaten() const { return !Own.isEmpty() || !Name.isEmpty() || !Klasse.isEmpty(); }
};

inline constexpr int kTransferKurzMax = 15;
inline constexpr int kTransferZieleAnzahl = 31;
// The predefined targets, row kiTransferTyp.
const std::array<TTransferItem, kTransferZieleAnzahl> &TransferZiele();

// Kinds of target (setting kiTransferArt).
inline constexpr int kTransferNurZwischenablage = 1;
inline constexpr int kTransferVordefiniert = 2;
inline constexpr int kTransferEigenes = 3;

// Language texts of the transfer.
inline constexpr int32_t kTextTransferEinfuegen =
    13000081;                                     // "the passages are on the clipboard, paste them"
inline constexpr int32_t kFehlerTextvStart = 215; // program could not be started
inline constexpr int32_t kFehlerTextvFehlt = 216; // no program set

// What the transfer needs of the desktop; the user-interface target gives the
// clipboard and the wait cursor.
class ITransferAblage {
public:
    virtual ~ITransferAblage() = default;
    // Replaces the clipboard's content by the text as RTF or as plain text;
    // with RTF, Klartext goes beside it for programs that read no RTF. False
    // when the clipboard could not be filled.
    virtual bool InZwischenablage(const QString &Text, bool Rtf, const QString &Klartext) = 0;
    virtual void WarteCursor(bool An) = 0;
};

// A command line of the settings as program and arguments to start.
struct TProgrammAufruf {
    QString Programm; // absolute file name of an executable
    QStringList Argumente;
};

// Splits the command line (quoting rules of the original platform, "\" in
// the program name read as "/") and finds the program: an absolute name as
// given, a bare name in the absolute folders of Pfad (the PATH variable when
// empty); a name with a relative folder part, or one found nowhere, gives
// false. The current folder is never searched.
bool ProgrammAufrufAusKommandozeile(const QString &Zeile, TProgrammAufruf &Aufruf,
                                    const QString &Pfad = QString());

class TTransferHandler {
public:
    TTransferHandler();
    ~TTransferHandler();
    TTransferHandler(const TTransferHandler &) = delete;
    TTransferHandler &operator=(const TTransferHandler &) = delete;

    // Kind 2: the predefined row kiTransferTyp (a row outside the table leaves
    // Data alone); kind 3: the user's own target; other kinds: unchanged.
    void GetTransferData(TTransferItem &AData) const;
    // Starts the word processor ksTextvName; errors 216 (none set) and 215
    // (could not be started) are shown. True when it was started.
    bool ExtTextv();
    // Puts the passages of Erg on the clipboard in the transfer template
    // (shown in the work of slot AU when not 0); for a configured word
    // processor starts it and asks the user to paste. A failure to fill the
    // clipboard leaves error 9 pending for the caller.
    void HoleErgebnis(bool Rtf, uint8_t AU, const IErgebnis &Erg);
    // What the clipboard holds goes to the external word processor: it is
    // started when one is set, and the user is asked to paste. No keys are
    // ever sent into another program's window.
    void ZwischenablageUebergeben();
    // Adjusts Stil after the user changed it.
    void KorrigiereStil();

    TStil Stil;
    TTransferItem Data;
    std::unique_ptr<TRtfGetObj> GetObj;
    // The clipboard; set by the main window. Without it nothing is transferred.
    ITransferAblage *Ablage = nullptr;
    // The availability of the text presentation function (vfgTxtDarst of
    // the main window); not available until the main window says so.
    std::function<bool()> TxtDarstVerfuegbar = [] { return false; };
};

// Made by the main window at start.
extern std::unique_ptr<TTransferHandler> GlobalTransferHandler;

// The passage St in the numbering of the work in slot U: to the standard
// numbering of its own work, then to the numbering of U.
TStelle StelleInUebersetzung(const TStelle &St, uint8_t U);
