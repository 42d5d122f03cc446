#pragma once
// A started main program on fixture works (John 1-3, Psalm 23) or on the
// sample King James work, for the tests of the text windows.

#include "bibhandler/handler/bib_handler.h"
#include "core/language.h"
#include "core/message_dialogs.h"
#include "core/program_state.h"
#include "shell/availability.h"
#include "shell/startup.h"
#include "shell/ui/input_line_ui.h"
#include "shell/ui/main_window.h"
#include "shell/ui/mdi_child.h"
#include "shell/ui/program_start.h"
#include "shell/ui/text_display_widget.h"
#include "bibhandler/ui/display_history.h"
#include "tests/support/fixture_work.h"
#include "tests/support/fixture_works.h"
#include "textengine/works/bible_work.h"
#include "textengine/works/verse_text_services.h"
#include "textengine/works/work_factory.h"
#include "core/vocabulary/last_error.h"
#include "tests/shell/program_folder_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace textfenster {

using programmordner::app;

inline std::vector<FixtureVerse> fixtureVerse()
{
    std::vector<FixtureVerse> v;
    for (int k = 1; k <= 6; ++k)
        for (int vers = 1; vers <= 20; ++vers)
            v.push_back({53, uint8_t(k), uint8_t(vers),
                         QStringLiteral("Johannes %1,%2 Wort").arg(k).arg(vers)});
    return v;
}

class TextFenster : public programmordner::LaufendesProgramm {
protected:
    // Closes the windows that the start opened (the start display).
    void ohneStartfenster(TVollMainForm &mf)
    {
        for (QMdiSubWindow *s : mf.MdiArea->subWindowList())
            delete s;
        processPendingEvents();
    }
    // A fixture work of the fixture verses in the data folder, registered so
    // that it reads its coded records.
    bool fixtureWerkImDatenordner(const QString &name, const QString &titel, QString &fehler)
    {
        const QString ordner = dir.path() + QStringLiteral("/KompData/") + name;
        QDir().mkpath(ordner);
        FixtureWork w;
        if (!buildFixtureWork(ordner, name, titel, fixtureVerse(), w, &fehler))
            return false;
        registriereFixtureBibel(name);
        return true;
    }
    // The fixture work "Bibel57" in the data folder and the component list naming it.
    QString mitWerk(const QString &weitere = QString())
    {
        RegistriereBibelKlassen();
        QString fehler;
        EXPECT_TRUE(fixtureWerkImDatenordner(QStringLiteral("Bibel57"),
                                             QStringLiteral("Testausgabe"), fehler))
            << fehler.toStdString();
        return QStringLiteral("[Pfade]\nDataVerz=") + dir.path()
               + QStringLiteral("/KompData\n[Komponenten32]\nBibel57=%\n") + weitere;
    }
    // The sample King James work; empty when it is not built.
    QString mitBeispiel(const QString &weitere = QString())
    {
        const QString ordner = qEnvironmentVariable("VESK_SAMPLE_DIR");
        if (ordner.isEmpty() || !QFileInfo::exists(ordner + QStringLiteral("/KJV.baw")))
            return QString();
        const QString daten = dir.path() + QStringLiteral("/KompData");
        QDir().mkpath(daten);
        QFile::link(QFileInfo(ordner).absoluteFilePath(), daten + QStringLiteral("/KJV"));
        RegistriereBibelKlassen();
        // The class the program's adapter registry names for the sample.
        if (!GlobalWerkFabrik->GetClass(QStringLiteral("TKJV")))
            GlobalWerkFabrik->RegisterAct(werkKlasse<TEvtBibel>(QStringLiteral("TKJV")));
        return QStringLiteral("[Pfade]\nDataVerz=") + daten
               + QStringLiteral("\n[Komponenten32]\nKJV=%\n") + weitere;
    }
    TVollMainForm &starten()
    {
        lauf = std::make_unique<TProgrammLauf>();
        lauf->Start({programm}, programm);
        lauf->MainForm->show();
        processPendingEvents();
        ohneStartfenster(*lauf->MainForm);
        return *lauf->MainForm;
    }
    // Types the text into the input line and presses Enter.
    void eingeben(const QString &text)
    {
        QComboBox *c = Eingabezeile();
        ASSERT_NE(c, nullptr);
        c->setEditText(text);
        // Keys reach the combo box first, as they do from the keyboard.
        QKeyEvent druck(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(c, &druck);
        processPendingEvents();
    }
    QList<TWidgetTextanzeige *> anzeigen(TVollMainForm &mf)
    {
        QList<TWidgetTextanzeige *> r;
        for (QMdiSubWindow *s : mf.MdiArea->subWindowList(QMdiArea::CreationOrder))
            if (auto *t = dynamic_cast<TWidgetTextanzeige *>(s->widget()))
                r << t;
        return r;
    }
    // The passages of the lines the display laid out.
    static QList<TStelle> gezeigteStellen(TWidgetTextanzeige &t)
    {
        QList<TStelle> r;
        t.TextAnzeige->PendingPaints();
        const TAnzObj &ao = *t.TextAnzeige->AO;
        for (int i = 0; i < ao.Size.Y && i < kZInfoZeilen; ++i)
            if (r.isEmpty() || !(r.last() == ao.ZInfo[size_t(i)].Stelle))
                r << ao.ZInfo[size_t(i)].Stelle;
        return r;
    }
    // The display text of a passage as the display builds it, markings included.
    static QString anzeigetext(TWidgetTextanzeige &t, const TStelle &St)
    {
        TAnzObj &ao = *t.TextAnzeige->AO;
        TTextUni roh, daten;
        LoescheFehler();
        ao.HoleGanzeStelle(roh, ao.Konvertiert(St), 0);
        ao.PreProcess(St, roh, daten);
        return daten.AlsString();
    }
    bool meldungGezeigt(int32_t nr) const
    {
        const QString text = TLang::HoleStringW(nr).section(QLatin1Char('%'), 0, 0).trimmed();
        for (const TTskDlgAufruf &a : dialoge->Aufrufe)
            if (!text.isEmpty() && a.Msg.contains(text))
                return true;
        return false;
    }
};

} // namespace textfenster
