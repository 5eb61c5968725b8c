#pragma once

#include <QIcon>
#include <QString>

// The icon of the desktop's theme by its freedesktop name, or a small one
// drawn here for the navigator's record commands when the theme lacks it;
// null for names without a drawing.
QIcon naviIcon(const QString &themeName);
