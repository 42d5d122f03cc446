/*
 * Keeps the main window's side-widget references and its ribbon in step with the active container.
 * Init ties the helper to ribbon and form and hides the context tabs; HandleContexts then takes a
 * change of container, chooses the tab and sets bars and tabs from GlobalVerfuegbar, which must
 * therefore be up to date before the call. The skin functions translate between skin names and
 * German captions through one static table. The side widgets are held as plain pointers, so
 * WidgetEntfernt has to be told when one goes away.
 */
#include "shell/ui/main_form_data.h"

#include "platform/ui/ribbon.h"
#include "platform/ui/skins.h"
#include "shell/availability.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QTabBar>

bool SkinsVerwendet = false;

// Only the pointers are dropped, nothing is deleted. A new side reference has to be added here and
// to the list in WidgetEntfernt.
void TMainFormData::NebenfensterClear()
{
    NebenfensterInhalt = nullptr;
    NebenfensterFavoriten = nullptr;
    NebenfensterVerlauf = nullptr;
    NebenfensterAnzeige = nullptr;
    NebenfensterKarte = nullptr;
    NebenfensterInfoI = nullptr;
    AktWidgetTextInfo = nullptr;
}

void TMainFormData::WidgetEntfernt(const IWidget *Widget)
{
    if (!Widget)
        return;
    // The loop does not stop at the first match, because one widget may be held in two fields, for
    // instance as NebenfensterInfoI and as AktWidgetTextInfo.
    for (IWidget **w :
         {&NebenfensterInhalt, &NebenfensterFavoriten, &NebenfensterVerlauf, &NebenfensterAnzeige,
          &NebenfensterKarte, &NebenfensterInfoI, &AktWidgetTextInfo})
        if (*w == Widget)
            *w = nullptr;
}

void TMainFormHelperDX::Init(TMainFormData *AMFD, platform::Ribbon *AdxRibbon, QMainWindow *AForm)
{
    MFD = AMFD;
    dxRibbon = AdxRibbon;
    Form = AForm;
    // The context numbers are those of HandleContexts: 0 text display, 1 word processing, 2 song,
    // 3 map.
    if (dxRibbon)
        for (int c = 0; c <= 3; ++c)
            dxRibbon->setContextVisible(c, false);
}

namespace {

// Kinds that take the focus without becoming the window being worked on. Moving to one of them
// leaves the ribbon as it was, so typing in the input line does not take away the tabs of the text
// display.
bool leavesContainerAsIs(TActiveContainerTyp k)
{
    return k == actNone || k == actEingabe || k == actRibbon || k == actDialog || k == actHilfe
           || k == actUndefined;
}

bool available(TVerfuegbar v) { return GlobalVerfuegbar[v]; }

} // namespace

void TMainFormHelperDX::HandleContexts(const TActControlInfo &OldInfo,
                                       const TActControlInfo &NewInfo)
{
    const TActiveContainerTyp n = NewInfo.Act;
    const TActiveContainerTyp o = OldInfo.Act;
    // The return also skips the bars and tabs at the end, so a changed availability entry does not
    // show here while the container kind stays the same.
    if (!dxRibbon || leavesContainerAsIs(n) || n == o)
        return;
    const int ansicht = dxRibbon->tabIndex(QStringLiteral("Ansicht"));
    // Coming from the input line, a dialog or the like, no tab is activated; only the visibilities
    // further down are set.
    if (!leavesContainerAsIs(o)) {
        // A user who is on the "Ansicht" tab stays there, except when a remembered text display
        // tab is restored below.
        if (dxRibbon->currentTab() != ansicht) {
            if (o == actTextanz)
                LastTextanzTab = dxRibbon->currentTab();
            QString tab;
            switch (n) {
            case actTextver:
                tab = QStringLiteral("Textverarbeitung");
                break;
            case actGrafik:
                tab = QStringLiteral("Ansicht");
                break;
            case actLied:
                tab = QStringLiteral("Liedbearbeitung");
                break;
            case actKarte:
                tab = QStringLiteral("Karte");
                break;
            // Other kinds name no tab and keep the current one; the text display has its own step
            // below.
            default:
                break;
            }
            // A context tab must be shown before it can become the active one.
            if (n == actTextver)
                dxRibbon->setContextVisible(1, true);
            else if (n == actLied)
                dxRibbon->setContextVisible(2, true);
            else if (n == actKarte)
                dxRibbon->setContextVisible(3, true);
            if (!tab.isEmpty())
                dxRibbon->setCurrentTab(dxRibbon->tabIndex(tab));
        }
        // This stands outside the check for "Ansicht" on purpose of order: leaving a text display
        // on tab 5 for a graphic stores 5 and activates "Ansicht", and going back must still
        // restore tab 5. The value -1 means that no tab has been remembered yet.
        if (n == actTextanz && LastTextanzTab >= 0) {
            // The remembered tab may be the context tab itself, which was hidden when the display
            // was left, so it is shown before it is activated.
            dxRibbon->setContextVisible(0, true);
            dxRibbon->setCurrentTab(LastTextanzTab);
        }
    }
    // The other context tabs are hidden only now, after a newly chosen tab has become active. At
    // most one of the four stays visible, and none for a kind such as actGrafik.
    dxRibbon->setContextVisible(0, n == actTextanz);
    dxRibbon->setContextVisible(1, n == actTextver);
    dxRibbon->setContextVisible(2, n == actLied);
    dxRibbon->setContextVisible(3, n == actKarte);

    // Without a BarSichtbar callback the bars are left alone, while the ribbon tabs below are
    // still set.
    auto bar = [this](const char *name, bool sichtbar) {
        if (BarSichtbar)
            BarSichtbar(QString::fromLatin1(name), sichtbar);
    };
    bar("dxBarDateiDokumente", available(vfgIntTextv) || available(vfgKarte)
                                   || available(vfgStListe) || available(vfgDSpeich)
                                   || available(vfgDSpeichU) || available(vfgGrafDrck));
    bar("dxBarAnsichtSonstiges", n == actTextver);
    bar("dxBarAnsichtDarstellung", n == actMain || n == actTextanz);
    // Zoom needs both the availability entry and a container other than the main window or a text
    // display, unlike the bars that follow one condition alone.
    bar("dxBarAnsichtZoom", available(vfgKfg) && n != actMain && n != actTextanz);
    bar("dxBarFensterArbeitsfenster", available(vfgDskSaveL));
    bar("dxBarFensterExtern", available(vfgStartExt));
    bar("dxBarFormulare", available(vfgTxAgende) || available(vfgTxEkkwB) || available(vfgTxZIv)
                              || available(vfgTxRuR) || available(vfgTermin));
    // One usable export route is enough to show all three export bars.
    const bool export_ = available(vfgRtf) || available(vfgExtTextv) || available(vfgIntTextv);
    bar("dxBarExportFormat", export_);
    bar("dxBarExportIntern", export_);
    bar("dxBarExportExtern", export_);
    auto tab = [this](const char *name, bool sichtbar) {
        const int t = dxRibbon->tabIndex(QString::fromLatin1(name));
        // A negative index means the ribbon has no tab of that name, and the name is skipped. The
        // flag is inverted because setTabHidden expects the opposite sense.
        if (t >= 0)
            dxRibbon->setTabHidden(t, !sichtbar);
    };
    tab("Einstellungen", available(vfgKfg));
    tab("Notizen", available(vfgNotizen) || available(vfgHervor) || available(vfgThemen));
    tab("Stellenliste", available(vfgStListe) || available(vfgStLstSrt));
}

QStringList TMainFormHelperDX::FillGallery()
{
    // These are names without blanks, as GalleryCaption expects them. A skin added here also needs
    // a row in kGalerieTexte, or its bare name appears as the caption.
    static const char *const skins[] = {"Seven",
                                        "SevenClassic",
                                        "Sharp",
                                        "SharpPlus",
                                        "HighContrast",
                                        "DevExpressDarkStyle",
                                        "DevExpressStyle",
                                        "Metropolis",
                                        "MetropolisDark",
                                        "Blueprint",
                                        "VisualStudio2013Blue",
                                        "VisualStudio2013Dark",
                                        "VisualStudio2013Light",
                                        "VS2010",
                                        "Whiteprint",
                                        "Springtime",
                                        "Valentine",
                                        "Summer2008",
                                        "Xmas2008Blue",
                                        "Darkroom",
                                        "Caramel",
                                        "Coffee",
                                        "DarkSide",
                                        "Foggy",
                                        "GlassOceans",
                                        "McSkin",
                                        "MoneyTwins",
                                        "Stardust",
                                        "TheAsphaltWorld",
                                        "iMaginary",
                                        "Lilian",
                                        "LiquidSky",
                                        "LondonLiquidSky",
                                        "Office2007Black",
                                        "Office2007Silver",
                                        "Office2007Blue",
                                        "Office2007Green",
                                        "Office2007Pink",
                                        "Office2010Black",
                                        "Office2010Silver",
                                        "Office2010Blue",
                                        "Office2013White",
                                        "Office2013LightGray",
                                        "Office2013DarkGray",
                                        "Office2016Dark",
                                        "Office2016Colorful"};
    QStringList r;
    for (const char *s : skins)
        r << QString::fromLatin1(s);
    return r;
}

namespace {
// The gallery's captions: the pack's English names and their German ones.
const char *const kGalerieTexte[][2] = {
    {"Standard Skins", "Standard Designs"},
    {"Built-In Look & Feel Styles", "Eingebaute Designs"},
    {"Office Skins", "Office Designs"},
    {"Black", "Schwarz"},
    {"Blue", "Blau"},
    {"Blueprint", "Blaupause"},
    {"Caramel", "Karamel"},
    {"Coffee", "Kaffee"},
    {"Darkroom", "Darkroom"},
    {"DarkSide", "DarkSide"},
    {"DevExpressDarkStyle", "DevExpressDunkel"},
    {"DevExpressStyle", "DevExpress"},
    {"Foggy", "Neblig"},
    {"Glass Oceans", "Gläserner Ozean"},
    {"High Contrast", "Hoher Kontrast"},
    {"iMaginary", "iMaginary"},
    {"Lilian", "Lilian"},
    {"Liquid Sky", "Flüssiger Himmel"},
    {"London Liquid Sky", "London Himmel"},
    {"McSkin", "McDesign"},
    {"Metropolis", "Metropolis"},
    {"Metropolis Dark", "Metropolis Dunkel"},
    {"Money Twins", "Money Twins"},
    {"Office 2007 Black", "Office 2007 Schwarz"},
    {"Office 2007 Blue", "Office 2007 Blau"},
    {"Office 2007 Green", "Office 2007 Grün"},
    {"Office 2007 Pink", "Office 2007 Pink"},
    {"Office 2007 Silver", "Office 2007 Silber"},
    {"Office 2010 Black", "Office 2010 Schwarz"},
    {"Office 2010 Blue", "Office 2010 Blau"},
    {"Office 2010 Silver", "Office 2010 Silber"},
    {"Office 2013 Dark Gray", "Office 2013 Dunkelgrau"},
    {"Office 2013 Light Gray", "Office 2013 Hellgrau"},
    {"Office 2013 White", "Office 2013 Weiß"},
    {"Office 2016 Colorful", "Office 2016 farbig"},
    {"Office 2016 Dark", "Office 2016 Dunkel"},
    {"Pumpkin", "Pumpkin"},
    {"Seven", "Seven"},
    {"SevenClassic", "SevenClassic"},
    {"Sharp", "Sharp"},
    {"SharpPlus", "SharpPlus"},
    {"Silver", "Silver"},
    {"Springtime", "Frühling"},
    {"Stardust", "Meteoritenstaub"},
    {"Summer 2008", "Sommer 2008"},
    {"The Asphalt World", "Asphalt"},
    {"Valentine", "Valentin"},
    {"Visual Studio 2013 Blue", "Visual Studio 2013 Blau"},
    {"Visual Studio 2013 Dark", "Visual Studio 2013 Schwarz"},
    {"Visual Studio 2013 Light", "Visual Studio 2013 Hell"},
    {"VS2010", "Visual Studio 2010"},
    {"Whiteprint", "Lichtpause"},
    {"Xmas 2008 Blue", "Winter"}};
} // namespace

// The whole caption must match apart from case, and blanks count: "office skins" gives "Office
// Designs", but "GlassOceans" finds no row and comes back unchanged.
QString TMainFormHelperDX::TranslateGalleryCaption(const QString &Caption)
{
    for (const auto &z : kGalerieTexte)
        if (Caption.compare(QString::fromUtf8(z[0]), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(z[1]);
    return Caption;
}

QString TMainFormHelperDX::GalleryCaption(const QString &SkinName)
{
    // The pack names a skin by its words: its resource name with blanks.
    for (const auto &z : kGalerieTexte) {
        // A fresh copy for each row, since remove() changes the string in place: "Glass Oceans"
        // becomes "GlassOceans" and so matches the skin name.
        QString englisch = QString::fromUtf8(z[0]);
        if (englisch.remove(QLatin1Char(' ')).compare(SkinName, Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(z[1]);
    }
    // Catches names given with blanks, which the stripped comparison above cannot match: "Glass
    // Oceans" still becomes "Gläserner Ozean" here.
    return TranslateGalleryCaption(SkinName);
}

QString TMainFormHelperDX::SetzeSkin(const QString &Skin)
{
    QString name = Skin;
    // These comparisons respect case, so "default" in small letters is passed on as a name of its
    // own.
    if (name.isEmpty() || name == QLatin1String("Default")
        || name == QLatin1String("Standard - Verbessert"))
        name = QStringLiteral("Office2016Colorful");
    // Set for whatever name is given, including one that ends up as the default look.
    SkinsVerwendet = true;
    // A name our palettes do not know is applied as the default look.
    platform::applySkin(name);
    // This is the name after the replacement above, not a sign that a palette for it was found.
    return name;
}

void TMainFormHelperDX::BringDockedWidgetToFront(IWidget *AWidget)
{
    // A cast across to the QWidget side of the object; it gives null for a null argument or for an
    // implementation that is no QWidget, and the call then does nothing.
    auto *frame = dynamic_cast<QWidget *>(AWidget);
    if (!frame)
        return;
    // The panel is looked for as the direct parent and then one level higher, where a container
    // may lie between. A widget nested deeper is not found and nothing is raised.
    QDockWidget *panel = qobject_cast<QDockWidget *>(frame->parentWidget());
    if (!panel && frame->parentWidget())
        panel = qobject_cast<QDockWidget *>(frame->parentWidget()->parentWidget());
    if (!panel || !Form)
        return;
    // Only a panel in a tab group has a tab to bring forward.
    if (!Form->tabifiedDockWidgets(panel).isEmpty())
        panel->raise();
}

// Maps a form's class name to its widget type by exact, case-sensitive comparison. Names outside
// the table give wtUndefined, so callers have to expect that value.
TWidgetType TMainFormHelperDX::FormnameToTyp(const QString &Formname)
{
    static const struct {
        const char *name;
        TWidgetType typ;
    } tabelle[] = {{"TBibWinForm", wtTextanz},    {"TTextverForm", wtTextver},
                   {"TDiagrammForm", wtDiagramm}, {"TGrafikForm", wtGrafik},
                   {"TLiedForm", wtLied},         {"THtmlForm", wtHtml},
                   {"TKarteForm", wtKarte}};
    for (const auto &z : tabelle)
        if (Formname == QLatin1String(z.name))
            return z.typ;
    return wtUndefined;
}
