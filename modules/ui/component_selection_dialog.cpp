/*
 * Lets the user choose which entries of a borrowed component list to take over and leaves the
 * choice in that list's Selected flags. EinbindungsAuswahlZeigen adds one empty row per entry,
 * hands over the list and runs the dialog. The row index is the only link between a row and its
 * entry, so the rows must stay in list order. The text is fetched at paint time through
 * ZeilenText. The two adding buttons write the flags before they close the dialog, and the result
 * code tells the caller which was pressed.
 */
#include "modules/ui/component_selection_dialog.h"

#include "core/message_dialogs.h"
#include "modules/component_list.h"
#include "shell/ui/main_form_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

constexpr int kAuswahlHoehe = 360;      // as designed
constexpr int kAuswahlHoeheViele = 480; // more than 8 entries
constexpr int kAuswahlHoeheSehrViele = 595;
constexpr int kAuswahlSehrViele = 20;
constexpr int kAuswahlTitelHoehe = 60;
constexpr int kAuswahlTitelHoeheSehrViele = 90;

const char kAuswahlInfo[] =
    "Hier sehen Sie, welche Komponenten das einzubindende Produkt enthält. Sie können auswählen, "
    "welche Sie einbinden möchten. In der Regel empfehlen wir die Schaltfläche \"Alle "
    "hinzufügen\".";
const char kAuswahlEmpfehlung[] =
    "Bitte wählen Sie die Textausgaben aus, die Sie einbinden möchten: die vollständige Ausgabe "
    "des Gesangbuchs, eine weitere Regionalausgabe, eine Bibel und einen Liedführer. Markieren "
    "Sie diese und klicken Sie auf \"Markierte hinzufügen\".";

// Draws each line from the borrowed list.
class AuswahlZeilen : public QStyledItemDelegate {
public:
    // The dialog is parent as well as source of the text: a view does not take ownership of its
    // delegate, so the parent has to delete it.
    explicit AuswahlZeilen(TEinbindungsAuswahlDlg *Dlg) : QStyledItemDelegate(Dlg), FDlg(Dlg) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        const QWidget *w = o.widget;
        QStyle *s = w ? w->style() : QApplication::style();
        // This primitive paints only the background and the selection of the row; the text is
        // drawn separately below, because the item's own text is empty.
        s->drawPrimitive(QStyle::PE_PanelItemViewItem, &o, painter, w);
        // The pen colour is meant for this row only; without save and restore it would carry over
        // to whatever the view paints next.
        painter->save();
        painter->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                         : QPalette::Text));
        painter->drawText(o.rect, Qt::AlignLeft | Qt::AlignTop, FDlg->ZeilenText(index.row()));
        painter->restore();
    }

private:
    TEinbindungsAuswahlDlg *FDlg;
};

} // namespace

TEinbindungsAuswahlDlg::TEinbindungsAuswahlDlg(QWidget *parent) : TDialogForm(parent)
{
    setObjectName(QStringLiteral("EinbindungsAuswahlDlg"));
    HelpContext = 12103;
    setWindowTitle(QStringLiteral("Textausgaben - Einbindung - Auswahl"));
    auto *haupt = new QVBoxLayout(this);
    // Keeps the layout from enforcing its own minimum size against the fixed heights that resize
    // sets here and in FormShow.
    haupt->setSizeConstraint(QLayout::SetNoConstraint);

    PanelTitel = new QWidget(this);
    PanelTitel->setObjectName(QStringLiteral("PanelTitel"));
    PanelTitel->setFixedHeight(kAuswahlTitelHoehe);
    auto *titel = new QVBoxLayout(PanelTitel);
    LabelInfo = new QLabel(QString::fromUtf8(kAuswahlInfo), PanelTitel);
    LabelInfo->setObjectName(QStringLiteral("LabelInfo"));
    LabelInfo->setWordWrap(true);
    titel->addWidget(LabelInfo);
    haupt->addWidget(PanelTitel);

    LabelProdukt = new QLabel(QStringLiteral("Produktbezeichnung"), this);
    LabelProdukt->setObjectName(QStringLiteral("LabelProdukt"));
    EditProdukt = new QLineEdit(this);
    EditProdukt->setObjectName(QStringLiteral("EditProdukt"));
    EditProdukt->setReadOnly(true);
    LabelProdukt->setBuddy(EditProdukt);
    haupt->addWidget(LabelProdukt);
    haupt->addWidget(EditProdukt);

    LabelKomponenten = new QLabel(QStringLiteral("&Komponenten, die Sie hinzufügen können"), this);
    LabelKomponenten->setObjectName(QStringLiteral("LabelKomponenten"));
    ListBoxRegistrierbar = new QListWidget(this);
    ListBoxRegistrierbar->setObjectName(QStringLiteral("ListBoxRegistrierbar"));
    ListBoxRegistrierbar->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBoxRegistrierbar->setItemDelegate(new AuswahlZeilen(this));
    LabelKomponenten->setBuddy(ListBoxRegistrierbar);
    haupt->addWidget(LabelKomponenten);
    haupt->addWidget(ListBoxRegistrierbar, 1);

    AcAllesMarkieren = new QAction(QStringLiteral("&Alles markieren"), this);
    AcAllesMarkieren->setObjectName(QStringLiteral("AcAllesMarkieren"));
    ListBoxRegistrierbar->setContextMenuPolicy(Qt::ActionsContextMenu);
    ListBoxRegistrierbar->addAction(AcAllesMarkieren);

    auto *row = new QHBoxLayout;
    row->addStretch();
    // The buttons stand from left to right in the order of these calls. autoDefault is off so that
    // focus alone does not make one of them the Enter button; FormShow decides that.
    const auto knopf = [this, row](const char *Name, const QString &Text) {
        auto *b = new QPushButton(Text, this);
        b->setObjectName(QString::fromLatin1(Name));
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    BitBtnMarkierteHinzufuegen = knopf("BitBtnMarkierteHinzufuegen",
                                       QStringLiteral("&Markierte hinzufügen"));
    BitBtnAlleHinzufuegen = knopf("BitBtnAlleHinzufuegen", QStringLiteral("A&lle hinzufügen"));
    BitBtnHilfe = knopf("BitBtnHilfe", QStringLiteral("&Hilfe"));
    BitBtnAbbruch = knopf("BitBtnAbbruch", QStringLiteral("Abbruch"));
    BitBtnMarkierteHinzufuegen->setEnabled(false);
    haupt->addLayout(row);
    resize(520, kAuswahlHoehe);

    connect(ListBoxRegistrierbar, &QListWidget::itemSelectionChanged, this,
            &TEinbindungsAuswahlDlg::SetBtnEnabled);
    // A list in single selection cannot have all rows marked, so there the selection is cleared
    // instead. The constructor sets ExtendedSelection, which takes the other branch.
    connect(AcAllesMarkieren, &QAction::triggered, this, [this] {
        if (ListBoxRegistrierbar->selectionMode() == QAbstractItemView::SingleSelection)
            ListBoxRegistrierbar->clearSelection();
        else
            ListBoxRegistrierbar->selectAll();
    });
    // Sets the flag of each entry, whatever is marked in the list, and ends with 6.
    connect(BitBtnAlleHinzufuegen, &QPushButton::clicked, this, [this] {
        if (WaehlbareKomponenten) {
            for (int i = 0; i < WaehlbareKomponenten->Count(); ++i)
                WaehlbareKomponenten->Set_Selected(i, true);
        }
        done(mrYes);
    });
    connect(BitBtnMarkierteHinzufuegen, &QPushButton::clicked, this, [this] {
        if (WaehlbareKomponenten) {
            // Writes true and false alike, so a flag set before the dialog opened does not survive
            // for an unmarked row. With rows 0 and 2 of three marked, the flags become true,
            // false, true. An entry without a row counts as unmarked.
            for (int i = 0; i < WaehlbareKomponenten->Count(); ++i) {
                const QListWidgetItem *it = ListBoxRegistrierbar->item(i);
                WaehlbareKomponenten->Set_Selected(i, it && it->isSelected());
            }
        }
        done(mrNo);
    });
    connect(BitBtnHilfe, &QPushButton::clicked, this, [this] { Hilfe(); });
    // The flags stay as they were, so a caller must look at the result code before reading them.
    connect(BitBtnAbbruch, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

QString TEinbindungsAuswahlDlg::ZeilenText(int i) const
{
    // The rows are created before the list is handed over; until then a row has an empty text,
    // just like an index out of range.
    if (!WaehlbareKomponenten || i < 0 || i >= WaehlbareKomponenten->Count())
        return QString();
    const TBibDesc *d = WaehlbareKomponenten->GetBibDesc(i);
    return d ? d->Name() + QStringLiteral(": ") + d->Langname() : QString();
}

void TEinbindungsAuswahlDlg::SetBtnEnabled()
{
    BitBtnMarkierteHinzufuegen->setEnabled(!ListBoxRegistrierbar->selectedItems().isEmpty());
}

void TEinbindungsAuswahlDlg::showEvent(QShowEvent *event)
{
    TDialogForm::showEvent(event);
    FormShow();
}

// Fits the window to the number of rows, so these must be in place before the dialog is shown. Up
// to 8 rows keep the height of 360, 9 to 19 get 480, and from 20 on it is 595.
void TEinbindungsAuswahlDlg::FormShow()
{
    SetBtnEnabled();
    const int n = ListBoxRegistrierbar->count();
    if (n > 8)
        resize(width(), kAuswahlHoeheViele);
    // With this many rows the button for adding everything disappears, and the other advice text
    // gets a higher title panel. Nothing here undoes that; EinbindungsAuswahlZeigen builds a new
    // dialog for each call.
    if (n >= kAuswahlSehrViele) {
        resize(width(), kAuswahlHoeheSehrViele);
        BitBtnAlleHinzufuegen->hide();
        BitBtnMarkierteHinzufuegen->setDefault(false);
        PanelTitel->setFixedHeight(kAuswahlTitelHoeheSehrViele);
        LabelInfo->setText(QString::fromUtf8(kAuswahlEmpfehlung));
    } else {
        BitBtnMarkierteHinzufuegen->setDefault(true);
    }
}

int EinbindungsAuswahlZeigen(QObject *Owner, TKompListeEx &Liste, const QString &Produkt)
{
    TEinbindungsAuswahlDlg dlg(qobject_cast<QWidget *>(Owner));
    dlg.EditProdukt->setText(Produkt);
    for (int i = 0; i < Liste.Count(); ++i)
        dlg.ListBoxRegistrierbar->addItem(QString());
    dlg.WaehlbareKomponenten = &Liste;
    // GlobalDialogAusfuehren, when set, runs the dialog in place of exec and has to return its
    // result code.
    const int r = GlobalDialogAusfuehren ? GlobalDialogAusfuehren(dlg) : dlg.exec();
    // Any code other than 6 or 7, such as the 0 of QDialog::Rejected, becomes 2.
    return r == mrYes || r == mrNo ? r : mrCancel;
}
