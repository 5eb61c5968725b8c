#pragma once

#include <QIcon>

// Tool bar pictures: the desktop theme's icon when there is one, otherwise
// a small drawn picture, so that the format buttons never turn into words.
namespace ToolIcons {

enum class Picture { None, Bold, Italic, Underline, AlignLeft, AlignCenter, AlignRight, Bullets };

QIcon icon(const QString &themeName, Picture fallback = Picture::None);

} // namespace ToolIcons
