/*
 * Turns a dialog kind and a chosen filter into titles, filter texts, file names and document
 * kinds, using two constant tables. A kind selects a row of the first table; the letters in that
 * row select rows of the second. The letter order is also the filter order, so the index that
 * comes back from the dialog leads to the same letter again. Nothing here is changed at run time,
 * and the only call out to the engine is the hook that classifies opened files.
 */
#include "core/file_dialog_kinds.h"

#include "core/engine_services.h"
#include "core/language.h"
#include "core/vocabulary/document_kind.h"

#include <QFileInfo>

namespace {

// The row position is the kind minus one and the title number counts along with it, so a new kind
// belongs at the end, together with a higher kDateidialogAnzahl.
constexpr TDateidialogDesc kArten[kDateidialogAnzahl] = {
    {kDateidialogTitelBasis + 1, "TUYWRBQOHDA", false},
    {kDateidialogTitelBasis + 2, "TUYWRBQOHD", true},
    {kDateidialogTitelBasis + 3, "X", false},
    {kDateidialogTitelBasis + 4, "F", false},
    {kDateidialogTitelBasis + 5, "F", true},
    {kDateidialogTitelBasis + 6, "A", false},
    {kDateidialogTitelBasis + 7, "B", true},
    {kDateidialogTitelBasis + 8, "A", false},
    {kDateidialogTitelBasis + 9, "B", true},
    {kDateidialogTitelBasis + 10, "S", true},
    {kDateidialogTitelBasis + 11, "S", false},
    {kDateidialogTitelBasis + 12, "S", false},
    {kDateidialogTitelBasis + 13, "S", false},
    {kDateidialogTitelBasis + 14, "S", false},
    {kDateidialogTitelBasis + 15, "A", false},
    {kDateidialogTitelBasis + 16, "L", false},
    {kDateidialogTitelBasis + 17, "H", true},
    {kDateidialogTitelBasis + 18, "CA", false},
    {kDateidialogTitelBasis + 19, "G", true},
    {kDateidialogTitelBasis + 20, "K", true},
    {kDateidialogTitelBasis + 21, "K", false},
    {kDateidialogTitelBasis + 22, "P", true},
    {kDateidialogTitelBasis + 23, "J", true},
};

struct FileKindEntry {
    const char16_t *beschreibung;
    int art;
    const char *endung;
};

// One row for each letter from A to Z, found by position alone. Letters without a file type keep a
// blank row, because removing one would shift the meaning of the letters after it.
constexpr FileKindEntry kTypen[26] = {
    {u"Alle Dateien (*.*)", -1, ""},
    {u"ANSI-Text (*.txt)", 1, "txt"},
    {u"Datei für Update (*.tav)", -1, ""},
    {u"HED-Datei (*.hed)", 0, ""},
    {u"", -1, ""},
    {u"Fenster (*.f01)", -1, "f01"},
    {u"Bitmapdatei (*.bmp)", 7, ""},
    {u"HTML (*.htm;*.html)", 5, "htm"},
    {u"", -1, ""},
    {u"JPG-Datei (*.jpg;*.jpeg)", -1, ""},
    {u"Kartendatei (*.map)", -1, "map"},
    {u"Bilddatei (*.bmp;*.wmf;*.tif;*.gif)", -1, ""},
    {u"", -1, ""},
    {u"", -1, ""},
    {u"OEM-Text (*.*)", 2, "txt"},
    {u"PNG-Datei (*.png)", 8, ""},
    {u"Unicode-Text (*.txt)", 10, "txt"},
    {u"RTF-Datei (*.rtf)", 3, "rtf"},
    {u"Stellenliste (*.sl)", -1, "sl"},
    {u"TXM-Datei (*.txm)", 4, "txm"},
    {u"TXU-Datei (*.txu)", 11, "txu"},
    {u"", -1, ""},
    {u"MS-Word (*.doc)", 6, "doc"},
    {u"Programmdatei (*.exe)", -1, ""},
    {u"MS-Word (*.docx)", 9, "docx"},
    {u"", -1, ""},
};

// Lower case is accepted: 'r' becomes 'R', 17 places after 'A', and yields the RTF row. Anything
// outside A to Z gives null, which the three callers turn into an empty text or -1.
const FileKindEntry *typ(QChar letter)
{
    const char16_t c = letter.toUpper().unicode();
    if (c < u'A' || c > u'Z')
        return nullptr;
    return &kTypen[c - u'A'];
}

} // namespace

const TDateidialogDesc *DateidialogDesc(int kind)
{
    if (kind < 1 || kind > kDateidialogAnzahl)
        return nullptr;
    return &kArten[kind - 1];
}

QString DateitypBeschreibung(QChar letter)
{
    const FileKindEntry *t = typ(letter);
    return t ? QString::fromUtf16(t->beschreibung) : QString();
}

int DateitypDokumentArt(QChar letter)
{
    const FileKindEntry *t = typ(letter);
    return t ? t->art : -1;
}

QString DateitypStandardEndung(QChar letter)
{
    const FileKindEntry *t = typ(letter);
    return t ? QString::fromLatin1(t->endung) : QString();
}

// Needs the exact text of the table. A known description without a document kind gives -1, while
// an unknown one gives 0, which is also the kind of the HED row.
int DateiArtAnhandFilter(const QString &description)
{
    // Without this test an empty text would match the first blank row and return -1 instead of 0.
    if (description.isEmpty())
        return 0;
    for (const FileKindEntry &t : kTypen)
        if (description == QString::fromUtf16(t.beschreibung))
            return t.art;
    return 0;
}

QStringList DateiDialogFilter(int kind)
{
    QStringList r;
    const TDateidialogDesc *d = DateidialogDesc(kind);
    if (!d)
        return r;
    for (const char *p = d->Dateitypen; *p; ++p) {
        const QString b = DateitypBeschreibung(QChar(*p));
        const qsizetype auf = b.indexOf(u'(');
        // Takes what stands between the brackets: "HTML (*.htm;*.html)" has 19 characters with the
        // bracket at 5, so 12 characters are taken from position 6. The result becomes "HTML
        // (*.htm *.html)".
        QString muster = auf >= 0 ? b.mid(auf + 1, b.size() - auf - 2) : QString();
        QStringList teile = muster.split(u';', Qt::SkipEmptyParts);
        for (QString &t : teile)
            if (t == QLatin1String("*.*"))
                t = QStringLiteral("*");
        r.append(b.left(auf).trimmed() + QStringLiteral(" (") + teile.join(u' ') + u')');
    }
    return r;
}

QString DateiDialogTitel(int kind)
{
    const TDateidialogDesc *d = DateidialogDesc(kind);
    return d ? TLang::HoleStringW(d->Titel) : QString();
}

QString DateiDialogErgebnis(int kind, int filterIndex, const QString &chosen, int *documentKind)
{
    const TDateidialogDesc *d = DateidialogDesc(kind);
    // An unknown kind or a cancelled choice returns the text as it came and leaves documentKind
    // unwritten.
    if (!d || chosen.isEmpty())
        return chosen;
    QString name = chosen;
    if (d->Speichern) {
        const QByteArray letters(d->Dateitypen);
        // A kind with one letter ignores filterIndex; otherwise the index counts from 0, and one
        // out of range falls back to the first letter. For kind 2, index 4 is 'R', so "brief"
        // becomes "brief.rtf" with document kind 3.
        const int i = letters.size() == 1 ? 0 : filterIndex;
        const QChar letter = (i >= 0 && i < letters.size()) ? QChar(letters.at(i))
                                                            : QChar(letters.at(0));
        // The second test keeps a name that ends in a dot, such as "brief.", as typed: its suffix
        // is empty too.
        if (QFileInfo(name).suffix().isEmpty() && !QFileInfo(name).fileName().contains(u'.'))
            name += u'.' + DateitypStandardEndung(letter);
        if (documentKind)
            *documentKind = DateiArtAnhandFilter(DateitypBeschreibung(letter));
    } else if (documentKind) {
        // Until the engine has installed its hook, art keeps its initial value and that is what
        // gets reported.
        TDateiArt art;
        GlobalDateiArtAnhandExtension(name, art);
        *documentKind = art.Art;
    }
    return name;
}
