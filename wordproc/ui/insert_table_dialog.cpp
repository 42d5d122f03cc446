/*
 * Asks for the size of a new table and has the text control insert it when OK is clicked. The
 * constructor fills both lists with the numbers from 1 upwards, and OKBtnClick turns the chosen
 * positions back into counts. The dialog closes with accept() even if the insertion throws.
 */
#include "wordproc/ui/insert_table_dialog.h"

#include "wordproc/ui/dialog_buttons.h"
#include "wordproc/ui/text_control.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

TTxInsertTabDlg::TTxInsertTabDlg(QWidget *AOwner, TTXTextControl *ATextControl)
    : TDialogForm(AOwner), TextControl(ATextControl)
{
    setObjectName(QStringLiteral("TxInsertTabDlg"));
    setWindowTitle(QStringLiteral("Tabelle einfügen"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    const auto liste = [this](int bis) {
        auto *c = new QComboBox(this);
        for (int i = 1; i <= bis; ++i)
            c->addItem(QString::number(i));
        c->setCurrentIndex(1); // "2"
        return c;
    };
    ComboBoxSpalten = liste(12);
    ComboBoxZeilen = liste(100);
    form->addRow(QStringLiteral("&Spalten:"), ComboBoxSpalten);
    form->addRow(QStringLiteral("&Zeilen:"), ComboBoxZeilen);
    layout->addLayout(form);
    const TDialogKnoepfe k = DialogKnoepfe(this);
    layout->addWidget(k.Box);
    connect(k.Ok, &QPushButton::clicked, this, [this] { OKBtnClick(); });
}

void TTxInsertTabDlg::OKBtnClick()
{
    try {
        // Entry 0 reads "1", so the count is the index plus one; the preselected index 1 gives 2.
        // Rows are passed before columns, the reverse of their order in the dialog.
        TextControl->TableInsert(ComboBoxZeilen->currentIndex() + 1,
                                 ComboBoxSpalten->currentIndex() + 1, -1, kTabellenId);
    } catch (const ETXTextControl &) {
        // no table; the text stays as it was
    }
    accept();
}
