/*
 * Edits the paper size, margins and printer name of the program's configuration. SetzeDaten fills
 * the embedded TFrameLayout while FBlock silences the handlers, edits of the size are reported
 * through Change, and Uebernehmen turns the field texts back into numbers. LabelDrucker carries
 * the printer name from the configuration or the printer dialog to Uebernehmen, so its text is
 * data and not mere display.
 */
#include "settings/ui/settings_pages_misc_frames.h"

#include "core/configuration_record.h"
#include "core/program_helpers.h"
#include "core/string_routines.h"
#include "core/ui/program_helpers_ui.h"
#include "shell/availability.h"
#include "shell/ui/main_form_dialogs.h"
#include "settings/ui/settings_pages_misc_helpers.h"
#include "wordproc/ui/paper_layout_frame.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

TFrameKfgDruckeinstellungen::TFrameKfgDruckeinstellungen(QWidget *Owner) : TFrameKfgBasis(Owner)
{
    setObjectName(QStringLiteral("FrameKfgDruckeinstellungen"));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    LabelLiedHinweis = new QLabel(
        QStringLiteral("Für Notengrafiken müssen die folgenden Einstellungen im Bereich "
                       "\"Liedbearbeitung / Layout\" vorgenommen werden."),
        this);
    LabelLiedHinweis->setObjectName(QStringLiteral("LabelLiedHinweis"));
    LabelLiedHinweis->setWordWrap(true);
    l->addWidget(LabelLiedHinweis);
    auto *papier = new QGroupBox(QStringLiteral("Papier"), this);
    papier->setObjectName(QStringLiteral("GroupBoxPapier"));
    GroupBoxPapier = papier;
    auto *pl = new QVBoxLayout(papier);
    FrameLayout = new TFrameLayout(papier);
    pl->addWidget(FrameLayout);
    l->addWidget(papier);
    auto *drucker = new QGroupBox(QStringLiteral("Drucker"), this);
    auto *dl = new QHBoxLayout(drucker);
    LabelDrucker = new QLabel(drucker);
    LabelDrucker->setObjectName(QStringLiteral("LabelDrucker"));
    ButtonDrucker = new QPushButton(QStringLiteral("Drucker ..."), drucker);
    ButtonDrucker->setObjectName(QStringLiteral("ButtonDrucker"));
    dl->addWidget(LabelDrucker, 1);
    dl->addWidget(ButtonDrucker);
    l->addWidget(drucker);
    l->addStretch();

    TFrameLayout *f = FrameLayout;
    // The frame has put the paper's size into the fields by now.
    connect(f->cboPaperSize, &QComboBox::currentIndexChanged, this, [this, f](int i) {
        // Index -1 means no selection. Indexes from kPapierBenutzerdefiniert on are not reported
        // here; a size typed by hand is reported by the handler of the width and height fields.
        if (FBlock || i < 0 || i >= kPapierBenutzerdefiniert)
            return;
        Change(f->cboPaperSize);
    });
    for (QLineEdit *e : {f->txtPaperWidth, f->txtPaperHeight})
        connect(e, &QLineEdit::textEdited, this, [this, e] {
            if (FBlock)
                return;
            // The check runs before the report, so the paper frame has already been adjusted to
            // the typed size when Change is called.
            GroessePruefen();
            Change(e);
        });
    connect(ButtonDrucker, &QPushButton::clicked, this, [this] { DruckerClick(); });
    KontextmenuesUnterdruecken();
}

void TFrameKfgDruckeinstellungen::EnabledUndVisible()
{
    // This affects the display only: Uebernehmen reads the paper fields even while their group is
    // hidden.
    GroupBoxPapier->setVisible(GlobalVerfuegbar[vfgIntTextv]);
    LabelLiedHinweis->setVisible(GlobalVerfuegbar[vfgLied]);
}

void TFrameKfgDruckeinstellungen::SetzeDaten(TKfgFrameData Daten)
{
    TFrameKfgBasis::SetzeDaten(Daten);
    const TKnfLowData *k = KfgProgramm(Daten);
    if (k) {
        // currentIndexChanged also fires when code changes the selection, so without this block
        // loading the page could be reported as a user's change.
        FBlock = true;
        TFrameLayout *f = FrameLayout;
        f->PaperSizeAddStd();
        f->SeiteZeigen(k->GetInt(kiPapierBreite), k->GetInt(kiPapierHoehe));
        // The margins pass as plain integers in both directions, whereas width and height go
        // through SeiteZeigen here and DlgString2Twips in Uebernehmen.
        f->txtTopMargin->setText(QString::number(k->GetInt(kiObererRand)));
        f->txtBottomMargin->setText(QString::number(k->GetInt(kiUntererRand)));
        f->txtLeftMargin->setText(QString::number(k->GetInt(kiLinkerRand)));
        f->txtRightMargin->setText(QString::number(k->GetInt(kiRechterRand)));
        f->EingabeGroesseZuIndex();
        LabelDrucker->setText(k->GetString(ksDruckername));
        FBlock = false;
        GroessePruefen();
    }
    // Runs without a configuration too, since visibility depends only on GlobalVerfuegbar.
    EnabledUndVisible();
}

void TFrameKfgDruckeinstellungen::GroessePruefen()
{
    FrameLayout->SetColorValid();
    FrameLayout->EingabeGroesseZuIndex();
}

void TFrameKfgDruckeinstellungen::DruckerClick()
{
    QPrinter drucker;
    // Preselects the printer shown on the page. With an empty label the QPrinter keeps the
    // system's default printer.
    if (!LabelDrucker->text().isEmpty())
        drucker.setPrinterName(LabelDrucker->text());
    QPrintDialog dlg(&drucker, this);
    dlg.setWindowTitle(QStringLiteral("Drucker einrichten"));
    GlobalDialogAusfuehren(dlg);
    // A printer that does not answer leaves no name behind.
    LabelDrucker->setText(drucker.isValid() ? drucker.printerName() : QString());
    Change(ButtonDrucker);
    DruckerAusEinstellung();
}

// Writes all seven values without comparing them to the stored ones. An empty printer name is
// stored as well, and DruckerClick then starts from the default printer.
void TFrameKfgDruckeinstellungen::Uebernehmen(TKfgFrameData Daten)
{
    TKnfLowData *k = KfgProgramm(Daten);
    if (!k)
        return;
    const TFrameLayout *f = FrameLayout;
    k->SetInt(kiPapierBreite, DlgString2Twips(f->txtPaperWidth->text()));
    k->SetInt(kiPapierHoehe, DlgString2Twips(f->txtPaperHeight->text()));
    k->SetInt(kiObererRand, StrToIntTrim(f->txtTopMargin->text()));
    k->SetInt(kiUntererRand, StrToIntTrim(f->txtBottomMargin->text()));
    k->SetInt(kiLinkerRand, StrToIntTrim(f->txtLeftMargin->text()));
    k->SetInt(kiRechterRand, StrToIntTrim(f->txtRightMargin->text()));
    k->SetString(ksDruckername, LabelDrucker->text());
}
