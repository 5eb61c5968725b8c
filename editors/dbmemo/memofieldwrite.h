#pragma once

#include "database/dataset/dataset.h"

#include <QPointer>
#include <QString>

// Where a memo dialog's text goes back to: one field of the record that was
// current when the dialog opened. The editor shows line feeds only; the
// field keeps the line ends it had. A write that would lose or cut the text
// is refused with a message before anything changes: the dataset closed or
// on another record meanwhile, the field gone or read-only, a text longer
// than the field holds, an edit the dataset refuses.
class MemoFieldWrite
{
public:
    MemoFieldWrite(DataSet *dataSet, const QString &field);

    // The stored text with line feeds; empty without a field.
    QString text() const { return m_text; }
    QString fieldName() const { return m_field; }
    // Puts the record into edit and stores text (one of only blanks and line
    // breaks as an empty text). False after telling the user why not; the
    // record is then as it was.
    bool write(const QString &text);

private:
    bool stillThere() const;

    QPointer<DataSet> m_dataSet;
    QString m_field;
    QString m_text;
    QString m_lineEnd = QStringLiteral("\n");
    DataSet::Bookmark m_bookmark;
    bool m_inserting = false;
};
