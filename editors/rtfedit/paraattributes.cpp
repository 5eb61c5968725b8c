#include "editors/rtfedit/paraattributes.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>

#include <functional>

namespace {

// Document lengths are pixels at 96 dpi.
constexpr double PixelsPerPoint = 4.0 / 3.0;

int points(double pixels)
{
    return qRound(pixels / PixelsPerPoint);
}

double pixels(int points)
{
    return points * PixelsPerPoint;
}

QTextBlock startBlock(const QTextEdit *editor)
{
    return editor->document()->findBlock(editor->textCursor().selectionStart());
}

void forEachSelectedBlock(QTextEdit *editor, const std::function<void(QTextCursor &)> &change)
{
    const QTextCursor selection = editor->textCursor();
    QTextDocument *document = editor->document();
    const QTextBlock last = document->findBlock(selection.selectionEnd());
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (QTextBlock block = document->findBlock(selection.selectionStart()); block.isValid();
         block = block.next()) {
        cursor.setPosition(block.position());
        change(cursor);
        if (block == last)
            break;
    }
    cursor.endEditBlock();
}

bool isBulletStyle(QTextListFormat::Style style)
{
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle
           || style == QTextListFormat::ListSquare;
}

} // namespace

int ParaAttributes::firstIndent() const
{
    const QTextBlockFormat format = startBlock(m_editor).blockFormat();
    return points(format.leftMargin() + format.textIndent());
}

int ParaAttributes::leftIndent() const
{
    return points(-startBlock(m_editor).blockFormat().textIndent());
}

int ParaAttributes::rightIndent() const
{
    return points(startBlock(m_editor).blockFormat().rightMargin());
}

// Each paragraph keeps its own left indent relative to its first line.
void ParaAttributes::setFirstIndent(int first)
{
    forEachSelectedBlock(m_editor, [first](QTextCursor &cursor) {
        QTextBlockFormat format = cursor.blockFormat();
        format.setLeftMargin(pixels(first) - format.textIndent());
        cursor.setBlockFormat(format);
    });
}

void ParaAttributes::setLeftIndent(int left)
{
    forEachSelectedBlock(m_editor, [left](QTextCursor &cursor) {
        QTextBlockFormat format = cursor.blockFormat();
        const double first = format.leftMargin() + format.textIndent();
        format.setTextIndent(-pixels(left));
        format.setLeftMargin(first + pixels(left));
        cursor.setBlockFormat(format);
    });
}

void ParaAttributes::setRightIndent(int right)
{
    forEachSelectedBlock(m_editor, [right](QTextCursor &cursor) {
        QTextBlockFormat format = cursor.blockFormat();
        format.setRightMargin(pixels(right));
        cursor.setBlockFormat(format);
    });
}

Qt::Alignment ParaAttributes::alignment() const
{
    return startBlock(m_editor).blockFormat().alignment() & Qt::AlignHorizontal_Mask;
}

void ParaAttributes::setAlignment(Qt::Alignment alignment)
{
    forEachSelectedBlock(m_editor, [alignment](QTextCursor &cursor) {
        QTextBlockFormat format = cursor.blockFormat();
        format.setAlignment(alignment);
        cursor.setBlockFormat(format);
    });
}

bool ParaAttributes::bullets() const
{
    const QTextList *list = startBlock(m_editor).textList();
    return list && isBulletStyle(list->format().style());
}

void ParaAttributes::setBullets(bool on)
{
    QTextList *bulletList = nullptr;
    forEachSelectedBlock(m_editor, [&bulletList, on](QTextCursor &cursor) {
        if (QTextList *list = cursor.currentList())
            list->remove(cursor.block());
        QTextBlockFormat format = cursor.blockFormat();
        format.setIndent(0);
        cursor.setBlockFormat(format);
        if (!on)
            return;
        if (bulletList) {
            bulletList->add(cursor.block());
        } else {
            QTextListFormat list;
            list.setStyle(QTextListFormat::ListDisc);
            bulletList = cursor.createList(list);
        }
    });
}
