/*
 * Turns the program's requests for help into a topic and shows it in a single, reused help window.
 * A request comes as a context number, a topic identifier, a title or the short name of a text
 * work; numbers are looked up in a fixed table. Before a topic is shown, the availability string
 * is collected and the help source assembled for it, and the same string then goes to the window.
 * LetztesHilfethema carries the last topic from one HilfeAufrufenData call to the next, so that a
 * window's request cannot displace a menu command's topic. The remaining THelpManager methods pass
 * on to the free functions of the help work.
 */
#include "settings/ui/help_manager.h"

#include "core/language.h"
#include "core/program_state.h"
#include "settings/help_work.h"
#include "settings/ui/help_window.h"
#include "shell/ui/base_forms.h"

#include <QApplication>

// The topic HilfeAufrufenData showed last. HilfeAufrufenTitel and HilfeAufrufenTextausgabe do not
// update it, so after them it still names the older topic.
QString LetztesHilfethema;

// Maps context numbers to topic identifiers. The list is built at the first call and then shared,
// so the reference stays valid while the program runs. It is searched from front to back and need
// not be sorted: 60101 to 60104 stand before 60000. Several numbers may lead to one topic, but a
// number entered twice would only ever give its first topic. The entry 65535 has an empty
// identifier, which makes HilfeAufrufenData show nothing.
const QList<THilfeKontextEintrag> &HilfeKontextTabelle()
{
    // The error-message topics (19000 plus the error number) and the
    // identifiers of their topics belong to the help sources.
    static const QList<THilfeKontextEintrag> tabelle = {
        {0, "OVERVIEW"},
        {1, "hlp_Hilfe"},
        {2, "cm_HSuchen"},
        {3, "Future"},
        {11308, "typ_SymbolleisteLiedAkkorde"},
        {11309, "typ_SymbolleisteLiedAkkorde"},
        {12000, "dlg_Sprache"},
        {12001, "dlg_Konfiguration"},
        {12002, "dlg_TextausgabenVerzeichnisse"},
        {12003, "dlg_Kfg_Reihenfolgen"},
        {12004, "dlg_OnlineBibel"},
        {12005, "dlg_OnlineBibelAnlegen"},
        {12006, "dlg_Kfg_Textanzeige"},
        {12007, "dlg_Transfer"},
        {12008, "dlg_Kfg_Symbole"},
        {12010, "DLG_AGENDE"},
        {12011, "DLG_AGENDESCHLAGWORTE"},
        {12012, "DLG_BEGRIFF"},
        {12013, "DLG_BUCHLISTE"},
        {12014, "DLG_FENSTERLISTE"},
        {12015, "DLG_NOTIZENAUSWERTEN"},
        {12016, "DLG_PROGRAMMINFORMATIONEN"},
        {12017, "DLG_STELLE"},
        {12018, "DLG_STICHWORT"},
        {12019, "DLG_THEMEN"},
        {12020, "DLG_THMBEZEICHNUNG"},
        {12021, "DLG_VORLAGENAUSWAHL"},
        {12022, "DLG_WORTLISTE"},
        {12023, "DLG_Uebersetzung"},
        {12024, "dlg_Buchauswahl"},
        {12025, "dlg_VerzeichnisAuswahl"},
        {12026, "dlg_Vorlagenzuordnung"},
        {12027, "dlg_VorlagenzuordnungHinzu"},
        {12028, "dlg_Operatoren"},
        {12029, "dlg_InfoGross"},
        {12030, "dlg_Kfg_Lied"},
        {12031, "dlg_Strophen"},
        {12032, "dlg_StrophenHinzu"},
        {12033, "dlg_AndereMelodie"},
        {12034, "dlg_Akkordsymbole"},
        {12040, "dlg_Einbindung"},
        {12041, "dlg_EinbindungHinzu"},
        {12045, "dlg_InstCopy"},
        {12046, "dlg_InstDiskette"},
        {12049, "dlg_EinbindungLoeschen"},
        {12050, "dlg_TxInformation"},
        {12051, "dlg_TxFeld"},
        {12052, "dlg_TxInsTab"},
        {12053, "dlg_TxRahmen"},
        {12054, "dlg_TxVorsch"},
        {12055, "dlg_TxFeld"},
        {12056, "dlg_TxDokument"},
        {12060, "dlg_Find"},
        {12061, "dlg_Replace"},
        {12062, "DLG_VLFREI"},
        {12063, "DLG_VLSTD"},
        {12064, "DLG_NOTIZINTEGRIERT"},
        {12065, "DLG_NOTIZVERWEIS"},
        {12066, "DLG_INFORMATION_OH"},
        {12067, "DLG_NACHFRAGE_JNAH"},
        {12070, "dlg_Adresskartei"},
        {12071, "dlg_AdresskarteiAuswahl"},
        {12072, "dlg_Termine"},
        {12073, "dlg_Lernzielkontrolle"},
        {12080, "dlg_Begriff_griechisch"},
        {12081, "dlg_Druckvorschau"},
        {12082, "dlg_Begriff_hebraeisch"},
        {12083, "dlg_Karte_Attribute"},
        {12090, "OVERVIEW"},
        {12093, "WIN_TEXTVERARBEITUNG"},
        {12094, "WIN_DIAGRAMM"},
        {12095, "WIN_BIBELANZEIGE"},
        {12096, "win_Grafik"},
        {12097, "win_Liedbearbeitung"},
        {12098, "win_Karte"},
        {12099, "dlg_Setup"},
        {12101, "dlg_BestaetigenCD1"},
        {12102, "dlg_BestaetigenCD2"},
        {12103, "dlg_BestaetigenErweitert"},
        {12200, "DLG_DATEIOEFFNEN"},
        {12201, "DLG_DATEISPEICHERNU"},
        {12202, "dlg_ExedataiAuswaehlen"},
        {12203, "DLG_DSKOPEN"},
        {12204, "DLG_DSKSAVEAS"},
        {12205, "DLG_NOTIZENIMPORTIEREN"},
        {12206, "DLG_PROTOKOLLSPEICHERN"},
        {12207, "DLG_DATEIVERKNUEPFEN"},
        {12208, "DLG_INDATEIWANDELN"},
        {12209, "dlg_StellenlisteSpeichern"},
        {12210, "dlg_StellenlisteLaden"},
        {12211, "dlg_StellenlisteOder"},
        {12212, "dlg_StellenlisteUnd"},
        {12213, "dlg_StellenlisteUndNicht"},
        {12214, "dlg_DateiAuswaehlen"},
        {12215, "dlg_BilddateiAuswaehlen"},
        {12216, "dlg_HtmlSpeichernU"},
        {12217, "dlg_Update"},
        {12300, "typ_SymbolleisteKarte"},
        {12301, "typ_SymbolleisteStandard"},
        {12302, "typ_SymbolleisteBearbeiten"},
        {12303, "typ_SymbolleisteAnsicht"},
        {12304, "typ_SymbolleisteBewegen"},
        {12305, "typ_SymbolleisteTextdarst"},
        {12306, "typ_SymbolleisteHervorhebung"},
        {12307, "typ_SymbolleisteLiedNoten"},
        {12308, "typ_SymbolleisteLiedAkkorde"},
        {12309, "typ_SymbolleisteTextvFormat"},
        {12310, "typ_NebenfensterKarte"},
        {12311, "typ_NebenfensterInhalt"},
        {12312, "typ_NebenfensterInhalt"},
        {12313, "typ_NebenfensterFavoriten"},
        {12314, "typ_NebenfensterVerlauf"},
        {12315, "win_Eingabezeile"},
        {12316, "win_Eingabezeile_Griechisch"},
        {12317, "win_Eingabezeile_Hebraeisch"},
        {12318, "win_Nebenfenster"},
        {12319, "typ_Fensterleiste"},
        {12400, "dlg_Konfiguration"},
        {12401, "dlg_Kfg_Programmstart"},
        {12402, "dlg_Kfg_Stellenangabe"},
        {12403, "dlg_Kfg_Verweisauswertung_Optionen"},
        {12404, "dlg_Kfg_Verweisauswertung_Texte"},
        {12405, "dlg_Kfg_Benutzeroberflaeche"},
        {12406, "dlg_Kfg_Symbolleisten"},
        {12407, "dlg_Kfg_Symbole"},
        {12408, "dlg_Kfg_Neu"},
        {12409, "dlg_Kfg_Hebraeisch"},
        {12410, "dlg_Kfg_Synopse"},
        {12411, "dlg_Kfg_Textanzeige"},
        {12412, "dlg_Kfg_Textanzeige_Textarten"},
        {12413, "dlg_Kfg_Textanzeige_Sonstiges"},
        {12414, "dlg_Kfg_Darstellung_Bereich"},
        {12415, "dlg_Kfg_Diagramm"},
        {12416, "dlg_Kfg_Darstellung_Einzeln"},
        {12417, "dlg_Kfg_Hervorhebung"},
        {12418, "dlg_Kfg_Export"},
        {12419, "dlg_Kfg_Auto_Recherche"},
        {12420, "dlg_Kfg_KartenVorlagen"},
        {12421, "dlg_Kfg_Karteneinstellungen"},
        {12422, "dlg_Kfg_Seitenlayout"},
        {12423, "dlg_Kfg_Lied"},
        {12424, "dlg_Kfg_Lied_Allgemein"},
        {12425, "dlg_Kfg_Lied_Vorlagen"},
        {12426, "dlg_Kfg_Lied_Layout"},
        {12427, "dlg_Kfg_Lied_Stimmen"},
        {12428, "dlg_Kfg_Lied_Abstand"},
        {12429, "dlg_Kfg_Lied_Umbruch"},
        {12430, "dlg_Kfg_Lied_Schriften"},
        {12431, "dlg_Kfg_Lied_Schrift"},
        {12432, "dlg_Kfg_Lied_Schrift"},
        {12433, "dlg_Kfg_Lied_Schrift"},
        {12434, "dlg_Kfg_Lied_Schrift"},
        {12435, "dlg_Kfg_Lied_Schrift"},
        {12436, "dlg_Kfg_Lied_Schrift"},
        {12437, "dlg_Kfg_Lied_Schrift"},
        {12438, "dlg_Kfg_Lied_AkkordeRegion"},
        {12439, "dlg_Kfg_Lied_AkkordeForm"},
        {12440, "dlg_Kfg_Verzeichnisse"},
        {12441, "dlg_Kfg_VerzeichnisseText"},
        {12442, "dlg_Kfg_Sonstiges"},
        {12443, "dlg_Kfg_Online"},
        {13001, "cm_XZielInNeueAnzeige"},
        {13002, "cm_XZielInAktuelleAnzeige"},
        {13003, "cm_XZielInNeueTextv"},
        {13004, "cm_XZielInAktuelleTextv"},
        {13005, "cm_XZielInExterneTextv"},
        {13006, "cm_XZielErmittelnWortliste"},
        {13007, "cm_XZielInNebenfenster"},
        {13009, "cm_XZielVoreinstellung"},
        {13011, "cm_XZielDefInNeueAnzeige"},
        {13012, "cm_XZielDefInAktuelleAnzeige"},
        {13013, "cm_XZielDefInNeueTextv"},
        {13014, "cm_XZielDefInAktuelleTextv"},
        {13015, "cm_XZielDefInExterneTextv"},
        {13016, "cm_XZielDefErmittelnWortliste"},
        {13017, "cm_XZielDefInNebenfenster"},
        {13021, "cm_XAnzeigeVereinigungsmenge"},
        {13022, "cm_XAnzeigeSchnittmenge"},
        {13023, "cm_XAnzeigeKomplementaermenge"},
        {13041, "cm_XUmbenennen"},
        {13042, "cm_XOeffnenMitTextvAlsText"},
        {13043, "cm_XNeuerOrdner"},
        {13044, "cm_XEigenschaften"},
        {13045, "cm_XAktTextanzeigeVerknuepfen"},
        {13051, "res"},
        {14000, "win_Html"},
        {14001, "win_AutoRecherche"},
        {15001, "cm_XSymbolleisteStandard"},
        {15002, "cm_XSymbolleisteBearbeiten"},
        {15003, "cm_XSymbolleisteAnsicht"},
        {15004, "cm_XSymbolleisteBewegen"},
        {15005, "cm_XSymbolleisteTextdarst"},
        {15006, "cm_XSymbolleisteEingabezeile"},
        {15007, "cm_XSymbolleisteReiter"},
        {15008, "cm_XNebenfensterText"},
        {15009, "cm_XNebenfensterGrafik"},
        {15010, "cm_XSymbolleisteLiedNoten"},
        {15011, "cm_XSymbolleisteLiedAkkorde"},
        {15012, "cm_XSymbolleisteTextvFormat"},
        {15013, "cm_XSymbolleisteFavoriten"},
        {15014, "cm_XSymbolleisteVerlauf"},
        {15015, "cm_XSymbolleisteFenster"},
        {15016, "cm_XSymbolleisteHervorhebung"},
        {16000, "cm_MenueHervorhebung"},
        {16010, "cm_NHLoeschenAlle"},
        {16011, "cm_NHAnlegen1"},
        {16012, "cm_NHAnlegen2"},
        {16013, "cm_NHAnlegen3"},
        {16014, "cm_NHAnlegen4"},
        {16015, "cm_NHAnlegen5"},
        {16021, "cm_NHLoeschen1"},
        {16022, "cm_NHLoeschen2"},
        {16023, "cm_NHLoeschen3"},
        {16024, "cm_NHLoeschen4"},
        {16025, "cm_NHLoeschen5"},
        {19000, "err_Fehler"},
        {19002, "err_Begriffsuche"},
        {19004, "err_Stellenangabe"},
        {19005, "err_Stellenangabe"},
        {19006, "err_Stellenangabe"},
        {19007, "err_Stellenangabe"},
        {19009, "err_Speicher"},
        {19010, "err_Zeichen"},
        {19016, "err_Abgebrochen"},
        {19050, "err_Stellenangabe"},
        {19051, "err_Stellenangabe"},
        {19052, "err_Stellenangabe"},
        {19053, "err_Stellenangabe"},
        {19054, "err_Stellenangabe"},
        {19055, "err_Stellenangabe"},
        {19056, "err_Stellenangabe"},
        {19057, "err_Stellenangabe"},
        {19058, "err_Stellenangabe"},
        {19059, "err_Stellenangabe"},
        {19060, "err_Stellenangabe"},
        {19061, "err_Stellenangabe"},
        {19062, "err_Stellenangabe"},
        {19063, "err_ZeichenNachVers"},
        {19075, "err_KeineStellen"},
        {19232, "err_NichtBeschreibbar"},
        {19900, "dlg_Information_Update"},
        {19901, "cm_LBDarstellung"},
        {60101, "cm_XTextvFeld"},
        {60102, "cm_XTextvFeld"},
        {60103, "cm_XTextvFeld"},
        {60104, "cm_XTextvFeld"},
        {60000, "m_Main"},
        // The service planner's forms, by the code of the service book.
        {60001, "cm_TTermin_Ziv"},
        {60011, "cm_TTermin_Ziv"},
        {60012, "cm_TTermin_Ziv"},
        {60013, "cm_TTermin_Ziv"},
        {60014, "cm_TTermin_Ziv"},
        {60016, "cm_TTermin_Ziv"},
        {60020, "cm_TTermin_Ziv"},
        {60022, "cm_TTermin_Ziv"},
        {60023, "cm_TTermin_Ziv"},
        {60024, "cm_TTermin_Ziv"},
        {60025, "cm_TTermin_Ziv"},
        {60026, "cm_TTermin_Ziv"},
        {60030, "cm_TTermin_Ziv"},
        {60033, "cm_TTermin_Ziv"},
        {60034, "cm_TTermin_Ziv"},
        {60035, "cm_TTermin_Ziv"},
        {60036, "cm_TTermin_Ziv"},
        {60060, "cm_TTermin_RuR"},
        {60061, "cm_TTermin_RuR"},
        {60062, "cm_TTermin_RuR"},
        {60063, "cm_TTermin_RuR"},
        {60064, "cm_TTermin_RuR"},
        {60065, "cm_TTermin_RuR"},
        {65535, ""},
    };
    return tabelle;
}

// Gives the identifier for a context number. Unlisted numbers from 19000 up fall back to the
// general error topic: error 3 asks for 19003, which has no entry, and gets "err_Fehler". There is
// no upper limit, so 60002 ends there too. An unlisted number below, such as 12009, gives an empty
// string.
QString HilfeThemaAnhandKontext(int32_t Kontext)
{
    for (const THilfeKontextEintrag &e : HilfeKontextTabelle())
        if (e.Nr == Kontext)
            return QString::fromLatin1(e.Thema);
    // The second call ends because 19000 itself is in the table; without that entry it would call
    // itself without end.
    return Kontext >= 19000 ? HilfeThemaAnhandKontext(19000) : QString();
}

// The leading "::" picks the free function. Without it the name would mean this method, which
// would call itself; the same holds for HilfeQuelleFiltern, VerfuegbarkeitSammeln and
// KomponentenSammeln below.
void THelpManager::HilfeErzeugen(const QByteArray &Verfuegbarkeit)
{
    ::HilfeErzeugen(Verfuegbarkeit);
}

// The free function has a different name, so no "::" is needed here.
bool THelpManager::BedingungPruefen(const QByteArray &Verfuegbarkeit, const QByteArray &Bedingung)
{
    return HilfeBedingungErfuellt(Verfuegbarkeit, Bedingung);
}

// Zeilen is changed in place; a caller who still needs the unfiltered source has to keep a copy.
void THelpManager::HilfeQuelleFiltern(const QByteArray &Verfuegbarkeit, QList<QByteArray> &Zeilen)
{
    ::HilfeQuelleFiltern(Verfuegbarkeit, Zeilen);
}

// Uses the overload without arguments, which reads the program's state and writes a step log
// entry, so each request for help that gets this far leaves one.
QByteArray THelpManager::VerfuegbarkeitSammeln() { return ::VerfuegbarkeitSammeln(); }

// Gives the component words alone, without the leading word, the flags and the family word of the
// full string.
QByteArray THelpManager::KomponentenSammeln() { return ::KomponentenSammeln(); }

// Shows a topic by its identifier. The string is collected once and used for both steps, so that
// the source and the window's help work rest on the same state of the program. The source has to
// be assembled first, because the help work is compiled from it. HilfeErzeugen reports no result:
// if the assembly fails, its error box appears and the window still opens, with the previous
// source in place.
void THelpManager::HilfeZeigen(QWidget *Owner, const QString &Thema)
{
    const QByteArray v = VerfuegbarkeitSammeln();
    HilfeErzeugen(v);
    HilfeFensterZeigen(Owner, Thema, v);
}

// Shows the topic of a text work, named "Y_" and the short name. Works of the songbook family
// share one topic: "Eg_All" becomes "Y_Eg_All", which contains "Eg_", and so turns into "TxEg".
bool THelpManager::HilfeAufrufenTextausgabe(const QString &Kurzname)
{
    QString thema = QStringLiteral("Y_") + Kurzname;
    const QString familie = QString::fromLatin1(kGesangbuchFamilie);
    // The test is case-sensitive and finds "Eg_" at any position, not just at the start of the
    // short name. A plain "Eg" lacks the underscore and keeps "Y_Eg".
    if (thema.contains(familie + QLatin1Char('_')))
        thema = QStringLiteral("Tx") + familie;
    HilfeZeigen(nullptr, thema);
    // Says only that the request was taken; whether the topic exists is not known here.
    return true;
}

// Repeats the steps of HilfeZeigen instead of calling it, because the final true, which marks the
// text as a title and not an identifier, cannot be passed through there.
bool THelpManager::HilfeAufrufenTitel(const QString &Titel)
{
    const QByteArray v = VerfuegbarkeitSammeln();
    HilfeErzeugen(v);
    HilfeFensterZeigen(nullptr, Titel, v, true);
    return true;
}

// Translates a help command into a topic. The two context commands take Data as the number, so
// 12002 leads to "dlg_TextausgabenVerzeichnisse"; the contents command stands for number 0,
// "OVERVIEW", and help on help for number 1, "hlp_Hilfe". A Data value below -1 says that GgfItem
// names the topic itself.
void THelpManager::HilfeAufrufenData(int Command, int Data, const QString &GgfItem)
{
    // -1 means that no topic was requested; it stays for other commands, and a Data value of -1
    // has the same effect.
    int32_t kontext = -1;
    if (Command == kHilfeKontext || Command == kHilfeKontextPopup)
        kontext = Data;
    else if (Command == kHilfeInhalt)
        kontext = 0;
    else if (Command == kHilfeZurHilfe)
        kontext = 1;
    QString thema;
    if (kontext < -1)
        thema = GgfItem;
    else if (kontext >= 0)
        thema = HilfeThemaAnhandKontext(kontext);
    // Reached with an empty topic by other commands, by unlisted numbers below 19000, by 65535 and
    // by an empty GgfItem. LetztesHilfethema then keeps its value.
    if (thema.isEmpty())
        return;
    // The window's own request that follows a menu command's keeps the
    // command's topic in view.
    if (LetztesHilfethema.startsWith(QLatin1String("cm_"))
        && thema.startsWith(QLatin1String("win_"), Qt::CaseInsensitive))
        return;
    // A dropped window request does not touch LetztesHilfethema, so later ones are dropped too
    // until another topic is shown. After "cm_HSuchen" a request for "win_Karte" is ignored; after
    // "dlg_Sprache" it is shown. The "win_" test ignores case because the table holds both
    // "WIN_DIAGRAMM" and "win_Karte".
    HilfeZeigen(nullptr, thema);
    LetztesHilfethema = thema;
}

// Without a language text the program's name stands alone, so the title does not begin with a
// dash.
QString HilfeFensterTitel()
{
    const QString hilfe = TLang::HoleStringW(120700010);
    return hilfe.isEmpty() ? GlobalState.Oem.SymbolName
                           : hilfe + QStringLiteral(" - ") + GlobalState.Oem.SymbolName;
}

// Shows a topic in the one help window, creating it if there is none. Owner counts only at
// creation; an existing window keeps the parent it has.
void HilfeFensterZeigen(QWidget *Owner, const QString &Thema, const QByteArray &Verfuegbarkeit,
                        bool AlsTitel)
{
    auto *fenster = qobject_cast<TFormVeskHelp *>(GlobalHilfeFenster.data());
    if (fenster) {
        fenster->hide();
    } else {
        // From inside a modal dialog the window belongs to the dialog, which
        // would otherwise keep it from input.
        fenster = new TFormVeskHelp(Owner ? Owner : QApplication::activeModalWidget());
        fenster->NachCreate();
        // Without this entry the next call would not find the window and would create a second
        // one.
        GlobalHilfeFenster = fenster;
    }
    // Hiding does not end the minimised state, and show() below would keep it, so it is lifted
    // here.
    if (fenster->isMinimized())
        fenster->showNormal();
    // Read at each call, so a window that already exists also follows a changed interface
    // language.
    const QString titel = HilfeFensterTitel();
    fenster->setWindowTitle(titel);
    fenster->FrameOnlineHilfe1->HilfeFensterTitel = titel;
    fenster->FrameOnlineHilfe1->ZeigeHilfeAnAddHistoryMitFu(Thema, Verfuegbarkeit, AlsTitel);
    fenster->show();
    // Comes after show(), since only a visible window can be activated; raise() brings it above
    // the others, activateWindow() asks for the keyboard focus.
    fenster->raise();
    fenster->activateWindow();
}
