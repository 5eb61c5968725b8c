#pragma once

#include "database_ui/tool/toolpage.h"

class DataSet;
class QLabel;

// Shows a binary field by its size and type; loads, saves, clears and opens it.
class BlobPage : public ToolPage
{
    Q_OBJECT

public:
    explicit BlobPage(TdbTool &tool);

    void bind(DataSet *db, const QString &field);
    // "Size: 1.234 byte", with the locale's thousands separator.
    void refresh();

    QLabel *lBlobSize;
    QLabel *lBlobFileName;
    QLabel *lBlobTyp;
    QPushButton *btLoad;
    QPushButton *btDelete;
    QPushButton *btSave;
    QPushButton *btOpen;
    QPushButton *btOk;

private:
    void load();
    void clearField();
    void save();
    void open();

    DataSet *m_dataSet = nullptr;
    QString m_field;
};
