#include "shell/ui/learning_check_link.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/program_helpers.h"
#include "shell/ui/main_form_internal.h"
#include "shell/ui/main_form_logic.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

std::function<void(QWidget *Owner, const QString &DateiErgebnisse, const QString &DateiDaten,
                   int Frage, int Abschnitt)>
    GlobalLernzielkontrolleZeigen;

namespace {

// The question file from the work of the link's passage: its own file in the
// work's folders, else a copy of the archive member in the private temporary
// folder under a new name. Empty when the work has none.
QString ausWerk(const TVerweisInfo &Info, bool &Kopie)
{
    Kopie = false;
    if (Info.AufSt.U == 0 || !GlobalBibHandler || !IstSichererModulDateiname(Info.FText))
        return {};
    IWerk *w = GlobalBibHandler->Get_Werk(Info.AufSt.U);
    if (!w)
        return {};
    const QString lose = w->Dateisuchen(Info.FText);
    if (!lose.isEmpty())
        return lose;
    QByteArray daten;
    if (!w->HoleTvzDatei2Stream(Info.FText, daten) || daten.isEmpty())
        return {};
    const QString kopie = LernzielkontrolleTempKopie(daten);
    Kopie = !kopie.isEmpty();
    return kopie;
}

} // namespace

QString LernzielkontrolleTempKopie(const QByteArray &Daten)
{
    const QString temp = main_form::folder(vt2Temp);
    if (temp.isEmpty())
        return {};
    // A new name each time, made by the open itself, so that no other file
    // of that name can be taken over.
    QTemporaryFile f(main_form::appendName(temp, QStringLiteral("$$$XXXXXX.lzk")));
    f.setAutoRemove(false);
    if (!f.open())
        return {};
    if (f.write(Daten) != Daten.size() || !f.flush()) {
        f.remove();
        return {};
    }
    return QFileInfo(f.fileName()).absoluteFilePath();
}

bool LernzielkontrolleOeffnen(QWidget *Owner, const TVerweisInfo &Info)
{
    if (!TVerweisFileInfo::IstFuerLernzielkontrolle(Info.FText))
        return false;
    if (!GlobalLernzielkontrolleZeigen) {
        NochNichtVerfuegbar(QStringLiteral("Die Lernzielkontrolle"), Info.FText);
        return true;
    }
    QString datei = Info.FText;
    bool kopie = false;
    if (!QFileInfo(datei).isFile()) {
        const QString ausModul = ausWerk(Info, kopie);
        if (!ausModul.isEmpty())
            datei = ausModul;
    }
    const QString ergebnisse = main_form::appendName(main_form::folder(vt5Personal),
                                                     QStringLiteral("lzk.ini"));
    GlobalLernzielkontrolleZeigen(Owner, ergebnisse, datei, Info.PosY, Info.PosX);
    // Only the copy made here goes again.
    if (kopie && IstTempDatei(datei))
        QFile::remove(datei);
    return true;
}
