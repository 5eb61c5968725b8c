#pragma once

#include <QColor>

class QWidget;

// Sets color on every form from root down (all forms of the application
// when root is none). Tool bars that take their colour from their form are
// drawn with a gradient ending in color and hot-track in it; the system
// button face becomes $D6D6D6 there.
void ApplyColor(const QColor &color, QWidget *root = nullptr);
// Sets color on one form and its parent-coloured tool bars.
void ApplyFormColor(QWidget *form, const QColor &color);
