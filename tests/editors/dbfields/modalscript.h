#pragma once

#include <QObject>

#include <functional>
#include <QQueue>

class QWidget;

// Plays the user of a modal form: each time the form is shown, the next step
// runs once the form's event loop is going.
class ModalScript : public QObject
{
public:
    using Step = std::function<void()>;

    ModalScript(QWidget *form, QList<Step> steps);
    int showings() const { return m_showings; }
    bool done() const { return m_steps.isEmpty(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QQueue<Step> m_steps;
    int m_showings = 0;
};
