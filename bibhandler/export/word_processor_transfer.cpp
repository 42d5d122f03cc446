/*
 * Hands a passage list to other programs through the clipboard and starts a configured external
 * program. HoleErgebnis reads the transfer settings, lets the owned TRtfGetObj build the text, as
 * RTF also a plain version, and gives both to Ablage; unless only the clipboard is wanted,
 * ZwischenablageUebergeben follows. The helpers look up target programs, resolve a command line to
 * an executable, adjust the template and carry a passage over to another work. Most settings come
 * from the global configuration, which may be absent, so each reader has a way out for that case.
 */
#include "bibhandler/export/word_processor_transfer.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/message_dialogs.h"
#include "core/program_state.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "core/vocabulary/last_error.h"

#include <QDir>

std::unique_ptr<TTransferHandler> GlobalTransferHandler;

namespace {

// The Win32 message numbers 0x0111 and 0x0302, used here as plain data in the target table.
constexpr uint16_t WM_COMMAND_ = 273;
constexpr uint16_t WM_PASTE_ = 770;

// Style kinds as values of TStil.Arten.
constexpr uint32_t kArtenVerweisKuerzel = 4; // kind 3, reference markers
constexpr uint32_t kArtenVerweisText = 8;    // kind 4, reference texts
constexpr uint32_t kArtenAnmKuerzel = 16;    // kind 5, note markers
constexpr uint32_t kArtenAnmText = 32;       // kind 6, note texts

TTransferItem transferTarget(uint16_t wm, uint16_t cm, const char *own, const char *name,
                             const char *klasse, bool rev, uint16_t dc, uint16_t ws)
{
    TTransferItem t;
    t.wm = wm;
    t.cm = cm;
    t.Own = QString::fromLatin1(own);
    t.Name = QString::fromLatin1(name);
    t.Klasse = QString::fromLatin1(klasse);
    t.Rev = rev;
    t.DC = dc;
    t.WS = ws;
    return t;
}

// May be null; callers check it before reading a setting.
TKnfLowData *configurationData() { return GlobalState.FKfg; }

// Shows the wait cursor for as long as it lives.
struct WarteCursor {
    // The destructor switches the cursor back, so each early return in HoleErgebnis is covered. A
    // null pointer is allowed and does nothing.
    explicit WarteCursor(ITransferAblage *a) : ablage(a)
    {
        if (ablage)
            ablage->WarteCursor(true);
    }
    ~WarteCursor()
    {
        if (ablage)
            ablage->WarteCursor(false);
    }
    ITransferAblage *ablage;
};

} // namespace

// The setting kiTransferTyp stores a row index, so the order is part of the saved configuration:
// inserting or moving a row would make existing settings point to another program. Several rows
// share a window class and differ in the command number.
const std::array<TTransferItem, kTransferZieleAnzahl> &TransferZiele()
{
    static const std::array<TTransferItem, kTransferZieleAnzahl> tabelle = {
        transferTarget(WM_PASTE_, 0, "Notepad", "Editor", "Edit", false, 0, 0),
        transferTarget(WM_PASTE_, 0, "", "", "RichEdit", false, 0, 0),
        transferTarget(WM_COMMAND_, 3103, "", "WSWin 1.5", "WSWin 1.5", false, 1, 1),
        transferTarget(WM_COMMAND_, 13414, "", "WSWin 2.0", "WSWin 2.0", false, 1, 1),
        transferTarget(WM_COMMAND_, 98, "", "", "Microsoft Works", true, 0, 0),
        transferTarget(WM_COMMAND_, 158, "", "", "Microsoft Works", false, 0, 0),
        transferTarget(WM_COMMAND_, 72, "", "", "MSWorks4.Main", false, 0, 0),
        transferTarget(WM_COMMAND_, 2096, "", "", "OpusApp", false, 0, 0),
        transferTarget(WM_COMMAND_, 2634, "", "", "OpusApp", false, 0, 0),
        transferTarget(WM_COMMAND_, 2704, "", "", "OpusApp", false, 0, 0),
        transferTarget(WM_COMMAND_, 2266, "", "", "OpusApp", false, 0, 0),
        transferTarget(WM_COMMAND_, 108, "", "", "OpusApp", false, 1, 0),
        transferTarget(WM_COMMAND_, 265, "", "", "WordPerfect", false, 0, 0),
        transferTarget(WM_COMMAND_, 33032, "", "", "WordPerfect", false, 0, 0),
        transferTarget(WM_COMMAND_, 155, "", "", "AmiProWndA", false, 0, 0),
        transferTarget(WM_COMMAND_, 1026, "", "", "SVMDIFRAME", false, 0, 0),
        transferTarget(WM_COMMAND_, 1029, "", "", "SVMDIFRAME", false, 0, 0),
        transferTarget(WM_COMMAND_, 1031, "", "", "SVMDIFRAME", false, 0, 0),
        transferTarget(WM_COMMAND_, 1095, "", "", "SVMDIFRAME", false, 0, 0),
        transferTarget(WM_COMMAND_, 773, "", "PageMaker", "VWClass500", false, 0, 0),
        transferTarget(WM_COMMAND_, 799, "", "Aldus", "VWClass500", false, 0, 0),
        transferTarget(WM_COMMAND_, 2250, "", "", "askSam", false, 0, 0),
        transferTarget(WM_COMMAND_, 4150, "", "", "CDraw", false, 0, 0),
        transferTarget(WM_COMMAND_, 57637, "", "", "AfxFrameOrView", false, 0, 0),
        transferTarget(WM_COMMAND_, 155, "", "", "WordProAppWnd", false, 0, 0),
        transferTarget(WM_COMMAND_, 49, "", "", "MSWinPub", false, 0, 0),
        transferTarget(WM_COMMAND_, 225, "", "", "tmwMdiFrame", false, 0, 0),
        transferTarget(WM_COMMAND_, 226, "", "", "tmwMdiFrame", false, 0, 0),
        transferTarget(WM_COMMAND_, 22222, "", "", "tmwMdiFrame", false, 0, 0),
        transferTarget(WM_COMMAND_, 22222, "", "", "TMW16MdiFrame", false, 0, 0),
        transferTarget(WM_COMMAND_, 22222, "", "", "TMW32MdiFrame", false, 0, 0),
    };
    return tabelle;
}

bool ProgrammAufrufAusKommandozeile(const QString &Zeile, TProgrammAufruf &Aufruf,
                                    const QString &Pfad)
{
    // Cleared first, so after a false result the caller finds no leftovers of an earlier call.
    Aufruf = {};
    const QStringList teile = platform::splitCommandLine(Zeile);
    if (teile.isEmpty())
        return false;
    const QString programm = platform::normalizeSeparators(teile.first());
    if (programm.isEmpty())
        return false;
    QString gefunden;
    // An absolute path is looked up without regard to case, a bare name is searched in the folders
    // of Pfad or PATH, and a relative path with a slash is refused. "prog -n" may thus give
    // /usr/bin/prog with the argument "-n".
    if (programm.startsWith(u'/')) {
        const QString f = platform::findPathCaseInsensitive(programm);
        gefunden = platform::isExecutableFile(f) ? f : QString();
    } else if (!programm.contains(u'/')) {
        const QString pfad = Pfad.isEmpty() ? qEnvironmentVariable("PATH") : Pfad;
        for (const QString &ordner : pfad.split(u':')) {
            // Empty and relative entries would search the current folder.
            if (!ordner.startsWith(u'/'))
                continue;
            const QString f = QDir::cleanPath(ordner + u'/' + programm);
            // The first folder with an executable of that name wins, as in a shell.
            if (platform::isExecutableFile(f)) {
                gefunden = f;
                break;
            }
        }
    }
    if (gefunden.isEmpty())
        return false;
    Aufruf.Programm = gefunden;
    Aufruf.Argumente = teile.mid(1);
    return true;
}

TTransferHandler::TTransferHandler() : GetObj(std::make_unique<TRtfGetObj>()) {}

TTransferHandler::~TTransferHandler() = default;

void TTransferHandler::GetTransferData(TTransferItem &AData) const
{
    const TKnfLowData *k = configurationData();
    // Without configuration, with another transfer kind or with an index outside the table, AData
    // keeps its former values.
    if (!k)
        return;
    const int32_t art = k->GetInt(kiTransferArt);
    if (art == kTransferVordefiniert) {
        const int32_t typ = k->GetInt(kiTransferTyp);
        if (typ >= 0 && typ < kTransferZieleAnzahl)
            AData = TransferZiele()[size_t(typ)];
    } else if (art == kTransferEigenes) {
        AData.wm = WM_COMMAND_;
        // Cut to 16 bits: a stored 65537 becomes 1.
        AData.cm = uint16_t(k->GetInt(kiTransferCm));
        AData.Own = k->GetString(ksTransferBesitzer).left(kTransferKurzMax);
        AData.Name = k->GetString(ksTransferName).left(kTransferKurzMax);
        AData.Klasse = k->GetString(ksTransferKlasse).left(kTransferKurzMax);
        AData.Rev = k->GetBool(kbTransferRev);
        // Reset because AData may still hold the values of a table row from an earlier call.
        AData.DC = 0;
        AData.WS = 0;
    }
}

bool TTransferHandler::ExtTextv()
{
    const QString zeile = configurationData() ? configurationData()->GetString(ksTextvName)
                                              : QString();
    if (zeile.trimmed().isEmpty()) {
        ZeigeFehlerNr(nullptr, kFehlerTextvFehlt, QString());
        return false;
    }
    TProgrammAufruf aufruf;
    // The order matters: the first call fills aufruf, and the program is started only if that
    // succeeded. Both failures give the same message with the configured line.
    if (!ProgrammAufrufAusKommandozeile(zeile, aufruf)
        || !platform::startProcess(aufruf.Programm, aufruf.Argumente)) {
        ZeigeFehlerNr(nullptr, kFehlerTextvStart, zeile);
        return false;
    }
    return true;
}

void TTransferHandler::HoleErgebnis(bool Rtf, uint8_t AU, const IErgebnis &Erg)
{
    const TOperatorenStellenListe *liste = Erg.GetListe();
    if (!liste || liste->Count() == 0)
        return;
    WarteCursor warte(Ablage);
    // Has to come before the export, as Data.DC decides whether the head lines are followed by a
    // blank line.
    GetTransferData(Data);
    const int32_t art = configurationData() ? configurationData()->GetInt(kiTransferArt)
                                            : kTransferNurZwischenablage;

    QString text;
    const TDarstellung *darstellung = configurationData()
                                          ? &configurationData()->KfgData.Darstellung
                                          : nullptr;
    GetObj->HoleAlles(Rtf, Data.DC != 0 ? QStringLiteral("\r\n\r\n") : QStringLiteral("\r\n"), text,
                      QString(), darstellung, Stil, Erg, AU);
    // A failed export is reported to the user here and leaves the clipboard untouched.
    if (HoleFehler() != 0) {
        ZeigeUndLoescheFehler(nullptr);
        text.clear();
    }
    if (text.isEmpty())
        return;
    // A program that reads no RTF still gets the passages as plain text.
    QString klartext;
    if (Rtf) {
        // A second full run of the same exporter, possible only because the first has finished. If
        // it fails, the error is dropped and the RTF goes out without a plain version.
        GetObj->HoleAlles(false, Data.DC != 0 ? QStringLiteral("\r\n\r\n") : QStringLiteral("\r\n"),
                          klartext, QString(), darstellung, Stil, Erg, AU);
        if (HoleFehler() != 0) {
            LoescheFehler();
            klartext.clear();
        }
    }
    // The text stays in Unicode: the RTF escapes every character above 127,
    // and the desktop clipboard carries plain text as UTF-8.
    if (!Ablage || !Ablage->InZwischenablage(text, Rtf, klartext)) {
        SetzeFehler(feKeinSpeicher);
        return;
    }
    if (art == kTransferNurZwischenablage)
        return;
    ZwischenablageUebergeben();
}

void TTransferHandler::ZwischenablageUebergeben()
{
    // The check for a blank name avoids the error message of ExtTextv when no program is
    // configured. The notice below appears in either case, even if the start failed.
    if (configurationData() && !configurationData()->GetString(ksTextvName).trimmed().isEmpty())
        ExtTextv();
    MeldungInfoNr(nullptr, kTextTransferEinfuegen);
}

void TTransferHandler::KorrigiereStil()
{
    Stil.Vers |= kVersListOnly;
    // If the callback is unset or says no, markers are kept only together with their texts. Arten
    // 52 (4 + 16 + 32) becomes 48: the reference marker loses its place because 8 is missing, the
    // note marker stays because 32 is set.
    if (!TxtDarstVerfuegbar || !TxtDarstVerfuegbar()) {
        if (!(Stil.Arten & kArtenVerweisText))
            Stil.Arten &= ~kArtenVerweisKuerzel;
        if (!(Stil.Arten & kArtenAnmText))
            Stil.Arten &= ~kArtenAnmKuerzel;
    }
}

TStelle StelleInUebersetzung(const TStelle &St, uint8_t U)
{
    TBibHandler *h = GlobalBibHandler;
    // Without a handler the passage comes back unchanged, still in its old work.
    if (!h)
        return St;
    // The conversion to the standard form must happen while the passage still carries its own
    // work; only then is the slot exchanged and the form of the target work derived from it.
    TStelle r = h->StelleStandard(St);
    r.U = U;
    return h->StelleSpeziell(r);
}
