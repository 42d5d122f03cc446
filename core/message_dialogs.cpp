/*
 * Builds the program's messages and questions and hands them to the registered ITskDlg service.
 * The short routines pick a message kind, a help context and a text and pass them to ZeigeMeldung,
 * which turns the kind into dialog type and buttons through MeldungsArt and returns the modal
 * result. The error routines take number and text from the global last error, and the
 * ZeigeUndLoesche forms clear it after the display. The recorder at the end implements the same
 * service without a window: it stores the calls in Aufrufe and answers them from Antworten.
 */
#include "core/message_dialogs.h"

#include "core/di_container.h"
#include "core/language.h"
#include "core/step_log.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"

std::shared_ptr<IHelpManager> GlobalHelpManager;
std::function<void()> GlobalOeffneForum;

namespace {

// Help context of the numbered information messages whose caller passes none; kHilfeFrage does the
// same for the questions.
constexpr int kHilfeInfoNr = 12066;
constexpr int kHilfeFrage = 12067;

std::shared_ptr<ITskDlg> dienst() { return GlobalDiContainer.Resolve<ITskDlg>(); }

QString sprachtext(int32_t Nr) { return holeText(Nr); }

} // namespace

QString DialogTypTitel(TMsgDlgType DlgType)
{
    switch (DlgType) {
    case mtWarning:
        return QStringLiteral("Warnung");
    case mtError:
        return QStringLiteral("Fehler");
    case mtInformation:
        return QStringLiteral("Information");
    case mtConfirmation:
        return QStringLiteral("Bestätigung");
    case mtCustom:
        break;
    }
    return QString();
}

std::vector<TTaskKnopf> TaskDialogKnoepfe(TMsgDlgButtons Buttons)
{
    // The order of this table is the order of the buttons, because a TMsgDlgButtons set keeps no
    // order: {mbCancel, mbYes} still gives Ja, then Abbrechen. The first button found is also the
    // recorder's default answer.
    struct Eintrag {
        TMsgDlgBtn Btn;
        const char16_t *Caption;
        int Result;
    };
    // mbAbort has no button of its own.
    static const Eintrag tabelle[] = {
        {mbYes, u"Ja", mrYes},
        {mbNo, u"Nein", mrNo},
        {mbOK, u"Ok", mrOk},
        {mbCancel, u"Abbrechen", mrCancel},
        {mbRetry, u"Wiederholen", mrRetry},
        {mbIgnore, u"Ignorieren", mrIgnore},
        {mbAll, u"Alle", mrAll},
    };
    std::vector<TTaskKnopf> r;
    for (const Eintrag &e : tabelle)
        if (Buttons.Enthaelt(e.Btn))
            r.push_back({QString::fromUtf16(e.Caption), QString(), e.Result});
    return r;
}

QString HilfeFussText() { return QStringLiteral("<a href=\"help\">Hilfe zu diesem Fenster</a>"); }

bool TaskDialogSchliessbar(TMsgDlgButtons Buttons)
{
    // The set must match exactly: mbOK alone gives false, and so does mbOK with mbCancel and
    // mbHelp.
    return Buttons == TMsgDlgButtons{mbOK, mbHelp};
}

TMeldungsArt MeldungsArt(int Kind)
{
    switch (Kind) {
    case 0:
        return {mtError, {mbOK}};
    case 2:
        return {mtInformation, {mbOK}};
    case 3:
        return {mtInformation, {mbOK, mbHelp}};
    case 4:
        return {mtConfirmation, {mbYes, mbNo}};
    case 5:
        return {mtConfirmation, {mbYes, mbNo, mbHelp}};
    case 6:
        return {mtConfirmation, {mbYes, mbNo, mbCancel, mbHelp}};
    case 7:
        return {mtConfirmation, {mbOK, mbCancel, mbHelp}};
    // Kind 1, which ZeigeFehlerNr uses, comes here together with every unlisted number.
    default:
        return {mtError, {mbOK, mbHelp}};
    }
}

QString ProgrammUpdateTitel()
{
    return QStringLiteral(
        "Es ist ein Update für das Programm verfügbar. Möchten Sie diese Version installieren?");
}

QString ProgrammUpdateErweitert(const QString &ANewVersion, const QString &AExeVersion)
{
    return QStringLiteral("Sie haben die Version \"") + AExeVersion
           + QStringLiteral("\". Verfügbar ist Version \"") + ANewVersion + QStringLiteral("\".");
}

void TaskDialogHilfeAufrufen(int HelpCtx, const QString &HelpTopic)
{
    if (!GlobalHelpManager)
        return;
    // A context of 0 means that the dialog has none; it is passed on as -2, and the topic goes
    // along in both cases.
    if (HelpCtx == 0)
        GlobalHelpManager->HilfeAufrufenData(1, -2, HelpTopic);
    else
        GlobalHelpManager->HilfeAufrufenData(1, HelpCtx, HelpTopic);
}

QString SprachtextFormat(const QString &Format, const QStringList &Args)
{
    QString r;
    r.reserve(Format.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < Format.size(); ++i) {
        // Arguments go straight into the result and are not scanned again, so a "%s" inside an
        // argument stays as text. Place holders beyond the last argument also stay, and surplus
        // arguments are dropped: "%s von %s" with the one argument "3" gives "3 von %s".
        if (Format[i] == u'%' && i + 1 < Format.size() && Format[i + 1] == u's'
            && next < Args.size()) {
            r += Args[next++];
            ++i;
        } else {
            r += Format[i];
        }
    }
    return r;
}

QString SprachtextFormat(const QString &Format, const QString &Arg)
{
    return SprachtextFormat(Format, QStringList{Arg});
}

QString FehlermeldungMitText(int32_t Nr, const QString &Text)
{
    QString format = TLang::HoleStringW(errorMessageTextNumber(Nr));
    if (format.isEmpty())
        format = defaultErrorMessage(Nr);
    if (format.isEmpty())
        return Text;
    // A format without "%s" gives the bare message, and Text does not appear in it.
    return SprachtextFormat(format, Text);
}

int ZeigeMeldung(QObject *Owner, int Kind, int HelpCtx, const QString &Expanded,
                 const QString &Text)
{
    const TMeldungsArt art = MeldungsArt(Kind);
    const std::shared_ptr<ITskDlg> d = dienst();
    if (!d) {
        // No dialog service: the message must not vanish without a trace.
        LogText(QStringLiteral("#Meldung: ") + Text);
        // A caller that compares with mrYes or mrOk therefore takes a missing service as a
        // refusal.
        return mrNone;
    }
    return d->TDMessage(Owner, Text, HelpCtx, art.Buttons, art.DlgType, Expanded);
}

int MeldungFehler(const QString &Text, const QString &Expanded)
{
    return ZeigeMeldung(nullptr, 0, 0, Expanded, Text);
}

int MeldungInfo(const QString &Text) { return ZeigeMeldung(nullptr, 2, 0, QString(), Text); }

namespace {

void infoMeldung(const QString &Text) { MeldungInfo(Text); }

} // namespace

// Set before any code runs (a constant), so no start-up order can find it empty.
TInfoMeldung GlobalInfoMeldung = infoMeldung;

bool FrageJaNein(const QString &Text)
{
    // Any result other than mrYes counts as No, including mrNone from a missing service.
    return ZeigeMeldung(nullptr, 4, 0, QString(), Text) == mrYes;
}

int MeldungInfoNr(QObject *Owner, int32_t Nr)
{
    return ZeigeMeldung(Owner, 3, kHilfeInfoNr, QString(), sprachtext(Nr));
}

int MeldungInfoNrHilfe(QObject *Owner, int32_t Nr, int HelpCtx)
{
    return ZeigeMeldung(Owner, 3, HelpCtx, QString(), sprachtext(Nr));
}

int MeldungInfoHilfe(QObject *Owner, int HelpCtx, const QString &Text)
{
    return ZeigeMeldung(Owner, 3, HelpCtx, QString(), Text);
}

int FrageOkAbbrechen(QObject *Owner, int HelpCtx, const QString &Text)
{
    return ZeigeMeldung(Owner, 7, HelpCtx, QString(), Text);
}

int MeldungInfoNrFormat(QObject *Owner, int32_t Nr, const QString &Arg)
{
    return ZeigeMeldung(Owner, 3, kHilfeInfoNr, QString(), SprachtextFormat(sprachtext(Nr), Arg));
}

int FrageJaNeinAbbrechenNrFormat(QObject *Owner, int32_t Nr, const QString &Arg)
{
    return ZeigeMeldung(Owner, 6, kHilfeFrage, QString(), SprachtextFormat(sprachtext(Nr), Arg));
}

int FrageJaNeinNr(QObject *Owner, int32_t Nr)
{
    return ZeigeMeldung(Owner, 5, kHilfeFrage, QString(), sprachtext(Nr));
}

int FrageJaNeinText(QObject *Owner, const QString &Text)
{
    return ZeigeMeldung(Owner, 5, kHilfeFrage, QString(), Text);
}

int FrageJaNeinNrFormat(QObject *Owner, int32_t Nr, const QString &Arg)
{
    return ZeigeMeldung(Owner, 5, kHilfeFrage, QString(), SprachtextFormat(sprachtext(Nr), Arg));
}

bool ZeigeFehlerNr(QObject *Owner, int32_t N, const QString &Arg, const QString &Expanded)
{
    // Cleared even when N is 0 and nothing is shown.
    GlobalAbbruch = false;
    if (N == 0)
        return false;
    QString text = SprachtextFormat(sprachtext(errorMessageTextNumber(N)), Arg);
    // A failed file operation says why, in the system's terms.
    const QString grund = FehlerGrund();
    // The reason belongs to the last recorded error, so it is added only if this message is about
    // that error, with the same number and the same text. Otherwise an unrelated message would
    // carry a wrong cause.
    if (!grund.isEmpty() && N == HoleFehler() && Arg == GlobalFehlerText.get())
        text += QStringLiteral("\r\n") + grund;
    // The help context is derived from the error number and cut to 16 bits: error 5 gives 19005,
    // error 50000 gives 69000 - 65536 = 3464.
    ZeigeMeldung(Owner, 1, int(uint16_t(19000 + N)), Expanded, text);
    // True means that there was an error to report, not that a dialog appeared; without a service
    // ZeigeMeldung has just logged the text.
    return true;
}

bool ZeigeFehlerNrMitFehlertext(QObject *Owner, int32_t N)
{
    return ZeigeFehlerNr(Owner, N, GlobalFehlerText.get());
}

bool ZeigeFehlerMitText(QObject *Owner, const QString &Text)
{
    // With no error pending this returns before ZeigeFehlerNr, so GlobalAbbruch keeps its value
    // here.
    const int32_t n = GlobalFehlerNr;
    if (n == 0)
        return false;
    return ZeigeFehlerNr(Owner, n, Text);
}

bool ZeigeFehler(QObject *Owner) { return ZeigeFehlerMitText(Owner, GlobalFehlerText.get()); }

bool ZeigeUndLoescheFehlerMitText(QObject *Owner, const QString &Text)
{
    const bool gezeigt = ZeigeFehlerMitText(Owner, Text);
    // The error is cleared after the display, because ZeigeFehlerNr still compares the recorded
    // number and text while it builds the message. When nothing was shown, the error state is left
    // alone.
    if (gezeigt) {
        SetzeFehler(0);
        GlobalFehlerIo = 0;
    }
    return gezeigt;
}

bool ZeigeUndLoescheFehler(QObject *Owner)
{
    return ZeigeUndLoescheFehlerMitText(Owner, GlobalFehlerText.get());
}

bool FrageProgrammUpdate(QObject *Owner, const QString &ANewVersion, const QString &AExeVersion)
{
    const std::shared_ptr<ITskDlg> d = dienst();
    // Without a service the answer is false, the same as declining the update.
    return d && d->TDProgrammUpdate(Owner, ANewVersion, AExeVersion);
}

// --- Recorder

int TTskDlgAufzeichnung::naechsteAntwort(int vorgabe)
{
    // All three dialog kinds draw from this one queue, so answers must be queued in the order in
    // which the dialogs come up. An answer is used up once given.
    if (Antworten.empty())
        return vorgabe;
    const int a = Antworten.front();
    Antworten.erase(Antworten.begin());
    return a;
}

int TTskDlgAufzeichnung::TDMessage(QObject *AOwner, const QString &Msg, int HelpCtx,
                                   TMsgDlgButtons Buttons, TMsgDlgType DlgType,
                                   const QString &Expanded)
{
    TTskDlgAufruf a;
    a.Was = TTskDlgAufruf::Meldung;
    a.Owner = AOwner;
    a.Msg = Msg;
    a.HelpCtx = HelpCtx;
    a.Buttons = Buttons;
    a.DlgType = DlgType;
    a.Expanded = Expanded;
    Aufrufe.push_back(a);
    // The default is the first button in table order: mrYes for {mbYes, mbNo}, mrOk for {mbOK,
    // mbHelp}, since mbHelp adds no button.
    const std::vector<TTaskKnopf> k = TaskDialogKnoepfe(Buttons);
    return naechsteAntwort(k.empty() ? mrNone : k.front().Result);
}

bool TTskDlgAufzeichnung::TDProgrammUpdate(QObject *AOwner, const QString &ANewVersion,
                                           const QString &AExeVersion)
{
    TTskDlgAufruf a;
    a.Was = TTskDlgAufruf::ProgrammUpdate;
    a.Owner = AOwner;
    // Msg and Expanded take the composed texts, while Text2 and Text3 keep the two bare version
    // strings.
    a.Msg = ProgrammUpdateTitel();
    a.Expanded = ProgrammUpdateErweitert(ANewVersion, AExeVersion);
    a.Text2 = ANewVersion;
    a.Text3 = AExeVersion;
    Aufrufe.push_back(a);
    // Only mrYes accepts the update; a queued mrOk counts as No.
    return naechsteAntwort(mrNo) == mrYes;
}

bool TTskDlgAufzeichnung::TDDidYouKnow(QObject *AOwner, const QString &AText1,
                                       const QString &AHelpTopic, const QString &AText2)
{
    TTskDlgAufruf a;
    a.Was = TTskDlgAufruf::DidYouKnow;
    a.Owner = AOwner;
    a.Msg = AText1;
    a.Text2 = AHelpTopic;
    a.Text3 = AText2;
    Aufrufe.push_back(a);
    // The check box stays checked unless an answer says otherwise.
    return naechsteAntwort(1) != 0;
}

std::shared_ptr<TTskDlgAufzeichnung> RegistriereAufzeichnendeTaskDialoge()
{
    auto rec = std::make_shared<TTskDlgAufzeichnung>();
    // The factory holds the shared pointer and returns the same recorder at every resolve, so the
    // caller can queue answers and read calls through the returned pointer.
    GlobalDiContainer.RegisterType<ITskDlg>([rec]() -> std::shared_ptr<ITskDlg> { return rec; });
    return rec;
}
