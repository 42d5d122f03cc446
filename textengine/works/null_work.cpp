#include "textengine/works/null_work.h"

#include "core/vocabulary/last_error.h"
#include "core/vocabulary/work_catalogue.h"

namespace {

void keinWerk()
{
    SetzeFehlerNeu(feKeinWerk);
}

} // namespace

PBibDesc TNullBibel::GetDesc()
{
    keinWerk();
    return GlobalDescHandler->HoleBibDesc(0);
}

void TNullBibel::Free() { keinWerk(); }

bool TNullBibel::CheckUnzipper(const QString &, bool) { keinWerk(); return false; }
bool TNullBibel::HoleTvzDatei2StreamNF(const QString &, bool, QByteArray &) { keinWerk(); return false; }
QString TNullBibel::HoleTvzDatei(const QString &, const QString &, bool) { keinWerk(); return {}; }
bool TNullBibel::IstTvzDateiBig(const QString &, bool) { keinWerk(); return false; }
QByteArray TNullBibel::BigTvzInfo(TBigTvzInfo) { keinWerk(); return {}; }
bool TNullBibel::HoleTvzDatei2Stream(const QString &, QByteArray &) { keinWerk(); return false; }
QString TNullBibel::DateiExtSuchen(const QString &) { keinWerk(); return {}; }
int32_t TNullBibel::VersAbstand(const TStelle &, const TStelle &) { keinWerk(); return 0; }
QString TNullBibel::KategorieSuchstringUeberarbeiten(const QString &, uint8_t) { keinWerk(); return {}; }
QString TNullBibel::Dateisuchen(const QString &) { keinWerk(); return {}; }
void TNullBibel::BawUpAnsiString(QByteArray &) { keinWerk(); }
int32_t TNullBibel::GetBibNr() { keinWerk(); return 0; }
QByteArray TNullBibel::Grundformen(const QByteArray &) { keinWerk(); return {}; }
void TNullBibel::BawUpString(QByteArray &) { keinWerk(); }
void TNullBibel::BawUpString(QString &) { keinWerk(); }
QString TNullBibel::HoleKompname() { keinWerk(); return {}; }
void TNullBibel::FirstStelle(TStelle &) { keinWerk(); }
void TNullBibel::HoleStelleInhaltEinzelA(TTextAnsi &, const TStelle &) { keinWerk(); }
void TNullBibel::HoleStelleInhaltEinzelU(TTextUni &, const TStelle &) { keinWerk(); }
void TNullBibel::HoleAktVerweisUni(const TTextUni &, TVerweisInfo &, int, int, int, char) { keinWerk(); }
void TNullBibel::FirstBuch(TStelle &) { keinWerk(); }
void TNullBibel::LastBuch(TStelle &) { keinWerk(); }
void TNullBibel::NextBuch(TStelle &) { keinWerk(); }
void TNullBibel::PrevBuch(TStelle &) { keinWerk(); }
void TNullBibel::NextKapitel(TStelle &) { keinWerk(); }
void TNullBibel::PrevKapitel(TStelle &) { keinWerk(); }
void TNullBibel::FirstKapitel(TStelle &) { keinWerk(); }
void TNullBibel::LastKapitel(TStelle &) { keinWerk(); }
void TNullBibel::FirstVers(TStelle &) { keinWerk(); }
void TNullBibel::LastVers(TStelle &) { keinWerk(); }
void TNullBibel::NextVers(TStelle &) { keinWerk(); }
void TNullBibel::PrevVers(TStelle &) { keinWerk(); }
