/*
 * Turns 16-bit shortcut values into the text the user sees and reads such text back. Both
 * directions share the name list GlobalTastenNamen, which TastenNamenLaden replaces as a whole;
 * until that has run, named keys and modifiers have no text. Reading back has no table of its own:
 * it strips the modifier prefixes, then renders code after code until one matches the rest.
 */
#include "core/shortcut_texts.h"

#include "core/language.h"

QStringList GlobalTastenNamen;

namespace {

// An index past the end gives an empty text, which is what lookups get before the first load.
QString name(int i) { return i < GlobalTastenNamen.size() ? GlobalTastenNamen.at(i) : QString(); }

// The names the system gives for keys without a name of their own, as a
// German keyboard labels them.
QString systemTastenName(uint8_t code)
{
    switch (code) {
    case 3:
        return QStringLiteral("Abbrechen");
    case 12:
        return QStringLiteral("Num 5");
    case 19:
        return QStringLiteral("Pause");
    case 20:
        return QStringLiteral("Feststell");
    case 44:
        return QStringLiteral("Druck");
    case 106:
        return QStringLiteral("Num *");
    case 107:
        return QStringLiteral("Num +");
    case 109:
        return QStringLiteral("Num -");
    case 110:
        return QStringLiteral("Num ,");
    case 111:
        return QStringLiteral("Num /");
    case 144:
        return QStringLiteral("Num");
    case 145:
        return QStringLiteral("Rollen");
    case 186:
        return QStringLiteral("\u00DC");
    case 187:
        return QStringLiteral("+");
    case 188:
        return QStringLiteral(",");
    case 189:
        return QStringLiteral("-");
    case 190:
        return QStringLiteral(".");
    case 191:
        return QStringLiteral("#");
    case 192:
        return QStringLiteral("\u00D6");
    case 219:
        return QStringLiteral("\u00DF");
    case 220:
        return QStringLiteral("^");
    case 221:
        return QStringLiteral("\u00B4");
    case 222:
        return QStringLiteral("\u00C4");
    case 226:
        return QStringLiteral("<");
    default:
        return {};
    }
}

QString tastenText(uint8_t code)
{
    switch (code) {
    case 8:
        return name(0);
    case 9:
        return name(1);
    case 13:
        return name(3);
    case 27:
        return name(2);
    case 45:
        return name(13);
    case 46:
        return name(14);
    default:
        break;
    }
    // Names 4 to 12 stand in code order: code 37 gives name(4 + 5).
    if (code >= 32 && code <= 40)
        return name(4 + (code - 32));
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z'))
        return QString(QChar(code));
    // Number-pad digits print like the plain ones, so "5" reads back as code 53, not 101: the
    // search meets the lower code first.
    if (code >= 96 && code <= 105)
        return QString(QChar(u'0' + (code - 96)));
    if (code >= 112 && code <= 135)
        return QStringLiteral("F") + QString::number(code - 111);
    return systemTastenName(code);
}

// Cuts a leading modifier name off `rest`; false when it has none.
bool praefixAb(QString &rest, const QString &praefix)
{
    // An empty prefix would match without removing anything, and the loop in LocalTextToShortCut
    // would never end while the names are missing.
    if (praefix.isEmpty() || !rest.startsWith(praefix, Qt::CaseInsensitive))
        return false;
    rest.remove(0, praefix.size());
    return true;
}

} // namespace

void TastenNamenLaden()
{
    QStringList l;
    // The order matters, since the lookups use fixed indexes: entry 15, the Shift prefix, is text
    // 71566 + 15 = 71581.
    for (int i = 0; i < kTastenNamenAnzahl; ++i)
        l.append(TLang::HoleStringW(kTastenNamenErsteNr + i));
    GlobalTastenNamen = l;
}

QString LocalShortCutToText(uint16_t value)
{
    const QString key = tastenText(uint8_t(value & 0xFF));
    if (key.isEmpty())
        return {};
    QString s;
    // No separator is added here, so the prefix texts must bring their own. 0x6072 has the Shift
    // and Ctrl bits and low byte 114, giving both prefixes and then F3.
    if (value & kShortcutShift)
        s += name(15);
    if (value & kShortcutCtrl)
        s += name(16);
    if (value & kShortcutAlt)
        s += name(17);
    return s + key;
}

uint16_t LocalTextToShortCut(const QString &text)
{
    uint16_t mods = 0;
    QString rest = text;
    // Modifiers may come in any order, and a repeated one just sets its bit again.
    for (;;) {
        if (praefixAb(rest, name(15)))
            mods |= kShortcutShift;
        else if (praefixAb(rest, QStringLiteral("^")) || praefixAb(rest, name(16)))
            mods |= kShortcutCtrl;
        else if (praefixAb(rest, name(17)))
            mods |= kShortcutAlt;
        else
            break;
    }
    // Modifiers without a key are no shortcut.
    if (rest.isEmpty())
        return 0;
    // Codes above 255 repeat the text of their low byte, so 8..255 finds
    // the same first match as the longer walk.
    for (int code = 8; code <= 255; ++code) {
        const QString t = LocalShortCutToText(uint16_t(code));
        if (!t.isEmpty() && t.compare(rest, Qt::CaseInsensitive) == 0)
            return uint16_t(mods | code);
    }
    return 0;
}
