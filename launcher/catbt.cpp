#include "launcher/catbt.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

namespace {

constexpr int kCategoryGap = 3;
constexpr int kButtonGap = 1;
constexpr int kSideMargin = 3;

QFont boldFont(QFont font)
{
    font.setBold(true);
    return font;
}

} // namespace

CatBt::CatBt(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
}

void CatBt::clear()
{
    m_categories.clear();
    m_current = {};
    m_selected = {};
    m_hot = {};
    contentChanged();
}

int CatBt::addCategory(const QString &caption, bool expanded)
{
    m_categories.append(Category{caption, expanded, {}});
    contentChanged();
    return int(m_categories.size()) - 1;
}

int CatBt::addButton(int category, const QString &caption, const QString &hint)
{
    Q_ASSERT(category >= 0 && category < m_categories.size());
    QList<Button> &buttons = m_categories[category].buttons;
    buttons.append(Button{caption, hint});
    contentChanged();
    return int(buttons.size()) - 1;
}

void CatBt::setCategories(const QList<Category> &categories)
{
    m_categories = categories;
    m_current = {};
    m_selected = {};
    m_hot = {};
    contentChanged();
}

void CatBt::setButtonCaption(int category, int button, const QString &caption)
{
    Button &item = m_categories[category].buttons[button];
    if (item.caption == caption)
        return;
    item.caption = caption;
    viewport()->update();
}

void CatBt::setExpanded(int category, bool expanded)
{
    Category &item = m_categories[category];
    if (item.expanded == expanded)
        return;
    item.expanded = expanded;
    // The current row must stay visible: a hidden button hands over to its header.
    if (!expanded && m_current.category == category)
        m_current.button = -1;
    contentChanged();
}

void CatBt::setCurrent(int category, int button)
{
    m_current = RowId{category, button};
    ensureCurrentVisible();
    viewport()->update();
}

void CatBt::click(int category, int button)
{
    if (category < 0 || category >= m_categories.size() || button < 0
        || button >= m_categories.at(category).buttons.size())
        return;
    m_selected = RowId{category, button};
    setCurrent(category, button);
    emit buttonClicked(category, button);
}

void CatBt::setButtonColor(const QColor &color)
{
    m_buttonColor = color;
    viewport()->update();
}

void CatBt::setSelectedColor(const QColor &color)
{
    m_selectedColor = color;
    viewport()->update();
}

QSize CatBt::sizeHint() const
{
    return QSize(159, qMax(contentHeight(), 100));
}

int CatBt::headerHeight() const
{
    return QFontMetrics(boldFont(font())).height() + 10;
}

int CatBt::buttonHeight() const
{
    return QFontMetrics(boldFont(font())).height() + 14;
}

void CatBt::layoutRows()
{
    m_rows.clear();
    int top = kCategoryGap;
    const int header = headerHeight();
    const int button = buttonHeight();
    for (int c = 0; c < m_categories.size(); ++c) {
        const Category &category = m_categories.at(c);
        m_rows.append(Row{RowId{c, -1}, top, header});
        top += header + kButtonGap;
        if (category.expanded) {
            for (int b = 0; b < category.buttons.size(); ++b) {
                m_rows.append(Row{RowId{c, b}, top, button});
                top += button + kButtonGap;
            }
        }
        top += kCategoryGap;
    }
}

int CatBt::contentHeight() const
{
    return m_rows.isEmpty() ? 0 : m_rows.last().top + m_rows.last().height + kCategoryGap;
}

CatBt::RowId CatBt::rowAt(const QPoint &viewportPos) const
{
    const int y = viewportPos.y() + verticalScrollBar()->value();
    for (const Row &row : std::as_const(m_rows)) {
        if (y >= row.top && y < row.top + row.height)
            return row.id;
    }
    return {};
}

void CatBt::contentChanged()
{
    layoutRows();
    const int overflow = contentHeight() - viewport()->height();
    verticalScrollBar()->setRange(0, qMax(0, overflow));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(buttonHeight());
    updateGeometry();
    viewport()->update();
}

void CatBt::ensureCurrentVisible()
{
    for (const Row &row : std::as_const(m_rows)) {
        if (row.id != m_current)
            continue;
        QScrollBar *bar = verticalScrollBar();
        if (row.top < bar->value())
            bar->setValue(row.top - kCategoryGap);
        else if (row.top + row.height > bar->value() + viewport()->height())
            bar->setValue(row.top + row.height + kCategoryGap - viewport()->height());
        return;
    }
}

void CatBt::activate(const RowId &row)
{
    if (!row.isValid())
        return;
    if (row.button < 0) {
        m_current = row;
        setExpanded(row.category, !m_categories.at(row.category).expanded);
        ensureCurrentVisible();
        return;
    }
    click(row.category, row.button);
}

void CatBt::moveCurrent(int step)
{
    const QList<Row> &rows = m_rows;
    if (rows.isEmpty())
        return;
    int index = -1;
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).id == m_current)
            index = i;
    }
    if (index < 0)
        index = step > 0 ? -1 : int(rows.size());
    index = qBound(0, index + step, int(rows.size()) - 1);
    setCurrent(rows.at(index).id.category, rows.at(index).id.button);
}

void CatBt::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().window());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(0, -verticalScrollBar()->value());
    const int width = viewport()->width() - 2 * kSideMargin;
    const bool focused = hasFocus();
    const QRect exposed = event->rect().translated(0, verticalScrollBar()->value());
    for (const Row &row : std::as_const(m_rows)) {
        if (row.top + row.height < exposed.top() || row.top > exposed.bottom())
            continue;
        const QRect rect(kSideMargin, row.top, width, row.height);
        const Category &category = m_categories.at(row.id.category);
        if (row.id.button < 0) {
            paintHeader(painter, rect, category, focused && row.id == m_current);
        } else {
            paintButton(painter, rect, category.buttons.at(row.id.button), row.id == m_selected,
                        row.id == m_hot, focused && row.id == m_current);
        }
    }
}

void CatBt::paintHeader(QPainter &painter, const QRect &rect, const Category &category,
                        bool focused) const
{
    const QColor base = palette().window().color();
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, base.lighter(112));
    gradient.setColorAt(1, base.darker(112));
    QPainterPath path;
    path.addRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter.fillPath(path, gradient);
    painter.setPen(base.darker(140));
    // The outline only: the brush may still be the chevron's of the header before.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);

    // The chevron points down when open, right when closed.
    const int size = rect.height() / 4;
    const QPointF centre(rect.left() + 6 + size, rect.center().y() + 0.5);
    QPolygonF chevron;
    if (category.expanded) {
        chevron << QPointF(centre.x() - size, centre.y() - size / 2.0)
                << QPointF(centre.x() + size, centre.y() - size / 2.0)
                << QPointF(centre.x(), centre.y() + size / 1.5);
    } else {
        chevron << QPointF(centre.x() - size / 2.0, centre.y() - size)
                << QPointF(centre.x() - size / 2.0, centre.y() + size)
                << QPointF(centre.x() + size / 1.5, centre.y());
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().windowText());
    painter.drawPolygon(chevron);

    painter.setFont(boldFont(font()));
    painter.setPen(palette().windowText().color());
    const QRect textRect = rect.adjusted(12 + 2 * size, 0, -4, 0);
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(category.caption, Qt::ElideRight,
                                                      textRect.width()));
    if (focused)
        drawFocusRect(painter, rect);
}

void CatBt::paintButton(QPainter &painter, const QRect &rect, const Button &button,
                        bool selected, bool hot, bool focused) const
{
    const QColor base = selected ? m_selectedColor : m_buttonColor;
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, base);
    gradient.setColorAt(1, base.darker(hot ? 118 : 108));
    QPainterPath path;
    path.addRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    painter.fillPath(path, gradient);
    painter.setPen(selected ? palette().highlight().color() : base.darker(130));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);

    painter.setFont(boldFont(font()));
    painter.setPen(QColor(Qt::black));
    const QRect textRect = rect.adjusted(8, 0, -4, 0);
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(button.caption, Qt::ElideRight,
                                                      textRect.width()));
    if (focused)
        drawFocusRect(painter, rect);
}

void CatBt::drawFocusRect(QPainter &painter, const QRect &rect) const
{
    QPen pen(palette().highlight().color());
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(2, 2, -3, -3));
}

void CatBt::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    contentChanged();
}

void CatBt::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    activate(rowAt(event->position().toPoint()));
}

void CatBt::mouseMoveEvent(QMouseEvent *event)
{
    const RowId hot = rowAt(event->position().toPoint());
    if (hot != m_hot) {
        m_hot = hot;
        viewport()->setCursor(hot.isValid() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        viewport()->update();
    }
}

void CatBt::leaveEvent(QEvent *event)
{
    m_hot = {};
    viewport()->update();
    QAbstractScrollArea::leaveEvent(event);
}

void CatBt::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        moveCurrent(-1);
        break;
    case Qt::Key_Down:
        moveCurrent(1);
        break;
    case Qt::Key_Home:
        moveCurrent(-int(m_rows.size()));
        break;
    case Qt::Key_End:
        moveCurrent(int(m_rows.size()));
        break;
    case Qt::Key_Left:
        if (m_current.isValid()) {
            const int category = m_current.category;
            m_current.button = -1;
            setExpanded(category, false);
            ensureCurrentVisible();
        }
        break;
    case Qt::Key_Right:
        if (m_current.isValid())
            setExpanded(m_current.category, true);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        activate(m_current);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void CatBt::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        contentChanged();
    QAbstractScrollArea::changeEvent(event);
}

void CatBt::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    if (!m_current.isValid() && !m_categories.isEmpty())
        m_current = RowId{0, -1};
    viewport()->update();
}

void CatBt::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}
