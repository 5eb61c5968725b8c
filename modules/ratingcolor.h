#pragma once

#include <QColor>
#include <QString>

// The colour of the label "Rating" for the text of a rating box: the value
// read loosely and clamped to -2..2, from red over white to green.
QColor RatingColor(const QString &rating);
