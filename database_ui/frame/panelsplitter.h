#pragma once

#include <QPointer>
#include <QWidget>

// A strip beside a panel that resizes the panel when dragged: a splitter
// that can be shown or hidden on its own, apart from its panel.
class PanelSplitter : public QWidget
{
    Q_OBJECT

public:
    // side: where the panel lies, seen from the strip.
    enum class Side { Left, Right, Above, Below };

    PanelSplitter(QWidget *panel, Side side, QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    bool horizontal() const { return m_side == Side::Left || m_side == Side::Right; }

    QPointer<QWidget> m_panel;
    Side m_side;
    int m_grabbedAt = 0;    // the mouse position at the press, across the strip
    int m_sizeAtGrab = 0;   // the panel's size then
};
