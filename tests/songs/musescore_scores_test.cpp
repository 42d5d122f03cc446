// MusicXML written by a real notation program: MuseScore 3's demonstration
// scores, exported headless, open as another melody in the song window with
// their notes, bars and the song's verses.
#include "tests/songs/window_fixture.h"

#include <QDirIterator>
#include <QFileInfo>

namespace liedfenster {
namespace {

// Looks for directories directly below /usr/share whose name starts with mscore3 and lists the
// scores in their demos folder. Without such a folder the list is empty, and the test stops at its
// count.
QStringList demoPartituren()
{
    QStringList r;
    QDirIterator it(QStringLiteral("/usr/share"), {QStringLiteral("mscore3*")}, QDir::Dirs);
    while (it.hasNext()) {
        const QDir demos(it.next() + QStringLiteral("/demos"));
        for (const QFileInfo &f :
             demos.entryInfoList({QStringLiteral("*.mscz"), QStringLiteral("*.mscx")}, QDir::Files))
            r << f.absoluteFilePath();
    }
    return r;
}

TEST_F(LiedFenster, MuseScoreDemonstrationScoresOpenWithNotesBarsAndVerses)
{
    const QStringList demos = demoPartituren();
    ASSERT_GE(demos.size(), 3) << "musescore3 with its demonstration scores is needed";
    // One window serves the whole loop, so each score replaces the one before it.
    TWidgetLied &l = oeffne(QStringLiteral("1"));
    ASSERT_TRUE(l.Running);
    for (const QString &demo : demos) {
        const QString xml = dir.filePath(QFileInfo(demo).completeBaseName()
                                         + QStringLiteral(".xml"));
        // MuseScore picks the export format by the suffix of the target, here .xml.
        werkzeug(QStringLiteral("mscore3"), {QStringLiteral("-o"), xml, demo});
        // A missing file has size 0, so a failed export ends the test here and isn't blamed on the
        // import.
        ASSERT_TRUE(QFileInfo(xml).size() > 1000) << xml.toStdString();
        l.AcBLAndereMelodie(QStringLiteral("1|") + xml);
        EXPECT_EQ(HoleFehler(), 0) << demo.toStdString();
        EXPECT_EQ(l.CapDatei, QFileInfo(xml).fileName());
        EXPECT_EQ(l.LiedEditView->Error, "") << demo.toStdString();
        const TLiedImFertigFormat &L = *l.LRV->LiedImFertigFormat;
        ASSERT_NE(L.SteuerStream(), nullptr) << demo.toStdString();
        // Items with a bar line type other than 0 count as bars.
        int takte = 0;
        for (int c = 0; c < L.SteuerStream()->Count(); ++c)
            takte += L.SteuerStream()->GetItems(c)->Taktstrich.TsTyp != 0;
        EXPECT_GT(takte, 8) << demo.toStdString();
        EXPECT_GE(notenStreams(L), 1) << demo.toStdString();
        int noten = 0;
        // Slots start at 1 and may be empty. A chord adds all its notes.
        for (int s = 1; s <= kLastSongSlot; ++s)
            if (TNotenStream *n = L.NotenStreamIn(s))
                for (int c = 0; c < n->Count(); ++c)
                    noten += n->GetItems(c)->NotenAnzahl;
        EXPECT_GT(noten, 50) << demo.toStdString();
        EXPECT_GE(textStreams(L), 1) << demo.toStdString();
        EXPECT_GT(l.LRV->LiedIni->PtrDaDimensions()->YSize, 2000) << demo.toStdString();
        // The window paints it.
        const QImage bild = l.LiedEditView->grab().toImage();
        EXPECT_FALSE(bild.isNull());
        EXPECT_TRUE(l.LiedEditView->DrawDone);
    }
    // Back to the song's own melody.
    l.AcBLAndereMelodie(QString());
    EXPECT_EQ(l.CapDatei, QStringLiteral("WT001.xml"));
}

} // namespace
} // namespace liedfenster
