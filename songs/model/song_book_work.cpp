/*
 * Holds the shared work manager pointer and the default normal form of song numbers.
 */
#include "songs/model/song_book_work.h"

#include "core/code_pages.h"

ILiedWerkMgr *GlobalLiedWerkMgr = nullptr;

QByteArray ILiedWerk::AngabeAnpassen(const QByteArray &Nr)
{
    QByteArray n = Nr;
    const int blank = n.indexOf(' ');
    // Later blanks stay: "1 2 A" ends as "12 a".
    if (blank >= 0)
        n.remove(blank, 1);
    if (!n.isEmpty())
        n = unicodeToAnsi(ansiToUnicode(n).toLower());
    return n;
}
