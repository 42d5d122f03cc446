/*
 * Shows the frame of the selected paragraphs as check boxes and two widths in points, and writes
 * it back on OK. Each show event runs FormShow, which reads style, line width and distance from
 * the text control and forgets earlier clicks. After that a click on a box sets its bit in
 * glwCheckboxStateChanged, and OKBtnClick builds the new style from the clicked boxes, with the
 * connected bit as the one exception. Boxen() and kRahmenBits are walked by the same index, so the
 * two must keep the same order.
 */
#include "wordproc/ui/frame_dialog.h"

#include "wordproc/ui/dialog_buttons.h"
#include "wordproc/ui/text_control.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

// The bit of each box, and the values OK writes for it checked and unchecked.
struct RahmenBit {
    uint32_t Bit;
    int An;
    int Aus;
};
// A side that is switched off has a value of its own, so "off" differs from "not sent". Links
// clicked off and Unten clicked on give 256 | 8 = 264. The last entry has no off value; OKBtnClick
// clears its bit instead.
constexpr std::array<RahmenBit, 7> kRahmenBits = {{{1, 1, 256},
                                                   {2, 2, 512},
                                                   {4, 4, 1024},
                                                   {8, 8, 2048},
                                                   {16, 16, 4096},
                                                   {64, 64, 32},
                                                   {128, 128, 0}}};

// The leading whole number of a text such as "3 pt"; 0 when it has none.
int fuehrendeZahl(const QString &Text)
{
    // Six digits at most keep toInt within range. "2,5 pt" gives 2, and "-3" gives 0 because a
    // sign does not match.
    static const QRegularExpression kZahl(QStringLiteral("^\\s*(\\d{1,6})"));
    const auto m = kZahl.match(Text);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace

TTxRahmenDlg::TTxRahmenDlg(QWidget *AOwner, TTXTextControl *ATextControl)
    : TDialogForm(AOwner), TextControl(ATextControl)
{
    setObjectName(QStringLiteral("TxRahmenDlg"));
    setWindowTitle(QStringLiteral("Absatz-Rahmen"));
    auto *layout = new QVBoxLayout(this);
    auto *seiten = new QGroupBox(this);
    auto *sl = new QVBoxLayout(seiten);
    const auto box = [&](const char *text) {
        auto *c = new QCheckBox(QString::fromUtf8(text), seiten);
        sl->addWidget(c);
        return c;
    };
    CheckBoxLinks = box("&Links");
    CheckBoxRechts = box("&Rechts");
    CheckBoxOben = box("&Oben");
    CheckBoxUnten = box("&Unten");
    CheckBoxTabellenLinien = box("&Tabellen Linien");
    CheckBoxDoppelt = box("&Doppelte Linien");
    CheckBoxVerbunden = box("&Verbundene Rahmen");
    layout->addWidget(seiten);
    const auto boxen = Boxen();
    // QCheckBox emits clicked for the user's clicks but not for setChecked, so filling the boxes
    // in FormShow marks nothing as changed.
    for (size_t i = 0; i < boxen.size(); ++i)
        connect(boxen[i], &QCheckBox::clicked, this,
                [this, i] { glwCheckboxStateChanged |= kRahmenBits[i].Bit; });

    auto *form = new QFormLayout;
    ComboBoxLinienbreite = new QComboBox(this);
    ComboBoxLinienbreite->setEditable(true);
    for (int i = 1; i <= 12; ++i)
        ComboBoxLinienbreite->addItem(QStringLiteral("%1 pt").arg(i));
    ComboBoxAbstand = new QComboBox(this);
    ComboBoxAbstand->setEditable(true);
    for (int i = 0; i <= 12; ++i)
        ComboBoxAbstand->addItem(QStringLiteral("%1 pt").arg(i));
    form->addRow(QStringLiteral("Linien&breite:"), ComboBoxLinienbreite);
    form->addRow(QStringLiteral("&Abstand zum Text:"), ComboBoxAbstand);
    layout->addLayout(form);

    const TDialogKnoepfe k = DialogKnoepfe(this);
    layout->addWidget(k.Box);
    connect(k.Ok, &QPushButton::clicked, this, [this] { OKBtnClick(); });
}

std::array<QCheckBox *, 7> TTxRahmenDlg::Boxen() const
{
    return {CheckBoxLinks,          CheckBoxRechts,  CheckBoxOben,     CheckBoxUnten,
            CheckBoxTabellenLinien, CheckBoxDoppelt, CheckBoxVerbunden};
}

void TTxRahmenDlg::showEvent(QShowEvent *e)
{
    FormShow();
    TDialogForm::showEvent(e);
}

void TTxRahmenDlg::FormShow()
{
    const int stil = TextControl->FrameStyle();
    StilBeimZeigen = stil;
    const auto boxen = Boxen();
    // The test for -1 has to come first: as an unsigned number -1 has all bits set and would check
    // every box.
    for (size_t i = 0; i < boxen.size(); ++i)
        boxen[i]->setChecked(stil != -1 && (uint32_t(stil) & kRahmenBits[i].Bit));
    glwCheckboxStateChanged = 0;
    const auto zeige = [](QComboBox *c, int twips) {
        // A point is 20 twips, so 60 shows as "3 pt"; the division drops fractions, and 50 shows
        // as "2 pt". A value of -1 leaves the field empty, and OKBtnClick passes over an empty
        // field.
        c->setEditText(twips == -1 ? QString() : QStringLiteral("%1 pt").arg(twips / 20));
    };
    zeige(ComboBoxLinienbreite, TextControl->FrameLineWidth());
    zeige(ComboBoxAbstand, TextControl->FrameDistance());
}

void TTxRahmenDlg::OKBtnClick()
{
    const auto boxen = Boxen();
    int stil = 0;
    // The control sets or clears "connected" with every style it gets; an
    // unclicked box keeps what the paragraphs had.
    if (!(glwCheckboxStateChanged & 128) && StilBeimZeigen != -1 && (StilBeimZeigen & 128))
        stil |= 128;
    for (size_t i = 0; i < boxen.size(); ++i) {
        if (!(glwCheckboxStateChanged & kRahmenBits[i].Bit))
            continue;
        if (kRahmenBits[i].Bit == 128)
            stil = boxen[i]->isChecked() ? stil | 128 : stil & ~128;
        else
            stil |= boxen[i]->isChecked() ? kRahmenBits[i].An : kRahmenBits[i].Aus;
    }
    try {
        TextControl->SetFrameStyle(stil);
        const QString breite = ComboBoxLinienbreite->currentText();
        // A typed width is forced into 1 to 12 points before it becomes twips: "40" is set as 240,
        // and text without a number as 20.
        if (!breite.isEmpty())
            TextControl->SetFrameLineWidth(std::clamp(fuehrendeZahl(breite), 1, 12) * 20);
        const QString abstand = ComboBoxAbstand->currentText();
        if (!abstand.isEmpty())
            TextControl->SetFrameDistance(std::clamp(fuehrendeZahl(abstand), 0, 12) * 20);
    } catch (const ETXTextControl &) {
        // the control keeps what it had
    }
    accept();
}
