/*
 * Shows explanation pages in a column with buttons to page through them. The ways to a page end in
 * LadeSeite, which reads the file, takes the settings page and both neighbours from its first line
 * and displays the text. The buttons then use sNext and sPrev, a link brings its own page name,
 * and a double click loads AktSeite again. The owner hears of a found page through
 * OnKfgAssistentChanged; the settings dialog answers by selecting a tree node, which can call
 * LadeSeite once more.
 */
#include "settings/ui/settings_assistant.h"

#include "core/configuration_record.h"
#include "core/parameter_tokenizer.h"
#include "core/program_helpers.h"
#include "core/program_state.h"
#include "core/string_routines.h"
#include "shell/ui/html_widget.h"
#include "shell/ui/window_communication.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kAssistentStandardSeite = QStringLiteral("KfgAssistentStandard.html");

// Used when not even the standard page can be found, so that the column
// never stays blank.
const QStringList &eingebauteStandardSeite()
{
    // The first line is a page header with three empty fields, so both paging buttons stay
    // disabled on this page.
    static const QStringList s = {QStringLiteral("<!--,,-->"),
                                  QStringLiteral("<p>Keine Erklärungsseite verfügbar</p>")};
    return s;
}

// The assistant's pages are set in the interface font, not the book font of
// the other HTML views.
class TAssistentViewer : public THTMLViewer {
public:
    explicit TAssistentViewer(QWidget *Parent) : THTMLViewer(Parent) { schrift(); }

protected:
    void changeEvent(QEvent *E) override
    {
        // The base class goes first, so that a document font it may set is replaced here and not
        // the other way round.
        THTMLViewer::changeEvent(E);
        if (E->type() == QEvent::FontChange)
            schrift();
    }

private:
    void schrift()
    {
        // Only the family is fixed; the size and the other attributes follow the widget's font.
        QFont f = font();
        f.setFamily(QStringLiteral("Segoe UI"));
        document()->setDefaultFont(f);
    }
};

} // namespace

TKfgAssistentKopf KfgAssistentKopfLesen(const QString &ErsteZeile)
{
    QString kopf = ErsteZeile;
    ReplaceFirstStr(kopf, u"<!--", u"");
    ReplaceFirstStr(kopf, u"-->", u"");
    TExtractParameter p(kopf.trimmed());
    TKfgAssistentKopf k;
    // Each call takes the next field, so these three lines must keep the order of the header.
    k.Seite = p.ExtractNextParameterStringKA();
    k.Next = p.ExtractNextParameterStringKA();
    k.Prev = p.ExtractNextParameterStringKA();
    return k;
}

void KfgAssistentZeilenAnpassen(QStringList &Zeilen)
{
    // Works line by line, so a tag broken over two lines stays as it is. The break added after a
    // heading stands in for the one the heading tag itself would make.
    for (QString &z : Zeilen) {
        ReplaceAllStr(z, u"<h1>", u"<font size=+1><b>");
        ReplaceAllStr(z, u"</h1>", u"</b></font><p>");
        ReplaceAllStr(z, u"<h3>", u"<b>");
        ReplaceAllStr(z, u"</h3>", u"</b><br>");
    }
}

TFrameKfgAssistent::TFrameKfgAssistent(QWidget *Owner)
    : QFrame(Owner)
{
    setObjectName(QStringLiteral("FrameKfgAssistent"));
    auto *haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    HTMLViewer1 = new TAssistentViewer(this);
    HTMLViewer1->setObjectName(QStringLiteral("HTMLViewer1"));
    haupt->addWidget(HTMLViewer1, 1);
    auto *knoepfe = new QHBoxLayout;
    haupt->addLayout(knoepfe);
    BitBtnZurueck = new QPushButton(QStringLiteral("&Zurück"), this);
    BitBtnZurueck->setObjectName(QStringLiteral("BitBtnZurueck"));
    BitBtnWeiter = new QPushButton(QStringLiteral("&Weiter"), this);
    BitBtnWeiter->setObjectName(QStringLiteral("BitBtnWeiter"));
    cxButtonBeenden = new QPushButton(QStringLiteral("&Beenden"), this);
    cxButtonBeenden->setObjectName(QStringLiteral("cxButtonBeenden"));
    for (QPushButton *b : {BitBtnZurueck, BitBtnWeiter, cxButtonBeenden}) {
        // Keeps Enter in the surrounding dialog from pressing one of these buttons.
        b->setAutoDefault(false);
        knoepfe->addWidget(b);
    }
    BitBtnZurueck->setEnabled(false);
    BitBtnWeiter->setEnabled(false);
    connect(BitBtnWeiter, &QPushButton::clicked, this, [this] { BitBtnWeiterClick(); });
    connect(BitBtnZurueck, &QPushButton::clicked, this, [this] { BitBtnZurueckClick(); });
    connect(cxButtonBeenden, &QPushButton::clicked, this, [this] { cxButtonBeendenClick(); });
    HTMLViewer1->OnHotSpotClick = [this](const QString &Src, bool &Handled) {
        Handled = true;
        HTMLViewer1HotSpotClick(Src);
    };
    HTMLViewer1->OnMouseDouble = [this] { HTMLViewer1MouseDouble(); };
    Kfg = GlobalState.FKfg;
}

void TFrameKfgAssistent::LadeSeite(QString Seite, bool Rueckwaerts)
{
    QStringList zeilen;
    LadeModulDateiInListe(QStringLiteral("KfgAssistent") + Seite + QStringLiteral(".html"),
                          nullptr, zeilen);
    // Remembers whether the wanted page itself was there; a replacement page is shown but not
    // reported to the owner.
    const bool gefunden = !zeilen.isEmpty();
    if (!gefunden)
        LadeModulDateiInListe(kAssistentStandardSeite, nullptr, zeilen);
    if (zeilen.isEmpty())
        zeilen = eingebauteStandardSeite();
    KfgAssistentZeilenAnpassen(zeilen);
    // The built-in page has filled an empty list by now, so first() is valid.
    const TKfgAssistentKopf kopf = KfgAssistentKopfLesen(zeilen.first());
    sSeite = kopf.Seite;
    sNext = kopf.Next;
    sPrev = kopf.Prev;
    HTMLViewer1->setHtml(zeilen.join(QLatin1Char('\n')));
    // Holds the requested name even when a replacement is shown, so a double click tries the
    // wanted page again.
    AktSeite = Seite;
    BitBtnZurueck->setEnabled(!sPrev.isEmpty());
    BitBtnWeiter->setEnabled(!sNext.isEmpty());
    if (gefunden && OnKfgAssistentChanged)
        OnKfgAssistentChanged(sSeite, Rueckwaerts);
    // Set after the callback on purpose: once the flag is set, the settings dialog loads the page
    // of a newly selected node, which would replace "Start10" at once.
    if (Seite == QLatin1String("Start10") && Kfg)
        Kfg->SetBool(kbKfgAssistentFertig, true);
}

void TFrameKfgAssistent::BitBtnWeiterClick() { LadeSeite(sNext, false); }

void TFrameKfgAssistent::BitBtnZurueckClick() { LadeSeite(sPrev, true); }

void TFrameKfgAssistent::cxButtonBeendenClick()
{
    // Stored before the report, since the dialog applies its settings in answer to it.
    if (Kfg)
        Kfg->SetBool(kbKfgAssistentFertig, true);
    if (OnKfgAssistentChanged)
        OnKfgAssistentChanged(QStringLiteral("<ende>"), false);
}

void TFrameKfgAssistent::HTMLViewer1HotSpotClick(const QString &Src)
{
    // A link beginning with "$" goes to the external help, with the "$" kept. Any other link is a
    // page name: "Start3" shows KfgAssistentStart3.html.
    if (Src.startsWith(QLatin1Char('$'))) {
        if (GlobalFensterKomm)
            GlobalFensterKomm->FkExterneHilfeAufrufen(Src, QString());
        return;
    }
    LadeSeite(Src, false);
}

void TFrameKfgAssistent::HTMLViewer1MouseDouble() { LadeSeite(AktSeite, false); }
