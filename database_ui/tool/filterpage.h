#pragma once

#include "database_ui/tool/toolpage.h"

class QPlainTextEdit;

// Builds a filter of up to three conditions, joined by "or" or "and", with a
// preview of the filter text.
class FilterPage : public ToolPage
{
    Q_OBJECT

public:
    explicit FilterPage(TdbTool &tool);

    // Before showing: the boxes keep their texts and get the candidates.
    void fill(const QStringList &candidates);
    // The preview from the rows.
    void mkFilterx();
    QString filterText() const;

    QPlainTextEdit *FilterStr;
    QComboBox *edFeld[3];
    QComboBox *edVer[3];
    QComboBox *edWert[3];
    QComboBox *edAnd2;
    QComboBox *edAnd3;
    QPushButton *btSetFilter;
    QPushButton *btClearFilter;
    QPushButton *btCancel;

private:
    void setFilter();
    void clearFilter();
};
