#pragma once

#include <Qt>

class QTextEdit;

// The paragraph attributes of a text box's selection in points, the way a
// word processor's ruler sees them: FirstIndent is the first line's indent
// from the left edge, LeftIndent the other lines' indent relative to the
// first line, RightIndent the indent from the right edge. Reading looks at
// the paragraph of the selection start; writing changes every paragraph the
// selection touches.
class ParaAttributes
{
public:
    explicit ParaAttributes(QTextEdit *editor) : m_editor(editor) {}

    int firstIndent() const;
    int leftIndent() const;
    int rightIndent() const;
    void setFirstIndent(int points);
    void setLeftIndent(int points);
    void setRightIndent(int points);

    Qt::Alignment alignment() const;
    void setAlignment(Qt::Alignment alignment);

    // Bullet numbering: a disc list; numbered lists do not count.
    bool bullets() const;
    void setBullets(bool on);

private:
    QTextEdit *m_editor;
};
