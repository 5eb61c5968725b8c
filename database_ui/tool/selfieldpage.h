#pragma once

#include "database_ui/tool/toolpage.h"

class QListWidget;
class QToolButton;

// Chooses fields and their order: every entry checked at the start.
class SelFieldPage : public ToolPage
{
    Q_OBJECT

public:
    explicit SelFieldPage(TdbTool &tool);

    void fill(const QStringList &entries);
    // The checked entries in their shown order, joined with ",".
    QString checkedEntries() const;

    QListWidget *ListField;
    QPushButton *btSelAll;
    QPushButton *btSelNon;
    QToolButton *ToolButton20;
    QToolButton *ToolButton21;
    QPushButton *btOk;
    QPushButton *btCancel;

private:
    void checkAll(bool checked);
    // Exchanges the selected entry with its neighbour at offset.
    void moveEntry(int offset);
};
