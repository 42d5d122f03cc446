/*
 * Turns rows of a fixed colour table into palettes for the whole application. Names are compared
 * exactly, including case. An unknown name still yields a usable palette, and only the result of
 * applySkin tells the caller about it.
 */
#include "platform/ui/skins.h"

#include <QApplication>
#include <QStyleFactory>

namespace platform {

namespace {
struct Skin {
    const char *name;
    // Colours are written as 0xRRGGBB: 0x2b579a is red 43, green 87, blue 154. QColor ignores the
    // missing alpha and makes them opaque.
    QRgb window, base, text, button, highlight;
};
constexpr Skin kSkins[] = {
    {"Office2016Colorful", 0xf3f3f3, 0xffffff, 0x262626, 0xe6e6e6, 0x2b579a},
    {"Office2016White", 0xffffff, 0xffffff, 0x262626, 0xf5f5f5, 0x2b579a},
    {"Office2016Dark", 0x2d2d30, 0x1e1e1e, 0xe8e8e8, 0x3f3f46, 0x007acc},
    {"Blue", 0xdfe9f5, 0xffffff, 0x15428b, 0xc9d9ed, 0x3d6fb1},
    {"Green", 0xe5f2e0, 0xffffff, 0x1f4d12, 0xd0e6c7, 0x4a8f2e},
};
} // namespace

QStringList skinNames()
{
    QStringList names;
    for (const Skin &s : kSkins)
        names << QString::fromLatin1(s.name);
    return names;
}

QPalette skinPalette(const QString &name)
{
    // The first row serves unknown names, so it should stay the one kDefaultSkin names.
    const Skin *skin = &kSkins[0];
    for (const Skin &s : kSkins)
        if (name == QLatin1String(s.name))
            skin = &s;
    QPalette p;
    p.setColor(QPalette::Window, QColor(skin->window));
    p.setColor(QPalette::Base, QColor(skin->base));
    p.setColor(QPalette::AlternateBase, QColor(skin->window));
    p.setColor(QPalette::Text, QColor(skin->text));
    p.setColor(QPalette::WindowText, QColor(skin->text));
    p.setColor(QPalette::ButtonText, QColor(skin->text));
    p.setColor(QPalette::Button, QColor(skin->button));
    p.setColor(QPalette::Highlight, QColor(skin->highlight));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0xffffe1));
    p.setColor(QPalette::ToolTipText, Qt::black);
    return p;
}

bool applySkin(const QString &name)
{
    const bool known = skinNames().contains(name);
    // The style is set first, as it can bring a palette of its own. If it cannot be created, the
    // present style stays.
    if (auto *style = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(style);
    QApplication::setPalette(skinPalette(known ? name : QString::fromLatin1(kDefaultSkin)));
    return known;
}

} // namespace platform
