#pragma once
// The font canvas of the program on Qt: measures with QFontMetricsF on the
// screen or on a given paint device, and the registration of the fonts the
// program ships or installs with components in the application's font
// database (never system-wide).

#include "platform/font_metrics.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>
#include <optional>

class QPaintDevice;

namespace platform {

// The Qt font of an engine font. The character set has no counterpart and
// is left out.
QFont toQFont(const TFont &Font);

class QtFontCanvas : public IFontCanvas {
public:
    // Measures for the device when one is given (it must outlive the
    // canvas), else for the screen. Needs a QGuiApplication.
    explicit QtFontCanvas(QPaintDevice *Device = nullptr);

    void SetFont(const TFont &Font) override;
    TTextMetrics GetTextMetrics() override;
    int32_t CharWidth(char16_t Code) override;
    int32_t TextWidth(const QString &Text) override;

    // The Qt font selected last (the application default before any).
    QFont currentFont() const { return FFont ? toQFont(*FFont) : QFont(); }

private:
    const QFontMetricsF &metrics() const;

    QPaintDevice *FDevice;
    std::optional<TFont> FFont;
    mutable std::optional<QFontMetricsF> FMetrics;
};

// Adds every font file (.ttf, .otf, .ttc, any case) of the folders to the
// application's font database, each file once per run; returns the families
// added by this call. Missing folders and unreadable files are skipped.
QStringList registerApplicationFonts(const QStringList &Folders);

} // namespace platform
