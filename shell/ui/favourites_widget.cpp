/*
 * Shows one folder of favourites as a list and opens what the user picks, each kind by its own
 * route. SetzeOrdner fixes the root and OrdnerZeigen moves to a folder, watches it and rebuilds
 * the combo. Both end in fuellen, which reads the directory again, as do a change on disk and a
 * change of view. Opening goes through OeffneDatei, which asks FavoritenAktion for the kind and
 * then navigates, calls GlobalFensterKomm, uses the desktop's opener or refuses with a message.
 * Commands work on the selection, so WgActionsAktualisieren runs after each refill and selection
 * change.
 */
#include "shell/ui/favourites_widget.h"

#include "core/configuration_io.h"
#include "core/file_utils.h"
#include "core/message_dialogs.h"
#include "core/program_helpers.h"
#include "platform/desktop.h"
#include "shell/availability.h"
#include "shell/startup.h"
#include "shell/ui/contents_widget.h"
#include "shell/ui/vesk_action.h"
#include "shell/ui/window_communication.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Items carry their absolute path under this role, because the visible text is only the file name
// and gains size and date columns in the details view.
constexpr int kPfadRolle = Qt::UserRole + 1;

// Kinds the desktop's opener may show: documents, pictures and sound, never
// anything that runs.
const QStringList &dokumentArten()
{
    // Entries must be lower case, since FavoritenAktion lowers the suffix before looking it up.
    static const QStringList a = {
        QStringLiteral("pdf"),  QStringLiteral("odt"),  QStringLiteral("ods"),
        QStringLiteral("odp"),  QStringLiteral("docx"), QStringLiteral("xls"),
        QStringLiteral("xlsx"), QStringLiteral("ppt"),  QStringLiteral("pptx"),
        QStringLiteral("png"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"),
        QStringLiteral("gif"),  QStringLiteral("bmp"),  QStringLiteral("tif"),
        QStringLiteral("tiff"), QStringLiteral("svg"),  QStringLiteral("mp3"),
        QStringLiteral("wav"),  QStringLiteral("ogg"),  QStringLiteral("mid"),
        QStringLiteral("mp4"),  QStringLiteral("csv"),  QStringLiteral("xml")};
    return a;
}

// The view-style commands.
const std::pair<const char *, TWidgetFavoriten::Ansicht> kAnsichten[] = {
    {"AcZFGrosseSymbole", TWidgetFavoriten::grosseSymbole},
    {"AcZFKleineSymbole", TWidgetFavoriten::kleineSymbole},
    {"AcZFListe", TWidgetFavoriten::liste},
    {"AcZFDetails", TWidgetFavoriten::details}};

} // namespace

// Sorts a path by what is on disk first and by its suffix second. The order matters: a folder
// named "Reise.map" is caught by isDir and is browsed, not opened as a map.
TFavoritenAktion FavoritenAktion(const QString &Pfad)
{
    const QFileInfo fi(Pfad);
    if (fi.isDir())
        return TFavoritenAktion::ordner;
    // Only the part after the last dot counts, in any case: "Liste.alt.SL" gives "sl". A name
    // without a dot gives an empty suffix and ends at keine.
    const QString ext = fi.suffix().toLower();
    if (ext == QLatin1String("sl"))
        return TFavoritenAktion::stellenliste;
    if (ext == QLatin1String("map"))
        return TFavoritenAktion::karte;
    static const QStringList texte = {
        QStringLiteral("txt"), QStringLiteral("rtf"),  QStringLiteral("txm"), QStringLiteral("doc"),
        QStringLiteral("htm"), QStringLiteral("html"), QStringLiteral("hed")};
    if (texte.contains(ext))
        return TFavoritenAktion::textdatei;
    // A file marked as a program is never handed on, whatever its name says.
    if (dokumentArten().contains(ext) && fi.isFile() && !fi.isExecutable())
        return TFavoritenAktion::dokument;
    // Besides unknown suffixes, this catches a listed document that does not exist or has its
    // executable bit set.
    return TFavoritenAktion::keine;
}

// Builds the controls, then the commands, and sets the view last, because ansichtSetzen refills
// the list and updates the commands and so needs both. FOrdner is still empty then, so the list
// stays empty until SetzeOrdner is called.
TWidgetFavoriten::TWidgetFavoriten(QWidget *AOwner) : TFrameWidgetBase(AOwner)
{
    setObjectName(QStringLiteral("WidgetFavoriten"));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    auto *oben = new QHBoxLayout;
    cxShellComboBox = new QComboBox(this);
    cxShellComboBox->setObjectName(QStringLiteral("cxShellComboBox"));
    oben->addWidget(cxShellComboBox, 1);
    ButtonShowFolder = new QToolButton(this);
    ButtonShowFolder->setObjectName(QStringLiteral("ButtonShowFolder"));
    ButtonShowFolder->setToolTip(QStringLiteral("Verzeichnis öffnen"));
    ButtonShowFolder->setText(QStringLiteral("…"));
    oben->addWidget(ButtonShowFolder);
    l->addLayout(oben);
    cxShellListView = new QListWidget(this);
    cxShellListView->setObjectName(QStringLiteral("cxShellListView"));
    cxShellListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Enter opens the item, as a double click does.
    EnterTasteBinden(cxShellListView, [this] { OeffneDatei(AusgewaehlterPfad()); });
    l->addWidget(cxShellListView, 1);
    FWaechter = new QFileSystemWatcher(this);
    connect(FWaechter, &QFileSystemWatcher::directoryChanged, this, [this] { fuellen(); });

    connect(cxShellListView, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *i) {
        if (i)
            OeffneDatei(i->data(kPfadRolle).toString());
    });
    connect(cxShellListView, &QListWidget::itemSelectionChanged, this,
            [this] { WgActionsAktualisieren(); });
    // The activated signal comes only from a user's choice, not from code that sets the index. The
    // path is a copy, so OrdnerZeigen may clear the combo while using it.
    connect(cxShellComboBox, &QComboBox::activated, this,
            [this](int i) { OrdnerZeigen(cxShellComboBox->itemData(i).toString()); });
    connect(ButtonShowFolder, &QToolButton::clicked, this,
            [this] { OrdnerImExplorerZeigen(FOrdner); });

    ActionListFavoriten = new TActionList(this, QStringLiteral("ActionListFavoriten"));
    auto befehl = [this](const char *name, std::function<void()> f) {
        SeitenBefehl(ActionListFavoriten, name, std::move(f));
    };
    SeitenZielBefehle(ActionListFavoriten, [this](int Ziel) { zielOeffnen(Ziel); },
                      kiSsZielFavoriten, [this] { WgActionsAktualisieren(); });
    SeitenVerknuepfungsBefehle(ActionListFavoriten, [this](int Code) {
        const QString p = AusgewaehlterPfad();
        if (p.isEmpty() || !GlobalFensterKomm)
            return;
        GlobalFensterKomm->FkStellenlisteAnzeigeOperationDatei(p, Code, false);
        ZeigeUndLoescheFehler(this);
    });
    befehl("AcZFOeffnenMitTextverarbeitungAlsText", [this] {
        const QString p = AusgewaehlterPfad();
        if (!p.isEmpty() && GlobalFensterKomm)
            GlobalFensterKomm->FkTextdateiOeffnen(p);
    });
    // The init capture a = a is needed because C++17 lambdas cannot capture a structured binding
    // directly.
    for (const auto &[name, a] : kAnsichten)
        befehl(name, [this, a = a] { ansichtSetzen(a); });
    // New folders are made in the file manager.
    befehl("AcZFNeuerOrdner", [] {});

    dxBarPopupMenuWgFavoriten = ActionlistPopup(ActionListFavoriten, actFavoriten,
                                                QStringLiteral("dxBarPopupMenuWgFavoriten"));
    cxShellListView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxShellListView, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        // The position arrives in viewport coordinates, so it is mapped from the viewport; mapping
        // from the list itself would be off by its frame.
        dxBarPopupMenuWgFavoriten->popup(cxShellListView->viewport()->mapToGlobal(p));
    });
    ansichtSetzen(liste);
}

void TWidgetFavoriten::AfterConstruction()
{
    TFrameWidgetBase::AfterConstruction();
    if (TActionhandler *h = GetWgActionhandler())
        h->Actionlists.prepend(ActionListFavoriten);
}

TVeskAction *TWidgetFavoriten::Befehl(const QString &Name) const
{
    return ActionListFavoriten->Find(Name);
}

void TWidgetFavoriten::SetzeOrdner(const QString &Ordner)
{
    // The root must be set before OrdnerZeigen runs, which ends the combo's chain there. Both
    // paths are cleaned the same way, so they can be compared as strings.
    FWurzel = QDir::cleanPath(Ordner);
    OrdnerZeigen(FWurzel);
}

void TWidgetFavoriten::OrdnerZeigen(const QString &Ordner)
{
    // At most one folder is watched: the old one is dropped before the new one is added. The test
    // keeps the first call from passing an empty path, which Qt warns about.
    if (!FOrdner.isEmpty())
        FWaechter->removePath(FOrdner);
    FOrdner = QDir::cleanPath(Ordner);
    if (QFileInfo(FOrdner).isDir())
        FWaechter->addPath(FOrdner);
    // The combo shows the way from the root down to the folder shown.
    const QSignalBlocker block(cxShellComboBox);
    cxShellComboBox->clear();
    QStringList kette;
    for (QString p = FOrdner; !p.isEmpty(); p = QFileInfo(p).path()) {
        kette.prepend(p);
        // With root "/d/Fav" and folder "/d/Fav/A/B" the loop collects B, A and Fav, then stops,
        // so the combo reads Fav, A, B. A folder outside the root climbs until a path is its own
        // parent, as "/" is; without that test the loop would never end.
        if (p == FWurzel || QFileInfo(p).path() == p)
            break;
    }
    // The file name of "/" is empty, so the path itself is shown there.
    for (const QString &p : kette)
        cxShellComboBox->addItem(QFileInfo(p).fileName().isEmpty() ? p : QFileInfo(p).fileName(),
                                 p);
    // The last entry is the folder shown. An empty chain gives index -1, which means no choice.
    cxShellComboBox->setCurrentIndex(cxShellComboBox->count() - 1);
    fuellen();
}

// Rebuilds the list from disk, so any selection is lost. An empty or vanished folder leaves the
// list empty, but the commands are still updated.
void TWidgetFavoriten::fuellen()
{
    cxShellListView->clear();
    QDir d(FOrdner);
    if (FOrdner.isEmpty() || !d.exists()) {
        WgActionsAktualisieren();
        return;
    }
    // Folders come first, then files, by name without regard to case. Without QDir::Hidden, hidden
    // entries are left out.
    const QFileInfoList eintraege = d.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot,
                                                    QDir::DirsFirst | QDir::Name
                                                        | QDir::IgnoreCase);
    const QLocale de(QLocale::German);
    for (const QFileInfo &fi : eintraege) {
        if (fi.isFile() && IstVerborgenerDateityp(fi.fileName()))
            continue;
        QString text = fi.fileName();
        // Details are tab-separated in the item's text. A folder has an empty size, so its date
        // follows two tabs.
        if (FAnsicht == details)
            text += QStringLiteral("\t%1\t%2")
                        .arg(fi.isDir() ? QString() : de.formattedDataSize(fi.size()),
                             de.toString(fi.lastModified(), QLocale::ShortFormat));
        // Passing the list to the constructor appends the item and makes the list its owner;
        // clear() deletes it.
        auto *i = new QListWidgetItem(text, cxShellListView);
        i->setData(kPfadRolle, fi.absoluteFilePath());
        i->setIcon(style()->standardIcon(fi.isDir() ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));
    }
    WgActionsAktualisieren();
}

void TWidgetFavoriten::ansichtSetzen(Ansicht A)
{
    FAnsicht = A;
    const bool symbole = A == grosseSymbole || A == kleineSymbole;
    cxShellListView->setViewMode(symbole ? QListView::IconMode : QListView::ListMode);
    cxShellListView->setIconSize(A == grosseSymbole ? QSize(32, 32) : QSize(16, 16));
    // The refill is needed because the details view changes the items' text, and it also brings
    // the view commands' check marks up to date.
    fuellen();
}

// Gives a path only when exactly one item is selected. None or several give an empty string, which
// callers take as nothing to do.
QString TWidgetFavoriten::AusgewaehlterPfad() const
{
    const QList<QListWidgetItem *> l = cxShellListView->selectedItems();
    return l.size() == 1 ? l.first()->data(kPfadRolle).toString() : QString();
}

void TWidgetFavoriten::OeffneDatei(const QString &Pfad)
{
    if (Pfad.isEmpty())
        return;
    switch (FavoritenAktion(Pfad)) {
    case TFavoritenAktion::stellenliste:
        // The target is the configured one, or 1 without a configuration; WgActionsAktualisieren
        // uses the same fallback for its default.
        if (GlobalFensterKomm)
            GlobalFensterKomm->FkStellenlisteAnzeige(
                Pfad, GlobalKfgObjekt ? GlobalKfgObjekt->GetInt(kiSsZielFavoriten) : 1);
        break;
    case TFavoritenAktion::karte:
        if (GlobalFensterKomm)
            GlobalFensterKomm->FkMapdateiOeffnen(Pfad);
        break;
    case TFavoritenAktion::textdatei:
        if (GlobalFensterKomm)
            GlobalFensterKomm->FkTextdateiOeffnen(Pfad);
        break;
    case TFavoritenAktion::ordner:
        OrdnerZeigen(Pfad);
        break;
    case TFavoritenAktion::dokument:
        platform::openWithDesktop(Pfad);
        break;
    case TFavoritenAktion::keine:
        MeldungFehler(QStringLiteral("Die Datei \"%1\" wird nicht geöffnet: Programme und "
                                     "Dateien unbekannter Art werden aus den Favoriten nicht "
                                     "gestartet.")
                          .arg(QFileInfo(Pfad).fileName()));
        break;
    }
}

// Takes the target from the command chosen, where OeffneDatei takes it from the configuration.
void TWidgetFavoriten::zielOeffnen(int Ziel)
{
    const QString p = AusgewaehlterPfad();
    if (!p.isEmpty() && GlobalFensterKomm)
        GlobalFensterKomm->FkStellenlisteAnzeige(p, Ziel);
}

void TWidgetFavoriten::WgActionsAktualisieren()
{
    const int n = int(cxShellListView->selectedItems().size());
    // Read afresh on each call, so a changed setting shows at the next update.
    const int vorgabe = GlobalKfgObjekt ? GlobalKfgObjekt->GetInt(kiSsZielFavoriten) : 1;
    ZielBefehleAktualisieren(ActionListFavoriten, n != 0, vorgabe, GlobalVerfuegbar[vfgIntTextv],
                             GlobalVerfuegbar[vfgExtTextv], GlobalVerfuegbar[vfgAktNfTxt]);
    // The table's views are distinct, so only the command matching FAnsicht is checked; a name not
    // found in the list is skipped.
    for (const auto &[name, a] : kAnsichten)
        if (TVeskAction *b = Befehl(QString::fromLatin1(name))) {
            b->setCheckable(true);
            b->setChecked(FAnsicht == a);
        }
    if (TVeskAction *b = Befehl(QStringLiteral("AcZFOeffnenMitTextverarbeitungAlsText")))
        b->setEnabled(n != 0);
}

void RegistriereFavoritenWidget()
{
    // Must come first, since the factory is used on the next line without a null test.
    WidgetFactorySicherstellen();
    GlobalWidgetFactory->RegisterWidgetClass(
        wtFavoriten, [](QWidget *o) -> TFrameWidgetBase * { return new TWidgetFavoriten(o); });
}
