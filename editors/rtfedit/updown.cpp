#include "editors/rtfedit/updown.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

UpDown::UpDown(QLineEdit *buddy, int minimum, int maximum, int position, QWidget *parent)
    : QWidget(parent)
    , m_buddy(buddy)
    , m_minimum(minimum)
    , m_maximum(maximum)
    , m_position(position)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const struct { Qt::ArrowType arrow; int delta; } buttons[] = {{Qt::UpArrow, 1}, {Qt::DownArrow, -1}};
    for (const auto &b : buttons) {
        auto *button = new QToolButton(this);
        button->setArrowType(b.arrow);
        button->setAutoRepeat(true);
        button->setFixedSize(16, 11);
        const int delta = b.delta;
        connect(button, &QToolButton::clicked, this, [this, delta] { step(delta); });
        layout->addWidget(button);
    }
}

void UpDown::step(int delta)
{
    bool ok = false;
    const int shown = m_buddy->text().trimmed().toInt(&ok);
    if (ok)
        m_position = shown;
    m_position = qBound(m_minimum, m_position + delta, m_maximum);
    m_buddy->setText(QString::number(m_position));
}
