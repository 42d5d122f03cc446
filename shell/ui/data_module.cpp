/*
 * Builds the program's commands from the command table and later puts translated texts on them.
 * Constructing a TDM makes three lists, turns each table row into an action in one of them, hands
 * the lists to an action handler and finally publishes the object through the global DM.
 * Localising is a separate step: HoleActionsAusSprachmodulAlle walks the handler's lists and
 * replaces captions, hints and shortcuts, so until then the actions show the table's captions.
 * TDmDialog localises its one list directly, without a handler.
 */
#include "shell/ui/data_module.h"

#include "core/language.h"
#include <QPainter>
#include <QPixmap>

TDM *DM = nullptr;

namespace {

void applyDefinition(TVeskAction *a, const TCommandDefinition &d)
{
    a->Category = QString::fromUtf8(d.Category);
    a->setText(QString::fromUtf8(d.Caption));
    a->HelpContext = d.HelpContext;
    a->SetXTextNummer(d.TextNummer);
    a->SetXIniNummer(d.IniNummer);
    a->SetXVisibleBei(d.VisibleBei);
    a->SetXVisibleVfg(d.VisibleVfg);
    a->SetXEnabledVfg(d.EnabledVfg);
    a->XMainPlace() = d.Place;
    a->IconName = QString::fromUtf8(d.Icon);
    // Needs the caption set above, since the drawn fallback takes its letter from it. Localising
    // later changes the text but leaves this icon alone.
    a->setIcon(CommandIcon(a->IconName, a->text()));
    // Checkable goes first because an action that is not checkable may drop the check.
    a->setCheckable(d.Place.Checkable);
    a->setChecked(d.Start & csChecked);
    // csHidden and csDisabled switch something off, so a Start of 0 gives an unchecked, visible,
    // enabled command.
    a->setVisible(!(d.Start & csHidden));
    a->setEnabled(!(d.Start & csDisabled));
    a->GroupIndex = d.GroupIndex;
    a->Tag = d.Tag;
    a->BlockChange = true;
    a->SetXValueStr(QString::fromUtf8(d.ValueStr));
    a->BlockChange = false;
}

} // namespace

QIcon CommandIcon(const QString &ThemeName, const QString &Caption)
{
    // fromTheme alone would return an empty icon for a name the theme lacks.
    if (!ThemeName.isEmpty() && QIcon::hasThemeIcon(ThemeName))
        return QIcon::fromTheme(ThemeName);
    // Our own fallback: the first letter of the caption on a coloured tile.
    QString letter;
    // Skips marks such as the mnemonic sign: "&öffnen" gives "Ö". A caption without letters or
    // digits leaves the tile blank.
    for (QChar c : Caption)
        if (c.isLetterOrNumber()) {
            letter = c.toUpper();
            break;
        }
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The hash picks the hue, so equal names share a colour; a hash of 725 gives hue 5. The theme
    // name is preferred, as it does not change with the language.
    const uint h = qHash(ThemeName.isEmpty() ? Caption : ThemeName);
    p.setBrush(QColor::fromHsv(int(h % 360), 90, 200));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, 22, 22), 4, 4);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(14);
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, letter);
    // The painter must let go of the pixmap before the icon takes it.
    p.end();
    return QIcon(pm);
}

QKeySequence ShortcutAusText(const QString &Text)
{
    // Replaced one after the other as case-sensitive substrings: "Strg+Umsch+Entf" becomes
    // "Ctrl+Shift+Del". Names not listed, such as F5, pass through unchanged.
    static const std::pair<const char *, const char *> namen[] = {
        {"Strg+", "Ctrl+"},     {"Umsch+", "Shift+"},  {"Entf", "Del"},       {"Einfg", "Ins"},
        {"Pos1", "Home"},       {"Ende", "End"},       {"BildAuf", "PgUp"},   {"BildAb", "PgDown"},
        {"Leertaste", "Space"}, {"Rück", "Backspace"}, {"Links", "Left"},     {"Rechts", "Right"},
        {"Oben", "Up"},         {"Unten", "Down"},     {"Eingabe", "Return"},
    };
    QString s = Text.trimmed();
    for (const auto &[de, en] : namen)
        s.replace(QString::fromUtf8(de), QString::fromLatin1(en));
    return QKeySequence::fromString(s, QKeySequence::PortableText);
}

void AktionenLokalisieren(TActionList *List)
{
    if (!List)
        return;
    for (TVeskAction *a : List->Actions) {
        const int n = a->XTextNummer();
        // Only numbers from 10000 up refer to the language table here; an action below that keeps
        // all its texts.
        if (n <= 9999)
            continue;
        const QString caption = TLang::HoleStringW(n);
        if (!caption.isEmpty())
            a->setText(caption);
        const QString hint = TLang::HoleStringW(n + 1);
        if (!hint.isEmpty())
            a->setToolTip(hint);
        const QString kurz = TLang::HoleStringW(n + 2);
        if (!kurz.isEmpty())
            a->setShortcut(ShortcutAusText(kurz));
    }
}

void ActionhandlerLokalisieren(TActionhandler *Handler)
{
    if (Handler)
        for (TActionList *l : Handler->Actionlists)
            AktionenLokalisieren(l);
}

TDM::TDM(QObject *AOwner) : QObject(AOwner)
{
    setObjectName(QStringLiteral("DM"));
    aclDialoge = new TActionList(this, QStringLiteral("aclDialoge"));
    aclMainForm = new TActionList(this, QStringLiteral("aclMainForm"));
    aclMain = new TActionList(this, QStringLiteral("aclMain"));
    // Indexed by the Liste value of a definition, so the order must match those values. It differs
    // from the order in which the handler gets the lists.
    TActionList *listen[] = {aclDialoge, aclMainForm, aclMain};
    for (const TCommandDefinition &d : CommandTable())
        applyDefinition(new TVeskAction(listen[d.Liste], QString::fromUtf8(d.Name)), d);
    Actionhandler = new TActionhandler(this);
    Actionhandler->AddList(aclDialoge);
    Actionhandler->AddList(aclMain);
    Actionhandler->AddList(aclMainForm);
    ActionListLists = {aclDialoge, aclMain, aclMainForm};
    DM = this;
}

TDM::~TDM()
{
    // A newer TDM may have taken over the global pointer; it then stays.
    if (DM == this)
        DM = nullptr;
}

void TDM::SetzeSymbolSatz(int Nummer)
{
    if (!GlobalVerfuegbar[vfgWindowsNT])
        Nummer = 0;
    if (Nummer == AktuelleSymbolSatzNummer)
        return;
    AktuelleSymbolSatzNummer = Nummer;
}

void TDM::HoleActionsAusSprachmodulAlle() { ActionhandlerLokalisieren(Actionhandler); }

TDmDialog::TDmDialog(QObject *AOwner) : QObject(AOwner)
{
    setObjectName(QStringLiteral("DmDialog"));
    aclDialoge = new TActionList(this, QStringLiteral("aclDialoge"));
    aclDialoge->Tag = TActionList::kDialogListTag;
}

void TDmDialog::HoleActionsAusSprachmodulAlle() { AktionenLokalisieren(aclDialoge); }
