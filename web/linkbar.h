#pragma once

#include <QIcon>
#include <QList>
#include <QStringList>
#include <QToolBar>

class QAction;
class QToolButton;

// The bar of link buttons of the web page. Buttons are named "btLink_" and a
// running number that only grows, so names stay unique when buttons are
// removed and added again. A click reports the button's address (its hint).
class LinkBar : public QToolBar
{
    Q_OBJECT

public:
    explicit LinkBar(QWidget *parent = nullptr);

    // Puts a new button first on the bar.
    QToolButton *AddLink(const QString &n, const QString &url, int ImgIdx);
    // Adds the buttons of the lines (see readLinkLines), shown in the lines'
    // order before any button already there; del removes every button first.
    void AddLinkList(const QStringList &st, bool del);
    // "*" removes every button; otherwise every button captioned exactly n.
    void DelLink(const QString &n);

    // How many link buttons were ever created.
    int linkCount() const { return m_linkCt; }
    QList<QToolButton *> buttons() const;

    // The link picture list; a picture index outside it shows no picture.
    static QList<QIcon> linkPictures();

Q_SIGNALS:
    void linkClicked(const QString &url);

private:
    int m_linkCt = 0;
    QList<QAction *> m_links;
};
