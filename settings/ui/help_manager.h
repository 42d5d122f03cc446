#pragma once
// The help manager: every help request of the program ends here, as a help
// context number, a topic identifier, a topic title or the short name of a
// text edition. It lets the help be assembled and compiled when the
// availability string changed and shows the topic in the help window.
#include "core/message_dialogs.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

class QWidget;

// One entry of the help context table.
struct THilfeKontextEintrag {
    int32_t Nr;
    const char *Thema;
};
// The help context table, searched in order; it ends with 65535 and an
// empty identifier.
const QList<THilfeKontextEintrag> &HilfeKontextTabelle();
// The topic of a help context: the first entry of the table with that
// number; numbers from 19000 on without an entry of their own give the topic
// of 19000. Empty for a number without an entry.
QString HilfeThemaAnhandKontext(int32_t Kontext);

// The last topic shown through HilfeAufrufenData.
extern QString LetztesHilfethema;

class THelpManager : public IHelpManager {
public:
    void HilfeErzeugen(const QByteArray &Verfuegbarkeit);
    bool BedingungPruefen(const QByteArray &Verfuegbarkeit, const QByteArray &Bedingung);
    void HilfeQuelleFiltern(const QByteArray &Verfuegbarkeit, QList<QByteArray> &Zeilen);
    QByteArray VerfuegbarkeitSammeln();
    QByteArray KomponentenSammeln();
    void HilfeZeigen(QWidget *Owner, const QString &Thema);
    bool HilfeAufrufenTextausgabe(const QString &Kurzname);
    bool HilfeAufrufenTitel(const QString &Titel);
    // Command 1 or 8: Data is a context; 3 context 0, 4 context 1, any other
    // none. Data below -1 names the topic GgfItem.
    void HilfeAufrufenData(int Command, int Data, const QString &GgfItem) override;
};

// Shows the topic in the help window, which is made on first use; with
// AlsTitel the topic is named by its title.
void HilfeFensterZeigen(QWidget *Owner, const QString &Thema, const QByteArray &Verfuegbarkeit,
                        bool AlsTitel = false);
// The caption of the help window: text 120700010, " - " and the symbol name
// of the edition, or the symbol name alone when that text is missing.
QString HilfeFensterTitel();
