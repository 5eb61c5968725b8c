#pragma once

#include <QFrame>
#include <QList>

class QTextEdit;

// A draggable indent marker of the ruler. x positions are in the marker's
// own coordinates, as its mouse events give them.
class RulerMarker : public QWidget
{
    Q_OBJECT

public:
    enum class Shape { PointingDown, PointingUp };

    RulerMarker(const QString &name, int width, Shape shape, QWidget *parent);

signals:
    void pressed(int x);
    void moved(int x);
    void released();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Shape m_shape;
};

// The 26-pixel strip above the text with tick marks at the text box's tab
// stops, the three indent markers and the ruler line.
class RtfRuler : public QFrame
{
    Q_OBJECT

public:
    static constexpr int Height = 26;
    static constexpr int TickCount = 100;

    explicit RtfRuler(QWidget *parent = nullptr);

    RulerMarker *firstInd() const { return m_firstInd; }
    RulerMarker *leftInd() const { return m_leftInd; }
    RulerMarker *rightInd() const { return m_rightInd; }
    QFrame *rulerLine() const { return m_rulerLine; }

    // Tick positions follow the tab stops of editor.
    void buildTicks(const QTextEdit *editor);
    const QList<int> &ticks() const { return m_ticks; }

signals:
    void resized();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    RulerMarker *m_firstInd;
    RulerMarker *m_leftInd;
    RulerMarker *m_rightInd;
    QFrame *m_rulerLine;
    QList<int> m_ticks;
};
