/*
 * Builds one fixed document in a QTextDocument and reads its text back, so that a test can compare
 * a document before and after some treatment. fixtureDokumentFuellen empties the document it is
 * given and writes from top to bottom with a single cursor. It takes the formats of the two fields
 * from fixtureFeld and the picture from fixtureBild, which it registers under kFixtureBildName.
 * fixtureText then gives the blocks joined by line feeds.
 */
#pragma once
// A small document of the word processor with every kind of content its
// writers keep: formats, a plain field and a link field, a table, a picture
// and a page layout other than the default.

#include "wordproc/ui/text_fields.h"

#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include <ostream>

// Failures show the texts, not their code units.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

// The text of a document block by block, each character as it is (the
// plain text of Qt turns line breaks and fixed blanks into others).
inline QString fixtureText(const QTextDocument &d)
{
    QStringList bloecke;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
        bloecke << b.text();
    return bloecke.join(u'\n');
}

inline const QString kFixtureBildName = QStringLiteral("fixture-bild.png");

// A field is ordinary text whose character format carries these properties; the caller inserts the
// visible text with it.
inline QTextCharFormat fixtureFeld(int id, int typ, const QString &daten, const QString &typDaten)
{
    QTextCharFormat f;
    f.setProperty(FeldIdProperty, id);
    f.setProperty(FeldTypProperty, typ);
    f.setProperty(FeldDataProperty, daten);
    f.setProperty(FeldTypeDataProperty, typDaten);
    f.setProperty(FeldEditAttrProperty, 19);
    return f;
}

// The single blue pixel lies off the centre, so a mirrored or turned picture differs from this
// one.
inline QImage fixtureBild()
{
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(QColor(200, 30, 40));
    img.setPixelColor(1, 1, Qt::blue);
    return img;
}

inline void fixtureDokumentFuellen(QTextDocument &d)
{
    // Emptying first makes a second filling give the same text instead of a second copy.
    d.clear();
    d.setProperty(kSeitenBreite, 12240);
    d.setProperty(kSeitenHoehe, 15840);
    // Four different margins, so that two swapped ones show.
    d.setProperty(kRandLinks, 1134);
    d.setProperty(kRandOben, 567);
    d.setProperty(kRandRechts, 850);
    d.setProperty(kRandUnten, 1000);
    QTextCursor c(&d);
    QTextBlockFormat mitte;
    mitte.setAlignment(Qt::AlignHCenter);
    // An empty document already has one block; insertBlock here would leave a blank paragraph on
    // top.
    c.setBlockFormat(mitte);
    QTextCharFormat fett;
    fett.setFontWeight(QFont::Bold);
    fett.setFontPointSize(16);
    c.insertText(QStringLiteral("Predigt über Röm 8"), fett);

    QTextBlockFormat einzug;
    einzug.setLeftMargin(40);
    einzug.setTabPositions({QTextOption::Tab(120, QTextOption::RightTab)});
    c.insertBlock(einzug);
    QTextCharFormat normal;
    c.insertText(QStringLiteral("Normal, "), normal);
    QTextCharFormat kursiv;
    kursiv.setFontItalic(true);
    kursiv.setForeground(QColor(0, 128, 0));
    c.insertText(QStringLiteral("kursiv grün"), kursiv);
    c.insertText(QStringLiteral(", "), normal);
    QTextCharFormat unter;
    unter.setFontUnderline(true);
    c.insertText(QStringLiteral("unterstrichen"), unter);
    c.insertText(QStringLiteral(" \u03bb{x}\\ café €.\t"), normal);
    c.insertText(QStringLiteral("Adressfeld"),
                 fixtureFeld(3, 0, QStringLiteral("adress:Kopf\u00fe1|2|3"), QString()));
    c.insertText(QStringLiteral(" und "), normal);
    c.insertText(QStringLiteral("Joh 3,16"),
                 fixtureFeld(7, 1, QString(), QStringLiteral("\u00fetext://Joh3,16")));

    QTextBlockFormat gerahmt;
    // Three separate bits, together 69.
    gerahmt.setProperty(AbsatzRahmenProperty, 1 | 4 | 64);
    gerahmt.setProperty(AbsatzRahmenBreiteProperty, 40);
    gerahmt.setProperty(AbsatzRahmenAbstandProperty, 60);
    c.insertBlock(gerahmt);
    c.insertText(QStringLiteral("Gerahmt"), normal);
    // A fresh block format ends the frame, which would otherwise go on into the block before the
    // table.
    c.insertBlock(QTextBlockFormat());
    QTextTable *t = c.insertTable(2, 2);
    const QString zellen[2][2] = {{QStringLiteral("Zelle A1"), QStringLiteral("Zelle B1")},
                                  {QStringLiteral("Zelle A2"), QStringLiteral("Zelle B2")}};
    for (int r = 0; r < 2; ++r)
        for (int s = 0; s < 2; ++s)
            t->cellAt(r, s).firstCursorPosition().insertText(zellen[r][s], normal);
    // insertTable left the cursor in the first cell, so it must leave the table before the picture
    // follows.
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("Bild: "), normal);
    d.addResource(QTextDocument::ImageResource, QUrl(kFixtureBildName), fixtureBild());
    QTextImageFormat bild;
    bild.setName(kFixtureBildName);
    // Shown at 32 by 24 although the image has 8 by 6 pixels, so the two sizes can't be confused.
    bild.setWidth(32);
    bild.setHeight(24);
    c.insertImage(bild);
    c.insertText(QStringLiteral(" Ende"), normal);
}
