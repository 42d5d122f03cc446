/*
 * Shows a page's paper size and margins as text and turns typed text back into twips. Choosing a
 * listed paper fills the two size fields, while typing a size selects the matching entry, and
 * signal blockers keep the two directions from triggering each other. Each change of a field
 * rechecks all six values and recolours them together. Both the conversions and the captions
 * depend on the configured measurement unit.
 */
#include "wordproc/ui/paper_layout_frame.h"

#include "core/configuration_record.h"
#include "core/program_helpers.h"
#include "core/program_state.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>

#include <cmath>

namespace {

struct Papier {
    const char *Name;
    int32_t Breite;
    int32_t Hoehe;
};

// Sides in twips, 1440 to the inch: A4 is 210 mm wide, 210 / 25.4 * 1440 = 11906. The position
// here is also the index in the paper list, so order and count must agree with
// kPapierBenutzerdefiniert, the index right after the last row.
constexpr Papier kPapiere[kPapierBenutzerdefiniert] = {
    {"A4", 11906, 16840},     {"A5", 8418, 11906}, {"A4 quer", 16840, 11906},
    {"A5 quer", 11906, 8418}, {"B5", 9978, 14174}, {"Letter", 12240, 15840},
    {"Legal", 12240, 20160},
};

// Falls back to 2, the metric display, while no configuration is loaded; 1 selects inches.
int masseinheit() { return GlobalState.FKfg ? GlobalState.FKfg->GetInt(kiMeasurement) : 2; }

bool inInch() { return masseinheit() == 1; }

} // namespace

TFrameLayout::TFrameLayout(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("FrameLayout"));
    auto *raster = new QGridLayout(this);
    cboPaperSize = new QComboBox(this);
    cboPaperSize->setObjectName(QStringLiteral("cboPaperSize"));
    raster->addWidget(cboPaperSize, 0, 0, 1, 3);
    const auto feld = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    txtPaperWidth = feld("txtPaperWidth");
    txtPaperHeight = feld("txtPaperHeight");
    LabelBreite = new QLabel(QStringLiteral("&Breite:"), this);
    LabelBreite->setBuddy(txtPaperWidth);
    LabelHoehe = new QLabel(QStringLiteral("H&öhe:"), this);
    LabelHoehe->setBuddy(txtPaperHeight);
    // The captions take the unit in force when the frame is built.
    const QString papierEinheit = inInch() ? QStringLiteral("Zoll") : QStringLiteral("cm");
    const QString randEinheit = inInch() ? QStringLiteral("1/10 Zoll") : QStringLiteral("mm");
    raster->addWidget(LabelBreite, 1, 0);
    raster->addWidget(txtPaperWidth, 1, 1);
    raster->addWidget(new QLabel(papierEinheit, this), 1, 2);
    raster->addWidget(LabelHoehe, 2, 0);
    raster->addWidget(txtPaperHeight, 2, 1);
    raster->addWidget(new QLabel(papierEinheit, this), 2, 2);

    GroupBoxRaender = new QGroupBox(QStringLiteral("Seitenränder"), this);
    auto *r = new QGridLayout(GroupBoxRaender);
    txtTopMargin = feld("txtTopMargin");
    txtLeftMargin = feld("txtLeftMargin");
    txtRightMargin = feld("txtRightMargin");
    txtBottomMargin = feld("txtBottomMargin");
    const std::pair<const char *, QLineEdit *> raender[] = {{"&Oben:", txtTopMargin},
                                                            {"&Links:", txtLeftMargin},
                                                            {"&Rechts:", txtRightMargin},
                                                            {"&Unten:", txtBottomMargin}};
    int zeile = 0;
    for (const auto &[text, e] : raender) {
        auto *l = new QLabel(QString::fromUtf8(text), GroupBoxRaender);
        l->setBuddy(e);
        e->setParent(GroupBoxRaender);
        r->addWidget(l, zeile, 0);
        r->addWidget(e, zeile, 1);
        r->addWidget(new QLabel(randEinheit, GroupBoxRaender), zeile, 2);
        ++zeile;
    }
    raster->addWidget(GroupBoxRaender, 3, 0, 1, 3);

    // This signal also fires when code changes the selection, so code that merely adjusts the list
    // blocks it first.
    connect(cboPaperSize, &QComboBox::currentIndexChanged, this, [this] { paperSizeChange(); });
    // textEdited reports typing but not setText. With textChanged, SeiteZeigen would trigger a
    // lookup after setting the width, while the height is still the old one.
    for (QLineEdit *e : {txtPaperWidth, txtPaperHeight})
        connect(e, &QLineEdit::textEdited, this, [this] {
            EingabeGroesseZuIndex();
            SetColorValid();
        });
    for (QLineEdit *e : {txtTopMargin, txtLeftMargin, txtRightMargin, txtBottomMargin})
        connect(e, &QLineEdit::textChanged, this, [this] { SetColorValid(); });
}

void TFrameLayout::PaperSizeAddStd()
{
    if (cboPaperSize->count() > 0)
        return;
    // Adding the first item to an empty combo box makes it current, which would otherwise run
    // paperSizeChange and put A4 into the fields.
    const QSignalBlocker still(cboPaperSize);
    for (const Papier &p : kPapiere)
        cboPaperSize->addItem(QString::fromLatin1(p.Name));
    cboPaperSize->addItem(QStringLiteral("Benutzerdefiniert"));
}

void TFrameLayout::IndexToGroesse(int Index, int32_t &Breite, int32_t &Hoehe) const
{
    // An index of -1, when nothing is selected, takes the typed size as well.
    if (Index >= 0 && Index < kPapierBenutzerdefiniert) {
        Breite = kPapiere[Index].Breite;
        Hoehe = kPapiere[Index].Hoehe;
    } else {
        Breite = PapierTwips(txtPaperWidth);
        Hoehe = PapierTwips(txtPaperHeight);
    }
}

int TFrameLayout::GroesseToIndex(int32_t Breite, int32_t Hoehe)
{
    // Both sides serve as divisors below.
    if (Breite == 0 || Hoehe == 0)
        return kPapierBenutzerdefiniert;
    // The tolerance absorbs rounding in the shown text: 29.7 cm is about 16838 twips, and 16840 /
    // 16838 is off by just 0.01 %, so it still counts as A4. Width and height are compared
    // separately, which keeps A4 and A4 quer apart.
    for (int i = 0; i < kPapierBenutzerdefiniert; ++i)
        if (std::fabs(1.0 - double(kPapiere[i].Breite) / Breite) <= 0.002
            && std::fabs(1.0 - double(kPapiere[i].Hoehe) / Hoehe) <= 0.002)
            return i;
    return kPapierBenutzerdefiniert;
}

void TFrameLayout::EingabeGroesseZuIndex()
{
    const int i = GroesseToIndex(PapierTwips(txtPaperWidth), PapierTwips(txtPaperHeight));
    // Without the blocker, a match would rewrite both paper fields while the user is still typing
    // in one of them.
    const QSignalBlocker still(cboPaperSize);
    cboPaperSize->setCurrentIndex(i);
}

bool TFrameLayout::PageSettingsValid() const
{
    const int32_t w = PapierTwips(txtPaperWidth);
    const int32_t h = PapierTwips(txtPaperHeight);
    // Margins are typed in a tenth of the paper unit, so the text is read as a paper length and
    // divided by ten: 25 is taken as 25 cm, about 14173 twips, and gives 1417, which is 25 mm.
    const auto rand = [this](const QLineEdit *e) { return PapierTwips(e) / 10; };
    const auto in = [](int32_t v, int32_t max) { return v >= 0 && v <= max; };
    // A margin may run from 0 to the full side it is measured along. The paper sides must be at
    // least 1 and fit a signed 16-bit number, which allows about 57.8 cm.
    return in(rand(txtLeftMargin), w) && in(rand(txtRightMargin), w) && in(rand(txtTopMargin), h)
           && in(rand(txtBottomMargin), h) && w >= 1 && w <= 32767 && h >= 1 && h <= 32767;
}

void TFrameLayout::SetColorValid()
{
    // Validity is judged for the page as a whole, so one bad value turns all six fields red.
    const QColor farbe = PageSettingsValid() ? palette().color(QPalette::WindowText) : Qt::red;
    for (QLineEdit *e : {txtPaperWidth, txtPaperHeight, txtTopMargin, txtLeftMargin, txtRightMargin,
                         txtBottomMargin}) {
        QPalette p = e->palette();
        p.setColor(QPalette::Text, farbe);
        e->setPalette(p);
    }
}

void TFrameLayout::SeiteZeigen(int32_t Breite, int32_t Hoehe)
{
    QString s;
    Twips2DlgString(s, Breite);
    txtPaperWidth->setText(s);
    Twips2DlgString(s, Hoehe);
    txtPaperHeight->setText(s);
    // setText does not emit textEdited, so the colours have to be refreshed here. This also
    // settles margins that were shown earlier and checked against the previous paper size.
    SetColorValid();
}

// Margins in tenths of an inch or in millimetres: the text of a tenth of the
// unit the paper is given in, so that RandTwips reads back what is shown.
void TFrameLayout::RaenderZeigen(int32_t Links, int32_t Oben, int32_t Rechts, int32_t Unten)
{
    const auto zeige = [](QLineEdit *e, int32_t twips) {
        QString s;
        // An inch has 1440 twips, so 720 twips appear as 5.0 tenths, with the decimal sign of the
        // default locale.
        if (inInch())
            s = QLocale().toString((double(twips) * 10.0 + 0.0005) / 1440.0, 'f', 1);
        else
            Twips2DlgStringMm(s, twips);
        e->setText(s);
    };
    zeige(txtLeftMargin, Links);
    zeige(txtTopMargin, Oben);
    zeige(txtRightMargin, Rechts);
    zeige(txtBottomMargin, Unten);
    SetColorValid();
}

int32_t TFrameLayout::PapierTwips(const QLineEdit *Feld) const
{
    return DlgString2Twips(Feld->text());
}

int32_t TFrameLayout::RandTwips(const QLineEdit *Feld) const
{
    return DlgStringMm2Twips(Feld->text());
}

void TFrameLayout::paperSizeChange()
{
    const int i = cboPaperSize->currentIndex();
    // Covers both an empty selection and the last entry.
    if (i < 0 || i >= kPapierBenutzerdefiniert)
        return; // the typed size stays
    SeiteZeigen(kPapiere[i].Breite, kPapiere[i].Hoehe);
}
