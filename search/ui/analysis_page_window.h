#pragma once
// A window that shows one page of the text analysis (a synopsis, a comparison
// of translations, a copy of a text-information page). A link to passages
// ("vesk:}" and the passage text) opens them in a text display.
#include <QString>
#include <QWidget>

class QTextBrowser;

class TAnalyseSeitenFenster : public QWidget {
    Q_OBJECT
public:
    TAnalyseSeitenFenster(const QString &Html, const QString &Titel, QWidget *parent = nullptr);
    QTextBrowser *Anzeige = nullptr;
    QString Html;

    void LinkFolgen(const QString &Ziel);
};

// Opens such a window; the main window owns it. Beschreibung and Zusatz make
// its title.
TAnalyseSeitenFenster *AnalyseSeiteZeigen(const QString &Html, const QString &Beschreibung,
                                          const QString &Zusatz);
