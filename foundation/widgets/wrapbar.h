#pragma once

#include <QHash>
#include <QWidget>

class QAction;

// A bar of buttons and boxes that grows in rows when its width is short,
// so that every part stays reachable at any window size. Its parts are
// actions, as on a QToolBar: addWidget and addSeparator give the action that
// stands for the part, whose visibility shows or hides it; removing the
// action takes the part out, inserting it again puts it back.
class WrapBar : public QWidget
{
    Q_OBJECT

public:
    explicit WrapBar(QWidget *parent = nullptr);

    QAction *addWidget(QWidget *widget);
    QAction *insertWidget(QAction *before, QWidget *widget);
    QAction *addSeparator();
    // The widget standing for action in the bar; null when none.
    QWidget *widgetForAction(QAction *action) const;

protected:
    void actionEvent(QActionEvent *event) override;

private:
    class RowLayout;
    RowLayout *m_rows;
    QHash<QAction *, QWidget *> m_parts;   // every action's part, in the rows' order of actions()
};
