/*
 * Fills the shell's global help hooks with lambdas and adds an application-wide F1 filter.
 * HilfeAnmelden creates one help manager, which the shell reaches through GlobalHelpManager and
 * through the hooks for titles and text editions. The hooks in GlobalHilfeUmgebung look up the
 * help window and the splash window at the moment of the call, so neither has to exist at
 * registration. F1 goes through HilfeAufrufen with a context number taken from the menu command or
 * the widget.
 */
#include "settings/ui/help_registration.h"

#include "settings/help_html.h"
#include "settings/help_work.h"
#include "settings/ui/help_manager.h"
#include "settings/ui/help_window.h"
#include "settings/ui/program_information.h"
#include "shell/ui/base_forms.h"
#include "shell/ui/help_hooks.h"
#include "shell/ui/splash_window.h"
#include "shell/ui/vesk_action.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>

namespace {

// F1 anywhere asks for the help of the focused control, and on an open menu
// for the help of its highlighted command; dialogs handle F1 themselves.
class THilfeTaste : public QObject {
public:
    explicit THilfeTaste(QObject *Parent) : QObject(Parent) {}
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Event->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(Event);
        // The keypad flag is masked out, so it does not matter; F1 with Shift, Ctrl or Alt passes
        // on untouched.
        if (k->key() != Qt::Key_F1 || (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        // An application filter also sees the key at the native window object, which is no
        // QWidget; the later delivery to the widget is the one that counts.
        auto *w = qobject_cast<QWidget *>(Watched);
        if (!w)
            return false;
        if (auto *menue = qobject_cast<QMenu *>(w)) {
            const int32_t kontext = befehlsKontext(menue->activeAction());
            if (kontext != 0)
                HilfeAufrufen(kHilfeKontext, kontext);
            // Consumed even when the command has no context, so the key does not travel on from
            // the open menu.
            return true;
        }
        if (qobject_cast<TDialogForm *>(w->window()))
            return false;
        const int32_t kontext = HilfeKontextVon(w);
        HilfeAufrufen(kontext != 0 ? kHilfeKontext : kHilfeInhalt, kontext);
        return true;
    }

private:
    static int32_t befehlsKontext(const QAction *A)
    {
        if (!A)
            return 0;
        // The dynamic property wins; a missing property reads as 0 and falls through to the field
        // of TVeskAction.
        if (const int32_t k = A->property("HelpContext").toInt())
            return k;
        const auto *v = qobject_cast<const TVeskAction *>(A);
        return v ? v->HelpContext : 0;
    }
};

TFrameOnlineHilfe *hilfeRahmen()
{
    auto *f = qobject_cast<TFormVeskHelp *>(GlobalHilfeFenster.data());
    return f ? f->FrameOnlineHilfe1 : nullptr;
}

} // namespace

void HilfeAnmelden()
{
    RegistriereHilfeHtmlKlasse();
    // The hooks capture the shared pointer by value, so the manager lives as long as any of them.
    auto manager = std::make_shared<THelpManager>();
    GlobalHelpManager = manager;
    GlobalHilfeAufrufenTitel = [manager](const QString &Titel) {
        return manager->HilfeAufrufenTitel(Titel);
    };
    GlobalHilfeAufrufenTextausgabe = [manager](const QString &Kurzname) {
        return manager->HilfeAufrufenTextausgabe(Kurzname);
    };
    GlobalPrgInfoDlgZeigen = [](QWidget *Owner) {
        TPrgInfoDlg dlg(Owner);
        dlg.exec();
    };

    // Asks for the present state of the keys, not the state at the last processed event.
    GlobalHilfeUmgebung.AltGedrueckt = [] {
        return bool(QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier);
    };
    GlobalHilfeUmgebung.HilfeGeaendert = [] {
        if (TFrameOnlineHilfe *r = hilfeRahmen())
            r->HilfeGeaendert();
    };
    GlobalHilfeUmgebung.SplashSichtbar = [] {
        const TSplashForm *s = GlobalSplash();
        return s && s->isVisible();
    };
    GlobalHilfeUmgebung.SplashZeigen = [](const QString &Text) {
        ZeigeSplash(Text, false);
        if (TSplashForm *s = GlobalSplash())
            s->SetImage();
    };
    GlobalHilfeUmgebung.SplashPunkt = [] {
        if (TSplashForm *s = GlobalSplash())
            s->AddPunkt();
    };
    GlobalHilfeUmgebung.SplashSchliessen = [] { SchliesseSplash(); };

    // A repeated call installs no second filter; the pointer turns null once the application has
    // deleted its child.
    static QPointer<THilfeTaste> taste;
    if (qApp && !taste) {
        taste = new THilfeTaste(qApp);
        qApp->installEventFilter(taste);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, taste,
                         [] { LetztesHilfethema.clear(); });
    }
}
