#pragma once
// Messages and questions of the program. Every message box is a task dialog
// shown by the one service ITskDlg, resolved from the service container for
// each message; the free routines below give the common cases short calls.
// The dialog itself lives in the user-interface target; tests register a
// recording implementation instead.

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

enum TMsgDlgType : uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn : uint8_t {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbHelp
};

// A set of buttons in 16 bits, bit n for member n.
struct TMsgDlgButtons {
    uint16_t Bits = 0;

    constexpr TMsgDlgButtons() = default;
    constexpr TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons)
    {
        for (TMsgDlgBtn b : buttons)
            Bits = uint16_t(Bits | (1u << b));
    }
    constexpr bool Enthaelt(TMsgDlgBtn b) const { return (Bits >> b) & 1u; }
    friend constexpr bool operator==(TMsgDlgButtons, TMsgDlgButtons) = default;
};

// Modal results.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrAbort = 3;
inline constexpr int mrRetry = 4;
inline constexpr int mrIgnore = 5;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;
inline constexpr int mrAll = 12;

// One custom button of a task dialog.
struct TTaskKnopf {
    QString Caption;
    QString Hint;
    int Result = mrNone;
    bool operator==(const TTaskKnopf &) const = default;
};

// The caption of a dialog type ("Fehler", ...; none for mtCustom).
QString DialogTypTitel(TMsgDlgType DlgType);
// The custom buttons of a button set, in the order they are shown.
std::vector<TTaskKnopf> TaskDialogKnoepfe(TMsgDlgButtons Buttons);
// The footer link shown with mbHelp.
QString HilfeFussText();
// True when the dialog may be closed with Esc or its close box.
bool TaskDialogSchliessbar(TMsgDlgButtons Buttons);

// The dialog type and buttons of a message kind of ZeigeMeldung.
struct TMeldungsArt {
    TMsgDlgType DlgType;
    TMsgDlgButtons Buttons;
};
TMeldungsArt MeldungsArt(int Kind);

class ITskDlg {
public:
    virtual ~ITskDlg() = default;
    virtual int TDMessage(QObject *AOwner, const QString &Msg, int HelpCtx, TMsgDlgButtons Buttons,
                          TMsgDlgType DlgType, const QString &Expanded) = 0;
    virtual bool TDProgrammUpdate(QObject *AOwner, const QString &ANewVersion,
                                  const QString &AExeVersion) = 0;
    virtual bool TDDidYouKnow(QObject *AOwner, const QString &AText1, const QString &AHelpTopic,
                              const QString &AText2) = 0;
};

// The texts of the program-update question.
QString ProgrammUpdateTitel();
QString ProgrammUpdateErweitert(const QString &ANewVersion, const QString &AExeVersion);

// The help service; may be empty, then help links do nothing.
class IHelpManager {
public:
    virtual ~IHelpManager() = default;
    virtual void HilfeAufrufenData(int Kind, int Context, const QString &Topic) = 0;
};
extern std::shared_ptr<IHelpManager> GlobalHelpManager;
// Opens the forum web page; installed by the web-link service (the tip
// dialog opens the forum itself while it is empty).
extern std::function<void()> GlobalOeffneForum;
// What the "help" link of a task dialog asks of the help service.
void TaskDialogHilfeAufrufen(int HelpCtx, const QString &HelpTopic);

// A language text used as a format: the "%s" place holders are filled with
// the arguments in turn; every other "%" stays as it is, so a table entry
// that does not fit its arguments cannot break a message.
QString SprachtextFormat(const QString &Format, const QStringList &Args);
QString SprachtextFormat(const QString &Format, const QString &Arg);
// The message of error Nr from the language table (the shipped German text
// while there is none), filled with Text; Text itself for an error without
// a message.
QString FehlermeldungMitText(int32_t Nr, const QString &Text);

// --- Messages
int ZeigeMeldung(QObject *Owner, int Kind, int HelpCtx, const QString &Expanded,
                 const QString &Text);
int MeldungFehler(const QString &Text, const QString &Expanded = QString());
int MeldungInfo(const QString &Text);
// The program's routine for an information message of one text (for
// example "Es sind zuviele Stellen ausgewählt (maximal 2600)"): the shell's
// callers reach MeldungInfo through it, which this unit installs from the
// start; a caller may put another routine in its place.
using TInfoMeldung = void (*)(const QString &Text);
extern TInfoMeldung GlobalInfoMeldung;
bool FrageJaNein(const QString &Text);
int MeldungInfoNr(QObject *Owner, int32_t Nr);
int MeldungInfoNrHilfe(QObject *Owner, int32_t Nr, int HelpCtx);
int MeldungInfoHilfe(QObject *Owner, int HelpCtx, const QString &Text);
int FrageOkAbbrechen(QObject *Owner, int HelpCtx, const QString &Text);
int MeldungInfoNrFormat(QObject *Owner, int32_t Nr, const QString &Arg);
int FrageJaNeinAbbrechenNrFormat(QObject *Owner, int32_t Nr, const QString &Arg);
int FrageJaNeinNr(QObject *Owner, int32_t Nr);
int FrageJaNeinText(QObject *Owner, const QString &Text);
int FrageJaNeinNrFormat(QObject *Owner, int32_t Nr, const QString &Arg);

// --- The last error
bool ZeigeFehlerNr(QObject *Owner, int32_t N, const QString &Arg,
                   const QString &Expanded = QString());
bool ZeigeFehlerNrMitFehlertext(QObject *Owner, int32_t N);
bool ZeigeFehlerMitText(QObject *Owner, const QString &Text);
bool ZeigeFehler(QObject *Owner);
bool ZeigeUndLoescheFehlerMitText(QObject *Owner, const QString &Text);
bool ZeigeUndLoescheFehler(QObject *Owner);

// The program update question and the tip through the registered service.
bool FrageProgrammUpdate(QObject *Owner, const QString &ANewVersion, const QString &AExeVersion);

// --- A recording implementation for runs without a user interface.
struct TTskDlgAufruf {
    enum Art { Meldung, ProgrammUpdate, DidYouKnow } Was = Meldung;
    QObject *Owner = nullptr;
    QString Msg;
    int HelpCtx = 0;
    TMsgDlgButtons Buttons;
    TMsgDlgType DlgType = mtCustom;
    QString Expanded;
    QString Text2; // second text / help topic of the other two kinds
    QString Text3;
};

class TTskDlgAufzeichnung : public ITskDlg {
public:
    int TDMessage(QObject *AOwner, const QString &Msg, int HelpCtx, TMsgDlgButtons Buttons,
                  TMsgDlgType DlgType, const QString &Expanded) override;
    bool TDProgrammUpdate(QObject *AOwner, const QString &ANewVersion,
                          const QString &AExeVersion) override;
    bool TDDidYouKnow(QObject *AOwner, const QString &AText1, const QString &AHelpTopic,
                      const QString &AText2) override;

    std::vector<TTskDlgAufruf> Aufrufe;
    // Answers given in turn (modal results; for the tip 0 unchecks its check
    // box). When none is left a message answers the result of its first
    // button (mrNone without buttons), the update question No and the tip
    // keeps its check box checked.
    std::vector<int> Antworten;

private:
    int naechsteAntwort(int vorgabe);
};

// Registers a recorder as ITskDlg and returns it.
std::shared_ptr<TTskDlgAufzeichnung> RegistriereAufzeichnendeTaskDialoge();
