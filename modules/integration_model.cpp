/*
 * Builds the list of integrated components shown to the user and runs the online steps that find,
 * load and import newer ones. ListeAufbauen is where the parts meet: entries come from the
 * registry, file states from GlobalInst, dates from the installed .inf files and newest versions
 * from ModuleInf. A second path leads from AlleKomponentenDesProduktesHinzu through Vormerken and
 * sorts a product's components into a visible and an invisible list.
 */
#include "modules/integration_model.h"

#include "core/program_state.h"
#include "core/string_lists.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/work_catalogue.h"
#include "modules/component_installer.h"
#include "modules/component_registry.h"
#include "modules/download_file.h"
#include "modules/online_module_list.h"
#include "modules/online_program_update.h"
#include "modules/protocol.h"
#include "modules/update_package.h"

#include <QDir>

TKpvAlle GlobalKpvAlle;

namespace {

void einbProtokoll(const QString &S)
{
    if (GlobalProtokoll)
        GlobalProtokoll->Add(S);
}

// The entry of the descriptor table with that component name; null when the
// table does not know it (its lookups answer row 0 then).
const TBibDesc *einbDescZuName(const QString &Name)
{
    const TBibDesc *d = GlobalDescHandler->SucheDescAnhandKompname(Name);
    // Case is ignored in this check, while TEinbIni::HoleSprachkomponenten demands the exact
    // spelling.
    if (!d || Name.isEmpty() || d->Kompname.compare(Name, Qt::CaseInsensitive) != 0)
        return nullptr;
    return d;
}

// One name a line, in the online folder; an empty list gives an empty file.
void einbLogSchreiben(const QString &Datei, const QStringList &Zeilen)
{
    // File names are appended directly to this path, here as in the constructor and
    // HandleOnlineData, so OnlineOrdner has to return it with the closing separator.
    const QString ordner = OnlineOrdner();
    if (ordner.isEmpty())
        return;
    QDir().mkpath(ordner);
    VStringList l;
    l.AddStrings(Zeilen);
    l.SaveToFile(ordner + Datei);
}

} // namespace

QString EinbindungText(int32_t Nr)
{
    QString t = holeText(Nr);
    // A text that holeText does find takes precedence; the ones below are used only when TextFehlt
    // judges it missing. A number without a case returns what holeText gave.
    if (!TextFehlt(Nr, t))
        return t;
    switch (Nr) {
    case 3000017:
        return QStringLiteral("Es sind keine Textausgaben verfügbar. Der Datenträger ist kein "
                              "Produkt, das zur Einbindung vorgesehen ist.");
    case 3000029:
        return QStringLiteral(
            "Um die Produkte früherer Versionen weiter zu nutzen, binden Sie diese bitte erneut "
            "von ihren Datenträgern ein: Legen Sie den Datenträger ein und betätigen die "
            "entsprechende Schaltfläche. Um die Einbindung fertigzustellen, drücken Sie die "
            "Schaltfläche 'Schließen'.");
    case 3000040:
        return QStringLiteral("Durch die Einbindung des Produktes '%s' müssen sämtliche "
                              "Grunddaten aller anderen Produkte auf die Festplatte kopiert "
                              "werden. Durchführen?");
    case 120400200:
        return QStringLiteral("Name der eingebundenen Komponente");
    case 120400211:
        return QStringLiteral("Die Komponente wird vom Datenträger gelesen.");
    case 120400221:
        return QStringLiteral("Die Komponente liegt vollständig auf der Festplatte.");
    case 120400261:
        return QStringLiteral("Die Dateien der Komponente wurden nicht gefunden.");
    case 120400271:
        return QStringLiteral("Sprachkomponente");
    case 120400281:
        return QStringLiteral("Die Komponente ist ausgeschaltet. Klicken schaltet sie ein.");
    case 120400291:
        return QStringLiteral("Die Komponente ist eingeschaltet. Klicken schaltet sie aus.");
    case 120400301:
        return QStringLiteral("Programmkomponente");
    case 120400311:
        return QStringLiteral("Modul-/Produktkomponente");
    case 120400321:
        return QStringLiteral("Hilfe zu dieser Komponente anzeigen");
    case 120400331:
        return QStringLiteral("Zu dieser Komponente gibt es keine Hilfe.");
    case 120400400:
        return QStringLiteral("Textkomponenten");
    case 120400401:
        return QStringLiteral("Sprachkomponenten");
    case 120400402:
        return QStringLiteral("Programmkomponenten");
    case 120400403:
        return QStringLiteral("Modul-/Produktkomponenten");
    case 120400410:
        return QStringLiteral(
            "Um ein weiteres Produkt einzubinden, legen Sie den Datenträger ein und betätigen "
            "die entsprechende Schaltfläche. Um die Einbindung fertigzustellen, drücken Sie die "
            "Schaltfläche 'Schließen'.");
    case 120400430:
        return QStringLiteral("Hier sehen Sie bereits eingebundene Komponenten.");
    case 120400902:
        return QStringLiteral("Die Komponente liegt im ersten weiteren Datenverzeichnis.");
    case 120400903:
        return QStringLiteral("Die Komponente liegt im zweiten weiteren Datenverzeichnis.");
    case 120400904:
        return QStringLiteral("Die Komponente liegt teils auf der Festplatte, teils auf dem "
                              "Datenträger.");
    default:
        return t;
    }
}

// --- data --------------------------------------------------------------------

TEinbindungData::TEinbindungData(QObject *AOwner) : Owner(AOwner) {}

// --- offered components --------------------------------------------------------

bool TEinbindungKomponenten::Sichtbar(int Art, int32_t BibNr) const
{
    // Type 0 is visible without further tests. Other types need one of the listed numbers or a
    // product whose list begins with 40288: 40410 passes by the range, 40500 only with such a
    // product. AktuelleTxAus is null again once AlleKomponentenDesProduktesHinzu has returned, and
    // the last test fails then.
    if (Art == 0)
        return true;
    if (BibNr == 30050 || BibNr == 30052 || BibNr == 40329 || (BibNr >= 40407 && BibNr <= 40426))
        return true;
    return AktuelleTxAus && AktuelleTxAus[0] == 40288;
}

void TEinbindungKomponenten::Vormerken(int32_t BibNr)
{
    const TBibDesc *d = GlobalDescHandler->BibDescOderNull(BibNr);
    if (!d)
        return;
    // A known component goes to one of the two lists. An invisible one is also passed to
    // AlteTextausgabenLoeschen, even when the list already holds it.
    if (Sichtbar(KomponentenTyp(d->Kompname), BibNr)) {
        RegistrierbarSichtbar.AddWennNichtDrin(d);
    } else {
        RegistrierbarUnsichtbar.AddWennNichtDrin(d);
        if (GlobalInst)
            GlobalInst->AlteTextausgabenLoeschen(Owner, d->Kompname);
    }
}

// --- product components and entries ----------------------------------------------

void TEinbindungWasWeissIch::AlleKomponentenDesProduktesHinzu(const TProduktInfo &Info)
{
    if (!GlobalProductHandler)
        return;
    // The guard sets AktuelleTxAus back to null on every way out, exceptions included. Sichtbar
    // reads the pointer through Vormerken during the loop; without the reset a later call would
    // judge visibility by the previous product.
    struct Aufraeumen {
        const int32_t *&Zeiger;
        ~Aufraeumen() { Zeiger = nullptr; }
    } aufraeumen{AktuelleTxAus};
    AktuelleTxAus = GlobalProductHandler->HoleProduktTextausgaben(Info);
    if (!AktuelleTxAus)
        return;
    // The number array is terminated by 0.
    for (const int32_t *p = AktuelleTxAus; *p != 0; ++p) {
        Vormerken(*p);
        const TBibDesc *d = GlobalDescHandler->BibDescOderNull(*p);
        // Type 2 components go to AlteTextausgabenLoeschen whether visible or not; Vormerken does
        // this for invisible ones only.
        if (d && KomponentenTyp(d->Kompname) == 2 && GlobalInst)
            GlobalInst->AlteTextausgabenLoeschen(Owner, d->Kompname);
    }
}

void TEinbindungWasWeissIch::Registrierbar_Clear()
{
    RegistrierbarSichtbar.Clear();
    RegistrierbarUnsichtbar.Clear();
}

void TEinbindungWasWeissIch::KomponenteFuerListeVorbereiten(
    const QString &Komponente, TTextKomponenteDateiZustand &Speicherort, bool &fEnabled,
    TKompItemMark &CEnabled)
{
    // Types 1 to 3 get a fixed place and no mark. They return before the file check, so they have
    // no influence on the data flags.
    switch (KomponentenTyp(Komponente)) {
    case 1:
        Speicherort = icXLg;
        CEnabled = markNil;
        return;
    case 2:
        Speicherort = icXPg;
        CEnabled = markNil;
        return;
    case 3:
        Speicherort = icMod;
        CEnabled = markNil;
        return;
    default:
        break;
    }
    Speicherort = GlobalInst ? GlobalInst->PruefeDateienUeberall(Komponente) : icNix;
    // The flags are only lowered here, so a single component can decide for the whole list. One
    // found nowhere clears both, one with state icCD clears only DatenkomplettOhneCD. Without
    // GlobalInst the state is icNix, which clears both.
    if (Speicherort == icNix) {
        DatenkomplettMitCD = false;
        DatenkomplettOhneCD = false;
    } else if (Speicherort == icCD) {
        DatenkomplettOhneCD = false;
    }
    CEnabled = fEnabled ? mark1 : mark0;
}

bool TEinbindungWasWeissIch::HatHilfe(const TKompListeItem &Item) const
{
    return DescIst(Item.BibDesc, tisHilfeStd);
}

QString TEinbindungWasWeissIch::ViewText(const TKompListeItem &Item) const
{
    if (!Item.BibDesc)
        return QString();
    QString s = Item.BibDesc->Kompname + QStringLiteral(": ") + Item.BibDesc->Langname();
    if (Item.OnlineState == TKompItemOnline::updateAvailable)
        s += QStringLiteral(" (u)");
    return s;
}

// --- online --------------------------------------------------------------------

TEinbindungOnline::TEinbindungOnline(QObject *AOwner)
    : TEinbindungWasWeissIch(AOwner),
      ModuleInf(std::make_unique<TModuleInf>(
          OnlineDateiLesen(OnlineOrdner() + QString::fromLatin1(kOnlineModullisteDatei)))),
      KpvAll(GlobalKpvAlle)
{}

TEinbindungOnline::~TEinbindungOnline() = default;

void TEinbindungOnline::UpdateOnlineState()
{
    for (int i = 0; i < KompListeAnzeige.Count(); ++i) {
        // GetBibDesc comes first because it may store a missing descriptor in the entry. A copy
        // taken earlier would still hold the null pointer, and SetItems would write that back.
        const TBibDesc *d = KompListeAnzeige.GetBibDesc(i);
        TKompListeItem e = KompListeAnzeige.GetItems(i);
        const QString neu = d ? ModuleInf->NewestVersion(d->Kompname) : QString();
        // Comparing as text works because dates of the form yyyy-mm-dd sort by time. An empty
        // newest version is never greater and leaves the entry at Default; an empty FileDate is
        // less than any non-empty version, so the entry is marked as updatable.
        e.OnlineState = QString::compare(neu, e.FileDate) > 0 ? TKompItemOnline::updateAvailable
                                                              : TKompItemOnline::Default;
        KompListeAnzeige.SetItems(i, e);
    }
}

int TEinbindungOnline::DownloadModuleInf()
{
    // The leading :: is needed, since the member of the same name hides the free function.
    return ::DownloadModuleInf(Owner, *ModuleInf) ? 1 : 0;
}

void TEinbindungOnline::HandleOnlineProg(bool &AUpdateRequiered)
{
    // Set first so that the caller has a defined answer even if the check leaves the flag alone.
    AUpdateRequiered = false;
    CheckProgramUpdate(Owner, *ModuleInf, AUpdateRequiered);
}

bool TEinbindungOnline::HandleOnlineKpvShop(QObject *AOwner, QString & /*Ergebnis*/,
                                            TKompListeEx &KpvKomponenten)
{
    einbProtokoll(QStringLiteral("Mit Shop verbinden."));
    const IKpvComponents namen = KpvAll ? KpvAll(AOwner) : IKpvComponents();
    const QStringList liste = namen ? *namen : QStringList();
    // Written before the test for an empty list, so an empty answer also replaces the previous
    // log.
    einbLogSchreiben(QStringLiteral("webshopmodules.log"), liste);
    if (liste.isEmpty())
        return false;
    einbProtokoll(QStringLiteral("Komponenten eintragen."));
    // Unknown names are only logged. The result is true as soon as the shop named anything, even
    // if none of it could be entered.
    for (const QString &name : liste) {
        if (const TBibDesc *d = einbDescZuName(name))
            KpvKomponenten.AddWennNichtDrin(d);
        else
            einbProtokoll(QStringLiteral("Fehler: Komponente \"") + name
                          + QStringLiteral("\" nicht gefunden!"));
    }
    return true;
}

bool TEinbindungOnline::HandleOnlineData(QString &Ergebnis, TKompListeEx & /*KpvKomponenten*/)
{
    const TEinbIni *ini = EinbIni();
    const QString daten = ini ? ini->ComponentDirectory(exData) : GlobalState.GetDataVerz();
    QStringList kandidaten;
    if (const IEinbindungsdaten eintraege = HoleEinbindungsdaten()) {
        for (const TEinbindungsdatum &e : *eintraege) {
            const QString neu = ModuleInf->NewestVersion(e.Komponente);
            if (neu.isEmpty())
                continue;
            // Folder and .inf file use the name cut to kKompnameMax characters, while the lookups
            // in ModuleInf take the full name.
            const QString k = e.Komponente.left(kKompnameMax);
            const QString installiert = VersionsdatumText(
                InstallierteVersion(OrdnerUnter(daten, k), k + QStringLiteral(".inf")));
            // An empty installed version sorts before any non-empty one, so such a component
            // becomes a candidate too.
            if (QString::compare(installiert, neu) < 0)
                kandidaten << ModuleInf->NewestUpdateFile(e.Komponente);
        }
    }
    einbLogSchreiben(QStringLiteral("possiblemodules.log"), kandidaten);
    if (kandidaten.isEmpty()) {
        einbProtokoll(QStringLiteral("Ihre Textausgaben sind auf dem neusten Stand."));
        return false;
    }
    einbProtokoll(QStringLiteral("Es sind folgende Updates verfügbar:"));
    for (const QString &f : kandidaten)
        einbProtokoll(QStringLiteral("- ") + f);
    einbProtokoll(QStringLiteral("Updates werden abgeholt."));

    const QString ordner = OnlineOrdner();
    QStringList dateien;
    bool weiter = true;
    for (const QString &f : kandidaten) {
        // The names come from the server: one that could leave the online
        // folder is neither loaded nor imported.
        if (!IstSichererDateiname(f)) {
            if (GlobalProtokoll)
                GlobalProtokoll->AddEx(QStringLiteral("Fehler: ungültiger Dateiname "), f);
            weiter = false;
            continue;
        }
        // The path is added before weiter is tested: after a failed load nothing more is fetched,
        // yet the remaining accepted names still go to UpdatePaketeEinspielen. If the second of
        // three loads fails, the third is not attempted and dateien still holds three paths.
        dateien << ordner + f;
        if (!weiter)
            continue;
        // GlobalDownload answers true when the file was not loaded.
        if (!GlobalDownload
            || GlobalDownload(Owner, QStringLiteral("http://") + ModuleInf->Place() + f,
                              ordner + f))
            weiter = false;
    }
    const bool ok = UpdatePaketeEinspielen(dateien, Ergebnis);
    einbProtokoll(Ergebnis);
    return ok;
}

// --- the shown list ------------------------------------------------------------

void TEinbindung::EinEintrag(const QString &Komponente, const TBibDesc *Desc, bool Fix,
                             bool fEnabled, QStringList &Items)
{
    TTextKomponenteDateiZustand ort = icUndef;
    TKompItemMark mark = markNil;
    KomponenteFuerListeVorbereiten(Komponente, ort, fEnabled, mark);
    const QString datum = VersionsdatumText(InstallierteVersion(
        OrdnerUnter(GlobalState.GetDataVerz(), Komponente), Komponente + QStringLiteral(".inf")));
    KompListeAnzeige.AddWennNichtDrin(Desc, mark, ort, datum, Fix);
    // Only a placeholder; ListeAufbauen refills Items through InStringliste after sorting and
    // filtering.
    Items << QString();
}

void TEinbindung::ListeFuellen(QStringList &Items)
{
    const IEinbindungsdaten eintraege = HoleEinbindungsdaten();
    if (!eintraege)
        return;
    // Entries whose name has no descriptor are left out, and so do not affect the data flags
    // either.
    for (const TEinbindungsdatum &e : *eintraege)
        if (const TBibDesc *d = einbDescZuName(e.Komponente))
            EinEintrag(e.Komponente, d, false, e.Enabled, Items);
}

void TEinbindung::ListeAufbauen(bool Alle, QStringList &Items)
{
    // The order matters. The flags start as true because ListeFuellen can only lower them. The
    // headers must be in before Sort puts them at the head of their groups. UpdateOnlineState must
    // precede Filter, which copies the entries, or the filtered ones would lack the new state.
    // Filter also replaces the old filtered array, which Clear leaves in place, and InStringliste
    // then reads the new one.
    DatenkomplettMitCD = true;
    DatenkomplettOhneCD = true;
    Items.clear();
    KompListeAnzeige.Clear();
    ListeFuellen(Items);
    KompListeAnzeige.AddSpecial();
    KompListeAnzeige.Sort();
    UpdateOnlineState();
    KompListeAnzeige.Filter(!Alle);
    KompListeAnzeige.InStringliste(Items);
}
