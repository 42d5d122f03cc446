// A document written as a user writes it: a passage from a text window into a
// new word-processor window, a field added, saved as ".txm", closed, opened
// again with its field, and exported as RTF that LibreOffice opens.

#include "tests/wordproc/word_processor_fixture.h"

#include <QProcess>
#include <QStandardPaths>

using namespace textverarbeitung;

namespace {

class Rundweg : public Textverarbeitung {};

// Converts the file to plain text with LibreOffice headless, in a profile of
// its own; the text, empty when the conversion failed.
QString mitLibreOfficeAlsText(const QString &Datei, const QString &Ordner)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    EXPECT_FALSE(soffice.isEmpty()) << "LibreOffice (libreoffice-writer-nogui) is not installed";
    if (soffice.isEmpty())
        return QString();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(soffice,
            {QStringLiteral("-env:UserInstallation=file://") + Ordner + QStringLiteral("/profil"),
             QStringLiteral("--headless"), QStringLiteral("--convert-to"),
             QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"),
             Ordner + QStringLiteral("/aus"), Datei});
    EXPECT_TRUE(p.waitForFinished(180000)) << p.readAll().toStdString();
    EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    QFile f(Ordner + QStringLiteral("/aus/") + QFileInfo(Datei).completeBaseName()
            + QStringLiteral(".txt"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

} // namespace

TEST_F(Rundweg, APassageFromATextWindowIsSavedReopenedWithItsFieldAndExportedAsRtf)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    eingeben(QStringLiteral("Joh 3,16"));
    const auto anzeigenListe = anzeigen(mf);
    ASSERT_EQ(anzeigenListe.size(), 1);
    TVeskAction *uebergeben = anzeigenListe[0]->GetWgActionhandler()->Find(
        QStringLiteral("AcBZurInternenTextv"));
    ASSERT_NE(uebergeben, nullptr);
    uebergeben->OnExecute(uebergeben);
    processPendingEvents();
    auto *t = dynamic_cast<TWidgetTextverarbeitung *>(mf.ErstesTextvFenster(true));
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->TX->Text().contains(QStringLiteral("Johannes 3,16 Wort")))
        << t->TX->Text().toStdString();

    // A search field at the end of the document.
    t->TX->SetSelStart(t->TX->Text().size());
    t->TX->SetSelText(QStringLiteral("\nLied: "));
    const int id = suchfeld(*t->TX, QStringLiteral("(Eingangslied)"),
                            QStringLiteral("FeldSuche_1_1"), QStringLiteral("$T|%b=Eingangslied"));
    ASSERT_NE(id, 0);
    EXPECT_TRUE(t->Dirty);

    const QString txm = personal() + QStringLiteral("/Gottesdienst.txm");
    dateiDialog->Antworten.push_back({personal() + QStringLiteral("/Gottesdienst"), 0});
    t->Speichern();
    EXPECT_EQ(t->GetDateiname(), txm);
    EXPECT_FALSE(t->Dirty);
    ASSERT_TRUE(QFileInfo::exists(txm));
    QPointer<TWidgetTextverarbeitung> weg = t;
    t->WgHost()->close();
    processPendingEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(weg.isNull());

    TWidgetTextverarbeitung *r = oeffnen(mf, txm, 4);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetDateiname(), txm);
    EXPECT_TRUE(r->TX->Text().contains(QStringLiteral("Johannes 3,16 Wort")));
    const int wieder = r->TX->FieldNext(0);
    ASSERT_NE(wieder, 0);
    suchfeldPruefen(*r->TX, wieder, QStringLiteral("FeldSuche_1_1"),
                    QStringLiteral("$T|%b=Eingangslied"));
    r->TX->SetFieldCurrent(wieder);
    EXPECT_EQ(r->TX->FieldText(), QStringLiteral("(Eingangslied)"));
    EXPECT_EQ(r->TX->FieldNext(wieder), 0);

    // Exported as RTF (the fifth filter) and read by LibreOffice.
    const QString rtf = personal() + QStringLiteral("/Gottesdienst.rtf");
    dateiDialog->Antworten.push_back({personal() + QStringLiteral("/Gottesdienst"), 4});
    r->SpeichernUnter();
    ASSERT_EQ(r->GetDateiname(), rtf);
    ASSERT_TRUE(QFileInfo::exists(rtf));
    const QString text = mitLibreOfficeAlsText(rtf, dir.path());
    EXPECT_TRUE(text.contains(QStringLiteral("Johannes 3,16 Wort"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Lied: (Eingangslied)"))) << text.toStdString();
}
