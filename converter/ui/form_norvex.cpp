/*
 * Builds the converter window and runs one conversion per click on "&Konvertieren". The click
 * handler resets the conversion, sets its folder, then opens the table, copies the data and saves
 * the XML, in that order. The rows stay in the conversion object; showData copies them into the
 * two grid models, on success and on failure alike. The file dialog and the error box are
 * replaceable functions, so the flow can run without user interaction.
 */
#include "converter/ui/form_norvex.h"

#include "converter/ui/address_grid_model.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Returns an empty string when the dialog is cancelled, which ButtonEinlesenClick takes as "do
// nothing".
QString askForTable(QWidget *parent)
{
    QFileDialog dialog(parent, QStringLiteral("Adresskartei"));
    dialog.setNameFilter(QStringLiteral("Adresskartei (*.ff2)"));
    dialog.setDefaultSuffix(QStringLiteral("ff2"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// The model has to have its columns before the widths are set, so setModel comes first. Without
// narrowMarks the widths are left to the caller, as for the lower grid.
QTableView *makeGrid(QWidget *parent, const QColor &colour, AddressGridModel *model,
                     bool narrowMarks)
{
    auto *grid = new QTableView(parent);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette pal = grid->palette();
    pal.setColor(QPalette::Base, colour);
    grid->setPalette(pal);
    if (narrowMarks) {
        for (int c = 0; c < kAddressColumns; ++c)
            grid->setColumnWidth(c, c < kAddressTextColumns ? 80 : 30);
    }
    return grid;
}

// The display widths of the 20 fields, in characters.
int displayWidth(int column)
{
    static const int widths[kAddressColumns] = {18, 27, 28, 60, 60, 60, 60, 60, 60, 60,
                                                12, 12, 12, 12, 12, 12, 12, 12, 12, 13};
    return widths[column];
}

// The table's grid has no column widths of its own: each column is as wide as
// its field's display width in characters of the grid's font.
void sizeByDisplayWidths(QTableView *grid)
{
    // The digit "0" stands for one character and 4 pixels are added per column: with a digit 7
    // pixels wide, column 0 gets 18 * 7 + 4 = 130 pixels.
    const int digit = grid->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (int c = 0; c < kAddressColumns; ++c)
        grid->setColumnWidth(c, displayWidth(c) * digit + 4);
}

} // namespace

TFormNorvex::TFormNorvex(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FormNorvex"));
    setWindowTitle(QStringLiteral("FormNorvex"));
    setFont(QFont(QStringLiteral("Tahoma")));
    resize(932, 410);

    // Both functions are only defaults; a caller may replace them after construction, and the
    // click handler copes with either being unset.
    OpenTextFileDialog1 = askForTable;
    ShowError = [](QWidget *parent, const QString &text) {
        QMessageBox::critical(parent, QStringLiteral("Norvex"), text);
    };

    ButtonKonvertieren = new QPushButton(QStringLiteral("&Konvertieren"), this);
    ButtonKonvertieren->setObjectName(QStringLiteral("ButtonKonvertieren"));
    ButtonSpeichern = new QPushButton(QStringLiteral("&Speichern"), this);
    ButtonSpeichern->setObjectName(QStringLiteral("ButtonSpeichern"));
    ButtonSpeichern->setVisible(false);
    connect(ButtonKonvertieren, &QPushButton::clicked, this, &TFormNorvex::ButtonEinlesenClick);
    connect(ButtonSpeichern, &QPushButton::clicked, this, &TFormNorvex::ButtonSpeichernClick);

    DataSourceXML = new AddressGridModel(this);
    DataSourceFF = new AddressGridModel(this);
    DBGridXML = makeGrid(this, QColor(192, 220, 192), DataSourceXML, true); // money green
    DBGridXML->setObjectName(QStringLiteral("DBGridXML"));
    DBGridFF = makeGrid(this, QColor(240, 251, 255), DataSourceFF, false); // very light blue
    DBGridFF->setObjectName(QStringLiteral("DBGridFF"));
    sizeByDisplayWidths(DBGridFF);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ButtonKonvertieren);
    buttons->addWidget(ButtonSpeichern);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(DBGridXML, 1);
    layout->addWidget(DBGridFF, 1);
}

TFormNorvex::~TFormNorvex() = default;

void TFormNorvex::TabelleOeffnen() { conversion_.openTable(); }

void TFormNorvex::DatenKopieren() { conversion_.copyData(); }

void TFormNorvex::XmlSpeichern() { conversion_.saveXml(); }

// The models hold copies, so rows changed in the conversion stay invisible until this runs again.
void TFormNorvex::showData()
{
    DataSourceFF->setRows(conversion_.tableRows());
    DataSourceXML->setRows(conversion_.packetRows());
}

void TFormNorvex::ButtonEinlesenClick()
{
    const QString chosen = OpenTextFileDialog1 ? OpenTextFileDialog1(this) : QString();
    if (chosen.isEmpty())
        return;
    // Only the folder counts: the table "Adresskartei" of that folder is
    // converted whatever file was picked. A second conversion starts afresh.
    conversion_.close();
    // Brings the grids in line with the closed conversion before the new run starts.
    showData();
    conversion_.setFolder(QFileInfo(chosen).absolutePath() + u'/');
    // DatabaseError is itself a std::exception, so its handler must stand first; otherwise its
    // QString text would be passed over for what(). The three steps depend on each other, and a
    // failure in one skips the rest.
    try {
        TabelleOeffnen();
        DatenKopieren();
        XmlSpeichern();
    } catch (const DatabaseError &e) {
        // Shows whatever rows the conversion holds at the point of failure before the message box
        // opens.
        showData();
        if (ShowError)
            ShowError(this, e.text());
        return;
    } catch (const std::exception &e) {
        showData();
        if (ShowError)
            ShowError(this, QString::fromLocal8Bit(e.what()));
        return;
    }
    showData();
}

void TFormNorvex::ButtonSpeichernClick() {}
