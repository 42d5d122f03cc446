/*
 * Answers calls made on a slot that holds no work. The methods here record feKeinWerk through one
 * helper and hand back a neutral value: false, 0 or something empty. Arguments passed by reference
 * stay as the caller left them, so the last error is what tells a failed call from a real result.
 */
#include "textengine/works/null_work.h"

#include "core/vocabulary/last_error.h"
#include "core/vocabulary/work_catalogue.h"

namespace {

void noWork() { SetzeFehlerNeu(feKeinWerk); }

} // namespace

PBibDesc TNullBibel::GetDesc()
{
    noWork();
    // Catalogue entry 0 serves as the description, so GlobalDescHandler must be set up before this
    // is called.
    return GlobalDescHandler->HoleBibDesc(0);
}

void TNullBibel::Free() { noWork(); }

bool TNullBibel::CheckUnzipper(const QString &, bool)
{
    noWork();
    return false;
}
bool TNullBibel::HoleTvzDatei2StreamNF(const QString &, bool, QByteArray &)
{
    // Stream keeps its old content; a caller that reuses a buffer must look at the result before
    // reading it.
    noWork();
    return false;
}
QString TNullBibel::HoleTvzDatei(const QString &, const QString &, bool)
{
    noWork();
    return {};
}
bool TNullBibel::IstTvzDateiBig(const QString &, bool)
{
    noWork();
    return false;
}
QByteArray TNullBibel::BigTvzInfo(TBigTvzInfo)
{
    noWork();
    return {};
}
bool TNullBibel::HoleTvzDatei2Stream(const QString &, QByteArray &)
{
    noWork();
    return false;
}
QString TNullBibel::DateiExtSuchen(const QString &)
{
    noWork();
    return {};
}
int32_t TNullBibel::VersAbstand(const TStelle &, const TStelle &)
{
    // The 0 is no real distance: two different passages give it too, and only the error shows that
    // nothing was measured.
    noWork();
    return 0;
}
QString TNullBibel::KategorieSuchstringUeberarbeiten(const QString &, uint8_t)
{
    noWork();
    return {};
}
QString TNullBibel::Dateisuchen(const QString &)
{
    noWork();
    return {};
}
void TNullBibel::BawUpAnsiString(QByteArray &) { noWork(); }
int32_t TNullBibel::GetBibNr()
{
    noWork();
    return 0;
}
QByteArray TNullBibel::Grundformen(const QByteArray &)
{
    noWork();
    return {};
}
void TNullBibel::BawUpString(QByteArray &) { noWork(); }
void TNullBibel::BawUpString(QString &) { noWork(); }
QString TNullBibel::HoleKompname()
{
    noWork();
    return {};
}
void TNullBibel::FirstStelle(TStelle &) { noWork(); }
// Daten is not emptied, so text from an earlier call would still be in it afterwards.
void TNullBibel::HoleStelleInhaltEinzelA(TTextAnsi &, const TStelle &) { noWork(); }
void TNullBibel::HoleStelleInhaltEinzelU(TTextUni &, const TStelle &) { noWork(); }
void TNullBibel::HoleAktVerweisUni(const TTextUni &, TVerweisInfo &, int, int, int, char)
{
    noWork();
}
void TNullBibel::FirstBuch(TStelle &) { noWork(); }
void TNullBibel::LastBuch(TStelle &) { noWork(); }
void TNullBibel::NextBuch(TStelle &) { noWork(); }
void TNullBibel::PrevBuch(TStelle &) { noWork(); }
void TNullBibel::NextKapitel(TStelle &) { noWork(); }
void TNullBibel::PrevKapitel(TStelle &) { noWork(); }
void TNullBibel::FirstKapitel(TStelle &) { noWork(); }
void TNullBibel::LastKapitel(TStelle &) { noWork(); }
void TNullBibel::FirstVers(TStelle &) { noWork(); }
void TNullBibel::LastVers(TStelle &) { noWork(); }
// St does not move here, nor in the other stepping methods, so a loop that runs until the passage
// changes or passes an end must also check the last error.
void TNullBibel::NextVers(TStelle &) { noWork(); }
void TNullBibel::PrevVers(TStelle &) { noWork(); }
