#pragma once

#include "modules/moduleform.h"

#include <QMetaObject>
#include <QPointer>

class Connection;
class TADOLib;
class TDBNavi;

// The article list on the office database it is handed (AssignObj): the
// list of articles above, the article below.
class TArticleForm : public TModuleForm
{
    Q_OBJECT

public:
    explicit TArticleForm(QWidget *parent = nullptr);

    // Not owned; null until AssignObj, and once the connection is gone.
    QPointer<Connection> ADOCon;

    // The table works on the library's connection, or on the connection given.
    // The library itself is not kept: it may go while a dialog's loop runs.
    void AssignObj(TADOLib *adoLib);
    void AssignObj(Connection *connection);

    // False while the table has no connection.
    bool OpenDB(const QString &com = {}, const QString &param = {}) override;
    bool CloseDB() override;
    // The article list has one layout.
    void Layout(const QString &) {}

    void aArticleBeforePost(DataSet &dataSet);

    static QString ArticleNaviFunc(TDBNavi *navigator, const QString &command)
    {
        return ListNaviFunc(navigator, command);
    }

private:
    void useConnection(Connection *connection);
    void buildArticlePanel();
    void buildPages();

    QMetaObject::Connection m_closedLink;
};
