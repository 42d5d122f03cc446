/*
 * Lists the installed interface languages as radio buttons and switches the program to the one
 * chosen. To show a language in its own name, the listing loads that language's table over the
 * current one, so the constructor remembers the current code and restores it afterwards. Entries
 * and buttons sit in two parallel vectors, and OK turns the checked index back into a code.
 */
#include "shell/ui/language_dialog.h"

#include "core/language.h"
#include "core/program_state.h"
#include "core/vocabulary/work_catalogue.h"
#include "shell/ui/dialog_buttons.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

std::function<void(const QString &)> TSpracheDlg::SpracheTabelleLaden = [](const QString &Kuerzel) {
    if (GlobalLang)
        GlobalLang->LangCreate(GlobalState.GetDataVerz(), Kuerzel);
};

// Reading a name has a side effect: the table loaded for it stays loaded, so whoever calls this
// must load the former language again.
std::function<QString(const QString &)> TSpracheDlg::EigenerSprachname =
    [](const QString &Kuerzel) {
        if (SpracheTabelleLaden)
            SpracheTabelleLaden(Kuerzel);
        return TLang::HoleStringW(70000);
    };

std::function<const TBibDesc *(int32_t)> TSpracheDlg::DescAnhandBibNr = [](int32_t BibNr) {
    return GlobalDescHandler->BibDescOderNull(BibNr);
};

std::vector<TSprachEintrag>
SprachenAuflisten(const QString &SprachKomponenten, const QStringList &ASprachKomponenten,
                  const std::function<const TBibDesc *(int32_t)> &Desc,
                  const std::function<QString(const QString &)> &EigenerName)
{
    std::vector<TSprachEintrag> l;
    // The string is read as five characters per component: 12 characters give 2 components, and
    // the remnant is dropped.
    const int anzahl = int(SprachKomponenten.size() / 5);
    for (int n = 0; n < anzahl; ++n) {
        // A position beyond the number list, or an entry that is not a number, gives 0 and is
        // skipped.
        const int32_t bibNr = n < ASprachKomponenten.size() ? ASprachKomponenten.at(n).toInt() : 0;
        if (bibNr == 0)
            continue;
        const TBibDesc *d = Desc ? Desc(bibNr) : nullptr;
        if (!d)
            continue;
        // Of several German components only those at the preferred priority.
        if (d->Sprache == 1 && d->BMin < GlobalState.DeutscheXLgPrio)
            continue;
        // Characters 4 to 8 of the descriptor's name; the component string itself only supplies
        // the count.
        const QString kuerzel = d->Name().mid(3, 5);
        const QString name = EigenerName ? EigenerName(kuerzel) : QString();
        TSprachEintrag e;
        // The number counts accepted entries, not components: if component 0 is skipped, component
        // 1 is shown as "1." but keeps Position 1.
        e.Caption = QStringLiteral("&") + QString::number(l.size() + 1) + QStringLiteral(". ")
                    + name.leftJustified(100, QLatin1Char(' ')) + QLatin1Char('(') + kuerzel
                    + QLatin1Char(')');
        e.Position = n;
        e.Kuerzel = kuerzel;
        l.push_back(e);
    }
    return l;
}

TSpracheDlg::TSpracheDlg(QWidget *parent) : TDialogForm(parent)
{
    setObjectName(QStringLiteral("SpracheDlg"));
    HelpContext = 12000;
    setWindowTitle(QStringLiteral("Sprache"));
    auto *haupt = new QVBoxLayout(this);
    // The height follows the rule below, not the layout.
    haupt->setSizeConstraint(QLayout::SetNoConstraint);
    RadioGroupArt = new QGroupBox(this);
    RadioGroupArt->setObjectName(QStringLiteral("RadioGroupArt"));
    auto *liste = new QVBoxLayout(RadioGroupArt);
    haupt->addWidget(RadioGroupArt);
    auto *knoepfe = new QHBoxLayout;
    haupt->addLayout(knoepfe);
    knoepfe->addStretch();
    const TDialogKnoepfe k = dialogKnoepfe(this, knoepfe, {"AcDlgOk", QStringLiteral("OK")},
                                           {"AcDlgAbbruch", QStringLiteral("&Abbruch")},
                                           {"AcDlgHilfe", QStringLiteral("&Hilfe")}, 60016);
    ButtonOk = k.Ok;
    ButtonAbbruch = k.Abbruch;
    ButtonHilfe = k.Hilfe;
    connect(ButtonOk, &QPushButton::clicked, this, [this] {
        if (SpracheUebernehmen())
            accept();
    });

    const QString komponenten = GlobalState.SprachKomponenten;
    const QString gemerkt = TLowLang::Sprachkuerzel;
    if (!komponenten.isEmpty()) {
        if (GlobalLang)
            GlobalLang->LangReset();
        // The current language comes back however the listing ends.
        struct Zurueck {
            QString kuerzel;
            ~Zurueck()
            {
                // A destructor is noexcept by default, so an exception leaving it would end the
                // program. The code is written back below even if loading the table fails.
                try {
                    if (SpracheTabelleLaden)
                        SpracheTabelleLaden(kuerzel);
                } catch (...) {
                }
                TLowLang::Sprachkuerzel = kuerzel;
            }
        } zurueck{gemerkt};
        try {
            Eintraege = SprachenAuflisten(
                komponenten, GlobalState.ASprachKomponenten, DescAnhandBibNr, [](const QString &k) {
                    // A table that fails to load costs only its own language the name; the entry
                    // stays and the listing goes on.
                    try {
                        return EigenerSprachname ? EigenerSprachname(k) : QString();
                    } catch (...) {
                        return QString();
                    }
                });
        } catch (...) {
        }
    }
    for (const TSprachEintrag &e : Eintraege) {
        auto *r = new QRadioButton(e.Caption, RadioGroupArt);
        r->setProperty("Position", e.Position);
        // If no entry matches the current code, nothing is checked, and OK keeps the dialog open
        // until a language is chosen.
        r->setChecked(e.Kuerzel.compare(gemerkt, Qt::CaseInsensitive) == 0);
        liste->addWidget(r);
        // Items and Eintraege must keep the same order and length, because SpracheUebernehmen uses
        // one index for both.
        Items.push_back(r);
    }
    LoadText();
    // Each entry adds 20 to the height: 4 languages give 162.
    resize(std::max(width(), 500), 20 * int(Items.size()) + 82);
}

bool TSpracheDlg::SpracheUebernehmen()
{
    for (size_t i = 0; i < Items.size(); ++i) {
        if (!Items[i]->isChecked())
            continue;
        // The code comes from the item's position, never from its caption.
        const QString kuerzel = Eintraege[i].Kuerzel;
        if (GlobalLang) {
            GlobalLang->LangReset();
            GlobalLang->SetSprachkuerzel(kuerzel);
        }
        SpracheLaden(kuerzel);
        // Without GlobalLang the setter above did not run, so the code is stored directly.
        if (!GlobalLang)
            TLowLang::Sprachkuerzel = kuerzel;
        return true;
    }
    return false;
}
