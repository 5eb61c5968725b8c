#pragma once

#include "database_ui/datasource/tdatasource.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class DataSet;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

// Edits the current record of any dataset in a form built from a field
// list: one labelled data-aware editor per field, stacked in a scrolling
// area, with OK (post) and cancel. The form is built anew for every run and
// left empty after it.
class TdbRecEdit : public QDialog
{
    Q_OBJECT

public:
    explicit TdbRecEdit(QWidget *parent = nullptr);
    ~TdbRecEdit() override;

    // When OK and cancel close the form: "c" always, "a" when it is not
    // docked into another widget, anything else never.
    QString FormClose = QStringLiteral("a");

    // Builds the editors for dataSet (when given), shows the form modally and
    // destroys the editors afterwards. The result carries no meaning.
    bool exec(DataSet *dataSet, const QString &Fields, const QString &RoFields);
    using QDialog::exec;
    // Builds the editors: binary fields are left out, the fields of RoFields
    // shown but disabled.
    void CreaDs(DataSet *dataSet, const QString &Fields, const QString &RoFields);

    DataSet *ds() const { return db.dataSet(); }
    // The generated editors, in the order of their fields.
    QList<QWidget *> editors() const;

    QLabel *Panel1;
    QScrollArea *ScrollBox;
    // The invisible layout template of the rows.
    QLineEdit *edRef;
    QWidget *Panel2;
    QPushButton *btOk;
    QPushButton *btCancel;
    TDataSource db;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Escape is the cancel button's key.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void btOkClick();
    void btCancelClick();
    void closeByFormClose();
    void clearObjList();
    void watchWheel(QWidget *widget);

    QWidget *m_rows;
    // The generated labels and editors.
    QList<QPointer<QWidget>> m_objList;
    QList<QPointer<QWidget>> m_editors;
    int m_wheelRest = 0;   // the wheel's turn short of a whole notch
};
