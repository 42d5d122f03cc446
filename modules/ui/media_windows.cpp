#include "modules/ui/media_windows.h"

#include "modules/media.h"
#include "shell/ui/main_form_dialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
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
    QStringList laufwerke{QDir::rootPath(), QDir::homePath()};
    laufwerke << Wechselmedien();
    laufwerke.removeDuplicates();
    ComboLaufwerk->addItems(laufwerke);
    haupt->addWidget(ComboLaufwerk);

    Modell = new QFileSystemModel(this);
    Modell->setFilter(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Drives);
    Modell->setRootPath(QDir::rootPath());
    TreeVerzeichnis = new QTreeView(this);
    TreeVerzeichnis->setObjectName(QStringLiteral("TreeVerzeichnis"));
    TreeVerzeichnis->setModel(Modell);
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
    connect(ComboLaufwerk, &QComboBox::textActivated, this,
            &TVerzeichnisAuswahlDlg::LaufwerkWechseln);
}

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

void TVerzeichnisAuswahlDlg::Starten(bool StartBeiC, const QString &StartOrdner)
{
    const QString start = QDir::cleanPath(StartOrdner);
    if (StartOrdner.size() > 1 && QFileInfo(start).isDir()) {
        // The drive that holds the folder: the longest one it begins with.
        int besteLaenge = -1;
        for (int i = 0; i < ComboLaufwerk->count(); ++i) {
            const QString l = ComboLaufwerk->itemText(i);
            const QString mitStrich = l.endsWith(QLatin1Char('/')) ? l : l + QLatin1Char('/');
            if ((start == l || start.startsWith(mitStrich)) && l.size() > besteLaenge) {
                besteLaenge = int(l.size());
                ComboLaufwerk->setCurrentIndex(i);
            }
        }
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
        const QString o = VerzeichnisAuswaehlen(true, QString());
        if (!o.isEmpty())
            EditLaufwerk->setText(o);
    });
}

QString DisketteVerlangen(QObject *Owner, const QString &Bezeichnung)
{
    TDisketteDlg dlg(qobject_cast<QWidget *>(Owner));
    dlg.LabelBezeichnung->setText(Bezeichnung);
    if (medienDialogAusfuehren(dlg) != QDialog::Accepted)
        return QString();
    return dlg.EditLaufwerk->text();
}
