#include "foundation/widgets/wrapbar.h"

#include <QActionEvent>
#include <QFrame>
#include <QLayout>
#include <QStyle>
#include <QToolButton>
#include <QWidgetAction>

#include <climits>
#include <vector>

// Lays its items out left to right and starts a new row where the next one
// would pass the right edge; its height follows from the width it gets.
class WrapBar::RowLayout final : public QLayout
{
public:
    explicit RowLayout(QWidget *parent) : QLayout(parent)
    {
        setContentsMargins(2, 1, 2, 1);
        setSpacing(2);
    }
    ~RowLayout() override
    {
        while (QLayoutItem *item = takeAt(0))
            delete item;
    }

    void addItem(QLayoutItem *item) override { m_items.insert(m_items.begin() + qMin(m_insertAt, count()), item); }
    void insertWidgetAt(int index, QWidget *widget)
    {
        m_insertAt = index;
        addWidget(widget);
        m_insertAt = INT_MAX;
    }
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override
    {
        return index >= 0 && index < count() ? m_items[size_t(index)] : nullptr;
    }
    QLayoutItem *takeAt(int index) override
    {
        if (index < 0 || index >= count())
            return nullptr;
        QLayoutItem *item = m_items[size_t(index)];
        m_items.erase(m_items.begin() + index);
        return item;
    }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    void setGeometry(const QRect &rect) override
    {
        QLayout::setGeometry(rect);
        arrange(rect, true);
    }
    QSize sizeHint() const override
    {
        // One row wide, as a tool bar would be.
        int width = 0;
        int height = 0;
        for (const QLayoutItem *item : m_items) {
            if (item->isEmpty())
                continue;
            width += item->sizeHint().width() + spacing();
            height = qMax(height, item->sizeHint().height());
        }
        const QMargins margins = contentsMargins();
        return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
    }
    QSize minimumSize() const override
    {
        QSize widest;
        for (const QLayoutItem *item : m_items) {
            if (!item->isEmpty())
                widest = widest.expandedTo(item->minimumSize());
        }
        const QMargins margins = contentsMargins();
        return widest + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    }

private:
    // The height the items need in rect's width; places them when place is set.
    int arrange(const QRect &rect, bool place) const
    {
        const QMargins margins = contentsMargins();
        const QRect area = rect.marginsRemoved(margins);
        int x = area.x();
        int y = area.y();
        int rowHeight = 0;
        for (QLayoutItem *item : m_items) {
            if (item->isEmpty())
                continue;
            const QSize size = item->sizeHint();
            if (x > area.x() && x + size.width() > area.right() + 1) {
                x = area.x();
                y += rowHeight + spacing();
                rowHeight = 0;
            }
            if (place)
                item->setGeometry(QRect(QPoint(x, y), QSize(qMin(size.width(), area.width()), size.height())));
            x += size.width() + spacing();
            rowHeight = qMax(rowHeight, size.height());
        }
        return y + rowHeight - rect.y() + margins.bottom();
    }

    std::vector<QLayoutItem *> m_items;
    int m_insertAt = INT_MAX;
};

WrapBar::WrapBar(QWidget *parent) : QWidget(parent), m_rows(new RowLayout(this))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QAction *WrapBar::addWidget(QWidget *widget)
{
    return insertWidget(nullptr, widget);
}

QAction *WrapBar::insertWidget(QAction *before, QWidget *widget)
{
    auto *action = new QWidgetAction(this);
    action->setDefaultWidget(widget);
    insertAction(before, action);
    return action;
}

QAction *WrapBar::addSeparator()
{
    auto *action = new QAction(this);
    action->setSeparator(true);
    addAction(action);
    return action;
}

QWidget *WrapBar::widgetForAction(QAction *action) const
{
    return m_parts.value(action);
}

void WrapBar::actionEvent(QActionEvent *event)
{
    QAction *action = event->action();
    switch (event->type()) {
    case QEvent::ActionAdded: {
        QWidget *part = nullptr;
        if (auto *widgetAction = qobject_cast<QWidgetAction *>(action)) {
            part = widgetAction->requestWidget(this);
        } else if (action->isSeparator()) {
            auto *line = new QFrame(this);
            line->setFrameShape(QFrame::VLine);
            line->setFrameShadow(QFrame::Sunken);
            part = line;
        } else {
            auto *button = new QToolButton(this);
            button->setAutoRaise(true);
            button->setDefaultAction(action);
            part = button;
        }
        if (!part)
            break;
        const int at = event->before() ? m_rows->indexOf(m_parts.value(event->before())) : -1;
        m_rows->insertWidgetAt(at < 0 ? m_rows->count() : at, part);
        m_parts.insert(action, part);
        part->setVisible(action->isVisible());
        break;
    }
    case QEvent::ActionChanged:
        if (QWidget *part = widgetForAction(action))
            part->setVisible(action->isVisible());
        break;
    case QEvent::ActionRemoved:
        if (QWidget *part = m_parts.take(action)) {
            m_rows->removeWidget(part);
            if (auto *widgetAction = qobject_cast<QWidgetAction *>(action))
                widgetAction->releaseWidget(part);
            else
                part->deleteLater();
        }
        break;
    default:
        break;
    }
    QWidget::actionEvent(event);
}
