/*
 * Carries out the integration dialog's actions on the component lists held in EB. A run from a
 * medium finds the product by its marker file, lets EB collect the components, asks for a choice,
 * then registers each chosen component and copies it where wanted. The online run loads the module
 * list first and then goes through program, shop and data in that order. Failures travel mostly
 * through the shared last error rather than through return values, so the places where a run
 * clears, tests and shows it are part of its logic. The dialog's callbacks may be unset; each is
 * tested before it is called.
 */
#include "modules/integration_runs.h"

#include "core/configuration_record.h"
#include "core/language.h"
#include "core/message_dialogs.h"
#include "core/program_report.h"
#include "core/program_state.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "core/vocabulary/work_catalogue.h"
#include "modules/component_registry.h"
#include "modules/media.h"
#include "modules/online_addresses.h"
#include "modules/product_handler.h"
#include "modules/protocol.h"
#include "modules/text_generation_periodical.h"
#include "textengine/format/file_access.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Without a settings file only exData has a folder to fall back on; another index then gives an
// empty string.
QString einbLaufKomponentenOrdner(TBibPfadeIndex Index)
{
    if (const TEinbIni *ini = EinbIni())
        return ini->ComponentDirectory(Index);
    return Index == exData ? GlobalState.GetDataVerz() : QString();
}

// icHdCd does not count as being on the hard disk, so a run limited to components not yet there
// still handles such an entry.
bool einbLaufAufHd(TTextKomponenteDateiZustand Ort)
{
    return Ort == icHd || Ort == icHd1 || Ort == icHd2;
}

// Either sign is enough: the separator state, or a number from 90000 to 90099. An entry numbered
// 90100 is a header only if its state is icTrenn.
bool einbLaufKopfzeile(const TKompListeItem &E)
{
    return E.Speicherort == icTrenn || (E.BibNr() >= 90000 && E.BibNr() <= 90099);
}

// A folder that holds any entry: the medium is in the drive.
bool einbLaufLaufwerkDa(const QString &Laufwerk)
{
    // QDir takes an empty path for the current directory, which could pass for a filled medium, so
    // an empty name is turned away first.
    if (Laufwerk.isEmpty())
        return false;
    const QDir d(resolveFileName(Laufwerk));
    return d.exists() && !d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty();
}

// The file a failed registration names: the settings file, else the component.
QString einbLaufEinstellungsdatei(const QString &Komponente)
{
    return GlobalState.IniDatei.isEmpty() ? Komponente : GlobalState.IniDatei;
}

} // namespace

TEinbindungsSpalte EinbindungsSpalteBei(int X, int ListboxDrawWidth)
{
    // With a width of 300, x from 0 to 15 is the mark, 16 to 32 the storage place, 284 to 299 the
    // help; the rest, also x from 300 on, is text. The left columns are tested first and so win in
    // a very narrow list, and a negative x falls to the mark.
    if (X < 16)
        return TEinbindungsSpalte::Markierung;
    if (X <= 32)
        return TEinbindungsSpalte::Speicherort;
    if (X >= ListboxDrawWidth - 16 && X < ListboxDrawWidth)
        return TEinbindungsSpalte::Hilfe;
    return TEinbindungsSpalte::Text;
}

void TEinbindungsLaeufe::aktualisieren()
{
    if (Aktualisieren)
        Aktualisieren();
}

bool TEinbindungsLaeufe::ausgewaehlt(int Zeile)
{
    // Without the callback no line counts as selected, so runs bound to the selection do nothing.
    return ZeileAusgewaehlt && ZeileAusgewaehlt(Zeile);
}

bool TEinbindungsLaeufe::IstAktuelleSprachkomponente(const QString &Komponente)
{
    // Case is ignored: with the language code "de", both "XLgde" and "xlgDE" match.
    return Komponente.compare(QStringLiteral("XLg") + TLowLang::Sprachkuerzel, Qt::CaseInsensitive)
           == 0;
}

// The first product in the handler's order whose marker is a regular file wins. Products without a
// marker name are passed over, as an empty name could not identify a medium. The result is an
// index into GlobalProductHandler.
int TEinbindungsLaeufe::ProduktAufMedium(const QString &Laufwerk)
{
    if (!GlobalProductHandler || Laufwerk.isEmpty())
        return -1;
    for (int i = 0; i < GlobalProductHandler->GetCount(); ++i) {
        const QString marker = GlobalProductHandler->Get_MhCheckfile(i);
        if (!marker.isEmpty() && QFileInfo(MarkerPfad(Laufwerk, marker)).isFile())
            return i;
    }
    return -1;
}

// Gives false only when ProduktdatenAufFestplatte was turned down. A medium without a known
// product brings the message but still gives true, so CdRomEinbinden goes on to the version
// comparison.
bool TEinbindungsLaeufe::VomLaufwerkEinbinden(const QString &Laufwerk)
{
    VorfuehrungenKopieren(Laufwerk);
    LoescheFehler();
    // Set even when no product is found: EinbindenKomponente and AktualisierenVomMedium read the
    // medium from here later.
    EB.ZuletztGeprueftesLaufwerk = Laufwerk;
    EB.Registrierbar_Clear();
    const int nr = einbLaufLaufwerkDa(Laufwerk) ? ProduktAufMedium(Laufwerk) : -1;
    if (nr < 0)
        ZeigeMeldung(EB.Owner, 2, 0, QString(), EinbindungText(3000017));
    bool ok = true;
    TProduktInfo info;
    EB.ProduktBezeichnung.clear();
    if (nr >= 0) {
        // The name has to be in place before ProduktdatenAufFestplatte runs, because its question
        // to the user contains it.
        EB.ProduktBezeichnung = GlobalProductHandler->Get_MhName(nr);
        GlobalProductHandler->HoleProduktDaten(nr, info);
        EB.AktProduktInfoFlags = info.piFlags;
        // A refusal here changes only the return value; the product's components are still
        // collected and offered below.
        if (info.piFlags.test(CDTypNeu) && !ProduktdatenAufFestplatte())
            ok = false;
        EB.AlleKomponentenDesProduktesHinzu(info);
    }
    if (SchaltflaechenSetzen)
        SchaltflaechenSetzen();
    if (nr >= 0)
        AuswahlUndEinbinden(EB.ProduktBezeichnung);
    return ok;
}

// mrYes integrates the whole list, mrNo only the selected entries, and any other answer none. Zero
// leaves at once without rebuilding the shown list; the other answers, a cancellation included,
// rebuild it.
int TEinbindungsLaeufe::AuswahlUndEinbinden(const QString &Produkt)
{
    int antwort = mrYes;
    // In a set-up run the answer stays mrYes, so everything is integrated without a question.
    // CdRomEinbinden raises isBitBtnCClickDone at its end, so from the next run on the user is
    // asked.
    const bool automatisch = (Trigger.SetupSofortPruefen || Trigger.SetupUpdate)
                             && !EB.isBitBtnCClickDone;
    if (!automatisch)
        antwort = EinbindungsAuswahl
                      ? EinbindungsAuswahl(EB.Owner, EB.RegistrierbarSichtbar, Produkt)
                      : mrCancel;
    if (antwort == 0)
        return 0;
    if (antwort == mrYes)
        GewaehlteEinbinden(true, EB.RegistrierbarSichtbar);
    else if (antwort == mrNo)
        GewaehlteEinbinden(false, EB.RegistrierbarSichtbar);
    aktualisieren();
    return antwort;
}

// Works in two passes: first the offered list, filtered by the choice, then the hidden components,
// which are all integrated. A cancellation in the first pass also skips the second.
void TEinbindungsLaeufe::GewaehlteEinbinden(bool Alle, TKompListeEx &Liste)
{
    bool abgebrochen = false;
    // An error of one component is shown before the next one starts, so
    // that none is lost; a cancellation ends the run.
    const auto nachKomponente = [&] {
        if (HoleFehler() == feAbgebrochen) {
            abgebrochen = true;
            return;
        }
        if (HoleFehler() != 0)
            ZeigeUndLoescheFehler(EB.Owner);
    };
    for (int i = 0; i < Liste.Count() && !abgebrochen; ++i) {
        const TBibDesc *d = Liste.GetBibDesc(i);
        if (!d)
            continue;
        // Components whose name starts with Y are taken even when the user did not select them.
        if (Liste.Get_Selected(i) || d->Kompname.startsWith(QLatin1Char('Y')) || Alle) {
            // The error must be cleared for each component: EinbindenKomponente skips its optional
            // copy while one is set, and the check afterwards would blame this component for an
            // older failure.
            LoescheFehler();
            EinbindenKomponente(*d, true, 1);
            nachKomponente();
        }
    }
    for (int i = 0; i < EB.RegistrierbarUnsichtbar.Count() && !abgebrochen; ++i) {
        const TBibDesc *d = EB.RegistrierbarUnsichtbar.GetBibDesc(i);
        if (!d)
            continue;
        LoescheFehler();
        EinbindenKomponente(*d, false, 0);
        nachKomponente();
    }
    // Drops a pending feAbgebrochen, so a cancelled run ends without a message. What is shown at
    // the end can thus only come from the language reload or the refresh.
    LoescheFehler();
    SpracheNeuLaden();
    aktualisieren();
    ZeigeUndLoescheFehler(EB.Owner);
}

// Registers first and touches files only after that succeeded. Durchgang is 1 for the offered list
// and 0 for the hidden one; Gezeigt permits the optional copy at the end.
void TEinbindungsLaeufe::EinbindenKomponente(const TBibDesc &Desc, bool Gezeigt, int Durchgang)
{
    // The supplement run clears the last error before it returns, so a failure there does not keep
    // the component from being registered below.
    if (Desc.BibNr == 30050 && Durchgang == 1)
        PeriodischesUpdateEinbinden(EB.ZuletztGeprueftesLaufwerk);
    const QString name = Desc.Kompname;
    // A registration that did not reach the settings file is reported, not
    // taken for done.
    if (!KomponenteEintragen(name)) {
        SetzeFehlerMitText(feSchreibfehler, einbLaufEinstellungsdatei(name));
        return;
    }
    // Components of type 2 need nothing beyond the registration, and without an installer no files
    // can be handled.
    if (KomponentenTyp(name) == 2 || !GlobalInst)
        return;
    const bool kopieren = GlobalInst->Kopieren(name);
    bool kopiert = false;
    if (kopieren)
        kopiert = GlobalInst->KomponenteVerschieben(EB.Owner, ZuHd, name);
    // When a copy was wanted but failed, the old text editions stay. They go after a successful
    // copy, or when no copy was wanted.
    if (!kopieren || kopiert)
        GlobalInst->AlteTextausgabenLoeschen(EB.Owner, name);
    // The optional copy is left to offered components that have no error and were not already
    // meant to be copied above.
    if (Gezeigt && HoleFehler() == 0 && !kopieren)
        KopierenWennPlatz(Desc);
}

void TEinbindungsLaeufe::KopierenWennPlatz(const TBibDesc &Desc)
{
    if (!GlobalInst)
        return;
    const QString name = Desc.Kompname;
    QStringList liste;
    GlobalInst->LeseDateienAusInf(name, liste);
    // The case of the folders stays: this file system tells cases apart.
    const QString ziel = TInst::ZielVerzeichnis(name);
    const QString quelle = GlobalInst->QuellKompVerzeichnis(name);
    int64_t bedarf = 0, gesamt = 0, frei = 0;
    GlobalInst->PlatzbedarfListe(quelle, ziel, liste, bedarf, gesamt, frei);
    // An exact fit is enough: a need of 40 with 40 free copies, 39 free does not, and a need of 0
    // has nothing to copy. Otherwise the component stays where it is, and an error left by the
    // measuring is cleared, since this copy is only a convenience.
    if (frei >= bedarf && bedarf > 0)
        GlobalInst->KomponenteVerschieben(EB.Owner, ZuHd, name);
    else
        LoescheFehler();
}

// Gives false only when the user does not agree to the copying. The question comes up only while
// DatenkomplettOhneCD is lowered; otherwise just setup.ini is brought over.
bool TEinbindungsLaeufe::ProduktdatenAufFestplatte()
{
    if (!EB.DatenkomplettOhneCD) {
        if (FrageJaNeinText(EB.Owner,
                            SprachtextFormat(EinbindungText(3000040), EB.ProduktBezeichnung))
            != mrYes)
            return false;
        // Without an installer or the requested medium the method leaves with true, and neither
        // the components nor setup.ini are copied.
        if (!GlobalInst || !GlobalInst->VerlangeCD(EB.Owner, 3000027, 12101, true))
            return true;
        // Takes the lines of the filtered list regardless of selection, but leaves out those
        // already on the hard disk.
        AusgewaehlteVerschieben(true, ZuHd, true);
        aktualisieren();
    }
    const QString quelle = resolveFileName(
        OrdnerUnter(GlobalState.folder(vt9Quell), QStringLiteral("setup.ini")));
    const QString prg = GlobalState.folder(vt3ZielPrg);
    if (!prg.isEmpty() && QFileInfo(quelle).isFile())
        DateiKopieren(quelle, OrdnerUnter(prg, QStringLiteral("setup.ini")));
    return true;
}

// Compares the version in each component's .inf file on the disk and on the medium, and copies
// only where the disk is behind: 1.2 against 1.3 is copied, equal versions are not. Unlike the
// runs on the selection, it walks the full list, including entries the filter hides.
void TEinbindungsLaeufe::AktualisierenVomMedium(bool NurUnvollstaendige)
{
    const QString laufwerk = EB.ZuletztGeprueftesLaufwerk;
    for (int i = 0; !laufwerk.isEmpty() && i < EB.KompListeAnzeige.Count(); ++i) {
        const TBibDesc *d = EB.KompListeAnzeige.GetBibDesc(i);
        const TKompListeItem e = EB.KompListeAnzeige.GetItems(i);
        if (!d || d->BibNr >= 90000 || d->Kompname.isEmpty())
            continue;
        const QString name = d->Kompname;
        // Names starting with X are left out of the normal update but not of the run for
        // incomplete components.
        if (!NurUnvollstaendige && name.startsWith(QLatin1Char('X')))
            continue;
        if (NurUnvollstaendige && einbLaufAufHd(e.Speicherort))
            continue;
        // The installed version must be read where the component really lies, so the two
        // alternative places have their own folders; all other states look in exData.
        const TBibPfadeIndex wo = e.Speicherort == icHd1   ? exAlt1
                                  : e.Speicherort == icHd2 ? exAlt2
                                                           : exData;
        const QString inf = name + QStringLiteral(".inf");
        const double installiert = InstallierteVersion(
            OrdnerUnter(einbLaufKomponentenOrdner(wo), name), inf);
        const double medium = InstallierteVersion(
            resolveFileName(OrdnerUnter(laufwerk + TInst::QuellKompStammVerzeichnis(name), name)),
            inf);
        // A failed copy ends the loop, but the fonts below are still brought over.
        if (installiert < medium && GlobalInst
            && !GlobalInst->KomponenteVerschieben(EB.Owner, ZuHd, name))
            break;
    }
    // The fonts come from the installation source, not from the medium examined last, so this part
    // runs even when laufwerk is empty.
    const QString fonts = resolveFileName(
        OrdnerUnter(GlobalState.folder(vt9Quell), QStringLiteral("Fonts")));
    const QString ziel = GlobalState.folder(vt2FontWork);
    if (!ziel.isEmpty() && !GlobalState.folder(vt9Quell).isEmpty() && QFileInfo(fonts).isDir()) {
        DateienKopieren(QStringLiteral("*.ttf"), fonts, ziel);
        DateienKopieren(QStringLiteral("*.sfz"), fonts, ziel);
    }
}

// Moves components to Ziel, which may also be the trash, as Loeschen uses it. Names starting with
// X or Y are passed over even with Alle. The first error ends the run and stays set for the caller
// to show.
void TEinbindungsLaeufe::AusgewaehlteVerschieben(bool Alle, TInstZiel Ziel, bool NurNichtAufHd)
{
    const int n = EB.KompListeAnzeige.FilteredCount();
    if (n == 0)
        return;
    // Open works would hold on to files that are about to move. They are not reopened here;
    // AufFestplatte does that after its refresh.
    if (HierBibelnFree)
        HierBibelnFree();
    // The index counts filtered entries because the dialog's selection counts shown lines; the
    // list must not be rebuilt inside this loop, or the two would no longer match.
    for (int i = 0; i < n; ++i) {
        const TKompListeItem e = EB.KompListeAnzeige.GetFilteredItems(i);
        if (NurNichtAufHd && einbLaufAufHd(e.Speicherort))
            continue;
        // The group headers are no components.
        if (!e.BibDesc || einbLaufKopfzeile(e))
            continue;
        const QString name = e.BibDesc->Kompname;
        if ((Alle || ausgewaehlt(i)) && !name.startsWith(QLatin1Char('X'))
            && !name.startsWith(QLatin1Char('Y')) && GlobalInst) {
            GlobalInst->KomponenteVerschieben(EB.Owner, Ziel, name);
            if (HoleFehler() != 0)
                break;
        }
    }
}

void TEinbindungsLaeufe::AufFestplatte(TInstZiel Ziel)
{
    AusgewaehlteVerschieben(false, Ziel, false);
    aktualisieren();
    ZeigeUndLoescheFehler(EB.Owner);
    if (HierInitBibMitPruefenObAlleDatenDa)
        HierInitBibMitPruefenObAlleDatenDa();
}

void TEinbindungsLaeufe::Loeschen()
{
    LoescheFehler();
    // The selection belongs to the list as it is now.
    QStringList austragen;
    for (int i = 0; i < EB.KompListeAnzeige.FilteredCount(); ++i) {
        const TKompListeItem e = EB.KompListeAnzeige.GetFilteredItems(i);
        if (!ausgewaehlt(i) || !e.BibDesc || einbLaufKopfzeile(e))
            continue;
        // The component of the interface language in use keeps its registration, even when its
        // line is selected.
        if (!IstAktuelleSprachkomponente(e.BibDesc->Kompname))
            austragen << e.BibDesc->Kompname;
    }
    // The files go first, by the selection still standing, and the settings entries follow.
    // Components starting with X or Y are only taken out of the settings, since the move passes
    // them over.
    AusgewaehlteVerschieben(false, ZuMuell, false);
    if (TEinbIni *ini = EinbIni())
        for (const QString &k : austragen)
            ini->DeleteComponent(k);
    // Shown before the refresh, so that errors of the deletion and errors of the rebuilding are
    // reported separately.
    ZeigeUndLoescheFehler(EB.Owner);
    aktualisieren();
    ZeigeUndLoescheFehler(EB.Owner);
}

void TEinbindungsLaeufe::PeriodischesUpdateEinbinden(const QString &Laufwerk)
{
    // Raises the dialog's counter by 1 and lowers it again in the destructor, so the two calls
    // balance even when an exception leaves the method. It keeps only a reference to the callback,
    // which must not be replaced during the run.
    struct Zaehler {
        const std::function<void(int)> &f;
        explicit Zaehler(const std::function<void(int)> &F) : f(F)
        {
            if (f)
                f(1);
        }
        ~Zaehler()
        {
            if (f)
                f(-1);
        }
    } zaehler(EinbindungZaehlen);
    LoescheFehler();
    if (HierBibelnFree)
        HierBibelnFree();
    if (GlobalProtokoll)
        GlobalProtokoll->CreateDialog(EB.Owner);
    // The copy shows its own errors; true means the user wants the texts rebuilt.
    if (ErgaenzungKopieren(EB.Owner, Laufwerk) && HoleFehler() == 0) {
        ModulAktualisieren(EB.Owner);
        if (GlobalLog)
            GlobalLog(QStringLiteral("Einbindung abgeschlossen"));
        if (GlobalProtokoll) {
            GlobalProtokoll->Invisible();
            GlobalProtokoll->ShowModal();
        }
    }
    ZeigeUndLoescheFehler(EB.Owner);
    if (GlobalProtokoll) {
        GlobalProtokoll->CloseDialog();
        // The dialog keeps a protocol window for its later runs.
        GlobalProtokoll->CreateDialog(EB.Owner);
        GlobalProtokoll->Invisible();
    }
    // EinbindenKomponente goes on with the registration after this run and should start without an
    // old error.
    LoescheFehler();
    if (HierInitBibMitPruefenObAlleDatenDa)
        HierInitBibMitPruefenObAlleDatenDa();
}

// Only registers the components and copies no files. A failure does not stop the remaining ones;
// the error is shown once, after the language reload and the refresh.
void TEinbindungsLaeufe::KomponentenUebernehmen(TKompListeEx &Liste)
{
    for (int i = 0; i < Liste.Count(); ++i) {
        const TBibDesc *d = Liste.GetBibDesc(i);
        if (!d)
            continue;
        if (!KomponenteEintragen(d->Kompname))
            SetzeFehlerMitText(feSchreibfehler, einbLaufEinstellungsdatei(d->Kompname));
        if (GlobalProtokoll)
            GlobalProtokoll->Add(QStringLiteral("- ") + d->Kompname);
    }
    SpracheNeuLaden();
    aktualisieren();
    ZeigeUndLoescheFehler(EB.Owner);
}

void TEinbindungsLaeufe::SpracheNeuLaden()
{
    // A copy, so that the reset below cannot change the code that is loaded again afterwards.
    const QString kuerzel = TLowLang::Sprachkuerzel;
    // Loading in the destructor puts the language back on every way out, also when the search for
    // language components throws. It refers to kuerzel, which therefore has to be declared before
    // it. An exception from the loading itself would end the program, as destructors do not let
    // one through.
    struct Laden {
        const QString &k;
        ~Laden() { SpracheLaden(k); }
    } laden{kuerzel};
    SpracheZuruecksetzen();
    SprachkomponenteErmitteln();
}

void TEinbindungsLaeufe::OnlineEinbinden()
{
    LoescheFehler();
    // This pointer serves the whole run, so GlobalProtokoll must not be replaced before the
    // closing step. It may be null; the run then goes on without a protocol.
    IProtokoll *p = GlobalProtokoll.get();
    const auto titel = [p](const QString &t) {
        if (p)
            p->SetProtokollTitel(t);
    };
    if (p) {
        p->Clear();
        p->Start(QStringLiteral("Protokoll - Online"), false);
        p->Visible();
    }
    titel(QStringLiteral("Programm-Update prüfen"));
    // Called on the normal way and before an exception is passed on, so the protocol is completed
    // in both cases.
    const auto ende = [&] {
        const QString fertig = QStringLiteral("Fertig. Sie können das Fenster jetzt schließen.");
        titel(fertig);
        if (p) {
            p->Replace(fertig);
            p->Invisible();
            p->ShowModal();
        }
    };
    try {
        if (EB.DownloadModuleInf() != 0) {
            if (p)
                p->Add(QStringLiteral("Es ist ein Fehler aufgetreten."));
        } else {
            bool registriert = false;
            EB.HandleOnlineProg(registriert);
            // A registered program update ends the program after the dialog.
            if (!registriert) {
                titel(QStringLiteral("Webshop ") + ShopName() + QStringLiteral(" prüfen."));
                if (HierBibelnFree)
                    HierBibelnFree();
                TKompListeEx kpv;
                QString ergebnis;
                // With the shop switched off or no configuration present, the exchange is not
                // called and kpv reaches the data updates untouched.
                if (GlobalState.FKfg && GlobalState.FKfg->GetBool(kbOnlineKpvUseShop)
                    && EB.HandleOnlineKpvShop(EB.Owner, ergebnis, kpv)) {
                    if (p)
                        p->Add(QStringLiteral("Komponenten vom Shop übernehmen."));
                    KomponentenUebernehmen(kpv);
                }
                titel(QStringLiteral("Daten-Updates prüfen"));
                if (EB.HandleOnlineData(ergebnis, kpv))
                    aktualisieren();
            }
        }
    } catch (...) {
        ende();
        throw;
    }
    ende();
}

void TEinbindungsLaeufe::CdRomEinbinden(const QString &Medium)
{
    // Medium counts only while no installation source is set; it then becomes the source. With a
    // source already there the argument has no effect, as the folder is read again below.
    if (GlobalState.folder(vt9Quell).isEmpty() && GlobalState.F)
        GlobalState.F->SetFolder(vt9Quell, Medium);
    if (VomLaufwerkEinbinden(GlobalState.folder(vt9Quell))) {
        AktualisierenVomMedium(false);
        aktualisieren();
    }
    EB.isBitBtnCClickDone = true;
}

// One fitting line among the selected ones is enough to raise a flag; unselected lines have no
// influence.
void TEinbindungsLaeufe::SchaltflaechenBerechnen(bool &Festplatte, bool &Loeschbar)
{
    Festplatte = false;
    Loeschbar = false;
    for (int i = 0; i < EB.KompListeAnzeige.FilteredCount(); ++i) {
        if (!ausgewaehlt(i))
            continue;
        const TKompListeItem e = EB.KompListeAnzeige.GetFilteredItems(i);
        if (e.Speicherort == icXPg || e.Speicherort == icTrenn)
            continue;
        // This and the test against icNix compare positions in the enumeration, so a new or moved
        // enumerator changes which entries the buttons apply to.
        if (e.BibDesc && e.Speicherort >= icHd1 && e.Speicherort <= icCD)
            Festplatte = true;
        const bool text = e.Speicherort <= icNix;
        // Fixed entries cannot be deleted. A language component is judged only by whether its
        // language is in use, which matches what Loeschen leaves registered.
        if (((text || e.Speicherort == icMod) && !e.Fix)
            || (e.Speicherort == icXLg && e.BibDesc
                && !IstAktuelleSprachkomponente(e.BibDesc->Kompname)))
            Loeschbar = true;
    }
}

bool TEinbindungsLaeufe::MarkierungUmschalten(int Zeile)
{
    if (Zeile < 0 || Zeile >= EB.KompListeAnzeige.FilteredCount())
        return false;
    TKompListeItem e = EB.KompListeAnzeige.GetFilteredItems(Zeile);
    // Only text components, type 0, that are not fixed can be switched; headers and program
    // modules are refused before the settings are touched.
    if (e.Fix || !e.BibDesc || e.Speicherort > icNix || KomponentenTyp(e.BibDesc->Kompname) != 0)
        return false;
    KomponenteUmschalten(e.BibDesc->Kompname);
    // The entry is a local copy and has to be written back. Any mark other than mark1 turns into
    // mark1, so the shown mark must agree with the settings beforehand.
    e.Mark = e.Mark == mark1 ? mark0 : mark1;
    EB.KompListeAnzeige.SetFilteredItems(Zeile, e);
    return true;
}

// Falls back to 120400200 wherever no particular hint applies: outside the list, over the text, or
// on a fixed mark. At x 20, an entry in state icCD gives 120400211.
int32_t TEinbindungsLaeufe::HinweisNummer(int Zeile, int X, int ListboxDrawWidth)
{
    if (Zeile < 0 || Zeile >= EB.KompListeAnzeige.FilteredCount())
        return 120400200;
    const TKompListeItem e = EB.KompListeAnzeige.GetFilteredItems(Zeile);
    switch (EinbindungsSpalteBei(X, ListboxDrawWidth)) {
    case TEinbindungsSpalte::Markierung:
        if (e.Fix || e.Mark == markNil)
            return 120400200;
        return e.Mark == mark1 ? 120400291 : 120400281;
    case TEinbindungsSpalte::Speicherort:
        switch (e.Speicherort) {
        case icHd:
            return 120400221;
        case icHd1:
            return 120400902;
        case icHd2:
            return 120400903;
        case icHdCd:
            return 120400904;
        case icCD:
            return 120400211;
        case icNix:
            return 120400261;
        case icXLg:
            return 120400271;
        case icXPg:
            return 120400301;
        case icMod:
            return 120400311;
        default:
            return 120400200;
        }
    case TEinbindungsSpalte::Hilfe:
        // A separator gets the general hint, while other entries are told apart by whether EB
        // finds help for them.
        if (e.Speicherort == icTrenn)
            return 120400200;
        return EB.HatHilfe(e) ? 120400321 : 120400331;
    case TEinbindungsSpalte::Text:
        break;
    }
    return 120400200;
}
