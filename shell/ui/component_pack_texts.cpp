/*
 * Holds the wording table for the bar, ribbon and date controls and answers lookups by name from a
 * process-wide hash. SetzeDevExpressTexte copies the table into the hash, and PackText reads from
 * it; until that copy has run, a lookup yields the caller's own default. The rest builds the
 * ribbon's context menu, whose caption goes through PackText, and hooks it to the ribbon's tab
 * bar. A menu is built fresh for each request, so its check mark shows the ribbon's state at that
 * moment.
 */
#include "shell/ui/component_pack_texts.h"

#include "platform/ui/ribbon.h"

#include <QHash>
#include <QMenu>
#include <QTabBar>
#include <iterator>

namespace {

// The first pair of a name, then the 21 names set again.
const TPackText kPaare[] = {
    {"dxSBAR_ADDEX", "Hinzufügen..."},
    {"dxSBAR_ADDGALLERYNAME", "Galerie"},
    {"dxSBAR_ADDREMOVEBUTTONS", "&Schaltflächen hinzufügen oder entfernen"},
    {"dxSBAR_ADDTOQAT", "Zur Schnellzugriffsleiste hinzufügen"},
    {"dxSBAR_ADDTOQATITEMNAME", "%s zur Schnellzugriffsleiste hinzufügen"},
    {"dxSBAR_BUTTONDEFAULTACTIONDESCRIPTION", "Drücke"},
    {"dxSBAR_CANCEL", "Abbruch"},
    {"dxSBAR_CANTFINDBARMANAGERFORSTATUSBAR",
     "Für die Statusleiste wurde kein Barmanager gefunden"},
    {"dxSBAR_CAPTION", "Anpassen"},
    {"dxSBAR_CATEGORIES", "Kate&gorien:"},
    {"dxSBAR_CATEGORYADD", "Kategorie hinzufügen"},
    {"dxSBAR_CATEGORYINSERT", "Kategorie einfügen"},
    {"dxSBAR_CATEGORYNAME", "&Name der Kategorie:"},
    {"dxSBAR_CATEGORYRENAME", "Kategorie umbenennen"},
    {"dxSBAR_CLEAR", "Leeren"},
    {"dxSBAR_CLEARGALLERYFILTER", "Galeriefilter leeren"},
    {"dxSBAR_CLOSE", "Schließen"},
    {"dxSBAR_COLOR_STR_0", "Schwarz"},
    {"dxSBAR_COLOR_STR_1", "Kastanienbraun"},
    {"dxSBAR_COLOR_STR_10", "Limonengelb"},
    {"dxSBAR_COLOR_STR_11", "Gelb"},
    {"dxSBAR_COLOR_STR_12", "Blau"},
    {"dxSBAR_COLOR_STR_13", "Fuchsia"},
    {"dxSBAR_COLOR_STR_14", "Aqua"},
    {"dxSBAR_COLOR_STR_15", "Weiß"},
    {"dxSBAR_COLOR_STR_2", "Grün"},
    {"dxSBAR_COLOR_STR_3", "Olivgrün"},
    {"dxSBAR_COLOR_STR_4", "Marineblau"},
    {"dxSBAR_COLOR_STR_5", "Purpurrot"},
    {"dxSBAR_COLOR_STR_6", "Blau-Grün"},
    {"dxSBAR_COLOR_STR_7", "Grau"},
    {"dxSBAR_COLOR_STR_8", "Silber"},
    {"dxSBAR_COLOR_STR_9", "Rot"},
    {"dxSBAR_COLORAUTOTEXT", "(Automatisch)"},
    {"dxSBAR_COLORCUSTOMTEXT", "(Benutzerdefiniert)"},
    {"dxSBAR_COMMANDNAMECANNOTBEBLANK",
     "Ein Befehlsname kann nicht leer sein. Bitte geben Sie einen Namen ein"},
    {"dxSBAR_COMMANDS", "Be&fehle:"},
    {"dxSBAR_CP_ADDBUTTON", "Schaltfläche &hinzufügen"},
    {"dxSBAR_CP_ADDSUBITEM", "&Untermenü hinzufügen"},
    {"dxSBAR_CP_CAPTION", "&Beschriftung:"},
    {"dxSBAR_CP_DELETE", "&Löschen"},
    {"dxSBAR_CP_MOSTRECENTLYUSED", "&Zuletzt verwendet"},
    {"dxSBAR_CP_NAME", "&Name:"},
    {"dxSBAR_CP_RESET", "&Zurücksetzen"},
    {"dxSBAR_CP_VISIBLE", "&Sichtbar"},
    {"dxSBAR_CUSTOMIZE", "&Anpassen..."},
    {"dxSBAR_CUSTOMIZEQAT", "Schnellzugriffsleiste anpassen"},
    {"dxSBAR_CUSTOMIZINGFORM", "Anpassen..."},
    {"dxSBAR_CXEDITVALUEDIALOGCAPTION", "Wert eingeben"},
    {"dxSBAR_DATECLEAR", "Löschen"},
    {"dxSBAR_DATEDIALOGCAPTION", "Datum auswählen"},
    {"dxSBAR_DATETODAY", "Heute"},
    {"dxSBAR_DEFAULTCATEGORYNAME", "Standard"},
    {"dxSBAR_DELETE", "Löschen"},
    {"dxSBAR_DESCRIPTION", "Beschreibung  "},
    {"dxSBAR_DIALOGCANCEL", "Abbruch"},
    {"dxSBAR_DIALOGOK", "OK"},
    {"dxSBAR_DRAGTOMAKEMENUFLOAT", "Ziehen, um das Menü frei schweben zu lassen"},
    {"dxSBAR_EXPAND", "Erweitern (Strg-Unten)"},
    {"dxSBAR_GALLERYEMPTYFILTERCAPTION", "<Leer>"},
    {"dxSBAR_HIDEALLGALLERYGROUPS", "Alle Galeriegruppen ausblenden"},
    {"dxSBAR_HINTOPT1", "&QuickInfo auf Symbolleisten anzeigen"},
    {"dxSBAR_HINTOPT2", "&Tastenkombinationen in QuickInfo anzeigen"},
    {"dxSBAR_IMAGEDIALOGCAPTION", "Bild auswählen"},
    {"dxSBAR_IMAGEINDEX", "Bildnummer"},
    {"dxSBAR_IMAGETEXT", "Bild"},
    {"dxSBAR_INSERTEX", "Einfügen..."},
    {"dxSBAR_LARGEICONS", "&Große Symbole"},
    {"dxSBAR_LOOKUPDIALOGCANCEL", "Abbruch"},
    {"dxSBAR_LOOKUPDIALOGCAPTION", "Wert auswählen"},
    {"dxSBAR_LOOKUPDIALOGOK", "OK"},
    {"dxSBAR_MDICLOSE", "Fenster schließen"},
    {"dxSBAR_MDIMINIMIZE", "Fenster minimieren"},
    {"dxSBAR_MDIRESTORE", "Fenster wiederherstellen"},
    {"dxSBAR_MENUANIM1", "(keine)"},
    {"dxSBAR_MENUANIM2", "Zufällig"},
    {"dxSBAR_MENUANIM3", "Entfalten"},
    {"dxSBAR_MENUANIM4", "Abrollen"},
    {"dxSBAR_MENUANIM5", "Einblenden"},
    {"dxSBAR_MENUANIMATIONS", "&Menüanimationen:"},
    {"dxSBAR_MENUSSHOWRECENTITEMS", "&Zuletzt verwendete Befehle zuerst anzeigen"},
    {"dxSBAR_MINIMIZERIBBON", "Menüband minimieren"},
    {"dxSBAR_MODIFY", "... ändern"},
    {"dxSBAR_MOREBUTTONS", "Weitere Schaltflächen"},
    {"dxSBAR_MORECOMMANDS", "&Weitere Befehle..."},
    {"dxSBAR_MOVEDOWN", "Nach unten"},
    {"dxSBAR_MOVEUP", "Nach oben"},
    {"dxSBAR_OK", "OK"},
    {"dxSBAR_OTHEROPTIONS", "Weitere"},
    {"dxSBAR_PERSMENUSANDTOOLBARS", "Angepasste Menüs und Symbolleisten"},
    {"dxSBAR_POPUPMENUEDITOR", "PopupMenu Editor..."},
    {"dxSBAR_RECURSIVEGROUPS", "Gruppen können nicht rekursiv angelegt werden"},
    {"dxSBAR_REMOVEFROMQAT", "Aus der Schnellzugriffsleiste entfernen"},
    {"dxSBAR_RENAMEEX", "Umbenennen..."},
    {"dxSBAR_RESETTOOLBAR", "Symbolleiste zurücksetzen"},
    {"dxSBAR_RESETUSAGEDATA", "&Zurücksetzen"},
    {"dxSBAR_SHOWABOVERIBBON", "Schnellzugriffsleiste über dem Menüband anzeigen"},
    {"dxSBAR_SHOWALLGALLERYGROUPS", "Alle Galeriegruppen anzeigen"},
    {"dxSBAR_SHOWBELOWRIBBON", "Schnellzugriffsleiste unter dem Menüband anzeigen"},
    {"dxSBAR_SHOWFULLMENUSAFTERDELAY", "Nach kurzer Verzögerung vollständige Menüs anzeigen"},
    {"dxSBAR_SUBMENUEDITOR", "SubMenu Editor..."},
    {"dxSBAR_SUBMENUEDITORCAPTION", "ExpressBars SubMenu Editor"},
    {"dxSBAR_TABSHEET1", " Symbolleisten "},
    {"dxSBAR_TABSHEET2", " Befehle "},
    {"dxSBAR_TABSHEET3", " Optionen "},
    {"dxSBAR_TDELETE", "&Löschen"},
    {"dxSBAR_TNEW", "&Neu..."},
    {"dxSBAR_TOOLBARADD", "Symbolleiste hinzufügen"},
    {"dxSBAR_TOOLBAREXISTS", "Eine Symbolleiste mit der Bezeichnung \"%s\" existiert bereits"},
    {"dxSBAR_TOOLBARNAME", "Name der Symbolleiste:"},
    {"dxSBAR_TOOLBARNEWNAME", "Benutzerdefiniert "},
    {"dxSBAR_TOOLBARRENAME", "Symbolleiste umbenennen"},
    {"dxSBAR_TOOLBARS", "Symbolleis&ten:"},
    {"dxSBAR_TREEVIEWDIALOGCAPTION", "Eintrag auswählen"},
    {"dxSBAR_TRENAME", "&Umbenennen..."},
    {"dxSBAR_TRESET", "&Zurücksetzen..."},
    {"dxSBAR_VISIBLE", "Sichtbar"},
    {"dxSBAR_WANTTOCLEARCOMMANDS",
     "Sind Sie sicher, dass Sie alle Befehle der Kategorie \"%s\" löschen wollen?"},
    {"dxSBAR_WANTTODELETECATEGORY",
     "Sind Sie sicher, dass Sie die Kategorie \"%s\" löschen wollen?"},
    {"dxSBAR_WANTTODELETETOOLBAR", "Wollen Sie die Symbolleiste \"%s\" wirklich löschen?"},
    {"dxSBAR_WANTTORESETTOOLBAR",
     "Sollen die Änderungen an der Symbolleiste \"%s\" wirklich zurückgesetzt werden?"},
    {"dxSBAR_WANTTORESETUSAGEDATA",
     "Dies wird den Datensatz der Befehle löschen, den Sie in Ihrer Anwendung verwenden und die "
     "Standardmenge an sichtbaren Befehlen und Symbolleisten wieder herstellen. Es werden keine "
     "expliziten Anpassungen rückgängig gemacht. Wollen Sie fortfahren?"},
    {"cxSDatePopupToday", "Heute"},
    {"cxSDatePopupNow", "Jetzt"},
    {"cxSDatePopupClear", "Löschen"},
    {"cxSDatePopupOK", "Ok"},
    {"dxSBAR_CP_BEGINAGROUP", "&Gruppierung beginnen"},
    {"dxSBAR_CP_DEFAULTSTYLE", "&Standard"},
    {"dxSBAR_CP_TEXTONLYALWAYS", "&Nur Text (immer)"},
    {"dxSBAR_CP_TEXTONLYINMENUS", "Nur &Text (in Menüs)"},
    {"dxSBAR_CP_IMAGEANDTEXT", "Bild &und Text"},
    {"cxSEditButtonCancel", "Abbrechen"},
    {"cxSEditButtonOK", "OK"},
    {"dxSBAR_ADDREMOVEBUTTONS", "&Schaltflächen hinzufügen oder entfernen"},
    {"dxSBAR_CANCEL", "Abbrechen"},
    {"dxSBAR_CAPTION", "Anpassen"},
    {"dxSBAR_CUSTOMIZE", "&Anpassen..."},
    {"dxSBAR_DIALOGCANCEL", "Abbrechen"},
    {"dxSBAR_DIALOGOK", "OK"},
    {"dxSBAR_LOOKUPDIALOGCANCEL", "Abbrechen"},
    {"dxSBAR_LOOKUPDIALOGCAPTION", "Wert auswählen"},
    {"dxSBAR_LOOKUPDIALOGOK", "OK"},
    {"dxSBAR_MENUANIM1", "(Keine)"},
    {"dxSBAR_MENUANIM2", "Zufällig"},
    {"dxSBAR_MENUANIM3", "Ausfalten"},
    {"dxSBAR_MENUANIM4", "Gleiten"},
    {"dxSBAR_MENUANIM5", "Schieben"},
    {"dxSBAR_OK", "OK"},
    {"dxSBAR_RESETTOOLBAR", "&Zurücksetzen"},
    {"dxSBAR_TOOLBARNAME", "&Name der Symbolleiste:"},
    {"dxSBAR_TOOLBARNEWNAME", "Eigen "},
    {"dxSBAR_TOOLBARRENAME", "Symbolleiste umbenennen"},
    {"dxSBAR_WANTTODELETETOOLBAR", "Wollen Sie die Symbolleiste '%s' wirklich löschen?"},
    {"dxSBAR_WANTTORESETTOOLBAR",
     "Sollen die Änderungen an der Symbolleiste '%s' wirklich zurückgesetzt werden?"},
};

// The one hash that SetzeDevExpressTexte fills and PackText reads. It is handed out by reference,
// so a write through it is seen by each later lookup.
QHash<QString, QString> &overrides()
{
    // A function-local static is constructed on the first call, so a lookup made during static
    // initialisation elsewhere still finds a valid, empty hash.
    static QHash<QString, QString> h;
    return h;
}

} // namespace

// Gives access to the raw table, without touching the hash. The array is static, so the pointer
// stays valid for the whole run and the caller must not free it.
const TPackText *PackTextTabelle(size_t *Anzahl)
{
    // The count is optional; a caller may pass null. It counts rows, not distinct names:
    // dxSBAR_CANCEL stands in the table twice and counts as two, so the number is larger than the
    // number of overrides.
    if (Anzahl)
        *Anzahl = std::size(kPaare);
    return kPaare;
}

// Fills the hash from the table. Running it again puts the same texts in place and adds no
// entries, because insert replaces the value of a key that is already there.
void SetzeDevExpressTexte()
{
    QHash<QString, QString> &h = overrides();
    // The table order decides which text wins. dxSBAR_CANCEL is first set to "Abbruch" and then
    // replaced by "Abbrechen", so moving the repeated rows ahead of the first ones would change
    // the wording in force. The names are plain ASCII, so Latin-1 is enough for them; the texts
    // contain umlauts and must be read as UTF-8.
    for (const TPackText &p : kPaare)
        h.insert(QString::fromLatin1(p.Name), QString::fromUtf8(p.Text));
}

// Looks the name up exactly, case included. Placeholders such as %s come back unfilled, so the
// caller has to put in the name of the toolbar or category.
QString PackText(const char *Name, const QString &Eigen)
{
    // value() falls back to Eigen just when the key is missing; it does not add the name to the
    // hash.
    return overrides().value(QString::fromLatin1(Name), Eigen);
}

// Builds a menu with one checkable entry tied to the minimised state of the ribbon. The caller has
// to show it, and should not keep the pointer after the menu has closed.
QMenu *MenuebandMenue(platform::Ribbon &Ribbon)
{
    auto *m = new QMenu(&Ribbon);
    // The menu deletes itself once it closes. Without this, each right click would leave another
    // menu behind as a child of the ribbon until the ribbon itself goes.
    m->setAttribute(Qt::WA_DeleteOnClose);
    QAction *a = m->addAction(
        PackText("dxSBAR_MINIMIZERIBBON", QStringLiteral("Menüband minimieren")));
    a->setCheckable(true);
    // The mark is set before toggled is connected. In the other order, opening the menu on a
    // minimised ribbon would already call setMinimized.
    a->setChecked(Ribbon.isMinimized());
    // The ribbon is the context object of the connection, so the connection ends with it and the
    // captured reference is not used afterwards.
    QObject::connect(a, &QAction::toggled, &Ribbon,
                     [&Ribbon](bool An) { Ribbon.setMinimized(An); });
    return m;
}

// Call this after the ribbon has its tab bar, and once per ribbon: a second call would add a
// second connection, and one right click would then open two menus.
void MenuebandMenueAnbieten(platform::Ribbon &Ribbon)
{
    // findChild searches the children recursively and returns the first tab bar it meets. Without
    // one the ribbon is left as it is.
    auto *leiste = Ribbon.findChild<QTabBar *>();
    if (!leiste)
        return;
    // Qt emits customContextMenuRequested only under this policy; with the default policy the
    // connection below would never fire.
    leiste->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(leiste, &QTabBar::customContextMenuRequested, &Ribbon,
                     [&Ribbon, leiste](const QPoint &P) {
                         // P is in the coordinates of the tab bar, while popup expects screen
                         // coordinates. popup returns at once, which is why the menu has to look
                         // after its own deletion.
                         MenuebandMenue(Ribbon)->popup(leiste->mapToGlobal(P));
                     });
}
