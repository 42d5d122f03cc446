// What LibreOffice reads from the RTF and DOCX files the word processor
// writes: the text of every paragraph, table cell and field.
#include "tests/support/test_application.h"
#include "tests/wordproc/word_document_fixture.h"
#include "wordproc/ui/docx_writer.h"
#include "wordproc/ui/rtf_document.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>

#include <map>

namespace {

// Comparing the count with the size makes a short write fail as well; the file is closed when f
// goes out of scope.
bool schreibeDatei(const QString &name, const QByteArray &daten)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly) && f.write(daten) == daten.size();
}

// LibreOffice's plain text of each file, converted in one headless run with a
// profile of its own, so that runs side by side do not meet.
std::map<QString, QString> libreOfficeText(const QTemporaryDir &dir, const QStringList &dateien,
                                           QString &fehler)
{
    std::map<QString, QString> texte;
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        fehler = QStringLiteral("LibreOffice (soffice) is not installed");
        return texte;
    }
    const QString aus = dir.filePath(QStringLiteral("text"));
    QStringList args = {QStringLiteral("-env:UserInstallation=file://") + dir.path()
                            + QStringLiteral("/lo"),
                        QStringLiteral("--headless"),
                        QStringLiteral("--norestore"),
                        QStringLiteral("--convert-to"),
                        QStringLiteral("txt:Text (encoded):UTF8"),
                        QStringLiteral("--outdir"),
                        aus};
    for (const QString &d : dateien)
        args << dir.filePath(d);
    QProcess p;
    // Error output joins the normal output, so the readAll calls below can put both into the
    // message.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(soffice, args);
    // The limit is ten minutes, in milliseconds. The wait also returns false when the process
    // could not be started, so that case ends here too.
    if (!p.waitForFinished(600000)) {
        p.kill();
        // Waits for the killed process to end, so that its remaining output can be read and p is
        // not destroyed while it still runs.
        p.waitForFinished();
        fehler = QStringLiteral("soffice did not finish: ") + QString::fromLocal8Bit(p.readAll());
        return texte;
    }
    for (const QString &d : dateien) {
        QFile t(aus + u'/' + d.section(u'.', 0, 0) + QStringLiteral(".txt"));
        if (t.open(QIODevice::ReadOnly))
            texte[d] = QString::fromUtf8(t.readAll());
    }
    // A file that could not be opened has no entry in the map, so a smaller map means missing
    // output. Callers must look at fehler before they use at() on the result.
    if (texte.size() != size_t(dateien.size()))
        fehler = QStringLiteral("soffice wrote no text: ") + QString::fromLocal8Bit(p.readAll());
    return texte;
}

// The text as lines without their blanks at the ends and without empty lines.
QStringList zeilen(const QString &text)
{
    QStringList out;
    for (QString z : text.split(u'\n')) {
        // The byte order mark does not count as white space, so trimmed() would stop at it. It has
        // to go first, or a line holding nothing else would not be seen as empty.
        z.remove(u'\uFEFF');
        z = z.trimmed();
        if (!z.isEmpty())
            out << z;
    }
    return out;
}

TEST(LibreOfficeCheck, ReadsTheTextAndFieldsOfWrittenRtfAndDocx)
{
    testApplication();
    QTextDocument d;
    fixtureDokumentFuellen(d);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray docx;
    ASSERT_TRUE(DocxSchreiben(d, docx));
    ASSERT_TRUE(schreibeDatei(dir.filePath(QStringLiteral("brief.rtf")), RtfSchreiben(d)));
    ASSERT_TRUE(schreibeDatei(dir.filePath(QStringLiteral("brief.docx")), docx));
    // The selection of one field alone, as the control hands it on.
    const int feld = int(d.toPlainText().indexOf(QStringLiteral("Adressfeld")));
    // "Adressfeld" has ten characters, so the range from feld to feld + 10 covers exactly the
    // field's text.
    ASSERT_TRUE(schreibeDatei(dir.filePath(QStringLiteral("auswahl.rtf")),
                              RtfSchreiben(d, feld, feld + 10)));

    QString fehler;
    const auto texte = libreOfficeText(
        dir,
        {QStringLiteral("brief.rtf"), QStringLiteral("brief.docx"), QStringLiteral("auswahl.rtf")},
        fehler);
    // Has to stop the test here: texte.at() below throws for a name without an entry.
    ASSERT_TRUE(fehler.isEmpty()) << fehler.toStdString();

    // The table is expected row by row, one line for each cell: A1, B1, then A2, B2. The last line
    // keeps two blanks in a row, one from each side of the picture.
    const QStringList erwartet = {
        QStringLiteral("Predigt über Röm 8"),
        QStringLiteral("Normal, kursiv grün, unterstrichen \u03bb{x}\\ café €.\tAdressfeld und "
                       "Joh 3,16"),
        QStringLiteral("Gerahmt"),
        QStringLiteral("Zelle A1"),
        QStringLiteral("Zelle B1"),
        QStringLiteral("Zelle A2"),
        QStringLiteral("Zelle B2"),
        QStringLiteral("Bild:  Ende"),
    };
    for (const QString &datei : {QStringLiteral("brief.rtf"), QStringLiteral("brief.docx")}) {
        QStringList gelesen = zeilen(texte.at(datei));
        // U+FFFC is the character that stands for an embedded object in text. Whether the
        // converter writes one for the picture does not matter once it is removed, and the blanks
        // around it remain.
        for (QString &z : gelesen)
            z.remove(u'\uFFFC');
        EXPECT_EQ(gelesen, erwartet) << datei.toStdString() << ":\n"
                                     << texte.at(datei).toStdString();
    }
    EXPECT_EQ(zeilen(texte.at(QStringLiteral("auswahl.rtf"))),
              QStringList{QStringLiteral("Adressfeld")});
}

} // namespace
