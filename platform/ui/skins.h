#pragma once
// Skins: named palettes applied to the whole application.
#include <QPalette>
#include <QStringList>

namespace platform {

QStringList skinNames();
// The palette of a named skin; the default skin for an unknown name.
QPalette skinPalette(const QString &name);
// Applies the skin to the application; false for an unknown name.
bool applySkin(const QString &name);
inline constexpr const char *kDefaultSkin = "Office2016Colorful";

} // namespace platform
