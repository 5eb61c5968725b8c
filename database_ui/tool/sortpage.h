#pragma once

#include "database_ui/tool/toolpage.h"

// Up to three sort fields; the result goes to SortStr, the caller sorts.
class SortPage : public ToolPage
{
    Q_OBJECT

public:
    explicit SortPage(TdbTool &tool);

    // Shows count boxes (1 to 3) with the candidates.
    void fill(const QStringList &candidates, int count);

    QComboBox *eSort[3];
    QPushButton *btSort;
    QPushButton *btCancel;

private:
    void sort();
};
