#pragma once

#include "database_ui/tool/toolpage.h"

#include <QStringList>

class QListWidget;

// Maps the columns of a source (a header line, or a dataset's fields) to the
// fields of a target. A pair is written "Source->Target".
class SelFieldsPage : public ToolPage
{
    Q_OBJECT

public:
    explicit SelFieldsPage(TdbTool &tool);

    // sources in the header's order; the pairs are made by "> auto <" at once.
    void fill(const QStringList &sources, const QStringList &targets, const QString &separator);
    // One entry per source column in the header's order: its pair, or empty.
    QString mapping() const;

    QListWidget *List1;
    QListWidget *List2;
    QListWidget *ListX;
    QStringList List3;
    QPushButton *btListCon;
    QPushButton *btListDisCon;
    QPushButton *btListxAuto;
    QPushButton *btOk;
    QPushButton *btCancel;

private:
    void connectSelected();
    void disconnectSelected();
    void autoConnect();
    void unpair(int row);

    QString m_separator;
};
