#pragma once
// The services of the text engine that core's own code needs. Core sits
// below the engine, so it reaches them through these hooks, which the engine
// installs at start-up (installTextEngineServices, textengine/works/
// engine_services.h). Until then each does nothing: the stream, the kind or
// the descriptors stay as they are, and no component is copied.

#include <QByteArray>
#include <QString>

#include <functional>

struct TDateiArt;
class IVeskIni;

// TvzDataLesen: an entry of the program data archive "Tavro.tvz".
extern std::function<void(const QString &Name, QByteArray &Stream)> GlobalTvzDataLesen;
// DateiArtAnhandExtension: the document kind of a file name.
extern std::function<void(const QString &FileName, TDateiArt &Art)> GlobalDateiArtAnhandExtension;
// TKomponenteFileHelper::CopyComponent: copies a component's files; True when
// at least one was copied.
extern std::function<bool(const QString &ASourceDir, const QString &ADestDir,
                          const QString &AKompName)>
    GlobalCopyComponent;
// ReadTextausgaben and WriteTextausgaben: the user-defined text editions of
// section [Textausgaben], which edit the engine's work descriptors; called by
// TKnfData::ReadFromIni and TKnfData::WriteToIni at their places.
extern std::function<void(const QString &IniName)> GlobalReadTextausgaben;
extern std::function<void(IVeskIni &WIni)> GlobalWriteTextausgaben;
