#pragma once

#include "database/dataset/sqltable.h"
#include "database_ui/datasource/tdatasource.h"

#include <QString>
#include <QWidget>

class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QSplitter;
class QTabWidget;
class QToolButton;
class TDBComboBox;
class TDBEdit;
class TDBNavi;
class TdbSearchForm;

// What the address book and the article list share: a record list docked
// into the upper panel, the tool bar below it, the detail pages bound to
// one table, the rating label and the buttons that act on the table.
class TModuleForm : public QWidget
{
    Q_OBJECT

public:
    ~TModuleForm() override;

    // Comma list of option words set before showing; "list" docks the list at once.
    QString Option;
    // The upper panel the list is docked into.
    QWidget *ListControl = nullptr;

    virtual bool OpenDB(const QString &com = {}, const QString &param = {}) = 0;
    virtual bool CloseDB() = 0;

    SqlTable &table() { return m_table; }
    TDataSource &dataSource() { return m_source; }

    // The record list with its search bar and navigator.
    TdbSearchForm *SearchForm() const { return m_searchForm; }
    TDBNavi *searchNavigator() const;
    QComboBox *searchBox() const;
    // Whether the list shows (docked or floating).
    bool listShown() const;

    // Closes and undocks the list.
    void closeList();
    // The form whose list holds navigator; null for any other navigator.
    static TModuleForm *formOf(TDBNavi *navigator);
    // The list's navigator hook: "close" closes the list, "sort:" words say
    // the order chosen and sort the table by it.
    static QString ListNaviFunc(TDBNavi *navigator, const QString &command);

    // The handler of every button of the tool bar and the pages, by sender.
    void FuncClick(QObject *sender);
    void edRatingChange();

    QToolButton *toolButton(const QString &caption) const;
    QLabel *ratingLabel() const { return m_ratingLabel; }
    QTabWidget *pages() const { return m_pages; }
    QWidget *page(const QString &caption) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // newCaption names the new-record button; pictureField the field the
    // picture page edits; keepListBound whether closing the list leaves it
    // bound to the table; listName and searchFields configure the list.
    TModuleForm(const QString &newCaption, const QString &pictureField, bool keepListBound,
                const QString &listName, const QString &searchFields, QWidget *parent = nullptr);

    void FormShow();
    // An unposted change of the current record is saved, dropped or keeps
    // the form open, as the user answers; false keeps it open.
    bool FormCloseQuery();
    void FormClose();
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    void bindList(DataSet *dataSet);
    // Puts a host's button into the list's search bar right after its search button.
    void addSearchButton(QToolButton *button);

    QWidget *detailArea() const { return m_detail; }
    QFormLayout *pageLayout(const QString &caption) const;
    QGroupBox *codeGroup() const { return m_codeGroup; }
    // A data-aware box named "ed<field>", bound to field of the form's table.
    template <class Box>
    Box *boundBox(const QString &field, QWidget *parent = nullptr)
    {
        auto *box = new Box(parent);
        box->setObjectName(QStringLiteral("ed") + field);
        box->link().setDataSource(&m_source);
        box->link().setFieldName(field);
        return box;
    }
    TDBEdit *addEdit(QFormLayout *layout, const QString &caption, const QString &field);
    // A small button beside a box, clicked through FuncClick.
    QToolButton *addSideButton(QWidget *box, const QString &name, const QString &text, const QString &hint,
                               QFormLayout *layout, const QString &caption);
    QToolButton *addButton(QWidget *parent, const QString &name, const QString &caption);
    void addFlag(const QString &caption, const QString &field);
    // Hands a button click to FuncClick, showing what it raises.
    void connectButton(QToolButton *button);

private:
    void createListArea(const QString &listName, const QString &searchFields);
    void toggleList();
    void openPictureTool();
    enum class LinkKind { Web, Mail };
    void openLinkBox(const QString &boxName, LinkKind kind);
    void touchDateMut();
    // The heights of list and record as the user left them, kept in the ini file.
    QString splitSetting() const;
    void saveSplit();
    void restoreSplit();

    SqlTable m_table;
    TDataSource m_source;
    QString m_newCaption;
    QString m_pictureField;
    bool m_keepListBound;
    TdbSearchForm *m_searchForm = nullptr;
    QSplitter *m_split = nullptr;
    QWidget *m_toolBar = nullptr;
    QWidget *m_detail = nullptr;
    QTabWidget *m_pages = nullptr;
    QGroupBox *m_flagsGroup = nullptr;
    QGroupBox *m_codeGroup = nullptr;
    QLabel *m_ratingLabel = nullptr;
    TDBComboBox *m_ratingBox = nullptr;
};
