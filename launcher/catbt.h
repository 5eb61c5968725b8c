#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QList>
#include <QString>

// A vertical bar of collapsible categories holding full-width buttons.
// Buttons are drawn with a gradient and bold captions; the selected button
// (the one clicked last) takes the selected colour, the current row (the
// keyboard's position) shows a focus frame. Rows are addressed by
// (category, button); a button index of -1 means the category's header.
//
// Keys: Up/Down move between the visible rows, Home/End jump, Left collapses
// and Right expands the current category, Enter or Space clicks the current
// button or toggles the current header.
class CatBt : public QAbstractScrollArea
{
    Q_OBJECT

public:
    struct Button
    {
        QString caption;
        QString hint;
    };

    struct Category
    {
        QString caption;
        bool expanded = false;
        QList<Button> buttons;
    };

    explicit CatBt(QWidget *parent = nullptr);

    void clear();
    int addCategory(const QString &caption, bool expanded);
    // Appends a button to the category; returns its index in it. Each call
    // lays out every row again: a whole bar goes in with setCategories.
    int addButton(int category, const QString &caption, const QString &hint);
    // Replaces the bar's content at once, laying out the rows a single time.
    void setCategories(const QList<Category> &categories);

    int categoryCount() const { return int(m_categories.size()); }
    const Category &category(int index) const { return m_categories.at(index); }
    const QList<Category> &categories() const { return m_categories; }

    void setButtonCaption(int category, int button, const QString &caption);
    void setExpanded(int category, bool expanded);

    // The current row; category -1 when none is.
    int currentCategory() const { return m_current.category; }
    int currentButton() const { return m_current.button; }
    void setCurrent(int category, int button);

    // The button clicked last; category -1 when none is.
    int selectedCategory() const { return m_selected.category; }
    int selectedButton() const { return m_selected.button; }

    // Makes the button current and selected and emits buttonClicked.
    void click(int category, int button);

    QColor buttonColor() const { return m_buttonColor; }
    void setButtonColor(const QColor &color);
    QColor selectedColor() const { return m_selectedColor; }
    void setSelectedColor(const QColor &color);

    QSize sizeHint() const override;

signals:
    void buttonClicked(int category, int button);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    struct RowId
    {
        int category = -1;
        int button = -1;
        bool operator==(const RowId &other) const
        {
            return category == other.category && button == other.button;
        }
        bool operator!=(const RowId &other) const { return !(*this == other); }
        bool isValid() const { return category >= 0; }
    };
    struct Row
    {
        RowId id;
        int top = 0;
        int height = 0;
    };

    // The visible rows with their places, laid out again on every change.
    void layoutRows();
    int headerHeight() const;
    int buttonHeight() const;
    int contentHeight() const;
    RowId rowAt(const QPoint &viewportPos) const;
    void activate(const RowId &row);
    void moveCurrent(int step);
    void ensureCurrentVisible();
    void contentChanged();
    void paintHeader(QPainter &painter, const QRect &rect, const Category &category,
                     bool focused) const;
    void paintButton(QPainter &painter, const QRect &rect, const Button &button,
                     bool selected, bool hot, bool focused) const;
    void drawFocusRect(QPainter &painter, const QRect &rect) const;

    QList<Category> m_categories;
    QList<Row> m_rows;
    RowId m_current;
    RowId m_selected;
    RowId m_hot;
    QColor m_buttonColor = Qt::white;
    QColor m_selectedColor = QColor(230, 230, 230);
};
