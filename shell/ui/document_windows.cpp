/*
 * Creates, finds, counts and removes the child windows in the main form's MDI area, and opens
 * word-processor documents in them. The general part wraps a widget in a TMDIChild and numbers the
 * children from the top of the stack. The document part builds on that numbering: TextvOeffnen
 * first looks for a window already showing the file and creates one only if there is none, while
 * documents inside a work get a new window each time. Without an MDI area the creating and
 * searching methods yield nullptr.
 */
#include "shell/ui/document_windows.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/message_dialogs.h"
#include "core/program_helpers.h"
#include "core/program_state.h"
#include "shell/startup.h"
#include "shell/ui/input_line_ui.h"
#include "shell/ui/mdi_child.h"
#include "textengine/works/bible_work.h"

#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

bool vollbild() { return GlobalKfgObjekt && GlobalKfgObjekt->GetBool(kbChildVollbild); }

QString tempOrdner() { return GlobalState.folder(vt2Temp); }

} // namespace

bool IstEntpackteDatei(const QString &Pfad)
{
    const QString temp = tempOrdner();
    if (temp.isEmpty() || Pfad.isEmpty())
        return false;
    // The slash keeps sibling folders out: with "/tmp/a" as the folder, "/tmp/ab/x" does not
    // match. The comparison is purely textual and does not resolve links.
    const QString t = QFileInfo(temp).absoluteFilePath() + QLatin1Char('/');
    return QFileInfo(Pfad).absoluteFilePath().startsWith(t);
}

// --- TWidgetMainForm ---------------------------------------------------------------

TMDIChild *TWidgetMainForm::neuesKind(TWidgetType ATyp)
{
    // Shared first half of the creating methods. It leaves the window in its normal state, so the
    // caller decides whether to maximise it or load a placement.
    QMdiArea *area = WidgetMdiArea();
    if (!area)
        return nullptr;
    TMDIChild *kind = TMDIChild::CreateWithWidget(this, ATyp);
    if (!kind)
        return nullptr;
    area->addSubWindow(kind);
    kind->show();
    kind->Widget()->WgSetzeCallback(FormInterface());
    return kind;
}

TMDIChild *TWidgetMainForm::MdiCreate(TWidgetType ATyp)
{
    TMDIChild *kind = neuesKind(ATyp);
    // Maximised only after neuesKind has added and shown the child.
    if (kind && vollbild())
        kind->showMaximized();
    return kind;
}

TMDIChild *TWidgetMainForm::MdiCreateMitErg(TWidgetType ATyp, IErgebnis *AErg)
{
    TMDIChild *kind = MdiCreate(ATyp);
    if (kind)
        kind->Widget()->WgSetzeErgebnis(AErg);
    return kind;
}

TMDIChild *TWidgetMainForm::MdiCreateMitLoad(TWidgetType ATyp, IBibStream &Stream)
{
    // The stored placement decides the window state.
    TMDIChild *kind = neuesKind(ATyp);
    if (kind)
        kind->Load(Stream);
    return kind;
}

int TWidgetMainForm::WidgetMDIChildCount() const
{
    QMdiArea *area = WidgetMdiArea();
    // Counts every subwindow, including any that is not a TMDIChild, so GetWidgetMDIChildren can
    // return nullptr for an index below this count.
    return area ? int(area->subWindowList().size()) : 0;
}

TMDIChild *TWidgetMainForm::GetWidgetMDIChildren(int I) const
{
    QMdiArea *area = WidgetMdiArea();
    if (!area)
        return nullptr;
    // Qt lists the stack bottom first; index 0 is the top child here.
    const QList<QMdiSubWindow *> l = area->subWindowList(QMdiArea::StackingOrder);
    if (I < 0 || I >= l.size())
        return nullptr;
    // With three windows, I = 0 reads entry 2, the top one, and I = 2 reads entry 0, the bottom
    // one.
    return qobject_cast<TMDIChild *>(l.at(l.size() - 1 - I));
}

TMDIChild *TWidgetMainForm::WidgetActiveMDIChild() const
{
    QMdiArea *area = WidgetMdiArea();
    return area ? qobject_cast<TMDIChild *>(area->activeSubWindow()) : nullptr;
}

void TWidgetMainForm::MdiChildsFree()
{
    QMdiArea *area = WidgetMdiArea();
    if (!area)
        return;
    // Deletes from the bottom of the stack to the top. The list is fetched again on each pass
    // because a deletion changes it; if more than one window has gone meanwhile, the size check
    // skips the indexes that no longer exist.
    for (int i = WidgetMDIChildCount() - 1; i >= 0; --i) {
        const QList<QMdiSubWindow *> l = area->subWindowList(QMdiArea::StackingOrder);
        if (i < l.size())
            delete l.at(l.size() - 1 - i);
    }
}

void TWidgetMainForm::TearDownMdiChilds()
{
    // Only asks each widget to clean up; the windows are not deleted here. Counting down keeps the
    // remaining indexes usable if a window disappears on the way.
    for (int i = WidgetMDIChildCount() - 1; i >= 0; --i)
        if (TMDIChild *k = GetWidgetMDIChildren(i); k && k->Widget())
            k->Widget()->WgAufraeumen();
}

// --- TMyMainFormMFD ----------------------------------------------------------------

bool TMyMainFormMFD::GleicherDokumentname(const QString &A, const QString &B)
{
    // Both names go through the same conversion first, so differently written forms of a path can
    // meet.
    const QString a = AbsolutZuPersoenlich(A);
    const QString b = AbsolutZuPersoenlich(B);
    if (a.compare(b, Qt::CaseInsensitive) != 0)
        return false;
    // Names that differ in case name one document unless both exist as two
    // files (a file system that tells case apart).
    const QFileInfo fa(a), fb(b);
    // "Brief.txt" and "brief.txt" count as one document when at most one of them exists. When both
    // do, the canonical paths decide, so a link from one to the other still counts as the same.
    if (a != b && fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return true;
}

void TMyMainFormMFD::TextvFensterErzeugen(int32_t ABibNr, uint16_t Fileformat,
                                          IWidgetTextv *&Fenster, bool ANurAnzeige,
                                          const TStil &AStil, const QString &ADateiname)
{
    // Cleared first, so the caller sees nullptr whenever no window or no suitable widget came
    // about.
    Fenster = nullptr;
    QMdiArea *area = WidgetMdiArea();
    if (!area)
        return;
    // The word-processor widget gets no callback interface.
    TMDIChild *kind = TMDIChild::CreateWithWidget(this, wtTextver);
    if (!kind)
        return;
    area->addSubWindow(kind);
    if (vollbild())
        kind->showMaximized();
    else
        kind->show();
    Fenster = dynamic_cast<IWidgetTextv *>(kind->Widget());
    // The file is handed over only now, when the child is already in the area and shown.
    if (Fenster)
        Fenster->NachCreateFile(this, ABibNr, Fileformat, ADateiname, AStil, ANurAnzeige);
}

void TMyMainFormMFD::TextvFensterSuchen(const QString &ADateiname, IWidgetTextv *&Fenster)
{
    Fenster = nullptr;
    // An empty name matches nothing, so unnamed documents are not mistaken for one another.
    if (ADateiname.isEmpty())
        return;
    QMdiArea *area = WidgetMdiArea();
    if (!area)
        return;
    // Runs from the top of the stack down, so of several windows on one document the topmost is
    // found.
    for (int i = 0; i < WidgetMDIChildCount(); ++i) {
        TMDIChild *k = GetWidgetMDIChildren(i);
        if (!k || !k->Widget() || k->Widget()->WgTyp() != wtTextver)
            continue;
        auto *t = dynamic_cast<IWidgetTextv *>(k->Widget());
        if (t && GleicherDokumentname(ADateiname, t->GetDateiname())) {
            Fenster = t;
            return;
        }
    }
}

IWidgetTextv *TMyMainFormMFD::ErstesTextvFenster(bool NurBearbeitbar) const
{
    for (int i = 0; i < WidgetMDIChildCount(); ++i) {
        TMDIChild *k = GetWidgetMDIChildren(i);
        if (!k || !k->Widget() || k->Widget()->WgTyp() != wtTextver)
            continue;
        auto *t = dynamic_cast<IWidgetTextv *>(k->Widget());
        // With NurBearbeitbar set, windows that only display are passed over; the result is the
        // topmost one that remains.
        if (t && (!NurBearbeitbar || !t->GetNurAnzeige()))
            return t;
    }
    return nullptr;
}

void TMyMainFormMFD::TextvOeffnen(int32_t ABibNr, uint16_t Fileformat, IWidgetTextv *&Fenster,
                                  bool NachVorneBringen, bool ANurAnzeige, const TStil &AStil,
                                  const QString &ADateiname)
{
    Fenster = nullptr;
    // Both conditions are needed: a work number without display-only falls through to the search
    // by file name below.
    if (ABibNr > 0 && ANurAnzeige) {
        // A document inside a work: always a new window on an extracted copy.
        const uint8_t u = GlobalBibHandler
                              ? GlobalBibHandler->SucheUebersAnhandBibNrMitAlternative(ABibNr)
                              : 0;
        // A u of 0 means no work was found, and the method ends with Fenster still nullptr.
        IWerk *w = u && GlobalBibHandler ? GlobalBibHandler->Get_Werk(u) : nullptr;
        if (!w)
            return;
        const QString datei = w->HoleTvzDatei(tempOrdner(), ADateiname, true);
        if (datei.isEmpty())
            return;
        TextvFensterErzeugen(ABibNr, Fileformat, Fenster, ANurAnzeige, AStil, datei);
        // The window has been given the file by now. Only a copy below the temp folder is removed,
        // because the work may name a file lying elsewhere; removal also happens when no window
        // came up.
        if (IstEntpackteDatei(datei))
            QFile::remove(datei);
        return;
    }
    TextvFensterSuchen(ADateiname, Fenster);
    if (Fenster) {
        // An open window is reused as it is: format, style and display mode of this call are not
        // applied to it. NachVorneBringen matters only here, not for a new window.
        Fenster->Aktivieren(NachVorneBringen);
        return;
    }
    TextvFensterErzeugen(ABibNr, Fileformat, Fenster, ANurAnzeige, AStil, ADateiname);
}

void TMyMainFormMFD::FormularOeffnen(const QString &Vorlage, const QString &Dokument,
                                     IWidgetTextv *&Fenster)
{
    // Set only when a new document is made from the template. It stays nullptr when the document
    // is already open, when the existing file is opened instead, when the template is missing and
    // when no window can be created.
    Fenster = nullptr;
    IWidgetTextv *offen = nullptr;
    TextvFensterSuchen(Dokument, offen);
    if (offen) {
        MeldungInfo(QStringLiteral("Entsprechende Datei mit dem Namen \"") + Dokument
                    + QStringLiteral("\" bereits geöffnet."));
        offen->Aktivieren(false);
        return;
    }
    const TStil stil = VorlageFuer(9, 0);
    if (QFileInfo::exists(AbsolutZuPersoenlich(Dokument))) {
        // Any answer but yes goes on to make a fresh document from the template under the same
        // name.
        if (FrageJaNeinNrFormat(this, 200000000, Dokument) == mrYes) {
            IWidgetTextv *doc = nullptr;
            // Opened through a local pointer, so the caller's Fenster stays nullptr. With 0 as the
            // work number this takes the path by file name.
            TextvOeffnen(0, 4, doc, false, false, stil, Dokument);
            return;
        }
    }
    if (!QFileInfo::exists(AbsolutZuPersoenlich(Vorlage))) {
        MeldungFehler(QStringLiteral("Fehler: Kann Formularvorlage mit dem Namen \"") + Vorlage
                      + QStringLiteral("\" nicht finden."));
        return;
    }
    // The document is made from the template in a window of its own (an
    // open window on the template itself is never renamed) and is saved
    // under its own name.
    TextvFensterErzeugen(0, 4, Fenster, false, stil, Vorlage);
    if (!Fenster)
        return;
    // The name must change before the next two calls, which would otherwise still run under the
    // template's name.
    Fenster->SetDateiname(Dokument);
    Fenster->SetzeCaption();
    Fenster->StatusAbfragen();
}
