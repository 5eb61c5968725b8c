#pragma once

#include "editors/rtf/rtfstate.h"

#include <QHash>
#include <QTextCursor>

class QTextDocument;
class QTextList;

namespace Rtf {

// Builds a QTextDocument from what the reader reports: text runs in their
// character state, paragraph ends with the paragraph state in force, page
// breaks, table cells and pictures. A paragraph's block opens only when
// content follows, so a final \par leaves no empty paragraph behind.
class DocumentBuilder
{
public:
    DocumentBuilder(QTextDocument *document, const Tables &tables);

    // Control characters are dropped; hidden text is not shown.
    void appendText(const QString &text, const CharState &chars);
    // Cells of a table row become tab-separated text of one paragraph.
    void cell();
    void endParagraph(const ParaState &para, const CharState &chars);
    void pageBreak(const ParaState &para, const CharState &chars);
    // PNG and JPEG pictures are kept with their bytes; others are dropped.
    void insertPicture(const PictureData &picture);
    void finish(const ParaState &para, const CharState &chars);

private:
    void flushRun();
    void ensureBlock();
    void applyParagraph(const ParaState &para, const CharState &paragraphChars);
    void attachToList(const ParaState &para);
    QTextCharFormat charFormat(const CharState &chars) const;
    QTextBlockFormat blockFormat(const ParaState &para) const;

    QTextDocument *m_document;
    QTextCursor m_cursor;
    const Tables &m_tables;

    QString m_run;
    CharState m_runChars;
    bool m_blockPending = false;     // a paragraph ended; the next content opens a block
    bool m_blockHasContent = false;
    bool m_pendingCellTab = false;
    bool m_breakBeforeNext = false;
    QHash<qint64, QTextList *> m_lists;   // (\ls, level) -> list
    OldList m_previousOldList;
    QTextList *m_previousOldTextList = nullptr;
    int m_pictureCount = 0;
};

} // namespace Rtf
