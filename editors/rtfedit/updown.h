#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// Up and down arrows that step the whole number in a buddy edit box within
// a range, starting from the number the box shows.
class UpDown : public QWidget
{
    Q_OBJECT

public:
    UpDown(QLineEdit *buddy, int minimum, int maximum, int position, QWidget *parent = nullptr);

    int position() const { return m_position; }
    void step(int delta);

private:
    QLineEdit *m_buddy;
    int m_minimum;
    int m_maximum;
    int m_position;
};
