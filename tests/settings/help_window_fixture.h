/*
 * Starts the whole program with a ten-topic help of its own, so that tests can make help requests
 * and look at what the window then shows. fixtureThemen() holds the topics, fixtureQuelle() turns
 * them into the source text, and mitHilfeStarten() writes that text to the personal folder and
 * registers the help. A test calls mitHilfeStarten() first; the static helpers then read the
 * window through GlobalHilfeFenster and give null or empty results while there is none. The hooks
 * and the window are global, so TearDown() clears them before the base class takes the program
 * down.
 */
#pragma once
// A started main program with the help: a small help source of the test in
// the personal folder, the help manager set, and the help window looked at
// through its frame.

#include "tests/shell/text_window_fixture.h"

#include "core/code_pages.h"
#include "settings/help_html.h"
#include "settings/help_work.h"
#include "settings/ui/help_manager.h"
#include "settings/ui/help_registration.h"
#include "settings/ui/help_window.h"
#include "shell/ui/base_forms.h"
#include "shell/ui/help_hooks.h"
#include "shell/ui/html_widget.h"

namespace hilfefenster {

// Topics of the fixture help: identifier, title, text.
struct Thema {
    const char *kennung;
    const char *titel;
    const char *text;
};

inline const std::vector<Thema> &fixtureThemen()
{
    // "Verweise" carries one link to a topic, one to a program and one to a Windows help file.
    static const std::vector<Thema> t = {
        {"OVERVIEW", "Zum Überblick", "Willkommen im Programm."},
        {"hlp_Hilfe", "Hilfe zur Hilfe", "So benutzen Sie die Hilfe."},
        {"cm_HSuchen", "Suchen in der Hilfe", "Geben Sie ein Wort ein."},
        {"WIN_BIBELANZEIGE", "Das Textfenster", "Das Textfenster zeigt Bibeltext."},
        {"DLG_STELLE", "Stellenangabe eingeben", "Geben Sie eine Bibelstelle ein."},
        {"dlg_Setup", "Einrichtung", "Die Einrichtung des Programms."},
        {"Y_Bibel57", "Die Testausgabe", "Eine Ausgabe nur zum Prüfen."},
        {"Lieder", "Lieder und Melodien", "Jede Melodie hat einen Namen."},
        {"Leseplan", "Leseplan", "Der Plan nennt eine Melodie nicht."},
        {"Verweise", "Links",
         "|PZum Überblick|&#OVERVIEW|N und |PDemo|&#Demo.exe|N "
         "und |PAlt|&#Alt.hlp|N."},
    };
    return t;
}

// The help source in the ANSI code page, with the header the converter reads.
inline QByteArray fixtureQuelle()
{
    QString s = QStringLiteral("[EVT_Data]\r\nDateiname=VeskHelp.EVT\r\nBibNr=10022\r\n"
                               "Kurzname=VeskHelp\r\nLangname=VeskHelp\r\n");
    // "Lieder" becomes the separator line, then "|&!Lieder", "|SLieder und Melodien" and "|N" with
    // its text. The three-argument arg() replaces in one pass, so a "%1" inside a text would stay
    // as it is.
    for (const Thema &t : fixtureThemen())
        s += QStringLiteral("¤\r\n|&!%1\r\n|S%2\r\n|N%3\r\n")
                 .arg(QString::fromUtf8(t.kennung), QString::fromUtf8(t.titel),
                      QString::fromUtf8(t.text));
    return unicodeToAnsi(s);
}

class HilfeFenster : public textfenster::TextFenster {
protected:
    void TearDown() override
    {
        // Closing the window only hides it, so it has to be deleted here.
        if (GlobalHilfeFenster)
            delete GlobalHilfeFenster.data();
        GlobalHelpManager.reset();
        GlobalHilfeAufrufenTitel = nullptr;
        GlobalHilfeAufrufenTextausgabe = nullptr;
        GlobalPrgInfoDlgZeigen = nullptr;
        GlobalHilfeUmgebung = THilfeUmgebung();
        // The remembered topic is global too and would otherwise reach into the next test.
        LetztesHilfethema.clear();
        TextFenster::TearDown();
    }
    // The program on the fixture work with the help of the test.
    TVollMainForm &mitHilfeStarten()
    {
        ini(mitWerk(QStringLiteral("[Verschiedenes]\nPrgInfo=0\n")));
        TVollMainForm &mf = starten();
        // The folder is known from the state of the started program, so the source is written
        // after starten() and before the help is registered.
        const QString personal = GlobalState.F->Get_V(vt5Personal);
        QDir().mkpath(personal);
        QFile f(personal + QStringLiteral("/") + HilfeStandardQuelleName());
        // EXPECT and not ASSERT: a fatal assertion needs a function that returns void.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(fixtureQuelle());
        f.close();
        HilfeAnmelden();
        return mf;
    }
    static TFormVeskHelp *fenster()
    {
        return qobject_cast<TFormVeskHelp *>(GlobalHilfeFenster.data());
    }
    static TFrameOnlineHilfe *rahmen()
    {
        TFormVeskHelp *f = fenster();
        return f ? f->FrameOnlineHilfe1 : nullptr;
    }
    // An empty list can mean no window as well as no history.
    static QStringList verlauf()
    {
        TFrameOnlineHilfe *r = rahmen();
        return r ? r->History : QStringList();
    }
    static QString seite()
    {
        TFrameOnlineHilfe *r = rahmen();
        return r ? r->HTMLViewer->toPlainText() : QString();
    }
    static void f1(QWidget *W)
    {
        // sendEvent() delivers at once and does not take ownership, so the event may live on the
        // stack.
        QKeyEvent druck(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(W, &druck);
        processPendingEvents();
    }
};

} // namespace hilfefenster
