#pragma once
// The help work as the help window uses it: finds a topic by identifier or
// title, removes the lines whose conditions do not hold for the availability
// string, turns the control-coded topic text into one HTML page, keeps the
// topic list of the index and runs the full-text search. It has a Bible
// handler of its own, whose only work is the help.
//
// Everything a help source writes is text: it is escaped in the page.
// Links name help topics; a link to a Windows help file or a program is
// shown as a link whose target the help window reports as not available.

#include "settings/help_work.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class TBibHandler;

// The text size of the generated pages.
enum THilfeSize { sKlein, sNormal, sGross };

// The parts of a topic index line.
struct THilfeTopic {
    QByteArray Titel;
    QByteArray Kennung;
    QByteArray Bedingung;
};

// What a link target of a help page names, by the rules of the help window:
// a target that contains ".exe" a program, ".hlp" a Windows help file (both
// reported as not available, never started), ".pdf" a document of a
// component; anything else a help topic.
enum class THilfeLinkArt { Thema, Programm, WindowsHilfe, Dokument };
THilfeLinkArt HilfeLinkArt(const QString &Ziel);

class TVeskHelpHtml : public TVeskHelp {
public:
    TVeskHelpHtml();
    ~TVeskHelpHtml() override;

    // The inherited construction step, then the topic lists from the ".inh"
    // file and the help's own Bible handler.
    void Create(IWerkMgr *AWerkMgr, const QString &Pfad, bool RW, PBibDesc ADesc) override;

    // The HTML page of the topic with that identifier; empty when there is
    // none or its "iftopic" condition fails.
    void HilfeZuHTML(const QString &Item, QStringList &SL);
    QString HilfeZuHTML(const QString &Item);
    // The identifier of the topic with that title (first in the complete
    // list, compared without regard to case); empty when none.
    QString TopicAnhandTitel(const QString &Titel) const;
    // The topic's text lines (split at code 29); empty when it does not exist.
    QList<QByteArray> TopicZeilen(const QString &Item);

    void SetFunktionsstufe(const QByteArray &FS);
    QByteArray Funktionsstufe() const { return FFunktionsumfang; }
    void TopicListeFiltern();
    void TopicListeFilternOne(const QList<QByteArray> &Src, QList<QByteArray> &Dest) const;
    static THilfeTopic TopicZeileZuAuftrennen(const QByteArray &S);
    static QByteArray TopicZeileSammeln(const QByteArray &Titel, const QByteArray &Bedingung,
                                        const QByteArray &Kennung);

    // The full-text search: the words found (Woerter) and the index lines of
    // the topics that hold them (Titel).
    void HilfeSuchen(const QString &Eingabe, QStringList &Woerter, QList<QByteArray> &Titel);

    static bool BedingungErfuellt(const QByteArray &FU, const QByteArray &Bedingung)
    {
        return HilfeBedingungErfuellt(FU, Bedingung);
    }
    // The line rules of a topic for an availability string.
    static void BedingungenAnwenden(QList<QByteArray> &Zeilen, const QByteArray &FU);
    // The HTML page of a topic's lines.
    QStringList ZeilenZuHtml(QList<QByteArray> Zeilen, const QByteArray &FU) const;

    void Get_vers_buf(TTextAnsi &Daten) override;
    void NurNormal(TTextAnsi &Daten) override;

    TBibHandler *HilfeBibHandler() const { return FHilfeBibHandler.get(); }

    QList<QByteArray> TopicListeKomplett;
    QList<QByteArray> TopicListeGefiltert;
    THilfeSize Size = sNormal;
    bool NeueSymbole = false;

private:
    QByteArray FFunktionsumfang;
    std::unique_ptr<TBibHandler> FHilfeBibHandler;
};

// Registers TVeskHelpHtml in the work factory (idempotent).
void RegistriereHilfeHtmlKlasse();
