#include "modalscript.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

ModalScript::ModalScript(QWidget *form, QList<Step> steps) : QObject(form)
{
    for (Step &step : steps)
        m_steps.enqueue(std::move(step));
    form->installEventFilter(this);
}

bool ModalScript::eventFilter(QObject *watched, QEvent *event)
{
    auto *form = static_cast<QWidget *>(watched);
    if (event->type() == QEvent::Show && !event->spontaneous() && form->isModal()) {
        ++m_showings;
        // An unscripted showing ends at once rather than hanging the suite.
        Step step = m_steps.isEmpty() ? Step([form] { form->close(); }) : m_steps.dequeue();
        QTimer::singleShot(0, form, std::move(step));
    }
    return QObject::eventFilter(watched, event);
}
