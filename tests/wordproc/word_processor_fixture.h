#pragma once
// A started main program with the word-processor window registered, the
// file dialog answered by the test and the windows' documents made.

#include "tests/shell/text_window_fixture.h"

#include "core/program_helpers.h"
#include "core/ui/file_dialog.h"
#include "shell/ui/document_windows.h"
#include "wordproc/ui/word_processor_widget.h"

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <deque>

namespace textverarbeitung {

// The save and open dialog: every request is kept, the answers are given in
// turn; without an answer left the user cancels.
class DialogAntworten : public IDateiDialogAnzeige {
public:
    struct Antwort {
        QString Datei;
        int Filter = 0;
    };
    bool Zeigen(const TDateiDialogAnfrage &anfrage, QString &datei, int &filterIndex) override
    {
        Anfragen.push_back(anfrage);
        if (Antworten.empty())
            return false;
        datei = Antworten.front().Datei;
        filterIndex = Antworten.front().Filter;
        Antworten.pop_front();
        return true;
    }
    std::vector<TDateiDialogAnfrage> Anfragen;
    std::deque<Antwort> Antworten;
};

class Textverarbeitung : public textfenster::TextFenster {
protected:
    void SetUp() override
    {
        TextFenster::SetUp();
        RegistriereTextverarbeitungWidget();
        dateiDialog = std::make_shared<DialogAntworten>();
        GlobalDateiDialogAnzeige = dateiDialog;
    }
    void TearDown() override
    {
        // Nothing is left to ask about when the program ends.
        if (lauf && lauf->MainForm)
            for (QMdiSubWindow *s : lauf->MainForm->MdiArea->subWindowList())
                if (auto *t = dynamic_cast<TWidgetTextverarbeitung *>(s->widget()))
                    t->Dirty = false;
        TextFenster::TearDown();
        GlobalDateiDialogAnzeige.reset();
        if (GlobalWidgetFactory)
            GlobalWidgetFactory->RegisterWidgetClass(wtTextver, nullptr);
    }
    QString personal() const { return GlobalState.F->Get_V(vt5Personal); }
    // A window on the file (untitled without one), as the main window opens it.
    TWidgetTextverarbeitung *oeffnen(TVollMainForm &mf, const QString &Datei = QString(),
                                     uint16_t Format = 4, bool NurAnzeige = false)
    {
        IWidgetTextv *w = nullptr;
        mf.TextvOeffnen(0, Format, w, false, NurAnzeige, VorlageFuer(7, 0), Datei);
        processPendingEvents();
        return dynamic_cast<TWidgetTextverarbeitung *>(w);
    }
    static QString titel(TWidgetTextverarbeitung &t)
    {
        QWidget *h = t.WgHost();
        return h ? h->windowTitle() : QString();
    }
    static void schreiben(const QString &Pfad, const QByteArray &Daten)
    {
        QFile f(Pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Daten);
    }
    static QByteArray lesen(const QString &Pfad)
    {
        QFile f(Pfad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The texts of the questions and messages shown so far.
    QStringList meldungen() const
    {
        QStringList r;
        for (const TTskDlgAufruf &a : dialoge->Aufrufe)
            r << a.Msg;
        return r;
    }
    // A search field at the end of the text, the caret behind its first
    // character; its id.
    static int suchfeld(TTavTXTextControl &TX, const QString &Text, const QString &Name,
                        const QString &Inhalt)
    {
        TX.SetSelStart(int(TX.Text().size()));
        const int id = TX.FieldInsert(Text);
        TTxFeldData d;
        d.VerweisTyp = vtSuche;
        d.VerweisName = Name;
        d.VerweisInhalt = Inhalt;
        TX.SetzeFeldDaten(d, id);
        TX.SetFieldCurrent(id);
        TX.SetSelStart(TX.FieldStart());
        return id;
    }
    // The field is still the search field of that name and content.
    static void suchfeldPruefen(TTavTXTextControl &TX, int Id, const QString &Name,
                                const QString &Inhalt)
    {
        TTxFeldData d;
        TX.HoleFeldDaten(d, Id);
        EXPECT_EQ(d.VerweisTyp, vtSuche);
        EXPECT_EQ(d.VerweisName, Name);
        EXPECT_EQ(d.VerweisInhalt, Inhalt);
    }
    int fensterAnzahl(TVollMainForm &mf) const { return int(mf.MdiArea->subWindowList().size()); }

    std::shared_ptr<DialogAntworten> dateiDialog;
};

} // namespace textverarbeitung
