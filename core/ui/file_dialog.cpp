/*
 * Turns a dialog kind into a request, shows it and translates the answer back into a file name.
 * DateiDialog fills the request from the kind's description and passes it to
 * DateiDialogAnfrageZeigen, which prefers GlobalDateiDialogAnzeige and otherwise runs
 * qtDialogZeigen. The chosen filter travels back as an index, which DateiDialogErgebnis receives
 * together with the kind and the name.
 */
#include "core/ui/file_dialog.h"

#include "core/file_dialog_kinds.h"
#include "core/program_state.h"

#include <QFileDialog>
#include <QFileInfo>

std::shared_ptr<IDateiDialogAnzeige> GlobalDateiDialogAnzeige;

namespace {

bool qtDialogZeigen(QWidget *parent, const TDateiDialogAnfrage &a, QString &datei, int &filterIndex)
{
    QFileDialog dlg(parent, a.Titel, a.Ordner);
    dlg.setNameFilters(a.Filter);
    if (a.FilterIndex >= 0 && a.FilterIndex < a.Filter.size())
        dlg.selectNameFilter(a.Filter.at(a.FilterIndex));
    if (a.Speichern) {
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        dlg.setOption(QFileDialog::DontConfirmOverwrite, false);
    } else {
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::ExistingFile);
    }
    if (!a.Dateiname.isEmpty())
        dlg.selectFile(a.Dateiname);
    // On cancel both output arguments keep the values the caller gave them.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return false;
    datei = dlg.selectedFiles().constFirst();
    // Gives -1 when the dialog's selected filter text is not in the request's list.
    filterIndex = int(a.Filter.indexOf(dlg.selectedNameFilter()));
    return true;
}

} // namespace

bool DateiDialogAnfrageZeigen(const TDateiDialogAnfrage &anfrage, QString &datei, int &filterIndex,
                              QWidget *parent)
{
    return GlobalDateiDialogAnzeige ? GlobalDateiDialogAnzeige->Zeigen(anfrage, datei, filterIndex)
                                    : qtDialogZeigen(parent, anfrage, datei, filterIndex);
}

void DateiDialog(int kind, const QString &folder, const QString &fileName, QString &result,
                 int *documentKind, QWidget *parent)
{
    // Cleared first so that every early return reports no file; result must therefore not be the
    // string passed as folder or fileName, which are read later.
    result.clear();
    const TDateidialogDesc *d = DateidialogDesc(kind);
    if (!d)
        return;
    TDateiDialogAnfrage a;
    a.Ordner = folder;
    if (a.Ordner.isEmpty() && GlobalState.F)
        a.Ordner = GlobalState.F->Get_V(vt5Personal);
    // Backslashes become slashes because QFileInfo splits at a backslash only on Windows:
    // "C:\Texte\Brief.doc" gives "Brief.doc".
    a.Dateiname = QFileInfo(QString(fileName).replace(u'\\', u'/')).fileName();
    a.Titel = DateiDialogTitel(kind);
    a.Filter = DateiDialogFilter(kind);
    a.FilterIndex = 0;
    a.Speichern = d->Speichern;

    QString datei;
    int index = 0;
    const bool ok = DateiDialogAnfrageZeigen(a, datei, index, parent);
    if (!ok || datei.isEmpty())
        return;
    result = DateiDialogErgebnis(kind, index, datei, documentKind);
}
