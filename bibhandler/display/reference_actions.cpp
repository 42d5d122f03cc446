// Text processing behind the reference and hand-over actions of the display.

#include "bibhandler/display/reference_actions.h"

#include "textengine/format/verse_text_buffer.h"

#include <QStringList>

bool GlobalVfgMausHand = false;
bool GlobalVfgRecherche = false;
std::atomic<bool> GlobalMausBewegt{false};

QString MarkierungenEntfernen(const QString &Text)
{
    QString r;
    r.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        // A code 31 with another argument, or as the very last character, is copied unchanged.
        if (Text[i].unicode() == kCodeFormat && i + 1 < Text.size()
            && Text[i + 1].unicode() >= 0x00C0 && Text[i + 1].unicode() <= 0x00C7) {
            ++i;
            continue;
        }
        r += Text[i];
    }
    return r;
}

QString VerweisstellenSammeln(const QString &Text)
{
    QStringList teile;
    const qsizetype n = Text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (Text[i].unicode() != kCodeVerweis)
            continue;
        qsizetype j = i + 1;
        while (j < n && Text[j].unicode() != kCodeVerweis && Text[j].unicode() != kCodeAuszeichnung
               && Text[j].unicode() != kCodeZeilenumbruch)
            ++j;
        if (j >= n || Text[j].unicode() != kCodeAuszeichnung)
            teile << Text.mid(i + 1, j - i - 1);
        // The loop's increment then lands on the code that ended the stretch, so a code 4 there
        // opens the next one.
        i = j - 1;
    }
    QString r = teile.join(QLatin1Char(';'));
    // One replacement can create a new match, so both run until nothing changes: "a; ;b" becomes
    // "a;;b" and then "a;b". A single ";" at the start, left by an empty first stretch, stays.
    for (bool weiter = true; weiter;) {
        weiter = false;
        for (const char *alt : {" ;", ";;"}) {
            if (r.contains(QLatin1String(alt))) {
                r.replace(QLatin1String(alt), QStringLiteral(";"));
                weiter = true;
            }
        }
    }
    return r;
}

QString TextinfoWort(const TVerweisInfo &Info)
{
    const int art = uint8_t(Info.TextArt);
    if (art == 8 || art == 9)
        return {};
    if (art == 4) {
        bool nurZiffern = true;
        // isDigit also accepts digits of other scripts, hence the limit to ASCII. An empty text
        // passes as digits only, and the result is empty either way.
        for (QChar c : Info.FText)
            nurZiffern = nurZiffern && c.isDigit() && c.unicode() < 128;
        if (nurZiffern)
            return {};
    }
    return Info.FText;
}
