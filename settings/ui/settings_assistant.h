#pragma once
// The settings assistant: a column of explanation pages beside the tree of
// the settings dialog. The first run walks through an introduction and then
// one page per settings page; afterwards the column explains whatever page
// the user selects. Each page file begins with a header comment naming the
// settings page it explains, the next and the previous page.
#include <QFrame>
#include <QString>
#include <QStringList>

#include <functional>

class QPushButton;
class THTMLViewer;
class TKnfLowData;

// The header fields of a page: "<!--tree page,next,previous-->" in its first line.
struct TKfgAssistentKopf {
    QString Seite;
    QString Next;
    QString Prev;
};
TKfgAssistentKopf KfgAssistentKopfLesen(const QString &ErsteZeile);
// The page text as the viewer shows it: headings become bold text.
void KfgAssistentZeilenAnpassen(QStringList &Zeilen);

class TFrameKfgAssistent : public QFrame {
    Q_OBJECT
public:
    explicit TFrameKfgAssistent(QWidget *Owner = nullptr);

    // Shows "KfgAssistent" + Seite + ".html" from the personal folder or the
    // program data; the standard page when it is in neither. Seite is a
    // copy: the buttons pass the header fields that loading replaces.
    void LadeSeite(QString Seite, bool Rueckwaerts);
    void BitBtnWeiterClick();
    void BitBtnZurueckClick();
    void cxButtonBeendenClick();
    void HTMLViewer1HotSpotClick(const QString &Src);
    void HTMLViewer1MouseDouble();

    THTMLViewer *HTMLViewer1;
    QPushButton *BitBtnZurueck;
    QPushButton *BitBtnWeiter;
    QPushButton *cxButtonBeenden;

    QString AktSeite;
    QString sSeite;
    QString sNext;
    QString sPrev;
    // The settings that record the end of the introduction.
    TKnfLowData *Kfg = nullptr;
    // A page was shown: the settings page it explains ("<ende>" when the
    // user ended the assistant) and whether the user paged back.
    std::function<void(const QString &KfgSeite, bool Rueckwaerts)> OnKfgAssistentChanged;
};
