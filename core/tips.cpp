/*
 * Picks a "did you know" tip, shows it in a dialog and records the outcome in an ini section. For
 * a sporadic tip the manager lets a helper filter the types by availability, sort them by the date
 * last shown and test whether the time of day and the pause since the last tip allow one. Whatever
 * is chosen ends in CallUnconditional, which shows the dialog and writes the dates and the flag.
 * SetIni has to supply an ini object first, since without one the calls return without effect.
 */
#include "core/tips.h"

#include "core/di_container.h"
#include "core/file_utils.h"
#include "core/string_routines.h"

#include <algorithm>
#include <cmath>

// Answers the availability questions asked through frage. While it is null each of them counts as
// "no".
std::shared_ptr<IDidYouKnowObtainer> GlobalDidYouKnowObtainer;

namespace {

const QString kSektion = QStringLiteral("DidYouKnow");

double tage(const QDateTime &t) { return dateTimeToDays(t); }

bool frage(TObtainType t)
{
    return GlobalDidYouKnowObtainer && GlobalDidYouKnowObtainer->Obtain(t);
}

} // namespace

// The names become part of the ini keys, so changing one would cut a tip off from its stored date
// and flag. The end marker LastDidYouKnow takes the return after the switch.
QString DidYouKnowTypName(TDidYouKnowType t)
{
    switch (t) {
    case TDidYouKnowType::Beta:
        return QStringLiteral("Beta");
    case TDidYouKnowType::Online:
        return QStringLiteral("Online");
    case TDidYouKnowType::Synopse:
        return QStringLiteral("Synopse");
    case TDidYouKnowType::WebShop:
        return QStringLiteral("WebShop");
    case TDidYouKnowType::Forum:
        return QStringLiteral("Forum");
    case TDidYouKnowType::OldProducts:
        return QStringLiteral("OldProducts");
    case TDidYouKnowType::Wuensche:
        return QStringLiteral("Wuensche");
    case TDidYouKnowType::LastDidYouKnow:
        break;
    }
    return QStringLiteral("LastDidYouKnow");
}

// The values are given in the order heading, body text, help topic. The topic cannot be built from
// DidYouKnowTypName: Wuensche uses "dykFeatureRequests". LastDidYouKnow yields empty texts.
TDidYouKnowTexte DidYouKnowTexte(TDidYouKnowType t)
{
    switch (t) {
    case TDidYouKnowType::Beta:
        return {QStringLiteral("Es gibt nun die Funktion \"Wussten Sie schon?\"."),
                QStringLiteral("Damit sollen Sie auf wenig bekannte aber sinnvolle Eigenschaften "
                               "aufmerksam gemacht werden."),
                QStringLiteral("dykBeta")};
    case TDidYouKnowType::Online:
        return {QStringLiteral("Updates zur Programm und Textausgaben"),
                QStringLiteral("Gehen Sie in das Dialogfenster Einbindung und betätigen dort die "
                               "Schaltfläche \"Online\". "
                               "Vorhandene Updates können damit geladen werden."),
                QStringLiteral("dykOnline")};
    case TDidYouKnowType::Synopse:
        return {QStringLiteral("Sie können Bibeltexte mehrerer Übersetzungen in einem Fenster "
                               "übersichtlich nebeneinander "
                               "anzeigen lassen."),
                QStringLiteral("Dazu markieren Sie den Text und wählen Sie im Kontextmenü den "
                               "Befehl \"Gleiche Stellen in "
                               "anderer Bibel ...\"."),
                QStringLiteral("dykSynopse")};
    case TDidYouKnowType::WebShop:
        return {QStringLiteral("Über das Dialogfenster Einbindung gelangen Sie jetzt direkt in den "
                               "Webshop für Textausgaben."),
                QStringLiteral(
                    "Dort gibt es auch Ausgaben, die Sie ohne CD-ROM direkt verwenden können."),
                QStringLiteral("dykWebShop")};
    case TDidYouKnowType::Forum:
        return {QStringLiteral("Besuchen Sie das Forum!"),
                QStringLiteral("Haben Sie Fragen zum Programm, Probleme, Verbesserungsvorschläge? "
                               "Besuchen Sie das Forum. "
                               "Dort bekommen Sie schnell und unkompliziert kompetente Hilfe. "
                               "Außerdem warten dort viele "
                               "Gleichgesinnte auf Sie, mit denen Sie sich, wenn Sie möchten, "
                               "austauschen können und bestimmt "
                               "das eine oder andere dazulernen oder auch anderen interessante "
                               "Anregungen geben können."),
                QStringLiteral("dykForum")};
    case TDidYouKnowType::OldProducts:
        return {QStringLiteral("Haben Sie acht auf Ihre Produkte!"),
                QStringLiteral("CD und Disketten können Sie auch noch nach vielen Jahren "
                               "einbinden. Daher bewahren Sie "
                               "Datenträger bitte sorgsam auf. Spätestens nach einer "
                               "Neuinstallation benötigen Sie diese wieder."),
                QStringLiteral("dykOldProducts")};
    case TDidYouKnowType::Wuensche:
        return {QStringLiteral("Wünsche?"),
                QStringLiteral("Gibt es noch etwas zu verbessern? Haben Sie Wünsche an das "
                               "Programm? Besuchen Sie das Forum "
                               "und schreiben Sie uns was wir verbessern können!"),
                QStringLiteral("dykFeatureRequests")};
    case TDidYouKnowType::LastDidYouKnow:
        break;
    }
    return {};
}

// --- Persistence

double TDidYouKnowPersistence::datum(const QString &key)
{
    // The ini object has one current section, so the accessors here select theirs before reading
    // or writing instead of relying on an earlier call.
    Ini->SetCurSubKey(kSektion);
    // A missing key falls back to a date long past, so a tip without an entry sorts ahead of those
    // shown since.
    const QString s = Ini->ReadString(key, QStringLiteral("1899-12-30"));
    try {
        // IsoStrToDate raises EConvertError for an impossible date. A damaged entry then reads as
        // 0, which JetztSporadisch treats as never shown.
        return tage(IsoStrToDate(s).startOfDay());
    } catch (const std::exception &) {
        return 0;
    }
}

void TDidYouKnowPersistence::setDatum(const QString &key, double value)
{
    Ini->SetCurSubKey(kSektion);
    // The time of day is dropped, so a stored moment reads back as the start of its day. A tip
    // shown at 15:00 is therefore 8 days old from midnight of the eighth day on, not from 15:00.
    Ini->WriteString(key, DateToIsoStr(daysToDateTime(value).date()));
}

double TDidYouKnowPersistence::Get_LastShown(TDidYouKnowType AType)
{
    return datum(QStringLiteral("LastShown_") + DidYouKnowTypName(AType));
}

bool TDidYouKnowPersistence::Get_ShowAgain(TDidYouKnowType AType)
{
    Ini->SetCurSubKey(kSektion);
    // Without an entry the flag counts as set.
    return Ini->ReadBool(QStringLiteral("ShowAgain_") + DidYouKnowTypName(AType), true);
}

double TDidYouKnowPersistence::GetLastSporadic() { return datum(QStringLiteral("LastSporadic")); }

void TDidYouKnowPersistence::Set_LastShown(TDidYouKnowType AType, double Value)
{
    setDatum(QStringLiteral("LastShown_") + DidYouKnowTypName(AType), Value);
}

void TDidYouKnowPersistence::Set_ShowAgain(TDidYouKnowType AType, bool Value)
{
    Ini->SetCurSubKey(kSektion);
    Ini->WriteBool(QStringLiteral("ShowAgain_") + DidYouKnowTypName(AType), Value);
}

void TDidYouKnowPersistence::SetLastSporadic(double Value)
{
    setDatum(QStringLiteral("LastSporadic"), Value);
}

// --- Conditions

bool TDidYouKnowHelper::HatCDs() { return frage(otTxCD); }
bool TDidYouKnowHelper::IstPfarrer() { return frage(otTxLiturg); }
bool TDidYouKnowHelper::IstSamstag() { return Now.date().dayOfWeek() == Qt::Saturday; }

bool TDidYouKnowHelper::IstTagsueber()
{
    const int h = Now.time().hour();
    // Both hours are included, so the window runs from 9:00 to 20:59.
    return h >= 9 && h <= 20;
}

bool TDidYouKnowHelper::IstZeitOk()
{
    // Blocks the whole Saturday for holders of otTxLiturg. The weekday is tested first, so the
    // obtainer is not asked on other days.
    if (IstSamstag() && IstPfarrer())
        return false;
    return IstTagsueber();
}

bool TDidYouKnowHelper::IstVerfuegbar(TDidYouKnowType ATyp)
{
    // Online, Forum and Wuensche need no condition and remain available without an obtainer; the
    // other tips depend on its answer. A new type needs a case here, or it falls through to false
    // and is never offered.
    switch (ATyp) {
    case TDidYouKnowType::Beta:
        return frage(otBeta);
    case TDidYouKnowType::Synopse:
    case TDidYouKnowType::OldProducts:
        return frage(otAnyBib);
    case TDidYouKnowType::WebShop:
        return frage(otWebShopNameAvailable);
    case TDidYouKnowType::Online:
    case TDidYouKnowType::Forum:
    case TDidYouKnowType::Wuensche:
        return true;
    case TDidYouKnowType::LastDidYouKnow:
        break;
    }
    return false;
}

TDidYouKnowTimeRecordList TDidYouKnowHelper::VerfuegbareTypen()
{
    TDidYouKnowTimeRecordList l;
    // Casting the counter to the type relies on the enumeration running from 0 without gaps. The
    // time 0 is a placeholder, as SortierteTypenNachDatum fetches the real dates.
    for (int i = 0; i < kDidYouKnowTypeAnzahl; ++i)
        if (IstVerfuegbar(TDidYouKnowType(i)))
            l.AddX(TDidYouKnowType(i), 0);
    return l;
}

TDidYouKnowTimeRecordList
TDidYouKnowHelper::SortierteTypenNachDatum(const TDidYouKnowTimeRecordList &AValue)
{
    TDidYouKnowTimeRecordList l;
    // Builds a new list with the stored dates; the times in AValue are ignored.
    for (const TDidYouKnowTimeRecord &r : AValue)
        l.AddX(r.typ, Persistence->Get_LastShown(r.typ));
    // Times within one day count as equal; a whole-day key keeps the
    // comparison a strict ordering, and the stable sort keeps such records
    // in enumeration order.
    std::stable_sort(l.begin(), l.end(),
                     [](const TDidYouKnowTimeRecord &a, const TDidYouKnowTimeRecord &b) {
                         return std::floor(a.time) < std::floor(b.time);
                     });
    return l;
}

TDidYouKnowType TDidYouKnowHelper::JetztSporadisch(const TDidYouKnowTimeRecordList &AValue)
{
    // The test for an empty list must precede front(). LastDidYouKnow is the answer for "no tip
    // now".
    if (!IstZeitOk() || AValue.empty())
        return TDidYouKnowType::LastDidYouKnow;
    const TDidYouKnowTimeRecord &erster = AValue.front();
    // AValue must be sorted by date, oldest first. A front time above 0 then means that every
    // listed tip has been shown before, and the pause grows from 8 to 30 days; while an unseen tip
    // is left, 8 days are enough.
    const double pause = erster.time > 0 ? 30 : 8;
    // The pause counts from the last tip of whatever type, not from the last showing of this one.
    // With a pause of 8, a difference of 7.9 days still gives no tip.
    if (tage(Now) - Persistence->GetLastSporadic() >= pause)
        return erster.typ;
    return TDidYouKnowType::LastDidYouKnow;
}

// --- Manager

TDidYouKnowManager::TDidYouKnowManager(std::shared_ptr<ITskDlg> ATskDlg)
    : TDidYouKnowManager(std::move(ATskDlg), QDateTime::currentDateTime())
{}

// The moment is fixed here and used for the conditions as well as the stored dates, so later calls
// on the same manager still work with it. Passing ANow allows a chosen moment instead of the
// clock.
TDidYouKnowManager::TDidYouKnowManager(std::shared_ptr<ITskDlg> ATskDlg, const QDateTime &ANow)
    : FNow(ANow), FTskDlg(std::move(ATskDlg))
{}

void TDidYouKnowManager::SetIni(std::shared_ptr<IVeskIni> AIni)
{
    // Passing null removes the persistence again, which turns the three Call methods into no-ops.
    FDidYouKnowPersistence = AIni ? std::make_shared<TDidYouKnowPersistence>(std::move(AIni))
                                  : nullptr;
}

std::unique_ptr<TDidYouKnowHelper> TDidYouKnowManager::helfer() const
{
    // Built anew for each call, but sharing the manager's persistence and moment.
    return std::make_unique<TDidYouKnowHelper>(FDidYouKnowPersistence, FNow);
}

void TDidYouKnowManager::CallUnconditional(QObject *AOwner, TDidYouKnowType AType)
{
    // LastDidYouKnow is a marker without texts, so it must not reach the dialog. In spite of the
    // name, a missing dialog or ini object also ends the call, silently.
    if (!FTskDlg || !FDidYouKnowPersistence || AType == TDidYouKnowType::LastDidYouKnow)
        return;
    const TDidYouKnowTexte t = DidYouKnowTexte(AType);
    // The dialog's answer becomes the ShowAgain flag, so nothing is stored until the dialog has
    // returned.
    const bool nochmal = FTskDlg->TDDidYouKnow(AOwner, t.Titel, t.HilfeThema, t.Text);
    const double jetzt = tage(FNow);
    // Set for tips requested directly too, so these also restart the pause that CallSporadic waits
    // for.
    FDidYouKnowPersistence->SetLastSporadic(jetzt);
    FDidYouKnowPersistence->Set_ShowAgain(AType, nochmal);
    FDidYouKnowPersistence->Set_LastShown(AType, jetzt);
}

void TDidYouKnowManager::CallConditional(QObject *AOwner, TDidYouKnowType AType)
{
    if (!FDidYouKnowPersistence)
        return;
    // A request for one particular tip skips the time of day and the pause and checks availability
    // alone. Unlike CallSporadic it tells the user when the tip cannot be shown.
    if (helfer()->IstVerfuegbar(AType))
        CallUnconditional(AOwner, AType);
    else
        MeldungFehler(QStringLiteral("Funktion ist nicht verfügbar."));
}

void TDidYouKnowManager::CallSporadic(QObject *AOwner)
{
    if (!FDidYouKnowPersistence)
        return;
    const auto h = helfer();
    // The order matters: JetztSporadisch looks at the first entry alone, so the list has to be
    // filtered and sorted before.
    const TDidYouKnowType t = h->JetztSporadisch(h->SortierteTypenNachDatum(h->VerfuegbareTypen()));
    if (t != TDidYouKnowType::LastDidYouKnow)
        CallUnconditional(AOwner, t);
}

void RegistriereDidYouKnow()
{
    // The dialog is resolved when the factory runs, not at registration, so ITskDlg has to be
    // known to the container by then. The new manager has no ini object yet and needs SetIni
    // before it shows anything.
    GlobalDiContainer.RegisterType<IDidYouKnowManager>(
        [] { return std::make_shared<TDidYouKnowManager>(GlobalDiContainer.Resolve<ITskDlg>()); });
    GlobalDiContainer.Build();
}
