#pragma once

#include "formats/rtf/rtfkept.h"
#include "formats/rtf/rtfstate.h"

#include <QHash>
#include <QTextCursor>

class QTextDocument;
class QTextList;
class QTextTable;

namespace Rtf {

// Builds a QTextDocument from what the reader reports: text runs in their
// character state, paragraph ends with the paragraph state in force, page
// breaks, table cells and rows, and pictures. A paragraph's block opens only
// when content follows, so a final \par leaves no empty paragraph behind.
//
// Table content is recorded until the table ends, because only all its rows
// together give the columns: every cell boundary of every row is one.
class DocumentBuilder
{
public:
    DocumentBuilder(QTextDocument *document, const Tables &tables);
    ~DocumentBuilder();

    // Control characters are dropped; hidden text is kept without being
    // shown (RtfKept).
    void appendText(const QString &text, const CharState &chars, bool inTable);
    void endParagraph(const ParaState &para, const CharState &chars);
    void endCell(const ParaState &para, const CharState &chars);
    void endRow(const RowDefinition &row);
    void pageBreak(const ParaState &para, const CharState &chars);
    // PNG and JPEG pictures are kept with their bytes; any other (a WMF or
    // EMF) as its group, rtf, shown as a frame of its size.
    void insertPicture(const PictureData &picture, const QByteArray &rtf, const CharState &chars, bool inTable);
    // A footnote or its mark, kept as read in its place.
    void insertKept(RtfKept::Kind kind, const QByteArray &rtf, const CharState &chars, bool inTable);
    // Headers and footers, kept for the document as read.
    void keepPageGroups(const QByteArray &groups);
    // A table still open at the end ends with the row definition in force.
    void finish(const ParaState &para, const CharState &chars, const RowDefinition &row);

private:
    struct RecordedRun
    {
        QString text;
        CharState chars;
        int picture = -1;   // index into m_cellPictures, -1 for text
        QByteArray kept;    // a kept piece's RTF, with keptKind
        RtfKept::Kind keptKind = RtfKept::Kind::Footnote;
    };
    struct RecordedParagraph
    {
        QList<RecordedRun> runs;
        ParaState para;
        CharState mark;
    };
    struct RecordedCell
    {
        QList<RecordedParagraph> paragraphs;
    };
    struct RecordedRow
    {
        QList<RecordedCell> cells;
        RowDefinition definition;
    };

    void appendBodyText(const QString &text, const CharState &chars);
    void endBodyParagraph(const ParaState &para, const CharState &chars);
    void insertBodyPicture(const PictureData &picture);
    void insertBodyKept(const RecordedRun &run);
    void insertRun(const RecordedRun &run, bool inTable);
    void recordRun(RecordedRun run);
    void recordParagraph(const ParaState &para, const CharState &chars);
    bool tableOpen() const;
    void finishTable(const RowDefinition *row);
    void buildTable();
    void replay(const RecordedCell &cell);
    static bool isEmpty(const RecordedCell &cell);

    void flushRun();
    void ensureBlock();
    void applyParagraph(const ParaState &para, const CharState &paragraphChars);
    void attachToList(const ParaState &para);
    QTextCharFormat charFormat(const CharState &chars) const;
    QTextBlockFormat blockFormat(const ParaState &para) const;
    QTextTableCellFormat cellFormat(const CellDefinition &cell, const RowDefinition &row,
                                    const QTextCharFormat &mark) const;
    QBrush colorBrush(int index) const;

    QTextDocument *m_document;
    QTextCursor m_cursor;
    const Tables &m_tables;

    QString m_run;
    CharState m_runChars;
    bool m_blockPending = false;     // a paragraph ended; the next content opens a block
    bool m_blockHasContent = false;
    bool m_breakBeforeNext = false;
    QHash<qint64, QTextList *> m_lists;   // (\ls, level) -> list
    OldList m_previousOldList;
    QTextList *m_previousOldTextList = nullptr;
    int m_pictureCount = 0;

    QList<RecordedRow> m_rows;
    RecordedRow m_openRow;
    RecordedCell m_openCell;
    RecordedParagraph m_openParagraph;
    QList<PictureData> m_cellPictures;
};

} // namespace Rtf
