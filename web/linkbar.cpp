#include "web/linkbar.h"

#include "web/rules/linklines.h"

#include <QAction>
#include <QApplication>
#include <QStyle>
#include <QToolButton>

LinkBar::LinkBar(QWidget *parent)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("LinkBar"));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setMovable(false);
}

QToolButton *LinkBar::AddLink(const QString &n, const QString &url, int ImgIdx)
{
    ++m_linkCt;
    auto *button = new QToolButton(this);
    button->setObjectName(QStringLiteral("btLink_") + QString::number(m_linkCt));
    button->setText(n);
    button->setToolTip(url);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const QList<QIcon> pictures = linkPictures();
    if (ImgIdx >= 0 && ImgIdx < pictures.size())
        button->setIcon(pictures.at(ImgIdx));
    connect(button, &QToolButton::clicked, this,
            [this, button] { Q_EMIT linkClicked(button->toolTip()); });

    QAction *before = m_links.isEmpty() ? nullptr : m_links.first();
    m_links.prepend(before ? insertWidget(before, button) : addWidget(button));
    return button;
}

void LinkBar::AddLinkList(const QStringList &st, bool del)
{
    if (del)
        DelLink(QStringLiteral("*"));
    const QList<LinkLine> links = readLinkLines(st);
    for (auto link = links.crbegin(); link != links.crend(); ++link)
        AddLink(link->name, link->address, link->picture);
}

void LinkBar::DelLink(const QString &n)
{
    const bool all = n == u"*";
    for (auto it = m_links.begin(); it != m_links.end();) {
        auto *button = static_cast<QToolButton *>(widgetForAction(*it));
        if (all || button->text() == n) {
            // The widget action owns its button and deletes it with itself.
            QAction *action = *it;
            it = m_links.erase(it);
            removeAction(action);
            delete action;
        } else {
            ++it;
        }
    }
}

QList<QToolButton *> LinkBar::buttons() const
{
    QList<QToolButton *> result;
    for (QAction *action : m_links)
        result.append(static_cast<QToolButton *>(widgetForAction(action)));
    return result;
}

QList<QIcon> LinkBar::linkPictures()
{
    const QStyle *style = QApplication::style();
    return {style->standardIcon(QStyle::SP_DriveNetIcon),
            style->standardIcon(QStyle::SP_DirHomeIcon),
            style->standardIcon(QStyle::SP_DialogHelpButton),
            style->standardIcon(QStyle::SP_ArrowDown),
            style->standardIcon(QStyle::SP_DialogApplyButton)};
}
