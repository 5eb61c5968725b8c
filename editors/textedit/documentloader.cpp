#include "editors/textedit/documentloader.h"

#include <QPlainTextEdit>
#include <QTextCursor>

DocumentLoader::DocumentLoader(QPlainTextEdit *editor)
    : QObject(editor)
    , m_editor(editor)
{
    m_next.setSingleShot(true);
    m_next.setInterval(0);
    connect(&m_next, &QTimer::timeout, this, &DocumentLoader::insertChunk);
}

void DocumentLoader::start(const QString &text)
{
    cancel();
    if (text.size() <= ChunkSize) {
        m_editor->setPlainText(text);
        emit loaded();
        return;
    }
    m_text = text;
    m_position = 0;
    m_wasReadOnly = m_editor->isReadOnly();
    m_editor->setReadOnly(true);
    m_editor->document()->setUndoRedoEnabled(false);
    m_editor->clear();
    insertChunk();
}

void DocumentLoader::insertChunk()
{
    if (!isLoading() || !m_editor)
        return;
    qsizetype end = qMin(m_position + ChunkSize, m_text.size());
    if (end < m_text.size()) {
        // End a piece behind a line break, or at least not inside a surrogate pair.
        const qsizetype lineEnd = m_text.lastIndexOf(u'\n', end - 1);
        if (lineEnd >= m_position)
            end = lineEnd + 1;
        else if (m_text.at(end - 1).isHighSurrogate())
            ++end;
    }
    QTextCursor cursor(m_editor->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(m_text.mid(m_position, end - m_position));
    m_position = end;
    if (m_position >= m_text.size())
        this->end();
    else
        m_next.start();
}

void DocumentLoader::finish()
{
    while (isLoading())
        insertChunk();
}

void DocumentLoader::cancel()
{
    if (!isLoading())
        return;
    m_next.stop();
    m_position = -1;
    m_text.clear();
    if (m_editor) {
        m_editor->document()->setUndoRedoEnabled(true);
        m_editor->setReadOnly(m_wasReadOnly);
    }
}

void DocumentLoader::end()
{
    cancel();
    if (!m_editor)
        return;
    m_editor->moveCursor(QTextCursor::Start);
    emit loaded();
}
