#include "database_ui/navigator/naviicons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace {

constexpr int Size = 16;

using Drawing = std::function<void(QPainter &)>;

QPolygonF triangle(bool right, qreal left)
{
    return right ? QPolygonF({QPointF(left, 3), QPointF(left + 7, 8), QPointF(left, 13)})
                 : QPolygonF({QPointF(left + 7, 3), QPointF(left, 8), QPointF(left + 7, 13)});
}

Drawing drawingOf(const QString &name)
{
    if (name == QLatin1String("go-first"))
        return [](QPainter &p) { p.drawRect(QRectF(3, 3, 1.5, 10)); p.drawPolygon(triangle(false, 6)); };
    if (name == QLatin1String("go-previous"))
        return [](QPainter &p) { p.drawPolygon(triangle(false, 4.5)); };
    if (name == QLatin1String("go-next"))
        return [](QPainter &p) { p.drawPolygon(triangle(true, 4.5)); };
    if (name == QLatin1String("go-last"))
        return [](QPainter &p) { p.drawPolygon(triangle(true, 3)); p.drawRect(QRectF(11.5, 3, 1.5, 10)); };
    if (name == QLatin1String("list-add"))
        return [](QPainter &p) { p.drawRect(QRectF(7, 3, 2, 10)); p.drawRect(QRectF(3, 7, 10, 2)); };
    if (name == QLatin1String("list-remove"))
        return [](QPainter &p) { p.drawRect(QRectF(3, 7, 10, 2)); };
    if (name == QLatin1String("edit-find"))
        return [](QPainter &p) {
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(2.5, 2.5, 8, 8));
            p.drawLine(QPointF(9.5, 9.5), QPointF(13.5, 13.5));
        };
    if (name == QLatin1String("view-filter"))
        return [](QPainter &p) { p.drawPolygon(QPolygonF({QPointF(2, 3), QPointF(14, 3), QPointF(9, 8), QPointF(9, 13), QPointF(7, 13), QPointF(7, 8)})); };
    if (name == QLatin1String("edit-clear"))
        return [](QPainter &p) { p.drawLine(QPointF(4, 4), QPointF(12, 12)); p.drawLine(QPointF(12, 4), QPointF(4, 12)); };
    if (name == QLatin1String("view-refresh"))
        return [](QPainter &p) {
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(3, 3, 10, 10), 90 * 16, 270 * 16);
            p.setBrush(p.pen().color());
            p.drawPolygon(QPolygonF({QPointF(8, 1), QPointF(11, 3), QPointF(8, 5)}));
        };
    if (name == QLatin1String("document-save"))
        return [](QPainter &p) {
            p.setBrush(Qt::NoBrush);
            p.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(7, 12), QPointF(13, 4)}));
        };
    if (name == QLatin1String("edit-undo"))
        return [](QPainter &p) {
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(4, 4, 9, 9), 0, 200 * 16);
            p.setBrush(p.pen().color());
            p.drawPolygon(QPolygonF({QPointF(2, 7), QPointF(6, 7), QPointF(4, 11)}));
        };
    return {};
}

} // namespace

QIcon naviIcon(const QString &themeName)
{
    const QIcon themed = QIcon::fromTheme(themeName);
    if (!themed.isNull())
        return themed;
    const Drawing drawing = drawingOf(themeName);
    if (!drawing)
        return QIcon();
    QPixmap picture(Size, Size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x30, 0x4a, 0x70);
    painter.setPen(QPen(ink, 1.5));
    painter.setBrush(ink);
    drawing(painter);
    painter.end();
    return QIcon(picture);
}
