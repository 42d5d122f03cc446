/*
 * Puts the texts of the interface language into a finished form and offers small helpers for its
 * controls. LokalisiereKomponenten walks the objects below the owner and sends actions to
 * aktionTexte and other widgets to steuerelement. Both work from a text number: the caption is
 * stored under it and the hint under the next one. Texts that are missing mostly leave the control
 * as it was, so the form's built-in wording serves as the fallback. The radio button helpers
 * depend on object names, from which RadioNummerAusName reads the number.
 */
#include "core/ui/form_localisation_ui.h"

#include "core/form_localisation.h"
#include "core/language.h"
#include "core/shortcut_texts.h"
#include "core/step_log.h"
#include "core/ui/shortcut_keys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRadioButton>
#include <QStyle>

namespace {

constexpr int32_t kProtokollNr = 120195660;

// A missing property and a stored 0 give the same result, so callers can treat 0 as "not set".
int32_t zahl(const QObject *o, const char *name)
{
    const QVariant v = o->property(name);
    return v.isValid() ? v.toInt() : 0;
}

// Swiss spelling has no ß: "Straße" becomes "Strasse".
QString schweizerisch(const QString &s)
{
    QString r = s;
    r.replace(QChar(0x00DF), QStringLiteral("ss"));
    return r;
}

void aktionTexte(QAction *a, int32_t n)
{
    const QString caption = TLang::HoleStringW(n).left(255);
    const QString hint = TLang::HoleStringW(n + 1);
    const QString kurz = TLang::HoleStringW(n + 2);
    if (!caption.isEmpty())
        a->setText(caption);
    if (!hint.isEmpty())
        a->setToolTip(hint);
    // A shortcut text replaces the shortcut. Without one, an action that got a new caption has its
    // present shortcut set again through the same helper.
    if (!kurz.isEmpty())
        AktionShortcutSetzen(a, LocalTextToShortCut(kurz));
    else if (!caption.isEmpty() && !a->shortcut().isEmpty())
        AktionShortcutSetzen(a, AktionShortcut(a));
}

// The widget's own help context wins, then that of its direct parent, then base. Ancestors further
// up are not asked, so a widget nested two levels below a container with a help context falls back
// to base.
int32_t basisVon(const QWidget *w, int32_t base)
{
    const int32_t eigen = zahl(w, kHilfeKontextEigenschaft);
    if (eigen != 0)
        return eigen;
    if (const QWidget *p = w->parentWidget()) {
        const int32_t pc = zahl(p, kHilfeKontextEigenschaft);
        if (pc != 0)
            return pc;
    }
    return base;
}

// A widget without a tag has no text number; it keeps its wording and only gets the Swiss
// spelling. A tagged one gets its hint and caption by number. In both paths the order of the type
// checks decides which property is written, and the window title is the last resort.
void steuerelement(QWidget *w, int32_t base)
{
    const int32_t tag = zahl(w, kTagEigenschaft);
    if (tag == 0) {
        if (!TLang::IstLangSchweizerisch())
            return;
        if (auto *c = qobject_cast<QComboBox *>(w)) {
            // Items are changed in place, so the selection survives.
            for (int i = 0; i < c->count(); ++i)
                c->setItemText(i, schweizerisch(c->itemText(i)));
        } else if (auto *l = qobject_cast<QLabel *>(w)) {
            l->setText(schweizerisch(l->text()));
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            b->setText(schweizerisch(b->text()));
        } else if (qobject_cast<QAbstractSpinBox *>(w)) {
            w->setToolTip(schweizerisch(w->toolTip()));
        } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
            g->setTitle(schweizerisch(g->title()));
        } else if (!w->windowTitle().isEmpty()) {
            const QString alt = w->windowTitle().left(255);
            const QString neu = schweizerisch(alt);
            if (neu != alt)
                w->setWindowTitle(neu);
        }
        return;
    }
    const int32_t n = TextNummerAnhandTag(basisVon(w, base), tag);
    if (n <= 0)
        return;
    // With no hint text, the existing tooltip is respelled for Swiss, kept for other German, and
    // emptied for any other language, where a German tooltip would be out of place.
    const QString hint = TLang::HoleStringW(n + 1);
    if (!hint.isEmpty())
        w->setToolTip(hint);
    else if (TLang::IstLangSchweizerisch())
        w->setToolTip(schweizerisch(w->toolTip()));
    else if (!TLang::IstDeutsch())
        w->setToolTip(QString());
    const QString caption = TLang::HoleStringW(n).left(255);
    // Logged before the check for an empty caption, so that a missing text shows up in the log
    // too.
    if (n == kProtokollNr)
        LogText(QStringLiteral("#id") + QString::number(n) + QStringLiteral(":[") + caption + u']');
    if (caption.isEmpty())
        return;
    if (auto *c = qobject_cast<QComboBox *>(w)) {
        // clear() loses the selection, so it is saved and restored by position: with index 1 and
        // the caption "A\r\nB", "B" is selected again. An index beyond the new list is not
        // restored.
        const int aktuell = c->currentIndex();
        c->clear();
        c->addItems(caption.split(QStringLiteral("\r\n")));
        if (aktuell >= 0 && aktuell < c->count())
            c->setCurrentIndex(aktuell);
    } else if (auto *l = qobject_cast<QLabel *>(w)) {
        l->setText(caption);
    } else if (auto *r = qobject_cast<QRadioButton *>(w)) {
        r->setText(caption);
    } else if (qobject_cast<QAbstractSpinBox *>(w)) {
        if (!hint.isEmpty())
            w->setToolTip(hint);
    } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
        b->setText(caption);
    } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
        g->setTitle(caption);
    } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
        // The caption becomes the content of the field, so a pass over the form replaces anything
        // typed into a tagged line edit.
        e->setText(caption);
    } else {
        w->setWindowTitle(caption);
    }
}

} // namespace

void LokalisiereKomponenten(QObject *owner, int32_t base)
{
    if (!owner)
        return;
    // The search is recursive but leaves out owner itself, so the form's own title is not touched
    // here.
    for (QObject *o : owner->findChildren<QObject *>()) {
        if (auto *a = qobject_cast<QAction *>(o)) {
            // The action's own text number takes precedence; the tag is converted only when that
            // number is 0. The base plays no part for actions.
            int32_t n = zahl(a, kTextNummerEigenschaft);
            if (n == 0)
                n = AktionsTextNummerAnhandTag(zahl(a, kTagEigenschaft));
            if (n > 0)
                aktionTexte(a, n);
        } else if (auto *w = qobject_cast<QWidget *>(o)) {
            steuerelement(w, base);
        }
    }
}

void AktionLokalisieren(QAction *action)
{
    if (!action)
        return;
    const int32_t n = zahl(action, kTextNummerEigenschaft);
    if (n != 0)
        aktionTexte(action, n);
}

void AktionenLokalisieren(const QList<QAction *> &actionList)
{
    for (QAction *a : actionList)
        AktionLokalisieren(a);
}

void ActionhandlerLokalisieren(const TAktionslistenWalk &forEach)
{
    if (forEach)
        forEach([](const QList<QAction *> &l) { AktionenLokalisieren(l); });
}

// Any bit in the high byte sends the colour through the palette: 0xFF000005 has index 5 and
// becomes the Base colour. An index past the table's end uses Window.
QString FarbeZuText(uint32_t colour)
{
    if ((colour & 0xFF000000u) != 0) {
        // A system colour: the low byte names the palette role.
        static constexpr QPalette::ColorRole rollen[] = {
            QPalette::Window,          QPalette::Window,     QPalette::Window,
            QPalette::Window,          QPalette::Button,     QPalette::Base,
            QPalette::Shadow,          QPalette::ButtonText, QPalette::WindowText,
            QPalette::HighlightedText, QPalette::Mid,        QPalette::Mid,
            QPalette::Window,          QPalette::Highlight,  QPalette::HighlightedText,
            QPalette::Button,          QPalette::Dark,       QPalette::PlaceholderText,
            QPalette::ButtonText,      QPalette::WindowText, QPalette::Light,
            QPalette::Shadow,          QPalette::Midlight,   QPalette::ToolTipText,
            QPalette::ToolTipBase,
        };
        const uint32_t i = colour & 0xFF;
        const QPalette p = QApplication::palette();
        const QColor c = p.color(i < std::size(rollen) ? rollen[i] : QPalette::Window);
        // Red goes into the lowest byte and blue into the third: red 255, green 128, blue 0 gives
        // 0x000080FF. The high byte ends up 0, as for a plain colour.
        colour = uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
    }
    return RgbZuText(colour);
}

// Qt remembers an explicit setEnabled(false) on a child, so enabling the group alone does not
// bring the children back. Call this again after each change of the group's state. It also enables
// children that were disabled individually.
void GruppenInhaltAktivieren(QGroupBox *groupBox)
{
    if (!groupBox)
        return;
    const bool an = groupBox->isEnabled();
    for (QWidget *w : groupBox->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        w->setEnabled(an);
}

// Looks at direct children only and returns 0 for a null panel or when no button is checked.
int HoleRadioNummer(QWidget *panel)
{
    if (!panel)
        return 0;
    for (QRadioButton *r : panel->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
        if (r->isChecked())
            return RadioNummerAusName(r->objectName());
    return 0;
}

// An n that matches no button leaves them all unchecked.
void SetzeRadioNummer(QWidget *panel, int n)
{
    if (!panel)
        return;
    const auto knoepfe = panel->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
    // Exclusive groups refuse to uncheck the last checked button.
    for (QRadioButton *r : knoepfe)
        r->setAutoExclusive(false);
    for (QRadioButton *r : knoepfe)
        r->setChecked(RadioNummerAusName(r->objectName()) == n);
    for (QRadioButton *r : knoepfe)
        r->setAutoExclusive(true);
}

// Makes the drop-down list wide enough for the longest item plus scroll bar and a margin of 10,
// but never narrower than the combo box. With a longest text of 180 and a scroll bar of 16 the
// minimum is 206. Call it again after the items change.
void ComboListenbreiteAnpassen(QComboBox *combo)
{
    if (!combo)
        return;
    const QFontMetrics fm(combo->font());
    int breit = 0;
    for (int i = 0; i < combo->count(); ++i)
        breit = std::max(breit, fm.horizontalAdvance(combo->itemText(i)));
    breit += combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 10;
    combo->view()->setMinimumWidth(std::max(breit, combo->width()));
}
