/*
 * Shows the integrated components in a list and runs the actions that add, copy or delete them.
 * The data belongs to EB and the longer actions to Laeufe, which works on EB and reaches the
 * window through callbacks set in the constructor. Aktualisieren() has EB rebuild its filtered
 * list and fills the widget from it, so a widget row number doubles as an index into
 * EB->KompListeAnzeige; painting, mouse handling and selection queries rest on that. The delegate
 * paints a row straight from EB, and mouse events come in through an event filter on the list's
 * viewport. Button actions mostly run inside mitFehlerAbfangen(), which turns exceptions into a
 * message.
 */
#include "modules/ui/integration_dialog.h"

#include "bibhandler/ui/text_display_host.h"
#include "core/message_dialogs.h"
#include "core/program_state.h"
#include "core/ui/file_dialog.h"
#include "core/vocabulary/last_error.h"
#include "core/vocabulary/work_catalogue.h"
#include "modules/component_installer.h"
#include "modules/media.h"
#include "modules/protocol.h"
#include "modules/update_package.h"
#include "shell/availability.h"
#include "shell/ui/integration_hook.h"
#include "shell/ui/main_form_dialogs.h"
#include "shell/ui/main_form_logic.h"
#include "shell/ui/window_communication.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <exception>
#include <optional>

namespace {

// With a row starting at x = 0, the mark lies at 0 to 15, the storage picture at 16 to 31 and the
// text begins at 16 + 19 = 35. The help picture takes the last 16 pixels on the right.
constexpr int kEinbBild = 16;
constexpr int kEinbLinks = 33; // mark and storage columns
constexpr int kEinbTextAbstand = 19;

// Shows the wait cursor for the lifetime of a block, also when an exception leaves it. Qt keeps
// override cursors on a stack, so nested objects are fine as long as each push has one pop; a copy
// would pop twice, hence the deleted copy operations.
class EinbSanduhr {
public:
    EinbSanduhr() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~EinbSanduhr() { QApplication::restoreOverrideCursor(); }
    EinbSanduhr(const EinbSanduhr &) = delete;
    EinbSanduhr &operator=(const EinbSanduhr &) = delete;
};

// Hands the painting of a row back to the dialog, which knows the component behind it. The dialog
// is its parent and frees it, since an item view does not take ownership of its delegate.
class EinbZeilen : public QStyledItemDelegate {
public:
    explicit EinbZeilen(TEinbindungsDlg *Dlg) : QStyledItemDelegate(Dlg), FDlg(Dlg) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // The drawing changes font and pen, for instance to bold for a heading; without save and
        // restore this would carry over into the next row.
        painter->save();
        FDlg->ListBoxRegistriertDrawItem(*painter, option.rect, index.row(),
                                         (option.state & QStyle::State_Selected) != 0);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        // A row needs at least 16 + 2 = 18 pixels so that the pictures fit with a pixel above and
        // below. A hint of 15 becomes 18, one of 22 stays.
        s.setHeight(std::max(s.height(), kEinbBild + 2));
        return s;
    }

private:
    TEinbindungsDlg *FDlg;
};

// The name a medium root goes by on the button.
QString einbLaufwerkName(const QString &Laufwerk)
{
    // "/media/DISC" gives "DISC". A root such as "/" or a path ending in a slash has no last part,
    // and then the whole path is used.
    const QString n = QFileInfo(Laufwerk).fileName();
    return n.isEmpty() ? Laufwerk : n;
}

// Paints a 16 by 16 sign in one of two styles: a white box with a black frame where Farbe colours
// the text, or a rounded area filled with Farbe carrying white text. An empty Text leaves the box
// bare, which is how the unset mark is made.
QPixmap einbZeichen(const QColor &Farbe, const QString &Text, bool Rahmen = false)
{
    QPixmap p(kEinbBild, kEinbBild);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    if (Rahmen) {
        g.setPen(QPen(Qt::black, 1));
        g.setBrush(Qt::white);
        // The half-pixel offset puts the one-pixel pen exactly on whole pixels; with antialiasing,
        // whole coordinates would smear the frame over two.
        g.drawRect(QRectF(2.5, 2.5, 11, 11));
    } else {
        g.setPen(Qt::NoPen);
        g.setBrush(Farbe);
        g.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
    }
    QFont f = g.font();
    // Two letters such as "HC" need the smaller size to fit into 16 pixels; single signs get 11.
    f.setPixelSize(Text.size() > 1 ? 8 : 11);
    f.setBold(true);
    g.setFont(f);
    g.setPen(Rahmen ? Farbe : QColor(Qt::white));
    g.drawText(QRect(0, 0, kEinbBild, kEinbBild), Qt::AlignCenter, Text);
    return p;
}

} // namespace

// Paints the picture anew at each call, for the legend as well as for the rows, so both show the
// same signs. Pixmaps need a running GUI application.
QPixmap EinbindungsBild(TEinbindungsBild Bild)
{
    switch (Bild) {
    case TEinbindungsBild::Mark:
        return einbZeichen(QColor(0, 128, 0), QStringLiteral("✓"), true);
    case TEinbindungsBild::UnMark:
        return einbZeichen(Qt::black, QString(), true);
    case TEinbindungsBild::Hd:
        return einbZeichen(QColor(0, 128, 0), QStringLiteral("H"));
    case TEinbindungsBild::Cd:
        return einbZeichen(QColor(200, 120, 0), QStringLiteral("C"));
    case TEinbindungsBild::Nix:
        return einbZeichen(QColor(192, 0, 0), QStringLiteral("!"));
    case TEinbindungsBild::XLg:
        return einbZeichen(QColor(0, 90, 160), QStringLiteral("L"));
    case TEinbindungsBild::XPg:
        return einbZeichen(QColor(90, 90, 90), QStringLiteral("P"));
    case TEinbindungsBild::HdCd:
        return einbZeichen(QColor(120, 140, 0), QStringLiteral("HC"));
    case TEinbindungsBild::Alt1:
        return einbZeichen(QColor(0, 110, 110), QStringLiteral("1"));
    case TEinbindungsBild::Alt2:
        return einbZeichen(QColor(0, 110, 110), QStringLiteral("2"));
    case TEinbindungsBild::XMd:
        return einbZeichen(QColor(120, 60, 150), QStringLiteral("M"));
    case TEinbindungsBild::Help:
        return einbZeichen(QColor(0, 90, 200), QStringLiteral("?"));
    case TEinbindungsBild::HelpNo:
        return einbZeichen(QColor(190, 190, 190), QStringLiteral("?"));
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new enumerator lacks a picture.
    return QPixmap();
}

// Builds the widgets, then gives Laeufe its callbacks and trigger flags, then connects the
// signals, and only then fills the drives and the list. LaufwerkWaehlen() near the end may already
// start a run, so whatever Laeufe calls back into has to be in place before it.
TEinbindungsDlg::TEinbindungsDlg(QWidget *parent, TUpdateMode AUpdateMode,
                                 std::function<void()> AHierBibelnFree,
                                 std::function<void()> AHierInitBibMitPruefenObAlleDatenDa,
                                 TSetupTrigger *ATrigger)
    : TDialogForm(parent), EB(std::make_unique<TEinbindung>(this)),
      Laeufe(std::make_unique<TEinbindungsLaeufe>(*EB)), FUpdateMode(AUpdateMode),
      FHierBibelnFree(std::move(AHierBibelnFree)),
      FHierInitBibMitPruefenObAlleDatenDa(std::move(AHierInitBibMitPruefenObAlleDatenDa)),
      FTrigger(ATrigger)
{
    setObjectName(QStringLiteral("EinbindungsDlg"));
    setWindowTitle(QStringLiteral("Einbindung"));
    HelpContext = 12100;
    auto *haupt = new QVBoxLayout(this);

    PanelTop = new QWidget(this);
    PanelTop->setObjectName(QStringLiteral("PanelTop"));
    auto *oben = new QVBoxLayout(PanelTop);
    oben->setContentsMargins(0, 0, 0, 0);
    MemoInfoTop = new QPlainTextEdit(PanelTop);
    MemoInfoTop->setObjectName(QStringLiteral("MemoInfoTop"));
    MemoInfoTop->setReadOnly(true);
    MemoInfoTop->setContextMenuPolicy(Qt::NoContextMenu);
    oben->addWidget(MemoInfoTop, 1);
    auto *knoepfeOben = new QHBoxLayout;
    // Makes a button with its object name and hint and adds it to the given row. The hint of
    // BitBtnToHd, for example, is cut at the bar, and its carriage return becomes a line break,
    // giving a two-line tool tip.
    const auto knopf = [this](QLayout *L, const char *Name, const QString &Text,
                              const QString &Hinweis) {
        auto *b = new QPushButton(Text, this);
        b->setObjectName(QString::fromLatin1(Name));
        // Push buttons in a QDialog are auto-default unless told otherwise, so Enter could trigger
        // one of these actions unasked.
        b->setAutoDefault(false);
        // A hint "short|long" shows its short part on the control.
        b->setToolTip(
            Hinweis.section(QLatin1Char('|'), 0, 0).replace(QLatin1Char('\r'), QLatin1Char('\n')));
        L->addWidget(b);
        return b;
    };
    ButtonCDROM = knopf(knoepfeOben, "ButtonCDROM", QStringLiteral("&CD-ROM"),
                        QStringLiteral("CD-ROM nach Textausgaben absuchen."));
    cxComboBoxDrive = new QComboBox(PanelTop);
    cxComboBoxDrive->setObjectName(QStringLiteral("cxComboBoxDrive"));
    knoepfeOben->addWidget(cxComboBoxDrive);
    ButtonUpdate = knopf(knoepfeOben, "ButtonUpdate", QStringLiteral("&Datei"),
                         QStringLiteral("Datei manuell auswählen - nur für besondere "
                                        "Textausgaben|Textausgaben manuell angeben"));
    ButtonOnline = knopf(knoepfeOben, "ButtonOnline", QStringLiteral("&Online"),
                         QStringLiteral("Produkte und Updates vom Internet laden"));
    ButtonOnlineConfig = knopf(knoepfeOben, "ButtonOnlineConfig", QStringLiteral("Einstellungen"),
                               QStringLiteral("Einstellungen für den Internetzugang und den Shop"));
    knoepfeOben->addStretch();
    oben->addLayout(knoepfeOben);
    haupt->addWidget(PanelTop);

    PanelErweitert = new QWidget(this);
    PanelErweitert->setObjectName(QStringLiteral("PanelErweitert"));
    auto *mitte = new QVBoxLayout(PanelErweitert);
    mitte->setContentsMargins(0, 0, 0, 0);
    MemoInfoKomponenten = new QLabel(PanelErweitert);
    MemoInfoKomponenten->setObjectName(QStringLiteral("MemoInfoKomponenten"));
    MemoInfoKomponenten->setWordWrap(true);
    mitte->addWidget(MemoInfoKomponenten);
    auto *listeZeile = new QHBoxLayout;
    ListBoxRegistriert = new QListWidget(PanelErweitert);
    ListBoxRegistriert->setObjectName(QStringLiteral("ListBoxRegistriert"));
    ListBoxRegistriert->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBoxRegistriert->setItemDelegate(new EinbZeilen(this));
    // The hint depends on the column under the pointer, so move events are needed while no button
    // is pressed as well.
    ListBoxRegistriert->setMouseTracking(true);
    // In a scroll area the mouse events go to the viewport, not to the list widget itself; a
    // filter on the list would miss them.
    ListBoxRegistriert->viewport()->installEventFilter(this);
    listeZeile->addWidget(ListBoxRegistriert, 1);
    // The legend: each picture with its meaning as hint.
    auto *legende = new QVBoxLayout;
    struct Legende {
        const char *Name;
        TEinbindungsBild Bild;
        int32_t Text;
    };
    const Legende bilder[] = {
        {"ImageMark", TEinbindungsBild::Mark, 120400291},
        {"ImageUnMark", TEinbindungsBild::UnMark, 120400281},
        {"ImageHd", TEinbindungsBild::Hd, 120400221},
        {"ImageAlt1", TEinbindungsBild::Alt1, 120400902},
        {"ImageAlt2", TEinbindungsBild::Alt2, 120400903},
        {"ImageHdCd", TEinbindungsBild::HdCd, 120400904},
        {"ImageCd", TEinbindungsBild::Cd, 120400211},
        {"ImageNix", TEinbindungsBild::Nix, 120400261},
        {"ImageXLg", TEinbindungsBild::XLg, 120400271},
        {"ImageXPg", TEinbindungsBild::XPg, 120400301},
        {"ImageXMd", TEinbindungsBild::XMd, 120400311},
        {"ImageHelp", TEinbindungsBild::Help, 120400321},
        {"ImageHelpNo", TEinbindungsBild::HelpNo, 120400331},
    };
    // The numbers are looked up with EinbindungText(), the same function that supplies the hints
    // over the list.
    for (const Legende &l : bilder) {
        auto *b = new QLabel(PanelErweitert);
        b->setObjectName(QString::fromLatin1(l.Name));
        b->setPixmap(EinbindungsBild(l.Bild));
        b->setToolTip(EinbindungText(l.Text));
        legende->addWidget(b);
    }
    legende->addStretch();
    listeZeile->addLayout(legende);
    mitte->addLayout(listeZeile, 1);
    auto *knoepfeMitte = new QHBoxLayout;
    BitBtnToHd = knopf(knoepfeMitte, "BitBtnToHd", QStringLiteral("&Festplatte"),
                       QStringLiteral("Markierte Textausgaben\rauf Festplatte kopieren|Markierte "
                                      "Textausgabe auf Festplatte kopieren"));
    BitBtnLoeschen = knopf(knoepfeMitte, "BitBtnLoeschen", QStringLiteral("Löschen"),
                           QStringLiteral("Markierte Textausgaben komplett löschen"));
    knoepfeMitte->addStretch();
    mitte->addLayout(knoepfeMitte);
    haupt->addWidget(PanelErweitert, 1);

    auto *unten = new QHBoxLayout;
    LabelVersion = new QLabel(this);
    LabelVersion->setObjectName(QStringLiteral("LabelVersion"));
    unten->addWidget(LabelVersion);
    BitBtnHilfe = knopf(unten, "BitBtnHilfe", QStringLiteral("&Hilfe"), QString());
    CheckBoxAlle = new QCheckBox(QStringLiteral("&Alle Komponenten anzeigen"), this);
    CheckBoxAlle->setObjectName(QStringLiteral("CheckBoxAlle"));
    CheckBoxAlle->setToolTip(QStringLiteral("Nicht nur die Textkomponenten, sondern auch Sprach- "
                                            "und Programmkomponenten anzeigen."));
    unten->addWidget(CheckBoxAlle);
    unten->addStretch();
    BitBtnSchliesen = knopf(unten, "BitBtnSchliesen", QStringLiteral("&Schließen"), QString());
    haupt->addLayout(unten);

    // The layout of the mode.
    if (FUpdateMode == umUpdate) {
        MemoInfoTop->setPlainText(EinbindungText(3000029));
        PanelTop->setFixedHeight(193);
        resize(560, 502);
    } else {
        // umNormal and umAuswahl share this layout: a lower top panel and a smaller window than in
        // umUpdate.
        MemoInfoTop->setPlainText(EinbindungText(120400410));
        PanelTop->setFixedHeight(113);
        resize(560, 400);
    }
    // Uses nearly the whole screen height and keeps the width: on a screen 1080 pixels high the
    // window becomes 940 high and starts at y = 5.
    if (GlobalVerfuegbar[vfgIntern]) {
        if (const QScreen *s = screen()) {
            resize(width(), s->geometry().height() - 140);
            move(x(), 5);
        }
    }

    // Calling an empty std::function throws, so the optional callbacks are wrapped and Laeufe can
    // call them without a check.
    Laeufe->HierBibelnFree = [this] {
        if (FHierBibelnFree)
            FHierBibelnFree();
    };
    Laeufe->HierInitBibMitPruefenObAlleDatenDa = [this] {
        if (FHierInitBibMitPruefenObAlleDatenDa)
            FHierInitBibMitPruefenObAlleDatenDa();
    };
    Laeufe->Aktualisieren = [this] { Aktualisieren(); };
    Laeufe->SchaltflaechenSetzen = [this] { SchaltflaechenSetzen(); };
    // Lets Laeufe ask about the selection without knowing the widget. item() returns null for a
    // row outside the list, which counts as not selected.
    Laeufe->ZeileAusgewaehlt = [this](int Zeile) {
        const QListWidgetItem *it = ListBoxRegistriert->item(Zeile);
        return it && it->isSelected();
    };
    Laeufe->EinbindungZaehlen = [](int Schritt) { GlobalKomponentenEinbindung += Schritt; };
    // The flags are copied, so a change to Laeufe->Trigger does not reach the caller's object.
    // Whoever clears a flag for good has to clear it in both places, as LaufwerkWaehlen() does.
    if (FTrigger) {
        Laeufe->Trigger.SetupSofortPruefen = FTrigger->SetupSofortPruefen;
        Laeufe->Trigger.SetupUpdate = FTrigger->SetupUpdate;
        Laeufe->Trigger.SetupEinbindungAuswahl = FTrigger->SetupEinbindungAuswahl;
    }

    connect(ButtonCDROM, &QPushButton::clicked, this, [this] { ButtonCDROMClick(); });
    connect(ButtonUpdate, &QPushButton::clicked, this, [this] { ButtonUpdateClick(); });
    connect(ButtonOnline, &QPushButton::clicked, this, [this] { ButtonOnlineClick(); });
    connect(ButtonOnlineConfig, &QPushButton::clicked, this, [this] { ButtonOnlineConfigClick(); });
    connect(BitBtnToHd, &QPushButton::clicked, this, [this] { BitBtnToHdClick(); });
    connect(BitBtnLoeschen, &QPushButton::clicked, this, [this] { BitBtnLoeschenClick(); });
    connect(BitBtnSchliesen, &QPushButton::clicked, this, [this] { BitBtnSchliesenClick(); });
    connect(BitBtnHilfe, &QPushButton::clicked, this, [this] { Hilfe(); });
    // Which components appear is decided while EB builds its list, so the check box needs a full
    // rebuild and not just a repaint.
    connect(CheckBoxAlle, &QCheckBox::toggled, this, [this] { Aktualisieren(); });
    connect(ListBoxRegistriert, &QListWidget::itemSelectionChanged, this,
            [this] { SchaltflaechenSetzen(); });
    // activated is sent only when the user picks an entry. A signal that also follows
    // setCurrentIndex() would make LaufwerkWaehlen() call itself through ComboBoxDriveChange().
    connect(cxComboBoxDrive, &QComboBox::activated, this,
            [this](int Index) { ComboBoxDriveChange(Index); });

    // The protocol window gets this dialog as its owner and starts hidden; the destructor closes
    // it again.
    if (GlobalProtokoll) {
        GlobalProtokoll->CreateDialog(this);
        GlobalProtokoll->Invisible();
    }

    // What follows the construction.
    setAcceptDrops(true);
    LabelVersion->setText(GlobalState.ExeVersionKurz());
    MemoInfoKomponenten->setText(EinbindungText(120400430));
    // The current medium goes to the front when the removable media do not include it. With
    // "/media/A" found and "/mnt/cd" as medium, the box holds both and is shown; with a single
    // entry there is nothing to choose and it stays hidden.
    QStringList laufwerke = Wechselmedien();
    const QString medium = MediumWurzel();
    if (!medium.isEmpty() && !laufwerke.contains(medium))
        laufwerke.prepend(medium);
    cxComboBoxDrive->addItems(laufwerke);
    cxComboBoxDrive->setVisible(cxComboBoxDrive->count() > 1);
    LaufwerkWaehlen();
    // Drops an error left behind by the steps above, so that it is not taken for the result of a
    // later action.
    LoescheFehler();
}

TEinbindungsDlg::~TEinbindungsDlg()
{
    if (GlobalProtokoll)
        GlobalProtokoll->CloseDialog();
    // The children go after the model: nothing of theirs may reach it then.
    ListBoxRegistriert->viewport()->removeEventFilter(this);
    // Destroying the list or the check box must not end in SchaltflaechenSetzen() or
    // Aktualisieren(), which use the two objects freed below.
    disconnect(ListBoxRegistriert, nullptr, this, nullptr);
    disconnect(CheckBoxAlle, nullptr, this, nullptr);
    // Laeufe was built on *EB, so it has to go first.
    Laeufe.reset();
    EB.reset();
}

// Runs an action and reports an exception as a message, since exceptions must not travel through
// Qt's event handling. The rest of the action after the throw is skipped, while the caller carries
// on normally and does not learn of the failure.
void TEinbindungsDlg::mitFehlerAbfangen(const std::function<void()> &Lauf)
{
    try {
        Lauf();
    } catch (const std::exception &e) {
        MeldungFehler(QString::fromUtf8(e.what()));
    }
}

QString TEinbindungsDlg::MediumLaufwerk() const { return MediumWurzel(); }

// Brings button, drive box and list in line with the current medium. Called at the end of
// construction and after each choice in the drive box.
void TEinbindungsDlg::LaufwerkWaehlen()
{
    const QString medium = MediumLaufwerk();
    if (medium.isEmpty()) {
        ButtonCDROM->setEnabled(false);
        cxComboBoxDrive->setEnabled(false);
    } else {
        ButtonCDROM->setEnabled(true);
        cxComboBoxDrive->setEnabled(true);
        ButtonCDROM->setText(QStringLiteral("&CD-ROM ") + einbLaufwerkName(medium));
        // The medium may be missing from the box, because the entries were collected once in the
        // constructor. It is then appended, and the box appears as soon as it holds two entries.
        int i = cxComboBoxDrive->findText(medium);
        if (i < 0) {
            cxComboBoxDrive->addItem(medium);
            i = cxComboBoxDrive->count() - 1;
            cxComboBoxDrive->setVisible(cxComboBoxDrive->count() > 1);
        }
        cxComboBoxDrive->setCurrentIndex(i);
    }
    Aktualisieren();
    // The automatic run comes after the list is built and also happens when no medium was found;
    // the empty path is then passed on. The second step follows only if the first one returns
    // true.
    if (Laeufe->Trigger.SetupSofortPruefen) {
        mitFehlerAbfangen([&] {
            if (Laeufe->VomLaufwerkEinbinden(medium))
                Laeufe->AktualisierenVomMedium(false);
        });
        // Cleared in both copies, even after a failure, so that a later choice in the drive box
        // does not start the run again.
        Laeufe->Trigger.SetupSofortPruefen = false;
        if (FTrigger)
            FTrigger->SetupSofortPruefen = false;
        // QDialog::done() does not call reject(), so FormCloseQuery() with its request for the CD
        // is left out here.
        done(mrRetry);
    }
}

// Rebuilds the list from EB, model first and widget second. The selection is lost on the way,
// because clear() removes the items; the scroll position is read beforehand and put back.
void TEinbindungsDlg::Aktualisieren()
{
    EinbSanduhr sanduhr;
    // Keeps the emptied and half-filled list from being drawn.
    ListBoxRegistriert->setUpdatesEnabled(false);
    const int oben = ListBoxRegistriert->verticalScrollBar()->value();
    QStringList zeilen;
    EB->ListeAufbauen(CheckBoxAlle->isChecked(), zeilen);
    {
        // Clearing would otherwise report a changed selection while widget and model do not match
        // yet. The buttons are set once afterwards instead.
        const QSignalBlocker block(ListBoxRegistriert);
        ListBoxRegistriert->clear();
        ListBoxRegistriert->addItems(zeilen);
    }
    SchaltflaechenSetzen();
    ListBoxRegistriert->verticalScrollBar()->setValue(oben);
    ListBoxRegistriert->setUpdatesEnabled(true);
}

// Runs after each change of selection and at the end of Aktualisieren(). Both flags start as
// false, so a button stays disabled unless the calculation allows it.
void TEinbindungsDlg::SchaltflaechenSetzen()
{
    bool festplatte = false, loeschbar = false;
    Laeufe->SchaltflaechenBerechnen(festplatte, loeschbar);
    BitBtnToHd->setEnabled(festplatte);
    BitBtnLoeschen->setEnabled(loeschbar);
}

void TEinbindungsDlg::showEvent(QShowEvent *event)
{
    TDialogForm::showEvent(event);
    // A show event can come more than once for a window; the automatic run belongs to the first
    // one only.
    if (FAngezeigt)
        return;
    FAngezeigt = true;
    const TEinbindungsTrigger &t = Laeufe->Trigger;
    // The handler is called directly and not through a click, so it also runs while the button is
    // disabled for lack of a medium. Queued with the dialog as context, the call is dropped if the
    // dialog is destroyed before.
    if (t.SetupUpdate || t.SetupEinbindungAuswahl || t.SetupSofortPruefen)
        // After the window is up, so that the run's questions have it as owner.
        QMetaObject::invokeMethod(
            this, [this] { ButtonCDROMClick(); }, Qt::QueuedConnection);
}

void TEinbindungsDlg::ComboBoxDriveChange(int Index)
{
    if (Index < 0 || !GlobalState.F)
        return;
    // The new source folder has to be stored first, since LaufwerkWaehlen() does not get the
    // choice passed but asks for the medium again.
    GlobalState.F->SetFolder(vt9Quell, cxComboBoxDrive->itemText(Index));
    LaufwerkWaehlen();
}

void TEinbindungsDlg::ButtonCDROMClick()
{
    mitFehlerAbfangen([this] { Laeufe->CdRomEinbinden(MediumLaufwerk()); });
}

void TEinbindungsDlg::ButtonUpdateClick()
{
    QString datei;
    DateiDialog(18, GlobalState.folder(vt9Quell), QString(), datei, nullptr, this);
    // An empty name means that no file was chosen. The check stands before the callback below, so
    // that a cancelled choice changes nothing.
    if (datei.isEmpty())
        return;
    mitFehlerAbfangen([&] {
        if (FHierBibelnFree)
            FHierBibelnFree();
        QString bericht;
        UpdatePaketeEinspielen({datei}, bericht);
        // The list is renewed before the report opens, so the window behind it already shows the
        // new state.
        Aktualisieren();
        ZeigeUpdateBericht(bericht);
    });
}

// Installs dropped packages like ButtonUpdateClick(), but takes several files and rebuilds the
// list only if UpdatePaketeEinspielen() returns true. The report is shown in both cases.
void TEinbindungsDlg::DateienFallengelassen(const QStringList &Dateien)
{
    if (Dateien.isEmpty())
        return;
    mitFehlerAbfangen([&] {
        if (FHierBibelnFree)
            FHierBibelnFree();
        QString bericht;
        if (UpdatePaketeEinspielen(Dateien, bericht))
            Aktualisieren();
        ZeigeUpdateBericht(bericht);
    });
}

// Accepts a drag as soon as it carries URLs; whether they are local files is sorted out at the
// drop.
void TEinbindungsDlg::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TEinbindungsDlg::dropEvent(QDropEvent *event)
{
    // Links that are not local files are left out. If nothing remains, DateienFallengelassen()
    // returns at once without touching any data.
    QStringList dateien;
    for (const QUrl &u : event->mimeData()->urls())
        if (u.isLocalFile())
            dateien << u.toLocalFile();
    event->acceptProposedAction();
    DateienFallengelassen(dateien);
}

void TEinbindungsDlg::ButtonOnlineClick()
{
    mitFehlerAbfangen([this] { Laeufe->OnlineEinbinden(); });
}

void TEinbindungsDlg::ButtonOnlineConfigClick()
{
    if (GlobalFensterKomm)
        GlobalFensterKomm->FkKonfigurationsDialog(kdtOnline);
}

void TEinbindungsDlg::BitBtnToHdClick()
{
    EinbSanduhr sanduhr;
    mitFehlerAbfangen([this] { Laeufe->AufFestplatte(ZuHd); });
}

void TEinbindungsDlg::BitBtnLoeschenClick()
{
    EinbSanduhr sanduhr;
    mitFehlerAbfangen([this] { Laeufe->Loeschen(); });
}

void TEinbindungsDlg::BitBtnSchliesenClick()
{
    {
        // The inner block ends the wait cursor before close(), so that a question asked while
        // closing appears with the normal pointer.
        EinbSanduhr sanduhr;
        try {
            // Both steps share one try block: if saving the settings throws, the check after it is
            // skipped.
            if (GlobalFensterKomm)
                GlobalFensterKomm->FkEinstellungenSpeichern();
            if (FHierInitBibMitPruefenObAlleDatenDa)
                FHierInitBibMitPruefenObAlleDatenDa();
        } catch (const std::exception &) {
            // Closing goes on whatever failed.
        }
    }
    close();
}

// Asks for the CD before the window goes if the data is not complete without it. There is no
// result and thus no veto: refusing the request or an exception leaves the closing as it is.
void TEinbindungsDlg::FormCloseQuery()
{
    if (EB->DatenkomplettOhneCD)
        return;
    try {
        if (GlobalInst && GlobalInst->VerlangeCD(this, 3000016, 12102, false)) {
            // A drive noted earlier is kept; only an empty entry is filled, and this before the
            // update from the medium that follows.
            if (EB->ZuletztGeprueftesLaufwerk.isEmpty())
                EB->ZuletztGeprueftesLaufwerk = MediumLaufwerk();
            Laeufe->AktualisierenVomMedium(true);
            Aktualisieren();
        }
    } catch (const std::exception &) {
        // The window closes in any case.
    }
    LoescheFehler();
}

// QDialog sends both Escape and the closing of the window through reject(), which makes this the
// one place for the last question.
void TEinbindungsDlg::reject()
{
    FormCloseQuery();
    TDialogForm::reject();
}

// Paints one row from the entry in EB: mark, storage picture, text and help picture, or a centred
// heading. Selection colours only the text area, so the pictures on the left keep the plain
// background.
void TEinbindungsDlg::ListBoxRegistriertDrawItem(QPainter &P, const QRect &Rect, int Zeile,
                                                 bool Gewaehlt)
{
    // The right edge is remembered for the mouse handlers, which find the column from it. In a row
    // from 0 to 499 the value is 500 and the help picture starts at 484.
    ListboxDrawWidth = Rect.x() + Rect.width();
    const QPalette &pal = ListBoxRegistriert->palette();
    P.fillRect(QRect(Rect.x(), Rect.y(), kEinbLinks, Rect.height()), pal.color(QPalette::Base));
    // A repaint may ask for a row the model does not have, for example between rebuilding the
    // model and refilling the widget.
    if (Zeile < 0 || Zeile >= EB->KompListeAnzeige.FilteredCount())
        return;
    const TKompListeItem e = EB->KompListeAnzeige.GetFilteredItems(Zeile);
    const int32_t nr = e.BibNr();
    // Numbers 90000 to 90099 are section headings and not components. Their text number is the
    // sum: 90005 gives 120310400 + 90005 = 120400405. They get neither mark nor storage nor help
    // picture.
    if (e.BibDesc && nr >= 90000 && nr <= 90099) {
        P.fillRect(Rect, pal.color(QPalette::ToolTipBase));
        QFont f = P.font();
        f.setBold(true);
        P.setFont(f);
        P.setPen(pal.color(QPalette::WindowText));
        P.drawText(Rect, Qt::AlignCenter,
                   QStringLiteral("–––– ") + EinbindungText(120310400 + nr)
                       + QStringLiteral(" ––––"));
        return;
    }
    const QRect text(Rect.x() + kEinbLinks, Rect.y(),
                     std::max(0, Rect.width() - kEinbLinks - kEinbBild), Rect.height());
    P.fillRect(text, pal.color(Gewaehlt ? QPalette::Highlight : QPalette::Base));
    const int y = Rect.y() + (Rect.height() - kEinbBild) / 2;
    // Fixed entries and those with markNil get no box at all. Of the rest, mark1 shows the tick
    // and any other value the empty box.
    if (!e.Fix && e.Mark != markNil)
        P.drawPixmap(
            Rect.x(), y,
            EinbindungsBild(e.Mark == mark1 ? TEinbindungsBild::Mark : TEinbindungsBild::UnMark));
    // Stays empty for a storage place not listed here, and the column is then left blank.
    std::optional<TEinbindungsBild> ort;
    switch (e.Speicherort) {
    case icHd:
        ort = TEinbindungsBild::Hd;
        break;
    case icHd1:
        ort = TEinbindungsBild::Alt1;
        break;
    case icHd2:
        ort = TEinbindungsBild::Alt2;
        break;
    case icHdCd:
        ort = TEinbindungsBild::HdCd;
        break;
    case icCD:
        ort = TEinbindungsBild::Cd;
        break;
    case icNix:
        ort = TEinbindungsBild::Nix;
        break;
    case icXLg:
        ort = TEinbindungsBild::XLg;
        break;
    case icXPg:
        ort = TEinbindungsBild::XPg;
        break;
    case icMod:
        ort = TEinbindungsBild::XMd;
        break;
    default:
        break;
    }
    if (ort)
        P.drawPixmap(Rect.x() + kEinbBild, y, EinbindungsBild(*ort));
    P.setPen(pal.color(Gewaehlt ? QPalette::HighlightedText : QPalette::Text));
    // In a row 500 wide, text.right() is 33 + 451 - 1 = 483, so the text gets 483 - 16 - 19 = 448
    // pixels from x = 35 and ends before the help picture. The lower limit of 0 covers very narrow
    // lists.
    P.drawText(QRect(Rect.x() + kEinbBild + kEinbTextAbstand, Rect.y(),
                     std::max(0, text.right() - Rect.x() - kEinbBild - kEinbTextAbstand),
                     Rect.height()),
               Qt::AlignLeft | Qt::AlignVCenter, EB->ViewText(e));
    P.drawPixmap(
        ListboxDrawWidth - kEinbBild, y,
        EinbindungsBild(EB->HatHilfe(e) ? TEinbindungsBild::Help : TEinbindungsBild::HelpNo));
}

// Reacts to the release of the left button in the help or mark column. Clicks on the text fall
// through to the default branch and leave just the normal selection of the list.
void TEinbindungsDlg::ListBoxRegistriertMouseUp(Qt::MouseButton Button, const QPoint &Pos)
{
    if (Button != Qt::LeftButton)
        return;
    const QListWidgetItem *it = ListBoxRegistriert->itemAt(Pos);
    if (!it)
        return;
    const int zeile = ListBoxRegistriert->row(it);
    if (zeile < 0 || zeile >= EB->KompListeAnzeige.FilteredCount())
        return;
    const TKompListeItem e = EB->KompListeAnzeige.GetFilteredItems(zeile);
    switch (EinbindungsSpalteBei(Pos.x(), ListboxDrawWidth)) {
    case TEinbindungsSpalte::Hilfe:
        if (e.BibDesc && EB->HatHilfe(e) && GlobalFensterKomm)
            GlobalFensterKomm->FkExterneHilfeAufrufen(e.BibDesc->Kompname, QString());
        break;
    case TEinbindungsSpalte::Markierung:
        // The painting reads the mark from the model, so a repaint is enough; a rebuild would lose
        // the selection.
        if (Laeufe->MarkierungUmschalten(zeile))
            ListBoxRegistriert->viewport()->update();
        break;
    default:
        break;
    }
}

void TEinbindungsDlg::ListBoxRegistriertMouseMove(const QPoint &Pos)
{
    const QListWidgetItem *it = ListBoxRegistriert->itemAt(Pos);
    // -1 stands for a point below the last row and is passed on, so HinweisNummer() decides about
    // that case too.
    const int zeile = it ? ListBoxRegistriert->row(it) : -1;
    const int32_t nr = Laeufe->HinweisNummer(zeile, Pos.x(), ListboxDrawWidth);
    // Without this comparison each small movement of the mouse would hide the hint again. It is
    // closed and replaced only when another text is due.
    if (nr == LetzterHinweis)
        return;
    LetzterHinweis = nr;
    QToolTip::hideText();
    ListBoxRegistriert->setToolTip(EinbindungText(nr));
}

bool TEinbindungsDlg::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == ListBoxRegistriert->viewport()) {
        if (Event->type() == QEvent::MouseButtonRelease) {
            const auto *m = static_cast<QMouseEvent *>(Event);
            ListBoxRegistriertMouseUp(m->button(), m->position().toPoint());
        } else if (Event->type() == QEvent::MouseMove) {
            ListBoxRegistriertMouseMove(static_cast<QMouseEvent *>(Event)->position().toPoint());
        } else if (Event->type() == QEvent::Resize) {
            // The help picture hangs on the right edge, so a new width moves it in all rows, not
            // just in the newly exposed strip.
            ListBoxRegistriert->viewport()->update();
        }
    }
    // The mouse events are not swallowed here; the list still needs them for its own selection.
    return TDialogForm::eventFilter(Watched, Event);
}

void EinbindungsDialogAusfuehren(const TEinbindungsAufruf &Aufruf)
{
    const TUpdateMode modus = Aufruf.Modus == 1   ? umUpdate
                              : Aufruf.Modus == 2 ? umAuswahl
                                                  : umNormal;
    // Construction alone can already do work: with SetupSofortPruefen set, the integration runs in
    // the constructor. A call with Zeigen false therefore still has an effect before it returns.
    TEinbindungsDlg dlg(Aufruf.Owner, modus, Aufruf.HierBibelnFree,
                        Aufruf.HierInitBibMitPruefenObAlleDatenDa, Aufruf.Trigger);
    if (!Aufruf.Zeigen)
        return;
    if (GlobalDialogAusfuehren)
        GlobalDialogAusfuehren(dlg);
    else
        dlg.exec();
}
