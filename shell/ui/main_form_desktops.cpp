// The main-window logic's desktops: every MDI window with its content saved
// to a desktop file and restored from it, and the window caption that shows
// the desktop's name. A desktop file is outside input: every count, length
// and record read from it is checked, and a damaged record fails only its
// own window.
#include "shell/ui/main_form_logic.h"

#include "bibhandler/display/passage_text_fetcher.h"
#include "bibhandler/export/word_processor_transfer.h"
#include "bibhandler/handler/bib_handler.h"
#include "core/message_dialogs.h"
#include "core/program_helpers.h"
#include "core/program_state.h"
#include "core/step_log.h"
#include "core/vocabulary/last_error.h"
#include "core/write_errors.h"
#include "shell/availability.h"
#include "shell/ui/main_form_internal.h"
#include "shell/ui/main_window.h"
#include "shell/ui/mdi_child.h"
#include "textengine/format/bib_stream.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPointer>

#include <functional>
#include <QFile>
#include <QMdiArea>

using main_form::folder;
using main_form::settings;

namespace {

constexpr int32_t kFehlerDateiOeffnen = 18;
constexpr int32_t kFehlerArbeitsflaeche = 211;
// No desktop holds more windows than this; a larger count is damage.
constexpr int32_t kArbeitsflaecheMaxFenster = 1000;
// Desktop files are small; a larger one is never read into memory.
constexpr qint64 kArbeitsflaecheMaxBytes = 64 * 1024 * 1024;

// A read-only buffer that remembers when a read found fewer bytes than
// asked: the stream's typed reads fill a short read with zeros.
class TDesktopPuffer : public QBuffer {
public:
    explicit TDesktopPuffer(const QByteArray &Daten) : FDaten(Daten)
    {
        setBuffer(&FDaten);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool ZuKurz = false;

protected:
    qint64 readData(char *data, qint64 maxlen) override
    {
        const qint64 n = QBuffer::readData(data, maxlen);
        if (n < maxlen)
            ZuKurz = true;
        return n;
    }

private:
    QByteArray FDaten;
};

// Runs once, after the watched widget has been shown and its show events
// handled.
class TNachDemZeigen : public QObject {
public:
    TNachDemZeigen(QWidget *W, std::function<void()> F) : QObject(W), FF(std::move(F))
    {
        W->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *O, QEvent *E) override
    {
        if (E->type() == QEvent::Show) {
            O->removeEventFilter(this);
            QMetaObject::invokeMethod(
                O, [f = FF] { f(); }, Qt::QueuedConnection);
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> FF;
};

std::shared_ptr<IWerkRepository> werkRepository()
{
    return GlobalBibHandler ? GlobalBibHandler->WerkRepository() : nullptr;
}

std::shared_ptr<IBibStream> neuerStream(QIODevice *D, TReadWriteDirection Dir)
{
    if (NeuerBibStream)
        return NeuerBibStream(D, Dir, werkRepository());
    return std::make_shared<TBibStream>(D, werkRepository(), Dir);
}

// The painting of the main window is held for the length of a load and
// released again on every path.
class TZeichnenGesperrt {
public:
    explicit TZeichnenGesperrt(TMainForm &MF) : FMF(MF)
    {
        FWarAn = FMF.M->updatesEnabled();
        FMF.M->setUpdatesEnabled(false);
        FMF.FkBeginUpdate();
    }
    ~TZeichnenGesperrt()
    {
        FMF.FkEndUpdate();
        FMF.M->setUpdatesEnabled(FWarAn);
    }

private:
    TMainForm &FMF;
    bool FWarAn = true;
};

// The children a desktop holds: those whose widget names a form that a
// desktop can restore, bottom of the MDI order first.
QList<TMDIChild *> arbeitsflaechenKinder(TVollMainForm &M)
{
    QList<TMDIChild *> l;
    for (int i = M.WidgetMDIChildCount() - 1; i >= 0; --i)
        if (TMDIChild *k = M.GetWidgetMDIChildren(i);
            k && k->Widget()
            && TMainFormHelperDX::FormnameToTyp(k->Widget()->WgFormname()) != wtUndefined)
            l << k;
    return l;
}

} // namespace

void TMainForm::ArbeitsflaecheLaden(const QString &Name)
{
    if (!GlobalVerfuegbar[vfgDskSaveL])
        return;
    TZeichnenGesperrt gesperrt(*this);
    const QString datei = AbsolutZuPersoenlich(Name);
    GlobalFehlerText = datei;
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kArbeitsflaecheMaxBytes) {
        SetzeFehlerMitText(kFehlerDateiOeffnen, Name);
        ZeigeUndLoescheFehler(M);
        SetDskName(QString());
        return;
    }
    TDesktopPuffer puffer(f.readAll());
    f.close();
    const auto fehlerhaft = [&] {
        SetzeFehlerMitText(kFehlerArbeitsflaeche, datei);
        ZeigeUndLoescheFehler(M);
        SetDskName(QString());
    };
    std::shared_ptr<IBibStream> s;
    int32_t anzahl = 0;
    try {
        s = neuerStream(&puffer, rwdRead);
        if (!s->CheckVersionValid(GlobalState.ExeVersion) || puffer.ZuKurz) {
            fehlerhaft();
            return;
        }
        // Windows with unsaved work may refuse to go; the desktop then stays.
        for (int i = M->WidgetMDIChildCount() - 1; i >= 0; --i)
            if (TMDIChild *k = M->GetWidgetMDIChildren(i); k && !k->KannSchliessen())
                return;
        M->MdiChildsFree();
        anzahl = s->ReadInt();
        QByteArray stil(kStilBytes, '\0');
        if (s->ReadB(stil.data(), kStilBytes) != kStilBytes || puffer.ZuKurz || anzahl < 0
            || anzahl > kArbeitsflaecheMaxFenster || anzahl > s->Restlaenge()) {
            fehlerhaft();
            return;
        }
        if (GlobalTransferHandler)
            StilAusBytes(stil, GlobalTransferHandler->Stil);
    } catch (const std::exception &) {
        fehlerhaft();
        return;
    }
    QList<QPointer<TMDIChild>> geladen;
    for (int32_t i = 0; i < anzahl; ++i) {
        TMDIChild *kind = nullptr;
        bool ok = true;
        try {
            const QString formname = s->ReadStringAlsShort();
            const TWidgetType typ = TMainFormHelperDX::FormnameToTyp(formname);
            // A record is only as long as its widget reads: one that cannot
            // be read leaves the rest of the file unreadable too.
            ok = !puffer.ZuKurz && typ != wtUndefined;
            if (ok) {
                kind = M->MdiCreateMitLoad(typ, *s);
                ok = kind && !puffer.ZuKurz;
            }
        } catch (const std::exception &) {
            ok = false;
        }
        if (!ok) {
            delete kind;
            LogText(QStringLiteral("#Arbeitsfläche: Fenster %1 nicht lesbar").arg(i + 1));
            SetzeFehlerMitText(kFehlerArbeitsflaeche, datei);
            break;
        }
        if (auto *w = dynamic_cast<TFrameWidgetBase *>(kind->Widget()))
            w->Tag = i;
        kind->setProperty("Tag", i);
        // Its commands act through the main window's twins.
        if (TActionhandler *h = kind->Widget()->GetWgActionhandler())
            for (TActionList *l : h->Actionlists)
                UebernehmeMainFmActionVonParent(l);
        geladen << kind;
    }
    if (HoleFehler() != 0) {
        ZeigeUndLoescheFehler(M);
        SetDskName(QString());
    } else {
        SetDskName(Name);
    }
    // Windows that take the focus while they load, and an MDI area that is
    // shown only later, must not change the order: each record lies above
    // the ones before it, and the last (top) text display has the focus.
    auto ordnen = [M = QPointer<TVollMainForm>(M), geladen, anzahl] {
        if (!M)
            return;
        for (const QPointer<TMDIChild> &k : geladen)
            if (k) {
                M->MdiArea->setActiveSubWindow(k);
                k->raise();
            }
        // The focus stays in the top window, so that the main window's
        // activation later raises no other.
        if (geladen.isEmpty() || !geladen.last())
            return;
        TMDIChild *oben = geladen.last();
        if (auto *w = dynamic_cast<QWidget *>(oben->Widget()))
            w->setFocus(Qt::OtherFocusReason);
        if (oben->property("Tag").toInt() + 1 == anzahl && oben->Widget()->WgTyp() == wtTextanz)
            oben->Widget()->WgFocusErhalten();
    };
    QCoreApplication::processEvents();
    ordnen();
    if (!M->MdiArea->isVisible())
        new TNachDemZeigen(M->MdiArea, ordnen);
}

void TMainForm::ArbeitsflaecheSpeichern(const QString &Name)
{
    if (!GlobalVerfuegbar[vfgDskSaveL])
        return;
    const QString datei = AbsolutZuPersoenlich(Name);
    QByteArray daten;
    {
        QBuffer puffer(&daten);
        puffer.open(QIODevice::WriteOnly);
        std::shared_ptr<IBibStream> s = neuerStream(&puffer, rwdWrite);
        const QList<TMDIChild *> kinder = arbeitsflaechenKinder(*M);
        s->WriteInt(int32_t(kinder.size()));
        const QByteArray stil = StilAlsBytes(GlobalTransferHandler ? GlobalTransferHandler->Stil
                                                                   : TStil());
        s->WriteB(stil.constData(), int32_t(stil.size()));
        for (TMDIChild *k : kinder) {
            s->WriteStringAlsShort(k->Widget()->WgFormname());
            k->Store(*s);
        }
    }
    // Written beside the old file and renamed over it: a full disk never
    // leaves half a desktop. A failure stays pending for the caller.
    if (writeFileSettingError(datei, daten) && HoleFehler() == 0)
        SetDskName(Name);
}

void TMainForm::SetDskName(const QString &Dskname)
{
    if (TKnfData *k = settings())
        k->SetDeskName(Dskname);
    const QString personal = folder(vt5Personal);
    if (personal.isEmpty())
        return;
    QString gezeigt = Dskname;
    // A desktop inside the personal folder is shown without that folder.
    const QString p = personal.endsWith(QLatin1Char('/')) ? personal.chopped(1) : personal;
    if (gezeigt.size() > p.size() && gezeigt.left(p.size()).compare(p, Qt::CaseInsensitive) == 0
        && gezeigt.at(p.size()) == QLatin1Char('/'))
        gezeigt = gezeigt.mid(p.size() + 1);
    if (!GlobalVerfuegbar[vfgDskSaveL])
        gezeigt.clear();
    QString caption = GlobalState.Oem.PrgMittelName;
    if (caption.isEmpty())
        caption = QStringLiteral("Orvada");
    if (!gezeigt.isEmpty())
        caption += QStringLiteral(" - ") + gezeigt;
    GlobalState.Programmtitel = caption;
    M->setWindowTitle(caption);
}
