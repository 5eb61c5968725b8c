#include "database_ui/frame/panelsplitter.h"

#include <QMouseEvent>

PanelSplitter::PanelSplitter(QWidget *panel, Side side, QWidget *parent) : QWidget(parent), m_panel(panel), m_side(side)
{
    constexpr int Thickness = 5;
    if (horizontal()) {
        setFixedWidth(Thickness);
        setCursor(Qt::SplitHCursor);
    } else {
        setFixedHeight(Thickness);
        setCursor(Qt::SplitVCursor);
    }
}

void PanelSplitter::mousePressEvent(QMouseEvent *event)
{
    if (!m_panel)
        return;
    const QPoint at = event->globalPosition().toPoint();
    m_grabbedAt = horizontal() ? at.x() : at.y();
    m_sizeAtGrab = horizontal() ? m_panel->width() : m_panel->height();
}

void PanelSplitter::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_panel || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = event->globalPosition().toPoint();
    const int moved = (horizontal() ? at.x() : at.y()) - m_grabbedAt;
    // Moving away from the panel makes it larger.
    const bool panelBefore = m_side == Side::Left || m_side == Side::Above;
    const int size = qMax(0, m_sizeAtGrab + (panelBefore ? moved : -moved));
    if (horizontal())
        m_panel->setFixedWidth(size);
    else
        m_panel->setFixedHeight(size);
}
