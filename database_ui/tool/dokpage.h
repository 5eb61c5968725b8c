#pragma once

#include "database_ui/tool/toolpage.h"

#include <QStringList>

class QLineEdit;
class QListWidget;

// A read-only document of text lines that can be printed, copied or saved.
class DokPage : public ToolPage
{
    Q_OBJECT

public:
    explicit DokPage(TdbTool &tool);

    void setLines(const QStringList &lines);
    QStringList lines() const;

    QLineEdit *eDokTit;
    QListWidget *lDok;
    QPushButton *btPrint;
    QPushButton *btCopy;
    QPushButton *btSave;
    QPushButton *btCancel;

private:
    void print();
    void copy();
    void save();
};
