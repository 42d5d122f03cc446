/*
 * Builds a modal window around the text of ProgrammBericht and blocks until the user closes it,
 * with title and button caption taken from the numbered language texts.
 */
#include "core/ui/report_dialog.h"

#include "core/language.h"
#include "core/program_report.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int32_t kTitelNr = 130500030;
constexpr int32_t kSchliessenNr = 130500031;
} // namespace

void ProgrammberichtZeigen(QWidget *parent)
{
    // The dialog lives on the stack and owns the widgets created below, so they are all freed when
    // exec has returned and the function ends.
    QDialog dlg(parent);
    dlg.setObjectName(QStringLiteral("Programmbericht"));
    dlg.setWindowTitle(TLang::HoleStringW(kTitelNr));
    auto *text = new QPlainTextEdit(&dlg);
    text->setReadOnly(true);
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text->setPlainText(ProgrammBericht().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    auto *knoepfe = new QDialogButtonBox(&dlg);
    // The reject role makes a click emit rejected, the only signal of the box connected below.
    QPushButton *zu = knoepfe->addButton(TLang::HoleStringW(kSchliessenNr),
                                         QDialogButtonBox::RejectRole);
    zu->setDefault(true);
    QObject::connect(knoepfe, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    auto *l = new QVBoxLayout(&dlg);
    l->addWidget(text);
    l->addWidget(knoepfe);
    dlg.resize(720, 520);
    dlg.exec();
}
