// The requests of subsystems that this program does not have yet: each
// shows or logs that it is not available, and is replaced here when its
// subsystem arrives.
#include "shell/ui/main_form_logic.h"

#include "bibhandler/export/word_processor_transfer.h"
#include "bibhandler/handler/bib_handler.h"
#include "core/configuration_io.h"
#include "core/file_utils.h"
#include "core/message_dialogs.h"
#include "core/program_helpers.h"
#include "core/step_log.h"
#include "core/ui/program_helpers_ui.h"
#include "core/vocabulary/last_error.h"
#include "shell/availability.h"
#include "shell/startup.h"
#include "shell/ui/address_card_hook.h"
#include "shell/ui/html_widget.h"
#include "shell/ui/analysis_hooks.h"
#include "shell/ui/help_hooks.h"
#include "shell/ui/html_import_hook.h"
#include "shell/ui/input_line_ui.h"
#include "shell/ui/learning_check_link.h"
#include "shell/ui/main_form_internal.h"
#include "shell/ui/main_window.h"
#include "shell/ui/map_window_hook.h"
#include "shell/ui/parallel_display_dialog.h"
#include "shell/ui/search_dialog_hook.h"
#include "shell/ui/service_form_hook.h"
#include "shell/ui/settings_dialog_hook.h"
#include "shell/ui/text_display_widget.h"
#include "textengine/format/file_access.h"

#include <algorithm>
#include <iterator>

using main_form::appendName;
using main_form::folder;
using main_form::settings;

namespace {
// The term or keyword dialog for the text of a reference.
void begriffDlgFuerVerweis(TMainForm &MF, const TVerweisInfo &Info, uint32_t Art)
{
    // This is one shared record, which the passage dialog and the menu actions below also write.
    // The fields not set here keep what an earlier request left in them.
    TAngabeDlgData &data = GlobalAngabeDlgData();
    QString angabe = Info.FText;
    // The line breaks are replaced in a copy, because Info is const and belongs to the caller.
    ZeilenumbruecheErsetzen(angabe);
    data.Begriff.Angabe = angabe;
    // The preselected works follow the place the reference stands in (AufSt), while the default
    // passage comes from the one it points to (St).
    data.Begriff.Auswahl = AngabeDlgAuswahlAnhandUebers(Info.AufSt.U);
    data.Begriff.Default = Info.St;
    data.Art = Art;
    AngabeDlgAusfuehren(MF, false, data);
}

// A map reference in a new map window, or the notice that there is none.
void karteOeffnen(TMainForm &MF, const TVerweisInfo &Info, bool VomBenutzer)
{
    // The hook is tested before the window is made, so that no empty map window stays behind when
    // there is nothing to fill it.
    if (!GlobalKartenVerweisOeffnen) {
        NochNichtVerfuegbar(QStringLiteral("Die Kartenanzeige"), Info.FText);
        return;
    }
    if (IWidget *w = MF.mdiCreate(wtKarte))
        GlobalKartenVerweisOeffnen(*w, Info, VomBenutzer);
}
} // namespace

// May be empty. When set, it is told the name of the missing part, and the notice to the user
// still follows.
std::function<void(const QString &Was)> GlobalNochNichtVerfuegbarHook;
std::function<QString(const QStringList &Dateien)> GlobalUpdatePaketeEinspielen;

// Builds one sentence from both texts: "Die Hilfe" and "abc" give "Die Hilfe ist in dieser
// Programmversion noch nicht verfügbar. (abc)". An empty Wofuer drops the brackets. The hook gets
// Was alone.
void NochNichtVerfuegbar(const QString &Was, const QString &Wofuer)
{
    if (GlobalNochNichtVerfuegbarHook)
        GlobalNochNichtVerfuegbarHook(Was);
    const QString text = Was
                         + QStringLiteral(" ist in dieser Programmversion noch nicht verfügbar.")
                         + (Wofuer.isEmpty() ? QString()
                                             : QStringLiteral(" (") + Wofuer + QLatin1Char(')'));
    // The cast gives null when there is no window communication object or it is not a TMainForm,
    // and the sentence then goes to the log instead.
    if (auto *mf = dynamic_cast<TMainForm *>(GlobalFensterKomm.get()))
        mf->Hinweis(text);
    else
        LogText(QStringLiteral("#Hinweis: ") + text);
}

IWidget *TMainForm::FkTextverFormCreate(int32_t ABibNr, uint16_t Fileformat,
                                        const QString &ADateiname, const TStil &AStil,
                                        bool ANurAnzeige)
{
    return CreateTextvI(ABibNr, Fileformat, ADateiname, AStil, ANurAnzeige);
}

// Returns the window or null, so every caller has to test the result. The notice appears only when
// no widget class is registered for wtTextver; if one is registered but no window came about, the
// null is returned without a word.
IWidget *TMainForm::CreateTextvI(int32_t ABibNr, uint16_t Fileformat, const QString &ADateiname,
                                 const TStil &AStil, bool ANurAnzeige)
{
    IWidgetTextv *fenster = nullptr;
    // The window comes back through the reference parameter fenster, which stays null when none
    // was opened.
    M->TextvOeffnen(ABibNr, Fileformat, fenster, false, ANurAnzeige, AStil, ADateiname);
    if (auto *w = dynamic_cast<IWidget *>(fenster))
        return w;
    // The word-processor widget registers itself for wtTextver.
    TWidgetFactory::TWidgetClass c;
    if (!GlobalWidgetFactory || !GlobalWidgetFactory->GetWidgetClass(wtTextver, c) || !c)
        NochNichtVerfuegbar(QStringLiteral("Die Textverarbeitung"), ADateiname);
    return nullptr;
}

void TMainForm::FkTextdateiOeffnen(const QString &Dateiname)
{
    // The kind follows the extension; an unknown one opens as plain text.
    TDateiArt art;
    // Fills art from the extension; its number is passed on as the file format.
    DateiArtAnhandExtension(Dateiname, art);
    CreateTextvI(0, uint16_t(art.Art), Dateiname, VorlageFuer(7, 0), false);
}

void TMainForm::FkMapdateiOeffnen(const QString &Dateiname)
{
    // A request without a file name ends here, before a window or a notice can appear.
    if (Dateiname.isEmpty())
        return;
    TVerweisInfo info;
    info.Clear();
    // Without a handler the work is 0, and the map is still requested by its file name alone.
    info.St.U = GlobalBibHandler ? GlobalBibHandler->SucheUebersAnhandBibNrMitAlternative(346) : 0;
    info.FText = Dateiname;
    // The last argument marks a request made by the user; KartenVerweisOeffnen below passes false
    // for a map reached through a reference.
    karteOeffnen(*this, info, true);
}

std::function<void(IWidget &Widget, const TVerweisInfo &Info, bool VomBenutzer)>
    GlobalKartenVerweisOeffnen;

void TMainForm::KartenVerweisOeffnen(TVerweisInfo &Info) { karteOeffnen(*this, Info, false); }

// Turns HTML into the bytes that a word-processor window loads. It may throw a std::exception,
// which FkHtmlInIntTextv turns into an error message.
std::function<QByteArray(const QString &Html)> GlobalHtmlZuTxTextcontrol;

void TMainForm::FkHtmlInIntTextv(const QString &HtmlData)
{
    if (!GlobalHtmlZuTxTextcontrol) {
        NochNichtVerfuegbar(QStringLiteral("Die Übernahme von HTML in die Textverarbeitung"));
        return;
    }
    QByteArray daten;
    // The conversion runs before a window is looked for or created, so a failure leaves no new
    // empty window and no open text is touched.
    try {
        daten = GlobalHtmlZuTxTextcontrol(HtmlData);
    } catch (const std::exception &e) {
        MeldungFehler(QString::fromUtf8(e.what()));
        return;
    }
    // An open word-processor window is used first, and a new one in format 4 is made only when
    // there is none. If that fails too, the converted data is dropped; CreateTextvI has then given
    // its own notice where the widget is missing.
    IWidgetTextv *t = M->ErstesTextvFenster(false);
    if (!t)
        t = dynamic_cast<IWidgetTextv *>(CreateTextvI(0, 4, QString(), VorlageFuer(7, 0), false));
    if (t)
        t->LoadFromMemory(daten);
}

void TMainForm::FkZwischenablageInIntTextv()
{
    // Finds its window in the same way as FkHtmlInIntTextv, but the window fetches the clipboard
    // itself, so nothing is converted here.
    IWidgetTextv *t = M->ErstesTextvFenster(false);
    if (!t)
        t = dynamic_cast<IWidgetTextv *>(CreateTextvI(0, 4, QString(), VorlageFuer(7, 0), false));
    if (t)
        t->ZwischenablageInIntTextv();
}

void TMainForm::FkZwischenablageInExtTextv()
{
    if (GlobalTransferHandler)
        GlobalTransferHandler->ZwischenablageUebergeben();
}

void TMainForm::FkKonfigurationsDialog(TKonfigurationsDlgTyp Typ)
{
    TKnfData *k = settings();
    // There are three cases: no dialog gives the notice, no settings gives nothing, and with both
    // the dialog is called. All three go on to the refresh below.
    if (!GlobalKonfigurationsDialogZeigen) {
        NochNichtVerfuegbar(QStringLiteral("Der Einstellungsdialog"));
    } else if (k) {
        // The call record holds pointers into the live settings, not copies, so what the dialog
        // writes through them changes the settings themselves.
        TKonfigurationsDlgAufruf aufruf;
        aufruf.Owner = M;
        aufruf.DlgTyp = Typ;
        aufruf.XKfg = k;
        aufruf.XLiedDimensions = &k->KfgLied.DaDimensions;
        // The default layout edits every voice; only a piece's own may not.
        aufruf.XLiedDimensions->StimmenauswahlDeaktiviert = false;
        GlobalKonfigurationsDialogZeigen(aufruf);
    }
    // From here on the window is brought into line with the settings, which the dialog may have
    // changed. Without settings the name passed to SetDskName is empty.
    FkSetFunktionenVoll();
    SetDskName(k ? k->GetString(ksDskName) : QString());
    ::SetTB();
    FkUnbedingtUpdateSymbole(false);
    // The highlight commands carry the names of the highlights, in the main
    // window and in the commands it takes its texts from.
    QList<QAction *> eigene, eltern;
    // Both lists are gathered first, so that the parent actions can be labelled before the actions
    // that take their texts from them. A parent shared by several actions is listed once for each.
    for (TVeskAction *a : M->aclMain->Actions) {
        eigene << a;
        if (a->XParentAction())
            eltern << a->XParentAction();
    }
    HervorhebungsAktionenBeschriften(eltern);
    HervorhebungsAktionenBeschriften(eigene);
}

namespace {
// A file name from a work's data names a file in one folder only.
bool isPlainName(const QString &Name)
{
    // "demo.htm" passes; "sub/demo.htm" fails on the separator, and ".." needs its own test
    // because it contains none. Both kinds of slash are refused on every platform.
    return !Name.isEmpty() && !Name.contains(QLatin1Char('/')) && !Name.contains(QLatin1Char('\\'))
           && Name != QLatin1String("..") && Name != QLatin1String(".");
}
} // namespace

// The beginning of Komponente decides who answers: "$V:" starts a demonstration, "[XLg]" opens a
// file of the help folder, "$H:" shows a help topic by title, and anything else is taken as the
// name of a module. Each prefixed branch returns, so a prefixed name never reaches the module
// lookup.
void TMainForm::FkExterneHilfeAufrufen(const QString &Komponente, const QString &Datei)
{
    if (Komponente.startsWith(QLatin1String("$V:"))) {
        // A demonstration in the folder "Vorführungen" of the program folder.
        const QString name = Komponente.mid(3);
        if (!isPlainName(name))
            return;
        // "$V:abc" leads to the entry "abc" in "Vorführungen" below the folder vt1Exe.
        const QString pfad = appendName(appendName(folder(vt1Exe), QStringLiteral("Vorführungen")),
                                        name);
        // The quotes keep a path with spaces together as one argument. A result other than 0 means
        // that the start failed, and the path is then named in the message.
        if (StartProcess(QLatin1Char('"') + pfad + QLatin1Char('"'), 5) != 0)
            ZeigeFehlerNr(M, 214, pfad);
        return;
    }
    if (Komponente.startsWith(QLatin1String("[XLg]"))) {
        if (isPlainName(Datei))
            ShellOpen(appendName(folder(vt7Hilfe), Datei), QString());
        return;
    }
    if (Komponente.startsWith(QLatin1String("$H:"))) {
        if (GlobalHilfeAufrufenTitel)
            GlobalHilfeAufrufenTitel(Komponente.mid(3));
        else
            NochNichtVerfuegbar(QStringLiteral("Die Hilfe"), Komponente.mid(3));
        return;
    }
    // A module's help: a topic of the program help, a file of the work, or
    // the Windows help of an older work, which this program cannot show.
    const uint8_t u = GlobalBibHandler ? GlobalBibHandler->SucheUebersAnhandKompname(Komponente) : 0;
    // Any error the lookup left is dropped, since an unknown component is no error here: w stays
    // null and the call ends quietly.
    LoescheFehler();
    // A u other than 0 is possible only with a handler, so the handler needs no further test
    // below.
    IWerk *w = u ? GlobalBibHandler->Get_Werk(u) : nullptr;
    if (!w)
        return;
    // Works without tisHilfeStd get only a notice. It names the given file or, without one, the
    // component with ".hlp" added, such as "abc.hlp".
    if (!GlobalBibHandler->IstTis(u, tisHilfeStd)) {
        ExterneHilfeNichtVerfuegbar(
            Datei.isEmpty() ? Komponente + QStringLiteral(".hlp") : Datei);
        return;
    }
    if (Datei.isEmpty()) {
        if (GlobalHilfeAufrufenTextausgabe)
            GlobalHilfeAufrufenTextausgabe(Komponente);
        else
            NochNichtVerfuegbar(QStringLiteral("Die Hilfe"), Komponente);
        return;
    }
    if (!isPlainName(Datei))
        return;
    // The search may leave an error of its own. It is cleared because the missing file is reported
    // just below, with its name.
    const QString pfad = w->Dateisuchen(Datei);
    LoescheFehler();
    if (pfad.isEmpty())
        ZeigeFehlerNr(M, feDateiFehlt, Datei);
    else
        ShellOpen(pfad, QString());
}

QString TMainForm::FkSynopseToHtml(const TVerweisInfo &Info)
{
    return GlobalSynopseZuHtml ? GlobalSynopseZuHtml(Info) : QString();
}

// Returns the works to be shown singly. The list is also empty after a cancel and when the
// comparison window was chosen, because that window receives AListe directly.
std::vector<uint8_t> TMainForm::FkParallelanzeige(TOperatorenStellenListe &AListe)
{
    std::vector<uint8_t> werke;
    TKnfData *k = settings();
    if (!GlobalBibHandler || !k)
        return werke;
    // The editions of translation order 1, each with its alternative; item 0
    // of every choice stands for none.
    TStringAuswahl angebot;
    // This empty caption makes Captions one longer than BibList: caption n belongs to BibList
    // entry n - 1. Both conversions below depend on this shift.
    angebot.Captions << QString();
    for (int32_t bibNr : GlobalBibHandler->HoleReihenfolgeBibeln(1)) {
        const uint8_t u = GlobalBibHandler->SucheUebersAnhandBibNrMitAlternative(bibNr);
        IWerk *w = u ? GlobalBibHandler->Get_Werk(u) : nullptr;
        // Works with tisFontNSS are left out, and so are those with tisFontSILHebr, except for the
        // numbers 362 and 375.
        if (!w || GlobalBibHandler->IstTis(u, tisFontNSS)
            || (GlobalBibHandler->IstTis(u, tisFontSILHebr) && w->GetBibNr() != 362
                && w->GetBibNr() != 375))
            continue;
        // The number is taken from the work found, which may be an alternative to the one in the
        // order, so the list and the saved choice name the same work.
        angebot.BibList << w->GetBibNr();
        angebot.Captions << w->HoleKompname() + QStringLiteral(": ")
                                + GlobalBibHandler->HoleName(u);
    }
    TParallelanzeigeAuswahl auswahl;
    for (int i = 0; i < 4; ++i) {
        auswahl[size_t(i)] = angebot;
        // indexOf gives -1 for a saved work that is no longer offered, and adding 1 turns that
        // into 0, the empty entry. A work at position 2 gets index 3.
        auswahl[size_t(i)].Index =
            int(angebot.BibList.indexOf(k->GetInt(TKfgIntegers(kiVergleichBibel1 + i)))) + 1;
    }
    TParallelanzeigeDialogResult erg;
    if (GlobalParallelanzeigeDialog)
        GlobalParallelanzeigeDialog(M, k->GetInt(kiVergleichWahl) != 0 ? 1 : 0, auswahl, erg);
    if (!erg.ok)
        return werke;
    for (int i = 0; i < 4; ++i) {
        const int n = erg.VergleichErg[size_t(i)];
        // The way back: choice 3 stores the number at position 2. Choice 0 and any index beyond
        // the list store 0, so at() is never called out of range.
        k->SetInt(TKfgIntegers(kiVergleichBibel1 + i),
                  n >= 1 && n <= angebot.BibList.size() ? angebot.BibList.at(n - 1) : 0);
    }
    // The comparison window gets the four numbers just stored, with 0 for an empty choice.
    if (erg.Typ == vergleichsfenster) {
        std::array<int32_t, 4> bibNr{};
        for (size_t i = 0; i < 4; ++i)
            bibNr[i] = k->GetInt(TKfgIntegers(kiVergleichBibel1 + int(i)));
        if (GlobalVergleichsfensterZeigen)
            GlobalVergleichsfensterZeigen(AListe, bibNr);
        else
            NochNichtVerfuegbar(
                QStringLiteral("Der Vergleich von Bibelübersetzungen in einem Fenster"));
        return werke;
    }
    // Numbers for which no work is found give 0 and are left out of the result.
    for (int32_t bibNr : erg.Einzel)
        if (const uint8_t u = GlobalBibHandler->SucheUebersAnhandBibNrMitAlternative(bibNr))
            werke.push_back(u);
    return werke;
}

void TMainForm::FkZeigeHtml(const QString &HtmlDaten, const QString &ABeschreibung,
                            const QString &AZusatz1)
{
    if (auto *h = dynamic_cast<IWidgetHtml *>(mdiCreate(wtHtml)))
        h->ZeigeHtml(HtmlDaten, ABeschreibung, AZusatz1);
}

void TMainForm::FkKategorieDlg(const QString &S, const QString &SI, TKategorieDlgAktion Aktion)
{
    // Texts of one character or less are ignored without a notice.
    if (S.size() <= 1)
        return;
    if (GlobalAngabeDlgHook) {
        KategorieDlgAusfuehren(*this, S, SI, Aktion);
        return;
    }
    NochNichtVerfuegbar(QStringLiteral("Die Kategoriesuche"));
}

// In most branches the result says whether the reference has a text, not whether something was
// shown; only the last branch passes on the answer of the side window.
bool TMainForm::VerweisInfoAnzeigen(TVerweisInfo &Info)
{
    const bool mitText = !Info.FText.isEmpty();
    // Under the mouse pointer nothing is displayed, only the question is answered. Kind 'W' also
    // needs tis2Sauber in the work the pointer is over.
    if (Info.tc == azMaushand) {
        if (Info.VTyp == u'W' && GlobalBibHandler)
            return mitText && GlobalBibHandler->IstTis(Info.AufSt.U, tis2Sauber);
        return mitText;
    }
    const QChar v = Info.VTyp;
    if (v == u'D' || v == u'd') {
        DateiVerweisImNebenfenster(Info);
        return mitText;
    }
    if (v == u'L' || v == u'W' || v == u'Z') {
        if (!GlobalBibHandler)
            return mitText;
        IErgebnisPtr erg = BegriffErgebnis(Info);
        auto *t = dynamic_cast<TWidgetTextanzeige *>(MFD->NebenfensterAnzeige);
        // After an error, or when the side window is of another kind, its present content stays as
        // it is.
        if (HoleFehler() == 0 && t) {
            const TStil stil = VorlageFuer(1, 0);
            // Set before the result is handed over, so that the flag is already in force when the
            // text is built.
            t->SetzeInfoVerweiseKarteAussetzen(Info.AutomatischeInfoVerweiseKarteAussetzen);
            t->ParInitZV(&stil, erg, nullptr, 0);
        }
        return mitText;
    }
    if (v == QChar(134))
        return mitText;
    return VerweisStelleImNebenfenster(Info);
}

void TMainForm::User_BegriffDlg(TVerweisInfo &Info)
{
    if (GlobalAngabeDlgHook) {
        begriffDlgFuerVerweis(*this, Info, 3);
        return;
    }
    NochNichtVerfuegbar(QStringLiteral("Die Begriffssuche"), Info.FText);
}

void TMainForm::User_StelleDlg(TVerweisInfo &Info)
{
    // Only a reference or a text kind that holds passages is taken over as
    // the passage; verse text under the caret is no passage.
    TVerweisInfo info = Info;
    static const int kStellenArten[] = {0, 2, 4, 7, 12, 14, 17, 18, 19, 20};
    const QChar v = info.VTyp;
    // Kinds 'B' and 'S' always count. A null kind or 'T' counts only with a listed text kind: 7 is
    // taken over, 5 leaves the passage text empty.
    const bool stelle = v == u'B' || v == u'S'
                        || ((v.isNull() || v == u'T')
                            && std::find(std::begin(kStellenArten), std::end(kStellenArten),
                                         int(info.TextArt))
                                   != std::end(kStellenArten));
    QString angabe = stelle ? info.FText : QString();
    ZeilenumbruecheErsetzen(angabe);
    if (GlobalAngabeDlgHook) {
        TAngabeDlgData &data = GlobalAngabeDlgData();
        data.Stelle.Angabe = angabe;
        data.Stelle.Auswahl = AngabeDlgAuswahlAnhandUebers(info.St.U);
        data.Stelle.Default = info.St;
        data.Art = 1;
        AngabeDlgAusfuehren(*this, false, data);
        return;
    }
    if (angabe.trimmed().isEmpty()) {
        NochNichtVerfuegbar(QStringLiteral("Der Eingabedialog für Stellen"));
        return;
    }
    // Until the input dialog exists, a passage taken over is shown at once.
    info.FText = angabe;
    // Works on the local copy, so the changes made on the way to the display do not reach the
    // caller's Info.
    User_Par2Anzeige(info);
}

void TMainForm::User_StichwortDlg(TVerweisInfo &Info)
{
    if (GlobalAngabeDlgHook) {
        begriffDlgFuerVerweis(*this, Info, 2);
        return;
    }
    NochNichtVerfuegbar(QStringLiteral("Die Stichwortsuche"), Info.FText);
}

std::function<void(QWidget *Owner)> GlobalAdresskarteiZeigen;

void TMainForm::AcTAdresskarteiExecute()
{
    if (GlobalAdresskarteiZeigen)
        GlobalAdresskarteiZeigen(M);
    else
        NochNichtVerfuegbar(QStringLiteral("Die Adresskartei"));
}

void TMainForm::AcTBegriffausTextExecute()
{
    bool weiter = false;
    // The active display is asked first. If it answers true or leaves weiter false, the matter
    // ends here; the number is the same as the dialog kind set below.
    if (AnfrageAnAktiveAnzeige(*this, 3, weiter) || !weiter)
        return;
    if (GlobalAngabeDlgHook) {
        // Only the kind is set; the texts and defaults in the shared record stay as they were last
        // filled.
        GlobalAngabeDlgData().Art = 3;
        AngabeDlgAusfuehren(*this, false, GlobalAngabeDlgData());
        return;
    }
    NochNichtVerfuegbar(QStringLiteral("Die Begriffssuche"));
}

void TMainForm::AcTStellenangabeExecute()
{
    bool weiter = false;
    // Same question as in AcTBegriffausTextExecute, here with 1 for the passage dialog.
    if (AnfrageAnAktiveAnzeige(*this, 1, weiter) || !weiter)
        return;
    if (GlobalAngabeDlgHook) {
        GlobalAngabeDlgData().Art = 1;
        AngabeDlgAusfuehren(*this, false, GlobalAngabeDlgData());
        return;
    }
    NochNichtVerfuegbar(QStringLiteral("Der Eingabedialog für Stellen"));
}

void TMainForm::AcTStichwortExecute()
{
    bool weiter = false;
    // Same question again, with 2 for the keyword dialog.
    if (AnfrageAnAktiveAnzeige(*this, 2, weiter) || !weiter)
        return;
    if (GlobalAngabeDlgHook) {
        GlobalAngabeDlgData().Art = 2;
        AngabeDlgAusfuehren(*this, false, GlobalAngabeDlgData());
        return;
    }
    NochNichtVerfuegbar(QStringLiteral("Die Stichwortsuche"));
}

void TMainForm::AcTTermin_ZivExecute()
{
    // This action and the next share one form builder and differ only in the dialog hook and the
    // values passed with it.
    ServicebuchFormularErzeugen(*M, GlobalTerminZivDlgAusfuehren, 136, QStringLiteral("GD"),
                                QStringLiteral("ZIv"), 1);
}

void TMainForm::AcTTermin_RuRExecute()
{
    ServicebuchFormularErzeugen(*M, GlobalTerminRurDlgAusfuehren, 310, QStringLiteral("GDgbw"),
                                QStringLiteral("RuR"), 2);
}

void TMainForm::AcTTermin_GvExecute() { LeseordnungFormularErzeugen(*M); }

void TMainForm::AcHProgramminformationenExecute()
{
    if (GlobalPrgInfoDlgZeigen)
        GlobalPrgInfoDlgZeigen(M);
    else
        NochNichtVerfuegbar(QStringLiteral("Die Programminformation"));
    // The refresh runs after the notice too, as in FkKonfigurationsDialog.
    FkSetFunktionenVoll();
    SetDskName(settings() ? settings()->GetString(ksDskName) : QString());
    FkUnbedingtUpdateSymbole(false);
}
