/*
 * Turns engine fonts into Qt fonts and measures text with them in whole pixels. SetFont() only
 * stores the font and drops the old metrics; the first measurement after it builds new ones, which
 * later calls share until another font is selected. Separately, font files are added to the
 * application's database, each path once per run.
 */
#include "platform/ui/qt_font_metrics.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QSet>
#include <cmath>

namespace platform {

namespace {

// A damaged settings file can hold any size; beyond this the font engine
// would only spend memory.
constexpr int kMaxFontSize = 2000;

// Each result is rounded on its own, so the widths of single characters need not add up to that of
// the text: three of 5.4 give 5 + 5 + 5 = 15, the whole 16.2 gives 16.
int32_t toPixels(qreal v) { return int32_t(std::lround(v)); }

} // namespace

QFont toQFont(const TFont &Font)
{
    QFont f;
    if (!Font.Name.isEmpty())
        f.setFamily(Font.Name);
    // Positive sizes are points, negative ones pixels (-12 gives 12 pixels), and 0 keeps Qt's
    // default size. The limit is tested before the sign is turned.
    if (Font.Size > 0)
        f.setPointSize(Font.Size > kMaxFontSize ? kMaxFontSize : Font.Size);
    else if (Font.Size < 0)
        f.setPixelSize(Font.Size < -kMaxFontSize ? kMaxFontSize : -Font.Size);
    f.setBold(Font.Style & fsBold);
    f.setItalic(Font.Style & fsItalic);
    f.setUnderline(Font.Style & fsUnderline);
    f.setStrikeOut(Font.Style & fsStrikeOut);
    if (Font.Pitch == fpFixed)
        f.setFixedPitch(true);
    return f;
}

QtFontCanvas::QtFontCanvas(QPaintDevice *Device) : FDevice(Device) {}

const QFontMetricsF &QtFontCanvas::metrics() const
{
    if (!FMetrics) {
        const QFont f = FFont ? toQFont(*FFont) : QFont();
        if (FDevice)
            FMetrics.emplace(f, FDevice);
        else
            FMetrics.emplace(f);
    }
    return *FMetrics;
}

void QtFontCanvas::SetFont(const TFont &Font)
{
    // Layout selects the same font again and again; keep its metrics.
    if (FFont && *FFont == Font)
        return;
    FFont = Font;
    FMetrics.reset();
}

TTextMetrics QtFontCanvas::GetTextMetrics()
{
    const QFontMetricsF &m = metrics();
    return {toPixels(m.height()), toPixels(m.ascent()), toPixels(m.averageCharWidth())};
}

int32_t QtFontCanvas::CharWidth(char16_t Code)
{
    return toPixels(metrics().horizontalAdvance(QChar(Code)));
}

int32_t QtFontCanvas::TextWidth(const QString &Text)
{
    return toPixels(metrics().horizontalAdvance(Text));
}

QStringList registerApplicationFonts(const QStringList &Folders)
{
    static QSet<QString> registered;
    QStringList families;
    for (const QString &folder : Folders) {
        if (folder.isEmpty())
            continue;
        const QDir dir(folder);
        const QFileInfoList files = dir.entryInfoList(
            {QStringLiteral("*.ttf"), QStringLiteral("*.otf"), QStringLiteral("*.ttc")},
            QDir::Files | QDir::Readable, QDir::Name);
        for (const QFileInfo &fi : files) {
            // Resolves links, so a file reached through two folders is added once.
            const QString path = fi.canonicalFilePath();
            if (path.isEmpty() || registered.contains(path))
                continue;
            // Entered before the attempt, so a file that Qt rejects is not tried again.
            registered.insert(path);
            const int id = QFontDatabase::addApplicationFont(path);
            if (id >= 0)
                families += QFontDatabase::applicationFontFamilies(id);
        }
    }
    return families;
}

} // namespace platform
