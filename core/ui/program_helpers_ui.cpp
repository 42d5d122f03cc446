/*
 * Collects independent helpers for printers, hidden windows, lookups by name and the captions of
 * the highlighting actions. The printer setup and the captions read the configuration in
 * GlobalState.FKfg, which may be null. SucheActionInListe supplies the actions that
 * HervorhebungsAktionenBeschriften labels.
 */
#include "core/ui/program_helpers_ui.h"

#include "core/configuration_io.h"
#include "core/message_dialogs.h"
#include "core/program_state.h"
#include "core/ui/form_localisation_ui.h"
#include "core/vocabulary/engine_hooks.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include <climits>
#include <memory>

// Not a silent query: it shows an error message when no printer is installed.
bool DruckerVorhanden()
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        return true;
    MeldungFehler(QStringLiteral("Kein drucker installiert"));
    return false;
}

// Looks up the configured printer by its exact name, falls back to the default printer and stores
// that name instead. If there is no default, or the printer is not valid, the stored name is
// emptied and the paper size stays as it was.
void DruckerAusEinstellung()
{
    TKnfLowData *kfg = GlobalState.FKfg;
    if (!kfg)
        return;
    const QString gewuenscht = kfg->GetString(ksDruckername);
    QPrinterInfo info;
    bool gefunden = false;
    for (const QPrinterInfo &p : QPrinterInfo::availablePrinters()) {
        if (p.printerName() == gewuenscht) {
            info = p;
            gefunden = true;
            break;
        }
    }
    if (!gefunden) {
        info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) {
            kfg->SetString(ksDruckername, QString());
            return;
        }
        kfg->SetString(ksDruckername, info.printerName());
    }
    QPrinter drucker(info);
    if (!drucker.isValid()) {
        kfg->SetString(ksDruckername, QString());
        return;
    }
    // The full sheet, not the printable area. Fractions are cut off below, so Letter paper of
    // 215.9 x 279.4 mm is stored as 215 x 279.
    const QSizeF mm = drucker.pageLayout().fullRect(QPageLayout::Millimeter).size();
    if (auto *hoch = dynamic_cast<TKnfHighData *>(kfg)) {
        hoch->Drucker.PapierBreiteMm = int32_t(mm.width());
        hoch->Drucker.PapierHoeheMm = int32_t(mm.height());
    }
}

void ZeigeLeeresFormular()
{
    auto w = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    // Must be set before show(), or the window could appear; the widget is destroyed when the
    // function ends.
    w->setAttribute(Qt::WA_DontShowOnScreen);
    w->move(INT_MIN / 2, -10000);
    w->resize(0, 0);
    w->show();
}

void MdiKindAktualisieren(QMdiArea *Bereich)
{
    if (!Bereich)
        return;
    Bereich->setUpdatesEnabled(false);
    auto *kind = new QWidget;
    QMdiSubWindow *s = Bereich->addSubWindow(kind);
    s->resize(0, 0);
    s->setAttribute(Qt::WA_DontShowOnScreen);
    s->show();
    // Removing a subwindow takes it out of the area without deleting it, hence the delete, which
    // also frees kind as its child.
    Bereich->removeSubWindow(s);
    delete s;
    Bereich->setUpdatesEnabled(true);
}

// Finds direct children only, ignoring case; the first match wins.
QWidget *SucheControl(QWidget *Parent, const QString &Name)
{
    if (!Parent || Name.isEmpty())
        return nullptr;
    for (QWidget *w : Parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->objectName().compare(Name, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

QAction *SucheActionInListe(const QList<QAction *> &Liste, const QString &Name)
{
    if (Name.isEmpty())
        return nullptr;
    for (QAction *a : Liste)
        if (a && a->objectName().compare(Name, Qt::CaseInsensitive) == 0)
            return a;
    return nullptr;
}

// Labels the create and delete actions of five highlightings, such as "AcNHAnlegen01" and
// "AcNHLoeschen01" for array entry 0. Actions not in the list are skipped. Run it after the
// localisation pass, which would replace these captions with the plain text of the same number.
void HervorhebungsAktionenBeschriften(const QList<QAction *> &Liste)
{
    TKnfLowData *kfg = GlobalState.FKfg;
    for (int i = 1; i <= 5; ++i) {
        QString name = kfg ? kfg->KfgData.Hervorhebungen[size_t(i - 1)].Bezeichnung : QString();
        if (name.isEmpty())
            name = holeText(3000012);
        for (const char *stamm : {"AcNHAnlegen", "AcNHLoeschen"}) {
            QAction *a = SucheActionInListe(Liste, QString::asprintf("%s%02d", stamm, i));
            if (!a)
                continue;
            const QString caption = holeText(a->property(kTextNummerEigenschaft).toInt()).mid(3)
                                    + QStringLiteral(": ") + name;
            a->setText(caption);
            // The tooltip should not show the mnemonic mark, so the first "&" is dropped: "&Neu:
            // Zitat" becomes "Neu: Zitat".
            QString ohne = caption;
            const qsizetype amp = ohne.indexOf(u'&');
            if (amp >= 0)
                ohne.remove(amp, 1);
            a->setToolTip(holeText(3000010) + QStringLiteral(": ") + ohne);
        }
    }
}
