#pragma once

#include "database_ui/frame/tdbframe.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class WrapBar;
class QToolButton;

// The list view of a business module: a grid frame under a search bar. A
// typed text is searched locally (the next matching record) or becomes a
// filter over SearFields; the extended panel builds a filter of up to three
// field-comparison-value rows; a chosen quick filter stands in front of
// both. Hosts dock the form into a page, show it as a window, or run it as
// a modal chooser (exec). What shows is set by a function string (setFunc).
class TdbSearchForm : public QWidget
{
    Q_OBJECT

public:
    using ActFunc = void (*)(TdbSearchForm *form, const QString &action);
    using SetFilterFunc = QString (*)(TdbSearchForm *form, const QString &filter);

    // Does nothing.
    static void DefaultAct(TdbSearchForm *form, const QString &action);
    // Every "*" becomes "%".
    static QString DefaultSetFilter(TdbSearchForm *form, const QString &filter);

    explicit TdbSearchForm(QWidget *parent = nullptr);

    QString res;   // of the chooser: "ok", "cancel" or empty
    // The dataset searched; null once it is gone.
    DataSet *dataSet() const { return m_dataSet; }
    QString SearchStr;   // the last local search, continued when repeated
    QString Name;        // settings name; empty persists nothing
    QString SearFields;  // in any list separator
    QString Filter;      // the filter text last applied
    QString SQLDialect;  // for the conditions; empty for local datasets
    QStringList QFilter; // quick filters, "name=filter text"
    // Told "show", "close", "dbini", "ok" and "cancel".
    ActFunc act = DefaultAct;
    // The last look at a built filter; what it returns is applied.
    SetFilterFunc setFilter = DefaultSetFilter;

    TDBFrame *DBFrame() const { return m_dbFrame; }

    void Init(const QString &func);
    void setDb(DataSet *ds, const QString &Fields);
    // Offers the fields of Fields whose type letter is in the comma list typ
    // ("*" for every type) in the extended rows; returns them one a line.
    QString setFields(const QString &Fields, const QString &typ);
    void setFunc(const QString &f);
    void QFilterAdd(const QString &n, const QString &v);
    // Moves a host's button, with its icon, into the search bar.
    void AddButton(QToolButton *bt);
    // Undocks the form and shows it modally; true when a record was taken.
    bool exec();

    // The handlers of the search bar and the extended panel.
    void btSearchClick();
    void btFilterClick();
    void btFilterDelClick();
    void btFilterExtClick();
    void btShowFilterExtClick();
    void btSortClick();
    void btOkClick();
    void btCancelClick();

    // Whether the part of that control name shows (as setFunc left it).
    bool isShown(const QString &name) const;

signals:
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void FormClose();
    QToolButton *addButton(const char *name, const QString &hint, const QString &icon, bool shown);
    void setShown(const QString &name, bool shown);
    void setPicture(const char *name, int picture);
    void applyFilter(const QString &conditions);
    void tell(const QString &action);
    QString settingName() const { return QStringLiteral("Sear_") + Name; }

    WrapBar *ToolBar;
    QComboBox *eSearch;
    QComboBox *sQFilter;
    QWidget *pSearchExt;
    QComboBox *eField[3];
    QComboBox *eComp[3];
    QComboBox *eVal[3];
    QComboBox *eAndOr[3];   // the first row has none
    QPushButton *btFilterExt;
    QLabel *lFilter;
    // After the search bar, whose parts a search by name meets first.
    TDBFrame *m_dbFrame;
    QHash<QString, QAction *> m_bar;   // the search bar's parts by control name
    bool m_open = false;               // shown itself, not only again with its page
    QPointer<DataSet> m_dataSet;       // a nested loop (exec) may outlive it
};
