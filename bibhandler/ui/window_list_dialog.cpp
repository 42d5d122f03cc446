/*
 * Shows a modal list of entries and reports the choice as an index into the list passed in, so the
 * caller must map that index back through the same list.
 */
#include "bibhandler/ui/window_list_dialog.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

std::unique_ptr<TFensterListeDlg> GlobalFensterListeDlg;

TFensterListeDlg::TFensterListeDlg(QWidget *parent) : THandlerDialog(parent)
{
    setObjectName(QStringLiteral("FensterListeDlg"));
    setWindowTitle(QStringLiteral("Windows-Fenster zum Einfügen auswählen"));
    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    BitBtnOk = new QPushButton(QStringLiteral("OK"), this);
    BitBtnOk->setObjectName(QStringLiteral("BitBtnOk"));
    BitBtnOk->setDefault(true);
    BitBtnAbbruch = DlgKnopf(this, "BitBtnAbbruch", QStringLiteral("Abbruch"));
    BitBtnHilfe = DlgKnopf(this, "BitBtnHilfe", QStringLiteral("&Hilfe"));

    auto *haupt = new QVBoxLayout(this);
    haupt->addWidget(ListBox);
    haupt->addLayout(DlgOkAbbruchHilfe(this, BitBtnOk, BitBtnAbbruch, BitBtnHilfe));
    resize(420, 300);

    // A double click ends exec() with Accepted, just as OK does, so both reach the currentRow()
    // result.
    connect(ListBox, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    Lokalisieren();
}

void TFensterListeDlg::Fuellen(const QStringList &Eintraege)
{
    ListBox->clear();
    ListBox->addItems(Eintraege);
    if (ListBox->count() > 0)
        ListBox->setCurrentRow(0);
}

int TFensterListeDlg::Auswaehlen(const QStringList &Eintraege)
{
    Fuellen(Eintraege);
    if (exec() != QDialog::Accepted)
        return -1;
    // With an empty list no row is current, so even an accepted dialog gives -1.
    return ListBox->currentRow();
}
