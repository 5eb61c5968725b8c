#pragma once

#include "database_ui/datasource/fieldlink.h"

#include <QPlainTextEdit>

// A plain-text memo bound to a field; every change of the text is written
// into the record.
class TDBMemo : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TDBMemo(QWidget *parent = nullptr);
    FieldLink &link() { return m_link; }

private:
    void showValue();
    void userChanged();

    FieldLink m_link;
    bool m_showing = false;
};
