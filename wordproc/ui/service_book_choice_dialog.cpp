/*
 * Connects the two service-book dialogs to the loaded calendar work and builds the controls they
 * share. A TTerminKalenderWerk has the work revise its date list on construction, then answers the
 * choice logic: a day is looked up in the year's feast table, the entry found there becomes the
 * list's current item, and field() reads from that item. Selecting must therefore come before
 * reading. The wrapper holds the work by reference, so the work has to outlive it.
 */
#include "wordproc/ui/service_book_choice_dialog.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/text_codec.h"
#include "core/vocabulary/engine_hooks.h"
#include "shell/ui/base_forms.h"
#include "shell/ui/service_form_hook.h"
#include "textmodules/church_calendar.h"
#include "wordproc/ui/service_book_first_dialog.h"
#include "wordproc/ui/service_book_second_dialog.h"
#include "wordproc/ui/tav_radio_panel.h"

#include <QCalendarWidget>
#include <QBoxLayout>
#include <QDateEdit>
#include <QToolButton>

#include <memory>
#include <utility>

namespace {

// Day 0 of a TDateTime is 30 December 1899, so 2.75 gives 1 January 1900: the cast drops the time
// of day. Zero stands for "no date" and becomes an invalid QDate.
QDate kalenderQDate(TDateTime D)
{
    return D == 0 ? QDate() : QDate(1899, 12, 30).addDays(qint64(D));
}

TDateTime kalenderTDateTime(QDate D)
{
    return D.isValid() ? TDateTime(QDate(1899, 12, 30).daysTo(D)) : 0;
}

} // namespace

TTerminTxkp *GeladenesTerminWerk(int32_t BibNr)
{
    if (!GlobalBibHandler)
        return nullptr;
    // Index 0 means nothing was found. The cast also gives nullptr when the entry found is not a
    // calendar work, so callers have one case to check.
    const uint8_t u = GlobalBibHandler->SucheUebersAnhandBibNrMitAlternative(BibNr);
    return u ? dynamic_cast<TTerminTxkp *>(GlobalBibHandler->GetBibel(u)) : nullptr;
}

TTerminKalenderWerk::TTerminKalenderWerk(TTerminTxkp &AWerk) : Werk(AWerk)
{
    Werk.TerminListeHolenUndUeberarbeiten();
}

// The table counts days from 1, so day 32 of the year reads Liste[31]. An invalid date, a missing
// year, a day beyond the table or an entry with Art 0 returns false before SetItem is reached.
bool TTerminKalenderWerk::selectDayItem(QDate Day, bool Second)
{
    if (!Day.isValid())
        return false;
    const PFeiertageJahresFeld f = Werk.HoleFeiertagfeld(Day.year());
    const int t = TagImJahr(kalenderTDateTime(Day));
    if (!f || t < 1 || t > int(f->Liste.size()))
        return false;
    const TAnlass &a = f->Liste[size_t(t - 1)][Second ? TAnlassAmTag::zweit : TAnlassAmTag::erst];
    if (a.Art == 0)
        return false;
    Werk.Terminliste.SetItem(a.Index);
    return true;
}

QString TTerminKalenderWerk::field(int Nr) const { return Werk.Terminliste.HoleFeld(Nr); }

void TTerminKalenderWerk::selectItemByField(int Nr, const QString &Value)
{
    Werk.Terminliste.SetItemAnhandFeld(Nr, Value);
}

QStringList TTerminKalenderWerk::fieldsByOrder(int Nr) const
{
    QStringList r;
    Werk.Terminliste.HoleListeSortiertNachOrdnung(r, Nr);
    return r;
}

ServiceBookYearDates TTerminKalenderWerk::yearDates(int Year)
{
    if (Year < kKalenderErstesJahr || Year > kKalenderLetztesJahr)
        return {};
    // The results arrive in the shared GlobalFesttagsDaten, so they are copied out at once, before
    // a calculation for another year can replace them.
    FeiertageImJahrBerechnen(uint16_t(Year), nullptr);
    return {kalenderQDate(GlobalFesttagsDaten.Datum1Advent),
            kalenderQDate(GlobalFesttagsDaten.DatumOstern),
            kalenderQDate(GlobalFesttagsDaten.Datum16November)};
}

QStringList ThemenDateiLesen(TTerminTxkp &Werk)
{
    QByteArray daten;
    const QString name = Werk.HoleKompname() + QStringLiteral("_Gottesdienstinhalt.txt");
    if (!GlobalLadeModulDateiInStream || !GlobalLadeModulDateiInStream(name, &Werk, daten))
        return {};
    return splitLines(decodeText(daten));
}

QDateEdit *TerminDatumBox(QWidget *Eltern, std::function<void()> Geaendert)
{
    auto *box = new QDateEdit(Eltern);
    box->setCalendarPopup(true);
    box->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    box->setDateRange(QDate(kKalenderErstesJahr, 1, 1), QDate(kKalenderLetztesJahr, 12, 31));
    // Both connections share this one callback object; it lives until the last lambda holding it
    // is gone.
    auto f = std::make_shared<std::function<void()>>(std::move(Geaendert));
    QObject::connect(box, &QDateEdit::editingFinished, box, [f] { (*f)(); });
    // Queued: the box takes the picked day only after the calendar's signal.
    QObject::connect(
        box->calendarWidget(), &QCalendarWidget::clicked, box, [f] { (*f)(); },
        Qt::QueuedConnection);
    return box;
}

QToolButton *KleinerHilfeKnopf(QWidget *Eltern, int Kontext)
{
    auto *b = new QToolButton(Eltern);
    b->setText(QStringLiteral("?"));
    b->setProperty("HelpContext", Kontext);
    QObject::connect(b, &QToolButton::clicked, b,
                     [Kontext] { HilfeAufrufen(kHilfeKontext, Kontext); });
    return b;
}

TTavRadioPanel *NummernPanel(QWidget *Eltern, const QStringList &Texte, bool Waagrecht)
{
    auto *p = new TTavRadioPanel(Eltern);
    auto *l = new QBoxLayout(Waagrecht ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, p);
    l->setContentsMargins(2, 2, 2, 2);
    for (int i = 0; i < Texte.size(); ++i) {
        auto *b = new TTavRadioButton(Texte[i], p);
        b->Nummer = i;
        l->addWidget(b);
    }
    if (Waagrecht)
        l->addStretch(1);
    return p;
}

void RegistriereServicebuchDialoge()
{
    GlobalTerminZivDlgAusfuehren = TerminZivDlgAusfuehren;
    GlobalTerminRurDlgAusfuehren = TerminRurDlgAusfuehren;
}
