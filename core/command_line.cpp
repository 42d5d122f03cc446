/*
 * Carries out the program's arguments in three start-up phases and hands out help contexts for
 * actions. The whole argument list is walked again in each phase, and ProgrammParameter acts only
 * on those that belong to it: folder and "/win9x" at the start, test switches at form creation,
 * open requests once running. Work outside this code goes through GlobalProgParDienste, whose
 * functions may be unset and are tested before each call.
 */
#include "core/command_line.h"

#include "core/program_state.h"
#include "core/text_codec.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QVariant>
#include <optional>

TProgParDienste GlobalProgParDienste;
THilfeIdHandler GlobalHilfeIdHandler;

namespace {

constexpr qsizetype kMaxLaenge = 255;

// Expects lower-cased text, since the comparison is case-sensitive. The first list must match in
// full, the second only at the beginning.
bool istSchalter(const QString &s)
{
    static const char *const schalter[] = {"/win9x", "/test", "/x"};
    for (const char *k : schalter)
        if (s == QLatin1String(k))
            return true;
    static const char *const praefixe[] = {"/bs:", "/gb:", "/so:", "/kd:"};
    for (const char *k : praefixe)
        if (s.startsWith(QLatin1String(k)))
            return true;
    return false;
}

// A settings folder: an argument without a leading '/', or, since absolute
// paths begin with one here, an existing folder that is no switch.
bool istOrdnerArgument(const QString &Par, const QString &s)
{
    if (!s.startsWith(u'/'))
        return true;
    // The switch test uses the lower-cased copy, but the folder is looked up with the original
    // spelling, because the file system may tell case apart.
    return !istSchalter(s) && QFileInfo(Par).isDir();
}

// Tis and State choose the work slot through the service; slot 0 is used when that service is
// missing. Without FkSendAppInfo the reference is built and dropped.
void oeffnen(const QString &Text, TTextausgabenIst Tis, bool State)
{
    TVerweisInfo info;
    info.Clear();
    info.cm = 0;
    info.tc = azVerweis;
    info.AnzTyp = 5;
    info.VTyp = u'B';
    TStelle st = kStelleUndefiniert;
    st.U = GlobalProgParDienste.ErsteUebersIstTis
               ? GlobalProgParDienste.ErsteUebersIstTis(2, Tis, State)
               : 0;
    info.St = st;
    info.FText = Text;
    if (GlobalProgParDienste.FkSendAppInfo)
        GlobalProgParDienste.FkSendAppInfo(info);
}

} // namespace

namespace {
std::optional<QStringList> &kommandozeile()
{
    // The optional tells "never set" from "set to an empty list"; only the former falls back to
    // the process's own arguments.
    static std::optional<QStringList> k;
    return k;
}
} // namespace

void TProgPar::KommandozeileSetzen(const QStringList &Args) { kommandozeile() = Args; }

void TProgPar::ProgrammParameters(PrgParTime Phase)
{
    // Every phase reads the same command line as the start.
    const QStringList args = kommandozeile() ? *kommandozeile() : QCoreApplication::arguments();
    ProgrammParameters(args.mid(1), Phase);
}

void TProgPar::ProgrammParameters(const QStringList &Args, PrgParTime Phase)
{
    for (const QString &a : Args)
        ProgrammParameter(a, Phase);
}

void TProgPar::ProgrammParameter(const QString &Par, PrgParTime Phase)
{
    if (Par == QLatin1String("XPgVesk2"))
        return;
    // Switches match in any case because of the lower-casing; it also means that the text after
    // "/bs:", "/gb:" and "/so:" is passed on in lower case.
    const QString s = Par.left(kMaxLaenge).toLower();
    switch (Phase) {
    case pptStart:
        if (istOrdnerArgument(Par, s)) {
            if (GlobalState.F)
                GlobalState.F->SetFolder(vt1ParIni, Par);
        } else if (s == QLatin1String("/win9x")) {
            if (GlobalProgParDienste.WindowsNTLoeschen)
                GlobalProgParDienste.WindowsNTLoeschen();
        }
        break;
    case pptFormCreate:
        if (s == QLatin1String("/test"))
            GlobalState.FunktionenTest = true;
        else if (s == QLatin1String("/x"))
            GlobalState.FunktionenX = true;
        break;
    case pptRun:
        if (!GlobalProgParDienste.GrundVerfuegbar || !GlobalProgParDienste.GrundVerfuegbar())
            break;
        // The prefix is four characters long, so "/bs:joh 3" passes on "joh 3".
        if (s.startsWith(QLatin1String("/bs:")))
            oeffnen(s.mid(4), tisNVerweisBibel, false);
        if (s.startsWith(QLatin1String("/gb:")))
            oeffnen(s.mid(4), tisHatLieder, true);
        if (s.startsWith(QLatin1String("/so:")))
            oeffnen(s.mid(4), tisHatLieder, false);
        if (s.startsWith(QLatin1String("/kd:"))) {
            // The file name keeps its case: the file system tells case apart.
            for (const QString &stelle : KdDateiStellen(Par.mid(4)))
                oeffnen(stelle, tisNVerweisBibel, false);
        }
        break;
    }
}

// The test for "Bibel" is case-sensitive and sees only the cut line. "Bibel=Joh 3" yields "Joh 3";
// without "=" indexOf gives -1, nothing is removed and the whole line is kept.
QStringList KdTextStellen(const QByteArray &Inhalt)
{
    QStringList r;
    for (const QString &zeile : splitLines(decodeText(Inhalt))) {
        QString z = zeile.left(kMaxLaenge);
        if (!z.contains(QLatin1String("Bibel")))
            continue;
        z.remove(0, z.indexOf(u'=') + 1);
        r.append(z);
    }
    return r;
}

QStringList KdDateiStellen(const QString &Dateiname)
{
    QByteArray b;
    if (Dateiname.isEmpty() || !readFileBytes(Dateiname, b))
        return {};
    return KdTextStellen(b);
}

// The name list and the counter advance together, which keeps the context equal to -1000 minus the
// list position; HoleName relies on that. Null entries use up no number, and a second call goes on
// counting.
void THilfeIdHandler::Vorbereiten(const QList<QObject *> &AcList)
{
    for (QObject *a : AcList) {
        if (!a)
            continue;
        FNamen.append(a->objectName());
        a->setProperty("HelpContext", AktHc);
        --AktHc;
    }
}

QString THilfeIdHandler::HoleName(int32_t hc) const
{
    // Widened to 64 bits because negating the smallest int32_t would overflow. A context of -1003
    // gives position 3, and a name "acOpen" there becomes "cm_Open".
    const int64_t i = -int64_t(hc) - 1000;
    if (i < 0 || i >= FNamen.size())
        return {};
    return QStringLiteral("cm_") + FNamen.at(qsizetype(i)).mid(2);
}
