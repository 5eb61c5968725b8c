#include "modules/ratingcolor.h"

#include "foundation/texts.h"

#include <QtGlobal>

QColor RatingColor(const QString &rating)
{
    static const QColor colours[] = {QColor(255, 0, 0), QColor(255, 172, 0), QColor(255, 255, 255),
                                     QColor(157, 255, 157), QColor(0, 255, 0)};
    return colours[qBound(-2, StrToIntLoose(rating), 2) + 2];
}
