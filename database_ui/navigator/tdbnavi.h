#pragma once

#include "database/dataset/dataset.h"
#include "database_ui/datasource/tdatasource.h"
#include "database_ui/navigator/navifunctions.h"

#include <QFrame>
#include <QHash>

#include <functional>

class QAction;
class QMenu;
class WrapBar;
class QToolButton;
class ToolForm;

// The record navigator: one tool bar of record commands and a "Tools" menu,
// bound to a dataset through its data source dbx. Which parts show is set by
// function strings (setFunc); what they do is named by command words
// (execFunc), which every button and menu entry sends as its own name. The
// navigator holds no database logic: it calls the dataset command words,
// the DBMod routines and the application's tool form.
class TDBNavi : public QFrame, private NaviParts
{
    Q_OBJECT

public:
    // Called before a command: what it returns runs instead, an empty text
    // cancels. After a command that ran to its end: afterFunc.
    using MyFunc = QString (*)(TDBNavi *navigator, const QString &command);
    using AfterFunc = void (*)(TDBNavi *navigator, const QString &command);

    explicit TDBNavi(QWidget *parent = nullptr);

    TDataSource dbx;
    DataSet::Bookmark Bookmark;
    QString ExportFelder;
    QString ImportFelder;
    QString SortStr;
    QString Filter;
    MyFunc myFunc = nullptr;
    AfterFunc afterFunc = nullptr;

    DataSet *dataSet() const { return dbx.dataSet(); }

    void setFunc(const QString &functions);
    // Runs a command word; failures of "post", "insert", "update" and
    // "delete" are raised as DatabaseError.
    void execFunc(const QString &command);
    void exec(DataSet *dataSet);
    void ReadOnly(bool readOnly);
    // Moves a host's button, with its icon, into the tool bar; function
    // strings never touch it.
    void AddButton(QToolButton *button);
    // Places button bt beside lead: after it for a positive pos, else before.
    void setButtonPos(QString bt, QString lead, int pos);
    void LoadFromFile(const QString &fileName);
    void SaveToFile(const QString &fileName);

    // Whether the part of that component name shows (as setFunc left it).
    bool isShown(const QString &name) const override;
    // The record counter's text.
    QString recordCounterText() const;
    QMenu *toolMenu() const { return m_toolMenu; }
    WrapBar *toolBar() const { return m_toolBar; }

    // The handlers of the counter and of the copy, paste, backup, restore and
    // record editor entries.
    void lRecClick();
    void mnCopyClick();
    void mnCopyAllClick();
    void mnPasteClick();
    void mnBackupClick();
    void mnRestoreClick();
    void mnRecEditClick();

private:
    void setShown(const QString &name, bool shown) override;
    void setAllShown(bool shown) override;
    void addButton(const char *name, const QString &caption, const QString &hint, const QString &icon, bool shown);
    void addSeparator(const char *name, bool shown);
    void addMenuEntry(const char *name, const QString &caption, bool shown);
    void addMenuSeparator();
    void funcClick(const QString &name);
    bool runCommand(const QString &command);
    bool useTool(const std::function<bool(ToolForm &)> &use);
    void copyRecords(int count);
    void showCount();
    bool isOpen() const { return dbx.isActive(); }
    QString importFields() const { return ImportFelder.isEmpty() ? ExportFelder : ImportFelder; }

    WrapBar *m_toolBar;
    QMenu *m_toolMenu;
    QToolButton *m_recordCounter;
    QHash<QString, QAction *> m_parts;   // by component name; those the navigator owns
};
