/*
 * Provides the small windows needed when working with media: choosing a folder, asking for a disk,
 * showing copy progress and picking files to delete. The three question dialogs live on the stack
 * of a free function, which runs them modally and returns an empty result on cancellation. The
 * copy window is different: it is modeless and driven by TInstFensterAnzeige, with
 * KopierenBeginnt() first, KopierenDatei() for the files and KopierenEndet() last. Cancelling
 * there stops nothing by itself but records feAbgebrochen as the last error, for the copying code
 * to look at.
 */
#include "modules/ui/media_windows.h"

#include "modules/media.h"
#include "shell/ui/main_form_dialogs.h"

#include "core/vocabulary/last_error.h"

#include <QCoreApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

QPushButton *medienKnopf(QWidget *Parent, QBoxLayout *Row, const char *Name, const QString &Text)
{
    auto *b = new QPushButton(Text, Parent);
    b->setObjectName(QString::fromLatin1(Name));
    Row->addWidget(b);
    return b;
}

// Uses the program's hook for running dialogs when one is set, and plain exec() otherwise. Callers
// compare the result with QDialog::Accepted, so a hook has to return the dialog's result code.
int medienDialogAusfuehren(QDialog &Dlg)
{
    return GlobalDialogAusfuehren ? GlobalDialogAusfuehren(Dlg) : Dlg.exec();
}

} // namespace

// --- Folder choice ---------------------------------------------------------

TVerzeichnisAuswahlDlg::TVerzeichnisAuswahlDlg(QWidget *parent) : TDialogForm(parent)
{
    setObjectName(QStringLiteral("VerzeichnisAuswahlDlg"));
    setWindowTitle(QStringLiteral("Verzeichnis auswählen"));
    auto *haupt = new QVBoxLayout(this);
    ComboLaufwerk = new QComboBox(this);
    ComboLaufwerk->setObjectName(QStringLiteral("ComboLaufwerk"));
    // The root directory has to stay the first entry, because Starten() selects index 0 for it.
    // removeDuplicates() keeps the first occurrence and so preserves this order.
    QStringList laufwerke{QDir::rootPath(), QDir::homePath()};
    laufwerke << Wechselmedien();
    laufwerke.removeDuplicates();
    ComboLaufwerk->addItems(laufwerke);
    haupt->addWidget(ComboLaufwerk);

    Modell = new QFileSystemModel(this);
    Modell->setFilter(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Drives);
    // QFileSystemModel does not read any folders until a root path is set.
    Modell->setRootPath(QDir::rootPath());
    TreeVerzeichnis = new QTreeView(this);
    TreeVerzeichnis->setObjectName(QStringLiteral("TreeVerzeichnis"));
    TreeVerzeichnis->setModel(Modell);
    // Column 0 holds the name; size, type and date are of no use when picking a folder.
    for (int c = 1; c < Modell->columnCount(); ++c)
        TreeVerzeichnis->hideColumn(c);
    TreeVerzeichnis->setHeaderHidden(true);
    haupt->addWidget(TreeVerzeichnis, 1);

    auto *row = new QHBoxLayout;
    row->addStretch();
    ButtonOk = medienKnopf(this, row, "ButtonOk", QStringLiteral("OK"));
    ButtonAbbruch = medienKnopf(this, row, "ButtonAbbruch", QStringLiteral("Abbruch"));
    ButtonOk->setDefault(true);
    haupt->addLayout(row);
    resize(420, 400);

    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonAbbruch, &QPushButton::clicked, this, &QDialog::reject);
    // Sent only for a choice by the user. Starten() sets the index in code and therefore calls
    // LaufwerkWechseln() itself.
    connect(ComboLaufwerk, &QComboBox::textActivated, this,
            &TVerzeichnisAuswahlDlg::LaufwerkWechseln);
}

// Narrows the tree to one drive and makes the drive itself the current entry, so Verzeichnis()
// returns it until a folder below is picked. If the path is not a folder, such as a medium removed
// meanwhile, the tree stays as it was.
void TVerzeichnisAuswahlDlg::LaufwerkWechseln(const QString &Laufwerk)
{
    if (!QFileInfo(Laufwerk).isDir())
        return;
    const QModelIndex i = Modell->index(Laufwerk);
    if (!i.isValid())
        return;
    TreeVerzeichnis->setRootIndex(i);
    TreeVerzeichnis->setCurrentIndex(i);
}

// Sets the starting point; call it before the dialog is run. An existing StartOrdner wins over
// StartBeiC. With neither, nothing is selected and Verzeichnis() falls back on the text of the
// drive box.
void TVerzeichnisAuswahlDlg::Starten(bool StartBeiC, const QString &StartOrdner)
{
    const QString start = QDir::cleanPath(StartOrdner);
    // The length check leaves out the empty string and "/" alone; both then depend on StartBeiC.
    if (StartOrdner.size() > 1 && QFileInfo(start).isDir()) {
        // The drive that holds the folder: the longest one it begins with.
        int besteLaenge = -1;
        for (int i = 0; i < ComboLaufwerk->count(); ++i) {
            const QString l = ComboLaufwerk->itemText(i);
            // The closing slash keeps "/home/u" from matching "/home/u2". The root already ends in
            // one and must not get a second.
            const QString mitStrich = l.endsWith(QLatin1Char('/')) ? l : l + QLatin1Char('/');
            // For "/home/u/docs" both "/" with length 1 and "/home/u" with length 7 match, and the
            // longer one wins whatever the order in the box.
            if ((start == l || start.startsWith(mitStrich)) && l.size() > besteLaenge) {
                besteLaenge = int(l.size());
                ComboLaufwerk->setCurrentIndex(i);
            }
        }
        // The tree is first moved to the drive, which also selects the drive; the wanted folder is
        // selected after that, as the other order would overwrite it.
        LaufwerkWechseln(ComboLaufwerk->currentText());
        const QModelIndex i = Modell->index(start);
        if (i.isValid()) {
            TreeVerzeichnis->setCurrentIndex(i);
            TreeVerzeichnis->scrollTo(i);
        }
        return;
    }
    if (StartBeiC) {
        ComboLaufwerk->setCurrentIndex(0);
        LaufwerkWechseln(ComboLaufwerk->currentText());
    }
}

QString TVerzeichnisAuswahlDlg::Verzeichnis() const
{
    const QModelIndex i = TreeVerzeichnis->currentIndex();
    return i.isValid() ? Modell->filePath(i) : ComboLaufwerk->currentText();
}

// Returns the chosen folder, or an empty string if the dialog was cancelled.
QString VerzeichnisAuswaehlen(bool StartBeiC, const QString &StartOrdner)
{
    TVerzeichnisAuswahlDlg dlg;
    dlg.Starten(StartBeiC, StartOrdner);
    if (medienDialogAusfuehren(dlg) != QDialog::Accepted)
        return QString();
    return dlg.Verzeichnis();
}

// --- Disk request ----------------------------------------------------------

TDisketteDlg::TDisketteDlg(QWidget *parent) : TDialogForm(parent)
{
    setObjectName(QStringLiteral("DisketteDlg"));
    setWindowTitle(QStringLiteral("Diskette einlegen"));
    auto *haupt = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Bitte legen Sie die Diskette mit der Bezeichnung"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    LabelBezeichnung = new QLabel(this);
    LabelBezeichnung->setObjectName(QStringLiteral("LabelBezeichnung"));
    Label2 = new QLabel(QStringLiteral("in das Laufwerk"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    haupt->addWidget(Label1);
    haupt->addWidget(LabelBezeichnung);
    haupt->addWidget(Label2);
    auto *zeile = new QHBoxLayout;
    // A drive is a folder here: the medium's mount point at first.
    EditLaufwerk = new QLineEdit(StandardMediumWurzel(), this);
    EditLaufwerk->setObjectName(QStringLiteral("EditLaufwerk"));
    zeile->addWidget(EditLaufwerk, 1);
    ButtonWaehlen = medienKnopf(this, zeile, "ButtonWaehlen", QStringLiteral("..."));
    haupt->addLayout(zeile);
    auto *row = new QHBoxLayout;
    row->addStretch();
    ButtonOk = medienKnopf(this, row, "ButtonOk", QStringLiteral("OK"));
    ButtonAbbruch = medienKnopf(this, row, "ButtonAbbruch", QStringLiteral("Abbruch"));
    ButtonOk->setDefault(true);
    haupt->addLayout(row);

    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonAbbruch, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonWaehlen, &QPushButton::clicked, this, [this] {
        // The folder dialog starts at the root directory, not at the path in the edit field. An
        // empty answer means it was cancelled, and the path entered before is kept.
        const QString o = VerzeichnisAuswaehlen(true, QString());
        if (!o.isEmpty())
            EditLaufwerk->setText(o);
    });
}

// An owner that is not a widget turns into null, and the dialog then simply has no parent. The
// path comes back as typed; cancelling and an emptied field both give an empty string.
QString DisketteVerlangen(QObject *Owner, const QString &Bezeichnung)
{
    TDisketteDlg dlg(qobject_cast<QWidget *>(Owner));
    dlg.LabelBezeichnung->setText(Bezeichnung);
    if (medienDialogAusfuehren(dlg) != QDialog::Accepted)
        return QString();
    return dlg.EditLaufwerk->text();
}

// --- Copy window -----------------------------------------------------------

TInstKopierenDlg::TInstKopierenDlg(QWidget *parent) : TDialogForm(parent)
{
    setObjectName(QStringLiteral("InstKopierenDlg"));
    setWindowTitle(QStringLiteral("Kopieren"));
    auto *haupt = new QVBoxLayout(this);
    const auto zeile = [this, haupt](const char *Name, const QString &Text) {
        auto *l = new QLabel(Text, this);
        l->setObjectName(QString::fromLatin1(Name));
        haupt->addWidget(l);
        return l;
    };
    LabelKopieren = zeile("LabelKopieren", QStringLiteral("Kopieren der Datei"));
    LabelDatei = zeile("LabelDatei", QString());
    LabelVon = zeile("LabelVon", QStringLiteral("Von"));
    LabelVonOrdner = zeile("LabelVonOrdner", QString());
    LabelNach = zeile("LabelNach", QStringLiteral("Nach"));
    LabelNachOrdner = zeile("LabelNachOrdner", QString());
    auto *row = new QHBoxLayout;
    row->addStretch();
    ButtonAbbruch = medienKnopf(this, row, "ButtonAbbruch", QStringLiteral("Abbruch"));
    BitBtnHilfe = medienKnopf(this, row, "BitBtnHilfe", QStringLiteral("&Hilfe"));
    haupt->addLayout(row);
    resize(460, height());

    // The window is not closed here. It stays until KopierenEndet() or the next KopierenBeginnt()
    // deletes it.
    connect(ButtonAbbruch, &QPushButton::clicked, this, [] { SetzeFehler(feAbgebrochen); });
    connect(BitBtnHilfe, &QPushButton::clicked, this, [this] { Hilfe(); });
}

void TInstKopierenDlg::Anzeigen(const QString &Datei, const QString &Von, const QString &Nach)
{
    LabelDatei->setText(Datei);
    LabelVonOrdner->setText(Von);
    LabelNachOrdner->setText(Nach);
}

// Deliberately without the base call: Escape or closing the window counts as a wish to cancel,
// just like the button, and the window remains visible while copying winds down.
void TInstKopierenDlg::reject()
{
    SetzeFehler(feAbgebrochen);
}

// --- Delete list -----------------------------------------------------------

TInstLoeschListeDlg::TInstLoeschListeDlg(QWidget *parent) : TDialogForm(parent)
{
    setObjectName(QStringLiteral("InstLoeschListeDlg"));
    setWindowTitle(QStringLiteral("Dateien löschen"));
    auto *haupt = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    for (QLabel *l : {Label1, Label2, Label3}) {
        l->setWordWrap(true);
        haupt->addWidget(l);
    }
    ListBoxDateien = new QListWidget(this);
    ListBoxDateien->setObjectName(QStringLiteral("ListBoxDateien"));
    ListBoxDateien->setSelectionMode(QAbstractItemView::ExtendedSelection);
    haupt->addWidget(ListBoxDateien, 1);
    auto *row = new QHBoxLayout;
    row->addStretch();
    ButtonMarkierte = medienKnopf(this, row, "ButtonMarkierte", QStringLiteral("&Markierte"));
    ButtonAlle = medienKnopf(this, row, "ButtonAlle", QStringLiteral("&Ja - Alle"));
    ButtonKeine = medienKnopf(this, row, "ButtonKeine", QStringLiteral("&Keine"));
    haupt->addLayout(row);
    resize(460, 360);
    // The list is still empty at this point, so the button for the marked files starts disabled.
    SetBtnEnabled();

    connect(ListBoxDateien, &QListWidget::itemSelectionChanged, this,
            &TInstLoeschListeDlg::SetBtnEnabled);
    // Going through the rows by index keeps the files in list order, which selectedItems() does
    // not promise.
    connect(ButtonMarkierte, &QPushButton::clicked, this, [this] {
        FGewaehlt.clear();
        for (int i = 0; i < ListBoxDateien->count(); ++i)
            if (ListBoxDateien->item(i)->isSelected())
                FGewaehlt << ListBoxDateien->item(i)->text();
        accept();
    });
    connect(ButtonAlle, &QPushButton::clicked, this, [this] {
        FGewaehlt.clear();
        for (int i = 0; i < ListBoxDateien->count(); ++i)
            FGewaehlt << ListBoxDateien->item(i)->text();
        accept();
    });
    // Ends as rejected, and InstLoeschListe() then returns an empty list, the same as for closing
    // the window.
    connect(ButtonKeine, &QPushButton::clicked, this, [this] {
        FGewaehlt.clear();
        reject();
    });
}

void TInstLoeschListeDlg::SetBtnEnabled()
{
    ButtonMarkierte->setEnabled(!ListBoxDateien->selectedItems().isEmpty());
}

// Lets the user choose which of Dateien to delete and returns that choice; nothing is deleted
// here. Zeilen supplies up to three lines of text: value() gives an empty string for a missing
// one, and further ones are ignored.
QStringList InstLoeschListe(QObject *Owner, const QStringList &Zeilen, const QStringList &Dateien)
{
    TInstLoeschListeDlg dlg(qobject_cast<QWidget *>(Owner));
    dlg.Label1->setText(Zeilen.value(0));
    dlg.Label2->setText(Zeilen.value(1));
    dlg.Label3->setText(Zeilen.value(2));
    dlg.ListBoxDateien->addItems(Dateien);
    if (medienDialogAusfuehren(dlg) != QDialog::Accepted)
        return {};
    return dlg.Gewaehlt();
}

// --- The installer's display -----------------------------------------------

TInstFensterAnzeige::~TInstFensterAnzeige()
{
    // Deleting null does nothing, so no check is needed when no copy window is open.
    delete FFenster.data();
}

// Opens a new copy window, replacing one left from before, and locks the owner. The lock matters
// because events are processed during copying, and without it the user could start another action
// in the owner meanwhile.
void TInstFensterAnzeige::KopierenBeginnt(QObject *Owner, const QString &Von, const QString &Nach)
{
    delete FFenster.data();
    QWidget *owner = qobject_cast<QWidget *>(Owner);
    FFenster = new TInstKopierenDlg(owner);
    FFenster->setModal(false);
    // Only an owner locked here is remembered, so KopierenEndet() does not unlock one that was
    // already disabled by others. A second start without an end in between also finds it disabled
    // and keeps the first note.
    if (owner && owner->isEnabled()) {
        owner->setEnabled(false);
        FGesperrt = owner;
    }
    // A window stays usable while the owner it belongs to is disabled.
    FFenster->setEnabled(true);
    FFenster->Anzeigen(QString(), Von, Nach);
    FFenster->show();
    // Gives the window a chance to be drawn before the copying keeps the thread busy.
    QCoreApplication::processEvents();
}

// Removes the window and unlocks the owner again. Clearing FGesperrt makes a repeated call
// harmless for an owner disabled later by someone else.
void TInstFensterAnzeige::KopierenEndet(QObject *)
{
    delete FFenster.data();
    if (FGesperrt)
        FGesperrt->setEnabled(true);
    FGesperrt = nullptr;
}

void TInstFensterAnzeige::KopierenDatei(const QString &Datei, const QString &Von,
                                        const QString &Nach)
{
    // Without a window there is nothing to show, and no events are processed either.
    if (!FFenster)
        return;
    FFenster->Anzeigen(Datei, Von, Nach);
    // The cancel button is heard between two files.
    QCoreApplication::processEvents();
}

QStringList TInstFensterAnzeige::LoeschListe(QObject *Owner, const QStringList &Zeilen,
                                             const QStringList &Dateien)
{
    return InstLoeschListe(Owner, Zeilen, Dateien);
}
