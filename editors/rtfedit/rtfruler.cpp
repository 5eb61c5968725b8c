#include "editors/rtfedit/rtfruler.h"

#include "editors/rtfedit/rulerarithmetic.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QTextEdit>

RulerMarker::RulerMarker(const QString &name, int width, Shape shape, QWidget *parent)
    : QWidget(parent)
    , m_shape(shape)
{
    setObjectName(name);
    setFixedSize(width, 9);
    setCursor(Qt::SizeHorCursor);
}

void RulerMarker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setBrush(palette().color(QPalette::Button));
    const int w = width() - 1;
    const int h = height() - 1;
    QPolygon triangle;
    if (m_shape == Shape::PointingDown)
        triangle << QPoint(0, 0) << QPoint(w, 0) << QPoint(w / 2, h);
    else
        triangle << QPoint(w / 2, 0) << QPoint(w, h) << QPoint(0, h);
    painter.drawPolygon(triangle);
}

void RulerMarker::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit pressed(qRound(event->position().x()));
}

void RulerMarker::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        emit moved(qRound(event->position().x()));
}

void RulerMarker::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit released();
}

RtfRuler::RtfRuler(QWidget *parent)
    : QFrame(parent)
    , m_firstInd(new RulerMarker(QStringLiteral("FirstInd"), 10, RulerMarker::Shape::PointingDown, this))
    , m_leftInd(new RulerMarker(QStringLiteral("LeftInd"), 10, RulerMarker::Shape::PointingUp, this))
    , m_rightInd(new RulerMarker(QStringLiteral("RightInd"), 9, RulerMarker::Shape::PointingUp, this))
    , m_rulerLine(new QFrame(this))
{
    setObjectName(QStringLiteral("Ruler"));
    setFixedHeight(Height);
    setFrameShape(QFrame::NoFrame);
    m_firstInd->move(RulerArithmetic::firstMarkerLeft(0), 1);
    m_leftInd->move(RulerArithmetic::leftMarkerLeft(0, 0), 11);
    m_rightInd->move(0, 11);
    m_rulerLine->setObjectName(QStringLiteral("RulerLine"));
    m_rulerLine->setFrameShape(QFrame::HLine);
    m_rulerLine->setFrameShadow(QFrame::Sunken);
    m_rulerLine->setGeometry(RulerArithmetic::LeftOffset, Height - 4, 0, 2);
}

void RtfRuler::buildTicks(const QTextEdit *editor)
{
    m_ticks.clear();
    const double step = editor->tabStopDistance() > 0 ? editor->tabStopDistance() : 80;
    for (int i = 1; i <= TickCount; ++i)
        m_ticks.append(RulerArithmetic::Gutter + qRound(i * step));
    update();
}

void RtfRuler::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    for (const int x : std::as_const(m_ticks)) {
        if (x >= width())
            break;
        painter.drawLine(x, 4, x, Height - 8);
    }
}

void RtfRuler::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    emit resized();
}
