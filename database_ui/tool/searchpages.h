#pragma once

#include "database_ui/tool/toolpage.h"

class QCheckBox;
class QComboBox;
class QPushButton;

// Searches the dataset for a value and stays open while the user searches on.
class SearchPage : public ToolPage
{
    Q_OBJECT

public:
    explicit SearchPage(TdbTool &tool);

    // Before showing: the candidates with "*" first, preset to field.
    void fill(const QStringList &candidates, const QString &field);

    QComboBox *eSuchFeld;
    QComboBox *eSuch;
    QCheckBox *cbExact;
    QPushButton *btSearch;
    QPushButton *btSearchPrior;
    QPushButton *btSearchNext;
    QPushButton *btCancel;

private:
    // direction as DBFindText takes it.
    void find(int direction);
};

// Filters the dataset on one field.
class FieldFilterPage : public ToolPage
{
    Q_OBJECT

public:
    explicit FieldFilterPage(TdbTool &tool);

    void fill(const QStringList &candidates, const QString &field);

    QComboBox *edFField;
    QComboBox *eVerg;
    QComboBox *eFilter;
    QPushButton *btSetFilter;
    QPushButton *btAddFilter;
    QPushButton *btClearFilter;
    QPushButton *btCancel;

private:
    void setFilter(const QString &prefix);
    void clearFilter();
};
